#pragma once

// The request line of the two request screens (in-patient frmCommEntry,
// out-patient frmCommEntryOP): one open nurse request as the pharmacist
// fills it, with everything a post of the line needs, and what each grid
// column shows of it.
//
// Grid columns (out-patient / in-patient where they differ):
//   0 line number, and with bar-code checking the scan picture
//   1 Code   2 Product Description   3 Dosage Frq.   4 Requested
//   5 Issued   6 Stock   7 Amount   8 Remarks   9 unit price
//   10 request number   11 S.C. Discount (a picture)   12 Requesting Nurse
//   13 Request Date   14 discount mark "*"   15 amount before the discount
//   16 the item code the request came with   17 "*" generic request not yet
//   given an item   18 "*" generic request   19 Generic Request (its name)
//   20 out-patient price   21 in-patient price
//   -- / 22 nothing (in-patient screen only)
//   22 / 23 answer to the stock prompt   23 / 24 fixed charge
//   24 / 25 posted mark "P"   25 / 26 bar code   26 / 27 scan flag
// A cancelled or delayed line shows its state in columns 3 and 8 and "XXX"
// in columns 4 to 7.

#include <QList>
#include <QString>
#include <QtGlobal>

#include "posting/EntryLines.h"

namespace requests {

enum class RequestScreen { OutPatient, InPatient };

// Cancel Request marks a line cancelled (its request is cancelled in the
// database at once); Delay Request marks it delayed (the request stays
// open for a later dispensing).
enum class LineState { Open, Cancelled, Delayed };

// The picture in column 0 while bar-code checking is on.
enum class ScanPicture {
    None,
    Unchecked,   // an item line not yet scanned
    NotScanned,  // a generic request line not yet scanned
    Checked,     // the scan was accepted
    Wrong,       // the scan did not match
};

// The picture in column 11.
enum class DiscountPicture {
    None,       // a line with nothing loaded
    Off,        // senior-citizen discount not applied
    On,         // applied
    Withdrawn,  // the line was cancelled or delayed
};

// A number cell with the format it was written in, so the grid shows the
// text the pricing rules give it.  The value is the number that text reads
// as (rounded when the format rounds), but for the discounted money of
// money(); a cell that reads "n/a" counts 0.
struct CellFigure {
    posting::Figure value;  // empty: the cell is empty
    QString format;         // empty: the plain number
    bool notApplicable = false;

    QString text() const;
    double number() const { return notApplicable ? 0.0 : posting::num(value); }
    bool isEmpty() const { return !value && !notApplicable; }

    static CellFigure plain(double value);
    // Money as the senior-citizen discount computes it: the value as
    // computed (a put-back divides it again, so it is not rounded to the
    // cent), shown in two decimals as every amount on screen is.
    static CellFigure money(double value);
    // The value as the format shows it: rounded to the format's decimals.
    static CellFigure formatted(double value, const QString& format);
    static CellFigure na();
};

struct RequestLine {
    QString number;  // 0: "3"; "3+" on an in-patient generic request
    ScanPicture scanPicture = ScanPicture::None;
    QString code;                   // 1: the item code, or the requested generic's identifier
    QString description;            // 2
    QString dosage;                 // 3
    posting::Figure requested;      // 4
    posting::Figure issued;         // 5
    CellFigure stock;               // 6
    CellFigure amount;              // 7: what the save charges
    QString remarks;                // 8
    CellFigure unitPrice;           // 9
    QString requestNumber;          // 10
    QString nurse;                  // 12
    QString requestDate;            // 13
    bool seniorDiscounted = false;  // 14 and the picture of 11
    double seniorPercent = 0;       // the percentage the discount was taken at
    CellFigure oldAmount;           // 15
    QString requestedCode;          // 16
    bool genericPending = false;    // 17
    // The request's item (or generic) is not found: the line is shown so
    // that it can be given an item or cancelled, and is never posted as it
    // stands.
    bool unavailable = false;
    bool genericRequest = false;    // 18
    QString genericName;            // 19
    CellFigure priceOut;            // 20
    CellFigure priceIn;             // 21
    QString stockChoice;            // 22 / 23: the stock prompt's logged answer
    CellFigure fixedCharge;         // 23 / 24
    bool posted = false;            // 24 / 25
    QString barcode;                // 25 / 26
    QString scanFlag;               // 26 / 27: "0" not yet scanned, "1" accepted
    LineState state = LineState::Open;

    // Marks.  Once given, the non-Medicare colour stays for as long as the
    // screen is open; the fixed-price red follows the line's item.
    bool fixedPriceMark = false;   // red text in columns 1 to 22
    quint32 antibioticColour = 0;  // bold coloured code and description; 0 none
    bool nonMedicareMark = false;  // in-patient: back colour of columns 1 to 19
    // The code whose Medicare coverage was last looked up, and the answer.
    QString medicareCode;
    bool medicareItem = false;

    bool isOpen() const { return state == LineState::Open; }
    // The quantity to post: 0 while the line shows "XXX".
    double issuedQuantity() const { return isOpen() ? posting::num(issued) : 0.0; }
    // The amount the line adds to the total (Val of column 7).
    double amountValue() const { return isOpen() ? amount.number() : 0.0; }
    double fixedChargeValue() const { return fixedCharge.number(); }
    bool hasFixedCharge() const { return fixedChargeValue() != 0; }
    DiscountPicture discountPicture() const;
};

// The columns that differ between the screens.
struct RequestColumns {
    int stockChoice;
    int fixedCharge;
    int posted;
    int barcode;
    int scanFlag;
    int count;  // columns of the grid, column 0 included
};
RequestColumns ColumnsOf(RequestScreen screen);

// The text a column shows of a line.
QString RequestCellText(const RequestLine& line, RequestScreen screen, int col);

inline const QString kCancelled = QStringLiteral("CANCELLED");
inline const QString kDelayed = QStringLiteral("DELAYED");
inline const QString kVoid = QStringLiteral("XXX");
inline const QString kNotApplicable = QStringLiteral("n/a");

}  // namespace requests
