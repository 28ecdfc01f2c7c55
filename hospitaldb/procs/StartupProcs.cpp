#include "hospitaldb/procs/Procs.h"
#include "platform/db/Procedures.h"
#include "platform/db/TextMatch.h"

namespace hospitaldb::procs {

void registerStartupProcs() {
    // The start times of the three shifts and the server's time of day, in
    // one row; no row when the shifts were never set up.  A start time not
    // filled in is the hospital's usual one (7:00, 15:00, 23:00).
    db::ProcedureRegistry::add(QStringLiteral("Inventory.dbo.Pharma_GetShift"), [](db::ProcCall& call) {
        call.result = call.db.query(
            QStringLiteral("SELECT COALESCE(FirstHr, 7) AS FirstHr, COALESCE(FirstMin, 0) AS FirstMin, "
                           "COALESCE(SecondHr, 15) AS SecondHr, COALESCE(SecondMin, 0) AS SecondMin, "
                           "COALESCE(ThirdHr, 23) AS ThirdHr, COALESCE(ThirdMin, 0) AS ThirdMin, "
                           "CAST(? AS VARCHAR(19)) AS ServerDate FROM Inventory.tbShiftDesc LIMIT 1"),
            {call.nowText()});
    });

    // Whether the calling workstation dispenses as the satellite pharmacy;
    // no row for a workstation that never said.
    db::ProcedureRegistry::add(
        QStringLiteral("Inventory.dbo.Pharma_GetDispensingLocation"), [](db::ProcCall& call) {
            call.result =
                call.db.query(QStringLiteral("SELECT isSatelite FROM Inventory.tbPharmaComputerLocation "
                                             "WHERE HostID = ?"),
                              {call.hostId()});
        });

    // Records the calling workstation's location: 1 satellite, 0 main.
    db::ProcedureRegistry::add(
        QStringLiteral("Inventory.dbo.Pharma_SaveComputerLocation"), [](db::ProcCall& call) {
            const int satellite = call.number(0) != 0 ? 1 : 0;
            call.db.execute(
                QStringLiteral("INSERT INTO Inventory.tbPharmaComputerLocation AS t (HostID, isSatelite) "
                               "VALUES (?, ?) ON CONFLICT (HostID) DO UPDATE SET isSatelite = "
                               "excluded.isSatelite"),
                {call.hostId(), satellite});
        });

    // Advances the user's charge-slip counter by one in one statement, so
    // two workstations of the same employee never lose a step.  A user
    // without a row has been at 1; the row starts at 2.  The user's row is
    // found whatever the letter case its code was stored in.
    db::ProcedureRegistry::add(
        QStringLiteral("Inventory.dbo.UpdateChargeSlip_PerUser"), [](db::ProcCall& call) {
            call.db.execute(
                QStringLiteral("INSERT INTO Inventory.tbChargeSlipTerminal AS t (UserID, ChargeSlip) "
                               "VALUES (?, 2) ON CONFLICT (%1) DO UPDATE SET ChargeSlip = "
                               "COALESCE(t.ChargeSlip, 1) + 1")
                    .arg(db::codeKey(QStringLiteral("UserID"))),
                {call.text(0)});
        });
}

}  // namespace hospitaldb::procs
