/*
 * Fills the test database with a small, fixed set of rows and gives the tests helpers for working
 * with it. The row builders turn positional arguments into the columns of one table and only
 * return the row; nothing reaches the database until load() hands them all to insert() in one
 * list. Some columns get a fixed value inside the builders. MissingTable then makes statements on
 * one table fail for the length of a scope. For the reports, hospitalHeader() has to run before
 * printing, and clearSpool() empties the folder so that printed() finds a single printout.
 */
#pragma once

// A small hospital for the main window's work-queue screens: discharge
// notices in each state, request lines that hold a clearance up, the
// credit memos the stations returned today and yesterday, and package
// requests pending and processed.  Times are on the tests' fixed Monday.

#include <QDir>
#include <QString>

#include "core/mdlMain.h"
#include "tests/support/Printouts.h"
#include "tests/support/Rows.h"

namespace workqueuefixture {

using namespace testrows;

// The hospital number ties a person to the admissions, credit memos and packages that carry the
// same HospNum. The last name comes before the first; all four arguments are strings, so a swapped
// pair still compiles and only shows up as a wrong name.
inline QVariantMap person(const QString& hospNum, const QString& last, const QString& first,
                          const QString& middle) {
    return row(QStringLiteral("Patient_Data.tbMaster"),
               {{"HospNum", hospNum}, {"LastName", last}, {"FirstName", first}, {"MiddleName", middle}});
}

// `noticed` is a QVariant so that a notice can be stored with no notice time, as the one for
// 26000002 is. Clearance columns are present only when `more` brings them, so a call without
// ClearDate makes a notice that is still waiting.
inline QVariantMap notice(const QString& admission, const QString& department, const QVariant& noticed,
                          const QVariantMap& more = {}) {
    QVariantMap v{{"IDNum", admission}, {"DepartmentID", department}, {"NoticeDate", noticed}};
    // QMap's insert() replaces the value of a key it already holds, so an entry in `more` wins
    // over the three columns set above.
    for (auto it = more.begin(); it != more.end(); ++it) v.insert(it.key(), it.value());
    return row(QStringLiteral("Station.tbDischargeNotice"), v);
}

// The status decides whether the line holds a clearance up. load() uses three forms of open,
// namely null, an empty string and a single blank (R1 to R3), and two forms of closed, "P" and "C"
// (R4 and R5). The item is "PARA" in each row, so requests differ only by the arguments.
inline QVariantMap request(const QString& number, const QString& admission, const QString& department,
                           const QVariant& status) {
    return row(QStringLiteral("Station.tbNurseCommunicationFile"), {{"RequestNum", number},
                                                                    {"IDNum", admission},
                                                                    {"ItemID", "PARA"},
                                                                    {"DepartmentID", department},
                                                                    {"RecordStatus", status}});
}

// One row is one line of a memo: a memo with several items repeats its number and time, as CM1
// does. The amount covers the quantity that came back, not the quantity issued: 4 of 10 PARA
// returned give 9.00, or 2.25 each. The last three arguments belong together; leaving them out
// makes the line unconfirmed.
inline QVariantMap returned(const QString& memo, const QString& item, const QString& admission,
                            const QString& hospNum, double issued, double back, double amount,
                            const QDateTime& when, const QVariant& status = QVariant(),
                            const QVariant& confirmedAt = QVariant(),
                            const QVariant& confirmedBy = QVariant()) {
    return row(QStringLiteral("Inventory.tbPharmaCommunication"), {{"CreditMemo", memo},
                                                                   {"ItemID", item},
                                                                   {"IdNum", admission},
                                                                   {"HospNum", hospNum},
                                                                   {"ChargeSlip", "S1"},
                                                                   {"QtyIssued", issued},
                                                                   {"QtyReturned", back},
                                                                   {"Amount", amount},
                                                                   {"StationID", "2W"},
                                                                   {"ReturnDate", when},
                                                                   {"ReturnedBy", "Lorna B. Pascual, RN"},
                                                                   {"RecordStatus", status},
                                                                   {"ProcessDate", confirmedAt},
                                                                   {"ProcessBy", confirmedBy}});
}

// The head of a package request, whose items packageItem() adds under the same charge slip.
// `patient` fills IdNum, so it takes an admission or visit number and not a name. A null account
// means that no company is named.
inline QVariantMap package(const QString& slip, const QString& number, const QString& hospNum,
                           const QString& patient, const QVariant& account, const QDateTime& when,
                           const QVariant& status = QVariant()) {
    // The package name is derived from its number: "ER-FEVER" is stored with the name "ER-FEVER
    // package".
    return row(QStringLiteral("Inventory.tbPharmaPackageRequest"), {{"ChargeSlip", slip},
                                                                    {"RevenueID", "PH"},
                                                                    {"PackageNum", number},
                                                                    {"PackageName", number + " package"},
                                                                    {"HospNum", hospNum},
                                                                    {"IdNum", patient},
                                                                    {"AccountNum", account},
                                                                    {"RequestDate", when},
                                                                    {"RecordStatus", status}});
}

// The amount is for the whole line, so 10 PARA at 22.50 are 2.25 each. The status is not taken
// from the head: a processed package such as PK0 needs "P" given both here and in package().
inline QVariantMap packageItem(const QString& slip, const QString& item, double quantity, double amount,
                               const QVariant& status = QVariant()) {
    return row(QStringLiteral("Inventory.tbPharmaPackageRequestDetail"), {{"ChargeSlip", slip},
                                                                          {"ItemID", item},
                                                                          {"Quantity", quantity},
                                                                          {"Amount", amount},
                                                                          {"RecordStatus", status}});
}

// Discharge notices to the pharmacy ("PH"):
//   26000003 Santos  noticed yesterday 15:00, cleared yesterday 16:05 by 2001, still admitted
//   26000001 Cruz    noticed today 09:00, three open requests to the pharmacy
//   26000002 Reyes   no notice time, only closed requests (and one to the laboratory)
//   26000004 Tan     cleared and discharged: no longer listed
//   26000005 Uy      a notice to the laboratory only
// Credit memos returned today: CM1 (Cruz, three lines, unconfirmed), CM2
// (Santos, confirmed by 2001), CM_7 (Reyes, unconfirmed); yesterday CM0
// (Reyes, unconfirmed).
// Package requests today: PK0 processed, PK1 (Garcia, Maxicare) and PK2
// (Cruz) pending; PK9 pending since yesterday.
inline void load(db::Connection& c) {
    // A null value, kept distinct from the "" and " " that R2 and R3 store as their status.
    const QVariant none;
    // The rows hang together by number alone: a hospital number links a person to an admission,
    // and the admission number links that to notices, requests, memos and packages. Changing one
    // means changing it in each row that repeats it. Totals follow from the lines as well: CM1
    // comes to 75.00 + 9.00 + 36.00 = 120.00 and PK1 to 22.50 + 126.00 = 148.50.
    insert(
        c,
        {person("H1", "Dela Cruz", "Juan", "Santos"),
         person("H2", "Reyes", "Maria Clara", "Bautista"),
         person("H3", "Santos", "Roberto", "Garcia"),
         person("H4", "Tan", "Pedro", "Go"),
         person("H5", "Garcia", "Ana", "Lopez"),
         person("H6", "Uy", "Liza", "Co"),
         row(QStringLiteral("Patient_Data.tbPatient"), {{"IDNum", "26000001"},
                                                        {"HospNum", "H1"},
                                                        {"RoomID", "201-A"},
                                                        {"DoctorID", "D1"},
                                                        {"AdmDate", day(-3, 14, 20)}}),
         row(QStringLiteral("Patient_Data.tbPatient"),
             {{"IDNum", "26000002"}, {"HospNum", "H2"}, {"RoomID", "305"}, {"AdmDate", day(-5, 9, 5)}}),
         row(QStringLiteral("Patient_Data.tbPatient"),
             {{"IDNum", "26000003"}, {"HospNum", "H3"}, {"RoomID", "ICU-3"}, {"AdmDate", day(-4)}}),
         row(QStringLiteral("Patient_Data.tbPatient"),
             {{"IDNum", "26000004"}, {"HospNum", "H4"}, {"RoomID", "312"}, {"DcrDate", day(-1, 11)}}),
         row(QStringLiteral("Patient_Data.tbPatient"), {{"IDNum", "26000005"}, {"HospNum", "H6"}}),
         row(QStringLiteral("Patient_Data.tbOutPatient"), {{"IDNum", "26000201B"}, {"HospNum", "H5"}}),
         row(QStringLiteral("Build_File.tbCoDoctor"),
             {{"DoctorID", "D1"}, {"LastName", "Lim"}, {"FirstName", "Alfredo"}, {"MiddleName", "Mercado"}}),
         company("HMO-1", {{"Company", "Maxicare"}}),
         item("AMOX", {{"ItemName", "Amoxicillin"}, {"Description", "500 mg capsule"}}),
         item("PARA", {{"ItemName", "Paracetamol"}, {"Description", "500 mg tablet"}}),
         item("OMEP", {{"ItemName", "Omeprazole"}, {"Description", "20 mg capsule"}}),
         item("CEFT", {{"ItemName", "Ceftriaxone"}, {"Description", "1 g vial"}}),
         invent("PARA", "20", {{"StockOnHand", 100}}),
         invent("OMEP", "20", {{"StockOnHand", 50}}),
         invent("CEFT", "20", {{"StockOnHand", 10}}),

         notice("26000003", "PH", day(-1, 15, 0),
                {{"OrderedDate", day(-1, 14, 30)},
                 {"DischargeNurse", "Gina T. Soriano, RN"},
                 {"Remarks", "Transfer to another hospital."},
                 {"ClearDate", day(-1, 16, 5)},
                 {"UserID", "2001"},
                 {"ClearRemarks", "Medicines returned."}}),
         notice("26000001", "PH", day(0, 9, 0),
                {{"OrderedDate", day(0, 8, 45)},
                 {"DischargeNurse", "Lorna B. Pascual, RN"},
                 {"Remarks", "For discharge this afternoon."}}),
         notice("26000002", "PH", none, {{"DischargeNurse", "Gina T. Soriano, RN"}}),
         notice("26000004", "PH", day(-2, 8, 0), {{"ClearDate", day(-2, 9, 10)}, {"UserID", "2001"}}),
         notice("26000005", "LB", day(0, 7, 0)),
         request("R1", "26000001", "PH", none),
         request("R2", "26000001", "PH", ""),
         request("R3", "26000001", "PH", " "),
         request("R4", "26000002", "PH", "P"),
         request("R5", "26000002", "PH", "C"),
         request("R6", "26000002", "LB", none),

         returned("CM1", "AMOX", "26000001", "H1", 21, 6, 75.00, day(0, 9, 30)),
         returned("CM1", "PARA", "26000001", "H1", 10, 4, 9.00, day(0, 9, 30)),
         returned("CM1", "OMEP", "26000001", "H1", 7, 2, 36.00, day(0, 9, 30)),
         returned("CM2", "CEFT", "26000003", "H3", 1, 1, 128.00, day(0, 8, 10), "C", day(0, 8, 40), "2001"),
         returned("CM_7", "PARA", "26000002", "H2", 5, 5, 11.25, day(0, 10, 0)),
         returned("CM0", "PARA", "26000002", "H2", 10, 5, 11.25, day(-1, 16, 45)),

         package("PK0", "ER-FEVER", "H3", "26000003", none, day(0, 7, 40), "P"),
         package("PK1", "EXEC-A", "H5", "26000201B", "HMO-1", day(0, 8, 55)),
         package("PK2", "PNEUMO-1", "H1", "26000001", none, day(0, 9, 20)),
         package("PK9", "EXEC-B", "H2", "26000002", none, day(-1, 15, 0)),
         packageItem("PK0", "PARA", 6, 13.50, "P"),
         packageItem("PK1", "PARA", 10, 22.50),
         packageItem("PK1", "OMEP", 7, 126.00),
         packageItem("PK2", "CEFT", 2, 256.00),
         packageItem("PK9", "PARA", 4, 9.00)});
}

// Renames a table away while it lives, so a statement on it fails.
class MissingTable {
public:
    // With "Station" and "tbDischargeNotice" this runs "ALTER TABLE Station.tbDischargeNotice
    // RENAME TO tbDischargeNoticeAway". The two-argument arg() fills both places of %2, and the
    // names go in unquoted, so they must be plain identifiers.
    MissingTable(db::Connection& c, const QString& database, const QString& table)
        : c_(c), database_(database), table_(table) {
        c_.execute(QStringLiteral("ALTER TABLE %1.%2 RENAME TO %2Away").arg(database_, table_));
    }
    // Runs at the end of the scope, also when a failed check returns early from the test, so the
    // next case finds the table under its own name.
    ~MissingTable() {
        c_.execute(QStringLiteral("ALTER TABLE %1.%2Away RENAME TO %2").arg(database_, table_));
    }

private:
    // Held by reference and used again by the destructor, so the connection must outlive this
    // object.
    db::Connection& c_;
    QString database_, table_;
};

// The session's hospital header, which the reports print.
inline void hospitalHeader() {
    // These are globals of the session and stay set after the test that called this.
    mdlMain::gHospitalName = QStringLiteral("San Isidro General Hospital");
    mdlMain::gHospitalAddress = QStringLiteral("1180 Rizal Avenue, Sta. Cruz, Manila");
}

// Needed between two printouts of one case, because printed() expects a single file. Only the
// files that spooledPdfs() lists are removed, each looked up in `folder`.
inline void clearSpool(const QString& folder) {
    QDir spool(folder);
    for (const QString& f : testsupport::spooledPdfs(folder)) spool.remove(f);
}

// The text of the one printout in the spool, its blanks run together.
inline QString printed(const QString& folder) {
    // simplified() trims the ends and turns each run of blanks and line breaks into one space, so
    // an expected text is written with single spaces whatever the line breaks of the printout.
    return testsupport::onlySpooledText(folder).simplified();
}

}  // namespace workqueuefixture
