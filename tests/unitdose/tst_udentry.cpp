// The unit-dose screen as a pharmacist uses it, on both backends: what it
// lists and marks, the editing of lines by keys with the prompts they
// raise, by-passing and discontinuing, the save with its refusals and its
// rows, the closing question, and the charge slip it prints.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include "core/frmShift.h"
#include "core/mdlMain.h"
#include "core/mdlMainSettings.h"
#include "hospitaldb/procs/Procs.h"
#include "platform/base/AppError.h"
#include "platform/db/Procedures.h"
#include "platform/libraries/DosageLookup.h"
#include "platform/libraries/DosagePicker.h"
#include "platform/libraries/DrugPicker.h"
#include "platform/libraries/InPatientRecord.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Screens.h"
#include "posting/ChargeSlipPosting.h"
#include "records/frmListPosted.h"
#include "reports/frmView.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/records/PostedFixture.h"
#include "tests/records/ReprintCompare.h"
#include "tests/support/DbTestCase.h"
#include "tests/support/GridHands.h"
#include "tests/support/HeldFolder.h"
#include "tests/support/KeyHands.h"
#include "tests/support/Printouts.h"
#include "tests/unitdose/UnitDoseFixture.h"
#include "unitdose/frmUDEntry.h"

using namespace testsupport;
using namespace unitdosefixture;
using namespace mdlMain;

namespace {

frmUDEntry& screen() {
    return frmUDEntry::instance();
}

ui::FlexGrid* grid() {
    return screen().grid().flexMSEntry();
}

QString label(int index) {
    return screen().controls().lblPatInfo[index]->text();
}

// Each line of the grid, columns 0 to 9 joined by "|".
QStringList rows() {
    return gridLines(grid(), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
}

// Opens the editor over (row, col) as a click on the cell does.
void editAt(int row, int col) {
    editCell(screen().grid(), row, col);
}

QLineEdit* editor() {
    return screen().grid().txtEntry();
}

QPushButton* button(const char* name) {
    return screen().control<QPushButton>(QString::fromLatin1(name));
}

const QString kExit = QStringLiteral("Data will not be saved, do you wish to exit?");

}  // namespace

class TestUDEntry : public DbTestCase {
    Q_OBJECT

    void prepare() override { fillWard(c()); }
    void started() override {
        postedfixture::startSession(c());
        gListDrugs = std::make_unique<DrugPicker>(DrugPicker::Mode::ByBrand);
        gListDrugs->InitConnection(c().connectionString());
        gDosage = std::make_unique<DosageLookup>();
        gDosage->InitConnection(c().connectionString());
        gDosageList = std::make_unique<DosagePicker>();
        gDosageList->InitConnection(c().connectionString());
        frmShift::instance().Shift = 2;
        c().execute(
            QStringLiteral("INSERT INTO Build_File.tbCoDosage (DosageID, Dosage, Frequency) VALUES "
                           "('OD', 'Once a day', 1), ('TID', 'Three times a day', 3)"));
        postedfixture::clearSpool(tdb->spoolFolder());
    }
    void finishing() override {
        if (screen().isLoaded()) {
            gSkipExitPrompt = true;
            Messages closing;
            closing.expect(kExit, ui::vbYes);
            screen().Unload();
        }
    }

    // Shows the screen for the ward's patient, the grid's first focus
    // taken (which opens the editor on line 1, Code).
    frmUDEntry& open(const QString& patient = QStringLiteral(" 26009001 ")) {
        frmUDEntry& s = screen();
        s.PatientID = patient;
        s.Show();
        s.window()->activateWindow();
        if (!QTest::qWaitForWindowActive(s.window())) qWarning("the screen did not become active");
        grid()->setFocus();
        settle();
        return s;
    }

    int stockLines() {
        return c()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvStockcard WHERE IdNum = ?"),
                    {kAdmission})
            .toInt();
    }
    // Workstation A (another pharmacist) prints the same lines of the
    // patient: their doses go out under the next slip, which it answers.
    QString printedOnWorkstationA(const unitdose::UnitDoseLines& lines) {
        std::unique_ptr<db::Connection> a = anotherWorkstation(*tdb);
        unitdose::UnitDoseSession s;
        s.hospitalNumber = kHospNum;
        s.admissionNumber = kAdmission;
        s.roomNumber = QStringLiteral("402");
        s.employeeCode = s.userCode = QStringLiteral("2001");
        s.locationId = QStringLiteral("20");
        s.hostId = QStringLiteral("WS-TEST-02");
        s.shift = 2;
        s.now = a->serverNow();
        unitdose::UnitDoseSaveRules rules;
        rules.counter = slips();
        rules.pricesIn = [](const QStringList& codes) -> std::function<QHash<QString, double>()> {
            QHash<QString, double> prices;
            for (const QString& code : codes) prices.insert(code, 1.0);
            return [prices] { return prices; };
        };
        return unitdose::SaveUnitDose(*a, lines, s, rules).slip;
    }
    QString orderStatus(const char* item) {
        return c()
            .scalar(QStringLiteral(
                        "SELECT COALESCE(RecordStatus, '') FROM Station.tbNurseUnitDose WHERE IdNum = ? "
                        "AND ItemID = ?"),
                    {kAdmission, QString::fromLatin1(item)})
            .toString();
    }

private Q_SLOTS:
    void header() {
        open();
        QCOMPARE(screen().Caption(), QStringLiteral("Automatic Dispensing ( Unit Dose )"));
        const QStringList expected{" 00109001",
                                   " 4P - 4th Floor Pay",
                                   " Dela Cruz, Juana Reyes",
                                   " Dr. Ramon C. Villanueva",
                                   " 402 - Private",
                                   " 0012001",
                                   "36.50",
                                   " 26009001",
                                   " 75",
                                   " F"};
        for (int i = 0; i < 10; ++i) QCOMPARE(label(i), expected.at(i));
        QVERIFY(!screen().controls().lblTeskari->isVisible());
        QVERIFY(screen().controls().Option2->isChecked());
        // The grid's focus enables the save buttons.
        QVERIFY(button("cmdSave")->isEnabled());
        QVERIFY(button("cmdPrintSave")->isEnabled());
    }

    // The foundation label: always for client ZOKWEB, else only for a
    // sponsored patient while the foundation option is on.
    void foundationLabel_data() {
        QTest::addColumn<QString>("client");
        QTest::addColumn<bool>("option");
        QTest::addColumn<bool>("sponsored");
        QTest::addColumn<bool>("shown");
        QTest::newRow("ZOKWEB") << "ZOKWEB" << false << false << true;
        QTest::newRow("option, sponsored") << "QIV" << true << true << true;
        QTest::newRow("option, not sponsored") << "QIV" << true << false << false;
        QTest::newRow("sponsored, no option") << "QIV" << false << true << false;
    }
    void foundationLabel() {
        QFETCH(QString, client);
        QFETCH(bool, option);
        QFETCH(bool, sponsored);
        QFETCH(bool, shown);
        gClientName = client;
        gIsTeskari = option;
        c().execute(QStringLiteral("UPDATE Patient_Data.tbPatient SET IsTeskari = ? WHERE IDNum = ?"),
                    {sponsored ? 1 : 0, kAdmission});
        open();
        QCOMPARE(screen().controls().lblTeskari->isVisible(), shown);
    }

    // The lines of each view, with a drug issued today; the total leaves
    // out what shows "XXX".  An order may name its drug otherwise than the
    // catalogue stores it (small letters): its line is the drug's, and a
    // dose of the drug today is one of the order's.
    void lists_data() {
        QTest::addColumn<bool>("all");
        QTest::addColumn<bool>("issued");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("ordered");
        const QString metf = QStringLiteral("|METF500|Metformin 500 mg tablet|BID||2|3|10.00|With meals|5");
        const QString omep =
            QStringLiteral("|OMEP20|Omeprazole 20 mg capsule|OD||1|25|18.00|Before breakfast|18");
        const QString ceft = QStringLiteral("|CEFT1G|Ceftriaxone 1 g vial|OD||1|12|128.00||128");
        const QString amlo = QStringLiteral("1|AMLO5|Amlodipine 5 mg tablet|OD||1|40|8.50|");
        QTest::newRow("oral drugs") << false << false
                                    << QStringList{amlo + "Per doctor's order|8.5", "2" + metf, "3" + omep}
                                    << "36.50"
                                    << "AMLO5";
        QTest::newRow("all drugs") << true << false
                                   << QStringList{amlo + "Per doctor's order|8.5", "2" + metf, "3" + ceft,
                                                  "4" + omep}
                                   << "164.50"
                                   << "AMLO5";
        QTest::newRow("issued today, oral drugs")
            << false << true << QStringList{amlo + "--Issued--|8.5", "2" + metf, "3" + omep} << "36.50"
            << "AMLO5";
        QTest::newRow("issued today, all drugs")
            << true << true
            << QStringList{"1|AMLO5|Amlodipine 5 mg tablet|XXX||XXX|XXX|XXX|--Issued--|XXX", "2" + metf,
                           "3" + ceft, "4" + omep}
            << "156.00"
            << "AMLO5";
        QTest::newRow("issued today under the drug's code, ordered in small letters")
            << false << true << QStringList{amlo + "--Issued--|8.5", "2" + metf, "3" + omep} << "36.50"
            << "amlo5";
        QTest::newRow("ordered in small letters, not issued")
            << true << false
            << QStringList{amlo + "Per doctor's order|8.5", "2" + metf, "3" + ceft, "4" + omep} << "164.50"
            << "amlo5";
    }
    void lists() {
        QFETCH(bool, all);
        QFETCH(bool, issued);
        QFETCH(QStringList, lines);
        QFETCH(QString, total);
        QFETCH(QString, ordered);
        c().execute(QStringLiteral("UPDATE Station.tbNurseUnitDose SET ItemID = ? WHERE ItemID = 'AMLO5'"),
                    {ordered});
        if (issued) issuedToday(c(), QStringLiteral("AMLO5"));
        open();
        if (all) screen().controls().Option1->click();
        settle();
        QCOMPARE(rows(), lines);
        QCOMPARE(label(6), total);
        QVERIFY(grid()->isEnabled());
        // The previous orders of line 1's drug.
        ui::FlexGrid* previous = screen().controls().flexMSHPrevious;
        QCOMPARE(previous->TextMatrix(0, 0), QStringLiteral("Trans. Date "));
        QCOMPARE(previous->TextMatrix(1, 0), issued ? QStringLiteral("03/09/2026 07:00:00") : QString());
        // A locked line never takes the editor, nor the by-pass.
        editAt(1, 5);
        QCOMPARE(editor()->isVisible(), !(all && issued));
        QCOMPARE(button("cmdCancel")->isEnabled(), !(all && issued));
    }

    // A patient without orders of the kind: one empty line, the grid
    // closed, nothing to save.
    void nothingToList() {
        c().execute(QStringLiteral("DELETE FROM Station.tbNurseUnitDose WHERE Quantity > 0"));
        open();
        QCOMPARE(rows(), QStringList{"|||||||||"});
        QVERIFY(!grid()->isEnabled());
        QVERIFY(!editor()->isVisible());
        QVERIFY(!button("cmdSave")->isEnabled());
        QCOMPARE(label(6), QStringLiteral("0.00"));
    }

    // A quantity typed on line 1: digits only, priced at the drug's
    // in-patient price, the total shown with its blank; the editor moves on
    // to the remarks.
    void quantityByKeys() {
        open();
        editAt(1, 5);
        type(QStringLiteral("3a"));
        QCOMPARE(editor()->text(), QStringLiteral("3"));
        press(Qt::Key_Return);
        QCOMPARE(grid()->TextMatrix(1, 5), QStringLiteral("3"));
        QCOMPARE(grid()->TextMatrix(1, 7), QStringLiteral("25.50"));
        QCOMPARE(label(6), QStringLiteral(" 53.50"));
        QTRY_COMPARE(grid()->Col(), 8);
        type(QStringLiteral("after lunch"));
        press(Qt::Key_Return);
        QCOMPARE(grid()->TextMatrix(1, 8), QStringLiteral("AFTER LUNCH"));
        QTRY_COMPARE(grid()->Row(), 2);
        QCOMPARE(grid()->Col(), 1);
    }

    // The stock prompt comes before the quantity prompt; cancelling either
    // keeps the typed text in the editor and the line as it was.
    void prompts_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stockAnswer");  // empty: no stock prompt
        QTest::addColumn<QString>("largeAnswer");  // empty: no quantity prompt
        QTest::addColumn<bool>("committed");
        QTest::newRow("beyond the stock, proceed") << 2 << "5"
                                                   << "imgProceed(0)"
                                                   << "" << true;
        QTest::newRow("beyond the stock, cancel") << 2 << "5"
                                                  << "imgCancel(0)"
                                                  << "" << false;
        QTest::newRow("within the stock") << 1 << "40"
                                          << ""
                                          << "" << true;
        QTest::newRow("beyond stock and large, confirmed") << 1 << "101"
                                                           << "imgProceed(0)"
                                                           << "imgYes(0)" << true;
        QTest::newRow("beyond stock and large, refused") << 1 << "101"
                                                         << "imgProceed(0)"
                                                         << "imgNo(0)" << false;
    }
    void prompts() {
        QFETCH(int, row);
        QFETCH(QString, typed);
        QFETCH(QString, stockAnswer);
        QFETCH(QString, largeAnswer);
        QFETCH(bool, committed);
        open();
        const QString before = grid()->TextMatrix(row, 5);
        Modals modals;
        if (!stockAnswer.isEmpty())
            modals.on(QStringLiteral("frmOverStock"), [stockAnswer](ui::Form& f) { click(f, stockAnswer); });
        if (!largeAnswer.isEmpty())
            modals.on(QStringLiteral("frmOverQty"), [largeAnswer](ui::Form& f) { click(f, largeAnswer); });
        editAt(row, 5);
        type(typed);
        press(Qt::Key_Return);
        VERIFY_MODALS(modals);
        QCOMPARE(grid()->TextMatrix(row, 5), committed ? typed : before);
        if (!committed) {
            QVERIFY(editor()->isVisible());
            QCOMPARE(editor()->text(), typed);
        }
    }

    // A substitute replaces the drug and is charged at its own price; the
    // quantity stays.
    void substitute() {
        open();
        Modals modals;
        modals.on(QStringLiteral("frmOverStock"),
                  [](ui::Form& f) { click(f, QStringLiteral("imgFind(0)")); });
        modals.on(QStringLiteral("frmDrugList"), [](ui::Form& f) {
            typeInto(f, QStringLiteral("txtSearch"), QStringLiteral("LOSA"));
            click(f, QStringLiteral("cmdOK"));
        });
        editAt(2, 5);
        type(QStringLiteral("4"));
        press(Qt::Key_Return);
        VERIFY_MODALS(modals);
        QCOMPARE(rows().at(1),
                 QStringLiteral("2|LOSA50|Losartan 50 mg tablet|BID||4|60|53.00|With meals|13.25"));
    }

    // The code look-up: the drug list opens for a name; an item's code (in
    // any letter case) or a number is searched at once.  The
    // drug found takes the line, a duplicate, an inactive drug or nothing
    // found leave it.
    void codeLookUp_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("picked");  // in the drug list; "-" none opens, "" closed without a choice
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("line");
        const QString unchanged =
            QStringLiteral("1|AMLO5|Amlodipine 5 mg tablet|OD||1|40|8.50|Per doctor's order|8.5");
        QTest::newRow("another drug")
            << "CEF"
            << "CEFT1G"
            << ""
            << "1|CEFT1G|Ceftriaxone 1 g vial|OD||1|12|128.00|Per doctor's order|128";
        QTest::newRow("an item's code, no list")
            << "ceft1g"
            << "-"
            << ""
            << "1|CEFT1G|Ceftriaxone 1 g vial|OD||1|12|128.00|Per doctor's order|128";
        QTest::newRow("already on line 3") << "OME"
                                           << "OMEP20"
                                           << "The same medicine was already requested" << unchanged;
        QTest::newRow("inactive, typed as a number") << "14004"
                                                     << "-"
                                                     << "Drug was set to inactive." << unchanged;
        QTest::newRow("number not found") << "99999"
                                          << "-"
                                          << "Drug code not found." << unchanged;
        QTest::newRow("nothing chosen") << "X"
                                        << ""
                                        << "" << unchanged;
    }
    void codeLookUp() {
        QFETCH(QString, typed);
        QFETCH(QString, picked);
        QFETCH(QString, message);
        QFETCH(QString, line);
        testrows::insert(c(),
                         testrows::item(QStringLiteral("14004"), {{"ItemName", "Old drug"}, {"Status", 1}}));
        testrows::insert(
            c(), testrows::invent(QStringLiteral("14004"), QStringLiteral("20"), {{"StockOnHand", 5}}));
        open();
        Modals modals;
        if (picked != QLatin1String("-"))
            modals.on(QStringLiteral("frmDrugList"), [picked](ui::Form& f) {
                typeInto(f, QStringLiteral("txtSearch"), picked.isEmpty() ? QStringLiteral("AMLO") : picked);
                click(f, picked.isEmpty() ? QStringLiteral("cmdCancel") : QStringLiteral("cmdOK"));
            });
        Messages messages;
        if (message == QLatin1String("Drug was set to inactive."))
            messages.expect(message, ui::vbInformation, QStringLiteral("MESSAGE"));
        else if (message == QLatin1String("Drug code not found."))
            messages.expect(message, ui::vbInformation, ui::programTitle());
        else if (!message.isEmpty())
            messages.expect(message, ui::vbExclamation, ui::programTitle());
        editAt(1, 1);
        type(typed);
        press(Qt::Key_Return);
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        QCOMPARE(rows().at(0), line);
        // A drug refused leaves the typed text in the editor.
        if (!message.isEmpty()) QCOMPARE(editor()->text(), typed);
    }

    // A dosage proposes its doses a day as the requested quantity once.
    void dosageLookUp() {
        open();
        editAt(1, 3);
        type(QStringLiteral("tid"));
        press(Qt::Key_Return);
        QCOMPARE(grid()->TextMatrix(1, 3), QStringLiteral("TID"));
        QCOMPARE(grid()->TextMatrix(1, 4), QStringLiteral("3"));
        QTRY_COMPARE(grid()->Col(), 5);
        editAt(1, 3);
        type(QStringLiteral("OD"));
        press(Qt::Key_Return);
        QCOMPARE(grid()->TextMatrix(1, 3), QStringLiteral("OD"));
        QCOMPARE(grid()->TextMatrix(1, 4), QStringLiteral("3"));
    }

    // By-pass marks the line on the screen only; Discontinue stops the
    // ward's order at once.  Both take the line's amount off the total and
    // disable themselves; No leaves the line.
    void byPassAndDiscontinue() {
        open();
        Messages messages;
        messages.expect(QStringLiteral("Are you sure to by pass the request?"), ui::vbYesNo + ui::vbQuestion,
                        ui::programTitle(), ui::vbNo);
        editAt(2, 5);
        button("cmdCancel")->click();
        settle();
        QCOMPARE(grid()->TextMatrix(2, 3), QStringLiteral("BID"));

        messages.expect(QStringLiteral("Are you sure to by pass the request?"), ui::vbYes);
        button("cmdCancel")->click();
        settle();
        QCOMPARE(rows().at(1),
                 QStringLiteral("2|METF500|Metformin 500 mg tablet|BYPASSED|XXX|XXX|XXX|XXX|BYPASSED|5"));
        QCOMPARE(label(6), QStringLiteral("26.50"));
        QVERIFY(!button("cmdCancel")->isEnabled());
        QCOMPARE(orderStatus("METF500"), QString());
        editAt(2, 5);
        QVERIFY(!editor()->isVisible());

        messages.expect(QStringLiteral("Are you sure to discontinue the drug?"),
                        ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2, ui::programTitle(), ui::vbYes);
        editAt(3, 5);
        button("cmdDiscontinue")->click();
        settle();
        VERIFY_MESSAGES(messages);
        QCOMPARE(rows().at(2),
                 QStringLiteral(
                     "3|OMEP20|Omeprazole 20 mg capsule|DISCONTINUED|!!!|!!!|!!!|!!!|--Discontinued--|18"));
        QCOMPARE(label(6), QStringLiteral("8.50"));
        QVERIFY(!button("cmdDiscontinue")->isEnabled());
        QCOMPARE(orderStatus("OMEP20"), QStringLiteral("R"));
        // A discontinued line stays editable.
        editAt(3, 8);
        QVERIFY(editor()->isVisible());
    }

    // The previous orders of a discontinued drug end with who stopped it.
    void previousOrdersOfADiscontinuedDrug() {
        testrows::insert(c(), testrows::stockLine({{"IdNum", kAdmission},
                                                   {"ItemID", "OMEP20"},
                                                   {"RefNum", "0011990"},
                                                   {"Quantity", 1},
                                                   {"DosageID", "OD"},
                                                   {"TransDate", testrows::day(-1, 8)}}));
        open();
        Messages messages;
        messages.expect(QStringLiteral("Are you sure to discontinue the drug?"), ui::vbYes);
        editAt(3, 5);
        button("cmdDiscontinue")->click();
        settle();
        editAt(2, 5);
        editAt(3, 5);
        ui::FlexGrid* previous = screen().controls().flexMSHPrevious;
        QCOMPARE(previous->Rows(), 3);
        QCOMPARE(previous->TextMatrix(1, 1), QStringLiteral("OD"));
        QCOMPARE(previous->TextMatrix(2, 0), QStringLiteral("03/09/2026 10:15:00"));
        QCOMPARE(previous->TextMatrix(2, 1), QStringLiteral("Discontinued by 1001"));
    }

    // Save posts the issued lines under the slip shown, records the
    // discontinuation, and closes; reopened, the lines show as issued
    // today.
    void saveAndReopen() {
        open();
        Messages messages;
        messages.expect(QStringLiteral("Are you sure to by pass the request?"), ui::vbYes)
            .expect(QStringLiteral("Are you sure to discontinue the drug?"), ui::vbYes);
        editAt(2, 5);
        button("cmdCancel")->click();
        settle();
        editAt(3, 5);
        button("cmdDiscontinue")->click();
        settle();
        editAt(1, 5);
        type(QStringLiteral("2"));
        press(Qt::Key_Return);
        QVERIFY(button("cmdSave")->isEnabled());
        button("cmdSave")->click();
        settle();
        VERIFY_MESSAGES(messages);
        QVERIFY(!screen().isLoaded());
        QCOMPARE(c().query(QStringLiteral("SELECT RefNum, ItemID, Quantity, Amount, TransCode FROM "
                                          "Inventory.tbInvStockcard WHERE IdNum = ?"),
                           {kAdmission})
                     .recordCount(),
                 1);
        db::Recordset rs =
            c().query(QStringLiteral("SELECT RefNum, ItemID, Quantity, Amount, UserID, Shift FROM "
                                     "Inventory.tbInvStockcard WHERE IdNum = ?"),
                      {kAdmission});
        QCOMPARE(rs.text(QStringLiteral("RefNum")), kFirstSlip);
        QCOMPARE(rs.text(QStringLiteral("ItemID")), QStringLiteral("AMLO5"));
        QCOMPARE(rs.number(QStringLiteral("Amount")), 17.0);
        QCOMPARE(rs.number(QStringLiteral("Shift")), 2.0);
        QCOMPARE(orderStatus("OMEP20"), QStringLiteral("R"));

        open();
        QCOMPARE(grid()->TextMatrix(1, 8), QStringLiteral("--Issued--"));
        QCOMPARE(grid()->Rows(), 3);  // the discontinued drug is gone
        QCOMPARE(label(5), QStringLiteral(" 0012002"));
    }

    // A line that lacks its amount refuses the save; a screen with nothing
    // left to save says so once and then does nothing until reopened.
    void refusals() {
        c().execute(QStringLiteral("UPDATE Station.tbNurseUnitDose SET Amount = 0 WHERE ItemID = 'METF500'"));
        open();
        Messages messages;
        messages.expect(
            QStringLiteral("There is incomplete entry in line # 2. Please the following information:  "
                           "Dosage, Quantity, Amount."),
            ui::vbInformation, QStringLiteral("OOOPS!"));
        screen().cmdSave_Click();
        VERIFY_MESSAGES(messages);
        QVERIFY(screen().isLoaded());
        QCOMPARE(stockLines(), 0);

        messages.expect(QStringLiteral("Are you sure to by pass the request?"), ui::vbYes)
            .expect(QStringLiteral("Are you sure to by pass the request?"), ui::vbYes)
            .expect(QStringLiteral("Are you sure to by pass the request?"), ui::vbYes);
        for (int row : {1, 2, 3}) {
            editAt(row, 5);
            button("cmdCancel")->click();
            settle();
        }
        grid()->setFocus();
        settle();
        QVERIFY(!button("cmdSave")->isEnabled());
        QVERIFY(!button("cmdPrintSave")->isEnabled());
        messages.expect(QStringLiteral("Entries has incomplete information.  Please check."),
                        ui::vbExclamation, ui::programTitle());
        screen().cmdSave_Click();
        screen().cmdSave_Click();
        VERIFY_MESSAGES(messages);
        // Every line by-passed: closing asks nothing.
        screen().cmdClose_Click();
        QVERIFY(!screen().isLoaded());
    }

    // Closing asks only when a line was changed (the lines as the orders
    // loaded them lose nothing), with No as the default; after Esc and No
    // the pharmacist goes on where he was typing.
    void closingQuestion_data() {
        QTest::addColumn<QString>("quantity");  // typed on line 1; empty: nothing typed
        QTest::newRow("nothing changed") << QString();
        QTest::newRow("a quantity changed") << QStringLiteral("2");
    }
    void closingQuestion() {
        QFETCH(QString, quantity);
        open();
        if (!quantity.isEmpty()) {
            editAt(1, 5);
            type(quantity);
            press(Qt::Key_Return);
            QVERIFY(
                rows().at(0).startsWith(QStringLiteral("1|AMLO5|Amlodipine 5 mg tablet|OD||2|40|17.00|")));
        }
        Messages messages;
        if (!quantity.isEmpty()) {
            messages.expect(kExit, ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2, ui::programTitle(),
                            ui::vbNo);
            press(Qt::Key_Escape);
            QVERIFY(screen().isLoaded());
            // Kept open: the focus is back on the cell being edited, not Exit.
            settle();
            QCOMPARE(focusName(), QStringLiteral("txtEntry"));
            QVERIFY(editor()->isVisible());
            QCOMPARE(screen().grid().Row(), 1);
            messages.expect(kExit, ui::vbYes);
        }
        button("cmdClose")->click();
        VERIFY_MESSAGES(messages);
        QVERIFY(!screen().isLoaded());
    }

    // A failure of the save is reported and leaves nothing posted; the
    // screen stays open with its lines.
    void failedSave() {
        // The lines land one by one until the last one fails.
        db::ProcedureRegistry::add(posting::kAppendStockCards, [](db::ProcCall& call) {
            for (int at = 0; at < call.count(); at += StockCardPosting::kValueCount) {
                call.db.execute(
                    QStringLiteral("INSERT INTO Inventory.tbInvStockcard (IdNum, ItemID, TransDate) VALUES "
                                   "(?, ?, ?)"),
                    {call.text(at + 1), call.text(at + 2), call.now()});
                if (call.text(at + 2) == QLatin1String("OMEP20"))
                    throw AppError(QString(), QStringLiteral("Disk full."));
            }
        });
        open();
        Messages messages;
        messages.expect(QStringLiteral("Disk full."));
        button("cmdSave")->click();
        settle();
        VERIFY_MESSAGES(messages);
        QCOMPARE(messages.shown().first().title, ui::programTitle());
        QVERIFY(screen().isLoaded());
        QCOMPARE(stockLines(), 0);
        QCOMPARE(label(5), QStringLiteral(" 0012001"));
    }

    // Another program holds the data folder, stopped in its save, as the
    // pharmacist saves or prints the doses, by Save's key or a click, from
    // the Code cell's editor or from the grid with the editor closed: one
    // wait of the bound and one box.  Nothing is posted; the slip label
    // says that the number is taken at the save: never the number shown
    // before, which the other program, stopped in its writes, has taken
    // (the files still show it as the next), nor read with a second wait.
    // The keys answer again after the box: once the folder is free, the
    // same key or click saves (and prints) and closes the screen.  (Before,
    // the label kept the number shown; Alt+S on the grid opened the Code
    // cell's editor first.)  Print has no key of its own here: its P is
    // the Previous Orders' as well.
    void aHeldFolderCostsOneWaitAndOneBox_data() {
        QTest::addColumn<bool>("byKey");        // Alt+S; else the button clicked
        QTest::addColumn<QString>("name");      // of the button
        QTest::addColumn<bool>("onTheGrid");    // the editor closed, the grid on line 1's Code
        QTest::addColumn<bool>("inItsWrites");  // else in its COMMIT
        QTest::newRow("Alt+S") << true << "cmdSave" << false << false;
        QTest::newRow("Save clicked") << false << "cmdSave" << false << false;
        QTest::newRow("Print clicked") << false << "cmdPrintSave" << false << false;
        QTest::newRow("Alt+S on the grid") << true << "cmdSave" << true << false;
        QTest::newRow("Alt+S, the number taken") << true << "cmdSave" << false << true;
        QTest::newRow("Print clicked, the number taken") << false << "cmdPrintSave" << false << true;
    }
    void aHeldFolderCostsOneWaitAndOneBox() {
        if (tdb->settings().backend != db::Backend::SQLite) QSKIP("programs on a SQLite data folder");
        QFETCH(bool, byKey);
        QFETCH(QString, name);
        QFETCH(bool, onTheGrid);
        QFETCH(bool, inItsWrites);
        open();
        QCOMPARE(label(5), QLatin1Char(' ') + kFirstSlip);
        QVERIFY(editor()->isVisible());
        QCOMPARE(grid()->Row(), 1);
        QCOMPARE(grid()->Col(), 1);
        if (onTheGrid) {
            screen().grid().hideEditor(true);
            settle();
            QCOMPARE(QApplication::focusWidget(), grid());
        }
        QPushButton* b = button(qPrintable(name));
        QVERIFY(b->isEnabled());
        const auto act = HeldFolder::command(byKey ? Qt::Key_S : 0, b);
        const HeldFolder::Pressed pressed =
            HeldFolder::pressWhileHeld(*tdb, act, inItsWrites ? kClaimNextNumber : QString(), {slips().key});
        QVERIFY2(pressed.oneWaitOneBox(), qPrintable(pressed.report()));
        QVERIFY(screen().isLoaded());
        QCOMPARE(label(5), QLatin1Char(' ') + posting::kNumberAtNextSave);
        QCOMPARE(onTheGrid, !editor()->isVisible());
        QCOMPARE(stockLines(), 0);

        Messages none;
        act();
        settle();
        VERIFY_MESSAGES(none);
        QVERIFY(!screen().isLoaded());
        QCOMPARE(stockLines(), 3);
        QCOMPARE(
            c().scalar(QStringLiteral("SELECT DISTINCT RefNum FROM Inventory.tbInvStockcard WHERE IdNum = ?"),
                       {kAdmission})
                .toString(),
            kFirstSlip);
        QCOMPARE(spooledPdfs(tdb->spoolFolder()).size(), name == QLatin1String("cmdPrintSave") ? 1 : 0);
    }

    // Workstation A prints the patient's dose after this screen listed it.
    // Print here does not issue it again unasked: the question names the
    // slip each dose went under, No the default.  No posts nothing, lists
    // the doses as issued and shows the slip the next save takes; the next
    // Print asks again.  Yes issues the dose again, under the next slip.
    void aDoseIssuedSinceTheList_data() {
        QTest::addColumn<QList<int>>("answers");  // to each Print's question, in turn
        QTest::newRow("Yes") << QList<int>{ui::vbYes};
        QTest::newRow("No, then No") << QList<int>{ui::vbNo, ui::vbNo};
        QTest::newRow("No, then Yes") << QList<int>{ui::vbNo, ui::vbYes};
    }
    void aDoseIssuedSinceTheList() {
        QFETCH(QList<int>, answers);
        open();
        QCOMPARE(label(5), QStringLiteral(" 0012001"));
        QCOMPARE(grid()->TextMatrix(2, 8), QStringLiteral("With meals"));
        const QString taken = printedOnWorkstationA(screen().lines());
        QCOMPARE(taken, kFirstSlip);
        QCOMPARE(stockLines(), 3);

        const QString question = QStringLiteral(
            "Today's unit dose of Amlodipine 5 mg tablet was already issued under charge slip 0012001.\n"
            "Today's unit dose of Metformin 500 mg tablet was already issued under charge slip 0012001.\n"
            "Today's unit dose of Omeprazole 20 mg capsule was already issued under charge slip 0012001.\n"
            "\nDo you want to issue them again?");
        const int style = ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2;
        for (int i = 0; i < answers.size(); ++i) {
            const bool yes = answers.at(i) == ui::vbYes;
            Messages messages;
            messages.expect(question, style, ui::programTitle(), answers.at(i));
            // The slip shown was taken by A: the first Print's Yes says so.
            if (yes && i == 0)
                messages.expect(
                    posting::ChangedSlipNumberMessage(QStringLiteral(" 0012001"), QStringLiteral("0012002")),
                    ui::vbInformation, QStringLiteral("Message"));
            button("cmdPrintSave")->click();
            settle();
            VERIFY_MESSAGES(messages);
            if (yes) {
                // Issued again under the next slip, printed, closed.
                QVERIFY(!screen().isLoaded());
                QCOMPARE(stockLines(), 6);
                QCOMPARE(
                    c().scalar(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvStockcard WHERE RefNum = "
                                              "'0012002'"))
                        .toInt(),
                    3);
                QVERIFY(onlySpooledText(tdb->spoolFolder()).contains(QLatin1String("No. 0012002")));
                return;
            }
            // No: nothing posted or printed; the list shows the doses issued,
            // and the slip shown is the one the next save takes.
            QVERIFY(screen().isLoaded());
            QCOMPARE(stockLines(), 3);
            QVERIFY(spooledPdfs(tdb->spoolFolder()).isEmpty());
            for (int row : {1, 2, 3}) QCOMPARE(grid()->TextMatrix(row, 8), QStringLiteral("--Issued--"));
            QCOMPARE(label(5), QStringLiteral(" 0012002"));
            QVERIFY(button("cmdPrintSave")->isEnabled());
        }
        screen().Unload(ui::vbFormCode);
    }

    // After Yes to the question, the doses issued yet again before the
    // save stop it: the refusal names every drug concerned, each with the
    // slip it went under, as the question named them, whether the list
    // shows the three oral drugs (the view at load) or all four.  Nothing
    // is posted, nothing prints, the list shows the doses issued and, in
    // the unit-dose view, the next Print asks again.
    void aRefusalAfterYesNamesEveryDrug_data() {
        QTest::addColumn<bool>("all");
        QTest::addColumn<QStringList>("drugs");
        QTest::newRow("for unit dose only")
            << false
            << QStringList{"Amlodipine 5 mg tablet", "Metformin 500 mg tablet", "Omeprazole 20 mg capsule"};
        QTest::newRow("all four") << true
                                  << QStringList{"Amlodipine 5 mg tablet", "Metformin 500 mg tablet",
                                                 "Ceftriaxone 1 g vial", "Omeprazole 20 mg capsule"};
    }
    void aRefusalAfterYesNamesEveryDrug() {
        QFETCH(bool, all);
        QFETCH(QStringList, drugs);
        open();
        if (all) {
            screen().controls().Option1->click();
            settle();
        }
        const int listed = int(drugs.size());
        QCOMPARE(grid()->Rows(), listed + 1);
        const QString first = printedOnWorkstationA(screen().lines());
        QString second;
        const auto told = [&drugs](const QString& slip) {
            QStringList sentences;
            for (const QString& drug : drugs)
                sentences << QStringLiteral(
                                 "Today's unit dose of %1 was already issued under charge slip %2.")
                                 .arg(drug, slip);
            return sentences.join(QLatin1Char('\n'));
        };
        const int style = ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2;
        Messages messages;
        messages
            .expect(told(first) + QStringLiteral("\n\nDo you want to issue them again?"), style,
                    ui::programTitle(), ui::vbYes)
            .expect(told(QStringLiteral("0012002")), ui::vbExclamation, QStringLiteral("Message"));
        // While the question waits, workstation A prints the doses again.
        messages.whileShown([&](const ui::MsgBoxCall&) {
            if (!second.isEmpty()) return;
            unitdose::UnitDoseLines knowing = screen().lines();
            for (unitdose::UnitDoseLine& l : knowing.lines()) l.knownSlip = first;
            second = printedOnWorkstationA(knowing);
        });
        button("cmdPrintSave")->click();
        settle();
        VERIFY_MESSAGES(messages);
        QCOMPARE(second, QStringLiteral("0012002"));
        QVERIFY(screen().isLoaded());
        QCOMPARE(stockLines(), 2 * listed);
        QVERIFY(spooledPdfs(tdb->spoolFolder()).isEmpty());
        for (int row = 1; row <= listed; ++row)
            QCOMPARE(grid()->TextMatrix(row, 8), QStringLiteral("--Issued--"));
        QCOMPARE(label(5), QStringLiteral(" 0012003"));

        if (!all) {
            Messages again;
            again.expect(told(second) + QStringLiteral("\n\nDo you want to issue them again?"), ui::vbNo);
            button("cmdPrintSave")->click();
            settle();
            VERIFY_MESSAGES(again);
            QCOMPARE(stockLines(), 2 * listed);
        }
        screen().Unload(ui::vbFormCode);
    }

    // The list reads each thing once, however many orders the patient has
    // (the orders, their drugs, today's doses, the first line's previous
    // orders): twenty more orders cost it no statement more.  A save of
    // twenty lines sends what a save of four sends (the question's look-up
    // and the save, nothing a line), far below 60 statements, and posts
    // them all.
    void listAndSaveAskEachThingOnce() {
        open();
        QCOMPARE(grid()->Rows(), 4);
        const auto statementsOf = [this](const std::function<void()>& f) {
            QStringList sent;
            c().setStatementObserver([&](const QString& sql, const db::Params&) { sent << sql; });
            f();
            settle();
            c().setStatementObserver({});
            // The connection's own save token (one, and the previous one's
            // removal from its second save on) aside.
            sent.removeIf([](const QString& sql) { return sql.contains(QLatin1String("tbSaveOutcome")); });
            return sent;
        };
        const auto listAll = [&] { return statementsOf([] { screen().controls().Option1->click(); }); };
        const QStringList fewListed = listAll();
        QCOMPARE(grid()->Rows(), 5);
        const QStringList fourSaved = statementsOf([] { button("cmdSave")->click(); });
        QVERIFY(!screen().isLoaded());
        QCOMPARE(stockLines(), 4);

        for (int i = 0; i < 17; ++i) {
            const QString code = QStringLiteral("XD%1").arg(i, 2, 10, QLatin1Char('0'));
            testrows::insert(c(), {testrows::item(code, {{"ItemName", "Drug"}, {"OralOrInjectible", "O"}}),
                                   testrows::invent(code, QStringLiteral("20"),
                                                    {{"StockOnHand", 1000.0}, {"SellingPriceIn", 12.5}}),
                                   testrows::row(QStringLiteral("Station.tbNurseUnitDose"),
                                                 {{"OrderNum", QStringLiteral("X%1").arg(i)},
                                                  {"IdNum", kAdmission},
                                                  {"ItemID", code},
                                                  {"DosageID", "OD"},
                                                  {"Quantity", 2},
                                                  {"Amount", 25}})});
        }
        open();
        QCOMPARE(grid()->Rows(), 21);
        const QStringList manyListed = listAll();
        QCOMPARE(grid()->Rows(), 22);
        QCOMPARE(manyListed.size(), fewListed.size());
        screen().controls().Option2->click();
        settle();
        QCOMPARE(grid()->Rows(), 21);
        const QStringList twentySaved = statementsOf([] { button("cmdSave")->click(); });
        QVERIFY(!screen().isLoaded());
        QCOMPARE(stockLines(), 4 + 20);
        QCOMPARE(twentySaved.size(), fourSaved.size());
        QVERIFY2(twentySaved.size() <= 60, qPrintable(twentySaved.join(QLatin1Char('\n'))));
    }

    // A dose already issued when the list was made is the pharmacist's to
    // issue again: Print posts it with the others, unasked.
    void aDoseIssuedBeforeTheListGoesAgain() {
        issuedToday(c(), QStringLiteral("AMLO5"));
        open();
        QCOMPARE(grid()->TextMatrix(1, 8), QStringLiteral("--Issued--"));
        Messages messages;
        button("cmdPrintSave")->click();
        settle();
        VERIFY_MESSAGES(messages);
        QVERIFY(!screen().isLoaded());
        QCOMPARE(c().scalar(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvStockcard WHERE RefNum = ?"),
                            {kFirstSlip})
                     .toInt(),
                 3);
    }

    // A drug gone from the catalogue after the list was loaded: its line
    // is named and kept on the screen, the others are posted.
    void lineLeftOut() {
        open();
        c().execute(QStringLiteral("DELETE FROM Inventory.tbInvent WHERE ItemID = 'METF500'"));
        Messages messages;
        messages.expect(QStringLiteral("The drug of line # 2 was not found.  The line was not saved."),
                        ui::vbInformation, ui::programTitle());
        button("cmdSave")->click();
        settle();
        VERIFY_MESSAGES(messages);
        QVERIFY(screen().isLoaded());
        QCOMPARE(stockLines(), 2);
        QCOMPARE(label(5), QStringLiteral(" 0012001"));
        // Saved: closing asks nothing.
        button("cmdClose")->click();
        QVERIFY(!screen().isLoaded());
    }

    // Print saves and prints the slip of what was posted, then closes.
    void printSavesAndPrints() {
        open();
        button("cmdPrintSave")->click();
        settle();
        QVERIFY(!screen().isLoaded());
        QCOMPARE(stockLines(), 3);
        const QString text = onlySpooledText(tdb->spoolFolder());
        for (const char* part :
             {"No. 0012001", "Dela Cruz, Juana Reyes", "26009001", "Amlodipine 5 mg tablet",
              "Metformin 500 mg tablet", "Omeprazole 20 mg capsule", "36.50", "UD - printed",
              "4P - 4th Floor Pay", "Maria L. Santos"})
            QVERIFY2(text.contains(QLatin1String(part)), part);
        QVERIFY(!text.contains(QLatin1String("Ceftriaxone")));
    }

    // A line whose drug was changed prints the drug issued, never the one
    // ordered.
    void changedDrugIsPrinted() {
        open();
        editAt(1, 1);
        type(QStringLiteral("ceft1g"));
        press(Qt::Key_Return);
        QCOMPARE(rows().at(0).section(QLatin1Char('|'), 1, 1), QStringLiteral("CEFT1G"));
        button("cmdPrintSave")->click();
        settle();
        QVERIFY(!screen().isLoaded());
        const QString text = onlySpooledText(tdb->spoolFolder());
        QVERIFY2(text.contains(QLatin1String("Ceftriaxone 1 g vial")), qPrintable(text));
        QVERIFY2(!text.contains(QLatin1String("Amlodipine")), qPrintable(text));
    }

    // A refused save prints nothing and keeps the screen; Print Barcode
    // prints only a slip with lines posted under the number shown.
    void nothingPrintedWithoutPostedLines() {
        c().execute(QStringLiteral("UPDATE Station.tbNurseUnitDose SET Amount = 0 WHERE ItemID = 'METF500'"));
        open();
        Messages messages;
        messages
            .expect(
                QStringLiteral("There is incomplete entry in line # 2. Please the following information:  "
                               "Dosage, Quantity, Amount."))
            .expect(QStringLiteral("Nothing has been posted under charge slip # 0012001 yet."),
                    ui::vbInformation, ui::programTitle());
        button("cmdPrintSave")->click();
        settle();
        button("cmdPrintBarCode")->click();
        settle();
        VERIFY_MESSAGES(messages);
        QVERIFY(screen().isLoaded());
        QVERIFY(spooledPdfs(tdb->spoolFolder()).isEmpty());

        // Fixed, the pharmacist prints after all.
        editAt(2, 5);
        type(QStringLiteral("2"));
        press(Qt::Key_Return);
        button("cmdPrintSave")->click();
        settle();
        QVERIFY(!screen().isLoaded());
        QCOMPARE(spooledPdfs(tdb->spoolFolder()).size(), 1);
    }

    // The values the slip is given, read back from a report that prints
    // each of its parameter fields.
    void slipValues() {
        QTemporaryDir folder;
        QStringList names{
            "NAME",         "ADMNUM",          "HOSPNUM", "ROOM",     "ENCODER",    "ISSUEDBY", "TRANSTYPE",
            "INPUTUSERID",  "REFNUM",          "DOCTOR",  "COMPANY",  "STATION",    "AGE",      "SEX",
            "HOSPITALNAME", "HOSPITALADDRESS", "PACKAGE", "POSITION", "DATEREQUEST"};
        QString params, lines;
        for (const QString& n : names) {
            params += QStringLiteral("<parameter name=\"%1\"%2/>")
                          .arg(n, n == QLatin1String("DATEREQUEST") ? QStringLiteral(" default=\"kept\"")
                                                                    : QString());
            lines += QStringLiteral("<text>%1=[{?%1}]</text>").arg(n);
        }
        writeTextFile(folder.path(), QStringLiteral("ChargeSlip.rpt"),
                      QStringLiteral(
                          "<?xml version=\"1.0\" encoding=\"UTF-8\"?><report><page size=\"A4\" margin=\"8\"/>"
                          "<parameters>%1</parameters><data><query>SELECT 1 AS \"One\"</query></data>"
                          "<reportHeader>%2</reportHeader></report>")
                          .arg(params, lines));
        gReportPath = folder.path();
        gPosition = QStringLiteral("Pharmacist");
        c().execute(QStringLiteral(
                        "UPDATE Patient_Data.tbPatient SET ExecutivePackage = 'Package B' WHERE IDNum = ?"),
                    {kAdmission});
        open();
        button("cmdPrintSave")->click();
        settle();
        const QString text = onlySpooledText(tdb->spoolFolder());
        const QStringList expected{
            "NAME=[Dela Cruz, Juana Reyes]", "ADMNUM=[26009001]", "HOSPNUM=[00109001]",
            "ROOM=[402 - Private]", "ENCODER=[Maria L. Santos]", "ISSUEDBY=[1001]", "TRANSTYPE=[UD]",
            "INPUTUSERID=[" + vb::Trim(gHostID) + "]", "REFNUM=[0012001]", "DOCTOR=[Dr. Ramon C. Villanueva]",
            "STATION=[4P - 4th Floor Pay]", "AGE=[75]", "SEX=[F]",
            "HOSPITALNAME=[San Isidro General Hospital]", "PACKAGE=[Package B]", "POSITION=[Pharmacist]",
            // Every field filled: the time it was dispensed.
            "DATEREQUEST=[03/09/2026"};
        for (const QString& e : expected)
            QVERIFY2(text.contains(e), qPrintable(e + QStringLiteral("\n") + text));
    }

    // On the demo hospital: the pharmacist dispenses a ward patient's unit
    // doses, by-passes one line and discontinues another, prints, and the
    // orders show as issued today.
    void theDemoHospital() {
        tdb->reset();
        tdb->loadDemo();
        open(QStringLiteral("26001021"));
        screen().controls().Option1->click();
        settle();
        QCOMPARE(grid()->Rows(), 6);
        Messages messages;
        messages.expect(QStringLiteral("Are you sure to by pass the request?"), ui::vbYes)
            .expect(QStringLiteral("Are you sure to discontinue the drug?"), ui::vbYes);
        editAt(5, 5);  // ASA80
        button("cmdCancel")->click();
        settle();
        editAt(4, 5);  // CEFT1G
        button("cmdDiscontinue")->click();
        settle();
        editAt(2, 5);  // METF500
        type(QStringLiteral("4"));
        press(Qt::Key_Return);
        button("cmdPrintSave")->click();
        settle();
        VERIFY_MESSAGES(messages);
        QVERIFY(!screen().isLoaded());

        const QString text = onlySpooledText(tdb->spoolFolder());
        for (const char* part :
             {"No. 0012100", "Navarro, Lourdes Salazar", "Metformin 500 mg tablet", "46.50"})
            QVERIFY2(text.contains(QLatin1String(part)), part);
        // Every field filled: the time dispensed, and a patient without an
        // account or a package charged to his own account under no package.
        const QList<double> amounts =
            testrows::slipAmounts(c(), QStringLiteral("0012100"), QStringLiteral("26001021"));
        QCOMPARE(slipFaults(text, amounts), QString());
        QCOMPARE(slipField(text, QStringLiteral("Charge to:")), QStringLiteral("Personal account"));
        QCOMPARE(slipField(text, QStringLiteral("Package:")), QStringLiteral("None"));
        // Its reprint reads the same station, issuer, room and lines.
        QCOMPARE(
            reprintDiffers(
                tdb->spoolFolder(), true, QStringLiteral("26001021"), QStringLiteral("0012100"), text,
                amounts, {QStringLiteral("Station:"), QStringLiteral("Issued by:"), QStringLiteral("Room:")}),
            QString());
        QCOMPARE(c().scalar(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvStockcard WHERE RefNum = "
                                           "'0012100' AND IdNum = '26001021' AND TransCode = 'UD'"))
                     .toInt(),
                 3);

        open(QStringLiteral("26001021"));
        QCOMPARE(rows(), (QStringList{"1|AMLO5|Amlodipine 5 mg tablet|OD||1|1999|8.50|--Issued--|8.5",
                                      "2|METF500|Metformin 500 mg tablet|BID||2|2396|10.00|--Issued--|5",
                                      "3|OMEP20|Omeprazole 20 mg capsule|OD||1|899|18.00|--Issued--|18",
                                      "4|ASA80|Aspirin 80 mg tablet|OD||1|3000|1.75||1.75"}));
        QCOMPARE(label(5), QStringLiteral(" 0012101"));
    }

    // From the main window of the demo hospital: a double-click on a ward's
    // patient of the Unit-Dose queue opens the screen on that patient.
    void fromTheMainWindow() {
        tdb->reset();
        tdb->loadDemo();
        QVERIFY(LoadHospitalInfo());
        LoadPharmaSettings();
        gFirstActivate = true;
        unitdose::registerScreens();
        frmPharma& w = mainwindowfixture::openMainWindow();
        QVERIFY(gCanUnitDose);
        QTreeWidgetItem* ward = w.node(QStringLiteral("*4P"));
        QVERIFY(ward);
        w.control<QTreeWidget>(QStringLiteral("treCategory"))->setCurrentItem(ward);
        settle();
        ui::FlexGrid* list = w.control<ui::FlexGrid>(QStringLiteral("flexMSHList"));
        QCOMPARE(list->TextMatrix(1, 1), QStringLiteral("26001021"));
        list->setRow(1);
        Modals modals;
        QStringList shown;
        modals.on(QStringLiteral("frmUDEntry"), [&shown](ui::Form& f) {
            shown = rows();
            shown.prepend(label(2));
            Messages closing;
            closing.expect(kExit, ui::vbYes);
            static_cast<frmUDEntry&>(f).cmdClose_Click();
        });
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                           list->visualRect(list->model()->index(0, 1)).center());
        settle();
        VERIFY_MODALS(modals);
        QCOMPARE(shown.size(), 5);
        QCOMPARE(shown.first(), QStringLiteral(" Navarro, Lourdes Salazar"));
    }

    // The drug profile and the posted medicines are the patient's of the
    // header, trimmed; the profile prints this patient's age and sex, also
    // after the posted list showed another patient.
    void profileAndPostedList() {
        open();
        const auto before = frmView::PostedListAgeSex;
        frmView::PostedListAgeSex = [] { return std::pair(QStringLiteral("7"), QStringLiteral("M")); };
        Modals modals;
        QStringList given;
        modals.on(QStringLiteral("frmView"), [&given](ui::Form& f) {
            const frmView& v = static_cast<frmView&>(f);
            const auto ageSex = frmView::PostedListAgeSex();
            given << QString::number(v.WhatReport) << v.PatientName << v.Doctor << v.AdmNum << v.Room
                  << v.HospNum << v.Station << ageSex.first << ageSex.second;
            f.Unload();
        });
        modals.on(QStringLiteral("frmListPosted"), [&given](ui::Form& f) {
            given << static_cast<frmListPosted&>(f).IDNum;
            f.Unload();
        });
        button("cmdDrugProfile")->click();
        settle();
        button("cmdPosted")->click();
        settle();
        VERIFY_MODALS(modals);
        const QString age = label(8).trimmed();
        QVERIFY(!age.isEmpty() && age != QLatin1String("7"));
        QCOMPARE(given,
                 (QStringList{"16", "Dela Cruz, Juana Reyes", "Dr. Ramon C. Villanueva", "26009001",
                              "402 - Private", "00109001", "4P - 4th Floor Pay", age, "F", "26009001"}));
        // The list's own reader is back once the profile is printed.
        QCOMPARE(frmView::PostedListAgeSex().first, QStringLiteral("7"));
        frmView::PostedListAgeSex = before;
    }

    // The main window opens the screen by name with the admission number
    // as its list shows it.
    void openedByName() {
        unitdose::registerScreens();
        Modals modals;
        QString given, shownName;
        modals.on(QStringLiteral("frmUDEntry"), [&](ui::Form& f) {
            given = screen().PatientID;
            shownName = label(2);
            gSkipExitPrompt = true;
            Messages closing;
            closing.expect(kExit, ui::vbYes);
            static_cast<frmUDEntry&>(f).cmdClose_Click();
        });
        ui::openScreen(QStringLiteral("frmUDEntry"),
                       {{QStringLiteral("PatientID"), QStringLiteral("26009001  ")}});
        VERIFY_MODALS(modals);
        QCOMPARE(given, QStringLiteral("26009001  "));
        QCOMPARE(shownName, QStringLiteral(" Dela Cruz, Juana Reyes"));
    }
};

PHARMACY_TEST_MAIN(TestUDEntry)
#include "tst_udentry.moc"
