/*
 * Builds the discount controls of a charge screen and turns what the user ticks, picks or types
 * into calls of the screen's hooks. The object holds no lines: applying a type hands a
 * DiscountChoice to computeAll, clearing one calls removeAll, and the labels are then filled from
 * the totals the screen gives back. Ticking one type clears the other through its check box, so
 * the other type's handler runs inside the first and takes its discounts off. The percentage box
 * goes another way: leaving it checks the text and then asks the screen to refresh its totals.
 */
#include "posting/EntryDiscount.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "core/ControlEvents.h"
#include "core/PercentBox.h"
#include "core/PostedFigures.h"
#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/ui/Form.h"
#include "platform/ui/MsgBox.h"
#include "posting/EntryGrid.h"

namespace posting {

namespace {

// A control at its design size, with its caption; the screen places it.
template <class W>
W* control(QWidget* parent, const QString& name, const QString& caption = QString(), int width = 1200,
           int height = 315) {
    W* w = ui::makeControl<W>(parent, name, 0, 0, width, height);
    // Captions go through the Qt property "text", which buttons and labels both have although they
    // share no base class with a setText. The group boxes pass no caption here, as their words are
    // in the property "title".
    if (!caption.isEmpty()) w->setProperty("text", caption);
    return w;
}

// An empty list keeps no selection, which rateOf reads as a rate of 0.
void toFirst(QComboBox* list) {
    if (list->count() > 0) list->setCurrentIndex(0);
}

// The percentage box as its refusals name it (as a slip's save does).
const QString kPercentField = QStringLiteral("discount percentage");

}  // namespace

EntryDiscount::EntryDiscount(QWidget* parent, Hooks hooks, const Options& options)
    : QObject(parent), hooks_(std::move(hooks)), options_(options) {
    c_.chkTypeA = control<QCheckBox>(parent, QStringLiteral("chkTypeA"), QStringLiteral("Discount Type &A"));
    c_.chkTypeB = control<QCheckBox>(parent, QStringLiteral("chkTypeB"), QStringLiteral("Discount Type &B"));
    c_.TypeA = control<QGroupBox>(parent, QStringLiteral("TypeA"));
    // The list and its Apply button are children of the frame, so disabling the frame locks them
    // as well.
    c_.cmbA = control<QComboBox>(c_.TypeA, QStringLiteral("cmbA"));
    c_.cmdApplyA = control<QPushButton>(c_.TypeA, QStringLiteral("cmdApplyA"), QStringLiteral("A&pply"));
    c_.TypeB = control<QGroupBox>(parent, QStringLiteral("TypeB"));
    auto* one = control<QLabel>(c_.TypeB, QStringLiteral("lblB1"), QStringLiteral("&1."));
    c_.cmbB1 = control<QComboBox>(c_.TypeB, QStringLiteral("cmbB1"));
    auto* two = control<QLabel>(c_.TypeB, QStringLiteral("lblB2"), QStringLiteral("&2."));
    c_.cmbB2 = control<QComboBox>(c_.TypeB, QStringLiteral("cmbB2"));
    // A label's "&" key moves the focus to its buddy: without these two lines Alt+1 and Alt+2
    // would not reach the lists.
    one->setBuddy(c_.cmbB1);
    two->setBuddy(c_.cmbB2);
    c_.cmdApplyB = control<QPushButton>(c_.TypeB, QStringLiteral("cmdApplyB"), QStringLiteral("App&ly"));

    // Without the option these pointers stay null. The other methods test txtDiscount or
    // percentBox before they touch any of them.
    if (options_.percentBox) {
        c_.lblPercentCaption =
            control<QLabel>(parent, QStringLiteral("lblPercentCaption"), QStringLiteral("Di&scount"));
        c_.txtDiscount = control<QLineEdit>(parent, QStringLiteral("txtDiscount"));
        c_.lblPercentCaption->setBuddy(c_.txtDiscount);
        c_.lblPercentSign = control<QLabel>(parent, QStringLiteral("lblPercentSign"), QStringLiteral("%"));
        c_.lblGrossCaption =
            control<QLabel>(parent, QStringLiteral("lblGrossCaption"), QStringLiteral("Gross "));
        c_.lblGross = control<QLabel>(parent, QStringLiteral("lblGross"));
        c_.lblDiscountCaption =
            control<QLabel>(parent, QStringLiteral("lblDiscountCaption"), QStringLiteral("Discount"));
        c_.lblDiscount = control<QLabel>(parent, QStringLiteral("lblDiscount"));
        c_.lblNetCaption =
            control<QLabel>(parent, QStringLiteral("lblNetCaption"), QStringLiteral("Net Amt."));
        c_.lblNet = control<QLabel>(parent, QStringLiteral("lblNet"));
    }

    // Set-up: nothing to apply until a type is ticked.
    for (QWidget* w : {static_cast<QWidget*>(c_.TypeA), static_cast<QWidget*>(c_.TypeB),
                       static_cast<QWidget*>(c_.cmdApplyA), static_cast<QWidget*>(c_.cmdApplyB)})
        w->setEnabled(false);

    // A box ticked or cleared from code does what a click does.
    connect(c_.chkTypeA, &QCheckBox::toggled, this, [this] { chkTypeA_Click(); });
    // Qt sends toggled only when the state really changes, so the handlers, which clear each
    // other's box, cannot call each other without end.
    connect(c_.chkTypeB, &QCheckBox::toggled, this, [this] { chkTypeB_Click(); });
    connect(c_.cmdApplyA, &QPushButton::clicked, this, [this] { ComputeAllDiscounts(); });
    connect(c_.cmdApplyB, &QPushButton::clicked, this, [this] { ComputeAllDiscounts(); });
    if (c_.txtDiscount) {
        c_.txtDiscount->installEventFilter(this);
        mdlMain::MakePercentBox(c_.txtDiscount);
    }
}

EntryDiscount::~EntryDiscount() = default;

void EntryDiscount::setRates(const QList<double>& typeA, const QList<double>& typeB) {
    const auto fill = [this](QComboBox* list, const QList<double>& rates) {
        list->clear();
        // Each entry carries its text for the eye and its value as item data. rateOf reads the
        // data, so the style of the text never has to be parsed back.
        for (double r : rates)
            list->addItem(DiscountRateText(r, options_.style), DiscountRateValue(r, options_.style));
        toFirst(list);
    };
    fill(c_.cmbA, typeA);
    fill(c_.cmbB1, typeB);
    fill(c_.cmbB2, typeB);
}

void EntryDiscount::loadRates(db::Connection& connection) {
    setRates(DiscountRates(connection, DiscountList::TypeA), DiscountRates(connection, DiscountList::TypeB));
}

double EntryDiscount::rateOf(const QComboBox* list) const {
    return list->currentIndex() >= 0 ? list->currentData().toDouble() : 0.0;
}

DiscountChoice EntryDiscount::choice() const {
    // Only type A's tick goes into the choice, and the three rates go along whatever is ticked.
    // With A clear, the choice reads the same whether B is ticked or neither is.
    return {c_.chkTypeA->isChecked(), rateOf(c_.cmbA), rateOf(c_.cmbB1), rateOf(c_.cmbB2), options_.style};
}

double EntryDiscount::percent() const {
    return c_.txtDiscount ? mdlMain::PercentFigure(c_.txtDiscount->text()).value_or(0) : 0.0;
}

double EntryDiscount::checkedPercent() const {
    return c_.txtDiscount ? mdlMain::CheckPercentText(kPercentField, c_.txtDiscount->text()) : 0.0;
}

// Runs the same check as a save and turns its AppError into words, so that leaving the box and
// saving cannot judge a text differently.
QString EntryDiscount::percentRefusal() const {
    try {
        checkedPercent();
        return QString();
    } catch (const AppError& e) {
        return e.description();
    }
}

void EntryDiscount::showPercentTotals(double gross) {
    if (!c_.txtDiscount) return;
    PercentTotals t = ApplyPercent(gross, percent());
    // Here the figure passed in is already the net. With lines of 80.00 and 20.00 taken off by the
    // types, the labels show net 80.00, discount 20.00 and gross 100.00, and the typed percentage
    // is not applied a second time.
    if (percentInPrices_) {
        t.net = gross;
        t.discount = hooks_.totalDiscount ? vb::Val(hooks_.totalDiscount()) : 0.0;
        t.gross = t.net + t.discount;
    }
    const QString money = QStringLiteral("###0.00");
    c_.lblGross->setText(QLatin1Char(' ') + vb::Format(t.gross, money));
    c_.lblDiscount->setText(QLatin1Char(' ') + vb::Format(t.discount, money));
    c_.lblNet->setText(QLatin1Char(' ') + vb::Format(t.net, money));
}

void EntryDiscount::showTypeTotals() {
    if (!options_.percentBox) return;
    // The gross label is left as it is: a type discount changes only the net and the discount
    // shown here.
    if (hooks_.totalCharges) c_.lblNet->setText(hooks_.totalCharges());
    if (hooks_.totalDiscount) c_.lblDiscount->setText(hooks_.totalDiscount());
}

void EntryDiscount::ComputeAllDiscounts() {
    // The hook must run first, since the labels are read from the lines as it leaves them.
    if (hooks_.computeAll) hooks_.computeAll(choice());
    showTypeTotals();
}

void EntryDiscount::RemoveDiscounts() {
    if (hooks_.removeAll) hooks_.removeAll();
    showTypeTotals();
}

// On a tick, clearing a ticked B runs chkTypeB_Click at once, so B's discounts are off the lines
// before A's frame opens. Ticking discounts nothing yet; that waits for Apply. Clearing the box
// removes the discounts without a further click.
void EntryDiscount::chkTypeA_Click() {
    if (c_.chkTypeA->isChecked()) {
        c_.chkTypeB->setChecked(false);
        c_.TypeB->setEnabled(false);
        toFirst(c_.cmbB1);
        toFirst(c_.cmbB2);
        c_.TypeA->setEnabled(true);
        c_.cmdApplyA->setEnabled(true);
    } else {
        c_.TypeA->setEnabled(false);
        c_.cmdApplyA->setEnabled(false);
        RemoveDiscounts();
        toFirst(c_.cmbA);
    }
}

void EntryDiscount::chkTypeB_Click() {
    if (c_.chkTypeB->isChecked()) {
        c_.TypeB->setEnabled(true);
        // If A was ticked, this runs chkTypeA_Click, which removes its discounts and disables its
        // Apply button. If it was not, no signal comes and the lines stay untouched.
        c_.chkTypeA->setChecked(false);
        c_.TypeA->setEnabled(false);
        toFirst(c_.cmbA);
        c_.cmdApplyB->setEnabled(true);
    } else {
        c_.TypeB->setEnabled(false);
        c_.cmdApplyB->setEnabled(false);
        toFirst(c_.cmbB1);
        toFirst(c_.cmbB2);
        RemoveDiscounts();
    }
}

bool EntryDiscount::eventFilter(QObject* watched, QEvent* event) {
    if (!c_.txtDiscount || watched != c_.txtDiscount) return false;
    if (event->type() == QEvent::KeyPress) {
        auto* e = static_cast<QKeyEvent*>(event);
        if (controlevents::isEnter(e)) {
            if (hooks_.focusGrid) hooks_.focusGrid();
            // The Enter is used up here. When the hook moves the focus to the grid, the box gets
            // its FocusOut, and the percentage is checked below as on any other way out.
            return true;
        }
        return false;  // the keys a per cent box takes (MakePercentBox)
    }
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Changing to another window or opening a context menu is not leaving the box, so a
        // half-typed percentage is not refused then.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return false;
        const QString refusal = percentRefusal();
        if (!refusal.isEmpty()) {
            // A percentage that is no per cent from none to 100 keeps the
            // focus in the box, and says why.  Not over a prompt that took
            // the focus away: the box only takes it back.
            QTimer::singleShot(0, c_.txtDiscount, [box = QPointer<QLineEdit>(c_.txtDiscount), refusal] {
                // This runs from the event loop, once the focus change under way has finished. The
                // box is the timer's context object, so nothing happens if it is destroyed first.
                QWidget* modal = QApplication::activeModalWidget();
                if (!modal || modal == box->window())
                    ui::MsgBox(refusal, ui::vbExclamation, QStringLiteral("MESSAGE"));
                // The message box runs its own event loop, in which the screen may be closed and
                // the box destroyed; hence the guarded pointer.
                if (box) box->setFocus(Qt::OtherFocusReason);
            });
            // False lets the line edit finish its own handling of the lost focus. The totals are
            // not refreshed for a refused text.
            return false;
        }
        // The labels follow the lines shown, never a gross remembered from
        // an earlier line or an earlier slip.
        if (hooks_.refreshTotals) hooks_.refreshTotals();
    }
    return false;
}

}  // namespace posting
