// Prices, discounts, accounts, items and stations, one value per call.  The
// screens do the pricing arithmetic; these only fetch.

#include "core/mdlMainLookup.h"
#include "core/mdlMainProcs.h"
#include "platform/base/VbValues.h"

namespace mdlMain {

using detail::call;
using detail::lookup;
using detail::sql;

namespace {

// The fixed prices are kept at the main pharmacy, whatever location the
// session runs at.
const QString kMainPharmacy = QStringLiteral("20");

// Rounds through vb::CCur to the four decimals of currency, so 12.34567 becomes 12.3457. Amounts
// that are prices, limits or charges go through here; rates and quantities are returned as read.
double money(const db::Recordset& rs, const QString& column) {
    return vb::CCur(rs.number(column));
}

// A price list's price rounded to two decimals through the slips' format.
double listPrice(const db::Recordset& rs, const QString& column) {
    // The price goes to text and back to a number: 12.346 becomes "12.35" and then 12.35.
    // Foundation and HMO prices therefore carry two decimals, where money() keeps four.
    return vb::CDbl(vb::Format(rs.number(column), QStringLiteral("#####00.00")));
}

// A column name cannot be a bound value, so `column` is written into the SQL text; pass only a
// fixed name from the code, never typed text. Both %1 take the same name, which is why money() can
// read the result under `column`. A Null price and a missing row both come back as 0, so the
// caller cannot tell an item without a fixed price from one that is not stocked at the main
// pharmacy.
double fixedPrice(const char* name, const QString& column, const QString& itemCode) {
    return lookup(
        name,
        sql(QStringLiteral("SELECT COALESCE(%1, 0) AS %1 FROM Inventory.tbInvent WHERE ItemID = ? AND "
                           "LocationID = ?")
                .arg(column),
            {itemCode, kMainPharmacy}),
        0.0, [&](const db::Recordset& rs) { return money(rs, column); });
}

}  // namespace

// ---- Prices and discounts.

double GetSeniorDiscount(double kind) {
    // Holds only one of the three fixed names below, which keeps it fit to be written into the SQL
    // text.
    QString column;
    // The kinds are compared exactly, and another value, 4 or 1.5 for instance, answers 0 without
    // asking the database.
    if (kind == 1)
        column = QStringLiteral("SeniorDiscount");
    else if (kind == 2)
        column = QStringLiteral("CashEmployeeDiscount");
    else if (kind == 3)
        column = QStringLiteral("CashEmployeeDiscount2");
    else
        return 0;
    // The lowest HospitalInfoID decides if the table has several rows; without the ORDER BY the
    // row chosen could vary. The aliased name Discount lets one reader serve all three columns.
    return lookup("GetSeniorDiscount",
                  sql(QStringLiteral("SELECT COALESCE(%1, 0) AS Discount FROM Patient_Data.tbHospitalInfo "
                                     "ORDER BY HospitalInfoID LIMIT 1")
                          .arg(column)),
                  0.0, [](const db::Recordset& rs) { return rs.number(QStringLiteral("Discount")); });
}

// The item code is compared by plain equality, so pass it as stored; a typed code goes through
// GetItemIdByBarcode or a similar look-up first.
bool IsItemSeniorDiscounted(const QString& itemCode) {
    return lookup("IsItemSeniorDiscounted",
                  sql(QStringLiteral("SELECT IsSeniorDiscounted FROM Inventory.tbInvMaster WHERE ItemID = ?"),
                      {itemCode}),
                  false, [](const db::Recordset& rs) {
                      // The column is not coalesced in the SQL; isSet takes a Null as false, the
                      // same answer as for an unknown item.
                      return detail::isSet(rs.field(QStringLiteral("IsSeniorDiscounted")));
                  });
}

// Text with two decimals and no leading zero below 1 (".50"); "0" when the
// slip did not charge the item.
QString GetActualAmount(const QString& chargeSlip, const QString& itemCode) {
    // The fallback "0" does not pass through the format, so it carries no decimals, unlike the
    // amount of a row that was found.
    return lookup("GetActualAmount",
                  call(QStringLiteral("Inventory.Pharma_GetActualAmount"), {chargeSlip, itemCode}),
                  QStringLiteral("0"), [](const db::Recordset& rs) {
                      return vb::Format(rs.field(QStringLiteral("Amount")), QStringLiteral("#########0.00"));
                  });
}

// GSIS members' price at the session's own location.
double GetGSISAmount(const QString& itemCode) {
    // gLocationID is read at the moment of the call, so the answer follows the session's location,
    // whereas the fixed prices below stay with kMainPharmacy.
    return lookup("GetGSISAmount",
                  call(QStringLiteral("Inventory.Pharma_GetGSISAmount"), {itemCode, gLocationID, 1}), 0.0,
                  [](const db::Recordset& rs) { return money(rs, QStringLiteral("GSISAmount")); });
}

// This and the next two differ only in the column read. The first argument has to repeat the
// function's own name, because a failure reaches the caller as "mdlMain.GetFixedPrice".
double GetFixedPrice(const QString& itemCode) {
    return fixedPrice("GetFixedPrice", QStringLiteral("FixedPrice"), itemCode);
}

double GetFixedCharge(const QString& itemCode) {
    return fixedPrice("GetFixedCharge", QStringLiteral("FixedCharge"), itemCode);
}

double GetFixedEmp(const QString& itemCode) {
    return fixedPrice("GetFixedEmp", QStringLiteral("FixedEmp"), itemCode);
}

// The values are bound by position, so the card number, item and card type must keep this order.
// No row means a discount of 0.
double GetDiscountInfo(const QString& cardNumber, const QString& itemCode, const QString& cardType) {
    return lookup("GetDiscountInfo",
                  call(QStringLiteral("Inventory.Pharma_GetDiscountInfo"), {cardNumber, itemCode, cardType}),
                  0.0, [](const db::Recordset& rs) { return rs.number(QStringLiteral("Discount")); });
}

// Answers 0 when no row comes back, so a card without purchases needs no special case in the
// caller.
double CountPurchasedItem(const QString& cardNumber, const QString& itemCode, const QString& cardType) {
    return lookup(
        "CountPurchasedItem",
        call(QStringLiteral("Inventory.sp_Pharma_CountPurchasedItem"), {cardNumber, itemCode, cardType}), 0.0,
        [](const db::Recordset& rs) { return rs.number(QStringLiteral("Quantity")); });
}

// The manufacturer's discount programme is client XEF's only; other clients
// never ask.
bool IsMDRP(const QString& itemCode) {
    // The client name is compared with letter case, and the test comes before the look-up, so
    // other clients do not send a statement at all.
    if (gClientName != QLatin1String("XEF")) return false;
    return lookup(
        "IsMDRP",
        sql(QStringLiteral("SELECT COALESCE(isMDRP, 0) AS MDRP FROM Inventory.tbInvMaster WHERE ItemID = ?"),
            {itemCode}),
        false, [](const db::Recordset& rs) { return detail::isSet(rs.field(QStringLiteral("MDRP"))); });
}

// Client KVLH prices company patients at rate B; a patient whose company
// name is blank is none.
bool IsCompanyNameBlank(const QString& accountCode) {
    // False has three meanings: another client, an account for which no row came back, or a
    // company name that is filled in. Only a row with a blank name at client KVLH answers true, so
    // do not read false as proof that the patient has a company.
    if (gClientName != QLatin1String("KVLH")) return false;
    return lookup("IsCompanyNameBlank", call(QStringLiteral("Inventory.Pharma_GetCompany"), {accountCode}),
                  false, [](const db::Recordset& rs) {
                      // text() turns a Null into the empty text, so Null, empty and all-blank
                      // names count alike.
                      return vb::Trim(detail::text(rs, QStringLiteral("Company"))).isEmpty();
                  });
}

// The location comes from the caller, not from the session, and the price is rounded to two
// decimals by listPrice(). A price of 0 can also mean that no row came back.
double GetFoundationPrice(const QString& itemCode, const QString& location) {
    return lookup("GetFoundationPrice",
                  call(QStringLiteral("Inventory.PharmaCSR_GetTeskariPrice"), {itemCode, location}), 0.0,
                  [](const db::Recordset& rs) { return listPrice(rs, QStringLiteral("TeskariPrice")); });
}

// Works as GetFoundationPrice does, with its own procedure and column.
double GetHMOPrice(const QString& itemCode, const QString& location) {
    return lookup("GetHMOPrice",
                  call(QStringLiteral("Inventory.PharmaCSR_GetHMOPrice"), {itemCode, location}), 0.0,
                  [](const db::Recordset& rs) { return listPrice(rs, QStringLiteral("HMOPrice")); });
}

// The identifier is trimmed here, so text straight from a screen field may carry blanks around it;
// the other patient look-ups below send theirs as given.
bool IsFoundationPatient(const QString& patientId) {
    return lookup("IsFoundationPatient",
                  call(QStringLiteral("Build_File.sp_Bui_GetTeskariPatient"), {vb::Trim(patientId)}), false,
                  [](const db::Recordset& rs) { return detail::isSet(rs.field(QStringLiteral("Teskari"))); });
}

// ---- Accounts, items and stations.

QString GetExecutivePackage(const QString& patientId) {
    // Empty for no row, a Null package and an empty package alike.
    return lookup("GetExecutivePackage",
                  call(QStringLiteral("Build_File.sp_Build_GetExecutivePackage"), {patientId}), QString(),
                  [](const db::Recordset& rs) { return detail::text(rs, QStringLiteral("Package")); });
}

// "AccountNum - Company"; empty when the patient has no charge account (or
// either part is missing).
QString GetAccountDisplay(const QString& patientId) {
    return lookup("GetAccountDisplay", call(QStringLiteral("Inventory.Pharma_SearchAccount"), {patientId}),
                  QString(), [](const db::Recordset& rs) {
                      const QVariant account = rs.field(QStringLiteral("AccountNum"));
                      const QVariant company = rs.field(QStringLiteral("Company"));
                      // Without this test a Null would turn into empty text and leave a dangling "
                      // - ". Only Null is caught: account "A1" with an empty but not Null company
                      // gives "A1 - ".
                      if (account.isNull() || company.isNull()) return QString();
                      return account.toString() + QStringLiteral(" - ") + company.toString();
                  });
}

QString GetStationID(const QString& patientId, const QString& referenceNumber) {
    return lookup(
        "GetStationID", call(QStringLiteral("Inventory.Pharma_GetStation"), {patientId, referenceNumber}),
        QString(), [](const db::Recordset& rs) { return detail::text(rs, QStringLiteral("StationID")); });
}

// The employees' accounts are class "S", exactly.
bool IsCompanyClassS(const QString& accountCode) {
    // A class of "s" or "S " does not count, nor does a Null, which text() makes empty; an unknown
    // account answers false too.
    return lookup(
        "IsCompanyClassS",
        sql(QStringLiteral("SELECT Class FROM Build_File.tbCoCompany WHERE AccountNum = ?"), {accountCode}),
        false, [](const db::Recordset& rs) {
            return detail::text(rs, QStringLiteral("Class")) == QLatin1String("S");
        });
}

// 0 stands for a limit of zero, a Null limit and an unknown account alike.
double GetCompanyCreditLimit(const QString& accountCode) {
    return lookup(
        "GetCompanyCreditLimit",
        sql(QStringLiteral("SELECT COALESCE(CreditLimit, 0) AS CreditLimit FROM Build_File.tbCoCompany WHERE "
                           "AccountNum = ?"),
            {accountCode}),
        0.0, [](const db::Recordset& rs) { return money(rs, QStringLiteral("CreditLimit")); });
}

double GetChargesAccount(const QString& accountCode) {
    return lookup("GetChargesAccount",
                  call(QStringLiteral("Inventory.Pharma_GetChargesAccount"), {accountCode}), 0.0,
                  [](const db::Recordset& rs) { return money(rs, QStringLiteral("Amount")); });
}

// A scanned (or typed) barcode becomes its item code as stored; anything
// else (a typed item code) comes back as it was.
QString GetItemIdByBarcode(const QString& code) {
    // An empty code is answered before the query, since it could otherwise match an item whose
    // barcode is blank and turn "nothing entered" into a real item.
    if (code.isEmpty()) return code;
    // The fallback is the code itself, so an unchanged answer does not prove that the item exists.
    // If several items share a barcode, the lowest ItemID is taken each time.
    return lookup(
        "GetItemIdByBarcode",
        sql(QStringLiteral("SELECT ItemID FROM Inventory.tbInvMaster WHERE %1 ORDER BY ItemID LIMIT 1")
                .arg(db::codeEquals(QStringLiteral("Barcode"))),
            {code}),
        code, [](const db::Recordset& rs) { return detail::text(rs, QStringLiteral("ItemID")); });
}

// A generic identifier, typed in any letter case, becomes the first item of
// that generic.
QString GetItemIdByGeneric(const QString& genericId) {
    // The same guard as for barcodes: an empty identifier must not pick up an item whose generic
    // is blank. An identifier that matches nothing comes back unchanged and is not an item code.
    if (genericId.isEmpty()) return genericId;
    return lookup(
        "GetItemIdByGeneric",
        sql(QStringLiteral("SELECT ItemID FROM Inventory.tbInvMaster WHERE %1 ORDER BY ItemID LIMIT 1")
                .arg(db::codeEquals(QStringLiteral("GenericID"))),
            {genericId}),
        genericId, [](const db::Recordset& rs) { return detail::text(rs, QStringLiteral("ItemID")); });
}

// The numbers hold blue in the high byte and red in the low one: 33023 is 0x0080FF, so blue 0,
// green 128 and red 255, which shows as orange. The class is compared as exact text, so "01" or "
// 1" gets no colour.
QString AntibioticClassColor(const QString& classId) {
    if (classId == QLatin1String("1")) return QStringLiteral("16711935");  // magenta
    if (classId == QLatin1String("2")) return QStringLiteral("16711680");  // blue
    if (classId == QLatin1String("3")) return QStringLiteral("49152");     // green
    if (classId == QLatin1String("4")) return QStringLiteral("33023");     // orange
    if (classId == QLatin1String("5")) return QStringLiteral("12583104");  // purple
    return QString();
}

// An item without a row or with a Null class reaches the same empty answer as an unknown class, so
// the caller has one case to test for no colour.
QString GetAntibioticClassColor(const QString& itemCode) {
    return lookup("GetAntibioticClassColor",
                  call(QStringLiteral("Inventory.Pharma_GetAntiBioticClass"), {itemCode}), QString(),
                  [](const db::Recordset& rs) {
                      return AntibioticClassColor(detail::text(rs, QStringLiteral("AntiBioticClassID")));
                  });
}

}  // namespace mdlMain
