// A hospital of an earlier release takes this one: its databases, as that
// release's demo made them (tests/hospitaldb/released/), are upgraded and
// must then hold what new databases of this program hold (tables, columns and
// their types, keys, indexes, functions, rights) and every row they held.  A
// schema change without its upgrade step fails here.

#include <sys/resource.h>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <csignal>

#include "cashsales/CashAdjustments.h"
#include "hospitaldb/Database.h"
#include "hospitaldb/Schema.h"
#include "hospitaldb/Upgrade.h"
#include "platform/base/AppError.h"
#include "platform/db/Procedures.h"
#include "platform/db/SchemaVersion.h"
#include "platform/libraries/DocumentCounters.h"
#include "platform/libraries/LogOnDialog.h"
#include "posting/ChargeSlipPosting.h"
#include "tests/support/PasswordChecks.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ToolRun.h"

using namespace testsupport;

namespace {

const QString kReleased = QStringLiteral(PHARMACY_RELEASED_DIR);

bool onSQLite() {
    return backend() == db::Backend::SQLite;
}

// The statements of a dump, split at the semicolons that end them (not
// those inside quotes, quoted names, dollar-quoted bodies or comments).
QStringList statementsOf(const QString& script) {
    QStringList out;
    QString current;
    QString dollarTag;
    QChar quote;
    for (int i = 0; i < script.size(); ++i) {
        const QChar ch = script.at(i);
        if (!dollarTag.isEmpty()) {
            current += ch;
            if (ch == QLatin1Char('$') && current.endsWith(dollarTag)) dollarTag.clear();
            continue;
        }
        if (!quote.isNull()) {
            current += ch;
            if (ch == quote) quote = QChar();
            continue;
        }
        if (ch == QLatin1Char('-') && script.mid(i, 2) == QLatin1String("--")) {
            const qsizetype end = script.indexOf(QLatin1Char('\n'), i);
            i = end < 0 ? int(script.size()) : int(end);
            continue;
        }
        if (ch == QLatin1Char('\'') || ch == QLatin1Char('"')) {
            quote = ch;
        } else if (ch == QLatin1Char('$')) {
            static const QRegularExpression tag(QStringLiteral("^\\$[A-Za-z_]*\\$"));
            const QRegularExpressionMatch m = tag.match(script.mid(i, 64));
            if (m.hasMatch()) {
                dollarTag = m.captured();
                current += dollarTag;
                i += int(dollarTag.size()) - 1;
                continue;
            }
        } else if (ch == QLatin1Char(';')) {
            if (!current.trimmed().isEmpty()) out << current.trimmed();
            current.clear();
            continue;
        }
        current += ch;
    }
    if (!current.trimmed().isEmpty()) out << current.trimmed();
    return out;
}

QString readText(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) qFatal("cannot read %s", qPrintable(path));
    return QString::fromUtf8(f.readAll());
}

// Runs `statements` on a connection of their own to `settings`' place (a
// file on SQLite), outside the program's data layer: a dump's text as it
// stands, question marks in its values and all.
void runScript(const db::ConnectionSettings& settings, const QString& sqliteFile,
               const QStringList& statements) {
    const QString name = QStringLiteral("released-") + QUuid::createUuid().toString();
    {
        QSqlDatabase d =
            QSqlDatabase::addDatabase(onSQLite() ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL"), name);
        if (onSQLite()) {
            d.setDatabaseName(sqliteFile);
        } else {
            d.setHostName(settings.host);
            d.setPort(settings.port);
            d.setDatabaseName(settings.databaseName);
            d.setUserName(settings.user);
            d.setPassword(settings.password);
        }
        if (!d.open()) qFatal("cannot open %s: %s", qPrintable(sqliteFile), qPrintable(d.lastError().text()));
        for (const QString& sql : statements) {
            QSqlQuery q(d);
            if (!q.exec(sql))
                qFatal("the released databases do not load: %s\n%s", qPrintable(q.lastError().text()),
                       qPrintable(sql.left(300)));
        }
        d.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// The schema as the server describes it, one line per thing, in an order of
// their own (a column added later stands where a new table has it): every
// table and its columns with their types, keys and defaults, every index,
// and on PostgreSQL every sequence, statistics object and function of the
// six databases with their owners and everybody's rights on them.
QStringList describeSchema(db::Connection& c) {
    QStringList out;
    // A statement of `columns` columns, each row a line.
    const auto add = [&](int columns, const QString& sql) {
        c.forEach(sql, {}, [&](const db::Row& r) {
            QStringList parts;
            for (int i = 0; i < columns; ++i) parts << (r.isNull(i) ? QStringLiteral("-") : r.text(i));
            out << parts.join(QLatin1Char(' '));
        });
    };
    if (onSQLite()) {
        for (const QString& d : QStringList{QStringLiteral("main")} + db::hospitalDatabases()) {
            QList<QStringList> objects;
            c.forEach(QStringLiteral("SELECT type, name, tbl_name, sql FROM %1.sqlite_master").arg(d), {},
                      [&](const db::Row& r) {
                          objects << QStringList{r.text(0), r.text(1), r.text(2), r.text(3)};
                      });
            for (const QStringList& o : objects) {
                const QString& type = o[0];
                const QString& name = o[1];
                if (type == QLatin1String("table")) {
                    out << QStringLiteral("%1.%2 table%3")
                               .arg(d, name,
                                    o[3].contains(QLatin1String("AUTOINCREMENT"))
                                        ? QStringLiteral(" autoincrement")
                                        : QString());
                    add(6,
                        QStringLiteral("SELECT '%1.%2.' || name, type, \"notnull\", dflt_value, pk, hidden "
                                       "FROM pragma_table_xinfo('%2', '%1')")
                            .arg(d, name));
                } else if (type == QLatin1String("index") && o[3].isEmpty()) {
                    // A key's own index.
                    add(2, QStringLiteral("SELECT '%1.%2 on %3', group_concat(name, ',') FROM "
                                          "(SELECT name FROM pragma_index_info('%2', '%1') ORDER BY seqno)")
                               .arg(d, name, o[2]));
                } else {
                    out << QStringLiteral("%1.%2 %3: %4").arg(d, name, type, o[3]);
                }
            }
        }
        out.sort();
        return out;
    }
    const QString schemas =
        QStringLiteral("('inventory', 'patient_data', 'billing', 'build_file', 'station', 'password')");
    const auto acl = [](const QString& column) {
        return QStringLiteral(
                   "coalesce(array_to_string(array(SELECT x::text FROM unnest(%1) x ORDER BY 1), ','), '-')")
            .arg(column);
    };
    add(4,
        QStringLiteral(
            "SELECT 'schema', nspname, pg_get_userbyid(nspowner), %1 FROM pg_namespace WHERE nspname IN %2")
            .arg(acl(QStringLiteral("nspacl")), schemas));
    add(5, QStringLiteral(
               "SELECT 'relation', n.nspname || '.' || c.relname, c.relkind, pg_get_userbyid(c.relowner), %1 "
               "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname IN %2 "
               "AND c.relkind NOT IN ('i', 'I', 't', 'c')")
               .arg(acl(QStringLiteral("c.relacl")), schemas));
    add(7,
        QStringLiteral("SELECT 'column', n.nspname || '.' || c.relname || '.' || a.attname, "
                       "format_type(a.atttypid, a.atttypmod), a.attnotnull, pg_get_expr(d.adbin, d.adrelid), "
                       "a.attidentity, %1 FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid "
                       "JOIN pg_namespace n ON n.oid = c.relnamespace LEFT JOIN pg_attrdef d ON d.adrelid = "
                       "a.attrelid AND d.adnum = a.attnum WHERE n.nspname IN %2 AND c.relkind = 'r' "
                       "AND a.attnum > 0 AND NOT a.attisdropped")
            .arg(acl(QStringLiteral("a.attacl")), schemas));
    add(4, QStringLiteral("SELECT 'constraint', n.nspname || '.' || c.relname, con.conname, "
                          "pg_get_constraintdef(con.oid) FROM pg_constraint con JOIN pg_class c ON c.oid = "
                          "con.conrelid JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname IN %1")
               .arg(schemas));
    // An index as a dump and its restoring make it again: the server keeps
    // the condition of a partial index as it read it, and writes it out in
    // a form it reads back otherwise (a hospital's restored backup holds
    // that form, equal in meaning).
    QList<QStringList> indexes;
    c.forEach(QStringLiteral("SELECT schemaname, indexname, indexdef FROM pg_indexes WHERE schemaname IN %1")
                  .arg(schemas),
              {}, [&](const db::Row& r) {
                  indexes << QStringList{r.text(0), r.text(1), r.text(2)};
              });
    {
        db::Transaction tx(c);
        const QString again = QStringLiteral("pharmacy_index_again");
        for (const QStringList& ix : indexes) {
            QString sql = ix[2];
            sql.replace(QStringLiteral("INDEX %1 ON ").arg(ix[1]), QStringLiteral("INDEX %1 ON ").arg(again));
            c.execute(sql);
            out << QStringLiteral("index %1: ").arg(ix[1]) +
                       c.scalar(QStringLiteral(
                                    "SELECT indexdef FROM pg_indexes WHERE schemaname = ? AND indexname = ?"),
                                {ix[0], again})
                           .toString()
                           .replace(again, ix[1]);
            c.execute(QStringLiteral("DROP INDEX %1.%2").arg(ix[0], again));
        }
    }
    add(7, QStringLiteral("SELECT 'sequence', schemaname || '.' || sequencename, data_type, start_value, "
                          "increment_by, max_value, cycle FROM pg_sequences WHERE schemaname IN %1")
               .arg(schemas));
    add(2, QStringLiteral("SELECT 'statistics', pg_get_statisticsobjdef(s.oid) FROM pg_statistic_ext s "
                          "JOIN pg_namespace n ON n.oid = s.stxnamespace WHERE n.nspname IN %1")
               .arg(schemas));
    add(4,
        QStringLiteral("SELECT 'function', pg_get_functiondef(p.oid), pg_get_userbyid(p.proowner), %1 "
                       "FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace WHERE n.nspname IN %2")
            .arg(acl(QStringLiteral("p.proacl")), schemas));
    add(3, QStringLiteral(
               "SELECT 'trigger', tgname, tgrelid::regclass::text FROM pg_trigger t JOIN pg_class c ON "
               "c.oid = t.tgrelid JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname IN %1 "
               "AND NOT t.tgisinternal")
               .arg(schemas));
    add(5, QStringLiteral(
               "SELECT 'default rights', pg_get_userbyid(defaclrole), "
               "coalesce(defaclnamespace::regnamespace::text, '-'), defaclobjtype, %1 FROM pg_default_acl")
               .arg(acl(QStringLiteral("defaclacl"))));
    out.sort();
    return out;
}

// The lines only one of the two descriptions holds.
QString difference(const QStringList& expected, const QStringList& actual) {
    QStringList lines;
    for (const QString& l : expected)
        if (!actual.contains(l)) lines << QStringLiteral("missing: ") + l.left(400);
    for (const QString& l : actual)
        if (!expected.contains(l)) lines << QStringLiteral("extra:   ") + l.left(400);
    return lines.mid(0, 40).join(QLatin1Char('\n'));
}

// What a table holds: its columns, its rows and a digest of their values.
struct Contents {
    QStringList columns;
    int rows = 0;
    QByteArray digest;
    bool operator==(const Contents& o) const { return rows == o.rows && digest == o.digest; }
};

// The tables of the six databases (but the schema version's) and their
// columns.
QMap<QString, QStringList> tablesOf(db::Connection& c) {
    QMap<QString, QStringList> tables;
    for (const QString& d : db::hospitalDatabases()) {
        const QString sql =
            onSQLite()
                ? QStringLiteral(
                      "SELECT m.name, p.name FROM %1.sqlite_master m JOIN pragma_table_info(m.name, '%1') p "
                      "WHERE m.type = 'table' ORDER BY m.name, p.cid")
                      .arg(d)
                : QStringLiteral(
                      "SELECT table_name, column_name FROM information_schema.columns WHERE "
                      "table_schema = '%1' ORDER BY table_name, ordinal_position")
                      .arg(d.toLower());
        c.forEach(sql, {}, [&](const db::Row& r) {
            if (r.text(0).compare(QLatin1String("pharmacy_schema"), Qt::CaseInsensitive) == 0) return;
            tables[d + QLatin1Char('.') + r.text(0)] << r.text(1);
        });
    }
    return tables;
}

// What every table holds, read through `columns` of each (those of the
// databases as they were, for the same databases upgraded).
QMap<QString, Contents> contentsOf(db::Connection& c, const QMap<QString, QStringList>& columns) {
    QMap<QString, Contents> out;
    for (auto t = columns.begin(); t != columns.end(); ++t) {
        QStringList quoted;
        for (const QString& col : t.value()) quoted << QLatin1Char('"') + col + QLatin1Char('"');
        const QString table = t.key().section(QLatin1Char('.'), 0, 0) + QStringLiteral(".\"") +
                              t.key().section(QLatin1Char('.'), 1) + QLatin1Char('"');
        QStringList rows;
        c.forEach(QStringLiteral("SELECT %1 FROM %2").arg(quoted.join(QStringLiteral(", ")), table), {},
                  [&](const db::Row& r) {
                      QStringList values;
                      for (int i = 0; i < quoted.size(); ++i)
                          values << (r.isNull(i) ? QStringLiteral("<null>") : r.value(i).toString());
                      rows << values.join(QChar(0x1f));
                  });
        rows.sort();
        out[t.key()] = {
            t.value(), int(rows.size()),
            QCryptographicHash::hash(rows.join(QChar(0x1e)).toUtf8(), QCryptographicHash::Sha256)};
    }
    return out;
}

// The schema and the rows of the databases a place holds, read through a
// connection closed again (an upgrade on PostgreSQL refuses while a
// connection of the program is open).
struct Snapshot {
    int version = -1;
    QStringList schema;
    QMap<QString, QStringList> columns;
    QMap<QString, Contents> contents;
};

Snapshot snapshot(const db::ConnectionSettings& place, const QMap<QString, QStringList>& columns = {}) {
    auto c = db::Connection::open(place);
    Snapshot s;
    s.version = db::schema_version::stored(*c);
    s.schema = describeSchema(*c);
    s.columns = tablesOf(*c);
    s.contents = contentsOf(*c, columns.isEmpty() ? s.columns : columns);
    return s;
}

QString describeFailure(const std::function<void()>& f) {
    return failureOf(f).first;
}

// The tables a step retires on purpose, with the version whose step does:
// what they held is kept in another form (version 25 counts wrong passwords
// from the checks on file, and version 24's counts become checks on file:
// theCountsOfWrongPasswordsAreKept shows them).
struct Retired {
    QString table;
    int version;
};
const Retired kRetired[] = {{QStringLiteral("password.pharmacy_password_failures"), 25}};

// `tables` less those the upgrade from `version` retires.
template <typename T>
QMap<QString, T> keptThroughUpgrade(QMap<QString, T> tables, int version) {
    for (const Retired& r : kRetired)
        if (version < r.version) tables.remove(r.table);
    return tables;
}

int totalRows(const QMap<QString, Contents>& contents) {
    int n = 0;
    for (const Contents& c : contents) n += c.rows;
    return n;
}

}  // namespace

class TestUpgrade : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> tdb;
    QStringList fresh_;

    // The released versions this test has the databases of.
    static QList<int> releasedVersions() {
        QList<int> versions;
        for (const QString& name : QDir(kReleased).entryList({QStringLiteral("schema-*")}, QDir::Dirs))
            versions << name.mid(7).toInt();
        std::sort(versions.begin(), versions.end());
        return versions;
    }

    // A new place holding the databases of the released `version`, owned by
    // the test's owner role and, on PostgreSQL, with the rights that
    // version's "grant" gave the test's program role.
    db::ConnectionSettings released(int version) {
        const db::ConnectionSettings place = tdb->emptyPlace();
        const QString folder = QStringLiteral("%1/schema-%2").arg(kReleased).arg(version);
        if (onSQLite()) {
            QDir().mkpath(place.dataFolder);
            QFile::setPermissions(place.dataFolder,
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            for (const QString& dump :
                 QDir(folder + QStringLiteral("/sqlite")).entryList({QStringLiteral("*.sql")}))
                runScript(place, QDir(place.dataFolder).filePath(dump.chopped(4) + QStringLiteral(".db")),
                          statementsOf(readText(folder + QStringLiteral("/sqlite/") + dump)));
            return place;
        }
        QStringList statements;
        for (QString sql : statementsOf(readText(folder + QStringLiteral("/postgresql.sql")))) {
            if (sql.contains(QLatin1String("fixture_program"))) {
                if (tdb->programRole().isEmpty()) continue;
                sql.replace(QLatin1String("fixture_program"), tdb->programRole());
            }
            statements << sql.replace(QLatin1String("fixture_owner"), place.user);
        }
        runScript(place, QString(), statements);
        return place;
    }

    // A new place with new databases of this program, the program role
    // given its rights as "pharmacy-db grant" gives them.
    db::ConnectionSettings created() {
        const db::ConnectionSettings place = tdb->emptyPlace();
        auto c = hospitaldb::create(place);
        if (!tdb->programRole().isEmpty()) hospitaldb::grantProgramRole(*c, tdb->programRole());
        return place;
    }

    // What new databases of this program are: what every upgrade must make.
    const QStringList& freshSchema() {
        if (fresh_.isEmpty()) fresh_ = snapshot(created()).schema;
        return fresh_;
    }

    // The settings of a workstation of `owner`'s hospital: the program role.
    db::ConnectionSettings programSettings(const db::ConnectionSettings& owner) const {
        db::ConnectionSettings program = owner;
        if (!tdb->programRole().isEmpty()) {
            program.user = tdb->programRole();
            program.password = tdb->settings().password;
        }
        return program;
    }

    static int versionOf(const db::ConnectionSettings& place) {
        auto c = db::Connection::open(place);
        return db::schema_version::stored(*c);
    }

    // The copies an upgrade keeps on SQLite, put in place of the files in a
    // folder of their own: the hospital as it was.
    db::ConnectionSettings restoredCopies(const db::ConnectionSettings& place, int version) {
        db::ConnectionSettings restored = tdb->emptyPlace();
        QDir().mkpath(restored.dataFolder);
        for (const QString& name : QStringList{QStringLiteral("pharmacy")} + db::hospitalDatabases()) {
            const QString file = name + QStringLiteral(".db");
            const QString copy =
                QDir(place.dataFolder).filePath(file + QStringLiteral(".schema-%1").arg(version));
            if (!QFile::copy(copy, QDir(restored.dataFolder).filePath(file))) return {};
        }
        return restored;
    }

private Q_SLOTS:
    void initTestCase() {
        tdb = std::make_unique<TestDatabase>();
        hospitaldb::registerProcedures();
    }
    void cleanupTestCase() { tdb.reset(); }

    // Every version from the oldest release on has its step, in order, up
    // to this program's; and the oldest release's databases are here to
    // upgrade.
    void everyVersionHasItsStep() {
        QList<int> versions;
        for (const hospitaldb::UpgradeStep& s : hospitaldb::upgradeSteps()) versions << s.version;
        QList<int> expected;
        for (int v = hospitaldb::kOldestUpgradableVersion + 1; v <= hospitaldb::kSchemaVersion; ++v)
            expected << v;
        QCOMPARE(versions, expected);
        QVERIFY(releasedVersions().contains(hospitaldb::kOldestUpgradableVersion));
        QVERIFY(releasedVersions().last() <= hospitaldb::kSchemaVersion);
    }

    // A released hospital upgraded holds what new databases hold, and every
    // row it held; the program opens it, and a second upgrade has nothing
    // to do.  On SQLite the copies kept beside the files are the hospital
    // as it was.
    void aReleasedHospitalUpgradesKeepingEveryRow_data() {
        QTest::addColumn<int>("version");
        for (int v : releasedVersions()) QTest::addRow("schema %d", v) << v;
    }
    void aReleasedHospitalUpgradesKeepingEveryRow() {
        QFETCH(int, version);
        const db::ConnectionSettings place = released(version);
        const Snapshot before = snapshot(place);
        QCOMPARE(before.version, version);
        QVERIFY(totalRows(before.contents) > 300);
        if (version < hospitaldb::kSchemaVersion) {
            const QString refused = describeFailure([&] { hospitaldb::open(place); });
            QVERIFY2(refused.contains(QLatin1String("\"pharmacy-db upgrade\"")), qPrintable(refused));
        }

        hospitaldb::UpgradeResult r;
        const QString failed = describeFailure([&] { r = hospitaldb::upgrade(place); });
        QVERIFY2(failed == QLatin1String("<no error>"), qPrintable(failed));
        QCOMPARE(r.from, version);
        QCOMPARE(r.to, hospitaldb::kSchemaVersion);
        if (!tdb->programRole().isEmpty()) QCOMPARE(r.programRoles, QStringList{tdb->programRole()});

        const Snapshot after = snapshot(place, keptThroughUpgrade(before.columns, version));
        QCOMPARE(after.version, hospitaldb::kSchemaVersion);
        QVERIFY2(after.schema == freshSchema(), qPrintable(difference(freshSchema(), after.schema)));
        const QMap<QString, Contents> kept = keptThroughUpgrade(before.contents, version);
        for (auto t = kept.begin(); t != kept.end(); ++t) {
            QVERIFY2(after.contents.contains(t.key()), qPrintable(t.key()));
            QCOMPARE(after.contents.value(t.key()).rows, t.value().rows);
            QVERIFY2(after.contents.value(t.key()) == t.value(),
                     qPrintable(t.key() + QStringLiteral(" changed")));
        }
        {
            auto c = hospitaldb::open(place);
            QVERIFY(c->damagedFiles().isEmpty());
        }

        if (onSQLite()) {
            QCOMPARE(r.copies.size(), 7);
            for (const QString& copy : r.copies)
                QCOMPARE(QFile::permissions(copy) & ~(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                      QFileDevice::ReadUser | QFileDevice::WriteUser),
                         QFileDevice::Permissions());
            const db::ConnectionSettings restored = restoredCopies(place, version);
            QVERIFY(!restored.dataFolder.isEmpty());
            const Snapshot copies = snapshot(restored);
            QCOMPARE(copies.version, version);
            QCOMPARE(copies.schema, before.schema);
            QVERIFY(copies.contents == before.contents);
        } else {
            QVERIFY(r.copies.isEmpty());
        }

        const hospitaldb::UpgradeResult again = hospitaldb::upgrade(place);
        QCOMPARE(again.from, hospitaldb::kSchemaVersion);
        QCOMPARE(again.to, hospitaldb::kSchemaVersion);
        QVERIFY(again.copies.isEmpty());
    }

    // After the upgrade the program works in the hospital as its program
    // role: the demo's pharmacist logs on, and a charge slip is posted.
    void anUpgradedHospitalLogsOnAndDispenses() {
        const db::ConnectionSettings owner = released(hospitaldb::kOldestUpgradableVersion);
        hospitaldb::upgrade(owner);
        auto c = hospitaldb::open(programSettings(owner));
        c->setClock([] { return fixedNow(); });
        const auto user = LogOnDialog::CheckPassword(*c, QStringLiteral("15"), QStringLiteral("1001"),
                                                     QStringLiteral("PHARMA"), TestDatabase::cipherKey(),
                                                     TestDatabase::cipherSeed());
        QVERIFY(user);
        QCOMPARE(user->name, QStringLiteral("Maria L. Santos"));
        QVERIFY(!LogOnDialog::CheckPassword(*c, QStringLiteral("15"), QStringLiteral("1001"),
                                            QStringLiteral("WRONG"), TestDatabase::cipherKey(),
                                            TestDatabase::cipherSeed()));

        const auto stock = [&] {
            return c
                ->scalar(
                    QStringLiteral("SELECT StockOnHand FROM Inventory.tbInvent WHERE ItemID = '14004' AND "
                                   "LocationID = '20'"))
                .toDouble();
        };
        const double stockBefore = stock();
        StockCardPosting line;
        line.idNum = QStringLiteral("26001001");
        line.itemId = QStringLiteral("14004");
        line.transDate = fixedNow();
        line.quantity = 3;
        line.amount = 36;
        line.userId = user->employeeCode;
        line.locationId = QStringLiteral("20");
        line.shift = 1;
        posting::ChargeSlipPosting slip;
        slip.counter = DocumentCounters::dispensingChargeSlipCounter();
        slip.lines = {line};
        const QString number = posting::PostChargeSlip(*c, slip);
        QVERIFY(!number.isEmpty());
        QCOMPARE(
            c->scalar(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvStockcard WHERE RefNum = ? AND "
                                     "ItemID = '14004'"),
                      {number})
                .toInt(),
            1);
        QCOMPARE(stock(), stockBefore - 3);
    }

    // A replacement made before the upgrade, as the release saved it (the
    // receipt's lines marked taken back, its lines on the stock card; its
    // discount was never kept, and nothing on file tells it, so none is made
    // up): its figures stay as they were, and what it gave is a line of the
    // receipt that a credit advice takes back after the upgrade.
    void aReplacementOnFileIsCreditedAfterTheUpgrade() {
        const db::ConnectionSettings owner = released(releasedVersions().last());
        {
            auto c = db::Connection::open(owner);
            c->execute(
                QStringLiteral("UPDATE Inventory.tbPharmaCashStockCard SET QtyReturned = Quantity WHERE "
                               "CISlip = 'PH00004503'"));
            const QString line = QStringLiteral(
                "INSERT INTO Inventory.tbInvStockcard (HospNum, IdNum, CashIDnum, ItemID, TransDate, RefNum, "
                "Quantity, QtyIssued, Amount, UserID, LocationID, RoomID, Shift, PatientType) ");
            c->execute(line + QStringLiteral("SELECT 'CASH', 'CASH', 'CASH', ItemID, ?, CISlip, -Quantity, "
                                             "-Quantity, -Amount, '1001', '20', 'OPD', 2, 'O' FROM "
                                             "Inventory.tbPharmaCashStockCard WHERE CISlip = 'PH00004503'"),
                       {fixedNow()});
            // Four losartan at 53.00 less the type A discount of 20 %.
            c->execute(
                line + QStringLiteral("VALUES ('CASH', 'CASH', 'CASH', 'LOSA50', ?, 'PH00004503', 4, 4, "
                                      "42.50, '1001', '20', 'OPD', 2, 'O')"),
                {fixedNow()});
        }
        hospitaldb::upgrade(owner);
        auto c = hospitaldb::open(programSettings(owner));
        c->setClock([] { return fixedNow(); });
        const qint64 given =
            c->scalar(QStringLiteral("SELECT StockCardID FROM Inventory.tbInvStockcard WHERE RefNum = "
                                     "'PH00004503' AND ItemID = 'LOSA50' AND QtyCredited IS NULL AND "
                                     "COALESCE(Discount, 0) = 0 AND Amount = 42.5"))
                .toLongLong();
        QVERIFY(given != 0);
        db::Recordset offered = c->call(QStringLiteral("Inventory.Pharma_LoadORDetails"),
                                        {QStringLiteral("PH00004503"), QStringLiteral("PH")});
        offered.moveLast();
        QCOMPARE(offered.text(QStringLiteral("Code")), QStringLiteral("LOSA50"));
        QCOMPARE(offered.number(QStringLiteral("Balance")), 4.0);
        QCOMPARE(offered.field(QStringLiteral("StockCardID")).toLongLong(), given);

        cashsales::AdviceLine l;
        l.receipt = QStringLiteral("PH00004503");
        l.givenLineId = given;
        l.code = QStringLiteral("LOSA50");
        l.qtyIssued = 4;
        l.balance = 4;
        l.unitPrice = 10.625;
        l.quantity = 2;
        l.amount = 21.25;
        const QString advice = cashsales::SaveCreditAdvice(*c, {l}, QStringLiteral("Dizon, Carmela V."),
                                                           QStringLiteral("1001"), 1);
        QVERIFY(advice.startsWith(QLatin1String("PH")));
        QCOMPARE(c->scalar(QStringLiteral(
                               "SELECT QtyCredited FROM Inventory.tbInvStockcard WHERE StockCardID = ?"),
                           {given})
                     .toDouble(),
                 2.0);
        QCOMPARE(
            c->scalar(QStringLiteral("SELECT StockCardID FROM Billing.tbCashCreditAdvise WHERE AdviseNo = ?"),
                      {advice})
                .toLongLong(),
            given);
        // The receipt's cash: sold 170.00, taken back 170.00, 42.50 given,
        // 21.25 credited.
        QCOMPARE(c->scalar(QStringLiteral("SELECT SUM(x.Amount) FROM (%1) x WHERE x.Receipt = 'PH00004503'")
                               .arg(db::RowSourceRegistry::sql(QStringLiteral("Inventory.Pharma_CashSales"))))
                     .toDouble(),
                 21.25);
    }

    // A credit advice on file from a release before advices kept their
    // work shift keeps none after the upgrade (nothing tells it) and is
    // counted as it was: in its day's cash, in the reports of every shift,
    // in no one shift.  An advice made after the upgrade keeps the shift
    // it was made in, and a report of that shift counts it.
    void anAdviceOnFileKeepsNoShift() {
        const db::ConnectionSettings owner = released(releasedVersions().last());
        {
            auto c = db::Connection::open(owner);
            c->execute(
                QStringLiteral("UPDATE Inventory.tbPharmaCashStockCard SET QtyReturned = 1 WHERE CISlip "
                               "= 'PH00004504' AND ItemID = 'LOSA50'"));
            c->execute(
                QStringLiteral(
                    "INSERT INTO Billing.tbCashCreditAdvise (DeptCode, AdviseNo, ORNumber, Payee, ItemID, "
                    "UnitPrice, Quantity, Amount, UserID, CashLineID, TransDate) SELECT 'PH', 'PH900', "
                    "CISlip, "
                    "PatientName, ItemID, 13.25, 1, 13.25, '1001', CashLineID, ? FROM "
                    "Inventory.tbPharmaCashStockCard WHERE CISlip = 'PH00004504' AND ItemID = 'LOSA50'"),
                {fixedNow()});
        }
        hospitaldb::upgrade(owner);
        auto c = hospitaldb::open(programSettings(owner));
        c->setClock([] { return fixedNow(); });
        QVERIFY(
            c->scalar(QStringLiteral("SELECT Shift FROM Billing.tbCashCreditAdvise WHERE AdviseNo = 'PH900'"))
                .isNull());
        // The day's advices as the cash reports read them, in every shift
        // and in each.
        const auto advices = [&](int shift) {
            QString sql = QStringLiteral("SELECT COALESCE(SUM(x.Amount), 0) FROM (%1) x WHERE x.Source = 4")
                              .arg(db::RowSourceRegistry::sql(QStringLiteral("Inventory.Pharma_CashSales")));
            if (shift) sql += QStringLiteral(" AND CAST(x.Shift AS VARCHAR(5)) = '%1'").arg(shift);
            return c->scalar(sql).toDouble();
        };
        QCOMPARE(advices(0), -13.25);
        for (int shift : {1, 2, 3}) QCOMPARE(advices(shift), 0.0);

        db::Recordset line = c->call(QStringLiteral("Inventory.Pharma_LoadORDetails"),
                                     {QStringLiteral("PH00004504"), QStringLiteral("PH")});
        QCOMPARE(line.number(QStringLiteral("Balance")), 9.0);
        cashsales::AdviceLine l;
        l.receipt = QStringLiteral("PH00004504");
        l.lineId = line.field(QStringLiteral("CashLineID")).toLongLong();
        l.code = QStringLiteral("LOSA50");
        l.qtyIssued = 10;
        l.balance = 9;
        l.unitPrice = 13.25;
        l.quantity = 2;
        l.amount = 26.50;
        const QString advice = cashsales::SaveCreditAdvice(*c, {l}, QStringLiteral("Garcia, Ernesto L."),
                                                           QStringLiteral("1001"), 2);
        QCOMPARE(c->scalar(QStringLiteral("SELECT Shift FROM Billing.tbCashCreditAdvise WHERE AdviseNo = ?"),
                           {advice})
                     .toInt(),
                 2);
        QCOMPARE(advices(0), -39.75);
        QCOMPARE(advices(2), -26.50);
        QCOMPARE(advices(1) + advices(3), 0.0);
    }

    // An upgrade that fails half-way says what failed and that the hospital
    // was left at its version, as it was, every row there; on SQLite it
    // leaves no copy of the files behind (they are the files as they still
    // are).  The failures: a step that throws, a statement the database
    // refuses, a disk that fills while the copies are written (the file
    // size limit of the process, on SQLite), the server's session ended
    // (PostgreSQL).
    void aFailedUpgradeSaysSoAndLeavesNoCopy_data() {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("said");  // what the message begins with
        QTest::newRow("a step throws") << "throws"
                                       << "disk full.";
        QTest::newRow("a statement refused") << "refused"
                                             << "";
        if (onSQLite())
            QTest::newRow("the disk fills while the copies are written") << "file size"
                                                                         << "The copy ";
        else
            QTest::newRow("the server's session ends") << "session ends"
                                                       << "";
    }
    void aFailedUpgradeSaysSoAndLeavesNoCopy() {
        QFETCH(QString, failure);
        QFETCH(QString, said);
        const int version = hospitaldb::kOldestUpgradableVersion;
        const db::ConnectionSettings place = released(version);
        const Snapshot before = snapshot(place);
        QList<hospitaldb::UpgradeStep> steps = hospitaldb::upgradeSteps();
        steps << hospitaldb::UpgradeStep{
            hospitaldb::kSchemaVersion + 1, [&](db::Connection& c) {
                c.execute(QStringLiteral("CREATE TABLE Inventory.tbHalfWay (A INTEGER)"));
                c.execute(QStringLiteral("DELETE FROM Inventory.tbInvStockcard"));
                c.execute(QStringLiteral("ALTER TABLE Inventory.tbInvent ADD COLUMN HalfWay INTEGER"));
                if (failure == QLatin1String("refused"))
                    c.execute(QStringLiteral("INSERT INTO Inventory.tbNoSuchTable (A) VALUES (1)"));
                if (failure == QLatin1String("session ends"))
                    c.execute(QStringLiteral("SELECT pg_terminate_backend(pg_backend_pid())"));
                throw AppError(QStringLiteral("step"), QStringLiteral("disk full"));
            }};
        QString message;
        {
            // Writes past the limit fail as on a full disk (the signal that
            // would end the process is ignored): the first copy fits, the
            // second does not.
            struct rlimit was {};
            const bool limited = failure == QLatin1String("file size");
            if (limited) {
                QVERIFY(QFileInfo(QDir(place.dataFolder).filePath(QStringLiteral("Inventory.db"))).size() >
                        256 * 1024);
                getrlimit(RLIMIT_FSIZE, &was);
                std::signal(SIGXFSZ, SIG_IGN);
                struct rlimit small = was;
                small.rlim_cur = 200 * 1024;
                setrlimit(RLIMIT_FSIZE, &small);
            }
            message = describeFailure([&] { hospitaldb::upgrade(place, steps); });
            if (limited) setrlimit(RLIMIT_FSIZE, &was);
        }
        const QString left =
            QStringLiteral(
                "  Nothing was upgraded: the hospital databases in %1 were left at schema version %2, as "
                "they were.")
                .arg(onSQLite() ? QDir::toNativeSeparators(place.dataFolder)
                                : place.databaseName + QStringLiteral(" on ") + place.host)
                .arg(version);
        QVERIFY2(message.startsWith(said) && message.endsWith(left), qPrintable(message));
        QVERIFY2(!message.contains(QLatin1String("Unable to")), qPrintable(message));
        if (failure == QLatin1String("file size"))
            QVERIFY2(
                message.contains(
                    QStringLiteral(".db.schema-%1 of the database file cannot be written: ").arg(version)),
                qPrintable(message));

        const Snapshot after = snapshot(place);
        QCOMPARE(after.version, version);
        QVERIFY2(after.schema == before.schema, qPrintable(difference(before.schema, after.schema)));
        QVERIFY(after.contents == before.contents);
        if (onSQLite())
            QCOMPARE(QDir(place.dataFolder).entryList({QStringLiteral("*.schema-*")}), QStringList());
        // And the upgrade goes through afterwards.
        QCOMPARE(hospitaldb::upgrade(place).to, hospitaldb::kSchemaVersion);
    }

    // Version 24 kept each employee's wrong passwords in a row, and a wait
    // begun, in a table of its own: the upgrade carries them into the
    // checks on file.  An employee kept waiting still waits; a count goes
    // on from where it was; a wait already over started the count again, as
    // it did there.
    void theCountsOfWrongPasswordsAreKept() {
        if (onSQLite()) QSKIP("the server keeps the counts of wrong passwords");
        const db::ConnectionSettings owner = released(24);
        {
            auto c = db::Connection::open(owner);
            c->execute(QStringLiteral(
                "INSERT INTO password.pharmacy_password_failures (Employee, Failures, LockedUntil) VALUES "
                "('1001', 5, now() + interval '4 minutes'), ('7007', 3, NULL), "
                "('7008', 5, now() - interval '1 minute')"));
        }
        hospitaldb::upgrade(owner);
        auto c = hospitaldb::open(programSettings(owner));
        const auto check = [&](const QString& employee, const QString& password) {
            return whoLogsOn(*c, employee, password);
        };
        QCOMPARE(
            check(QStringLiteral("1001"), QStringLiteral("PHARMA")),
            QStringLiteral("Too many wrong passwords were typed for employee 1001.  The employee must wait 4 "
                           "minutes before the password can be tried again."));
        QCOMPARE(check(QStringLiteral("7007"), QStringLiteral("X")), QStringLiteral("nobody"));
        QCOMPARE(
            check(QStringLiteral("7007"), QStringLiteral("X")),
            QStringLiteral("The password is not correct, and it was the last wrong password allowed in a row "
                           "for employee 7007.  The employee must now wait 5 minutes before the password can "
                           "be tried again."));
        for (int i = 0; i < 4; ++i)
            QCOMPARE(check(QStringLiteral("7008"), QStringLiteral("X")), QStringLiteral("nobody"));
        // The version 24 table is gone.
        QCOMPARE(
            c->scalar(QStringLiteral("SELECT to_regclass('password.pharmacy_password_failures') IS NULL"))
                .toBool(),
            true);
    }

    // The refusals an upgraded hospital keeps are bounded as a new one's
    // are: the policy gets its two bounds with their defaults, and an
    // employee's wrong passwords past the bound go, the oldest first.
    void theRefusalsAreBoundedAfterTheUpgrade() {
        if (onSQLite()) QSKIP("the server keeps the refusals");
        const db::ConnectionSettings owner = released(24);
        hospitaldb::upgrade(owner);
        {
            auto o = db::Connection::open(owner);
            const db::Recordset policy =
                o->query(QStringLiteral("SELECT MaxRefusals, MaxRefusalsPerEmployee FROM %1")
                             .arg(hospitaldb::kPasswordCheckPolicy));
            QCOMPARE(policy.number(QStringLiteral("MaxRefusals")), double(hospitaldb::kMaxRefusals));
            QCOMPARE(policy.number(QStringLiteral("MaxRefusalsPerEmployee")),
                     double(hospitaldb::kMaxRefusalsPerEmployee));
            o->execute(QStringLiteral("UPDATE %1 SET MaxRefusalsPerEmployee = 3")
                           .arg(hospitaldb::kPasswordCheckPolicy));
        }
        auto c = hospitaldb::open(programSettings(owner));
        for (int i = 0; i < 8; ++i) whoLogsOn(*c, QStringLiteral("1001"), QStringLiteral("WRONG"));
        auto o = db::Connection::open(owner);
        QCOMPARE(
            o->scalar(QStringLiteral("SELECT string_agg(Reason, ',' ORDER BY Seq) FROM %1 WHERE Employee = "
                                     "'1001'")
                          .arg(hospitaldb::kPasswordCheckRefusals))
                .toString(),
            QStringLiteral("waiting,waiting,waiting"));
    }

    // A session that holds a table of the hospital databases and is not a
    // workstation (psql, a backup) holds the upgrade up: the upgrade names
    // it, waits, and goes on once it is gone.  On SQLite, another program
    // that reads a file in a transaction of its own (the sqlite3 shell).
    void aWaitForAnotherSessionIsTold() {
        const db::ConnectionSettings place = released(hospitaldb::kOldestUpgradableVersion);
        QString expected;
        std::function<void()> release;
        std::unique_ptr<RawSession> session;
        const QString file =
            QDir::toNativeSeparators(QDir(place.dataFolder).absoluteFilePath(QStringLiteral("Inventory.db")));
        const QString shell = QStringLiteral("shell-") + QUuid::createUuid().toString(QUuid::Id128);
        if (onSQLite()) {
            QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), shell);
            d.setDatabaseName(file);
            QVERIFY(d.open());
            QSqlQuery q(d);
            QVERIFY(q.exec(QStringLiteral("BEGIN")));
            QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM tbInvent")) && q.next());
            release = [shell] { QSqlQuery(QSqlDatabase::database(shell)).exec(QStringLiteral("ROLLBACK")); };
            expected = QStringLiteral(
                           "The upgrade waits for another program that uses %1 (the sqlite3 shell, say, "
                           "or a copy being made).  It goes on once that program lets the file go; if it "
                           "holds on too long, the upgrade stops and changes nothing.")
                           .arg(file);
        } else {
            session = std::make_unique<RawSession>(place, QStringLiteral("nightly-backup"));
            session->run(QStringLiteral("BEGIN"));
            session->run(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvent"));
            const QString process = session->run(QStringLiteral("SELECT pg_backend_pid()")).toString();
            const QString address =
                session->run(QStringLiteral("SELECT host(inet_client_addr())")).toString();
            release = [&] { session->run(QStringLiteral("ROLLBACK")); };
            expected = QStringLiteral(
                           "The upgrade waits for a session that uses the hospital databases and is no "
                           "workstation of the program: nightly-backup (role %1, %2, server process %3).  "
                           "It goes on once it ends what it is doing (its transaction); Ctrl+C stops "
                           "the upgrade and changes nothing.")
                           .arg(place.user,
                                address.isEmpty() ? QStringLiteral("address unknown")
                                                  : QStringLiteral("from ") + address,
                                process);
        }
        QStringList told;
        const hospitaldb::UpgradeResult r =
            hospitaldb::upgrade(place, hospitaldb::upgradeSteps(), [&](const QString& text) {
                told << text;
                // The session ends its transaction once the wait is told.
                release();
            });
        QSqlDatabase::removeDatabase(shell);
        QCOMPARE(r.to, hospitaldb::kSchemaVersion);
        QCOMPARE(told, QStringList{expected});
    }

    // What an upgrade refuses, with what to do, changing nothing.
    void whatIsNotUpgradedIsToldWhy_data() {
        QTest::addColumn<int>("version");  // the databases' version; -1 none
        QTest::addColumn<bool>("noSteps");
        QTest::addColumn<QString>("why");
        const int v = hospitaldb::kSchemaVersion;
        QTest::newRow("a later release's")
            << v + 1 << false
            << QStringLiteral(" has schema version %1, newer than this program knows (version %2)")
                   .arg(v + 1)
                   .arg(v);
        QTest::newRow("from before the first release")
            << hospitaldb::kOldestUpgradableVersion - 1 << false
            << QStringLiteral(
                   " has schema version %1, from before the first release; \"pharmacy-db upgrade\" "
                   "brings databases of version %2 and later up to date, not this one.  Create a new "
                   "database.")
                   .arg(hospitaldb::kOldestUpgradableVersion - 1)
                   .arg(hospitaldb::kOldestUpgradableVersion);
        QTest::newRow("not this program's")
            << -1 << false << QStringLiteral(" was not created by this program.");
        QTest::newRow("a version without its step")
            << hospitaldb::kOldestUpgradableVersion << true
            << QStringLiteral("The upgrade has no step from schema version %1 to %2.")
                   .arg(hospitaldb::kOldestUpgradableVersion)
                   .arg(hospitaldb::kOldestUpgradableVersion + 1);
    }
    void whatIsNotUpgradedIsToldWhy() {
        QFETCH(int, version);
        QFETCH(bool, noSteps);
        QFETCH(QString, why);
        const db::ConnectionSettings place = created();
        {
            auto c = db::Connection::open(place);
            if (version < 0)
                c->execute(QStringLiteral("DROP TABLE Inventory.pharmacy_schema"));
            else
                db::schema_version::write(*c, version);
        }
        const Snapshot before = snapshot(place);
        const QString refused =
            describeFailure([&] { noSteps ? hospitaldb::upgrade(place, {}) : hospitaldb::upgrade(place); });
        QVERIFY2(refused.contains(why), qPrintable(refused));
        const Snapshot after = snapshot(place);
        QCOMPARE(after.version, before.version);
        QCOMPARE(after.schema, before.schema);
    }

    void aCurrentHospitalHasNothingToDo() {
        const db::ConnectionSettings place = created();
        const hospitaldb::UpgradeResult r = hospitaldb::upgrade(place);
        QCOMPARE(r.from, hospitaldb::kSchemaVersion);
        QCOMPARE(r.to, hospitaldb::kSchemaVersion);
        QVERIFY(r.copies.isEmpty());
        QVERIFY(r.programRoles.isEmpty());
        if (onSQLite())
            QCOMPARE(QDir(place.dataFolder).entryList({QStringLiteral("*.schema-*")}), QStringList());
    }

    // PostgreSQL: the upgrade is the owner's, and waits for no workstation
    // still at work.
    void onPostgreSQLTheOwnerUpgradesAlone_data() {
        QTest::addColumn<bool>("asProgram");
        QTest::newRow("the program role upgrades") << true;
        QTest::newRow("a workstation is connected") << false;
    }
    void onPostgreSQLTheOwnerUpgradesAlone() {
        QFETCH(bool, asProgram);
        if (onSQLite()) QSKIP("roles and sessions of a PostgreSQL server");
        if (tdb->programRole().isEmpty()) QSKIP("no program role on this server");
        const int version = hospitaldb::kOldestUpgradableVersion;
        const db::ConnectionSettings place = released(version);
        db::ConnectionSettings other = place;
        other.user = tdb->programRole();
        other.password = tdb->settings().password;
        other.workstation = QStringLiteral("PHARM-WS-07");
        QString refused;
        if (asProgram) {
            refused = describeFailure([&] { hospitaldb::upgrade(other); });
            QCOMPARE(refused, QStringLiteral(
                                  "The hospital databases in %1 belong to the role %2, but the settings name "
                                  "the role %3.  Upgrade them as their owner (pharmacy-db --settings with "
                                  "the owner's settings file).")
                                  .arg(place.databaseName, place.user, other.user));
        } else {
            auto workstation = db::Connection::open(other);
            refused = describeFailure([&] { hospitaldb::upgrade(place); });
            QCOMPARE(refused, QStringLiteral("The program is connected to the database %1 from a workstation "
                                             "(PHARM-WS-07).  Close it there, then upgrade.")
                                  .arg(place.databaseName));
        }
        QCOMPARE(versionOf(place), version);
    }

    // The step helpers make tables, columns and indexes as the schema
    // defines them, and only where they are missing.
    void theStepHelpersMakeWhatTheSchemaDefines() {
        const hospitaldb::Schema& schema = hospitaldb::Schema::instance();
        // A table with indexes (and statistics, on PostgreSQL), a column no
        // index or key holds, and an index of another table.
        const hospitaldb::Table* withStatistics = nullptr;
        for (const hospitaldb::Table& t : schema.tables())
            if (!t.statistics.isEmpty() && t.indexes.size() > 1) withStatistics = &t;
        QVERIFY(withStatistics);
        const hospitaldb::Table* indexed = schema.find(QStringLiteral("Inventory.tbInvStockcard"));
        QVERIFY(indexed && !indexed->indexes.isEmpty());
        const QString index = hospitaldb::Schema::indexName(*indexed, int(indexed->indexes.size()) - 1);
        const hospitaldb::Table* withColumn = schema.find(QStringLiteral("Patient_Data.tbHospitalInfo"));
        QVERIFY(withColumn);
        const QString column = QStringLiteral("Address1");

        const db::ConnectionSettings place = created();
        {
            auto c = db::Connection::open(place);
            db::Transaction tx(*c);
            c->execute(QStringLiteral("DROP TABLE ") + withStatistics->qualifiedName());
            c->execute(
                QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(withColumn->qualifiedName(), column));
            c->execute(QStringLiteral("DROP INDEX %1.%2").arg(indexed->database, index));
            tx.commit();
        }
        QList<hospitaldb::UpgradeStep> steps = hospitaldb::upgradeSteps();
        steps << hospitaldb::UpgradeStep{
            hospitaldb::kSchemaVersion + 1, [&](db::Connection& c) {
                // Twice: what is there already is left alone.
                for (int i = 0; i < 2; ++i) {
                    hospitaldb::step::createTable(c, withStatistics->qualifiedName());
                    hospitaldb::step::addColumn(c, withColumn->qualifiedName(), column);
                    hospitaldb::step::createIndex(c, indexed->qualifiedName(), index);
                }
            }};
        QCOMPARE(hospitaldb::upgrade(place, steps).to, hospitaldb::kSchemaVersion + 1);
        const Snapshot after = snapshot(place);
        QVERIFY2(after.schema == freshSchema(), qPrintable(difference(freshSchema(), after.schema)));

        const auto refusal = [&](const std::function<void(db::Connection&)>& f) {
            auto c = db::Connection::open(place);
            return describeFailure([&] { f(*c); });
        };
        QCOMPARE(refusal([](db::Connection& c) {
                     hospitaldb::step::createTable(c, QStringLiteral("Inventory.tbNone"));
                 }),
                 QStringLiteral("The schema has no table Inventory.tbNone."));
        QCOMPARE(refusal([&](db::Connection& c) {
                     hospitaldb::step::addColumn(c, withColumn->qualifiedName(), QStringLiteral("Nothing"));
                 }),
                 QStringLiteral("The table %1 has no column Nothing in the schema.")
                     .arg(withColumn->qualifiedName()));
        QCOMPARE(
            refusal([&](db::Connection& c) {
                hospitaldb::step::createIndex(c, indexed->qualifiedName(), QStringLiteral("ix_none"));
            }),
            QStringLiteral("The table %1 has no index ix_none in the schema.").arg(indexed->qualifiedName()));
    }

    // pharmacy-db upgrade, as the owner's guide has the hospital's administrator
    // run it: check names the command, the upgrade says what it did, a
    // second one that there is nothing to do, and check is content.
    void theToolUpgradesAndSaysSo() {
        const int version = hospitaldb::kOldestUpgradableVersion;
        db::ConnectionSettings place = released(version);
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("owner.ini"));
        place.save(ini);
        const auto tool = [&](const QString& command) {
            return runProgram(QStringLiteral(PHARMACY_DB_TOOL), {QStringLiteral("--settings"), ini, command});
        };
        ToolRun run = tool(QStringLiteral("check"));
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.output.contains(
                     QStringLiteral("has schema version %1, but this program needs version %2.  Bring "
                                    "it up to date with \"pharmacy-db upgrade\"")
                         .arg(version)
                         .arg(hospitaldb::kSchemaVersion)),
                 qPrintable(run.output));

        run = tool(QStringLiteral("upgrade"));
        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        QStringList expected = {
            QStringLiteral("Upgraded the hospital databases from schema version %1 to %2.")
                .arg(version)
                .arg(hospitaldb::kSchemaVersion)};
        if (onSQLite()) {
            expected << QStringLiteral(
                "The files as they were are kept beside them, to be removed once the hospital "
                "works with this release:");
            for (const QString& name : QStringList{QStringLiteral("pharmacy")} + db::hospitalDatabases())
                expected << QStringLiteral("  ") +
                                QDir(place.dataFolder)
                                    .filePath(name + QStringLiteral(".db.schema-%1").arg(version));
        } else if (!tdb->programRole().isEmpty()) {
            expected << QStringLiteral("The role %1 may work in %2 on %3 as the program does.")
                            .arg(tdb->programRole(), place.databaseName, place.host);
        }
        QCOMPARE(run.output.trimmed().split(QLatin1Char('\n')), expected);

        // Run again: nothing to do, and the copies still kept are named
        // (an upgrade stopped before it said so told nobody of them).
        run = tool(QStringLiteral("upgrade"));
        QCOMPARE(run.exitCode, 0);
        QStringList again = {
            QStringLiteral("The hospital databases in %1 are at schema version %2 already: nothing to do.")
                .arg(onSQLite() ? place.dataFolder : place.databaseName + QStringLiteral(" on ") + place.host)
                .arg(hospitaldb::kSchemaVersion)};
        if (onSQLite()) {
            again << QStringLiteral(
                "Copies of the files as an earlier upgrade found them are kept beside them, to be removed "
                "once "
                "the hospital works with this release:");
            QStringList copies;
            for (const QString& name : QStringList{QStringLiteral("pharmacy")} + db::hospitalDatabases())
                copies << QStringLiteral("  ") +
                              QDir(place.dataFolder)
                                  .filePath(name + QStringLiteral(".db.schema-%1").arg(version));
            copies.sort();
            again << copies;
        }
        QCOMPARE(run.output.trimmed().split(QLatin1Char('\n')), again);
        run = tool(QStringLiteral("check"));
        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        QCOMPARE(run.output.trimmed(), QStringLiteral("The hospital databases are ready (schema version %1).")
                                           .arg(hospitaldb::kSchemaVersion));
    }
};

PHARMACY_TEST_MAIN(TestUpgrade)
#include "tst_upgrade.moc"
