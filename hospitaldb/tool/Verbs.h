#pragma once

// The commands of pharmacy-db, each given its options and the settings
// file; each returns the exit code.

#include "hospitaldb/tool/ToolOptions.h"

namespace pharmacydb {

// configure: writes the settings file (ConfigureVerb.cpp).
int configure(Args& args, const QString& path);

// init and demo (`withDemo`), check, upgrade and grant (HospitalVerbs.cpp).
int create(Args& args, const QString& path, bool withDemo);
int check(Args& args, const QString& path);
int upgrade(Args& args, const QString& path);
int grant(Args& args, const QString& path);

// add-employee and unlock (EmployeeVerbs.cpp).
int addEmployee(Args& args, const QString& path);
int unlock(Args& args, const QString& path);

}  // namespace pharmacydb
