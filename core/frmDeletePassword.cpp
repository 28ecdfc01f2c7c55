/*
 * Prompts for a supervisor's identity and password and hands the caller the answer of that one
 * showing. Ask sizes the shared form and shows it modally; activation clears the previous answer,
 * cmdEnter_Click has CheckPassword look up the pair and stores the approver, and closing the form
 * lets Ask copy the result out. The answer lives in members of the form, not in its controls, so
 * it outlasts the window. ApproveSave wraps this for saves and skips the prompt where the hospital
 * does not validate them.
 */
#include "core/frmDeletePassword.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "core/ControlEvents.h"
#include "core/mdlMain.h"
#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/db/TextMatch.h"
#include "platform/libraries/LogOnDialog.h"
#include "platform/ui/Captions.h"
#include "platform/ui/MsgBox.h"

using namespace mdlMain;

namespace {

constexpr int kWidth = 3690;

// The position is worked out from the window's current size, so this has to run again after each
// change of height. Without a primary screen the window stays where it is.
void centreOnScreen(QWidget* w) {
    if (QScreen* screen = QGuiApplication::primaryScreen())
        w->move(screen->availableGeometry().center() - w->rect().center());
}

}  // namespace

frmDeletePassword::Approval frmDeletePassword::Ask(Purpose purpose) {
    frmDeletePassword& f = instance();
    // The one instance serves both purposes, so the height is set for every showing; otherwise the
    // one left by an earlier showing could remain.
    f.setHeightTwips(purpose == Purpose::SaveValidation ? kValidationHeight : kFullHeight);
    // On a first showing the window may not exist yet; createControls then does the centring
    // itself.
    if (f.window()) centreOnScreen(f.window());
    ui::ShowModal(f);
    Approval a;
    a.approved = f.OKCharge;
    // The approver is copied only on approval, so a refused showing returns an empty one.
    if (a.approved) a.approver = f.VerifyID;
    return a;
}

// Callers must test whether there is a value, not whether the text is empty: an empty string means
// that nobody had to be asked and the save may go on, while nullopt means it must stop.
std::optional<QString> frmDeletePassword::ApproveSave() {
    if (!gHasValidation) return QString();
    const Approval approval = Ask(Purpose::SaveValidation);
    if (!approval) {
        ui::MsgBox(QStringLiteral("Invalid Password."), ui::vbInformation, QStringLiteral("MESSAGE"));
        return std::nullopt;
    }
    return approval.approver;
}

void frmDeletePassword::ClearApproval() {
    OKCharge = false;
    VerifyID.clear();
}

std::optional<QString> frmDeletePassword::CheckPassword(const QString& userId, const QString& password) {
    // Neither the typed password nor its cipher goes into a statement,
    // where a server's statement log would keep it.  A supervisor with rows
    // in both departments approves as the pharmacy's.
    const db::ConnectionSettings& settings = Db().settings();
    const db::Recordset rs = LogOnDialog::PasswordRows(Db(), {userId, QStringLiteral("15,00"), true, false},
                                                       password, settings.cipherKey, settings.cipherSeed);
    // An unknown identity and a wrong password both end here, so the caller cannot tell them
    // apart. When several rows come back only the first is read, so their order decides whose code
    // is returned.
    if (rs.eof()) return std::nullopt;
    return db::storedCode(rs.field(QStringLiteral("EmployeeId")));
}

void frmDeletePassword::createControls(QWidget* w) {
    // No title bar, no control box, a fixed single border.
    w->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint);
    w->setFixedSize(ui::twips(kWidth), ui::twips(kFullHeight));

    lblHeading[0] = ui::makeControl<QLabel>(w, QStringLiteral("lblHeading(0)"), 0, 0, kWidth, 420);
    lblHeading[0]->setText(QStringLiteral("Access Code Entry"));
    lblHeading[0]->setAlignment(Qt::AlignCenter);
    lblHeading[0]->setAutoFillBackground(true);
    lblHeading[0]->setStyleSheet(QStringLiteral("color: white; background: #000080;"));
    QFont heading = ui::grownFont(lblHeading[0]->font(), 2);
    heading.setBold(true);
    lblHeading[0]->setFont(heading);

    lblHeading[1] = ui::makeControl<QLabel>(w, QStringLiteral("lblHeading(1)"), 120, 480, 3450, 255);
    lblHeading[1]->setText(QStringLiteral("Please sign in to validate user..."));

    lblHeading[2] = ui::makeControl<QLabel>(w, QStringLiteral("lblHeading(2)"), 240, 780, 3210, 255);
    lblHeading[2]->setText(QStringLiteral("User Code / ID"));
    txtUserID = ui::makeControl<QLineEdit>(w, QStringLiteral("txtUserID"), 240, 1035, 3210, 345);
    QFont bold = txtUserID->font();
    bold.setBold(true);
    txtUserID->setFont(bold);
    lblHeading[2]->setBuddy(txtUserID);

    lblHeading[3] = ui::makeControl<QLabel>(w, QStringLiteral("lblHeading(3)"), 240, 1440, 3210, 255);
    lblHeading[3]->setText(QStringLiteral("User Password"));
    txtPassword = ui::makeControl<QLineEdit>(w, QStringLiteral("txtPassword"), 240, 1695, 3210, 345);
    // Each typed character shows as a bullet.
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 8226;"));
    lblHeading[3]->setBuddy(txtPassword);

    cmdEnter = ui::makeControl<QPushButton>(w, QStringLiteral("cmdEnter"), 2340, 2010, 1110, 330);
    cmdEnter->setText(QStringLiteral("&OK"));
    // Enter is handled by the text boxes' own key handlers below, so the button must not also act
    // as an automatic default.
    cmdEnter->setAutoDefault(false);

    // The notice of the billed-patient override, on a panel of the tooltip
    // colour; the save validation's height cuts it off.
    auto* panel =
        ui::makeControl<QWidget>(w, QStringLiteral("picNotice"), 0, 2490, kWidth, kFullHeight - 2490);
    // A plain child widget does not paint its own background unless told to, and the fill uses the
    // palette's Window colour, which is why the tooltip colour is copied into that role. The panel
    // starts at 2490 twips, below the 2400 of the short height, while the OK button ends at 2340
    // and stays visible in both.
    panel->setAutoFillBackground(true);
    QPalette tip = panel->palette();
    tip.setColor(QPalette::Window, tip.color(QPalette::ToolTipBase));
    panel->setPalette(tip);
    Label1 = ui::makeControl<QLabel>(panel, QStringLiteral("Label1"), 120, 90, kWidth - 240,
                                     kFullHeight - 2490 - 180);
    Label1->setWordWrap(true);
    Label1->setText(
        QStringLiteral("* Patients account was already discharged and billed. Please contact your EDP "
                       "or Supervisor for password verification."));

    QWidget::setTabOrder(txtUserID, txtPassword);
    QWidget::setTabOrder(txtPassword, cmdEnter);
    centreOnScreen(w);

    QObject::connect(cmdEnter, &QPushButton::clicked, w, [this] { cmdEnter_Click(); });
    // Each box handles its own keys: Enter moves on (or checks, in the
    // password box); Esc closes the prompt unapproved.
    controlevents::onKeyDown(txtUserID, [this](QKeyEvent* e) {
        if (controlevents::isEnter(e)) {
            txtPassword->setFocus();
            return true;
        }
        if (e->key() == Qt::Key_Escape) {
            // Closing here leaves OKCharge as activation set it, false, so Ask reports no
            // approval.
            Unload();
            return true;
        }
        return false;
    });
    controlevents::onKeyDown(txtPassword, [this](QKeyEvent* e) {
        if (controlevents::isEnter(e)) {
            cmdEnter_Click();
            return true;
        }
        if (e->key() == Qt::Key_Escape) {
            Unload();
            return true;
        }
        return false;
    });
}

// The form object outlives its widgets, so the pointers are cleared for the null checks in
// cmdEnter_Click. OKCharge and VerifyID are left alone because Ask reads them after the window has
// closed.
void frmDeletePassword::controlsDestroyed() {
    for (QLabel*& l : lblHeading) l = nullptr;
    txtUserID = txtPassword = nullptr;
    cmdEnter = nullptr;
    Label1 = nullptr;
}

void frmDeletePassword::Form_Activate() {
    ClearApproval();
    txtUserID->setFocus();
}

// Ends in one of three ways: a match stores the answer and closes the prompt, while a mismatch or
// a database error shows a message and leaves it open for another try. Both values are trimmed
// first, so blanks typed around a password do not count.
void frmDeletePassword::cmdEnter_Click() {
    const QString userId = vb::Trim(txtUserID->text());
    const QString password = vb::Trim(txtPassword->text());
    std::optional<QString> approver;
    try {
        approver = db::sourced(QStringLiteral("frmDeletePassword.cmdEnter_Click"),
                               [&] { return CheckPassword(userId, password); });
    } catch (const AppError& e) {
        ui::ReportError(e);
        // The window may have been closed while the message was up, in which case the box no
        // longer exists.
        if (txtPassword) txtPassword->setFocus();
        return;
    }
    if (approver) {
        // Both members are set before Unload, since Ask reads them as soon as the modal showing
        // ends.
        OKCharge = true;
        VerifyID = *approver;
        Unload();
        return;
    }
    ui::MsgBox(QStringLiteral("Password not valid!"), ui::vbInformation);
    if (txtPassword) txtPassword->setFocus();
}
