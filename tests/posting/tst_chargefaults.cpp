// A manual charge's save is all or nothing slip by slip: interrupted at any
// of its statements it leaves no slip half posted, no line marked that is
// not on the stock card and no number used up, and the save run again ends
// where an uninterrupted one would.  Two workstations saving at once never
// share a slip number.

#include <QLabel>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <memory>

#include "core/frmShift.h"
#include "core/mdlMain.h"
#include "platform/libraries/DocumentCounters.h"
#include "posting/ChargeSlipPosting.h"
#include "posting/ManualChargePosting.h"
#include "tests/posting/ChargeSaveFixture.h"
#include "tests/support/CuttingProxy.h"
#include "tests/support/DbTestCase.h"
#include "tests/support/ErrorLog.h"
#include "tests/support/ImpossibleFigures.h"
#include "tests/support/StatementFault.h"

using namespace testsupport;
using namespace chargesave;
using namespace mdlMain;

namespace {

// Three lines, two to a slip; the first carries the stock prompt's answer.
struct Line {
    QString code;
    double price;
};
const Line kLines[] = {{kShort, 20}, {kAmox, 12.5}, {kPlenty, 12.5}};

void putLines(posting::ChargeLines& lines) {
    lines.clearAll();
    for (int i = 0; i < 3; ++i) {
        posting::ChargeLine& l = lines.line(i + 1);
        l.code = kLines[i].code;
        l.description = QStringLiteral("item ") + kLines[i].code;
        l.dosage = QStringLiteral("OD");
        l.stock = 500;
        l.unitPrice = kLines[i].price;
        l.quantity = 2;
        l.amount = 2 * kLines[i].price;
    }
    lines.line(1).stockChoice = QStringLiteral("Proceed With Transaction");
}

// The open admission's in-patient slip from the workstation `host`.
posting::ManualCharge inPatientCharge(const QString& host = QString(),
                                      const QString& employee = QStringLiteral("1001")) {
    posting::ManualCharge m;
    m.screen = posting::ChargeScreen::InPatient;
    m.hospitalNumber = QStringLiteral("H-") + kAdmOpen;
    m.patientId = kAdmOpen;
    m.roomNumber = QStringLiteral("201");
    m.employeeCode = employee;
    m.locationId = QStringLiteral("20");
    m.hostId = host;
    m.shift = 1;
    m.now = testsupport::fixedNow();
    return m;
}

}  // namespace

class TestChargeFaults : public DbTestCase {
    Q_OBJECT

    void prepare() override {
        fill(tdb->owner());
        addItems(tdb->owner());
    }
    void started() override {
        gMaxReceiptEntry = 2;
        frmShift::instance().Shift = 1;
    }

    QStringList slips() {
        db::Recordset rs = c().query(
            QStringLiteral("SELECT RefNum, ItemID FROM Inventory.tbInvStockcard ORDER BY RefNum, ItemID"));
        QStringList out;
        for (; !rs.eof(); rs.moveNext())
            out << rs.text(QStringLiteral("RefNum")) + QLatin1Char(' ') + rs.text(QStringLiteral("ItemID"));
        return out;
    }
    double onHand(const QString& item) {
        return c()
            .scalar(
                QStringLiteral("SELECT StockOnHand FROM Inventory.tbInvent WHERE ItemID = ? AND LocationID = "
                               "'20'"),
                {item})
            .toDouble();
    }
    // What the save found: none of its rows, the counter where it was.
    void undoSave() {
        db::Connection& o = tdb->owner();
        o.execute(QStringLiteral("DELETE FROM Inventory.tbInvStockcard"));
        o.execute(QStringLiteral("DELETE FROM Inventory.tbPharmaChoiceLog"));
        o.execute(
            QStringLiteral("UPDATE Inventory.tbPharmaCounter SET CounterValue = 12345 WHERE CounterName = "
                           "'DispensingChargeSlip'"));
        o.execute(QStringLiteral("UPDATE Inventory.tbInvent SET StockOnHand = 10 WHERE ItemID = ?"),
                  {kShort});
        o.execute(QStringLiteral("UPDATE Inventory.tbInvent SET StockOnHand = 100 WHERE ItemID = ? AND "
                                 "LocationID = '20'"),
                  {kAmox});
        o.execute(QStringLiteral("UPDATE Inventory.tbInvent SET StockOnHand = 500 WHERE ItemID = ?"),
                  {kPlenty});
    }

private Q_SLOTS:
    void interruptedAtEachStatement_data() {
        QTest::addColumn<QString>("screen");
        QTest::newRow("out-patient") << "OP";
        QTest::newRow("in-patient") << "IP";
    }
    void interruptedAtEachStatement() {
        QFETCH(QString, screen);
        posting::ManualChargeForm& f = screenOf(c(), screen);
        // By slip and item.
        const QStringList whole{QStringLiteral("0012345 ") + kAmox, QStringLiteral("0012345 ") + kShort,
                                QStringLiteral("0012346 ") + kPlenty};
        const QString source = f.formName() + QStringLiteral(".cmdSave_Click");
        QStringList statements;
        for (int failAt = 1;; ++failAt) {
            QVERIFY2(failAt < 1000, "the save never ran through");
            undoSave();
            putLines(f.entryLines());
            f.isSaveDone = false;
            bool fired = false;
            {
                Messages m;
                ErrorLog log;
                StatementFault fault(c(), failAt);
                f.cmdSave_Click();
                fired = fault.fired();
                statements = fault.statements();
                // The failure is reported (the save named in the error log),
                // and nothing else is said.
                QCOMPARE(m.prompts(),
                         fired ? QStringList{QStringLiteral("Injected failure.")} : QStringList());
                if (fired) QVERIFY2(log.names(source), qPrintable(log.lines().join(QLatin1Char('\n'))));
            }
            if (!fired) break;

            // Both slips or none: interrupted anywhere, nothing of the save
            // is on the stock card, no line is marked on the screen, the
            // stock and the counter stand as they were and no answer is
            // logged.
            QCOMPARE(slips(), QStringList());
            QCOMPARE(slipCounter(c()), qint64(12345));
            for (int row = 1; row <= 3; ++row) QVERIFY(!f.entryLines().line(row).posted);
            QCOMPARE(onHand(kShort), 10.0);
            QCOMPARE(onHand(kPlenty), 500.0);
            QCOMPARE(count(c(), QStringLiteral("SELECT COUNT(*) FROM Inventory.tbPharmaChoiceLog")), 0);
            QVERIFY(!f.isSaveDone);

            // The screen shows the slip the next save takes: the one it
            // showed (none before the first save).
            const QString slipLabel = screen == QLatin1String("OP") ? QStringLiteral("lblChargeSlip")
                                                                    : QStringLiteral("lblPatInfo(5)");
            const QString shown = f.control<QLabel>(slipLabel)->text();
            QVERIFY2(shown.isEmpty() || shown == QStringLiteral(" 0012345"), qPrintable(shown));

            // Run again, the save ends as an uninterrupted one: no number
            // lost, none given twice, nothing to tell.
            Messages again;
            f.cmdSave_Click();
            VERIFY_MESSAGES(again);
            QCOMPARE(slips(), whole);
            QCOMPARE(slipCounter(c()), qint64(12347));
            QCOMPARE(onHand(kPlenty), 498.0);
            QCOMPARE(count(c(), QStringLiteral("SELECT COUNT(*) FROM Inventory.tbPharmaChoiceLog")), 1);
            QVERIFY(f.isSaveDone);
            // The next round starts from the patient again.
            f.grid().flexMSEntry()->setEnabled(true);
        }
        // Every statement of a save was interrupted once: the uninterrupted
        // run committed its two slips in one save.
        QCOMPARE(statements.count(QStringLiteral("COMMIT")), 1);
        QCOMPARE(slips(), whole);
    }

    // A line's amount that no grid can show stops the pass before its slip
    // begins: no line of it posted or marked, no number taken.  (A line
    // without an amount above 0 is no complete line, and waits.)
    void anAmountNoGridShowsIsRefused_data() { impossibleLineAmountRows(); }
    void anAmountNoGridShowsIsRefused() {
        QFETCH(double, amount);
        QFETCH(QString, message);
        undoSave();
        const posting::ManualCharge charge = inPatientCharge();
        posting::ChargeSlipRules rules;
        rules.maxLines = 2;
        rules.counter = DocumentCounters::dispensingChargeSlipCounter();
        posting::ChargeLines lines = posting::MakeChargeLines(posting::ChargeScreen::InPatient);
        putLines(lines);
        lines.line(2).amount = amount;
        QCOMPARE(failureOf([&] { posting::PostChargeSave(c(), lines, charge, rules); }).first, message);
        QVERIFY(slips().isEmpty());
        QCOMPARE(slipCounter(c()), qint64(12345));
        QVERIFY(!lines.line(1).posted && !lines.line(2).posted);
    }

    // A workstation far from the server (every answer 100 ms late) posts a
    // slip of 100 lines; meanwhile a workstation near the server posts one
    // of the same item under the same series.  The long save holds the
    // series' counter and the item's stock for a round trip or two, not for
    // a round trip a line: the near save waits for it and goes through,
    // under the next number, and both slips are on file whole.
    void aLongSaveFarAwayHoldsNoOtherSaveUp() {
        if (backend() != db::Backend::PostgreSQL) QSKIP("a server far away is a PostgreSQL server");
        undoSave();
        constexpr int kLong = 100;
        const auto post = [&](db::Connection& ws, int count) {
            posting::ChargeSlipRules rules;
            rules.maxLines = count;
            rules.counter = DocumentCounters::dispensingChargeSlipCounter();
            posting::ChargeLines lines = posting::MakeChargeLines(posting::ChargeScreen::InPatient, count);
            for (int i = 1; i <= count; ++i) {
                posting::ChargeLine& l = lines.line(i);
                l.code = kPlenty;
                l.dosage = QStringLiteral("OD");
                l.stock = 500;
                l.unitPrice = 12.5;
                l.quantity = 1;
                l.amount = 12.5;
            }
            const posting::ChargeSave saved =
                posting::PostChargeSave(ws, lines, inPatientCharge(ws.hostId().value_or(QString())), rules);
            if (saved.rows.size() != 1 || saved.rows.first().size() != count)
                throw AppError(QString(), QStringLiteral("the slip was not whole"));
        };
        const auto [distant, near] = savesBesideADistantOne(
            tdb->settings(), 100, [&](db::Connection& ws) { post(ws, kLong); },
            [&](db::Connection& ws) { post(ws, 2); });
        QCOMPARE(distant, QStringLiteral("<no error>"));
        QCOMPARE(near, QStringLiteral("<no error>"));
        // Both whole, under two numbers one after the other; the stock
        // moved by every line of both.
        QCOMPARE(count(c(),
                       QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvStockcard WHERE HostID = "
                                      "'WS-DISTANT' AND RefNum = ?"),
                       {QStringLiteral("0012345")}) +
                     count(c(),
                           QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvStockcard WHERE HostID = "
                                          "'WS-DISTANT' AND RefNum = ?"),
                           {QStringLiteral("0012346")}),
                 kLong);
        QCOMPARE(
            count(c(), QStringLiteral("SELECT COUNT(DISTINCT RefNum) FROM Inventory.tbInvStockcard WHERE "
                                      "RefNum IN ('0012345', '0012346')")),
            2);
        QCOMPARE(count(c(), QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvStockcard WHERE HostID = "
                                           "'WS-NEAR'")),
                 2);
        QCOMPARE(slipCounter(c()), qint64(12347));
        QCOMPARE(onHand(kPlenty), 500.0 - kLong - 2);
    }

    // Two workstations post slips at the same moment, each on its own
    // connection: every slip gets a number of its own, with all its lines.
    void twoWorkstationsNeverShareANumber() {
        constexpr int kSlipsEach = 10;
        const db::ConnectionSettings settings = tdb->settings();
        QSemaphore ready;
        QSemaphore go;
        QStringList failures;
        QMutex failuresLock;
        auto workstation = [&](const QString& host) {
            try {
                std::unique_ptr<db::Connection> ws = db::Connection::open(settings);
                ws->setHostId(host);
                const posting::ManualCharge charge = inPatientCharge(host, host);
                posting::ChargeSlipRules rules;
                rules.maxLines = 2;
                rules.counter = DocumentCounters::dispensingChargeSlipCounter();
                db::Connection& wc = *ws;
                ready.release();
                go.acquire();
                for (int i = 0; i < kSlipsEach; ++i) {
                    posting::ChargeLines lines = posting::MakeChargeLines(posting::ChargeScreen::InPatient);
                    putLines(lines);
                    lines.line(3).code.clear();
                    const posting::ChargeSave saved = posting::PostChargeSave(wc, lines, charge, rules);
                    if (saved.rows != QList<QList<int>>{{1, 2}})
                        throw AppError(QString(),
                                       QStringLiteral("a save posted %1 slips").arg(saved.rows.size()));
                }
            } catch (const AppError& e) {
                QMutexLocker lock(&failuresLock);
                failures << host + QStringLiteral(": ") + e.description();
                ready.release();
            }
        };
        std::unique_ptr<QThread> one(QThread::create(workstation, QStringLiteral("WS-A")));
        std::unique_ptr<QThread> two(QThread::create(workstation, QStringLiteral("WS-B")));
        one->start();
        two->start();
        ready.acquire(2);
        go.release(2);
        QVERIFY(one->wait(120000));
        QVERIFY(two->wait(120000));
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));

        db::Recordset rs = c().query(QStringLiteral(
            "SELECT RefNum, COUNT(*) AS Lines, MIN(HostID) AS FirstHost, MAX(HostID) AS LastHost "
            "FROM Inventory.tbInvStockcard GROUP BY RefNum ORDER BY RefNum"));
        QStringList numbers;
        for (; !rs.eof(); rs.moveNext()) {
            numbers << rs.text(QStringLiteral("RefNum"));
            QCOMPARE(rs.field(QStringLiteral("Lines")).toInt(), 2);
            QCOMPARE(rs.text(QStringLiteral("FirstHost")), rs.text(QStringLiteral("LastHost")));
        }
        QCOMPARE(numbers.size(), 2 * kSlipsEach);
        QCOMPARE(numbers.first(), QStringLiteral("0012345"));
        QCOMPARE(numbers.last(), QStringLiteral("00123%1").arg(45 + 2 * kSlipsEach - 1));
        QCOMPARE(slipCounter(c()), qint64(12345 + 2 * kSlipsEach));
    }
};

PHARMACY_TEST_MAIN(TestChargeFaults)
#include "tst_chargefaults.moc"
