#include "hospitaldb/demo/Demo.h"

#include <QList>

namespace hospitaldb::demo {

const QList<DemoUser>& users() {
    // The assistant's number was registered in small letters by the
    // hospital's personnel program; she logs on typing it in any case.
    static const QList<DemoUser> list = {
        {"1001", "PHARMA", "Maria L. Santos", "Pharmacist", false},
        {"2001", "SUPER", "Jose P. Reyes", "Chief Pharmacist", true},
        {"ph05", "ASSIST", "Carmela V. Lim", "Pharmacy Assistant", false},
    };
    return list;
}

void fill(db::Connection& connection, const Options& options) {
    fillSettings(connection, options);
    fillReference(connection, options);
    fillPatients(connection, options);
    fillItems(connection, options);
    fillPostings(connection, options);
    fillStartup(connection, options);
    fillRecords(connection, options);
    fillPostedMedicines(connection, options);
    fillMainWindow(connection, options);
    fillWorkQueues(connection, options);
    fillChargeEntry(connection, options);
    fillReports(connection, options);
    fillCounterAssessment(connection, options);
    fillCards(connection, options);
    fillReturns(connection, options);
    fillChargeLookups(connection, options);
    fillReportDialogs(connection, options);
    fillUnitDose(connection, options);
    fillChargeSaves(connection, options);
    fillEmployees(connection, options);
    fillRequests(connection, options);
    fillCashSales(connection, options);
    fillCashAdjustments(connection, options);
    fillHistory(connection, options);
    fillTakeHome(connection, options);
}

}  // namespace hospitaldb::demo
