#pragma once

#include <QString>
#include <functional>

// Bar-code checking walks down a screen's request lines: the pharmacist
// scans each line's box in turn, and every scan that was settled (accepted,
// the request cancelled or changed) moves the scan on to the next line.

namespace posting {

struct ScanStep {
    int row = 0;            // the line the next scan is for
    bool markLine = false;  // the line just settled shows the scan's picture
};

// Where the scan goes after the line at `scanRow` (the line last entered;
// 0 before any was) was settled, on a grid of `lastRow` lines: the next
// line, or the last line again.  A scan settled before any line was
// entered marks nothing and goes to the second line, or to the last line
// of a grid that has no second.
ScanStep NextScanStep(int scanRow, int lastRow);

// Whether the box scanned is taken as the line's.  It is when it carries
// the line's bar code (the same characters, letter case counting, blanks
// around either aside).  A line whose item has no bar code on file takes
// its own code and any box but another item's: `itemOfScan` answers the
// item whose bar code or code was scanned (empty when it names none),
// compared with the line's item code as codes are (letter case and blanks
// aside); it is asked only then.
bool ScanIsLines(const QString& lineBarcode, const QString& lineCode, const QString& scanned,
                 const std::function<QString()>& itemOfScan);

}  // namespace posting
