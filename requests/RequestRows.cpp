/*
 * Turns one row of the open request list into a grid line, and merges a screen's lines with a
 * newer list. ReadRequestRow copies the row out of the recordset; ItemLine, GenericLine and
 * UnavailableLine each start from the same request fields and add what the catalogue search gave.
 * The request number ties a line to its request throughout, and RequestLinesLeft matches old and
 * new lines by it.
 */
#include "requests/RequestRows.h"

#include "platform/base/VbValues.h"
#include "platform/db/Recordset.h"
#include "posting/EntryLines.h"
#include "posting/LinesLeft.h"

namespace requests {

namespace {

// A column the list does not have reads as empty text, so one reader serves lists that carry only
// the target location or only the doctor.
QString text(const db::Recordset& rs, const QString& field) {
    return rs.hasField(field) ? rs.text(field) : QString();
}

// The fields both kinds of line take from the request as it came.
RequestLine fromRequest(const LineSettings& s, const RequestRow& row) {
    RequestLine l;
    l.dosage = row.dosage;
    l.requested = row.quantity;
    // The issued quantity starts as the whole quantity requested, so a line nobody edits is issued
    // in full.
    l.issued = row.quantity;
    l.remarks = row.remarks;
    l.requestNumber = row.requestNumber;
    l.nurse = row.user;
    l.requestDate = row.requestDate;
    if (s.checkBarCode) {
        l.barcode = row.barCode;
        l.scanFlag = QStringLiteral("0");
    }
    return l;
}

}  // namespace

RequestRow ReadRequestRow(const db::Recordset& rs) {
    RequestRow r;
    // The null test comes first, so a row without the mark counts as an item request.
    const QVariant generic = rs.field(QStringLiteral("IsGeneric"));
    r.isGeneric = !generic.isNull() && vb::CBool(generic);
    r.drugCode = text(rs, QStringLiteral("Drug Code"));
    r.dosage = text(rs, QStringLiteral("Dosage"));
    r.quantity = vb::Val(text(rs, QStringLiteral("Quantity")));
    r.remarks = text(rs, QStringLiteral("Remarks"));
    r.requestNumber = text(rs, QStringLiteral("RequestNumber"));
    r.user = text(rs, QStringLiteral("user"));
    r.requestDate = text(rs, QStringLiteral("Request Date"));
    // The amount stays unset for a null, which keeps "no amount given" apart from an amount of 0.
    if (!rs.isNull(QStringLiteral("Amount"))) r.amount = rs.number(QStringLiteral("Amount"));
    r.barCode = text(rs, QStringLiteral("barCode"));
    r.targetLocationId = text(rs, QStringLiteral("TargetLocationID"));
    r.doctorId = text(rs, QStringLiteral("DoctorID"));
    r.doctor = text(rs, QStringLiteral("Doctor"));
    return r;
}

RequestLine ItemLine(const LineSettings& s, const RequestRow& row, int number, const FoundItem& item,
                     const LinePrices& prices, double fixedCharge) {
    RequestLine l = fromRequest(s, row);
    l.number = vb::Trim(vb::Str(number));
    l.code = item.code;
    l.description = posting::ItemDescription(item.name, item.description);
    l.stock = CellFigure::plain(item.stockOnHand);
    l.unitPrice = prices.unitPrice;
    l.priceOut = prices.priceOut;
    l.priceIn = prices.priceIn;
    l.requestedCode = item.code;
    // This is the amount the request came with; SetLineAmount writes over it when a line under the
    // senior discount gets a new amount.
    if (row.amount) l.oldAmount = CellFigure::plain(*row.amount);
    l.fixedCharge = CellFigure::plain(fixedCharge);
    l.amount = AmountAtLoad(s.screen, row.quantity, fixedCharge, prices.unitPrice, s.markUpGroup);
    return l;
}

RequestLine GenericLine(const LineSettings& s, const RequestRow& row, int number, const QString& genericName,
                        double fixedCharge) {
    RequestLine l = fromRequest(s, row);
    if (s.screen == RequestScreen::InPatient) l.number = vb::Trim(vb::Str(number)) + QLatin1Char('+');
    l.code = row.drugCode;
    l.description = QStringLiteral("G: ") + genericName;
    l.stock = CellFigure::na();
    l.unitPrice = CellFigure::na();
    l.requestedCode = row.drugCode;
    // Two marks are set because they answer different questions: MarkScanPictures goes by
    // genericRequest, the kind of request the line came from, while genericPending says that an
    // item is still to be chosen.
    l.genericPending = true;
    l.genericRequest = true;
    l.genericName = genericName;
    l.fixedCharge = CellFigure::plain(fixedCharge);
    return l;
}

RequestLine UnavailableLine(const LineSettings& s, const RequestRow& row, int number) {
    RequestLine l = fromRequest(s, row);
    l.number = vb::Trim(vb::Str(number));
    l.code = row.drugCode;
    l.description = kUnavailableDescription;
    l.stock = CellFigure::na();
    l.unitPrice = CellFigure::na();
    l.requestedCode = row.drugCode;
    l.unavailable = true;
    return l;
}

void MarkScanPictures(QList<RequestLine>& lines) {
    if (lines.isEmpty()) return;
    const ScanPicture picture =
        lines.last().genericRequest ? ScanPicture::NotScanned : ScanPicture::Unchecked;
    for (RequestLine& l : lines) l.scanPicture = picture;
}

QList<RequestLine> RequestLinesLeft(const QList<RequestLine>& held, const QList<RequestLine>& listed) {
    // Request numbers are compared trimmed, so padding does not split a match. The second test
    // names the lines that stay although their request is no longer in the new list.
    QList<RequestLine> left = posting::LinesLeft<RequestLine>(
        held, listed, [](const RequestLine& l) { return vb::Trim(l.requestNumber); },
        [](const RequestLine& l) { return l.state == LineState::Cancelled || l.posted; });
    for (qsizetype i = 0; i < left.size(); ++i) {
        QString& number = left[i].number;
        if (number.isEmpty()) continue;
        // The plus sign is taken from the old number before it is replaced: with 1, 2+ and 3 held
        // and the first gone, the rest become 1+ and 2. A line without a number still takes up its
        // place, so the line after it skips one.
        const bool generic = number.endsWith(QLatin1Char('+'));
        number = QString::number(i + 1) + (generic ? QStringLiteral("+") : QString());
    }
    return left;
}

}  // namespace requests
