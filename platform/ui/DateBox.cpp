#include "platform/ui/DateBox.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalBlocker>

#include "platform/ui/AccessKeys.h"
#include "platform/ui/Form.h"
#include "platform/ui/MsgBox.h"

namespace ui {

namespace {

const QString kShown = QStringLiteral("MM/dd/yyyy");
// Longer than any date typed: the rest of a held key is not kept.
constexpr int kMostTyped = 20;

QString shown(const QDate& day) {
    return day.toString(kShown);
}

// The year as typed: four digits as they stand, two within this century.
int yearOf(const QString& digits) {
    const int year = digits.toInt();
    return digits.size() == 2 ? 2000 + year : year;
}

}  // namespace

DateBox::DateBox(QWidget* parent) : QDateEdit(parent) {
    setDisplayFormat(kShown);
}

std::optional<QDate> DateBox::parseTyped(const QString& text) {
    static const QRegularExpression digitsOnly(QStringLiteral("^(\\d{2})(\\d{2})(\\d{2}|\\d{4})$"));
    static const QRegularExpression separated(
        QStringLiteral("^(\\d{1,2})[/.-](\\d{1,2})[/.-](\\d{2}|\\d{4})$"));
    const QString typed = text.trimmed();
    QRegularExpressionMatch m = digitsOnly.match(typed);
    if (!m.hasMatch()) m = separated.match(typed);
    if (!m.hasMatch()) return std::nullopt;
    const QDate day(yearOf(m.captured(3)), m.captured(1).toInt(), m.captured(2).toInt());
    if (!day.isValid()) return std::nullopt;
    return day;
}

bool DateBox::takeTyped() {
    if (!typing_) return true;
    const QString typed = typed_.trimmed();
    QString refusal;
    // Rubbed out: the box keeps its date, and says so before anything acts
    // on it (a report would cover a date the pharmacist no longer saw).
    if (typed.isEmpty()) refusal = QStringLiteral("No date was typed: the box keeps %1.").arg(shown(date()));
    const std::optional<QDate> day = typed.isEmpty() ? std::nullopt : parseTyped(typed);
    if (!day && refusal.isEmpty())
        refusal = QStringLiteral(
                      "\"%1\" is not a date.  Type the month, the day and the year, for example "
                      "12/13/2026 or 12132026.")
                      .arg(typed);
    else if (day && *day < minimumDate())
        refusal = QStringLiteral("%1 is before %2, the earliest date this box takes.")
                      .arg(shown(*day), shown(minimumDate()));
    else if (day && *day > maximumDate())
        refusal = QStringLiteral("%1 is after %2, the latest date this box takes.")
                      .arg(shown(*day), shown(maximumDate()));
    if (day && refusal.isEmpty()) {
        typing_ = false;
        typed_.clear();
        setDate(*day);
        lineEdit()->selectAll();
        return true;
    }
    // Out of typing before the message takes the focus away.
    showDate();
    MsgBox(refusal, vbExclamation);
    return false;
}

void DateBox::showTyped() {
    // The spin box's own parsing never sees a half-typed date: it would put
    // its last date back over it.
    const QSignalBlocker quiet(lineEdit());
    lineEdit()->setText(typed_);
    lineEdit()->setCursorPosition(int(typed_.size()));
}

void DateBox::showDate() {
    typing_ = false;
    typed_.clear();
    setDate(date());  // shows the date's text again in place of the typed one
    lineEdit()->selectAll();
}

QValidator::State DateBox::validate(QString& input, int& pos) const {
    if (typing_) return QValidator::Intermediate;
    return QDateEdit::validate(input, pos);
}

bool DateBox::event(QEvent* e) {
    // A command key acts on the date typed: it is taken first, and a
    // refused one keeps the command from acting.  The access keys ask
    // through TakeTypedEvent; other shortcuts come here first.
    if (e->type() == TakeTypedEvent::kind()) {
        e->setAccepted(takeTyped());
        return true;
    }
    if (e->type() == QEvent::ShortcutOverride && typing_) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool command = (k->modifiers() & (Qt::AltModifier | Qt::ControlModifier)) &&
                             k->key() != Qt::Key_Alt && k->key() != Qt::Key_Control &&
                             k->key() != Qt::Key_Shift && k->key() != Qt::Key_Meta;
        if (command && !takeTyped()) {
            e->accept();
            return true;
        }
    }
    return QDateEdit::event(e);
}

void DateBox::keyPressEvent(QKeyEvent* e) {
    const int key = e->key();
    const QString text = e->text();
    const bool plain = !(e->modifiers() & (Qt::AltModifier | Qt::ControlModifier));
    if (plain && !text.isEmpty() && text.at(0).isPrint()) {
        if (!typing_) {
            typing_ = true;
            typed_.clear();
        }
        if (typed_.size() < kMostTyped) typed_ += text;
        showTyped();
        e->accept();
        return;
    }
    if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
        if (!typing_) {
            // Rubbing out a date begins typing one: all of it when all of
            // it is selected, else its last character.
            typed_ = lineEdit()->selectedText() == lineEdit()->text() ? QString() : lineEdit()->text();
            typing_ = true;
            if (!typed_.isEmpty()) typed_.chop(1);
        } else if (key == Qt::Key_Delete) {
            typed_.clear();
        } else {
            typed_.chop(1);
        }
        showTyped();
        e->accept();
        return;
    }
    if (!typing_) {
        QDateEdit::keyPressEvent(e);
        return;
    }
    switch (key) {
        case Qt::Key_Escape:
            showDate();
            e->accept();
            return;
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Home:
        case Qt::Key_End:
            // Typing goes on at the end.
            e->accept();
            return;
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_Meta:
            return;
        default:
            break;
    }
    // Enter, Tab, the arrows and the rest act on the date typed.
    if (!takeTyped()) {
        e->accept();
        return;
    }
    QDateEdit::keyPressEvent(e);
}

void DateBox::focusInEvent(QFocusEvent* e) {
    QDateEdit::focusInEvent(e);
    if (typing_) {
        showTyped();
        return;
    }
    // Reached from the keyboard (Tab, its access key) or given the focus
    // with its window, the whole date shows selected: what is typed next
    // takes its place, not one field's.  A click picks the field clicked.
    const Qt::FocusReason r = e->reason();
    if (r != Qt::MouseFocusReason && r != Qt::PopupFocusReason) lineEdit()->selectAll();
}

void DateBox::focusOutEvent(QFocusEvent* e) {
    // Another program or a pop-up took the focus for a while: the typing
    // goes on when it comes back.
    if (typing_ && (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason)) {
        QWidget::focusOutEvent(e);
        return;
    }
    if (typing_ && !takeTyped()) {
        QDateEdit::focusOutEvent(e);
        // Back where the refused date was typed, when the click went to
        // another control of this window.
        if (window()->isActiveWindow()) setFocus(Qt::OtherFocusReason);
        return;
    }
    QDateEdit::focusOutEvent(e);
}

bool DateBox::focusNextPrevChild(bool next) {
    if (!takeTyped()) return true;
    // Past QDateEdit's own, which would walk its fields first.
    return QAbstractSpinBox::focusNextPrevChild(next);
}

void DateBox::mousePressEvent(QMouseEvent* e) {
    if (!takeTyped()) return;
    QDateEdit::mousePressEvent(e);
}

void DateBox::wheelEvent(QWheelEvent* e) {
    if (!takeTyped()) return;
    QDateEdit::wheelEvent(e);
}

DateBox* makeDateBox(QWidget* parent, const QString& name, int left, int top, int width, int height) {
    auto* box = makeControl<DateBox>(parent, name, left, top, width, height);
    box->setCalendarPopup(true);
    return box;
}

}  // namespace ui
