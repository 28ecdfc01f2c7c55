// The owner's commands of pharmacy-db, as a hospital's IT person runs them:
// every verb the owner's guide names, with its wrong inputs, on a place of its
// own (no settings file, settings without a hospital, or the demo
// hospital) with a fault made first; what each said, its exit status, and
// that nothing changed beyond what it says it changed.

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
#include <functional>
#include <thread>

#include "hospitaldb/Database.h"
#include "hospitaldb/Schema.h"
#include "platform/base/AppError.h"
#include "platform/base/PasswordCipher.h"
#include "platform/db/SchemaVersion.h"
#include "platform/libraries/LogOnDialog.h"
#include "tests/hospitaldb/InstallationFixture.h"
#include "tests/hospitaldb/InstallationSnapshot.h"
#include "tests/support/CuttingProxy.h"
#include "tests/support/PasswordChecks.h"
#include "tests/support/PrivateServer.h"
#include "tests/support/StorageFaults.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ToolRun.h"

using namespace testsupport;
using namespace installation;

namespace {

// A creation's folder in `dataFolder` named after a process that has ended.
QString stagingOfDeadProcess(const QString& dataFolder) {
    // The number has to be read between waitForStarted and waitForFinished: QProcess reports 0
    // once the program has ended. After waitForFinished the process is gone, so a folder such as
    // ".creating-4321" names a creator that no longer runs. The folder itself is not made here;
    // the callers do that.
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
    // The prefix takes in both "read-only settings folder" and "read-only data folder"; the other
    // faults are matched by their whole name. A new fault that rests on file modes has to be added
    // here, or runAt starts the tool with plain runTool and never sets the modes.
    return fault.startsWith(QLatin1String("read-only")) || fault == QLatin1String("unreadable settings") ||
           fault == QLatin1String("unwritable settings") || fault == QLatin1String("no access") ||
           fault == QLatin1String("unreadable staging") ||
           fault == QLatin1String("link into a closed folder");
}

// Rewrites the settings file `ini` line by line: `edit` returns the line to
// keep (or an empty one to drop it); a line for which `cut` is true ends the
// file there, as a file cut short.
void rewriteSettings(const QString& ini, const std::function<QString(const QString&)>& edit,
                     const std::function<bool(const QString&)>& cut = {}) {
    // The whole file is read and closed before it is opened again for writing, so `edit` and `cut`
    // work on the complete old text. Both callbacks see a line without its newline, and `cut` is
    // asked first: the line it answers true for is itself lost, and `edit` never sees it.
    QFile f(ini);
    f.open(QIODevice::ReadOnly);
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    f.close();
    QString text;
    for (const QString& line : lines) {
        if (cut && cut(line)) break;
        const QString kept = edit(line);
        // An empty result drops the line, so blank lines go as well, among them the empty last
        // piece that split gives after the file's final newline. Each kept line gets its newline
        // back, so the result ends in one too.
        if (!kept.isEmpty()) text += kept + QLatin1Char('\n');
    }
    // Truncate matters because the new text can be shorter than the old, as when a line is
    // dropped; without it the tail of the old file would remain behind the new text.
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(text.toUtf8());
}

}  // namespace

// Runs each row of one data table through the same path: makePlace builds a place and puts the
// fault in it, a snapshot is taken, runAt starts the tool, and a second snapshot is compared with
// the first after the output and the exit status. The rows share only the demo template, which is
// made once and copied; what a row itself made is taken away by cleanup. Rows that enter or change
// an employee are then checked in the tables and by a log-on.
class TestInstallationCommands : public QObject, protected InstallationFixture {
    Q_OBJECT

    // ---- The places the owner's commands run on (theOwnersCommands).
    struct Place {
        // All that a row writes through makePlace lies under this folder, apart from the
        // PostgreSQL databases, so cleanup can take a row's files away by removing it.
        QString folder;  // the row's own: its settings file and data folder
        // The path given to the tool as --settings. No file need be there: a "none" place has only
        // the path, and some faults put a folder or a link at it.
        QString ini;
        // The connection as the test itself uses it, for snapshots and for the placeholders. It
        // stays valid when a fault spoils the settings file, because the faults edit the file and
        // not this copy.
        db::ConnectionSettings settings;
    };
    // Counts up over the whole run and is not set back by cleanup, so a folder name such as
    // place-7 and a database name such as owner_4321_7 are not used twice in a run.
    int places_ = 0;
    // Empty until the first row that needs the demo hospital. It is not listed in rowDatabases_,
    // so it outlives the rows and later copies can be taken from it; nothing may write to it after
    // it is made.
    QString demoTemplate_;  // SQLite: a data folder; PostgreSQL: a database
    // The databases that cleanup drops after the row. A database made for a row has to be noted
    // here; on SQLite the list stays empty, since there the row's folder holds everything.
    QStringList rowDatabases_;

    // A copy of the demo hospital that "pharmacy-db demo" made once.
    db::ConnectionSettings demoCopy(const QString& folder) {
        // Making the demo hospital runs the tool's own demo command, while a row needs only a copy
        // of the result. The first caller pays for it and every later one goes straight to the
        // copying below.
        if (demoTemplate_.isEmpty()) {
            const db::ConnectionSettings made = tdb->emptyPlace();
            const QString ini = path(QStringLiteral("demo-template.ini"));
            made.save(ini);
            const Tool t = tool(ini, {QStringLiteral("demo")});
            // qFatal ends the whole program rather than one row: every row on a "demo" place
            // starts from this template, so without it their results would say nothing about the
            // commands they run.
            if (t.exitCode != 0) qFatal("the demo hospital was not made: %s", qPrintable(t.output));
            demoTemplate_ = onPostgreSQL() ? made.databaseName : made.dataFolder;
        }
        // The owner's connection is the base, and only the database name or the data folder is
        // changed to point at the copy. The row's commands thus run with the owner's rights unless
        // a "program role" fault changes the user later.
        db::ConnectionSettings s = tdb->ownerSettings();
        if (onPostgreSQL()) {
            // The process number keeps two test runs on one server apart and places_ keeps the
            // rows apart. makePlace has already raised places_ when it calls here, so process 4321
            // at place-7 gets owner_4321_7.
            s.databaseName =
                QStringLiteral("owner_%1_%2").arg(QCoreApplication::applicationPid()).arg(places_);
            // The server copies the template itself. PostgreSQL refuses this while another session
            // is connected to the template, so no connection to it may be left open in the test.
            // Names cannot be bound as parameters in such a statement; these consist of letters,
            // digits and underscores and need no quotes.
            superuser(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(s.databaseName, demoTemplate_));
            rowDatabases_ << s.databaseName;
        } else {
            // The copy lies inside the folder given, so it goes when that folder is removed. For a
            // row's place that is the place's folder; for the restored hospital it is a "backup"
            // folder that makePlace removes itself.
            s.dataFolder = folder + QStringLiteral("/data");
            if (!storage::copyDataFiles(demoTemplate_, s.dataFolder))
                qFatal("the demo hospital was not copied");
        }
        return s;
    }

    // Builds the row's place in a fixed order: the folder, the connection, the settings file, then
    // the fault, which mostly spoils something the earlier steps wrote. The "program role" faults
    // come before the save because they change what is saved. A fault that is only a matter of
    // modes ("unreadable settings", "unwritable settings", "no access") has no branch here; runAt
    // makes it just before the tool starts. A misspelt fault matches no branch and leaves the
    // place whole.
    Place makePlace(const QString& kind, const QString& fault) {
        Place p;
        // The number is raised before demoCopy runs, since demoCopy builds its database name from
        // it.
        p.folder = path(QStringLiteral("place-%1").arg(++places_));
        QDir().mkpath(p.folder);
        p.ini = p.folder + QStringLiteral("/p.ini");
        // Three sources: "demo" gets its own copy of the demo hospital; "settings" on PostgreSQL
        // gets an empty database of its own, so that init has somewhere to create; all else starts
        // from the owner's settings, whose data folder is replaced below on SQLite.
        p.settings = kind == QLatin1String("demo")                         ? demoCopy(p.folder)
                     : kind == QLatin1String("settings") && onPostgreSQL() ? tdb->emptyPlace()
                                                                           : tdb->ownerSettings();
        // demoCopy notes its own database, so only the empty one is added here. A "none" place
        // makes no database, and the one its settings name must not get into this list, because
        // cleanup would drop it.
        if (onPostgreSQL() && kind == QLatin1String("settings")) rowDatabases_ << p.settings.databaseName;
        // The prefix also takes "program role, no connect", which gets the program role here and
        // loses the right to connect further down.
        if (fault.startsWith(QLatin1String("program role"))) {
            // A workstation's settings: the program role, on a database
            // the owner role (no superuser, as an installation's) owns, and
            // gave it no right in yet.
            if (kind == QLatin1String("settings")) {
                // Roles belong to the whole server and cleanup drops databases only, so the role
                // may be left from an earlier row. CREATE ROLE has no IF NOT EXISTS, and a second
                // creation would be an error; the DO block asks pg_roles first.
                superuser(QStringLiteral(
                    "DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = "
                    "'hospital_owner_t') THEN CREATE ROLE hospital_owner_t LOGIN; END IF; END $$"));
                // With this owner the database belongs to neither the program role nor the
                // superuser. The init row depends on it: it expects to be told that the database
                // "belongs to the role" and to use the owner's settings file. A "demo" place keeps
                // the owner its copy came with.
                superuser(QStringLiteral("ALTER DATABASE %1 OWNER TO hospital_owner_t")
                              .arg(p.settings.databaseName));
            }
            // Only the user and the password are exchanged. The database stays the row's own, so
            // the tool reaches the same data as another role.
            p.settings.user = tdb->settings().user;
            p.settings.password = tdb->settings().password;
        }
        // The path is set but the folder is not made, so a "settings" place shows settings that
        // point to no hospital. Faults that need the folder make it themselves. A demo copy has
        // its data folder already and must keep it.
        if (!onPostgreSQL() && kind != QLatin1String("demo"))
            p.settings.dataFolder = p.folder + QStringLiteral("/data");
        // Known values for the rows that run configure again: giving PHARM-WS-01 is "what the file
        // holds", while PHARM-WS-02 is another value.
        p.settings.workstation = QStringLiteral("PHARM-WS-01");
        // An empty spool folder makes `--spool {folder}` a real change, which the rows count on
        // when they expect --spool among the differing values or expect a refused change to leave
        // the file alone.
        p.settings.spoolFolder.clear();
        // A "none" place stops short of the file, which gives the rows that expect "does not
        // exist" their case. The save has to come before the faults below, because many of them
        // rewrite, move or empty this file.
        if (kind != QLatin1String("none")) p.settings.save(p.ini);

        // Used by the SQLite faults only; on PostgreSQL the path leads to nothing and no branch
        // that runs there touches it.
        const QString inventory = p.settings.dataFolder + QStringLiteral("/Inventory.db");
        if (fault == QLatin1String("file")) {
            // Opening for writing creates the file and the destructor closes it, empty. Its name
            // has to stay "a-file", which is what the test puts in for {file}.
            QFile file(p.folder + QStringLiteral("/a-file"));
            file.open(QIODevice::WriteOnly);
        } else if (fault == QLatin1String("settings folder")) {
            // Makes a folder at the settings file's own path. This works only on a place where no
            // file was saved there, as mkpath cannot replace a file; the rows with this fault use
            // "none".
            QDir().mkpath(p.ini);
        } else if (fault == QLatin1String("read-only settings folder")) {
            // The settings path moves into a subfolder, so that closing its folder to writing
            // later leaves the rest of the place as it was. runAt finds the folder to close from
            // at.ini, so the two stay in step.
            p.ini = p.folder + QStringLiteral("/conf/p.ini");
            QDir().mkpath(QFileInfo(p.ini).absolutePath());
        } else if (fault == QLatin1String("read-only data folder")) {
            // Only made here. It is closed to writing in runAt, after the place has been handed to
            // the other account.
            QDir().mkpath(p.settings.dataFolder);
        } else if (fault == QLatin1String("missing")) {
            // The same loss in each backend's terms: a hospital's part is a schema on PostgreSQL
            // and a file on SQLite. CASCADE is needed because PostgreSQL does not drop a schema
            // that still holds tables. The parts differ (station here, Inventory.db below), so the
            // rows' words name neither.
            if (onPostgreSQL())
                db::Connection::open(p.settings)->execute(QStringLiteral("DROP SCHEMA station CASCADE"));
            else
                QFile::remove(inventory);
        } else if (fault == QLatin1String("damaged")) {
            // Only this one file is hurt, and the row expects exactly {data}/Inventory.db to be
            // named as damaged.
            storage::damagePages(inventory, 3, 4);
        } else if (fault == QLatin1String("schema 22")) {
            // The rows expect the tool to bring version 23 and later up to date, so 22 is the
            // nearest version it has to refuse. Only the version number is changed; the tables
            // remain those of the demo hospital.
            db::schema_version::write(*db::Connection::open(p.settings), 22);
        } else if (fault == QLatin1String("stray staging")) {
            // What the owner made: a dead process's creation folder
            // holding a copy of one of the hospital's files.
            const QString staging = stagingOfDeadProcess(p.settings.dataFolder);
            // The folder must exist before the copy, as QFile::copy does not make folders. The
            // copied Station.db is what lets check say that the folder holds a file which that
            // creation did not make.
            QDir().mkpath(staging);
            QFile::copy(p.settings.dataFolder + QStringLiteral("/Station.db"),
                        staging + QStringLiteral("/Station.db"));
        } else if (fault.startsWith(QLatin1String("killed creation"))) {
            // An init stopped as it moved its fourth file into place.
            QDir().mkpath(p.settings.dataFolder);
            // The tool is killed at its fourth renameat2 call, so three files have been moved and
            // the fourth has not. The rows name the three in the order of moving: Inventory.db,
            // Patient_Data.db, Billing.db.
            const Tool killed = runKilled({QStringLiteral("--settings"), p.ini, QStringLiteral("init")},
                                          QStringLiteral("renameat2"), 4);
            // Here -1 stands for a run that did not end by itself. Any other status means init
            // finished or refused, and the row would then test a place without the half-made
            // creation, so the run stops.
            if (killed.exitCode != -1) qFatal("the creation was not stopped: %s", qPrintable(killed.output));
            if (fault.endsWith(QLatin1String("restored"))) {
                // The hospital restored from its backup beside it, as check
                // used to advise: one file written over in place, the others
                // copied anew.
                const db::ConnectionSettings demo = demoCopy(p.folder + QStringLiteral("/backup"));
                // Lets one file be restored by writing into it and the rest by replacing them.
                // QDir lists by name, so Billing.db comes first; it is among the three that init
                // had moved, so it exists and is the one written in place.
                bool first = true;
                for (const QString& f :
                     QDir(demo.dataFolder).entryList({QStringLiteral("*.db")}, QDir::Files)) {
                    const QString to = p.settings.dataFolder + QLatin1Char('/') + f;
                    if (first && QFile::exists(to)) {
                        // Opening with Truncate keeps the same file on the disk and changes only
                        // its contents, unlike the remove and copy below, which put a new file
                        // under the old name. A tool that knew its files by identity alone would
                        // take this one for its own.
                        QFile out(to);
                        QFile in(demo.dataFolder + QLatin1Char('/') + f);
                        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                            in.open(QIODevice::ReadOnly))
                            out.write(in.readAll());
                        first = false;
                    } else {
                        // QFile::copy does not overwrite, so what the stopped init had moved has
                        // to go first. For a file that was never moved the remove simply fails,
                        // and the copy goes ahead.
                        QFile::remove(to);
                        QFile::copy(demo.dataFolder + QLatin1Char('/') + f, to);
                    }
                }
                // The backup was only the source. Once it is gone, the hospital in the data folder
                // is the only one left in the place.
                QDir(p.folder + QStringLiteral("/backup")).removeRecursively();
            }
        } else if (fault == QLatin1String("backend postgres")) {
            // A slip of the hand in a workstation's file.
            rewriteSettings(p.ini, [](const QString& line) {
                // "postgres" is close to the backend name "postgresql" but is not one the tool
                // takes. All other lines stay as saved, so the backend line is the only thing
                // wrong with the file.
                return line.startsWith(QLatin1String("backend=")) ? QStringLiteral("backend=postgres") : line;
            });
        } else if (fault == QLatin1String("no backend line")) {
            // Returning an empty string is how rewriteSettings is told to leave a line out, so the
            // backend line goes and everything before and after it stays.
            rewriteSettings(p.ini, [](const QString& line) {
                return line.startsWith(QLatin1String("backend=")) ? QString() : line;
            });
        } else if (fault == QLatin1String("cut short")) {
            // `edit` keeps each line and `cut` ends the file at the backend line. Unlike "no
            // backend line", whatever followed that line is lost too.
            rewriteSettings(
                p.ini, [](const QString& line) { return line; },
                [](const QString& line) { return line.startsWith(QLatin1String("backend=")); });
        } else if (fault == QLatin1String("live process staging")) {
            // An earlier release's creation folder (no note, no lock) named
            // after a process that runs, and is no pharmacy-db: this test.
            const QString staging = p.settings.dataFolder +
                                    QStringLiteral("/.creating-%1").arg(QCoreApplication::applicationPid());
            // mkpath makes the data folder as well where there is none, which is the case on a
            // "settings" place. There the Station.db copy below finds no source and copies
            // nothing, and the folder holds the empty Inventory.db alone.
            QDir().mkpath(staging);
            QFile::copy(p.settings.dataFolder + QStringLiteral("/Station.db"),
                        staging + QStringLiteral("/Station.db"));
            // The temporary QFile creates the file and closes it at the end of the statement, so
            // an empty Inventory.db remains.
            QFile(staging + QStringLiteral("/Inventory.db")).open(QIODevice::WriteOnly);
        } else if (fault == QLatin1String("unreadable staging")) {
            // The folder is still readable at this point. runAt closes it after handing over the
            // place, because a hand-over afterwards would give it to the tool's account again.
            const QString staging = stagingOfDeadProcess(p.settings.dataFolder);
            QDir().mkpath(staging);
            QFile(staging + QStringLiteral("/Inventory.db")).open(QIODevice::WriteOnly);
        } else if (fault == QLatin1String("earlier creation, part moved")) {
            // An init of an earlier release stopped as it moved its fourth
            // file into place: three in the data folder, four in its folder,
            // which holds no note and no lock.
            QDir().mkpath(p.settings.dataFolder);
            // The half-made creation comes from the current tool, stopped at the same move as in
            // "killed creation". Taking its note and lock away below is what turns it into one of
            // an earlier release.
            const Tool killed = runKilled({QStringLiteral("--settings"), p.ini, QStringLiteral("init")},
                                          QStringLiteral("renameat2"), 4);
            if (killed.exitCode != -1) qFatal("the creation was not stopped: %s", qPrintable(killed.output));
            // The folder's name holds the killed tool's process number, so it is found by pattern.
            // QDir::Hidden is needed because names that begin with a dot are otherwise left out,
            // and the note and lock would then stay.
            for (const QString& staging :
                 QDir(p.settings.dataFolder)
                     .entryList({QStringLiteral(".creating-*")}, QDir::Dirs | QDir::Hidden))
                for (const char* own : {"creation", "lock"})
                    QFile::remove(p.settings.dataFolder + QLatin1Char('/') + staging + QLatin1Char('/') +
                                  QLatin1String(own));
        } else if (fault == QLatin1String("another hospital's file")) {
            // Billing.db of another hospital put in the place of this one's.
            const QString other = p.folder + QStringLiteral("/other");
            // The second hospital has a settings file and a data folder of its own below "other",
            // so configure and init run there without touching the row's place.
            const QString ini = other + QStringLiteral("/o.ini");
            runTool({QStringLiteral("--settings"), ini, QStringLiteral("configure"),
                     QStringLiteral("--folder"), other + QStringLiteral("/data")});
            runTool({QStringLiteral("--settings"), ini, QStringLiteral("init")});
            // The old file has to be removed first, because QFile::copy does not overwrite;
            // otherwise this hospital's own Billing.db would stay and there would be no fault.
            QFile::remove(p.settings.dataFolder + QStringLiteral("/Billing.db"));
            QFile::copy(other + QStringLiteral("/data/Billing.db"),
                        p.settings.dataFolder + QStringLiteral("/Billing.db"));
            // Only the exchanged Billing.db is to remain of the other hospital, so check has
            // nothing but the data folder's files to go by.
            QDir(other).removeRecursively();
        } else if (fault == QLatin1String("missing three")) {
            // The row expects one sentence that names these three files in this order, so the list
            // and the row have to be changed together.
            for (const char* f : {"Inventory.db", "Billing.db", "Station.db"})
                QFile::remove(p.settings.dataFolder + QLatin1Char('/') + QLatin1String(f));
        } else if (fault == QLatin1String("link into a closed folder")) {
            // The settings file is a link into a folder the tool's account
            // may not go into (runAt closes it).
            QDir().mkpath(p.folder + QStringLiteral("/closed"));
            // The file is moved first, which frees its path for the link. p.ini keeps its value,
            // so the tool is given the link and has to follow it into "closed".
            QFile::rename(p.ini, p.folder + QStringLiteral("/closed/p.ini"));
            QFile::link(p.folder + QStringLiteral("/closed/p.ini"), p.ini);
        } else if (fault == QLatin1String("empty lock")) {
            // A configure stopped, a moment ago, before it wrote its
            // process into its lock.
            QFile lock(p.ini + QStringLiteral(".lock"));
            // Opening for writing is enough to leave an empty lock file. It is made just before
            // the tool runs, so it is also as fresh as one from a configure that was stopped a
            // moment ago.
            lock.open(QIODevice::WriteOnly);
        } else if (fault.contains(QLatin1String("no connect"))) {
            // The right to connect taken from PUBLIC, as a hardened server
            // has it.
            superuser(
                QStringLiteral("REVOKE CONNECT ON DATABASE %1 FROM PUBLIC").arg(p.settings.databaseName));
        } else if (fault == QLatin1String("empty settings")) {
            // The file stays and has no bytes, which the rows want told apart from a file that
            // does not exist and from one that names no backend.
            QFile::resize(p.ini, 0);
        } else if (fault == QLatin1String("settings without cipher")) {
            // QSettings writes its change at the latest when it is destroyed, which is at the end
            // of this branch and so before the tool reads the file. Every other setting stays, the
            // backend among them.
            QSettings ini(p.ini, QSettings::IniFormat);
            ini.remove(QStringLiteral("cipher"));
        } else if (fault == QLatin1String("garbled settings")) {
            // Truncate removes the saved settings altogether. What is written has a section
            // heading that is never closed and a line without an equals sign, so it is not merely
            // a settings file with keys missing.
            QFile f(p.ini);
            f.open(QIODevice::WriteOnly | QIODevice::Truncate);
            f.write("[database\nbackend\n\x01\x02=\n");
        }
        return p;
    }

    // The tool run on `at`; where the fault is a folder that cannot be
    // written, as a user whom the folder's modes stop (root's are no bar).
    Tool runAt(const Place& at, const QString& fault, QStringList args, const QString& input) {
        // Rows that test --settings itself bring their own and are left as they are; the others
        // get the place's file put in front. value(0) gives an empty string for an empty list, so
        // the "no command" row passes here too.
        if (args.value(0) != QLatin1String("--settings"))
            args = QStringList{QStringLiteral("--settings"), at.ini} + args;
        // Everything below is for the faults of file modes. The rest need no other account and end
        // here.
        if (!asAnotherAccount(fault)) return runTool(args, input);
        // The place lies inside the test's temporary folder. The other account has to get through
        // that folder first, or the tool would be stopped there instead of at the fault.
        storage::openToAll(dir.path());
        // A folder whose modes are changed for the run and that storage::restore gives back
        // afterwards. Despite its name it is also used for the data folder that "no access" closes
        // altogether.
        QString readOnly;
        QString closed;  // a folder given back to root (or closed) for the run
        if (fault == QLatin1String("unreadable staging") ||
            fault == QLatin1String("link into a closed folder")) {
            // The hand-over of the whole place comes first and the one folder is taken back after
            // it. The other way round, the hand-over would give the tool's account that folder as
            // well.
            storage::handOver(at.folder);
            // The folder to close is either "closed", with the settings file the link leads to, or
            // the creation's folder. The latter's name ends in a process number, so it is looked
            // up; a place has only one, and value(0) takes it.
            closed = fault == QLatin1String("link into a closed folder")
                         ? at.folder + QStringLiteral("/closed")
                         : at.settings.dataFolder + QLatin1Char('/') +
                               QDir(at.settings.dataFolder)
                                   .entryList({QStringLiteral(".creating-*")}, QDir::Dirs | QDir::Hidden)
                                   .value(0);
            // Two ways to the same bar. As root, the folder is given to root with mode 0700, which
            // keeps the tool's account out. Otherwise the chown fails, which is why its result is
            // ignored, and mode 0 stops even the folder's owner.
            [[maybe_unused]] const int rc = ::chown(QFile::encodeName(closed).constData(), 0, 0);
            ::chmod(QFile::encodeName(closed).constData(), storage::asRoot() ? 0700 : 0);
        } else if (fault == QLatin1String("no access")) {
            // The hospital's files are another account's: the tool's
            // account may read its settings file only.
            storage::openToAll(at.folder);
            // Only the settings file is handed over, so the tool can read where the data folder is
            // and then finds it shut. The data folder is closed after openToAll, which would
            // otherwise come after the closing and could open it again.
            storage::handOver(at.ini);
            ::chmod(QFile::encodeName(at.settings.dataFolder).constData(), 0);
            // Marks the data folder for storage::restore after the run; the second snapshot has to
            // read its files again.
            readOnly = at.settings.dataFolder;
        } else {
            // The tool's account must own the files for the owner's mode bits below to apply to
            // it. For a settings fault, 0200 lets it write but not read the file, and 0400 lets it
            // read but not write.
            storage::handOver(at.folder);
            if (fault.startsWith(QLatin1String("read-only"))) {
                // For the settings fault this is the "conf" folder that makePlace put the path
                // into, so the place's own folder stays writable.
                readOnly = fault == QLatin1String("read-only data folder") ? at.settings.dataFolder
                                                                           : QFileInfo(at.ini).absolutePath();
                storage::readOnlyFolder(readOnly);
            } else {
                ::chmod(QFile::encodeName(at.ini).constData(),
                        fault == QLatin1String("unreadable settings") ? 0200 : 0400);
            }
        }
        QProcess p;
        // The rows look for words wherever the tool prints them, so standard output and standard
        // error are read as one text.
        p.setProcessChannelMode(QProcess::MergedChannels);
        storage::start(p, QStringLiteral(PHARMACY_DB_TOOL), args);
        p.write(input.toUtf8());
        // Closing the input gives the tool an end of file. A command that reads a password from it
        // then ends instead of waiting, even where the row has no input.
        p.closeWriteChannel();
        // Two minutes at most, so a tool that hangs makes its row fail and does not hold up the
        // whole run.
        p.waitForFinished(120000);
        // All modes are given back before returning, because the caller takes its second snapshot
        // next and cleanup has to remove the place.
        if (!readOnly.isEmpty()) storage::restore(readOnly);
        // This must come before the chmod of at.ini below. In the link fault at.ini leads into
        // this folder, and chmod follows links, so without root's rights it could not reach the
        // file while the folder is shut.
        if (!closed.isEmpty()) ::chmod(QFile::encodeName(closed).constData(), 0700);
        ::chmod(QFile::encodeName(at.ini).constData(), 0600);
        // A tool that crashed gives -1, which no row expects, so a crash cannot pass for a refusal
        // with status 1 or 2.
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
    }

    // An employee as the tables hold them: "name|position|supervisor or
    // -|rights|dispensers' name".
    static QString employeeState(db::Connection& c, const QString& id) {
        // Returns the state as one line of text, so a single comparison covers every column and a
        // failure shows both lines whole. For employee 1002 after the "listed already" row it is
        // "Ana R. Cruz|Pharmacist|-|canUnitDose|Ana R. Cruz". The number is left out, as the
        // caller has it.
        const db::Recordset p =
            c.query(QStringLiteral("SELECT Name, Position, Right_Code1, Right_Code2, CanUserSettings FROM "
                                   "password.tbpasswordmain WHERE EmployeeId = ?"),
                    {id});
        // With no row or several there is no single state to give. The count is returned in its
        // place, such as "2 password rows", which no expected line equals, so the comparison fails
        // and says why.
        if (p.recordCount() != 1) return QStringLiteral("%1 password rows").arg(p.recordCount());
        // All three columns have to agree. A command that set only one or two of them would show
        // up here as "-" and fail a row that expects a supervisor.
        const bool supervisor = p.text(QStringLiteral("Right_Code1")) == QLatin1String("A") &&
                                p.text(QStringLiteral("Right_Code2")) == QLatin1String("S") &&
                                p.number(QStringLiteral("CanUserSettings")) != 0;
        // The columns are selected in the order of rightNames(), so field k belongs to name k in
        // the loop below. Without that shared order a right would be reported under another's
        // name.
        const db::Recordset r =
            c.query(QStringLiteral("SELECT %1 FROM Inventory.tbPharmaUserSettings WHERE EmployeeID = ?")
                        .arg(hospitaldb::rightNames().join(QStringLiteral(", "))),
                    {id});
        // An employee without a row in the settings table gets an empty list, the same as one
        // whose rights are all 0. The names come out in the order of rightNames(), and the rows
        // have to list them in that order.
        QStringList rights;
        for (int k = 0; !r.eof() && k < hospitaldb::rightNames().size(); ++k)
            if (r.field(k).toInt() != 0) rights << hospitaldb::rightNames()[k];
        const db::Recordset d = c.query(
            QStringLiteral("SELECT DispenserName FROM Build_File.tbPharmaDispenser WHERE Code = ?"), {id});
        // The rights are joined with commas, so that the bar stays free to part the fields. Any
        // count of dispenser rows other than one is written out in the last field and makes the
        // comparison fail.
        return QStringList{p.text(QStringLiteral("Name")), p.text(QStringLiteral("Position")),
                           supervisor ? QStringLiteral("supervisor") : QStringLiteral("-"),
                           rights.join(QLatin1Char(',')),
                           d.recordCount() == 1 ? d.text(QStringLiteral("DispenserName"))
                                                : QStringLiteral("%1 dispenser rows").arg(d.recordCount())}
            .join(QLatin1Char('|'));
    }

private Q_SLOTS:
    void initTestCase() { start(); }
    void cleanupTestCase() { finish(); }
    // What a row of theOwnersCommands made goes with it.
    void cleanup() {
        // std::exchange hands over the names and leaves the list empty for the next row. FORCE
        // ends sessions that are still connected, which would otherwise make PostgreSQL refuse the
        // drop, and IF EXISTS covers a name whose database is already gone.
        for (const QString& database : std::exchange(rowDatabases_, {}))
            superuser(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(database));
        // Starts from 1 each time, as places_ is never set back. Folders of earlier rows are gone
        // by then and give removeRecursively nothing to do.
        for (int i = 1; i <= places_; ++i) {
            const QString folder = path(QStringLiteral("place-%1").arg(i));
            // The modes come before the removal: without root's rights a folder that is closed to
            // writing cannot be emptied.
            storage::restore(folder);
            QDir(folder).removeRecursively();
        }
    }

    // ---- The owner's commands, each with its wrong inputs, as the path
    // tour takes the screens: every verb the owner's guide names, run on a place of
    // the row's own (no settings file, settings without a hospital, or the
    // demo hospital), with a fault made first where the row says; then what
    // it said, its exit status, and that no file or row changed beyond what
    // it says it changed (an employee's rows, checked to the column, and
    // the employee's log-on).
    void theOwnersCommands_data() {
        // The columns are fetched by name in theOwnersCommands, but each row streams its values in
        // the order of these addColumn calls, so the `row` helper has to keep to that order.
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
        // Puts one row into the table. What is left out at the end means: no word is forbidden, no
        // input is sent, no employee changes and nothing else may change. A row that says nothing
        // about changes is thus held to the strictest check.
        const auto row = [](const char* name, const char* place, const char* fault, QStringList args,
                            int exitCode, QStringList words, QStringList absent = {},
                            const QString& input = {}, const QString& employee = {},
                            const QString& changes = {}) {
            QTest::newRow(name) << QString::fromLatin1(place) << QString::fromLatin1(fault) << args << input
                                << exitCode << words << absent << employee << changes;
        };
        // Phrases that would lead an owner to make a new hospital over the old one or to delete
        // files. Rows where a hospital, or a part of one, is there forbid them. The search minds
        // upper and lower case, hence both "Remove it" and "remove it".
        const QStringList advisingLoss = {"pharmacy-db init", "pharmacy-db demo", "Remove it",
                                          "remove it",        "Remove the",       "created again"};
        // One character more than the 15 that the log-on takes, so it is the shortest number that
        // has to be refused.
        const QString sixteen = QStringLiteral("1234567890123456");

        // The settings file.
        row("no command", "none", "", {}, 2, {usage});
        row("an unknown command", "none", "", {"create"}, 2, {"unknown command \"create\""});
        row("--settings without its file", "none", "", {"--settings"}, 2, {"--settings needs a value"});
        row("settings that are a folder", "none", "settings folder", {"check"}, 1,
            {"is a folder, not a file"});

        // configure.
        row("configure: a value missing", "none", "", {"configure", "--folder"}, 2,
            {"--folder needs a value"});
        // An option that follows directly is not taken as the value: --host must be reported as
        // missing its value, not given the host name "--port".
        row("configure: a value missing before the next option", "none", "",
            {"configure", "--host", "--port", "5432"}, 2, {"--host needs a value"});
        row("configure: an option repeated", "none", "", {"configure", "--host", "a", "--host", "b"}, 2,
            {"--host is given more than once; give it once"});
        row("configure: a file for the data folder", "none", "file", {"configure", "--folder", "{file}"}, 2,
            {"--folder {file}: {file} is a file, not a folder"});
        // Here the file stands where a folder on the way would have to be, so "data" could never
        // be made below it. The refusal must come from looking at the whole path, not only at its
        // last part.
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
        // The cipher key is given and valid in form, so only the seed can be refused: 300 is above
        // the upper limit of 255.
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
        // makePlace saved PHARM-WS-01, so the value given equals the one in the file. That counts
        // as success with status 0 and needs no --force.
        row("configure again: what the file holds", "settings", "",
            {"configure", "--workstation", "PHARM-WS-01"}, 0,
            {"The settings file {ini} already exists and holds what was given; it was left as it is."});
        row("configure again: no option", "settings", "", {"configure"}, 0, {"holds what was given"});
        // Both values differ from the saved ones (PHARM-WS-01 and no spool folder), and the
        // message has to name both options. Without --force the file stays as it is, which the
        // snapshots check.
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
        // init must not fill the gap with an empty file beside the hospital's others; it refuses
        // and points to the backup. The missing part is a schema on PostgreSQL and a file on
        // SQLite, so the words name neither.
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
        // Each backend refuses for its own reason, PostgreSQL because of the semicolon in the name
        // and SQLite because it has no roles to grant to. The placeholder stands for the one that
        // fits the run.
        row("grant: a role that is no name", "demo", "", {"grant", "Pharmacy;DROP"}, 1, {"{grant refusal}"});

        // add-employee: what it refuses, changing nothing.
        row("add-employee without a number", "demo", "", {"add-employee", "--name", "X"}, 2,
            {"add-employee needs the employee number"});
        row("add-employee with nothing to change", "demo", "", {"add-employee", "1001"}, 2,
            {"add-employee needs what to enter or change"});
        row("add-employee: a value missing", "demo", "", {"add-employee", "1001", "--name"}, 2,
            {"--name needs a value"});
        // A single blank counts as no value, the same as an empty string. Otherwise the employee's
        // name would be replaced by a blank.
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
        // The password has 16 characters without the newline that ends the input, one over the
        // limit. It comes through "-", so the limit is shown to hold for a password read from
        // input too.
        row("add-employee: a password too long", "demo", "",
            {"add-employee", "3001", "--name", "Ana Cruz", "--password", "-"}, 2,
            {"The password is too long: the log-on takes at most 15 characters (it has 16)."},
            {"Entered employee"}, QStringLiteral("Pass-word-123456\n"));
        // The "ä" is the second character, and the message gives that place instead of the
        // password, which may not appear in the output.
        row("add-employee: a password of letters the log-on cannot take", "demo", "",
            {"add-employee", "3001", "--name", "Ana Cruz", "--password", "-"}, 2,
            {"The password holds a character the log-on cannot take (character 2)"}, {"Entered employee"},
            QStringLiteral("Pässword\n"));
        // The blank before the newline has to survive the reading, or there would be nothing to
        // refuse. Only the end of the line may be cut off.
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
        // A new employee needs both a name and a password. This row and the next leave out one
        // each, so each message is shown alone.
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
        // Shows what a new employee gets unasked: the position Pharmacist, no supervisor, no
        // rights, and the dispensers' name taken from the name given. In the expected line the
        // empty rights leave two bars side by side.
        row("add-employee: a new employee", "demo", "",
            {"add-employee", "1010", "--name", "Pedro T. Ramos", "--password", "-"}, 0,
            {"Entered employee 1010: the password, the name (Pedro T. Ramos), the position (Pharmacist), not "
             "a "
             "supervisor, the rights (none), the dispensers' list (Pedro T. Ramos).",
             "Employee 1010 (Pedro T. Ramos) may log on, rights: none."},
            {}, QStringLiteral("Pedro-1\n"),
            QStringLiteral("1010|Pedro-1|Pedro T. Ramos|Pharmacist|-||Pedro T. Ramos"));
        // Employee 1002 is on the demo's dispensers' list but not yet in the password table. The
        // number counts as new, so the word is "Entered", while the list's name is changed and not
        // added a second time.
        row("add-employee: a dispenser listed already", "demo", "",
            {"add-employee", "1002", "--name", "Ana R. Cruz", "--password", "Ana-1", "--rights",
             "canUnitDose"},
            0,
            {"Entered employee 1002:", "the dispensers' list (Ana C. Dela Cruz, now Ana R. Cruz)",
             "Employee 1002 (Ana R. Cruz) may log on, rights: canUnitDose."},
            {}, {}, QStringLiteral("1002|Ana-1|Ana R. Cruz|Pharmacist|-|canUnitDose|Ana R. Cruz"));
        // One option at a time: only what is given may change, and the rest is reported as kept.
        // The log-on at the end uses NEWSUPER, which proves that the new password took effect.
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
        // The name is kept in two tables, and both have to follow. The password was not given, so
        // the tool may not claim that the employee "may log on"; it says only that the kept one
        // stays in use. The test still logs on with SUPER.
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
        // Taking every right away leaves the supervisor's mark alone, as the two are kept apart;
        // the expected line has "supervisor" followed by an empty field.
        row("add-employee again: the rights only", "demo", "", {"add-employee", "2001", "--rights", "none"},
            0, {"Changed for employee 2001: the rights (none).", "a supervisor"}, {}, {},
            QStringLiteral("2001|SUPER|Jose P. Reyes|Chief Pharmacist|supervisor||Jose P. Reyes"));
        // Employee 2001 is the demo's only supervisor, so the command does as asked and adds the
        // warning. The rights stay complete, which shows that losing the mark takes no right away.
        row("add-employee again: no longer a supervisor", "demo", "",
            {"add-employee", "2001", "--no-supervisor"}, 0,
            {"Changed for employee 2001: not a supervisor.",
             "No employee is a supervisor now: nobody can approve a save that needs a supervisor"},
            {}, {}, QStringLiteral("2001|SUPER|Jose P. Reyes|Chief Pharmacist|-|%1|Jose P. Reyes").arg(all));
        row("add-employee again: made a supervisor", "demo", "", {"add-employee", "1001", "--supervisor"}, 0,
            {"Changed for employee 1001: a supervisor."}, {"No employee is a supervisor"}, {},
            QStringLiteral(
                "1001|PHARMA|Maria L. Santos|Pharmacist|supervisor|canManualPosting,canProcessRequest,"
                "canUnitDose,canReturned,canViewPostedMeds,canDrugInquiry,canViewReport|"
                "Maria L. Santos"));
        // Every value given equals the one stored, so the tool has to compare before it reports a
        // change. An employee is named all the same, so that the rows and the log-on are checked
        // as well.
        row("add-employee again: every option as it is", "demo", "",
            {"add-employee", "2001", "--name", "Jose P. Reyes", "--position", "Chief Pharmacist",
             "--password", "SUPER", "--supervisor", "--rights", "all"},
            0,
            {"Nothing was changed for employee 2001: the tables hold what was given.",
             "Employee 2001 (Jose P. Reyes) may log on as a supervisor"},
            {}, {},
            QStringLiteral("2001|SUPER|Jose P. Reyes|Chief Pharmacist|supervisor|%1|Jose P. Reyes").arg(all));
        // PH05 is typed in upper case and the table holds ph05. The existing employee has to be
        // found, not a second one entered, and the output uses the table's spelling.
        row("add-employee again: the number in other letters", "demo", "",
            {"add-employee", "PH05", "--position", "Senior Assistant"}, 0,
            {"Changed for employee ph05: the position (Pharmacy Assistant, now Senior Assistant)."}, {}, {},
            QStringLiteral("ph05|ASSIST|Carmela V. Lim|Senior Assistant|-|canManualPosting,canProcessRequest,"
                           "canUnitDose,canReturned,canViewPostedMeds,canDrugInquiry,canViewReport|"
                           "Carmela V. Lim"));

        // unlock.
        row("unlock without a number", "demo", "", {"unlock"}, 2, {"unlock needs the employee number"});
        // unlock takes one number, so the second is treated as an option it does not know, and
        // neither employee is touched.
        row("unlock two numbers", "demo", "", {"unlock", "1001", "2001"}, 2, {"unknown option 2001"});
        row("unlock someone nobody has", "demo", "", {"unlock", "9999"}, 1, {"{unlock refusal}"});

        // What a creation that was stopped left beside a working hospital:
        // init and demo refuse, changing nothing, and check names it.
        const QStringList refused = {"already holds a hospital database", "nothing was changed",
                                     "It also holds what a creation that was stopped left"};
        row("init beside a stray creation folder", "demo", "stray staging", {"init"}, 1, refused,
            advisingLoss);
        row("demo beside a stray creation folder", "demo", "stray staging", {"demo", "--setup", "xef"}, 1,
            refused, advisingLoss);
        // Leftovers beside a complete hospital do not make check fail: the status is 0 and "ready"
        // is still printed. The advice is to move the folder away, not to delete it, because a
        // file in it may be the hospital's.
        row("check beside a stray creation folder", "demo", "stray staging", {"check"}, 0,
            {"was left by a creation of hospital databases (by init or demo, process",
             "It also holds Station.db, which that creation did not make",
             "move the folder out of the data folder", "ready"},
            advisingLoss);
        // The place is "settings", not "demo", because makePlace builds this hospital itself: init
        // is killed half-way and the files are then restored over what it left.
        row("init beside a creation stopped as it moved its files, the hospital restored", "settings",
            "killed creation, restored", {"init"}, 1, refused, advisingLoss);
        row("check a restored hospital beside a creation stopped as it moved its files", "settings",
            "killed creation, restored", {"check"}, 0,
            {"that was stopped before it was done.  It is no part of the hospital", "ready"}, advisingLoss);
        // No hospital was there before, so nothing is lost and the words of a missing file or a
        // restore would mislead. Here init and demo are the right advice, which is why
        // advisingLoss is not forbidden.
        row("check a creation stopped as it moved its files", "settings", "killed creation", {"check"}, 1,
            {"after it had moved Inventory.db, Patient_Data.db, Billing.db into the data folder (new, and "
             "untouched "
             "since).  \"pharmacy-db init\" or \"pharmacy-db demo\" clears what that creation made, and only "
             "that"},
            {"is missing", "restore it from the last backup", "ready"});
        // The same half-made place, now cleared and filled by init. "data" lets the files and
        // tables change, while the settings file must still be the same.
        row("init after a creation stopped as it moved its files", "settings", "killed creation", {"init"}, 0,
            {"Created empty hospital databases"}, {}, {}, {}, "data");
        row("add-employee after a creation stopped as it moved its files", "settings", "killed creation",
            {"add-employee", "1001", "--rights", "none"}, 1,
            {"holds no hospital databases, only what a creation of them made",
             "clears what that creation made"},
            {"is missing", "are missing", "restore"});
        row("upgrade a creation stopped as it moved its files", "settings", "killed creation", {"upgrade"}, 1,
            {"No hospital databases where {ini} points.", "clears what that creation made"}, {"is missing"});

        // The settings file that cannot be read, written or made sense of:
        // configure changes nothing, with or without --force, and never
        // makes up a cipher; the other commands say what it is.
        const QStringList spool = {"configure", "--force", "--spool", "{folder}"};
        row("configure --force on a settings file it cannot read", "demo", "unreadable settings", spool, 1,
            {"The settings file {ini} cannot be read by this account", "so nothing was changed"},
            {"Wrote", "new password cipher"});
        row("configure on a settings file it cannot read", "demo", "unreadable settings",
            {"configure", "--spool", "{folder}"}, 1,
            {"cannot be read by this account", "nothing was changed"}, {"Wrote"});
        row("configure --force on a settings file it may not write", "demo", "unwritable settings", spool, 1,
            {"The settings file {ini} cannot be written by this account", "nothing was changed"}, {"Wrote"});
        row("configure --force on a settings file that is a folder", "none", "settings folder", spool, 1,
            {"is a folder, not a file", "nothing was changed"}, {"Wrote"});
        row("configure --force on a garbled settings file", "demo", "garbled settings", spool, 1,
            {"cannot be read as a settings file", "nothing was changed"}, {"Wrote", "new password cipher"});
        row("configure --force on a settings file without its cipher", "demo", "settings without cipher",
            spool, 1,
            {"holds no valid password cipher", "nothing was changed", "--cipher-key and --cipher-seed",
             "--new-cipher"},
            {"Wrote"});
        // An empty file holds no cipher that could be lost, so configure may write it as a new
        // one, even without --force, and say so. Contrast the garbled file above, where something
        // may still be rescued.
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
        // Gives 36 rows: 18 options, each once with an empty string and once with a blank. An
        // option that is added to a verb belongs in the list above to be covered here.
        for (const auto& [verb, option] : options) {
            QStringList args;
            for (const auto& [v, start] : withValues)
                if (qstrcmp(v, verb) == 0) args = start;
            for (const char* empty : {"", " "}) {
                // The value stands in quotes in the row's name, so the two rows of an option can
                // be told apart in the results, as in demo --scale "" and demo --scale " ".
                const QByteArray name = QByteArray(verb) + " " + option + " \"" + empty + "\"";
                row(name.constData(), "demo", "",
                    args + QStringList{QString::fromLatin1(option), QString::fromLatin1(empty)}, 2,
                    {QString::fromLatin1(option) + QStringLiteral(" needs a value")}, {"Wrote", "Changed"});
            }
        }
        // The row brings its own --settings, so runAt does not put the place's file in front and
        // the empty value is what the tool gets.
        row("--settings \"\"", "demo", "", {"--settings", "", "check"}, 2, {"--settings needs a value"});
        // Commas with nothing between them name no right. Reading that as an empty list would take
        // every right away, which only "none" may do.
        row("add-employee: rights of commas only", "demo", "", {"add-employee", "1001", "--rights", ",,"}, 2,
            {"--rights needs a value"}, {"Changed"});
        row("add-employee \"\"", "demo", "", {"add-employee", "", "--rights", "none"}, 2,
            {"add-employee needs the employee number"});
        row("grant \"\"", "demo", "", {"grant", ""}, 2, {"grant needs the program role's name"});
        row("unlock \"\"", "demo", "", {"unlock", " "}, 2, {"unlock needs the employee number"});
        // The option has a value, "-", so it passes the check of the command line. Only the line
        // read from input is empty, and that needs a refusal of its own.
        row("add-employee: the password read empty", "demo", "", {"add-employee", "1001", "--password", "-"},
            2, {"The password is empty"}, {"Changed"}, QStringLiteral("\n"));
        row("configure: the password read empty", "demo", "",
            {"configure", "--force", "--backend", "postgresql", "--password", "-"}, 2,
            {"--password needs a value"}, {"Wrote"}, QStringLiteral("\n"));

        // A settings file whose backend line cannot be read (a slip of the
        // hand, the line missing, the file cut short before it): configure
        // writes nothing over it without being told what it is to be, and
        // then keeps the earlier file beside it.
        for (const auto& [fault, problem] :
             {std::pair{"backend postgres", "names a database backend it does not know (line "},
              std::pair{"no backend line", "names no database backend"},
              std::pair{"cut short", "names no database backend"}}) {
            // The fault's name goes into the rows' names, which would otherwise be the same three
            // times over. Each of the three faults gets three rows: configure with --force,
            // configure without it, and check.
            const QByteArray what = QByteArray(" (") + fault + ")";
            row(QByteArray("configure --force on settings without a backend it knows" + what).constData(),
                "demo", fault, spool, 1,
                {QStringLiteral("The settings file {ini} ") + QLatin1String(problem),
                 "so nothing was changed", "--backend sqlite or postgresql, with --force",
                 "the earlier file is then kept beside"},
                {"Wrote", "new password cipher"});
            row(QByteArray("configure on settings without a backend it knows" + what).constData(), "demo",
                fault, {"configure", "--workstation", "PHARM-WS-02"}, 1,
                {QLatin1String(problem), "so nothing was changed"}, {"Wrote"});
            row(QByteArray("check with settings without a backend it knows" + what).constData(), "demo",
                fault, {"check"}, 1, {"backend"}, {"No hospital databases"});
        }
        // Giving --backend supplies exactly what could not be read, so with --force the file is
        // written. The cipher it still holds has to be kept, hence the forbidden "new password
        // cipher". {backend} is the one of the run, so the file stays right for its place.
        row("configure --force --backend on settings naming a backend it does not know", "demo",
            "backend postgres", {"configure", "--force", "--backend", "{backend}", "--spool", "{folder}"}, 0,
            {"Wrote {ini} ({backend})",
             "The lines it could not read or lacked were written as given "
             "(--backend); the earlier file is kept as {ini}.earlier-"},
            {"new password cipher"}, {}, {}, "settings");
        // The same way out where the line is missing and not misspelt. The name of the kept file
        // goes on after ".earlier-", and the row leaves that part open.
        row("configure --force --backend on settings without a backend line", "demo", "no backend line",
            {"configure", "--force", "--backend", "{backend}", "--spool", "{folder}"}, 0,
            {"Wrote {ini} ({backend})", "the earlier file is kept as {ini}.earlier-"},
            {"new password cipher"}, {}, {}, "settings");

        // Creation folders of an earlier release (no note, no lock): one
        // named after a process that runs and is no pharmacy-db is left
        // over, not a creation under way; one this account cannot read is
        // told so, with nothing advised that removes it.
        row("check beside an earlier creation's folder named after a live process", "demo",
            "live process staging", {"check"}, 0,
            {"was left by a creation of hospital databases (by init or demo, process",
             "move the folder out of the data folder", "ready"},
            QStringList{"is making hospital databases"} + advisingLoss);
        // With no hospital in the data folder the status is 1, and the text says that the earlier
        // release kept no note of its files. The running process in the folder's name must not be
        // taken for a creation that is under way.
        row("check without a hospital beside an earlier creation's folder named after a live process",
            "settings", "live process staging", {"check"}, 1,
            {"No hospital databases", "by an earlier release that kept no note of its files",
             "move it out of the data folder"},
            {"is making hospital databases"});
        // The leftover folder does not stand in the way of a new hospital, so init goes through.
        // "data" is needed because it fills the data folder.
        row("init beside an earlier creation's folder named after a live process", "settings",
            "live process staging", {"init"}, 0, {"Created empty hospital databases"},
            {"is making hospital databases"}, {}, {}, "data");
        // What the tool has to say when it cannot look into the folder: whose it is and that its
        // contents are unknown. The rows forbid "holds nothing", since not being able to read a
        // folder does not make it empty.
        const QStringList unreadable = {"cannot be read by this account (", "it belongs to ",
                                        "so what it holds is not known, and nothing clears it"};
        row("check beside a creation folder it cannot read", "demo", "unreadable staging", {"check"}, 0,
            unreadable + QStringList{"the hospital's databases are the files of {data}", "ready"},
            {"rm -r", "holds nothing"});
        row("check without a hospital beside a creation folder it cannot read", "settings",
            "unreadable staging", {"check"}, 1, unreadable, {"rm -r", "holds nothing"});

        // A part of a hospital beside an earlier release's creation that was
        // stopped as it moved its files: the files there may be its own, so
        // the missing ones are never to be restored alone.
        const QStringList partial = {
            "holds only a part of a hospital (Inventory.db, Patient_Data.db, Billing.db; Build_File.db, "
            "Station.db, password.db, pharmacy.db are not there)",
            "Inventory.db, Patient_Data.db, Billing.db may be files it made",
            "Do not restore the missing files alone",
            "restore the whole hospital, every file, from the last backup"};
        // Words of the ordinary advice for a lost file. "restore it from" is forbidden while
        // "restore the whole hospital" is wanted, because four files from a backup beside three of
        // a new creation would not belong together.
        const QStringList partialAbsent = {"is missing", "are missing", "restore it from",
                                           "restore them from", "ready"};
        // The three commands have to give the same answer on this place, so none of them becomes a
        // way around the refusal.
        for (const char* verb : {"check", "init", "upgrade"})
            row(QByteArray(verb + QByteArray(" a part of a hospital beside an earlier creation")).constData(),
                "settings", "earlier creation, part moved", {verb}, 1, partial, partialAbsent);
        row("add-employee on a part of a hospital beside an earlier creation", "settings",
            "earlier creation, part moved", {"add-employee", "1001", "--rights", "none"}, 1, partial,
            partialAbsent);

        // PostgreSQL: the program role's settings before grant, and a
        // database whose right to connect is not every role's.
        row("upgrade with the program role's settings before grant", "demo", "program role", {"upgrade"}, 1,
            {"has no rights on the hospital databases", "grant"},
            {"was not created by this program", "pharmacy-db init"});
        // grant changes rights and no rows, so the row names no changes and the tables must be
        // equal before and after.
        row("grant where the right to connect is not every role's", "demo", "no connect",
            {"grant", "{program role}"}, 0, {"may now work"});
        // Both parts of the fault apply: makePlace saves the program role's settings and also
        // takes CONNECT from PUBLIC. The role is then stopped at the connection, before any
        // question of rights on tables.
        row("check as the program role where the right to connect is not every role's", "demo",
            "program role, no connect", {"check"}, 1,
            {"may not connect to the database", "GRANT CONNECT ON DATABASE", "grant"});

        // The lows.
        row("--help", "none", "", {"--help"}, 0, {usage});
        row("configure --new-cipher without --force", "settings", "", {"configure", "--new-cipher"}, 1,
            {"(--new-cipher)", "replaces the password cipher as asked, keeping the earlier file beside it"},
            {"the password cipher above all"});
        // No --backend is given, and the answer shows that a new file is then taken as a SQLite
        // one, where a host has no meaning.
        row("configure: a server's option on SQLite settings", "none", "", {"configure", "--host", "db"}, 2,
            {"--host is for PostgreSQL settings"});
        row("configure: the data folder on PostgreSQL settings", "none", "",
            {"configure", "--backend", "postgresql", "--folder", "{folder}/data"}, 2,
            {"--folder is for SQLite settings"});
        // The last part of the path has 300 letters, over the 255 that a name may have. It is
        // refused as a wrong option, before anything is written.
        row("configure: a folder name no file system takes", "none", "",
            {"configure", "--folder", QStringLiteral("{folder}/") + QString(300, QLatin1Char('a'))}, 2,
            {"no file system takes more than 255"});
        // The address carries a password, so the refusal may not repeat the value it was given;
        // s3cret is forbidden in the output.
        row("configure: a connection URI for the host", "none", "",
            {"configure", "--backend", "postgresql", "--host", "postgresql://pharmacy:s3cret@db/hospital"}, 2,
            {"--host takes the server's name or address alone"}, {"s3cret"});
        // The key has upper-case letters only and 200 lies between 16 and 255, so the pair is
        // accepted. The tool must say that it holds the given cipher and not claim to have made a
        // new one.
        row("configure a new file with the hospital's cipher", "none", "",
            {"configure", "--folder", "{folder}/data", "--cipher-key", "ABCDEFGHIJKLM", "--cipher-seed",
             "200"},
            0, {"It holds the password cipher given"}, {"new password cipher"}, {}, {}, "settings");
        // An empty lock names no process, so it must not be read as another program at work;
        // configure goes on and writes.
        row("configure after one stopped before it wrote its lock", "settings", "empty lock",
            {"configure", "--force", "--spool", "{folder}"}, 0, {"Wrote"}, {"another program"}, {}, {},
            "settings");
        // From outside the closed folder a link's target looks much like a missing file. The tool
        // has to tell the two apart and name the link, since "does not exist" would send the owner
        // to configure anew.
        row("check through a settings link into a folder it may not enter", "demo",
            "link into a closed folder", {"check"}, 1,
            {"cannot be reached by this account", "(a link to ", "does not let it in"}, {"does not exist"});
        row("configure through a settings link into a folder it may not enter", "demo",
            "link into a closed folder", spool, 1,
            {"cannot be reached by this account", "nothing was changed"}, {"does not exist", "Wrote"});
        row("check a hospital with another hospital's file", "demo", "another hospital's file", {"check"}, 1,
            {"another hospital's: {data}/Billing.db was made with the files of another hospital",
             "put this hospital's own file in its place, from its last backup"},
            QStringList{"ready"} + advisingLoss);
        row("check a hospital that lost three files", "demo", "missing three", {"check"}, 1,
            {"The database files {data}/Inventory.db, {data}/Billing.db and {data}/Station.db are missing.",
             "restore them from the last backup"});
        row("upgrade a hospital that lost a part", "demo", "missing", {"upgrade"}, 1,
            {"restore", "from the last backup"}, {"nothing to do"});
    }
    // The steps build on each other: rows that do not fit the backend are skipped before anything
    // is made, the first snapshot follows the fault, and the second follows runAt, which has given
    // the modes back. What was said and the exit status are checked before the files and tables.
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
        // "staging" takes in the stray, live process and unreadable folders, and "creation" the
        // killed and earlier ones. "missing" is not in the list, because makePlace has a
        // counterpart for it on PostgreSQL.
        const bool sqliteOnly =
            fault == QLatin1String("read-only data folder") || fault == QLatin1String("damaged") ||
            fault.contains(QLatin1String("staging")) || fault.contains(QLatin1String("creation")) ||
            fault == QLatin1String("no access") || fault == QLatin1String("missing three") ||
            fault == QLatin1String("another hospital's file");
        if (onPostgreSQL() && sqliteOnly) QSKIP("a fault of a SQLite data folder's files");
        // What the options and the settings file are is told before any
        // database is reached, alike on both backends: shown once, in the
        // SQLite run, where a place costs a copy of a few files rather than
        // a database.
        const bool settingsFault =
            fault.endsWith(QLatin1String("settings")) || fault == QLatin1String("garbled settings") ||
            fault == QLatin1String("settings without cipher") || fault == QLatin1String("backend postgres") ||
            fault == QLatin1String("no backend line") || fault == QLatin1String("cut short") ||
            fault == QLatin1String("empty lock") || fault == QLatin1String("link into a closed folder");
        // Applies to demo places only, each of which would cost a database here. Rows on "none"
        // and "settings" run on both backends, as do demo rows with status 0 or 1 and no settings
        // fault.
        if (onPostgreSQL() && place == QLatin1String("demo") && (exitCode == 2 || settingsFault))
            QSKIP("the options and the settings file: shown in the SQLite run");
        if (!onPostgreSQL() &&
            (fault.startsWith(QLatin1String("program role")) || fault.contains(QLatin1String("no connect"))))
            QSKIP("roles are PostgreSQL's");

        // Comes after the skips, so that a skipped row makes neither a folder nor a database.
        const Place at = makePlace(place, fault);
        // Puts the place's real paths and names in for the placeholders, in the arguments and in
        // the wanted words. The forbidden words are not filled, so a placeholder there would be
        // searched for as it stands.
        const auto fill = [&](QString text) {
            return text.replace(QStringLiteral("{file}"), at.folder + QStringLiteral("/a-file"))
                .replace(QStringLiteral("{folder}"), at.folder)
                .replace(QStringLiteral("{data}"), at.settings.dataFolder)
                .replace(QStringLiteral("{ini}"), at.ini)
                .replace(QStringLiteral("{backend}"),
                         onPostgreSQL() ? QStringLiteral("postgresql") : QStringLiteral("sqlite"))
                .replace(QStringLiteral("{program role}"), tdb->settings().user)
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
        // The tables that an employee row may change, the same three that employeeState reads.
        // They are set apart from the snapshot only for such rows; every other table is still
        // compared.
        const QStringList noEmployeeTables = {QStringLiteral("password.tbpasswordmain"),
                                              QStringLiteral("Inventory.tbPharmaUserSettings"),
                                              QStringLiteral("Build_File.tbPharmaDispenser")};
        // Taken after makePlace, so the damage of the fault is part of the starting state and does
        // not count as a change by the command.
        const Snapshot before =
            snapshot(at.ini, at.settings, employee.isEmpty() ? QStringList() : noEmployeeTables);

        const Tool t = runAt(at, fault, args, input);
        // The words come before the exit status so that a failure shows the whole output, which
        // says more than two numbers.
        for (const QString& w : words)
            QVERIFY2(t.output.contains(fill(w)),
                     qPrintable(fill(w) + QStringLiteral("\n  not in:\n") + t.output));
        for (const QString& w : absent)
            QVERIFY2(!t.output.contains(w), qPrintable(w + QStringLiteral("\n  in:\n") + t.output));
        // A password is never shown.
        if (!input.trimmed().isEmpty()) QVERIFY2(!t.output.contains(input.trimmed()), qPrintable(t.output));
        // The exact status is wanted, so a refusal over the command line (2) is not mixed up with
        // one over the place (1).
        QCOMPARE(t.exitCode, exitCode);

        const Snapshot after =
            snapshot(at.ini, at.settings, employee.isEmpty() ? QStringList() : noEmployeeTables);
        // Checked for "data" rows too: a command that fills the data folder still may not touch
        // the settings file.
        if (changes != QLatin1String("settings")) QCOMPARE(after.settingsFile, before.settingsFile);
        // init has filled the data folder, so there is nothing left that must be equal.
        if (changes == QLatin1String("data")) return;
        // Writing an employee changes the bytes of a SQLite file, so for those rows the files
        // cannot be compared and the tables below take over. For the rest both comparisons hold,
        // even for a configure that changes the settings.
        if (employee.isEmpty()) QCOMPARE(after.dataFiles, before.dataFiles);
        // Values are compared below only for tables known before, so a table that was added would
        // go unseen without this line.
        QCOMPARE(after.tables.keys(), before.tables.keys());
        for (auto it = before.tables.cbegin(); it != before.tables.cend(); ++it)
            QVERIFY2(after.tables.value(it.key()) == it.value(),
                     qPrintable(it.key() + QStringLiteral(" changed")));
        if (employee.isEmpty()) return;

        // The employee as every table holds them, and their log-on.
        const QStringList e = employee.split(QLatin1Char('|'));
        // The fields of e are: 0 the number, 1 the password, 2 the name, 3 the position, 4 the
        // supervisor's mark, 5 the rights, 6 the dispensers' name. mid(2) leaves off the first
        // two, which employeeState does not return.
        auto c = hospitaldb::open(at.settings);
        QCOMPARE(employeeState(*c, e[0]), e.mid(2).join(QLatin1Char('|')));
        // Logs on through the program's own check with the test's cipher, so a password that the
        // command stored wrongly is found even if all columns look right. Department 15 is the one
        // whose rows the log-on reads.
        const auto user = LogOnDialog::CheckPassword(*c, QStringLiteral("15"), e[0].toLower(), e[1],
                                                     TestDatabase::cipherKey(), TestDatabase::cipherSeed());
        QVERIFY(user);
        // The number was typed in lower case, and the code that comes back has to be the one in
        // the table.
        QCOMPARE(user->employeeCode, e[0]);
        QCOMPARE(user->name, e[2]);
        QCOMPARE(user->position, e[3]);
        QCOMPARE(user->canUserSettings, e[4] == QLatin1String("supervisor"));
    }
};

PHARMACY_PRIVATE_PG_TEST_MAIN(TestInstallationCommands)

#include "tst_installationcommands.moc"
