#include "hospitaldb/Schema.h"
#include "hospitaldb/tables/Tables.h"

namespace hospitaldb::tables {

// The out-patient registration's number series: one row holding the next
// visit number (a visit is the number followed by "B"; no row or Null: 1).
// A registration holds the row from the moment it draws a number until its
// transaction ends (db::claimNumber).
void addOutPatientVisitTables(Schema& s) {
    s.table(QStringLiteral("Patient_Data"), QStringLiteral("tbOPDNumber"))
        .bigInt(QStringLiteral("NextOPDID"));
}

}  // namespace hospitaldb::tables
