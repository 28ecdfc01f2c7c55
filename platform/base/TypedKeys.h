#pragma once

// What a character typed, or a text pasted, into a box becomes, by the
// box's filter: every box that filters its keys (the entry grids' editors,
// the per cent boxes, the quantity and price boxes) takes them by these
// rules, whatever screen it is on.  No widget here: the paste guard
// (platform/ui/PasteGuard.h) and the boxes carry them out.

#include <QChar>
#include <QString>
#include <optional>

namespace keys {

// Which typed characters a box keeps.  Kept characters are upper-cased.
enum class KeyFilter {
    Text,    // every character
    Number,  // digits and one full stop (Backspace always works)
    Locked,  // nothing typed is kept
};

// What a character typed into a box filtered by `filter` becomes: the
// character to put in (upper-cased), or nothing when the box drops it.
// `textBeside` is the box's text without its selected text (what stays
// when the character replaces the selection): a full stop already there
// makes a second one drop.
std::optional<QChar> EditorChar(KeyFilter filter, QChar typed, const QString& textBeside);

// What a text pasted into a box filtered by `filter` becomes, by the rules
// of its typed characters (EditorChar): the text to put in, upper-cased as
// typed letters are, or the words that refuse it ("... was not pasted:
// ...").  Blanks and line breaks around the text are dropped (a copied
// spreadsheet cell ends in one).  In a figure, commas that group the digits
// before the point in threes are dropped too: "1,000.00", as the program
// shows money, is one thousand; any other comma, a sign, a currency, a
// blank, "&H" or a second point is refused, never read as some other
// figure.  A text that would make the box longer than `maxLength` (0: no
// limit) is refused rather than cut.  `textBeside` as for EditorChar.
struct PastedEntry {
    QString text;
    QString refusal;  // empty: the text is taken
};
PastedEntry PastedText(KeyFilter filter, const QString& pasted, const QString& textBeside, int maxLength);

}  // namespace keys
