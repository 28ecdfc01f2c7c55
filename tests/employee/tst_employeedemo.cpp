// The employee medicines screen on the demo hospital: a pharmacist
// registers an employee who has no visit yet from the employees' list,
// takes the employee's account, charges medicines within the account's
// credit limit and prints the slip; a slip beyond the limit is refused.

#include <QTest>

#include "core/frmShift.h"
#include "core/mdlMainProcs.h"
#include "core/mdlMainSettings.h"
#include "employee/EmployeeTotals.h"
#include "employee/frmEmployee.h"
#include "posting/EntryDiscount.h"
#include "tests/posting/ChargeFixture.h"
#include "tests/records/ReprintCompare.h"
#include "tests/support/DbTestCase.h"
#include "tests/support/Printouts.h"
#include "tests/support/Rows.h"

using namespace testsupport;
using namespace chargefixture;
using namespace mdlMain;

// Both tests count on slip number 0012100: the first saves under it and the second demands that no
// row carries it. They therefore depend on the demo data that prepare() loads, not on what an
// earlier test left behind.
class TestEmployeeDemo : public DbTestCase {
    Q_OBJECT

    void prepare() override { tdb->loadDemo(); }

    frmEmployee& startDemoScreen() {
        // QFAIL returns from its function without a value, which a function returning a reference
        // cannot do, so qFail is called directly. It records the failure and the lines below still
        // run.
        if (!LoadHospitalInfo())
            QTest::qFail("the demo hospital's settings did not load", __FILE__, __LINE__);
        LoadPharmaSettings();
        startLibraries(c());
        frmShift::instance().Shift = 1;
        frmEmployee& f = frmEmployee::instance();
        open(f);
        return f;
    }
    // The answer No is the last field. Both tests meet this question on entering the hospital
    // number, so it must be expected before typeAndEnter().
    const Expected fringeNo{QStringLiteral("Is this a fringe benefit?"), ui::vbYesNo,
                            QStringLiteral("IMPORTANT"), ui::vbNo};

    // Fills one grid row as a user would: item code in column 1 and dosage in column 3 through
    // their lookups, then the quantity in column 4 through the text editor.
    void enter(frmEmployee& f, int row, const QString& code, const QString& quantity) {
        lookUpCell(f, row, 1, code);
        lookUpCell(f, row, 3, QStringLiteral("tid"));
        posting::EntryGrid& g = f.grid();
        // The click handler takes no position, so the current row and column have to be set before
        // it is called.
        g.flexMSEntry()->setRow(row);
        g.flexMSEntry()->setCol(4);
        g.flexMSEntry_Click();
        g.txtEntry()->setText(quantity);
        QTest::keyClick(g.txtEntry(), Qt::Key_Return);
        settle();
    }

private Q_SLOTS:
    void aNewEmployeeChargedAndPrinted() {
        frmEmployee& f = startDemoScreen();
        // The credit limit has to be switched on in the demo settings, or the limit taken from the
        // account would not be under test.
        QVERIFY(gEmpCreditLimit);
        const frmEmployee::Controls& ctl = f.controls();
        Messages m;
        // The handlers are registered before the hospital number is typed, because that entry is
        // what brings up both lists.
        Modals modals;
        // Salazar has no visit: the employees' list registers him.
        modals.on(QStringLiteral("frmEmployeeList"), [](ui::Form& list) {
            // The typed "sal" arrives in the list's search box in capitals.
            QCOMPARE(static_cast<QLineEdit*>(find(list, QStringLiteral("txtSearch")))->text(),
                     QStringLiteral("SAL"));
            click(list, QStringLiteral("cmdRegister"));
        });
        modals.on(QStringLiteral("frmCompanyList"), pick(QStringLiteral("EMP-RF")));
        expectAll(m, {fringeNo});
        typeAndEnter(ctl.txtHospNum, QStringLiteral("sal"));
        VERIFY_MESSAGES(m);
        VERIFY_MODALS(modals);
        QCOMPARE(ctl.txtHospNum->text(), QStringLiteral("26009001B"));
        QCOMPARE(ctl.lblPatInfo[0]->text(), QStringLiteral(" Salazar, Ricardo Dizon"));
        QCOMPARE(ctl.txtAcctNum->text(), QStringLiteral("EMP-RF"));
        QCOMPARE(ctl.lblCredit->text(), QStringLiteral("5000.00"));

        enter(f, 1, QStringLiteral("14004"), QStringLiteral("2"));
        enter(f, 2, QStringLiteral("20501"), QStringLiteral("10"));
        // Two of item 14004 at 12.00 make 24.00, and the ten of 20501 bring the remaining 95.00.
        QCOMPARE(f.TotalCharges().net(), QStringLiteral("119.00"));
        f.cmdPrintSave_Click();
        settle();
        VERIFY_MESSAGES(m);
        const QString text = onlySpooledText(tdb->spoolFolder());
        for (const QString& expected :
             {QStringLiteral("EMPLOYEE CHARGE SLIP"), QStringLiteral("No. 0012100"),
              QStringLiteral("Employee: Salazar, Ricardo Dizon"), QStringLiteral("OPD No.: 26009001B"),
              QStringLiteral("(EMP-RF) SIGH Employees - Rank and File"), QStringLiteral("119.00")})
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" not in:\n") + text));
        // slipFaults() checks the printed text against the amounts stored for this slip and visit;
        // an empty string means that they agree.
        QCOMPARE(slipFaults(text, testrows::slipAmounts(c(), QStringLiteral("0012100"),
                                                        QStringLiteral("26009001B"))),
                 QString());
        // Its reprint reads the same issuer, account and lines (the
        // employees' slip prints no station).
        QCOMPARE(reprintDiffers(tdb->spoolFolder(), false, QStringLiteral("26009001B"), QStringLiteral("0012100"),
                                text,
                                testrows::slipAmounts(c(), QStringLiteral("0012100"), QStringLiteral("26009001B")),
                                {QStringLiteral("Issued by:"), QStringLiteral("Account:")}),
                 QString());
        // One stock card row is expected for each of the two lines, under the new visit number and
        // the chosen account.
        QCOMPARE(c().scalar(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvStockcard WHERE RefNum = "
                                           "'0012100' AND IdNum = '26009001B' AND AccountNum = 'EMP-RF'"))
                     .toInt(),
                 2);
    }

    void beyondTheCreditLimit() {
        frmEmployee& f = startDemoScreen();
        const frmEmployee::Controls& ctl = f.controls();
        // With the account filled in beforehand, no company list has to be answered, so this test
        // registers no dialog handlers.
        ctl.txtAcctNum->setText(QStringLiteral("EMP-RF"));
        Messages m;
        expectAll(m, {fringeNo});
        typeAndEnter(ctl.txtHospNum, QStringLiteral("26002006B"));
        QCOMPARE(ctl.lblPatInfo[0]->text(), QStringLiteral(" Castillo, Miguel Navarro"));
        // 31 vials at 160.00 and five of water at 12.00 pass the account's
        // 5,000.00.
        enter(f, 1, QStringLiteral("30012"), QStringLiteral("31"));
        // The vials alone come to 4960.00, still under the limit; the 60.00 of water takes the
        // slip past it.
        enter(f, 2, QStringLiteral("14004"), QStringLiteral("5"));
        QCOMPARE(f.TotalCharges().net(), QStringLiteral("5020.00"));
        m.expect(employee::kCreditLimitRefusal, ui::vbOKOnly, kMessage);
        f.cmdSave_Click();
        VERIFY_MESSAGES(m);
        // A refused save must leave no stock card row under the number that the slip would have
        // taken.
        QCOMPARE(c().scalar(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvStockcard WHERE RefNum = "
                                           "'0012100'"))
                     .toInt(),
                 0);
        // The entries stay in the grid after the refusal, so the pharmacist can reduce them
        // instead of typing them again.
        QCOMPARE(cell(f, 1, 1), QStringLiteral("30012"));
    }
};

PHARMACY_TEST_MAIN(TestEmployeeDemo)
#include "tst_employeedemo.moc"
