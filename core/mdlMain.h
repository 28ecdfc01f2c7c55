#pragma once

#include <memory>

#include "platform/db/Connection.h"

// Session state and the procedures every screen shares.
namespace mdlMain {

// The schema version the program needs of the hospital databases (set by
// the program's entry point from the database layer it was built with).
extern int gRequiredSchemaVersion;

// The program's entry point: runs the start-up and shows the main window.
void Main();

}  // namespace mdlMain
