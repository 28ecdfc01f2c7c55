// What the employee medicines screen writes and reads, without its window,
// on both backends: the employees' search, the registration of an employee
// as an out-patient (the visit number drawn and the visit written in one
// transaction), and the save of a slip: its stock-card lines with their
// discount, approver and account, the choice log, the lines left out, a
// person without a visit, and a failure half-way that leaves nothing.

#include <QTest>
#include <cmath>

#include "core/frmShift.h"
#include "core/mdlMainProcs.h"
#include "employee/EmployeePosting.h"
#include "employee/clsEmployeeReg.h"
#include "platform/base/AppError.h"
#include "platform/db/Pipeline.h"
#include "platform/db/Procedures.h"
#include "platform/libraries/DocumentCounters.h"
#include "posting/CatalogueSearch.h"
#include "tests/employee/EmployeeFixture.h"
#include "tests/support/DbTestCase.h"
#include "tests/support/ImpossibleFigures.h"

using namespace testsupport;
using namespace employeefixture;
using posting::ChargeLine;

namespace {

// Builds a line that is ready to post, with a dosage and 100 in stock; tests then spoil single
// fields. Gross and net amount are equal even when a discount is given. A discount of 0 is not
// assigned, so the field keeps the default of ChargeLine.
ChargeLine line(const QString& code, double quantity, double amount, double discount = 0) {
    ChargeLine l;
    l.code = code;
    l.dosage = QStringLiteral("TID");
    l.quantity = quantity;
    l.stock = 100.0;
    l.amount = amount;
    l.grossAmount = amount;
    if (discount != 0) l.discount = discount;
    return l;
}

}  // namespace

// Each test works on the rows of employeefixture::fill(): visit numbers start at 26000200, the
// slip counter stands at 0012345 and EMP-RF has 900.00 charged this year. The expected numbers
// below are counted from there.
class TestEmployeeDb : public DbTestCase {
    Q_OBJECT

    void prepare() override { fill(tdb->owner()); }
    void started() override { chargefixture::startLibraries(c()); }

    // The number the next registration will try first, not the last one given out. A test that
    // expects no registration compares it with kNextVisit.
    qint64 visitCounter() {
        return c().scalar(QStringLiteral("SELECT NextOPDID FROM Patient_Data.tbOPDNumber")).toLongLong();
    }
    // Takes what follows FROM, so a WHERE clause can come along with the table name; values go in
    // as parameters.
    int count(const QString& sql, const db::Params& params = {}) {
        return c().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + sql, params).toInt();
    }

    // The user appears again as RegisteredBy, UserID and the EmployeeID of the choice log. The
    // counter is the one that CurrentDispensingChargeSlip() reads, which lets the tests see
    // whether a slip number was taken.
    employee::EmployeeSession session() {
        employee::EmployeeSession s;
        s.user = QStringLiteral("1001");
        s.location = QStringLiteral("20");
        s.host = QStringLiteral("WS-07");
        s.shift = 2;
        s.counter = DocumentCounters::dispensingChargeSlipCounter();
        return s;
    }
    // A charge for the employee who already has a visit. Tests of a new registration replace the
    // hospital number and set the visit to kNewVisit.
    employee::EmployeeCharge visitCharge() {
        employee::EmployeeCharge ch;
        ch.hospitalNumber = kEmployeeHospNum;
        ch.visit = kEmployeeVisit;
        ch.accountNum = QStringLiteral("EMP-RF");
        ch.discountPercent = 10;
        return ch;
    }

private Q_SLOTS:
    // ---- The employees' list.

    void employeeSearch_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("found");  // hospital numbers, in the list's order
        QTest::newRow("everybody, by name")
            << "" << QStringList{kEmployeeHospNum, "00100012", kPersonEmployee, kCompanyEmployee};
        // M%RTIN also begins with M but must not appear, as the typed text is compared from the
        // first letter on.
        QTest::newRow("the start of the last name") << "MER" << QStringList{kPersonEmployee};
        // The roster holds CASTILLO in capitals, so this row needs both the blanks trimmed and the
        // case ignored.
        QTest::newRow("in any case, blanks around it") << " castil " << QStringList{kEmployeeHospNum};
        // Read as a wildcard, the % would bring in MERCADO as well; only M%RTIN really begins with
        // these two characters.
        QTest::newRow("a typed % is itself") << "M%" << QStringList{"00100012"};
        QTest::newRow("nobody") << "ZZ" << QStringList{};
    }
    void employeeSearch() {
        QFETCH(QString, typed);
        db::Recordset rs = c().call(QStringLiteral("Inventory.dbo.Pharma_CompanySearchEmp"), {typed});
        // The first column is the hospital number. Collecting the rows in the order they arrive
        // makes the comparison cover the sorting by name too.
        QStringList found;
        for (; !rs.eof(); rs.moveNext()) found << rs.field(0).toString();
        QTEST(found, "found");
        // Checked for every row, also the one that finds nobody, so the headings must be there
        // even when the list is empty.
        QCOMPARE(rs.fieldName(4), QStringLiteral("Account #"));
    }

    // ---- Registration.

    void registration() {
        clsEmployeeReg reg;
        // EMP-RF is an employees' account and C-MERALCO a company's. The second argument is the
        // same in all three calls, so the account alone decides, and an empty one is not valid.
        QVERIFY(reg.isValidAccount(QStringLiteral("EMP-RF"), QStringLiteral("S")));
        QVERIFY(!reg.isValidAccount(QStringLiteral("C-MERALCO"), QStringLiteral("S")));
        QVERIFY(!reg.isValidAccount(QString(), QStringLiteral("S")));

        // The next number's visit exists already: the one after it.
        testrows::insert(tdb->owner(), testrows::visit(QString::number(kNextVisit) + QLatin1Char('B')));
        // The blanks around the hospital number must not reach the visit, and the class X passed
        // here is not the one stored: the row read below has C.
        QVERIFY(reg.SaveData(QStringLiteral("  ") + kPersonEmployee + QStringLiteral(" "),
                             QStringLiteral("EMP-RF"), QStringLiteral("X")));
        const QString visit = QString::number(kNextVisit + 1) + QLatin1Char('B');
        QCOMPARE(reg.OPD_ID, visit);
        // 26000200B was inserted above, so the registration skips to 26000201B and leaves the
        // counter at 26000202.
        QCOMPARE(visitCounter(), kNextVisit + 2);
        // A registration costs two round trips on PostgreSQL: the counter
        // read, then the number taken and the visit written.
        const db::Pipeline::RoundTrips trips(c());
        // The counting object is created after the first registration, so only this one is
        // measured. It finds its number free; the first had to step over a taken one.
        QVERIFY(reg.SaveData(kPersonEmployee, QStringLiteral("EMP-RF"), QStringLiteral("X")));
        // The count is promised for PostgreSQL only, so the SQLite run skips it.
        if (!c().dialect().isSQLite()) QCOMPARE(trips.count(), 2);
        QCOMPARE(reg.OPD_ID, QString::number(kNextVisit + 2) + QLatin1Char('B'));
        // Reads the first registration, 26000201B, and not the one just made: visit was set before
        // the second SaveData().
        db::Recordset rs =
            c().query(QStringLiteral("SELECT HospNum, AccountNum, Class, RegisteredBy, AdmDate FROM "
                                     "Patient_Data.tbOutPatient WHERE IDNum = ?"),
                      {visit});
        QVERIFY(!rs.eof());
        QCOMPARE(rs.text(QStringLiteral("HospNum")), kPersonEmployee);
        QCOMPARE(rs.text(QStringLiteral("AccountNum")), QStringLiteral("EMP-RF"));
        QCOMPARE(rs.text(QStringLiteral("Class")), QStringLiteral("C"));
        QCOMPARE(rs.text(QStringLiteral("RegisteredBy")), QStringLiteral("1001"));
        // Registration must use the tests' fixed clock; with the real time this comparison could
        // not hold.
        QCOMPARE(vb::fromDb(rs.field(QStringLiteral("AdmDate"))), fixedNow());
        // The out-patient record finds the employee's new visit.
        QVERIFY(mdlMain::gOPDPatient->Search(visit));
        QCOMPARE(mdlMain::gOPDPatient->HospitalNumber, kPersonEmployee);
    }

    // Numeric text loses its blanks and leading zeros, so " 0012345 " and the number 12345 give
    // the same result. Text that is not a number, such as 12A, comes back as it is, and null or
    // blank gives an empty string.
    void toString_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("a number") << QVariant(12345.0) << "12345";
        QTest::newRow("numeric text") << QVariant(QStringLiteral(" 0012345 ")) << "12345";
        QTest::newRow("blank") << QVariant(QStringLiteral("   ")) << "";
        QTest::newRow("null") << QVariant() << "";
        QTest::newRow("other text") << QVariant(QStringLiteral("12A")) << "12A";
    }
    void toString() {
        QFETCH(QVariant, value);
        QTEST(clsEmployeeReg().ToString(value), "text");
    }

    // A visit that cannot be written takes its number back with it and
    // leaves the last registration's number.
    void registrationFailure() {
        clsEmployeeReg reg;
        // Stands for an earlier registration, so the test can tell whether a failed SaveData()
        // overwrites it.
        reg.OPD_ID = QStringLiteral("26000150B");
        // Puts a procedure that throws under the name the registration calls, so the failure comes
        // at the writing of the visit, when a number is already being drawn.
        db::ProcedureRegistry::add(
            QStringLiteral("Patient_Data.sp_aopd_Update_tbOutpatient"),
            [](db::ProcCall&) { throw AppError(QString(), QStringLiteral("The visit table is full.")); });
        QCOMPARE(failureOf([&] {
                     reg.SaveData(kPersonEmployee, QStringLiteral("EMP-RF"), QStringLiteral("C"));
                 }).first,
                 QStringLiteral("The visit table is full."));
        QCOMPARE(reg.OPD_ID, QStringLiteral("26000150B"));
        // The draw and the visit share one transaction. If the counter had moved, a number would
        // be lost with each failed registration.
        QCOMPARE(visitCounter(), kNextVisit);
        // A transaction left open would take in whatever is done next on this connection.
        QCOMPARE(c().transactionDepth(), 0);
        QCOMPARE(count(QStringLiteral("Patient_Data.tbOutPatient WHERE HospNum = ?"), {kPersonEmployee}), 0);
    }

    // ---- The save.

    void saveRows() {
        // Five lines, each with its own outcome: 1 and 2 are posted, 3 and 4 are skipped and
        // reported, and 5, which has remarks but no item, appears in neither list.
        posting::ChargeLines lines = employee::MakeEmployeeLines();
        lines.line(1) = line(kAmox, 2, 18.45, 2.05);
        // Only this line carries an answer to the stock question, so one entry is expected in the
        // choice log.
        lines.line(1).stockChoice = QStringLiteral("Proceed With Transaction");
        lines.line(2) = line(kNamed, 4, 6);
        lines.line(3) = line(kSaline, 1, 95);
        lines.line(3).dosage.clear();                                    // no dosage: left out
        lines.line(4) = line(QStringLiteral("99999"), 1, 10);            // unknown item: left out
        lines.line(5).remarks = QStringLiteral("no item on this line");  // ignored
        // The counter's number is on the stock card already.
        testrows::insert(tdb->owner(),
                         testrows::stockLine({{"IdNum", "X"}, {"ItemID", kAmox}, {"RefNum", "0012345"}}));
        employee::EmployeeCharge ch = visitCharge();
        ch.approver = QStringLiteral("2001");
        employee::EmployeeSaveResult r = employee::PostEmployeeCharges(
            c(), posting::CatalogueAllPrices(mdlMain::gDrug->Drug, DrugRecord::defaultLocation()), lines, ch,
            session());
        // 0012345 is on the stock card already, so the save moves on to 0012346 and the counter
        // then shows 0012347.
        QCOMPARE(r.number, QStringLiteral("0012346"));
        // Line numbers count from 1, as in lines.line(1), so they can be shown to the user
        // unchanged.
        QCOMPARE(r.postedRows, (QList<int>{1, 2}));
        QCOMPARE(r.skippedRows, (QList<int>{3, 4}));
        QCOMPARE(mdlMain::gDrug->Drug.Chargeslip.CurrentDispensingChargeSlip(), QStringLiteral("0012347"));

        // Ordering by StockCardID gives the rows in the order they were written, which the
        // expected list follows. The row inserted above has another RefNum and stays out.
        db::Recordset rs = c().query(
            QStringLiteral(
                "SELECT ItemID, IdNum, HospNum, Quantity, Amount, Discount, DiscountType, VerifyID, "
                "DoctorID, AccountNum, RoomID, PatientType, LocationID, HostID, Shift, UserID, "
                "DosageID, TransDate FROM Inventory.tbInvStockcard WHERE RefNum = ? ORDER BY "
                "StockCardID"),
            {r.number});
        QCOMPARE(rs.recordCount(), 2);
        const QList<QVariantList> expected{{kAmox, 2.0, 18.45, 2.05}, {kNamed, 4.0, 6.0, 0.0}};
        for (const QVariantList& e : expected) {
            QCOMPARE(rs.text(QStringLiteral("ItemID")), e[0].toString());
            QCOMPARE(rs.number(QStringLiteral("Quantity")), e[1].toDouble());
            QCOMPARE(rs.number(QStringLiteral("Amount")), e[2].toDouble());
            // The line's own discount, with the slip's percentage as its type.
            QCOMPARE(rs.number(QStringLiteral("Discount")), e[3].toDouble());
            // Both rows carry the slip's 10 percent, even the second, whose discount is 0. The
            // save therefore records the percentage but does not work out a discount from it.
            QCOMPARE(rs.number(QStringLiteral("DiscountType")), 10.0);
            QCOMPARE(rs.text(QStringLiteral("IdNum")), kEmployeeVisit);
            QCOMPARE(rs.text(QStringLiteral("HospNum")), kEmployeeHospNum);
            QCOMPARE(rs.text(QStringLiteral("VerifyID")), QStringLiteral("2001"));
            // For an employee's slip the account number is expected in the doctor's column as well
            // as in its own.
            QCOMPARE(rs.text(QStringLiteral("DoctorID")), QStringLiteral("EMP-RF"));
            QCOMPARE(rs.text(QStringLiteral("AccountNum")), QStringLiteral("EMP-RF"));
            QCOMPARE(rs.text(QStringLiteral("RoomID")), QStringLiteral("OPD"));
            QCOMPARE(rs.text(QStringLiteral("PatientType")), QStringLiteral("O"));
            QCOMPARE(rs.text(QStringLiteral("LocationID")), QStringLiteral("20"));
            QCOMPARE(rs.text(QStringLiteral("HostID")), QStringLiteral("WS-07"));
            QCOMPARE(rs.number(QStringLiteral("Shift")), 2.0);
            QCOMPARE(rs.text(QStringLiteral("UserID")), QStringLiteral("1001"));
            QCOMPARE(rs.text(QStringLiteral("DosageID")), QStringLiteral("TID"));
            QCOMPARE(vb::fromDb(rs.field(QStringLiteral("TransDate"))), fixedNow());
            rs.moveNext();
        }
        // One choice logged, for the line that carried an answer.
        db::Recordset log = c().query(QStringLiteral(
            "SELECT Choice, ItemID, Quantity, StockOnHand, EmployeeID FROM Inventory.tbPharmaChoiceLog"));
        QCOMPARE(log.recordCount(), 1);
        QCOMPARE(log.text(QStringLiteral("Choice")), QStringLiteral("Proceed With Transaction"));
        QCOMPARE(log.text(QStringLiteral("ItemID")), kAmox);
        // Logged as text, without decimals: the line's quantity 2.0 becomes 2 and its stock of
        // 100.0 becomes 100.
        QCOMPARE(log.text(QStringLiteral("Quantity")), QStringLiteral("2"));
        QCOMPARE(log.text(QStringLiteral("StockOnHand")), QStringLiteral("100"));
        QCOMPARE(log.text(QStringLiteral("EmployeeID")), QStringLiteral("1001"));
        // The stock left the pharmacy.
        QCOMPARE(c().scalar(QStringLiteral("SELECT StockOnHand FROM Inventory.tbInvent WHERE ItemID = ? AND "
                                           "LocationID = '20'"),
                            {kAmox})
                     .toDouble(),
                 98.0);
        // The charges count against the account's credit this year.
        QCOMPARE(mdlMain::GetChargesAccount(QStringLiteral("EMP-RF")), kChargedThisYear + 18.45 + 6);
    }

    // Lines posted for a person without a visit go under the one visit the
    // posting registers for him, which the print finds by the slip; the
    // save, the visit's number drawn with the slip's, costs two round trips
    // on PostgreSQL.
    void newVisit() {
        // Two lines on purpose: a registration made per line would give two visits and move the
        // counter by two.
        posting::ChargeLines lines = employee::MakeEmployeeLines();
        lines.line(1) = line(kAmox, 1, 9.23);
        lines.line(2) = line(kNamed, 2, 3);
        employee::EmployeeCharge ch = visitCharge();
        ch.hospitalNumber = kPersonEmployee;
        // The marker asks the posting to register a visit itself. The person is changed as well,
        // to one for whom the fixture adds no visit.
        ch.visit = employee::kNewVisit;
        const db::Pipeline::RoundTrips trips(c());
        const employee::EmployeeSaveResult r = employee::PostEmployeeCharges(
            c(), posting::CatalogueAllPrices(mdlMain::gDrug->Drug, DrugRecord::defaultLocation()), lines, ch,
            session());
        if (!c().dialect().isSQLite()) QCOMPARE(trips.count(), 2);
        // Here nobody has taken the first number, so the visit is 26000200B and the counter ends
        // at 26000201.
        const QString visit = QString::number(kNextVisit) + QLatin1Char('B');
        // The slip's number alone must lead to the visit, since the caller passed in only the
        // marker.
        QCOMPARE(mdlMain::GetIdNumByRefNum(r.number), visit);
        QCOMPARE(count(QStringLiteral("Inventory.tbInvStockcard WHERE RefNum = ? AND IdNum = ?"),
                       {r.number, visit}),
                 2);
        db::Recordset rs = c().query(
            QStringLiteral(
                "SELECT HospNum, AccountNum, RegisteredBy FROM Patient_Data.tbOutPatient WHERE IDNum = ?"),
            {visit});
        QCOMPARE(rs.text(QStringLiteral("HospNum")), kPersonEmployee);
        QCOMPARE(rs.text(QStringLiteral("AccountNum")), QStringLiteral("EMP-RF"));
        QCOMPARE(rs.text(QStringLiteral("RegisteredBy")), QStringLiteral("1001"));
        QCOMPARE(visitCounter(), kNextVisit + 1);
    }

    // A failure after lines were written leaves nothing: no line, no log,
    // no stock moved, no visit registered, the slip's number free.
    void failureHalfWayLeavesNothing() {
        posting::ChargeLines lines = employee::MakeEmployeeLines();
        lines.line(1) = line(kAmox, 2, 18.45);
        lines.line(2) = line(kNamed, 4, 6);
        // The answer stands on the second line, so the log entry that fails belongs to that line
        // and the first has no part in the failure.
        lines.line(2).stockChoice = QStringLiteral("Proceed With Transaction");
        employee::EmployeeCharge ch = visitCharge();
        ch.hospitalNumber = kPersonEmployee;
        ch.visit = employee::kNewVisit;
        db::ProcedureRegistry::add(QStringLiteral("Inventory.sp_Pharma_LogChoice"), [](db::ProcCall&) {
            throw AppError(QString(), QStringLiteral("The log is full."));
        });
        QCOMPARE(failureOf([&] {
                     employee::PostEmployeeCharges(
                         c(),
                         posting::CatalogueAllPrices(mdlMain::gDrug->Drug, DrugRecord::defaultLocation()),
                         lines, ch, session());
                 }).first,
                 QStringLiteral("The log is full."));
        // 0012345 is the number this slip would have had, as nothing else uses it in this test.
        QCOMPARE(count(QStringLiteral("Inventory.tbInvStockcard WHERE RefNum = '0012345'")), 0);
        QCOMPARE(count(QStringLiteral("Patient_Data.tbOutPatient WHERE HospNum = ?"), {kPersonEmployee}), 0);
        QCOMPARE(visitCounter(), kNextVisit);
        // The same number is still the current one, so the next slip can take it without leaving a
        // gap.
        QCOMPARE(mdlMain::gDrug->Drug.Chargeslip.CurrentDispensingChargeSlip(), QStringLiteral("0012345"));
        // The first line would have brought the stock from 100 down to 98, so 100 shows that the
        // movement was undone too.
        QCOMPARE(c().scalar(QStringLiteral("SELECT StockOnHand FROM Inventory.tbInvent WHERE ItemID = ? AND "
                                           "LocationID = '20'"),
                            {kAmox})
                     .toDouble(),
                 100.0);
    }

    // The slip's percentage and each line's discount, which the save writes
    // beside the stock-card line, are figures the screen can make: anything
    // else is refused before anything is written.
    void discountsAreBoundedAsTheScreenBoundsThem_data() {
        // An empty message means that the save must succeed. In each row only one figure is on
        // trial: the percentage stays at 10 while discounts vary, and the discount at 2.05 while
        // percentages vary.
        QTest::addColumn<double>("percent");
        QTest::addColumn<double>("discount");
        QTest::addColumn<QString>("message");
        for (const auto& [name, discount, why] : impossibleMoney())
            QTest::addRow("discount %s", name)
                << 10.0 << discount << QStringLiteral("The discount cannot be saved: ") + why;
        QTest::newRow("percentage above 100")
            << 100.5 << 2.05
            << "The discount percentage cannot be saved: 100.5 is more than it may be (at most 100).";
        QTest::newRow("percentage below zero")
            << -10.0 << 2.05 << "The discount percentage cannot be saved: it is below zero (-10).";
        QTest::newRow("percentage NaN")
            << std::nan("") << 2.05 << "The discount percentage cannot be saved: it is not a number (NaN).";
        // The limit itself is allowed: 100 passes, while 100.5 above is refused.
        QTest::newRow("percentage 100") << 100.0 << 2.05 << QString();
        for (const auto& [name, percent, why] : impossiblePercents())
            QTest::addRow("percentage of %s", name)
                << percent << 2.05 << QStringLiteral("The discount percentage cannot be saved: ") + why;
        for (const auto& [name, percent] : possiblePercents())
            QTest::addRow("percentage of %s", name) << percent << 2.05 << QString();
        // An accepted discount with ten digits before the point. It is far more than the line's
        // amount of 18.45, so the check limits the size of the figure and does not compare it with
        // the amount.
        QTest::newRow("discount ten digits") << 10.0 << 9999999999.99 << QString();
    }
    void discountsAreBoundedAsTheScreenBoundsThem() {
        QFETCH(double, percent);
        QFETCH(double, discount);
        QFETCH(QString, message);
        posting::ChargeLines lines = employee::MakeEmployeeLines();
        // The first line is in order and the second holds the discount under test. Checking line
        // by line while writing would leave this one behind, and the count of 0 below would fail.
        lines.line(1) = line(kNamed, 4, 6);
        lines.line(2) = line(kAmox, 2, 18.45);
        // Set directly, because line() does not assign a discount of 0.
        lines.line(2).discount = discount;
        employee::EmployeeCharge ch = visitCharge();
        ch.discountPercent = percent;
        const auto saved = failureOf([&] {
            employee::PostEmployeeCharges(
                c(), posting::CatalogueAllPrices(mdlMain::gDrug->Drug, DrugRecord::defaultLocation()), lines,
                ch, session());
        });
        if (message.isEmpty()) {
            // A save that throws nothing gives 0 here; both lines must then be on the stock card.
            QCOMPARE(saved.second, 0);
            QCOMPARE(count(QStringLiteral("Inventory.tbInvStockcard WHERE RefNum = '0012345'")), 2);
            return;
        }
        QCOMPARE(saved.first, message);
        QCOMPARE(count(QStringLiteral("Inventory.tbInvStockcard WHERE RefNum = '0012345'")), 0);
        // The refusal must come before the slip's number is used up, so the counter still stands
        // at 0012345.
        QCOMPARE(mdlMain::gDrug->Drug.Chargeslip.CurrentDispensingChargeSlip(), QStringLiteral("0012345"));
    }

    // A save with no line to post takes no number.
    void nothingToPost() {
        posting::ChargeLines lines = employee::MakeEmployeeLines();
        // The only line with an item has no dosage, so it is reported as skipped and nothing
        // remains to post. The result then has an empty number, by which a caller can tell that no
        // slip was made.
        lines.line(2) = line(kAmox, 2, 18.45);
        lines.line(2).dosage.clear();
        const employee::EmployeeSaveResult r = employee::PostEmployeeCharges(
            c(), posting::CatalogueAllPrices(mdlMain::gDrug->Drug, DrugRecord::defaultLocation()), lines,
            visitCharge(), session());
        QVERIFY(r.number.isEmpty());
        QCOMPARE(r.skippedRows, QList<int>{2});
        QCOMPARE(mdlMain::gDrug->Drug.Chargeslip.CurrentDispensingChargeSlip(), QStringLiteral("0012345"));
        // The message is built from the list of skipped lines alone, so it is checked here with
        // two made-up numbers to see how they are joined.
        QCOMPARE(employee::UnpostedLinesMessage({2, 5}),
                 QStringLiteral("These lines were not saved (no dosage frequency or quantity, or an item not "
                                "found) and stay on the screen: line 2, 5."));
    }
};

PHARMACY_TEST_MAIN(TestEmployeeDb)
#include "tst_employeedb.moc"
