// What the take-home screen reads: the patient's open take-home lines (or
// refills) with what is left to issue, the prescription lines a doctor signs
// when the medicines go home, and whether an item is covered by Medicare.

#include <QHash>

#include "hospitaldb/procs/ProcSupport.h"
#include "hospitaldb/procs/Procs.h"
#include "platform/db/Connection.h"
#include "platform/db/TextMatch.h"

namespace hospitaldb::procs {

namespace {

// A line still open: its status is empty, a blank or Null.
const QString kOpen = QStringLiteral("COALESCE(TRIM(h.RecordStatus), '') = ''");

// What was issued under a take-home line (its request number) so far,
// returns and corrections left out.
QString issuedUnder() {
    return QStringLiteral(
        "(SELECT SUM(s.Quantity) FROM Inventory.tbInvStockcard s WHERE s.IdNum = h.IdNum AND "
        "s.RequestNum = h.RequestNum AND COALESCE(s.DocKind, 0) NOT IN (2, 3))");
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

// What was issued today under each request line of a patient (by its
// request number), item by item as the stock card has it: the item issued,
// which is not the one requested where the request was changed, its name,
// the dosage it went with and how many.
struct Issued {
    QString itemName, itemDesc, dosageId, dosage;
    double quantity = 0;
};
QHash<QString, QList<Issued>> issuedToday(db::ProcCall& call, const QString& patient, const QString& today) {
    QHash<QString, QList<Issued>> out;
    enum { RequestNum, ItemName, Description, DosageID, Dosage, Quantity };
    // The day is kept out of the plan: the plan is the same read of the
    // patient's lines whatever the day, and made afresh for each showing it
    // cost more than the lines it reads.
    static const db::StatementText kSql([](const db::Dialect& d) {
        return QStringLiteral(
                   "SELECT s.RequestNum, MIN(m.ItemName), MIN(m.Description), s.DosageID, MIN(d.Dosage), "
                   "SUM(s.Quantity) FROM Inventory.tbInvStockcard s "
                   "LEFT JOIN Inventory.tbInvMaster m ON m.ItemID = s.ItemID "
                   "LEFT JOIN Build_File.tbCoDosage d ON d.DosageID = s.DosageID "
                   "WHERE s.IdNum = ? AND s.TransDate >= %1 AND COALESCE(s.DocKind, 0) NOT IN (2, 3) AND "
                   "COALESCE(s.RequestNum, '') <> '' "
                   "GROUP BY s.RequestNum, s.ItemID, s.DosageID ORDER BY MIN(s.StockCardID)")
            .arg(d.unplannedTimestamp());
    });
    call.db.forEach(kSql(call.db.dialect()), {patient, today}, [&](const db::Row& r) {
        out[vb::Trim(r.text(RequestNum))].append(
            {r.text(ItemName), r.text(Description), r.text(DosageID), r.text(Dosage), r.number(Quantity)});
    });
    return out;
}

QString dosageText(const QString& id, const QString& dosage) {
    return dosage.isEmpty() ? id : id + QStringLiteral(" - ") + dosage;
}

// The prescription lines of a patient, signed by the doctor given.  Each
// names what the patient takes home: a line issued today names the item
// issued (a changed request the item it was changed to), with the quantity
// issued today; one still open and not issued today the item requested,
// with what is left of it.
//
// Kind "1", the take-home prescription of an admission or an out-patient
// visit: one row per take-home line that goes home today, that is a line
// still open (the quantity left for refill) or one issued today (the
// quantity issued today).  Cancelled and revoked lines, and lines issued on
// another day, are not prescribed again.
//
// Kind "2", the prescription of an admission's refills: as kind "1", of
// the refills the pharmacy keeps.
//
// Kind "0", the prescription of an out-patient's requests: one row per
// request line to the pharmacy served today, with what was issued under it
// today (the request's own item and quantity when the stock card has none
// of it).
db::Recordset prescription(db::ProcCall& call, const QString& patient, const QString& doctorCode,
                           const QString& kind) {
    // The statements are put together once; a prescription shown again
    // runs the same texts.
    static const QString kDoctor =
        QStringLiteral(
            "SELECT d.DoctorID, d.LastName AS DoctorLast, d.FirstName AS DoctorFirst, "
            "d.MiddleName AS DoctorMiddle, d.PRCNo, d.PTRNo, d.TIN, d.S2No, "
            "(SELECT COUNT(*) FROM Build_File.tbdbimage i WHERE i.IDKey = d.DoctorID AND "
            "i.FieldName = 'Doctor Sign' AND i.DbImage IS NOT NULL) AS Signs "
            "FROM Build_File.tbCoDoctor d WHERE %1")
            .arg(db::codeEquals(QStringLiteral("d.DoctorID")));
    const auto person = [](const QString& table) {
        return QStringLiteral(
                   "SELECT m.LastName, m.FirstName, m.MiddleName FROM %1 p "
                   "JOIN Patient_Data.tbMaster m ON m.HospNum = p.HospNum WHERE p.IDNum = ?")
            .arg(table);
    };
    // An admission, then an out-patient visit.
    static const QString kPeople[] = {person(QStringLiteral("Patient_Data.tbPatient")),
                                      person(QStringLiteral("Patient_Data.tbOutPatient"))};
    const auto takeHomeLines = [](bool refills) {
        return QStringLiteral(
                   "SELECT h.RequestNum, h.Quantity, h.RecordStatus, m.ItemName, m.Description, "
                   "h.DosageID, d.Dosage, %1 AS Issued "
                   "FROM %2 h "
                   "LEFT JOIN Inventory.tbInvMaster m ON m.ItemID = h.ItemID "
                   "LEFT JOIN Build_File.tbCoDosage d ON d.DosageID = h.DosageID "
                   "WHERE h.IdNum = ? AND %3COALESCE(TRIM(h.RecordStatus), '') IN ('', 'P') "
                   "ORDER BY h.RequestDate, h.RequestNum")
            .arg(issuedUnder(),
                 refills ? QStringLiteral("Inventory.tbInvPrescription")
                         : QStringLiteral("Station.tbNurseHomeMeds"),
                 refills ? QStringLiteral("h.Kind = 'R' AND h.DepartmentID = 'PH' AND ") : QString());
    };
    static const QString kTakeHome = takeHomeLines(false);
    static const QString kRefills = takeHomeLines(true);
    static const QString kRequests = QStringLiteral(
        "SELECT h.RequestNum, h.Quantity, h.RecordStatus, m.ItemName, m.Description, "
        "h.DosageID, d.Dosage, 0 AS Issued "
        "FROM Station.tbNurseCommunicationFile h "
        "LEFT JOIN Inventory.tbInvMaster m ON m.ItemID = h.ItemID "
        "LEFT JOIN Build_File.tbCoDosage d ON d.DosageID = h.DosageID "
        "WHERE h.IDNum = ? AND h.DepartmentID = 'PH' AND h.RecordStatus = 'P' AND "
        "h.StatusDate >= ? ORDER BY h.RequestDate, h.RequestNum");
    enum { RequestNum, Quantity, RecordStatus, ItemName, Description, DosageID, Dosage, IssuedSoFar };

    const bool refills = kind == QLatin1String("2");
    const bool takeHome = refills || kind == QLatin1String("1");
    const QString today = dayStart(call.now().date());
    db::Recordset doctor = call.db.query(kDoctor, {doctorCode});
    // The take-home lines are an admission's or an out-patient visit's.
    QString patientName;
    for (int i = takeHome ? 0 : 1; i < 2; ++i) {
        db::Recordset person = call.db.query(kPeople[i], {patient});
        if (person.eof()) continue;
        patientName = fullName(person);
        break;
    }
    // What every line says of the doctor.
    const QVariantList signedBy =
        doctor.eof()
            ? QVariantList{QString(), QString(), QString(), QString(), QString(), QStringLiteral("0")}
            : QVariantList{
                  doctorName(doctor),
                  doctor.text(QStringLiteral("PRCNo")),
                  doctor.text(QStringLiteral("PTRNo")),
                  doctor.text(QStringLiteral("TIN")),
                  doctor.text(QStringLiteral("S2No")),
                  doctor.number(QStringLiteral("Signs")) > 0 ? QStringLiteral("1") : QStringLiteral("0")};
    const db::Recordset rs = takeHome ? call.db.query(refills ? kRefills : kTakeHome, {patient})
                                      : call.db.query(kRequests, {patient, today});
    const QHash<QString, QList<Issued>> issued = issuedToday(call, patient, today);
    db::RecordsetBuilder out(prescriptionColumns());
    const auto add = [&](const QString& name, const QString& desc, const QString& dosage, double quantity) {
        out << name << desc << dosage << vb::CStr(quantity) << patientName;
        for (const QVariant& v : std::as_const(signedBy)) out << v;
    };
    const auto text = [&rs](int row, int column) { return db::cellText(rs.value(row, column)); };
    for (int row = 0; row < rs.recordCount(); ++row) {
        const QString requestDosage = dosageText(text(row, DosageID), text(row, Dosage));
        const QList<Issued> issuedLines = issued.value(vb::Trim(text(row, RequestNum)));
        bool any = false;
        for (const Issued& i : issuedLines) {
            if (i.quantity <= 0) continue;
            any = true;
            add(i.itemName, i.itemDesc,
                vb::Trim(i.dosageId).isEmpty() ? requestDosage : dosageText(i.dosageId, i.dosage),
                i.quantity);
        }
        if (any) continue;
        const bool open = vb::Trim(text(row, RecordStatus)).isEmpty();
        if (takeHome && !open) continue;
        const auto number = [&](int column) {
            const QVariant& v = rs.value(row, column);
            return v.isNull() ? 0.0 : v.toDouble();
        };
        const double quantity =
            takeHome ? std::max(0.0, number(Quantity) - number(IssuedSoFar)) : number(Quantity);
        add(text(row, ItemName), text(row, Description), requestDosage, quantity);
    }
    return out.finish();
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
