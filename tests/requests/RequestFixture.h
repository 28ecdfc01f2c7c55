#pragma once

// A small hospital for the request screens: two stations, two doctors, an
// admission and an out-patient visit, items of every kind the screens tell
// apart, a generic, and the session the screens need (libraries connected,
// senior-citizen discount).

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "core/mdlMain.h"
#include "platform/libraries/DrugCatalog.h"
#include "platform/libraries/InPatientRecord.h"
#include "platform/libraries/OutPatientRecord.h"
#include "platform/libraries/PhysicianLookup.h"
#include "platform/libraries/PhysicianPicker.h"
#include "platform/ui/FlexGrid.h"
#include "requests/frmCommEntry.h"
#include "requests/frmCommEntryOP.h"
#include "requests/RequestPosting.h"
#include "tests/records/PostedFixture.h"
#include "tests/support/KeyHands.h"
#include "tests/support/Rows.h"
#include "tests/support/TestSupport.h"

namespace requestfixture {

using namespace testrows;

using testsupport::focusName;
using testsupport::press;
using testsupport::settle;
using testsupport::type;

inline const QString kAdmission = QStringLiteral("26000001");
inline const QString kVisit = QStringLiteral("26000001B");

// The libraries the screens use, connected to the session's database (once
// the test's session has started): those of the posted-medicines lists, and
// the doctor look-up and picker.
inline void startSession(db::Connection& c = mdlMain::Db()) {
    using namespace mdlMain;
    postedfixture::startSession(c);
    gDoctor = std::make_unique<PhysicianLookup>();
    gDoctor->InitConnection(c.connectionString());
    gDoctorList = std::make_unique<PhysicianPicker>();
    gDoctorList->InitConnection(c.connectionString());
}

// An item at the main pharmacy: in-patient and out-patient price, stock,
// fixed charge (none when 0), Medicare type and antibiotic class.
inline void addItem(db::Connection& c, const QString& id, const QString& name, double priceIn,
                    double priceOut, double stock, double fixedCharge = 0,
                    const QString& medicare = QStringLiteral("1"), const QString& antibiotic = QString(),
                    const QString& barcode = QString()) {
    insert(c, item(id, {{"ItemName", name},
                        {"Description", QStringLiteral("tablet")},
                        {"Status", 0},
                        {"MedicareType", medicare},
                        {"AntiBioticClassID", antibiotic.isEmpty() ? QVariant() : QVariant(antibiotic)},
                        {"Barcode", barcode.isEmpty() ? QVariant() : QVariant(barcode)},
                        {"GenericID", QStringLiteral("1010")}}));
    insert(c, row(QStringLiteral("Inventory.tbInvent"),
                  {{"ItemID", id},
                   {"LocationID", "20"},
                   {"StockOnHand", stock},
                   {"SellingPriceIn", priceIn},
                   {"SellingPriceOut", priceOut},
                   {"AverageCost", priceIn / 2},
                   {"RateA", 10.0},
                   {"RateB", 13.75},
                   {"MarkupIn", 25.0},
                   {"MarkupOut", 40.0},
                   {"FixedCharge", fixedCharge == 0 ? QVariant() : QVariant(fixedCharge)}}));
}

// The hospital without requests.
inline void fill(db::Connection& c) {
    insert(
        c,
        {row(QStringLiteral("Build_File.tbCoStation"),
             {{"StationID", "2W"}, {"Station", "2nd Floor West Wing"}}),
         row(QStringLiteral("Build_File.tbCoStation"), {{"StationID", "ER"}, {"Station", "Emergency Room"}}),
         row(QStringLiteral("Build_File.tbCoDoctor"),
             {{"DoctorID", "D1"}, {"LastName", "Lim"}, {"FirstName", "Alfredo"}, {"MiddleName", "Mercado"}}),
         row(QStringLiteral("Build_File.tbCoDoctor"),
             {{"DoctorID", "D2"}, {"LastName", "Yap"}, {"FirstName", "Cristina"}, {"MiddleName", "Reyes"}}),
         row(QStringLiteral("Build_File.tbCoCompany"),
             {{"AccountNum", "C-SMC"}, {"Company", "San Miguel Corporation"}, {"OutPrice", 1}}),
         row(QStringLiteral("Build_File.tbCoCompany"),
             {{"AccountNum", "C-MER"}, {"Company", "Manila Electric Company"}, {"OutPrice", 0}}),
         row(QStringLiteral("Build_File.tbCoRoom"),
             {{"RoomID", "201"}, {"Room", "Semi-Private"}, {"StationID", "2W"}, {"RoomClass", "B"}}),
         row(QStringLiteral("Build_File.tbCoRoomClass"), {{"RoomClass", "B"}, {"MarkUp", 10.0}}),
         row(QStringLiteral("Patient_Data.tbMaster"),
             {{"HospNum", "H1"},
              {"LastName", "Dela Cruz"},
              {"FirstName", "Juan"},
              {"MiddleName", "Santos"},
              {"Sex", "M"},
              {"BirthDate", QDateTime(QDate(1958, 4, 12), QTime())}}),
         row(QStringLiteral("Patient_Data.tbMaster"), {{"HospNum", "H2"},
                                                       {"LastName", "Reyes"},
                                                       {"FirstName", "Maria"},
                                                       {"MiddleName", "Bautista"},
                                                       {"Sex", "F"},
                                                       {"BirthDate", QDateTime(QDate(1985, 9, 3), QTime())}}),
         row(QStringLiteral("Patient_Data.tbPatient"), {{"IDNum", kAdmission},
                                                        {"HospNum", "H1"},
                                                        {"StationID", "2W"},
                                                        {"RoomID", "201"},
                                                        {"DoctorID", "D1"},
                                                        {"AccountNum", "C-MER"},
                                                        {"PharmaSeniorDiscounted", 0}}),
         row(QStringLiteral("Patient_Data.tbOutPatient"), {{"IDNum", kVisit},
                                                           {"HospNum", "H2"},
                                                           {"AccountNum", "C-MER"},
                                                           {"DoctorID", "D2"},
                                                           {"StationID", "ER"},
                                                           {"PharmaSeniorDiscounted", 0}}),
         row(QStringLiteral("Inventory.tbInvGeneric"),
             {{"GenericID", "1010"}, {"GenericName", "Paracetamol"}}),
         row(QStringLiteral("Inventory.tbPharmaColorCoding"), {{"RED", "Restricted"},
                                                               {"BLUE", "Second line"},
                                                               {"GREEN", "First line"},
                                                               {"ORANGE", "Watch"}})});
    addItem(c, QStringLiteral("AMOX500"), QStringLiteral("Amoxicillin"), 12.5, 11.75, 1200, 0,
            QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("4800016110016"));
    addItem(c, QStringLiteral("PNSS1L"), QStringLiteral("Sodium chloride"), 95, 88, 400, 7.5);
    addItem(c, QStringLiteral("ASCO500"), QStringLiteral("Ascorbic acid"), 3, 2.75, 2500, 0,
            QStringLiteral("N"));
    addItem(c, QStringLiteral("CEFU750"), QStringLiteral("Cefuroxime"), 185, 172.5, 150, 0,
            QStringLiteral("1"), QStringLiteral("2"));
}

// An open request line to the pharmacy, `minute` minutes past nine today.
inline QVariantMap request(const QString& number, const QString& patient, const QString& station,
                           const QString& code, double quantity, int minute, bool generic = false,
                           const QString& doctor = QStringLiteral("D1")) {
    return row(QStringLiteral("Station.tbNurseCommunicationFile"),
               {{"RequestNum", number},
                {"IDNum", patient},
                {"ItemID", code},
                {"IsGeneric", generic ? 1 : 0},
                {"DosageID", "TID"},
                {"Quantity", quantity},
                {"Amount", quantity * 10},
                {"Remarks", QStringLiteral("Rem ") + number},
                {"RequestDate", day(0, 9, minute)},
                {"RequestedBy", "N104"},
                {"StationID", station},
                {"DepartmentID", "PH"},
                {"DoctorID", doctor},
                {"RecordStatus", QVariant()}});
}

// A request line as the screen holds it once the pharmacist has issued
// `issued` of it for `amount`.
inline requests::RequestLine issuedLine(const QString& code, const QString& request, double issued,
                                        double amount, double stock = 1000) {
    requests::RequestLine l;
    l.code = code;
    l.description = code + QStringLiteral(" tablet");
    l.dosage = QStringLiteral("TID");
    l.requested = issued;
    l.issued = issued;
    l.stock = requests::CellFigure::plain(stock);
    l.amount = requests::CellFigure::formatted(amount, QStringLiteral("#####0.00"));
    l.unitPrice = requests::CellFigure::plain(issued ? amount / issued : 0);
    l.requestNumber = request;
    l.requestedCode = code;
    l.remarks = QStringLiteral("Rem ") + request;
    l.nurse = QStringLiteral("N104");
    return l;
}

inline requests::RequestLines linesOf(requests::RequestScreen screen, const QList<requests::RequestLine>& list) {
    requests::RequestLines lines(screen);
    lines.setLineCount(int(list.size()));
    for (int i = 0; i < list.size(); ++i) lines.line(i + 1) = list.at(i);
    return lines;
}

// Who a save posts for (the admission or the visit above) and the
// session's values, `maxLines` lines a slip.
inline requests::RequestSaveHeader saveHeader(requests::RequestScreen screen, int maxLines = 15) {
    requests::RequestSaveHeader h;
    const bool in = screen == requests::RequestScreen::InPatient;
    h.hospitalNumber = in ? QStringLiteral("H1") : QStringLiteral("H2");
    h.patientNumber = in ? kAdmission : kVisit;
    h.roomNumber = in ? QStringLiteral("201") : QStringLiteral("OPD");
    h.doctorCode = QStringLiteral("D1");
    h.employeeCode = QStringLiteral("1001");
    h.locationId = QStringLiteral("20");
    h.hostId = QStringLiteral("PHARM-WS-01");
    h.shift = 2;
    h.maxReceiptEntry = maxLines;
    return h;
}

// The header label of a shown screen.
inline QString header(requests::NurseRequestForm& f, int index) {
    return f.controls().lblPatInfo[index]->text();
}

// Column `col` of every line of the screen's grid.
inline QStringList column(requests::NurseRequestForm& f, int col) {
    QStringList out;
    ui::FlexGrid* g = f.grid().flexMSEntry();
    for (int r = 1; r < g->Rows(); ++r) out << g->TextMatrix(r, col);
    return out;
}

// The current cell moved by code, with the grid's focus, as entering a
// cell opens the editor over it.
inline void editAt(requests::NurseRequestForm& f, int row, int col) {
    ui::FlexGrid* g = f.grid().flexMSEntry();
    g->setFocus();
    settle();
    g->setRow(row);
    g->setCol(col);
    settle();
}

// A double-click on a cell of the grid, as the pharmacist's mouse gives it.
inline void doubleClick(requests::NurseRequestForm& f, int row, int col) {
    ui::FlexGrid* g = f.grid().flexMSEntry();
    const QRect r = g->visualRect(g->model()->index(row - 1, col));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, r.center());
    settle();
}

// The editor's text replaced as the pharmacist types (or a scanner sends a
// code), then Enter.
inline void typeAndEnter(requests::NurseRequestForm& f, const QString& text) {
    QLineEdit* editor = f.grid().txtEntry();
    editor->setFocus();
    editor->selectAll();
    QTest::keyClicks(editor, text);
    settle();
    press(Qt::Key_Return);
}

// Types `text` into the editor over (row, col) and presses Enter.
inline void enterAt(requests::NurseRequestForm& f, int row, int col, const QString& text) {
    editAt(f, row, col);
    typeAndEnter(f, text);
}

// The screen with the main window's properties, shown (loaded and
// activated) and left open.
inline frmCommEntry& openInPatient(const QString& station = QStringLiteral("2W"),
                                   const QString& patient = kAdmission) {
    if (!mdlMain::gDrug) startSession();
    frmCommEntry& f = frmCommEntry::instance();
    f.RequestedStationID = station;
    f.PatientID = patient;
    f.Show();
    settle();
    return f;
}

inline frmCommEntryOP& openOutPatient(const QString& station = QStringLiteral("ER"),
                                      const QString& patient = kVisit) {
    if (!mdlMain::gDrug) startSession();
    frmCommEntryOP& f = frmCommEntryOP::instance();
    f.StationName = QStringLiteral("Emergency Room");
    f.RequestedStationID = station;
    f.PatientID = patient;
    f.Show();
    settle();
    return f;
}

// The screen shown, active, with the grid's first focus taken (which opens
// the editor on line 1's code).
inline requests::NurseRequestForm& focused(bool inPatient) {
    requests::NurseRequestForm& f = inPatient ? static_cast<requests::NurseRequestForm&>(openInPatient())
                                              : static_cast<requests::NurseRequestForm&>(openOutPatient());
    f.window()->activateWindow();
    if (!QTest::qWaitForWindowActive(f.window())) qWarning("the request screen did not become active");
    f.grid().flexMSEntry()->setFocus();
    settle();
    return f;
}

}  // namespace requestfixture
