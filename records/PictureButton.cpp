/*
 * Draws the prompts' picture buttons and turns mouse events into the signals clicked and hovered.
 * PicturePair stacks two such buttons and shows one of them; nothing here changes the highlight on
 * its own, so the owner answers hovered by calling mark.
 */
#include "records/PictureButton.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/ui/Form.h"

namespace records {

PictureButton::PictureButton(QWidget* parent, const QString& objectName, const QPixmap& picture)
    : QLabel(parent) {
    setObjectName(objectName);
    setPixmap(picture);
    // Without tracking, Qt reports moves only while a mouse button is held down.
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
}

void PictureButton::mouseReleaseEvent(QMouseEvent* event) {
    // The release must fall inside the picture, so a press can be taken back by dragging off it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) Q_EMIT clicked();
}

void PictureButton::mouseMoveEvent(QMouseEvent* event) {
    // Sent on every move as well as on entry, so handlers should cost little when nothing changes.
    Q_EMIT hovered();
    QLabel::mouseMoveEvent(event);
}

void PictureButton::enterEvent(QEnterEvent* event) {
    Q_EMIT hovered();
    QLabel::enterEvent(event);
}

QPixmap buttonPicture(const QString& text, bool highlighted, const QColor& textColor, const QSize& size) {
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The inset keeps the wide border whole: a 2.5 pen reaches 1.25 to either side of its line.
    const QRectF box = QRectF(pm.rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    p.setPen(QPen(highlighted ? QColor(0x1f, 0x5f, 0xbf) : QColor(0x80, 0x80, 0x80), highlighted ? 2.5 : 1));
    p.setBrush(highlighted ? QColor(0xff, 0xf4, 0xc0) : QColor(0xf4, 0xf4, 0xf4));
    p.drawRoundedRect(box, 6, 6);
    QFont f = p.font();
    f.setBold(true);
    // A height of 48 gives 16 pixels; a height of 24 gives 10 instead of 8.
    f.setPixelSize(qMax(10, size.height() / 3));
    p.setFont(f);
    p.setPen(textColor);
    // A picture whose text marks its access key ("&YES") shows it
    // underlined, as a button's caption does.
    const int mnemonic = text.contains(QLatin1Char('&')) ? int(Qt::TextShowMnemonic) : 0;
    p.drawText(box, Qt::AlignCenter | Qt::TextWordWrap | mnemonic, text);
    return pm;
}

void PicturePair::create(QWidget* parent, const QString& name, const QString& text, const QColor& textColor,
                         int left, int top, int width, int height) {
    const QSize size(ui::twips(width), ui::twips(height));
    for (int i = 0; i < 2; ++i) {
        image[i] = new PictureButton(parent, QStringLiteral("%1(%2)").arg(name).arg(i),
                                     buttonPicture(text, i == 1, textColor, size));
        ui::placeTwips(image[i], left, top, width, height);
    }
    mark(false);
}

void PicturePair::mark(bool highlighted) {
    // Testing one image is enough, since create sets both and clear empties both.
    if (!image[0]) return;
    image[0]->setVisible(!highlighted);
    image[1]->setVisible(highlighted);
}

}  // namespace records
