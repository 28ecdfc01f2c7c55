// Staging of slip rows in the print work tables.  Every row carries the
// workstation that staged it (from the calling context), and every erase
// removes only that workstation's rows under the caller's keys, so users and
// workstations printing at the same time never erase or mix each other's
// lines.

#include "hospitaldb/procs/ProcSupport.h"
#include "hospitaldb/procs/Procs.h"
#include "platform/db/Connection.h"
#include "platform/db/Pipeline.h"

namespace hospitaldb::procs {

namespace {

// Erases the rows one user staged for one patient and reference from this workstation. All four
// conditions must match, and key() trims each argument and turns Null into an empty string, so an
// absent argument still narrows the delete instead of dropping its condition. refParam is passed
// in because the charge procedures spell it @strRefnum and the CM one @strRefNum. The table name
// is put into the text, since SQL cannot bind one; callers pass literals.
void eraseStaged(db::ProcCall& call, const QString& table, const QString& refParam) {
    db::Pipeline::write(
        call.db,
        QStringLiteral("DELETE FROM %1 WHERE UserID = ? AND IdNum = ? AND RefNum = ? AND HostID = ?")
            .arg(table),
        {key(call, QStringLiteral("@strID"), 0), key(call, QStringLiteral("@strIdNum"), 1),
         key(call, refParam, 2), call.hostId()});
}

// The statement that stages a charge slip's line in `table`.
QString appendChargeSql(const QString& table) {
    // Fourteen columns and fourteen placeholders, in the order in which appendCharge lists its
    // values. The binding is by position, so a column added or moved here must be added or moved
    // there too.
    return QStringLiteral(
               "INSERT INTO %1 (HostID, UserID, RefNum, Description, Quantity, Amount, IdNum, ItemID, "
               "UnitPrice, Discount, DiscountType, Dosage, Nurse, SCNumber) "
               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .arg(table);
}

// `sql` is appendChargeSql's statement, made once for each table.
void appendCharge(db::ProcCall& call, const QString& sql) {
    // Free text keeps its blanks, unlike the identifiers that go through key(); Null becomes an
    // empty string.
    auto text = [&](const char* name, int i) {
        const QVariant v = call.arg(QLatin1String(name), i);
        return v.isNull() ? QString() : v.toString();
    };
    auto number = [&](const char* name, int i) { return call.arg(QLatin1String(name), i).toDouble(); };
    // The fifth and sixth values fill Quantity and Amount: @intQuantity is the quantity, while
    // @monQuantity, despite its name, is the amount. The host comes from the call, not from an
    // argument, and is what eraseStaged later matches.
    db::Pipeline::write(
        call.db, sql,
        {call.hostId(), key(call, QStringLiteral("@strUserID"), 0),
         key(call, QStringLiteral("@strRefNum"), 1), text("@strDescription", 2), number("@intQuantity", 3),
         number("@monQuantity", 4), key(call, QStringLiteral("@strIdNum"), 5),
         key(call, QStringLiteral("@strItemId"), 6), number("@monUnitPrice", 7), number("@monDiscount", 8),
         number("@monDiscountType", 9), text("@Dosage", 10), text("@Nurse", 11), text("@SCNumber", 12)});
}

}  // namespace

void registerPrintProcs() {
    using db::ProcCall;
    using db::ProcedureRegistry;

    ProcedureRegistry::add(QStringLiteral("Inventory.dbo.Pharma_EraseCharge"), [](ProcCall& call) {
        eraseStaged(call, QStringLiteral("Inventory.tbPharmaChargePrint"), QStringLiteral("@strRefnum"));
    });
    ProcedureRegistry::add(QStringLiteral("Inventory.dbo.Pharma_EraseCharge_Dump"), [](ProcCall& call) {
        eraseStaged(call, QStringLiteral("Inventory.tbPharmaChargePrintDump"), QStringLiteral("@strRefnum"));
    });
    ProcedureRegistry::add(QStringLiteral("Inventory.dbo.Pharma_EraseCM"), [](ProcCall& call) {
        eraseStaged(call, QStringLiteral("Inventory.tbPharmaCMPrint"), QStringLiteral("@strRefNum"));
    });
    ProcedureRegistry::add(QStringLiteral("Inventory.dbo.Pharma_AppendCharge"), [](ProcCall& call) {
        // Built on the first call and reused afterwards; C++ initialises a local static once even
        // when threads arrive together. The dump procedure below has a static of its own, so the
        // two tables' statements cannot be confused.
        static const QString sql = appendChargeSql(QStringLiteral("Inventory.tbPharmaChargePrint"));
        appendCharge(call, sql);
    });
    ProcedureRegistry::add(QStringLiteral("Inventory.dbo.Pharma_AppendCharge_dump"), [](ProcCall& call) {
        static const QString sql = appendChargeSql(QStringLiteral("Inventory.tbPharmaChargePrintDump"));
        appendCharge(call, sql);
    });
    ProcedureRegistry::add(QStringLiteral("Inventory.dbo.Pharma_AppendCM"), [](ProcCall& call) {
        const QVariant description = call.arg(QStringLiteral("@strDescription"), 2);
        // Nine values in column order, with @monQuantity again going to Amount. The issued
        // quantity is stored as a whole number, the requested one as a double. User, reference and
        // patient are trimmed as in eraseStaged, so Pharma_EraseCM finds these rows again.
        db::Pipeline::write(
            call.db,
            QStringLiteral("INSERT INTO Inventory.tbPharmaCMPrint (HostID, UserID, RefNum, Description, "
                           "Quantity, Amount, ChargeSlip, QtyIssued, IdNum) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {call.hostId(), key(call, QStringLiteral("@strUserID"), 0),
             key(call, QStringLiteral("@strRefNum"), 1),
             description.isNull() ? QString() : description.toString(),
             call.arg(QStringLiteral("@intQuantity"), 3).toDouble(),
             call.arg(QStringLiteral("@monQuantity"), 4).toDouble(),
             key(call, QStringLiteral("@strChargeSlip"), 5),
             call.arg(QStringLiteral("@intQtyIssued"), 6).toInt(),
             key(call, QStringLiteral("@strIdNum"), 7)});
    });
    // The cash-receipt rows of one workstation (the argument is its identity).
    ProcedureRegistry::add(QStringLiteral("Inventory.dbo.Pharma_DeleteCashPrint"), [](ProcCall& call) {
        // @strUserID is compared with HostID, so the caller must pass the workstation here. No
        // user or receipt narrows the delete: all rows under that host go at once.
        db::Pipeline::write(call.db,
                            QStringLiteral("DELETE FROM Inventory.tbPharmaCashPrint WHERE HostID = ?"),
                            {key(call, QStringLiteral("@strUserID"), 0)});
    });
}

}  // namespace hospitaldb::procs
