/*
 * Sends slip lines to the print staging procedures of the Inventory database and erases them
 * again, one procedure call per function. Each function builds a command on the connection it is
 * given, binds the parameters and executes last, so a key refused for its length throws before
 * anything is sent. No state is kept between calls and no transaction is begun or committed here;
 * that stays with the caller. The charge functions pick a normal or a dump procedure by useDump,
 * so appending and erasing one slip need the same flag.
 */
#include "core/PrintStaging.h"

#include "platform/base/AppError.h"
#include "platform/db/Procedures.h"

namespace mdlMain {

namespace {

// Widths of the keys the rows are staged under.  The user key holds an
// employee code or a workstation identity; document numbers grow past ten
// characters (assessment numbers have no bound, some clients' slips keep
// seven digits), so both are kept wider than the slips ever showed them.
constexpr int kUserWidth = 64;
constexpr int kKeyWidth = 20;
constexpr int kDosageWidth = 35;

// A key that does not fit its column is refused: cutting it would stage the
// line under another slip's key.
QString fitted(const char* parameter, const QString& value, int width) {
    // A value of exactly the full width passes: with a width of 20, a 20-character key is returned
    // unchanged and a 21-character key throws. An empty value passes too.
    if (value.size() > width)
        throw AppError(QString(), QStringLiteral("The value %1 of %2 is longer than %3 characters.")
                                      .arg(quoteTyped(value), QLatin1String(parameter))
                                      .arg(width));
    return value;
}

// Serves both erase functions, whose procedures spell the slip number parameter differently.
// refParameter both binds the value and names it in the refusal message.
void erase(db::Connection& c, const QString& procedure, const char* refParameter, const QString& strID,
           const QString& strIdNum, const QString& strRefNum) {
    db::Command cmd(c, procedure);
    cmd.text(QStringLiteral("@strID"), fitted("@strID", strID, kUserWidth), kUserWidth)
        .text(QStringLiteral("@strIdNum"), fitted("@strIdNum", strIdNum, kKeyWidth), kKeyWidth)
        .text(QLatin1String(refParameter), fitted(refParameter, strRefNum, kKeyWidth), kKeyWidth);
    cmd.execute();
}

}  // namespace

void EraseCharge(db::Connection& c, const QString& strID, const QString& strIdNum, const QString& strRefNum,
                 bool useDump) {
    erase(c,
          useDump ? QStringLiteral("Inventory.dbo.Pharma_EraseCharge_Dump")
                  : QStringLiteral("Inventory.dbo.Pharma_EraseCharge"),
          "@strRefnum", strID, strIdNum, strRefNum);
}

void EraseCM(db::Connection& c, const QString& strID, const QString& strIdNum, const QString& strRefNum) {
    erase(c, QStringLiteral("Inventory.dbo.Pharma_EraseCM"), "@strRefNum", strID, strIdNum, strRefNum);
}

// Keys and dosage are refused when too long, but description, nurse and SCNumber are cut to 200,
// 100 and 20 characters without an error: a 230-character description loses its last 30. Quantity
// goes as a double although its parameter is named @intQuantity.
void AppendCharge(db::Connection& c, const QString& UserID, const QString& RefNum, const QString& Description,
                  double Quantity, double monQuantity, const QString& IdNum, const QString& ItemId,
                  double UnitPrice, double Discount, double DiscountType, const QString& Dosage,
                  const QString& Nurse, const QString& SCNumber, bool useDump) {
    db::Command cmd(c, useDump ? QStringLiteral("Inventory.dbo.Pharma_AppendCharge_dump")
                               : QStringLiteral("Inventory.dbo.Pharma_AppendCharge"));
    cmd.text(QStringLiteral("@strUserID"), fitted("@strUserID", UserID, kUserWidth), kUserWidth)
        .text(QStringLiteral("@strRefNum"), fitted("@strRefNum", RefNum, kKeyWidth), kKeyWidth)
        .text(QStringLiteral("@strDescription"), Description.left(200), 200)
        .dbl(QStringLiteral("@intQuantity"), Quantity)
        .money(QStringLiteral("@monQuantity"), monQuantity)
        .text(QStringLiteral("@strIdNum"), fitted("@strIdNum", IdNum, kKeyWidth), kKeyWidth)
        .text(QStringLiteral("@strItemId"), fitted("@strItemId", ItemId, kKeyWidth), kKeyWidth)
        .money(QStringLiteral("@monUnitPrice"), UnitPrice)
        .money(QStringLiteral("@monDiscount"), Discount)
        .money(QStringLiteral("@monDiscountType"), DiscountType)
        .text(QStringLiteral("@Dosage"), fitted("@Dosage", Dosage, kDosageWidth), kDosageWidth)
        .text(QStringLiteral("@Nurse"), Nurse.left(100), 100)
        .text(QStringLiteral("@SCNumber"), SCNumber.left(20), 20);
    cmd.execute();
}

// The description is cut at 90 characters here, not at the 200 of a charge line, and the line
// carries two slip keys, RefNum and ChargeSlip, each held to 20. intQtyIssued is a 16-bit number,
// so the caller must make sure the count is at most 32767 before passing it.
void AppendCM(db::Connection& c, const QString& UserID, const QString& RefNum, const QString& Description,
              double intQuantity, double monQuantity, const QString& ChargeSlip, qint16 intQtyIssued,
              const QString& IdNum) {
    db::Command cmd(c, QStringLiteral("Inventory.dbo.Pharma_AppendCM"));
    cmd.text(QStringLiteral("@strUserID"), fitted("@strUserID", UserID, kUserWidth), kUserWidth)
        .text(QStringLiteral("@strRefNum"), fitted("@strRefNum", RefNum, kKeyWidth), kKeyWidth)
        .text(QStringLiteral("@strDescription"), Description.left(90), 90)
        .dbl(QStringLiteral("@intQuantity"), intQuantity)
        .money(QStringLiteral("@monQuantity"), monQuantity)
        .text(QStringLiteral("@strChargeSlip"), fitted("@strChargeSlip", ChargeSlip, kKeyWidth), kKeyWidth)
        .integer(QStringLiteral("@intQtyIssued"), intQtyIssued)
        .text(QStringLiteral("@strIdNum"), fitted("@strIdNum", IdNum, kKeyWidth), kKeyWidth);
    cmd.execute();
}

// Only the user key is sent, so a caller cannot narrow the deletion to one slip.
void DeleteCashPrint(db::Connection& c, const QString& strUserID) {
    db::Command cmd(c, QStringLiteral("Inventory.dbo.Pharma_DeleteCashPrint"));
    cmd.text(QStringLiteral("@strUserID"), fitted("@strUserID", strUserID, kUserWidth), kUserWidth);
    cmd.execute();
}

}  // namespace mdlMain
