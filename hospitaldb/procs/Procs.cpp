#include "hospitaldb/procs/Procs.h"

namespace hospitaldb::procs {

void registerAll() {}

}  // namespace hospitaldb::procs
