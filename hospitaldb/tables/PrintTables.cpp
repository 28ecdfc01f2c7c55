#include "hospitaldb/Schema.h"
#include "hospitaldb/tables/Tables.h"

namespace hospitaldb::tables {

namespace {

// The row of a charge or assessment slip, in the print table and in the
// preview area alike.  UserID holds the key the screen stages under: an
// employee code or a workstation identity, hence 64 wide.  HostID is the
// workstation that staged the row; erasing and the slip reports select by it
// too, so the same user printing on two workstations never erases or mixes
// the other's rows.
void chargePrintRow(Schema& s, const QString& name) {
    s.table(QStringLiteral("Inventory"), name)
        .identity(QStringLiteral("PrintID"))
        .text(QStringLiteral("HostID"), 64)
        .text(QStringLiteral("UserID"), 64)
        .text(QStringLiteral("RefNum"), 20)
        .text(QStringLiteral("Description"), 200)
        .dbl(QStringLiteral("Quantity"))
        .money(QStringLiteral("Amount"))
        .text(QStringLiteral("IdNum"), 20)
        .text(QStringLiteral("ItemID"), 20)
        .money(QStringLiteral("UnitPrice"))
        .money(QStringLiteral("Discount"))
        .money(QStringLiteral("DiscountType"))
        .text(QStringLiteral("Dosage"), 35)
        .text(QStringLiteral("Nurse"), 100)
        .text(QStringLiteral("SCNumber"), 20)
        .index({QStringLiteral("RefNum"), QStringLiteral("IdNum"), QStringLiteral("UserID"),
                QStringLiteral("HostID")});
}

}  // namespace

// Work tables the slips print from.  Rows stay until an erase with the same
// keys removes them; PrintID keeps the lines in the order they were staged.
void addPrintTables(Schema& s) {
    chargePrintRow(s, QStringLiteral("tbPharmaChargePrint"));
    // The preview area of the counter assessment (and the in-patient charge
    // slip preview).
    chargePrintRow(s, QStringLiteral("tbPharmaChargePrintDump"));

    // Credit-memo and adjustment-slip rows.
    s.table(QStringLiteral("Inventory"), QStringLiteral("tbPharmaCMPrint"))
        .identity(QStringLiteral("PrintID"))
        .text(QStringLiteral("HostID"), 64)
        .text(QStringLiteral("UserID"), 64)
        .text(QStringLiteral("RefNum"), 20)
        .text(QStringLiteral("Description"), 90)
        .dbl(QStringLiteral("Quantity"))
        .money(QStringLiteral("Amount"))
        .text(QStringLiteral("ChargeSlip"), 20)
        .integer(QStringLiteral("QtyIssued"))
        .text(QStringLiteral("IdNum"), 20)
        .text(QStringLiteral("Remarks"), 200)
        .index({QStringLiteral("RefNum"), QStringLiteral("IdNum"), QStringLiteral("UserID"),
                QStringLiteral("HostID")});

    // Cash-receipt rows of a transcription sale, one per sold line, kept
    // under the workstation that sold it (the receipt prints them by its
    // identity).
    s.table(QStringLiteral("Inventory"), QStringLiteral("tbPharmaCashPrint"))
        .identity(QStringLiteral("PrintID"))
        .text(QStringLiteral("HostID"), 64)
        .notNull()
        .text(QStringLiteral("ORNumber"), 20)
        .text(QStringLiteral("InvoiceRef"), 20)
        .text(QStringLiteral("ItemID"), 20)
        .text(QStringLiteral("Description"), 200)
        .dbl(QStringLiteral("Quantity"))
        .money(QStringLiteral("Amount"))
        .money(QStringLiteral("Discount"))
        .text(QStringLiteral("DiscountLabel"), 50)
        .text(QStringLiteral("PatientName"), 100)
        .text(QStringLiteral("DoctorName"), 100)
        .text(QStringLiteral("UserID"), 15)
        .dateTime(QStringLiteral("TransDate"))
        .dateTime(QStringLiteral("CashReportDate"))
        .smallInt(QStringLiteral("IsSenior"))
        .index({QStringLiteral("HostID")});

    // Cash-sale lines of transcribed orders, with what the stock card does
    // not carry: the receipt (CISlip), the invoice reference, the discount
    // label and mark, the buyer's and the doctor's names and the cash
    // business day.
    s.table(QStringLiteral("Inventory"), QStringLiteral("tbPharmaCashStockCard"))
        .identity(QStringLiteral("CashLineID"))
        .integer(QStringLiteral("StockCardID"))
        .text(QStringLiteral("CISlip"), 20)
        .text(QStringLiteral("InvoiceRef"), 20)
        .text(QStringLiteral("ItemID"), 20)
        .dbl(QStringLiteral("Quantity"))
        .money(QStringLiteral("Amount"))
        .money(QStringLiteral("Discount"))
        .text(QStringLiteral("DiscountLabel"), 50)
        .smallInt(QStringLiteral("IsDiscounted"))
        .text(QStringLiteral("CashMark"), 1)
        .text(QStringLiteral("PatientName"), 100)
        .text(QStringLiteral("DoctorName"), 100)
        .dateTime(QStringLiteral("CashReportDate"))
        .smallInt(QStringLiteral("Shift"))
        .smallInt(QStringLiteral("IsSenior"))
        .text(QStringLiteral("RequestNum"), 20)
        .text(QStringLiteral("UserID"), 15)
        .text(QStringLiteral("EncoderID"), 15)
        .text(QStringLiteral("LocationID"), 10)
        .text(QStringLiteral("HostID"), 64)
        .dateTime(QStringLiteral("TransDate"))
        .index({QStringLiteral("CISlip")})
        // The cash-return search finds the lines by the start of the buyer's
        // name, and reads its page of them from this index alone.
        .prefixIndex(QStringLiteral("PatientName"),
                     {QStringLiteral("TransDate"), QStringLiteral("CISlip"), QStringLiteral("ItemID")})
        // The cash-sales reports of a day or a period.
        .index({QStringLiteral("TransDate")})
        // The sold line a stock-card line is: the cash-sales reports tell
        // the lines that replaced a receipt's from those it sold by it.
        .index({QStringLiteral("StockCardID")});
}

}  // namespace hospitaldb::tables
