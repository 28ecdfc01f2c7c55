/*
 * Builds database rows for a small take-home ward, fills the session globals the screen reads, and
 * reads back what it printed. The row builders merge fixed arguments and defaults into one map,
 * and load() hands their results to the database in a single insert. startSession() connects the
 * library objects to that same database and leaves them in mdlMain's globals, where they stay
 * until replaced. It overwrites hospital name, address and receipt line limit, so a test that
 * loaded its own, as the demo test does, must save them first and put them back afterwards.
 * Clearing the spool comes before printing, since printed() reads whatever PDFs the folder lists.
 */
#pragma once

// The patients, items, take-home lines and doctors the take-home tests
// dispense, and the session the take-home screen needs (libraries
// connected, hospital header, a shift, a client report folder of the
// test's own for the prescription and its signature).

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "core/frmShift.h"
#include "core/mdlMain.h"
#include "platform/libraries/DosageLookup.h"
#include "platform/libraries/DosagePicker.h"
#include "platform/libraries/DrugCatalog.h"
#include "platform/libraries/DrugPicker.h"
#include "platform/libraries/InPatientRecord.h"
#include "platform/libraries/OutPatientRecord.h"
#include "platform/libraries/PhysicianLookup.h"
#include "platform/libraries/PhysicianPicker.h"
#include "tests/support/Printouts.h"
#include "tests/support/Rows.h"
#include "tests/support/TestSupport.h"

namespace takehomefixture {

using namespace testrows;

// A signature as a signature pad stores it: a small BMP picture.
inline QByteArray signatureBytes(QRgb ink = qRgb(20, 20, 120)) {
    QImage picture(24, 8, QImage::Format_RGB32);
    // A new QImage of a given size holds uninitialised pixels, so without the fill the bytes would
    // differ from run to run.
    picture.fill(Qt::white);
    // Draws a sawtooth: x runs from 2 to 21 and y from 2 to 5 (x = 2 gives 4, x = 3 gives 5, x = 4
    // gives 2), which keeps the ink inside the 24 by 8 picture with a white margin.
    for (int x = 2; x < 22; ++x) picture.setPixel(x, 2 + (x % 4), ink);
    QByteArray bytes;
    // The buffer writes straight into bytes, so bytes must be declared first and outlive it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format is named because a buffer has no file name whose suffix could tell it.
    picture.save(&buffer, "BMP");
    return bytes;
}

// One line of a ward's take-home request. The five arguments replace entries of the same name in
// `more`, while date, nurse and remarks are filled in only when `more` lacks them. `more` is a
// copy, so the caller's map is not changed.
inline QVariantMap homeMed(const QString& request, const QString& patient, const QString& item,
                           const QString& dosage, double quantity, QVariantMap more = {}) {
    more.insert(QStringLiteral("RequestNum"), request);
    more.insert(QStringLiteral("IdNum"), patient);
    more.insert(QStringLiteral("ItemID"), item);
    more.insert(QStringLiteral("DosageID"), dosage);
    more.insert(QStringLiteral("Quantity"), quantity);
    // In load(), H2 brings its own date and keeps 08:05, while H4 brings none and gets 08:00
    // today.
    if (!more.contains(QStringLiteral("RequestDate")))
        more.insert(QStringLiteral("RequestDate"), day(0, 8, 0));
    if (!more.contains(QStringLiteral("RequestedBy")))
        more.insert(QStringLiteral("RequestedBy"), QStringLiteral("N104"));
    if (!more.contains(QStringLiteral("Remarks")))
        more.insert(QStringLiteral("Remarks"), QStringLiteral("Take-home"));
    return row(QStringLiteral("Station.tbNurseHomeMeds"), more);
}

// An item's master row, without stock: an item is held at the pharmacy only when stocked() is
// called for the same id as well. The bar code is a QVariant so that an item without one can be
// given an empty value.
inline QVariantMap medicine(const QString& id, const QString& name, const QString& description,
                            const QVariant& barcode, QVariantMap more = {}) {
    more.insert(QStringLiteral("ItemName"), name);
    more.insert(QStringLiteral("Description"), description);
    more.insert(QStringLiteral("Barcode"), barcode);
    // Defaults that `more` can override: load() gives 40002 a Status of 1 to make it inactive, and
    // COTRI a MedicareType of N.
    if (!more.contains(QStringLiteral("Status"))) more.insert(QStringLiteral("Status"), 0);
    if (!more.contains(QStringLiteral("MedicareType")))
        more.insert(QStringLiteral("MedicareType"), QStringLiteral("1"));
    return item(id, more);
}

inline QVariantMap stocked(const QString& id, double priceIn, double stock, QVariantMap more = {}) {
    more.insert(QStringLiteral("SellingPriceIn"), priceIn);
    more.insert(QStringLiteral("SellingPriceOut"), priceIn - 0.5);
    more.insert(QStringLiteral("StockOnHand"), stock);
    if (!more.contains(QStringLiteral("RateA"))) more.insert(QStringLiteral("RateA"), priceIn / 2);
    if (!more.contains(QStringLiteral("MarkupIn"))) more.insert(QStringLiteral("MarkupIn"), 20);
    // The location is the one startSession() puts in gLocationID; change both together, or the
    // session looks at a pharmacy without this stock.
    return invent(id, QStringLiteral("20"), more);
}

// Admissions:
//   26000301 Reyes, Ana (station 3E, room 305, Dr. Lim D1), charged to
//     Maxicare: take-home lines H1 amlodipine OD 30 (bar code 4806503220512),
//     H2 metformin BID 60 (bar code 4806503220505), H3 hydrocortisone OD 2
//     (fixed charge 175.00)
//   26000302 Cruz, Pedro (station 2W, room 201-A, Dr. Yap D2), a senior
//     citizen, VIP, tagged under patients' medicines: H4 amlodipine OD 10
// Items at the main pharmacy ("20"): AMLO5 8.50 (200 in stock), METF500
// 5.00 (50), HYDRO 160.00 (10), 40002 ranitidine (inactive), COTRI co-trimoxazole (an
// antibiotic of class 3, not covered by Medicare); GONE is not held at the
// pharmacy.  Dispensing counter at 120.  Dr. Lim has a signature on file,
// Dr. Yap none.
inline void load(db::Connection& c) {
    // An invalid QVariant, passed as the bar code of the items that have none.
    const QVariant none;
    // The rows are tied together by literal keys: H1 to H4 name admissions, items and dosages
    // defined elsewhere in this list, and the signature's IDKey is the doctor's id. Renaming one
    // means changing its partners. What is left out counts too: GONE has no stock row and D2 no
    // picture.
    insert(
        c,
        {row(QStringLiteral("Patient_Data.tbMaster"),
             {{"HospNum", "H-26000301"},
              {"LastName", "Reyes"},
              {"FirstName", "Ana"},
              {"MiddleName", "Santos"},
              {"Sex", "F"},
              {"BirthDate", QDateTime(QDate(1961, 4, 2), QTime(0, 0))}}),
         row(QStringLiteral("Patient_Data.tbMaster"),
             {{"HospNum", "H-26000302"},
              {"LastName", "Cruz"},
              {"FirstName", "Pedro"},
              {"MiddleName", "Lopez"},
              {"Sex", "M"},
              {"BirthDate", QDateTime(QDate(1948, 8, 20), QTime(0, 0))}}),
         admission("26000301", {{"StationID", "3E"},
                                {"RoomID", "305"},
                                {"DoctorID", "D1"},
                                {"AccountNum", "HMO-MAXI"},
                                {"DcrDate", day(-1, 15, 0)}}),
         admission(
             "26000302",
             {{"StationID", "2W"}, {"RoomID", "201-A"}, {"DoctorID", "D2"}, {"PharmaSeniorDiscounted", 1}}),
         row(QStringLiteral("Patient_Data.tbPatient2"),
             {{"IdNum", "26000302"}, {"PatientsMed", 1}, {"VIP", 1}}),
         company(QStringLiteral("HMO-MAXI"), {{"Company", "Maxicare Healthcare Corp."}}),
         row(QStringLiteral("Build_File.tbCoStation"), {{"StationID", "3E"}, {"Station", "3rd Floor East"}}),
         row(QStringLiteral("Build_File.tbCoStation"), {{"StationID", "2W"}, {"Station", "2nd Floor West"}}),
         row(QStringLiteral("Build_File.tbCoDoctor"), {{"DoctorID", "D1"},
                                                       {"LastName", "Lim"},
                                                       {"FirstName", "Alfredo"},
                                                       {"MiddleName", "Mercado"},
                                                       {"PRCNo", "0065120"},
                                                       {"PTRNo", "8841207"},
                                                       {"TIN", "123-456-789"},
                                                       {"S2No", "S2-0931"}}),
         row(QStringLiteral("Build_File.tbCoDoctor"),
             {{"DoctorID", "D2"}, {"LastName", "Yap"}, {"FirstName", "Cristina"}, {"MiddleName", ""}}),
         row(QStringLiteral("Build_File.tbdbimage"),
             {{"IDKey", "D1"}, {"FieldName", "Doctor Sign"}, {"DbImage", signatureBytes()}}),
         row(QStringLiteral("Build_File.tbCoDosage"),
             {{"DosageID", "OD"}, {"Dosage", "Once a day"}, {"Frequency", 1}}),
         row(QStringLiteral("Build_File.tbCoDosage"),
             {{"DosageID", "BID"}, {"Dosage", "Twice a day"}, {"Frequency", 2}}),
         row(QStringLiteral("Build_File.tbCoDosage"),
             {{"DosageID", "TID"}, {"Dosage", "Three times a day"}, {"Frequency", 3}}),
         medicine(QStringLiteral("AMLO5"), QStringLiteral("Amlodipine"), QStringLiteral("5 mg tablet"),
                  QStringLiteral("4806503220512")),
         medicine(QStringLiteral("METF500"), QStringLiteral("Metformin"), QStringLiteral("500 mg tablet"),
                  QStringLiteral("4806503220505")),
         medicine(QStringLiteral("HYDRO"), QStringLiteral("Hydrocortisone"), QStringLiteral("100 mg vial"),
                  none),
         medicine(QStringLiteral("40002"), QStringLiteral("Ranitidine"), QStringLiteral("150 mg tablet"),
                  none, {{"Status", 1}}),
         medicine(QStringLiteral("COTRI"), QStringLiteral("Co-trimoxazole"),
                  QStringLiteral("800/160 mg tablet"), none,
                  {{"AntiBioticClassID", "3"}, {"MedicareType", "N"}}),
         medicine(QStringLiteral("GONE"), QStringLiteral("Cimetidine"), QStringLiteral("200 mg tablet"),
                  none),
         stocked(QStringLiteral("AMLO5"), 8.50, 200),
         stocked(QStringLiteral("METF500"), 5.00, 50),
         stocked(QStringLiteral("HYDRO"), 160.00, 10, {{"FixedCharge", 175.00}}),
         stocked(QStringLiteral("40002"), 6.00, 100),
         stocked(QStringLiteral("COTRI"), 9.50, 80),
         homeMed(QStringLiteral("H1"), QStringLiteral("26000301"), QStringLiteral("AMLO5"),
                 QStringLiteral("OD"), 30, {{"RequestDate", day(0, 8, 0)}}),
         homeMed(QStringLiteral("H2"), QStringLiteral("26000301"), QStringLiteral("METF500"),
                 QStringLiteral("BID"), 60, {{"RequestDate", day(0, 8, 5)}}),
         homeMed(QStringLiteral("H3"), QStringLiteral("26000301"), QStringLiteral("HYDRO"),
                 QStringLiteral("OD"), 2, {{"RequestDate", day(0, 8, 10)}}),
         homeMed(QStringLiteral("H4"), QStringLiteral("26000302"), QStringLiteral("AMLO5"),
                 QStringLiteral("OD"), 10),
         row(QStringLiteral("Inventory.tbPharmaCounter"),
             {{"CounterName", "DispensingChargeSlip"}, {"CounterValue", 120}})});
}

// The session as the take-home screen needs it.
inline void startSession(db::Connection& c) {
    using namespace mdlMain;
    gHospitalName = QStringLiteral("San Isidro General Hospital");
    gHospitalAddress = QStringLiteral("1180 Rizal Avenue, Sta. Cruz, Manila");
    // Also the name of the reports subfolder that useClientReportFolder() copies from.
    gClientName = QStringLiteral("QJ");
    gLocationID = QStringLiteral("20");
    gHostID = QStringLiteral("PHARM-WS-01");
    gMaxReceiptEntry = 15;
    gSCDiscount = 20;
    // Every library object below connects with this one string, so the screen's look-ups read the
    // database that the test filled.
    const QString cs = c.connectionString();
    // Assigning a new object destroys the one from an earlier call, so each session starts with
    // fresh libraries. Each is connected right after it is made, before the screen can use it.
    gDrug = std::make_unique<DrugCatalog>();
    gDrug->InitConnect(cs);
    gPatient = std::make_unique<InPatientRecord>();
    gPatient->InitConnect(cs);
    gOPDPatient = std::make_unique<OutPatientRecord>();
    gOPDPatient->InitConnection(cs);
    gDoctor = std::make_unique<PhysicianLookup>();
    gDoctor->InitConnection(cs);
    gDoctorList = std::make_unique<PhysicianPicker>();
    gDoctorList->InitConnection(cs);
    gDosage = std::make_unique<DosageLookup>();
    gDosage->InitConnection(cs);
    gDosageList = std::make_unique<DosagePicker>();
    gDosageList->InitConnection(cs);
    gListDrugs = std::make_unique<DrugPicker>(DrugPicker::Mode::ByBrand);
    gListDrugs->InitConnection(cs);
    // The shift is kept on the shared form instance, not in mdlMain, so it lasts beyond this call.
    frmShift::instance().Shift = 2;
}

// A client report folder of the test's own, holding the prescription
// report, where the signature is written.
inline void useClientReportFolder(const QTemporaryDir& folder) {
    // PHARMACY_REPORTS_DIR must be set by now, as the source path is built from it. QFile::copy
    // does not overwrite, so a second call with the same folder keeps the copy already there.
    QFile::copy(qEnvironmentVariable("PHARMACY_REPORTS_DIR") + QStringLiteral("/QJ/DocPrescription.rpt"),
                QDir(folder.path()).filePath(QStringLiteral("DocPrescription.rpt")));
    // Only the path is kept. A QTemporaryDir normally removes its directory when destroyed, so the
    // caller must hold the folder for as long as the screen may print.
    mdlMain::gClientReportPath = folder.path();
}

// Removes just the files spooledPdfs() lists, leaving anything else in the folder. Run it before
// the step under test, so that counts of printed() cover that step's printouts alone.
inline void clearSpool(const QString& folder) {
    QDir spool(folder);
    for (const QString& f : testsupport::spooledPdfs(folder)) spool.remove(f);
}

// The texts of the PDFs printed so far, oldest first.
inline QStringList printed(const QString& folder) {
    QStringList texts;
    // Keeps the order of spooledPdfs(), so text i belongs to file i of that list. The demo test
    // relies on this when it checks a prescription's text and then counts the pictures in the same
    // PDF.
    for (const QString& f : testsupport::spooledPdfs(folder))
        texts << testsupport::pdfText(QDir(folder).filePath(f));
    return texts;
}

}  // namespace takehomefixture
