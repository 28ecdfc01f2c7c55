#include "core/mdlMainShift.h"

#include "core/mdlMain.h"
#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/db/TextMatch.h"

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

QString GetNextChargeSlipNo() {
    const QVariant stored = ChargeSlipCounter();
    const QString counter = stored.isNull() ? QStringLiteral("1") : vb::Trim(stored.toString());
    return QStringLiteral("C") + vb::Format(QVariant(counter), QStringLiteral("000000")) +
           QStringLiteral("M");
}

void AdvanceChargeSlipNo() {
    Db().call(QStringLiteral("Inventory..UpdateChargeSlip_PerUser"), {gEmployeeCode});
}

QString TakeChargeSlipNoXEF(const std::function<bool(const QString&)>& isUsed) {
    db::Connection& c = Db();
    // Make sure the user's counter row exists (a missing row is at 1
    // anyway), then hold it for the rest of the save.
    c.execute(QStringLiteral("INSERT INTO Inventory.tbChargeSlipTerminal (UserID, ChargeSlip) VALUES (?, 1) "
                             "ON CONFLICT (%1) DO NOTHING")
                  .arg(db::codeKey(QStringLiteral("UserID"))),
              {gEmployeeCode});
    c.query(
        QStringLiteral("SELECT ChargeSlip FROM Inventory.tbChargeSlipTerminal WHERE %1").arg(userCounter()) +
            c.dialect().forUpdate(),
        {gEmployeeCode});
    QString number = GetNextChargeSlipNo();
    const QString first = number;
    for (int tried = 1; isUsed(number); ++tried) {
        if (tried >= kMaxChargeSlipTries)
            throw AppError(QString(),
                           QStringLiteral("No free charge-slip number was found: the %1 numbers "
                                          "from %2 on are all used.  Please contact the EDP staff.")
                               .arg(kMaxChargeSlipTries)
                               .arg(first));
        AdvanceChargeSlipNo();
        number = GetNextChargeSlipNo();
    }
    return number;
}

}  // namespace mdlMain
