// A save's statements sent together (db::Pipeline): what they do is what
// they would do one by one (their order, their rows, a check that refuses
// the save, a statement that fails half-way, a rollback), on both backends;
// on PostgreSQL in a few round trips whatever their number.

#include <QTest>

#include "platform/base/AppError.h"
#include "platform/db/Connection.h"
#include "platform/db/NumberCounter.h"
#include "platform/db/Pipeline.h"
#include "platform/db/Retry.h"
#include "tests/support/TestSupport.h"

using testsupport::TestDatabase;

namespace {

db::NumberCounter slips() {
    db::NumberCounter n;
    n.table = QStringLiteral("Inventory.tbChargeSlipTerminal");
    n.valueColumn = QStringLiteral("ChargeSlip");
    n.keyColumn = QStringLiteral("UserID");
    n.key = QStringLiteral("CS");
    return n;
}

const QString kInsertLine = QStringLiteral(
    "INSERT INTO Inventory.tbInvStockcard (IdNum, ItemID, RefNum, Quantity, TransDate) VALUES (?, ?, ?, ?, "
    "?)");

}  // namespace

class TestPipeline : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> tdb;
    db::Connection& c() { return tdb->connection(); }
    bool postgres() { return !c().dialect().isSQLite(); }
    int lines(const QString& slip = QString()) {
        return c()
            .scalar(slip.isEmpty()
                        ? QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvStockcard")
                        : QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvStockcard WHERE RefNum = ?"),
                    slip.isEmpty() ? db::Params{} : db::Params{slip})
            .toInt();
    }
    // A slip of `count` lines as a save posts it: the number claimed, the
    // lines written, committed; its round trips.
    int saveSlip(int count, QString* slip = nullptr) {
        const db::Pipeline::RoundTrips trips(c());
        db::Pipeline together(c());
        db::Transaction tx(c());
        const QString number = db::claimNumber(c(), slips());
        for (int i = 0; i < count; ++i)
            db::Pipeline::write(
                c(), kInsertLine,
                {QStringLiteral("A1"), QStringLiteral("ITEM%1").arg(i), number, i + 1, c().serverNow()});
        tx.commit();
        if (slip) *slip = number;
        return trips.count();
    }

private Q_SLOTS:
    void initTestCase() { tdb = std::make_unique<TestDatabase>(); }
    void init() {
        tdb->reset();
        // The series goes on from 100 (a series' first claim, which makes
        // its row, costs a round trip more).
        c().execute(QStringLiteral(
            "INSERT INTO Inventory.tbChargeSlipTerminal (UserID, ChargeSlip) VALUES ('CS', 100)"));
    }
    void cleanupTestCase() { tdb.reset(); }

    // The lines land whole under the number claimed, in the order given,
    // and the counter moves on; on PostgreSQL one save of 100 lines makes
    // the round trips one of 3 does: the counter read with the BEGIN, the
    // lines with the COMMIT.
    void aSaveLandsWholeInTheSameRoundTrips() {
        QString first, second;
        const int few = saveSlip(3, &first);
        const int many = saveSlip(100, &second);
        QCOMPARE(lines(first), 3);
        QCOMPARE(lines(second), 100);
        QCOMPARE(second.toLongLong(), first.toLongLong() + 1);
        QCOMPARE(
            c().scalar(QStringLiteral("SELECT Quantity FROM Inventory.tbInvStockcard WHERE RefNum = ? AND "
                                      "ItemID = 'ITEM99'"),
                       {second})
                .toInt(),
            100);
        if (postgres()) {
            QCOMPARE(few, 2);
            QCOMPARE(many, few);
        }
    }

    // A statement run otherwise first sends what waits: it reads the
    // save's own writes, in their order.
    void anotherStatementSeesWhatWaited() {
        db::Pipeline together(c());
        db::Transaction tx(c());
        db::Pipeline::write(
            c(), kInsertLine,
            {QStringLiteral("A1"), QStringLiteral("X"), QStringLiteral("S1"), 1, c().serverNow()});
        db::Pipeline::write(
            c(), QStringLiteral("UPDATE Inventory.tbInvStockcard SET Quantity = 7 WHERE RefNum = ?"),
            {QStringLiteral("S1")});
        QCOMPARE(c().scalar(QStringLiteral("SELECT Quantity FROM Inventory.tbInvStockcard WHERE RefNum = ?"),
                            {QStringLiteral("S1")})
                     .toInt(),
                 7);
        tx.commit();
        QCOMPARE(lines(QStringLiteral("S1")), 1);
    }

    // A write that does not find what it expects refuses the whole save
    // where it runs, also when it goes with the COMMIT: the refusal is told
    // once the save was rolled back (its words read outside the save),
    // nothing of the save is kept, the counter stays, and the connection
    // goes on.  A waiver that holds lets the write find nothing.
    void aWriteRefusesTheSave_data() {
        QTest::addColumn<bool>("counts");
        QTest::addColumn<bool>("atLeast");
        QTest::addColumn<bool>("waived");
        QTest::addColumn<bool>("refused");
        QTest::newRow("a write that must change one row") << false << false << false << true;
        QTest::newRow("a write that must change some") << false << true << false << true;
        QTest::newRow("a count that must be one") << true << false << false << true;
        QTest::newRow("a write waived where nothing was on file") << false << true << true << false;
    }
    void aWriteRefusesTheSave() {
        QFETCH(bool, counts);
        QFETCH(bool, atLeast);
        QFETCH(bool, waived);
        QFETCH(bool, refused);
        qint64 seen = -1;
        int depthWhenTold = -1;
        int linesWhenTold = -1;
        const auto told = [&](qint64 found) {
            seen = found;
            depthWhenTold = c().transactionDepth();
            linesWhenTold = lines();
            throw AppError(QString(), QStringLiteral("taken"), dbErrWorkTaken);
        };
        db::Expect expect = atLeast ? db::Expect::atLeast(1, told) : db::Expect::rows(1, told);
        if (waived)
            expect.unlessSql = QStringLiteral(
                "SELECT 1 WHERE NOT EXISTS (SELECT 1 FROM Inventory.tbInvStockcard "
                "WHERE RefNum = ?)");
        expect.unlessParams = {QStringLiteral("NONE")};
        const auto [message, number] = testsupport::failureOf([&] {
            db::retryOnConflict(c(), [&] {
                db::Pipeline together(c());
                db::Transaction tx(c());
                const QString slip = db::claimNumber(c(), slips());
                db::Pipeline::write(c(), kInsertLine,
                                    {QStringLiteral("A1"), QStringLiteral("X"), slip, 1, c().serverNow()});
                if (counts)
                    db::Pipeline::check(
                        c(), QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvStockcard WHERE RefNum = ?"),
                        {QStringLiteral("NONE")}, expect);
                else
                    db::Pipeline::write(
                        c(),
                        QStringLiteral("UPDATE Inventory.tbInvStockcard SET Quantity = 0 WHERE RefNum = ?"),
                        {QStringLiteral("NONE")}, expect);
                tx.commit();
            });
        });
        if (!refused) {
            QCOMPARE(message, QStringLiteral("<no error>"));
            QCOMPARE(lines(), 1);
            return;
        }
        QCOMPARE(message, QStringLiteral("taken"));
        QCOMPARE(number, int(dbErrWorkTaken));
        QCOMPARE(seen, 0);
        QCOMPARE(depthWhenTold, 0);
        QCOMPARE(linesWhenTold, 0);
        QCOMPARE(lines(), 0);
        QCOMPARE(c().scalar(QStringLiteral("SELECT ChargeSlip FROM Inventory.tbChargeSlipTerminal")).toInt(),
                 100);
        QString slip;
        saveSlip(1, &slip);
        QCOMPARE(slip, QStringLiteral("100"));
    }

    // Reads asked apart go to the server together, in one round trip
    // (PostgreSQL), each answered with its own rows, inside a save's
    // transaction or before it.
    void readsGoTogether() {
        const db::Pipeline::RoundTrips trips(c());
        db::Pipeline together(c());
        const auto counter = db::Pipeline::later(
            c(), QStringLiteral("SELECT ChargeSlip FROM Inventory.tbChargeSlipTerminal WHERE UserID = ?"),
            {QStringLiteral("CS")});
        const auto none = db::Pipeline::later(
            c(), QStringLiteral("SELECT IdNum FROM Inventory.tbInvStockcard WHERE RefNum = ?"),
            {QStringLiteral("X")});
        const auto two = db::Pipeline::later(c(), QStringLiteral("SELECT 1 UNION ALL SELECT 2 ORDER BY 1"));
        db::Pipeline::send(c());
        QCOMPARE(counter->recordCount(), 1);
        QCOMPARE(counter->field(0).toInt(), 100);
        QVERIFY(none->eof());
        QCOMPARE(two->recordCount(), 2);
        QCOMPARE(two->value(1, 0).toInt(), 2);
        if (postgres()) QCOMPARE(trips.count(), 1);
    }

    // A statement that fails among others sent with it fails the save as it
    // would alone (the database's words, nothing of the save kept, the ones
    // after it not done), and the connection takes statements again.
    void aStatementFailsHalfWay() {
        const auto [message, number] = testsupport::failureOf([&] {
            db::Pipeline together(c());
            db::Transaction tx(c());
            db::Pipeline::write(
                c(), kInsertLine,
                {QStringLiteral("A1"), QStringLiteral("X"), QStringLiteral("S1"), 1, c().serverNow()});
            db::Pipeline::write(c(), QStringLiteral("INSERT INTO Inventory.tbNoSuchTable (X) VALUES (?)"),
                                {1});
            db::Pipeline::write(
                c(), kInsertLine,
                {QStringLiteral("A1"), QStringLiteral("Y"), QStringLiteral("S1"), 1, c().serverNow()});
            tx.commit();
        });
        QVERIFY2(message.contains(QStringLiteral("tbnosuchtable"), Qt::CaseInsensitive), qPrintable(message));
        QVERIFY(number != 0);
        QCOMPARE(lines(), 0);
        saveSlip(2);
        QCOMPARE(lines(), 2);
    }

    // A save rolled back before anything of it went: nothing is sent, not
    // even its BEGIN or a ROLLBACK.
    void aSaveRolledBackBeforeItsFirstRoundTrip() {
        const db::Pipeline::RoundTrips trips(c());
        {
            db::Pipeline together(c());
            db::Transaction tx(c());
            db::Pipeline::write(
                c(), kInsertLine,
                {QStringLiteral("A1"), QStringLiteral("X"), QStringLiteral("S1"), 1, c().serverNow()});
        }
        if (postgres()) QCOMPARE(trips.count(), 0);
        QCOMPARE(lines(), 0);
    }
};

QTEST_GUILESS_MAIN(TestPipeline)
#include "tst_pipeline.moc"
