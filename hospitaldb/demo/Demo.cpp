/*
 * Builds the demo hospital by running each area's filler in turn over one connection, then
 * optionally switches the result to a named set-up. The user and set-up tables are function-local
 * statics, so the references and pointers handed out stay valid for the life of the program. A
 * set-up is looked up by name first and then written over settings rows that already exist.
 */
#include "hospitaldb/demo/Demo.h"

#include <QList>
#include <stdexcept>

#include "platform/db/Connection.h"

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
    // The calls run one after another on the same connection, so a filler may update or refer to
    // rows written by those above it.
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
    // The set-up goes last because applySetup only updates: settings rows inserted after it would
    // not carry its values. An empty name leaves the settings as the fillers wrote them.
    if (!options.setup.isEmpty()) {
        const Setup* setup = findSetup(options.setup);
        if (!setup) throw std::invalid_argument("unknown set-up");
        applySetup(connection, *setup);
    }
}

const QList<Setup>& setups() {
    // Names must differ, since findSetup returns the first match; client codes may repeat, as QJ
    // does with and without bar-code checking.
    static const QList<Setup> list = {
        {"default", "QOJ", false, false,
         "client QOJ: the wards' unit doses, company medicines at a mark-up"},
        {"qj", "QJ", false, false,
         "client QJ: take-home medicines and refills, prescriptions signed by the doctor"},
        {"qj-barcode", "QJ", true, false, "client QJ with bar-code checking: each line's box is scanned"},
        {"xef", "XEF", false, false,
         "client XEF: nothing sold beyond the stock, a checker named with the shift"},
        {"generic", "QOJ", true, true,
         "client QOJ working by generic, with bar-code checking: drugs looked up by their generic"},
    };
    return list;
}

const Setup* findSetup(const QString& name) {
    for (const Setup& s : setups())
        if (name.compare(QLatin1String(s.name), Qt::CaseInsensitive) == 0) return &s;
    return nullptr;
}

void applySetup(db::Connection& c, const Setup& setup) {
    // There is no WHERE clause, so every row of the table takes the values.
    c.execute(QStringLiteral("UPDATE Patient_Data.tbHospitalInfo SET ClientName = ?, Bygeneric = ?"),
              {QString::fromLatin1(setup.client), setup.byGeneric ? 1 : 0});
    c.execute(QStringLiteral("UPDATE Inventory.tbHospitalInfo SET IsCheckBarCode = ?"),
              {setup.checkBarcode ? 1 : 0});
}

}  // namespace hospitaldb::demo
