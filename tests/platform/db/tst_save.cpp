// A save written as its two round trips (db::save): what it reads, then its
// writes and COMMIT.  Its round trips whatever its lines and from the first
// save of a session; the numbers it takes (none skipped, none twice, a
// number found used passed over, a series started) when other workstations
// take numbers of the series between its reads and its writes; a write's
// refusal told after the rollback; on both backends.

#include <QMutex>
#include <QTest>
#include <QThread>
#include <atomic>

#include "platform/base/AppError.h"
#include "platform/db/Connection.h"
#include "platform/db/NumberCounter.h"
#include "platform/db/Pipeline.h"
#include "platform/db/Save.h"
#include "tests/support/TestSupport.h"

using testsupport::TestDatabase;

namespace {

// A keyed series, as the charge slips of one employee.
db::NumberCounter slips() {
    db::NumberCounter n;
    n.table = QStringLiteral("Inventory.tbChargeSlipTerminal");
    n.valueColumn = QStringLiteral("ChargeSlip");
    n.keyColumn = QStringLiteral("UserID");
    n.key = QStringLiteral("CS");
    n.keyIsCode = true;
    n.kind = QStringLiteral("charge slip");
    n.usedSql = QStringLiteral("SELECT IdNum FROM Inventory.tbInvStockcard WHERE RefNum = ? LIMIT 1");
    return n;
}

// A series kept in a table of one row, as the assessments.
db::NumberCounter advices() {
    db::NumberCounter n;
    n.table = QStringLiteral("Billing.tbAssessmentNum");
    n.valueColumn = QStringLiteral("CMAdviseNum");
    n.kind = QStringLiteral("advice");
    n.format = [](qint64 v) { return QStringLiteral("PH%1").arg(v); };
    return n;
}

const QString kInsertLine = QStringLiteral(
    "INSERT INTO Inventory.tbInvStockcard (IdNum, ItemID, RefNum, Quantity, TransDate) VALUES (?, ?, ?, ?, "
    "?)");

}  // namespace

class TestSave : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> tdb;
    db::Connection& c() { return tdb->connection(); }
    bool postgres() { return !c().dialect().isSQLite(); }
    int lines(const QString& slip) {
        return c()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvStockcard WHERE RefNum = ?"), {slip})
            .toInt();
    }
    QVariant counter() {
        return c().scalar(
            QStringLiteral("SELECT ChargeSlip FROM Inventory.tbChargeSlipTerminal WHERE UserID = 'CS'"));
    }
    // A slip of `count` lines saved on `conn`; `between` runs once between
    // its reads and its writes (another workstation's doing).
    static QString saveSlip(db::Connection& conn, int count, const std::function<void()>& between = {},
                            int* runs = nullptr) {
        bool once = true;
        return db::save(conn, [&](db::Save& save) {
            if (runs) ++*runs;
            const auto item = save.read(QStringLiteral("SELECT ? AS Item"), {QStringLiteral("ITEM")});
            db::Save::Numbers& numbers = save.numbers(slips());
            save.sendReads();
            if (between && std::exchange(once, false)) between();
            const QString number = save.take(numbers).first();
            for (int i = 0; i < count; ++i)
                db::Pipeline::write(conn, kInsertLine,
                                    {QStringLiteral("A1"), item->field(0).toString() + QString::number(i),
                                     number, i + 1, conn.serverNow()});
            save.commit();
            return number;
        });
    }

private Q_SLOTS:
    void initTestCase() { tdb = std::make_unique<TestDatabase>(); }
    void init() {
        tdb->reset();
        c().execute(QStringLiteral(
            "INSERT INTO Inventory.tbChargeSlipTerminal (UserID, ChargeSlip) VALUES ('CS', 100)"));
    }
    void cleanupTestCase() { tdb.reset(); }

    // Two round trips on PostgreSQL, whatever the lines, the first save of
    // a session as the later ones; the lines under the number, the counter
    // past it.
    void twoRoundTripsWhateverItsLines_data() {
        QTest::addColumn<int>("count");
        QTest::newRow("one line") << 1;
        QTest::newRow("30 lines") << 30;
        QTest::newRow("300 lines") << 300;
    }
    void twoRoundTripsWhateverItsLines() {
        QFETCH(int, count);
        auto fresh = db::Connection::open(tdb->settings());
        for (int save = 0; save < 2; ++save) {
            const db::Pipeline::RoundTrips trips(*fresh);
            const QString number = saveSlip(*fresh, count);
            if (postgres()) QCOMPARE(trips.count(), 2);
            QCOMPARE(number, QString::number(100 + save));
            QCOMPARE(lines(number), count);
        }
        QCOMPARE(counter().toInt(), 102);
    }

    // Another workstation saves under the number between this save's reads
    // and its writes: this one runs again and takes the next number;
    // nothing skipped, nothing twice.
    void aCounterThatMovedIsTakenAgain() {
        auto other = db::Connection::open(tdb->settings());
        int runs = 0;
        QString theirs;
        // On SQLite the save reads inside its hold on the folder: the other
        // workstation saves before it, or after.
        if (!postgres()) theirs = saveSlip(*other, 2);
        const QString mine = saveSlip(
            c(), 3,
            [&] {
                if (postgres()) theirs = saveSlip(*other, 2);
            },
            &runs);
        QCOMPARE(theirs, QStringLiteral("100"));
        QCOMPARE(mine, QStringLiteral("101"));
        QCOMPARE(lines(theirs), 2);
        QCOMPARE(lines(mine), 3);
        QCOMPARE(counter().toInt(), 102);
        QCOMPARE(runs, postgres() ? 2 : 1);
        // The save that met another at its counter ran with it locked.
    }

    // A number a document of the series already holds is passed over, by
    // as many as are used (more than one look's window too).
    void aNumberFoundUsedIsPassedOver_data() {
        QTest::addColumn<int>("used");
        QTest::newRow("one used") << 1;
        QTest::newRow("twenty used") << 20;
    }
    void aNumberFoundUsedIsPassedOver() {
        QFETCH(int, used);
        for (int i = 0; i < used; ++i)
            c().execute(kInsertLine, {QStringLiteral("OLD"), QStringLiteral("X"), QString::number(100 + i), 1,
                                      c().serverNow()});
        const QString number = saveSlip(c(), 2);
        QCOMPARE(number, QString::number(100 + used));
        QCOMPARE(lines(number), 2);
        QCOMPARE(counter().toInt(), 100 + used + 1);
    }

    // A series not started yet starts at its first number, its counter made
    // (a keyed row, or the one row of its table).
    void aSeriesNotStartedYet() {
        c().execute(QStringLiteral("DELETE FROM Inventory.tbChargeSlipTerminal"));
        c().execute(QStringLiteral("DELETE FROM Billing.tbAssessmentNum"));
        QCOMPARE(saveSlip(c(), 1), QStringLiteral("1"));
        QCOMPARE(counter().toInt(), 2);
        for (const QString& expected : {QStringLiteral("PH1"), QStringLiteral("PH2")}) {
            const QString advice = db::save(c(), [&](db::Save& save) {
                db::Save::Numbers& n = save.numbers(advices());
                const QString number = save.take(n).first();
                save.commit();
                return number;
            });
            QCOMPARE(advice, expected);
        }
        QCOMPARE(c().scalar(QStringLiteral("SELECT COUNT(*) FROM Billing.tbAssessmentNum")).toInt(), 1);
    }

    // Several numbers of one series at once: in their order, the counter
    // past the last.
    void severalNumbersOfOneSeries() {
        c().execute(kInsertLine,
                    {QStringLiteral("OLD"), QStringLiteral("X"), QStringLiteral("101"), 1, c().serverNow()});
        const QStringList numbers = db::save(c(), [&](db::Save& save) {
            db::Save::Numbers& n = save.numbers(slips(), 3);
            const QStringList taken = save.take(n);
            save.commit();
            return taken;
        });
        QCOMPARE(numbers, (QStringList{QStringLiteral("100"), QStringLiteral("102"), QStringLiteral("103")}));
        QCOMPARE(counter().toInt(), 104);
    }

    // A write that does not find what the save read refuses the whole save:
    // its refusal is told once the save was rolled back, the counter where
    // it was.
    void aRefusalIsToldAfterTheRollback() {
        int depth = -1;
        const auto [message, number] = testsupport::failureOf([&] {
            db::save(c(), [&](db::Save& save) {
                db::Save::Numbers& n = save.numbers(slips());
                const QString slip = save.take(n).first();
                db::Pipeline::write(c(), kInsertLine,
                                    {QStringLiteral("A1"), QStringLiteral("X"), slip, 1, c().serverNow()});
                db::Pipeline::write(
                    c(), QStringLiteral("UPDATE Inventory.tbInvStockcard SET Quantity = 2 WHERE RefNum = ?"),
                    {QStringLiteral("GONE")}, db::Expect::rows(1, [&](qint64) {
                        depth = c().transactionDepth();
                        throw AppError(QString(), QStringLiteral("taken meanwhile"), dbErrWorkTaken);
                    }));
                save.commit();
            });
        });
        QCOMPARE(message, QStringLiteral("taken meanwhile"));
        QCOMPARE(number, int(dbErrWorkTaken));
        QCOMPARE(depth, 0);
        QCOMPARE(lines(QStringLiteral("100")), 0);
        QCOMPARE(counter().toInt(), 100);
        QCOMPARE(saveSlip(c(), 1), QStringLiteral("100"));
    }

    // A statement the server refuses part-way through a save (a key on
    // file twice) is told in the server's words and that nothing of the
    // document was kept: nothing of it is on file, the counter where it was.
    void aStatementRefusedSaysNothingWasKept() {
        const auto [message, number] = testsupport::failureOf([&] {
            db::save(c(), [&](db::Save& save) {
                db::Save::Numbers& n = save.numbers(slips());
                save.sendReads();
                const QString slip = save.take(n).first();
                db::Pipeline::write(c(), kInsertLine,
                                    {QStringLiteral("A1"), QStringLiteral("X"), slip, 1, c().serverNow()});
                for (int i = 0; i < 2; ++i)
                    db::Pipeline::write(
                        c(), QStringLiteral("INSERT INTO Inventory.tbPharmaSwitch (IDKey, KeyValue) VALUES (?, 1)"),
                        {QStringLiteral("TWICE")});
                save.commit();
            });
        });
        QVERIFY2(message.endsWith(QStringLiteral("  Nothing of this charge slip was kept.")), qPrintable(message));
        QVERIFY2(message.size() > 45, qPrintable(message));
        QCOMPARE(lines(QStringLiteral("100")), 0);
        QCOMPARE(c().scalar(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbPharmaSwitch WHERE IDKey = 'TWICE'"))
                     .toInt(),
                 0);
        QCOMPARE(counter().toInt(), 100);
        QCOMPARE(saveSlip(c(), 1), QStringLiteral("100"));
    }

    // Eight workstations saving slips of one series at once: every save
    // lands whole under a number of its own, and the numbers follow one
    // another without a gap.
    void eightWorkstationsOfOneSeries() {
        constexpr int kWorkstations = 8, kSaves = 10;
        const db::ConnectionSettings settings = tdb->settings();
        std::vector<std::unique_ptr<QThread>> threads;
        QStringList failures;
        QMutex mutex;
        QStringList numbers;
        for (int w = 0; w < kWorkstations; ++w)
            threads.emplace_back(QThread::create([&] {
                try {
                    auto ws = db::Connection::open(settings);
                    for (int s = 0; s < kSaves; ++s) {
                        const QString n = saveSlip(*ws, 5);
                        QMutexLocker lock(&mutex);
                        numbers << n;
                    }
                } catch (const AppError& e) {
                    QMutexLocker lock(&mutex);
                    failures << e.description();
                }
            }));
        for (auto& t : threads) t->start();
        for (auto& t : threads) QVERIFY(t->wait(300000));
        QCOMPARE(failures, QStringList());
        QCOMPARE(numbers.size(), kWorkstations * kSaves);
        QSet<int> seen;
        for (const QString& n : numbers) {
            seen.insert(n.toInt());
            QCOMPARE(lines(n), 5);
        }
        QCOMPARE(seen.size(), kWorkstations * kSaves);
        for (int i = 0; i < kWorkstations * kSaves; ++i)
            QVERIFY2(seen.contains(100 + i), qPrintable(QString::number(100 + i)));
        QCOMPARE(counter().toInt(), 100 + kWorkstations * kSaves);
    }
};

QTEST_GUILESS_MAIN(TestSave)
#include "tst_save.moc"
