/*
 * Turns one request line into the text its grid shows. A number cell carries its value together
 * with the format it was written in, and a cell's text is picked by column number: columns 0 to 21
 * are the same on both screens, while the later ones are placed by ColumnsOf, which shifts them by
 * one for the in-patient grid. The line's state is looked at first, so a cancelled or delayed line
 * masks some of its data without losing it.
 */
#include "requests/RequestLine.h"

#include "platform/base/VbValues.h"

namespace requests {

QString CellFigure::text() const {
    if (notApplicable) return kNotApplicable;
    return posting::FigureText(value, format);
}

CellFigure CellFigure::plain(double value) {
    return {value, QString(), false};
}

CellFigure CellFigure::money(double value) {
    return {value, QStringLiteral("#######0.00"), false};
}

// The decimals are counted from the format itself: "#######0.00" has 11 characters with the point
// at index 8, so 11 - 8 - 1 = 2, and a format without a point rounds to a whole number. Each
// character after the point counts as a decimal, so the format must end with its digits.
CellFigure CellFigure::formatted(double value, const QString& format) {
    const int point = int(format.indexOf(QLatin1Char('.')));
    const int decimals = point < 0 ? 0 : int(format.size()) - point - 1;
    return {vb::RoundFormat(value, decimals), format, false};
}

CellFigure CellFigure::na() {
    return {std::nullopt, QString(), true};
}

DiscountPicture RequestLine::discountPicture() const {
    if (!isOpen()) return DiscountPicture::Withdrawn;
    if (requestNumber.isEmpty() && code.isEmpty()) return DiscountPicture::None;
    return seniorDiscounted ? DiscountPicture::On : DiscountPicture::Off;
}

RequestColumns ColumnsOf(RequestScreen screen) {
    // The in-patient grid has one column more, after column 21.
    const int shift = screen == RequestScreen::InPatient ? 1 : 0;
    return {22 + shift, 23 + shift, 24 + shift, 25 + shift, 26 + shift, 27 + shift};
}

QString RequestCellText(const RequestLine& l, RequestScreen screen, int col) {
    if (!l.isOpen()) {
        const QString& mark = l.state == LineState::Cancelled ? kCancelled : kDelayed;
        // Columns 3 to 8 are masked here; the others go on to the switch, so the code and request
        // number of a cancelled line stay readable.
        if (col == 3 || col == 8) return mark;
        if (col >= 4 && col <= 7) return kVoid;
    }
    auto figure = [](const posting::Figure& f) { return posting::FigureText(f); };
    switch (col) {
        case 0:
            return l.number;
        case 1:
            return l.code;
        case 2:
            return l.description;
        case 3:
            return l.dosage;
        case 4:
            return figure(l.requested);
        case 5:
            return figure(l.issued);
        case 6:
            return l.stock.text();
        case 7:
            return l.amount.text();
        case 8:
            return l.remarks;
        case 9:
            return l.unitPrice.text();
        case 10:
            return l.requestNumber;
        case 11:
            return QString();  // a picture
        case 12:
            return l.nurse;
        case 13:
            return l.requestDate;
        case 14:
            return l.seniorDiscounted ? QStringLiteral("*") : QString();
        case 15:
            return l.oldAmount.text();
        case 16:
            return l.requestedCode;
        case 17:
            return l.genericPending ? QStringLiteral("*") : QString();
        case 18:
            return l.genericRequest ? QStringLiteral("*") : QString();
        case 19:
            return l.genericName;
        case 20:
            return l.priceOut.text();
        case 21:
            return l.priceIn.text();
        default:
            break;
    }
    const RequestColumns c = ColumnsOf(screen);
    if (col == c.stockChoice) return l.stockChoice;
    if (col == c.fixedCharge) return l.fixedCharge.text();
    if (col == c.posted) return l.posted ? QStringLiteral("P") : QString();
    if (col == c.barcode) return l.barcode;
    if (col == c.scanFlag) return l.scanFlag;
    return QString();  // the in-patient screen's unused column 22
}

}  // namespace requests
