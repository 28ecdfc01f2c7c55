#include <QDateTime>

#include "hospitaldb/demo/Demo.h"
#include "platform/db/Connection.h"

namespace hospitaldb::demo {

// The open requests the request screens load, besides those of fillPostings
// and fillMainWindow, of every kind the screens tell apart: requests for an
// item and for a generic (to be given an item by the pharmacist), an item
// with a fixed charge, items Medicare does not cover, antibiotics of the
// coloured classes, an item no longer in the catalogue (the screen shows it
// to be changed or cancelled), an item since set to inactive, and lines from two doctors for
// one out-patient.  They go to
// the senior citizen with the executive package (26001001), to a patient in
// intensive care without any of those marks (26001005), to an out-patient
// on his own account (26002001B) and to a senior citizen whose company pays
// out-patient prices (26002004B).
void fillRequests(db::Connection& c, const Options&) {
    const QDateTime now = c.serverNow();
    auto today = [&now](int hour, int minute) { return QDateTime(now.date(), QTime(hour, minute)); };

    const QString requestSql = QStringLiteral(
        "INSERT INTO Station.tbNurseCommunicationFile (RequestNum, IDNum, HospNum, ItemID, IsGeneric, "
        "DosageID, Quantity, Amount, Remarks, RequestDate, RequestedBy, StationID, TargetLocationID, "
        "DepartmentID, PatientType, DoctorID, IsStat, RecordStatus) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '20', 'PH', ?, ?, 0, NULL)");
    struct Request {
        const char* requestNum;
        const char* idNum;
        const char* hospNum;
        const char* item;  // the generic's identifier on a generic request
        int generic;
        const char* dosage;
        double quantity;
        double amount;
        const char* remarks;
        int hour, minute;
        const char* nurse;
        const char* station;
        const char* patientType;
        const char* doctor;
    };
    const Request requests[] = {
        // 26001001: a generic request, a fixed-charge infusion, an item
        // Medicare does not cover, and an item since taken off the catalogue.
        {"R2600021", "26001001", "00104521", "1010", 1, "PRN", 6, 0, "Any brand", 10, 0, "N104", "2W", "I",
         "D0012"},
        {"R2600022", "26001001", "00104521", "PNSS1L", 0, "OD", 2, 190.00, "Keep vein open", 10, 2, "N104",
         "2W", "I", "D0012"},
        {"R2600023", "26001001", "00104521", "ASCO500", 0, "OD", 10, 30.00, "", 10, 3, "N104", "2W", "I",
         "D0012"},
        {"R2600024", "26001001", "00104521", "VITB1X", 0, "OD", 10, 0, "", 10, 4, "N104", "2W", "I", "D0012"},
        // 26001005: antibiotics, a fixed-charge solution, a generic request
        // and an item Medicare does not cover.
        {"R2600025", "26001005", "00104525", "MERO1G", 0, "Q8H", 3, 4050.00, "Start after culture", 9, 40,
         "N401", "ICU", "I", "D0007"},
        {"R2600026", "26001005", "00104525", "CEFU750", 0, "Q8H", 3, 555.00, "", 9, 41, "N401", "ICU", "I",
         "D0007"},
        {"R2600027", "26001005", "00104525", "D5LR1L", 0, "OD", 1, 110.00, "", 9, 42, "N401", "ICU", "I",
         "D0007"},
        {"R2600028", "26001005", "00104525", "1031", 1, "Q6H", 4, 0, "Nebulize", 9, 43, "N401", "ICU", "I",
         "D0007"},
        {"R2600029", "26001005", "00104525", "Zinc20s", 0, "OD", 1, 88.00, "", 9, 44, "N401", "ICU", "I",
         "D0007"},
        // A request of a drug since set to inactive (Ranitidine, withdrawn):
        // the pharmacist must change it or cancel it.
        {"R2600030", "26001005", "00104525", "40002", 0, "BID", 10, 60.00, "", 9, 45, "N401", "ICU", "I",
         "D0007"},
        // 26002001B: a generic request and two items, from two doctors.
        {"R2600031", "26002001B", "00104529", "1001", 1, "TID", 21, 0, "", 8, 20, "N221", "ER", "O", "D0031"},
        {"R2600032", "26002001B", "00104529", "CEFU750", 0, "STAT", 1, 172.50, "", 8, 21, "N221", "ER", "O",
         "D0031"},
        {"R2600033", "26002001B", "00104529", "PNSS1L", 0, "OD", 1, 95.00, "", 8, 22, "N221", "ER", "O",
         "D0012"},
        // 26002004B: a second line for the senior citizen whose company pays
        // out-patient prices.
        {"R2600034", "26002004B", "00104523", "AMLO5", 0, "OD", 30, 240.00, "Maintenance", 9, 36, "N720",
         "DR", "O", "D0007"},
        {"R2600035", "26002004B", "00104523", "40002", 0, "BID", 10, 55.00, "", 9, 37, "N720", "DR", "O",
         "D0007"},
    };
    for (const Request& r : requests)
        c.execute(requestSql,
                  {QString::fromLatin1(r.requestNum), QString::fromLatin1(r.idNum),
                   QString::fromLatin1(r.hospNum), QString::fromLatin1(r.item), r.generic,
                   QString::fromLatin1(r.dosage), r.quantity, r.amount, QString::fromLatin1(r.remarks),
                   today(r.hour, r.minute), QString::fromLatin1(r.nurse), QString::fromLatin1(r.station),
                   QString::fromLatin1(r.patientType), QString::fromLatin1(r.doctor)});
}

}  // namespace hospitaldb::demo
