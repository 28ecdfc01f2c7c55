// The transcription sale's save without its window, on both backends: the
// receipts and invoice references it takes, the rows each line leaves, its
// round trips, the used receipt numbers it skips, an order or a receipt
// number taken between its reads and its writes, a failure that leaves
// nothing, two workstations selling at once, and the official receipt it
// prints.

#include <QMutex>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <cmath>
#include <limits>
#include <tuple>

#include "cashsales/CashReceipts.h"
#include "core/mdlMain.h"
#include "core/mdlMainReports.h"
#include "platform/base/AppError.h"
#include "platform/db/NumberCounter.h"
#include "platform/db/Pipeline.h"
#include "tests/cashsales/CashSaleFixture.h"
#include "tests/core/AccessFixture.h"
#include "tests/support/BetweenTrips.h"
#include "tests/support/CuttingProxy.h"
#include "tests/support/DbTestCase.h"
#include "tests/support/ImpossibleFigures.h"
#include "tests/support/Printouts.h"

using namespace testsupport;
using namespace cashsales;
using namespace cashsalefixture;

namespace {

// A sold line: the item, its class, quantity, amount and discount, the
// order it sells.
CashSaleLine sold(const char* code, const char* classId, double quantity, double amount, double discount = 0,
                  const char* request = "", bool discounted = false) {
    CashSaleLine l;
    l.code = QString::fromLatin1(code);
    l.classification = QString::fromLatin1(classId);
    l.quantity = quantity;
    l.amount = amount;
    if (discount > 0) l.discount = discount;
    l.discounted = discounted;
    l.requestNum = QString::fromLatin1(request);
    l.orderRemarks = QStringLiteral("remark ") + l.requestNum;
    return l;
}

CashSaleHeader header(bool senior = true) {
    CashSaleHeader h;
    h.patientName = QStringLiteral("Reyes, Pedro Santos");
    h.doctorName = QStringLiteral("Villanueva, Ramon Cruz");
    h.employeeCode = QStringLiteral("1001");
    h.locationId = QStringLiteral("20");
    h.cashReportDate = QStringLiteral("03/09/2026");
    h.shift = 2;
    h.senior = senior;
    h.discountLabel = QStringLiteral("29.00");
    h.discountRate = senior ? 20 : 0;
    return h;
}

}  // namespace

class TestCashSaleSave : public DbTestCase {
    Q_OBJECT

    void prepare() override { fillWard(c()); }

    int count(const QString& sql, const QVariantList& values = {}) { return c().scalar(sql, values).toInt(); }
    double stock(const char* item) { return mainStock(c(), item); }
    // Each cash-sale line: "receipt invoice item qty amount discount label
    // marked senior location request".
    QStringList cashLines() {
        QStringList out;
        db::Recordset rs = c().query(QStringLiteral(
            "SELECT CISlip, InvoiceRef, ItemID, Quantity, Amount, Discount, DiscountLabel, IsDiscounted, "
            "IsSenior, "
            "LocationID, RequestNum, PatientName, DoctorName, Shift FROM Inventory.tbPharmaCashStockCard "
            "ORDER BY CashLineID"));
        for (; !rs.eof(); rs.moveNext()) {
            QStringList v;
            for (const char* f : {"CISlip", "InvoiceRef", "ItemID", "Quantity", "Amount", "Discount",
                                  "DiscountLabel", "IsDiscounted", "IsSenior", "LocationID", "RequestNum"})
                v << rs.text(QLatin1String(f));
            out << v.join(QLatin1Char(' '));
        }
        return out;
    }
    QStringList counters() {
        return {QString::number(counterValue(c(), ReceiptSeries().key.toString())),
                QString::number(counterValue(c(), MedicineInvoiceSeries().key.toString())),
                QString::number(counterValue(c(), NonMedicineInvoiceSeries().key.toString()))};
    }
    // Transcribed paracetamol orders beyond the ward's three, T<from> to
    // T<to>.
    void moreOrders(int from, int to) {
        for (int n = from; n <= to; ++n)
            c().execute(
                QStringLiteral("INSERT INTO Inventory.tbInvPrescription (RequestNum, Kind, IdNum, "
                               "HospNum, RoomID, StationID, DepartmentID, GenericID, Quantity, "
                               "DoctorID, RequestDate, isAssessed) VALUES (?, 'T', ?, ?, '305', '3E', "
                               "'PH', '1010', 1, 'D0045', ?, 0)"),
                {QStringLiteral("T%1").arg(n), kAdmission, kHospNum, testrows::day(0, 8, 0)});
    }
    int openOrders() {
        return count(
            QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvPrescription WHERE Kind = 'T' AND "
                           "COALESCE(TRIM(RecordStatus), '') = ''"));
    }

private Q_SLOTS:
    // Medicines and other lines under receipts of their own, each line on
    // the stock card, among the cash-sale lines and the workstation's print
    // rows; the orders sold are served.
    void saveRows() {
        QCOMPARE(NextReceiptNumber(c()), QStringLiteral("PH00000501"));
        const QList<CashSaleLine> lines{
            sold("AMOX500", "A", 21, 252.00, 0, "T1", true), sold("GAUZE", "S", 4, 100.00, 0, "T3"),
            sold("PARA500", "B", 10, 25.00, 0, "T2"), sold("NOCLASS", "", 2, 10.00)};
        const QList<cashsales::CashReceipt> r = SaveCashSale(c(), lines, header());
        QCOMPARE(r.size(), 2);
        QCOMPARE(r[0].number + QLatin1Char(' ') + r[0].invoiceRef, QStringLiteral("PH00000501 PH71"));
        QCOMPARE(r[1].number + QLatin1Char(' ') + r[1].invoiceRef, QStringLiteral("PH00000502 SC33"));
        QCOMPARE(cashLines(), (QStringList{"PH00000501 PH71 AMOX500 21 252 0 29.00 1 1 20 T1",
                                           "PH00000501 PH71 PARA500 10 25 0 29.00 0 1 20 T2",
                                           "PH00000502 SC33 GAUZE 4 100 0 20 0 0 20 T3",
                                           "PH00000502 SC33 NOCLASS 2 10 0 20 0 0 20 "}));
        // The numbers move on past the sale's; the next sale shows the next.
        QCOMPARE(counters(), (QStringList{"503", "72", "34"}));
        QCOMPARE(NextReceiptNumber(c()), QStringLiteral("PH00000503"));
        QCOMPARE(
            count(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvStockcard WHERE RefNum = 'PH00000501' "
                                 "AND IdNum = 'PH00000501' AND HospNum = 'CASH' AND TransType = 'D'")),
            2);
        QCOMPARE(stock("AMOX500"), 79.0);
        QCOMPARE(stock("GAUZE"), 36.0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbPharmaCashPrint WHERE HostID = ?"),
                       {mdlMain::gHostID}),
                 4);
        QCOMPARE(openOrders(), 0);
    }

    // A sale takes two round trips to the server (its counters read, then
    // its writes and COMMIT), the first of a workstation's session as a
    // later one, of one line or of many on several receipts, each line
    // selling an order.
    void twoRoundTrips_data() {
        QTest::addColumn<int>("medicines");
        QTest::addColumn<int>("others");
        QTest::addColumn<int>("receipts");
        QTest::newRow("one line") << 1 << 0 << 1;
        QTest::newRow("30 lines on five receipts") << 20 << 10 << 5;
    }
    void twoRoundTrips() {
        QFETCH(int, medicines);
        QFETCH(int, others);
        QFETCH(int, receipts);
        moreOrders(4, 3 + 2 * (medicines + others));
        std::unique_ptr<db::Connection> ws = anotherWorkstation(*tdb, QStringLiteral("CASH-WS-9"));
        int order = 4;
        for (int save = 0; save < 2; ++save) {
            QList<CashSaleLine> lines;
            for (int i = 0; i < medicines + others; ++i) {
                const QByteArray request = "T" + QByteArray::number(order++);
                lines << (i < medicines ? sold("PARA500", "B", 1, 2.50, 0, request.constData())
                                        : sold("GAUZE", "S", 1, 25.00, 0, request.constData()));
            }
            const db::Pipeline::RoundTrips trips(*ws);
            const QList<cashsales::CashReceipt> r = SaveCashSale(*ws, lines, header());
            if (backend() == db::Backend::PostgreSQL) QCOMPARE(trips.count(), 2);
            QCOMPARE(r.size(), receipts);
            QCOMPARE(r.first().number, ReceiptNumberText(501 + save * receipts));
            QCOMPARE(r.last().number, ReceiptNumberText(500 + (save + 1) * receipts));
        }
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbPharmaCashStockCard")),
                 2 * (medicines + others));
        QCOMPARE(openOrders(), 3);
        QCOMPARE(stock("PARA500"), 50.0 - 2 * medicines);
        QCOMPARE(counterValue(c(), ReceiptSeries().key.toString()), qint64(501 + 2 * receipts));
    }

    // Another workstation sold, cancelled or revoked an order between the
    // sale's reads and its writes: the sale is refused in the words of
    // what became of the order, nothing of it written (its other orders
    // still open, the stock and its numbers as they were), and the lines
    // left are sold afterwards under the next receipt.
    void anOrderTakenMeanwhile_data() {
        QTest::addColumn<QString>("status");  // what the other workstation made of T1; "S": sold it
        QTest::addColumn<QString>("message");
        QTest::newRow("sold") << "S"
                              << "Transcription note T1 was already sold under official receipt PH00000501.";
        QTest::newRow("cancelled") << "C"
                                   << "Transcription note T1 was already cancelled.";
        QTest::newRow("revoked") << "R"
                                 << "Transcription note T1 was already revoked.";
    }
    void anOrderTakenMeanwhile() {
        QFETCH(QString, status);
        QFETCH(QString, message);
        std::unique_ptr<db::Connection> other = anotherWorkstation(*tdb, QStringLiteral("CASH-WS-2"));
        const bool sold1 = status == QLatin1String("S");
        const QList<CashSaleLine> lines{sold("PARA500", "B", 10, 25.00, 0, "T2"),
                                        sold("AMOX500", "A", 21, 252.00, 0, "T1"),
                                        sold("GAUZE", "S", 4, 100.00, 0, "T3")};
        std::pair<QString, int> refused;
        {
            BetweenTrips meanwhile(c(), QStringLiteral("Inventory.tbPharmaCounter"), [&] {
                if (sold1)
                    SaveCashSale(*other, {lines.at(1)}, header());
                else
                    other->execute(QStringLiteral("UPDATE Inventory.tbInvPrescription SET RecordStatus = ? "
                                                  "WHERE RequestNum = 'T1'"),
                                   {status});
            });
            refused = failureOf([&] { SaveCashSale(c(), lines, header()); });
            QVERIFY(meanwhile.ran());
            QCOMPARE(meanwhile.failure(), QString());
        }
        QCOMPARE(refused.first, message);
        QCOMPARE(refused.second, int(dbErrWorkTaken));
        QCOMPARE(cashLines(),
                 sold1 ? QStringList{"PH00000501 PH71 AMOX500 21 252 0 29.00 0 1 20 T1"} : QStringList());
        QCOMPARE(counters(), sold1 ? (QStringList{"502", "72", "33"}) : (QStringList{"501", "71", "33"}));
        QCOMPARE(stock("PARA500"), 50.0);
        QCOMPARE(stock("GAUZE"), 40.0);
        QCOMPARE(openOrders(), 2);
        const QList<cashsales::CashReceipt> r = SaveCashSale(c(), {lines.at(0), lines.at(2)}, header());
        QCOMPARE(r.first().number, sold1 ? QStringLiteral("PH00000502") : QStringLiteral("PH00000501"));
        QCOMPARE(openOrders(), 0);
    }

    // A receipt number a cash line got between the sale's reads and its
    // writes (a program that keeps no counter) is passed over.
    void aReceiptUsedMeanwhileIsPassedOver() {
        std::unique_ptr<db::Connection> other = anotherWorkstation(*tdb);
        QList<cashsales::CashReceipt> r;
        {
            BetweenTrips meanwhile(c(), QStringLiteral("Inventory.tbPharmaCounter"), [&] {
                other->execute(
                    QStringLiteral("INSERT INTO Inventory.tbPharmaCashStockCard (CISlip, ItemID) VALUES "
                                   "('PH00000501', 'X')"));
            });
            r = SaveCashSale(c(), {sold("PARA500", "B", 1, 2.50)}, header());
            QVERIFY(meanwhile.ran());
        }
        QCOMPARE(r.first().number, QStringLiteral("PH00000502"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbPharmaCashStockCard WHERE CISlip = "
                                      "'PH00000501'")),
                 1);
        QCOMPARE(counters(), (QStringList{"503", "72", "33"}));
    }

    // Another workstation's sale holds the receipt counter past the lock
    // wait (PostgreSQL): the sale is told which numbers are held and that
    // nothing of it was kept.
    void aHeldReceiptCounterIsNamed() {
        if (backend() != db::Backend::PostgreSQL) QSKIP("a server's lock wait");
        std::unique_ptr<db::Connection> holder = anotherWorkstation(*tdb);
        std::unique_ptr<db::Connection> saver = anotherWorkstation(*tdb, QStringLiteral("CASH-WS-3"));
        db::Transaction holding(*holder);
        db::claimNumber(*holder, ReceiptSeries());
        saver->execute(QStringLiteral("SET lock_timeout = 200"));
        const auto [message, number] =
            failureOf([&] { SaveCashSale(*saver, {sold("PARA500", "B", 1, 2.50, 0, "T2")}, header()); });
        QCOMPARE(message,
                 QStringLiteral("Another workstation is holding the official receipt numbers.  Nothing of "
                                "this official receipt was kept; save it again in a moment.  If this "
                                "message comes again, ask the EDP staff to find the session that holds "
                                "them on the server."));
        QCOMPARE(number, int(dbErrHeld));
        QCOMPARE(cashLines(), QStringList());
        QCOMPARE(openOrders(), 3);
    }

    // The answer to the sale's COMMIT lost, and the server out of reach:
    // whether the sale is on file is not known, and the pharmacist is sent
    // to look for it by its buyer, amount and time, not by its receipt's
    // number, which the next sale takes when this one was not kept.
    void aSaleWhoseOutcomeIsNotKnownIsToldByWhatItHolds() {
        if (backend() != db::Backend::PostgreSQL) QSKIP("an answer lost on its way from a server");
        const QString message = unknownOutcomeOf(tdb->settings(), [](db::Connection& workstation) {
            SaveCashSale(workstation, {sold("PARA500", "B", 10, 25.00), sold("GAUZE", "S", 4, 100.00)},
                         header());
        });
        QCOMPARE(message, unknownOutcomeText(QStringLiteral(
                              "2 official receipts of Reyes, Pedro Santos for 125.00 in all")));
    }

    // What each line sends the posting procedure.
    void receiptLineValues() {
        cashsales::CashReceipt medicine{true, {1}, QStringLiteral("PH00000501"), QStringLiteral("PH71")};
        cashsales::CashReceipt other{false, {2}, QStringLiteral("PH00000502"), QStringLiteral("SC33")};
        CashSaleHeader h = header();
        h.locationId = QStringLiteral("186");
        const CashSaleLine l = sold("AMOX500", "A", 2, 24.00, 6.5, "T1", true);
        const QString today = QStringLiteral("03/09/2026");
        const QVariantList m = ReceiptLine(l, medicine, h, today).values();
        QCOMPARE(m.size(), 33);
        const QVariantList o = ReceiptLine(l, other, h, today).values();
        // value (1-based): medicine, other
        const QList<std::tuple<int, QString, QString>> expected{
            {1, "PH", "PH"},
            {2, "CASH", "CASH"},
            {3, "PH00000501", "PH00000502"},
            {4, "AMOX500", "AMOX500"},
            {5, today, today},
            {7, "PH00000501", "PH00000502"},
            {8, "2", "2"},
            {10, "24", "24"},
            {11, "1001", "1001"},
            {12, "remark T1", "remark T1"},
            {13, "*", "*"},
            {14, "D", "D"},
            {16, "20", "186"},
            {18, "OP", "OP"},
            {20, "T1", "T1"},
            {21, "O", "O"},
            {23, "1", "1"},
            {24, "29.00", "20"},
            {25, "1", "1"},
            {27, "PH71", "SC33"},
            {28, "03/09/2026", "03/09/2026"},
            {29, "2", "2"},
            {30, "1", "0"},
            {31, "6.50", "6.50"},
            {33, "Villanueva, Ramon Cruz", "Villanueva, Ramon Cruz"}};
        for (const auto& [n, med, oth] : expected) {
            QCOMPARE(m.at(n - 1).toString(), med);
            QCOMPARE(o.at(n - 1).toString(), oth);
        }
        // A walk-in buyer's lines are kept under "CASH"; no rate, no label.
        h.patientName = QStringLiteral("CASH");
        h.discountRate = 0;
        QCOMPARE(ReceiptLine(l, medicine, h, today).values().at(2).toString(), QStringLiteral("CASH"));
        QCOMPARE(ReceiptLine(l, other, h, today).values().at(23).toString(), QString());
    }

    // Receipt numbers some posted line already carries are skipped, as many
    // as there are; the invoice series know no such check.
    void usedReceiptsSkipped() {
        for (const char* used : {"PH00000501", "PH00000502", "PH00000504"})
            c().execute(QStringLiteral(
                            "INSERT INTO Inventory.tbPharmaCashStockCard (CISlip, ItemID) VALUES (?, 'X')"),
                        {QString::fromLatin1(used)});
        QCOMPARE(NextReceiptNumber(c()), QStringLiteral("PH00000503"));
        QList<CashSaleLine> lines;
        for (int i = 0; i < 7; ++i) lines << sold("PARA500", "B", 1, 2.50);
        const QList<cashsales::CashReceipt> r = SaveCashSale(c(), lines, header(false));
        QCOMPARE(r.size(), 2);
        QCOMPARE(r[0].number, QStringLiteral("PH00000503"));
        QCOMPARE(r[0].rows.size(), 6);
        QCOMPARE(r[1].number, QStringLiteral("PH00000505"));
        QCOMPARE(r[1].invoiceRef, QStringLiteral("PH72"));
        QCOMPARE(counters(), (QStringList{"506", "73", "33"}));
    }

    // Only this workstation's earlier print rows give way to the new sale.
    void printRowsOfThisWorkstation() {
        const QString sql =
            QStringLiteral("INSERT INTO Inventory.tbPharmaCashPrint (HostID, ORNumber) VALUES (?, ?)");
        c().execute(sql, {mdlMain::gHostID, QStringLiteral("PH00000400")});
        c().execute(sql, {QStringLiteral("OTHER-WS"), QStringLiteral("PH00000401")});
        SaveCashSale(c(), {sold("PARA500", "B", 1, 2.50)}, header());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbPharmaCashPrint WHERE ORNumber = "
                                      "'PH00000400'")),
                 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbPharmaCashPrint WHERE ORNumber = "
                                      "'PH00000401'")),
                 1);
    }

    // A failure part way (the print rows cannot be written) leaves no line,
    // no number taken, the stock and the orders as they were.
    void failureLeavesNothing() {
        const QList<CashSaleLine> lines{sold("AMOX500", "A", 21, 252.00, 0, "T1"),
                                        sold("GAUZE", "S", 4, 100.00, 0, "T3")};
        {
            accessfixture::TableOutage outage(tdb->owner(), QStringLiteral("Inventory"),
                                              QStringLiteral("tbPharmaCashPrint"));
            try {
                SaveCashSale(c(), lines, header());
                QFAIL("the sale was saved");
            } catch (const AppError& e) {
                QCOMPARE(e.source(), QStringLiteral("mdlMain.DeleteCashPrint"));
            }
        }
        QCOMPARE(cashLines(), QStringList());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvStockcard")), 0);
        QCOMPARE(counters(), (QStringList{"501", "71", "33"}));
        QCOMPARE(stock("AMOX500"), 100.0);
        QCOMPARE(openOrders(), 3);
        // Once the table is back the same sale goes through.
        QCOMPARE(SaveCashSale(c(), lines, header()).first().number, QStringLiteral("PH00000501"));
    }

    // A line or a header the sale cannot keep is refused before anything
    // is written, in the same words on both backends: a figure that is not
    // a finite number, below zero or beyond its column, a buyer's or
    // doctor's name longer than the receipt keeps (quoted to 40
    // characters), a cash day that is no date.
    void refusesWhatCannotBeKept_data() {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("buyer");
        QTest::addColumn<QString>("doctor");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("message");
        const QString buyer = header().patientName, doctor = header().doctorName,
                      day = header().cashReportDate;
        QTest::newRow("negative quantity") << -5.0 << 10.0 << buyer << doctor << day
                                           << "The quantity cannot be saved: it is below zero (-5).";
        QTest::newRow("NaN quantity") << std::nan("") << 10.0 << buyer << doctor << day
                                      << "The quantity cannot be saved: it is not a number (NaN).";
        QTest::newRow("infinite amount") << 1.0 << -std::numeric_limits<double>::infinity() << buyer << doctor
                                         << day << "The amount cannot be saved: it is infinite (-inf).";
        QTest::newRow("amount beyond money")
            << 1.0 << 5e15 << buyer << doctor << day
            << "The amount cannot be saved: 5e+15 is more than it may be (at most 9999999999.99).";
        // Money the sale grid cannot show.
        for (const auto& [name, amount, why] : testsupport::impossibleMoney())
            QTest::addRow("amount %s", name) << 1.0 << amount << buyer << doctor << day
                                             << QStringLiteral("The amount cannot be saved: ") + why;
        QTest::newRow("buyer ten thousand long")
            << 1.0 << 10.0 << QStringLiteral("Reyes ") + QString(9997, QLatin1Char('q')) << doctor << day
            << "The buyer's name cannot be saved: \"Reyes qqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqq...\" is 10003 "
               "characters long; it can hold at most 100.";
        QTest::newRow("doctor one too long") << 1.0 << 10.0 << buyer << QString(101, QLatin1Char('d')) << day
                                             << "The doctor's name cannot be saved: "
                                                "\"dddddddddddddddddddddddddddddddddddddddd...\" is 101 "
                                                "characters long; it can hold at most 100.";
        // What the sale screen's five-character quantity cannot be.
        for (const auto& [name, quantity, why] : testsupport::impossibleQuantities())
            QTest::addRow("quantity %s", name) << quantity << 10.0 << buyer << doctor << day
                                               << QStringLiteral("The quantity cannot be saved: ") + why;
        QTest::newRow("buyer holding a NUL")
            << 1.0 << 10.0 << QStringLiteral("Reyes") + QChar(u'\0') + QStringLiteral("Juan") << doctor << day
            << "The buyer's name cannot be saved: it holds a character that cannot be stored (a NUL "
               "character).";
        QTest::newRow("day of month 45") << 1.0 << 10.0 << buyer << doctor << "13/45/2026"
                                         << "The cash report date \"13/45/2026\" is not a date (mm/dd/yyyy).";
        QTest::newRow("day as text") << 1.0 << 10.0 << buyer << doctor << "today"
                                     << "The cash report date \"today\" is not a date (mm/dd/yyyy).";
        QTest::newRow("no day") << 1.0 << 10.0 << buyer << doctor << ""
                                << "The cash report date \"\" is not a date (mm/dd/yyyy).";
    }
    void refusesWhatCannotBeKept() {
        QFETCH(double, quantity);
        QFETCH(double, amount);
        QFETCH(QString, buyer);
        QFETCH(QString, doctor);
        QFETCH(QString, day);
        QFETCH(QString, message);
        CashSaleHeader h = header();
        h.patientName = buyer;
        h.doctorName = doctor;
        h.cashReportDate = day;
        // A good line first: it must not land either.
        const QList<CashSaleLine> lines{sold("PARA500", "B", 2, 5.00),
                                        sold("AMOX500", "A", quantity, amount)};
        QCOMPARE(failureOf([&] { SaveCashSale(c(), lines, h); }).first, message);
        QCOMPARE(cashLines(), QStringList());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvStockcard")), 0);
        QCOMPARE(counters(), (QStringList{"501", "71", "33"}));
        QCOMPARE(stock("AMOX500"), 100.0);
    }

    // A line's discount is money the grid can show, refused as what it is
    // before the line writes it as text (an infinite one once read "1.00",
    // a not-a-number one "-1"); the figures at the edges are kept.
    void aDiscountIsBoundedAsTheGridBoundsIt_data() {
        QTest::addColumn<double>("discount");
        QTest::addColumn<QString>("message");
        for (const auto& [name, discount, why] : testsupport::impossibleMoney())
            QTest::addRow("%s", name) << discount << QStringLiteral("The discount cannot be saved: ") + why;
        for (const auto& [name, discount] : testsupport::possibleMoney())
            QTest::addRow("%s", name) << discount << QString();
    }
    void aDiscountIsBoundedAsTheGridBoundsIt() {
        QFETCH(double, discount);
        QFETCH(QString, message);
        CashSaleLine discounted = sold("AMOX500", "A", 2, 5.00);
        discounted.discount = discount;
        const QList<CashSaleLine> lines{sold("PARA500", "B", 2, 5.00), discounted};
        const auto saved = failureOf([&] { SaveCashSale(c(), lines, header()); });
        if (message.isEmpty()) {
            QCOMPARE(saved.second, 0);
            QCOMPARE(c().scalar(QStringLiteral("SELECT Discount FROM Inventory.tbPharmaCashStockCard WHERE "
                                               "ItemID = 'AMOX500'"))
                         .toDouble(),
                     std::round(discount * 100) / 100);  // kept to the cent, as the line writes it
            return;
        }
        QCOMPARE(saved.first, message);
        QCOMPARE(cashLines(), QStringList());
        QCOMPARE(counters(), (QStringList{"501", "71", "33"}));
    }

    // The sale's rate is a per cent, refused as what it is before the
    // other lines write it as their label (150, -1, NaN and infinity were
    // once kept as "150", "-1", "-1.#IND" and "1.#INF"); none and all of it
    // are kept, none as no label.
    void theRateIsAPerCent_data() {
        QTest::addColumn<double>("rate");
        QTest::addColumn<QString>("message");
        for (const auto& [name, rate, why] : testsupport::impossiblePercents())
            QTest::addRow("%s", name) << rate << QStringLiteral("The discount rate cannot be saved: ") + why;
        for (const auto& [name, rate] : testsupport::possiblePercents())
            QTest::addRow("%s", name) << rate << QString();
    }
    void theRateIsAPerCent() {
        QFETCH(double, rate);
        QFETCH(QString, message);
        CashSaleHeader h = header(false);
        h.discountRate = rate;
        const QList<CashSaleLine> lines{sold("PARA500", "B", 2, 5.00), sold("GAUZE", "S", 4, 100.00)};
        const auto saved = failureOf([&] { SaveCashSale(c(), lines, h); });
        if (message.isEmpty()) {
            QCOMPARE(saved.second, 0);
            QCOMPARE(c().scalar(QStringLiteral("SELECT DiscountLabel FROM Inventory.tbPharmaCashStockCard "
                                               "WHERE ItemID = 'GAUZE'"))
                         .toString(),
                     rate == 0 ? QString() : QStringLiteral("100"));
            return;
        }
        QCOMPARE(saved.first, message);
        QCOMPARE(cashLines(), QStringList());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvStockcard")), 0);
        QCOMPARE(counters(), (QStringList{"501", "71", "33"}));
    }

    // A shift the hospital does not have is refused before anything is
    // written, a second sale of the most a line may be leaves a finite stock.
    void refusesAShiftTheHospitalHasNot_data() {
        QTest::addColumn<int>("shift");
        QTest::addColumn<QString>("message");
        QTest::newRow("0") << 0 << "The shift cannot be saved: 0 is less than it may be (at least 1).";
        QTest::newRow("4") << 4 << "The shift cannot be saved: 4 is more than it may be (at most 3).";
        QTest::newRow("40000") << 40000
                               << "The shift cannot be saved: 40000 is more than it may be (at most 3).";
    }
    void refusesAShiftTheHospitalHasNot() {
        QFETCH(int, shift);
        QFETCH(QString, message);
        CashSaleHeader h = header();
        h.shift = shift;
        QCOMPARE(failureOf([&] { SaveCashSale(c(), {sold("AMOX500", "A", 2, 5.00)}, h); }).first, message);
        QCOMPARE(cashLines(), QStringList());
        QCOMPARE(counters(), (QStringList{"501", "71", "33"}));
        for (int i = 0; i < 2; ++i) SaveCashSale(c(), {sold("AMOX500", "A", 99999, 5.00)}, header());
        QCOMPARE(stock("AMOX500"), 100.0 - 2 * 99999);
    }

    // Two workstations sell at once: every receipt number once, in one run,
    // each receipt with its own lines.
    void twoWorkstations() {
        SaveCashSale(c(), {sold("PARA500", "B", 1, 2.50)}, header());  // PH00000501
        constexpr int kSales = 5;
        const db::ConnectionSettings settings = tdb->settings();
        QStringList failures;
        QMutex lock;
        QSemaphore ready, go;
        QList<QStringList> numbers(2);
        std::vector<std::unique_ptr<QThread>> threads;
        for (int w = 0; w < 2; ++w) {
            threads.emplace_back(QThread::create([&, w] {
                try {
                    std::unique_ptr<db::Connection> ws = db::Connection::open(settings);
                    ws->setHostId(QStringLiteral("CASH-WS-%1").arg(w + 1));
                    ws->setClock([] { return testsupport::fixedNow(); });
                    ready.release();
                    go.acquire();
                    // Seven medicine lines: two receipts a sale.
                    QList<CashSaleLine> lines;
                    for (int i = 0; i < 7; ++i) lines << sold("PARA500", "B", 1, 2.50);
                    for (int s = 0; s < kSales; ++s)
                        for (const cashsales::CashReceipt& r : SaveCashSale(*ws, lines, header()))
                            numbers[w] << r.number;
                } catch (const AppError& e) {
                    QMutexLocker l(&lock);
                    failures << e.description();
                    ready.release();
                }
            }));
            threads.back()->start();
        }
        ready.acquire(2);
        go.release(2);
        for (auto& t : threads) QVERIFY(t->wait(240000));
        QCOMPARE(failures, QStringList());
        QSet<QString> all;
        for (const QStringList& n : numbers) {
            QCOMPARE(n.size(), 2 * kSales);
            for (const QString& number : n) all.insert(number);
        }
        QSet<QString> expected;
        for (int i = 502; i < 502 + 4 * kSales; ++i) expected.insert(ReceiptNumberText(i));
        QCOMPARE(all, expected);
        // Six lines on the first receipt of each sale, one on the second.
        db::Recordset rs =
            c().query(QStringLiteral("SELECT CISlip, COUNT(*) AS n, COUNT(DISTINCT HostID) AS hosts FROM "
                                     "Inventory.tbPharmaCashStockCard "
                                     "WHERE CISlip <> 'PH00000501' GROUP BY CISlip"));
        QMap<int, int> sizes;
        for (; !rs.eof(); rs.moveNext()) {
            QCOMPARE(rs.field(QStringLiteral("hosts")).toInt(), 1);
            ++sizes[rs.field(QStringLiteral("n")).toInt()];
        }
        QCOMPARE(sizes, (QMap<int, int>{{1, 2 * kSales}, {6, 2 * kSales}}));
        QCOMPARE(counterValue(c(), MedicineInvoiceSeries().key.toString()), qint64(72 + 4 * kSales));
    }

    // The official receipt: every receipt of the workstation's last sale,
    // with its number, invoice, lines and total; the senior remark only
    // under the senior discount; who received the money by name, as the
    // dispensers' list names the employee (the code itself where it has
    // no name).
    void receiptPrint_data() {
        QTest::addColumn<bool>("senior");
        QTest::newRow("senior") << true;
        QTest::newRow("no senior") << false;
    }
    void receiptPrint() {
        QFETCH(bool, senior);
        testrows::insert(tdb->owner(),
                         testrows::row(QStringLiteral("Build_File.tbPharmaDispenser"),
                                       {{"Code", "1001"}, {"DispenserName", "Maria L. Santos"}}));
        SaveCashSale(c(), {sold("PARA500", "B", 1, 2.50)}, header());  // an earlier sale, not printed again
        for (const QString& f : spooledPdfs(tdb->spoolFolder())) QFile::remove(tdb->spoolFolder() + "/" + f);
        SaveCashSale(c(),
                     {sold("AMOX500", "A", 21, 252.00, 0, "T1"), sold("PARA500", "B", 10, 20.00, 5.00, "T2"),
                      sold("GAUZE", "S", 4, 100.00, 0, "T3")},
                     header(senior));
        mdlMain::PrintSlip(kReceiptReport, {{QStringLiteral("@STRUSERID"), mdlMain::gHostID},
                                            {QStringLiteral("REMARKS"), ReceiptRemarks(senior, 20)},
                                            {QStringLiteral("POSITION"), mdlMain::gPosition}});
        const QString text = onlySpooledText(tdb->spoolFolder());
        for (const char* part :
             {"OFFICIAL RECEIPT", "No. PH00000502", "Invoice: PH72", "No. PH00000503", "Invoice: SC33",
              "Reyes, Pedro Santos", "Villanueva, Ramon Cruz", "Amoxicillin", "Paracetamol", "Gauze",
              "252.00", "272.00", "5.00", "100.00", "Pharmacist"})
            QVERIFY2(text.contains(QLatin1String(part)), part);
        QVERIFY(!text.contains(QLatin1String("PH00000501")));
        QCOMPARE(text.contains(QLatin1String("Senior Citizen Discount ( 20%)")), senior);
        QCOMPARE(slipField(text, QStringLiteral("Received by:")), QStringLiteral("Maria L. Santos"));
        QVERIFY(!text.contains(QLatin1String("Received by: 1001")));

        // A sale by an employee the dispensers' list does not name.
        for (const QString& f : spooledPdfs(tdb->spoolFolder())) QFile::remove(tdb->spoolFolder() + "/" + f);
        CashSaleHeader other = header(senior);
        other.employeeCode = QStringLiteral("1010");
        SaveCashSale(c(), {sold("PARA500", "B", 1, 2.50)}, other);
        mdlMain::PrintSlip(kReceiptReport, {{QStringLiteral("@STRUSERID"), mdlMain::gHostID},
                                            {QStringLiteral("REMARKS"), ReceiptRemarks(senior, 20)},
                                            {QStringLiteral("POSITION"), mdlMain::gPosition}});
        QCOMPARE(slipField(onlySpooledText(tdb->spoolFolder()), QStringLiteral("Received by:")),
                 QStringLiteral("1010"));
    }
};

PHARMACY_TEST_MAIN(TestCashSaleSave)
#include "tst_cashsalesave.moc"
