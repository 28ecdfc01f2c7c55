/*
 * Gives the cash sale grid its cell texts, row checks and column layout, and reads transcribed
 * orders from the database as lines. A line loaded from an order starts with its transcribed mark
 * set and keeps the order's generic apart from its item code. TakesItemOf compares a picked item
 * with that generic, and PutItem then overwrites the item fields but leaves the generic alone.
 * PutItem does not clear the transcribed mark either, so the line fails canSaveLine until its
 * caller clears it.
 */
#include "cashsales/CashSaleLine.h"

#include "platform/base/VbValues.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "posting/EntryLines.h"

namespace cashsales {

namespace {

using L = CashSaleLine;
using posting::CellOf;
using posting::figureCell;
using posting::markCell;
using posting::noCell;
using posting::textCell;

// A price or amount: empty when it comes to 0 or less.
CellOf<L> moneyCell(Figure L::*field, const QString& format) {
    // Both the member pointer and the format are captured by value, so the function stays usable
    // in the column list after this call has ended.
    return [field, format](const L& l) {
        const Figure& f = l.*field;
        return f && *f > 0 ? vb::Format(*f, format) : QString();
    };
}

// The position in this list is the grid column, so a column without a field still needs its
// noCell. Without the three after discounted (13 to 15), classification would slide from column 16
// to 13.
QList<CellOf<L>> cells() {
    return {noCell<L>(),  // the number is the table's (cellText)
            textCell(&L::code),
            textCell(&L::description),
            moneyCell(&L::unitPrice, kPriceFormat),
            figureCell(&L::quantity),
            figureCell(&L::stock),
            moneyCell(&L::amount, kPriceFormat),
            textCell(&L::remarks),
            figureCell(&L::priceIn),
            figureCell(&L::priceOut),
            figureCell(&L::unitCost),
            markCell(&L::seniorItem, QStringLiteral("*")),
            markCell(&L::discounted, QStringLiteral("*")),
            noCell<L>(),
            noCell<L>(),
            noCell<L>(),
            textCell(&L::classification),
            noCell<L>(),
            textCell(&L::dosage),
            textCell(&L::orderRemarks),
            markCell(&L::transcribed, QStringLiteral("*")),
            textCell(&L::requestNum),
            noCell<L>(),
            moneyCell(&L::grossAmount, kPriceFormat),
            figureCell(&L::typeBase, kPriceFormat),
            figureCell(&L::discount, kDiscountFormat)};
}

bool canSaveLine(const L& l) {
    // The transcribed test is needed beside the code test, because a freshly loaded order already
    // has a code: that of its generic, not of an item. A code of blanks counts as none.
    return l.quantityValue() > 0 && !l.transcribed && !vb::Trim(l.code).isEmpty();
}

// A Null field as empty text.
QString textOf(const db::Recordset& rs, const char* field) {
    return rs.isNull(QLatin1String(field)) ? QString() : rs.text(QLatin1String(field));
}

}  // namespace

bool CashSaleLine::isMedicine() const {
    // Blanks around the class are ignored but letter case is not: " B " is a medicine, "b" is not.
    const QString c = vb::Trim(classification);
    return c == QLatin1String("A") || c == QLatin1String("B") || c == QLatin1String("C");
}

CashSaleLines::CashSaleLines(int lines) : LineTable(lines, cells(), canSaveLine) {}

QString CashSaleLines::cellText(int row, int col) const {
    // Column 0 is built here because the cell functions of the other columns receive the line but
    // not its row number.
    if (col != 0) return LineTable::cellText(row, col);
    if (row < 1 || row > lineCount()) return QString();
    return vb::Str(row) + (line(row).starred ? QStringLiteral("*") : QString());
}

bool CashSaleLines::CanSave() const {
    for (int r = 1; r <= lineCount(); ++r)
        if (!CanSaveRow(r)) return false;
    // With no lines the loop refuses nothing, so an empty table has to be turned down here.
    return lineCount() > 0;
}

posting::EntryLayout CashEntryLayout(const QString& format, int lines, int columns) {
    using posting::ColumnWidth;
    using posting::EditorKind;
    using posting::EntryColumn;
    using posting::KeyFilter;
    posting::EntryLayout l;
    l.formatString = format;
    l.lines = lines;
    const ColumnWidth twoA{0, 2, 16};
    QList<EntryColumn> cols(columns);
    // This must run before the columns are set up. Columns 0, 2 and 5 get only a width below and
    // keep the flag, while 1, 3 and 4 are replaced whole with their own values. Columns 0 to 5 are
    // set by index, so `columns` must be at least 6.
    for (EntryColumn& c : cols) c.exempt = true;
    cols[0].width = {400, 0, 1};
    cols[1] = {{400, 1, 16}, false, EditorKind::LookupButton, 10, KeyFilter::Text};
    cols[2].width = {200, 5, 16};
    cols[3] = {twoA, true, EditorKind::LookupButton, 12, KeyFilter::Text};
    cols[4] = {twoA, false, EditorKind::Spinner, 5, KeyFilter::Number};
    cols[5].width = twoA;
    l.columns = cols;
    l.fixedCols = 1;
    l.linesFillColumn0 = true;
    l.homeStopColumn = 1;
    l.pageRows = 9;
    // Esc closes the screen (its key preview), from the grid and the editor
    // alike.
    l.escFocusesClose = false;
    l.escOnLookupFocusesClose = false;
    return l;
}

posting::EntryLayout CashSaleLayout() {
    using posting::EditorKind;
    using posting::KeyFilter;
    posting::EntryLayout l = CashEntryLayout(kCashSaleFormat, kDesignedLines, kCashSaleColumns);
    const posting::ColumnWidth twoA{0, 2, 16};
    // Replaced whole, unlike columns 18 and 19 below, which only change width and keep the flag
    // set by CashEntryLayout.
    l.columns[6] = {twoA, true, EditorKind::Plain, 0, KeyFilter::Number};
    l.columns[18].width = twoA;
    l.columns[19].width = {2200, 5, 16};
    // A code typed, or a box's bar code scanned, whole.
    l.columns[1].maxLength = 20;
    l.lastEditColumn = 4;
    return l;
}

QList<CashSaleLine> TranscribedLines(db::Connection& c, const QString& idNum, const QString& roomId) {
    db::Recordset rs =
        c.call(QStringLiteral("Inventory..Drug_ListTranscription"), {idNum, roomId, QStringLiteral("PH")});
    QList<CashSaleLine> lines;
    for (; !rs.eof(); rs.moveNext()) {
        CashSaleLine l;
        l.code = textOf(rs, "Generic Code");
        l.description = textOf(rs, "Generic Name");
        // Kept a second time because PutItem overwrites code and description, while TakesItemOf
        // still needs the order's generic afterwards.
        l.genericCode = l.code;
        l.genericName = l.description;
        // A Null quantity leaves the figure unset.
        if (!rs.isNull(QStringLiteral("Quantity"))) l.quantity = rs.number(QStringLiteral("Quantity"));
        l.dosage = textOf(rs, "Dosage");
        l.orderRemarks = textOf(rs, "Remarks");
        l.transcribed = true;
        l.requestNum = textOf(rs, "RequestNum");
        lines.append(l);
    }
    return lines;
}

QList<CashSaleLine> LinesStillWaiting(db::Connection& c, const QList<CashSaleLine>& lines) {
    QList<CashSaleLine> left;
    for (const CashSaleLine& l : lines) {
        // A line without a request number is kept without asking the database. Each other line
        // costs one query and is dropped when no open record comes back; a Null status and a blank
        // one both count as open.
        if (!l.requestNum.isEmpty() &&
            c.query(
                 QStringLiteral("SELECT RequestNum FROM Inventory.tbInvPrescription WHERE RequestNum = ? AND "
                                "Kind = 'T' AND COALESCE(TRIM(RecordStatus), '') = ''"),
                 {l.requestNum})
                .eof())
            continue;
        left << l;
    }
    return left;
}

QString PrescriptionOrders(db::Connection& c, const QString& idNum) {
    db::Recordset rs = c.query(
        QStringLiteral("SELECT COALESCE(Orders, '') AS \"Orders\" FROM Inventory.tbInvPrescriptionOrders "
                       "WHERE IdNum = ?"),
        {idNum});
    return rs.eof() ? QString() : rs.text(QStringLiteral("Orders"));
}

void PutItem(CashSaleLine& line, const ChosenItem& item) {
    // Quantity, unit price and amount are not touched, so the caller has to price the line again
    // after the item changes.
    line.seniorItem = item.seniorDiscounted;
    line.code = item.code;
    line.description = posting::ItemDescription(item.drugName, item.description);
    line.stock = item.stockOnHand;
    line.priceIn = item.priceIn;
    line.priceOut = item.priceOut;
    line.unitCost = item.unitCost;
    line.classification = item.classification;
}

bool TakesItemOf(const CashSaleLine& line, const QString& itemGeneric) {
    const QString generic = vb::Trim(line.genericCode);
    // Without the test for empty, a line of no order would match an item whose generic is blank as
    // well.
    return !generic.isEmpty() && generic.compare(vb::Trim(itemGeneric), Qt::CaseInsensitive) == 0;
}

QString NotOfTheGenericMessage(const QString& itemCode, const CashSaleLine& line, int row) {
    const QString generic =
        vb::Trim(line.genericName).isEmpty() ? vb::Trim(line.genericCode) : vb::Trim(line.genericName);
    // The first arg call fills %1 and both places of %2; the second puts the row number in %3.
    return QStringLiteral(
               "%1 is not an item of %2, the generic of the order on line %3.  Choose an item of %2.")
        .arg(vb::Trim(itemCode), generic)
        .arg(row);
}

}  // namespace cashsales
