// The employee medicines screen as a pharmacist uses it, on both backends:
// loading by client, the employee look-up chain (visit, hospital number,
// the employees' list with its registration), the fringe-benefit question
// and the account with its credit figures, item entry with the slip's
// rate, fixed employee prices, refusals, the stock prompt's substitute and
// the cancelled line, the checks a save makes (credit limit, lines without
// a quantity, the supervisor), the rows a save writes and what it leaves
// on the screen, the slip printed, and the main window's menu entry.

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

#include "core/frmShift.h"
#include "core/mdlMainProcs.h"
#include "employee/EmployeePosting.h"
#include "employee/EmployeeScreens.h"
#include "employee/EmployeeTotals.h"
#include "employee/clsEmployeeReg.h"
#include "employee/frmEmployee.h"
#include "employee/frmEmployeeList.h"
#include "mainwindow/PharmaCommands.h"
#include "platform/base/VbValues.h"
#include "platform/ui/Screens.h"
#include "posting/EntryDiscount.h"
#include "posting/EntryShellRules.h"
#include "posting/PatientChecks.h"
#include "tests/employee/EmployeeFixture.h"
#include "tests/support/DbTestCase.h"
#include "tests/support/Printouts.h"

using namespace testsupport;
using namespace chargefixture;
using namespace employeefixture;
using namespace mdlMain;

namespace {

const QString kFringe = QStringLiteral("Is this a fringe benefit?");
const QString kImportant = QStringLiteral("IMPORTANT");
const QString kNotAdvances = QStringLiteral("Account Not Valid, Employee doesnt have Advances Account");
const QString kDuplicate = QStringLiteral("The same medicine was already requested");
const QString kInactiveItem = QStringLiteral("The drug was set to inactive.");

// The fringe-benefit question, answered.
Expected fringe(bool yes) {
    return {kFringe, ui::vbYesNo, kImportant, yes ? ui::vbYes : ui::vbNo};
}

// The employees' list: registers the first employee found, or closes.
Modals::Hands employeeList(bool registerFirst) {
    return [registerFirst](ui::Form& f) {
        click(f, registerFirst ? QStringLiteral("cmdRegister") : QStringLiteral("cmdCancel"));
    };
}

QString firstVisit() {
    return QString::number(kNextVisit) + QLatin1Char('B');
}

}  // namespace

class TestEmployeeScreen : public DbTestCase {
    Q_OBJECT

    void prepare() override { employeefixture::fill(tdb->owner()); }
    void started() override {
        frmShift::instance().Shift = 2;
        // Each case counts the slips it printed itself.
        QDir spool(tdb->spoolFolder());
        for (const QString& name : spool.entryList(QDir::Files)) spool.remove(name);
    }

    frmEmployee& screen() { return openScreen<frmEmployee>(c()); }
    const frmEmployee::Controls& controls(frmEmployee& f) { return f.controls(); }
    const posting::EntryDiscount::Controls& discount(frmEmployee& f) {
        return f.controls().discount->controls();
    }
    void lookUp(frmEmployee& f, const QString& typed) { typeAndEnter(f.controls().txtHospNum, typed); }

    // The employee with a visit, on the account the box already holds.
    frmEmployee& withEmployee(const QString& account = QStringLiteral("EMP-RF")) {
        frmEmployee& f = screen();
        f.controls().txtAcctNum->setText(account);
        Messages m;
        expectAll(m, {fringe(false)});
        lookUp(f, kEmployeeVisit);
        if (!m.ok() || !f.grid().flexMSEntry()->isEnabled())
            QTest::qFail(qPrintable(QStringLiteral("employee not loaded: ") + m.report()), __FILE__,
                         __LINE__);
        return f;
    }

    // A line by the pharmacist's keys: the code, the dosage (its frequency
    // proposed as the quantity), then the quantity.
    void enterLine(frmEmployee& f, int row, const QString& code, const QString& quantity,
                   const QString& dosage = QStringLiteral("TID")) {
        lookUpCell(f, row, 1, code);
        if (!dosage.isEmpty()) lookUpCell(f, row, 3, dosage);
        commitCell(f, row, 4, quantity);
    }

    int stockLines(const QString& slip) {
        return c()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvStockcard WHERE RefNum = ?"), {slip})
            .toInt();
    }

private Q_SLOTS:
    // ---- Loading.

    void loading_data() {
        QTest::addColumn<QString>("client");
        QTest::addColumn<bool>("typeA");       // type A, its box and the percentage box shown
        QTest::addColumn<bool>("credit");      // the four credit labels shown
        QTest::addColumn<bool>("priceBasis");  // "Price Basis" shown
        QTest::newRow("any client") << "" << true << false << false;
        QTest::newRow("XEF: its own percentage, the credit shown") << "XEF" << false << true << false;
        QTest::newRow("ZOKWEB: the price basis") << "ZOKWEB" << true << false << true;
    }
    void loading() {
        QFETCH(QString, client);
        QFETCH(bool, typeA);
        QFETCH(bool, credit);
        QFETCH(bool, priceBasis);
        gClientName = client;
        gShowColorAntibiotic = true;
        for (const auto& r : {std::tuple{10.0, 1, 0}, std::tuple{20.0, 1, 1}, std::tuple{5.0, 0, 1}})
            testrows::insert(tdb->owner(), testrows::row(QStringLiteral("Inventory.tbPharmaDiscounts"),
                                                         {{"Discount", std::get<0>(r)},
                                                          {"TypeA", std::get<1>(r)},
                                                          {"TypeB", std::get<2>(r)}}));
        Messages none;
        frmEmployee& f = screen();
        VERIFY_MESSAGES(none);
        const frmEmployee::Controls& c = controls(f);
        QCOMPARE(f.Caption(), QStringLiteral("Employee Medicines"));
        QCOMPARE(f.window()->height(), ui::twips(frmEmployee::kHeightWithLegend));
        QCOMPARE(f.control<QLabel>(QStringLiteral("lblGreen"))->text(), QStringLiteral("- First line"));
        // The rates highest first.
        QCOMPARE(discount(f).cmbA->itemText(0), QStringLiteral("20.00%"));
        QCOMPARE(discount(f).cmbA->itemText(1), QStringLiteral("10.00%"));
        QCOMPARE(discount(f).cmbB2->currentText(), QStringLiteral("20.00%"));
        QCOMPARE(discount(f).txtDiscount->text(), QStringLiteral("0.00"));
        QVERIFY(!discount(f).txtDiscount->isEnabled() && !discount(f).TypeA->isEnabled());
        QVERIFY(!f.grid().flexMSEntry()->isEnabled());
        for (QPushButton* b : {f.shell().cmdSave, f.shell().cmdPrintSave, f.shell().cmdClearRow})
            QVERIFY(!b->isEnabled());
        QVERIFY(c.txtAcctNum->isEnabled() && c.cmdAcctNum->isEnabled());
        QVERIFY(!discount(f).TypeB->isVisible() && !c.lblAccount[1]->isVisible());
        QCOMPARE(discount(f).chkTypeA->isVisible(), typeA);
        QCOMPARE(discount(f).txtDiscount->isVisible(), typeA);
        QCOMPARE(c.lblCredit->isVisible(), credit);
        QCOMPARE(c.lblCreditTotal->isVisible(), credit);
        QCOMPARE(c.Frame5->isVisible(), priceBasis);
        QCOMPARE(f.grid().flexMSEntry()->Cols(), 20);
        QCOMPARE(f.grid().flexMSEntry()->TextMatrix(0, 3), QStringLiteral("Dosage Frq. "));
    }

    // ---- The look-up chain.

    void lookUpChain_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("list");  // -1 not shown, 0 closed, 1 Register
        QTest::addColumn<QList<Expected>>("messages");
        QTest::addColumn<QString>("number");  // the number box afterwards
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("isNew");
        QTest::addColumn<bool>("loaded");
        const QString castillo = QStringLiteral(" Castillo, Miguel Santos");
        const QString mercado = QStringLiteral(" Mercado, Erlinda Santos");
        QTest::newRow("a visit as typed") << kEmployeeVisit << -1 << QList<Expected>{fringe(false)}
                                          << kEmployeeVisit << castillo << false << true;
        QTest::newRow("typed in small letters") << "26000100b" << -1 << QList<Expected>{fringe(false)}
                                                << kEmployeeVisit << castillo << false << true;
        QTest::newRow("a visit with separators") << "26-0001-00B" << -1 << QList<Expected>{fringe(false)}
                                                 << kEmployeeVisit << castillo << false << true;
        QTest::newRow("a hospital number: the person, a new visit")
            << "100002" << -1 << QList<Expected>{fringe(false)} << "NEW" << mercado << true << true;
        QTest::newRow("a hospital number nobody has") << "777" << -1 << QList<Expected>{} << "777"
                                                      << "" << false << false;
        QTest::newRow("a visit nobody has")
            << "26999999B" << -1 << QList<Expected>{{posting::kVisitNotFound, ui::vbExclamation, {}}}
            << "26999999B"
            << "" << false << false;
        QTest::newRow("a name: the employee registered from the list")
            << "mer" << 1 << QList<Expected>{fringe(false)} << firstVisit() << mercado << false << true;
        QTest::newRow("a name: the list closed") << "mer" << 0 << QList<Expected>{} << "MER"
                                                 << "" << false << false;
        QTest::newRow("a name: no employees' advances account")
            << "pas" << 1 << QList<Expected>{{kNotAdvances, ui::vbInformation, kMessage}} << "PAS"
            << "" << false << false;
    }
    void lookUpChain() {
        QFETCH(QString, typed);
        QFETCH(int, list);
        QFETCH(QList<Expected>, messages);
        QFETCH(QString, name);
        QFETCH(bool, isNew);
        QFETCH(bool, loaded);
        frmEmployee& f = screen();
        const frmEmployee::Controls& c = controls(f);
        c.txtAcctNum->setText(QStringLiteral("EMP-RF"));
        Messages m;
        expectAll(m, messages);
        Modals modals;
        if (list >= 0) modals.on(QStringLiteral("frmEmployeeList"), employeeList(list == 1));
        lookUp(f, typed);
        VERIFY_MESSAGES(m);
        VERIFY_MODALS(modals);
        QTEST(c.txtHospNum->text(), "number");
        QCOMPARE(c.lblPatInfo[0]->text(), name);
        QCOMPARE(f.isNewOPD, isNew);
        QCOMPARE(f.grid().flexMSEntry()->isEnabled(), loaded);
        QCOMPARE(c.txtHospNum->isEnabled(), !isNew);
        if (!loaded) return;
        QCOMPARE(c.lblAccount[2]->text(), QStringLiteral(" 0012345"));
        QVERIFY(discount(f).txtDiscount->isEnabled());
        if (isNew) {
            // The start of the name is the account look-up's search.
            QCOMPARE(c.txtAcctNum->text(), QStringLiteral(" Mer"));
            QCOMPARE(c.lblPatInfo[1]->text(), QStringLiteral(" ") + kPersonEmployee);
        } else {
            QCOMPARE(c.txtAcctNum->text(), QStringLiteral("EMP-RF"));
            QCOMPARE(c.lblAccount[0]->text(), QStringLiteral(" Employees - Rank and File"));
            QVERIFY(entryHasFocus(f));
        }
    }

    // Only a registration made while the list was open loads anybody; a
    // look-up that loads nobody leaves the employee shown as he was.
    void aLookUpThatLoadsNobody() {
        frmEmployee& f = screen();
        const frmEmployee::Controls& c = controls(f);
        c.txtAcctNum->setText(QStringLiteral("EMP-RF"));
        Messages m;
        Modals modals;
        modals.on(QStringLiteral("frmEmployeeList"), employeeList(true));
        expectAll(m, {fringe(false)});
        lookUp(f, QStringLiteral("MER"));
        QCOMPARE(gEmployeeReg->OPD_ID, firstVisit());
        modals.on(QStringLiteral("frmEmployeeList"), employeeList(false));
        lookUp(f, QStringLiteral("CAS"));
        VERIFY_MESSAGES(m);
        VERIFY_MODALS(modals);
        QCOMPARE(c.lblPatInfo[0]->text(), QStringLiteral(" Mercado, Erlinda Santos"));
        QCOMPARE(gOPDPatient->OPDNumber, firstVisit());
        QVERIFY(!f.isNewOPD);

        // A person without a visit stays one when the button looks "NEW" up
        // and the list is closed.
        expectAll(m, {fringe(false)});
        lookUp(f, QStringLiteral("100011"));
        QVERIFY(f.isNewOPD);
        modals.on(QStringLiteral("frmEmployeeList"), employeeList(false));
        c.cmdHospNum->click();
        settle();
        VERIFY_MESSAGES(m);
        VERIFY_MODALS(modals);
        QVERIFY(f.isNewOPD);
        QCOMPARE(c.lblPatInfo[1]->text(), QStringLiteral(" ") + kCompanyEmployee);
    }

    // ---- The fringe-benefit question and the account.

    void fringeAndAccount() {
        frmEmployee& f = screen();
        const frmEmployee::Controls& c = controls(f);
        c.txtAcctNum->setText(QStringLiteral("EMP-RF"));
        Messages m;
        Modals modals;
        // Yes: the fringe-benefit accounts' list opens with nothing typed;
        // their credit figures are filled, hidden as they are.
        expectAll(m, {fringe(true)});
        modals.on(QStringLiteral("frmCompanyList"), pick(QStringLiteral("FB")));
        lookUp(f, kEmployeeVisit);
        VERIFY_MESSAGES(m);
        VERIFY_MODALS(modals);
        QVERIFY(c.chkFringe->isChecked());
        QCOMPARE(c.txtAcctNum->text(), kFringeAccount);
        QCOMPARE(c.lblAccount[0]->text(), QStringLiteral(" Employees' Fringe Benefits"));
        QCOMPARE(c.lblCredit->text(), QStringLiteral("20000.00"));
        QCOMPARE(c.lblTotalCredit->text(), QStringLiteral("0.00"));
        QVERIFY(!c.lblCredit->isVisible());

        // Yes again on a ticked box: nothing changes, no list.
        expectAll(m, {fringe(true)});
        typeAndEnter(c.txtAcctNum, kFringeAccount);
        VERIFY_MESSAGES(m);
        VERIFY_MODALS(modals);
        QCOMPARE(c.txtAcctNum->text(), kFringeAccount);

        // No: the box is cleared, the employees' accounts are offered, and
        // the account chosen is looked up again.  An employees' account
        // keeps the credit figures shown (the limit is not checked here).
        expectAll(m, {fringe(false)});
        modals.on(QStringLiteral("frmCompanyList"), pick(QStringLiteral("EMP")));
        typeAndEnter(c.txtAcctNum, kFringeAccount);
        VERIFY_MESSAGES(m);
        VERIFY_MODALS(modals);
        QVERIFY(!c.chkFringe->isChecked());
        QCOMPARE(c.txtAcctNum->text(), QStringLiteral("EMP-RF"));
        QCOMPARE(c.lblAccount[0]->text(), QStringLiteral(" Employees - Rank and File"));
        QCOMPARE(c.lblCredit->text(), QStringLiteral("20000.00"));

        // An account that is no employees' account: the list, closed
        // without a choice, empties the box.
        expectAll(m, {fringe(false)});
        modals.on(QStringLiteral("frmCompanyList"), pick(QString()));
        typeAndEnter(c.txtAcctNum, QStringLiteral("c-meralco"));
        VERIFY_MESSAGES(m);
        VERIFY_MODALS(modals);
        QVERIFY(c.txtAcctNum->text().isEmpty() && c.lblAccount[0]->text().isEmpty());
        QCOMPARE(focused(f), c.txtAcctNum);
    }

    // While the credit limit is checked every account shows its figures,
    // "#####00.00", and the next slip starts without them.
    void creditFigures() {
        gEmpCreditLimit = true;
        tdb->owner().execute(
            QStringLiteral("UPDATE Build_File.tbCoCompany SET CreditLimit = 5 WHERE AccountNum = "
                           "'EMP-RF'"));
        frmEmployee& f = withEmployee();
        const frmEmployee::Controls& c = controls(f);
        QCOMPARE(c.lblCredit->text(), QStringLiteral("5.00"));
        QCOMPARE(c.lblTotalCredit->text(), QStringLiteral("900.00"));
        QCOMPARE(f.creditLimit(), 5.0);
        QCOMPARE(f.chargesThisYear(), kChargedThisYear);
        f.ClearAll();
        QVERIFY(c.lblCredit->text().isEmpty() && c.lblTotalCredit->text().isEmpty());
        QCOMPARE(f.creditLimit(), 0.0);
    }

    // ---- Item entry.

    void itemEntry() {
        frmEmployee& f = withEmployee();
        const posting::EntryDiscount::Controls& d = discount(f);
        d.txtDiscount->setText(QStringLiteral("10"));
        Messages m;
        // Amoxicillin takes the slip's rate: 12.50 less 10 %.
        enterLine(f, 1, QStringLiteral("10001"), QStringLiteral("2"));
        VERIFY_MESSAGES(m);
        const QStringList first{cell(f, 1, 1), cell(f, 1, 2), cell(f, 1, 3), cell(f, 1, 4),  cell(f, 1, 5),
                                cell(f, 1, 6), cell(f, 1, 8), cell(f, 1, 9), cell(f, 1, 11), cell(f, 1, 15)};
        // Column 11 is the line before its discount.
        QCOMPARE(first, (QStringList{kAmox, "Amoxicillin 500 mg", "TID", "2", "100", "22.50", "11.25", "1.25",
                                     "25.00", "0"}));
        QCOMPARE(cell(f, 1, 10), QStringLiteral("2.50"));
        QCOMPARE(d.lblGross->text(), QStringLiteral(" 25.00"));
        QCOMPARE(d.lblDiscount->text(), QStringLiteral(" 2.50"));
        QCOMPARE(d.lblNet->text(), QStringLiteral(" 22.50"));
        QVERIFY(f.shell().cmdSave->isEnabled() && f.shell().cmdPrintSave->isEnabled());

        // The dosage's frequency replaces the quantity; co-trimoxazole is
        // charged at its fixed employee price, 1.50.
        lookUpCell(f, 2, 1, kGenericItem);
        commitCell(f, 2, 4, QStringLiteral("7"));
        lookUpCell(f, 2, 3, QStringLiteral("TID"));
        QCOMPARE(cell(f, 2, 4), QStringLiteral("3"));
        commitCell(f, 2, 4, QStringLiteral("4"));
        QCOMPARE(cell(f, 2, 6), QStringLiteral("6.00"));
        QCOMPARE(cell(f, 2, 15), QStringLiteral("1.5"));
        QCOMPARE(d.lblNet->text(), QStringLiteral(" 28.50"));
        QCOMPARE(d.lblGross->text(), QStringLiteral(" 31.00"));
        QCOMPARE(f.grid().flexMSEntry()->CellBackColor(2, 1), ui::OleColor(posting::kFixedChargeBack));

        // Refusals at the look-up: the editor keeps the code.
        expectAll(m, {{kDuplicate, ui::vbExclamation, {}}, {kInactiveItem, ui::vbInformation, kMessage}});
        lookUpCell(f, 3, 1, kAmox);
        QCOMPARE(f.grid().txtEntry()->text(), kAmox);
        lookUpCell(f, 3, 1, chargefixture::kInactive);
        VERIFY_MESSAGES(m);
        QVERIFY(cell(f, 3, 1).isEmpty());

        // Cancel Request blanks the line and takes it out of the totals: the
        // footer shows what the slip charges, as after a commit, its money
        // in one form.
        expectAll(m, {{posting::kClearLinePrompt,
                       ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2,
                       {},
                       ui::vbYes}});
        f.grid().flexMSEntry()->setRow(2);
        f.shell().cmdClearRow->click();
        settle();
        VERIFY_MESSAGES(m);
        QVERIFY(f.grid().BlankRow(2));
        QCOMPARE(d.lblGross->text(), QStringLiteral(" 25.00"));
        QCOMPARE(d.lblDiscount->text(), QStringLiteral(" 2.50"));
        QCOMPARE(d.lblNet->text(), QStringLiteral(" 22.50"));
        // Leaving the Discount box shows the same.
        d.txtDiscount->setFocus();
        settle();
        f.controls().txtAcctNum->setFocus();
        settle();
        QCOMPARE((QStringList{d.lblGross->text(), d.lblDiscount->text(), d.lblNet->text()}),
                 (QStringList{" 25.00", " 2.50", " 22.50"}));
        // The last line cancelled too: nothing left to charge.
        expectAll(m, {{posting::kClearLinePrompt,
                       ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2,
                       {},
                       ui::vbYes}});
        f.grid().flexMSEntry()->setRow(1);
        f.shell().cmdClearRow->click();
        settle();
        VERIFY_MESSAGES(m);
        QCOMPARE((QStringList{d.lblGross->text(), d.lblDiscount->text(), d.lblNet->text()}),
                 (QStringList{" 0.00", " 0.00", " 0.00"}));
    }

    // A line typed without waiting for the screen: the code, Enter, the
    // dosage, Enter, the quantity, Enter.  The keys typed right after each
    // Enter come while the grid still has the focus the committed editor
    // gave it back; none is lost.
    void keysTypedQuicklyAfterEnter() {
        frmEmployee& f = withEmployee();
        Messages m;
        editCell(f, 1, 1, QString());
        typeQuickly(kAmox + QStringLiteral("\nTID\n2\n"));
        settle();
        VERIFY_MESSAGES(m);
        QCOMPARE((QStringList{cell(f, 1, 1), cell(f, 1, 3), cell(f, 1, 4), cell(f, 1, 6)}),
                 (QStringList{kAmox, "TID", "2", "25.00"}));
        // Typed straight onto the grid, the first character is the cell's.
        f.grid().hideEditor(true);
        f.grid().flexMSEntry()->setRow(1);
        f.grid().flexMSEntry()->setCol(4);
        settle();
        f.grid().hideEditor(true);
        QCOMPARE(QApplication::focusWidget(), f.grid().flexMSEntry());
        typeQuickly(QStringLiteral("5\n"));
        settle();
        QCOMPARE(cell(f, 1, 4), QStringLiteral("5"));
    }

    // Discount type A: Apply discounts every line by the rate chosen and
    // shows the rate as the slip's percentage; clearing the type takes the
    // discounts off again, and the percentage the box shows stays the
    // slip's rate of the items that take it.
    void discountTypeA() {
        for (double rate : {10.0, 20.0})
            testrows::insert(tdb->owner(), testrows::row(QStringLiteral("Inventory.tbPharmaDiscounts"),
                                                         {{"Discount", rate}, {"TypeA", 1}, {"TypeB", 0}}));
        frmEmployee& f = withEmployee();
        const posting::EntryDiscount::Controls& d = discount(f);
        enterLine(f, 1, kAmox, QStringLiteral("2"));
        enterLine(f, 2, kGenericItem, QStringLiteral("4"));
        QCOMPARE(cell(f, 1, 6), QStringLiteral("25.00"));
        QCOMPARE(cell(f, 1, 9), QStringLiteral("0"));
        d.chkTypeA->setChecked(true);
        QVERIFY(d.TypeA->isEnabled() && d.cmdApplyA->isEnabled());
        d.cmbA->setCurrentIndex(1);
        d.cmdApplyA->click();
        QCOMPARE((QStringList{cell(f, 1, 6), cell(f, 1, 9), cell(f, 1, 10), cell(f, 2, 6), cell(f, 2, 10)}),
                 (QStringList{"22.50", "*", "2.50", "5.40", "0.60"}));
        QCOMPARE(d.txtDiscount->text(), QStringLiteral("10"));
        QCOMPARE(d.lblNet->text(), QStringLiteral(" 27.90"));
        QCOMPARE(d.lblDiscount->text(), QStringLiteral(" 3.10"));
        QCOMPARE(d.lblGross->text(), QStringLiteral(" 31.00"));
        // While the type stands, another percentage is refused in words.
        Messages m;
        m.expect(frmEmployee::kRateUnderType, ui::vbExclamation, kMessage);
        typeAndEnter(d.txtDiscount, QStringLiteral("20"));
        VERIFY_MESSAGES(m);
        QCOMPARE(d.txtDiscount->text(), QStringLiteral("10"));
        QCOMPARE(cell(f, 1, 6), QStringLiteral("22.50"));
        d.chkTypeA->setChecked(false);
        QCOMPARE((QStringList{cell(f, 1, 6), cell(f, 1, 9), cell(f, 1, 10), cell(f, 2, 6), cell(f, 2, 10)}),
                 (QStringList{"22.50", "1.25", "2.50", "6.00", ""}));
        QCOMPARE(d.lblNet->text(), QStringLiteral(" 28.50"));
        QCOMPARE(d.lblDiscount->text(), QStringLiteral(" 2.50"));
        QVERIFY(!d.TypeA->isEnabled());
    }

    // Client ZOKWEB on the selling-price basis: an item with a fixed
    // employee price is charged at it, and the footer shows what the lines
    // charge (the gross before the line discounts, the net after them), as
    // the printed slip does, before and after a discount type is applied.
    void zokwebTotalsAreWhatTheSlipCharges() {
        gClientName = QStringLiteral("ZOKWEB");
        gHospitalName = QStringLiteral("San Isidro General Hospital");
        testrows::insert(tdb->owner(), testrows::row(QStringLiteral("Inventory.tbPharmaDiscounts"),
                                                     {{"Discount", 20.0}, {"TypeA", 1}, {"TypeB", 0}}));
        frmEmployee& f = withEmployee();
        const posting::EntryDiscount::Controls& d = discount(f);
        QVERIFY(controls(f).optIN->isChecked());
        enterLine(f, 1, kGenericItem, QStringLiteral("10"));
        const auto footer = [&d] {
            return QStringList{d.lblGross->text().trimmed(), d.lblDiscount->text().trimmed(),
                               d.lblNet->text().trimmed()};
        };
        // Ten at the fixed employee price of 1.50.
        QCOMPARE(cell(f, 1, 6), QStringLiteral("15.00"));
        QCOMPARE(footer(), (QStringList{"15.00", "0.00", "15.00"}));
        d.chkTypeA->setChecked(true);
        d.cmbA->setCurrentIndex(0);
        QCOMPARE(d.cmbA->currentText(), QStringLiteral("20.00%"));
        d.cmdApplyA->click();
        QCOMPARE((QStringList{cell(f, 1, 6), cell(f, 1, 10)}), (QStringList{"12.00", "3.00"}));
        QCOMPARE(footer(), (QStringList{"15.00", "3.00", "12.00"}));
        Messages m;
        f.cmdPrintSave_Click();
        settle();
        VERIFY_MESSAGES(m);
        const QString text = onlySpooledText(tdb->spoolFolder());
        for (const QString& charged : {QStringLiteral("12.00"), QStringLiteral("3.00")})
            QVERIFY2(text.contains(charged), qPrintable(charged + QStringLiteral(" not in:\n") + text));
        QVERIFY2(!text.contains(QStringLiteral("22.50")), qPrintable(text));
    }

    // ---- One rule for a line's money: the footer, the slip and the stock
    // card agree, whatever the client, its price basis, whether the item
    // takes the slip's rate, and whether the rate was typed before or after
    // the line (or changed after it).  Two of the item, priced 12.50 in,
    // 11.75 out, cost 6.20, rate A 10.00, mark-up out 25 %.
    void discountCases_data() {
        QTest::addColumn<QString>("client");
        QTest::addColumn<bool>("markUpGroup");
        QTest::addColumn<bool>("empOutPrice");
        QTest::addColumn<bool>("unitCost");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("before");      // the rate typed before the line ("" none)
        QTest::addColumn<QString>("after");       // and after it
        QTest::addColumn<QStringList>("footer");  // gross, discount, net
        const QString amox = kAmox, saline = kSaline;
        QTest::newRow("takes the rate, typed before the line")
            << "" << false << false << false << amox << "20"
            << "" << QStringList{"25.00", "5.00", "20.00"};
        QTest::newRow("takes the rate, typed after the line")
            << "" << false << false << false << amox << ""
            << "20" << QStringList{"25.00", "5.00", "20.00"};
        QTest::newRow("takes the rate, changed after the line")
            << "" << false << false << false << amox << "10"
            << "20" << QStringList{"25.00", "5.00", "20.00"};
        QTest::newRow("takes the rate, taken back to none") << "" << false << false << false << amox << "20"
                                                            << "0" << QStringList{"25.00", "0.00", "25.00"};
        QTest::newRow("takes no rate") << "" << false << false << false << saline << "20"
                                       << "20" << QStringList{"25.00", "0.00", "25.00"};
        QTest::newRow("out-patient price, takes no rate") << "" << false << true << false << saline << ""
                                                          << "20" << QStringList{"23.50", "0.00", "23.50"};
        QTest::newRow("out-patient price, takes the rate off the in-patient price")
            << "" << false << true << false << amox << ""
            << "20" << QStringList{"25.00", "5.00", "20.00"};
        QTest::newRow("ZUNT: rate A") << "ZUNT" << false << false << false << saline << ""
                                      << "20" << QStringList{"20.00", "0.00", "20.00"};
        QTest::newRow("ZOKWEB, selling price") << "ZOKWEB" << false << false << false << amox << ""
                                               << "20" << QStringList{"25.00", "5.00", "20.00"};
        QTest::newRow("ZOKWEB, unit cost: the cost, its difference the discount")
            << "ZOKWEB" << false << false << true << saline << ""
            << "" << QStringList{"25.00", "12.60", "12.40"};
        // 23.50 at a cost of 18.80: 10 % of it off (1.88), the tax of 12 %
        // on what is left (2.59) added.
        QTest::newRow("XEF: the employee discount of the cost, the tax added")
            << "XEF" << false << false << false << amox << ""
            << "" << QStringList{"26.09", "1.88", "24.21"};
        // Two at the rate formula's 11.38, their raised rate A 12.50.
        QTest::newRow("XEF, mark-up group") << "XEF" << true << false << false << amox << ""
                                            << "" << QStringList{"25.00", "2.24", "22.76"};
    }
    void discountCases() {
        QFETCH(QString, client);
        QFETCH(bool, markUpGroup);
        QFETCH(bool, empOutPrice);
        QFETCH(bool, unitCost);
        QFETCH(QString, item);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QStringList, footer);
        gClientName = client;
        gMarkUpGroup = markUpGroup;
        gEmpOutPrice = empOutPrice;
        gDiscEmployee = 10;
        gVATRate = 12;
        gHospitalName = QStringLiteral("San Isidro General Hospital");
        frmEmployee& f = withEmployee();
        const posting::EntryDiscount::Controls& d = discount(f);
        Messages none;
        if (unitCost) {
            controls(f).optUnitCost->click();
            settle();
        }
        if (!before.isEmpty()) typeAndEnter(d.txtDiscount, before);
        enterLine(f, 1, item, QStringLiteral("2"));
        if (!after.isEmpty()) typeAndEnter(d.txtDiscount, after);
        VERIFY_MESSAGES(none);
        const QStringList shown{d.lblGross->text().trimmed(), d.lblDiscount->text().trimmed(),
                                d.lblNet->text().trimmed()};
        QCOMPARE(shown, footer);
        // The line shows what the footer counts.
        QCOMPARE(cell(f, 1, 6), footer.at(2));
        QCOMPARE(vb::Val(cell(f, 1, 10)), vb::Val(footer.at(1)));

        f.cmdPrintSave_Click();
        settle();
        VERIFY_MESSAGES(none);
        const QString slip =
            client == QLatin1String("XEF") ? QStringLiteral("C000001M") : QStringLiteral("0012345");
        db::Recordset card = c().query(
            QStringLiteral("SELECT Quantity, Amount, Discount, DiscountType FROM Inventory.tbInvStockcard "
                           "WHERE RefNum = ? AND IdNum = ?"),
            {slip, kEmployeeVisit});
        QCOMPARE(card.recordCount(), 1);
        const double amount = card.number(QStringLiteral("Amount"));
        const double lineDiscount = card.number(QStringLiteral("Discount"));
        QCOMPARE(vb::Format(amount, QStringLiteral("0.00")), footer.at(2));
        QCOMPARE(vb::Format(lineDiscount, QStringLiteral("0.00")), footer.at(1));
        QCOMPARE(vb::Format(amount + lineDiscount, QStringLiteral("0.00")), footer.at(0));
        // The rate the lines were priced at is the slip's discount type.
        const QString rate = !after.isEmpty() ? after : before;
        QCOMPARE(card.number(QStringLiteral("DiscountType")), vb::Val(rate));

        // The slip's line: price before its discount, the discount, the
        // amount; twice the price less the discount is the amount.
        const QString text = onlySpooledText(tdb->spoolFolder());
        const QString amountText = vb::Format(amount, QStringLiteral("#,##0.00"));
        QStringList figures;
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            QStringList numbers;
            static const QRegularExpression number(QStringLiteral("[0-9][0-9,]*(\\.[0-9]+)?"));
            for (auto it = number.globalMatch(line); it.hasNext();) numbers << it.next().captured(0);
            if (numbers.size() >= 4 && numbers.last() == amountText) {
                figures = numbers.mid(numbers.size() - 3);
                break;
            }
        }
        QVERIFY2(figures.size() == 3,
                 qPrintable(QStringLiteral("no line of ") + amountText + QStringLiteral(" in:\n") + text));
        const auto figure = [](const QString& t) { return QString(t).remove(QLatin1Char(',')).toDouble(); };
        QCOMPARE(vb::Format(figure(figures.at(1)), QStringLiteral("0.00")), footer.at(1));
        QCOMPARE(vb::RoundFormat(2 * figure(figures.at(0)) - figure(figures.at(1)), 2),
                 vb::RoundFormat(amount, 2));
    }

    // The stock prompt: a substitute is checked as any item and takes the
    // quantity being committed; the answer goes with the line until its
    // next commit.
    void stockPrompt_data() {
        QTest::addColumn<QString>("answer");  // the prompt's image
        QTest::addColumn<QString>("picked");  // what the drug list is searched for
        QTest::addColumn<QList<Expected>>("messages");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("choice");
        const QString find = QStringLiteral("Find Substitute Drug");
        QTest::newRow("proceed beyond the stock") << "imgProceed(1)"
                                                  << "" << QList<Expected>{} << kSaline << "41"
                                                  << "512.50"
                                                  << "Proceed With Transaction";
        QTest::newRow("cancel") << "imgCancel(0)"
                                << "" << QList<Expected>{} << kSaline << ""
                                << ""
                                << "Cancel";
        QTest::newRow("a substitute: its fixed price, the quantity kept")
            << "imgFind(0)"
            << "Paracetamol" << QList<Expected>{} << kNamed << "41"
            << "61.50" << find;
        QTest::newRow("a substitute already on another line")
            << "imgFind(0)"
            << "Amoxicillin" << QList<Expected>{{kDuplicate, ui::vbExclamation, {}}} << kSaline << ""
            << "" << find;
        QTest::newRow("no substitute chosen") << "imgFind(0)"
                                              << "" << QList<Expected>{} << kSaline << ""
                                              << "" << find;
    }
    void stockPrompt() {
        QFETCH(QString, answer);
        QFETCH(QString, picked);
        QFETCH(QList<Expected>, messages);
        QFETCH(QString, choice);
        frmEmployee& f = withEmployee();
        enterLine(f, 1, kAmox, QStringLiteral("1"));
        lookUpCell(f, 2, 1, kSaline);
        lookUpCell(f, 2, 3, QStringLiteral("OD"));
        Messages m;
        expectAll(m, messages);
        Modals modals;
        modals.on(QStringLiteral("frmOverStock"), [answer](ui::Form& p) { click(p, answer); });
        if (answer == QLatin1String("imgFind(0)")) modals.on(QStringLiteral("frmDrugList"), pick(picked));
        commitCell(f, 2, 4, QStringLiteral("41"));  // 40 in stock
        VERIFY_MESSAGES(m);
        VERIFY_MODALS(modals);
        QTEST(cell(f, 2, 1), "code");
        QCOMPARE(cell(f, 2, 14), choice);
        if (cell(f, 2, 4) != QLatin1String("1")) QTEST(cell(f, 2, 4), "quantity");
        QTEST(cell(f, 2, 6), "amount");
        // A commit without the prompt empties the answer.
        commitCell(f, 2, 7, QStringLiteral("after meals"));
        QCOMPARE(cell(f, 2, 14), QString());
    }

    // ---- Saving.

    // The credit limit is checked on Save whenever it is checked at all (and
    // always for client XEF), on Print when the hospital checks it; reaching
    // it is refused, and nothing is written or printed.
    void creditLimit_data() {
        QTest::addColumn<QString>("client");
        QTest::addColumn<bool>("limitChecked");
        QTest::addColumn<bool>("print");
        QTest::addColumn<QString>("quantity");  // of amoxicillin
        QTest::addColumn<bool>("refused");
        // 900.00 of 1,000.00 charged this year; 12.50 (XEF 11.75) apiece.
        QTest::newRow("Save within the limit") << "" << true << false << "7" << false;
        QTest::newRow("Save reaching the limit") << "" << true << false << "8" << true;
        QTest::newRow("Print reaching the limit") << "" << true << true << "8" << true;
        QTest::newRow("Print within the limit") << "" << true << true << "7" << false;
        QTest::newRow("no credit limit checked") << "" << false << false << "20" << false;
        QTest::newRow("XEF, Save beyond the limit") << "XEF" << false << false << "9" << true;
        QTest::newRow("XEF, Print: its save refuses") << "XEF" << false << true << "9" << true;
    }
    void creditLimit() {
        QFETCH(QString, client);
        QFETCH(bool, limitChecked);
        QFETCH(bool, print);
        QFETCH(QString, quantity);
        QFETCH(bool, refused);
        gClientName = client;
        gEmpCreditLimit = limitChecked;
        frmEmployee& f = withEmployee();
        enterLine(f, 1, kAmox, quantity);
        Messages m;
        if (refused) m.expect(employee::kCreditLimitRefusal, ui::vbOKOnly, kMessage);
        (print ? f.shell().cmdPrintSave : f.shell().cmdSave)->click();
        settle();
        VERIFY_MESSAGES(m);
        const QString slip =
            client == QLatin1String("XEF") ? QStringLiteral("C000001M") : QStringLiteral("0012345");
        QCOMPARE(stockLines(slip), refused ? 0 : 1);
        QCOMPARE(spooledPdfs(tdb->spoolFolder()).size(), print && !refused ? 1 : 0);
        // A refused slip stays on the screen, to be saved once corrected.
        QCOMPARE(cell(f, 1, 1), refused ? kAmox : QString());
        if (refused) QVERIFY(f.shell().cmdSave->isEnabled() || !print);
        if (client == QLatin1String("XEF")) QVERIFY(f.controls().lblCredit->isVisible());
    }

    void zeroLinesAndSupervisor() {
        gHasValidation = true;
        frmEmployee& f = withEmployee();
        enterLine(f, 1, kAmox, QStringLiteral("2"));
        lookUpCell(f, 2, 1, kGenericItem);
        lookUpCell(f, 2, 3, QStringLiteral("OD"));
        commitCell(f, 2, 4, QStringLiteral("0"));
        Messages m;
        Modals modals;
        m.expect(employee::kZeroLineRefusal, ui::vbCritical, QStringLiteral("WARNING"));
        f.cmdSave_Click();
        VERIFY_MESSAGES(m);
        VERIFY_MODALS(modals);

        commitCell(f, 2, 4, QStringLiteral("4"));
        // The supervisor's prompt closed: refused, nothing written.
        modals.on(QStringLiteral("frmDeletePassword"), supervisor(false));
        m.expect(QStringLiteral("Invalid Password."), ui::vbInformation, kMessage);
        f.cmdSave_Click();
        VERIFY_MESSAGES(m);
        VERIFY_MODALS(modals);
        QCOMPARE(stockLines(QStringLiteral("0012345")), 0);
        QVERIFY(f.shell().cmdSave->isEnabled());

        // Approved: each line names the supervisor.
        modals.on(QStringLiteral("frmDeletePassword"), supervisor(true));
        f.cmdSave_Click();
        VERIFY_MESSAGES(m);
        VERIFY_MODALS(modals);
        QCOMPARE(c().scalar(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvStockcard WHERE RefNum = "
                                           "'0012345' AND VerifyID = '2001'"))
                     .toInt(),
                 2);
    }

    // The slip's percentage is a per cent from none to 100 when the slip is
    // saved, however it came into the box: otherwise it is refused, named,
    // before the supervisor is asked or anything is written.
    void theSlipsPercentageIsAPerCent_data() {
        QTest::addColumn<QString>("percent");
        QTest::addColumn<QString>("refusal");
        const QString refused = QStringLiteral("The discount percentage cannot be saved: ");
        QTest::newRow("150") << "150" << refused + "150 is more than it may be (at most 100).";
        QTest::newRow("100.01") << "100.01" << refused + "100.01 is more than it may be (at most 100).";
        QTest::newRow("a point alone") << "." << refused + "\".\" is not a figure.";
        QTest::newRow("-5") << "-5" << refused + "\"-5\" is not a figure.";
    }
    void theSlipsPercentageIsAPerCent() {
        QFETCH(QString, percent);
        QFETCH(QString, refusal);
        gHasValidation = true;
        frmEmployee& f = withEmployee();
        enterLine(f, 1, kAmox, QStringLiteral("2"));
        discount(f).txtDiscount->setText(percent);
        Messages m;
        Modals modals;
        m.expect(refusal, ui::vbCritical, ui::programTitle());
        f.cmdSave_Click();
        VERIFY_MESSAGES(m);
        VERIFY_MODALS(modals);
        QCOMPARE(stockLines(QStringLiteral("0012345")), 0);
        QCOMPARE(cell(f, 1, 1), kAmox);
    }

    // A save posts the slip and clears the screen for the next employee; a
    // person without a visit leaves the number box free again.
    void saveClearsTheScreen() {
        frmEmployee& f = screen();
        const frmEmployee::Controls& c = controls(f);
        c.txtAcctNum->setText(QStringLiteral("EMP-RF"));
        Messages m;
        expectAll(m, {fringe(false)});
        lookUp(f, QStringLiteral("100002"));
        QVERIFY(f.isNewOPD && !c.txtHospNum->isEnabled());
        expectAll(m, {fringe(false)});
        typeAndEnter(c.txtAcctNum, QStringLiteral("EMP-RF"));
        enterLine(f, 1, kAmox, QStringLiteral("2"));
        f.cmdSave_Click();
        settle();
        VERIFY_MESSAGES(m);
        const QString visit = GetIdNumByRefNum(QStringLiteral("0012345"));
        QCOMPARE(visit, firstVisit());
        QCOMPARE(TestEmployeeScreen::c()
                     .scalar(QStringLiteral("SELECT AccountNum FROM Inventory.tbInvStockcard WHERE RefNum = "
                                            "'0012345'"))
                     .toString(),
                 QStringLiteral("EMP-RF"));
        QVERIFY(c.txtHospNum->text().isEmpty() && c.txtHospNum->isEnabled());
        QVERIFY(c.lblPatInfo[0]->text().isEmpty() && c.lblAccount[2]->text().isEmpty());
        QVERIFY(f.grid().BlankRow(1));
        QVERIFY(!f.grid().flexMSEntry()->isEnabled());
        QVERIFY(!f.shell().cmdSave->isEnabled());
        QVERIFY(!f.isNewOPD);
        QCOMPARE(focused(f), c.txtHospNum);
    }

    // Lines the save cannot post are named and stay, under the employee
    // shown; the posted ones leave the grid, and the slip's number shows.
    void unpostedLinesStay() {
        frmEmployee& f = withEmployee();
        enterLine(f, 1, kAmox, QStringLiteral("2"));
        enterLine(f, 2, kGenericItem, QStringLiteral("4"), QString());  // no dosage frequency
        Messages m;
        m.expect(employee::UnpostedLinesMessage({2}), ui::vbExclamation, ui::programTitle());
        f.cmdSave_Click();
        VERIFY_MESSAGES(m);
        QCOMPARE(stockLines(QStringLiteral("0012345")), 1);
        QVERIFY(f.grid().BlankRow(1));
        QCOMPARE(cell(f, 2, 1), kGenericItem);
        QCOMPARE(f.controls().lblAccount[2]->text(), QStringLiteral("0012345 "));
        QCOMPARE(f.controls().txtHospNum->text(), kEmployeeVisit);
        QVERIFY(f.grid().flexMSEntry()->isEnabled());
        QCOMPARE(f.TotalCharges().net(), QStringLiteral("0.00"));
    }

    // Print saves the slip, stages its lines and prints the employee slip:
    // a new visit by the number the posting gave it.
    void printedSlip() {
        gHospitalName = QStringLiteral("San Isidro General Hospital");
        gEmployeeName = QStringLiteral("Maria L. Santos");
        frmEmployee& f = screen();
        const frmEmployee::Controls& c = controls(f);
        c.txtAcctNum->setText(QStringLiteral("EMP-RF"));
        Messages m;
        expectAll(m, {fringe(false)});
        lookUp(f, QStringLiteral("100002"));
        expectAll(m, {fringe(false)});
        typeAndEnter(c.txtAcctNum, QStringLiteral("EMP-RF"));
        discount(f).txtDiscount->setText(QStringLiteral("10"));
        enterLine(f, 1, kAmox, QStringLiteral("2"));
        enterLine(f, 2, kGenericItem, QStringLiteral("4"));
        f.cmdPrintSave_Click();
        settle();
        VERIFY_MESSAGES(m);
        QVERIFY(!f.PrintMode);
        const QString text = onlySpooledText(tdb->spoolFolder());
        for (const QString& expected :
             {QStringLiteral("San Isidro General Hospital"), QStringLiteral("EMPLOYEE CHARGE SLIP"),
              QStringLiteral("No. 0012345"), QStringLiteral("Employee: Mercado, Erlinda Santos"),
              QStringLiteral("OPD No.: ") + firstVisit(), QStringLiteral("Hospital No.: ") + kPersonEmployee,
              QStringLiteral("(EMP-RF) Employees - Rank and File"), QStringLiteral("Amoxicillin 500 mg"),
              QStringLiteral("Co-trimoxazole 500 mg (Cotrimoxazole)"), QStringLiteral("22.50"),
              QStringLiteral("6.00"), QStringLiteral("28.50"), QStringLiteral("Encoded by: Maria L. Santos"),
              QStringLiteral("MP")})
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" not in:\n") + text));
        // The screen is cleared once the slip is out.
        QVERIFY(c.txtHospNum->text().isEmpty() && f.grid().BlankRow(1));
    }

    // A Print whose save writes nothing prints nothing and keeps the lines.
    void printNeedsASavedSlip() {
        gHasValidation = true;
        frmEmployee& f = withEmployee();
        enterLine(f, 1, kAmox, QStringLiteral("2"));
        Messages m;
        Modals modals;
        modals.on(QStringLiteral("frmDeletePassword"), supervisor(false));
        m.expect(QStringLiteral("Invalid Password."), ui::vbInformation, kMessage);
        f.cmdPrintSave_Click();
        settle();
        VERIFY_MESSAGES(m);
        VERIFY_MODALS(modals);
        QVERIFY(spooledPdfs(tdb->spoolFolder()).isEmpty());
        QCOMPARE(cell(f, 1, 1), kAmox);
        QVERIFY(!f.PrintMode);
        QVERIFY(f.shell().cmdPrintSave->isEnabled());
    }

    // ---- The main window.

    void menuEntry() {
        employee::registerScreens();
        const mainwindow::Command* command = mainwindow::findCommand(QStringLiteral("mnuEmployeesMeds"));
        QVERIFY(command);
        QVERIFY(mainwindow::isRunnable(*command));
        startLibraries(c());
        Modals modals;
        bool shown = false;
        modals.on(QStringLiteral("frmEmployee"), [&shown](ui::Form& f) {
            shown = f.Caption() == QLatin1String("Employee Medicines");
            click(f, QStringLiteral("cmdClose"));
        });
        ui::openScreen(command->screen, command->properties, command->modeless);
        VERIFY_MODALS(modals);
        QVERIFY(shown);
        QVERIFY(!frmEmployee::instance().isLoaded());
    }
};

PHARMACY_TEST_MAIN(TestEmployeeScreen)
#include "tst_employeescreen.moc"
