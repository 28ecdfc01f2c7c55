/*
 * Paints the two characters with QPainter calls into a new pixmap each time a picture is asked
 * for. CharacterPicture sets the scale, turns the animation name into the pose flags announce and
 * blink, and passes them to wizard or parrot, which share the eyes helper. Later parts cover
 * earlier ones, and pen and brush carry over from part to part, so moving a draw call can change
 * both overlap and colours. CharacterWindow cuts its mask from the same pixmap, so a changed
 * figure also changes the window's shape.
 */
#include "platform/agent/AgentPictures.h"

#include <QPainter>
#include <QPainterPath>

namespace agent {

namespace {

// The pictures are drawn on a 100 x 100 grid and scaled.
constexpr qreal kGrid = 100.0;

const QColor kOutline(45, 40, 60);

// Leaves the outline pen set. Open eyes also leave the dark brush behind while shut ones keep the
// caller's, so callers set their own brush afterwards.
void eyes(QPainter& p, const QPointF& left, const QPointF& right, qreal r, bool shut) {
    p.setPen(QPen(kOutline, 1.2));
    if (shut) {
        p.drawLine(left - QPointF(r, 0), left + QPointF(r, 0));
        p.drawLine(right - QPointF(r, 0), right + QPointF(r, 0));
        return;
    }
    p.setBrush(Qt::white);
    p.drawEllipse(left, r, r);
    p.drawEllipse(right, r, r);
    p.setBrush(kOutline);
    // With r = 2.2 the pupil's radius is 0.99, so even shifted by (0.4, 0.3) it stays inside the
    // white.
    p.drawEllipse(left + QPointF(0.4, 0.3), r * 0.45, r * 0.45);
    p.drawEllipse(right + QPointF(0.4, 0.3), r * 0.45, r * 0.45);
}

void star(QPainter& p, const QPointF& c, qreal r, const QColor& colour) {
    QPainterPath s;
    for (int i = 0; i < 10; ++i) {
        const qreal radius = i % 2 ? r * 0.45 : r;
        // Ten corners, 36 degrees apart, alternate between the outer and inner radius. Y grows
        // downward, so starting at -90 degrees puts the first point on top.
        const qreal a = -M_PI / 2 + i * M_PI / 5;
        const QPointF pt = c + QPointF(std::cos(a) * radius, std::sin(a) * radius);
        if (i == 0)
            s.moveTo(pt);
        else
            s.lineTo(pt);
    }
    s.closeSubpath();
    // The pen stays off after the call; whoever wants an outline next must set one.
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(s);
}

// The wizard: a blue robe with stars, a pointed hat, a long white beard
// and a staff with a glowing stone, lifted when he announces.
void wizard(QPainter& p, bool announce, bool blink) {
    const QColor robe(52, 60, 150);
    const QColor robeDark(36, 40, 105);
    const QColor skin(244, 204, 170);

    // The staff, behind the sleeve.
    const qreal lift = announce ? 14 : 0;
    p.setPen(QPen(QColor(120, 80, 40), 3.2, Qt::SolidLine, Qt::RoundCap));
    // Subtracting the lift raises things: announcing moves the staff's top from 36 to 22, its
    // stone from 33 to 19 and the hand from 69 to 55.
    p.drawLine(QPointF(80, 96 - lift), QPointF(80, 36 - lift));
    p.setPen(Qt::NoPen);
    p.setBrush(announce ? QColor(255, 240, 120) : QColor(120, 200, 255));
    p.drawEllipse(QPointF(80, 33 - lift), announce ? 5.5 : 4, announce ? 5.5 : 4);
    if (announce) {
        star(p, QPointF(90, 22), 3.5, QColor(255, 220, 90));
        star(p, QPointF(70, 16), 2.6, QColor(255, 220, 90));
    }

    // The robe.
    QPainterPath body;
    body.moveTo(50, 44);
    body.cubicTo(36, 50, 24, 80, 20, 98);
    body.lineTo(80, 98);
    body.cubicTo(76, 80, 64, 50, 50, 44);
    p.setPen(QPen(kOutline, 1.2));
    p.setBrush(robe);
    p.drawPath(body);
    star(p, QPointF(34, 84), 3, QColor(250, 230, 120));
    star(p, QPointF(62, 76), 2.4, QColor(250, 230, 120));

    // The sleeve reaching for the staff.
    QPainterPath sleeve;
    sleeve.moveTo(56, 58);
    // The cuff moves by the whole lift, the curve's control point by half, and the shoulder not at
    // all, so the arm bends and still meets the hand.
    sleeve.quadTo(70, 60 - lift / 2, 78, 66 - lift);
    sleeve.lineTo(80, 74 - lift);
    sleeve.quadTo(68, 70, 56, 70);
    sleeve.closeSubpath();
    // The stars left no pen, so sleeve, hand and face have no outline; eyes sets the next one.
    p.setBrush(robeDark);
    p.drawPath(sleeve);
    p.setBrush(skin);
    p.drawEllipse(QPointF(80, 69 - lift), 3.5, 3.5);

    // The face and the beard.
    p.setBrush(skin);
    p.drawEllipse(QPointF(50, 40), 10, 11);
    eyes(p, QPointF(46, 38), QPointF(54, 38), 2.2, blink);
    QPainterPath beard;
    beard.moveTo(40, 42);
    beard.quadTo(42, 62, 50, 74);
    beard.quadTo(58, 62, 60, 42);
    beard.quadTo(50, 50, 40, 42);
    p.setPen(QPen(QColor(170, 170, 180), 1));
    p.setBrush(QColor(246, 246, 250));
    p.drawPath(beard);

    // The hat.
    QPainterPath hat;
    hat.moveTo(34, 33);
    hat.lineTo(66, 33);
    hat.lineTo(54, 6);
    hat.quadTo(48, 2, 44, 8);
    hat.closeSubpath();
    p.setPen(QPen(kOutline, 1.2));
    p.setBrush(robe);
    p.drawPath(hat);
    p.setBrush(robeDark);
    p.drawRoundedRect(QRectF(31, 30, 38, 5), 2, 2);
    star(p, QPointF(51, 20), 3.2, QColor(250, 230, 120));
}

// The parrot: green, with a red crest, a yellow curved beak and a long
// tail, on a perch; it spreads a wing when it announces.
void parrot(QPainter& p, bool announce, bool blink) {
    const QColor green(60, 170, 80);
    const QColor greenDark(35, 120, 55);

    // The perch and the tail.
    p.setPen(QPen(QColor(120, 80, 40), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(18, 80), QPointF(86, 80));
    QPainterPath tail;
    tail.moveTo(48, 76);
    tail.lineTo(40, 99);
    tail.lineTo(52, 99);
    tail.lineTo(58, 76);
    tail.closeSubpath();
    p.setPen(QPen(kOutline, 1.2));
    p.setBrush(QColor(40, 90, 200));
    p.drawPath(tail);

    // The body.
    p.setBrush(green);
    // Painted after the tail to hide where it joins the body.
    p.drawEllipse(QPointF(52, 60), 17, 22);

    // The wing: folded, or spread high.
    QPainterPath wing;
    if (announce) {
        wing.moveTo(60, 52);
        // The tip at (94, 18) must stay within the grid, as the pixmap's edge cuts off the rest.
        wing.quadTo(84, 30, 94, 18);
        wing.quadTo(90, 44, 66, 66);
    } else {
        wing.moveTo(58, 48);
        wing.quadTo(72, 60, 64, 78);
        wing.quadTo(54, 70, 58, 48);
    }
    wing.closeSubpath();
    p.setBrush(greenDark);
    p.drawPath(wing);

    // The feet on the perch.
    p.setPen(QPen(QColor(90, 90, 90), 2));
    p.drawLine(QPointF(46, 79), QPointF(46, 82));
    p.drawLine(QPointF(56, 79), QPointF(56, 82));

    // The head, crest and beak.
    p.setPen(QPen(kOutline, 1.2));
    QPainterPath crest;
    crest.moveTo(40, 24);
    crest.quadTo(42, 8, 52, 12);
    crest.quadTo(50, 18, 56, 20);
    crest.closeSubpath();
    p.setBrush(QColor(220, 50, 40));
    p.drawPath(crest);
    p.setBrush(green);
    p.drawEllipse(QPointF(48, 32), 14, 13);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(42, 31), 6, 5.5);
    // Seen from the side it has one eye, so both positions are the same.
    eyes(p, QPointF(42, 31), QPointF(42, 31), 2.4, blink);
    QPainterPath beak;
    beak.moveTo(30, 30);
    beak.quadTo(20, 30, 22, 42);
    beak.quadTo(26, 38, 32, 40);
    beak.closeSubpath();
    p.setBrush(QColor(250, 200, 40));
    p.drawPath(beak);
}

}  // namespace

QPixmap CharacterPicture(Picture picture, const QString& animation, int size) {
    QPixmap pm(size, size);
    // A new pixmap's content is undefined, and the window's mask depends on the background being
    // transparent.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Pen widths scale too: at 128 pixels the factor is 1.28.
    p.scale(size / kGrid, size / kGrid);
    // Matched without regard to case, as in Character::playTime, so pose and duration agree.
    const bool announce = animation.compare(QLatin1String("announce"), Qt::CaseInsensitive) == 0;
    const bool blink = animation.compare(QLatin1String("idle1_1"), Qt::CaseInsensitive) == 0;
    if (picture == Picture::Wizard)
        wizard(p, announce, blink);
    else
        parrot(p, announce, blink);
    // Otherwise the painter would still be active on the pixmap while it is being returned.
    p.end();
    return pm;
}

}  // namespace agent
