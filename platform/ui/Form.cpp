#include "platform/ui/Form.h"

#include <optional>
#include <utility>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include "platform/ui/AccessKeys.h"
#include "platform/ui/Captions.h"

namespace ui {

namespace {

QList<Form*>& shownStack() {
    static QList<Form*> stack;
    return stack;
}

ModalHandler& modalHandler() {
    static ModalHandler handler;
    return handler;
}

QList<std::function<void()>>& resets() {
    static QList<std::function<void()>> r;
    return r;
}

// The control a shared access key moved the focus to last.
QPointer<QWidget>& reachedByKey() {
    static QPointer<QWidget> reached;
    return reached;
}

// The access key held back because the focused control refused what was
// typed in it; its press goes nowhere.
int& heldKey() {
    static int held = 0;
    return held;
}

// Enter on a push button that has the focus presses it.  Qt gives Enter
// to a button only when it is a dialog's default; pharmacists press the
// button they tabbed to with Enter as well as with Space.  A button that
// takes Enter itself (a default one) is left to do so.  A tick box that a
// shared access key reached is ticked by Enter as well.
bool pressFocusedButton(QObject* watched, FormWindow* window, const QKeyEvent* key) {
    const bool enter = (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                       (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    auto* button = enter ? qobject_cast<QAbstractButton*>(watched) : nullptr;
    if (!button || button != window->focusWidget() || !button->isEnabled()) return false;
    auto* push = qobject_cast<QPushButton*>(button);
    if (push ? push->autoDefault() || push->isDefault() : button != reachedByKey().data()) return false;
    button->click();
    return true;
}

// The access key Alt+`key` names (in small letters); null for another key.
QChar accessKeyPressed(const QKeyEvent* key) {
    if (key->modifiers() != Qt::AltModifier) return QChar();
    const int k = key->key();
    if ((k >= Qt::Key_0 && k <= Qt::Key_9) || (k >= Qt::Key_A && k <= Qt::Key_Z)) return QChar(k).toLower();
    return QChar();
}

// An Alt+letter or Alt+digit that reached a control: no access key and no
// menu took it.  It types nothing (a box would otherwise take the letter,
// as if Alt had not been held).
bool strayAltKey(const QKeyEvent* key) {
    const Qt::KeyboardModifiers m = key->modifiers() & ~Qt::KeypadModifier;
    if (!(m & Qt::AltModifier) || (m & (Qt::ControlModifier | Qt::MetaModifier))) return false;
    const int k = key->key();
    return (k >= Qt::Key_0 && k <= Qt::Key_9) || (k >= Qt::Key_A && k <= Qt::Key_Z) || !key->text().isEmpty();
}

// Key preview: a window whose KeyPreview is set sees each key before the
// control that has the focus, as on the old platform.
//
// Access keys (AccessKeys.h): a button's access key presses it, also while
// a box or the grid's cell editor has the focus; a key that several
// controls share moves the focus from one to the next.  They are taken
// here, before Qt's own shortcuts, so that the cell editor or a box never
// keeps them; an Alt+letter that no control answers is dropped.
class KeyPreviewFilter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride && watched->isWidgetType()) {
            // Claimed here, the key comes as a key press (below) instead of
            // going to Qt's shortcuts.
            auto* key = static_cast<QKeyEvent*>(event);
            auto* w = static_cast<QWidget*>(watched);
            const QChar access = accessKeyPressed(key);
            if (!qobject_cast<FormWindow*>(w->window()) || access.isNull()) return false;
            // What is typed in the focused control is entered first (once,
            // at the key's first delivery), so that the command acts on it;
            // refused, the key is held back.
            if (w == QApplication::focusWidget() && !takeTypedValue(w)) {
                heldKey() = key->key();
                key->accept();
                return true;
            }
            if (!accessKeyTargets(w->window(), access).isEmpty()) {
                key->accept();
                return true;
            }
            return false;
        }
        if (event->type() == QEvent::KeyRelease && watched->isWidgetType()) {
            if (auto* fw = qobject_cast<FormWindow*>(static_cast<QWidget*>(watched)->window()))
                fw->form().keyDone();
            return false;
        }
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
        auto* fw = qobject_cast<FormWindow*>(static_cast<QWidget*>(watched)->window());
        if (!fw) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (heldKey() && key->key() == heldKey() && !accessKeyPressed(key).isNull()) {
            heldKey() = 0;
            return true;
        }
        heldKey() = 0;
        QWidget* reached = nullptr;
        if (useAccessKey(fw, accessKeyPressed(key), &reached)) {
            reachedByKey() = reached;
            return true;
        }
        if (strayAltKey(key)) {
            // No control has the key.  A window whose answers are pictures,
            // which take no focus, marks itself (kOwnAccessKeys) and answers
            // its keys in its key handling; elsewhere the key is dropped.
            if (fw->property(kOwnAccessKeys).toBool() && !accessKeyPressed(key).isNull()) {
                // A new key, whatever address it was given.
                fw->form().keyDone();
                fw->form().previewKey(key);
            }
            return true;
        }
        // Only the first delivery of a key counts: a key the focused control
        // leaves is offered to its parents and to the window as well, and
        // must not run the window's handling twice.  The window itself sees
        // it first only when no control has the focus.  A message box shown
        // while the key was handled may have left the window without a
        // focused control by the time the key reaches it: the window
        // knows the key it has already seen.
        const QWidget* focus = QApplication::focusWidget();
        if (watched != focus && !(watched == fw && !focus)) return pressFocusedButton(watched, fw, key);
        // A key reaching the focused control is a new key, whatever address
        // it was given (the one seen before may have stood at the same).
        if (watched == focus) fw->form().keyDone();
        return fw->form().previewKey(key) || pressFocusedButton(watched, fw, key);
    }
};

void installKeyPreview() {
    static KeyPreviewFilter* filter = nullptr;
    if (!filter && qApp) {
        filter = new KeyPreviewFilter;
        qApp->installEventFilter(filter);
    }
}

}  // namespace

bool Form::previewKey(QKeyEvent* event) {
    if (event == keySeen_) return false;
    keySeen_ = event;
    unloadsAtKey_ = unloadAttempts_;
    return KeyPreview && Form_KeyDown(event);
}

void Form::keyDone() {
    keySeen_ = nullptr;
}

bool Form::triedToUnloadOn(const QKeyEvent* event) const {
    return event == keySeen_ && unloadAttempts_ != unloadsAtKey_;
}

void registerFormReset(std::function<void()> reset) {
    resets().append(std::move(reset));
}

void resetAllInstances() {
    auto all = std::move(resets());
    resets().clear();
    for (auto& r : all) r();
    shownStack().clear();
}

void setModalHandler(ModalHandler handler) {
    modalHandler() = std::move(handler);
}

Form* activeForm() {
    return shownStack().isEmpty() ? nullptr : shownStack().last();
}

QRect twipsRect(int left, int top, int width, int height) {
    return QRect(twips(left), twips(top), twips(width), twips(height));
}

void placeTwips(QWidget* widget, int left, int top, int width, int height) {
    widget->setGeometry(twipsRect(left, top, width, height));
}

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width,
                  int height) {
    auto* l = makeControl<QLabel>(parent, name, left, top, width, height);
    l->setText(caption);
    return l;
}

QGroupBox* makeFrame(QWidget* parent, const QString& name, const QString& title, int left, int top, int width,
                     int height) {
    auto* f = makeControl<QGroupBox>(parent, name, left, top, width, height);
    f->setTitle(title);
    return f;
}

QPushButton* makeLookupButton(QWidget* parent, const QString& name, int left, int top) {
    auto* b = makeControl<QPushButton>(parent, name, left, top, 315, 315);
    b->setText(QStringLiteral("..."));
    return b;
}

// ---------------------------------------------------------------------------

FormWindow::FormWindow(Form& form) : QWidget(nullptr, Qt::Window), form_(form) {
    setAttribute(Qt::WA_DeleteOnClose, false);
}

void FormWindow::closeEvent(QCloseEvent* event) {
    // The close box asks the form, as the control menu did.
    if (form_.unloading_) {
        event->accept();
        return;
    }
    event->ignore();
    form_.Unload(vbFormControlMenu);
}

bool FormWindow::event(QEvent* e) {
    return QWidget::event(e);
}

void FormWindow::keyPressEvent(QKeyEvent* event) {
    // A window that already asked to close on this Esc (and was told No)
    // is not asked twice.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && isModal() &&
        !form_.triedToUnloadOn(event)) {
        form_.Unload(vbFormControlMenu);
        return;
    }
    QWidget::keyPressEvent(event);
}

// ---------------------------------------------------------------------------

Form::Form() = default;

Form::~Form() {
    shownStack().removeAll(this);
    if (window_) {
        unloading_ = true;
        delete window_.data();
    }
}

void Form::Load() {
    if (window_) return;
    installKeyPreview();
    auto* w = new FormWindow(*this);
    w->setObjectName(formName());
    window_ = w;
    createControls(w);
    if (!pendingCaption_.isEmpty()) w->setWindowTitle(pendingCaption_);
    if (designHeightTwips_ > 0) w->resize(w->width(), twips(designHeightTwips_));
    Form_Load();
    // Form_Load may have unloaded the window again.
    if (window_) giveAccessKeys(window_);
    if (window_) fitCaptions(window_);
}

bool Form::queryClose(int mode) {
    bool cancel = false;
    Form_QueryUnload(cancel, mode);
    if (cancel) return false;
    Form_Unload(cancel);
    return !cancel;
}

bool Form::Unload(UnloadMode mode) {
    if (!window_ || unloading_) return true;
    ++unloadAttempts_;
    if (!queryClose(mode)) return false;
    destroyWindow();
    return true;
}

void Form::destroyWindow() {
    if (!window_) return;
    unloading_ = true;
    FormWindow* w = window_;
    w->hide();
    window_ = nullptr;
    shownStack().removeAll(this);
    delete w;
    unloading_ = false;
    centredOnOpener_ = false;
    // A key of this showing is never one of the next.
    keySeen_ = nullptr;
    designHeightTwips_ = 0;
    pendingCaption_.clear();
    controlsDestroyed();
}

void Form::Show() {
    Load();
    if (!window_) return;
    const bool wasVisible = window_->isVisible();
    if (!wasVisible) fitToScreen(window_);
    window_->show();
    if (!wasVisible) {
        shownStack().removeAll(this);
        shownStack().append(this);
        activate();
    }
}

void Form::Hide() {
    if (window_) window_->hide();
}

bool Form::isVisible() const {
    return window_ && window_->isVisible();
}

QString Form::Caption() const {
    return window_ ? window_->windowTitle() : pendingCaption_;
}

void Form::setCaption(const QString& caption) {
    if (window_)
        window_->setWindowTitle(caption);
    else
        pendingCaption_ = caption;
}

void Form::setClientSizeTwips(int widthTwips, int heightTwips) {
    if (window_) window_->setFixedSize(twips(widthTwips), twips(heightTwips));
}

void Form::setHeightTwips(int heightTwips) {
    // Setting a size property loads the window first, as on the old platform.
    Load();
    if (!window_) return;
    const int w = window_->width();
    window_->setFixedSize(w, twips(heightTwips));
}

int Form::heightTwips() const {
    return window_ ? window_->height() * 15 : 0;
}

void Form::activate() {
    if (window_) Form_Activate();
}

// ---------------------------------------------------------------------------
// Windows larger than the screen.
//
// The windows were drawn for a 1280 x 1024 desktop.  On a smaller one a
// window that does not fit gives up room where it has some to spare: a
// strip across it (a column, or a row) that no control lies in but frames
// and lists, which get narrower (a list scrolls what no longer shows, a
// frame gives up a strip of its own in turn); the controls beyond the strip
// move in.  Every control then stays on the screen, in its order.

namespace {

enum class Axis { Across, Down };

int lowEdge(const QRect& r, Axis a) {
    return a == Axis::Across ? r.left() : r.top();
}
int extent(const QRect& r, Axis a) {
    return a == Axis::Across ? r.width() : r.height();
}
int highEdge(const QRect& r, Axis a) {
    return lowEdge(r, a) + extent(r, a);
}
int extent(const QSize& s, Axis a) {
    return a == Axis::Across ? s.width() : s.height();
}

// The least a list or a frame keeps of itself when it gives up room.
constexpr int kLeastKept = 60;
// The room inside a frame's line that its controls keep from it.
constexpr int kFrameInset = 4;

// Frames and panels, whose controls move with them, and lists, which
// scroll: what may give up room.
bool givesRoom(const QWidget* w) {
    if (qobject_cast<const QAbstractScrollArea*>(w)) return true;
    if (qobject_cast<const QGroupBox*>(w) || qobject_cast<const QTabWidget*>(w) ||
        qobject_cast<const QStackedWidget*>(w))
        return true;
    const QMetaObject* kind = w->metaObject();
    return kind == &QWidget::staticMetaObject || kind == &QFrame::staticMetaObject;
}

QList<QWidget*> placedChildren(const QWidget* parent) {
    QList<QWidget*> out;
    for (QObject* o : parent->children()) {
        auto* c = qobject_cast<QWidget*>(o);
        // Hidden controls count: they may show later where they were put.
        if (c && !c->isWindow()) out << c;
    }
    return out;
}

std::optional<int> freeStrip(const QWidget* parent, int cut, Axis a);

// Whether `c` may give up `cut` pixels of itself.
bool givesUp(const QWidget* c, int cut, Axis a) {
    if (!givesRoom(c) || extent(c->geometry(), a) - cut < kLeastKept) return false;
    // A list scrolls; a frame gives up a strip of its own.
    return qobject_cast<const QAbstractScrollArea*>(c) || freeStrip(c, cut, a).has_value();
}

// Where `parent` has a free strip `cut` pixels wide (a column, or a row):
// one that crosses only frames and lists which lie across it whole and may
// give up room, as far as it can be from the controls on either side.
std::optional<int> freeStrip(const QWidget* parent, int cut, Axis a) {
    const int size = extent(parent->size(), a);
    if (cut <= 0) return 0;
    if (size - cut < kLeastKept) return std::nullopt;
    const QList<QWidget*> children = placedChildren(parent);
    QList<bool> gives;
    // A frame keeps the margin inside its line: a strip there would push its
    // controls onto the line.
    const int inset = qobject_cast<const QGroupBox*>(parent) ? kFrameInset : 0;
    QList<int> starts{inset, size - cut - inset};
    for (const QWidget* c : children) {
        const QRect g = c->geometry();
        gives << givesUp(c, cut, a);
        starts << lowEdge(g, a) << highEdge(g, a) << lowEdge(g, a) - cut << highEdge(g, a) - cut;
    }
    std::optional<int> best;
    int bestSlack = -1;
    for (const int from : std::as_const(starts)) {
        if (from < inset || from + cut > size - inset) continue;
        bool free = true;
        int slack = size;
        for (qsizetype i = 0; i < children.size() && free; ++i) {
            const QRect g = children.at(i)->geometry();
            const int lo = lowEdge(g, a);
            const int hi = highEdge(g, a);
            if (hi <= from)
                slack = qMin(slack, from - hi);
            else if (lo >= from + cut)
                slack = qMin(slack, lo - from - cut);
            else
                free = gives.at(i) && lo <= from && hi >= from + cut;
        }
        if (free && slack > bestSlack) {
            bestSlack = slack;
            best = from;
        }
    }
    return best;
}

void takeStrip(QWidget* parent, int cut, Axis a) {
    const std::optional<int> from = freeStrip(parent, cut, a);
    if (!from) return;
    for (QWidget* c : placedChildren(parent)) {
        QRect g = c->geometry();
        if (lowEdge(g, a) >= *from + cut) {
            g.translate(a == Axis::Across ? QPoint(-cut, 0) : QPoint(0, -cut));
            c->setGeometry(g);
        } else if (highEdge(g, a) > *from) {
            if (a == Axis::Across)
                g.setWidth(g.width() - cut);
            else
                g.setHeight(g.height() - cut);
            const bool fixed = c->minimumSize() == c->maximumSize();
            if (fixed) c->setMinimumSize(0, 0);
            c->setGeometry(g);
            if (fixed) c->setFixedSize(g.size());
            if (!qobject_cast<QAbstractScrollArea*>(c)) takeStrip(c, cut, a);
        }
    }
}

// The room a window's frame takes on the desktop, before the window shows
// its own (a title bar and thin borders).
QMargins expectedFrame(const QWidget* window) {
    if (window->isVisible()) {
        const QRect frame = window->frameGeometry();
        const QRect client = window->geometry();
        if (frame != client)
            return QMargins(client.left() - frame.left(), client.top() - frame.top(),
                            frame.right() - client.right(), frame.bottom() - client.bottom());
    }
    if (window->windowFlags() & Qt::FramelessWindowHint) return QMargins();
    const int title = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    return QMargins(4, qMax(title, 24) + 6, 4, 4);
}

}  // namespace

void fitToScreen(QWidget* window) {
    if (!window || !window->isWindow() ||
        (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    if (QLayout* layout = window->layout()) layout->activate();
    const QRect room = screen->availableGeometry().marginsRemoved(expectedFrame(window));
    const QSize size = window->size();
    if (size.width() <= room.width() && size.height() <= room.height()) return;
    if (window->layout()) {
        // A window laid out by its layout shrinks as far as its layout lets it.
        window->resize(size.boundedTo(room.size()));
        return;
    }
    const int across = qMax(0, size.width() - room.width());
    const int down = qMax(0, size.height() - room.height());
    const bool fixed = window->minimumSize() == window->maximumSize();
    QSize fitted = size;
    if (across > 0 && freeStrip(window, across, Axis::Across)) {
        takeStrip(window, across, Axis::Across);
        fitted.setWidth(size.width() - across);
    }
    if (down > 0 && freeStrip(window, down, Axis::Down)) {
        takeStrip(window, down, Axis::Down);
        fitted.setHeight(size.height() - down);
    }
    if (fitted == size) return;
    if (fixed) {
        window->setFixedSize(fitted);
    } else {
        window->setMinimumSize(window->minimumSize().boundedTo(fitted));
        window->resize(fitted);
    }
}

void centreOn(QWidget* window, const QWidget* owner) {
    // A window laid out by a layout takes its size from it as it is shown:
    // the layout sets it now, so the centring uses it.
    if (QLayout* layout = window->layout()) layout->activate();
    fitToScreen(window);
    // Client areas: the window's frame is not known before it is shown, and
    // the desktop gives both windows the same frame.
    QRect placed(QPoint(), window->size());
    // A window asked to open maximised gets its size from the window manager
    // a moment after it shows; a dialog it opens at once (the shift asked
    // after log-on) is centred on where it will stand, the screen's room.
    const QScreen* ownerScreen = owner->screen();
    const bool maximising = (owner->windowState() & Qt::WindowMaximized) && ownerScreen &&
                            owner->frameGeometry().width() < ownerScreen->availableGeometry().width();
    placed.moveCenter(maximising ? ownerScreen->availableGeometry().center() : owner->geometry().center());
    // Kept on the owner's screen where it is larger than the owner.
    if (const QScreen* screen = owner->screen()) {
        const QRect room = screen->availableGeometry();
        if (placed.right() > room.right()) placed.moveRight(room.right());
        if (placed.bottom() > room.bottom()) placed.moveBottom(room.bottom());
        if (placed.left() < room.left()) placed.moveLeft(room.left());
        if (placed.top() < room.top()) placed.moveTop(room.top());
    }
    window->setGeometry(placed);
}

namespace {
// The covers laid, each with its window, in the order the windows were shown.
QList<std::pair<QPointer<QWidget>, QPointer<QWidget>>>& windowCovers() {
    static QList<std::pair<QPointer<QWidget>, QPointer<QWidget>>> covers;
    return covers;
}
}  // namespace

void CoverWindows(bool covered, const QWidget* except) {
    const auto laid = std::exchange(windowCovers(), {});
    for (const auto& [window, cover] : laid) {
        if (cover) delete cover.data();
        // Whatever was shown meanwhile (an announcement character) goes back
        // beneath the screens it lay under; the last shown comes out on top.
        if (window && window->isVisible()) window->raise();
    }
    if (!covered) return;
    for (Form* shown : std::as_const(shownStack())) {
        QWidget* top = shown->window();
        if (!top || top == except || !top->isVisible()) continue;
        auto* cover = new QWidget(top);
        cover->setObjectName(QStringLiteral("lockCover"));
        cover->setAutoFillBackground(true);
        cover->setGeometry(top->rect());
        cover->raise();
        cover->show();
        windowCovers().append(std::make_pair(QPointer<QWidget>(top), QPointer<QWidget>(cover)));
    }
}

void ShowModal(Form& form) {
    // The window that opens this one: the one shown last, else the active
    // window of the desktop.
    QWidget* owner = nullptr;
    for (qsizetype i = shownStack().size() - 1; i >= 0 && !owner; --i) {
        Form* opener = shownStack().at(i);
        if (opener != &form && opener->isVisible()) owner = opener->window();
    }
    form.Load();
    if (!form.window_) return;
    FormWindow* w = form.window_;
    if (!owner && QApplication::activeWindow() != w) owner = QApplication::activeWindow();
    if (!w->isVisible()) fitToScreen(w);
    // A modal window opens centred on its opener, unless it placed itself
    // (the lock screen and the log-on centre themselves on the screen).
    if (owner && !w->isVisible() && (!w->testAttribute(Qt::WA_Moved) || form.centredOnOpener_)) {
        centreOn(w, owner);
        form.centredOnOpener_ = true;
    }
    w->setWindowModality(Qt::ApplicationModal);
    shownStack().removeAll(&form);
    shownStack().append(&form);

    QEventLoop loop;
    QPointer<FormWindow> guard(w);
    struct Watcher : QObject {
        QEventLoop* loop;
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::Hide && static_cast<QWidget*>(o)->isWindow()) loop->quit();
            return false;
        }
    } watcher;
    watcher.loop = &loop;
    w->installEventFilter(&watcher);
    QObject::connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);

    w->show();
    w->raise();
    w->activateWindow();
    form.activate();

    if (modalHandler() && guard && guard->isVisible()) {
        ModalHandler handler = modalHandler();
        QPointer<Form> formGuard(&form);
        // A timer's tick rather than a queued call: a tick waits while the
        // window waits for the database server (Form_Activate's statements,
        // say), as a user's keys and clicks do, so that the handler's hands
        // come after them.
        auto* tick = new QTimer(&loop);
        tick->setSingleShot(true);
        QObject::connect(tick, &QTimer::timeout, &loop, [handler, formGuard] {
            if (formGuard && formGuard->isVisible()) handler(*formGuard);
        });
        tick->start(0);
    }
    // Form_Activate may already have closed the window.
    if (guard && guard->isVisible()) loop.exec();

    if (guard) {
        guard->removeEventFilter(&watcher);
        guard->setWindowModality(Qt::NonModal);
    }
    shownStack().removeAll(&form);
    // The window beneath is activated again when a modal window over it
    // closes.
    if (Form* beneath = activeForm()) beneath->activate();
}

void paintBeforeWork(QWidget* window) {
    if (!window || !window->isVisible()) return;
    const auto exposed = [window] {
        const QWindow* handle = window->windowHandle();
        return handle && handle->isExposed();
    };
    QElapsedTimer waited;
    waited.start();
    // The display maps the window in its own time and says so by an event.
    while (!exposed() && waited.elapsed() < 1000) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (!exposed()) QThread::msleep(5);
    }
    window->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace ui
