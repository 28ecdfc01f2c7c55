#pragma once

// Access keys (Alt and the underlined letter of a caption).
//
// Every push button and menu entry is reached from the keyboard: one whose
// caption marks no key gets the first letter of its caption that no other
// control of its window (no other entry of its menu) has taken.
//
// Where several controls of a window share a key, each press of it moves
// the focus to the next of them in the tab order, and Enter presses the
// button (or ticks the box) it reached, as the desktop has it for a shared
// key.  A key that only one control has presses that button, or gives the
// focus to the control a label or a frame stands for.

#include <QChar>
#include <QEvent>
#include <QList>
#include <QString>

class QAbstractButton;
class QWidget;

namespace ui {

// The key a caption marks, in small letters ("&Print" gives 'p', "A&&B"
// none); a null QChar when it marks none.
QChar accessKeyOf(const QString& caption);
// Every key a caption marks.  A caption may mark more than one letter
// ("&E&xit" marks 'e' and 'x'), as the desktop draws it: each of them
// reaches the control.
QList<QChar> accessKeysOf(const QString& caption);

// Gives the push buttons and the menu bar's titles of `window` that mark no
// key the first free letter of their caption, and the entries of each of
// its menus as the menu opens (Form::Load runs it on every window).
void giveAccessKeys(QWidget* window);

// A control that a key reaches: the control whose caption marks it, and the
// control that takes the focus (a label's buddy, a frame's first control).
struct AccessKeyTarget {
    QWidget* owner = nullptr;
    QWidget* focus = nullptr;
    QAbstractButton* button() const;
};

// The shown, enabled controls of `window` whose key is `key`, in the tab
// order of the controls that take the focus.
QList<AccessKeyTarget> accessKeyTargets(QWidget* window, QChar key);

// What pressing Alt+`key` does in `window`: false when no control has the
// key.  `reached` is set to the control a shared key moved the focus to.
bool useAccessKey(QWidget* window, QChar key, QWidget** reached = nullptr);

// Before an access key acts, the control that has the focus enters a value
// typed into it and not yet entered, as Enter would enter it (a quantity in
// the entry grid's cell editor, a date being typed), so that the command
// acts on it: a button that waited for the value is enabled by then.  Such a
// control handles this event: it enters the value, and ignores the event
// when it refused the value (having said why), so that the command does not
// act.  A control with nothing typed leaves the event accepted.
class TakeTypedEvent : public QEvent {
public:
    TakeTypedEvent() : QEvent(kind()) { setAccepted(true); }
    static QEvent::Type kind();
};

// Asks `control` to take what is typed in it: true when a command may act.
bool takeTypedValue(QWidget* control);

// A window whose answers are pictures, which take no focus and so have no
// access keys of their own, sets this property (true) on its window: an
// Alt+letter that no control has then comes to its key handling
// (Form_KeyDown) instead of being dropped.
inline constexpr char kOwnAccessKeys[] = "ownAccessKeys";

}  // namespace ui
