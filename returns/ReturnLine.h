#pragma once

// The lines of the return screens (in-patient frmReturn, out-patient
// frmReturnOP), their grid and the rules of line entry that need no widget.
//
// Grid columns (no fixed column; 30 lines):
//   0 Charge Slip   1 Code   2 Product Description   3 Qty. Issued
//   4 Quantity   5 Stock   6 Amount   7 Remarks, 8, 9 (hidden, unused)
//   10 the amount charged for one unit on the slip (hidden)   11 (hidden)
//   12 Orig Amount
// Only Code, Quantity and, on the out-patient screen, Charge Slip take the
// editor; typed characters are kept in Quantity only (Code and Charge Slip
// are always picked from lists).

#include <QString>

#include "posting/EntryLayout.h"
#include "posting/EntryLines.h"

namespace returns {

using posting::Figure;

enum class ReturnScreen { InPatient, OutPatient };

struct ReturnLine {
    QString chargeSlip;   // the slip the medicine was issued under
    QString code;         // item code as stored
    QString description;  // "NAME DESCRIPTION"
    Figure qtyIssued;     // what the slip issued and may still be given back
    Figure quantity;      // returned (credit memo) or corrected (adjustment slip)
    Figure stock;         // on hand at the session's location
    Figure amount;        // quantity x unitAmount, to the cent
    Figure unitAmount;    // the amount charged for one unit on the slip
    Figure origAmount;    // the amount kept beside Amount
};

using ReturnLines = posting::LineTable<ReturnLine>;

// The grid of each screen (widths in units of the grid's width / 12 on the
// in-patient screen, / 16 on the out-patient screen).
posting::EntryLayout ReturnLayout(ReturnScreen screen);
ReturnLines MakeReturnLines();

inline constexpr int kReturnLines = 30;

// The row check: a quantity above 0, a charge slip and a code.  (A line
// that shows nothing from Code on is blank and never saves.)
bool CanSaveReturnLine(const ReturnLine& line);

// The first line (1 to 30) holding this item of this charge slip (both
// trimmed); 0 when none does.  The current line counts too.
int DrugPosition(const ReturnLines& lines, const QString& code, const QString& chargeSlip);

// In-patient: some line names a charge slip and a code while both its
// quantity and its amount are 0.
bool InvalidRow(const ReturnLines& lines);

// Some line with a code has a quantity of 0, or an amount that is empty or
// 0 (the save's zero-value check).
bool HasZeroValueLine(const ReturnLines& lines);

// The amount of a quantity at the unit amount, to the cent.
double ReturnAmount(double quantity, double unitAmount);

// The quantity typed on a line: accepted, or refused with its message.
enum class QuantityCheck { Accepted, MoreThanIssued, ZeroNotAllowed };
QuantityCheck CheckReturnQuantity(ReturnScreen screen, double issued, double typed);

inline const QString kMoreThanIssued = QStringLiteral("Quantity returned is greater than quantity issued.");
inline const QString kZeroNotAllowed = QStringLiteral("Quantity 0 is not allowed.");

// "Drug code is already in line 3."
QString DuplicateLineMessage(int line);

}  // namespace returns
