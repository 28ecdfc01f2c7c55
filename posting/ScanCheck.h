#pragma once

// The bar-code check of the dispensing screens that fill requests line by
// line (the two request screens, the take-home screen): the pharmacist
// scans each line's box into its Code cell, and the scan is settled here
// once for all of them.  The screen keeps its own lines: it hands over the
// line's bar code and item (or the generic it requests), and the steps that
// act on its line (cancel the request, put another item on the line), and
// carries out the outcome (ticks the line and moves the scan on, or marks
// it wrong for a new scan).

#include <QString>
#include <functional>

namespace posting {

// What a scan came to.
enum class ScanOutcome {
    Accepted,   // the box is the line's: the line is ticked
    Changed,    // the line took the scanned item (a generic request one of
                // its generic, or at Change Request) and is ticked
    Cancelled,  // Cancel Request: the request was cancelled
    Retry,      // the line is to be scanned again: it is not ticked
};

// Why the line did not take the scanned item.
enum class ChangeRefusal {
    None,      // it took the item
    NotFound,  // the catalogue does not find the code (or the screen does not take it)
    Inactive,  // the item was set to inactive
};

// How the scanned item comes to the line.
enum class ChangeKind {
    OfTheGeneric,  // a generic request is given an item of its generic
    Changed,       // Change Request put another item in the requested one's place
};

struct ScanSteps {
    // The bar code the line's item carries on file (empty: none) and the
    // line's item code.
    QString lineBarcode;
    QString lineCode;
    // The generic the line requests while it was given no item yet (its
    // identifier); empty on an item's line.
    QString lineGeneric;
    // Cancel Request on the line, after its own question: whether the
    // request was cancelled.
    std::function<bool()> cancelRequest;
    // Whether another line already carries the item `code`.
    std::function<bool(const QString& code)> otherLineHolds;
    // Puts the item `code` on the line, with the screen's prices; says
    // nothing.
    std::function<ChangeRefusal(const QString& code, ChangeKind kind)> changeItem;
    // Why the line's own item cannot be issued (kScanLineInactive,
    // kScanLineNotOnFile), "" when it can (none: it can).
    std::function<QString()> lineNotIssued;
};

// The item a scanned box or a typed code names: the item whose bar code it
// is, else the item of that code (letter case and blanks aside); empty
// code when it names none.
struct ScannedItem {
    QString code;  // as the catalogue keeps it
    QString genericId;
};
ScannedItem ItemOfScan(const QString& scanned);

// Settles the scan `scanned` of the line.  The line's own bar code is
// accepted; so is, on a line whose item has no bar code on file, its own
// code and a box that is no item's; but a line whose own item cannot be
// issued (set to inactive, not on file), which no save issues, is told why
// (lineNotIssued) and is to be scanned again (Retry): another item's box
// changes it, or its request is cancelled.  On a generic request's line, an item
// of its generic (its box, or its code typed or picked) is put on the line
// (Changed).  Any other box or code is a wrong one: "CODE NOT ACCEPTED"
// asks what to do.  Retry Scan (or the box closed) gives Retry; Cancel
// Request cancels the request (Cancelled), or, when that was not done, the
// line is to be scanned again (Retry); Change Request puts the scanned item
// on the line (Changed).  An item that cannot be put on the line (on
// another line already, not on file, set to inactive) is told and the line
// is to be scanned again (Retry): a box of another item never ticks it.
// Database and library failures pass on to the screen.
ScanOutcome CheckScannedBox(const QString& scanned, const ScanSteps& steps);

// The item that serves the generic `generic` chosen in the list of a
// hospital that works by generic, to be checked as that item's code; empty
// when no item carries it, after telling the pharmacist so.
QString ItemOfPickedGeneric(const QString& generic);

inline const QString kScanNoItemOfGeneric =
    QStringLiteral("No item of this generic is on file.  Please refer to pharmacy warehouse staff.");
inline const QString kScanDuplicate = QStringLiteral("The same medicine was already requested");
inline const QString kScanInactive =
    QStringLiteral("The drug was set to inactive.  Please refer to pharmacy warehouse staff.");
inline const QString kScanLineInactive = QStringLiteral(
    "The drug of this line was set to inactive and cannot be issued.  Scan another item's box to change "
    "the request, or cancel it.");
inline const QString kScanLineNotOnFile = QStringLiteral(
    "The item of this line is not on file and cannot be issued.  Scan another item's box to change the "
    "request, or cancel it.");
// The scanned code is no item's bar code nor code: the request stays.
QString ScanNotOnFileMessage(const QString& scanned);

}  // namespace posting
