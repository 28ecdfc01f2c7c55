#include "hospitaldb/Schema.h"
#include "hospitaldb/tables/Tables.h"

namespace hospitaldb::tables {

// Generic names, prescriptions and transcribed orders, the stock-prompt log
// and the cash communication of the counter sales.
void addRecordsTables(Schema& s) {
    // The generic names the items are grouped under (tbInvMaster.GenericID).
    s.table(QStringLiteral("Inventory"), QStringLiteral("tbInvGeneric"))
        .text(QStringLiteral("GenericID"), 20)
        .notNull()
        .text(QStringLiteral("GenericName"), 100)
        .key({QStringLiteral("GenericID")})
        .prefixIndex(QStringLiteral("GenericName"))
        .prefixIndex(QStringLiteral("GenericID"));

    // Prescription lines addressed to a department ("PH"): the orders a
    // ward transcribed for the pharmacy (Kind "T") and the refills of a
    // patient's prescriptions (Kind "R").  GenericID holds the generic code
    // of a transcribed order, ItemID the item of a refill.  RecordStatus
    // empty or Null: open; "P" served, "R" revoked.  isAssessed marks a
    // transcribed order a counter assessment took up.
    s.table(QStringLiteral("Inventory"), QStringLiteral("tbInvPrescription"))
        .text(QStringLiteral("RequestNum"), 20)
        .notNull()
        .text(QStringLiteral("Kind"), 1)
        .notNull()
        .text(QStringLiteral("IdNum"), 20)
        .notNull()
        .text(QStringLiteral("HospNum"), 20)
        .text(QStringLiteral("RoomID"), 20)
        .text(QStringLiteral("StationID"), 10)
        .text(QStringLiteral("DepartmentID"), 2)
        .text(QStringLiteral("GenericID"), 20)
        .text(QStringLiteral("ItemID"), 20)
        .dbl(QStringLiteral("Quantity"))
        .text(QStringLiteral("DosageID"), 10)
        .text(QStringLiteral("Remarks"))
        .text(QStringLiteral("DoctorID"), 20)
        .text(QStringLiteral("RequestedBy"), 80)
        .dateTime(QStringLiteral("RequestDate"))
        .text(QStringLiteral("RecordStatus"), 1)
        .text(QStringLiteral("StatusBy"), 15)
        .dateTime(QStringLiteral("StatusDate"))
        .flag(QStringLiteral("isAssessed"))
        .key({QStringLiteral("RequestNum")})
        .index({QStringLiteral("DepartmentID"), QStringLiteral("Kind"), QStringLiteral("RecordStatus")})
        .index({QStringLiteral("IdNum")});

    // The doctor's orders of a patient as the ward wrote them.
    s.table(QStringLiteral("Inventory"), QStringLiteral("tbInvPrescriptionOrders"))
        .text(QStringLiteral("IdNum"), 20)
        .notNull()
        .text(QStringLiteral("Orders"))
        .dateTime(QStringLiteral("OrderDate"))
        .key({QStringLiteral("IdNum")});

    // What the pharmacist answered when a quantity went beyond the stock on
    // hand, one row per posted line that carried an answer.  Quantity and
    // stock are kept as the grid showed them.
    s.table(QStringLiteral("Inventory"), QStringLiteral("tbPharmaChoiceLog"))
        .identity(QStringLiteral("ChoiceLogID"))
        .text(QStringLiteral("Choice"), 30)
        .text(QStringLiteral("ItemID"), 20)
        .text(QStringLiteral("Quantity"), 20)
        .text(QStringLiteral("StockOnHand"), 20)
        .text(QStringLiteral("EmployeeID"), 15)
        .text(QStringLiteral("HostID"), 64)
        .dateTime(QStringLiteral("LogDate"))
        .index({QStringLiteral("ItemID"), QStringLiteral("LogDate")});

    // The most a patient may be charged at the counter (one row).
    s.table(QStringLiteral("Inventory"), QStringLiteral("tbPharmaMaxCharges"))
        .money(QStringLiteral("MaxCharges"));

    // Medicare types of the items.
    s.table(QStringLiteral("Inventory"), QStringLiteral("tbPharmaMedicareType"))
        .text(QStringLiteral("MedicareType"), 1)
        .notNull()
        .text(QStringLiteral("Description"), 60)
        .key({QStringLiteral("MedicareType")});

    // Assessments the cashier has been told of; RecordStatus "Y" once the
    // pharmacy has taken them up.
    s.table(QStringLiteral("Billing"), QStringLiteral("tbCashCommunication"))
        .text(QStringLiteral("Refnum"), 20)
        .notNull()
        .text(QStringLiteral("RevenueID"), 2)
        .text(QStringLiteral("RecordStatus"), 1)
        .dateTime(QStringLiteral("SentDate"))
        .index({QStringLiteral("Refnum")});
}

}  // namespace hospitaldb::tables
