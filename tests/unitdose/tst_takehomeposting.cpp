// The take-home lines as the database gives them and takes them back: the
// load with its prices, the posting passes and their rows, the slip
// numbers, the write-back to the wards' take-home rows, the revocations,
// the prescription lines and the doctor's signature file.  On SQLite and
// PostgreSQL.

#include <QTest>

#include "core/mdlMain.h"
#include "core/mdlMainProcs.h"
#include "platform/base/AppError.h"
#include "platform/db/Pipeline.h"
#include "platform/db/Procedures.h"
#include "platform/libraries/DrugCatalog.h"
#include "tests/support/DbTestCase.h"
#include "tests/support/ImpossibleFigures.h"
#include "tests/unitdose/TakeHomeFixture.h"
#include "unitdose/TakeHomeLoad.h"
#include "unitdose/TakeHomePosting.h"
#include "unitdose/TakeHomePrint.h"

using namespace testsupport;
using namespace testrows;
using namespace takehome;

namespace {

TakeHomeLines loadLines(const QString& patient, const PriceRules& rules = {}, bool scanning = false) {
    db::Recordset requests = ListPendingPrescription(patient, true);
    const QList<TakeHomeLine> loaded =
        LoadRequestLines(mdlMain::gDrug->Drug, requests, rules, mdlMain::gLocationID, scanning);
    TakeHomeLines lines;
    lines.checkBarCode = scanning;
    lines.setLineCount(std::max<int>(1, int(loaded.size())));
    for (int i = 0; i < loaded.size(); ++i) lines.line(i + 1) = loaded.at(i);
    return lines;
}

TakeHomeHeader header(int maxLines = 15) {
    TakeHomeHeader h;
    h.hospitalNumber = QStringLiteral("H-26000301");
    h.admissionNumber = QStringLiteral("26000301");
    h.roomNumber = QStringLiteral("305");
    h.doctorCode = QStringLiteral("D1");
    h.employeeCode = QStringLiteral("1001");
    h.locationId = QStringLiteral("20");
    h.hostId = QStringLiteral("PHARM-WS-01");
    h.shift = 2;
    h.maxReceiptEntry = maxLines;
    return h;
}

// Each stock-card line posted: "slip item quantity amount".
QStringList posted(db::Connection& c) {
    db::Recordset rs = c.query(QStringLiteral(
        "SELECT RefNum, ItemID, Quantity, Amount FROM Inventory.tbInvStockcard ORDER BY StockCardID"));
    QStringList out;
    for (; !rs.eof(); rs.moveNext())
        out << QStringLiteral("%1 %2 %3 %4")
                   .arg(rs.text(QStringLiteral("RefNum")), rs.text(QStringLiteral("ItemID")),
                        vb::CStr(rs.number(QStringLiteral("Quantity"))),
                        vb::Format(rs.number(QStringLiteral("Amount")), QStringLiteral("0.00")));
    return out;
}

// The wards' take-home row: "status reference".
QString homeRow(db::Connection& c, const QString& request) {
    db::Recordset rs = c.query(
        QStringLiteral("SELECT RecordStatus, ReferenceNum FROM Station.tbNurseHomeMeds WHERE RequestNum = ?"),
        {request});
    return vb::Trim(rs.text(QStringLiteral("RecordStatus"))) + QLatin1Char(' ') +
           vb::Trim(rs.text(QStringLiteral("ReferenceNum")));
}

qint64 counter(db::Connection& c) {
    return c
        .scalar(QStringLiteral(
            "SELECT CounterValue FROM Inventory.tbPharmaCounter WHERE CounterName = 'DispensingChargeSlip'"))
        .toLongLong();
}

}  // namespace

class TestTakeHomePosting : public DbTestCase {
    Q_OBJECT

protected:
    void prepare() override { takehomefixture::load(c()); }
    void started() override { takehomefixture::startSession(c()); }

private Q_SLOTS:
    // ---- The load.

    // The requests of the patient in order, a request whose item the
    // pharmacy does not hold left out without a gap in the numbering; what
    // is left for refill is what the ward asked less what was issued under
    // the request before.
    void loadsTheOpenLines() {
        insert(c(), {takehomefixture::homeMed(QStringLiteral("H5"), QStringLiteral("26000301"),
                                              QStringLiteral("GONE"), QStringLiteral("OD"), 5,
                                              {{"RequestDate", day(0, 8, 2)}}),
                     takehomefixture::homeMed(QStringLiteral("H6"), QStringLiteral("26000301"),
                                              QStringLiteral("COTRI"), QStringLiteral("BID"), 14,
                                              {{"RecordStatus", "C"}}),
                     stockLine({{"IdNum", "26000301"},
                                {"ItemID", "METF500"},
                                {"RefNum", "0000050"},
                                {"RequestNum", "H2"},
                                {"Quantity", 20.0},
                                {"TransDate", day(-3)}})});
        const TakeHomeLines lines = loadLines(QStringLiteral("26000301"));
        QCOMPARE(lines.lineCount(), 3);
        QStringList shown;
        for (int r = 1; r <= 3; ++r) {
            QStringList cells;
            for (int col : {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 12, 16, 24}) cells << lines.cellText(r, col);
            shown << cells.join(QLatin1Char('|'));
        }
        QCOMPARE(shown, QStringList({
                            "1|AMLO5|Amlodipine 5 mg tablet|OD|30|30|200|255.00|8.5|H1|N104|AMLO5|0",
                            "2|METF500|Metformin 500 mg tablet|BID|40|40|50|200.00|5|H2|N104|METF500|0",
                            "3|HYDRO|Hydrocortisone 100 mg vial|OD|2|2|10|350.00|160|H3|N104|HYDRO|175",
                        }));
        QVERIFY(lines.line(3).fixedPriceMark);
        QVERIFY(!lines.line(1).fixedPriceMark);
        QCOMPARE(lines.line(1).requestDate, vb::dateTimeText(day(0, 8, 0)));
        QCOMPARE(lines.amountTotal(), 805.0);
    }

    // With bar-code checking each line waits for its scan and expects its
    // item's bar code.
    void loadsForScanning() {
        const TakeHomeLines lines = loadLines(QStringLiteral("26000301"), {}, true);
        QCOMPARE(lines.cellText(1, 26), QStringLiteral("4806503220512"));
        QCOMPARE(lines.cellText(1, 27), QStringLiteral("0"));
        QCOMPARE(lines.cellText(3, 26), QString());
        QCOMPARE(lines.line(2).scanMark, ScanMark::Unchecked);
        QVERIFY(!lines.CanSave());
    }

    // The room mark-up and the mark-up group price the loaded lines.
    void loadsWithMarkUps() {
        const TakeHomeLines room = loadLines(QStringLiteral("26000301"), {true, false, 20});
        QCOMPARE(room.cellText(1, 9), QStringLiteral("10.2"));
        QCOMPARE(room.cellText(1, 7), QStringLiteral("306.00"));
        // Rate A 4.25 with 20 per cent: 5.10 a tablet.
        const TakeHomeLines group = loadLines(QStringLiteral("26000301"), {false, true, 0});
        QCOMPARE(group.cellText(1, 9), QStringLiteral("5.10"));
        QCOMPARE(group.cellText(1, 7), QStringLiteral("153.00"));
        // The fixed charge goes before either.
        QCOMPARE(group.cellText(3, 7), QStringLiteral("350.00"));
    }

    // ---- The posting passes.

    // Slips of the hospital's number of lines each, numbered by the
    // dispensing counter (a number already on the stock card skipped); the
    // first pass goes on with the slip the patient's take-home rows carry.
    // The whole save costs two round trips on PostgreSQL, whatever its
    // slips (where no number it takes was found used).
    void passes_data() {
        QTest::addColumn<int>("maxLines");
        QTest::addColumn<QString>("reference");  // an earlier take-home slip of the patient
        QTest::addColumn<QString>("usedSlip");   // a number already on the stock card
        QTest::addColumn<QStringList>("slips");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<qint64>("counterAfter");
        QTest::newRow("one slip") << 15 << ""
                                  << "" << QStringList{"0000120"}
                                  << QStringList{"0000120 AMLO5 30 255.00", "0000120 METF500 60 300.00",
                                                 "0000120 HYDRO 2 350.00"}
                                  << qint64(121);
        QTest::newRow("two slips of two")
            << 2 << ""
            << "" << QStringList{"0000120", "0000121"}
            << QStringList{"0000120 AMLO5 30 255.00", "0000120 METF500 60 300.00", "0000121 HYDRO 2 350.00"}
            << qint64(122);
        QTest::newRow("used number skipped")
            << 15 << ""
            << "0000120" << QStringList{"0000121"}
            << QStringList{"0000121 AMLO5 30 255.00", "0000121 METF500 60 300.00", "0000121 HYDRO 2 350.00"}
            << qint64(122);
        // The earlier slip goes on with the first pass only: the second
        // pass draws a number, and the counter moves for it alone.
        QTest::newRow("the patient's slip, then a new one")
            << 2 << "0000077"
            << "" << QStringList{"0000077", "0000120"}
            << QStringList{"0000077 AMLO5 30 255.00", "0000077 METF500 60 300.00", "0000120 HYDRO 2 350.00"}
            << qint64(121);
    }
    void passes() {
        QFETCH(int, maxLines);
        QFETCH(QString, reference);
        QFETCH(QString, usedSlip);
        QFETCH(QStringList, slips);
        QFETCH(QStringList, lines);
        QFETCH(qint64, counterAfter);
        if (!reference.isEmpty())
            insert(c(), takehomefixture::homeMed(
                            QStringLiteral("H0"), QStringLiteral("26000301"), QStringLiteral("COTRI"),
                            QStringLiteral("BID"), 14,
                            {{"RecordStatus", "P"}, {"ReferenceNum", reference}, {"RequestDate", day(-5)}}));
        if (!usedSlip.isEmpty())
            insert(
                c(),
                stockLine(
                    {{"IdNum", "26000999"}, {"ItemID", "COTRI"}, {"RefNum", usedSlip}, {"Quantity", 1.0}}));
        TakeHomeLines entry = loadLines(QStringLiteral("26000301"));
        QStringList printedAfter;
        const db::Pipeline::RoundTrips trips(c());
        int savedIn = 0;
        const TakeHomeSaveResult result =
            PostTakeHome(mdlMain::gDrug->Drug, entry, header(maxLines), [&](const QStringList& slips) {
                savedIn = trips.count();
                for (const QString& slip : slips) {
                    // Each pass has committed when its slip is handed over.
                    printedAfter << slip + QLatin1Char(':') +
                                        QString::number(
                                            c().scalar(QStringLiteral(
                                                           "SELECT COUNT(*) FROM "
                                                           "Inventory.tbInvStockcard WHERE RefNum = ?"),
                                                       {slip})
                                                .toInt());
                }
            });
        if (!c().dialect().isSQLite() && usedSlip.isEmpty()) QCOMPARE(savedIn, 2);
        QCOMPARE(result.slips, slips);
        QVERIFY(result.handled);
        QVERIFY(result.notPosted.isEmpty());
        QStringList got = posted(c());
        got.removeAll(QStringLiteral("%1 COTRI 1 0.00").arg(usedSlip));
        QCOMPARE(got, lines);
        QCOMPARE(counter(c()), counterAfter);
        QCOMPARE(printedAfter.size(), slips.size());
        for (int i = 1; i <= 3; ++i) QVERIFY(entry.line(i).posted);
        QVERIFY(!entry.CheckUnPrinted());
        // Every line went home in full: the wards' rows are closed under the
        // slip their item was posted under.
        QCOMPARE(homeRow(c(), QStringLiteral("H1")), QStringLiteral("P ") + slips.first());
        QCOMPARE(homeRow(c(), QStringLiteral("H3")), QStringLiteral("P ") + slips.last());
        // The stock at the pharmacy went down.
        QCOMPARE(
            c().scalar(QStringLiteral("SELECT StockOnHand FROM Inventory.tbInvent WHERE ItemID = 'AMLO5'"))
                .toDouble(),
            170.0);
        // What the stock card says of a line.
        db::Recordset rs = c().query(QStringLiteral(
            "SELECT HospNum, IdNum, DosageID, DoctorID, LocationID, RoomID, Shift, UserID, RequestNum, "
            "OrigItemID, "
            "HostID, SourceKind, VerifyID FROM Inventory.tbInvStockcard WHERE ItemID = 'METF500'"));
        QCOMPARE(QStringList({rs.text("HospNum"), rs.text("IdNum"), rs.text("DosageID"), rs.text("DoctorID"),
                              rs.text("LocationID"), rs.text("RoomID"), rs.text("Shift"), rs.text("UserID"),
                              rs.text("RequestNum"), rs.text("OrigItemID"), rs.text("HostID"),
                              rs.text("SourceKind"), rs.text("VerifyID")}),
                 QStringList({"H-26000301", "26000301", "BID", "D1", "20", "305", "2", "1001", "H2",
                              "METF500", "PHARM-WS-01", "1", ""}));
    }

    // A line issued short of what is left keeps its row open (with the
    // slip), and what is left for refill goes down by what was issued.
    void partialIssue() {
        TakeHomeLines entry = loadLines(QStringLiteral("26000301"));
        entry.line(1).issued = 10.0;
        entry.line(1).amount = 85.0;
        PostTakeHome(mdlMain::gDrug->Drug, entry, header(), {});
        QCOMPARE(homeRow(c(), QStringLiteral("H1")), QStringLiteral(" 0000120"));
        QCOMPARE(homeRow(c(), QStringLiteral("H2")), QStringLiteral("P 0000120"));
        const TakeHomeLines again = loadLines(QStringLiteral("26000301"));
        QCOMPARE(again.lineCount(), 1);
        QCOMPARE(again.cellText(1, 1), QStringLiteral("AMLO5"));
        QCOMPARE(again.cellText(1, 4), QStringLiteral("20"));
    }

    // A closed row of the same item is not rewritten by a later slip.
    void closedRowsKeepTheirSlip() {
        insert(c(), takehomefixture::homeMed(
                        QStringLiteral("H0"), QStringLiteral("26000301"), QStringLiteral("AMLO5"),
                        QStringLiteral("OD"), 30,
                        {{"RecordStatus", "C"}, {"ReferenceNum", ""}, {"RequestDate", day(-9)}}));
        TakeHomeLines entry = loadLines(QStringLiteral("26000301"));
        PostTakeHome(mdlMain::gDrug->Drug, entry, header(), {});
        QCOMPARE(homeRow(c(), QStringLiteral("H0")), QStringLiteral("C "));
        QCOMPARE(homeRow(c(), QStringLiteral("H1")), QStringLiteral("P 0000120"));
    }

    // The cancelled lines' requests are revoked with every pass; a save of
    // cancelled lines only runs no pass and revokes nothing.
    void cancelledLines_data() {
        QTest::addColumn<bool>("allCancelled");
        QTest::newRow("one cancelled") << false;
        QTest::newRow("all cancelled") << true;
    }
    void cancelledLines() {
        QFETCH(bool, allCancelled);
        TakeHomeLines entry = loadLines(QStringLiteral("26000301"));
        // Its code was changed before it was cancelled: the cancellation by
        // item found nothing open, the request is still open.
        CancelLine(entry.line(2));
        if (allCancelled) {
            CancelLine(entry.line(1));
            CancelLine(entry.line(3));
        }
        const TakeHomeSaveResult result = PostTakeHome(mdlMain::gDrug->Drug, entry, header(1), {});
        QCOMPARE(homeRow(c(), QStringLiteral("H2")),
                 allCancelled ? QStringLiteral(" ") : QStringLiteral("R "));
        QCOMPARE(result.slips, allCancelled ? QStringList() : QStringList({"0000120", "0000121"}));
        QCOMPARE(posted(c()).size(), allCancelled ? 0 : 2);
        QCOMPARE(counter(c()), allCancelled ? qint64(120) : qint64(122));
    }

    // A line whose item the pharmacy no longer holds is not posted; the
    // passes end once one posts nothing, naming it, instead of looping.
    void notFoundEndsThePasses() {
        TakeHomeLines entry = loadLines(QStringLiteral("26000301"));
        c().execute(QStringLiteral("DELETE FROM Inventory.tbInvent WHERE ItemID = 'METF500'"));
        // Two lines a slip: the line not found takes the second place of
        // the first slip and the first of the second.
        const TakeHomeSaveResult result = PostTakeHome(mdlMain::gDrug->Drug, entry, header(2), {});
        QCOMPARE(result.slips, QStringList({"0000120", "0000121"}));
        QCOMPARE(posted(c()), QStringList({"0000120 AMLO5 30 255.00", "0000121 HYDRO 2 350.00"}));
        QCOMPARE(result.notFound, QList<int>({2}));
        QCOMPARE(result.notPosted, QList<int>({2}));
        QCOMPARE(NotPostedMessage(result),
                 QStringLiteral(
                     "The items of these lines are not found at this location and were not saved: line 2."));
        QCOMPARE(homeRow(c(), QStringLiteral("H2")), QStringLiteral(" "));
    }

    // A hospital that never set its number of lines per slip posts nothing.
    void noLinesPerSlip() {
        TakeHomeLines entry = loadLines(QStringLiteral("26000301"));
        const TakeHomeSaveResult result = PostTakeHome(mdlMain::gDrug->Drug, entry, header(0), {});
        QVERIFY(result.slips.isEmpty());
        QCOMPARE(result.notPosted, QList<int>({1, 2, 3}));
        QVERIFY(NotPostedMessage(result).startsWith(QStringLiteral("These lines were not saved")));
        QVERIFY(posted(c()).isEmpty());
        QCOMPARE(counter(c()), qint64(120));
    }

    // The approving supervisor on each line, and the stock prompt's answer
    // logged for the lines that carry one.
    void approverAndAnswers() {
        TakeHomeLines entry = loadLines(QStringLiteral("26000301"));
        entry.line(2).logChoice = QStringLiteral("Proceed With Transaction");
        TakeHomeHeader h = header();
        h.approver = QStringLiteral("2001");
        PostTakeHome(mdlMain::gDrug->Drug, entry, h, {});
        QCOMPARE(c().scalar(QStringLiteral(
                                "SELECT COUNT(*) FROM Inventory.tbInvStockcard WHERE VerifyID = '2001'"))
                     .toInt(),
                 3);
        db::Recordset log =
            c().query(QStringLiteral("SELECT Choice, ItemID, Quantity, StockOnHand, EmployeeID FROM "
                                     "Inventory.tbPharmaChoiceLog"));
        QCOMPARE(log.recordCount(), 1);
        QCOMPARE(QStringList({log.text("Choice"), log.text("ItemID"), log.text("Quantity"),
                              log.text("StockOnHand"), log.text("EmployeeID")}),
                 QStringList({"Proceed With Transaction", "METF500", "60", "50", "1001"}));
    }

    // A line's amount that no grid can show stops the pass before its slip
    // begins: nothing posted, no number taken, the ward's row open.  (A line
    // without an amount above 0 is charged at the in-patient price.)
    void anAmountNoGridShowsIsRefused_data() { impossibleLineAmountRows(); }
    void anAmountNoGridShowsIsRefused() {
        QFETCH(double, amount);
        QFETCH(QString, message);
        TakeHomeLines entry = loadLines(QStringLiteral("26000301"));
        entry.line(2).amount = amount;
        QCOMPARE(failureOf([&] { PostTakeHome(mdlMain::gDrug->Drug, entry, header(), {}); }).first, message);
        QVERIFY(posted(c()).isEmpty());
        QCOMPARE(counter(c()), qint64(120));
        QCOMPARE(homeRow(c(), QStringLiteral("H2")), QStringLiteral(" "));
    }

    // A failure half-way through the second pass leaves nothing of the
    // save: the first pass is taken back with it, the numbers given back,
    // every line waiting and no slip printed.
    void failureUndoesTheSave() {
        TakeHomeLines entry = loadLines(QStringLiteral("26000301"));
        entry.line(3).logChoice = QStringLiteral("Proceed With Transaction");
        db::ProcedureRegistry::add(QStringLiteral("Inventory.sp_Pharma_LogChoice"), [](db::ProcCall&) {
            throw AppError(QString(), QStringLiteral("The choice log is full."), 1105);
        });
        QStringList slips;
        const auto failure = failureOf([&] {
            PostTakeHome(mdlMain::gDrug->Drug, entry, header(2),
                         [&](const QStringList& posted) { slips << posted; });
        });
        QCOMPARE(failure.first, QStringLiteral("The choice log is full."));
        QVERIFY(slips.isEmpty());
        QVERIFY(posted(c()).isEmpty());
        QVERIFY(!entry.line(1).posted && !entry.line(2).posted && !entry.line(3).posted);
        QCOMPARE(counter(c()), qint64(120));
        QCOMPARE(homeRow(c(), QStringLiteral("H1")), QStringLiteral(" "));
        QCOMPARE(homeRow(c(), QStringLiteral("H3")), QStringLiteral(" "));
        QCOMPARE(
            c().scalar(QStringLiteral("SELECT StockOnHand FROM Inventory.tbInvent WHERE ItemID = 'HYDRO'"))
                .toDouble(),
            10.0);
    }

    // ---- Requests closed by the drug library.
    void revokeLeavesClosedLines() {
        insert(
            c(),
            {row(QStringLiteral("Station.tbNurseCommunicationFile"),
                 {{"RequestNum", "R9"}, {"IDNum", "26000301"}, {"ItemID", "AMLO5"}, {"DepartmentID", "PH"}}),
             takehomefixture::homeMed(QStringLiteral("H7"), QStringLiteral("26000301"),
                                      QStringLiteral("COTRI"), QStringLiteral("BID"), 14,
                                      {{"RecordStatus", "P"}})});
        DrugRecord& drug = mdlMain::gDrug->Drug;
        for (const QString& number : {QStringLiteral("R9"), QStringLiteral(" H1 "), QStringLiteral("H7")}) {
            drug.RevokePendingRequest(number);
            drug.RevokePendingRequest(number);
        }
        QCOMPARE(c().scalar(QStringLiteral("SELECT RecordStatus FROM Station.tbNurseCommunicationFile WHERE "
                                           "RequestNum = 'R9'"))
                     .toString(),
                 QStringLiteral("R"));
        QCOMPARE(homeRow(c(), QStringLiteral("H1")), QStringLiteral("R "));
        QCOMPARE(homeRow(c(), QStringLiteral("H7")), QStringLiteral("P "));
    }

    // ---- The prescription.

    // One sheet per take-home line going home today: those still open (what
    // is left) and those issued today (what was issued); cancelled lines and
    // lines issued another day are not prescribed again.
    void prescriptionLines() {
        insert(c(), {takehomefixture::homeMed(QStringLiteral("H6"), QStringLiteral("26000301"),
                                              QStringLiteral("COTRI"), QStringLiteral("BID"), 14,
                                              {{"RecordStatus", "C"}}),
                     takehomefixture::homeMed(QStringLiteral("H8"), QStringLiteral("26000301"),
                                              QStringLiteral("40002"), QStringLiteral("OD"), 7,
                                              {{"RecordStatus", "P"}, {"RequestDate", day(-6)}}),
                     stockLine({{"IdNum", "26000301"},
                                {"ItemID", "40002"},
                                {"RefNum", "0000040"},
                                {"RequestNum", "H8"},
                                {"Quantity", 7.0},
                                {"TransDate", day(-6)}})});
        TakeHomeLines entry = loadLines(QStringLiteral("26000301"));
        entry.line(1).issued = 10.0;
        entry.line(2).posted = true;  // not this save's
        entry.line(3).posted = true;
        PostTakeHome(mdlMain::gDrug->Drug, entry, header(), {});
        QList<PrescriptionLine> lines = PrescriptionLines(QStringLiteral(" 26000301"), QStringLiteral("d1"));
        QStringList shown;
        for (const PrescriptionLine& l : lines)
            shown << QStringList{l.ItemName, l.ItemDesc, l.Dosage, l.Quantity, l.PatientName, l.Doctor,
                                 l.PRC,      l.PTR,      l.TIN,    l.STwo,     l.isDocSign}
                         .join(QLatin1Char('|'));
        QCOMPARE(
            shown,
            QStringList(
                {"Amlodipine|5 mg tablet|OD - Once a day|10|Reyes, Ana Santos|Dr. Alfredo M. Lim|0065120|"
                 "8841207|123-456-789|S2-0931|1",
                 "Metformin|500 mg tablet|BID - Twice a day|60|Reyes, Ana Santos|Dr. Alfredo M. Lim|"
                 "0065120|8841207|123-456-789|S2-0931|1",
                 "Hydrocortisone|100 mg vial|OD - Once a day|2|Reyes, Ana Santos|Dr. Alfredo M. Lim|"
                 "0065120|8841207|123-456-789|S2-0931|1"}));
        // A doctor without a signature on file.
        lines = PrescriptionLines(QStringLiteral("26000301"), QStringLiteral("D2"));
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.first().Doctor, QStringLiteral("Dr. Cristina Yap"));
        QCOMPARE(lines.first().isDocSign, QStringLiteral("0"));
        // A doctor code the hospital does not know: the same lines, signed
        // by no one.
        lines = PrescriptionLines(QStringLiteral("26000301"), QStringLiteral("D9"));
        QCOMPARE(lines.size(), 3);
        for (const PrescriptionLine& l : lines) {
            QCOMPARE(l.PatientName, QStringLiteral("Reyes, Ana Santos"));
            QCOMPARE(QStringList({l.Doctor, l.PRC, l.PTR, l.TIN, l.STwo, l.isDocSign}).join(QLatin1Char('|')),
                     QStringLiteral("|||||0"));
        }
    }

    // Today begins at midnight: a line issued in its first second is what
    // goes home, one issued in the last second of yesterday leaves what is
    // left of the request.
    void issuedTodayFromMidnight_data() {
        QTest::addColumn<QDateTime>("issuedAt");
        QTest::addColumn<QString>("prescribed");
        QTest::newRow("the first second of today") << day(0, 0) << "10";
        QTest::newRow("the last second of yesterday") << day(0, 0).addSecs(-1) << "20";
    }
    void issuedTodayFromMidnight() {
        QFETCH(QDateTime, issuedAt);
        QFETCH(QString, prescribed);
        insert(c(), stockLine({{"IdNum", "26000301"},
                               {"ItemID", "AMLO5"},
                               {"RefNum", "0000061"},
                               {"RequestNum", "H1"},
                               {"Quantity", 10.0},
                               {"TransDate", issuedAt}}));
        const QList<PrescriptionLine> lines =
            PrescriptionLines(QStringLiteral("26000301"), QStringLiteral("D1"));
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.first().ItemName, QStringLiteral("Amlodipine"));
        QCOMPARE(lines.first().Quantity, prescribed);
    }

    // A prescription shown again and again keeps the server's plan of what
    // was issued today: a stock card of long stays, many earlier lines a
    // patient, makes a plan for today's date look cheaper than one for any
    // date, and a server that plans each showing afresh spends more on the
    // plan than on the lines.
    void aPrescriptionShownAgainKeepsItsPlan() {
        if (backend() != db::Backend::PostgreSQL) QSKIP("SQLite keeps a prepared statement's plan");
        QList<QVariantMap> earlier;
        for (int i = 0; i < 4000; ++i)
            earlier << stockLine({{"IdNum", i % 4 ? QStringLiteral("2600030%1").arg(1 + i % 4) : "26000301"},
                                  {"ItemID", "METF500"},
                                  {"RefNum", QStringLiteral("%1").arg(60000 + i)},
                                  {"RequestNum", QStringLiteral("E%1").arg(i)},
                                  {"Quantity", 2.0},
                                  {"TransDate", day(-1 - i % 30, 9)}});
        insert(c(), earlier);
        tdb->owner().execute(QStringLiteral("ANALYZE Inventory.tbInvStockcard"));
        QList<int> listed;
        const QStringList plans = plansOfShowing(
            *tdb, QStringLiteral("%tbInvStockcard s %TransDate >=%"), [&](db::Connection& workstation) {
                listed << workstation
                              .call(QStringLiteral("Inventory.Pharma_GetPrescription"),
                                    {"26000301", "D1", "1"})
                              .recordCount();
            });
        QCOMPARE(listed, QList<int>(12, 3));
        // The first five runs are planned for their values whatever the
        // statement; from then on the plan for any value is kept.
        QCOMPARE(plans, QStringList{"5 custom, 7 kept"});
    }

    // The signature file holds the doctor's signature, and no file is left
    // for a doctor without one (the previous doctor's never prints).
    void signatureFile() {
        QTemporaryDir folder;
        const QString file = QDir(folder.path()).filePath(QStringLiteral("DocSign.bmp"));
        QVERIFY(LoadDoctorSignature(QStringLiteral(" D1 "), file));
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), takehomefixture::signatureBytes());
        written.close();
        QVERIFY(!LoadDoctorSignature(QStringLiteral("D2"), file));
        QVERIFY(!QFile::exists(file));
        // A signature row without a picture.
        insert(c(),
               row(QStringLiteral("Build_File.tbdbimage"), {{"IDKey", "D2"}, {"FieldName", "Doctor Sign"}}));
        QVERIFY(LoadDoctorSignature(QStringLiteral("D1"), file));
        QVERIFY(!LoadDoctorSignature(QStringLiteral("D2"), file));
        QVERIFY(!QFile::exists(file));
    }

    // The patient's open nurse requests of the items carry the quantities
    // being issued; cancelled lines change nothing.
    void requestQuantities() {
        insert(c(),
               {row(QStringLiteral("Station.tbNurseCommunicationFile"),
                    {{"RequestNum", "R1"}, {"IDNum", "26000301"}, {"ItemID", "AMLO5"}, {"Quantity", 5.0}}),
                row(QStringLiteral("Station.tbNurseCommunicationFile"),
                    {{"RequestNum", "R2"}, {"IDNum", "26000301"}, {"ItemID", "METF500"}, {"Quantity", 4.0}}),
                row(QStringLiteral("Station.tbNurseCommunicationFile"), {{"RequestNum", "R3"},
                                                                         {"IDNum", "26000301"},
                                                                         {"ItemID", "AMLO5"},
                                                                         {"Quantity", 6.0},
                                                                         {"RecordStatus", "P"}})});
        TakeHomeLines entry = loadLines(QStringLiteral("26000301"));
        entry.line(1).issued = 12.5;
        CancelLine(entry.line(2));
        UpdateRequestQuantities(QStringLiteral(" 26000301"), entry);
        db::Recordset rs = c().query(
            QStringLiteral("SELECT Quantity FROM Station.tbNurseCommunicationFile ORDER BY RequestNum"));
        QList<double> quantities;
        for (; !rs.eof(); rs.moveNext()) quantities << rs.number(QStringLiteral("Quantity"));
        QCOMPARE(quantities, QList<double>({12.5, 4.0, 6.0}));
    }

    // ---- Cancelling a take-home line, whatever the client.
    void cancelTakeHomeLine_data() {
        QTest::addColumn<QString>("client");
        QTest::newRow("client QJ") << "QJ";
        QTest::newRow("another client") << "";
    }
    void cancelTakeHomeLine() {
        QFETCH(QString, client);
        mdlMain::gClientName = client;
        // A nurse request of the same item is not the line cancelled.
        insert(
            c(),
            row(QStringLiteral("Station.tbNurseCommunicationFile"),
                {{"RequestNum", "R1"}, {"IDNum", "26000301"}, {"ItemID", "AMLO5"}, {"DepartmentID", "PH"}}));
        QCOMPARE(mdlMain::CancelNursingRequest(QStringLiteral("26000301"), QStringLiteral("PH"),
                                               QStringLiteral("AMLO5"), QStringLiteral("1001"), 1),
                 mdlMain::CancelOutcome::Cancelled);
        QCOMPARE(homeRow(c(), QStringLiteral("H1")), QStringLiteral("C "));
        QVERIFY(
            c().scalar(QStringLiteral("SELECT RecordStatus FROM Station.tbNurseCommunicationFile")).isNull());
        QCOMPARE(mdlMain::CancelNursingRequest(QStringLiteral("26000301"), QStringLiteral("PH"),
                                               QStringLiteral("AMLO5"), QStringLiteral("1001"), 1),
                 mdlMain::CancelOutcome::NothingOpen);
    }
};

PHARMACY_TEST_MAIN(TestTakeHomePosting)
#include "tst_takehomeposting.moc"
