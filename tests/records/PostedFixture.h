/*
 * Builds a small set of linked patient, item and stock rows in a test database and drives the two
 * posted lists over it. `load` assembles rows through `person`, `posted` and the row helpers and
 * inserts them in one call. `startSession` fills the `mdlMain` globals and connects the library
 * objects to the database behind the same connection. `openList` then shows a list form modally
 * while handlers supplied by the test act on it, so the data and the session have to be in place
 * first. `clearSpool` empties the print folder, so that a later count of PDFs covers new printouts
 * alone.
 */
#pragma once

// The patients, items and posted lines the posted-medicines tests list and
// reprint, and the session the lists need (libraries connected, hospital
// header, senior-citizen discount).

#include <QDir>

#include "core/mdlMain.h"
#include "platform/libraries/DrugCatalog.h"
#include "platform/libraries/InPatientRecord.h"
#include "platform/libraries/OutPatientRecord.h"
#include "records/Records.h"
#include "records/frmListPosted.h"
#include "records/frmListPostedOP.h"
#include "tests/support/Printouts.h"
#include "tests/support/Rows.h"
#include "tests/support/TestSupport.h"

namespace postedfixture {

using namespace testrows;

// The hospital number is passed complete, prefix included, because `posted` derives its own as
// "H-" plus the patient's number: "26000101" there has to meet "H-26000101" here. The birth date
// is stored as a date and time at midnight.
inline QVariantMap person(const QString& hospNum, const QString& last, const QString& first,
                          const QString& middle, const QString& sex, const QDate& born) {
    return row(QStringLiteral("Patient_Data.tbMaster"), {{"HospNum", hospNum},
                                                         {"LastName", last},
                                                         {"FirstName", first},
                                                         {"MiddleName", middle},
                                                         {"Sex", sex},
                                                         {"BirthDate", QDateTime(born, QTime(0, 0))}});
}

// An issued (kind 0), returned (2) or adjusted (3) line.
inline QVariantMap posted(const QString& patient, const QString& item, const QString& document,
                          double quantity, double amount, int kind = 0, const QString& chargeSlip = QString(),
                          const QDateTime& when = day(-1, 14, 7),
                          const QString& station = QStringLiteral("2W")) {
    // Quantity and amount go in positive for returns and adjustments too; the kind tells the
    // direction. The amount is for the whole line, not per unit: 10 capsules at 125.00 make 12.50
    // each, so the 2 returned come to 25.00. Only an issued line has a dosage; the other kinds get
    // a null one.
    QVariantMap v{{"IdNum", patient},
                  {"HospNum", QStringLiteral("H-") + patient},
                  {"ItemID", item},
                  {"TransDate", when},
                  {"Quantity", quantity},
                  {"Amount", amount},
                  {"UserID", "1001"},
                  {"StationID", station},
                  {"DosageID", kind == 0 ? QVariant(QStringLiteral("TID")) : QVariant()}};
    // The meaning of `document` depends on the kind. On an issued line it is the slip number and
    // goes into RefNum, and `chargeSlip` is ignored. Otherwise it is the credit memo number, and
    // RefNum names the slip being reversed: the call with "CM1", kind 2 and "S1" gives RefNum S1,
    // CreditMemoNum CM1 and DocKind 2. Leaving out `chargeSlip` there would leave the line tied to
    // no slip.
    if (kind == 0) {
        v.insert(QStringLiteral("RefNum"), document);
    } else {
        v.insert(QStringLiteral("RefNum"), chargeSlip);
        v.insert(QStringLiteral("CreditMemoNum"), document);
        v.insert(QStringLiteral("DocKind"), kind);
        v.insert(QStringLiteral("ReceivedBy"), QStringLiteral("1002"));
    }
    return stockLine(v);
}

// 26000101 Juan Cruz: slip S1 (amoxicillin 125.00, syringes 1,200.00),
//   two capsules returned (CM1, 25.00), a syringe adjusted (AJ1, 600.00).
// 26000102 flagged senior citizen, nothing posted.  26000103 flagged senior
//   citizen: paracetamol charged 80.00 net of its 20.00 senior-citizen
//   discount (S3).  26000104 nothing posted.
// 26000201B Ana Reyes (out-patient): slip S2 (paracetamol 40.00, syringes
//   100.00), paracetamol returned (CM2, 10.00) and adjusted (AJ2, 10.00).
inline void load(db::Connection& c) {
    insert(
        c,
        {person("H-26000101", "Cruz", "Juan", "Santos", "M", QDate(1950, 1, 15)),
         person("H-26000102", "Lopez", "Rosa", "Diaz", "F", QDate(1948, 6, 2)),
         person("H-26000103", "Tan", "Pedro", "Go", "M", QDate(1955, 3, 10)),
         person("H-26000104", "Uy", "Liza", "Co", "F", QDate(1990, 9, 9)),
         person("H-26000201B", "Reyes", "Ana", "Lim", "F", QDate(1960, 12, 1)),
         admission("26000101", {{"StationID", "2W"},
                                {"RoomID", "201"},
                                {"DoctorID", "D1"},
                                {"AccountNum", "HMO-1"},
                                {"ExecutivePackage", "Package A"},
                                {"PharmaSeniorDiscounted", 0}}),
         admission("26000102", {{"StationID", "2W"}, {"RoomID", "201"}, {"PharmaSeniorDiscounted", 1}}),
         admission("26000103", {{"StationID", "ICU"}, {"RoomID", "ICU-1"}, {"PharmaSeniorDiscounted", 1}}),
         admission("26000104", {{"StationID", "2W"}}),
         row(QStringLiteral("Patient_Data.tbPatient2"), {{"IdNum", "26000101"}, {"PatientsMed", 0}}),
         visit("26000201B", {{"DoctorID", "D1"},
                             {"AccountNum", "HMO-1"},
                             {"StationID", "ER"},
                             {"PharmaSeniorDiscounted", 0}}),
         row(QStringLiteral("Build_File.tbCoDoctor"),
             {{"DoctorID", "D1"}, {"LastName", "Lim"}, {"FirstName", "Alfredo"}, {"MiddleName", "Mercado"}}),
         row(QStringLiteral("Build_File.tbCoRoom"), {{"RoomID", "201"}, {"Room", "Private"}}),
         row(QStringLiteral("Build_File.tbCoStation"), {{"StationID", "2W"}, {"Station", "2nd Floor West"}}),
         row(QStringLiteral("Build_File.tbCoStation"), {{"StationID", "ICU"}, {"Station", "Intensive Care"}}),
         company("HMO-1", {{"Company", "Maxicare"}}),
         row(QStringLiteral("Build_File.tbPharmaDispenser"),
             {{"Code", "1001"}, {"DispenserName", "Maria L. Santos"}}),
         row(QStringLiteral("Build_File.tbPharmaDispenser"),
             {{"Code", "1002"}, {"DispenserName", "Ana C. Dela Cruz"}}),
         row(QStringLiteral("Inventory.tbInvGeneric"), {{"GenericID", "G1"}, {"GenericName", "AMOXICILLIN"}}),
         item("AMOX", {{"ItemName", "AMOXIL"},
                       {"Description", "500MG CAP"},
                       {"GenericID", "G1"},
                       {"IsSeniorDiscounted", 1}}),
         item("SYR", {{"ItemName", "SYRINGE"}, {"Description", "3CC"}, {"IsSeniorDiscounted", 0}}),
         item("PARA", {{"ItemName", "BIOGESIC"}, {"Description", "500MG TAB"}, {"IsSeniorDiscounted", 1}}),
         invent("AMOX", "20"),
         invent("SYR", "20"),
         invent("PARA", "20"),
         posted("26000101", "AMOX", "S1", 10, 125.00),
         posted("26000101", "SYR", "S1", 2, 1200.00),
         posted("26000101", "AMOX", "CM1", 2, 25.00, 2, "S1", day(0, 9, 0)),
         posted("26000101", "SYR", "AJ1", 1, 600.00, 3, "S1", day(0, 9, 30)),
         [] {
             // `posted` takes no discount, so this line is built first and completed in a lambda
             // called on the spot, which keeps it inside the one list of rows.
             QVariantMap line = posted("26000103", "PARA", "S3", 40, 80.00, 0, QString(), day(-2, 8, 0), "ICU");
             // The amount is already net: 40 tablets at 2.50 are 100.00, less 20 percent is 80.00,
             // and the 20.00 taken off is kept here. The three figures have to change together.
             line.insert(QStringLiteral("Discount"), 20.00);
             return line;
         }(),
         posted("26000201B", "PARA", "S2", 20, 40.00, 0, QString(), day(-1, 14, 7), "ER"),
         posted("26000201B", "SYR", "S2", 1, 100.00, 0, QString(), day(-1, 14, 7), "ER"),
         posted("26000201B", "PARA", "CM2", 5, 10.00, 2, "S2", day(0, 8, 0), "ER"),
         posted("26000201B", "PARA", "AJ2", 5, 10.00, 3, "S2", day(0, 8, 30), "ER")});
}

// The session as the lists need it.
inline void startSession(db::Connection& c) {
    using namespace mdlMain;
    gHospitalName = QStringLiteral("San Isidro General Hospital");
    gHospitalAddress = QStringLiteral("1180 Rizal Avenue, Sta. Cruz, Manila");
    // A percentage, in step with the discounted line in `load`, where 20.00 was taken off 100.00.
    gSCDiscount = 20;
    // Assigning a new object destroys the one from an earlier call, so each start of the session
    // gets fresh libraries. Every library is connected right after it is created, to the database
    // the rows were inserted in.
    gDrug = std::make_unique<DrugCatalog>();
    gDrug->InitConnect(c.connectionString());
    gPatient = std::make_unique<InPatientRecord>();
    gPatient->InitConnect(c.connectionString());
    gOPDPatient = std::make_unique<OutPatientRecord>();
    gOPDPatient->InitConnection(c.connectionString());
    records::InstallReportHooks();
}

// The folder is listed once, before the first removal, so deleting does not disturb the loop.
// Names are taken relative to the folder, files that `spooledPdfs` does not list stay, and a
// failed removal is passed over silently.
inline void clearSpool(const QString& folder) {
    QDir spool(folder);
    for (const QString& f : testsupport::spooledPdfs(folder)) spool.remove(f);
}

// Opens the in-patient (or out-patient) list with the opener's number, as
// the menus do; `hands` use it while it is shown, `viewHands` the report
// window it opens.
inline void openList(bool inPatient, const QString& number, testsupport::Modals::Hands hands,
                     testsupport::Modals::Hands viewHands = {}) {
    // The handlers are registered before the form is shown, because `ShowModal` holds this
    // function until the form is gone; nothing after it could act on the open list.
    testsupport::Modals modals;
    modals.on(inPatient ? QStringLiteral("frmListPosted") : QStringLiteral("frmListPostedOP"), std::move(hands));
    // Without `viewHands` no handler for the report window is registered, which suits tests that
    // open no report.
    if (viewHands) modals.on(QStringLiteral("frmView"), std::move(viewHands));
    if (inPatient) {
        // The form is a shared instance and would keep the number of the previous showing, so the
        // number is set before every showing.
        frmListPosted::instance().IDNum = number;
        ui::ShowModal(frmListPosted::instance());
    } else {
        frmListPostedOP::instance().IDNum = number;
        ui::ShowModal(frmListPostedOP::instance());
    }
    VERIFY_MODALS(modals);
}

}  // namespace postedfixture
