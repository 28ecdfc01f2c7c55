#include "posting/EntryLookup.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include "core/mdlMain.h"
#include "core/mdlMainLookup.h"
#include "core/mdlMainProcs.h"
#include "platform/base/VbValues.h"
#include "platform/libraries/CompanyAccount.h"
#include "platform/libraries/CompanyPicker.h"
#include "platform/libraries/PhysicianLookup.h"
#include "platform/libraries/PhysicianPicker.h"
#include "platform/ui/MsgBox.h"
#include "posting/PatientChecks.h"

namespace posting {

using namespace mdlMain;

namespace {

void focusIfEnabled(QWidget* w) {
    if (w && w->isEnabled()) w->setFocus(Qt::OtherFocusReason);
}

}  // namespace

void DoctorLookup(const DoctorControls& c) {
    // The visit's doctor shows with a blank before the code.
    const QString typed = vb::Trim(c.txtDocCode->text());
    const QString code = gDoctor->Search(typed) ? typed : gDoctorList->ShowList(typed);
    if (code.isEmpty()) {
        focusIfEnabled(c.txtDocCode);
        return;
    }
    if (!gDoctor->Search(code)) {
        ui::MsgBox(kDoctorNotFound, ui::vbExclamation);
        focusIfEnabled(c.txtDocCode);
        return;
    }
    c.txtDocCode->setText(gDoctor->DoctorCode);
    if (c.showDoctor) c.showDoctor(gDoctor->DoctorName);
    focusIfEnabled(c.grid);
}

void AccountLookup(const AccountControls& c) {
    const QString typed = vb::Trim(c.txtAcctNum->text());
    const QString code =
        gCompanyAccount->Lookup(typed) ? typed : gCompanyList->ShowList(c.txtAcctNum->text());
    if (code.isEmpty()) {
        focusIfEnabled(c.txtAcctNum);
        return;
    }
    if (!gCompanyAccount->Lookup(code)) {
        ui::MsgBox(kAccountNotFound, ui::vbExclamation);
        focusIfEnabled(c.txtAcctNum);
        return;
    }
    // The account as the hospital keeps it, however it was typed.
    if (IsCompanyClassS(gCompanyAccount->AccountCode)) {
        ui::MsgBox(kEmployeeAccountRefusal, ui::vbInformation, QStringLiteral("Message"));
        focusIfEnabled(c.txtHospNum);
        return;
    }
    c.txtAcctNum->setText(gCompanyAccount->AccountCode);
    c.lblAccount->setText(QLatin1Char(' ') + gCompanyAccount->AccountName);
    if (isForOutPrice(c.txtAcctNum->text())) {
        c.TimerPrice->start();
    } else {
        c.TimerPrice->stop();
        c.lblPrice->hide();
    }
    focusIfEnabled(c.grid);
}

bool isForOutPrice(const QString& accountNum) {
    return detail::lookupAs(
        QStringLiteral("EntryLookup.isForOutPrice"),
        detail::sql(QStringLiteral("SELECT COALESCE(OutPrice, 0) AS OutPrice FROM Build_File.tbCoCompany "
                                   "WHERE AccountNum = ?"),
                    {accountNum}),
        false, [](const db::Recordset& rs) { return detail::isSet(rs.field(QStringLiteral("OutPrice"))); });
}

}  // namespace posting
