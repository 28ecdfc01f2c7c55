// A pharmacist on the demo hospital charges an out-patient and an
// in-patient several lines, saves them with Print/Save, and finds them in
// the posted-medicines lists; the slips print with their lines and totals,
// and the in-patient's bar-code slip with a number a reader scans.

#include <QDir>
#include <QTest>
#include <QTimer>

#include "core/frmShift.h"
#include "core/mdlMainSettings.h"
#include "posting/frmEntry.h"
#include "posting/frmEntryOP.h"
#include "records/frmListPosted.h"
#include "records/frmListPostedOP.h"
#include "tests/posting/ChargeSaveFixture.h"
#include "tests/records/ReprintCompare.h"
#include "tests/support/DbTestCase.h"
#include "tests/support/Printouts.h"
#include "tests/support/Rows.h"

using namespace testsupport;
using namespace chargesave;
using namespace mdlMain;

namespace {

// "slip code" of every line the posted-medicines list of a patient shows.
template <class List>
QStringList listedCodes(const QString& formName, const QString& patient) {
    QStringList codes;
    Modals modals;
    // The handler is registered before ShowModal runs, because the list is read and closed while
    // it is open. Row 0 is skipped as the heading, and each further row gives an entry such as
    // "0012100 14004", the form both tests look up.
    modals.on(formName, [&codes](ui::Form& list) {
        auto* g = list.control<ui::FlexGrid>(QStringLiteral("flexMSHList"));
        for (int r = 1; r < g->Rows(); ++r)
            codes << g->TextMatrix(r, 1) + QLatin1Char(' ') + g->TextMatrix(r, 4);
        // The handler closes the list itself, so that ShowModal returns and the collected codes
        // can be handed back.
        click(list, QStringLiteral("cmdClose"));
    });
    // The list is one shared instance, so its patient is set anew before each showing.
    List::instance().IDNum = patient;
    ui::ShowModal(List::instance());
    // A dialog that went wrong adds its report to the codes instead of failing here. The callers
    // print the joined list when a code is missing, so the report shows in their failure message.
    if (!modals.ok()) codes << modals.report();
    return codes;
}

}  // namespace

// Each test posts one slip and expects it under 0012100, so neither may depend on what the other
// posted. Both run the same path: start the session, enter lines, post, read the spooled PDF,
// compare the reprint, then look the lines up in the posted list.
class TestChargeSaveDemo : public DbTestCase {
    Q_OBJECT

    void prepare() override { tdb->loadDemo(); }
    // Both tests require exactly one PDF in the spool, so slips left there earlier are removed
    // first.
    void started() override {
        QDir spool(tdb->spoolFolder());
        for (const QString& file : spooledPdfs(tdb->spoolFolder())) spool.remove(file);
    }

    void startDemoSession() {
        QVERIFY(LoadHospitalInfo());
        LoadPharmaSettings();
        startLibraries(c());
        // Posting accepts shifts 1 to 3 only, so a shift is set before any line is charged.
        frmShift::instance().Shift = 1;
    }
    QString spool() { return tdb->spoolFolder(); }
private Q_SLOTS:
    void outPatient() {
        startDemoSession();
        frmEntryOP& f = frmEntryOP::instance();
        open(f);
        const frmEntryOP::Controls& ctl = f.controls();
        // Nothing is expected of it, and it stands before the first entry, so a box raised while
        // typing fails the check after the save as well.
        Messages none;
        typeAndEnter(ctl.txtHospNum, QStringLiteral("26002001B"));
        typeAndEnter(ctl.txtDocCode, QStringLiteral("D0031"));
        // The account goes in before the lines, as the total checked below is made of this
        // company's prices.
        typeAndEnter(ctl.txtAcctNum, QStringLiteral("C-SMC"));
        enterLine(f, 1, QStringLiteral("14004"), QStringLiteral("3"), QStringLiteral("TID"));
        enterLine(f, 2, QStringLiteral("30012"), QStringLiteral("1"), QStringLiteral("TID"));
        enterLine(f, 3, QStringLiteral("20501"), QStringLiteral("10"), QStringLiteral("BID"));
        // Seen running before the save, so that finding it stopped afterwards shows the save's
        // effect.
        QVERIFY(f.shell().TimerPrice->isActive());
        QTest::mouseClick(f.shell().cmdPrintSave, Qt::LeftButton);
        settle();
        VERIFY_MESSAGES(none);
        // The emptied screen names no account, and no out-patient price
        // notice is left standing for it.
        QVERIFY(f.isLoaded());
        QCOMPARE(ctl.txtAcctNum->text(), QString());
        QVERIFY(!f.shell().TimerPrice->isActive());
        QVERIFY(f.shell().lblPrice->isHidden());

        const QStringList pdfs = spooledPdfs(spool());
        // A failed compare leaves the test, so first() below is not reached with an empty list.
        QCOMPARE(pdfs.size(), 1);
        const QString laidOut = pdfText(QDir(spool()).filePath(pdfs.first()));
        // Every field filled, the station and the issuer as the posted rows
        // give them, and every amount charged printed.
        QCOMPARE(slipFaults(laidOut,
                            testrows::slipAmounts(c(), QStringLiteral("0012100"), QStringLiteral("26002001B"))),
                 QString());
        // Runs of blanks and line breaks become one space, so that "TOTAL AMOUNT 298.00" (33.00 +
        // 175.00 + 90.00) is found whatever the column gaps. The checks of the layout keep using
        // laidOut.
        const QString slip = laidOut.simplified();
        // Out-patient prices for the company: 3 x 11.00, the fixed 175.00,
        // 10 x 9.00.
        for (const QString& expected :
             {QStringLiteral("No. 0012100"), QStringLiteral("Ramos, Eduardo Flores"),
              QStringLiteral("Sterile water for injection 10 mL vial"),
              QStringLiteral("Hydrocortisone 100 mg vial"),
              QStringLiteral("Co-trimoxazole 800/160 mg tablet"), QStringLiteral("TOTAL AMOUNT 298.00")})
            QVERIFY2(slip.contains(expected), qPrintable(expected + QStringLiteral(" not in: ") + slip));

        // The reprint reads the same as the slip.
        const QList<double> amounts =
            testrows::slipAmounts(c(), QStringLiteral("0012100"), QStringLiteral("26002001B"));
        QCOMPARE(testsupport::reprintDiffers(spool(), false, QStringLiteral("26002001B"), QStringLiteral("0012100"),
                                             laidOut, amounts,
                                             {QStringLiteral("Station:"), QStringLiteral("Issued by:"),
                                              QStringLiteral("Account:")}),
                 QString());

        const QStringList listed =
            listedCodes<frmListPostedOP>(QStringLiteral("frmListPostedOP"), QStringLiteral("26002001B"));
        // A whole entry must match, slip number and code together; the same item under another
        // slip does not count.
        for (const char* code : {"14004", "30012", "20501"})
            QVERIFY2(listed.contains(QStringLiteral("0012100 ") + QLatin1String(code)),
                     qPrintable(listed.join(QLatin1Char(','))));
    }

    void inPatient() {
        startDemoSession();
        frmEntry& f = frmEntry::instance();
        open(f);
        Messages m;
        // Expected before the patient's number is typed, since entering it raises the notice.
        m.expect(posting::kPatientsMedNotice);
        typeAndEnter(f.controls().txtFind, QStringLiteral("26001001"));
        VERIFY_MESSAGES(m);
        enterLine(f, 1, QStringLiteral("14004"), QStringLiteral("2"), QStringLiteral("TID"));
        enterLine(f, 2, QStringLiteral("20501"), QStringLiteral("4"), QStringLiteral("BID"));
        // Print Barcode posts as Print/Save does and prints the slip of
        // what it posted in the bar-code layout.
        QTest::mouseClick(f.shell().cmdPrintBarCode, Qt::LeftButton);
        settle();
        // The same collector is checked again after posting: the notice is still the one box
        // allowed.
        VERIFY_MESSAGES(m);

        QStringList pdfs = spooledPdfs(spool());
        QCOMPARE(pdfs.size(), 1);
        // Without a file of that name this is an empty string, and the bar-code compare below
        // fails.
        const QString barCode = pdfs.filter(QStringLiteral("ChargeSlip_BarCode.")).value(0);
        QCOMPARE(scannedBarcode(QDir(spool()).filePath(barCode)), QStringLiteral("0012100"));
        const QString laidOut = pdfText(QDir(spool()).filePath(barCode));
        QCOMPARE(slipFaults(laidOut,
                            testrows::slipAmounts(c(), QStringLiteral("0012100"), QStringLiteral("26001001"))),
                 QString());
        const QString slip = laidOut.simplified();
        // The out-patient company prices would give 2 x 11.00 + 4 x 9.00 = 58.00, so 62.00 also
        // shows that this patient is charged by other prices.
        for (const QString& expected :
             {QStringLiteral("No. 0012100"), QStringLiteral("Adm. No.: 26001001"),
              QStringLiteral("Sterile water for injection 10 mL vial"),
              QStringLiteral("Co-trimoxazole 800/160 mg tablet"), QStringLiteral("TOTAL AMOUNT 62.00"),
              QStringLiteral("Original Copy")})
            QVERIFY2(slip.contains(expected), qPrintable(expected + QStringLiteral(" not in: ") + slip));

        // The reprint reads the same as the slip.
        const QList<double> amounts =
            testrows::slipAmounts(c(), QStringLiteral("0012100"), QStringLiteral("26001001"));
        // The flag is true for the in-patient's reprint and false for the out-patient's; an empty
        // result means that no difference was found.
        QCOMPARE(testsupport::reprintDiffers(spool(), true, QStringLiteral("26001001"), QStringLiteral("0012100"),
                                             laidOut, amounts,
                                             {QStringLiteral("Station:"), QStringLiteral("Issued by:")}),
                 QString());

        const QStringList listed =
            listedCodes<frmListPosted>(QStringLiteral("frmListPosted"), QStringLiteral("26001001"));
        for (const char* code : {"14004", "20501"})
            QVERIFY2(listed.contains(QStringLiteral("0012100 ") + QLatin1String(code)),
                     qPrintable(listed.join(QLatin1Char(','))));
    }
};

// The class with Q_OBJECT is defined in a source file, so its generated moc code is included after
// it.
PHARMACY_TEST_MAIN(TestChargeSaveDemo)
#include "tst_chargesavedemo.moc"
