// The databases' files of a SQLite installation as pharmacy-db finds them:
// the check of a file that is not its database, is damaged or cannot be
// written, and what a creation that was killed left in the data folder.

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
#include "tests/hospitaldb/InstallationFixture.h"
#include "tests/support/CuttingProxy.h"
#include "tests/support/PasswordChecks.h"
#include "tests/support/PrivateServer.h"
#include "tests/support/StorageFaults.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ToolRun.h"

using namespace testsupport;
using namespace installation;

class TestInstallationFiles : public QObject, protected InstallationFixture {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { start(); }
    void cleanupTestCase() { finish(); }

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
        const QString data = path(QStringLiteral("misfit-%1-%2").arg(file, fault));
        QFile::remove(ini);
        QCOMPARE(tool(ini, {QStringLiteral("configure"), QStringLiteral("--folder"), data}).exitCode, 0);
        QCOMPARE(tool(ini, {QStringLiteral("init")}).exitCode, 0);
        QCOMPARE(tool(ini, {QStringLiteral("check")}).exitCode, 0);
        const QString target = QDir(data).filePath(file);
        if (fault == QLatin1String("emptied")) {
            QVERIFY(QFile::resize(target, 0));
        } else {
            QVERIFY(QFile::remove(target));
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
        if (fault == QLatin1String("pages")) QVERIFY(storage::damagePages(inventory, 3, 4));
        if (fault == QLatin1String("header")) QVERIFY(storage::damagePages(inventory, 1, 1));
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
            QCOMPARE(killed.exitCode, -1);
            QCOMPARE(QDir(data).entryList({QStringLiteral("*.db")}, QDir::Files).size(), 3);
        }
        const Tool t = tool(ini, {QStringLiteral("init")});
        QVERIFY2(t.exitCode == 0, qPrintable(t.output));
        QVERIFY(QDir(data).entryList({QStringLiteral(".creating-*")}, QDir::Dirs | QDir::Hidden).isEmpty());
        QCOMPARE(tool(ini, {QStringLiteral("check")}).exitCode, 0);
    }
};

PHARMACY_PRIVATE_PG_TEST_MAIN(TestInstallationFiles)

#include "tst_installationfiles.moc"
