#include "hospitaldb/Schema.h"
#include "hospitaldb/tables/Tables.h"

namespace hospitaldb::tables {

void addSettingsTables(Schema& s) {
    // Hospital settings, one row, maintained outside the program.  Company,
    // Address1 and Bygeneric are read without a default, so a Null there
    // fails the settings load as it always did.
    s.table(QStringLiteral("Patient_Data"), QStringLiteral("tbHospitalInfo"))
        .identity(QStringLiteral("HospitalInfoID"))
        .text(QStringLiteral("Company"), 100)
        .text(QStringLiteral("Address1"), 200)
        .flag(QStringLiteral("Bygeneric"))
        .text(QStringLiteral("ClientName"), 20)
        .flag(QStringLiteral("ExDiscCashSupply"))
        .flag(QStringLiteral("AllowZeroOnHand"))
        .flag(QStringLiteral("AllowPriceChange"))
        .flag(QStringLiteral("CompanyMarkup"))
        .flag(QStringLiteral("isPharmaOptDiscountType"))
        .flag(QStringLiteral("isValidateCardNumber"))
        .flag(QStringLiteral("isMarkUpGroup"))
        .flag(QStringLiteral("isEmpOutPrice"))
        .text(QStringLiteral("PHECartLocID"), 10)
        .dbl(QStringLiteral("SeniorDiscount"))
        .dbl(QStringLiteral("CashEmployeeDiscount"))
        .dbl(QStringLiteral("CashEmployeeDiscount2"))
        .integer(QStringLiteral("PHCSRIdleTime"));

    // Pharmacy settings, one row.
    s.table(QStringLiteral("Inventory"), QStringLiteral("tbHospitalInfo"))
        .identity(QStringLiteral("HospitalInfoID"))
        .flag(QStringLiteral("isSocializePricing"))
        .flag(QStringLiteral("isOPDPrice"))
        .smallInt(QStringLiteral("MaximumReceiptEntry"))
        .flag(QStringLiteral("isEmpCreditLimit"))
        .flag(QStringLiteral("isVatExempt"))
        .flag(QStringLiteral("ShowColorAntibioticClass"))
        .flag(QStringLiteral("PreNumberAssessment"))
        .flag(QStringLiteral("PresetDiscPercent"))
        .smallInt(QStringLiteral("DefaultDiscount"))
        .flag(QStringLiteral("ExcludeNonSenior"))
        .flag(QStringLiteral("isSeparateER"))
        .flag(QStringLiteral("IsPharmaPackageRequest"))
        .flag(QStringLiteral("IsTeskari"))
        .flag(QStringLiteral("IsEmployeeDiscountPH"))
        .dbl(QStringLiteral("GSISMember"))
        .dbl(QStringLiteral("GSISDependent"))
        .flag(QStringLiteral("IsHasValidation"))
        .flag(QStringLiteral("IsCheckBarCode"))
        .flag(QStringLiteral("IsHasHMOMarkup"))
        .flag(QStringLiteral("IsHasAutoDetectShift"));

    // Hospital-wide discount percentages (20 = 20 %), one row.
    s.table(QStringLiteral("Inventory"), QStringLiteral("tbPharmaDiscountType"))
        .dbl(QStringLiteral("SeniorCitizen"))
        .dbl(QStringLiteral("Cash"))
        .dbl(QStringLiteral("Employee"))
        .dbl(QStringLiteral("VAT"));

    // Keyed switches: a non-zero KeyValue is on; Null, 0 or no row is off.
    s.table(QStringLiteral("Inventory"), QStringLiteral("tbPharmaSwitch"))
        .text(QStringLiteral("IDKey"), 20)
        .notNull()
        .dbl(QStringLiteral("KeyValue"))
        .key({QStringLiteral("IDKey")});

    // The nine rights of each user; no row means no rights.
    s.table(QStringLiteral("Inventory"), QStringLiteral("tbPharmaUserSettings"))
        .text(QStringLiteral("EmployeeID"), 15)
        .notNull()
        .flag(QStringLiteral("canManualPosting"))
        .flag(QStringLiteral("canProcessRequest"))
        .flag(QStringLiteral("canUnitDose"))
        .flag(QStringLiteral("canReturned"))
        .flag(QStringLiteral("canCorrection"))
        .flag(QStringLiteral("canViewPostedMeds"))
        .flag(QStringLiteral("canDrugInquiry"))
        .flag(QStringLiteral("canVerification"))
        .flag(QStringLiteral("canViewReport"))
        .key({QStringLiteral("EmployeeID")})
        .codeKey(QStringLiteral("EmployeeID"));

    // The hospital's password table, shared with its other programs: one row
    // per employee and department.  Password holds the enciphered text
    // exactly as the cipher wrote it (it may hold blanks).
    s.table(QStringLiteral("password"), QStringLiteral("tbpasswordmain"))
        .text(QStringLiteral("EmployeeId"), 15)
        .notNull()
        .text(QStringLiteral("departmentid"), 2)
        .notNull()
        .text(QStringLiteral("Password"), 64)
        .text(QStringLiteral("Name"), 80)
        .text(QStringLiteral("Position"), 50)
        .text(QStringLiteral("Rights"), 20)
        .text(QStringLiteral("Right_Code1"), 1)
        .text(QStringLiteral("Right_Code2"), 1)
        .flag(QStringLiteral("CanUserSettings"))
        .key({QStringLiteral("EmployeeId"), QStringLiteral("departmentid")})
        .codeKey(QStringLiteral("EmployeeId"), {QStringLiteral("departmentid")});
}

}  // namespace hospitaldb::tables
