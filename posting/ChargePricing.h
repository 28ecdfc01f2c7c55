#pragma once

// The prices of a manual charge line, without a widget: the out-patient and
// the in-patient price rules, and the line amount.  The rules are tried in
// order and the first whose condition holds prices the line.  Conditions
// that need the database come as functions, asked only when their rule is
// reached, so a line priced by an earlier rule costs no query.

#include <QString>
#include <functional>

#include "posting/EntryLines.h"

namespace posting {

// An item's prices at the location it was searched at, as the drug
// catalogue gives them; percentages as whole numbers.
struct ItemPrices {
    double sellingPriceIn = 0;
    double sellingPriceOut = 0;
    double averageCost = 0;
    double rateA = 0;     // base rate of the mark-up group
    double rateB = 0;     // company rate
    double markupIn = 0;  // per cent on rate A
};

// A condition or a price that needs the database.
using Ask = std::function<bool()>;
using AskPrice = std::function<double()>;

// What the out-patient rules look at.
struct OutPatientPricing {
    bool opdPrice = false;           // the hospital charges out-patients the selling price out
    Ask accountForOutPrice;          // the account's company is priced at the selling price out
    bool markUpGroup = false;        // prices are rate A plus the item's mark-up
    bool companyRateClient = false;  // client KVLH: company patients pay rate B
    Ask patientHasNoCompany;         // the patient is charged to no company
    bool foundation = false;         // the foundation's price list is in use
    Ask foundationPatient;           // the patient is sponsored by the foundation
    AskPrice foundationPrice;        // the item's foundation price
};

// Rule 1 the selling price out; 2 the same for an out-price company; 3 the
// mark-up group; 4 rate B of a company patient (client KVLH); 5 the
// foundation price of a sponsored patient; 6 the selling price in.  The
// percentage d comes off the price of every rule but 3 (the unit price of
// rule 3 is rate A plus the mark-up, to two decimals).
struct OutPatientPrice {
    int rule = 6;
    double unitPrice = 0;       // column 8
    double referencePrice = 0;  // column 12: the price the override offers as the old one
    // The unit price is shown with two decimals (the mark-up group's price);
    // the others show the number as it comes.
    bool unitPriceTwoDecimals = false;
};
OutPatientPrice PriceOutPatient(const OutPatientPricing& rules, const ItemPrices& item, double percent = 0);

// The substitute picked at the stock prompt is priced in an order of its
// own: after the two out-price rules the foundation option decides when it
// is on (rule 3: the foundation price for a sponsored patient, the selling
// price in for anyone else), then the mark-up group (4), the company rate
// (5) and the selling price in (6).  A sponsored patient's line keeps the
// reference price it had (referenceKept).
struct SubstitutePrice : OutPatientPrice {
    bool referenceKept = false;
};
SubstitutePrice PriceOutPatientSubstitute(const OutPatientPricing& rules, const ItemPrices& item,
                                          double percent = 0);

// What the in-patient rules look at.
struct InPatientPricing {
    bool socializePricing = false;   // in-patient prices carry the room-class mark-up
    double roomMarkUp = 0;           // the admission's room-class mark-up, per cent
    bool averageCostClient = false;  // client JAV: the mark-up goes on the average cost
    bool markUpGroup = false;
    bool companyRateClient = false;  // client KVLH
    Ask patientHasNoCompany;
    bool foundation = false;
    Ask foundationPatient;
    AskPrice foundationPrice;
};

// Rule 1 average cost plus the room mark-up (client JAV) and 2 the selling
// price in plus the room mark-up, both to two decimals and both prices the
// same; 3 the mark-up group (rate A plus the item's mark-up, to two
// decimals); 4 rate B of a company patient (client KVLH); 5 the foundation
// price of a sponsored patient; 6 the selling price in.  Rules 3 to 6 keep
// the selling price in as the second price.  Without a room mark-up the
// socialized rules do not apply.
struct InPatientPrice {
    int rule = 6;
    double unitPrice = 0;    // column 8 ("MarkUpIn")
    double secondPrice = 0;  // column 9 ("MarkUpOut"): the override's old price
    // Which of the two prices show two decimals: the socialized prices both,
    // the mark-up group's unit price; the others show the number as it comes.
    bool unitPriceTwoDecimals = false;
    bool secondPriceTwoDecimals = false;
};
InPatientPrice PriceInPatient(const InPatientPricing& rules, const ItemPrices& item);

// The amount of a line: the quantity times the fixed charge when the item
// has one, else times the unit price, to two decimals.  Nothing while the
// quantity is not above 0 (the line keeps the amount it had).
Figure LineAmount(const Figure& quantity, const Figure& unitPrice, const Figure& fixedCharge);
// The amount of a quantity the pharmacist commits: the quantity, whatever
// its sign, times the fixed charge or else the unit price, to two decimals.
double CommittedAmount(double quantity, const Figure& unitPrice, const Figure& fixedCharge);

}  // namespace posting
