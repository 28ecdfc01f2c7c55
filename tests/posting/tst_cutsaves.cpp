// A workstation whose save is cut part-way through its last statements (its
// writes, its token and its COMMIT, sent together): its network stalls
// inside them, it is killed behind a box that keeps its connection open, or
// it is stopped (a frozen machine) right after its first write reached the
// server.  The server runs what reached it and waits for the rest in the
// middle of a command, holding the number counter and the stock the save
// took, where its own bound of a transaction left waiting never starts.
// The other workstation whose save of the same kind waits for those rows
// ends that session once it has waited for the rest past that same bound,
// and goes through, not refused; the workstation that was cut off is told
// only what is on file: nothing of its save, or its save under its number
// when the cut came after its COMMIT (or before anything of it ran).

#include <signal.h>
#include <sys/types.h>

#include <QElapsedTimer>
#include <QFile>
#include <QMutex>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <memory>
#include <optional>

#include "platform/base/AppError.h"
#include "platform/db/Connection.h"
#include "platform/db/HolderWatch.h"
#include "tests/platform/db/OtherProgram.h"
#include "tests/posting/CutSaveKinds.h"
#include "tests/support/CuttingProxy.h"
#include "tests/support/DbTestCase.h"
#include "tests/support/ServerProcess.h"

using namespace testsupport;
using Cut = CuttingProxy::Cut;

Q_DECLARE_METATYPE(testsupport::CuttingProxy::Cut)

namespace {

// The workstation whose save is cut.
const QString kCutOff = QStringLiteral("CUT-A");

// Whether the process `pid` is stopped (by a signal).
bool stoppedProcess(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return false;
    const QByteArray line = stat.readAll();
    const qsizetype name = line.lastIndexOf(')');
    return name > 0 && line.size() > name + 2 && (line.at(name + 2) == 'T' || line.at(name + 2) == 't');
}

QString connInfo(const db::ConnectionSettings& s) {
    QString info = QStringLiteral("host=%1 port=%2 dbname=%3 user=%4")
                       .arg(s.host)
                       .arg(s.port)
                       .arg(s.databaseName, s.user);
    if (!s.password.isEmpty()) info += QStringLiteral(" password=") + s.password;
    return info;
}

QString notKept(const QString& word) {
    return QStringLiteral(
               "The connection to the hospital database was interrupted as the save was being completed, and "
               "has "
               "been restored.  Nothing of this %1 was kept: please save it again.")
        .arg(word);
}

}  // namespace

class TestCutSaves : public DbTestCase {
    Q_OBJECT
    // The notes a program leaves of its save under way, the test's own.
    QTemporaryDir state_;
    QMutex logged_;
    QStringList watchLog_;

    QStringList watchLog() {
        QMutexLocker lock(&logged_);
        return watchLog_;
    }

public:
    TestCutSaves() {
        qputenv("XDG_STATE_HOME", state_.path().toUtf8());
        db::HolderWatch::setLog([this](const QString& line) {
            QMutexLocker lock(&logged_);
            watchLog_ << line;
        });
    }
    ~TestCutSaves() override { db::HolderWatch::setLog({}); }

private Q_SLOTS:
    // How workstation A is cut off in its save, and where, for each kind of
    // save; then B (the test's session) saves one of the same kind.  Where
    // A's session holds what B needs (its first write ran and its COMMIT
    // did not), B waits until it ends that session and goes through under
    // the number A had taken; A is told that nothing of its save was kept,
    // at once (alive behind the stalled link, or stopped, once it runs
    // again) or at its next start (killed).  Where it holds nothing, B goes
    // through at once and no session is ended: A's save is on file, under
    // the first number when its COMMIT ran, else under the next once A goes
    // on.  A session of another program (a report tool, psql) on the
    // program's role is no workstation's save: it is left to the EDP staff,
    // and B is told, past the lock wait, what holds it up.  CTest runs each
    // kind as a test of its own, side by side
    // (PHARMACY_CUT_KIND: "charge-slip", "cash-sale", "assessment",
    // "credit-advice"; every kind where it is not set).
    void aSaveCutInItsLastBatchHoldsNoOtherUp_data() {
        QTest::addColumn<QString>("kind");
        // "stalled" (alive behind the link), "killed" (behind a box that
        // keeps its connection open), "stopped" (no link between); "another
        // program": stalled, its session named by another program.
        QTest::addColumn<QString>("how");
        QTest::addColumn<Cut>("cut");
        // Whether A's session holds what B waits for; the number A's save
        // ends on file under ("first", "second"), empty when nothing of it
        // is kept.
        QTest::addColumn<bool>("holds");
        QTest::addColumn<QString>("aKept");
        // SQLite: no server waits for the rest of a save, whose statements
        // the program writes itself inside its lock of the data folder.
        if (backend() != db::Backend::PostgreSQL) return;
        const QString only = qEnvironmentVariable("PHARMACY_CUT_KIND");
        for (const cutsaves::Kind& k : cutsaves::kinds()) {
            if (!only.isEmpty() && QString(k.name).replace(QLatin1Char(' '), QLatin1Char('-')) != only)
                continue;
            const auto row = [&](const char* how, const char* where, Cut cut, bool holds, const char* aKept) {
                QTest::addRow("%s, %s %s", qPrintable(k.name), how, where)
                    << k.name << QString::fromLatin1(how) << cut << holds << QString::fromLatin1(aKept);
            };
            row("stalled", "after its first message", Cut::AfterFirstMessage, false, "second");
            row("stalled", "after its first write", Cut::AfterFirstWrite, true, "");
            row("stalled", "inside the message after its first write", Cut::InsideMessage, true, "");
            row("stalled", "before its COMMIT", Cut::BeforeCommit, true, "");
            row("stalled", "before its Sync", Cut::BeforeSync, false, "first");
            row("killed", "after its first write", Cut::AfterFirstWrite, true, "");
            row("stopped", "after its first write", Cut::AfterFirstWrite, true, "");
            if (k.name == QLatin1String("charge slip"))
                row("another program", "stalled after its first write", Cut::AfterFirstWrite, true, "first");
        }
    }
    void aSaveCutInItsLastBatchHoldsNoOtherUp() {
        if (!QTest::currentDataTag()) return;  // no row applies here (above)
        QFETCH(QString, kind);
        QFETCH(QString, how);
        QFETCH(Cut, cut);
        QFETCH(bool, holds);
        QFETCH(QString, aKept);
        const cutsaves::Kind k = *cutsaves::kindNamed(kind);
        k.prepare(c());
        const db::ConnectionSettings s = tdb->settings();
        const int endedBefore = db::HolderWatch::ended();
        const int loggedBefore = int(watchLog().size());

        // A: alive behind a link that stalls, or a program of its own
        // killed behind one, or stopped on the server's own network.
        std::optional<CuttingProxy> link;
        db::ConnectionSettings a = s;
        a.workstation = kCutOff;
        if (how != QLatin1String("stopped")) {
            link.emplace(s.host, s.port);
            link->keepServerSide(how == QLatin1String("killed"));
            link->cutLastBatchAt(cut);
            a.host = QStringLiteral("127.0.0.1");
            a.port = link->port();
        }
        QString aTold;
        std::unique_ptr<QThread> alive;
        std::unique_ptr<OtherProgram> program;
        const auto end = qScopeGuard([&] {
            if (link) link->restore();
            if (alive) alive->wait(60000);
            if (program && program->process().state() != QProcess::NotRunning && program->pid() > 0) {
                ::kill(pid_t(program->pid()), SIGKILL);
                program->process().waitForFinished(10000);
            }
        });
        const bool ours = how != QLatin1String("another program");
        const QString aNamed =
            ours ? db::Connection::applicationName(kCutOff) : QStringLiteral("report tool");
        if (how == QLatin1String("stalled") || !ours) {
            alive.reset(QThread::create([&] {
                try {
                    auto ws = db::Connection::open(a);
                    ws->setClock(fixedNow);
                    ws->setEmployeeCode(QStringLiteral("1001"));
                    if (!ours)
                        ws->scalar(QStringLiteral("SELECT set_config('application_name', ?, false)"),
                                   {aNamed});
                    aTold = QStringLiteral("SAVED ") + k.save(*ws);
                } catch (const AppError& e) {
                    aTold = e.description();
                }
            }));
            alive->start();
        } else {
            QStringList arguments{connInfo(a), k.name};
            if (how == QLatin1String("stopped")) arguments << QStringLiteral("stop");
            program = std::make_unique<OtherProgram>(arguments);
            QCOMPARE(program->line(), QStringLiteral("READY"));
            program->tell(QStringLiteral("save"));
        }
        if (link)
            QTRY_COMPARE_WITH_TIMEOUT(link->stalled(), 1, 30000);
        else
            QTRY_VERIFY_WITH_TIMEOUT(stoppedProcess(program->pid()), 30000);
        // The server has run what reached it and waits for the rest: in
        // the middle of the transaction where A's first write ran.
        qint64 aSession = 0;
        const auto waitingForTheRest = [&] {
            const db::Recordset rs = c().query(
                QStringLiteral("SELECT pid FROM pg_stat_activity WHERE datname = current_database() AND "
                               "application_name = ? AND state = 'active' AND wait_event = 'ClientRead' AND "
                               "CASE WHEN backend_xid IS NULL THEN 0 ELSE 1 END = ?"),
                {aNamed, holds ? 1 : 0});
            aSession = rs.eof() ? 0 : rs.field(0).toLongLong();
            return aSession != 0;
        };
        QTRY_VERIFY_WITH_TIMEOUT(waitingForTheRest(), 30000);
        if (how == QLatin1String("killed")) {
            ::kill(pid_t(program->pid()), SIGKILL);
            QVERIFY(program->process().waitForFinished(10000));
        }

        // B saves the same kind.
        QElapsedTimer waited;
        waited.start();
        QString bNumber;
        const QString bFailure = failureOf([&] { bNumber = k.save(c()); }).first;
        qInfo("B waited %lld ms (A's session %s)", qlonglong(waited.elapsed()),
              holds ? "holding what B needs" : "holding nothing");
        if (!ours) {
            QCOMPARE(bFailure,
                     QStringLiteral("Another workstation is holding the %1 numbers.  Nothing of this %1 "
                                    "was kept; save it again in a moment.  If this message comes again, "
                                    "ask the EDP staff to find the session that holds them on the server.")
                         .arg(k.word));
            QCOMPARE(db::HolderWatch::ended(), endedBefore);
            QCOMPARE(watchLog().size(), loggedBefore);
        } else {
            QCOMPARE(bFailure, QStringLiteral("<no error>"));
            QCOMPARE(bNumber, aKept == QLatin1String("first") ? k.second : k.first);
        }
        if (holds && ours) {
            QVERIFY(serverProcessGone(c(), aSession, 5000));
            QCOMPARE(db::HolderWatch::ended(), endedBefore + 1);
            const QStringList told = watchLog().mid(loggedBefore);
            QCOMPARE(told.size(), 1);
            QVERIFY2(told.first().startsWith(QStringLiteral("The save of workstation ") + kCutOff),
                     qPrintable(told.first()));
            QVERIFY2(
                told.first().contains(QStringLiteral("(server process %1) had held what the save of this "
                                                     "workstation")
                                          .arg(aSession)),
                qPrintable(told.first()));
            QVERIFY2(told.first().endsWith(
                         QStringLiteral("its session was ended and nothing of that save was kept.")),
                     qPrintable(told.first()));
        } else if (ours) {
            QCOMPARE(db::HolderWatch::ended(), endedBefore);
            QCOMPARE(watchLog().size(), loggedBefore);
        }

        // A is told what is on file.
        if (alive) {
            link->restore();
            QVERIFY(alive->wait(60000));
            QCOMPARE(aTold, aKept.isEmpty() ? notKept(k.word)
                                            : QStringLiteral("SAVED ") +
                                                  (aKept == QLatin1String("first") ? k.first : k.second));
        } else if (how == QLatin1String("stopped")) {
            ::kill(pid_t(program->pid()), SIGCONT);
            const QString told = program->line();
            QCOMPARE(told.section(QLatin1Char(' '), 0, 0), QStringLiteral("FAILED"));
            QCOMPARE(told.section(QLatin1Char(' '), 2), notKept(k.word));
        } else {
            const QStringList told = toldAtStart(a);
            QCOMPARE(told.size(), 1);
            QVERIFY2(told.first().startsWith(QStringLiteral("When this program last ended, it was saving ")),
                     qPrintable(told.first()));
            QVERIFY2(told.first().endsWith(
                         QStringLiteral("That save was not kept: nothing of it is on file.  Save it again.")),
                     qPrintable(told.first()));
        }
        const QStringList onFile =
            aKept.isEmpty() || !ours ? QStringList{k.first} : QStringList{k.first, k.second};
        QCOMPARE(k.onFile(c()), onFile);
    }
};

PHARMACY_TEST_MAIN(TestCutSaves)
#include "tst_cutsaves.moc"
