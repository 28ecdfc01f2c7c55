/*
 * Lays out the request grid and answers what a screen asks of its lines: whether they may be
 * saved, whether one still waits to be posted, what they total and whether the entry changed since
 * the load. The grid takes its text from one accessor per column, each calling RequestCellText,
 * and its colours from RequestLineLook. Saving rests on CanSaveRow, which lets cancelled and
 * delayed lines pass and holds open ones to lineComplete. Rows count from 1, which leaves 0 free
 * to mean that none was found.
 */
#include "requests/RequestLines.h"

#include <tuple>

#include <QHash>

#include "platform/base/VbValues.h"

namespace requests {

namespace {

using posting::ColumnWidth;
using posting::EditorKind;
using posting::EntryColumn;
using posting::KeyFilter;

// Each bar starts the next column, so the empty entries hold places and must not be dropped.
// Generic Request is column 19; the four bars after it put Fixed Charge at 23, and the five in the
// in-patient strings put it at 24, as ColumnsOf says.
const QString kOutPatientFormat = QStringLiteral(
    "< |<Code |<Product Description |<Dosage Frq. |>Requested|>Issued |>Stock |>Amount |<Remarks "
    "|<SellPriceIn |<RequestNumber |<S.C. Discount |<Requesting Nurse |<Request Date |<Mark |<OldAmount "
    "||||<Generic Request||||>Fixed Charge|^Posted|<BarCode");
const QString kInPatientFormat = QStringLiteral(
    "< |<Code |<Product Description |<Dosage Frq. |>Requested|>Issued |>Stock |>Amount |<Remarks "
    "|<SellPriceIn |<RequestNumber |<S.C. Discount |<Requesting Nurse |<Request Date |<Mark |<OldAmount "
    "||||<Generic Request|||||>Fixed Charge|^Posted|<BarCode");
const QString kZokwebFormat = QStringLiteral(
    "< |<Code |<Product Description |<Dosage Frq. |>Qty Requested|>Qty Issued |>Stock |>Amount |<Remarks "
    "|<SellPriceIn |<RequestNumber |<S.C. Discount |<Requesting Nurse |<Request Date |<Mark |<OldAmount "
    "||||<Generic Request|||||>Fixed Charge|^Posted|<BarCode");

ColumnWidth twips(int value) {
    return {value, 0, 1};
}

}  // namespace

bool IsReadOnlyColumn(RequestScreen screen, int col) {
    switch (col) {
        case 0:
        case 2:
        case 4:
        case 6:
        case 7:
        case 8:
        case 9:
        case 10:
            return true;
        default:
            break;
    }
    if (col >= 12 && col <= 20) return true;
    if (screen == RequestScreen::OutPatient) return col == 21;
    return col == 25;
}

posting::EntryLayout RequestLayout(RequestScreen screen, const QString& clientName) {
    const bool in = screen == RequestScreen::InPatient;
    const RequestColumns c = ColumnsOf(screen);
    // U: a sixteenth of the grid's width (a nineteenth on the in-patient
    // screen); V: a sixteenth and 300 twips.
    const int u = in ? 19 : 16;
    auto U = [u](int n, int plus = 0) { return ColumnWidth{plus, n, u}; };
    // The 300 twips are multiplied along with the share: V(2) is two sixteenths plus 600, while
    // V(1, 300) is one sixteenth plus 600.
    auto V = [](int n, int plus = 0) { return ColumnWidth{300 * n + plus, n, 16}; };

    posting::EntryLayout l;
    l.formatString = !in                                     ? kOutPatientFormat
                     : clientName == QLatin1String("ZOKWEB") ? kZokwebFormat
                                                             : kInPatientFormat;
    QList<ColumnWidth> widths = {twips(300), V(1), U(5), U(2),      U(2, -200), U(2, -200), U(2, -500), U(2),
                                 U(5),       {},   {},   V(1, 300), U(5),       V(2),       {},         {},
                                 {},         {},   {},   V(5),      {},         {}};
    if (in) widths.append(ColumnWidth{});  // the in-patient screen's spare column
    // The fixed charge is a working column like the prices beside it: its
    // lines show it in red (the "Fixed Price" legend), never as a figure of
    // its own.  The posted mark shows under a caption of its own, as wide as
    // the caption.
    widths += QList<ColumnWidth>{{}, {}, twips(700), V(1), {}};
    // The list must hold a width for each column, or at() runs past its end: 22 shared entries and
    // the last 5 make the out-patient count of 27, and the spare column makes 28.
    for (int col = 0; col < c.count; ++col) {
        EntryColumn column;
        column.width = widths.at(col);
        // Column 11 is the discount toggle, and the bar code and scan flag
        // lie past the editor's tables: the editor opens on none of them.
        column.exempt = IsReadOnlyColumn(screen, col) || col == 11 || col >= c.barcode;
        column.editor = col == 1 || col == 3 ? EditorKind::LookupButton
                        : col == 5           ? EditorKind::Spinner
                                             : EditorKind::Plain;
        column.maxLength = col == 3 ? 8 : 0;
        // The digits-only filter of the shared editor is on Requested and
        // Stock, which the request screens never edit.
        column.filter = KeyFilter::Text;
        l.columns.append(column);
    }
    l.lines = 1;
    l.lastEditColumn = 5;
    l.homeStopColumn = 1;
    l.pageRows = 0;
    l.escFocusesClose = false;
    l.escOnLookupFocusesClose = false;
    l.spaceDoubleClicks = true;
    l.linesFillColumn0 = true;
    l.editorText = posting::EditorText::CurrentCell;
    return l;
}

// The accessors are built once for the given screen, which they capture by value, so the screen of
// a RequestLines cannot change later.
RequestLines::RequestLines(RequestScreen screen)
    : LineTable(
          1,
          [screen] {
              QList<posting::CellOf<RequestLine>> cells;
              for (int col = 0; col < ColumnsOf(screen).count; ++col)
                  cells.append(
                      [screen, col](const RequestLine& l) { return RequestCellText(l, screen, col); });
              return cells;
          }(),
          // The row check needs the screen's bar-code setting: CanSaveRow.
          [](const RequestLine&) { return true; }),
      screen_(screen) {
    setLook(RequestLineLook);
}

posting::CellLook RequestLineLook(const RequestLine& l, int col) {
    posting::CellLook look;
    // The order matters where marks overlap: the antibiotic colour is set after the red and
    // replaces it in columns 1 and 2, while the back colour goes with either.
    if (l.fixedPriceMark && col >= 1 && col <= 22) look.fore = kFixedPriceColour;
    if (l.antibioticColour && (col == 1 || col == 2)) {
        look.fore = l.antibioticColour;
        look.bold = true;
    }
    if (l.nonMedicareMark && col >= 1 && col <= 19) look.back = kNonMedicareColour;
    return look;
}

bool RequestLines::CanSaveRow(int row) const {
    if (!LineTable::CanSaveRow(row)) return false;
    const RequestLine& l = line(row);
    // A cancelled line with no quantity passes here, whereas an open line with an issued quantity
    // of 0 fails and holds up the whole save.
    return !l.isOpen() || lineComplete(l);
}

bool RequestLines::lineComplete(const RequestLine& l) const {
    return posting::num(l.issued) > 0 && l.amount.number() > 0 && !vb::Trim(l.dosage).isEmpty() &&
           !vb::Trim(l.code).isEmpty() && !l.genericPending && !l.unavailable &&
           (!checkBarCode || vb::Val(l.scanFlag) == 1);
}

// The first loop tells an untouched grid, which may be saved, from one with entries. Once any row
// is filled every row is checked, so a blank row left among filled ones makes the answer false.
bool RequestLines::CanSave() const {
    bool anything = false;
    for (int r = 1; r <= lineCount(); ++r) {
        if (BlankRow(r)) continue;
        anything = true;
        break;
    }
    if (!anything) return true;
    for (int r = 1; r <= lineCount(); ++r)
        if (!CanSaveRow(r)) return false;
    return true;
}

bool RequestLines::CheckUnPrinted() const {
    // Completeness plays no part here: an open line with a code but no quantity or dosage still
    // counts as waiting, although CanSaveRow refuses it.
    for (const RequestLine& l : lines())
        if (l.isOpen() && !l.posted && !vb::Trim(l.code).isEmpty()) return true;
    return false;
}

int RequestLines::FirstUnavailableLine() const {
    for (int r = 1; r <= lineCount(); ++r)
        if (line(r).isOpen() && line(r).unavailable) return r;
    return 0;
}

QString UnavailableLineMessage(int row, const QString& itemCode) {
    return QStringLiteral(
               "Line %1: the item %2 is not on file, so nothing can be posted for it.  Change the item or "
               "cancel the request (Delay Request leaves it for later).")
        .arg(row)
        .arg(vb::Trim(itemCode));
}

double RequestLines::amountTotal() const {
    // The sum runs over the values, not the texts on screen, and is rounded once in TotalCharges.
    // Two discounted amounts of 10.004 each show as 10.00 but total 20.01. Posted lines stay in
    // the sum.
    double total = 0;
    for (const RequestLine& l : lines()) total += l.amountValue();
    return total;
}

QString RequestLines::totalText() const {
    return QLatin1Char(' ') + TotalCharges();
}

QString RequestLines::TotalCharges() const {
    return vb::Format(amountTotal(), QStringLiteral("###0.00"));
}

int InactiveDrugs(const RequestLines& lines,
                  const std::function<std::optional<bool>(const QString&)>& inactive) {
    for (int r = 1; r <= lines.lineCount(); ++r) {
        const RequestLine& l = lines.line(r);
        // Delayed lines pass CanSaveRow, so their items are asked about too. An item the search
        // does not find gives no answer and is passed over, not taken as inactive.
        if (!lines.CanSaveRow(r) || l.state == LineState::Cancelled) continue;
        const std::optional<bool> answer = inactive(vb::Trim(l.code));
        if (answer && *answer) return r;
    }
    return 0;
}

bool EntryChanged(const QList<RequestLine>& loaded, const QList<RequestLine>& now) {
    // The table points into `loaded`, which must stay unchanged while it is used. Lines without a
    // request number are left out, so a line in `now` without one finds no partner and is skipped.
    QHash<QString, const RequestLine*> asLoaded;
    for (const RequestLine& l : loaded)
        if (!vb::Trim(l.requestNumber).isEmpty()) asLoaded.insert(vb::Trim(l.requestNumber), &l);
    const auto entry = [](const RequestLine& l) {
        // The issued figure is compared as it stands, so an emptied quantity differs from 0.
        // Amount and price go through number(), where "n/a" and 0 are equal.
        return std::make_tuple(vb::Trim(l.code), vb::Trim(l.dosage), l.issued, l.amount.number(),
                               l.unitPrice.number(), l.seniorDiscounted, l.state, l.scanFlag);
    };
    for (const RequestLine& l : now) {
        const RequestLine* was = asLoaded.value(vb::Trim(l.requestNumber));
        if (was && entry(*was) != entry(l)) return true;
    }
    return false;
}

}  // namespace requests
