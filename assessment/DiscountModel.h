#pragma once

// The discounts of a counter sale, without a widget: the rate of the
// discount type in force, and the procedures that recompute every line's
// unit price, discount and amount from the prices the item look-up gave it.
// The assessment screen describes its discount controls and the buyer in a
// DiscountContext and calls RecomputeDiscounts after every change; the cash
// screens of the transcription sales describe theirs the same way.
//
// Every rule starts from a line's gross amount (the amount before
// discounts) or its price columns, never from its discounted amount, so
// running a procedure twice gives the same figures as running it once.
// Amounts and discounts are kept to two decimals, as the cells show them.
// The rule families:
//   - the hospital's discount (ComputeAllDiscounts): supplies without a cash
//     discount, the manufacturer's discount, the senior citizen's sale
//     without VAT, and the general rule (with client QIV's GSIS and cash
//     prices, client ZUNT's manufacturer and card rule, items not marked for
//     the senior discount);
//   - client ZUNT's employee price (ComputeAllDiscountsZUNT);
//   - client QIV's GSIS member and dependent prices (DiscountGSISItems);
//   - client XEF's discounts off the gross (ComputeAllDiscountsXEF) and off
//     the mark-up groups (ComputeMarkUpDiscount), with the card price;
//   - a fixed-price item less the manufacturer's discount
//     (ComputeFixedPriceLessManuDisc).

#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "assessment/AssessmentLine.h"
#include "assessment/CashEntryVariant.h"

namespace assessment {

// The discount in force as the screen shows it, the buyer, and the
// hospital's settings the rules read.
struct DiscountContext {
    QString clientName;
    // The hospital offers its discount types as option buttons.
    bool pharmaOptDiscountType = false;

    // The check-box form: the Discount box, its class ("CF-SENIOR CITIZENS
    // DISCOUNT") and its percent as the lists show them.
    bool typeA = false;
    QString typeAClass;
    QString typeAPercent;
    // The option form: the type chosen (none when no button is selected),
    // and the Others class and percent.  The buttons keep a selection in the
    // check-box form too (the screen's clearing chooses one).
    std::optional<DiscountOption> option;
    QString othersClass;
    QString othersPercent;

    // The hospital's rates, in per cent.
    double discSenior = 0;
    double discCash = 0;
    double discEmployee = 0;
    double vatRate = 0;
    double gsisMemberRate = 0;
    double gsisDependentRate = 0;

    bool vatExempt = false;           // senior citizens buy without VAT
    bool excludeNonSenior = false;    // items not marked for it get no senior discount
    bool markUpGroup = false;         // client XEF: discounts off the mark-up groups
    bool validateCardNumber = false;  // discount cards are in use
    // Supplies get no cash discount: answers whether an item is a supply
    // (unset: nothing is a supply).
    std::function<bool(const QString& itemCode)> isSupply;

    bool dialysis = false;         // the dialysis (client BEKU: in-patient price) box
    bool inPatient = false;        // the In-Patient box
    bool cardNumberGiven = false;  // a card number is in the card box
    // The number in the cell editor: the quantity of a line still being
    // typed.
    double typedQuantity = 0;

    bool isClient(const char* code) const { return clientName == QLatin1String(code); }
    bool chosen(DiscountOption o) const { return option == o; }
};

// A percent as its list shows it ("20.00", "20.00%", " 7.00 "): the figure
// it is written as (mdlMain::PercentFigure; an empty text is none).  A text
// that is no figure ("1.#INF", "Infinity", "&H64", "-5") gives no discount:
// the screen's Apply and the save refuse it in words (ListedPercentInForce).
double PercentOf(const QString& text);
// The percent text of a list that the rate of the discount in force is read
// from (DiscountRate): the Discount box's percent while the box is ticked,
// the Others percent, or the Discount box's where the option form has no
// type chosen; nothing when the rate in force is one of the hospital's own.
std::optional<QString> ListedPercentInForce(const DiscountContext& d);

// The rate (per cent) of the discount type in force: the Discount box's
// percent in the check-box form; in the option form the hospital's rate of
// the type (client QIV: the GSIS rates for its member and dependent types),
// 0 for None, the Others percent for Others.
double DiscountRate(const DiscountContext& d);
// The discount of one price at that rate, to two decimals.
double ComputeDiscount(const DiscountContext& d, double price);

// The hospital's discount on every line (the rule families above).  A line
// whose discount base is 0 or less (an empty line) keeps its figures.
void ComputeAllDiscounts(QList<AssessmentLine>& lines, const DiscountContext& d);
// The rate a line's discount card gives it under the Cards or the
// Manufacturer type with a card in the box (0: none, and the type's own
// rate applies).  The line is discounted at it, and saved and reported
// with it.
double CardRateApplied(const AssessmentLine& line, const DiscountContext& d);
// Every discounted line (marked, or with a discount above 0) back to its
// undiscounted amount (the in-patient amount with the dialysis box ticked,
// else the out-patient amount) and unit price; discount and mark emptied.
void RemoveDiscounts(QList<AssessmentLine>& lines, bool dialysis);
// Client ZUNT's employees: every line with a rate A at that rate.  The line
// discounts are left as they are.
void ComputeAllDiscountsZUNT(QList<AssessmentLine>& lines);
// Client QIV: every line at its GSIS member price (`member`) or dependent
// price; a fixed-price line at its fixed price without a discount.
void DiscountGSISItems(QList<AssessmentLine>& lines, bool member);
// A fixed-price line under the manufacturer's discount, for `typed` units
// (1 when 0): the fixed price less the manufacturer's per cent, or else his
// amount per unit.  Only a line whose code reads as a number other than 0.
void ComputeFixedPriceLessManuDisc(AssessmentLine& line, double typed);
// Client XEF: the discounts of the type in force off each line's gross
// amount, with VAT added on what is left (none for senior citizens).
void ComputeAllDiscountsXEF(QList<AssessmentLine>& lines, const DiscountContext& d);
// Client XEF with mark-up groups: each line at its rate A plus the mark-up
// of its group for the type in force; the difference to the gross amount is
// the line's discount.
void ComputeMarkUpDiscount(QList<AssessmentLine>& lines, const DiscountContext& d);

// Which procedure a recomputation ran.
enum class DiscountProcedure { General, EmployeeZUNT, GsisMember, GsisDependent, XEF, MarkUp };
// The one recomputation every change of the lines or of the discount calls:
// client XEF by its mark-up groups or off the gross; client ZUNT's employee
// type at the employees' price; client QIV's GSIS types at the GSIS prices;
// every other choice by ComputeAllDiscounts.
DiscountProcedure RecomputeDiscounts(QList<AssessmentLine>& lines, const DiscountContext& d);

}  // namespace assessment
