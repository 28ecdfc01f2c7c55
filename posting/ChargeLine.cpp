/*
 * Describes how a charge line looks and behaves on the out-patient and in-patient grids, and when
 * it may be saved or repriced. ChargeLayout sets up the columns, while MakeChargeLines lists what
 * the same columns show; the two are matched by position only, so a column added or moved in one
 * must be added or moved in the other. MakeChargeLines also hands the table CanSaveChargeLine as
 * its row check and ChargeLineLook as its painter. An override starts from ChargePriceOverride and
 * comes back through ApplyChargePriceOverride, and both choose their fields by screen.
 */
#include "posting/ChargeLine.h"

namespace posting {

namespace {

const QString kMoney = QStringLiteral("###0.00");
const QString kPrice = QStringLiteral("#######0.00");

// The share of the grid is zero here, so the width stays the same whatever the grid's size.
ColumnWidth fixed(int twips) {
    return {twips, 0, 1};
}
// A width of n sixteenths of the grid plus a fixed part: units(1, 400) is one sixteenth and 400
// twips more.
ColumnWidth units(int n, int plus = 0) {
    return {plus, n, 16};
}

}  // namespace

EntryLayout ChargeLayout(ChargeScreen screen) {
    const bool out = screen == ChargeScreen::OutPatient;
    EntryLayout l;
    // The out-patient headings stop at column 7; the in-patient ones go on to 8 and 9.
    l.formatString = out ? QStringLiteral(
                               "<# |<Code |<Product Description |<Dosage Frq. |>Quantity |>Stock "
                               "|>Amount |<Remarks")
                         : QStringLiteral(
                               "<# |<Code |<Product Description |<Dosage Frq. |>Quantity |>Stock "
                               "|>Amount |<Remarks |< MarkUpIn |< MarkUpOut");
    const ColumnWidth hidden;
    const ColumnWidth narrow = fixed(500);
    // An entry's place in this list is its column number. Out-patient gives columns 8 to 13 the
    // hidden width, in-patient only 8, 9 and 12, because the fields behind 9 and up differ between
    // the screens.
    l.columns = {
        // The out-patient table's unfilled entry names column 0.
        {fixed(400), out, EditorKind::Plain, 0, KeyFilter::Text},
        {units(1, 400), false, EditorKind::LookupButton, 20, KeyFilter::Text},
        {units(5), true, EditorKind::Plain, 0, KeyFilter::Text},
        {units(2), false, EditorKind::LookupButton, 8, KeyFilter::Text},
        {units(2), false, EditorKind::Spinner, 5, KeyFilter::Number},
        {units(2), true, EditorKind::Plain, 0, KeyFilter::Text},
        {units(2), true, EditorKind::Plain, 0, KeyFilter::Number},
        {units(5), false, EditorKind::Plain, 0, KeyFilter::Text},
        {hidden, false, EditorKind::Plain, 0, KeyFilter::Text},
        {hidden, false, EditorKind::Plain, 0, KeyFilter::Text},
        {out ? hidden : narrow, !out, EditorKind::Plain, 0, KeyFilter::Text},
        {out ? hidden : narrow, !out, EditorKind::Plain, 0, KeyFilter::Text},
        {hidden, false, EditorKind::Plain, 0, KeyFilter::Text},
        {out ? hidden : narrow, !out, EditorKind::Plain, 0, KeyFilter::Text},
        {narrow, true, EditorKind::Plain, 0, KeyFilter::Text},
    };
    // Out-patient has one field more before the saved-line mark, so its mark falls in column 15
    // and needs this extra entry; in-patient ends at 14.
    if (out) l.columns.append({narrow, true, EditorKind::Plain, 0, KeyFilter::Text});
    l.lines = 30;
    // Quantity is the last column typed into; stock and amount follow from the look-up and the
    // pricing.
    l.lastEditColumn = 4;
    l.homeStopColumn = 1;
    l.pageRows = 0;
    // The in-patient screen opens the editor on Esc like on any other key.
    l.escFocusesClose = out;
    l.escOnLookupFocusesClose = true;
    return l;
}

QList<CellOf<ChargeLine>> ChargeLineCells() {
    using L = ChargeLine;
    // Nine cells for columns 0 to 8, in grid order. MakeChargeLines appends its own from column 9
    // on, so a cell added here would shift all of those.
    return {
        noCell<L>(),
        textCell(&L::code),
        textCell(&L::description),
        textCell(&L::dosage),
        figureCell(&L::quantity),
        figureCell(&L::stock),
        figureCell(&L::amount, kMoney),
        textCell(&L::remarks),
        [](const L& l) { return FigureText(l.unitPrice, l.unitPriceTwoDecimals ? kPrice : QString()); },
    };
}

ChargeLines MakeChargeLines(ChargeScreen screen, int lines) {
    using L = ChargeLine;
    QList<CellOf<L>> cells = ChargeLineCells();
    if (screen == ChargeScreen::OutPatient)
        // The mark of a discounted line; a substitute's GSIS member amount
        // stands there until a discount marks the line.
        cells += {[](const L& l) { return l.discounted ? QStringLiteral("*") : FigureText(l.gsisAmount); },
                  figureCell(&L::discount, kMoney),
                  figureCell(&L::grossAmount, kMoney),
                  figureCell(&L::referencePrice),
                  textCell(&L::stockChoice),
                  figureCell(&L::fixedCharge),
                  markCell(&L::posted, QStringLiteral("P"))};
    else
        cells += {[](const L& l) {
                      return FigureText(l.secondPrice, l.secondPriceTwoDecimals ? kPrice : QString());
                  },
                  figureCell(&L::markUpIn),
                  figureCell(&L::markUpOut),
                  textCell(&L::stockChoice),
                  figureCell(&L::fixedCharge),
                  markCell(&L::posted, QStringLiteral("P"))};
    ChargeLines table(lines, cells, CanSaveChargeLine);
    table.setLook(ChargeLineLook);
    return table;
}

CellLook ChargeLineLook(const ChargeLine& line, int col) {
    CellLook look;
    // Only a line the look-up priced gets a background; one typed but not yet priced keeps the
    // default.
    if (col == 1 && line.priced) look.back = num(line.fixedCharge) != 0 ? kFixedChargeBack : kPricedBack;
    // The fixed-charge red wins over the antibiotic colour and is not bold. It leaves out the line
    // number and the columns past 12.
    if (line.fixedChargeMark && col >= 1 && col <= 12) {
        look.fore = kFixedChargeText;
    } else if (line.antibioticColour && (col == 1 || col == 2)) {
        // The test above is for a colour being present, not for its value, so a class colour of 0
        // (black) still makes the text bold.
        look.fore = line.antibioticColour;
        look.bold = true;
    }
    return look;
}

bool CanSaveChargeLine(const ChargeLine& line) {
    // Trimming makes a code or dosage of blanks count as missing.
    return !vb::Trim(line.code).isEmpty() && !vb::Trim(line.dosage).isEmpty() && num(line.quantity) > 0 &&
           num(line.amount) > 0;
}

std::optional<PriceOverride> ChargePriceOverride(const ChargeLine& line, ChargeScreen screen) {
    const Figure& oldPrice = screen == ChargeScreen::OutPatient ? line.referencePrice : line.secondPrice;
    // Tests that the figures are present, not that they differ from 0, so a price of 0 can still
    // be overridden. It also guards the dereferences below.
    if (!line.quantity || !line.unitPrice || !line.amount || !oldPrice) return std::nullopt;
    return PriceOverride{line.code, line.description, *line.quantity,
                         *oldPrice, *line.unitPrice,  *line.amount};
}

void ApplyChargePriceOverride(ChargeLine& line, ChargeScreen screen, double unitPrice, double amount) {
    line.amount = vb::RoundFormat(amount, 2);
    line.unitPrice = vb::RoundFormat(unitPrice, 2);
    // Keeps the amount before discount equal to the new amount, so that DiscountTaken on the two
    // gives 0. The in-patient screen does not use this field.
    if (screen == ChargeScreen::OutPatient) line.grossAmount = line.amount;
}

}  // namespace posting
