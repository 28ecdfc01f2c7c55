// The assessment screen as a pharmacist uses it from the quantity on: the
// stock prompt and the substitute item, the manufacturer's monthly
// allowance, the discount-type buttons and the Discount box, Save and Print
// with their checks, the supervisor and the number notice, the slip printed
// and its preview, on the demo hospital.

#include <QDir>
#include <QToolButton>

#include "assessment/AssessmentSave.h"
#include "core/mdlMainProcs.h"
#include "core/mdlMainReports.h"
#include "core/mdlMainSettings.h"
#include "platform/base/AppError.h"
#include "platform/reports/Report.h"
#include "platform/reports/ReportViewer.h"
#include "platform/ui/Form.h"
#include "records/StockPrompts.h"
#include "records/frmChargeslip.h"
#include "reports/frmView.h"
#include "tests/assessment/CashEntryFixture.h"
#include "tests/support/Printouts.h"
#include "tests/support/Rows.h"

using namespace testsupport;
using namespace cashentry;
using namespace mdlMain;
namespace col = assessment::col;

namespace {

// Types an item's code into line `row`; a code that is no number is
// picked from the drug list, where it is the first.
void enterItem(int row, const QString& code) {
    Modals modals;
    if (!vb::IsNumeric(code))
        modals.on(QStringLiteral("frmDrugList"), [](ui::Form& f) { click(f, QStringLiteral("cmdOK")); });
    enter(row, col::Code, code);
    if (!modals.ok()) qWarning("%s", qPrintable(modals.report()));
    if (!modals.shown().isEmpty()) reactivate();
}

// Types an item into line `row` and commits its quantity.
void sell(int row, const QString& code, const QString& quantity) {
    enterItem(row, code);
    enter(row, col::Quantity, quantity);
}

Modals::Hands stockAnswer(const QString& image) {
    return [image](ui::Form& f) { click(f, image); };
}

// Picks the first item of the drug list whose name starts with `name`.
Modals::Hands pick(const QString& name) {
    return [name](ui::Form& f) {
        typeInto(f, QStringLiteral("txtSearch"), name);
        click(f, QStringLiteral("cmdOK"));
    };
}

// Closes the number notice, keeping the number it showed.
Modals::Hands notice(QString* shown) {
    return [shown](ui::Form& f) {
        *shown = f.control<QLabel>(QStringLiteral("lblChargeSlip"))->text();
        click(f, QStringLiteral("cmdOK"));
    };
}

Modals::Hands supervisor(const QString& id, const QString& password) {
    return [id, password](ui::Form& f) {
        typeInto(f, QStringLiteral("txtUserID"), id);
        typeInto(f, QStringLiteral("txtPassword"), password);
        click(f, QStringLiteral("cmdEnter"));
    };
}

void choose(const char* option) {
    ctl<QRadioButton>(option)->click();
    settle();
}

void clickButton(const char* name) {
    QTest::mouseClick(ctl<QPushButton>(name), Qt::LeftButton);
    settle();
}

}  // namespace

class TestCashSave : public DemoCase {
    Q_OBJECT

    void setCounters(int automatic, int preNumbered = 57) {
        c().execute(
            QStringLiteral("UPDATE Billing.tbAssessmentNum SET AssessmentNum = ?, PreNumberAssessment = ?"),
            {automatic, preNumbered});
    }
    int counter(const char* column) {
        return c()
            .scalar(QStringLiteral("SELECT %1 FROM Billing.tbAssessmentNum").arg(QLatin1String(column)))
            .toInt();
    }
    int savedLines(const QString& number = QString()) {
        return c()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM Billing.tbCashAssessment WHERE ") +
                        (number.isEmpty() ? QStringLiteral("AssessDate = ?") : QStringLiteral("RefNum = ?")),
                    {number.isEmpty() ? QVariant(fixedNow()) : QVariant(number)})
            .toInt();
    }
    void clearSpool() {
        QDir spool(tdb->spoolFolder());
        for (const QString& f : spooledPdfs(tdb->spoolFolder())) spool.remove(f);
    }
    // Saves with the Save (or Print) button; the number the notice showed
    // (none after a typed number's save).
    QString save(const QString& button = QStringLiteral("cmdSave"), bool withNotice = true) {
        Modals modals;
        QString shown;
        if (withNotice) modals.on(QStringLiteral("frmChargeslip"), notice(&shown));
        QTest::mouseClick(screen().control<QPushButton>(button), Qt::LeftButton);
        settle();
        [&] { VERIFY_MODALS(modals); }();
        reactivate();
        return shown;
    }

    void loaded() override {
        db::Connection& db = tdb->connection();
        // What the manufacturer and the cards give on the items of these
        // cases.
        db.execute(
            QStringLiteral("INSERT INTO Inventory.tbPharmaCounterPrice (ItemID, MarkUpGroupID, CashAmount, "
                           "CashDiscount, MacDiscPercent, MacDiscAmount, MacExpiry) VALUES ('900103', "
                           "'GEN', 37, 1, 8, 0, ?)"),
            {QDateTime(QDate(2026, 12, 31), QTime(0, 0))});
        db.execute(
            QStringLiteral("INSERT INTO Inventory.tbPharmaCardItem (CardTypeID, ItemID, Discount, "
                           "MonthlyLimit) VALUES (1, 'AMOX500', 0, 5), (1, 'PARA500', 10, 100)"));
        db.execute(
            QStringLiteral("INSERT INTO Inventory.tbPharmaDiscounts (Discount, TypeA, TypeB, DiscountCode) "
                           "VALUES (15, 0, 0, 'PW')"));
    }
    void starting() override {
        c().execute(QStringLiteral("DELETE FROM Billing.tbCashAssessment WHERE AssessDate = ?"),
                    {fixedNow()});
        setCounters(41);
    }
    void started() override {
        LoadDiscountTypes();
        gHospitalName = QStringLiteral("San Isidro General Hospital");
        gHospitalAddress = QStringLiteral("1180 Rizal Avenue, Sta. Cruz, Manila");
        clearSpool();
    }

private Q_SLOTS:

    // ---- The quantity against the stock.

    void theStockPrompt_data() {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("answer");    // the stock prompt's image; empty: no prompt
        QTest::addColumn<QString>("picked");    // the substitute picked
        QTest::addColumn<QStringList>("line");  // code, quantity, amount; empty: the editor stays
        const QStringList kept;
        QTest::newRow("equal to the stock") << "1200"
                                            << ""
                                            << "" << QStringList{"AMOX500", "1200", "14100.00"};
        QTest::newRow("one more, proceed") << "1201"
                                           << "imgProceed(0)"
                                           << "" << QStringList{"AMOX500", "1201", "14111.75"};
        QTest::newRow("one more, cancel") << "1201"
                                          << "imgCancel(0)"
                                          << "" << kept;
        // The substitute is taken with its own stock short as well: no
        // second prompt.
        QTest::newRow("a substitute") << "6000"
                                      << "imgFind(0)"
                                      << "PARA500" << QStringList{"PARA500", "6000", "12000.00"};
        QTest::newRow("no substitute picked") << "1201"
                                              << "imgFind(0)"
                                              << "" << kept;
    }
    void theStockPrompt() {
        QFETCH(QString, quantity);
        QFETCH(QString, answer);
        QFETCH(QString, picked);
        QFETCH(QStringList, line);
        open();
        enterItem(1, QStringLiteral("AMOX500"));
        Modals modals;
        if (!answer.isEmpty()) modals.on(QStringLiteral("frmOverStock"), stockAnswer(answer));
        if (answer == QLatin1String("imgFind(0)"))
            modals.on(QStringLiteral("frmDrugList"), picked.isEmpty() ? Modals::Hands([](ui::Form& f) {
                          click(f, QStringLiteral("cmdCancel"));
                      })
                                                                      : pick(picked));
        Messages messages;
        enter(1, col::Quantity, quantity);
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        reactivate();
        if (line.isEmpty()) {
            // Nothing written: the editor keeps the quantity and the focus.
            QCOMPARE(cells(1, {col::Code, col::Quantity, col::Amount}), (QStringList{"AMOX500", "", ""}));
            QCOMPARE(screen().grid().txtEntry()->text(), quantity);
            QCOMPARE(screenFocus(), QStringLiteral("txtEntry"));
            QCOMPARE(screen().grid().Col(), int(col::Quantity));
            return;
        }
        QCOMPARE(cells(1, {col::Code, col::Quantity, col::Amount}), line);
        QCOMPARE(text("lblTotal"), vb::Format(vb::Val(line.at(2)), QStringLiteral("##,###,##0.00")));
        // On to the next line's code, past the Amount the program works out.
        QCOMPARE(screen().grid().Row(), 2);
        QCOMPARE(screen().grid().Col(), int(col::Code));
        if (!picked.isEmpty()) {
            QCOMPARE(cells(1, {col::Description, col::UnitPrice, col::Stock, col::WorkingPrice,
                               col::InPatientPrice}),
                     (QStringList{"Paracetamol 500 mg tablet", "2.00", "5000", "2", "2.25"}));
            QCOMPARE(cashentry::line(1).grossAmount, std::optional(12000.0));
            // The cell being committed shows whether the substitute has a
            // fixed price.
            QCOMPARE(screen().grid().flexMSEntry()->CellBackColor(1, col::Quantity),
                     ui::OleColor(assessment::kRegularPriceColour));
        }
    }

    // A substitute already on another line is refused as the look-up
    // refuses it; the line and the quantity stay unwritten.
    void aSubstituteOnAnotherLine() {
        open();
        sell(1, QStringLiteral("PARA500"), QStringLiteral("10"));
        enterItem(2, QStringLiteral("AMOX500"));
        Modals modals;
        modals.on(QStringLiteral("frmOverStock"), stockAnswer(QStringLiteral("imgFind(0)")));
        modals.on(QStringLiteral("frmDrugList"), pick(QStringLiteral("PARA500")));
        Messages messages;
        messages.expect(QStringLiteral("The same item was already requested"), ui::vbExclamation,
                        ui::programTitle());
        enter(2, col::Quantity, QStringLiteral("2000"));
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        QCOMPARE(cells(2, {col::Code, col::Quantity, col::Amount}), (QStringList{"AMOX500", "", ""}));
        QCOMPARE(screen().grid().txtEntry()->text(), QStringLiteral("2000"));
    }

    // Client XEF, where the hospital sells nothing it has not got, refuses
    // the quantity.
    void beyondTheStockRefusedForXEF() {
        gClientName = QStringLiteral("XEF");
        gAllowZeroOnHand = true;
        open();
        enterItem(1, QStringLiteral("AMOX500"));
        Messages messages;
        messages.expect(records::kStockRefusal, ui::vbInformation, QStringLiteral("MESSAGE"));
        enter(1, col::Quantity, QStringLiteral("1201"));
        VERIFY_MESSAGES(messages);
        QCOMPARE(cell(1, col::Quantity), QString());
        QCOMPARE(screen().grid().txtEntry()->text(), QStringLiteral("1201"));
    }

    // A part of a unit is shown as typed, and every amount uses it.
    void aPartOfAUnit() {
        open();
        sell(1, QStringLiteral("AMOX500"), QStringLiteral("2.5"));
        QCOMPARE(cells(1, {col::Quantity, col::Amount, col::GrossAmount, col::InPatientAmount,
                           col::OutPatientAmount}),
                 (QStringList{"2.5", "29.38", "29.38", "31.25", "29.38"}));
    }

    // The figures as the grid shows them, a line of paracetamol (2.00 a
    // tablet, 2.25 in-patient) at each step: the committed amounts with two
    // decimals; a discount that rewrites Unit Price shows it with two
    // decimals as every other line does ("2.00"), its line discount and the gross with two
    // decimals; removed, Unit Price is again the working price's text.
    void theFiguresAsShown_data() {
        QTest::addColumn<int>("step");  // 0 committed, 1 discount applied, 2 removed, 3 DiscountItems
        QTest::addColumn<QStringList>("shown");
        // Unit Price, Amount, mark, line discount, gross, in-patient and
        // out-patient amounts.
        QTest::newRow("committed") << 0 << QStringList{"2.00", "6.00", "", "", "6.00", "6.75", "6.00"};
        QTest::newRow("discount applied")
            << 1 << QStringList{"2.00", "5.40", "*", "0.60", "6.00", "6.75", "6.00"};
        QTest::newRow("discount removed") << 2 << QStringList{"2.00", "6.00", "", "", "6.00", "6.75", "6.00"};
        // No line of this grid carries the family's discount mark.
        QTest::newRow("DiscountItems") << 3 << QStringList{"2.00", "6.00", "", "", "6.00", "6.75", "6.00"};
    }
    void theFiguresAsShown() {
        QFETCH(int, step);
        QFETCH(QStringList, shown);
        open();
        sell(1, QStringLiteral("PARA500"), QStringLiteral("3"));
        if (step == 1 || step == 2) {
            ctl<QCheckBox>("chkTypeA")->click();
            settle();
        }
        if (step == 2) {
            ctl<QCheckBox>("chkTypeA")->click();
            settle();
        }
        if (step == 3) {
            ctl<QLabel>("lblTotal")->clear();
            screen().DiscountItems(true);
            QCOMPARE(text("lblTotal"), QStringLiteral("6.00"));
        }
        QCOMPARE(cells(1, {col::UnitPrice, col::Amount, col::DiscountMark, col::LineDiscount,
                           col::GrossAmount, col::InPatientAmount, col::OutPatientAmount}),
                 shown);
    }

    // ---- The manufacturer's monthly allowance.

    void theMonthlyAllowance_data() {
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("quantity");  // the line's quantity after
        QTest::addColumn<QString>("editor");    // the editor's text after
        const QString left = QStringLiteral(
            "Sorry but the remaining quantity that you are allowed to purchase for this month is 5");
        QTest::newRow("refused") << "" << left + QLatin1Char('.') << int(ui::vbCritical) << ""
                                 << "5";
        // Client XEF sells the rest at the cash price.
        QTest::newRow("XEF: at the cash price")
            << "XEF" << left + QStringLiteral(". Cash Price will be applied. ") << int(ui::vbInformation)
            << "6"
            << "";
    }
    void theMonthlyAllowance() {
        QFETCH(QString, client);
        QFETCH(QString, message);
        QFETCH(int, style);
        QFETCH(QString, quantity);
        QFETCH(QString, editor);
        gClientName = client;
        gValidateCardNumber = true;
        gPharmaOptDiscountType = true;
        open();
        choose("optManu");
        ctl<QLineEdit>("txtKofnaCard")->setText(QStringLiteral("DC-000123"));
        ctl<QLabel>("lblCardTypeID")->setText(QStringLiteral("1"));
        enterItem(1, QStringLiteral("AMOX500"));
        Messages messages;
        messages.expect(message, style, QStringLiteral("WARNING"));
        enter(1, col::Quantity, QStringLiteral("6"));
        VERIFY_MESSAGES(messages);
        QCOMPARE(cell(1, col::AllowanceLeft), QStringLiteral("5"));
        QCOMPARE(cell(1, col::Quantity), quantity);
        if (editor.isEmpty())
            // On to the next line's code, past the Amount the program works out.
            QCOMPARE(screen().grid().Col(), int(col::Code));
        else
            QCOMPARE(screen().grid().txtEntry()->text(), editor);
        if (client == QLatin1String("XEF"))
            QCOMPARE(cells(1, {col::ManuPercent, col::ManuAmount}), (QStringList{"0", "0"}));
    }

    // ---- Discounts after a quantity.

    // A fixed-price item under the manufacturer's discount: the fixed price
    // less his per cent, once.
    void aFixedPriceLessTheManufacturersDiscount() {
        gPharmaOptDiscountType = true;
        open();
        choose("optManu");
        sell(1, QStringLiteral("900103"), QStringLiteral("2"));
        // The gross is the fixed price; the manufacturer's 8 per cent of
        // the price without VAT comes off it, the VAT goes on after.
        QCOMPARE(cells(1, {col::GrossAmount, col::Amount, col::LineDiscount}),
                 (QStringList{"72.00", "66.25", "5.14"}));
    }

    // A quantity typed again after a senior citizen's discount is charged at
    // the price before it: the VAT does not come off twice.
    void aSeniorsLineTypedAgain() {
        gPharmaOptDiscountType = true;
        gVatExempt = true;
        open();
        choose("optSeniorCitizen");
        sell(1, QStringLiteral("AMOX500"), QStringLiteral("2"));
        const QStringList once = cells(1, {col::UnitPrice, col::Amount, col::LineDiscount, col::GrossAmount});
        QCOMPARE(once, (QStringList{"10.49", "16.78", "4.20", "23.50"}));
        enter(1, col::Quantity, QStringLiteral("2"));
        QCOMPARE(cells(1, {col::UnitPrice, col::Amount, col::LineDiscount, col::GrossAmount}), once);
        enter(1, col::Quantity, QStringLiteral("4"));
        QCOMPARE(cells(1, {col::Amount, col::GrossAmount}), (QStringList{"33.57", "47.00"}));
    }

    // Client ZUNT's employees buy at rate A.
    void zuntEmployees() {
        gClientName = QStringLiteral("ZUNT");
        gPharmaOptDiscountType = true;
        open();
        choose("optEmployee");
        sell(1, QStringLiteral("AMOX500"), QStringLiteral("3"));
        QCOMPARE(cell(1, col::Amount), QStringLiteral("37.50"));
        choose("optCash");
        choose("optEmployee");
        QCOMPARE(cells(1, {col::UnitPrice, col::Amount}), (QStringList{"12.5", "37.50"}));
        QCOMPARE(text("lblDiscount"), QStringLiteral("0.00"));
    }

    // ---- The discount-type buttons.

    void theDiscountTypes_data() {
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("option");
        // The senior-citizen number box, the card controls, the QIV number
        // fields, the dialysis box of client BEKU.
        QTest::addColumn<QStringList>("state");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("discount");
        QTest::newRow("none") << ""
                              << "optNone" << QStringList{"locked", "", "no card"} << "23.50"
                              << "0.00";
        QTest::newRow("senior citizen")
            << ""
            << "optSeniorCitizen" << QStringList{"open", "SC-0042", "no card"} << "18.80"
            << "4.70";
        QTest::newRow("employee") << ""
                                  << "optEmployee" << QStringList{"locked", "", "no card"} << "21.15"
                                  << "2.35";
        QTest::newRow("cash") << ""
                              << "optCash" << QStringList{"locked", "", "no card"} << "22.32"
                              << "1.18";
        QTest::newRow("manufacturer") << ""
                                      << "optManu" << QStringList{"locked", "", "card"} << "22.32"
                                      << "1.18";
        QTest::newRow("cards") << ""
                               << "optOthers" << QStringList{"locked", "", "card", "cards class"} << "22.32"
                               << "1.18";
        // Client QIV's senior citizen from the in-patient price without VAT.
        QTest::newRow("QIV senior citizen")
            << "QIV"
            << "optSeniorCitizen" << QStringList{"open", "SC-0042", "no card", "SC #", "SC required"}
            << "17.86"
            << "4.46";
        QTest::newRow("QIV GSIS member")
            << "QIV"
            << "optEmployee" << QStringList{"locked", "", "no card", "GSIS #", "GSIS required"} << ""
            << "";
        QTest::newRow("BEKU senior citizen: the in-patient price")
            << "BEKU"
            << "optSeniorCitizen" << QStringList{"open", "SC-0042", "no card", "in-patient price"} << "20.00"
            << "5.00";
    }
    void theDiscountTypes() {
        QFETCH(QString, client);
        QFETCH(QString, option);
        QFETCH(QStringList, state);
        QFETCH(QString, amount);
        QFETCH(QString, discount);
        gClientName = client;
        gPharmaOptDiscountType = true;
        gValidateCardNumber = true;
        gGSISMember = 8;
        gGSISDependent = 4;
        gGSISMemberRate = 8;
        open();
        sell(1, QStringLiteral("AMOX500"), QStringLiteral("2"));
        choose(option == QLatin1String("optCash") ? "optNone" : "optCash");
        ctl<QLineEdit>("txtSCNumber")->setText(QStringLiteral("SC-0042"));
        choose(qPrintable(option));
        QStringList shown{
            ctl<QLineEdit>("txtSCNumber")->isReadOnly() ? QStringLiteral("locked") : QStringLiteral("open"),
            text("txtSCNumber"),
            ctl("txtKofnaCard")->isEnabled() ? QStringLiteral("card") : QStringLiteral("no card")};
        if (option == QLatin1String("optOthers") && ctl("fraOthers")->isEnabled() &&
            ctl<QComboBox>("cboOthers")->currentIndex() == 1)
            shown << QStringLiteral("cards class");
        if (ctl("txtSCNumber")->isVisibleTo(screen().window()) && client == QLatin1String("QIV"))
            shown << QStringLiteral("SC #");
        if (ctl("txtGSISNumber")->isVisibleTo(screen().window())) shown << QStringLiteral("GSIS #");
        if (screen().SCNumberRequired) shown << QStringLiteral("SC required");
        if (screen().GSISNumberRequired) shown << QStringLiteral("GSIS required");
        if (checked("chkDialysis")) shown << QStringLiteral("in-patient price");
        QCOMPARE(shown, state);
        if (!amount.isEmpty()) {
            QCOMPARE(cell(1, col::Amount), amount);
            QCOMPARE(text("lblTotal"), amount);
            QCOMPARE(text("lblDiscount"), discount);
        } else {
            // The GSIS member's price, for the quantity.
            QCOMPARE(*line(1).amount, vb::RoundFormat(2 * *line(1).markUpOut, 2));
        }
        // The Others percent shows only while Others is chosen.
        QVERIFY(!ctl("cboPercent")->isVisibleTo(screen().window()));
    }

    // Others: a class and its percent, applied with the button only.
    void othersAppliedByTheButton() {
        gPharmaOptDiscountType = true;
        gPresetDiscPercent = true;
        open();
        sell(1, QStringLiteral("AMOX500"), QStringLiteral("2"));
        choose("optNone");
        choose("optManual");
        QVERIFY(ctl("cboPercent")->isVisibleTo(screen().window()));
        QComboBox* others = ctl<QComboBox>("cboOthers");
        others->setCurrentIndex(others->findText(QStringLiteral("PW-PERSONS WITH DISABILITY DISCOUNT")));
        emit others->activated(others->currentIndex());
        settle();
        // The class presets its percent; nothing is discounted yet.
        QCOMPARE(ctl<QComboBox>("cboPercent")->currentText(), QStringLiteral("15.00"));
        QVERIFY(!ctl("cboPercent")->isEnabled());
        QCOMPARE(cell(1, col::Amount), QStringLiteral("23.50"));
        clickButton("cmdComputeDisc");
        QCOMPARE(cell(1, col::Amount), QStringLiteral("19.97"));
        QCOMPARE(text("lblDiscount"), QStringLiteral("3.53"));
    }

    // Client XEF's cards: the card's rate of each item, the card's price.
    void xefCards() {
        gClientName = QStringLiteral("XEF");
        gValidateCardNumber = true;
        open();
        sell(1, QStringLiteral("PARA500"), QStringLiteral("10"));
        ctl<QLineEdit>("txtKofnaCard")->setText(QStringLiteral("DC-000123"));
        ctl<QLabel>("lblCardTypeID")->setText(QStringLiteral("1"));
        choose("optOthers");
        // Ten per cent off the cash price 1.90, with the cash discount 0.10
        // a unit.
        QCOMPARE(cells(1, {col::CardPercent, col::Amount, col::LineDiscount}),
                 (QStringList{"10", "17.10", "2.90"}));
    }

    // ---- The Discount box.

    void theDiscountBox_data() {
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("discountClass");
        QTest::addColumn<QString>("percent");
        QTest::addColumn<QString>("amount");
        QTest::newRow("any client: ten per cent") << ""
                                                  << ""
                                                  << "10.00"
                                                  << "21.15";
        // Client JAV's is the senior citizen's, without VAT.
        QTest::newRow("JAV: the senior citizen's") << "JAV"
                                                   << "CF-SENIOR CITIZENS DISCOUNT"
                                                   << "20.00"
                                                   << "16.78";
    }
    void theDiscountBox() {
        QFETCH(QString, client);
        QFETCH(QString, discountClass);
        QFETCH(QString, percent);
        QFETCH(QString, amount);
        gClientName = client;
        open();
        sell(1, QStringLiteral("AMOX500"), QStringLiteral("2"));
        QVERIFY(!ctl("TypeA")->isEnabled());
        ctl<QCheckBox>("chkTypeA")->click();
        settle();
        QVERIFY(ctl("TypeA")->isEnabled());
        QCOMPARE(ctl<QComboBox>("cboClass")->currentText(), discountClass);
        QCOMPARE(ctl<QComboBox>("cmbA")->currentText(), percent);
        QCOMPARE(cell(1, col::Amount), amount);
        // A quantity committed later is discounted at once.
        enter(1, col::Quantity, QStringLiteral("4"));
        QCOMPARE(cell(1, col::DiscountMark), QStringLiteral("*"));
        // Unticked: the undiscounted amounts and prices are back.
        ctl<QCheckBox>("chkTypeA")->click();
        settle();
        QVERIFY(!ctl("TypeA")->isEnabled());
        QCOMPARE(cells(1, {col::UnitPrice, col::Amount, col::DiscountMark, col::LineDiscount}),
                 (QStringList{"11.75", "47.00", "", ""}));
        QCOMPARE(text("lblTotal"), QStringLiteral("47.00"));
        QCOMPARE(ctl<QComboBox>("cmbA")->currentText(), percent);
    }

    // A percent typed into a list (the Discount box's, the Others percent,
    // client QIV's Others among them) is read as the figure it is written
    // as: Apply discounts at it, or refuses it in the save's words and the
    // lines keep their figures; Save then refuses it too, and nothing is
    // saved.  VB's Val once took "1.#INF" as 1, "Infinity" as 0, "1,000" as
    // 1 and "&H64" as 100.
    void listedPercentTexts_data() {
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("refusal");  // empty: applied and saved
        QTest::addColumn<QString>("amount");   // line 1's after Apply
        QTest::addColumn<double>("rate");      // the rate saved
        const auto notAFigure = [](const QString& text) {
            return QStringLiteral("The discount rate cannot be saved: \"%1\" is not a figure.").arg(text);
        };
        const QString thousand =
            QStringLiteral("The discount rate cannot be saved: 1000 is more than it may be (at most 100).");
        for (const char* list : {"cmbA", "cboPercent"}) {
            for (const char* client : {"", "QIV"}) {
                const QString name = QStringLiteral("%1%2").arg(
                    QLatin1String(client).isEmpty() ? QString() : QStringLiteral("QIV "),
                    QLatin1String(list) == QLatin1String("cmbA") ? QStringLiteral("Discount box")
                                                                 : QStringLiteral("Others"));
                for (const char* text : {"1.#INF", "Infinity", "&H64"})
                    QTest::addRow("%s %s", qPrintable(name), text)
                        << client << list << text << notAFigure(QLatin1String(text)) << QString() << 0.0;
                QTest::addRow("%s 1,000", qPrintable(name))
                    << client << list << "1,000" << thousand << QString() << 0.0;
            }
        }
        // Applied: the Discount box of any client at 12.5 per cent; the
        // Others percent of other clients, which no saved line records, and
        // client QIV's (off its own prices) at 15 per cent.
        QTest::newRow("Discount box 12.50%") << ""
                                             << "cmbA"
                                             << "12.50%" << QString() << "20.56" << 12.5;
        QTest::newRow("Others 15") << ""
                                   << "cboPercent"
                                   << "15" << QString() << "19.97" << 0.0;
        QTest::newRow("QIV Others 15") << "QIV"
                                       << "cboPercent"
                                       << " 15 " << QString() << "18.97" << 15.0;
    }
    void listedPercentTexts() {
        QFETCH(QString, client);
        QFETCH(QString, list);
        QFETCH(QString, text);
        QFETCH(QString, refusal);
        QFETCH(QString, amount);
        QFETCH(double, rate);
        gClientName = client;
        const bool others = list == QLatin1String("cboPercent");
        gPharmaOptDiscountType = others;
        open();
        sell(1, QStringLiteral("AMOX500"), QStringLiteral("2"));
        const char* apply = others ? "cmdComputeDisc" : "cmdApplyA";
        if (others) {
            choose("optNone");
            choose("optManual");
            QComboBox* classes = ctl<QComboBox>("cboOthers");
            classes->setCurrentIndex(
                classes->findText(QStringLiteral("PW-PERSONS WITH DISABILITY DISCOUNT")));
        } else {
            ctl<QCheckBox>("chkTypeA")->click();
            settle();
        }
        const QString before = cell(1, col::Amount);
        QComboBox* percent = ctl<QComboBox>(qPrintable(list));
        percent->setFocus();
        percent->lineEdit()->clear();
        QTest::keyClicks(percent->lineEdit(), text);
        settle();
        QCOMPARE(percent->currentText(), text);
        {
            Messages messages;
            if (!refusal.isEmpty()) messages.expect(refusal, ui::vbExclamation, QStringLiteral("MESSAGE"));
            clickButton(apply);
            VERIFY_MESSAGES(messages);
        }
        reactivate();
        if (!refusal.isEmpty()) {
            // Nothing discounted at it; the list to put right.
            QCOMPARE(cell(1, col::Amount), before);
            QCOMPARE(screenFocus(), list);
            Messages messages;
            messages.expect(refusal, ui::vbCritical, ui::programTitle());
            clickButton("cmdSave");
            VERIFY_MESSAGES(messages);
            QCOMPARE(savedLines(), 0);
            QCOMPARE(counter("AssessmentNum"), 41);
            QVERIFY(!screen().BlankRow(1));
            return;
        }
        QCOMPARE(cell(1, col::Amount), amount);
        QCOMPARE(save(), QStringLiteral("PH41"));
        QCOMPARE(
            c().scalar(QStringLiteral("SELECT DiscountRate FROM Billing.tbCashAssessment WHERE RefNum = ?"),
                       {QStringLiteral("PH41")})
                .toDouble(),
            rate);
    }

    // The two lists' percents take what every per cent box takes, typed
    // (the list has the focus and hands its keys on) or pasted: digits and
    // one decimal point.  A paste that breaks the rule is told and the list
    // keeps its text.
    void percentListsTakePerCents_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("way");  // "typed", or how it is pasted
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("refusal");  // the paste's; empty: taken
        const auto notDigit = [](const QString& text, const char* ch) {
            return QLatin1Char('"') + text +
                   QStringLiteral(
                       "\" was not pasted: a figure takes only the digits 0 to 9 and one decimal "
                       "point, not \"%1\".")
                       .arg(QLatin1String(ch));
        };
        for (const char* list : {"cmbA", "cboPercent"}) {
            const QString l = QLatin1String(list);
            QTest::addRow("%s typed 3.#INF", list) << l << "typed"
                                                   << "3.#INF"
                                                   << "3." << QString();
            QTest::addRow("%s typed -1d2.5.0%%", list) << l << "typed"
                                                       << "-1d2.5.0%"
                                                       << "12.50" << QString();
            QTest::addRow("%s typed &H64", list) << l << "typed"
                                                 << "&H64"
                                                 << "64" << QString();
            QTest::addRow("%s Ctrl+V 12.5", list) << l << "Ctrl+V"
                                                  << "12.5"
                                                  << "12.5" << QString();
            QTest::addRow("%s Ctrl+V Infinity", list) << l << "Ctrl+V"
                                                      << "Infinity"
                                                      << "" << notDigit("Infinity", "I");
            QTest::addRow("%s Shift+Insert 20%%", list) << l << "Shift+Insert"
                                                        << "20%"
                                                        << "" << notDigit("20%", "%");
            QTest::addRow("%s menu 1e2", list) << l << "menu"
                                               << "1e2"
                                               << "" << notDigit("1e2", "e");
            QTest::addRow("%s drop 7.25", list) << l << "drop"
                                                << "7.25"
                                                << "7.25" << QString();
        }
    }
    void percentListsTakePerCents() {
        QFETCH(QString, list);
        QFETCH(QString, way);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(QString, refusal);
        const bool others = list == QLatin1String("cboPercent");
        gPharmaOptDiscountType = others;
        open();
        if (others) {
            choose("optNone");
            choose("optManual");
        } else {
            ctl<QCheckBox>("chkTypeA")->click();
            settle();
        }
        QComboBox* percent = ctl<QComboBox>(qPrintable(list));
        QLineEdit* box = percent->lineEdit();
        percent->setFocus();
        settle();
        box->clear();
        Messages messages;
        if (!refusal.isEmpty()) messages.expect(refusal, ui::vbExclamation, QStringLiteral("MESSAGE"));
        if (way == QLatin1String("typed")) {
            QTest::keyClicks(percent, text);
        } else if (way == QLatin1String("Ctrl+V") || way == QLatin1String("Shift+Insert")) {
            // The keys go to the list, which has the focus.
            QGuiApplication::clipboard()->setText(text);
            if (way == QLatin1String("Ctrl+V"))
                QTest::keyClick(percent, Qt::Key_V, Qt::ControlModifier);
            else
                QTest::keyClick(percent, Qt::Key_Insert, Qt::ShiftModifier);
        } else {
            paste(box, text, way == QLatin1String("menu") ? PasteWay::Menu : PasteWay::Drop);
        }
        settle();
        VERIFY_MESSAGES(messages);
        QCOMPARE(percent->currentText(), shown);
    }

    // Client XEF's card percentage typed on a line under the manufacturer's
    // discount is a per cent from none to 100; any other is refused in the
    // save's words before the line is discounted at it, and the cell stays
    // with the text to put right.
    void xefCardPercentTyped_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");    // empty: taken
        QTest::addColumn<QStringList>("after");  // %, Amount, discount (before: none, 21.50, 0.80)
        const QString refused = QStringLiteral("The card rate cannot be saved: ");
        const QStringList before{"", "21.50", "0.80"};
        QTest::newRow("12.5") << "12.5" << QString() << QStringList{"12.5", "16.63", "3.38"};
        QTest::newRow("100") << "100" << QString() << QStringList{"100", "0.00", "20.00"};
        QTest::newRow("100.5") << "100.5" << refused + "100.5 is more than it may be (at most 100)."
                               << before;
        QTest::newRow("150") << "150" << refused + "150 is more than it may be (at most 100)." << before;
        QTest::newRow("a point alone") << "." << refused + "\".\" is not a figure." << before;
    }
    void xefCardPercentTyped() {
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        QFETCH(QStringList, after);
        gClientName = QStringLiteral("XEF");
        gValidateCardNumber = true;
        open();
        sell(1, QStringLiteral("PARA500"), QStringLiteral("10"));
        ctl<QLineEdit>("txtKofnaCard")->setText(QStringLiteral("DC-000123"));
        ctl<QLabel>("lblCardTypeID")->setText(QStringLiteral("1"));
        choose("optManu");
        Messages messages;
        if (!refusal.isEmpty()) messages.expect(refusal, ui::vbExclamation, QStringLiteral("MESSAGE"));
        enter(1, col::CardPercent, typed);
        VERIFY_MESSAGES(messages);
        QCOMPARE(cells(1, {col::CardPercent, col::Amount, col::LineDiscount}), after);
        if (refusal.isEmpty()) return;
        QLineEdit* editor = screen().grid().txtEntry();
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->text(), typed);
        QCOMPARE(screen().grid().Col(), int(col::CardPercent));
    }

    // ---- Saving: the checks.

    void whatSaveRefuses_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("focus");
        const QString zero = assessment::kZeroLines;
        QTest::newRow("nothing entered") << "cmdSave"
                                         << "empty" << QStringList{assessment::kNoEntries} << "";
        QTest::newRow("an incomplete line only")
            << "cmdSave"
            << "zero line only" << QStringList{assessment::kIncompleteEntry + QStringLiteral(" 1"), zero}
            << "";
        QTest::newRow("a zero line beside a complete one") << "cmdSave"
                                                           << "zero line" << QStringList{zero} << "";
        QTest::newRow("a registered buyer not searched")
            << "cmdSave"
            << "in-patient"
            << QStringList{QStringLiteral("Incomplete Data. Please search registered patient.")}
            << "txtIdNumber";
        QTest::newRow("no card number (Save)")
            << "cmdSave"
            << "manufacturer"
            << QStringList{QStringLiteral(
                   "Please enter the Customer's Card Number provided by the Manufacturer/Supplier.")}
            << "";
        QTest::newRow("no card number (Print)")
            << "cmdPrintSave"
            << "manufacturer"
            << QStringList{QStringLiteral(
                   "Please enter the Customer's Card Number provide by the Manufacturer.")}
            << "";
        // Print checks the zero lines first, before the card and the
        // supervisor.
        QTest::newRow("Print: a zero line first")
            << "cmdPrintSave"
            << "zero line, manufacturer, supervisor" << QStringList{zero} << "";
        QTest::newRow("ZOKWEB: no buyer's name (Save)")
            << "cmdSave"
            << "ZOKWEB"
            << QStringList{QStringLiteral("Please inser value for Patient/Business Name before saving.")}
            << "txtPatName";
        QTest::newRow("ZOKWEB: no buyer's name (Print)")
            << "cmdPrintSave"
            << "ZOKWEB"
            << QStringList{QStringLiteral("Please inser value for Patient/Business Name before saving.")}
            << "txtPatName";
        QTest::newRow("QIV: no senior-citizen number")
            << "cmdSave"
            << "QIV senior" << QStringList{QStringLiteral("Please Enter Value for Senior Citizen #.")}
            << "txtSCNumber";
        QTest::newRow("QIV: no GSIS number (Print)")
            << "cmdPrintSave"
            << "QIV member" << QStringList{QStringLiteral("Please Enter Value for GSIS #.")}
            << "txtGSISNumber";
        QTest::newRow("the employee's discount type")
            << "cmdSave"
            << "employee price"
            << QStringList{QStringLiteral("Please choose the employee discount type before saving.")} << "";
        // The supervisor comes first of the saves' own checks.
        QTest::newRow("the supervisor refuses")
            << "cmdSave"
            << "empty, supervisor" << QStringList{QStringLiteral("Invalid Password.")} << "";
    }
    void whatSaveRefuses() {
        QFETCH(QString, button);
        QFETCH(QString, setup);
        QFETCH(QStringList, messages);
        QFETCH(QString, focus);
        if (setup.startsWith(QLatin1String("ZOKWEB"))) gClientName = QStringLiteral("ZOKWEB");
        if (setup.startsWith(QLatin1String("QIV"))) gClientName = QStringLiteral("QIV");
        if (setup.contains(QLatin1String("manufacturer")) || setup.startsWith(QLatin1String("QIV")))
            gPharmaOptDiscountType = true;
        if (setup.contains(QLatin1String("manufacturer"))) gValidateCardNumber = true;
        if (setup.contains(QLatin1String("supervisor"))) gHasValidation = true;
        if (setup == QLatin1String("employee price")) gEmployeeDiscountPH = true;
        open();
        if (!setup.startsWith(QLatin1String("empty")) && setup != QLatin1String("zero line only"))
            sell(1, QStringLiteral("AMOX500"), QStringLiteral("2"));
        if (setup.contains(QLatin1String("zero line"))) {
            const int row = setup.contains(QLatin1String("only")) ? 1 : 2;
            enterItem(row, QStringLiteral("PARA500"));
        }
        if (setup == QLatin1String("in-patient")) ctl<QCheckBox>("chkInPatient")->click();
        if (setup.contains(QLatin1String("manufacturer"))) choose("optManu");
        if (setup == QLatin1String("ZOKWEB")) ctl<QLineEdit>("txtPatName")->clear();
        if (setup == QLatin1String("QIV senior")) choose("optSeniorCitizen");
        if (setup == QLatin1String("QIV member")) choose("optEmployee");
        if (setup == QLatin1String("employee price")) ctl<QCheckBox>("chkEmployee")->setChecked(true);
        settle();
        Messages expected;
        for (const QString& m : messages) expected.expect(m);
        Modals modals;
        if (setup == QLatin1String("empty, supervisor"))
            modals.on(QStringLiteral("frmDeletePassword"),
                      [](ui::Form& f) { pressKey(f, QStringLiteral("txtPassword"), Qt::Key_Escape); });
        clickButton(qPrintable(button));
        VERIFY_MESSAGES(expected);
        VERIFY_MODALS(modals);
        reactivate();
        if (!focus.isEmpty()) QCOMPARE(screenFocus(), focus);
        // Nothing saved, no number taken, the lines as they were.
        QCOMPARE(savedLines(), 0);
        QCOMPARE(counter("AssessmentNum"), 41);
        if (!setup.startsWith(QLatin1String("empty"))) QVERIFY(!cell(1, col::Code).isEmpty());
    }

    // ---- Saving.

    // Save: the supervisor approves, the notice shows the number, the
    // screen is cleared for the next buyer; no slip.
    void saveWithTheSupervisor() {
        gHasValidation = true;
        open();
        sell(1, QStringLiteral("AMOX500"), QStringLiteral("2"));
        sell(2, QStringLiteral("PARA500"), QStringLiteral("10"));
        Modals modals;
        QString shown;
        modals.on(QStringLiteral("frmDeletePassword"),
                  supervisor(QStringLiteral("2001"), QStringLiteral("SUPER")));
        modals.on(QStringLiteral("frmChargeslip"), notice(&shown));
        clickButton("cmdSave");
        VERIFY_MODALS(modals);
        reactivate();
        QCOMPARE(shown, QStringLiteral("PH41"));
        QCOMPARE(screen().AssessmentNo, QStringLiteral("PH41"));
        QCOMPARE(counter("AssessmentNum"), 42);
        QCOMPARE(savedLines(QStringLiteral("PH41")), 2);
        QCOMPARE(
            c().scalar(QStringLiteral("SELECT MIN(UserID) FROM Billing.tbCashAssessment WHERE RefNum = ?"),
                       {QStringLiteral("PH41")})
                .toString(),
            QStringLiteral("2001"));
        QVERIFY(screen().BlankRow(1));
        // The cleared screen shows what an empty assessment comes to.
        QCOMPARE(text("lblTotal"), QStringLiteral("0.00"));
        QCOMPARE(text("lblDiscount"), QStringLiteral("0.00"));
        QCOMPARE(spooledPdfs(tdb->spoolFolder()), QStringList());
    }

    // Print, on the demo hospital with its discount types: the slip comes
    // out with the number, the lines, the discount and the total, and the
    // assessment waits in the main window's unpaid list.
    void printWithEachDiscountType_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("discountName");
        QTest::addColumn<QStringList>("figures");  // amounts, discount total, amount due
        QTest::newRow("none") << "optNone"
                              << "None" << QStringList{"23.50", "20.00", "0.00", "43.50"};
        QTest::newRow("senior citizen")
            << "optSeniorCitizen"
            << "Senior Citizen CF" << QStringList{"18.80", "16.00", "8.70", "34.80"};
        QTest::newRow("employee") << "optEmployee"
                                  << "Employee" << QStringList{"21.15", "18.00", "4.35", "39.15"};
        QTest::newRow("cash") << "optCash"
                              << "Cash" << QStringList{"22.32", "19.00", "2.18", "41.32"};
        // The card type without a card: the cash rate, named as its button.
        QTest::newRow("cards") << "optOthers"
                               << "Cards" << QStringList{"22.32", "19.00", "2.18", "41.32"};
        // With the buyer's card found: the slip names it.
        QTest::newRow("cards, with the card")
            << "optOthers"
            << "Cards: Diabetes Care 10023456" << QStringList{"22.32", "19.00", "2.18", "41.32"};
        QTest::newRow("others") << "optManual"
                                << "PW-PERSONS WITH DISABILITY DISCOUNT"
                                << QStringList{"19.97", "17.00", "6.53", "36.97"};
    }
    void printWithEachDiscountType() {
        QFETCH(QString, option);
        QFETCH(QString, discountName);
        QFETCH(QStringList, figures);
        gPharmaOptDiscountType = true;
        open();
        ctl<QLineEdit>("txtPatName")->setText(QStringLiteral("VILLANUEVA, CARMEN S."));
        sell(1, QStringLiteral("AMOX500"), QStringLiteral("2"));
        sell(2, QStringLiteral("PARA500"), QStringLiteral("10"));
        choose(qPrintable(option));
        if (discountName.startsWith(QLatin1String("Cards: "))) {
            ctl<QLineEdit>("txtKofnaCard")->setText(QStringLiteral("10023456"));
            ctl<QLabel>("lblCardType")->setText(QStringLiteral("Diabetes Care"));
        }
        if (option == QLatin1String("optManual")) {
            QComboBox* others = ctl<QComboBox>("cboOthers");
            others->setCurrentIndex(others->findText(discountName));
            ctl<QComboBox>("cboPercent")->setCurrentText(QStringLiteral("15.00"));
            clickButton("cmdComputeDisc");
        }
        QCOMPARE(
            (QStringList{cell(1, col::Amount), cell(2, col::Amount), text("lblDiscount"), text("lblTotal")}),
            figures);
        QCOMPARE(save(QStringLiteral("cmdPrintSave")), QStringLiteral("PH41"));
        const QString laidOut = onlySpooledText(tdb->spoolFolder());
        // Every field filled (no doctor was typed for this buyer), and the lines.
        // amounts as assessed.
        QCOMPARE(slipFaults(laidOut,
                            testrows::amountsOf(c(),
                                                QStringLiteral("SELECT Amount FROM Billing.tbCashAssessment "
                                                               "WHERE RefNum = ? ORDER BY ItemID"),
                                                {QStringLiteral("PH41")}),
                            {QStringLiteral("Doctor:")}),
                 QString());
        const QString slip = laidOut.simplified();
        for (const QString& part :
             {QStringLiteral("ASSESSMENT SLIP"), QStringLiteral("No. PH41"),
              QStringLiteral("Buyer: VILLANUEVA, CARMEN S."), QStringLiteral("Discount: ") + discountName,
              QStringLiteral("AMOX500 - Amoxicillin"), QStringLiteral("PARA500 - Paracetamol"),
              QStringLiteral("AMOUNT DUE ") + figures.at(2) + QLatin1Char(' ') + figures.at(3),
              QStringLiteral("Assessed by: Maria L. Santos Pharmacist")})
            QVERIFY2(slip.contains(part), qPrintable(part + QStringLiteral(" in ") + slip));
        // Cleared, the Print button ready for the next buyer.
        QVERIFY(screen().BlankRow(1));
        QVERIFY(ctl("cmdPrintSave")->isEnabled());
        db::Recordset unpaid = c().call(QStringLiteral("Inventory.dbo.Pharma_AssessmentList"), {1});
        while (!unpaid.eof() && unpaid.field(0).toString() != QLatin1String("PH41")) unpaid.moveNext();
        QVERIFY(!unpaid.eof());
        QCOMPARE(unpaid.field(1).toString(), QStringLiteral("VILLANUEVA, CARMEN S."));
        QCOMPARE(unpaid.field(5).toString(), figures.at(3));
    }

    // The Discount box of the demo hospital's own form, and an admitted
    // buyer's slip from the in-patient file.
    void anInPatientsSlip() {
        open();
        ctl<QCheckBox>("chkInPatient")->click();
        settle();
        typeInto(screen(), QStringLiteral("txtIdNumber"), QStringLiteral("26001001"));
        pressKey(screen(), QStringLiteral("txtIdNumber"), Qt::Key_Return);
        settle();
        sell(1, QStringLiteral("AMOX500"), QStringLiteral("2"));
        ctl<QCheckBox>("chkTypeA")->click();
        settle();
        QCOMPARE(save(QStringLiteral("cmdPrintSave")), QStringLiteral("PH41"));
        const QString slip = onlySpooledText(tdb->spoolFolder()).simplified();
        for (const QString& part :
             {QStringLiteral("In-Patient"), QStringLiteral("Patient: Dela Cruz, Juan Santos"),
              QStringLiteral("No. PH41"), QStringLiteral("AMOUNT DUE 2.35 21.15")})
            QVERIFY2(slip.contains(part), qPrintable(part + QStringLiteral(" in ") + slip));
        QVERIFY(!slip.contains(QStringLiteral("Pharmacist")));
        QCOMPARE(
            c().scalar(QStringLiteral("SELECT MIN(IdNum) FROM Billing.tbCashAssessment WHERE RefNum = ?"),
                       {QStringLiteral("PH41")})
                .toString(),
            QStringLiteral("26001001"));
    }

    // The foundation's patients are named so on the slip.
    void aSponsoredBuyersSlip() {
        gIsTeskari = true;
        open();
        ctl<QCheckBox>("chkTeskari")->click();
        sell(1, QStringLiteral("AMOX500"), QStringLiteral("1"));
        save(QStringLiteral("cmdPrintSave"));
        QVERIFY(onlySpooledText(tdb->spoolFolder()).contains(QStringLiteral("Buyer: CASH / Teskari")));
    }

    // A slip that fails to print: the assessment is saved, the failure
    // said, the screen cleared (the main window reprints the slip).
    void aSlipThatFailsToPrint() {
        open();
        sell(1, QStringLiteral("AMOX500"), QStringLiteral("1"));
        gReportPath = QDir(tdb->spoolFolder()).filePath(QStringLiteral("no-such-folder"));
        const QString failure = failureOf([] { PrintSlip(QStringLiteral("AssessSlip.rpt"), {}); }).first;
        Messages messages;
        messages.expect(failure, ui::vbCritical, ui::programTitle());
        QCOMPARE(save(QStringLiteral("cmdPrintSave")), QStringLiteral("PH41"));
        VERIFY_MESSAGES(messages);
        QCOMPARE(savedLines(QStringLiteral("PH41")), 1);
        QVERIFY(screen().BlankRow(1));
        QVERIFY(ctl("cmdPrintSave")->isEnabled());
    }

    // ---- The preview.

    void thePreview() {
        gPharmaOptDiscountType = true;
        open();
        sell(1, QStringLiteral("AMOX500"), QStringLiteral("2"));
        choose("optSeniorCitizen");
        Modals modals;
        QVariantMap values;
        modals.on(QStringLiteral("frmView"), [&values](ui::Form& f) {
            auto& view = static_cast<frmView&>(f);
            for (const reports::ParameterField& p : view.report()->ParameterFields())
                if (p.hasCurrentValue()) values.insert(p.ParameterFieldName(), p.CurrentValue());
            QTest::mouseClick(view.CRViewer1->findChild<QToolButton*>(QStringLiteral("cmdPrintReport")),
                              Qt::LeftButton);
            view.Unload(ui::vbFormCode);
        });
        clickButton("cmdPrintPreview");
        VERIFY_MODALS(modals);
        QCOMPARE(values.value(QStringLiteral("REFNUM")).toString(), QStringLiteral("PH41"));
        QCOMPARE(values.value(QStringLiteral("NAME")).toString(), QStringLiteral("CASH"));
        QCOMPARE(values.value(QStringLiteral("HOSPNUM")).toString(), QStringLiteral("CF"));
        QCOMPARE(values.value(QStringLiteral("DISCOUNTNAME")).toString(), QStringLiteral("Senior Citizen"));
        const QString preview = onlySpooledText(tdb->spoolFolder()).simplified();
        QVERIFY2(preview.contains(QStringLiteral("AMOX500 - Amoxicillin")), qPrintable(preview));
        // Nothing saved, no number taken, the screen as it was.
        QCOMPARE(counter("AssessmentNum"), 41);
        QCOMPARE(savedLines(), 0);
        QCOMPARE(cell(1, col::Code), QStringLiteral("AMOX500"));
        QVERIFY(screen().isPreview);
        // Saved afterwards, it takes the number the preview showed.
        QCOMPARE(save(), QStringLiteral("PH41"));
        QVERIFY(!screen().isPreview);
    }

    // A new demo hospital's series starts after the assessments on file.
    void theDemoHospitalsFirstNumber() {
        setCounters(0);
        open();
        sell(1, QStringLiteral("AMOX500"), QStringLiteral("1"));
        QCOMPARE(save(), QStringLiteral("PH1043"));
        QCOMPARE(counter("AssessmentNum"), 1044);
    }

    void aPreviewOfNothing() {
        open();
        Messages messages;
        messages.expect(assessment::kNoEntries);
        Modals modals;
        clickButton("cmdPrintPreview");
        VERIFY_MESSAGES(messages);
        VERIFY_MODALS(modals);
    }

    // ---- Numbers typed by hand.

    void numbersTypedByHand() {
        gPreNumberAssessment = true;
        open();
        QCOMPARE(text("txtRefNum"), QStringLiteral("PH00000057"));
        sell(1, QStringLiteral("AMOX500"), QStringLiteral("1"));
        // The typed number's save shows no notice.
        QCOMPARE(save(QStringLiteral("cmdSave"), false), QString());
        QCOMPARE(savedLines(QStringLiteral("PH00000057")), 1);
        QCOMPARE(text("txtRefNum"), QStringLiteral("PH00000058"));
        QCOMPARE(counter("PreNumberAssessment"), 58);
        // A number already saved is refused.
        ctl<QLineEdit>("txtRefNum")->setText(QStringLiteral("PH00000057"));
        sell(1, QStringLiteral("AMOX500"), QStringLiteral("1"));
        Messages messages;
        messages.expect(assessment::kNumberTaken, ui::vbInformation, QStringLiteral("Message"));
        clickButton("cmdSave");
        VERIFY_MESSAGES(messages);
        QCOMPARE(cell(1, col::Code), QStringLiteral("AMOX500"));
        // Print numbers it by the series, and the box shows the next slip.
        ctl<QLineEdit>("txtRefNum")->setText(QStringLiteral("PH00000058"));
        QCOMPARE(save(QStringLiteral("cmdPrintSave")), QStringLiteral("PH58"));
        QCOMPARE(text("txtRefNum"), QStringLiteral("PH00000059"));
        QCOMPARE(counter("PreNumberAssessment"), 59);
    }

    // Another workstation's assessment took the slip number the box shows:
    // Print says under which number the assessment went, in the charge
    // screens' form, before the notice shows it.
    void aSlipNumberTakenElsewhereIsTold() {
        gPreNumberAssessment = true;
        open();
        QCOMPARE(text("txtRefNum"), QStringLiteral("PH00000057"));
        sell(1, QStringLiteral("AMOX500"), QStringLiteral("1"));
        setCounters(0, 58);
        Messages messages;
        messages.expect(
            QStringLiteral("Assessment # PH00000057 was taken by another workstation.  These lines were "
                           "saved under assessment # PH58."),
            ui::vbInformation, QStringLiteral("Message"));
        QCOMPARE(save(QStringLiteral("cmdPrintSave")), QStringLiteral("PH58"));
        VERIFY_MESSAGES(messages);
        QCOMPARE(savedLines(QStringLiteral("PH58")), 1);
    }

    // Client KVLH prints the slips it numbers by hand; without a number
    // typed, the series numbers it.
    void kvlhPrintsTypedNumbers_data() {
        QTest::addColumn<bool>("preNumbered");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("notice");
        QTest::newRow("typed") << true << "PH00000057"
                               << "";
        QTest::newRow("not typed") << false << "PH41"
                                   << "PH41";
    }
    void kvlhPrintsTypedNumbers() {
        QFETCH(bool, preNumbered);
        QFETCH(QString, number);
        QFETCH(QString, notice);
        gClientName = QStringLiteral("KVLH");
        gPreNumberAssessment = preNumbered;
        open();
        sell(1, QStringLiteral("AMOX500"), QStringLiteral("1"));
        QCOMPARE(save(QStringLiteral("cmdPrintSave"), !notice.isEmpty()), notice);
        QCOMPARE(savedLines(number), 1);
        QVERIFY(onlySpooledText(tdb->spoolFolder()).contains(QStringLiteral("No. ") + number));
    }
};

PHARMACY_TEST_MAIN(TestCashSave)
#include "tst_cashsave.moc"
