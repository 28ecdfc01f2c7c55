// The yes-or-no questions the charge screens ask about a patient's billing
// state before they let the pharmacist post.

#include <QDateTime>

#include "core/mdlMainLookup.h"
#include "core/mdlMainProcs.h"
#include "platform/base/VbValues.h"
#include "platform/db/Save.h"

namespace mdlMain {

using detail::anyRow;
using detail::call;
using detail::lookup;
using detail::sql;

namespace {

// A date column that holds no date: Null, or the hospital databases' empty
// date 01/01/1900 (whatever its time).
bool isUnsetDay(const QVariant& v) {
    const QDateTime dt = vb::fromDb(v);
    return !dt.isValid() || dt.date() == QDate(1900, 1, 1);
}

// A question of one patient asked by one statement: its answer when no row
// comes back, and what the first row answers.  Asked alone (ask) or among
// a save's reads (askAmong).
struct Question {
    const char* name;
    QString sql;
    bool fallback;
    bool (*answer)(const db::Recordset& rs);
};

bool ask(const Question& q, const QString& patient) {
    return lookup(q.name, sql(q.sql, {patient}), q.fallback, q.answer);
}

// A number column as a look-up reads it: a save's reads sent together on
// PostgreSQL answer every value as its text ("-1"), the session's
// statements as a number.
QVariant numberOf(const QVariant& v) {
    if (v.typeId() != QMetaType::QString) return v;
    bool ok = false;
    const double n = v.toString().toDouble(&ok);
    return ok ? QVariant(n) : v;
}

std::function<bool()> askAmong(db::Save& save, const Question& q, const QString& patient) {
    return [rows = save.read(q.sql, {patient}), fallback = q.fallback, answer = q.answer] {
        return rows->recordCount() > 0 ? answer(*rows) : fallback;
    };
}

const Question kDischarged{
    "IsDischarged", QStringLiteral("SELECT DcrDate FROM Patient_Data.tbPatient WHERE IDNum = ?"), false,
    [](const db::Recordset& rs) { return !isUnsetDay(rs.field(QStringLiteral("DcrDate"))); }};

// A patient without a discharge date may be charged; a discharged one only
// while the account is reopened for late charges (-1).  The empty date
// 01/01/1900 counts as no discharge date, as IsDischarged reads it.
const Question kIPChargeAllowed{
    "IsIPChargeAllowed",
    QStringLiteral("SELECT LateCharges, DcrDate FROM Patient_Data.tbPatient WHERE IDNum = ? AND "
                   "DcrDate IS NOT NULL"),
    true, [](const db::Recordset& rs) {
        if (isUnsetDay(rs.field(QStringLiteral("DcrDate")))) return true;
        return detail::equalsTrue(numberOf(rs.field(QStringLiteral("LateCharges"))));
    }};

const Question kOPLateCharges{
    "HasOPLateCharges", QStringLiteral("SELECT LateCharges FROM Patient_Data.tbOutPatient WHERE IDNum = ?"),
    false, [](const db::Recordset& rs) {
        return detail::equalsTrue(numberOf(rs.field(QStringLiteral("LateCharges"))));
    }};

}  // namespace

bool IssuedUnitDose(const QString& IdNum, const QString& ItemID) {
    return lookup("IssuedUnitDose", call(QStringLiteral("Inventory.dbo.Pharma_IssuedDate"), {IdNum, ItemID}),
                  false, [](const db::Recordset& rs) {
                      return detail::sameValue(rs.field(QStringLiteral("DateIssued")),
                                               rs.field(QStringLiteral("DateToday")));
                  });
}

// Only an explicit OK of 0 refuses: no row or a Null OK lets the charge go.
bool OkeyCharge(const QString& admissionNumber) {
    return lookup(
        "OkeyCharge", call(QStringLiteral("Inventory.dbo.Pharma_OkeyCharge"), {admissionNumber}), true,
        [](const db::Recordset& rs) { return !detail::equalsZero(rs.field(QStringLiteral("OK"))); });
}

bool OkeyChargeOPD(const QString& visitNumber) {
    return anyRow("OkeyChargeOPD", call(QStringLiteral("Inventory.dbo.Pharma_OkeyChargeOPD"), {visitNumber}));
}

// The bill was closed today, by the day of the session's clock.
bool IsBillingDateToday(const QString& admissionNumber) {
    return lookup("IsBillingDateToday",
                  sql(QStringLiteral("SELECT BillingDate FROM Patient_Data.tbPatient WHERE IDNum = ?"),
                      {admissionNumber}),
                  false, [](const db::Recordset& rs) {
                      const QVariant billed = rs.field(QStringLiteral("BillingDate"));
                      return !isUnsetDay(billed) && vb::fromDb(billed).date() == Db().serverNow().date();
                  });
}

bool IsCleared(const QString& admissionNumber) {
    return anyRow("IsCleared", call(QStringLiteral("Inventory.Pharma_CheckClearance"), {admissionNumber}));
}

bool IsDischarged(const QString& admissionNumber) {
    return ask(kDischarged, admissionNumber);
}

bool IsIPChargeAllowed(const QString& admissionNumber) {
    return ask(kIPChargeAllowed, admissionNumber);
}

bool IsOPDAdmittedToday(const QString& visitNumber) {
    return lookup("IsOPDAdmittedToday",
                  call(QStringLiteral("Inventory.Pharma_GetOpdAdmissionDate"), {visitNumber}), false,
                  [](const db::Recordset& rs) {
                      return detail::sameValue(rs.field(QStringLiteral("AdmDate")),
                                               rs.field(QStringLiteral("DateToday")));
                  });
}

// Reopened for late charges: -1.
bool HasOPLateCharges(const QString& visitNumber) {
    return ask(kOPLateCharges, visitNumber);
}

std::function<bool()> IsDischarged(db::Save& save, const QString& admissionNumber) {
    return askAmong(save, kDischarged, admissionNumber);
}

std::function<bool()> IsIPChargeAllowed(db::Save& save, const QString& admissionNumber) {
    return askAmong(save, kIPChargeAllowed, admissionNumber);
}

std::function<bool()> HasOPLateCharges(db::Save& save, const QString& visitNumber) {
    return askAmong(save, kOPLateCharges, visitNumber);
}

// Bill closed: 1, the same column read as a number.
bool IsOPBillClosed(const QString& visitNumber) {
    return lookup(
        "IsOPBillClosed",
        sql(QStringLiteral("SELECT COALESCE(LateCharges, 0) AS LateCharges FROM Patient_Data.tbOutPatient "
                           "WHERE IDNum = ?"),
            {visitNumber}),
        false,
        [](const db::Recordset& rs) { return detail::equalsOne(rs.field(QStringLiteral("LateCharges"))); });
}

// The patient of the slip's first posted line.
QString GetIdNumByRefNum(const QString& RefNum) {
    return lookup(
        "GetIdNumByRefNum",
        sql(QStringLiteral("SELECT IdNum FROM Inventory.tbInvStockcard WHERE RefNum = ? ORDER BY StockCardID "
                           "LIMIT 1"),
            {RefNum}),
        QString(), [](const db::Recordset& rs) { return detail::text(rs, QStringLiteral("IdNum")); });
}

}  // namespace mdlMain
