/*
 * Fits legend captions by measuring their text in the label's own font and then setting widget
 * geometry directly, with no layout involved. The row form places labels from left to right. The
 * column form first widens the frame at its neighbours' expense, then stretches the meanings to
 * the frame's final width, so that order matters.
 */
#include "posting/ColourLegend.h"

#include <QLabel>
#include <QWidget>

#include "platform/ui/Form.h"

namespace posting {

namespace {

// The room a caption takes: its text and the few pixels a label keeps at
// its edges.
int needs(const QLabel* l) {
    return l->fontMetrics().horizontalAdvance(l->text()) + 4;
}

void setWidth(QWidget* w, int width) {
    w->setGeometry(w->x(), w->y(), width, w->height());
}

// Moves the left edge of `frame` `by` pixels to the left, as described for
// FitLegendColumn.
void widenLeft(QWidget* frame, QWidget* giver, int by) {
    // Both rectangles are copies taken before anything moves, so the tests below compare against
    // the old places. Siblings share the frame's parent, and the giver must too for the
    // coordinates to match.
    const QRect band = giver->geometry();
    const QRect place = frame->geometry();
    for (QObject* o : frame->parentWidget()->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow() || w == frame || w == giver) continue;
        const QRect g = w->geometry();
        const bool between = g.left() > band.right() && g.left() < place.left();
        const bool onTheRow = g.top() <= band.bottom() && g.bottom() >= band.top();
        if (between && onTheRow) w->move(g.x() - by, g.y());
    }
    // Measured before the giver narrows: children ending within this strip shrink with it, the
    // others stay.
    const int edge = giver->width() - ui::twips(240);
    for (QObject* o : giver->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w && !w->isWindow() && w->geometry().right() >= edge) setWidth(w, w->width() - by);
    }
    setWidth(giver, giver->width() - by);
    frame->setGeometry(place.adjusted(-by, 0, 0, 0));
}

}  // namespace

void FitLegendRow(QWidget* frame, const QList<LegendEntry>& entries) {
    const int margin = ui::twips(120);
    const int gap = ui::twips(60);
    const int inside = frame->width() - margin;
    int wanted = margin;
    for (const LegendEntry& e : entries) wanted += needs(e.colour) + gap + needs(e.meaning) + gap;
    if (wanted > inside || entries.isEmpty()) return;
    // Whole pixels only: 30 spare over 4 entries gives each meaning 7, and 2 stay unused at the
    // right.
    const int spare = (inside - wanted) / int(entries.size());
    int left = margin;
    for (const LegendEntry& e : entries) {
        for (QLabel* l : {e.colour, e.meaning}) {
            const int width = needs(l) + (l == e.meaning ? spare : 0);
            l->setGeometry(left, l->y(), width, l->height());
            left += width + gap;
        }
    }
}

void FitLegendColumn(QWidget* frame, const QList<LegendEntry>& entries, QWidget* giver) {
    const int margin = ui::twips(120);
    int wanted = 0;
    for (const LegendEntry& e : entries) wanted = qMax(wanted, e.meaning->x() + needs(e.meaning) + margin);
    // Zero or negative when the frame is already wide enough or there is no giver. A frame of 200
    // wanting 260 beside a giver of 100 gains only 50.
    const int by = giver ? qMin(wanted - frame->width(), giver->width() / 2) : 0;
    if (by > 0) widenLeft(frame, giver, by);
    for (const LegendEntry& e : entries) setWidth(e.meaning, frame->width() - margin - e.meaning->x());
}

}  // namespace posting
