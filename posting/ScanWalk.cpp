#include "posting/ScanWalk.h"

#include <algorithm>

namespace posting {

ScanStep NextScanStep(int scanRow, int lastRow) {
    if (scanRow == lastRow) return {lastRow, true};
    if (scanRow != 0) return {scanRow + 1, true};
    return {std::max(1, std::min(2, lastRow)), false};
}

}  // namespace posting
