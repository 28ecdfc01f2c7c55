#include "hospitaldb/tables/Tables.h"

namespace hospitaldb::tables {

void addAll(Schema& schema) {
    addSettingsTables(schema);
    addStartupTables(schema);
}

}  // namespace hospitaldb::tables
