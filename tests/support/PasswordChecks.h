#pragma once

// What the tests of the password checks share: who a check lets in, and a
// session of its own to a PostgreSQL server (psql or another workstation,
// say), opened on the thread that uses it.

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <optional>

#include "platform/db/Connection.h"
#include "platform/libraries/LogOnDialog.h"
#include "tests/support/TestSupport.h"

namespace testsupport {

// What a log-on check on `c` tells: the employee number it lets in,
// "nobody", or the message it fails with.
inline QString whoLogsOn(db::Connection& c, const QString& employee, const QString& password) {
    std::optional<LogOnDialog::User> user;
    const QString message =
        failureOf([&] {
            user = LogOnDialog::CheckPassword(c, QStringLiteral("15"), employee, password,
                                              TestDatabase::cipherKey(), TestDatabase::cipherSeed());
        }).first;
    return message != QLatin1String("<no error>") ? message
           : user                                 ? user->employeeCode
                                                  : QStringLiteral("nobody");
}

// A session of its own to the server the settings name, under the
// application name given, closed with this object.
class RawSession {
public:
    explicit RawSession(const db::ConnectionSettings& s, const QString& application = QString())
        : name_(QStringLiteral("raw-") + QUuid::createUuid().toString()) {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name_);
        d.setHostName(s.host);
        d.setPort(s.port);
        d.setDatabaseName(s.databaseName);
        d.setUserName(s.user);
        d.setPassword(s.password);
        if (!application.isEmpty()) d.setConnectOptions(QStringLiteral("application_name=") + application);
        if (!d.open()) qFatal("cannot open a session: %s", qPrintable(d.lastError().text()));
    }
    ~RawSession() {
        QSqlDatabase::database(name_).close();
        QSqlDatabase::removeDatabase(name_);
    }
    RawSession(const RawSession&) = delete;
    RawSession& operator=(const RawSession&) = delete;
    // The first value of the statement's first row (a statement without
    // values, BEGIN say, is sent as it stands).
    QVariant run(const QString& sql, const QVariantList& values = {}) {
        QSqlQuery q(QSqlDatabase::database(name_));
        bool done = false;
        if (values.isEmpty()) {
            done = q.exec(sql);
        } else {
            q.prepare(sql);
            for (const QVariant& v : values) q.addBindValue(v);
            done = q.exec();
        }
        if (!done) qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        return q.next() ? q.value(0) : QVariant();
    }

private:
    QString name_;
};

}  // namespace testsupport
