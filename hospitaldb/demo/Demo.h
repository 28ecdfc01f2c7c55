#pragma once

#include <QString>

namespace db {
class Connection;
}

namespace hospitaldb::demo {

struct Options {
    // Grows every table a pharmacy fills day by day (patients, items, stock
    // card, requests) by this factor, for benchmarks.  1 is a small hospital.
    int scale = 1;
    // The installation's password cipher, with which the demo users'
    // passwords are enciphered.
    QString cipherKey;
    int cipherSeed = 0;
    // The hospital set-up (see setups()); empty for the default one.
    QString setup;
};

// The set-ups of a hospital that change what the screens do, each as
// "pharmacy-db demo --setup NAME" makes the demo hospital: the client code
// and the options that go with it.
struct Setup {
    const char* name;
    const char* client;  // Patient_Data.tbHospitalInfo.ClientName
    bool checkBarcode;   // Inventory.tbHospitalInfo.IsCheckBarCode: each box scanned
    bool byGeneric;      // Patient_Data.tbHospitalInfo.Bygeneric: drugs picked by their generic
    const char* description;
};
// The default set-up first.
const QList<Setup>& setups();
// The set-up of that name (in any letter case), nullptr when there is none.
const Setup* findSetup(const QString& name);
// Gives the hospital the set-up's client code and options.
void applySetup(db::Connection& connection, const Setup& setup);

// The demo hospital's users, whose passwords the README gives (its demo log-on).
struct DemoUser {
    const char* employeeId;
    const char* password;
    const char* name;
    const char* position;
    bool supervisor;
};
const QList<DemoUser>& users();

// Fills a small believable hospital into empty databases.
void fill(db::Connection& connection, const Options& options);

// Each area fills its own tables.
void fillSettings(db::Connection& connection, const Options& options);
void fillReference(db::Connection& connection, const Options& options);  // companies, stations
void fillPatients(db::Connection& connection,
                  const Options& options);                           // people, admissions, visits, clearances
void fillItems(db::Connection& connection, const Options& options);  // items, stock and prices, card items
void fillPostings(db::Connection& connection,
                  const Options& options);  // stock-card lines, requests, card sales
void fillStartup(db::Connection& connection, const Options& options);
void fillRecords(db::Connection& connection,
                 const Options& options);  // generics, transcriptions, refills, assessments
void fillPostedMedicines(db::Connection& connection,
                         const Options& options);  // doctors, rooms, returned and adjusted lines
void fillMainWindow(db::Connection& connection,
                    const Options& options);  // ward requests, ER patients, unit-dose orders
// discharge notices, returned medicines, package requests
void fillWorkQueues(db::Connection& connection, const Options& options);
void fillChargeEntry(db::Connection& connection, const Options& options);  // discount rates
void fillReports(db::Connection& connection,
                 const Options& options);  // what the management reports show besides
void fillCounterAssessment(db::Connection& connection,
                           const Options& options);  // counters, classes, plans, counter prices
// discount cards and their types, the cards registered, card rates
void fillCards(db::Connection& connection, const Options& options);
void fillReturns(db::Connection& connection,
                 const Options& options);  // credit-memo and adjustment-slip counters
void fillChargeLookups(db::Connection& connection,
                       const Options& options);  // dosages, colour legend, dispensing counter
void fillReportDialogs(db::Connection& connection,
                       const Options& options);  // business classes, suppliers
// more wards' standing unit-dose orders
void fillUnitDose(db::Connection& connection, const Options& options);
void fillRequests(db::Connection& connection, const Options& options);  // open nurse requests of every kind
// served requests, earlier visits, cash sales (larger scales)
void fillHistory(db::Connection& connection, const Options& options);
void fillChargeSaves(db::Connection& connection, const Options& options);  // the next visit number
void fillEmployees(db::Connection& connection,
                   const Options& options);  // employees' roster, fringe-benefit account
void fillTakeHome(db::Connection& connection,
                  const Options& options);  // a discharge's take-home medicines, doctors' signatures
void fillCashSales(db::Connection& connection, const Options& options);  // the cashier's receipt series
// Paid receipts to replace and to credit.
void fillCashAdjustments(db::Connection& connection, const Options& options);

}  // namespace hospitaldb::demo
