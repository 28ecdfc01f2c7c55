#pragma once

// The pricing of a request line: the unit price (column 9), the two price
// bases kept beside it (20 out-patient, 21 in-patient), and the amount
// (column 7) at the load, at the quantity commit, after an item
// replacement and at the in-patient screen's Out-Patient Price switch.
// Prices are computed when a line is written and never read from the
// catalogue again.

#include <QString>
#include <optional>

#include "requests/RequestLine.h"

namespace requests {

class RequestLines;

// The catalogue's prices of the item just found (Drug.Invent); mark-ups
// are percentages.
struct ItemPrices {
    double sellingPriceIn = 0;
    double sellingPriceOut = 0;
    double averageCost = 0;
    double rateA = 0;  // base rate of the mark-up group
    double rateB = 0;  // company rate
    double markupIn = 0;
    double markupOut = 0;
};

// What the client's rules need besides the item.
struct PricingRules {
    QString clientName;
    bool markUpGroup = false;  // gMarkUpGroup: rate A plus the mark-up
    // In-patient screen: gSocializePricing and the room-class mark-up the
    // load showed (lblMarkUp).
    bool socializePricing = false;
    double roomMarkUp = 0;
    // Client KVLH prices a company's patient at rate B: the client is KVLH
    // and the patient's company is not blank (HasBlankCompany False).
    bool companyPriced = false;
};

// The out-patient mark-up-group price is written "######0.00" at the load
// and "#######0.00" elsewhere (the same text).
enum class PricingPlace { Load, Later };

struct LinePrices {
    CellFigure unitPrice;  // 9
    CellFigure priceOut;   // 20
    CellFigure priceIn;    // 21
};

// In-patient: the room-class price (on the average cost for client JAV)
// while socialized pricing has a mark-up, else the mark-up-group price,
// else rate B for a company patient of client KVLH, else the in-patient
// selling price.  Column 21 repeats the unit price.
LinePrices InPatientPrices(const ItemPrices& item, const PricingRules& rules);
// Out-patient, with the account's out-patient price flag: the mark-up-group
// price (on the out-patient or in-patient mark-up), else rate B for a
// company patient of client KVLH, else the out-patient or in-patient
// selling price.  Column 21 holds the in-patient selling price.
LinePrices OutPatientPrices(const ItemPrices& item, const PricingRules& rules, bool outPrice,
                            PricingPlace place);

// The amount at the load: quantity x the fixed charge when the item has
// one, else quantity x the unit price just written.
CellFigure AmountAtLoad(RequestScreen screen, double quantity, double fixedCharge,
                        const CellFigure& unitPrice, bool markUpGroup);
// The amount at the quantity commit: quantity x the fixed charge, else
// quantity x the line's price (CommitPrice); a zero amount shows "0.00".
CellFigure AmountAtCommit(double quantity, double fixedCharge, double price);
// A line's new amount from its quantity and price (the quantity commit, an
// item replacement, the Out-Patient Price switch, a price change).  While
// the line's senior-citizen discount is on it stays on: the new amount is
// the one before the discount (column 15) and the line charges it less the
// percentage the discount was taken at, so the mark, the charge and a later
// put-back agree.
void SetLineAmount(RequestLine& line, const CellFigure& amount);
// The price the quantity commit and the switch multiply: the out-patient
// price (column 20) while the in-patient screen's Out-Patient Price box is
// ticked, else the unit price (column 9).
double CommitPrice(const RequestLine& line, bool outPatientPriceTicked);
// After an item replacement, only while the issued quantity is above 0:
// the commit's amount with the new item's fixed charge.  Nothing: the
// amount keeps its text.
std::optional<CellFigure> AmountAfterReplacement(const RequestLine& line, bool outPatientPriceTicked);
// The in-patient screen's Out-Patient Price switch reprices every open
// line with a code as the quantity commit does (the issued quantity, the
// fixed charge when there is one); cancelled and delayed lines keep "XXX".
void RepriceForOutPatientPrice(RequestLines& lines, bool ticked);

}  // namespace requests
