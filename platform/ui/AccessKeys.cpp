#include "platform/ui/AccessKeys.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <algorithm>

namespace ui {

namespace {

// The controls of `window` in its tab order, each with its place.
QHash<const QWidget*, int> tabPlaces(QWidget* window) {
    QHash<const QWidget*, int> places;
    int place = 0;
    for (QWidget* w = window->nextInFocusChain(); w && w != window && !places.contains(w);
         w = w->nextInFocusChain())
        places.insert(w, place++);
    return places;
}

// Where the raw caption's key letter goes: the index of the first letter or
// digit of the caption not in `taken`; -1 when every one is.
qsizetype freeLetter(const QString& caption, const QSet<QChar>& taken) {
    for (qsizetype i = 0; i < caption.size(); ++i) {
        const QChar c = caption.at(i);
        if (c == QLatin1Char('&')) {
            ++i;  // "&&" draws one "&"
            continue;
        }
        if (c.isLetterOrNumber() && !taken.contains(c.toLower())) return i;
    }
    return -1;
}

// Gives each caption without a key the first free letter; `captions` are
// read and written through the two functions, `taken` holds the keys of
// the captions' neighbours.
template <class T, class Get, class Set>
void giveKeys(const QList<T>& items, QSet<QChar> taken, Get get, Set set) {
    for (const T& item : items) {
        for (const QChar key : accessKeysOf(get(item))) taken.insert(key);
    }
    for (const T& item : items) {
        QString caption = get(item);
        if (caption.isEmpty() || !accessKeyOf(caption).isNull()) continue;
        const qsizetype at = freeLetter(caption, taken);
        if (at < 0) continue;
        taken.insert(caption.at(at).toLower());
        caption.insert(at, QLatin1Char('&'));
        set(item, caption);
    }
}

// The entries of a menu (or the titles of a menu bar) as they stand.
void giveMenuKeys(QWidget* menu) {
    QList<QAction*> entries;
    for (QAction* a : menu->actions())
        if (!a->isSeparator() && a->isVisible()) entries << a;
    giveKeys(entries, {}, [](QAction* a) { return a->text(); }, [](QAction* a, const QString& t) { a->setText(t); });
}

// A menu's entries show and change their captions as the session goes
// (by client, by rights): each menu gives its keys as it opens.
void giveKeysOnOpening(QMenu* menu) {
    static const char* const kWatched = "ui_accessKeysOnOpening";
    if (menu->property(kWatched).toBool()) return;
    menu->setProperty(kWatched, true);
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] {
        giveMenuKeys(menu);
        for (QAction* a : menu->actions())
            if (a->menu()) giveKeysOnOpening(a->menu());
    });
}

QString captionOf(const QWidget* w) {
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
    if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
    if (auto* g = qobject_cast<const QGroupBox*>(w)) return g->title();
    return QString();
}

// The control a frame's key gives the focus to: the frame itself when it
// has a tick box, else the first control inside it in the tab order.
QWidget* frameFocus(QGroupBox* frame) {
    if (frame->isCheckable()) return frame;
    for (QWidget* w = frame->nextInFocusChain(); w && w != frame; w = w->nextInFocusChain()) {
        if (w->window() != frame->window()) continue;
        if (!frame->isAncestorOf(w)) continue;
        if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) return w;
        if (w == frame->window()) break;
    }
    return nullptr;
}

}  // namespace

QList<QChar> accessKeysOf(const QString& caption) {
    QList<QChar> keys;
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != QLatin1Char('&')) continue;
        if (caption.at(i + 1) != QLatin1Char('&') && !keys.contains(caption.at(i + 1).toLower()))
            keys << caption.at(i + 1).toLower();
        ++i;
    }
    return keys;
}

QChar accessKeyOf(const QString& caption) {
    const QList<QChar> keys = accessKeysOf(caption);
    return keys.isEmpty() ? QChar() : keys.first();
}

QAbstractButton* AccessKeyTarget::button() const {
    return qobject_cast<QAbstractButton*>(owner);
}

void giveAccessKeys(QWidget* window) {
    if (!window) return;
    // The keys of the window's other controls and of its menu bar's titles
    // are taken: they all answer Alt in the same window.
    QSet<QChar> taken;
    QList<QMenuBar*> bars;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window) continue;
        // A menu bar hidden at first is shown by the window later.
        if (auto* bar = qobject_cast<QMenuBar*>(w)) {
            bars << bar;
            for (QAction* a : bar->actions())
                for (const QChar key : accessKeysOf(a->text())) taken.insert(key);
            continue;
        }
        if (!w->isVisibleTo(window)) continue;
        if (qobject_cast<QPushButton*>(w)) continue;
        const QString caption = captionOf(w);
        for (const QChar key : accessKeysOf(caption)) taken.insert(key);
    }
    taken.remove(QChar());
    // Buttons in the tab order: the ones shown first, then the hidden ones
    // (which the window may show later) with what is left.
    const QHash<const QWidget*, int> places = tabPlaces(window);
    QList<QPushButton*> shown, hidden;
    // A button with a picture beside its caption gets a key as any other;
    // one with a picture alone has no caption to mark.
    for (QPushButton* b : window->findChildren<QPushButton*>())
        if (b->window() == window) (b->isVisibleTo(window) ? shown : hidden) << b;
    const auto inTabOrder = [&places](const QPushButton* a, const QPushButton* b) {
        return places.value(a, INT_MAX) < places.value(b, INT_MAX);
    };
    std::stable_sort(shown.begin(), shown.end(), inTabOrder);
    std::stable_sort(hidden.begin(), hidden.end(), inTabOrder);
    const auto text = [](QPushButton* b) { return b->text(); };
    const auto setText = [](QPushButton* b, const QString& t) { b->setText(t); };
    giveKeys(shown, taken, text, setText);
    for (QPushButton* b : std::as_const(shown))
        for (const QChar key : accessKeysOf(b->text())) taken.insert(key);
    taken.remove(QChar());
    giveKeys(hidden, taken, text, setText);
    for (QMenuBar* bar : std::as_const(bars)) {
        giveMenuKeys(bar);
        for (QAction* a : bar->actions())
            if (a->menu()) giveKeysOnOpening(a->menu());
    }
}

QList<AccessKeyTarget> accessKeyTargets(QWidget* window, QChar key) {
    QList<AccessKeyTarget> targets;
    if (!window || key.isNull()) return targets;
    key = key.toLower();
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window || !w->isVisible() || !w->isEnabled()) continue;
        if (!accessKeysOf(captionOf(w)).contains(key)) continue;
        QWidget* focus = nullptr;
        if (qobject_cast<QAbstractButton*>(w))
            focus = w;
        else if (auto* l = qobject_cast<QLabel*>(w))
            focus = l->buddy();
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            focus = frameFocus(g);
        if (!focus || !focus->isVisible() || !focus->isEnabled()) continue;
        const bool known = std::any_of(targets.cbegin(), targets.cend(),
                                       [focus](const AccessKeyTarget& t) { return t.focus == focus; });
        if (!known) targets.append(AccessKeyTarget{w, focus});
    }
    const QHash<const QWidget*, int> places = tabPlaces(window);
    std::stable_sort(targets.begin(), targets.end(), [&](const AccessKeyTarget& a, const AccessKeyTarget& b) {
        return places.value(a.focus, INT_MAX) < places.value(b.focus, INT_MAX);
    });
    return targets;
}

bool useAccessKey(QWidget* window, QChar key, QWidget** reached) {
    const QList<AccessKeyTarget> targets = accessKeyTargets(window, key);
    if (targets.isEmpty()) return false;
    if (targets.size() == 1) {
        const AccessKeyTarget& only = targets.first();
        if (QAbstractButton* button = only.button()) {
            if (button->focusPolicy() != Qt::NoFocus) button->setFocus(Qt::ShortcutFocusReason);
            // Leaving a cell editor may have changed the window (a line
            // committed, the button disabled): only a button still there
            // and enabled is pressed.
            if (button->isVisible() && button->isEnabled()) button->click();
        } else {
            only.focus->setFocus(Qt::ShortcutFocusReason);
        }
        return true;
    }
    // The next of them after the control that has the focus, round to the
    // first.
    const QHash<const QWidget*, int> places = tabPlaces(window);
    QWidget* focus = window->focusWidget();
    const int here = focus ? places.value(focus, -1) : -1;
    const AccessKeyTarget* next = &targets.first();
    for (const AccessKeyTarget& t : targets) {
        if (places.value(t.focus, INT_MAX) > here) {
            next = &t;
            break;
        }
    }
    next->focus->setFocus(Qt::ShortcutFocusReason);
    if (reached) *reached = next->focus;
    return true;
}

QEvent::Type TakeTypedEvent::kind() {
    static const auto registered = QEvent::Type(QEvent::registerEventType());
    return registered;
}

bool takeTypedValue(QWidget* control) {
    if (!control) return true;
    TakeTypedEvent take;
    QCoreApplication::sendEvent(control, &take);
    return take.isAccepted();
}

}  // namespace ui
