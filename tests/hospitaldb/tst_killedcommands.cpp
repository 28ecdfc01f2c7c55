// The owner's commands that write, each stopped at every one of its steps as
// a power cut or a kill would stop it (strace kills the process at the
// chosen system call): its writes, renames and syncs, and on PostgreSQL each
// statement it sends.  Then what "pharmacy-db check" says of what is left
// and the same command run again.  The check names what was left and the
// step that finishes or clears it (never a restore from a backup, nor a file
// to make anew); nothing that was on file before is lost: after the kill
// every file and row is as it was, or as the command whole makes it; run
// again, the command completes, and every row is as one run that was never
// stopped makes it.
//
// Each test function is a ctest entry of its own (CMakeLists.txt), so that a
// parallel run spreads them.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "hospitaldb/Database.h"
#include "hospitaldb/Schema.h"
#include "platform/base/AppError.h"
#include "platform/db/SchemaVersion.h"
#include "platform/libraries/LogOnDialog.h"
#include "tests/hospitaldb/InstallationSnapshot.h"
#include "tests/support/StorageFaults.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ToolRun.h"

using namespace testsupport;
using namespace installation;

namespace {

ToolRun runTool(const QString& ini, const QStringList& args, const QString& input = QString()) {
    return runProgram(QStringLiteral(PHARMACY_DB_TOOL), QStringList{QStringLiteral("--settings"), ini} + args,
                      input);
}

QStringList straced(const QStringList& options, const QString& ini, const QStringList& args) {
    return QStringList{QStringLiteral("-f"), QStringLiteral("-qq")} + options +
           QStringList{QStringLiteral(PHARMACY_DB_TOOL), QStringLiteral("--settings"), ini} + args;
}

// The tool stopped by a kill at the `when`th call of `syscall`; it may end
// before it makes that many, as a command that completed.
ToolRun runKilled(const QString& ini, const QStringList& args, const QString& syscall, int when,
                  const QString& input) {
    return runProgram(QStringLiteral("strace"),
                      straced({QStringLiteral("-o"), QStringLiteral("/dev/null"), QStringLiteral("-e"),
                               QStringLiteral("inject=%1:signal=SIGKILL:when=%2").arg(syscall).arg(when)},
                              ini, args),
                      input);
}

// How many calls of `syscall` a run of the command makes, counted by strace.
int callsOf(const QString& ini, const QStringList& args, const QString& syscall, const QString& input,
            const QString& countFile) {
    runProgram(QStringLiteral("strace"),
               straced({QStringLiteral("-c"), QStringLiteral("-o"), countFile, QStringLiteral("-e"),
                        QStringLiteral("trace=") + syscall},
                       ini, args),
               input);
    QFile f(countFile);
    if (!f.open(QIODevice::ReadOnly)) return 0;
    static const QRegularExpression row(
        QStringLiteral("^\\s*[\\d.]+\\s+[\\d.]+\\s+\\d+\\s+(\\d+)\\s+(?:\\d+\\s+)?(\\w+)\\s*$"));
    for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = row.match(line);
        if (m.hasMatch() && m.captured(2) == syscall) return m.captured(1).toInt();
    }
    return 0;
}

// The calls a kill is made at: every one, or where there are more than
// `most`, the first and last few and as many between, evenly spread.
QList<int> killPoints(int calls, int most) {
    QList<int> points;
    if (calls <= most) {
        for (int k = 1; k <= calls; ++k) points << k;
        return points;
    }
    const int ends = most / 4;
    for (int k = 1; k <= ends; ++k) points << k;
    const int between = most - 2 * ends;
    for (int i = 1; i <= between; ++i) points << ends + (calls - 2 * ends) * i / (between + 1);
    for (int k = calls - ends + 1; k <= calls; ++k) points << k;
    return points;
}

// A settings file's keys, but the cipher's, which a new one makes at random;
// the place's own folder (which the keys may name) as "{folder}".
QString keysOf(const QString& ini, bool withCipher) {
    if (!QFile::exists(ini)) return QStringLiteral("none");
    QSettings s(ini, QSettings::IniFormat);
    QStringList keys;
    for (const QString& key : s.allKeys())
        if (withCipher || !key.startsWith(QLatin1String("cipher/")))
            keys << key + QLatin1Char('=') +
                        s.value(key).toString().replace(QFileInfo(ini).absolutePath(),
                                                        QStringLiteral("{folder}"));
    return keys.join(QLatin1Char('\n'));
}

// A settings file's bytes and mode, its place's folder (which it names) as
// "{folder}".
QByteArray settingsText(const QString& ini) {
    QFile f(ini);
    if (!f.open(QIODevice::ReadOnly)) return QByteArrayLiteral("none");
    return f.readAll().replace(QFile::encodeName(QFileInfo(ini).absolutePath()),
                               QByteArrayLiteral("{folder}")) +
           " mode " + QByteArray::number(int(f.permissions()), 16);
}

// The hospital's own files of a data folder, as they stand.
QMap<QString, QString> hospitalFiles(const Snapshot& s) {
    QMap<QString, QString> files;
    for (auto it = s.dataFiles.cbegin(); it != s.dataFiles.cend(); ++it)
        if (it.key().endsWith(QLatin1String(".db")) && !it.key().contains(QLatin1Char('/')))
            files.insert(it.key(), it.value());
    return files;
}

}  // namespace

class TestKilledCommands : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> tdb;
    QTemporaryDir dir;
    int places_ = 0;
    QMap<QString, QString> templates_;  // "demo", "earlier": a data folder, or a database

    struct Place {
        QString folder;
        QString ini;
        db::ConnectionSettings settings;
    };

    static bool onPostgreSQL() { return backend() == db::Backend::PostgreSQL; }

    db::ConnectionSettings settingsIn(const QString& folder, const QString& templateName) {
        db::ConnectionSettings s = onPostgreSQL() ? tdb->emptyPlace(templateName) : tdb->ownerSettings();
        if (!onPostgreSQL()) s.dataFolder = folder + QStringLiteral("/data");
        s.cipherKey = TestDatabase::cipherKey();
        s.cipherSeed = TestDatabase::cipherSeed();
        s.workstation = QStringLiteral("PHARM-WS-01");
        s.spoolFolder.clear();
        return s;
    }

    // The template of a kind of place, made once: the demo hospital, and the
    // demo hospital as an earlier release left it (its schema version one
    // back).
    QString templateOf(const QString& kind) {
        if (templates_.contains(kind)) return templates_.value(kind);
        const QString folder = dir.filePath(QStringLiteral("template-") + kind);
        QDir().mkpath(folder);
        const db::ConnectionSettings s = settingsIn(folder, QString());
        s.save(folder + QStringLiteral("/p.ini"));
        const ToolRun made = runTool(folder + QStringLiteral("/p.ini"), {QStringLiteral("demo")});
        if (made.exitCode != 0) qFatal("the demo hospital was not made: %s", qPrintable(made.output));
        if (kind == QLatin1String("earlier"))
            db::schema_version::write(*db::Connection::open(s), hospitaldb::kSchemaVersion - 1);
        templates_.insert(kind, onPostgreSQL() ? s.databaseName : s.dataFolder);
        return templates_.value(kind);
    }

    // A place of the row's own: "nothing" (settings, no hospital), "demo",
    // "earlier" (the demo at the schema version before), "no settings";
    // ", earlier staging" adds what an earlier release's creation that was
    // stopped left: its folder, without note or lock, holding a file.
    Place place(const QString& kind) {
        Place p;
        p.folder = dir.filePath(QStringLiteral("place-%1").arg(++places_));
        p.ini = p.folder + QStringLiteral("/p.ini");
        QDir().mkpath(p.folder);
        const QString base = kind.section(QLatin1Char(','), 0, 0);
        const bool hospital = base == QLatin1String("demo") || base == QLatin1String("earlier");
        p.settings = settingsIn(p.folder, hospital && onPostgreSQL() ? templateOf(base) : QString());
        if (hospital && !onPostgreSQL() && !storage::copyDataFiles(templateOf(base), p.settings.dataFolder))
            qFatal("the demo hospital was not copied");
        if (base != QLatin1String("no settings")) p.settings.save(p.ini);
        if (kind.endsWith(QLatin1String("earlier staging"))) {
            const QString staging = p.settings.dataFolder + QStringLiteral("/.creating-999999");
            QDir().mkpath(staging);
            QFile f(staging + QStringLiteral("/Station.db"));
            f.open(QIODevice::WriteOnly);
            f.write("what an earlier release's creation left");
        }
        return p;
    }
    void drop(const Place& p) {
        if (onPostgreSQL()) tdb->dropPlace(p.settings);
        QDir(p.folder).removeRecursively();
    }

    // The command's arguments on the place `p` ("{folder}": its folder).
    QStringList argsFor(QStringList args, const Place& p) {
        args.replaceInStrings(QStringLiteral("{folder}"), p.folder);
        args.replaceInStrings(QStringLiteral("{data}"), p.folder + QStringLiteral("/data"));
        args.replaceInStrings(QStringLiteral("{program role}"), tdb->programRole());
        args.replaceInStrings(QStringLiteral("{host}"), p.settings.host);
        args.replaceInStrings(QStringLiteral("{port}"), QString::number(p.settings.port));
        args.replaceInStrings(QStringLiteral("{name}"), p.settings.databaseName);
        args.replaceInStrings(QStringLiteral("{user}"), p.settings.user);
        return args;
    }

    // What is compared of a place: its rows (and PostgreSQL's rights), and
    // its settings file's keys (without the cipher where a new one is made).
    struct State {
        Snapshot snap;
        QString keys;     // every key of the settings file
        QString keysBut;  // but the cipher's, where the command makes a new one
        bool operator==(const State& o) const {
            return snap.tables == o.snap.tables && snap.rights == o.snap.rights &&
                   snap.version == o.snap.version && keys == o.keys;
        }
        // As the command makes it: the same, but for a cipher made anew.
        // The demo hospital's rows follow the clock (its history ends
        // today), so of them the number in each table is compared.
        bool made(const State& o) const {
            return (countsOnly ? counts() == o.counts() : snap.tables == o.snap.tables) &&
                   snap.rights == o.snap.rights && snap.version == o.snap.version && keysBut == o.keysBut;
        }
        bool countsOnly = false;
        QMap<QString, qsizetype> counts() const {
            QMap<QString, qsizetype> n;
            for (auto it = snap.tables.cbegin(); it != snap.tables.cend(); ++it)
                n.insert(it.key(), it.value().isEmpty() ? 0 : it.value().count(QLatin1Char('\n')) + 1);
            return n;
        }
    };
    State stateOf(const Place& p, bool withCipher, bool countsOnly = false) {
        State s{snapshot(p.ini, p.settings), keysOf(p.ini, true), keysOf(p.ini, withCipher)};
        s.countsOnly = countsOnly;
        return s;
    }

    // The rows of one series: each command, and the system calls it is
    // stopped at.
    void table() {
        QTest::addColumn<QString>("on");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QStringList>("syscalls");
        QTest::addColumn<int>("most");  // kills at most, spread over the calls
    }
    void row(const char* name, const char* on, const QStringList& args, const QStringList& syscalls, int most,
             const QString& input = QString()) {
        for (const QString& call : syscalls)
            QTest::addRow("%s, at %s", name, qPrintable(call))
                << QString::fromLatin1(on) << args << input << QStringList{call} << most;
    }
    // A SQLite command writes, renames and syncs files; on PostgreSQL it
    // sends statements, and writes no file but what it prints.
    QStringList sqliteCalls(bool links = false) {
        QStringList calls = {QStringLiteral("pwrite64"),  QStringLiteral("write"),
                             QStringLiteral("fsync"),     QStringLiteral("fdatasync"),
                             QStringLiteral("renameat2"), QStringLiteral("rename"),
                             QStringLiteral("unlink")};
        if (links) calls << QStringLiteral("link");
        return calls;
    }
    QStringList serverCalls() { return {QStringLiteral("sendto"), QStringLiteral("write")}; }

    // One series: the command stopped at each call of the row's, then
    // checked and run again.
    void killedAtEveryCall() {
        QFETCH(QString, on);
        QFETCH(QStringList, args);
        QFETCH(QString, input);
        QFETCH(QStringList, syscalls);
        QFETCH(int, most);
        const QString call = syscalls.first();
        const QString verb = args.first();
        const bool configure = verb == QLatin1String("configure");
        const bool newCipher =
            args.contains(QStringLiteral("--new-cipher")) || on == QLatin1String("no settings");
        const bool hadHospital =
            on.startsWith(QLatin1String("demo")) || on.startsWith(QLatin1String("earlier"));

        // Every place of a row is made alike: what it holds before, and
        // what one run that is never stopped makes of it (the reference).
        const Place clean = place(on);
        const QStringList cleanArgs = argsFor(args, clean);
        const State before = stateOf(clean, !newCipher);
        const Snapshot filesBefore = snapshot(clean.ini, clean.settings);
        const QByteArray textBefore = settingsText(clean.ini);
        const int calls = callsOf(clean.ini, cleanArgs, call, input, clean.folder + QStringLiteral("/count"));
        const State made = stateOf(clean, !newCipher, verb == QLatin1String("demo"));
        drop(clean);
        if (calls == 0) QSKIP(qPrintable(QStringLiteral("the command makes no %1 call here").arg(call)));
        QVERIFY2(made.snap.tables.size() > 0 || configure || made.keys != QLatin1String("none"),
                 "the command made nothing");

        for (const int when : killPoints(calls, most)) {
            const Place p = place(on);
            const QStringList a = argsFor(args, p);
            const QString stagingBefore =
                on.endsWith(QLatin1String("earlier staging"))
                    ? fileState(p.settings.dataFolder + QStringLiteral("/.creating-999999/Station.db"))
                    : QString();
            const QString at =
                QStringLiteral("%1 stopped at %2 %3 of %4: ").arg(verb, call).arg(when).arg(calls);

            const ToolRun killed = runKilled(p.ini, a, call, when, input);
            QVERIFY2(killed.exitCode == -1 || killed.exitCode == 0, qPrintable(at + killed.output));

            // What the check says of what is left: never a restore from the
            // backup, a file to make anew, or no hospital where one was.
            if (!configure || QFile::exists(p.ini)) {
                const ToolRun check = runTool(p.ini, {QStringLiteral("check")});
                QStringList misleading = {"restore it from the last backup",
                                          "restore them from",
                                          "Restore it",
                                          "is missing",
                                          "are missing",
                                          "names no database backend",
                                          "new and empty"};
                if (hadHospital)
                    misleading << "No hospital databases"
                               << "pharmacy-db demo"
                               << "rm -r";
                for (const QString& m : misleading)
                    QVERIFY2(!check.output.contains(m), qPrintable(at + check.output));
                if (check.exitCode != 0)
                    QVERIFY2(check.output.contains(QStringLiteral("pharmacy-db init")) ||
                                 check.output.contains(QStringLiteral("pharmacy-db configure")) ||
                                 check.output.contains(QStringLiteral("pharmacy-db upgrade")) ||
                                 check.output.contains(QStringLiteral("No hospital databases")),
                             qPrintable(at + check.output));
            }
            // As it was, or as the command whole makes it; a file of the
            // hospital as it was, byte for byte, where no row changed.
            const State left = stateOf(p, !newCipher, verb == QLatin1String("demo"));
            QVERIFY2(left == before || left.made(made),
                     qPrintable(at + QStringLiteral("left neither as it was nor as made: ") +
                                differences(left.snap, before.snap) + QStringLiteral(" / ") +
                                differences(left.snap, made.snap)));
            if (left == before && hadHospital && !onPostgreSQL()) {
                const Snapshot filesLeft = snapshot(p.ini, p.settings);
                QVERIFY2(hospitalFiles(filesLeft) == hospitalFiles(filesBefore),
                         qPrintable(at + QStringLiteral("a file changed: ") +
                                    differences(filesLeft, filesBefore)));
            }
            if (configure && on != QLatin1String("no settings") && left == before)
                QVERIFY2(
                    settingsText(p.ini) == textBefore,
                    qPrintable(at + QStringLiteral("the settings file is not as it was, byte for byte")));

            // Run again, it completes (a creation the stopped run had
            // completed is told as there), and makes what a run never
            // stopped makes.
            const ToolRun again = runTool(p.ini, a, input);
            const bool done = again.exitCode == 0 ||
                              ((verb == QLatin1String("init") || verb == QLatin1String("demo")) &&
                               left.made(made) && again.output.contains(QStringLiteral("already holds")));
            QVERIFY2(done, qPrintable(at + QStringLiteral("run again: ") + again.output));
            const State after = stateOf(p, !newCipher, verb == QLatin1String("demo"));
            QVERIFY2(
                after.made(made),
                qPrintable(
                    at + QStringLiteral("run again, not as made: ") + differences(after.snap, made.snap) +
                    (after.keysBut != made.keysBut ? QStringLiteral(" the settings' keys") : QString())));
            const ToolRun check = runTool(p.ini, {QStringLiteral("check")});
            if (configure && on == QLatin1String("no settings"))
                QVERIFY2(check.output.contains(QStringLiteral("No hospital databases where")) ||
                             check.output.contains(QStringLiteral("ready")),
                         qPrintable(at + check.output));
            else
                QVERIFY2(check.exitCode == 0 && check.output.contains(QStringLiteral("ready")),
                         qPrintable(at + QStringLiteral("checked after: ") + check.output));
            // Nothing of the stopped run is left behind: a creation's folder,
            // configure's temporary file and lock.  An earlier release's
            // folder stays as it was.
            if (!onPostgreSQL()) {
                const QStringList staging =
                    QDir(p.settings.dataFolder)
                        .entryList({QStringLiteral(".creating-*")}, QDir::Dirs | QDir::Hidden);
                QCOMPARE(staging, stagingBefore.isEmpty() ? QStringList()
                                                          : QStringList{QStringLiteral(".creating-999999")});
                if (!stagingBefore.isEmpty())
                    QCOMPARE(
                        fileState(p.settings.dataFolder + QStringLiteral("/.creating-999999/Station.db")),
                        stagingBefore);
            }
            QVERIFY(QDir(p.folder)
                        .entryList({QStringLiteral(".p.ini.configure-*"), QStringLiteral("p.ini.lock")},
                                   QDir::Files | QDir::Hidden)
                        .isEmpty());
            if (verb == QLatin1String("configure") && args.contains(QStringLiteral("--new-cipher"))) {
                // The earlier cipher kept beside, in every file configure wrote.
                bool earlier = false;
                for (const QString& k :
                     QDir(p.folder).entryList({QStringLiteral("p.ini.cipher-*")}, QDir::Files))
                    earlier = earlier || QSettings(p.folder + QLatin1Char('/') + k, QSettings::IniFormat)
                                                 .value(QStringLiteral("cipher/key"))
                                                 .toString() == TestDatabase::cipherKey();
                QVERIFY2(earlier, qPrintable(at + QStringLiteral("the earlier cipher was not kept")));
            }
            drop(p);
        }
    }

private Q_SLOTS:
    void initTestCase() {
        if (QStandardPaths::findExecutable(QStringLiteral("strace")).isEmpty())
            QSKIP("strace is not installed (scripts/deps.sh --tests installs it)");
        const ToolRun probe = runKilled(dir.filePath(QStringLiteral("none.ini")), {QStringLiteral("--help")},
                                        QStringLiteral("exit_group"), 99, QString());
        if (probe.output.contains(QStringLiteral("ptrace")))
            QSKIP(qPrintable(QStringLiteral("strace cannot trace here: ") + probe.output));
        tdb = std::make_unique<TestDatabase>();
    }
    void cleanupTestCase() { tdb.reset(); }

    // ---- init and demo: a creation, on an empty place (and beside what an
    // earlier release's creation left).
    void creations_data() {
        table();
        const QStringList calls = onPostgreSQL() ? serverCalls() : sqliteCalls();
        row("init", "nothing", {QStringLiteral("init")}, calls, 10);
        row("init beside an earlier release's creation folder", "nothing, earlier staging",
            {QStringLiteral("init")},
            onPostgreSQL() ? QStringList()
                           : QStringList{QStringLiteral("renameat2"), QStringLiteral("fsync")},
            12);
        row("demo", "nothing", {QStringLiteral("demo")}, calls, 6);
    }
    void creations() { killedAtEveryCall(); }

    // ---- configure: a new settings file, and an existing one changed.
    void configureSteps_data() {
        table();
        const QStringList files = {QStringLiteral("write"), QStringLiteral("fsync"), QStringLiteral("rename"),
                                   QStringLiteral("unlink"), QStringLiteral("link")};
        row("configure a new file", "no settings",
            onPostgreSQL()
                ? QStringList{QStringLiteral("configure"), QStringLiteral("--backend"),
                              QStringLiteral("postgresql"), QStringLiteral("--host"),
                              QStringLiteral("{host}"), QStringLiteral("--port"), QStringLiteral("{port}"),
                              QStringLiteral("--name"), QStringLiteral("{name}"), QStringLiteral("--user"),
                              QStringLiteral("{user}")}
                : QStringList{QStringLiteral("configure"), QStringLiteral("--folder"),
                              QStringLiteral("{data}")},
            files, 40);
        row("configure --force", "demo",
            {QStringLiteral("configure"), QStringLiteral("--force"), QStringLiteral("--spool"),
             QStringLiteral("{folder}")},
            files, 40);
        row("configure --force --new-cipher", "demo",
            {QStringLiteral("configure"), QStringLiteral("--force"), QStringLiteral("--new-cipher")}, files,
            40);
    }
    void configureSteps() { killedAtEveryCall(); }

    // ---- The employees: add-employee, and unlock (PostgreSQL keeps the
    // count of wrong passwords).
    void employeeCommands_data() {
        table();
        const QStringList employee = {QStringLiteral("add-employee"), QStringLiteral("1010"),
                                      QStringLiteral("--name"),       QStringLiteral("Pedro T. Ramos"),
                                      QStringLiteral("--password"),   QStringLiteral("Pedro-1")};
        row("add-employee", "demo", employee, onPostgreSQL() ? serverCalls() : sqliteCalls(),
            onPostgreSQL() ? 8 : 10);
        row("add-employee beside an earlier release's creation folder", "demo, earlier staging", employee,
            onPostgreSQL() ? QStringList()
                           : QStringList{QStringLiteral("fdatasync"), QStringLiteral("unlink")},
            10);
        row("change an employee's name", "demo",
            {QStringLiteral("add-employee"), QStringLiteral("2001"), QStringLiteral("--name"),
             QStringLiteral("Jose R. Reyes")},
            onPostgreSQL() ? QStringList{QStringLiteral("sendto")}
                           : QStringList{QStringLiteral("fdatasync"), QStringLiteral("unlink")},
            onPostgreSQL() ? 8 : 10);
        if (onPostgreSQL())
            row("unlock", "demo", {QStringLiteral("unlock"), QStringLiteral("1001")}, serverCalls(), 8);
    }
    void employeeCommands() { killedAtEveryCall(); }

    // ---- The owner's commands on the databases: upgrade, and grant
    // (PostgreSQL's roles).
    void ownerCommands_data() {
        table();
        row("upgrade", "earlier", {QStringLiteral("upgrade")}, onPostgreSQL() ? serverCalls() : sqliteCalls(),
            onPostgreSQL() ? 8 : 10);
        if (onPostgreSQL())
            row("grant", "demo", {QStringLiteral("grant"), QStringLiteral("{program role}")}, serverCalls(),
                8);
    }
    void ownerCommands() { killedAtEveryCall(); }
};

PHARMACY_TEST_MAIN(TestKilledCommands)

#include "tst_killedcommands.moc"
