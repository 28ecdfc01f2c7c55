/*
 * Works out from a patient's stock card lines how much of each issued item can still be given
 * back, for a pick list and for a save that takes items back. Both use one SUM expression, so what
 * the list shows and what the save checks are counted alike. A save calls ReadReturnable among its
 * reads, uses the answer once they were sent, then calls CheckReturnable among its writes, which
 * counts again after holding the lines. The helpers turn the slip items into a VALUES table, whose
 * parameters must be bound in the order their marks stand in the text.
 */
#include "platform/libraries/IssuedStock.h"

#include "platform/base/VbValues.h"
#include "platform/db/Connection.h"
#include "platform/db/Pipeline.h"
#include "platform/db/Save.h"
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
    // A slip of blanks only trims to empty, and pick then lists every slip.
    return pick(idnum, vb::Trim(chargeSlip), patientName);
}

QString IssuedStock::pick(const QString& idnum, const QString& chargeSlip, const QString& patientName) {
    // Cleared first, so that a cancelled pick leaves nothing of an earlier one.
    Chargeslip.clear();
    IssuedQuantity = 0;
    db::Connection& c = db();
    const QString patient = vb::Trim(idnum);
    const QString caption = vb::Trim(patientName).isEmpty()
                                ? QStringLiteral("Medicines Issued")
                                : QStringLiteral("Medicines Issued to ") + vb::Trim(patientName);
    PickListDialog list(QStringLiteral("frmIssuedList"), caption, [&](const QString& text) {
        // Bound in the order the conditions are added: patient, slip, then the text twice, for
        // code and name.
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
        // HAVING drops what is used up: 10 issued, a return posted as 4 and a correction posted as
        // -6 give 10 - 4 - 6 = 0, so no line.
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
    // Places 1 and 3 are "Charge Slip" and "Issued" in the SELECT above; moving its columns means
    // changing these.
    Chargeslip = list.ChosenRow.at(1);
    IssuedQuantity = vb::Val(list.ChosenRow.at(3));
    return code;
}

namespace {

// The slip items as the rows of a statement: "(VALUES (?, ?, 0), (?, ?,
// 1))", each with its place among them (or, `least`, with what it must
// have left), and their values.
QString slipItemRows(const QList<IssuedStock::SlipItem>& slipItems, db::Params& params,
                     const QList<double>& least = {}) {
    QStringList rows;
    // An empty list would give "(VALUES )", which is not valid SQL: the public methods return
    // before that.
    for (qsizetype i = 0; i < slipItems.size(); ++i) {
        params << vb::Trim(slipItems.at(i).first) << vb::Trim(slipItems.at(i).second);
        if (least.isEmpty()) {
            rows << QStringLiteral("(?, ?, %1)").arg(i);
        } else {
            // The cast gives the bound value a number's type, as PostgreSQL may otherwise take a
            // bare parameter in VALUES as text.
            rows << QStringLiteral("(?, ?, CAST(? AS DOUBLE PRECISION))");
            params << least.at(i);
        }
    }
    return QStringLiteral("(VALUES %1)").arg(rows.join(QStringLiteral(", ")));
}

// What the slip item of the row `w` has left to give back.
QString leftOf() {
    // A SUM over no lines is NULL, and NULL < 5 is not true: without the COALESCE, CheckReturnable
    // would pass over an item never issued.
    return QStringLiteral(
               "COALESCE((SELECT %1 FROM Inventory.tbInvStockcard s WHERE s.IdNum = ? AND s.RefNum = "
               "w.column1 AND s.ItemID = w.column2), 0)")
        .arg(kReturnable);
}

// The statement reading what each slip item has left, by its place.
QString returnableSql(const QString& idnum, const QList<IssuedStock::SlipItem>& slipItems,
                      db::Params& params) {
    // The patient goes first, as leftOf's mark stands in the SELECT list, before the VALUES rows.
    params << vb::Trim(idnum);
    return QStringLiteral("SELECT w.column3 AS Place, %1 AS LeftOver FROM %2 w")
        .arg(leftOf(), slipItemRows(slipItems, params));
}

IssuedStock::Returnable returnableOf(const QList<IssuedStock::SlipItem>& slipItems, const db::Recordset& rs) {
    IssuedStock::Returnable left;
    for (const IssuedStock::SlipItem& slipItem : slipItems) left.insert(slipItem, 0);
    for (int r = 0; r < rs.recordCount(); ++r) {
        const qsizetype place = rs.value(r, 0).toLongLong();
        // The rows come in no set order, so the place finds the item: place 1 with 6 left sets the
        // second slip item to 6.
        if (place >= 0 && place < slipItems.size()) left[slipItems.at(place)] = rs.value(r, 1).toDouble();
    }
    return left;
}

}  // namespace

IssuedStock::Returnable IssuedStock::ReturnableNow(db::Connection& c, const QString& idnum,
                                                   const QList<SlipItem>& slipItems) {
    if (slipItems.isEmpty()) return {};
    db::Params params;
    const QString sql = returnableSql(idnum, slipItems, params);
    return returnableOf(slipItems, c.query(sql, params));
}

std::function<IssuedStock::Returnable()> IssuedStock::ReadReturnable(db::Save& save, const QString& idnum,
                                                                     const QList<SlipItem>& slipItems) {
    if (slipItems.isEmpty()) return [] { return Returnable(); };
    db::Params params;
    const QString sql = returnableSql(idnum, slipItems, params);
    // The list is copied into the function, which runs later, and the rows are read only then.
    return [slipItems, rows = save.read(sql, params)] { return returnableOf(slipItems, *rows); };
}

void IssuedStock::CheckReturnable(db::Connection& c, const QString& idnum, const Returnable& least,
                                  db::Expect expect) {
    if (least.isEmpty()) return;
    // keys() and values() of a QMap follow the same order, so each item keeps its own least
    // quantity below.
    const QList<SlipItem> slipItems = least.keys();
    // Held where the server holds rows: on SQLite the save holds the data
    // folder from before its reads.
    const QString hold = c.dialect().forUpdate();
    if (!hold.isEmpty()) {
        db::Params params{vb::Trim(idnum)};
        // PostgreSQL refuses FOR UPDATE on a SUM, so the plain lines are held here and added up
        // afterwards.
        db::Pipeline::write(
            c,
            QStringLiteral("SELECT s.StockCardID FROM Inventory.tbInvStockcard s WHERE s.IdNum = ? AND "
                           "COALESCE(s.DocKind, 0) NOT IN (2, 3) AND EXISTS (SELECT 1 FROM %1 w WHERE "
                           "s.RefNum = w.column1 AND s.ItemID = w.column2) ORDER BY s.StockCardID")
                    .arg(slipItemRows(slipItems, params)) +
                hold,
            params);
    }
    // A statement of its own after the hold: it sees what the saves it
    // waited for wrote.
    db::Params params;
    // Here the VALUES rows stand before leftOf's mark, so the patient is bound last, unlike in
    // returnableSql.
    const QString rows = slipItemRows(slipItems, params, least.values());
    params << vb::Trim(idnum);
    // With 3 left, an item asking for 5 is counted and one asking for 3 is not.
    db::Pipeline::check(c,
                        QStringLiteral("SELECT COUNT(*) FROM %1 w WHERE %2 < w.column3").arg(rows, leftOf()),
                        params, std::move(expect));
}
