#include "platform/libraries/ChargeSlipPicker.h"

#include "platform/base/VbValues.h"
#include "platform/db/Connection.h"
#include "platform/db/TextMatch.h"
#include "platform/libraries/PickListDialog.h"
#include "platform/ui/FlexGrid.h"

QString ChargeSlipPicker::ShowList(const QString& idnum, const QString& patientName) {
    db::Connection& c = db();
    const QString patient = vb::Trim(idnum);
    const QString caption = vb::Trim(patientName).isEmpty()
                                ? QStringLiteral("Charge Slips")
                                : QStringLiteral("Charge Slips of ") + vb::Trim(patientName);
    PickListDialog list(QStringLiteral("frmChargeSlipList"), caption, [&](const QString& text) {
        db::Params params{patient};
        // A line without a DocKind counts as 0 and stays in; a bare NOT IN would drop it, since a
        // NULL there never makes the condition true.
        QString where =
            QStringLiteral("IdNum = ? AND COALESCE(RefNum, '') <> '' AND COALESCE(DocKind, 0) NOT IN (2, 3)");
        if (!vb::Trim(text).isEmpty()) {
            where += QStringLiteral(" AND ") + db::contains(c.dialect(), QStringLiteral("RefNum"));
            // Added together with its condition, so the values match the question marks in number
            // and order: the patient first, then the pattern.
            params << db::containsPattern(vb::Trim(text));
        }
        return c.query(QStringLiteral("SELECT RefNum AS \"Charge Slip\", MIN(TransDate) AS \"Date\", "
                                      "COUNT(*) AS \"Lines\" FROM Inventory.tbInvStockcard WHERE %1 "
                                      "GROUP BY RefNum ORDER BY MIN(TransDate) DESC, RefNum")
                           .arg(where),
                       params);
    });
    list.Formats = QStringList{QString(), ui::kDateForm};
    return list.pick();
}
