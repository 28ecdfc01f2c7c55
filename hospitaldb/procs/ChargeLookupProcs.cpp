// What the charge and request screens read when they load and when they
// look an admission up: the colour legend and the room-class mark-up.

#include "hospitaldb/procs/ProcSupport.h"
#include "hospitaldb/procs/Procs.h"
#include "platform/db/Connection.h"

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

    // The class of the admission's room and the mark-up (per cent) that
    // class adds to the prices.  No row when the admission, its room or the
    // room's class is not on file.
    ProcedureRegistry::add(QStringLiteral("Inventory.Pharma_GetRoomClassAndMarkUp"), [](ProcCall& call) {
        call.result = call.db.query(
            QStringLiteral("SELECT COALESCE(k.MarkUp, 0) AS MarkUp, k.RoomClass AS RoomClass "
                           "FROM Patient_Data.tbPatient p "
                           "JOIN Build_File.tbCoRoom r ON r.RoomID = p.RoomID "
                           "JOIN Build_File.tbCoRoomClass k ON k.RoomClass = r.RoomClass WHERE p.IDNum = ?"),
            {key(call, 0)});
    });
}

}  // namespace hospitaldb::procs
