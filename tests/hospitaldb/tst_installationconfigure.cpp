// Setting up an installation with pharmacy-db: configure and the settings
// file it writes, with the cipher of the installation's passwords, and the
// modes of the settings file and the databases' files.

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

// Drives the pharmacy-db tool through its configure, init, demo and check commands, then judges it
// by its exit code, the words it printed and what it left on disk. Settings are read back with
// db::ConnectionSettings::load or iniValue, and where a cipher is in question the databases are
// opened with those settings to see whether a password still checks. The tests use settings files
// and folders of their own under path(), so none relies on what another left behind. They skip
// themselves when the run is on PostgreSQL.
class TestInstallationConfigure : public QObject, protected InstallationFixture {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this once before the first test and cleanupTestCase once after the last, so
    // what start() sets up is shared by all the tests of the class.
    void initTestCase() { start(); }
    void cleanupTestCase() { finish(); }

    // ---- The settings file and the databases' files (SQLite).

    // Readable by their owner only, from the settings file to every
    // database file and its folder.
    void everyFileIsTheOwnersOnly() {
        if (onPostgreSQL()) QSKIP("the files of a SQLite installation");
        // The settings file gets a folder apart from the databases' folder, so that the mode of
        // its own folder can be checked and the file is not counted among the database files
        // below.
        const QString ini = path(QStringLiteral("modes/config/p.ini"));
        for (const char* command : {"init", "demo"}) {
            const QString data = path(QStringLiteral("modes/%1").arg(QLatin1String(command)));
            // The second round names another --folder, which configure refuses without --force
            // when the file already holds different values. Removing the file lets both rounds
            // start afresh; in the first round there is nothing to remove, and the false it
            // returns does not matter.
            QFile::remove(ini);
            QCOMPARE(tool(ini, {QStringLiteral("configure"), QStringLiteral("--folder"), data}).exitCode, 0);
            const Tool made = tool(ini, {QString::fromLatin1(command)});
            QVERIFY2(made.exitCode == 0, qPrintable(made.output));
            // The mask leaves only the bits of the group and of others, and none of them may be
            // set. A file of mode 0600 gives an empty set and passes; one of mode 0640 leaves the
            // group's read bit and fails. The owner's own bits are not judged.
            QCOMPARE(QFile::permissions(ini) & othersAndGroup(), QFileDevice::Permissions());
            QCOMPARE(QFile::permissions(QFileInfo(ini).absolutePath()) & othersAndGroup(),
                     QFileDevice::Permissions());
            QCOMPARE(QFile::permissions(data) & othersAndGroup(), QFileDevice::Permissions());
            // Hidden entries and subfolders are listed too, so that a side file or a folder left
            // in the data folder is also counted and has its mode checked.
            const QStringList files =
                QDir(data).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot);
            // The exact count keeps the loop below from passing over an empty or half-made folder.
            // It is the same after init and after demo, and must be changed here when an
            // installation comes to hold more or fewer entries.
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
        QStringList keys;
        for (int i = 0; i < 2; ++i) {
            const QString ini = path(QStringLiteral("cipher%1.ini").arg(i));
            const Tool made = tool(ini, {QStringLiteral("configure"), QStringLiteral("--folder"),
                                         path(QStringLiteral("cipher%1").arg(i))});
            QVERIFY2(made.output.contains(QStringLiteral("new password cipher")), qPrintable(made.output));
            const QString key = iniValue(ini, QStringLiteral("cipher/key"));
            // toInt() gives 0 for a missing or unreadable line, which the range check below then
            // refuses.
            const int seed = iniValue(ini, QStringLiteral("cipher/seed")).toInt();
            QVERIFY2(QRegularExpression(QStringLiteral("^[A-Z]{13}$")).match(key).hasMatch(),
                     qPrintable(key));
            QVERIFY(seed >= 16 && seed <= 255);
            QVERIFY2(!made.output.contains(key), "the key is never shown");
            // Key and seed are joined into one text because together they make the cipher: two
            // installations with the same letters but different seeds still count as different.
            keys << key + QLatin1Char('/') + QString::number(seed);
            // One installation with demo data is enough to show which cipher the passwords are
            // under; the second is made only to compare its cipher with the first.
            if (i == 0) {
                QCOMPARE(tool(ini, {QStringLiteral("demo")}).exitCode, 0);
                auto c = hospitaldb::open(db::ConnectionSettings::load(ini));
                QVERIFY(LogOnDialog::CheckPassword(*c, QStringLiteral("15"), QStringLiteral("1001"),
                                                   QStringLiteral("PHARMA"), key, seed));
                // The same employee and password under another key and seed must fail. Without
                // this the check above could not tell a cipher that matters from one that is
                // ignored.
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
        // The password is given as "-" and comes from the text in the last argument, so it does
        // not stand among the arguments. The line end is dropped and the blank inside is kept:
        // "s3cret word\n" is loaded further down as "s3cret word".
        Tool t = tool(ini,
                      {QStringLiteral("configure"), QStringLiteral("--backend"), QStringLiteral("postgresql"),
                       QStringLiteral("--host"), QStringLiteral("db.hospital.lan"), QStringLiteral("--name"),
                       QStringLiteral("hospital"), QStringLiteral("--user"), QStringLiteral("pharmacy"),
                       QStringLiteral("--password"), QStringLiteral("-"), QStringLiteral("--workstation"),
                       QStringLiteral("PHARM-WS-07")},
                      QStringLiteral("s3cret word\n"));
        QVERIFY2(t.exitCode == 0, qPrintable(t.output));
        QVERIFY2(!t.output.contains(QStringLiteral("s3cret")), qPrintable(t.output));
        // Both are kept as the text in the file, before any further run, to be compared after the
        // forced change.
        const QString key = iniValue(ini, QStringLiteral("cipher/key"));
        const QString seed = iniValue(ini, QStringLiteral("cipher/seed"));

        // Without --force: what the file holds already is no change (a
        // set-up step run again), anything else is refused, changing
        // nothing.
        t = tool(ini,
                 {QStringLiteral("configure"), QStringLiteral("--host"), QStringLiteral("db.hospital.lan"),
                  QStringLiteral("--password"), QStringLiteral("-")},
                 QStringLiteral("s3cret word\n"));
        // Only the options given are compared with the file. Name, user and workstation are left
        // out here, and that does not count as a difference.
        QCOMPARE(t.exitCode, 0);
        QCOMPARE(t.output.trimmed(), QStringLiteral("The settings file %1 already exists and holds what was "
                                                    "given; it was left as it is.")
                                         .arg(ini));
        // Three options are given but the message may name only two: --name repeats what the file
        // holds, while --host and --port differ from it. The whole text is compared, so a wrongly
        // listed option fails the test.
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

        // Only host and port are given. The checks below go through the other values one by one,
        // because a configure that wrote the file anew from its arguments would lose them without
        // any error.
        t = tool(ini,
                 {QStringLiteral("configure"), QStringLiteral("--host"), QStringLiteral("db2.hospital.lan"),
                  QStringLiteral("--port"), QStringLiteral("5433"), QStringLiteral("--force")});
        QVERIFY2(t.exitCode == 0, qPrintable(t.output));
        db::ConnectionSettings s = db::ConnectionSettings::load(ini);
        QCOMPARE(s.host, QStringLiteral("db2.hospital.lan"));
        QCOMPARE(s.port, 5433);
        QCOMPARE(s.databaseName, QStringLiteral("hospital"));
        QCOMPARE(s.user, QStringLiteral("pharmacy"));
        QCOMPARE(s.password, QStringLiteral("s3cret word"));
        QCOMPARE(s.workstation, QStringLiteral("PHARM-WS-07"));
        QCOMPARE(s.cipherKey, key);
        // The seed was read from the file as text but is loaded as a number, so it is turned back
        // into text for the comparison.
        QCOMPARE(QString::number(s.cipherSeed), seed);

        // Another workstation of the hospital takes the same cipher.
        t = tool(ini, {QStringLiteral("configure"), QStringLiteral("--cipher-key"),
                       QStringLiteral("ABCDEFGHIJKLM"), QStringLiteral("--cipher-seed"),
                       QStringLiteral("200"), QStringLiteral("--force")});
        QVERIFY2(t.exitCode == 0, qPrintable(t.output));
        s = db::ConnectionSettings::load(ini);
        // The values given are taken as they are, not replaced by newly made ones. They keep to
        // the form of a generated cipher: 13 capital letters, and a seed between 16 and 255.
        QCOMPARE(s.cipherKey, QStringLiteral("ABCDEFGHIJKLM"));
        QCOMPARE(s.cipherSeed, 200);
        // The server's password must still read the same after the cipher has changed; otherwise
        // taking over another workstation's cipher would cut this one off from the database.
        QCOMPARE(s.password, QStringLiteral("s3cret word"));
        // The file has been written several times by now, and a rewrite must not widen its mode.
        QCOMPARE(QFile::permissions(ini) & othersAndGroup(), QFileDevice::Permissions());
    }

    // A workstation's settings file whose backend line cannot be read (a
    // slip of the hand, the line lost, the file cut short before it):
    // configure changes nothing until told what the backend is, and then
    // keeps every line it is not told to change, and the earlier file
    // beside the new one, as it was.
    void configureWritesNoLineOverOneItCannotRead_data() {
        // The fault column selects how the test spoils a good file, and words is the part of the
        // refusal that follows the file's name. The line number in the first row depends on the
        // order in which the tool writes its lines.
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("words");
        QTest::addColumn<QStringList>("mend");  // what is given with --force to mend it
        QTest::addColumn<bool>("serverKept");   // the server's lines are there to keep
        QTest::newRow("backend=postgres")
            << "postgres"
            << "names a database backend it does not know (line 6: "
               "backend=postgres)"
            << QStringList{QStringLiteral("--backend"), QStringLiteral("postgresql")} << true;
        QTest::newRow("no backend line")
            << "none"
            << "names no database backend"
            << QStringList{QStringLiteral("--backend"), QStringLiteral("postgresql")} << true;
        // Cutting the file at the backend line also loses the lines after it, the database's name
        // among them, so the mending command has to give --name as well. The cipher is still
        // expected to survive in this row, as it stands before the cut.
        QTest::newRow("cut short before the backend line")
            << "cut"
            << "names no database backend"
            << QStringList{QStringLiteral("--backend"), QStringLiteral("postgresql"),
                           QStringLiteral("--name"), QStringLiteral("hospital")}
            << false;
    }
    void configureWritesNoLineOverOneItCannotRead() {
        QFETCH(QString, fault);
        QFETCH(QString, words);
        QFETCH(QStringList, mend);
        QFETCH(bool, serverKept);
        if (onPostgreSQL()) QSKIP("the tool's options: shown once, in the SQLite run");
        // A folder for each row keeps the listings below to the files of that row alone.
        const QString folder = path(QStringLiteral("unread-") + fault);
        const QString ini = folder + QStringLiteral("/ws.ini");
        Tool t = tool(ini,
                      {QStringLiteral("configure"), QStringLiteral("--backend"), QStringLiteral("postgresql"),
                       QStringLiteral("--host"), QStringLiteral("db.hospital.lan"), QStringLiteral("--port"),
                       QStringLiteral("5433"), QStringLiteral("--name"), QStringLiteral("hospital"),
                       QStringLiteral("--user"), QStringLiteral("pharmacy"), QStringLiteral("--password"),
                       QStringLiteral("-"), QStringLiteral("--workstation"), QStringLiteral("PHARM-WS-07")},
                      QStringLiteral("s3cret word\n"));
        QVERIFY2(t.exitCode == 0, qPrintable(t.output));
        // Loaded while the file is still whole, as the measure for what must survive the mending.
        const db::ConnectionSettings was = db::ConnectionSettings::load(ini);
        QFile f(ini);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(f.readAll());
        f.close();
        // The line end is part of the search, so only a line ending exactly there is found. A
        // result of -1 would make the edits below meaningless, hence the check before them.
        const int at = int(text.indexOf(QStringLiteral("backend=postgresql\n")));
        QVERIFY(at > 0);
        // "backend=postgresql" is 18 characters long. Replacing 18 leaves the line end in place,
        // removing 19 takes the line end too so that no blank line remains, and truncating at its
        // start drops the line and all that follows.
        if (fault == QLatin1String("postgres"))
            text.replace(at, 18, QStringLiteral("backend=postgres"));
        else if (fault == QLatin1String("none"))
            text.remove(at, 19);
        else
            text.truncate(at);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
        f.close();
        // Names are listed before the refused runs, hidden ones included, so that a temporary file
        // or a needless copy left by a refusal shows up.
        const QStringList before = QDir(folder).entryList(QDir::Files | QDir::Hidden);

        // Refused, changing nothing, with or without --force, the line named.
        for (const QStringList& args :
             {QStringList{QStringLiteral("configure"), QStringLiteral("--force"), QStringLiteral("--spool"),
                          folder},
              QStringList{QStringLiteral("configure"), QStringLiteral("--workstation"),
                          QStringLiteral("PHARM-WS-08")}}) {
            // The first set of arguments has --force and the second has not. Neither says what the
            // backend is, so both must be refused: --force alone is no leave to guess it.
            t = tool(ini, args);
            QCOMPARE(t.exitCode, 1);
            QVERIFY2(t.output.contains(QStringLiteral("The settings file %1 %2").arg(ini, words)) &&
                         t.output.contains(QStringLiteral("so nothing was changed")),
                     qPrintable(t.output));
            QVERIFY2(!t.output.contains(QStringLiteral("Wrote")), qPrintable(t.output));
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(QString::fromUtf8(f.readAll()), text);
            f.close();
            QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), before);
        }
        t = tool(ini, {QStringLiteral("check")});
        QCOMPARE(t.exitCode, 1);
        // The command must fail because of the settings file. Saying that there are no databases
        // would send the reader to the wrong trouble, and perhaps to making new ones.
        QVERIFY2(!t.output.contains(QStringLiteral("No hospital databases")), qPrintable(t.output));

        // Told what the backend is: the rest kept, the earlier file beside.
        t = tool(ini, QStringList{QStringLiteral("configure"), QStringLiteral("--force"),
                                  QStringLiteral("--spool"), folder} +
                          mend);
        QVERIFY2(t.exitCode == 0, qPrintable(t.output));
        // The end of the kept file's name is not known beforehand, so it is found by pattern and
        // then looked for in the tool's words.
        const QStringList kept = QDir(folder).entryList({QStringLiteral("ws.ini.earlier-*")}, QDir::Files);
        QCOMPARE(kept.size(), 1);
        QVERIFY2(
            t.output.contains(QStringLiteral("the earlier file is kept as %1/%2").arg(folder, kept.first())),
            qPrintable(t.output));
        QFile earlier(folder + QLatin1Char('/') + kept.first());
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        // The copy is compared with the spoiled text, not with the file first written: what is
        // kept is exactly what stood there when the tool was run.
        QCOMPARE(QString::fromUtf8(earlier.readAll()), text);
        // The copy holds the cipher just as the live file does, so it needs the same narrow mode.
        QCOMPARE(QFile::permissions(earlier.fileName()) & othersAndGroup(), QFileDevice::Permissions());
        const db::ConnectionSettings now = db::ConnectionSettings::load(ini);
        QCOMPARE(now.backend, db::Backend::PostgreSQL);
        QCOMPARE(now.databaseName, QStringLiteral("hospital"));
        QCOMPARE(now.cipherKey, was.cipherKey);
        QCOMPARE(now.cipherSeed, was.cipherSeed);
        QCOMPARE(now.spoolFolder, folder);
        // In the row that was cut short these lines were gone before the mending, so there is
        // nothing they could have been kept from.
        if (serverKept) {
            QCOMPARE(now.host, was.host);
            QCOMPARE(now.port, was.port);
            QCOMPARE(now.user, was.user);
            QCOMPARE(now.password, was.password);
            QCOMPARE(now.workstation, was.workstation);
        }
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
        // Takes both the databases and the cipher from the settings passed in. The same demo
        // employee can thus be tried against the same data under the old cipher, the new one and
        // the one in the kept file.
        const auto logsOn = [&](const db::ConnectionSettings& s) {
            auto c = hospitaldb::open(s);
            return bool(LogOnDialog::CheckPassword(*c, QStringLiteral("15"), QStringLiteral("1001"),
                                                   QStringLiteral("PHARMA"), s.cipherKey, s.cipherSeed));
        };
        // Shows that the logon works before anything is changed; without it, the failure expected
        // after the new cipher would prove nothing.
        QVERIFY(logsOn(old));

        // Asking for a new cipher counts as giving a different value, so without --force it is
        // refused like a changed host would be.
        Tool t = tool(ini, {QStringLiteral("configure"), QStringLiteral("--new-cipher")});
        QCOMPARE(t.exitCode, 1);
        QVERIFY2(t.output.contains(QStringLiteral("holds other values than were given (--new-cipher)")),
                 qPrintable(t.output));
        // The opposite case: --force without a word about the cipher changes the spool folder
        // only. The key stays, no copy named for the cipher appears, and the output does not
        // mention one.
        t = tool(ini, {QStringLiteral("configure"), QStringLiteral("--force"), QStringLiteral("--spool"),
                       path(QStringLiteral("recipher"))});
        QVERIFY2(t.exitCode == 0 && !t.output.contains(QStringLiteral("password cipher")),
                 qPrintable(t.output));
        QCOMPARE(db::ConnectionSettings::load(ini).cipherKey, old.cipherKey);
        QVERIFY(
            QDir(path(QStringLiteral("recipher"))).entryList({QStringLiteral("p.ini.cipher-*")}).isEmpty());
        // Read again after the spool folder was added, since the kept copy must match the file as
        // it stood just before the cipher was replaced, not as it was first written.
        QFile spooled(ini);
        QVERIFY(spooled.open(QIODevice::ReadOnly));
        const QByteArray withSpool = spooled.readAll();
        spooled.close();

        t = tool(ini,
                 {QStringLiteral("configure"), QStringLiteral("--force"), QStringLiteral("--new-cipher")});
        QVERIFY2(t.exitCode == 0, qPrintable(t.output));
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
        QCOMPARE(keptCopy.readAll(), withSpool);
        QCOMPARE(QFile::permissions(keptFile) & othersAndGroup(), QFileDevice::Permissions());
        const db::ConnectionSettings now = db::ConnectionSettings::load(ini);
        // One differing half is enough. A generated seed lies between 16 and 255, which is 240
        // values, so two ciphers may share a seed by chance while their keys differ.
        QVERIFY(now.cipherKey != old.cipherKey || now.cipherSeed != old.cipherSeed);
        // The data folder stays the same and its passwords are not enciphered anew, so the demo
        // employee is refused under the new cipher. The kept file is a full settings file that
        // still opens the same databases with the old cipher, and is therefore the way back.
        QCOMPARE(now.dataFolder, old.dataFolder);
        QVERIFY(!logsOn(now));
        QVERIFY(logsOn(db::ConnectionSettings::load(keptFile)));
        QVERIFY(!before.isEmpty());
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so the code that moc makes for it has to be
// included at the end, after the class.
PHARMACY_PRIVATE_PG_TEST_MAIN(TestInstallationConfigure)

#include "tst_installationconfigure.moc"
