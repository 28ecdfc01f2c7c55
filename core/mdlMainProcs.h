#pragma once

// The shared procedures of mdlMain that every charge screen calls: print
// staging, stock-card posting of cash sales, document-number checks, grid
// procedures, patient billing-state checks and the price, discount,
// account, item and station look-ups.
//
// Every procedure runs on the session's connection (mdlMain::Db()).  A
// database failure passes on to the caller as an AppError whose source is
// the procedure ("mdlMain.OkeyCharge"); the caller reports it and abandons
// its operation.  Look-ups answer their default when no row comes back.

#include <QString>
#include <functional>

#include "core/CashSaleStockCard.h"
#include "platform/db/NumberCounter.h"

namespace db {
class Save;
}

namespace ui {
class FlexGrid;
}

namespace mdlMain {

// ---- Print staging.  Each call commits by itself.  Rows are kept under the
// caller's keys (user, patient, document) and the workstation that staged
// them; an erase removes only that workstation's rows under those keys.
// Identifiers longer than their column (user 64, document, patient and item
// 20 characters) are refused with an error, never cut; description, nurse
// and senior-citizen number are cut as the slips always cut them.

// Erases the charge-slip rows (the preview area's when useDump).
void EraseCharge(const QString& strID, const QString& strIdNum, const QString& strRefNum, bool useDump);
void EraseCM(const QString& strID, const QString& strIdNum, const QString& strRefNum);
// One charge or assessment slip line; monQuantity is the line's amount.
void AppendCharge(const QString& UserID, const QString& RefNum, const QString& Description, double Quantity,
                  double monQuantity, const QString& IdNum, const QString& ItemId, double UnitPrice,
                  double Discount, double DiscountType, const QString& Dosage, const QString& Nurse,
                  const QString& SCNumber);
// The same line into the preview area.
void AppendChargeDump(const QString& UserID, const QString& RefNum, const QString& Description,
                      double Quantity, double monQuantity, const QString& IdNum, const QString& ItemId,
                      double UnitPrice, double Discount, double DiscountType, const QString& Dosage,
                      const QString& Nurse, const QString& SCNumber);
// One credit-memo or adjustment-slip line.
void AppendCM(const QString& UserID, const QString& RefNum, const QString& Description, double intQuantity,
              double monQuantity, const QString& ChargeSlip, qint16 intQtyIssued, const QString& IdNum);
// Clears the cash-receipt rows of a workstation (its identity).
void DeleteCashPrint(const QString& strUserID);

// ---- Stock card.

// Posts a cash-sale line of a transcribed order (CashSaleStockCard.h) on the
// session's connection: stock card, cash-sale line, the workstation's
// receipt row.
void AppendStockCard(const CashSaleStockCard& line);

// Whether the charge slip already has stock-card lines (client XEF asks
// its own procedure).  The number is checked trimmed.
bool IsChargeSlipUsed(const QString& RefNum);
// Whether the credit memo or adjustment slip already has stock-card lines.
bool IsCreditMemoUsed(const QString& CMNum);

// The number protocol of the saving screens: the counter's next number
// whose document has no stock-card lines yet, claimed for this save with the
// counter row locked and the counter moved past it (db::claimNumber).  The
// FIRST statement of the save's transaction; the save does not advance the
// counter again after its lines, and a failed save gives the number back.  A
// series whose next db::kMaxNumberTries numbers are all used stops the save
// with an error.  Returns the number as the counter's format gives it.
QString TakeChargeSlipNumber(const db::NumberCounter& counter);
// Credit memos and adjustment slips are checked against one column.
QString TakeCreditMemoNumber(const db::NumberCounter& counter);

// What cancelling a request line came to.
enum class CancelOutcome {
    Cancelled,    // the open line was cancelled
    NothingOpen,  // the patient has no such line open: nothing changed
    Failed,       // the database refused: shown to the user, nothing changed
};
// Cancels one request line at once (patient, "PH", item code, employee
// code; kind 0 a nurse request, 1 a take-home medicine, 2 a refill),
// whatever the client.  A nurse request's or a refill's number, when given,
// names the very line, so that a line whose item the pharmacist replaced,
// or a second request of the same item, is cancelled as the line the
// screen shows.  A failure is
// shown in a "Message" box and the caller carries on.
CancelOutcome CancelNursingRequest(const QString& patient, const QString& department, const QString& item,
                                   const QString& user, qint16 kind,
                                   const QString& requestNumber = QString());

// ---- Grid procedures.

// The selection colours of a list with (true) or without the focus.
void SetGridFocusColor(ui::FlexGrid& grid, bool hasFocus);
// The sum of the numeric cells of a column from firstRow to the last row.
double GetGridColumnTotal(const ui::FlexGrid& grid, qint16 column, qint16 firstRow);
// Whether a row other than the current one holds the value in the column
// (both trimmed, letter case counts).
bool IsDuplicateInGrid(const ui::FlexGrid& grid, qint16 column, const QString& value, qint16 firstRow);

// ---- Patient billing-state checks.
bool IssuedUnitDose(const QString& IdNum, const QString& ItemID);
bool OkeyCharge(const QString& admissionNumber);
bool OkeyChargeOPD(const QString& visitNumber);
bool IsBillingDateToday(const QString& admissionNumber);
bool IsCleared(const QString& admissionNumber);
bool IsDischarged(const QString& admissionNumber);
bool IsIPChargeAllowed(const QString& admissionNumber);
bool IsOPDAdmittedToday(const QString& visitNumber);
bool HasOPLateCharges(const QString& visitNumber);
bool IsOPBillClosed(const QString& visitNumber);
// IsDischarged, IsIPChargeAllowed and HasOPLateCharges asked among a
// save's reads (db::Save::read, on the save's connection): what each
// answers once the save sent its reads.
std::function<bool()> IsDischarged(db::Save& save, const QString& admissionNumber);
std::function<bool()> IsIPChargeAllowed(db::Save& save, const QString& admissionNumber);
std::function<bool()> HasOPLateCharges(db::Save& save, const QString& visitNumber);
QString GetIdNumByRefNum(const QString& RefNum);

// ---- Price and discount look-ups.  Money comes back as currency (four
// decimals).
double GetSeniorDiscount(double kind);  // 1 senior citizens, 2 cash employees, 3 second employee rate
bool IsItemSeniorDiscounted(const QString& itemCode);
QString GetActualAmount(const QString& chargeSlip, const QString& itemCode);
double GetGSISAmount(const QString& itemCode);
double GetFixedPrice(const QString& itemCode);
double GetFixedCharge(const QString& itemCode);
double GetFixedEmp(const QString& itemCode);
double GetDiscountInfo(const QString& cardNumber, const QString& itemCode, const QString& cardType);
double CountPurchasedItem(const QString& cardNumber, const QString& itemCode, const QString& cardType);
bool IsMDRP(const QString& itemCode);
bool IsCompanyNameBlank(const QString& accountCode);
double GetFoundationPrice(const QString& itemCode, const QString& location);
double GetHMOPrice(const QString& itemCode, const QString& location);
bool IsFoundationPatient(const QString& patientId);

// ---- Account, item and station look-ups.
QString GetExecutivePackage(const QString& patientId);
QString GetAccountDisplay(const QString& patientId);
QString GetStationID(const QString& patientId, const QString& referenceNumber);
bool IsCompanyClassS(const QString& accountCode);
double GetCompanyCreditLimit(const QString& accountCode);
double GetChargesAccount(const QString& accountCode);
QString GetItemIdByBarcode(const QString& code);
QString GetItemIdByGeneric(const QString& genericId);
// The colour that marks an antibiotic's class in the entry grids, as the
// decimal text of a Windows colour number (0x00BBGGRR); empty for no class.
QString GetAntibioticClassColor(const QString& itemCode);
// The same for a class ("1" to "5") already read.
QString AntibioticClassColor(const QString& classId);

}  // namespace mdlMain
