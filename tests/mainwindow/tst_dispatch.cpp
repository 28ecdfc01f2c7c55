// The main window's request dispatch and its commands: which screen a
// double-click on a patient opens for each category and row, with what it
// is given, and the refusals before it (exact text, title and icon); the
// list-reload flag around the request screens; the menu, toolbar and
// pop-up entries by a table of what they open; an entry whose screen is
// not part of the program, disabled whatever the rights; the printer
// set-up; the reprint of a cash assessment.

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QToolBar>
#include <QTreeWidget>
#include <QTest>

#include "core/mdlMain.h"
#include "core/mdlMainStartup.h"
#include "mainwindow/PharmaCommands.h"
#include "mainwindow/frmPharma.h"
#include "platform/db/Procedures.h"
#include "platform/libraries/DrugPicker.h"
#include "platform/libraries/FamilyLibrary.h"
#include "platform/libraries/InPatientRecord.h"
#include "platform/reports/Printing.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Timer.h"
#include "posting/PostingScreens.h"
#include "records/Records.h"
#include "tests/core/AccessFixture.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/mainwindow/ScreenStandIns.h"
#include "tests/support/DbTestCase.h"
#include "tests/support/KeyHands.h"
#include "tests/support/Printouts.h"
#include "tests/support/Rows.h"

using namespace testsupport;
using namespace testrows;
using namespace mdlMain;

namespace {

// Each of these procedures gets the same handler in prepare(), so whichever list a tree node
// loads, the grid shows the rows of kRows. The reprint test registers its own answer under the
// same names.
const QStringList kListProcedures = {
    QStringLiteral("Inventory.dbo.Pharma_PatientListPending"),
    QStringLiteral("Inventory.dbo.Pharma_PatientListPending_ER"),
    QStringLiteral("Inventory.dbo.Pharma_ListUnitDosePatients"),
    QStringLiteral("Inventory.dbo.Pharma_PaidAssessmentList"),
    QStringLiteral("Inventory.dbo.Pharma_AssessmentList"),
    QStringLiteral("Inventory.dbo.Pharma_PrescriptionList"),
};

// The rows every list answers, in the list's nine columns: hospital number,
// patient identifier, name, room, station name, station, billing mark,
// STAT mark, spare.  The patients' states are in the database (prepare).
const QList<QStringList> kRows = {
    {"H1", "26000001", "Santos, Ana Cruz", "201-A", "2nd Floor West Wing", "2W", "", "", ""},
    {"H2", "26000002", "Bautista, Jose Reyes", "305", "3rd Floor East Wing", "3E", "", "", ""},
    {"H4", "26000004B", "Garcia, Pedro Lim", "OPD", "Emergency Room", "ER", "", "*", ""},
    {"H6", "26000006", "Lim, Carlos Uy", "210", "2nd Floor West Wing", "2W", "", "", ""},
    {"H8", "26000008", "Dizon, Rosa Tan", "311", "3rd Floor East Wing", "3E", "", "", ""},
    {"H5", "26000005", "Aquino, Luz Ramos", "202", "2nd Floor West Wing", "2W", "", "", ""},
    {"H9", " 26000009 ", "Reyes, Nora Dy", "214", "2nd Floor West Wing", "2W", "", "", ""},
    {"H7", "26000007C", "Tan, Willy Go", "OPD", "Delivery Room", "DR", "", "", ""},
    {"H3", "26000003", "Cruz, Lina Sy", "220", "2nd Floor West Wing", "2W", "BILLED", "", ""},
};

// Turns kRows into a recordset with one column per list heading. The grid counts its rows from 1,
// so a test that names row 4 means kRows[3], the patient 26000006, and row 9 is the one marked
// BILLED.
db::Recordset listRows() {
    QList<QVariantList> rows;
    for (const QStringList& r : kRows) {
        QVariantList v;
        for (const QString& c : r) v << c;
        rows << v;
    }
    return db::Recordset::fromRows(
        {"Hospital #", "Admission #", "Patient Name", "Room", "Station", "StationID", "Billed", "STAT", " "},
        rows);
}

// A screen's properties as "name=value" in name order.
QString shown(const QVariantMap& properties) {
    // A QVariantMap iterates in key order, so the joined text does not depend on the order in
    // which the program set the properties. The order is by character code: capitals come before
    // small letters, as in "Label1.Enabled=false;ReportType=3;cboShift.Enabled=false". A boolean
    // is written as true or false, and an empty map gives an empty string.
    QStringList out;
    for (auto it = properties.constBegin(); it != properties.constEnd(); ++it)
        out << it.key() + QLatin1Char('=') + it.value().toString();
    return out.join(QLatin1Char(';'));
}

// The text is compared exactly, including the two spaces after the first sentence. The in-patient,
// transcription and refill refusals share it.
const QString kBillClosed =
    QStringLiteral("Patient's bill has been closed.  Please verify with Billing section.");

}  // namespace

// Drives the real frmPharma over a test database. A test usually inserts the rights, creates the
// screen recorder, calls open(), puts the tree and the list in place with pick(), acts by mouse,
// key or command, and then compares what the recorder or the Modals object saw. Rights and screens
// come before open(), so that the window is built with them in force.
class TestDispatch : public DbTestCase {
    Q_OBJECT
    int ended = 0;
    // Counts the calls of the list procedures, whichever of them ran. Selecting a node can raise
    // it too, so a test compares it with a value taken after pick().
    int listLoads = 0;

    // Sets the data that the cases share and resets what an earlier test may have left behind: the
    // load counter, the procedure handlers and the printed files. The row numbers in the test
    // tables depend on the patient states inserted here.
    void prepare() override {
        ended = 0;
        listLoads = 0;
        setEndProgramHandler([this] { ++ended; });
        FamilyLibrary::failConnectAt(0);
        ui::TestTimeline::install();
        // One handler serves the whole set of names. It captures this in order to count, and it
        // builds a new recordset for every call.
        for (const QString& name : kListProcedures)
            db::ProcedureRegistry::add(name, [this](db::ProcCall& call) {
                ++listLoads;
                call.result = listRows();
            });
        // The tests reach the station nodes by keys that end in these StationIDs, such as @3E for
        // in-patients and *2W for unit dose.
        insert(c(), {row("Build_File.tbCoStation",
                         {{"StationID", "2W"}, {"Station", "2nd Floor West Wing"}, {"Status", "A"}}),
                     row("Build_File.tbCoStation",
                         {{"StationID", "3E"}, {"Station", "3rd Floor East Wing"}, {"Status", "A"}})});
        // The admissions' states: an open bill, a closed one, a cash basis,
        // a discharge notice waiting, a notice cleared.
        insert(c(), {admission("26000001"), admission("26000002", {{"BillingDate", day(0, 8)}}),
                     admission("26000006", {{"IsCashBasis", 1}}), admission("26000008"),
                     admission("26000005"), admission("26000009"), admission("26000003")});
        // A null ClearDate is a notice still waiting and a filled one is a notice already cleared.
        // Unit dose refuses both, but with different words and a different title.
        auto notice = [](const char* id, const QVariant& cleared) {
            return row(
                "Station.tbDischargeNotice",
                {{"IDNum", id}, {"DepartmentID", "PH"}, {"NoticeDate", day(0, 8)}, {"ClearDate", cleared}});
        };
        // 26000008 is row 5 of the list and gets the waiting notice; 26000005 is row 6 and gets
        // the cleared one.
        insert(c(), {notice("26000008", QVariant()), notice("26000005", day(0, 9))});
        // Printed slips stay in the spool folder as PDF files. The reprint tests count and read
        // what is there, so a leftover from an earlier test would spoil their result.
        QDir spool(tdb->spoolFolder());
        for (const QString& f : spooledPdfs(tdb->spoolFolder())) spool.remove(f);
    }
    // Writes the settings row of employee 1001, the one the tests work as. Only the two rights
    // that gate the double-click vary; the others are granted, so a refusal can be put down to one
    // of these two. Tests call it once and before open(); a later change has to be an UPDATE, as
    // in aChangedRightReachesEveryWayToItsCommand.
    void rights(bool processRequest, bool unitDose) {
        insert(c(), row("Inventory.tbPharmaUserSettings", {{"EmployeeID", "1001"},
                                                           {"canManualPosting", 1},
                                                           {"canProcessRequest", processRequest ? 1 : 0},
                                                           {"canUnitDose", unitDose ? 1 : 0},
                                                           {"canReturned", 1},
                                                           {"canCorrection", 1},
                                                           {"canViewPostedMeds", 1},
                                                           {"canDrugInquiry", 1},
                                                           {"canVerification", 1},
                                                           {"canViewReport", 1}}));
    }
    // Sets the globals first and opens the window last, because the client name and the emergency
    // room switch decide which nodes the tree has. The tests use QOJ for the unit dose nodes and
    // QJ for take-home and refills. With separateER the emergency room is _6 and the refills move
    // to _7.
    frmPharma& open(const QString& client = QString(), bool separateER = false) {
        gClientName = client;
        gSeparateER = separateER;
        gFirstActivate = true;
        // Every open() gets a new, connected patient record, so nothing of a patient from an
        // earlier test carries over.
        gPatient = std::make_unique<InPatientRecord>();
        gPatient->InitConnect(c().connectionString());
        return mainwindowfixture::openMainWindow();
    }
    ui::FlexGrid* grid(frmPharma& w) { return w.control<ui::FlexGrid>(QStringLiteral("flexMSHList")); }
    // Selects a node as the user does and puts the list on a row.
    void pick(frmPharma& w, const QString& key, int row) {
        // Stops with the key as the message when the tree has no such node, which usually means
        // that open() was given a client or emergency room setting without that branch.
        QTreeWidgetItem* n = w.node(key);
        QVERIFY2(n, qPrintable(key));
        // Making the node current is what loads its list, so the row is set afterwards, on the
        // rows the list then has.
        w.control<QTreeWidget>(QStringLiteral("treCategory"))->setCurrentItem(n);
        grid(w)->setRow(row);
    }
    // Sends a real mouse event, so the grid's own signal path is tested and not just the handler
    // behind it. visualRect gives viewport coordinates, which is why the event goes to the
    // viewport and not to the grid.
    void doubleClick(frmPharma& w) {
        ui::FlexGrid* g = grid(w);
        // Row() counts from 1 and the model from 0, so row 3 is model row 2. The click lands in
        // the middle of column 1, the patient identifier.
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {},
                           g->visualRect(g->model()->index(g->Row() - 1, 1)).center());
    }

private Q_SLOTS:
    // ---- The double-click by category and row.

    void aDoubleClickOpensTheScreenOfItsCategory_data() {
        // Each case gives the window's set-up, the node and row, the two rights, and what must
        // come of the double-click. An empty screen means that nothing may open. An empty message
        // means that none is expected, and then style and title are not looked at.
        QTest::addColumn<QString>("client");
        QTest::addColumn<bool>("separateER");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("processRequest");
        QTest::addColumn<bool>("unitDose");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("properties");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("title");
        // Refusals over a closed bill carry the information icon; the three unit dose refusals
        // carry the critical one.
        const int info = ui::vbOKOnly + ui::vbInformation;
        const int critical = ui::vbOKOnly + ui::vbCritical;
        // Requests of admissions: the bill is checked first.
        QTest::newRow("in-patient, open bill")
            << "" << false << "_1.1" << 1 << true << false << "frmCommEntry"
            << "PatientID=26000001;RequestedStationID=2W"
            << "" << 0 << "";
        // Row 2 is 26000002, whose admission has a BillingDate.
        QTest::newRow("in-patient, closed bill") << "" << false << "_1.1" << 2 << true << false << ""
                                                 << "" << kBillClosed << info << "MESSAGE";
        // Without canProcessRequest the double-click does nothing and says nothing. canUnitDose is
        // granted here to show that it does not stand in for the other right.
        QTest::newRow("in-patient, no right") << "" << false << "_1.1" << 1 << false << true << ""
                                              << ""
                                              << "" << 0 << "";
        // The station passed on comes from the patient's row and not from the node: the 3E node is
        // selected, but row 1 lies in 2W, so the screen gets 2W.
        QTest::newRow("a station of the in-patients")
            << "" << false << "@3E" << 1 << true << false << "frmCommEntry"
            << "PatientID=26000001;RequestedStationID=2W"
            << "" << 0 << "";
        // A station node is gated by the same right as the whole in-patient list.
        QTest::newRow("station, no right") << "" << false << "@3E" << 1 << false << true << ""
                                           << ""
                                           << "" << 0 << "";
        // Out-patient visits, whatever letter ends them, without a bill
        // check.
        QTest::newRow("out-patient visit")
            << "" << false << "_2.1" << 3 << true << false << "frmCommEntryOP"
            << "PatientID=26000004B;RequestedStationID=ER;StationName=Emergency Room"
            << "" << 0 << "";
        // Row 8 ends in C where row 3 ends in B; both take the out-patient screen, which also gets
        // the station's name.
        QTest::newRow("visit ending in C")
            << "" << false << "_2.1" << 8 << true << false << "frmCommEntryOP"
            << "PatientID=26000007C;RequestedStationID=DR;StationName=Delivery Room"
            << "" << 0 << "";
        // The identifier decides on the bill check, not the list it stands on: 26000002 has no
        // letter at the end, so it is checked as an admission even under the out-patient node.
        QTest::newRow("an admission on the out-patients' list, billed")
            << "" << false << "_2.1" << 2 << true << false << ""
            << "" << kBillClosed << info << "MESSAGE";
        // With separateER on, _6.1 is the emergency room list, and it opens the same screen with
        // the same properties as the out-patient list.
        QTest::newRow("emergency room")
            << "" << true << "_6.1" << 3 << true << false << "frmCommEntryOP"
            << "PatientID=26000004B;RequestedStationID=ER;StationName=Emergency Room"
            << "" << 0 << "";
        // Unit dose: the cash basis, the notice and the clearance, in that
        // order; the screen gets the identifier as the list has it.
        QTest::newRow("unit dose") << "QOJ" << false << "_3.1" << 7 << false << true << "frmUDEntry"
                                   << "PatientID= 26000009 "
                                   << "" << 0 << "";
        // A station node of the unit dose branch behaves like the whole unit dose list.
        QTest::newRow("unit dose, station") << "QOJ" << false << "*2W" << 1 << false << true << "frmUDEntry"
                                            << "PatientID=26000001"
                                            << "" << 0 << "";
        // Row 4 is 26000006, admitted with IsCashBasis set. The name and number in the text are
        // those of the row.
        QTest::newRow("unit dose, cash basis")
            << "QOJ" << false << "_3.1" << 4 << false << true << ""
            << ""
            << "Lim, Carlos Uy ( with Admission # 26000006 ) is for cash basis only. Please verify with the "
               "billing section."
            << critical << "WARNING";
        // Row 5 has a notice without a ClearDate. The text has two spaces after the bracket,
        // unlike the cash basis one.
        QTest::newRow("unit dose, discharge notice")
            << "QOJ" << false << "_3.1" << 5 << false << true << ""
            << ""
            << "Dizon, Rosa Tan ( with Admission # 26000008 )  is with discharge notice. Please verify with "
               "the billing section."
            << critical << "WARNING";
        // Row 6 has a notice whose ClearDate is filled. The icon is still the critical one, but
        // the title changes from WARNING to MESSAGE.
        QTest::newRow("unit dose, cleared")
            << "QOJ" << false << "_3.1" << 6 << false << true << ""
            << ""
            << "Aquino, Luz Ramos ( with Admission # 26000005 )  is already cleared. Please verify with the "
               "billing section."
            << critical << "MESSAGE";
        // The counterpart of the in-patient case: canProcessRequest does not open the unit dose
        // screen.
        QTest::newRow("unit dose, no right") << "QOJ" << false << "_3.1" << 1 << true << false << ""
                                             << ""
                                             << "" << 0 << "";
        // The cash branch's own nodes run the transcription sale, without
        // a right; the lists one level deeper run nothing.
        QTest::newRow("transcription") << "" << false << "_4.1" << 1 << false << false << "frmEntryCash"
                                       << "IDNum=26000001;RoomID=201-A"
                                       << "" << 0 << "";
        // The refusal here comes from the BILLED mark in row 9 of the list. The admission of
        // 26000003 is inserted without a BillingDate, so a check of the admission's date alone
        // would let it through.
        QTest::newRow("transcription, billed") << "" << false << "_4.2" << 9 << false << false << ""
                                               << "" << kBillClosed << info << "MESSAGE";
        // Both rights are granted, so the silence is due to the node and not to a right.
        QTest::newRow("a paid list") << "" << false << "_4.1.1" << 1 << true << true << ""
                                     << ""
                                     << "" << 0 << "";
        // Take-home medicines.
        QTest::newRow("take-home, in-patients")
            << "QJ" << false << "_5.1.1" << 2 << true << false << "frmCommEntryPres"
            << "PatientID=26000002;RequestedStationID=3E;isHomeMed=true"
            << "" << 0 << "";
        // Take-home makes no bill check: the case before this one opens for 26000002, whose bill
        // is closed. isHomeMed=true is what tells these calls from the refills, which use the same
        // screen.
        QTest::newRow("take-home, out-patients")
            << "QJ" << false << "_5.2.2" << 3 << true << false << "frmCommEntryPres"
            << "PatientID=26000004B;RequestedStationID=ER;isHomeMed=true"
            << "" << 0 << "";
        // Take-home needs canProcessRequest as well; the unit dose right alone opens nothing.
        QTest::newRow("take-home, no right") << "QJ" << false << "_5.2.1" << 3 << false << true << ""
                                             << ""
                                             << "" << 0 << "";
        // Refills: the take-home screen with the patient's refills, after
        // the pending requests' bill check of an admission.
        QTest::newRow("refills") << "QJ" << false << "_6.1" << 1 << true << false << "frmCommEntryPres"
                                 << "PatientID=26000001;RequestedStationID=2W;isHomeMed=false"
                                 << "" << 0 << "";
        // The same patient as in the take-home case, but a refill is refused because the bill is
        // closed.
        QTest::newRow("previous refills, closed bill") << "QJ" << false << "_6.2" << 2 << true << false << ""
                                                       << "" << kBillClosed << info << "MESSAGE";
        // With the emergency room on a branch of its own the refills are _7 and not _6, and the
        // bill check has to move along with them.
        QTest::newRow("refills beside the emergency room, closed bill")
            << "QJ" << true << "_7.2" << 2 << true << false << ""
            << "" << kBillClosed << info << "MESSAGE";
        // Row 3 is a visit, 26000004B, so the bill is not looked at and the screen opens with
        // isHomeMed=false.
        QTest::newRow("refills, a visit: no bill check")
            << "QJ" << false << "_6.2" << 3 << true << false << "frmCommEntryPres"
            << "PatientID=26000004B;RequestedStationID=ER;isHomeMed=false"
            << "" << 0 << "";
        // The open-bill counterpart on the shifted branch: _7.1 gives the same result as _6.1 does
        // without the separate emergency room.
        QTest::newRow("refills beside the emergency room")
            << "QJ" << true << "_7.1" << 1 << true << false << "frmCommEntryPres"
            << "PatientID=26000001;RequestedStationID=2W;isHomeMed=false"
            << "" << 0 << "";
        // Refills are gated by canProcessRequest too.
        QTest::newRow("refills, no right") << "QJ" << false << "_6.1" << 1 << false << true << ""
                                           << ""
                                           << "" << 0 << "";
        // The root stands for no category, so a double-click under it opens nothing even with both
        // rights.
        QTest::newRow("the root") << "" << false << "_0" << 1 << true << true << ""
                                  << ""
                                  << "" << 0 << "";
    }
    // Runs one case: rights, recorder, window, position, the expected message, the double-click,
    // then the comparison.
    void aDoubleClickOpensTheScreenOfItsCategory() {
        QFETCH(QString, client);
        QFETCH(bool, separateER);
        QFETCH(QString, key);
        QFETCH(int, row);
        QFETCH(bool, processRequest);
        QFETCH(bool, unitDose);
        QFETCH(QString, screen);
        QFETCH(QString, properties);
        QFETCH(QString, message);
        QFETCH(int, style);
        QFETCH(QString, title);
        // The rights must be in the database before open(), where the window takes them over.
        rights(processRequest, unitDose);
        // Registers replacement screens that note their name, properties and modality and do not
        // stay open. It has to exist before open(), because a command counts as available only
        // when its screen is registered.
        standins::Screens screens;
        frmPharma& w = open(client, separateER);
        // A list that the node does not load keeps the rows of the last one.
        pick(w, client == QLatin1String("QOJ") ? QStringLiteral("_3.1") : QStringLiteral("_1.1"), 1);
        // Comes after the first pick() so that a node such as _0 still has rows for setRow and for
        // the double-click to hit.
        pick(w, key, row);
        Messages messages;
        // The answer has to be arranged before the click, since the message box appears while the
        // double-click is still being handled.
        if (!message.isEmpty()) messages.expect(message, style, title);
        doubleClick(w);
        VERIFY_MESSAGES(messages);
        // A refusal is proved by an empty recorder and not by the message alone; the silent cases
        // have no other sign.
        if (screen.isEmpty()) {
            QCOMPARE(screens.names(), QStringList{});
            return;
        }
        QCOMPARE(screens.names(), QStringList{screen});
        QCOMPARE(shown(screens.opened[0].properties), properties);
        // The request screens must open modally. The list-reload flag relies on it, because the
        // code after the call runs when the screen has closed.
        QVERIFY(!screens.opened[0].modeless);
    }

    // Enter must take the same route as the double-click, so one plain case is enough here; the
    // table above covers the categories.
    void enterDoesWhatTheDoubleClickDoes() {
        rights(true, false);
        standins::Screens screens;
        frmPharma& w = open();
        pick(w, QStringLiteral("_1.1"), 1);
        QTest::keyClick(grid(w), Qt::Key_Return);
        QCOMPARE(screens.names(), QStringList{"frmCommEntry"});
    }

    // ---- The list-reload flag.

    void theListReloadsOnlyAfterARequestScreenThatWasNotCancelled_data() {
        // Each of the three request screens is tried twice, once posted and once cancelled,
        // because each is opened by a branch of its own that has to handle the flag.
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("cancelled");
        QTest::newRow("in-patient, posted") << "_1.1" << 1 << "frmCommEntry" << false;
        QTest::newRow("in-patient, cancelled") << "_1.1" << 1 << "frmCommEntry" << true;
        QTest::newRow("out-patient, posted") << "_2.1" << 3 << "frmCommEntryOP" << false;
        QTest::newRow("out-patient, cancelled") << "_2.1" << 3 << "frmCommEntryOP" << true;
        QTest::newRow("take-home, posted") << "_5.1.1" << 1 << "frmCommEntryPres" << false;
        QTest::newRow("take-home, cancelled") << "_5.1.1" << 1 << "frmCommEntryPres" << true;
    }
    // Follows gRequestBusy through its life: set while the screen is open, kept after posting but
    // dropped after a cancel, and used up by the next activation of the window, which reloads the
    // list.
    void theListReloadsOnlyAfterARequestScreenThatWasNotCancelled() {
        QFETCH(QString, key);
        QFETCH(int, row);
        QFETCH(QString, screen);
        QFETCH(bool, cancelled);
        rights(true, true);
        standins::Screens screens;
        frmPharma& w = open(QStringLiteral("QJ"));
        pick(w, key, row);
        bool busyWhileOpen = false;
        // The flag can be seen as set only from inside the modal call, so the callback copies it
        // out for the check after the double-click.
        screens.whileOpen(screen, [&](const QVariantMap&) { busyWhileOpen = gRequestBusy; });
        // CancelledForm is the property the request screen leaves behind, and the window reads it
        // after the screen closes to choose between keeping and dropping the flag.
        screens.answer(screen, {{QStringLiteral("CancelledForm"), cancelled}});
        // Taken after pick(), whose selection has already loaded the list; from here on just the
        // reloads after the screen are counted.
        const int loadsBefore = listLoads;
        doubleClick(w);
        QVERIFY(busyWhileOpen);
        // After a posted request the flag is still set and the reload is yet to come; after a
        // cancel it is already clear.
        QCOMPARE(gRequestBusy, !cancelled);
        // The activation that follows a modal screen reloads once.
        w.activate();
        QCOMPARE(listLoads - loadsBefore, cancelled ? 0 : 1);
        // The activation that reloads also clears the flag. If it stayed set, each later
        // activation would load the list again, which the second activate() below rules out.
        QVERIFY(!gRequestBusy);
        w.activate();
        QCOMPARE(listLoads - loadsBefore, cancelled ? 0 : 1);
    }

    // Only the request screens use gRequestBusy. The unit dose screen opens without leaving it
    // set, and neither does a request refused over a closed bill, so the next activation has no
    // reload to do.
    void aRefusalOrUnitDoseLeavesTheFlagAlone() {
        rights(true, true);
        standins::Screens screens;
        frmPharma& w = open(QStringLiteral("QOJ"));
        pick(w, QStringLiteral("_3.1"), 1);
        doubleClick(w);
        QCOMPARE(screens.names(), QStringList{"frmUDEntry"});
        QVERIFY(!gRequestBusy);
        // The same window moves on to the in-patient list; row 2 is the patient with the closed
        // bill.
        pick(w, QStringLiteral("_1.1"), 2);
        Messages messages;
        messages.expect(kBillClosed);
        doubleClick(w);
        VERIFY_MESSAGES(messages);
        QVERIFY(!gRequestBusy);
    }

    // A database error inside the checks before the unit dose screen must end as a message with
    // the program's title. The screen stays closed and the main window stays loaded.
    void aFailingCheckIsReportedAndOpensNothing() {
        rights(true, true);
        standins::Screens screens;
        frmPharma& w = open(QStringLiteral("QOJ"));
        pick(w, QStringLiteral("_3.1"), 1);
        // Replaced after pick(), so the list is already there and the first failure comes from the
        // check that the double-click runs.
        db::ProcedureRegistry::add(
            QStringLiteral("Inventory.Pharma_LoadDischargeNoticeWarning"),
            [](db::ProcCall&) { throw AppError(QString(), QStringLiteral("Timeout expired")); });
        Messages messages;
        messages.expect(QStringLiteral("Timeout expired"), ui::vbOKOnly + ui::vbCritical, ui::programTitle());
        doubleClick(w);
        VERIFY_MESSAGES(messages);
        // A check that fails counts as not passed: the screen must not open just because no
        // refusal was found.
        QVERIFY(screens.names().isEmpty());
        QVERIFY(w.isLoaded());
    }

    // Whether Delete works depends on the kind of list, not on the patient: each case uses row 1,
    // 26000001, and expects a mark under the in-patient and unit dose nodes only.
    void deleteSwitchesTheRxMarkOnListsOfAdmissionsOnly_data() {
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("marks");
        QTest::newRow("in-patients") << ""
                                     << "_1.1" << true;
        // A single station's node counts as a list of admissions as well.
        QTest::newRow("a ward's in-patients") << ""
                                              << "@2W" << true;
        QTest::newRow("unit dose") << "QOJ"
                                   << "_3.1" << true;
        // Row 1 is an admission here too, but the out-patient node keeps Delete from marking it.
        QTest::newRow("out-patients") << ""
                                      << "_2.1" << false;
        QTest::newRow("cash") << ""
                              << "_4.2.1" << false;
        QTest::newRow("take-home") << "QJ"
                                   << "_5.1.1" << false;
    }
    // Presses Delete once on the first row and checks both places where the mark must agree, the
    // table and the grid. No rights row is inserted first.
    void deleteSwitchesTheRxMarkOnListsOfAdmissionsOnly() {
        QFETCH(QString, client);
        QFETCH(QString, key);
        QFETCH(bool, marks);
        frmPharma& w = open(client);
        pick(w, key, 1);
        QTest::keyClick(grid(w), Qt::Key_Delete);
        // One row in tbPharmaRx stands for a marked patient, and no row for an unmarked one.
        QCOMPARE(
            c().scalar(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbPharmaRx WHERE IdNum = '26000001'"))
                .toInt(),
            marks ? 1 : 0);
        // Grid columns count from 0, so column 3 is the room. A marked patient's room gets the
        // prefix (RX), which turns 201-A into a text that starts with (RX).
        QCOMPARE(grid(w)->TextMatrix(1, 3).startsWith(QLatin1String("(RX)")), marks);
    }

    // ---- Screens that are not part of the program.

    void aCommandWhoseScreenIsMissingIsDisabledWhateverTheRights() {
        // Both rights are granted, so whatever is disabled below is disabled for want of a screen.
        rights(true, true);
        // Only the request screen of the out-patients is there.
        standins::Screens screens({QStringLiteral("frmCommEntryOP"), QStringLiteral("frmReturn")});
        frmPharma& w = open();
        pick(w, QStringLiteral("_1.1"), 1);
        // The node and the right give Pending; it cannot run without both
        // request screens.
        QVERIFY(w.isEntryEnabled(QStringLiteral("mnuPending")));
        // The two questions differ: isEntryEnabled looks at node and rights, while
        // isEntryAvailable also asks whether the command's screens are registered. The action in
        // the menu and button 1 must follow the second.
        QVERIFY(!w.isEntryAvailable(QStringLiteral("mnuPending")));
        QVERIFY(!w.menuEntry(QStringLiteral("mnuPending"))->isEnabled());
        QVERIFY(w.isButtonEnabled(1));
        QVERIFY(!w.isButtonAvailable(1));
        // The check still speaks; no screen opens for an admission.
        Messages messages;
        // Row 2 has a closed bill, so the refusal still comes. Row 1 passes the check, and then
        // nothing happens because frmCommEntry is not registered.
        grid(w)->setRow(2);
        messages.expect(kBillClosed);
        doubleClick(w);
        VERIFY_MESSAGES(messages);
        grid(w)->setRow(1);
        doubleClick(w);
        QVERIFY(screens.names().isEmpty());
        // A drop-down button runs when one of its screens is there; its
        // entries are enabled by their own screens.
        QVERIFY(w.isButtonAvailable(7));
        // frmReturn and frmCommEntryOP are the registered screens, and none of the buttons 4, 9
        // and 17 can run with just those two.
        QVERIFY(!w.isButtonAvailable(4));
        QVERIFY(!w.isButtonAvailable(9));
        QVERIFY(!w.isButtonAvailable(17));
        // actions() counts from 0: at(0) is the entry that opens frmReturn, at(1) the one for
        // frmReturnOP, which is not registered here.
        QVERIFY(w.toolbarButton(7)->menu()->actions().at(0)->isEnabled());
        QVERIFY(!w.toolbarButton(7)->menu()->actions().at(1)->isEnabled());
        // ButtonMenuClick counts its entries from 1, so 2 is the entry found disabled just above.
        w.tbrPharma_ButtonMenuClick(7, 2);
        // Opens nothing although frmReturn is registered, because the button now repeats the entry
        // chosen last, even though that one could not run. On a fresh window this click opens
        // frmReturn, as theDropDownButtonsRememberTheirOwnChoice shows.
        w.tbrPharma_ButtonClick(7);
        w.tbrPharma_ButtonClick(4);
        QVERIFY(screens.names().isEmpty());
        // Choosing the first entry from the menu makes the button usable again, and frmReturn is
        // the one screen recorded in the whole test.
        w.tbrPharma_ButtonMenuClick(7, 1);
        QCOMPARE(screens.names(), QStringList{"frmReturn"});
    }

    void theProgramsOwnScreensOpenFromTheMenus() {
        // As the program registers them: the posted-medicines lists open
        // without a patient.
        records::registerScreens();
        // Rights come after the registration and before the window, so that both are in place when
        // open() works out the entries.
        rights(true, true);
        frmPharma& w = open();
        QVERIFY(w.isEntryAvailable(QStringLiteral("mnuListInPatient")));
        // Only the records screens are registered here, so the manual posting entry has no screen
        // although the right is granted. This also depends on other tests taking their screens out
        // of the registry again.
        QVERIFY(!w.isEntryAvailable(QStringLiteral("mnuManualInPatient")));
        QVERIFY(w.isButtonAvailable(10));
        // The real screens are modal and would block the call that opens them. Each handler runs
        // while its form is open and has to close it, or the test would not go on.
        Modals modals;
        modals.on(QStringLiteral("frmListPostedOP"), [](ui::Form& f) {
            // An empty search field shows that the screen started without a patient.
            QCOMPARE(f.control<QWidget>(QStringLiteral("txtFind"))->property("text").toString().trimmed(),
                     QString());
            f.window()->close();
        });
        modals.on(QStringLiteral("frmListPosted"), [](ui::Form& f) { f.window()->close(); });
        // Entry 2 of button 10 is the out-patient list; the menu entry after it opens the
        // in-patient one. The order must match the one compared below.
        w.tbrPharma_ButtonMenuClick(10, 2);
        w.menuEntry(QStringLiteral("mnuListInPatient"))->trigger();
        VERIFY_MODALS(modals);
        QCOMPARE(modals.shown(), (QStringList{"frmListPostedOP", "frmListPosted"}));
        // The registry outlives the test. Screens left in it would make entries available to later
        // tests that expect them to be disabled.
        for (const char* name : {"frmListPosted", "frmListPostedOP"})
            ui::unregisterScreen(QString::fromLatin1(name));
    }

    void theManualChargeScreensOpenFromTheMenus() {
        // As the program registers them: the in-patient screen from the
        // toolbar's button, the out-patient one from its menu (which the
        // button then remembers) and from the menu entry, without a patient.
        posting::registerScreens();
        rights(true, true);
        frmPharma& w = open();
        QVERIFY(w.isEntryAvailable(QStringLiteral("mnuManualInPatient")));
        QVERIFY(w.isEntryAvailable(QStringLiteral("mnuManualOutPatient")));
        QVERIFY(w.isButtonAvailable(4));
        Modals modals;
        // One handler per expected opening, in order: the out-patient screen comes three times, so
        // it is listed three times.
        for (const char* name : {"frmEntry", "frmEntryOP", "frmEntryOP", "frmEntryOP"})
            modals.on(QString::fromLatin1(name), [](ui::Form& f) {
                // The two screens start from different fields, txtFind for frmEntry and txtHospNum
                // for frmEntryOP. Either must be empty when no patient is passed.
                QVERIFY(f.control<QWidget>(f.formName() == QLatin1String("frmEntry")
                                               ? QStringLiteral("txtFind")
                                               : QStringLiteral("txtHospNum"))
                            ->property("text")
                            .toString()
                            .isEmpty());
                f.Unload();
            });
        // On a fresh window button 4 runs its first entry, frmEntry. After entry 2 is chosen, the
        // same click opens frmEntryOP.
        w.tbrPharma_ButtonClick(4);
        w.tbrPharma_ButtonMenuClick(4, 2);
        w.tbrPharma_ButtonClick(4);
        w.menuEntry(QStringLiteral("mnuManualOutPatient"))->trigger();
        VERIFY_MODALS(modals);
        QCOMPARE(modals.shown(), (QStringList{"frmEntry", "frmEntryOP", "frmEntryOP", "frmEntryOP"}));
        // Two names are enough here, as frmEntryOP was opened three times but registered once.
        for (const char* name : {"frmEntry", "frmEntryOP"}) ui::unregisterScreen(QString::fromLatin1(name));
    }

    // ---- The menus, the toolbar and the pop-ups.

    void eachEntryOpensItsScreenWithItsProperties_data() {
        QTest::addColumn<QString>("entry");  // a menu entry, or "tbrPharma(n)" for a button
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("properties");
        QTest::addColumn<bool>("modeless");
        // An empty properties column means that the command sets nothing on the screen before
        // showing it.
        QTest::newRow("manual posting, in-patient") << "mnuManualInPatient"
                                                    << "frmEntry"
                                                    << "" << false;
        QTest::newRow("manual posting, out-patient") << "mnuManualOutPatient"
                                                     << "frmEntryOP"
                                                     << "" << false;
        QTest::newRow("employee's medicines") << "mnuEmployeesMeds"
                                              << "frmEmployee"
                                              << "" << false;
        QTest::newRow("company medicines, out-patient") << "mnuCompanyOut"
                                                        << "frmEntryOPMarkUp"
                                                        << "" << false;
        QTest::newRow("assessment entry (button 16)") << "tbrPharma(16)"
                                                      << "frmCashEntry"
                                                      << "isTransNote=false" << false;
        // ReturnOrAdjustment tells a return (1) from a correction (2); both kinds of command share
        // the same screens.
        QTest::newRow("returned medicines, in-patient") << "mnuPostInPatient"
                                                        << "frmReturn"
                                                        << "ReturnOrAdjustment=1" << false;
        QTest::newRow("cash adjustment") << "mnuCashAdjustment"
                                         << "frmCashReplace"
                                         << "" << false;
        QTest::newRow("returned medicines, cash") << "mnuCash"
                                                  << "frmReturnCash"
                                                  << "" << false;
        QTest::newRow("correction, out-patient") << "mnuAdjustmentOutPatient"
                                                 << "frmReturnOP"
                                                 << "ReturnOrAdjustment=2" << false;

        // Not the same as an empty column: the command sets IDNum explicitly, to an empty value,
        // so that the list opens without a patient.
        QTest::newRow("posted medicines, out-patient") << "mnuListOutPatient"
                                                       << "frmListPostedOP"
                                                       << "IDNum=" << false;
        QTest::newRow("verification") << "mnuVerification"
                                      << "frmVerification"
                                      << "ReportType=18" << false;

        // The one modeless screen in this table; the other entries wait until their screen is
        // closed.
        QTest::newRow("daily census") << "mnuCensus"
                                      << "frmReportsRange"
                                      << "ReportType=13" << true;
        // Names with a dot are properties of a control on the screen. This report has no use for
        // the shift, so its label and its box are switched off before it is shown.
        QTest::newRow("discharge notices, no shift")
            << "mnuForDischarge"
            << "frmReports"
            << "Label1.Enabled=false;ReportType=3;cboShift.Enabled=false" << false;
        QTest::newRow("daily income, in-patient detailed") << "mnuInDetailed"
                                                           << "frmReports"
                                                           << "ReportType=1;chkShift.Enabled=true" << false;
        QTest::newRow("daily income, out-patient summarized")
            << "mnuOutSummarized"
            << "frmReports"
            << "ReportType=7;chkShift.Enabled=true" << false;
        QTest::newRow("cash sales") << "mnuDIRCashSales"
                                    << "frmReportsRange"
                                    << "ReportType=8;chkShift.Enabled=true;chkSummary.Visible=true" << false;
        QTest::newRow("monthly, out-patient summary") << "mnuMonSum"
                                                      << "frmReportsRange"
                                                      << "ReportType=10;chkShift.Enabled=true" << false;
        // ReportType has its meaning only together with the screen: 1 stands for the daily
        // in-patient income on frmReports and for the income summary on frmReportsRange.
        QTest::newRow("income summary") << "mnuIncomeSummary"
                                        << "frmReportsRange"
                                        << "ReportType=1" << false;
        QTest::newRow("admission list by date range") << "mnuAdmissionListDateRange"
                                                      << "frmReportDateRange"
                                                      << "ReportType=6;chkSummary.Visible=false" << false;
        QTest::newRow("senior citizens' logbook") << "mnuSeniorCash"
                                                  << "frmReportDateRange"
                                                  << "ReportType=4;chkSummary.Visible=false" << false;
        QTest::newRow("census by station") << "mnuCensusStation"
                                           << "frmStationDate"
                                           << "" << false;
        QTest::newRow("consumption report") << "mnuConsReport"
                                            << "frmReportsRange"
                                            << "ReportType=22" << false;
    }
    // Triggers the real action, so the wiring from entry to command is tested along with the
    // properties. Availability is checked first because triggering a disabled action does nothing
    // and would give a less telling failure.
    void eachEntryOpensItsScreenWithItsProperties() {
        QFETCH(QString, entry);
        QFETCH(QString, screen);
        QFETCH(QString, properties);
        QFETCH(bool, modeless);
        rights(true, true);
        standins::Screens screens;
        frmPharma& w = open();
        if (entry.startsWith(QLatin1String("tbrPharma("))) {
            // "tbrPharma(" is ten characters long, so "tbrPharma(16)" leaves "16)", and without
            // the last character 16.
            const int index = entry.mid(10).chopped(1).toInt();
            QVERIFY(w.isButtonAvailable(index));
            w.toolbarButton(index)->trigger();
        } else {
            QVERIFY(w.isEntryAvailable(entry));
            w.menuEntry(entry)->trigger();
        }
        QCOMPARE(screens.names(), QStringList{screen});
        QCOMPARE(shown(screens.opened[0].properties), properties);
        QCOMPARE(screens.opened[0].modeless, modeless);
    }

    // Each drop-down button keeps its own last choice. Entry 2 is chosen on buttons 4 and 8 and a
    // plain click then repeats it, while buttons 10 and 7 still run their first entry.
    void theDropDownButtonsRememberTheirOwnChoice() {
        rights(true, true);
        standins::Screens screens;
        frmPharma& w = open();
        w.tbrPharma_ButtonClick(4);
        w.tbrPharma_ButtonMenuClick(4, 2);
        w.tbrPharma_ButtonClick(4);
        w.tbrPharma_ButtonMenuClick(8, 2);
        w.tbrPharma_ButtonClick(8);
        w.tbrPharma_ButtonClick(10);
        w.tbrPharma_ButtonClick(7);
        QCOMPARE(screens.names(), (QStringList{"frmEntry", "frmEntryOP", "frmEntryOP", "frmReturnOP",
                                               "frmReturnOP", "frmListPosted", "frmReturn"}));
        // opened counts from 0: number 3 is the choice on button 8, a correction, and number 6 is
        // the click on button 7, a return.
        QCOMPARE(shown(screens.opened[3].properties), QStringLiteral("ReturnOrAdjustment=2"));
        QCOMPARE(shown(screens.opened[6].properties), QStringLiteral("ReturnOrAdjustment=1"));
        // A click on a drop-down entry through its menu.
        QAction* out = w.toolbarButton(10)->menu()->actions().at(1);
        // Entry 2 of ButtonMenuClick is at(1) here. The text is checked first, so that a changed
        // order of entries shows up as such.
        QCOMPARE(out->text(), QStringLiteral("Out-Patient"));
        out->trigger();
        QCOMPARE(screens.names().last(), QStringLiteral("frmListPostedOP"));
    }

    // With every screen registered, what is disabled here is disabled by a right: posting (button
    // 4) and reports (button 5 and mnuReport) are refused, and returns (button 7) are granted.
    void theRightsStillGateARunnableEntry() {
        insert(
            c(),
            row("Inventory.tbPharmaUserSettings",
                {{"EmployeeID", "1001"}, {"canManualPosting", 0}, {"canViewReport", 0}, {"canReturned", 1}}));
        standins::Screens screens;
        frmPharma& w = open();
        QVERIFY(!w.isButtonAvailable(4));
        QVERIFY(!w.isButtonAvailable(5));
        QVERIFY(w.isButtonAvailable(7));
        QVERIFY(!w.menuEntry(QStringLiteral("mnuReport"))->isEnabled());
        // The menu entry of employees' medicines is gated by no right.
        QVERIFY(w.isEntryAvailable(QStringLiteral("mnuEmployeesMeds")));
    }

    // ---- Keys and buttons against the rights: each runs its entry's
    // command only while the user's rights leave the entry open, as the
    // menu does.

    void aKeyOrButtonRunsItsCommandOnlyWithTheRightOfItsEntry_data() {
        // Each case names the hand, the one right that gates it, the entry with the same command,
        // and what must open.
        QTest::addColumn<QString>("hand");  // "F5", "Ctrl+P", or "tbrPharma(N)"
        QTest::addColumn<QString>("right");
        QTest::addColumn<bool>("granted");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("opens");  // the window or screen; "" for none
        // Some commands can be reached in two ways, such as F5 and button 11. Buttons 7 and 8 both
        // open frmReturn on a fresh window but depend on different rights.
        const QList<std::tuple<const char*, const char*, const char*, const char*>> hands = {
            {"F5", "canDrugInquiry", "mnuDrugsInquiry", "frmDrugList"},
            {"tbrPharma(11)", "canDrugInquiry", "mnuDrugsInquiry", "frmDrugList"},
            {"Ctrl+P", "canProcessRequest", "mnuPending", "frmCommEntry"},
            {"tbrPharma(10)", "canViewPostedMeds", "mnuListOfMedicinesPosted", "frmListPosted"},
            {"tbrPharma(7)", "canReturned", "mnuPostReturnedMedicines", "frmReturn"},
            {"tbrPharma(8)", "canCorrection", "mnuAdjustment", "frmReturn"},
            {"tbrPharma(4)", "canManualPosting", "mnuManualPosting", "frmEntry"},
        };
        // Gives 14 cases from 7 hands, each with its right granted and removed. With the right
        // removed the expected screen is empty, so nothing at all may open.
        for (const auto& [hand, right, entry, opens] : hands)
            for (const bool granted : {true, false})
                QTest::addRow("%s, %s %s", hand, right, granted ? "granted" : "removed")
                    << hand << right << granted << entry << (granted ? opens : "");
    }
    void aKeyOrButtonRunsItsCommandOnlyWithTheRightOfItsEntry() {
        QFETCH(QString, hand);
        QFETCH(QString, right);
        QFETCH(bool, granted);
        QFETCH(QString, entry);
        QFETCH(QString, opens);
        // A local map with the name of the helper function, which it hides in this test. The
        // helper can vary just two rights, and here any one of them must be able to change.
        QVariantMap rights;
        for (const char* column :
             {"canManualPosting", "canProcessRequest", "canUnitDose", "canReturned", "canCorrection",
              "canViewPostedMeds", "canDrugInquiry", "canVerification", "canViewReport"})
            rights.insert(QString::fromLatin1(column), 1);
        // insert replaces the value set in the loop, so exactly one right is taken away in a
        // removed case.
        rights.insert(right, granted ? 1 : 0);
        rights.insert(QStringLiteral("EmployeeID"), QStringLiteral("1001"));
        insert(c(), row("Inventory.tbPharmaUserSettings", rights));
        standins::Screens screens;
        frmPharma& w = open();
        // The drug inquiry works with this shared picker. It is set up in the removed cases too,
        // so that a closed frmDrugList is the effect of the right and not of an absent picker.
        gListDrugs = std::make_unique<DrugPicker>(DrugPicker::Mode::ByBrand);
        gListDrugs->InitConnection(c().connectionString());
        // Pending depends on the node as well as on the right, so the in-patient list is selected
        // for every case.
        pick(w, QStringLiteral("_1.1"), 1);
        // The menu shows the right as the hand meets it.
        QCOMPARE(w.isEntryEnabled(entry), granted);
        Modals modals;
        // frmDrugList opens as a real window and not through the recorder, so it needs a handler
        // that closes it. In the removed cases there is no handler, and none may be needed.
        if (opens == QLatin1String("frmDrugList")) modals.on(opens, [](ui::Form& f) { f.window()->close(); });
        if (hand == QLatin1String("F5")) {
            QTest::keyClick(w.control<QTreeWidget>(QStringLiteral("treCategory")), Qt::Key_F5);
        } else if (hand == QLatin1String("Ctrl+P")) {
            // Ctrl+P is a shortcut, and Qt delivers shortcuts only in the active window.
            w.window()->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(w.window()));
            QTest::keyClick(grid(w), Qt::Key_P, Qt::ControlModifier);
        } else {
            const int index = hand.mid(10).chopped(1).toInt();
            QCOMPARE(w.isButtonEnabled(index), granted);
            // The click goes to the toolbar's own widget for the action, as a user's would;
            // calling the command directly would bypass the disabled state.
            QWidget* button =
                w.control<QToolBar>(QStringLiteral("tbrPharma"))->widgetForAction(w.toolbarButton(index));
            QVERIFY(button);
            // Close to the left edge, on the face of the button and away from the arrow that a
            // drop-down button has on its right.
            QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
        }
        VERIFY_MODALS(modals);
        // Splits the expectation by the way the window opens: the drug list is looked for among
        // the modals, any other screen in the recorder, and the other side must be empty.
        QCOMPARE(modals.shown(), opens == QLatin1String("frmDrugList") ? QStringList{opens} : QStringList{});
        QCOMPARE(screens.names(), opens.isEmpty() || opens == QLatin1String("frmDrugList")
                                      ? QStringList{}
                                      : QStringList{opens});
    }

    // ---- A right changed while the session runs (the pharmacist's walk: the
    // supervisor removes the pharmacist's right in User Settings, the
    // pharmacist logs on again): every way to Process Pending Requests (its
    // entry, Ctrl+P, toolbar button 1, the list's double-click and Enter)
    // follows the rights of whoever works on, at once.

    void aChangedRightReachesEveryWayToItsCommand_data() {
        QTest::addColumn<QString>("moment");
        QTest::addColumn<bool>("granted");  // after the change
        // Three moments, each ending with the right granted and with it removed, make six cases.
        for (const char* moment :
             {"User Settings closed", "Log-Off, another employee", "Log-Off, the same employee back"})
            for (const bool granted : {false, true})
                QTest::addRow("%s, %s", moment, granted ? "granted" : "removed")
                    << QString::fromLatin1(moment) << granted;
    }
    // Starts from the opposite of the wanted right, changes it in one of three ways while the
    // window is open, and then tries every way to the command. The window must take over the new
    // right without being opened again.
    void aChangedRightReachesEveryWayToItsCommand() {
        QFETCH(QString, moment);
        QFETCH(bool, granted);
        accessfixture::addEmployee(tdb->owner(), QStringLiteral("1001"), QStringLiteral("15"),
                                   QStringLiteral("PHARMA"), QStringLiteral("Maria L. Santos"), QString(),
                                   QString(), QStringLiteral("A"), true);
        accessfixture::addEmployee(tdb->owner(), QStringLiteral("2001"), QStringLiteral("15"),
                                   QStringLiteral("SUPER"), QStringLiteral("Jose P. Reyes"),
                                   QStringLiteral("A"), QStringLiteral("S"), QStringLiteral("AS"), true);
        const bool another = moment.contains(QLatin1String("another"));
        // Employee 1001 starts with the opposite right and 2001 has the final one. When another
        // employee logs on, 1001's row is left alone, so the result can come only from the row of
        // whoever logged on.
        rights(!granted, true);
        insert(c(),
               row("Inventory.tbPharmaUserSettings",
                   {{"EmployeeID", "2001"}, {"canProcessRequest", granted ? 1 : 0}, {"canUnitDose", 1}}));
        standins::Screens screens;
        frmPharma& w = open();
        w.window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.window()));
        pick(w, QStringLiteral("_1.1"), 1);
        // Makes sure that there is a change to see; without it the later checks could pass on a
        // state that was right from the start.
        QCOMPARE(w.isButtonEnabled(1), !granted);

        Modals modals;
        // Writes straight to the database, as a supervisor's change at another place would, so the
        // window learns of it only by reading the rights again.
        const auto setOwnRight = [&] {
            c().execute(
                QStringLiteral("UPDATE Inventory.tbPharmaUserSettings SET canProcessRequest = ? WHERE "
                               "EmployeeID = '1001'"),
                {granted ? 1 : 0});
        };
        if (moment.startsWith(QLatin1String("User Settings"))) {
            // The change is made while the settings screen is open and the screen is then closed,
            // so the window has to read the rights again after that screen returns.
            modals.on(QStringLiteral("frmUserSetting"), [&](ui::Form& f) {
                setOwnRight();
                click(f, QStringLiteral("cmdClose"));
            });
            w.menuEntry(QStringLiteral("mnuUserSetting"))->trigger();
        } else {
            // For the same employee the right changes before the log-off, and logging on again has
            // to pick it up.
            if (!another) setOwnRight();
            modals.on(QStringLiteral("frmLogOff"), [another](ui::Form& f) {
                typeInto(f, QStringLiteral("txtEmplNo"),
                         another ? QStringLiteral("2001") : QStringLiteral("1001"));
                typeInto(f, QStringLiteral("txtPassword"),
                         another ? QStringLiteral("SUPER") : QStringLiteral("PHARMA"));
                click(f, QStringLiteral("Image1(0)"));
            });
            // The shift is asked for when a different employee logs on, not when the same one
            // comes back, so the handler is set for that case only.
            if (another)
                modals.on(QStringLiteral("frmShift"), [](ui::Form& f) { click(f, QStringLiteral("cmdOK")); });
            // Ctrl+O opens the log-off screen; its handlers above must be in place by then,
            // because the key press does not return until the screens are closed.
            QTest::keyClick(grid(w), Qt::Key_O, Qt::ControlModifier);
        }
        // Lets the events still pending after the modal screens run before the state is checked.
        settle();
        VERIFY_MODALS(modals);
        // Offscreen no window manager gives the window the activation back.
        w.window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.window()));
        // The global, the menu entry and the button are compared separately, since any of them
        // could keep the old right while the others changed.
        QCOMPARE(gCanProcessRequest, granted);
        QCOMPARE(w.isEntryEnabled(QStringLiteral("mnuPending")), granted);
        QCOMPARE(w.isButtonEnabled(1), granted);

        // Each way, on the list's first patient.
        QStringList opened;
        // Tries one way and notes it only if a screen opened, as way>screen. Row and focus are set
        // again each time, because the way tried before may have moved them.
        const auto tried = [&](const char* way) {
            grid(w)->setRow(1);
            grid(w)->setFocus();
            // Compares the recorder's size before and after, as the openings of earlier ways stay
            // in it.
            const int before = int(screens.opened.size());
            if (QByteArray(way) == "menu") {
                w.menuEntry(QStringLiteral("mnuPending"))->trigger();
            } else if (QByteArray(way) == "Ctrl+P") {
                QTest::keyClick(grid(w), Qt::Key_P, Qt::ControlModifier);
            } else if (QByteArray(way) == "toolbar") {
                QWidget* button =
                    w.control<QToolBar>(QStringLiteral("tbrPharma"))->widgetForAction(w.toolbarButton(1));
                QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
            } else if (QByteArray(way) == "double-click") {
                doubleClick(w);
            } else {
                QTest::keyClick(grid(w), Qt::Key_Return);
            }
            settle();
            if (screens.opened.size() > before)
                opened << QString::fromLatin1(way) + QLatin1Char('>') + screens.opened.last().screen;
        };
        for (const char* way : {"menu", "Ctrl+P", "toolbar", "double-click", "Enter"}) tried(way);
        // One string shows at a glance which ways followed the right: five pairs when it is
        // granted and nothing when it is removed, so a single way left open fails the test and is
        // named.
        QCOMPARE(opened.join(QLatin1Char(' ')),
                 granted ? QStringLiteral("menu>frmCommEntry Ctrl+P>frmCommEntry toolbar>frmCommEntry "
                                          "double-click>frmCommEntry Enter>frmCommEntry")
                         : QString());
    }

    void thePrinterSetupChoosesTheProgramsPrinter() {
        frmPharma& w = open();
        reports::setProgramPrinterName(QString());
        QStringList asked;
        // Replaces the system's print dialog. The first call picks a printer; the second returns
        // no value, which is how a cancel is reported.
        reports::setPrintDialogHandler(
            [&](const QStringList&, const QString& current) -> std::optional<QString> {
                // Noted before the size is looked at, so the size is 1 during the first call and 2
                // during the second.
                asked << current;
                return asked.size() == 1 ? std::optional<QString>(QStringLiteral("Pharmacy-LX300"))
                                         : std::nullopt;
            });
        QVERIFY(w.isEntryAvailable(QStringLiteral("mnuPrinterSetup")));
        w.menuEntry(QStringLiteral("mnuPrinterSetup"))->trigger();
        QCOMPARE(reports::programPrinterName(), QStringLiteral("Pharmacy-LX300"));
        // Cancel keeps the choice.
        w.menuEntry(QStringLiteral("mnuPrinterSetup"))->trigger();
        // Shows that the second dialog really appeared, so the printer was kept because of the
        // cancel and not because nobody asked.
        QCOMPARE(asked.size(), 2);
        QCOMPARE(reports::programPrinterName(), QStringLiteral("Pharmacy-LX300"));
        // The handler holds a reference to the local list asked, so it must be gone before this
        // function ends. The printer name is a program-wide setting and is emptied for the tests
        // that follow.
        reports::setPrintDialogHandler({});
        reports::setProgramPrinterName(QString());
    }

    // ---- The reprint of a cash assessment.

    void theReprintPrintsTheAssessmentSlip_data() {
        // The two kinds of list keep the assessment number and the buyer in different columns, so
        // the reprint has to read them according to the node.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("buyer");
        QTest::newRow("unpaid list: number and buyer in columns 0 and 1") << "_4.2.1"
                                                                          << "PH1041"
                                                                          << "Dizon, Lorenzo M.";
        QTest::newRow("paid list: columns 7 and 2") << "_4.1.2"
                                                    << "PH1040"
                                                    << "Salonga, Perla R.";
    }
    // Reprints one slip from each kind of list and checks the printed text together with the rows
    // staged for printing. PH1041 has two lines and PH1040 one, so a slip with the wrong lines
    // shows in both the items and the total.
    void theReprintPrintsTheAssessmentSlip() {
        QFETCH(QString, key);
        QFETCH(QString, number);
        QFETCH(QString, buyer);
        insert(c(), {item("PARA500", {{"ItemName", "Paracetamol"}, {"Description", "500 mg tablet"}}),
                     item("AMOX500", {{"ItemName", "Amoxicillin"}, {"Description", "500 mg capsule"}}),
                     row("Build_File.tbCoDoctor", {{"DoctorID", "D0031"},
                                                   {"LastName", "Lim"},
                                                   {"FirstName", "Alfredo"},
                                                   {"MiddleName", "Manalo"}})});
        // One assessment line, with the amount worked out from quantity and price: 20 at 2.00
        // gives 40.00 and 21 at 11.75 gives 246.75.
        auto line = [](const char* ref, const char* itemId, double qty, double price, const char* user) {
            return row("Billing.tbCashAssessment", {{"RefNum", ref},
                                                    {"RevenueID", "PH"},
                                                    {"ItemID", itemId},
                                                    {"Quantity", qty},
                                                    {"Amount", qty * price},
                                                    {"UnitPrice", price},
                                                    {"Discount", 0},
                                                    {"DiscountRate", 0},
                                                    {"UserID", user},
                                                    {"DoctorID", "D0031"},
                                                    {"AssessDate", day(0, 8)}});
        };
        insert(c(),
               {line("PH1041", "PARA500", 20, 2.00, "2001"), line("PH1041", "AMOX500", 21, 11.75, "2001"),
                line("PH1040", "AMOX500", 21, 11.75, "2001")});
        // The list shows the buyer and number where the paid or unpaid
        // list has them.
        const bool paid = key.startsWith(QLatin1String("_4.1"));
        // Nine empty cells, of which just the two that the reprint needs are filled; reading any
        // other column would give an empty number or buyer.
        QStringList listRow(9);
        // The blanks around the number check that the reprint trims the cell; otherwise it would
        // not find the lines of PH1041 or PH1040.
        listRow[paid ? 7 : 0] = QLatin1Char(' ') + number + QLatin1Char(' ');
        listRow[paid ? 2 : 1] = buyer;
        QList<QVariantList> rows;
        QVariantList v;
        for (const QString& s : listRow) v << s;
        rows << v;
        const db::Recordset answer =
            db::Recordset::fromRows({"a", "b", "c", "d", "e", "f", "g", "h", "i"}, rows);
        // Takes the place of the handlers from prepare(). It has to happen before open(), so that
        // the window and pick() load this single row.
        for (const QString& name : kListProcedures)
            db::ProcedureRegistry::add(name, [answer](db::ProcCall& call) { call.result = answer; });
        gHospitalName = QStringLiteral("San Isidro General Hospital");
        frmPharma& w = open();
        pick(w, key, 1);
        // Rows staged before by this workstation for the same slip go.
        insert(c(), row("Inventory.tbPharmaChargePrint", {{"HostID", c().hostId().value_or(QString())},
                                                          {"UserID", "2001"},
                                                          {"RefNum", number},
                                                          {"IdNum", "CASH"},
                                                          {"Description", "an old line"},
                                                          {"Quantity", 1},
                                                          {"Amount", 1}}));
        w.menuEntry(QStringLiteral("mnuReprintAssess"))->trigger();
        // The name is put together from the doctor's record, with the middle name cut down to its
        // initial.
        QCOMPARE(w.AssessDoctor, QStringLiteral("Dr. Alfredo M. Lim"));
        const QString text = onlySpooledText(tdb->spoolFolder());
        QVERIFY2(text.contains(QStringLiteral("ASSESSMENT SLIP")), qPrintable(text));
        QVERIFY(text.contains(number));
        QVERIFY(text.contains(buyer));
        QVERIFY(text.contains(QStringLiteral("Dr. Alfredo M. Lim")));
        QVERIFY(text.contains(QStringLiteral("Amoxicillin 500 mg capsule")));
        QVERIFY(text.contains(QStringLiteral("Maria L. Santos")));
        // The row staged above has the same workstation and number, so it would be printed again
        // if the reprint did not clear the earlier rows first.
        QVERIFY(!text.contains(QStringLiteral("an old line")));
        // Paracetamol belongs to PH1041 only, so it may appear on the unpaid slip and not on the
        // paid one.
        QCOMPARE(text.contains(QStringLiteral("Paracetamol")), !paid);
        // The slip's total: 40.00 + 246.75 = 286.75 for PH1041, and 246.75 for the single line of
        // PH1040.
        QVERIFY(text.contains(paid ? QStringLiteral("246.75") : QStringLiteral("286.75")));
        // One staged row per assessment line. With the old row left in place the counts would be 2
        // and 3.
        QCOMPARE(c().scalar(QStringLiteral(
                                "SELECT COUNT(*) FROM Inventory.tbPharmaChargePrint WHERE RefNum = ? AND "
                                "IdNum = 'CASH' AND UserID = '2001'"),
                            {number})
                     .toInt(),
                 paid ? 1 : 2);
    }

    // AssessDoctor is a member that lasts from one reprint to the next. A number without lines
    // must empty it, or the second slip would carry the doctor of the first.
    void aReprintThatFindsNoLinePrintsWithoutTheLastDoctor() {
        insert(c(), row("Build_File.tbCoDoctor",
                        {{"DoctorID", "D0031"}, {"LastName", "Lim"}, {"FirstName", "Alfredo"}}));
        insert(c(), row("Billing.tbCashAssessment", {{"RefNum", "PH1041"},
                                                     {"RevenueID", "PH"},
                                                     {"ItemID", "PARA500"},
                                                     {"Quantity", 1},
                                                     {"Amount", 2},
                                                     {"UserID", "2001"},
                                                     {"DoctorID", "D0031"}}));
        frmPharma& w = open();
        Messages messages;
        pick(w, QStringLiteral("_4.2.1"), 1);
        // Writes the number straight into column 0 of the list's first row, where the reprint
        // looks for it under an unpaid node.
        grid(w)->setTextMatrix(1, 0, QStringLiteral("PH1041"));
        w.mnuReprintAssess_Click();
        // This doctor has no middle name, so the initial and its full stop are left out.
        QCOMPARE(w.AssessDoctor, QStringLiteral("Dr. Alfredo Lim"));
        // No assessment has this number, so the second reprint finds no line to take a doctor
        // from.
        grid(w)->setTextMatrix(1, 0, QStringLiteral("PH9999"));
        w.mnuReprintAssess_Click();
        QVERIFY(w.AssessDoctor.isEmpty());
        VERIFY_MESSAGES(messages);
        // Both slips printed, the second without lines or doctor.
        const QStringList pdfs = spooledPdfs(tdb->spoolFolder());
        QCOMPARE(pdfs.size(), 2);
        QString second;
        // The second slip is recognised by the number in its text and not by its place in the
        // folder, so the order of the file names does not matter.
        for (const QString& f : pdfs) {
            const QString t = pdfText(QDir(tdb->spoolFolder()).filePath(f));
            if (t.contains(QStringLiteral("PH9999"))) second = t;
        }
        QVERIFY2(!second.isEmpty(), qPrintable(pdfs.join(QLatin1Char(','))));
        QVERIFY(!second.contains(QStringLiteral("Alfredo")));
    }
};

// The moc include after it is needed because a class with Q_OBJECT is defined in this source file
// and not in a header; the test slots and their data functions are found through it.
PHARMACY_TEST_MAIN(TestDispatch)
#include "tst_dispatch.moc"
