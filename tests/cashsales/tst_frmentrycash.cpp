// The transcription cash sale as a pharmacist uses it, on both backends:
// what the screen shows when it opens, the items chosen for the transcribed
// lines through the picker, the discount options and types, the tendered
// cash and change, the refusals of Print, and the sale saved under its
// official receipt and printed; on the demo hospital too.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "cashsales/frmEntryCash.h"
#include "core/frmLogOff.h"
#include "core/frmShift.h"
#include "core/mdlMain.h"
#include "platform/libraries/CashDay.h"
#include "platform/libraries/DrugPicker.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Screens.h"
#include "posting/ChargeSlipPosting.h"
#include "posting/EntryDiscount.h"
#include "tests/cashsales/CashSaleFixture.h"
#include "tests/core/AccessFixture.h"
#include "tests/records/PostedFixture.h"
#include "tests/support/DbTestCase.h"
#include "tests/support/GridHands.h"
#include "tests/support/HeldFolder.h"
#include "tests/support/KeyHands.h"
#include "tests/support/Printouts.h"

using namespace testsupport;
using namespace cashsalefixture;
using namespace mdlMain;

Q_DECLARE_METATYPE(testsupport::PasteWay)

namespace {

frmEntryCash& screen() {
    return frmEntryCash::instance();
}

ui::FlexGrid* grid() {
    return screen().grid().flexMSEntry();
}

template <class W>
W* ctl(const char* name) {
    return screen().control<W>(QString::fromLatin1(name));
}

// Lines 1 to the last: "# code description price qty stock amount" and
// the hidden marks "senior marked class dosage remarks mark request".
QStringList rows() {
    return gridLines(grid(), {0, 1, 2, 3, 4, 5, 6, 11, 12, 16, 18, 19, 20, 21});
}

void editAt(int row, int col) {
    editCell(screen().grid(), row, col);
}

const QString kUnsaved = QStringLiteral("You have unsaved entry.  Do you wish to exit?");

}  // namespace

class TestFrmEntryCash : public DbTestCase {
    Q_OBJECT

    void prepare() override {
        fillWard(c());
        c().execute(
            QStringLiteral("INSERT INTO Patient_Data.tbHospitalInfo (Company, Address1, SeniorDiscount, "
                           "CashEmployeeDiscount) VALUES ('San Isidro General Hospital', "
                           "'1180 Rizal Avenue', 20, 10)"));
        c().execute(
            QStringLiteral("INSERT INTO Inventory.tbPharmaDiscounts (Discount, TypeA, TypeB) VALUES "
                           "(10, 1, 1), (5, 0, 1), (12.5, 1, 0)"));
    }
    void started() override {
        postedfixture::startSession(c());
        gListDrugs = std::make_unique<DrugPicker>(DrugPicker::Mode::ByBrand);
        gListDrugs->InitConnection(c().connectionString());
        gCashDate = std::make_unique<CashDay>();
        gCashDate->InitConnection(c().connectionString());
        frmShift::instance().Shift = 2;
        frmLogOff::instance().Entered = true;
        postedfixture::clearSpool(tdb->spoolFolder());
    }
    void finishing() override {
        if (screen().isLoaded()) {
            gSkipExitPrompt = true;
            screen().Unload();
        }
        screenWindow = nullptr;
    }

    frmEntryCash& open(const QString& id = kAdmission, const QString& room = QStringLiteral("305")) {
        frmEntryCash& s = screen();
        s.RoomID = room;
        s.IDNum = id;
        s.Show();
        screenWindow = s.window();
        s.window()->activateWindow();
        if (!QTest::qWaitForWindowActive(s.window())) qWarning("the screen did not become active");
        grid()->setFocus();
        settle();
        return s;
    }

    // Chooses `code` in the picker for the line's generic, then commits the
    // quantity shown (or `quantity` typed over it).
    void sell(int row, const char* code, const QString& quantity = QString()) {
        Modals modals;
        modals.on(QStringLiteral("frmDrugList"), [code](ui::Form& f) {
            typeInto(f, QStringLiteral("txtSearch"), QString::fromLatin1(code));
            click(f, QStringLiteral("cmdOK"));
        });
        Messages none;
        editAt(row, 1);
        press(Qt::Key_Return);
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(none);
        QCOMPARE(grid()->Col(), 4);
        if (!quantity.isEmpty()) {
            screen().grid().txtEntry()->selectAll();
            type(quantity);
        }
        press(Qt::Key_Return);
    }

    // A sale of another workstation's: its lines (for `buyer`) on its own
    // connection, under the receipts it answers.
    QList<cashsales::CashReceipt> soldElsewhere(const QList<cashsales::CashSaleLine>& lines,
                                                const QString& buyer) {
        std::unique_ptr<db::Connection> other = anotherWorkstation(*tdb);
        cashsales::CashSaleHeader h;
        h.patientName = buyer;
        h.employeeCode = QStringLiteral("2001");
        h.locationId = QStringLiteral("20");
        h.cashReportDate = QStringLiteral("03/09/2026");
        h.shift = 1;
        return cashsales::SaveCashSale(*other, lines, h);
    }

    int cashLines(const QString& receipt) {
        return c()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbPharmaCashStockCard WHERE CISlip = ?"),
                    {receipt})
            .toInt();
    }

private Q_SLOTS:
    // The transcribed lines, the patient, the rates in their captions, the
    // next receipt and the orders text.
    void loading() {
        open();
        QCOMPARE(screen().Caption(), QStringLiteral("Pharmacy Cash Sales (Second Shift)"));
        QCOMPARE(ctl<QLabel>("lblPatInfo(0)")->text(), QStringLiteral("Reyes, Pedro Santos"));
        QCOMPARE(ctl<QLabel>("lblCSSlip")->text(), QStringLiteral(" PH00000501"));
        QCOMPARE(ctl<QCheckBox>("chkSenior")->text(), QStringLiteral("&Senior Disc. ( 20%)"));
        QVERIFY(ctl<QCheckBox>("chkSenior")->isEnabled());
        QCOMPARE(ctl<QCheckBox>("chkEmployee")->text(), QStringLiteral("&Other Discount"));
        QCOMPARE(rows(), (QStringList{" 1|1001|Amoxicillin||21||||||TID|For 7 days|*|T1",
                                      " 2|1010|Paracetamol||10||||||PRN|For fever|*|T2",
                                      " 3|1030|Gauze||4|||||||Dressing|*|T3"}));
        QCOMPARE(ctl<QPlainTextEdit>("txtRemarks")->toPlainText(),
                 QStringLiteral("Amoxicillin 500 mg cap TID x 7 days."));
        QStringList a;
        for (int i = 0; i < ctl<QComboBox>("cmbA")->count(); ++i) a << ctl<QComboBox>("cmbA")->itemText(i);
        QCOMPARE(a, (QStringList{"10%", "12%"}));
        QCOMPARE(ctl<QComboBox>("cmbB2")->currentText(), QStringLiteral("5%"));
        QVERIFY(!ctl<QPushButton>("cmdPrintSave")->isEnabled());
        QCOMPARE(screen().grid().txtEntry()->text(), QStringLiteral("1001"));
        // Only the code and the quantity are typed in: the dosage and the
        // transcribed remarks, shown beside them, are not.
        for (int col : {2, 3, 5, 6, 18, 19}) {
            editAt(1, col);
            QVERIFY2(!screen().grid().txtEntry()->isVisible(), qPrintable(QString::number(col)));
        }
        editAt(1, 4);
        QVERIFY(screen().grid().txtEntry()->isVisible());
    }

    void ratesNotAvailable() {
        c().execute(
            QStringLiteral("UPDATE Patient_Data.tbHospitalInfo SET SeniorDiscount = 0, "
                           "CashEmployeeDiscount = NULL"));
        open();
        for (const char* box : {"chkSenior", "chkEmployee"}) {
            QCOMPARE(ctl<QCheckBox>(box)->text(), QStringLiteral("Not available"));
            QVERIFY(!ctl<QCheckBox>(box)->isEnabled());
        }
    }

    // A patient with nothing transcribed: empty lines, Print refused.
    void nothingToSell() {
        open(QStringLiteral("26999999"));
        QCOMPARE(grid()->TextMatrix(1, 1), QString());
        Messages m;
        m.expect(QStringLiteral("You have no entries yet."), ui::vbExclamation, QStringLiteral("MESSAGE"));
        screen().cmdPrintSave_Click();
        VERIFY_MESSAGES(m);
        QVERIFY(screen().isLoaded());
    }

    // An item chosen for each line is priced at the out-patient price;
    // lines still without their item are refused by Print.
    void chooseItems() {
        open();
        sell(1, "AMOX500");
        QCOMPARE(rows().at(0),
                 QStringLiteral(" 1|AMOX500|Amoxicillin 500 mg capsule|15.00|21|100|315.00|*||A|TID|"
                                "For 7 days||T1"));
        QCOMPARE(grid()->Row(), 2);
        QCOMPARE(ctl<QLabel>("lblTotal")->text(), QStringLiteral("315.00"));
        {
            Messages m;
            m.expect(QStringLiteral("You have incomplete entry in line #  2,  3"), ui::vbCritical,
                     QStringLiteral("WARNING"));
            screen().cmdPrintSave_Click();
            VERIFY_MESSAGES(m);
        }
        // A name typed on the Gauze line finds the amoxicillin item, which
        // line 1 already holds.
        Modals modals;
        modals.on(QStringLiteral("frmDrugList"), [](ui::Form& f) {
            typeInto(f, QStringLiteral("txtSearch"), QStringLiteral("AMOX500"));
            click(f, QStringLiteral("cmdOK"));
        });
        editAt(3, 1);
        screen().grid().txtEntry()->setText(QStringLiteral("AMOX"));
        {
            Messages twice;
            twice.expect(QStringLiteral("The same medicine was already requested"));
            press(Qt::Key_Return);
            VERIFY_MESSAGES(twice);
        }
        VERIFY_MODALS(modals);
        QCOMPARE(grid()->TextMatrix(3, 20), QStringLiteral("*"));
    }

    // An order is sold as an item of its generic, however the pharmacist
    // gives it: typed (in any letter case), its box scanned (13 digits),
    // picked from the generic's list, from a name's or from the whole one.
    // Another generic's item is refused saying so, and the line stays the
    // order as it was; a box of no item opens no list.
    void anItemOfTheOrdersGenericFillsItsLine_data() {
        QTest::addColumn<QString>("typed");     // into line 2's Code cell ("" empties it)
        QTest::addColumn<QString>("picked");    // in the list that opens ("" none opens)
        QTest::addColumn<QString>("filledBy");  // the item the line takes ("" none)
        QTest::addColumn<QString>("told");      // the message ("" none)
        const QString notOf = QStringLiteral(
            "%1 is not an item of Paracetamol, the generic of the order on line 2.  Choose an item of "
            "Paracetamol.");
        QTest::newRow("its item's code") << "PARA500"
                                         << ""
                                         << "PARA500"
                                         << "";
        QTest::newRow("its item's code in small letters") << "para500"
                                                          << ""
                                                          << "PARA500"
                                                          << "";
        QTest::newRow("its item's box scanned") << "4806502250118"
                                                << ""
                                                << "PARA500"
                                                << "";
        QTest::newRow("the generic's code, its item picked") << "1010"
                                                             << "PARA500"
                                                             << "PARA500"
                                                             << "";
        QTest::newRow("a name, its item picked") << "PARAC"
                                                 << "PARA500"
                                                 << "PARA500"
                                                 << "";
        QTest::newRow("the cell emptied, its item picked") << ""
                                                           << "PARA500"
                                                           << "PARA500"
                                                           << "";
        QTest::newRow("another generic's code") << "GAUZE"
                                                << ""
                                                << "" << notOf.arg(QLatin1String("GAUZE"));
        QTest::newRow("another generic's box scanned") << "4806502250200"
                                                       << ""
                                                       << "" << notOf.arg(QLatin1String("GAUZE"));
        QTest::newRow("another generic's item picked") << "GAU"
                                                       << "GAUZE"
                                                       << "" << notOf.arg(QLatin1String("GAUZE"));
        QTest::newRow("a box of no item") << "4800000000017"
                                          << ""
                                          << ""
                                          << "Drug code not found.";
    }
    void anItemOfTheOrdersGenericFillsItsLine() {
        QFETCH(QString, typed);
        QFETCH(QString, picked);
        QFETCH(QString, filledBy);
        QFETCH(QString, told);
        c().execute(
            QStringLiteral("UPDATE Inventory.tbInvMaster SET Barcode = '4806502250118' WHERE ItemID = "
                           "'PARA500'"));
        c().execute(
            QStringLiteral("UPDATE Inventory.tbInvMaster SET Barcode = '4806502250200' WHERE ItemID = "
                           "'GAUZE'"));
        open();
        Modals modals;
        if (!picked.isEmpty())
            modals.on(QStringLiteral("frmDrugList"), [picked](ui::Form& f) {
                typeInto(f, QStringLiteral("txtSearch"), picked);
                click(f, QStringLiteral("cmdOK"));
            });
        Messages messages;
        if (!told.isEmpty()) messages.expect(told);
        editAt(2, 1);
        QLineEdit* editor = screen().grid().txtEntry();
        editor->selectAll();
        // Typed (or scanned) key by key, as the cell takes it.
        if (typed.isEmpty())
            press(Qt::Key_Delete);
        else
            type(typed);
        press(Qt::Key_Return);
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        const QStringList line = rows().at(1).split(QLatin1Char('|'));
        if (filledBy.isEmpty()) {
            // The order as it was, waiting for its item, the editor on it.
            QCOMPARE(rows().at(1), QStringLiteral(" 2|1010|Paracetamol||10||||||PRN|For fever|*|T2"));
            QVERIFY(editor->isVisible() && editor->hasFocus());
            QCOMPARE(grid()->Row(), 2);
        } else {
            QCOMPARE(rows().at(1),
                     QStringLiteral(" 2|%1|Paracetamol 500 mg tablet|2.50|10|50|25.00|||B|PRN|For fever||T2")
                         .arg(filledBy));
            QCOMPARE(grid()->Col(), 4);
        }
    }

    // A substitute picked at the stock prompt is an item of the order's
    // generic too: another generic's is refused, and the commit ends as
    // after Cancel.
    void aSubstituteOfAnotherGenericIsRefused() {
        open();
        sell(1, "AMOX500");
        Modals modals;
        modals.on(QStringLiteral("frmOverStock"),
                  [](ui::Form& f) { click(f, QStringLiteral("imgFind(0)")); });
        modals.on(QStringLiteral("frmDrugList"), [](ui::Form& f) {
            typeInto(f, QStringLiteral("txtSearch"), QStringLiteral("PARA500"));
            click(f, QStringLiteral("cmdOK"));
        });
        Messages messages;
        messages.expect(
            QStringLiteral("PARA500 is not an item of Amoxicillin, the generic of the order on line "
                           "1.  Choose an item of Amoxicillin."));
        editAt(1, 4);
        screen().grid().txtEntry()->selectAll();
        type(QStringLiteral("150"));
        press(Qt::Key_Return);
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        QCOMPARE(rows().at(0),
                 QStringLiteral(" 1|AMOX500|Amoxicillin 500 mg capsule|15.00|21|100|315.00|*||A|TID|"
                                "For 7 days||T1"));
    }

    // Stock below the quantity: Cancel keeps the line; a substitute takes
    // the line with its own prices.
    void stockPromptAndSubstitute() {
        open();
        Modals modals;
        modals.on(QStringLiteral("frmDrugList"), [](ui::Form& f) {
            typeInto(f, QStringLiteral("txtSearch"), QStringLiteral("AMOX250"));
            click(f, QStringLiteral("cmdOK"));
        });
        modals.on(QStringLiteral("frmOverStock"),
                  [](ui::Form& f) { click(f, QStringLiteral("imgCancel(0)")); });
        modals.on(QStringLiteral("frmOverStock"),
                  [](ui::Form& f) { click(f, QStringLiteral("imgFind(0)")); });
        modals.on(QStringLiteral("frmDrugList"), [](ui::Form& f) {
            typeInto(f, QStringLiteral("txtSearch"), QStringLiteral("AMOX500"));
            click(f, QStringLiteral("cmdOK"));
        });
        editAt(1, 1);
        press(Qt::Key_Return);
        // Stock 3, quantity 21: Cancel keeps the line as chosen, unsold.
        QCOMPARE(grid()->Col(), 4);
        press(Qt::Key_Return);
        QCOMPARE(grid()->TextMatrix(1, 1), QStringLiteral("AMOX250"));
        QCOMPARE(grid()->TextMatrix(1, 6), QStringLiteral("168.00"));
        QVERIFY(screen().grid().txtEntry()->isVisible());
        // A substitute takes the line at its own price.
        press(Qt::Key_Return);
        VERIFY_MODALS(modals);
        QCOMPARE(rows().at(0),
                 QStringLiteral(" 1|AMOX500|Amoxicillin 500 mg capsule|15.00|21|100|315.00|*||A|TID|"
                                "For 7 days||T1"));
    }

    // Senior, Other and the types A and B on a sale, with the total and the
    // change; the families exclude each other.
    void discounts() {
        open();
        sell(1, "AMOX500");
        sell(2, "PARA500");
        sell(3, "GAUZE");
        QLabel* total = ctl<QLabel>("lblTotal");
        QCOMPARE(total->text(), QStringLiteral("440.00"));  // 315 + 25 + 100
        // Senior: 12.00 less 20 % on the amoxicillin only.
        ctl<QCheckBox>("chkSenior")->click();
        settle();
        QCOMPARE(grid()->TextMatrix(1, 0), QStringLiteral(" 1*"));
        QCOMPARE(grid()->TextMatrix(1, 3), QStringLiteral("9.60"));
        QCOMPARE(total->text(), QStringLiteral("326.60"));
        QVERIFY(!ctl<QCheckBox>("chkEmployee")->isEnabled());
        // A double-click on a code without Other ticked keeps the discount.
        grid()->setRow(1);
        grid()->setCol(1);
        screen().flexMSEntry_DblClick();
        settle();
        QCOMPARE(grid()->TextMatrix(1, 3), QStringLiteral("9.60"));
        QCOMPARE(grid()->TextMatrix(1, 12), QString());
        const posting::EntryDiscount::Controls& d = screen().controls().discount->controls();
        QVERIFY(!d.chkTypeA->isEnabled());
        // Unticked: back to the price, the types usable again.
        ctl<QCheckBox>("chkSenior")->click();
        settle();
        QCOMPARE(total->text(), QStringLiteral("440.00"));
        QCOMPARE(grid()->TextMatrix(1, 0), QStringLiteral(" 1"));
        QVERIFY(d.chkTypeA->isEnabled());
        // Type B 10 % and 10 %, applied twice: 59.85 + 4.75 + 19.00 off.
        d.chkTypeB->click();
        d.cmbB1->setCurrentIndex(1);
        d.cmbB2->setCurrentIndex(1);
        d.cmdApplyB->click();
        d.cmdApplyB->click();
        settle();
        QCOMPARE(total->text(), QStringLiteral("356.40"));
        QCOMPARE(ctl<QLabel>("lblDiscount")->text(), QStringLiteral("83.60"));
        QVERIFY(ctl<QLabel>("lblDiscount")->isVisible());
        // Senior ticked now takes type B off first.
        ctl<QCheckBox>("chkSenior")->click();
        settle();
        QVERIFY(!d.chkTypeB->isChecked());
        QCOMPARE(total->text(), QStringLiteral("326.60"));
        QVERIFY(!ctl<QLabel>("lblDiscount")->isVisible());
        // Tendered cash and change.
        QLineEdit* cash = ctl<QLineEdit>("txtCash");
        cash->setFocus();
        settle();
        Messages shortOf;
        shortOf.expect(QStringLiteral("Amount is greater than tendered cash."), ui::vbExclamation,
                       QStringLiteral("MESSAGE"));
        type(QStringLiteral("300"));
        press(Qt::Key_Return);
        VERIFY_MESSAGES(shortOf);
        cash->selectAll();
        type(QStringLiteral("500"));
        press(Qt::Key_Return);
        QCOMPARE(ctl<QLabel>("lblChange")->text(), QStringLiteral("173.40"));
        QCOMPARE(focusName(), QStringLiteral("cmdPrintSave"));
        QCOMPARE(cash->text(), QStringLiteral("500.00"));
    }

    // Other discount: the typed rate on the lines marked with the % button.
    void otherDiscount() {
        open();
        sell(1, "AMOX500");
        sell(2, "PARA500");
        ctl<QCheckBox>("chkEmployee")->click();
        settle();
        QLineEdit* rate = ctl<QLineEdit>("txtOtherDesc");
        QVERIFY(rate->isEnabled());
        // No rate above 100, and only digits and a point.
        {
            Messages tooHigh;
            tooHigh.expect(QStringLiteral("Sorry, discount must not exceed 100%."), ui::vbInformation,
                           QStringLiteral("MESSAGE"));
            type(QStringLiteral("1a5!0"));
            VERIFY_MESSAGES(tooHigh);
        }
        QCOMPARE(rate->text(), QStringLiteral("15"));
        rate->clear();
        type(QStringLiteral("10"));
        grid()->setRow(2);
        screen().controls().cmdDiscount->setEnabled(true);
        screen().cmdDiscount_Click();
        settle();
        QCOMPARE(screen().controls().cmdDiscount->text(), QStringLiteral("OK"));
        QCOMPARE(grid()->TextMatrix(2, 0), QStringLiteral(" 2*"));
        QCOMPARE(grid()->TextMatrix(2, 6), QStringLiteral("22.50"));
        QCOMPARE(grid()->TextMatrix(1, 6), QStringLiteral("315.00"));
        // A double-click on a code marks its line, a second one unmarks it.
        grid()->setRow(1);
        grid()->setCol(1);
        screen().flexMSEntry_DblClick();
        settle();
        QCOMPARE(grid()->TextMatrix(1, 0) + QLatin1Char('|') + grid()->TextMatrix(1, 6),
                 QStringLiteral(" 1*|283.50"));
        screen().flexMSEntry_DblClick();
        settle();
        QCOMPARE(grid()->TextMatrix(1, 0) + QLatin1Char('|') + grid()->TextMatrix(1, 6),
                 QStringLiteral(" 1|315.00"));
        // Unticking with a rate typed asks; Yes takes every mark off.
        Messages ignore;
        ignore.expect(QStringLiteral("You have entered the discount rate. Are you sure to ignore?"),
                      ui::vbYes);
        ctl<QCheckBox>("chkEmployee")->click();
        settle();
        VERIFY_MESSAGES(ignore);
        QCOMPARE(grid()->TextMatrix(2, 0), QStringLiteral(" 2"));
        QCOMPARE(grid()->TextMatrix(2, 6), QStringLiteral("25.00"));
        QCOMPARE(rate->text(), QString());
    }

    // A figure pasted into the quantity, whichever way it comes, is taken by
    // the rules of the keys typed there; what they refuse is told, never
    // read as some other quantity, and the line keeps its figures.
    void pastedQuantity_data() {
        QTest::addColumn<PasteWay>("way");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("cell");     // the editor's text after the paste
        QTest::addColumn<QString>("message");  // empty: none
        QTest::addColumn<QString>("amount");   // the line's amount after Enter
        const auto refused = [](const QString& pasted, const QString& what) {
            return QLatin1Char('"') + pasted +
                   QStringLiteral(
                       "\" was not pasted: a figure takes only the digits 0 to 9 and one decimal "
                       "point, not ") +
                   what + QLatin1Char('.');
        };
        const auto tooLong = [](const QString& pasted) {
            return QLatin1Char('"') + pasted +
                   QStringLiteral("\" was not pasted: at most 5 characters fit here.");
        };
        const QString none, kept = QStringLiteral("315.00");
        QTest::newRow("Ctrl+V 12") << PasteWay::CtrlV << "12"
                                   << "12" << none << "180.00";
        QTest::newRow("Ctrl+V a spreadsheet cell") << PasteWay::CtrlV << " 7\r\n"
                                                   << "7" << none << "105.00";
        QTest::newRow("Ctrl+V 2.5") << PasteWay::CtrlV << "2.5"
                                    << "2.5" << none << "37.50";
        QTest::newRow("Ctrl+V 1,000.00") << PasteWay::CtrlV << "1,000.00"
                                         << "" << tooLong("1,000.00") << kept;
        QTest::newRow("Ctrl+V ten digits") << PasteWay::CtrlV << "9,999,999,999.99"
                                           << "" << tooLong("9,999,999,999.99") << kept;
        QTest::newRow("Ctrl+V PHP 12.50") << PasteWay::CtrlV << "PHP 12.50"
                                          << "" << refused("PHP 12.50", "\"P\"") << kept;
        QTest::newRow("Ctrl+V &H7FFFFFFF") << PasteWay::CtrlV << "&H7FFFFFFF"
                                           << "" << refused("&H7FFFFFFF", "\"&\"") << kept;
        QTest::newRow("Ctrl+V -5") << PasteWay::CtrlV << "-5"
                                   << "" << refused("-5", "\"-\"") << kept;
        QTest::newRow("Ctrl+V 1.2.3")
            << PasteWay::CtrlV << "1.2.3"
            << ""
            << "\"1.2.3\" was not pasted: a figure takes one decimal point only." << kept;
        QTest::newRow("Shift+Insert 12") << PasteWay::ShiftInsert << "12"
                                         << "12" << none << "180.00";
        QTest::newRow("Shift+Insert &H7FFFFFFF") << PasteWay::ShiftInsert << "&H7FFFFFFF"
                                                 << "" << refused("&H7FFFFFFF", "\"&\"") << kept;
        QTest::newRow("menu 12") << PasteWay::Menu << "12"
                                 << "12" << none << "180.00";
        QTest::newRow("menu 1,5") << PasteWay::Menu << "1,5"
                                  << "" << refused("1,5", "\",\"") << kept;
        QTest::newRow("drop 12") << PasteWay::Drop << "12"
                                 << "12" << none << "180.00";
        QTest::newRow("drop PHP 12.50") << PasteWay::Drop << "PHP 12.50"
                                        << "" << refused("PHP 12.50", "\"P\"") << kept;
    }
    void pastedQuantity() {
        QFETCH(PasteWay, way);
        QFETCH(QString, pasted);
        QFETCH(QString, cell);
        QFETCH(QString, message);
        QFETCH(QString, amount);
        open();
        sell(1, "AMOX500");
        editAt(1, 4);
        QLineEdit* editor = screen().grid().txtEntry();
        editor->clear();
        Messages m;
        if (!message.isEmpty()) m.expect(message, ui::vbExclamation, QStringLiteral("MESSAGE"));
        paste(editor, pasted, way);
        VERIFY_MESSAGES(m);
        QCOMPARE(editor->text(), cell);
        if (!cell.isEmpty()) press(Qt::Key_Return);
        QCOMPARE(grid()->TextMatrix(1, 4), cell.isEmpty() ? QStringLiteral("21") : cell);
        QCOMPARE(grid()->TextMatrix(1, 6), amount);
    }

    // The rate box takes a paste by its typed keys' rules too, a rate above
    // 100 included.
    void pastedRate_data() {
        QTest::addColumn<PasteWay>("way");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("message");
        const QString none;
        QTest::newRow("12.5") << PasteWay::CtrlV << "12.5"
                              << "12.5" << none;
        QTest::newRow("150") << PasteWay::CtrlV << "150"
                             << ""
                             << "Sorry, discount must not exceed 100%.";
        QTest::newRow("100.5") << PasteWay::Menu << "100.5"
                               << ""
                               << "Sorry, discount must not exceed 100%.";
        QTest::newRow("&H64") << PasteWay::CtrlV << "&H64"
                              << ""
                              << "\"&H64\" was not pasted: a figure takes only the digits 0 to 9 and one "
                                 "decimal point, not \"&\".";
        QTest::newRow("10%") << PasteWay::Drop << "10%"
                             << ""
                             << "\"10%\" was not pasted: a figure takes only the digits 0 to 9 and one "
                                "decimal point, not \"%\".";
    }
    void pastedRate() {
        QFETCH(PasteWay, way);
        QFETCH(QString, pasted);
        QFETCH(QString, kept);
        QFETCH(QString, message);
        open();
        sell(1, "AMOX500");
        ctl<QCheckBox>("chkEmployee")->click();
        settle();
        QLineEdit* rate = ctl<QLineEdit>("txtOtherDesc");
        Messages m;
        // The limit is told as when it is typed; a key it refuses as any
        // refused paste is.
        const int icon = message.startsWith(QLatin1String("Sorry")) ? ui::vbInformation : ui::vbExclamation;
        if (!message.isEmpty()) m.expect(message, icon, QStringLiteral("MESSAGE"));
        paste(rate, pasted, way);
        VERIFY_MESSAGES(m);
        QCOMPARE(rate->text(), kept);
    }

    // With a type ticked Print asks whether it was applied; No saves nothing.
    void typeQuestion() {
        open();
        sell(1, "AMOX500");
        sell(2, "PARA500");
        sell(3, "GAUZE");
        screen().controls().discount->controls().chkTypeA->click();
        settle();
        Messages m;
        m.expect(
            QStringLiteral("Please make sure than the discount rate was applied to the entries.  You can do "
                           "this by clicking the APPLY button.  Do you wish to save your entries now?"),
            ui::vbNo);
        screen().cmdPrintSave_Click();
        settle();
        VERIFY_MESSAGES(m);
        QVERIFY(screen().isLoaded());
        QCOMPARE(cashLines(QStringLiteral("PH00000501")), 0);
    }

    // Print saves the sale under its receipts, prints them and closes; the
    // opener learns it saved.
    void printSavesAndPrints() {
        open();
        sell(1, "AMOX500");
        sell(2, "PARA500");
        sell(3, "GAUZE");
        ctl<QCheckBox>("chkSenior")->click();
        settle();
        ctl<QPushButton>("cmdPrintSave")->click();
        settle();
        QVERIFY(!screen().isLoaded());
        QVERIFY(screen().EntrySaved);
        QCOMPARE(cashLines(QStringLiteral("PH00000501")), 2);
        QCOMPARE(cashLines(QStringLiteral("PH00000502")), 1);
        const QString text = onlySpooledText(tdb->spoolFolder());
        for (const char* part :
             {"No. PH00000501", "Invoice: PH71", "No. PH00000502", "Invoice: SC33", "Reyes, Pedro Santos",
              "201.60", "226.60", "100.00", "Senior Citizen Discount ( 20%)"})
            QVERIFY2(text.contains(QLatin1String(part)), part);
        // One print of the sale's receipts, named by their numbers.
        const QStringList pdfs = spooledPdfs(tdb->spoolFolder());
        QCOMPARE(pdfTitle(QDir(tdb->spoolFolder()).filePath(pdfs.first())),
                 QStringLiteral("Official receipt PH00000501 PH00000502"));
        // Opened again: nothing left to sell, the next receipt shown.
        open();
        QCOMPARE(grid()->TextMatrix(1, 1), QString());
        QCOMPARE(ctl<QLabel>("lblCSSlip")->text(), QStringLiteral(" PH00000503"));
    }

    // Another workstation's sale took the receipt number the screen shows:
    // the sale says under which number it went (the screen shows that
    // number as it tells), then prints and closes.
    void receiptNumberTakenElsewhere() {
        open();
        sell(1, "AMOX500");
        sell(2, "PARA500");
        sell(3, "GAUZE");
        cashsales::CashSaleLine walkIn;
        walkIn.code = QStringLiteral("NOCLASS");
        walkIn.quantity = 1;
        walkIn.amount = 5;
        QCOMPARE(soldElsewhere({walkIn}, QStringLiteral("CASH")).first().number,
                 QStringLiteral("PH00000501"));
        QCOMPARE(ctl<QLabel>("lblCSSlip")->text(), QStringLiteral(" PH00000501"));
        Messages messages;
        QString shownWhileTold;
        messages
            .expect(
                QStringLiteral("Official receipt # PH00000501 was taken by another workstation.  These lines "
                               "were saved under official receipt # PH00000502."),
                ui::vbInformation, QStringLiteral("Message"))
            .whileShown([&](const ui::MsgBoxCall&) { shownWhileTold = ctl<QLabel>("lblCSSlip")->text(); });
        ctl<QPushButton>("cmdPrintSave")->click();
        settle();
        VERIFY_MESSAGES(messages);
        QCOMPARE(shownWhileTold, QStringLiteral(" PH00000502"));
        QVERIFY(!screen().isLoaded());
        QCOMPARE(cashLines(QStringLiteral("PH00000502")), 2);
        QVERIFY(onlySpooledText(tdb->spoolFolder()).contains(QLatin1String("No. PH00000502")));
    }

    // Another workstation sold the amoxicillin order while the lines were
    // chosen: the sale is refused with what was done, nothing is written or
    // printed, and the screen keeps the orders still to sell.
    void orderSoldElsewhere() {
        open();
        sell(1, "AMOX500");
        sell(2, "PARA500");
        sell(3, "GAUZE");
        soldElsewhere({screen().lines().line(1)}, QStringLiteral("Reyes, Pedro Santos"));
        Messages messages;
        messages.expect(
            QStringLiteral("Transcription note T1 was already sold under official receipt PH00000501."),
            ui::vbExclamation, QStringLiteral("Message"));
        ctl<QPushButton>("cmdPrintSave")->click();
        settle();
        VERIFY_MESSAGES(messages);
        QVERIFY(screen().isLoaded());
        QVERIFY(!screen().EntrySaved);
        QVERIFY(spooledPdfs(tdb->spoolFolder()).isEmpty());
        QCOMPARE(cashLines(QStringLiteral("PH00000502")), 0);
        QCOMPARE(grid()->TextMatrix(1, 1), QStringLiteral("PARA500"));
        QCOMPARE(grid()->TextMatrix(2, 1), QStringLiteral("GAUZE"));
        QCOMPARE(ctl<QLabel>("lblCSSlip")->text(), QStringLiteral(" PH00000502"));
    }

    // A save that fails is told with where it failed; nothing is written
    // and the screen stays with its lines.
    void failedSave() {
        open();
        sell(1, "AMOX500");
        sell(2, "PARA500");
        sell(3, "GAUZE");
        accessfixture::MessageLog log;
        {
            accessfixture::TableOutage outage(tdb->owner(), QStringLiteral("Inventory"),
                                              QStringLiteral("tbPharmaCashPrint"));
            ctl<QPushButton>("cmdPrintSave")->click();
            settle();
        }
        QCOMPARE(log.shown.size(), 1);
        QCOMPARE(log.shown.first().title, ui::programTitle());
        QVERIFY(screen().isLoaded());
        QVERIFY(!screen().EntrySaved);
        QCOMPARE(grid()->TextMatrix(3, 1), QStringLiteral("GAUZE"));
        QCOMPARE(cashLines(QStringLiteral("PH00000501")), 0);
        QCOMPARE(counterValue(c(), cashsales::ReceiptSeries().key.toString()), qint64(501));
        QVERIFY(spooledPdfs(tdb->spoolFolder()).isEmpty());
    }

    // On SQLite, another program holds the data folder, stopped in its
    // save: in its COMMIT (it took every file for itself), or in its writes
    // (it claimed the next receipt, which the files still show as the
    // next).  Print/Save waits for it once, within the bound, and says so
    // in one box; the screen's next receipt is not read again with a wait
    // or a box of its own, and shows no number the other program may be
    // taking.  Nothing was written, the counter included.
    void aSaveOnAHeldFolderWaitsOnceWithOneBox_data() {
        QTest::addColumn<bool>("inItsWrites");
        QTest::newRow("in its COMMIT") << false;
        QTest::newRow("in its writes, the receipt taken") << true;
    }
    void aSaveOnAHeldFolderWaitsOnceWithOneBox() {
        if (tdb->settings().backend != db::Backend::SQLite) QSKIP("programs on a SQLite data folder");
        QFETCH(bool, inItsWrites);
        open();
        sell(1, "AMOX500");
        sell(2, "PARA500");
        sell(3, "GAUZE");
        const QString receipts = cashsales::ReceiptSeries().key.toString();
        const HeldFolder::Pressed pressed =
            HeldFolder::pressWhileHeld(*tdb, HeldFolder::command(0, ctl<QPushButton>("cmdPrintSave")),
                                       inItsWrites ? kClaimNextNumber : QString(), {receipts});
        qInfo("Print/Save: %s (bound %d ms)", qPrintable(pressed.report()), HeldFolder::kBoundMs);
        QVERIFY2(pressed.oneWaitOneBox(), qPrintable(pressed.report()));
        QVERIFY(pressed.boxes.first().prompt.contains(QStringLiteral("Nothing of this save was kept")));
        QVERIFY(screen().isLoaded());
        QCOMPARE(ctl<QLabel>("lblCSSlip")->text(), QLatin1Char(' ') + posting::kNumberAtNextSave);
        QCOMPARE(grid()->TextMatrix(3, 1), QStringLiteral("GAUZE"));
        QCOMPARE(cashLines(QStringLiteral("PH00000501")), 0);
        QCOMPARE(counterValue(c(), receipts), qint64(501));
    }

    // One order given its item is work to lose: Exit, Esc and Alt+X (the
    // caption marks E and x) ask first, also with another line's code typed
    // and not entered, which waits in its cell; No goes back to the cell
    // that was being typed in.  Nothing given an item yet: no question.
    void closingAsksOnceALineHasItsItem_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("typing");  // a code typed on line 2 and not entered
        QTest::addColumn<bool>("sold");    // line 1 has its item
        for (const char* way : {"Exit", "Esc", "Alt+X", "Alt+E"}) {
            QTest::addRow("%s", way) << QString::fromLatin1(way) << false << true;
            QTest::addRow("%s, a code typed", way) << QString::fromLatin1(way) << true << true;
        }
        QTest::newRow("Exit, nothing given an item") << "Exit" << false << false;
        QTest::newRow("Alt+X, nothing given an item") << "Alt+X" << true << false;
    }
    void closingAsksOnceALineHasItsItem() {
        QFETCH(QString, way);
        QFETCH(bool, typing);
        QFETCH(bool, sold);
        open();
        if (sold) sell(1, "AMOX500");
        editAt(2, 1);
        QLineEdit* editor = screen().grid().txtEntry();
        if (typing) {
            editor->selectAll();
            type(QStringLiteral("PARA"));
        }
        const auto close = [&] {
            if (way == QLatin1String("Exit"))
                QTest::mouseClick(ctl<QPushButton>("cmdClose"), Qt::LeftButton);
            else if (way == QLatin1String("Esc"))
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            else
                QTest::keyClick(QApplication::focusWidget(),
                                way.endsWith(QLatin1Char('X')) ? Qt::Key_X : Qt::Key_E, Qt::AltModifier);
            settle();
        };
        Messages messages;
        if (sold)
            messages.expect(kUnsaved, ui::vbYesNo + ui::vbInformation + ui::vbDefaultButton2,
                            ui::programTitle(), ui::vbNo);
        Modals none;
        close();
        VERIFY_MODALS(none);
        if (!sold) {
            VERIFY_MESSAGES(messages);
            QVERIFY(!screen().isLoaded());
            return;
        }
        VERIFY_MESSAGES(messages);
        QVERIFY(screen().isLoaded());
        // Back where the pharmacist was, the code still waiting there.
        QVERIFY(editor->isVisible() && editor->hasFocus());
        QCOMPARE(grid()->Row(), 2);
        QCOMPARE(editor->text(), typing ? QStringLiteral("PARA") : QStringLiteral("1010"));
        QCOMPARE(rows().at(1), QStringLiteral(" 2|1010|Paracetamol||10||||||PRN|For fever|*|T2"));
        messages.expect(kUnsaved, ui::vbYes);
        close();
        VERIFY_MESSAGES(messages);
        QVERIFY(!screen().isLoaded());
        QVERIFY(!screen().EntrySaved);
    }

    // Closing with lines ready asks first.
    void closingQuestion() {
        open();
        sell(1, "AMOX500");
        sell(2, "PARA500");
        sell(3, "GAUZE");
        Messages m;
        m.expect(kUnsaved, ui::vbNo).expect(kUnsaved, ui::vbYes);
        ctl<QPushButton>("cmdClose")->click();
        settle();
        QVERIFY(screen().isLoaded());
        ctl<QPushButton>("cmdClose")->click();
        settle();
        VERIFY_MESSAGES(m);
        QVERIFY(!screen().isLoaded());
        QVERIFY(!screen().EntrySaved);
    }

    // The main window opens the screen by name with the patient's room and
    // number, and reads back whether it saved.
    void openedByName() {
        cashsales::registerScreens();
        Modals modals;
        QStringList shown;
        modals.on(QStringLiteral("frmEntryCash"), [&shown](ui::Form& f) {
            auto& s = static_cast<frmEntryCash&>(f);
            shown << s.RoomID << s.IDNum << grid()->TextMatrix(1, 21);
            s.cmdClose_Click();
        });
        const QVariantMap result =
            ui::openScreen(QStringLiteral("frmEntryCash"),
                           {{QStringLiteral("RoomID"), "305"}, {QStringLiteral("IDNum"), kAdmission}});
        VERIFY_MODALS(modals);
        QCOMPARE(shown, (QStringList{"305", kAdmission, "T1"}));
        QCOMPARE(result.value(QStringLiteral("EntrySaved")), QVariant(false));
    }

    // On the demo hospital: a transcription note's two medicines sold with
    // the senior discount, cash taken, change given, the receipt printed.
    void theDemoHospital() {
        tdb->reset();
        tdb->loadDemo();
        postedfixture::clearSpool(tdb->spoolFolder());
        open(QStringLiteral("26001001"), QStringLiteral("201-A"));
        QCOMPARE(grid()->TextMatrix(1, 21), QStringLiteral("T2600021"));
        QCOMPARE(ctl<QLabel>("lblCSSlip")->text(), QStringLiteral(" PH00004513"));
        sell(1, "AMOX500");
        sell(2, "PARA500");
        ctl<QCheckBox>("chkSenior")->click();
        settle();
        const QString total = ctl<QLabel>("lblTotal")->text();
        QVERIFY(!total.isEmpty());
        ctl<QLineEdit>("txtCash")->setFocus();
        settle();
        type(QStringLiteral("5000"));
        press(Qt::Key_Return);
        QVERIFY(!ctl<QLabel>("lblChange")->text().isEmpty());
        ctl<QPushButton>("cmdPrintSave")->click();
        settle();
        QVERIFY(!screen().isLoaded());
        const QString text = onlySpooledText(tdb->spoolFolder());
        for (const QString& part :
             {QStringLiteral("No. PH00004513"), QStringLiteral("Invoice: PH514"), total})
            QVERIFY2(text.contains(part), qPrintable(part));
    }
};

PHARMACY_TEST_MAIN(TestFrmEntryCash)
#include "tst_frmentrycash.moc"
