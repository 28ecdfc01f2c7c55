#pragma once

// The prices a counter-assessment line carries before any discount, by the
// buyer's class, the hospital's settings and the client: the unit price
// shown, the working price the amount is computed from, the in-patient and
// out-patient prices kept for a change of buyer class, the cash price, client
// XEF's cash columns, the mark-up group rates and client QIV's GSIS prices.
// Plain functions of the item's prices and the buyer as the screen shows it;
// the item look-up applies them to the item it found, ApplyPrice re-prices
// every line when the employee price is switched.

#include <QList>
#include <QString>

#include "assessment/AssessmentLine.h"

namespace db {
class Connection;
}

namespace assessment {

// The item's prices from the drug catalogue.
struct ItemPrices {
    double sellingPriceIn = 0;   // SPI
    double sellingPriceOut = 0;  // SPO
    double averageCost = 0;      // client JAV prices socialised lines from it
    double rateA = 0;            // base rate of the mark-up groups
    double markupIn = 0;         // per cent on rate A
    double markupOut = 0;
};

// The buyer and the settings the rules read.
struct PricingContext {
    QString clientName;
    bool socializePricing = false;  // room-class mark-up on registered patients
    bool isTeskari = false;         // the foundation's price list is in use
    bool hasHMOMarkup = false;      // the HMO price list is in use
    bool markUpGroup = false;
    // The patient's room-class mark-up in per cent (the mark-up label);
    // 0 while none is shown.
    double roomMarkUp = 0;
    bool foundationBuyer = false;  // a Teskari patient, or the Teskari box ticked
    bool hmoBuyer = false;
    double foundationPrice = 0;  // the item on the foundation's list (0: none)
    double hmoPrice = 0;         // the item on the HMO list
    bool dialysis = false;       // the dialysis (client BEKU: in-patient price) box
    bool inPatient = false;
    bool cashTypeChosen = false;  // the Cash discount type
};

// Two decimals, as the price cells show them.
double PriceFigure(double value);

// Unit Price: the first rule that applies.  A foundation (HMO) price list in
// use prices its own buyers only; any other buyer goes on to the next rule.
struct UnitPrice {
    double value = 0;
    bool asGiven = false;  // client TURZO: the catalogue's figure, not rounded
};
UnitPrice UnitPriceRule(const ItemPrices& item, const PricingContext& buyer);

// The working, in-patient and out-patient prices.  A foundation or HMO
// buyer gets the list price as working price only: the in-patient and
// out-patient prices are not written (left as the line held them).
struct WorkingPrices {
    double working = 0;
    Figure inPatient;
    Figure outPatient;
};
WorkingPrices WorkingPriceRule(const ItemPrices& item, const PricingContext& buyer);

// The five rates of the item's mark-up group, in per cent; all 0 when the
// item belongs to none.
struct MarkUpRates {
    double cash = 0;
    double employee = 0;
    double seniorIn = 0;
    double seniorOut = 0;
    double vat = 0;
};
// The item's cash price and cash discount per unit (client XEF); 0 when the
// item has none.
struct CashAmounts {
    double amount = 0;
    double discount = 0;
};

// Cash Price (column 21).  `markUpOut` is the line's mark-up Out column
// (the catalogue's out-patient mark-up the look-up wrote); `discCash` and
// `vatRate` are the hospital's cash discount and VAT in per cent.
double CashPriceRule(const ItemPrices& item, const PricingContext& buyer, const MarkUpRates& rates,
                     double markUpOut, double discCash, double vatRate);

// Writes what the mark-up group and client XEF's cash columns give a line,
// after its unit price is set: the five rates (mark-up groups only) and the
// cash amount and discount (client XEF only).
void ApplyMarkUpColumns(AssessmentLine& line, const ItemPrices& item, const PricingContext& buyer,
                        const MarkUpRates& rates, const CashAmounts& cash);

// Client QIV: the GSIS member and dependent prices (into the mark-up Out and
// manufacturer % columns) off the out-patient price, on the item's mark-up
// amount when it has one, and the out-patient amount at the unit price.
void ApplyGsisPrices(AssessmentLine& line, double sellingPriceOut, double memberRate, double dependentRate,
                     double markUpAmount);

// Re-prices every line with a code for the buyer class: the in-patient price
// with In-Patient ticked, else the item's mark-up In with Employee Price
// ticked, else the out-patient price; with Employee Price the mark-up Out
// column takes what the employee saves against the out-patient price.
// Gross amounts, discounts and totals are left to the caller.
void ApplyPrice(QList<AssessmentLine>& lines, bool inPatient, bool employeePrice);

// Every line with a code at its in-patient price (`inPatientPrice`) or its
// out-patient price, as unit and working price, its amount and gross amount
// at that price (the dialysis box re-prices the lines so before the
// discounts are taken again).
void PriceAtPatientPrice(QList<AssessmentLine>& lines, bool inPatientPrice);

// The four prices of a substitute item, picked on a stock shortfall, in one
// pass: unit price (two decimals), working, in-patient and out-patient
// price.  The substitute keeps to its own table: the room-class mark-up
// prices an in-patient's substitute from the out-patient price (but its
// in-patient price), and the foundation and HMO lists give the in-patient
// price from SPI.  A foundation (HMO) price list in use prices its own
// buyers only; any other buyer goes on to the next case.
struct SubstitutePrices {
    double unit = 0;
    double working = 0;
    double inPatient = 0;
    double outPatient = 0;
};
SubstitutePrices SubstitutePriceRule(const ItemPrices& item, const PricingContext& buyer);
// Client XEF's cash amount per unit of a substitute under the mark-up
// groups: rate A without the group's VAT, plus the CASH mark-up, with the
// VAT added back; two decimals.
double SubstituteCashAmount(double rateA, const MarkUpRates& rates);

// ---- The price lists behind the rules.

// "Inventory..Pharma_GetMarkUp": the item's mark-up group rates.
MarkUpRates GetMarkUp(db::Connection& connection, const QString& itemCode);
// "Inventory..Pharma_GetCashAmount": the item's cash price and discount.
CashAmounts GetCashAmount(db::Connection& connection, const QString& itemCode);

}  // namespace assessment
