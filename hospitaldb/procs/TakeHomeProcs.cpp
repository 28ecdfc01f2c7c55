// What the take-home screen reads: the patient's open take-home lines (or
// refills) with what is left to issue, the prescription lines a doctor signs
// when the medicines go home, and whether an item is covered by Medicare.

#include "hospitaldb/procs/ProcSupport.h"
#include "hospitaldb/procs/Procs.h"
#include "platform/db/Connection.h"
#include "platform/db/TextMatch.h"

namespace hospitaldb::procs {

namespace {

// A line still open: its status is empty, a blank or Null.
const QString kOpen = QStringLiteral("COALESCE(TRIM(h.RecordStatus), '') = ''");

// What was issued under a take-home line (its request number) so far,
// returns and corrections left out; `since` limits it to the lines posted
// from then on.
QString issuedUnder(const QString& since = QString()) {
    return QStringLiteral(
               "(SELECT SUM(s.Quantity) FROM Inventory.tbInvStockcard s WHERE s.IdNum = h.IdNum AND "
               "s.RequestNum = h.RequestNum AND COALESCE(s.DocKind, 0) NOT IN (2, 3)%1)")
        .arg(since);
}

// "Issued": what was issued under the line so far (the save's claim
// compares it with what it finds then).
QStringList pendingColumns() {
    return {QStringLiteral("Drug Code"),    QStringLiteral("Dosage"),        QStringLiteral("Quantity"),
            QStringLiteral("Remarks"),      QStringLiteral("RequestNumber"), QStringLiteral("user"),
            QStringLiteral("Request Date"), QStringLiteral("Amount"),        QStringLiteral("barCode"),
            QStringLiteral("Issued")};
}

QVariant dateText(const QVariant& stored) {
    return stored.isNull() ? QVariant() : QVariant(timeText(stored));
}

// The patient's lines still open, each with what is left of it (the
// quantity ordered less what was issued under it): kind 1 the take-home
// lines, kind 0 the refills (which carry no amount).
db::Recordset pendingLines(db::ProcCall& call, const QString& patient, bool takeHome) {
    // Built once: a list shown again runs the same statement text.
    static const QString kTakeHome =
        QStringLiteral(
            "SELECT h.ItemID, h.DosageID, h.Quantity, h.Remarks, h.RequestNum, h.RequestedBy, "
            "h.RequestDate, m.Barcode, %1 AS Issued, h.Amount FROM Station.tbNurseHomeMeds h "
            "LEFT JOIN Inventory.tbInvMaster m ON m.ItemID = h.ItemID WHERE h.IdNum = ? AND ")
            .arg(issuedUnder()) +
        kOpen + QStringLiteral(" ORDER BY h.RequestDate, h.RequestNum");
    static const QString kRefills =
        QStringLiteral(
            "SELECT h.ItemID, h.DosageID, h.Quantity, h.Remarks, h.RequestNum, h.RequestedBy, "
            "h.RequestDate, m.Barcode, %1 AS Issued FROM Inventory.tbInvPrescription h "
            "LEFT JOIN Inventory.tbInvMaster m ON m.ItemID = h.ItemID WHERE h.IdNum = ? AND "
            "h.Kind = 'R' AND h.DepartmentID = 'PH' AND ")
            .arg(issuedUnder()) +
        kOpen + QStringLiteral(" ORDER BY h.RequestDate, h.RequestNum");
    enum {
        ItemID,
        DosageID,
        Quantity,
        Remarks,
        RequestNum,
        RequestedBy,
        RequestDate,
        Barcode,
        Issued,
        Amount
    };
    db::RecordsetBuilder out(pendingColumns());
    call.db.forEach(takeHome ? kTakeHome : kRefills, {patient}, [&](const db::Row& r) {
        const double issued = r.number(Issued);
        out << r.text(ItemID) << r.value(DosageID) << std::max(0.0, r.number(Quantity) - issued)
            << r.value(Remarks) << r.text(RequestNum) << r.value(RequestedBy)
            << dateText(r.value(RequestDate)) << (takeHome ? r.value(Amount) : QVariant()) << r.value(Barcode)
            << issued;
    });
    return out.finish();
}

QStringList prescriptionColumns() {
    return {QStringLiteral("ItemName"), QStringLiteral("ItemDesc"),    QStringLiteral("Dosage"),
            QStringLiteral("Quantity"), QStringLiteral("PatientName"), QStringLiteral("Doctor"),
            QStringLiteral("PRC"),      QStringLiteral("PTR"),         QStringLiteral("TIN"),
            QStringLiteral("STwo"),     QStringLiteral("isDocSign")};
}

// The prescription lines of a patient, signed by the doctor given.
//
// Kind "1", the take-home prescription of an admission: one row per
// take-home line that goes home today, that is a line still open (the
// quantity left for refill) or one issued today (the quantity issued
// today).  Cancelled and revoked lines, and lines issued on another day,
// are not prescribed again.
//
// Kind "2", the prescription of an admission's refills: as kind "1", of
// the refills the pharmacy keeps.
//
// Kind "0", the prescription of an out-patient's requests: one row per
// request line to the pharmacy issued today, with the quantity the request
// carries (the screen writes the issued quantity back before it prints).
db::Recordset prescription(db::ProcCall& call, const QString& patient, const QString& doctorCode,
                           const QString& kind) {
    const bool refills = kind == QLatin1String("2");
    const bool takeHome = refills || kind == QLatin1String("1");
    const QString today = dayStart(call.now().date());
    db::Recordset doctor = call.db.query(
        QStringLiteral("SELECT d.DoctorID, d.LastName AS DoctorLast, d.FirstName AS DoctorFirst, "
                       "d.MiddleName AS DoctorMiddle, d.PRCNo, d.PTRNo, d.TIN, d.S2No, "
                       "(SELECT COUNT(*) FROM Build_File.tbdbimage i WHERE i.IDKey = d.DoctorID AND "
                       "i.FieldName = 'Doctor Sign' AND i.DbImage IS NOT NULL) AS Signs "
                       "FROM Build_File.tbCoDoctor d WHERE %1")
            .arg(db::codeEquals(QStringLiteral("d.DoctorID"))),
        {doctorCode});
    db::Recordset person = call.db.query(
        QStringLiteral("SELECT m.LastName, m.FirstName, m.MiddleName FROM %1 p "
                       "JOIN Patient_Data.tbMaster m ON m.HospNum = p.HospNum WHERE p.IDNum = ?")
            .arg(takeHome ? QStringLiteral("Patient_Data.tbPatient")
                          : QStringLiteral("Patient_Data.tbOutPatient")),
        {patient});
    const QString patientName = person.eof() ? QString() : fullName(person);
    const bool known = !doctor.eof();
    db::Recordset rs =
        takeHome
            ? call.db.query(QStringLiteral(
                                "SELECT h.RequestNum, h.Quantity, h.RecordStatus, m.ItemName, m.Description, "
                                "h.DosageID, d.Dosage, %1 AS Issued, %2 AS IssuedToday "
                                "FROM %3 h "
                                "LEFT JOIN Inventory.tbInvMaster m ON m.ItemID = h.ItemID "
                                "LEFT JOIN Build_File.tbCoDosage d ON d.DosageID = h.DosageID "
                                "WHERE h.IdNum = ? AND %4COALESCE(TRIM(h.RecordStatus), '') IN ('', 'P') "
                                "ORDER BY h.RequestDate, h.RequestNum")
                                .arg(issuedUnder(), issuedUnder(QStringLiteral(" AND s.TransDate >= ?")),
                                     refills ? QStringLiteral("Inventory.tbInvPrescription")
                                             : QStringLiteral("Station.tbNurseHomeMeds"),
                                     refills ? QStringLiteral("h.Kind = 'R' AND h.DepartmentID = 'PH' AND ")
                                             : QString()),
                            {today, patient})
            : call.db.query(QStringLiteral(
                                "SELECT h.RequestNum, h.Quantity, h.RecordStatus, m.ItemName, m.Description, "
                                "h.DosageID, d.Dosage, 0 AS Issued, h.Quantity AS IssuedToday "
                                "FROM Station.tbNurseCommunicationFile h "
                                "LEFT JOIN Inventory.tbInvMaster m ON m.ItemID = h.ItemID "
                                "LEFT JOIN Build_File.tbCoDosage d ON d.DosageID = h.DosageID "
                                "WHERE h.IDNum = ? AND h.DepartmentID = 'PH' AND h.RecordStatus = 'P' AND "
                                "h.StatusDate >= ? ORDER BY h.RequestDate, h.RequestNum"),
                            {patient, today});
    QList<QVariantList> rows;
    for (; !rs.eof(); rs.moveNext()) {
        const double issuedToday = rs.number(QStringLiteral("IssuedToday"));
        const bool open = vb::Trim(rs.text(QStringLiteral("RecordStatus"))).isEmpty();
        if (!open && issuedToday <= 0) continue;
        const double quantity =
            issuedToday > 0
                ? issuedToday
                : std::max(0.0, rs.number(QStringLiteral("Quantity")) - rs.number(QStringLiteral("Issued")));
        const QString dosage = rs.text(QStringLiteral("Dosage"));
        rows.append({rs.text(QStringLiteral("ItemName")), rs.text(QStringLiteral("Description")),
                     dosage.isEmpty() ? rs.text(QStringLiteral("DosageID"))
                                      : rs.text(QStringLiteral("DosageID")) + QStringLiteral(" - ") + dosage,
                     vb::CStr(quantity), patientName, known ? doctorName(doctor) : QString(),
                     known ? doctor.text(QStringLiteral("PRCNo")) : QString(),
                     known ? doctor.text(QStringLiteral("PTRNo")) : QString(),
                     known ? doctor.text(QStringLiteral("TIN")) : QString(),
                     known ? doctor.text(QStringLiteral("S2No")) : QString(),
                     known && doctor.number(QStringLiteral("Signs")) > 0 ? QStringLiteral("1")
                                                                         : QStringLiteral("0")});
    }
    return db::Recordset::fromRows(prescriptionColumns(), rows);
}

}  // namespace

void registerTakeHomeProcs() {
    using db::ProcCall;
    using db::ProcedureRegistry;

    // The patient's open lines: kind 1 the take-home medicines, 0 the
    // refills.  "Quantity" is what is left to issue.
    ProcedureRegistry::add(QStringLiteral("Inventory.Drug_ListPendingPrescription"), [](ProcCall& call) {
        const QString patient = key(call, 0);
        call.result = pendingLines(call, patient, call.integer(1) == 1);
    });

    // The prescription lines of a patient (admission or visit, doctor code,
    // kind): kind "1" the take-home medicines, "2" the refills, "0" the
    // requests issued today (above).
    ProcedureRegistry::add(QStringLiteral("Inventory.Pharma_GetPrescription"), [](ProcCall& call) {
        call.result = prescription(call, key(call, 0), key(call, 1), key(call, 2));
    });

    // The item's Medicare type ("N" not covered, "3" a supply, another code
    // covered); no row for an item the master does not hold.
    ProcedureRegistry::add(QStringLiteral("Inventory.Pharma_IsMedicareItem"), [](ProcCall& call) {
        call.result = call.db.query(
            QStringLiteral("SELECT COALESCE(MedicareType, '') AS MedicareType FROM Inventory.tbInvMaster "
                           "WHERE ItemID = ?"),
            {key(call, 0)});
    });
}

}  // namespace hospitaldb::procs
