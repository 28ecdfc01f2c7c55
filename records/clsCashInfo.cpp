/*
 * Serves the cash branches from the database: lists of assessments and prescriptions, the revoke
 * of an assessment, the hospital header and two small operations by reference number. The list
 * loaders all go through reopen, which keeps the latest result in list_, so each load replaces the
 * one before. The header is copied into fields that stay filled for later readers. Failures pass
 * to the caller, except in the revoke, which shows them itself.
 */
#include "records/clsCashInfo.h"

#include "core/mdlMain.h"
#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/db/Connection.h"
#include "platform/ui/MsgBox.h"

namespace mdlMain {
AutoNew<clsCashInfo> gCashInfo;
}  // namespace mdlMain

using namespace mdlMain;

db::Recordset clsCashInfo::reopen(const QString& source, const QString& procedure,
                                  const QVariantList& values) {
    // Closing first means that a failed call leaves list_ closed instead of still showing the
    // previous list under the new request.
    list_.close();
    list_ = db::sourced(source, [&] { return Db().call(procedure, values); });
    return list_;
}

db::Recordset clsCashInfo::LoadPharmaPaidAssessment(qint16 period) {
    return reopen(QStringLiteral("LoadPharmaPaidAssessment"),
                  QStringLiteral("Inventory.dbo.Pharma_PaidAssessmentList"), {period});
}

db::Recordset clsCashInfo::LoadPharmaPaidAssessmentItems(const QString& referenceNumber) {
    return reopen(QStringLiteral("LoadPharmaPaidAssessmentItems"),
                  QStringLiteral("Inventory.dbo.Pharma_PaidAssessmentItems"), {referenceNumber});
}

db::Recordset clsCashInfo::LoadPharmaAssessment(qint16 list, const QString& search) {
    // The unfiltered procedure takes only the list number, so the search text also decides the
    // argument count: list 3 without text sends {3}, with text "12" it sends {3, "12"}.
    if (search.isEmpty())
        return reopen(QStringLiteral("LoadPharmaAssessment"),
                      QStringLiteral("Inventory.dbo.Pharma_AssessmentList"), {list});
    return reopen(QStringLiteral("LoadPharmaAssessment"),
                  QStringLiteral("Inventory.dbo.Pharma_AssessmentList_WithSearch"), {list, search});
}

db::Recordset clsCashInfo::LoadPharmaPresctiption(qint16 list, qint16 kind) {
    return reopen(QStringLiteral("LoadPharmaPresctiption"),
                  QStringLiteral("Inventory.dbo.Pharma_PrescriptionList"), {list, kind});
}

void clsCashInfo::Revoke_Assessment(const QString& referenceNumber) {
    try {
        Db().call(QStringLiteral("Inventory..Pharma_CashRevokeAssessment"), {referenceNumber});
    } catch (const AppError& e) {
        // Revoked or paid at another workstation first: what was done.
        if (e.number() == dbErrWorkTaken)
            ui::ReportError(e);
        else
            ui::MsgBox(QStringLiteral("Error in Saving. "), ui::vbCritical, QStringLiteral("Message"));
        // Without this return the success message would follow the error message.
        return;
    }
    ui::MsgBox(QStringLiteral("Request has been revoked."), ui::vbInformation, QStringLiteral("Message"));
}

bool clsCashInfo::GetHospitalInfo() {
    return db::sourced(QStringLiteral("clsCashInfo.GetHospitalInfo"), [&] {
        db::Recordset rs =
            Db().query(QStringLiteral("SELECT Company, Address1 AS Address "
                                      "FROM Patient_Data.tbHospitalInfo LIMIT 1"));
        if (rs.eof()) return false;
        const QString company = rs.text(QStringLiteral("Company"));
        const QString address = rs.text(QStringLiteral("Address"));
        // The row's texts and the server time are read before any field changes, so a failure in
        // those reads keeps the old header and flag. ServerDate is the time of this call and does
        // not advance.
        ServerDate = vb::dateTimeText(Db().serverNow());
        HospitalName = company;
        HospitalAddress = address;
        hospitalInfoLoaded_ = true;
        return true;
    });
}

void clsCashInfo::Update_CashCommunication(const QString& referenceNumber) {
    db::sourced(QStringLiteral("clsCashInfo.Update_CashCommunication"), [&] {
        Db().execute(
            QStringLiteral("UPDATE Billing.tbCashCommunication SET RecordStatus = 'Y' WHERE Refnum = ?"),
            {referenceNumber});
    });
}

QString clsCashInfo::GetCashAdmNum(const QString& referenceNumber) {
    return db::sourced(QStringLiteral("clsCashInfo.GetCashAdmNum"), [&] {
        db::Recordset rs =
            Db().query(QStringLiteral("SELECT COALESCE(CashIDnum, 'CASH') AS CashIDnum "
                                      "FROM Inventory.tbInvStockcard WHERE RefNum = ? LIMIT 1"),
                       {referenceNumber});
        // A sale without stock-card lines gives the same "CASH" that COALESCE gives for a line
        // with a Null identifier.
        return rs.eof() ? QStringLiteral("CASH") : rs.text(QStringLiteral("CashIdnum"));
    });
}
