/*
 * Asks for a yes or no on one line's drug name, quantity, unit price and total, and leaves 1 or 2
 * in Choice. The caller fills the public fields before the window loads, since Form_Load copies
 * them into the labels once. Clicks and keys both end in answer(), which stores the choice and
 * unloads; the close box goes round it and is dealt with in Form_QueryUnload. The keyboard's
 * answer lives in selection_, while the highlighted picture is display only and may follow the
 * mouse instead.
 */
#include "records/frmOverQty.h"

#include <QKeyEvent>
#include <QLabel>

#include "platform/base/VbValues.h"
#include "platform/ui/AccessKeys.h"

namespace {
// Both sizes are in twips, the unit placeTwips takes; setFixedSize needs them converted.
constexpr int kWidth = 5200;
constexpr int kHeight = 3900;
}  // namespace

void frmOverQty::createControls(QWidget* w) {
    w->setWindowTitle(QString());
    w->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    w->setFixedSize(ui::twips(kWidth), ui::twips(kHeight));
    w->setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt reports moves only while a button is held, and eventFilter could not
    // restore the mark.
    w->setMouseTracking(true);
    w->installEventFilter(this);
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, QColor(0xfd, 0xfb, 0xf2));
    w->setPalette(pal);

    // The background picture's texts.
    auto picture = [w](const QString& name, const QString& text, int top, int size, bool bold,
                       const char* colour) {
        auto* l = new QLabel(text, w);
        l->setObjectName(name);
        QFont f = w->font();
        f.setPointSize(size);
        f.setBold(bold);
        l->setFont(f);
        l->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(colour)));
        l->setAlignment(Qt::AlignCenter);
        // Moves over the text then count as moves over the window, which is what eventFilter
        // compares with.
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        ui::placeTwips(l, 0, top, kWidth, 400);
    };
    picture(QStringLiteral("picHeading"), QStringLiteral("Transaction Suspended"), 120, 14, true, "#c00000");
    picture(QStringLiteral("picVerify"), QStringLiteral("Pls. verify the following quantities"), 540, 10,
            false, "#404040");
    picture(QStringLiteral("picQuestion"), QStringLiteral("Are the enries correct?"), 2550, 11, true,
            "#004080");

    // Label 0 is the drug name; captions 1 to 3 share their heights with values 4 to 6, so labels
    // 2 and 5 both lie at 1740.
    const int tops[7] = {960, 1380, 1740, 2100, 1380, 1740, 2100};
    for (int i = 0; i < 7; ++i) {
        lblLabel[i] = new QLabel(w);
        lblLabel[i]->setObjectName(QStringLiteral("lblLabel(%1)").arg(i));
        lblLabel[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
        QFont f = w->font();
        f.setPointSize(10);
        f.setBold(i == 0 || i >= 4);
        lblLabel[i]->setFont(f);
    }
    lblLabel[1]->setText(QStringLiteral("Quantity       :"));
    lblLabel[2]->setText(QStringLiteral("Unit Price    :"));
    lblLabel[3]->setText(QStringLiteral("Total values:"));
    lblLabel[0]->setAlignment(Qt::AlignCenter);
    ui::placeTwips(lblLabel[0], 120, tops[0], kWidth - 240, 360);
    for (int i = 1; i <= 3; ++i) ui::placeTwips(lblLabel[i], 900, tops[i], 1700, 330);
    for (int i = 4; i <= 6; ++i) {
        lblLabel[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        ui::placeTwips(lblLabel[i], 2700, tops[i], 1500, 330);
    }

    imgYes.create(w, QStringLiteral("imgYes"), QStringLiteral("&YES"), QColor(0x00, 0x60, 0x00), 1100, 3050,
                  1300, 540);
    imgNo.create(w, QStringLiteral("imgNo"), QStringLiteral("&NO"), QColor(0xc0, 0x00, 0x00), 2800, 3050,
                 1300, 540);
    for (records::PictureButton* image : imgYes.image) {
        QObject::connect(image, &records::PictureButton::clicked, w, [this] { answer(1); });
        // Hovering changes the picture but not selection_: with No chosen by the keyboard and the
        // mouse over Yes, Enter still answers 2.
        QObject::connect(image, &records::PictureButton::hovered, w, [this] {
            imgYes.mark(true);
            imgNo.mark(false);
        });
    }
    for (records::PictureButton* image : imgNo.image) {
        QObject::connect(image, &records::PictureButton::clicked, w, [this] { answer(2); });
        QObject::connect(image, &records::PictureButton::hovered, w, [this] {
            imgYes.mark(false);
            imgNo.mark(true);
        });
    }
    // Alt+Y and Alt+N, the keys the pictures show, come to Form_KeyDown.
    w->setProperty(ui::kOwnAccessKeys, true);
    KeyPreview = true;
}

void frmOverQty::controlsDestroyed() {
    for (QLabel*& l : lblLabel) l = nullptr;
    imgYes.clear();
    imgNo.clear();
}

void frmOverQty::Form_Load() {
    answered_ = false;
    // Both pictures of a button must lie at the same place, so that marking does not shift it.
    for (records::PicturePair* pair : {&imgYes, &imgNo}) pair->image[1]->move(pair->image[0]->pos());
    lblLabel[0]->setText(DrugName);
    // A quantity of 150 at 12.5 shows as 150, 12.50 and 1875.00.
    lblLabel[4]->setText(vb::CStr(Quantity));
    lblLabel[5]->setText(vb::Format(UnitPrice, QStringLiteral("######0.00")));
    lblLabel[6]->setText(vb::Format(Quantity * UnitPrice, QStringLiteral("######0.00")));
    selection_ = 2;
    showMarked(selection_);
    window()->setFocus();
}

void frmOverQty::showMarked(int marked) {
    if (!isLoaded()) return;
    imgYes.mark(marked == 1);
    imgNo.mark(marked == 2);
}

// The choice and the flag are set before Unload, because Form_QueryUnload reads the flag to tell
// an answer from a bare close.
void frmOverQty::answer(qint16 choice) {
    Choice = choice;
    answered_ = true;
    Unload();
}

void frmOverQty::Form_QueryUnload(bool&, int unloadMode) {
    // The close box answers No: a suspended line is never committed by a
    // Yes left from an earlier line.
    if (!answered_ && unloadMode == ui::vbFormControlMenu) Choice = 2;
}

// Modifiers are not looked at, so Alt+Y and plain Y take the same path. True means the key is used
// up.
bool frmOverQty::Form_KeyDown(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Escape:
        case Qt::Key_N:
            answer(2);
            return true;
        case Qt::Key_Y:
            answer(1);
            return true;
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            // With two answers, a step in either direction is the same switch.
            selection_ = selection_ == 1 ? 2 : 1;
            showMarked(selection_);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            answer(selection_);
            return true;
        default:
            return false;
    }
}

bool frmOverQty::eventFilter(QObject* watched, QEvent* event) {
    // Off the buttons, the answer the keyboard gives shows marked.
    if (event->type() == QEvent::MouseMove && isLoaded() && watched == window()) showMarked(selection_);
    // The filter only watches; the event still reaches its widget.
    return false;
}
