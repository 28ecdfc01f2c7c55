#pragma once

// The rules of the charge screens' shell (EntryForm) that need no widget.

#include <QString>
#include <QtGlobal>

namespace posting {

// The questions of the shell, as the pharmacists know them.
inline const QString kUnsavedEntryPrompt = QStringLiteral("You have unsaved entry.  Do you wish to exit?");
inline const QString kClearLinePrompt = QStringLiteral("Are you sure to delete the request?");
// A command on the current line (Cancel Request, Delay Request, By-Pass,
// Discontinue) where that line is empty: nothing is done.
inline const QString kEmptyLine = QStringLiteral("There is nothing on this line.");

// A command that saves, while line `line` holds a value typed into the
// column headed `heading` and not entered: "Line 2: the code 30012 has not
// been entered.  Press Enter to look it up, or clear it."  The column is
// named by its heading in small letters, without its abbreviations ("Dosage
// Frq." is the dosage); `lookup`: Enter looks the value up, else it enters
// it.
QString NotEnteredMessage(int line, const QString& heading, const QString& typed, bool lookup);

// Whether a double-click may change the price of a line with this item
// code.  Client NQBTZ allows it for item "14004" only, whatever the
// hospital's setting says; the setting itself is left as it is.
bool PriceOverrideAllowed(const QString& clientName, bool allowPriceChange, const QString& itemCode);

// The VIP label's next background colour (colour values as the program
// writes them, 0x00BBGGRR): light red, red, dark red, darker red, and round
// again; any other colour starts the round.
quint32 NextVipColour(quint32 colour);

}  // namespace posting
