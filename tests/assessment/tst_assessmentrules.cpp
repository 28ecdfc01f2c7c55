// The counter assessment's discounts and what a save records, without a
// window or a database: the rate of each discount type, every rule family
// of every client on one line (run twice, to show it never discounts
// twice), taking the discounts off, the recomputation each choice runs, the
// substitute's prices, and each saved line's class, rate and values.

#include <QTest>

#include "assessment/AssessmentSave.h"
#include "assessment/DiscountModel.h"
#include "assessment/ItemPricing.h"

using namespace assessment;
using O = assessment::DiscountOption;

// QFETCH and QTest::addColumn keep their values in QVariant, so a type used as a data column must
// be known to the meta-type system. These two declarations let the tables below carry an optional
// discount type and a list of lines as columns.
Q_DECLARE_METATYPE(std::optional<assessment::DiscountOption>)
Q_DECLARE_METATYPE(QList<assessment::AssessmentLine>)

namespace {

// Figures are compared as their text, not as doubles, so 100.8 needs no tolerance. It also keeps
// two states apart: a figure that is not set comes out as an empty string, a figure of zero as
// "0". Many expectations below rest on that difference.
QString shown(const Figure& f) {
    return posting::FigureText(f);
}

// The hospital of these cases: senior citizens 20 per cent, cash 5,
// employees 10, VAT 12; GSIS members 8, dependants 4.
DiscountContext hospital(const QString& client = QString()) {
    DiscountContext d;
    // An empty name stands for a client without rules of its own. The cases that pass a name
    // expect different figures from the same rates.
    d.clientName = client;
    d.discSenior = 20;
    d.discCash = 5;
    d.discEmployee = 10;
    d.vatRate = 12;
    d.gsisMemberRate = 8;
    d.gsisDependentRate = 4;
    return d;
}

// The option form with `option` chosen.
DiscountContext options(std::optional<O> option, const QString& client = QString()) {
    DiscountContext d = hospital(client);
    // Without this flag the rate comes from the check-box form's percent even when an option is
    // set, as the first row of rates_data shows. Client XEF is the exception: its option counts
    // with or without the flag.
    d.pharmaOptDiscountType = true;
    d.option = option;
    return d;
}

// The check-box form with the Discount box ticked.
DiscountContext typeA(const QString& discountClass, const QString& percent,
                      const QString& client = QString()) {
    // pharmaOptDiscountType is left alone here, so the class and percent decide the discount. The
    // Cash option set below must not: the senior class case still expects 20 per cent, not the 5
    // of cash.
    DiscountContext d = hospital(client);
    d.typeA = true;
    d.typeAClass = discountClass;
    d.typeAPercent = percent;
    d.option = O::Cash;  // what the clearing leaves selected
    return d;
}

// Two units at 56.00 (VAT included), 60.00 for in-patients.
AssessmentLine sale() {
    // The figures are picked to divide evenly. 2 x 56 is 112, which without 12 per cent VAT is
    // 100, or 50 a unit; the in-patient side is 2 x 60 = 120. The discount and the mark start
    // unset, so a rule that leaves the line alone shows an empty discount and not "0".
    AssessmentLine l;
    l.code = QStringLiteral("900101");
    l.quantity = 2;
    l.unitPrice = 56;
    l.workingPrice = 56;
    l.amount = 112;
    l.grossAmount = 112;
    l.inPatientPrice = 60;
    l.outPatientPrice = 56;
    l.inPatientAmount = 120;
    l.outPatientAmount = 112;
    l.seniorDiscounted = true;
    return l;
}

// Each call changes a fresh copy, so no case can affect another. The change gets the whole line by
// reference and may replace it altogether, as the empty-line case does.
template <class F>
AssessmentLine saleWith(F change) {
    AssessmentLine l = sale();
    change(l);
    return l;
}

// What a rule left on a line: amount, discount, mark, unit price.
QStringList result(const AssessmentLine& l) {
    // The order must match RuleCase::expected and the literal lists in the tests below, because
    // the two string lists are compared position by position.
    return {shown(l.amount), shown(l.discount), l.discounted ? QStringLiteral("*") : QString(),
            shown(l.unitPrice)};
}

// One row of a rule table: the context and line that go in, and the texts that result() must give
// after the rule has run. The name is a plain C string because QTest::newRow takes one.
struct RuleCase {
    const char* name;
    DiscountContext d;
    AssessmentLine line;
    QStringList expected;  // amount, discount, mark, unit price
};

// The list is built once, by a lambda called on the spot, and then shared. The data function hands
// out positions in it and the test looks the case up again by position, so both must see the same
// list in the same order. This also spares RuleCase, which holds a whole context, from being a
// data column.
const QList<RuleCase>& hospitalCases() {
    static const QList<RuleCase> cases = [] {
        QList<RuleCase> c;
        // 10 per cent of the full 112 is 11.2, which leaves 100.8. The VAT is not taken out first,
        // or the discount would be 10.
        c << RuleCase{"type A: a cash class keeps the VAT",
                      typeA("CZ-CASH DISCOUNT", "10.00"),
                      sale(),
                      {"100.8", "11.2", "*", "56"}};
        // The class alone changes the base: 112 / 1.12 = 100, 20 per cent of that is 20, and 80 is
        // left. The unit price stays at 56 because vatExempt is not set; the same class with it
        // set is a case further down and expects 50.
        c << RuleCase{"type A: the senior class takes the VAT out",
                      typeA("CF-SENIOR CITIZENS DISCOUNT", "20.00"),
                      sale(),
                      {"80", "20", "*", "56"}};
        // The same 20 per cent as the senior case above, but under a cash class: 20 per cent of
        // 112 is 22.4. The trailing sign must not turn the rate into 0.
        c << RuleCase{"type A: a percent shown with its sign",
                      typeA("CZ-CASH DISCOUNT", "20.00%"),
                      sale(),
                      {"89.6", "22.4", "*", "56"}};
        // The line is still marked as handled, with a discount of "0" rather than an empty one.
        // The amount stays at the gross 112; this rule does not reprice the line to 2 x 50.
        c << RuleCase{"a fixed price takes no discount",
                      typeA("CZ-CASH DISCOUNT", "10.00"),
                      saleWith([](AssessmentLine& l) { l.fixedPrice = 50; }),
                      {"112", "0", "*", "56"}};
        // The senior citizen's 20 per cent applies despite the fixed price, but on the amount with
        // its VAT: 20 per cent of 112 is 22.4, not 20 per cent of 100.
        c << RuleCase{"a fixed price takes the senior citizen's",
                      options(O::SeniorCitizen),
                      saleWith([](AssessmentLine& l) { l.fixedPrice = 50; }),
                      {"89.6", "22.4", "*", "56"}};
        c << RuleCase{"an empty line keeps an older discount",
                      typeA("CZ-CASH DISCOUNT", "10.00"),
                      saleWith([](AssessmentLine& l) {
                          // Replacing the whole line removes the code, quantity and gross amount,
                          // so nothing is left to price from. The figures set afterwards must come
                          // through both runs unchanged, mark included.
                          l = AssessmentLine{};
                          l.amount = 7;
                          l.discount = 5;
                          l.discounted = true;
                      }),
                      {"7", "5", "*", ""}};
        c << RuleCase{"a supply takes no cash discount, its VAT again",
                      [] {
                          DiscountContext d = options(O::Cash);
                          // The context asks a callback whether a code is a supply, so the test
                          // needs no item list. It answers yes for the code that sale() uses. The
                          // discount is then 0 instead of the 5.6 that the cash rate would give.
                          d.isSupply = [](const QString& code) { return code == QLatin1String("900101"); };
                          return d;
                      }(),
                      sale(),
                      {"112", "0", "*", "56"}};
        // The discount is taken before VAT and the VAT is put back on the rest: 112 / 1.12 = 100,
        // less 10 is 90, and 90 x 1.12 = 100.8. Amount and discount therefore do not add up to
        // 112. The next case works the same way with a flat 3: 97 x 1.12 = 108.64.
        c << RuleCase{"the manufacturer's per cent of the price without VAT",
                      options(O::Manufacturer),
                      saleWith([](AssessmentLine& l) { l.manuPercent = 10; }),
                      {"100.8", "10", "*", "56"}};
        // His amount is per unit elsewhere; here it counts once.
        c << RuleCase{"the manufacturer's amount, once for the line",
                      options(O::Manufacturer),
                      saleWith([](AssessmentLine& l) { l.manuAmount = 3; }),
                      {"108.64", "3", "*", "56"}};
        // With neither a per cent nor an amount from the manufacturer, the line falls back to
        // cash: 5 per cent of the full 112 is 5.6. The VAT stays in here, unlike in the two cases
        // above.
        c << RuleCase{"the manufacturer's type without his discount: the cash rate",
                      options(O::Manufacturer),
                      sale(),
                      {"106.4", "5.6", "*", "56"}};
        // With vatExempt the unit price loses its VAT as well: 56 / 1.12 = 50. The amount is 100
        // less 20 per cent, so 80.
        c << RuleCase{"a senior citizen without VAT: an item marked for it",
                      [] {
                          DiscountContext d = options(O::SeniorCitizen);
                          d.vatExempt = true;
                          return d;
                      }(),
                      sale(),
                      {"80", "20", "*", "50"}};
        // The VAT still comes off, giving 100, while the discount is 0. The mark is set even so,
        // and it matters: removingDiscounts below expects such a line to get its VAT back.
        c << RuleCase{"a senior citizen without VAT: an item not marked",
                      [] {
                          DiscountContext d = options(O::SeniorCitizen);
                          d.vatExempt = true;
                          return d;
                      }(),
                      saleWith([](AssessmentLine& l) { l.seniorDiscounted = false; }),
                      {"100", "0", "*", "50"}};
        // The VAT is 12 per cent for the senior citizen whatever the rate.
        c << RuleCase{"a senior citizen without VAT whatever the VAT rate",
                      [] {
                          DiscountContext d = options(O::SeniorCitizen);
                          d.vatExempt = true;
                          // Were this rate used, the base would be 112 / 1.10 = 101.82 and the
                          // discount 20.36. The expected 80 and 20 hold only with 12 per cent.
                          d.vatRate = 10;
                          return d;
                      }(),
                      sale(),
                      {"80", "20", "*", "50"}};
        // Amount and discount are those of any other client, 80 and 20. The difference is in the
        // last figure, where 56 is kept instead of 50.
        c << RuleCase{"a senior citizen without VAT, client TURZO's unit price stays",
                      [] {
                          DiscountContext d = options(O::SeniorCitizen, QStringLiteral("TURZO"));
                          d.vatExempt = true;
                          return d;
                      }(),
                      sale(),
                      {"80", "20", "*", "56"}};
        // The amount is changed to 134.4 so that its source can be told apart: 134.4 / 1.12 = 120,
        // 20 per cent of it is 24, and 96 is left. The out-patient 112 would give 80 and 20. The
        // unit price of 60 agrees with 120 over two units.
        c << RuleCase{"a senior citizen without VAT, client ZUNT's from the in-patient amount",
                      [] {
                          DiscountContext d = options(O::SeniorCitizen, QStringLiteral("ZUNT"));
                          d.vatExempt = true;
                          return d;
                      }(),
                      saleWith([](AssessmentLine& l) { l.inPatientAmount = 134.4; }),
                      {"96", "24", "*", "60"}};
        // The check-box form's senior class with vatExempt ends at the same figures as the senior
        // citizen option, unit price included.
        c << RuleCase{"the senior class of type A without VAT",
                      [] {
                          DiscountContext d = typeA("CF-SENIOR CITIZENS DISCOUNT", "20.00");
                          d.vatExempt = true;
                          return d;
                      }(),
                      sale(),
                      {"80", "20", "*", "50"}};
        // vatExempt is not set here, so an item that is not marked keeps its VAT as well as its
        // full price. Compare the unmarked item above, which lost its VAT and came to 100.
        c << RuleCase{"items not marked for the senior discount get none",
                      [] {
                          DiscountContext d = options(O::SeniorCitizen);
                          d.excludeNonSenior = true;
                          return d;
                      }(),
                      saleWith([](AssessmentLine& l) { l.seniorDiscounted = false; }),
                      {"112", "0", "*", "56"}};
        // This client has no fall-back to the cash rate: the discount is 0 where the same line
        // without a client name expects 5.6.
        c << RuleCase{"client ZUNT's manufacturer's type without his discount",
                      options(O::Manufacturer, QStringLiteral("ZUNT")),
                      sale(),
                      {"112", "0", "*", "56"}};
        // The manufacturer's 10 per cent on the line is not used under the card type. The 5.6 is
        // the cash rate, 5 per cent of 112.
        c << RuleCase{"client ZUNT's cards with a manufacturer's discount",
                      options(O::Cards, QStringLiteral("ZUNT")),
                      saleWith([](AssessmentLine& l) { l.manuPercent = 10; }),
                      {"106.4", "5.6", "*", "56"}};
        // Client QIV sells for cash at SPI (60) what its cash price (56 less
        // VAT) is, the difference as discount, the VAT on what is left.
        c << RuleCase{"client QIV's cash sale",
                      options(O::Cash, QStringLiteral("QIV")),
                      saleWith([](AssessmentLine& l) { l.unitPrice = 60; }),
                      {"109.6", "20", "*", "60"}};
        // The discount is 0 and the amount stays 112, yet the unit price goes from 56 to the
        // in-patient 60. This client's unit price moves even when nothing is discounted.
        c << RuleCase{"client QIV's cash sale of a fixed-price item",
                      options(O::Cash, QStringLiteral("QIV")),
                      saleWith([](AssessmentLine& l) { l.fixedPrice = 50; }),
                      {"112", "0", "*", "60"}};
        // The base is the in-patient amount without VAT: 120 / 1.12 = 107.14. 20 per cent of it is
        // 21.43, which leaves 85.71. vatExempt is not needed for this client to take the VAT out.
        c << RuleCase{"client QIV's senior citizen from the in-patient price",
                      options(O::SeniorCitizen, QStringLiteral("QIV")),
                      sale(),
                      {"85.71", "21.43", "*", "60"}};
        // The fixed price replaces the in-patient price as the base: 2 x 50 = 100, without VAT
        // 89.29. 20 per cent is 17.86 and 71.43 is left. The unit price shown is still 60, not the
        // fixed 50.
        c << RuleCase{"client QIV's senior citizen, a fixed price without VAT",
                      options(O::SeniorCitizen, QStringLiteral("QIV")),
                      saleWith([](AssessmentLine& l) { l.fixedPrice = 50; }),
                      {"71.43", "17.86", "*", "60"}};
        // This calls the general rule directly. A recomputation would send this client's Employee
        // option to the GSIS procedure instead, as recomputation_data shows. Here the 8 per cent
        // comes off the in-patient price without VAT: 107.14 less 8.57 is 98.57.
        c << RuleCase{"client QIV's GSIS member by the general rule",
                      options(O::Employee, QStringLiteral("QIV")),
                      sale(),
                      {"98.57", "8.57", "*", "60"}};
        // The unit price is moved to 60 beforehand, so a rule that put it back to the out-patient
        // 56 would show. Amount and discount still come from the gross 112.
        c << RuleCase{"with the dialysis box the unit price stays",
                      [] {
                          DiscountContext d = typeA("CZ-CASH DISCOUNT", "10.00");
                          d.dialysis = true;
                          return d;
                      }(),
                      saleWith([](AssessmentLine& l) { l.unitPrice = 60; }),
                      {"100.8", "11.2", "*", "60"}};
        // None is a chosen type with a rate of 0, so the general rule still writes a discount of
        // "0" and marks the line. Client XEF's rule treats None differently and leaves the
        // discount empty and the mark off.
        c << RuleCase{"None: a rate of 0", options(O::None), sale(), {"112", "0", "*", "56"}};
        // The buyer's card gives an item it covers its own rate, the rate
        // the save records and Card Transactions prints; the others keep
        // the cash rate.
        const auto card = [](O option) {
            DiscountContext d = options(option);
            d.cardNumberGiven = true;
            d.validateCardNumber = true;
            return d;
        };
        // 15 per cent differs from each hospital rate, so the figures tell which rate was used:
        // the card gives 16.8 off 112 and leaves 95.2, the cash rate gives 5.6 and leaves 106.4.
        const AssessmentLine covered = saleWith([](AssessmentLine& l) { l.cardPercent = 15; });
        c << RuleCase{"cards: the card's rate on an item it covers", card(O::Cards), covered,
                      {"95.2", "16.8", "*", "56"}};
        c << RuleCase{"cards: the cash rate on an item the card does not cover", card(O::Cards), sale(),
                      {"106.4", "5.6", "*", "56"}};
        // The line has a card rate, but the context says that no card number was given. The rate
        // on the line is not enough by itself.
        c << RuleCase{"cards without a card in the box: the cash rate", options(O::Cards), covered,
                      {"106.4", "5.6", "*", "56"}};
        // This fixes the order of the fall-backs for the manufacturer's type: without a discount
        // of his, the card's rate comes before the cash rate.
        c << RuleCase{"manufacturer's type without his discount: the card's rate", card(O::Manufacturer),
                      covered, {"95.2", "16.8", "*", "56"}};
        c << RuleCase{"cash: no card rate", card(O::Cash), covered, {"106.4", "5.6", "*", "56"}};
        return c;
    }();
    return cases;
}

// Client XEF: cash 10 per cent, the mark-up Out 12 per cent.
DiscountContext xef(std::optional<O> option) {
    // The hospital's cash rate of 5 is raised to 10, which is also the employee rate. Cash and
    // employee cases of this client therefore expect equal figures.
    DiscountContext d = options(option, QStringLiteral("XEF"));
    d.discCash = 10;
    return d;
}

// The unit price starts at 60 while the out-patient price is 56, so each case shows whether its
// rule puts the price back or leaves it. The mark-up of 12 makes the price without it a round 100:
// 112 / 1.12.
AssessmentLine xefSale() {
    AssessmentLine l = sale();
    l.unitPrice = 60;
    l.markUpOut = 12;
    return l;
}

template <class F>
AssessmentLine xefSaleWith(F change) {
    AssessmentLine l = xefSale();
    change(l);
    return l;
}

// A card holder's line: the card's 10 per cent off the cash amount 40.00,
// the cash discount 5.00 a unit, three units.
AssessmentLine cardSale(AssessmentLine l) {
    // Per unit, 10 per cent of 40 is 4 and the price is 36; with the cash discount the buyer saves
    // 4 + 5 = 9. Three units give the 108 and 27 expected wherever this line is priced by card.
    // The gross stays at 112 for two units, so an amount taken from it would show at once.
    l.cardPercent = 10;
    l.cashAmount = 40;
    l.cashDiscount = 5;
    l.quantity = 3;
    l.mdrp = false;
    return l;
}

// Both flags are needed before client XEF's rule uses a card rate. The cases that leave out either
// one expect the cash figures instead of the card's price.
DiscountContext withCard(DiscountContext d) {
    d.cardNumberGiven = true;
    d.validateCardNumber = true;
    return d;
}

const QList<RuleCase>& xefCases() {
    static const QList<RuleCase> cases = [] {
        QList<RuleCase> c;
        // The Amount may be above the gross: VAT comes on after the
        // discount.
        c << RuleCase{
            "cash off the price without its mark-up", xef(O::Cash), xefSale(), {"114.24", "10", "*", "56"}};
        // A quantity of 0 counts as one unit here, so the amount is 50 and not 0. The discount is
        // "0", and unlike in the general rule a fixed-price line is not marked.
        c << RuleCase{"cash: a fixed-price line without a quantity at one unit",
                      xef(O::Cash),
                      xefSaleWith([](AssessmentLine& l) {
                          l.fixedPrice = 50;
                          l.quantity = 0;
                      }),
                      {"50", "0", "", "60"}};
        // The rate equals cash, so the figures do too. 112 / 1.12 = 100 and 10 per cent of it is
        // 10; that comes off the 112 and VAT goes on the rest: 102 x 1.12 = 114.24. The unit price
        // goes back from 60 to 56.
        c << RuleCase{"employee", xef(O::Employee), xefSale(), {"114.24", "10", "*", "56"}};
        // This client's senior citizen loses the VAT without vatExempt being set: 112 becomes 100,
        // less 20 is 80, and the unit price becomes 50.
        c << RuleCase{"senior citizen: no VAT, unit price without it",
                      xef(O::SeniorCitizen),
                      xefSale(),
                      {"80", "20", "*", "50"}};
        // The amounts come from the gross, not from quantity times price, so they are still 80 and
        // 20 with a quantity of 0. The unit price is left at 60 in that case.
        c << RuleCase{"senior citizen: a line without a quantity keeps its unit price",
                      xef(O::SeniorCitizen),
                      xefSaleWith([](AssessmentLine& l) { l.quantity = 0; }),
                      {"80", "20", "*", "60"}};
        // The fixed price of 50 changes nothing for a senior citizen, whereas under cash and the
        // manufacturer's type it replaces the price.
        c << RuleCase{"senior citizen: a fixed-price line like any other",
                      xef(O::SeniorCitizen),
                      xefSaleWith([](AssessmentLine& l) { l.fixedPrice = 50; }),
                      {"80", "20", "*", "50"}};
        // Two discounts in a row: the cash price of 114.24 from above, then 10 per cent of it,
        // 11.42. That leaves 102.82, and the discount is the sum, 10 + 11.42 = 21.42.
        c << RuleCase{"manufacturer: his per cent of the cash price",
                      xef(O::Manufacturer),
                      xefSaleWith([](AssessmentLine& l) { l.manuPercent = 10; }),
                      {"102.82", "21.42", "*", "56"}};
        // The flat amount is multiplied by the quantity here: 2 x 2 = 4 off 114.24 gives 110.24,
        // and the discount is 10 + 4 = 14. In the general rule above the amount counted once for
        // the line.
        c << RuleCase{"manufacturer: his amount a unit",
                      xef(O::Manufacturer),
                      xefSaleWith([](AssessmentLine& l) { l.manuAmount = 2; }),
                      {"110.24", "14", "*", "56"}};
        // The card's price replaces the cash price altogether, and the unit price stays at 60. The
        // cash figures would have been 114.24 and 10.
        c << RuleCase{"manufacturer: the card's price",
                      withCard(xef(O::Manufacturer)),
                      cardSale(xefSale()),
                      {"108", "27", "*", "60"}};
        c << RuleCase{"manufacturer: a card rate without a card number",
                      xef(O::Manufacturer),
                      cardSale(xefSale()),
                      {"114.24", "10", "*", "56"}};
        c << RuleCase{"manufacturer: a card rate while cards are not validated",
                      [] {
                          DiscountContext d = withCard(xef(O::Manufacturer));
                          d.validateCardNumber = false;
                          return d;
                      }(),
                      cardSale(xefSale()),
                      {"114.24", "10", "*", "56"}};
        // 2 x 50 = 100 less 10 per cent is 90. No VAT is added, the line is not marked and the
        // unit price is not touched, all unlike the cases without a fixed price.
        c << RuleCase{"manufacturer: a fixed price less his per cent",
                      xef(O::Manufacturer),
                      xefSaleWith([](AssessmentLine& l) {
                          l.fixedPrice = 50;
                          l.manuPercent = 10;
                      }),
                      {"90", "10", "", "60"}};
        // With mdrp set, neither the fixed price nor the manufacturer's 10 per cent counts. The
        // discount is expected empty, not "0".
        c << RuleCase{"manufacturer: an MDRP fixed-price line at its gross amount",
                      xef(O::Manufacturer),
                      xefSaleWith([](AssessmentLine& l) {
                          l.fixedPrice = 50;
                          l.manuPercent = 10;
                          l.mdrp = true;
                      }),
                      {"112", "", "", "60"}};
        // The odd starting figures show what is overwritten: the amount of 1 is replaced by the
        // gross 112, while the discount of 7 is left standing. The card's 10 per cent is not used
        // even though a valid card is given.
        c << RuleCase{"cards: an MDRP line keeps the discount it had",
                      withCard(xef(O::Cards)),
                      xefSaleWith([](AssessmentLine& l) {
                          l.mdrp = true;
                          l.cardPercent = 10;
                          l.discount = 7;
                          l.amount = 1;
                      }),
                      {"112", "7", "", "60"}};
        c << RuleCase{"cards: the card's price",
                      withCard(xef(O::Cards)),
                      cardSale(xefSale()),
                      {"108", "27", "*", "60"}};
        // Amount and discount equal the cash case, but cash puts the unit price back to 56 and the
        // card type leaves it at 60.
        c << RuleCase{"cards without a card rate: cash, the unit price stays",
                      xef(O::Cards),
                      xefSale(),
                      {"114.24", "10", "*", "60"}};
        // The line starts as a senior citizen's rule would leave it. Choosing None must undo each
        // part: amount back to 112, discount emptied, mark off, unit price from 50 to 56.
        c << RuleCase{"none after a discount: the gross, nothing of the discount stays",
                      xef(O::None),
                      xefSaleWith([](AssessmentLine& l) {
                          l.amount = 80;
                          l.discount = 20;
                          l.discounted = true;
                          l.unitPrice = 50;
                      }),
                      {"112", "", "", "56"}};
        // None still honours a fixed price: 2 x 50 = 100 instead of the gross 112, with no
        // discount recorded.
        c << RuleCase{"none: a fixed-price line at its fixed price",
                      xef(O::None),
                      xefSaleWith([](AssessmentLine& l) { l.fixedPrice = 50; }),
                      {"100", "", "", "56"}};
        return c;
    }();
    return cases;
}

// Client XEF's mark-up groups: rate A 50.00 with the group's VAT 12, cash
// 20, employee 10, senior citizens 30 (in-patients) and 25; gross 150.
AssessmentLine markedUp() {
    // The gross of 150 differs from the amount of 112 that sale() sets. A line that was priced is
    // measured against 150; a line that a rule skipped still shows 112.
    AssessmentLine l = sale();
    l.grossAmount = 150;
    l.rateA = 50;
    l.markUpVAT = 12;
    l.markUpCash = 20;
    l.markUpEmployee = 10;
    l.markUpSeniorIn = 30;
    l.markUpSeniorOut = 25;
    return l;
}

template <class F>
AssessmentLine markedUpWith(F change) {
    AssessmentLine l = markedUp();
    change(l);
    return l;
}

const QList<RuleCase>& markUpCases() {
    static const QList<RuleCase> cases = [] {
        QList<RuleCase> c;
        // Rate A of 50 plus 20 per cent is 60, so two units cost 120. The discount is not a rate
        // but what that saves against the gross: 150 - 120 = 30.
        c << RuleCase{
            "cash: rate A plus the cash mark-up", xef(O::Cash), markedUp(), {"120", "30", "*", "56"}};
        // The employee mark-up of 10 per cent gives 55 a unit and 110 for two, which saves 40 of
        // the 150.
        c << RuleCase{"employee", xef(O::Employee), markedUp(), {"110", "40", "*", "56"}};
        // 50 plus 25 per cent is 62.50, without VAT 55.80, so two units come to 111.61. The
        // discount compares amounts without VAT: 150 / 1.12 = 133.93, less 111.61 is 22.32. The
        // hospital's 20 per cent plays no part.
        c << RuleCase{"senior citizen out of the hospital",
                      xef(O::SeniorCitizen),
                      markedUp(),
                      {"111.61", "22.32", "*", "56"}};
        c << RuleCase{"senior citizen in the hospital",
                      [] {
                          DiscountContext d = xef(O::SeniorCitizen);
                          // The in-patient flag picks the mark-up of 30 instead of 25: 65 / 1.12 x
                          // 2 = 116.07. Against 133.93 that saves 17.86, so the higher mark-up
                          // means the smaller discount.
                          d.inPatient = true;
                          return d;
                      }(),
                      markedUp(),
                      {"116.07", "17.86", "*", "56"}};
        // His 10 per cent comes off the cash price: 120 less 12 is 108. The discount is again the
        // whole distance from the gross, 42, not just his 12.
        c << RuleCase{"manufacturer: his per cent of the cash price",
                      xef(O::Manufacturer),
                      markedUpWith([](AssessmentLine& l) { l.manuPercent = 10; }),
                      {"108", "42", "*", "56"}};
        // The amount happens to equal the case above, but it is 3 x 36 from the card. The discount
        // tells them apart: 27 is the card's own saving of 9 a unit, not 150 less 108.
        c << RuleCase{"manufacturer: the card's price",
                      withCard(xef(O::Manufacturer)),
                      cardSale(markedUp()),
                      {"108", "27", "*", "56"}};
        c << RuleCase{"cards without a card rate", xef(O::Cards), markedUp(), {"120", "30", "*", "56"}};
        // The fixed price goes before the mark-up: 2 x 70 = 140. The discount is 0, not the 10
        // that would be left to the gross, and the line is not marked.
        c << RuleCase{"cash: a fixed price",
                      xef(O::Cash),
                      markedUpWith([](AssessmentLine& l) { l.fixedPrice = 70; }),
                      {"140", "0", "", "56"}};
        // A code that is no number names no fixed-price item to the
        // employee rule; the cash rule prices it all the same.
        c << RuleCase{"cash: a fixed price under a code of letters",
                      xef(O::Cash),
                      markedUpWith([](AssessmentLine& l) {
                          l.fixedPrice = 70;
                          l.code = QStringLiteral("AMOX500");
                      }),
                      {"140", "0", "", "56"}};
        // The rule leaves this line alone: 112 is the amount it came in with, neither the fixed
        // 140 nor the marked-up 110, and the discount was never set.
        c << RuleCase{"employee: a fixed price under a code of letters",
                      xef(O::Employee),
                      markedUpWith([](AssessmentLine& l) {
                          l.fixedPrice = 70;
                          l.code = QStringLiteral("AMOX500");
                      }),
                      {"112", "", "", "56"}};
        return c;
    }();
    return cases;
}

// The column carries the position of the case, not the case itself. The test must index the same
// list that is passed here, or the row names will not belong to the figures checked.
void addRows(const QList<RuleCase>& cases) {
    QTest::addColumn<int>("index");
    for (int i = 0; i < cases.size(); ++i) QTest::newRow(cases[i].name) << i;
}

// Runs `rule` on the case's line twice: the figures of the first run, and
// a second run that changes none of them.
template <class Rule>
void checkTwice(const RuleCase& c, Rule rule) {
    // The second line is blank and goes through the same calls, which shows that a rule working
    // down the list does not put zeros or marks on unused lines.
    QList<AssessmentLine> lines{c.line, AssessmentLine{}};
    rule(lines, c.d);
    QCOMPARE(result(lines[0]), c.expected);
    // The second call works on the output of the first, since the list is passed by reference. A
    // rule that started from the current amount instead of a figure it leaves alone would take 10
    // per cent off 100.8 again here.
    rule(lines, c.d);
    QCOMPARE(result(lines[0]), c.expected);
    // An empty line stays empty.
    QCOMPARE(result(lines[1]), (QStringList{"", "", "", ""}));
}

}  // namespace

// Qt Test runs each private slot as a test; a slot whose name ends in _data fills the table for
// the slot of the same name, which then runs once for each row. Those pairs of names have to be
// kept in step when a test is renamed.
class TestAssessmentRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // ---- The rate of the discount type in force.

    void rates_data() {
        QTest::addColumn<QString>("client");
        QTest::addColumn<bool>("optionForm");
        QTest::addColumn<std::optional<O>>("option");
        QTest::addColumn<double>("rate");
        // No type chosen is an empty optional and differs from O::None, a chosen type. The rows
        // below give the former a listed percent and the latter a rate of 0.
        const auto none = std::optional<O>();
        // The check-box form: the Discount box's percent, sign and all.
        QTest::newRow("check-box form") << "" << false << std::optional(O::SeniorCitizen) << 12.5;
        QTest::newRow("cash") << "" << true << std::optional(O::Cash) << 5.0;
        QTest::newRow("manufacturer: the cash rate") << "" << true << std::optional(O::Manufacturer) << 5.0;
        QTest::newRow("cards: the cash rate") << "" << true << std::optional(O::Cards) << 5.0;
        QTest::newRow("employee") << "" << true << std::optional(O::Employee) << 10.0;
        QTest::newRow("senior citizen") << "" << true << std::optional(O::SeniorCitizen) << 20.0;
        QTest::newRow("others: the Others percent") << "" << true << std::optional(O::Others) << 7.0;
        QTest::newRow("none") << "" << true << std::optional(O::None) << 0.0;
        QTest::newRow("no type chosen: the Discount box's") << "" << true << none << 12.5;
        // This client's options count even without the option form's flag; for the others the flag
        // decides, as the first row and the last row show.
        QTest::newRow("XEF without the option flag") << "XEF" << false << std::optional(O::Employee) << 10.0;
        // Client QIV gives two options another meaning: Employee takes the GSIS member's 8 and
        // Manufacturer the dependant's 4, in place of the hospital's 10 and the cash rate of 5.
        QTest::newRow("QIV GSIS member") << "QIV" << true << std::optional(O::Employee) << 8.0;
        QTest::newRow("QIV GSIS dependant") << "QIV" << true << std::optional(O::Manufacturer) << 4.0;
        QTest::newRow("QIV none") << "QIV" << true << std::optional(O::None) << 0.0;
        // With nothing chosen this client falls back on the Others percent of 7, where the row
        // without a client name falls back on the Discount box's 12.5.
        QTest::newRow("QIV no type: the Others percent") << "QIV" << true << none << 7.0;
        QTest::newRow("QIV check-box form") << "QIV" << false << std::optional(O::Employee) << 12.5;
    }
    void rates() {
        QFETCH(QString, client);
        QFETCH(bool, optionForm);
        QFETCH(std::optional<O>, option);
        QFETCH(double, rate);
        DiscountContext d = hospital(client);
        d.pharmaOptDiscountType = optionForm;
        d.option = option;
        // Both listed percents are set in each row, to different figures and with a sign or a
        // blank to strip. The rate that comes back therefore tells which list was read. At the
        // cash rate, the discount of 33.33 is 1.6665 and is compared as 1.67.
        d.typeAPercent = QStringLiteral("12.50%");
        d.othersPercent = QStringLiteral(" 7.00");
        QCOMPARE(DiscountRate(d), rate);
        // The discount of a price, to two decimals.
        QCOMPARE(ComputeDiscount(d, 33.33), vb::RoundFormat(rate / 100 * 33.33, 2));
    }

    // A listed percent is read as the figure it is written as, a "%" after
    // it and blanks aside; any other text gives no discount (the screen's
    // Apply and the save refuse it), never the figure VB's Val made of it
    // ("1.#INF" 1, "&H64" 100, "1,000" 1).
    void listedPercentTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("rate");
        QTest::newRow("12.50%") << "12.50%" << 12.5;
        QTest::newRow("blanks and 7.00") << " 7.00 " << 7.0;
        QTest::newRow("12.5 %") << "12.5 %" << 12.5;
        QTest::newRow(".5") << ".5" << 0.5;
        QTest::newRow("empty: none") << "" << 0.0;
        // A comma is accepted where it groups thousands properly. The row "1,5" further down is
        // not such a grouping and gives 0, neither 1.5 nor 15.
        QTest::newRow("1,000 grouped: a thousand") << "1,000" << 1000.0;
        QTest::newRow("1.#INF") << "1.#INF" << 0.0;
        QTest::newRow("Infinity") << "Infinity" << 0.0;
        QTest::newRow("&H64") << "&H64" << 0.0;
        QTest::newRow("1e2") << "1e2" << 0.0;
        QTest::newRow("-5") << "-5" << 0.0;
        QTest::newRow("1,5") << "1,5" << 0.0;
        QTest::newRow("% before") << "%12" << 0.0;
        QTest::newRow("two signs") << "12%%" << 0.0;
    }
    void listedPercentTexts() {
        QFETCH(QString, text);
        QFETCH(double, rate);
        QCOMPARE(PercentOf(text), rate);
        // The text is checked twice: read by itself, and then as the Discount box's percent, where
        // it reaches DiscountRate through the context. 12.5 per cent of 40, for example, gives a
        // discount of 5; a refused text gives 0.
        DiscountContext d = typeA(QStringLiteral("CZ-CASH DISCOUNT"), text);
        QCOMPARE(DiscountRate(d), rate);
        QCOMPARE(ComputeDiscount(d, 40), vb::RoundFormat(rate / 100 * 40, 2));
    }

    // The list whose percent the rate in force is read from, as DiscountRate
    // reads it, except the Discount box's while the box is not ticked: no
    // rate is taken from it then.
    void listedPercentInForce_data() {
        QTest::addColumn<QString>("client");
        QTest::addColumn<bool>("optionForm");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<std::optional<O>>("option");
        QTest::addColumn<QString>("listed");  // "Discount box", "Others" or none
        const auto none = std::optional<O>();
        const QString box = QStringLiteral("Discount box"), others = QStringLiteral("Others");
        QTest::newRow("check-box form, ticked") << "" << false << true << std::optional(O::Cash) << box;
        QTest::newRow("check-box form, not ticked") << "" << false << false << std::optional(O::Cash) << "";
        QTest::newRow("QIV check-box form, ticked")
            << "QIV" << false << true << std::optional(O::Employee) << box;
        // The box is ticked in these rows and its percent is filled in, yet nothing is listed: in
        // the option form a type with a hospital rate of its own does not read the box.
        for (const O own : {O::Cash, O::Employee, O::SeniorCitizen, O::Manufacturer, O::Cards, O::None})
            QTest::addRow("option %d: the hospital's rate", int(own))
                << "" << true << true << std::optional(own) << "";
        QTest::newRow("others") << "" << true << false << std::optional(O::Others) << others;
        QTest::newRow("no type chosen: the Discount box") << "" << true << false << none << box;
        QTest::newRow("XEF others") << "XEF" << false << false << std::optional(O::Others) << others;
        QTest::newRow("XEF no type chosen") << "XEF" << false << false << none << box;
        QTest::newRow("XEF cash") << "XEF" << false << false << std::optional(O::Cash) << "";
        // These types have a rate from the context for this client, the GSIS rates among them, so
        // no listed percent is in force.
        for (const O own : {O::Cash, O::Employee, O::SeniorCitizen, O::Manufacturer, O::None})
            QTest::addRow("QIV option %d: the hospital's rate", int(own))
                << "QIV" << true << false << std::optional(own) << "";
        QTest::newRow("QIV others") << "QIV" << true << false << std::optional(O::Others) << others;
        QTest::newRow("QIV no type: the Others percent") << "QIV" << true << false << none << others;
    }
    void listedPercentInForce() {
        QFETCH(QString, client);
        QFETCH(bool, optionForm);
        QFETCH(bool, ticked);
        QFETCH(std::optional<O>, option);
        QFETCH(QString, listed);
        DiscountContext d = hospital(client);
        d.pharmaOptDiscountType = optionForm;
        d.typeA = ticked;
        d.option = option;
        // The names of the lists stand in the percent fields themselves, so the answer says where
        // it was read from. This works because the function returns the text as it stands, without
        // reading it as a figure. No percent in force comes back as an empty optional and is
        // compared as an empty string.
        d.typeAPercent = QStringLiteral("Discount box");
        d.othersPercent = QStringLiteral("Others");
        QCOMPARE(ListedPercentInForce(d).value_or(QString()), listed);
    }

    // ---- Every rule family on one line.

    void hospitalRules_data() { addRows(hospitalCases()); }
    // The general rule is called directly and not through RecomputeDiscounts, which would choose
    // another procedure for some of these clients and options. The choice itself is tested in
    // recomputation().
    void hospitalRules() {
        QFETCH(int, index);
        checkTwice(hospitalCases()[index],
                   [](QList<AssessmentLine>& l, const DiscountContext& d) { ComputeAllDiscounts(l, d); });
    }

    void xefRules_data() { addRows(xefCases()); }
    // As above, the procedure is called by name; mark-up groups have their own procedure and their
    // own table, so no context here sets markUpGroup.
    void xefRules() {
        QFETCH(int, index);
        checkTwice(xefCases()[index],
                   [](QList<AssessmentLine>& l, const DiscountContext& d) { ComputeAllDiscountsXEF(l, d); });
    }

    void markUpRules_data() { addRows(markUpCases()); }
    void markUpRules() {
        QFETCH(int, index);
        checkTwice(markUpCases()[index],
                   [](QList<AssessmentLine>& l, const DiscountContext& d) { ComputeMarkUpDiscount(l, d); });
    }

    // A card-priced line still being typed takes its quantity from the
    // editor.
    void aCardLineBeingTypedTakesTheEditorsQuantity() {
        AssessmentLine l = cardSale(xefSale());
        // The line has no quantity yet, and the 3 comes from typedQuantity in the context. The
        // expected 108 and 27 are those of the same line with its quantity committed, so the
        // result must not depend on whether the editor has been left.
        l.quantity = 0;
        DiscountContext d = withCard(xef(O::Manufacturer));
        d.typedQuantity = 3;
        QList<AssessmentLine> lines{l};
        ComputeAllDiscountsXEF(lines, d);
        QCOMPARE(result(lines[0]), (QStringList{"108", "27", "*", "60"}));
    }

    // A quantity committed after a senior citizen's discount is charged at
    // the price before it: the unit price the rule replaced is kept.
    void theUnitPriceADiscountReplacedIsKept() {
        DiscountContext d = options(O::SeniorCitizen);
        d.vatExempt = true;
        QList<AssessmentLine> lines{sale()};
        ComputeAllDiscounts(lines, d);
        // The two prices exist side by side after the discount: 50 is charged and 56 is remembered
        // in undiscountedPrice. The second call gets the same list, because the remembered price
        // lives on the line and not in the context.
        QCOMPARE(*lines[0].unitPrice, 50.0);
        QCOMPARE(*lines[0].undiscountedPrice, 56.0);
        // Cash restores the price and forgets it.
        ComputeAllDiscounts(lines, options(O::Cash));
        QCOMPARE(*lines[0].unitPrice, 56.0);
        // The remembered price must be cleared once it has been put back. If it stayed, a later
        // restore could bring back an old price over a newer one.
        QVERIFY(!lines[0].undiscountedPrice);
    }

    // ---- Taking the discounts off.

    void removingDiscounts_data() {
        QTest::addColumn<bool>("dialysis");
        QTest::addColumn<QStringList>("first");   // a discounted line
        QTest::addColumn<QStringList>("second");  // a senior's line without VAT, discount 0
        QTest::newRow("out-patient amounts")
            << false << QStringList{"112", "", "", "56"} << QStringList{"112", "", "", "56"};
        QTest::newRow("in-patient amounts")
            << true << QStringList{"120", "", "", "56"} << QStringList{"120", "", "", "56"};
    }
    void removingDiscounts() {
        QFETCH(bool, dialysis);
        QFETCH(QStringList, first);
        QFETCH(QStringList, second);
        DiscountContext senior = options(O::SeniorCitizen);
        senior.vatExempt = true;
        // Three kinds of line go in: one with a discount, one that loses its VAT but has a
        // discount of 0, and one that must not be touched. The dialysis flag then decides which
        // stored amount comes back, the in-patient 120 or the out-patient 112.
        QList<AssessmentLine> lines{sale(), saleWith([](AssessmentLine& l) { l.seniorDiscounted = false; }),
                                    saleWith([](AssessmentLine& l) { l.amount = 99; })};
        ComputeAllDiscounts(lines, senior);
        // This checks the starting point before anything is removed: a discount of 0 with the mark
        // set. Without the mark the line would look as if no rule had priced it.
        QCOMPARE(result(lines[1]), (QStringList{"100", "0", "*", "50"}));
        // The run above covered the whole list, so the third line is replaced by a fresh one to be
        // unmarked again. The amount of 99 matches neither stored amount, so a wrong restore would
        // show.
        lines[2] = saleWith([](AssessmentLine& l) { l.amount = 99; });
        RemoveDiscounts(lines, dialysis);
        QCOMPARE(result(lines[0]), first);
        // The line without VAT is marked: it gets its VAT back too.
        QCOMPARE(result(lines[1]), second);
        // A line no rule priced keeps its figures.
        QCOMPARE(result(lines[2]), (QStringList{"99", "", "", "56"}));
    }

    // ---- Client ZUNT's employees, client QIV's GSIS prices, a fixed
    // price less the manufacturer's discount.

    void zuntEmployeePrice() {
        // Rate A becomes the unit price and is multiplied by the quantity: 2 x 12.5 = 25. The
        // discount of 3 that was already there is neither cleared nor worked out anew, but the
        // line is marked.
        QList<AssessmentLine> lines{saleWith([](AssessmentLine& l) {
                                        l.rateA = 12.5;
                                        l.discount = 3;
                                    }),
                                    sale()};
        ComputeAllDiscountsZUNT(lines);
        // The line discount stays; a line without rate A is left alone.
        QCOMPARE(result(lines[0]), (QStringList{"25", "3", "*", "12.5"}));
        QCOMPARE(result(lines[1]), (QStringList{"112", "", "", "56"}));
    }

    void gsisPrices_data() {
        QTest::addColumn<bool>("member");
        QTest::addColumn<double>("fixedPrice");
        QTest::addColumn<QStringList>("expected");
        // The member's price of 45 gives 90 for two units, the dependant's 50 gives 100; the
        // discount is what that saves against 112. A fixed price of 30 goes before both, giving 60
        // with a discount of 0. The line is not marked and its unit price stays at 56.
        QTest::newRow("member") << true << 0.0 << QStringList{"90", "22", "", "56"};
        QTest::newRow("dependant") << false << 0.0 << QStringList{"100", "12", "", "56"};
        QTest::newRow("fixed price") << true << 30.0 << QStringList{"60", "0", "", "56"};
    }
    void gsisPrices() {
        QFETCH(bool, member);
        QFETCH(double, fixedPrice);
        QFETCH(QStringList, expected);
        // The member's price in the mark-up Out column, the dependant's in
        // the manufacturer's per cent.
        AssessmentLine l = sale();
        l.markUpOut = 45;
        l.manuPercent = 50;
        l.fixedPrice = fixedPrice;
        // The second line has neither GSIS price. It must keep its 112 and an empty discount
        // rather than be priced at 0.
        QList<AssessmentLine> lines{l, sale()};
        DiscountGSISItems(lines, member);
        QCOMPARE(result(lines[0]), expected);
        QCOMPARE(result(lines[1]), (QStringList{"112", "", "", "56"}));
    }

    void fixedPriceLessManufacturersDiscount_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<double>("percent");
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("typed");
        QTest::addColumn<QStringList>("expected");
        // 2 x 50 = 100 less 10 per cent is 90. The row after it takes 3 off each of the two units:
        // 100 - 6 = 94.
        QTest::newRow("his per cent") << "900101" << 10.0 << 0.0 << 2.0 << QStringList{"90", "10", "", "56"};
        // His amount counts per unit here.
        QTest::newRow("his amount a unit")
            << "900101" << 0.0 << 3.0 << 2.0 << QStringList{"94", "6", "", "56"};
        // A typed quantity of 0 counts as one unit: 50 less 5 is 45. The 2 on the line is not used
        // as a substitute.
        QTest::newRow("nothing typed: one unit")
            << "900101" << 10.0 << 0.0 << 0.0 << QStringList{"45", "5", "", "56"};
        // The typed 3 overrules the line's quantity of 2: 3 x 50 = 150. Without a discount from
        // the manufacturer the discount is left empty, not set to 0.
        QTest::newRow("no discount of his")
            << "900101" << 0.0 << 0.0 << 3.0 << QStringList{"150", "", "", "56"};
        // With a code that is no number the line is left as it was, amount 112 and all, although
        // it has a fixed price and a per cent.
        QTest::newRow("a code of letters")
            << "AMOX500" << 10.0 << 0.0 << 2.0 << QStringList{"112", "", "", "56"};
    }
    void fixedPriceLessManufacturersDiscount() {
        QFETCH(QString, code);
        QFETCH(double, percent);
        QFETCH(double, amount);
        QFETCH(double, typed);
        QFETCH(QStringList, expected);
        AssessmentLine l = sale();
        l.code = code;
        l.fixedPrice = 50;
        l.manuPercent = percent;
        l.manuAmount = amount;
        ComputeFixedPriceLessManuDisc(l, typed);
        QCOMPARE(result(l), expected);
    }

    // ---- Which procedure a change runs.

    void recomputation_data() {
        QTest::addColumn<QString>("client");
        QTest::addColumn<bool>("optionForm");
        QTest::addColumn<bool>("markUpGroup");
        QTest::addColumn<std::optional<O>>("option");
        QTest::addColumn<int>("procedure");
        using P = DiscountProcedure;
        QTest::newRow("any client") << "" << true << false << std::optional(O::Employee) << int(P::General);
        QTest::newRow("XEF") << "XEF" << false << false << std::optional(O::Cash) << int(P::XEF);
        // The mark-up flag comes on top of the client: the same client and option run the XEF
        // procedure without it and the MarkUp procedure with it.
        QTest::newRow("XEF with mark-up groups")
            << "XEF" << false << true << std::optional(O::Cash) << int(P::MarkUp);
        QTest::newRow("ZUNT employees")
            << "ZUNT" << true << false << std::optional(O::Employee) << int(P::EmployeeZUNT);
        // The client alone does not select the employee procedure; the Employee option is needed
        // too. With cash this client goes through the general rule, which has its own cases for
        // it.
        QTest::newRow("ZUNT cash") << "ZUNT" << true << false << std::optional(O::Cash) << int(P::General);
        QTest::newRow("QIV GSIS member")
            << "QIV" << true << false << std::optional(O::Employee) << int(P::GsisMember);
        QTest::newRow("QIV GSIS dependant")
            << "QIV" << true << false << std::optional(O::Manufacturer) << int(P::GsisDependent);
        // The GSIS procedures belong to the option form. In the check-box form the Employee option
        // set here does not count.
        QTest::newRow("QIV in the check-box form")
            << "QIV" << false << false << std::optional(O::Employee) << int(P::General);
    }
    void recomputation() {
        QFETCH(QString, client);
        QFETCH(bool, optionForm);
        QFETCH(bool, markUpGroup);
        QFETCH(std::optional<O>, option);
        QFETCH(int, procedure);
        DiscountContext d = options(option, client);
        d.pharmaOptDiscountType = optionForm;
        d.markUpGroup = markUpGroup;
        QList<AssessmentLine> lines{sale()};
        // The call returns the procedure it ran, which is what is checked here; the figures are
        // covered by the tests above. The enum is compared as int because the column holds one.
        QCOMPARE(int(RecomputeDiscounts(lines, d)), procedure);
    }

    // ---- The substitute's prices.

    void substitutePrices_data() {
        QTest::addColumn<QString>("client");
        QTest::addColumn<QStringList>("buyer");
        QTest::addColumn<QList<double>>("prices");  // unit, working, in-patient, out-patient
        // The four prices are given in the order unit, working, in-patient, out-patient. A buyer
        // without any flag gets the out-patient 11.75 as unit and working price, and the
        // in-patient 12.5 stays on record.
        QTest::newRow("walk-in") << "" << QStringList{} << QList<double>{11.75, 11.75, 12.5, 11.75};
        // The substitute prices an in-patient's item from the out-patient
        // price, all but its in-patient price.
        QTest::newRow("room-class mark-up")
            << "" << QStringList{"room", "socialise"} << QList<double>{12.93, 12.925, 13.75, 12.925};
        // This client prices from the average cost instead of the selling prices: 6.2 plus the
        // room's 10 per cent is 6.82, for all four prices.
        QTest::newRow("room-class mark-up, client JAV")
            << "JAV" << QStringList{"room", "socialise"} << QList<double>{6.82, 6.82, 6.82, 6.82};
        // The agreed price replaces three of the four; the in-patient price keeps its 12.5. Both
        // flags are needed, the list being in use and the buyer belonging to it, as the row for
        // another buyer shows.
        QTest::newRow("foundation buyer")
            << "" << QStringList{"teskari", "foundation"} << QList<double>{10.5, 10.5, 12.5, 10.5};
        QTest::newRow("HMO buyer") << "" << QStringList{"hmo", "hmo buyer"}
                                   << QList<double>{41.25, 41.25, 12.5, 41.25};
        // A price list that is not the buyer's prices nothing: the next
        // rule does.
        QTest::newRow("foundation list, another buyer")
            << "" << QStringList{"teskari"} << QList<double>{11.75, 11.75, 12.5, 11.75};
        // A dialysis buyer is charged the in-patient 12.5, while the out-patient price on the line
        // remains 11.75.
        QTest::newRow("dialysis") << "" << QStringList{"dialysis"} << QList<double>{12.5, 12.5, 12.5, 11.75};
        // Mark-up groups price from rate A: 100 plus 20 per cent is 120 for in-patients, plus 30
        // per cent is 130 for out-patients. Being an in-patient chooses which of the two is
        // charged; the last row, without that flag, expects 130.
        QTest::newRow("XEF in-patient, mark-up groups")
            << "XEF" << QStringList{"in", "markup"} << QList<double>{120, 120, 120, 130};
        QTest::newRow("XEF in-patient")
            << "XEF" << QStringList{"in"} << QList<double>{12.5, 12.5, 12.5, 11.75};
        QTest::newRow("mark-up groups") << "" << QStringList{"markup"} << QList<double>{130, 130, 120, 130};
    }
    void substitutePrices() {
        QFETCH(QString, client);
        QFETCH(QStringList, buyer);
        QFETCH(QList<double>, prices);
        ItemPrices item;
        item.sellingPriceIn = 12.5;
        item.sellingPriceOut = 11.75;
        item.averageCost = 6.2;
        item.rateA = 100;
        item.markupIn = 20;
        item.markupOut = 30;
        PricingContext b;
        b.clientName = client;
        // The room's mark-up is a per cent: 11.75 plus 10 per cent is 12.925. In the first
        // room-class row the unit price is expected rounded to 12.93 while the working price keeps
        // the third decimal. The in-patient price is marked up from its own 12.5, to 13.75.
        b.roomMarkUp = buyer.contains(QLatin1String("room")) ? 10 : 0;
        b.socializePricing = buyer.contains(QLatin1String("socialise"));
        b.isTeskari = buyer.contains(QLatin1String("teskari"));
        b.foundationBuyer = buyer.contains(QLatin1String("foundation"));
        b.foundationPrice = 10.5;
        b.hasHMOMarkup = buyer.contains(QLatin1String("hmo"));
        b.hmoBuyer = buyer.contains(QLatin1String("hmo buyer"));
        b.hmoPrice = 41.25;
        b.dialysis = buyer.contains(QLatin1String("dialysis"));
        b.inPatient = buyer.contains(QLatin1String("in"));
        b.markUpGroup = buyer.contains(QLatin1String("markup"));
        const SubstitutePrices p = SubstitutePriceRule(item, b);
        QCOMPARE((QList<double>{p.unit, p.working, p.inPatient, p.outPatient}), prices);
    }

    // Client XEF's substitute takes the group's VAT out of rate A, adds
    // the cash mark-up and the VAT back.
    void substituteCashAmount() {
        MarkUpRates r;
        r.cash = 25;
        r.vat = 12;
        // Taking the VAT out and putting it back cancel each other: 100 / 1.12 x 1.25 x 1.12 =
        // 125. The result is the same with a VAT of 0, which must not upset the division. In the
        // last check 56 becomes 50, then 55, then 61.6.
        QCOMPARE(SubstituteCashAmount(100, r), 125.0);
        r.vat = 0;
        QCOMPARE(SubstituteCashAmount(100, r), 125.0);
        r.cash = 10;
        r.vat = 12;
        QCOMPARE(SubstituteCashAmount(56, r), 61.6);
    }

    // ---- What a save records.

    void classAndRate_data() {
        QTest::addColumn<QString>("client");
        QTest::addColumn<bool>("optionForm");
        QTest::addColumn<std::optional<O>>("option");
        QTest::addColumn<bool>("typed");
        QTest::addColumn<double>("fixedPrice");
        QTest::addColumn<QString>("discountClass");
        QTest::addColumn<QString>("rate");
        const auto none = std::optional<O>();
        // In the check-box form the class and percent are recorded as the texts they were chosen
        // as, so the rate is "20.00". The hospital's own rates below are numbers turned into text
        // and come out as "5" or "10".
        QTest::newRow("Discount ticked")
            << "" << false << std::optional(O::Cash) << false << 0.0 << "PW-PERSONS WITH DISABILITY DISCOUNT"
            << "20.00";
        QTest::newRow("cash") << "" << true << std::optional(O::Cash) << false << 0.0 << "CZ-CASH DISCOUNT"
                              << "5";
        QTest::newRow("employee") << "" << true << std::optional(O::Employee) << false << 0.0
                                  << "EF-EMPLOYEES` DISCOUNT- RANK & FILE"
                                  << "10";
        QTest::newRow("senior citizen")
            << "" << true << std::optional(O::SeniorCitizen) << false << 0.0 << "CF-SENIOR CITIZENS DISCOUNT"
            << "20";
        QTest::newRow("manufacturer: the card's rate")
            << "" << true << std::optional(O::Manufacturer) << false << 0.0 << "MA-MANUFACTURER`S DISCOUNT"
            << "12.5";
        // The class comes from the Others list and is recorded with its blanks; client QIV's row
        // for Others expects the same text trimmed. The rate is the card's 12.5, not the cash
        // rate.
        QTest::newRow("cards") << "" << true << std::optional(O::Cards) << false << 0.0
                               << " DR-DOCTORS COURTESY DISCOUNT "
                               << "12.5";
        // The class is the employee class handed in by the caller. A save under a typed number
        // records neither class nor rate for the same choice, as the next row shows.
        QTest::newRow("none: the employee's class, rate 0")
            << "" << true << std::optional(O::None) << false << 0.0 << "EF-EMPLOYEE CLASS"
            << "0";
        QTest::newRow("none, typed number") << "" << true << std::optional(O::None) << true << 0.0 << ""
                                            << "";
        QTest::newRow("others: the employee's class")
            << "" << true << std::optional(O::Others) << false << 0.0 << "EF-EMPLOYEE CLASS"
            << "";
        QTest::newRow("no type") << "" << true << none << false << 0.0 << "EF-EMPLOYEE CLASS"
                                 << "";
        QTest::newRow("QIV GSIS member")
            << "QIV" << true << std::optional(O::Employee) << false << 0.0 << "DG-GSIS MEMBER"
            << "8";
        // The kind of save changes the text of the class here: the typed number's save leaves off
        // the "DG-" in front, while the rate stays 8.
        QTest::newRow("QIV GSIS member, typed number")
            << "QIV" << true << std::optional(O::Employee) << true << 0.0 << "GSIS MEMBER"
            << "8";
        QTest::newRow("QIV GSIS dependant")
            << "QIV" << true << std::optional(O::Manufacturer) << false << 0.0 << "GG-GSIS DEPENDENT"
            << "4";
        QTest::newRow("QIV others, trimmed")
            << "QIV" << true << std::optional(O::Others) << false << 0.0 << "DR-DOCTORS COURTESY DISCOUNT"
            << "7.00";
        QTest::newRow("QIV none") << "QIV" << true << std::optional(O::None) << false << 0.0 << ""
                                  << "";
        // The recorded rate follows what the rule did: this client's cash sale of a fixed-price
        // item gets no discount, so 0 is saved in place of 5. The senior citizen does get one on
        // such an item and keeps 20. Under a typed number the cash rate stays 5.
        QTest::newRow("QIV cash of a fixed-price item")
            << "QIV" << true << std::optional(O::Cash) << false << 50.0 << "CZ-CASH DISCOUNT"
            << "0";
        QTest::newRow("QIV senior citizen of a fixed-price item")
            << "QIV" << true << std::optional(O::SeniorCitizen) << false << 50.0
            << "CF-SENIOR CITIZENS DISCOUNT"
            << "20";
        QTest::newRow("QIV cash of a fixed-price item, typed number")
            << "QIV" << true << std::optional(O::Cash) << true << 50.0 << "CZ-CASH DISCOUNT"
            << "5";
    }
    void classAndRate() {
        QFETCH(QString, client);
        QFETCH(bool, optionForm);
        QFETCH(std::optional<O>, option);
        QFETCH(bool, typed);
        QFETCH(double, fixedPrice);
        QFETCH(QString, discountClass);
        QFETCH(QString, rate);
        DiscountContext d = options(option, client);
        d.pharmaOptDiscountType = optionForm;
        // The box is ticked and filled in for each row, so the option-form rows also show that its
        // class and percent are ignored there. In the same way the line has a card rate
        // throughout, and it may appear only under the manufacturer's type and the cards.
        d.typeA = true;
        d.typeAClass = QStringLiteral("PW-PERSONS WITH DISABILITY DISCOUNT");
        d.typeAPercent = QStringLiteral("20.00");
        d.othersClass = QStringLiteral(" DR-DOCTORS COURTESY DISCOUNT ");
        d.othersPercent = QStringLiteral(" 7.00 ");
        AssessmentLine l = sale();
        l.cardPercent = 12.5;
        l.fixedPrice = fixedPrice;
        const ClassAndRate r = LineClassAndRate(d, l, typed ? SaveKind::Typed : SaveKind::Automatic,
                                                QStringLiteral("EF-EMPLOYEE CLASS"));
        QCOMPARE(r.discountClass, discountClass);
        QCOMPARE(r.rate, rate);
    }

    // The check-box form with the box not ticked records no class.
    void noDiscountTickedRecordsNoClass() {
        // A class is selected but typeA is not set. The employee class handed to the call must not
        // slip in as a replacement either.
        DiscountContext d = hospital();
        d.typeAClass = QStringLiteral("CZ-CASH DISCOUNT");
        const ClassAndRate r = LineClassAndRate(d, sale(), SaveKind::Automatic, QStringLiteral("EF-X"));
        QCOMPARE(r.discountClass, QString());
        QCOMPARE(r.rate, QString());
    }

    // The values of one line record, in the procedure's order.
    void lineRecord() {
        AssessmentHeader h;
        h.buyerName = QStringLiteral("CASH");
        h.patientId = QStringLiteral("ASSESS");
        h.hospNum = QStringLiteral("CASH");
        // The trailing blank here and the blanks around the GSIS number are deliberate: both texts
        // are expected in the record exactly as they stand.
        h.doctorId = QStringLiteral("D0012 ");
        h.checkerId = QStringLiteral("1001");
        h.scNumber = QStringLiteral("SC-123");
        h.gsisNumber = QStringLiteral(" G-9 ");
        h.cardNumber = QStringLiteral("DC-000123");
        h.cardTypeId = QStringLiteral("1");
        h.teskari = true;
        h.shift = 2;
        h.approver = QStringLiteral("2001");
        AssessmentLine l = sale();
        l.quantity = 2.5;
        l.amount = 140;
        l.discount = 0.5;
        l.cardPercent = 12.5;
        l.cashPrice = 51.234;
        l.fixedPrice = 0;
        DiscountContext manufacturer = options(O::Manufacturer);
        // The header is captured by reference, so the changes made to it further down take effect
        // in later calls. The line and the context are passed each time for the same reason: each
        // check varies one of them.
        auto record = [&h](const AssessmentLine& line, const DiscountContext& d,
                           SaveKind kind = SaveKind::Automatic) {
            return LineRecord(QStringLiteral("PH41"), h, line, d, kind);
        };
        // The order of this list is the contract with the stored procedure, so a value moved or
        // added in between shifts the rest. The types count too: the shift goes out as the text
        // "2", amounts as doubles, and the cash price of 51.234 rounded to 51.23.
        const QVariantList automatic = record(l, manufacturer).values(SaveKind::Automatic);
        QCOMPARE(automatic,
                 (QVariantList{"PH41",   "CASH",   "900101",    "PH",     2.5,
                               140.0,    "",       "2001",      "ASSESS", "CASH",
                               "D0012 ", 56.0,     0.5,         "12.5",   "MA-MANUFACTURER`S DISCOUNT",
                               "1001",   "SC-123", "DC-000123", "2",      "1",
                               12.5,     51.23,    0.0,         "1",      " G-9 "}));
        // The typed number's save sends the first 23, its rate as a number.
        const QVariantList typed = record(l, manufacturer, SaveKind::Typed).values(SaveKind::Typed);
        QCOMPARE(typed.size(), 23);
        QCOMPARE(typed.at(13), QVariant(QStringLiteral("12.5")));
        AssessmentLine noCard = l;
        // A missing card rate is saved differently by the two kinds: "0" under a typed number,
        // empty text under an automatic one.
        noCard.cardPercent.reset();
        QCOMPARE(record(noCard, manufacturer, SaveKind::Typed).rate, QStringLiteral("0"));
        QCOMPARE(record(noCard, manufacturer).rate, QString());

        // The card and its rate only under the manufacturer's or the card
        // type: under cash, neither the manufacturer's per cent nor the card.
        l.manuPercent = 10;
        // From here on the line has a manufacturer's per cent and a card rate of 0. Under his type
        // the card rate recorded is then his 10, and the cash price is 0 although the line still
        // holds 51.234.
        l.cardPercent = 0;
        const GlobalAssessRecord cash = record(l, options(O::Cash));
        QCOMPARE((QVariantList{cash.cardNumber, cash.cardTypeId, cash.cardRate, cash.cashPrice}),
                 (QVariantList{"", "", 0.0, 0.0}));
        const GlobalAssessRecord manu = record(l, manufacturer);
        QCOMPARE((QVariantList{manu.cardNumber, manu.cardTypeId, manu.cardRate, manu.cashPrice}),
                 (QVariantList{"DC-000123", "1", 10.0, 0.0}));
        // A line the manufacturer's own per cent discounted records that
        // per cent, not a card rate it was not discounted at.
        l.cardPercent = 12.5;
        QCOMPARE(record(l, manufacturer).cardRate, 10.0);
        // The same line under the card type records the card's 12.5. Which of the two per cents is
        // saved depends on the type chosen, not on which one is filled in.
        QCOMPARE(record(l, options(O::Cards)).cardRate, 12.5);

        // What the employee price saves is recorded while its box is ticked.
        h.employeeDiscountPH = true;
        l.markUpOut = 7.25;
        QCOMPARE(record(l, manufacturer).discount, 0.5);
        h.employeePrice = true;
        QCOMPARE(record(l, manufacturer).discount, 7.25);
        QCOMPARE(record(l, manufacturer, SaveKind::Typed).discount, 0.5);

        // The unit price saved: client ZUNT's employees at rate A, client
        // XEF's in-patient senior citizens at the in-patient price.
        l.rateA = 33.333;
        // Rate A is rounded to two decimals for the record, 33.333 to 33.33. The line's own unit
        // price of 56 is passed over in this check and in the one for client XEF.
        QCOMPARE(record(l, options(O::Employee, QStringLiteral("ZUNT"))).unitPrice, 33.33);
        DiscountContext xefSenior = options(O::SeniorCitizen, QStringLiteral("XEF"));
        xefSenior.inPatient = true;
        QCOMPARE(record(l, xefSenior).unitPrice, 60.0);
    }

    void assessmentNumbers_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<qint64>("value");  // -1: none
        QTest::newRow("automatic") << "PH57" << qint64(57);
        // Leading zeros do not count, so both forms of a number give 57. The functions that write
        // them differ: one adds no padding, the other fills up to eight digits.
        QTest::newRow("pre-numbered") << "PH00000057" << qint64(57);
        QTest::newRow("no digits") << "PH" << qint64(-1);
        // The rest of the text must consist of digits. A number is not read up to the first bad
        // character, which would make 5 of this one and 57 of the next.
        QTest::newRow("a letter") << "PH5A" << qint64(-1);
        QTest::newRow("a point") << "PH57.5" << qint64(-1);
        QTest::newRow("another department") << "SC57" << qint64(-1);
    }
    void assessmentNumbers() {
        QFETCH(QString, number);
        QFETCH(qint64, value);
        const std::optional<qint64> v = AssessmentNumberValue(number);
        // An empty optional is turned into -1 to match the column, which works because none of the
        // valid rows has a negative value. The two checks after it do not depend on the row.
        QCOMPARE(v.value_or(-1), value);
        QCOMPARE(AssessmentNumberText(57), QStringLiteral("PH57"));
        QCOMPARE(PreNumberedText(57), QStringLiteral("PH00000057"));
    }

    // The refusals before a save, in the order they are shown.
    void entryChecks_data() {
        QTest::addColumn<QList<AssessmentLine>>("entered");
        QTest::addColumn<QStringList>("prompts");
        // Each line differs from a complete one in a single field, so the prompt expected can be
        // put down to that field. Resetting the amount makes it unset, which is not the same as 0.
        AssessmentLine complete = sale();
        AssessmentLine zero = sale();
        zero.quantity = 0;
        AssessmentLine noAmount = sale();
        noAmount.amount.reset();
        AssessmentLine noCode = sale();
        noCode.code.clear();
        QTest::newRow("nothing") << QList<AssessmentLine>{} << QStringList{kNoEntries};
        QTest::newRow("complete") << QList<AssessmentLine>{complete} << QStringList{};
        // Two refusals come from one line: the first names the line by its number, the second
        // speaks of zero lines in general. With a complete line in front, the next row expects the
        // second alone.
        QTest::newRow("only a zero line") << QList<AssessmentLine>{zero}
                                          << QStringList{kIncompleteEntry + QStringLiteral(" 1"), kZeroLines};
        QTest::newRow("a zero line after a complete one")
            << QList<AssessmentLine>{complete, zero} << QStringList{kZeroLines};
        QTest::newRow("a line without an amount")
            << QList<AssessmentLine>{complete, noAmount} << QStringList{kZeroLines};
        // A line without a code is not saved, and not a zero line.
        QTest::newRow("a line without a code") << QList<AssessmentLine>{complete, noCode} << QStringList{};
    }
    void entryChecks() {
        QFETCH(QList<AssessmentLine>, entered);
        QFETCH(QStringList, prompts);
        AssessmentLines lines = MakeAssessmentLines();
        // Lines are numbered from 1, as in the prompt that names an entry, so the list index is
        // moved up by one.
        for (int i = 0; i < entered.size(); ++i) lines.line(i + 1) = entered[i];
        QStringList shown;
        // The prompts are collected in the order they are returned and compared as a list, so a
        // change of order fails the test as well as a missing prompt.
        for (const SaveMessage& m : CheckEntries(lines)) shown << m.prompt;
        QCOMPARE(shown, prompts);
    }
};

// The guiless main starts a QCoreApplication, so the tests run without a display. The moc file is
// included after it because the class with Q_OBJECT is defined in this source file and not in a
// header; without the include its meta-object code would be missing at link time.
QTEST_GUILESS_MAIN(TestAssessmentRules)
#include "tst_assessmentrules.moc"
