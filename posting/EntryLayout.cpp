#include "posting/EntryLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/base/AppError.h"
#include "platform/base/PlainFigure.h"
#include "platform/base/VbValues.h"

namespace posting {

int ColumnWidth::of(int gridWidthTwips) const {
    if (units == 0) return twips;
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
    return c >= 0 && c < cols() ? columns.at(c).filter : KeyFilter::Locked;
}

Cell NextCell(const EntryLayout& layout, Cell from) {
    const int last = layout.lastEditColumn;
    if (from.col < last) {
        for (int c = from.col + 1; c <= last; ++c)
            if (!layout.isExempt(c)) return {from.row, c};
        return from;
    }
    return {from.row < layout.lastRow() ? from.row + 1 : from.row, 1};
}

Cell PreviousCell(const EntryLayout& layout, Cell from) {
    if (from.col < 1) return from;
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

std::optional<QChar> EditorChar(KeyFilter filter, QChar typed, const QString& textBeside) {
    switch (filter) {
        case KeyFilter::Locked:
            return std::nullopt;
        case KeyFilter::Number:
            if (typed.isDigit() && typed.unicode() < 128) return typed;
            // One decimal point: a second one would make the quantity read short.
            if (typed == QLatin1Char('.') && !textBeside.contains(QLatin1Char('.'))) return typed;
            return std::nullopt;
        case KeyFilter::Text:
            break;
    }
    return typed.toUpper();
}

namespace {

// A character of a refused paste as the message names it.
QString charName(QChar ch) {
    if (ch == QLatin1Char(' ')) return QStringLiteral("a blank");
    if (ch == QLatin1Char('\t')) return QStringLiteral("a tab");
    if (ch == QLatin1Char('\n') || ch == QLatin1Char('\r')) return QStringLiteral("a line break");
    if (!ch.isPrint()) return QStringLiteral("a control character");
    return QLatin1Char('"') + ch + QLatin1Char('"');
}

// The whole value the spinner works on, or nothing outside its range.
std::optional<int> spinnerWhole(const QString& text) {
    const double rounded = vb::Round(vb::Val(text));
    if (rounded < -32768 || rounded > 32767) return std::nullopt;
    return int(rounded);
}

}  // namespace

PastedEntry PastedText(KeyFilter filter, const QString& pasted, const QString& textBeside, int maxLength) {
    const QString shown = quoteTyped(pasted.trimmed());
    const auto refuse = [&shown](const QString& why) {
        return PastedEntry{QString(), shown + QStringLiteral(" was not pasted: ") + why};
    };
    if (filter == KeyFilter::Locked) return refuse(QStringLiteral("nothing can be typed here."));
    QString text = pasted.trimmed();
    if (filter == KeyFilter::Number) text = vb::WithoutGrouping(text);
    QString kept;
    for (const QChar ch : text) {
        const std::optional<QChar> typed =
            ch.isPrint() ? EditorChar(filter, ch, textBeside + kept) : std::nullopt;
        if (typed) {
            kept += *typed;
        } else if (filter != KeyFilter::Number) {
            return refuse(charName(ch) + QStringLiteral(" cannot be typed here."));
        } else if (ch == QLatin1Char('.')) {
            return refuse(QStringLiteral("a figure takes one decimal point only."));
        } else {
            return refuse(
                QStringLiteral("a figure takes only the digits 0 to 9 and one decimal point, not ") +
                charName(ch) + QLatin1Char('.'));
        }
    }
    if (maxLength > 0 && textBeside.size() + kept.size() > maxLength)
        return refuse(QStringLiteral("at most %1 characters fit here.").arg(maxLength));
    return {kept, QString()};
}

std::optional<QString> SpinUp(const QString& text) {
    const std::optional<int> whole = spinnerWhole(text);
    if (!whole || *whole >= 32767) return std::nullopt;
    return vb::CStr(*whole + 1);
}

std::optional<QString> SpinDown(const QString& text) {
    const std::optional<int> whole = spinnerWhole(text);
    if (!whole || *whole <= 0) return std::nullopt;
    return vb::CStr(vb::Val(text) - 1);
}

}  // namespace posting
