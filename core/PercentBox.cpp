#include "core/PercentBox.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "core/ControlEvents.h"
#include "platform/base/TypedKeys.h"
#include "platform/ui/PasteGuard.h"

namespace mdlMain {

namespace {

// A key typed for `box`: a character the figure rule takes goes on its way,
// one it refuses is dropped.
bool keepToFigures(QLineEdit* box, QKeyEvent* e) {
    const QString typed = e->text();
    if (typed.isEmpty() || !typed.at(0).isPrint()) return false;  // Backspace, Enter, the moving keys
    if ((e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) || box->isReadOnly()) return false;
    if (typed.size() == 1)
        return !keys::EditorChar(keys::KeyFilter::Number, typed.at(0), ui::textBeside(*box));
    // Several characters in one key (an input method): what the rule takes.
    for (const QChar ch : typed)
        if (const std::optional<QChar> kept =
                keys::EditorChar(keys::KeyFilter::Number, ch, ui::textBeside(*box)))
            box->insert(QString(*kept));
    return true;
}

void guardPastes(QLineEdit* box) {
    ui::guardPaste(box, [box](const QString& pasted) {
        const keys::PastedEntry taken =
            keys::PastedText(keys::KeyFilter::Number, pasted, ui::textBeside(*box), box->maxLength());
        return ui::Pasted{taken.text, taken.refusal};
    });
}

}  // namespace

void MakePercentBox(QLineEdit* box) {
    controlevents::onKeyDown(box, [box](QKeyEvent* e) { return keepToFigures(box, e); });
    guardPastes(box);
}

void MakePercentBox(QComboBox* list) {
    QLineEdit* box = list->lineEdit();
    if (!box) return;
    guardPastes(box);
    controlevents::onKeyDown(list, [box](QKeyEvent* e) {
        // The paste keys reach the box's guard.
        if (e->matches(QKeySequence::Paste)) {
            QCoreApplication::sendEvent(box, e);
            return true;
        }
        return keepToFigures(box, e);
    });
}

}  // namespace mdlMain
