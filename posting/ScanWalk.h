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
// The same walk past the lines that wait for no scan (`passOver`: a
// cancelled request's line): the next line that waits, or the last line
// whatever it is.
ScanStep NextScanStep(int scanRow, int lastRow, const std::function<bool(int row)>& passOver);

// A scan typed while a line that takes no entry is current (a cancelled
// request's, on which the grid opens no editor) is not lost: under bar-code
// checking it goes on to the next line still to be scanned, after that one,
// else before it, and that line's check tells so first.  Otherwise, or with
// no line waiting, the scan is one input: its characters are taken in
// silence, and its Enter tells the pharmacist that the line takes no entry,
// in a box that comes after the whole scan (none of its keys answers it).
// Each scan is told so.  A screen keeps one of these and carries out what
// it answers.
class LockedLineScan {
public:
    // The line a scan typed on `row` goes on to among lines 1 to `lastRow`
    // (`waits`: still to be scanned); 0 when none.  Remembered until the
    // next check (movedNotice).
    int goOn(int row, int lastRow, const std::function<bool(int row)>& waits);
    // At the check of a scan on `row`: ScanMovedMessage when the scan came
    // there from a cancelled line, else empty.  The move is forgotten.
    QString movedNotice(int row);
    // A character of an input on `row` that goes nowhere.
    void typed(int row) { typedRow_ = row; }
    // The input's Enter on `row`: LockedLineMessage when characters were
    // typed there since the last Enter or move, else empty.
    QString ended(int row);
    // A cell was entered: an input left without its Enter is dropped.
    void cellEntered() { typedRow_ = 0; }

private:
    int movedFrom_ = 0;
    int movedTo_ = 0;
    int typedRow_ = 0;
};
// Keys typed on a cancelled line, which takes no entry.
QString LockedLineMessage(int row);
// A scan begun on a cancelled line (`from`) is checked on the next line
// still to be scanned (`to`).
QString ScanMovedMessage(int from, int to);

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
