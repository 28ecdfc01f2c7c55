// Several programs on one SQLite data folder: a save or a list that meets
// another program holding the files waits for it at most the stated time,
// the window painting and holding its keys meanwhile and saying that it
// waits, then tells who holds the files and what frees them; a timer's
// check gives up within a moment; saves go in the order they asked; what a
// program killed at its COMMIT left in the folder goes.

#include <signal.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <atomic>
#include <thread>

#include "platform/base/AppError.h"
#include "platform/db/Connection.h"
#include "platform/db/Retry.h"
#include "platform/db/ServerWait.h"
#include "platform/ui/ServerWaitView.h"
#include "tests/platform/db/OtherProgram.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ToolRun.h"
#include "tests/support/WindowTimer.h"

using namespace testsupport;

namespace {

// The most a save waits for the other programs in these tests.
constexpr int kBoundMs = 2000;

const QString kFreeing =
    QStringLiteral("  If it keeps holding them, ending or restarting that program frees the others.");

// Sends `signal` to the other program while it runs: one that ended has no
// process id left (0), which would name every process of the group.
void send(OtherProgram& program, int signal) {
    if (program.process().state() != QProcess::NotRunning && program.pid() > 0)
        ::kill(pid_t(program.pid()), signal);
}

bool isStopped(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray stat = f.readAll();
    return stat.mid(stat.lastIndexOf(')') + 2, 1) == "T";
}

}  // namespace

class TestFolderWaits : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> tdb;
    db::Connection& c() { return tdb->connection(); }
    QString folder() const { return QDir(tdb->settings().dataFolder).absolutePath(); }

    void save(db::Connection& on, const QString& key) {
        db::retryOnConflict(on, [&] {
            db::Transaction tx(on);
            on.execute(QStringLiteral("INSERT INTO Inventory.tbPharmaSwitch (IDKey, KeyValue) VALUES (?, 1)"),
                       {key});
            tx.commit();
        });
    }
    // The switches on file, in the order they were saved.
    QStringList saved() {
        QStringList keys;
        for (db::Recordset rs =
                 c().query(QStringLiteral("SELECT IDKey FROM Inventory.tbPharmaSwitch ORDER BY rowid"));
             !rs.eof(); rs.moveNext())
            keys << rs.text(QStringLiteral("IDKey"));
        return keys;
    }

    // Another program that holds the data folder, stopped as a debugger or a
    // frozen computer stops it: "hold" in a save of its own (its turn and
    // SQLite's lock), "exclusive" with every file taken for itself without
    // a turn (as the sqlite3 shell, or a program stopped in its COMMIT).
    // Gives the words that name it (`since`: where the time its save began
    // goes).
    // Ended (killed) when it goes, whatever became of it.
    struct Killed {
        void operator()(OtherProgram* p) const {
            send(*p, SIGKILL);
            p->process().waitForFinished(10000);
            delete p;
        }
    };
    using Holder = std::unique_ptr<OtherProgram, Killed>;
    Holder stoppedHolder(const QString& how, QString* named) {
        Holder other;
        if (how == QLatin1String("hold")) {
            other.reset(new OtherProgram(folder(), true));
            if (other->line() != QLatin1String("READY")) return nullptr;
            if (other->ask(QStringLiteral("hold b1")) != QLatin1String("HOLDING")) return nullptr;
            *named =
                QStringLiteral(
                    "other_process on this computer (process %1, workstation OTHER, employee 9001), saving "
                    "since %SINCE%; it is stopped")
                    .arg(other->pid());
        } else {
            other.reset(new OtherProgram(QStringLiteral("exclusive"), folder()));
            if (other->line() != QLatin1String("HOLDING")) return nullptr;
            *named = QStringLiteral("other_process on this computer (process %1); it is stopped")
                         .arg(other->pid());
        }
        send(*other, SIGSTOP);
        if (!QTest::qWaitFor([&] { return isStopped(other->pid()); }, 5000)) return nullptr;
        return other;
    }
    // `text` as the words expected, the time a save began in place of
    // %SINCE%.
    static bool told(const QString& text, const QString& expected) {
        QStringList parts = expected.split(QStringLiteral("%SINCE%"));
        for (QString& part : parts) part = QRegularExpression::escape(part);
        const QRegularExpression re(QLatin1Char('^') + parts.join(QStringLiteral("\\d\\d:\\d\\d:\\d\\d")) +
                                    QLatin1Char('$'));
        return re.match(text).hasMatch();
    }
    QString held(const QString& named) const {
        return QStringLiteral(
                   "Another workstation is holding the hospital's files in the data folder %1: %2.")
            .arg(folder(), named);
    }

    // What doing something from a window came to: its failure, how long it
    // took, and what the window did meanwhile (timed by a hand of its own).
    struct Timed {
        QString message;
        int number = 0;
        std::chrono::milliseconds took{0};
        WindowTimer::Waited window;
        QString barAfter;  // the status bar once it was over
    };
    static Timed fromWindow(const std::function<void()>& work) {
        QWidget widget;
        auto* layout = new QVBoxLayout(&widget);
        auto* box = new QLineEdit(&widget);
        auto* bar = new QStatusBar(&widget);
        layout->addWidget(box);
        layout->addWidget(bar);
        widget.show();
        box->setFocus();
        if (!QTest::qWaitForWindowExposed(&widget)) return {};
        WindowTimer hand(box, bar);
        QTest::qWait(100);
        const auto began = WindowTimer::now();
        Timed t;
        std::tie(t.message, t.number) = failureOf(work);
        const auto ended = WindowTimer::now();
        QTest::qWait(500);
        hand.stop();
        t.took = std::chrono::duration_cast<std::chrono::milliseconds>(ended - began);
        t.window =
            hand.whileWaiting(began + std::chrono::milliseconds(db::ServerWait::kMomentMs + 200), ended);
        t.barAfter = bar->currentMessage();
        return t;
    }
    // Waited the bound and no more, the window alive meanwhile: it painted,
    // answered within a second, said that it waits for another workstation,
    // and took the keys typed only once the wait was over.
    static void checkBoundedAndAlive(const Timed& t) {
        QVERIFY(t.took >= std::chrono::milliseconds(kBoundMs));
        QVERIFY2(t.took < std::chrono::milliseconds(kBoundMs + 1000), "waited past the bound");
        QVERIFY2(t.window.worstAnswerMs >= 0, "the hand got no answer while the window waited");
        QVERIFY(t.window.worstAnswerMs < 1000);
        QVERIFY2(t.window.repainted, "the window did not repaint while it waited");
        QCOMPARE(t.window.toldWithWaitPointer, QStringList{ui::kFolderWaitText});
        QCOMPARE(t.window.keysTaken, 0);
        QCOMPARE(t.window.keysLost, 0);
        QVERIFY(t.window.keysHeld > 0);
        QCOMPARE(t.barAfter, QString());
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

private Q_SLOTS:
    void initTestCase() {
        tdb = std::make_unique<TestDatabase>();
        if (tdb->settings().backend != db::Backend::SQLite) QSKIP("the programs on a SQLite data folder");
        db::Connection::setFolderWaitMs(kBoundMs);
        ui::showServerWaits();
    }
    void init() { tdb->reset(); }
    void cleanupTestCase() { tdb.reset(); }

    // A save of the window's while another program, stopped, holds the
    // folder: it waits the stated time once in all (not once for each try
    // of the save), the window alive meanwhile, and is told with the
    // program that holds the files, where it runs and that it is stopped,
    // that nothing of the save was kept and what frees the others.  Once
    // that program goes on its save is whole, killed it is absent; the next
    // save goes through at once either way.
    void aSaveWaitsForAStoppedProgramAtMostTheBound_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("killed");
        QTest::addColumn<QString>("itsKey");
        QTest::newRow("stopped in a save, then continued")
            << QStringLiteral("hold") << false << QStringLiteral("b1");
        QTest::newRow("stopped in a save, then killed")
            << QStringLiteral("hold") << true << QStringLiteral("b1");
        QTest::newRow("stopped holding the files for itself, then continued")
            << QStringLiteral("exclusive") << false << QStringLiteral("EXCL");
        QTest::newRow("stopped holding the files for itself, then killed")
            << QStringLiteral("exclusive") << true << QStringLiteral("EXCL");
    }
    void aSaveWaitsForAStoppedProgramAtMostTheBound() {
        QFETCH(QString, how);
        QFETCH(bool, killed);
        QFETCH(QString, itsKey);
        QString named;
        const Holder other = stoppedHolder(how, &named);
        QVERIFY(other);
        const Timed t = fromWindow([&] { save(c(), QStringLiteral("mine")); });
        QVERIFY2(
            told(t.message,
                 held(named) + QStringLiteral("  Nothing of this save was kept; save it again in a moment.") +
                     kFreeing),
            qPrintable(t.message));
        QCOMPARE(t.number, dbErrHeld);
        checkBoundedAndAlive(t);
        if (QTest::currentTestFailed()) return;

        if (killed) {
            send(*other, SIGKILL);
            QVERIFY(other->process().waitForFinished(10000));
        } else {
            send(*other, SIGCONT);
            QCOMPARE(other->ask(QStringLiteral("commit")),
                     how == QLatin1String("hold") ? QStringLiteral("SAVED 0") : QStringLiteral("SAVED"));
        }
        const auto again = WindowTimer::now();
        save(c(), QStringLiteral("mine2"));
        QVERIFY(WindowTimer::now() - again < std::chrono::milliseconds(db::ServerWait::kMomentMs));
        const QStringList expected =
            killed ? QStringList{QStringLiteral("mine2")} : QStringList{itsKey, QStringLiteral("mine2")};
        QCOMPARE(saved(), expected);
    }

    // A list read from the window while another program, stopped in its
    // COMMIT, holds every file (or the check of the files for damage): it
    // waits the stated time, the window alive and saying so, then tells who
    // holds the files; a check of a window's
    // timer gives up well within a moment, in the same words, the next tick
    // to try again.
    void aReadWaitsAtMostTheBoundAndATimersCheckGivesUp_data() {
        QTest::addColumn<bool>("poll");
        QTest::addColumn<bool>("forDamage");  // the check of the files for damage, not a list
        QTest::newRow("a list") << false << false;
        QTest::newRow("a timer's check") << true << false;
        // Not told as damaged files.
        QTest::newRow("the check for damage") << false << true;
    }
    void aReadWaitsAtMostTheBoundAndATimersCheckGivesUp() {
        QFETCH(bool, poll);
        QFETCH(bool, forDamage);
        QString named;
        const Holder other = stoppedHolder(QStringLiteral("exclusive"), &named);
        QVERIFY(other);
        const Timed t = fromWindow([&] {
            std::optional<db::Connection::Poll> tick;
            if (poll) tick.emplace();
            if (forDamage)
                qWarning("called damaged: %s", qPrintable(c().damagedFiles().join(QLatin1Char(' '))));
            else
                c().query(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbPharmaSwitch"));
        });
        const QString then =
            poll ? QStringLiteral("  The check is made again in a moment.")
                 : QStringLiteral("  What you were doing was not completed; do it again in a moment.");
        QVERIFY2(told(t.message, held(named) + then + kFreeing), qPrintable(t.message));
        QCOMPARE(t.number, dbErrHeld);
        if (poll)
            QVERIFY2(t.took < std::chrono::milliseconds(db::ServerWait::kMomentMs / 2),
                     "a timer's check waited for the files");
        else
            checkBoundedAndAlive(t);
    }

    // The administration tool on a folder another program holds, stopped:
    // it waits as long as a list of the program's does (the stated 30
    // seconds: the bound of these tests is this process's) and says the
    // same, rather than calling the folder unusable.
    void pharmacyDbSaysTheSame() {
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("pharmacy.ini"));
        const ToolRun configured = runProgram(QStringLiteral(PHARMACY_DB_TOOL),
                                              {QStringLiteral("--settings"), ini, QStringLiteral("configure"),
                                               QStringLiteral("--folder"), folder()});
        QVERIFY2(configured.exitCode == 0, qPrintable(configured.output));
        QString named;
        const Holder other = stoppedHolder(QStringLiteral("exclusive"), &named);
        QVERIFY(other);
        const auto began = WindowTimer::now();
        const ToolRun checked = runProgram(QStringLiteral(PHARMACY_DB_TOOL),
                                           {QStringLiteral("--settings"), ini, QStringLiteral("check")});
        const auto ended = WindowTimer::now();
        QVERIFY2(checked.exitCode == 1, qPrintable(checked.output));
        QVERIFY2(
            told(checked.output.trimmed(),
                 QStringLiteral("pharmacy-db: ") + held(named) +
                     QStringLiteral("  What you were doing was not completed; do it again in a moment.") +
                     kFreeing),
            qPrintable(checked.output));
        QVERIFY(ended - began >= std::chrono::seconds(30));
        QVERIFY(ended - began < std::chrono::seconds(35));
    }

    // Saves that meet each other on the folder go in the order they asked,
    // whichever wakes first when the files are let go.
    void writersTakeTheirTurnsInOrder() {
        OtherProgram other(folder(), true);
        QCOMPARE(other.line(), QStringLiteral("READY"));
        QCOMPARE(other.ask(QStringLiteral("hold b1")), QStringLiteral("HOLDING"));
        constexpr int kWriters = 5;
        std::vector<std::thread> writers;
        std::atomic_int failed{0};
        const auto join = qScopeGuard([&] {
            for (std::thread& t : writers) t.join();
        });
        // How many writers have asked for a turn so far (the record's count
        // of tickets, its first eight bytes).
        const auto asked = [&] {
            QFile f(QDir(folder()).filePath(QStringLiteral("pharmacy.db-turns")));
            qint64 n = 0;
            if (f.open(QIODevice::ReadOnly) && f.read(reinterpret_cast<char*>(&n), 8) == 8) return n;
            return qint64(0);
        };
        const qint64 before = asked();
        for (int i = 0; i < kWriters; ++i) {
            writers.emplace_back([&, i] {
                try {
                    auto w = db::Connection::open(tdb->settings());
                    save(*w, QStringLiteral("w%1").arg(i));
                } catch (const AppError&) {
                    ++failed;
                }
            });
            QVERIFY(QTest::qWaitFor([&] { return asked() == before + i + 1; }, 5000));
        }
        QCOMPARE(other.ask(QStringLiteral("commit")), QStringLiteral("SAVED 0"));
        for (std::thread& t : writers) t.join();
        writers.clear();
        QCOMPARE(failed.load(), 0);
        QCOMPARE(saved(), (QStringList{QStringLiteral("b1"), QStringLiteral("w0"), QStringLiteral("w1"),
                                       QStringLiteral("w2"), QStringLiteral("w3"), QStringLiteral("w4")}));
    }

    // A super-journal is what SQLite writes first as a save into several
    // files commits; a program killed right then leaves it, and nothing of
    // SQLite's removes it.  The next save removes those that no journal
    // refers to; one a journal still refers to stays.
    void superJournalsLeftBehindGo() {
        QTemporaryDir elsewhere;
        const QString stillThere = elsewhere.filePath(QStringLiteral("Inventory.db-journal"));
        QFile journal(stillThere);
        QVERIFY(journal.open(QIODevice::WriteOnly));
        journal.close();
        QDir dir(folder());
        const auto superJournal = [&](const char* name, const QStringList& journals) {
            QFile f(dir.filePath(QString::fromLatin1(name)));
            if (!f.open(QIODevice::WriteOnly)) return false;
            for (const QString& j : journals) f.write(QFile::encodeName(j) + '\0');
            return true;
        };
        QVERIFY(superJournal("pharmacy.db-mj1A2B3C4D", {dir.filePath(QStringLiteral("Inventory.db-journal")),
                                                        dir.filePath(QStringLiteral("Billing.db-journal"))}));
        QVERIFY(superJournal("pharmacy.db-mj5E6F7A8B", {stillThere}));
        save(c(), QStringLiteral("mine"));
        QCOMPARE(dir.entryList({QStringLiteral("pharmacy.db-mj*")}, QDir::Files),
                 QStringList{QStringLiteral("pharmacy.db-mj5E6F7A8B")});
        QVERIFY(dir.remove(QStringLiteral("pharmacy.db-mj5E6F7A8B")));
    }
};

PHARMACY_TEST_MAIN(TestFolderWaits)
#include "tst_folderwaits.moc"
