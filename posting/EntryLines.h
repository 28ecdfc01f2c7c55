#pragma once

// The lines of an entry screen as typed values, and what the grid shows of
// them.  A screen keeps its lines in a LineTable<Line> (one struct per line
// kind, money and quantities as numbers); EntryGrid shows the table through
// the EntryLines interface and never reads a figure back from a cell's text.
// A screen changes a line through LineTable::line() and the grid shows the
// change when it refreshes (after every hook it calls, or EntryGrid::refresh).

#include <QList>
#include <QString>
#include <algorithm>
#include <functional>
#include <optional>

#include "platform/base/VbValues.h"

namespace posting {

// A number cell of a line: empty until something is written into it.  An
// empty figure counts as 0, as an empty cell always did.
using Figure = std::optional<double>;
inline double num(const Figure& figure) {
    return figure.value_or(0.0);
}
// The text of a figure in a cell: empty, the plain number (no format), or
// the number in a format such as "###0.00".
QString FigureText(const Figure& figure, const QString& format = QString());

// An item as every entry grid and prompt describes it: its name and its
// description, each without surrounding blanks, one blank between
// ("Paracetamol 500 mg tablet").
QString ItemDescription(const QString& name, const QString& description);

// How a cell looks beside its text: bold, and text and background colours
// (colour values as the program writes them, 0x00BBGGRR or a system colour
// 0x800000nn); no colour is the grid's own.
struct CellLook {
    bool bold = false;
    std::optional<quint32> fore;
    std::optional<quint32> back;
    bool operator==(const CellLook&) const = default;
};

// What the grid shows, by grid row (1 is the first line) and column.
class EntryLines {
public:
    virtual ~EntryLines() = default;
    virtual int lineCount() const = 0;
    virtual int columnCount() const = 0;
    // The text of a cell.  Column 0 is the line number on grids with a
    // fixed column (the grid's own: its cell shows nothing of the line),
    // unless the layout lets the lines fill it (linesFillColumn0).
    virtual QString cellText(int row, int col) const = 0;
    // How a cell looks; plain unless a screen marks its lines.
    virtual CellLook cellLook(int row, int col) const { return {}; }
    // Whether the line may be saved (the screen's row check).
    virtual bool CanSaveRow(int row) const = 0;
    // Empties one line, every working value included; the line stays.
    virtual void clearLine(int row) = 0;
    // Takes a line out and moves the lines below it up; the last line
    // becomes empty (the counter-sale screens remove lines this way).
    virtual void removeLine(int row) = 0;
    // Screens whose grid grows with what they load: the number of lines
    // becomes `count`, new lines empty, lines past it dropped.  A table of a
    // fixed number of lines keeps it.
    virtual void setLineCount(int count) {}

    // True when every cell of the line from column 1 to the last is empty
    // after trimming, hidden working columns included.
    bool BlankRow(int row) const;
    // True when a line other than `row` holds `code` in column `col`
    // (blanks around it and letter case aside: a code typed in other letters
    // is the same item).  The item look-ups refuse such a duplicate.
    bool otherLineHolds(int row, int col, const QString& code) const;
    // True when at least one line passes CanSaveRow.  A screen whose rule
    // differs (the request screens) answers its own.
    virtual bool CanSave() const;
    void clearAll();
};

// What one column shows of a line.
template <class Line>
using CellOf = std::function<QString(const Line&)>;
// How one cell of a line looks, by column.
template <class Line>
using LookOf = std::function<CellLook(const Line&, int col)>;

template <class Line>
CellOf<Line> textCell(QString Line::*field) {
    return [field](const Line& l) { return l.*field; };
}
template <class Line>
CellOf<Line> figureCell(Figure Line::*field, const QString& format = QString()) {
    return [field, format](const Line& l) { return FigureText(l.*field, format); };
}
// A mark column: `mark` while the flag is set, empty otherwise.
template <class Line>
CellOf<Line> markCell(bool Line::*field, const QString& mark) {
    return [field, mark](const Line& l) { return l.*field ? mark : QString(); };
}
// A column that shows nothing (the line-number column, unused columns).
template <class Line>
CellOf<Line> noCell() {
    return [](const Line&) { return QString(); };
}

// A screen's lines: `lines` values of Line, shown column by column through
// `cells` (one per grid column, column 0 included), checked by `canSave`.
template <class Line>
class LineTable : public EntryLines {
public:
    LineTable(int lines, QList<CellOf<Line>> cells, std::function<bool(const Line&)> canSave)
        : lines_(lines), cells_(std::move(cells)), canSave_(std::move(canSave)) {}

    int lineCount() const override { return int(lines_.size()); }
    int columnCount() const override { return int(cells_.size()); }
    QString cellText(int row, int col) const override {
        if (row < 1 || row > lineCount() || col < 0 || col >= columnCount()) return QString();
        return cells_.at(col)(lines_.at(row - 1));
    }
    bool CanSaveRow(int row) const override {
        return row >= 1 && row <= lineCount() && !BlankRow(row) && canSave_(lines_.at(row - 1));
    }
    void clearLine(int row) override {
        if (row >= 1 && row <= lineCount()) lines_[row - 1] = Line{};
    }
    CellLook cellLook(int row, int col) const override {
        if (!look_ || row < 1 || row > lineCount() || col < 1 || col >= columnCount()) return {};
        return look_(lines_.at(row - 1), col);
    }
    // Marks cells by what their line holds (colours follow the line, so an
    // emptied or removed line takes its marks with it).
    void setLook(LookOf<Line> look) { look_ = std::move(look); }
    void setLineCount(int count) override { lines_.resize(std::max(count, 0)); }

    // The line shown on grid row `row` (1 to lineCount()).
    Line& line(int row) { return lines_[row - 1]; }
    const Line& line(int row) const { return lines_.at(row - 1); }
    // Every line, first to last, for the pure functions (totals, discounts).
    QList<Line>& lines() { return lines_; }
    const QList<Line>& lines() const { return lines_; }
    void removeLine(int row) override {
        if (row < 1 || row > lineCount()) return;
        lines_.removeAt(row - 1);
        lines_.append(Line{});
    }

private:
    QList<Line> lines_;
    QList<CellOf<Line>> cells_;
    std::function<bool(const Line&)> canSave_;
    LookOf<Line> look_;
};

// The sum of one figure over every line (empty figures count 0), rounded as
// the sum of the cells' two-decimal texts was.
template <class Line>
double SumOf(const QList<Line>& lines, Figure Line::*field) {
    double sum = 0;
    for (const Line& l : lines) sum += num(l.*field);
    return vb::RoundFormat(sum, 2);
}

// The totals of the charge screens: the amounts and the line discounts,
// "###0.00" unless a screen formats them otherwise.
inline const QString kTotalFormat = QStringLiteral("###0.00");
template <class Line>
QString TotalCharges(const QList<Line>& lines, const QString& format = kTotalFormat) {
    return vb::Format(SumOf(lines, &Line::amount), format);
}
template <class Line>
QString TotalDiscount(const QList<Line>& lines, const QString& format = kTotalFormat) {
    return vb::Format(SumOf(lines, &Line::discount), format);
}

// The price override of one line (a double-click on its amount): what the
// price dialog is given, and what it hands back on Proceed.
struct PriceOverride {
    QString code;
    QString description;
    double quantity = 0;
    double oldPrice = 0;   // offered as the old price
    double unitPrice = 0;  // offered as the new price
    double amount = 0;
};

}  // namespace posting
