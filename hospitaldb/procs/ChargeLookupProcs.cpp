// What the manual charge screens read when they load: the colour legend.

#include "hospitaldb/procs/Procs.h"
#include "platform/db/Connection.h"
#include "platform/db/Procedures.h"

namespace hospitaldb::procs {

void registerChargeLookupProcs() {
    using db::ProcCall;
    using db::ProcedureRegistry;

    // What the colours of the antibiotic classes mean; no row when the
    // legend was never filled in.
    ProcedureRegistry::add(QStringLiteral("Inventory.Pharma_GetColorCoding"), [](ProcCall& call) {
        call.result = call.db.query(
            QStringLiteral("SELECT RED, BLUE, GREEN, ORANGE FROM Inventory.tbPharmaColorCoding LIMIT 1"));
    });
}

}  // namespace hospitaldb::procs
