#pragma once

// What the benches that time a charge save share: the session the screens
// save in, items of the benches' own, an out-patient slip of them and the
// charge it goes under.

#include <QString>
#include <memory>

#include "core/mdlMain.h"
#include "platform/base/AppError.h"
#include "platform/db/Connection.h"
#include "platform/libraries/DrugCatalog.h"
#include "platform/libraries/SessionUser.h"
#include "posting/ManualChargePosting.h"

namespace bench {

// The code of bench item i: `prefix` and four digits ("B0007").
inline QString itemCode(const QString& prefix, int i) {
    return prefix + QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
}

// `count` tablets coded by itemCode(prefix, i), each with `stock` on hand
// at the pharmacy (location 20) at 12.50.
inline void addItems(db::Connection& c, const QString& prefix, int count, qint64 stock) {
    db::Transaction tx(c);
    for (int i = 0; i < count; ++i) {
        c.execute(QStringLiteral("INSERT INTO Inventory.tbInvMaster (ItemID, ItemName, Description, Status) "
                                 "VALUES (?, ?, '500 mg', 0)"),
                  {itemCode(prefix, i), QStringLiteral("Item %1").arg(i)});
        c.execute(QStringLiteral("INSERT INTO Inventory.tbInvent (ItemID, LocationID, StockOnHand, "
                                 "SellingPriceIn, SellingPriceOut) VALUES (?, '20', ?, 12.5, 12.5)"),
                  {itemCode(prefix, i), stock});
    }
    tx.commit();
}

// An out-patient slip of 2 of each of those items, TID.
inline posting::ChargeLines outPatientSlip(const QString& prefix, int count) {
    posting::ChargeLines lines = posting::MakeChargeLines(posting::ChargeScreen::OutPatient, count);
    for (int i = 0; i < count; ++i) {
        posting::ChargeLine& l = lines.line(i + 1);
        l.code = itemCode(prefix, i);
        l.dosage = QStringLiteral("TID");
        l.stock = 1000;
        l.unitPrice = 12.5;
        l.quantity = 2;
        l.amount = 25;
    }
    return lines;
}

// The session the screens save in: employee 1001 on the connection, the
// drug library, the pharmacy (location 20), no client, `linesPerSlip`
// lines a slip.
inline void openSession(db::Connection& c, int linesPerSlip) {
    using namespace mdlMain;
    gUser = std::make_unique<SessionUser>();
    gUser->borrow(c);
    gUser->setIdentity(QStringLiteral("1001"), QStringLiteral("Bench"), QString(), false);
    gEmployeeCode = QStringLiteral("1001");
    gDrug = std::make_unique<DrugCatalog>();
    if (!gDrug->InitConnect(c.connectionString()))
        throw AppError(QString(), QStringLiteral("the drug library did not connect"));
    gLocationID = QStringLiteral("20");
    gClientName.clear();
    gMaxReceiptEntry = linesPerSlip;
}

inline void closeSession() {
    mdlMain::gDrug.reset();
    mdlMain::gUser.reset();
}

// The demo's out-patient 26002001B charged at the pharmacy by 1001 from
// workstation `host`, now.
inline posting::ManualCharge outPatientCharge(db::Connection& c, const QString& host) {
    posting::ManualCharge m;
    m.screen = posting::ChargeScreen::OutPatient;
    m.hospitalNumber = QStringLiteral("00104529");
    m.patientId = QStringLiteral("26002001B");
    m.doctorCode = QStringLiteral("D0031");
    m.accountNum = QStringLiteral("C-SMC");
    m.employeeCode = QStringLiteral("1001");
    m.locationId = QStringLiteral("20");
    m.hostId = host;
    m.shift = 1;
    m.now = c.serverNow();
    return m;
}

}  // namespace bench
