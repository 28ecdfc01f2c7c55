// The drug library's members that unit-dose dispensing uses: the standing
// orders of an admitted patient.

#include "platform/base/VbValues.h"
#include "platform/db/Connection.h"
#include "platform/libraries/DrugCatalog.h"

db::Recordset DrugRecord::ListUnitDose(const QString& patient) {
    return catalog_.db().query(
        QStringLiteral("SELECT ItemID AS \"DrugCode\", COALESCE(TRIM(RecordStatus), '') AS \"RecordStatus\", "
                       "DosageID AS \"DosageID\", Quantity AS \"Quantity\", Amount AS \"Amount\", "
                       "Remark AS \"Remark\" FROM Station.tbNurseUnitDose WHERE IdNum = ? "
                       "ORDER BY OrderDate, OrderNum"),
        {vb::Trim(patient)});
}

db::Recordset DrugRecord::ListProfile(const QString& patient, const QString& itemCode) {
    db::Recordset rs = catalog_.db().query(
        QStringLiteral("SELECT s.TransDate, s.DosageID, s.Quantity, d.Dosage, s.Remarks "
                       "FROM Inventory.tbInvStockcard s "
                       "LEFT JOIN Build_File.tbCoDosage d ON d.DosageID = s.DosageID "
                       "WHERE s.IdNum = ? AND s.ItemID = ? AND COALESCE(s.DocKind, 0) NOT IN (2, 3) "
                       "ORDER BY s.TransDate DESC, s.StockCardID DESC"),
        {vb::Trim(patient), vb::Trim(itemCode)});
    QList<QVariantList> rows;
    for (; !rs.eof(); rs.moveNext())
        rows.append({vb::dateTimeText(vb::fromDb(rs.field(QStringLiteral("TransDate")))),
                     rs.text(QStringLiteral("DosageID")), vb::CStr(rs.number(QStringLiteral("Quantity"))),
                     rs.text(QStringLiteral("Dosage")), rs.text(QStringLiteral("Remarks"))});
    return db::Recordset::fromRows(
        {QStringLiteral("Trans. Date"), QStringLiteral("Frequency"), QStringLiteral("Quantity"),
         QStringLiteral("Dosage"), QStringLiteral("Remark")},
        rows);
}
