// Setting up an installation with pharmacy-db, as a hospital's IT person
// does: the settings file and its cipher, the databases' files, an
// interrupted creation, the check, the employees who log on; and on
// PostgreSQL (a server of the tests' own, whose superuser makes roles) the
// owner and program roles, what the program role may not do, and what the
// server refused when it refuses a log-on or a right.

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <thread>

#include "hospitaldb/Database.h"
#include "hospitaldb/Schema.h"
#include "platform/base/AppError.h"
#include "platform/base/PasswordCipher.h"
#include "platform/db/SchemaVersion.h"
#include "platform/libraries/LogOnDialog.h"
#include "tests/support/CuttingProxy.h"
#include "tests/support/PasswordChecks.h"
#include "tests/support/PrivateServer.h"
#include "tests/support/StorageFaults.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ToolRun.h"

using namespace testsupport;

namespace {

using Tool = ToolRun;

// The path of the tool comes from the macro PHARMACY_DB_TOOL, so the tests run a real process of
// pharmacy-db and judge it by its output and its exit code. What goes in as input is what an
// option given as "-" reads, as with --password.
Tool runTool(const QStringList& args, const QString& input = QString()) {
    return runProgram(QStringLiteral(PHARMACY_DB_TOOL), args, input);
}

// Used as a mask: a test takes a file's permissions, ANDs them with this and compares with an
// empty set. A file of mode 0600 leaves nothing and passes; one of mode 0640 leaves ReadGroup and
// fails.
QFileDevice::Permissions othersAndGroup() {
    return QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
           QFileDevice::WriteOther | QFileDevice::ExeOther;
}

// The tool stopped by a kill at the `when`th call of `syscall` (strace
// injects it), as a power cut or a kill stops it at that step.
Tool runKilled(const QStringList& args, const QString& syscall, int when) {
    // The trace itself goes to /dev/null, so the output holds what the tool printed. With
    // "renameat2" and 4, three renames are done and the fourth call brings the kill, which leaves
    // three files in place. Callers take an exit code of -1 as the proof that the kill happened;
    // any other code means that the tool ran on to its end.
    return runProgram(QStringLiteral("strace"),
                      QStringList{QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"),
                                  QStringLiteral("/dev/null"), QStringLiteral("-e"),
                                  QStringLiteral("inject=%1:signal=SIGKILL:when=%2").arg(syscall).arg(when),
                                  QStringLiteral(PHARMACY_DB_TOOL)} +
                          args);
}

// A creation's folder in `dataFolder` named after a process that has ended.
QString stagingOfDeadProcess(const QString& dataFolder) {
    // A real process is started and waited for, so that the number belonged to a process and no
    // longer does; a number made up could be that of a running one. It must be read before
    // waitForFinished(), since QProcess gives 0 for a process that is not running. A pid of 4711
    // gives ".creating-4711". Only the name is made here; the caller makes the folder.
    QProcess gone;
    gone.start(QStringLiteral("true"), {});
    gone.waitForStarted();
    const qint64 pid = gone.processId();
    gone.waitForFinished();
    return dataFolder + QStringLiteral("/.creating-%1").arg(pid);
}

// The faults whose command runs as an account that the files' modes stop
// (root's are no bar to root).
bool asAnotherAccount(const QString& fault) {
    // runAt() asks this to choose between a plain run and a run as another account. The prefix
    // takes in both "read-only settings folder" and "read-only data folder". A new fault that
    // rests on file modes must be named here too, or a test run as root would pass straight
    // through it.
    return fault.startsWith(QLatin1String("read-only")) || fault == QLatin1String("unreadable settings") ||
           fault == QLatin1String("unwritable settings") || fault == QLatin1String("no access");
}

// Reads the key from the file itself rather than through ConnectionSettings::load(), so a test
// sees what the tool wrote there. A key that is absent gives an empty string, and as a number 0,
// which the range check on the seed would catch.
QString iniValue(const QString& path, const QString& key) {
    return QSettings(path, QSettings::IniFormat).value(key).toString();
}

bool onPostgreSQL() {
    return backend() == db::Backend::PostgreSQL;
}

}  // namespace

// Qt Test runs the private slots in the order they are declared, once for each row of the slot's
// _data function, with cleanup() after each. The slots share the test database, the private server
// and one temporary folder; what a slot needs beyond that it makes itself. Those that apply to one
// backend only call QSKIP first, before they touch anything.
class TestInstallation : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> tdb;
    // Filled by initTestCase() on PostgreSQL only and empty on SQLite. superuser() and overTcp()
    // dereference it unchecked, so a test may call them only after it has skipped, or branched
    // away from, the SQLite run.
    std::optional<PrivateServer> server;
    QTemporaryDir dir;

    // The folder lasts for the whole run, so a file made by one row is still there for the next.
    // Tests that use one settings file name for several rows remove the file first, since a plain
    // "configure" refuses to change one that holds other values.
    QString path(const QString& name) const { return dir.filePath(name); }
    // The test database emptied, with one employee who may log on.
    void resetWithEmployee(const QString& id, const QString& name, const QString& password) {
        // The row goes in over the owner's connection, because the program role may not write the
        // password table. The password is enciphered with the test database's key and seed, and a
        // test that logs this employee on must pass the same two or the check will not accept it.
        tdb->reset();
        hospitaldb::Employee e;
        e.id = id;
        e.name = name;
        e.password = password;
        hospitaldb::addEmployee(tdb->owner(), e, TestDatabase::cipherKey(), TestDatabase::cipherSeed());
    }
    // The settings option is put in front, so args starts with the command itself. runAt()
    // differs: it leaves args alone when they bring a --settings of their own.
    Tool tool(const QString& settings, QStringList args, const QString& input = QString()) {
        return runTool(QStringList{QStringLiteral("--settings"), settings} + args, input);
    }
    // A statement of the private server's superuser (roles, databases).
    void superuser(const QString& sql) {
        // Each call opens a connection of its own and closes it at the end, so no superuser
        // session lingers in a database that is to be copied or dropped. Pass one statement per
        // call for CREATE DATABASE and DROP DATABASE: PostgreSQL refuses them inside a transaction
        // block.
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
        s.cipherKey = TestDatabase::cipherKey();
        s.cipherSeed = TestDatabase::cipherSeed();
        return s;
    }

    // ---- The places the owner's commands run on (theOwnersCommands).
    struct Place {
        // Everything the row makes on disk lies under this folder, which lets cleanup() take it
        // away by its number alone.
        QString folder;  // the row's own: its settings file and data folder
        QString ini;
        // What the test itself opens the databases with. A fault that spoils the saved file
        // (emptied, garbled, its cipher removed) does not reach this copy, so snapshot() can still
        // read the hospital when the tool cannot.
        db::ConnectionSettings settings;
    };
    // Raised by makePlace() and never lowered, so no row gets the folder or the database name of
    // an earlier one. cleanup() counts up to it.
    int places_ = 0;
    QString demoTemplate_;  // SQLite: a data folder; PostgreSQL: a database
    // The PostgreSQL databases that cleanup() drops after the row. The demo template is not among
    // them: later rows are still copied from it.
    QStringList rowDatabases_;

    // A copy of the demo hospital that "pharmacy-db demo" made once.
    db::ConnectionSettings demoCopy(const QString& folder) {
        // The first caller has the tool make the demo hospital; later calls only copy it, which is
        // far cheaper than a creation for each row. Failures here end the run with qFatal(), since
        // QVERIFY returns without a value and cannot stand in a function that returns settings;
        // without the template no demo row would mean anything.
        if (demoTemplate_.isEmpty()) {
            const db::ConnectionSettings made = tdb->emptyPlace();
            const QString ini = path(QStringLiteral("demo-template.ini"));
            made.save(ini);
            const Tool t = tool(ini, {QStringLiteral("demo")});
            if (t.exitCode != 0) qFatal("the demo hospital was not made: %s", qPrintable(t.output));
            demoTemplate_ = onPostgreSQL() ? made.databaseName : made.dataFolder;
        }
        // Only the place is replaced; the cipher stays that of the owner's settings. The copied
        // passwords must be readable with it, because theOwnersCommands() logs the employee on
        // with TestDatabase::cipherKey() and cipherSeed().
        db::ConnectionSettings s = tdb->ownerSettings();
        if (onPostgreSQL()) {
            s.databaseName =
                QStringLiteral("owner_%1_%2").arg(QCoreApplication::applicationPid()).arg(places_);
            // TEMPLATE makes the server copy a whole database. PostgreSQL refuses that while any
            // other session is connected to the template, so nothing may keep a connection to it
            // open. The names go into the statement unquoted, so they must stay plain lower-case
            // names such as owner_812_3 (process 812, place 3).
            superuser(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(s.databaseName, demoTemplate_));
            rowDatabases_ << s.databaseName;
        } else {
            s.dataFolder = folder + QStringLiteral("/data");
            if (!storage::copyDataFiles(demoTemplate_, s.dataFolder))
                qFatal("the demo hospital was not copied");
        }
        return s;
    }

    // The order matters: the settings are chosen first, then a fault that concerns the role or the
    // place changes them, then they are saved, and only then are the files or databases spoiled. A
    // fault made before the save would be written over by it. Faults that need the modes of files
    // changed are only prepared here; runAt() applies them just before the run.
    Place makePlace(const QString& kind, const QString& fault) {
        Place p;
        p.folder = path(QStringLiteral("place-%1").arg(++places_));
        QDir().mkpath(p.folder);
        p.ini = p.folder + QStringLiteral("/p.ini");
        // On PostgreSQL "settings" needs a new, empty database. On SQLite it needs only a data
        // folder with nothing in it, which is set further down. For "none" the settings are never
        // saved, so the tool sees no file, yet snapshot() can use them to look at the tests' own
        // database on PostgreSQL.
        p.settings = kind == QLatin1String("demo")                         ? demoCopy(p.folder)
                     : kind == QLatin1String("settings") && onPostgreSQL() ? tdb->emptyPlace()
                                                                           : tdb->ownerSettings();
        if (onPostgreSQL() && kind == QLatin1String("settings")) rowDatabases_ << p.settings.databaseName;
        if (fault == QLatin1String("program role")) {
            // A workstation's settings: the program role, on a database
            // the owner role (no superuser, as an installation's) owns, and
            // gave it no right in yet.
            if (kind == QLatin1String("settings")) {
                // CREATE ROLE has no IF NOT EXISTS, hence the DO block. Roles belong to the whole
                // server and outlive the row's database, so a second row with this fault finds the
                // role already there.
                superuser(QStringLiteral(
                    "DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = "
                    "'hospital_owner_t') THEN CREATE ROLE hospital_owner_t LOGIN; END IF; END $$"));
                superuser(QStringLiteral("ALTER DATABASE %1 OWNER TO hospital_owner_t")
                              .arg(p.settings.databaseName));
            }
            // The file keeps naming the row's own database but logs on as the program role.
            // snapshot() then works as that role too: tables it may not read are recorded by the
            // refusal, which is the same before and after the command.
            p.settings.user = tdb->settings().user;
            p.settings.password = tdb->settings().password;
        }
        if (!onPostgreSQL() && kind != QLatin1String("demo"))
            p.settings.dataFolder = p.folder + QStringLiteral("/data");
        // Rows depend on both values. "configure again: what the file holds" gives PHARM-WS-01 and
        // expects no change; "configure again: another value" expects --spool to be listed as
        // different, which needs a settings file without a spool folder.
        p.settings.workstation = QStringLiteral("PHARM-WS-01");
        p.settings.spoolFolder.clear();
        // For "none" no file is written, which is what the rows expecting "does not exist" need.
        // For the others it is written before the faults below, so those that empty or garble the
        // file have one to work on.
        if (kind != QLatin1String("none")) p.settings.save(p.ini);

        // Means something on SQLite only, where each part of the hospital is a file of the data
        // folder.
        const QString inventory = p.settings.dataFolder + QStringLiteral("/Inventory.db");
        if (fault == QLatin1String("file")) {
            QFile file(p.folder + QStringLiteral("/a-file"));
            file.open(QIODevice::WriteOnly);
        } else if (fault == QLatin1String("settings folder")) {
            // A folder takes the place of the settings file. The rows with this fault use the
            // place "none", so no saved file is in the way of mkpath().
            QDir().mkpath(p.ini);
        } else if (fault == QLatin1String("read-only settings folder")) {
            // The settings file is moved to a folder of its own. runAt() makes the parent of the
            // ini read-only, and this keeps the row's own folder out of that.
            p.ini = p.folder + QStringLiteral("/conf/p.ini");
            QDir().mkpath(QFileInfo(p.ini).absolutePath());
        } else if (fault == QLatin1String("read-only data folder")) {
            // The folder has to exist before its write permission can be taken away, which runAt()
            // does. It is left empty, so the refusal that the row expects comes from the folder's
            // mode and not from a hospital in it.
            QDir().mkpath(p.settings.dataFolder);
        } else if (fault == QLatin1String("missing")) {
            if (onPostgreSQL())
                db::Connection::open(p.settings)->execute(QStringLiteral("DROP SCHEMA station CASCADE"));
            else
                QFile::remove(inventory);
        } else if (fault == QLatin1String("damaged")) {
            // Page 1, which holds the file's header, is left whole. The file therefore still
            // opens, and only an integrity check finds the damage.
            storage::damagePages(inventory, 3, 4);
        } else if (fault == QLatin1String("schema 22")) {
            // Only the number is changed; the tables stay those of the current schema. The rows
            // thus show that the tool decides by the stored version, 22 being one below the oldest
            // that the upgrade takes.
            db::schema_version::write(*db::Connection::open(p.settings), 22);
        } else if (fault == QLatin1String("stray staging")) {
            // What the issue's owner made: a dead process's creation folder
            // holding a copy of one of the hospital's files.
            const QString staging = stagingOfDeadProcess(p.settings.dataFolder);
            // The folder has a creation's name but no note of what a creation made, so the tool
            // cannot count Station.db as its own. The check row accordingly expects "which that
            // creation did not make" and the advice to move the folder, not to delete it.
            QDir().mkpath(staging);
            QFile::copy(p.settings.dataFolder + QStringLiteral("/Station.db"),
                        staging + QStringLiteral("/Station.db"));
        } else if (fault.startsWith(QLatin1String("killed creation"))) {
            // An init stopped as it moved its fourth file into place.
            QDir().mkpath(p.settings.dataFolder);
            // The first three files are in place by then: Inventory.db, Patient_Data.db and
            // Billing.db, as the check row names them. If the tool was not stopped, the place
            // would hold a complete hospital and the rows would test something else, hence the
            // qFatal() on any exit code but -1.
            const Tool killed = runKilled({QStringLiteral("--settings"), p.ini, QStringLiteral("init")},
                                          QStringLiteral("renameat2"), 4);
            if (killed.exitCode != -1) qFatal("the creation was not stopped: %s", qPrintable(killed.output));
            if (fault.endsWith(QLatin1String("restored"))) {
                // The hospital restored from its backup beside it, as check
                // used to advise: one file written over in place, the others
                // copied anew.
                const db::ConnectionSettings demo = demoCopy(p.folder + QStringLiteral("/backup"));
                // The loop restores the first file that already exists by writing into it, and all
                // others by removing and copying. The one written over is still the file that the
                // killed creation put there, but with the hospital's data in it. A tool that took
                // it for its own untouched file would delete a restored database, which the
                // "restored" rows rule out.
                bool first = true;
                for (const QString& f :
                     QDir(demo.dataFolder).entryList({QStringLiteral("*.db")}, QDir::Files)) {
                    const QString to = p.settings.dataFolder + QLatin1Char('/') + f;
                    if (first && QFile::exists(to)) {
                        QFile out(to);
                        QFile in(demo.dataFolder + QLatin1Char('/') + f);
                        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                            in.open(QIODevice::ReadOnly))
                            out.write(in.readAll());
                        first = false;
                    } else {
                        // QFile::copy() does not overwrite: it fails when the target exists. The
                        // remove clears what the killed creation had moved there, and simply fails
                        // when there is nothing to remove.
                        QFile::remove(to);
                        QFile::copy(demo.dataFolder + QLatin1Char('/') + f, to);
                    }
                }
                // The backup was needed only as a source. Taking it away leaves the row with the
                // restored hospital and the stopped creation's folder.
                QDir(p.folder + QStringLiteral("/backup")).removeRecursively();
            }
        } else if (fault == QLatin1String("empty settings")) {
            // The file stays, with nothing in it. The tool tells this apart from a missing file,
            // and the rows expect other words for each.
            QFile::resize(p.ini, 0);
        } else if (fault == QLatin1String("settings without cipher")) {
            // Removing "cipher" takes the whole group, key and seed together. QSettings writes its
            // changes out when the object goes at the end of this branch, so the file is complete
            // before the tool reads it.
            QSettings ini(p.ini, QSettings::IniFormat);
            ini.remove(QStringLiteral("cipher"));
        } else if (fault == QLatin1String("garbled settings")) {
            // What is written is no settings file: a section that is never closed, a name without
            // a value, and control bytes. The file object closes, and so flushes, at the end of
            // the branch.
            QFile f(p.ini);
            f.open(QIODevice::WriteOnly | QIODevice::Truncate);
            f.write("[database\nbackend\n\x01\x02=\n");
        }
        return p;
    }

    // The tool run on `at`; where the fault is a folder that cannot be
    // written, as a user whom the folder's modes stop (root's are no bar).
    Tool runAt(const Place& at, const QString& fault, QStringList args, const QString& input) {
        // Rows that test --settings itself, without a value or with an empty one, bring the option
        // along and must reach the tool exactly as written.
        if (args.value(0) != QLatin1String("--settings"))
            args = QStringList{QStringLiteral("--settings"), at.ini} + args;
        // Faults that do not rest on file modes need no other account, and run like any other call
        // of the tool.
        if (!asAnotherAccount(fault)) return runTool(args, input);
        // A QTemporaryDir is made for its owner only. The other account has to pass through it to
        // reach the place, or every row would fail there instead of at the fault under test.
        storage::openToAll(dir.path());
        QString readOnly;
        if (fault == QLatin1String("no access")) {
            // The hospital's files are another account's: the tool's
            // account may read its settings file only.
            storage::openToAll(at.folder);
            // Only the settings file goes to the other account, so that it can be read. The data
            // folder stays with the tests' account and is closed with mode 0, which bars even a
            // look at its list of files.
            storage::handOver(at.ini);
            ::chmod(QFile::encodeName(at.settings.dataFolder).constData(), 0);
            // Remembered so that the folder is opened again once the tool has ended.
            readOnly = at.settings.dataFolder;
        } else {
            // Here the whole place belongs to the account the tool runs as, so nothing but the
            // modes set below can stop it: 0200 on the settings file lets it write but not read,
            // 0400 lets it read but not write, and a read-only folder lets it open files but make
            // none.
            storage::handOver(at.folder);
            if (fault.startsWith(QLatin1String("read-only"))) {
                // The fault names which folder is meant: the data folder, or for "read-only
                // settings folder" the one around the settings file, which makePlace() moved into
                // "conf" for this.
                readOnly = fault == QLatin1String("read-only data folder") ? at.settings.dataFolder
                                                                           : QFileInfo(at.ini).absolutePath();
                storage::readOnlyFolder(readOnly);
            } else {
                ::chmod(QFile::encodeName(at.ini).constData(),
                        fault == QLatin1String("unreadable settings") ? 0200 : 0400);
            }
        }
        // Both output channels are merged, because a row looks for its words without regard to
        // which one they were printed on.
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        storage::start(p, QStringLiteral(PHARMACY_DB_TOOL), args);
        p.write(input.toUtf8());
        // Ends the tool's standard input. A tool that reads a password from it gets the end of the
        // input instead of waiting for more until the time runs out.
        p.closeWriteChannel();
        p.waitForFinished(120000);
        // The modes go back before the caller looks again. fileState() includes a file's mode, so
        // a settings file left at 0400 would count as changed by the command; and a closed data
        // folder could not be read for the second snapshot or removed afterwards.
        if (!readOnly.isEmpty()) storage::restore(readOnly);
        ::chmod(QFile::encodeName(at.ini).constData(), 0600);
        // A tool that did not end by itself is reported as -1, the same sign that runKilled()'s
        // callers look for. No exit code the rows expect is negative, so a crash cannot pass for a
        // refusal.
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
    }

    // What a command may change, looked at before and after it.
    struct Snapshot {
        QString settingsFile;              // its text and mode; "none" when there is none
        QMap<QString, QString> dataFiles;  // SQLite: each file's bytes (hashed) and mode
        QMap<QString, QString> tables;     // each table of the schema (but those left out): its rows
    };
    // The contents are hashed to keep the comparison short; the mode is added so that a command
    // that only opens a file up to others is caught as well. The mode is printed in hex from Qt's
    // flags: a file of mode 0600 that belongs to the running user ends in "mode 6600". A file that
    // cannot be opened gives "none", as a missing one does.
    static QString fileState(const QString& file) {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("none");
        return QString::fromLatin1(
                   QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex()) +
               QStringLiteral(" mode %1").arg(int(f.permissions()), 0, 16);
    }
    // Taken once before and once after the command, with the same leftOut both times. When tables
    // are left out, an employee's rows are expected to change, and then the files' bytes must
    // change too; so they are not collected at all, and the comparison rests on the rows of the
    // other tables.
    Snapshot snapshot(const Place& at, const QStringList& leftOut) {
        Snapshot s;
        // A folder in the place of the settings file counts as "none", like no file at all.
        s.settingsFile = QFileInfo(at.ini).isFile() ? fileState(at.ini) : QStringLiteral("none");
        if (!onPostgreSQL() && leftOut.isEmpty()) {
            // What one program notes of the files for the others, and the
            // record of whose turn it is to save, are no data.
            QDirIterator it(at.settings.dataFolder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString file = it.next();
                if (!file.endsWith(QLatin1String("pharmacy.db-checked")) &&
                    !file.endsWith(QLatin1String("pharmacy.db-turns")))
                    s.dataFiles[file] = fileState(file);
            }
        }
        // Stays empty when the databases cannot be opened, as may happen with a damaged one. The
        // snapshot then has no tables, before and after alike, and on SQLite the hashes of the
        // files carry the comparison.
        std::unique_ptr<db::Connection> c;
        try {
            // SQLite by default creates a database file that is missing when it is opened. Looking
            // for pharmacy.db first keeps the test from making files in a data folder that the
            // command was supposed to leave empty.
            if (onPostgreSQL() || QFile::exists(at.settings.dataFolder + QStringLiteral("/pharmacy.db")))
                c = db::Connection::open(at.settings);
        } catch (const AppError&) {
        }
        if (!c) return s;
        for (const hospitaldb::Table& t : hospitaldb::Schema::instance().tables()) {
            // The names in leftOut are compared as text with qualifiedName(), so they have to be
            // spelled as the schema spells them, schema name and letter case included.
            if (leftOut.contains(t.qualifiedName())) continue;
            QStringList rows;
            try {
                const db::Recordset rs = c->query(QStringLiteral("SELECT * FROM ") + t.qualifiedName());
                for (int r = 0; r < rs.recordCount(); ++r) {
                    QStringList values;
                    for (int i = 0; i < rs.fieldCount(); ++i) values << rs.value(r, i).toString();
                    // The values are joined with the control character 0x1f, which ordinary data
                    // does not contain. With a comma, the fields "a,b" and "c" would look the same
                    // as "a" and "b,c", and a change between the two would go unseen.
                    rows << values.join(QChar(0x1f));
                }
            } catch (const AppError& e) {
                // A table that cannot be read is recorded by its error text. It then compares
                // equal as long as it fails in the same way, and differs if the command created
                // the table or broke it.
                rows << QStringLiteral("<%1>").arg(e.description());
            }
            // The query has no ORDER BY, so a database may return the same rows in another order
            // the second time. Sorting makes the comparison one of content only.
            rows.sort();
            s.tables[t.qualifiedName()] = rows.join(QLatin1Char('\n'));
        }
        return s;
    }

    // An employee as the tables hold them: "name|position|supervisor or
    // -|rights|dispensers' name".
    static QString employeeState(db::Connection& c, const QString& id) {
        const db::Recordset p =
            c.query(QStringLiteral("SELECT Name, Position, Right_Code1, Right_Code2, CanUserSettings FROM "
                                   "password.tbpasswordmain WHERE EmployeeId = ?"),
                    {id});
        // Any count but one is returned as words, "0 password rows" for instance. That can match
        // no expected state, and the failed comparison then shows the reason.
        if (p.recordCount() != 1) return QStringLiteral("%1 password rows").arg(p.recordCount());
        // All three columns must agree: codes A and S and the settings flag. An employee with only
        // some of them set comes out as "-", so a command that wrote just a part of the
        // supervisor's marks fails its row.
        const bool supervisor = p.text(QStringLiteral("Right_Code1")) == QLatin1String("A") &&
                                p.text(QStringLiteral("Right_Code2")) == QLatin1String("S") &&
                                p.number(QStringLiteral("CanUserSettings")) != 0;
        // The columns are selected in the order of rightNames(), so that field k of the result is
        // the right number k below. The two must keep using the same list.
        const db::Recordset r =
            c.query(QStringLiteral("SELECT %1 FROM Inventory.tbPharmaUserSettings WHERE EmployeeID = ?")
                        .arg(hospitaldb::rightNames().join(QStringLiteral(", "))),
                    {id});
        QStringList rights;
        // An employee without a row in the rights table has no rights: eof() ends the loop at once
        // and the field stays empty, the same as a row in which every right is 0.
        for (int k = 0; !r.eof() && k < hospitaldb::rightNames().size(); ++k)
            if (r.field(k).toInt() != 0) rights << hospitaldb::rightNames()[k];
        const db::Recordset d = c.query(
            QStringLiteral("SELECT DispenserName FROM Build_File.tbPharmaDispenser WHERE Code = ?"), {id});
        // A number of dispenser rows other than one is written out in place of the name, so a name
        // missing from the list or entered twice shows up in the comparison.
        return QStringList{p.text(QStringLiteral("Name")), p.text(QStringLiteral("Position")),
                           supervisor ? QStringLiteral("supervisor") : QStringLiteral("-"),
                           rights.join(QLatin1Char(',')),
                           d.recordCount() == 1 ? d.text(QStringLiteral("DispenserName"))
                                                : QStringLiteral("%1 dispenser rows").arg(d.recordCount())}
            .join(QLatin1Char('|'));
    }

private Q_SLOTS:
    void initTestCase() {
        if (onPostgreSQL()) {
            QString why;
            // The server has to run before TestDatabase is made, since on PostgreSQL the test
            // database lies on it. When it does not start, the failed check here keeps Qt Test
            // from running the other tests, and the reason is printed.
            server = privateServer(&why);
            QVERIFY2(server, qPrintable(why));
        }
        tdb = std::make_unique<TestDatabase>();
    }
    // The members are destroyed in the reverse of their order, so the server would go before the
    // test database, which is declared first. Resetting it here lets it finish its work while the
    // server still runs.
    void cleanupTestCase() { tdb.reset(); }
    // What a row of theOwnersCommands made goes with it.
    void cleanup() {
        // std::exchange() takes the list and leaves an empty one behind, so each database is
        // dropped once. FORCE ends sessions that are still connected; without it one forgotten
        // connection would make the DROP fail.
        for (const QString& database : std::exchange(rowDatabases_, {}))
            superuser(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(database));
        for (int i = 1; i <= places_; ++i) {
            const QString folder = path(QStringLiteral("place-%1").arg(i));
            // The permissions come back first, because the contents of a folder without write
            // permission cannot be deleted. A row that failed half-way may have left one so.
            storage::restore(folder);
            QDir(folder).removeRecursively();
        }
    }

    // ---- The settings file and the databases' files (SQLite).

    // Readable by their owner only, from the settings file to every
    // database file and its folder.
    void everyFileIsTheOwnersOnly() {
        if (onPostgreSQL()) QSKIP("the files of a SQLite installation");
        // The folder "modes/config" does not exist yet, so "configure" has to create it. That is
        // what puts its permissions, checked below, under the tool's care.
        const QString ini = path(QStringLiteral("modes/config/p.ini"));
        for (const char* command : {"init", "demo"}) {
            const QString data = path(QStringLiteral("modes/%1").arg(QLatin1String(command)));
            // The second round gives another data folder, which "configure" without --force would
            // refuse to write into an existing file.
            QFile::remove(ini);
            QCOMPARE(tool(ini, {QStringLiteral("configure"), QStringLiteral("--folder"), data}).exitCode, 0);
            const Tool made = tool(ini, {QString::fromLatin1(command)});
            QVERIFY2(made.exitCode == 0, qPrintable(made.output));
            QCOMPARE(QFile::permissions(ini) & othersAndGroup(), QFileDevice::Permissions());
            QCOMPARE(QFile::permissions(QFileInfo(ini).absolutePath()) & othersAndGroup(),
                     QFileDevice::Permissions());
            QCOMPARE(QFile::permissions(data) & othersAndGroup(), QFileDevice::Permissions());
            // Hidden entries and folders are listed too, so the exact count also proves that
            // nothing else was left behind: a creation's ".creating-" folder or a side file would
            // raise it above 7.
            const QStringList files =
                QDir(data).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot);
            QCOMPARE(files.size(), 7);
            for (const QString& f : files)
                QVERIFY2((QFile::permissions(QDir(data).filePath(f)) & othersAndGroup()) ==
                             QFileDevice::Permissions(),
                         qPrintable(f));
        }
    }

    // Each installation makes a cipher of its own, which the demo's
    // passwords are enciphered with.
    void eachInstallationHasItsOwnCipher() {
        if (onPostgreSQL()) QSKIP("shown on SQLite");
        // Two installations are made the same way, in folders of their own, and their ciphers are
        // compared at the end.
        QStringList keys;
        for (int i = 0; i < 2; ++i) {
            const QString ini = path(QStringLiteral("cipher%1.ini").arg(i));
            const Tool made = tool(ini, {QStringLiteral("configure"), QStringLiteral("--folder"),
                                         path(QStringLiteral("cipher%1").arg(i))});
            QVERIFY2(made.output.contains(QStringLiteral("new password cipher")), qPrintable(made.output));
            const QString key = iniValue(ini, QStringLiteral("cipher/key"));
            const int seed = iniValue(ini, QStringLiteral("cipher/seed")).toInt();
            // The generated cipher has to lie within what "configure" takes by hand: upper-case
            // letters for the key, and 16 to 255 for the seed. Otherwise it could not be given to
            // another workstation with --cipher-key and --cipher-seed.
            QVERIFY2(QRegularExpression(QStringLiteral("^[A-Z]{13}$")).match(key).hasMatch(),
                     qPrintable(key));
            QVERIFY(seed >= 16 && seed <= 255);
            QVERIFY2(!made.output.contains(key), "the key is never shown");
            // Key and seed are put into one text, so two installations count as equal only if both
            // parts are the same.
            keys << key + QLatin1Char('/') + QString::number(seed);
            // One demo is enough to show which cipher its passwords are stored under; the second
            // round serves only the comparison of the keys.
            if (i == 0) {
                QCOMPARE(tool(ini, {QStringLiteral("demo")}).exitCode, 0);
                auto c = hospitaldb::open(db::ConnectionSettings::load(ini));
                QVERIFY(LogOnDialog::CheckPassword(*c, QStringLiteral("15"), QStringLiteral("1001"),
                                                   QStringLiteral("PHARMA"), key, seed));
                // The same right password with a fixed cipher that is not this installation's must
                // fail. It would succeed if the demo enciphered its passwords with that cipher
                // whatever the settings file says.
                QVERIFY(!LogOnDialog::CheckPassword(*c, QStringLiteral("15"), QStringLiteral("1001"),
                                                    QStringLiteral("PHARMA"), QStringLiteral("SANISIDROGENH"),
                                                    137));
            }
        }
        QVERIFY(keys[0] != keys[1]);
    }

    // "configure --force" changes what it is told to change and keeps the
    // rest: above all the cipher, without which no password can be read.
    void configureForceKeepsWhatItIsNotToldToChange() {
        if (onPostgreSQL()) QSKIP("the tool's options: shown once, in the SQLite run");
        const QString ini = path(QStringLiteral("force.ini"));
        QFile::remove(ini);
        // The password is given as "-" and read from the input. The line end is not part of it but
        // the blank inside is: further down the file is expected to hold "s3cret word".
        Tool t = tool(ini,
                      {QStringLiteral("configure"), QStringLiteral("--backend"), QStringLiteral("postgresql"),
                       QStringLiteral("--host"), QStringLiteral("db.hospital.lan"), QStringLiteral("--name"),
                       QStringLiteral("hospital"), QStringLiteral("--user"), QStringLiteral("pharmacy"),
                       QStringLiteral("--password"), QStringLiteral("-"), QStringLiteral("--workstation"),
                       QStringLiteral("PHARM-WS-07")},
                      QStringLiteral("s3cret word\n"));
        QVERIFY2(t.exitCode == 0, qPrintable(t.output));
        QVERIFY2(!t.output.contains(QStringLiteral("s3cret")), qPrintable(t.output));
        // Read from the file right after it was made, to be compared once the file has been
        // rewritten.
        const QString key = iniValue(ini, QStringLiteral("cipher/key"));
        const QString seed = iniValue(ini, QStringLiteral("cipher/seed"));

        // Without --force: what the file holds already is no change (a
        // README step run again), anything else is refused, changing
        // nothing.
        t = tool(ini,
                 {QStringLiteral("configure"), QStringLiteral("--host"), QStringLiteral("db.hospital.lan"),
                  QStringLiteral("--password"), QStringLiteral("-")},
                 QStringLiteral("s3cret word\n"));
        // The password read from the input is compared with the stored one like any other option,
        // so giving the same one again is no change and no error.
        QCOMPARE(t.exitCode, 0);
        QCOMPARE(t.output.trimmed(), QStringLiteral("The settings file %1 already exists and holds what was "
                                                    "given; it was left as it is.")
                                         .arg(ini));
        // Three options are given but only two differ from the file: "hospital" is the name it
        // holds already. The message must list --host and --port and leave --name out.
        t = tool(ini, {QStringLiteral("configure"), QStringLiteral("--host"),
                       QStringLiteral("db2.hospital.lan"), QStringLiteral("--port"), QStringLiteral("5433"),
                       QStringLiteral("--name"), QStringLiteral("hospital")});
        QCOMPARE(t.exitCode, 1);
        QCOMPARE(
            t.output.trimmed(),
            QStringLiteral("pharmacy-db: The settings file %1 already exists and holds other values than "
                           "were given (--host, --port), so nothing was changed.  Run it again with "
                           "--force to change them; it keeps the rest, the password cipher above all.")
                .arg(ini));
        QCOMPARE(iniValue(ini, QStringLiteral("database/host")), QStringLiteral("db.hospital.lan"));

        t = tool(ini,
                 {QStringLiteral("configure"), QStringLiteral("--host"), QStringLiteral("db2.hospital.lan"),
                  QStringLiteral("--port"), QStringLiteral("5433"), QStringLiteral("--force")});
        QVERIFY2(t.exitCode == 0, qPrintable(t.output));
        // Loaded the way the program loads it. Two values are the new ones; the name, the user,
        // the password, the workstation and the cipher were not given and must come from the
        // earlier file, not from defaults or from a newly made cipher.
        db::ConnectionSettings s = db::ConnectionSettings::load(ini);
        QCOMPARE(s.host, QStringLiteral("db2.hospital.lan"));
        QCOMPARE(s.port, 5433);
        QCOMPARE(s.databaseName, QStringLiteral("hospital"));
        QCOMPARE(s.user, QStringLiteral("pharmacy"));
        QCOMPARE(s.password, QStringLiteral("s3cret word"));
        QCOMPARE(s.workstation, QStringLiteral("PHARM-WS-07"));
        QCOMPARE(s.cipherKey, key);
        QCOMPARE(QString::number(s.cipherSeed), seed);

        // Another workstation of the hospital takes the same cipher.
        t = tool(ini, {QStringLiteral("configure"), QStringLiteral("--cipher-key"),
                       QStringLiteral("ABCDEFGHIJKLM"), QStringLiteral("--cipher-seed"),
                       QStringLiteral("200"), QStringLiteral("--force")});
        QVERIFY2(t.exitCode == 0, qPrintable(t.output));
        // The cipher is replaced by the one given, while the database password reads back as
        // before: a change of the cipher does not disturb the rest of the file.
        s = db::ConnectionSettings::load(ini);
        QCOMPARE(s.cipherKey, QStringLiteral("ABCDEFGHIJKLM"));
        QCOMPARE(s.cipherSeed, 200);
        QCOMPARE(s.password, QStringLiteral("s3cret word"));
        // Each --force writes the file anew, and a rewritten file must be as closed to others as
        // the first one.
        QCOMPARE(QFile::permissions(ini) & othersAndGroup(), QFileDevice::Permissions());
    }

    // A cipher is replaced only when asked in so many words (--new-cipher,
    // or the hospital's own given), with --force; the earlier file stays
    // beside the new one, and the words say what becomes of the passwords
    // stored under it.
    void configureReplacesTheCipherOnlyWhenAsked() {
        if (onPostgreSQL()) QSKIP("the tool's options: shown once, in the SQLite run");
        const QString ini = path(QStringLiteral("recipher/p.ini"));
        QCOMPARE(tool(ini, {QStringLiteral("configure"), QStringLiteral("--folder"),
                            path(QStringLiteral("recipher/data"))})
                     .exitCode,
                 0);
        QCOMPARE(tool(ini, {QStringLiteral("demo")}).exitCode, 0);
        QFile original(ini);
        QVERIFY(original.open(QIODevice::ReadOnly));
        const QByteArray before = original.readAll();
        original.close();
        const db::ConnectionSettings old = db::ConnectionSettings::load(ini);
        // Opens the hospital with the settings given and tries the same demo employee with the
        // cipher those settings hold. The databases stay the same throughout the test, so the
        // result tells whether that cipher is the one the stored passwords are under.
        const auto logsOn = [&](const db::ConnectionSettings& s) {
            auto c = hospitaldb::open(s);
            return bool(LogOnDialog::CheckPassword(*c, QStringLiteral("15"), QStringLiteral("1001"),
                                                   QStringLiteral("PHARMA"), s.cipherKey, s.cipherSeed));
        };
        QVERIFY(logsOn(old));

        // Asking for a new cipher can never agree with what the file holds, so without --force it
        // is refused like any other differing value, and named in the message.
        Tool t = tool(ini, {QStringLiteral("configure"), QStringLiteral("--new-cipher")});
        QCOMPARE(t.exitCode, 1);
        QVERIFY2(t.output.contains(QStringLiteral("holds other values than were given (--new-cipher)")),
                 qPrintable(t.output));
        t = tool(ini, {QStringLiteral("configure"), QStringLiteral("--force"), QStringLiteral("--spool"),
                       path(QStringLiteral("recipher"))});
        QVERIFY2(t.exitCode == 0 && !t.output.contains(QStringLiteral("password cipher")),
                 qPrintable(t.output));
        // Forcing another option leaves the cipher alone, so there is nothing to keep either: no
        // copy named "p.ini.cipher-" may appear.
        QCOMPARE(db::ConnectionSettings::load(ini).cipherKey, old.cipherKey);
        QVERIFY(
            QDir(path(QStringLiteral("recipher"))).entryList({QStringLiteral("p.ini.cipher-*")}).isEmpty());
        QFile spooled(ini);
        QVERIFY(spooled.open(QIODevice::ReadOnly));
        // Read again, because the spool folder was added after the first reading. The copy kept by
        // the next command has to equal the file as it is now.
        const QByteArray withSpool = spooled.readAll();
        spooled.close();

        t = tool(ini,
                 {QStringLiteral("configure"), QStringLiteral("--force"), QStringLiteral("--new-cipher")});
        QVERIFY2(t.exitCode == 0, qPrintable(t.output));
        // The end of the copy's name is not fixed here, so it is found by its beginning. There
        // must be exactly one.
        const QStringList kept =
            QDir(path(QStringLiteral("recipher"))).entryList({QStringLiteral("p.ini.cipher-*")});
        QCOMPARE(kept.size(), 1);
        const QString keptFile = path(QStringLiteral("recipher/") + kept.first());
        QVERIFY2(t.output.contains(
                     QStringLiteral(
                         "Its password cipher is a new one now; the earlier file, with the cipher it held, "
                         "is kept as %1.")
                         .arg(keptFile)) &&
                     t.output.contains(
                         QStringLiteral("no employee logs on until the owner enters each password again")),
                 qPrintable(t.output));
        QFile keptCopy(keptFile);
        QVERIFY(keptCopy.open(QIODevice::ReadOnly));
        // Byte for byte the earlier file, and, as the next check shows, closed to others like it:
        // it still holds the cipher that opens the stored passwords.
        QCOMPARE(keptCopy.readAll(), withSpool);
        QCOMPARE(QFile::permissions(keptFile) & othersAndGroup(), QFileDevice::Permissions());
        const db::ConnectionSettings now = db::ConnectionSettings::load(ini);
        // One part differing is enough. Key and seed are both made anew, and one of them may by
        // chance come out the same.
        QVERIFY(now.cipherKey != old.cipherKey || now.cipherSeed != old.cipherSeed);
        QCOMPARE(now.dataFolder, old.dataFolder);
        // The stored passwords were not enciphered again, so nobody logs on under the new cipher.
        // The kept copy, loaded as a settings file, still opens them; it is the way back for an
        // owner who did this by mistake.
        QVERIFY(!logsOn(now));
        QVERIFY(logsOn(db::ConnectionSettings::load(keptFile)));
        QVERIFY(!before.isEmpty());
    }

    // ---- The owner's commands, each with its wrong inputs, as the path
    // tour takes the screens: every verb the README names, run on a place of
    // the row's own (no settings file, settings without a hospital, or the
    // demo hospital), with a fault made first where the row says; then what
    // it said, its exit status, and that no file or row changed beyond what
    // it says it changed (an employee's rows, checked to the column, and
    // the employee's log-on).
    void theOwnersCommands_data() {
        QTest::addColumn<QString>("place");  // "none", "settings" or "demo"
        QTest::addColumn<QString>("fault");  // made before the command; "" none
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("words");   // in what it printed
        QTest::addColumn<QStringList>("absent");  // never in it
        // An employee the command enters or changes: "number|password to log
        // on with|name|position|supervisor or -|rights|dispensers' name";
        // empty: no row may change.
        QTest::addColumn<QString>("employee");
        // What the command says it changed, and may: "settings" (the
        // settings file), "data" (the data folder's files and rows); "" none.
        QTest::addColumn<QString>("changes");
        const QString usage = QStringLiteral("usage: pharmacy-db");
        // The order of the parameters is not that of the columns: the exit code comes before the
        // input here, so that the arguments seldom needed can be left out at the end. A row that
        // leaves out employee and changes gets the strictest check, that the command altered
        // nothing at all.
        const auto row = [](const char* name, const char* place, const char* fault, QStringList args,
                            int exitCode, QStringList words, QStringList absent = {},
                            const QString& input = {}, const QString& employee = {},
                            const QString& changes = {}) {
            QTest::newRow(name) << QString::fromLatin1(place) << QString::fromLatin1(fault) << args << input
                                << exitCode << words << absent << employee << changes;
        };
        // Words that would lead an owner to delete or create again a hospital that can still be
        // saved. They go into the absent column of rows where a hospital exists. The search minds
        // letter case, hence both "Remove it" and "remove it".
        const QStringList advisingLoss = {"pharmacy-db init", "pharmacy-db demo", "Remove it",
                                          "remove it",        "Remove the",       "created again"};
        // Sixteen digits, one more than the 15 characters the log-on takes, to test the limit just
        // past its edge.
        const QString sixteen = QStringLiteral("1234567890123456");

        // The settings file.
        row("no command", "none", "", {}, 2, {usage});
        // In these rows status 2 goes with a fault in the options themselves, such as a missing
        // value, and 0 with a command that did its work or had none to do. Status 1 goes with
        // other refusals, a right or a role name it does not accept among them.
        // theOwnersCommands() relies on the 2 when it skips rows on PostgreSQL, so a row's status
        // also decides where it runs.
        row("an unknown command", "none", "", {"create"}, 2, {"unknown command \"create\""});
        row("--settings without its file", "none", "", {"--settings"}, 2, {"--settings needs a value"});
        row("settings that are a folder", "none", "settings folder", {"check"}, 1,
            {"is a folder, not a file"});

        // configure.
        row("configure: a value missing", "none", "", {"configure", "--folder"}, 2,
            {"--folder needs a value"});
        // The option that follows must not be swallowed as the value: "--port" would become the
        // host's name and "5432" a stray word.
        row("configure: a value missing before the next option", "none", "",
            {"configure", "--host", "--port", "5432"}, 2, {"--host needs a value"});
        row("configure: an option repeated", "none", "", {"configure", "--host", "a", "--host", "b"}, 2,
            {"--host is given more than once; give it once"});
        row("configure: a file for the data folder", "none", "file", {"configure", "--folder", "{file}"}, 2,
            {"--folder {file}: {file} is a file, not a folder"});
        row("configure: a file on the data folder's way", "none", "file",
            {"configure", "--folder", "{file}/data"}, 2, {"is a file, not a folder"});
        row("configure: a file for the spool folder", "none", "file", {"configure", "--spool", "{file}"}, 2,
            {"is a file, not a folder"});
        row("configure: a read-only folder", "none", "read-only settings folder", {"configure"}, 1,
            {"The settings file {ini} could not be written"});
        row("configure: a port that is no number", "none", "",
            {"configure", "--backend", "postgresql", "--port", "abc"}, 2, {"--port needs a whole number"});
        row("configure: port 0", "none", "", {"configure", "--backend", "postgresql", "--port", "0"}, 2,
            {"--port needs a whole number from 1 to 65535"});
        row("configure: a seed out of range", "none", "",
            {"configure", "--cipher-key", "ABC", "--cipher-seed", "300"}, 2,
            {"--cipher-seed needs a whole number from 16 to 255"});
        row("configure: a key with other letters", "none", "",
            {"configure", "--cipher-key", "abc1", "--cipher-seed", "30"}, 2, {"upper-case letters only"});
        row("configure: a key without its seed", "none", "", {"configure", "--cipher-key", "ABC"}, 2,
            {"go together"});
        row("configure: an unknown backend", "none", "", {"configure", "--backend", "mysql"}, 2,
            {"unknown backend"});
        row("configure: an unknown option", "none", "", {"configure", "--colour", "blue"}, 2,
            {"unknown option --colour"});
        row("configure again: what the file holds", "settings", "",
            {"configure", "--workstation", "PHARM-WS-01"}, 0,
            {"The settings file {ini} already exists and holds what was given; it was left as it is."});
        // With no option given there is nothing that could differ from the file, so this too ends
        // with 0.
        row("configure again: no option", "settings", "", {"configure"}, 0, {"holds what was given"});
        row("configure again: another value", "settings", "",
            {"configure", "--workstation", "PHARM-WS-02", "--spool", "{folder}"}, 1,
            {"already exists and holds other values than were given (--workstation, --spool), so nothing was "
             "changed.  Run it again with --force"});

        // init and demo.
        row("init without settings", "none", "", {"init"}, 1, {"{ini} does not exist"});
        row("init with an option of demo", "settings", "", {"init", "--scale", "2"}, 2,
            {"unknown option --scale"});
        row("init on a read-only folder", "settings", "read-only data folder", {"init"}, 1,
            {"cannot be written"});
        row("init again, on the demo hospital", "demo", "", {"init"}, 1,
            {"already holds", "nothing was changed", "pharmacy-db check"}, advisingLoss);
        // A hospital with a part missing is still a hospital. If init filled the gap with a new,
        // empty file, the loss would be hidden and the data in the backup might never be put back.
        row("init on a hospital that lost a file", "demo", "missing", {"init"}, 1,
            {"already holds", "restored from the last backup"}, advisingLoss);
        row("demo again, on the demo hospital", "demo", "", {"demo", "--setup", "qj"}, 1,
            {"already holds", "nothing was changed"}, advisingLoss);
        row("demo: a scale of 0", "settings", "", {"demo", "--scale", "0"}, 2,
            {"--scale needs a whole number"});
        row("demo: an unknown set-up", "settings", "", {"demo", "--setup", "qjx"}, 2,
            {"unknown set-up \"qjx\"; use default, qj, qj-barcode, xef, generic"});
        row("demo: the set-up repeated", "settings", "", {"demo", "--setup", "qj", "--setup", "xef"}, 2,
            {"--setup is given more than once"});

        // check and upgrade.
        row("check without settings", "none", "", {"check"}, 1, {"{ini} does not exist"});
        row("check without a hospital", "settings", "", {"check"}, 1,
            {"No hospital databases where {ini} points."});
        row("check with an option", "demo", "", {"check", "--force"}, 2, {"unknown option --force"});
        row("check the demo hospital", "demo", "", {"check"}, 0, {"ready"});
        row("check a hospital that lost a file", "demo", "missing", {"check"}, 1,
            {"restore", "from the last backup"}, advisingLoss);
        row("check a damaged file", "demo", "damaged", {"check"}, 1,
            {"damaged: {data}/Inventory.db.  Restore it from the last backup"}, advisingLoss);
        // The absent words matter here: the usual advice to bring the databases up to date would
        // send the owner to a command that refuses this version.
        row("check databases from before the first release", "demo", "schema 22", {"check"}, 1,
            {"has schema version 22, from before the first release; \"pharmacy-db upgrade\" brings databases "
             "of version 23 and later up to date, not this one."},
            {"Bring it up to date"});
        row("upgrade databases from before the first release", "demo", "schema 22", {"upgrade"}, 1,
            {"has schema version 22, from before the first release"});
        row("upgrade without a hospital", "settings", "", {"upgrade"}, 1, {"No hospital databases where"});
        row("upgrade again", "demo", "", {"upgrade"}, 0, {"nothing to do"});

        // grant.
        row("grant without a role", "demo", "", {"grant"}, 2, {"grant needs the program role's name"});
        // A role name cannot be passed to GRANT as a parameter and has to stand in the statement
        // itself, so a name with a semicolon must be turned away before it gets there. The words
        // expected differ by backend and are filled in by the test.
        row("grant: a role that is no name", "demo", "", {"grant", "Pharmacy;DROP"}, 1, {"{grant refusal}"});

        // add-employee: what it refuses, changing nothing.
        row("add-employee without a number", "demo", "", {"add-employee", "--name", "X"}, 2,
            {"add-employee needs the employee number"});
        row("add-employee with nothing to change", "demo", "", {"add-employee", "1001"}, 2,
            {"add-employee needs what to enter or change"});
        row("add-employee: a value missing", "demo", "", {"add-employee", "1001", "--name"}, 2,
            {"--name needs a value"});
        // A single blank counts as no value, the same as an empty text.
        row("add-employee: an empty name", "demo", "", {"add-employee", "1001", "--name", " "}, 2,
            {"--name needs a value"});
        row("add-employee: the rights repeated", "demo", "",
            {"add-employee", "1001", "--rights", "canUnitDose", "--rights", "all"}, 2,
            {"--rights is given more than once; give it once"});
        row("add-employee: a number too long", "demo", "",
            {"add-employee", sixteen, "--name", "Ana Cruz", "--password", "Ana-1"}, 2,
            {"The employee number 1234567890123456 is too long: the log-on takes at most 15 characters (it "
             "has "
             "16)."});
        // "Pass-word-123456" has 16 characters, one over the limit. The line end that closes the
        // input is not counted.
        row("add-employee: a password too long", "demo", "",
            {"add-employee", "3001", "--name", "Ana Cruz", "--password", "-"}, 2,
            {"The password is too long: the log-on takes at most 15 characters (it has 16)."},
            {"Entered employee"}, QStringLiteral("Pass-word-123456\n"));
        // The message points to the character by its place, counted from 1: the "ä" of "Pässword"
        // is number 2. The password itself is not repeated.
        row("add-employee: a password of letters the log-on cannot take", "demo", "",
            {"add-employee", "3001", "--name", "Ana Cruz", "--password", "-"}, 2,
            {"The password holds a character the log-on cannot take (character 2)"}, {"Entered employee"},
            QStringLiteral("Pässword\n"));
        // Only the line end is taken off what was read. The blank before it belongs to the
        // password, and is refused rather than quietly dropped, so nobody ends up with a password
        // other than the one typed.
        row("add-employee: a password ending in a blank", "demo", "",
            {"add-employee", "3001", "--name", "Ana Cruz", "--password", "-"}, 2,
            {"The password begins or ends with a blank"}, {"Entered employee"}, QStringLiteral("Ana-1 \n"));
        row("add-employee: a department the log-on does not read", "demo", "",
            {"add-employee", "1001", "--password", "New-1", "--department", "00"}, 2,
            {"--department 00: the log-on reads the password table's rows of the pharmacy's department, 15, "
             "only"},
            {"Changed for employee"});
        row("add-employee: supervisor and not", "demo", "",
            {"add-employee", "2001", "--supervisor", "--no-supervisor"}, 2, {"cannot go together"});
        row("add-employee: an unknown right", "demo", "", {"add-employee", "1001", "--rights", "canFly"}, 1,
            {"There is no right \"canFly\""});
        // Someone new needs both a name and a password, while someone already entered may have
        // either changed alone. This row and the next leave out one each.
        row("add-employee: new, without a password", "demo", "",
            {"add-employee", "1010", "--name", "Pedro Ramos"}, 1,
            {"Employee 1010 is new to the password table: give the password (--password)."});
        row("add-employee: new, without a name", "demo", "",
            {"add-employee", "1010", "--password", "Pedro-1"}, 1,
            {"Employee 1010 is new: give the name (--name)."});
        row("add-employee without settings", "none", "", {"add-employee", "1001", "--password", "X-1"}, 1,
            {"{ini} does not exist"});

        // add-employee: entered, and run again with and without each option.
        // The demo's supervisor: Jose P. Reyes, Chief Pharmacist, every right.
        const QString all = hospitaldb::rightNames().join(QLatin1Char(','));
        // With only a name and a password, the rest takes its defaults: the position Pharmacist,
        // no supervisor, no rights, and a place in the dispensers' list under the same name. In
        // the expected state the two bars side by side are the empty list of rights.
        row("add-employee: a new employee", "demo", "",
            {"add-employee", "1010", "--name", "Pedro T. Ramos", "--password", "-"}, 0,
            {"Entered employee 1010: the password, the name (Pedro T. Ramos), the position (Pharmacist), not "
             "a "
             "supervisor, the rights (none), the dispensers' list (Pedro T. Ramos).",
             "Employee 1010 (Pedro T. Ramos) may log on, rights: none."},
            {}, QStringLiteral("Pedro-1\n"),
            QStringLiteral("1010|Pedro-1|Pedro T. Ramos|Pharmacist|-||Pedro T. Ramos"));
        // The demo lists 1002 as a dispenser but has no password for them. The command enters the
        // employee and takes over the existing dispenser, whose name becomes the one given,
        // instead of adding a second row.
        row("add-employee: a dispenser listed already", "demo", "",
            {"add-employee", "1002", "--name", "Ana R. Cruz", "--password", "Ana-1", "--rights",
             "canUnitDose"},
            0,
            {"Entered employee 1002:", "the dispensers' list (Ana C. Dela Cruz, now Ana R. Cruz)",
             "Employee 1002 (Ana R. Cruz) may log on, rights: canUnitDose."},
            {}, {}, QStringLiteral("1002|Ana-1|Ana R. Cruz|Pharmacist|-|canUnitDose|Ana R. Cruz"));
        row("add-employee again: the password only", "demo", "", {"add-employee", "2001", "--password", "-"},
            0,
            {"Changed for employee 2001: the password.",
             "Kept as it was: the name (Jose P. Reyes), the position (Chief Pharmacist), a supervisor, the "
             "rights "
             "(all), the dispensers' list (Jose P. Reyes).",
             "Employee 2001 (Jose P. Reyes) may log on as a supervisor"},
            {}, QStringLiteral("NEWSUPER\n"),
            QStringLiteral("2001|NEWSUPER|Jose P. Reyes|Chief Pharmacist|supervisor|%1|Jose P. Reyes")
                .arg(all));
        // A name is held in two tables, and both must change together. No password was given, so
        // the tool speaks of the "password kept" and may not claim that the employee "may log on";
        // the test still logs on with SUPER to show that it was left alone.
        row("add-employee again: the name only", "demo", "",
            {"add-employee", "2001", "--name", "Jose R. Reyes"}, 0,
            {"Changed for employee 2001: the name (Jose P. Reyes, now Jose R. Reyes), the dispensers' list "
             "(Jose "
             "P. Reyes, now Jose R. Reyes).",
             "Employee 2001 (Jose R. Reyes) logs on with the password kept as a supervisor"},
            {"may log on"}, {},
            QStringLiteral("2001|SUPER|Jose R. Reyes|Chief Pharmacist|supervisor|%1|Jose R. Reyes").arg(all));
        row("add-employee again: the position only", "demo", "",
            {"add-employee", "2001", "--position", "Pharmacy Director"}, 0,
            {"Changed for employee 2001: the position (Chief Pharmacist, now Pharmacy Director)."}, {}, {},
            QStringLiteral("2001|SUPER|Jose P. Reyes|Pharmacy Director|supervisor|%1|Jose P. Reyes")
                .arg(all));
        // The rights and the supervisor's mark are separate: taking every right away leaves the
        // employee a supervisor. The two rows after this change the mark and keep the rights.
        row("add-employee again: the rights only", "demo", "", {"add-employee", "2001", "--rights", "none"},
            0, {"Changed for employee 2001: the rights (none).", "a supervisor"}, {}, {},
            QStringLiteral("2001|SUPER|Jose P. Reyes|Chief Pharmacist|supervisor||Jose P. Reyes"));
        row("add-employee again: no longer a supervisor", "demo", "",
            {"add-employee", "2001", "--no-supervisor"}, 0, {"Changed for employee 2001: not a supervisor."},
            {}, {}, QStringLiteral("2001|SUPER|Jose P. Reyes|Chief Pharmacist|-|%1|Jose P. Reyes").arg(all));
        row("add-employee again: made a supervisor", "demo", "", {"add-employee", "1001", "--supervisor"}, 0,
            {"Changed for employee 1001: a supervisor."}, {}, {},
            QStringLiteral(
                "1001|PHARMA|Maria L. Santos|Pharmacist|supervisor|canManualPosting,canProcessRequest,"
                "canUnitDose,canReturned,canViewPostedMeds,canDrugInquiry,canViewReport|"
                "Maria L. Santos"));
        // Every value equals what is stored, the password included. The command must recognize
        // that and write nothing.
        row("add-employee again: every option as it is", "demo", "",
            {"add-employee", "2001", "--name", "Jose P. Reyes", "--position", "Chief Pharmacist",
             "--password", "SUPER", "--supervisor", "--rights", "all"},
            0,
            {"Nothing was changed for employee 2001: the tables hold what was given.",
             "Employee 2001 (Jose P. Reyes) may log on as a supervisor"},
            {}, {},
            QStringLiteral("2001|SUPER|Jose P. Reyes|Chief Pharmacist|supervisor|%1|Jose P. Reyes").arg(all));
        // The demo stores the number as "ph05". It is found when typed in capitals, and the row
        // keeps its own spelling instead of taking on the typed one.
        row("add-employee again: the number in other letters", "demo", "",
            {"add-employee", "PH05", "--position", "Senior Assistant"}, 0,
            {"Changed for employee ph05: the position (Pharmacy Assistant, now Senior Assistant)."}, {}, {},
            QStringLiteral("ph05|ASSIST|Carmela V. Lim|Senior Assistant|-|canManualPosting,canProcessRequest,"
                           "canUnitDose,canReturned,canViewPostedMeds,canDrugInquiry,canViewReport|"
                           "Carmela V. Lim"));

        // unlock.
        row("unlock without a number", "demo", "", {"unlock"}, 2, {"unlock needs the employee number"});
        row("unlock two numbers", "demo", "", {"unlock", "1001", "2001"}, 2, {"unknown option 2001"});
        row("unlock someone nobody has", "demo", "", {"unlock", "9999"}, 1, {"{unlock refusal}"});

        // What a creation that was stopped left beside a working hospital:
        // init and demo refuse, changing nothing, and check names it.
        const QStringList refused = {"already holds a hospital database", "nothing was changed",
                                     "It also holds what a creation that was stopped left"};
        // The hospital in the folder is complete; only the leftover folder beside it is odd.
        // Clearing up must not go further than what the stopped creation made, so init refuses
        // here as it would without the leftover.
        row("init beside a stray creation folder", "demo", "stray staging", {"init"}, 1, refused,
            advisingLoss);
        row("demo beside a stray creation folder", "demo", "stray staging", {"demo", "--setup", "xef"}, 1,
            refused, advisingLoss);
        // Still status 0 and "ready", because the leftover is no part of the hospital. It is only
        // named, along with the file in it that the creation did not make.
        row("check beside a stray creation folder", "demo", "stray staging", {"check"}, 0,
            {"was left by a creation of hospital databases (by init or demo, process",
             "It also holds Station.db, which that creation did not make",
             "move the folder out of the data folder", "ready"},
            advisingLoss);
        row("init beside a creation stopped as it moved its files, the hospital restored", "settings",
            "killed creation, restored", {"init"}, 1, refused, advisingLoss);
        row("check a restored hospital beside a creation stopped as it moved its files", "settings",
            "killed creation, restored", {"check"}, 0,
            {"that was stopped before it was done.  It is no part of the hospital", "ready"}, advisingLoss);
        // Nothing here was restored, so the three files are the creation's own and unchanged. The
        // tool may then offer init or demo, and must not speak of a missing file or a backup: no
        // hospital was ever finished here.
        row("check a creation stopped as it moved its files", "settings", "killed creation", {"check"}, 1,
            {"after it had moved Inventory.db, Patient_Data.db, Billing.db into the data folder (new, and "
             "untouched "
             "since).  \"pharmacy-db init\" or \"pharmacy-db demo\" clears what that creation made, and only "
             "that"},
            {"is missing", "restore it from the last backup", "ready"});
        // The one row with "data": the command is meant to fill the data folder, so the comparison
        // of files and rows is left out and only the settings file is held to be unchanged.
        row("init after a creation stopped as it moved its files", "settings", "killed creation", {"init"}, 0,
            {"Created empty hospital databases"}, {}, {}, {}, "data");
        row("upgrade a creation stopped as it moved its files", "settings", "killed creation", {"upgrade"}, 1,
            {"No hospital databases where {ini} points.", "clears what that creation made"}, {"is missing"});

        // The settings file that cannot be read, written or made sense of:
        // configure changes nothing, with or without --force, and never
        // makes up a cipher; the other commands say what it is.
        const QStringList spool = {"configure", "--force", "--spool", "{folder}"};
        row("configure --force on a settings file it cannot read", "demo", "unreadable settings", spool, 1,
            {"The settings file {ini} cannot be read by this account", "so nothing was changed"},
            {"Wrote", "new password cipher"});
        // The same fault without --force. The answer must not depend on it, for the tool cannot
        // compare or keep values that it cannot read.
        row("configure on a settings file it cannot read", "demo", "unreadable settings",
            {"configure", "--spool", "{folder}"}, 1,
            {"cannot be read by this account", "nothing was changed"}, {"Wrote"});
        row("configure --force on a settings file it may not write", "demo", "unwritable settings", spool, 1,
            {"The settings file {ini} cannot be written by this account", "nothing was changed"}, {"Wrote"});
        row("configure --force on a settings file that is a folder", "none", "settings folder", spool, 1,
            {"is a folder, not a file", "nothing was changed"}, {"Wrote"});
        row("configure --force on a garbled settings file", "demo", "garbled settings", spool, 1,
            {"cannot be read as a settings file", "nothing was changed"}, {"Wrote", "new password cipher"});
        // The file can be read but its cipher is gone. Making up a new one would leave every
        // stored password unreadable without a word, so the tool asks for the cipher or for an
        // explicit --new-cipher.
        row("configure --force on a settings file without its cipher", "demo", "settings without cipher",
            spool, 1,
            {"holds no valid password cipher", "nothing was changed", "--cipher-key and --cipher-seed",
             "--new-cipher"},
            {"Wrote"});
        // An empty file holds nothing to lose, so "configure" fills it without --force. This row
        // alone names "settings" as what may change.
        row("configure on an empty settings file (a configure stopped)", "demo", "empty settings",
            {"configure", "--folder", "{folder}/fresh"}, 0,
            {"The settings file {ini} was empty (as a configure that was stopped leaves it), so it was "
             "written as a "
             "new one.",
             "new password cipher"},
            {}, {}, {}, "settings");
        row("check with an empty settings file", "demo", "empty settings", {"check"}, 1,
            {"The settings file {ini} is empty (as a configure that was stopped leaves it)",
             "pharmacy-db configure"},
            {"names no database backend"});
        row("init with an empty settings file", "settings", "empty settings", {"init"}, 1, {"is empty"});

        // An account that may not open the data folder is told so, never
        // that there is no hospital.
        const QStringList noAccess = {"This account (", "may not look into the data folder {data}",
                                      "or give this account the right to read and write the data folder"};
        // From outside a closed folder, a hospital that is there and one that is not look alike.
        // Words such as these would be a guess, and the advice to run init a dangerous one.
        const QStringList noHospital = {"holds no hospital", "No hospital databases", "pharmacy-db init",
                                        "pharmacy-db demo"};
        row("check without access to the folder", "demo", "no access", {"check"}, 1, noAccess, noHospital);
        row("add-employee without access to the folder", "demo", "no access",
            {"add-employee", "1001", "--rights", "none"}, 1, noAccess, noHospital);
        row("init without access to the folder", "demo", "no access", {"init"}, 1, noAccess, noHospital);
        row("upgrade without access to the folder", "demo", "no access", {"upgrade"}, 1, noAccess,
            noHospital);

        // On PostgreSQL the program role's settings are sent to the owner's,
        // and a program role without its rights to grant.
        row("init with the program role's settings", "settings", "program role", {"init"}, 1,
            {"belongs to the role", "Run the command again with the owner's settings file"},
            {"must own the database", "Created"});
        // The log-on works here but the role has no rights yet, so it cannot see the tables. The
        // check must take that for a missing grant, and not for a database made by some other
        // program.
        row("check with the program role's settings before grant", "demo", "program role", {"check"}, 1,
            {"has no rights on the hospital databases", "grant"},
            {"was not created by this program", "pharmacy-db init"});

        // An empty value is refused alike for every option, changing
        // nothing; "none" is how rights are taken away.
        const QList<std::pair<const char*, QStringList>> withValues = {
            {"configure", {"configure", "--force"}},
            {"demo", {"demo"}},
            {"add-employee", {"add-employee", "1001"}},
        };
        // Each of the 18 options here is tried with "" and with a blank, which makes 36 rows. A
        // new option that takes a value belongs in this list, and a new command in the list above
        // too.
        const QList<std::pair<const char*, const char*>> options = {
            {"configure", "--backend"},
            {"configure", "--folder"},
            {"configure", "--host"},
            {"configure", "--port"},
            {"configure", "--name"},
            {"configure", "--user"},
            {"configure", "--password"},
            {"configure", "--workstation"},
            {"configure", "--cipher-key"},
            {"configure", "--cipher-seed"},
            {"configure", "--spool"},
            {"demo", "--scale"},
            {"demo", "--setup"},
            {"add-employee", "--name"},
            {"add-employee", "--position"},
            {"add-employee", "--password"},
            {"add-employee", "--rights"},
            {"add-employee", "--department"},
        };
        for (const auto& [verb, option] : options) {
            QStringList args;
            // Finds the words that must come before the option for this verb. The names are plain
            // C strings, so they are compared by content and not by address.
            for (const auto& [v, start] : withValues)
                if (qstrcmp(v, verb) == 0) args = start;
            for (const char* empty : {"", " "}) {
                const QByteArray name = QByteArray(verb) + " " + option + " \"" + empty + "\"";
                // The rows run on the demo hospital, so the refusal is shown to come first: "demo
                // --scale" with an empty value speaks of the option and not of the hospital that
                // is already there, and no row of it changes.
                row(name.constData(), "demo", "",
                    args + QStringList{QString::fromLatin1(option), QString::fromLatin1(empty)}, 2,
                    {QString::fromLatin1(option) + QStringLiteral(" needs a value")}, {"Wrote", "Changed"});
            }
        }
        row("--settings \"\"", "demo", "", {"--settings", "", "check"}, 2, {"--settings needs a value"});
        // Commas alone name no right. Read as an empty list, they would take all of the employee's
        // rights away; only the word "none" may do that.
        row("add-employee: rights of commas only", "demo", "", {"add-employee", "1001", "--rights", ",,"}, 2,
            {"--rights needs a value"}, {"Changed"});
        row("add-employee \"\"", "demo", "", {"add-employee", "", "--rights", "none"}, 2,
            {"add-employee needs the employee number"});
        row("grant \"\"", "demo", "", {"grant", ""}, 2, {"grant needs the program role's name"});
        row("unlock \"\"", "demo", "", {"unlock", " "}, 2, {"unlock needs the employee number"});
        row("add-employee: the password read empty", "demo", "", {"add-employee", "1001", "--password", "-"},
            2, {"The password is empty"}, {"Changed"}, QStringLiteral("\n"));
        row("configure: the password read empty", "demo", "",
            {"configure", "--force", "--backend", "postgresql", "--password", "-"}, 2,
            {"--password needs a value"}, {"Wrote"}, QStringLiteral("\n"));

        // The lows.
        row("--help", "none", "", {"--help"}, 0, {usage});
        // The stored schema version may well be the current one, yet the upgrade must notice the
        // lost part instead of reporting that there is nothing to do.
        row("upgrade a hospital that lost a part", "demo", "missing", {"upgrade"}, 1,
            {"restore", "from the last backup"}, {"nothing to do"});
    }
    void theOwnersCommands() {
        QFETCH(QString, place);
        QFETCH(QString, fault);
        QFETCH(QStringList, args);
        QFETCH(QString, input);
        QFETCH(int, exitCode);
        QFETCH(QStringList, words);
        QFETCH(QStringList, absent);
        QFETCH(QString, employee);
        QFETCH(QString, changes);
        // Most of these rows would find no file to spoil on PostgreSQL. The faults are matched by
        // their text, so a new fault of the data folder has to contain one of these words or be
        // added here.
        const bool sqliteOnly =
            fault == QLatin1String("read-only data folder") || fault == QLatin1String("damaged") ||
            fault.contains(QLatin1String("staging")) || fault.contains(QLatin1String("creation")) ||
            fault == QLatin1String("no access");
        if (onPostgreSQL() && sqliteOnly) QSKIP("a fault of a SQLite data folder's files");
        // What the options and the settings file are is told before any
        // database is reached, alike on both backends: shown once, in the
        // SQLite run, where a place costs a copy of a few files rather than
        // a database.
        const bool settingsFault = fault.endsWith(QLatin1String("settings")) ||
                                   fault == QLatin1String("garbled settings") ||
                                   fault == QLatin1String("settings without cipher");
        // Limited to the place "demo", the one that costs a copied database. Rows on the other
        // places run on both backends, even with status 2.
        if (onPostgreSQL() && place == QLatin1String("demo") && (exitCode == 2 || settingsFault))
            QSKIP("the options and the settings file: shown in the SQLite run");
        if (!onPostgreSQL() && fault == QLatin1String("program role")) QSKIP("roles are PostgreSQL's");

        // Made after the skips, so a row that does not run here costs neither a folder nor a
        // database.
        const Place at = makePlace(place, fault);
        // Fills the placeholders of a row once its place is known; it takes the text by value, so
        // the row's own text stays as written. Arguments and expected words go through it. The
        // absent words do not, so a placeholder there would be searched for literally and never be
        // found.
        const auto fill = [&](QString text) {
            return text.replace(QStringLiteral("{file}"), at.folder + QStringLiteral("/a-file"))
                .replace(QStringLiteral("{folder}"), at.folder)
                .replace(QStringLiteral("{data}"), at.settings.dataFolder)
                .replace(QStringLiteral("{ini}"), at.ini)
                // What each backend refuses alike, in its own words.
                .replace(QStringLiteral("{grant refusal}"),
                         onPostgreSQL()
                             ? QStringLiteral("\"Pharmacy;DROP\" is not a role name this tool accepts")
                             : QStringLiteral("guarded by the modes of its files"))
                .replace(QStringLiteral("{unlock refusal}"),
                         onPostgreSQL() ? QStringLiteral("The password table has no employee 9999.")
                                        : QStringLiteral("keeps no count of wrong passwords"));
        };
        for (QString& a : args) a = fill(a);
        // The three tables that hold an employee. For a row that enters or changes one they are
        // left out of the snapshots, and employeeState() checks them instead.
        const QStringList noEmployeeTables = {QStringLiteral("password.tbpasswordmain"),
                                              QStringLiteral("Inventory.tbPharmaUserSettings"),
                                              QStringLiteral("Build_File.tbPharmaDispenser")};
        // Taken once the fault is in place and before the tool runs, so that the fault itself does
        // not count as a change.
        const Snapshot before = snapshot(at, employee.isEmpty() ? QStringList() : noEmployeeTables);

        const Tool t = runAt(at, fault, args, input);
        // The words come before the exit code, because a failure here prints the whole output,
        // which says more than two differing numbers.
        for (const QString& w : words)
            QVERIFY2(t.output.contains(fill(w)),
                     qPrintable(fill(w) + QStringLiteral("\n  not in:\n") + t.output));
        for (const QString& w : absent)
            QVERIFY2(!t.output.contains(w), qPrintable(w + QStringLiteral("\n  in:\n") + t.output));
        // A password is never shown.
        if (!input.trimmed().isEmpty()) QVERIFY2(!t.output.contains(input.trimmed()), qPrintable(t.output));
        QCOMPARE(t.exitCode, exitCode);

        const Snapshot after = snapshot(at, employee.isEmpty() ? QStringList() : noEmployeeTables);
        // The settings file is compared even for rows that may change the data. The early return
        // after it leaves out only the files and tables, which a creation makes anew.
        if (changes != QLatin1String("settings")) QCOMPARE(after.settingsFile, before.settingsFile);
        if (changes == QLatin1String("data")) return;
        if (employee.isEmpty()) QCOMPARE(after.dataFiles, before.dataFiles);
        // The list of tables is compared first, so a failed opening after the command, which gives
        // no tables at all, is not passed over by the loop below.
        QCOMPARE(after.tables.keys(), before.tables.keys());
        for (auto it = before.tables.cbegin(); it != before.tables.cend(); ++it)
            QVERIFY2(after.tables.value(it.key()) == it.value(),
                     qPrintable(it.key() + QStringLiteral(" changed")));
        if (employee.isEmpty()) return;

        // The employee as every table holds them, and their log-on.
        const QStringList e = employee.split(QLatin1Char('|'));
        auto c = hospitaldb::open(at.settings);
        QCOMPARE(employeeState(*c, e[0]), e.mid(2).join(QLatin1Char('|')));
        // Reading the rows is not enough: the password is stored enciphered, so only a log-on
        // proves that the command stored the right one. The number is typed in small letters, and
        // the log-on has to answer with the number as it is stored.
        const auto user = LogOnDialog::CheckPassword(*c, QStringLiteral("15"), e[0].toLower(), e[1],
                                                     TestDatabase::cipherKey(), TestDatabase::cipherSeed());
        QVERIFY(user);
        QCOMPARE(user->employeeCode, e[0]);
        QCOMPARE(user->name, e[2]);
        QCOMPARE(user->position, e[3]);
        QCOMPARE(user->canUserSettings, e[4] == QLatin1String("supervisor"));
    }

    // A database file that holds nothing, or another of the hospital's
    // files copied in its place, is not a ready database: the check names
    // it and says to restore it from the backup, as the program does; it
    // never says to create the databases again, which would lose the
    // hospital's work.
    void checkNamesAFileThatIsNotItsDatabase_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("words");
        QTest::newRow("Inventory.db emptied") << "Inventory.db"
                                              << "emptied"
                                              << "is empty (it holds nothing at all)";
        QTest::newRow("Station.db replaced by Billing.db")
            << "Station.db"
            << "Billing.db"
            << "does not hold the hospital database it is named after";
        QTest::newRow("Inventory.db replaced by Billing.db")
            << "Inventory.db"
            << "Billing.db"
            << "does not hold the hospital database it is named after";
    }
    void checkNamesAFileThatIsNotItsDatabase() {
        QFETCH(QString, file);
        QFETCH(QString, fault);
        QFETCH(QString, words);
        if (onPostgreSQL()) QSKIP("files of a SQLite installation");
        const QString ini = path(QStringLiteral("misfit.ini"));
        // The data folder has the file and the fault in its name, so no row meets the spoiled
        // files of another. The settings file is shared, and therefore removed first.
        const QString data = path(QStringLiteral("misfit-%1-%2").arg(file, fault));
        QFile::remove(ini);
        QCOMPARE(tool(ini, {QStringLiteral("configure"), QStringLiteral("--folder"), data}).exitCode, 0);
        QCOMPARE(tool(ini, {QStringLiteral("init")}).exitCode, 0);
        // Proves that the databases were ready before the fault, so the failure further down can
        // come only from it.
        QCOMPARE(tool(ini, {QStringLiteral("check")}).exitCode, 0);
        const QString target = QDir(data).filePath(file);
        if (fault == QLatin1String("emptied")) {
            // SQLite takes a file of length 0 for a valid, empty database and opens it without an
            // error, so the tool has to look at the file itself to notice.
            QVERIFY(QFile::resize(target, 0));
        } else {
            QVERIFY(QFile::remove(target));
            // The copy is a sound database that passes any integrity check. Only its contents give
            // away that it is not the one its name says.
            QVERIFY(QFile::copy(QDir(data).filePath(fault), target));
        }
        const Tool t = tool(ini, {QStringLiteral("check")});
        QCOMPARE(t.exitCode, 1);
        QVERIFY2(t.output.contains(
                     QStringLiteral("The database file %1 %2.  Stop working with the program and ask the EDP "
                                    "staff to restore it from the last backup")
                         .arg(QDir::toNativeSeparators(QDir(data).absoluteFilePath(file)), words)),
                 qPrintable(t.output));
        QVERIFY2(!t.output.contains(QStringLiteral("create them again")), qPrintable(t.output));
    }

    // A damaged file, a folder or files that cannot be written: the check
    // names them in plain words and ends with 1.  A file damaged where no
    // table starts still opens; the quick integrity check of every file
    // finds it.
    void checkTellsAFileThatIsDamagedOrCannotBeWritten_data() {
        // In the words, %1 stands for the data folder and is filled in by the test.
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("words");
        QTest::newRow("pages 3-4 overwritten") << "pages"
                                               << "damaged: %1/Inventory.db.  Restore it";
        QTest::newRow("header overwritten") << "header"
                                            << "The database file %1/Inventory.db is damaged.";
        QTest::newRow("read-only folder") << "folder"
                                          << "The data folder %1 cannot be written";
        QTest::newRow("read-only files") << "files"
                                         << "The database file %1/pharmacy.db cannot be written";
    }
    void checkTellsAFileThatIsDamagedOrCannotBeWritten() {
        QFETCH(QString, fault);
        QFETCH(QString, words);
        if (onPostgreSQL()) QSKIP("files of a SQLite installation");
        const QString ini = path(QStringLiteral("faulty-%1.ini").arg(fault));
        const QString data = path(QStringLiteral("faulty-%1").arg(fault));
        QCOMPARE(tool(ini, {QStringLiteral("configure"), QStringLiteral("--folder"), data}).exitCode, 0);
        QCOMPARE(tool(ini, {QStringLiteral("init")}).exitCode, 0);
        const QString inventory = QDir(data).filePath(QStringLiteral("Inventory.db"));
        // Pages 3 and 4 leave the file able to open, while page 1 begins with SQLite's file
        // header, without which it cannot be read as a database at all. The two faults take
        // different paths in the check and so have different words.
        if (fault == QLatin1String("pages")) QVERIFY(storage::damagePages(inventory, 3, 4));
        if (fault == QLatin1String("header")) QVERIFY(storage::damagePages(inventory, 1, 1));
        // The order counts: the damage above is done while the files still belong to the tests'
        // account; then the way to them is opened, they are handed over, and last of all the write
        // permission is taken away. The tool runs as the other account, since a read-only mode
        // would not stop root.
        storage::openToAll(dir.path());
        storage::handOver(ini);
        storage::handOver(data);
        if (fault == QLatin1String("folder")) storage::readOnlyFolder(data);
        if (fault == QLatin1String("files")) storage::readOnlyFiles(data);
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        storage::start(p, QStringLiteral(PHARMACY_DB_TOOL),
                       {QStringLiteral("--settings"), ini, QStringLiteral("check")});
        QVERIFY(p.waitForFinished(120000));
        const QString out = QString::fromUtf8(p.readAll());
        // Comes before the checks, because a failed QCOMPARE leaves the function at once; the
        // folder would stay read-only, and the temporary folder could not be cleared at the end.
        storage::restore(data);
        QCOMPARE(p.exitCode(), 1);
        QVERIFY2(out.contains(words.arg(QDir(data).absolutePath())), qPrintable(out));
        QVERIFY2(!out.contains(QLatin1String("ready")), qPrintable(out));
    }

    // What a creation that was killed left in the data folder does not
    // block the next one, which removes it: what it made, by its note.
    void aKilledCreationIsCleanedUpByTheNext_data() {
        QTest::addColumn<bool>("realKill");
        QTest::newRow("killed while building") << true;
        QTest::newRow("killed while moving its files into place") << false;
    }
    void aKilledCreationIsCleanedUpByTheNext() {
        QFETCH(bool, realKill);
        if (onPostgreSQL()) QSKIP("PostgreSQL creates in one transaction: a killed run leaves nothing");
        const QString ini = path(QStringLiteral("killed.ini"));
        const QString data = path(realKill ? QStringLiteral("killed1") : QStringLiteral("killed2"));
        QFile::remove(ini);
        QCOMPARE(tool(ini, {QStringLiteral("configure"), QStringLiteral("--folder"), data}).exitCode, 0);
        if (realKill) {
            // The large scale makes the creation long enough to be caught at work. Its folder
            // begins with a dot, hence QDir::Hidden in the search; as soon as it appears the
            // process is killed, which gives it no chance to clean up.
            QProcess demo;
            demo.start(QStringLiteral(PHARMACY_DB_TOOL),
                       {QStringLiteral("--settings"), ini, QStringLiteral("demo"), QStringLiteral("--scale"),
                        QStringLiteral("400")});
            QVERIFY(demo.waitForStarted());
            QTRY_VERIFY_WITH_TIMEOUT(
                !QDir(data).entryList({QStringLiteral(".creating-*")}, QDir::Dirs | QDir::Hidden).isEmpty(),
                60000);
            demo.kill();
            demo.waitForFinished();
        } else {
            // Stopped as it moved its fourth file into place: three files of
            // the data folder are its own, the others still in its folder.
            QVERIFY(QDir().mkpath(data));
            const Tool killed = runKilled({QStringLiteral("--settings"), ini, QStringLiteral("init")},
                                          QStringLiteral("renameat2"), 4);
            // Both checks confirm that the kill came where it was meant to: the tool did not end
            // by itself, and exactly three databases had been moved.
            QCOMPARE(killed.exitCode, -1);
            QCOMPARE(QDir(data).entryList({QStringLiteral("*.db")}, QDir::Files).size(), 3);
        }
        // The next creation need not be the same command: what a killed demo left is cleared by
        // init as well.
        const Tool t = tool(ini, {QStringLiteral("init")});
        QVERIFY2(t.exitCode == 0, qPrintable(t.output));
        QVERIFY(QDir(data).entryList({QStringLiteral(".creating-*")}, QDir::Dirs | QDir::Hidden).isEmpty());
        // The cleaning must not have taken files of the new hospital with it: all databases have
        // to be there and ready.
        QCOMPARE(tool(ini, {QStringLiteral("check")}).exitCode, 0);
    }

    // An employee entered with the tool logs on with the password given,
    // with the rights given; entered again, the new password holds.
    void anEmployeeEnteredLogsOn() {
        if (onPostgreSQL()) QSKIP("shown on SQLite; the README's commands do it on PostgreSQL");
        const QString ini = path(QStringLiteral("staff.ini"));
        QCOMPARE(tool(ini, {QStringLiteral("configure"), QStringLiteral("--folder"),
                            path(QStringLiteral("staff"))})
                     .exitCode,
                 0);
        QCOMPARE(tool(ini, {QStringLiteral("init")}).exitCode, 0);
        // The password has a blank inside, which must survive both the reading and the
        // enciphering; only blanks at the ends are refused.
        Tool t = tool(
            ini,
            {QStringLiteral("add-employee"), QStringLiteral("3001"), QStringLiteral("--name"),
             QStringLiteral("Teresa G. Lim"), QStringLiteral("--supervisor"), QStringLiteral("--rights"),
             QStringLiteral("canUnitDose,canViewReport"), QStringLiteral("--password"), QStringLiteral("-")},
            QStringLiteral("Night-Shift 7\n"));
        QVERIFY2(t.exitCode == 0, qPrintable(t.output));
        QVERIFY2(!t.output.contains(QStringLiteral("Night-Shift")), qPrintable(t.output));
        const db::ConnectionSettings s = db::ConnectionSettings::load(ini);
        {
            // The connection lives only in this block, so it is closed before the tool is run
            // again on the same files.
            auto c = hospitaldb::open(s);
            const auto user =
                LogOnDialog::CheckPassword(*c, QStringLiteral("15"), QStringLiteral("3001"),
                                           QStringLiteral("Night-Shift 7"), s.cipherKey, s.cipherSeed);
            QVERIFY(user);
            QCOMPARE(user->name, QStringLiteral("Teresa G. Lim"));
            QVERIFY(user->canUserSettings);
            const db::Recordset rights = c->query(QStringLiteral(
                "SELECT canUnitDose, canViewReport, canManualPosting FROM Inventory.tbPharmaUserSettings "
                "WHERE EmployeeID = '3001'"));
            // The two rights given are set, and one that was not given reads 0 and not empty: the
            // row in the rights table has a value for it.
            QCOMPARE(rights.number(QStringLiteral("canUnitDose")), 1.0);
            QCOMPARE(rights.number(QStringLiteral("canViewReport")), 1.0);
            QCOMPARE(rights.number(QStringLiteral("canManualPosting")), 0.0);
            // The stored password is the cipher's, not the text.
            QVERIFY(!c->scalar(QStringLiteral("SELECT Password FROM password.tbpasswordmain"))
                         .toString()
                         .contains(QStringLiteral("Night")));
        }
        t = tool(ini,
                 {QStringLiteral("add-employee"), QStringLiteral("3001"), QStringLiteral("--name"),
                  QStringLiteral("Teresa G. Lim"), QStringLiteral("--password"), QStringLiteral("-")},
                 QStringLiteral("Day-Shift 8\n"));
        QVERIFY2(t.exitCode == 0, qPrintable(t.output));
        auto c = hospitaldb::open(s);
        QVERIFY(!LogOnDialog::CheckPassword(*c, QStringLiteral("15"), QStringLiteral("3001"),
                                            QStringLiteral("Night-Shift 7"), s.cipherKey, s.cipherSeed));
        QVERIFY(LogOnDialog::CheckPassword(*c, QStringLiteral("15"), QStringLiteral("3001"),
                                           QStringLiteral("Day-Shift 8"), s.cipherKey, s.cipherSeed));
        // The second run changed the employee's row. A second row for the same number would leave
        // it open which password holds.
        QCOMPARE(c->scalar(QStringLiteral("SELECT COUNT(*) FROM password.tbpasswordmain")).toInt(), 1);
        // On SQLite there are no roles to grant anything to, so the command is refused with the
        // reason.
        t = tool(ini, {QStringLiteral("grant"), QStringLiteral("pharmacy")});
        QCOMPARE(t.exitCode, 1);
        QVERIFY2(t.output.contains(QStringLiteral("guarded by the modes of its files")),
                 qPrintable(t.output));
    }

    // Each command that changes the databases, its COMMIT's answer lost on
    // the way back from the server (a relay cuts the connection): it looks
    // whether its change is on file and says which, and it is safe to run
    // again.  The answer lost after the server committed: on file, told,
    // exit 0.  The COMMIT cut before it reached the server: nothing kept,
    // exit 1.  The answer lost and the server out of reach from then on:
    // not known, exit 1 (and the change is there, as the server committed
    // it).  Each command is then run again with the server back.
    void aLostCommitAnswerIsSettled_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("cut");        // "answer lost", "never arrived", "server gone"
        QTest::addColumn<int>("againExitCode");  // the same command run again afterwards
        QTest::addColumn<QString>("done");       // what the command says it made
        // The third value is the exit code of a second run when the change is already on file.
        // init and demo refuse a place that holds a hospital, so it is 1 for them; the others find
        // their work done, or do it again without harm, and end with 0.
        const QList<std::tuple<const char*, QStringList, int, QString>> verbs = {
            {"init", {"init"}, 1, "Created empty hospital databases"},
            {"demo", {"demo"}, 1, "Created the demo hospital"},
            {"upgrade", {"upgrade"}, 0, "Upgraded the hospital databases from schema version"},
            {"grant", {"grant", "{program}"}, 0, "may now work in"},
            {"add-employee",
             {"add-employee", "1010", "--name", "Pedro T. Ramos", "--password", "Pedro-1"},
             0,
             "Employee 1010 (Pedro T. Ramos) may log on, rights: none."},
            {"unlock", {"unlock", "1001"}, 0, "Employee 1001 may try a password again at once."},
        };
        // Six commands with three kinds of cut make 18 rows.
        for (const auto& [verb, args, again, done] : verbs)
            for (const char* cut : {"answer lost", "never arrived", "server gone"})
                QTest::addRow("%s, %s", verb, cut) << args << QString::fromLatin1(cut) << again << done;
    }
    void aLostCommitAnswerIsSettled() {
        QFETCH(QStringList, args);
        QFETCH(QString, cut);
        QFETCH(int, againExitCode);
        QFETCH(QString, done);
        if (!onPostgreSQL()) QSKIP("an answer is lost on its way from a server");
        const QString verb = args.first();
        // Without a separate program role there is nobody for the grant to go to.
        QVERIFY2(!tdb->programRole().isEmpty(), "the tests run as the owner");
        args.replaceInStrings(QStringLiteral("{program}"), tdb->programRole());

        // The place: empty for the commands that make the databases, else a
        // hospital made now (marked a version older for the upgrade), with
        // the employee unlock lets try again.
        db::ConnectionSettings place = tdb->emptyPlace();
        if (verb != QLatin1String("init") && verb != QLatin1String("demo")) {
            // The hospital is made directly through the library, without the relay, which does not
            // exist yet. The block closes the owner's connection before the command under test
            // starts.
            auto owner = hospitaldb::create(place);
            hospitaldb::Employee e;
            e.id = QStringLiteral("1001");
            e.name = QStringLiteral("Maria L. Santos");
            e.password = QStringLiteral("PHARMA");
            hospitaldb::addEmployee(*owner, e, TestDatabase::cipherKey(), TestDatabase::cipherSeed());
            if (verb == QLatin1String("upgrade"))
                db::schema_version::write(*owner, hospitaldb::kSchemaVersion - 1);
        }
        // Looks for the trace that the command under test leaves. It connects to the server itself
        // and not through the relay, so it learns the truth even when the relay has been told to
        // let nobody in. The schema's name is in small letters because PostgreSQL stores unquoted
        // names so. The last query belongs to unlock, which leaves a row with the reason
        // "unlocked".
        const auto onFile = [&] {
            auto c = db::Connection::open(place);
            if (verb == QLatin1String("init") || verb == QLatin1String("demo"))
                return c->scalar(
                            QStringLiteral("SELECT COUNT(*) FROM pg_namespace WHERE nspname = 'inventory'"))
                           .toInt() == 1;
            if (verb == QLatin1String("upgrade"))
                return db::schema_version::stored(*c) == hospitaldb::kSchemaVersion;
            if (verb == QLatin1String("grant"))
                return c
                    ->scalar(QStringLiteral("SELECT has_schema_privilege(?, 'inventory', 'USAGE')"),
                             {tdb->programRole()})
                    .toBool();
            if (verb == QLatin1String("add-employee"))
                return c->scalar(
                            QStringLiteral("SELECT COUNT(*) FROM password.tbpasswordmain WHERE EmployeeId = "
                                           "'1010'"))
                           .toInt() == 1;
            return c->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Employee = '1001' AND Reason = "
                                            "'unlocked'")
                                 .arg(hospitaldb::kPasswordCheckClears))
                       .toInt() > 0;
        };
        // The change must not be there beforehand, or finding it later would prove nothing.
        QVERIFY(!onFile());

        CuttingProxy proxy(place.host, place.port);
        // The same settings but for host and port: the tool believes it talks to the server, and
        // the relay sees all that passes.
        db::ConnectionSettings via = place;
        via.host = QStringLiteral("127.0.0.1");
        via.port = proxy.port();
        const QString ini = path(QStringLiteral("lost-%1.ini").arg(place.databaseName));
        via.save(ini);
        if (cut == QLatin1String("never arrived"))
            proxy.cutBefore("COMMIT");
        else
            proxy.cutAfterAnswerTo("COMMIT", cut == QLatin1String("server gone"));
        const Tool t = tool(ini, args);
        // Exactly one cut shows that the command did reach its COMMIT and lost the connection
        // there, not at some earlier statement.
        QCOMPARE(proxy.cuts(), 1);
        if (cut == QLatin1String("answer lost")) {
            // The tool connected again, found its change and counts the run as a success. The
            // sentence about the lost connection has to come first, and the command's usual words
            // after it.
            QVERIFY2(t.exitCode == 0, qPrintable(t.output));
            QVERIFY2(t.output.startsWith(QStringLiteral(
                         "The connection to the hospital database was lost as the change was being "
                         "committed, and only its answer was lost: the change is on file.\n")),
                     qPrintable(t.output));
            QVERIFY2(t.output.contains(done), qPrintable(t.output));
            QVERIFY(onFile());
        } else if (cut == QLatin1String("never arrived")) {
            QCOMPARE(t.exitCode, 1);
            QVERIFY2(
                t.output.startsWith(QStringLiteral(
                    "pharmacy-db: The connection to the hospital database was lost as the change was being "
                    "committed, before the database had it: nothing of it was kept.  It is safe to run the "
                    "command again.")),
                qPrintable(t.output));
            // The usual words of success must not appear either, for nothing was kept.
            QVERIFY2(!t.output.contains(done), qPrintable(t.output));
            QVERIFY(!onFile());
        } else {
            QCOMPARE(t.exitCode, 1);
            QVERIFY2(
                t.output.startsWith(QStringLiteral(
                    "pharmacy-db: The connection to the hospital database was lost as the change was being "
                    "committed, and the database could not be asked afterwards, so it is not known whether "
                    "the change is on file.  Run the command again once the database can be reached: it is "
                    "safe to repeat, and leaves what is on file as it is.")),
                qPrintable(t.output));
            // The server had committed before the answer was lost. The tool could not learn this
            // and must say so; the test can, by its own direct connection.
            QVERIFY(onFile());
        }

        // Run again, the server in reach: it makes what is not on file yet,
        // and leaves the rest.
        proxy.refuseNew(false);
        const Tool again = tool(ini, args);
        // After a COMMIT that never arrived there is nothing on file, so even init and demo now do
        // their work and end with 0. In the other two cases the change is there, and the code
        // given in the row applies.
        QCOMPARE(again.exitCode, cut == QLatin1String("never arrived") ? 0 : againExitCode);
        QVERIFY(onFile());
        // Still one: the relay cuts once and then lets everything pass, so the second run's COMMIT
        // was answered normally.
        QCOMPARE(proxy.cuts(), 1);
    }

    // ---- PostgreSQL: roles and what the server refuses.

    // The program role works in the rows and reads the password table but
    // its passwords, and may do nothing else there.
    void theProgramRoleMayNotChangeWhatItDoesNotOwn_data() {
        QTest::addColumn<QString>("sql");
        QTest::newRow("read a password") << "SELECT Password FROM password.tbpasswordmain";
        QTest::newRow("read every column") << "SELECT * FROM password.tbpasswordmain";
        // The function that deciphers is closed to the role as well. A role that may not read the
        // column could otherwise still turn enciphered text, got elsewhere, into a password.
        QTest::newRow("decipher a password") << "SELECT password.pharmacy_decipher('8A 1', 'KEY')";
        QTest::newRow("write a password") << "UPDATE password.tbpasswordmain SET Password = 'x'";
        QTest::newRow("enter an employee")
            << "INSERT INTO password.tbpasswordmain (EmployeeId, departmentid) VALUES ('9', '15')";
        QTest::newRow("remove the employees") << "DELETE FROM password.tbpasswordmain";
        QTest::newRow("change the schema version") << "UPDATE Inventory.pharmacy_schema SET version = 1";
        QTest::newRow("make a table") << "CREATE TABLE Inventory.tbOwn (a INTEGER)";
        QTest::newRow("drop a table") << "DROP TABLE Inventory.tbPharmaSwitch";
        QTest::newRow("alter a table") << "ALTER TABLE Inventory.tbPharmaSwitch ADD COLUMN b INTEGER";
        QTest::newRow("empty a table") << "TRUNCATE Inventory.tbInvStockcard";
        QTest::newRow("make a schema") << "CREATE SCHEMA own";
    }
    void theProgramRoleMayNotChangeWhatItDoesNotOwn() {
        QFETCH(QString, sql);
        if (!onPostgreSQL()) QSKIP("roles are PostgreSQL's");
        QVERIFY2(!tdb->programRole().isEmpty(), "the tests run as the owner");
        db::Connection& program = tdb->connection();
        const auto [message, number] = failureOf([&] { program.execute(sql); });
        // PostgreSQL refuses DROP and ALTER with "must be owner of" the table rather than with
        // "permission denied"; either one counts as the refusal meant here.
        QVERIFY2(number == dbErrPermission || message.contains(QStringLiteral("must be owner")),
                 qPrintable(message));
        // What the program does is allowed.
        program.execute(
            QStringLiteral("INSERT INTO Inventory.tbPharmaSwitch (IDKey, KeyValue) VALUES ('9', 1)"));
        program.execute(QStringLiteral("INSERT INTO Patient_Data.tbHospitalInfo (Company) VALUES ('H')"));
        program.scalar(QStringLiteral("SELECT COUNT(*) FROM password.tbpasswordmain"));
        // Only named columns, without Password. The right is given column by column, so the same
        // query with * is refused, as the row "read every column" shows.
        program.query(
            QStringLiteral("SELECT EmployeeId, Name, Position, Right_Code1 FROM password.tbpasswordmain"));
        // What was entered above is removed again, so the next row starts from the same tables.
        program.execute(QStringLiteral("DELETE FROM Inventory.tbPharmaSwitch"));
        program.execute(QStringLiteral("DELETE FROM Patient_Data.tbHospitalInfo"));
    }

    // An employee kept waiting after too many wrong passwords tries again
    // at once after "pharmacy-db unlock", which takes the number in any
    // letter case and is the owner role's to run.
    void unlockLetsAnEmployeeTryAgain_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::newRow("stored in capitals") << "PH05"
                                            << "ph05";
        QTest::newRow("stored in small letters") << "ph05"
                                                 << "PH05";
        QTest::newRow("mixed, with a blank") << "Ph05"
                                             << " pH05";
    }
    void unlockLetsAnEmployeeTryAgain() {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        // On SQLite one run of the command is enough: it keeps no count that could be cleared, and
        // says so.
        const QString owner = path(QStringLiteral("unlock-owner.ini"));
        tdb->ownerSettings().save(owner);
        if (!onPostgreSQL()) {
            const Tool t = tool(owner, {QStringLiteral("unlock"), typed});
            QCOMPARE(t.exitCode, 1);
            QVERIFY2(t.output.contains(QStringLiteral("keeps no count of wrong passwords")),
                     qPrintable(t.output));
            return;
        }
        resetWithEmployee(stored, QStringLiteral("Ana Uy"), QStringLiteral("Boss 5"));
        // Who logs on, "nobody", or what the check said.
        const auto logsOn = [&](const QString& password) {
            // Sums up the three ways a check can end in one text. failureOf() gives "<no error>"
            // when nothing was thrown; then the result is the number as stored, or "nobody" for a
            // wrong password. Otherwise it is the message, which here tells of the waiting.
            std::optional<LogOnDialog::User> user;
            const QString message = failureOf([&] {
                                        user = LogOnDialog::CheckPassword(
                                            tdb->connection(), QStringLiteral("15"), typed, password,
                                            TestDatabase::cipherKey(), TestDatabase::cipherSeed());
                                    }).first;
            return message != QLatin1String("<no error>") ? message
                   : user                                 ? user->employeeCode
                                                          : QStringLiteral("nobody");
        };
        // The first four wrong passwords are merely refused and the fifth starts the wait. From
        // then on even the right password is turned away, which shows that it is no longer
        // checked.
        for (int i = 0; i < 4; ++i) QCOMPARE(logsOn(QStringLiteral("wrong")), QStringLiteral("nobody"));
        QVERIFY(logsOn(QStringLiteral("wrong")).contains(QStringLiteral("must now wait 5 minutes")));
        QVERIFY(logsOn(QStringLiteral("Boss 5")).contains(QStringLiteral("must wait 5 minutes")));

        const QString program = path(QStringLiteral("unlock-program.ini"));
        tdb->settings().save(program);
        // Run with a workstation's settings, it says to run it with the
        // owner's, in its own words only (not what the server refused).
        Tool t = tool(program, {QStringLiteral("unlock"), typed});
        QCOMPARE(t.exitCode, 1);
        QCOMPARE(t.output.trimmed(),
                 QStringLiteral("pharmacy-db: The hospital databases in %1 belong to the role %2, but the "
                                "settings name the role %3 (a workstation's settings).  Run it again with "
                                "the owner's settings file (pharmacy-db --settings FILE); see the README's "
                                "PostgreSQL section.")
                     .arg(tdb->ownerSettings().databaseName, tdb->ownerSettings().user, tdb->programRole()));
        // The refused command must not have lifted the wait on its way.
        QVERIFY(logsOn(QStringLiteral("Boss 5")).contains(QStringLiteral("must wait 5 minutes")));
        // A number that is not in the table is an error and not a silent success, so a slip in
        // typing does not pass for an unlocking.
        t = tool(owner, {QStringLiteral("unlock"), QStringLiteral("PH06")});
        QCOMPARE(t.exitCode, 1);
        QVERIFY2(t.output.contains(QStringLiteral("The password table has no employee PH06.")),
                 qPrintable(t.output));

        t = tool(owner, {QStringLiteral("unlock"), typed});
        QVERIFY2(t.exitCode == 0, qPrintable(t.output));
        // The answer names the employee as stored, whatever letters or blank were typed: " pH05"
        // is answered with Ph05.
        QCOMPARE(t.output.trimmed(),
                 QStringLiteral("Employee %1 may try a password again at once.").arg(stored));
        QCOMPARE(logsOn(QStringLiteral("Boss 5")), stored);
        // The count starts again from there.
        for (int i = 0; i < 4; ++i) QCOMPARE(logsOn(QStringLiteral("wrong")), QStringLiteral("nobody"));
        // After the unlocking four wrong passwords are again allowed without a wait. Had the
        // earlier five still counted, the first of these would have been refused with the waiting
        // message.
        QCOMPARE(logsOn(QStringLiteral("Boss 5")), stored);
    }

    // The owner's commands run with a workstation's settings say so, in
    // their own words, first and alone (no warning of the server's before
    // it, as granting rights the role cannot give would print one per
    // table), and change nothing.
    void aWorkstationsSettingsAreToldAlone_data() {
        QTest::addColumn<QStringList>(
            "args");  // the program role's name: "{program}"; the owner's: "{owner}"
        QTest::newRow("unlock") << QStringList{"unlock", "PH05"};
        QTest::newRow("grant the program role") << QStringList{"grant", "{program}"};
        QTest::newRow("grant the owner role") << QStringList{"grant", "{owner}"};
        QTest::newRow("grant a role nobody has") << QStringList{"grant", "nobody_here"};
    }
    void aWorkstationsSettingsAreToldAlone() {
        QFETCH(QStringList, args);
        if (!onPostgreSQL()) QSKIP("roles are PostgreSQL's");
        QVERIFY2(!tdb->programRole().isEmpty(), "the tests run as the owner");
        resetWithEmployee(QStringLiteral("PH05"), QStringLiteral("Ana Uy"), QStringLiteral("Boss 5"));
        args.replaceInStrings(QStringLiteral("{program}"), tdb->programRole());
        args.replaceInStrings(QStringLiteral("{owner}"), tdb->ownerSettings().user);
        const QString program = path(QStringLiteral("workstation.ini"));
        tdb->settings().save(program);
        // All table rights of the program role as one text, sorted, with an entry for each right
        // on each table. One right more or less anywhere changes it. It is read over the owner's
        // connection, as are the rights the command might have changed.
        const auto rights = [&] {
            return tdb->owner()
                .scalar(QStringLiteral("SELECT string_agg(privilege_type, ',' ORDER BY privilege_type) FROM "
                                       "information_schema.role_table_grants WHERE grantee = ?"),
                        {tdb->programRole()})
                .toString();
        };
        const QString before = rights();
        const Tool t = tool(program, args);
        QCOMPARE(t.exitCode, 1);
        // The whole output is compared, not searched, so a single line of the server's before or
        // after the message fails the row.
        QCOMPARE(t.output.trimmed(),
                 QStringLiteral("pharmacy-db: The hospital databases in %1 belong to the role %2, but the "
                                "settings name the role %3 (a workstation's settings).  Run it again with "
                                "the owner's settings file (pharmacy-db --settings FILE); see the README's "
                                "PostgreSQL section.")
                     .arg(tdb->ownerSettings().databaseName, tdb->ownerSettings().user, tdb->programRole()));
        QCOMPARE(rights(), before);
    }

    // A check the server cannot answer in time (its table held by the
    // owner's work) ends at the functions' lock timeout, told plainly; and
    // the server's log keeps none of the check's values, whatever the
    // program role set as its defaults for every workstation.
    void aCheckThatFailsLeavesNoValueInTheLog() {
        if (!onPostgreSQL()) QSKIP("the server's log");
        QVERIFY2(!tdb->programRole().isEmpty(), "the tests run as the owner");
        resetWithEmployee(QStringLiteral("1001"), QStringLiteral("Maria L. Santos"),
                          QStringLiteral("Quokka-9"));
        // With the first setting the server logs the values of a failed statement's parameters in
        // full; with the second it logs the plans, constants and all. Defaults of a role apply to
        // sessions begun afterwards, so they are set before the workstation connects, and the
        // object is kept until the test ends.
        const ProgramRoleDefaults defaults(*tdb, {QStringLiteral("log_parameter_max_length_on_error = -1"),
                                                  QStringLiteral("debug_print_plan = on")});
        QFile log(server->log);
        QVERIFY2(log.open(QIODevice::ReadOnly), qPrintable(server->log));
        // The log already holds what earlier tests caused. Reading starts at its present end, so
        // only lines written from here on are judged.
        log.seek(log.size());

        auto workstation = db::Connection::open(tdb->settings());
        const auto check = [&] {
            return LogOnDialog::CheckPassword(*workstation, QStringLiteral("15"), QStringLiteral("1001"),
                                              QStringLiteral("Quokka-9"), TestDatabase::cipherKey(),
                                              TestDatabase::cipherSeed());
        };
        {
            // The owner's transaction holds the table until the rollback. The check runs in
            // another session and has to wait for it, until the lock timeout ends the waiting;
            // without one, both would stand still here for good, as one thread runs them.
            db::Transaction tx(tdb->owner());
            tdb->owner().execute(QStringLiteral("LOCK TABLE %1 IN ACCESS EXCLUSIVE MODE")
                                     .arg(hospitaldb::kPasswordCheckAttempts));
            const auto [message, number] = failureOf([&] { check(); });
            QCOMPARE(number, dbErrPasswordUnchecked);
            QCOMPARE(message,
                     QStringLiteral("The password of employee 1001 could not be checked: the hospital "
                                    "database did not answer in time.  Please try again in a moment; if "
                                    "this message comes again, ask the EDP staff to check the database."));
            tx.rollback();
        }
        // With the table free the same password is accepted, so the failure above came from the
        // lock alone.
        QVERIFY(check());
        // First the line that must be there: without it the searches that follow would also pass
        // on an empty log, or on one whose errors went elsewhere.
        const QString logged = QString::fromUtf8(log.readAll());
        QVERIFY2(logged.contains(QStringLiteral("canceling statement due to lock timeout")),
                 qPrintable(logged));
        // The marks of logged parameters and of a printed plan, and the password itself, as typed
        // and in capitals.
        for (const QString& value : {QStringLiteral("parameters:"), QStringLiteral("PLANNEDSTMT"),
                                     QStringLiteral("Quokka"), QStringLiteral("QUOKKA")})
            QVERIFY2(!logged.contains(value), qPrintable(value + QStringLiteral(" in: ") + logged));
        // A long run of hex digits is what a value would look like if it were logged as bytes, so
        // that form is ruled out too.
        QVERIFY2(!logged.contains(QRegularExpression(QStringLiteral("[0-9a-fA-F]{24}"))), qPrintable(logged));
    }

    // A server that refuses a log-on says so, and says what to do; it is
    // not "unreachable".
    void aRefusedLogOnIsNamed_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("words");
        QTest::newRow("wrong password") << "not-it"
                                        << "the password is missing or wrong";
        QTest::newRow("no password") << ""
                                     << "the password is missing or wrong";
    }
    void aRefusedLogOnIsNamed() {
        QFETCH(QString, password);
        QFETCH(QString, words);
        if (!onPostgreSQL()) QSKIP("a server refuses log-ons on PostgreSQL");
        superuser(QStringLiteral(
            "DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'clerk_t') THEN "
            "CREATE ROLE clerk_t LOGIN PASSWORD 'right-one'; END IF; END $$"));
        // The database "postgres" is one that the server always has by default. The only thing
        // that can go wrong is the log-on, and no hospital is looked for before it.
        const db::ConnectionSettings s =
            overTcp(QStringLiteral("clerk_t"), password, QStringLiteral("postgres"));
        const QString why = failureOf([&] { db::Connection::open(s); }).first;
        QVERIFY2(why.contains(words) && !why.contains(QStringLiteral("cannot be reached")), qPrintable(why));
        QVERIFY2(!password.isEmpty() || !why.contains(QStringLiteral("right-one")), qPrintable(why));
        // The tool tells the same.
        const QString ini = path(QStringLiteral("refused.ini"));
        s.save(ini);
        const Tool t = tool(ini, {QStringLiteral("check")});
        QCOMPARE(t.exitCode, 1);
        QVERIFY2(t.output.contains(words), qPrintable(t.output));
        // The same role and database with the right password do open, so the refusals above were
        // about the password and nothing else.
        QVERIFY(db::Connection::open(
            overTcp(QStringLiteral("clerk_t"), QStringLiteral("right-one"), QStringLiteral("postgres"))));
    }

    // An owner role that does not own the database is told which statement
    // needed the right; the grants refuse what they must not do.
    void rightsTheOwnerLacksAreNamedWithTheStatement() {
        if (!onPostgreSQL()) QSKIP("roles are PostgreSQL's");
        // The superuser creates the first database and therefore owns it. The role may log on to
        // it but may not make a schema there, which is the very first thing a creation does.
        superuser(QStringLiteral("CREATE ROLE owner_t LOGIN PASSWORD 'owner-pw'"));
        superuser(QStringLiteral("CREATE DATABASE notowned_t"));
        const auto [message, number] = failureOf([&] {
            hospitaldb::create(
                overTcp(QStringLiteral("owner_t"), QStringLiteral("owner-pw"), QStringLiteral("notowned_t")));
        });
        QCOMPARE(number, dbErrPermission);
        // The message has to hold three things: the server's refusal, the statement that met it,
        // and what the owner must have to get further.
        QVERIFY2(message.contains(QStringLiteral("permission denied")) &&
                     message.contains(QStringLiteral("(statement: CREATE SCHEMA Inventory)")) &&
                     message.contains(QStringLiteral("must own the database notowned_t")),
                 qPrintable(message));

        superuser(QStringLiteral("CREATE DATABASE owned_t OWNER owner_t"));
        auto owner = hospitaldb::create(
            overTcp(QStringLiteral("owner_t"), QStringLiteral("owner-pw"), QStringLiteral("owned_t")));
        // A second creation on the same database is refused, and the message lists all six
        // schemas, so that one statement clears them.
        QVERIFY2(
            failureOf([&] { hospitaldb::create(owner->settings()); })
                .first.contains(QStringLiteral("DROP SCHEMA inventory, patient_data, billing, build_file, "
                                               "station, password CASCADE;")),
            "the schemas to drop are named");
        QVERIFY(failureOf([&] {
                    hospitaldb::grantProgramRole(*owner, QStringLiteral("Pharmacy; DROP"));
                }).first.contains(QStringLiteral("not a role name")));
        // The owner role already has every right. Taken as the program role, it would lose the
        // separation that the two roles exist for.
        QVERIFY(failureOf([&] {
                    hospitaldb::grantProgramRole(*owner, QStringLiteral("owner_t"));
                }).first.contains(QStringLiteral("must not be the owner role")));
        QVERIFY(failureOf([&] {
                    hospitaldb::grantProgramRole(*owner, QStringLiteral("nobody_t"));
                }).first.contains(QStringLiteral("has no role nobody_t")));
    }

    // pharmacy-db upgrade tells a failure in its own words only, whatever
    // the server or Qt's driver said on the way (the server's warning as it
    // stops at once, "Unable to free statement" after its session was
    // ended), and names a session it waits for with its address, or says
    // the address is unknown where the server shows the owner role none: a
    // connection through the server's socket, another role's session.  The
    // owner role is no superuser, as an installation's is not.
    void anUpgradeSaysWhatHappenedInItsOwnWords_data() {
        QTest::addColumn<QString>("holder");   // who holds a table the upgrade waits for
        QTest::addColumn<QString>("failure");  // what then ends the upgrade
        QTest::newRow("the owner over the server's socket; the server stops at once")
            << "socket"
            << "server stops at once";
        QTest::newRow("another role over TCP; the upgrade's session is ended") << "other role"
                                                                               << "session ended";
    }
    void anUpgradeSaysWhatHappenedInItsOwnWords() {
        QFETCH(QString, holder);
        QFETCH(QString, failure);
        if (!onPostgreSQL()) QSKIP("sessions of a PostgreSQL server");
        // Both roles are made in one go, so looking for the first is enough to know whether the
        // second exists.
        superuser(QStringLiteral(
            "DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'upgrader_t') THEN "
            "CREATE ROLE upgrader_t LOGIN PASSWORD 'upgrader-pw'; CREATE ROLE reader_t LOGIN PASSWORD "
            "'reader-pw'; END IF; END $$"));
        const QString database = holder == QLatin1String("socket") ? QStringLiteral("upgrade_socket_t")
                                                                   : QStringLiteral("upgrade_other_t");
        // A row that failed before its end leaves its database behind, and the CREATE below would
        // then stumble over it.
        superuser(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(database));
        superuser(QStringLiteral("CREATE DATABASE %1 OWNER upgrader_t").arg(database));
        const db::ConnectionSettings owner =
            overTcp(QStringLiteral("upgrader_t"), QStringLiteral("upgrader-pw"), database);
        {
            // The reader role gets just what it takes to read one table, and so to hold a lock on
            // it. The version is set back by one to give the upgrade something to do.
            auto c = hospitaldb::create(owner);
            c->execute(QStringLiteral("GRANT USAGE ON SCHEMA Inventory TO reader_t"));
            c->execute(QStringLiteral("GRANT SELECT ON Inventory.tbInvent TO reader_t"));
            db::schema_version::write(*c, hospitaldb::kSchemaVersion - 1);
        }
        const QString ini = path(QStringLiteral("upgrader.ini"));
        owner.save(ini);

        db::ConnectionSettings held = owner;
        if (holder == QLatin1String("socket")) {
            // For PostgreSQL's client library a host that is a path means a socket. A session that
            // came that way has no client address, which is why the message is expected to say
            // that it is unknown.
            held.host = server->socket;
        } else {
            held.user = QStringLiteral("reader_t");
            held.password = QStringLiteral("reader-pw");
        }
        auto session = std::make_unique<RawSession>(held, QStringLiteral("report-tool"));
        // In PostgreSQL a read inside a transaction keeps a light lock on the table until the
        // transaction ends. BEGIN is left open on purpose, so that an upgrade that needs the table
        // for itself has to wait.
        session->run(QStringLiteral("BEGIN"));
        session->run(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvent"));
        // The session's own process number, which the upgrade's message must name.
        const QString process = session->run(QStringLiteral("SELECT pg_backend_pid()")).toString();

        Tool run;
        // The tool does not return until the upgrade has ended, so it runs in a thread while this
        // one watches. The result in run may be read only after join().
        std::thread upgrading([&] { run = tool(ini, {QStringLiteral("upgrade")}); });
        // Once the upgrade waits for the session's table, it is ended.
        int waiting = 0;
        {
            auto watch =
                db::Connection::open(db::ConnectionSettings::fromPostgresConnInfo(server->superuser()));
            QElapsedTimer time;
            time.start();
            // Asks every 50 milliseconds, for at most 60 seconds, which session of this database
            // waits for a lock. That is the upgrade's; the holder itself waits for nothing. If
            // none shows up, waiting stays 0 and the test fails further down, after the thread has
            // been joined.
            while (waiting == 0 && time.elapsed() < 60000) {
                QThread::msleep(50);
                waiting = watch
                              ->scalar(QStringLiteral("SELECT pid FROM pg_stat_activity WHERE datname = ? "
                                                      "AND wait_event_type = 'Lock'"),
                                       {database})
                              .toInt();
            }
            // The process ended here is the upgrade's own, not that of the session it waits for.
            if (waiting != 0 && failure == QLatin1String("session ended"))
                watch->execute(QStringLiteral("SELECT pg_terminate_backend(?)"), {waiting});
        }
        // Only noted, and checked later. A QVERIFY that fails before join() would leave the
        // function with the thread still running, and destroying a std::thread that was not joined
        // ends the whole program.
        bool resumed = true;
        if (waiting != 0 && failure == QLatin1String("server stops at once"))
            resumed = server->run(QStringLiteral("halt-now")) && server->run(QStringLiteral("resume"));
        upgrading.join();
        // The holder is kept until the upgrade has ended. Let go earlier, it would free the table
        // and the upgrade could finish after all.
        session.reset();
        tdb->reset();
        QVERIFY(waiting != 0);
        QVERIFY(resumed);

        QCOMPARE(run.exitCode, 1);
        // Exactly two lines: the notice about the waiting and the failure. Any warning from the
        // server or the driver would be a third.
        const QStringList lines = run.output.trimmed().split(QLatin1Char('\n'));
        QVERIFY2(lines.size() == 2, qPrintable(run.output));
        QCOMPARE(lines.at(0),
                 QStringLiteral("The upgrade waits for a session that uses the hospital databases and is no "
                                "workstation of the program: report-tool (role %1, address unknown, server "
                                "process %2).  It goes on once it ends what it is doing (its transaction); "
                                "Ctrl+C stops the upgrade and changes nothing.")
                     .arg(held.user, process));
        // How the connection was lost differs between the two rows, so only the beginning and the
        // end are fixed. The end must name the version the databases were left at, the one set
        // before the upgrade.
        QVERIFY2(
            lines.at(1).startsWith(QStringLiteral("pharmacy-db: The connection to the hospital database "
                                                  "was ")) &&
                lines.at(1).endsWith(QStringLiteral("  Nothing was upgraded: the hospital databases in %1 "
                                                    "on 127.0.0.1 were left at schema version %2, as "
                                                    "they were.")
                                         .arg(database)
                                         .arg(hospitaldb::kSchemaVersion - 1)),
            qPrintable(run.output));
        superuser(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(database));
    }
};

PHARMACY_PRIVATE_PG_TEST_MAIN(TestInstallation)

#include "tst_installation.moc"
