// Posting the issued request lines as the database takes them: the save's
// checks, the walks into charge slips and their numbers (the series of
// client XEF and of the others, numbers already taken skipped; the screen's
// one box naming them once all are on file), the rows
// written (stock card, requests served or revoked, choice log, approving
// supervisor), a failure at each statement leaving the save unposted, the
// prints' values and the prescription rows.  On SQLite and PostgreSQL.

#include <QTest>
#include <memory>

#include "core/mdlMain.h"
#include "core/mdlMainShift.h"
#include "platform/base/AppError.h"
#include "platform/db/Pipeline.h"
#include "platform/db/Save.h"
#include "platform/libraries/DocumentCounters.h"
#include "platform/libraries/DrugCatalog.h"
#include "records/DispensingPrints.h"
#include "requests/RequestPosting.h"
#include "requests/RequestPrint.h"
#include "requests/RequestScreens.h"
#include "tests/requests/RequestFixture.h"
#include "tests/support/DbTestCase.h"
#include "tests/support/ImpossibleFigures.h"

using namespace testsupport;
using namespace requestfixture;
using namespace requests;

namespace {

// Each stock-card line: "slip item quantity amount".
QStringList stockCard(db::Connection& c) {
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

// The status of each request, "R1:P R2: ...".
QString statuses(db::Connection& c) {
    db::Recordset rs = c.query(QStringLiteral(
        "SELECT RequestNum, RecordStatus FROM Station.tbNurseCommunicationFile ORDER BY RequestNum"));
    QStringList out;
    for (; !rs.eof(); rs.moveNext())
        out << rs.text(QStringLiteral("RequestNum")) + QLatin1Char(':') +
                   vb::Trim(rs.text(QStringLiteral("RecordStatus")));
    return out.join(QLatin1Char(' '));
}

double stockOf(db::Connection& c, const QString& item) {
    return c.scalar(QStringLiteral("SELECT StockOnHand FROM Inventory.tbInvent WHERE ItemID = ?"), {item})
        .toDouble();
}

int count(db::Connection& c, const QString& table) {
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
}

}  // namespace

class TestRequestPosting : public DbTestCase {
    Q_OBJECT

    void prepare() override {
        fill(c());
        insert(c(), {request("R1", kAdmission, "2W", "AMOX500", 21, 1),
                     request("R2", kAdmission, "2W", "PNSS1L", 2, 2),
                     request("R3", kAdmission, "2W", "ASCO500", 10, 3),
                     request("R4", kAdmission, "2W", "CEFU750", 1, 4),
                     request("R5", kAdmission, "2W", "CEFU750", 2, 5),
                     request("R6", kAdmission, "2W", "AMOX500", 3, 6),
                     request("R7", kAdmission, "2W", "ASCO500", 5, 7)});
    }
    void started() override { startSession(c()); }

    DrugRecord& drug() { return mdlMain::gDrug->Drug; }
    // The save as the screens run it, on the session's rules.
    posting::SlipWalksResult postRequests(RequestLines& lines, const RequestSaveHeader& h,
                                          const std::function<void(const QString&)>& slipPosted) {
        return PostRequests(c(), SessionRequestRules(h), lines, h, [&](const QStringList& slips) {
            if (slipPosted)
                for (const QString& slip : slips) slipPosted(slip);
        });
    }

    // Five lines to post, a cancelled and a delayed one among them.
    RequestLines sevenLines() {
        RequestLine cancelled = issuedLine("CEFU750", "R4", 1, 185);
        cancelled.state = LineState::Cancelled;
        RequestLine delayed = issuedLine("CEFU750", "R5", 2, 370);
        delayed.state = LineState::Delayed;
        return linesOf(RequestScreen::InPatient,
                       {issuedLine("AMOX500", "R1", 21, 262.5), cancelled, issuedLine("PNSS1L", "R2", 2, 15),
                        delayed, issuedLine("ASCO500", "R3", 10, 30), issuedLine("AMOX500", "R6", 3, 37.5),
                        issuedLine("ASCO500", "R7", 5, 15)});
    }

private Q_SLOTS:
    // ---- The checks of the save, by a table of lines.
    void checks_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<double>("issued");
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("stock");
        QTest::addColumn<bool>("large");
        QTest::addColumn<QString>("stockRefusal");
        QTest::addColumn<bool>("zero");
        QTest::newRow("ordinary") << "open" << 2.0 << 25.0 << 10.0 << false << "" << false;
        QTest::newRow("exactly 5000.00") << "open" << 1.0 << 5000.0 << 10.0 << false << "" << false;
        QTest::newRow("5000.01") << "open" << 1.0 << 5000.01 << 10.0 << true << "" << false;
        QTest::newRow("stock equals issued") << "open" << 10.0 << 25.0 << 10.0 << false << "" << false;
        QTest::newRow("stock below issued")
            << "open" << 11.0 << 25.0 << 10.0 << false
            << "X tablet ==> Stock is not available to fill Prescription. Please enter quantity not greater "
               "than the stock onhand."
            << false;
        QTest::newRow("no stock") << "open" << 1.0 << 25.0 << 0.0 << false
                                  << "X tablet has no stocks left. The system can't process the specified "
                                     "item. Please Cancel / Delay Item."
                                  << false;
        QTest::newRow("issues nothing") << "open" << 0.0 << 25.0 << 10.0 << false << "" << true;
        QTest::newRow("no amount (a generic not replaced)")
            << "open" << 2.0 << -1.0 << 10.0 << false << "" << true;
        QTest::newRow("cancelled") << "cancelled" << 0.0 << 9000.0 << 0.0 << false << "" << false;
        QTest::newRow("delayed") << "delayed" << 0.0 << 9000.0 << 0.0 << false << "" << false;
    }
    void checks() {
        QFETCH(QString, state);
        QFETCH(double, issued);
        QFETCH(double, amount);
        QFETCH(double, stock);
        RequestLine l =
            issuedLine(QStringLiteral("X"), QStringLiteral("R1"), issued, std::max(amount, 0.0), stock);
        if (amount < 0) l.amount = CellFigure();
        if (state == QLatin1String("cancelled")) l.state = LineState::Cancelled;
        if (state == QLatin1String("delayed")) l.state = LineState::Delayed;
        const QList<posting::CheckedLine> checked =
            CheckedLines(linesOf(RequestScreen::InPatient, {issuedLine("AMOX500", "R9", 1, 12.5), l}));
        QTEST(posting::HasLargeAmount(checked), "large");
        QTEST(posting::StockRefusal(checked).value_or(QString()), "stockRefusal");
        QTEST(posting::HasZeroValue(checked), "zero");
    }

    // ---- The walks.

    // Two lines a slip: three walks under three numbers of the series, the
    // delayed request left open, the cancelled one revoked, each posted
    // request served, the stock taken off; the slips are shown (and
    // printed) once the whole save has landed.  The whole save costs two
    // round trips on PostgreSQL: what it reads (the lines' items, the
    // counter), then its writes and COMMIT.
    void walksIntoSlips() {
        // The hospital's series started (its first slip ever starts it, a
        // round trip more).
        insert(c(), row(QStringLiteral("Inventory.tbPharmaCounter"),
                        {{"CounterName", "DispensingChargeSlip"}, {"CounterValue", 1}}));
        RequestLines lines = sevenLines();
        const QString first = drug().Chargeslip.CurrentDispensingChargeSlip();
        QStringList shown;
        const db::Pipeline::RoundTrips trips(c());
        const posting::SlipWalksResult result =
            postRequests(lines, saveHeader(RequestScreen::InPatient, 2), [&](const QString& slip) {
                QStringList marked;
                for (int r = 1; r <= lines.lineCount(); ++r)
                    if (lines.line(r).posted) marked << QString::number(r);
                shown << slip + QLatin1Char('/') + marked.join(QLatin1Char(','));
            });
        if (!c().dialect().isSQLite()) QCOMPARE(trips.count(), 2);
        QCOMPARE(result.slips.size(), 3);
        QCOMPARE(first, QStringLiteral("0000001"));
        QCOMPARE(result.slips.first(), first);
        const qint64 n = first.toLongLong();
        auto slip = [&](int i) {
            return QStringLiteral("%1").arg(n + i, first.size(), 10, QLatin1Char('0'));
        };
        QCOMPARE(result.slips, QStringList({slip(0), slip(1), slip(2)}));
        QCOMPARE(shown,
                 QStringList({slip(0) + "/1,3,5,6,7", slip(1) + "/1,3,5,6,7", slip(2) + "/1,3,5,6,7"}));
        QCOMPARE(stockCard(c()), QStringList({slip(0) + " AMOX500 21 262.50", slip(0) + " PNSS1L 2 15.00",
                                              slip(1) + " ASCO500 10 30.00", slip(1) + " AMOX500 3 37.50",
                                              slip(2) + " ASCO500 5 15.00"}));
        QCOMPARE(statuses(c()), QStringLiteral("R1:P R2:P R3:P R4:R R5: R6:P R7:P"));
        QCOMPARE(stockOf(c(), "AMOX500"), 1200.0 - 24);
        QCOMPARE(drug().Chargeslip.CurrentDispensingChargeSlip(), slip(3));
        QVERIFY(result.handled);
        QVERIFY(result.notPosted.isEmpty());
        QVERIFY(!lines.CheckUnPrinted());

        // What the stock card keeps of an in-patient line.
        db::Recordset rs = c().query(QStringLiteral(
            "SELECT HospNum, IdNum, DosageID, DoctorID, RoomID, Shift, Remarks, RequestNum, PatientType, "
            "SourceKind, OrigItemID, UserID, HostID, VerifyID FROM Inventory.tbInvStockcard WHERE ItemID = "
            "'PNSS1L'"));
        QCOMPARE(QStringList({rs.text("HospNum"), rs.text("IdNum"), rs.text("DosageID"), rs.text("DoctorID"),
                              rs.text("RoomID"), rs.text("Shift"), rs.text("Remarks"), rs.text("RequestNum"),
                              rs.text("PatientType"), rs.text("SourceKind"), rs.text("OrigItemID"),
                              rs.text("UserID"), rs.text("HostID"), rs.text("VerifyID")}),
                 QStringList({"H1", kAdmission, "TID", "D1", "201", "2", "Rem R2", "R2", "", "1", "PNSS1L",
                              "1001", "PHARM-WS-01", ""}));

        // A second save passes over the posted lines.
        QCOMPARE(postRequests(lines, saveHeader(RequestScreen::InPatient, 2), {}).slips, QStringList());
        QCOMPARE(count(c(), "Inventory.tbInvStockcard"), 5);
    }

    // A line's amount that no grid can show stops the walk before its slip
    // begins: nothing posted, served or taken off the stock.  (A line
    // without an amount above 0 is charged at the catalogue's price.)
    void anAmountNoGridShowsIsRefused_data() { impossibleLineAmountRows(); }
    void anAmountNoGridShowsIsRefused() {
        QFETCH(double, amount);
        QFETCH(QString, message);
        RequestLine bad = issuedLine("PNSS1L", "R2", 2, 15);
        bad.amount = CellFigure::plain(amount);
        RequestLines lines = linesOf(RequestScreen::InPatient, {issuedLine("AMOX500", "R1", 21, 262.5), bad});
        const QString first = drug().Chargeslip.CurrentDispensingChargeSlip();
        QCOMPARE(failureOf([&] { postRequests(lines, saveHeader(RequestScreen::InPatient), {}); }).first,
                 message);
        QCOMPARE(count(c(), "Inventory.tbInvStockcard"), 0);
        QCOMPARE(statuses(c()).left(9), QStringLiteral("R1: R2: R"));
        QCOMPARE(stockOf(c(), "AMOX500"), 1200.0);
        QCOMPARE(drug().Chargeslip.CurrentDispensingChargeSlip(), first);
    }

    // Nothing left to post (every line cancelled or delayed): no walk, no
    // revocation, no number.
    void nothingToPost() {
        RequestLines lines = sevenLines();
        for (int r : {1, 3, 5, 6, 7}) lines.line(r).state = LineState::Delayed;
        const QString first = drug().Chargeslip.CurrentDispensingChargeSlip();
        const posting::SlipWalksResult result = postRequests(lines, saveHeader(RequestScreen::InPatient), {});
        QVERIFY(result.slips.isEmpty());
        QVERIFY(!result.handled);
        QCOMPARE(statuses(c()), QStringLiteral("R1: R2: R3: R4: R5: R6: R7:"));
        QCOMPARE(drug().Chargeslip.CurrentDispensingChargeSlip(), first);
    }

    // A number already on the stock card is skipped; client XEF numbers its
    // slips by the user's own series.
    void slipSeries_data() {
        QTest::addColumn<QString>("client");
        QTest::newRow("dispensing series") << "";
        QTest::newRow("XEF per user") << "XEF";
    }
    void slipSeries() {
        QFETCH(QString, client);
        mdlMain::gEmployeeCode = QStringLiteral("1001");
        const QString taken = client.isEmpty() ? drug().Chargeslip.CurrentDispensingChargeSlip()
                                               : mdlMain::GetNextChargeSlipNo();
        insert(c(),
               stockLine({{"IdNum", "OTHER"}, {"ItemID", "AMOX500"}, {"RefNum", taken}, {"Quantity", 1.0}}));
        RequestLines lines = linesOf(RequestScreen::InPatient, {issuedLine("AMOX500", "R1", 21, 262.5)});
        RequestSaveHeader h = saveHeader(RequestScreen::InPatient);
        h.clientName = client;
        const QStringList slips = postRequests(lines, h, {}).slips;
        QCOMPARE(slips.size(), 1);
        QVERIFY(slips.first() != taken);
        if (client == QLatin1String("XEF")) {
            QCOMPARE(slips.first(), QStringLiteral("C000002M"));
            QCOMPARE(mdlMain::GetNextChargeSlipNo(), QStringLiteral("C000003M"));
        }
        QCOMPARE(stockCard(c()).last(), slips.first() + QStringLiteral(" AMOX500 21 262.50"));
    }

    // The approving supervisor on each line, the stock prompt's answers
    // logged for the lines that carry one; the out-patient line's own
    // values, and the item a changed line was requested under, as the
    // in-patient and take-home lines keep it (once left empty).
    void approverAnswersAndOutPatient() {
        insert(c(),
               {request("V1", kVisit, "ER", "AMOX500", 4, 1), request("V2", kVisit, "ER", "PNSS1L", 2, 2)});
        RequestLine withAnswer = issuedLine("AMOX500", "V1", 4, 47);
        withAnswer.stockChoice = QStringLiteral("Proceed With Transaction");
        RequestLine changed = issuedLine("ASCO500", "V2", 2, 5.5);
        changed.requestedCode = QStringLiteral("PNSS1L");
        RequestLines lines = linesOf(RequestScreen::OutPatient, {withAnswer, changed});
        RequestSaveHeader h = saveHeader(RequestScreen::OutPatient);
        h.approver = QStringLiteral("2001");
        postRequests(lines, h, {});
        QCOMPARE(c().scalar(QStringLiteral(
                                "SELECT COUNT(*) FROM Inventory.tbInvStockcard WHERE VerifyID = '2001'"))
                     .toInt(),
                 2);
        db::Recordset log = c().query(QStringLiteral(
            "SELECT Choice, ItemID, Quantity, StockOnHand, EmployeeID FROM Inventory.tbPharmaChoiceLog"));
        QCOMPARE(log.recordCount(), 1);
        QCOMPARE(QStringList({log.text("Choice"), log.text("ItemID"), log.text("Quantity"),
                              log.text("StockOnHand"), log.text("EmployeeID")}),
                 QStringList({"Proceed With Transaction", "AMOX500", "4", "1000", "1001"}));
        db::Recordset rs = c().query(QStringLiteral(
            "SELECT IdNum, RoomID, PatientType, OrigItemID, TargetLocationID FROM Inventory.tbInvStockcard "
            "WHERE ItemID = 'AMOX500'"));
        QCOMPARE(QStringList({rs.text("IdNum"), rs.text("RoomID"), rs.text("PatientType"),
                              rs.text("OrigItemID"), rs.text("TargetLocationID")}),
                 QStringList({kVisit, "OPD", "O", "AMOX500", ""}));
        QCOMPARE(c().scalar(QStringLiteral("SELECT OrigItemID FROM Inventory.tbInvStockcard WHERE ItemID = "
                                           "'ASCO500'"))
                     .toString(),
                 QStringLiteral("PNSS1L"));
        QCOMPARE(statuses(c()).split(' ').filter("V"), QStringList({"V1:P", "V2:P"}));
    }

    // A line whose item the location no longer holds is not posted: the
    // save stops after the walk that posts nothing, naming the line.
    void itemNotFoundStops() {
        RequestLines lines = linesOf(RequestScreen::InPatient, {issuedLine("AMOX500", "R1", 21, 262.5),
                                                                issuedLine("GONE", "R2", 1, 10)});
        const posting::SlipWalksResult result = postRequests(lines, saveHeader(RequestScreen::InPatient), {});
        QCOMPARE(result.slips.size(), 1);
        QCOMPARE(result.notPosted, QList<int>({2}));
        QCOMPARE(result.notFound, QList<int>({2}));
        QCOMPARE(posting::NotPostedMessage(result),
                 QStringLiteral("The items of these lines are not found at this location and were not saved: "
                                "line 2."));
        // A slip that may hold no line posts nothing and stops at once.
        RequestLines more = linesOf(RequestScreen::InPatient, {issuedLine("ASCO500", "R3", 1, 3)});
        const posting::SlipWalksResult none = postRequests(more, saveHeader(RequestScreen::InPatient, 0), {});
        QVERIFY(none.slips.isEmpty());
        QCOMPARE(none.notPosted, QList<int>({1}));
    }

    // A failure at any statement of any walk leaves nothing of the save: no
    // stock-card line, the stock, the requests and the series as they were,
    // no answer logged, no slip shown or printed, every line still waiting;
    // the next save posts them all.
    void failureLeavesNothing_data() {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<int>("occurrence");
        // The slips of a save take their numbers at once.
        QTest::newRow("number counter") << "UPDATE Inventory.tbPharmaCounter" << 1;
        QTest::newRow("the last slip's lines") << "INSERT INTO Inventory.tbInvStockcard" << 3;
        QTest::newRow("stock moved") << "UPDATE Inventory.tbInvent" << 3;
        QTest::newRow("request served")
            << "UPDATE Station.tbNurseCommunicationFile SET RecordStatus = ?" << 3;
        QTest::newRow("choice log") << "tbPharmaChoiceLog" << 3;
        QTest::newRow("supervisor") << "SET VerifyID" << 4;
        QTest::newRow("revocation") << "RecordStatus = 'R'" << 3;
    }
    void failureLeavesNothing() {
        QFETCH(QString, statement);
        QFETCH(int, occurrence);
        RequestLines lines = sevenLines();
        for (int r = 1; r <= lines.lineCount(); ++r) lines.line(r).stockChoice = QStringLiteral("Cancel");
        RequestSaveHeader h = saveHeader(RequestScreen::InPatient, 2);
        h.approver = QStringLiteral("2001");
        const QString first = drug().Chargeslip.CurrentDispensingChargeSlip();
        int seen = 0;
        c().setStatementObserver([&](const QString& sql, const db::Params&) {
            if (sql.contains(statement) && ++seen == occurrence)
                throw AppError(QString(), QStringLiteral("The disk is full."));
        });
        QStringList slips;
        const auto failure =
            failureOf([&] { postRequests(lines, h, [&](const QString& slip) { slips << slip; }); });
        c().setStatementObserver({});
        QCOMPARE(failure.first, QStringLiteral("The disk is full."));
        QVERIFY(slips.isEmpty());
        QVERIFY(stockCard(c()).isEmpty());
        QCOMPARE(statuses(c()), QStringLiteral("R1: R2: R3: R4: R5: R6: R7:"));
        QCOMPARE(stockOf(c(), "ASCO500"), 2500.0);
        QCOMPARE(count(c(), "Inventory.tbPharmaChoiceLog"), 0);
        for (int r = 1; r <= lines.lineCount(); ++r) QVERIFY(!lines.line(r).posted);
        QCOMPARE(drug().Chargeslip.CurrentDispensingChargeSlip(), first);
        // The next save posts every line, from the number given back.
        const posting::SlipWalksResult rest = postRequests(lines, h, {});
        QCOMPARE(rest.slips.size(), 3);
        QCOMPARE(rest.slips.first(), first);
        QCOMPARE(statuses(c()), QStringLiteral("R1:P R2:P R3:P R4:R R5: R6:P R7:P"));
        QCOMPARE(count(c(), "Inventory.tbInvStockcard"), 5);
    }

    // On the screen, after another workstation took the slip shown: the
    // seven requests go under two slips of one save, and one box names both
    // once both are on file, whole, as another workstation finds them
    // behind it; nothing is written after it.
    void theScreenTellsEverySlipOnceOnFile() {
        mdlMain::gMaxReceiptEntry = 4;
        NurseRequestForm& f = focused(true);
        const QString shown = vb::Trim(header(f, 5));
        const auto slip = [&](int after) {
            return QStringLiteral("%1").arg(shown.toLongLong() + after, shown.size(), 10, QLatin1Char('0'));
        };
        // Another workstation's save takes the slip shown.
        std::unique_ptr<db::Connection> other = anotherWorkstation(*tdb);
        const QString taken = db::save(*other, [](db::Save& save) {
            db::Save::Numbers& numbers = save.numbers(DocumentCounters::dispensingChargeSlipCounter());
            save.sendReads();
            const QString number = save.take(numbers).first();
            save.commit();
            return number;
        });
        QCOMPARE(taken, shown);
        const auto onFile = [&] {
            return documentsOnFile(*other, QStringLiteral("Inventory.tbInvStockcard"),
                                   QStringLiteral("RefNum"));
        };
        QStringList behindTheBox;
        Messages m;
        m.expect(QStringLiteral("Charge slip # %1 was taken by another workstation.  These lines were saved "
                                "under charge slips # %2 and # %3.")
                     .arg(shown, slip(1), slip(2)),
                 ui::vbInformation, QStringLiteral("Message"))
            .whileShown([&](const ui::MsgBoxCall&) { behindTheBox = onFile(); });
        f.cmdSave_Click();
        settle();
        VERIFY_MESSAGES(m);
        const QStringList both{slip(1) + QStringLiteral(": 4"), slip(2) + QStringLiteral(": 3")};
        QCOMPARE(behindTheBox, both);
        QCOMPARE(onFile(), both);
        QCOMPARE(statuses(*other), QStringLiteral("R1:P R2:P R3:P R4:P R5:P R6:P R7:P"));
    }

    // ---- The prints.

    void slipFiles() {
        QCOMPARE(ChargeSlipFile(RequestScreen::InPatient, false), QStringLiteral("ChargeSlip.rpt"));
        QCOMPARE(ChargeSlipFile(RequestScreen::InPatient, true), QStringLiteral("ChargeSlip_BarCode.rpt"));
        QCOMPARE(ChargeSlipFile(RequestScreen::OutPatient, false), QStringLiteral("OPDChargeSlip.rpt"));
        QCOMPARE(ChargeSlipFile(RequestScreen::OutPatient, true),
                 QStringLiteral("OPDChargeSlip_Barcode.rpt"));
    }

    void outPatientDescriptions_data() {
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("generic");
        QTest::addColumn<QString>("described");
        QTest::newRow("generic first") << "QJ"
                                       << "Amoxicillin"
                                       << "Amoxicillin 500 mg capsule (Amoxil)";
        QTest::newRow("no generic") << "QJ"
                                    << ""
                                    << "Amoxil 500 mg capsule";
        QTest::newRow("XEF by name") << "XEF"
                                     << "Amoxicillin"
                                     << "Amoxil 500 mg capsule";
    }
    void outPatientDescriptions() {
        QFETCH(QString, client);
        QFETCH(QString, generic);
        QTEST(records::OutPatientSlipDescription(client, QStringLiteral("Amoxil "),
                                                 QStringLiteral(" 500 mg capsule"), generic),
              "described");
    }

    // The issued quantities reach the requests the lines came from (a
    // cancelled or delayed line's request keeps its own), served or open.
    void quantitiesWrittenBack() {
        insert(c(),
               {request("V1", kVisit, "ER", "AMOX500", 4, 1), request("V2", kVisit, "ER", "AMOX500", 5, 2),
                request("V3", kVisit, "ER", "ASCO500", 6, 3)});
        RequestLine delayed = issuedLine("AMOX500", "V2", 9, 90);
        delayed.state = LineState::Delayed;
        RequestLines lines = linesOf(RequestScreen::OutPatient, {issuedLine("AMOX500", "V1", 3, 30), delayed,
                                                                 issuedLine("ASCO500", "V3", 7, 21)});
        postRequests(lines, saveHeader(RequestScreen::OutPatient), {});
        UpdateRequestQuantities(c(), QLatin1Char(' ') + kVisit, lines);
        db::Recordset rs =
            c().query(QStringLiteral("SELECT RequestNum, Quantity FROM Station.tbNurseCommunicationFile "
                                     "WHERE IDNum = ? ORDER BY RequestNum"),
                      {kVisit});
        QStringList got;
        for (; !rs.eof(); rs.moveNext()) got << rs.text("RequestNum") + '=' + vb::CStr(rs.number("Quantity"));
        QCOMPARE(got, QStringList({"V1=3", "V2=5", "V3=7"}));

        // The prescription of what was issued today.
        const QList<records::PrescriptionLine> rx =
            records::PrescriptionLines(kVisit, QStringLiteral("D2 "), records::PrescriptionKind::Requests);
        QCOMPARE(rx.size(), 2);
        QCOMPARE(rx.at(0).ItemName, QStringLiteral("Amoxicillin"));
        QCOMPARE(rx.at(0).Quantity, QStringLiteral("3"));
        QCOMPARE(rx.at(1).Quantity, QStringLiteral("7"));
        QCOMPARE(rx.at(0).PatientName.isEmpty(), false);
        QVERIFY(rx.at(0).Doctor.contains(QStringLiteral("Yap")));
    }
};

PHARMACY_TEST_MAIN(TestRequestPosting)
#include "tst_requestposting.moc"
