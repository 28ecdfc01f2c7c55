/*
 * Fills one Schema object by handing it to each area's function in turn, so the tables pile up in
 * it before the index step runs.
 */
#include "hospitaldb/tables/Tables.h"

namespace hospitaldb::tables {

// Declaring an area's function in Tables.h adds nothing by itself; it also needs a call here,
// ahead of addListIndexes.
void addAll(Schema& schema) {
    addSettingsTables(schema);
    addPatientTables(schema);
    addInventoryTables(schema);
    addPrintTables(schema);
    addReferenceTables(schema);
    addStationTables(schema);
    addAssessmentTables(schema);
    addStartupTables(schema);
    addRecordsTables(schema);
    addPatientRecordTables(schema);
    addMainWindowTables(schema);
    addWorkQueueTables(schema);
    addChargeEntryTables(schema);
    addReportTables(schema);
    addCounterAssessmentTables(schema);
    addReturnTables(schema);
    addChargeLookupTables(schema);
    addReportDialogTables(schema);
    addOutPatientVisitTables(schema);
    addEmployeeTables(schema);
    // Adds only the picture table; the take-home lines themselves come from addStationTables.
    addTakeHomeTables(schema);
    addCashAdjustmentTables(schema);
    addCompanyMedsTables(schema);
    // Last: it adds to the tables above.
    addListIndexes(schema);
}

}  // namespace hospitaldb::tables
