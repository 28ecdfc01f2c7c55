#pragma once

// The pieces the report dialogs share: their date pickers, the "PER SHIFT"
// box over the shift list, and the keys of the dialogs that are typed
// through (Enter moves on, letters in capitals, no apostrophe).

#include <QDate>
#include <QString>
#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace ui {
class Form;
}

namespace reportdialogs {

// A report dialog's window: a fixed-size dialog with a close box, its size
// in twips, its title (empty: set later).
void dialogWindow(QWidget* window, int widthTwips, int heightTwips, const QString& title = QString());

// A date picker of a dialog's design, at its place in twips.
QDateEdit* datePicker(QWidget* parent, const QString& name, int left, int top, int width, int height);
// Puts the picker on `today`; with `latestToday` no later day can be chosen.
void startAt(QDateEdit* picker, const QDate& today, bool latestToday);
// Today as the server sees it.
QDate today();

// A push button of a dialog's design: Enter presses it only while it has
// the focus.
QPushButton* button(QWidget* parent, const QString& name, const QString& caption, int left, int top,
                    int width, int height);

// "&Generate Report" and "&Close" side by side, 1875 twips each, from
// `left`; Generate runs `generate`, Close unloads the dialog.
struct GenerateClose {
    QPushButton* cmdGenerate = nullptr;
    QPushButton* cmdClose = nullptr;
};
GenerateClose generateAndClose(ui::Form& form, QWidget* window, int left, int top,
                               const std::function<void()>& generate);

// A period: "&Starting Date" and "&Ending Date" ("Label1(0)", "Label1(1)")
// with their pickers dpStartDate and dpEndDate, one under the other.
struct PeriodPickers {
    QLabel* startLabel = nullptr;
    QLabel* endLabel = nullptr;
    QDateEdit* dpStartDate = nullptr;
    QDateEdit* dpEndDate = nullptr;
};
PeriodPickers periodPickers(QWidget* window);

// "PER SHIFT" over the frame of the shift list: the frame is enabled
// exactly while the box is ticked.  The list offers "1", "2", "3" with none
// chosen.
struct ShiftChoice {
    QCheckBox* chkShift = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLabel* label = nullptr;
    QComboBox* cboShift = nullptr;
    // The chosen shift, empty when none.
    QString shift() const;
    bool perShift() const;
};
ShiftChoice shiftChoice(QWidget* parent, const QString& labelName, int left, int top);

// A small letter typed into `box` goes in as a capital (as far as the box
// takes more); true when the key was used so.
bool typeCapital(QLineEdit* box, const QKeyEvent* event);

// The keys of a dialog that is typed through, for its key preview: Enter
// moves the focus on as Tab does, an apostrophe is refused and a letter
// typed into a text box goes in as a capital.  True when the key was
// handled.
bool typedThrough(QWidget* window, QKeyEvent* event);

}  // namespace reportdialogs
