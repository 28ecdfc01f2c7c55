#include "platform/libraries/SessionUser.h"

#include <cstdio>
#include <cstdlib>

#include "platform/base/AppError.h"
#include "platform/db/SchemaVersion.h"
#include "platform/libraries/LogOnDialog.h"
#include "platform/ui/MsgBox.h"

SessionUser::SessionUser()
    : OnDamagedFile([](const QString& message) {
          ui::MsgBox(message, ui::vbCritical);
          // Nothing more may be done with damaged databases; whatever was
          // begun is undone by the database when it is next opened.
          std::fflush(nullptr);
          std::_Exit(1);
      }) {}
SessionUser::~SessionUser() = default;

void SessionUser::ShowMain() {
    owned_.reset();
    connection_ = nullptr;
    setIdentity(QString(), QString(), QString(), false);

    db::ConnectionSettings settings;
    std::unique_ptr<db::Connection> connection;
    try {
        settings = db::ConnectionSettings::load(db::ConnectionSettings::defaultPath());
        connection = db::Connection::open(settings);
        if (RequiredSchemaVersion > 0) db::schema_version::require(*connection, RequiredSchemaVersion);
        // The files are checked for damage while the user logs on.
        connection->setDamageNotice(OnDamagedFile);
        connection->startIntegrityCheck();
    } catch (const AppError& e) {
        ui::ReportError(e.source().isEmpty() ? e.withSource(QStringLiteral("SessionUser.ShowMain")) : e);
        return;
    }

    LogOnDialog dialog(*connection, PasswordDeptCode, settings.cipherKey, settings.cipherSeed);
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
}

void SessionUser::borrow(db::Connection& connection) {
    owned_.reset();
    connection_ = &connection;
    tellSavesRecovered(connection);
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
