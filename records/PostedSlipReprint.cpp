/*
 * Reprints the slips behind a posted line: charge slips, credit memos and adjustment slips, for
 * in-patients and out-patients. A reprint fetches the document's lines from a stored procedure,
 * takes its header values from the first line, clears rows staged earlier, stages a print row for
 * each line whose item the catalogue finds, then loads the patient's record and hands PrintSlip a
 * report file with named values. Clearing has to precede staging. The catalogue and patient
 * records are shared objects that each search refills. In-patient reprints leave their staged rows
 * in place; out-patient ones erase them once printing is over.
 */
#include "records/PostedSlipReprint.h"

#include <QList>
#include <QPair>
#include <QVariant>
#include <cmath>
#include <memory>

#include "core/mdlMain.h"
#include "core/mdlMainProcs.h"
#include "core/mdlMainReports.h"
#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/db/Connection.h"
#include "platform/libraries/DrugCatalog.h"
#include "platform/libraries/InPatientRecord.h"
#include "platform/libraries/OutPatientRecord.h"
#include "platform/libraries/SessionUser.h"

using namespace mdlMain;

namespace records {

namespace {

// The source the reprints name when they pass a failure on (the three that
// catch their failures all give this one).
const QString kReprintSource = QStringLiteral("frmListPosted.GetChargeRecords");

// Turns a global owning pointer into a reference, so callers can use the object without a null
// check of their own. The pointer keeps ownership, and the reference is good only as long as that
// global holds the same object.
template <class T>
T& library(const std::unique_ptr<T>& object, const char* name) {
    // An unconnected library becomes an AppError that carries the name, which the reprints pass on
    // like a database failure instead of dereferencing null.
    if (!object) throw AppError(QString(), QStringLiteral("%1 is not connected.").arg(QLatin1String(name)));
    return *object;
}

// One record serves the whole catalogue: SearchDrug fills it, and the name, description and
// generic name must be read from it before the next search.
DrugRecord& drug() {
    return library(gDrug, "DrugCatalogLib.DrugCatalog").Drug;
}

QString text(const db::Recordset& rs, const QString& column) {
    return vb::NullText(rs.field(column));
}

// The header values of a document: its first line's.
struct DocumentHeader {
    QString user;
    QString dispenserName;
    QString encoder;
    QString dateTrans;
};

// Reads the row the recordset stands on, so call it before stageChargeLines or
// stageCreditMemoLines moves through the lines and before the recordset is closed. With withDate
// false, DateTrans is not read and dateTrans stays empty.
DocumentHeader headerOf(const db::Recordset& rs, bool withDate) {
    DocumentHeader h;
    h.user = text(rs, QStringLiteral("UserID"));
    h.dispenserName = text(rs, QStringLiteral("DispenserName"));
    h.encoder = text(rs, QStringLiteral("Encoder"));
    if (withDate) h.dateTrans = text(rs, QStringLiteral("DateTrans"));
    return h;
}

// The station text a charge slip prints: the name of a station the slips
// name, else what the window gives for other codes.
QString stationText(const QString& code, const QString& otherwise) {
    // The fixed names win over `otherwise`: code "OR" gives "Operating Room" even when the caller
    // has built a longer text from the station table.
    const QString name = SlipStationName(code);
    return name.isEmpty() ? otherwise : name;
}

// The rows this workstation staged for a document are removed before they
// are staged again, so a reprint never prints a line twice.  Other
// workstations' rows of the same document stay: one of them may be printing
// it at this moment.
void deleteStagedRows(const QString& table, const QString& IdNum, const QString& RefNum) {
    // A table name cannot be a bound parameter, so it is put into the statement text; callers pass
    // literals only. The three values are bound, and a connection without a host ID matches rows
    // whose HostID is empty.
    Db().execute(QStringLiteral("DELETE FROM %1 WHERE IdNum = ? AND RefNum = ? AND HostID = ?").arg(table),
                 {vb::Trim(IdNum), vb::Trim(RefNum), Db().hostId().value_or(QString())});
}

// Runs `body`, passing any failure on under the reprints' own source.
template <class F>
void reportingAs(F&& body) {
    // Only AppError is caught and given the new source; other exceptions pass through unchanged. A
    // `return` inside `body` leaves just the body, so nothing that must be skipped on an empty
    // document may be placed after this call.
    try {
        body();
    } catch (const AppError& e) {
        throw e.withSource(kReprintSource);
    }
}

// The list's date as the slips print a request date.
QString requestDate(const QString& listDate) {
    return vb::FormatDate(vb::parseDateText(listDate), QStringLiteral("MM/dd/yyyy hh:mm AMPM"));
}

// The charge-slip lines of a document, staged one print row per line whose
// item the catalogue knows.
void stageChargeLines(db::Recordset& rs, const QString& patient, const ChargeRowDescription& describe,
                      bool withDosage) {
    // Starts again from the first line, because the callers have already read header values from
    // the recordset.
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        DrugRecord& d = drug();
        // A line whose item is not in the catalogue is left out of the print without an error. The
        // search also fills `d`, which `describe` reads just below, so the two must stay in this
        // order.
        if (!d.SearchDrug(text(rs, QStringLiteral("ItemID")))) continue;
        AppendCharge(
            text(rs, QStringLiteral("UserID")), text(rs, QStringLiteral("REFNUM")), describe(d),
            vb::CDbl(rs.field(QStringLiteral("Quantity"))), vb::CDbl(rs.field(QStringLiteral("Amount"))),
            patient, text(rs, QStringLiteral("ItemID")), 0, 0, 0,
            withDosage ? vb::Trim(text(rs, QStringLiteral("DosageID"))) : QString(), QString(), QString());
    }
}

// Used for the in-patient charge slip, which puts the drug name before the generic name.
QString nameFirst(const DrugRecord& d) {
    return NameFirstDescription(d.DrugName, d.Description, d.GenericName);
}

// Used for the out-patient charge slip, which puts the generic name first.
QString genericFirst(const DrugRecord& d) {
    return GenericFirstDescription(d.DrugName, d.Description, d.GenericName);
}

// The lines of a credit memo or adjustment slip, staged under `user`: the
// quantity without its sign, the amount as posted.
void stageCreditMemoLines(db::Recordset& rs, const QString& user, const QString& RefNum,
                          const QString& patient) {
    // Same walk as for charge lines: back to the first line, then skip items the catalogue does
    // not find. A returned quantity stored as -5 is staged as 5, while an amount of -120 stays
    // -120.
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        DrugRecord& d = drug();
        if (!d.SearchDrug(text(rs, QStringLiteral("ItemID")))) continue;
        AppendCM(user, RefNum, GenericFirstDescription(d.DrugName, d.Description, d.GenericName),
                 std::fabs(vb::CDbl(rs.field(QStringLiteral("Quantity")))),
                 vb::CDbl(rs.field(QStringLiteral("Amount"))), text(rs, QStringLiteral("REFNUM")), 0,
                 patient);
    }
}

}  // namespace

// Stages a charge slip's lines again without printing them and returns the user ID of the first
// line, which the earlier rows are erased under. The caller chooses the wording of each item
// through `describe`. Dosage is left empty.
QString RestageChargeSlip(const QString& patient, const QString& RefNum,
                          const ChargeRowDescription& describe) {
    db::Recordset rs = Db().call(QStringLiteral("Inventory.dbo.Pharma_GetChargePrint"), {patient, RefNum});
    // No lines means nothing is erased or staged, and the empty result tells the caller there is
    // nothing to print.
    if (rs.recordCount() == 0) return QString();
    rs.moveFirst();
    const QString user = text(rs, QStringLiteral("UserID"));
    // Must run before the lines are staged below, since it clears the slip's earlier rows for this
    // user and patient.
    EraseCharge(user, patient, text(rs, QStringLiteral("REFNUM")), false);
    stageChargeLines(rs, patient, describe, false);
    rs.close();
    return user;
}

// The patient number is whatever stands in the find box, trimmed; the reprints use it as the
// patient under which rows are staged and erased, next to the IdNum they are given.
QString PostedListSelection::patientNumber() const {
    return vb::Trim(findText);
}

// Matches the code exactly, including case, so callers trim it first. An unlisted code returns an
// empty string, which stationText takes as the signal to use its fallback.
QString SlipStationName(const QString& code) {
    static const QList<QPair<QString, QString>> names{
        {QStringLiteral("OR"), QStringLiteral("Operating Room")},
        {QStringLiteral("ER"), QStringLiteral("Emergency Room")},
        {QStringLiteral("DR"), QStringLiteral("Delivery Room")},
        {QStringLiteral("ICU"), QStringLiteral("Intensive Care Unit")},
        {QStringLiteral("NIC"), QStringLiteral("Neunatal ICU")},
        {QStringLiteral("RR"), QStringLiteral("Recovery Room")},
    };
    for (const auto& n : names)
        if (n.first == code) return n.second;
    return QString();
}

namespace {

// An item named by its generic name ("Amoxicillin", generic "AMOXICILLIN")
// is described as one without a generic name, not with the name twice.
bool namedByGeneric(const QString& drugName, const QString& genericName) {
    // The emptiness test is needed because every string contains the empty string; without it a
    // blank generic name would count as a match.
    const QString generic = vb::Trim(genericName);
    return !generic.isEmpty() && vb::Trim(drugName).contains(generic, Qt::CaseInsensitive);
}

}  // namespace

// With drug name "Brand", description "500 mg" and generic name "Generic" the result is "Brand
// (500 mg) Generic". With no generic name, or one already within the drug name, it is "Brand 500
// mg".
QString NameFirstDescription(const QString& drugName, const QString& description,
                             const QString& genericName) {
    if (genericName.size() > 0 && !namedByGeneric(drugName, genericName))
        return vb::Trim(drugName) + QStringLiteral(" (") + vb::Trim(description) + QStringLiteral(") ") +
               vb::Trim(genericName);
    return vb::Trim(drugName) + QLatin1Char(' ') + vb::Trim(description);
}

// The same parts as NameFirstDescription in the other order: "Generic 500 mg (Brand)", and again
// plain "Brand 500 mg" when the generic name is empty or already part of the drug name.
QString GenericFirstDescription(const QString& drugName, const QString& description,
                                const QString& genericName) {
    if (genericName.size() > 0 && !namedByGeneric(drugName, genericName))
        return vb::Trim(genericName) + QLatin1Char(' ') + vb::Trim(description) + QStringLiteral(" (") +
               vb::Trim(drugName) + QLatin1Char(')');
    return vb::Trim(drugName) + QLatin1Char(' ') + vb::Trim(description);
}

// Works out the station and issuer texts of a slip from the database. It stages nothing, so it can
// be called before or after the print rows are prepared.
PostedSlipRows PostedSlipRowsOf(SlipPatient kind, const QString& patient, const QString& slip) {
    PostedSlipRows rows;
    const QString code = vb::Trim(GetStationID(vb::Trim(patient), vb::Trim(slip)));
    QString otherwise = code;
    // Only in-patient slips look the code up in the station table. With an unlisted code "3A"
    // named "Third Floor" there, an in-patient slip shows "3A - Third Floor" and an out-patient
    // slip shows "3A"; a code without a name stays as it is.
    if (kind == SlipPatient::InPatient && !code.isEmpty()) {
        const QString name = vb::Trim(
            Db().scalar(QStringLiteral("SELECT Station FROM Build_File.tbCoStation WHERE StationID = ?"), {code})
                .toString());
        if (!name.isEmpty()) otherwise = code + QStringLiteral(" - ") + name;
    }
    rows.station = stationText(code, otherwise);
    db::Recordset rs =
        Db().call(QStringLiteral("Inventory.dbo.Pharma_GetChargePrint"), {vb::Trim(patient), vb::Trim(slip)});
    // The dispenser of the first line is the default issuer; a slip without lines leaves it empty
    // unless a nurse is found below.
    if (rs.recordCount() > 0) rows.issuedBy = vb::Trim(headerOf(rs, false).dispenserName);
    // A take-home slip (an admission's or a visit's) is issued by the nurse
    // who asked for its first medicine, on the slip and on its reprint alike.
    const QString nurse = vb::Trim(
        Db().scalar(QStringLiteral("SELECT r.RequestedBy FROM Inventory.tbInvStockcard s "
                                   "JOIN (SELECT RequestNum, IdNum, RequestedBy FROM Station.tbNurseHomeMeds "
                                   "UNION ALL SELECT RequestNum, IdNum, RequestedBy FROM "
                                   "Inventory.tbInvPrescription WHERE Kind = 'R') r "
                                   "ON r.RequestNum = s.RequestNum AND r.IdNum = s.IdNum "
                                   "WHERE s.IdNum = ? AND s.RefNum = ? ORDER BY s.StockCardID LIMIT 1"),
                    {vb::Trim(patient), vb::Trim(slip)})
            .toString());
    // Has to come after the dispenser is set, because a nurse found through the request number
    // replaces that name.
    if (!nurse.isEmpty()) rows.issuedBy = nurse;
    return rows;
}

QString ChargeSlipReportFile(SlipPatient patient) {
    return patient == SlipPatient::InPatient ? QStringLiteral("ChargeSlip1.rpt")
                                             : QStringLiteral("OPDChargeSlipReprint.rpt");
}

// Kind 1 selects the credit memo report; any other value selects the adjustment slip.
QString CreditMemoReportFile(SlipPatient patient, qint16 kind) {
    if (patient == SlipPatient::InPatient)
        return kind == 1 ? QStringLiteral("CMSlip_2.rpt") : QStringLiteral("AdjustSlip_2.rpt");
    return kind == 1 ? QStringLiteral("OPDCMSlip_2.rpt") : QStringLiteral("OPDAdjustSlip_2.rpt");
}

// Station and issuer come from the find box and the selected grid cell, while the printed lines
// come from IdNum and RefNum, so both pairs must name the same slip. Failures keep their own
// source here, since this reprint does not go through reportingAs.
void ReprintInPatientChargeSlip(const PostedListSelection& list, const QString& IdNum,
                                const QString& RefNum) {
    const QString patient = list.patientNumber();
    const PostedSlipRows posted = PostedSlipRowsOf(SlipPatient::InPatient, patient, list.refNumCell);

    // Clears this workstation's rows before the lines are fetched, so they are gone even when the
    // document turns out to have no lines.
    deleteStagedRows(QStringLiteral("Inventory.tbPharmaChargePrint"), IdNum, RefNum);
    db::Recordset rs =
        Db().call(QStringLiteral("Inventory.dbo.Pharma_GetChargePrint"), {vb::Trim(IdNum), vb::Trim(RefNum)});
    if (rs.recordCount() == 0) return;

    // The header and REFNUM are copied while the recordset still stands on the first line; the
    // values are needed after it is closed.
    const DocumentHeader h = headerOf(rs, true);
    EraseCharge(h.user, patient, text(rs, QStringLiteral("REFNUM")), false);
    stageChargeLines(rs, patient, nameFirst, true);
    rs.close();

    InPatientRecord& p = library(gPatient, "InPatientLib.InPatientRecord");
    // When the admission cannot be loaded nothing is printed, though the lines have already been
    // staged. They stay until a later reprint of the slip clears them.
    if (!p.LoadInfo(IdNum)) return;
    const SlipValues values{
        {QStringLiteral("NAME"), vb::Trim(p.PatientName)},
        {QStringLiteral("ADMNUM"), vb::Trim(p.AdmissionNumber)},
        {QStringLiteral("HOSPNUM"), vb::Trim(p.HospitalNumber)},
        {QStringLiteral("ROOM"), p.RoomText()},
        {QStringLiteral("ENCODER"), vb::Trim(h.encoder)},
        {QStringLiteral("ISSUEDBY"), posted.issuedBy},
        {QStringLiteral("TRANSTYPE"), QStringLiteral("Reprint")},
        {QStringLiteral("INPUTUSERID"), vb::Trim(h.user)},
        {QStringLiteral("REFNUM"), vb::Trim(RefNum)},
        {QStringLiteral("TRANSDATE"), vb::Trim(h.dateTrans)},
        {QStringLiteral("DOCTOR"), vb::Trim(list.doctorCaption)},
        {QStringLiteral("COMPANY"), GetAccountDisplay(vb::Trim(p.AdmissionNumber))},
        {QStringLiteral("STATION"), posted.station},
        {QStringLiteral("AGE"), vb::Trim(list.ageCaption)},
        {QStringLiteral("SEX"), vb::Trim(list.sexCaption)},
        {QStringLiteral("HOSPITALNAME"), gHospitalName},
        {QStringLiteral("HOSPITALADDRESS"), gHospitalAddress},
        {QStringLiteral("DATEREQUEST"), requestDate(list.transDate)},
        {QStringLiteral("PACKAGE"), GetExecutivePackage(patient)},
    };
    // The in-patient charge slip carries the hospital's name as its own
    // title as well.
    PrintSlip(ChargeSlipReportFile(SlipPatient::InPatient), values, &gHospitalName);
}

// Follows the in-patient charge slip, but runs within reportingAs and stages its rows under
// gHostID instead of the user of the first line.
void ReprintInPatientCreditMemo(const PostedListSelection& list, const QString& IdNum, const QString& RefNum,
                                qint16 kind) {
    reportingAs([&] {
        const QString patient = list.patientNumber();
        deleteStagedRows(QStringLiteral("Inventory.tbPharmaCMPrint"), IdNum, RefNum);
        db::Recordset rs =
            Db().call(QStringLiteral("Inventory.dbo.Pharma_GetCMPrint"), {vb::Trim(IdNum), vb::Trim(RefNum)});
        if (rs.recordCount() == 0) return;

        const DocumentHeader h = headerOf(rs, false);
        EraseCM(h.user, patient, vb::Trim(RefNum));
        // The in-patient memo is staged and printed under the workstation.
        stageCreditMemoLines(rs, gHostID, RefNum, patient);
        rs.close();

        InPatientRecord& p = library(gPatient, "InPatientLib.InPatientRecord");
        if (!p.LoadInfo(IdNum)) return;
        // INPUTUSERID repeats the gHostID the rows were staged under, not the user of the
        // document; change the two together. RECEIVED is the dispenser of the first line.
        const SlipValues values{
            {QStringLiteral("NAME"), vb::Trim(p.PatientName)},
            {QStringLiteral("ADMNUM"), vb::Trim(p.AdmissionNumber)},
            {QStringLiteral("HOSPNUM"), vb::Trim(p.HospitalNumber)},
            {QStringLiteral("ROOM"), p.RoomText()},
            {QStringLiteral("ENCODER"), vb::Trim(h.encoder)},
            {QStringLiteral("RECEIVED"), vb::Trim(h.dispenserName)},
            {QStringLiteral("INPUTUSERID"), vb::Trim(gHostID)},
            {QStringLiteral("REFNUM"), vb::Trim(RefNum)},
            {QStringLiteral("HOSPITALNAME"), gHospitalName},
            {QStringLiteral("HOSPITALADDRESS"), gHospitalAddress},
        };
        PrintSlip(CreditMemoReportFile(SlipPatient::InPatient, kind), values, nullptr);
    });
}

namespace {

// The account a slip's lines were charged to, "(account) company", as the
// stock card keeps it; empty when the lines name none.
QString chargedAccount(const QString& IdNum, const QString& RefNum) {
    // The earliest stock card line with an account decides; lines with a null or empty account are
    // passed over. The left join keeps an account number that has no company row.
    const db::Recordset rs = Db().query(
        QStringLiteral("SELECT s.AccountNum, c.Company FROM Inventory.tbInvStockcard s "
                       "LEFT JOIN Build_File.tbCoCompany c ON c.AccountNum = s.AccountNum "
                       "WHERE s.IdNum = ? AND s.RefNum = ? AND COALESCE(s.AccountNum, '') <> '' "
                       "ORDER BY s.StockCardID LIMIT 1"),
        {vb::Trim(IdNum), vb::Trim(RefNum)});
    if (rs.eof()) return QString();
    return SlipAccount(rs.text(QStringLiteral("AccountNum")), rs.text(QStringLiteral("Company")));
}

}  // namespace

// The station and issuer are looked up before reportingAs begins, so a failure there keeps its own
// source. Unlike the in-patient reprint, this one does not call deleteStagedRows: it relies on
// EraseCharge both before staging and after printing.
void ReprintOutPatientChargeSlip(const PostedListSelection& list, const QString& IdNum,
                                 const QString& RefNum) {
    const QString patient = list.patientNumber();
    const PostedSlipRows posted = PostedSlipRowsOf(SlipPatient::OutPatient, patient, list.refNumCell);

    reportingAs([&] {
        db::Recordset rs = Db().call(QStringLiteral("Inventory.dbo.Pharma_GetChargePrint"), {IdNum, RefNum});
        if (rs.recordCount() == 0) return;

        const DocumentHeader h = headerOf(rs, true);
        EraseCharge(h.user, patient, text(rs, QStringLiteral("REFNUM")), false);
        stageChargeLines(rs, patient, genericFirst, false);
        rs.close();

        OutPatientRecord& p = library(gOPDPatient, "OutPatientLib.OutPatientRecord");
        // If the visit is not found no slip is printed, but control still reaches the erase after
        // this block, so the staged rows are removed either way.
        if (p.Search(IdNum)) {
            // The reprint names the account the slip was charged to, which a
            // company slip takes from the company, not from the visit.
            QString account = chargedAccount(IdNum, RefNum);
            // The visit's own account is only a fallback, for a slip whose stock card lines carry
            // no account number.
            if (account.isEmpty())
                account = SlipAccount(p.AccountNumber, p.AccountName);
            // ROOM carries the doctor on an out-patient slip. The names starting with @ repeat the
            // reference number, visit number and user, the last one untrimmed, exactly as it was
            // read from the first line.
            const SlipValues values{
                {QStringLiteral("NAME"), vb::Trim(p.PatientName)},
                {QStringLiteral("ADMNUM"), vb::Trim(p.OPDNumber)},
                {QStringLiteral("HOSPNUM"), vb::Trim(p.HospitalNumber)},
                {QStringLiteral("ROOM"), vb::Trim(p.Doctor)},
                {QStringLiteral("ENCODER"), vb::Trim(h.encoder)},
                {QStringLiteral("ISSUEDBY"), posted.issuedBy},
                {QStringLiteral("TRANSTYPE"), QStringLiteral("Reprint")},
                {QStringLiteral("INPUTUSERID"), vb::Trim(h.user)},
                {QStringLiteral("REFNUM"), vb::Trim(RefNum)},
                {QStringLiteral("TRANSDATE"), vb::Trim(h.dateTrans)},
                {QStringLiteral("ACCOUNT"), account},
                {QStringLiteral("STATION"), posted.station},
                {QStringLiteral("AGE"), vb::Trim(list.ageCaption)},
                {QStringLiteral("SEX"), vb::Trim(list.sexCaption)},
                {QStringLiteral("HOSPITALNAME"), gHospitalName},
                {QStringLiteral("HOSPITALADDRESS"), gHospitalAddress},
                {QStringLiteral("POSITION"), gPosition},
                {QStringLiteral("@REFNUMBER"), vb::Trim(RefNum)},
                {QStringLiteral("@IDNUM"), vb::Trim(p.OPDNumber)},
                {QStringLiteral("@VARUSERID"), h.user},
            };
            PrintSlip(ChargeSlipReportFile(SlipPatient::OutPatient), values, nullptr);
        }
        // The out-patient slips leave no rows behind.
        EraseCharge(h.user, patient, RefNum, false);
    });
}

// Rows are staged, printed and erased under the user of the first line, so INPUTUSERID is that
// user here and not the workstation as on the in-patient memo.
void ReprintOutPatientCreditMemo(const PostedListSelection& list, const QString& IdNum, const QString& RefNum,
                                 qint16 kind) {
    reportingAs([&] {
        const QString patient = list.patientNumber();
        db::Recordset rs = Db().call(QStringLiteral("Inventory.dbo.Pharma_GetCMPrint"), {IdNum, RefNum});
        if (rs.recordCount() == 0) return;

        const DocumentHeader h = headerOf(rs, false);
        EraseCM(h.user, patient, vb::Trim(RefNum));
        stageCreditMemoLines(rs, h.user, RefNum, patient);
        rs.close();

        OutPatientRecord& p = library(gOPDPatient, "OutPatientLib.OutPatientRecord");
        if (p.Search(IdNum)) {
            const SlipValues values{
                {QStringLiteral("NAME"), vb::Trim(p.PatientName)},
                {QStringLiteral("ADMNUM"), vb::Trim(IdNum)},
                {QStringLiteral("HOSPNUM"), vb::Trim(p.HospitalNumber)},
                {QStringLiteral("ENCODER"), vb::Trim(h.encoder)},
                {QStringLiteral("RECEIVED"), vb::Trim(h.dispenserName)},
                {QStringLiteral("INPUTUSERID"), vb::Trim(h.user)},
                {QStringLiteral("REFNUM"), vb::Trim(RefNum)},
                {QStringLiteral("HOSPITALNAME"), gHospitalName},
                {QStringLiteral("HOSPITALADDRESS"), gHospitalAddress},
            };
            PrintSlip(CreditMemoReportFile(SlipPatient::OutPatient, kind), values, nullptr);
        }
        // Stands outside the search test so that the staged rows also go when the patient's record
        // is not found.
        EraseCM(h.user, patient, vb::Trim(RefNum));
    });
}

// For client "XEF", or without a generic name, gives "Brand 500 mg"; otherwise "Generic 500 mg
// (Brand)". Unlike GenericFirstDescription it does not check whether the drug name already
// contains the generic one, so "Amoxicillin" with generic "AMOXICILLIN" shows both.
QString OutPatientSlipDescription(const QString& clientName, const QString& drugName,
                                  const QString& description, const QString& genericName) {
    if (clientName == QLatin1String("XEF") || genericName.isEmpty())
        return vb::Trim(drugName) + QLatin1Char(' ') + vb::Trim(description);
    return vb::Trim(genericName) + QLatin1Char(' ') + vb::Trim(description) + QStringLiteral(" (") +
           vb::Trim(drugName) + QLatin1Char(')');
}

}  // namespace records
