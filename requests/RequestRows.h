#pragma once

// One row of a patient's open request lines (the drug catalogue's
// ListPendingRequests) and the grid line the loads make of it.

#include <QString>

#include "requests/RequestLine.h"
#include "requests/RequestPricing.h"

namespace db {
class Recordset;
}

namespace requests {

// The fields the loads read.  A field without a value reads as empty text,
// or 0 where a number is read.
struct RequestRow {
    bool isGeneric = false;
    QString drugCode;  // the item code, or the generic's identifier
    QString dosage;
    double quantity = 0;
    QString remarks;
    QString requestNumber;
    QString user;
    QString requestDate;
    posting::Figure amount;  // the amount the request came with
    QString barCode;
    QString targetLocationId;  // in-patient requests
    QString doctorId;          // out-patient requests
    QString doctor;
};
// The current row of the list.
RequestRow ReadRequestRow(const db::Recordset& list);

// The item a request's code found in the catalogue.
struct FoundItem {
    QString code;  // as the catalogue keeps it
    QString name;
    QString description;
    double stockOnHand = 0;
};

// What a load needs besides the row.
struct LineSettings {
    RequestScreen screen = RequestScreen::InPatient;
    bool markUpGroup = false;
    bool checkBarCode = false;
};

// The line of an item request, `number` its line number, priced by the
// screen's rule and with the item's fixed charge (0: none).
RequestLine ItemLine(const LineSettings& s, const RequestRow& row, int number, const FoundItem& item,
                     const LinePrices& prices, double fixedCharge);
// The line of a generic request: no stock, price or amount ("n/a") until
// an item replaces it; the in-patient screen numbers it "1+", the
// out-patient screen leaves its number empty.
RequestLine GenericLine(const LineSettings& s, const RequestRow& row, int number, const QString& genericName,
                        double fixedCharge);
// The line of a request whose item (or generic) the catalogue does not find
// where the screen looks: no stock, price or amount ("n/a"), its description
// saying what to do; it cannot be saved until it is given an item, and
// Cancel Request or Delay Request settle it.  (Passed over, it kept its
// request open for ever.)
RequestLine UnavailableLine(const LineSettings& s, const RequestRow& row, int number);
inline const QString kUnavailableDescription =
    QStringLiteral("Not on file: change the item or cancel the request");
// The same line once its request was cancelled: nothing is left to do.
inline const QString kUnavailableCancelled = QStringLiteral("Not on file: the request was cancelled");
// With bar-code checking every line starts with the scan picture of the
// last line written: a generic request's, or an item's.
void MarkScanPictures(QList<RequestLine>& lines);

// The lines of a screen after a save that another workstation overtook
// (posting::LinesLeft): each line whose request is still open keeps what the
// pharmacist made of it, the lines this screen cancelled or posted stay, the
// lines of requests served or cancelled elsewhere go, and the requests
// listed now that the screen did not hold follow.  Numbered again as the
// load numbers them: by place, an in-patient generic request with its "+",
// an out-patient one without a number.
QList<RequestLine> RequestLinesLeft(const QList<RequestLine>& held, const QList<RequestLine>& listed);

}  // namespace requests
