#include "hospitaldb/Database.h"
#include "hospitaldb/demo/Demo.h"
#include "platform/db/Connection.h"

namespace hospitaldb::demo {

void fillSettings(db::Connection& c, const Options& o) {
    // Client QOJ: the work queues offer the wards' unit doses, and the posting
    // menu charges client companies' medicines at a mark-up.  The counter
    // offers its discount types as option buttons and honours the
    // manufacturers' discount cards, which it checks against the cards
    // registered.
    c.execute(
        QStringLiteral("INSERT INTO Patient_Data.tbHospitalInfo (Company, Address1, Bygeneric, ClientName, "
                       "ExDiscCashSupply, AllowZeroOnHand, AllowPriceChange, CompanyMarkup, "
                       "isPharmaOptDiscountType, isValidateCardNumber, isMarkUpGroup, isEmpOutPrice, "
                       "PHECartLocID, SeniorDiscount, CashEmployeeDiscount, CashEmployeeDiscount2, "
                       "PHCSRIdleTime) VALUES (?, ?, 0, 'QOJ', 0, 0, 1, 1, 1, 1, 0, 0, NULL, 20, 10, 5, ?)"),
        {QStringLiteral("San Isidro General Hospital"),
         QStringLiteral("1180 Rizal Avenue, Sta. Cruz, Manila"), 300});

    c.execute(QStringLiteral(
        "INSERT INTO Inventory.tbHospitalInfo (isSocializePricing, isOPDPrice, "
        "MaximumReceiptEntry, isEmpCreditLimit, isVatExempt, ShowColorAntibioticClass, "
        "PreNumberAssessment, PresetDiscPercent, DefaultDiscount, ExcludeNonSenior, "
        "isSeparateER, IsPharmaPackageRequest, IsTeskari, IsEmployeeDiscountPH, GSISMember, "
        "GSISDependent, IsHasValidation, IsCheckBarCode, IsHasHMOMarkup, IsHasAutoDetectShift) "
        "VALUES (0, 0, 15, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 10, 5, 0, 0, 0, 0)"));

    c.execute(
        QStringLiteral("INSERT INTO Inventory.tbPharmaDiscountType (SeniorCitizen, Cash, Employee, VAT) "
                       "VALUES (20, 5, 10, 12)"));
    c.execute(QStringLiteral("INSERT INTO Inventory.tbPharmaSwitch (IDKey, KeyValue) VALUES ('1', 0)"));

    for (const DemoUser& u : users()) {
        hospitaldb::Employee e;
        e.id = QString::fromLatin1(u.employeeId);
        e.name = QString::fromLatin1(u.name);
        e.position = QString::fromLatin1(u.position);
        e.password = QString::fromLatin1(u.password);
        e.supervisor = u.supervisor;
        // Corrections and verification are the supervisor's.
        QStringList rights;
        for (const QString& right : hospitaldb::rightNames())
            if (u.supervisor ||
                (right != QLatin1String("canCorrection") && right != QLatin1String("canVerification")))
                rights << right;
        e.rights = rights;
        hospitaldb::addEmployee(c, e, o.cipherKey, o.cipherSeed);
    }
}

}  // namespace hospitaldb::demo
