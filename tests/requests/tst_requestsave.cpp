// The request screens' commit, save and prints as a pharmacist uses them:
// a quantity committed through the stock and large-line prompts, the
// save's refusals with their exact messages (nothing written, the screen
// left open), a plain Save posting and closing, Print/Save printing a slip
// per walk (and, for client QJ, the out-patient's prescription), the
// bar-code layout, and the demo hospital's ward filled from the main
// window's list.

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "core/frmShift.h"
#include "core/mdlMain.h"
#include "core/mdlMainSettings.h"
#include "mainwindow/frmPharma.h"
#include "platform/libraries/DrugCatalog.h"
#include "platform/libraries/DrugPicker.h"
#include "platform/ui/FlexGrid.h"
#include "posting/ChargeSlipPosting.h"
#include "posting/EntryShellRules.h"
#include "posting/SaveChecks.h"
#include "records/PostedSlipReprint.h"
#include "records/frmListPosted.h"
#include "requests/RequestPosting.h"
#include "requests/RequestScreens.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/records/ReprintCompare.h"
#include "tests/requests/RequestFixture.h"
#include "tests/support/DbTestCase.h"
#include "tests/support/HeldFolder.h"
#include "tests/support/Printouts.h"

using namespace testsupport;
using namespace requestfixture;
using namespace requests;

namespace {

QString cell(NurseRequestForm& f, int row, int col) {
    return f.grid().flexMSEntry()->TextMatrix(row, col);
}

QPushButton* button(NurseRequestForm& f, const char* name) {
    return f.window()->findChild<QPushButton*>(QLatin1String(name));
}

QStringList printed(const QString& folder) {
    QStringList texts;
    for (const QString& f : spooledPdfs(folder)) texts << pdfText(QDir(folder).filePath(f));
    return texts;
}

void clearSpool(const QString& folder) {
    QDir spool(folder);
    for (const QString& f : spooledPdfs(folder)) spool.remove(f);
}

// The generic requests wait for another day; the others are issued as
// asked and Print/Save posts and prints them.
void printSaveAsAsked(NurseRequestForm& f) {
    for (RequestLine& l : f.lines().lines())
        if (l.genericRequest || l.unavailable) l.state = LineState::Delayed;
    f.refreshLines();
    // Entering the grid enables the save buttons.
    f.grid().flexMSEntry()->setFocus();
    settle();
    button(f, "cmdPrintSave")->click();
    settle();
}

int scalar(db::Connection& c, const QString& sql) {
    return c.scalar(sql).toInt();
}

}  // namespace

class TestRequestSave : public DbTestCase {
    Q_OBJECT

    QTemporaryDir clientReports;

    QString spool() const { return tdb->spoolFolder(); }

    // The demo hospital in place of the small one, with its settings.
    void loadDemoHospital() {
        tdb->reset();
        tdb->loadDemo();
        QVERIFY(mdlMain::LoadHospitalInfo());
        mdlMain::LoadPharmaSettings();
        requests::registerScreens();
        startSession();
        frmShift::instance().Shift = 2;
    }

    void prepare() override {
        fill(c());
        insert(c(), {request("R1", kAdmission, "2W", "AMOX500", 21, 1),
                     request("R2", kAdmission, "2W", "PNSS1L", 2, 2),
                     request("R3", kVisit, "ER", "AMOX500", 21, 1),
                     request("R4", kVisit, "ER", "ASCO500", 4, 2, false, "D2")});
    }
    void started() override {
        startSession(c());
        frmShift::instance().Shift = 2;
        mdlMain::gMaxReceiptEntry = 15;
        QFile::copy(qEnvironmentVariable("PHARMACY_REPORTS_DIR") + QStringLiteral("/QJ/DocPrescription.rpt"),
                    QDir(clientReports.path()).filePath(QStringLiteral("DocPrescription.rpt")));
        mdlMain::gClientReportPath = clientReports.path();
        clearSpool(spool());
    }

private Q_SLOTS:
    // ---- The quantity commit, by the prompts' answers.
    void commitQuantity_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stockAnswer");
        QTest::addColumn<QString>("largeAnswer");
        QTest::addColumn<QString>("issued");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("total");
        QTest::newRow("within the stock") << 1 << "10"
                                          << ""
                                          << ""
                                          << "10"
                                          << "125.00"
                                          << ""
                                          << " 140.00";
        QTest::newRow("beyond the stock, proceed, large yes") << 1 << "1300"
                                                              << "imgProceed(0)"
                                                              << "imgYes(0)"
                                                              << "1300"
                                                              << "16250.00"
                                                              << "Proceed With Transaction"
                                                              << " 16265.00";
        QTest::newRow("beyond the stock, cancel") << 1 << "1300"
                                                  << "imgCancel(0)"
                                                  << ""
                                                  << "21"
                                                  << "262.50"
                                                  << "Cancel"
                                                  << "";
        QTest::newRow("large line, no") << 1 << "101"
                                        << ""
                                        << "imgNo(0)"
                                        << "21"
                                        << "262.50"
                                        << ""
                                        << "";
        QTest::newRow("fixed charge") << 2 << "4"
                                      << ""
                                      << ""
                                      << "4"
                                      << "30.00"
                                      << ""
                                      << " 292.50";
    }
    void commitQuantity() {
        QFETCH(int, row);
        QFETCH(QString, typed);
        QFETCH(QString, stockAnswer);
        QFETCH(QString, largeAnswer);
        NurseRequestForm& f = focused(true);
        const QString totalBefore = header(f, 6);
        Modals modals;
        if (!stockAnswer.isEmpty())
            modals.on(QStringLiteral("frmOverStock"), [stockAnswer](ui::Form& p) { click(p, stockAnswer); });
        if (!largeAnswer.isEmpty())
            modals.on(QStringLiteral("frmOverQty"), [largeAnswer](ui::Form& p) { click(p, largeAnswer); });
        enterAt(f, row, 5, typed);
        VERIFY_MODALS(modals);
        QTEST(cell(f, row, 5), "issued");
        QTEST(cell(f, row, 7), "amount");
        QTEST(cell(f, row, 23), "choice");
        QFETCH(QString, total);
        QCOMPARE(header(f, 6), total.isEmpty() ? totalBefore : total);
        if (total.isEmpty()) {
            // Refused: the editor stays over the cell with what was typed.
            QVERIFY(f.grid().txtEntry()->isVisible());
            QCOMPARE(f.grid().Row(), row);
            QCOMPARE(f.grid().Col(), 5);
            QCOMPARE(f.grid().txtEntry()->text(), typed);
        }
        f.entrySaved = true;
        f.Unload(ui::vbFormCode);
    }

    // A substitute picked at the stock prompt takes the line: its code,
    // description, stock, prices and fixed charge are the new item's, the
    // quantity and the request stay.
    void substitute() {
        mdlMain::gListDrugs = std::make_unique<DrugPicker>(DrugPicker::Mode::ByBrand);
        mdlMain::gListDrugs->InitConnection(c().connectionString());
        NurseRequestForm& f = focused(true);
        Modals modals;
        modals.on(QStringLiteral("frmOverStock"),
                  [](ui::Form& p) { click(p, QStringLiteral("imgFind(0)")); });
        modals.on(QStringLiteral("frmDrugList"), [](ui::Form& p) {
            typeInto(p, QStringLiteral("txtSearch"), QStringLiteral("CEFU"));
            click(p, QStringLiteral("cmdOK"));
        });
        // The large line is confirmed at the new item's price.
        modals.on(QStringLiteral("frmOverQty"), [](ui::Form& p) { click(p, QStringLiteral("imgYes(0)")); });
        enterAt(f, 1, 5, QStringLiteral("1300"));
        VERIFY_MODALS(modals);
        QStringList shown;
        for (int col : {1, 2, 5, 6, 7, 9, 10, 20, 21, 23}) shown << cell(f, 1, col);
        QCOMPARE(shown, QStringList({"CEFU750", "Cefuroxime tablet", "1300", "150", "240500.00", "185", "R1",
                                     "172.5", "185", "Find Substitute Drug"}));
        f.entrySaved = true;
        f.Unload(ui::vbFormCode);
    }

    // ---- The save's refusals: the message, nothing written, the screen
    // open with its lines.
    void saveRefusals_data() {
        QTest::addColumn<QString>("setUp");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("title");
        const QString none = ui::programTitle();
        QTest::newRow("no doctor") << "doctor" << posting::kAddDoctor << int(ui::vbInformation) << "Message";
        QTest::newRow("large amounts, no")
            << "large" << posting::kLargeAmounts << int(ui::vbYesNo) << "MESSAGE";
        QTest::newRow("stock below the quantity") << "stock"
                                                  << "Amoxicillin tablet ==> Stock is not available to fill "
                                                     "Prescription. Please enter quantity not "
                                                     "greater than the stock onhand."
                                                  << int(ui::vbInformation) << none;
        QTest::newRow("zero value") << "zero" << posting::kZeroValues << int(ui::vbCritical) << "WARNING";
        QTest::newRow("invalid password")
            << "validation" << posting::kInvalidPassword << int(ui::vbInformation) << "MESSAGE";
        QTest::newRow("incomplete") << "incomplete" << posting::kIncomplete << int(ui::vbExclamation) << none;
        QTest::newRow("inactive drug")
            << "inactive" << posting::InactiveLineMessage(2) << int(ui::vbExclamation) << none;
    }
    void saveRefusals() {
        QFETCH(QString, setUp);
        QFETCH(QString, message);
        QFETCH(int, style);
        QFETCH(QString, title);
        Modals modals;
        if (setUp == QLatin1String("validation")) {
            mdlMain::gHasValidation = true;
            modals.on(QStringLiteral("frmDeletePassword"),
                      [](ui::Form& p) { p.Unload(ui::vbFormControlMenu); });
        }
        if (setUp == QLatin1String("stock")) {
            mdlMain::gAllowZeroOnHand = true;
            c().execute(
                QStringLiteral("UPDATE Inventory.tbInvent SET StockOnHand = 20 WHERE ItemID = 'AMOX500'"));
        }
        if (setUp == QLatin1String("large"))
            c().execute(QStringLiteral(
                "UPDATE Inventory.tbInvent SET SellingPriceIn = 300 WHERE ItemID = 'AMOX500'"));
        if (setUp == QLatin1String("zero"))
            c().execute(
                QStringLiteral("UPDATE Inventory.tbInvent SET SellingPriceIn = 0 WHERE ItemID = 'AMOX500'"));
        if (setUp == QLatin1String("incomplete"))
            c().execute(
                QStringLiteral("UPDATE Station.tbNurseCommunicationFile SET DosageID = NULL WHERE "
                               "RequestNum = 'R2'"));
        NurseRequestForm& f = openInPatient();
        if (setUp == QLatin1String("doctor")) f.controls().txtDocCode->clear();
        if (setUp == QLatin1String("inactive"))
            c().execute(
                QStringLiteral("UPDATE Inventory.tbInvMaster SET Status = 1 WHERE ItemID = 'PNSS1L'"));
        f.CancelledForm = true;
        Messages messages;
        messages.expect(message, style, title, ui::vbNo);
        f.cmdSave_Click();
        settle();
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        QVERIFY(f.isLoaded());
        QCOMPARE(scalar(c(), QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvStockcard")), 0);
        QCOMPARE(scalar(c(), QStringLiteral("SELECT COUNT(*) FROM Station.tbNurseCommunicationFile WHERE "
                                            "COALESCE(RecordStatus, '') <> ''")),
                 0);
        QCOMPARE(cell(f, 1, 1), QStringLiteral("AMOX500"));
        // The refusals before the approval leave CancelledForm alone; the
        // later ones set it False.
        const bool late = setUp == QLatin1String("incomplete") || setUp == QLatin1String("inactive");
        QCOMPARE(f.CancelledForm, !late);
        f.entrySaved = true;
        f.Unload(ui::vbFormCode);
    }

    // Another program holds the data folder, stopped in its save (in its
    // COMMIT, or in its writes with the next charge slip claimed), as the
    // pharmacist saves the requests: one wait and one box, and the slip
    // label says that the number is taken at the save, never the slip
    // shown, which that program may be taking.  Nothing is posted; once the
    // folder is free the save posts under the slip shown.
    void aHeldFolderCostsOneWaitAndOneBox_data() {
        QTest::addColumn<bool>("inItsWrites");
        QTest::newRow("in its COMMIT") << false;
        QTest::newRow("in its writes, the slip taken") << true;
    }
    void aHeldFolderCostsOneWaitAndOneBox() {
        if (tdb->settings().backend != db::Backend::SQLite) QSKIP("programs on a SQLite data folder");
        QFETCH(bool, inItsWrites);
        NurseRequestForm& f = focused(true);
        const QString shown = vb::Trim(header(f, 5));
        const HeldFolder::Pressed pressed = HeldFolder::pressWhileHeld(
            *tdb, HeldFolder::command(0, button(f, "cmdSave")), inItsWrites ? kClaimNextNumber : QString(),
            {QStringLiteral("DispensingChargeSlip")});
        QVERIFY2(pressed.oneWaitOneBox(), qPrintable(pressed.report()));
        QVERIFY(f.isLoaded());
        QCOMPARE(header(f, 5), QLatin1Char(' ') + posting::kNumberAtNextSave);
        QCOMPARE(scalar(c(), QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvStockcard")), 0);
        // (Save waits for the grid to enable it again, as after any failed
        // save of this screen.)
        Messages none;
        f.cmdSave_Click();
        settle();
        VERIFY_MESSAGES(none);
        QVERIFY(c().scalar(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvStockcard WHERE RefNum = ?"),
                           {shown})
                    .toInt() > 0);
    }

    // Another workstation served the screen's first request meanwhile, under
    // the slip number the out-patient screen shows: Save (or Print/Save) is
    // refused with what was done, nothing is posted or printed, and the
    // screen lists the line still waiting and shows the slip its next save
    // takes.  Its save then posts that line under that slip.
    void overtakenByAnotherWorkstation_data() {
        QTest::addColumn<bool>("inPatient");
        QTest::addColumn<bool>("printSave");
        QTest::newRow("in-patient, Save") << true << false;
        QTest::newRow("out-patient, Print/Save") << false << true;
    }
    void overtakenByAnotherWorkstation() {
        QFETCH(bool, inPatient);
        QFETCH(bool, printSave);
        const RequestScreen screen = inPatient ? RequestScreen::InPatient : RequestScreen::OutPatient;
        const QString first = inPatient ? QStringLiteral("R1") : QStringLiteral("R3");
        const QString left = inPatient ? QStringLiteral("PNSS1L") : QStringLiteral("ASCO500");
        NurseRequestForm& f = focused(inPatient);
        const QString shown = vb::Trim(header(f, 5));
        QCOMPARE(cell(f, 1, 1), QStringLiteral("AMOX500"));

        std::unique_ptr<db::Connection> other = anotherWorkstation(*tdb);
        RequestSaveHeader theirs = saveHeader(screen);
        theirs.employeeCode = QStringLiteral("2001");
        RequestLines served = linesOf(screen, {issuedLine(QStringLiteral("AMOX500"), first, 21, 262.5)});
        const QString taken =
            PostRequests(*other, SessionRequestRules(theirs), served, theirs, {}).slips.first();
        QCOMPARE(taken, shown);

        Messages messages;
        messages.expect(
            QStringLiteral("Request %1 was already served under charge slip %2.").arg(first, taken),
            ui::vbExclamation, QStringLiteral("Message"));
        if (printSave)
            button(f, "cmdPrintSave")->click();
        else
            f.cmdSave_Click();
        settle();
        VERIFY_MESSAGES(messages);
        QVERIFY(f.isLoaded());
        QVERIFY(spooledPdfs(spool()).isEmpty());
        QCOMPARE(scalar(c(), QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvStockcard")), 1);
        // What is left to do; the editor holds no text of the lines before.
        QCOMPARE(f.lines().lineCount(), 1);
        QCOMPARE(cell(f, 1, 1), left);
        QLineEdit* editor = f.grid().txtEntry();
        QVERIFY(!editor->isVisible() || editor->text() == cell(f, f.grid().Row(), f.grid().Col()));
        // Both screens show the slip their next save takes.
        const QString next = mdlMain::gDrug->Drug.Chargeslip.CurrentDispensingChargeSlip();
        QVERIFY(next != taken);
        QCOMPARE(header(f, 5), QLatin1Char(' ') + next);

        // Saved again, the line left goes out under that number, unannounced.
        f.cmdSave_Click();
        settle();
        VERIFY_MESSAGES(messages);
        QCOMPARE(scalar(c(), QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvStockcard")), 2);
        QCOMPARE(
            c().scalar(QStringLiteral("SELECT RefNum FROM Inventory.tbInvStockcard WHERE ItemID = ?"), {left})
                .toString(),
            next);
        // After a refused Print/Save the plain Save prints, as the screen
        // always has: the slip of what it posted.
        if (printSave) {
            QCOMPARE(printed(spool()).size(), 1);
            QVERIFY(printed(spool()).first().contains(next));
        }
        if (f.isLoaded()) f.Unload(ui::vbFormCode);
    }

    // The pharmacist has worked on every line (issued quantities, a line
    // delayed, the doctor, a quantity typed and not yet entered) when
    // another workstation serves one of the requests and the nurse sends
    // another.  The refused save loses none of it: the lines still waiting
    // stand as the pharmacist left them, only the line served elsewhere is
    // gone, the new request follows, and the editor still holds what was
    // typed over its line.  Saved again, the edited quantities go out.
    void overtakenSaveKeepsWhatWasTyped_data() {
        QTest::addColumn<bool>("inPatient");
        QTest::addColumn<bool>("printSave");
        QTest::addColumn<int>("takenRow");
        QTest::newRow("in-patient, Save, first line served") << true << false << 1;
        QTest::newRow("in-patient, Print/Save, second line served") << true << true << 2;
        QTest::newRow("out-patient, Save, second line served") << false << false << 2;
        QTest::newRow("out-patient, Print/Save, first line served") << false << true << 1;
    }
    void overtakenSaveKeepsWhatWasTyped() {
        QFETCH(bool, inPatient);
        QFETCH(bool, printSave);
        QFETCH(int, takenRow);
        const RequestScreen screen = inPatient ? RequestScreen::InPatient : RequestScreen::OutPatient;
        const QString patient = inPatient ? kAdmission : kVisit;
        const QString station = inPatient ? QStringLiteral("2W") : QStringLiteral("ER");
        insert(c(), request("R5", patient, station, "CEFU750", 2, 3, false, "D2"));
        NurseRequestForm& f = focused(inPatient);
        QCOMPARE(f.lines().lineCount(), 3);

        // Lines 1 and 2 issued otherwise than asked, line 3 delayed, the
        // other doctor chosen.
        enterAt(f, 1, 5, QStringLiteral("10"));
        enterAt(f, 2, 5, QStringLiteral("1"));
        editAt(f, 3, 3);
        Messages messages;
        messages.expect(kDelayQuestion, ui::vbYes);
        f.controls().cmdDelay->click();
        settle();
        VERIFY_MESSAGES(messages);
        const QString doctor = inPatient ? QStringLiteral("D2") : QStringLiteral("D1");
        f.controls().txtDocCode->setText(doctor);
        const int keptRow = 3 - takenRow;
        QStringList kept[2];
        for (int i = 0; i < 2; ++i)
            for (int col = 1; col < f.grid().flexMSEntry()->Cols(); ++col)
                kept[i] << cell(f, i == 0 ? keptRow : 3, col);
        QCOMPARE(kept[0].at(4), takenRow == 1 ? QStringLiteral("1") : QStringLiteral("10"));
        QCOMPARE(kept[1].at(2), kDelayed);
        const QString keptRequest = f.lines().line(keptRow).requestNumber;
        // A quantity typed over the kept line, not yet entered.
        editAt(f, keptRow, 5);
        QLineEdit* editor = f.grid().txtEntry();
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("7"));
        settle();

        // Another workstation serves one request; the nurse sends one more.
        const QString taken = f.lines().line(takenRow).requestNumber;
        std::unique_ptr<db::Connection> other = anotherWorkstation(*tdb);
        RequestSaveHeader theirs = saveHeader(screen);
        theirs.employeeCode = QStringLiteral("2001");
        const RequestLine& theirLine = f.lines().line(takenRow);
        RequestLines served = linesOf(screen, {issuedLine(vb::Trim(theirLine.code), taken, 2, 50)});
        const QString slip =
            PostRequests(*other, SessionRequestRules(theirs), served, theirs, {}).slips.first();
        insert(c(), request("R6", patient, station, "ASCO500", 6, 4, false, "D2"));

        messages.expect(
            QStringLiteral("Request %1 was already served under charge slip %2.").arg(taken, slip),
            ui::vbExclamation, QStringLiteral("Message"));
        if (printSave)
            button(f, "cmdPrintSave")->click();
        else
            button(f, "cmdSave")->click();
        settle();
        VERIFY_MESSAGES(messages);
        QVERIFY(f.isLoaded());
        QVERIFY(spooledPdfs(spool()).isEmpty());
        QCOMPARE(scalar(c(), QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvStockcard")), 1);

        // The two lines still waiting as they were, the new request after
        // them, each numbered by its place.
        QCOMPARE(f.lines().lineCount(), 3);
        for (int i = 0; i < 2; ++i) {
            QStringList now;
            for (int col = 1; col < f.grid().flexMSEntry()->Cols(); ++col) now << cell(f, i + 1, col);
            QCOMPARE(now, kept[i]);
        }
        QCOMPARE(f.lines().line(1).requestNumber, keptRequest);
        QCOMPARE(f.lines().line(3).requestNumber, QStringLiteral("R6"));
        QCOMPARE(cell(f, 3, 1), QStringLiteral("ASCO500"));
        QCOMPARE(cell(f, 3, 5), QStringLiteral("6"));
        QCOMPARE(column(f, 0), QStringList({"1", "2", "3"}));
        QCOMPARE(vb::Trim(f.controls().txtDocCode->text()), doctor);
        QCOMPARE(vb::Trim(header(f, 6)), vb::Trim(f.lines().totalText()));
        // The typed quantity waits in the editor over its line, now line 1.
        QCOMPARE(f.grid().Row(), 1);
        QCOMPARE(f.grid().Col(), 5);
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->text(), QStringLiteral("7"));

        // Entered and saved, the line goes out as typed; the delayed line
        // stays open, and so does the new request the pharmacist did not
        // touch, which goes out as asked.
        editor->setFocus();
        settle();
        press(Qt::Key_Return);
        QCOMPARE(cell(f, 1, 5), QStringLiteral("7"));
        // The screen shows the slip the save takes, not the one the other
        // workstation took: nothing to tell.
        QCOMPARE(header(f, 5),
                 QLatin1Char(' ') + mdlMain::gDrug->Drug.Chargeslip.CurrentDispensingChargeSlip());
        button(f, "cmdSave")->click();
        settle();
        VERIFY_MESSAGES(messages);
        const auto issued = [&](const QString& request) {
            return c().scalar(
                QStringLiteral("SELECT Quantity FROM Inventory.tbInvStockcard WHERE RequestNum = ?"),
                {request});
        };
        QCOMPARE(issued(keptRequest).toDouble(), 7.0);
        QCOMPARE(issued(QStringLiteral("R6")).toDouble(), 6.0);
        QVERIFY(issued(QStringLiteral("R5")).isNull());
        QCOMPARE(scalar(c(), QStringLiteral("SELECT COUNT(*) FROM Station.tbNurseCommunicationFile WHERE "
                                            "RequestNum = 'R5' AND COALESCE(TRIM(RecordStatus), '') = ''")),
                 1);
        if (f.isLoaded()) f.Unload(ui::vbFormCode);
    }

    // Nothing left to post.  Another workstation served what the screen
    // was to post, and the save was refused: with no line left at all,
    // Save, Print/Save and Cancel Request are disabled (entering the grid
    // does not enable them), Delay Request says the line is empty, Print
    // Barcode says there is nothing to post, and Exit closes without a
    // question.  With only a delayed line left, or every line cancelled
    // here, Save and Print/Save each say there is nothing to post, whichever
    // came first, and the screen stays open; nothing is posted or printed,
    // and Exit closes it without a question.
    void nothingLeftToPost_data() {
        QTest::addColumn<bool>("inPatient");
        QTest::addColumn<bool>("printSave");  // the first save
        QTest::addColumn<QString>("left");    // what became of the lines
        QTest::newRow("in-patient, Save, every request served") << true << false << "served";
        QTest::newRow("out-patient, Print/Save, every request served") << false << true << "served";
        QTest::newRow("in-patient, Print/Save, a delayed line left") << true << true << "delayed";
        QTest::newRow("out-patient, Save, a delayed line left") << false << false << "delayed";
        QTest::newRow("in-patient, Save, every line cancelled") << true << false << "cancelled";
        QTest::newRow("out-patient, Save, every line cancelled") << false << false << "cancelled";
        QTest::newRow("in-patient, Print/Save, every line cancelled") << true << true << "cancelled";
    }
    void nothingLeftToPost() {
        QFETCH(bool, inPatient);
        QFETCH(bool, printSave);
        QFETCH(QString, left);
        const RequestScreen screen = inPatient ? RequestScreen::InPatient : RequestScreen::OutPatient;
        NurseRequestForm& f = focused(inPatient);
        QCOMPARE(f.lines().lineCount(), 2);
        Messages messages;
        const auto nothingPosted = [&](int posted) {
            QVERIFY(spooledPdfs(spool()).isEmpty());
            QCOMPARE(scalar(c(), QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvStockcard")), posted);
        };
        // The button says `message`, the screen stays open, and nothing is
        // posted or printed.
        // Each step goes on only while the ones before it held: a screen
        // closed by a failed step is not worked on.
        const auto told = [&](const char* name, const QString& message, int posted) {
            if (QTest::currentTestFailed()) return;
            messages.expect(message, ui::vbInformation);
            button(f, name)->click();
            settle();
            VERIFY_MESSAGES(messages);
            QVERIFY(f.isLoaded());
            nothingPosted(posted);
        };
        const auto exitCloses = [&] {
            if (QTest::currentTestFailed()) return;
            button(f, "cmdClose")->click();
            settle();
            VERIFY_MESSAGES(messages);
            QVERIFY(!f.isLoaded());
            QVERIFY(f.CancelledForm);
        };

        if (left == QLatin1String("cancelled")) {
            for (int row = 1; row <= 2; ++row) {
                editAt(f, row, 2);
                messages.expect(requests::kCancelQuestion, ui::vbYes);
                button(f, "cmdCancel")->click();
                settle();
                VERIFY_MESSAGES(messages);
            }
            QCOMPARE(scalar(c(), QStringLiteral("SELECT COUNT(*) FROM Station.tbNurseCommunicationFile WHERE "
                                                "RecordStatus = 'C'")),
                     2);
            const int posted = scalar(c(), QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvStockcard"));
            editAt(f, 1, 5);
            QVERIFY(button(f, "cmdSave")->isEnabled());
            told(printSave ? "cmdPrintSave" : "cmdSave", posting::kNoLineToPost, posted);
            told(printSave ? "cmdSave" : "cmdPrintSave", posting::kNoLineToPost, posted);
            exitCloses();
            return;
        }

        const bool delayed = left == QLatin1String("delayed");
        if (delayed) {
            editAt(f, 2, 3);
            messages.expect(kDelayQuestion, ui::vbYes);
            f.controls().cmdDelay->click();
            settle();
        }
        QList<RequestLine> theirs;
        for (int row = 1; row <= (delayed ? 1 : 2); ++row) {
            const RequestLine& l = f.lines().line(row);
            theirs << issuedLine(vb::Trim(l.code), l.requestNumber, 2, 50);
        }
        std::unique_ptr<db::Connection> other = anotherWorkstation(*tdb);
        RequestSaveHeader h = saveHeader(screen);
        h.employeeCode = QStringLiteral("2001");
        RequestLines served = linesOf(screen, theirs);
        const QString slip = PostRequests(*other, SessionRequestRules(h), served, h, {}).slips.first();
        const int posted = scalar(c(), QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvStockcard"));

        messages.expect(QStringLiteral("Request %1 was already served under charge slip %2.")
                            .arg(theirs.first().requestNumber, slip),
                        ui::vbExclamation, QStringLiteral("Message"));
        button(f, printSave ? "cmdPrintSave" : "cmdSave")->click();
        settle();
        VERIFY_MESSAGES(messages);
        QVERIFY(f.isLoaded());

        if (!delayed) {
            QVERIFY(f.lines().BlankRow(1));
            editAt(f, 1, 5);
            for (const char* name : {"cmdSave", "cmdPrintSave", "cmdCancel"})
                QVERIFY2(!button(f, name)->isEnabled(), name);
            told("cmdDelay", posting::kEmptyLine, posted);
            if (inPatient) told("cmdPrintBarCode", posting::kNothingToPost, posted);
            exitCloses();
            return;
        }

        // Only the delayed line is left: Save and Print/Save stay enabled,
        // and each says so, whether a Print/Save ran before or not.
        QCOMPARE(f.lines().lineCount(), 1);
        QCOMPARE(cell(f, 1, 3), kDelayed);
        editAt(f, 1, 5);
        told("cmdPrintSave", posting::kNoLineToPost, posted);
        told("cmdSave", posting::kNoLineToPost, posted);
        // The delayed line leaves its request open, as closing does.
        exitCloses();
    }

    // A plain Save posts the lines under one slip, serves the requests,
    // prints nothing and closes the screen.
    void saveCloses() {
        Messages messages;
        NurseRequestForm& f = openInPatient();
        const QString slip = mdlMain::gDrug->Drug.Chargeslip.CurrentDispensingChargeSlip();
        f.CancelledForm = true;
        f.cmdSave_Click();
        settle();
        VERIFY_MESSAGES(messages);
        QVERIFY(!f.isLoaded());
        QVERIFY(!f.CancelledForm);
        QCOMPARE(c().scalar(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvStockcard WHERE RefNum = ?"),
                            {slip})
                     .toInt(),
                 2);
        QCOMPARE(scalar(c(), QStringLiteral("SELECT COUNT(*) FROM Station.tbNurseCommunicationFile WHERE "
                                            "RecordStatus = 'P'")),
                 2);
        QVERIFY(spooledPdfs(spool()).isEmpty());
        // The patient's requests are no longer pending.
        QCOMPARE(mdlMain::gDrug->Drug.ListPendingRequests(kAdmission, QStringLiteral("2W")).recordCount(), 0);
    }

    // In-patient Print/Save: a slip per walk, each with its lines, then
    // the screen closes.
    void inPatientPrintSave() {
        mdlMain::gMaxReceiptEntry = 1;
        Messages messages;
        NurseRequestForm& f = focused(true);
        const qint64 first = mdlMain::gDrug->Drug.Chargeslip.CurrentDispensingChargeSlip().toLongLong();
        button(f, "cmdPrintSave")->click();
        settle();
        VERIFY_MESSAGES(messages);
        QVERIFY(!f.isLoaded());
        const QStringList texts = printed(spool());
        QCOMPARE(texts.size(), 2);
        const QStringList items{QStringLiteral("Amoxicillin tablet"),
                                QStringLiteral("Sodium chloride tablet")};
        // Issued by the pharmacist who posted the lines, as the reprint says.
        const QString poster =
            c().scalar(QStringLiteral("SELECT COALESCE(MIN(u.DispenserName), MIN(s.UserID)) FROM "
                                      "Inventory.tbInvStockcard s LEFT JOIN Build_File.tbPharmaDispenser u "
                                      "ON u.Code = s.UserID WHERE s.IdNum = ?"),
                       {kAdmission})
                .toString()
                .trimmed();
        QVERIFY(!poster.isEmpty());
        for (int i = 0; i < 2; ++i) {
            const QString slip = QStringLiteral("%1").arg(first + i, 7, 10, QLatin1Char('0'));
            for (const QString& wanted :
                 {QStringLiteral("CHARGE SLIP"), QStringLiteral("No. ") + slip, QStringLiteral("Dela Cruz"),
                  QStringLiteral("Adm. No.: ") + kAdmission, QStringLiteral("Issued by: ") + poster,
                  items.at(i), QStringLiteral("CF - printed")})
                QVERIFY2(texts.at(i).contains(wanted),
                         qPrintable(wanted + QStringLiteral(" in:\n") + texts.at(i)));
            QVERIFY(!texts.at(i).contains(items.at(1 - i)));
        }
    }

    // A refused Print/Save leaves the in-patient screen open with its lines
    // and prints nothing; the next Save of this opening prints.
    void refusedPrintSaveStaysOpen() {
        mdlMain::gHasValidation = true;
        Modals modals;
        // Print/Save, then Print Barcode: each asks for the approval, and
        // each is refused.
        for (int i = 0; i < 2; ++i)
            modals.on(QStringLiteral("frmDeletePassword"),
                      [](ui::Form& p) { p.Unload(ui::vbFormControlMenu); });
        Messages messages;
        messages.expect(posting::kInvalidPassword, ui::vbInformation, QStringLiteral("MESSAGE"))
            .expect(posting::kInvalidPassword, ui::vbInformation, QStringLiteral("MESSAGE"));
        NurseRequestForm& f = focused(true);
        button(f, "cmdPrintSave")->click();
        settle();
        QVERIFY(f.isLoaded());
        QVERIFY(spooledPdfs(spool()).isEmpty());
        QCOMPARE(cell(f, 2, 1), QStringLiteral("PNSS1L"));
        // Print Barcode saves as Print does: refused too, it prints nothing.
        button(f, "cmdPrintBarCode")->click();
        settle();
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        QVERIFY(f.isLoaded());
        QVERIFY(spooledPdfs(spool()).isEmpty());
        // A plain Save in the same opening goes on as Print/Save: it prints
        // the slip and leaves the screen open.
        mdlMain::gHasValidation = false;
        f.cmdSave_Click();
        settle();
        QVERIFY(f.isLoaded());
        QCOMPARE(printed(spool()).filter(QStringLiteral("CHARGE SLIP")).size(), 1);
        // In the normal layout: the refused Print Barcode left no mark.
        QCOMPARE(pdfPictures(QDir(spool()).filePath(spooledPdfs(spool()).first())), 0);
        QCOMPARE(scalar(c(), QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvStockcard")), 2);
        f.Unload(ui::vbFormCode);
    }

    // Print Barcode saves the lines as Print does, under the number shown,
    // and prints the bar-code slip of what was posted: its number read back
    // from the bars, its lines in the body, then the screen closes.  With
    // nothing waiting to be posted (in an opening after a save, or every
    // line put off) it says so, prints nothing and posts nothing.
    void printBarcode_data() {
        QTest::addColumn<bool>("inPatient");
        QTest::addColumn<QString>("when");
        QTest::newRow("in-patient, before a save") << true << "before a save";
        QTest::newRow("out-patient, before a save") << false << "before a save";
        QTest::newRow("in-patient, after a save") << true << "after a save";
        QTest::newRow("out-patient, after a save") << false << "after a save";
        QTest::newRow("in-patient, every line put off") << true << "nothing issued";
    }
    void printBarcode() {
        QFETCH(bool, inPatient);
        QFETCH(QString, when);
        if (when == QLatin1String("after a save")) {
            NurseRequestForm& earlier = focused(inPatient);
            earlier.cmdSave_Click();
            settle();
            QVERIFY(!earlier.isLoaded());
            QVERIFY(spooledPdfs(spool()).isEmpty());
        }
        const int stockLines = scalar(c(), QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvStockcard"));
        NurseRequestForm& f = focused(inPatient);
        if (when == QLatin1String("nothing issued")) {
            for (RequestLine& l : f.lines().lines()) l.state = LineState::Delayed;
            f.refreshLines();
        }
        // The number the save takes: the one the screen shows.
        const QString slip = mdlMain::gDrug->Drug.Chargeslip.CurrentDispensingChargeSlip();
        const bool posts = when == QLatin1String("before a save");
        Messages messages;
        if (!posts) messages.expect(posting::kNothingToPost, ui::vbInformation);
        QWidget* const typing = f.window()->focusWidget();
        QVERIFY(typing);
        QTest::mouseClick(button(f, "cmdPrintBarCode"), Qt::LeftButton);
        settle();
        VERIFY_MESSAGES(messages);
        if (!posts) {
            QVERIFY(f.isLoaded());
            // The focus is back where the pharmacist was typing: the next
            // key does not press Print Barcode again.
            QVERIFY(typing != button(f, "cmdPrintBarCode"));
            QCOMPARE(f.window()->focusWidget(), typing);
            QVERIFY(spooledPdfs(spool()).isEmpty());
            QCOMPARE(scalar(c(), QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvStockcard")),
                     stockLines);
            f.entrySaved = true;
            f.Unload(ui::vbFormCode);
            return;
        }
        QVERIFY(!f.isLoaded());
        QCOMPARE(c().scalar(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvStockcard WHERE RefNum = ?"),
                            {slip})
                     .toInt(),
                 2);
        const QStringList pdfs = spooledPdfs(spool());
        QCOMPARE(pdfs.size(), 1);
        const QString pdf = QDir(spool()).filePath(pdfs.first());
        QCOMPARE(scannedBarcode(pdf), slip);
        // The print queue names the job by the slip.
        QCOMPARE(
            pdfTitle(pdf),
            (inPatient ? QStringLiteral("Charge slip ") : QStringLiteral("Out-patient charge slip ")) + slip);
        const QString text = pdfText(pdf);
        for (const QString& wanted : {QStringLiteral("CHARGE SLIP"), slip, QStringLiteral("Amoxicillin")})
            QVERIFY2(text.contains(wanted), qPrintable(wanted + QStringLiteral(" in:\n") + text));
        QVERIFY(!text.contains(QLatin1String("There is nothing to print.")));
    }

    // Out-patient Print/Save of client QJ (its second Print/Save button):
    // the slip from the print rows staged again, the issued quantities
    // written back to their requests, one prescription per item issued
    // today signed by the requesting doctor, and the screen closes.
    void outPatientPrintSaveQJ() {
        mdlMain::gClientName = QStringLiteral("QJ");
        insert(c(),
               row(QStringLiteral("Build_File.tbdbimage"), {{"IDKey", "D2"},
                                                            {"FieldName", "Doctor Sign"},
                                                            {"DbImage", QByteArray("BM-not-a-picture")}}));
        Messages messages;
        NurseRequestForm& f = focused(false);
        enterAt(f, 1, 5, QStringLiteral("12"));
        const QString slip = vb::Trim(header(f, 5));
        // Pressed by its key from the doctor's box (Print Prescription has
        // the P); a letter with Alt that no button has types nothing there.
        QCOMPARE(button(f, "cmdPrintPresSave")->text(), QStringLiteral("P&rint/Save"));
        auto* doctor = f.control<QLineEdit>(QStringLiteral("txtDocCode"));
        const QString doctorCode = doctor->text();
        doctor->setFocus();
        QTest::keyClick(doctor, Qt::Key_I, Qt::AltModifier);
        settle();
        QCOMPARE(doctor->text(), doctorCode);
        QVERIFY(printed(spool()).isEmpty());
        QTest::keyClick(doctor, Qt::Key_R, Qt::AltModifier);
        settle();
        VERIFY_MESSAGES(messages);
        QVERIFY(!f.isLoaded());
        QVERIFY(!f.CancelledForm);
        const QStringList texts = printed(spool());
        QCOMPARE(texts.size(), 3);
        const QStringList slips = texts.filter(QStringLiteral("CHARGE SLIP"));
        QCOMPARE(slips.size(), 1);
        // The prescriptions in the order of their items.
        const QStringList sheets = texts.filter(QStringLiteral("Rx"));
        QCOMPARE(sheets.size(), 2);
        for (const QString& wanted :
             {QStringLiteral("No. ") + slip, QStringLiteral("OPD No.: ") + kVisit,
              QStringLiteral("Paracetamol tablet (Amoxicillin)"),
              QStringLiteral("Paracetamol tablet (Ascorbic acid)"), QStringLiteral("CF - printed")})
            QVERIFY2(slips.first().contains(wanted),
                     qPrintable(wanted + QStringLiteral(" in:\n") + slips.first()));
        QVERIFY(sheets.at(0).contains(QStringLiteral("Amoxicillin")));
        QVERIFY(sheets.at(0).contains(QStringLiteral("#12")));
        QVERIFY(sheets.at(1).contains(QStringLiteral("Ascorbic acid")));
        for (const QString& sheet : sheets) QVERIFY(sheet.contains(QStringLiteral("Dr. Cristina R. Yap")));
        // Every print job is named by its number: the slip's, the patient's
        // with the sheet's among the save's.
        QStringList jobs;
        for (const QString& pdf : spooledPdfs(spool())) jobs << pdfTitle(QDir(spool()).filePath(pdf));
        jobs.sort();
        QCOMPARE(jobs, (QStringList{QStringLiteral("Out-patient charge slip ") + slip,
                                    QStringLiteral("Prescription %1 (1 of 2)").arg(kVisit),
                                    QStringLiteral("Prescription %1 (2 of 2)").arg(kVisit)}));
        QCOMPARE(c().scalar(QStringLiteral("SELECT Quantity FROM Station.tbNurseCommunicationFile WHERE "
                                           "RequestNum = 'R3'"))
                     .toDouble(),
                 12.0);
        QCOMPARE(c().scalar(QStringLiteral("SELECT RecordStatus FROM Station.tbNurseCommunicationFile WHERE "
                                           "RequestNum = 'R4'"))
                     .toString(),
                 QStringLiteral("P"));
    }

    // Print/Save after Change Request on either request screen: the
    // amoxicillin request went out as Biogesic, and every print names the
    // Biogesic issued, never the amoxicillin requested: the slip and, for
    // the out-patient of client QJ, the prescription.
    void changedRequestPrints_data() {
        QTest::addColumn<bool>("inPatient");
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("printSave");
        QTest::addColumn<QString>("secondCode");  // line 2's own code, which has no bar code on file
        QTest::addColumn<QStringList>("sheets");
        QTest::newRow("in-patient") << true << ""
                                    << "cmdPrintSave"
                                    << "PNSS1L" << QStringList();
        QTest::newRow("out-patient, QJ") << false << "QJ"
                                         << "cmdPrintPresSave"
                                         << "ASCO500" << QStringList{"Biogesic|#21", "Ascorbic acid|#4"};
    }
    void changedRequestPrints() {
        QFETCH(bool, inPatient);
        QFETCH(QString, client);
        QFETCH(QString, printSave);
        QFETCH(QString, secondCode);
        QFETCH(QStringList, sheets);
        mdlMain::gClientName = client;
        addItem(c(), QStringLiteral("30012"), QStringLiteral("Biogesic"), 6.5, 6, 80, 0, QStringLiteral("1"),
                QString(), QStringLiteral("4806503220512"));
        mdlMain::gCheckBarCode = true;
        Messages messages;
        // Client QJ asks where each code is looked up: the regular pharmacy.
        const auto regularPharmacy = [](ui::Form& p) { click(p, "Command1"); };
        Modals modals;
        if (client == QLatin1String("QJ")) modals.on(QStringLiteral("frmListDrugs"), regularPharmacy);
        modals.on(QStringLiteral("frmMessageBoxBarCode"), [](ui::Form& b) { click(b, "cmdChange"); });
        if (client == QLatin1String("QJ")) modals.on(QStringLiteral("frmListDrugs"), regularPharmacy);
        NurseRequestForm& f = focused(inPatient);
        screenWindow = f.window();
        // Line 1 reached from line 2, as the pharmacist reaches it.
        editAt(f, 2, 1);
        editAt(f, 1, 1);
        typeAndEnter(f, QStringLiteral("4806503220512"));
        QCOMPARE(cell(f, 1, 1), QStringLiteral("30012"));
        typeAndEnter(f, secondCode);
        VERIFY_MODALS(modals);
        button(f, qPrintable(printSave))->click();
        settle();
        VERIFY_MESSAGES(messages);
        QVERIFY(!f.isLoaded());
        const QStringList texts = printed(spool());
        QCOMPARE(texts.size(), 1 + sheets.size());
        for (const QString& text : texts)
            QVERIFY2(!text.contains(QStringLiteral("Amoxicillin")), qPrintable(text));
        const QStringList slips = texts.filter(QStringLiteral("CHARGE SLIP"));
        QCOMPARE(slips.size(), 1);
        QVERIFY2(slips.first().contains(QStringLiteral("Biogesic")), qPrintable(slips.first()));
        const QStringList printedSheets = texts.filter(QStringLiteral("Rx"));
        QCOMPARE(printedSheets.size(), sheets.size());
        for (int i = 0; i < sheets.size(); ++i)
            for (const QString& wanted : sheets.at(i).split(QLatin1Char('|')))
                QVERIFY2(printedSheets.at(i).contains(wanted),
                         qPrintable(wanted + QStringLiteral(" in:\n") + printedSheets.at(i)));
        // Posted as issued, for the amoxicillin request, which the line
        // keeps as the item it was requested under on either screen.
        const db::Recordset posted = c().query(
            QStringLiteral("SELECT ItemID, OrigItemID FROM Inventory.tbInvStockcard WHERE RequestNum = ?"),
            {inPatient ? QStringLiteral("R1") : QStringLiteral("R3")});
        QCOMPARE(posted.text(QStringLiteral("ItemID")).trimmed(), QStringLiteral("30012"));
        QCOMPARE(posted.text(QStringLiteral("OrigItemID")).trimmed(), QStringLiteral("AMOX500"));
    }

    // ---- The demo hospital made a QJ hospital with bar-code checking:
    // paracetamol 500's box scanned on Dela Cruz's generic request of
    // paracetamol gives the line that item, ticked; on Santos's ascorbic
    // acid line (an item without a bar code) paracetamol's code typed is a
    // wrong box, scanned again.
    void demoScans() {
        loadDemoHospital();
        mdlMain::gClientName = QStringLiteral("QJ");
        mdlMain::gCheckBarCode = true;
        const auto regularPharmacy = [](ui::Form& f) { click(f, QStringLiteral("Command1")); };
        Messages messages;
        // Dela Cruz is tagged under patients' medicines.
        messages.expect(frmCommEntry::kPatientsMed);
        NurseRequestForm& in = openInPatient(QStringLiteral("2W"), QStringLiteral("26001001"));
        int generic = 0;
        for (int r = 1; r <= in.lines().lineCount(); ++r)
            if (cell(in, r, 2) == QLatin1String("G: Paracetamol")) generic = r;
        QVERIFY(generic > 0);
        editAt(in, generic == 1 ? 2 : 1, 1);
        editAt(in, generic, 1);
        Modals modals;
        modals.on(QStringLiteral("frmListDrugs"), regularPharmacy);
        typeAndEnter(in, QStringLiteral("4806502250118"));
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        QCOMPARE(cell(in, generic, 1), QStringLiteral("PARA500"));
        QVERIFY(cell(in, generic, 2).startsWith(QLatin1String("Paracetamol")));
        QCOMPARE(in.lines().line(generic).scanFlag, QStringLiteral("1"));
        QCOMPARE(cell(in, generic, 17), QString());
        in.entrySaved = true;
        in.Unload(ui::vbFormCode);
        settle();

        NurseRequestForm& out = openOutPatient(QStringLiteral("DR"), QStringLiteral("26002004B"));
        QCOMPARE(cell(out, 1, 1), QStringLiteral("ASCO500"));
        editAt(out, 1, 1);
        modals.on(QStringLiteral("frmListDrugs"), regularPharmacy);
        modals.on(QStringLiteral("frmMessageBoxBarCode"), [](ui::Form& b) { click(b, QStringLiteral("cmdRetry")); });
        typeAndEnter(out, QStringLiteral("PARA500"));
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        QCOMPARE(cell(out, 1, 1), QStringLiteral("ASCO500"));
        QCOMPARE(out.lines().line(1).scanFlag, QStringLiteral("0"));
        QVERIFY(!button(out, "cmdSave")->isEnabled());
        out.entrySaved = true;
        out.Unload(ui::vbFormCode);
        settle();
    }

    // Dela Cruz's requests, whose generic request waits for an item, left
    // with Alt+X: untouched they close at once; once the pharmacist
    // confirmed the senior citizen's box or changed a line, the screen asks
    // first, and No keeps it open.  (Once it closed without the question
    // after the box was confirmed.)
    void seniorRequestsAskBeforeClosing_data() {
        QTest::addColumn<QString>("work");
        QTest::newRow("untouched") << "";
        QTest::newRow("the box confirmed") << "confirmed";
        QTest::newRow("a quantity changed") << "quantity";
    }
    void seniorRequestsAskBeforeClosing() {
        QFETCH(QString, work);
        loadDemoHospital();
        Messages messages;
        messages.expect(frmCommEntry::kPatientsMed);
        NurseRequestForm& f = openInPatient(QStringLiteral("2W"), QStringLiteral("26001001"));
        VERIFY_MESSAGES(messages);
        QVERIFY(!f.CanSave());
        if (work == QLatin1String("confirmed")) {
            f.controls().txtDiscount->setFocus();
            settle();
            press(Qt::Key_Return);
            QVERIFY(!f.controls().txtDiscount->isEnabled());
        } else if (work == QLatin1String("quantity")) {
            int row = 0;
            for (int r = 1; r <= f.lines().lineCount() && !row; ++r)
                if (cell(f, r, 1) == QLatin1String("ASCO500")) row = r;
            QVERIFY(row > 0);
            editAt(f, row, 5);
            typeAndEnter(f, QStringLiteral("5"));
            QCOMPARE(cell(f, row, 5), QStringLiteral("5"));
        }
        if (!work.isEmpty()) messages.expect(posting::kUnsavedEntryPrompt, ui::vbNo);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_X, Qt::AltModifier);
        settle();
        VERIFY_MESSAGES(messages);
        QCOMPARE(f.isLoaded(), !work.isEmpty());
        if (!f.isLoaded()) return;
        f.entrySaved = true;
        f.Unload(ui::vbFormCode);
        settle();
    }

    // Dela Cruz's request of an item taken off the catalogue (VITB1X) is
    // shown, so that it can be cancelled, or changed to an item on file and
    // issued.  (Once passed over, and open for ever once the other lines
    // were served.)
    void anItemNotOnFileIsShown_data() {
        QTest::addColumn<QString>("action");
        QTest::newRow("cancelled") << "cancel";
        QTest::newRow("changed and issued") << "change";
    }
    void anItemNotOnFileIsShown() {
        QFETCH(QString, action);
        loadDemoHospital();
        Messages messages;
        messages.expect(frmCommEntry::kPatientsMed);
        NurseRequestForm& f = openInPatient(QStringLiteral("2W"), QStringLiteral("26001001"));
        VERIFY_MESSAGES(messages);
        screenWindow = f.window();
        int row = 0;
        for (int r = 1; r <= f.lines().lineCount() && !row; ++r)
            if (cell(f, r, 10) == QLatin1String("R2600024")) row = r;
        QVERIFY(row > 0);
        QCOMPARE(cell(f, row, 1), QStringLiteral("VITB1X"));
        QCOMPARE(cell(f, row, 2), requests::kUnavailableDescription);
        QVERIFY(!f.lines().CanSaveRow(row));
        // The other lines wait for another day.
        for (int r = 1; r <= f.lines().lineCount(); ++r)
            if (r != row) f.lines().line(r).state = LineState::Delayed;
        f.refreshLines();
        const QString status = QStringLiteral(
            "SELECT COALESCE(RecordStatus, '') FROM Station.tbNurseCommunicationFile WHERE "
            "RequestNum = 'R2600024'");
        // Dela Cruz is a senior citizen: the percentage confirmed first.
        QVERIFY(!button(f, "cmdCancel")->isEnabled());
        f.controls().txtDiscount->setFocus();
        press(Qt::Key_Return);
        // Print Barcode names the line and its item, and makes it current.
        editAt(f, row == 1 ? 2 : 1, 2);
        messages.expect(requests::UnavailableLineMessage(row, QStringLiteral("VITB1X")));
        button(f, "cmdPrintBarCode")->click();
        settle();
        VERIFY_MESSAGES(messages);
        QCOMPARE(f.grid().Row(), row);
        if (action == QLatin1String("cancel")) {
            editAt(f, row, 2);
            QVERIFY(button(f, "cmdCancel")->isEnabled());
            messages.expect(requests::kCancelQuestion, ui::vbYes);
            button(f, "cmdCancel")->click();
            settle();
            VERIFY_MESSAGES(messages);
            QCOMPARE(c().scalar(status).toString().trimmed(), QStringLiteral("C"));
            // Settled: the line asks for nothing more, and with nothing left
            // to post Exit closes without a question.
            QCOMPARE(cell(f, row, 2), requests::kUnavailableCancelled);
            button(f, "cmdClose")->click();
            settle();
            VERIFY_MESSAGES(messages);
            QVERIFY(!f.isLoaded());
        } else {
            editAt(f, row, 1);
            typeAndEnter(f, QStringLiteral("OMEP20"));
            VERIFY_MESSAGES(messages);
            QCOMPARE(cell(f, row, 1), QStringLiteral("OMEP20"));
            QVERIFY(cell(f, row, 2) != requests::kUnavailableDescription);
            QVERIFY(f.lines().CanSaveRow(row));
            editAt(f, row, 2);
            button(f, "cmdSave")->click();
            settle();
            VERIFY_MESSAGES(messages);
            QCOMPARE(c().scalar(status).toString().trimmed(), QStringLiteral("P"));
            QCOMPARE(
                c().scalar(QStringLiteral("SELECT ItemID FROM Inventory.tbInvStockcard WHERE RequestNum = "
                                          "'R2600024'"))
                    .toString()
                    .trimmed(),
                QStringLiteral("OMEP20"));
        }
        if (f.isLoaded()) {
            f.entrySaved = true;
            f.Unload(ui::vbFormCode);
            settle();
        }
    }

    // ---- The demo hospital: a ward's requests filled from the main
    // window's list, saved and printed; the patient leaves the pending list
    // and the lines show among the posted medicines.
    void demoWard() {
        loadDemoHospital();
        mdlMain::gFirstActivate = true;
        frmPharma& w = mainwindowfixture::openMainWindow();
        w.control<QTreeWidget>(QStringLiteral("treCategory"))->setCurrentItem(w.node(QStringLiteral("_1.1")));
        settle();
        ui::FlexGrid* list = w.control<ui::FlexGrid>(QStringLiteral("flexMSHList"));
        auto rowOf = [&] {
            for (int r = 1; r < list->Rows(); ++r)
                if (list->TextMatrix(r, 1) == QLatin1String("26001001") &&
                    list->TextMatrix(r, 5) == QLatin1String("2W"))
                    return r;
            return 0;
        };
        const int row = rowOf();
        QVERIFY(row > 0);
        list->setRow(row);
        Modals modals;
        modals.on(QStringLiteral("frmCommEntry"),
                  [&](ui::Form&) { printSaveAsAsked(frmCommEntry::instance()); });
        Messages messages;
        messages.expect(frmCommEntry::kPatientsMed, ui::vbInformation, QStringLiteral("Message"));
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                           list->visualRect(list->model()->index(row - 1, 1)).center());
        settle();
        VERIFY_MESSAGES(messages);
        VERIFY_MODALS(modals);
        const QStringList texts = printed(spool());
        QCOMPARE(texts.size(), 1);
        for (const QString& wanted : {QStringLiteral("CHARGE SLIP"), QStringLiteral("26001001"),
                                      QStringLiteral("Executive Check-Up Package A")})
            QVERIFY2(texts.first().contains(wanted),
                     qPrintable(wanted + QStringLiteral(" in:\n") + texts.first()));
        // Left open: the delayed generic request, and the delayed request of
        // the item taken off the catalogue.
        QCOMPARE(mdlMain::gDrug->Drug.ListPendingRequests(QStringLiteral("26001001"), QStringLiteral("2W"))
                     .recordCount(),
                 2);
        // The posted lines are those the posted-medicines list shows.
        QCOMPARE(c().scalar(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvStockcard WHERE IdNum = "
                                           "'26001001' AND RequestNum LIKE 'R26000%'"))
                     .toInt(),
                 4);
        // ...and they show in the admission's list of posted medicines.
        const QString slip = c().scalar(QStringLiteral("SELECT RefNum FROM Inventory.tbInvStockcard WHERE "
                                                       "RequestNum = 'R2600022'"))
                                 .toString();
        QStringList documents;
        modals.on(QStringLiteral("frmListPosted"), [&](ui::Form& p) {
            auto* g = p.control<ui::FlexGrid>(QStringLiteral("flexMSHList"));
            for (int r = 1; r < g->Rows(); ++r) documents << vb::Trim(g->TextMatrix(r, 1));
            pressKey(p, QStringLiteral("flexMSHList"), Qt::Key_Escape);
        });
        frmListPosted::instance().IDNum = QStringLiteral("26001001");
        ui::ShowModal(frmListPosted::instance());
        settle();
        VERIFY_MODALS(modals);
        QCOMPARE(documents.count(slip), 4);
        delete &w;
        mdlMain::gMainWindow = nullptr;
    }

    // The request slips of the demo's patients, printed by Print/Save and
    // read back: every field the slip prints is filled, and it prints each
    // amount charged on the stock card and their total.
    void demoSlipFields_data() {
        QTest::addColumn<bool>("inPatient");
        QTest::addColumn<QString>("patient");
        QTest::addColumn<QString>("station");
        QTest::newRow("in-patient request slip") << true << "26001001"
                                                 << "2W";
        QTest::newRow("out-patient request slip") << false << "26002001B"
                                                  << "ER";
    }
    void demoSlipFields() {
        QFETCH(bool, inPatient);
        QFETCH(QString, patient);
        QFETCH(QString, station);
        loadDemoHospital();
        Messages messages;
        if (inPatient)
            messages.expect(frmCommEntry::kPatientsMed, ui::vbInformation, QStringLiteral("Message"));
        NurseRequestForm& f = inPatient ? static_cast<NurseRequestForm&>(openInPatient(station, patient))
                                        : static_cast<NurseRequestForm&>(openOutPatient(station, patient));
        VERIFY_MESSAGES(messages);
        printSaveAsAsked(f);
        VERIFY_MESSAGES(messages);
        const QStringList texts = printed(spool());
        QCOMPARE(texts.size(), 1);
        const QString slip =
            vb::Trim(c().scalar(QStringLiteral("SELECT MAX(RefNum) FROM Inventory.tbInvStockcard "
                                               "WHERE IdNum = ? AND RequestNum IS NOT NULL"),
                                {patient})
                         .toString());
        QVERIFY(slipAmounts(c(), slip, patient).size() >= 2);
        QVERIFY2(texts.first().contains(slip), qPrintable(texts.first()));
        // Every field is filled.
        QCOMPARE(slipFaults(texts.first(), slipAmounts(c(), slip, patient)), QString());

        // The reprint from the posted list prints the same particulars,
        // read from the same posted rows.
        QStringList labels{QStringLiteral("Station:"), QStringLiteral("Issued by:")};
        if (!inPatient) labels << QStringLiteral("Account:");
        // The room in the one form every in-patient slip prints it in.
        if (inPatient) labels << QStringLiteral("Room:");
        QCOMPARE(reprintDiffers(spool(), inPatient, patient, slip, texts.first(),
                                slipAmounts(c(), slip, patient), labels),
                 QString());
    }

    // The demo's senior citizen: the S.C. discount put on a line (and, in
    // the other rows, taken off and put back, or taken off again), then its
    // quantity committed.  The line is charged, posted and printed at the
    // amount the screen shows, and the posted-medicines list shows that
    // amount, the discount the slip took and the patient's total as the
    // stored lines add up, never a second discount.
    void demoSeniorCharged_data() {
        QTest::addColumn<int>("clicks");  // double-clicks on the S.C. Discount cell
        QTest::addColumn<double>("charged");
        QTest::addColumn<double>("discount");
        QTest::newRow("discount put on") << 1 << 200.0 << 50.0;
        QTest::newRow("taken off and put back") << 3 << 200.0 << 50.0;
        QTest::newRow("put on and taken off") << 2 << 250.0 << 0.0;
    }
    void demoSeniorCharged() {
        QFETCH(int, clicks);
        QFETCH(double, charged);
        QFETCH(double, discount);
        loadDemoHospital();
        mdlMain::gSCDiscount = 20;
        Messages messages;
        messages.expect(frmCommEntry::kPatientsMed, ui::vbInformation, QStringLiteral("Message"));
        NurseRequestForm& f = openInPatient(QStringLiteral("2W"), QStringLiteral("26001001"));
        VERIFY_MESSAGES(messages);
        QCOMPARE(cell(f, 1, 1), QStringLiteral("AMOX500"));
        f.controls().txtDiscount->setFocus();
        press(Qt::Key_Return);
        for (RequestLine& l : f.lines().lines())
            if (l.genericRequest || l.code != QLatin1String("AMOX500")) l.state = LineState::Delayed;
        f.refreshLines();
        for (int i = 0; i < clicks; ++i) doubleClick(f, 1, 11);
        QCOMPARE(cell(f, 1, 14), discount != 0 ? QStringLiteral("*") : QString());
        enterAt(f, 1, 5, QStringLiteral("20"));
        QCOMPARE(f.lines().line(1).amount.number(), charged);
        QCOMPARE(header(f, 6), QLatin1Char(' ') + vb::Format(charged, QStringLiteral("0.00")));
        button(f, "cmdPrintSave")->click();
        settle();
        VERIFY_MESSAGES(messages);
        const db::Recordset line = c().query(QStringLiteral(
            "SELECT RefNum, Amount, Discount FROM Inventory.tbInvStockcard WHERE RequestNum = 'R2600001'"));
        QCOMPARE(line.number(QStringLiteral("Amount")), charged);
        QCOMPARE(line.number(QStringLiteral("Discount")), discount);
        const QString slip = vb::Trim(line.text(QStringLiteral("RefNum")));
        const QStringList texts = printed(spool());
        QCOMPARE(texts.size(), 1);
        const QString chargedText = vb::Format(charged, QStringLiteral("0.00"));
        QVERIFY2(texts.first().contains(chargedText),
                 qPrintable(chargedText + QStringLiteral(" in:\n") + texts.first()));
        if (discount != 0)
            QVERIFY2(!texts.first().contains(QStringLiteral("250.00")), qPrintable(texts.first()));

        // The list: the line at what the slip charged, the discount the
        // slips took, and a total that re-adds the stored lines.
        const double stored =
            c().scalar(
                   QStringLiteral("SELECT SUM(CASE WHEN DocKind IN (2, 3) THEN -ABS(Amount) ELSE Amount END) "
                                  "FROM Inventory.tbInvStockcard WHERE IdNum = '26001001'"))
                .toDouble();
        const double storedDiscount =
            c().scalar(QStringLiteral("SELECT SUM(COALESCE(Discount, 0)) FROM Inventory.tbInvStockcard "
                                      "WHERE IdNum = '26001001' AND COALESCE(DocKind, 0) NOT IN (2, 3)"))
                .toDouble();
        QString listed, listedDiscount, listedTotal;
        Modals modals;
        modals.on(QStringLiteral("frmListPosted"), [&](ui::Form& p) {
            auto* g = p.control<ui::FlexGrid>(QStringLiteral("flexMSHList"));
            for (int r = 1; r < g->Rows(); ++r)
                if (vb::Trim(g->TextMatrix(r, 1)) == slip && g->TextMatrix(r, 4) == QLatin1String("AMOX500"))
                    listed = g->TextMatrix(r, 7);
            listedDiscount = p.control<QLabel>(QStringLiteral("lblDiscount"))->text();
            listedTotal = p.control<QLabel>(QStringLiteral("lblTotal"))->text();
            pressKey(p, QStringLiteral("flexMSHList"), Qt::Key_Escape);
        });
        frmListPosted::instance().IDNum = QStringLiteral("26001001");
        ui::ShowModal(frmListPosted::instance());
        settle();
        VERIFY_MODALS(modals);
        QCOMPARE(listed, vb::Format(charged, QStringLiteral("#,##0.00")));
        QCOMPARE(listedDiscount, vb::Format(storedDiscount, QStringLiteral("###,###,##0.00")));
        QCOMPARE(listedTotal, vb::Format(stored, QStringLiteral("###,###,##0.00")));
    }
};

PHARMACY_TEST_MAIN(TestRequestSave)
#include "tst_requestsave.moc"
