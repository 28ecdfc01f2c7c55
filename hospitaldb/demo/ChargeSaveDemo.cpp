#include "hospitaldb/demo/Demo.h"
#include "platform/db/Connection.h"

namespace hospitaldb::demo {

// The out-patient registration's next visit number: the visits a charge
// registers for a person without one follow the demo's own.
void fillChargeSaves(db::Connection& c, const Options&) {
    c.execute(QStringLiteral("INSERT INTO Patient_Data.tbOPDNumber (NextOPDID) VALUES (?)"), {26009001});
}

}  // namespace hospitaldb::demo
