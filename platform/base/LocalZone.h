#pragma once

namespace vb {

// Has the C library read the system's time zone once, for the whole run.
// Without TZ it looks at the zone file again at every conversion of a local
// date and time (the drivers convert each date of a list so): TZ is set to
// that file, ":/etc/localtime", which names the same zone (Qt takes it as
// the system's).  A TZ already set stays.  Called first thing in main(),
// before any other thread runs; a change of the machine's zone is then
// seen at the next start.
void readLocalZoneOnce();

}  // namespace vb
