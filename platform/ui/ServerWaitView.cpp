#include "platform/ui/ServerWaitView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <deque>

#include "platform/db/ServerWait.h"
#include "platform/ui/IdleTracker.h"

namespace ui {

namespace {

QList<QPointer<QStatusBar>>& toldBars() {
    static QList<QPointer<QStatusBar>> bars;
    return bars;
}

QPointer<QLabel>& waitNote() {
    static QPointer<QLabel> note;
    return note;
}

// The window the pharmacist works in: the modal screen or dialog, else the
// active window.
QWidget* windowInFront() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return QApplication::activeWindow();
}

bool hasShownBar(const QWidget* window) {
    const QList<QStatusBar*> bars = window->findChildren<QStatusBar*>();
    return std::any_of(bars.begin(), bars.end(), [](const QStatusBar* bar) { return bar->isVisible(); });
}

// A screen without a status bar of its own stands in front of the main
// window's, and may cover it (a screen moved to the desktop's foot): the
// words stand in a strip of their own at the screen's foot, just below it
// where the desktop has room, else over its lowest part, whole on the
// desktop either way.  It takes no key, click or focus.
void showNote(QWidget* window, const QString& text) {
    QPointer<QLabel>& note = waitNote();
    if (!note) {
        note = new QLabel;
        note->setObjectName(QStringLiteral("lblServerWait"));
        note->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
        note->setAttribute(Qt::WA_ShowWithoutActivating);
        note->setAttribute(Qt::WA_TransparentForMouseEvents);
        note->setFrameStyle(QFrame::Panel | QFrame::Raised);
        note->setAutoFillBackground(true);
        note->setMargin(4);
    }
    note->setFont(window->font());
    note->setText(text);
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    const QRect room = screen ? screen->availableGeometry() : window->frameGeometry();
    const QRect frame = window->frameGeometry();
    QRect placed(QPoint(), note->sizeHint());
    placed.setWidth(qMin(room.width(), qMax(placed.width(), frame.width())));
    placed.moveTopLeft(QPoint(frame.left(), frame.bottom() + 1));
    if (placed.bottom() > room.bottom()) placed.moveBottom(qMin(room.bottom(), frame.bottom()));
    if (placed.right() > room.right()) placed.moveRight(room.right());
    if (placed.left() < room.left()) placed.moveLeft(room.left());
    if (placed.top() < room.top()) placed.moveTop(room.top());
    note->setGeometry(placed);
    note->show();
    note->raise();
}

void indicate(bool waiting) {
    // Nobody is idle while the program keeps them waiting.
    IdleTracker::instance().setWaiting(waiting);
    if (waiting) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const QString& text = db::ServerWait::awaited() == db::ServerWait::Awaited::OtherProgram
                                  ? kFolderWaitText
                                  : kServerWaitText;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible()) continue;
            for (QStatusBar* bar : w->findChildren<QStatusBar*>()) {
                if (!bar->isVisible()) continue;
                bar->showMessage(text);
                toldBars() << bar;
            }
        }
        QWidget* front = windowInFront();
        if (front && front->isVisible() && !hasShownBar(front)) showNote(front, text);
        return;
    }
    for (const QPointer<QStatusBar>& bar : std::as_const(toldBars()))
        if (bar && (bar->currentMessage() == kServerWaitText || bar->currentMessage() == kFolderWaitText))
            bar->clearMessage();
    toldBars().clear();
    // Hidden, not closed: the wait's end still holds what comes to the
    // windows, a close among it.
    if (QLabel* note = waitNote()) note->hide();
    QApplication::restoreOverrideCursor();
}

bool isTyping(QEvent::Type type) {
    return type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::InputMethod;
}

// The window a held event went to: its widget's, or the widget shown in the
// system's window it came to.
QWidget* windowOf(QObject* to) {
    if (to->isWidgetType()) return static_cast<QWidget*>(to)->window();
    if (!to->isWindowType()) return nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (static_cast<QObject*>(w->windowHandle()) == to) return w;
    return nullptr;
}

// Where a window takes keys: the widget with the focus in it.
QWidget* focusIn(QWidget* window) {
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus->window() == window) return focus;
    return window->focusWidget() ? window->focusWidget() : window;
}

// The modal window that keeps `window` from taking input now, if any.
QWidget* blockerOf(QWidget* window) {
    QWidget* modal = QApplication::activeModalWidget();
    if (!window || !modal) return nullptr;
    for (QWidget* w = window; w; w = w->parentWidget())
        if (w == modal) return nullptr;
    return modal;
}

QList<QPointer<QWidget>> shownWindows() {
    QList<QPointer<QWidget>> shown;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) shown << w;
    return shown;
}

// A click or a turn of the wheel held during a wait: its values, from which
// the event is made when it is handed on.  (Qt's events of the pointer share
// their points with the pointer's state, which the events after them
// change.)
class KeptPointer : public QEvent {
public:
    static constexpr QEvent::Type kType = QEvent::Type(QEvent::User + 0x5702);
    explicit KeptPointer(const QSinglePointEvent& e)
        : QEvent(kType),
          kind(e.type()),
          position(e.position()),
          scenePosition(e.scenePosition()),
          globalPosition(e.globalPosition()),
          button(e.button()),
          buttons(e.buttons()),
          modifiers(e.modifiers()),
          device(e.pointingDevice()) {
        if (kind == QEvent::Wheel) {
            const auto& w = static_cast<const QWheelEvent&>(e);
            pixelDelta = w.pixelDelta();
            angleDelta = w.angleDelta();
            phase = w.phase();
            inverted = w.inverted();
            source = w.source();
        }
    }
    std::unique_ptr<QEvent> made() const { return madeAt(position, scenePosition); }
    // The same, for the system's window of `window` (a menu that stands).
    std::unique_ptr<QEvent> madeFor(const QWidget& window) const {
        const QPointF at = window.mapFromGlobal(globalPosition);
        return madeAt(at, at);
    }
    const QEvent::Type kind;

private:
    std::unique_ptr<QEvent> madeAt(QPointF at, QPointF inWindow) const {
        if (kind == QEvent::Wheel)
            return std::make_unique<QWheelEvent>(at, globalPosition, pixelDelta, angleDelta, buttons,
                                                 modifiers, phase, inverted, source, device);
        return std::make_unique<QMouseEvent>(kind, at, inWindow, globalPosition, button, buttons, modifiers,
                                             device);
    }
    QPointF position, scenePosition, globalPosition;
    Qt::MouseButton button;
    Qt::MouseButtons buttons;
    Qt::KeyboardModifiers modifiers;
    const QPointingDevice* device;
    QPoint pixelDelta, angleDelta;
    Qt::ScrollPhase phase = Qt::NoScrollPhase;
    bool inverted = false;
    Qt::MouseEventSource source = Qt::MouseEventNotSynthesized;
};

// What is held of an event during a wait.  A key is made anew, not the
// system's own, so that the widget it is handed to asks the shortcuts
// first, as for a key typed then.
std::unique_ptr<QEvent> keep(const QEvent& event) {
    switch (event.type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            const auto& k = static_cast<const QKeyEvent&>(event);
            return std::make_unique<QKeyEvent>(k.type(), k.key(), k.modifiers(), k.nativeScanCode(),
                                               k.nativeVirtualKey(), k.nativeModifiers(), k.text(),
                                               k.isAutoRepeat(), quint16(k.count()));
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            return std::make_unique<KeptPointer>(static_cast<const QSinglePointEvent&>(event));
        default:
            return std::unique_ptr<QEvent>(event.clone());
    }
}

// Hands on the keys and clicks held during a wait as if they were made now:
// one at a time, in the order they came, each once the one before has been
// answered.  So a key that opens a dialog (a picker) or a menu has the keys
// typed after it go to that dialog or menu, as they would had the program
// not waited, and a key whose answer waits for the server again has the
// rest wait with it.  A message box (a failure, a question) takes none of
// the keys typed before it appeared, whatever opened it: they wait until it
// is closed, and go to the window they were typed into.  Keys and clicks
// held for a window that has closed meanwhile belong to nobody: they are
// dropped, never handed to the window that took its place.
class HeldInput : public QObject {
public:
    static HeldInput& instance() {
        static HeldInput* h = new HeldInput;
        return *h;
    }
    bool holds() const { return !held_.empty(); }
    void take(db::ServerWait::HeldInput held) {
        for (auto& [to, event] : held) {
            if (!to) continue;
            QWidget* window = windowOf(to);
            // Closed before the wait was over.
            if (window && !window->isVisible()) continue;
            held_.push_back({to, window, window != nullptr, std::move(event)});
        }
        watchClosings(!held_.empty());
        later(0);
    }

protected:
    bool event(QEvent* event) override {
        if (event->type() != kHandOn) return QObject::event(event);
        pending_ = false;
        handOn();
        return true;
    }
    // A window closed while input held for it waits: that input is dropped.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide && !event->spontaneous() && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow()) {
            std::erase_if(held_, [watched](const Held& h) { return h.window == watched; });
            if (held_.empty()) watchClosings(false);
        }
        return false;
    }

private:
    struct Held {
        QPointer<QObject> to;
        // The window it was made in, while it stands (`inWindow`: it was
        // made in one).
        QPointer<QWidget> window;
        bool inWindow = false;
        std::unique_ptr<QEvent> event;
    };
    static constexpr QEvent::Type kHandOn = QEvent::Type(QEvent::User + 0x5701);
    // How often held input looks again whether the box that keeps its
    // window from taking it has been closed; how many times (10 ms apart)
    // it waits for a dialog opened by the key before to take the focus.
    static constexpr int kLookAgainMs = 50;
    static constexpr int kActivationLooks = 100;

    HeldInput() = default;

    void watchClosings(bool on) {
        if (on == watching_) return;
        watching_ = on;
        if (on)
            qApp->installEventFilter(this);
        else
            qApp->removeEventFilter(this);
    }

    void later(int ms) {
        if (held_.empty() || pending_) return;
        pending_ = true;
        if (ms == 0) {
            QCoreApplication::postEvent(this, new QEvent(kHandOn));
            return;
        }
        QTimer::singleShot(ms, this, [this] {
            pending_ = false;
            handOn();
        });
    }

    // Whether `modal` was opened by input handed on: it was not shown when
    // the outermost hand-over in progress began.
    bool openedByHeld(QWidget* modal) const {
        return !shownAtHandOver_.empty() && !shownAtHandOver_.front().contains(modal);
    }

    void handOn() {
        // A wait holds it all again; its end goes on from here.
        while (!db::ServerWait::holding() && !held_.empty()) {
            Held& first = held_.front();
            if (!first.to || (first.inWindow && !first.window)) {
                held_.pop_front();
                continue;
            }
            QObject* to = first.to;
            const bool typing = isTyping(first.event->type());
            QWidget* window = first.window;
            if (QWidget* menu = QApplication::activePopupWidget()) {
                // A menu a key before opened takes what comes after it as it
                // takes what is made while it stands: the keys, and a click,
                // which beside it closes it and is not taken.
                if (!typing) {
                    std::unique_ptr<QEvent> click;
                    if (first.event->type() == KeptPointer::kType)
                        click = static_cast<const KeptPointer&>(*first.event).madeFor(*menu);
                    held_.pop_front();
                    if (!click || !menu->windowHandle()) continue;
                    later(0);
                    QCoreApplication::sendEvent(menu->windowHandle(), click.get());
                    return;
                }
                to = menu->focusWidget() ? menu->focusWidget() : menu;
            } else if (QWidget* modal = blockerOf(window)) {
                if (!openedByHeld(modal) || qobject_cast<QMessageBox*>(modal)) {
                    later(kLookAgainMs);
                    return;
                }
                // A click on a window behind the dialog does nothing.
                if (!typing) {
                    held_.pop_front();
                    continue;
                }
                if (QApplication::activeWindow() != modal && activationLooks_ < kActivationLooks) {
                    ++activationLooks_;
                    later(10);
                    return;
                }
                to = focusIn(modal);
            } else if (typing && window && to->isWindowType()) {
                to = focusIn(window);
            }
            activationLooks_ = 0;
            const std::unique_ptr<QEvent> event = first.event->type() == KeptPointer::kType
                                                      ? static_cast<const KeptPointer&>(*first.event).made()
                                                      : std::move(first.event);
            held_.pop_front();
            // The next one comes also in the loop of a dialog this one opens.
            later(0);
            shownAtHandOver_.push_back(shownWindows());
            QCoreApplication::sendEvent(to, event.get());
            shownAtHandOver_.pop_back();
            return;
        }
        if (held_.empty()) watchClosings(false);
    }

    std::deque<Held> held_;
    bool pending_ = false;
    bool watching_ = false;
    int activationLooks_ = 0;
    // The windows shown as each hand-over in progress began, the outermost
    // first.
    std::vector<QList<QPointer<QWidget>>> shownAtHandOver_;
};

}  // namespace

void showServerWaits() {
    db::ServerWait::setIndicator(indicate);
    db::ServerWait::setInputHandling(
        {keep, [](db::ServerWait::HeldInput held) { HeldInput::instance().take(std::move(held)); }});
}

bool inputHeld() {
    return HeldInput::instance().holds() || db::ServerWait::holding();
}

}  // namespace ui
