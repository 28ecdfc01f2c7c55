/*
 * Inserts the charge accounts and nursing stations that the other demo rows refer to by code, such
 * as the account EMP-RF and the station 2W. The set is fixed and ignores Options. It has to run
 * before fillReportDialogs, whose UPDATE sets the business class by AccountNum and would match no
 * row otherwise.
 */
#include "hospitaldb/demo/Demo.h"
#include "platform/db/Connection.h"

namespace hospitaldb::demo {

// Company accounts and nursing stations of San Isidro General Hospital.
void fillReference(db::Connection& c, const Options&) {
    // One charge account, with its fields in the column order of the INSERT below.
    struct Company {
        const char* account;
        const char* name;
        const char* address;
        const char* cls;
        double creditLimit;  // < 0: none recorded
        int outPrice;
    };
    const Company companies[] = {
        {"HMO-MAXI", "Maxicare Healthcare Corporation", "203 Salcedo St., Legaspi Village, Makati City", "H",
         50000, 0},
        {"HMO-INTEL", "Intellicare (Asalus Corporation)", "Feliza Bldg., 108 V.A. Rufino St., Makati City",
         "H", 50000, 0},
        {"C-MERALCO", "Manila Electric Company", "Lopez Bldg., Ortigas Ave., Pasig City", "C", 100000, 0},
        {"C-SMC", "San Miguel Corporation", "40 San Miguel Ave., Mandaluyong City", "C", 75000, 1},
        {"C-PRC", "Philippine Red Cross - Manila Chapter", "Bonifacio Drive, Port Area, Manila", "C", -1, 0},
        {"EMP-RF", "SIGH Employees - Rank and File", "1180 Rizal Avenue, Sta. Cruz, Manila", "S", 5000, 0},
        {"EMP-MED", "SIGH Employees - Medical Staff", "1180 Rizal Avenue, Sta. Cruz, Manila", "S", 8000, 0},
    };
    // A negative creditLimit is stored as NULL, so -1 never reaches the table, while a limit of 0
    // would be kept as a real zero. fromLatin1 reads one byte per character, so keep these texts
    // in ASCII.
    for (const Company& co : companies)
        c.execute(QStringLiteral(
                      "INSERT INTO Build_File.tbCoCompany (AccountNum, Company, Address, Class, CreditLimit, "
                      "OutPrice) VALUES (?, ?, ?, ?, ?, ?)"),
                  {QString::fromLatin1(co.account), QString::fromLatin1(co.name),
                   QString::fromLatin1(co.address), QString::fromLatin1(co.cls),
                   co.creditLimit < 0 ? QVariant() : QVariant(co.creditLimit), co.outPrice});

    // Each row holds ID, name and status. 5N is the one station with status I, which gives queries
    // on Status a row to tell apart.
    const char* stations[][3] = {
        {"2W", "2nd Floor West Wing", "A"},
        {"3E", "3rd Floor East Wing", "A"},
        {"4P", "4th Floor Pay Ward", "A"},
        {"ICU", "Intensive Care Unit", "A"},
        {"NIC", "Neonatal Intensive Care", "A"},
        {"ER", "Emergency Room", "A"},
        {"OR", "Operating Room", "A"},
        {"DR", "Delivery Room", "A"},
        {"RR", "Recovery Room", "A"},
        {"5N", "5th Floor North (old wing)", "I"},
    };
    for (const auto& st : stations)
        c.execute(QStringLiteral(
                      "INSERT INTO Build_File.tbCoStation (StationID, Station, Status) VALUES (?, ?, ?)"),
                  {QString::fromLatin1(st[0]), QString::fromLatin1(st[1]), QString::fromLatin1(st[2])});
}

}  // namespace hospitaldb::demo
