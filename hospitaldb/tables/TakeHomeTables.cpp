#include "hospitaldb/Schema.h"
#include "hospitaldb/tables/Tables.h"

namespace hospitaldb::tables {

// What the take-home screen reads besides the take-home lines of the wards
// (Station.tbNurseHomeMeds): the pictures the hospital keeps of its people,
// among them the doctors' signatures that prescriptions print.
void addTakeHomeTables(Schema& s) {
    // One picture per person and purpose: IDKey the doctor's (or employee's)
    // code, FieldName what the picture is ("Doctor Sign"), DbImage the
    // picture file's bytes.
    s.table(QStringLiteral("Build_File"), QStringLiteral("tbdbimage"))
        .text(QStringLiteral("IDKey"), 20)
        .notNull()
        .text(QStringLiteral("FieldName"), 30)
        .notNull()
        .blob(QStringLiteral("DbImage"))
        .key({QStringLiteral("IDKey"), QStringLiteral("FieldName")});
}

}  // namespace hospitaldb::tables
