/*
 * Turns line values into cell text and answers questions about whole rows by reading each cell
 * through the virtual cellText, so hidden columns count as much as visible ones.
 */
#include "posting/EntryLines.h"

#include <QStringBuilder>

namespace posting {

QString ItemDescription(const QString& name, const QString& description) {
    return vb::Trim(QString(vb::Trim(name) % QLatin1Char(' ') % vb::Trim(description)));
}

QString FigureText(const Figure& figure, const QString& format) {
    if (!figure) return QString();
    return format.isEmpty() ? vb::CStr(*figure) : vb::Format(*figure, format);
}

bool EntryLines::BlankRow(int row) const {
    // Starts at column 1, so that a line number in column 0 does not make a row count as filled.
    for (int c = 1; c < columnCount(); ++c)
        if (!vb::Trim(cellText(row, c)).isEmpty()) return false;
    return true;
}

bool EntryLines::otherLineHolds(int row, int col, const QString& code) const {
    // With an empty code, another line whose cell in this column is blank counts as a match.
    const QString wanted = vb::Trim(code).toUpper();
    for (int r = 1; r <= lineCount(); ++r)
        if (r != row && vb::Trim(cellText(r, col)).toUpper() == wanted) return true;
    return false;
}

bool EntryLines::CanSave() const {
    for (int r = 1; r <= lineCount(); ++r)
        if (CanSaveRow(r)) return true;
    return false;
}

void EntryLines::clearAll() {
    for (int r = 1; r <= lineCount(); ++r) clearLine(r);
}

}  // namespace posting
