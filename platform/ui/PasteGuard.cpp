#include "platform/ui/PasteGuard.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>

#include "platform/ui/MsgBox.h"

namespace ui {

// By its name where Qt gives one, else by its caption (the menu's key names
// follow a tab).
bool isPasteAction(const QAction& action) {
    return action.objectName() == QLatin1String("edit-paste") ||
           action.text().section(QLatin1Char('\t'), 0, 0) == QLineEdit::tr("&Paste");
}

namespace {

class PasteGuard : public QObject {
public:
    PasteGuard(QLineEdit* box, PasteRule rule) : QObject(box), box_(box), rule_(std::move(rule)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != box_) return false;
        switch (event->type()) {
            case QEvent::KeyPress:
                if (!static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) return false;
                paste(QGuiApplication::clipboard()->text(QClipboard::Clipboard));
                return true;
            case QEvent::MouseButtonRelease:
                // Where the platform keeps a selection, a middle click pastes it.
                if (static_cast<QMouseEvent*>(event)->button() != Qt::MiddleButton ||
                    !QGuiApplication::clipboard()->supportsSelection())
                    return false;
                paste(QGuiApplication::clipboard()->text(QClipboard::Selection));
                return true;
            case QEvent::ContextMenu:
                showMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
                return true;
            case QEvent::Drop:
                return drop(static_cast<QDropEvent*>(event));
            default:
                return false;
        }
    }

private:
    void paste(const QString& text) {
        if (box_->isReadOnly()) return;
        // The rule may show a message, and its answer may unload the box's
        // window: the box is held by a guarded pointer.
        const QPointer<QLineEdit> box = box_;
        const Pasted taken = rule_(text);
        if (!taken.refusal.isEmpty()) {
            MsgBox(taken.refusal, taken.style, QStringLiteral("MESSAGE"));
            return;
        }
        if (box) box->insert(taken.text);
    }

    // The box's own menu, its Paste going through the rule.
    void showMenu(const QPoint& at) {
        QMenu* menu = box_->createStandardContextMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        for (QAction* action : menu->actions()) {
            if (!isPasteAction(*action)) continue;
            QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
            QObject::connect(action, &QAction::triggered, this,
                             [this] { paste(QGuiApplication::clipboard()->text(QClipboard::Clipboard)); });
        }
        menu->popup(at);
    }

    // Text dragged from elsewhere goes in where it is dropped; text moved
    // within the box is the box's own.
    bool drop(QDropEvent* e) {
        if (e->source() == box_ || !e->mimeData()->hasText()) return false;
        e->acceptProposedAction();
        if (box_->isReadOnly()) return true;
        box_->deselect();
        box_->setCursorPosition(box_->cursorPositionAt(e->position().toPoint()));
        box_->setFocus(Qt::MouseFocusReason);
        paste(e->mimeData()->text());
        return true;
    }

    QLineEdit* box_;
    PasteRule rule_;
};

}  // namespace

void guardPaste(QLineEdit* box, PasteRule rule) {
    box->installEventFilter(new PasteGuard(box, std::move(rule)));
}

QString textBeside(const QLineEdit& box) {
    QString beside = box.text();
    if (box.hasSelectedText()) beside.remove(box.selectionStart(), box.selectedText().size());
    return beside;
}

}  // namespace ui
