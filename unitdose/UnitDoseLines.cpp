/*
 * Turns a patient's standing orders into grid lines and applies the edits and checks made on them.
 * Loading joins each order with its catalogue drug and decides whether the line opens with figures
 * or with markers. The Put functions, ByPass and Discontinue then change a line in place, and the
 * checks and the total read the result. All of them share one convention: the dosage text holds
 * the line's state, and a marker hides a figure without erasing it, so sums and checks go through
 * the value functions, not the raw fields.
 */
#include "unitdose/UnitDoseLines.h"

#include "platform/base/VbValues.h"
#include "posting/EntryLines.h"

namespace unitdose {

using posting::CellOf;
using posting::ColumnWidth;
using posting::EditorKind;
using posting::KeyFilter;

namespace {

// The figure may still be set under its marker, so reading the field directly would bring a
// by-passed quantity back into the sums.
double figureUnder(const QString& mark, const Figure& figure) {
    return mark.isEmpty() ? posting::num(figure) : 0.0;
}

// A number cell: its marker, else its figure.
CellOf<UnitDoseLine> markedFigure(QString UnitDoseLine::*mark, Figure UnitDoseLine::*figure) {
    return [mark, figure](const UnitDoseLine& l) {
        return (l.*mark).isEmpty() ? posting::FigureText(l.*figure) : l.*mark;
    };
}

double cents(double value) {
    return vb::RoundFormat(value, 2);
}

}  // namespace

double UnitDoseLine::quantityValue() const {
    return figureUnder(quantityMark, quantity);
}
double UnitDoseLine::stockValue() const {
    return figureUnder(stockMark, stock);
}
double UnitDoseLine::amountValue() const {
    return figureUnder(amountMark, amount);
}
double UnitDoseLine::priceValue() const {
    return figureUnder(priceMark, unitPrice);
}

// The state rests on the dosage text alone: writing a dosage code over it, as PutDosage does,
// unlocks the line even while markers remain in other cells.
bool UnitDoseLine::isLocked() const {
    return dosage == kMarkX || dosage == kByPassed;
}

posting::EntryLayout UnitDoseLayout() {
    auto units = [](int n, int plus = 0) { return ColumnWidth{plus, n, 16}; };
    const ColumnWidth hidden;
    posting::EntryLayout l;
    // The amounts stand to the right, as on every other screen.
    l.formatString = QStringLiteral(
        "<# |<Code |<Product Description |<Dosage Frq. |<Qty. Requested |<Qty. Issued |<Stock |>Amount "
        "|<Remarks");
    // One entry per grid column, in the order of the cells in MakeUnitDoseLines; the two must
    // change together. The last two are hidden and have no heading above.
    l.columns = {
        {ColumnWidth{400, 0, 1}, true, EditorKind::Plain, 0, KeyFilter::Text},
        {units(1, 400), false, EditorKind::LookupButton, 10, KeyFilter::Text},
        {units(5), true, EditorKind::Plain, 0, KeyFilter::Text},
        {units(2), false, EditorKind::LookupButton, 8, KeyFilter::Text},
        {hidden, true, EditorKind::Plain, 5, KeyFilter::Text},
        // Quantities take digits only: a letter would make the line's
        // quantity read as 0.
        {units(2), false, EditorKind::Spinner, 0, KeyFilter::Number},
        {units(2), true, EditorKind::Plain, 0, KeyFilter::Text},
        {units(2), true, EditorKind::Plain, 0, KeyFilter::Text},
        {units(5), false, EditorKind::Plain, 0, KeyFilter::Text},
        {hidden, true, EditorKind::Plain, 0, KeyFilter::Text},
        {hidden, true, EditorKind::Plain, 0, KeyFilter::Text},
    };
    l.lines = 1;
    l.lastEditColumn = 8;
    l.homeStopColumn = 1;
    // PgUp and PgDn turn the grid's page.
    l.pageRows = 0;
    l.escFocusesClose = true;
    l.escOnLookupFocusesClose = true;
    // The line numbers carry no blank.
    l.linesFillColumn0 = true;
    return l;
}

UnitDoseLines MakeUnitDoseLines() {
    using L = UnitDoseLine;
    QList<CellOf<L>> cells = {
        posting::textCell(&L::number),
        posting::textCell(&L::code),
        posting::textCell(&L::description),
        posting::textCell(&L::dosage),
        posting::textCell(&L::requested),
        markedFigure(&L::quantityMark, &L::quantity),
        markedFigure(&L::stockMark, &L::stock),
        [](const L& l) {
            // The amount brings its own format, since a loaded one and a computed one are shown
            // differently.
            return l.amountMark.isEmpty() ? posting::FigureText(l.amount, l.amountFormat) : l.amountMark;
        },
        posting::textCell(&L::remarks),
        markedFigure(&L::priceMark, &L::unitPrice),
        posting::noCell<L>(),
    };
    return UnitDoseLines(1, std::move(cells), &CanSaveUnitDoseLine);
}

LoadedList LoadUnitDoseLines(const QList<UnitDoseOrder>& orders, const QString& filter,
                             const std::function<std::optional<CatalogueDrug>(qsizetype order)>& findDrug,
                             const std::function<bool(const QString&)>& issuedToday) {
    LoadedList out;
    out.lines.reserve(orders.size());
    for (qsizetype at = 0; at < orders.size(); ++at) {
        const UnitDoseOrder& order = orders.at(at);
        const std::optional<CatalogueDrug> drug = findDrug(at);
        if (!drug) continue;
        if (drug->oralOrInjectible != filter && !filter.isEmpty()) continue;
        // Set before discontinued orders are dropped, so a list holding nothing else still counts
        // as loaded.
        out.loaded = true;
        if (vb::Trim(order.recordStatus) == QLatin1String("R")) continue;

        UnitDoseLine l;
        // Counts the lines kept, not the orders: when the second of three orders is left out, the
        // others become 1 and 2.
        l.number = QString::number(out.lines.size() + 1);
        l.code = drug->code;
        l.description = posting::ItemDescription(drug->name, drug->description);
        const bool issued = issuedToday(drug->code);
        // Stays with the order's own drug when PutDrug later puts a substitute's code on the line,
        // so the save can still find the order.
        l.orderCode = order.drugCode;
        if (issued && filter.isEmpty()) {
            // Issued today and listed with every drug: shown, never issued
            // again from this view.
            l.dosage = kMarkX;
            l.quantityMark = l.stockMark = l.amountMark = l.priceMark = kMarkX;
            l.remarks = kIssuedRemark;
        } else {
            l.dosage = order.dosage;
            l.quantity = order.quantity;
            l.stock = drug->stock;
            l.unitPrice = drug->priceIn;
            l.amount = order.amount;
            // Under a filter the issued line keeps its dosage and figures, so it stays unlocked
            // and can be saved again.
            l.remarks = issued ? kIssuedRemark : order.remark;
        }
        out.lines.append(std::move(l));
    }
    return out;
}

void PutDrug(UnitDoseLine& line, const CatalogueDrug& drug) {
    line.code = drug.code;
    line.description = posting::ItemDescription(drug.name, drug.description);
    line.stock = drug.stock;
    line.stockMark.clear();
    line.unitPrice = drug.priceIn;
    line.priceMark.clear();
    // The new price is in place and its marker cleared by now; otherwise priceValue would give the
    // old price or 0. With a quantity of 3 and a price of 12.50 the amount becomes 37.50. Without
    // a quantity the old amount stays.
    if (line.quantityValue() > 0) {
        line.amount = cents(line.quantityValue() * line.priceValue());
        line.amountMark.clear();
        line.amountFormat = kComputedAmount;
    }
}

void PutQuantity(UnitDoseLine& line, double quantity) {
    line.quantity = quantity;
    line.quantityMark.clear();
    // A price still under its marker counts as 0 here, and so does the amount.
    line.amount = cents(quantity * line.priceValue());
    line.amountMark.clear();
    line.amountFormat = kComputedAmount;
}

void PutDosage(UnitDoseLine& line, const QString& dosageId, const QString& frequency) {
    line.dosage = dosageId;
    // Val gives 0 for text that doesn't start with a number, so a marker is replaced like a blank,
    // while "3" is kept.
    if (vb::Val(vb::Trim(line.requested)) == 0) line.requested = frequency;
}

void ByPass(UnitDoseLine& line) {
    // The dosage text is what locks the line; the markers below only make its figures read as 0.
    // The price gets none and stays readable.
    line.dosage = line.remarks = kByPassed;
    line.requested = line.quantityMark = line.stockMark = line.amountMark = kMarkX;
}

void Discontinue(UnitDoseLine& line) {
    line.dosage = kDiscontinued;
    line.remarks = kDiscontinuedRemark;
    line.requested = line.quantityMark = line.stockMark = line.amountMark = kMarkBang;
}

bool CanSaveUnitDoseLine(const UnitDoseLine& line) {
    // Comes first because a discontinued line's quantity reads as 0 under its marker and would
    // fail the test below, and the discontinuation would never be recorded.
    if (line.isDiscontinued()) return true;
    return line.quantityValue() != 0 && !vb::Trim(line.dosage).isEmpty() && !vb::Trim(line.code).isEmpty() &&
           !line.isLocked();
}

int EntryCheck(const QList<UnitDoseLine>& lines) {
    for (int i = 0; i < lines.size(); ++i) {
        const UnitDoseLine& l = lines.at(i);
        // Marked lines read as 0 and would otherwise be reported as incomplete. A wholly blank
        // line is not skipped: it lacks a dosage, so its number is returned.
        if (l.isLocked() || l.isDiscontinued()) continue;
        if (vb::Trim(l.dosage).isEmpty() || l.quantityValue() == 0 || l.amountValue() == 0) return i + 1;
    }
    return 0;
}

bool AllByPassed(const QList<UnitDoseLine>& lines) {
    int locked = 0;
    for (const UnitDoseLine& l : lines)
        if (l.isLocked()) ++locked;
    // An empty list gives true, as 0 equals 0. A discontinued line is not locked, so a single one
    // makes this false.
    return locked == lines.size();
}

QString TotalCharges(const QList<UnitDoseLine>& lines) {
    double sum = 0;
    // Lines under a marker add 0, discontinued ones included: 10.00, a by-passed line and 5.50
    // make 15.50. Rounding comes once, after the sum.
    for (const UnitDoseLine& l : lines) sum += l.amountValue();
    return vb::Format(cents(sum), posting::kTotalFormat);
}

}  // namespace unitdose
