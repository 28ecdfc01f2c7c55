#pragma once

namespace hospitaldb {
class Schema;

// Each area of the program declares its tables in a file of its own here.
namespace tables {
void addAll(Schema& schema);

void addSettingsTables(Schema& schema);  // hospital settings, switches, discounts, rights, passwords
void addStartupTables(Schema& schema);   // shifts, workstation locations, per-user slip counters, dispensers
}  // namespace tables
}  // namespace hospitaldb
