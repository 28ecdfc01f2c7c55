#pragma once

// What every charge screen does when the pharmacist commits a quantity on a
// line of its entry grid: compare it with the stock on hand, let the
// pharmacist proceed, pick a substitute or cancel through the stock prompt,
// confirm an unusually large line, and log the stock prompt's answer when
// the charge is saved.  One call per commit:
//
//     records::QuantityLine line{description, quantity, stock, unitPrice};
//     records::QuantityRules rules;
//     rules.substitute = [&](const QString& code, records::QuantityLine& l) { ...put the item on the row...
//     }; const records::QuantityOutcome out = records::CommitQuantity(line, rules); if (out.answer !=
//     records::QuantityAnswer::Refused) row.choiceColumn = out.logChoice; if (out.answer ==
//     records::QuantityAnswer::Commit) ...write the quantity and the amount...

#include <QString>
#include <functional>

namespace records {

// The refusal the screens show when the hospital does not allow dispensing
// beyond the stock on hand (client XEF with the zero-on-hand option).
inline const QString kStockRefusal = QStringLiteral(
    "Stock is not available to fill Prescription. Please enter quantity not greater than the stock onhand.");

// The line as the screen shows it.
struct QuantityLine {
    QString description;     // shown by the large-line confirmation
    double quantity = 0;     // the typed quantity
    double stockOnHand = 0;  // the line's stock column (an empty cell is 0)
    double unitPrice = 0;    // the price the large-line check multiplies by
};

// How one screen runs the protocol.
struct QuantityRules {
    // The screens of client XEF with the zero-on-hand option refuse a
    // quantity beyond the stock instead of asking (nine of the charge
    // screens; the others always ask).
    bool refuseBeyondStock = true;
    // The refusal's wording (the take-home screen has its own).
    QString refusalMessage = kStockRefusal;
    // Screens without the large-line confirmation turn this off.
    bool confirmLargeLine = true;
    // Puts the picked substitute (an item code; a generic picker's answer
    // is already turned into one) on the screen's row and on `line` (its
    // stock and the unit price it is now charged at).  Answers whether the
    // commit goes on; false abandons the entry (for example "Drug code not
    // found!").  Without it a picked substitute abandons the entry.
    std::function<bool(const QString& itemCode, QuantityLine& line)> substitute;
};

enum class QuantityAnswer {
    Commit,   // write the quantity (and the amount) on the row
    Abandon,  // the quantity is not written; the cell editor keeps the typed text
    Refused,  // refused beyond the stock: nothing is written, not even the answer
};

struct QuantityOutcome {
    QuantityAnswer answer = QuantityAnswer::Commit;
    // What the row's choice column receives at the end of this commit: the
    // stock prompt's answer text, or "" when this commit raised no stock
    // prompt (so the column holds the answer of the row's last commit).
    QString logChoice;
    bool stockPromptShown = false;
    bool substituted = false;
    bool largeLineConfirmed = false;
};

// The thresholds of the large-line confirmation: more than 100 units, or
// more than 5000.00 (exactly 100 units or exactly 5000.00 pass).
constexpr double kLargeQuantity = 100;
constexpr double kLargeAmount = 5000.00;
bool IsLargeLine(double quantity, double unitPrice);

// Runs the protocol for one commit of a quantity.  Only the answers of this
// commit's prompts count: a Cancel given to an earlier line never skips the
// large-line confirmation of this one.  A database failure of the picker or
// the substitute passes on to the caller, which reports it.
QuantityOutcome CommitQuantity(QuantityLine& line, const QuantityRules& rules);

// Logs the stock prompt's answer of one posted line (after its stock-card
// posting, inside the save): the answer text, the item code, the quantity
// and the stock as the grid cells show them, and the session's employee.
// Lines without an answer are not logged (nothing happens for "").
void LogChoice(const QString& choice, const QString& itemCode, const QString& quantity, const QString& stock);

}  // namespace records
