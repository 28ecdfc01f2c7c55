/*
 * Copies the hospital's settings rows from the database into the module variables of mdlMain. A
 * loader that finds no row returns before its first assignment, so the variables keep what they
 * held. Null is dealt with in one of two places: by COALESCE in the statement, or by the small
 * helpers below where the raw columns are selected. During start-up Main runs LoadHospitalInfo
 * twice, then LoadDiscountTypes and LoadPharmaSettings. GetPharmaSwitch stores nothing and only
 * answers its caller, LoadHospitalInfo among them.
 */
#include "core/mdlMainSettings.h"

#include "core/mdlMain.h"
#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"

namespace mdlMain {

namespace {

// A text column read without a Null default: a Null fails the read, as
// assigning Null to a string always did.
QString textOf(const db::Recordset& rs, const QString& column) {
    const QVariant v = rs.field(column);
    // Only Null is refused: an empty Company passes and gives an empty name. The source is blank
    // because the helper does not know which loader called it; db::sourced around the loader names
    // it.
    if (v.isNull()) throw AppError(QString(), QStringLiteral("Invalid use of Null"), vbErrInvalidUseOfNull);
    return v.toString();
}

// Option columns: Null is 0 (False), anything else converts to the type.
bool flagOf(const db::Recordset& rs, const QString& column) {
    const QVariant v = rs.field(column);
    // Null is tested first, so the conversion never has to deal with it.
    return v.isNull() ? false : vb::CBool(v);
}
// For whole-number options. The result has 16 bits, so a value must fit -32768 to 32767 and cannot
// keep a fraction.
qint16 shortOf(const db::Recordset& rs, const QString& column) {
    const QVariant v = rs.field(column);
    return v.isNull() ? qint16(0) : vb::CInt(v);
}
// For rates, which may have a fraction: 12.5 stays 12.5 here, where shortOf could not hold it.
double doubleOf(const db::Recordset& rs, const QString& column) {
    const QVariant v = rs.field(column);
    return v.isNull() ? 0.0 : vb::CDbl(v);
}

}  // namespace

bool LoadHospitalInfo() {
    return db::sourced(QStringLiteral("mdlMain.LoadHospitalInfo"), [] {
        // The server date the statement has always selected is not used.
        db::Recordset rs = Db().query(QStringLiteral(
            "SELECT Bygeneric AS Bygeneric, Company AS Company, Address1 AS Address, "
            "COALESCE(ClientName, '') AS ClientName, COALESCE(ExDiscCashSupply, 0) AS ExDiscCashSupply, "
            "COALESCE(AllowZeroOnHand, 0) AS AllowZeroOnHand, COALESCE(AllowPriceChange, 0) AS "
            "AllowPriceChange, "
            "COALESCE(CompanyMarkup, 0) AS CompanyMarkup, "
            "COALESCE(isPharmaOptDiscountType, 0) AS isPharmaOptDiscountType, "
            "COALESCE(isValidateCardNumber, 0) AS isValidateCardNumber, COALESCE(isMarkUpGroup, 0) AS "
            "isMarkUpGroup, "
            "COALESCE(isEmpOutPrice, 0) AS isEmpOutPrice, COALESCE(PHECartLocID, '20') AS PHECartLocID "
            "FROM Patient_Data.tbHospitalInfo ORDER BY HospitalInfoID LIMIT 1"));
        // Main ignores this result on its first call and ends the start-up on it at the second.
        if (rs.eof()) return false;
        // The values are assigned one by one, so a Null Address raises its error when the name has
        // already been replaced.
        gHospitalName = textOf(rs, QStringLiteral("Company"));
        gHospitalAddress = textOf(rs, QStringLiteral("Address"));
        // Main appends this to the report folder to form gClientReportPath, so it must be loaded
        // before that path is built.
        gClientName = textOf(rs, QStringLiteral("ClientName"));
        gExDiscCashSupply = vb::CBool(rs.field(QStringLiteral("ExDiscCashSupply")));
        gAllowZeroOnHand = vb::CBool(rs.field(QStringLiteral("AllowZeroOnHand")));
        gAllowPriceChange = vb::CBool(rs.field(QStringLiteral("AllowPriceChange")));
        gCompanyMarkup = vb::CBool(rs.field(QStringLiteral("CompanyMarkup")));
        gPharmaOptDiscountType = vb::CBool(rs.field(QStringLiteral("isPharmaOptDiscountType")));
        gValidateCardNumber = vb::CBool(rs.field(QStringLiteral("isValidateCardNumber")));
        gMarkUpGroup = vb::CBool(rs.field(QStringLiteral("isMarkUpGroup")));
        gEmpOutPrice = vb::CBool(rs.field(QStringLiteral("isEmpOutPrice")));
        // Main picks the drug picker's mode from this flag straight after its first call, before
        // InitComponents connects the picker.
        gByGeneric = vb::CBool(rs.field(QStringLiteral("Bygeneric")));
        // The column is selected every time, with '20' standing in for Null, but stored only while
        // the switch is on. With the switch off, gPHECartLocID keeps its earlier value.
        if (GetPharmaSwitch(QStringLiteral("1"))) gPHECartLocID = textOf(rs, QStringLiteral("PHECartLocID"));
        return true;
    });
}

void LoadDiscountTypes() {
    db::sourced(QStringLiteral("mdlMain.LoadDiscountTypes"), [] {
        db::Recordset rs = Db().query(QStringLiteral(
            "SELECT COALESCE(SeniorCitizen, 0) AS SeniorCitizen, COALESCE(Cash, 0) AS Cash, "
            "COALESCE(Employee, 0) AS Employee, COALESCE(VAT, 0) AS VAT FROM Inventory.tbPharmaDiscountType "
            "LIMIT 1"));
        if (rs.eof()) return;
        // The statement has already turned Null into 0, so these columns are converted without
        // doubleOf.
        gDiscSenior = vb::CDbl(rs.field(QStringLiteral("SeniorCitizen")));
        gDiscCash = vb::CDbl(rs.field(QStringLiteral("Cash")));
        gDiscEmployee = vb::CDbl(rs.field(QStringLiteral("Employee")));
        gVATRate = vb::CDbl(rs.field(QStringLiteral("VAT")));
    });
}

void LoadPharmaSettings() {
    db::sourced(QStringLiteral("mdlMain.LoadPharmaSettings"), [] {
        db::Recordset rs = Db().query(
            QStringLiteral("SELECT * FROM Inventory.tbHospitalInfo ORDER BY HospitalInfoID LIMIT 1"));
        if (rs.eof()) return;
        // SELECT * brings the columns as stored, Nulls included, so each one goes through a
        // helper. A column added here needs the same.
        gSocializePricing = flagOf(rs, QStringLiteral("isSocializePricing"));
        gOPDPrice = flagOf(rs, QStringLiteral("isOPDPrice"));
        gMaxReceiptEntry = shortOf(rs, QStringLiteral("MaximumReceiptEntry"));
        gEmpCreditLimit = flagOf(rs, QStringLiteral("isEmpCreditLimit"));
        gVatExempt = flagOf(rs, QStringLiteral("isVatExempt"));
        gShowColorAntibiotic = flagOf(rs, QStringLiteral("ShowColorAntibioticClass"));
        gPreNumberAssessment = flagOf(rs, QStringLiteral("PreNumberAssessment"));
        gPresetDiscPercent = flagOf(rs, QStringLiteral("PresetDiscPercent"));
        gDefaultDiscount = shortOf(rs, QStringLiteral("DefaultDiscount"));
        gExcludeNonSenior = flagOf(rs, QStringLiteral("ExcludeNonSenior"));
        gSeparateER = flagOf(rs, QStringLiteral("isSeparateER"));
        gPharmaPackageRequest = flagOf(rs, QStringLiteral("IsPharmaPackageRequest"));
        gIsTeskari = flagOf(rs, QStringLiteral("IsTeskari"));
        gEmployeeDiscountPH = flagOf(rs, QStringLiteral("IsEmployeeDiscountPH"));
        // LoadGSISRates reads the same two columns into a different pair of variables; a change to
        // one pair does not reach the other.
        gGSISMemberRate = doubleOf(rs, QStringLiteral("GSISMember"));
        gGSISDependentRate = doubleOf(rs, QStringLiteral("GSISDependent"));
        gHasValidation = flagOf(rs, QStringLiteral("IsHasValidation"));
        gCheckBarCode = flagOf(rs, QStringLiteral("IsCheckBarCode"));
        gHasHMOMarkup = flagOf(rs, QStringLiteral("IsHasHMOMarkup"));
        gAutoDetectShift = flagOf(rs, QStringLiteral("IsHasAutoDetectShift"));
    });
}

bool GetPharmaSwitch(const QString& key) {
    return db::sourced(QStringLiteral("mdlMain.GetPharmaSwitch"), [&] {
        db::Recordset rs = Db().query(QStringLiteral("SELECT COALESCE(KeyValue, 0) AS KeyValue "
                                                     "FROM Inventory.tbPharmaSwitch WHERE IDKey = ? LIMIT 1"),
                                      {key});
        // The row test must come first: with no row, && stops before the field is read.
        return !rs.eof() && vb::CBool(rs.field(QStringLiteral("KeyValue")));
    });
}

void LoadGSISRates() {
    db::sourced(QStringLiteral("mdlMain.LoadGSISRates"), [] {
        db::Recordset rs = Db().query(QStringLiteral(
            "SELECT COALESCE(GSISDependent, 0) AS Dependent, COALESCE(GSISMember, 0) AS Member "
            "FROM Inventory.tbHospitalInfo ORDER BY HospitalInfoID LIMIT 1"));
        if (rs.eof()) return;
        // Refreshes this pair alone; gGSISMemberRate and gGSISDependentRate stay as
        // LoadPharmaSettings left them.
        gGSISDependent = vb::CDbl(rs.field(QStringLiteral("Dependent")));
        gGSISMember = vb::CDbl(rs.field(QStringLiteral("Member")));
    });
}

}  // namespace mdlMain
