#include "core/mdlMainShift.h"

#include "core/mdlMain.h"
#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/db/TextMatch.h"
#include "platform/libraries/DocumentCounters.h"

namespace mdlMain {

// These procedures name no source of their own: a failure is reported by
// the screen that called them, under its name.

bool IsSatellite() {
    db::Recordset rs = Db().call(QStringLiteral("Inventory..Pharma_GetDispensingLocation"));
    return !rs.eof() && vb::CBool(rs.field(QStringLiteral("isSatelite")));
}

namespace {

// The session user's counter row: one per employee, as the server kept
// them, so "ph01" and "PH01" count on one row.
QString userCounter() {
    return db::codeEquals(QStringLiteral("UserID"));
}

}  // namespace

QVariant ChargeSlipCounter() {
    db::Recordset rs = Db().query(QStringLiteral("SELECT COALESCE(ChargeSlip, 1) AS ChargeSlip "
                                                 "FROM Inventory.tbChargeSlipTerminal WHERE %1")
                                      .arg(userCounter()),
                                  {gEmployeeCode});
    return rs.eof() ? QVariant() : rs.field(QStringLiteral("ChargeSlip"));
}

db::NumberCounter XEFChargeSlipCounter() {
    db::NumberCounter n;
    n.table = QStringLiteral("Inventory.tbChargeSlipTerminal");
    n.valueColumn = QStringLiteral("ChargeSlip");
    n.keyColumn = QStringLiteral("UserID");
    n.keyIsCode = true;
    n.key = gEmployeeCode;
    n.kind = QStringLiteral("charge slip");
    n.format = [](qint64 value) {
        return QStringLiteral("C") + vb::Format(QVariant(value), QStringLiteral("000000")) +
               QStringLiteral("M");
    };
    n.usedSql = kChargeSlipUsedSql;
    return n;
}

QString GetNextChargeSlipNo() {
    const QVariant stored = ChargeSlipCounter();
    return XEFChargeSlipCounter().text(stored.isNull() ? 1 : qint64(vb::Val(vb::Trim(stored.toString()))));
}

void AdvanceChargeSlipNo() {
    Db().call(QStringLiteral("Inventory..UpdateChargeSlip_PerUser"), {gEmployeeCode});
}

}  // namespace mdlMain
