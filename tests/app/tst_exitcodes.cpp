// How the program ends when it cannot start, run as a process of its own:
// a start-up that ends before the main window (no settings, a log-on given
// up, no hospital settings row) exits with code 1 and without a crash at
// the end; a program that ran and was closed exits with 0.

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "tests/core/AccessFixture.h"
#include "tests/support/DbTestCase.h"
#include "tests/support/StorageFaults.h"

using namespace testsupport;
namespace storage = testsupport::storage;

class TestExitCodes : public DbTestCase {
    Q_OBJECT
    QTemporaryDir folder;
    QTemporaryDir runtime;
    // The runtime folder of a program run as the other user, who must own
    // it (Qt passes over one it does not own, for a folder every such run
    // shares).
    QTemporaryDir otherRuntime;

    struct Run {
        int exitCode = -1;
        bool crashed = false;
        QString output;
        QString errors;
    };
    Run runProgram(const QString& settings, const QString& employee, const QString& password,
                   bool asFaultsUser = false, bool errorsApart = false) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PHARMACY_SETTINGS"), settings);
        env.remove(QStringLiteral("PROBE_EMPLOYEE"));
        if (!employee.isEmpty()) env.insert(QStringLiteral("PROBE_EMPLOYEE"), employee);
        env.insert(QStringLiteral("PROBE_PASSWORD"), password);
        // A session's own runtime folder, as a desktop gives one: without it
        // Qt warns on standard error before the program starts, and the
        // program's one-per-workstation lock would be the one every other
        // test run on this machine takes at the same time.
        if (asFaultsUser) storage::handOver(otherRuntime.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), asFaultsUser ? otherRuntime.path() : runtime.path());
        if (errorsApart) env.insert(QStringLiteral("PROBE_SCREENS"), QStringLiteral("1"));
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(errorsApart ? QProcess::SeparateChannels : QProcess::MergedChannels);
        if (asFaultsUser)
            storage::start(p, QStringLiteral(PHARMACY_STARTUP_PROBE), {});
        else
            p.start(QStringLiteral(PHARMACY_STARTUP_PROBE), {});
        Run r;
        if (!p.waitForFinished(120000)) {
            p.kill();
            p.waitForFinished();
        }
        r.exitCode = p.exitCode();
        r.crashed = p.exitStatus() != QProcess::NormalExit;
        r.output = QString::fromUtf8(p.readAllStandardOutput());
        if (errorsApart) r.errors = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

    // The pharmacist who logs on, and the hospital's settings row.
    void addPharmacist() {
        accessfixture::addEmployee(tdb->owner(), QStringLiteral("1001"), QStringLiteral("15"),
                                   QStringLiteral("PHARMA"), QStringLiteral("Maria L. Santos"), QString(),
                                   QString(), QStringLiteral("A"));
    }
    void addHospitalRow() {
        c().execute(
            QStringLiteral("INSERT INTO Patient_Data.tbHospitalInfo (Company, Address1, Bygeneric, "
                           "ClientName) VALUES ('San Isidro General Hospital', 'Manila', 0, '')"));
    }

private Q_SLOTS:
    void theExitCodeTellsWhetherTheProgramRan_data() {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no settings file") << "no settings" << 1
                                          << "MSG Pharmacy Dispensing | Unable to connect to server. Please "
                                             "contact EDP personnel for assistance.";
        QTest::newRow("log-on given up") << "cancel" << 1
                                         << "MSG Pharmacy Dispensing | Unable to connect to server. Please "
                                            "contact EDP personnel for assistance.";
        // Made by "init" and never given its settings: the program says why
        // it ends and what to do first.
        QTest::newRow("no hospital settings row")
            << "no hospital row" << 1
            << "MSG Pharmacy Dispensing | The hospital databases hold no hospital settings (the table "
               "Patient_Data.tbHospitalInfo has no row), so the program cannot start.  Ask the EDP staff to "
               "enter the hospital's settings (step 3 of the set-up in docs/owner-guide.md), then start the program again.";
        QTest::newRow("ran and was closed") << "runs" << 0 << "MAIN 1001 Maria L. Santos";
    }
    void theExitCodeTellsWhetherTheProgramRan() {
        QFETCH(QString, situation);
        QFETCH(int, exitCode);
        QFETCH(QString, shown);
        addPharmacist();
        if (situation != QLatin1String("no hospital row")) addHospitalRow();
        const QString settings = folder.filePath(QStringLiteral("pharmacy.ini"));
        QFile::remove(settings);
        if (situation != QLatin1String("no settings")) tdb->settings().save(settings);
        const Run r =
            runProgram(settings, situation == QLatin1String("cancel") ? QString() : QStringLiteral("1001"),
                       QStringLiteral("PHARMA"));
        QVERIFY2(!r.crashed, qPrintable(r.output));
        QCOMPARE(r.exitCode, exitCode);
        if (!shown.isEmpty()) QVERIFY2(r.output.contains(shown), qPrintable(r.output));
        QCOMPARE(r.output.contains(QLatin1String("MAIN ")), exitCode == 0);
    }

    // A start-up whose databases cannot be written or are damaged stops with
    // one message in plain words under the program's title, naming the
    // folder or file, and exits with 1: no main window over databases that
    // fail at the first save.
    void aStartUpThatCannotUseItsDatabasesStops_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("shown");
        QTest::newRow("read-only folder")
            << "folder"
            << "MSG Pharmacy Dispensing | The data folder %1 cannot be written, so nothing can be saved";
        QTest::newRow("read-only files")
            << "files"
            << "MSG Pharmacy Dispensing | The database file %1/pharmacy.db cannot be written";
        QTest::newRow("damaged file")
            << "damaged"
            << "MSG Pharmacy Dispensing | The database file %1/Patient_Data.db is damaged.";
        // A page that neither the log-on nor the start-up need reads: the
        // check of the files finds it all the same.
        for (const QString& file : db::hospitalDatabases())
            QTest::addRow("damaged page of %s", qPrintable(file))
                << QStringLiteral("page ") + file
                << QStringLiteral("MSG Pharmacy Dispensing | The database file %1/") + file +
                       QStringLiteral(".db is damaged.");
        // A hospital file emptied to nothing, or another database under its
        // name: the program never works on them.
        for (const QString& file : db::hospitalDatabases())
            QTest::addRow("%s emptied", qPrintable(file))
                << QStringLiteral("empty ") + file
                << QStringLiteral("MSG Pharmacy Dispensing | The database file %1/") + file +
                       QStringLiteral(".db is empty (it holds nothing at all).");
        for (const QString& file : db::hospitalDatabases())
            QTest::addRow("%s another database", qPrintable(file))
                << QStringLiteral("foreign ") + file
                << QStringLiteral("MSG Pharmacy Dispensing | The database file %1/") + file +
                       QStringLiteral(".db does not hold the hospital database it is named after.");
    }
    void aStartUpThatCannotUseItsDatabasesStops() {
        QFETCH(QString, fault);
        QFETCH(QString, shown);
        if (backend() != db::Backend::SQLite) QSKIP("the files of a SQLite data folder");
        addPharmacist();
        addHospitalRow();
        // A copy of the session's databases, which the program then finds
        // as the fault leaves them.
        db::ConnectionSettings s = tdb->settings();
        const QString data = folder.filePath(QStringLiteral("data-") + fault);
        QVERIFY(QDir().mkpath(data));
        for (const QString& f : QDir(s.dataFolder).entryList({QStringLiteral("*.db")}, QDir::Files))
            QVERIFY(QFile::copy(QDir(s.dataFolder).filePath(f), QDir(data).filePath(f)));
        s.dataFolder = data;
        const QString settings = folder.filePath(QStringLiteral("faulty.ini"));
        QFile::remove(settings);
        s.save(settings);
        if (fault == QLatin1String("damaged"))
            QVERIFY(storage::damagePages(QDir(data).filePath(QStringLiteral("Patient_Data.db")), 1, 1));
        if (fault.startsWith(QLatin1String("page "))) {
            const QString file = fault.mid(5);
            const int page = c().scalar(QStringLiteral("SELECT MAX(rootpage) FROM %1.sqlite_master WHERE "
                                                       "type = 'table'")
                                            .arg(file))
                                 .toInt();
            QVERIFY(page > 1);
            QVERIFY(storage::damagePages(QDir(data).filePath(file + QStringLiteral(".db")), page, page));
        }
        if (fault.startsWith(QLatin1String("empty ")))
            QVERIFY(QFile::resize(QDir(data).filePath(fault.mid(6) + QStringLiteral(".db")), 0));
        if (fault.startsWith(QLatin1String("foreign "))) {
            QVERIFY(storage::otherDatabase(QDir(data).filePath(fault.mid(8) + QStringLiteral(".db"))));
        }
        storage::openToAll(folder.path());
        storage::handOver(settings);
        storage::handOver(data);
        if (fault == QLatin1String("folder")) storage::readOnlyFolder(data);
        if (fault == QLatin1String("files")) storage::readOnlyFiles(data);
        const Run r = runProgram(settings, QStringLiteral("1001"), QStringLiteral("PHARMA"), true);
        storage::restore(data);
        QVERIFY2(!r.crashed, qPrintable(r.output));
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.output.contains(shown.arg(QDir(data).absolutePath())), qPrintable(r.output));
        QVERIFY2(!r.output.contains(QLatin1String("MAIN ")), qPrintable(r.output));
        // The database's own words only as a detail, never on their own.
        QVERIFY2(!r.output.contains(QLatin1String("| attempt to write")), qPrintable(r.output));
    }

    // The client libraries that only some work needs are loaded when it
    // first does: a workstation on SQLite never loads PostgreSQL's client
    // library, one on PostgreSQL loads it with its connection; neither
    // loads the spreadsheet writer before an export.
    void clientLibrariesLoadWhenFirstNeeded() {
        addPharmacist();
        addHospitalRow();
        const QString settings = folder.filePath(QStringLiteral("libraries.ini"));
        QFile::remove(settings);
        tdb->settings().save(settings);
        qputenv("PROBE_LIBRARIES", "1");
        const Run r = runProgram(settings, QStringLiteral("1001"), QStringLiteral("PHARMA"));
        qunsetenv("PROBE_LIBRARIES");
        QVERIFY2(!r.crashed, qPrintable(r.output));
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.output.contains(QLatin1String("MAIN 1001 ")), qPrintable(r.output));
        QVERIFY2(r.output.contains(QLatin1String("LIB libQt6Widgets.so")), qPrintable(r.output));
        QCOMPARE(r.output.contains(QLatin1String("LIB libpq.so")), backend() == db::Backend::PostgreSQL);
        QVERIFY2(!r.output.contains(QLatin1String("LIB libxlsxwriter.so")), qPrintable(r.output));
    }

    // A run on the demo hospital, from the log-on through every screen the
    // main window opens to the main window's close, writes nothing to
    // standard error: no warning of the program's own, nor of Qt about what
    // the program asked of it (a font size).  The offscreen platform that
    // stands in for the desktop says what it cannot do; that is left out.
    void aDemoRunWritesNoWarning() {
        tdb->loadDemo();
        const QString settings = folder.filePath(QStringLiteral("demo.ini"));
        QFile::remove(settings);
        tdb->settings().save(settings);
        const Run r = runProgram(settings, QStringLiteral("1001"), QStringLiteral("PHARMA"), false, true);
        QVERIFY2(!r.crashed, qPrintable(r.output + r.errors));
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.output.contains(QLatin1String("MAIN 1001 ")), qPrintable(r.output));
        QStringList warnings = r.errors.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        warnings.removeIf([](const QString& line) {
            return line.startsWith(QLatin1String("This plugin does not support "));
        });
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
    }
};

PHARMACY_TEST_MAIN(TestExitCodes)
#include "tst_exitcodes.moc"
