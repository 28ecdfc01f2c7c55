#pragma once

#include <QString>

// The hospital settings that the session reads into the module state of
// mdlMain.  Each opens its own recordset on the session connection, reads
// the first row at most and lets a database error pass to its caller with
// its own name as the source ("mdlMain.LoadHospitalInfo").
namespace mdlMain {

// Patient_Data.tbHospitalInfo into the hospital name and address, the
// client code and the hospital's option flags; the emergency-cart location
// too while pharmacy switch "1" is on.  False (and nothing changed) when
// the settings row is missing.  Company, Address1 and Bygeneric must not be
// Null.
bool LoadHospitalInfo();

// Inventory.tbPharmaDiscountType into gDiscSenior, gDiscCash, gDiscEmployee
// and gVATRate (Null reads 0; no row changes nothing).
void LoadDiscountTypes();

// Inventory.tbHospitalInfo into the pharmacy's option values (Null reads 0
// or False; no row changes nothing).
void LoadPharmaSettings();

// Whether the keyed switch is on: a non-zero KeyValue.  Null, 0 or a key
// that is not there is off.
bool GetPharmaSwitch(const QString& key);

// The GSIS member and dependant rates into gGSISMember and gGSISDependent
// (the counter-assessment screen reads them each time it loads).
void LoadGSISRates();

}  // namespace mdlMain
