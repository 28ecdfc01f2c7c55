#include "hospitaldb/Schema.h"
#include "hospitaldb/tables/Tables.h"

namespace hospitaldb::tables {

// Reference files of Build_File that the pharmacy reads.
void addReferenceTables(Schema& s) {
    // Company and charge accounts.  Class "S" marks the employees' accounts,
    // "F" the accounts their fringe benefits are charged to; OutPrice
    // accounts are charged at out-patient prices.
    s.table(QStringLiteral("Build_File"), QStringLiteral("tbCoCompany"))
        .text(QStringLiteral("AccountNum"), 20)
        .notNull()
        .text(QStringLiteral("Company"), 100)
        .text(QStringLiteral("Address"), 200)
        .text(QStringLiteral("Class"), 1)
        // Business class of the account (Build_File.tbCoBusinessClass.Code).
        .text(QStringLiteral("BusinessClass"), 10)
        .money(QStringLiteral("CreditLimit"))
        .flag(QStringLiteral("OutPrice"))
        .key({QStringLiteral("AccountNum")})
        .index({QStringLiteral("Company")})
        // The companies of a business class (the employees' medicines of
        // one class).
        .index({QStringLiteral("BusinessClass")});

    // Nursing stations; Status "A" is active.  IsEmergencyRoom marks the
    // stations of the emergency room, whose requests the pharmacy can list
    // apart from the other out-patients' (the separate-ER option).
    s.table(QStringLiteral("Build_File"), QStringLiteral("tbCoStation"))
        .text(QStringLiteral("StationID"), 10)
        .notNull()
        .text(QStringLiteral("Station"), 50)
        .text(QStringLiteral("Status"), 1)
        .flag(QStringLiteral("IsEmergencyRoom"))
        .key({QStringLiteral("StationID")});
}

}  // namespace hospitaldb::tables
