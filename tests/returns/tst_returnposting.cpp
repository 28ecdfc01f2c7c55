// Posting credit memos and adjustment slips without a window: the rows a
// document writes (stock card, number, counter, stock, late charges,
// approver, remarks, the print rows a Print/Save erases), the refusals that
// write nothing, a failure half-way, a return racing another workstation's
// on the same issued line (also between the save's reads and its writes),
// and the save's two round trips.

#include <QScopeGuard>
#include <QSemaphore>
#include <QThread>
#include <QTest>
#include <cmath>
#include <limits>
#include <tuple>
#include <utility>

#include "core/PrintStaging.h"
#include "core/mdlMain.h"
#include "platform/base/AppError.h"
#include "platform/db/Connection.h"
#include "platform/db/Pipeline.h"
#include "returns/ReturnPosting.h"
#include "returns/Returns.h"
#include "tests/core/AccessFixture.h"
#include "tests/returns/ReturnFixture.h"
#include "tests/support/ImpossibleFigures.h"
#include "tests/support/DbTestCase.h"

using namespace returns;
using namespace returnfixture;
using Outcome = returns::ReturnPostingResult::Outcome;

Q_DECLARE_METATYPE(returns::ReturnScreen)

namespace {

ReturnEntry entry(int row, const QString& slip, const QString& code, double qtyIssued, double quantity,
                  double amount) {
    return ReturnEntry{row, slip, code, qtyIssued, quantity, amount};
}

ReturnDocument inPatientDocument(const QString& patient = QStringLiteral("26000101")) {
    ReturnDocument d;
    d.screen = ReturnScreen::InPatient;
    d.hospitalNumber = QStringLiteral("H-") + patient;
    d.patientId = patient;
    d.roomNumber = QStringLiteral("201");
    d.doctorCode = QStringLiteral(" D1");
    d.remarks = QStringLiteral("Discontinued by the doctor");
    d.receivedBy = QStringLiteral("1002");
    d.employeeCode = QStringLiteral("1001");
    d.locationId = QStringLiteral("20");
    d.hostId = QStringLiteral("WS-TEST-01");
    d.shift = 2;
    d.now = testsupport::fixedNow();
    return d;
}

ReturnDocument outPatientDocument(const QString& visit = QStringLiteral("26000201B")) {
    ReturnDocument d = inPatientDocument(visit);
    d.screen = ReturnScreen::OutPatient;
    d.roomNumber.clear();
    d.doctorCode = QStringLiteral("D2");
    return d;
}

}  // namespace

class TestReturnPosting : public testsupport::DbTestCase {
    Q_OBJECT

    DrugRecord& drug() { return mdlMain::gDrug->Drug; }
    IssuedStock& issued() { return *mdlMain::gIssuedMeds; }

    int count(const QString& sql, const db::Params& params = {}) { return c().scalar(sql, params).toInt(); }
    int stockCardRows() { return count(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvStockcard")); }
    double stock(const QString& item) {
        return c()
            .scalar(QStringLiteral("SELECT StockOnHand FROM Inventory.tbInvent WHERE ItemID = ? AND "
                                   "LocationID = '20'"),
                    {item})
            .toDouble();
    }

protected:
    void prepare() override { load(c()); }
    void started() override { startSession(c()); }

private Q_SLOTS:
    // A credit memo: one stock-card line per entry under the counter's
    // number, the number taken, the counter moved past it, the stock back.
    void creditMemoWritesItsLines() {
        ReturnDocument d = inPatientDocument();
        d.entries = {entry(1, QStringLiteral("S1"), QStringLiteral("AMOX"), 10, 4, 50.00),
                     entry(3, QStringLiteral("S1 "), QStringLiteral("PARA"), 4, 0.5, 0.50)};
        const int before = stockCardRows();
        const ReturnPostingResult r = PostCreditMemo(c(), SessionReturnRules(), d);
        QCOMPARE(int(r.outcome), int(Outcome::Posted));
        QCOMPARE(r.number, QStringLiteral("CM000007"));
        QVERIFY(r.skippedRows.isEmpty());
        QCOMPARE(stockCardRows(), before + 2);

        db::Recordset rs = documentLines(c(), r.number);
        QCOMPARE(rs.recordCount(), 2);
        const QStringList same{"HospNum=H-26000101",
                               "IdNum=26000101",
                               "UserID=1001",
                               "DoctorID=D1",
                               "LocationID=20",
                               "RoomID=201",
                               "Shift=2",
                               "DeptCode1=PC",
                               "DeptCode2=PC",
                               "TransType=C",
                               "DocKind=2",
                               "ReceivedBy=1002",
                               "HostID=WS-TEST-01",
                               "Remarks=Discontinued by the doctor"};
        for (const QString& pair : same) {
            const QString column = pair.section(QLatin1Char('='), 0, 0);
            QCOMPARE(rs.text(column), pair.section(QLatin1Char('='), 1));
        }
        QVERIFY(rs.isNull(QStringLiteral("PatientType")));
        QVERIFY(rs.isNull(QStringLiteral("VerifyID")));  // nobody approved
        QCOMPARE(rs.text("RefNum"), QStringLiteral("S1"));
        QCOMPARE(rs.text("ItemID"), QStringLiteral("AMOX"));
        QCOMPARE(rs.number("Quantity"), 4.0);
        QCOMPARE(rs.number("QtyIssued"), 10.0);
        QCOMPARE(rs.number("Amount"), 50.0);
        QCOMPARE(vb::fromDb(rs.field("TransDate")), testsupport::fixedNow());
        rs.moveNext();
        QCOMPARE(rs.text("RefNum"), QStringLiteral("S1"));
        QCOMPARE(rs.text("ItemID"), QStringLiteral("PARA"));
        QCOMPARE(rs.number("Quantity"), 0.5);

        QCOMPARE(counter(c(), QStringLiteral("CreditMemo")), qint64(8));
        QCOMPARE(counter(c(), QStringLiteral("AdjustmentSlip")), qint64(3));
        QCOMPARE(stock(QStringLiteral("AMOX")), 104.0);
        QCOMPARE(stock(QStringLiteral("PARA")), 50.5);
        QVERIFY(isSaveInStockcard(c(), QStringLiteral("CM000007"), QStringLiteral("26000101")));
        // The confirmation looks at this patient's lines only.
        QVERIFY(!isSaveInStockcard(c(), QStringLiteral("CM000007"), QStringLiteral("26000201B")));
    }

    // An adjustment slip of an out-patient: its own series, no return codes,
    // the out-patient marks, and the approver written as it stands.
    void adjustmentSlipOfAnOutPatient() {
        ReturnDocument d = outPatientDocument();
        d.approver = QStringLiteral("2001");
        d.receivedBy.clear();
        d.entries = {entry(2, QStringLiteral("S3"), QStringLiteral("SYR"), 2, 1, 15.00)};
        const ReturnPostingResult r = PostAdjustmentSlip(c(), SessionReturnRules(), d);
        QCOMPARE(int(r.outcome), int(Outcome::Posted));
        QCOMPARE(r.number, QStringLiteral("AS000003"));
        const db::Recordset rs = documentLines(c(), r.number);
        QCOMPARE(rs.recordCount(), 1);
        QCOMPARE(rs.text("DocKind"), QStringLiteral("3"));
        QCOMPARE(rs.text("RoomID"), QStringLiteral("OPD"));
        QCOMPARE(rs.text("PatientType"), QStringLiteral("O"));
        QCOMPARE(rs.text("DoctorID"), QStringLiteral("D2"));
        QCOMPARE(rs.text("VerifyID"), QStringLiteral("2001"));
        for (const char* unset : {"DeptCode1", "DeptCode2", "TransType", "ReceivedBy"})
            QVERIFY2(rs.isNull(QLatin1String(unset)), unset);
        QCOMPARE(counter(c(), QStringLiteral("AdjustmentSlip")), qint64(4));
        QCOMPARE(counter(c(), QStringLiteral("CreditMemo")), qint64(7));
    }

    // Without an approval asked for, no approver is recorded on either
    // screen (the out-patient save writes the approver it has, none).
    void noApproverWithoutApproval_data() {
        QTest::addColumn<ReturnScreen>("screen");
        QTest::newRow("in-patient") << ReturnScreen::InPatient;
        QTest::newRow("out-patient") << ReturnScreen::OutPatient;
    }
    void noApproverWithoutApproval() {
        QFETCH(ReturnScreen, screen);
        const bool in = screen == ReturnScreen::InPatient;
        ReturnDocument d = in ? inPatientDocument() : outPatientDocument();
        d.entries = {in ? entry(1, QStringLiteral("S1"), QStringLiteral("AMOX"), 10, 1, 12.50)
                        : entry(1, QStringLiteral("S3"), QStringLiteral("AMOX"), 6, 1, 12.50)};
        const ReturnPostingResult r = PostCreditMemo(c(), SessionReturnRules(), d);
        const db::Recordset rs = documentLines(c(), r.number);
        QCOMPARE(rs.recordCount(), 1);
        QCOMPARE(rs.text("VerifyID"), QString());
    }

    // A number already on the stock card (another workstation used it) is
    // passed over; the save takes the next and the counter ends past it.
    void usedNumberIsSkipped() {
        insert(c(), takenBack(QStringLiteral("26000102"), QStringLiteral("PARA"), QStringLiteral("S5"),
                              QStringLiteral("CM000007"), 1, 1.00));
        ReturnDocument d = inPatientDocument();
        d.entries = {entry(1, QStringLiteral("S1"), QStringLiteral("AMOX"), 10, 1, 12.50)};
        const ReturnPostingResult r = PostCreditMemo(c(), SessionReturnRules(), d);
        QCOMPARE(r.number, QStringLiteral("CM000008"));
        QCOMPARE(documentLines(c(), QStringLiteral("CM000007")).recordCount(), 1);
        QCOMPARE(counter(c(), QStringLiteral("CreditMemo")), qint64(9));
    }

    // Closing the late-charge permit: a discharged in-patient reopened for
    // late charges and an out-patient visit open for them go back to 0;
    // nobody else's state moves.
    void lateCharges_data() {
        QTest::addColumn<ReturnScreen>("screen");
        QTest::addColumn<QString>("patient");
        QTest::addColumn<QVariant>("before");
        QTest::addColumn<QVariant>("after");
        const auto in = ReturnScreen::InPatient, out = ReturnScreen::OutPatient;
        QTest::newRow("discharged, reopened") << in << "26000102" << QVariant(-1) << QVariant(0);
        QTest::newRow("discharged, bill closed") << in << "26000103" << QVariant(1) << QVariant(1);
        QTest::newRow("not discharged, reopened") << in << "26000101" << QVariant(-1) << QVariant(-1);
        QTest::newRow("visit reopened") << out << "26000202B" << QVariant(-1) << QVariant(0);
        QTest::newRow("visit bill closed") << out << "26000204B" << QVariant(1) << QVariant(1);
    }
    void lateCharges() {
        QFETCH(ReturnScreen, screen);
        QFETCH(QString, patient);
        QFETCH(QVariant, before);
        QFETCH(QVariant, after);
        const bool in = screen == ReturnScreen::InPatient;
        const QString table =
            in ? QStringLiteral("Patient_Data.tbPatient") : QStringLiteral("Patient_Data.tbOutPatient");
        c().execute(QStringLiteral("UPDATE %1 SET LateCharges = ? WHERE IDNum = ?").arg(table),
                    {before, patient});
        insert(c(), returnfixture::issued(patient, QStringLiteral("SYR"), QStringLiteral("S9"), 3, 45.00));
        ReturnDocument d = in ? inPatientDocument(patient) : outPatientDocument(patient);
        d.entries = {entry(1, QStringLiteral("S9"), QStringLiteral("SYR"), 3, 1, 15.00)};
        QCOMPARE(int(PostCreditMemo(c(), SessionReturnRules(), d).outcome), int(Outcome::Posted));
        QCOMPARE(
            c().scalar(QStringLiteral("SELECT LateCharges FROM %1 WHERE IDNum = ?").arg(table), {patient})
                .toInt(),
            after.toInt());
    }

    // Refusals and what is left out: nothing written, no number taken.
    void nothingToPost() {
        const int before = stockCardRows();
        ReturnDocument d = inPatientDocument();
        ReturnPostingResult r = PostCreditMemo(c(), SessionReturnRules(), d);
        QCOMPARE(int(r.outcome), int(Outcome::NothingPosted));

        // Items the location does not hold are named, and nothing else posts.
        d.entries = {entry(2, QStringLiteral("S1"), QStringLiteral("AMOX"), 10, 1, 12.50)};
        d.locationId = QStringLiteral("186");
        r = PostCreditMemo(c(), SessionReturnRules(), d);
        QCOMPARE(int(r.outcome), int(Outcome::NothingPosted));
        QCOMPARE(r.skippedRows, QList<int>{2});
        QCOMPARE(stockCardRows(), before);
        QCOMPARE(counter(c(), QStringLiteral("CreditMemo")), qint64(7));
    }

    void unknownItemIsLeftOut() {
        ReturnDocument d = inPatientDocument();
        d.entries = {entry(1, QStringLiteral("S1"), QStringLiteral("AMOX"), 10, 1, 12.50),
                     entry(2, QStringLiteral("S1"), QStringLiteral("GONE"), 1, 1, 1.00)};
        const ReturnPostingResult r = PostCreditMemo(c(), SessionReturnRules(), d);
        QCOMPARE(int(r.outcome), int(Outcome::Posted));
        QCOMPARE(r.skippedRows, QList<int>{2});
        QCOMPARE(documentLines(c(), r.number).recordCount(), 1);
        QCOMPARE(SkippedLinesMessage({2, 5}),
                 QStringLiteral("The items of these lines are not found at this location and were not saved: "
                                "line 2, 5."));
    }

    // A line never gives back more than its slip issued less what came
    // back under the slip before, also when two lines of one slip and item
    // add up to more.
    void moreThanIssued_data() {
        QTest::addColumn<QList<double>>("quantities");  // slip S2, amoxicillin: 5 issued, 2 returned
        QTest::addColumn<bool>("refused");
        QTest::newRow("what is left") << QList<double>{3} << false;
        QTest::newRow("one more than is left") << QList<double>{4} << true;
        QTest::newRow("two lines adding up to more") << QList<double>{2, 2} << true;
    }
    void moreThanIssued() {
        QFETCH(QList<double>, quantities);
        QFETCH(bool, refused);
        const int before = stockCardRows();
        ReturnDocument d = inPatientDocument();
        for (int i = 0; i < quantities.size(); ++i)
            d.entries << entry(i + 1, QStringLiteral("S2"), QStringLiteral("AMOX"), 3, quantities.at(i),
                               quantities.at(i) * 12.5);
        const ReturnPostingResult r = PostAdjustmentSlip(c(), SessionReturnRules(), d);
        QCOMPARE(r.outcome == Outcome::MoreThanIssued, refused);
        if (!refused) return;
        QCOMPARE(r.refusedRow, quantities.size());
        QCOMPARE(stockCardRows(), before);
        QCOMPARE(counter(c(), QStringLiteral("AdjustmentSlip")), qint64(3));
        QCOMPARE(stock(QStringLiteral("AMOX")), 100.0);
    }

    // A figure a line cannot keep or a text longer than its column is
    // refused before anything is written: no line, no number, no stock
    // moved, in the same words on both backends.
    void impossibleValuesAreRefused_data() {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("doctor");
        QTest::addColumn<QString>("receivedBy");
        QTest::addColumn<QString>("remarks");
        QTest::addColumn<QString>("message");
        const ReturnDocument d = inPatientDocument();
        QTest::newRow("negative quantity") << -5.0 << 10.0 << d.doctorCode << d.receivedBy << d.remarks
                                           << "The quantity cannot be saved: it is below zero (-5).";
        QTest::newRow("NaN quantity") << std::nan("") << 10.0 << d.doctorCode << d.receivedBy << d.remarks
                                      << "The quantity cannot be saved: it is not a number (NaN).";
        QTest::newRow("infinite quantity")
            << std::numeric_limits<double>::infinity() << 10.0 << d.doctorCode << d.receivedBy << d.remarks
            << "The quantity cannot be saved: it is infinite (inf).";
        QTest::newRow("amount beyond money")
            << 1.0 << 1e15 << d.doctorCode << d.receivedBy << d.remarks
            << "The amount cannot be saved: 1e+15 is more than it may be (at most 9999999999.99).";
        // Money the return grids cannot show.
        for (const auto& [name, amount, why] : testsupport::impossibleMoney())
            QTest::addRow("amount %s", name) << 1.0 << amount << d.doctorCode << d.receivedBy << d.remarks
                                             << QStringLiteral("The amount cannot be saved: ") + why;
        // What the return screens' five-character quantity cannot be.
        for (const auto& [name, quantity, why] : testsupport::impossibleQuantities())
            QTest::addRow("quantity %s", name)
                << quantity << 10.0 << d.doctorCode << d.receivedBy << d.remarks
                << QStringLiteral("The quantity cannot be saved: ") + why;
        QTest::newRow("remarks holding a NUL")
            << 1.0 << 10.0 << d.doctorCode << d.receivedBy << QStringLiteral("torn") + QChar(u'\0')
            << "The remarks cannot be saved: it holds a character that cannot be stored (a NUL character).";
        QTest::newRow("doctor one too long")
            << 1.0 << 10.0 << QString(21, QLatin1Char('D')) << d.receivedBy << d.remarks
            << "The doctor cannot be saved: \"DDDDDDDDDDDDDDDDDDDDD\" is 21 characters long; it can hold at "
               "most 20.";
        QTest::newRow("received-by too long")
            << 1.0 << 10.0 << d.doctorCode << QStringLiteral("1002-1002-1002-1") << d.remarks
            << "The received-by code cannot be saved: \"1002-1002-1002-1\" is 16 characters long; it can "
               "hold at most 15.";
        QTest::newRow("remarks longer than the slip keeps")
            << 1.0 << 10.0 << d.doctorCode << d.receivedBy << QString(201, QLatin1Char('r'))
            << "The remarks cannot be saved: \"rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr...\" is 201 "
               "characters "
               "long; it can hold at most 200.";
    }
    void impossibleValuesAreRefused() {
        QFETCH(double, quantity);
        QFETCH(double, amount);
        QFETCH(QString, doctor);
        QFETCH(QString, receivedBy);
        QFETCH(QString, remarks);
        QFETCH(QString, message);
        const int before = stockCardRows();
        ReturnDocument d = inPatientDocument();
        d.doctorCode = doctor;
        d.receivedBy = receivedBy;
        d.remarks = remarks;
        // A good line first: it must not land either.
        d.entries = {entry(1, QStringLiteral("S1"), QStringLiteral("PARA"), 4, 1, 1.00),
                     entry(2, QStringLiteral("S1"), QStringLiteral("AMOX"), 10, quantity, amount)};
        QCOMPARE(testsupport::failureOf([&] { PostCreditMemo(c(), SessionReturnRules(), d); }).first,
                 message);
        QCOMPARE(stockCardRows(), before);
        QCOMPARE(counter(c(), QStringLiteral("CreditMemo")), qint64(7));
        QCOMPARE(stock(QStringLiteral("AMOX")), 100.0);
        QCOMPARE(stock(QStringLiteral("PARA")), 50.0);
    }

    // What a line's charge slip issued of the item, which the line gives
    // back from, is a line's quantity: none is refused as the quantity is,
    // on a credit memo and on an adjustment slip alike.
    void anIssuedQuantityIsALinesQuantity_data() {
        QTest::addColumn<bool>("memo");
        QTest::addColumn<double>("issued");
        QTest::addColumn<QString>("message");
        for (const bool memo : {true, false})
            for (const auto& [name, issued, why] : testsupport::impossibleQuantities())
                QTest::addRow("%s, issued %s", memo ? "credit memo" : "adjustment slip", name)
                    << memo << issued << QStringLiteral("The quantity issued cannot be saved: ") + why;
    }
    void anIssuedQuantityIsALinesQuantity() {
        QFETCH(bool, memo);
        QFETCH(double, issued);
        QFETCH(QString, message);
        const int before = stockCardRows();
        ReturnDocument d = inPatientDocument();
        d.entries = {entry(1, QStringLiteral("S1"), QStringLiteral("PARA"), 4, 1, 1.00),
                     entry(2, QStringLiteral("S1"), QStringLiteral("AMOX"), issued, 1, 12.50)};
        const auto post = [&] {
            memo ? PostCreditMemo(c(), SessionReturnRules(), d)
                 : PostAdjustmentSlip(c(), SessionReturnRules(), d);
        };
        QCOMPARE(testsupport::failureOf(post).first, message);
        QCOMPARE(stockCardRows(), before);
        QCOMPARE(stock(QStringLiteral("AMOX")), 100.0);
    }

    // A shift the hospital does not have is refused the same way.
    void aShiftTheHospitalHasNotIsRefused() {
        const int before = stockCardRows();
        for (const auto& [shift, message] :
             QList<std::pair<qint16, QString>>{
                 {0, QStringLiteral("The shift cannot be saved: 0 is less than it may be (at least 1).")},
                 {4, QStringLiteral("The shift cannot be saved: 4 is more than it may be (at most 3).")}}) {
            ReturnDocument d = inPatientDocument();
            d.shift = shift;
            d.entries = {entry(1, QStringLiteral("S1"), QStringLiteral("PARA"), 4, 1, 1.00)};
            QCOMPARE(testsupport::failureOf([&] { PostCreditMemo(c(), SessionReturnRules(), d); }).first,
                     message);
        }
        QCOMPARE(stockCardRows(), before);
        QCOMPARE(counter(c(), QStringLiteral("CreditMemo")), qint64(7));
    }

    // A failure after the lines were written leaves none of them, nor the
    // number, the counter's move or the stock's.
    void failureHalfWayLeavesNothing() {
        const int before = stockCardRows();
        ReturnDocument d = inPatientDocument(QStringLiteral("26000102"));
        d.entries = {entry(1, QStringLiteral("S5"), QStringLiteral("PARA"), 6, 2, 2.00)};
        {
            // The remarks go on the print rows after the lines are posted.
            accessfixture::TableOutage outage(tdb->owner(), QStringLiteral("Inventory"),
                                              QStringLiteral("tbPharmaCMPrint"));
            QVERIFY_THROWS_EXCEPTION(AppError, PostCreditMemo(c(), SessionReturnRules(), d));
        }
        QCOMPARE(stockCardRows(), before);
        QCOMPARE(counter(c(), QStringLiteral("CreditMemo")), qint64(7));
        QCOMPARE(stock(QStringLiteral("PARA")), 50.0);
        QCOMPARE(c().scalar(QStringLiteral("SELECT LateCharges FROM Patient_Data.tbPatient WHERE IDNum = "
                                           "'26000102'"))
                     .toInt(),
                 -1);
        // And the same save goes through once the table is back.
        QCOMPARE(int(PostCreditMemo(c(), SessionReturnRules(), d).outcome), int(Outcome::Posted));
    }

    // Another workstation takes back the last three capsules of slip S2
    // while this one saves two of them: this save waits for the other and
    // then finds nothing left, and writes nothing.
    void returnRacingAnotherWorkstation() {
        QSemaphore holding;
        QString failure;
        const db::ConnectionSettings settings = tdb->settings();
        std::unique_ptr<QThread> other(QThread::create([&] {
            try {
                std::unique_ptr<db::Connection> ws = db::Connection::open(settings);
                ws->setHostId(QStringLiteral("WS-TEST-02"));
                db::Transaction save(*ws);
                ws->query(QStringLiteral("SELECT StockCardID FROM Inventory.tbInvStockcard WHERE IdNum = "
                                         "'26000101' AND RefNum = 'S2' AND ItemID = 'AMOX' AND "
                                         "COALESCE(DocKind, 0) NOT IN (2, 3)") +
                          ws->dialect().forUpdate());
                ws->execute(QStringLiteral("INSERT INTO Inventory.tbInvStockcard (IdNum, ItemID, TransDate, "
                                           "RefNum, Quantity, Amount, DocKind, CreditMemoNum) VALUES "
                                           "('26000101', 'AMOX', ?, 'S2', 3, 37.50, 2, 'CM000900')"),
                            {testsupport::fixedNow()});
                holding.release();
                // Long enough for this workstation's save to be waiting.
                QThread::msleep(400);
                save.commit();
            } catch (const AppError& e) {
                failure = e.description();
                holding.release();
            }
        }));
        other->start();
        holding.acquire();
        ReturnDocument d = inPatientDocument();
        d.entries = {entry(1, QStringLiteral("S2"), QStringLiteral("AMOX"), 3, 2, 25.00)};
        const ReturnPostingResult r = PostCreditMemo(c(), SessionReturnRules(), d);
        QVERIFY(other->wait(60000));
        QCOMPARE(failure, QString());
        QCOMPARE(int(r.outcome), int(Outcome::MoreThanIssued));
        QCOMPARE(r.refusedRow, 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvStockcard WHERE RefNum = 'S2' AND "
                                      "DocKind = 2")),
                 2);
        QCOMPARE(counter(c(), QStringLiteral("CreditMemo")), qint64(7));
    }

    // Another workstation takes part of a line back between this save's
    // reads and its writes (on SQLite, where the save reads inside its
    // hold on the data folder, just before it): this save writes nothing
    // and is told, as if it had read it, which line gives back more than
    // is left and how much is left.  Of the other series the check among
    // the writes refuses it; of the same series its counter moved as well.
    void aLineReturnedBetweenReadsAndWrites_data() {
        QTest::addColumn<bool>("memo");
        QTest::newRow("adjustment slip, the other a credit memo") << false;
        QTest::newRow("credit memo, the other one too") << true;
    }
    void aLineReturnedBetweenReadsAndWrites() {
        QFETCH(bool, memo);
        const bool postgres = !c().dialect().isSQLite();
        const ReturnSaveRules rules = SessionReturnRules();
        std::unique_ptr<db::Connection> other = testsupport::anotherWorkstation(*tdb);
        // Two of the three capsules of slip S2 still to give back.
        ReturnDocument theirs = inPatientDocument();
        theirs.hostId = QStringLiteral("WS-TEST-02");
        theirs.entries = {entry(1, QStringLiteral("S2"), QStringLiteral("AMOX"), 3, 2, 25.00)};
        ReturnPostingResult theirResult;
        const auto otherReturns = [&] { theirResult = PostCreditMemo(*other, rules, theirs); };
        if (!postgres) otherReturns();
        bool between = postgres;
        c().setStatementObserver([&](const QString& sql, const db::Params&) {
            if (sql.contains(QStringLiteral("UPDATE Inventory.tbPharmaCounter")) &&
                std::exchange(between, false))
                otherReturns();
        });
        const auto forget = qScopeGuard([&] { c().setStatementObserver({}); });
        ReturnDocument d = inPatientDocument();
        d.entries = {entry(1, QStringLiteral("S1"), QStringLiteral("PARA"), 4, 1, 1.00),
                     entry(2, QStringLiteral("S2"), QStringLiteral("AMOX"), 3, 2, 25.00)};
        const ReturnPostingResult r =
            memo ? PostCreditMemo(c(), rules, d) : PostAdjustmentSlip(c(), rules, d);
        QVERIFY(!between);
        QCOMPARE(int(theirResult.outcome), int(Outcome::Posted));
        QCOMPARE(theirResult.number, QStringLiteral("CM000007"));
        QCOMPARE(int(r.outcome), int(Outcome::MoreThanIssued));
        QCOMPARE(r.refusedRow, 2);
        QCOMPARE(r.left, 1.0);
        QVERIFY(r.number.isEmpty());
        // Nothing of this save: the other's line alone, the stock as it
        // left it, no number of this one's series taken.
        QCOMPARE(
            count(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvStockcard WHERE DocKind IN (2, 3) AND "
                                 "(CreditMemoNum IS NULL OR CreditMemoNum <> 'CM000001')")),
            1);
        QCOMPARE(stock(QStringLiteral("AMOX")), 102.0);
        QCOMPARE(stock(QStringLiteral("PARA")), 50.0);
        QCOMPARE(counter(c(), QStringLiteral("CreditMemo")), qint64(8));
        QCOMPARE(counter(c(), QStringLiteral("AdjustmentSlip")), qint64(3));
    }

    // A save costs two round trips on PostgreSQL, the first of a session
    // as a later one, whatever its lines: what it reads (the items, what
    // each line has left, the patient's late-charge permit, the counter),
    // then its writes and COMMIT.
    void twoRoundTrips_data() {
        QTest::addColumn<ReturnScreen>("screen");
        QTest::addColumn<QString>("patient");
        QTest::addColumn<int>("lines");
        const auto in = ReturnScreen::InPatient, out = ReturnScreen::OutPatient;
        QTest::newRow("in-patient, discharged, 3 lines") << in << "26000102" << 3;
        QTest::newRow("in-patient, discharged, 150 lines") << in << "26000102" << 150;
        QTest::newRow("visit open for late charges, 3 lines") << out << "26000202B" << 3;
        QTest::newRow("visit open for late charges, 150 lines") << out << "26000202B" << 150;
    }
    void twoRoundTrips() {
        QFETCH(ReturnScreen, screen);
        QFETCH(QString, patient);
        QFETCH(int, lines);
        QList<QVariantMap> rows;
        ReturnDocument d =
            screen == ReturnScreen::InPatient ? inPatientDocument(patient) : outPatientDocument(patient);
        d.approver = QStringLiteral("2001");
        d.printSave = true;
        d.numberShown = QStringLiteral("CM000007");
        for (int i = 0; i < lines; ++i) {
            const QString code = QStringLiteral("IT%1").arg(i, 3, 10, QLatin1Char('0'));
            rows << item(code) << invent(code, QStringLiteral("20"), {{"StockOnHand", 10}})
                 << returnfixture::issued(patient, code, QStringLiteral("S9"), 2, 20.00);
            d.entries << entry(i + 1, QStringLiteral("S9"), code, 2, 1, 10.00);
        }
        insert(c(), rows);
        const ReturnSaveRules rules = SessionReturnRules();
        std::unique_ptr<db::Connection> fresh = testsupport::anotherWorkstation(*tdb);
        for (const QString& number : {QStringLiteral("CM000007"), QStringLiteral("CM000008")}) {
            const db::Pipeline::RoundTrips trips(*fresh);
            const ReturnPostingResult r = PostCreditMemo(*fresh, rules, d);
            if (!c().dialect().isSQLite()) QCOMPARE(trips.count(), 2);
            QCOMPARE(int(r.outcome), int(Outcome::Posted));
            QCOMPARE(r.number, number);
            QCOMPARE(documentLines(c(), number).recordCount(), lines);
        }
        QCOMPARE(stock(QStringLiteral("IT000")), 12.0);
    }

    // A Print/Save erases, with its lines, the print rows its employee
    // staged on this workstation for the patient under the number shown;
    // a save that is refused, or no Print/Save, erases nothing.
    void printSaveErasesTheStagedRows_data() {
        QTest::addColumn<bool>("printSave");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<bool>("erased");
        QTest::newRow("Print/Save") << true << 1.0 << true;
        QTest::newRow("Save") << false << 1.0 << false;
        QTest::newRow("Print/Save refused") << true << 4.0 << false;
    }
    void printSaveErasesTheStagedRows() {
        QFETCH(bool, printSave);
        QFETCH(double, quantity);
        QFETCH(bool, erased);
        const QString patient = QStringLiteral("26000101");
        const QString shown = QStringLiteral("CM000005");
        const auto stage = [&](db::Connection& on, const QString& user, const QString& number,
                               const QString& who) {
            mdlMain::AppendCM(on, user, number, QStringLiteral("AMOXIL"), 1, 12.5, QStringLiteral("S2"), 5,
                              who);
        };
        std::unique_ptr<db::Connection> other = testsupport::anotherWorkstation(*tdb);
        stage(c(), QStringLiteral("1001"), shown, patient);
        stage(c(), QStringLiteral("1001"), shown, patient);
        stage(c(), QStringLiteral("1002"), shown, patient);
        stage(c(), QStringLiteral("1001"), QStringLiteral("CM000004"), patient);
        stage(c(), QStringLiteral("1001"), shown, QStringLiteral("26000102"));
        stage(*other, QStringLiteral("1001"), shown, patient);
        ReturnDocument d = inPatientDocument(patient);
        d.printSave = printSave;
        d.numberShown = shown;
        d.entries = {entry(1, QStringLiteral("S2"), QStringLiteral("AMOX"), 3, quantity, 12.50 * quantity)};
        const ReturnPostingResult r = PostCreditMemo(c(), SessionReturnRules(), d);
        QCOMPARE(r.outcome == Outcome::Posted, quantity == 1.0);
        const auto staged = [&] {
            return count(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbPharmaCMPrint"));
        };
        QCOMPARE(staged(), erased ? 4 : 6);
        QCOMPARE(
            count(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbPharmaCMPrint WHERE UserID = '1001' AND "
                                 "IdNum = ? AND RefNum = ? AND HostID = ?"),
                  {patient, shown, QStringLiteral("WS-TEST-01")}),
            erased ? 0 : 2);
    }

    // The posting procedure takes exactly the values a posting record lists.
    void postingRefusesAnotherCount() {
        StockCardPosting p;
        p.idNum = QStringLiteral("26000101");
        p.itemId = QStringLiteral("AMOX");
        QVariantList values = p.values();
        QCOMPARE(values.size(), StockCardPosting::kValueCount);
        values.removeLast();
        QVERIFY_THROWS_EXCEPTION(AppError,
                                 c().call(QStringLiteral("Inventory.Drug_AppendStockCard"), values));
    }

    // What the lists offer: per slip, what was issued less what came back.
    void issuedLessWhatCameBack() {
        QCOMPARE(drug().QuantityIssued(QStringLiteral("26000101"), QStringLiteral("AMOX")), 15.0);
        QCOMPARE(drug().QuantityIssued(QStringLiteral("26000101"), QStringLiteral("SYR")), 0.0);
        QCOMPARE(drug().QuantityIssued(QStringLiteral("26000101"), QString()), 0.0);
        // What the save reads: by slip and item as given, trimmed; none of
        // an item the slip did not issue, or of another patient's slip.
        const QList<IssuedStock::SlipItem> slipItems{{QStringLiteral("S2"), QStringLiteral("AMOX")},
                                                     {QStringLiteral(" S1"), QStringLiteral("AMOX ")},
                                                     {QStringLiteral("S1"), QStringLiteral("SYR")},
                                                     {QStringLiteral("S3"), QStringLiteral("AMOX")}};
        const IssuedStock::Returnable left =
            IssuedStock::ReturnableNow(c(), QStringLiteral("26000101"), slipItems);
        QCOMPARE(left.size(), 4);
        QCOMPARE(left.value(slipItems.at(0)), 3.0);
        QCOMPARE(left.value(slipItems.at(1)), 10.0);
        QCOMPARE(left.value(slipItems.at(2)), 0.0);
        QCOMPARE(left.value(slipItems.at(3)), 0.0);
    }

    // The counters: distinct series, read without moving.
    void counters() {
        DocumentCounters& n = drug().Chargeslip;
        QCOMPARE(n.CurrentCreditMemo(), QStringLiteral("CM000007"));
        QCOMPARE(n.CurrentCreditMemo(), QStringLiteral("CM000007"));
        n.UpdateCreditMemo();
        QCOMPARE(n.CurrentCreditMemo(), QStringLiteral("CM000008"));
        QCOMPARE(n.CurrentAdjustmentSlip(), QStringLiteral("AS000003"));
        c().execute(QStringLiteral("DELETE FROM Inventory.tbPharmaCounter"));
        QCOMPARE(n.CurrentAdjustmentSlip(), QStringLiteral("AS000001"));
        n.UpdateAdjustmentSlip();
        QCOMPARE(n.CurrentAdjustmentSlip(), QStringLiteral("AS000002"));
        QCOMPARE(DocumentCounters::creditMemoCounter().text(1234567), QStringLiteral("CM1234567"));
    }
};

PHARMACY_TEST_MAIN(TestReturnPosting)
#include "tst_returnposting.moc"
