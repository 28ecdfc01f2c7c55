#pragma once

// The stock-card line of a cash sale of a transcribed order, on a connection
// the caller names: the record of the 33 values the sale sends to
// "Inventory.dbo.Drug_AddStockCard", and its posting.  Widget-free, for the
// saves that post their lines inside their own transaction (the
// transcription sale's, cashsales/CashReceipts.h); mdlMain::AppendStockCard
// (mdlMainProcs.h) posts the same record on the session's connection.
//
// The posting procedure puts the line on the stock card (moving the stock at
// the line's location), among the cash-sale lines under its official receipt
// (Inventory.tbPharmaCashStockCard, CISlip = receiptNum), and among the
// cash-receipt rows of the calling workstation (Inventory.tbPharmaCashPrint,
// which ORPrint.rpt reads); it closes the transcribed order the line sells.

#include <QString>
#include <QVariantList>

namespace db {
class Connection;
}

namespace mdlMain {

// One cash-sale line of a transcribed order: the 33 values the sale sends,
// in the order the posting procedure takes them.  The defaults are the
// fixed values of every line.
struct CashSaleStockCard {
    QString revenueCode = QStringLiteral("PH");   // 1
    QString hospNum = QStringLiteral("CASH");     // 2
    QString idNum;                                // 3: "CASH", or the receipt number
    QString itemId;                               // 4
    QString transDate;                            // 5: today, "mm/dd/yyyy"
    QString revenueCode2 = QStringLiteral("PH");  // 6
    QString receiptNum;                           // 7: the official receipt
    double quantity = 0;                          // 8
    double qtyIssued = 0;                         // 9
    double amount = 0;                            // 10
    QString userId;                               // 11
    QString remarks;                              // 12: of the transcribed order
    QString cashMark = QStringLiteral("*");       // 13
    QString transType = QStringLiteral("D");      // 14
    QString encoder;                              // 15
    QString locationId;                           // 16
    QString targetLocationId;                     // 17
    // 18 is always "OP".
    QString value19;                            // 19: always empty
    QString requestNum;                         // 20: of the transcribed order
    QString patientType = QStringLiteral("O");  // 21
    qint16 value22 = 0;                         // 22
    qint16 sourceKind = 1;                      // 23
    QString discountLabel;                      // 24: the discount as the screen shows it
    qint16 discounted = 0;                      // 25: 1 when the line carries the discount mark
    QString patientName;                        // 26
    QString invoiceRef;                         // 27: medicine or non-medicine reference
    QString cashReportDate;                     // 28: the cash business day, "mm/dd/yyyy"
    qint16 shift = 0;                           // 29
    qint16 senior = 0;                          // 30: the senior-citizen box (0/1)
    QString discount;                           // 31: the line's discount, "########0.00"
    QString value32;                            // 32: always empty
    QString doctorName;                         // 33

    // The procedure's 33 values in its order.
    QVariantList values() const;
};

// Refuses, before anything is written, a line whose figures are not finite
// numbers, below zero, beyond their columns or beyond what the screens take
// (core/PostedFigures.h), whose texts are longer than their columns or hold
// a NUL, or whose cash business day is not a date: throws AppError naming
// the field (db::ValueCheck).
void CheckCashSaleLine(const CashSaleStockCard& line);

// Posts the line on `c`.  A failure passes on without a source.
void AppendStockCard(db::Connection& c, const CashSaleStockCard& line);

}  // namespace mdlMain
