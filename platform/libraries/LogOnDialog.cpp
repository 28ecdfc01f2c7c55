#include "platform/libraries/LogOnDialog.h"

#include <QEvent>
#include <QEventLoop>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/db/Connection.h"
#include "platform/db/ServerWait.h"
#include "platform/db/TextMatch.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/ServerWaitView.h"

namespace {

const QString kTitle = QStringLiteral("Log On");

// What keeps the log-on from opening its connection or checking the
// password, told at OK.
void tellFailure(const AppError& e) {
    ui::ReportError(e.source().isEmpty() ? e.withSource(QStringLiteral("SessionUser.ShowMain")) : e);
}

}  // namespace

LogOnDialog::LogOnDialog(OpenConnection open, QString deptCode, QString cipherKey, int cipherSeed,
                         CheckOpening checkOpening)
    : open_(std::move(open)),
      checkOpening_(std::move(checkOpening)),
      deptCode_(std::move(deptCode)),
      cipherKey_(std::move(cipherKey)),
      cipherSeed_(cipherSeed) {}

LogOnDialog::LogOnDialog(db::Connection& connection, QString deptCode, QString cipherKey, int cipherSeed)
    : LogOnDialog([&connection]() -> db::Connection& { return connection; }, std::move(deptCode),
                  std::move(cipherKey), cipherSeed) {}

LogOnDialog::~LogOnDialog() = default;

std::optional<LogOnDialog::User> LogOnDialog::CheckPassword(db::Connection& connection,
                                                            const QString& deptCode,
                                                            const QString& employeeId,
                                                            const QString& password, const QString& cipherKey,
                                                            int cipherSeed) {
    const QString id = vb::Trim(employeeId);
    if (id.isEmpty() || password.isEmpty()) return std::nullopt;
    // The number is found as the server compared it, whatever the case it
    // was typed in; the session then carries it as stored.  The password
    // is compared exactly as the cipher wrote it.
    const db::Recordset rs =
        PasswordRows(connection, {id, deptCode, false, false}, password, cipherKey, cipherSeed);
    if (rs.eof()) return std::nullopt;
    User u;
    u.employeeCode = db::storedCode(rs.field(QStringLiteral("EmployeeId")));
    u.name = rs.text(QStringLiteral("Name"));
    u.position = rs.text(QStringLiteral("Position"));
    u.canUserSettings = !rs.isNull(QStringLiteral("CanUserSettings")) &&
                        rs.field(QStringLiteral("CanUserSettings")).toInt() != 0;
    return u;
}

db::Recordset LogOnDialog::PasswordRows(db::Connection& connection, const PasswordQuery& query,
                                        const QString& password, const QString& cipherKey, int cipherSeed) {
    db::Connection::QuietTrace quiet(connection);
    return connection.call(QStringLiteral("password.dbo.Pharma_CheckPassword"),
                           {query.employeeId, query.departments, query.supervisorsOnly ? 1 : 0,
                            query.anyCase ? 1 : 0, password, cipherKey, cipherSeed});
}

void LogOnDialog::createControls(QWidget* w) {
    w->setWindowTitle(QStringLiteral("Log On - ") + ui::programTitle());
    w->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The fields, and below them, along the window's foot, where it says
    // that it waits for the server (ServerWaitView).
    auto* column = new QVBoxLayout(w);
    column->setContentsMargins(QMargins());
    column->setSpacing(0);
    auto* grid = new QGridLayout;
    const QStyle* style = w->style();
    grid->setContentsMargins(
        style->pixelMetric(QStyle::PM_LayoutLeftMargin), style->pixelMetric(QStyle::PM_LayoutTopMargin),
        style->pixelMetric(QStyle::PM_LayoutRightMargin), style->pixelMetric(QStyle::PM_LayoutBottomMargin));
    column->addLayout(grid);
    column->addStretch(1);
    auto* lblID = new QLabel(QStringLiteral("&Employee No.:"), w);
    txtEmployeeID = new QLineEdit(w);
    txtEmployeeID->setObjectName(QStringLiteral("txtEmployeeID"));
    txtEmployeeID->setMaxLength(15);
    lblID->setBuddy(txtEmployeeID);
    auto* lblPassword = new QLabel(QStringLiteral("&Password:"), w);
    txtPassword = new QLineEdit(w);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setMaxLength(15);
    txtPassword->setEchoMode(QLineEdit::Password);
    lblPassword->setBuddy(txtPassword);
    grid->addWidget(lblID, 0, 0);
    grid->addWidget(txtEmployeeID, 0, 1);
    grid->addWidget(lblPassword, 1, 0);
    grid->addWidget(txtPassword, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cmdOK = new QPushButton(QStringLiteral("&OK"), w);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    auto* cmdCancel = new QPushButton(QStringLiteral("&Cancel"), w);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    grid->addLayout(buttons, 2, 0, 1, 2);
    sbrLogOn = new QStatusBar(w);
    sbrLogOn->setObjectName(QStringLiteral("sbrLogOn"));
    sbrLogOn->setSizeGripEnabled(false);
    column->addWidget(sbrLogOn);
    // The whole sentence in view (and the room the status bar keeps beside
    // its message).
    const int sentence = sbrLogOn->fontMetrics().horizontalAdvance(ui::kServerWaitText) + 16;
    w->setFixedSize(qMax(ui::twips(4800), sentence), qMax(ui::twips(1800), column->sizeHint().height()));
    // It comes before any other window of the program: put it where the
    // user looks.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        w->move(screen->availableGeometry().center() - w->rect().center());

    QObject::connect(cmdOK, &QPushButton::clicked, w, [this] { cmdOK_Click(); });
    QObject::connect(cmdCancel, &QPushButton::clicked, w, [this] { Unload(); });
    QObject::connect(txtEmployeeID, &QLineEdit::returnPressed, w, [this] { txtPassword->setFocus(); });
    QObject::connect(txtPassword, &QLineEdit::returnPressed, w, [this] { cmdOK_Click(); });
    KeyPreview = true;
    openAsked_ = false;
    w->installEventFilter(this);
}

void LogOnDialog::controlsDestroyed() {
    txtEmployeeID = nullptr;
    txtPassword = nullptr;
    sbrLogOn = nullptr;
}

void LogOnDialog::Form_Unload(bool&) {
    // Closed without a user (Esc, Cancel, the close box) while the opening
    // or OK's check waits for the server: the waits end now, so that the
    // start-up says at once that nobody logged on, rather than after the
    // server's time.
    if (!LoggedOn && (okBusy_ || opening_)) db::ServerWait::endWaits();
}

bool LogOnDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && watched == window() && !openAsked_) {
        openAsked_ = true;
        // After this painting has reached the screen.
        QTimer::singleShot(0, window(), [this] { openWhileTyping(); });
    }
    return false;
}

void LogOnDialog::openWhileTyping() {
    // What was drawn reaches the display before anything else.
    QGuiApplication::sync();
    if (checkOpening_) {
        checkOpening();
        return;
    }
    try {
        open_();
        opened_ = true;
    } catch (const AppError&) {
        // Told at OK.
    }
}

int LogOnDialog::checkOpening() {
    const int check = ++checks_;
    // The window goes away with the log-on, and with it what a check that
    // ends later would do.
    checkOpening_(window(),
                  [this, check](const std::optional<AppError>& failure) { openingChecked(check, failure); });
    return check;
}

void LogOnDialog::openingChecked(int check, const std::optional<AppError>& failure) {
    if (okCheck_ != 0) {
        // While OK waits, any check that has just gone through lets it
        // open; only its own tells a failure: an earlier check that stalled
        // tells nothing of the server now.
        if (failure && check != okCheck_) return;
        okFailure_ = failure;
        okWait_->quit();
        return;
    }
    // The connection is opened right after a check that went through, the
    // window taking keys meanwhile (its waits on the server end at the
    // connect timeout).  A failure is not told: OK tries again.
    if (failure || opened_ || opening_ || okBusy_) return;
    opening_ = true;
    std::optional<AppError> failed;
    try {
        db::ServerWait::InputAllowed typing;
        open_();
        opened_ = true;
    } catch (const AppError& e) {
        // Told only to an OK that waited for it; a later OK opens anew.
        failed = e;
    }
    opening_ = false;
    // OK pressed meanwhile goes on now, with the window still there: this
    // opening was OK's, and what it met is told, as OK's own would be, so
    // that OK waits for the server no longer than for one opening.
    if (const auto pending = std::exchange(okPending_, std::nullopt); pending && isLoaded()) {
        okBusy_ = true;
        if (failed) {
            tellFailure(*failed);
            Unload();
        } else {
            okClick(pending->first, pending->second);
        }
        okBusy_ = false;
    }
}

bool LogOnDialog::awaitOpening() {
    QPointer<QWidget> shown = window();
    QEventLoop wait;
    QObject::connect(shown, &QObject::destroyed, &wait, &QEventLoop::quit);
    okFailure_.reset();
    okWait_ = &wait;
    okCheck_ = checkOpening();
    // Said once the check takes longer than a moment, as for any wait.
    QTimer moment;
    moment.setSingleShot(true);
    QObject::connect(&moment, &QTimer::timeout, [this] {
        if (sbrLogOn) sbrLogOn->showMessage(ui::kServerWaitText);
    });
    moment.start(db::ServerWait::kMomentMs);
    {
        ui::Hourglass hourglass;
        wait.exec();
    }
    if (sbrLogOn && sbrLogOn->currentMessage() == ui::kServerWaitText) sbrLogOn->clearMessage();
    okWait_ = nullptr;
    okCheck_ = 0;
    return shown && shown == window();
}

bool LogOnDialog::Form_KeyDown(QKeyEvent* event) {
    if (event->key() != Qt::Key_Escape) return false;
    Unload();
    return true;
}

void LogOnDialog::cmdOK_Click() {
    // OK waits for the connection already: it goes on waiting.
    if (okCheck_ != 0 || okBusy_) return;
    // What the user gave at OK is checked, whatever is typed while OK waits.
    const QString employeeId = txtEmployeeID->text();
    const QString password = txtPassword->text();
    if (opening_) {
        okPending_ = {employeeId, password};
        return;
    }
    okBusy_ = true;
    okClick(employeeId, password);
    okBusy_ = false;
}

void LogOnDialog::okClick(const QString& employeeId, const QString& password) {
    // The window takes keys (Esc included) while OK waits for the server.
    db::ServerWait::InputAllowed typing;
    if (checkOpening_ && !opened_) {
        if (!awaitOpening()) return;
        if (okFailure_) {
            tellFailure(*okFailure_);
            Unload();
            return;
        }
    }
    db::Connection* connection = nullptr;
    try {
        connection = &open_();
        opened_ = true;
    } catch (const AppError& e) {
        // Without its databases the log-on, and with it the start-up, ends.
        if (!isLoaded()) return;
        tellFailure(e);
        Unload();
        return;
    }
    // Closed (Esc) while the connection was opened.
    if (!isLoaded()) return;
    std::optional<User> user;
    try {
        user = CheckPassword(*connection, deptCode_, employeeId, password, cipherKey_, cipherSeed_);
    } catch (const AppError& e) {
        if (!isLoaded()) return;
        tellFailure(e);
        // Databases that cannot be used (a damaged file) end the log-on,
        // and with it the start-up.
        if (e.number() == dbErrStorage) Unload();
        return;
    }
    if (!isLoaded()) return;
    if (user) {
        LoggedOn = user;
        Unload();
        return;
    }
    ++FailedTries;
    txtPassword->clear();
    if (FailedTries >= kMaxTries) {
        ui::MsgBox(QStringLiteral("The employee number or the password is not correct.  The log-on is ended "
                                  "after %1 tries.")
                       .arg(kMaxTries),
                   ui::vbExclamation, kTitle);
        Unload();
        return;
    }
    ui::MsgBox(QStringLiteral("The employee number or the password is not correct.  Please try again."),
               ui::vbExclamation, kTitle);
    txtPassword->setFocus();
}
