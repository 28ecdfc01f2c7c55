// The drug library's members for the request lines the pharmacy closes:
// the nurse requests of the wards and the take-home medicines.

#include "platform/base/VbValues.h"
#include "platform/db/Connection.h"
#include "platform/db/Pipeline.h"
#include "platform/libraries/DrugCatalog.h"

void DrugRecord::RevokePendingRequest(const QString& requestNumber) {
    db::Connection& c = catalog_.db();
    const QString number = vb::Trim(requestNumber);
    if (number.isEmpty()) return;
    // The wards number nurse requests and take-home lines apart, so a
    // number names one line of one of the two.
    for (const QString& table :
         {QStringLiteral("Station.tbNurseCommunicationFile"), QStringLiteral("Station.tbNurseHomeMeds")})
        db::Pipeline::write(
            c,
            QStringLiteral("UPDATE %1 SET RecordStatus = 'R', StatusBy = ?, StatusDate = ? WHERE "
                           "RequestNum = ? AND COALESCE(TRIM(RecordStatus), '') = ''")
                .arg(table),
            {c.employeeCode(), c.serverNow(), number});
}
