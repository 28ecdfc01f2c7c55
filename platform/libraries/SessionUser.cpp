#include "platform/libraries/SessionUser.h"

SessionUser::SessionUser() = default;
SessionUser::~SessionUser() = default;

void SessionUser::ShowMain() {
    // The log-on dialog comes with the start-up sequence.
}

bool SessionUser::Connected() const {
    return connection_ != nullptr && connection_->isOpen() && !employeeCode_.isEmpty();
}

db::Connection& SessionUser::sqlconnection() { return *connection_; }

QString SessionUser::ServerName() const {
    if (!connection_) return QString();
    const auto& s = connection_->settings();
    return s.backend == db::Backend::SQLite ? s.dataFolder : s.host;
}

QString SessionUser::UserID() const { return connection_ ? connection_->settings().user : QString(); }

void SessionUser::adopt(std::unique_ptr<db::Connection> connection) {
    owned_ = std::move(connection);
    connection_ = owned_.get();
}

void SessionUser::borrow(db::Connection& connection) {
    owned_.reset();
    connection_ = &connection;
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
