// The unit-dose save without its window: the rows it writes, the slip
// number it claims, what it leaves out, and that a failure part way leaves
// nothing posted; with the library members and procedures it reads and
// writes through.

#include <QRegularExpression>
#include <QTest>

#include "hospitaldb/procs/Procs.h"
#include "platform/base/AppError.h"
#include "platform/db/Pipeline.h"
#include "platform/db/Procedures.h"
#include "posting/ChargeSlipPosting.h"
#include "tests/support/DbTestCase.h"
#include "tests/support/ImpossibleFigures.h"
#include "tests/support/StatementFault.h"
#include "tests/unitdose/UnitDoseFixture.h"
#include "unitdose/UnitDosePosting.h"

using namespace testsupport;
using namespace unitdose;
using namespace unitdosefixture;

namespace {

UnitDoseLine line(const char* code, const char* dosage, double quantity, double amount,
                  const char* remarks = "") {
    UnitDoseLine l;
    l.code = QString::fromLatin1(code);
    l.description = QStringLiteral("drug ") + l.code;
    l.dosage = QString::fromLatin1(dosage);
    l.quantity = quantity;
    l.amount = amount;
    l.unitPrice = quantity ? amount / quantity : 0;
    l.remarks = QString::fromLatin1(remarks);
    return l;
}

// A line as the list shows a standing order of the drug.
UnitDoseLine ordered(const char* code, const char* dosage, double quantity, double amount) {
    UnitDoseLine l = line(code, dosage, quantity, amount);
    l.orderCode = l.code;
    return l;
}

QString extraItem(int i) {
    return QStringLiteral("XD%1").arg(i, 2, 10, QLatin1Char('0'));
}

}  // namespace

class TestUnitDoseSave : public DbTestCase {
    Q_OBJECT

    DrugCatalog catalog;

    void prepare() override { fillWard(c()); }
    void started() override { QVERIFY(catalog.InitConnect(c().connectionString())); }

    UnitDoseSession session() {
        UnitDoseSession s;
        s.hospitalNumber = kHospNum;
        s.admissionNumber = kAdmission;
        s.roomNumber = QStringLiteral("402");
        s.employeeCode = QStringLiteral("1001");
        s.userCode = QStringLiteral("2001");
        s.locationId = QStringLiteral("20");
        s.hostId = QStringLiteral("PHARM-WS-01");
        s.shift = 2;
        s.now = fixedNow();
        return s;
    }

    UnitDoseSaveRules rules() {
        UnitDoseSaveRules r;
        r.counter = slips();
        r.pricesIn = [this](const QStringList& codes) -> std::function<QHash<QString, double>()> {
            const auto found = catalog.Drug.SearchDrugsLater(codes, DrugRecord::defaultLocation());
            return [found] {
                QHash<QString, double> prices;
                const auto drugs = found();
                for (auto f = drugs.cbegin(); f != drugs.cend(); ++f)
                    prices.insert(f.key(), f->SellingPriceIn);
                return prices;
            };
        };
        return r;
    }

    UnitDoseSaved save(const QList<UnitDoseLine>& list) {
        UnitDoseLines lines = MakeUnitDoseLines();
        lines.lines() = list;
        return SaveUnitDose(c(), lines, session(), rules());
    }

    // `n` more standing orders of the patient, each of a drug of its own
    // (1000 in stock at 12.50), as the list shows them.
    QList<UnitDoseLine> moreOrders(int n) {
        QList<UnitDoseLine> lines;
        for (int i = 0; i < n; ++i) {
            const QString code = extraItem(i);
            testrows::insert(c(), {testrows::item(code, {{"ItemName", "Drug"}, {"OralOrInjectible", "O"}}),
                                   testrows::invent(code, QStringLiteral("20"),
                                                    {{"StockOnHand", 1000.0}, {"SellingPriceIn", 12.5}}),
                                   testrows::row(QStringLiteral("Station.tbNurseUnitDose"),
                                                 {{"OrderNum", QStringLiteral("X%1").arg(i)},
                                                  {"IdNum", kAdmission},
                                                  {"ItemID", code},
                                                  {"DosageID", "OD"},
                                                  {"Quantity", 2},
                                                  {"Amount", 25}})});
            lines << ordered(qPrintable(code), "OD", 2, 25);
        }
        return lines;
    }

    // Each stock-card line: "slip item qty amount dosage remarks".
    QStringList stockCard() {
        db::Recordset rs = c().query(
            QStringLiteral(
                "SELECT RefNum, ItemID, Quantity, Amount, DosageID, Remarks FROM Inventory.tbInvStockcard "
                "WHERE IdNum = ? ORDER BY StockCardID"),
            {kAdmission});
        QStringList out;
        for (; !rs.eof(); rs.moveNext())
            out << QStringLiteral("%1 %2 %3 %4 %5 %6")
                       .arg(rs.text(QStringLiteral("RefNum")), rs.text(QStringLiteral("ItemID")))
                       .arg(rs.number(QStringLiteral("Quantity")))
                       .arg(rs.number(QStringLiteral("Amount")), 0, 'f', 2)
                       .arg(rs.text(QStringLiteral("DosageID")), rs.text(QStringLiteral("Remarks")))
                       .trimmed();
        return out;
    }
    qint64 counter() {
        return c()
            .scalar(
                QStringLiteral("SELECT CounterValue FROM Inventory.tbPharmaCounter WHERE CounterName = ?"),
                {slips().key})
            .toLongLong();
    }
    double stock(const char* item) {
        return c()
            .scalar(QStringLiteral("SELECT StockOnHand FROM Inventory.tbInvent WHERE ItemID = ? AND "
                                   "LocationID = '20'"),
                    {QString::fromLatin1(item)})
            .toDouble();
    }
    QString orderStatus(const char* item) {
        return c()
            .scalar(QStringLiteral("SELECT COALESCE(RecordStatus, '') || '/' || COALESCE(DiscBy, '') FROM "
                                   "Station.tbNurseUnitDose WHERE IdNum = ? AND ItemID = ?"),
                    {kAdmission, QString::fromLatin1(item)})
            .toString();
    }

private Q_SLOTS:
    // Issued lines go under one slip, the counter moves past it once; the
    // by-passed, locked and blank lines are left alone; the discontinued
    // line is recorded with the saving user.
    void postsTheIssuedLines() {
        QList<UnitDoseLine> list{line("AMLO5", "OD", 2, 17, "Per doctor's order"),
                                 line("METF500", "BID", 2, 10, "--Issued--"),
                                 line("CEFT1G", "OD", 1, 128),
                                 line("OMEP20", "OD", 1, 18),
                                 UnitDoseLine{},
                                 line("LOSA50", "TID", 3, 0)};
        ByPass(list[2]);
        list[3].dosage = kMarkX;  // issued today, All view
        list[3].quantityMark = list[3].amountMark = kMarkX;
        // Without an amount the line is charged at the drug's price.
        list[5].unitPrice.reset();
        UnitDoseLine stopped = line("OMEP20", "OD", 1, 18);
        Discontinue(stopped);
        list << stopped;

        const UnitDoseSaved saved = save(list);
        QCOMPARE(saved.slip, kFirstSlip);
        QCOMPARE(saved.posted, 3);
        QCOMPARE(saved.discontinued, 1);
        QVERIFY(saved.skipped.isEmpty());
        QCOMPARE(stockCard(),
                 (QStringList{"0012001 AMLO5 2 17.00 OD Per doctor's order",
                              "0012001 METF500 2 10.00 BID --Issued--", "0012001 LOSA50 3 39.75 TID"}));
        QCOMPARE(counter(), 12002);
        QCOMPARE(stock("AMLO5"), 38.0);
        QCOMPARE(stock("CEFT1G"), 12.0);
        QCOMPARE(orderStatus("OMEP20"), QStringLiteral("R/2001"));
        QCOMPARE(orderStatus("CEFT1G"), QStringLiteral("/"));

        // What every line carries besides.
        db::Recordset rs = c().query(
            QStringLiteral(
                "SELECT DISTINCT HospNum, TransDate, UserID, LocationID, RoomID, Shift, TransCode, "
                "SourceKind, HostID, QtyIssued, DocKind FROM Inventory.tbInvStockcard WHERE RefNum = ?"),
            {kFirstSlip});
        QCOMPARE(rs.recordCount(), 1);
        QCOMPARE(rs.text(QStringLiteral("HospNum")), kHospNum);
        QCOMPARE(vb::dateTimeText(vb::fromDb(rs.field(QStringLiteral("TransDate")))),
                 QStringLiteral("03/09/2026 10:15:00"));
        QCOMPARE(rs.text(QStringLiteral("UserID")), QStringLiteral("1001"));
        QCOMPARE(rs.text(QStringLiteral("LocationID")), QStringLiteral("20"));
        QCOMPARE(rs.text(QStringLiteral("RoomID")), QStringLiteral("402"));
        QCOMPARE(rs.number(QStringLiteral("Shift")), 2.0);
        QCOMPARE(rs.text(QStringLiteral("TransCode")), QStringLiteral("UD"));
        QCOMPARE(rs.number(QStringLiteral("SourceKind")), 2.0);
        QCOMPARE(rs.text(QStringLiteral("HostID")), QStringLiteral("PHARM-WS-01"));
        QCOMPARE(rs.number(QStringLiteral("QtyIssued")), 0.0);
        QVERIFY(rs.isNull(QStringLiteral("DocKind")));
    }

    // A number another workstation used meanwhile is passed over.
    void passesOverAUsedNumber() {
        testrows::insert(
            c(), testrows::stockLine({{"IdNum", "26001099"}, {"ItemID", "X"}, {"RefNum", kFirstSlip}}));
        const UnitDoseSaved saved = save({line("AMLO5", "OD", 1, 8.5)});
        QCOMPARE(saved.slip, QStringLiteral("0012002"));
        QCOMPARE(counter(), 12003);
    }

    // A line whose drug the catalogue does not find is named, the others
    // posted; a save of discontinuations alone takes no number.
    void leftOutAndNumberless() {
        UnitDoseSaved saved =
            save({line("NOSUCH", "OD", 1, 5), line("AMLO5", "OD", 1, 8.5), line("GONE", "OD", 1, 5)});
        QCOMPARE(saved.skipped, (QList<int>{1, 3}));
        QCOMPARE(saved.posted, 1);
        QCOMPARE(SkippedLinesMessage(saved.skipped),
                 QStringLiteral("The drugs of lines # 1, 3 were not found.  These lines were not saved."));
        QCOMPARE(SkippedLinesMessage({2}),
                 QStringLiteral("The drug of line # 2 was not found.  The line was not saved."));

        UnitDoseLine stopped = line("CEFT1G", "OD", 1, 128);
        Discontinue(stopped);
        saved = save({stopped});
        QCOMPARE(saved.slip, QString());
        QCOMPARE(saved.discontinued, 1);
        QCOMPARE(counter(), 12002);
        QCOMPARE(orderStatus("CEFT1G"), QStringLiteral("R/2001"));
    }

    // A failure half-way, in the stock-card posting or in the
    // discontinuation after it, leaves no line posted, the stock and the
    // counter as they were, and the orders standing.
    void aFailureLeavesNothing_data() {
        QTest::addColumn<QString>("failing");
        QTest::newRow("stock-card lines, after the first") << posting::kAppendStockCards;
        QTest::newRow("discontinuation") << "Inventory.dbo.Drug_UpdateUnitDose";
    }
    void aFailureLeavesNothing() {
        QFETCH(QString, failing);
        db::ProcedureRegistry::add(failing, [&](db::ProcCall& call) {
            if (failing != posting::kAppendStockCards)
                throw AppError(QString(), QStringLiteral("The disk is full."));
            // The first line lands as the library would land it; the
            // second fails.
            call.db.execute(
                QStringLiteral("INSERT INTO Inventory.tbInvStockcard (IdNum, ItemID, TransDate, RefNum) "
                               "VALUES (?, ?, ?, ?)"),
                {call.text(1), call.text(2), call.now(), call.text(4)});
            call.db.execute(QStringLiteral("UPDATE Inventory.tbInvent SET StockOnHand = 0 WHERE ItemID = ?"),
                            {call.text(2)});
            throw AppError(QString(), QStringLiteral("The disk is full."));
        });
        UnitDoseLine stopped = line("CEFT1G", "OD", 1, 128);
        Discontinue(stopped);
        const auto failure = failureOf([&] {
            save({line("AMLO5", "OD", 2, 17), line("OMEP20", "OD", 1, 18), stopped});
        });
        QCOMPARE(failure.first, QStringLiteral("The disk is full."));
        QVERIFY(stockCard().isEmpty());
        QCOMPARE(stock("AMLO5"), 40.0);
        QCOMPARE(counter(), 12001);
        QCOMPARE(orderStatus("CEFT1G"), QStringLiteral("/"));
        // The number is given back: the next save takes it.
        hospitaldb::procs::registerAll();
        QCOMPARE(save({line("AMLO5", "OD", 2, 17)}).slip, kFirstSlip);
    }

    // Interrupted at any of its statements, the save leaves nothing: no
    // line, the stock, the counter and the orders as they were.  Run
    // through, it posts the lines, records the discontinuation and moves
    // the counter once.
    void interruptedAtEachStatement() {
        UnitDoseLine stopped = ordered("CEFT1G", "OD", 1, 128);
        Discontinue(stopped);
        const QList<UnitDoseLine> list{ordered("AMLO5", "OD", 2, 17), ordered("METF500", "BID", 2, 10),
                                       ordered("OMEP20", "OD", 1, 18), stopped};
        for (int failAt = 1;; ++failAt) {
            QVERIFY2(failAt < 100, "the save never ran through");
            bool fired = false;
            QString failure;
            {
                StatementFault fault(c(), failAt);
                failure = failureOf([&] { save(list); }).first;
                fired = fault.fired();
            }
            if (!fired) break;
            QCOMPARE(failure, QStringLiteral("Injected failure."));
            QVERIFY(stockCard().isEmpty());
            QCOMPARE(stock("AMLO5"), 40.0);
            QCOMPARE(stock("METF500"), 3.0);
            QCOMPARE(counter(), 12001);
            QCOMPARE(orderStatus("CEFT1G"), QStringLiteral("/"));
        }
        QCOMPARE(stockCard(), (QStringList{"0012001 AMLO5 2 17.00 OD", "0012001 METF500 2 10.00 BID",
                                           "0012001 OMEP20 1 18.00 OD"}));
        QCOMPARE(stock("AMLO5"), 38.0);
        QCOMPARE(stock("METF500"), 1.0);
        QCOMPARE(stock("OMEP20"), 24.0);
        QCOMPARE(counter(), 12002);
        QCOMPARE(orderStatus("CEFT1G"), QStringLiteral("R/2001"));
    }

    // The question before a save and the save itself ask each thing once
    // for the whole slip, however many lines it has: the doses issued
    // since, the drugs' prices, the orders and their doses in the claim,
    // the lines on the stock card and their stock.  A slip of 20 lines
    // sends what a slip of one sends, far below 60 statements, and lands
    // every line with its stock; the save costs two round trips on
    // PostgreSQL, its reads and then its writes.
    void asksEachThingOncePerSlip() {
        const QList<UnitDoseLine> orders = moreOrders(21);
        const auto sentBy = [&](const QList<UnitDoseLine>& list) {
            UnitDoseLines table = MakeUnitDoseLines();
            table.lines() = list;
            StatementFault counting(c(), 0);
            [&] {
                QVERIFY(DosesIssuedSince(c(), kAdmission, table, fixedNow()).isEmpty());
                const db::Pipeline::RoundTrips trips(c());
                QCOMPARE(save(list).posted, int(list.size()));
                if (!c().dialect().isSQLite()) QCOMPARE(trips.count(), 2);
            }();
            // The connection's own save token (one, and the previous one's
            // removal from its second save on) aside.
            QStringList sent = counting.statements();
            sent.removeIf([](const QString& sql) { return sql.contains(QLatin1String("tbSaveOutcome")); });
            return sent;
        };
        const QStringList one = sentBy(orders.mid(0, 1));
        const QStringList twenty = sentBy(orders.mid(1));
        QCOMPARE(twenty.size(), one.size());
        QVERIFY2(twenty.size() <= 60, qPrintable(twenty.join(QLatin1Char('\n'))));
        const auto kind = [&](const char* pattern) {
            return int(twenty.filter(QRegularExpression(QString::fromLatin1(pattern))).size());
        };
        // The doses asked before the question and read with the save's
        // reads, then checked unchanged among its writes; the orders read,
        // then held and checked.
        QCOMPARE(kind("^SELECT .*FROM Inventory\\.tbInvStockcard .*TransCode"), 3);
        QCOMPARE(kind("Inventory\\.tbInvMaster"), 1);
        QCOMPARE(kind("^SELECT .*FROM \\(?(SELECT ItemID FROM )?Station\\.tbNurseUnitDose"), 2);
        QCOMPARE(kind("INSERT INTO Inventory\\.tbInvStockcard"), 1);
        QCOMPARE(kind("^UPDATE Inventory\\.tbInvent "), 1);
        QCOMPARE(stockCard().size(), 21);
        for (int i = 0; i < 21; ++i) QCOMPARE(stock(qPrintable(extraItem(i))), 1000.0 - 2);
    }

    // A refused claim names every line concerned, in the order of the
    // lines, as the question before it names them: doses issued meanwhile
    // under a slip the line does not know, and an order discontinued
    // meanwhile.  A dose the line knows of (the pharmacist said Yes to it)
    // goes again.  Nothing of the refused save stays.
    void aRefusalNamesEveryLine() {
        issuedToday(c(), QStringLiteral("AMLO5"), QStringLiteral("0011990"));
        issuedToday(c(), QStringLiteral("OMEP20"), QStringLiteral("0011991"));
        issuedToday(c(), QStringLiteral("METF500"), QStringLiteral("0011992"));
        c().call(QStringLiteral("Station..Nurse_UpdateUnitDose"),
                 {kAdmission, QStringLiteral("CEFT1G"), QStringLiteral("R")});
        QList<UnitDoseLine> list{ordered("AMLO5", "OD", 1, 8.5), ordered("METF500", "BID", 2, 10),
                                 ordered("CEFT1G", "OD", 1, 128), ordered("OMEP20", "OD", 1, 18)};
        list[1].knownSlip = QStringLiteral("0011992");
        const auto refused = failureOf([&] { save(list); });
        QCOMPARE(
            refused.first,
            QStringLiteral("Today's unit dose of drug AMLO5 was already issued under charge slip 0011990.\n"
                           "The unit-dose order of drug CEFT1G was discontinued meanwhile.\n"
                           "Today's unit dose of drug OMEP20 was already issued under charge slip "
                           "0011991."));
        QCOMPARE(refused.second, dbErrWorkTaken);
        QCOMPARE(stockCard().size(), 3);
        QCOMPARE(counter(), 12001);
        QCOMPARE(stock("AMLO5"), 40.0);

        // The pharmacist said Yes to the doses issued: they go again.
        list.removeAt(2);
        list[0].knownSlip = QStringLiteral("0011990");
        list[2].knownSlip = QStringLiteral("0011991");
        QCOMPARE(save(list).slip, kFirstSlip);
        QCOMPARE(stockCard().size(), 6);
    }

    // Today's doses as one read tells them: a dose is issued today as the
    // database's own procedure (Inventory.dbo.Pharma_IssuedDate) tells it,
    // whatever other lines stand beside it; the slip of an order's last
    // dose is the latest under the order's drug or the line's
    // (a substitute); the read goes through the stock card's index on
    // patient, item and time.
    void dosesToday_data() {
        QTest::addColumn<testrows::Rows>("doses");
        QTest::addColumn<bool>("issued");
        QTest::addColumn<QString>("slip");
        const auto dose = [](const char* item, const char* slip, QDateTime when, const char* code = "UD",
                             const char* patient = "26009001") {
            return testrows::stockLine({{"IdNum", patient},
                                        {"ItemID", item},
                                        {"RefNum", slip},
                                        {"TransCode", code},
                                        {"TransDate", when}});
        };
        using testrows::day;
        QTest::newRow("none") << testrows::Rows{} << false << "";
        QTest::newRow("today") << testrows::Rows{dose("AMLO5", "S1", day(0, 7))} << true << "S1";
        QTest::newRow("yesterday") << testrows::Rows{dose("AMLO5", "S1", day(-1, 23, 59))} << false << "";
        QTest::newRow("today and yesterday")
            << testrows::Rows{dose("AMLO5", "S2", day(0, 0)), dose("AMLO5", "S1", day(-1))} << true << "S2";
        QTest::newRow("twice today, the later posted first")
            << testrows::Rows{dose("AMLO5", "S1", day(0, 9)), dose("AMLO5", "S2", day(0, 8))} << true << "S2";
        QTest::newRow("dated tomorrow")
            << testrows::Rows{dose("AMLO5", "S1", day(0)), dose("AMLO5", "S3", day(1))} << false << "S3";
        QTest::newRow("charged, not as a unit dose")
            << testrows::Rows{dose("AMLO5", "S1", day(0), nullptr)} << false << "";
        QTest::newRow("to another patient")
            << testrows::Rows{dose("AMLO5", "S1", day(0), "UD", "26009002")} << false << "";
        QTest::newRow("another drug") << testrows::Rows{dose("METF500", "S1", day(0))} << false << "";
        QTest::newRow("its substitute last")
            << testrows::Rows{dose("AMLO5", "S1", day(0, 7)), dose("AMLO10", "S2", day(0, 6))} << true
            << "S2";
        QTest::newRow("its substitute first")
            << testrows::Rows{dose("AMLO10", "S2", day(0, 6)), dose("AMLO5", "S1", day(0, 7))} << true
            << "S1";
        QTest::newRow("its substitute first, another drug's between")
            << testrows::Rows{dose("AMLO10", "S2", day(0, 6)), dose("METF500", "S3", day(0, 8)),
                              dose("AMLO5", "S1", day(0, 7))}
            << true << "S1";
    }
    void dosesToday() {
        QFETCH(testrows::Rows, doses);
        QFETCH(bool, issued);
        QFETCH(QString, slip);
        testrows::insert(c(), doses);
        // The order of AMLO5, its line issuing the substitute AMLO10.
        UnitDoseLine l = ordered("AMLO5", "OD", 1, 8.5);
        l.code = QStringLiteral("AMLO10");
        QStringList sent;
        c().setStatementObserver([&](const QString& sql, const db::Params&) { sent << sql; });
        const DosesToday read =
            DosesToday::read(c(), QStringLiteral(" 26009001 "), {"AMLO5", "AMLO10", "METF500"}, fixedNow());
        c().setStatementObserver({});
        QCOMPARE(sent.size(), 1);
        QCOMPARE(read.issuedToday(QStringLiteral("AMLO5")), issued);
        const db::Recordset told = c().call(QStringLiteral("Inventory.dbo.Pharma_IssuedDate"),
                                            {kAdmission, QStringLiteral("AMLO5")});
        QCOMPARE(
            !told.eof() && told.text(QStringLiteral("DateIssued")) == told.text(QStringLiteral("DateToday")),
            issued);
        QCOMPARE(read.lastSlip(l), slip);
        // A line typed on the screen has no order, and no dose of it.
        l.orderCode.clear();
        QCOMPARE(read.lastSlip(l), QString());
        QVERIFY(readsIndex(
            c(), sent.first(),
            {kAdmission, QStringLiteral("AMLO5"), QStringLiteral("AMLO10"), QStringLiteral("METF500"),
             vb::dbDateTime(QDateTime(fixedNow().date(), QTime(0, 0))), QStringLiteral("UD")},
            QStringLiteral("Inventory"), QStringLiteral("ix_tbInvStockcard_3")));
    }

    // A line's amount that no grid can show is refused before anything is
    // written.  (A line without an amount above 0 is charged at the
    // catalogue's price.)
    void anAmountNoGridShowsIsRefused_data() { impossibleLineAmountRows(); }
    void anAmountNoGridShowsIsRefused() {
        QFETCH(double, amount);
        QFETCH(QString, message);
        QCOMPARE(failureOf([&] {
                     save({line("AMLO5", "OD", 2, 17), line("OMEP20", "OD", 1, amount)});
                 }).first,
                 message);
        QVERIFY(stockCard().isEmpty());
        QCOMPARE(stock("AMLO5"), 40.0);
        QCOMPARE(counter(), 12001);
    }

    // ---- The library's members and procedures behind the screen.

    void ordersAndProfile() {
        db::Recordset rs = catalog.Drug.ListUnitDose(QStringLiteral(" 26009001 "));
        QStringList orders;
        for (; !rs.eof(); rs.moveNext())
            orders << rs.text(QStringLiteral("DrugCode")) + QLatin1Char('/') +
                          rs.text(QStringLiteral("RecordStatus"));
        QCOMPARE(orders, (QStringList{"AMLO5/", "METF500/", "CEFT1G/", "LOSA50/R", "OMEP20/"}));

        issuedToday(c(), QStringLiteral("AMLO5"));
        testrows::insert(c(), testrows::stockLine({{"IdNum", kAdmission},
                                                   {"ItemID", "AMLO5"},
                                                   {"RefNum", "0011990"},
                                                   {"Quantity", 2},
                                                   {"DosageID", "BID"},
                                                   {"Remarks", "old"},
                                                   {"TransDate", testrows::day(-1, 8)}}));
        rs = catalog.Drug.ListProfile(QStringLiteral(" 26009001"), QStringLiteral("AMLO5"));
        QCOMPARE(rs.recordCount(), 2);
        QCOMPARE(rs.text(QStringLiteral("Trans. Date")), QStringLiteral("03/09/2026 07:00:00"));
        rs.moveNext();
        QCOMPARE(rs.text(QStringLiteral("Frequency")), QStringLiteral("BID"));
        QCOMPARE(rs.text(QStringLiteral("Remark")), QStringLiteral("old"));
    }

    void dispensingCounter() {
        QCOMPARE(catalog.Drug.Chargeslip.CurrentDispensingChargeSlip(), kFirstSlip);
        catalog.Drug.Chargeslip.UpdateDispensingChargeSlip();
        QCOMPARE(catalog.Drug.Chargeslip.CurrentDispensingChargeSlip(), QStringLiteral("0012002"));
        // A counter never used starts at 1, also when a save creates it.
        c().execute(QStringLiteral("DELETE FROM Inventory.tbPharmaCounter"));
        QCOMPARE(catalog.Drug.Chargeslip.CurrentDispensingChargeSlip(), QStringLiteral("0000001"));
        QCOMPARE(save({line("AMLO5", "OD", 1, 8.5)}).slip, QStringLiteral("0000001"));
        QCOMPARE(catalog.Drug.Chargeslip.CurrentDispensingChargeSlip(), QStringLiteral("0000002"));
    }

    // Discontinuing at the ward stops the standing order at once; the
    // pharmacy's save then records its user and keeps the time; who and
    // when is read back.
    void discontinuation() {
        QCOMPARE(
            c().call(QStringLiteral("Inventory..Drug_DiscontinueInfo"), {kAdmission, QStringLiteral("AMLO5")})
                .recordCount(),
            0);
        c().call(QStringLiteral("Station..Nurse_UpdateUnitDose"),
                 {kAdmission, QStringLiteral("AMLO5"), QStringLiteral("R")});
        QCOMPARE(orderStatus("AMLO5"), QStringLiteral("R/1001"));
        c().call(QStringLiteral("Inventory.dbo.Drug_UpdateUnitDose"),
                 {kAdmission, QStringLiteral("AMLO5"), QStringLiteral("R"), QStringLiteral("2001")});
        QCOMPARE(orderStatus("AMLO5"), QStringLiteral("R/2001"));
        testrows::insert(c(), testrows::row(QStringLiteral("Build_File.tbPharmaDispenser"),
                                            {{"Code", "2001"}, {"DispenserName", "Jose P. Rizal"}}));
        db::Recordset rs = c().call(QStringLiteral("Inventory..Drug_DiscontinueInfo"),
                                    {kAdmission, QStringLiteral("AMLO5")});
        QCOMPARE(rs.text(QStringLiteral("DiscDate")), QStringLiteral("03/09/2026 10:15:00"));
        QCOMPARE(rs.text(QStringLiteral("user")), QStringLiteral("Jose P. Rizal"));
        // An order stopped on an earlier day keeps its stop.
        c().call(QStringLiteral("Inventory.dbo.Drug_UpdateUnitDose"),
                 {kAdmission, QStringLiteral("LOSA50"), QStringLiteral("R"), QStringLiteral("2001")});
        QCOMPARE(orderStatus("LOSA50"), QStringLiteral("R/1001"));
        rs = c().call(QStringLiteral("Inventory..Drug_DiscontinueInfo"),
                      {kAdmission, QStringLiteral("LOSA50")});
        QCOMPARE(rs.text(QStringLiteral("user")), QStringLiteral("1001"));
    }
};

PHARMACY_TEST_MAIN(TestUnitDoseSave)
#include "tst_unitdosesave.moc"
