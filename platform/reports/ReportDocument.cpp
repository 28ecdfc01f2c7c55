#include "platform/reports/ReportDocument.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QRunnable>
#include <QThreadPool>
#include <QVarLengthArray>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <functional>
#include <limits>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/reports/Barcode.h"
#include "platform/reports/ReportValues.h"
#include "platform/reports/TextMeasure.h"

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
        painter.drawText(r, t.flags | Qt::TextDontClip, t.text);
    }
    painter.restore();
}

// ---------------------------------------------------------------------------
// Layout

namespace {

constexpr double kPad = 2.0;  // points of space on either side of a cell's text
// Columns of the detail table keep a little more, so that an amount ending
// at its column's right edge never reads as part of the next column.
constexpr double kColumnPad = 3.5;
constexpr double kFigureGap = mm(2.5);
// What a column without a width of its own keeps at least when the others
// are widened to their contents.
constexpr double kFlexibleMinimum = mm(18);
const QString kPagesMarker = QStringLiteral("\x1dPAGES\x1d");

}  // namespace

// The lines of a group's run, or of the report, and their sums.
struct Scope {
    QList<double> sums;  // by ReportDefinition::summedFields
    int count = 0;
};

namespace {

struct Ctx {
    int row = -1;
    const Scope* scope = nullptr;
    int page = 0;
};

int alignFlag(Align a) {
    switch (a) {
        case Align::Left:
            return Qt::AlignLeft;
        case Align::Center:
            return Qt::AlignHCenter;
        case Align::Right:
            return Qt::AlignRight;
    }
    return Qt::AlignLeft;
}

// The report's font in a style.
QFont styledFont(const ReportDefinition& def, double size, bool bold, bool italic) {
    QFont f(def.fontFamily);
    f.setPointSizeF(size);
    f.setBold(bold);
    f.setItalic(italic);
    f.setHintingPreference(QFont::PreferNoHinting);
    // No ligatures: the printed text must read back letter for letter.
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

}  // namespace

struct MadeLines {
    struct Column {
        double width = 0;    // the widest value set on one line
        double word = 0;     // the widest word of a wrapping column's values
        bool tabled = true;  // every value's width told from the table of advances
    };
    // The places in the rows of the fields they were made from: by column,
    // by group and by summed field.
    QList<int> columnFields, groupFields, sumFields;
    int rows = 0;
    // How each line's value in each column prints: a text the column made
    // once (its place in `texts`), the value's own text, or the value made
    // again when it is printed (a date, which is rarely seen twice: a
    // long report keeps no text of its own for each).  Kept in chunks of
    // kChunk, so that a long report's lines never move as they grow.
    static constexpr qint32 kAsIs = -1;
    static constexpr qint32 kRemade = -2;
    static constexpr int kChunkBits = 12;
    static constexpr qsizetype kChunk = qsizetype(1) << kChunkBits;
    std::vector<std::vector<qint32>> prints;  // by line and column
    QList<QStringList> texts;                 // by column: the texts it made
    QList<Column> values;                     // by column: its values' measures
    // The groups and their sums.
    QList<int> breaks;                // by line: the outermost group it starts
    QList<QList<Scope>> groupScopes;  // by group: each of its runs of lines
    QList<QList<int>> groupIndex;     // by group and line: the run it is in
    Scope grand;
};

namespace {

qint32 printOf(const MadeLines& made, qsizetype cell) {
    return made.prints[size_t(cell >> MadeLines::kChunkBits)][size_t(cell & (MadeLines::kChunk - 1))];
}

void addPrint(MadeLines& made, qint32 print) {
    if (made.prints.empty() || qsizetype(made.prints.back().size()) == MadeLines::kChunk) {
        made.prints.emplace_back();
        made.prints.back().reserve(size_t(MadeLines::kChunk));
    }
    made.prints.back().push_back(print);
}

}  // namespace

int lineCount(const MadeLines& made) {
    return made.rows;
}

// Makes the lines' values as the columns print them, line after line, and
// measures them as they are made: once for the columns' widths, the lines'
// heights and their print.  A column's amounts and quantities repeat from
// line to line: each figure (given as a number or as the text of one) is
// formatted and measured once; a value that repeats the line above it (a
// name, a date, a figure) is taken from there, its measure already
// counted.  The values read must stay where they are while lines are made.
// Used by one thread at a time.
class LineMaker {
public:
    // `fields`: the places of the columns', the groups' and the summed
    // fields in the rows (as MadeLines keeps them).
    LineMaker(const ReportDefinition& def, const MadeLines& fields)
        : plain_(styledFont(def, def.fontSize, false, false)), columns_(def.columns.size()) {
        for (int i = 0; i < columns_.size(); ++i) {
            columns_[i].format = def.columns[i].format;
            columns_[i].words = def.columns[i].wrap;
        }
        made_.columnFields = fields.columnFields;
        made_.groupFields = fields.groupFields;
        made_.sumFields = fields.sumFields;
        made_.values = QList<MadeLines::Column>(def.columns.size());
        made_.texts = QList<QStringList>(def.columns.size());
        made_.groupScopes.resize(made_.groupFields.size());
        made_.groupIndex.resize(made_.groupFields.size());
        made_.grand.sums = QList<double>(made_.sumFields.size(), 0.0);
        above_.resize(made_.groupFields.size());
    }

    void reserve(int rows) {
        made_.breaks.reserve(rows);
        for (QList<int>& index : made_.groupIndex) index.reserve(rows);
    }

    // The next line, its field `f` read by `at(f)`.
    template <class At>
    void add(At&& at) {
        for (int i = 0; i < columns_.size(); ++i)
            addPrint(made_, columns_[i].read(at(made_.columnFields[i]), made_.texts[i], made_.values[i],
                                             measure_, plain_));
        addScopes(at);
        ++made_.rows;
    }

    int rows() const { return made_.rows; }
    MadeLines take() { return std::move(made_); }

private:
    // The groups the line starts, and its figures added to the sums of the
    // groups it is in and of the report.
    template <class At>
    void addScopes(At&& at) {
        const int levels = int(made_.groupFields.size());
        int brk = 0;
        if (made_.rows > 0) {
            for (; brk < levels; ++brk) {
                const QVariant &now = at(made_.groupFields[brk]), &before = *above_[brk];
                // Texts (the usual group field) compared as texts, as
                // QVariant would, without its look-up of how to compare them.
                if (now.typeId() == QMetaType::QString && before.typeId() == QMetaType::QString) {
                    if (*static_cast<const QString*>(now.constData()) !=
                        *static_cast<const QString*>(before.constData()))
                        break;
                } else if (now != before) {
                    break;
                }
            }
        }
        for (int level = 0; level < levels; ++level) above_[level] = &at(made_.groupFields[level]);
        made_.breaks << brk;
        const int n = int(made_.sumFields.size());
        for (int level = 0; level < levels; ++level) {
            QList<Scope>& scopes = made_.groupScopes[level];
            if (level >= brk) scopes.append(Scope{QList<double>(n, 0.0), 0});
            made_.groupIndex[level] << int(scopes.size()) - 1;
        }
        for (int i = 0; i < n; ++i) {
            const double v = numberOf(at(made_.sumFields[i]));
            made_.grand.sums[i] += v;
            for (int level = 0; level < levels; ++level) made_.groupScopes[level].last().sums[i] += v;
        }
        ++made_.grand.count;
        for (int level = 0; level < levels; ++level) ++made_.groupScopes[level].last().count;
    }

    // A value made: how it prints (see MadeLines::prints) and its measure.
    struct Made {
        qint32 print = MadeLines::kRemade;
        TextMeasure::Line line;
    };
    struct ColumnState {
        QString format;
        bool words = false;
        QHash<double, Made> figures;
        QHash<QString, Made> known;  // texts of a format that are no figure
        Made date;                   // the last date made
        Made nought;                 // the last nought made
        // The value of the line above, when the same value on this line
        // prints the same, and how it printed.
        const QVariant* above = nullptr;
        int aboveType = 0;
        qint32 abovePrint = MadeLines::kAsIs;

        // How `v` prints (see MadeLines::prints), a text made once added to
        // `texts`; its measure taken into `widest`.
        qint32 read(const QVariant& v, QStringList& texts, MadeLines::Column& widest,
                    const TextMeasure& measure, const QFont& plain) {
            const int type = v.typeId();
            // A value as the line above has it was measured there: it
            // widens nothing.
            if (above && type == aboveType && sameAsAbove(v, type) && !v.isNull()) return abovePrint;
            above = nullptr;
            const Made* made = nullptr;
            if (type == QMetaType::QString && !v.isNull()) {
                const QString& raw = *static_cast<const QString*>(v.constData());
                const bool isDate = looksLikeDate(raw);
                double d = 0;
                if (format.isEmpty() && !isDate) {
                    // A text that is no date prints as it is.
                    take(measure.line(plain, raw, words), widest);
                    setAbove(v, type, MadeLines::kAsIs);
                    return MadeLines::kAsIs;
                }
                if (isDate) {
                    made = &makeDate(v, measure, plain);
                } else if (plainDecimal(raw, &d)) {
                    // A figure the database gives as text prints as the
                    // figure.
                    made = &figure(d, v, texts, measure, plain);
                } else if (const auto it = known.constFind(raw); it != known.constEnd()) {
                    made = &*it;
                } else {
                    made = &*known.insert(raw, madeOnce(v, texts, measure, plain));
                }
                setAbove(v, type, made->print);
            } else if (type == QMetaType::QDateTime && !v.isNull()) {
                made = &makeDate(v, measure, plain);
                setAbove(v, type, made->print);
            } else if (type != QMetaType::QString && type != QMetaType::Short && vb::IsNumberValue(v)) {
                const double d = v.toDouble();
                made = &figure(d, v, texts, measure, plain);
                // Nought (or no value) is made again on each line.
                if (d != 0) setAbove(v, type, made->print);
            } else {
                take(measure.line(plain, displayText(v, format), words), widest);
                return MadeLines::kRemade;
            }
            take(made->line, widest);
            return made->print;
        }

        void setAbove(const QVariant& v, int type, qint32 print) {
            above = &v;
            aboveType = type;
            abovePrint = print;
        }

        // A value whose text is made again whenever it prints.
        const Made& makeDate(const QVariant& v, const TextMeasure& measure, const QFont& plain) {
            date.line = measure.line(plain, displayText(v, format), words);
            return date;
        }

        // A value whose text is made now, once, and kept in `texts`.
        Made madeOnce(const QVariant& v, QStringList& texts, const TextMeasure& measure, const QFont& plain) {
            texts << displayText(v, format);
            return Made{qint32(texts.size() - 1), measure.line(plain, texts.last(), words)};
        }

        // Figure `d` (value `v`) as the column prints it: each is made once
        // (but for nought, which may be -0 and print so).
        const Made& figure(double d, const QVariant& v, QStringList& texts, const TextMeasure& measure,
                           const QFont& plain) {
            if (d == 0) {
                nought.line = measure.line(plain, displayText(v, format), words);
                return nought;
            }
            if (const auto it = figures.constFind(d); it != figures.constEnd()) return *it;
            return *figures.insert(d, madeOnce(v, texts, measure, plain));
        }

        // Whether `v`, of the type of the value above, holds the same value
        // (a null value may hold what another holds).
        bool sameAsAbove(const QVariant& v, int type) const {
            switch (type) {
                case QMetaType::QString: {
                    const auto& now = *static_cast<const QString*>(v.constData());
                    const auto& before = *static_cast<const QString*>(above->constData());
                    return now.isSharedWith(before) || now == before;
                }
                case QMetaType::QDateTime: {
                    // A date prints its day and time as it holds them,
                    // whatever its time zone.
                    const auto& now = *static_cast<const QDateTime*>(v.constData());
                    const auto& before = *static_cast<const QDateTime*>(above->constData());
                    return now.date() == before.date() && now.time() == before.time();
                }
                case QMetaType::Double:
                    // Alike to the bit (a NaN is no figure equal to itself).
                    return std::memcmp(v.constData(), above->constData(), sizeof(double)) == 0;
                case QMetaType::LongLong:
                    return *static_cast<const qlonglong*>(v.constData()) ==
                           *static_cast<const qlonglong*>(above->constData());
                case QMetaType::Int:
                    return *static_cast<const int*>(v.constData()) ==
                           *static_cast<const int*>(above->constData());
                default:
                    return false;
            }
        }

        static void take(const TextMeasure::Line& line, MadeLines::Column& widest) {
            widest.width = std::max(widest.width, line.width);
            widest.word = std::max(widest.word, line.widestWord);
            widest.tabled = widest.tabled && line.tabled;
        }

        // A stored date: each is formatted as it comes, rarely seen twice.  A
        // text that does not look like one is never shown as a date.
        static bool looksLikeDate(const QString& text) { return text.size() >= 10 && text.at(4) == u'-'; }
    };

    QFont plain_;
    TextMeasure measure_;
    QList<ColumnState> columns_;
    QList<const QVariant*> above_;  // by group: its field's value on the line above
    MadeLines made_;
};

namespace {

class Layout {
public:
    Layout(const LayoutInput& in) : in_(in), def_(*in.definition), rs_(*in.data), heading_(in.heading) {}

    // What a pass over the lines keeps: every page's print and the
    // spreadsheet's rows (the whole document), or the print of one page
    // alone, the pages before it left blank (a page a viewer asks for).
    struct Pass {
        int keep = -1;      // the page kept (from 0), or -1 for all
        bool sheet = true;  // the spreadsheet's rows too
        bool stop = false;  // no page after the one kept
        // The number of pages, when known before; 0 when this pass counts
        // them; -1 when it is not known yet: the kept page's "of N" is
        // left for the caller to fill in (see kPagesMarker).
        int pageCount = 0;
        // Set from another thread when the pass is no longer wanted: it
        // ends at the next line, its document unfinished.
        const std::atomic<bool>* giveUp = nullptr;
    };

    // Reads what every pass needs: the fields, the lines' values as they
    // print, the sums, the columns' widths and the page's room.
    void prepare() {
        page_.pageSize = def_.pageSize;
        page_.orientation = def_.orientation;
        const QSizeF portrait = def_.pageSize.size(QPageSize::Point);
        page_.pageSizePoints = def_.orientation == QPageLayout::Landscape ? portrait.transposed() : portrait;
        left_ = def_.marginLeft;
        width_ = page_.pageSizePoints.width() - def_.marginLeft - def_.marginRight;
        if (width_ < 20)
            throw AppError(QString(), QStringLiteral("The report's margins leave no room on the page."));

        resolveFields();
        readLines();
        computeColumns();
        prepareHeights();

        const Ctx first = firstCtx();
        footerHeight_ = bandHeight(def_.pageFooter, first);
        bottom_ = page_.pageSizePoints.height() - def_.marginBottom - footerHeight_;
        prepareContinued(first);
    }

    Document run(const Pass& pass) {
        pass_ = pass;
        doc_ = page_;
        y_ = 0;
        hasBody_ = false;
        stopped_ = false;
        detailRow_ = -1;
        headingRepeated_ = false;
        open_ = QList<int>(def_.groups.size(), -1);
        const int rows = rs_.recordCount();
        const Ctx first = firstCtx();

        // The export starts with the headers, once.
        sheetBand(def_.reportHeader, first);
        sheetBand(def_.pageHeader, first);
        if (pass_.sheet && !def_.columns.isEmpty() && def_.columnHeadings) {
            SheetRow h;
            h.kind = SheetRow::Headings;
            for (const Column& c : def_.columns) h.cells << c.heading;
            doc_.sheet << h;
        }

        if (rows == 0 && !def_.columns.isEmpty()) {
            // Nothing to list: the headers and one line that says so, not
            // headings over nothing and totals of nothing.
            startPage(first.row, true, false);
            Band none = def_.noData;
            if (none.isEmpty()) {
                Cell cell;
                cell.text = Template::parse(QStringLiteral("There is nothing to print."));
                BandItem line;
                line.cells << cell;
                none.items << line;
            }
            placeBand(none, first);
            sheetBand(none, first);
            finishPage(first.row);
            return finish();
        }

        startPage(first.row, true);

        const int levels = int(def_.groups.size());
        for (int r = 0; r < rows && !stopped_; ++r) {
            if (pass_.giveUp && pass_.giveUp->load(std::memory_order_relaxed)) {
                stopped_ = true;
                break;
            }
            const int brk = breaks_[r];
            const int next = r + 1 < rows ? breaks_[r + 1] : 0;
            // The line and the totals it closes (the report's too, after the
            // last line) go on one page, so that no page begins with a total.
            const bool closes = next < levels || r + 1 == rows;
            const double tail = closes ? keptTail(r, next) : 0;
            for (int level = brk; level < levels; ++level) {
                const Ctx c{r, scopeOf(level, r), 0};
                const Group& g = def_.groups[level];
                // A group header keeps the headers inside it and its first
                // line of detail with it (with what that line closes).
                double need = 0;
                for (int inner = level; inner < levels; ++inner)
                    need += bandHeight(def_.groups[inner].header, Ctx{r, scopeOf(inner, r), 0});
                need += closes ? tail : leastOf(r);
                if (need > freshRoom_)
                    need = bandHeight(g.header, c) + (level == levels - 1 ? leastOf(r) : 0);
                if (y_ + need > bottom_ && hasBody_) newPage(r);
                doc_.groupTree << GroupTreeEntry{level, evaluate(g.tree, c).simplified(),
                                                 int(doc_.pages.size()) - 1};
                placeBand(g.header, c);
                sheetBand(g.header, c);
                open_[level] = r;
            }
            if (brk >= levels && closes && y_ + tail > bottom_ && hasBody_) newPage(r);
            placeDetail(r, closes ? keptAfter(r, next, leastOf(r)) : 0);
            for (int level = levels - 1; level >= next && levels > 0; --level) {
                const Ctx c{r, scopeOf(level, r), 0};
                placeBand(def_.groups[level].footer, c);
                sheetBand(def_.groups[level].footer, c);
                open_[level] = -1;
            }
        }
        if (stopped_) return finish();

        const Ctx last{rows > 0 ? rows - 1 : -1, &grand_, 0};
        placeBand(def_.reportFooter, last);
        sheetBand(def_.reportFooter, last);
        finishPage(last.row);
        return finish();
    }

private:
    // ---- groups across pages

    const Scope* scopeOf(int level, int row) const { return &groupScope_[level][groupIndex_[level][row]]; }

    // The headers that a continuation page repeats, each marked
    // "(continued)" after the text of its first line, and the room that a
    // continuation page leaves below its headers at most.
    void prepareContinued(const Ctx& first) {
        const int levels = int(def_.groups.size());
        open_ = QList<int>(levels, -1);
        double top = def_.marginTop + bandHeight(def_.pageHeader, first) + headingsHeight();
        for (const Group& g : def_.groups) {
            Band band = g.header;
            if (g.repeat && g.markContinued) {
                TemplatePart mark;
                mark.text = QStringLiteral(" (continued)");
                auto it = std::find_if(band.items.begin(), band.items.end(), [](const BandItem& item) {
                    return (item.kind == BandItem::Text || item.kind == BandItem::Row) &&
                           !item.cells.isEmpty();
                });
                if (it != band.items.end()) {
                    it->cells.first().text.parts << mark;
                } else {
                    BandItem line;
                    Cell cell;
                    mark.text = mark.text.trimmed();
                    cell.text.parts << mark;
                    line.cells << cell;
                    band.items.prepend(line);
                }
            }
            if (g.repeat && first.row >= 0) top += bandHeight(band, first);
            continued_ << band;
        }
        freshRoom_ = bottom_ - top;
    }

    // The height of line `r` with the group footers it closes (`next` is
    // the outermost group the following line starts) and, after the last
    // line, the report footer: as much of that as a continuation page holds.
    // Of a line taller than a page, only its first line of text: the rest
    // runs over the pages after, and what it closes follows its last line.
    double keptTail(int r, int next) const {
        const double line = leastOf(r);
        return isTall(r) ? line : line + keptAfter(r, next, line);
    }

    // What stays on the page of the last `line` points of line `r`: the
    // group footers it closes and, after the last line, the report footer,
    // as much of that as a continuation page holds with it.
    double keptAfter(int r, int next, double line) const {
        double footers = 0;
        for (int level = int(def_.groups.size()) - 1; level >= next; --level)
            footers += bandHeight(def_.groups[level].footer, Ctx{r, scopeOf(level, r), 0});
        const double report =
            r + 1 == rs_.recordCount() ? bandHeight(def_.reportFooter, Ctx{r, &grand_, 0}) : 0;
        if (line + footers + report <= freshRoom_) return footers + report;
        if (line + footers <= freshRoom_) return footers;
        return 0;
    }

    // A line of detail taller than a continuation page holds.
    bool isTall(int r) const { return detailHeight(r) > freshRoom_; }

    // The least of line `r` that a page must hold: the whole line, or the
    // first line of text of a line taller than a page.
    double leastOf(int r) const {
        return isTall(r) ? measure_.lineHeight(font(TextStyle())) + 1.0 : detailHeight(r);
    }

    // At the top of a continuation page, the headers of the groups that go
    // on from the page before; whether there were any.
    bool placeContinued() {
        bool placed = false;
        for (int level = 0; level < open_.size(); ++level) {
            if (open_[level] < 0 || !def_.groups[level].repeat) continue;
            const Ctx c{open_[level], scopeOf(level, open_[level]), int(doc_.pages.size())};
            for (const BandItem& item : continued_[level].items) placeItem(item, c, false);
            placed = true;
        }
        return placed;
    }

    Ctx firstCtx() const { return Ctx{rs_.recordCount() > 0 ? 0 : -1, &grand_, 1}; }

    Document finish() {
        for (const ColumnBox& c : cols_) doc_.sheetColumnWidths << c.width;
        if (pass_.pageCount < 0) return std::move(doc_);
        const QString total = QString::number(pass_.pageCount > 0 ? pass_.pageCount : int(doc_.pages.size()));
        for (Page& p : doc_.pages)
            for (TextOp& t : p.texts)
                if (t.text.contains(kPagesMarker)) t.text.replace(kPagesMarker, total);
        for (SheetRow& s : doc_.sheet)
            for (QVariant& v : s.cells)
                if (v.typeId() == QMetaType::QString && v.toString().contains(kPagesMarker))
                    v = v.toString().replace(kPagesMarker, total);
        return std::move(doc_);
    }

    struct ColumnBox {
        double x = 0;
        double width = 0;
    };

    // ---- data

    void resolveFields() {
        // Columns, groups and sums read the lines; a placeholder may read
        // the heading row too.
        auto require = [&](const QString& name, bool headingToo = false) {
            const QString key = name.toLower();
            if (fieldIndex_.contains(key) || (headingToo && headingIndex_.contains(key))) return;
            const int i = rs_.fieldIndex(name);
            const int h = headingToo && heading_ && i < 0 ? heading_->fieldIndex(name) : -1;
            if (h >= 0) {
                headingIndex_.insert(key, h);
                return;
            }
            if (i < 0)
                throw AppError(
                    QString(),
                    QStringLiteral("The report field \"%1\" is not in the data that the report reads.")
                        .arg(name));
            fieldIndex_.insert(key, i);
        };
        auto visit = [&](const Template& t) {
            for (const TemplatePart& p : t.parts)
                if (p.kind == TemplatePart::Field || p.kind == TemplatePart::Sum)
                    require(p.text, p.kind == TemplatePart::Field);
        };
        auto visitBand = [&](const Band& b) {
            for (const BandItem& item : b.items)
                for (const Cell& c : item.cells) visit(c.text);
        };
        for (const Column& c : def_.columns) require(c.field);
        for (const Group& g : def_.groups) {
            require(g.field);
            visit(g.tree);
            visitBand(g.header);
            visitBand(g.footer);
        }
        for (const Band* b :
             {&def_.reportHeader, &def_.pageHeader, &def_.reportFooter, &def_.pageFooter, &def_.noData})
            visitBand(*b);
        for (const QString& f : def_.summedFields) require(f);
        for (const QString& f : def_.summedFields) sumIndex_ << fieldIndex_.value(f);
        for (const Group& g : def_.groups) groupField_ << fieldIndex_.value(g.field.toLower());
    }

    // Each line's values as the columns print them, the groups and their
    // sums (see LineMaker): as they were made while the rows were read, or
    // made now.
    void readLines() {
        const int rows = rs_.recordCount();
        MadeLines fields;
        for (const Column& c : def_.columns) fields.columnFields << fieldIndex_.value(c.field.toLower());
        fields.groupFields = groupField_;
        fields.sumFields = sumIndex_;
        std::shared_ptr<const MadeLines> made = in_.lines;
        if (!made || made->rows != rows || made->values.size() != def_.columns.size() ||
            made->columnFields != fields.columnFields || made->groupFields != fields.groupFields ||
            made->sumFields != fields.sumFields) {
            LineMaker maker(def_, fields);
            maker.reserve(rows);
            for (int r = 0; r < rows; ++r)
                maker.add([&](int f) -> const QVariant& { return rs_.value(r, f); });
            made = std::make_shared<const MadeLines>(maker.take());
        }
        lines_ = made;
        columnField_ = made->columnFields;
        columnValues_ = made->values;
        breaks_ = made->breaks;
        groupScope_ = made->groupScopes;
        groupIndex_ = made->groupIndex;
        grand_ = made->grand;
    }

    // Line `r`'s value in `column` as it prints.
    QString cellText(int r, int column) const {
        const qint32 print = printOf(*lines_, qsizetype(r) * def_.columns.size() + column);
        if (print >= 0) return lines_->texts[column][print];
        const QVariant& v = rs_.value(r, columnField_[column]);
        if (print == MadeLines::kAsIs && v.typeId() == QMetaType::QString)
            return *static_cast<const QString*>(v.constData());
        return displayText(v, def_.columns[column].format);
    }

    const QVariant& fieldValue(const QString& name, int row) const {
        static const QVariant none;
        // A group's heading reads its field once a group: the name as the
        // file writes it is looked up once, and found again by its text's
        // place (the few names a report reads are each one text).
        const auto found = std::find_if(fieldsByName_.begin(), fieldsByName_.end(), [&](const FieldPlace& f) {
            return f.name.isSharedWith(name) || f.name == name;
        });
        const FieldPlace* known = found != fieldsByName_.end() ? &*found : nullptr;
        if (!known) {
            const QString key = name.toLower();
            known = &fieldsByName_.emplace_back(
                FieldPlace{name, headingIndex_.value(key, -1), fieldIndex_.value(key)});
        }
        if (known->heading >= 0)
            return heading_->recordCount() > 0 ? heading_->value(0, known->heading) : none;
        if (row < 0 || row >= rs_.recordCount()) {
            // No line: the heading row gives what it has of that name.
            const int i = heading_ ? heading_->fieldIndex(name) : -1;
            return i >= 0 && heading_->recordCount() > 0 ? heading_->value(0, i) : none;
        }
        return rs_.value(row, known->line);
    }

    // Whether `t` reads a field that only the lines give, where there is no
    // line to read it from (the headers of a report without lines).
    bool readsAbsentLine(const Template& t, const Ctx& c) const {
        if (c.row >= 0) return false;
        for (const TemplatePart& p : t.parts)
            if (p.kind == TemplatePart::Field && !headingIndex_.contains(p.text.toLower()) &&
                !(heading_ && heading_->fieldIndex(p.text) >= 0))
                return true;
        return false;
    }

    // A cell's text.  A cell that reads a line where there is none prints
    // nothing, so that no label stands without its value.
    QString cellText(const Cell& cell, const Ctx& c) const {
        return readsAbsentLine(cell.text, c) ? QString() : evaluate(cell.text, c);
    }

    // ---- text of templates

    QString evaluate(const Template& t, const Ctx& c) const {
        QString out;
        for (const TemplatePart& p : t.parts) {
            switch (p.kind) {
                case TemplatePart::Literal:
                    out += p.text;
                    break;
                case TemplatePart::Parameter: {
                    const int i = def_.parameterIndex(p.text);
                    const QString shown = displayText(in_.parameterValues.value(i), p.format);
                    out += shown.trimmed().isEmpty() && i >= 0 ? def_.parameters[i].blank : shown;
                    break;
                }
                case TemplatePart::Field:
                    out += displayText(fieldValue(p.text, c.row), p.format);
                    break;
                case TemplatePart::Sum: {
                    const int i = int(def_.summedFields.indexOf(p.text.toLower()));
                    const double v = c.scope && i >= 0 ? c.scope->sums.value(i) : 0.0;
                    out += p.format.isEmpty() ? vb::CStr(v) : vb::Format(v, p.format);
                    break;
                }
                case TemplatePart::Count: {
                    const int v = c.scope ? c.scope->count : 0;
                    out += p.format.isEmpty() ? QString::number(v) : vb::Format(double(v), p.format);
                    break;
                }
                case TemplatePart::Page:
                    out += QString::number(c.page > 0 ? c.page : int(doc_.pages.size()));
                    break;
                case TemplatePart::Pages:
                    out += kPagesMarker;
                    break;
                case TemplatePart::Title:
                    out += in_.title;
                    break;
                case TemplatePart::Comments:
                    out += in_.comments;
                    break;
                case TemplatePart::PrintDate:
                    out += vb::FormatDate(in_.printDate,
                                          p.format.isEmpty() ? QStringLiteral("mm/dd/yyyy") : p.format);
                    break;
            }
        }
        return out;
    }

    // ---- fonts and geometry

    // The report's font in a style; each style's font is made once.
    const QFont& font(const TextStyle& s, bool boldToo = false) const {
        const double size = s.size > 0 ? s.size : def_.fontSize;
        const bool bold = s.bold || boldToo;
        for (const StyledFont& k : fonts_)
            if (k.size == size && k.bold == bold && k.italic == s.italic) return k.font;
        return fonts_.emplace_back(StyledFont{size, bold, s.italic, styledFont(def_, size, bold, s.italic)})
            .font;
    }

    // Fixed widths first; cells without a width share what is left.
    static QList<ColumnBox> distribute(const QList<double>& fixed, double left, double width) {
        double used = 0;
        int flexible = 0;
        for (double w : fixed) {
            used += w;
            if (w <= 0) ++flexible;
        }
        double shrink = 1.0;
        if (used > width) shrink = width / used;
        const double share = flexible > 0 ? std::max(width - used * shrink, 0.0) / flexible : 0.0;
        QList<ColumnBox> out;
        double x = left;
        for (double w : fixed) {
            const double cw = w > 0 ? w * shrink : share;
            out << ColumnBox{x, cw};
            x += cw;
        }
        return out;
    }

    // The widths the file gives, each column widened to what it shows: its
    // heading on one line and, where the column does not wrap, its widest
    // value and total, so that no heading runs into the next and no value is
    // cut.  The room comes from the columns without a width (which wrap their
    // text), then from columns the file made wider than they need; only when
    // even that is not enough do the columns with a width shrink alike.
    void computeColumns() {
        const int n = int(def_.columns.size());
        QList<double> want, need, whole;
        QList<double> widestLine;  // by wrapping column, when its lines' widths are tabled
        const QFont plain = font(TextStyle());
        const QFont bold = font(TextStyle(), true);
        for (int i = 0; i < n; ++i) {
            const Column& c = def_.columns[i];
            double w = measure_.width(bold, c.heading);
            double unwrapped = w;
            const MadeLines::Column& values = columnValues_[i];
            if (c.wrap) {
                w = std::max(w, values.word);
                unwrapped = std::max(unwrapped, values.width);
                widestLine << (values.tabled ? values.width : -1.0);
            } else {
                widestLine << -1.0;
                w = std::max(w, values.width);
            }
            if (c.sum) {
                // Totals print in bold under the column.
                const int k = int(def_.summedFields.indexOf(c.field.toLower()));
                auto total = [&](const Scope& sc) {
                    const double v = k >= 0 ? sc.sums.value(k) : 0.0;
                    w = std::max(
                        w, measure_.width(bold, c.format.isEmpty() ? vb::CStr(v) : vb::Format(v, c.format)));
                };
                total(grand_);
                for (const QList<Scope>& level : std::as_const(groupScope_))
                    for (const Scope& sc : level) total(sc);
            }
            const double pad = 2 * kColumnPad + gapAfter(i);
            need << std::ceil(w + pad + 0.5);
            whole << std::ceil(std::max(w, unwrapped) + pad + 0.5);
            want << c.width;
        }
        double fixed = 0, flexible = 0;
        for (int i = 0; i < n; ++i) {
            if (want[i] > 0) {
                want[i] = std::max(want[i], need[i]);
                fixed += want[i];
            } else {
                flexible += std::max(need[i], kFlexibleMinimum);
            }
        }
        double over = fixed + flexible - width_;
        if (over > 0) {
            // Give back what the file gave beyond the need.
            double slack = 0;
            for (int i = 0; i < n; ++i)
                if (def_.columns[i].width > 0) slack += std::max(want[i] - need[i], 0.0);
            const double take = std::min(over, slack);
            for (int i = 0; slack > 0 && i < n; ++i)
                if (def_.columns[i].width > 0) {
                    const double given = std::max(want[i] - need[i], 0.0) * take / slack;
                    want[i] -= given;
                    fixed -= given;
                }
            // Still too wide: the columns with a width shrink alike, leaving
            // the others their least.
            if (fixed > 0 && fixed + flexible > width_) {
                const double shrink = std::max(width_ - flexible, 0.0) / fixed;
                for (int i = 0; i < n; ++i)
                    if (want[i] > 0) want[i] *= shrink;
            }
        } else {
            // Room to spare once the columns without a width hold their
            // text unwrapped: a wrapping column with a width of its own (a
            // patient's name) takes what it needs not to wrap.
            double spare = width_ - fixed;
            for (int i = 0; i < n; ++i)
                if (want[i] <= 0) spare -= std::max(whole[i], kFlexibleMinimum);
            for (int i = 0; i < n && spare > 0; ++i) {
                if (want[i] <= 0 || !def_.columns[i].wrap || whole[i] <= want[i]) continue;
                const double more = std::min(whole[i] - want[i], spare);
                want[i] += more;
                spare -= more;
            }
        }
        cols_ = distribute(want, left_, width_);
        // A wrapping column whose every value fits its box wraps none.
        for (int i = 0; i < n; ++i)
            oneLine_ << (widestLine[i] >= 0 && measure_.fitsOneLine(plain, innerWidth(i), widestLine[i]));
        // No column wraps a value: every line takes one line of text.
        bool oneLine = true;
        for (int i = 0; i < n; ++i) oneLine = oneLine && (!def_.columns[i].wrap || oneLine_[i]);
        if (oneLine) lineHeight_ = n > 0 ? measure_.lineHeight(plain) + 1.0 : 0.0;
    }

    // The room of column `i`'s text.
    double innerWidth(int i) const { return std::max(cols_[i].width - gapAfter(i) - 2 * kColumnPad, 1.0); }

    // A right-aligned figure followed by a left-aligned text keeps a wider
    // gap, so that "76.00 Maria L. Santos" never reads as one value.
    double gapAfter(int i) const {
        return i + 1 < def_.columns.size() && def_.columns[i].align == Align::Right &&
                       def_.columns[i + 1].align != Align::Right
                   ? kFigureGap
                   : 0.0;
    }

    QList<ColumnBox> cellBoxes(const QList<Cell>& cells) const {
        QList<double> widths;
        for (const Cell& c : cells) widths << (c.percent > 0 ? width_ * c.percent / 100.0 : c.width);
        return distribute(widths, left_, width_);
    }

    // One prepared piece of text: its box, the text as it will print and its
    // height.
    struct Piece {
        QRectF box;
        QString text;
        QFont font;
        int flags = 0;
        double height = 0;
    };

    Piece piece(const QString& raw, const QFont& f, double x, double w, Align a, bool wrap,
                double pad = kPad) const {
        Piece p{QRectF(), QString(), f, alignFlag(a) | Qt::AlignTop, 0};
        const double inner = std::max(w - 2 * pad, 1.0);
        if (wrap) {
            p.text = raw;
            p.flags |= Qt::TextWordWrap;
            p.height = measure_.textHeight(f, inner, raw);
        } else {
            p.text = measure_.elide(f, QString(raw).replace(QLatin1Char('\n'), QLatin1Char(' ')), inner);
            p.height = measure_.lineHeight(f);
        }
        p.box = QRectF(x + pad, 0, inner, p.height);
        return p;
    }

    QList<Piece> itemPieces(const BandItem& item, const Ctx& c, double* height) const {
        QList<Piece> out;
        *height = 0;
        switch (item.kind) {
            case BandItem::Text: {
                const Cell& cell = item.cells.first();
                out << piece(cellText(cell, c), font(cell.style), left_, width_, cell.align, cell.wrap);
                break;
            }
            case BandItem::Row: {
                const QList<ColumnBox> boxes = cellBoxes(item.cells);
                for (int i = 0; i < item.cells.size(); ++i) {
                    const Cell& cell = item.cells[i];
                    out << piece(cellText(cell, c), font(cell.style), boxes[i].x, boxes[i].width, cell.align,
                                 cell.wrap);
                }
                break;
            }
            case BandItem::Totals: {
                const QFont f = font(item.style);
                const int firstSum = firstSumColumn();
                if (firstSum > 0) {
                    // A label longer than the room before the first sum
                    // (a section's long name) wraps rather than being cut.
                    const double w = cols_[firstSum - 1].x + cols_[firstSum - 1].width - left_;
                    out << piece(evaluate(item.label, c), f, left_, w, Align::Left, true);
                }
                for (int i = 0; i < def_.columns.size(); ++i) {
                    const Column& col = def_.columns[i];
                    if (!col.sum) continue;
                    const double v = sumOf(col.field, c);
                    out << piece(col.format.isEmpty() ? vb::CStr(v) : vb::Format(v, col.format), f,
                                 cols_[i].x, cols_[i].width - gapAfter(i), col.align, false, kColumnPad);
                }
                break;
            }
            case BandItem::Rule:
                *height = item.height + 3.0;
                return out;
            case BandItem::Space:
                *height = item.height;
                return out;
            case BandItem::Picture:
                *height = item.height + 1.0;
                return out;
            case BandItem::Barcode: {
                // The value's text in small print under the bars.
                TextStyle small;
                small.size = 6;
                Piece p = piece(evaluate(item.value, c), font(small), left_, width_, item.align, false);
                p.box.translate(0, item.height);
                out << p;
                *height = item.height + p.height + 1.0;
                return out;
            }
        }
        for (const Piece& p : out) *height = std::max(*height, p.height);
        *height += 1.0;
        return out;
    }

    // The first column that prints a total (the number of columns when
    // none does): a totals line's label has the room before it.
    int firstSumColumn() const {
        for (int i = 0; i < def_.columns.size(); ++i)
            if (def_.columns[i].sum) return i;
        return int(def_.columns.size());
    }

    double sumOf(const QString& field, const Ctx& c) const {
        const int i = int(def_.summedFields.indexOf(field.toLower()));
        return c.scope && i >= 0 ? c.scope->sums.value(i) : 0.0;
    }

    // The height itemPieces gives an item, worked out without making its
    // pieces.  A group's header and footer are asked for theirs several
    // times a group (the header kept with its first line, the footers with
    // the last, then placed), the page header and footer on every page: an
    // item whose height cannot change is worked out once, one that does
    // not print the page number once for its line and group.
    double itemHeight(const BandItem& item, const Ctx& c) const {
        const auto known = knownHeights_.find(&item);
        if (known == knownHeights_.end()) return measureItem(item, c);
        if (known->fixed) return known->height;
        if (known->row != c.row || known->scope != c.scope) {
            known->height = measureItem(item, c);
            known->row = c.row;
            known->scope = c.scope;
        }
        return known->height;
    }

    // Whether `t` prints the same text wherever it is placed: it reads no
    // line, sum, count or page.
    static bool sameEverywhere(const Template& t) {
        for (const TemplatePart& p : t.parts) switch (p.kind) {
                case TemplatePart::Field:
                case TemplatePart::Sum:
                case TemplatePart::Count:
                case TemplatePart::Page:
                case TemplatePart::Pages:
                    return false;
                default:
                    break;
            }
        return true;
    }

    // Whether measureItem gives `item` the same height wherever it is
    // placed: a text that does not wrap takes one line whatever it says.
    static bool fixedHeight(const BandItem& item) {
        switch (item.kind) {
            case BandItem::Text:
            case BandItem::Row:
                for (const Cell& cell : item.cells)
                    if (cell.wrap && !sameEverywhere(cell.text)) return false;
                return true;
            case BandItem::Totals:
                return sameEverywhere(item.label);
            case BandItem::Rule:
            case BandItem::Space:
            case BandItem::Picture:
            case BandItem::Barcode:
                return true;
        }
        return false;
    }

    // The heights of the bands' items that cannot change, worked out now;
    // room for those of the groups' headers and footers and the report
    // footer but those that print the page number.  (The columns' boxes
    // are known: a totals line's label wraps before the first sum.)
    void prepareHeights() {
        const Ctx any = firstCtx();
        const auto add = [&](const Band& band, bool byLine) {
            for (const BandItem& item : band.items) {
                if (fixedHeight(item)) {
                    KnownHeight k;
                    k.fixed = true;
                    k.height = measureItem(item, any);
                    knownHeights_.insert(&item, k);
                    continue;
                }
                bool page = item.label.uses(TemplatePart::Page) || item.value.uses(TemplatePart::Page);
                for (const Cell& cell : item.cells) page = page || cell.text.uses(TemplatePart::Page);
                if (byLine && !page) knownHeights_.insert(&item, KnownHeight());
            }
        };
        for (const Group& g : def_.groups) {
            add(g.header, true);
            add(g.footer, true);
        }
        add(def_.reportFooter, true);
        for (const Band* b : {&def_.reportHeader, &def_.pageHeader, &def_.pageFooter}) add(*b, false);
    }

    // The height of an item: a text that does not wrap takes one line,
    // whatever it says.
    double measureItem(const BandItem& item, const Ctx& c) const {
        const auto cellHeight = [&](const Cell& cell, double w) {
            const QFont& f = font(cell.style);
            if (!cell.wrap) return measure_.lineHeight(f);
            return measure_.textHeight(f, std::max(w - 2 * kPad, 1.0), cellText(cell, c));
        };
        double h = 0;
        switch (item.kind) {
            case BandItem::Text:
                h = cellHeight(item.cells.first(), width_);
                break;
            case BandItem::Row: {
                const QList<ColumnBox> boxes = cellBoxes(item.cells);
                for (int i = 0; i < item.cells.size(); ++i)
                    h = std::max(h, cellHeight(item.cells[i], boxes[i].width));
                break;
            }
            case BandItem::Totals: {
                const QFont& f = font(item.style);
                const int firstSum = firstSumColumn();
                if (firstSum > 0) {
                    const double w = cols_[firstSum - 1].x + cols_[firstSum - 1].width - left_;
                    h = measure_.textHeight(f, std::max(w - 2 * kPad, 1.0), evaluate(item.label, c));
                }
                if (firstSum < def_.columns.size()) h = std::max(h, measure_.lineHeight(f));
                break;
            }
            case BandItem::Rule:
                return item.height + 3.0;
            case BandItem::Space:
                return item.height;
            case BandItem::Picture:
                return item.height + 1.0;
            case BandItem::Barcode: {
                TextStyle small;
                small.size = 6;
                return item.height + measure_.lineHeight(font(small)) + 1.0;
            }
        }
        return h + 1.0;
    }

    double bandHeight(const Band& band, const Ctx& c) const {
        double total = 0;
        for (const BandItem& item : band.items) total += itemHeight(item, c);
        return total;
    }

    QList<Piece> detailPieces(int r, double* height) const {
        QList<Piece> out;
        *height = 0;
        for (int i = 0; i < def_.columns.size(); ++i) {
            const Column& col = def_.columns[i];
            out << piece(cellText(r, i), font(TextStyle()), cols_[i].x, cols_[i].width - gapAfter(i),
                         col.align, col.wrap, kColumnPad);
            *height = std::max(*height, out.last().height);
        }
        if (!out.isEmpty()) *height += 1.0;
        return out;
    }

    // The height of line `r`, as detailPieces gives it, worked out without
    // making its pieces.
    double detailHeight(int r) const {
        if (lineHeight_ >= 0) return lineHeight_;
        if (detailHeights_.isEmpty()) detailHeights_ = QList<double>(rs_.recordCount(), -1.0);
        double& h = detailHeights_[r];
        if (h >= 0) return h;
        h = 0;
        const QFont& f = font(TextStyle());
        const double one = measure_.lineHeight(f);
        for (int i = 0; i < def_.columns.size(); ++i) {
            if (!def_.columns[i].wrap || oneLine_[i]) {
                h = std::max(h, one);
                continue;
            }
            h = std::max(h, measure_.textHeight(f, innerWidth(i), cellText(r, i)));
        }
        if (!def_.columns.isEmpty()) h += 1.0;
        return h;
    }

    // ---- pages

    // Whether the page being laid out is one whose print the pass keeps.
    bool keeping() const { return pass_.keep < 0 || int(doc_.pages.size()) - 1 == pass_.keep; }

    void emitPieces(const QList<Piece>& pieces, double top) {
        if (!keeping()) return;
        QList<TextOp>& texts = doc_.pages.last().texts;
        for (const Piece& p : pieces) texts.append(TextOp{p.box.translated(0, top), p.text, p.font, p.flags});
    }

    void placeItem(const BandItem& item, const Ctx& c, bool body) {
        const double h = itemHeight(item, c);
        const auto pieces = [&] {
            double made = 0;
            return itemPieces(item, c, &made);
        };
        if (body && (item.kind == BandItem::Text || item.kind == BandItem::Row)) {
            placeBlock(pieces, h, 1.0, c.row, 0);
            return;
        }
        if (body && y_ + h > bottom_ && hasBody_) {
            newPage(c.row);
        }
        if (item.kind == BandItem::Rule) {
            const double mid = y_ + h / 2.0;
            if (keeping())
                doc_.pages.last().lines << LineOp{QLineF(left_, mid, left_ + width_, mid), item.height};
        } else if (item.kind == BandItem::Picture) {
            if (keeping()) placePicture(item);
        } else if (item.kind == BandItem::Barcode) {
            if (keeping()) {
                placeBarcode(item, c);
                emitPieces(pieces(), y_);
            }
        } else if (keeping()) {
            emitPieces(pieces(), y_);
        }
        y_ += h;
        if (body) hasBody_ = true;
    }

    // The picture as the file holds it now; nothing (a blank space) when the
    // file is missing or is no picture.
    void placePicture(const BandItem& item) {
        const QString file = QFileInfo(def_.path).dir().filePath(item.file);
        QImage image;
        if (!QFileInfo(file).isFile() || !image.load(file) || image.isNull()) return;
        double w = item.width > 0 ? item.width : item.height * image.width() / std::max(image.height(), 1);
        w = std::min(w, width_);
        double x = left_;
        if (item.align == Align::Center) x = left_ + (width_ - w) / 2.0;
        if (item.align == Align::Right) x = left_ + width_ - w;
        doc_.pages.last().images << ImageOp{QRectF(x, y_, w, item.height), image, file};
    }

    // The bars of a bar code (nothing for an empty value or one the
    // symbology cannot encode: its text still prints).
    void placeBarcode(const BandItem& item, const Ctx& c) {
        const QImage bars = BarcodeImage(evaluate(item.value, c));
        if (bars.isNull()) return;
        // One module of the symbol 0.33 mm wide, at most the line's width.
        const double w = std::min(width_, bars.width() * 0.33 * 72.0 / 25.4);
        double x = left_;
        if (item.align == Align::Center) x = left_ + (width_ - w) / 2.0;
        if (item.align == Align::Right) x = left_ + width_ - w;
        doc_.pages.last().images << ImageOp{QRectF(x, y_, w, item.height), bars, QString()};
    }

    void placeBand(const Band& band, const Ctx& c) {
        for (const BandItem& item : band.items) placeItem(item, c, true);
    }

    // The column headings, the same on every page: made once.
    const QList<Piece>& headingPieces(double* height) const {
        if (!headings_) {
            Headings h;
            for (int i = 0; i < def_.columns.size(); ++i) {
                const Column& col = def_.columns[i];
                h.pieces << piece(col.heading, font(TextStyle(), true), cols_[i].x,
                                  cols_[i].width - gapAfter(i), col.align, true, kColumnPad);
                h.height = std::max(h.height, h.pieces.last().height);
            }
            headings_ = std::move(h);
        }
        *height = headings_->height;
        return headings_->pieces;
    }

    double headingsHeight() const {
        if (def_.columns.isEmpty() || !def_.columnHeadings) return 0;
        double h = 0;
        headingPieces(&h);
        return h + 4.0;
    }

    void placeHeadings() {
        if (def_.columns.isEmpty() || !def_.columnHeadings) return;
        double h = 0;
        const QList<Piece>& pieces = headingPieces(&h);
        emitPieces(pieces, y_ + 1.0);
        y_ += h + 2.0;
        if (keeping()) doc_.pages.last().lines << LineOp{QLineF(left_, y_, left_ + width_, y_), 0.5};
        y_ += 2.0;
    }

    // Line `r`, and `after` points of what must follow it on the page of
    // its last line of text.
    void placeDetail(int r, double after) {
        detailRow_ = r;
        placeBlock(
            [this, r] {
                double h = 0;
                return detailPieces(r, &h);
            },
            detailHeight(r), def_.columns.isEmpty() ? 0.0 : 1.0, r, after);
        detailRow_ = -1;
        if (!pass_.sheet) return;
        SheetRow s;
        s.kind = SheetRow::Detail;
        for (int i = 0; i < def_.columns.size(); ++i) {
            const Column& col = def_.columns[i];
            const QVariant& v = rs_.value(r, columnField_[i]);
            const bool text = v.typeId() == QMetaType::QString;
            if (!text && isNumber(v)) {
                s.cells << numberOf(v);
            } else if (text && !col.format.isEmpty() && isNumber(v)) {
                s.cells << numberOf(v);
            } else {
                s.cells << cellText(r, i);
            }
            s.formats << col.format;
        }
        doc_.sheet << s;
    }

    void startPage(int row, bool first, bool headings = true) {
        // A pass for one page ends where the next one begins.
        if (pass_.stop && pass_.keep >= 0 && doc_.pages.size() > pass_.keep) stopped_ = true;
        doc_.pages.append(Page());
        y_ = def_.marginTop;
        hasBody_ = false;
        const Ctx c{row, &grand_, int(doc_.pages.size())};
        // The report header comes once, above the first page header.
        if (first)
            for (const BandItem& item : def_.reportHeader.items) placeItem(item, c, false);
        for (const BandItem& item : def_.pageHeader.items) placeItem(item, c, false);
        if (headings) placeHeadings();
        doc_.pages.last().bodyTop = y_;
    }

    void finishPage(int row) {
        const Ctx c{row, &grand_, int(doc_.pages.size())};
        const double saved = y_;
        y_ = doc_.pageSizePoints.height() - def_.marginBottom - footerHeight_;
        for (const BandItem& item : def_.pageFooter.items) placeItem(item, c, false);
        y_ = saved;
    }

    void newPage(int row) {
        finishPage(row);
        startPage(row, false);
        headingRepeated_ = placeContinued();
    }

    // Pieces laid out from one top, split where `room` points end (the pad
    // below them included): of each piece, the lines of its text that fit
    // go in the head, the others in the tail.
    struct Split {
        QList<Piece> head, tail;
        double headHeight = 0, tailHeight = 0;
    };
    Split split(const QList<Piece>& pieces, double room, double pad) const {
        Split s;
        for (const Piece& p : pieces) {
            const bool wrapped = p.flags & Qt::TextWordWrap;
            const QStringList lines =
                wrapped ? measure_.lines(p.font, p.box.width(), p.text) : QStringList{p.text};
            auto height = [&](int from, int to) {
                const QString text = lines.mid(from, to - from).join(QLatin1Char('\n'));
                return wrapped ? measure_.textHeight(p.font, p.box.width(), text) : p.height;
            };
            // The most lines that fit.
            int lo = 0, hi = int(lines.size());
            while (lo < hi) {
                const int mid = (lo + hi + 1) / 2;
                if (height(0, mid) + pad <= room)
                    lo = mid;
                else
                    hi = mid - 1;
            }
            auto part = [&](int from, int to) {
                Piece q = p;
                q.text = lines.mid(from, to - from).join(QLatin1Char('\n'));
                q.height = height(from, to);
                q.box.setHeight(q.height);
                return q;
            };
            if (lo > 0) {
                s.head << part(0, lo);
                s.headHeight = std::max(s.headHeight, s.head.last().height + pad);
            }
            if (lo < lines.size()) {
                s.tail << part(lo, int(lines.size()));
                s.tailHeight = std::max(s.tailHeight, s.tail.last().height + pad);
            }
        }
        return s;
    }

    // Places pieces `height` points high (their pad below included) at
    // the line, or on the next page when they fit there but not here.
    // Pieces taller than a page run over as many pages as they need, line
    // by line of their text, each page going on under the headings that
    // say so; `after` points of what must follow (a group's totals) stay on
    // the page of their last line.  Nothing is cut.
    // The pieces are made by `make`, only where they are printed or split.
    template <class Make>
    void placeBlock(Make&& make, double height, double pad, int row, double after) {
        QList<Piece> pieces;
        bool made = false;
        if (height <= freshRoom_ && (y_ + height <= bottom_ || hasBody_)) {
            // What follows a line that fits a page was kept with it before.
            if (y_ + height > bottom_) newPage(row);
        } else {
            pieces = make();
            made = true;
            bool begun = false;
            while (height + after > bottom_ - y_) {
                Split s = split(pieces, bottom_ - y_, pad);
                // All of it fits, but not with what follows it: its last
                // line goes over with that.
                if (s.tail.isEmpty()) s = split(pieces, height - 0.01, pad);
                if (s.head.isEmpty()) {
                    if (!hasBody_) break;  // a page that holds not one line
                    newPage(row);
                    if (begun) continueBlock();
                    continue;
                }
                emitPieces(s.head, y_);
                y_ += s.headHeight;
                hasBody_ = true;
                begun = true;
                newPage(row);
                continueBlock();
                pieces = s.tail;
                height = s.tailHeight;
            }
        }
        if (keeping()) emitPieces(made ? pieces : make(), y_);
        y_ += height;
        hasBody_ = true;
    }

    // Above the rest of a line that runs over from the page before: the
    // report's own words for a line of its data (naming the row), else
    // "(continued)" when no group heading repeated there says that it goes
    // on.
    void continueBlock() {
        const int row = detailRow_;
        const bool named = row >= 0 && !def_.continuedLine.isEmpty();
        if (headingRepeated_ && !named) return;
        Cell cell;
        cell.text = named ? def_.continuedLine : Template::parse(QStringLiteral("(continued)"));
        cell.style.italic = true;
        BandItem line;
        line.cells << cell;
        placeItem(line, Ctx{named ? row : -1, &grand_, int(doc_.pages.size())}, false);
    }

    // ---- export

    void sheetBand(const Band& band, const Ctx& c) {
        if (!pass_.sheet) return;
        for (const BandItem& item : band.items) {
            SheetRow s;
            switch (item.kind) {
                case BandItem::Text:
                    s.cells << cellText(item.cells.first(), c);
                    break;
                case BandItem::Row:
                    for (const Cell& cell : item.cells) s.cells << cellText(cell, c);
                    break;
                case BandItem::Totals: {
                    s.kind = SheetRow::Totals;
                    for (int i = 0; i < def_.columns.size(); ++i) {
                        const Column& col = def_.columns[i];
                        s.cells << (col.sum ? QVariant(sumOf(col.field, c)) : QVariant(QString()));
                        s.formats << col.format;
                    }
                    if (!s.cells.isEmpty() && !def_.columns.first().sum) s.cells[0] = evaluate(item.label, c);
                    break;
                }
                case BandItem::Barcode:
                    s.cells << evaluate(item.value, c);
                    break;
                case BandItem::Rule:
                case BandItem::Space:
                case BandItem::Picture:
                    continue;
            }
            bool empty = true;
            for (const QVariant& v : s.cells) empty = empty && v.toString().trimmed().isEmpty();
            if (!empty) doc_.sheet << s;
        }
    }

    const LayoutInput& in_;
    const ReportDefinition& def_;
    Pass pass_;
    Document page_;         // the page's size, which every pass starts from
    bool stopped_ = false;  // the pass came past the page it keeps
    QList<int> breaks_;     // by line: the outermost group it starts
    struct Headings {
        QList<Piece> pieces;
        double height = 0;
    };
    mutable std::optional<Headings> headings_;
    const db::Recordset& rs_;
    const db::Recordset* heading_;
    TextMeasure measure_;
    Document doc_;
    QHash<QString, int> fieldIndex_;
    QHash<QString, int> headingIndex_;  // fields read from the heading row
    struct FieldPlace {
        QString name;      // as written
        int heading = -1;  // its place in the heading row, when read from there
        int line = 0;      // else its place in the lines
    };
    mutable std::deque<FieldPlace> fieldsByName_;  // see fieldValue
    QList<int> sumIndex_;
    QList<int> groupField_;
    Scope grand_;
    QList<QList<Scope>> groupScope_;
    QList<QList<int>> groupIndex_;
    QList<ColumnBox> cols_;
    double left_ = 0, width_ = 0, y_ = 0, bottom_ = 0, footerHeight_ = 0;
    bool hasBody_ = false;
    QList<Band> continued_;                // by group: the header a continuation page repeats
    int detailRow_ = -1;                   // the line being placed, while one is
    QList<int> open_;                      // by group: the first line of the group open now, or -1
    double freshRoom_ = 0;                 // the room of a continuation page below its headers
    mutable QList<double> detailHeights_;  // by line, once measured
    double lineHeight_ = -1;               // of every line, when none wraps
    struct KnownHeight {
        bool fixed = false;  // the same wherever the item is placed
        int row = -2;        // else the line and group it was worked out for
        const Scope* scope = nullptr;
        double height = 0;
    };
    mutable QHash<const BandItem*, KnownHeight> knownHeights_;  // see itemHeight
    struct StyledFont {
        double size;
        bool bold, italic;
        QFont font;
    };
    mutable std::deque<StyledFont> fonts_;   // the fonts made so far, by style
    QList<bool> oneLine_;                    // by column: none of its values wraps
    QList<int> columnField_;                 // by column: its field's place in the lines
    std::shared_ptr<const MadeLines> lines_;  // the lines' prints, made for this layout or as read
    QList<MadeLines::Column> columnValues_;  // by column: its values' measures
    bool headingRepeated_ = false;           // the page began with a group's heading repeated
};

// The report with "Page N of M" at the foot of its page header, for a
// document that runs onto more sheets than one without numbering them: a
// slip of two sheets then never reads as two slips.  A slip whose header is
// its group's (the receipt, the advice) repeats that header, with the
// number, on every sheet.
ReportDefinition withSheetNumbers(const ReportDefinition& def) {
    ReportDefinition numbered = def;
    Cell cell;
    cell.text = Template::parse(QStringLiteral("Page {#PAGE} of {#PAGES}"));
    cell.align = Align::Right;
    BandItem line;
    line.kind = BandItem::Row;
    line.cells << cell;
    if (numbered.pageHeader.isEmpty() && !numbered.groups.isEmpty()) {
        Group& slip = numbered.groups.first();
        slip.header.items << line;
        slip.repeat = true;
        slip.markContinued = false;
    } else {
        numbered.pageHeader.items << line;
    }
    return numbered;
}

}  // namespace

Document layOut(const LayoutInput& input) {
    Layout layout(input);
    layout.prepare();
    Document doc = layout.run(Layout::Pass());
    if (doc.pageCount() <= 1 || input.definition->numbersPages()) return doc;
    const ReportDefinition numbered = withSheetNumbers(*input.definition);
    LayoutInput again = input;
    again.definition = &numbered;
    Layout sheets(again);
    sheets.prepare();
    return sheets.run(Layout::Pass());
}

// ---------------------------------------------------------------------------
// Lines made while they are read

namespace {

// The lines after which a report's lines are made on a thread of their
// own: the thread saves nothing when it starts near the end of the read
// (reports of a few hundred lines were shown more slowly so).
constexpr int kThreadFromLines = 1000;
// The lines from which the count copies the rows it laid out (see
// PagedDocument): a result of a few pages takes little memory.
constexpr int kOwnRowsFrom = kThreadFromLines;
// How long the helper waits before it looks for more cells, once it has
// made those that had come: the reader hands over a few hundred lines in
// that time, which leaves the helper little to make when the read ends.
constexpr std::chrono::microseconds kLookAgain(200);

}  // namespace

struct LineReader::Private {
    explicit Private(const ReportDefinition& def) : definition(def) {}

    // The lines of the rows whose `cells` (of `fieldCount` each) have come,
    // in `chunks`, from the next one not yet made.
    void makeRows(const std::vector<const QVariant*>& chunks, qsizetype cells) {
        const qsizetype rows = cells / fieldCount;
        for (qsizetype r = maker->rows(); r < rows && !stop; ++r) {
            const qsizetype base = r * fieldCount;
            maker->add([&](int f) -> const QVariant& {
                const qsizetype i = base + f;
                return chunks[size_t(i >> db::Recordset::kChunkBits)][i & (db::Recordset::kChunk - 1)];
            });
        }
    }

    // The helper thread: the lines of the cells come so far, looked for
    // again a while after it has made them all, until the last have come
    // or the read is given up.  The reading thread does not wake it for
    // each part it hands over (a wake-up costs the reader more than the
    // part takes to make): only at the end of the read.
    void work() {
        std::vector<const QVariant*> mine;
        qsizetype cells = 0;
        for (;;) {
            bool last = false;
            {
                std::unique_lock lock(mutex);
                making = false;
                if (given == cells && !ended) more.wait_for(lock, kLookAgain);
                if (stop) return;
                if (given == cells && !ended) continue;
                mine.insert(mine.end(), chunks.begin() + qsizetype(mine.size()), chunks.end());
                cells = given;
                last = ended;
                making = true;
            }
            try {
                makeRows(mine, cells);
            } catch (...) {
                // The layout makes the lines again, and says what it met.
                failed = true;
                return;
            }
            if (last) return;
        }
    }

    // Starts the helper on a thread of the application's pool, when one is
    // free now: a thread kept from one report to the next has the fonts
    // loaded (a thread's first measure loads them).  Called with the lock.
    void startHelper() {
        if (tried || !QCoreApplication::instance()) return;
        tried = true;
        running = true;
        running = QThreadPool::globalInstance()->tryStart([this] {
            work();
            // The last this touches: end() may let it go once it is told.
            std::lock_guard lock(mutex);
            running = false;
            done.notify_all();
        });
    }

    // No more cells come: the helper, when there is one, stops at its next
    // line, and the reader makes the rest itself.  A helper at work is
    // waited for only to end the line in hand, not to make all those left:
    // its processor may be shared with other work (one at a third of the
    // reader's speed made a report of 5,000 lines wait for it for several
    // milliseconds).  One waiting for more cells is not waited for to
    // wake, unless the read is given up (its lines then go).
    void end(bool giveUp) {
        std::unique_lock lock(mutex);
        ended = true;
        stop = true;
        more.notify_one();
        if (!giveUp && !making) return;
        done.wait(lock, [&] { return !running; });
    }

    const ReportDefinition& definition;
    std::optional<LineMaker> maker;  // none when the rows lack a column's field
    int fieldCount = 0;
    std::atomic<bool> failed = false;  // the read or the making of a line

    // What the reading thread hands over.
    std::mutex mutex;
    std::condition_variable more;
    std::vector<const QVariant*> chunks;  // where each chunk of kChunk cells begins
    qsizetype given = 0;                  // cells
    bool ended = false;
    std::atomic<bool> stop = false;
    bool tried = false;    // the helper was asked for
    bool running = false;  // the helper is at work
    bool making = false;   // the helper is making lines (not waiting for cells)
    std::condition_variable done;
};

LineReader::LineReader(const ReportDefinition& definition) : d_(std::make_unique<Private>(definition)) {}

LineReader::~LineReader() {
    d_->end(true);
}

void LineReader::begin(const QStringList& columns) {
    // The fields as the layout finds them (it makes the lines again when
    // it finds others).
    const ReportDefinition& def = d_->definition;
    const db::Recordset shape = db::Recordset::fromRows(columns, {});
    MadeLines fields;
    for (const Column& c : def.columns) fields.columnFields << shape.fieldIndex(c.field);
    for (const Group& g : def.groups) fields.groupFields << shape.fieldIndex(g.field);
    for (const QString& f : def.summedFields) fields.sumFields << shape.fieldIndex(f);
    d_->fieldCount = int(columns.size());
    if (def.columns.isEmpty() || fields.columnFields.contains(-1) || fields.groupFields.contains(-1) ||
        fields.sumFields.contains(-1))
        return;
    d_->maker.emplace(def, fields);
}

void LineReader::cells(const QVariant* first, qsizetype count) {
    Private& d = *d_;
    if (!d.maker) return;
    {
        std::lock_guard lock(d.mutex);
        // Cells come a part of a chunk at a time, never across two.
        if (d.given % db::Recordset::kChunk == 0) d.chunks.push_back(first);
        d.given += count;
        if (d.given >= qsizetype(kThreadFromLines) * d.fieldCount && !d.tried) {
            d.startHelper();
            threaded_ = d.running;
        }
    }
}

void LineReader::dropped() {
    d_->failed = true;
    d_->end(true);
}

std::shared_ptr<const MadeLines> LineReader::finish(const db::Recordset& rows) {
    Private& d = *d_;
    d.end(false);
    if (d.failed || !d.maker || d.maker->rows() > rows.recordCount() || rows.fieldCount() != d.fieldCount)
        return nullptr;
    // The last chunk's lines, here: the read is over.
    d.maker->reserve(rows.recordCount());
    for (int r = d.maker->rows(); r < rows.recordCount(); ++r)
        d.maker->add([&](int f) -> const QVariant& { return rows.value(r, f); });
    auto made = std::make_shared<const MadeLines>(d.maker->take());
    d.maker.reset();
    return made;
}

// ---------------------------------------------------------------------------
// Pages laid out as they are looked at

// The number of pages and the group tree, as a pass over every line on a
// pool thread finds them, shared by the document and the thread.
struct PageCount {
    std::mutex mutex;
    std::condition_variable came;
    bool started = false;  // the thread has taken it up
    bool done = false;     // counted, failed or given up
    int pages = 0;
    QList<GroupTreeEntry> groupTree;
    std::exception_ptr failure;
    QList<std::pair<const void*, std::function<void()>>> told;  // see PagedDocument::whenCounted
    std::atomic<bool> giveUp = false;
    // The lines' rows copied into memory of the count's own (see
    // PagedDocument), when the count made a copy.
    db::Recordset rows;
};

// What the count lays out: its own copy, made on the viewer's thread (the
// copy shares the rows, which neither side changes).
struct CountInput {
    ReportDefinition definition;
    db::Recordset data, heading;
    LayoutInput input;
};

namespace {

// A report's layout with its own copy of what it lays out: the pages and
// the count of a PagedDocument each have one (a layout is used on one
// thread at a time).
class Paging {
public:
    explicit Paging(const LayoutInput& input)
        : definition_(*input.definition),
          data_(*input.data),
          heading_(input.heading ? *input.heading : db::Recordset()) {
        input_ = input;
        input_.definition = &definition_;
        input_.data = &data_;
        input_.heading = input.heading ? &heading_ : nullptr;
        layout_.emplace(input_);
        layout_->prepare();
    }

    // The sheets numbered, for a document that runs onto more than one
    // without numbering them (see withSheetNumbers).
    void numberSheets() {
        layout_.reset();
        definition_ = withSheetNumbers(definition_);
        layout_.emplace(input_);
        layout_->prepare();
    }
    bool numbersPages() const { return definition_.numbersPages(); }
    const ReportDefinition& definition() const { return definition_; }

    Document run(const Layout::Pass& pass) { return layout_->run(pass); }
    // The same rows as those laid out (an equal copy), used from now on.
    void useRows(const db::Recordset& rows) { data_ = rows; }

private:
    ReportDefinition definition_;
    db::Recordset data_, heading_;
    LayoutInput input_;
    std::optional<Layout> layout_;
};

std::function<void(const std::atomic<bool>&)> countHook;

// `rows` with texts of their own: the copy holds none of the memory the
// rows were read into.
db::Recordset ownCopy(const db::Recordset& rows) {
    const int fields = rows.fieldCount();
    db::RecordsetBuilder out(rows.fieldNames(), nullptr, rows.recordCount());
    for (int r = 0; r < rows.recordCount(); ++r)
        for (int f = 0; f < fields; ++f) {
            const QVariant& v = rows.value(r, f);
            const QString* text =
                v.typeId() == QMetaType::QString ? static_cast<const QString*>(v.constData()) : nullptr;
            if (text && !text->isEmpty())
                out << QVariant(QString(text->constData(), text->size()));
            else
                out << v;
        }
    return out.finish();
}

// The number of pages of `in`'s report, in `count`; then the rows `in`
// holds are let go.
void countPages(CountInput& in, PageCount& count) {
    {
        std::lock_guard lock(count.mutex);
        count.started = true;
    }
    int pages = 0;
    QList<GroupTreeEntry> tree;
    std::exception_ptr failure;
    db::Recordset rows;
    if (!count.giveUp) {
        try {
            if (countHook) countHook(count.giveUp);
            Paging paging(in.input);
            Layout::Pass p;
            p.keep = std::numeric_limits<int>::max();  // no page's print
            p.sheet = false;
            p.giveUp = &count.giveUp;
            Document whole = paging.run(p);
            pages = whole.pageCount();
            tree = std::move(whole.groupTree);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    // Without a copy (one that cannot be made), the rows read are kept.
    if (!failure && !count.giveUp && in.data.recordCount() >= kOwnRowsFrom) {
        try {
            rows = ownCopy(in.data);
        } catch (...) {
            rows = db::Recordset();
        }
    }
    in.data = db::Recordset();
    in.heading = db::Recordset();
    std::lock_guard lock(count.mutex);
    count.pages = pages;
    count.groupTree = std::move(tree);
    count.failure = failure;
    count.rows = std::move(rows);
    count.done = true;
    count.came.notify_all();
    // Told under the lock, so that whoever takes the call back can rely on
    // it not coming afterwards.
    if (!count.giveUp)
        for (const auto& [owner, told] : count.told) told();
    count.told.clear();
}

// Puts the number of pages in where a page prints it.
void fillPageCount(Page& page, int pages) {
    const QString total = QString::number(pages);
    for (TextOp& t : page.texts)
        if (t.text.contains(kPagesMarker)) t.text.replace(kPagesMarker, total);
}

bool printsPageCount(const Page& page) {
    return std::any_of(page.texts.begin(), page.texts.end(),
                       [](const TextOp& t) { return t.text.contains(kPagesMarker); });
}

}  // namespace

struct PagedDocument::Private {
    virtual ~Private() = default;
    // A pass over the lines that keeps page `index` (and stops after it
    // when `stop`), the number of pages given when known (see Layout::Pass).
    virtual Document run(int index, bool stop, int pageCount) = 0;

    QList<Page> pages;  // once counted; until then the first alone
    QList<bool> made;
    QSizeF pageSizePoints;
    QList<GroupTreeEntry> groupTree;
    int passes = 0;
    bool firstHasCount = false;  // the first page prints the number of pages

    std::shared_ptr<PageCount> count;  // none when the first pass counted them
    QRunnable* counting = nullptr;     // the count's job, until the thread takes it up
    bool countTaken = false;           // its figures are in `pages` and `groupTree`
    // Where the caller keeps the rows laid out, when it said so.
    std::shared_ptr<db::Recordset> callersRows;
    // The pages' layout takes the rows the count copied.
    virtual void useRows(const db::Recordset& rows) = 0;

    Document pass(int index, bool stop, int pageCount) {
        ++passes;
        return run(index, stop, pageCount);
    }

    // Waits for the count and takes its figures; rethrows its failure.
    void takeCount() {
        if (countTaken) return;
        std::unique_lock lock(count->mutex);
        count->came.wait(lock, [&] { return count->done; });
        if (count->failure) std::rethrow_exception(count->failure);
        groupTree = count->groupTree;
        if (count->rows.isOpen()) {
            // The pages, and the caller, keep the count's copy of the rows
            // from now on: the memory the rows were read into is let go,
            // for the next rows read to take.
            useRows(count->rows);
            if (callersRows) *callersRows = count->rows;
            count->rows = db::Recordset();
        }
        const Page first = pages.value(0);
        pages = QList<Page>(count->pages);
        made = QList<bool>(count->pages, false);
        if (!pages.isEmpty()) {
            pages[0] = first;
            made[0] = true;
            if (firstHasCount) fillPageCount(pages[0], count->pages);
        }
        countTaken = true;
    }
};

namespace {

// The pages' own layout, used on the viewer's thread.
class PagesLaidOut final : public PagedDocument::Private {
public:
    explicit PagesLaidOut(const LayoutInput& input) : paging(input) {}
    Document run(int index, bool stop, int pageCount) override {
        Layout::Pass p;
        p.keep = index;
        p.sheet = false;
        p.stop = stop;
        p.pageCount = pageCount;
        return paging.run(p);
    }
    void useRows(const db::Recordset& rows) override { paging.useRows(rows); }
    Paging paging;
};

// Whether `in`'s lines alone are taller than a sheet's room between its
// margins, so that the report surely runs onto more sheets than one: each
// line takes one line of its report's text at least.
bool linesOverflowSheet(const LayoutInput& in) {
    const ReportDefinition& def = *in.definition;
    if (def.columns.isEmpty() || in.data->recordCount() == 0) return false;
    const QSizeF portrait = def.pageSize.size(QPageSize::Point);
    const double height = def.orientation == QPageLayout::Landscape ? portrait.width() : portrait.height();
    const double room = height - def.marginTop - def.marginBottom;
    const double line = TextMeasure().lineHeight(styledFont(def, def.fontSize, false, false)) + 1.0;
    return in.data->recordCount() * line > room;
}

}  // namespace

PagedDocument::PagedDocument(const LayoutInput& input, std::shared_ptr<db::Recordset> rows) {
    // A report that surely runs onto more sheets than one is laid out with
    // its sheets numbered from the start, rather than once without them to
    // find that it does.
    std::optional<ReportDefinition> numbered;
    if (!input.definition->numbersPages() && linesOverflowSheet(input))
        numbered = withSheetNumbers(*input.definition);
    LayoutInput own = input;
    if (numbered) own.definition = &*numbered;
    d_ = std::make_unique<PagesLaidOut>(own);
    Paging& paging = static_cast<PagesLaidOut&>(*d_).paging;
    Private& d = *d_;
    d.callersRows = std::move(rows);
    // The first page alone; a second page begun shows there are more.
    Document first = d.pass(0, true, -1);
    if (first.pageCount() > 1 && !paging.numbersPages()) {
        paging.numberSheets();
        first = d.pass(0, true, -1);
    }
    d.pageSizePoints = first.pageSizePoints;
    d.firstHasCount = printsPageCount(first.pages.first());
    if (first.pageCount() == 1) {
        // The pass went through every line: it counted them.
        d.groupTree = first.groupTree;
        d.pages = first.pages;
        d.made = {true};
        fillPageCount(d.pages[0], 1);
        d.countTaken = true;
        return;
    }
    d.pages = {first.pages.first()};
    d.made = {true};

    // The rest are counted on a thread of the pool, with a layout of their
    // own (the pages' is used here meanwhile).  The job holds what it
    // reads; the document takes it back, or waits for it, when it goes.
    auto in = std::make_shared<CountInput>();
    in->definition = paging.definition();
    in->data = *input.data;
    if (input.heading) in->heading = *input.heading;
    in->input = input;
    in->input.definition = &in->definition;
    in->input.data = &in->data;
    in->input.heading = input.heading ? &in->heading : nullptr;
    d.count = std::make_shared<PageCount>();
    d.counting = QRunnable::create([in, count = d.count] { countPages(*in, *count); });
    QThreadPool::globalInstance()->start(d.counting);
}

PagedDocument::~PagedDocument() {
    if (!d_->count) return;
    PageCount& count = *d_->count;
    std::unique_lock lock(count.mutex);
    count.giveUp = true;
    count.told.clear();
    // A job the pool has not begun is taken back (it holds the lock to
    // begin, so it cannot have ended, and its pointer is still good);
    // one at work ends at its next line.
    if (!count.started && QThreadPool::globalInstance()->tryTake(d_->counting)) {
        delete d_->counting;
        return;
    }
    count.came.wait(lock, [&] { return count.done; });
}

bool PagedDocument::counted() const {
    if (d_->countTaken) return true;
    std::lock_guard lock(d_->count->mutex);
    return d_->count->done;
}

bool PagedDocument::whenCounted(const void* owner, std::function<void()> told) {
    if (d_->countTaken) return false;
    std::lock_guard lock(d_->count->mutex);
    auto& calls = d_->count->told;
    calls.removeIf([&](const auto& call) { return call.first == owner; });
    if (d_->count->done || !told) return false;
    calls.append({owner, std::move(told)});
    return true;
}

void PagedDocument::waitForCount() const {
    d_->takeCount();
}

int PagedDocument::pageCount() const {
    d_->takeCount();
    return int(d_->pages.size());
}

QSizeF PagedDocument::pageSizePoints() const {
    return d_->pageSizePoints;
}

const QList<GroupTreeEntry>& PagedDocument::groupTree() const {
    d_->takeCount();
    return d_->groupTree;
}

const Page& PagedDocument::page(int index) {
    static const Page none;
    Private& d = *d_;
    // The first page is drawn at once, unless it prints the number of
    // pages: it waits for the count then, and never shows its marker.
    if (index != 0 || d.firstHasCount) d.takeCount();
    if (index < 0 || index >= d.pages.size()) return none;
    if (!d.made.at(index)) {
        d.pages[index] = d.pass(index, true, int(d.pages.size())).pages.value(index);
        d.made[index] = true;
    }
    return d.pages.at(index);
}

int PagedDocument::pagesMade() const {
    return d_->passes;
}

void PagedDocument::setCountHook(std::function<void(const std::atomic<bool>&)> hook) {
    countHook = std::move(hook);
}

}  // namespace reports
