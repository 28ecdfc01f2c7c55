/*
 * Places a report's bands and lines on pages by moving one cursor, y_, down from the top margin to
 * bottom_. layOut() calls prepare() once and then run(), which walks the lines in order, opens and
 * closes groups around them and gathers the spreadsheet rows on the way. Heights are worked out
 * and y_ moves on even where a page's print is not kept, so a pass for one page breaks where a
 * full pass does. A new page is begun only when hasBody_ says that the current one holds some
 * body, which keeps the loops from making blank pages without end.
 */
#include "platform/reports/ReportLayout.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <algorithm>

#include "platform/base/AppError.h"
#include "platform/reports/Barcode.h"
#include "platform/reports/ReportValues.h"

namespace reports {

// Called once, before any run(): prepareContinued() appends to continued_, so a second call would
// double the list. The steps build on each other: the footer's height gives bottom_, and
// prepareContinued() takes freshRoom_ from bottom_.
void Layout::prepare() {
    page_.pageSize = def_.pageSize;
    page_.orientation = def_.orientation;
    const QSizeF portrait = def_.pageSize.size(QPageSize::Point);
    page_.pageSizePoints = def_.orientation == QPageLayout::Landscape ? portrait.transposed() : portrait;
    left_ = def_.marginLeft;
    width_ = page_.pageSizePoints.width() - def_.marginLeft - def_.marginRight;
    // Also catches margins wider than the page, which make width_ negative.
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

// May be called again after prepare(): the state a pass changes is reset here, and doc_ starts as
// a copy of page_ because finish() moves the last one away.
Document Layout::run(const Pass& pass) {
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

    // Groups and the report footer are left out on this path. A report without columns does not
    // take it, even with no lines: it goes on below with row -1 and prints its report footer.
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
        // Looked at once per line, so a pass that is given up still finishes the line it is on.
        if (pass_.giveUp && pass_.giveUp->load(std::memory_order_relaxed)) {
            stopped_ = true;
            break;
        }
        // breaks_ holds the outermost level a line starts, or the number of levels when it starts
        // none. With two levels, a next of 1 closes only the inner group after this line; after
        // the last line next is 0, which closes them all.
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
            // When even a continuation page cannot hold all the headers with the line, asking for
            // that room would push each inner header to a page of its own. The need then falls
            // back to this header alone, plus the least of the line at the innermost level.
            for (int inner = level; inner < levels; ++inner)
                need += bandHeight(def_.groups[inner].header, Ctx{r, scopeOf(inner, r), 0});
            need += closes ? tail : leastOf(r);
            if (need > freshRoom_) need = bandHeight(g.header, c) + (level == levels - 1 ? leastOf(r) : 0);
            if (y_ + need > bottom_ && hasBody_) newPage(r);
            // Comes after the possible page break, so that the entry names the page, counted from
            // 0, on which the header begins.
            doc_.groupTree << GroupTreeEntry{level, evaluate(g.tree, c).simplified(),
                                             int(doc_.pages.size()) - 1};
            placeBand(g.header, c);
            sheetBand(g.header, c);
            // Set only once the header is placed: a page break before or inside it must not repeat
            // the same header as a continued one.
            open_[level] = r;
        }
        // A line that starts a group had its tail counted in the need of the header above; only a
        // line that starts none needs the check here.
        if (brk >= levels && closes && y_ + tail > bottom_ && hasBody_) newPage(r);
        placeDetail(r, closes ? keptAfter(r, next, leastOf(r)) : 0);
        // Closes from the innermost group outwards. A group stays open until its footer is placed,
        // so a footer that runs onto a new page still gets its group's header repeated above it.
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

// ---- groups across pages

const Scope* Layout::scopeOf(int level, int row) const {
    // The result points into groupScope_, so those lists must not change while a Ctx or a
    // remembered height refers to them.
    return &groupScope_[level][groupIndex_[level][row]];
}

// Works on copies of the headers, leaving the definition as it is. Every group gets an entry,
// repeated or not, because placeContinued() looks them up by level.
void Layout::prepareContinued(const Ctx& first) {
    const int levels = int(def_.groups.size());
    open_ = QList<int>(levels, -1);
    // Counts every repeating group as open, which is the least room a continuation page can have.
    // The report header is not counted, as it stands on the first page only.
    double top = def_.marginTop + bandHeight(def_.pageHeader, first) + headingsHeight();
    for (const Group& g : def_.groups) {
        Band band = g.header;
        if (g.repeat && g.markContinued) {
            TemplatePart mark;
            mark.text = QStringLiteral(" (continued)");
            // The mark joins the first cell of the first text or row item. A header without one,
            // such as a lone picture, gets a line of its own above it, with the mark's leading
            // blank trimmed.
            auto it = std::find_if(band.items.begin(), band.items.end(), [](const BandItem& item) {
                return (item.kind == BandItem::Text || item.kind == BandItem::Row) && !item.cells.isEmpty();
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

double Layout::keptTail(int r, int next) const {
    const double line = leastOf(r);
    return isTall(r) ? line : line + keptAfter(r, next, line);
}

// Tries the footers with the report footer, then the footers alone, then nothing. With freshRoom_
// 600, a line of 20, footers of 500 and a report footer of 100, the sum of 620 is too much but 520
// fits, so 500 is returned and the report footer may go to another page.
double Layout::keptAfter(int r, int next, double line) const {
    double footers = 0;
    for (int level = int(def_.groups.size()) - 1; level >= next; --level)
        footers += bandHeight(def_.groups[level].footer, Ctx{r, scopeOf(level, r), 0});
    const double report = r + 1 == rs_.recordCount() ? bandHeight(def_.reportFooter, Ctx{r, &grand_, 0}) : 0;
    if (line + footers + report <= freshRoom_) return footers + report;
    if (line + footers <= freshRoom_) return footers;
    return 0;
}

bool Layout::isTall(int r) const {
    return detailHeight(r) > freshRoom_;
}

// The added point matches the pad that placeDetail() hands to placeBlock() for a report with
// columns.
double Layout::leastOf(int r) const {
    return isTall(r) ? measure_.lineHeight(font(TextStyle())) + 1.0 : detailHeight(r);
}

// Each header is evaluated with the first line of its group, not the line at the break, so it
// reads as it did when the group opened. Placed as no body, it cannot cause another page break.
bool Layout::placeContinued() {
    bool placed = false;
    for (int level = 0; level < open_.size(); ++level) {
        if (open_[level] < 0 || !def_.groups[level].repeat) continue;
        const Ctx c{open_[level], scopeOf(level, open_[level]), int(doc_.pages.size())};
        for (const BandItem& item : continued_[level].items) placeItem(item, c, false);
        placed = true;
    }
    return placed;
}

Ctx Layout::firstCtx() const {
    return Ctx{rs_.recordCount() > 0 ? 0 : -1, &grand_, 1};
}

// A pageCount above 0 is printed as given, 0 prints the number of pages this pass made, and a
// negative one returns early with the markers still in the text. doc_ is moved out, so it holds
// nothing usable until the next run().
Document Layout::finish() {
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

// ---- pages

bool Layout::keeping() const {
    return pass_.keep < 0 || int(doc_.pages.size()) - 1 == pass_.keep;
}

// Pieces are measured from a top of 0 and moved down only here, which lets the same heading pieces
// serve every page.
void Layout::emitPieces(const QList<Piece>& pieces, double top) {
    if (!keeping()) return;
    QList<TextOp>& texts = doc_.pages.last().texts;
    for (const Piece& p : pieces)
        texts.append(TextOp{p.box.translated(0, top), p.text, p.font, p.flags, p.lines});
}

// With `body` false the item is placed where y_ stands, whatever the room. Headers and footers
// need that: newPage() places them itself, and a break from inside them would call it again.
void Layout::placeItem(const BandItem& item, const Ctx& c, bool body) {
    const double h = itemHeight(item, c);
    const auto pieces = [&] {
        double made = 0;
        return itemPieces(item, c, &made);
    };
    // Only texts and rows can be split between pages; the other kinds go over whole.
    if (body && (item.kind == BandItem::Text || item.kind == BandItem::Row)) {
        placeBlock(pieces, h, 1.0, c.row, 0);
        return;
    }
    if (body && y_ + h > bottom_ && hasBody_) {
        newPage(c.row);
    }
    // For a rule, item.height is the thickness of the stroke, drawn in the middle of the height
    // the item takes up.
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

// The file name is taken relative to the definition's own folder. When nothing can be loaded,
// placeItem() still moves y_ on by the item's height.
void Layout::placePicture(const BandItem& item) {
    const QString file = QFileInfo(def_.path).dir().filePath(item.file);
    QImage image;
    if (!QFileInfo(file).isFile() || !image.load(file) || image.isNull()) return;
    // Without a width the picture keeps its proportions: 40 points high from an image of 300 by
    // 100 gives 40 * 300 / 100 = 120 points.
    double w = item.width > 0 ? item.width : item.height * image.width() / std::max(image.height(), 1);
    w = std::min(w, width_);
    double x = left_;
    if (item.align == Align::Center) x = left_ + (width_ - w) / 2.0;
    if (item.align == Align::Right) x = left_ + width_ - w;
    doc_.pages.last().images << ImageOp{QRectF(x, y_, w, item.height), image, file};
}

void Layout::placeBarcode(const BandItem& item, const Ctx& c) {
    const QImage bars = BarcodeImage(evaluate(item.value, c));
    if (bars.isNull()) return;
    // One module of the symbol 0.33 mm wide, at most the line's width.
    const double w = std::min(width_, bars.width() * 0.33 * 72.0 / 25.4);
    double x = left_;
    if (item.align == Align::Center) x = left_ + (width_ - w) / 2.0;
    if (item.align == Align::Right) x = left_ + width_ - w;
    doc_.pages.last().images << ImageOp{QRectF(x, y_, w, item.height), bars, QString()};
}

void Layout::placeBand(const Band& band, const Ctx& c) {
    for (const BandItem& item : band.items) placeItem(item, c, true);
}

// With headings 12 points high, the text starts 1 point down, the rule lies at 14 and the body
// begins at 16. prepareContinued() reckons with this space through headingsHeight().
void Layout::placeHeadings() {
    if (def_.columns.isEmpty() || !def_.columnHeadings) return;
    double h = 0;
    const QList<Piece>& pieces = headingPieces(&h);
    emitPieces(pieces, y_ + 1.0);
    y_ += h + 2.0;
    if (keeping()) doc_.pages.last().lines << LineOp{QLineF(left_, y_, left_ + width_, y_), 0.5};
    y_ += 2.0;
}

void Layout::placeDetail(int r, double after) {
    // Set only while the line is being placed, so that continueBlock() can name it; a footer that
    // runs over later must not be taken for this line.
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
        // A value stored as text is exported as a number only when its column has a number format.
        // A code such as "00412" in a column without one therefore keeps its leading zeros.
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

// With `keep` 2, the stop is noted when the fourth page is begun, after newPage() has put the
// footer on the third. run() looks at stopped_ only between lines, so the current line is still
// placed in full.
void Layout::startPage(int row, bool first, bool headings) {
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
    // Taken before newPage() repeats any group headers, which makes those part of the body.
    doc_.pages.last().bodyTop = y_;
}

// Moves y_ to the footer's fixed place and back, since the footer stands at the foot however full
// the page is.
void Layout::finishPage(int row) {
    const Ctx c{row, &grand_, int(doc_.pages.size())};
    const double saved = y_;
    y_ = doc_.pageSizePoints.height() - def_.marginBottom - footerHeight_;
    for (const BandItem& item : def_.pageFooter.items) placeItem(item, c, false);
    y_ = saved;
}

// The old page is finished first, because the page number in its footer is the number of pages so
// far.
void Layout::newPage(int row) {
    finishPage(row);
    startPage(row, false);
    headingRepeated_ = placeContinued();
}

// Each piece is split on its own, so cells side by side may break after different numbers of
// lines; head and tail are as high as their tallest piece. A piece that does not wrap goes whole
// to one side.
Layout::Split Layout::split(const QList<Piece>& pieces, double room, double pad) const {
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
        // Finds the largest count that fits; rounding mid up makes lo move forward each time. With
        // lines of 12 points, a room of 40 and a pad of 1, three lines take 37 and fit, four take
        // 49 and do not, so lo ends at 3.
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
            q.lines = wrapped && to - from > 1 ? lines.mid(from, to - from) : QStringList();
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

template <class Make>
void Layout::placeBlock(Make&& make, double height, double pad, int row, double after) {
    QList<Piece> pieces;
    bool made = false;
    // The short way, without splitting: the block fits here, or it fits a continuation page and
    // this page already has body. A block that does not fit below a long report header on the
    // first page goes the other way and is split.
    if (height <= freshRoom_ && (y_ + height <= bottom_ || hasBody_)) {
        // What follows a line that fits a page was kept with it before.
        if (y_ + height > bottom_) newPage(row);
    } else {
        pieces = make();
        made = true;
        bool begun = false;
        // The room is taken afresh each time round, as repeated headers and the continued line use
        // up some of the new page. For example, three lines of 12 with a pad of 1 are 37 high;
        // with 30 to follow and a room of 60 they all fit, but not with the rest. Splitting at
        // 36.99 leaves two lines here and sends the third over, where 13 + 30 are needed.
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
    // The pieces are made only if this page is kept, but y_ moves on either way.
    if (keeping()) emitPieces(made ? pieces : make(), y_);
    y_ += height;
    hasBody_ = true;
}

// The report's own wording is printed even under a repeated group heading, because it names the
// line. The plain "(continued)" would only say again what that heading says.
void Layout::continueBlock() {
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

void Layout::sheetBand(const Band& band, const Ctx& c) {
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
                    // A column without a sum gets an empty text, so that each total stays under
                    // its own column.
                    s.cells << (col.sum ? QVariant(sumOf(col.field, c)) : QVariant(QString()));
                    s.formats << col.format;
                }
                // The label takes the first cell only when no total stands there.
                if (!s.cells.isEmpty() && !def_.columns.first().sum) s.cells[0] = evaluate(item.label, c);
                break;
            }
            case BandItem::Barcode:
                s.cells << evaluate(item.value, c);
                break;
            case BandItem::Rule:
            case BandItem::Space:
            case BandItem::Picture:
                // Goes on to the next item, past the code below that adds the row.
                continue;
        }
        bool empty = true;
        // A total of zero reads as "0", so its row is kept; only rows with nothing but blanks are
        // dropped.
        for (const QVariant& v : s.cells) empty = empty && v.toString().trimmed().isEmpty();
        if (!empty) doc_.sheet << s;
    }
}

ReportDefinition withSheetNumbers(const ReportDefinition& def) {
    ReportDefinition numbered = def;
    Cell cell;
    cell.text = Template::parse(QStringLiteral("Page {#PAGE} of {#PAGES}"));
    cell.align = Align::Right;
    BandItem line;
    line.kind = BandItem::Row;
    line.cells << cell;
    // The number goes into the first group's header only when there is no page header. That header
    // must then repeat to reach every sheet, and its "(continued)" mark is turned off as the
    // number already tells the sheets apart.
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

// Needs a definition and data, as Layout dereferences both at once. The numbered report is laid
// out afresh because the added line takes room and can shift the page breaks, so "of N" must come
// from the second pass.
Document layOut(const LayoutInput& input) {
    Layout layout(input);
    layout.prepare();
    Document doc = layout.run(Layout::Pass());
    if (doc.pageCount() <= 1 || input.definition->numbersPages()) return doc;
    const ReportDefinition numbered = withSheetNumbers(*input.definition);
    // `again` and `numbered` must outlive `sheets`, which keeps references to them.
    LayoutInput again = input;
    again.definition = &numbered;
    Layout sheets(again);
    sheets.prepare();
    return sheets.run(Layout::Pass());
}

}  // namespace reports
