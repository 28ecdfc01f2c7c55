// The unit-dose save without its window: the rows it writes, the slip
// number it claims, what it leaves out, and that a failure part way leaves
// nothing posted; with the library members and procedures it reads and
// writes through.

#include <QTest>

#include "hospitaldb/procs/Procs.h"
#include "platform/base/AppError.h"
#include "platform/db/Procedures.h"
#include "posting/ChargeSlipPosting.h"
#include "tests/support/DbTestCase.h"
#include "tests/support/ImpossibleFigures.h"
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
        r.isUsed = [this](const QString& n) {
            return !c().query(QStringLiteral("SELECT 1 FROM Inventory.tbInvStockcard WHERE RefNum = ?"), {n})
                        .eof();
        };
        r.priceIn = [this](const QString& code) -> std::optional<double> {
            if (!catalog.Drug.SearchDrug(code)) return std::nullopt;
            return catalog.Drug.Invent.SellingPriceIn;
        };
        return r;
    }

    UnitDoseSaved save(const QList<UnitDoseLine>& list) {
        UnitDoseLines lines = MakeUnitDoseLines();
        lines.lines() = list;
        return SaveUnitDose(c(), lines, session(), rules());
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
        QTest::newRow("second stock-card line") << posting::kAppendStockCard;
        QTest::newRow("discontinuation") << "Inventory.dbo.Drug_UpdateUnitDose";
    }
    void aFailureLeavesNothing() {
        QFETCH(QString, failing);
        int calls = 0;
        db::ProcedureRegistry::add(failing, [&](db::ProcCall& call) {
            if (++calls == 2 || failing != posting::kAppendStockCard)
                throw AppError(QString(), QStringLiteral("The disk is full."));
            // The first line lands as the library would land it.
            call.db.execute(
                QStringLiteral("INSERT INTO Inventory.tbInvStockcard (IdNum, ItemID, TransDate, RefNum) "
                               "VALUES (?, ?, ?, ?)"),
                {call.text(1), call.text(2), call.now(), call.text(4)});
            call.db.execute(QStringLiteral("UPDATE Inventory.tbInvent SET StockOnHand = 0 WHERE ItemID = ?"),
                            {call.text(2)});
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
