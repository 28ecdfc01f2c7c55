// Document numbers claimed first in a save's transaction, and saves run
// again after a conflict: where a series starts, a series in a table of one
// row, eight workstations saving at once (no failure, no number twice, no
// number skipped), and a real deadlock between two saves on PostgreSQL.

#include <QSemaphore>
#include <QSet>
#include <QThread>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <random>

#include "platform/base/AppError.h"
#include "platform/db/Connection.h"
#include "platform/db/NumberCounter.h"
#include "platform/db/Pipeline.h"
#include "platform/db/Retry.h"
#include "tests/support/TestSupport.h"

using testsupport::TestDatabase;

namespace {

// The slip series of the tests: a keyed counter row.
db::NumberCounter slips(const QString& series = QStringLiteral("CS")) {
    db::NumberCounter n;
    n.table = QStringLiteral("Inventory.tbChargeSlipTerminal");
    n.valueColumn = QStringLiteral("ChargeSlip");
    n.keyColumn = QStringLiteral("UserID");
    n.key = series;
    return n;
}

bool slipUsed(db::Connection& c, const QString& number) {
    return !c.query(QStringLiteral("SELECT IdNum FROM Inventory.tbInvStockcard WHERE RefNum = ? LIMIT 1"),
                    {number})
                .eof();
}

const QStringList kItems = {QStringLiteral("AMOX500"), QStringLiteral("PARA500"), QStringLiteral("NSS1L")};

// A charge slip of three lines, as a saving screen posts one: the number
// first, then the stock of each item (in the order the lines were typed)
// and its stock-card line.
QString saveSlip(db::Connection& c, QStringList items) {
    db::Transaction tx(c);
    const QString slip = db::claimNumber(c, slips(), [&](const QString& n) { return slipUsed(c, n); });
    for (const QString& item : items) {
        c.execute(
            QStringLiteral("UPDATE Inventory.tbInvent SET StockOnHand = StockOnHand - 1 WHERE ItemID = ? "
                           "AND LocationID = '20'"),
            {item});
        c.execute(QStringLiteral(
                      "INSERT INTO Inventory.tbInvStockcard (IdNum, ItemID, RefNum, Quantity, TransDate) "
                      "VALUES ('A1', ?, ?, 1, ?)"),
                  {item, slip, c.serverNow()});
    }
    tx.commit();
    return slip;
}

}  // namespace

class TestNumberCounter : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> tdb;
    db::Connection& c() { return tdb->connection(); }

    QVariant counter(const QString& series = QStringLiteral("CS")) {
        return c().scalar(
            QStringLiteral("SELECT ChargeSlip FROM Inventory.tbChargeSlipTerminal WHERE UserID = ?"),
            {series});
    }
    QString claim(const db::NumberCounter& n, const std::function<bool(const QString&)>& used = {}) {
        db::Transaction tx(c());
        const QString number = db::claimNumber(c(), n, used);
        tx.commit();
        return number;
    }

private Q_SLOTS:
    void initTestCase() {
        tdb = std::make_unique<TestDatabase>();
        // A series kept in a table of one row, made by the owner as an
        // installation's tables are.
        tdb->owner().execute(QStringLiteral("CREATE TABLE Inventory.tstSeries (NextNumber INTEGER)"));
    }
    void init() {
        tdb->reset();
        c().execute(QStringLiteral("DELETE FROM Inventory.tstSeries"));
    }
    void cleanupTestCase() {
        tdb->owner().execute(QStringLiteral("DROP TABLE Inventory.tstSeries"));
        tdb.reset();
    }

    // Where a series starts and where it goes on.
    void theFirstNumberOfASeries_data() {
        QTest::addColumn<QVariant>("stored");  // invalid: no row
        QTest::addColumn<int>("firstValue");
        QTest::addColumn<QString>("claimed");
        QTest::newRow("no row") << QVariant() << 1 << "1";
        QTest::newRow("Null counter") << QVariant(QMetaType(QMetaType::Int)) << 1 << "1";
        QTest::newRow("counter at 42") << QVariant(42) << 1 << "42";
        QTest::newRow("0 where a series starts at 1") << QVariant(0) << 1 << "1";
        QTest::newRow("no row, a series from 1000") << QVariant() << 1000 << "1000";
    }
    void theFirstNumberOfASeries() {
        QFETCH(QVariant, stored);
        QFETCH(int, firstValue);
        QFETCH(QString, claimed);
        if (stored.isValid())
            c().execute(
                QStringLiteral("INSERT INTO Inventory.tbChargeSlipTerminal (UserID, ChargeSlip) VALUES "
                               "('CS', ?)"),
                {stored});
        db::NumberCounter n = slips();
        n.firstValue = firstValue;
        QCOMPARE(claim(n), claimed);
        QCOMPARE(counter().toLongLong(), claimed.toLongLong() + 1);
    }

    // A series kept in a table of one row: the row is made at the first
    // claim and then goes on.
    void aSeriesInATableOfOneRow() {
        db::NumberCounter n;
        n.table = QStringLiteral("Inventory.tstSeries");
        n.valueColumn = QStringLiteral("NextNumber");
        n.format = [](qint64 v) { return QStringLiteral("PH%1").arg(v); };
        const QSet<QString> used = {QStringLiteral("PH2")};
        QCOMPARE(claim(n, [&](const QString& s) { return used.contains(s); }), QStringLiteral("PH1"));
        QCOMPARE(claim(n, [&](const QString& s) { return used.contains(s); }), QStringLiteral("PH3"));
        QCOMPARE(c().scalar(QStringLiteral("SELECT COUNT(*) FROM Inventory.tstSeries")).toInt(), 1);
        QCOMPARE(c().scalar(QStringLiteral("SELECT NextNumber FROM Inventory.tstSeries")).toInt(), 4);
    }

    // Outside a save's transaction a claim would hand out a number that
    // nothing holds.
    void aClaimNeedsTheSavesTransaction() {
        try {
            db::claimNumber(c(), slips());
            QFAIL("claimed outside a transaction");
        } catch (const AppError& e) {
            QVERIFY2(e.description().contains(QStringLiteral("inside the save's transaction")),
                     qPrintable(e.description()));
        }
        QVERIFY(counter().isNull());
    }

    // Eight workstations post slips at once, each slip's lines in an order
    // of its own (the order that made saves deadlock when they took their
    // number after the lines): every save lands, under its own number, and
    // the numbers run without a gap.
    void eightWorkstationsSavingAtOnce() {
        constexpr int kWorkstations = 8;
        constexpr int kSaves = 25;
        for (const QString& item : kItems)
            c().execute(
                QStringLiteral("INSERT INTO Inventory.tbInvent (ItemID, LocationID, StockOnHand) VALUES "
                               "(?, '20', 1000)"),
                {item});
        const db::ConnectionSettings settings = tdb->settings();
        QList<QStringList> numbers(kWorkstations);
        QStringList failures;
        QMutex failuresLock;
        std::atomic<int> attempts{0};
        std::vector<std::unique_ptr<QThread>> threads;
        QSemaphore ready;
        QSemaphore go;
        for (int w = 0; w < kWorkstations; ++w) {
            threads.emplace_back(QThread::create([&, w] {
                try {
                    std::unique_ptr<db::Connection> ws = db::Connection::open(settings);
                    ws->setHostId(QStringLiteral("WS-%1").arg(w + 1));
                    ws->setClock([] { return testsupport::fixedNow(); });
                    std::mt19937 order(unsigned(w + 1));
                    ready.release();
                    go.acquire();
                    for (int s = 0; s < kSaves; ++s) {
                        QStringList items = kItems;
                        std::shuffle(items.begin(), items.end(), order);
                        numbers[w] << db::retryOnConflict(*ws, [&] {
                            ++attempts;
                            return saveSlip(*ws, items);
                        });
                    }
                } catch (const AppError& e) {
                    QMutexLocker lock(&failuresLock);
                    failures << e.description();
                    ready.release();
                }
            }));
            threads.back()->start();
        }
        ready.acquire(kWorkstations);
        go.release(kWorkstations);
        for (auto& t : threads) QVERIFY(t->wait(240000));
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));

        QSet<QString> all;
        for (const QStringList& ws : numbers) {
            QCOMPARE(ws.size(), kSaves);
            for (const QString& n : ws) all.insert(n);
        }
        QCOMPARE(all.size(), kWorkstations * kSaves);
        for (int n = 1; n <= kWorkstations * kSaves; ++n)
            QVERIFY2(all.contains(QString::number(n)), qPrintable(QString::number(n)));
        QCOMPARE(counter().toInt(), kWorkstations * kSaves + 1);
        QCOMPARE(
            c().scalar(QStringLiteral("SELECT COUNT(DISTINCT RefNum) FROM Inventory.tbInvStockcard")).toInt(),
            kWorkstations * kSaves);
        QCOMPARE(c().scalar(QStringLiteral("SELECT SUM(StockOnHand) FROM Inventory.tbInvent")).toInt(),
                 3 * 1000 - 3 * kWorkstations * kSaves);
        // Claimed first, saves wait for each other instead of deadlocking.
        QCOMPARE(attempts.load(), kWorkstations * kSaves);
    }

    // A save holds its series' counter before it claims its waiting work,
    // so that two saves take their turns at the counter and never wait on
    // each other over the work they claim.  A series not started yet has
    // no row to hold: two saves of its first numbers, each claiming work of
    // its own and then (a second slip of the save) the other's, deadlocked,
    // each waiting for the row the other made with its number.  The second
    // save waits at its hold until the first is done, holding nothing.
    void theFirstSavesOfASeriesTakeTheirTurnsAtItsCounter() {
        if (c().dialect().isSQLite()) QSKIP("SQLite lets one writer at a time: the save holds every counter");
        c().execute(QStringLiteral(
            "INSERT INTO Inventory.tbPharmaSwitch (IDKey, KeyValue) VALUES ('A', 0), ('B', 0)"));
        QVERIFY(!counter().isValid());
        const auto claimWork = [](db::Connection& conn, const QString& key) {
            db::Pipeline::write(
                conn,
                QStringLiteral("UPDATE Inventory.tbPharmaSwitch SET KeyValue = KeyValue + 1 WHERE IDKey = ?"),
                {key});
        };

        db::Pipeline together(c());
        db::Transaction tx(c());
        db::holdCounter(c(), slips());
        claimWork(c(), QStringLiteral("A"));
        QCOMPARE(c().scalar(QStringLiteral("SELECT KeyValue FROM Inventory.tbPharmaSwitch WHERE IDKey = 'A'"))
                     .toInt(),
                 1);

        std::atomic<qint64> otherSession{0};
        std::atomic<bool> otherHeld{false}, otherDone{false};
        QString otherNumber, otherFailure;
        const db::ConnectionSettings settings = tdb->settings();
        std::unique_ptr<QThread> other(QThread::create([&] {
            try {
                auto ws = db::Connection::open(settings);
                otherSession = ws->scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
                db::Pipeline batch(*ws);
                db::Transaction otherTx(*ws);
                db::holdCounter(*ws, slips());
                claimWork(*ws, QStringLiteral("B"));
                ws->scalar(QStringLiteral("SELECT 1"));
                otherHeld = true;
                otherNumber = db::claimNumber(*ws, slips());
                otherTx.commit();
            } catch (const AppError& e) {
                otherFailure = e.description();
            }
            otherDone = true;
        }));
        other->start();
        // The other save waits for the counter's row, holding no work.
        const auto waiting = [&] {
            return otherSession != 0 &&
                   c().scalar(QStringLiteral("SELECT wait_event_type FROM pg_stat_activity WHERE pid = ?"),
                              {otherSession.load()})
                           .toString() == QLatin1String("Lock");
        };
        QTRY_VERIFY_WITH_TIMEOUT(waiting() || otherHeld || otherDone, 30000);
        QVERIFY2(!otherHeld, "the other save went past the counter while this one held it");
        // This save's second slip claims the work the other save would
        // have claimed: nothing holds it.
        claimWork(c(), QStringLiteral("B"));
        QCOMPARE(db::claimNumber(c(), slips()), QStringLiteral("1"));
        tx.commit();

        QVERIFY(other->wait(60000));
        QCOMPARE(otherFailure, QString());
        QCOMPARE(otherNumber, QStringLiteral("2"));
        QCOMPARE(counter().toInt(), 3);
        QCOMPARE(c().scalar(QStringLiteral("SELECT SUM(KeyValue) FROM Inventory.tbPharmaSwitch")).toInt(), 3);
    }

    // ---- Running a save again.

    void aConflictRunsTheSaveAgain_data() {
        QTest::addColumn<int>("conflicts");
        QTest::addColumn<int>("runs");
        QTest::addColumn<bool>("saved");
        QTest::newRow("no conflict") << 0 << 1 << true;
        QTest::newRow("one conflict") << 1 << 2 << true;
        QTest::newRow("two conflicts") << 2 << 3 << true;
        QTest::newRow("more than the attempts") << 3 << db::kSaveAttempts << false;
    }
    void aConflictRunsTheSaveAgain() {
        QFETCH(int, conflicts);
        QFETCH(int, runs);
        QFETCH(bool, saved);
        int ran = 0;
        int number = 0;
        try {
            db::retryOnConflict(c(), [&] {
                ++ran;
                db::Transaction tx(c());
                c().execute(
                    QStringLiteral("INSERT INTO Inventory.tbPharmaSwitch (IDKey, KeyValue) VALUES (?, 1)"),
                    {QString::number(ran)});
                if (ran <= conflicts)
                    throw AppError(QString(), QStringLiteral("deadlock detected"), dbErrConflict);
                tx.commit();
            });
        } catch (const AppError& e) {
            number = e.number();
        }
        QCOMPARE(ran, runs);
        QCOMPARE(number, saved ? 0 : dbErrConflict);
        // Only the run that committed left its row.
        QCOMPARE(c().scalar(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbPharmaSwitch")).toInt(),
                 saved ? 1 : 0);
    }

    // Other failures, and a conflict inside a transaction the save does not
    // own, are not run again.
    void whatIsNotRunAgain_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<bool>("outer");
        QTest::newRow("another failure") << -1 << false;
        QTest::newRow("a lost connection") << dbErrConnectionLost << false;
        QTest::newRow("a conflict inside an outer transaction") << dbErrConflict << true;
    }
    void whatIsNotRunAgain() {
        QFETCH(int, number);
        QFETCH(bool, outer);
        std::optional<db::Transaction> tx;
        if (outer) tx.emplace(c());
        int ran = 0;
        try {
            db::retryOnConflict(c(), [&] {
                ++ran;
                throw AppError(QString(), QStringLiteral("no"), number);
            });
            QFAIL("no failure");
        } catch (const AppError& e) {
            QCOMPARE(e.number(), number);
        }
        QCOMPARE(ran, 1);
    }

    // Two saves that lock two rows in opposite orders: the server gives one
    // of them up as a deadlock, which is told as a conflict and run again.
    void aRealDeadlockIsRunAgain() {
        if (c().dialect().isSQLite()) QSKIP("SQLite lets one writer at a time: no deadlock between saves");
        c().execute(QStringLiteral(
            "INSERT INTO Inventory.tbPharmaSwitch (IDKey, KeyValue) VALUES ('A', 0), ('B', 0)"));
        QSemaphore locked[2];
        std::atomic<int> runs{0};
        std::atomic<int> conflicts{0};
        auto save = [&](db::Connection& conn, int me) {
            const QString first = me == 0 ? QStringLiteral("A") : QStringLiteral("B");
            const QString second = me == 0 ? QStringLiteral("B") : QStringLiteral("A");
            bool firstRun = true;
            db::retryOnConflict(conn, [&] {
                ++runs;
                try {
                    db::Transaction tx(conn);
                    conn.execute(
                        QStringLiteral("UPDATE Inventory.tbPharmaSwitch SET KeyValue = KeyValue + 1 WHERE "
                                       "IDKey = ?"),
                        {first});
                    if (firstRun) {
                        firstRun = false;
                        locked[me].release();
                        locked[1 - me].acquire();
                    }
                    conn.execute(
                        QStringLiteral("UPDATE Inventory.tbPharmaSwitch SET KeyValue = KeyValue + 1 WHERE "
                                       "IDKey = ?"),
                        {second});
                    tx.commit();
                } catch (const AppError& e) {
                    if (e.number() == dbErrConflict) ++conflicts;
                    throw;
                }
            });
        };
        QString otherFailure;
        const db::ConnectionSettings settings = tdb->settings();
        std::unique_ptr<QThread> other(QThread::create([&] {
            try {
                auto conn = db::Connection::open(settings);
                save(*conn, 1);
            } catch (const AppError& e) {
                otherFailure = e.description();
                locked[1].release();
            }
        }));
        other->start();
        save(c(), 0);
        QVERIFY(other->wait(60000));
        QCOMPARE(otherFailure, QString());
        QCOMPARE(conflicts.load(), 1);
        QCOMPARE(runs.load(), 3);
        QCOMPARE(c().scalar(QStringLiteral("SELECT SUM(KeyValue) FROM Inventory.tbPharmaSwitch")).toInt(), 4);
    }
};

PHARMACY_TEST_MAIN(TestNumberCounter)
#include "tst_numbercounter.moc"
