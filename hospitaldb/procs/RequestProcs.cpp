// What the request screens ask of the item master besides the drug
// catalogue: whether an item is covered by Medicare.

#include "hospitaldb/procs/ProcSupport.h"
#include "hospitaldb/procs/Procs.h"
#include "platform/db/Connection.h"

namespace hospitaldb::procs {

void registerRequestProcs() {
    using db::ProcCall;
    using db::ProcedureRegistry;

    // The item's Medicare type ("N" not covered, "3" a supply, another code
    // covered); no row for an item the master does not hold.
    ProcedureRegistry::add(QStringLiteral("Inventory.Pharma_IsMedicareItem"), [](ProcCall& call) {
        call.result = call.db.query(
            QStringLiteral("SELECT COALESCE(MedicareType, '') AS MedicareType FROM Inventory.tbInvMaster "
                           "WHERE ItemID = ?"),
            {key(call, 0)});
    });
}

}  // namespace hospitaldb::procs
