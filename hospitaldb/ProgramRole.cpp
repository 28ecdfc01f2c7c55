// The program role's rights on PostgreSQL (grant), and what the owner's
// commands say when a right is missing.

#include "hospitaldb/ProgramRole.h"

#include <QRegularExpression>

#include "hospitaldb/PasswordCheck.h"
#include "hospitaldb/SaveChecks.h"
#include "hospitaldb/Schema.h"
#include "hospitaldb/SettledCommit.h"
#include "platform/base/AppError.h"

namespace hospitaldb {

namespace {

// When the hospital databases belong to another role than the one the
// settings name (they are a workstation's, whose role may not own them),
// what to do, in the words that follow the command's name; nothing when
// the settings' role owns them or that cannot be told.
QString workstationsSettings(db::Connection& c) {
    if (c.dialect().isSQLite()) return QString();
    QString owner;
    QString user = c.settings().user;
    try {
        const db::Recordset rs =
            c.query(QStringLiteral("SELECT pg_get_userbyid(nspowner) AS owner, current_user AS who FROM "
                                   "pg_namespace WHERE nspname = 'inventory'"));
        if (rs.eof()) return QString();
        owner = rs.text(QStringLiteral("owner"));
        user = rs.text(QStringLiteral("who"));
    } catch (const AppError&) {
        return QString();
    }
    if (owner.isEmpty() || owner == user) return QString();
    return QStringLiteral(
               "The hospital databases in %1 belong to the role %2, but the settings name the role "
               "%3 (a workstation's settings).  Run it again with the owner's settings file "
               "(pharmacy-db --settings FILE); see the owner's guide, docs/owner-guide.md.")
        .arg(c.settings().databaseName, owner, user);
}

// When the database itself belongs to another role than the settings name
// (before the hospital databases are made in it): who owns it, and the step
// that mends it; nothing when the settings' role owns it or that cannot be
// told.  A database of the server's superuser is given to the owner role;
// one of another role is the owner's, whose settings file makes the
// databases.
QString databaseOwnersWords(db::Connection& c) {
    if (c.dialect().isSQLite()) return QString();
    try {
        const db::Recordset rs = c.query(QStringLiteral(
            "SELECT r.rolname AS owner, current_user AS who, CASE WHEN r.rolsuper THEN 1 ELSE 0 END AS super "
            "FROM pg_database d JOIN pg_roles r ON r.oid = d.datdba WHERE d.datname = current_database()"));
        if (rs.eof()) return QString();
        const QString owner = rs.text(QStringLiteral("owner"));
        const QString user = rs.text(QStringLiteral("who"));
        const QString database = c.settings().databaseName;
        if (owner.isEmpty() || owner == user) return QString();
        if (rs.field(QStringLiteral("super")).toInt() != 0)
            return QStringLiteral(
                       "The role %1 must own the database %2, which belongs to the role %3, the server's "
                       "superuser: have the superuser give it to %1 (ALTER DATABASE %2 OWNER TO %1; the "
                       "PostgreSQL set-up in docs/owner-guide.md makes it so, CREATE DATABASE %2 OWNER %1).")
                .arg(user, database, owner);
        return QStringLiteral(
                   "The database %1 belongs to the role %2, but the settings name the role %3 (a "
                   "workstation's "
                   "settings, say): the hospital databases are made, and the program role given its rights, "
                   "by "
                   "the role that owns the database.  Run the command again with the owner's settings file "
                   "(pharmacy-db --settings FILE; its user is %2); see the owner's guide, docs/owner-guide.md.")
            .arg(database, owner, user);
    } catch (const AppError&) {
        return QString();
    }
}

}  // namespace

void explainingRights(db::Connection& c, const std::function<void()>& f) {
    try {
        f();
    } catch (const AppError& e) {
        if (e.number() != dbErrPermission) throw;
        const QString statement = c.lastFailedStatement();
        // What the server refused adds nothing when the settings are the
        // wrong ones, whatever the statement was.
        const QString wrongSettings = workstationsSettings(c);
        if (!wrongSettings.isEmpty()) throw AppError(e.source(), wrongSettings, e.number());
        if (const QString owner = databaseOwnersWords(c); !owner.isEmpty())
            throw AppError(e.source(),
                           QStringLiteral("%1 (statement: %2).  %3").arg(e.description(), statement, owner),
                           e.number());
        throw AppError(e.source(),
                       QStringLiteral("%1 (statement: %2).  The role %3 must own the database %4; see the "
                                      "owner's guide, docs/owner-guide.md.")
                           .arg(e.description(), statement, c.settings().user, c.settings().databaseName),
                       e.number());
    }
}

bool isRoleName(const QString& role) {
    static const QRegularExpression name(QStringLiteral("^[a-z_][a-z0-9_]{0,62}$"));
    return name.match(role).hasMatch();
}

QString grantProgramRole(db::Connection& owner, const QString& role) {
    const QString source = QStringLiteral("hospitaldb.grantProgramRole");
    if (owner.backend() != db::Backend::PostgreSQL)
        throw AppError(source,
                       QStringLiteral("Roles belong to PostgreSQL; a SQLite installation is guarded by the "
                                      "modes of its files."));
    if (!isRoleName(role))
        throw AppError(source, QStringLiteral("\"%1\" is not a role name this tool accepts: use lower-case "
                                              "letters, digits and \"_\".")
                                   .arg(role));
    // A workstation's settings are told as such before anything is asked
    // of the server, which would warn of every grant it cannot make.
    if (const QString wrongSettings = workstationsSettings(owner); !wrongSettings.isEmpty())
        throw AppError(source, wrongSettings, dbErrPermission);
    if (role == owner.scalar(QStringLiteral("SELECT current_user")).toString())
        throw AppError(source, QStringLiteral("The program role must not be the owner role %1.").arg(role));
    if (owner.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_roles WHERE rolname = ?"), {role}).toInt() == 0)
        throw AppError(source,
                       QStringLiteral("The PostgreSQL server has no role %1.  Create it as the owner's "
                                      "guide, docs/owner-guide.md, shows.")
                           .arg(role));
    QStringList data;  // what the program reads and writes
    for (const QString& d : db::hospitalDatabases())
        if (d != QLatin1String("password")) data << d;
    const QString dataSchemas = data.join(QStringLiteral(", "));
    const QString allSchemas = db::hospitalDatabases().join(QStringLiteral(", "));
    // The password table is read but for its password column: a password is
    // checked through the owner's function.
    QStringList passwordTable;
    QStringList readable;
    for (const Table& t : Schema::instance().tables()) {
        if (t.database != QLatin1String("password")) continue;
        passwordTable << t.qualifiedName();
        QStringList columns;
        for (const Column& col : t.columns)
            if (col.name.compare(QLatin1String("Password"), Qt::CaseInsensitive) != 0) columns << col.name;
        readable << QStringLiteral("GRANT SELECT (%1) ON %2 TO %3")
                        .arg(columns.join(QStringLiteral(", ")), t.qualifiedName(), role);
    }
    // Identifiers cannot be bound; the role name was checked above.
    QStringList statements = {
        QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2").arg(allSchemas, role),
        QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA %1 TO %2")
            .arg(dataSchemas, role),
        QStringLiteral("GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA %1 TO %2").arg(dataSchemas, role),
        // Rights granted before on the whole table go first.
        QStringLiteral("REVOKE ALL ON %1 FROM %2").arg(passwordTable.join(QStringLiteral(", ")), role),
        // The schema version is the owner's to write.
        QStringLiteral("REVOKE INSERT, UPDATE, DELETE ON Inventory.pharmacy_schema FROM %1").arg(role),
        QStringLiteral(
            "ALTER DEFAULT PRIVILEGES IN SCHEMA %1 GRANT SELECT, INSERT, UPDATE, DELETE ON TABLES TO %2")
            .arg(dataSchemas, role),
        QStringLiteral("ALTER DEFAULT PRIVILEGES IN SCHEMA %1 GRANT USAGE, SELECT ON SEQUENCES TO %2")
            .arg(dataSchemas, role),
        // A password table made again later is granted anew, column by
        // column, by this tool.
        QStringLiteral("ALTER DEFAULT PRIVILEGES IN SCHEMA password REVOKE SELECT ON TABLES FROM %1")
            .arg(role),
    };
    statements << readable << passwordCheckGrants(role) << saveCheckGrants(role);
    // The right to connect, where it is not every role's (taken from
    // PUBLIC): given by the database's owner, or named for who may give it.
    const db::Recordset connect = owner.query(
        QStringLiteral("SELECT CASE WHEN has_database_privilege(?, current_database(), 'CONNECT') THEN 1 "
                       "ELSE 0 END AS may, CASE WHEN has_database_privilege(current_database(), 'CONNECT "
                       "WITH GRANT OPTION') THEN 1 ELSE 0 END AS gives, quote_ident(current_database()) AS "
                       "db, pg_get_userbyid(d.datdba) AS owner FROM pg_database d WHERE d.datname = "
                       "current_database()"),
        {role});
    QString left;
    if (!connect.eof() && connect.field(QStringLiteral("may")).toInt() == 0) {
        const QString grantConnect = QStringLiteral("GRANT CONNECT ON DATABASE %1 TO %2")
                                         .arg(connect.text(QStringLiteral("db")), role);
        if (connect.field(QStringLiteral("gives")).toInt() != 0)
            statements.prepend(grantConnect);
        else
            left =
                QStringLiteral(
                    "The role %1 may not connect to the database %2 yet: the right to connect to it is not "
                    "given to every role, and only the database's owner (the role %3) or the server's "
                    "superuser may give it.  Have them run: %4;")
                    .arg(role, owner.settings().databaseName, connect.text(QStringLiteral("owner")),
                         grantConnect);
    }
    explainingRights(owner, [&] {
        commitSettled(owner, [&] {
            // What the server would warn of on the way (a right it cannot
            // grant) is no advice: a failure is told in this tool's words.
            owner.execute(QStringLiteral("SET LOCAL client_min_messages = error"));
            for (const QString& sql : statements) owner.execute(sql);
        });
    });
    return left;
}
}  // namespace hospitaldb
