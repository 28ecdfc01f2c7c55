// How the program ends when it cannot start, run as a process of its own:
// a start-up that ends before the main window (no settings, a log-on given
// up, no hospital settings row) exits with code 1 and without a crash at
// the end; a program that ran and was closed exits with 0.

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "tests/core/AccessFixture.h"
#include "tests/support/DbTestCase.h"

using namespace testsupport;

class TestExitCodes : public DbTestCase {
    Q_OBJECT
    QTemporaryDir folder;

    struct Run {
        int exitCode = -1;
        bool crashed = false;
        QString output;
    };
    Run runProgram(const QString& settings, const QString& employee, const QString& password) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PHARMACY_SETTINGS"), settings);
        env.remove(QStringLiteral("PROBE_EMPLOYEE"));
        if (!employee.isEmpty()) env.insert(QStringLiteral("PROBE_EMPLOYEE"), employee);
        env.insert(QStringLiteral("PROBE_PASSWORD"), password);
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral(PHARMACY_STARTUP_PROBE), {});
        Run r;
        if (!p.waitForFinished(120000)) {
            p.kill();
            p.waitForFinished();
        }
        r.exitCode = p.exitCode();
        r.crashed = p.exitStatus() != QProcess::NormalExit;
        r.output = QString::fromUtf8(p.readAll());
        return r;
    }

private Q_SLOTS:
    void theExitCodeTellsWhetherTheProgramRan_data() {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no settings file") << "no settings" << 1
                                          << "MSG Pharmacy Dispensing | Unable to connect to server. Please "
                                             "contance EDP personell for assistance.";
        QTest::newRow("log-on given up") << "cancel" << 1
                                         << "MSG Pharmacy Dispensing | Unable to connect to server. Please "
                                            "contance EDP personell for assistance.";
        QTest::newRow("no hospital settings row") << "no hospital row" << 1 << "";
        QTest::newRow("ran and was closed") << "runs" << 0 << "MAIN 1001 Maria L. Santos";
    }
    void theExitCodeTellsWhetherTheProgramRan() {
        QFETCH(QString, situation);
        QFETCH(int, exitCode);
        QFETCH(QString, shown);
        accessfixture::addEmployee(tdb->owner(), QStringLiteral("1001"), QStringLiteral("15"),
                                   QStringLiteral("PHARMA"), QStringLiteral("Maria L. Santos"), QString(),
                                   QString(), QStringLiteral("A"));
        if (situation != QLatin1String("no hospital row"))
            c().execute(
                QStringLiteral("INSERT INTO Patient_Data.tbHospitalInfo (Company, Address1, Bygeneric, "
                               "ClientName) VALUES ('San Isidro General Hospital', 'Manila', 0, '')"));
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
};

PHARMACY_TEST_MAIN(TestExitCodes)
#include "tst_exitcodes.moc"
