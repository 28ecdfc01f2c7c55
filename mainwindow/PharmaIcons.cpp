/*
 * Paints the window's icons in code, so no image files are loaded. The three public functions
 * select a picture by key or index and pass a painting lambda to draw(), which supplies a
 * transparent canvas and turns the result into a QIcon. The lambdas combine shared shapes such as
 * person(), capsule() and document(), adding details of their own. Later shapes cover earlier
 * ones, so the order of calls inside a lambda decides what lies in front. Most shapes leave their
 * pen and brush set on the painter, so whatever is drawn next has to choose its own.
 */
#include "mainwindow/PharmaIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace mainwindow {

namespace {

// The coordinates in the lambdas are written for a canvas of 32 by 32. Changing this number alone
// crops the pictures or leaves a margin; it does not scale them.
constexpr int kSize = 32;

// Each call paints a new pixmap and nothing is cached, so a caller that needs an icon often should
// keep it. `paint` runs before the function returns, so holding it by reference is enough. QPixmap
// needs the GUI application to exist first.
QIcon draw(const std::function<void(QPainter&)>& paint) {
    QPixmap pm(kSize, kSize);
    // A new pixmap has undefined contents; without the fill, the area around the shapes could show
    // garbage.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    paint(p);
    // Painting is finished before the pixmap is copied into the icon, as a pixmap should not be
    // shared while a painter is active on it.
    p.end();
    return QIcon(pm);
}

const QColor kOutline(40, 55, 80);

// `x` is the vertical axis of the figure and `y` the top of the head. The figure is 16 units wide
// and 21 high times `scale`: at x 16, y 5 and scale 1.15 the shoulders run from 6.8 to 25.2 and
// the base lies at 29.15, just inside the canvas.
void person(QPainter& p, double x, double y, double scale, const QColor& colour) {
    p.setPen(QPen(kOutline, 1));
    p.setBrush(colour);
    p.drawEllipse(QRectF(x - 4.5 * scale, y, 9 * scale, 9 * scale));
    QPainterPath body;
    body.moveTo(x - 8 * scale, y + 21 * scale);
    body.cubicTo(x - 8 * scale, y + 10 * scale, x + 8 * scale, y + 10 * scale, x + 8 * scale, y + 21 * scale);
    body.closeSubpath();
    p.drawPath(body);
}

// Drawn lying flat around the origin, then moved to `centre` and turned by `angle`. Qt turns
// clockwise for positive degrees, so the negative angles used here raise the right-hand end. `a`
// colours the left half and `b` the right half.
void capsule(QPainter& p, const QPointF& centre, double length, double width, double angle, const QColor& a,
             const QColor& b) {
    p.save();
    p.translate(centre);
    p.rotate(angle);
    const QRectF whole(-length / 2, -width / 2, length, width);
    QPainterPath shape;
    shape.addRoundedRect(whole, width / 2, width / 2);
    // The halves are plain rectangles; the clip gives them the round ends of the capsule.
    p.setClipPath(shape);
    p.fillRect(QRectF(-length / 2, -width / 2, length / 2, width), a);
    p.fillRect(QRectF(0, -width / 2, length / 2, width), b);
    // The clip is lifted before the outline is drawn, since it would cut off the outer half of the
    // pen stroke.
    p.setClipping(false);
    p.setPen(QPen(kOutline, 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
    // Gives the caller back its own transform, pen and brush; without it, later shapes would be
    // drawn shifted and turned.
    p.restore();
}

// A page whose top right corner is cut by 6 units. Pass false for `lines` when the picture puts
// its own content on the page.
void document(QPainter& p, const QRectF& r, bool lines = true) {
    p.setPen(QPen(kOutline, 1));
    p.setBrush(QColor(252, 252, 246));
    QPainterPath page;
    page.moveTo(r.topLeft());
    page.lineTo(r.right() - 6, r.top());
    page.lineTo(r.right(), r.top() + 6);
    page.lineTo(r.bottomRight());
    page.lineTo(r.bottomLeft());
    page.closeSubpath();
    p.drawPath(page);
    if (!lines) return;
    p.setPen(QPen(QColor(150, 160, 180), 1.5));
    // Rules start 9 below the top, below the cut corner, and stop short of the bottom edge. A page
    // from y 3 to 28 gets them at 12, 17 and 22.
    for (double y = r.top() + 9; y < r.bottom() - 3; y += 5)
        p.drawLine(QPointF(r.left() + 4, y), QPointF(r.right() - 4, y));
}

// Expects a square: the sign and the gradient radius are measured by the width alone.
void coin(QPainter& p, const QRectF& r) {
    // The bright centre sits up and to the left of the middle, as if lit from there. Beyond the
    // radius the gradient keeps its last colour, so the lower right rim is plain dark gold.
    QRadialGradient g(r.center() - QPointF(r.width() / 5, r.height() / 5), r.width() / 1.4);
    g.setColorAt(0, QColor(255, 236, 140));
    g.setColorAt(1, QColor(214, 160, 30));
    p.setPen(QPen(QColor(150, 105, 10), 1.2));
    p.setBrush(g);
    p.drawEllipse(r);
    // The peso sign: a P with two bars.
    const double w = r.width();
    // The stroke grows with the coin, so the sign keeps its proportions: about 2.2 wide on a coin
    // of 26 and 1.25 on one of 15.
    p.setPen(QPen(QColor(120, 80, 0), w / 12, Qt::SolidLine, Qt::RoundCap));
    const QPointF o = r.topLeft();
    QPainterPath letter;
    letter.moveTo(o + QPointF(w * 0.38, w * 0.78));
    letter.lineTo(o + QPointF(w * 0.38, w * 0.24));
    letter.lineTo(o + QPointF(w * 0.55, w * 0.24));
    letter.cubicTo(o + QPointF(w * 0.75, w * 0.24), o + QPointF(w * 0.75, w * 0.52),
                   o + QPointF(w * 0.55, w * 0.52));
    letter.lineTo(o + QPointF(w * 0.38, w * 0.52));
    p.setBrush(Qt::NoBrush);
    p.drawPath(letter);
    p.drawLine(o + QPointF(w * 0.27, w * 0.34), o + QPointF(w * 0.72, w * 0.34));
    p.drawLine(o + QPointF(w * 0.27, w * 0.43), o + QPointF(w * 0.72, w * 0.43));
}

// Two bars, each a third of `size` thick, crossing at `c`. They have no outline, so no seam shows
// where they overlap.
void cross(QPainter& p, const QPointF& c, double size, const QColor& colour) {
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRect(QRectF(c.x() - size / 6, c.y() - size / 2, size / 3, size));
    p.drawRect(QRectF(c.x() - size / 2, c.y() - size / 6, size, size / 3));
}

void building(QPainter& p, const QRectF& r) {
    p.setPen(QPen(kOutline, 1));
    p.setBrush(QColor(236, 240, 246));
    p.drawRect(r);
    p.setBrush(QColor(120, 160, 210));
    p.setPen(Qt::NoPen);
    // Windows fill the part below 45 percent of the height, and their number follows from the
    // size. A building of 20 by 24 at (6, 5) gets rows at 15.8 and 21.8 and columns at 9, 15 and
    // 21, six windows in all.
    for (double y = r.top() + r.height() * 0.45; y < r.bottom() - 4; y += 6)
        for (double x = r.left() + 3; x < r.right() - 3; x += 6) p.drawRect(QRectF(x, y, 3.5, 3.5));
    // Centred at 24 percent and 30 percent high, the cross covers 9 to 39 percent of the height
    // and so ends above the first row of windows.
    cross(p, QPointF(r.center().x(), r.top() + r.height() * 0.24), r.height() * 0.3, QColor(210, 30, 40));
}

// `at` is the top left corner of the mark's box, unlike cross() and redX(), which take a centre.
// With (10, 12) and size 12 the stroke runs from (10, 18) down to (14.2, 22.2) and up to (22, 12).
void check(QPainter& p, const QPointF& at, double size, const QColor& colour) {
    p.setPen(QPen(colour, size / 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    path.moveTo(at + QPointF(0, size * 0.5));
    path.lineTo(at + QPointF(size * 0.35, size * 0.85));
    path.lineTo(at + QPointF(size, 0));
    p.drawPath(path);
}

// The round caps reach size / 8 beyond the end points, so leave that margin at the canvas edge.
void redX(QPainter& p, const QPointF& c, double size) {
    p.setPen(QPen(QColor(205, 30, 30), size / 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(-size / 2, -size / 2), c + QPointF(size / 2, size / 2));
    p.drawLine(c + QPointF(size / 2, -size / 2), c + QPointF(-size / 2, size / 2));
}

// Built along the x axis from the point at the origin, then turned to rise to the upper right. The
// point takes the first 5 units and the rubber the last 4; at length 20 the barrel spans 5 to 16.
// `length` must exceed 9 for any barrel to remain.
void pencil(QPainter& p, const QPointF& tip, double length) {
    p.save();
    p.translate(tip);
    p.rotate(-45);
    p.setPen(QPen(kOutline, 1));
    p.setBrush(QColor(245, 190, 40));
    p.drawRect(QRectF(5, -3, length - 9, 6));
    p.setBrush(QColor(240, 130, 130));
    p.drawRect(QRectF(length - 4, -3, 4, 6));
    p.setBrush(QColor(235, 210, 170));
    QPainterPath nib;
    nib.moveTo(0, 0);
    nib.lineTo(5, -3);
    nib.lineTo(5, 3);
    nib.closeSubpath();
    p.drawPath(nib);
    p.restore();
}

}  // namespace

// Keys are compared exactly, including case. The strip's key "Package" is not known here; it
// belongs to IndicatorImage().
QIcon TreeImage(const QString& key) {
    if (key == QLatin1String("CommOn"))
        return draw([](QPainter& p) {
            p.setPen(QPen(kOutline, 1));
            p.setBrush(QColor(70, 120, 190));
            p.drawRoundedRect(QRectF(3, 5, 26, 18), 2, 2);
            p.setBrush(QColor(200, 230, 255));
            p.drawRect(QRectF(6, 8, 20, 12));
            p.setBrush(QColor(90, 100, 120));
            p.drawRect(QRectF(12, 23, 8, 3));
            p.drawRect(QRectF(8, 26, 16, 2));
            // The green lamp comes last so that it lies over the corner of the monitor.
            p.setBrush(QColor(40, 190, 70));
            p.drawEllipse(QRectF(21, 2, 9, 9));
        });
    if (key == QLatin1String("AllPatients"))
        return draw([](QPainter& p) {
            // The rear figure is painted first and the front one overlaps it; "AllStations" layers
            // its two buildings in the same way.
            person(p, 20, 4, 1.0, QColor(110, 170, 230));
            person(p, 11, 9, 1.05, QColor(60, 120, 200));
        });
    if (key == QLatin1String("Patient"))
        return draw([](QPainter& p) { person(p, 16, 5, 1.15, QColor(70, 170, 110)); });
    if (key == QLatin1String("UnitDose"))
        return draw([](QPainter& p) {
            capsule(p, QPointF(16, 16), 26, 11, -35, QColor(220, 50, 60), QColor(250, 250, 250));
        });
    if (key == QLatin1String("AllStations"))
        return draw([](QPainter& p) {
            building(p, QRectF(14, 6, 15, 23));
            building(p, QRectF(3, 11, 14, 18));
        });
    if (key == QLatin1String("Station")) return draw([](QPainter& p) { building(p, QRectF(6, 5, 20, 24)); });
    if (key == QLatin1String("Peso")) return draw([](QPainter& p) { coin(p, QRectF(3, 3, 26, 26)); });
    if (key == QLatin1String("PesoCancelled"))
        return draw([](QPainter& p) {
            coin(p, QRectF(3, 3, 26, 26));
            // The same coin as "Peso", struck through, so the two states differ by the red bar
            // alone.
            p.setPen(QPen(QColor(205, 30, 30), 3, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(6, 26), QPointF(26, 6));
        });
    if (key == QLatin1String("TrashEmpty"))
        return draw([](QPainter& p) {
            p.setPen(QPen(kOutline, 1));
            p.setBrush(QColor(170, 178, 190));
            QPainterPath can;
            can.moveTo(8, 9);
            can.lineTo(24, 9);
            can.lineTo(22, 29);
            can.lineTo(10, 29);
            can.closeSubpath();
            p.drawPath(can);
            p.drawRoundedRect(QRectF(6, 5, 20, 4), 1, 1);
            p.drawRect(QRectF(13, 2.5, 6, 2.5));
            p.setPen(QPen(QColor(110, 118, 130), 1.5));
            for (double x : {12.5, 16.0, 19.5}) p.drawLine(QPointF(x, 12), QPointF(x, 26));
        });
    return QIcon();
}

// The numbers have gaps: 3, 6, 13 and 15 have no picture and take the default branch, as does any
// index outside the range.
QIcon ToolbarImage(int index) {
    switch (index) {
        case 1:  // pending requests
            return draw([](QPainter& p) {
                document(p, QRectF(6, 4, 20, 26), false);
                p.setBrush(QColor(150, 110, 60));
                p.setPen(QPen(kOutline, 1));
                p.drawRoundedRect(QRectF(11, 2, 10, 5), 1.5, 1.5);
                check(p, QPointF(10, 12), 12, QColor(30, 150, 60));
            });
        case 2:  // automatic dispensing
            return draw([](QPainter& p) {
                capsule(p, QPointF(13, 18), 20, 9, -35, QColor(40, 120, 210), QColor(250, 250, 250));
                p.setPen(QPen(QColor(30, 150, 60), 2.5));
                p.setBrush(Qt::NoBrush);
                // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three
                // o'clock. This one starts at 30 degrees and sweeps 270 to end at 300, leaving a
                // quarter open on the right.
                p.drawArc(QRectF(16, 3, 13, 13), 30 * 16, 270 * 16);
            });
        case 4:  // manual posting
            return draw([](QPainter& p) {
                document(p, QRectF(4, 3, 19, 25));
                pencil(p, QPointF(14, 27), 20);
            });
        case 5:  // employee's medicines
            return draw([](QPainter& p) {
                person(p, 12, 4, 1.0, QColor(200, 140, 60));
                capsule(p, QPointF(23, 22), 14, 7, -40, QColor(220, 50, 60), QColor(250, 250, 250));
            });
        case 7:  // post returned medicines
            return draw([](QPainter& p) {
                capsule(p, QPointF(18, 20), 20, 9, -30, QColor(230, 140, 30), QColor(250, 250, 250));
                p.setPen(QPen(QColor(30, 110, 200), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                p.setBrush(Qt::NoBrush);
                QPainterPath arrow;
                arrow.moveTo(24, 9);
                arrow.cubicTo(20, 2, 9, 3, 7, 10);
                p.drawPath(arrow);
                // Both strokes of the arrow head start at (7, 10), where the curve ends; move the
                // three together.
                p.drawLine(QPointF(7, 10), QPointF(4, 5));
                p.drawLine(QPointF(7, 10), QPointF(12, 8));
            });
        case 8:  // correction entry
            return draw([](QPainter& p) {
                document(p, QRectF(4, 3, 19, 25));
                p.setPen(QPen(QColor(205, 30, 30), 2));
                // Runs at y 17, exactly over the middle rule document() draws on this page, so
                // that line of text appears crossed out.
                p.drawLine(QPointF(7, 17), QPointF(19, 17));
                pencil(p, QPointF(15, 27), 19);
            });
        case 9:  // patient's drug profile
            return draw([](QPainter& p) {
                document(p, QRectF(5, 3, 22, 27), false);
                // At scale 0.55 the figure ends at y 18.55, above the full-width rules at 21 and
                // 25; the two short rules fill the space to its right.
                person(p, 13, 7, 0.55, QColor(70, 170, 110));
                p.setPen(QPen(QColor(150, 160, 180), 1.5));
                for (double y : {21.0, 25.0}) p.drawLine(QPointF(9, y), QPointF(23, y));
                p.drawLine(QPointF(19, 10), QPointF(23, 10));
                p.drawLine(QPointF(19, 14), QPointF(23, 14));
            });
        case 10:  // list posted medicines
            return draw([](QPainter& p) {
                document(p, QRectF(4, 3, 24, 27), false);
                for (double y : {9.0, 15.0, 21.0}) {
                    // The pen is switched twice per row: off for the bullet, which has no outline,
                    // and on again for the line, which would not show without one.
                    p.setPen(Qt::NoPen);
                    p.setBrush(QColor(220, 50, 60));
                    p.drawEllipse(QRectF(7, y - 1.5, 4, 4));
                    p.setPen(QPen(QColor(80, 90, 110), 1.8));
                    p.drawLine(QPointF(13, y + 0.5), QPointF(24, y + 0.5));
                }
            });
        case 11:  // drug inquiry
            return draw([](QPainter& p) {
                capsule(p, QPointF(12, 13), 18, 8, -35, QColor(220, 50, 60), QColor(250, 250, 250));
                p.setPen(QPen(QColor(60, 70, 90), 2.5));
                // The alpha of 120 makes the lens translucent, so the capsule painted before it
                // shows through.
                p.setBrush(QColor(200, 230, 255, 120));
                p.drawEllipse(QRectF(11, 11, 12, 12));
                p.setPen(QPen(QColor(60, 70, 90), 4, Qt::SolidLine, Qt::RoundCap));
                p.drawLine(QPointF(22, 22), QPointF(28, 28));
            });
        case 12:  // log off
            return draw([](QPainter& p) {
                p.setPen(QPen(QColor(110, 120, 135), 3));
                p.setBrush(Qt::NoBrush);
                // The upper half of an ellipse spanning y 3 to 19, so its ends lie at y 11, where
                // the two straight sides of the shackle begin. The sides run to 15 and the lock
                // body, painted afterwards from 14, hides their lower ends.
                p.drawArc(QRectF(9, 3, 14, 16), 0, 180 * 16);
                p.drawLine(QPointF(9, 11), QPointF(9, 15));
                p.drawLine(QPointF(23, 11), QPointF(23, 15));
                p.setPen(QPen(kOutline, 1));
                p.setBrush(QColor(230, 175, 40));
                p.drawRoundedRect(QRectF(6, 14, 20, 15), 2, 2);
                p.setBrush(kOutline);
                p.drawEllipse(QRectF(14, 18, 4, 4));
                p.drawRect(QRectF(15, 21, 2, 5));
            });
        case 14:  // transcription notes
            return draw([](QPainter& p) {
                document(p, QRectF(5, 3, 22, 27), false);
                QFont f(QStringLiteral("Serif"));
                // Set in pixels, not points, so the letters fit the 32-pixel canvas whatever the
                // screen's resolution.
                f.setPixelSize(14);
                f.setBold(true);
                f.setItalic(true);
                p.setFont(f);
                p.setPen(QColor(30, 90, 170));
                p.drawText(QRectF(7, 5, 18, 14), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Rx"));
                p.setPen(QPen(QColor(150, 160, 180), 1.5));
                for (double y : {21.0, 25.0}) p.drawLine(QPointF(9, y), QPointF(23, y));
            });
        case 16:  // assessment entry - cash
            return draw([](QPainter& p) {
                p.setPen(QPen(QColor(30, 100, 50), 1));
                p.setBrush(QColor(150, 205, 140));
                p.drawRoundedRect(QRectF(2, 8, 24, 15), 2, 2);
                p.setBrush(QColor(110, 180, 100));
                p.drawEllipse(QRectF(10, 11, 8, 9));
                // Painted over the lower right corner of the banknote; its right edge at 31 is
                // nearly the limit of the canvas.
                coin(p, QRectF(16, 15, 15, 15));
            });
        case 17:  // processed paid assessment
            return draw([](QPainter& p) {
                coin(p, QRectF(2, 2, 22, 22));
                check(p, QPointF(16, 16), 13, QColor(30, 150, 60));
            });
        case 18:  // revoke assessment request
            return draw([](QPainter& p) {
                document(p, QRectF(4, 3, 20, 26));
                redX(p, QPointF(22, 22), 11);
            });
        default:
            return QIcon();
    }
}

// Has its own keys, separate from the tree's; any other key gives a null icon.
QIcon IndicatorImage(const QString& key) {
    if (key == QLatin1String("Communication"))
        // Medicines a station sent back: a capsule with a return arrow.
        return draw([](QPainter& p) {
            capsule(p, QPointF(13, 18), 20, 9, -35, QColor(220, 60, 60), QColor(245, 245, 240));
            p.setPen(QPen(QColor(30, 90, 170), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            QPainterPath arrow;
            arrow.moveTo(28, 12);
            arrow.cubicTo(28, 3, 16, 2, 13, 7);
            p.drawPath(arrow);
            p.drawLine(QPointF(13, 7), QPointF(13, 2.5));
            p.drawLine(QPointF(13, 7), QPointF(17.5, 8));
        });
    if (key == QLatin1String("Package"))
        // A medicine package: a box with a red cross.
        return draw([](QPainter& p) {
            p.setPen(QPen(kOutline, 1));
            p.setBrush(QColor(214, 180, 120));
            p.drawRect(QRectF(4, 10, 24, 18));
            p.setBrush(QColor(232, 204, 150));
            QPainterPath lid;
            // The lid's front edge runs from (4, 10) to (28, 10), the top edge of the box, while
            // its rear edge is shifted to the right to suggest depth.
            lid.moveTo(4, 10);
            lid.lineTo(9, 4);
            lid.lineTo(31, 4);
            lid.lineTo(28, 10);
            lid.closeSubpath();
            p.drawPath(lid);
            // (16, 19) is the middle of the front face, which spans 4 to 28 across and 10 to 28
            // down.
            cross(p, QPointF(16, 19), 10, QColor(210, 30, 40));
        });
    return QIcon();
}

}  // namespace mainwindow
