#include "posting/EntryDiscount.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "platform/base/VbValues.h"

namespace posting {

namespace {

template <class W>
W* named(W* w, const QString& name) {
    w->setObjectName(name);
    return w;
}

void toFirst(QComboBox* list) {
    if (list->count() > 0) list->setCurrentIndex(0);
}

}  // namespace

EntryDiscount::EntryDiscount(QWidget* parent, Hooks hooks) : QObject(parent), hooks_(std::move(hooks)) {
    c_.chkTypeA =
        named(new QCheckBox(QStringLiteral("Discount Type &A"), parent), QStringLiteral("chkTypeA"));
    c_.chkTypeB =
        named(new QCheckBox(QStringLiteral("Discount Type &B"), parent), QStringLiteral("chkTypeB"));
    c_.TypeA = named(new QGroupBox(parent), QStringLiteral("TypeA"));
    c_.cmbA = named(new QComboBox(c_.TypeA), QStringLiteral("cmbA"));
    c_.cmdApplyA = named(new QPushButton(QStringLiteral("A&pply"), c_.TypeA), QStringLiteral("cmdApplyA"));
    c_.TypeB = named(new QGroupBox(parent), QStringLiteral("TypeB"));
    auto* one = named(new QLabel(QStringLiteral("&1."), c_.TypeB), QStringLiteral("lblB1"));
    c_.cmbB1 = named(new QComboBox(c_.TypeB), QStringLiteral("cmbB1"));
    auto* two = named(new QLabel(QStringLiteral("&2."), c_.TypeB), QStringLiteral("lblB2"));
    c_.cmbB2 = named(new QComboBox(c_.TypeB), QStringLiteral("cmbB2"));
    one->setBuddy(c_.cmbB1);
    two->setBuddy(c_.cmbB2);
    c_.cmdApplyB = named(new QPushButton(QStringLiteral("App&ly"), c_.TypeB), QStringLiteral("cmdApplyB"));

    c_.lblPercentCaption =
        named(new QLabel(QStringLiteral("Di&scount"), parent), QStringLiteral("lblPercentCaption"));
    c_.txtDiscount = named(new QLineEdit(parent), QStringLiteral("txtDiscount"));
    c_.lblPercentCaption->setBuddy(c_.txtDiscount);
    c_.lblPercentSign = named(new QLabel(QStringLiteral("%"), parent), QStringLiteral("lblPercentSign"));
    c_.lblGrossCaption =
        named(new QLabel(QStringLiteral("Gross "), parent), QStringLiteral("lblGrossCaption"));
    c_.lblGross = named(new QLabel(parent), QStringLiteral("lblGross"));
    c_.lblDiscountCaption =
        named(new QLabel(QStringLiteral("Discount"), parent), QStringLiteral("lblDiscountCaption"));
    c_.lblDiscount = named(new QLabel(parent), QStringLiteral("lblDiscount"));
    c_.lblNetCaption = named(new QLabel(QStringLiteral("Net Amt."), parent), QStringLiteral("lblNetCaption"));
    c_.lblNet = named(new QLabel(parent), QStringLiteral("lblNet"));

    // Set-up: nothing to apply until a type is ticked.
    for (QWidget* w : {static_cast<QWidget*>(c_.TypeA), static_cast<QWidget*>(c_.TypeB),
                       static_cast<QWidget*>(c_.cmdApplyA), static_cast<QWidget*>(c_.cmdApplyB)})
        w->setEnabled(false);

    // A box ticked or cleared from code does what a click does.
    connect(c_.chkTypeA, &QCheckBox::toggled, this, [this] { chkTypeA_Click(); });
    connect(c_.chkTypeB, &QCheckBox::toggled, this, [this] { chkTypeB_Click(); });
    connect(c_.cmdApplyA, &QPushButton::clicked, this, [this] { ComputeAllDiscounts(); });
    connect(c_.cmdApplyB, &QPushButton::clicked, this, [this] { ComputeAllDiscounts(); });
    c_.txtDiscount->installEventFilter(this);
}

EntryDiscount::~EntryDiscount() = default;

void EntryDiscount::setRates(const QList<double>& typeA, const QList<double>& typeB) {
    const auto fill = [](QComboBox* list, const QList<double>& rates) {
        list->clear();
        for (double r : rates) list->addItem(DiscountRateText(r), r);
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
    return {c_.chkTypeA->isChecked(), rateOf(c_.cmbA), rateOf(c_.cmbB1), rateOf(c_.cmbB2)};
}

double EntryDiscount::percent() const {
    return vb::Val(c_.txtDiscount->text());
}

void EntryDiscount::showPercentTotals(double gross) {
    const PercentTotals t = ApplyPercent(gross, percent());
    gross_ = t.gross;
    c_.lblGross->setText(QLatin1Char(' ') + vb::Format(t.gross, QStringLiteral("####000.00")));
    c_.lblDiscount->setText(QLatin1Char(' ') + vb::Format(t.discount, QStringLiteral("###000.00")));
    c_.lblNet->setText(QLatin1Char(' ') + vb::Format(t.net, QStringLiteral("###000.00")));
}

void EntryDiscount::showTypeTotals() {
    if (hooks_.totalCharges) c_.lblNet->setText(hooks_.totalCharges());
    if (hooks_.totalDiscount) c_.lblDiscount->setText(hooks_.totalDiscount());
}

void EntryDiscount::ComputeAllDiscounts() {
    if (hooks_.computeAll) hooks_.computeAll(choice());
    showTypeTotals();
}

void EntryDiscount::RemoveDiscounts() {
    if (hooks_.removeAll) hooks_.removeAll();
    showTypeTotals();
}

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
    if (watched != c_.txtDiscount) return false;
    if (event->type() == QEvent::KeyPress) {
        auto* e = static_cast<QKeyEvent*>(event);
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            if (hooks_.focusGrid) hooks_.focusGrid();
            return true;
        }
        const QString typed = e->text();
        if (typed.isEmpty() || !typed.at(0).isPrint()) return false;  // Backspace and the moving keys
        if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
        for (const QChar ch : typed)
            if (!(ch.isDigit() && ch.unicode() < 128) && ch != QLatin1Char('.')) return true;
        return false;
    }
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return false;
        if (percent() > kMaxPercent) {
            // Above 100 per cent the box keeps the focus, without a word.
            QTimer::singleShot(0, c_.txtDiscount,
                               [box = c_.txtDiscount] { box->setFocus(Qt::OtherFocusReason); });
            return false;
        }
        showPercentTotals(gross_);
    }
    return false;
}

}  // namespace posting
