// The procedures of the counter assessment: item price lists by mark-up
// group and cash price, the room-class mark-up and HMO plan of a patient,
// client QIV's discount classes, and the revocation of a transcribed order
// taken off an assessment.

#include "hospitaldb/procs/ProcSupport.h"
#include "hospitaldb/procs/Procs.h"
#include "platform/db/Connection.h"
#include "platform/db/TextMatch.h"

namespace hospitaldb::procs {

void registerCounterAssessmentProcs() {
    using db::ProcCall;
    using db::ProcedureRegistry;

    // The rates of the item's mark-up group; no row when it belongs to none.
    ProcedureRegistry::add(QStringLiteral("Inventory.Pharma_GetMarkUp"), [](ProcCall& call) {
        call.result = call.db.query(
            QStringLiteral(
                "SELECT g.CASH AS \"CASH\", g.Employee AS \"Employee\", g.SeniorCitizenIn AS "
                "\"SeniorCitizenIn\", g.SeniorCitizenOut AS \"SeniorCitizenOut\", g.VAT AS \"VAT\" "
                "FROM Inventory.tbPharmaCounterPrice p JOIN Inventory.tbPharmaMarkUpGroup g ON "
                "g.MarkUpGroupID = p.MarkUpGroupID WHERE p.ItemID = ?"),
            {key(call, 0)});
    });

    // The item's cash price and cash discount per unit; no row when it has
    // neither.
    ProcedureRegistry::add(QStringLiteral("Inventory.Pharma_GetCashAmount"), [](ProcCall& call) {
        call.result = call.db.query(
            QStringLiteral("SELECT CashAmount AS \"CashAmount\", CashDiscount AS \"CashDiscount\" FROM "
                           "Inventory.tbPharmaCounterPrice WHERE ItemID = ? AND (CashAmount IS NOT NULL OR "
                           "CashDiscount IS NOT NULL)"),
            {key(call, 0)});
    });

    // The mark-up of the class of the admitted patient's room and the class;
    // no row when the room has no class with a mark-up.
    ProcedureRegistry::add(QStringLiteral("Inventory.Pharma_GetRoomClassAndMarkUp"), [](ProcCall& call) {
        call.result = call.db.query(
            QStringLiteral("SELECT c.MarkUp AS \"MarkUp\", r.RoomClass AS \"RoomClass\" FROM "
                           "Patient_Data.tbPatient p JOIN Build_File.tbCoRoom r ON r.RoomID = p.RoomID JOIN "
                           "Build_File.tbCoRoomClass c ON c.RoomClass = r.RoomClass WHERE %1")
                .arg(db::codeEquals(QStringLiteral("p.IDNum"))),
            {key(call, 0)});
    });

    // The kind of guarantor of an admission or visit (4: an HMO); no row
    // when none is recorded.
    ProcedureRegistry::add(QStringLiteral("Build_File.sp_Bui_GetHMOPatient"), [](ProcCall& call) {
        call.result = call.db.query(QStringLiteral("SELECT GuarantorType AS \"HMO\" FROM "
                                                   "Patient_Data.tbPatientGuarantor WHERE IDNum = ?"),
                                    {key(call, 0)});
    });

    // The discount classes client QIV offers besides its GSIS types: every
    // class the pharmacy offers, "RevenueID-ItemName" by name.
    ProcedureRegistry::add(QStringLiteral("Inventory.Pharma_LoadDiscount"), [](ProcCall& call) {
        db::Recordset rs = call.db.query(
            QStringLiteral("SELECT RevenueID, ItemName FROM Build_File.tbcorevenuecode WHERE lgrp = ? AND "
                           "PHActive = ? ORDER BY ItemName, RevenueID"),
            {QStringLiteral("D"), QStringLiteral("Y")});
        QList<QVariantList> rows;
        for (; !rs.eof(); rs.moveNext())
            rows.append({rs.text(QStringLiteral("RevenueID")) + QLatin1Char('-') +
                         rs.text(QStringLiteral("ItemName"))});
        call.result = db::Recordset::fromRows({QStringLiteral("Revenue")}, rows);
    });

    // A transcribed order taken off an assessment before it was saved is
    // revoked, by the employee who took it off.
    ProcedureRegistry::add(QStringLiteral("Inventory.Drug_RevokTranscription"), [](ProcCall& call) {
        call.db.execute(
            QStringLiteral("UPDATE Inventory.tbInvPrescription SET RecordStatus = ?, StatusBy = ?, "
                           "StatusDate = ? WHERE RequestNum = ? AND Kind = ? AND "
                           "COALESCE(RecordStatus, '') = ''"),
            {QStringLiteral("R"), key(call, 1), call.nowText(), key(call, 0),
             QStringLiteral("T")});
    });
}

}  // namespace hospitaldb::procs
