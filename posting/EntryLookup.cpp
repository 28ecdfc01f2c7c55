#include "posting/EntryLookup.h"

#include <QLineEdit>
#include <QPointer>

#include "core/mdlMain.h"
#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/libraries/PhysicianLookup.h"
#include "platform/libraries/PhysicianPicker.h"
#include "platform/ui/MsgBox.h"

namespace posting {

using namespace mdlMain;

namespace {

void focusIfEnabled(QWidget* w) {
    if (w && w->isEnabled()) w->setFocus(Qt::OtherFocusReason);
}

}  // namespace

void DoctorLookup(const DoctorControls& c) {
    if (!gDoctor || !gDoctorList)
        throw AppError(QString(), QStringLiteral("The doctor look-up is not available."));
    const QPointer<QLineEdit> box = c.txtDocCode;
    // The visit's doctor shows with a blank before the code.
    const QString typed = vb::Trim(box->text());
    const QString code = gDoctor->Search(typed) ? typed : gDoctorList->ShowList(typed);
    if (!box) return;  // the screen closed while the list was open
    if (code.isEmpty()) {
        focusIfEnabled(box);
        return;
    }
    if (!gDoctor->Search(code)) {
        ui::MsgBox(kDoctorNotFound, ui::vbExclamation);
        focusIfEnabled(box);
        return;
    }
    box->setText(gDoctor->DoctorCode);
    if (c.showDoctor) c.showDoctor(gDoctor->DoctorName);
    if (c.focusGrid) c.focusGrid();
}

}  // namespace posting
