// The drug catalogue's members for the nurse requests: the open request
// lines of a patient, their revocation, the generic names and the earlier
// orders of a generic.

#include "platform/base/VbValues.h"
#include "platform/db/Connection.h"
#include "platform/libraries/DrugCatalog.h"
#include "platform/libraries/PatientRecordText.h"

namespace {

// A request line still open: its status is empty, a blank or Null.
const QString kOpenRequest = QStringLiteral("COALESCE(TRIM(r.RecordStatus), '') = ''");

}  // namespace

// Builds the list in two steps: a query for the open lines of one patient at one station sent to
// department 'PH', oldest first, then a copy into rows under the headings callers see. The barcode
// is joined only where IsGeneric is 0 or Null, so a line marked generic comes back without one
// even if its ItemID matches an item in the master.
db::Recordset DrugRecord::ListPendingRequests(const QString& patientId, const QString& stationId,
                                              const QString& patientClass) {
    Q_UNUSED(patientClass);
    // The patient's lines are found through the (IDNum, ItemID) index.
    db::Recordset rs = catalog_.db().query(
        QStringLiteral(
            "SELECT r.RequestNum, r.IsGeneric, r.ItemID, r.DosageID, r.Quantity, r.Remarks, "
            "r.RequestedBy, r.RequestDate, r.Amount, r.TargetLocationID, r.DoctorID, m.Barcode, "
            "d.LastName, d.FirstName, d.MiddleName "
            "FROM Station.tbNurseCommunicationFile r "
            "LEFT JOIN Inventory.tbInvMaster m ON m.ItemID = r.ItemID AND COALESCE(r.IsGeneric, 0) = 0 "
            "LEFT JOIN Build_File.tbCoDoctor d ON d.DoctorID = r.DoctorID "
            "WHERE r.IDNum = ? AND r.StationID = ? AND r.DepartmentID = 'PH' AND ") +
            kOpenRequest + QStringLiteral(" ORDER BY r.RequestDate, r.RequestNum"),
        {vb::Trim(patientId), vb::Trim(stationId)});
    QList<QVariantList> rows;
    for (; !rs.eof(); rs.moveNext()) {
        // A line without a request date keeps a Null in its column; only a real date goes through
        // fromDb and is turned into text.
        const QVariant when = rs.field(QStringLiteral("RequestDate"));
        // Fields are read by name, so the order of the SELECT is free, but the order here must
        // match the headings below: RequestNum comes first in the query and sixth in the row.
        rows.append({rs.field(QStringLiteral("IsGeneric")), rs.text(QStringLiteral("ItemID")),
                     rs.field(QStringLiteral("DosageID")), rs.field(QStringLiteral("Quantity")),
                     rs.field(QStringLiteral("Remarks")), rs.text(QStringLiteral("RequestNum")),
                     rs.field(QStringLiteral("RequestedBy")),
                     when.isNull() ? QVariant() : QVariant(vb::dateTimeText(vb::fromDb(when))),
                     rs.field(QStringLiteral("Amount")), rs.field(QStringLiteral("Barcode")),
                     rs.field(QStringLiteral("TargetLocationID")), rs.field(QStringLiteral("DoctorID")),
                     patientrecord::doctorName(rs.text(QStringLiteral("LastName")),
                                               rs.text(QStringLiteral("FirstName")),
                                               rs.text(QStringLiteral("MiddleName")))});
    }
    // Headings pair with the row values by position, so a column is added or moved in both lists
    // together. RequestNumber is the value RevokePendingRequest matches to close a line.
    return db::Recordset::fromRows(
        {QStringLiteral("IsGeneric"), QStringLiteral("Drug Code"), QStringLiteral("Dosage"),
         QStringLiteral("Quantity"), QStringLiteral("Remarks"), QStringLiteral("RequestNumber"),
         QStringLiteral("user"), QStringLiteral("Request Date"), QStringLiteral("Amount"),
         QStringLiteral("barCode"), QStringLiteral("TargetLocationID"), QStringLiteral("DoctorID"),
         QStringLiteral("Doctor")},
        rows);
}

// Lists the patient's stock-card lines for items of one generic, newest first. A line whose item
// is missing from the master drops out, since the generic is known only there; a line with an
// unknown dosage code stays, with no dosage text.
db::Recordset DrugRecord::ListProfileGeneric(const QString& patient, double genericId) {
    // COALESCE keeps lines whose DocKind is Null: a bare NOT IN would yield Null for them and drop
    // them. QuantityIssued filters by the same rule, so both must change together. StockCardID
    // settles the order of lines with the same TransDate.
    db::Recordset rs = catalog_.db().query(
        QStringLiteral("SELECT s.TransDate, m.ItemName, m.Description, s.DosageID, s.Quantity, d.Dosage, "
                       "s.Remarks FROM Inventory.tbInvStockcard s "
                       "JOIN Inventory.tbInvMaster m ON m.ItemID = s.ItemID "
                       "LEFT JOIN Build_File.tbCoDosage d ON d.DosageID = s.DosageID "
                       "WHERE s.IdNum = ? AND m.GenericID = ? AND COALESCE(s.DocKind, 0) NOT IN (2, 3) "
                       "ORDER BY s.TransDate DESC, s.StockCardID DESC"),
        {vb::Trim(patient), vb::CStr(genericId)});
    QList<QVariantList> rows;
    // The trim removes the joining blank when one part is empty: "Paracetamol" with an empty
    // description gives "Paracetamol".
    for (; !rs.eof(); rs.moveNext())
        rows.append({vb::dateTimeText(vb::fromDb(rs.field(QStringLiteral("TransDate")))),
                     vb::Trim(rs.text(QStringLiteral("ItemName")) + QLatin1Char(' ') +
                              rs.text(QStringLiteral("Description"))),
                     rs.text(QStringLiteral("DosageID")), vb::CStr(rs.number(QStringLiteral("Quantity"))),
                     rs.text(QStringLiteral("Dosage")), rs.text(QStringLiteral("Remarks"))});
    // "Frequency" carries the DosageID code as stored on the line, "Dosage" the text looked up for
    // that code.
    return db::Recordset::fromRows(
        {QStringLiteral("Trans. Date"), QStringLiteral("Product Name"), QStringLiteral("Frequency"),
         QStringLiteral("Quantity"), QStringLiteral("Dosage"), QStringLiteral("Remark")},
        rows);
}

// Looks the generic up by its identifier and keeps its name in GenericName. When it answers False,
// GenericName still holds its earlier value, so test the result before reading the name.
bool GenericRecord::Search(double genericId) {
    db::Recordset rs = catalog_.db().query(
        QStringLiteral("SELECT GenericName FROM Inventory.tbInvGeneric WHERE GenericID = ?"),
        {vb::CStr(genericId)});
    if (rs.eof()) return false;
    GenericName = rs.text(QStringLiteral("GenericName"));
    return true;
}
