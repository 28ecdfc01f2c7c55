/*
 * Reads a person's master record through a stored procedure and asks the patient table whether an
 * admission's bill is closed. The two look-ups are independent: isBilled neither reads nor changes
 * the properties that Search fills.
 */
#include "records/MasterPatientInfo.h"

#include "core/mdlMain.h"
#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/db/Connection.h"

namespace mdlMain {
AutoNew<MasterPatientInfo> gMasterPatient;
}  // namespace mdlMain

using namespace mdlMain;

bool MasterPatientInfo::Search(const QString& hospitalNumber) {
    return db::sourced(QStringLiteral("MasterPatientInfo.Search"), [&] {
        db::Recordset rs =
            Db().call(QStringLiteral("Inventory.dbo.Pharma_MasterPatientInfo"), {hospitalNumber});
        if (rs.recordCount() <= 0) return false;
        // The six columns are tested before the first property is assigned. A null therefore
        // raises the error with the former person still whole, not a mix of two people.
        for (const char* column :
             {"PatientName", "HospNum", "Sex", "Age", "MasterAccountCode", "MasterAccountName"})
            if (rs.isNull(QString::fromLatin1(column)))
                throw AppError(QString(), QStringLiteral("Invalid use of Null"), vbErrInvalidUseOfNull);
        PatientName = rs.text(QStringLiteral("PatientName"));
        HospitalNumber = rs.text(QStringLiteral("HospNum"));
        Sex = rs.text(QStringLiteral("Sex"));
        Age = rs.text(QStringLiteral("Age"));
        MasterAccountCode = rs.text(QStringLiteral("MasterAccountCode"));
        MasterAccountName = rs.text(QStringLiteral("MasterAccountName"));
        return true;
    });
}

bool MasterPatientInfo::isBilled(const QString& admissionNumber) {
    db::Recordset rs =
        Db().query(QStringLiteral("SELECT IDNum, BillingDate FROM Patient_Data.tbPatient WHERE IDNum = ?"),
                   {admissionNumber});
    // An unknown admission answers false just as an open bill does, so a caller that must tell
    // them apart has to check existence itself.
    if (rs.eof()) return false;
    // The empty date some older systems leave reads as an open bill.
    const QVariant billed = rs.field(QStringLiteral("BillingDate"));
    return !billed.isNull() && !vb::isEmptyDate(billed);
}
