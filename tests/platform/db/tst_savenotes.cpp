// A program that ends while its save's last statements are on their way
// (killed, a power cut) says at its next start what became of that save:
// on file under its number, or not kept (the save's token settles it).  The
// note it leaves is there only while the answer is awaited, is the
// account's own, and is read once, by the next program on the hospital.

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include "platform/base/AppError.h"
#include "platform/db/Connection.h"
#include "platform/db/Pipeline.h"
#include "platform/db/Save.h"
#include "platform/db/SaveNotes.h"
#include "tests/platform/db/OtherProgram.h"
#include "tests/support/CuttingProxy.h"
#include "tests/support/TestSupport.h"

using testsupport::CuttingProxy;
using testsupport::OtherProgram;
using testsupport::TestDatabase;

namespace {

// A process number no process has now.
qint64 endedProcess() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

QStringList notes() {
    return QDir(db::save_notes::folder()).entryList({QStringLiteral("*.save")}, QDir::Files);
}

}  // namespace

class TestSaveNotes : public QObject {
    Q_OBJECT
    QTemporaryDir state_;
    std::unique_ptr<TestDatabase> tdb;
    db::Connection& c() { return tdb->connection(); }
    bool postgres() { return !c().dialect().isSQLite(); }

    // A save of switch `key` under the number `number`, as a program saves.
    static void save(db::Connection& conn, const QString& key, const QString& number) {
        db::save(conn, [&](db::Save& s) {
            s.describe(QStringLiteral("switch"), QStringLiteral("a switch %1").arg(key));
            s.sendReads();
            db::Pipeline::write(conn,
                                QStringLiteral("INSERT INTO Inventory.tbPharmaSwitch (IDKey, KeyValue) VALUES (?, 1)"),
                                {key});
            conn.noteDocument(number);
            s.commit();
        });
    }
    // What a fresh program on the hospital is told once it settles what an
    // ended one left.
    QStringList toldAtStart() { return toldAtStart(tdb->settings()); }
    QStringList toldAtStart(const db::ConnectionSettings& settings) {
        auto next = db::Connection::open(settings);
        QStringList told;
        next->setSaveNotice([&](const QString& m) { told << m; });
        for (int i = 0; i < 50 && next->outcomeUnsettled(); ++i) {
            next->settleOutcome();
            if (next->outcomeUnsettled()) QTest::qWait(100);
        }
        return told;
    }

private Q_SLOTS:
    void initTestCase() {
        // The notes of this test's programs, apart from the account's own.
        qputenv("XDG_STATE_HOME", state_.path().toUtf8());
        tdb = std::make_unique<TestDatabase>();
    }
    void init() {
        tdb->reset();
        for (const QString& n : notes()) QFile::remove(QDir(db::save_notes::folder()).filePath(n));
    }
    void cleanupTestCase() { tdb.reset(); }

    // While its COMMIT is under way the save has its note (its token and
    // number), the account's own; once answered, none.
    void aNoteOnlyWhileTheAnswerIsAwaited() {
        QStringList whileCommitting;
        QString token;
        const auto look = [&] {
            whileCommitting = notes();
            if (whileCommitting.size() == 1) {
                QFile f(QDir(db::save_notes::folder()).filePath(whileCommitting.first()));
                f.open(QIODevice::ReadOnly);
                token = QString::fromUtf8(f.readLine()).trimmed();
                QCOMPARE(f.permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
            }
        };
        if (postgres())
            c().setStatementObserver([&](const QString& sql, const db::Params&) {
                if (sql == QLatin1String("COMMIT")) look();
            });
        else
            c().setCommitHook(look);
        save(c(), QStringLiteral("S1"), QStringLiteral("0012101"));
        c().setStatementObserver({});
        c().setCommitHook({});
        QCOMPARE(whileCommitting.size(), 1);
        QCOMPARE(c().scalar(QStringLiteral("SELECT Document FROM Inventory.tbSaveOutcome WHERE Token = ?"), {token})
                     .toString(),
                 QStringLiteral("0012101"));
        QCOMPARE(notes(), QStringList());
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(db::save_notes::folder()).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, mode_t(0700));
    }

    // A note an ended program left is settled by the next program on the
    // hospital: the save on file under its number, or not kept; told once,
    // the note gone.  A note of a program that still runs is left to it.
    void anEndedProgramsSaveIsToldAtTheNextStart_data() {
        QTest::addColumn<bool>("onFile");
        QTest::newRow("the save reached the server") << true;
        QTest::newRow("the save never reached it") << false;
    }
    void anEndedProgramsSaveIsToldAtTheNextStart() {
        QFETCH(bool, onFile);
        save(c(), QStringLiteral("S1"), QStringLiteral("0012101"));
        const QString token =
            onFile ? c().scalar(QStringLiteral("SELECT Token FROM Inventory.tbSaveOutcome WHERE Document = '0012101'"))
                         .toString()
                   : QStringLiteral("no-such-token");
        const QString lookFor = QStringLiteral("a switch S1, saved by this workstation (WS-TEST-01) at 03/09/2026 "
                                               "10:15:00 AM");
        // As the ended program left it, named after its process.
        const QString left = db::save_notes::write(tdb->settings(), {token, QStringLiteral("0012101"), lookFor, 0});
        const QString ended = QFileInfo(left).dir().filePath(
            QFileInfo(left).fileName().replace(QRegularExpression(QStringLiteral("-\\d+\\.save$")),
                                               QStringLiteral("-%1.save").arg(endedProcess())));
        QVERIFY(QFile::rename(left, ended));
        // A program of the account that still runs keeps its own.
        const pid_t stillRunning = ::fork();
        if (stillRunning == 0) {
            ::pause();
            ::_exit(0);
        }
        const auto endIt = qScopeGuard([&] {
            ::kill(stillRunning, SIGKILL);
            ::waitpid(stillRunning, nullptr, 0);
        });
        const QString running = QFileInfo(left).dir().filePath(QFileInfo(left).fileName().replace(
            QRegularExpression(QStringLiteral("-\\d+\\.save$")), QStringLiteral("-%1.save").arg(stillRunning)));
        QVERIFY(QFile::copy(ended, running));
        // Another hospital's note is no concern of this one.
        db::ConnectionSettings other = tdb->settings();
        other.dataFolder += QStringLiteral("-elsewhere");
        other.databaseName += QStringLiteral("_elsewhere");
        const QString elsewhere = db::save_notes::write(other, {token, QStringLiteral("0099999"), lookFor, 0});
        QFile::rename(elsewhere, QString(elsewhere).replace(QRegularExpression(QStringLiteral("-\\d+\\.save$")),
                                                            QStringLiteral("-%1.save").arg(endedProcess())));

        const QStringList told = toldAtStart();
        QCOMPARE(told, QStringList{onFile ? QStringLiteral("When this program last ended, it was saving %1.  That save "
                                                           "was completed: it is on file under number 0012101.")
                                                .arg(lookFor)
                                          : QStringLiteral("When this program last ended, it was saving %1.  That save "
                                                           "was not kept: nothing of it is on file.  Save it again.")
                                                .arg(lookFor)});
        QVERIFY(!QFile::exists(ended));
        QVERIFY(QFile::exists(running));
        QCOMPARE(notes().size(), 2);
        QCOMPARE(toldAtStart(), QStringList());
    }

    // The whole of it on PostgreSQL: a program whose COMMIT went (or did
    // not) and whose answer never came is killed; the next program says
    // what became of the save.
    void aProgramKilledAwaitingItsCommitsAnswer_data() {
        QTest::addColumn<bool>("reached");
        QTest::newRow("the COMMIT reached the server") << true;
        QTest::newRow("the COMMIT never went") << false;
    }
    void aProgramKilledAwaitingItsCommitsAnswer() {
        QFETCH(bool, reached);
        if (!postgres()) {
            // SQLite answers its COMMIT in the program: there is no answer on
            // its way to lose, only the program's end in its COMMIT, which
            // the files' own journal settles.
            return;
        }
        const db::ConnectionSettings s = tdb->settings();
        CuttingProxy proxy(s.host, s.port);
        proxy.stallOpeningAt(CuttingProxy::Step::None);
        OtherProgram program(QStringLiteral("program"), QStringLiteral("host=127.0.0.1 port=%1 dbname=%2 user=%3")
                                                            .arg(proxy.port())
                                                            .arg(s.databaseName, s.user));
        QCOMPARE(program.line(), QStringLiteral("READY"));
        proxy.holdAt("COMMIT", reached);
        program.tell(QStringLiteral("save K1"));
        QTRY_COMPARE_WITH_TIMEOUT(proxy.stalled(), 1, 30000);
        QCOMPARE(notes().size(), 1);
        ::kill(pid_t(program.pid()), SIGKILL);
        QVERIFY(program.process().waitForFinished(10000));
        // The next program on this workstation reaches the server as the
        // killed one did.
        db::ConnectionSettings through = s;
        through.host = QStringLiteral("127.0.0.1");
        through.port = proxy.port();
        const QStringList told = toldAtStart(through);
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().startsWith(QStringLiteral("When this program last ended, it was saving a document saved "
                                                        "by this workstation (OTHER")),
                 qPrintable(told.first()));
        QVERIFY2(told.first().endsWith(reached ? QStringLiteral("That save was completed: it is on file under number "
                                                                "0012101.")
                                               : QStringLiteral("That save was not kept: nothing of it is on file.  "
                                                                "Save it again.")),
                 qPrintable(told.first()));
        QCOMPARE(c().scalar(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbPharmaSwitch WHERE IDKey = 'K1'")).toInt(),
                 reached ? 1 : 0);
        QCOMPARE(notes(), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestSaveNotes)
#include "tst_savenotes.moc"
