/*
 * Fills a drug record from the Drug_MiniInfo row for one item code and location. Two session
 * objects use the same search and the same shared recordset gRs, so each keeps its result in its
 * own properties and gRs is closed before Search returns.
 */
#include "records/clsDrugInfo.h"

#include "core/mdlMain.h"
#include "platform/base/AppError.h"
#include "platform/db/Connection.h"
#include "platform/db/TextMatch.h"

namespace mdlMain {
AutoNew<clsDrugInfo> gDrugInfo;
AutoNew<clsDrugInfo> gDrugInfoCash;
}  // namespace mdlMain

using namespace mdlMain;

namespace {

// A column copied into a property must hold a value.
const db::Recordset& required(const db::Recordset& rs, const QString& column) {
    // Without this check a Null price or stock would read as 0, as the status does, and pass for a
    // real figure.
    if (rs.isNull(column))
        throw AppError(QString(), QStringLiteral("Invalid use of Null"), vbErrInvalidUseOfNull);
    return rs;
}

}  // namespace

bool clsDrugInfo::Search(const QString& code, const QString& location) {
    // The shared recordset is closed whatever happens.
    struct CloseShared {
        // Declared outside the sourced call, so this runs on a match, on a miss and when an
        // exception leaves the search.
        ~CloseShared() { gRs.close(); }
    } closeShared;
    return db::sourced(QStringLiteral("clsDrugInfo.Search"), [&] {
        // Ends whatever an earlier user left open in gRs, so a caller must not be part way through
        // reading it.
        gRs.close();
        gRs = Db().call(QStringLiteral("Inventory.dbo.Drug_MiniInfo"), {code, location});
        if (gRs.recordCount() <= 0) return false;
        const db::Recordset& rs = gRs;
        // Columns are copied one by one: a Null UnitCost leaves the name, stock and prices new,
        // but UnitCost, MarkUpAmount, Active and DrugCode as they were.
        DrugName = required(rs, QStringLiteral("Drug Name")).text(QStringLiteral("Drug Name"));
        Description = required(rs, QStringLiteral("Description")).text(QStringLiteral("Description"));
        StockOnHand = required(rs, QStringLiteral("Stock")).number(QStringLiteral("Stock"));
        SellingPriceIn = required(rs, QStringLiteral("IP Price")).number(QStringLiteral("IP Price"));
        SellingPriceOut = required(rs, QStringLiteral("OP Price")).number(QStringLiteral("OP Price"));
        Classification = required(rs, QStringLiteral("ClassID")).text(QStringLiteral("ClassID"));
        Discounted = required(rs, QStringLiteral("Discounted")).number(QStringLiteral("Discounted")) != 0;
        UnitCost = required(rs, QStringLiteral("UnitCost")).number(QStringLiteral("UnitCost"));
        MarkUpAmount = required(rs, QStringLiteral("MarkUpAmount")).number(QStringLiteral("MarkUpAmount"));
        // Null or 0 is an active item.
        Active = rs.number(QStringLiteral("Status")) == 0;
        DrugCode = db::storedCode(rs.field(QStringLiteral("Code")));
        return true;
    });
}
