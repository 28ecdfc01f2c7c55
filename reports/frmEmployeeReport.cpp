/*
 * Collects the choices of the employee medicines report and opens it with them. An account or a
 * business class is chosen, and "By BusinessClass" switches between the two. Checks hang on focus:
 * eventFilter() sees a box being left and queues accountCheck() or businessClassCheck(), and the
 * search buttons reach the same path by imitating a Tab out of the box. OK gathers the controls
 * into an EmployeeReportChoice, turns it into the report's values and shows the report. Checks can
 * open lists and messages, so the code tests afterwards whether the dialog is still loaded.
 */
#include "reports/frmEmployeeReport.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>
#include <algorithm>

#include "core/mdlMain.h"
#include "core/mdlMainReports.h"
#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/libraries/CompanyAccount.h"
#include "platform/libraries/CompanyPicker.h"
#include "platform/ui/MsgBox.h"
#include "cards/clsBusinessClass.h"
#include "reports/ReportDialogData.h"
#include "reports/ReportDialogKit.h"
#include "reports/ReportDialogRules.h"

using namespace reportdialogs;

namespace {

// The employees' accounts.
const QString kEmployeeAccounts = QStringLiteral("Y");

// Indexes into txtAccount and the numbers in the control names. The order differs between the
// pairs: the account has its code first, the business class its name first.
enum Box { AccountCode = 0, AccountName = 1, ClassName = 2, ClassCode = 3 };

}  // namespace

void frmEmployeeReport::createControls(QWidget* w) {
    dialogWindow(w, 6960, 4680, QStringLiteral("Employee Medicines"));
    KeyPreview = true;

    lblHeading = ui::makeControl<QLabel>(w, QStringLiteral("lblHeading"), 240, 120, 6480, 300);
    lblHeading->setText(QStringLiteral("REPORT OPTIONS"));
    QFont bold = lblHeading->font();
    bold.setBold(true);
    lblHeading->setFont(bold);

    auto label = [w](const char* name, const char* caption, int top) {
        auto* l = ui::makeControl<QLabel>(w, QString::fromLatin1(name), 240, top, 1440, 255);
        l->setText(QString::fromLatin1(caption));
        return l;
    };
    // Each box gets the event filter, without which leaving it would start no check. The calls
    // below follow the layout on the screen and not the index, because Qt's default tab order is
    // the order of creation.
    auto box = [w, this](int index, int left, int top, int width) {
        auto* b =
            ui::makeControl<QLineEdit>(w, QStringLiteral("txtAccount(%1)").arg(index), left, top, width, 345);
        b->installEventFilter(this);
        txtAccount[size_t(index)] = b;
        return b;
    };
    label("lblCompany", "Company", 660);
    box(AccountCode, 1680, 600, 1440);
    cmdFind = button(w, QStringLiteral("cmdFind"), QString(), 3150, 600, 345, 345);
    box(AccountName, 3540, 600, 3180);
    chkBC = ui::makeControl<QCheckBox>(w, QStringLiteral("chkBC"), 1680, 1080, 2400, 255);
    chkBC->setText(QStringLiteral("By BusinessClass"));
    label("lblBusinessClass", "Business Class", 1500);
    box(ClassCode, 1680, 1440, 1440);
    cmdBC = button(w, QStringLiteral("cmdBC"), QString(), 3150, 1440, 345, 345);
    box(ClassName, 3540, 1440, 3180);
    for (QPushButton* b : {cmdFind, cmdBC})
        b->setIcon(w->style()->standardIcon(QStyle::SP_FileDialogContentsView));
    // This matches the unticked "By BusinessClass": chkBC_Click() runs only on a user's click, so
    // the starting state has to be set here.
    txtAccount[ClassCode]->setEnabled(false);
    cmdBC->setEnabled(false);

    fraPatientType = ui::makeControl<QGroupBox>(w, QStringLiteral("fraPatientType"), 240, 1980, 6480, 660);
    fraPatientType->setTitle(QStringLiteral("Patient Type"));
    optInPatient =
        ui::makeControl<QRadioButton>(fraPatientType, QStringLiteral("optInPatient"), 240, 300, 1800, 255);
    optInPatient->setText(QStringLiteral("In-Patient"));
    optOutPatient =
        ui::makeControl<QRadioButton>(fraPatientType, QStringLiteral("optOutPatient"), 2280, 300, 1800, 255);
    optOutPatient->setText(QStringLiteral("Out-Patient"));
    optAll = ui::makeControl<QRadioButton>(fraPatientType, QStringLiteral("optAll"), 4320, 300, 1800, 255);
    optAll->setText(QStringLiteral("ALL"));
    optInPatient->setChecked(true);

    label("lblReportDate", "Report Date", 2820);
    dtpBeginningDate = datePicker(w, QStringLiteral("dtpBeginningDate"), 1680, 2760, 1920, 345);
    dtpEndDate = datePicker(w, QStringLiteral("dtpEndDate"), 3720, 2760, 1920, 345);

    lblHint = ui::makeControl<QLabel>(w, QStringLiteral("lblHint"), 240, 3300, 6480, 255);
    lblHint->setTextFormat(Qt::PlainText);
    lblHint->setText(QStringLiteral("Enter Account Number for specific company  or <ESC>/Cancel to exit"));
    const char* captions[2] = {"&OK", "&Cancel"};
    for (int i = 0; i < 2; ++i) {
        optOptions[size_t(i)] = button(w, QStringLiteral("optOptions(%1)").arg(i),
                                       QString::fromLatin1(captions[i]), 4080 + i * 1380, 3840, 1260, 420);
        optOptions[size_t(i)]->setFlat(true);
        // The index is captured by value: 0 is OK and 1 is Cancel, as optOptions_Click() and
        // eventFilter() expect.
        QObject::connect(optOptions[size_t(i)], &QPushButton::clicked, w, [this, i] { optOptions_Click(i); });
    }

    QObject::connect(cmdFind, &QPushButton::clicked, w, [this] { leaveBox(txtAccount[AccountCode]); });
    QObject::connect(cmdBC, &QPushButton::clicked, w, [this] { leaveBox(txtAccount[ClassCode]); });
    QObject::connect(chkBC, &QCheckBox::clicked, w, [this] { chkBC_Click(); });
}

// The form object is used again for the next load, so no pointer to a destroyed widget may remain.
void frmEmployeeReport::controlsDestroyed() {
    lblHeading = lblHint = nullptr;
    txtAccount.fill(nullptr);
    cmdFind = cmdBC = nullptr;
    chkBC = nullptr;
    fraPatientType = nullptr;
    optInPatient = optOutPatient = optAll = nullptr;
    dtpBeginningDate = dtpEndDate = nullptr;
    optOptions.fill(nullptr);
}

void frmEmployeeReport::Form_Load() {
    // The flag belongs to the form object and not to its window, so each load starts it afresh;
    // left set, it would block every check.
    checking_ = false;
    const QDate day = today();
    startAt(dtpBeginningDate, day, true);
    startAt(dtpEndDate, day, false);
}

// Puts the focus in the box and then sends a Tab to the window, so that the box is left with a Tab
// reason and eventFilter() queues the check. A disabled box is passed over, as it cannot take the
// focus.
void frmEmployeeReport::leaveBox(QLineEdit* box) {
    if (!box || !box->isEnabled()) return;
    box->setFocus(Qt::OtherFocusReason);
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    // sendEvent() delivers the key before it returns, so an event on the stack is enough.
    QApplication::sendEvent(window(), &tab);
}

// The side being closed loses its texts, so that a code entered earlier does not stay behind and
// reach the report, which reads both code boxes whatever the tick.
void frmEmployeeReport::chkBC_Click() {
    const bool byClass = chkBC->isChecked();
    if (byClass) {
        txtAccount[AccountCode]->clear();
        txtAccount[AccountName]->clear();
    } else {
        txtAccount[ClassCode]->clear();
        txtAccount[ClassName]->clear();
    }
    txtAccount[AccountCode]->setEnabled(!byClass);
    cmdFind->setEnabled(!byClass);
    txtAccount[ClassCode]->setEnabled(byClass);
    cmdBC->setEnabled(byClass);
}

void frmEmployeeReport::accountCheck() {
    if (!isLoaded()) return;
    try {
        db::sourced(QStringLiteral("frmEmployeeReport.accountCheck"), [this] {
            CompanyAccount& accounts = *mdlMain::gCompanyAccount;
            QString code = vb::Trim(txtAccount[AccountCode]->text());
            // A code that is found as typed needs no list. Otherwise the list takes the typed
            // text, and its answer replaces the code, empty when nothing was chosen.
            if (!accounts.Lookup(code, kEmployeeAccounts))
                code = mdlMain::gCompanyList->ShowList(code, kEmployeeAccounts);
            if (!isLoaded()) return;
            if (code.isEmpty()) {
                txtAccount[AccountCode]->clear();
                txtAccount[AccountName]->clear();
                // The reason matters: eventFilter() ignores OtherFocusReason, so if this takes the
                // focus from another of the boxes, no further check starts.
                txtAccount[AccountCode]->setFocus(Qt::OtherFocusReason);
                return;
            }
            // Run for a typed code as well as for one from the list, so that the shared account
            // record belongs to this code when its fields are shown. The box then takes the
            // record's spelling.
            if (accounts.Lookup(code, kEmployeeAccounts)) {
                txtAccount[AccountCode]->setText(accounts.AccountCode);
                txtAccount[AccountName]->setText(accounts.AccountName);
                return;
            }
            ui::MsgBox(QStringLiteral("Account code does not exist."), ui::vbExclamation);
            // The message lets other events run, so the dialog may have been unloaded or the box
            // disabled by the time it closes.
            if (isLoaded() && txtAccount[AccountCode]->isEnabled())
                txtAccount[AccountCode]->setFocus(Qt::OtherFocusReason);
        });
    } catch (const AppError& e) {
        ui::ReportError(e);
    }
}

void frmEmployeeReport::businessClassCheck() {
    if (!isLoaded()) return;
    // A record of its own for each check.
    clsBusinessClass businessClass;
    bool found = false;
    try {
        found = db::sourced(QStringLiteral("frmEmployeeReport.businessClassCheck"), [&] {
            return businessClass.SearchBusinessClass(vb::Trim(txtAccount[ClassCode]->text()));
        });
    } catch (const AppError& e) {
        ui::ReportError(e);
        // An error has had its own message, so the one for a class that was not found is left out.
        return;
    }
    // The search can open a list, and the dialog may be gone when it returns.
    if (!isLoaded()) return;
    if (found) {
        txtAccount[ClassCode]->setText(businessClass.Code);
        txtAccount[ClassName]->setText(businessClass.Description);
    } else {
        // The boxes keep what was typed, so the user can correct it.
        ui::MsgBox(QStringLiteral("Business Class doesn't exists."), ui::vbInformation,
                   QStringLiteral("MESSAGE"));
    }
}

// Cancel unloads the dialog, while OK leaves it open, so another report can be asked for with the
// same choices.
void frmEmployeeReport::optOptions_Click(int index) {
    if (!isLoaded()) return;
    if (index == 1) {
        Unload();
        return;
    }
    try {
        db::sourced(QStringLiteral("frmEmployeeReport.optOptions_Click"), [this] { showReport(); });
    } catch (const AppError& e) {
        ui::ReportError(e);
    }
}

void frmEmployeeReport::showReport() {
    EmployeeReportChoice choice;
    choice.accountCode = txtAccount[AccountCode]->text();
    // The company's name and address are read afresh by the code in the box, not taken from the
    // name box, whose text the user can change.
    const CompanyNameAddress company = CompanyOfAccount(mdlMain::Db(), choice.accountCode);
    choice.hospitalAddress = mdlMain::gHospitalAddress;
    choice.companyName = company.company;
    choice.companyAddress = company.address;
    choice.firstDay = dtpBeginningDate->date();
    choice.lastDay = dtpEndDate->date();
    // "ALL" is what remains when neither of the other two options is chosen.
    choice.patients = optInPatient->isChecked()    ? PatientKind::InPatients
                      : optOutPatient->isChecked() ? PatientKind::OutPatients
                                                   : PatientKind::All;
    choice.businessClass = txtAccount[ClassCode]->text();
    const bool byClass = chkBC->isChecked();
    // The file name brings its own leading backslash, so the report path is joined as it is: with
    // the box ticked, the path is followed by "\EmployeeMedBC_Summary.rpt". The values go by
    // position, so their order must stay that of the report's parameter fields.
    mdlMain::OpenCrystalReport(mdlMain::gReportPath + employeeReportFile(byClass),
                               employeeReportValues(choice));
    mdlMain::ShowReport(true, QStringLiteral("Employee Medicines"), false, true);
}

bool frmEmployeeReport::Form_KeyDown(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Deferred, because unloading destroys the window while it is still handling this key.
        QTimer::singleShot(0, window(), [this] { Unload(); });
        return true;
    }
    return typedThrough(window(), event);
}

// Only watches: it answers false on every path, so the focus change itself goes on as usual.
bool frmEmployeeReport::eventFilter(QObject* watched, QEvent* event) {
    if (!isLoaded() || event->type() != QEvent::FocusOut) return false;
    const auto it = std::find(txtAccount.begin(), txtAccount.end(), watched);
    // A box that is being closed ("By BusinessClass") is not left by the
    // user.
    if (it == txtAccount.end() || !(*it)->isEnabled()) return false;
    // Only Tab, Shift+Tab and the mouse count as leaving. Focus lost because another window became
    // active, such as a list or a message, has a different reason and starts no check.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason && reason != Qt::MouseFocusReason)
        return false;
    // Leaving for Cancel checks nothing: the dialog is being closed.
    if (QApplication::focusWidget() == optOptions[1]) return false;
    // Settled now and captured by value, so the queued call need not look at the box again. Qt has
    // already moved the focus when it sends this event, which is why the test for Cancel above
    // sees the widget that receives it.
    const bool classCode = *it == txtAccount[ClassCode];
    // The check may open a list and show a message: it runs once the focus
    // has moved.
    QTimer::singleShot(0, window(), [this, classCode] {
        // A check that shows a list or a message lets further queued calls run; the flag turns
        // them away until the first one is done. Both checks catch AppError themselves, so such a
        // failure still reaches the reset below.
        if (!isLoaded() || checking_) return;
        checking_ = true;
        if (classCode)
            businessClassCheck();
        else
            accountCheck();
        checking_ = false;
    });
    return false;
}
