// The in-patient company-medicine screen as a pharmacist uses it: the
// admission look-up with its billing checks, the mark-up the lines are
// priced by, the quantity commit with its stock prompt, the save with the
// rows it writes, and the printed slip; opened from the main window's menu.

#include <QTest>

#include "companymeds/CompanyScreens.h"
#include "companymeds/frmEntryMarkup.h"
#include "mainwindow/PharmaCommands.h"
#include "platform/ui/Screens.h"
#include "posting/ChargeSlipPosting.h"
#include "records/frmPriceInOut.h"
#include "tests/companymeds/CompanyFixture.h"
#include "tests/records/PostedFixture.h"
#include "tests/support/DbTestCase.h"
#include "tests/support/Printouts.h"

using namespace testsupport;
using namespace companyfixture;
using namespace mdlMain;

namespace {

const Expected kPatientsMed{posting::kPatientsMedNotice, ui::vbInformation, QStringLiteral("Message")};
const Expected kNoMarkUp{QStringLiteral("Please enter the mark-up percentage."), ui::vbInformation,
                         QStringLiteral("MARK-UP")};

}  // namespace

class TestCompanyEntryIP : public DbTestCase {
    Q_OBJECT

    void prepare() override { fillCompanies(tdb->owner()); }
    void started() override { postedfixture::clearSpool(tdb->spoolFolder()); }

    frmEntryMarkup& screen() { return openScreen<frmEntryMarkup>(c()); }
    void find(frmEntryMarkup& f, const QString& typed) { typeAndEnter(f.controls().txtFind, typed); }
    frmEntryMarkup& withAdmission(const QString& admission, const QList<Expected>& messages = {}) {
        return openWithPatient<frmEntryMarkup>(c(), &frmEntryMarkup::Controls::txtFind, admission, messages);
    }
    // The admission accepted, the mark-up typed.
    frmEntryMarkup& ready(const QString& markUp = QStringLiteral("15")) {
        frmEntryMarkup& f = withAdmission(kAdmNoClass);
        f.controls().txtMarkUp->setText(markUp);
        return f;
    }
    QLabel* info(frmEntryMarkup& f, int i) { return f.controls().lblPatInfo[i]; }

private Q_SLOTS:
    // ---- Opening and the admission look-up.

    void opening() {
        frmEntryMarkup& f = screen();
        QCOMPARE(f.Caption(), QStringLiteral("COMPANY MEDICINES (DIFFERENT MARKUP)"));
        QVERIFY(!f.grid().flexMSEntry()->isEnabled());
        for (QPushButton* b : {f.shell().cmdSave, f.shell().cmdPrintSave, f.shell().cmdClearRow})
            QVERIFY(!b->isEnabled());
        QVERIFY(!f.shell().cmdPrintBarCode->isVisible());
        QCOMPARE(f.grid().flexMSEntry()->Cols(), 14);
        QCOMPARE(f.grid().flexMSEntry()->TextMatrix(0, 9).trimmed(), QStringLiteral("MarkUpOut"));
        QVERIFY(f.controls().txtMarkUp->text().isEmpty());
    }

    // The checks in their order; the pharmacy's switch that lets the manual
    // screens go on after a question plays no part here.
    void admissionLookUp_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("supervisor");  // -1 not asked, 0 closed, 1 approves
        QTest::addColumn<QList<Expected>>("messages");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("findAfter");
        const QList<Expected> none;
        const Expected lateRefusal{posting::kLateChargesRefusal, ui::vbInformation, kMessage};
        QTest::newRow("open") << kAdmNoClass << -1 << none << true << " " + kAdmNoClass;
        QTest::newRow("open, tagged under patients med")
            << kAdmOpen << -1 << QList<Expected>{kPatientsMed} << true << " " + kAdmOpen;
        QTest::newRow("typed with dashes: normalised")
            << "26-100007" << -1 << none << true << " " + kAdmNoClass;
        QTest::newRow("no such admission")
            << "26999999" << -1 << QList<Expected>{{posting::kAdmissionNotFound, ui::vbInformation, {}}}
            << false << "26999999";
        QTest::newRow("bill closed today")
            << kAdmToday << -1 << QList<Expected>{{posting::kBilledTodayRefusal, ui::vbInformation, kMessage}}
            << false << kAdmToday;
        QTest::newRow("discharged, not open for late charges")
            << kAdmNoLate << -1 << QList<Expected>{lateRefusal} << false << kAdmNoLate;
        // Approved, a billed patient skips the cash-basis check.
        QTest::newRow("billed, supervisor approves") << kAdmBilled << 1 << none << true << " " + kAdmBilled;
        QTest::newRow("billed, refused")
            << kAdmBilled << 0 << QList<Expected>{{posting::kClosedBillRefusal, ui::vbInformation, kMessage}}
            << false << kAdmBilled;
        QTest::newRow("cleared by the pharmacy")
            << kAdmCleared << -1 << QList<Expected>{{posting::kClearedRefusal, ui::vbInformation, kMessage}}
            << false << kAdmCleared;
        QTest::newRow("cash basis: warned, still told of the tag, the number emptied")
            << kAdmCash << -1
            << QList<Expected>{{posting::CashBasisRefusal(QStringLiteral("Admitted, %1 Santos").arg(kAdmCash),
                                                          kAdmCash),
                                ui::vbCritical, QStringLiteral("WARNING")},
                               kPatientsMed}
            << false << "";
    }
    void admissionLookUp() {
        QFETCH(QString, typed);
        QFETCH(int, supervisor);
        QFETCH(QList<Expected>, messages);
        QFETCH(bool, accepted);
        frmEntryMarkup& f = screen();
        const QString problems =
            lookUpAnswered(tdb->owner(), true, supervisor, messages, [&] { find(f, typed); });
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
        QTEST(f.controls().txtFind->text(), "findAfter");
        QCOMPARE(f.grid().flexMSEntry()->isEnabled(), accepted);
        if (!accepted) {
            QVERIFY(info(f, 2)->text().isEmpty());
            QVERIFY(f.patientShown().AdmissionNumber.isEmpty());
            return;
        }
        const QString admission = f.controls().txtFind->text().trimmed();
        QCOMPARE(f.patientShown().AdmissionNumber, admission);
        QCOMPARE(info(f, 0)->text(), QStringLiteral(" H-") + admission);
        QCOMPARE(info(f, 2)->text(), QStringLiteral(" Admitted, %1 Santos").arg(admission));
        QCOMPARE(info(f, 3)->text(), QStringLiteral(" Dr. Alfredo M. Yap"));
        QCOMPARE(info(f, 5)->text(), QStringLiteral(" 0012345"));
        QCOMPARE(info(f, 7)->text(),
                 admission == kAdmOpen ? QStringLiteral(" Maxicare") : QStringLiteral(" "));
        QCOMPARE(f.controls().txtDocCode->text(), QStringLiteral("D0031"));
        QCOMPARE(f.grid().Row(), 1);
        QCOMPARE(f.grid().Col(), 1);
        QVERIFY(!f.controls().cmdFind->isEnabled());
    }

    // A refused look-up leaves the patient shown as the one the lines are
    // charged to, and the supervisor who approved another patient's closed
    // bill approves nothing of this one's slip.
    void refusalsAndApprovals() {
        frmEntryMarkup& f = screen();
        QString problems = lookUpAnswered(tdb->owner(), false, 0,
                                          {{posting::kClosedBillRefusal, ui::vbInformation, kMessage}},
                                          [&] { find(f, kAdmBilled); });
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
        QVERIFY(f.patientShown().AdmissionNumber.isEmpty());
        problems = lookUpAnswered(tdb->owner(), false, 1, {}, [&] { find(f, kAdmBilled); });
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
        QCOMPARE(f.patientShown().AdmissionNumber, kAdmBilled);

        Messages m;
        m.expect(posting::kBilledTodayRefusal);
        find(f, kAdmToday);
        VERIFY_MESSAGES(m);
        QCOMPARE(f.patientShown().AdmissionNumber, kAdmBilled);
        QCOMPARE(info(f, 2)->text(), QStringLiteral(" Admitted, %1 Santos").arg(kAdmBilled));
        QCOMPARE(f.controls().txtFind->text(), QLatin1Char(' ') + kAdmBilled);
        m.expect(posting::kAdmissionNotFound);
        find(f, QStringLiteral("26999999"));
        VERIFY_MESSAGES(m);
        QCOMPARE(f.controls().txtFind->text(), QLatin1Char(' ') + kAdmBilled);

        // Saved for the billed patient: approved by the supervisor.
        f.controls().txtMarkUp->setText(QStringLiteral("15"));
        enterLine(f, 1, kAmox, QStringLiteral("TID"), QStringLiteral("3"));
        QVERIFY(f.shell().cmdSave->isEnabled());
        f.shell().cmdSave->click();
        settle();
        QCOMPARE(c().scalar(QStringLiteral("SELECT VerifyID FROM Inventory.tbInvStockcard WHERE IdNum = ?"),
                            {kAdmBilled})
                     .toString(),
                 QStringLiteral("2001"));

        // The next patient needed nobody's approval: his lines name none.
        find(f, kAdmNoClass);
        f.controls().txtMarkUp->setText(QStringLiteral("15"));
        enterLine(f, 1, kAmox, QStringLiteral("TID"), QStringLiteral("1"));
        f.shell().cmdSave->click();
        settle();
        QVERIFY(c().scalar(QStringLiteral("SELECT VerifyID FROM Inventory.tbInvStockcard WHERE IdNum = ?"),
                           {kAdmNoClass})
                    .isNull());
    }

    // ---- The mark-up and the prices.

    // Without a mark-up that reads as one, neither the look-up nor the
    // commit does anything; the box gets the focus.
    void markUpRequired_data() {
        QTest::addColumn<QString>("markUp");
        QTest::addColumn<bool>("taken");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("letters") << "abc" << false;
        QTest::newRow("number and letters") << "15x" << false;
        QTest::newRow("with a per-cent sign") << "15%" << true;
    }
    void markUpRequired() {
        QFETCH(QString, markUp);
        QFETCH(bool, taken);
        frmEntryMarkup& f = ready(markUp);
        Messages m;
        if (!taken) expectAll(m, {kNoMarkUp, kNoMarkUp});
        lookUpCell(f, 1, 1, kAmox);
        QCOMPARE(cell(f, 1, 1), taken ? kAmox : QString());
        QCOMPARE(cell(f, 1, 8), taken ? QStringLiteral("11.5") : QString());
        f.entryLines().line(2).code = kSaline;
        f.entryLines().line(2).stock = 40;
        commitCell(f, 2, 4, QStringLiteral("2"));
        QCOMPARE(cell(f, 2, 4), taken ? QStringLiteral("2") : QString());
        VERIFY_MESSAGES(m);
        if (!taken) QCOMPARE(focused(f), f.controls().txtMarkUp);
    }

    // Each line keeps the mark-up it was priced with; the item's list cost
    // (not its fixed charge) is what the mark-up raises.
    void prices() {
        frmEntryMarkup& f = ready(QStringLiteral("15"));
        enterLine(f, 1, kAmox, QStringLiteral("TID"), QStringLiteral("3"));
        f.controls().txtMarkUp->setText(QStringLiteral("3"));
        enterLine(f, 2, kSaline, QStringLiteral("OD"), QStringLiteral("2"));
        enterLine(f, 3, kGenericItem, QStringLiteral("OD"), QStringLiteral("4"));
        const QList<QStringList> expected{{"11.5", "11.5", "15", "15", "10", "34.50"},
                                          {"10.403", "10.403", "3", "3", "10.1", "20.81"},
                                          {"0", "0", "3", "3", "0", "0.00"}};
        for (int row = 1; row <= 3; ++row) {
            QStringList shown;
            for (int col : {8, 9, 10, 11, 13, 6}) shown << cell(f, row, col);
            QCOMPARE(shown, expected.at(row - 1));
        }
        QCOMPARE(info(f, 6)->text(), QStringLiteral(" 55.31"));
    }

    // A price changed on a line's amount: Proceed takes the new price and
    // amount, the mark-up price stays for the dialog to show; a dialog
    // closed without Proceed leaves the line as it was.
    void priceOverride_data() {
        QTest::addColumn<bool>("proceed");
        QTest::addColumn<QStringList>("line");
        QTest::newRow("proceeded") << true << QStringList{"14", "11.5", "42.00"};
        QTest::newRow("closed") << false << QStringList{"11.5", "11.5", "34.50"};
    }
    void priceOverride() {
        QFETCH(bool, proceed);
        QFETCH(QStringList, line);
        gAllowPriceChange = true;
        frmEntryMarkup& f = ready(QStringLiteral("15"));
        enterLine(f, 1, kAmox, QStringLiteral("TID"), QStringLiteral("3"));
        f.grid().flexMSEntry()->setRow(1);
        f.grid().flexMSEntry()->setCol(6);
        Modals modals;
        double shownPrice = 0;
        modals.on(QStringLiteral("frmPriceInOut"), [&](ui::Form& d) {
            shownPrice = frmPriceInOut::instance().ItemPrice;
            typeInto(d, QStringLiteral("txtNewPrice"), QStringLiteral("14"));
            if (proceed)
                click(d, QStringLiteral("imgProceed(0)"));
            else
                d.window()->close();
        });
        f.flexMSEntry_DblClick();
        settle();
        VERIFY_MODALS(modals);
        QCOMPARE(shownPrice, 11.5);
        QCOMPARE((QStringList{cell(f, 1, 8), cell(f, 1, 9), cell(f, 1, 6)}), line);
    }

    // ---- The quantity commit.

    // Beyond the stock the prompt asks; its answer stays with the line for
    // the save to log, and a substitute meets the look-up's refusals
    // before it takes the line (then priced at the mark-up).
    void stockPrompt() {
        frmEntryMarkup& f = ready();
        enterLine(f, 1, kSaline, QStringLiteral("OD"), QStringLiteral("2"));
        lookUpCell(f, 2, 1, kAmox);

        // Proceed, chosen from the keyboard.
        Modals modals;
        modals.on(QStringLiteral("frmOverStock"),
                  [](ui::Form& p) { click(p, QStringLiteral("imgProceed(1)")); });
        modals.on(QStringLiteral("frmOverQty"), [](ui::Form& p) { click(p, QStringLiteral("imgYes(0)")); });
        commitCell(f, 2, 4, QStringLiteral("101"));
        VERIFY_MODALS(modals);
        QCOMPARE(cell(f, 2, 4), QStringLiteral("101"));
        QCOMPARE(cell(f, 2, 12), QStringLiteral("Proceed With Transaction"));

        // A substitute already on another line, or set to inactive (by the
        // time it is taken), is refused and the quantity is not taken.
        struct Refusal {
            QString picked;
            bool deactivated;
            Expected message;
        };
        for (const Refusal& r :
             {Refusal{kSaline, false, {posting::kDuplicateItem, ui::vbExclamation, {}}},
              Refusal{kGenericItem, true, {posting::kInactiveItem, ui::vbInformation, kMessage}}}) {
            Modals substitute;
            substitute.on(QStringLiteral("frmOverStock"),
                          [](ui::Form& p) { click(p, QStringLiteral("imgFind(0)")); });
            substitute.on(QStringLiteral("frmDrugList"), [&](ui::Form& p) {
                typeInto(p, QStringLiteral("txtSearch"), r.picked);
                if (r.deactivated)
                    tdb->owner().execute(
                        QStringLiteral("UPDATE Inventory.tbInvMaster SET Status = 1 WHERE ItemID = ?"),
                        {r.picked});
                click(p, QStringLiteral("cmdOK"));
            });
            // The large quantity is still put to the pharmacist; a Yes does
            // not take the refused substitute's quantity either.
            substitute.on(QStringLiteral("frmOverQty"),
                          [](ui::Form& p) { click(p, QStringLiteral("imgYes(0)")); });
            Messages m;
            expectAll(m, {r.message});
            commitCell(f, 2, 4, QStringLiteral("150"));
            VERIFY_MODALS(substitute);
            VERIFY_MESSAGES(m);
            QCOMPARE(cell(f, 2, 1), kAmox);
            QCOMPARE(cell(f, 2, 4), QStringLiteral("101"));
            QCOMPARE(cell(f, 2, 12), QStringLiteral("Find Substitute Drug"));
        }
        tdb->owner().execute(QStringLiteral("UPDATE Inventory.tbInvMaster SET Status = 0 WHERE ItemID = ?"),
                             {kGenericItem});

        // An acceptable substitute takes the line at its own mark-up price.
        Modals substitute;
        substitute.on(QStringLiteral("frmOverStock"),
                      [](ui::Form& p) { click(p, QStringLiteral("imgFind(0)")); });
        substitute.on(QStringLiteral("frmDrugList"), pick(kGenericItem));
        substitute.on(QStringLiteral("frmOverQty"),
                      [](ui::Form& p) { click(p, QStringLiteral("imgYes(0)")); });
        commitCell(f, 2, 4, QStringLiteral("150"));
        VERIFY_MODALS(substitute);
        QCOMPARE(cell(f, 2, 1), kGenericItem);
        QCOMPARE(cell(f, 2, 2), QStringLiteral("Cotrimoxazole 500 mg"));
        QCOMPARE(cell(f, 2, 4), QStringLiteral("150"));
        QCOMPARE(cell(f, 2, 8), QStringLiteral("0"));
        QCOMPARE(cell(f, 2, 5), QStringLiteral("60"));
    }

    // ---- Saving.

    // The save posts the slip, empties the screen and runs once; the print
    // rows of an earlier print are not its business.
    void save() {
        frmEntryMarkup& f = ready();
        enterLine(f, 1, kAmox, QStringLiteral("TID"), QStringLiteral("3"));
        enterLine(f, 2, kSaline, QStringLiteral("OD"), QStringLiteral("2"));
        Messages none;
        f.shell().cmdSave->click();
        settle();
        VERIFY_MESSAGES(none);
        QCOMPARE(stockCard(c()),
                 (QStringList{"0012345 26100007 10001 3 34.50 TID", "0012345 26100007 10002 2 23.23 OD"}));
        QCOMPARE(companyRecords(c()),
                 (QStringList{"0012345 H-26100007 26100007 10001 11.5 3 34.50 15 10.00",
                              "0012345 H-26100007 26100007 10002 11.615 2 23.23 15 10.10"}));
        // A second Save of the slip writes nothing.
        f.cmdSave_Click();
        settle();
        QCOMPARE(stockCard(c()).size(), 2);
        QVERIFY(f.isSaved);
        QVERIFY(f.controls().txtFind->text().isEmpty());
        QVERIFY(info(f, 2)->text().isEmpty());
        QVERIFY(cell(f, 1, 1).isEmpty());
        QVERIFY(!f.grid().flexMSEntry()->isEnabled());
        QVERIFY(!f.shell().cmdSave->isEnabled());
    }

    // A line the save could not post stays on the screen; once its item is
    // stocked again, Save posts it under a slip of its own, shows that
    // slip's number and says it.
    void lineLeftSavedLater() {
        frmEntryMarkup& f = ready();
        enterLine(f, 1, kAmox, QStringLiteral("TID"), QStringLiteral("3"));
        enterLine(f, 2, kSaline, QStringLiteral("OD"), QStringLiteral("2"));
        const QString location = gLocationID;
        c().execute(QStringLiteral("UPDATE Inventory.tbInvent SET LocationID = 'X' WHERE ItemID = ?"),
                    {kSaline});
        Messages m;
        m.expect(companymeds::NotPostedMessage({2}));
        f.cmdSave_Click();
        settle();
        VERIFY_MESSAGES(m);
        QCOMPARE(stockCard(c()), QStringList{"0012345 26100007 10001 3 34.50 TID"});
        QVERIFY(cell(f, 1, 1).isEmpty());
        QCOMPARE(cell(f, 2, 1), kSaline);

        c().execute(QStringLiteral("UPDATE Inventory.tbInvent SET LocationID = ? WHERE ItemID = ?"),
                    {location, kSaline});
        QVERIFY(f.shell().cmdSave->isEnabled());
        m.expect(posting::SavedUnderSlipMessage(QStringLiteral("0012346")), ui::vbInformation,
                 QStringLiteral("Message"));
        f.shell().cmdSave->click();
        settle();
        VERIFY_MESSAGES(m);
        QCOMPARE(stockCard(c()),
                 (QStringList{"0012345 26100007 10001 3 34.50 TID", "0012346 26100007 10002 2 23.23 OD"}));
        QVERIFY(cell(f, 2, 1).isEmpty());
    }

    // What stops a save before anything is written.
    void saveRefused_data() {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("dosage");
        QTest::addColumn<Expected>("message");
        QTest::newRow("a line of quantity 0")
            << "0"
            << "OD" << Expected{companymeds::kZeroValueWarning, ui::vbCritical, QStringLiteral("WARNING")};
        QTest::newRow("a line without dosage")
            << "2"
            << ""
            << Expected{QStringLiteral("Entries has incomplete information.  Please check."),
                        ui::vbExclamation,
                        {}};
    }
    void saveRefused() {
        QFETCH(QString, quantity);
        QFETCH(QString, dosage);
        QFETCH(Expected, message);
        frmEntryMarkup& f = ready();
        enterLine(f, 1, kAmox, dosage, quantity);
        Messages m;
        expectAll(m, {message});
        f.cmdSave_Click();
        settle();
        VERIFY_MESSAGES(m);
        QVERIFY(stockCard(c()).isEmpty());
        QVERIFY(!f.isSaved);
        QCOMPARE(cell(f, 1, 1), kAmox);
    }

    // ---- Printing.

    // Print saves the slip and prints what was posted under it, once; the
    // screen is emptied and the next slip starts on its first line.
    void print() {
        gHospitalName = QStringLiteral("San Isidro General Hospital");
        frmEntryMarkup& f = ready();
        enterLine(f, 1, kAmox, QStringLiteral("TID"), QStringLiteral("3"));
        enterLine(f, 2, kSaline, QStringLiteral("OD"), QStringLiteral("2"));
        Messages none;
        f.shell().cmdPrintSave->click();
        settle();
        VERIFY_MESSAGES(none);
        QCOMPARE(stockCard(c()).size(), 2);
        const QString text = onlySpooledText(tdb->spoolFolder());
        for (const QString& part :
             {QStringLiteral("No. 0012345"), QStringLiteral("Admitted, 26100007 Santos"), kAdmNoClass,
              QStringLiteral("Amoxicillin 500 mg"), QStringLiteral("34.50"), QStringLiteral("Original Copy"),
              QStringLiteral("San Isidro General Hospital"), QStringLiteral("Maria L. Santos")})
            QVERIFY2(text.contains(part), qPrintable(part));
        QVERIFY(f.isPrinted);
        QVERIFY(f.controls().txtFind->text().isEmpty());
        QVERIFY(cell(f, 1, 1).isEmpty());
        QCOMPARE(f.grid().flexMSEntry()->Row(), 1);
        QCOMPARE(f.grid().flexMSEntry()->Col(), 1);

        // Once printed, Print does nothing until the next look-up.
        f.controls().txtDocCode->setText(QStringLiteral("D0031"));
        f.cmdPrintSave_Click();
        settle();
        VERIFY_MESSAGES(none);
        QCOMPARE(spooledPdfs(tdb->spoolFolder()).size(), 1);
    }

    // Nothing prints without a requesting doctor, or when the save posted
    // nothing; the lines stay.
    void nothingPrinted() {
        frmEntryMarkup& f = ready();
        enterLine(f, 1, kAmox, QStringLiteral("TID"), QStringLiteral("3"));
        f.controls().txtDocCode->clear();
        Messages m;
        m.expect(QStringLiteral("pls add requesting doctor.."), ui::vbInformation, QStringLiteral("Message"));
        f.cmdPrintSave_Click();
        settle();
        VERIFY_MESSAGES(m);
        QCOMPARE(focused(f), f.controls().txtDocCode);

        // The item is gone from the pharmacy's stock list by the time of
        // saving: nothing is posted, and nothing printed.
        f.controls().txtDocCode->setText(QStringLiteral("D0031"));
        c().execute(QStringLiteral("DELETE FROM Inventory.tbInvent WHERE ItemID = ?"), {kAmox});
        m.expect(companymeds::NotPostedMessage({1}));
        f.cmdPrintSave_Click();
        settle();
        VERIFY_MESSAGES(m);
        QVERIFY(spooledPdfs(tdb->spoolFolder()).isEmpty());
        QCOMPARE(cell(f, 1, 1), kAmox);
        QVERIFY(!f.isSaved && !f.isPrinted && !f.isPrintMode);
    }

    // The values the slip is given, read back from a report that prints
    // each of its parameter fields.
    void slipValues() {
        QTemporaryDir folder;
        const QStringList names{
            "NAME",         "ADMNUM",          "HOSPNUM",     "ROOM",    "ENCODER", "ISSUEDBY", "TRANSTYPE",
            "INPUTUSERID",  "REFNUM",          "DOCTOR",      "COMPANY", "STATION", "AGE",      "SEX",
            "HOSPITALNAME", "HOSPITALADDRESS", "DATEREQUEST", "PACKAGE", "POSITION"};
        writeTextFile(folder.path(), QStringLiteral("ChargeSlip.rpt"), parameterReport(names));
        gReportPath = folder.path();
        gHospitalName = QStringLiteral("San Isidro General Hospital");
        gHospitalAddress = QStringLiteral("Manila");
        gPosition = QStringLiteral("Pharmacist");
        frmEntryMarkup& f = ready();
        enterLine(f, 1, kAmox, QStringLiteral("TID"), QStringLiteral("3"));
        f.shell().cmdPrintSave->click();
        settle();
        const QString text = onlySpooledText(tdb->spoolFolder());
        const QStringList expected{"NAME=[Admitted, 26100007 Santos]",
                                   "ADMNUM=[26100007]",
                                   "HOSPNUM=[H-26100007]",
                                   "ROOM=[999]",
                                   "ENCODER=[Maria L. Santos]",
                                   // Who posted the lines, as the reprint names him (this
                                   // user has no name in the dispenser file).
                                   "ISSUEDBY=[1001]",
                                   "TRANSTYPE=[Original Copy]",
                                   "INPUTUSERID=[" + gHostID + "]",
                                   "REFNUM=[0012345]",
                                   "DOCTOR=[Dr. Alfredo M. Yap]",
                                   "STATION=[2W - 2nd Floor West]",
                                   "SEX=[F]",
                                   "HOSPITALNAME=[San Isidro General Hospital]",
                                   "HOSPITALADDRESS=[Manila]",
                                   "DATEREQUEST=[03/09/2026",
                                   "POSITION=[Pharmacist]"};
        for (const QString& e : expected) QVERIFY2(text.contains(e), qPrintable(e + "\n" + text));
    }

    // ---- The main window's command.

    void openedFromTheMenu() {
        companymeds::registerScreens();
        const mainwindow::Command* command = mainwindow::findCommand(QStringLiteral("mnuCompanyMeds"));
        QVERIFY(command);
        QVERIFY(ui::isScreenAvailable(command->screen));
        startLibraries(c());
        Modals modals;
        bool wasEmpty = false;
        modals.on(QStringLiteral("frmEntryMarkup"), [&](ui::Form& form) {
            auto& f = static_cast<frmEntryMarkup&>(form);
            wasEmpty = f.controls().txtFind->text().isEmpty() && !f.grid().flexMSEntry()->isEnabled();
            f.cmdClose_Click();
        });
        ui::openScreen(command->screen, command->properties, command->modeless);
        VERIFY_MODALS(modals);
        QVERIFY(wasEmpty);
    }
};

PHARMACY_TEST_MAIN(TestCompanyEntryIP)
#include "tst_companyentryip.moc"
