#include "platform/reports/ReportDocument.h"

#include <QPaintDevice>
#include <QPainter>
#include <QVarLengthArray>
#include <algorithm>
#include <cmath>

namespace reports {

// ---------------------------------------------------------------------------
// Page text and painting

QString Page::text() const {
    QList<const TextOp*> ops;
    for (const TextOp& t : texts)
        if (!t.text.trimmed().isEmpty()) ops << &t;
    std::stable_sort(ops.begin(), ops.end(), [](const TextOp* a, const TextOp* b) {
        if (std::abs(a->rect.top() - b->rect.top()) > 1.0) return a->rect.top() < b->rect.top();
        return a->rect.left() < b->rect.left();
    });
    QStringList lines;
    QStringList current;
    double top = -1e9;
    for (const TextOp* op : ops) {
        if (std::abs(op->rect.top() - top) > 1.0 && !current.isEmpty()) {
            lines << current.join(QStringLiteral("  "));
            current.clear();
        }
        top = op->rect.top();
        current << op->text.simplified();
    }
    if (!current.isEmpty()) lines << current.join(QStringLiteral("  "));
    return lines.join(QLatin1Char('\n'));
}

QString Document::text() const {
    QStringList all;
    for (const Page& p : pages) all << p.text();
    return all.join(QLatin1Char('\f'));
}

void Document::paintPage(QPainter& painter, int index, const QRectF& target) const {
    if (index < 0 || index >= pages.size() || pageSizePoints.isEmpty()) return;
    reports::paintPage(painter, pages.at(index), pageSizePoints, target);
}

void paintPage(QPainter& painter, const Page& page, const QSizeF& pageSizePoints, const QRectF& target) {
    if (pageSizePoints.isEmpty()) return;
    const double scale = target.width() / pageSizePoints.width();
    QPaintDevice* device = painter.device();
    const double dpi = device ? device->logicalDpiY() : 72.0;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setPen(Qt::black);
    for (const LineOp& l : page.lines) {
        QPen pen(Qt::black);
        pen.setWidthF(std::max(l.weight * scale, 0.5));
        painter.setPen(pen);
        painter.drawLine(
            QLineF(target.topLeft() + l.line.p1() * scale, target.topLeft() + l.line.p2() * scale));
    }
    for (const ImageOp& i : page.images) {
        const QRectF r(target.left() + i.rect.left() * scale, target.top() + i.rect.top() * scale,
                       i.rect.width() * scale, i.rect.height() * scale);
        painter.drawImage(r, i.image);
    }
    painter.setPen(Qt::black);
    // A point size is turned into pixels by the device's resolution; the
    // page is drawn at `scale` device pixels per point.  Each font of the
    // page is made once, for the device, so that the painter takes it as it
    // is instead of making it again for every piece of text.
    struct Scaled {
        QFont laidOut;
        QFont drawn;
    };
    QVarLengthArray<Scaled, 8> fonts;
    qsizetype current = -1;  // the font set on the painter, by its place in `fonts`
    for (const TextOp& t : page.texts) {
        qsizetype use = 0;
        while (use < fonts.size() && !fonts[use].laidOut.isCopyOf(t.font) && fonts[use].laidOut != t.font)
            ++use;
        if (use == fonts.size()) {
            QFont f = t.font;
            f.setPointSizeF(std::max(t.font.pointSizeF() * scale * 72.0 / dpi, 0.5));
            fonts.append(Scaled{t.font, device ? QFont(f, device) : f});
        }
        if (current != use) {
            painter.setFont(fonts[use].drawn);
            current = use;
        }
        const QRectF r(target.left() + t.rect.left() * scale, target.top() + t.rect.top() * scale,
                       t.rect.width() * scale, t.rect.height() * scale);
        // The lines are those the layout measured and made room for: the
        // painter breaks none again where its own resolution sets a text a
        // hair wider or narrower (a name that nearly fills its column
        // would take one line in a row laid out for two, or two in a row
        // of one).
        const int flags = (t.flags & ~Qt::TextWordWrap) | Qt::TextDontClip;
        painter.drawText(r, flags, t.lines.isEmpty() ? t.text : t.lines.join(QLatin1Char('\n')));
    }
    painter.restore();
}

}  // namespace reports
