// The drug library's members that unit-dose dispensing uses: the standing
// orders of an admitted patient.

#include "platform/base/VbValues.h"
#include "platform/db/Connection.h"
#include "platform/libraries/DrugCatalog.h"

namespace {

const QString kUnitDoseOrders = QStringLiteral(
    "SELECT ItemID AS \"DrugCode\", COALESCE(TRIM(RecordStatus), '') AS \"RecordStatus\", "
    "DosageID AS \"DosageID\", Quantity AS \"Quantity\", Amount AS \"Amount\", "
    "Remark AS \"Remark\" FROM Station.tbNurseUnitDose WHERE IdNum = ? "
    "ORDER BY OrderDate, OrderNum");

}  // namespace

db::Recordset DrugRecord::ListUnitDose(const QString& patient) {
    return catalog_.db().query(kUnitDoseOrders, {vb::Trim(patient)});
}

void DrugRecord::ReadUnitDose(const QString& patient, const std::function<void(const db::Row&)>& f) {
    catalog_.db().forEach(kUnitDoseOrders, {vb::Trim(patient)}, f);
}
