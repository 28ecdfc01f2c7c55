// The replacement and credit-advice screens as a pharmacist uses them, on
// both backends: a paid receipt looked up, replacement lines entered through
// the picker and saved, the totals' refusal; a line of a receipt picked
// (frmPostedOR), its quantity checked against what is left, the advice saved
// and its slip printed.

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <chrono>
#include <optional>

#include "cashsales/CashAdjustments.h"
#include "cashsales/CashReceipts.h"
#include "cashsales/frmCashReplace.h"
#include "cashsales/frmPostedOR.h"
#include "cashsales/frmReturnCash.h"
#include "core/frmLogOff.h"
#include "core/frmShift.h"
#include "core/mdlMain.h"
#include "platform/base/VbValues.h"
#include "platform/db/NumberCounter.h"
#include "platform/libraries/DrugPicker.h"
#include "platform/ui/FlexGrid.h"
#include "tests/cashsales/AdviceHands.h"
#include "tests/cashsales/CashSaleFixture.h"
#include "tests/records/PostedFixture.h"
#include "tests/support/DbTestCase.h"
#include "tests/support/GridHands.h"
#include "tests/support/HeldFolder.h"
#include "tests/support/KeyHands.h"
#include "tests/support/Printouts.h"
#include "tests/support/ServerProcess.h"

using namespace testsupport;
using namespace cashsalefixture;
using namespace cashsales;
using namespace mdlMain;

namespace {

CashSaleLine sold(const char* code, double quantity, double amount) {
    CashSaleLine l;
    l.code = QString::fromLatin1(code);
    l.classification = QStringLiteral("A");
    l.quantity = quantity;
    l.amount = amount;
    return l;
}

template <class F>
void show(F& s) {
    s.Show();
    screenWindow = s.window();
    s.window()->activateWindow();
    if (!QTest::qWaitForWindowActive(s.window())) qWarning("the screen did not become active");
    settle();
}

}  // namespace

class TestFrmCashAdjustments : public DbTestCase {
    Q_OBJECT

    QString receipt_;

    void prepare() override {
        fillWard(c());
        c().execute(
            QStringLiteral("INSERT INTO Inventory.tbPharmaDiscounts (Discount, TypeA, TypeB) VALUES "
                           "(10, 1, 1), (5, 0, 1)"));
        c().execute(
            QStringLiteral("INSERT INTO Billing.tbAssessmentNum (AssessmentNum, PreNumberAssessment, "
                           "CMAdviseNum) VALUES (0, 0, 57)"));
    }
    void started() override {
        postedfixture::startSession(c());
        gListDrugs = std::make_unique<DrugPicker>(DrugPicker::Mode::ByBrand);
        gListDrugs->InitConnection(c().connectionString());
        frmShift::instance().Shift = 2;
        frmLogOff::instance().Entered = true;
        gHasValidation = false;
        postedfixture::clearSpool(tdb->spoolFolder());
        CashSaleHeader h;
        h.shift = 2;
        h.patientName = QStringLiteral("Dizon, Carmela V.");
        h.employeeCode = QStringLiteral("1001");
        h.locationId = QStringLiteral("20");
        h.cashReportDate = QStringLiteral("03/09/2026");
        receipt_ =
            SaveCashSale(c(), {sold("AMOX500", 10, 150.00), sold("PARA500", 20, 50.00)}, h).first().number;
    }
    void finishing() override {
        gSkipExitPrompt = true;
        if (frmCashReplace::instance().isLoaded()) frmCashReplace::instance().Unload();
        if (frmReturnCash::instance().isLoaded()) frmReturnCash::instance().Unload();
        gSkipExitPrompt = false;
        screenWindow = nullptr;
    }
    int count(const QString& sql, const QVariantList& values = {}) { return c().scalar(sql, values).toInt(); }
    // The stock-card lines a replacement posted under the receipt.
    int stockLinesOfReceipt() {
        return count(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvStockcard WHERE RefNum = ? AND "
                                    "TransType IS NULL"),
                     {receipt_});
    }

    // The credit advice screen on the receipt, its paracetamol line picked:
    // the editor waits on its quantity.
    frmReturnCash& adviceOfParacetamol() {
        frmReturnCash& s = frmReturnCash::instance();
        show(s);
        s.control<QLineEdit>(QStringLiteral("txtORNumber"))->setText(receipt_);
        s.cmdORNumber_Click();
        Modals modals;
        modals.on(QStringLiteral("frmPostedOR"), [](ui::Form& f) {
            f.control<ui::FlexGrid>(QStringLiteral("flexORDetails"))->setRow(2);
            click(f, QStringLiteral("cmdSelect"));
        });
        editCell(s.grid(), 1, 1);
        press(Qt::Key_Return);
        if (!modals.ok()) QTest::qFail(qPrintable(modals.report()), __FILE__, __LINE__);
        return s;
    }

    // Looks the receipt up on the replacement screen and enters `code` ×
    // `quantity` on line `row` through the drug picker.
    // The print job's name of the only PDF printed.
    QString spooledTitle() {
        const QStringList pdfs = spooledPdfs(tdb->spoolFolder());
        return pdfs.size() == 1 ? pdfTitle(QDir(tdb->spoolFolder()).filePath(pdfs.first())) : QString();
    }
    void enterLine(frmCashReplace& s, int row, const char* code, const char* quantity) {
        Modals modals;
        modals.on(QStringLiteral("frmDrugList"), [code](ui::Form& f) {
            typeInto(f, QStringLiteral("txtSearch"), QString::fromLatin1(code));
            click(f, QStringLiteral("cmdOK"));
        });
        editCell(s.grid(), row, 1);
        s.grid().txtEntry()->setText(QString::fromLatin1(code).left(3));
        press(Qt::Key_Return);
        VERIFY_MODALS(modals);
        QCOMPARE(s.grid().Col(), 4);
        s.grid().txtEntry()->setText(QString::fromLatin1(quantity));
        press(Qt::Key_Return);
    }

private Q_SLOTS:
    // An item's code, in any letter case, is taken without the drug list;
    // a part of it opens the list (enterLine).
    void anItemsCodeIsTakenWithoutTheList() {
        frmCashReplace& s = frmCashReplace::instance();
        show(s);
        s.control<QLineEdit>(QStringLiteral("txtORNumber"))->setText(receipt_);
        s.cmdORNumber_Click();
        Modals modals;
        editCell(s.grid(), 1, 1);
        s.grid().txtEntry()->setText(QStringLiteral("gauze"));
        press(Qt::Key_Return);
        VERIFY_MODALS(modals);
        QCOMPARE(s.grid().flexMSEntry()->TextMatrix(1, 1), QStringLiteral("GAUZE"));
        QCOMPARE(s.grid().Col(), 4);
    }

    // After the quantity the editor goes on to the next line's Code, past
    // the Amount the program works out, so that the next code typed or
    // scanned is taken (once it stopped on the Amount and refused it); a
    // key typed on the Amount clicked says why nothing comes, once, and
    // Enter goes on to the next line.
    void aKeyTypedOnTheAmountSaysWhy() {
        frmCashReplace& s = frmCashReplace::instance();
        show(s);
        s.control<QLineEdit>(QStringLiteral("txtORNumber"))->setText(receipt_);
        s.cmdORNumber_Click();
        enterLine(s, 1, "GAUZE", "2");
        QCOMPARE(s.grid().Row(), 2);
        QCOMPARE(s.grid().Col(), 1);
        QCOMPARE(focusName(), QStringLiteral("txtEntry"));
        {
            Messages none;
            QTest::keyClicks(s.grid().txtEntry(), QStringLiteral("PARA500"));
            press(Qt::Key_Return);
            VERIFY_MESSAGES(none);
        }
        QCOMPARE(s.grid().flexMSEntry()->TextMatrix(2, 1), QStringLiteral("PARA500"));
        editCell(s.grid(), 1, 6);
        QLineEdit* editor = s.grid().txtEntry();
        const QString amount = editor->text();
        Messages told;
        told.expect(posting::kTakesNoTyping, ui::vbInformation);
        QTest::keyClicks(editor, QStringLiteral("ab"));
        VERIFY_MESSAGES(told);
        QCOMPARE(editor->text(), amount);
        press(Qt::Key_Return);
        QCOMPARE(s.grid().Row(), 2);
        QCOMPARE(s.grid().Col(), 1);
    }

    // A receipt replaced: its lines and total shown, a replacement line
    // priced to the quarter, Print saves and prints and closes.
    void replace() {
        frmCashReplace& s = frmCashReplace::instance();
        show(s);
        s.control<QLineEdit>(QStringLiteral("txtORNumber"))->setText(receipt_.toLower());
        s.cmdORNumber_Click();
        QCOMPARE(s.control<QLineEdit>(QStringLiteral("txtORNumber"))->text(), receipt_);
        QCOMPARE(s.control<QLineEdit>(QStringLiteral("txtPatName"))->text(),
                 QStringLiteral("Dizon, Carmela V."));
        QCOMPARE(s.control<QLabel>(QStringLiteral("lblTotalReplace"))->text(), QStringLiteral("200.00"));
        ui::FlexGrid* paid = s.control<ui::FlexGrid>(QStringLiteral("flexGrdReplace"));
        QCOMPARE(paid->TextMatrix(1, 1), QStringLiteral("AMOX500"));
        QCOMPARE(paid->TextMatrix(2, 1), QStringLiteral("PARA500"));
        // Under captions, never field names; figures with two decimals, the
        // day of the sale; the sold line's number is not shown.
        QStringList headings;
        for (int col = 1; col < paid->Cols(); ++col)
            if (paid->ColWidth(col) != 0) headings << paid->TextMatrix(0, col);
        QCOMPARE(headings,
                 (QStringList{"Code", "Description", "Unit Price", "Quantity", "Discount", "Amount", "Date",
                              "Invoice", "Doctor", "Hospital #", "ID #", "OR Number", "Paid By"}));
        QCOMPARE(paid->TextMatrix(1, 3), QStringLiteral("15.00"));
        QCOMPARE(paid->TextMatrix(2, 3), QStringLiteral("2.50"));
        QCOMPARE(paid->TextMatrix(2, 4), QStringLiteral("20"));
        QCOMPARE(paid->TextMatrix(2, 6), QStringLiteral("50.00"));
        QCOMPARE(paid->TextMatrix(1, 7), vb::dateText(c().serverNow()));
        QCOMPARE(s.control<QComboBox>(QStringLiteral("cmbA"))->currentText(), QStringLiteral("10"));

        // An item the catalogue keeps without a senior-citizen flag is
        // looked up all the same.
        c().execute(
            QStringLiteral("UPDATE Inventory.tbInvMaster SET IsSeniorDiscounted = NULL WHERE ItemID LIKE "
                           "'GAUZE%'"));
        enterLine(s, 1, "GAUZE", "9");  // 225.00: over the receipt
        // Money to the cent, as every grid shows it (once "225").
        QCOMPARE(s.grid().flexMSEntry()->TextMatrix(1, 6), QStringLiteral("225.00"));
        QCOMPARE(s.control<QLabel>(QStringLiteral("lblTotal"))->text(), QStringLiteral("225.00"));
        {
            Messages m;
            m.expect(QStringLiteral(
                         "Total amount must be equal or lesser to the amount of receipts listed on top."),
                     ui::vbCritical, QStringLiteral("WARNING"));
            s.cmdSave_Click();
            VERIFY_MESSAGES(m);
        }
        QVERIFY(s.isLoaded());
        // The type A discount brings it within: 22.50 off, 202.50 left; one
        // more line of paracetamol 2 × 2.50.
        s.cmdApplyA_Click();
        QCOMPARE(s.control<QLabel>(QStringLiteral("lblDiscount"))->text(), QStringLiteral("22.50"));
        QCOMPARE(s.control<QLabel>(QStringLiteral("lblTotal"))->text(), QStringLiteral("202.50"));
        enterLine(s, 1, "GAUZE", "7");  // 175.00, the discount taken off again by the new quantity
        QCOMPARE(s.control<QLabel>(QStringLiteral("lblTotal"))->text(), QStringLiteral("175.00"));
        Messages none;
        s.cmdPrintSave_Click();
        VERIFY_MESSAGES(none);
        QVERIFY(!s.isLoaded());
        QCOMPARE(stockLinesOfReceipt(), 3);
        const QString text = onlySpooledText(tdb->spoolFolder());
        for (const QString& part :
             {QStringLiteral("REPLACEMENT RECEIPT"), QStringLiteral("OR No. ") + receipt_,
              QStringLiteral("Gauze"), QStringLiteral("-150.00"), QStringLiteral("175.00")})
            QVERIFY2(text.contains(part), qPrintable(part + QStringLiteral(" in:\n") + text));
        QCOMPARE(spooledTitle(), QStringLiteral("Replacement receipt ") + receipt_);
        // The receipt now holds the gauze it gave, to replace in its turn;
        // the grid of an unknown receipt shows nothing.
        show(s);
        s.control<QLineEdit>(QStringLiteral("txtORNumber"))->setText(receipt_);
        s.cmdORNumber_Click();
        QCOMPARE(s.control<QLabel>(QStringLiteral("lblTotalReplace"))->text(), QStringLiteral("175.00"));
        paid = s.control<ui::FlexGrid>(QStringLiteral("flexGrdReplace"));
        QCOMPARE(paid->Rows(), 2);
        QCOMPARE(paid->TextMatrix(1, 1), QStringLiteral("GAUZE"));
        QCOMPARE(paid->TextMatrix(1, 4), QStringLiteral("7"));
        s.control<QLineEdit>(QStringLiteral("txtORNumber"))->setText(QStringLiteral("PH99999999"));
        Messages m;
        m.expect(QStringLiteral("Pls Input valid ornumber to replace.."), ui::vbInformation,
                 QStringLiteral("Message"));
        s.cmdORNumber_Click();
        VERIFY_MESSAGES(m);
    }

    // A receipt of which an advice took 3 of the 10 amoxicillin: the screen
    // offers the 7 left at what they sold for less what the advice paid
    // back, and Save takes them back with all the paracetamol.
    void replaceTheRestOfACreditedReceipt() {
        AdviceLine l;
        l.receipt = receipt_;
        l.lineId =
            c().scalar(QStringLiteral("SELECT CashLineID FROM Inventory.tbPharmaCashStockCard WHERE CISlip "
                                      "= ? AND ItemID = 'AMOX500'"),
                       {receipt_})
                .toLongLong();
        l.code = QStringLiteral("AMOX500");
        l.qtyIssued = 10;
        l.balance = 10;
        l.unitPrice = 15;
        l.quantity = 3;
        l.amount = 45;
        QCOMPARE(SaveCreditAdvice(c(), {l}, QStringLiteral("Dizon, Carmela V."), QStringLiteral("1001"), 1),
                 QStringLiteral("PH57"));
        frmCashReplace& s = frmCashReplace::instance();
        show(s);
        s.control<QLineEdit>(QStringLiteral("txtORNumber"))->setText(receipt_);
        s.cmdORNumber_Click();
        QCOMPARE(s.control<QLabel>(QStringLiteral("lblTotalReplace"))->text(), QStringLiteral("155.00"));
        ui::FlexGrid* paid = s.control<ui::FlexGrid>(QStringLiteral("flexGrdReplace"));
        QCOMPARE(paid->TextMatrix(1, 1), QStringLiteral("AMOX500"));
        QCOMPARE(paid->TextMatrix(1, 4), QStringLiteral("7"));
        QCOMPARE(paid->TextMatrix(1, 6), QStringLiteral("105.00"));
        QCOMPARE(paid->TextMatrix(2, 4), QStringLiteral("20"));
        enterLine(s, 1, "GAUZE", "6");  // 150.00
        Messages none;
        s.cmdSave_Click();
        VERIFY_MESSAGES(none);
        QVERIFY(!s.isLoaded());
        QCOMPARE(count(QStringLiteral(
                           "SELECT COUNT(*) FROM Inventory.tbInvStockcard WHERE RefNum = ? AND "
                           "TransType IS NULL AND ((ItemID = 'AMOX500' AND Quantity = -7 AND Amount = "
                           "-105) OR (ItemID = 'PARA500' AND Quantity = -20 AND Amount = -50) OR (ItemID "
                           "= 'GAUZE' AND Quantity = 6 AND Amount = 150))"),
                       {receipt_}),
                 3);
        QCOMPARE(stockLinesOfReceipt(), 3);
    }

    // An advice on a replaced receipt: the amoxicillin sold is refused with
    // what became of it, and the gauze the replacement gave is credited.
    void adviceOnAReplacedReceipt() {
        QList<ReplacementLine> given(kReplacementLines);
        given[0].code = QStringLiteral("GAUZE");
        given[0].quantity = 4;
        given[0].amount = 100;
        cashsales::SaveReplacement(c(), ProductsToReplace(c(), receipt_), given,
                                   ReplacementHeader{QStringLiteral("1001"), 2});
        frmReturnCash& s = frmReturnCash::instance();
        show(s);
        s.control<QLineEdit>(QStringLiteral("txtORNumber"))->setText(receipt_);
        s.cmdORNumber_Click();
        const auto pick = [&](int line, int row) {
            Modals modals;
            modals.on(QStringLiteral("frmPostedOR"), [row](ui::Form& f) {
                auto* g = f.control<ui::FlexGrid>(QStringLiteral("flexORDetails"));
                QCOMPARE(g->Rows(), 4);
                // What the receipt stands at: the 100.00 of gauze it gave,
                // not the 200.00 sold and taken back as well.
                QCOMPARE(f.control<QLabel>(QStringLiteral("lblTotal"))->text(), QStringLiteral("100.00 "));
                QCOMPARE(g->TextMatrix(3, 2), QStringLiteral("GAUZE"));
                QCOMPARE(g->TextMatrix(3, 6), QStringLiteral("4"));
                g->setRow(row);
                click(f, QStringLiteral("cmdSelect"));
            });
            editCell(s.grid(), line, 1);
            press(Qt::Key_Return);
            VERIFY_MODALS(modals);
        };
        pick(1, 1);
        QCOMPARE(s.grid().flexMSEntry()->TextMatrix(1, 6), QStringLiteral("0"));
        {
            Messages m;
            m.expect(QStringLiteral("AMOX500 of receipt %1 was already replaced.").arg(receipt_),
                     ui::vbExclamation);
            s.grid().txtEntry()->setText(QStringLiteral("1"));
            press(Qt::Key_Return);
            VERIFY_MESSAGES(m);
        }
        QCOMPARE(s.grid().flexMSEntry()->TextMatrix(1, 4), QString());
        // The receipt looked up again empties the lines.
        s.cmdORNumber_Click();
        pick(1, 3);
        QCOMPARE(s.grid().flexMSEntry()->TextMatrix(1, 1), QStringLiteral("GAUZE"));
        s.grid().txtEntry()->setText(QStringLiteral("3"));
        press(Qt::Key_Return);
        QCOMPARE(s.grid().flexMSEntry()->TextMatrix(1, 7), QStringLiteral("75.00"));
        Messages none;
        s.cmdPrintSave_Click();
        VERIFY_MESSAGES(none);
        QCOMPARE(s.lastAdvice(), QStringLiteral("PH57"));
        QCOMPARE(
            count(QStringLiteral("SELECT COUNT(*) FROM Billing.tbCashCreditAdvise a JOIN "
                                 "Inventory.tbInvStockcard s ON s.StockCardID = a.StockCardID WHERE "
                                 "a.ItemID = 'GAUZE' AND a.Quantity = 3 AND a.Amount = 75 AND s.QtyCredited "
                                 "= 3 AND a.CashLineID IS NULL")),
            1);
        const QString text = onlySpooledText(tdb->spoolFolder());
        QVERIFY2(text.contains(QStringLiteral("Gauze")) && text.contains(QStringLiteral("75.00")),
                 qPrintable(text));
    }

    // What a replacement gave stands as a line of the receipt: credited in
    // part, the rest is replaced again, at what it gave for less what the
    // advice paid back; then what that replacement gave, and so on.  A
    // receipt whose every line came back says it has nothing left.  (Once
    // "The receipt has no items left to replace." while 3 of the 4 given
    // were still out.)
    void aReplacementsLinesAreReplacedAgain() {
        QList<ReplacementLine> given(kReplacementLines);
        given[0].code = QStringLiteral("GAUZE");
        given[0].quantity = 4;
        given[0].amount = 100;
        cashsales::SaveReplacement(c(), ProductsToReplace(c(), receipt_), given,
                                   ReplacementHeader{QStringLiteral("1001"), 2});
        const qint64 gauze =
            c().scalar(QStringLiteral("SELECT StockCardID FROM Inventory.tbInvStockcard WHERE RefNum = ? AND "
                                      "ItemID = 'GAUZE' AND Quantity > 0"),
                       {receipt_})
                .toLongLong();
        // An advice crediting `quantity` of a line given, all of it left.
        const auto creditGiven = [&](qint64 line, const char* code, double given, double price,
                                     double quantity) {
            AdviceLine l;
            l.receipt = receipt_;
            l.givenLineId = line;
            l.code = QString::fromLatin1(code);
            l.qtyIssued = given;
            l.balance = given;
            l.unitPrice = price;
            l.quantity = quantity;
            l.amount = price * quantity;
            return SaveCreditAdvice(c(), {l}, QStringLiteral("Dizon, Carmela V."), QStringLiteral("1001"), 1);
        };
        QCOMPARE(creditGiven(gauze, "GAUZE", 4, 25, 1), QStringLiteral("PH57"));

        frmCashReplace& s = frmCashReplace::instance();
        show(s);
        s.control<QLineEdit>(QStringLiteral("txtORNumber"))->setText(receipt_);
        s.cmdORNumber_Click();
        ui::FlexGrid* paid = s.control<ui::FlexGrid>(QStringLiteral("flexGrdReplace"));
        QCOMPARE(paid->Rows(), 2);
        QCOMPARE(paid->TextMatrix(1, 1), QStringLiteral("GAUZE"));
        QCOMPARE(paid->TextMatrix(1, 4), QStringLiteral("3"));
        QCOMPARE(paid->TextMatrix(1, 6), QStringLiteral("75.00"));
        QCOMPARE(s.control<QLineEdit>(QStringLiteral("txtPatName"))->text(),
                 QStringLiteral("Dizon, Carmela V."));
        // The line's own number is the screen's, never shown.
        for (int col = 1; col < paid->Cols(); ++col)
            if (paid->TextMatrix(0, col).isEmpty()) QCOMPARE(paid->ColWidth(col), 0);
        QCOMPARE(s.control<QLabel>(QStringLiteral("lblTotalReplace"))->text(), QStringLiteral("75.00"));
        enterLine(s, 1, "PARA500", "10");  // 25.00
        Messages none;
        s.cmdSave_Click();
        VERIFY_MESSAGES(none);
        QVERIFY(!s.isLoaded());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvStockcard WHERE RefNum = ? AND "
                                      "TransType IS NULL AND ItemID = 'GAUZE' AND Quantity = -3 AND Amount = "
                                      "-75 AND CashIDnum IS NOT NULL"),
                       {receipt_}),
                 1);
        QCOMPARE(c().scalar(QStringLiteral("SELECT QtyCredited FROM Inventory.tbInvStockcard WHERE "
                                           "StockCardID = ?"),
                            {gauze})
                     .toDouble(),
                 4.0);
        QCOMPARE(TakenBackMessage(c(), receipt_, 0, gauze),
                 QStringLiteral("GAUZE of receipt %1 was already replaced.").arg(receipt_));
        // The picker: the paracetamol given is all the receipt stands at.
        frmPostedOR& p = frmPostedOR::instance();
        p.ORNum = receipt_;
        Modals modals;
        modals.on(QStringLiteral("frmPostedOR"), [](ui::Form& f) {
            QCOMPARE(f.control<QLabel>(QStringLiteral("lblTotal"))->text(), QStringLiteral("25.00 "));
            click(f, QStringLiteral("cmdCancel"));
        });
        ui::ShowModal(p);
        VERIFY_MODALS(modals);

        // Replaced again: the paracetamol it gave is offered, and once
        // credited in full nothing is left.
        show(s);
        s.control<QLineEdit>(QStringLiteral("txtORNumber"))->setText(receipt_);
        s.cmdORNumber_Click();
        paid = s.control<ui::FlexGrid>(QStringLiteral("flexGrdReplace"));
        QCOMPARE(paid->Rows(), 2);
        QCOMPARE(paid->TextMatrix(1, 1), QStringLiteral("PARA500"));
        QCOMPARE(paid->TextMatrix(1, 4), QStringLiteral("10"));
        const qint64 para =
            c().scalar(
                   QStringLiteral("SELECT s.StockCardID FROM Inventory.tbInvStockcard s WHERE s.RefNum = ? "
                                  "AND s.ItemID = 'PARA500' AND s.Quantity > 0 AND NOT EXISTS (SELECT 1 "
                                  "FROM Inventory.tbPharmaCashStockCard p WHERE p.StockCardID = "
                                  "s.StockCardID)"),
                   {receipt_})
                .toLongLong();
        QCOMPARE(creditGiven(para, "PARA500", 10, 2.5, 10), QStringLiteral("PH58"));
        Messages m;
        m.expect(kNothingToReplace, ui::vbInformation, QStringLiteral("Message"));
        s.cmdORNumber_Click();
        VERIFY_MESSAGES(m);
        QCOMPARE(s.control<QLabel>(QStringLiteral("lblTotalReplace"))->text(), QString());
        QCOMPARE(paid->TextMatrix(1, 1), QString());
    }

    // The buttons' access keys work while a cell editor is open: Save's
    // own key presses it; Print shares its key with Apply, so the key
    // takes the focus to Print and Enter presses it.
    void accessKeysWithTheCellEditorOpen_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("printed");
        QTest::newRow("Alt+S, Save's own key") << int(Qt::Key_S) << false;
        QTest::newRow("Alt+P, shared with Apply") << int(Qt::Key_P) << true;
    }
    void accessKeysWithTheCellEditorOpen() {
        QFETCH(int, key);
        QFETCH(bool, printed);
        frmCashReplace& s = frmCashReplace::instance();
        show(s);
        s.control<QLineEdit>(QStringLiteral("txtORNumber"))->setText(receipt_);
        s.cmdORNumber_Click();
        enterLine(s, 1, "GAUZE", "7");  // 175.00
        editCell(s.grid(), 1, 4);
        QVERIFY(s.grid().txtEntry()->isVisible());
        QCOMPARE(focusName(), QStringLiteral("txtEntry"));
        Messages none;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::AltModifier);
        settle();
        if (printed) {
            // Reached, not pressed.
            QVERIFY(s.isLoaded());
            QCOMPARE(focusName(), QStringLiteral("cmdPrintSave"));
            press(Qt::Key_Return);
        }
        VERIFY_MESSAGES(none);
        QVERIFY(!s.isLoaded());
        QCOMPARE(stockLinesOfReceipt(), 3);
        QCOMPARE(QDir(tdb->spoolFolder()).entryList(QDir::Files).isEmpty(), !printed);
    }

    // A credit advice: the receipt confirmed, a line picked, more than is
    // left refused, the advice saved under PH57 and its slip printed.
    void creditAdvice() {
        frmReturnCash& s = frmReturnCash::instance();
        show(s);
        QVERIFY(!s.grid().flexMSEntry()->isEnabled());
        s.control<QLineEdit>(QStringLiteral("txtORNumber"))->setText(receipt_);
        s.cmdORNumber_Click();
        QCOMPARE(s.control<QLabel>(QStringLiteral("lblPayee"))->text(), QStringLiteral("Dizon, Carmela V."));
        QVERIFY(!s.control<QLineEdit>(QStringLiteral("txtORNumber"))->isEnabled());
        QCOMPARE(s.control<QLabel>(QStringLiteral("lblTotal"))->text(), QStringLiteral("0.00"));

        // The picker: two lines, 200.00; the paracetamol taken.
        Modals modals;
        modals.on(QStringLiteral("frmPostedOR"), [](ui::Form& f) {
            QCOMPARE(f.control<QLabel>(QStringLiteral("lblTotal"))->text(), QStringLiteral("200.00 "));
            f.control<ui::FlexGrid>(QStringLiteral("flexORDetails"))->setRow(2);
            click(f, QStringLiteral("cmdSelect"));
        });
        editCell(s.grid(), 1, 1);
        press(Qt::Key_Return);
        VERIFY_MODALS(modals);
        ui::FlexGrid* g = s.grid().flexMSEntry();
        QCOMPARE(g->TextMatrix(1, 0), receipt_);
        QCOMPARE(g->TextMatrix(1, 1), QStringLiteral("PARA500"));
        QCOMPARE(g->TextMatrix(1, 3), QStringLiteral("20"));
        QCOMPARE(g->TextMatrix(1, 6), QStringLiteral("20"));
        // The price the picker hands back as 2.5 reads to the cent.
        QCOMPARE(g->TextMatrix(1, 5), QStringLiteral("2.50"));
        QCOMPARE(s.grid().Col(), 4);
        {
            Messages m;
            m.expect(QStringLiteral("Quantity returned is greater than quantity issued."), ui::vbExclamation);
            s.grid().txtEntry()->setText(QStringLiteral("21"));
            press(Qt::Key_Return);
            VERIFY_MESSAGES(m);
        }
        s.grid().txtEntry()->setText(QStringLiteral("4"));
        press(Qt::Key_Return);
        QCOMPARE(g->TextMatrix(1, 7), QStringLiteral("10.00"));
        // Money stands to the right, under headings that stand there too.
        for (int col : {5, 7}) {
            const auto heading = g->model()->headerData(col, Qt::Horizontal, Qt::TextAlignmentRole).toInt();
            QVERIFY2(heading & Qt::AlignRight, qPrintable(g->TextMatrix(0, col)));
            const auto align = g->model()->index(0, col).data(Qt::TextAlignmentRole).toInt();
            QVERIFY2(align & Qt::AlignRight, qPrintable(g->TextMatrix(1, col)));
        }
        QCOMPARE(s.control<QLabel>(QStringLiteral("lblTotal"))->text(), QStringLiteral("10.00 "));
        QVERIFY(s.shell().cmdPrintSave->isEnabled());
        Messages none;
        s.cmdPrintSave_Click();
        VERIFY_MESSAGES(none);
        QCOMPARE(s.lastAdvice(), QStringLiteral("PH57"));
        QCOMPARE(s.control<QLineEdit>(QStringLiteral("txtORNumber"))->text(), QString());
        QVERIFY(!s.shell().cmdSave->isEnabled());
        const QString text = onlySpooledText(tdb->spoolFolder());
        for (const QString& part : {QStringLiteral("CREDIT ADVICE"), QStringLiteral("No. PH57"),
                                    QStringLiteral("Paracetamol"), QStringLiteral("10.00")})
            QVERIFY2(text.contains(part), qPrintable(part + QStringLiteral(" in:\n") + text));
        QCOMPARE(spooledTitle(), QStringLiteral("Cash credit advice PH57"));
        QCOMPARE(c().scalar(QStringLiteral("SELECT CMAdviseNum FROM Billing.tbAssessmentNum")).toInt(), 58);
        // The advice keeps the session's work shift.
        QCOMPARE(
            c().scalar(QStringLiteral("SELECT Shift FROM Billing.tbCashCreditAdvise WHERE AdviseNo = 'PH57'"))
                .toInt(),
            2);
    }

    // A quantity typed and not yet entered when a command key is pressed:
    // the key enters it first, as Enter would, so that Print (disabled
    // until then) prints the advice and Save saves it; a quantity that
    // Enter refuses is refused with its word, and nothing is saved.
    void aCommandKeyEntersTheTypedQuantity_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<bool>("printed");
        QTest::newRow("Alt+P, four") << int(Qt::Key_P) << "4" << true << true;
        QTest::newRow("Alt+S, four") << int(Qt::Key_S) << "4" << true << false;
        QTest::newRow("Alt+P, more than was sold") << int(Qt::Key_P) << "21" << false << false;
    }
    void aCommandKeyEntersTheTypedQuantity() {
        QFETCH(int, key);
        QFETCH(QString, typed);
        QFETCH(bool, saved);
        QFETCH(bool, printed);
        frmReturnCash& s = adviceOfParacetamol();
        QCOMPARE(s.grid().Col(), 4);
        QCOMPARE(focusName(), QStringLiteral("txtEntry"));
        QTest::keyClicks(QApplication::focusWidget(), typed);
        QVERIFY(!s.shell().cmdPrintSave->isEnabled());
        Messages messages;
        if (!saved)
            messages.expect(QStringLiteral("Quantity returned is greater than quantity issued."),
                            ui::vbExclamation);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::AltModifier);
        settle();
        VERIFY_MESSAGES(messages);
        QCOMPARE(
            count(QStringLiteral("SELECT COUNT(*) FROM Billing.tbCashCreditAdvise WHERE ItemID = 'PARA500' "
                                 "AND Quantity = 4 AND Amount = 10")),
            saved ? 1 : 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Billing.tbCashCreditAdvise")), saved ? 1 : 0);
        QCOMPARE(spooledPdfs(tdb->spoolFolder()).size(), printed ? 1 : 0);
        if (printed) QCOMPARE(spooledTitle(), QStringLiteral("Cash credit advice PH57"));
        if (!saved) {
            // The editor keeps what was typed, for the pharmacist to mend.
            QVERIFY(s.grid().txtEntry()->isVisible());
            QCOMPARE(s.grid().txtEntry()->text(), typed);
            QCOMPARE(s.grid().flexMSEntry()->TextMatrix(1, 4), QString());
        }
    }

    // Another workstation credited 18 of the paracetamol while this one
    // entered 4 of it: Print/Save is refused with what was done, nothing is
    // written or printed, and the line shows the 2 left.
    void creditedElsewhereMeanwhile() {
        frmReturnCash& s = adviceOfParacetamol();
        s.grid().txtEntry()->setText(QStringLiteral("4"));
        press(Qt::Key_Return);
        ui::FlexGrid* g = s.grid().flexMSEntry();
        QCOMPARE(g->TextMatrix(1, 6), QStringLiteral("20"));

        std::unique_ptr<db::Connection> other = anotherWorkstation(*tdb);
        AdviceLine theirs = s.lines().line(1);
        theirs.quantity = 18;
        theirs.amount = 45;
        QCOMPARE(SaveCreditAdvice(*other, {theirs}, QStringLiteral("Dizon, Carmela V."),
                                  QStringLiteral("2001"), 1),
                 QStringLiteral("PH57"));

        const QString why =
            QStringLiteral(
                "PARA500 of receipt %1 was already returned under credit advice PH57: 2 of it "
                "is left to take back.")
                .arg(receipt_);
        // The same reason at every save, by either button, and the buttons
        // in step with it while it shows and after: 4 of the 2 left cannot
        // be saved by either.  (Once the second save said "Quantity
        // returned is greater than quantity issued.", and while the first
        // showed Print stood disabled and Save enabled.)
        QStringList buttons;
        Messages messages;
        messages.whileShown([&](const ui::MsgBoxCall&) {
            buttons << QStringLiteral("%1 %2")
                           .arg(s.shell().cmdSave->isEnabled())
                           .arg(s.shell().cmdPrintSave->isEnabled());
        });
        for (int save = 0; save < 3; ++save)
            messages.expect(why, ui::vbExclamation, QStringLiteral("Message"));
        s.cmdPrintSave_Click();
        s.cmdSave_Click();
        s.cmdPrintSave_Click();
        VERIFY_MESSAGES(messages);
        QCOMPARE(buttons, (QStringList{"0 0", "0 0", "0 0"}));
        QVERIFY(!s.shell().cmdSave->isEnabled());
        QVERIFY(!s.shell().cmdPrintSave->isEnabled());
        QVERIFY(spooledPdfs(tdb->spoolFolder()).isEmpty());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Billing.tbCashCreditAdvise")), 1);
        QCOMPARE(g->TextMatrix(1, 1), QStringLiteral("PARA500"));
        QCOMPARE(g->TextMatrix(1, 6), QStringLiteral("2"));
        QCOMPARE(c().scalar(QStringLiteral("SELECT CMAdviseNum FROM Billing.tbAssessmentNum")).toInt(), 58);
        // The 2 left entered instead: both buttons save again.
        editCell(s.grid(), 1, 4);
        s.grid().txtEntry()->setText(QStringLiteral("2"));
        press(Qt::Key_Return);
        QVERIFY(s.shell().cmdSave->isEnabled());
        QVERIFY(s.shell().cmdPrintSave->isEnabled());
    }

    // A command key after the quantity typed was refused acts without
    // entering it again: Exit leaves at once, Save and Print, disabled,
    // do nothing; none repeats the refusal, and the editor keeps the
    // quantity.  (Once every key repeated the refusal, and leaving took
    // deleting the quantity first.)
    void aCommandKeyAfterARefusal_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Alt+X") << int(Qt::Key_X);
        QTest::newRow("Alt+S") << int(Qt::Key_S);
        QTest::newRow("Alt+P") << int(Qt::Key_P);
    }
    void aCommandKeyAfterARefusal() {
        QFETCH(int, key);
        frmReturnCash& s = adviceOfParacetamol();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("21"));
        {
            Messages m;
            m.expect(kOverIssued, ui::vbExclamation);
            press(Qt::Key_Return);
            VERIFY_MESSAGES(m);
        }
        QCOMPARE(focusName(), QStringLiteral("txtEntry"));
        Messages none;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::AltModifier);
        settle();
        VERIFY_MESSAGES(none);
        QCOMPARE(s.isLoaded(), key != Qt::Key_X);
        if (s.isLoaded()) QCOMPARE(s.grid().txtEntry()->text(), QStringLiteral("21"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Billing.tbCashCreditAdvise")), 0);
    }

    // The picker takes the line Enter is pressed on, as a double-click
    // does.
    void pickerTakesALineByEnter() {
        frmPostedOR& p = frmPostedOR::instance();
        p.ORNum = receipt_;
        Modals modals;
        modals.on(QStringLiteral("frmPostedOR"), [](ui::Form& f) {
            f.window()->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(f.window()));
            auto* g = f.control<ui::FlexGrid>(QStringLiteral("flexORDetails"));
            g->setFocus();
            g->setRow(2);
            press(Qt::Key_Return);
        });
        ui::ShowModal(p);
        VERIFY_MODALS(modals);
        QCOMPARE(p.ItemID, QStringLiteral("PARA500"));
    }

    // The picker's lines read as the pharmacist reads them: the day of the
    // sale, unit prices and amounts to the cent and to the right (the
    // look-up hands back 2.5 and 150), under the picker's own headings; the
    // chosen line's figures are the receipt's own.
    void pickerShowsDaysAndMoney() {
        const QString day = vb::dateText(vb::fromDb(c().scalar(
            QStringLiteral("SELECT MIN(TransDate) FROM Inventory.tbPharmaCashStockCard WHERE CISlip = ?"),
            {receipt_})));
        QVERIFY(!day.isEmpty());
        frmPostedOR& p = frmPostedOR::instance();
        p.ORNum = receipt_;
        Modals modals;
        modals.on(QStringLiteral("frmPostedOR"), [day](ui::Form& f) {
            auto* g = f.control<ui::FlexGrid>(QStringLiteral("flexORDetails"));
            QCOMPARE(vb::Trim(g->TextMatrix(0, 0)), QStringLiteral("TransDate"));
            QCOMPARE(vb::Trim(g->TextMatrix(0, 4)), QStringLiteral("UniPrice"));
            const QStringList columns{QStringLiteral("TransDate"), QStringLiteral("Code"),
                                      QStringLiteral("UniPrice"), QStringLiteral("Quantity"),
                                      QStringLiteral("Amount")};
            const QList<QStringList> rows{{day, QStringLiteral("AMOX500"), QStringLiteral("15.00"),
                                           QStringLiteral("10"), QStringLiteral("150.00")},
                                          {day, QStringLiteral("PARA500"), QStringLiteral("2.50"),
                                           QStringLiteral("20"), QStringLiteral("50.00")}};
            const int at[] = {0, 2, 4, 5, 7};
            for (int r = 0; r < rows.size(); ++r)
                for (int i = 0; i < columns.size(); ++i) QCOMPARE(g->TextMatrix(r + 1, at[i]), rows[r][i]);
            // The figures of every line (the model's rows are the lines).
            for (int row : {0, 1})
                for (int col : {4, 7}) {
                    const auto align = g->model()->index(row, col).data(Qt::TextAlignmentRole).toInt();
                    QVERIFY2(align & Qt::AlignRight, qPrintable(g->TextMatrix(row + 1, col)));
                }
            g->setRow(2);
            click(f, QStringLiteral("cmdSelect"));
        });
        ui::ShowModal(p);
        VERIFY_MODALS(modals);
        QCOMPARE(p.ItemID, QStringLiteral("PARA500"));
        QCOMPARE(p.UnitPrice, 2.5);
        QCOMPARE(p.Amount, 50.0);
        QCOMPARE(p.TransDate, day);
    }

    // Another workstation's advice hangs half-way (its server process
    // stopped, as a hung process or one held in a debugger is) holding the
    // advice numbers: Print/Save waits the lock wait, then says so in the
    // program's words, with nothing kept or printed.  Once that process
    // goes on, the server ends its session (it waited in its transaction
    // too long), and the advice saves under the number it would have had.
    // (Before, the save waited the command timeout and then showed the
    // server's "canceling statement due to statement timeout".)
    void anotherWorkstationsHungAdviceIsToldInWords() {
        if (backend() != db::Backend::PostgreSQL) QSKIP("a server process that hangs");
        frmReturnCash& s = adviceOfParacetamol();
        s.grid().txtEntry()->setText(QStringLiteral("4"));
        press(Qt::Key_Return);
        auto other = anotherWorkstation(*tdb);
        const qint64 pid = serverProcess(*other);
        std::optional<db::Transaction> theirs(std::in_place, *other);
        QCOMPARE(db::claimNumber(*other, AdviceSeries()), QStringLiteral("PH57"));
        StoppedServerProcess hung(pid);
        if (!hung.stopped()) QSKIP(qPrintable(hung.why()));

        Messages m;
        m.expect(
            QStringLiteral("Another workstation is holding the advice numbers.  Nothing of this advice was "
                           "kept; save it again in a moment.  If this message comes again, ask the EDP "
                           "staff to find the session that holds them on the server."),
            ui::vbExclamation, ui::programTitle());
        const auto began = std::chrono::steady_clock::now();
        s.cmdPrintSave_Click();
        const auto waited =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began);
        VERIFY_MESSAGES(m);
        qInfo("Print/Save waited %lld ms behind the hung save (lock wait %d s)", qlonglong(waited.count()),
              db::Connection::kLockWaitSeconds);
        QVERIFY(waited >=
                std::chrono::seconds(db::Connection::kLockWaitSeconds) - std::chrono::milliseconds(500));
        QVERIFY(waited < std::chrono::seconds(db::Connection::kLockWaitSeconds + 5));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Billing.tbCashCreditAdvise")), 0);
        QVERIFY(spooledPdfs(tdb->spoolFolder()).isEmpty());
        QVERIFY(s.shell().cmdPrintSave->isEnabled());

        hung.resume();
        QVERIFY(serverProcessGone(c(), pid, 5000));
        theirs.reset();
        Messages none;
        s.cmdPrintSave_Click();
        VERIFY_MESSAGES(none);
        QCOMPARE(s.lastAdvice(), QStringLiteral("PH57"));
        QCOMPARE(spooledTitle(), QStringLiteral("Cash credit advice PH57"));
    }

    // Another program holds the data folder, stopped in its save, as the
    // pharmacist saves the advice: by Save's or Print's key or a click, or
    // by Save's key on the grid at the picked line's Code, the editor
    // closed.  One wait of the bound and one box (the read of what is left
    // of each line, which the save makes first, waits no second time);
    // nothing is written or printed, the line stays, and no editor opens.
    // The keys answer again: once the folder is free, the same key or click
    // saves the advice.
    void aHeldFolderCostsOneWaitAndOneBox_data() {
        QTest::addColumn<int>("key");           // with Alt; 0: the button clicked
        QTest::addColumn<QString>("name");      // of the button
        QTest::addColumn<bool>("onTheGrid");    // the editor closed, the grid on line 1's Code
        QTest::addColumn<bool>("inItsWrites");  // else in its COMMIT
        QTest::newRow("Alt+S") << int(Qt::Key_S) << "cmdSave" << false << false;
        QTest::newRow("Save clicked") << 0 << "cmdSave" << false << false;
        QTest::newRow("Alt+P") << int(Qt::Key_P) << "cmdPrintSave" << false << false;
        QTest::newRow("Print clicked") << 0 << "cmdPrintSave" << false << false;
        QTest::newRow("Alt+S on the grid") << int(Qt::Key_S) << "cmdSave" << true << false;
        QTest::newRow("Alt+P, the number taken") << int(Qt::Key_P) << "cmdPrintSave" << false << true;
    }
    void aHeldFolderCostsOneWaitAndOneBox() {
        if (backend() != db::Backend::SQLite) QSKIP("programs on a SQLite data folder");
        QFETCH(int, key);
        QFETCH(QString, name);
        QFETCH(bool, onTheGrid);
        QFETCH(bool, inItsWrites);
        frmReturnCash& s = adviceOfParacetamol();
        s.grid().txtEntry()->setText(QStringLiteral("4"));
        press(Qt::Key_Return);
        if (onTheGrid) {
            ui::FlexGrid* g = s.grid().flexMSEntry();
            g->setRow(1);
            g->setCol(1);
            g->setFocus();
            s.grid().hideEditor(false);
            settle();
            QCOMPARE(focusName(), QStringLiteral("flexMSEntry"));
        }
        auto* b = s.window()->findChild<QPushButton*>(name);
        QVERIFY(b && b->isEnabled());
        const auto act = HeldFolder::command(key, b);
        const HeldFolder::Pressed pressed = HeldFolder::pressWhileHeld(
            *tdb, act,
            inItsWrites ? QStringLiteral("UPDATE Billing.tbAssessmentNum SET CMAdviseNum = CMAdviseNum + 1")
                        : QString());
        QVERIFY2(pressed.oneWaitOneBox(), qPrintable(pressed.report()));
        QVERIFY(s.isLoaded());
        QCOMPARE(onTheGrid, !s.grid().txtEntry()->isVisible());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Billing.tbCashCreditAdvise")), 0);
        QVERIFY(spooledPdfs(tdb->spoolFolder()).isEmpty());
        QCOMPARE(s.grid().flexMSEntry()->TextMatrix(1, 1), QStringLiteral("PARA500"));

        Messages none;
        act();
        settle();
        VERIFY_MESSAGES(none);
        QCOMPARE(s.lastAdvice(), QStringLiteral("PH57"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Billing.tbCashCreditAdvise")), 1);
        QCOMPARE(spooledPdfs(tdb->spoolFolder()).size(), name == QLatin1String("cmdPrintSave") ? 1 : 0);
    }

    // The workstation's own server process hangs as the advice's COMMIT
    // reaches it: the connection is cut at the command timeout and opened
    // again, but the session that was completing the advice does not end,
    // so whether it is on file cannot be known.  The pharmacist is told so,
    // that the connection is back, and what to look for: the receipt, the
    // amount and the time, never PH57, which the next advice takes when
    // this one was not kept, as here: the process goes on and ends without
    // it, and another workstation's advice then takes PH57.  (Before, the
    // box said that the connection could not be restored, and to look for
    // PH57.)
    void anAdviceWhoseOutcomeIsNotKnownIsNotToldByItsNumber() {
        if (backend() != db::Backend::PostgreSQL) QSKIP("a server process that hangs");
        const qint64 pid = serverProcess(c());
        {
            StoppedServerProcess probe(pid);
            if (!probe.stopped()) QSKIP(qPrintable(probe.why()));
        }
        frmReturnCash& s = adviceOfParacetamol();
        s.grid().txtEntry()->setText(QStringLiteral("4"));
        press(Qt::Key_Return);
        c().setCommandTimeout(1);
        std::optional<StoppedServerProcess> hung;
        c().setStatementObserver([&](const QString& sql, const db::Params&) {
            if (sql == QLatin1String("COMMIT") && !hung) hung.emplace(pid);
        });
        Messages m;
        m.expect(
            QStringLiteral(
                "The connection to the hospital database was interrupted as the save was being completed.  "
                "It has been restored, but the server has not ended the session that was completing the "
                "save (its server process does not answer), so it is not known whether the save is on "
                "file.  The program tells you what became of it as soon as the server answers again.  Before "
                "saving again meanwhile, look for an advice of receipt %1 for 10.00, saved by this "
                "workstation "
                "(%2) at %3: if there is none, nothing of it was kept.  If this message comes again, ask the "
                "EDP staff to check the database.")
                .arg(receipt_,
                     c().employeeCode().isEmpty() ? c().hostId().value_or(QString())
                                                  : c().hostId().value_or(QString()) +
                                                        QStringLiteral(", employee ") + c().employeeCode(),
                     fixedNow().toString(QStringLiteral("MM/dd/yyyy hh:mm:ss AP"))),
            ui::vbExclamation, ui::programTitle());
        s.cmdPrintSave_Click();
        c().setStatementObserver({});
        c().setCommandTimeout(30);
        VERIFY_MESSAGES(m);
        QVERIFY(hung && hung->stopped());
        QVERIFY(!m.shown().first().prompt.contains(QLatin1String("PH57")));
        QVERIFY(spooledPdfs(tdb->spoolFolder()).isEmpty());

        // Once the server ends the session, the program tells what became
        // of the save, once.
        Messages settled;
        settled.expect(
            QStringLiteral("The save that was not known to be on file (%1) was not kept: nothing of it "
                           "is on file.  Save it again.")
                .arg(m.shown()
                         .first()
                         .prompt.section(QStringLiteral("look for "), 1)
                         .section(QStringLiteral(": if there is none"), 0, 0)),
            ui::vbInformation, ui::programTitle());
        hung->resume();
        QVERIFY(serverProcessGone(c(), pid, 5000));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Billing.tbCashCreditAdvise")), 0);
        QTRY_VERIFY(c().settleOutcome());
        VERIFY_MESSAGES(settled);
        QVERIFY(!c().outcomeUnsettled());
        auto other = anotherWorkstation(*tdb);
        AdviceLine theirs = s.lines().line(1);
        QCOMPARE(SaveCreditAdvice(*other, {theirs}, QStringLiteral("Dizon, Carmela V."),
                                  QStringLiteral("2001"), 1),
                 QStringLiteral("PH57"));
    }

    // Closing with a line ready to save asks nothing and saves nothing.
    void creditAdviceClosesWithoutAsking() {
        frmReturnCash& s = frmReturnCash::instance();
        show(s);
        s.control<QLineEdit>(QStringLiteral("txtORNumber"))->setText(receipt_);
        s.cmdORNumber_Click();
        Modals modals;
        modals.on(QStringLiteral("frmPostedOR"), [](ui::Form& f) { click(f, QStringLiteral("cmdSelect")); });
        editCell(s.grid(), 1, 1);
        press(Qt::Key_Return);
        VERIFY_MODALS(modals);
        s.grid().txtEntry()->setText(QStringLiteral("4"));
        press(Qt::Key_Return);
        QVERIFY(s.shell().cmdSave->isEnabled());
        Messages none;
        click(s, QStringLiteral("cmdClose"));
        VERIFY_MESSAGES(none);
        QVERIFY(!s.isLoaded());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Billing.tbCashCreditAdvise")), 0);
    }

    // The picker: a receipt whose lines net to nothing gives no line;
    // Close gives nothing either.
    void pickerRefusesNothingToCredit() {
        c().execute(
            QStringLiteral("UPDATE Inventory.tbPharmaCashStockCard SET Amount = -Amount WHERE ItemID = "
                           "'PARA500'"));
        c().execute(
            QStringLiteral("UPDATE Inventory.tbPharmaCashStockCard SET Amount = 50 WHERE ItemID = "
                           "'AMOX500'"));
        frmPostedOR& p = frmPostedOR::instance();
        p.ORNum = receipt_;
        Modals modals;
        modals.on(QStringLiteral("frmPostedOR"), [](ui::Form& f) {
            Messages m;
            m.expect(QStringLiteral("Can't Process credit advise for the selected item. Total OR Amount is "
                                    "already equal to 0."),
                     ui::vbCritical, QStringLiteral("MESSAGE"));
            click(f, QStringLiteral("cmdSelect"));
            VERIFY_MESSAGES(m);
            click(f, QStringLiteral("cmdCancel"));
        });
        ui::ShowModal(p);
        VERIFY_MODALS(modals);
        QCOMPARE(p.ItemID, QString());
        QCOMPARE(p.LineID, qint64(0));
    }

    // Replaces what is left of the demo's receipt PH00004503 by `quantity`
    // of `code` with Print; `text` is the receipt printed.
    void replaceOnTheDemo(const char* code, const char* quantity, QString& text) {
        postedfixture::clearSpool(tdb->spoolFolder());
        frmCashReplace& r = frmCashReplace::instance();
        show(r);
        r.control<QLineEdit>(QStringLiteral("txtORNumber"))->setText(QStringLiteral("PH00004503"));
        r.cmdORNumber_Click();
        enterLine(r, 1, code, quantity);
        Messages none;
        r.cmdPrintSave_Click();
        VERIFY_MESSAGES(none);
        QVERIFY(!r.isLoaded());
        text = onlySpooledText(tdb->spoolFolder());
    }

    // A receipt replaced, an advice on what the replacement gave, then
    // replaced again: each replacement's receipt prints what it took back,
    // what it gave and its own difference, never an earlier replacement's
    // lines.  (The second once printed the first's lines again and
    // "DIFFERENCE -102.00" for a replacement of -12.00.)
    void eachReplacementPrintsItsOwnLines() {
        tdb->reset();
        tdb->loadDemo();
        const QString receipt = QStringLiteral("PH00004503");
        const auto linesAfter = [&](qint64 line) {
            return testrows::amountsOf(c(),
                                       QStringLiteral("SELECT Amount FROM Inventory.tbInvStockcard WHERE "
                                                      "RefNum = ? AND TransType IS NULL AND StockCardID > ? "
                                                      "ORDER BY StockCardID"),
                                       {receipt, line});
        };
        const auto lastLine = [&] {
            return c()
                .scalar(QStringLiteral("SELECT MAX(StockCardID) FROM Inventory.tbInvStockcard"))
                .toLongLong();
        };
        const auto difference = [](const QList<double>& amounts) {
            double sum = 0;
            for (double a : amounts) sum += a;
            return vb::Format(sum, QStringLiteral("#,##0.00"));
        };
        // The figure the receipt prints beside "DIFFERENCE".
        const auto printedDifference = [](const QString& text) {
            return QRegularExpression(QStringLiteral("DIFFERENCE\\s+(\\S+)")).match(text).captured(1);
        };

        qint64 before = lastLine();
        QString first;
        replaceOnTheDemo("AMLO5", "10", first);
        if (QTest::currentTestFailed()) return;
        const QList<double> firstLines = linesAfter(before);
        QCOMPARE(firstLines.size(), 3);  // amoxicillin and paracetamol back, amlodipine out
        QCOMPARE(printedDifference(first), difference(firstLines));
        QCOMPARE(slipFaults(first, firstLines), QString());

        // A credit advice on 4 of the 10 amlodipine the replacement gave.
        db::Recordset given = c().query(
            QStringLiteral(
                "SELECT StockCardID, Quantity, Amount FROM Inventory.tbInvStockcard WHERE RefNum = ? "
                "AND ItemID = 'AMLO5' AND TransType IS NULL AND Quantity > 0"),
            {receipt});
        QVERIFY(!given.eof());
        AdviceLine advice;
        advice.receipt = receipt;
        advice.givenLineId = given.field(QStringLiteral("StockCardID")).toLongLong();
        advice.code = QStringLiteral("AMLO5");
        advice.qtyIssued = 10;
        advice.balance = 10;
        advice.unitPrice = given.number(QStringLiteral("Amount")) / 10;
        advice.quantity = 4;
        advice.amount = *advice.unitPrice * 4;
        SaveCreditAdvice(c(), {advice}, QStringLiteral("Santos, Pedro"), QStringLiteral("1001"), 1);

        before = lastLine();
        QString second;
        replaceOnTheDemo("PARA500", "10", second);
        if (QTest::currentTestFailed()) return;
        const QList<double> secondLines = linesAfter(before);
        QCOMPARE(secondLines.size(), 2);  // the 6 amlodipine left back, paracetamol out
        QCOMPARE(printedDifference(second), difference(secondLines));
        QCOMPARE(slipFaults(second, secondLines), QString());
        QVERIFY2(!second.contains(QStringLiteral("Amoxicillin")), qPrintable(second));
        QVERIFY2(second.contains(QStringLiteral("Amlodipine")), qPrintable(second));
    }

    // On the demo hospital: the items of receipt PH00004503 replaced by
    // ascorbic acid, losartan of PH00004504 credited; both slips print.
    void theDemoHospital() {
        tdb->reset();
        tdb->loadDemo();
        postedfixture::clearSpool(tdb->spoolFolder());
        frmCashReplace& r = frmCashReplace::instance();
        show(r);
        // Enter in the number box looks the receipt up, as its button does.
        r.control<QLineEdit>(QStringLiteral("txtORNumber"))->setText(QStringLiteral("PH00004503"));
        QTest::keyClick(r.control<QLineEdit>(QStringLiteral("txtORNumber")), Qt::Key_Return);
        settle();
        QCOMPARE(r.control<QLabel>(QStringLiteral("lblTotalReplace"))->text(), QStringLiteral("170.00"));
        enterLine(r, 1, "ASCO500", "5");
        Messages none;
        r.cmdPrintSave_Click();
        VERIFY_MESSAGES(none);
        QVERIFY(!r.isLoaded());
        QString text = onlySpooledText(tdb->spoolFolder());
        for (const QString& part :
             {QStringLiteral("REPLACEMENT RECEIPT"), QStringLiteral("OR No. PH00004503"),
              QStringLiteral("Ascorbic acid"), QStringLiteral("-125.00")})
            QVERIFY2(text.contains(part), qPrintable(part + QStringLiteral(" in:\n") + text));
        // The replacing line says so in full, and who replaced it by name.
        QVERIFY2(text.count(QStringLiteral("REPLACEMENT")) >= 2, qPrintable(text));
        const QString staff =
            c().scalar(QStringLiteral("SELECT DispenserName FROM Build_File.tbPharmaDispenser "
                                      "WHERE Code = ?"),
                       {gEmployeeCode})
                .toString();
        QVERIFY(!staff.isEmpty());
        QVERIFY2(text.contains(QStringLiteral("Replaced by: ") + staff), qPrintable(text));
        // Every field filled, the receipt's lines taken back and the new
        // ones as the stock card holds them.
        QCOMPARE(
            slipFaults(text, testrows::amountsOf(c(),
                                                 QStringLiteral("SELECT Amount FROM Inventory.tbInvStockcard "
                                                                "WHERE RefNum = ? AND TransType IS NULL "
                                                                "ORDER BY StockCardID"),
                                                 {QStringLiteral("PH00004503")})),
            QString());

        postedfixture::clearSpool(tdb->spoolFolder());
        frmReturnCash& a = frmReturnCash::instance();
        show(a);
        QCOMPARE(advicehands::takeBackFirstLine(a, QStringLiteral("PH00004504"), QStringLiteral("4")),
                 QString());
        a.cmdPrintSave_Click();
        VERIFY_MESSAGES(none);
        QCOMPARE(a.lastAdvice(), QStringLiteral("PH1"));
        text = onlySpooledText(tdb->spoolFolder());
        for (const QString& part :
             {QStringLiteral("CREDIT ADVICE"), QStringLiteral("No. PH1"),
              QStringLiteral("Garcia, Ernesto L."), QStringLiteral("Losartan"), QStringLiteral("53.00"),
              QStringLiteral("Prepared by: ") + staff,
              c().scalar(QStringLiteral("SELECT Address1 FROM Patient_Data.tbHospitalInfo")).toString()})
            QVERIFY2(text.contains(part), qPrintable(part + QStringLiteral(" in:\n") + text));
        QCOMPARE(slipFaults(
                     text, testrows::amountsOf(c(),
                                               QStringLiteral("SELECT Amount FROM Billing.tbCashCreditAdvise "
                                                              "WHERE AdviseNo = ? ORDER BY CreditAdviseID"),
                                               {QStringLiteral("PH1")})),
                 QString());
    }
};

PHARMACY_TEST_MAIN(TestFrmCashAdjustments)
#include "tst_frmcashadjustments.moc"
