#pragma once

// Official receipts of the cash sales, without a window: the cashier's
// receipt and invoice series, the receipts' tables, and the save of a
// transcription sale under its receipts.  The medicine replacement and the
// cash credit advice work on the receipts saved here.
//
// Numbers (three counter rows of Inventory.tbPharmaCounter):
//   - the official receipt: "PH" and the number in eight digits
//     ("PH00004513"; a longer number is written whole), counter
//     "CashReceipt".  A number some posted cash-sale line already carries is
//     skipped (FoundCISlip).
//   - the invoice reference of each receipt, by its group: "PH" and the
//     medicine number ("PH514", counter "CashMedicine") for medicines (class
//     "A", "B" or "C"), "SC" and the non-medicine number ("SC319", counter
//     "CashNonMedicine") for every other line.
// A sale takes its numbers as the first of its writes (db::save), so two
// workstations never share one and a failed sale gives its numbers back.
//
// Tables:
//   - Inventory.tbPharmaCashStockCard: one row per sold line, CISlip the
//     official receipt, InvoiceRef its invoice reference, with the quantity,
//     amount, discount, buyer, doctor, cash day, shift and the transcribed
//     order (RequestNum); StockCardID is the line's row on the stock card
//     (Inventory.tbInvStockcard, RefNum = the receipt).  The receipt's lines
//     are found by CISlip (indexed).
//   - Inventory.tbPharmaCashPrint: the rows ORPrint.rpt prints, kept under
//     the workstation that sold them (HostID) until its next sale.
// Both are written by the posting procedure ("Inventory.dbo.Drug_AddStockCard",
// core/CashSaleStockCard.h), one line at a time.
//
// What a saved receipt keeps, for the screens that work on it later (a
// medicine replaced, a cash credit advice), one tbPharmaCashStockCard row
// per sold line:
//   CISlip          the official receipt, "PH" and eight digits
//   InvoiceRef      "PH514" (medicines) or "SC319" (other lines)
//   ItemID          the item sold, as stored in the item master
//   Quantity        the quantity sold
//   Amount          what the line was sold for, after every discount
//   Discount        the line's type A or B discount (0 without one)
//   DiscountLabel   medicines: the sale's type A/B discount total as the
//                   screen showed it ("83.60", "" without); other lines: the
//                   rate in force as a whole number ("20", "" for none)
//   IsDiscounted    1 when the line carried a discount mark
//   IsSenior        1 for a medicine line sold under the senior discount
//   PatientName     the buyer ("CASH" for a walk-in), DoctorName the doctor
//   CashReportDate  the cashier's business day, Shift the shift
//   RequestNum      the transcribed order the line sold (served, "P")
//   LocationID      where the stock moved ("20" for medicines)
//   UserID          who sold it; HostID the workstation; TransDate when
//   StockCardID     the line's row on Inventory.tbInvStockcard (RefNum =
//                   CISlip, IdNum = the receipt or "CASH", HospNum "CASH",
//                   TransType "D"), which carries the stock movement
// The unit price is Amount / Quantity.  A receipt's lines are read with
// "WHERE CISlip = ?" (indexed), in CashLineID order (the order sold).

#include <QList>
#include <QString>

#include "cashsales/CashSaleLine.h"
#include "core/CashSaleStockCard.h"
#include "platform/db/NumberCounter.h"

namespace db {
class Connection;
}

namespace cashsales {

// ---- The series.

db::NumberCounter ReceiptSeries();
db::NumberCounter MedicineInvoiceSeries();
db::NumberCounter NonMedicineInvoiceSeries();
// "PH00004513".
QString ReceiptNumberText(qint64 number);
// Whether a posted cash-sale line carries the receipt number (trimmed).
// A failure passes on with the source "frmEntry.FoundCiSlip".
bool FoundCISlip(db::Connection& c, const QString& receiptNumber);
// The receipt number the next sale will take, without taking it.
QString NextReceiptNumber(db::Connection& c);

// ---- The receipts of a sale.

// How many lines a receipt holds: the first of each group six, every later
// one seven (13 medicine lines take two receipts, 14 three).
constexpr int kFirstReceiptLines = 6;
constexpr int kReceiptLines = 7;

// One receipt of a sale: its group and the sale's lines it holds (grid
// rows, from 1), in grid order; once saved, its numbers.
struct CashReceipt {
    bool medicine = true;
    QList<int> rows;
    QString number;      // "PH00004513"
    QString invoiceRef;  // "PH514" or "SC319"
};
// The receipts a sale's lines take: the medicine lines first, then the
// others (a line of no class counts among the others).
QList<CashReceipt> PlanReceipts(const QList<CashSaleLine>& lines);

// What the sale records beside its lines, as the screen shows it.
struct CashSaleHeader {
    QString patientName;     // trimmed; "CASH" for a walk-in buyer
    QString doctorName;      // trimmed
    QString employeeCode;    // who sells
    QString locationId;      // the workstation's pharmacy (non-medicine lines)
    QString cashReportDate;  // the cash business day, "mm/dd/yyyy"
    int shift = 0;
    bool senior = false;  // the senior-citizen discount is ticked
    // The type A and B discount of the sale as its label shows it (the
    // medicine lines record it).
    QString discountLabel;
    // The rate in force (senior-citizen, else the typed other rate, else
    // 0): the non-medicine lines record it as a whole number, "" for 0.
    double discountRate = 0;
};

// The stock-card line of one sold line on its receipt; `today` is the
// posting's date, "mm/dd/yyyy".
mdlMain::CashSaleStockCard ReceiptLine(const CashSaleLine& line, const CashReceipt& receipt,
                                       const CashSaleHeader& h, const QString& today);

// Saves the sale (every line is complete: the screen checked them) as its
// two round trips (db::save): the receipt and invoice counters read; then,
// in one transaction, the receipt and invoice numbers of every receipt
// taken first, this workstation's earlier receipt rows erased and every
// line posted on its receipt.  An order another workstation sold,
// cancelled or revoked meanwhile refuses the sale with dbErrWorkTaken
// ("Transcription note T1 was already sold under official receipt
// PH00004513.").  Any other failure passes on with the source of the step
// that failed ("mdlMain.DeleteCashPrint", "mdlMain.AppendStockCard").
// Either way nothing is written, the counters included.  Returns the
// receipts with their numbers.
QList<CashReceipt> SaveCashSale(db::Connection& c, const QList<CashSaleLine>& lines, const CashSaleHeader& h);

// ---- The print.

// The official receipt's report file and its parameter values: every
// receipt this workstation's last sale posted ("@STRUSERID", the
// workstation), the senior-citizen remark of a sale under the senior
// discount ("Senior Citizen Discount ( 20%)", else empty) and the position
// of the one who sold.
inline const QString kReceiptReport = QStringLiteral("ORPrint.rpt");
QString ReceiptRemarks(bool senior, double seniorRate);

}  // namespace cashsales
