/*
 * Paints the grid pictures in up to two layers, a white box and a mark over it, and keeps one
 * finished pixmap per kind in a cache that the scan labels draw on too.
 */
#include "posting/GridPictures.h"

#include <QHash>
#include <QLabel>
#include <QPainter>

#include "platform/ui/Form.h"

namespace posting {

namespace {

constexpr int kPictureSize = 14;

QPixmap draw(GridPicture d) {
    QPixmap pixmap(kPictureSize, kPictureSize);
    // A new QPixmap starts with undefined contents, so the area around the strokes has to be
    // cleared first.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, false);
    // An outline one pixel wide reaches one pixel past the rectangle's size: 11 wide from 1 ends
    // at pixel 12, which leaves a margin of one pixel on each side of the 14.
    const QRect box(1, 1, kPictureSize - 3, kPictureSize - 3);
    const bool boxed = d == GridPicture::Box || d == GridPicture::TickedBox || d == GridPicture::WithdrawnBox;
    if (boxed) {
        p.setPen(QPen(d == GridPicture::WithdrawnBox ? Qt::gray : Qt::black, 1));
        p.setBrush(Qt::white);
        p.drawRect(box);
    }
    // The marks come after the box, whose white fill would otherwise cover them.
    if (d == GridPicture::TickedBox || d == GridPicture::Tick) {
        p.setPen(QPen(d == GridPicture::Tick ? QColor(0, 150, 0) : Qt::black, 2));
        p.drawLine(3, 7, 5, 10);
        p.drawLine(5, 10, 10, 3);
    }
    if (d == GridPicture::WithdrawnBox || d == GridPicture::Cross) {
        p.setPen(QPen(d == GridPicture::Cross ? Qt::red : Qt::gray, 2));
        p.drawLine(3, 3, 10, 10);
        p.drawLine(10, 3, 3, 10);
    }
    // Painting has to end before the pixmap is handed on.
    p.end();
    return pixmap;
}

QLabel* pictureLabel(QWidget* window, const QString& name, GridPicture picture) {
    auto* l = ui::makeControl<QLabel>(window, name, 0, 0, 240, 240);
    l->setPixmap(GridPictureOf(picture));
    l->hide();
    return l;
}

}  // namespace

QPixmap GridPictureOf(GridPicture picture) {
    // No lock guards the cache, so calls belong on the GUI thread, as QPixmap itself does.
    static QHash<int, QPixmap> cache;
    const auto found = cache.constFind(int(picture));
    if (found != cache.constEnd()) return *found;
    const QPixmap drawn = draw(picture);
    cache.insert(int(picture), drawn);
    return drawn;
}

void MakeScanPictureLabels(QWidget* window, QLabel*& imgCheck, QLabel*& imgUncheck, QLabel*& imgWrong) {
    imgCheck = pictureLabel(window, QStringLiteral("imgCheck"), GridPicture::Tick);
    imgUncheck = pictureLabel(window, QStringLiteral("imgUncheck"), GridPicture::Box);
    imgWrong = pictureLabel(window, QStringLiteral("imgWrong"), GridPicture::Cross);
}

}  // namespace posting
