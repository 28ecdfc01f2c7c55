// The company screens on the demo hospital, as the pharmacist's guide
// walks through them: the menu entries are there, a pharmacist charges a company's
// medicines to an in-patient and to an out-patient at a mark-up, and the
// slips print.

#include <QTest>

#include "companymeds/CompanyScreens.h"
#include "companymeds/frmEntryMarkup.h"
#include "companymeds/frmEntryOPMarkUp.h"
#include "core/mdlMainSettings.h"
#include "mainwindow/PharmaCommands.h"
#include "platform/ui/Screens.h"
#include "tests/companymeds/CompanyFixture.h"
#include "tests/records/PostedFixture.h"
#include "tests/records/ReprintCompare.h"
#include "tests/support/DbTestCase.h"
#include "tests/support/Printouts.h"
#include "tests/support/Rows.h"

using namespace testsupport;
using namespace companyfixture;
using namespace mdlMain;

// Drives the two company-medicine entry screens and their menu commands end to end on the demo
// data. Each charging test looks up a patient, sets a mark-up, enters lines and clicks print, then
// checks the printed slip against the amounts in the database and against a reprint. Both expect
// slip number 0012100, so neither may run on data the other has already charged to. Expected
// messages and dialog answers are set up before the keystroke that raises them.
class TestCompanyDemo : public DbTestCase {
    Q_OBJECT

    void prepare() override { tdb->loadDemo(); }
    // The spool is emptied because the charging tests read their slip with onlySpooledText, which
    // a leftover printout would upset. A failed QVERIFY returns at once, so the steps after it are
    // then skipped.
    void started() override {
        postedfixture::clearSpool(tdb->spoolFolder());
        QVERIFY(LoadHospitalInfo());
        LoadPharmaSettings();
        startLibraries(c());
        companymeds::registerScreens();
    }

private Q_SLOTS:
    void menuEntries() {
        QVERIFY(gCompanyMarkup);
        for (const char* entry : {"mnuCompanyMeds", "mnuCompanyOut"}) {
            const mainwindow::Command* command = mainwindow::findCommand(QString::fromLatin1(entry));
            // Stops the test here on an unknown entry, before the pointer is dereferenced below.
            QVERIFY(command);
            QVERIFY(mainwindow::isRunnable(*command));
        }
    }

    // Maxicare's patient, tagged under patients med.
    void inPatient() {
        frmEntryMarkup& f = frmEntryMarkup::instance();
        open(f);
        Messages m;
        m.expect(posting::kPatientsMedNotice);
        typeAndEnter(f.controls().txtFind, QStringLiteral("26001001"));
        VERIFY_MESSAGES(m);
        QCOMPARE(f.controls().lblPatInfo[7]->text(), QStringLiteral(" Maxicare Healthcare Corporation"));
        // Has to be set before the lines: without a readable mark-up, the item look-up and the
        // quantity commit leave the line empty.
        f.controls().txtMarkUp->setText(QStringLiteral("10"));
        enterLine(f, 1, QStringLiteral("14004"), QStringLiteral("TID"), QStringLiteral("2"));
        enterLine(f, 2, QStringLiteral("30012"), QStringLiteral("OD"), QStringLiteral("1"));
        // Worked back, 11.00 for two is 5.50 each, a list cost of 5.00 raised by 10%; 77.00 for
        // one is 70.00 raised the same way. Together they make the 88.00 looked for on the slip.
        QCOMPARE(cell(f, 1, 6), QStringLiteral("11.00"));
        QCOMPARE(cell(f, 2, 6), QStringLiteral("77.00"));
        f.shell().cmdPrintSave->click();
        settle();
        VERIFY_MESSAGES(m);
        const QString text = onlySpooledText(tdb->spoolFolder());
        for (const char* part : {"No. 0012100", "26001001", "Sterile water for injection", "Hydrocortisone",
                                 "88.00", "Original Copy"})
            QVERIFY2(text.contains(QLatin1String(part)), part);
        // Every field filled, every amount charged printed.
        const QList<double> amounts =
            testrows::slipAmounts(c(), QStringLiteral("0012100"), QStringLiteral("26001001"));
        // The faults come back as text, so a failed comparison shows what is wrong with the slip.
        QCOMPARE(slipFaults(text, amounts), QString());
        QCOMPARE(slipField(text, QStringLiteral("Room:")), QStringLiteral("201-A - Semi-Private"));
        // The reprint reads the same as the slip.
        QCOMPARE(reprintDiffers(tdb->spoolFolder(), true, QStringLiteral("26001001"), QStringLiteral("0012100"),
                                text, amounts,
                                {QStringLiteral("Station:"), QStringLiteral("Issued by:"),
                                 QStringLiteral("Room:")}),
                 QString());
        // Counts the whole table, not just this slip, so it also relies on the demo data starting
        // without company records.
        QCOMPARE(companyRecords(c()).size(), 2);
    }

    // Meralco's patient of an earlier day, reopened for late charges: the
    // supervisor approves.
    void outPatient() {
        frmEntryOPMarkUp& f = frmEntryOPMarkUp::instance();
        open(f);
        Modals modals;
        modals.on(QStringLiteral("frmDeletePassword"), supervisor(true));
        Messages m;
        typeAndEnter(f.controls().txtHospNum, QStringLiteral("26002002B"));
        VERIFY_MODALS(modals);
        // Nothing was expected of m, so the look-up must finish without a message once the
        // supervisor has approved.
        VERIFY_MESSAGES(m);
        QCOMPARE(f.controls().txtAcctNum->text(), QStringLiteral("C-MERALCO"));
        f.controls().txtMarkUp->setText(QStringLiteral("10"));
        enterLine(f, 1, QStringLiteral("14004"), QStringLiteral("TID"), QStringLiteral("2"));
        f.shell().cmdPrintSave->click();
        settle();
        VERIFY_MESSAGES(m);
        const QString text = onlySpooledText(tdb->spoolFolder());
        for (const char* part : {"No. 0012100", "26002002B", "Sterile water for injection", "11.00",
                                 "(C-MERALCO) Manila Electric Company", "MP - printed"})
            QVERIFY2(text.contains(QLatin1String(part)), part);
        const QList<double> amounts =
            testrows::slipAmounts(c(), QStringLiteral("0012100"), QStringLiteral("26002002B"));
        QCOMPARE(slipFaults(text, amounts), QString());
        // The reprint reads the same as the slip.
        QCOMPARE(reprintDiffers(tdb->spoolFolder(), false, QStringLiteral("26002002B"), QStringLiteral("0012100"),
                                text, amounts,
                                {QStringLiteral("Station:"), QStringLiteral("Issued by:"), QStringLiteral("Account:")}),
                 QString());
        // The approval given at the look-up has to reach the posted stock-card line; a slip nobody
        // approved leaves VerifyID null.
        QCOMPARE(c().scalar(QStringLiteral("SELECT VerifyID FROM Inventory.tbInvStockcard WHERE RefNum = "
                                           "'0012100'"))
                     .toString(),
                 QStringLiteral("2001"));
    }
};

// The moc include below is needed because the Q_OBJECT class is declared in a .cpp file.
PHARMACY_TEST_MAIN(TestCompanyDemo)
#include "tst_companydemo.moc"
