#pragma once

namespace hospitaldb {
class Schema;

// Each area of the program declares its tables in a file of its own here.
namespace tables {
void addAll(Schema& schema);

void addSettingsTables(Schema& schema);    // hospital settings, switches, discounts, rights, passwords
void addPatientTables(Schema& schema);     // master index, admissions, admission tags, out-patient visits
void addInventoryTables(Schema& schema);   // items, stock per location, stock card, document numbers
void addPrintTables(Schema& schema);       // slip print work tables, preview area, cash-sale lines
void addReferenceTables(Schema& schema);   // companies, stations
void addStationTables(Schema& schema);     // nurse requests, take-home medicines, discharge notices
void addAssessmentTables(Schema& schema);  // assessed lines, discount-card items
void addStartupTables(Schema& schema);  // shifts, workstation locations, per-user slip counters, dispensers
void addRecordsTables(
    Schema& schema);  // generic names, prescriptions and orders, choice log, cash communication
void addPatientRecordTables(Schema& schema);  // doctors, rooms
void addMainWindowTables(Schema& schema);     // unit-dose orders, Rx marks
void addWorkQueueTables(Schema& schema);      // returned-medicine credit memos, package requests
void addChargeEntryTables(Schema& schema);    // discount-rate lists
void addReportTables(Schema& schema);         // income summary, discount cards
void addCounterAssessmentTables(
    Schema& schema);  // assessment counters, discount classes, room classes, plans, counter prices
void addReturnTables(Schema& schema);           // the drug library's document counters
void addChargeLookupTables(Schema& schema);     // dosages, colour legend
void addReportDialogTables(Schema& schema);     // business classes, suppliers
void addListIndexes(Schema& schema);            // the work queues' indexes
void addOutPatientVisitTables(Schema& schema);  // the out-patient visit number series
void addEmployeeTables(Schema& schema);         // the employees' roster
void addCompanyMedsTables(Schema& schema);      // company-medicine record
void addTakeHomeTables(Schema& schema);         // pictures of doctors' signatures
void addCashAdjustmentTables(Schema& schema);   // cash lines taken back, cash credit advices
}  // namespace tables
}  // namespace hospitaldb
