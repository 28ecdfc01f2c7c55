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

QString GetNextChargeSlipNo() {
    db::Recordset rs = Db().query(QStringLiteral("SELECT COALESCE(ChargeSlip, 1) AS ChargeSlip "
                                                 "FROM Inventory.tbChargeSlipTerminal WHERE UserID = ?"),
                                  {gEmployeeCode});
    const QString counter = rs.eof() ? QStringLiteral("1") : vb::Trim(rs.text(QStringLiteral("ChargeSlip")));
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
                             "ON CONFLICT (UserID) DO NOTHING"),
              {gEmployeeCode});
    c.query(QStringLiteral("SELECT ChargeSlip FROM Inventory.tbChargeSlipTerminal WHERE UserID = ?") +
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
