// The figures of the reports that add money and quantities, against a small
// day of the pharmacy worked out by hand, and the procedures behind the
// income summary and the census.
//
// The day, March 9, 2026 (location "20" unless said; user 1001; shift 1):
//   in-patients  26009001 (Xcare Health)  C1 ALPHA 10 = 150.00, SWAB 2 = 40.00;
//                                         C3 ALPHA 5 = 75.00 at the satellite ("186");
//                                         CM1 returns 3 ALPHA of C1 = 45.00 (shift 2)
//                26009002 (own account)   C2 ALPHA 4 = 60.00 (user 1002, shift 2);
//                                         AS1 corrects 1 ALPHA of C2 = 15.00 (shift 3)
//   out-patients 26009101B (Staff Account, employees) C5 ALPHA 6 = 81.00, discount 9.00;
//                                         CM2 returns 2 ALPHA = 27.00
//                26009102B (own account)  C6 SWAB 1 = 20.00 (shift 3)
//   cash         receipt PH90000001: ALPHA 2 = 24.00, discount 6.00, a senior citizen
//                assessment PH9001 paid (PH90000002, shift 2): ALPHA 5 = 70.00, SWAB 1 = 18.00 less 2.00
//                assessment PH9002 paid (PH90000003): ALPHA 2 = 27.00 less 3.00, card DC-1, senior SC-778
//                assessment PH9003 revoked (14.00) and PH9004 unpaid (50.00): no sale
// Outside the day: C4 ALPHA 2 = 30.00 to 26009002 on March 10; C0 ALPHA 1 = 15.00 on February 28.

#include <QDir>
#include <QRegularExpression>
#include <tuple>

#include "core/mdlMain.h"
#include "platform/db/Connection.h"
#include "reports/frmView.h"
#include "tests/reports/ReportData.h"
#include "tests/reports/ReportWindow.h"
#include "tests/support/TestSupport.h"

using namespace testsupport;
using reportdata::Line;

namespace {

// The month is fixed at March 2026, so a date outside it, such as C0's February 28, has to be
// spelled out as a full QDateTime.
QDateTime on(int day, int hour, int minute = 0) {
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute));
}

// Fills the tables with the whole day once. The expected strings in figures(), the income summary
// rows and the census are all worked out from these rows, so changing a quantity, amount, shift or
// location here means recomputing every total that takes it in.
void fill(db::Connection& c) {
    auto exec = [&](const char* sql, const db::Params& p = {}) { c.execute(QString::fromLatin1(sql), p); };
    // Every ALPHA line counts as Medicines and every SWAB line as Medical Supplies in the income
    // summary, which is why one item of each class is enough to test its categories.
    exec(
        "INSERT INTO Inventory.tbInvMaster (ItemID, ItemName, Description, ClassID, AntiBioticClassID) "
        "VALUES "
        "('ALPHA', 'Alphacin', '10 mg tablet', 'A', '2'), ('SWAB', 'Swab', 'pack of 10', 'S', NULL)");
    // The costs differ from the selling prices so that report 78 can't confuse the two. It nets
    // ALPHA to 24 - 5 - 1 = 18, at 7 giving 126.00, and SWAB to 3, at 10 giving 30.00, together
    // 156.00 at cost against 318.00 sold.
    exec(
        "INSERT INTO Inventory.tbInvent (ItemID, LocationID, AverageCost) VALUES ('ALPHA', '20', 7), "
        "('SWAB', '20', 10)");
    // Only H1 has a birth date. The census needs one patient whose age changes within the tested
    // days and one whose age has to come out blank.
    exec(
        "INSERT INTO Patient_Data.tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate) VALUES "
        "('H1', 'Reyes', 'Ana', 'Bautista', 'F', ?), ('H2', 'Cruz', 'Ben', 'Diaz', 'M', NULL), "
        "('H3', 'Uy', 'Carla', 'Enriquez', 'F', NULL), ('H4', 'Tan', 'Dan', 'Flores', 'M', NULL)",
        {QDateTime(QDate(1958, 4, 12), QTime(0, 0))});
    // The bound dates are, in order, the admission of 26009001 (March 2, 09:00), the admission of
    // 26009002 (March 5, 14:00) and the latter's discharge (March 10, 11:00). The census cases are
    // chosen around them. The NULL AccountNum of 26009002 makes it print under PERSONAL ACCOUNTS.
    exec(
        "INSERT INTO Patient_Data.tbPatient (IDNum, HospNum, AdmDate, StationID, RoomID, AccountNum, "
        "DcrDate) "
        "VALUES ('26009001', 'H1', ?, '2W', '201', 'HMO-X', NULL), ('26009002', 'H2', ?, '2W', '202', NULL, "
        "?)",
        {on(2, 9), on(5, 14), on(10, 11)});
    // An own account appears here in a second form: 26009102B carries its own hospital number H4
    // as the account, where in-patient 26009002 has NULL. Both are expected under PERSONAL
    // ACCOUNTS, and neither may enter the credit sales of report 73.
    exec(
        "INSERT INTO Patient_Data.tbOutPatient (IDNum, HospNum, AdmDate, AccountNum) VALUES "
        "('26009101B', 'H3', ?, 'EMP-A'), ('26009102B', 'H4', ?, 'H4')",
        {on(9, 8), on(9, 8)});
    // H4 has no row here because it is a patient's own number and not a company. EMP-A is the one
    // account that report 13 is expected to total.
    exec(
        "INSERT INTO Build_File.tbCoCompany (AccountNum, Company, Class) VALUES ('HMO-X', 'Xcare Health', "
        "'H'), "
        "('EMP-A', 'Staff Account', 'S')");
    exec(
        "INSERT INTO Build_File.tbPharmaDispenser (Code, DispenserName) VALUES ('1001', 'Maria L. Santos'), "
        "('1002', 'Ana C. Dela Cruz')");

    const QString i1 = QStringLiteral("26009001"), i2 = QStringLiteral("26009002");
    const QString o1 = QStringLiteral("26009101B"), o2 = QStringLiteral("26009102B");
    const QString alpha = QStringLiteral("ALPHA"), swab = QStringLiteral("SWAB");
    // Returned and adjusted lines are given with positive quantities and amounts; the kind of line
    // makes the reports subtract them. For 26009001 at the main location that is 150 + 40 - 45 =
    // 145.00. Amounts are already net of discount: C5 was 90.00 before its 9.00, so 81 is stored
    // and only 81 counts in the totals.
    for (const Line& l : {
             Line(i1, "H1", alpha, on(9, 8), "C1", 10, 150),
             Line(i1, "H1", swab, on(9, 8), "C1", 2, 40),
             Line(i2, "H2", alpha, on(9, 16), "C2", 4, 60).by("1002").inShift(2),
             Line(i1, "H1", alpha, on(9, 17), "C1", 3, 45).returned("CM1").inShift(2),
             Line(i2, "H2", alpha, on(9, 23, 30), "C2", 1, 15).adjusted("AS1").inShift(3),
             Line(i1, "H1", alpha, on(9, 10), "C3", 5, 75).at("186"),
             Line(i2, "H2", alpha, on(10, 8), "C4", 2, 30),
             Line(i2, "H2", alpha, QDateTime(QDate(2026, 2, 28), QTime(9, 0)), "C0", 1, 15),
             Line(o1, "H3", alpha, on(9, 9), "C5", 6, 81).outPatient().chargedTo("EMP-A").discounted(9),
             Line(o1, "H3", alpha, on(9, 11), "C5", 2, 27).outPatient().returned("CM2"),
             Line(o2, "H4", swab, on(9, 23, 45), "C6", 1, 20).outPatient().chargedTo("H4").inShift(3),
             Line("PH90000001", "CASH", alpha, on(9, 10), "PH90000001", 2, 24).cashSale().discounted(6),
         })
        reportdata::addLine(c, l);
    // The receipt's line names the stock-card line it went out under and
    // who sold it, as the cash sale saves it.
    exec(
        "INSERT INTO Inventory.tbPharmaCashStockCard (StockCardID, CISlip, InvoiceRef, ItemID, Quantity, "
        "Amount, Discount, PatientName, Shift, IsSenior, TransDate, UserID) SELECT MAX(StockCardID), "
        "'PH90000001', 'PH501', 'ALPHA', 2, 24, 6, 'Lim, Rosa', 1, 1, ?, MIN(UserID) FROM "
        "Inventory.tbInvStockcard WHERE RefNum = 'PH90000001'",
        {on(9, 10)});
    // RevenueID is the fixed 'PH', so the 15 bound values start with RefNum and go on with ItemID.
    // Status, ORNumber and PaidDate tell a sale from an assessment that isn't one. As with the
    // stock lines, Amount is what remains after Discount.
    const char* assessment =
        "INSERT INTO Billing.tbCashAssessment (RefNum, RevenueID, ItemID, Quantity, Amount, Discount, "
        "AssessDate, "
        "Status, PatientName, ORNumber, PaidDate, Shift, CardNum, CardTypeID, CardRate, SCNumber) "
        "VALUES (?, 'PH', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    // An empty QVariant stands for the columns an assessment leaves without a value.
    const QVariant none;
    // The two lines of PH9001 share one receipt number, so they count as one receipt: 70 + 18 =
    // 88.00 with 2.00 off in report 50, and three receipts for the day in report 48. Being paid in
    // shift 2, they drop out of report 38, which leaves 24 + 27 = 51.00 for shift 1.
    exec(assessment, {"PH9001", "ALPHA", 5, 70, 0, on(9, 13), none, "Go, Ed", "PH90000002", on(9, 14), 2,
                      none, none, none, none});
    // The discount on this line alone keeps the ALPHA line of the same receipt out of report 33.
    // That report lists discounted lines only: 30 + 20 + 30 = 80.00 before discounts, less 11.00,
    // is 69.00.
    exec(assessment, {"PH9001", "SWAB", 1, 18, 2, on(9, 13), none, "Go, Ed", "PH90000002", on(9, 14), 2, none,
                      none, none, none});
    // The 3.00 is the card's 10 percent of 30.00. One line carries both the card and the senior
    // citizen number, so it has to show up in report 59 as well as in report 62, where it joins
    // the 30.00 receipt: 60.00 less 9.00 is 51.00 in 2 purchases.
    exec(assessment, {"PH9002", "ALPHA", 2, 27, 3, on(9, 11), none, "Sy, Lu", "PH90000003", on(9, 11, 30), 1,
                      "DC-1", 1, 10, "SC-778"});
    // Revoked through Status "R". If a report counted it, the day's 139.00 would become 153.00.
    exec(assessment,
         {"PH9003", "ALPHA", 1, 14, 0, on(9, 12), "R", "Ong, Al", none, none, 1, none, none, none, none});
    // Unpaid: it has no receipt number and no paid date. If a report counted it, the day's 139.00
    // would become 189.00.
    exec(assessment,
         {"PH9004", "ALPHA", 4, 50, 0, on(9, 15), none, "Ang, Bo", none, none, 2, none, none, none, none});
}

// For the reports that take a single ReportDate. The empty Shift asks for every shift, and
// clearing it matters because withShift relies on the base setter leaving a known state.
void day(frmView& v) {
    v.ReportDate = on(9, 0);
    v.Shift = QString();
}
// For the reports that read a range of dates as text. The end has no time of day, yet the whole
// day must count: report 65 expects 74.00 for out-patients, which includes the 20.00 of C6 at
// 23:45. Its 265.00 for in-patients takes in the satellite's 75.00.
void dayOfCash(frmView& v) {
    v.StartDate = v.EndDate = QStringLiteral("03/09/2026");
    v.Shift = QString();
}
// The range runs to the last moment of March 31. Against the day it adds C4 of March 10, so report
// 65 goes from 265.00 to 295.00 for in-patients and from 478.00 to 508.00 in all, while C0 of
// February 28 stays out. The card fields are emptied so that report 59 isn't narrowed to one card.
void month(frmView& v) {
    v.StartDate = QStringLiteral("03/01/2026");
    v.EndDate = QStringLiteral("03/31/2026 23:59:59.99");
    v.Shift = QString();
    v.CardNum = v.CardTypeID = QString();
}
// Wraps another setter and narrows it to one shift. The base is captured by value, so the result
// can live in the static list; the shift is kept as a bare pointer, so pass a string literal or
// something else that outlives the list.
std::function<void(frmView&)> withShift(std::function<void(frmView&)> base, const char* shift) {
    return [base, shift](frmView& v) {
        // The base runs first because it clears Shift; the other way round the shift would be lost
        // and the report would cover the whole day.
        base(v);
        v.Shift = QString::fromLatin1(shift);
    };
}

// One report run and what it must print: set fills in the form before the report is shown, and
// number picks the report.
struct Figures {
    const char* name;
    int number;
    std::function<void(frmView&)> set;
    // Fragments looked for anywhere in the printed text, with its columns parted by single spaces.
    // A fragment starting with "TOTAL" is also found inside "GRAND TOTAL", so give enough figures
    // to tell the lines apart.
    QStringList expected;
};

// Built on the first call and kept until the program ends, so totals_data() and totals() see the
// same list and an index from one is valid in the other.
const QList<Figures>& figures() {
    // Reports differ in which locations they take. Report 4 leaves out C3 at the satellite and
    // gives 190.00, while report 23 takes every location and gives 265.00. Report 67 splits the
    // month by shift: shift 1 comes to 400.00, shift 2 to 60 - 45 + 88 = 103.00, shift 3 to 20 -
    // 15 = 5.00, together the 508.00 of report 65.
    static const QList<Figures> list = {
        {"4 in-patients of the day",
         4,
         day,
         {"Total of 26009001 145.00", "Total of 26009002 45.00", "GRAND TOTAL 190.00"}},
        {"34 one shift", 34, withShift(day, "2"), {"GRAND TOTAL 15.00"}},
        {"27 summarized", 27, day, {"TOTAL 250.00 45.00 15.00 190.00"}},
        {"35 summarized, one shift", 35, withShift(day, "3"), {"TOTAL 0.00 0.00 15.00 -15.00"}},
        {"5 out-patients", 5, day, {"Total of 26009101B 54.00", "GRAND TOTAL 74.00"}},
        {"28 out-patients summarized", 28, day, {"TOTAL 101.00 27.00 0.00 74.00"}},
        {"36 out-patients, one shift", 36, withShift(day, "3"), {"GRAND TOTAL 20.00"}},
        {"64 out-patients by shift",
         64,
         day,
         {"Total of shift 1 54.00", "Total of shift 3 20.00", "GRAND TOTAL 74.00"}},
        {"13 employees' medicines", 13, day, {"Total of EMP-A 9.00 54.00", "GRAND TOTAL 9.00 54.00"}},
        {"23 in-patients by account, every location",
         23,
         day,
         {"Xcare Health (HMO-X) 26009001 Reyes, Ana Bautista 265.00 45.00 0.00 220.00",
          "PERSONAL ACCOUNTS 26009002 Cruz, Ben Diaz 60.00 0.00 15.00 45.00",
          "GRAND TOTAL 325.00 45.00 15.00 265.00"}},
        {"24 out-patients by account",
         24,
         day,
         {"Staff Account (EMP-A) 26009101B Uy, Carla Enriquez 81.00 27.00 0.00 54.00",
          "PERSONAL ACCOUNTS 26009102B Tan, Dan Flores 20.00 0.00 0.00 20.00",
          "GRAND TOTAL 101.00 27.00 0.00 74.00"}},
        {"60 statement of account listing",
         60,
         day,
         {"Total IN-PATIENTS 325.00 45.00 15.00 265.00", "Total OUT-PATIENTS 101.00 27.00 0.00 74.00",
          "GRAND TOTAL 426.00 72.00 15.00 339.00"}},
        {"11 one dispenser's day",
         11,
         [](frmView& v) {
             day(v);
             // The nine lines of 1001 are 150 + 40 - 45 - 15 + 75 + 81 - 27 + 20 + 24 = 303.00.
             // The satellite's C3 and the cash receipt are among them; the paid assessments are
             // not.
             v.DispenserCode = QStringLiteral("1001");
         },
         {"TOTAL 303.00", "Lines posted: 9"}},
        {"11 one dispenser's shift",
         11,
         [](frmView& v) {
             day(v);
             v.DispenserCode = QStringLiteral("1001");
             // Set after day(), which clears it. CM1, AS1 and C6 belong to later shifts and fall
             // away: 150 + 40 + 75 + 81 - 27 + 24 = 343.00, more than the whole day because two of
             // the three are subtractions.
             v.Shift = QStringLiteral("1");
         },
         {"TOTAL 343.00"}},
        {"20 one dispenser's range",
         20,
         [](frmView& v) {
             month(v);
             // Only C2 was posted by 1002. AS1 corrects C2 but was posted by 1001, so the 60.00
             // stands here without its 15.00 taken off.
             v.DispenserCode = QStringLiteral("1002");
         },
         {"Dispenser: Ana C. Dela Cruz", "TOTAL 4 0 0 4 60.00"}},
        {"29 cash sales of the day", 29, dayOfCash, {"TOTAL CASH SALES 11.00 139.00"}},
        {"38 cash sales of one shift", 38, withShift(dayOfCash, "1"), {"TOTAL CASH SALES 9.00 51.00"}},
        {"48 cash sales by day",
         48,
         month,
         {"03/09/2026 3 150.00 11.00 0.00 0.00 0.00 139.00", "TOTAL 3 150.00 11.00 0.00 0.00 0.00 139.00"}},
        {"50 cash sales by receipt",
         50,
         month,
         {"Total of PH90000002 2.00 88.00", "TOTAL CASH SALES 11.00 139.00"}},
        {"51 cash sales by item", 51, month, {"TOTAL 150.00 11.00 0.00 0.00 0.00 139.00"}},
        // Counter and transcribed sales before their discounts, less the
        // discounts, the returns and the corrections, give the total.
        {"31 cash income by day",
         31,
         month,
         {"03/09/2026 120.00 30.00 11.00 0.00 0.00 0.00 139.00",
          "TOTAL 120.00 30.00 11.00 0.00 0.00 0.00 139.00"}},
        {"33 discounted cash sales", 33, dayOfCash, {"TOTAL 80.00 11.00 0.00 69.00"}},
        {"62 senior citizens' purchases", 62, dayOfCash, {"TOTAL 60.00 9.00 0.00 51.00", "Purchases: 2"}},
        {"59 card purchases", 59, month, {"Total of card DC-1 3.00 27.00", "TOTAL 3.00 27.00"}},
        {"65 the day side by side", 65, dayOfCash, {"TOTAL 265.00 74.00 139.00 478.00"}},
        {"65 the month side by side", 65, month, {"TOTAL 295.00 74.00 139.00 508.00"}},
        {"45 in-patients by day of the month", 45, month, {"TOTAL 280.00 45.00 15.00 220.00"}},
        {"41 out-patients by day of the month", 41, month, {"TOTAL 101.00 27.00 0.00 74.00"}},
        {"43 in-patients by document", 43, month, {"TOTAL FOR THE PERIOD 220.00"}},
        {"55 in-patients by item", 55, month, {"TOTAL FOR THE PERIOD 280.00 45.00 15.00 220.00"}},
        {"53 out-patients by day and item", 53, month, {"TOTAL FOR THE PERIOD 101.00 27.00 0.00 74.00"}},
        // The patients' charges and the cash as the cash reports count it
        // (the paid assessments included): 65's total.
        {"67 output by shift", 67, month, {"TOTAL 9 400.00 103.00 5.00 0.00 508.00"}},
        {"78 consumption at cost",
         78,
         month,
         {"ALPHA Alphacin 10 mg tablet 24 5 1 18 7.00 126.00 258.00", "TOTAL 156.00 318.00"}},
        {"69 returned medicines", 69, month, {"TOTAL 2 5 72.00"}},
        {"73 credit sales, every shift",
         73,
         month,
         {"Total of HMO-X 220.00", "Total of EMP-A 54.00", "TOTAL CREDIT SALES 274.00"}},
        {"73 credit sales, one shift", 73, withShift(month, "2"), {"TOTAL CREDIT SALES -45.00"}},
        {"47 prescriptions by day", 47, month, {"03/09/2026 3 2 3 8", "03/10/2026 1 0 0 1", "TOTAL 4 2 3 9"}},
        {"7 every drug",
         7,
         [](frmView& v) {
             month(v);
             // An empty code asks for every drug. This report also takes every location, so ALPHA
             // comes to 18 + 5 = 23 pieces and 258 + 75 = 333.00.
             v.DrugCode = QString();
         },
         {"Total ALPHA 23 333.00", "Total SWAB 3 60.00", "TOTAL 26 393.00"}},
        {"22 one drug at the main pharmacy",
         22,
         [](frmView& v) {
             month(v);
             v.DrugCode = QStringLiteral("ALPHA");
             // Unchecked means the main pharmacy. C3's 5 pieces at the satellite are left out,
             // which gives 18 and 258.00 where report 7 gives 23 and 333.00.
             v.Checked = false;
         },
         {"Total ALPHA 18 258.00"}},
        {"22 one drug at the outlet",
         22,
         [](frmView& v) {
             month(v);
             v.DrugCode = QStringLiteral("ALPHA");
             // Checked means the outlet, location 17. No line of the day was posted there, so this
             // case covers the empty report; the satellite "186" must not be taken for it.
             v.Checked = true;
         },
         {"Location 17", "There is nothing to print."}},
    };
    return list;
}

}  // namespace

// The tests share one database that is filled once and not restored between them, so a test that
// adds stock or cash lines changes the figures of those after it. Qt Test runs the slots in the
// order they are declared, which is what keeps receiptTakenBack() last.
class TestReportFigures : public QObject {
    Q_OBJECT

private:
    TestDatabase db_;
    // Declared after db_, so it is destroyed before the database it was built on, even if
    // cleanupTestCase() doesn't get to run.
    std::unique_ptr<Session> session_;

    db::Connection& c() { return db_.connection(); }

    // The income summary's rows of this workstation, as "section|category|net".
    QStringList summaryRows() {
        // The rows keep the order in which the procedure returns them, and the callers compare
        // whole lists, so a change in the sorting of sections or categories fails the tests too.
        QStringList out;
        for (db::Recordset rs = c().call(QStringLiteral("Inventory.dbo.Pharma_IncomeSummaryReport"), {});
             !rs.eof(); rs.moveNext())
            out << QStringLiteral("%1|%2|%3")
                       .arg(rs.text(QStringLiteral("Section")), rs.text(QStringLiteral("Category")))
                       .arg(rs.field(QStringLiteral("Net")).toDouble(), 0, 'f', 2);
        return out;
    }

    // Runs the procedures in the given order, which matters because the clearing ones have to come
    // before the loading ones.
    void prepare(const QStringList& procedures) {
        for (const QString& p : procedures) {
            // The name decides the arguments: procedures with "Load" in their name take the first
            // and last day of the month, the clearing ones take nothing. A new procedure whose
            // name breaks this pattern would be called with the wrong arguments.
            if (p.contains(QLatin1String("Load")))
                c().call(p, {QStringLiteral("03/01/2026"), QStringLiteral("03/31/2026")});
            else
                c().call(p);
        }
    }

private slots:
    void initTestCase() {
        db_.reset();
        fill(c());
        session_ = std::make_unique<Session>(db_);
        mdlMain::gHospitalName = QStringLiteral("San Isidro General Hospital");
        mdlMain::gHospitalAddress = QStringLiteral("1180 Rizal Avenue, Sta. Cruz, Manila");
    }

    void cleanupTestCase() { session_.reset(); }

    // Qt Test calls this before each data row as well as before each plain test. It empties the
    // table for all workstations at once, which incomeSummaryPerWorkstation() needs: it loads
    // without clearing first and then counts the rows.
    void init() { c().execute(QStringLiteral("DELETE FROM Inventory.tbPharmaIncomeSummary")); }

    // Each report's totals against the day worked out by hand.
    void totals_data() {
        QTest::addColumn<int>("index");
        // The row carries only an index, so the setter functions don't have to pass through the
        // test data as a column type.
        for (int i = 0; i < figures().size(); ++i) QTest::newRow(figures()[i].name) << i;
    }

    void totals() {
        QFETCH(int, index);
        const Figures& f = figures()[index];
        Messages messages;
        const reportwindow::Shown s = reportwindow::showAndPrint(db_.spoolFolder(), f.number, f.set);
        VERIFY_MESSAGES(messages);
        // Checked before the figures, so that a trouble with the report's dialogs is reported as
        // such and not as a missing total.
        QVERIFY2(s.modalsOk, qPrintable(s.modalsReport));
        for (const QString& e : f.expected)
            QVERIFY2(s.printed.contains(e),
                     qPrintable(QStringLiteral("\"%1\" not printed in:\n%2").arg(e, s.printed)));
    }

    // The income summary as each client's preparation leaves it, and the
    // reports that print it.
    void incomeSummaryByClient_data() {
        QTest::addColumn<QStringList>("procedures");
        QTest::addColumn<QStringList>("rows");
        // Covers the month at every location. ALPHA for in-patients is 150 + 75 + 60 + 30 - 45 -
        // 15 = 255.00 and SWAB 40.00; for out-patients ALPHA is 81 - 27 = 54.00 and SWAB 20.00.
        const QStringList patients{"IN-PATIENT|Medicines|255.00", "IN-PATIENT|Medical Supplies|40.00",
                                   "OUT-PATIENT|Medicines|54.00", "OUT-PATIENT|Medical Supplies|20.00"};
        // The paid assessments give 70 + 18 + 27 = 115.00 and the receipt sold directly gives
        // 24.00. With the patients' four rows this makes 508.00, the month's total in report 65.
        const QStringList cash{"CASH SALES|Counter Assessments|115.00",
                               "CASH SALES|Transcription Sales|24.00"};
        // Clears in two steps, the cash rows and then the rest, and fills all sections with a
        // single load. The clients below split the work differently but must end with the same
        // rows.
        QTest::newRow("every other client")
            << QStringList{"Inventory..Pharma_IncomeSummaryDeleteCash",
                           "Inventory..PharmaIncomeSummary_Delete", "Inventory..PharmaIncomeSummary_Load"}
            << patients + cash;
        QTest::newRow("KVLH") << QStringList{"Inventory.dbo.PharmaIncomeSummary_Delete_Ver1",
                                             "Inventory.dbo.PharmaIncomeSummary_Load_Ver1",
                                             "Inventory.dbo.PharmaIncomeSummary_Load_Two_Ver1"}
                              << patients + cash;
        QTest::newRow("NQBTZ") << QStringList{"Inventory.dbo.PharmaIncomeSummary_Clear",
                                              "Inventory.dbo.PharmaIncomeSummary_Load_InAndOut",
                                              "Inventory.dbo.PharmaIncomeSummary_Load_Cash"}
                               << patients + cash;
        // The second load adds the charge accounts: 81 - 27 = 54.00 for Staff Account and 265 - 45
        // = 220.00 for Xcare Health. They repeat money already in the patients' rows, so they must
        // not be added to the total again.
        QTest::newRow("QIV") << QStringList{"Inventory.dbo.PharmaIncomeSummary_Delete",
                                            "Inventory.dbo.PharmaIncomeSummary_Load",
                                            "Inventory.dbo.PharmaIncomeSummary_Load_Two"}
                             << patients + cash +
                                    QStringList{"CHARGE ACCOUNTS (INCLUDED ABOVE)|Staff Account|54.00",
                                                "CHARGE ACCOUNTS (INCLUDED ABOVE)|Xcare Health|220.00"};
    }

    void incomeSummaryByClient() {
        QFETCH(QStringList, procedures);
        QFETCH(QStringList, rows);
        prepare(procedures);
        // Run twice, as a second Generate does: the store is emptied first.
        prepare(procedures);
        QCOMPARE(summaryRows(), rows);
    }

    // The summary reports print what the preparation left: the net income
    // leaves out the charge accounts, which break down the charges above.
    void incomeSummaryPrints_data() {
        QTest::addColumn<QString>("client");
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("format");
        QTest::addColumn<QStringList>("expected");
        // The new format shows how each net comes about: in-patients 355 - 45 - 15 = 295.00, and
        // for the whole income 615 - 72 - 15 - 20 = 508.00. Corrections are printed with their
        // minus sign here, unlike in the reports of figures().
        QTest::newRow("6 new format") << "" << 6 << 1
                                      << QStringList{"Total IN-PATIENT 5 355.00 45.00 -15.00 0.00 295.00",
                                                     "Total CASH SALES 3 150.00 0.00 0.00 11.00 139.00",
                                                     "TOTAL INCOME 10 615.00 72.00 -15.00 20.00 508.00"};
        // The old format prints only the net of each section, so the same prepared rows give 74.00
        // and 508.00 without the columns that lead to them.
        QTest::newRow("6 old format")
            << "" << 6 << 0 << QStringList{"Total OUT-PATIENT 74.00", "TOTAL INCOME 508.00"};
        // The charge accounts add up to 265 + 90 = 355.00 before returns and discounts and 274.00
        // net, yet the net income stays 508.00 and not 782.00. Their long label wraps, so its last
        // word, "ABOVE)", comes after the figures in the printed text.
        QTest::newRow("6 one client's statement")
            << "QIV" << 6 << 1
            << QStringList{"Net OUT-PATIENT 110.00 27.00 0.00 9.00 74.00",
                           "Xcare Health 265.00 45.00 0.00 0.00 220.00",
                           "Net CHARGE ACCOUNTS (INCLUDED 355.00 72.00 0.00 9.00 274.00 ABOVE)",
                           "GROSS INCOME 615.00", "NET INCOME 508.00"};
        QTest::newRow("61") << "KVLH" << 61 << 1 << QStringList{"GROSS INCOME 615.00", "NET INCOME 508.00"};
    }

    void incomeSummaryPrints() {
        QFETCH(QString, client);
        QFETCH(int, number);
        QFETCH(int, format);
        QFETCH(QStringList, expected);
        prepare({QStringLiteral("Inventory..PharmaIncomeSummary_Delete"),
                 QStringLiteral("Inventory..PharmaIncomeSummary_Load")});
        // Only this client's statement has the charge accounts section, so only here is the second
        // load needed. It must follow the clearing above, or its rows would be wiped.
        if (client == QLatin1String("QIV"))
            prepare({QStringLiteral("Inventory..PharmaIncomeSummary_Load_Two")});
        mdlMain::gClientName = client;
        const reportwindow::Shown s = reportwindow::showAndPrint(db_.spoolFolder(), number, [&](frmView& v) {
            v.StartDate = QStringLiteral("03/01/2026");
            v.EndDate = QStringLiteral("03/31/2026");
            v.ReportType = qint16(format);
        });
        // Cleared before the checks, because a failing QVERIFY2 returns from the function at once
        // and would leave the client's name set for the tests that follow.
        mdlMain::gClientName.clear();
        QVERIFY2(s.modalsOk, qPrintable(s.modalsReport));
        for (const QString& e : expected)
            QVERIFY2(s.printed.contains(e),
                     qPrintable(QStringLiteral("\"%1\" not printed in:\n%2").arg(e, s.printed)));
        // U+2026 is the ellipsis, the mark of a text shortened to fit its column. Wrapped labels
        // are fine in these reports, shortened ones are not.
        QVERIFY2(!s.printed.contains(QChar(0x2026)), qPrintable(QStringLiteral("cut:\n") + s.printed));
    }

    // Each workstation prepares and reads its own summary: clearing on one
    // leaves the other's, and the cash clearing takes only the cash rows.
    void incomeSummaryPerWorkstation() {
        // Kept so that the test can return to its own workstation after acting as another one on
        // the same connection.
        const QString here = c().hostId().value_or(QString());
        prepare({QStringLiteral("Inventory..PharmaIncomeSummary_Load")});
        c().setHostId(QStringLiteral("PHARM-SAT-01"));
        prepare({QStringLiteral("Inventory..PharmaIncomeSummary_Delete")});
        QVERIFY(summaryRows().isEmpty());
        c().setHostId(here);
        // Four patient rows and two cash rows are still there after the other workstation's
        // clearing.
        QCOMPARE(summaryRows().size(), 6);
        prepare({QStringLiteral("Inventory..Pharma_IncomeSummaryDeleteCash")});
        for (const QString& r : summaryRows()) QVERIFY2(!r.startsWith(QLatin1String("CASH")), qPrintable(r));
        QCOMPARE(summaryRows().size(), 4);
    }

    // The census of a station on a day: admitted by its end, not
    // discharged before it, with the age on that day.
    void censusByStation_data() {
        QTest::addColumn<QString>("day");
        QTest::addColumn<QStringList>("patients");  // "admission age"
        QTest::newRow("before the second admission") << "03/04/2026" << QStringList{"26009001 67"};
        // The blank after 26009002 belongs to the expected text: the patient has no birth date, so
        // the age is empty and only the separator follows the number.
        QTest::newRow("both in the station") << "03/09/2026" << QStringList{"26009001 67", "26009002 "};
        // 26009002 left at 11:00 on this day and is still listed; a comparison with the discharge
        // time instead of the day would lose the patient.
        QTest::newRow("discharge day still counts")
            << "03/10/2026" << QStringList{"26009001 67", "26009002 "};
        // Born April 12, 1958, the patient turns 68 on this very day; subtracting years alone
        // would already have given 68 in March. 26009002 was discharged in the meantime and is
        // gone.
        QTest::newRow("birthday") << "04/12/2026" << QStringList{"26009001 68"};
    }

    void censusByStation() {
        QFETCH(QString, day);
        QFETCH(QStringList, patients);
        QStringList got;
        // The station is passed with blanks around it while the table holds '2W', so the procedure
        // has to trim it to find anyone.
        for (db::Recordset rs = c().call(QStringLiteral("Inventory.dbo.Pharma_CensusByStation"),
                                         {day, QStringLiteral(" 2W ")});
             !rs.eof(); rs.moveNext())
            got << rs.text(QStringLiteral("IDNum")) + QLatin1Char(' ') + rs.text(QStringLiteral("Age"));
        QCOMPARE(got, patients);
    }

    // A receipt of a transcription sale taken back in two ways on the next
    // day: its ALPHA line replaced by SWAB, one of its two SWAB credited by
    // a cash credit advice.  The cash report lists the sale as sold on its
    // day, and the replacement (what it took back and what it gave) and the
    // advice on theirs, each under its own label, and so does the
    // dispenser's report; the drug report shows the replaced line coming
    // back, never as an issue.  Runs last: it adds to the day.
    void receiptTakenBack() {
        auto exec = [&](const char* sql, const db::Params& p = {}) {
            c().execute(QString::fromLatin1(sql), p);
        };
        const QString receipt = QStringLiteral("PH90000007");
        // Saves one sold line in two places, the stock card and the cash card that points to it.
        // The cash row takes MAX(StockCardID) of the receipt, meaning the stock line inserted just
        // before, so the two inserts must stay together and in this order, and every sale must be
        // saved before the replacement adds lines under the same receipt.
        auto sell = [&](const char* item, double quantity, double amount) {
            // The sale sets TransType 'D'. The replacement's lines further down leave that column
            // out and get no cash card row of their own.
            exec(
                "INSERT INTO Inventory.tbInvStockcard (HospNum, IdNum, CashIDnum, ItemID, TransDate, RefNum, "
                "Quantity, Amount, UserID, LocationID, Shift, TransType, PatientType) "
                "VALUES ('CASH', 'CASH', 'CASH', ?, ?, ?, ?, ?, '1001', '20', 1, 'D', 'O')",
                {QString::fromLatin1(item), on(12, 9), receipt, quantity, amount});
            exec(
                "INSERT INTO Inventory.tbPharmaCashStockCard (StockCardID, CISlip, InvoiceRef, ItemID, "
                "Quantity, Amount, Discount, PatientName, Shift, IsSenior, TransDate) "
                "SELECT MAX(StockCardID), ?, 'PH520', ?, ?, ?, 0, 'Dizon, Carmela V.', 1, 0, ? "
                "FROM Inventory.tbInvStockcard WHERE RefNum = ?",
                {receipt, QString::fromLatin1(item), quantity, amount, on(12, 9), receipt});
        };
        sell("ALPHA", 4, 48);
        sell("SWAB", 2, 40);
        // The replacement: the ALPHA line comes back negated, SWAB goes out
        // in its place, both under the receipt.
        for (const auto& [item, quantity, amount] :
             {std::tuple{"ALPHA", -4.0, -48.0}, std::tuple{"SWAB", 3.0, 48.0}})
            exec(
                "INSERT INTO Inventory.tbInvStockcard (HospNum, IdNum, CashIDnum, ItemID, TransDate, RefNum, "
                "Quantity, Amount, UserID, LocationID, Shift, PatientType) "
                "VALUES ('CASH', 'CASH', 'CASH', ?, ?, ?, ?, ?, '1001', '20', 2, 'O')",
                {QString::fromLatin1(item), on(13, 10), receipt, quantity, amount});
        // Marks the whole ALPHA line, all 4 pieces, as taken back. Quantity itself stays, so the
        // cash report can still list the sale as 4 for 48.00 on March 12.
        exec(
            "UPDATE Inventory.tbPharmaCashStockCard SET QtyReturned = Quantity WHERE CISlip = ? AND ItemID = "
            "'ALPHA'",
            {receipt});
        // The advice: one SWAB back.
        exec(
            "UPDATE Inventory.tbPharmaCashStockCard SET QtyReturned = 1 WHERE CISlip = ? AND ItemID = 'SWAB'",
            {receipt});
        // The advice copies receipt, payee, item and line number from the SWAB cash line, so it
        // stays tied to the sale it credits. Its 20.00 is the price of one piece, 40.00 / 2. It is
        // dated March 13 and posted by 1001, the day and the dispenser that report 11 asks for
        // below.
        exec(
            "INSERT INTO Billing.tbCashCreditAdvise (DeptCode, AdviseNo, ORNumber, Payee, ItemID, UnitPrice, "
            "Quantity, Amount, UserID, CashLineID, TransDate) "
            "SELECT 'PH', 'PH57', CISlip, PatientName, ItemID, 20, 1, 20, '1001', CashLineID, ? "
            "FROM Inventory.tbPharmaCashStockCard WHERE CISlip = ? AND ItemID = 'SWAB'",
            {on(13, 11), receipt});
        // Covers the day of the sale and the day after, so both daily totals appear in one report.
        // March 9 and 10 stay out, which keeps the earlier figures from mixing in.
        auto period = [](frmView& v) {
            v.StartDate = QStringLiteral("03/12/2026");
            v.EndDate = QStringLiteral("03/13/2026");
            v.Shift = QString();
            v.DrugCode = QString();
        };

        const reportwindow::Shown cash = reportwindow::showAndPrint(db_.spoolFolder(), 29, period);
        QVERIFY2(cash.modalsOk, qPrintable(cash.modalsReport));
        // March 12 gives 48 + 40 = 88.00. On March 13 the swap cancels itself, -48 + 48, and the
        // advice leaves -20.00, so the period ends at 68.00.
        for (const char* e :
             {"O.R. PH90000007 PH520 Dizon, Carmela V. Alphacin 10 mg tablet 4 0.00 48.00",
              "O.R. PH90000007 PH520 Dizon, Carmela V. Swab pack of 10 2 0.00 40.00",
              "Total for Thursday, March 12, 2026 0.00 88.00",
              "Replacement PH90000007 PH520 Dizon, Carmela V. Alphacin 10 mg tablet -4 0.00 -48.00",
              "Replacement PH90000007 PH520 Dizon, Carmela V. Swab pack of 10 3 0.00 48.00",
              "Credit Advice PH57 PH90000007 Dizon, Carmela V. Swab pack of 10 -1 0.00 -20.00",
              "Total for Friday, March 13, 2026 0.00 -20.00", "TOTAL CASH SALES 0.00 68.00"})
            QVERIFY2(cash.printed.contains(QLatin1String(e)),
                     qPrintable(QLatin1String(e) + QLatin1Char('\n') + cash.printed));

        // The drug report shows the replaced line coming back, never as an
        // issue; the dispenser's report of the replacement's day shows the
        // replacement's lines and the advice, as the cash report does.
        struct Listing {
            int report;
            std::function<void(frmView&)> set;
            QStringList expected;
        };
        const QList<Listing> listings{
            {7, period, {"PH90000007 Issued", "PH90000007 Returned"}},
            {11,
             [](frmView& v) {
                 // Only the second day is asked for, so the sale itself must not appear: -48 + 48
                 // - 20 = -20.00, the same as the cash report's total for March 13.
                 v.ReportDate = on(13, 0);
                 v.DispenserCode = QStringLiteral("1001");
                 v.Shift = QString();
             },
             {"PH90000007 Replacement CASH Dizon, Carmela V. Alphacin 10 mg tablet -4 "
              "-48.00",
              "PH90000007 Replacement CASH Dizon, Carmela V. Swab pack of 10 3 48.00",
              "PH57 Credit Advice CASH Dizon, Carmela V. Swab pack of 10 -1 -20.00", "TOTAL -20.00"}}};
        for (const Listing& listing : listings) {
            const reportwindow::Shown shown =
                reportwindow::showAndPrint(db_.spoolFolder(), listing.report, listing.set);
            QVERIFY2(shown.modalsOk, qPrintable(shown.modalsReport));
            for (const QString& e : listing.expected)
                QVERIFY2(shown.printed.contains(e), qPrintable(e + QLatin1Char('\n') + shown.printed));
            // Looks for a negative figure after the word "Issued". The dot doesn't match a line
            // break by default, so the search relies on the layout text keeping its lines apart.
            // It runs for both listings.
            QVERIFY2(!shown.layout.contains(QRegularExpression(QStringLiteral("Issued\\s.*\\s-\\d"))),
                     qPrintable(shown.layout));
        }
    }
};

// The class has Q_OBJECT inside a .cpp, so the moc output has to be included after the class
// definition, as the next line does; without it the test wouldn't link.
PHARMACY_TEST_MAIN(TestReportFigures)
#include "tst_reportfigures.moc"
