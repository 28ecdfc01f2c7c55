// Procedures of the transcription cash sale: the transcribed orders of a
// patient that the sale screen lists.

#include "hospitaldb/procs/ProcSupport.h"
#include "hospitaldb/procs/Procs.h"

namespace hospitaldb::procs {

void registerCashSaleProcs() {
    using db::ProcCall;
    using db::ProcedureRegistry;

    // The patient's open transcribed orders addressed to the department, in
    // the order the ward wrote them: generic code and name, quantity,
    // dosage, remarks and the order's request number; the note has no
    // number of its own, so its reference (RefNumber) is the order's request
    // number, the first order's for the whole note.  The room (second
    // value) is taken and not used to choose: the orders follow the patient
    // from room to room.
    ProcedureRegistry::add(QStringLiteral("Inventory.Drug_ListTranscription"), [](ProcCall& call) {
        call.result = call.db.query(
            QStringLiteral("SELECT p.GenericID AS \"Generic Code\", g.GenericName AS \"Generic Name\", "
                           "p.Quantity AS \"Quantity\", p.DosageID AS \"Dosage\", p.Remarks AS \"Remarks\", "
                           "p.RequestNum AS \"RequestNum\", p.RequestNum AS \"RefNumber\" FROM "
                           "Inventory.tbInvPrescription p "
                           "LEFT JOIN Inventory.tbInvGeneric g ON g.GenericID = p.GenericID "
                           "WHERE p.IdNum = ? AND p.Kind = 'T' AND p.DepartmentID = ? AND "
                           "COALESCE(TRIM(p.RecordStatus), '') = '' ORDER BY p.RequestDate, p.RequestNum"),
            {key(call, 0), key(call, 2)});
    });
}

}  // namespace hospitaldb::procs
