#pragma once

// The family libraries of a session, created and connected to a test
// database as the start-up connects them: the screens' tests start them
// with one call instead of each building the ones it happens to need.

#include "core/mdlMain.h"
#include "platform/db/Connection.h"
#include "platform/libraries/CompanyAccount.h"
#include "platform/libraries/CompanyPicker.h"
#include "platform/libraries/DispenserLookup.h"
#include "platform/libraries/DispenserPicker.h"
#include "platform/libraries/DosageLookup.h"
#include "platform/libraries/DosagePicker.h"
#include "platform/libraries/DrugCatalog.h"
#include "platform/libraries/DrugPicker.h"
#include "platform/libraries/InPatientRecord.h"
#include "platform/libraries/IssuedStock.h"
#include "platform/libraries/OutPatientRecord.h"
#include "platform/libraries/PhysicianLookup.h"
#include "platform/libraries/PhysicianPicker.h"

namespace testsupport {

// Every library the screens call, on `c`'s connection; the drug picker by
// brand name (a test that wants the generic one replaces it).
inline void connectLibraries(db::Connection& c) {
    using namespace mdlMain;
    const QString cs = c.connectionString();
    const auto make = [&cs](auto& slot, auto connect) {
        slot = std::make_unique<typename std::decay_t<decltype(slot)>::element_type>();
        (slot.get()->*connect)(cs);
    };
    make(gDrug, &DrugCatalog::InitConnect);
    make(gPatient, &InPatientRecord::InitConnect);
    make(gOPDPatient, &OutPatientRecord::InitConnection);
    make(gDosage, &DosageLookup::InitConnection);
    make(gDosageList, &DosagePicker::InitConnection);
    make(gDoctor, &PhysicianLookup::InitConnection);
    make(gDoctorList, &PhysicianPicker::InitConnection);
    make(gCompanyList, &CompanyPicker::InitConnection);
    make(gIssuedMeds, &IssuedStock::InitConnection);
    make(gDispensers, &DispenserLookup::InitConnection);
    make(gDispenserList, &DispenserPicker::InitConnection);
    gListDrugs = std::make_unique<DrugPicker>(DrugPicker::Mode::ByBrand);
    gListDrugs->InitConnection(cs);
    QString connection = cs;
    gCompanyAccount->Connect(connection);
}

}  // namespace testsupport
