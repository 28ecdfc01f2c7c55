#pragma once

// Text put into a box other than by typing it.  A box whose keys are
// filtered (a quantity, a price, a per cent) would otherwise take through
// the clipboard what its filter refuses when typed: "1,000.00" or
// "PHP 12.50" read later as 1 or as nothing, "&H7FFFFFFF" as 2147483647.
// With a guard, a paste is taken by the box's own rule (the rule of its
// typed keys), and what the rule refuses is refused in words.

#include <QString>
#include <functional>

#include "platform/ui/MsgBox.h"

class QAction;
class QLineEdit;

namespace ui {

// What a box makes of a pasted text: the text to put in place of its
// selection, or, when `refusal` is not empty, the words that say why
// nothing was put in.
struct Pasted {
    QString text;
    QString refusal;
    int style = vbExclamation;  // the refusal's icon
};
// A box's rule for a pasted text (the clipboard's text as it stands).
using PasteRule = std::function<Pasted(const QString& pasted)>;

// Takes every way of putting text into `box` other than typing through
// `rule`: Ctrl+V and Shift+Insert (the platform's paste keys), the context
// menu's Paste, a middle click that pastes the selection, and text dropped
// on the box from elsewhere.  What the rule takes replaces the selection,
// as a paste does; what it refuses is told ("MESSAGE", the rule's icon) and the
// box keeps its text.  A read-only box takes no paste, as it takes no
// typing.  The guard lives and dies with the box.
void guardPaste(QLineEdit* box, PasteRule rule);

// The box's text without its selected text: what stays when a typed or
// pasted text replaces the selection.
QString textBeside(const QLineEdit& box);

// Whether `action` is the Paste of a line edit's own context menu.
bool isPasteAction(const QAction& action);

}  // namespace ui
