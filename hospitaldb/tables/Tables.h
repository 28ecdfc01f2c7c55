#pragma once

namespace hospitaldb {
class Schema;

// Each area of the program declares its tables in a file of its own here.
namespace tables {
void addAll(Schema& schema);

void addSettingsTables(Schema& schema);  // hospital settings, switches, discounts, rights, passwords
}  // namespace tables
}  // namespace hospitaldb
