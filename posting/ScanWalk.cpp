/*
 * Decides which request line a bar-code scan belongs to and where the scan goes next. The two
 * NextScanStep functions are pure arithmetic on rows, while LockedLineScan remembers a move or
 * typed characters between calls, and 0 means "no row" throughout.
 */
#include "posting/ScanWalk.h"

#include <algorithm>

namespace posting {

ScanStep NextScanStep(int scanRow, int lastRow) {
    if (scanRow == lastRow) return {lastRow, true};
    if (scanRow != 0) return {scanRow + 1, true};
    // Clamped at both ends: 5 lines give row 2, 1 line gives row 1, and 0 lines still give row 1.
    return {std::max(1, std::min(2, lastRow)), false};
}

ScanStep NextScanStep(int scanRow, int lastRow, const std::function<bool(int row)>& passOver) {
    ScanStep step = NextScanStep(scanRow, lastRow);
    while (step.row < lastRow && passOver(step.row)) ++step.row;
    return step;
}

int LockedLineScan::goOn(int row, int lastRow, const std::function<bool(int row)>& waits) {
    int to = 0;
    for (int r = row + 1; r <= lastRow && !to; ++r)
        if (waits(r)) to = r;
    // Wraps to the earlier lines only when none after `row` waits; `row` itself is never tried.
    for (int r = 1; r < row && !to; ++r)
        if (waits(r)) to = r;
    movedFrom_ = to ? row : 0;
    movedTo_ = to;
    return to;
}

QString LockedLineScan::movedNotice(int row) {
    const int from = movedFrom_;
    const bool here = movedTo_ != 0 && movedTo_ == row;
    // Forgotten even when another row is checked, so a move is told at most once.
    movedFrom_ = movedTo_ = 0;
    return here ? ScanMovedMessage(from, row) : QString();
}

QString LockedLineScan::ended(int row) {
    const bool typed = typedRow_ != 0 && typedRow_ == row;
    typedRow_ = 0;
    return typed ? LockedLineMessage(row) : QString();
}

QString LockedLineMessage(int row) {
    return QStringLiteral("The request of line %1 was cancelled: the line takes no entry.").arg(row);
}

QString ScanMovedMessage(int from, int to) {
    return QStringLiteral(
               "The request of line %1 was cancelled, so the scan was not taken there.  It is checked on "
               "line %2, the next line to scan.")
        .arg(from)
        .arg(to);
}

bool ScanIsLines(const QString& lineBarcode, const QString& lineCode, const QString& scanned,
                 const std::function<QString()>& itemOfScan) {
    const QString own = lineBarcode.trimmed();
    // Returns before itemOfScan is called, which spares the item look-up.
    if (!own.isEmpty()) return own == scanned.trimmed();
    const QString item = itemOfScan().trimmed();
    return item.isEmpty() || item.compare(lineCode.trimmed(), Qt::CaseInsensitive) == 0;
}

}  // namespace posting
