#pragma once

// A small hospital for the manual charge screens: the family libraries the
// screens call, a supervisor, doctors, companies of each class, dosages,
// room classes, items priced so that every price rule gives its own unit
// price, out-patient visits and admissions in each billing state the
// look-ups tell apart, and the hands that answer the screens' dialogs.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "core/mdlMain.h"
#include "platform/libraries/DrugCatalog.h"
#include "platform/ui/FlexGrid.h"
#include "posting/ChargeEntryForm.h"
#include "tests/core/AccessFixture.h"
#include "tests/support/Libraries.h"
#include "tests/support/Rows.h"
#include "tests/support/TestSupport.h"

namespace chargefixture {

using testrows::day;
using testrows::row;

// ---- The patients.
// Out-patient visits (each of its own person "H-<visit>").
inline const QString kVisitOpen = QStringLiteral("26000001B");    // account open for charging at any time
inline const QString kVisitOwn = QStringLiteral("26000002B");     // on the patient's own account
inline const QString kVisitToday = QStringLiteral("26000003B");   // registered today, sponsored
inline const QString kVisitNoLate = QStringLiteral("26000004B");  // not reopened for late charges
inline const QString kVisitClosed = QStringLiteral("26000005B");  // reopened for late charges: a closed bill
inline const QString kVisitOutPrice = QStringLiteral("26000006B");  // charged to an out-price company
// Admissions.
inline const QString kAdmOpen = QStringLiteral("26100001");    // open, package, patients-med, room class A
inline const QString kAdmToday = QStringLiteral("26100002");   // bill closed today
inline const QString kAdmNoLate = QStringLiteral("26100003");  // discharged, not reopened for late charges
inline const QString kAdmBilled =
    QStringLiteral("26100004");  // billed, reopened for late charges, cash basis
inline const QString kAdmCleared = QStringLiteral("26100005");  // cleared for discharge by the pharmacy
inline const QString kAdmCash = QStringLiteral("26100006");     // cash basis, patients-med
inline const QString kAdmNoClass = QStringLiteral("26100007");  // a room of no known class, sponsored
// People without a visit.
inline const QString kPersonCompany = QStringLiteral("00100001");   // charged to C-MERALCO
inline const QString kPersonEmployee = QStringLiteral("00100002");  // on an employees' account

// ---- The items (stock and prices at the main pharmacy "20"; the e-cart
// location "99" holds some too).
inline const QString kAmox = QStringLiteral("10001");    // antibiotic class 1, barcode 4800000000017
inline const QString kSaline = QStringLiteral("10002");  // fixed charge 95
inline const QString kInactive = QStringLiteral("10003");
inline const QString kNoStock = QStringLiteral("10004");
inline const QString kNamed = QStringLiteral("PARA500");      // a code that is no number, barcode 4800000000024
inline const QString kGenericItem = QStringLiteral("10005");  // of generic "7701"
inline const QString kECartLocation = QStringLiteral("99");

inline QVariantMap person(const QString& hospNum, const QString& last, const QString& first,
                          const QVariant& account = QVariant()) {
    return row(QStringLiteral("Patient_Data.tbMaster"),
               {{"HospNum", hospNum},
                {"LastName", last},
                {"FirstName", first},
                {"MiddleName", "Santos"},
                {"Sex", "F"},
                {"BirthDate", QDateTime(QDate(1980, 5, 20), QTime(0, 0))},
                {"MasterAccountCode", account}});
}

inline QVariantMap visit(const QString& id, const QVariant& account, int daysBack,
                         const QVariant& lateCharges, int openCharge = 0, int teskari = 0) {
    return row(QStringLiteral("Patient_Data.tbOutPatient"),
               {{"IDNum", id},
                {"HospNum", "H-" + id},
                {"AdmDate", day(-daysBack, 9)},
                {"AccountNum", account.isNull() ? QVariant("H-" + id) : account},
                {"DoctorID", "D0012"},
                {"LateCharges", lateCharges},
                {"IsOpenCharge", openCharge},
                {"IsTeskari", teskari}});
}

inline QVariantMap admission(const QString& id, const QString& room, QVariantMap values = {}) {
    values.insert(QStringLiteral("IDNum"), id);
    values.insert(QStringLiteral("HospNum"), "H-" + id);
    values.insert(QStringLiteral("StationID"), "2W");
    values.insert(QStringLiteral("RoomID"), room);
    values.insert(QStringLiteral("DoctorID"), "D0031");
    values.insert(QStringLiteral("AdmDate"), day(-4, 8));
    return row(QStringLiteral("Patient_Data.tbPatient"), values);
}

inline QVariantMap item(const QString& id, const QString& name, QVariantMap values = {}) {
    values.insert(QStringLiteral("ItemID"), id);
    values.insert(QStringLiteral("ItemName"), name);
    if (!values.contains(QStringLiteral("Description")))
        values.insert(QStringLiteral("Description"), "500 mg");
    if (!values.contains(QStringLiteral("Status"))) values.insert(QStringLiteral("Status"), 0);
    return row(QStringLiteral("Inventory.tbInvMaster"), values);
}

// Selling price in 12.50, out 11.75, average cost 6.20, rate A 10.00 with
// a 30% mark-up in, rate B 13.75, foundation price 10.00.
inline QVariantMap stock(const QString& id, const QString& location, double onHand, QVariantMap values = {}) {
    const QVariantMap prices{{"StockOnHand", onHand}, {"SellingPriceIn", 12.5}, {"SellingPriceOut", 11.75},
                             {"AverageCost", 6.2},    {"RateA", 10.0},          {"RateB", 13.75},
                             {"MarkupIn", 30.0},      {"MarkupOut", 25.0},      {"TeskariPrice", 10.0}};
    for (auto it = prices.begin(); it != prices.end(); ++it)
        if (!values.contains(it.key())) values.insert(it.key(), it.value());
    return testrows::invent(id, location, values);
}

inline void fill(db::Connection& c) {
    using testrows::insert;
    accessfixture::addEmployee(c, QStringLiteral("2001"), QStringLiteral("15"), QStringLiteral("SUPER"),
                               QStringLiteral("Jose P. Reyes"), QStringLiteral("A"), QStringLiteral("S"));
    insert(c, row(QStringLiteral("Inventory.tbPharmaSwitch"), {{"IDKey", "1"}, {"KeyValue", 0}}));
    insert(c, row(QStringLiteral("Inventory.tbPharmaCounter"),
                  {{"CounterName", "DispensingChargeSlip"}, {"CounterValue", 12345}}));
    insert(
        c,
        row(QStringLiteral("Inventory.tbPharmaColorCoding"),
            {{"RED", "Restricted"}, {"BLUE", "Second line"}, {"GREEN", "First line"}, {"ORANGE", "Watch"}}));
    for (const auto& d : {std::pair{"D0012", "Lim"}, std::pair{"D0031", "Yap"}})
        insert(c, row(QStringLiteral("Build_File.tbCoDoctor"), {{"DoctorID", d.first},
                                                                {"LastName", d.second},
                                                                {"FirstName", "Alfredo"},
                                                                {"MiddleName", "Mercado"},
                                                                {"Status", "A"}}));
    const QList<QVariantMap> companies = {
        testrows::company("C-MERALCO",
                          {{"Company", "Manila Electric Company"}, {"Class", "C"}, {"OutPrice", 0}}),
        testrows::company("C-SMC", {{"Company", "San Miguel Corporation"}, {"Class", "C"}, {"OutPrice", 1}}),
        testrows::company("HMO-MAXI", {{"Company", "Maxicare"}, {"Class", "H"}}),
        testrows::company("EMP-RF", {{"Company", "Employees - Rank and File"}, {"Class", "S"}}),
    };
    insert(c, companies);
    for (const auto& d :
         {std::tuple{"TID", "Three times a day", QVariant(3)}, std::tuple{"OD", "Once a day", QVariant(1)},
          std::tuple{"PRN", "As needed", QVariant()}})
        insert(c, row(QStringLiteral("Build_File.tbCoDosage"), {{"DosageID", std::get<0>(d)},
                                                                {"Dosage", std::get<1>(d)},
                                                                {"Frequency", std::get<2>(d)}}));
    insert(c, {row(QStringLiteral("Build_File.tbCoRoomClass"), {{"RoomClass", "A"}, {"MarkUp", 15.0}}),
               row(QStringLiteral("Build_File.tbCoRoom"),
                   {{"RoomID", "201"}, {"StationID", "2W"}, {"RoomClass", "A"}}),
               row(QStringLiteral("Build_File.tbCoRoom"),
                   {{"RoomID", "999"}, {"StationID", "2W"}, {"RoomClass", "Z"}}),
               row(QStringLiteral("Build_File.tbCoStation"),
                   {{"StationID", "2W"}, {"Station", "2nd Floor West"}})});

    for (const QString& v : {kVisitOpen, kVisitOwn, kVisitToday, kVisitNoLate, kVisitClosed, kVisitOutPrice})
        insert(c, person("H-" + v, QStringLiteral("Visit"), v));
    insert(c, {visit(kVisitOpen, "C-MERALCO", 5, QVariant(), 1), visit(kVisitOwn, QVariant(), 5, 0),
               visit(kVisitToday, "C-MERALCO", 0, 0, 0, 1), visit(kVisitNoLate, "C-MERALCO", 5, 0),
               visit(kVisitClosed, "C-MERALCO", 5, -1), visit(kVisitOutPrice, "C-SMC", 0, QVariant())});
    insert(c, {person(kPersonCompany, QStringLiteral("Navarro"), QStringLiteral("Danilo"), "C-MERALCO"),
               person(kPersonEmployee, QStringLiteral("Mercado"), QStringLiteral("Erlinda"), "EMP-RF")});

    for (const QString& a : {kAdmOpen, kAdmToday, kAdmNoLate, kAdmBilled, kAdmCleared, kAdmCash, kAdmNoClass})
        insert(c, person("H-" + a, QStringLiteral("Admitted"), a));
    insert(
        c,
        {admission(kAdmOpen, "201",
                   {{"AccountNum", "HMO-MAXI"}, {"ExecutivePackage", "Executive Package A"}}),
         admission(kAdmToday, "201", {{"BillingDate", day(0, 8)}}),
         admission(kAdmNoLate, "201",
                   {{"BillingDate", day(-2, 8)}, {"DcrDate", day(-2, 9)}, {"LateCharges", 0}}),
         admission(
             kAdmBilled, "201",
             {{"BillingDate", day(-1, 8)}, {"DcrDate", day(-1, 9)}, {"LateCharges", -1}, {"IsCashBasis", 1}}),
         admission(kAdmCleared, "201"), admission(kAdmCash, "201", {{"IsCashBasis", 1}}),
         admission(kAdmNoClass, "999", {{"IsTeskari", 1}})});
    insert(c, {row(QStringLiteral("Patient_Data.tbPatient2"), {{"IdNum", kAdmOpen}, {"PatientsMed", 1}}),
               row(QStringLiteral("Patient_Data.tbPatient2"), {{"IdNum", kAdmCash}, {"PatientsMed", 1}}),
               row(QStringLiteral("Station.tbDischargeNotice"),
                   {{"IDNum", kAdmCleared}, {"DepartmentID", "PH"}, {"ClearDate", day(-1, 10)}})});

    insert(c, {item(kAmox, "Amoxicillin", {{"Barcode", "4800000000017"}, {"AntiBioticClassID", "1"}}),
               item(kSaline, "Sodium chloride", {{"Description", "1 L"}}),
               item(kInactive, "Ranitidine", {{"Status", 1}}), item(kNoStock, "Vitamin K"),
               item(kNamed, "Paracetamol", {{"Barcode", "4800000000024"}}), item(kGenericItem, "Cotrimoxazole", {{"GenericID", "7701"}}),
               row(QStringLiteral("Inventory.tbInvGeneric"),
                   {{"GenericID", "7701"}, {"GenericName", "Co-trimoxazole"}})});
    insert(c, {stock(kAmox, "20", 100), stock(kAmox, kECartLocation, 5), stock(kAmox, "109", 7),
               stock(kSaline, "20", 40, {{"FixedCharge", 95.0}}), stock(kInactive, "20", 10),
               stock(kNoStock, "20", 0), stock(kNamed, "20", 500), stock(kGenericItem, "20", 60)});
}

// The libraries the screens call, connected to the test database; the
// emergency cart at location "99".
inline void startLibraries(db::Connection& c) {
    testsupport::connectLibraries(c);
    mdlMain::gPHECartLocID = kECartLocation;
}

inline void setSwitch(db::Connection& c, bool on) {
    c.execute(QStringLiteral("UPDATE Inventory.tbPharmaSwitch SET KeyValue = ? WHERE IDKey = '1'"),
              {on ? 1 : 0});
}

// ---- Messages and hands for the screens' dialogs.

// A message a screen must show, and the answer it gets.
struct Expected {
    QString text;
    int style;
    QString title;  // empty: the program's title
    int answer = ui::vbOK;
};
inline const QString kMessage = QStringLiteral("MESSAGE");

inline void expectAll(testsupport::Messages& m, const QList<Expected>& list) {
    for (const Expected& e : list)
        m.expect(e.text, e.style, e.title.isEmpty() ? ui::programTitle() : e.title, e.answer);
}

// The supervisor approves (or, without `approve`, the prompt is closed).
inline testsupport::Modals::Hands supervisor(bool approve) {
    return [approve](ui::Form& f) {
        if (!approve) {
            f.window()->close();
            return;
        }
        testsupport::typeInto(f, QStringLiteral("txtUserID"), QStringLiteral("2001"));
        testsupport::typeInto(f, QStringLiteral("txtPassword"), QStringLiteral("SUPER"));
        testsupport::click(f, QStringLiteral("cmdEnter"));
    };
}

// A picker list: searches for `text` and takes the first row, or, with an
// empty text, is closed without a choice.
inline testsupport::Modals::Hands pick(const QString& text) {
    return [text](ui::Form& f) {
        if (text.isEmpty()) {
            testsupport::click(f, QStringLiteral("cmdCancel"));
            return;
        }
        testsupport::typeInto(f, QStringLiteral("txtSearch"), text);
        testsupport::click(f, QStringLiteral("cmdOK"));
    };
}

// Runs a patient look-up with pharmacy switch "1" on or off, the supervisor
// answering (-1: must not be asked; 0: closes the prompt; 1: approves) and
// the messages expected; what differed, or nothing.
inline QString lookUpAnswered(db::Connection& c, bool eCartSwitch, int supervisorAnswer,
                              const QList<Expected>& messages, const std::function<void()>& lookUp) {
    setSwitch(c, eCartSwitch);
    testsupport::Messages m;
    expectAll(m, messages);
    testsupport::Modals modals;
    if (supervisorAnswer >= 0)
        modals.on(QStringLiteral("frmDeletePassword"), supervisor(supervisorAnswer == 1));
    lookUp();
    return (m.ok() ? QString() : m.report()) + (modals.ok() ? QString() : modals.report());
}

inline void settle() {
    for (int i = 0; i < 6; ++i) QCoreApplication::processEvents();
}

// Shows a screen (modeless, as a test drives it) and makes it active.
inline void open(ui::Form& f) {
    f.Show();
    f.window()->activateWindow();
    if (!QTest::qWaitForWindowActive(f.window())) qWarning("the screen did not become active");
    settle();
}

// The screen of kind F on the test session, its libraries started, shown.
template <class F>
F& openScreen(db::Connection& session) {
    startLibraries(session);
    F& f = F::instance();
    open(f);
    return f;
}

// Types into a box and presses Enter, as a pharmacist does.
inline void typeAndEnter(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->clear();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
    settle();
}

// Looks a patient up on a screen by its number box, and fails the test
// unless he is accepted with exactly the messages expected.
template <class F>
F& openWithPatient(db::Connection& session, QLineEdit* F::Controls::*box, const QString& number,
                   const QList<Expected>& messages = {}) {
    F& f = openScreen<F>(session);
    testsupport::Messages m;
    expectAll(m, messages);
    typeAndEnter(f.controls().*box, number);
    if (!m.ok() || !f.grid().flexMSEntry()->isEnabled())
        QTest::qFail(qPrintable(QStringLiteral("%1 not accepted: %2").arg(number, m.report())), __FILE__,
                     __LINE__);
    return f;
}

// Puts the editor over a cell of the grid with `text` typed in it.
inline void editCell(posting::ChargeEntryForm& f, int row, int col, const QString& text) {
    posting::EntryGrid& g = f.grid();
    g.flexMSEntry()->setRow(row);
    g.flexMSEntry()->setCol(col);
    g.flexMSEntry_Click();
    g.txtEntry()->setText(text);
}

// After a key or a click on the screen: a list or prompt shown on the way
// has closed, and the screen is active again, as it is when a modal window
// returns to it.
inline void backOnScreen(posting::ChargeEntryForm& f) {
    settle();
    if (QApplication::activeWindow() != f.window()) open(f);
}

// Types `text` into the editor over a cell and presses the look-up button
// beside it.
inline void lookUpCell(posting::ChargeEntryForm& f, int row, int col, const QString& text) {
    editCell(f, row, col, text);
    f.grid().cmdEntry()->click();
    backOnScreen(f);
}

// Types `text` into the editor over a cell and presses Enter, as a
// pharmacist commits a cell.
inline void commitCell(posting::ChargeEntryForm& f, int row, int col, const QString& text) {
    editCell(f, row, col, text);
    QTest::keyClick(f.grid().txtEntry(), Qt::Key_Return);
    backOnScreen(f);
}

// The control that has the focus in the screen's window.
inline QWidget* focused(ui::Form& f) {
    return f.window() ? f.window()->focusWidget() : nullptr;
}

// The grid has the focus, or the editor it opened over its current cell.
inline bool entryHasFocus(posting::ChargeEntryForm& f) {
    QWidget* w = focused(f);
    return w == f.grid().flexMSEntry() || w == f.grid().txtEntry();
}

inline QString cell(posting::ChargeEntryForm& f, int row, int col) {
    return f.grid().flexMSEntry()->TextMatrix(row, col);
}

}  // namespace chargefixture

Q_DECLARE_METATYPE(QList<chargefixture::Expected>)
