// mdlMain's look-ups, each by a table of stored rows and the answer they
// give: the billing-state checks, the price and discount look-ups and the
// account, item and station look-ups; their defaults when nothing is found,
// the Null rules, the -1/1 states of LateCharges, the text formats, the
// client gates that send nothing, the failure sources, and the answers on
// the demo hospital.

#include <QTest>
#include <functional>
#include <optional>

#include "core/mdlMain.h"
#include "core/mdlMainProcs.h"
#include "hospitaldb/procs/Procs.h"
#include "platform/base/AppError.h"
#include "platform/db/Procedures.h"
#include "platform/libraries/SessionUser.h"
#include "tests/support/DbTestCase.h"
#include "tests/support/Rows.h"

using namespace testrows;
using testsupport::TestDatabase;

namespace {

using Lookup = std::function<QVariant(const QStringList&)>;

// Every look-up by its name, with its arguments as text.
const QHash<QString, Lookup>& lookups() {
    using namespace mdlMain;
    // The table is a function-local static, built on the first call and returned by reference, so
    // the find() and end() that run() takes in separate calls belong to the same hash.
    // QStringList::value gives an empty string for an index that is not there, so a row with too
    // few arguments calls the look-up with empty text instead of asserting. Each key must be spelt
    // exactly like its function, because failuresNameTheLookUp builds the expected error source
    // from it.
    static const QHash<QString, Lookup> all = {
        {"IssuedUnitDose",
         [](const QStringList& a) { return QVariant(IssuedUnitDose(a.value(0), a.value(1))); }},
        {"OkeyCharge", [](const QStringList& a) { return QVariant(OkeyCharge(a.value(0))); }},
        {"OkeyChargeOPD", [](const QStringList& a) { return QVariant(OkeyChargeOPD(a.value(0))); }},
        {"IsBillingDateToday", [](const QStringList& a) { return QVariant(IsBillingDateToday(a.value(0))); }},
        {"IsCleared", [](const QStringList& a) { return QVariant(IsCleared(a.value(0))); }},
        {"IsDischarged", [](const QStringList& a) { return QVariant(IsDischarged(a.value(0))); }},
        {"IsIPChargeAllowed", [](const QStringList& a) { return QVariant(IsIPChargeAllowed(a.value(0))); }},
        {"IsOPDAdmittedToday", [](const QStringList& a) { return QVariant(IsOPDAdmittedToday(a.value(0))); }},
        {"HasOPLateCharges", [](const QStringList& a) { return QVariant(HasOPLateCharges(a.value(0))); }},
        {"IsOPBillClosed", [](const QStringList& a) { return QVariant(IsOPBillClosed(a.value(0))); }},
        {"GetIdNumByRefNum", [](const QStringList& a) { return QVariant(GetIdNumByRefNum(a.value(0))); }},
        {"GetSeniorDiscount",
         [](const QStringList& a) { return QVariant(GetSeniorDiscount(a.value(0).toDouble())); }},
        {"IsItemSeniorDiscounted",
         [](const QStringList& a) { return QVariant(IsItemSeniorDiscounted(a.value(0))); }},
        {"GetActualAmount",
         [](const QStringList& a) { return QVariant(GetActualAmount(a.value(0), a.value(1))); }},
        {"GetGSISAmount", [](const QStringList& a) { return QVariant(GetGSISAmount(a.value(0))); }},
        {"GetFixedPrice", [](const QStringList& a) { return QVariant(GetFixedPrice(a.value(0))); }},
        {"GetFixedCharge", [](const QStringList& a) { return QVariant(GetFixedCharge(a.value(0))); }},
        {"GetFixedEmp", [](const QStringList& a) { return QVariant(GetFixedEmp(a.value(0))); }},
        {"GetDiscountInfo",
         [](const QStringList& a) { return QVariant(GetDiscountInfo(a.value(0), a.value(1), a.value(2))); }},
        {"CountPurchasedItem",
         [](const QStringList& a) {
             return QVariant(CountPurchasedItem(a.value(0), a.value(1), a.value(2)));
         }},
        {"IsMDRP", [](const QStringList& a) { return QVariant(IsMDRP(a.value(0))); }},
        {"IsCompanyNameBlank", [](const QStringList& a) { return QVariant(IsCompanyNameBlank(a.value(0))); }},
        {"GetFoundationPrice",
         [](const QStringList& a) { return QVariant(GetFoundationPrice(a.value(0), a.value(1))); }},
        {"GetHMOPrice", [](const QStringList& a) { return QVariant(GetHMOPrice(a.value(0), a.value(1))); }},
        {"IsFoundationPatient",
         [](const QStringList& a) { return QVariant(IsFoundationPatient(a.value(0))); }},
        {"GetExecutivePackage",
         [](const QStringList& a) { return QVariant(GetExecutivePackage(a.value(0))); }},
        {"GetAccountDisplay", [](const QStringList& a) { return QVariant(GetAccountDisplay(a.value(0))); }},
        {"GetStationID", [](const QStringList& a) { return QVariant(GetStationID(a.value(0), a.value(1))); }},
        {"IsCompanyClassS", [](const QStringList& a) { return QVariant(IsCompanyClassS(a.value(0))); }},
        {"GetCompanyCreditLimit",
         [](const QStringList& a) { return QVariant(GetCompanyCreditLimit(a.value(0))); }},
        {"GetChargesAccount", [](const QStringList& a) { return QVariant(GetChargesAccount(a.value(0))); }},
        {"GetItemIdByBarcode", [](const QStringList& a) { return QVariant(GetItemIdByBarcode(a.value(0))); }},
        {"GetItemIdByGeneric", [](const QStringList& a) { return QVariant(GetItemIdByGeneric(a.value(0))); }},
        {"GetAntibioticClassColor",
         [](const QStringList& a) { return QVariant(GetAntibioticClassColor(a.value(0))); }},
    };
    return all;
}

// Calls one look-up by name and hands its answer back as a QVariant that keeps the function's own
// return type: bool, double or QString. compareAnswer depends on that type.
QVariant run(const QString& name, const QStringList& args) {
    const auto it = lookups().find(name);
    // A misspelt name in a data row ends the whole test program here, since qFatal does not
    // return. Without this check the next line would dereference end().
    if (it == lookups().end()) qFatal("no look-up %s", qPrintable(name));
    return (*it)(args);
}

// The type of the expected value chooses the comparison. Prices and amounts go through QCOMPARE
// for doubles, which tolerates the last-digit noise of floating point; texts and flags are
// compared as variants. The macros return only from this helper on a mismatch, so callers use it
// as their last statement.
void compareAnswer(const QVariant& actual, const QVariant& expected) {
    if (expected.typeId() == QMetaType::Double) {
        QCOMPARE(actual.typeId(), int(QMetaType::Double));
        QCOMPARE(actual.toDouble(), expected.toDouble());
    } else {
        // Two QStrings compare equal when both are empty, whether null or not, so an expected
        // QVariant(QString()) accepts either kind of empty text.
        QCOMPARE(actual, expected);
    }
}

const QString kPatient = QStringLiteral("Patient_Data.tbPatient");
const QString kNotice = QStringLiteral("Station.tbDischargeNotice");

// The stored procedures a case answers from, replaced by a body that gives
// one row of the given columns.
struct Answer {
    // The name valueTests registers the replacement under. It has to be the name the look-up
    // calls, otherwise the replacement is never reached and the answer comes from elsewhere.
    QString procedure;
    // Column names, matched by position with the values below, so both lists need the same length.
    QStringList columns;
    QVariantList values;
};

}  // namespace

// Lets Qt Test store an Answer in a data column and fetch it again. The macro specialises a Qt
// template, so it has to stand at global scope, after the unnamed namespace is closed.
Q_DECLARE_METATYPE(Answer)

class TestLookups : public testsupport::DbTestCase {
    Q_OBJECT

    // Stored rows -> answer.
    void table() {
        // Shared body of the three table-driven tests. It sits outside the private slots so that
        // Qt Test does not run it as a test of its own; QFETCH still reads the data row of the
        // slot that called it. The fetched names and types must match those declared in columns().
        QFETCH(Rows, rows);
        QFETCH(QString, lookup);
        QFETCH(QStringList, args);
        QFETCH(QVariant, expected);
        // The rows go in before the look-up runs, as the answer is read from what is stored at
        // that moment. An empty Rows leaves the case with nothing to find.
        insert(c(), rows);
        compareAnswer(run(lookup, args), expected);
    }

    // Declares the layout for the data functions that feed table(). Every row must stream its
    // values in this order: stored rows, look-up name, arguments, expected answer. Qt Test checks
    // the streamed types against the columns, which is why arguments are written as QStringList
    // and answers are wrapped in QVariant.
    static void columns() {
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<QString>("lookup");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QVariant>("expected");
    }

private Q_SLOTS:

    // ---- Patient billing-state checks.

    void billingChecks_data() {
        columns();
        // An invalid QVariant, used in the rows below where a column is to hold Null.
        const QVariant null;
        // An admission discharged yesterday, leaving only the LateCharges state to vary. The Null
        // case further down is written out by hand because this takes an int.
        auto discharged = [](int lateCharges) {
            return admission("A1", {{"DcrDate", day(-1)}, {"LateCharges", lateCharges}});
        };
        // One visit with the given LateCharges. HasOPLateCharges and IsOPBillClosed both run over
        // the same five states, so the two can be compared line by line.
        auto late = [&](const QVariant& v) { return Rows{visit("V1B", {{"LateCharges", v}})}; };

        // With nothing stored the two charge checks default in opposite directions: OkeyCharge
        // answers true for an unknown admission, OkeyChargeOPD false for an unknown visit. Making
        // the defaults alike would change what an unknown number is allowed to do.
        QTest::newRow("OkeyCharge: no admission")
            << Rows{} << "OkeyCharge" << QStringList{"A1"} << QVariant(true);
        // The answer is the reverse of the stored flag: IsCashBasis 1 refuses the charge, 0 allows
        // it.
        QTest::newRow("OkeyCharge: cash basis") << Rows{admission("A1", {{"IsCashBasis", 1}})} << "OkeyCharge"
                                                << QStringList{"A1"} << QVariant(false);
        QTest::newRow("OkeyCharge: charge account") << Rows{admission("A1", {{"IsCashBasis", 0}})}
                                                    << "OkeyCharge" << QStringList{"A1"} << QVariant(true);
        QTest::newRow("OkeyChargeOPD: no visit")
            << Rows{} << "OkeyChargeOPD" << QStringList{"V1B"} << QVariant(false);
        QTest::newRow("OkeyChargeOPD: open account")
            << Rows{visit("V1B", {{"IsOpenCharge", 1}})} << "OkeyChargeOPD" << QStringList{"V1B"}
            << QVariant(true);
        // The visit is stored without IsOpenCharge, and the missing value refuses the charge. An
        // outpatient account has to be opened explicitly.
        QTest::newRow("OkeyChargeOPD: ordinary visit")
            << Rows{visit("V1B")} << "OkeyChargeOPD" << QStringList{"V1B"} << QVariant(false);

        // An admission without a BillingDate has an open bill, so the missing date must answer
        // false and not fail.
        QTest::newRow("IsBillingDateToday: bill open")
            << Rows{admission("A1")} << "IsBillingDateToday" << QStringList{"A1"} << QVariant(false);
        QTest::newRow("IsBillingDateToday: closed today")
            << Rows{admission("A1", {{"BillingDate", day(0, 8, 30)}})} << "IsBillingDateToday"
            << QStringList{"A1"} << QVariant(true);
        // One minute before midnight is already another day. The check goes by calendar date and
        // not by hours elapsed; 08:30 today in the row above counts whatever the time of the
        // session is.
        QTest::newRow("IsBillingDateToday: closed yesterday")
            << Rows{admission("A1", {{"BillingDate", day(-1, 23, 59)}})} << "IsBillingDateToday"
            << QStringList{"A1"} << QVariant(false);
        QTest::newRow("IsBillingDateToday: no admission")
            << Rows{} << "IsBillingDateToday" << QStringList{"A1"} << QVariant(false);

        // This notice carries both department PH and a ClearDate. The next row has the PH notice
        // without a ClearDate, and the one after has a ClearDate under department LB; neither
        // counts as cleared.
        QTest::newRow("IsCleared: cleared")
            << Rows{admission("A1"),
                    row(kNotice, {{"IDNum", "A1"}, {"DepartmentID", "PH"}, {"ClearDate", day(-1)}})}
            << "IsCleared" << QStringList{"A1"} << QVariant(true);
        QTest::newRow("IsCleared: notice waiting")
            << Rows{row(kNotice, {{"IDNum", "A1"}, {"DepartmentID", "PH"}})} << "IsCleared"
            << QStringList{"A1"} << QVariant(false);
        QTest::newRow("IsCleared: cleared by another department")
            << Rows{row(kNotice, {{"IDNum", "A1"}, {"DepartmentID", "LB"}, {"ClearDate", day(-1)}})}
            << "IsCleared" << QStringList{"A1"} << QVariant(false);

        QTest::newRow("IsDischarged: no date")
            << Rows{admission("A1")} << "IsDischarged" << QStringList{"A1"} << QVariant(false);
        // Midnight of 1 January 1900 is how an empty date can be stored. It must read as no date,
        // so a plain test for Null would not be enough here.
        QTest::newRow("IsDischarged: empty date 01/01/1900")
            << Rows{admission("A1", {{"DcrDate", QDateTime(QDate(1900, 1, 1), QTime(0, 0))}})}
            << "IsDischarged" << QStringList{"A1"} << QVariant(false);
        QTest::newRow("IsDischarged: real date") << Rows{admission("A1", {{"DcrDate", day(-3)}})}
                                                 << "IsDischarged" << QStringList{"A1"} << QVariant(true);
        QTest::newRow("IsDischarged: no admission")
            << Rows{} << "IsDischarged" << QStringList{"A1"} << QVariant(false);

        // An unknown admission may be charged, the same default as OkeyCharge.
        QTest::newRow("IsIPChargeAllowed: no admission")
            << Rows{} << "IsIPChargeAllowed" << QStringList{"A1"} << QVariant(true);
        // LateCharges is looked at only after a discharge. This patient has state 1, which refuses
        // a discharged patient two rows below, yet may still be charged because there is no
        // DcrDate.
        QTest::newRow("IsIPChargeAllowed: not discharged, bill closed")
            << Rows{admission("A1", {{"LateCharges", 1}})} << "IsIPChargeAllowed" << QStringList{"A1"}
            << QVariant(true);
        // After a discharge -1 is the single state that lets charges through. The next three rows
        // give 1, 0 and Null and are refused, so a test for "not zero" would wrongly admit 1.
        QTest::newRow("IsIPChargeAllowed: discharged, reopened -1")
            << Rows{discharged(-1)} << "IsIPChargeAllowed" << QStringList{"A1"} << QVariant(true);
        QTest::newRow("IsIPChargeAllowed: discharged, 1")
            << Rows{discharged(1)} << "IsIPChargeAllowed" << QStringList{"A1"} << QVariant(false);
        QTest::newRow("IsIPChargeAllowed: discharged, 0")
            << Rows{discharged(0)} << "IsIPChargeAllowed" << QStringList{"A1"} << QVariant(false);
        QTest::newRow("IsIPChargeAllowed: discharged, Null")
            << Rows{admission("A1", {{"DcrDate", day(-1)}})} << "IsIPChargeAllowed" << QStringList{"A1"}
            << QVariant(false);
        // LateCharges is 0 on purpose: if the 1900 date counted as a discharge, the 0 would refuse
        // the charge. The true answer therefore shows that the date was ignored.
        QTest::newRow("IsIPChargeAllowed: empty date 01/01/1900 is no discharge")
            << Rows{admission("A1",
                              {{"DcrDate", QDateTime(QDate(1900, 1, 1), QTime(0, 0))}, {"LateCharges", 0}})}
            << "IsIPChargeAllowed" << QStringList{"A1"} << QVariant(true);

        // As with the billing date, only the calendar day matters: 07:05 today is true, and 23:00
        // yesterday in the next row is false although it may be only hours ago.
        QTest::newRow("IsOPDAdmittedToday: today")
            << Rows{visit("V1B", {{"AdmDate", day(0, 7, 5)}})} << "IsOPDAdmittedToday" << QStringList{"V1B"}
            << QVariant(true);
        QTest::newRow("IsOPDAdmittedToday: yesterday")
            << Rows{visit("V1B", {{"AdmDate", day(-1, 23)}})} << "IsOPDAdmittedToday" << QStringList{"V1B"}
            << QVariant(false);
        QTest::newRow("IsOPDAdmittedToday: no date")
            << Rows{visit("V1B")} << "IsOPDAdmittedToday" << QStringList{"V1B"} << QVariant(false);
        QTest::newRow("IsOPDAdmittedToday: no visit")
            << Rows{} << "IsOPDAdmittedToday" << QStringList{"V1B"} << QVariant(false);

        // One column, two tests: -1 reopened for late charges, 1 bill closed.
        QTest::newRow("HasOPLateCharges: -1")
            << late(-1) << "HasOPLateCharges" << QStringList{"V1B"} << QVariant(true);
        // The state 1 is where the two outpatient checks part: false here, true for IsOPBillClosed
        // below. Treating the column as a plain yes/no would make them agree.
        QTest::newRow("HasOPLateCharges: 1")
            << late(1) << "HasOPLateCharges" << QStringList{"V1B"} << QVariant(false);
        QTest::newRow("HasOPLateCharges: 0")
            << late(0) << "HasOPLateCharges" << QStringList{"V1B"} << QVariant(false);
        QTest::newRow("HasOPLateCharges: Null")
            << late(null) << "HasOPLateCharges" << QStringList{"V1B"} << QVariant(false);
        QTest::newRow("HasOPLateCharges: no visit")
            << Rows{} << "HasOPLateCharges" << QStringList{"V1B"} << QVariant(false);
        QTest::newRow("IsOPBillClosed: -1")
            << late(-1) << "IsOPBillClosed" << QStringList{"V1B"} << QVariant(false);
        QTest::newRow("IsOPBillClosed: 1")
            << late(1) << "IsOPBillClosed" << QStringList{"V1B"} << QVariant(true);
        QTest::newRow("IsOPBillClosed: 0")
            << late(0) << "IsOPBillClosed" << QStringList{"V1B"} << QVariant(false);
        QTest::newRow("IsOPBillClosed: Null")
            << late(null) << "IsOPBillClosed" << QStringList{"V1B"} << QVariant(false);
        // False also covers a visit that does not exist, and 0 and Null give false from both
        // checks. A caller cannot conclude from "not closed" that the visit is there or has been
        // reopened.
        QTest::newRow("IsOPBillClosed: no visit")
            << Rows{} << "IsOPBillClosed" << QStringList{"V1B"} << QVariant(false);

        // A stock line for patient A1 at 08:00 on the given day. The rows below change one thing
        // at a time: the day, the transaction code or the item.
        auto ud = [](const QString& item, int dayOffset, const QVariant& transCode) {
            return stockLine({{"IdNum", "A1"},
                              {"ItemID", item},
                              {"RefNum", "S1"},
                              {"TransDate", day(dayOffset, 8)},
                              {"TransCode", transCode}});
        };
        // Yesterday's issue is stored first, so the look-up has to find today's line among several
        // and not stop at the earliest one.
        QTest::newRow("IssuedUnitDose: issued today")
            << Rows{ud("CEFT1G", -1, "UD"), ud("CEFT1G", 0, "UD")} << "IssuedUnitDose"
            << QStringList{"A1", "CEFT1G"} << QVariant(true);
        QTest::newRow("IssuedUnitDose: issued yesterday") << Rows{ud("CEFT1G", -1, "UD")} << "IssuedUnitDose"
                                                          << QStringList{"A1", "CEFT1G"} << QVariant(false);
        // Same drug, same patient and same day, but without the code UD. An ordinary charge must
        // not be taken for a unit dose already given.
        QTest::newRow("IssuedUnitDose: charged today, not as a unit dose")
            << Rows{ud("CEFT1G", 0, null)} << "IssuedUnitDose" << QStringList{"A1", "CEFT1G"}
            << QVariant(false);
        QTest::newRow("IssuedUnitDose: another drug today")
            << Rows{ud("AMOX500", 0, "UD")} << "IssuedUnitDose" << QStringList{"A1", "CEFT1G"}
            << QVariant(false);

        QTest::newRow("GetIdNumByRefNum: no line")
            << Rows{} << "GetIdNumByRefNum" << QStringList{"0012001"} << QVariant(QString());
        // Two patients share one reference number here. The answer is the line stored first, V7B,
        // so the result depends on posting order and not on the larger or later id.
        QTest::newRow("GetIdNumByRefNum: first posted line")
            << Rows{stockLine({{"IdNum", "V7B"}, {"ItemID", "X"}, {"RefNum", "0012001"}}),
                    stockLine({{"IdNum", "V8B"}, {"ItemID", "Y"}, {"RefNum", "0012001"}})}
            << "GetIdNumByRefNum" << QStringList{"0012001"} << QVariant(QStringLiteral("V7B"));
    }
    void billingChecks() { table(); }

    // "Today" is the session's day: a bill closed a few seconds after
    // midnight is today's.
    void billingDateFollowsTheSessionsDay() {
        // The bill is dated exactly at midnight, the earliest moment that still belongs to the
        // day.
        insert(c(), admission("A1", {{"BillingDate", day(0, 0, 0)}}));
        // The day comes from this clock, so the test moves it instead of waiting. Five seconds
        // past midnight puts the bill just inside today.
        c().setClock([] { return QDateTime(testsupport::fixedNow().date(), QTime(0, 0, 5)); });
        QVERIFY(mdlMain::IsBillingDateToday(QStringLiteral("A1")));
        // The stored bill stays as it is and only the clock goes on by one day. The answer has to
        // turn false, which shows that the day is read at each call and not kept from the first.
        c().setClock([] { return QDateTime(testsupport::fixedNow().date().addDays(1), QTime(0, 0, 5)); });
        QVERIFY(!mdlMain::IsBillingDateToday(QStringLiteral("A1")));
    }

    // ---- Price and discount look-ups.

    void priceLookups_data() {
        columns();
        const QVariant null;
        const QString info = QStringLiteral("Patient_Data.tbHospitalInfo");
        // A single settings row holds the three discounts. They differ, and the third is Null, so
        // a look-up that picked the wrong column for kind 1 or 2 would give a wrong number.
        const Rows settings{row(info, {{"Company", "X"},
                                       {"SeniorDiscount", 20.0},
                                       {"CashEmployeeDiscount", 12.5},
                                       {"CashEmployeeDiscount2", null}})};
        // The kind is a number passed as text and converted in lookups(): 1 gives SeniorDiscount,
        // 20.0, and 2 gives CashEmployeeDiscount, 12.5.
        QTest::newRow("GetSeniorDiscount 1")
            << settings << "GetSeniorDiscount" << QStringList{"1"} << QVariant(20.0);
        QTest::newRow("GetSeniorDiscount 2")
            << settings << "GetSeniorDiscount" << QStringList{"2"} << QVariant(12.5);
        QTest::newRow("GetSeniorDiscount 3, Null")
            << settings << "GetSeniorDiscount" << QStringList{"3"} << QVariant(0.0);
        QTest::newRow("GetSeniorDiscount, no settings")
            << Rows{} << "GetSeniorDiscount" << QStringList{"1"} << QVariant(0.0);
        // A kind outside 1 to 3 answers 0.0, the same as a Null discount or a missing settings
        // row. Zero therefore means "no discount" whatever the reason.
        QTest::newRow("GetSeniorDiscount, other kind")
            << settings << "GetSeniorDiscount" << QStringList{"4"} << QVariant(0.0);

        QTest::newRow("IsItemSeniorDiscounted: set")
            << Rows{item("AMOX500", {{"IsSeniorDiscounted", 1}})} << "IsItemSeniorDiscounted"
            << QStringList{"AMOX500"} << QVariant(true);
        QTest::newRow("IsItemSeniorDiscounted: clear")
            << Rows{item("AMOX500", {{"IsSeniorDiscounted", 0}})} << "IsItemSeniorDiscounted"
            << QStringList{"AMOX500"} << QVariant(false);
        QTest::newRow("IsItemSeniorDiscounted: Null")
            << Rows{item("AMOX500")} << "IsItemSeniorDiscounted" << QStringList{"AMOX500"} << QVariant(false);
        QTest::newRow("IsItemSeniorDiscounted: no item")
            << Rows{} << "IsItemSeniorDiscounted" << QStringList{"AMOX500"} << QVariant(false);

        // A charge of AMOX500 on slip 0012001. The amount is the total of the line, not the price
        // of one unit, so the look-up has to divide.
        auto charged = [](double quantity, double amount) {
            return stockLine({{"IdNum", "A1"},
                              {"ItemID", "AMOX500"},
                              {"RefNum", "0012001"},
                              {"Quantity", quantity},
                              {"Amount", amount}});
        };
        // With no line the text is a bare "0", while a line charged at nothing gives "0.00" three
        // rows below. The difference is part of the answer, so formatting both the same way would
        // break this row.
        QTest::newRow("GetActualAmount: no line")
            << Rows{} << "GetActualAmount" << QStringList{"0012001", "AMOX500"}
            << QVariant(QStringLiteral("0"));
        // 1 divided by 2 units is 0.5, shown with the leading zero and two decimals as "0.50".
        QTest::newRow("GetActualAmount: below 1")
            << Rows{charged(2, 1)} << "GetActualAmount" << QStringList{"0012001", "AMOX500"}
            << QVariant(QStringLiteral("0.50"));
        QTest::newRow("GetActualAmount: whole")
            << Rows{charged(1, 12)} << "GetActualAmount" << QStringList{"0012001", "AMOX500"}
            << QVariant(QStringLiteral("12.00"));
        QTest::newRow("GetActualAmount: zero")
            << Rows{charged(3, 0)} << "GetActualAmount" << QStringList{"0012001", "AMOX500"}
            << QVariant(QStringLiteral("0.00"));
        // The two charges come to 262.50 for 21 units, 12.50 each. The third line is a return,
        // with DocKind 2 and a credit memo number; counted in, it would make 263.50 for 28 units,
        // about 9.41.
        QTest::newRow("GetActualAmount: per unit over two lines, return left out")
            << Rows{charged(10, 125), charged(11, 137.5),
                    stockLine({{"IdNum", "A1"},
                               {"ItemID", "AMOX500"},
                               {"RefNum", "0012001"},
                               {"Quantity", 7.0},
                               {"Amount", 1.0},
                               {"DocKind", 2},
                               {"CreditMemoNum", "CM1"}})}
            << "GetActualAmount" << QStringList{"0012001", "AMOX500"} << QVariant(QStringLiteral("12.50"));

        // Fixed prices are read at the main pharmacy, whatever the session's
        // location.
        const Rows fixed{
            invent("PNSS1L", "20", {{"FixedPrice", 90.0}, {"FixedCharge", 95.0}, {"FixedEmp", null}}),
            invent("PNSS1L", "186", {{"FixedPrice", 70.0}, {"FixedCharge", 75.0}, {"FixedEmp", 60.0}}),
            invent("D5LR1L", "186", {{"FixedPrice", 80.0}})};
        // PNSS1L is stored at both locations with different prices, 90.0 at "20" and 70.0 at
        // "186", so the answer shows which of them was read.
        QTest::newRow("GetFixedPrice") << fixed << "GetFixedPrice" << QStringList{"PNSS1L"} << QVariant(90.0);
        QTest::newRow("GetFixedCharge")
            << fixed << "GetFixedCharge" << QStringList{"PNSS1L"} << QVariant(95.0);
        // FixedEmp is Null at "20" but 60.0 at "186". The answer stays 0.0: a missing price at the
        // main pharmacy is not filled in from another location.
        QTest::newRow("GetFixedEmp, Null")
            << fixed << "GetFixedEmp" << QStringList{"PNSS1L"} << QVariant(0.0);
        // This item exists only at "186", and again there is no falling back to it.
        QTest::newRow("GetFixedPrice, satellite only")
            << fixed << "GetFixedPrice" << QStringList{"D5LR1L"} << QVariant(0.0);
        QTest::newRow("GetFixedCharge, no item")
            << fixed << "GetFixedCharge" << QStringList{"ZZZ"} << QVariant(0.0);
        // Fixed prices keep four decimals, as a currency value does: 90.123456 becomes 90.1235.
        // The foundation and HMO prices below keep two, so the roundings are not interchangeable.
        QTest::newRow("GetFixedPrice, currency")
            << Rows{invent("PNSS1L", "20", {{"FixedPrice", 90.123456}})} << "GetFixedPrice"
            << QStringList{"PNSS1L"} << QVariant(90.1235);

        QTest::newRow("GetGSISAmount") << Rows{invent("AMOX500", "20", {{"GSISAmount", 10.0}})}
                                       << "GetGSISAmount" << QStringList{"AMOX500"} << QVariant(10.0);
        QTest::newRow("GetGSISAmount, none")
            << Rows{invent("AMOX500", "20")} << "GetGSISAmount" << QStringList{"AMOX500"} << QVariant(0.0);

        const QString cardItem = QStringLiteral("Inventory.tbPharmaCardItem");
        const QString assessed = QStringLiteral("Billing.tbCashAssessment");
        // A purchase of METF500 on card DC-1, with the quantity, date and status left to the row.
        // These three decide whether it counts against the monthly limit.
        auto bought = [&](double quantity, const QDateTime& when, const QVariant& status) {
            return row(assessed, {{"RefNum", "PH1"},
                                  {"RevenueID", "PH"},
                                  {"ItemID", "METF500"},
                                  {"Quantity", quantity},
                                  {"CardNum", "DC-1"},
                                  {"CardTypeID", 1},
                                  {"AssessDate", when},
                                  {"Status", status}});
        };
        // Card type 1 gives 10.0 discount on METF500 and allows 60 a month. The card rows below
        // start from this one.
        const QVariantMap diabetes = row(
            cardItem, {{"CardTypeID", 1}, {"ItemID", "METF500"}, {"Discount", 10.0}, {"MonthlyLimit", 60.0}});
        QTest::newRow("GetDiscountInfo")
            << Rows{diabetes} << "GetDiscountInfo" << QStringList{"DC-1", "METF500", "1"} << QVariant(10.0);
        // The discount hangs on the card type and the item together. Type 2 has no entry for
        // METF500, so it gets 0.0 and not the discount of type 1.
        QTest::newRow("GetDiscountInfo, other card type")
            << Rows{diabetes} << "GetDiscountInfo" << QStringList{"DC-1", "METF500", "2"} << QVariant(0.0);
        // A type that is not a number gives 0.0 like any unlisted type; it must not raise a
        // conversion error.
        QTest::newRow("GetDiscountInfo, type not a number")
            << Rows{diabetes} << "GetDiscountInfo" << QStringList{"DC-1", "METF500", "A"} << QVariant(0.0);
        // Despite its name the look-up answers what may still be bought, not what was bought:
        // limit 60 less nothing is 60.
        QTest::newRow("CountPurchasedItem, nothing bought")
            << Rows{diabetes} << "CountPurchasedItem" << QStringList{"DC-1", "METF500", "1"}
            << QVariant(60.0);
        // Only the 20 bought two days ago counts, leaving 60 - 20 = 40. The 15 lie 40 days back,
        // in an earlier month, and the 5 have status R. If the fixed test date is moved, day(-2)
        // must still fall in the current month.
        QTest::newRow("CountPurchasedItem, this month only")
            << Rows{diabetes, bought(20, day(-2), null), bought(15, day(-40), null), bought(5, day(-1), "R")}
            << "CountPurchasedItem" << QStringList{"DC-1", "METF500", "1"} << QVariant(40.0);
        // 45 and 30 make 75, which is over the limit of 60. The allowance stops at 0.0 and does
        // not go to -15.
        QTest::newRow("CountPurchasedItem, used up")
            << Rows{diabetes, bought(45, day(-2), null), bought(30, day(-1), null)} << "CountPurchasedItem"
            << QStringList{"DC-1", "METF500", "1"} << QVariant(0.0);
        // An item that is not listed for the card also gives 0.0, so this answer alone does not
        // tell "not covered" from "used up".
        QTest::newRow("CountPurchasedItem, not on the card")
            << Rows{diabetes} << "CountPurchasedItem" << QStringList{"DC-1", "LOSA50", "1"} << QVariant(0.0);

        // Price lists are rounded to two decimals.
        QTest::newRow("GetFoundationPrice")
            << Rows{invent("AMOX500", "20", {{"TeskariPrice", 12.3456}})} << "GetFoundationPrice"
            << QStringList{"AMOX500", "20"} << QVariant(12.35);
        QTest::newRow("GetFoundationPrice, none") << Rows{invent("AMOX500", "20")} << "GetFoundationPrice"
                                                  << QStringList{"AMOX500", "20"} << QVariant(0.0);
        // The location is an argument here, unlike the fixed prices, and is followed strictly: the
        // price stored at "20" is not offered at "186".
        QTest::newRow("GetFoundationPrice, other location")
            << Rows{invent("AMOX500", "20", {{"TeskariPrice", 9.0}})} << "GetFoundationPrice"
            << QStringList{"AMOX500", "186"} << QVariant(0.0);
        // A half in the third decimal goes up: 0.505 gives 0.51, where rounding halves to the even
        // digit would give 0.50.
        QTest::newRow("GetHMOPrice") << Rows{invent("AMOX500", "20", {{"HMOPrice", 0.505}})} << "GetHMOPrice"
                                     << QStringList{"AMOX500", "20"} << QVariant(0.51);

        // The id is passed with blanks around it and still finds A1, so it is trimmed before the
        // search.
        QTest::newRow("IsFoundationPatient: sponsored, untrimmed id")
            << Rows{admission("A1", {{"IsTeskari", 1}})} << "IsFoundationPatient" << QStringList{"  A1 "}
            << QVariant(true);
        // The same look-up covers visits as well as admissions; a change that searched only
        // admissions would fail on this row.
        QTest::newRow("IsFoundationPatient: sponsored visit")
            << Rows{visit("V1B", {{"IsTeskari", 1}})} << "IsFoundationPatient" << QStringList{"V1B"}
            << QVariant(true);
        QTest::newRow("IsFoundationPatient: not")
            << Rows{admission("A1", {{"IsTeskari", 0}})} << "IsFoundationPatient" << QStringList{"A1"}
            << QVariant(false);
        QTest::newRow("IsFoundationPatient: Null")
            << Rows{admission("A1")} << "IsFoundationPatient" << QStringList{"A1"} << QVariant(false);
        QTest::newRow("IsFoundationPatient: unknown")
            << Rows{} << "IsFoundationPatient" << QStringList{"A1"} << QVariant(false);
    }
    void priceLookups() { table(); }

    // The two client gates: other clients get False without a statement
    // being sent (the session here has no connection at all).
    void clientGates_data() {
        // This test has its own columns because a case also needs the client name; the argument is
        // worked out in the test body.
        QTest::addColumn<QString>("lookup");
        QTest::addColumn<QString>("client");
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<bool>("expected");
        const Rows mdrp{item("LOSA50", {{"isMDRP", 1}})};
        const Rows blank{company("C1", {{"Company", "   "}})};
        QTest::newRow("IsMDRP, XEF") << "IsMDRP"
                                     << "XEF" << mdrp << true;
        QTest::newRow("IsMDRP, XEF, flag clear") << "IsMDRP"
                                                 << "XEF" << Rows{item("LOSA50", {{"isMDRP", 0}})} << false;
        QTest::newRow("IsMDRP, XEF, Null") << "IsMDRP"
                                           << "XEF" << Rows{item("LOSA50")} << false;
        QTest::newRow("IsMDRP, XEF, no item") << "IsMDRP"
                                              << "XEF" << Rows{} << false;
        QTest::newRow("IsMDRP, QJ") << "IsMDRP"
                                    << "QJ" << mdrp << false;
        // The client name is compared with its case: "xef" is a different client from "XEF" and
        // gets false although the flag is set.
        QTest::newRow("IsMDRP, lower-case xef") << "IsMDRP"
                                                << "xef" << mdrp << false;
        // A name made up only of spaces counts as blank, so the test has to trim before it looks
        // for text.
        QTest::newRow("IsCompanyNameBlank, KVLH, spaces") << "IsCompanyNameBlank"
                                                          << "KVLH" << blank << true;
        QTest::newRow("IsCompanyNameBlank, KVLH, a name")
            << "IsCompanyNameBlank"
            << "KVLH" << Rows{company("C1", {{"Company", "Meralco"}})} << false;
        // A code that finds nothing is not a blank name: the answer is false. Compare
        // companyNameBlankByPatient, where a known patient without an account gives true.
        QTest::newRow("IsCompanyNameBlank, KVLH, unknown") << "IsCompanyNameBlank"
                                                           << "KVLH" << Rows{} << false;
        QTest::newRow("IsCompanyNameBlank, XEF") << "IsCompanyNameBlank"
                                                 << "XEF" << blank << false;
    }
    void clientGates() {
        QFETCH(QString, lookup);
        QFETCH(QString, client);
        QFETCH(Rows, rows);
        QFETCH(bool, expected);
        // The rows are stored for the gated clients too. With a set flag or a blank name in place,
        // a false answer comes from the client name and not from missing data.
        insert(c(), rows);
        // The look-ups read the client from this global, so it has to be set before the first
        // call.
        mdlMain::gClientName = client;
        // These are the keys the data rows were stored under: item LOSA50 for IsMDRP and company
        // C1 for IsCompanyNameBlank.
        const QString argument =
            lookup == QLatin1String("IsMDRP") ? QStringLiteral("LOSA50") : QStringLiteral("C1");
        QCOMPARE(run(lookup, {argument}).toBool(), expected);
        // Two pairs are let through, XEF with IsMDRP and KVLH with IsCompanyNameBlank. Crossed
        // pairs, such as IsCompanyNameBlank for XEF, are gated.
        const bool gated =
            !(client == QLatin1String("XEF") && lookup == QLatin1String("IsMDRP")) &&
            !(client == QLatin1String("KVLH") && lookup == QLatin1String("IsCompanyNameBlank"));
        // A client that is let through needs its session to read the row, so the second half would
        // end in an error for it.
        if (!gated) return;
        mdlMain::gUser.reset();  // any statement would fail now
        // Asking again without a session shows that the gate stands before the database access. If
        // the look-up checked the client only afterwards, it would throw AppError here instead of
        // answering false.
        QCOMPARE(run(lookup, {argument}).toBool(), false);
    }

    // The charge screens of client KVLH pass the patient: a patient without
    // a company account has a blank company, one charged to a company not.
    void companyNameBlankByPatient() {
        // Three cases in one insert: an admission charged to a company, an admission without an
        // account and a visit without one. The look-up gets patient numbers here, while
        // clientGates passes a company code to the same parameter, so both kinds have to work.
        insert(c(), {company("C-MERALCO", {{"Company", "Manila Electric Company"}}),
                     admission("A1", {{"AccountNum", "C-MERALCO"}}), admission("A2"), visit("V1B")});
        // Needed for the two true answers: any other client would get false for every patient.
        mdlMain::gClientName = QStringLiteral("KVLH");
        QVERIFY(!mdlMain::IsCompanyNameBlank(QStringLiteral("A1")));
        QVERIFY(mdlMain::IsCompanyNameBlank(QStringLiteral("A2")));
        QVERIFY(mdlMain::IsCompanyNameBlank(QStringLiteral("V1B")));
    }

    // The GSIS price is read at the session's own location.
    void gsisAmountAtTheSessionsLocation() {
        // The two prices differ, so 9.5 can only have come from location "186".
        insert(c(), {invent("AMOX500", "20", {{"GSISAmount", 10.0}}),
                     invent("AMOX500", "186", {{"GSISAmount", 9.5}})});
        // The look-up takes no location argument; this global alone decides which price is read,
        // in contrast to the fixed prices, which ignore it.
        mdlMain::gLocationID = QStringLiteral("186");
        QCOMPARE(mdlMain::GetGSISAmount(QStringLiteral("AMOX500")), 9.5);
    }

    // ---- Account, item and station look-ups.

    void accountLookups_data() {
        columns();
        const QVariant null;
        // One company for each state of Class: "H", "S", a lower-case "s" and none. EMP-RF also
        // has a Null credit limit. The rows are shared by the account, class and credit limit
        // cases.
        const Rows accounts{
            company(
                "HMO-MAXI",
                {{"Company", "Maxicare Healthcare Corporation"}, {"Class", "H"}, {"CreditLimit", 50000.0}}),
            company("EMP-RF", {{"Company", "SIGH Employees"}, {"Class", "S"}, {"CreditLimit", null}}),
            company("EMP-X", {{"Company", "Old employees' account"}, {"Class", "s"}}),
            company("C-NONE", {{"Company", "No class"}})};
        QTest::newRow("GetExecutivePackage")
            << Rows{admission("A1", {{"ExecutivePackage", "Executive Check-Up Package A"}})}
            << "GetExecutivePackage" << QStringList{"A1"}
            << QVariant(QStringLiteral("Executive Check-Up Package A"));
        QTest::newRow("GetExecutivePackage, none")
            << Rows{admission("A1")} << "GetExecutivePackage" << QStringList{"A1"} << QVariant(QString());
        // The display joins the admission's AccountNum to the company it points at, with " - "
        // between the number and the name.
        QTest::newRow("GetAccountDisplay")
            << (accounts + Rows{admission("A1", {{"AccountNum", "HMO-MAXI"}})}) << "GetAccountDisplay"
            << QStringList{"A1"} << QVariant(QStringLiteral("HMO-MAXI - Maxicare Healthcare Corporation"));
        QTest::newRow("GetAccountDisplay, no account")
            << (accounts + Rows{admission("A1")}) << "GetAccountDisplay" << QStringList{"A1"}
            << QVariant(QString());
        // The admission names an account that has no company row. The whole text is then empty;
        // neither the bare code nor a dangling separator is shown.
        QTest::newRow("GetAccountDisplay, unknown account")
            << (accounts + Rows{admission("A1", {{"AccountNum", "GONE"}})}) << "GetAccountDisplay"
            << QStringList{"A1"} << QVariant(QString());

        // Admission A1 lies at 3E and has two slips: 0012001 carries its own station 2W, and
        // 0012002 carries none. Visit V1B stands at ER.
        const Rows stations{
            admission("A1", {{"StationID", "3E"}}), visit("V1B", {{"StationID", "ER"}}),
            stockLine({{"IdNum", "A1"}, {"ItemID", "X"}, {"RefNum", "0012001"}, {"StationID", "2W"}}),
            stockLine({{"IdNum", "A1"}, {"ItemID", "X"}, {"RefNum", "0012002"}})};
        // An empty slip number asks for the patient's own station.
        QTest::newRow("GetStationID, patient")
            << stations << "GetStationID" << QStringList{"A1", ""} << QVariant(QStringLiteral("3E"));
        QTest::newRow("GetStationID, visit")
            << stations << "GetStationID" << QStringList{"V1B", ""} << QVariant(QStringLiteral("ER"));
        // When a slip is given and names a station, that one wins over the patient's 3E.
        QTest::newRow("GetStationID, the slip's station")
            << stations << "GetStationID" << QStringList{"A1", "0012001"} << QVariant(QStringLiteral("2W"));
        // The slip exists but has no station, so the answer falls back to the patient's 3E and
        // does not come back empty.
        QTest::newRow("GetStationID, slip without station")
            << stations << "GetStationID" << QStringList{"A1", "0012002"} << QVariant(QStringLiteral("3E"));
        QTest::newRow("GetStationID, unknown")
            << stations << "GetStationID" << QStringList{"ZZ", ""} << QVariant(QString());

        QTest::newRow("IsCompanyClassS")
            << accounts << "IsCompanyClassS" << QStringList{"EMP-RF"} << QVariant(true);
        // The class is compared with its case, so "s" does not make an employees' account.
        QTest::newRow("IsCompanyClassS, lower case")
            << accounts << "IsCompanyClassS" << QStringList{"EMP-X"} << QVariant(false);
        QTest::newRow("IsCompanyClassS, HMO")
            << accounts << "IsCompanyClassS" << QStringList{"HMO-MAXI"} << QVariant(false);
        QTest::newRow("IsCompanyClassS, Null class")
            << accounts << "IsCompanyClassS" << QStringList{"C-NONE"} << QVariant(false);
        QTest::newRow("IsCompanyClassS, unknown")
            << accounts << "IsCompanyClassS" << QStringList{"ZZ"} << QVariant(false);
        QTest::newRow("GetCompanyCreditLimit")
            << accounts << "GetCompanyCreditLimit" << QStringList{"HMO-MAXI"} << QVariant(50000.0);
        // A Null limit reads as 0.0, and so does an unknown company in the next row. A caller
        // cannot tell "no limit entered" from "no such account".
        QTest::newRow("GetCompanyCreditLimit, Null")
            << accounts << "GetCompanyCreditLimit" << QStringList{"EMP-RF"} << QVariant(0.0);
        QTest::newRow("GetCompanyCreditLimit, unknown")
            << accounts << "GetCompanyCreditLimit" << QStringList{"ZZ"} << QVariant(0.0);

        // A charge made by visit V1B to the account EMP-RF. The account belongs to the stock line
        // itself, so no company row is needed for the sum.
        auto employeeLine = [](double amount, const QDateTime& when) {
            return stockLine({{"IdNum", "V1B"},
                              {"ItemID", "PARA500"},
                              {"RefNum", "S1"},
                              {"Amount", amount},
                              {"AccountNum", "EMP-RF"},
                              {"TransDate", when}});
        };
        // 40.50 and 100 make 140.50. The 999 are dated 31 December 2025 at 23:00 and belong to
        // last year. The row holds as long as the fixed test date lies in 2026 and at least 30
        // days into it.
        QTest::newRow("GetChargesAccount, this year")
            << Rows{employeeLine(40.5, day(-1)), employeeLine(100, day(-30)),
                    employeeLine(999, QDateTime(QDate(2025, 12, 31), QTime(23, 0)))}
            << "GetChargesAccount" << QStringList{"EMP-RF"} << QVariant(140.5);
        QTest::newRow("GetChargesAccount, nothing")
            << Rows{} << "GetChargesAccount" << QStringList{"EMP-RF"} << QVariant(0.0);

        // Both shared keys are stored in the "wrong" order: PARA500 before PARA250S for generic
        // 1010, and GAUZE4B before GAUZE4 for one barcode. An answer taken by order of storing
        // would therefore show up as an error.
        const Rows items{item("PARA500", {{"Barcode", "4806502250118"}, {"GenericID", "1010"}}),
                         item("PARA250S", {{"Barcode", "4800047820126"}, {"GenericID", "1010"}}),
                         item("GAUZE4B", {{"Barcode", "4800361004047"}}),
                         item("GAUZE4", {{"Barcode", "4800361004047"}})};
        QTest::newRow("GetItemIdByBarcode") << items << "GetItemIdByBarcode" << QStringList{"4806502250118"}
                                            << QVariant(QStringLiteral("PARA500"));
        // Text that matches no barcode comes back unchanged, so a user may type an item code in
        // the barcode field.
        QTest::newRow("GetItemIdByBarcode, a typed item code")
            << items << "GetItemIdByBarcode" << QStringList{"PARA500"} << QVariant(QStringLiteral("PARA500"));
        // With two items on one barcode the first by item code is taken, GAUZE4 before GAUZE4B,
        // although GAUZE4B was stored first.
        QTest::newRow("GetItemIdByBarcode, shared barcode")
            << items << "GetItemIdByBarcode" << QStringList{"4800361004047"}
            << QVariant(QStringLiteral("GAUZE4"));
        // The same rule for generics: PARA250S sorts before PARA500 because "2" comes before "5".
        QTest::newRow("GetItemIdByGeneric")
            << items << "GetItemIdByGeneric" << QStringList{"1010"} << QVariant(QStringLiteral("PARA250S"));
        // An unknown generic is handed back like an unknown barcode, so a non-empty answer does
        // not prove that the item exists.
        QTest::newRow("GetItemIdByGeneric, unknown")
            << items << "GetItemIdByGeneric" << QStringList{"9999"} << QVariant(QStringLiteral("9999"));

        auto antibiotic = [](const QVariant& cls) { return Rows{item("ABX", {{"AntiBioticClassID", cls}})}; };
        // Expected texts for classes 1 to 5 in order. The list starts at 0, so class 3 is
        // colours[2], "49152".
        const char* colours[] = {"16711935", "16711680", "49152", "33023", "12583104"};
        for (int cls = 1; cls <= 5; ++cls)
            QTest::addRow("GetAntibioticClassColor %d", cls)
                << antibiotic(QString::number(cls)) << "GetAntibioticClassColor" << QStringList{"ABX"}
                << QVariant(QString::fromLatin1(colours[cls - 1]));
        // Only classes 1 to 5 have a colour. Class 6, an empty class, Null and an unknown item
        // give empty text, which a caller has to handle before turning the answer into a number.
        QTest::newRow("GetAntibioticClassColor 6")
            << antibiotic("6") << "GetAntibioticClassColor" << QStringList{"ABX"} << QVariant(QString());
        QTest::newRow("GetAntibioticClassColor empty")
            << antibiotic("") << "GetAntibioticClassColor" << QStringList{"ABX"} << QVariant(QString());
        QTest::newRow("GetAntibioticClassColor Null")
            << antibiotic(null) << "GetAntibioticClassColor" << QStringList{"ABX"} << QVariant(QString());
        QTest::newRow("GetAntibioticClassColor no item")
            << Rows{} << "GetAntibioticClassColor" << QStringList{"ABX"} << QVariant(QString());
    }
    void accountLookups() { table(); }

    // An empty code is passed back without a statement.
    void emptyCodesSendNothing() {
        mdlMain::gUser.reset();
        // Without a session any statement raises AppError, as failuresNameTheLookUp expects, so
        // simply getting an answer shows that the empty code was returned before the database was
        // asked.
        QCOMPARE(mdlMain::GetItemIdByBarcode(QString()), QString());
        QCOMPARE(mdlMain::GetItemIdByGeneric(QString()), QString());
    }

    // Values reach the database as they are: a quote is part of the value,
    // not of the statement.
    void quotesAreData() {
        // The quotes are in the stored keys as well, so the first two checks must find their rows:
        // a quoted value has to match, not merely do no harm.
        insert(c(),
               {admission("O'BRIEN-1", {{"BillingDate", day(0)}}), item("IT'S", {{"Barcode", "12'34"}})});
        QVERIFY(mdlMain::IsBillingDateToday(QStringLiteral("O'BRIEN-1")));
        QCOMPARE(mdlMain::GetItemIdByBarcode(QStringLiteral("12'34")), QStringLiteral("IT'S"));
        QVERIFY(!mdlMain::IsDischarged(QStringLiteral("x' OR '1'='1")));
        // Read as part of the statement, this text would make the condition true for every item
        // and give IT'S. As a value it matches no barcode and comes back unchanged.
        QCOMPARE(mdlMain::GetItemIdByBarcode(QStringLiteral("' OR ''='")), QStringLiteral("' OR ''='"));
    }

    // ---- The value tests, on answers the stored procedures could give.

    void valueTests_data() {
        // These rows carry an Answer in place of stored rows. That allows values the tables would
        // hardly produce, such as a flag of 2 or a class with a leading blank.
        QTest::addColumn<QString>("lookup");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QVariant>("expected");
        const QVariant null;
        auto ok = [](const QVariant& v) {
            return Answer{QStringLiteral("Inventory.dbo.Pharma_OkeyCharge"), {QStringLiteral("OK")}, {v}};
        };
        // Null allows the charge, in line with the missing admission in billingChecks. Only a real
        // zero refuses it, so Null must not be converted to 0 or False before the test.
        QTest::newRow("OK Null") << "OkeyCharge" << QStringList{"A1"} << ok(null) << QVariant(true);
        QTest::newRow("OK 0") << "OkeyCharge" << QStringList{"A1"} << ok(0) << QVariant(false);
        QTest::newRow("OK False") << "OkeyCharge" << QStringList{"A1"} << ok(false) << QVariant(false);
        QTest::newRow("OK 1") << "OkeyCharge" << QStringList{"A1"} << ok(1) << QVariant(true);
        // Any value other than zero allows the charge; -1 counts the same as 1.
        QTest::newRow("OK -1") << "OkeyCharge" << QStringList{"A1"} << ok(-1) << QVariant(true);
        // The procedure gives the issue date and today's date side by side, and the look-up only
        // compares the two columns. It needs no clock of its own.
        auto issued = [](const QVariant& a, const QVariant& b) {
            return Answer{QStringLiteral("Inventory.dbo.Pharma_IssuedDate"),
                          {QStringLiteral("DateIssued"), QStringLiteral("DateToday")},
                          {a, b}};
        };
        QTest::newRow("DateIssued = DateToday") << "IssuedUnitDose" << QStringList{"A1", "X"}
                                                << issued("2026-03-09", "2026-03-09") << QVariant(true);
        QTest::newRow("DateIssued <> DateToday") << "IssuedUnitDose" << QStringList{"A1", "X"}
                                                 << issued("2026-03-08", "2026-03-09") << QVariant(false);
        QTest::newRow("DateIssued Null")
            << "IssuedUnitDose" << QStringList{"A1", "X"} << issued(null, "2026-03-09") << QVariant(false);
        // Two Nulls are not equal dates. Two empty variants compared directly would be equal and
        // report a dose that was never issued, so Null has to be ruled out first.
        QTest::newRow("both Null") << "IssuedUnitDose" << QStringList{"A1", "X"} << issued(null, null)
                                   << QVariant(false);
        auto teskari = [](const QVariant& v) {
            return Answer{
                QStringLiteral("Build_File.sp_Bui_GetTeskariPatient"), {QStringLiteral("Teskari")}, {v}};
        };
        // Any non-zero flag marks a sponsored patient, so the test must not be "equals 1".
        QTest::newRow("Teskari 2") << "IsFoundationPatient" << QStringList{"A1"} << teskari(2)
                                   << QVariant(true);
        QTest::newRow("Teskari True")
            << "IsFoundationPatient" << QStringList{"A1"} << teskari(true) << QVariant(true);
        QTest::newRow("Teskari Null")
            << "IsFoundationPatient" << QStringList{"A1"} << teskari(null) << QVariant(false);
        auto account = [](const QVariant& number, const QVariant& company) {
            return Answer{QStringLiteral("Inventory.Pharma_SearchAccount"),
                          {QStringLiteral("AccountNum"), QStringLiteral("Company")},
                          {number, company}};
        };
        QTest::newRow("AccountNum - Company")
            << "GetAccountDisplay" << QStringList{"A1"} << account("C1", "Meralco")
            << QVariant(QStringLiteral("C1 - Meralco"));
        // If either half is Null the whole display is empty, here without the name and in the next
        // row without the number. A half-filled "C1 - " is never shown.
        QTest::newRow("Company Null")
            << "GetAccountDisplay" << QStringList{"A1"} << account("C1", null) << QVariant(QString());
        QTest::newRow("AccountNum Null")
            << "GetAccountDisplay" << QStringList{"A1"} << account(null, "Meralco") << QVariant(QString());
        auto cls = [](const QVariant& v) {
            return Answer{QStringLiteral("Inventory.Pharma_GetAntiBioticClass"),
                          {QStringLiteral("AntiBioticClassID")},
                          {v}};
        };
        // The class text is not trimmed: " 1" is not class 1 and gets no colour.
        QTest::newRow("class \" 1\"")
            << "GetAntibioticClassColor" << QStringList{"X"} << cls(" 1") << QVariant(QString());
        // A class given as a number matches as well as text: 3 and "3" both lead to "49152".
        QTest::newRow("class number 3")
            << "GetAntibioticClassColor" << QStringList{"X"} << cls(3) << QVariant(QStringLiteral("49152"));
        auto amount = [](const QVariant& v) {
            return Answer{
                QStringLiteral("Inventory.Pharma_GetActualAmount"), {QStringLiteral("Amount")}, {v}};
        };
        // The formatting rounds the third decimal: 12.345 becomes "12.35".
        QTest::newRow("Amount 12.345") << "GetActualAmount" << QStringList{"S", "X"} << amount(12.345)
                                       << QVariant(QStringLiteral("12.35"));
        // No thousands separators are put in, so 1234567.5 stays "1234567.50".
        QTest::newRow("Amount 1234567.5") << "GetActualAmount" << QStringList{"S", "X"} << amount(1234567.5)
                                          << QVariant(QStringLiteral("1234567.50"));
        auto station = [](const QVariant& v) {
            return Answer{QStringLiteral("Inventory.Pharma_GetStation"), {QStringLiteral("StationID")}, {v}};
        };
        QTest::newRow("StationID Null")
            << "GetStationID" << QStringList{"A1", ""} << station(null) << QVariant(QString());
    }
    void valueTests() {
        QFETCH(QString, lookup);
        QFETCH(QStringList, args);
        QFETCH(Answer, answer);
        QFETCH(QVariant, expected);
        // Registers the replacement under the procedure's own name before the look-up runs. The
        // lambda copies the answer, since the registry keeps the function beyond this statement
        // and a reference would tie it to a local variable.
        db::ProcedureRegistry::add(answer.procedure, [answer](db::ProcCall& call) {
            db::Recordset::Chunks cells(1);
            // The values are laid down in the order of answer.columns, which is how each cell gets
            // its column name in the recordset.
            cells[0].assign(answer.values.begin(), answer.values.end());
            call.result = db::Recordset(answer.columns, std::move(cells), 1);
        });
        compareAnswer(run(lookup, args), expected);
    }

    // ---- Failures: passed on with the look-up's own name.

    void failuresNameTheLookUp_data() {
        // One case for each entry of lookups(), so a look-up added to that table is tested for
        // failures without a new row here. The hash has no fixed order, and neither have these
        // cases.
        QTest::addColumn<QString>("lookup");
        for (auto it = lookups().begin(); it != lookups().end(); ++it)
            QTest::newRow(qPrintable(it.key())) << it.key();
    }
    void failuresNameTheLookUp() {
        QFETCH(QString, lookup);
        // The gates must be open, because a gated look-up answers false without a statement and
        // would not fail. IsMDRP needs XEF, IsCompanyNameBlank needs KVLH, and the others run
        // under KVLH as well.
        mdlMain::gClientName =
            lookup == QLatin1String("IsMDRP") ? QStringLiteral("XEF") : QStringLiteral("KVLH");
        mdlMain::gUser.reset();
        try {
            // Three arguments are enough for the longest parameter lists, and look-ups that take
            // fewer ignore the rest. None is empty, because an empty code returns early; "1" is
            // also a valid discount kind for GetSeniorDiscount.
            run(lookup, {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
            // Reached only if the look-up answered in spite of the missing session.
            QFAIL("no failure");
        } catch (const AppError& e) {
            // The source is the module name and the look-up's own name, for example
            // "mdlMain.IsCleared", so a caller can see which look-up failed.
            QCOMPARE(e.source(), QStringLiteral("mdlMain.") + lookup);
            QCOMPARE(e.description(), QStringLiteral("The session is not connected to the database."));
        }
    }

    // A failure inside a stored procedure keeps its number and description.
    void procedureFailureKeepsItsDescription() {
        db::ProcedureRegistry::add(QStringLiteral("Inventory.dbo.Pharma_OkeyCharge"), [](db::ProcCall&) {
            // Thrown with an empty source, so the name checked below can only have been added on
            // the way out through OkeyCharge. Number and description are set to values that a
            // general error would not have.
            throw AppError(QString(), QStringLiteral("Timeout expired"), -2147217871);
        });
        try {
            mdlMain::OkeyCharge(QStringLiteral("A1"));
            QFAIL("no failure");
        } catch (const AppError& e) {
            QCOMPARE(e.source(), QStringLiteral("mdlMain.OkeyCharge"));
            QCOMPARE(e.description(), QStringLiteral("Timeout expired"));
            // The number has to come through unchanged; wrapping the failure in a new error with a
            // default number would break callers that test for it.
            QCOMPARE(e.number(), -2147217871);
        }
    }

    // ---- The demo hospital answers as its patients are described.

    void demoHospital_data() {
        QTest::addColumn<QString>("lookup");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QVariant>("expected");
        // Converts the plain literals below into the column types. Amounts are written with a
        // decimal point, such as 10.0, so that the QVariant holds a double and compareAnswer takes
        // its branch for doubles.
        auto add = [](const char* name, const QString& lookup, const QStringList& args,
                      const QVariant& expected) { QTest::newRow(name) << lookup << args << expected; };
        add("open admission may be charged", "IsIPChargeAllowed", {"26001001"}, true);
        add("open admission not billed", "IsBillingDateToday", {"26001001"}, false);
        add("bill closed today", "IsBillingDateToday", {"26001002"}, true);
        // 26001003 is both discharged, as the next line checks, and open for charges, because the
        // admission was reopened. 26001004 is the counterpart without reopening.
        add("reopened for late charges", "IsIPChargeAllowed", {"26001003"}, true);
        add("discharged", "IsDischarged", {"26001003"}, true);
        add("discharged, not open", "IsIPChargeAllowed", {"26001004"}, false);
        add("cleared", "IsCleared", {"26001005"}, true);
        add("notice not cleared", "IsCleared", {"26001001"}, false);
        add("cash basis", "OkeyCharge", {"26001006"}, false);
        add("charge account", "OkeyCharge", {"26001001"}, true);
        add("sponsored", "IsFoundationPatient", {"26001007"}, true);
        // The same patient has a dose of CEFT1G today and one of METF500 yesterday, which shows
        // that the check goes by drug and day together.
        add("unit dose given today", "IssuedUnitDose", {"26001007", "CEFT1G"}, true);
        add("unit dose given yesterday", "IssuedUnitDose", {"26001007", "METF500"}, false);
        add("discharged, bill closed", "IsIPChargeAllowed", {"26001008"}, false);
        add("visit today", "IsOPDAdmittedToday", {"26002001B"}, true);
        add("visit earlier", "IsOPDAdmittedToday", {"26002002B"}, false);
        add("visit reopened", "HasOPLateCharges", {"26002002B"}, true);
        add("visit bill closed", "IsOPBillClosed", {"26002003B"}, true);
        // The same closed visit is asked both questions: state 1 means closed and must not pass
        // for reopened.
        add("visit bill closed has no late charges", "HasOPLateCharges", {"26002003B"}, false);
        add("visit neither", "IsOPBillClosed", {"26002004B"}, false);
        add("visit open for charging", "OkeyChargeOPD", {"26002005B"}, true);
        add("package", "GetExecutivePackage", {"26001001"}, QStringLiteral("Executive Check-Up Package A"));
        add("account", "GetAccountDisplay", {"26001001"},
            QStringLiteral("HMO-MAXI - Maxicare Healthcare Corporation"));
        add("station of the slip", "GetStationID", {"26002002B", "0012003"}, QStringLiteral("ER"));
        add("employees' account", "IsCompanyClassS", {"EMP-RF"}, true);
        add("credit limit", "GetCompanyCreditLimit", {"EMP-RF"}, 5000.0);
        add("charged to the employees' account", "GetChargesAccount", {"EMP-RF"}, 40.5);
        add("slip's patient", "GetIdNumByRefNum", {"0012004"}, QStringLiteral("26002006B"));
        add("per unit", "GetActualAmount", {"0012001", "AMOX500"}, QStringLiteral("12.50"));
        add("fixed charge", "GetFixedCharge", {"D5LR1L"}, 105.0);
        add("fixed employee price", "GetFixedEmp", {"PARA500"}, 1.5);
        add("barcode", "GetItemIdByBarcode", {"4806502250118"}, QStringLiteral("PARA500"));
        add("generic", "GetItemIdByGeneric", {"1010"}, QStringLiteral("PARA250S"));
        // "33023" is the fourth entry in the colour list of accountLookups, so CEFT1G is expected
        // in class 4.
        add("antibiotic", "GetAntibioticClassColor", {"CEFT1G"}, QStringLiteral("33023"));
        add("card discount", "GetDiscountInfo", {"DC-000123", "METF500", "1"}, 10.0);
        add("card allowance left", "CountPurchasedItem", {"DC-000123", "METF500", "1"}, 40.0);
        add("senior citizens", "GetSeniorDiscount", {"1"}, 20.0);
        add("senior-discounted item", "IsItemSeniorDiscounted", {"AMOX500"}, true);
        add("supply", "IsItemSeniorDiscounted", {"SYR3CC"}, false);
    }
    void demoHospital() {
        QFETCH(QString, lookup);
        QFETCH(QStringList, args);
        QFETCH(QVariant, expected);
        // Loaded before the look-up, because the expected answers rest on the patients, slips and
        // items of the demo data. A change to that data has to be followed in demoHospital_data.
        tdb->loadDemo();
        compareAnswer(run(lookup, args), expected);
    }
};

// The test class with Q_OBJECT is declared in a .cpp file, so the moc file made for it has to be
// included at the end; without it the class's meta-object is missing at link time.
PHARMACY_TEST_MAIN(TestLookups)
#include "tst_lookups.moc"
