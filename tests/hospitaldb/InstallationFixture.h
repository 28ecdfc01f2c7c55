#pragma once

// What the tests of setting up an installation with pharmacy-db share: the
// tool run on settings files of a scratch folder, and the test database;
// on PostgreSQL a server of the tests' own, whose superuser makes roles and
// databases.  A test class derives from QObject and this fixture, and
// calls start() and finish() from its initTestCase and cleanupTestCase.

#include <QDir>
#include <QFileDevice>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>

#include "hospitaldb/Database.h"
#include "tests/support/PrivateServer.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ToolRun.h"

namespace installation {

using Tool = testsupport::ToolRun;

inline Tool runTool(const QStringList& args, const QString& input = QString()) {
    return testsupport::runProgram(QStringLiteral(PHARMACY_DB_TOOL), args, input);
}

inline QFileDevice::Permissions othersAndGroup() {
    return QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
           QFileDevice::WriteOther | QFileDevice::ExeOther;
}

// The tool stopped by a kill at the `when`th call of `syscall` (strace
// injects it), as a power cut or a kill stops it at that step.
inline Tool runKilled(const QStringList& args, const QString& syscall, int when) {
    return testsupport::runProgram(
        QStringLiteral("strace"),
        QStringList{QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"),
                    QStringLiteral("/dev/null"), QStringLiteral("-e"),
                    QStringLiteral("inject=%1:signal=SIGKILL:when=%2").arg(syscall).arg(when),
                    QStringLiteral(PHARMACY_DB_TOOL)} +
            args);
}

inline QString iniValue(const QString& path, const QString& key) {
    return QSettings(path, QSettings::IniFormat).value(key).toString();
}

inline bool onPostgreSQL() {
    return testsupport::backend() == db::Backend::PostgreSQL;
}

class InstallationFixture {
protected:
    std::unique_ptr<testsupport::TestDatabase> tdb;
    std::optional<testsupport::PrivateServer> server;
    QTemporaryDir dir;

    // The private server on PostgreSQL, and the test database.
    void start() {
        if (onPostgreSQL()) {
            QString why;
            server = testsupport::privateServer(&why);
            QVERIFY2(server, qPrintable(why));
        }
        tdb = std::make_unique<testsupport::TestDatabase>();
    }
    void finish() { tdb.reset(); }

    QString path(const QString& name) const { return dir.filePath(name); }
    // The test database emptied, with one employee who may log on.
    void resetWithEmployee(const QString& id, const QString& name, const QString& password) {
        tdb->reset();
        hospitaldb::Employee e;
        e.id = id;
        e.name = name;
        e.password = password;
        hospitaldb::addEmployee(tdb->owner(), e, testsupport::TestDatabase::cipherKey(),
                                testsupport::TestDatabase::cipherSeed());
    }
    Tool tool(const QString& settings, QStringList args, const QString& input = QString()) {
        return runTool(QStringList{QStringLiteral("--settings"), settings} + args, input);
    }
    // A statement of the private server's superuser (roles, databases).
    void superuser(const QString& sql) {
        auto c = db::Connection::open(db::ConnectionSettings::fromPostgresConnInfo(server->superuser()));
        c->execute(sql);
    }
    db::ConnectionSettings overTcp(const QString& role, const QString& password, const QString& database) {
        db::ConnectionSettings s;
        s.backend = db::Backend::PostgreSQL;
        s.host = QStringLiteral("127.0.0.1");
        s.port = server->port;
        s.user = role;
        s.password = password;
        s.databaseName = database;
        s.cipherKey = testsupport::TestDatabase::cipherKey();
        s.cipherSeed = testsupport::TestDatabase::cipherSeed();
        return s;
    }
};

}  // namespace installation
