#include "hospitaldb/procs/Procs.h"

namespace hospitaldb::procs {

void registerAll() {
    registerStartupProcs();
}

}  // namespace hospitaldb::procs
