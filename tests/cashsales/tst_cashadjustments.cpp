// What the pharmacy takes back of a paid receipt, without a window, on both
// backends: the replacement's amounts and discount, its save (the receipt's
// lines back, the new lines out, under the receipt, once only), the credit
// advice's quantity checks, numbers, rows and round trips (never beyond
// what is left of a sold line, across rows, advices and workstations, also
// when another workstation takes a line back between the advice's reads
// and its writes), and both slips.

#include <QMutex>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <cmath>
#include <limits>
#include <optional>
#include <tuple>

#include "assessment/AssessmentSave.h"
#include "cashsales/CashAdjustments.h"
#include "cashsales/CashReceipts.h"
#include "core/mdlMain.h"
#include "core/mdlMainReports.h"
#include "core/mdlMainShift.h"
#include "platform/base/AppError.h"
#include "platform/db/NumberCounter.h"
#include "platform/db/Pipeline.h"
#include "platform/db/Procedures.h"
#include "platform/libraries/DocumentCounters.h"
#include "tests/cashsales/CashSaleFixture.h"
#include "tests/support/BetweenTrips.h"
#include "tests/support/DbTestCase.h"
#include "tests/support/ImpossibleFigures.h"
#include "tests/support/Printouts.h"

using namespace testsupport;
using namespace cashsales;
using namespace cashsalefixture;

namespace {

CashSaleLine sold(const char* code, const char* classId, double quantity, double amount) {
    CashSaleLine l;
    l.code = QString::fromLatin1(code);
    l.classification = QString::fromLatin1(classId);
    l.quantity = quantity;
    l.amount = amount;
    return l;
}

ReplacementLine replacement(const char* code, double quantity, double amount) {
    ReplacementLine l;
    l.code = QString::fromLatin1(code);
    l.quantity = quantity;
    l.amount = amount;
    return l;
}

// An advice line crediting `quantity` of the picked line.
AdviceLine credit(const QString& receipt, qint64 lineId, const char* code, double issued, double balance,
                  double price, double quantity) {
    AdviceLine l;
    l.receipt = receipt;
    l.lineId = lineId;
    l.code = QString::fromLatin1(code);
    l.qtyIssued = issued;
    l.balance = balance;
    l.unitPrice = price;
    l.quantity = quantity;
    l.amount = quantity * price;
    return l;
}

// The series the program's saves claim their numbers from, by name.
db::NumberCounter seriesNamed(const QString& name) {
    if (name == QLatin1String("charge slip")) return DocumentCounters::dispensingChargeSlipCounter();
    if (name == QLatin1String("charge slip per user")) return mdlMain::XEFChargeSlipCounter();
    if (name == QLatin1String("credit memo")) return DocumentCounters::creditMemoCounter();
    if (name == QLatin1String("adjustment slip")) return DocumentCounters::adjustmentSlipCounter();
    if (name == QLatin1String("assessment")) return assessment::AutomaticSeries();
    if (name == QLatin1String("typed assessment")) return assessment::PreNumberedSeries();
    if (name == QLatin1String("receipt")) return ReceiptSeries();
    if (name == QLatin1String("medicine invoice")) return MedicineInvoiceSeries();
    if (name == QLatin1String("other invoice")) return NonMedicineInvoiceSeries();
    return AdviceSeries();
}

}  // namespace

class TestCashAdjustments : public DbTestCase {
    Q_OBJECT

    void prepare() override { fillWard(c()); }

    int count(const QString& sql, const QVariantList& values = {}) { return c().scalar(sql, values).toInt(); }
    double stock(const char* item) { return mainStock(c(), item); }
    // A paid receipt of AMOX500 × 10 (150.00) and PARA500 × 20 (50.00);
    // its number.
    QString paidReceipt() {
        return SaveCashSale(c(), {sold("AMOX500", "A", 10, 150.00), sold("PARA500", "B", 20, 50.00)}, buyer())
            .first()
            .number;
    }
    qint64 lineOf(const QString& receipt, const char* item) {
        return c()
            .scalar(
                QStringLiteral("SELECT CashLineID FROM Inventory.tbPharmaCashStockCard WHERE CISlip = ? AND "
                               "ItemID = ?"),
                {receipt, QString::fromLatin1(item)})
            .toLongLong();
    }
    void setAdviceCounter(int value) {
        c().execute(QStringLiteral("DELETE FROM Billing.tbAssessmentNum"));
        c().execute(QStringLiteral("INSERT INTO Billing.tbAssessmentNum (AssessmentNum, PreNumberAssessment, "
                                   "CMAdviseNum) VALUES (0, 0, ?)"),
                    {value});
    }
    int adviceCounter() {
        return c().scalar(QStringLiteral("SELECT CMAdviseNum FROM Billing.tbAssessmentNum")).toInt();
    }

private Q_SLOTS:
    // Every series a save claims its number from, held by another
    // workstation's save past the lock wait (PostgreSQL): the save is told
    // which numbers are held and that nothing of it was kept, in the words
    // of its own kind of document.  A sale claims its invoice after its
    // receipt, and is known by the receipt.
    void aHeldSeriesIsNamed_data() {
        QTest::addColumn<QString>("series");  // held by the other workstation
        QTest::addColumn<QString>("before");  // claimed first by the save, or empty
        QTest::addColumn<QString>("numbers");
        QTest::addColumn<QString>("kind");
        QTest::newRow("charge slip") << "charge slip"
                                     << ""
                                     << "charge slip"
                                     << "charge slip";
        QTest::newRow("charge slip per user") << "charge slip per user"
                                              << ""
                                              << "charge slip"
                                              << "charge slip";
        QTest::newRow("credit memo") << "credit memo"
                                     << ""
                                     << "credit memo"
                                     << "credit memo";
        QTest::newRow("adjustment slip") << "adjustment slip"
                                         << ""
                                         << "adjustment slip"
                                         << "adjustment slip";
        QTest::newRow("assessment") << "assessment"
                                    << ""
                                    << "assessment"
                                    << "assessment";
        QTest::newRow("typed assessment") << "typed assessment"
                                          << ""
                                          << "assessment"
                                          << "assessment";
        QTest::newRow("official receipt") << "receipt"
                                          << ""
                                          << "official receipt"
                                          << "official receipt";
        QTest::newRow("a sale's medicine invoice") << "medicine invoice"
                                                   << "receipt"
                                                   << "invoice"
                                                   << "official receipt";
        QTest::newRow("a sale's other invoice") << "other invoice"
                                                << "receipt"
                                                << "invoice"
                                                << "official receipt";
        QTest::newRow("advice") << "advice"
                                << ""
                                << "advice"
                                << "advice";
    }
    void aHeldSeriesIsNamed() {
        QFETCH(QString, series);
        QFETCH(QString, before);
        QFETCH(QString, numbers);
        QFETCH(QString, kind);
        if (backend() != db::Backend::PostgreSQL) QSKIP("a server's lock wait");
        mdlMain::gEmployeeCode = QStringLiteral("1001");
        auto holder = anotherWorkstation(*tdb);
        auto saver = anotherWorkstation(*tdb);
        db::Transaction holding(*holder);
        db::claimNumber(*holder, seriesNamed(series));
        saver->execute(QStringLiteral("SET lock_timeout = 200"));
        const auto [message, number] = failureOf([&] {
            db::Transaction save(*saver);
            if (!before.isEmpty()) db::claimNumber(*saver, seriesNamed(before));
            db::claimNumber(*saver, seriesNamed(series));
        });
        QCOMPARE(message,
                 QStringLiteral("Another workstation is holding the %1 numbers.  Nothing of this %2 was "
                                "kept; save it again in a moment.  If this message comes again, ask the "
                                "EDP staff to find the session that holds them on the server.")
                     .arg(numbers, kind));
        QCOMPARE(number, dbErrHeld);
    }

    // The line amount: to the cent, then up to the next quarter.
    void replacementAmount_data() {
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("amount");
        QTest::newRow("31.05 up to 31.25") << 10.35 << 3.0 << 31.25;
        QTest::newRow("whole stays") << 10.0 << 2.0 << 20.0;
        QTest::newRow("10.10 up to 10.25") << 10.10 << 1.0 << 10.25;
        QTest::newRow("10.30 up to 10.50") << 10.30 << 1.0 << 10.50;
        QTest::newRow("10.80 up to 11") << 10.80 << 1.0 << 11.0;
        QTest::newRow("quarter stays") << 10.25 << 1.0 << 10.25;
    }
    void replacementAmount() {
        QFETCH(double, price);
        QFETCH(double, quantity);
        QFETCH(double, amount);
        QCOMPARE(ReplacementAmount(price, quantity), amount);
    }

    // The type A discount: discount and net each up to a quarter, from the
    // undiscounted amount however often it is applied; lines without an
    // amount untouched.
    void replacementDiscount() {
        QList<ReplacementLine> lines{replacement("AMOX500", 1, 101.10), replacement("PARA500", 1, 100.00),
                                     ReplacementLine{}, replacement("GAUZE", 1, 0)};
        for (int press = 0; press < 2; ++press) {
            ApplyReplacementDiscount(lines, 10);
            QCOMPARE(posting::num(lines[0].amount), 91.00);
            QCOMPARE(posting::num(lines[0].discount), 10.25);
            QCOMPARE(posting::num(lines[1].amount), 90.00);
            QCOMPARE(posting::num(lines[1].discount), 10.00);
            QVERIFY(lines[0].discounted && lines[1].discounted);
            QVERIFY(!lines[2].discounted && !lines[3].discounted && !lines[3].discount);
            QCOMPARE(ReplacementTotal(lines), QStringLiteral("181.00"));
            QCOMPARE(ReplacementDiscountTotal(lines), QStringLiteral("20.25"));
        }
        // A new rate works from the amount before any discount too.
        ApplyReplacementDiscount(lines, 20);
        QCOMPARE(posting::num(lines[0].discount), 20.25);
        QCOMPARE(posting::num(lines[0].amount), 81.00);
        // A quantity changed afterwards drops the discount.
        lines[0].dropDiscount();
        QVERIFY(!lines[0].discounted && !lines[0].undiscounted);
    }

    // The quantity returned: bounded by what is left of the sold line, with
    // the same line on other rows counted.
    void adviceQuantity_data() {
        QTest::addColumn<double>("issued");
        QTest::addColumn<double>("balance");
        QTest::addColumn<double>("otherRow");  // the same sold line on another row
        QTest::addColumn<double>("quantity");
        QTest::addColumn<QString>("message");
        QTest::newRow("2 of 1 refused") << 1.0 << 1.0 << 0.0 << 2.0 << kOverIssued;
        QTest::newRow("1 of 1 taken") << 1.0 << 1.0 << 0.0 << 1.0 << QString();
        QTest::newRow("0 refused") << 1.0 << 1.0 << 0.0 << 0.0 << kZeroQuantity;
        QTest::newRow("half taken") << 1.0 << 1.0 << 0.0 << 0.5 << QString();
        QTest::newRow("beyond the balance") << 3.0 << 1.0 << 0.0 << 2.0 << kOverIssued;
        QTest::newRow("two rows over") << 3.0 << 3.0 << 2.0 << 2.0 << kOverIssued;
        QTest::newRow("two rows within") << 3.0 << 3.0 << 2.0 << 1.0 << QString();
    }
    void adviceQuantity() {
        QFETCH(double, issued);
        QFETCH(double, balance);
        QFETCH(double, otherRow);
        QFETCH(double, quantity);
        QFETCH(QString, message);
        AdviceLines lines;
        lines.line(1) = credit(QStringLiteral("PH00000501"), 7, "AMOX500", issued, balance, 15, 0);
        lines.line(1).quantity.reset();
        if (otherRow > 0)
            lines.line(3) = credit(QStringLiteral("PH00000501"), 7, "AMOX500", issued, balance, 15, otherRow);
        lines.line(2) = credit(QStringLiteral("PH00000501"), 8, "PARA500", 9, 9, 2.5, 9);  // another line
        QCOMPARE(CheckAdviceQuantity(lines.lines(), 1, quantity), message);
    }

    // The receipt's look-up: typed in any case; an unknown receipt finds
    // nothing.
    void lookUp() {
        const QString receipt = paidReceipt();
        QVERIFY(!ProductsToReplace(c(), QStringLiteral("PH99999999")).found());
        const PaidReceipt r = ProductsToReplace(c(), QLatin1Char(' ') + receipt.toLower());
        QCOMPARE(r.refNum, receipt);
        QCOMPARE(r.paymentFrom, QStringLiteral("Dizon, Carmela V."));
        QCOMPARE(r.lines.size(), 2);
        QCOMPARE(r.lines[0].itemId, QStringLiteral("AMOX500"));
        QCOMPARE(r.lines[0].quantity, 10.0);
        QCOMPARE(ReceiptTotalText(r.lines), QStringLiteral("200.00"));
        QCOMPARE(ReceiptTotalText({}), QStringLiteral("0.00"));
    }

    // Both receipt pickers describe an item as its name, one blank and its
    // description, whatever stray or missing parts the item master holds.
    void pickersDescribeItems_data() {
        QTest::addColumn<QVariant>("name");
        QTest::addColumn<QVariant>("description");
        QTest::addColumn<QString>("described");
        QTest::newRow("name and description")
            << QVariant(QStringLiteral("Paracetamol")) << QVariant(QStringLiteral("500 mg tablet"))
            << QStringLiteral("Paracetamol 500 mg tablet");
        QTest::newRow("stray blanks")
            << QVariant(QStringLiteral(" Paracetamol  ")) << QVariant(QStringLiteral("  500 mg tablet "))
            << QStringLiteral("Paracetamol 500 mg tablet");
        QTest::newRow("no name") << QVariant() << QVariant(QStringLiteral("500 mg tablet"))
                                 << QStringLiteral("500 mg tablet");
        QTest::newRow("empty name") << QVariant(QString()) << QVariant(QStringLiteral("500 mg tablet"))
                                    << QStringLiteral("500 mg tablet");
        QTest::newRow("no description")
            << QVariant(QStringLiteral("Paracetamol")) << QVariant() << QStringLiteral("Paracetamol");
    }
    void pickersDescribeItems() {
        QFETCH(QVariant, name);
        QFETCH(QVariant, description);
        QFETCH(QString, described);
        const QString receipt = paidReceipt();
        c().execute(
            QStringLiteral("UPDATE Inventory.tbInvMaster SET ItemName = ?, Description = ? WHERE ItemID = ?"),
            {name.isValid() ? name : QVariant(QMetaType(QMetaType::QString)),
             description.isValid() ? description : QVariant(QMetaType(QMetaType::QString)),
             QStringLiteral("PARA500")});
        const PaidReceipt r = ProductsToReplace(c(), receipt);
        QCOMPARE(r.lines.size(), 2);
        QCOMPARE(r.lines[1].itemId, QStringLiteral("PARA500"));
        QCOMPARE(r.lines[1].description, described);
        QCOMPARE(r.lines[0].description, QStringLiteral("Amoxicillin 500 mg capsule"));
        db::Recordset details =
            c().call(QStringLiteral("Inventory.Pharma_LoadORDetails"), {receipt, QStringLiteral("PH")});
        QStringList shown;
        for (; !details.eof(); details.moveNext())
            shown << details.text(QStringLiteral("Product Description"));
        QCOMPARE(shown, (QStringList{QStringLiteral("Amoxicillin 500 mg capsule"), described}));
    }

    // A replacement: the receipt's lines back (stock returned, amounts
    // negated, "PH" codes), the new lines out, all under the receipt, in
    // one round trip on PostgreSQL (under the receipt's number it reads
    // nothing first); the receipt cannot be replaced again, and a stale
    // second replacement writes nothing.
    void replacementSave() {
        const QString receipt = paidReceipt();
        const double amoxBefore = stock("AMOX500"), gauzeBefore = stock("GAUZE");
        const PaidReceipt r = ProductsToReplace(c(), receipt);
        const int before = count(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvStockcard"));
        QList<ReplacementLine> lines(kReplacementLines);
        lines[0] = replacement("GAUZE", 4, 100.00);
        // The last line is given at the type A discount of 10 %: 8.00 off.
        QList<ReplacementLine> discounted{replacement("AMOX250", 10, 80.00)};
        ApplyReplacementDiscount(discounted, 10);
        lines[3] = discounted.first();
        std::optional<db::Pipeline::RoundTrips> trips(std::in_place, c());
        const PostedReplacement posted =
            SaveReplacement(c(), r, lines, ReplacementHeader{QStringLiteral("1001"), 2});
        if (backend() == db::Backend::PostgreSQL) QCOMPARE(trips->count(), 1);
        trips.reset();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvStockcard")), before + 4);
        // The lines it answers are its four, which its receipt prints.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvStockcard WHERE StockCardID >= ? "
                                      "AND StockCardID <= ? AND RefNum = ?"),
                       {posted.firstLine, posted.lastLine, receipt}),
                 4);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvStockcard WHERE StockCardID >= ? "
                                      "AND StockCardID <= ?"),
                       {posted.firstLine, posted.lastLine}),
                 4);
        db::Recordset rs = c().query(
            QStringLiteral(
                "SELECT ItemID, Quantity, Amount, DeptCode1, DeptCode2, LocationID, RoomID, Shift, "
                "UserID, HospNum, Discount FROM Inventory.tbInvStockcard WHERE RefNum = ? AND TransType IS "
                "NULL ORDER BY StockCardID"),
            {receipt});
        QStringList got;
        for (; !rs.eof(); rs.moveNext())
            got << QStringLiteral("%1 %2 %3 %4%5 %6 %7 %8 %9 %10 %11")
                       .arg(rs.text(QStringLiteral("ItemID")))
                       .arg(rs.field(QStringLiteral("Quantity")).toDouble())
                       .arg(rs.field(QStringLiteral("Amount")).toDouble())
                       .arg(rs.text(QStringLiteral("DeptCode1")), rs.text(QStringLiteral("DeptCode2")),
                            rs.text(QStringLiteral("LocationID")), rs.text(QStringLiteral("RoomID")))
                       .arg(rs.field(QStringLiteral("Shift")).toInt())
                       .arg(rs.text(QStringLiteral("UserID")), rs.text(QStringLiteral("HospNum")))
                       .arg(rs.field(QStringLiteral("Discount")).toDouble());
        // The discount given stays with its line, where the reports read it.
        QCOMPARE(got,
                 (QStringList{"AMOX500 -10 -150 PHPH 20 OPD 2 1001 CASH 0",
                              "PARA500 -20 -50 PHPH 20 OPD 2 1001 CASH 0",
                              "GAUZE 4 100  20 OPD 2 1001 CASH 0", "AMOX250 10 72  20 OPD 2 1001 CASH 8"}));
        // Cash lines of the receipt, as the sale's.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvStockcard WHERE RefNum = ? AND "
                                      "CashIDnum IS NULL"),
                       {receipt}),
                 0);
        QCOMPARE(stock("AMOX500"), amoxBefore + 10);
        QCOMPARE(stock("GAUZE"), gauzeBefore - 4);
        // What it gave stands as the receipt's lines, to replace in turn,
        // at what they went out for.
        QStringList again;
        for (const PaidLine& l : ProductsToReplace(c(), receipt).lines)
            again << QStringLiteral("%1 %2 %3 %4")
                         .arg(l.itemId)
                         .arg(l.quantity)
                         .arg(l.amount)
                         .arg(l.lineId == 0 && l.givenLineId != 0 ? QStringLiteral("given")
                                                                  : QStringLiteral("sold"));
        QCOMPARE(again, (QStringList{"GAUZE 4 100 given", "AMOX250 10 72 given"}));
        QVERIFY(ReceiptSold(c(), receipt.toLower()));
        QVERIFY(!ReceiptSold(c(), QStringLiteral("PH99999999")));
        // The same receipt from a screen that looked it up before: refused
        // with what was done, nothing written, no stock moved.
        try {
            SaveReplacement(c(), r, lines, ReplacementHeader{QStringLiteral("1001"), 2});
            QFAIL("a receipt was replaced twice");
        } catch (const AppError& e) {
            QCOMPARE(e.number(), dbErrWorkTaken);
            QCOMPARE(e.description(),
                     QStringLiteral("AMOX500 of receipt %1 was already replaced.").arg(receipt));
        }
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvStockcard")), before + 4);
        QCOMPARE(stock("GAUZE"), gauzeBefore - 4);
    }

    // A replacement line going out below zero, as not-a-number, or beyond
    // what the grid shows is refused before anything is written, though the
    // receipt's own lines come back negated.
    void replacementRefusesImpossibleLines_data() {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<int>("shift");
        QTest::addColumn<QString>("message");
        QTest::addColumn<double>("amount");
        QTest::newRow("negative") << -4.0 << 2 << "The quantity cannot be saved: it is below zero (-4)."
                                  << 100.0;
        QTest::newRow("NaN") << std::nan("") << 2 << "The quantity cannot be saved: it is not a number (NaN)."
                             << 100.0;
        // What the replacement grid's five-character quantity cannot be,
        // and shifts the hospital does not have.
        for (const auto& [name, quantity, why] : testsupport::impossibleQuantities())
            QTest::addRow("quantity %s", name)
                << quantity << 2 << QStringLiteral("The quantity cannot be saved: ") + why << 100.0;
        for (int shift : {0, 4, 40000})
            QTest::addRow("shift %d", shift)
                << 4.0 << shift
                << QStringLiteral("The shift cannot be saved: %1 is %2.")
                       .arg(shift)
                       .arg(shift == 0 ? QStringLiteral("less than it may be (at least 1)")
                                       : QStringLiteral("more than it may be (at most 3)"))
                << 100.0;
        // Amounts the replacement grid cannot show.
        for (const auto& [name, amount, why] : testsupport::impossibleMoney())
            QTest::addRow("amount %s", name)
                << 4.0 << 2 << QStringLiteral("The amount cannot be saved: ") + why << amount;
    }
    void replacementRefusesImpossibleLines() {
        QFETCH(double, quantity);
        QFETCH(int, shift);
        QFETCH(QString, message);
        QFETCH(double, amount);
        const QString receipt = paidReceipt();
        const double gauzeBefore = stock("GAUZE");
        const int before = count(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvStockcard"));
        QList<ReplacementLine> lines(kReplacementLines);
        lines[0] = replacement("GAUZE", quantity, amount);
        const auto failure = failureOf([&] {
            SaveReplacement(c(), ProductsToReplace(c(), receipt), lines,
                            ReplacementHeader{QStringLiteral("1001"), shift});
        });
        QCOMPARE(failure.first, message);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvStockcard")), before);
        QCOMPARE(stock("GAUZE"), gauzeBefore);
        QVERIFY(ProductsToReplace(c(), receipt).found());
    }

    // An advice line that is not a finite number, below zero (which would
    // lower what came back of the sold line), 0, beyond its column, or a
    // payee longer than the advice keeps: refused with nothing written, the
    // counter and the sold line's returned quantity included.
    void adviceRefusesImpossibleValues_data() {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("payee");
        QTest::addColumn<QString>("message");
        const QString dizon = QStringLiteral("Dizon");
        QTest::newRow("negative quantity")
            << -5.0 << 15.0 << dizon << "The quantity cannot be saved: it is below zero (-5).";
        QTest::newRow("NaN quantity")
            << std::nan("") << 15.0 << dizon << "The quantity cannot be saved: it is not a number (NaN).";
        QTest::newRow("infinite quantity") << std::numeric_limits<double>::infinity() << 15.0 << dizon
                                           << "The quantity cannot be saved: it is infinite (inf).";
        QTest::newRow("zero quantity") << 0.0 << 15.0 << dizon << kZeroQuantity;
        QTest::newRow("quantity -0.0") << -0.0 << 15.0 << dizon << kZeroQuantity;
        QTest::newRow("quantity 1e-9")
            << 1e-9 << 15.0 << dizon
            << "The quantity cannot be saved: 1e-09 is less than it may be (at least "
               "0.0001).";
        QTest::newRow("quantity 1e308")
            << 1e308 << 15.0 << dizon
            << "The quantity cannot be saved: 1e+308 is more than it may be (at most "
               "99999).";
        QTest::newRow("quantity 2^31")
            << 2147483648.0 << 15.0 << dizon
            << "The quantity cannot be saved: 2147483648 is more than it may be (at "
               "most 99999).";
        // Prices the advice grid cannot show.
        for (const auto& [name, price, why] : testsupport::impossibleMoney())
            QTest::addRow("price %s", name)
                << 1.0 << price << dizon << QStringLiteral("The unit price cannot be saved: ") + why;
        QTest::newRow("payee holding a NUL")
            << 1.0 << 15.0 << QStringLiteral("Diz") + QChar(u'\0') + QStringLiteral("on")
            << "The payee cannot be saved: it holds a character that cannot be stored (a NUL character).";
        QTest::newRow("price beyond money") << 1.0 << 2e15 << dizon
                                            << "The unit price cannot be saved: 2e+15 is more than it may "
                                               "be (at most 9999999999.99).";
        QTest::newRow("payee ten thousand long")
            << 1.0 << 15.0 << QString(10003, QLatin1Char('P'))
            << "The payee cannot be saved: \"PPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPP...\" is 10003 "
               "characters "
               "long; it can hold at most 100.";
    }
    void adviceRefusesImpossibleValues() {
        QFETCH(double, quantity);
        QFETCH(double, price);
        QFETCH(QString, payee);
        QFETCH(QString, message);
        setAdviceCounter(57);
        const QString receipt = paidReceipt();
        const qint64 amox = lineOf(receipt, "AMOX500");
        // A good line first: it must not land either.
        const auto failure = failureOf([&] {
            SaveCreditAdvice(c(),
                             {credit(receipt, amox, "AMOX500", 10, 10, 15, 1),
                              credit(receipt, amox, "AMOX500", 10, 10, price, quantity)},
                             payee, QStringLiteral("1001"), 1);
        });
        QCOMPARE(failure.first, message);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Billing.tbCashCreditAdvise")), 0);
        QCOMPARE(adviceCounter(), 57);
        QCOMPARE(
            c().scalar(QStringLiteral(
                           "SELECT QtyReturned FROM Inventory.tbPharmaCashStockCard WHERE CashLineID = ?"),
                       {amox})
                .toDouble(),
            0.0);
    }

    // The advice numbers: the counter's value, 0 starting the series at 1.
    void adviceNumbers_data() {
        QTest::addColumn<int>("counter");
        QTest::addColumn<QString>("advice");
        QTest::addColumn<int>("after");
        QTest::newRow("57") << 57 << "PH57" << 58;
        QTest::newRow("not started") << 0 << "PH1" << 2;
    }
    void adviceNumbers() {
        QFETCH(int, counter);
        QFETCH(QString, advice);
        QFETCH(int, after);
        setAdviceCounter(counter);
        const QString receipt = paidReceipt();
        const qint64 amox = lineOf(receipt, "AMOX500");
        QCOMPARE(SaveCreditAdvice(c(), {credit(receipt, amox, "AMOX500", 10, 10, 15, 2)},
                                  QStringLiteral("Dizon"), QStringLiteral("1001"), 1),
                 advice);
        QCOMPARE(adviceCounter(), after);
        QVERIFY(AdviceOnFile(c(), receipt, advice));
        QVERIFY(!AdviceOnFile(c(), receipt, QStringLiteral("PH999")));
    }

    // An advice takes two round trips to the server (its counter read, then
    // its writes and COMMIT), the first of a workstation's session as a
    // later one, of one line or of thirty.
    void adviceInTwoRoundTrips_data() {
        QTest::addColumn<int>("rows");
        QTest::newRow("one line") << 1;
        QTest::newRow("30 lines") << 30;
    }
    void adviceInTwoRoundTrips() {
        QFETCH(int, rows);
        setAdviceCounter(57);
        const QString receipt = paidReceipt();
        const qint64 amox = lineOf(receipt, "AMOX500"), para = lineOf(receipt, "PARA500");
        std::unique_ptr<db::Connection> ws = anotherWorkstation(*tdb, QStringLiteral("CM-WS-9"));
        // A quarter of an amoxicillin and half a paracetamol a row.
        double amoxLeft = 10, paraLeft = 20;
        for (int save = 0; save < 2; ++save) {
            QList<AdviceLine> lines;
            for (int i = 0; i < rows; ++i)
                lines << (i % 2 == 0 ? credit(receipt, amox, "AMOX500", 10, amoxLeft, 15, 0.25)
                                     : credit(receipt, para, "PARA500", 20, paraLeft, 2.5, 0.5));
            const db::Pipeline::RoundTrips trips(*ws);
            const QString advice =
                SaveCreditAdvice(*ws, lines, QStringLiteral("Dizon"), QStringLiteral("1001"), 1);
            if (backend() == db::Backend::PostgreSQL) QCOMPARE(trips.count(), 2);
            QCOMPARE(advice, QStringLiteral("PH%1").arg(57 + save));
            amoxLeft -= 0.25 * ((rows + 1) / 2);
            paraLeft -= 0.5 * (rows / 2);
        }
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Billing.tbCashCreditAdvise")), 2 * rows);
        QCOMPARE(adviceCounter(), 59);
        const QList<AdviceLine> left =
            LinesLeftToCredit(c(), {credit(receipt, amox, "AMOX500", 10, 10, 15, 1),
                                    credit(receipt, para, "PARA500", 20, 20, 2.5, 1)});
        QCOMPARE(posting::num(left.at(0).balance), amoxLeft);
        QCOMPARE(posting::num(left.at(1).balance), paraLeft);
    }

    // Another workstation credited or replaced a line between the advice's
    // reads and its writes, so that what the advice takes back of it no
    // longer fits: the advice is refused in the words of what became of
    // the line, nothing of it written (its other line not credited, no row,
    // the counter where the other workstation left it).
    void aLineTakenBackMeanwhile_data() {
        QTest::addColumn<bool>("replaced");
        QTest::addColumn<QString>("message");  // %1: the receipt
        QTest::addColumn<int>("counter");
        QTest::newRow("credited")
            << false
            << "AMOX500 of receipt %1 was already returned under credit advice PH57: 4 of it "
               "is left to take back."
            << 58;
        QTest::newRow("replaced") << true << "AMOX500 of receipt %1 was already replaced." << 57;
    }
    void aLineTakenBackMeanwhile() {
        QFETCH(bool, replaced);
        QFETCH(QString, message);
        QFETCH(int, counter);
        setAdviceCounter(57);
        const QString receipt = paidReceipt();
        const qint64 amox = lineOf(receipt, "AMOX500"), para = lineOf(receipt, "PARA500");
        std::unique_ptr<db::Connection> other = anotherWorkstation(*tdb, QStringLiteral("CM-WS-2"));
        const int rowsBefore = count(QStringLiteral("SELECT COUNT(*) FROM Billing.tbCashCreditAdvise"));
        std::pair<QString, int> refused;
        {
            BetweenTrips meanwhile(c(), QStringLiteral("Billing.tbAssessmentNum"), [&] {
                if (replaced) {
                    QList<ReplacementLine> lines(kReplacementLines);
                    lines[0] = replacement("GAUZE", 4, 100.00);
                    SaveReplacement(*other, ProductsToReplace(*other, receipt), lines,
                                    ReplacementHeader{QStringLiteral("1001"), 2});
                } else {
                    SaveCreditAdvice(*other, {credit(receipt, amox, "AMOX500", 10, 10, 15, 6)},
                                     QStringLiteral("Dizon"), QStringLiteral("1001"), 1);
                }
            });
            refused = failureOf([&] {
                SaveCreditAdvice(c(),
                                 {credit(receipt, amox, "AMOX500", 10, 10, 15, 6),
                                  credit(receipt, para, "PARA500", 20, 20, 2.5, 1)},
                                 QStringLiteral("Dizon"), QStringLiteral("1001"), 1);
            });
            QVERIFY(meanwhile.ran());
            QCOMPARE(meanwhile.failure(), QString());
        }
        QCOMPARE(refused.first, message.arg(receipt));
        QCOMPARE(refused.second, int(dbErrWorkTaken));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Billing.tbCashCreditAdvise")),
                 rowsBefore + (replaced ? 0 : 1));
        QCOMPARE(adviceCounter(), counter);
        QCOMPARE(c().scalar(QStringLiteral("SELECT QtyReturned FROM Inventory.tbPharmaCashStockCard WHERE "
                                           "CashLineID = ?"),
                            {para})
                     .toDouble(),
                 replaced ? 20.0 : 0.0);
    }

    // The advice's rows, and what is left of each sold line: an advice
    // beyond it is refused whole, counter included, also when the units
    // went on an earlier advice.
    void adviceRows() {
        setAdviceCounter(57);
        const QString receipt = paidReceipt();
        const qint64 amox = lineOf(receipt, "AMOX500"), para = lineOf(receipt, "PARA500");
        SaveCreditAdvice(c(),
                         {credit(receipt, amox, "AMOX500", 10, 10, 15, 3),
                          credit(receipt, para, "PARA500", 20, 20, 2.5, 0.5)},
                         QStringLiteral("Dizon, Carmela V."), QStringLiteral("S001"), 1);
        db::Recordset rs =
            c().query(QStringLiteral("SELECT DeptCode, AdviseNo, ORNumber, Payee, ItemID, UnitPrice, "
                                     "Quantity, Amount, UserID, CashLineID "
                                     "FROM Billing.tbCashCreditAdvise ORDER BY CreditAdviseID"));
        QStringList got;
        for (; !rs.eof(); rs.moveNext())
            got << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9")
                       .arg(rs.text(QStringLiteral("DeptCode")), rs.text(QStringLiteral("AdviseNo")),
                            rs.text(QStringLiteral("ORNumber")), rs.text(QStringLiteral("Payee")),
                            rs.text(QStringLiteral("ItemID")))
                       .arg(rs.field(QStringLiteral("UnitPrice")).toDouble())
                       .arg(rs.field(QStringLiteral("Quantity")).toDouble())
                       .arg(rs.field(QStringLiteral("Amount")).toDouble())
                       .arg(rs.text(QStringLiteral("UserID")));
        QCOMPARE(got,
                 (QStringList{
                     QStringLiteral("PH PH57 %1 Dizon, Carmela V. AMOX500 15 3 45 S001").arg(receipt),
                     QStringLiteral("PH PH57 %1 Dizon, Carmela V. PARA500 2.5 0.5 1.25 S001").arg(receipt)}));
        // The picker's balance follows.
        db::Recordset details =
            c().call(QStringLiteral("Inventory.Pharma_LoadORDetails"), {receipt, QStringLiteral("PH")});
        QCOMPARE(details.field(QStringLiteral("Balance")).toDouble(), 7.0);
        // 7 left of the amoxicillin: 8, picked while 10 were left, is
        // refused with what the advice before took back, with the
        // paracetamol row of the same advice not written either.
        const int rows = count(QStringLiteral("SELECT COUNT(*) FROM Billing.tbCashCreditAdvise"));
        try {
            SaveCreditAdvice(c(),
                             {credit(receipt, para, "PARA500", 20, 19.5, 2.5, 1),
                              credit(receipt, amox, "AMOX500", 10, 10, 15, 8)},
                             QStringLiteral("Dizon"), QStringLiteral("1001"), 1);
            QFAIL("credited beyond the balance");
        } catch (const AppError& e) {
            QCOMPARE(e.number(), dbErrWorkTaken);
            QCOMPARE(e.description(),
                     QStringLiteral("AMOX500 of receipt %1 was already returned under credit "
                                    "advice PH57: 7 of it is left to take back.")
                         .arg(receipt));
        }
        // What the screen then shows left of each line.
        const QList<AdviceLine> left =
            LinesLeftToCredit(c(), {credit(receipt, amox, "AMOX500", 10, 10, 15, 8)});
        QCOMPARE(posting::num(left.first().balance), 7.0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Billing.tbCashCreditAdvise")), rows);
        QCOMPARE(adviceCounter(), 58);
        QCOMPARE(
            c().scalar(QStringLiteral(
                           "SELECT QtyReturned FROM Inventory.tbPharmaCashStockCard WHERE CashLineID = ?"),
                       {para})
                .toDouble(),
            0.5);
        // Two rows of one advice on the same line count together.
        QCOMPARE(failureOf([&] {
                     SaveCreditAdvice(c(),
                                      {credit(receipt, amox, "AMOX500", 10, 7, 15, 4),
                                       credit(receipt, amox, "AMOX500", 10, 7, 15, 4)},
                                      QStringLiteral("Dizon"), QStringLiteral("1001"), 1);
                 }).first,
                 kOverIssued);
        // What the advice left of each line is offered for replacement, at
        // what it sold for less what the advice paid back.
        const PaidReceipt r = ProductsToReplace(c(), receipt);
        QCOMPARE(r.lines.size(), 2);
        QCOMPARE(r.lines[0].quantity, 7.0);
        QCOMPARE(r.lines[0].amount, 105.00);
        QCOMPARE(r.lines[1].quantity, 19.5);
        QCOMPARE(r.lines[1].amount, 48.75);
    }

    // The rest of a receipt credited in part is replaced: what is left of
    // each line comes back at what it sold for less what the advices paid
    // back, and the receipt's cash then adds up to what the replacement
    // gave.  An advice made between the replacement's look-up and its save
    // stops the save with what it took, nothing written; a replacement
    // made while an advice screen shows the line stops the advice.
    void restOfACreditedReceiptReplaced() {
        setAdviceCounter(57);
        const QString receipt = paidReceipt();
        const qint64 amox = lineOf(receipt, "AMOX500");
        SaveCreditAdvice(c(), {credit(receipt, amox, "AMOX500", 10, 10, 15, 3)}, QStringLiteral("Dizon"),
                         QStringLiteral("1001"), 1);
        const PaidReceipt seen = ProductsToReplace(c(), receipt);
        QCOMPARE(seen.lines.size(), 2);
        QCOMPARE(seen.lines[0].quantity, 7.0);
        QCOMPARE(seen.lines[0].amount, 105.00);
        QCOMPARE(seen.lines[0].returned, 3.0);
        QCOMPARE(seen.lines[1].quantity, 20.0);
        QCOMPARE(ReceiptTotalText(seen.lines), QStringLiteral("155.00"));

        // A screen still showing 7 left credits 1 of them meanwhile.
        const AdviceLine showing = credit(receipt, amox, "AMOX500", 10, 7, 15, 1);
        QCOMPARE(SaveCreditAdvice(c(), {showing}, QStringLiteral("Dizon"), QStringLiteral("1001"), 1),
                 QStringLiteral("PH58"));
        QList<ReplacementLine> lines(kReplacementLines);
        lines[0] = replacement("GAUZE", 4, 100.00);
        const int before = count(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvStockcard"));
        const double amoxStock = stock("AMOX500");
        const auto [message, number] = failureOf([&] {
            SaveReplacement(c(), seen, lines, ReplacementHeader{QStringLiteral("1001"), 2});
        });
        QCOMPARE(number, dbErrWorkTaken);
        QCOMPARE(message,
                 QStringLiteral("AMOX500 of receipt %1 was already returned under credit advice PH58: 6 "
                                "of it is left to take back.")
                     .arg(receipt));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvStockcard")), before);
        QCOMPARE(stock("AMOX500"), amoxStock);

        // Looked up again, the 6 left are replaced.
        SaveReplacement(c(), ProductsToReplace(c(), receipt), lines,
                        ReplacementHeader{QStringLiteral("1001"), 2});
        db::Recordset rs =
            c().query(QStringLiteral("SELECT ItemID, Quantity, Amount FROM Inventory.tbInvStockcard "
                                     "WHERE RefNum = ? AND TransType IS NULL ORDER BY StockCardID"),
                      {receipt});
        QStringList got;
        for (; !rs.eof(); rs.moveNext())
            got << QStringLiteral("%1 %2 %3")
                       .arg(rs.text(QStringLiteral("ItemID")))
                       .arg(rs.number(QStringLiteral("Quantity")))
                       .arg(rs.number(QStringLiteral("Amount")));
        QCOMPARE(got, (QStringList{"AMOX500 -6 -90", "PARA500 -20 -50", "GAUZE 4 100"}));
        QCOMPARE(stock("AMOX500"), amoxStock + 6);
        QCOMPARE(c().scalar(QStringLiteral("SELECT QtyReturned FROM Inventory.tbPharmaCashStockCard WHERE "
                                           "CashLineID = ?"),
                            {amox})
                     .toDouble(),
                 10.0);
        // Sold 200.00, 60.00 paid back by the advices, 140.00 taken back by
        // the replacement, 100.00 given: the receipt's cash is what was given.
        QCOMPARE(
            c().scalar(QStringLiteral("SELECT SUM(x.Amount) FROM ") +
                           QStringLiteral("(%1) x WHERE x.Receipt = ?")
                               .arg(db::RowSourceRegistry::sql(QStringLiteral("Inventory.Pharma_CashSales"))),
                       {receipt})
                .toDouble(),
            100.00);
        // Left to replace: the gauze given alone.
        const PaidReceipt left = ProductsToReplace(c(), receipt);
        QCOMPARE(left.lines.size(), 1);
        QCOMPARE(left.lines.first().itemId, QStringLiteral("GAUZE"));

        // The advice screen still showing 6 of the amoxicillin left is told
        // what became of it, at the quantity and at the save.
        const AdviceLine stale = credit(receipt, amox, "AMOX500", 10, 6, 15, 2);
        QCOMPARE(AdviceQuantityRefusal(c(), LinesLeftToCredit(c(), {stale}), 1, 2),
                 QStringLiteral("AMOX500 of receipt %1 was already replaced.").arg(receipt));
        const auto [refused, why] = failureOf(
            [&] { SaveCreditAdvice(c(), {stale}, QStringLiteral("Dizon"), QStringLiteral("1001"), 1); });
        QCOMPARE(why, dbErrWorkTaken);
        QCOMPARE(refused, QStringLiteral("AMOX500 of receipt %1 was already replaced.").arg(receipt));
        QCOMPARE(adviceCounter(), 59);
    }

    // What a replacement gave is a line of the receipt an advice can credit:
    // the picker offers it after the lines sold, with what is left of it;
    // the advice names it and never takes back more of it than was given,
    // across advices.  The lines sold and replaced are refused with what
    // became of them, not as beyond the quantity issued.
    void whatAReplacementGaveIsCredited() {
        setAdviceCounter(57);
        const QString receipt = paidReceipt();
        const qint64 amox = lineOf(receipt, "AMOX500");
        QList<ReplacementLine> lines(kReplacementLines);
        lines[0] = replacement("GAUZE", 4, 100.00);
        SaveReplacement(c(), ProductsToReplace(c(), receipt), lines,
                        ReplacementHeader{QStringLiteral("1001"), 2});
        const qint64 gauze =
            c().scalar(QStringLiteral("SELECT StockCardID FROM Inventory.tbInvStockcard WHERE "
                                      "RefNum = ? AND ItemID = 'GAUZE'"),
                       {receipt})
                .toLongLong();
        const auto offered = [&] {
            db::Recordset d =
                c().call(QStringLiteral("Inventory.Pharma_LoadORDetails"), {receipt, QStringLiteral("PH")});
            QStringList out;
            for (; !d.eof(); d.moveNext())
                out << QStringLiteral("%1 %2 %3 %4 %5 %6")
                           .arg(d.text(QStringLiteral("Code")))
                           .arg(d.number(QStringLiteral("Quantity")))
                           .arg(d.number(QStringLiteral("Balance")))
                           .arg(d.number(QStringLiteral("Amount")))
                           .arg(d.field(QStringLiteral("CashLineID")).isNull() ? 0 : 1)
                           .arg(d.field(QStringLiteral("StockCardID")).toLongLong() == gauze ? 1 : 0);
            return out;
        };
        QCOMPARE(offered(),
                 (QStringList{"AMOX500 10 0 150 1 0", "PARA500 20 0 50 1 0", "GAUZE 4 4 100 0 1"}));
        // What each line stands at on the receipt now: the lines sold and
        // replaced nothing, the gauze given what it went out for, less what
        // the advices pay back of it (below).
        const auto standing = [&] {
            db::Recordset d =
                c().call(QStringLiteral("Inventory.Pharma_LoadORDetails"), {receipt, QStringLiteral("PH")});
            QList<double> out;
            for (; !d.eof(); d.moveNext()) out << d.number(QStringLiteral("Standing"));
            return out;
        };
        QCOMPARE(standing(), (QList<double>{0, 0, 100}));

        const AdviceLine sold = credit(receipt, amox, "AMOX500", 10, 0, 15, 1);
        QCOMPARE(CheckAdviceQuantity({sold}, 1, 1), kOverIssued);
        QCOMPARE(AdviceQuantityRefusal(c(), {sold}, 1, 1),
                 QStringLiteral("AMOX500 of receipt %1 was already replaced.").arg(receipt));
        // Beyond what was sold stays beyond what was issued.
        QCOMPARE(AdviceQuantityRefusal(c(), {sold}, 1, 11), kOverIssued);

        AdviceLine given = credit(receipt, 0, "GAUZE", 4, 4, 25, 3);
        given.givenLineId = gauze;
        QCOMPARE(SaveCreditAdvice(c(), {given}, QStringLiteral("Dizon"), QStringLiteral("1001"), 1),
                 QStringLiteral("PH57"));
        const db::Recordset row =
            c().query(QStringLiteral("SELECT ItemID, Quantity, Amount, CashLineID, "
                                     "StockCardID FROM Billing.tbCashCreditAdvise"));
        QCOMPARE(row.recordCount(), 1);
        QCOMPARE(row.text(QStringLiteral("ItemID")), QStringLiteral("GAUZE"));
        QCOMPARE(row.number(QStringLiteral("Amount")), 75.0);
        QVERIFY(row.field(QStringLiteral("CashLineID")).isNull());
        QCOMPARE(row.field(QStringLiteral("StockCardID")).toLongLong(), gauze);
        QCOMPARE(offered().last(), QStringLiteral("GAUZE 4 1 100 0 1"));
        QCOMPARE(standing(), (QList<double>{0, 0, 25}));
        QCOMPARE(posting::num(LinesLeftToCredit(c(), {given}).first().balance), 1.0);

        // Two more: refused at the quantity with what the advice before took,
        // and at the save of a screen that still shows 4 left.
        AdviceLine more = credit(receipt, 0, "GAUZE", 4, 1, 25, 2);
        more.givenLineId = gauze;
        const QString told = QStringLiteral(
                                 "GAUZE of receipt %1 was already returned under credit advice PH57: 1 "
                                 "of it is left to take back.")
                                 .arg(receipt);
        QCOMPARE(AdviceQuantityRefusal(c(), {more}, 1, 2), told);
        more.balance = 4;
        const auto [message, number] = failureOf(
            [&] { SaveCreditAdvice(c(), {more}, QStringLiteral("Dizon"), QStringLiteral("1001"), 1); });
        QCOMPARE(number, dbErrWorkTaken);
        QCOMPARE(message, told);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Billing.tbCashCreditAdvise")), 1);
        QCOMPARE(adviceCounter(), 58);
        QCOMPARE(c().scalar(QStringLiteral(
                                "SELECT QtyCredited FROM Inventory.tbInvStockcard WHERE StockCardID = ?"),
                            {gauze})
                     .toDouble(),
                 3.0);
        // The last one is taken; the receipt's returns are the advice's.
        more.quantity = 1;
        more.amount = 25;
        QCOMPARE(SaveCreditAdvice(c(), {more}, QStringLiteral("Dizon"), QStringLiteral("1001"), 1),
                 QStringLiteral("PH58"));
        QCOMPARE(offered().last(), QStringLiteral("GAUZE 4 0 100 0 1"));
        QCOMPARE(
            c().scalar(QStringLiteral("SELECT SUM(x.Amount) FROM ") +
                           QStringLiteral("(%1) x WHERE x.Receipt = ? AND x.Source = 4")
                               .arg(db::RowSourceRegistry::sql(QStringLiteral("Inventory.Pharma_CashSales"))),
                       {receipt})
                .toDouble(),
            -100.00);
    }

    // Two workstations credit the last units of one line at once, a line
    // sold or a line a replacement gave: one advice is written, the other
    // refused, and the line never goes beyond its quantity.
    void twoWorkstations_data() {
        QTest::addColumn<bool>("given");
        QTest::newRow("a line sold") << false;
        QTest::newRow("a line a replacement gave") << true;
    }
    void twoWorkstations() {
        QFETCH(bool, given);
        setAdviceCounter(1);
        const QString receipt = paidReceipt();
        qint64 amox = lineOf(receipt, "AMOX500");
        AdviceLine line = credit(receipt, amox, "AMOX500", 10, 10, 15, 6);
        if (given) {
            // The receipt's items exchanged for ten amoxicillin 500.
            QList<ReplacementLine> lines(kReplacementLines);
            lines[0] = replacement("AMOX500", 10, 150.00);
            SaveReplacement(c(), ProductsToReplace(c(), receipt), lines,
                            ReplacementHeader{QStringLiteral("1001"), 2});
            line.lineId = amox = 0;
            line.givenLineId =
                c().scalar(QStringLiteral("SELECT StockCardID FROM Inventory.tbInvStockcard WHERE "
                                          "RefNum = ? AND ItemID = 'AMOX500' AND Quantity > 0 AND "
                                          "TransType IS NULL"),
                           {receipt})
                    .toLongLong();
        }
        const db::ConnectionSettings settings = tdb->settings();
        QStringList failures, numbers;
        QMutex lock;
        QSemaphore ready, go;
        std::vector<std::unique_ptr<QThread>> threads;
        for (int w = 0; w < 2; ++w) {
            threads.emplace_back(QThread::create([&, w] {
                std::unique_ptr<db::Connection> ws;
                try {
                    ws = db::Connection::open(settings);
                    ws->setHostId(QStringLiteral("CM-WS-%1").arg(w + 1));
                    ws->setClock([] { return testsupport::fixedNow(); });
                } catch (const AppError& e) {
                    QMutexLocker l(&lock);
                    failures << QStringLiteral("open: ") + e.description();
                }
                ready.release();
                go.acquire();
                if (!ws) return;
                try {
                    const QString n =
                        SaveCreditAdvice(*ws, {line}, QStringLiteral("Dizon"), QStringLiteral("1001"), 1);
                    QMutexLocker l(&lock);
                    numbers << n;
                } catch (const AppError& e) {
                    QMutexLocker l(&lock);
                    failures << e.description();
                }
            }));
            threads.back()->start();
        }
        ready.acquire(2);
        go.release(2);
        for (auto& t : threads) QVERIFY(t->wait(240000));
        QCOMPARE(failures,
                 QStringList{QStringLiteral("AMOX500 of receipt %1 was already returned under credit "
                                            "advice PH1: 4 of it is left to take back.")
                                 .arg(receipt)});
        QCOMPARE(numbers, QStringList{QStringLiteral("PH1")});
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Billing.tbCashCreditAdvise")), 1);
        QCOMPARE(
            given ? c().scalar(QStringLiteral("SELECT QtyCredited FROM Inventory.tbInvStockcard WHERE "
                                              "StockCardID = ?"),
                               {line.givenLineId})
                        .toDouble()
                  : c().scalar(QStringLiteral("SELECT QtyReturned FROM Inventory.tbPharmaCashStockCard WHERE "
                                              "CashLineID = ?"),
                               {amox})
                        .toDouble(),
            6.0);
        QCOMPARE(adviceCounter(), 2);
    }

    // Both slips as printed.
    void slips() {
        setAdviceCounter(57);
        const QString receipt = paidReceipt();
        const qint64 para = lineOf(receipt, "PARA500");
        const QString advice =
            SaveCreditAdvice(c(), {credit(receipt, para, "PARA500", 20, 20, 2.5, 4)},
                             QStringLiteral("Dizon, Carmela V."), QStringLiteral("1001"), 1);
        for (const QString& f : spooledPdfs(tdb->spoolFolder())) QFile::remove(tdb->spoolFolder() + "/" + f);
        mdlMain::PrintSlip(kAdviceReport,
                           {{QStringLiteral("@ORNUMBER"), receipt},
                            {QStringLiteral("@ADVISENO"), advice},
                            {QStringLiteral("HOSPNAME"), QStringLiteral("San Isidro General Hospital")}});
        QString text = onlySpooledText(tdb->spoolFolder());
        for (const QString& part : {QStringLiteral("CREDIT ADVICE"), QStringLiteral("No. PH57"),
                                    QStringLiteral("OR No. ") + receipt, QStringLiteral("Dizon, Carmela V."),
                                    QStringLiteral("Paracetamol"), QStringLiteral("10.00"),
                                    QStringLiteral("San Isidro General Hospital")})
            QVERIFY2(text.contains(part), qPrintable(part + QStringLiteral(" in:\n") + text));

        const QString second = SaveCashSale(c(), {sold("AMOX500", "A", 2, 30.00)}, buyer()).first().number;
        QList<ReplacementLine> lines(kReplacementLines);
        lines[0] = replacement("GAUZE", 1, 25.00);
        const PostedReplacement posted = SaveReplacement(c(), ProductsToReplace(c(), second), lines,
                                                         ReplacementHeader{QStringLiteral("1001"), 1});
        for (const QString& f : spooledPdfs(tdb->spoolFolder())) QFile::remove(tdb->spoolFolder() + "/" + f);
        mdlMain::PrintSlip(kReplacementReport,
                           {{QStringLiteral("HOSPITALNAME"), QStringLiteral("San Isidro General Hospital")},
                            {QStringLiteral("HOSPITALADDRESS"), QStringLiteral("Rizal Avenue")},
                            {QStringLiteral("@REFNUM"), second},
                            {QStringLiteral("@FIRSTLINE"), posted.firstLine},
                            {QStringLiteral("@LASTLINE"), posted.lastLine}});
        text = onlySpooledText(tdb->spoolFolder());
        for (const QString& part :
             {QStringLiteral("REPLACEMENT RECEIPT"), QStringLiteral("OR No. ") + second,
              QStringLiteral("RETURNED"), QStringLiteral("REPLACEMENT"), QStringLiteral("Amoxicillin"),
              QStringLiteral("Gauze"), QStringLiteral("-30.00"), QStringLiteral("25.00"),
              QStringLiteral("-5.00"), QStringLiteral("Rizal Avenue")})
            QVERIFY2(text.contains(part), qPrintable(part + QStringLiteral(" in:\n") + text));
        QVERIFY(!text.contains(receipt));
    }
};

PHARMACY_TEST_MAIN(TestCashAdjustments)
#include "tst_cashadjustments.moc"
