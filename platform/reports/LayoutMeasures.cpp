/*
 * Works out what a report prints and how much room it takes. Field names are resolved to
 * positions, the lines' texts, widths and sums are taken over or made, the columns are fitted to
 * the width, and then the heights that cannot change are measured; each step reads members that
 * earlier ones filled, so the order matters. After that the piece methods give the boxes and texts
 * of a line or band for a context (row, scope, page), and the height methods give the same heights
 * without building pieces, so the two have to agree.
 */
#include "platform/reports/ReportLayout.h"

#include <QFont>
#include <algorithm>
#include <cmath>

#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/reports/ReportValues.h"

namespace reports {

namespace {

// Columns of the detail table keep a little more, so that an amount ending
// at its column's right edge never reads as part of the next column.
constexpr double kColumnPad = 3.5;
// Kept free after a right-aligned column when the next one is not right-aligned, so that a figure
// and the text after it stay apart.
constexpr double kFigureGap = mm(2.5);
// What a column without a width of its own keeps at least when the others
// are widened to their contents.
constexpr double kFlexibleMinimum = mm(18);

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

}  // namespace

// ---- data

void Layout::resolveFields() {
    // Columns, groups and sums read the lines; a placeholder may read
    // the heading row too.
    auto require = [&](const QString& name, bool headingToo = false) {
        const QString key = name.toLower();
        if (fieldIndex_.contains(key) || (headingToo && headingIndex_.contains(key))) return;
        const int i = rs_.fieldIndex(name);
        // The lines come first: the heading row is asked only for a name they lack, and only for a
        // placeholder. A column, group or sum found in the heading row alone ends in the AppError
        // below.
        const int h = headingToo && heading_ && i < 0 ? heading_->fieldIndex(name) : -1;
        if (h >= 0) {
            headingIndex_.insert(key, h);
            return;
        }
        if (i < 0)
            throw AppError(QString(),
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
    // summedFields is searched here as it stands and by lower-cased name in evaluate() and
    // sumOf(), so its names have to be in lower case already. A name's place in this list is also
    // the place of its total in a scope's sums.
    for (const QString& f : def_.summedFields) sumIndex_ << fieldIndex_.value(f);
    for (const Group& g : def_.groups) groupField_ << fieldIndex_.value(g.field.toLower());
}

// Lines made beforehand are taken over only when their row count, column count and field positions
// match this report; otherwise they are made here. Values and formats are not compared, so lines
// handed in have to come from the same data and definition.
void Layout::readLines() {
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
        for (int r = 0; r < rows; ++r) maker.add([&](int f) -> const QVariant& { return rs_.value(r, f); });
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

// The prints are stored row by row: with 5 columns, row 2 and column 3 are entry 2 * 5 + 3 = 13.
// An entry of 0 or more points into the column's texts, kAsIs means a string value is itself the
// text, and other values are formatted now. The row is widened before multiplying, so that a long
// report does not overflow an int.
QString Layout::cellText(int r, int column) const {
    const qint32 print = printOf(*lines_, qsizetype(r) * def_.columns.size() + column);
    if (print >= 0) return lines_->texts[column][print];
    const QVariant& v = rs_.value(r, columnField_[column]);
    if (print == MadeLines::kAsIs && v.typeId() == QMetaType::QString)
        return *static_cast<const QString*>(v.constData());
    return displayText(v, def_.columns[column].format);
}

// Returns a reference into a record set or to the one empty value. A name resolved to the heading
// row is read from that set's first row, whatever `row` is.
const QVariant& Layout::fieldValue(const QString& name, int row) const {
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
    if (known->heading >= 0) return heading_->recordCount() > 0 ? heading_->value(0, known->heading) : none;
    if (row < 0 || row >= rs_.recordCount()) {
        // No line: the heading row gives what it has of that name.
        const int i = heading_ ? heading_->fieldIndex(name) : -1;
        return i >= 0 && heading_->recordCount() > 0 ? heading_->value(0, i) : none;
    }
    return rs_.value(row, known->line);
}

// Tells whether a template needs a line where there is none: the row is negative and at least one
// Field part is not in the heading row either.
bool Layout::readsAbsentLine(const Template& t, const Ctx& c) const {
    if (c.row >= 0) return false;
    for (const TemplatePart& p : t.parts)
        if (p.kind == TemplatePart::Field && !headingIndex_.contains(p.text.toLower()) &&
            !(heading_ && heading_->fieldIndex(p.text) >= 0))
            return true;
    return false;
}

// The whole cell is then blank, its literals too: a cell of "Room " and a field prints nothing
// rather than a lone "Room ".
QString Layout::cellText(const Cell& cell, const Ctx& c) const {
    return readsAbsentLine(cell.text, c) ? QString() : evaluate(cell.text, c);
}

// ---- text of templates

QString Layout::evaluate(const Template& t, const Ctx& c) const {
    // A sum without a scope, or of a field not summed, prints as 0, and so does a count without a
    // scope.
    QString out;
    for (const TemplatePart& p : t.parts) {
        switch (p.kind) {
            case TemplatePart::Literal:
                out += p.text;
                break;
            case TemplatePart::Parameter: {
                const int i = def_.parameterIndex(p.text);
                const QString shown = displayText(in_.parameterValues.value(i), p.format);
                // A parameter whose text is empty or only spaces prints the `blank` text of its
                // definition; the test of i keeps an unknown name from indexing the list.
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
                // The marker goes in, not a number, so text is measured with the marker in it.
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

const QFont& Layout::font(const TextStyle& s, bool boldToo) const {
    // A size of 0 takes the report's own. Each mix of size, bold and italic is built once and then
    // found in fonts_.
    const double size = s.size > 0 ? s.size : def_.fontSize;
    const bool bold = s.bold || boldToo;
    for (const StyledFont& k : fonts_)
        if (k.size == size && k.bold == bold && k.italic == s.italic) return k.font;
    return fonts_.emplace_back(StyledFont{size, bold, s.italic, styledFont(def_, size, bold, s.italic)}).font;
}

// Lays boxes side by side from `left`. Widths above 0 are kept, or shrunk alike when they exceed
// the room, and those of 0 share the rest equally. In 200, the widths 100, 0, 50 become 100, 50,
// 50, while 300, 100, 0 are halved to 150, 50 and leave 0 for the last.
QList<Layout::ColumnBox> Layout::distribute(const QList<double>& fixed, double left, double width) {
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

// For each column, `want` starts as the definition's width, `need` is the least its contents ask
// for, and `whole` is what it takes not to wrap. The widths are then raised to the need and cut
// back or given spare room to suit width_.
void Layout::computeColumns() {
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
            // -1 stands for not known; such a column is not taken as fitting on one line.
            widestLine << (values.tabled ? values.width : -1.0);
        } else {
            widestLine << -1.0;
            w = std::max(w, values.width);
        }
        if (c.sum) {
            // Totals print in bold under the column.
            const int k = int(def_.summedFields.indexOf(c.field.toLower()));
            // The widest total may belong to any scope, so the grand total and the groups' are all
            // tried; a group's can be wider, for example when amounts cancel out in the grand
            // total.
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
        // Padding on both sides, the gap and half a unit of margin, rounded up: a width of 40.2
        // without a gap needs 40.2 + 7 + 0.5 = 47.7, so 48.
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
        // Each column gives in proportion to its own excess. With 500 to fill, widths of 300 and
        // 250 that need 200 each are 50 over and have 150 to give, so they give 33.3 and 16.7.
        // `take` stops at the slack, so none falls below its need here.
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
            // With 400 in fixed widths, 200 for the others and 500 to fill, the factor is (500 -
            // 200) / 400 = 0.75. Columns may now be narrower than their need. When the others
            // alone fill the line the factor is 0, and distribute() then shares the line equally
            // among all columns.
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
        // Served from left to right until nothing is spare: with 30 spare, a column 100 wide that
        // takes 120 unwrapped gets 20 and leaves 10 for the next.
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
    // A lineHeight_ of 0 or more makes detailHeight() answer without looking at the row; the 1.0
    // is the one detailPieces() adds.
    if (oneLine) lineHeight_ = n > 0 ? measure_.lineHeight(plain) + 1.0 : 0.0;
}

// Has to equal what piece() works out from the width and pad that detailPieces() passes, or
// measured heights would not match the printed lines. A box of 80 without a gap leaves 80 - 7 =
// 73.
double Layout::innerWidth(int i) const {
    return std::max(cols_[i].width - gapAfter(i) - 2 * kColumnPad, 1.0);
}

double Layout::gapAfter(int i) const {
    return i + 1 < def_.columns.size() && def_.columns[i].align == Align::Right &&
                   def_.columns[i + 1].align != Align::Right
               ? kFigureGap
               : 0.0;
}

// A percentage is of the full width and wins over the cell's own width. With a width_ of 500,
// cells of 20 percent, 0 and 0 become 100, 200 and 200.
QList<Layout::ColumnBox> Layout::cellBoxes(const QList<Cell>& cells) const {
    QList<double> widths;
    for (const Cell& c : cells) widths << (c.percent > 0 ? width_ * c.percent / 100.0 : c.width);
    return distribute(widths, left_, width_);
}

// Makes the text of one box, its top at 0. Wrapped text grows in height; other text has its line
// breaks turned into spaces and is shortened to fit one line.
Layout::Piece Layout::piece(const QString& raw, const QFont& f, double x, double w, Align a, bool wrap,
                            double pad) const {
    Piece p{QRectF(), QString(), f, alignFlag(a) | Qt::AlignTop, 0, {}};
    const double inner = std::max(w - 2 * pad, 1.0);
    if (wrap) {
        p.text = raw;
        p.flags |= Qt::TextWordWrap;
        p.height = measure_.textHeight(f, inner, raw);
        if (p.height > measure_.lineHeight(f)) p.lines = measure_.lines(f, inner, raw);
    } else {
        p.text = measure_.elide(f, QString(raw).replace(QLatin1Char('\n'), QLatin1Char(' ')), inner);
        p.height = measure_.lineHeight(f);
    }
    p.box = QRectF(x + pad, 0, inner, p.height);
    return p;
}

// ---- the bands' pieces and heights

QList<Layout::Piece> Layout::itemPieces(const BandItem& item, const Ctx& c, double* height) const {
    // Rule, Space, Picture and Barcode return early, so that the 1.0 at the end is not added to
    // the heights they set themselves.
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
            // When the first column is itself a sum there is no room for the label and it is left
            // out; without a sum column the label runs over all columns.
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
                out << piece(col.format.isEmpty() ? vb::CStr(v) : vb::Format(v, col.format), f, cols_[i].x,
                             cols_[i].width - gapAfter(i), col.align, false, kColumnPad);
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

int Layout::firstSumColumn() const {
    for (int i = 0; i < def_.columns.size(); ++i)
        if (def_.columns[i].sum) return i;
    return int(def_.columns.size());
}

double Layout::sumOf(const QString& field, const Ctx& c) const {
    const int i = int(def_.summedFields.indexOf(field.toLower()));
    return c.scope && i >= 0 ? c.scope->sums.value(i) : 0.0;
}

// An item missing from knownHeights_ is measured at each call, a fixed one is answered at once,
// and the others keep the height of the last row and scope asked for. Items are found by address,
// so the definition's items must stay where they are once prepareHeights() has run.
double Layout::itemHeight(const BandItem& item, const Ctx& c) const {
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

bool Layout::sameEverywhere(const Template& t) {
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

// Text that does not wrap takes one line whatever it says, so only wrapping cells and the label of
// Totals, which wraps too, are looked into.
bool Layout::fixedHeight(const BandItem& item) {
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

void Layout::prepareHeights() {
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
            // An item that prints the page number is left out, since a kept height is told apart
            // by row and scope only and would go stale on another page.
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

// Gives the height itemPieces() would, without making pieces. The two repeat the same widths and
// additions, so a change to one needs the same change in the other.
double Layout::measureItem(const BandItem& item, const Ctx& c) const {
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

// Items stand one below another; an empty band is 0 high.
double Layout::bandHeight(const Band& band, const Ctx& c) const {
    double total = 0;
    for (const BandItem& item : band.items) total += itemHeight(item, c);
    return total;
}

// ---- the lines and the column headings

QList<Layout::Piece> Layout::detailPieces(int r, double* height) const {
    QList<Piece> out;
    *height = 0;
    for (int i = 0; i < def_.columns.size(); ++i) {
        const Column& col = def_.columns[i];
        out << piece(cellText(r, i), font(TextStyle()), cols_[i].x, cols_[i].width - gapAfter(i), col.align,
                     col.wrap, kColumnPad);
        *height = std::max(*height, out.last().height);
    }
    if (!out.isEmpty()) *height += 1.0;
    return out;
}

double Layout::detailHeight(int r) const {
    if (lineHeight_ >= 0) return lineHeight_;
    // -1 marks a row not measured yet. The list is made at the first call that needs it, so a
    // report whose lines all take one line does without.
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

const QList<Layout::Piece>& Layout::headingPieces(double* height) const {
    // Headings depend on neither row nor page, so they are built at the first call and kept; the
    // boxes in cols_ have to be final by then.
    if (!headings_) {
        Headings h;
        for (int i = 0; i < def_.columns.size(); ++i) {
            const Column& col = def_.columns[i];
            h.pieces << piece(col.heading, font(TextStyle(), true), cols_[i].x, cols_[i].width - gapAfter(i),
                              col.align, true, kColumnPad);
            h.height = std::max(h.height, h.pieces.last().height);
        }
        headings_ = std::move(h);
    }
    *height = headings_->height;
    return headings_->pieces;
}

double Layout::headingsHeight() const {
    if (def_.columns.isEmpty() || !def_.columnHeadings) return 0;
    double h = 0;
    headingPieces(&h);
    return h + 4.0;
}

}  // namespace reports
