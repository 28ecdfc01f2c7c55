// The owner's commands that write, each stopped at its steps as a power cut
// or a kill would stop it (strace kills the process at the chosen system
// call), then what "pharmacy-db check" says of what is left and the same
// command run again: the check names what was left and the step that
// finishes or clears it (never a restore from a backup, nor a file to make
// anew), the command run again completes, and nothing that was on file
// before is lost.

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "hospitaldb/Database.h"
#include "hospitaldb/Schema.h"
#include "platform/base/AppError.h"
#include "platform/db/SchemaVersion.h"
#include "platform/libraries/LogOnDialog.h"
#include "tests/support/StorageFaults.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ToolRun.h"

using namespace testsupport;

namespace {

ToolRun runTool(const QString& ini, const QStringList& args, const QString& input = QString()) {
    return runProgram(QStringLiteral(PHARMACY_DB_TOOL), QStringList{QStringLiteral("--settings"), ini} + args,
                      input);
}

// The tool stopped by a kill at the `when`th call of `syscall`; it may end
// before it makes that many, as a command that completed.
ToolRun runKilled(const QString& ini, const QStringList& args, const QString& syscall, int when) {
    return runProgram(QStringLiteral("strace"),
                      QStringList{QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"),
                                  QStringLiteral("/dev/null"), QStringLiteral("-e"),
                                  QStringLiteral("inject=%1:signal=SIGKILL:when=%2").arg(syscall).arg(when),
                                  QStringLiteral(PHARMACY_DB_TOOL), QStringLiteral("--settings"), ini} +
                          args);
}

QString iniValue(const QString& path, const QString& key) {
    return QSettings(path, QSettings::IniFormat).value(key).toString();
}

QString bytesOf(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("none");
    return QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex());
}

}  // namespace

class TestKilledCommands : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    int places_ = 0;
    QString demoTemplate_;

    // A folder of the row's own with its settings file: a hospital's data
    // folder that holds nothing yet, or a copy of the demo hospital.
    QString place(bool demo) {
        const QString folder = dir.filePath(QStringLiteral("place-%1").arg(++places_));
        const QString ini = folder + QStringLiteral("/p.ini");
        if (demo && demoTemplate_.isEmpty()) {
            const QString tini = dir.filePath(QStringLiteral("template.ini"));
            demoTemplate_ = dir.filePath(QStringLiteral("template"));
            runTool(tini, {QStringLiteral("configure"), QStringLiteral("--folder"), demoTemplate_});
            const ToolRun made = runTool(tini, {QStringLiteral("demo")});
            if (made.exitCode != 0) qFatal("the demo hospital was not made: %s", qPrintable(made.output));
            QFile::copy(tini, dir.filePath(QStringLiteral("template-settings.ini")));
        }
        QDir().mkpath(folder);
        if (demo) {
            QFile::copy(dir.filePath(QStringLiteral("template-settings.ini")), ini);
            QSettings s(ini, QSettings::IniFormat);
            s.setValue(QStringLiteral("database/folder"), folder + QStringLiteral("/data"));
            s.sync();
            storage::copyDataFiles(demoTemplate_, folder + QStringLiteral("/data"));
        } else {
            runTool(ini, {QStringLiteral("configure"), QStringLiteral("--folder"),
                          folder + QStringLiteral("/data")});
        }
        return ini;
    }

private Q_SLOTS:
    void initTestCase() {
        if (QStandardPaths::findExecutable(QStringLiteral("strace")).isEmpty())
            QSKIP("strace is not installed (scripts/deps.sh --tests installs it)");
        const ToolRun probe = runKilled(dir.filePath(QStringLiteral("none.ini")), {QStringLiteral("--help")},
                                        QStringLiteral("exit_group"), 99);
        if (probe.output.contains(QStringLiteral("ptrace")))
            QSKIP(qPrintable(QStringLiteral("strace cannot trace here: ") + probe.output));
    }

    // Each row: the command, the system call it is stopped at and which
    // one.  SQLite's COMMIT: the journal written and made safe (fdatasync),
    // the files written and made safe, the journal removed (unlink); a
    // creation's moves (renameat2) and its notes (fsync); configure's file
    // made safe (fsync), the earlier one kept (link) and the new one put in
    // place (rename).
    void aCommandKilledAtItsStepsIsFinishedByTheNextRun_data() {
        QTest::addColumn<QString>("on");  // "nothing", "demo" or "no settings"
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("syscall");
        QTest::addColumn<int>("when");
        const QStringList init = {QStringLiteral("init")};
        for (int when = 1; when <= 7; ++when)
            QTest::addRow("init, move %d", when) << "nothing" << init << "renameat2" << when;
        for (int when = 1; when <= 3; ++when)
            QTest::addRow("init, note %d", when) << "nothing" << init << "fsync" << when;
        QTest::addRow("demo, move 4") << "nothing" << QStringList{QStringLiteral("demo")} << "renameat2" << 4;
        const QStringList employee = {QStringLiteral("add-employee"), QStringLiteral("1010"),
                                      QStringLiteral("--name"),       QStringLiteral("Pedro T. Ramos"),
                                      QStringLiteral("--password"),   QStringLiteral("Pedro-1")};
        for (int when = 1; when <= 4; ++when)
            QTest::addRow("add-employee, sync %d", when) << "demo" << employee << "fdatasync" << when;
        QTest::addRow("add-employee, journal removed") << "demo" << employee << "unlink" << 1;
        const QStringList upgrade = {QStringLiteral("upgrade")};
        for (int when = 1; when <= 3; ++when)
            QTest::addRow("upgrade, sync %d", when) << "demo" << upgrade << "fdatasync" << when;
        const QStringList fresh = {QStringLiteral("configure"), QStringLiteral("--folder"),
                                   QStringLiteral("{data}")};
        QTest::addRow("configure a new file, made safe") << "no settings" << fresh << "fsync" << 1;
        for (int when = 1; when <= 2; ++when)
            QTest::addRow("configure a new file, put in place %d", when)
                << "no settings" << fresh << "rename" << when;
        const QStringList spool = {QStringLiteral("configure"), QStringLiteral("--force"),
                                   QStringLiteral("--spool"), QStringLiteral("{spool}")};
        QTest::addRow("configure --force, made safe") << "demo" << spool << "fsync" << 1;
        QTest::addRow("configure --force, put in place") << "demo" << spool << "rename" << 1;
        const QStringList cipher = {QStringLiteral("configure"), QStringLiteral("--force"),
                                    QStringLiteral("--new-cipher")};
        QTest::addRow("configure --new-cipher, the earlier file kept") << "demo" << cipher << "link" << 1;
        QTest::addRow("configure --new-cipher, put in place") << "demo" << cipher << "rename" << 1;
    }
    void aCommandKilledAtItsStepsIsFinishedByTheNextRun() {
        QFETCH(QString, on);
        QFETCH(QStringList, args);
        QFETCH(QString, syscall);
        QFETCH(int, when);
        if (backend() == db::Backend::PostgreSQL) QSKIP("the files of a SQLite installation");
        const QString ini = on == QLatin1String("no settings")
                                ? dir.filePath(QStringLiteral("place-%1/p.ini").arg(++places_))
                                : place(on == QLatin1String("demo"));
        const QString folder = QFileInfo(ini).absolutePath();
        const QString data = folder + QStringLiteral("/data");
        QDir().mkpath(folder);
        args.replaceInStrings(QStringLiteral("{data}"), data);
        args.replaceInStrings(QStringLiteral("{spool}"), folder);
        const QString verb = args.first();
        if (verb == QLatin1String("upgrade"))
            db::schema_version::write(*db::Connection::open(db::ConnectionSettings::load(ini)),
                                      hospitaldb::kSchemaVersion - 1);
        const QString cipherBefore = QFile::exists(ini) ? iniValue(ini, QStringLiteral("cipher/key")) +
                                                              iniValue(ini, QStringLiteral("cipher/seed"))
                                                        : QString();
        const QString settingsBefore = bytesOf(ini);

        const ToolRun killed = runKilled(ini, args, syscall, when);
        QVERIFY2(killed.exitCode != 0 || !killed.output.contains(QStringLiteral("pharmacy-db:")),
                 qPrintable(killed.output));
        const bool wasKilled = killed.exitCode == -1;

        // What the check says of what is left: never a restore from the
        // backup nor a file to make anew.
        if (verb != QLatin1String("configure") || QFile::exists(ini)) {
            const ToolRun check = runTool(ini, {QStringLiteral("check")});
            for (const char* misleading :
                 {"restore it from the last backup", "is missing", "names no database backend", "Restore it"})
                QVERIFY2(!check.output.contains(QLatin1String(misleading)), qPrintable(check.output));
            if (check.exitCode != 0)
                QVERIFY2(check.output.contains(QStringLiteral("pharmacy-db init")) ||
                             check.output.contains(QStringLiteral("pharmacy-db configure")) ||
                             check.output.contains(QStringLiteral("pharmacy-db upgrade")) ||
                             check.output.contains(QStringLiteral("No hospital databases")),
                         qPrintable(check.output));
        }
        // A configure stopped on an existing file leaves it as it was.
        if (verb == QLatin1String("configure") && on == QLatin1String("demo") && wasKilled)
            QCOMPARE(bytesOf(ini), settingsBefore);

        // Run again, it completes (a creation or an employee that the
        // stopped run had completed is told as there).
        const ToolRun again = runTool(ini, args);
        const bool done = again.exitCode == 0 || (verb == QLatin1String("init") &&
                                                  again.output.contains(QStringLiteral("already holds")));
        QVERIFY2(done, qPrintable(again.output));
        const ToolRun check = runTool(ini, {QStringLiteral("check")});
        if (on == QLatin1String("no settings"))
            QVERIFY2(check.output.contains(QStringLiteral("No hospital databases where")),
                     qPrintable(check.output));
        else
            QVERIFY2(check.exitCode == 0 && check.output.contains(QStringLiteral("ready")),
                     qPrintable(check.output));
        QVERIFY(QDir(data).entryList({QStringLiteral(".creating-*")}, QDir::Dirs | QDir::Hidden).isEmpty());
        QVERIFY(QDir(folder)
                    .entryList({QStringLiteral(".p.ini.configure-*"), QStringLiteral("p.ini.lock")},
                               QDir::Files | QDir::Hidden)
                    .isEmpty());
        if (verb == QLatin1String("add-employee")) {
            auto c = hospitaldb::open(db::ConnectionSettings::load(ini));
            const db::ConnectionSettings s = db::ConnectionSettings::load(ini);
            QVERIFY(LogOnDialog::CheckPassword(*c, QStringLiteral("15"), QStringLiteral("1010"),
                                               QStringLiteral("Pedro-1"), s.cipherKey, s.cipherSeed));
            QVERIFY(LogOnDialog::CheckPassword(*c, QStringLiteral("15"), QStringLiteral("1001"),
                                               QStringLiteral("PHARMA"), s.cipherKey, s.cipherSeed));
        }
        if (verb == QLatin1String("configure") && on == QLatin1String("demo")) {
            const QString cipherAfter =
                iniValue(ini, QStringLiteral("cipher/key")) + iniValue(ini, QStringLiteral("cipher/seed"));
            if (args.contains(QStringLiteral("--new-cipher"))) {
                // Every file it wrote kept the earlier cipher beside it.
                QStringList kept = QDir(folder).entryList({QStringLiteral("p.ini.cipher-*")}, QDir::Files);
                QVERIFY(!kept.isEmpty());
                bool earlier = false;
                for (const QString& k : kept)
                    earlier = earlier ||
                              iniValue(QDir(folder).filePath(k), QStringLiteral("cipher/key")) +
                                      iniValue(QDir(folder).filePath(k), QStringLiteral("cipher/seed")) ==
                                  cipherBefore;
                QVERIFY(earlier);
            } else {
                QCOMPARE(cipherAfter, cipherBefore);
                QCOMPARE(iniValue(ini, QStringLiteral("printing/spool")), folder);
            }
        }
    }
};

PHARMACY_TEST_MAIN(TestKilledCommands)

#include "tst_killedcommands.moc"
