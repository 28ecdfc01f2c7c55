/*
 * Runs the stored procedures and queries behind the report dialogs and turns their rows into plain
 * values. The functions share no state and can be called in any order. Only PrepareIncomeSummary
 * changes data; it takes its procedure names from incomeSummaryPlan.
 */
#include "reports/ReportDialogData.h"

#include "platform/base/VbValues.h"
#include "platform/db/Connection.h"
#include "reports/ReportDialogRules.h"

namespace reportdialogs {

void PrepareIncomeSummary(db::Connection& c, const QString& client, const QString& startDay,
                          const QString& endDay) {
    const IncomeSummaryPlan plan = incomeSummaryPlan(client);
    db::Transaction tx(c);
    // Clearing must come before loading, or it would remove the rows just loaded. Both lists run
    // in the order the plan gives them.
    for (const QString& procedure : plan.clearing) c.call(procedure);
    for (const QString& procedure : plan.loading) c.call(procedure, {startDay, endDay});
    tx.commit();
}

bool DocumentExists(db::Connection& c, const QString& reference) {
    return !c.call(QStringLiteral("Billing..sp_KEMB_SearchRefNum"), {vb::Trim(reference)}).eof();
}

CompanyNameAddress CompanyOfAccount(db::Connection& c, const QString& accountCode) {
    const db::Recordset rs =
        c.call(QStringLiteral("Billing..sp_Kemb_GetAccountName"), {vb::Trim(accountCode)});
    if (rs.eof()) return {};
    return {rs.text(QStringLiteral("Company")), rs.text(QStringLiteral("Address"))};
}

QList<StationEntry> ActiveStations(db::Connection& c) {
    QList<StationEntry> out;
    // Nameless stations sort first, and StationID settles equal names. The identifier is cut
    // before it is trimmed: "0000000012345" gives "0000012345", and trailing blanks count among
    // the ten characters.
    for (db::Recordset rs =
             c.query(QStringLiteral("SELECT Station, StationID FROM Build_File.tbCoStation "
                                    "WHERE Status = 'A' ORDER BY COALESCE(Station, ''), StationID"));
         !rs.eof(); rs.moveNext()) {
        // A station without a name is listed empty and stands for none, as
        // the list always showed it; an identifier counts by its last ten
        // characters.
        if (rs.isNull(QStringLiteral("Station")))
            out.append({QString(), QString()});
        else
            out.append({rs.text(QStringLiteral("Station")),
                        vb::Trim(rs.text(QStringLiteral("StationID")).right(10))});
    }
    return out;
}

std::optional<std::array<QVariant, 3>> ShiftDescriptions(db::Connection& c) {
    const db::Recordset rs = c.query(
        QStringLiteral("SELECT FirstShift, SecondShift, ThirdShift FROM Inventory.tbShiftDesc LIMIT 1"));
    // No row gives nullopt, while a null column stays a null QVariant, so the caller can tell
    // missing settings from a missing description.
    if (rs.eof()) return std::nullopt;
    return std::array<QVariant, 3>{rs.field(QStringLiteral("FirstShift")),
                                   rs.field(QStringLiteral("SecondShift")),
                                   rs.field(QStringLiteral("ThirdShift"))};
}

}  // namespace reportdialogs
