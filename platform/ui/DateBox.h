#pragma once

#include <QDate>
#include <QDateEdit>
#include <QString>
#include <optional>

namespace ui {

// The date box of every screen and dialog: a QDateEdit shown as
// "MM/dd/yyyy" that takes a date as people type it.
//
// The first character typed starts a new date for the whole box: the box
// shows what is typed as it is typed, and takes it on Enter, Tab, a click
// elsewhere or a command key (Alt or Ctrl with a key: the command then acts
// on the date taken).  What it takes (month first):
//   12/13/2026, 1/5/2026, 01/05/2026  month and day of one or two digits, a
//                                     year of four; "-" or "." may stand
//                                     for "/"
//   1/5/26                            a year of two digits is 2000 to 2099
//   12132026, 121326                  digits only: MMDDYYYY or MMDDYY
// Anything else (13/13/2026, 2/30/2026, 1/5/202, letters) and a date outside
// the box's range is refused with a message that names the text; the box
// then shows its date as before and keeps the focus.  It never takes a date
// other than the one typed.  A date rubbed out and left empty is refused
// the same way, the message naming the date the box keeps; Esc while
// typing gives the box its date back without a word.  Whenever the box
// takes the focus but by a click (Tab, its access key, its window opening)
// the whole date shows selected.
// Backspace and Delete edit what is being typed; the arrows, the wheel and
// the calendar step or pick as usual, once the typed text is taken.  Tab
// leaves the box: it is one stop of the tab order, not one per field.
class DateBox : public QDateEdit {
public:
    explicit DateBox(QWidget* parent = nullptr);

    // The date a typed text means, by the rules above; nothing when it is
    // not one.
    static std::optional<QDate> parseTyped(const QString& text);

    // Text typed since the box last held a date, not yet taken.
    bool isTyping() const { return typing_; }
    // Takes what is being typed, as Enter would: true when the box holds a
    // date (the one typed, or nothing was typed), false after the refusal's
    // message.
    bool takeTyped();

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    bool focusNextPrevChild(bool next) override;
    void mousePressEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    QValidator::State validate(QString& input, int& pos) const override;

private:
    void showTyped();
    // Leaves typing: the box shows its date again, all of it selected.
    void showDate();

    QString typed_;
    bool typing_ = false;
};

// A date box of a window's design, at its place in twips, with its
// calendar.
DateBox* makeDateBox(QWidget* parent, const QString& name, int left, int top, int width, int height);

}  // namespace ui
