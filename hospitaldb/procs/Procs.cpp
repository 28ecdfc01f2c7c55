/*
 * Runs the registration function of each area in turn, so that a single call makes their
 * procedures known by name.
 */
#include "hospitaldb/procs/Procs.h"

namespace hospitaldb::procs {

// A new area needs its declaration in Procs.h and a call here; otherwise registerAll leaves its
// procedures unregistered.
void registerAll() {
    registerPrintProcs();
    registerStockCardProcs();
    registerPatientProcs();
    registerItemProcs();
    registerStartupProcs();
    registerAccessProcs();
    registerRecordsProcs();
    registerPostedProcs();
    registerMainWindowProcs();
    registerPendingWorkProcs();
    registerWorkQueueProcs();
    registerReportProcs();
    registerCounterAssessmentProcs();
    registerCardProcs();
    registerDrugPostingProcs();
    registerChargeLookupProcs();
    registerReportDialogProcs();
    registerUnitDoseProcs();
    registerOutPatientVisitProcs();
    registerEmployeeProcs();
    registerAssessmentSaveProcs();
    registerTakeHomeProcs();
    registerCashSaleProcs();
    registerCashAdjustmentProcs();
    registerCompanyMedsProcs();
}

}  // namespace hospitaldb::procs
