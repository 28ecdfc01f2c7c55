#pragma once

// The staging of slip lines in the print work tables, on a connection the
// caller names: what mdlMain's print procedures (mdlMainProcs.h) do on the
// session's connection, for the saves that stage a slip's lines inside
// their own transaction without a window (the counter assessment's, say).
// Widget-free; the rules are mdlMainProcs.h's: rows kept under the caller's
// keys and the workstation, identifiers longer than their column refused
// with an error (never cut), description, nurse and senior-citizen number
// cut as the slips always cut them.  A failure passes on without a source.

#include <QString>

namespace db {
class Connection;
}

namespace mdlMain {

void EraseCharge(db::Connection& c, const QString& strID, const QString& strIdNum, const QString& strRefNum,
                 bool useDump);
void EraseCM(db::Connection& c, const QString& strID, const QString& strIdNum, const QString& strRefNum);
// One charge or assessment slip line; monQuantity is the line's amount.
// With useDump, into the preview area.
void AppendCharge(db::Connection& c, const QString& UserID, const QString& RefNum, const QString& Description,
                  double Quantity, double monQuantity, const QString& IdNum, const QString& ItemId,
                  double UnitPrice, double Discount, double DiscountType, const QString& Dosage,
                  const QString& Nurse, const QString& SCNumber, bool useDump = false);
void AppendCM(db::Connection& c, const QString& UserID, const QString& RefNum, const QString& Description,
              double intQuantity, double monQuantity, const QString& ChargeSlip, qint16 intQtyIssued,
              const QString& IdNum);
void DeleteCashPrint(db::Connection& c, const QString& strUserID);

}  // namespace mdlMain
