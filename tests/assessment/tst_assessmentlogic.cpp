// The counter assessment without a window: its grid's columns, editors and
// moves, what a line shows and when it may be saved, the cash-sale
// procedures, the screen's variants by client and option flag, and the
// pricing rules by buyer class.

#include <QTest>

#include "assessment/AssessmentLine.h"
#include "assessment/CashEntryVariant.h"
#include "assessment/CashSale.h"
#include "assessment/ItemPricing.h"

using namespace assessment;
using posting::Cell;
using posting::EditorKind;
using posting::KeyFilter;

// QTest columns hold their values as QVariant, so each type used in addColumn or QFETCH below that
// Qt does not already know must be declared first. The macro has to stand at global scope, outside
// the unnamed namespace, and before the test functions that use the types.
Q_DECLARE_METATYPE(assessment::AssessmentLine)
Q_DECLARE_METATYPE(assessment::ItemPrices)
Q_DECLARE_METATYPE(assessment::PricingContext)
Q_DECLARE_METATYPE(posting::Figure)
Q_DECLARE_METATYPE(std::optional<assessment::DiscountOption>)
Q_DECLARE_METATYPE(assessment::DiscountOption)

namespace {

// "12.5", "" for an empty figure: figures compared as the cells show them.
QString shown(const Figure& f) {
    return posting::FigureText(f);
}

// Every other member keeps its default, and an amount left out stays an empty Figure, which is not
// the same as an amount of 0.0.
AssessmentLine item(const QString& code, Figure quantity, Figure amount = {}) {
    AssessmentLine l;
    l.code = code;
    l.quantity = quantity;
    l.amount = amount;
    return l;
}

// The demo's amoxicillin: SPI 12.50, SPO 11.75, cost 6.20, rate A 100,
// mark-up In 20, Out 30.
ItemPrices prices() {
    // The figures are chosen so that each pricing path gives its own result: rate A with mark-up
    // In is 120, with mark-up Out 130, 10% on the selling price In is 13.75 and 10% on the cost
    // 6.82. Changing one of them changes expected values in several tables below.
    ItemPrices p;
    p.sellingPriceIn = 12.5;
    p.sellingPriceOut = 11.75;
    p.averageCost = 6.2;
    p.rateA = 100;
    p.markupIn = 20;
    p.markupOut = 30;
    return p;
}

// All flags stay at their defaults, so a data row switches on just the conditions it is about.
PricingContext buyer(const QString& client = QString()) {
    PricingContext b;
    b.clientName = client;
    return b;
}

}  // namespace

// The class has no members of its own: each slot builds its lines, layouts and contexts afresh, so
// the tests may run singly or in any order. A slot with a partner ending in _data runs once for
// each row that partner adds.
class TestAssessmentLogic : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // ---- The grid.

    void editableColumns_data() {
        QTest::addColumn<QString>("client");
        QTest::addColumn<QList<int>>("editable");
        QTest::addColumn<QList<int>>("widths");  // columns 1 to 6, 21, 25 of an 11190-twip grid
        // Every other client hides the cash price and the card percentage,
        // so % takes no editor there; past column 25 nothing does.
        QTest::newRow("any client") << QString() << QList<int>{0, 1, 4, 6}
                                    << QList<int>{1058, 3284, 1492, 1492, 1492, 1492, 0, 0};
        // To make room for columns 21 and 25 at 1100 and 500 twips, the description narrows from
        // 3284 to 2888 and columns 3 to 6 from 1492 to 1244 each. Column 25 then also joins the
        // columns that take an editor.
        QTest::newRow("client XEF") << "XEF" << QList<int>{0, 1, 4, 6, 25}
                                    << QList<int>{1058, 2888, 1244, 1244, 1244, 1244, 1100, 500};
    }
    void editableColumns() {
        QFETCH(QString, client);
        QFETCH(QList<int>, editable);
        QFETCH(QList<int>, widths);
        const posting::EntryLayout l = AssessmentLayout(client);
        QCOMPARE(l.cols(), 35);
        QList<int> open;
        // The loop runs one past each end of the grid, so the column numbers -1 and 35 must also
        // count as exempt instead of being read out of range.
        for (int c = -1; c <= l.cols(); ++c)
            if (!l.isExempt(c)) open << c;
        QCOMPARE(open, editable);
        QList<int> w;
        for (int c : {1, 2, 3, 4, 5, 6, 21, 25}) w << l.columns.at(c).width.of(11190);
        QCOMPARE(w, widths);
        // Working columns hidden; the flags and cash columns past % shown.
        for (int c = 7; c <= 20; ++c) QCOMPARE(l.columns.at(c).width.of(11190), 0);
        QCOMPARE(l.columns.at(col::Mdrp).width.of(11190), 500);
        QCOMPARE(l.columns.at(col::CashAmount).width.of(11190), 1000);
        QCOMPARE(l.columns.at(col::SeniorFlag).width.of(11190), 500);
        QCOMPARE(l.editorOf(col::Code), EditorKind::LookupButton);
        QCOMPARE(l.editorOf(col::Quantity), EditorKind::Spinner);
        QCOMPARE(l.editorOf(col::Amount), EditorKind::Plain);
        // 25 bars part 26 fields, columns 0 to 25, although the layout has 35 columns.
        QCOMPARE(l.formatString.count(QLatin1Char('|')), 25);
    }

    // Code, Quantity, then Code of the next line, past the Amount the
    // program works out (once the move stopped there, and the next code
    // typed was refused); nine lines a page.
    void moves() {
        const posting::EntryLayout any = AssessmentLayout(QString());
        const posting::EntryLayout xef = AssessmentLayout(QStringLiteral("XEF"));
        QCOMPARE(posting::NextCell(any, {1, 1}), (Cell{1, 4}));
        QCOMPARE(posting::NextCell(any, {1, 4}), (Cell{2, 1}));
        QCOMPARE(posting::NextCell(any, {1, 6}), (Cell{2, 1}));
        QCOMPARE(posting::NextCell(any, {30, 6}), (Cell{30, 1}));
        QCOMPARE(posting::NextCell(xef, {3, 25}), (Cell{4, 1}));
        QCOMPARE(posting::PreviousCell(any, {1, 6}), (Cell{1, 4}));
        QCOMPARE(posting::PreviousCell(any, {1, 4}), (Cell{1, 1}));
        // The first Code cell has nothing before it, so the move stays where it is.
        QCOMPARE(posting::PreviousCell(any, {1, 1}), (Cell{1, 1}));
        for (int row = 1; row <= 10; ++row) QCOMPARE(posting::PageUpRow(any, row), 1);
        QCOMPARE(posting::PageUpRow(any, 11), 2);
        for (int row = 21; row <= 30; ++row) QCOMPARE(posting::PageDownRow(any, row), 30);
        QCOMPARE(posting::PageDownRow(any, 12), 21);
    }

    void typedKeys_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        // The characters of the arrow keys' codes ("!", the quote, "%", "&",
        // the apostrophe, "(") are no digits.
        QTest::newRow("quantity digits and one point") << 4 << "2.5.0"
                                                       << "2.50";
        QTest::newRow("quantity refuses the arrow codes") << 4 << "!\"%&'(3"
                                                          << "3";
        QTest::newRow("percent as quantity") << 25 << "1x0.5"
                                             << "10.5";
        // Amount is among the columns open to the cursor in editableColumns, yet its filter turns
        // down every character of this text, so standing in the cell does not let a figure be
        // typed over the calculated one.
        QTest::newRow("amount takes nothing") << 6 << "12.50"
                                              << "";
        QTest::newRow("code in capitals") << 1 << "amox500"
                                          << "AMOX500";
    }
    void typedKeys() {
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        // The filter belongs to the column even where the client's layout gives that column no
        // editor: column 25 is exempt for this empty client name, and its filter still answers.
        const KeyFilter filter = AssessmentLayout(QString()).filterOf(column);
        // The text kept so far goes back into EditorChar with each new character, because the
        // answer can depend on it: in "2.5.0" the second point is refused as one is already there,
        // and the 0 after it is still taken, giving "2.50". The character returned may also differ
        // from the one typed, as a capital does.
        QString text;
        for (const QChar ch : typed)
            if (const auto c = posting::EditorChar(filter, ch, text)) text += *c;
        QCOMPARE(text, kept);
    }

    // What each column of a line shows.
    void cellTexts() {
        AssessmentLines lines = MakeAssessmentLines();
        // This is a reference into the grid's own line, so the changes made to it further down
        // show in the later cellText calls without setting the line again.
        AssessmentLine& l = lines.line(1);
        l = item(QStringLiteral("AMOX500"), 2.5, 29.38);
        l.description = QStringLiteral("Amoxicillin 500 mg capsule");
        l.unitPrice = 11.75;
        l.stock = 1200;
        l.workingPrice = 11.75;
        l.discounted = true;
        l.discount = 0.5;
        l.grossAmount = 29.38;
        l.inPatientPrice = 12.5;
        l.outPatientPrice = 11.75;
        l.inPatientAmount = 31.25;
        l.outPatientAmount = 29.38;
        l.markUpIn = 20;
        l.markUpOut = 30;
        l.manuPercent = 10;
        l.manuAmount = 0.46;
        l.manuExpiry = QStringLiteral("12/31/2026");
        l.cashPrice = 11.1;
        l.fixedPrice = 0;
        l.allowanceLeft = 60;
        l.rateA = 100;
        l.cardPercent = 15;
        l.mdrp = false;
        l.cashAmount = 11.2;
        l.cashDiscount = 0.55;
        l.cashAsGiven = true;
        l.markUpCash = 25;
        l.markUpEmployee = 10;
        l.markUpSeniorIn = 20;
        l.markUpSeniorOut = 15;
        l.markUpVAT = 12;
        l.seniorDiscounted = true;
        QStringList texts;
        // Column 0 is left out, so the 34 texts stand for columns 1 to 34 and the text at index n
        // belongs to column n + 1.
        for (int c = 1; c < lines.columnCount(); ++c) texts << lines.cellText(1, c);
        // The formats differ by column: the discount 0.5 and the cash price 11.1 show two
        // decimals, while the quantity, the working price and the patient prices show no padding.
        // The discounted flag shows a star, the other two flags 1 or 0, and column 7 is empty.
        QCOMPARE(texts, (QStringList{"AMOX500", "Amoxicillin 500 mg capsule",
                                     "11.75",   "2.5",
                                     "1200",    "29.38",
                                     "",        "11.75",
                                     "*",       "0.50",
                                     "29.38",   "12.5",
                                     "11.75",   "31.25",
                                     "29.38",   "20",
                                     "30",      "10",
                                     "0.46",    "12/31/2026",
                                     "11.10",   "0",
                                     "60",      "100",
                                     "15",      "0",
                                     "11.2",    "0.55",
                                     "25",      "10",
                                     "20",      "15",
                                     "12",      "1"}));
        // A price the catalogue gave as it is, and the cash columns worked
        // out from the mark-up group.
        l.unitPrice = 11.755;
        // With this flag the price is shown as it stands; two decimals would hide the third digit
        // of 11.755.
        l.unitPriceAsGiven = true;
        // The same cash amount of 11.2 read "11.2" above while it was marked as given; once the
        // flag is off it is shown to the cent, "11.20".
        l.cashAsGiven = false;
        QCOMPARE(lines.cellText(1, col::UnitPrice), QStringLiteral("11.755"));
        QCOMPARE(lines.cellText(1, col::CashAmount), QStringLiteral("11.20"));
        // A transcribed order shows its request number in the out-patient
        // amount's column.
        l.requestNum = QStringLiteral("TR-0042");
        // The line still holds an out-patient amount of 29.38; the request number takes its place
        // in the cell only.
        QCOMPARE(lines.cellText(1, col::OutPatientAmount), QStringLiteral("TR-0042"));
    }

    void rowChecks_data() {
        QTest::addColumn<AssessmentLine>("line");
        QTest::addColumn<bool>("blank");
        QTest::addColumn<bool>("canSave");
        // Blank means that nothing was set, not that everything is zero: a mark-up of 0 here, or a
        // flag set to false in the next line, already makes the row count as used.
        AssessmentLine working;
        working.markUpVAT = 0;
        AssessmentLine flag;
        flag.mdrp = false;
        QTest::newRow("empty") << AssessmentLine{} << true << false;
        QTest::newRow("a working value only") << working << false << false;
        QTest::newRow("a flag 0 only") << flag << false << false;
        // The amount is not a condition for saving; a code and a quantity above zero are enough.
        QTest::newRow("code and quantity, no amount") << item(QStringLiteral("AMOX500"), 2) << false << true;
        QTest::newRow("quantity 0") << item(QStringLiteral("AMOX500"), 0, 0.0) << false << false;
        QTest::newRow("quantity, no code") << item(QString(), 2, 25.0) << false << false;
        // A code of spaces alone counts as no code, though the row is not blank.
        QTest::newRow("blank code") << item(QStringLiteral("  "), 2, 25.0) << false << false;
    }
    void rowChecks() {
        QFETCH(AssessmentLine, line);
        QFETCH(bool, blank);
        QFETCH(bool, canSave);
        AssessmentLines lines = MakeAssessmentLines();
        lines.line(4) = line;
        QCOMPARE(lines.BlankRow(4), blank);
        QCOMPARE(lines.CanSaveRow(4), canSave);
        QCOMPARE(lines.CanSave(), canSave);
        QCOMPARE(cashsale::BlankRows(lines), blank ? 30 : 29);
        // Only a row that is neither blank nor fit to save is named. The number is padded to two
        // places, hence the space before the 4.
        QCOMPARE(cashsale::NoSaveRows(lines), blank || canSave ? QString() : QStringLiteral(" 4"));
    }

    void noSaveRowsAndTotals() {
        AssessmentLines lines = MakeAssessmentLines();
        QCOMPARE(cashsale::TotalCharges(lines.lines()), QStringLiteral("0.00"));
        QCOMPARE(cashsale::TotalDiscount(lines.lines(), false), QStringLiteral("0.00"));
        QCOMPARE(cashsale::NoSaveRows(lines), QString());
        // Blank lines are no obstacle to saving, but a grid with nothing else in it cannot be
        // saved.
        QVERIFY(!lines.CanSave());
        lines.line(1) = item(QStringLiteral("A"), 1, 1234000.0);
        lines.line(3) = item(QStringLiteral("B"), 0, 567.0);
        lines.line(5) = item(QString(), 1, 0.5);
        lines.line(5).discount = 12.25;
        lines.line(1).discount = 0.5;
        QCOMPARE(cashsale::NoSaveRows(lines), QStringLiteral(" 3,  5"));
        const QString total = cashsale::TotalCharges(lines.lines());
        QCOMPARE(total, QStringLiteral("1,234,567.50"));
        // The total is read back from its displayed text, so the thousands commas and any blanks
        // around it must be ignored. An empty text counts as 0.
        QCOMPARE(cashsale::GetTotalAmount(total), 1234567.5);
        QCOMPARE(cashsale::GetTotalAmount(QStringLiteral(" 1,234.5 ")), 1234.5);
        QCOMPARE(cashsale::GetTotalAmount(QString()), 0.0);
        QCOMPARE(cashsale::TotalDiscount(lines.lines(), false), QStringLiteral("12.75"));
        // The flag makes the total discount 0.00 although the lines still hold their 12.75.
        QCOMPARE(cashsale::TotalDiscount(lines.lines(), true), QStringLiteral("0.00"));
    }

    void padString_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("fill");
        QTest::addColumn<QString>("padded");
        QTest::newRow("short") << "123" << 6 << "0"
                               << "000123";
        // The padding stays zeros even when the fill passed is the letter O.
        QTest::newRow("fill not read") << "123" << 6 << "O"
                                       << "000123";
        QTest::newRow("long enough") << "123456" << 6 << "0"
                                     << "123456";
        // The length is a minimum: a longer text comes back whole and loses no digits.
        QTest::newRow("longer") << "1234567" << 6 << "0"
                                << "1234567";
        QTest::newRow("empty") << "" << 3 << "0"
                               << "000";
    }
    void padString() {
        QFETCH(QString, text);
        QFETCH(int, length);
        QFETCH(QString, fill);
        QFETCH(QString, padded);
        QCOMPARE(cashsale::PadString(text, length, fill), padded);
    }

    void roundPrice_data() {
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("step");
        QTest::addColumn<double>("rounded");
        // A price moves up to the next multiple of the step and never down: with 0.25, 10.10
        // becomes 10.25 and 10.30 becomes 10.50, while a price already on a step is left alone.
        QTest::newRow("whole") << 10.0 << 0.25 << 10.0;
        QTest::newRow("below the step") << 10.1 << 0.25 << 10.25;
        QTest::newRow("on a step") << 10.25 << 0.25 << 10.25;
        QTest::newRow("between steps") << 10.3 << 0.25 << 10.5;
        // Past the last step of the unit, 10.75, the price rolls over to the next whole figure.
        QTest::newRow("last step") << 10.8 << 0.25 << 11.0;
        // Neither 10.3 nor 0.1 is exact in binary, so this row guards against a tiny remainder
        // pushing the price up to 10.4.
        QTest::newRow("tenths") << 10.3 << 0.1 << 10.3;
        // A step of 0 means no rounding, and it must not be divided by.
        QTest::newRow("no step") << 10.3 << 0.0 << 10.3;
    }
    void roundPrice() {
        QFETCH(double, price);
        QFETCH(double, step);
        QFETCH(double, rounded);
        QCOMPARE(cashsale::RoundPrice(price, step), rounded);
    }

    void discounted_data() {
        QTest::addColumn<QString>("client");
        QTest::addColumn<double>("base");
        QTest::addColumn<double>("price");
        // 10% off 100: of the mark-up amount 20 for client QIV, else of the
        // price.
        QTest::newRow("QIV on the mark-up amount") << "QIV" << 20.0 << 98.0;
        // With a base of 0 the discount falls back to the price, 100 less 10%; taken from the base
        // it would be nothing at all.
        QTest::newRow("QIV without one") << "QIV" << 0.0 << 90.0;
        QTest::newRow("another client") << "XEF" << 20.0 << 90.0;
    }
    void discounted() {
        QFETCH(QString, client);
        QFETCH(double, base);
        QFETCH(double, price);
        QCOMPARE(cashsale::Discounted(client, 100, 10, base), price);
    }

    // ---- The screen's variants.

    void variants_data() {
        QTest::addColumn<QString>("client");
        QTest::addColumn<bool>("optionFlag");
        QTest::addColumn<int>("defaultDiscount");
        QTest::addColumn<bool>("optionForm");
        QTest::addColumn<bool>("manualOthers");
        QTest::addColumn<std::optional<DiscountOption>>("opening");
        QTest::addColumn<DiscountOption>("cleared");
        using O = DiscountOption;
        const std::optional<O> none;
        // Without the option flag the default discount of 2 is not used: there is no opening
        // option, which is not the same as an opening option of None.
        QTest::newRow("check-box form") << "" << false << 2 << false << false << none << O::Cash;
        // With the flag set, the default discount chooses the opening option: 0 is None, 1 Cash, 2
        // Employee and 3 SeniorCitizen. Clearing the screen goes to Cash whatever it opened with
        // in these four rows.
        QTest::newRow("default 0") << "" << true << 0 << true << true << std::optional(O::None) << O::Cash;
        QTest::newRow("default 2") << "" << true << 2 << true << true << std::optional(O::Employee)
                                   << O::Cash;
        QTest::newRow("default 3") << "" << true << 3 << true << true << std::optional(O::SeniorCitizen)
                                   << O::Cash;
        QTest::newRow("default 1") << "" << true << 1 << true << true << std::optional(O::Cash) << O::Cash;
        // This client opens with None even though a default of 3 would otherwise give
        // SeniorCitizen.
        QTest::newRow("ZUNT opens with None")
            << "ZUNT" << true << 3 << true << true << std::optional(O::None) << O::None;
        // Only the cleared option differs for this client; the opening one still follows the
        // default.
        QTest::newRow("QIV clears to None")
            << "QIV" << true << 1 << true << true << std::optional(O::Cash) << O::None;
        // This client gets the option form even without the flag, but neither the manual Others
        // nor an opening option comes with it.
        QTest::newRow("XEF without the flag") << "XEF" << false << 0 << true << false << none << O::Cash;
    }
    void variants() {
        QFETCH(QString, client);
        QFETCH(bool, optionFlag);
        QFETCH(int, defaultDiscount);
        QFETCH(bool, optionForm);
        QFETCH(bool, manualOthers);
        QFETCH(std::optional<DiscountOption>, opening);
        QFETCH(DiscountOption, cleared);
        CashEntrySettings s;
        s.clientName = client;
        s.pharmaOptDiscountType = optionFlag;
        s.defaultDiscount = defaultDiscount;
        const CashEntryVariant v = CashEntryVariantFor(s);
        QCOMPARE(v.optionForm, optionForm);
        QCOMPARE(v.manualOthers, manualOthers);
        QCOMPARE(v.xefOptions, client == QLatin1String("XEF"));
        QCOMPARE(v.openingOption, opening);
        QCOMPARE(v.clearedOption, cleared);
    }

    void clientAreas() {
        // Only the client name changes from one turn of the loop to the next; the other settings
        // keep their defaults, so a difference between two turns comes from the name.
        CashEntrySettings s;
        for (const char* client : {"WYLO", "BEKU", "ZOKWEB", "TURZO", "QIV", "KVLH"}) {
            s.clientName = QString::fromLatin1(client);
            const CashEntryVariant v = CashEntryVariantFor(s);
            // A QByteArray compares by content; comparing the plain char pointers with the
            // literals would compare addresses.
            const QByteArray c(client);
            QCOMPARE(v.dialysisBox, c == "WYLO" || c == "BEKU");
            QCOMPARE(v.dialysisCaption, c == "BEKU"   ? QStringLiteral("In-Patient Price")
                                        : c == "WYLO" ? QStringLiteral("Dialysis Patient / Senior Citizen")
                                                      : QString());
            QCOMPARE(v.checkerArea, c != "ZOKWEB");
            QCOMPARE(v.cashClassAtOpening, c == "TURZO");
            QCOMPARE(v.gsisTypes, c == "QIV");
        }
        // Starting from fresh settings drops the last client name of the loop, so the three areas
        // checked next come from their flags alone.
        s = CashEntrySettings{};
        s.validateCardNumber = s.preNumberAssessment = s.isTeskari = true;
        const CashEntryVariant v = CashEntryVariantFor(s);
        QVERIFY(v.cardArea && v.preNumbered && v.teskariBox);
        QVERIFY(!CashEntryVariantFor(CashEntrySettings{}).cardArea);
    }

    // ---- Pricing by buyer class.

    void unitAndWorkingPrices_data() {
        QTest::addColumn<PricingContext>("buyer");
        QTest::addColumn<double>("unit");
        QTest::addColumn<bool>("asGiven");
        QTest::addColumn<Figure>("working");
        QTest::addColumn<Figure>("inPatient");  // empty: not written
        QTest::addColumn<Figure>("outPatient");

        QTest::newRow("walk-in") << buyer() << 11.75 << false << Figure(11.75) << Figure(12.5)
                                 << Figure(11.75);
        // The unit price stays at the catalogue's 11.75 and is marked as given, while the working
        // and patient prices take the room's 10%: 12.50 x 1.10 = 13.75.
        PricingContext b = buyer(QStringLiteral("TURZO"));
        b.roomMarkUp = 10;
        b.socializePricing = true;
        QTest::newRow("TURZO: the catalogue's figure")
            << b << 11.75 << true << Figure(13.75) << Figure(13.75) << Figure(13.75);
        b = buyer();
        b.socializePricing = true;
        b.roomMarkUp = 10;
        // The room's mark-up is taken on the selling price In; on the selling price Out it would
        // give 12.925 instead of 13.75.
        QTest::newRow("room class 10%")
            << b << 13.75 << false << Figure(13.75) << Figure(13.75) << Figure(13.75);
        // The context still carries the 10% and the socialised pricing of the row above; only the
        // base changes, to the average cost: 6.20 x 1.10 = 6.82.
        b.clientName = QStringLiteral("JAV");
        QTest::newRow("JAV from the cost")
            << b << 6.82 << false << Figure(6.82) << Figure(6.82) << Figure(6.82);
        b = buyer();
        b.socializePricing = true;
        // Socialised pricing without a room mark-up falls through to the walk-in prices.
        QTest::newRow("socialised without a mark-up")
            << b << 11.75 << false << Figure(11.75) << Figure(12.5) << Figure(11.75);
        b = buyer();
        b.isTeskari = true;
        b.foundationBuyer = true;
        b.foundationPrice = 10.956;
        // The foundation price is rounded to the cent, 10.956 to 10.96, and the in- and
        // out-patient columns are left unwritten.
        QTest::newRow("foundation buyer") << b << 10.96 << false << Figure(10.96) << Figure() << Figure();
        // Dialysis overrides the working price but not the unit price: the line then works at
        // 12.50 while its unit price stays 10.96, and the patient columns are written again.
        b.dialysis = true;
        QTest::newRow("foundation buyer on dialysis")
            << b << 10.96 << false << Figure(12.5) << Figure(12.5) << Figure(11.75);
        b = buyer();
        b.isTeskari = true;
        // The setting alone changes nothing; the buyer must also be marked as a foundation buyer.
        QTest::newRow("not a foundation buyer")
            << b << 11.75 << false << Figure(11.75) << Figure(12.5) << Figure(11.75);
        b = buyer();
        b.hasHMOMarkup = true;
        b.hmoBuyer = true;
        b.hmoPrice = 12.1;
        QTest::newRow("HMO buyer") << b << 12.1 << false << Figure(12.1) << Figure() << Figure();
        // The HMO price of 12.10 stays in the context but is not used once the buyer is not an HMO
        // buyer.
        b.hmoBuyer = false;
        QTest::newRow("not an HMO buyer")
            << b << 11.75 << false << Figure(11.75) << Figure(12.5) << Figure(11.75);
        b = buyer();
        b.dialysis = true;
        QTest::newRow("dialysis") << b << 12.5 << false << Figure(12.5) << Figure(12.5) << Figure(11.75);
        // For these two clients an in-patient pays the In side: rate A plus 20%, 120, with a
        // mark-up group, or the selling price In, 12.50, without one.
        for (const char* client : {"WYLO", "XEF"}) {
            b = buyer(QString::fromLatin1(client));
            b.inPatient = true;
            b.markUpGroup = true;
            QTest::addRow("%s in-patient, mark-up group", client)
                << b << 120.0 << false << Figure(120.0) << Figure(120.0) << Figure(130.0);
            b.markUpGroup = false;
            QTest::addRow("%s in-patient", client)
                << b << 12.5 << false << Figure(12.5) << Figure(12.5) << Figure(11.75);
        }
        b = buyer();
        b.inPatient = true;
        b.markUpGroup = true;
        // Being an in-patient does not matter here: a mark-up group gives other clients the Out
        // side, 100 plus 30%.
        QTest::newRow("mark-up group, other buyers")
            << b << 130.0 << false << Figure(130.0) << Figure(120.0) << Figure(130.0);
        b = buyer(QStringLiteral("QIV"));
        b.cashTypeChosen = true;
        // The two rules part for this client: paying cash raises the unit price to the selling
        // price In, while the working price stays at the selling price Out.
        QTest::newRow("QIV cash") << b << 12.5 << false << Figure(11.75) << Figure(12.5) << Figure(11.75);
        b.cashTypeChosen = false;
        QTest::newRow("QIV other types")
            << b << 11.75 << false << Figure(11.75) << Figure(12.5) << Figure(11.75);
    }
    void unitAndWorkingPrices() {
        QFETCH(PricingContext, buyer);
        QFETCH(double, unit);
        QFETCH(bool, asGiven);
        QFETCH(Figure, working);
        QFETCH(Figure, inPatient);
        QFETCH(Figure, outPatient);
        // Both rules get the same prices and buyer and are checked apart, because a buyer class
        // can change one result and leave the other.
        const UnitPrice u = UnitPriceRule(prices(), buyer);
        QCOMPARE(u.value, unit);
        QCOMPARE(u.asGiven, asGiven);
        const WorkingPrices w = WorkingPriceRule(prices(), buyer);
        // An empty Figure turns into an empty text, so a row that expects Figure() checks that the
        // rule left that column unwritten.
        QCOMPARE(shown(w.working), shown(working));
        QCOMPARE(shown(w.inPatient), shown(inPatient));
        QCOMPARE(shown(w.outPatient), shown(outPatient));
    }

    void cashPrice_data() {
        QTest::addColumn<PricingContext>("buyer");
        QTest::addColumn<double>("spo");
        QTest::addColumn<double>("price");
        // The cash discount on the price without its 12% mark-up, 10.00,
        // then 12% VAT on the rest, 12.24.
        QTest::newRow("XEF from the mark-up") << buyer(QStringLiteral("XEF")) << 112.0 << 114.24;
        PricingContext b = buyer(QStringLiteral("XEF"));
        b.markUpGroup = true;
        // A mark-up group puts the selling price aside: the result is rate A, 100, plus the cash
        // rate of 25%, not anything worked out from 112.
        QTest::newRow("XEF mark-up group") << b << 112.0 << 125.0;
        b = buyer();
        b.dialysis = true;
        QTest::newRow("dialysis") << b << 11.75 << 12.5;
        b = buyer(QStringLiteral("WYLO"));
        b.inPatient = true;
        QTest::newRow("WYLO in-patient") << b << 11.75 << 12.5;
        b.clientName = QStringLiteral("KVLH");
        // This client's in-patients keep the selling price Out, rounded to the cent: 11.755
        // becomes 11.76.
        QTest::newRow("another in-patient") << b << 11.755 << 11.76;
    }
    void cashPrice() {
        QFETCH(PricingContext, buyer);
        QFETCH(double, spo);
        QFETCH(double, price);
        ItemPrices p = prices();
        p.sellingPriceOut = spo;
        MarkUpRates rates;
        rates.cash = 25;
        // Traced for the first row: 112 / 1.12 is 100, 10% of that is 10, 112 - 10 leaves 102, and
        // 102 x 1.12 is 114.24. Taking the 10% from 112 itself would give another price.
        QCOMPARE(CashPriceRule(p, buyer, rates, 12, 10, 12), price);
    }

    void markUpColumns() {
        // The values are given by position, in the order cash, employee, senior In, senior Out and
        // VAT; the joined text checked below reads them back in the same order, so two swapped
        // rates would show.
        MarkUpRates rates{25, 10, 20, 15, 12};
        const CashAmounts cash{11.2, 0.55};
        AssessmentLine l;
        l.unitPrice = 130;
        PricingContext b = buyer();
        ApplyMarkUpColumns(l, prices(), b, rates, cash);
        // For a buyer with neither a mark-up group nor client XEF the call leaves these columns
        // empty; it does not write zeros.
        QVERIFY(!l.markUpCash && !l.cashAmount);
        b.markUpGroup = true;
        ApplyMarkUpColumns(l, prices(), b, rates, cash);
        QCOMPARE(shown(l.markUpCash) + shown(l.markUpEmployee) + shown(l.markUpSeniorIn) +
                     shown(l.markUpSeniorOut) + shown(l.markUpVAT),
                 QStringLiteral("2510201512"));
        // The mark-up group fills the rates for this client too, but not the cash amount.
        QVERIFY(!l.cashAmount);
        b.clientName = QStringLiteral("XEF");
        ApplyMarkUpColumns(l, prices(), b, rates, cash);
        // The cash amount is worked out from rate A, 100 plus 25%, and the cash discount is what
        // the unit price of 130 exceeds it by, 5. The 11.20 and 0.55 passed in are not used here.
        QCOMPARE(*l.cashAmount, 125.0);
        QCOMPARE(*l.cashDiscount, 5.0);
        QVERIFY(!l.cashAsGiven);
        // Without a mark-up group there is nothing to work out, so the amounts passed in are taken
        // over and marked as given, which decides how their cells show them.
        b.markUpGroup = false;
        ApplyMarkUpColumns(l, prices(), b, rates, cash);
        QCOMPARE(*l.cashAmount, 11.2);
        QCOMPARE(*l.cashDiscount, 0.55);
        QVERIFY(l.cashAsGiven);
    }

    void gsisPrices() {
        AssessmentLine l;
        l.unitPrice = 11.75;
        l.quantity = 3;
        // Both rates are taken on the base of 20 and subtracted from 100: 10% is 2, leaving 98,
        // and 5% is 1, leaving 99. The out-patient amount is the undiscounted unit price times the
        // quantity, 11.75 x 3 = 35.25.
        ApplyGsisPrices(l, 100, 10, 5, 20);
        QCOMPARE(*l.markUpOut, 98.0);
        QCOMPARE(*l.manuPercent, 99.0);
        QCOMPARE(*l.outPatientAmount, 35.25);
        // With a base of 0 the rates fall on the price itself, giving 90 and 95, and overwrite the
        // results of the first call.
        ApplyGsisPrices(l, 100, 10, 5, 0);
        QCOMPARE(*l.markUpOut, 90.0);
        QCOMPARE(*l.manuPercent, 95.0);
    }

    void applyPrice_data() {
        QTest::addColumn<bool>("inPatient");
        QTest::addColumn<bool>("employee");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("working");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("markUpOut");
        // The line: in 12.504, out 11.75, mark-up In 9.5 (the employee's
        // price as the look-up kept it), quantity 4.
        QTest::newRow("in-patient") << true << false << "12.50"
                                    << "12.5"
                                    << "50.00"
                                    << "0";
        QTest::newRow("employee") << false << true << "9.50"
                                  << "9.5"
                                  << "38.00"
                                  << "9";
        QTest::newRow("out-patient") << false << false << "11.75"
                                     << "11.75"
                                     << "47.00"
                                     << "0";
        // In-patient decides the price when both flags are set, but the employee flag still leaves
        // its mark in the mark-up Out column, 9 instead of 0.
        QTest::newRow("in-patient wins") << true << true << "12.50"
                                         << "12.5"
                                         << "50.00"
                                         << "9";
    }
    void applyPrice() {
        QFETCH(bool, inPatient);
        QFETCH(bool, employee);
        QFETCH(QString, unit);
        QFETCH(QString, working);
        QFETCH(QString, amount);
        QFETCH(QString, markUpOut);
        AssessmentLines lines = MakeAssessmentLines(3);
        AssessmentLine& l = lines.line(1);
        l = item(QStringLiteral("AMOX500"), 4, 47.0);
        // The third decimal shows the order of steps: rounding to 12.50 first gives an amount of
        // 50.00 for four, while multiplying first would give 50.016 and show 50.02.
        l.inPatientPrice = 12.504;
        l.outPatientPrice = 11.75;
        l.markUpIn = 9.5;
        l.markUpOut = 30;
        l.unitPrice = 11.755;
        // The price starts out marked as given, which would show it without padding; the expected
        // "12.50" and "9.50" need ApplyPrice to clear the mark.
        l.unitPriceAsGiven = true;
        lines.line(2).stock = 5;  // no code: left alone
        ApplyPrice(lines.lines(), inPatient, employee);
        QCOMPARE(lines.cellText(1, col::UnitPrice), unit);
        QCOMPARE(lines.cellText(1, col::WorkingPrice), working);
        QCOMPARE(lines.cellText(1, col::Amount), amount);
        QCOMPARE(lines.cellText(1, col::MarkUpOut), markUpOut);
        QVERIFY(!lines.line(2).unitPrice && !lines.line(2).amount);
        QVERIFY(lines.BlankRow(3));
    }

    void priceAtPatientPrice() {
        // The second line has no code and must be passed over, so its amount of 9.00 survives
        // although twice any patient price would differ.
        QList<AssessmentLine> lines{item(QStringLiteral("A"), 2, 23.5), item(QString(), 2, 9.0)};
        lines[0].inPatientPrice = 12.5;
        lines[0].outPatientPrice = 11.75;
        PriceAtPatientPrice(lines, true);
        QCOMPARE(*lines[0].unitPrice, 12.5);
        QCOMPARE(*lines[0].workingPrice, 12.5);
        QCOMPARE(*lines[0].amount, 25.0);
        QCOMPARE(*lines[0].grossAmount, 25.0);
        QCOMPARE(*lines[1].amount, 9.0);
        // The line keeps both patient prices, so the choice can be reversed: the amount goes from
        // 12.50 x 2 = 25.00 back to 11.75 x 2 = 23.50.
        PriceAtPatientPrice(lines, false);
        QCOMPARE(*lines[0].amount, 23.5);
    }
};

// No application object is created, so nothing tested here may need widgets or an event loop. The
// moc file is included after the class because the Q_OBJECT class is defined in this source file
// and not in a header.
QTEST_APPLESS_MAIN(TestAssessmentLogic)
#include "tst_assessmentlogic.moc"
