#include <QDateTime>

#include "hospitaldb/demo/Demo.h"
#include "platform/db/Connection.h"

namespace hospitaldb::demo {

// Two paid receipts of walk-in buyers for the pharmacist to take back: on
// PH00004503 a buyer paid amoxicillin and paracetamol and comes to exchange
// them for other medicines (Replace Medicine); on PH00004504 a buyer paid
// ten losartan tablets and brings some of them back (Cash credit advice).
// Their invoices lie below the next one the counter gives (PH514,
// fillCashSales), so that no sale made on the demo takes one of them again.
void fillCashAdjustments(db::Connection& c, const Options&) {
    const QDateTime sold = QDateTime(c.serverNow().date(), QTime(8, 15));
    const QString host = QStringLiteral("PHARM-WS-01");
    struct Line {
        const char* receipt;
        const char* invoice;
        const char* item;
        double quantity;
        double amount;
        const char* buyer;
    };
    const Line lines[] = {
        {"PH00004503", "PH511", "AMOX500", 10, 125.00, "Dizon, Carmela V."},
        {"PH00004503", "PH511", "PARA500", 20, 45.00, "Dizon, Carmela V."},
        {"PH00004504", "PH512", "LOSA50", 10, 132.50, "Garcia, Ernesto L."},
    };
    for (const Line& l : lines) {
        const QString receipt = QString::fromLatin1(l.receipt);
        c.execute(
            QStringLiteral(
                "INSERT INTO Inventory.tbInvStockcard (HospNum, IdNum, CashIDnum, ItemID, TransDate, RefNum, "
                "Quantity, QtyIssued, Amount, UnitPrice, UserID, DoctorID, LocationID, RoomID, "
                "Shift, DeptCode1, DeptCode2, TransType, PatientType, HostID) "
                "VALUES ('CASH', 'CASH', 'CASH', ?, ?, ?, ?, 0, ?, ?, '1001', 'D0012', '20', 'OP', 1, "
                "'PH', 'PH', 'D', 'O', ?)"),
            {QString::fromLatin1(l.item), sold, receipt, l.quantity, l.amount, l.amount / l.quantity, host});
        c.execute(
            QStringLiteral(
                "INSERT INTO Inventory.tbPharmaCashStockCard (StockCardID, CISlip, InvoiceRef, ItemID, "
                "Quantity, Amount, Discount, DiscountLabel, IsDiscounted, CashMark, PatientName, DoctorName, "
                "CashReportDate, Shift, IsSenior, UserID, EncoderID, LocationID, HostID, TransDate) "
                "SELECT MAX(StockCardID), ?, ?, ?, ?, ?, 0, '', 0, '*', ?, '', ?, 1, 0, '1001', '1001', "
                "'20', ?, "
                "? FROM Inventory.tbInvStockcard WHERE RefNum = ?"),
            {receipt, QString::fromLatin1(l.invoice), QString::fromLatin1(l.item), l.quantity, l.amount,
             QString::fromLatin1(l.buyer), QDateTime(sold.date(), QTime(0, 0)), host, sold, receipt});
    }
}

}  // namespace hospitaldb::demo
