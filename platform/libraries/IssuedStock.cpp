#include "platform/libraries/IssuedStock.h"

#include "platform/base/VbValues.h"
#include "platform/db/Connection.h"
#include "platform/db/Pipeline.h"
#include "platform/db/TextMatch.h"
#include "platform/libraries/PickListDialog.h"

namespace {

// What may still be given back: the issued quantity less the returned and
// corrected quantities, whichever sign those were posted with.
const QString kReturnable = QStringLiteral(
    "SUM(CASE WHEN COALESCE(s.DocKind, 0) IN (2, 3) THEN -ABS(s.Quantity) ELSE s.Quantity END)");

}  // namespace

QString IssuedStock::ListIssuedbyDrugs(const QString& idnum) {
    return pick(idnum, QString(), QString());
}

QString IssuedStock::ShowList(const QString& idnum, const QString& chargeSlip, const QString& patientName) {
    return pick(idnum, vb::Trim(chargeSlip), patientName);
}

QString IssuedStock::pick(const QString& idnum, const QString& chargeSlip, const QString& patientName) {
    Chargeslip.clear();
    IssuedQuantity = 0;
    db::Connection& c = db();
    const QString patient = vb::Trim(idnum);
    const QString caption = vb::Trim(patientName).isEmpty()
                                ? QStringLiteral("Medicines Issued")
                                : QStringLiteral("Medicines Issued to ") + vb::Trim(patientName);
    PickListDialog list(QStringLiteral("frmIssuedList"), caption, [&](const QString& text) {
        db::Params params{patient};
        QString where = QStringLiteral("s.IdNum = ? AND COALESCE(s.RefNum, '') <> ''");
        if (!chargeSlip.isEmpty()) {
            where += QStringLiteral(" AND s.RefNum = ?");
            params << chargeSlip;
        }
        if (!vb::Trim(text).isEmpty()) {
            // One patient's lines: the text is looked for anywhere in the code
            // or the name.
            where += QStringLiteral(" AND (%1 OR %2)")
                         .arg(db::contains(c.dialect(), QStringLiteral("s.ItemID")),
                              db::contains(c.dialect(), QStringLiteral("m.ItemName")));
            params << db::containsPattern(vb::Trim(text)) << db::containsPattern(vb::Trim(text));
        }
        return c.query(
            QStringLiteral("SELECT s.ItemID AS \"Code\", s.RefNum AS \"Charge Slip\", "
                           "TRIM(COALESCE(m.ItemName, '') || ' ' || COALESCE(m.Description, '')) AS "
                           "\"Description\", %1 AS \"Issued\" "
                           "FROM Inventory.tbInvStockcard s LEFT JOIN Inventory.tbInvMaster m "
                           "ON m.ItemID = s.ItemID WHERE %2 "
                           "GROUP BY s.ItemID, s.RefNum, m.ItemName, m.Description HAVING %1 > 0 "
                           "ORDER BY s.RefNum, s.ItemID")
                .arg(kReturnable, where),
            params);
    });
    const QString code = list.pick();
    if (code.isEmpty() || list.ChosenRow.size() < 4) return QString();
    Chargeslip = list.ChosenRow.at(1);
    IssuedQuantity = vb::Val(list.ChosenRow.at(3));
    return code;
}

QMap<QPair<QString, QString>, double> IssuedStock::HoldAllReturnable(
    const QString& idnum, const QList<QPair<QString, QString>>& slipItems) {
    QMap<QPair<QString, QString>, double> left;
    if (slipItems.isEmpty()) return left;
    db::Connection& c = db();
    db::Params params{vb::Trim(idnum)};
    QStringList pairs;
    for (const auto& slipItem : slipItems) {
        left.insert(slipItem, 0);
        pairs << QStringLiteral("(s.RefNum = ? AND s.ItemID = ?)");
        params << vb::Trim(slipItem.first) << vb::Trim(slipItem.second);
    }
    const QString which = QStringLiteral("s.IdNum = ? AND (%1)").arg(pairs.join(QStringLiteral(" OR ")));
    // The issued lines held in one order by every save, so that two saves
    // never wait on each other.
    db::Pipeline::read(c,
                       QStringLiteral("SELECT s.StockCardID FROM Inventory.tbInvStockcard s WHERE %1 AND "
                                      "COALESCE(s.DocKind, 0) NOT IN (2, 3) ORDER BY s.StockCardID")
                               .arg(which) +
                           c.dialect().forUpdate(),
                       params);
    for (db::Recordset rs =
             c.query(QStringLiteral("SELECT s.RefNum, s.ItemID, %1 AS LeftOver FROM "
                                    "Inventory.tbInvStockcard s WHERE %2 GROUP BY s.RefNum, s.ItemID")
                         .arg(kReturnable, which),
                     params);
         !rs.eof(); rs.moveNext()) {
        const QPair<QString, QString> key{vb::Trim(rs.text(QStringLiteral("RefNum"))),
                                          vb::Trim(rs.text(QStringLiteral("ItemID")))};
        if (left.contains(key)) left[key] = rs.number(QStringLiteral("LeftOver"));
    }
    return left;
}

double IssuedStock::HoldReturnable(const QString& idnum, const QString& chargeSlip, const QString& code) {
    db::Connection& c = db();
    const db::Params key{vb::Trim(idnum), vb::Trim(chargeSlip), vb::Trim(code)};
    c.query(QStringLiteral("SELECT StockCardID FROM Inventory.tbInvStockcard WHERE IdNum = ? AND RefNum = ? "
                           "AND ItemID = ? AND COALESCE(DocKind, 0) NOT IN (2, 3)") +
                c.dialect().forUpdate(),
            key);
    const QVariant left = c.scalar(
        QStringLiteral("SELECT %1 FROM Inventory.tbInvStockcard s WHERE s.IdNum = ? AND s.RefNum = ? "
                       "AND s.ItemID = ?")
            .arg(kReturnable),
        key);
    return left.isNull() ? 0 : left.toDouble();
}
