// The shared records on the demo hospital: the drug record and the
// master-patient record (found, not found, Nulls, billed), the cash buyer
// and its look-ups, the cash assessment lists of every tree leaf, the
// revoke, and the hospital header the reports take from the cash records.

#include <QTest>

#include "core/mdlMain.h"
#include "hospitaldb/procs/Procs.h"
#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/db/Procedures.h"
#include "records/MasterPatientInfo.h"
#include "records/Records.h"
#include "records/clsAssessInfo.h"
#include "records/clsCashInfo.h"
#include "records/clsDrugInfo.h"
#include "reports/frmView.h"
#include "tests/support/TestSupport.h"

using namespace testsupport;
using namespace mdlMain;

namespace {

// Gathers one column as text from the top row down, so a test can compare a whole list, order
// included, in one check. A Null cell comes out as an empty string, and a recordset without rows
// gives an empty list.
QStringList column(const db::Recordset& rs, int col) {
    QStringList out;
    for (int r = 0; r < rs.recordCount(); ++r) out << rs.value(r, col).toString();
    return out;
}

}  // namespace

// The tests share one demo database, while each test, and each row of a data-driven test, gets its
// own Session. Whatever a test writes and does not undo is still there for the tests after it,
// which is why many of them end with a DELETE, an UPDATE back or a rollback. Expected keys, counts
// and amounts are those of the demo data, so a new demo row can change them.
class TestRecords : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> tdb;
    // Built on the database above, so it has to go first: cleanup() resets it after each test,
    // well before cleanupTestCase() drops the database.
    std::unique_ptr<Session> session;
    db::Connection& c() { return tdb->connection(); }

    // A test item of its own at the main pharmacy.
    void item(const QString& id, const QVariant& description, const QVariant& status) {
        // Description and status are variants so that a caller can pass a Null, which several
        // tests are about. Each call needs a matching dropItem(), as the row goes into the shared
        // database.
        c().execute(QStringLiteral(
                        "INSERT INTO Inventory.tbInvMaster (ItemID, ItemName, Description, ClassID, Status, "
                        "IsSeniorDiscounted) VALUES (?, 'Test item', ?, 'A', ?, 0)"),
                    {id, description, status});
        // The stock row puts the item at location '20', the one the searches ask for. An item is
        // found only where it is held, as drugFoundAndNotFound shows with location 109.
        c().execute(
            QStringLiteral(
                "INSERT INTO Inventory.tbInvent (ItemID, LocationID, StockOnHand, SellingPriceIn, "
                "SellingPriceOut, AverageCost, RateA, MarkupIn) VALUES (?, '20', 5, 10, 9, 4, 8, 25)"),
            {id});
    }
    // Undoes item() in reverse order, the stock row before the master row it belongs to.
    void dropItem(const QString& id) {
        c().execute(QStringLiteral("DELETE FROM Inventory.tbInvent WHERE ItemID = ?"), {id});
        c().execute(QStringLiteral("DELETE FROM Inventory.tbInvMaster WHERE ItemID = ?"), {id});
    }

private Q_SLOTS:
    // Runs once, before the first test, so the demo rows are loaded a single time and not renewed
    // between tests.
    void initTestCase() {
        tdb = std::make_unique<TestDatabase>();
        tdb->loadDemo();
    }
    // Qt Test calls this before every test function and again for every data row.
    void init() { session = std::make_unique<Session>(*tdb); }
    void cleanup() {
        // The shared records go while their session still exists. Some tests count on starting
        // with fresh ones: hospitalHeaderForTheReports begins by checking that no hospital header
        // is loaded yet.
        records::ReleaseSharedRecords();
        session.reset();
    }
    void cleanupTestCase() { tdb.reset(); }

    // ---- Drug record.

    void drugFoundAndNotFound() {
        clsDrugInfo& d = *gDrugInfo;
        // The shared recordset is opened on purpose, so that finding it closed after the search
        // proves that Search closed it, and not merely that it was never open.
        gRs = c().query(QStringLiteral("SELECT 1 AS x"));
        QVERIFY(d.Search(QStringLiteral("CEFT1G"), QStringLiteral("20")));
        QVERIFY(!gRs.isOpen());
        QCOMPARE(d.DrugName, QStringLiteral("Ceftriaxone"));
        QCOMPARE(d.Description, QStringLiteral("1 g vial"));
        QCOMPARE(d.StockOnHand, 260.0);
        QCOMPARE(d.SellingPriceIn, 128.0);
        QCOMPARE(d.SellingPriceOut, 119.0);
        QCOMPARE(d.Classification, QStringLiteral("A"));
        QVERIFY(d.Discounted);
        QCOMPARE(d.UnitCost, 65.0);
        // The mark-up is kept as an amount and not as a percentage: 30 percent of the selling
        // price of 128.0 is 38.4.
        QCOMPARE(d.MarkUpAmount, 128.0 * 30 / 100);
        QVERIFY(d.Active);
        // A location that does not hold the item, and an unknown code: the
        // record keeps the item found before.
        QVERIFY(!d.Search(QStringLiteral("CEFT1G"), QStringLiteral("109")));
        QVERIFY(!d.Search(QStringLiteral("NOSUCH"), QStringLiteral("20")));
        QCOMPARE(d.DrugName, QStringLiteral("Ceftriaxone"));
        QCOMPARE(d.StockOnHand, 260.0);
        // A search that finds nothing must close the shared recordset as well.
        QVERIFY(!gRs.isOpen());
        // The two records of the session are apart.
        QVERIFY(gDrugInfoCash->DrugName.isEmpty());
    }

    // Only a status of 1 makes the item inactive here; a Null status counts as active, just like
    // 0.
    void drugActiveFromStatus_data() {
        QTest::addColumn<QVariant>("status");
        QTest::addColumn<bool>("active");
        QTest::newRow("Null") << QVariant() << true;
        QTest::newRow("0") << QVariant(0) << true;
        QTest::newRow("1") << QVariant(1) << false;
    }
    void drugActiveFromStatus() {
        QFETCH(QVariant, status);
        QFETCH(bool, active);
        // The description is filled in because a Null there would make the search fail before the
        // status could be judged, as drugNullFails shows.
        item(QStringLiteral("TST001"), QStringLiteral("tablet"), status);
        // Starts from the opposite of the expected value, so a search that never sets Active
        // cannot pass by luck.
        gDrugInfo->Active = !active;
        QVERIFY(gDrugInfo->Search(QStringLiteral("TST001"), QStringLiteral("20")));
        QCOMPARE(gDrugInfo->Active, active);
        dropItem(QStringLiteral("TST001"));
    }

    // A Null in a copied column fails the search; what was copied before it
    // stays.
    void drugNullFails() {
        // The Null is in the description; the name before it is filled in and the status is a
        // plain 0.
        item(QStringLiteral("TST002"), QVariant(), 0);
        // Loads another item first, so that leftovers can be told from new values after the
        // failure.
        gDrugInfo->Search(QStringLiteral("AMOX500"), QStringLiteral("20"));
        bool failed = false;
        try {
            gDrugInfo->Search(QStringLiteral("TST002"), QStringLiteral("20"));
        } catch (const AppError& e) {
            // Without this flag a search that raised nothing would skip the catch block and its
            // checks, and the test would pass.
            failed = true;
            QCOMPARE(e.source(), QStringLiteral("clsDrugInfo.Search"));
            QCOMPARE(e.number(), vbErrInvalidUseOfNull);
        }
        QVERIFY(failed);
        // After the failure the record mixes two items: the name is already that of TST002, the
        // description is still that of AMOX500. A caller that catches the error must not go on
        // using the record.
        QCOMPARE(gDrugInfo->DrugName, QStringLiteral("Test item"));
        QCOMPARE(gDrugInfo->Description, QStringLiteral("500 mg capsule"));
        // The shared recordset is closed on the error path too.
        QVERIFY(!gRs.isOpen());
        dropItem(QStringLiteral("TST002"));
    }

    // A code with an apostrophe is a value, not a piece of the statement.
    void drugCodeWithApostrophe() {
        // Joined into the statement as text, the part after OR would be true for every row and
        // some item would be found. Bound as a value, the whole string is just a code that no item
        // has.
        QVERIFY(!gDrugInfo->Search(QStringLiteral("X' OR '1'='1"), QStringLiteral("20")));
    }

    // ---- Master-patient record.

    void masterPatientFound() {
        MasterPatientInfo& m = *gMasterPatient;
        QVERIFY(m.Search(QStringLiteral("00104521")));
        QCOMPARE(m.PatientName, QStringLiteral("Dela Cruz, Juan Santos"));
        QCOMPARE(m.HospitalNumber, QStringLiteral("00104521"));
        QCOMPARE(m.Sex, QStringLiteral("M"));
        // The years alone give 2026 - 1958 = 68, but the birthday in April is still to come in
        // March, so the age is one less.
        QCOMPARE(m.Age, QStringLiteral("67"));  // born 12 April 1958, on 9 March 2026
        QCOMPARE(m.MasterAccountCode, QStringLiteral("00104521"));
        // As with the drug record, a search that finds nothing returns false and leaves the
        // earlier patient in place, so callers must look at the result before reading the fields.
        QVERIFY(!m.Search(QStringLiteral("99999999")));
        QCOMPARE(m.PatientName, QStringLiteral("Dela Cruz, Juan Santos"));
    }

    // Gives a patient a company's account code for the length of the test. The code must come
    // through as stored, with some account name beside it, and the column is set back to Null at
    // the end.
    void masterPatientCompanyAccount() {
        c().execute(
            QStringLiteral("UPDATE Patient_Data.tbMaster SET MasterAccountCode = 'C-PRC' WHERE HospNum = "
                           "'00104531'"));
        QVERIFY(gMasterPatient->Search(QStringLiteral("00104531")));
        QCOMPARE(gMasterPatient->MasterAccountCode, QStringLiteral("C-PRC"));
        QVERIFY(!gMasterPatient->MasterAccountName.isEmpty());
        c().execute(
            QStringLiteral("UPDATE Patient_Data.tbMaster SET MasterAccountCode = NULL WHERE HospNum = "
                           "'00104531'"));
    }

    // An unknown number and an out-patient visit give false instead of an error. False therefore
    // does not prove that the admission exists with an open bill.
    void isBilled_data() {
        QTest::addColumn<QString>("admission");
        QTest::addColumn<bool>("billed");
        QTest::newRow("bill closed today") << "26001002" << true;
        QTest::newRow("open bill") << "26001001" << false;
        QTest::newRow("no such admission") << "99999999" << false;
        QTest::newRow("a visit is no admission") << "26002001B" << false;
    }
    void isBilled() {
        QFETCH(QString, admission);
        QFETCH(bool, billed);
        QCOMPARE(gMasterPatient->isBilled(admission), billed);
    }

    // The empty date older systems leave reads as an open bill.
    void isBilledEmptyDate() {
        // Midnight of 1 January 1900 is a real value in the column, so a test for Null alone would
        // take this bill for closed.
        c().execute(
            QStringLiteral("UPDATE Patient_Data.tbPatient SET BillingDate = ? WHERE IDNum = '26001006'"),
            {QDateTime(QDate(1900, 1, 1), QTime(0, 0))});
        QVERIFY(!gMasterPatient->isBilled(QStringLiteral("26001006")));
        c().execute(
            QStringLiteral("UPDATE Patient_Data.tbPatient SET BillingDate = NULL WHERE IDNum = '26001006'"));
    }

    // ---- Cash buyer.

    void buyerByIdentifier_data() {
        // Kind 3 looks among in-patients and kind 4 among out-patients; 0 behaves like 4. The last
        // name stays empty in the rows that find nobody, because the test then expects the marker
        // it set beforehand.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("last");
        QTest::newRow("admitted in-patient") << 3 << "26001001" << true << "Dela Cruz";
        QTest::newRow("typed with blanks") << 3 << " 26001007 " << true << "Bautista";
        QTest::newRow("discharged is no in-patient") << 3 << "26001003" << false << "";
        QTest::newRow("a visit as in-patient") << 3 << "26002001B" << false << "";
        QTest::newRow("out-patient visit") << 4 << "26002001B" << true << "Ramos";
        QTest::newRow("neither box: out-patients") << 0 << "26002002B" << true << "Fernandez";
        QTest::newRow("a name is no identifier") << 4 << "JUAN" << false << "";
    }
    void buyerByIdentifier() {
        QFETCH(int, kind);
        QFETCH(QString, typed);
        QFETCH(bool, found);
        QFETCH(QString, last);
        clsAssessInfo& a = *gAssessInfo;
        // A marker that is no patient's name: if the look-up finds nobody, it must still be there
        // afterwards.
        a.LastName = QStringLiteral("previous");
        // The 2 goes with a typed identifier; the name lists further down pass 1 instead.
        QCOMPARE(a.PatientInformationFound(qint16(kind), 2, typed), found);
        QCOMPARE(a.LastName, found ? last : QStringLiteral("previous"));
    }

    void buyerFields() {
        clsAssessInfo& a = *gAssessInfo;
        QVERIFY(a.PatientInformationFound(3, 2, QStringLiteral("26001001")));
        QCOMPARE(a.IDnumber, QStringLiteral("26001001"));
        QCOMPARE(a.HospNumber, QStringLiteral("00104521"));
        QCOMPARE(a.FirstName, QStringLiteral("Juan"));
        QCOMPARE(a.MiddleName, QStringLiteral("Santos"));
        // Birth dates are text with the month first, so 12 April 1958 reads 04/12/1958.
        QCOMPARE(a.BirthDate, QStringLiteral("04/12/1958"));
        QCOMPARE(a.Sex, QStringLiteral("M"));
        QCOMPARE(a.CivilStatus, QStringLiteral("M"));
        QCOMPARE(a.ZipCode, QStringLiteral("1003"));
        QCOMPARE(a.Address, QStringLiteral("1425 Oroquieta St., Sta. Cruz, Manila"));
        // Nulls here become empty strings and do not fail the look-up, unlike a Null in the drug
        // record. As the first patient had a birth date, the empty one also shows that nothing is
        // carried over from him.
        c().execute(
            QStringLiteral("UPDATE Patient_Data.tbMaster SET BirthDate = NULL, Barangay = NULL WHERE "
                           "HospNum = '00104527'"));
        QVERIFY(a.PatientInformationFound(3, 2, QStringLiteral("26001007")));
        QCOMPARE(a.BirthDate, QString());
        QCOMPARE(a.Barangay, QString());
        QCOMPARE(a.LastName, QStringLiteral("Bautista"));
    }

    // The identifiers are compared in list order. JU finds Dela Cruz through his first name, Juan.
    // The percent sign expects no rows: read as a wildcard it would match everybody, but as a
    // letter it is in no name.
    void nameList_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("in-patients JU") << 3 << "JU" << QStringList{"26001001"};
        QTest::newRow("in-patients, any case") << 3 << "ju" << QStringList{"26001001"};
        QTest::newRow("out-patients RO") << 4 << "RO" << QStringList{"26002004B", "26002002B"};
        QTest::newRow("no match") << 3 << "ZZ" << QStringList{};
        QTest::newRow("apostrophe") << 4 << "D'" << QStringList{};
        QTest::newRow("a wildcard is a letter") << 4 << "%" << QStringList{};
    }
    void nameList() {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(QStringList, ids);
        const db::Recordset rs = gAssessInfo->PatientList(qint16(kind), 1, text);
        // A name list without a match comes back closed, so callers must check isOpen() before
        // reading it. The cash assessment lists differ: they come back open with no rows.
        QCOMPARE(rs.isOpen(), !ids.isEmpty());
        QCOMPARE(column(rs, 0), ids);
        if (rs.isOpen()) QCOMPARE(rs.fieldCount(), 7);
    }

    void nameListEmptyTextListsAll() {
        // Empty text means no name filter, but kind 3 still limits the list to in-patients.
        const db::Recordset rs = gAssessInfo->PatientList(3, 1, QString());
        QCOMPARE(rs.recordCount(), 8);  // the admissions not discharged
    }

    // On a large patient index the list is one page, and the identifier
    // look-up still finds any one patient.
    void nameListOnALargeIndex() {
        {
            // All 3000 patients go in under one transaction, and the block closes it before the
            // look-ups begin.
            db::Transaction tx(c());
            for (int i = 0; i < 3000; ++i) {
                // The counter is padded to seven digits behind a fixed first digit: i = 2999 gives
                // hospital number 90002999 and admission 80002999. The demo numbers used in these
                // tests begin with 00 and 26, so the two LIKE deletes at the end can pick out the
                // added rows by their first digit.
                const QString hosp = QStringLiteral("9%1").arg(i, 7, 10, QLatin1Char('0'));
                c().execute(QStringLiteral("INSERT INTO Patient_Data.tbMaster (HospNum, LastName, FirstName, "
                                           "MiddleName) VALUES (?, 'Reyes', ?, 'Cruz')"),
                            {hosp, QStringLiteral("Juanito %1").arg(i)});
                c().execute(QStringLiteral("INSERT INTO Patient_Data.tbPatient (IDNum, HospNum, StationID) "
                                           "VALUES (?, ?, '2W')"),
                            {QStringLiteral("8%1").arg(i, 7, 10, QLatin1Char('0')), hosp});
            }
            tx.commit();
        }
        const db::Recordset page = gAssessInfo->PatientList(3, 1, QStringLiteral("JUAN"));
        // All 3000 added names contain JUAN, yet only 200 rows come back: the page size is a fixed
        // limit.
        QCOMPARE(page.recordCount(), 200);
        // Looks up the last patient added, to show that the limit of the list does not apply to
        // identifiers.
        QVERIFY(gAssessInfo->PatientInformationFound(3, 2, QStringLiteral("80002999")));
        QCOMPARE(gAssessInfo->FirstName, QStringLiteral("Juanito 2999"));
        // The admissions are deleted before the master rows they point to.
        c().execute(QStringLiteral("DELETE FROM Patient_Data.tbPatient WHERE IDNum LIKE '8%'"));
        c().execute(QStringLiteral("DELETE FROM Patient_Data.tbMaster WHERE HospNum LIKE '9%'"));
    }

    void cashTransactionsByName() {
        const db::Recordset rs = gAssessInfo->PatientListCashReturn(QStringLiteral("MENDOZA"));
        QCOMPARE(rs.recordCount(), 1);
        QCOMPARE(rs.value(0, 0).toString(), QStringLiteral("PH00004501"));
        QCOMPARE(rs.value(0, 2).toString(), QStringLiteral("ASCO500"));
        // The date is text, month first: 9 March 2026, the day the tests run on.
        QCOMPARE(rs.value(0, 4).toString(), QStringLiteral("03/09/2026"));
        QVERIFY(!gAssessInfo->PatientListCashReturn(QStringLiteral("NOBODY")).isOpen());
    }

    void smallLookups() {
        clsAssessInfo& a = *gAssessInfo;
        QCOMPARE(a.GetGeneric(QStringLiteral("AMOX500")), QStringLiteral("Amoxicillin"));
        // The result is an empty string and not an error.
        QCOMPARE(a.GetGeneric(QStringLiteral("SYR3CC")), QString());
        QVERIFY(a.GetMedicareType(QStringLiteral("N")));
        QCOMPARE(a.MedDescription, QStringLiteral("Not covered"));
        QVERIFY(!a.GetMedicareType(QStringLiteral("Q")));
        QCOMPARE(a.GetMaxCharges(), 5000.0);
        // The total is formatted text, so a buyer without charges gives "0.00" and not an empty
        // string.
        QCOMPARE(a.GetPatientTotalCharges(QStringLiteral("NOBODY")), QStringLiteral("0.00"));
        // The expected total is summed from the stock cards themselves, so it follows the demo
        // data if postings are added.
        const double posted =
            c().scalar(QStringLiteral("SELECT SUM(Amount) FROM Inventory.tbInvStockcard WHERE "
                                      "IdNum = 'CASH'"))
                .toDouble();
        QCOMPARE(a.GetPatientTotalCharges(QStringLiteral("CASH")),
                 vb::Format(posted, QStringLiteral("########0.00")));
        // With no row in the table the limit falls back to 3000, and a row holding a Null, tried
        // next, gives the same.
        c().execute(QStringLiteral("DELETE FROM Inventory.tbPharmaMaxCharges"));
        QCOMPARE(a.GetMaxCharges(), 3000.0);
        c().execute(QStringLiteral("INSERT INTO Inventory.tbPharmaMaxCharges (MaxCharges) VALUES (NULL)"));
        QCOMPARE(a.GetMaxCharges(), 3000.0);
        // Removes the Null row and puts back the 5000 checked above, since later tests use the
        // same table.
        c().execute(QStringLiteral("DELETE FROM Inventory.tbPharmaMaxCharges"));
        c().execute(QStringLiteral("INSERT INTO Inventory.tbPharmaMaxCharges (MaxCharges) VALUES (5000)"));
    }

    // ---- Cash assessment lists: every leaf of the main window's tree.

    void assessmentLists_data() {
        // The row tag is the key of the tree leaf, while this column only describes it in words.
        // The key column depends on the kind of list: the assessment number is in column 7 of the
        // paid lists and column 0 of the unpaid and revoked ones, and the prescription lists have
        // the patient's identifier in column 1.
        QTest::addColumn<QString>("node");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("selector");
        QTest::addColumn<int>("keyColumn");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QList<int>>("filled");  // columns no demo row leaves empty
        // Column 0 is left out for the paid lists because it holds the dispensed mark, which is
        // blank for an assessment not yet dispensed.
        const QList<int> paid{1, 2, 3, 4, 5}, unpaid{1, 2, 3, 4, 5, 6}, none;
        QTest::newRow("_4.1.1") << "paid current" << 1 << 1 << 7 << QStringList{"PH1039", "PH1040"} << paid;
        QTest::newRow("_4.1.2") << "paid previous" << 1 << 2 << 7 << QStringList{"PH1030"} << paid;
        QTest::newRow("_4.2.1") << "unpaid current" << 2 << 1 << 0 << QStringList{"PH1042", "PH1041"}
                                << unpaid;
        // The card sale among them names its buyer like every other row.
        QTest::newRow("_4.2.2") << "unpaid previous" << 2 << 2 << 0 << QStringList{"PH1035", "PH1001"}
                                << unpaid;
        // Unpaid and revoked assessments come from the same call; selectors 1 and 2 give the
        // unpaid ones, 3 and 4 the revoked ones, current before previous.
        QTest::newRow("_4.3.1") << "revoked current" << 2 << 3 << 0 << QStringList{"PH1038"} << unpaid;
        QTest::newRow("_4.3.2") << "revoked previous" << 2 << 4 << 0 << QStringList{"PH1031"} << unpaid;
        QTest::newRow("_5.1.1") << "take-home in-patients" << 5 << 1 << 1
                                << QStringList{"26001004", "26001001"} << none;
        QTest::newRow("_5.2.1") << "take-home out-patients" << 5 << 3 << 1 << QStringList{"26002001B"}
                                << none;
        QTest::newRow("_5.2.2") << "take-home out-patients before" << 5 << 4 << 1 << QStringList{"26002004B"}
                                << none;
        QTest::newRow("_6.1") << "refills current" << 6 << 1 << 1 << QStringList{"26001007"} << none;
        QTest::newRow("_6.2") << "refills previous" << 6 << 2 << 1 << QStringList{"26001003", "26001001"}
                              << none;
    }
    void assessmentLists() {
        QFETCH(int, kind);
        QFETCH(int, selector);
        QFETCH(int, keyColumn);
        QFETCH(QStringList, keys);
        QFETCH(QList<int>, filled);
        // Kind 1 loads the paid list. Kinds 5 and 6 share the prescription list, told apart by the
        // last argument, 1 for take-home and 0 for refills. The remaining kind, 2, goes to the
        // assessment list with no search text: leaf _4.3.2, with selector 4, must give just
        // PH1031.
        clsCashInfo& cash = *gCashInfo;
        // What the main window's list loader asks, by list kind.
        const db::Recordset rs = kind == 1   ? cash.LoadPharmaPaidAssessment(qint16(selector))
                                 : kind == 5 ? cash.LoadPharmaPresctiption(qint16(selector), 1)
                                 : kind == 6 ? cash.LoadPharmaPresctiption(qint16(selector), 0)
                                             : cash.LoadPharmaAssessment(qint16(selector), QString());
        QVERIFY(rs.isOpen());
        QCOMPARE(column(rs, keyColumn), keys);
        // A cell of blanks alone counts as empty, and the failure message names the column.
        for (int col : filled)
            for (const QString& cell : column(rs, col))
                QVERIFY2(!cell.trimmed().isEmpty(), qPrintable(rs.fieldName(col)));
        // The list is also kept on the cash record, and must agree with the one returned.
        QVERIFY(cash.listRecordset().isOpen());
        QCOMPARE(cash.listRecordset().recordCount(), rs.recordCount());
    }

    void paidListMarksDispensed() {
        const db::Recordset rs = gCashInfo->LoadPharmaPaidAssessment(1);
        // The asterisk marks a dispensed assessment: PH1039, first in the list, has it and PH1040
        // does not.
        QCOMPARE(column(rs, 0), (QStringList{QStringLiteral("*"), QString()}));
        QCOMPARE(column(rs, 2),
                 (QStringList{QStringLiteral("Ramos, Eduardo Flores"), QStringLiteral("Salonga, Perla R.")}));
        // Receipt PH00004512 belongs to PH1040, the same pair that the refusal text in
        // revokeRefused_data names.
        QCOMPARE(column(rs, 1), (QStringList{QStringLiteral("PH00004511"), QStringLiteral("PH00004512")}));
    }

    void unpaidListSearch() {
        // One search text covers several columns: a word in any case, or just part of an
        // assessment number, as 1042 for PH1042.
        QCOMPARE(column(gCashInfo->LoadPharmaAssessment(1, QStringLiteral("dizon")), 0),
                 QStringList{"PH1041"});
        QCOMPARE(column(gCashInfo->LoadPharmaAssessment(1, QStringLiteral("1042")), 0),
                 QStringList{"PH1042"});
        // The apostrophe must give an empty list, not a broken statement.
        QCOMPARE(gCashInfo->LoadPharmaAssessment(1, QStringLiteral("O'Brien")).recordCount(), 0);
    }

    void emptyListComesBackOpen() {
        // The deletion takes away every revoked assessment, which later tests still need, so it is
        // done in a transaction and rolled back.
        db::Transaction tx(c());
        c().execute(QStringLiteral("DELETE FROM Billing.tbCashAssessment WHERE Status = 'R'"));
        const db::Recordset rs = gCashInfo->LoadPharmaAssessment(3, QString());
        QVERIFY(rs.isOpen());
        QCOMPARE(rs.recordCount(), 0);
        // Even without rows the list has its seven columns.
        QCOMPARE(rs.fieldCount(), 7);
        // The next list reopens the same list recordset.
        QCOMPARE(gCashInfo->LoadPharmaAssessment(1, QString()).recordCount(), 2);
        // The kept list follows the latest load: two unpaid rows now, where it had none a moment
        // ago.
        QCOMPARE(gCashInfo->listRecordset().recordCount(), 2);
        tx.rollback();
    }

    void listFailureNamesTheOperation() {
        // Puts a failing procedure in place of the real one, under the same name. Its error has an
        // empty source, so any source seen by the caller was added on the way.
        db::ProcedureRegistry::add(QStringLiteral("Inventory.dbo.Pharma_AssessmentList"), [](db::ProcCall&) {
            throw AppError(QString(), QStringLiteral("Server busy"), 1205);
        });
        bool failed = false;
        try {
            gCashInfo->LoadPharmaAssessment(1, QString());
        } catch (const AppError& e) {
            failed = true;
            // The operation fills in its own name as the source and passes the text and number on
            // unchanged.
            QCOMPARE(e.source(), QStringLiteral("LoadPharmaAssessment"));
            QCOMPARE(e.description(), QStringLiteral("Server busy"));
            QCOMPARE(e.number(), 1205);
        }
        // The replacement is not tied to the session, so the real procedures are registered again
        // here. This comes before the check below, because a failed check leaves the test at once.
        hospitaldb::procs::registerRecordsProcs();
        QVERIFY(failed);
    }

    // ---- Revoke.

    void revokeUnpaid() {
        // Without a status or a receipt the row counts as unpaid, and dating it fixedNow() puts it
        // among the current ones.
        c().execute(QStringLiteral(
                        "INSERT INTO Billing.tbCashAssessment (RefNum, RevenueID, ItemID, Quantity, Amount, "
                        "AssessDate, PatientName) VALUES ('PH7001', 'PH', 'PARA500', 10, 20, ?, 'Test')"),
                    {fixedNow()});
        Messages messages;
        // The expected message has to be queued before the call, since it is raised while
        // Revoke_Assessment runs.
        messages.expect(QStringLiteral("Request has been revoked."), ui::vbInformation,
                        QStringLiteral("Message"));
        gCashInfo->Revoke_Assessment(QStringLiteral("PH7001"));
        VERIFY_MESSAGES(messages);
        // The assessment moves from the current unpaid list to the current revoked one.
        QVERIFY(!column(gCashInfo->LoadPharmaAssessment(1, QString()), 0).contains(QStringLiteral("PH7001")));
        QVERIFY(column(gCashInfo->LoadPharmaAssessment(3, QString()), 0).contains(QStringLiteral("PH7001")));
        db::Recordset row = c().query(QStringLiteral(
            "SELECT Status, RevokedBy, RevokeDate FROM Billing.tbCashAssessment WHERE RefNum = 'PH7001'"));
        // Revoking marks the row and does not delete it: the status, the person and the time are
        // written, the time being that of the test clock.
        QCOMPARE(row.text(QStringLiteral("Status")), QStringLiteral("R"));
        QCOMPARE(row.text(QStringLiteral("RevokedBy")), QStringLiteral("1001"));
        QCOMPARE(vb::fromDb(row.field(QStringLiteral("RevokeDate"))), fixedNow());
        c().execute(QStringLiteral("DELETE FROM Billing.tbCashAssessment WHERE RefNum = 'PH7001'"));
    }

    // What the cashier has taken money for, what is revoked already and an
    // unknown number are refused with the failure message only.
    // An assessment paid or revoked meanwhile (at the cashier's, at another
    // workstation) is refused with what was done; one not on file with the
    // plain refusal.
    void revokeRefused_data() {
        // The style is kept as a plain int, so the message constants are cast in the rows.
        // Refusals with a known reason show an exclamation, the plain one a critical message.
        QTest::addColumn<QString>("refNum");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("style");
        QTest::newRow("paid") << "PH1040"
                              << "Assessment PH1040 was already paid under official receipt PH00004512."
                              << int(ui::vbExclamation);
        QTest::newRow("revoked") << "PH1038"
                                 << "Assessment PH1038 was already revoked by 2001."
                                 << int(ui::vbExclamation);
        QTest::newRow("unknown") << "PH9999"
                                 << "Error in Saving. " << int(ui::vbCritical);
    }
    void revokeRefused() {
        QFETCH(QString, refNum);
        QFETCH(QString, message);
        QFETCH(int, style);
        // Counts the revoked rows beforehand; a refusal must not add one.
        const QVariant before =
            c().scalar(QStringLiteral("SELECT COUNT(*) FROM Billing.tbCashAssessment WHERE Status = 'R'"));
        Messages messages;
        messages.expect(message, style, QStringLiteral("Message"));
        gCashInfo->Revoke_Assessment(refNum);
        VERIFY_MESSAGES(messages);
        QCOMPARE(
            c().scalar(QStringLiteral("SELECT COUNT(*) FROM Billing.tbCashAssessment WHERE Status = 'R'")),
            before);
    }

    // ---- Hospital header and the small operations.

    void hospitalHeaderForTheReports() {
        // The header is loaded on demand: it is absent at first, installing the hook is not yet
        // what is checked, and it must be there once the hook has been called.
        QVERIFY(!gCashInfo->hospitalInfoLoaded());
        records::InstallReportHooks();
        QVERIFY(frmView::CashInfoHospital);
        // Calling the hook fills the cash record and returns the name and address as a pair.
        const auto header = frmView::CashInfoHospital();
        QCOMPARE(header.first, QStringLiteral("San Isidro General Hospital"));
        QCOMPARE(header.second, QStringLiteral("1180 Rizal Avenue, Sta. Cruz, Manila"));
        QVERIFY(gCashInfo->hospitalInfoLoaded());
        QCOMPARE(gCashInfo->ServerDate, QStringLiteral("03/09/2026 10:15:00"));
        // The hook lives outside the session and would still be set in the next tests, so it is
        // cleared by hand.
        frmView::CashInfoHospital = nullptr;
    }

    void hospitalInfoMissing() {
        // A marker, to show that a load without a hospital row returns false and leaves the fields
        // alone.
        gCashInfo->HospitalName = QStringLiteral("kept");
        db::Transaction tx(c());
        c().execute(QStringLiteral("DELETE FROM Patient_Data.tbHospitalInfo"));
        QVERIFY(!gCashInfo->GetHospitalInfo());
        QCOMPARE(gCashInfo->HospitalName, QStringLiteral("kept"));
        tx.rollback();
    }

    void cashCommunicationAndAdmNum() {
        gCashInfo->Update_CashCommunication(QStringLiteral("PH1041"));
        QCOMPARE(
            c().scalar(QStringLiteral("SELECT RecordStatus FROM Billing.tbCashCommunication WHERE Refnum = "
                                      "'PH1041'"))
                .toString(),
            QStringLiteral("Y"));
        // Another assessment must still be unmarked, which shows that the update is limited to the
        // number given.
        QVERIFY(
            c().scalar(QStringLiteral("SELECT RecordStatus FROM Billing.tbCashCommunication WHERE Refnum = "
                                      "'PH1042'"))
                .isNull());
        // A slip number on file comes back as it is, and an unknown one falls back to the general
        // CASH number.
        QCOMPARE(gCashInfo->GetCashAdmNum(QStringLiteral("PH00004501")), QStringLiteral("PH00004501"));
        QCOMPARE(gCashInfo->GetCashAdmNum(QStringLiteral("NOSLIP")), QStringLiteral("CASH"));
        // Clears the mark again for the whole table.
        c().execute(QStringLiteral("UPDATE Billing.tbCashCommunication SET RecordStatus = NULL"));
    }
};

// The moc file is included below because the Q_OBJECT class is defined in this source file and not
// in a header; without it the class would lack its meta-object code and the program would not
// link.
PHARMACY_TEST_MAIN(TestRecords)
#include "tst_records.moc"
