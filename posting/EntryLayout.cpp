/*
 * Computes column widths, the cell or row a move leads to, and the spinner's new text, leaving the
 * caller to apply the results. The column queries accept any column number and answer with a
 * default outside the table, so the moves built on them need no bounds check of their own. No
 * function keeps state between calls.
 */
#include "posting/EntryLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/base/VbValues.h"

namespace posting {

int ColumnWidth::of(int gridWidthTwips) const {
    if (units == 0) return twips;
    // The unit is rounded before it is multiplied: at width 1000 and divisor 16, 62.5 becomes 63,
    // so three units give 189.
    const int unit = int(std::lround(double(gridWidthTwips) / std::max(divisor, 1)));
    return units * unit + twips;
}

bool EntryLayout::isExempt(int c) const {
    if (c < 0 || c >= cols()) return true;
    const EntryColumn& column = columns.at(c);
    return column.exempt || column.width.isZero();
}

EditorKind EntryLayout::editorOf(int c) const {
    return c >= 0 && c < cols() ? columns.at(c).editor : EditorKind::Plain;
}

int EntryLayout::maxLengthOf(int c) const {
    return c >= 0 && c < cols() ? columns.at(c).maxLength : 0;
}

KeyFilter EntryLayout::filterOf(int c) const {
    // Locked here and Plain from editorOf make takesNoKeys true for a column outside the table.
    return c >= 0 && c < cols() ? columns.at(c).filter : KeyFilter::Locked;
}

bool EntryLayout::takesNoKeys(int c) const {
    return filterOf(c) == KeyFilter::Locked && editorOf(c) == EditorKind::Plain;
}

Cell NextCell(const EntryLayout& layout, Cell from) {
    const int last = layout.lastEditColumn;
    if (from.col < last) {
        bool passedBy = false;
        for (int c = from.col + 1; c <= last; ++c) {
            if (layout.isExempt(c)) continue;
            // A figure the program works out takes no key: the move passes
            // it by, so that the next code typed or scanned lands where it
            // is taken.
            if (layout.takesNoKeys(c)) {
                passedBy = true;
                continue;
            }
            return {from.row, c};
        }
        // Only exempt columns were left, so the cell stays; a passed-by column falls through to
        // the next line instead.
        if (!passedBy) return from;
    }
    return {from.row < layout.lastRow() ? from.row + 1 : from.row, 1};
}

Cell PreviousCell(const EntryLayout& layout, Cell from) {
    if (from.col < 1) return from;
    // Unlike NextCell, this can stop on a column that takes no keys.
    for (int c = from.col - 1; c >= layout.homeStopColumn; --c)
        if (!layout.isExempt(c)) return {from.row, c};
    return from;
}

int RowUp(int row) {
    return row >= 2 ? row - 1 : row;
}

int RowDown(const EntryLayout& layout, int row) {
    return row < layout.lastRow() ? row + 1 : row;
}

int PageUpRow(const EntryLayout& layout, int row) {
    return std::max(1, row - layout.pageRows);
}

int PageDownRow(const EntryLayout& layout, int row) {
    return std::min(layout.lastRow(), row + layout.pageRows);
}

namespace {

// The whole value the spinner works on, or nothing outside its range.
std::optional<int> spinnerWhole(const QString& text) {
    const double rounded = vb::Round(vb::Val(text));
    // Checked while still a double, since converting an out-of-range double to int is undefined.
    if (rounded < -32768 || rounded > 32767) return std::nullopt;
    return int(rounded);
}

}  // namespace

std::optional<QString> SpinUp(const QString& text) {
    const std::optional<int> whole = spinnerWhole(text);
    if (!whole || *whole >= 32767) return std::nullopt;
    return vb::CStr(*whole + 1);
}

std::optional<QString> SpinDown(const QString& text) {
    const std::optional<int> whole = spinnerWhole(text);
    if (!whole || *whole <= 0) return std::nullopt;
    // Subtracts from the unrounded number: "1.5" rounds to 2 and gives "0.5", while "0.5" rounds
    // to 0 and stays.
    return vb::CStr(vb::Val(text) - 1);
}

}  // namespace posting
