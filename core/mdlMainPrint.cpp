// Staging of slip lines in the print work tables, through the stored
// procedures of the Inventory database, one command per call, on the
// session's connection (PrintStaging.h does the work).

#include "core/PrintStaging.h"
#include "core/mdlMain.h"
#include "core/mdlMainProcs.h"
#include "platform/db/Connection.h"

namespace mdlMain {

// Db() as the first argument selects the overload that takes a connection; without it the call
// would come back to this function and never end. The other functions here forward in the same
// way.
void EraseCharge(const QString& strID, const QString& strIdNum, const QString& strRefNum, bool useDump) {
    EraseCharge(Db(), strID, strIdNum, strRefNum, useDump);
}

void EraseCM(const QString& strID, const QString& strIdNum, const QString& strRefNum) {
    EraseCM(Db(), strID, strIdNum, strRefNum);
}

void AppendCharge(const QString& UserID, const QString& RefNum, const QString& Description, double Quantity,
                  double monQuantity, const QString& IdNum, const QString& ItemId, double UnitPrice,
                  double Discount, double DiscountType, const QString& Dosage, const QString& Nurse,
                  const QString& SCNumber) {
    // The closing false selects the slip rows, not the preview area. Many neighbouring arguments
    // share a type, so the compiler will not notice two that are swapped; keep the order in step
    // with the function below.
    AppendCharge(Db(), UserID, RefNum, Description, Quantity, monQuantity, IdNum, ItemId, UnitPrice, Discount,
                 DiscountType, Dosage, Nurse, SCNumber, false);
}

void AppendChargeDump(const QString& UserID, const QString& RefNum, const QString& Description,
                      double Quantity, double monQuantity, const QString& IdNum, const QString& ItemId,
                      double UnitPrice, double Discount, double DiscountType, const QString& Dosage,
                      const QString& Nurse, const QString& SCNumber) {
    // Differs from AppendCharge only in the closing true, which sends the line to the preview
    // area. Erase such rows with useDump set.
    AppendCharge(Db(), UserID, RefNum, Description, Quantity, monQuantity, IdNum, ItemId, UnitPrice, Discount,
                 DiscountType, Dosage, Nurse, SCNumber, true);
}

// intQuantity is a double and may carry a fraction, whereas intQtyIssued holds whole numbers up to
// 32767.
void AppendCM(const QString& UserID, const QString& RefNum, const QString& Description, double intQuantity,
              double monQuantity, const QString& ChargeSlip, qint16 intQtyIssued, const QString& IdNum) {
    AppendCM(Db(), UserID, RefNum, Description, intQuantity, monQuantity, ChargeSlip, intQtyIssued, IdNum);
}

void DeleteCashPrint(const QString& strUserID) {
    // The source is named here, so a failure reaches the caller as "mdlMain.DeleteCashPrint".
    db::sourced(QStringLiteral("mdlMain.DeleteCashPrint"), [&] { DeleteCashPrint(Db(), strUserID); });
}

}  // namespace mdlMain
