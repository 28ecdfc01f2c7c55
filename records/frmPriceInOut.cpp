/*
 * Lets the user put a new unit price on a line and works out the total from it. The caller's
 * figures are shown by Form_Load; proceeding writes the new price to ItemPrice and the product to
 * TotalAmount. validPrice decides both when the price box is left and when the user proceeds, and
 * refuse() handles a bad price in either case. Leaving the price box and Enter in the total box
 * act only after the current event is done, so those handlers must cope with a window that has
 * since closed.
 */
#include "records/frmPriceInOut.h"

#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <cmath>

#include "core/PostedFigures.h"
#include "platform/base/PlainFigure.h"
#include "platform/base/VbValues.h"
#include "platform/ui/MsgBox.h"

namespace {

constexpr int kWidth = 5100;
constexpr int kHeight = 3600;

// The quantity as the window shows it: whole numbers as they always were
// shown ("######0"), a fraction as it stands.
QString quantityText(double quantity) {
    // The whole-number format would round 2.5, so a fraction goes through CStr instead.
    if (quantity == std::floor(quantity)) return vb::Format(quantity, QStringLiteral("######0"));
    return vb::CStr(quantity);
}

}  // namespace

bool frmPriceInOut::validPrice(const QString& text, double* value) {
    // Read as written: VB's reading would take "&H7FFFFFFF" (typed or
    // pasted) as 2147483647 and "1,2,3" as 123.  No price is above what the
    // grids show.
    const std::optional<double> v = vb::PlainFigure(text);
    // Written as "not above zero" so that a NaN is refused along with zero and negatives. The
    // upper limit itself is allowed. On refusal the caller's value is left untouched.
    if (!v || !(*v > 0) || *v > mdlMain::kMoney.most) return false;
    if (value) *value = *v;
    return true;
}

void frmPriceInOut::createControls(QWidget* w) {
    w->setWindowTitle(QString());
    w->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    w->setFixedSize(ui::twips(kWidth), ui::twips(kHeight));
    w->setMouseTracking(true);
    w->installEventFilter(this);

    auto label = [w](const QString& name, int left, int top, int width, int height) {
        auto* l = new QLabel(w);
        l->setObjectName(name);
        ui::placeTwips(l, left, top, width, height);
        return l;
    };
    lblCaption = label(QStringLiteral("lblCaption"), 120, 120, kWidth - 240, 400);
    QFont heading = w->font();
    heading.setPointSize(13);
    heading.setBold(true);
    lblCaption->setFont(heading);
    lblCaption->setAlignment(Qt::AlignCenter);
    lblDesc = label(QStringLiteral("lblDesc"), 240, 600, kWidth - 480, 360);
    lblDesc->setAlignment(Qt::AlignCenter);
    QFont bold = w->font();
    bold.setBold(true);
    lblDesc->setFont(bold);

    // Created before the fields it surrounds, since Qt stacks later siblings on top.
    Shape1 = new QFrame(w);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFrameShape(QFrame::Box);
    ui::placeTwips(Shape1, 240, 1020, kWidth - 480, 1700);

    const char* captions[4] = {" Qty.", " Actual Price", "New Price", "Total Amount"};
    for (int i = 0; i < 4; ++i) {
        // The rows are 390 twips apart: 1140, 1530, 1920 and 2310. The two edit boxes sit 30
        // higher than their captions.
        Label1[i] = label(QStringLiteral("Label1(%1)").arg(i), 480, 1140 + i * 390, 1700, 330);
        Label1[i]->setText(QString::fromLatin1(captions[i]));
    }
    lblQuantity = label(QStringLiteral("lblQuantity"), 2400, 1140, 2100, 330);
    lblOldPrice = label(QStringLiteral("lblOldPrice"), 2400, 1530, 2100, 330);
    for (QLabel* l : {lblQuantity, lblOldPrice}) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtNewPrice = new QLineEdit(w);
    txtNewPrice->setObjectName(QStringLiteral("txtNewPrice"));
    ui::placeTwips(txtNewPrice, 2400, 1890, 2100, 345);
    txtTotalAmount = new QLineEdit(w);
    txtTotalAmount->setObjectName(QStringLiteral("txtTotalAmount"));
    ui::placeTwips(txtTotalAmount, 2400, 2280, 2100, 345);
    for (QLineEdit* e : {txtNewPrice, txtTotalAmount}) {
        e->setAlignment(Qt::AlignRight);
        e->installEventFilter(this);
    }

    imgProceed.create(w, QStringLiteral("imgProceed"), QStringLiteral("Proceed with transaction."),
                      QColor(0x00, 0x40, 0x80), 1000, 2880, 3100, 480);
    for (records::PictureButton* image : imgProceed.image) {
        QObject::connect(image, &records::PictureButton::clicked, w, [this] { imgProceed_Click(); });
        QObject::connect(image, &records::PictureButton::hovered, w, [this] { imgProceed.mark(true); });
    }
    // The focus moves on only after a good price. OtherFocusReason is not among the reasons
    // eventFilter checks, so this move does not validate a second time.
    QObject::connect(txtNewPrice, &QLineEdit::returnPressed, w, [this] {
        if (txtNewPrice_Validate() && txtTotalAmount) txtTotalAmount->setFocus(Qt::OtherFocusReason);
    });
    // Queued: proceeding unloads the window, which must not happen inside
    // the box's own key handling.
    QObject::connect(
        txtTotalAmount, &QLineEdit::returnPressed, w, [this] { imgProceed_Click(); }, Qt::QueuedConnection);
}

void frmPriceInOut::controlsDestroyed() {
    lblCaption = lblDesc = lblQuantity = lblOldPrice = nullptr;
    for (QLabel*& l : Label1) l = nullptr;
    txtNewPrice = txtTotalAmount = nullptr;
    Shape1 = nullptr;
    imgProceed.clear();
}

void frmPriceInOut::Form_Load() {
    proceeded_ = false;
    imgProceed.image[1]->move(imgProceed.image[0]->pos());
    lblCaption->setText(QStringLiteral("Change In-Patient Price"));
    lblDesc->setText(ItemDesc);
    // The two zeros before the point pad small prices: 5.5 shows as 05.50. refuse() copies this
    // text back into the price box.
    lblOldPrice->setText(vb::Format(ItemPrice, QStringLiteral("######00.00")));
    lblQuantity->setText(quantityText(ItemQuantity));
    txtNewPrice->setText(vb::Format(NewItemPrice, QStringLiteral("#######0.00")));
    txtTotalAmount->setText(vb::Format(TotalAmount, QStringLiteral("######0.00")));
}

void frmPriceInOut::Form_Activate() {
    if (!txtNewPrice) return;
    txtNewPrice->setFocus(Qt::OtherFocusReason);
    txtNewPrice->selectAll();
}

void frmPriceInOut::refuse() {
    ui::MsgBox(QStringLiteral("Please enter valid amount."), ui::vbInformation, QStringLiteral("Message"));
    // The message runs its own event loop, during which the window may have gone, so the pointer
    // is tested after it.
    if (!txtNewPrice) return;
    txtNewPrice->setText(lblOldPrice->text());
    txtNewPrice->setFocus(Qt::OtherFocusReason);
}

bool frmPriceInOut::txtNewPrice_Validate() {
    // While the message in refuse() is open, another queued check can arrive; validating_ makes it
    // return at once instead of showing a second message.
    if (!txtNewPrice || validating_) return false;
    validating_ = true;
    double price = 0;
    const bool ok = validPrice(txtNewPrice->text(), &price);
    if (ok)
        txtTotalAmount->setText(vb::Format(price * ItemQuantity, QStringLiteral("########00.00")));
    else
        refuse();
    validating_ = false;
    return ok;
}

// The price is checked again here, because a click or Enter in the total box can come before any
// check of the latest text.
void frmPriceInOut::imgProceed_Click() {
    if (!txtNewPrice) return;
    double price = 0;
    if (!validPrice(txtNewPrice->text(), &price)) {
        refuse();
        return;
    }
    // The amount is always the price times the quantity; a figure typed into
    // the total box does not count.
    const double total = price * ItemQuantity;
    // The total is shown and stored unrounded, unlike the two-decimal figure shown on validation.
    txtTotalAmount->setText(vb::CStr(total));
    ItemPrice = price;
    TotalAmount = total;
    // Must be set before Unload, or a close query could not tell this from an abandoned change.
    proceeded_ = true;
    Unload();
}

void frmPriceInOut::Form_QueryUnload(bool&, int unloadMode) {
    // Closed without proceeding: the line keeps its price and amount.
    if (!proceeded_ && unloadMode == ui::vbFormControlMenu) ItemPrice = NewItemPrice;
}

bool frmPriceInOut::eventFilter(QObject* watched, QEvent* event) {
    // Events also arrive while the controls are being built or torn down, when the members
    // compared below may not be usable.
    if (!isLoaded()) return false;
    // Selecting waits for the next pass of the event loop, because a mouse press places the cursor
    // after the focus arrives and would undo the selection. The box as context cancels the timer
    // if it is destroyed first.
    if (watched == txtNewPrice && event->type() == QEvent::FocusIn) {
        // The whole text is selected, whatever put the focus there.
        QTimer::singleShot(0, txtNewPrice, [e = txtNewPrice] { e->selectAll(); });
    } else if (watched == txtNewPrice && event->type() == QEvent::FocusOut) {
        // Leaving the box by Tab or by the mouse validates it, as Enter does.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Focus lost to another window, such as the message from refuse(), has a different reason
        // and starts no check. The check is deferred so that a message does not open in the middle
        // of the focus change.
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
            reason == Qt::MouseFocusReason)
            QTimer::singleShot(0, window(), [this] { txtNewPrice_Validate(); });
    } else if (watched == window() && event->type() == QEvent::MouseMove) {
        // The move came over the bare window, so the mouse is off the button and its highlight
        // goes.
        imgProceed.mark(false);
    }
    return false;
}
