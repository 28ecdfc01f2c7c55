// The shared records of the charge screens: the drug and master-patient
// records, the cash buyer and the patient name search, the cash assessment
// lists, the transcription notes and the stock-prompt log.

#include <QDate>
#include <QHash>
#include <QList>
#include <QStringBuilder>
#include <functional>

#include "hospitaldb/procs/ProcSupport.h"
#include "hospitaldb/procs/Procs.h"
#include "platform/base/AppError.h"
#include "platform/db/Connection.h"
#include "platform/db/Pipeline.h"
#include "platform/db/TextMatch.h"

namespace hospitaldb::procs {

namespace {

// How many rows a name search hands back: enough to pick from while the
// user types, never the whole patient index.
constexpr int kSearchRows = 200;

// How far back the "previous" lists reach.
constexpr int kPreviousDays = 30;

// Whole years of age on `today`; empty when the birth date is unknown.
QString ageText(const QVariant& birth, const QDate& today) {
    const QDateTime b = vb::fromDb(birth);
    if (!b.isValid()) return QString();
    int years = today.year() - b.date().year();
    if (today < b.date().addYears(years)) --years;
    return QString::number(years);
}

// The "current" list is today's, the "previous" one the days before it.
struct Period {
    QString from, to;
};
Period period(const db::ProcCall& call, bool current) {
    const QDate today = call.now().date();
    if (current) return {dayStart(today), dayStart(today.addDays(1))};
    return {dayStart(today.addDays(-kPreviousDays)), dayStart(today)};
}

// An assessment as the cash lists show it.
struct Assessment {
    QString refNum, name, idNum, hospNum, listDate, amount, userId, orNumber, paidBy, revokedBy;
    bool processed = false;
};

// One row per assessment of the lines found by `where` (over the alias a),
// handed to `row` as it is read.  The paid list shows the receipt (its
// number, cashier and whether it was dispensed), the others who assessed
// or revoked it and the hospital number; each reads only what it shows.
// Their days are kept out of the plan (Dialect::unplannedTimestamp): each
// list is read through its index whatever the day.
void assessments(db::ProcCall& call, const QString& where, const db::Params& params,
                 const QString& dateColumn, bool paid, const std::function<void(const Assessment&)>& row) {
    // Each kind of list's statement is built once (per thread: the
    // workstations of the tests list at once), so that a list shown again
    // runs the same text.
    thread_local QHash<QString, QString> built;
    const QString kind =
        where % QLatin1Char('|') % dateColumn % (paid ? QLatin1String("|paid") : QLatin1String("|"));
    auto sql = built.constFind(kind);
    if (sql == built.constEnd())
        sql = built.insert(
            kind,
            QStringLiteral(
                "SELECT a.RefNum, MIN(a.PatientName) AS PatientName, MIN(a.IdNum) AS IdNum, %3 AS HospNum, "
                "MIN(a.%1) AS ListDate, SUM(a.Amount) AS Amount, %4 AS UserID, %5 AS ORNumber, %6 AS PaidBy, "
                "%7 AS ProcessedDate, %8 AS RevokedBy "
                "FROM Billing.tbCashAssessment a WHERE a.RevenueID = 'PH' AND %2 "
                "GROUP BY a.RefNum ORDER BY MIN(a.%1) DESC, a.RefNum")
                .arg(dateColumn, where)
                .arg(paid ? QStringLiteral("NULL") : QStringLiteral("MIN(a.HospNum)"),
                     paid ? QStringLiteral("NULL") : QStringLiteral("MIN(a.UserID)"),
                     paid ? QStringLiteral("MIN(a.ORNumber)") : QStringLiteral("NULL"),
                     paid ? QStringLiteral("MIN(a.PaidBy)") : QStringLiteral("NULL"),
                     paid ? QStringLiteral("MAX(a.ProcessedDate)") : QStringLiteral("NULL"),
                     paid ? QStringLiteral("NULL") : QStringLiteral("MIN(a.RevokedBy)")));
    enum {
        RefNum,
        PatientName,
        IdNum,
        HospNum,
        ListDate,
        Amount,
        UserID,
        ORNumber,
        PaidBy,
        ProcessedDate,
        RevokedBy
    };
    Assessment a;
    call.db.forEach(*sql, params, [&](const db::Row& r) {
        a.refNum = r.text(RefNum);
        a.name = r.text(PatientName);
        a.idNum = r.text(IdNum);
        a.hospNum = r.text(HospNum);
        a.listDate = slipTimeText(r.value(ListDate));
        a.amount = vb::Format(r.number(Amount), QStringLiteral("#,##0.00"));
        a.userId = r.text(UserID);
        a.orNumber = r.text(ORNumber);
        a.paidBy = r.text(PaidBy);
        a.processed = !r.isNull(ProcessedDate);
        a.revokedBy = r.text(RevokedBy);
        row(a);
    });
}

// The unpaid (1 current, 2 previous) and revoked (3 current, 4 previous)
// assessments, filtered by number or buyer when a search text is given.
void assessmentList(db::ProcCall& call, const QString& search) {
    const int list = int(call.integer(0));
    const bool revoked = list == 3 || list == 4;
    const Period p = period(call, list == 1 || list == 3);
    QString where = (revoked ? QStringLiteral("a.Status = 'R' AND a.RevokeDate >= %1 AND a.RevokeDate < %1")
                             : QStringLiteral("COALESCE(a.Status, '') <> 'R' AND a.PaidDate IS NULL AND "
                                              "a.AssessDate >= %1 AND a.AssessDate < %1"))
                        .arg(call.db.dialect().unplannedTimestamp());
    db::Params params{p.from, p.to};
    if (list < 1 || list > 4) where += QStringLiteral(" AND 1 = 0");
    if (!vb::Trim(search).isEmpty()) {
        const db::Dialect& d = call.db.dialect();
        where += QStringLiteral(" AND (%1 OR %2)")
                     .arg(db::contains(d, QStringLiteral("a.RefNum")),
                          db::contains(d, QStringLiteral("a.PatientName")));
        params << db::containsPattern(vb::Trim(search)) << db::containsPattern(vb::Trim(search));
    }
    db::RecordsetBuilder out(
        {QStringLiteral("Assessment #"), QStringLiteral("Name"), QStringLiteral("ID No."),
         QStringLiteral("Hosp. #"), revoked ? QStringLiteral("Revoked") : QStringLiteral("Assessed"),
         QStringLiteral("Amount"), revoked ? QStringLiteral("Revoked By") : QStringLiteral("Assessed By")});
    assessments(call, where, params, revoked ? QStringLiteral("RevokeDate") : QStringLiteral("AssessDate"),
                false, [&](const Assessment& a) {
                    out << a.refNum << a.name << a.idNum << a.hospNum << a.listDate << a.amount
                        << (revoked ? a.revokedBy : a.userId);
                });
    call.result = out.finish();
}

// The nine columns of the main window's patient list.
const QStringList& patientListColumns() {
    static const QStringList columns{
        QStringLiteral("Hosp. #"), QStringLiteral("Patient ID"), QStringLiteral("Patient Name"),
        QStringLiteral("Room"),    QStringLiteral("Station"),    QStringLiteral("StationID"),
        QStringLiteral("Billed"),  QStringLiteral("STAT"),       QStringLiteral(" ")};
    return columns;
}

}  // namespace

void registerRecordsProcs() {
    using db::ProcCall;
    using db::ProcedureRegistry;

    // ---- Drug and master-patient records.

    // One item at one location: no row when the location does not hold it.
    // The item code may come in any letter case; Code is the code as stored.
    // Status is the item's inactive flag as stored (Null = active).
    ProcedureRegistry::add(QStringLiteral("Inventory.dbo.Drug_MiniInfo"), [](ProcCall& call) {
        call.result = call.db.query(
            QStringLiteral("SELECT m.ItemID AS \"Code\", m.ItemName AS \"Drug Name\", "
                           "m.Description AS \"Description\", "
                           "i.StockOnHand AS \"Stock\", i.SellingPriceIn AS \"IP Price\", "
                           "i.SellingPriceOut AS \"OP Price\", m.ClassID AS \"ClassID\", "
                           "m.IsSeniorDiscounted AS \"Discounted\", i.AverageCost AS \"UnitCost\", "
                           "i.RateA * i.MarkupIn / 100 AS \"MarkUpAmount\", m.Status AS \"Status\" "
                           "FROM Inventory.tbInvMaster m JOIN Inventory.tbInvent i ON i.ItemID = m.ItemID "
                           "WHERE %1 AND i.LocationID = ?")
                .arg(db::codeEquals(QStringLiteral("m.ItemID"))),
            {key(call, 0), key(call, 1)});
    });

    // The person of a hospital number (in any letter case).  A person
    // without a company account is charged on an account of his own hospital
    // number.
    ProcedureRegistry::add(QStringLiteral("Inventory.dbo.Pharma_MasterPatientInfo"), [](ProcCall& call) {
        db::Recordset rs = call.db.query(
            QStringLiteral("SELECT m.HospNum, m.LastName, m.FirstName, m.MiddleName, m.Sex, m.BirthDate, "
                           "COALESCE(m.MasterAccountCode, m.HospNum) AS MasterAccountCode, "
                           "COALESCE(c.Company, '') AS MasterAccountName FROM Patient_Data.tbMaster m "
                           "LEFT JOIN Build_File.tbCoCompany c ON c.AccountNum = m.MasterAccountCode "
                           "WHERE %1")
                .arg(db::codeEquals(QStringLiteral("m.HospNum"))),
            {key(call, 0)});
        if (rs.eof()) return;
        call.result = oneRow(
            {QStringLiteral("PatientName"), QStringLiteral("HospNum"), QStringLiteral("Sex"),
             QStringLiteral("Age"), QStringLiteral("MasterAccountCode"), QStringLiteral("MasterAccountName")},
            {fullName(rs), rs.text(QStringLiteral("HospNum")), rs.text(QStringLiteral("Sex")),
             ageText(rs.field(QStringLiteral("BirthDate")), call.now().date()),
             rs.text(QStringLiteral("MasterAccountCode")), rs.text(QStringLiteral("MasterAccountName"))});
    });

    // ---- The cash buyer and the patient name search.

    // Patient kind 3: admitted in-patients (not discharged); any other kind:
    // out-patient visits.  Search kind 2 finds one patient by identifier (in
    // any letter case); search kind 1 lists the patients whose first name
    // starts with the text (letter case aside, "%" and "_" themselves), a
    // page at a time.
    ProcedureRegistry::add(QStringLiteral("Inventory.Pharma_CashAssessmentInfo"), [](ProcCall& call) {
        const bool inPatient = call.integer(0) == 3;
        const QString from =
            inPatient ? QStringLiteral(
                            "Patient_Data.tbPatient p JOIN Patient_Data.tbMaster m ON m.HospNum = "
                            "p.HospNum WHERE p.DcrDate IS NULL")
                      : QStringLiteral(
                            "Patient_Data.tbOutPatient p JOIN Patient_Data.tbMaster m ON m.HospNum = "
                            "p.HospNum WHERE 1 = 1");
        if (call.integer(1) == 2) {
            call.result = call.db.query(
                QStringLiteral("SELECT p.IDNum AS \"IDNum\", m.HospNum AS \"HospNum\", m.FirstName AS "
                               "\"FirstName\", m.LastName AS \"LastName\", m.MiddleName AS \"MiddleName\", "
                               "m.ZipCode AS \"ZipCode\", m.Barangay AS \"Barangay\", m.HouseStreet AS "
                               "\"HouseStreet\", m.Address AS \"Address\", m.Sex AS \"Sex\", m.BirthDate AS "
                               "\"BirthDate\", m.CivilStatusID AS \"CivilStatusID\" FROM %1 AND %2")
                    .arg(from, db::codeEquals(QStringLiteral("p.IDNum"))),
                {key(call, 2)});
            return;
        }
        // Through the prefix index of the first name, in its order (the page
        // is read, not every name that starts so), the visits or current
        // admissions of each person found.  The people come first: SQLite
        // keeps a CROSS JOIN's order as written, where it would otherwise
        // take the current admissions first and sort them all; a server
        // with statistics plans it as any join.
        const auto statement = [](bool inPatient) {
            return db::StatementText([inPatient](const db::Dialect& d) {
                const QString people =
                    inPatient
                        ? QStringLiteral(
                              "Patient_Data.tbMaster m CROSS JOIN Patient_Data.tbPatient p WHERE p.HospNum = "
                              "m.HospNum AND p.DcrDate IS NULL")
                        : QStringLiteral(
                              "Patient_Data.tbMaster m CROSS JOIN Patient_Data.tbOutPatient p WHERE "
                              "p.HospNum = m.HospNum");
                return QStringLiteral(
                           "SELECT p.IDNum, m.HospNum, m.LastName, m.FirstName, m.MiddleName, p.AdmDate, "
                           "m.Address FROM %1 AND %2 ORDER BY %3, m.LastName, p.IDNum LIMIT %4")
                    .arg(people, db::startsWith(d, QStringLiteral("m.FirstName")),
                         db::prefixOrder(d, QStringLiteral("m.FirstName")))
                    .arg(kSearchRows);
            });
        };
        // The visits, then the admissions.
        static const db::StatementText kSql[] = {statement(false), statement(true)};
        enum { IDNum, HospNum, LastName, FirstName, MiddleName, AdmDate, Address };
        db::RecordsetBuilder out({inPatient ? QStringLiteral("Admission No.") : QStringLiteral("Visit No."),
                                  QStringLiteral("Hospital No."), QStringLiteral("Last Name"),
                                  QStringLiteral("First Name"), QStringLiteral("Middle Name"),
                                  inPatient ? QStringLiteral("Admitted") : QStringLiteral("Registered"),
                                  QStringLiteral("Address")});
        call.db.forEach(kSql[inPatient](call.db.dialect()), {db::prefixPattern(call.text(2))},
                        [&](const db::Row& r) {
                            out << r.textValue(IDNum) << r.textValue(HospNum) << r.textValue(LastName)
                                << r.textValue(FirstName) << r.textValue(MiddleName)
                                << dayText(r.value(AdmDate)) << r.textValue(Address);
                        });
        call.result = out.finish();
    });

    // Cash-sale lines of the buyers whose name starts with the text, the
    // latest first.
    ProcedureRegistry::add(QStringLiteral("Inventory.Pharma_SearchCashTransbyName"), [](ProcCall& call) {
        enum { CISlip, PatientName, ItemID, ItemName, Description, TransDate };
        db::RecordsetBuilder out({QStringLiteral("OR #"), QStringLiteral("Patient Name"),
                                  QStringLiteral("ItemId"), QStringLiteral("Description"),
                                  QStringLiteral("Trans Date"), QStringLiteral("TransType")});
        const QString cash = QStringLiteral("CASH");
        // The page of lines first, from the name's index alone; the items'
        // names then for the lines shown only.
        static const db::StatementText kSql([](const db::Dialect& d) {
            return QStringLiteral(
                       "SELECT s.CISlip, s.PatientName, s.ItemID, COALESCE(m.ItemName, '') AS ItemName, "
                       "COALESCE(m.Description, '') AS Description, s.TransDate "
                       "FROM (SELECT c.CISlip, c.PatientName, c.ItemID, c.TransDate "
                       "FROM Inventory.tbPharmaCashStockCard c WHERE %1 "
                       "ORDER BY c.TransDate DESC, c.CISlip LIMIT %2) s "
                       "LEFT JOIN Inventory.tbInvMaster m ON m.ItemID = s.ItemID "
                       "ORDER BY s.TransDate DESC, s.CISlip")
                .arg(db::startsWith(d, QStringLiteral("c.PatientName")))
                .arg(kSearchRows);
        });
        call.db.forEach(kSql(call.db.dialect()), {db::prefixPattern(call.text(0))}, [&](const db::Row& r) {
            out << r.text(CISlip) << r.text(PatientName) << r.text(ItemID)
                << vb::Trim(r.text(ItemName) + QLatin1Char(' ') + r.text(Description))
                << dayText(r.value(TransDate)) << cash;
        });
        call.result = out.finish();
    });

    // The generic name of an item; no row for an item without one.
    ProcedureRegistry::add(QStringLiteral("Inventory.dbo.Pharma_GetGeneric"), [](ProcCall& call) {
        call.result = call.db.query(
            QStringLiteral("SELECT g.GenericName AS \"Generic\" FROM Inventory.tbInvMaster m JOIN "
                           "Inventory.tbInvGeneric g ON g.GenericID = m.GenericID WHERE m.ItemID = ?"),
            {key(call, 0)});
    });

    ProcedureRegistry::add(QStringLiteral("Inventory.dbo.Pharma_GetMedicareType"), [](ProcCall& call) {
        call.result = call.db.query(QStringLiteral("SELECT MedicareType AS \"MedicareType\", Description AS "
                                                   "\"Description\" FROM Inventory.tbPharmaMedicareType "
                                                   "WHERE MedicareType = ?"),
                                    {key(call, 0)});
    });

    // What the patient has been charged, returns and adjustments taken off;
    // no row when nothing was posted.
    ProcedureRegistry::add(QStringLiteral("Inventory.dbo.Pharma_GetPatientTotalCharges"), [](ProcCall& call) {
        call.result = call.db.query(
            QStringLiteral(
                "SELECT SUM(CASE WHEN COALESCE(DocKind, 0) IN (2, 3) THEN -abs(Amount) ELSE Amount "
                "END) AS \"TotalAmount\" FROM Inventory.tbInvStockcard WHERE IdNum = ? "
                "HAVING COUNT(*) > 0"),
            {key(call, 0)});
    });

    // ---- Cash assessment lists.

    // Paid assessments: 1 paid today, 2 paid before.  Column 0 is "*" once
    // the pharmacy has dispensed the assessment; column 7 its number.
    ProcedureRegistry::add(QStringLiteral("Inventory.dbo.Pharma_PaidAssessmentList"), [](ProcCall& call) {
        const int list = int(call.integer(0));
        const Period p = period(call, list == 1);
        QString where =
            QStringLiteral("COALESCE(a.Status, '') <> 'R' AND a.PaidDate >= %1 AND a.PaidDate < %1")
                .arg(call.db.dialect().unplannedTimestamp());
        if (list != 1 && list != 2) where += QStringLiteral(" AND 1 = 0");
        db::RecordsetBuilder out({QStringLiteral(" "), QStringLiteral("OR #"), QStringLiteral("Name"),
                                  QStringLiteral("ID No."), QStringLiteral("Paid"), QStringLiteral("Amount"),
                                  QStringLiteral("Cashier"), QStringLiteral("Assessment #")});
        const QString dispensed = QStringLiteral("*");
        assessments(call, where, {p.from, p.to}, QStringLiteral("PaidDate"), true, [&](const Assessment& a) {
            out << (a.processed ? dispensed : QString()) << a.orNumber << a.name << a.idNum << a.listDate
                << a.amount << a.paidBy << a.refNum;
        });
        call.result = out.finish();
    });

    ProcedureRegistry::add(QStringLiteral("Inventory.dbo.Pharma_PaidAssessmentItems"), [](ProcCall& call) {
        call.result = call.db.query(
            QStringLiteral("SELECT a.ItemID AS \"Code\", COALESCE(m.ItemName, '') AS \"Drug Name\", "
                           "COALESCE(m.Description, '') AS \"Description\", a.Quantity AS \"Quantity\", "
                           "a.UnitPrice AS \"Unit Price\", a.Amount AS \"Amount\" "
                           "FROM Billing.tbCashAssessment a LEFT JOIN Inventory.tbInvMaster m ON m.ItemID = "
                           "a.ItemID WHERE a.RefNum = ? AND a.RevenueID = 'PH' ORDER BY a.AssessmentLineID"),
            {key(call, 0)});
    });

    ProcedureRegistry::add(QStringLiteral("Inventory.dbo.Pharma_AssessmentList"),
                           [](ProcCall& call) { assessmentList(call, QString()); });
    ProcedureRegistry::add(QStringLiteral("Inventory.dbo.Pharma_AssessmentList_WithSearch"),
                           [](ProcCall& call) { assessmentList(call, call.text(1)); });

    // An unpaid assessment becomes revoked.  A paid, revoked or unknown
    // number is refused: what the cashier has taken money for stays.
    ProcedureRegistry::add(QStringLiteral("Inventory.Pharma_CashRevokeAssessment"), [](ProcCall& call) {
        const int changed = call.db.execute(
            QStringLiteral("UPDATE Billing.tbCashAssessment SET Status = 'R', RevokeDate = ?, RevokedBy = ? "
                           "WHERE RefNum = ? AND RevenueID = 'PH' AND PaidDate IS NULL AND "
                           "COALESCE(Status, '') <> 'R'"),
            {call.nowText(), call.employeeCode(), key(call, 0)});
        if (changed > 0) return;
        // Another workstation revoked it, or the cashier took its payment,
        // first.
        const QString number = key(call, 0);
        const db::Recordset rs = call.db.query(
            QStringLiteral("SELECT Status, RevokedBy, ORNumber, PaidDate FROM Billing.tbCashAssessment WHERE "
                           "RefNum = ? AND RevenueID = 'PH' LIMIT 1"),
            {number});
        if (rs.eof())
            throw AppError(QString(),
                           QStringLiteral("Assessment %1 is not an unpaid assessment.").arg(number));
        if (vb::Trim(rs.text(QStringLiteral("Status"))) == QLatin1String("R"))
            throw AppError(QString(),
                           QStringLiteral("Assessment %1 was already revoked by %2.")
                               .arg(number, vb::Trim(rs.text(QStringLiteral("RevokedBy")))),
                           dbErrWorkTaken);
        const QString receipt = vb::Trim(rs.text(QStringLiteral("ORNumber")));
        throw AppError(QString(),
                       receipt.isEmpty()
                           ? QStringLiteral("Assessment %1 was already paid.").arg(number)
                           : QStringLiteral("Assessment %1 was already paid under official receipt %2.")
                                 .arg(number, receipt),
                       dbErrWorkTaken);
    });

    // Patients with open take-home medicines (kind 1: list 1 in-patients of
    // today, 2 in-patients before, 3 out-patients of today, 4 out-patients
    // before) or open refills (kind 0: list 1 today, 2 before), one row per
    // patient in the layout of the main window's patient list.
    ProcedureRegistry::add(QStringLiteral("Inventory.dbo.Pharma_PrescriptionList"), [](ProcCall& call) {
        const int list = int(call.integer(0));
        const bool takeHome = call.integer(1) == 1;
        const Period p = period(call, takeHome ? (list == 1 || list == 3) : list == 1);
        QString lines;
        if (takeHome)
            lines = QStringLiteral(
                "SELECT IdNum, MIN(RequestDate) AS RequestDate FROM Station.tbNurseHomeMeds "
                "WHERE COALESCE(RecordStatus, '') = '' AND RequestDate >= ? AND "
                "RequestDate < ? GROUP BY IdNum");
        else
            lines = QStringLiteral(
                "SELECT IdNum, MIN(RequestDate) AS RequestDate FROM Inventory.tbInvPrescription "
                "WHERE Kind = 'R' AND DepartmentID = 'PH' AND COALESCE(RecordStatus, '') = '' "
                "AND RequestDate >= ? AND RequestDate < ? GROUP BY IdNum");
        const bool outPatient = takeHome && (list == 3 || list == 4);
        const QString patients = outPatient
                                     ? QStringLiteral(
                                           "Patient_Data.tbOutPatient p JOIN (%1) l ON l.IdNum = p.IDNum "
                                           "JOIN Patient_Data.tbMaster m ON m.HospNum = p.HospNum "
                                           "LEFT JOIN Build_File.tbCoStation s ON s.StationID = p.StationID")
                                     : QStringLiteral(
                                           "Patient_Data.tbPatient p JOIN (%1) l ON l.IdNum = p.IDNum "
                                           "JOIN Patient_Data.tbMaster m ON m.HospNum = p.HospNum "
                                           "LEFT JOIN Build_File.tbCoStation s ON s.StationID = p.StationID");
        const QString room = outPatient ? QStringLiteral("''") : QStringLiteral("p.RoomID");
        const QString billed = outPatient ? QStringLiteral("NULL") : QStringLiteral("p.BillingDate");
        const QString sql = QStringLiteral(
                                "SELECT m.HospNum, p.IDNum, m.LastName, m.FirstName, m.MiddleName, "
                                "%1 AS RoomID, COALESCE(s.Station, '') AS Station, "
                                "COALESCE(p.StationID, '') AS StationID, %2 AS BillingDate FROM %3 "
                                "ORDER BY l.RequestDate, p.IDNum")
                                .arg(room, billed, patients.arg(lines));
        const bool known = takeHome ? list >= 1 && list <= 4 : list == 1 || list == 2;
        db::RecordsetBuilder out(patientListColumns());
        if (!known) {
            call.result = out.finish();
            return;
        }
        enum { HospNum, IDNum, LastName, FirstName, MiddleName, RoomID, Station, StationID, BillingDate };
        call.db.forEach(sql, {p.from, p.to}, [&](const db::Row& r) {
            out << r.text(HospNum) << r.text(IDNum) << fullName(r, LastName) << r.text(RoomID)
                << r.text(Station) << r.text(StationID)
                << (r.isNull(BillingDate) ? QString() : QStringLiteral("BILLED")) << QString() << QString();
        });
        call.result = out.finish();
    });

    // ---- Transcription notes.

    // The patients with open transcribed orders addressed to the department:
    // sort 1 by name, any other value in the order the orders came.
    ProcedureRegistry::add(QStringLiteral("Inventory.dbo.Pharma_PatientTranscription"), [](ProcCall& call) {
        const QString order = call.integer(1) == 1 ? QStringLiteral("m.LastName, m.FirstName, p.IDNum")
                                                   : QStringLiteral("l.RequestDate, p.IDNum");
        // Each row is composed as it is read.
        db::RecordsetBuilder out(
            {QStringLiteral("Hosp. #"), QStringLiteral("Adm. #"), QStringLiteral("Patient Name"),
             QStringLiteral("Room"), QStringLiteral("Station"), QStringLiteral("StationID"),
             QStringLiteral("Billed"), QStringLiteral("Requested By"), QStringLiteral("Address")});
        enum {
            HospNum,
            IDNum,
            LastName,
            FirstName,
            MiddleName,
            RoomID,
            Station,
            StationID,
            BillingDate,
            RequestedBy,
            Address
        };
        call.db.forEach(
            QStringLiteral(
                "SELECT m.HospNum, p.IDNum, m.LastName, m.FirstName, m.MiddleName, "
                "COALESCE(l.RoomID, p.RoomID) AS RoomID, COALESCE(s.Station, '') AS Station, "
                "COALESCE(p.StationID, '') AS StationID, p.BillingDate, l.RequestedBy, "
                "COALESCE(m.Address, '') AS Address FROM Patient_Data.tbPatient p "
                "JOIN (SELECT IdNum, MIN(RequestDate) AS RequestDate, MAX(RoomID) AS RoomID, "
                "MAX(RequestedBy) AS RequestedBy FROM Inventory.tbInvPrescription WHERE Kind = 'T' "
                "AND DepartmentID = ? AND COALESCE(RecordStatus, '') = '' GROUP BY IdNum) l ON "
                "l.IdNum = p.IDNum JOIN Patient_Data.tbMaster m ON m.HospNum = p.HospNum "
                "LEFT JOIN Build_File.tbCoStation s ON s.StationID = p.StationID ORDER BY %1")
                .arg(order),
            {key(call, 0)}, [&](const db::Row& r) {
                out << r.text(HospNum) << r.text(IDNum) << fullName(r, LastName) << r.text(RoomID)
                    << r.text(Station) << r.text(StationID)
                    << (r.isNull(BillingDate) ? QString() : QStringLiteral("BILLED")) << r.text(RequestedBy)
                    << r.text(Address);
            });
        call.result = out.finish();
    });

    // ---- Stock-prompt log.

    // One row per posted line that carries the pharmacist's answer; the
    // quantity and stock as the grid showed them.
    ProcedureRegistry::add(QStringLiteral("Inventory.sp_Pharma_LogChoice"), [](ProcCall& call) {
        db::Pipeline::write(
            call.db,
            QStringLiteral("INSERT INTO Inventory.tbPharmaChoiceLog (Choice, ItemID, Quantity, "
                           "StockOnHand, EmployeeID, HostID, LogDate) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {call.text(0), key(call, 1), call.text(2), call.text(3), key(call, 4), call.hostId(),
             call.nowText()});
    });
}

}  // namespace hospitaldb::procs
