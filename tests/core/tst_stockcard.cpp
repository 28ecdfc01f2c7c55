// The stock card outside the drug library: the cash-sale posting of a
// transcribed order, the used-number checks with the number protocol of the
// saving screens, and the cancelling of request lines.

#include <QTest>
#include <optional>

#include "core/mdlMain.h"
#include "core/mdlMainProcs.h"
#include "hospitaldb/procs/Procs.h"
#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/db/Procedures.h"
#include "platform/libraries/SessionUser.h"
#include "tests/support/DbTestCase.h"
#include "tests/support/Rows.h"

using namespace testrows;
using testsupport::TestDatabase;

namespace {

// A drug line of a cash sale as the sale screen fills it.
mdlMain::CashSaleStockCard drugLine() {
    // Tests start from this line and change only the fields they are about. A value edited here
    // also has to be edited in the expected list of cashSaleValuesInOrder and in the read-backs of
    // cashSalePosting.
    mdlMain::CashSaleStockCard l;
    l.idNum = QStringLiteral("PH00004501");
    l.itemId = QStringLiteral("ASCO500");
    // The dates travel as text with the month first: cashSalePosting reads the same text in
    // cashReportDate back as QDate(2026, 3, 9), the 9th of March.
    l.transDate = QStringLiteral("03/09/2026");
    l.receiptNum = QStringLiteral("PH00004501");
    l.quantity = 3;
    l.amount = 45.5;
    l.userId = QStringLiteral("1001");
    // The apostrophe here and the one in the patient's name are there on purpose: they would end a
    // quoted SQL string early if the values were pasted into a statement, and cashSalePosting
    // checks that both come back unchanged.
    l.remarks = QStringLiteral("1 tab OD, patient's own supply ran out");
    l.encoder = QStringLiteral("1001");
    l.locationId = QStringLiteral("20");
    l.requestNum = QStringLiteral("T2600015");
    l.discountLabel = QStringLiteral("Senior Citizen 20%");
    l.discounted = 1;
    l.patientName = QStringLiteral("D'Souza, Maria");
    l.invoiceRef = QStringLiteral("PH512");
    l.cashReportDate = QStringLiteral("03/09/2026");
    l.shift = 1;
    l.senior = 1;
    // Text, unlike quantity and amount. It is 20% of the 45.50 above, to match the label, and the
    // trailing zero matters to cashSaleValuesInOrder, which expects the procedure to be sent
    // exactly "9.10".
    l.discount = QStringLiteral("9.10");
    l.doctorName = QStringLiteral("Dr. Alfredo M. Lim");
    return l;
}

}  // namespace

// The tests work in two ways. Some register a handler under a procedure's name, to see what
// mdlMain sends or to make the call fail; the others insert rows, call mdlMain and read the tables
// back. Many compare exact row counts or expect a counter to be absent, so they depend on starting
// without rows left by another test. Tests that depend on the client set mdlMain::gClientName
// themselves before the call, because the functions under test act on that global.
class TestStockCard : public testsupport::DbTestCase {
    Q_OBJECT

    QString status(const QString& table, const QString& request) {
        // A table name cannot be bound as a parameter, so it is put into the text; the request
        // number is bound.
        const QVariant v = c().scalar(
            QStringLiteral("SELECT RecordStatus FROM Station.%1 WHERE RequestNum = ?").arg(table), {request});
        // NULL gets a visible marker because cancelNursingRequest has to tell it from an empty
        // status (R4) and from a single blank (R3). A plain toString() would turn both NULL and ""
        // into an empty string.
        return v.isNull() ? QStringLiteral("<null>") : v.toString();
    }

    // A series of numbers kept in a counter row ("CS", "CM", ...), its
    // numbers written as `pattern` with the counter in it.
    static db::NumberCounter series(const QString& name, const QString& pattern) {
        // The counter is one row of the table, picked by UserID, and its ChargeSlip value is the
        // next number to try. Different names are therefore independent series, even when their
        // patterns are the same.
        db::NumberCounter n;
        n.table = QStringLiteral("Inventory.tbChargeSlipTerminal");
        n.valueColumn = QStringLiteral("ChargeSlip");
        n.keyColumn = QStringLiteral("UserID");
        n.key = name;
        // The counter is padded with zeros to at least two digits: with the pattern "00120%1", 3
        // becomes "0012003" and 12 becomes "0012012". The pattern is captured by copy because the
        // lambda is called after this function has returned, when a reference to the argument
        // could be dangling.
        n.format = [pattern](qint64 v) { return pattern.arg(v, 2, 10, QLatin1Char('0')); };
        return n;
    }
    QVariant counterOf(const QString& name) {
        // The result is left as a QVariant so that a test can tell a missing counter from one with
        // a value; toInt() would turn both null and 0 into 0.
        return c().scalar(
            QStringLiteral("SELECT ChargeSlip FROM Inventory.tbChargeSlipTerminal WHERE UserID = ?"), {name});
    }
    // Claims a number the way a save that succeeds does: the take runs inside an open transaction,
    // which is then committed. The function pointer lets both Take functions share this path. If
    // the take throws, commit() is not reached and the counter change is undone, which
    // aSeriesWithoutAFreeNumberStopsTheSave relies on.
    QString claimed(QString (*take)(const db::NumberCounter&), const db::NumberCounter& n) {
        db::Transaction save(c());
        const QString number = take(n);
        save.commit();
        return number;
    }

private Q_SLOTS:

    // ---- AppendStockCard.

    // The 33 values in the procedure's order, 'OP' the 18th, numbers as
    // numbers.
    void cashSaleValuesInOrder() {
        QVariantList sent;
        // With this handler under the procedure's name, the call made by AppendStockCard ends
        // here, so the test sees the arguments themselves and not what a posting makes of them.
        db::ProcedureRegistry::add(QStringLiteral("Inventory.dbo.Drug_AddStockCard"),
                                   [&](db::ProcCall& call) {
                                       for (int i = 0; i < call.count(); ++i) sent << call.arg(i);
                                   });
        mdlMain::AppendStockCard(drugLine());
        // The count has to be checked first: QCOMPARE leaves the test when it fails, so the loop
        // below cannot index past the end of a shorter list.
        QCOMPARE(sent.size(), 33);
        // The order is the contract with the procedure, whose arguments are read by position.
        // Values that drugLine() does not set, such as "CASH", "*", "D" and "OP", must be supplied
        // on the way by AppendStockCard or by the defaults of the struct.
        const QVariantList expected{"PH",
                                    "CASH",
                                    "PH00004501",
                                    "ASCO500",
                                    "03/09/2026",
                                    "PH",
                                    "PH00004501",
                                    3.0,
                                    0.0,
                                    45.5,
                                    "1001",
                                    "1 tab OD, patient's own supply ran out",
                                    "*",
                                    "D",
                                    "1001",
                                    "20",
                                    "",
                                    "OP",
                                    "",
                                    "T2600015",
                                    "O",
                                    0,
                                    1,
                                    "Senior Citizen 20%",
                                    1,
                                    "D'Souza, Maria",
                                    "PH512",
                                    "03/09/2026",
                                    1,
                                    1,
                                    "9.10",
                                    "",
                                    "Dr. Alfredo M. Lim"};
        for (int i = 0; i < 33; ++i) {
            // Numbers are compared by value, so it does not matter whether 3 arrives as an integer
            // or as a double. Text is compared exactly: the discount "9.10" would not match "9.1".
            if (expected.at(i).typeId() == QMetaType::Double || expected.at(i).typeId() == QMetaType::Int)
                QCOMPARE(sent.at(i).toDouble(), expected.at(i).toDouble());
            else
                QCOMPARE(sent.at(i).toString(), expected.at(i).toString());
        }
    }

    // The line lands on the stock card, among the cash-sale lines under its
    // receipt and among this workstation's receipt rows, and moves the stock
    // at its location.
    void cashSalePosting() {
        // The same item is stocked at two locations, so that a posting which moved the wrong one,
        // or both, would show in the balances below. The item row is needed for its name, which
        // drugLine() does not carry but the receipt prints.
        insert(c(), {item("ASCO500", {{"ItemName", "Ascorbic acid"}}),
                     invent("ASCO500", "20", {{"StockOnHand", 100.0}}),
                     invent("ASCO500", "186", {{"StockOnHand", 40.0}})});
        // Postings add to the receipt rows of the workstation, so these are emptied first;
        // otherwise rows already there would be counted with the two expected below.
        mdlMain::DeleteCashPrint(mdlMain::gHostID);
        mdlMain::AppendStockCard(drugLine());
        // The second line keeps the receipt and request numbers of the first and differs in
        // location, quantity and amount, as two lines of one sale do.
        mdlMain::CashSaleStockCard other = drugLine();
        other.locationId = QStringLiteral("186");
        other.quantity = 1;
        other.amount = 2.75;
        mdlMain::AppendStockCard(other);

        // Sorting by StockCardID puts the line posted first on top. The checks that follow read
        // that row without moving on, so they describe the sale of 3 for 45.50, not the one of 1
        // for 2.75.
        db::Recordset card =
            c().query(QStringLiteral("SELECT * FROM Inventory.tbInvStockcard ORDER BY StockCardID"));
        QCOMPARE(card.recordCount(), 2);
        QCOMPARE(card.text("RefNum"), QStringLiteral("PH00004501"));
        QCOMPARE(card.text("IdNum"), QStringLiteral("PH00004501"));
        QCOMPARE(card.text("CashIDnum"), QStringLiteral("PH00004501"));
        QCOMPARE(card.text("HospNum"), QStringLiteral("CASH"));
        QCOMPARE(card.text("ItemID"), QStringLiteral("ASCO500"));
        QCOMPARE(card.number("Quantity"), 3.0);
        QCOMPARE(card.number("Amount"), 45.5);
        QCOMPARE(card.text("UserID"), QStringLiteral("1001"));
        QCOMPARE(card.text("Remarks"), QStringLiteral("1 tab OD, patient's own supply ran out"));
        QCOMPARE(card.text("LocationID"), QStringLiteral("20"));
        QCOMPARE(card.text("RoomID"), QStringLiteral("OP"));
        QCOMPARE(card.text("PatientType"), QStringLiteral("O"));
        QCOMPARE(card.text("RequestNum"), QStringLiteral("T2600015"));
        QCOMPARE(card.number("Shift"), 1.0);
        // The discount was sent as the text "9.10" and is a number once stored.
        QCOMPARE(card.number("Discount"), 9.1);
        QCOMPARE(card.text("HostID"), QStringLiteral("WS-TEST-01"));
        // The posting time is compared with the fixed clock of the tests, not with the date text
        // in drugLine().
        QCOMPARE(vb::fromDb(card.field("TransDate")), testsupport::fixedNow());

        db::Recordset cash =
            c().query(QStringLiteral("SELECT * FROM Inventory.tbPharmaCashStockCard ORDER BY CashLineID"));
        QCOMPARE(cash.recordCount(), 2);
        QCOMPARE(cash.text("CISlip"), QStringLiteral("PH00004501"));
        QCOMPARE(cash.text("InvoiceRef"), QStringLiteral("PH512"));
        QCOMPARE(cash.text("PatientName"), QStringLiteral("D'Souza, Maria"));
        QCOMPARE(cash.text("DiscountLabel"), QStringLiteral("Senior Citizen 20%"));
        QCOMPARE(cash.number("IsSenior"), 1.0);
        // Only the date part is compared, since the field was filled from a text without a time.
        QCOMPARE(vb::fromDb(cash.field("CashReportDate")).date(), QDate(2026, 3, 9));

        db::Recordset receipt =
            c().query(QStringLiteral("SELECT * FROM Inventory.tbPharmaCashPrint WHERE HostID = ? "
                                     "ORDER BY PrintID"),
                      {mdlMain::gHostID});
        QCOMPARE(receipt.recordCount(), 2);
        // The description comes from the item row inserted above, found through the item number.
        QCOMPARE(receipt.text("Description"), QStringLiteral("Ascorbic acid"));
        QCOMPARE(receipt.text("DoctorName"), QStringLiteral("Dr. Alfredo M. Lim"));

        // 100 on hand less the 3 sold at location 20 leaves 97; the sale at 186 must not touch
        // this row.
        QCOMPARE(c().scalar(QStringLiteral(
                                "SELECT StockOnHand FROM Inventory.tbInvent WHERE ItemID = 'ASCO500' AND "
                                "LocationID = '20'"))
                     .toDouble(),
                 97.0);
        // 40 on hand less the 1 sold at location 186 leaves 39.
        QCOMPARE(c().scalar(QStringLiteral(
                                "SELECT StockOnHand FROM Inventory.tbInvent WHERE ItemID = 'ASCO500' AND "
                                "LocationID = '186'"))
                     .toDouble(),
                 39.0);

        // The next sale starts from an empty receipt.
        mdlMain::DeleteCashPrint(mdlMain::gHostID);
        // Counted over the whole table, with no filter on the workstation.
        QCOMPARE(c().scalar(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbPharmaCashPrint")).toInt(), 0);
        // The receipt rows are only working data for printing, so clearing them must leave both
        // posted lines on the stock card.
        QCOMPARE(c().scalar(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvStockcard")).toInt(), 2);
    }

    // A failure names AppendStockCard.
    void cashSaleFailure() {
        db::ProcedureRegistry::add(QStringLiteral("Inventory.dbo.Drug_AddStockCard"), [](db::ProcCall&) {
            // The source is left empty on purpose, so that the name checked below can only have
            // been filled in by AppendStockCard.
            throw AppError(QString(), QStringLiteral("Arithmetic overflow"), 8115);
        });
        try {
            mdlMain::AppendStockCard(drugLine());
            // QFAIL returns from the test function and throws nothing, so the catch below does not
            // mistake it for the expected failure.
            QFAIL("no failure");
        } catch (const AppError& e) {
            QCOMPARE(e.source(), QStringLiteral("mdlMain.AppendStockCard"));
            // The text and the number of the original error have to pass through unchanged; only
            // the source is added.
            QCOMPARE(e.description(), QStringLiteral("Arithmetic overflow"));
            QCOMPARE(e.number(), 8115);
        }
    }

    // A line is posted whole or not at all: an invoice reference too long
    // for the cash-sale line leaves no stock-card line behind.  (SQLite
    // keeps text of any length, so only the server can refuse it.)
    void cashSaleIsAllOrNothing() {
        // Returning here makes the test pass on SQLite without checking anything; only a run
        // against the server exercises the rollback.
        if (c().dialect().isSQLite()) return;
        mdlMain::CashSaleStockCard l = drugLine();
        l.invoiceRef = QString(25, QLatin1Char('9'));
        try {
            mdlMain::AppendStockCard(l);
            QFAIL("no failure");
        } catch (const AppError& e) {
            QCOMPARE(e.source(), QStringLiteral("mdlMain.AppendStockCard"));
        }
        QCOMPARE(c().scalar(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvStockcard")).toInt(), 0);
    }

    // ---- The used-number checks.

    void usedNumbers_data() {
        QTest::addColumn<QString>("check");
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("used");
        QTest::newRow("charge slip with lines") << "IsChargeSlipUsed"
                                                << ""
                                                << "0012001" << true;
        QTest::newRow("charge slip, blanks around") << "IsChargeSlipUsed"
                                                    << ""
                                                    << "  0012001 " << true;
        QTest::newRow("charge slip without lines") << "IsChargeSlipUsed"
                                                   << ""
                                                   << "0012002" << false;
        // CM000101 is in the data, but only as the CreditMemoNum of a line whose RefNum is
        // 0012000, and the charge-slip check looks at RefNum.
        QTest::newRow("a credit memo is no charge slip") << "IsChargeSlipUsed"
                                                         << ""
                                                         << "CM000101" << false;
        QTest::newRow("charge slip, client XEF") << "IsChargeSlipUsed"
                                                 << "XEF"
                                                 << " 0012001" << true;
        QTest::newRow("charge slip, client XEF, free") << "IsChargeSlipUsed"
                                                       << "XEF"
                                                       << "0012002" << false;
        QTest::newRow("credit memo") << "IsCreditMemoUsed"
                                     << ""
                                     << "CM000101" << true;
        // Adjustment slips share the CreditMemoNum column with credit memos, so one check answers
        // for both. The trailing blank shows that this check trims as well.
        QTest::newRow("adjustment slip") << "IsCreditMemoUsed"
                                         << ""
                                         << "AS000051 " << true;
        QTest::newRow("credit memo free") << "IsCreditMemoUsed"
                                          << ""
                                          << "CM000102" << false;
        // The reverse case: 0012001 exists only as a RefNum.
        QTest::newRow("a charge slip is no credit memo") << "IsCreditMemoUsed"
                                                         << ""
                                                         << "0012001" << false;
    }
    void usedNumbers() {
        QFETCH(QString, check);
        QFETCH(QString, client);
        QFETCH(QString, number);
        QFETCH(bool, used);
        // One line for each kind of number: a charge slip known by its RefNum, a credit memo
        // (DocKind 2) and an adjustment slip (DocKind 3) known by their CreditMemoNum. The last
        // two share RefNum 0012000, which no data row asks about.
        insert(c(), {stockLine({{"IdNum", "A1"}, {"ItemID", "AMOX500"}, {"RefNum", "0012001"}}),
                     stockLine({{"IdNum", "A1"},
                                {"ItemID", "AMOX500"},
                                {"RefNum", "0012000"},
                                {"DocKind", 2},
                                {"CreditMemoNum", "CM000101"}}),
                     stockLine({{"IdNum", "A1"},
                                {"ItemID", "PARA500"},
                                {"RefNum", "0012000"},
                                {"DocKind", 3},
                                {"CreditMemoNum", "AS000051"}})});
        mdlMain::gClientName = client;
        // Any name other than "IsChargeSlipUsed" ends in the credit-memo check, so a misspelt name
        // in the data rows would silently test the wrong function.
        const bool answer = check == QLatin1String("IsChargeSlipUsed") ? mdlMain::IsChargeSlipUsed(number)
                                                                       : mdlMain::IsCreditMemoUsed(number);
        QCOMPARE(answer, used);
    }

    // Client XEF asks only its own procedure, with the trimmed number.
    void xefAsksItsOwnProcedure() {
        // The number really is used, so the two clients must give different answers below: the
        // ordinary check finds this line, while the handler for XEF reports nothing.
        insert(c(), stockLine({{"IdNum", "A1"}, {"ItemID", "AMOX500"}, {"RefNum", "C000042M"}}));
        QStringList asked;
        // The handler notes the number it was asked about and returns no rows, which
        // IsChargeSlipUsed takes as "not used".
        db::ProcedureRegistry::add(QStringLiteral("Inventory..sp_Pharma_Validate_Chargeslip"),
                                   [&](db::ProcCall& call) { asked << call.text(0); });
        mdlMain::gClientName = QStringLiteral("XEF");
        QVERIFY(!mdlMain::IsChargeSlipUsed(QStringLiteral(" C000042M ")));
        QCOMPARE(asked, QStringList{"C000042M"});
        mdlMain::gClientName = QStringLiteral("QIV");
        QVERIFY(mdlMain::IsChargeSlipUsed(QStringLiteral(" C000042M ")));
        // Still one call: the check for the other client found the line without asking the
        // procedure of XEF.
        QCOMPARE(asked.size(), 1);
    }

    // ---- The number protocol.

    // Numbers with stock-card lines are skipped; the counter is left at the
    // number after the one claimed, so the save does not advance it again.
    void takesTheNextUnusedNumber() {
        insert(c(), {stockLine({{"IdNum", "A1"}, {"ItemID", "X"}, {"RefNum", "0012001"}}),
                     stockLine({{"IdNum", "A1"}, {"ItemID", "X"}, {"RefNum", "0012002"}})});
        c().execute(QStringLiteral(
            "INSERT INTO Inventory.tbChargeSlipTerminal (UserID, ChargeSlip) VALUES ('CS', 1)"));
        const db::NumberCounter slips = series(QStringLiteral("CS"), QStringLiteral("00120%1"));
        // The counter starts at 1. 0012001 and 0012002 have lines, so 3 is the first free value
        // and the counter moves on to 4. No line is ever posted for 0012003, so only the counter
        // keeps the next claim from getting it again.
        QCOMPARE(claimed(mdlMain::TakeChargeSlipNumber, slips), QStringLiteral("0012003"));
        QCOMPARE(counterOf(QStringLiteral("CS")).toInt(), 4);
        // A number claimed by a save that has not posted yet is not taken
        // again.
        QCOMPARE(claimed(mdlMain::TakeChargeSlipNumber, slips), QStringLiteral("0012004"));
        QCOMPARE(counterOf(QStringLiteral("CS")).toInt(), 5);
    }

    // Charge slips are checked against RefNum; credit memos and adjustment
    // slips against CreditMemoNum.
    void eachSeriesIsCheckedAgainstItsColumn() {
        // One line carries both numbers, CM01 as its RefNum and AS01 as its CreditMemoNum, so each
        // claim below shows which column was searched. None of the three series has a counter row
        // yet, so each begins at 1.
        insert(c(), stockLine({{"IdNum", "A1"},
                               {"ItemID", "X"},
                               {"RefNum", "CM01"},
                               {"DocKind", 3},
                               {"CreditMemoNum", "AS01"}}));
        // CM01 is free as a credit memo, because the only CreditMemoNum in the table is AS01.
        QCOMPARE(claimed(mdlMain::TakeCreditMemoNumber, series(QStringLiteral("CM"), QStringLiteral("CM%1"))),
                 QStringLiteral("CM01"));
        // With the same pattern, the charge-slip check finds CM01 in RefNum and goes on to CM02.
        // The key "CS" keeps this counter apart from the "CM" one just advanced.
        QCOMPARE(claimed(mdlMain::TakeChargeSlipNumber, series(QStringLiteral("CS"), QStringLiteral("CM%1"))),
                 QStringLiteral("CM02"));
        QCOMPARE(claimed(mdlMain::TakeCreditMemoNumber, series(QStringLiteral("AS"), QStringLiteral("AS%1"))),
                 QStringLiteral("AS02"));
    }

    // A save that fails gives its number back, and leaves the counter as it
    // found it.
    void aFailedSaveGivesTheNumberBack() {
        const db::NumberCounter slips = series(QStringLiteral("CS"), QStringLiteral("00120%1"));
        {
            // This transaction is left without a commit at the end of the block, which undoes both
            // the advanced counter and the stock-card line inserted under the number.
            db::Transaction save(c());
            QCOMPARE(mdlMain::TakeChargeSlipNumber(slips), QStringLiteral("0012001"));
            insert(c(), stockLine({{"IdNum", "A1"}, {"ItemID", "X"}, {"RefNum", "0012001"}}));
        }
        // There was no counter row before the save, so "as it was" means none now, not a row set
        // back to 1.
        QVERIFY(counterOf(QStringLiteral("CS")).isNull());
        // The same number comes out again only if both parts were undone: a surviving counter or a
        // surviving line would each have led to 0012002.
        QCOMPARE(claimed(mdlMain::TakeChargeSlipNumber, slips), QStringLiteral("0012001"));
    }

    // A series whose numbers are all used stops the save with a message
    // instead of looping, and changes nothing.
    void aSeriesWithoutAFreeNumberStopsTheSave() {
        // Uses up exactly as many numbers as the search will try, from CM01 on. The padding has to
        // match the format in series(), or the numbers stored here would not be the ones the
        // search asks about.
        for (int i = 1; i <= db::kMaxNumberTries; ++i)
            insert(c(),
                   stockLine({{"IdNum", "A1"},
                              {"ItemID", "X"},
                              {"CreditMemoNum", QStringLiteral("CM%1").arg(i, 2, 10, QLatin1Char('0'))}}));
        try {
            claimed(mdlMain::TakeCreditMemoNumber, series(QStringLiteral("CM"), QStringLiteral("CM%1")));
            QFAIL("no failure");
        } catch (const AppError& e) {
            QCOMPARE(e.source(), QStringLiteral("mdlMain.TakeCreditMemoNumber"));
            // The message names the first number tried and the number of tries, so that staff can
            // find the series concerned.
            QCOMPARE(e.description(),
                     QStringLiteral(
                         "No free document number was found: the %1 numbers from CM01 on are all used.  "
                         "Please refer to your EDP staff.")
                         .arg(db::kMaxNumberTries));
        }
        // The exception left claimed() before its commit, so no counter row remains.
        QVERIFY(counterOf(QStringLiteral("CM")).isNull());
    }

    // ---- Cancelling request lines.

    void cancelNursingRequest_data() {
        QTest::addColumn<QString>("client");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("request");
        QTest::addColumn<QString>("homeMeds");
        // Kind 0 cancels in the nurses' request file and kind 1 in the take-home table. The last
        // two columns are the statuses expected of R1 and H1 afterwards, so each row also checks
        // that the other table is left alone. The QJ rows expect the same as those without a
        // client.
        QTest::newRow("nurse request") << "" << 0 << "C"
                                       << "<null>";
        QTest::newRow("take-home screen") << "" << 1 << "<null>"
                                          << "C";
        QTest::newRow("client QJ, nurse request") << "QJ" << 0 << "C"
                                                  << "<null>";
        QTest::newRow("client QJ, take-home") << "QJ" << 1 << "<null>"
                                              << "C";
    }
    void cancelNursingRequest() {
        QFETCH(QString, client);
        QFETCH(int, kind);
        QFETCH(QString, request);
        QFETCH(QString, homeMeds);
        const QString file = QStringLiteral("Station.tbNurseCommunicationFile");
        const QString home = QStringLiteral("Station.tbNurseHomeMeds");
        // A null QVariant is stored as SQL NULL, which the status column keeps apart from the
        // empty text given to R4.
        const QVariant null;
        // Only R1 and H1 may be cancelled, depending on the kind. The other lines must keep their
        // status: R2 already has the status P, R3 is for another item, R4 belongs to another
        // patient and R5 to another department.
        insert(c(), {row(file, {{"RequestNum", "R1"},
                                {"IDNum", "26001001"},
                                {"ItemID", "AMOX500"},
                                {"DepartmentID", "PH"},
                                {"RecordStatus", null}}),
                     row(file, {{"RequestNum", "R2"},
                                {"IDNum", "26001001"},
                                {"ItemID", "AMOX500"},
                                {"DepartmentID", "PH"},
                                {"RecordStatus", "P"}}),
                     row(file, {{"RequestNum", "R3"},
                                {"IDNum", "26001001"},
                                {"ItemID", "SALB25"},
                                {"DepartmentID", "PH"},
                                {"RecordStatus", " "}}),
                     row(file, {{"RequestNum", "R4"},
                                {"IDNum", "26001002"},
                                {"ItemID", "AMOX500"},
                                {"DepartmentID", "PH"},
                                {"RecordStatus", ""}}),
                     row(file, {{"RequestNum", "R5"},
                                {"IDNum", "26001001"},
                                {"ItemID", "AMOX500"},
                                {"DepartmentID", "LB"},
                                {"RecordStatus", null}}),
                     row(home, {{"RequestNum", "H1"}, {"IdNum", "26001001"}, {"ItemID", "AMOX500"}})});
        mdlMain::gClientName = client;
        QCOMPARE(
            mdlMain::CancelNursingRequest(QStringLiteral("26001001"), QStringLiteral("PH"),
                                          QStringLiteral("AMOX500"), QStringLiteral("1001"), qint16(kind)),
            mdlMain::CancelOutcome::Cancelled);
        QCOMPARE(status(QStringLiteral("tbNurseCommunicationFile"), QStringLiteral("R1")), request);
        QCOMPARE(status(QStringLiteral("tbNurseHomeMeds"), QStringLiteral("H1")), homeMeds);
        QCOMPARE(status(QStringLiteral("tbNurseCommunicationFile"), QStringLiteral("R2")),
                 QStringLiteral("P"));
        QCOMPARE(status(QStringLiteral("tbNurseCommunicationFile"), QStringLiteral("R3")),
                 QStringLiteral(" "));
        // QString() equals any empty string, while status() gives "<null>" for NULL, so this
        // checks that R4 is still empty and has not become NULL.
        QCOMPARE(status(QStringLiteral("tbNurseCommunicationFile"), QStringLiteral("R4")), QString());
        QCOMPARE(status(QStringLiteral("tbNurseCommunicationFile"), QStringLiteral("R5")),
                 QStringLiteral("<null>"));
        // Only kind 0 touches R1, so only then is there a stamp to check: the user who was passed
        // in and the fixed time of the tests.
        if (request == QLatin1String("C")) {
            db::Recordset rs = c().query(QStringLiteral(
                "SELECT StatusBy, StatusDate FROM Station.tbNurseCommunicationFile WHERE RequestNum = 'R1'"));
            QCOMPARE(rs.text("StatusBy"), QStringLiteral("1001"));
            QCOMPARE(vb::fromDb(rs.field("StatusDate")), testsupport::fixedNow());
        }

        // Nothing of the kind is open any more: nothing changes.
        QCOMPARE(
            mdlMain::CancelNursingRequest(QStringLiteral("26001001"), QStringLiteral("PH"),
                                          QStringLiteral("AMOX500"), QStringLiteral("1001"), qint16(kind)),
            mdlMain::CancelOutcome::NothingOpen);
    }

    // Every client sends the kind of line.
    void cancelSendsTheKind() {
        QList<int> counts;
        QVariantList kinds;
        db::ProcedureRegistry::add(QStringLiteral("Inventory..Pharma_CancelNursingRequest"),
                                   [&](db::ProcCall& call) {
                                       counts << call.count();
                                       // Arguments are counted from 0, so this is the fifth and
                                       // last one, the kind of line.
                                       kinds << call.arg(4);
                                   });
        mdlMain::CancelNursingRequest(QStringLiteral("V1B"), QStringLiteral("PH"), QStringLiteral("X"),
                                      QStringLiteral("1001"), 1);
        mdlMain::gClientName = QStringLiteral("QJ");
        mdlMain::CancelNursingRequest(QStringLiteral("V1B"), QStringLiteral("PH"), QStringLiteral("X"),
                                      QStringLiteral("1001"), 0);
        // Both calls must send all five arguments, with QJ as the client or not; the kinds below
        // also show that 1 and 0 arrive as given.
        QCOMPARE(counts, QList<int>({5, 5}));
        QCOMPARE(kinds.at(0).toInt(), 1);
        QCOMPARE(kinds.at(1).toInt(), 0);
    }

    // A failure is shown and the screen carries on.
    void cancelFailureIsShown() {
        db::ProcedureRegistry::add(
            QStringLiteral("Inventory..Pharma_CancelNursingRequest"), [](db::ProcCall&) {
                throw AppError(QString(), QStringLiteral("Lock request time out period exceeded."), 1222);
            });
        testsupport::Messages messages;
        // The expected box has to be announced before the call, because it is shown and answered
        // while CancelNursingRequest is still running.
        messages.expect(QStringLiteral("Lock request time out period exceeded."), ui::vbOKOnly,
                        QStringLiteral("Message"));
        // The error must not reach the caller as an exception: the outcome Failed tells it apart
        // from NothingOpen, where there was simply no line to cancel.
        QCOMPARE(mdlMain::CancelNursingRequest(QStringLiteral("26001001"), QStringLiteral("PH"),
                                               QStringLiteral("AMOX500"), QStringLiteral("1001"), 0),
                 mdlMain::CancelOutcome::Failed);
        VERIFY_MESSAGES(messages);
    }
};

// The moc include has to stay below the class: Q_OBJECT is used in a .cpp file here, and the
// generated code needs the full class definition before it.
PHARMACY_TEST_MAIN(TestStockCard)
#include "tst_stockcard.moc"
