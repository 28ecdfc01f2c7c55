#include "hospitaldb/tables/Tables.h"

namespace hospitaldb::tables {

void addAll(Schema& schema) {
    addSettingsTables(schema);
}

}  // namespace hospitaldb::tables
