/*
 * Builds the controls the report dialogs have in common, places them in twips, connects their
 * signals and returns pointers so that a dialog can reach them. The small structs carry those
 * pointers and own nothing. For the keyboard, a dialog passes its key events to typedThrough,
 * which deals with Enter and the apostrophe itself and leaves letters to typeCapital.
 */
#include "reports/ReportDialogKit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/mdlMain.h"
#include "platform/db/Connection.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/Form.h"

namespace reportdialogs {

void dialogWindow(QWidget* window, int widthTwips, int heightTwips, const QString& title) {
    // CustomizeWindowHint switches off the default title bar buttons, so only the hints listed
    // appear. Qt hides a visible window when its flags change, so this belongs before the window
    // is shown.
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint);
    window->setFixedSize(ui::twips(widthTwips), ui::twips(heightTwips));
    if (!title.isEmpty()) window->setWindowTitle(title);
}

QDateEdit* datePicker(QWidget* parent, const QString& name, int left, int top, int width, int height) {
    return ui::makeDateBox(parent, name, left, top, width, height);
}

void startAt(QDateEdit* picker, const QDate& day, bool latestToday) {
    // The limit is inclusive, so `day` itself can still be set. It is fixed at this call and does
    // not move on if the dialog stays open past midnight.
    if (latestToday) picker->setMaximumDate(day);
    picker->setDate(day);
}

QDate today() {
    return mdlMain::Db().serverNow().date();
}

QPushButton* button(QWidget* parent, const QString& name, const QString& caption, int left, int top,
                    int width, int height) {
    auto* b = ui::makeControl<QPushButton>(parent, name, left, top, width, height);
    b->setText(caption);
    b->setAutoDefault(false);
    return b;
}

GenerateClose generateAndClose(ui::Form& form, QWidget* window, int left, int top,
                               const std::function<void()>& generate) {
    GenerateClose b;
    b.cmdGenerate = button(window, QStringLiteral("cmdGenerate"), QStringLiteral("&Generate Report"), left,
                           top, 1875, 465);
    // 1920 is the button width of 1875 plus a gap of 45: with `left` at 240, Close starts at 2160
    // and ends at 4035.
    b.cmdClose =
        button(window, QStringLiteral("cmdClose"), QStringLiteral("&Close"), left + 1920, top, 1875, 465);
    QObject::connect(b.cmdGenerate, &QPushButton::clicked, window, generate);
    // The form is captured by reference and must outlive the window's buttons.
    QObject::connect(b.cmdClose, &QPushButton::clicked, window, [&form] { form.Unload(); });
    return b;
}

PeriodPickers periodPickers(QWidget* window) {
    PeriodPickers p;
    p.startLabel = ui::makeControl<QLabel>(window, QStringLiteral("Label1(0)"), 240, 240, 1260, 255);
    p.startLabel->setText(QStringLiteral("&Starting Date"));
    p.dpStartDate = datePicker(window, QStringLiteral("dpStartDate"), 1620, 180, 2415, 345);
    // The buddy makes the label's Alt+S move the focus to the picker.
    p.startLabel->setBuddy(p.dpStartDate);
    p.endLabel = ui::makeControl<QLabel>(window, QStringLiteral("Label1(1)"), 240, 660, 1260, 255);
    p.endLabel->setText(QStringLiteral("&Ending Date"));
    p.dpEndDate = datePicker(window, QStringLiteral("dpEndDate"), 1620, 600, 2415, 345);
    p.endLabel->setBuddy(p.dpEndDate);
    return p;
}

// Does not look at the check box: a shift chosen before "PER SHIFT" was unticked is still
// returned, so ask perShift() first.
QString ShiftChoice::shift() const {
    return cboShift->currentIndex() < 0 ? QString() : cboShift->currentText();
}

bool ShiftChoice::perShift() const {
    return chkShift->isChecked();
}

ShiftChoice shiftChoice(QWidget* parent, const QString& labelName, int left, int top) {
    ShiftChoice s;
    s.Frame1 = ui::makeControl<QGroupBox>(parent, QStringLiteral("Frame1"), left, top, 2415, 855);
    // Matches the unticked box. toggled fires only on a change, so the starting state has to be
    // set by hand.
    s.Frame1->setEnabled(false);
    s.label = ui::makeControl<QLabel>(s.Frame1, labelName, 120, 420, 600, 255);
    s.label->setText(QStringLiteral("&Shift"));
    s.cboShift = ui::makeControl<QComboBox>(s.Frame1, QStringLiteral("cboShift"), 780, 360, 1455, 315);
    s.cboShift->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    // Filling an empty combo box selects its first item; without this, shift "1" would look
    // chosen.
    s.cboShift->setCurrentIndex(-1);
    s.label->setBuddy(s.cboShift);
    // The box sits on the frame's top edge, outside it, so that it stays
    // usable while the frame is disabled.
    s.chkShift =
        ui::makeControl<QCheckBox>(parent, QStringLiteral("chkShift"), left + 120, top - 60, 1335, 255);
    s.chkShift->setText(QStringLiteral("PER SHIFT"));
    // The box overlaps the frame's top edge, so it has to lie above the frame to be seen and
    // clicked whole.
    s.chkShift->raise();
    QObject::connect(s.chkShift, &QCheckBox::toggled, s.Frame1, &QWidget::setEnabled);
    return s;
}

bool typedThrough(QWidget* window, QKeyEvent* event) {
    // Only a plain Enter counts. The keypad's Enter carries KeypadModifier, which is masked out;
    // Shift+Enter or Ctrl+Enter falls through.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        !(event->modifiers() & ~Qt::KeypadModifier)) {
        // The window moves the focus as a Tab would, so the box that is
        // left checks what it holds.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        // sendEvent delivers at once, so an event on the stack is enough.
        QApplication::sendEvent(window, &tab);
        return true;
    }
    if (event->text() == QLatin1String("'")) return true;
    // The cast gives null when the focus is not in a line edit, and typeCapital then returns
    // false.
    return typeCapital(qobject_cast<QLineEdit*>(QApplication::focusWidget()), event);
}

bool typeCapital(QLineEdit* box, const QKeyEvent* event) {
    // Only a single character that changes in capitals is used: "a" goes in as "A", while "7" and
    // "A" return false and take their normal way. Ctrl combinations are left alone as shortcuts.
    const QString text = event->text();
    if (!box || box->isReadOnly() || text.size() != 1 || text == text.toUpper() ||
        (event->modifiers() & Qt::ControlModifier))
        return false;
    // insert replaces the selected text and keeps to the box's maximum length and validator, as
    // typing would.
    box->insert(text.toUpper());
    return true;
}

}  // namespace reportdialogs
