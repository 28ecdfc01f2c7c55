#include "platform/libraries/SessionUser.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>

#include "platform/base/AppError.h"
#include "platform/db/SchemaVersion.h"
#include "platform/libraries/LogOnDialog.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/ServerWaitView.h"

SessionUser::SessionUser()
    : OnDamagedFile([](const QString& message) {
          ui::MsgBox(message, ui::vbCritical);
          // Nothing more may be done with damaged databases; whatever was
          // begun is undone by the database when it is next opened.
          std::fflush(nullptr);
          std::_Exit(1);
      }) {
    // The session's waits for the server are shown on its windows.
    ui::showServerWaits();
}
SessionUser::~SessionUser() = default;

void SessionUser::ShowMain() {
    owned_.reset();
    connection_ = nullptr;
    setIdentity(QString(), QString(), QString(), false);

    db::ConnectionSettings settings;
    try {
        settings = db::ConnectionSettings::load(db::ConnectionSettings::defaultPath());
    } catch (const AppError& e) {
        ui::ReportError(e.source().isEmpty() ? e.withSource(QStringLiteral("SessionUser.ShowMain")) : e);
        return;
    }

    // The log-on window shows first; the databases are opened, their schema
    // version checked and the check of their files for damage begun once it
    // is on the screen and a check of the opening made off its thread has
    // gone through, while the user types (LogOnDialog).  Each attempt is
    // made anew: what went wrong is told when the log-on needs the
    // connection, from the attempt made then.
    std::unique_ptr<db::Connection> connection;
    const auto open = [&]() -> db::Connection& {
        if (!connection) {
            if (WhileLoggingOn) std::exchange(WhileLoggingOn, nullptr)();
            std::unique_ptr<db::Connection> c = db::Connection::open(settings);
            if (RequiredSchemaVersion > 0) {
                // A step of the opening: a server that stops answering it is
                // told as at the opening's other steps, in as long.
                db::Connection::OpeningStatements opening(*c);
                db::schema_version::require(*c, RequiredSchemaVersion);
            }
            c->setDamageNotice(OnDamagedFile);
            c->startIntegrityCheck();
            connection = std::move(c);
        }
        return *connection;
    };

    const auto checkOpening = [settings](QObject* context, db::Connection::OpeningChecked done) {
        db::Connection::checkOpening(settings, context, std::move(done));
    };
    LogOnDialog dialog(open, PasswordDeptCode, settings.cipherKey, settings.cipherSeed, checkOpening);
    ui::ShowModal(dialog);
    if (!dialog.LoggedOn) return;  // the connection closes with it
    adopt(std::move(connection));
    const LogOnDialog::User& u = *dialog.LoggedOn;
    setIdentity(u.employeeCode, u.name, u.position, u.canUserSettings);
}

bool SessionUser::Connected() const {
    return connection_ != nullptr && connection_->isOpen() && !employeeCode_.isEmpty();
}

bool SessionUser::LoggedOn() const {
    return connection_ != nullptr && !employeeCode_.isEmpty();
}

db::Connection& SessionUser::sqlconnection() {
    return *connection_;
}

QString SessionUser::ServerName() const {
    if (!connection_) return QString();
    const auto& s = connection_->settings();
    return s.backend == db::Backend::SQLite ? s.dataFolder : s.host;
}

QString SessionUser::UserID() const {
    return connection_ ? connection_->settings().user : QString();
}

namespace {

// How often a save not known to be on file is looked for.
constexpr int kSettleEveryMs = 5000;

// A save whose answer the lost connection took is on file: the user is told
// under which number, and the screen goes on as after any save.
void tellSavesRecovered(db::Connection& connection) {
    connection.setSaveNotice(
        [](const QString& message) { ui::MsgBox(message, ui::vbInformation, ui::programTitle()); });
}

}  // namespace

void SessionUser::adopt(std::unique_ptr<db::Connection> connection) {
    owned_ = std::move(connection);
    connection_ = owned_.get();
    tellSavesRecovered(*connection_);
    settleOutcomes();
}

void SessionUser::borrow(db::Connection& connection) {
    owned_.reset();
    connection_ = &connection;
    tellSavesRecovered(connection);
    settleOutcomes();
}

void SessionUser::settleOutcomes() {
    // Looked at from the program's event loop (not from a workstation of a
    // benchmark's or a test's own thread).
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) return;
    if (!settling_) {
        settling_ = std::make_unique<QTimer>();
        QObject::connect(settling_.get(), &QTimer::timeout, [this] { settleOutcomes(); });
        settling_->start(kSettleEveryMs);
    }
    db::Connection* c = connection_;
    if (!c || checking_ || !c->outcomeUnsettled()) return;
    if (!c->reopenFailed()) {
        c->settleOutcome();
        return;
    }
    checking_ = true;
    db::Connection::checkOpening(c->settings(), settling_.get(),
                                 [this, c](const std::optional<AppError>& failure) {
                                     checking_ = false;
                                     if (!failure && connection_ == c) c->settleOutcome();
                                 });
}

void SessionUser::setIdentity(const QString& code, const QString& name, const QString& position,
                              bool canUserSettings) {
    employeeCode_ = code;
    employeeName_ = name;
    position_ = position;
    canUserSettings_ = canUserSettings;
    if (connection_) connection_->setEmployeeCode(code);
}

void SessionUser::switchIdentity(const QString& code, const QString& name) {
    employeeCode_ = code;
    employeeName_ = name;
    if (connection_) connection_->setEmployeeCode(code);
}
