#include "hospitaldb/demo/Demo.h"
#include "platform/base/PasswordCipher.h"
#include "platform/db/Connection.h"

namespace hospitaldb::demo {

void fillSettings(db::Connection& c, const Options& o) {
    c.execute(QStringLiteral("INSERT INTO Patient_Data.tbHospitalInfo (Company, Address1, Bygeneric, ClientName, "
                             "ExDiscCashSupply, AllowZeroOnHand, AllowPriceChange, CompanyMarkup, "
                             "isPharmaOptDiscountType, isValidateCardNumber, isMarkUpGroup, isEmpOutPrice, "
                             "PHECartLocID, SeniorDiscount, CashEmployeeDiscount, CashEmployeeDiscount2, "
                             "PHCSRIdleTime) VALUES (?, ?, 0, '', 0, 0, 1, 0, 0, 0, 0, 0, NULL, 20, 10, 5, ?)"),
              {QStringLiteral("San Isidro General Hospital"),
               QStringLiteral("1180 Rizal Avenue, Sta. Cruz, Manila"), 300});

    c.execute(QStringLiteral("INSERT INTO Inventory.tbHospitalInfo (isSocializePricing, isOPDPrice, "
                             "MaximumReceiptEntry, isEmpCreditLimit, isVatExempt, ShowColorAntibioticClass, "
                             "PreNumberAssessment, PresetDiscPercent, DefaultDiscount, ExcludeNonSenior, "
                             "isSeparateER, IsPharmaPackageRequest, IsTeskari, IsEmployeeDiscountPH, GSISMember, "
                             "GSISDependent, IsHasValidation, IsCheckBarCode, IsHasHMOMarkup, IsHasAutoDetectShift) "
                             "VALUES (0, 0, 15, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 10, 5, 0, 0, 0, 0)"));

    c.execute(QStringLiteral("INSERT INTO Inventory.tbPharmaDiscountType (SeniorCitizen, Cash, Employee, VAT) "
                             "VALUES (20, 5, 10, 12)"));
    c.execute(QStringLiteral("INSERT INTO Inventory.tbPharmaSwitch (IDKey, KeyValue) VALUES ('1', 0)"));

    for (const DemoUser& u : users()) {
        const QString id = QString::fromLatin1(u.employeeId);
        c.execute(QStringLiteral("INSERT INTO password.tbpasswordmain (EmployeeId, departmentid, Password, Name, "
                                 "Position, Rights, Right_Code1, Right_Code2, CanUserSettings) "
                                 "VALUES (?, '15', ?, ?, ?, ?, ?, ?, ?)"),
                  {id,
                   modEncryption::PasswordCipher(QStringLiteral("E"), o.cipherKey, QString::fromLatin1(u.password),
                                                 o.cipherSeed),
                   QString::fromLatin1(u.name), QString::fromLatin1(u.position),
                   u.supervisor ? QStringLiteral("AS") : QStringLiteral("A"),
                   u.supervisor ? QStringLiteral("A") : QString(), u.supervisor ? QStringLiteral("S") : QString(),
                   u.supervisor ? 1 : 0});
        c.execute(QStringLiteral("INSERT INTO Inventory.tbPharmaUserSettings (EmployeeID, canManualPosting, "
                                 "canProcessRequest, canUnitDose, canReturned, canCorrection, canViewPostedMeds, "
                                 "canDrugInquiry, canVerification, canViewReport) "
                                 "VALUES (?, 1, 1, 1, 1, ?, 1, 1, ?, 1)"),
                  {id, u.supervisor ? 1 : 0, u.supervisor ? 1 : 0});
    }
}

}  // namespace hospitaldb::demo
