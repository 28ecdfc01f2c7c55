#include "core/mdlMainShift.h"

#include "core/mdlMain.h"
#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"

namespace mdlMain {

// These procedures name no source of their own: a failure is reported by
// the screen that called them, under its name.

bool IsSatellite() {
    db::Recordset rs = Db().call(QStringLiteral("Inventory..Pharma_GetDispensingLocation"));
    return !rs.eof() && vb::CBool(rs.field(QStringLiteral("isSatelite")));
}

db::NumberCounter XEFChargeSlipCounter() {
    db::NumberCounter n;
    n.table = QStringLiteral("Inventory.tbChargeSlipTerminal");
    n.valueColumn = QStringLiteral("ChargeSlip");
    n.keyColumn = QStringLiteral("UserID");
    n.key = gEmployeeCode;
    n.format = [](qint64 value) {
        return QStringLiteral("C") + vb::Format(QVariant(value), QStringLiteral("000000")) +
               QStringLiteral("M");
    };
    return n;
}

QString GetNextChargeSlipNo() {
    const db::NumberCounter n = XEFChargeSlipCounter();
    db::Recordset rs = Db().query(QStringLiteral("SELECT COALESCE(ChargeSlip, 1) AS ChargeSlip "
                                                 "FROM Inventory.tbChargeSlipTerminal WHERE UserID = ?"),
                                  {n.key});
    return n.text(rs.eof() ? 1 : qint64(rs.number(QStringLiteral("ChargeSlip"))));
}

void AdvanceChargeSlipNo() {
    Db().call(QStringLiteral("Inventory..UpdateChargeSlip_PerUser"), {gEmployeeCode});
}

}  // namespace mdlMain
