#include "hospitaldb/Database.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>
#include <cerrno>
#include <csignal>

#include "hospitaldb/Schema.h"
#include "hospitaldb/procs/Procs.h"
#include "platform/base/AppError.h"
#include "platform/base/PasswordCipher.h"
#include "platform/db/SchemaVersion.h"
#include "platform/db/TextMatch.h"

namespace hospitaldb {

namespace {

const QString kSource = QStringLiteral("hospitaldb.create");
const QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
const QFileDevice::Permissions kOwnerFolder = kOwnerOnly | QFileDevice::ExeOwner;
// Where a creation builds its files before they go into place; the process
// number tells a creation that still runs from one that was killed.
const QString kStagingPrefix = QStringLiteral(".creating-");
// The password checks asked for and not yet answered (the owner's).
const QString kPasswordAttempts = QStringLiteral("password.pharmacy_password_attempts");

QStringList sqliteFiles() {
    QStringList files;
    for (const QString& name : db::hospitalDatabases() + QStringList{QStringLiteral("pharmacy")})
        files << name + QStringLiteral(".db");
    return files;
}

void removeSqliteFiles(const QString& folder) {
    QDir dir(folder);
    for (const QString& f : sqliteFiles()) {
        dir.remove(f);
        dir.remove(f + QStringLiteral("-journal"));
    }
}

bool processAlive(qint64 pid) {
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

// Removes what creations that were killed left in the data folder: their
// staging folders and, when one was killed while it moved its files into
// place, the files it had moved.
void removeInterruptedCreations(const QString& folder) {
    QDir dir(folder);
    const QStringList staging =
        dir.entryList({kStagingPrefix + QLatin1Char('*')}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : staging) {
        if (processAlive(name.mid(kStagingPrefix.size()).toLongLong())) continue;
        QDir left(dir.filePath(name));
        bool movedSome = false;
        for (const QString& f : sqliteFiles())
            if (!left.exists(f) && dir.exists(f)) movedSome = true;
        bool keptSome = false;
        for (const QString& f : sqliteFiles())
            if (left.exists(f)) keptSome = true;
        if (movedSome && keptSome) removeSqliteFiles(folder);
        left.removeRecursively();
    }
}

// An empty file readable and writable by its owner only; SQLite then uses
// it as it is, and its journal takes the same permissions.
void createPrivateFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnly))
        throw AppError(kSource, QStringLiteral("The file %1 cannot be created: %2")
                                    .arg(QDir::toNativeSeparators(path), f.errorString()));
}

std::unique_ptr<db::Connection> createSQLite(const db::ConnectionSettings& settings,
                                             const std::function<void(db::Connection&)>& fill) {
    QDir dir(settings.dataFolder);
    const bool folderExisted = dir.exists();
    if (folderExisted) removeInterruptedCreations(settings.dataFolder);
    for (const QString& f : sqliteFiles())
        if (dir.exists(f))
            throw AppError(kSource,
                           QStringLiteral("The data folder %1 already holds a hospital database (%2).  "
                                          "Remove it first or choose another folder (\"pharmacy-db "
                                          "upgrade\" keeps an earlier release's databases and brings "
                                          "them up to date).")
                               .arg(QDir::toNativeSeparators(settings.dataFolder), f));
    if (!folderExisted) {
        const QFileInfo info(settings.dataFolder);
        if (!QDir().mkpath(info.absolutePath()) || !QDir().mkdir(info.absoluteFilePath(), kOwnerFolder))
            throw AppError(QStringLiteral("Connection.open"),
                           QStringLiteral("The data folder %1 cannot be created.")
                               .arg(QDir::toNativeSeparators(settings.dataFolder)));
    }
    const QString staging =
        dir.absoluteFilePath(kStagingPrefix + QString::number(QCoreApplication::applicationPid()));
    QStringList moved;
    try {
        QDir(staging).removeRecursively();
        if (!QDir().mkdir(staging, kOwnerFolder))
            throw AppError(kSource, QStringLiteral("The data folder %1 cannot be written.")
                                        .arg(QDir::toNativeSeparators(settings.dataFolder)));
        for (const QString& f : sqliteFiles()) createPrivateFile(QDir(staging).filePath(f));
        db::ConnectionSettings building = settings;
        building.dataFolder = staging;
        {
            auto c = db::Connection::open(building, /*mustExist=*/false);
            db::Transaction tx(*c);
            Schema::instance().create(*c);
            db::schema_version::write(*c, kSchemaVersion);
            if (fill) fill(*c);
            tx.commit();
        }
        // Complete: into place.  A creation killed from here on leaves its
        // staging folder behind, and the next one finishes the cleaning.
        for (const QString& f : sqliteFiles()) {
            if (!QFile::rename(QDir(staging).filePath(f), dir.absoluteFilePath(f)))
                throw AppError(kSource, QStringLiteral("The file %1 cannot be moved into the data folder %2.")
                                            .arg(f, QDir::toNativeSeparators(settings.dataFolder)));
            moved << f;
        }
        QDir(staging).removeRecursively();
    } catch (...) {
        for (const QString& f : moved) dir.remove(f);
        QDir(staging).removeRecursively();
        if (!folderExisted) QDir().rmdir(settings.dataFolder);
        throw;
    }
    return db::Connection::open(settings);
}

// The six schemas, as PostgreSQL names them (unquoted names fold to lower
// case), that already exist in the database.
QStringList existingSchemas(db::Connection& c) {
    QStringList found;
    for (const QString& d : db::hospitalDatabases())
        if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_namespace WHERE nspname = ?"), {d.toLower()})
                .toInt() > 0)
            found << d.toLower();
    return found;
}

// The owner's password check (kPasswordAttemptFunction, then
// kPasswordCheckFunction) with its failure limit, and the deciphering and
// derivation it uses, which nobody else may run.  Its tables are made where
// they are missing (a column added later is added with ADD COLUMN IF NOT
// EXISTS), so that the statements also bring the check of an existing
// database to this program's (installPasswordCheck).  The cipher as modEncryption writes it:
// two hex digits of the chaining value, then two per character (a blank
// before a single digit), each the character plus the chaining value
// (modulo 255) combined with the next key character.
QStringList passwordCheckStatements() {
    const QString decipher = QStringLiteral("password.pharmacy_decipher");
    const QString proof = QStringLiteral("password.pharmacy_password_proof");
    const QString& attempts = kPasswordAttempts;
    return {
        QStringLiteral(
            "CREATE FUNCTION %1(stored text, cipher_key text) RETURNS text LANGUAGE plpgsql IMMUTABLE "
            "SET search_path = pg_catalog, pg_temp AS $fn$\n"
            "DECLARE\n"
            "  chain integer; v integer; t integer; code integer; k integer := 0; i integer := 1;\n"
            "  pair text; plain text := '';\n"
            "BEGIN\n"
            "  IF stored IS NULL OR length(stored) < 3 THEN RETURN ''; END IF;\n"
            "  WHILE i <= length(stored) LOOP\n"
            "    pair := btrim(substr(stored, i, 2));\n"
            "    v := CASE WHEN pair ~ '^[0-9A-Fa-f]{1,2}$'\n"
            "      THEN ('x' || lpad(pair, 8, '0'))::bit(32)::integer ELSE 0 END;\n"
            "    IF i > 1 THEN\n"
            "      t := v;\n"
            "      IF length(cipher_key) > 0 THEN\n"
            "        k := CASE WHEN k >= length(cipher_key) THEN 1 ELSE k + 1 END;\n"
            "        t := v # (ascii(substr(cipher_key, k, 1)) & 255);\n"
            "      END IF;\n"
            "      code := (CASE WHEN t <= chain THEN 255 + t - chain ELSE t - chain END) & 255;\n"
            "      IF code > 0 THEN plain := plain || chr(code); END IF;\n"
            "    END IF;\n"
            "    chain := v;\n"
            "    i := i + 2;\n"
            "  END LOOP;\n"
            "  RETURN plain;\n"
            "END $fn$")
            .arg(decipher),
        QStringLiteral("REVOKE ALL ON FUNCTION %1(text, text) FROM PUBLIC").arg(decipher),
        // The slow derivation both sides compute (passwordProof): the
        // SHA-256 of the salt and the secret, hashed again and again.
        QStringLiteral("CREATE FUNCTION %1(salt text, secret text) RETURNS text LANGUAGE plpgsql IMMUTABLE "
                       "SET search_path = pg_catalog, pg_temp AS $fn$\n"
                       "DECLARE h bytea := sha256(convert_to(salt || secret, 'UTF8'));\n"
                       "BEGIN\n"
                       "  FOR i IN 2..%2 LOOP h := sha256(h); END LOOP;\n"
                       "  RETURN encode(h, 'hex');\n"
                       "END $fn$")
            .arg(proof)
            .arg(kPasswordProofRounds),
        QStringLiteral("REVOKE ALL ON FUNCTION %1(text, text) FROM PUBLIC").arg(proof),
        // The failure limit and what it keeps, the owner's alone: how many
        // wrong passwords in a row an employee may type (MaxFailures) and how
        // long the checks then answer nothing (WaitSeconds); each employee's
        // wrong passwords; the checks asked for and not yet answered; every
        // refusal with the workstation that asked.
        QStringLiteral(
            "CREATE TABLE IF NOT EXISTS %1 (MaxFailures integer NOT NULL, WaitSeconds integer NOT NULL)")
            .arg(kPasswordCheckPolicy),
        QStringLiteral(
            "INSERT INTO %1 (MaxFailures, WaitSeconds) SELECT 5, 300 WHERE NOT EXISTS (SELECT 1 FROM %1)")
            .arg(kPasswordCheckPolicy),
        QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (Employee text PRIMARY KEY, Failures integer NOT NULL, "
                       "LockedUntil timestamptz)")
            .arg(kPasswordCheckFailures),
        QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (Attempt text PRIMARY KEY, Employee text NOT NULL, Departments text, "
                       "Supervisors integer, Salt text, Proof text, CipherKey text, TxId xid8 NOT NULL, "
                       "Issued timestamptz NOT NULL)")
            .arg(attempts),
        QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (RefusedAt timestamptz NOT NULL, Employee text, Workstation text, "
                       "ClientAddress inet, Reason text NOT NULL)")
            .arg(kPasswordCheckRefusals),
        // The first half of a check: the typed employee, where to look and
        // the proof, kept for the second half under a token of its own.  It
        // counts as a wrong password until the second half finds it right,
        // so a check whose answer is thrown away (a transaction rolled back)
        // still counts.  An employee who has typed MaxFailures wrong
        // passwords gets no token but the seconds left to wait, and the
        // refusal is noted.
        QStringLiteral(
            "CREATE FUNCTION %1(employee text, departments text, supervisors integer, salt text, proof text, "
            "cipher_key text) RETURNS TABLE (Attempt text, WaitSeconds integer) LANGUAGE plpgsql VOLATILE "
            "SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $fn$\n"
            "#variable_conflict use_column\n"
            "DECLARE\n"
            "  who text := upper(rtrim(coalesce(employee, '')));\n"
            "  max_failures integer; wait_seconds integer; wrong integer; locked timestamptz;\n"
            "  token text;\n"
            "BEGIN\n"
            "  SELECT p.MaxFailures, p.WaitSeconds INTO max_failures, wait_seconds FROM %2 p LIMIT 1;\n"
            "  IF NOT FOUND THEN max_failures := 5; wait_seconds := 300; END IF;\n"
            "  DELETE FROM %3 a WHERE a.Issued < clock_timestamp() - interval '10 minutes';\n"
            "  IF EXISTS (SELECT 1 FROM password.tbpasswordmain m\n"
            "             WHERE upper(rtrim(m.EmployeeId)) = who) THEN\n"
            "    INSERT INTO %4 (Employee, Failures) VALUES (who, 0) ON CONFLICT DO NOTHING;\n"
            "    SELECT f.Failures, f.LockedUntil INTO wrong, locked FROM %4 f WHERE f.Employee = who "
            "FOR UPDATE;\n"
            "    IF locked > clock_timestamp() THEN\n"
            "      INSERT INTO %5 (RefusedAt, Employee, Workstation, ClientAddress, Reason) VALUES "
            "(clock_timestamp(), who, current_setting('application_name'), inet_client_addr(), 'waiting');\n"
            "      RETURN QUERY SELECT NULL::text, greatest(1, ceil(extract(epoch FROM locked - "
            "clock_timestamp()))::integer);\n"
            "      RETURN;\n"
            "    END IF;\n"
            "    IF locked IS NOT NULL THEN wrong := 0; END IF;\n"
            "    wrong := wrong + 1;\n"
            "    UPDATE %4 f SET Failures = wrong, LockedUntil = CASE WHEN wrong >= max_failures "
            "THEN clock_timestamp() + make_interval(secs => wait_seconds) END WHERE f.Employee = who;\n"
            "  END IF;\n"
            "  token := replace(gen_random_uuid()::text || gen_random_uuid()::text, '-', '');\n"
            "  INSERT INTO %3 (Attempt, Employee, Departments, Supervisors, Salt, Proof, CipherKey, TxId, "
            "Issued) VALUES (token, who, departments, supervisors, salt, proof, cipher_key, "
            "pg_current_xact_id(), clock_timestamp());\n"
            "  RETURN QUERY SELECT token, 0;\n"
            "END $fn$")
            .arg(kPasswordAttemptFunction, kPasswordCheckPolicy, attempts, kPasswordCheckFailures,
                 kPasswordCheckRefusals),
        QStringLiteral("REVOKE ALL ON FUNCTION %1(text, text, integer, text, text, text) FROM PUBLIC")
            .arg(kPasswordAttemptFunction),
        // The second half: whether the proof kept under the token is the
        // employee's, answered once, and only once the first half is on
        // file (never in the transaction that asked it).  Only whether it
        // matches: the rows of the employee whose password it is, never the
        // password.  A right password clears the employee's wrong ones; a
        // wrong one is noted.
        QStringLiteral(
            "CREATE FUNCTION %1(attempt_token text) RETURNS TABLE (EmployeeId text, departmentid text, "
            "Name text, \"position\" text, Rights text, CanUserSettings integer) LANGUAGE plpgsql VOLATILE "
            "SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $fn$\n"
            "#variable_conflict use_column\n"
            "DECLARE a record; found_rows integer;\n"
            "BEGIN\n"
            "  SELECT * INTO a FROM %2 t WHERE t.Attempt = attempt_token;\n"
            "  IF NOT FOUND OR a.TxId = pg_current_xact_id_if_assigned() THEN RETURN; END IF;\n"
            "  DELETE FROM %2 t WHERE t.Attempt = attempt_token;\n"
            "  RETURN QUERY SELECT p.EmployeeId::text, p.departmentid::text, p.Name::text, p.Position::text, "
            "p.Rights::text, p.CanUserSettings::integer "
            "FROM password.tbpasswordmain p "
            "WHERE upper(rtrim(p.EmployeeId)) = a.Employee "
            "AND p.departmentid = ANY (string_to_array(a.Departments, ',')) "
            "AND (a.Supervisors = 0 OR (p.Right_Code1 = 'A' AND p.Right_Code2 = 'S')) "
            "AND coalesce(p.Password, '') <> '' "
            "AND %3(a.Salt, CASE WHEN a.CipherKey IS NULL THEN p.Password "
            "ELSE upper(%4(p.Password, a.CipherKey)) END) = a.Proof "
            "ORDER BY p.departmentid DESC, p.EmployeeId;\n"
            "  GET DIAGNOSTICS found_rows = ROW_COUNT;\n"
            "  IF found_rows > 0 THEN\n"
            "    UPDATE %5 f SET Failures = 0, LockedUntil = NULL WHERE f.Employee = a.Employee;\n"
            "  ELSE\n"
            "    INSERT INTO %6 (RefusedAt, Employee, Workstation, ClientAddress, Reason) VALUES "
            "(clock_timestamp(), a.Employee, current_setting('application_name'), inet_client_addr(), "
            "'wrong password');\n"
            "  END IF;\n"
            "END $fn$")
            .arg(kPasswordCheckFunction, attempts, proof, decipher, kPasswordCheckFailures,
                 kPasswordCheckRefusals),
        QStringLiteral("REVOKE ALL ON FUNCTION %1(text) FROM PUBLIC").arg(kPasswordCheckFunction),
    };
}

}  // namespace

void installPasswordCheck(db::Connection& owner) {
    if (owner.dialect().isSQLite()) return;
    // The functions are made anew, whatever their arguments and answers
    // were before; the program role's right to run them comes back with
    // grantProgramRole.
    QStringList functions;
    owner.forEach(QStringLiteral("SELECT 'password.' || quote_ident(p.proname) || '(' || "
                                 "pg_get_function_identity_arguments(p.oid) || ')' FROM pg_proc p "
                                 "JOIN pg_namespace n ON n.oid = p.pronamespace "
                                 "WHERE n.nspname = 'password' AND p.proname LIKE 'pharmacy\\_%'"),
                  {}, [&](const db::Row& r) { functions << r.text(0); });
    for (const QString& f : functions) owner.execute(QStringLiteral("DROP FUNCTION ") + f);
    for (const QString& sql : passwordCheckStatements()) owner.execute(sql);
}

void explainingRights(db::Connection& c, const std::function<void()>& f) {
    try {
        f();
    } catch (const AppError& e) {
        if (e.number() != dbErrPermission) throw;
        throw AppError(
            e.source(),
            QStringLiteral("%1 (statement: %2).  The role %3 must own the database %4; see the "
                           "README's PostgreSQL section.")
                .arg(e.description(), c.lastFailedStatement(), c.settings().user, c.settings().databaseName),
            e.number());
    }
}

namespace {

std::unique_ptr<db::Connection> createPostgreSQL(const db::ConnectionSettings& settings,
                                                 const std::function<void(db::Connection&)>& fill) {
    auto c = db::Connection::open(settings);
    const QStringList found = existingSchemas(*c);
    if (!found.isEmpty())
        throw AppError(kSource,
                       QStringLiteral("The PostgreSQL database %1 already holds the hospital databases "
                                      "(schemas %2).  To start over, drop them as the owner role "
                                      "(DROP SCHEMA %3 CASCADE;) or choose another database (\"pharmacy-db upgrade\" "
                                      "keeps an earlier release's databases and brings them up to date).")
                           .arg(settings.databaseName, found.join(QStringLiteral(", ")),
                                found.join(QStringLiteral(", "))));
    // PostgreSQL creates schemas and tables inside the transaction, so a
    // failure (or a killed run) leaves nothing behind.
    explainingRights(*c, [&] {
        db::Transaction tx(*c);
        Schema::instance().create(*c);
        installPasswordCheck(*c);
        db::schema_version::write(*c, kSchemaVersion);
        if (fill) fill(*c);
        // The server's planner knows the new tables at once, not only after
        // its next automatic analysis: a large demo is quick from its first
        // list.
        QStringList tables;
        for (const Table& t : Schema::instance().tables()) tables << t.qualifiedName();
        c->execute(QStringLiteral("ANALYZE ") + tables.join(QStringLiteral(", ")));
        tx.commit();
    });
    return c;
}

}  // namespace

bool exists(const db::ConnectionSettings& settings) {
    if (settings.backend == db::Backend::SQLite) {
        QDir dir(settings.dataFolder);
        if (!dir.exists()) return false;
        for (const QString& f : sqliteFiles())
            if (dir.exists(f)) return true;
        return false;
    }
    auto c = db::Connection::open(settings);
    return !existingSchemas(*c).isEmpty();
}

std::unique_ptr<db::Connection> create(const db::ConnectionSettings& settings,
                                       const std::function<void(db::Connection&)>& fill) {
    registerProcedures();
    return settings.backend == db::Backend::SQLite ? createSQLite(settings, fill)
                                                   : createPostgreSQL(settings, fill);
}

namespace {

// The tables of the schema the databases lack, and how many they hold.
QStringList missingTables(db::Connection& c, int* present) {
    QStringList missing;
    *present = 0;
    for (const QString& d : db::hospitalDatabases()) {
        const QStringList there = c.tableNames(d);
        for (const Table& t : Schema::instance().tables()) {
            if (t.database != d) continue;
            if (there.contains(t.name.toLower()))
                ++*present;
            else
                missing << t.qualifiedName();
        }
    }
    return missing;
}

}  // namespace

void verify(db::Connection& c) {
    int present = 0;
    const QStringList missing = missingTables(c, &present);
    if (missing.isEmpty()) return;
    const QString where =
        c.backend() == db::Backend::SQLite
            ? QStringLiteral("The databases in %1").arg(QDir::toNativeSeparators(c.settings().dataFolder))
            : QStringLiteral("The database %1 on %2").arg(c.settings().databaseName, c.settings().host);
    throw AppError(QStringLiteral("Connection.open"),
                   where + QStringLiteral(" lack %1 of the program's tables (%2%3): they were not created "
                                          "completely.  Remove them and create them again.")
                               .arg(missing.size())
                               .arg(QStringList(missing.mid(0, 5)).join(QStringLiteral(", ")),
                                    missing.size() > 5 ? QStringLiteral(", ...") : QString()));
}

std::unique_ptr<db::Connection> open(const db::ConnectionSettings& settings) {
    registerProcedures();
    auto c = db::Connection::open(settings);
    // Databases that hold part of the schema were not created completely (a
    // file emptied, a schema dropped): say so rather than that they are
    // someone else's.
    if (db::schema_version::stored(*c) < 0) {
        int present = 0;
        if (!missingTables(*c, &present).isEmpty() && present > 0) verify(*c);
    }
    db::schema_version::require(*c, kSchemaVersion);
    verify(*c);
    return c;
}

void registerProcedures() {
    static bool done = false;
    if (done) return;
    done = true;
    procs::registerAll();
    // The posting functions check their values against the declared
    // columns.
    Schema::instance();
}

// ---------------------------------------------------------------------------

bool isRoleName(const QString& role) {
    static const QRegularExpression name(QStringLiteral("^[a-z_][a-z0-9_]{0,62}$"));
    return name.match(role).hasMatch();
}

void grantProgramRole(db::Connection& owner, const QString& role) {
    const QString source = QStringLiteral("hospitaldb.grantProgramRole");
    if (owner.backend() != db::Backend::PostgreSQL)
        throw AppError(source,
                       QStringLiteral("Roles belong to PostgreSQL; a SQLite installation is guarded by the "
                                      "modes of its files."));
    if (!isRoleName(role))
        throw AppError(source, QStringLiteral("\"%1\" is not a role name this tool accepts: use lower-case "
                                              "letters, digits and \"_\".")
                                   .arg(role));
    if (role == owner.scalar(QStringLiteral("SELECT current_user")).toString())
        throw AppError(source, QStringLiteral("The program role must not be the owner role %1.").arg(role));
    if (owner.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_roles WHERE rolname = ?"), {role}).toInt() == 0)
        throw AppError(source,
                       QStringLiteral("The PostgreSQL server has no role %1.  Create it as the README's "
                                      "PostgreSQL section shows.")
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
        QStringLiteral("GRANT EXECUTE ON FUNCTION %1(text, text, integer, text, text, text) TO %2")
            .arg(kPasswordAttemptFunction, role),
        QStringLiteral("GRANT EXECUTE ON FUNCTION %1(text) TO %2").arg(kPasswordCheckFunction, role),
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
    statements << readable;
    explainingRights(owner, [&] {
        db::Transaction tx(owner);
        for (const QString& sql : statements) owner.execute(sql);
        tx.commit();
    });
}

QString passwordProof(const QString& salt, const QString& secret) {
    QByteArray h = QCryptographicHash::hash((salt + secret).toUtf8(), QCryptographicHash::Sha256);
    for (int i = 2; i <= kPasswordProofRounds; ++i)
        h = QCryptographicHash::hash(h, QCryptographicHash::Sha256);
    return QString::fromLatin1(h.toHex());
}

void clearPasswordChecks(db::Connection& owner) {
    if (owner.dialect().isSQLite()) return;
    for (const QString& table : {kPasswordCheckFailures, kPasswordCheckRefusals, kPasswordAttempts})
        owner.execute(QStringLiteral("DELETE FROM ") + table);
}

// ---------------------------------------------------------------------------

const QStringList& rightNames() {
    static const QStringList names = {QStringLiteral("canManualPosting"), QStringLiteral("canProcessRequest"),
                                      QStringLiteral("canUnitDose"),      QStringLiteral("canReturned"),
                                      QStringLiteral("canCorrection"),    QStringLiteral("canViewPostedMeds"),
                                      QStringLiteral("canDrugInquiry"),   QStringLiteral("canVerification"),
                                      QStringLiteral("canViewReport")};
    return names;
}

void addEmployee(db::Connection& c, const Employee& e, const QString& cipherKey, int cipherSeed) {
    const QString source = QStringLiteral("hospitaldb.addEmployee");
    const QString id = e.id.trimmed();
    if (id.isEmpty()) throw AppError(source, QStringLiteral("The employee has no number."));
    if (e.name.trimmed().isEmpty())
        throw AppError(source, QStringLiteral("The employee %1 has no name.").arg(id));
    if (e.password.isEmpty())
        throw AppError(source, QStringLiteral("The employee %1 has no password.").arg(id));
    QList<int> granted(rightNames().size(), 0);
    for (const QString& wanted : e.rights) {
        int found = -1;
        for (int k = 0; k < rightNames().size(); ++k)
            if (rightNames()[k].compare(wanted.trimmed(), Qt::CaseInsensitive) == 0) found = k;
        if (found < 0)
            throw AppError(source, QStringLiteral("There is no right \"%1\"; the rights are %2.")
                                       .arg(wanted, rightNames().join(QStringLiteral(", "))));
        granted[found] = 1;
    }
    const QString stored =
        modEncryption::PasswordCipher(QStringLiteral("E"), cipherKey, e.password, cipherSeed);
    explainingRights(c, [&] {
        db::Transaction tx(c);
        db::Connection::QuietTrace quiet(c);
        // The employee's rows whatever the letter case their number was stored
        // in: one employee, as the server kept them.
        c.execute(QStringLiteral("DELETE FROM password.tbpasswordmain WHERE %1 AND departmentid = ?")
                      .arg(db::codeEquals(QStringLiteral("EmployeeId"))),
                  {id, e.department});
        c.execute(
            QStringLiteral("INSERT INTO password.tbpasswordmain (EmployeeId, departmentid, Password, Name, "
                           "Position, Rights, Right_Code1, Right_Code2, CanUserSettings) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {id, e.department, stored, e.name.trimmed(), e.position.trimmed(),
             e.supervisor ? QStringLiteral("AS") : QStringLiteral("A"),
             e.supervisor ? QVariant(QStringLiteral("A")) : QVariant(),
             e.supervisor ? QVariant(QStringLiteral("S")) : QVariant(), e.supervisor ? 1 : 0});
        c.execute(QStringLiteral("DELETE FROM Inventory.tbPharmaUserSettings WHERE %1")
                      .arg(db::codeEquals(QStringLiteral("EmployeeID"))),
                  {id});
        db::Params values{id};
        for (int g : granted) values << g;
        c.execute(QStringLiteral("INSERT INTO Inventory.tbPharmaUserSettings (EmployeeID, %1) VALUES (?%2)")
                      .arg(rightNames().join(QStringLiteral(", ")),
                           QStringLiteral(", ?").repeated(int(rightNames().size()))),
                  values);
        tx.commit();
    });
}

}  // namespace hospitaldb
