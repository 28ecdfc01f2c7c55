#include "posting/ScanWalk.h"

#include <algorithm>

namespace posting {

ScanStep NextScanStep(int scanRow, int lastRow) {
    if (scanRow == lastRow) return {lastRow, true};
    if (scanRow != 0) return {scanRow + 1, true};
    return {std::max(1, std::min(2, lastRow)), false};
}

bool ScanIsLines(const QString& lineBarcode, const QString& lineCode, const QString& scanned,
                 const std::function<QString()>& itemOfScan) {
    const QString own = lineBarcode.trimmed();
    if (!own.isEmpty()) return own == scanned.trimmed();
    const QString item = itemOfScan().trimmed();
    return item.isEmpty() || item.compare(lineCode.trimmed(), Qt::CaseInsensitive) == 0;
}

}  // namespace posting
