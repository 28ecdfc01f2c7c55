/*
 * Offers three ways on when stock falls short and leaves the answer as a code in Choice, with its
 * wording for the log in LogChoice. The keyboard moves selection_ through UpDown, and showMarked
 * only paints a highlight, so the mouse can change the picture without changing the keyboard's
 * choice. Clicks, Enter and Esc all finish in answer(), which stores both texts and unloads. The
 * close box does not pass there, so Form_QueryUnload supplies the cancel itself.
 */
#include "records/frmOverStock.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kWidth = 5400;
constexpr int kHeight = 3300;

// The window's background: a hand held up to stop, drawn rather than
// taken from a font, which may have no such sign.
QPixmap stopHandBackground(const QSize& size) {
    QPixmap pm(size);
    pm.fill(QColor(0xfd, 0xfb, 0xf2));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawn on a 100 x 140 grid in the left third of the window.
    const qreal scale = qMin(size.width() / 3.0 / 100.0, size.height() * 0.8 / 140.0);
    // The shift is made before scaling, so it is in pixels, and it centres the grid in its third
    // and in the height. For 360 by 220 pixels the scale is min(1.2, 1.257) = 1.2, the hand is 120
    // by 168, and the shift is 0 across and 26 down.
    p.translate((size.width() / 3.0 - 100 * scale) / 2, (size.height() - 140 * scale) / 2);
    p.scale(scale, scale);
    QPainterPath hand;
    hand.addRoundedRect(QRectF(18, 62, 64, 70), 22, 22);                                 // the palm
    const qreal fingers[][3] = {{20, 22, 52}, {37, 8, 66}, {54, 10, 64}, {71, 24, 50}};  // left, top, length
    // Each finger ends at 74 (22 + 52, 8 + 66 and so on), below the palm's top edge at 62, so that
    // they overlap and can merge. A radius of 7 on a width of 14 gives round tips.
    for (const auto& f : fingers) hand.addRoundedRect(QRectF(f[0], f[1], 14, f[2]), 7, 7);
    QPainterPath thumb;
    // The thumb is laid out with the middle of its lower end at the origin, so the rotation below
    // turns it about its base.
    thumb.addRoundedRect(QRectF(-7, -44, 14, 44), 7, 7);
    // The point is rotated first and then moved, though the calls read the other way round. With y
    // running down, 42 degrees leans the thumb to the right, away from the palm.
    hand.addPath(QTransform().translate(76, 112).rotate(42).map(thumb));
    // Merges the shapes into one outline. Otherwise the pen would draw the edges inside the hand,
    // and the path's default odd-even filling would leave holes where two shapes overlap.
    hand = hand.simplified();
    p.setPen(QPen(QColor(0xb8, 0xa8, 0x88), 2.2));
    p.setBrush(QColor(0xf0, 0xdc, 0xc0));
    p.drawPath(hand);
    return pm;
}

}  // namespace

void frmOverStock::createControls(QWidget* w) {
    w->setWindowTitle(QString());
    w->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    w->setFixedSize(ui::twips(kWidth), ui::twips(kHeight));
    // No control takes the focus: the window itself hears the keys.
    w->setFocusPolicy(Qt::StrongFocus);
    w->setMouseTracking(true);
    w->installEventFilter(this);

    auto* background = new QLabel(w);
    background->setObjectName(QStringLiteral("picBackground"));
    background->setPixmap(stopHandBackground(QSize(ui::twips(kWidth), ui::twips(kHeight))));
    ui::placeTwips(background, 0, 0, kWidth, kHeight);
    // This label covers the whole window and receives the moves in its place, so it needs tracking
    // and the filter of its own.
    background->setMouseTracking(true);
    background->installEventFilter(this);

    const QString text = QStringLiteral("Stock is not available to fill Prescription");
    QFont big = w->font();
    big.setPointSize(12);
    big.setBold(true);
    for (QLabel** label : {&Label1, &Label2}) {
        *label = new QLabel(text, w);
        (*label)->setFont(big);
        (*label)->setWordWrap(true);
        (*label)->setAlignment(Qt::AlignCenter);
        (*label)->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2->setObjectName(QStringLiteral("Label2"));
    // Label2 lies one pixel off Label1: a shadow under the green text.
    Label2->setStyleSheet(QStringLiteral("color: #004000;"));
    Label1->setStyleSheet(QStringLiteral("color: #00c000;"));
    ui::placeTwips(Label2, 1815, 255, 3400, 800);
    ui::placeTwips(Label1, 1800, 240, 3400, 800);

    imgProceed.create(w, QStringLiteral("imgProceed"), QStringLiteral("Proceed with transaction."),
                      QColor(0x00, 0x40, 0x80), 1950, 1200, 3100, 480);
    imgFind.create(w, QStringLiteral("imgFind"), QStringLiteral("Find substitute drug."),
                   QColor(0x00, 0x40, 0x80), 1950, 1800, 3100, 480);
    imgCancel.create(w, QStringLiteral("imgCancel"), QStringLiteral("Cancel"), QColor(0xc0, 0x00, 0x00), 1950,
                     2400, 3100, 480);

    // The numbers are those selection_ and showMarked use; a new button needs the same number in
    // all three places and in Form_KeyDown.
    const QList<std::pair<records::PicturePair*, int>> buttons = {
        {&imgProceed, 1}, {&imgFind, 2}, {&imgCancel, 3}};
    for (const auto& [pair, index] : buttons) {
        for (records::PictureButton* image : pair->image) {
            // A plain copy, because a lambda cannot capture a structured binding before C++20.
            const int button = index;
            QObject::connect(image, &records::PictureButton::hovered, w,
                             [this, button] { showMarked(button); });
        }
    }
    for (records::PictureButton* image : imgProceed.image)
        QObject::connect(image, &records::PictureButton::clicked, w,
                         [this] { answer(QStringLiteral("1"), QStringLiteral("Proceed With Transaction")); });
    for (records::PictureButton* image : imgFind.image)
        QObject::connect(image, &records::PictureButton::clicked, w,
                         [this] { answer(QStringLiteral("2"), QStringLiteral("Find Substitute Drug")); });
    for (records::PictureButton* image : imgCancel.image)
        QObject::connect(image, &records::PictureButton::clicked, w,
                         [this] { answer(QStringLiteral("X"), QStringLiteral("Cancel")); });
    KeyPreview = true;
}

void frmOverStock::controlsDestroyed() {
    Label1 = Label2 = nullptr;
    imgProceed.clear();
    imgFind.clear();
    imgCancel.clear();
}

void frmOverStock::Form_Load() {
    answered_ = false;
    for (records::PicturePair* pair : {&imgProceed, &imgFind, &imgCancel})
        pair->image[1]->move(pair->image[0]->pos());
    selection_ = 0;
    // One step down from 0 lands on 1, so the window opens with the first button chosen and
    // marked.
    UpDown(false);
    window()->setFocus();
}

// The range is 1 to 3 and wraps: up from 1 gives 3, down from 3 gives 1.
void frmOverStock::UpDown(bool up) {
    if (up)
        selection_ = selection_ > 1 ? qint16(selection_ - 1) : qint16(3);
    else
        selection_ = selection_ < 3 ? qint16(selection_ + 1) : qint16(1);
    showMarked(selection_);
}

// A number outside 1 to 3 leaves all three buttons unmarked, which is how 0 clears the highlight.
void frmOverStock::showMarked(int marked) {
    if (!isLoaded()) return;
    imgProceed.mark(marked == 1);
    imgFind.mark(marked == 2);
    imgCancel.mark(marked == 3);
}

void frmOverStock::answer(const QString& choice, const QString& logChoice) {
    Choice = choice;
    LogChoice = logChoice;
    // Set before Unload, so that Form_QueryUnload keeps the texts just stored.
    answered_ = true;
    Unload();
}

void frmOverStock::Form_QueryUnload(bool&, int unloadMode) {
    // Closed without an answer (the close box): the entry is cancelled, never
    // left to an answer of an earlier showing.
    if (!answered_ && unloadMode == ui::vbFormControlMenu) {
        Choice = QStringLiteral("X");
        LogChoice = QStringLiteral("Cancel");
    }
}

// Enter answers by selection_, not by the picture the mouse has marked. After the mouse has
// cleared the highlight, Down still steps on from the kept choice, for instance from 1 to 2.
bool frmOverStock::Form_KeyDown(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Up:
            UpDown(true);
            return true;
        case Qt::Key_Down:
        case Qt::Key_Tab:
            UpDown(false);
            return true;
        case Qt::Key_Escape:
            answer(QStringLiteral("X"), QStringLiteral("Cancel"));
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter logs its own text, in lower case "with", beside the
            // click's "Proceed With Transaction".
            if (selection_ == 1)
                answer(QStringLiteral("1"), QStringLiteral("Proceed with Transaction"));
            else if (selection_ == 2)
                answer(QStringLiteral("2"), QStringLiteral("Find Substitute Drug"));
            else
                answer(QStringLiteral("X"), QStringLiteral("Cancel"));
            return true;
        default:
            return false;
    }
}

bool frmOverStock::eventFilter(QObject* watched, QEvent* event) {
    // The mouse over the window outside the buttons shows every button in
    // its normal picture; the keyboard's choice stays as it was.
    if (event->type() == QEvent::MouseMove && isLoaded() &&
        (watched == window() || watched->objectName() == QLatin1String("picBackground")))
        showMarked(0);
    // Nothing is swallowed here; the move goes on to its widget.
    return false;
}
