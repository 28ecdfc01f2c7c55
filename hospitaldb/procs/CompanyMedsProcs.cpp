// The company-medicine record of the company screens' saves.

#include "hospitaldb/procs/ProcSupport.h"
#include "hospitaldb/procs/Procs.h"
#include "platform/db/Connection.h"
#include "platform/db/Pipeline.h"

namespace hospitaldb::procs {

namespace {

// The patient of a person charged before he had a visit: the line was
// posted under "NEWOPD", and the stock card holds the visit the posting
// registered for him.
const QString kNewVisit = QStringLiteral("NEWOPD");

}  // namespace

void registerCompanyMedsProcs() {
    using db::ProcCall;
    using db::ProcedureRegistry;

    // Nine values: slip, hospital number, admission or visit, item, unit
    // price, quantity, amount, mark-up (as typed) and list cost.  Written
    // after the line's stock-card posting, so a "NEWOPD" line is recorded
    // under the visit the stock card holds for it.
    ProcedureRegistry::add(QStringLiteral("Inventory.sp_Pharma_Insert_CompanyMeds"), [](ProcCall& call) {
        const QString slip = key(call, 0);
        const QString item = key(call, 3);
        QString patient = key(call, 2);
        // A person charged before he had a visit: the visit the slip's
        // posting registered for him in this save, else the one its line on
        // the stock card names.
        if (patient == kNewVisit) {
            if (const std::optional<QVariant> visit =
                    call.db.kept(QStringLiteral("new visit of %1 on %2").arg(key(call, 1), slip))) {
                patient = visit->toString();
            } else {
                const db::Recordset posted = call.db.query(
                    QStringLiteral(
                        "SELECT IdNum FROM Inventory.tbInvStockcard WHERE RefNum = ? AND ItemID = ? "
                        "LIMIT 1"),
                    {slip, item});
                if (!posted.eof()) patient = vb::Trim(posted.text(QStringLiteral("IdNum")));
            }
        }
        db::Pipeline::write(
            call.db,
            QStringLiteral(
                "INSERT INTO Inventory.tbPharmaCompanyMeds (RefNum, HospNum, IdNum, ItemID, "
                "UnitPrice, Quantity, Amount, MarkUp, ListCost) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {slip, key(call, 1), patient, item, call.number(4), call.number(5), call.number(6),
             vb::Trim(call.text(7)), call.number(8)});
    });
}

}  // namespace hospitaldb::procs
