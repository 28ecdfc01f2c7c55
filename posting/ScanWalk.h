#pragma once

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

}  // namespace posting
