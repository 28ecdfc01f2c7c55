#include "hospitaldb/demo/Demo.h"
#include "platform/db/Connection.h"

namespace hospitaldb::demo {

void fillStartup(db::Connection& c, const Options&) {
    // Three eight-hour shifts starting at 7 am, 3 pm and 11 pm.
    c.execute(QStringLiteral(
                  "INSERT INTO Inventory.tbShiftDesc (FirstShift, SecondShift, ThirdShift, FirstHr, "
                  "FirstMin, SecondHr, SecondMin, ThirdHr, ThirdMin) VALUES (?, ?, ?, 7, 0, 15, 0, 23, 0)"),
              {QStringLiteral("7am to 3pm"), QStringLiteral("3pm to 11pm"), QStringLiteral("11pm to 7am")});

    // The satellite counter at the emergency wing; every other workstation
    // is the main pharmacy.
    c.execute(
        QStringLiteral("INSERT INTO Inventory.tbPharmaComputerLocation (HostID, isSatelite) VALUES (?, 1)"),
        {QStringLiteral("PHARM-SAT-01")});

    // The pharmacy staff: the users who log on are listed as they were
    // entered (fillSettings); the assistants who dispense and check under
    // them are listed only.
    const QList<QPair<QString, QString>> staff = {
        {QStringLiteral("1002"), QStringLiteral("Ana C. Dela Cruz")},
        {QStringLiteral("1003"), QStringLiteral("Ramon B. Villanueva")},
        {QStringLiteral("1004"), QStringLiteral("Liza M. Bautista")},
        {QStringLiteral("1005"), QStringLiteral("Carlo R. Mendoza")},
    };
    for (const auto& s : staff)
        c.execute(
            QStringLiteral("INSERT INTO Build_File.tbPharmaDispenser (Code, DispenserName) VALUES (?, ?)"),
            {s.first, s.second});

    // Per-user charge-slip counters (used when the client code is XEF).
    // The assistant's counter was started by a workstation that recorded
    // her number in capitals: it is still her counter.
    c.execute(QStringLiteral("INSERT INTO Inventory.tbChargeSlipTerminal (UserID, ChargeSlip) VALUES (?, ?)"),
              {QStringLiteral("1001"), 128});
    c.execute(QStringLiteral("INSERT INTO Inventory.tbChargeSlipTerminal (UserID, ChargeSlip) VALUES (?, ?)"),
              {QStringLiteral("PH05"), 42});
}

}  // namespace hospitaldb::demo
