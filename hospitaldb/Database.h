#pragma once

// The hospital databases as the owner's tool (pharmacy-db), the benchmarks
// and the tests use them, one header per concern.

#include "hospitaldb/Checks.h"         // opening them, and checking that they are whole
#include "hospitaldb/Creation.h"       // making them (init, demo)
#include "hospitaldb/Employees.h"      // the employees who log on
#include "hospitaldb/PasswordCheck.h"  // the owner's password check on PostgreSQL
#include "hospitaldb/ProgramRole.h"    // the program role's rights on PostgreSQL
#include "hospitaldb/SettledCommit.h"  // the owner's changes, whatever becomes of their COMMIT's answer
