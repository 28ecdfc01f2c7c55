#include "records/Records.h"

#include "core/mdlMain.h"
#include "records/MasterPatientInfo.h"
#include "records/clsAssessInfo.h"
#include "records/clsCashInfo.h"
#include "records/clsDrugInfo.h"

namespace records {

void ReleaseSharedRecords() {
    using namespace mdlMain;
    gAssessInfo.reset();
    gCashInfo.reset();
    gMasterPatient.reset();
    gDrugInfo.reset();
    gDrugInfoCash.reset();
}

}  // namespace records
