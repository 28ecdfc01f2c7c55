/*
 * Creates an out-patient visit for an employee and checks whether an account exists under a class.
 * SaveData takes the server time and the registering user first, then draws the number and writes
 * the visit inside one db::save. ToString shapes the drawn number into text on the way. The result
 * reaches other code through OPD_ID on the session's gEmployeeReg, so it must be read before
 * another registration replaces it.
 */
#include "employee/clsEmployeeReg.h"

#include "core/mdlMain.h"
#include "platform/base/AutoNew.h"
#include "platform/base/VbValues.h"
#include "platform/db/Connection.h"
#include "platform/db/Procedures.h"
#include "platform/db/Save.h"
#include "platform/libraries/SessionUser.h"
#include "platform/libraries/StockCardPosting.h"

namespace mdlMain {
AutoNew<clsEmployeeReg> gEmployeeReg;
}

namespace {

// The class every registration writes, whatever the caller passes.
const QString kRegisteredClass = QStringLiteral("C");

}  // namespace

bool clsEmployeeReg::GetNewOPDID() {
    db::Command command(mdlMain::Db(), QStringLiteral("Patient_Data..sp_aopd_GetNewOPDID"));
    command.output(QStringLiteral("@IdNum"), db::ParamType::Text, 10);
    command.execute();
    newNumber_ = vb::CDbl(command.outputValue(QStringLiteral("@IdNum")));
    return true;
}

// Going through a number drops padding and leading zeros: " 00123 " comes out as "123".
QString clsEmployeeReg::ToString(const QVariant& value) const {
    const QString text = value.isNull() ? QString() : value.toString();
    if (vb::Trim(text).isEmpty()) return QString();
    if (vb::IsNumeric(value)) return vb::Trim(vb::CStr(vb::CDbl(value)));
    return text;
}

bool clsEmployeeReg::SaveData(const QString& hospitalNumber, const QString& accountNumber, const QString&) {
    db::Connection& c = mdlMain::Db();
    const QDateTime now = c.serverNow();
    // Without a gUser object the session's plain employee code is recorded instead.
    const QString registeredBy = mdlMain::gUser ? mdlMain::gUser->EmployeeCode() : mdlMain::gEmployeeCode;
    const QString visit = db::save(c, [&](db::Save& save) {
        // Its first round trip: where the visits' counter stands.
        db::Save::Numbers& visits = save.numbers(outPatientVisitCounter());
        // The counter must be read before take() can draw from it below.
        save.sendReads();
        // Its second: the number taken, the visit written, the COMMIT.
        const QString number = ToString(save.take(visits).first()).toUpper() + QLatin1Char('B');
        const QVariant null;
        c.call(QStringLiteral("Patient_Data..sp_aopd_Update_tbOutpatient"),
               {vb::Trim(hospitalNumber), number, accountNumber, null, null, null, null, null, null, null,
                null, kRegisteredClass, null, null, null, null, 0, registeredBy, now});
        save.commit();
        return number;
    });
    // Assigned only after the save has returned, so a throw inside it keeps the earlier visit
    // number here.
    OPD_ID = visit;
    return true;
}

bool clsEmployeeReg::isValidAccount(const QString& accountNumber, const QString& cls) {
    return !mdlMain::Db()
                .query(
                    QStringLiteral("SELECT AccountNum FROM Build_File.tbCoCompany WHERE AccountNum = ? AND "
                                   "Class = ?"),
                    {accountNumber, cls})
                .eof();
}
