#include "employee/clsEmployeeReg.h"

#include "core/mdlMain.h"
#include "platform/base/AutoNew.h"
#include "platform/base/VbValues.h"
#include "platform/db/Connection.h"
#include "platform/db/Procedures.h"
#include "platform/db/Retry.h"
#include "platform/libraries/SessionUser.h"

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

QString clsEmployeeReg::ToString(const QVariant& value) const {
    const QString text = value.isNull() ? QString() : value.toString();
    if (vb::Trim(text).isEmpty()) return QString();
    if (vb::IsNumeric(value)) return vb::Trim(vb::CStr(vb::CDbl(value)));
    return text;
}

bool clsEmployeeReg::SaveData(const QString& hospitalNumber, const QString& accountNumber, const QString&) {
    db::Connection& c = mdlMain::Db();
    const QDateTime now = c.serverNow();
    const QString registeredBy = mdlMain::gUser ? mdlMain::gUser->EmployeeCode() : mdlMain::gEmployeeCode;
    QString visit;
    db::retryOnConflict(c, [&] {
        db::Transaction tx(c);
        GetNewOPDID();
        visit = ToString(newNumber_).toUpper() + QLatin1Char('B');
        const QVariant null;
        c.call(QStringLiteral("Patient_Data..sp_aopd_Update_tbOutpatient"),
               {vb::Trim(hospitalNumber), visit, accountNumber, null, null, null, null, null, null, null,
                null, kRegisteredClass, null, null, null, null, 0, registeredBy, now});
        tx.commit();
    });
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
