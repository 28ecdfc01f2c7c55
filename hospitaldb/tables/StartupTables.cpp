#include "hospitaldb/Schema.h"
#include "hospitaldb/tables/Tables.h"

namespace hospitaldb::tables {

void addStartupTables(Schema& s) {
    // Shift descriptions and start times, one row.  The descriptions are
    // free text shown beside the shift options (an empty one takes the
    // option away); the hours and minutes are when each shift starts,
    // maintained outside the program and read by Pharma_GetShift.
    s.table(QStringLiteral("Inventory"), QStringLiteral("tbShiftDesc"))
        .text(QStringLiteral("FirstShift"), 50)
        .text(QStringLiteral("SecondShift"), 50)
        .text(QStringLiteral("ThirdShift"), 50)
        .smallInt(QStringLiteral("FirstHr"))
        .smallInt(QStringLiteral("FirstMin"))
        .smallInt(QStringLiteral("SecondHr"))
        .smallInt(QStringLiteral("SecondMin"))
        .smallInt(QStringLiteral("ThirdHr"))
        .smallInt(QStringLiteral("ThirdMin"));

    // Whether each workstation dispenses as the main pharmacy or as the
    // satellite; a workstation without a row is the main pharmacy.
    s.table(QStringLiteral("Inventory"), QStringLiteral("tbPharmaComputerLocation"))
        .text(QStringLiteral("HostID"), 50)
        .notNull()
        .flag(QStringLiteral("isSatelite"))
        .notNull()
        .defaultValue(QStringLiteral("0"))
        .key({QStringLiteral("HostID")});

    // Client XEF: each user's own next charge-slip counter.  A Null counter
    // and a missing row both count as 1.
    s.table(QStringLiteral("Inventory"), QStringLiteral("tbChargeSlipTerminal"))
        .text(QStringLiteral("UserID"), 15)
        .notNull()
        .integer(QStringLiteral("ChargeSlip"))
        .key({QStringLiteral("UserID")})
        .codeKey(QStringLiteral("UserID"));

    // The pharmacy staff who dispense and check: their employee code and
    // the name shown as issuer, receiver or checker.
    s.table(QStringLiteral("Build_File"), QStringLiteral("tbPharmaDispenser"))
        .text(QStringLiteral("Code"), 15)
        .notNull()
        .text(QStringLiteral("DispenserName"), 80)
        .key({QStringLiteral("Code")})
        .codeKey(QStringLiteral("Code"))
        .index({QStringLiteral("DispenserName")});
}

}  // namespace hospitaldb::tables
