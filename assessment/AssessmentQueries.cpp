/*
 * Runs the assessment screen's small look-ups and turns their rows into the texts, sets and maps
 * its callers use. Values are bound as parameters, while the text of a statement varies only by a
 * fixed column name or by its number of marks. Generic names come in two steps, building the
 * statement and reading its rows, so that a save can send the statement with its other reads;
 * GenericNames joins the steps for a direct call. Nothing here writes or keeps state between
 * calls.
 */
#include "assessment/AssessmentQueries.h"

#include "platform/base/VbValues.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "posting/DiscountTypes.h"

namespace assessment {

namespace {

// The class as the lists show it and the saves record it.
QString classText(const db::Recordset& rs) {
    // RevenueID goes first because the discount code is read from the front of this text.
    return rs.text(QStringLiteral("RevenueID")) + QLatin1Char('-') + rs.text(QStringLiteral("ItemName"));
}

}  // namespace

QStringList DiscountRateTexts(db::Connection& connection) {
    QStringList texts;
    for (const double rate : posting::DiscountRates(connection, posting::DiscountList::TypeA)) {
        // The rate list has always been made of the rates' five-character
        // texts.
        const QString text = vb::Format(rate, QStringLiteral("0.00")).left(5);
        // Compared as text, after rounding: 5.001 and 5.004 both become "5.00" and give one entry.
        // The first one stays in place, so the order of the rates is kept.
        if (!texts.contains(text)) texts << text;
    }
    return texts;
}

QStringList DiscountClasses(db::Connection& connection, ClassList list) {
    // A column name cannot be bound as a parameter, so it is put into the statement's text, from
    // one of these two literals. RevenueID in the ordering settles classes of the same name.
    const QString active =
        list == ClassList::Cashier ? QStringLiteral("cashieractive") : QStringLiteral("PHActive");
    db::Recordset rs = connection.query(
        QStringLiteral("SELECT RevenueID, ItemName FROM Build_File.tbcorevenuecode WHERE lgrp = ? AND %1 = ? "
                       "ORDER BY ItemName, RevenueID")
            .arg(active),
        {QStringLiteral("D"), QStringLiteral("Y")});
    QStringList classes;
    for (; !rs.eof(); rs.moveNext()) classes << classText(rs);
    return classes;
}

QStringList LoadDiscount(db::Connection& connection) {
    db::Recordset rs = connection.call(QStringLiteral("Inventory.Pharma_LoadDiscount"));
    QStringList classes;
    // Rows are taken in the procedure's order, with repeats kept.
    for (; !rs.eof(); rs.moveNext()) classes << rs.text(QStringLiteral("Revenue"));
    return classes;
}

QString NextPreNumberedAssessment(db::Connection& connection) {
    // With several counter rows, the one with the lowest AssessmentNumID is read. The number is
    // only looked at, not claimed: another workstation may take it before SaveAssessment moves the
    // series on.
    const QVariant counter = connection.scalar(
        QStringLiteral("SELECT PreNumberAssessment FROM Billing.tbAssessmentNum ORDER BY AssessmentNumID"));
    const double next = counter.isNull() ? 1 : counter.toDouble();
    // A counter of 57 gives "PH00000057".
    return QStringLiteral("PH") + vb::Format(next, QStringLiteral("00000000"));
}

std::optional<RoomClassMarkUp> RoomClassAndMarkUp(db::Connection& connection, const QString& patientId) {
    const db::Recordset rs =
        connection.call(QStringLiteral("Inventory.Pharma_GetRoomClassAndMarkUp"), {patientId});
    if (rs.eof()) return std::nullopt;
    // The order follows the struct, mark-up before room class; both are texts, so a swap would
    // still compile.
    return RoomClassMarkUp{vb::NullText(rs.field(QStringLiteral("MarkUp"))),
                           vb::NullText(rs.field(QStringLiteral("RoomClass")))};
}

QString GetHospitalPlan(db::Connection& connection, const QString& patientId) {
    const db::Recordset rs =
        connection.call(QStringLiteral("Build_File.sp_Bui_GetTeskariPatient"), {patientId});
    if (rs.eof()) return QString();
    const QVariant teskari = rs.field(QStringLiteral("Teskari"));
    // Whatever is not zero counts as set, -1 as well as 1; a null, like a missing row, gives the
    // empty text.
    return !teskari.isNull() && teskari.toDouble() != 0 ? QStringLiteral("TESKARI") : QString();
}

QString GetHMOPatient(db::Connection& connection, const QString& patientId) {
    const db::Recordset rs = connection.call(QStringLiteral("Build_File.sp_Bui_GetHMOPatient"), {patientId});
    if (rs.eof()) return QString();
    const QVariant plan = rs.field(QStringLiteral("HMO"));
    // Only plan type 4 counts: a patient with another plan type gets the same empty text as one
    // without a row.
    return !plan.isNull() && plan.toDouble() == 4 ? QStringLiteral("HMO") : QString();
}

std::optional<QString> PresetDiscount(db::Connection& connection, const QString& code) {
    const db::Recordset rs = connection.query(
        QStringLiteral("SELECT Discount FROM Inventory.tbPharmaDiscounts WHERE DiscountCode = ?"), {code});
    if (rs.eof()) return std::nullopt;
    const QVariant rate = rs.field(QStringLiteral("Discount"));
    // Not cut to five characters as in DiscountRateTexts: 100 gives "100.00" here and "100.0"
    // there, so the two texts do not match.
    return vb::Format(rate.isNull() ? 0.0 : rate.toDouble(), QStringLiteral("0.00"));
}

// One procedure call for each item; for a list of lines GenericNames needs a single statement.
QString GenericName(db::Connection& connection, const QString& itemCode) {
    const db::Recordset rs = connection.call(QStringLiteral("Inventory.dbo.Pharma_GetGeneric"), {itemCode});
    return rs.eof() ? QString() : rs.text(QStringLiteral("Generic"));
}

GenericNamesRead GenericNamesStatement(const QStringList& itemCodes) {
    GenericNamesRead read;
    QStringList codes;
    // " A1", "A1 " and a blank code leave the single code "A1", so each item takes one mark and
    // one value.
    for (const QString& code : itemCodes)
        if (const QString trimmed = vb::Trim(code); !trimmed.isEmpty() && !codes.contains(trimmed))
            codes << trimmed;
    // An IN list without values is not valid SQL, so the text stays empty and callers test it
    // before they run the statement.
    if (codes.isEmpty()) return read;
    for (const QString& code : codes) read.params << code;
    // Three codes give "?, ?, ?", filled from params in the same order. The inner join drops items
    // without a generic name.
    read.sql =
        QStringLiteral(
            "SELECT m.ItemID, g.GenericName FROM Inventory.tbInvMaster m JOIN Inventory.tbInvGeneric g "
            "ON g.GenericID = m.GenericID WHERE m.ItemID IN (%1)")
            .arg(QStringList(codes.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    return read;
}

// Taken by value because the walk moves the cursor, while a save holds its rows as const. It
// starts from the first row wherever the cursor stood.
QHash<QString, QString> GenericNamesOf(db::Recordset rs) {
    QHash<QString, QString> names;
    // Keys are trimmed because the slip's description looks a name up by the trimmed code.
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        names.insert(vb::Trim(rs.text(QStringLiteral("ItemID"))), rs.text(QStringLiteral("GenericName")));
    return names;
}

QHash<QString, QString> GenericNames(db::Connection& connection, const QStringList& itemCodes) {
    const GenericNamesRead read = GenericNamesStatement(itemCodes);
    if (read.sql.isEmpty()) return {};
    return GenericNamesOf(connection.query(read.sql, read.params));
}

QSet<QString> SupplyItems(db::Connection& connection, const QStringList& itemCodes) {
    QSet<QString> supplies;
    if (itemCodes.isEmpty()) return supplies;
    QStringList marks;
    // The type comes first because its mark stands before the IN list; the codes follow in the
    // order of their marks.
    db::Params params{QStringLiteral("3")};
    // Codes are bound as given. A repeated one only adds a mark, since the result is a set.
    for (const QString& code : itemCodes) {
        marks << QStringLiteral("?");
        params << code;
    }
    db::Recordset rs = connection.query(
        QStringLiteral("SELECT ItemID FROM Inventory.tbInvMaster WHERE MedicareType = ? AND ItemID IN (%1)")
            .arg(marks.join(QStringLiteral(", "))),
        params);
    // The set holds the codes as the table has them, so look-ups in it must use that form.
    for (; !rs.eof(); rs.moveNext()) supplies.insert(rs.text(QStringLiteral("ItemID")));
    return supplies;
}

}  // namespace assessment
