#include "hospitaldb/Schema.h"
#include "hospitaldb/tables/Tables.h"

namespace hospitaldb::tables {

// Reference files the report dialogs read besides the companies: the
// business classes companies are grouped in, and the suppliers whose name
// the drug distribution report prints beside the drug.
void addReportDialogTables(Schema& s) {
    // A business class of companies.  isMedicine 1 marks the classes whose
    // companies are charged for medicines (the employee medicines report
    // offers only those).
    s.table(QStringLiteral("Build_File"), QStringLiteral("tbCoBusinessClass"))
        .text(QStringLiteral("Code"), 10)
        .notNull()
        .text(QStringLiteral("Description"), 100)
        .flag(QStringLiteral("isMedicine"))
        .key({QStringLiteral("Code")})
        // Codes are typed: the look-ups find them in any case.
        .codeKey(QStringLiteral("Code"));

    // The suppliers named by the items' SupplierID.
    s.table(QStringLiteral("Build_File"), QStringLiteral("tbCoSupplier"))
        .text(QStringLiteral("SupplierID"), 10)
        .notNull()
        .text(QStringLiteral("SupplierName"), 100)
        .key({QStringLiteral("SupplierID")});
}

}  // namespace hospitaldb::tables
