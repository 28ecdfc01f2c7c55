#pragma once

// What the assessment screen reads from the hospital's tables besides items:
// the discount lists, the pre-numbered series, the patient's room class and
// plans.  Each runs one statement (or procedure) on the connection given; a
// database failure passes on as AppError to the screen, which reports it.

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

#include "platform/db/Recordset.h"

namespace db {
class Connection;
}

namespace assessment {

// The percent lists (type A rates): each distinct rate as text with two
// decimals, cut to five characters (100.00 shows "100.0"), lowest first.
QStringList DiscountRateTexts(db::Connection& connection);

// The discount classes, "RevenueID-ItemName" by name: those the cashier
// uses (the class lists) or those the pharmacy uses (the other-discount
// list).  The first two characters are the discount code.
enum class ClassList { Cashier, Pharmacy };
QStringList DiscountClasses(db::Connection& connection, ClassList list);
// "Inventory..Pharma_LoadDiscount": client QIV's other-discount classes.
QStringList LoadDiscount(db::Connection& connection);

// The next number of the pre-numbered series as the screen shows it,
// "PH" and eight digits.  A series not started yet (no counter row, or no
// number in it) begins at 1.
QString NextPreNumberedAssessment(db::Connection& connection);

// "Inventory..Pharma_GetRoomClassAndMarkUp": the mark-up (per cent, as its
// label shows it) and the room class of an admitted patient; nothing when
// the patient has no room with a class.
struct RoomClassMarkUp {
    QString markUp;
    QString roomClass;
};
std::optional<RoomClassMarkUp> RoomClassAndMarkUp(db::Connection& connection, const QString& patientId);

// "TESKARI" for a patient the foundation sponsors, else empty.
QString GetHospitalPlan(db::Connection& connection, const QString& patientId);
// "HMO" for a patient under an HMO plan (plan type 4), else empty.
QString GetHMOPatient(db::Connection& connection, const QString& patientId);

// The percent the Others discount class `code` (its two letters) is preset
// to, "0.00" when the class has none; nothing when the class is not listed.
std::optional<QString> PresetDiscount(db::Connection& connection, const QString& code);

// "Inventory.dbo.Pharma_GetGeneric": the item's generic name, "" when it
// has none (the slip prints it after the item's name).
QString GenericName(db::Connection& connection, const QString& itemCode);
// The same for the items of a whole assessment in one statement: each
// item's generic name by its code (trimmed); an item without one is not
// among them.
QHash<QString, QString> GenericNames(db::Connection& connection, const QStringList& itemCodes);
// The same as a statement and its values, for a save that reads it with
// its other reads (an empty text: no code to look up), and the names its
// rows give.
struct GenericNamesRead {
    QString sql;
    QVariantList params;
};
GenericNamesRead GenericNamesStatement(const QStringList& itemCodes);
QHash<QString, QString> GenericNamesOf(db::Recordset rows);

// The items among `itemCodes` that are supplies (medicare type "3"), which
// take no cash discount where the hospital excludes them; one statement
// for all the lines.
QSet<QString> SupplyItems(db::Connection& connection, const QStringList& itemCodes);

}  // namespace assessment
