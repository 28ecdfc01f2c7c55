/*
 * Lists one receipt's lines in a grid and hands the chosen one back through public fields.
 * Form_Load() keeps the looked-up records in lines_ beside the grid, so money is read unrounded
 * from the records while texts come from the cells. ORNum is both the input and part of the
 * answer. A pick fills the fields and sets chosen_ before unloading; closing without a pick
 * empties them, which is how the opener tells the two apart.
 */
#include "cashsales/frmPostedOR.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "cashsales/ValueLabel.h"
#include "core/ControlEvents.h"
#include "core/mdlMain.h"
#include "core/mdlMainProcs.h"
#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"

namespace {

const QString kFormat = QStringLiteral(
    "<TransDate |<Refnum |<Code |<Product Description |<UniPrice |<Quantity |<Balance |<Amount");
// Narrower than the hospital's old list for its dates, numbers and figures,
// so that every column shows whole beside the list's scroll bar, the
// balance and the amount above all.
constexpr int kWidths[] = {1300, 1300, 1000, 2900, 1300, 1000, 1000, 1300, 0};
// The day of the sale, and money to the cent.
const QStringList kForms{ui::kDateForm, {}, {}, {}, ui::kMoneyForm, {}, {}, ui::kMoneyForm};
// The grid shows these two columns in the money form, so cmdSelect_Click() reads them through
// lineFigure() and not from the cells.
constexpr int kColUnitPrice = 4;
constexpr int kColAmount = 7;

}  // namespace

void frmPostedOR::createControls(QWidget* w) {
    setCaption(QStringLiteral("Posted Medicines"));
    setClientSizeTwips(12000, 4800);
    fraInvoiceDetails_ =
        ui::makeControl<QGroupBox>(w, QStringLiteral("fraInvoiceDetails"), 120, 60, 11760, 3900);
    fraInvoiceDetails_->setTitle(QStringLiteral("OR Details"));
    flexORDetails_ = ui::makeControl<ui::FlexGrid>(fraInvoiceDetails_, QStringLiteral("flexORDetails"), 120,
                                                   240, 11520, 3540);
    cmdSelect_ = ui::makeControl<QPushButton>(w, QStringLiteral("cmdSelect"), 120, 4140, 1800, 435);
    cmdSelect_->setText(QStringLiteral("&Select Item"));
    cmdCancel_ = ui::makeControl<QPushButton>(w, QStringLiteral("cmdCancel"), 2040, 4140, 1800, 435);
    cmdCancel_->setText(QStringLiteral("&Close"));
    ui::makeLabel(w, QStringLiteral("Label1"), QStringLiteral("Total Charges:"), 7800, 4200, 1500);
    lblTotal_ = cashsales::valueLabel(w, QStringLiteral("lblTotal"), 9360, 4170, 2400,
                                      Qt::AlignRight | Qt::AlignVCenter);
    QObject::connect(cmdSelect_, &QPushButton::clicked, this, [this] { cmdSelect_Click(); });
    QObject::connect(cmdCancel_, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    ui::FlexGrid* g = flexORDetails_;
    QObject::connect(g, &ui::FlexGrid::DblClick, this, [this] { flexORDetails_DblClick(); });
    // Enter on a line picks it, as a double-click does.
    controlevents::onEnter(g, [this] { flexORDetails_DblClick(); });
    QObject::connect(g, &ui::FlexGrid::GotFocus, this, [g] { mdlMain::SetGridFocusColor(*g, true); });
    QObject::connect(g, &ui::FlexGrid::EnterCell, this, [g] { mdlMain::SetGridFocusColor(*g, true); });
    QObject::connect(g, &ui::FlexGrid::LostFocus, this, [g] { mdlMain::SetGridFocusColor(*g, false); });
    QObject::connect(g, &ui::FlexGrid::LeaveCell, this, [g] { mdlMain::SetGridFocusColor(*g, false); });
}

// The null pointers are what the methods test once the window is gone. The chosen fields are left
// alone, because the opener reads them after the picker has closed.
void frmPostedOR::controlsDestroyed() {
    fraInvoiceDetails_ = nullptr;
    flexORDetails_ = nullptr;
    cmdSelect_ = cmdCancel_ = nullptr;
    lblTotal_ = nullptr;
}

void frmPostedOR::Form_Load() {
    // A choice of an earlier opening is never handed back again.
    const QString receipt = ORNum;
    // clearChoice() empties ORNum too, which here is the receipt to look up, hence the copy around
    // it.
    clearChoice();
    ORNum = receipt;
    cmdSelect_->setEnabled(false);
    ui::FlexGrid* g = flexORDetails_;
    g->setRedraw(false);
    g->Clear();
    // The bare layout for a receipt without lines or a failed look-up. Its four columns also make
    // TotalCharges() skip the rows and give "0.00".
    g->setCols(4);
    g->setFixedCols(0);
    g->setRows(2);
    g->setRedraw(true);
    // Emptied before the call, so that a failed look-up does not leave the figures of the receipt
    // opened before.
    lines_ = db::Recordset();
    try {
        const db::Recordset rs = mdlMain::Db().call(QStringLiteral("Inventory.Pharma_LoadORDetails"),
                                                    {ORNum, QStringLiteral("PH")});
        if (rs.recordCount() > 0) {
            lines_ = rs;
            g->setDataSource(rs);
            g->setColFormats(kForms);
            g->setFormatString(kFormat);
            // Nine columns for eight headings: the last has width 0 and carries the line's id,
            // which cmdSelect_Click() reads from cell 8.
            g->setCols(9);
            for (int col = 0; col < 9; ++col) g->setColWidth(col, kWidths[col]);
            g->setRow(1);
            cmdSelect_->setEnabled(true);
        }
    } catch (const AppError& e) {
        ui::ReportError(e);
    }
    lblTotal_->setText(TotalCharges() + QLatin1Char(' '));
}

// Grid row 1 is record 0, as row 0 holds the headings; row 3 reads record 2. A row or column
// beyond the records counts as 0.
double frmPostedOR::lineFigure(int row, int col) const {
    const int line = row - 1;
    if (line < 0 || line >= lines_.recordCount() || col >= lines_.fieldCount()) return 0;
    return vb::Val(vb::NullText(lines_.value(line, col)));
}

QString frmPostedOR::TotalCharges() const {
    // What the receipt stands at now: a line that came back (credited, or
    // taken back by a replacement) counts for what is left of it, so that a
    // replaced receipt adds the lines it gave, not the sold ones as well.
    const int standing = lines_.fieldIndex(QStringLiteral("Standing"));
    double sum = 0;
    if (flexORDetails_ && flexORDetails_->Cols() > kColAmount)
        for (int row = 1; row < flexORDetails_->Rows(); ++row)
            sum += lineFigure(row, standing >= 0 ? standing : kColAmount);
    return vb::Format(vb::RoundFormat(sum, 2), QStringLiteral("###0.00"));
}

void frmPostedOR::cmdSelect_Click() {
    if (!flexORDetails_) return;
    // The test is on the whole receipt's total, not on the selected line, and a refusal leaves the
    // picker open.
    if (vb::Val(lblTotal_->text()) <= 0) {
        ui::MsgBox(
            QStringLiteral("Can't Process credit advise for the selected item. Total OR Amount is already "
                           "equal to 0."),
            ui::vbCritical, QStringLiteral("MESSAGE"));
        return;
    }
    const ui::FlexGrid& g = *flexORDetails_;
    const int row = g.Row();
    TransDate = vb::Trim(g.TextMatrix(row, 0));
    ORNum = vb::Trim(g.TextMatrix(row, 1));
    ItemID = vb::Trim(g.TextMatrix(row, 2));
    Description = vb::Trim(g.TextMatrix(row, 3));
    UnitPrice = lineFigure(row, kColUnitPrice);
    Quantity = vb::Val(g.TextMatrix(row, 5));
    Balance = g.TextMatrix(row, 6);
    Amount = lineFigure(row, kColAmount);
    LineID = qint64(vb::Val(g.TextMatrix(row, 8)));
    const int given = lines_.fieldIndex(QStringLiteral("StockCardID"));
    // The field is looked up by name and the row checked against the records; 0 stands for no such
    // line.
    GivenLineID =
        given >= 0 && row >= 1 && row <= lines_.recordCount() ? lines_.value(row - 1, given).toLongLong() : 0;
    // Must be set before Unload(), or Form_QueryUnload() would empty the fields just filled.
    chosen_ = true;
    Unload(ui::vbFormCode);
}

void frmPostedOR::flexORDetails_DblClick() {
    if (!flexORDetails_) return;
    // A row without a code, such as the blank one of an empty list, is passed over silently.
    // Double-click and Enter need this test because they work even while the Select button is off.
    if (vb::Trim(flexORDetails_->TextMatrix(flexORDetails_->Row(), 2)).isEmpty()) return;
    cmdSelect_Click();
}

void frmPostedOR::clearChoice() {
    TransDate.clear();
    ORNum.clear();
    ItemID.clear();
    Description.clear();
    Balance.clear();
    UnitPrice = Quantity = Amount = 0;
    LineID = GivenLineID = 0;
    chosen_ = false;
}

void frmPostedOR::cmdCancel_Click() {
    clearChoice();
    Unload(ui::vbFormCode);
}

void frmPostedOR::Form_QueryUnload(bool&, int) {
    // The close box gives nothing, as Close does.
    if (!chosen_) clearChoice();
}
