// The pharmacy's small work queues beside the nurse requests: the discharge
// notices of the wards with the pharmacy's clearance, the medicines the
// stations send back under a credit memo, and the medicine packages of the
// package-request system.  Besides the lists the screens show, the checks
// the main window polls read the same stores here, so a list and its
// indicator always agree on what is waiting.

#include <QList>
#include <algorithm>

#include "hospitaldb/procs/ProcSupport.h"
#include "hospitaldb/procs/Procs.h"
#include "platform/base/AppError.h"
#include "platform/db/Connection.h"
#include "platform/db/TextMatch.h"

namespace hospitaldb::procs {

namespace {

// A line or request still waiting: its status is Null or empty.  Written as
// two tests so the status index serves it.
QString waiting(const QString& column) {
    return QStringLiteral("(%1 IS NULL OR %1 = '')").arg(column);
}

QString itemText(const db::Recordset& rs) {
    return vb::Trim(rs.text(QStringLiteral("ItemName")) + QLatin1Char(' ') +
                    rs.text(QStringLiteral("Description")));
}

// ---- Discharge notices.

// The notices of a department that the pharmacy still has to see: every
// notice not yet cleared, the cleared ones of patients still in the
// hospital, and every notice cleared today.  A notice leaves the list once
// its patient is both cleared and discharged, from the day after its
// clearance (a clearance just made stays in sight that day, whenever the
// discharge was recorded), so the list never grows with the years of
// notices.  Each part is read through its own index (the department's
// notices by clearance; the admissions without a discharge date).
void loadDischargeNotices(db::ProcCall& call) {
    const QString department = key(call, 0);
    const QString columns = QStringLiteral(
        "SELECT n.IDNum, n.NoticeDate, n.ClearDate, n.DischargeNurse, p.RoomID, m.LastName, m.FirstName, "
        "m.MiddleName ");
    db::Recordset uncleared =
        call.db.query(columns + QStringLiteral("FROM Station.tbDischargeNotice n "
                                               "LEFT JOIN Patient_Data.tbPatient p ON p.IDNum = n.IDNum "
                                               "LEFT JOIN Patient_Data.tbMaster m ON m.HospNum = p.HospNum "
                                               "WHERE n.DepartmentID = ? AND n.ClearDate IS NULL"),
                      {department});
    db::Recordset cleared = call.db.query(
        columns +
            QStringLiteral("FROM Patient_Data.tbPatient p "
                           "JOIN Station.tbDischargeNotice n ON n.IDNum = p.IDNum AND n.DepartmentID = ? "
                           "LEFT JOIN Patient_Data.tbMaster m ON m.HospNum = p.HospNum "
                           "WHERE p.DcrDate IS NULL AND n.ClearDate IS NOT NULL"),
        {department});
    // Those of patients discharged already (or no longer on file), cleared
    // today; the others are in the part above.
    db::Recordset clearedToday = call.db.query(
        columns + QStringLiteral("FROM Station.tbDischargeNotice n "
                                 "LEFT JOIN Patient_Data.tbPatient p ON p.IDNum = n.IDNum "
                                 "LEFT JOIN Patient_Data.tbMaster m ON m.HospNum = p.HospNum "
                                 "WHERE n.DepartmentID = ? AND n.ClearDate >= ? "
                                 "AND (p.IDNum IS NULL OR p.DcrDate IS NOT NULL)"),
        {department, call.now().date().startOfDay()});
    struct Notice {
        QString sortKey;
        QVariantList row;
    };
    QList<Notice> notices;
    for (db::Recordset* rs : {&uncleared, &cleared, &clearedToday}) {
        for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
            const QString name = rs->isNull(QStringLiteral("LastName")) ? QString() : fullName(*rs);
            // The oldest notice first; a notice without a time after those
            // with one.
            const QDateTime noticed = vb::fromDb(rs->field(QStringLiteral("NoticeDate")));
            const QString sortKey =
                (noticed.isValid() ? QStringLiteral("0") + vb::dbDateTime(noticed) : QStringLiteral("1")) +
                rs->text(QStringLiteral("IDNum"));
            notices.append(
                {sortKey,
                 {name, rs->field(QStringLiteral("RoomID")), rs->field(QStringLiteral("IDNum")),
                  rs->field(QStringLiteral("DischargeNurse")), rs->field(QStringLiteral("NoticeDate")),
                  rs->field(QStringLiteral("ClearDate"))}});
        }
    }
    std::sort(notices.begin(), notices.end(),
              [](const Notice& a, const Notice& b) { return a.sortKey < b.sortKey; });
    QList<QVariantList> rows;
    rows.reserve(notices.size());
    for (const Notice& n : notices) rows.append(n.row);
    call.result = db::Recordset::fromRows(
        {QStringLiteral("PatientName"), QStringLiteral("RoomID"), QStringLiteral("IDNum"),
         QStringLiteral("DischargeNurse"), QStringLiteral("NoticeDate"), QStringLiteral("ClearDate")},
        rows);
}

// One notice of a department with its patient and its clearance; no row
// when the admission has no notice of that department.
void loadDischargeNoticePatient(db::ProcCall& call) {
    db::Recordset rs = call.db.query(
        QStringLiteral("SELECT m.LastName, m.FirstName, m.MiddleName, p.HospNum, n.IDNum, p.AdmDate, "
                       "d.LastName AS DoctorLast, d.FirstName AS DoctorFirst, d.MiddleName AS DoctorMiddle, "
                       "p.RoomID, n.NoticeDate, n.OrderedDate, n.DischargeNurse, n.Remarks, n.UserID, "
                       "n.ClearDate, n.ClearRemarks "
                       "FROM Station.tbDischargeNotice n "
                       "LEFT JOIN Patient_Data.tbPatient p ON p.IDNum = n.IDNum "
                       "LEFT JOIN Patient_Data.tbMaster m ON m.HospNum = p.HospNum "
                       "LEFT JOIN Build_File.tbCoDoctor d ON d.DoctorID = p.DoctorID "
                       "WHERE n.IDNum = ? AND n.DepartmentID = ?"),
        {key(call, 0), key(call, 1)});
    QList<QVariantList> rows;
    if (rs.recordCount() > 0) {
        QVariantList row;
        for (const char* name : {"LastName", "FirstName", "MiddleName", "HospNum", "IDNum", "AdmDate"})
            row << rs.field(QLatin1String(name));
        row << doctorName(rs);
        for (const char* name : {"RoomID", "NoticeDate", "OrderedDate", "DischargeNurse", "Remarks", "UserID",
                                 "ClearDate", "ClearRemarks"})
            row << rs.field(QLatin1String(name));
        rows << row;
    }
    call.result = db::Recordset::fromRows(
        {QStringLiteral("LastName"), QStringLiteral("FirstName"), QStringLiteral("MiddleName"),
         QStringLiteral("HospNum"), QStringLiteral("IDNum"), QStringLiteral("AdmDate"),
         QStringLiteral("Doctor"), QStringLiteral("RoomID"), QStringLiteral("NoticeDate"),
         QStringLiteral("OrderedDate"), QStringLiteral("DischargeNurse"), QStringLiteral("Remarks"),
         QStringLiteral("UserID"), QStringLiteral("ClearDate"), QStringLiteral("ClearRemarks")},
        rows);
}

// The department clears the admission: the clearing time, the employee and
// the remarks go on its notice.  A notice already cleared keeps its first
// clearance, and clearing an admission without an open notice is refused,
// so a save never reports a clearance that did not happen.
void clearPatientForDischarge(db::ProcCall& call) {
    const QString admission = key(call, 0);
    const QString department = key(call, 1);
    const int cleared = call.db.execute(
        QStringLiteral("UPDATE Station.tbDischargeNotice SET ClearDate = ?, UserID = ?, ClearRemarks = ? "
                       "WHERE IDNum = ? AND DepartmentID = ? AND ClearDate IS NULL"),
        {call.now(), key(call, 2), call.arg(3), admission, department});
    if (cleared > 0) return;
    const db::Recordset notice = call.db.query(QStringLiteral("SELECT UserID, ClearDate FROM "
                                                              "Station.tbDischargeNotice WHERE IDNum = ? AND "
                                                              "DepartmentID = ?"),
                                               {admission, department});
    if (notice.eof())
        throw AppError(QString(),
                       QStringLiteral("Admission %1 has no discharge notice to clear.").arg(admission));
    // Another workstation cleared it first.
    const QString by = vb::Trim(notice.text(QStringLiteral("UserID")));
    const QString when = vb::dateTimeText(vb::fromDb(notice.field(QStringLiteral("ClearDate"))));
    throw AppError(
        QString(),
        by.isEmpty()
            ? QStringLiteral("Admission %1 was already cleared for discharge on %2.").arg(admission, when)
            : QStringLiteral("Admission %1 was already cleared for discharge by %2 on %3.")
                  .arg(admission, by, when),
        dbErrWorkTaken);
}

// ---- Returned medicines.

// The credit-memo lines the stations returned on the days from the third
// to the fourth argument, of one kind (1 unconfirmed, 2 confirmed, 3 all),
// narrowed by the search text when there is one: the start of a credit
// memo, an admission, a charge slip or a patient's last name.  The fourteen
// columns come ready to show, in the order of the list's headings.
void creditMemoCommunication(db::ProcCall& call) {
    const qint64 kind = call.integer(0);
    const QString search = vb::Trim(call.text(1));
    const QDate first = dayArgument(call, 2);
    const QDate last = dayArgument(call, 3);
    QString sql = QStringLiteral(
        "SELECT c.IdNum, m.LastName, m.FirstName, m.MiddleName, c.ChargeSlip, c.CreditMemo, c.ItemID, "
        "i.ItemName, i.Description, c.QtyIssued, c.QtyReturned, c.Amount, c.RecordStatus, c.ReturnDate, "
        "c.ReturnedBy, c.ProcessDate, c.ProcessBy FROM Inventory.tbPharmaCommunication c "
        "LEFT JOIN Patient_Data.tbMaster m ON m.HospNum = c.HospNum "
        "LEFT JOIN Inventory.tbInvMaster i ON i.ItemID = c.ItemID "
        "WHERE c.ReturnDate >= ? AND c.ReturnDate < ?");
    db::Params params{dayStart(first), dayStart(last.addDays(1))};
    if (kind == 1) sql += QStringLiteral(" AND ") + waiting(QStringLiteral("c.RecordStatus"));
    if (kind == 2) sql += QStringLiteral(" AND c.RecordStatus = 'C'");
    if (!search.isEmpty()) {
        const db::Dialect& d = call.db.dialect();
        sql += QStringLiteral(" AND (%1 OR %2 OR %3 OR %4)")
                   .arg(db::startsWith(d, QStringLiteral("c.CreditMemo")),
                        db::startsWith(d, QStringLiteral("c.IdNum")),
                        db::startsWith(d, QStringLiteral("c.ChargeSlip")),
                        db::startsWith(d, QStringLiteral("m.LastName")));
        const QString pattern = db::prefixPattern(search);
        params << pattern << pattern << pattern << pattern;
    }
    sql += QStringLiteral(" ORDER BY c.ReturnDate, c.CreditMemo, c.ItemID");
    db::Recordset rs = call.db.query(sql, params);
    QList<QVariantList> rows;
    rows.reserve(rs.recordCount());
    for (; !rs.eof(); rs.moveNext()) {
        const bool confirmed = rs.text(QStringLiteral("RecordStatus")) == QLatin1String("C");
        rows.append(
            {rs.text(QStringLiteral("IdNum")),
             rs.isNull(QStringLiteral("LastName")) ? QString() : fullName(rs),
             rs.text(QStringLiteral("ChargeSlip")), rs.text(QStringLiteral("CreditMemo")),
             rs.text(QStringLiteral("ItemID")), itemText(rs),
             vb::CStr(rs.number(QStringLiteral("QtyIssued"))),
             vb::CStr(rs.number(QStringLiteral("QtyReturned"))),
             vb::Format(rs.number(QStringLiteral("Amount")), QStringLiteral("#,##0.00")),
             confirmed ? QStringLiteral("Confirmed") : QStringLiteral("Unconfirmed"),
             slipTimeText(rs.field(QStringLiteral("ReturnDate"))), rs.text(QStringLiteral("ReturnedBy")),
             slipTimeText(rs.field(QStringLiteral("ProcessDate"))), rs.text(QStringLiteral("ProcessBy"))});
    }
    call.result = db::Recordset::fromRows(
        {QStringLiteral("Adm #"), QStringLiteral("Patients"), QStringLiteral("ChargeSlip"),
         QStringLiteral("CreditMemo"), QStringLiteral("Code"), QStringLiteral("Description"),
         QStringLiteral("Issued"), QStringLiteral("Returned"), QStringLiteral("Amount"),
         QStringLiteral("Status"), QStringLiteral("Returned Date"), QStringLiteral("ReturnedBy"),
         QStringLiteral("ConfirmedDate"), QStringLiteral("Confirmed By")},
        rows);
}

// ---- Package requests.

// The package requests of a department on one day: all of them, or (flag
// "1") those still pending; narrowed by the start of a package number or of
// the patient's last name.
void packageRequestHeaders(db::ProcCall& call) {
    const QString department = key(call, 0);
    const QDate day = dayArgument(call, 1);
    const bool pendingOnly = key(call, 2) == QLatin1String("1");
    const QString search = vb::Trim(call.text(3));
    QString sql = QStringLiteral(
        "SELECT r.HospNum, r.IdNum, m.LastName, m.FirstName, m.MiddleName, c.Company, r.ChargeSlip "
        "FROM Inventory.tbPharmaPackageRequest r "
        "LEFT JOIN Patient_Data.tbMaster m ON m.HospNum = r.HospNum "
        "LEFT JOIN Build_File.tbCoCompany c ON c.AccountNum = r.AccountNum "
        "WHERE r.RevenueID = ? AND r.RequestDate >= ? AND r.RequestDate < ?");
    db::Params params{department, dayStart(day), dayStart(day.addDays(1))};
    if (pendingOnly) sql += QStringLiteral(" AND ") + waiting(QStringLiteral("r.RecordStatus"));
    if (!search.isEmpty()) {
        const db::Dialect& d = call.db.dialect();
        sql += QStringLiteral(" AND (%1 OR %2)")
                   .arg(db::startsWith(d, QStringLiteral("r.PackageNum")),
                        db::startsWith(d, QStringLiteral("m.LastName")));
        params << db::prefixPattern(search) << db::prefixPattern(search);
    }
    sql += QStringLiteral(" ORDER BY r.RequestDate, r.ChargeSlip");
    db::Recordset rs = call.db.query(sql, params);
    QList<QVariantList> rows;
    rows.reserve(rs.recordCount());
    for (; !rs.eof(); rs.moveNext())
        rows.append({rs.text(QStringLiteral("HospNum")), rs.text(QStringLiteral("IdNum")),
                     rs.isNull(QStringLiteral("LastName")) ? QString() : fullName(rs),
                     rs.text(QStringLiteral("Company")), rs.text(QStringLiteral("ChargeSlip"))});
    call.result = db::Recordset::fromRows(
        {QStringLiteral("Hosp No."), QStringLiteral("ID No."), QStringLiteral("Patient Name"),
         QStringLiteral("Company"), QStringLiteral("ChargeSlip")},
        rows);
}

// The items of one package request: all, or (flag "1") those still pending.
// The first column is the list's empty marker column.
void packageRequestDetails(db::ProcCall& call) {
    QString sql = QStringLiteral(
        "SELECT d.ChargeSlip, d.ItemID, i.ItemName, i.Description, d.Quantity, d.Amount, d.RecordStatus "
        "FROM Inventory.tbPharmaPackageRequestDetail d "
        "LEFT JOIN Inventory.tbInvMaster i ON i.ItemID = d.ItemID WHERE d.ChargeSlip = ?");
    if (key(call, 1) == QLatin1String("1"))
        sql += QStringLiteral(" AND ") + waiting(QStringLiteral("d.RecordStatus"));
    sql += QStringLiteral(" ORDER BY d.ItemID");
    db::Recordset rs = call.db.query(sql, {key(call, 0)});
    QList<QVariantList> rows;
    rows.reserve(rs.recordCount());
    for (; !rs.eof(); rs.moveNext())
        rows.append({QString(), rs.text(QStringLiteral("ChargeSlip")), rs.text(QStringLiteral("ItemID")),
                     itemText(rs), vb::CStr(rs.number(QStringLiteral("Quantity"))),
                     vb::Format(rs.number(QStringLiteral("Amount")), QStringLiteral("#,##0.00")),
                     rs.text(QStringLiteral("RecordStatus")).isEmpty() ? QStringLiteral("Pending")
                                                                       : QStringLiteral("Processed")});
    call.result = db::Recordset::fromRows(
        {QStringLiteral("Mark"), QStringLiteral("Charge Slip"), QStringLiteral("Item Code"),
         QStringLiteral("Item Name"), QStringLiteral("Quantity"), QStringLiteral("Amount"),
         QStringLiteral("Status")},
        rows);
}

// Processes one package request: each pending item is posted to the
// patient's stock card under the request's charge slip, from the main
// pharmacy's stock, and the request and its items become processed.  All of
// it or none.  A request processed before posts nothing again; an unknown
// charge slip is refused.
void processPackageRequest(db::ProcCall& call) {
    const QString chargeSlip = key(call, 0);
    const QString employee = key(call, 1);
    const QString department = key(call, 2);
    const QString location = QStringLiteral("20");
    const QDateTime now = call.now();

    db::Transaction tx(call.db);
    db::Recordset request = call.db.query(
        QStringLiteral("SELECT ChargeSlip, HospNum, IdNum, AccountNum, RecordStatus FROM "
                       "Inventory.tbPharmaPackageRequest WHERE ChargeSlip = ? AND RevenueID = ?") +
            call.db.dialect().forUpdate(),
        {chargeSlip, department});
    if (request.recordCount() == 0)
        throw AppError(QString(),
                       QStringLiteral("There is no package request with charge slip %1.").arg(chargeSlip));
    // Read again with the row held: a request another workstation processed
    // first is told, and nothing is posted again.
    if (!vb::Trim(request.text(QStringLiteral("RecordStatus"))).isEmpty()) {
        const db::Recordset done = call.db.query(
            QStringLiteral("SELECT ProcessBy, ProcessDate FROM Inventory.tbPharmaPackageRequest WHERE "
                           "ChargeSlip = ? AND RevenueID = ?"),
            {chargeSlip, department});
        const QString by = vb::Trim(done.text(QStringLiteral("ProcessBy")));
        const QString when = vb::dateTimeText(vb::fromDb(done.field(QStringLiteral("ProcessDate"))));
        throw AppError(QString(),
                       by.isEmpty()
                           ? QStringLiteral("Package request %1 was already processed.").arg(chargeSlip)
                           : QStringLiteral("Package request %1 was already processed by %2 on %3.")
                                 .arg(chargeSlip, by, when),
                       dbErrWorkTaken);
    }

    const QString idNum = request.text(QStringLiteral("IdNum"));
    const QString patientType =
        idNum.endsWith(QLatin1Char('B'), Qt::CaseInsensitive) ? QStringLiteral("O") : QStringLiteral("I");
    db::Recordset lines = call.db.query(
        QStringLiteral("SELECT ItemID, Quantity, Amount FROM Inventory.tbPharmaPackageRequestDetail "
                       "WHERE ChargeSlip = ? AND ") +
            waiting(QStringLiteral("RecordStatus")) + QStringLiteral(" ORDER BY ItemID"),
        {chargeSlip});
    for (; !lines.eof(); lines.moveNext()) {
        const QString item = lines.text(QStringLiteral("ItemID"));
        const double quantity = lines.number(QStringLiteral("Quantity"));
        const double amount = lines.number(QStringLiteral("Amount"));
        call.db.execute(
            QStringLiteral(
                "INSERT INTO Inventory.tbInvStockcard (DeptCode1, DeptCode2, HospNum, IdNum, ItemID, "
                "TransDate, RefNum, Quantity, QtyIssued, Amount, UnitPrice, UserID, LocationID, "
                "TargetLocationID, PatientType, AccountNum, Remarks, HostID) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {department, department, request.text(QStringLiteral("HospNum")), idNum, item, now, chargeSlip,
             quantity, quantity, amount, quantity != 0 ? QVariant(amount / quantity) : QVariant(), employee,
             location, location, patientType, request.field(QStringLiteral("AccountNum")),
             QStringLiteral("Package request"), call.hostId()});
        call.db.execute(
            QStringLiteral("UPDATE Inventory.tbInvent SET StockOnHand = COALESCE(StockOnHand, 0) - ? "
                           "WHERE ItemID = ? AND LocationID = ?"),
            {quantity, item, location});
    }
    call.db.execute(QStringLiteral("UPDATE Inventory.tbPharmaPackageRequestDetail SET RecordStatus = 'P' "
                                   "WHERE ChargeSlip = ? AND ") +
                        waiting(QStringLiteral("RecordStatus")),
                    {chargeSlip});
    call.db.execute(
        QStringLiteral("UPDATE Inventory.tbPharmaPackageRequest SET RecordStatus = 'P', ProcessDate = ?, "
                       "ProcessBy = ? WHERE ChargeSlip = ?"),
        {now, employee, chargeSlip});
    tx.commit();
}

}  // namespace

void registerWorkQueueProcs() {
    using db::ProcCall;
    using db::ProcedureRegistry;

    // ---- Discharge notices and the pharmacy's clearance.
    ProcedureRegistry::add(QStringLiteral("Inventory.Pharma_LoadDischargeNotice"), loadDischargeNotices);
    ProcedureRegistry::add(QStringLiteral("Inventory.Pharma_LoadDischargeNoticePatient"),
                           loadDischargeNoticePatient);
    ProcedureRegistry::add(QStringLiteral("Inventory.Pharma_ClearPatientForDischarge"),
                           clearPatientForDischarge);

    // The admission's request lines addressed to the department that are
    // still open; a clearance waits until there are none.  Always one row.
    ProcedureRegistry::add(QStringLiteral("Inventory.Pharma_CheckWithPending"), [](ProcCall& call) {
        call.result = call.db.query(
            QStringLiteral("SELECT COUNT(*) AS Total FROM Station.tbNurseCommunicationFile "
                           "WHERE IDNum = ? AND DepartmentID = ? AND COALESCE(TRIM(RecordStatus), '') = ''"),
            {key(call, 0), key(call, 1)});
    });

    // ---- Returned medicines.
    ProcedureRegistry::add(QStringLiteral("Inventory.Pharma_CreditMemoCommunication"),
                           creditMemoCommunication);

    // ---- Package requests.
    ProcedureRegistry::add(QStringLiteral("Inventory.Pharma_GetVZRPRequest_Header"), packageRequestHeaders);
    ProcedureRegistry::add(QStringLiteral("Inventory.Pharma_GetVZRPRequest_Details"), packageRequestDetails);
    ProcedureRegistry::add(QStringLiteral("Inventory.Pharma_GetVZRPRequest_Process"), processPackageRequest);

    // ---- What the main window polls of the same stores.

    // The department's notices not yet cleared.  Always one row.
    ProcedureRegistry::add(QStringLiteral("Inventory.Pharma_LoadDischargeNoticeCount"), [](ProcCall& call) {
        call.result =
            call.db.query(QStringLiteral("SELECT COUNT(*) AS RecCount FROM Station.tbDischargeNotice "
                                         "WHERE DepartmentID = ? AND ClearDate IS NULL"),
                          {key(call, 0)});
    });
    // A row when the admission has a discharge notice, of any department,
    // that is not cleared yet.  A notice the pharmacy cleared is told apart
    // by Pharma_CheckClearance, which automatic dispensing asks next.
    ProcedureRegistry::add(QStringLiteral("Inventory.Pharma_LoadDischargeNoticeWarning"), [](ProcCall& call) {
        call.result = call.db.query(
            QStringLiteral(
                "SELECT IDNum FROM Station.tbDischargeNotice WHERE IDNum = ? AND ClearDate IS NULL "
                "LIMIT 1"),
            {key(call, 0)});
    });
    // A row while returned medicines wait for the pharmacy's confirmation.
    ProcedureRegistry::add(QStringLiteral("Inventory.Pharma_ConfirmReturnMeds"), [](ProcCall& call) {
        call.result =
            call.db.query(QStringLiteral("SELECT CreditMemo FROM Inventory.tbPharmaCommunication WHERE ") +
                          waiting(QStringLiteral("RecordStatus")) + QStringLiteral(" LIMIT 1"));
    });
    // A row while package requests of the department's day are pending.
    ProcedureRegistry::add(QStringLiteral("Inventory.Pharma_CheckVZRPRequest"), [](ProcCall& call) {
        const QDate day = dayArgument(call, 1);
        call.result = call.db.query(
            QStringLiteral("SELECT ChargeSlip FROM Inventory.tbPharmaPackageRequest WHERE RevenueID = ? AND "
                           "RequestDate >= ? AND RequestDate < ? AND ") +
                waiting(QStringLiteral("RecordStatus")) + QStringLiteral(" LIMIT 1"),
            {key(call, 0), dayStart(day), dayStart(day.addDays(1))});
    });
}

}  // namespace hospitaldb::procs
