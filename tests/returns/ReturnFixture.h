#pragma once

// The patients, items and issued lines the return tests take back, in the
// billing states the look-ups tell apart, and the session the return
// screens need (libraries connected, hospital header, a shift).

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "core/frmShift.h"
#include "core/mdlMain.h"
#include "platform/base/PasswordCipher.h"
#include "platform/libraries/DispenserLookup.h"
#include "platform/libraries/DispenserPicker.h"
#include "platform/libraries/DrugCatalog.h"
#include "platform/libraries/InPatientRecord.h"
#include "platform/libraries/IssuedStock.h"
#include "platform/libraries/OutPatientRecord.h"
#include "platform/libraries/PhysicianLookup.h"
#include "platform/libraries/PhysicianPicker.h"
#include "tests/support/Libraries.h"
#include "tests/support/Printouts.h"
#include "tests/support/Rows.h"
#include "tests/support/TestSupport.h"

namespace returnfixture {

using namespace testrows;

inline QVariantMap person(const QString& hospNum, const QString& last, const QString& first) {
    return row(QStringLiteral("Patient_Data.tbMaster"),
               {{"HospNum", hospNum},
                {"LastName", last},
                {"FirstName", first},
                {"MiddleName", "Santos"},
                {"Sex", "M"},
                {"BirthDate", QDateTime(QDate(1950, 1, 15), QTime(0, 0))}});
}

// A line issued to the patient under `slip`.
inline QVariantMap issued(const QString& patient, const QString& item, const QString& slip, double quantity,
                          double amount) {
    return stockLine({{"IdNum", patient},
                      {"HospNum", QStringLiteral("H-") + patient},
                      {"ItemID", item},
                      {"TransDate", day(-1, 9, 0)},
                      {"RefNum", slip},
                      {"Quantity", quantity},
                      {"Amount", amount},
                      {"UserID", "1001"},
                      {"LocationID", "20"}});
}

// A line already taken back (kind 2 returned, 3 corrected) under `document`.
inline QVariantMap takenBack(const QString& patient, const QString& item, const QString& slip,
                             const QString& document, double quantity, double amount, int kind = 2) {
    return stockLine({{"IdNum", patient},
                      {"HospNum", QStringLiteral("H-") + patient},
                      {"ItemID", item},
                      {"TransDate", day(0, 8, 0)},
                      {"RefNum", slip},
                      {"CreditMemoNum", document},
                      {"DocKind", kind},
                      {"Quantity", quantity},
                      {"Amount", amount},
                      {"UserID", "1001"}});
}

// Admissions:
//   26000101 open (station 2W, room 201, doctor D1): slip S1 amoxicillin 10
//     at 12.50, paracetamol 4 at 1.00; slip S2 amoxicillin 5 at 12.50, of
//     which 2 were returned under CM000001
//   26000102 discharged, reopened for late charges (-1)
//   26000103 discharged, bill closed (1): not open for late charges
//   26000104 bill closed today
//   26000105 billed two days ago, not discharged
//   26000106 cleared by the pharmacy
//   26000107 billed two days ago and cleared
// Visits:
//   26000201B own account, registered yesterday: slip S3 amoxicillin 6 at
//     12.50, syringes 2 at 15.00
//   26000202B company account, reopened for late charges: slip S4
//     paracetamol 10 at 1.00
//   26000203B company account, not registered today, no late charges
//   26000204B own account, bill closed (1)
inline void load(db::Connection& c) {
    const QDateTime yesterday = day(-1, 11, 0);
    const QDateTime twoDaysAgo = day(-2, 11, 0);
    insert(
        c,
        {person("H-26000101", "Cruz", "Juan"),
         person("H-26000102", "Lopez", "Rosa"),
         person("H-26000103", "Tan", "Pedro"),
         person("H-26000104", "Uy", "Liza"),
         person("H-26000105", "Go", "Ben"),
         person("H-26000106", "Sy", "Ana"),
         person("H-26000107", "Lim", "Carlo"),
         person("H-26000201B", "Reyes", "Ana"),
         person("H-26000202B", "Diaz", "Mario"),
         person("H-26000203B", "Ong", "Lea"),
         person("H-26000204B", "Chua", "Tom"),
         admission("26000101", {{"StationID", "2W"}, {"RoomID", "201"}, {"DoctorID", "D1"}}),
         admission("26000102", {{"StationID", "2W"}, {"DcrDate", yesterday}, {"LateCharges", -1}}),
         admission("26000103", {{"StationID", "2W"}, {"DcrDate", yesterday}, {"LateCharges", 1}}),
         admission("26000104", {{"StationID", "2W"}, {"BillingDate", day(0, 8, 0)}}),
         admission("26000105", {{"StationID", "2W"}, {"BillingDate", twoDaysAgo}}),
         admission("26000106", {{"StationID", "2W"}}),
         admission("26000107", {{"StationID", "2W"}, {"BillingDate", twoDaysAgo}}),
         row(QStringLiteral("Station.tbDischargeNotice"),
             {{"IDNum", "26000106"}, {"DepartmentID", "PH"}, {"ClearDate", day(0, 7, 0)}}),
         row(QStringLiteral("Station.tbDischargeNotice"),
             {{"IDNum", "26000107"}, {"DepartmentID", "PH"}, {"ClearDate", day(0, 7, 0)}}),
         visit("26000201B", {{"AccountNum", "H-26000201B"}, {"DoctorID", "D2"}, {"AdmDate", yesterday}}),
         visit("26000202B", {{"AccountNum", "HMO-1"}, {"AdmDate", twoDaysAgo}, {"LateCharges", -1}}),
         visit("26000203B", {{"AccountNum", "HMO-1"}, {"AdmDate", twoDaysAgo}}),
         visit("26000204B", {{"AccountNum", "H-26000204B"}, {"AdmDate", twoDaysAgo}, {"LateCharges", 1}}),
         row(QStringLiteral("Build_File.tbCoDoctor"),
             {{"DoctorID", "D1"}, {"LastName", "Lim"}, {"FirstName", "Alfredo"}, {"MiddleName", "Mercado"}}),
         row(QStringLiteral("Build_File.tbCoDoctor"),
             {{"DoctorID", "D2"}, {"LastName", "Yap"}, {"FirstName", "Cristina"}, {"MiddleName", ""}}),
         row(QStringLiteral("Build_File.tbCoRoom"), {{"RoomID", "201"}, {"Room", "Private"}}),
         row(QStringLiteral("Build_File.tbCoStation"), {{"StationID", "2W"}, {"Station", "2nd Floor West"}}),
         row(QStringLiteral("Build_File.tbPharmaDispenser"),
             {{"Code", "1001"}, {"DispenserName", "Maria L. Santos"}}),
         row(QStringLiteral("Build_File.tbPharmaDispenser"),
             {{"Code", "1002"}, {"DispenserName", "Ana C. Dela Cruz"}}),
         item("AMOX", {{"ItemName", "AMOXIL"}, {"Description", "500MG CAP"}}),
         item("PARA", {{"ItemName", "BIOGESIC"}, {"Description", "500MG TAB"}}),
         item("SYR", {{"ItemName", "SYRINGE"}, {"Description", "3CC"}}),
         invent("AMOX", "20", {{"StockOnHand", 100}}),
         invent("PARA", "20", {{"StockOnHand", 50}}),
         invent("SYR", "20", {{"StockOnHand", 30}}),
         issued("26000101", "AMOX", "S1", 10, 125.00),
         issued("26000101", "PARA", "S1", 4, 4.00),
         issued("26000101", "AMOX", "S2", 5, 62.50),
         takenBack("26000101", "AMOX", "S2", "CM000001", 2, 25.00),
         issued("26000102", "PARA", "S5", 6, 6.00),
         issued("26000105", "PARA", "S6", 6, 6.00),
         issued("26000201B", "AMOX", "S3", 6, 75.00),
         issued("26000201B", "SYR", "S3", 2, 30.00),
         issued("26000202B", "PARA", "S4", 10, 10.00),
         row(QStringLiteral("Inventory.tbPharmaCounter"),
             {{"CounterName", "CreditMemo"}, {"CounterValue", 7}}),
         row(QStringLiteral("Inventory.tbPharmaCounter"),
             {{"CounterName", "AdjustmentSlip"}, {"CounterValue", 3}})});
}

// A supervisor who may approve (employee 2001, password SUPER).
inline void addSupervisor(db::Connection& c) {
    c.execute(
        QStringLiteral("INSERT INTO password.tbpasswordmain (EmployeeId, departmentid, Password, Name, "
                       "Position, Right_Code1, Right_Code2) VALUES ('2001', '15', ?, 'Jose P. Reyes', "
                       "'Chief Pharmacist', 'A', 'S')"),
        {modEncryption::PasswordCipher(QStringLiteral("E"), testsupport::TestDatabase::cipherKey(),
                                       QStringLiteral("SUPER"), testsupport::TestDatabase::cipherSeed())});
}

// The session as the return screens need it.
inline void startSession(db::Connection& c) {
    using namespace mdlMain;
    gHospitalName = QStringLiteral("San Isidro General Hospital");
    gHospitalAddress = QStringLiteral("1180 Rizal Avenue, Sta. Cruz, Manila");
    testsupport::connectLibraries(c);
    frmShift::instance().Shift = 2;
}

inline void clearSpool(const QString& folder) {
    QDir spool(folder);
    for (const QString& f : testsupport::spooledPdfs(folder)) spool.remove(f);
}

// Hands for a pick list: the row whose first cells are `cells`, then OK.
inline testsupport::Modals::Hands pickRow(const QStringList& cells) {
    return [cells](ui::Form& f) {
        auto* list = f.control<QTableWidget>(QStringLiteral("flexList"));
        QVERIFY(list);
        for (int r = 0; r < list->rowCount(); ++r) {
            bool match = true;
            for (int c = 0; c < cells.size(); ++c)
                if (!list->item(r, c) || list->item(r, c)->text() != cells.at(c)) match = false;
            if (match) {
                list->selectRow(r);
                testsupport::click(f, QStringLiteral("cmdOK"));
                return;
            }
        }
        QFAIL(qPrintable(QStringLiteral("no row %1 in %2").arg(cells.join(QLatin1Char('/')), f.formName())));
    };
}

// Hands that close a list without a choice.
inline void cancelList(ui::Form& f) {
    testsupport::click(f, QStringLiteral("cmdCancel"));
}

// Hands of the supervisor prompt: a supervisor signs in, or gives up.
inline void supervisorSignsIn(ui::Form& f) {
    testsupport::typeInto(f, QStringLiteral("txtUserID"), QStringLiteral("2001"));
    testsupport::typeInto(f, QStringLiteral("txtPassword"), QStringLiteral("SUPER"));
    testsupport::click(f, QStringLiteral("cmdEnter"));
}
inline void supervisorGivesUp(ui::Form& f) {
    f.Unload(ui::vbFormControlMenu);
}

// Stock-card lines posted under a document, in the order posted.
inline db::Recordset documentLines(db::Connection& c, const QString& number) {
    return c.query(QStringLiteral("SELECT * FROM Inventory.tbInvStockcard WHERE CreditMemoNum = ? "
                                  "ORDER BY StockCardID"),
                   {number});
}

inline qint64 counter(db::Connection& c, const QString& name) {
    return c
        .scalar(QStringLiteral("SELECT CounterValue FROM Inventory.tbPharmaCounter WHERE CounterName = ?"),
                {name})
        .toLongLong();
}

}  // namespace returnfixture
