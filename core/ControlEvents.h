#pragma once

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

// Events of one control handled by its window, as the old controls raised
// them to their form (KeyDown of a text box, MouseMove or Click of an image).
// The handler returns true when it consumed the event.
namespace controlevents {

class Filter : public QObject {
public:
    using Handler = std::function<bool(QEvent*)>;
    Filter(QObject* parent, Handler handler)
        : QObject(parent), handler_(std::make_shared<const Handler>(std::move(handler))) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // A handler may unload the window, and with it the control and this
        // filter: it runs on a reference of its own.
        const std::shared_ptr<const Handler> handler = handler_;
        return (*handler)(event);
    }

private:
    std::shared_ptr<const Handler> handler_;
};

// Calls `handler` for every event `control` receives.
inline void on(QWidget* control, Filter::Handler handler) {
    control->installEventFilter(new Filter(control, std::move(handler)));
}

// Calls `handler` for every key pressed in `control`.
inline void onKeyDown(QWidget* control, std::function<bool(QKeyEvent*)> handler) {
    on(control, [handler = std::move(handler)](QEvent* e) {
        return e->type() == QEvent::KeyPress && handler(static_cast<QKeyEvent*>(e));
    });
}

// A press of Enter (either key).
inline bool isEnter(const QKeyEvent* e) {
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

// Enter in `control` runs `run`, and the key goes no further.
inline void onEnter(QWidget* control, std::function<void()> run) {
    onKeyDown(control, [run = std::move(run)](QKeyEvent* e) {
        if (!isEnter(e)) return false;
        run();
        return true;
    });
}

// Moves the focus to `next` as the Tab key would (for an Enter that walks
// the boxes of a window): the window then shows where the focus is, as it
// does after a Tab, on a button as on a box.
inline void focusByKey(QWidget* next) {
    if (!next) return;
    next->window()->setAttribute(Qt::WA_KeyboardFocusChange);
    next->setFocus(Qt::TabFocusReason);
    next->update();
}

// Letters typed into `box` arrive upper-cased (what is pasted stays as it
// is), as the code and number boxes have always taken them.
inline void upperCaseTyping(QLineEdit* box) {
    onKeyDown(box, [box](QKeyEvent* e) {
        const QString typed = e->text();
        if (typed.isEmpty() || !typed.at(0).isPrint() ||
            (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        const QString upper = typed.toUpper();
        if (upper == typed) return false;
        if (!box->isReadOnly()) box->insert(upper);
        return true;
    });
}

// Selects the whole text of `box` whenever it gets the focus.
inline void selectAllOnFocus(QLineEdit* box) {
    on(box, [box](QEvent* e) {
        // After the focus has come: a click would otherwise place the cursor
        // over the selection.
        if (e->type() == QEvent::FocusIn) QTimer::singleShot(0, box, [box] { box->selectAll(); });
        return false;
    });
}

}  // namespace controlevents
