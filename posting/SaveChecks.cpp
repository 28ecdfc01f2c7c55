/*
 * Tests a dispensing save's lines in memory and words the refusals. The checks read only lines
 * marked as checked, show nothing themselves and leave the reaction to the caller; with no such
 * line, none of them objects.
 */
#include "posting/SaveChecks.h"

#include "platform/base/VbValues.h"

namespace posting {

bool HasLargeAmount(const QList<CheckedLine>& lines) {
    for (const CheckedLine& l : lines)
        if (l.checked && l.amount > 5000.00) return true;
    return false;
}

// Empty stock is tested before a shortage, so each gets its own text: stock 0 with 5 issued
// reports no stocks left, stock 3 with 5 reports too little, and stock 5 with 5 passes.
std::optional<QString> StockRefusal(const QList<CheckedLine>& lines) {
    for (const CheckedLine& l : lines) {
        if (!l.checked) continue;
        if (l.stock <= 0)
            return l.description +
                   QStringLiteral(
                       " has no stocks left. The system can't process the specified item. Please Cancel / "
                       "Delay Item.");
        if (l.stock < l.issued)
            return l.description +
                   QStringLiteral(
                       " ==> Stock is not available to fill Prescription. Please enter quantity not greater "
                       "than the stock onhand.");
    }
    return std::nullopt;
}

bool HasZeroValue(const QList<CheckedLine>& lines) {
    for (const CheckedLine& l : lines)
        if (l.checked && (l.issued == 0 || l.amount == 0)) return true;
    return false;
}

// vb::Str puts a blank before a positive number, hence the two spaces in the message.
QString InactiveLineMessage(int line) {
    return QStringLiteral("Drug in line ") + vb::Str(line) + QStringLiteral(" was set to inactive.") +
           QLatin1Char('\n') +
           QStringLiteral("Please refer to pharmacy warehouse staff or choose another drug.");
}

}  // namespace posting
