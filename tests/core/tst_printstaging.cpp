// Staging of slip lines in the print work tables: every field lands in its
// column, the long texts are cut as the slips cut them, keys are never cut,
// the dump flag picks the preview area, and users or workstations staging
// for the same patient at the same time keep their rows apart.

#include <QTest>
#include <optional>

#include "core/mdlMain.h"
#include "core/mdlMainProcs.h"
#include "hospitaldb/procs/Procs.h"
#include "platform/base/AppError.h"
#include "platform/db/Procedures.h"
#include "platform/libraries/SessionUser.h"
#include "tests/support/DbTestCase.h"
#include "tests/support/Rows.h"

using testsupport::TestDatabase;

namespace {

// Argument order differs between the two levels: this helper takes user, patient, slip, while
// AppendCharge and AppendChargeDump take the slip second and the patient sixth, after quantity 1
// and amount 10. Both functions share one signature, so the flag chooses the function and the
// argument list is written once. Values that the calling tests never look at are fixed here.
void stage(const QString& user, const QString& patient, const QString& slip, const QString& description,
           bool dump = false) {
    (dump ? mdlMain::AppendChargeDump : mdlMain::AppendCharge)(user, slip, description, 1, 10, patient,
                                                               QStringLiteral("AMOX500"), 0, 0, 0, QString(),
                                                               QString(), QString());
}

}  // namespace

// Tests drive the mdlMain functions and then read the tables back with plain SQL, so a wrong
// column or a wrong key shows up without going through the code under test. Several tests compare
// counts of a whole table, so each test function and each data row needs the work tables to be
// empty when it starts.
class TestPrintStaging : public testsupport::DbTestCase {
    Q_OBJECT

    // The descriptions staged under a slip's keys, in staging order, as
    // this workstation's slip reads them.
    QStringList slip(const QString& table, const QString& user, const QString& patient,
                     const QString& document, const QString& host = QStringLiteral("WS-TEST-01")) {
        // The table name is put into the text because SQL can't bind an identifier; the four keys
        // are bound as parameters. All four must match, so a row staged under another user,
        // patient, slip or workstation is left out. Ordering by PrintID makes the result
        // comparable as a list, since SQL promises no row order without it.
        db::Recordset rs =
            c().query(QStringLiteral("SELECT Description FROM Inventory.%1 WHERE UserID = ? AND IdNum = "
                                     "? AND RefNum = ? AND HostID = ? ORDER BY PrintID")
                          .arg(table),
                      {user, patient, document, host});
        QStringList out;
        // With no matching rows the loop body doesn't run and the list stays empty, which is what
        // erasing() compares against.
        for (; !rs.eof(); rs.moveNext()) out << rs.text(QStringLiteral("Description"));
        return out;
    }
    int count(const QString& table) {
        // Counts every row whatever its user, patient, slip or workstation, so it also reveals
        // rows stored under unexpected keys, which slip() would miss.
        return c().scalar(QStringLiteral("SELECT COUNT(*) FROM Inventory.") + table).toInt();
    }

private Q_SLOTS:

    // Every argument in its column; money kept to four decimals.
    void chargeRowFields_data() {
        QTest::addColumn<bool>("dump");
        QTest::newRow("print table") << false;
        QTest::newRow("preview area") << true;
    }
    void chargeRowFields() {
        // The five numbers (2.5, 31.254321, 12.5, 3.75 and 20) all differ, and so do the texts, so
        // two arguments swapped on their way to the table can't go unnoticed. No workstation is
        // passed, yet the row is expected to carry one.
        QFETCH(bool, dump);
        (dump ? mdlMain::AppendChargeDump : mdlMain::AppendCharge)(
            QStringLiteral("2001"), QStringLiteral("PH1042"), QStringLiteral("Amoxicillin 500 mg capsule"),
            2.5, 31.254321, QStringLiteral("CASH"), QStringLiteral("AMOX500"), 12.5, 3.75, 20,
            QStringLiteral("1 cap TID"), QStringLiteral("Lorna B. Pascual, RN"),
            QStringLiteral("SC-0098812"));
        db::Recordset rs = c().query(QStringLiteral("SELECT * FROM Inventory.%1")
                                         .arg(dump ? QStringLiteral("tbPharmaChargePrintDump")
                                                   : QStringLiteral("tbPharmaChargePrint")));
        QCOMPARE(rs.recordCount(), 1);
        // HostID isn't among the arguments; it has to come from the session the call runs in.
        // slip() relies on the same value as its default host.
        QCOMPARE(rs.text("HostID"), QStringLiteral("WS-TEST-01"));
        QCOMPARE(rs.text("UserID"), QStringLiteral("2001"));
        QCOMPARE(rs.text("RefNum"), QStringLiteral("PH1042"));
        QCOMPARE(rs.text("Description"), QStringLiteral("Amoxicillin 500 mg capsule"));
        QCOMPARE(rs.number("Quantity"), 2.5);
        // 31.254321 was passed in; the fifth and sixth decimals are gone, leaving 31.2543.
        QCOMPARE(rs.number("Amount"), 31.2543);
        QCOMPARE(rs.text("IdNum"), QStringLiteral("CASH"));
        QCOMPARE(rs.text("ItemID"), QStringLiteral("AMOX500"));
        QCOMPARE(rs.number("UnitPrice"), 12.5);
        QCOMPARE(rs.number("Discount"), 3.75);
        QCOMPARE(rs.number("DiscountType"), 20.0);
        QCOMPARE(rs.text("Dosage"), QStringLiteral("1 cap TID"));
        QCOMPARE(rs.text("Nurse"), QStringLiteral("Lorna B. Pascual, RN"));
        QCOMPARE(rs.text("SCNumber"), QStringLiteral("SC-0098812"));
        // The other table must still be empty: a row written to both would pass all the checks
        // above.
        QCOMPARE(
            count(dump ? QStringLiteral("tbPharmaChargePrint") : QStringLiteral("tbPharmaChargePrintDump")),
            0);
    }

    void creditMemoRowFields() {
        // The first argument is stored in UserID, even though a workstation name is passed here.
        // The memo number goes to RefNum, while the charge slip it refers to has its own column,
        // ChargeSlip.
        mdlMain::AppendCM(QStringLiteral("WS-TEST-01"), QStringLiteral("CM000101"),
                          QStringLiteral("Amoxicillin"), 7, 87.5, QStringLiteral("0012001"), 0,
                          QStringLiteral("26001001"));
        db::Recordset rs = c().query(QStringLiteral("SELECT * FROM Inventory.tbPharmaCMPrint"));
        QCOMPARE(rs.recordCount(), 1);
        QCOMPARE(rs.text("UserID"), QStringLiteral("WS-TEST-01"));
        QCOMPARE(rs.text("RefNum"), QStringLiteral("CM000101"));
        QCOMPARE(rs.number("Quantity"), 7.0);
        QCOMPARE(rs.number("Amount"), 87.5);
        QCOMPARE(rs.text("ChargeSlip"), QStringLiteral("0012001"));
        QCOMPARE(rs.number("QtyIssued"), 0.0);
        QCOMPARE(rs.text("IdNum"), QStringLiteral("26001001"));
    }

    // Descriptions, nurses and senior-citizen numbers are cut to the slips'
    // widths.
    void longTextsAreCut() {
        // 250 characters, built so that both cuts can be told apart: the charge row keeps 200,
        // which is 150 A's and 50 B's, and the credit memo row keeps 90, which is A's alone.
        const QString description = QString(150, QLatin1Char('A')) + QString(100, QLatin1Char('B'));
        // 103 characters; the cut at 100 removes exactly the XYZ.
        const QString nurse = QString(100, QLatin1Char('N')) + QStringLiteral("XYZ");
        // 23 characters; the first 20 are SC-2026-000000001-EX.
        const QString senior = QStringLiteral("SC-2026-000000001-EXTRA");
        mdlMain::AppendCharge(QStringLiteral("1001"), QStringLiteral("0012001"), description, 1, 1,
                              QStringLiteral("26001001"), QStringLiteral("AMOX500"), 0, 0, 0, QString(),
                              nurse, senior);
        mdlMain::AppendCM(QStringLiteral("1001"), QStringLiteral("CM000101"), description, 1, 1,
                          QStringLiteral("0012001"), 0, QStringLiteral("26001001"));
        db::Recordset charge =
            c().query(QStringLiteral("SELECT Description, Nurse, SCNumber FROM "
                                     "Inventory.tbPharmaChargePrint"));
        QCOMPARE(charge.text("Description"), description.left(200));
        QCOMPARE(charge.text("Nurse"), QString(100, QLatin1Char('N')));
        QCOMPARE(charge.text("SCNumber"), senior.left(20));
        QCOMPARE(c().scalar(QStringLiteral("SELECT Description FROM Inventory.tbPharmaCMPrint")).toString(),
                 QString(90, QLatin1Char('A')));
    }

    // Keys are never cut: an 11- or 12-character slip is staged and erased
    // whole; one longer than its column is refused and nothing is staged.
    void keysAreKeptWhole() {
        const QString slip12 = QStringLiteral("PH1234567890");
        stage(QStringLiteral("1001"), QStringLiteral("CASH"), slip12, QStringLiteral("line"));
        // The lookup uses all 12 characters, so a key shortened while staging would find no row
        // here.
        QCOMPARE(slip(QStringLiteral("tbPharmaChargePrint"), QStringLiteral("1001"), QStringLiteral("CASH"),
                      slip12),
                 QStringList{"line"});
        mdlMain::EraseCharge(QStringLiteral("1001"), QStringLiteral("CASH"), slip12, false);
        // The whole table is counted, so a row left behind under a shortened key would be seen as
        // well.
        QCOMPARE(count(QStringLiteral("tbPharmaChargePrint")), 0);

        // One character over the limit of 20 that the expected message below names.
        const QString tooLong = QString(21, QLatin1Char('9'));
        QVERIFY_THROWS_EXCEPTION(AppError,
                                 stage(QStringLiteral("1001"), QStringLiteral("CASH"), tooLong, "x"));
        // Here the patient number is the long one and the slip is short, so each key is checked
        // separately. The EraseCM call after it shows that erasing refuses a long key too, instead
        // of quietly matching nothing.
        QVERIFY_THROWS_EXCEPTION(AppError, stage(QStringLiteral("1001"), tooLong, QStringLiteral("S"), "x"));
        QVERIFY_THROWS_EXCEPTION(AppError,
                                 mdlMain::EraseCM(QStringLiteral("1001"), QStringLiteral("P"), tooLong));
        // QVERIFY_THROWS_EXCEPTION checks just the exception's type; the try block is needed to
        // compare the message, which must quote the refused value whole and name the parameter.
        try {
            // The long value is the sixth argument, the charge slip. The memo number and the
            // patient are short, so the error can come from no other key.
            mdlMain::AppendCM(QStringLiteral("1001"), QStringLiteral("CM1"), QString(), 1, 1, tooLong, 0,
                              QStringLiteral("P"));
            QFAIL("no failure");
        } catch (const AppError& e) {
            QCOMPARE(
                e.description(),
                QStringLiteral(
                    "The value \"999999999999999999999\" of @strChargeSlip is longer than 20 characters."));
        }
        // The 12-character row was erased earlier, so any row found now would come from one of the
        // refused calls.
        QCOMPARE(count(QStringLiteral("tbPharmaChargePrint")), 0);
        QCOMPARE(count(QStringLiteral("tbPharmaCMPrint")), 0);
    }

    // The dump flag picks the preview area; only the staged keys go.
    void erasing_data() {
        QTest::addColumn<bool>("useDump");
        QTest::newRow("print table") << false;
        QTest::newRow("preview area") << true;
    }
    void erasing() {
        QFETCH(bool, useDump);
        // Both tables get the same four rows whichever one is erased later. The last three differ
        // from the first in exactly one key each: slip, patient or user. An erase that ignored one
        // of these keys would take an extra row with it.
        for (bool dump : {false, true}) {
            stage(QStringLiteral("1001"), QStringLiteral("P1"), QStringLiteral("S1"), QStringLiteral("mine"),
                  dump);
            stage(QStringLiteral("1001"), QStringLiteral("P1"), QStringLiteral("S2"),
                  QStringLiteral("other slip"), dump);
            stage(QStringLiteral("1001"), QStringLiteral("P2"), QStringLiteral("S1"),
                  QStringLiteral("other patient"), dump);
            stage(QStringLiteral("2001"), QStringLiteral("P1"), QStringLiteral("S1"),
                  QStringLiteral("other user"), dump);
        }
        // The blank before 1001 and the one after P1 are deliberate: the erase must still find the
        // row staged without them.
        mdlMain::EraseCharge(QStringLiteral(" 1001"), QStringLiteral("P1 "), QStringLiteral("S1"), useDump);
        const QString erased =
            useDump ? QStringLiteral("tbPharmaChargePrintDump") : QStringLiteral("tbPharmaChargePrint");
        const QString kept =
            useDump ? QStringLiteral("tbPharmaChargePrint") : QStringLiteral("tbPharmaChargePrintDump");
        QCOMPARE(slip(erased, QStringLiteral("1001"), QStringLiteral("P1"), QStringLiteral("S1")),
                 QStringList());
        // The count alone wouldn't tell which row went, and the empty slip alone wouldn't show
        // that the others stayed, so both are checked: 4 - 1 = 3 here, and all 4 in the other
        // table.
        QCOMPARE(count(erased), 3);
        QCOMPARE(count(kept), 4);
    }

    void erasingCreditMemoRows() {
        for (const char* memo : {"CM1", "CM2"})
            mdlMain::AppendCM(QStringLiteral("1001"), QString::fromLatin1(memo),
                              QStringLiteral("Amoxicillin"), 1, 1, QStringLiteral("0012001"), 0,
                              QStringLiteral("P1"));
        // A charge row with the same user, patient and reference as the memo about to be erased;
        // it must survive because it lives in another table.
        stage(QStringLiteral("1001"), QStringLiteral("P1"), QStringLiteral("CM1"),
              QStringLiteral("a charge row"));
        mdlMain::EraseCM(QStringLiteral("1001"), QStringLiteral("P1"), QStringLiteral("CM1"));
        // Just two memo rows were staged, under CM1 and CM2, so reading CM2 back shows that the
        // right one remained.
        QCOMPARE(c().scalar(QStringLiteral("SELECT RefNum FROM Inventory.tbPharmaCMPrint")).toString(),
                 QStringLiteral("CM2"));
        QCOMPARE(count(QStringLiteral("tbPharmaChargePrint")), 1);
    }

    // Two sessions print slips for the same patient at the same time, each
    // erasing and staging its own lines: another user on another
    // workstation, and the same user signed on at two workstations.  Each
    // slip shows exactly its own lines.
    void twoSessionsStagingForOnePatient_data() {
        QTest::addColumn<QString>("secondUser");
        // Qt Test stores a plain literal streamed into a QString column as a QString, so QFETCH
        // can read it as one.
        QTest::newRow("two users") << "2001";
        QTest::newRow("one user at two workstations") << "1001";
    }
    void twoSessionsStagingForOnePatient() {
        QFETCH(QString, secondUser);
        // A separate connection to the same test database, so both sessions work on the same
        // tables while each has its own workstation name.
        std::unique_ptr<db::Connection> second = db::Connection::open(tdb->settings());
        second->setHostId(QStringLiteral("WS-TEST-02"));
        second->setClock([] { return testsupport::fixedNow(); });
        // The mdlMain calls take no connection; they use the one gUser currently borrows.
        // Switching it between calls lets a single thread play both sessions in a fixed order, so
        // the interleaving is the same on every run.
        auto onFirst = [&] { mdlMain::gUser->borrow(c()); };
        auto onSecond = [&] { mdlMain::gUser->borrow(*second); };
        const QString patient = QStringLiteral("26001001"), slipNo = QStringLiteral("0012001");

        onFirst();
        mdlMain::EraseCharge(QStringLiteral("1001"), patient, slipNo, false);
        stage(QStringLiteral("1001"), patient, slipNo, QStringLiteral("first 1"));
        onSecond();
        // In the one-user case the user, patient and slip equal those of the first session, and
        // just the workstation differs. An erase that ignored it would delete "first 1" here.
        mdlMain::EraseCharge(secondUser, patient, slipNo, false);
        stage(secondUser, patient, slipNo, QStringLiteral("second 1"));
        onFirst();
        stage(QStringLiteral("1001"), patient, slipNo, QStringLiteral("first 2"));
        onSecond();
        stage(secondUser, patient, slipNo, QStringLiteral("second 2"));
        stage(secondUser, patient, slipNo, QStringLiteral("second 3"));
        // The first session prints its slip again: erase and stage anew.
        onFirst();
        // Without this erase the reprint would list its lines twice. It must also leave the second
        // session's three rows alone, though in the one-user case they share its other three keys.
        mdlMain::EraseCharge(QStringLiteral("1001"), patient, slipNo, false);
        stage(QStringLiteral("1001"), patient, slipNo, QStringLiteral("first 1"));
        stage(QStringLiteral("1001"), patient, slipNo, QStringLiteral("first 2"));

        // slip() falls back to WS-TEST-01 as host here; the second session's lines need their host
        // named. Both reads go through the first connection.
        QCOMPARE(slip(QStringLiteral("tbPharmaChargePrint"), QStringLiteral("1001"), patient, slipNo),
                 QStringList({"first 1", "first 2"}));
        QCOMPARE(slip(QStringLiteral("tbPharmaChargePrint"), secondUser, patient, slipNo,
                      QStringLiteral("WS-TEST-02")),
                 QStringList({"second 1", "second 2", "second 3"}));
        // The second connection closes when this function returns, so gUser must be borrowing the
        // first one by then.
        onFirst();
    }

    // The receipt rows of one workstation, and nobody else's.
    void deleteCashPrint() {
        // Rows are inserted with plain SQL and differ only in HostID, so the workstation is the
        // one thing the delete can tell them apart by.
        auto receiptRow = [&](const char* host) {
            c().execute(QStringLiteral(
                            "INSERT INTO Inventory.tbPharmaCashPrint (HostID, ORNumber, ItemID) VALUES (?, "
                            "'PH00004501', 'ASCO500')"),
                        {QString::fromLatin1(host)});
        };
        receiptRow("WS-TEST-01");
        receiptRow("WS-TEST-01");
        receiptRow("PHARM-WS-02");
        mdlMain::DeleteCashPrint(mdlMain::gHostID);
        // Two of the three rows belong to WS-TEST-01 and must both go, leaving one; the next check
        // shows whose it is.
        QCOMPARE(c().scalar(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbPharmaCashPrint")).toInt(), 1);
        QCOMPARE(c().scalar(QStringLiteral("SELECT HostID FROM Inventory.tbPharmaCashPrint")).toString(),
                 QStringLiteral("PHARM-WS-02"));
    }

    // DeleteCashPrint names itself; the other five leave the naming to the
    // screen that called them.
    void failures_data() {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QString>("source");
        QTest::newRow("DeleteCashPrint") << "Inventory.dbo.Pharma_DeleteCashPrint"
                                         << "mdlMain.DeleteCashPrint";
        QTest::newRow("EraseCharge") << "Inventory.dbo.Pharma_EraseCharge"
                                     << "";
        QTest::newRow("AppendCharge") << "Inventory.dbo.Pharma_AppendCharge"
                                      << "";
    }
    void failures() {
        QFETCH(QString, procedure);
        QFETCH(QString, source);
        // The handler registered under the procedure's name throws in its place. Its source is
        // empty, so a name found in the caught error must have been added on the way up, by the
        // mdlMain function.
        db::ProcedureRegistry::add(procedure, [](db::ProcCall&) {
            throw AppError(QString(), QStringLiteral("Could not find stored procedure."), 2812);
        });
        try {
            // The procedure name decides which function is called, and whatever matches neither
            // suffix falls through to stage(). A data row for another procedure needs its own
            // branch here, or it would test AppendCharge instead.
            if (procedure.endsWith(QLatin1String("DeleteCashPrint")))
                mdlMain::DeleteCashPrint(mdlMain::gHostID);
            else if (procedure.endsWith(QLatin1String("EraseCharge")))
                mdlMain::EraseCharge(QStringLiteral("1001"), QStringLiteral("P1"), QStringLiteral("S1"),
                                     false);
            else
                stage(QStringLiteral("1001"), QStringLiteral("P1"), QStringLiteral("S1"),
                      QStringLiteral("x"));
            QFAIL("no failure");
        } catch (const AppError& e) {
            QCOMPARE(e.source(), source);
            // Adding a source must not disturb the rest: description and number have to arrive as
            // they were thrown.
            QCOMPARE(e.description(), QStringLiteral("Could not find stored procedure."));
            QCOMPARE(e.number(), 2812);
        }
    }
};

PHARMACY_TEST_MAIN(TestPrintStaging)
#include "tst_printstaging.moc"
