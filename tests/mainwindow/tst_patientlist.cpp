// The main window's category tree and patient list on a database: the tree
// built from the station list for each client, each leaf's loader with the
// arguments it sends, the rows and marks it shows, the commands a node
// gives, the list's keys, mouse and pop-ups, the search box, the sort
// switch, the reload after a modal window, the load-time menus of the
// clients, the layout, and the demo hospital as a pharmacist opens it.

#include <QAction>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include "cashsales/frmEntryCash.h"
#include "core/frmLogOff.h"
#include "core/mdlMain.h"
#include "core/mdlMainSettings.h"
#include "core/mdlMainStartup.h"
#include "mainwindow/CategoryTree.h"
#include "mainwindow/frmPharma.h"
#include "platform/base/AppError.h"
#include "platform/db/Procedures.h"
#include "platform/libraries/DrugPicker.h"
#include "platform/libraries/FamilyLibrary.h"
#include "platform/libraries/InPatientRecord.h"
#include "platform/libraries/SessionUser.h"
#include "platform/ui/AccessKeys.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Timer.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/support/DbTestCase.h"
#include "tests/support/KeyHands.h"
#include "tests/support/Rows.h"

using namespace testsupport;
using namespace testrows;
using namespace mdlMain;

namespace {

// These names are the keys under which the cases put their recorders and count the calls. They
// have to match what the window asks for exactly; otherwise the recorder is not the procedure that
// runs.
const QString kPending = QStringLiteral("Inventory.dbo.Pharma_PatientListPending");
const QString kPendingER = QStringLiteral("Inventory.dbo.Pharma_PatientListPending_ER");
const QString kUnitDose = QStringLiteral("Inventory.dbo.Pharma_ListUnitDosePatients");
const QString kPaid = QStringLiteral("Inventory.dbo.Pharma_PaidAssessmentList");
const QString kUnpaid = QStringLiteral("Inventory.dbo.Pharma_AssessmentList");
const QString kUnpaidSearch = QStringLiteral("Inventory.dbo.Pharma_AssessmentList_WithSearch");
const QString kPrescriptions = QStringLiteral("Inventory.dbo.Pharma_PrescriptionList");
// Stands below the names it is made of, because constants of one source file are initialised from
// top to bottom.
const QStringList kListProcedures = {kPending, kPendingER,    kUnitDose,     kPaid,
                                     kUnpaid,  kUnpaidSearch, kPrescriptions};

// Builds a result set without a database. The cells lie in one sequence, row after row, cut into
// blocks of 2 to the power of kChunkBits. `i` counts cells across all rows, so a row may begin in
// one block and end in the next.
db::Recordset table(const QStringList& columns, const QList<QStringList>& rows) {
    db::Recordset::Chunks cells;
    int i = 0;
    for (const QStringList& row : rows)
        for (int c = 0; c < columns.size(); ++c, ++i) {
            // Opens a block when the running number reaches one that does not exist yet. Cell 0
            // gives 0 >= 0 and opens the first; the next opens at cell 1 << kChunkBits, where the
            // shift gives 1 against one block present.
            if ((i >> db::Recordset::kChunkBits) >= int(cells.size())) cells.emplace_back();
            // A row shorter than the headings gives empty cells for the rest, which keeps the
            // number of cells at columns times rows. Without that, every later row would shift to
            // the left.
            cells.back().push_back(row.value(c));
        }
    return db::Recordset(columns, std::move(cells), int(rows.size()));
}

// Rows in the nine columns of the patient list.
db::Recordset patients(const QList<QStringList>& rows) {
    // The positions matter more than the names: the checks read column 1 for the admission, 3 for
    // the room and 5 for the station's code.
    return table(
        {"Hospital #", "Admission #", "Patient Name", "Room", "Station", "StationID", "Billed", "STAT", " "},
        rows);
}

// Row i is made from its number: row 2 is H2, 26001002, Patient 2 in room 202. Stay below ten
// rows, or the admission grows by a digit: 10 would give 260010010.
QList<QStringList> someRows(int n) {
    QList<QStringList> rows;
    for (int i = 1; i <= n; ++i)
        rows << QStringList{QStringLiteral("H%1").arg(i),
                            QStringLiteral("2600100%1").arg(i),
                            QStringLiteral("Patient %1").arg(i),
                            QStringLiteral("20%1").arg(i),
                            QStringLiteral("2nd Floor West Wing"),
                            QStringLiteral("2W"),
                            QString(),
                            QString(),
                            QString()};
    return rows;
}

ui::FlexGrid* grid(frmPharma& w) {
    return w.control<ui::FlexGrid>(QStringLiteral("flexMSHList"));
}
QTreeWidget* tree(frmPharma& w) {
    return w.control<QTreeWidget>(QStringLiteral("treCategory"));
}

// Column `col` of the list's rows.
QStringList column(frmPharma& w, int col) {
    // A cleared list has one blank row, so its column is one empty string. A check on size alone
    // cannot tell that from a list with one patient.
    QStringList out;
    ui::FlexGrid* g = grid(w);
    for (int r = 1; r < g->Rows(); ++r) out << g->TextMatrix(r, col);
    return out;
}

// Selects a node as the user does (a click or the arrow keys).
void select(frmPharma& w, const QString& key) {
    // The tree signals only a change of current node, so selecting the node that is already
    // current loads nothing. An unknown key ends this helper, not the case that called it.
    QTreeWidgetItem* n = w.node(key);
    QVERIFY2(n, qPrintable(key));
    tree(w)->setCurrentItem(n);
}

// Writes a null argument as <null>, so that it cannot pass for an empty one. The values "3E", "",
// 1, 2 and "I" become "3E||1|2|I", the form the expected arguments are written in.
QString joined(const QVariantList& values) {
    QStringList out;
    for (const QVariant& v : values) out << (v.isNull() ? QStringLiteral("<null>") : v.toString());
    return out.join(QLatin1Char('|'));
}

}  // namespace

// Most cases put recorders in place of the list procedures and check which one a node calls and
// with what arguments; others insert rows and let the real procedures answer. In both, the window
// is built by open() after the rows, rights and recorders are in place, because loading it already
// reads stations and rights.
class TestPatientList : public DbTestCase {
    Q_OBJECT
    int ended = 0;
    // The calls each recorded procedure received, and the rows it answers.
    QHash<QString, QStringList> calls;
    // Looked up at the moment of the call, so a case can change what the next reading returns by
    // inserting here, without registering the procedure again.
    QHash<QString, db::Recordset> answers;

    // Takes back what an earlier case may have left: recorded calls, answers, the simulated
    // connection failure.
    void prepare() override {
        calls.clear();
        answers.clear();
        ended = 0;
        // Ending the program only counts here. Escape and Yes would otherwise end the test run
        // itself.
        setEndProgramHandler([this] { ++ended; });
        // 0 turns the simulated failure off. The setting is static, so one case's failure would
        // otherwise reach the next.
        FamilyLibrary::failConnectAt(0);
        // The window's timers tick only when a case says so.
        ui::TestTimeline::install();
    }

    // The list procedures answer `rows` and note their arguments.
    void recordLists(const db::Recordset& rows) {
        // Covers all seven, so that a node calling the wrong loader shows up in callCount()
        // instead of reaching the database.
        for (const QString& name : kListProcedures) record(name, rows);
    }
    void record(const QString& name, const db::Recordset& rows) {
        answers.insert(name, rows);
        // The name is copied into the recorder and the case object is reached through `this`,
        // because the recorder runs long after this function has returned.
        db::ProcedureRegistry::add(name, [this, name](db::ProcCall& call) {
            QVariantList values;
            for (int i = 0; i < call.count(); ++i) values << call.arg(i);
            // Appended, not replaced: the list holds one entry for each call in order, so a loader
            // that runs twice is noticed.
            calls[name] << joined(values);
            call.result = answers.value(name);
        });
    }
    // Sums over the recorded procedures only. A procedure that was never recorded does not count,
    // even if it ran.
    int callCount() const {
        int n = 0;
        for (const QStringList& c : calls) n += int(c.size());
        return n;
    }

    // 3E is inserted before 2W, so the order by name has to come from the window's reading and not
    // from the inserting. 5N is the only inactive station and must stay out of the tree; ER is the
    // only one marked as an emergency room.
    void stations() {
        insert(c(), {row("Build_File.tbCoStation", {{"StationID", "3E"},
                                                    {"Station", "3rd Floor East Wing"},
                                                    {"Status", "A"},
                                                    {"IsEmergencyRoom", 0}}),
                     row("Build_File.tbCoStation", {{"StationID", "2W"},
                                                    {"Station", "2nd Floor West Wing"},
                                                    {"Status", "A"},
                                                    {"IsEmergencyRoom", 0}}),
                     row("Build_File.tbCoStation", {{"StationID", "ER"},
                                                    {"Station", "Emergency Room"},
                                                    {"Status", "A"},
                                                    {"IsEmergencyRoom", 1}}),
                     row("Build_File.tbCoStation", {{"StationID", "5N"},
                                                    {"Station", "5th Floor (closed)"},
                                                    {"Status", "I"},
                                                    {"IsEmergencyRoom", 0}})});
    }
    // One switch for all nine rights. Cases without such a row run with whatever the program
    // grants a user who has no settings stored.
    void rights(const QString& employee, bool all) {
        const int v = all ? 1 : 0;
        insert(c(), row("Inventory.tbPharmaUserSettings", {{"EmployeeID", employee},
                                                           {"canManualPosting", v},
                                                           {"canProcessRequest", v},
                                                           {"canUnitDose", v},
                                                           {"canReturned", v},
                                                           {"canCorrection", v},
                                                           {"canViewPostedMeds", v},
                                                           {"canDrugInquiry", v},
                                                           {"canVerification", v},
                                                           {"canViewReport", v}}));
    }

    // A new main window, loaded and shown as start-up does; the shift is
    // asked on the first activation, the idle lock's timer is stopped.
    frmPharma* open(const QString& client = QString(), bool separateER = false,
                    const std::function<void()>& beforeLoad = {}) {
        // The globals come before the window, because the tree and the menus are built from them
        // during loading. What was in gClientName and gSeparateER before is overwritten, so a case
        // that loads settings has to pass those values in.
        gClientName = client;
        gSeparateER = separateER;
        gFirstActivate = true;
        // Connected before the window opens, and so also before `beforeLoad` can arrange a
        // connection to fail.
        gPatient = std::make_unique<InPatientRecord>();
        gPatient->InitConnect(c().connectionString());
        return &mainwindowfixture::openMainWindow(beforeLoad);
    }
    // Patients with open requests: two admissions on 2W and 3E (the second
    // billed and under the Rx mark), one admission whose only request was
    // posted, an emergency-room visit and a visit from the operating room.
    void requests() {
        // The stations go in first: the lists show a station's name and take it from these rows.
        // OR is left out of them on purpose of the checks below, where its visit has a blank
        // station name.
        stations();
        insert(
            c(),
            {row("Patient_Data.tbMaster",
                 {{"HospNum", "H1"}, {"LastName", "Santos"}, {"FirstName", "Ana"}, {"MiddleName", "Cruz"}}),
             row("Patient_Data.tbMaster", {{"HospNum", "H2"},
                                           {"LastName", "Bautista"},
                                           {"FirstName", "Jose"},
                                           {"MiddleName", "Reyes"}}),
             row("Patient_Data.tbMaster",
                 {{"HospNum", "H3"}, {"LastName", "Aquino"}, {"FirstName", "Luz"}, {"MiddleName", "Ramos"}}),
             row("Patient_Data.tbMaster",
                 {{"HospNum", "H4"}, {"LastName", "Garcia"}, {"FirstName", "Pedro"}, {"MiddleName", "Lim"}}),
             row("Patient_Data.tbMaster",
                 {{"HospNum", "H5"}, {"LastName", "Dizon"}, {"FirstName", "Rosa"}, {"MiddleName", "Tan"}})});
        // 26000002 has a billing date and an Rx row, 26000001 neither, so each of the two listed
        // patients shows the other's marks as absent. Numbers ending in B are out-patient visits.
        insert(c(),
               {row("Patient_Data.tbPatient",
                    {{"IDNum", "26000001"}, {"HospNum", "H1"}, {"StationID", "2W"}, {"RoomID", "201-A"}}),
                row("Patient_Data.tbPatient", {{"IDNum", "26000002"},
                                               {"HospNum", "H2"},
                                               {"StationID", "3E"},
                                               {"RoomID", "305"},
                                               {"BillingDate", day(0, 8)}}),
                row("Patient_Data.tbPatient",
                    {{"IDNum", "26000003"}, {"HospNum", "H3"}, {"StationID", "2W"}, {"RoomID", "210"}}),
                row("Patient_Data.tbOutPatient",
                    {{"IDNum", "26000004B"}, {"HospNum", "H4"}, {"StationID", "ER"}}),
                row("Patient_Data.tbOutPatient",
                    {{"IDNum", "26000005B"}, {"HospNum", "H5"}, {"StationID", "OR"}}),
                row("Inventory.tbPharmaRx", {{"IdNum", "26000002"}, {"MarkedBy", "1001"}})});
        // Fills in the pharmacy's department code and one empty argument, leaving only what
        // differs between the requests.
        auto line = [](const char* number, const char* id, const char* station, int hour, int stat,
                       const QVariant& status, const char* department = "PH") {
            return requestLine(number, id, station, hour, stat, status, QVariant(), department);
        };
        // An open request may have a null, a blank or an empty status: R1, R2 and R3 carry one
        // each. R4 is posted and R5 belongs to another department, so 26000003 is listed nowhere.
        // R2 alone is STAT. The hours decide the first-in order: R3 at 8, R1 at 9.
        insert(c(), {item("PARA500"), line("R1", "26000001", "2W", 9, 0, QVariant()),
                     line("R2", "26000001", "2W", 10, 1, QStringLiteral(" ")),
                     line("R3", "26000002", "3E", 8, 0, QStringLiteral("")),
                     line("R4", "26000003", "2W", 7, 0, QStringLiteral("P")),
                     line("R5", "26000003", "2W", 7, 0, QVariant(), "LB"),
                     line("R6", "26000004B", "ER", 11, 0, QVariant()),
                     line("R7", "26000005B", "OR", 6, 0, QVariant())});
    }

private Q_SLOTS:
    // ---- The tree.

    void theTreeFollowsTheStationList() {
        stations();
        // An empty answer is enough here: the recorder is only there to show that building the
        // tree loads no list.
        record(kPending, patients({}));
        frmPharma& w = *open(QStringLiteral("QOJ"));
        QStringList stationKeys;
        // The expected nodes come from the program's own function, given the stations by name.
        // This case checks that the window reads the stations and builds those nodes faithfully;
        // it does not check the function's own choice of branches.
        const QList<mainwindow::CategoryNode> expected = mainwindow::CategoryNodes(
            QStringLiteral("QOJ"), false,
            {{"2W", "2nd Floor West Wing"}, {"3E", "3rd Floor East Wing"}, {"ER", "Emergency Room"}});
        int count = 0;
        // Counts the nodes at every depth. With each expected key found below, equal numbers mean
        // that there is no extra node either.
        for (QTreeWidgetItemIterator it(tree(w)); *it; ++it) ++count;
        QCOMPARE(count, expected.size());
        for (const mainwindow::CategoryNode& n : expected) {
            QTreeWidgetItem* item = w.node(n.key);
            QVERIFY2(item, qPrintable(n.key));
            QCOMPARE(item->text(0), n.text);
            // Each node keeps its key in the user role, so the parent is compared by key. The root
            // has no parent and gives an empty string.
            QCOMPARE(item->parent() ? item->parent()->data(0, Qt::UserRole).toString() : QString(),
                     n.parentKey);
            QVERIFY(!item->icon(0).isNull());
        }
        // The stations by name, active ones only, each under both branches.
        QTreeWidgetItem* byStation = w.node(QStringLiteral("_1.2"));
        // Children in the order shown: 2nd Floor, 3rd Floor, Emergency Room. The codes follow the
        // names.
        for (int i = 0; i < byStation->childCount(); ++i)
            stationKeys << byStation->child(i)->data(0, Qt::UserRole).toString();
        QCOMPARE(stationKeys, (QStringList{"@2W", "@3E", "@ER"}));
        QCOMPARE(w.node(QStringLiteral("_3.2"))->childCount(), 3);
        QVERIFY(!w.node(QStringLiteral("@5N")));
        // "In-Patient" is selected, the root open, and no list loaded yet.
        QCOMPARE(tree(w)->currentItem(), w.node(QStringLiteral("_1")));
        QVERIFY(w.node(QStringLiteral("_0"))->isExpanded());
        QCOMPARE(callCount(), 0);
        // The heading and one blank row: the grid is set up, but no patient is in it.
        QCOMPARE(grid(w)->Rows(), 2);
        QCOMPARE(grid(w)->TextMatrix(1, 1), QString());
    }

    void aStationComponentThatDoesNotConnectLeavesTheTreeEmpty() {
        stations();
        recordLists(patients(someRows(1)));
        Messages messages;
        messages.expect(QStringLiteral("Important component(LoadTreeView.Station) was unable to connect to "
                                       "server.;Please contact EDP personnel for assistance."),
                        ui::vbOKOnly + ui::vbInformation, ui::programTitle());
        // The failure is arranged inside open(), just before loading. Set any earlier, it could be
        // used up by the connection made for gPatient.
        frmPharma& w = *open(QString(), false, [] { FamilyLibrary::failConnectAt(1); });
        VERIFY_MESSAGES(messages);
        QVERIFY(w.isVisible());
        // The window still opens after the message; only the tree is missing.
        QCOMPARE(tree(w)->topLevelItemCount(), 0);
        // With no node there is no list to load.
        w.menuEntry(QStringLiteral("mnuRefresh"))->trigger();
        // Refresh and the sort switch both read the current node's list again. Here there is no
        // current node, and they have to come through that without a call.
        w.mnuFIFO_Click();
        QCOMPARE(callCount(), 0);
    }

    // ---- The loaders.

    void eachLeafSendsItsLoaderArguments_data() {
        // Each row names the setup that gives the tree its node, since the branches and their
        // numbers depend on the client and on the separate emergency room.
        QTest::addColumn<QString>("client");
        QTest::addColumn<bool>("separateER");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QString>("arguments");
        // The sort code after loading is 2 ("&Sorted").
        QTest::newRow("in-patients") << "" << false << "_1.1" << kPending << "||2|2|I";
        QTest::newRow("out-patients") << "" << false << "_2.1" << kPending << "||2|2|O";
        // With a station the scope becomes 1, and the station's code goes first.
        QTest::newRow("in-patient station") << "" << false << "@3E" << kPending << "3E||1|2|I";
        QTest::newRow("emergency room") << "" << true << "_6.1" << kPendingER << "||2|2|O";
        // The unit-dose procedure counts the other way round: 1 for all stations, 2 for a single
        // one.
        QTest::newRow("unit dose") << "QOJ" << false << "_3.1" << kUnitDose << "|1|2";
        QTest::newRow("unit-dose station") << "QOJ" << false << "*2W" << kUnitDose << "2W|2|2";
        // The cash lists take one number only: 1 for current, 2 for previous.
        QTest::newRow("paid, current") << "" << false << "_4.1.1" << kPaid << "1";
        QTest::newRow("paid, previous") << "" << false << "_4.1.2" << kPaid << "2";
        QTest::newRow("unpaid, current") << "" << false << "_4.2.1" << kUnpaid << "1";
        QTest::newRow("unpaid, previous") << "" << false << "_4.2.2" << kUnpaid << "2";
        // Revoked assessments come from the same procedure as the unpaid ones and are told apart
        // by 3 and 4.
        QTest::newRow("revoked, current") << "" << false << "_4.3.1" << kUnpaid << "3";
        QTest::newRow("revoked, previous") << "" << false << "_4.3.2" << kUnpaid << "4";
        // The second number separates take-home prescriptions, 1, from refills, 0. The first runs
        // from 1 to 4 over in and out, current and previous; there is no row here for 2 with
        // take-home.
        QTest::newRow("take-home in") << "QJ" << false << "_5.1.1" << kPrescriptions << "1|1";
        QTest::newRow("take-home out") << "QJ" << false << "_5.2.1" << kPrescriptions << "3|1";
        QTest::newRow("take-home out, previous") << "QJ" << false << "_5.2.2" << kPrescriptions << "4|1";
        QTest::newRow("refills") << "QJ" << false << "_6.1" << kPrescriptions << "1|0";
        QTest::newRow("refills, previous") << "QJ" << false << "_6.2" << kPrescriptions << "2|0";
        // With a separate emergency room the branch _6 is taken, and the refills move on to _7.
        // Compare the two rows above, where they are _6.
        QTest::newRow("QJ's refills beside the ER") << "QJ" << true << "_7.1" << kPrescriptions << "1|0";
        QTest::newRow("QJ's emergency room") << "QJ" << true << "_6.1" << kPendingER << "||2|2|O";
    }
    void eachLeafSendsItsLoaderArguments() {
        QFETCH(QString, client);
        QFETCH(bool, separateER);
        QFETCH(QString, key);
        QFETCH(QString, procedure);
        QFETCH(QString, arguments);
        stations();
        recordLists(patients(someRows(2)));
        frmPharma& w = *open(client, separateER);
        select(w, key);
        // One call over all recorders: the right loader ran once and no other ran beside it.
        QCOMPARE(callCount(), 1);
        QCOMPARE(calls.value(procedure), QStringList{arguments});
        // The rows are the list's, in their positions, and the list can be
        // worked.
        QCOMPARE(column(w, 1), (QStringList{"26001001", "26001002"}));
        // The station's code has to be in column 5 although that column is not shown.
        QCOMPARE(column(w, 5), (QStringList{"2W", "2W"}));
        QVERIFY(grid(w)->isEnabled());
    }

    void aClickLoadsOnceAndAClickOnTheSelectedNodeReloads() {
        stations();
        recordLists(patients(someRows(2)));
        frmPharma& w = *open();
        QTreeWidget* t = tree(w);
        // Children of a closed node have no rectangle in the view, so a click on their centre
        // would hit nothing useful.
        w.node(QStringLiteral("_1"))->setExpanded(true);
        w.node(QStringLiteral("_2"))->setExpanded(true);
        auto clickOn = [&](const char* key) {
            const QRect r = t->visualItemRect(w.node(QString::fromLatin1(key)));
            QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, r.center());
        };
        clickOn("_1.1");
        // The first click both changes the current node and is a click on it. Only one of the two
        // may load.
        QCOMPARE(calls.value(kPending), QStringList{"||2|2|I"});
        clickOn("_1.1");
        // On the node that is already current no change is signalled, so this second load comes
        // from the click itself.
        QCOMPARE(calls.value(kPending), (QStringList{"||2|2|I", "||2|2|I"}));
        clickOn("_2.1");
        QCOMPARE(calls.value(kPending), (QStringList{"||2|2|I", "||2|2|I", "||2|2|O"}));
        // The arrow keys select, and so load, too.
        t->setFocus();
        QTest::keyClick(t, Qt::Key_Up);
        // Up from _2.1 reaches its parent _2, a top category: no loader is called and the rows are
        // cleared.
        QCOMPARE(t->currentItem(), w.node(QStringLiteral("_2")));
        QCOMPARE(callCount(), 3);
        QCOMPARE(grid(w)->TextMatrix(1, 1), QString());
    }

    // These are the nodes in between, which only group the lists below them.
    void nodesWithoutAListKeepTheRows_data() {
        QTest::addColumn<QString>("key");
        QTest::newRow("by station") << "_1.2";
        QTest::newRow("paid assessments") << "_4.1";
        QTest::newRow("revoked assessments") << "_4.3";
    }
    void nodesWithoutAListKeepTheRows() {
        QFETCH(QString, key);
        stations();
        recordLists(patients(someRows(3)));
        frmPharma& w = *open();
        select(w, QStringLiteral("_1.1"));
        // The node changes, but the rows read for _1.1 stay and no second call is made. The sale
        // of transcription notes relies on this, since it takes the patient from the list kept
        // under _4.1.
        select(w, key);
        QCOMPARE(callCount(), 1);
        QCOMPARE(column(w, 1).size(), 3);
    }

    // Unlike the nodes in between, the root and the main categories empty the list and turn its
    // commands off.
    void aTopCategoryClearsTheList_data() {
        QTest::addColumn<QString>("key");
        QTest::newRow("root") << "_0";
        QTest::newRow("in-patients") << "_1";
        QTest::newRow("cash") << "_4";
    }
    void aTopCategoryClearsTheList() {
        QFETCH(QString, key);
        stations();
        rights(QStringLiteral("1001"), true);
        recordLists(patients(someRows(3)));
        frmPharma& w = *open();
        select(w, QStringLiteral("_1.1"));
        // Pending is on before the change, so finding it off afterwards means that the clearing
        // did it.
        QVERIFY(w.isEntryEnabled(QStringLiteral("mnuPending")));
        select(w, key);
        QCOMPARE(callCount(), 1);
        ui::FlexGrid* g = grid(w);
        QCOMPARE(g->Rows(), 2);
        // The grid is not just emptied but set up again with its nine columns and headings.
        QCOMPARE(g->Cols(), 9);
        QCOMPARE(g->TextMatrix(1, 1), QString());
        QCOMPARE((QStringList{g->TextMatrix(0, 0), g->TextMatrix(0, 1), g->TextMatrix(0, 2),
                              g->TextMatrix(0, 3), g->TextMatrix(0, 4)}),
                 (QStringList{"Hospital # ", "Admission # ", "Patient Name ", "Room", ""}));
        // Columns in sixths of the list's width; station, STAT and spare hidden.
        const int unit = g->ColWidth(0);
        // All widths below are compared as multiples of column 0, so they hold at any window size.
        // A width of 0 would make the whole comparison true for nothing, hence this check.
        QVERIFY(unit > 0);
        QCOMPARE((QList<int>{g->ColWidth(1), g->ColWidth(2), g->ColWidth(3), g->ColWidth(4), g->ColWidth(5),
                             g->ColWidth(6), g->ColWidth(7), g->ColWidth(8)}),
                 (QList<int>{unit, 3 * unit, unit, 0, 0, unit, 0, 0}));
        QVERIFY(!w.isEntryEnabled(QStringLiteral("mnuPending")));
        QVERIFY(!w.isButtonEnabled(1));
        QVERIFY(!w.isEntryEnabled(QStringLiteral("mnuAutoDispense")));
        QVERIFY(!w.isEntryEnabled(QStringLiteral("mnuProcessTranscription")));
    }

    void theRequestListsOnTheDatabase() {
        requests();
        rights(QStringLiteral("1001"), true);
        // The separate emergency room is needed for the node _6.1 used at the end.
        frmPharma& w = *open(QString(), true);
        select(w, QStringLiteral("_1.1"));
        ui::FlexGrid* g = grid(w);
        // Sorted by name; the billed patient under the Rx mark; the STAT
        // request; a posted line and another department's line are not
        // open requests of the pharmacy.
        QCOMPARE(column(w, 1), (QStringList{"26000002", "26000001"}));
        QCOMPARE(column(w, 0), (QStringList{"H2", "H1"}));
        QCOMPARE(column(w, 2), (QStringList{"Bautista, Jose Reyes", "Santos, Ana Cruz"}));
        // The mark is put in front of the room in the same cell: 305 becomes (RX)-305.
        QCOMPARE(column(w, 3), (QStringList{"(RX)-305", "201-A"}));
        QCOMPARE(column(w, 4), (QStringList{"3rd Floor East Wing", "2nd Floor West Wing"}));
        QCOMPARE(column(w, 5), (QStringList{"3E", "2W"}));
        QCOMPARE(column(w, 6), (QStringList{"BILLED", ""}));
        // One STAT request is enough to mark the row: 26000001 has R1 without it and R2 with it.
        QCOMPARE(column(w, 7), (QStringList{"", "*"}));
        QVERIFY(g->isEnabled());
        QVERIFY(w.isEntryEnabled(QStringLiteral("mnuPending")));
        // The STAT row in bold red on a light background, columns 0 to 7.
        for (int col = 0; col <= 7; ++col) {
            // Row 2 is the STAT patient, and row 1 is checked in the same columns to show that the
            // format stays on its own row.
            QVERIFY(g->CellFontBold(2, col));
            QCOMPARE(g->CellForeColor(2, col), QColor(255, 0, 0));
            QCOMPARE(g->CellBackColor(2, col), QColor(0xFF, 0xE0, 0xC0));
            QVERIFY(!g->CellFontBold(1, col));
        }
        // The spare last column is left out of the marking.
        QVERIFY(!g->CellFontBold(2, 8));
        // Marking the STAT cells leaves the list on its first row.
        QCOMPARE(g->Row(), 1);
        QCOMPARE(w.rememberedRow(), 1);

        // First in, first out.
        w.mnuFIFO_Click();
        // The same order as by name: R3 of 8 o'clock comes before R1 of 9. This alone would not
        // prove the switch, so R1 is moved to 6 o'clock next.
        QCOMPARE(column(w, 1), (QStringList{"26000002", "26000001"}));
        c().execute(
            QStringLiteral(
                "UPDATE Station.tbNurseCommunicationFile SET RequestDate = ? WHERE RequestNum = 'R1'"),
            {day(0, 6)});
        // A refresh keeps the sort that was chosen; with the names deciding, the order would not
        // have turned round.
        w.mnuRefresh_Click();
        QCOMPARE(column(w, 1), (QStringList{"26000001", "26000002"}));

        select(w, QStringLiteral("@3E"));
        QCOMPARE(column(w, 1), QStringList{"26000002"});
        select(w, QStringLiteral("_2.1"));
        // First in, first out still holds on the next node: R7 of 6 o'clock stands before R6 of
        // 11.
        QCOMPARE(column(w, 1), (QStringList{"26000005B", "26000004B"}));
        // Out-patients have no room, and the column says OPD instead.
        QCOMPARE(column(w, 3), (QStringList{"OPD", "OPD"}));
        // OR is not among the stations, so its name stays blank while the visit is still listed.
        QCOMPARE(column(w, 4), (QStringList{"", "Emergency Room"}));
        select(w, QStringLiteral("_6.1"));
        // The visit from the operating room is out-patient too, but only the emergency room's
        // belongs to this list.
        QCOMPARE(column(w, 1), QStringList{"26000004B"});
        QVERIFY(w.isEntryEnabled(QStringLiteral("mnuPending")));
    }

    void aListWithoutRowsIsDisabled() {
        requests();
        rights(QStringLiteral("1001"), true);
        frmPharma& w = *open();
        // A list with rows comes first, so the grid is known to be enabled before the empty one
        // turns it off.
        select(w, QStringLiteral("_1.1"));
        QVERIFY(grid(w)->isEnabled());
        // The station's node lists in-patients only. The one emergency-room patient is an
        // out-patient visit and does not count here.
        select(w, QStringLiteral("@ER"));
        QVERIFY(!grid(w)->isEnabled());
        QCOMPARE(grid(w)->Rows(), 2);
        QCOMPARE(grid(w)->TextMatrix(1, 1), QString());
        QVERIFY(!w.isEntryEnabled(QStringLiteral("mnuPending")));
        // An empty cash list is cleared and its assessment command is off.
        select(w, QStringLiteral("_4.1.1"));
        QVERIFY(!grid(w)->isEnabled());
        QVERIFY(!w.isEntryEnabled(QStringLiteral("mnuProcessAssessment")));
        QVERIFY(!w.isButtonEnabled(14));
    }

    void pendingFollowsTheRightToProcessRequests() {
        requests();
        // The user has a settings row with every right off. The list loads all the same; only the
        // command to process it stays off.
        rights(QStringLiteral("1001"), false);
        frmPharma& w = *open();
        select(w, QStringLiteral("_1.1"));
        QVERIFY(grid(w)->isEnabled());
        QVERIFY(!w.isEntryEnabled(QStringLiteral("mnuPending")));
        QVERIFY(!w.isButtonEnabled(1));
    }

    void theUnitDoseList() {
        stations();
        // The last admission has a discharge date, and 26000003 shares a patient with 26000002, so
        // the list has to go by admission and not by patient.
        insert(
            c(),
            {row("Patient_Data.tbMaster",
                 {{"HospNum", "H1"}, {"LastName", "Santos"}, {"FirstName", "Ana"}, {"MiddleName", "Cruz"}}),
             row("Patient_Data.tbMaster", {{"HospNum", "H2"},
                                           {"LastName", "Bautista"},
                                           {"FirstName", "Jose"},
                                           {"MiddleName", "Reyes"}}),
             row("Patient_Data.tbPatient",
                 {{"IDNum", "26000001"}, {"HospNum", "H1"}, {"StationID", "2W"}, {"RoomID", "201-A"}}),
             row("Patient_Data.tbPatient",
                 {{"IDNum", "26000002"}, {"HospNum", "H2"}, {"StationID", "3E"}, {"RoomID", "305"}}),
             row("Patient_Data.tbPatient",
                 {{"IDNum", "26000003"}, {"HospNum", "H2"}, {"StationID", "3E"}, {"RoomID", "306"}}),
             row("Patient_Data.tbPatient", {{"IDNum", "26000009"},
                                            {"HospNum", "H1"},
                                            {"StationID", "2W"},
                                            {"RoomID", "208"},
                                            {"DcrDate", day(-1)}}),
             row("Inventory.tbPharmaRx", {{"IdNum", "26000002"}})});
        // Only number, admission and status differ between the orders; the status decides whether
        // an order is still active.
        auto order = [](const char* number, const char* id, const QVariant& status) {
            return row("Station.tbNurseUnitDose", {{"OrderNum", number},
                                                   {"IdNum", id},
                                                   {"ItemID", "CEFT1G"},
                                                   {"OrderDate", day(-1)},
                                                   {"RecordStatus", status}});
        };
        // 26000003's order was discontinued, 26000009 went home.
        insert(c(), {order("U1", "26000001", QVariant()), order("U2", "26000002", QStringLiteral("")),
                     order("U3", "26000003", QStringLiteral("R")), order("U4", "26000009", QVariant())});
        rights(QStringLiteral("1001"), true);
        frmPharma& w = *open(QStringLiteral("QOJ"));
        select(w, QStringLiteral("_3.1"));
        QCOMPARE(column(w, 1), (QStringList{"26000002", "26000001"}));
        // Columns 3 and 4 both give the room here, once with the mark and once without. In the
        // request lists column 4 holds the station's name instead.
        QCOMPARE(column(w, 3), (QStringList{"(RX)-305", "201-A"}));
        QCOMPARE(column(w, 4), (QStringList{"305", "201-A"}));
        QVERIFY(w.isEntryEnabled(QStringLiteral("mnuAutoDispense")));
        QVERIFY(w.isButtonEnabled(2));
        QVERIFY(!w.isEntryEnabled(QStringLiteral("mnuPending")));
        select(w, QStringLiteral("*2W"));
        QCOMPARE(column(w, 1), QStringList{"26000001"});

        // Delete switches the row's Rx mark, in the database and on the row.
        ui::FlexGrid* g = grid(w);
        // Delete works as a switch, so the same key is pressed twice: first to mark, then to take
        // the mark away.
        QTest::keyClick(g, Qt::Key_Delete);
        QCOMPARE(g->TextMatrix(1, 3), QStringLiteral("(RX)-201-A"));
        // The mark is stored with the user who set it.
        QCOMPARE(
            c().scalar(QStringLiteral("SELECT MarkedBy FROM Inventory.tbPharmaRx WHERE IdNum = '26000001'")),
            QVariant(QStringLiteral("1001")));
        QTest::keyClick(g, Qt::Key_Delete);
        QCOMPARE(g->TextMatrix(1, 3), QStringLiteral("201-A"));
        // Taking the mark away removes the stored row; it is not kept with an empty user.
        QVERIFY(c().scalar(QStringLiteral("SELECT IdNum FROM Inventory.tbPharmaRx WHERE IdNum = '26000001'"))
                    .isNull());
        // Another node reads the marks from the database again: 26000001 is back to its bare room
        // and the other patient's mark was not touched.
        select(w, QStringLiteral("_3.1"));
        QCOMPARE(column(w, 3), (QStringList{"(RX)-305", "201-A"}));
    }

    void theRxMarkOnARequestListKeepsTheRoom() {
        requests();
        frmPharma& w = *open();
        select(w, QStringLiteral("_1.1"));
        ui::FlexGrid* g = grid(w);
        // Row 2 is the patient without a mark. The row has to be current, since the command works
        // on the current row.
        g->setRow(2);
        QCOMPARE(g->TextMatrix(2, 1), QStringLiteral("26000001"));
        w.mnuRxOn_Click();
        QCOMPARE(g->TextMatrix(2, 3), QStringLiteral("(RX)-201-A"));
        g->setRow(1);
        QTest::keyClick(g, Qt::Key_Delete);
        // This list has no second column with the bare room, so it has to be won back from
        // "(RX)-305" itself. Taking column 4 would write the station's name into the room.
        QCOMPARE(g->TextMatrix(1, 3), QStringLiteral("305"));
        // One mark at the start, one added and one removed leave one.
        QCOMPARE(c().scalar(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbPharmaRx")).toInt(), 1);
    }

    void theListReturnsToTheRememberedRow() {
        stations();
        recordLists(patients(someRows(5)));
        frmPharma& w = *open();
        select(w, QStringLiteral("_1.1"));
        ui::FlexGrid* g = grid(w);
        g->setRow(5);
        // Moving the row is enough for it to be remembered; nothing has to be opened.
        QCOMPARE(w.rememberedRow(), 5);
        w.mnuRefresh_Click();
        QCOMPARE(g->Row(), 5);
        // The next reading returns two rows fewer, so the remembered row 5 no longer exists.
        answers.insert(kPending, patients(someRows(3)));
        w.mnuRefresh_Click();
        // The position is held within the list: 5 becomes 3, the last row, and this is also what
        // is remembered from now on.
        QCOMPARE(g->Row(), 3);
        QCOMPARE(w.rememberedRow(), 3);
    }

    void theSortSwitch() {
        stations();
        recordLists(patients(someRows(1)));
        frmPharma& w = *open();
        QAction* sorted = w.menuEntry(QStringLiteral("mnuSorted"));
        QAction* fifo = w.menuEntry(QStringLiteral("mnuFIFO"));
        QVERIFY(sorted->isChecked());
        QVERIFY(!fifo->isChecked());
        select(w, QStringLiteral("_1.1"));
        // Either entry turns the pair over, even the one that is already ticked. Triggering FIFO
        // twice therefore ends at Sorted again, and exactly one of the two is ticked after each
        // step.
        fifo->trigger();
        QVERIFY(fifo->isChecked());
        QVERIFY(!sorted->isChecked());
        fifo->trigger();
        QVERIFY(!fifo->isChecked());
        QVERIFY(sorted->isChecked());
        sorted->trigger();
        QVERIFY(!sorted->isChecked());
        QVERIFY(fifo->isChecked());
        // One call for the node and one for each of the three switches. The fourth value is the
        // sort code: 2 sorted, 1 first in first out, then 2 and 1 again.
        QCOMPARE(calls.value(kPending), (QStringList{"||2|2|I", "||2|1|I", "||2|2|I", "||2|1|I"}));
    }

    void assessmentCommandsOfTheCashLists_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("mark");
        QTest::addColumn<bool>("assessment");
        // A paid assessment can be processed while the first column is blank. The star marks it as
        // dispensed, and the command goes off. On the unpaid list it is off even without a star.
        QTest::newRow("paid, not dispensed") << "_4.1.1"
                                             << "" << true;
        QTest::newRow("paid, dispensed") << "_4.1.2"
                                         << "*" << false;
        QTest::newRow("unpaid") << "_4.2.1"
                                << "" << false;
    }
    void assessmentCommandsOfTheCashLists() {
        QFETCH(QString, key);
        QFETCH(QString, mark);
        QFETCH(bool, assessment);
        stations();
        // The same single row is returned by every procedure, so what differs between the cases is
        // the node and the mark alone.
        recordLists(table({" ", "OR #", "Name"}, {{mark, "PH00004512", "Salonga, Perla R."}}));
        frmPharma& w = *open();
        select(w, key);
        QCOMPARE(w.isEntryEnabled(QStringLiteral("mnuProcessAssessment")), assessment);
        QCOMPARE(w.isButtonEnabled(14), assessment);
        // The Revoke button is the unpaid lists'.
        QCOMPARE(w.isButtonEnabled(18), key.startsWith(QLatin1String("_4.2")));
    }

    void theSearchBoxSearchesTheUnpaidLists() {
        stations();
        recordLists(table({"Assessment #", "Name"}, {{"PH1041", "Dizon, Lorenzo M."}}));
        frmPharma& w = *open();
        w.window()->activateWindow();
        // Focus events arrive only in an active window. The box is hidden by losing the focus, so
        // without this wait the steps below would depend on the desktop.
        QVERIFY(QTest::qWaitForWindowActive(w.window()));
        auto* box = w.control<QWidget>(QStringLiteral("pictSearch"));
        auto* text = w.control<QLineEdit>(QStringLiteral("txtSearch"));
        // Hidden after loading; the menu entry brings it up.
        QVERIFY(!box->isVisible());
        QCOMPARE(w.control<QLabel>(QStringLiteral("lblSearch"))->text(), QStringLiteral("Patient / #:"));
        select(w, QStringLiteral("_4.2.1"));
        w.menuEntry(QStringLiteral("mnuHelpSearch"))->trigger();
        QVERIFY(box->isVisible());
        QTRY_VERIFY(text->hasFocus());
        QTest::keyClicks(text, QStringLiteral("dizon"));
        QTest::keyClick(text, Qt::Key_Return);
        // The 1 stands for current, as in the plain unpaid list, and the typed text follows it.
        QCOMPARE(calls.value(kUnpaidSearch), QStringList{"1|dizon"});
        QVERIFY(!w.isEntryEnabled(QStringLiteral("mnuProcessAssessment")));
        QVERIFY(!w.isButtonEnabled(14));
        // Coming back to the box selects its text; leaving it hides it.
        tree(w)->setFocus();
        // Losing the focus is what hides the box. It happens when the event is handled, hence the
        // repeated check.
        QTRY_VERIFY(!box->isVisible());
        w.mnuHelpSearch_Click();
        QTRY_COMPARE(text->selectedText(), QStringLiteral("dizon"));
        // An empty search asks for the plain list.
        text->clear();
        QTest::keyClick(text, Qt::Key_Return);
        // The first "1" came from choosing the node, the second from Return on the emptied box. No
        // search with an empty text was sent.
        QCOMPARE(calls.value(kUnpaid), (QStringList{"1", "1"}));
        // Other lists do not search.
        select(w, QStringLiteral("_4.1.1"));
        w.LoadPatientSearch(QStringLiteral("dizon"));
        // Still the one search from before: on the paid list the call is let pass without doing
        // anything.
        QCOMPARE(calls.value(kUnpaidSearch).size(), 1);
        select(w, QStringLiteral("_4.2.2"));
        w.LoadPatientSearch(QStringLiteral("lim"));
        // The previous list searches with 2, so the code is taken from the node that is current
        // when the search is made.
        QCOMPARE(calls.value(kUnpaidSearch), (QStringList{"1|dizon", "2|lim"}));
    }

    // ---- Keys and mouse.

    void theArrowsMoveBetweenTreeAndList() {
        stations();
        recordLists(patients(someRows(2)));
        frmPharma& w = *open();
        w.window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.window()));
        select(w, QStringLiteral("_1.1"));
        // The focus is put on the tree by hand, because selecting a node from code does not move
        // it there.
        tree(w)->setFocus();
        QTest::keyClick(tree(w), Qt::Key_Right);
        QTRY_VERIFY(grid(w)->hasFocus());
        QTest::keyClick(grid(w), Qt::Key_Left);
        QTRY_VERIFY(tree(w)->hasFocus());
        // Right opens a closed node and stays in the tree; on the open node
        // it goes over to the list.
        QTreeWidgetItem* inPatients = w.node(QStringLiteral("_1.1"))->parent();
        QVERIFY(inPatients && inPatients->childCount() > 0);
        // Closed on purpose, so that Right has something to open. Its first meaning in the tree
        // comes before the step across to the list.
        inPatients->setExpanded(false);
        tree(w)->setCurrentItem(inPatients);
        tree(w)->setFocus();
        QTest::keyClick(tree(w), Qt::Key_Right);
        QVERIFY(inPatients->isExpanded());
        QVERIFY(tree(w)->hasFocus());
        QCOMPARE(tree(w)->currentItem(), inPatients);
        // A main category has cleared the list, so a leaf is chosen again before the empty answer
        // is tried.
        select(w, QStringLiteral("_1.1"));
        tree(w)->setFocus();
        // A list without rows is not entered.
        answers.insert(kPending, patients({}));
        w.mnuRefresh_Click();
        // The disabled grid is why the focus stays: Right must not send it to a list that cannot
        // be worked.
        QVERIFY(!grid(w)->isEnabled());
        QTest::keyClick(tree(w), Qt::Key_Right);
        QVERIFY(tree(w)->hasFocus());
    }

    // Another node's list starts on its first row: Right from the tree
    // lands there, not on the row the list shown before was on; the list
    // refreshed on its own node keeps its row.
    void anotherNodesListStartsOnItsFirstRow() {
        stations();
        recordLists(patients(someRows(3)));
        frmPharma& w = *open();
        w.window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.window()));
        select(w, QStringLiteral("_1.1"));
        grid(w)->setRow(3);
        // The same node keeps its row, which shows that the return to row 1 below is caused by the
        // change of node and not by the reading.
        w.mnuRefresh_Click();
        QCOMPARE(grid(w)->Row(), 3);
        select(w, QStringLiteral("_2.1"));
        tree(w)->setFocus();
        QTest::keyClick(tree(w), Qt::Key_Right);
        QTRY_VERIFY(grid(w)->hasFocus());
        // The second list has three rows as well, so row 3 would have been possible there. The 1
        // is not the result of a shorter list.
        QCOMPARE(grid(w)->Row(), 1);
    }

    void enterOnTheListProcessesTheRequest() {
        requests();
        rights(QStringLiteral("1001"), true);
        frmPharma& w = *open();
        // Sorted by name, row 1 is the billed admission, and it is the current row after loading.
        select(w, QStringLiteral("_1.1"));
        ui::FlexGrid* g = grid(w);
        // The billed admission: the bill message, nothing opens.
        Messages messages;
        messages.expect(
            QStringLiteral("Patient's bill has been closed.  Please verify with Billing section."),
            ui::vbOKOnly + ui::vbInformation, QStringLiteral("MESSAGE"));
        QTest::keyClick(g, Qt::Key_Return);
        VERIFY_MESSAGES(messages);
        // An open bill and an out-patient visit pass the check.
        g->setRow(2);
        // The keypad's Enter has a key code of its own and is tried here beside Return.
        QTest::keyClick(g, Qt::Key_Enter);
        select(w, QStringLiteral("_2.1"));
        g->setRow(1);
        // Model row 0 is grid row 1, as the heading is not part of the model. The double-click
        // takes the same way as the key.
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {},
                           g->visualRect(g->model()->index(0, 1)).center());
        // The script has no message left, so a box for the open bill or the out-patient visit
        // would be noticed here.
        VERIFY_MESSAGES(messages);
        // Without the right nothing is asked.
        gCanProcessRequest = false;
        select(w, QStringLiteral("_1.1"));
        g->setRow(1);
        QTest::keyClick(g, Qt::Key_Return);
        VERIFY_MESSAGES(messages);
    }

    void aRightClickPopsUpTheListsMenu_data() {
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("room");
        QTest::addColumn<QString>("popup");
        // The room matters only for the unit-dose lists, where its "(RX)" prefix decides which
        // entry is ticked. An empty menu name means that nothing may pop up.
        QTest::newRow("unit dose, marked") << "QOJ"
                                           << "_3.1"
                                           << "(RX)-305"
                                           << "mnuPopUp";
        QTest::newRow("unit-dose station") << "QOJ"
                                           << "*3E"
                                           << "305"
                                           << "mnuPopUp";
        QTest::newRow("paid assessments") << ""
                                          << "_4.1.1"
                                          << ""
                                          << "mnuPopUp2";
        QTest::newRow("unpaid assessments") << ""
                                            << "_4.2.2"
                                            << ""
                                            << "mnuPopUp2";
        QTest::newRow("revoked assessments") << ""
                                             << "_4.3.1"
                                             << ""
                                             << "";
        QTest::newRow("in-patients") << ""
                                     << "_1.1"
                                     << "201"
                                     << "";
    }
    void aRightClickPopsUpTheListsMenu() {
        QFETCH(QString, client);
        QFETCH(QString, key);
        QFETCH(QString, room);
        QFETCH(QString, popup);
        stations();
        QList<QStringList> rows = someRows(3);
        // Index 1 is the second patient, which is grid row 2, the one the mouse presses on; index
        // 3 is the room.
        rows[1][3] = room;
        recordLists(patients(rows));
        frmPharma& w = *open(client);
        select(w, key);
        ui::FlexGrid* g = grid(w);
        // Only a press and no release: the menu comes up on the press. Model row 1 is grid row 2.
        QTest::mousePress(g->viewport(), Qt::RightButton, {},
                          g->visualRect(g->model()->index(1, 1)).center());
        // The right button makes its row current before the menu opens; otherwise a command chosen
        // there would act on row 1.
        QCOMPARE(g->Row(), 2);
        QStringList shown;
        for (const char* name : {"mnuPopUp", "mnuPopUp2", "mnuCheckPending"}) {
            auto* menu = w.window()->findChild<QMenu*>(QString::fromLatin1(name));
            QVERIFY(menu);
            if (menu->isVisible()) shown << QString::fromLatin1(name);
            // An open pop-up would take the next mouse events, and it would also make the last
            // check fail.
            menu->hide();
        }
        QCOMPARE(shown, popup.isEmpty() ? QStringList{} : QStringList{popup});
        if (popup == QLatin1String("mnuPopUp")) {
            const bool marked = room.startsWith(QLatin1String("(RX)"));
            // The two entries show the state of the row: exactly one is ticked, by the prefix of
            // its room.
            QCOMPARE(w.menuEntry(QStringLiteral("mnuRxOn"))->isChecked(), marked);
            QCOMPARE(w.menuEntry(QStringLiteral("mnuRxOFF"))->isChecked(), !marked);
        }
        // A right click on the heading row only makes it current.
        QTest::mousePress(g->horizontalHeader()->viewport(), Qt::RightButton, {}, QPoint(10, 5));
        QCOMPARE(g->Row(), 0);
        for (QMenu* menu : w.window()->findChildren<QMenu*>()) QVERIFY(!menu->isVisible());
    }

    void revokeAnAssessmentFromTheToolbar() {
        stations();
        // Two assessments, so that after revoking one the list still has a row and can show which
        // of them left.
        insert(c(), {row("Billing.tbCashAssessment", {{"RefNum", "PH1041"},
                                                      {"RevenueID", "PH"},
                                                      {"ItemID", "PARA500"},
                                                      {"Quantity", 20},
                                                      {"Amount", 40},
                                                      {"AssessDate", day(0, 8)},
                                                      {"PatientName", "Dizon, Lorenzo M."},
                                                      {"UserID", "1001"}}),
                     row("Billing.tbCashAssessment", {{"RefNum", "PH1040"},
                                                      {"RevenueID", "PH"},
                                                      {"ItemID", "AMLO5"},
                                                      {"Quantity", 30},
                                                      {"Amount", 240},
                                                      {"AssessDate", day(0, 7)},
                                                      {"PatientName", "Cruz, Rebecca D."},
                                                      {"UserID", "1001"}})});
        frmPharma& w = *open();
        select(w, QStringLiteral("_4.2.1"));
        // Column 0 is the assessment's number. Row 1 is current after loading, so PH1041 is the
        // one Revoke takes.
        QCOMPARE(grid(w)->TextMatrix(1, 0), QStringLiteral("PH1041"));
        QVERIFY(w.isButtonEnabled(18));
        QAction* revoke = w.toolbarButton(18);
        QCOMPARE(revoke->toolTip(), QStringLiteral("Revoke Assessment Request"));
        Messages messages;
        // No is the default button, so a hasty Return does not revoke. The first round answers No
        // and nothing may change.
        messages.expect(QStringLiteral("Are you sure to revoke this request?"),
                        ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2, QStringLiteral("Message"),
                        ui::vbNo);
        revoke->trigger();
        VERIFY_MESSAGES(messages);
        QVERIFY(
            c().scalar(QStringLiteral("SELECT Status FROM Billing.tbCashAssessment WHERE RefNum = 'PH1041'"))
                .isNull());
        messages.expect(QStringLiteral("Are you sure to revoke this request?"), ui::vbYes)
            .expect(QStringLiteral("Request has been revoked."), ui::vbOKOnly + ui::vbInformation,
                    QStringLiteral("Message"));
        // The menu entry is used this time, and it asks the same question as the toolbar button.
        w.menuEntry(QStringLiteral("mnuRevokeAssess"))->trigger();
        VERIFY_MESSAGES(messages);
        QCOMPARE(
            c().scalar(QStringLiteral("SELECT Status FROM Billing.tbCashAssessment WHERE RefNum = 'PH1041'")),
            QVariant(QStringLiteral("R")));
        // The list is read again: the revoked assessment has left it.
        QCOMPARE(grid(w)->Rows(), 2);
        QCOMPARE(grid(w)->TextMatrix(1, 0), QStringLiteral("PH1040"));
        // A row without a number asks nothing.
        grid(w)->setTextMatrix(1, 0, QStringLiteral("  "));
        revoke->trigger();
        VERIFY_MESSAGES(messages);
    }

    // ---- Loading, activation, keys of the window.

    void afterLoadingTheRequestCommandsWaitForANode() {
        stations();
        rights(QStringLiteral("1001"), true);
        recordLists(patients(someRows(2)));
        frmPharma& w = *open();
        // The user does have the right; the command is off only because no list has been loaded.
        QVERIFY(gCanProcessRequest);
        QVERIFY(!w.isEntryEnabled(QStringLiteral("mnuPending")));
        QVERIFY(!w.isButtonEnabled(1));
        // For this client the tree has no unit-dose branch, and the commands for automatic
        // dispensing are hidden, not merely disabled.
        QVERIFY(!w.menuEntry(QStringLiteral("mnuAutoDispense"))->isVisible());
        QVERIFY(!w.toolbarButton(2)->isVisible());
        QVERIFY(!w.isEntryEnabled(QStringLiteral("mnuProcessTranscription")));
        QVERIFY(!w.isButtonEnabled(14));
        QVERIFY(!w.menuEntry(QStringLiteral("mnuFIFO"))->isChecked());
        QVERIFY(w.menuEntry(QStringLiteral("mnuSorted"))->isChecked());
        // Entries whose screens are not part of the program yet stand disabled.
        QVERIFY(!w.isEntryAvailable(QStringLiteral("mnuManualInPatient")));
        QVERIFY(!w.isEntryAvailable(QStringLiteral("mnuCensusStation")));
        QVERIFY(w.isEntryAvailable(QStringLiteral("mnuAdmissionList")));
        QVERIFY(w.isEntryAvailable(QStringLiteral("mnuManualPosting")));
        select(w, QStringLiteral("_1.1"));
        QVERIFY(w.isEntryEnabled(QStringLiteral("mnuPending")));
        QVERIFY(w.isButtonEnabled(1));
        select(w, QStringLiteral("_4.1"));
        // Button 14 is turned on by the node itself, while the rows are still the in-patients'.
        // Pending goes off at the same time, although its rows are still shown.
        QVERIFY(w.isButtonEnabled(14));
        QVERIFY(!w.isEntryEnabled(QStringLiteral("mnuPending")));
        select(w, QStringLiteral("_0"));
        // The root turns off each button that depends on the chosen list.
        for (int b : {1, 2, 14, 17, 18}) QVERIFY2(!w.isButtonEnabled(b), qPrintable(QString::number(b)));
    }

    void menusAndToolbarByClient_data() {
        QTest::addColumn<QString>("client");
        QTest::addColumn<bool>("consumption");
        QTest::addColumn<bool>("assessButton");
        QTest::addColumn<QString>("discharge");
        QTest::addColumn<QString>("employees");
        // The row with no client is the standard; each of the others differs from it in one or two
        // places.
        QTest::newRow("any") << "" << false << true << "Da&ily Discharge Report"
                             << "&Employee's Medicines";
        QTest::newRow("QJ") << "QJ" << true << false << "Da&ily Discharge Report"
                            << "&Employee's Medicines";
        QTest::newRow("ZOKWEB") << "ZOKWEB" << false << true << "Discharge List Report"
                                << "&Employee's Medicines";
        QTest::newRow("QIV") << "QIV" << false << true << "Da&ily Discharge Report"
                             << "Sister's Medicines";
    }
    void menusAndToolbarByClient() {
        QFETCH(QString, client);
        QFETCH(bool, consumption);
        QFETCH(bool, assessButton);
        QFETCH(QString, discharge);
        QFETCH(QString, employees);
        stations();
        // Set before open(), since the company entries are shown or hidden during loading. It is
        // assigned for each client, so a true from one row does not stay for the next.
        gCompanyMarkup = client == QLatin1String("QIV");
        frmPharma& w = *open(client);
        QCOMPARE(w.menuEntry(QStringLiteral("mnuConsReport"))->isVisible(), consumption);
        QCOMPARE(w.toolbarButton(16)->isVisible(), assessButton);
        QCOMPARE(w.toolbarButton(16)->toolTip(), QStringLiteral("Assessment Entry - Cash"));
        QCOMPARE(w.menuEntry(QStringLiteral("mnuDischarge"))->text(), discharge);
        QCOMPARE(w.menuEntry(QStringLiteral("mnuEmployeesMeds"))->text(), employees);
        QCOMPARE(w.menuEntry(QStringLiteral("mnuCompany"))->isVisible(), gCompanyMarkup);
        // Visible for every client in the table except ZOKWEB.
        QCOMPARE(w.menuEntry(QStringLiteral("mnuAdmissionList"))->isVisible(),
                 client != QLatin1String("ZOKWEB"));
    }

    void theMenusAndToolbarAsTheyStand() {
        stations();
        frmPharma& w = *open();
        QStringList bar;
        // In the order of the bar. The pop-up menus exist in the same window but must not appear
        // here.
        for (QAction* a : w.control<QMenuBar>(QStringLiteral("mnuPharma"))->actions()) bar << a->text();
        QCOMPARE(bar, (QStringList{"&Post Prescriptions", "&View", "&Others", "&Reports", "Option&s"}));
        QCOMPARE(w.menuEntry(QStringLiteral("mnuPending"))->text(),
                 QStringLiteral("P&rocess Pending Requests"));
        // The shortcut is checked beside the text because it is set separately from the access
        // letter in the caption.
        QCOMPARE(w.menuEntry(QStringLiteral("mnuPending"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
        QCOMPARE(w.menuEntry(QStringLiteral("mnuIPDOPD"))->text(),
                 QStringLiteral("Summary IPD/OPD && Sales"));
        QStringList tips;
        // The buttons are numbered from 1 and the separators count. That is why Transcription
        // Notes is 14 and Revoke is 18, the numbers the other cases use.
        for (int i = 1; i <= 18; ++i)
            tips << (w.toolbarButton(i)->isSeparator() ? QStringLiteral("-") : w.toolbarButton(i)->toolTip());
        QCOMPARE(tips,
                 (QStringList{"Process Pending Requests", "Automatic Dispensing", "-", "Manual Posting",
                              "Employee's Medicines", "-", "Post Returned Medicines", "Correction Entry",
                              "Patient's Drug Profile", "List Posted Medicines", "Drug Inquiry", "Log off",
                              "-", "Transcription Notes", "-", "Assessment Entry - Cash",
                              "Processess Paid Assessment", "Revoke Assessment Request"}));
        QStringList dropDown;
        for (QAction* a : w.toolbarButton(7)->menu()->actions()) dropDown << a->text();
        // Only this button's drop-down is looked at; its entries are chosen by their position.
        QCOMPARE(dropDown, (QStringList{"InPatient", "OutPatient"}));
        for (const char* name : {"mnuPopUp", "mnuPopUp2", "mnuCheckPending"})
            QVERIFY(!bar.contains(w.window()->findChild<QMenu*>(QString::fromLatin1(name))->title()));
    }

    // Every entry of the menus has an access key: one whose caption marks
    // none gets the first letter free in its menu as the menu opens.
    void everyMenuEntryHasAnAccessKey() {
        stations();
        // Brings the company entries into view, since hidden entries are skipped below and would
        // go unchecked.
        gCompanyMarkup = true;
        frmPharma& w = *open();
        QStringList missing;
        // A std::function and not a plain lambda variable, because it has to call itself for the
        // submenus.
        std::function<void(QMenu*)> walk = [&](QMenu* menu) {
            // The missing letters are given when a menu is about to open. Sending the signal does
            // that without showing the menu, and it must come before its entries are read.
            Q_EMIT menu->aboutToShow();
            for (QAction* a : menu->actions()) {
                if (a->isSeparator() || !a->isVisible()) continue;
                if (ui::accessKeyOf(a->text()).isNull()) missing << a->text();
                if (a->menu()) walk(a->menu());
            }
        };
        for (QAction* a : w.control<QMenuBar>(QStringLiteral("mnuPharma"))->actions())
            if (a->menu()) walk(a->menu());
        QCOMPARE(missing, QStringList());
        // The first free letter is taken: in "Cash Adjustment" the C is already in use, so the a
        // gets the mark, and in "Confirm" the o.
        const QList<std::pair<const char*, const char*>> given = {
            {"mnuCompany", "&Company Medicines"},
            {"mnuCompanyMeds", "&In-Patient"},
            {"mnuCash", "&Cash"},
            {"mnuCashAdjustment", "C&ash Adjustment"},
            {"mnuConfirmMeds", "C&onfirm Return Meds by station"}};
        for (const auto& [name, text] : given)
            QCOMPARE(w.menuEntry(QString::fromLatin1(name))->text(), QString::fromLatin1(text));
        // The flag is global and open() does not set it, so it is put back here.
        gCompanyMarkup = false;
    }

    void activationAfterAModalWindowReloadsOnce() {
        stations();
        recordLists(patients(someRows(2)));
        frmPharma& w = *open();
        select(w, QStringLiteral("_1.1"));
        QCOMPARE(callCount(), 1);
        // This flag, together with gReloadPatientList, is what makes the window read its list
        // again when it becomes active after a modal window.
        gRequestBusy = true;
        QVERIFY(gReloadPatientList);
        Modals modals;
        modals.on(QStringLiteral("frmOptions"),
                  [](ui::Form& f) { pressKey(f, QStringLiteral("txtRefreshRate"), Qt::Key_Escape); });
        w.mnuOptions_Click();
        VERIFY_MODALS(modals);
        // One more reading, and the flag is down again.
        QCOMPARE(callCount(), 2);
        QVERIFY(!gRequestBusy);
        modals.on(QStringLiteral("frmOptions"),
                  [](ui::Form& f) { pressKey(f, QStringLiteral("txtRefreshRate"), Qt::Key_Escape); });
        w.mnuOptions_Click();
        VERIFY_MODALS(modals);
        // The same window opened and closed with the flag down: no reading. The reload happens
        // once for each time the flag is raised.
        QCOMPARE(callCount(), 2);
        // Coming back from another program is no activation.
        gRequestBusy = true;
        // The event alone, as the system sends it when the user switches back. It neither reads
        // the list nor uses up the flag, which stays up for the next modal window.
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(w.window(), &activate);
        QCOMPARE(callCount(), 2);
        QVERIFY(gRequestBusy);
    }

    void aLoaderFailureIsReportedUnderItsName() {
        stations();
        // Throws in place of answering, with an empty first argument; the text of the second is
        // what the user must see.
        db::ProcedureRegistry::add(
            kPending, [](db::ProcCall&) { throw AppError(QString(), QStringLiteral("Timeout expired")); });
        frmPharma& w = *open();
        Messages messages;
        messages.expect(QStringLiteral("Timeout expired"), ui::vbOKOnly + ui::vbCritical, ui::programTitle());
        select(w, QStringLiteral("_1.1"));
        VERIFY_MESSAGES(messages);
        // Drawing is held back while a list is filled. After a failure it has to be on again, or
        // the grid would stay frozen.
        QVERIFY(grid(w)->Redraw());
    }

    void theCategoryJumpsOpenTheFirstList_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QString>("arguments");
        // Each entry belongs to a main category, and the arguments are those of its first leaf.
        QTest::newRow("In Patient") << "mnuInpatient"
                                    << "_1" << kPending << "||2|2|I";
        QTest::newRow("Out Patient") << "mnuOutPatient"
                                     << "_2" << kPending << "||2|2|O";
        QTest::newRow("ER Patient") << "mnuERpatient"
                                    << "_6" << kPendingER << "||2|2|O";
    }
    void theCategoryJumpsOpenTheFirstList() {
        QFETCH(QString, entry);
        QFETCH(QString, category);
        QFETCH(QString, procedure);
        QFETCH(QString, arguments);
        stations();
        rights(QStringLiteral("1001"), true);
        recordLists(patients(someRows(2)));
        // The separate emergency room is switched on for all three rows, because mnuERpatient
        // needs the branch _6.
        frmPharma& w = *open(QString(), true);
        w.menuEntry(entry)->trigger();
        QVERIFY(w.node(category)->isExpanded());
        // The jump goes to the first child and not to the category, which would only have cleared
        // the list.
        QCOMPARE(tree(w)->currentItem(), w.node(category)->child(0));
        QCOMPARE(calls.value(procedure), QStringList{arguments});
        // Passing through the category must not cause a reading of its own.
        QCOMPARE(callCount(), 1);
        // The loader's rows turn Pending on.
        QVERIFY(w.isEntryEnabled(QStringLiteral("mnuPending")));
    }

    void escapeAsksToCloseAndF5InquiresDrugs() {
        stations();
        // F5 opens the inquiry only with the right to it (tst_dispatch
        // tries it removed).
        rights(QStringLiteral("1001"), true);
        frmPharma& w = *open();
        // The drug picker is another global that open() does not create; the inquiry works with it
        // and so it is connected here first.
        gListDrugs = std::make_unique<DrugPicker>(DrugPicker::Mode::ByBrand);
        gListDrugs->InitConnection(c().connectionString());
        Modals modals;
        modals.on(QStringLiteral("frmDrugList"), [](ui::Form& f) { f.window()->close(); });
        QTest::keyClick(tree(w), Qt::Key_F5);
        VERIFY_MODALS(modals);
        // Set by the inquiry: the picker is asked for drugs.
        QVERIFY(gListDrugs->DrugsOrCsr);
        Messages messages;
        messages.expect(QStringLiteral("Are you sure to close this program?"),
                        ui::vbYesNo + ui::vbInformation + ui::vbDefaultButton2, QStringLiteral("MESSAGE"),
                        ui::vbNo);
        // Pressed in the grid now and in the tree further down, as the key belongs to the window
        // and has to work from both.
        QTest::keyClick(grid(w), Qt::Key_Escape);
        VERIFY_MESSAGES(messages);
        QVERIFY(w.isLoaded());
        QCOMPARE(ended, 0);
        messages.expect(QStringLiteral("Are you sure to close this program?"), ui::vbYes);
        QTest::keyClick(tree(w), Qt::Key_Escape);
        VERIFY_MESSAGES(messages);
        QVERIFY(!w.isLoaded());
        // Counted by the handler from prepare(); the first Escape, answered No, left it at 0.
        QCOMPARE(ended, 1);
        // Closing releases the shared components, and it does so before the program is ended.
        QVERIFY(!gPatient && !gListDrugs && !gUser);
    }

    void toolbarButtonsRunTheirCommands() {
        stations();
        rights(QStringLiteral("1001"), true);
        frmPharma& w = *open();
        gListDrugs = std::make_unique<DrugPicker>(DrugPicker::Mode::ByBrand);
        gListDrugs->InitConnection(c().connectionString());
        Modals modals;
        modals.on(QStringLiteral("frmDrugList"), [](ui::Form& f) { f.window()->close(); });
        // Button 11 is Drug Inquiry, by the numbering that includes the separators.
        w.toolbarButton(11)->trigger();
        VERIFY_MODALS(modals);
        QCOMPARE(modals.shown(), QStringList{"frmDrugList"});
        // Log off: the lock screen (left here as a log-on leaves it).
        Messages messages;
        // Entered must be false when the lock screen appears, or it would count as passed already.
        // Setting it and hiding the form is how a successful log-on ends.
        modals.on(QStringLiteral("frmLogOff"), [](ui::Form& f) {
            QVERIFY(!frmLogOff::instance().Entered);
            frmLogOff::instance().Entered = true;
            f.Hide();
        });
        w.toolbarButton(12)->trigger();
        VERIFY_MODALS(modals);
        // Buttons that do nothing, and drop-down buttons whose screens are
        // not there yet, open nothing.
        w.tbrPharma_ButtonClick(9);
        w.tbrPharma_ButtonClick(17);
        w.tbrPharma_ButtonClick(4);
        w.tbrPharma_ButtonMenuClick(10, 2);
        w.tbrPharma_ButtonClick(10);
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        // The record of opened windows is still the two from above.
        QCOMPARE(modals.shown(), (QStringList{"frmDrugList", "frmLogOff"}));
    }

    // ---- Layout.

    void theLayoutFollowsTheWindowAndTheSplitter() {
        stations();
        recordLists(patients(someRows(2)));
        frmPharma& w = *open();
        // Restored from its maximised opening, the window can be resized.
        w.window()->setWindowState(Qt::WindowNoState);
        select(w, QStringLiteral("_1.1"));
        auto* category = w.control<QWidget>(QStringLiteral("fraCategory"));
        auto* list = w.control<QWidget>(QStringLiteral("fraList"));
        const int categoryWidth = category->width();
        // The starting width is fixed in twips and does not depend on the size of the window.
        QCOMPARE(categoryWidth, ui::twips(4755));
        const int listWidth = list->width();
        // All of the extra 200 pixels go to the list; the tree's frame keeps its width.
        w.window()->resize(w.window()->width() + 200, w.window()->height() + 100);
        QTRY_COMPARE(list->width(), listWidth + 200);
        QCOMPARE(category->width(), categoryWidth);
        QVERIFY(list->geometry().right() < w.window()->width());
        QVERIFY(grid(w)->geometry().bottom() <
                w.control<QWidget>(QStringLiteral("lblLocation"))->geometry().top());
        // Kept for the comparison after the drag, when a narrower tree must leave a wider patient
        // name.
        const int columnBefore = grid(w)->ColWidth(2);

        // Dragged far to the left, the border stops at a quarter of the window.
        auto* splitter = w.control<QWidget>(QStringLiteral("imgSplitter"));
        QVERIFY(splitter->cursor().shape() == Qt::SplitHCursor);
        QTest::mousePress(splitter, Qt::LeftButton, {}, QPoint(2, 20));
        // Built by hand so that the event says the left button is held during the move, which is
        // what makes it a drag. The target lies 400 pixels to the left, beyond the limit.
        QMouseEvent move(QEvent::MouseMove, QPointF(-400, 20), splitter->mapToGlobal(QPointF(-400, 20)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(splitter, &move);
        // The marker line is there only while the button is down; the frames are laid out on
        // release.
        QVERIFY(w.control<QWidget>(QStringLiteral("fraSplitter"))->isVisible());
        QTest::mouseRelease(splitter, Qt::LeftButton, {}, QPoint(-400, 20));
        QVERIFY(!w.control<QWidget>(QStringLiteral("fraSplitter"))->isVisible());
        // The limit is worked out in twips, 15 to the pixel: a window 1200 pixels wide gives 1200
        // * 15 / 4 = 4500 twips, or 300 pixels. The same rounding is used here so that the
        // comparison can be exact.
        QCOMPARE(category->width(), ui::twips(qRound(w.window()->width() * 15 / 4.0)));
        QVERIFY(grid(w)->ColWidth(2) > columnBefore);
        // The proportions of the columns survive the change of width, and the hidden column stays
        // hidden.
        QCOMPARE(grid(w)->ColWidth(2), 3 * grid(w)->ColWidth(0));
        QCOMPARE(grid(w)->ColWidth(4), 0);
        // One pixel is allowed for rounding between twips and pixels.
        QVERIFY(qAbs(splitter->x() - (category->geometry().right() + 1)) <= 1);
    }

    // ---- The demo hospital.

    void theDemoHospital() {
        // The order counts: the demo's rows, then the hospital, then the settings read from them,
        // and the window last.
        tdb->loadDemo();
        QVERIFY(LoadHospitalInfo());
        LoadPharmaSettings();
        QVERIFY(gSeparateER);
        const bool separateER = gSeparateER;
        // open() writes its arguments into the globals, so the values just loaded are handed back
        // to it. Called without arguments it would turn them back to no client and no separate
        // emergency room.
        frmPharma& w = *open(gClientName, separateER);
        // The branches the settings call for, with the active stations.
        QStringList top;
        for (int i = 0; i < w.node(QStringLiteral("_0"))->childCount(); ++i)
            top << w.node(QStringLiteral("_0"))->child(i)->text(0);
        // The demo hospital is client QOJ, which dispenses unit doses.
        QCOMPARE(top, (QStringList{"In-Patient", "Out-Patient", "E.R. Patient", "Unit-Dose", "Cash"}));
        // Nine active stations in the demo; each is a child of this node.
        QCOMPARE(w.node(QStringLiteral("_1.2"))->childCount(), 9);
        // The rights of Maria L. Santos: no corrections, no verification.
        QVERIFY(w.isEntryEnabled(QStringLiteral("mnuManualPosting")));
        QVERIFY(!w.isEntryEnabled(QStringLiteral("mnuAdjustment")));
        QVERIFY(!w.isButtonEnabled(8));
        QVERIFY(!w.isEntryEnabled(QStringLiteral("mnuVerification")));
        QVERIFY(w.isEntryEnabled(QStringLiteral("mnuReport")));
        QVERIFY(w.isEntryEnabled(QStringLiteral("mnuDrugsInquiry")));
        QCOMPARE(w.control<QLabel>(QStringLiteral("lblLocation"))->text(), QStringLiteral("Pharmacy Main"));

        // The station lists are parts of the first one and keep its order, and the emergency
        // room's are the first two of the out-patients.
        const QList<QPair<QString, QStringList>> lists = {
            {"_1.1", {"26001007", "26001001", "26001005", "26001002", "26001006"}},
            {"@2W", {"26001001", "26001006"}},
            {"@3E", {"26001007", "26001002"}},
            {"_2.1", {"26002002B", "26002001B", "26002004B", "26002003B"}},
            {"_6.1", {"26002002B", "26002001B"}},
        };
        for (const auto& [key, ids] : lists) {
            select(w, key);
            QCOMPARE(column(w, 1), ids);
        }
        const QList<QPair<QString, QStringList>> cash = {
            {"_4.1.1", {"PH1039", "PH1040"}}, {"_4.1.2", {"PH1030"}}, {"_4.2.1", {"PH1042", "PH1041"}},
            {"_4.2.2", {"PH1035", "PH1001"}}, {"_4.3.1", {"PH1038"}}, {"_4.3.2", {"PH1031"}},
        };
        for (const auto& [key, numbers] : cash) {
            select(w, key);
            // The number's place depends on the list: column 7 for the paid ones under _4.1,
            // column 0 for the unpaid and revoked.
            QCOMPARE(column(w, key.startsWith(QLatin1String("_4.1")) ? 7 : 0), numbers);
        }

        // The workstation as the pharmacist sees it on a Monday morning.
        w.window()->setWindowState(Qt::WindowNoState);
        // At 15 twips to the pixel this is 1024 by 640.
        w.window()->resize(ui::twips(15360), ui::twips(9600));
        for (const char* key : {"_1", "_1.2", "_2", "_4", "_4.1", "_4.2"})
            w.node(QString::fromLatin1(key))->setExpanded(true);
        select(w, QStringLiteral("_1.1"));
        grid(w)->setFocus();
        // The picture is saved only if the variable names a folder. Without it the case ends here,
        // having made all its checks.
        const QString folder = qEnvironmentVariable("PHARMACY_SCREENSHOT_DIR");
        if (!folder.isEmpty())
            QVERIFY(w.window()->grab().save(
                QDir(folder).filePath(QStringLiteral("frmPharma-%1.png").arg(backendLabel()))));
    }

    void theDemoHospitalsOtherClients_data() {
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("ids");
        // The order is the one shown, and it also fixes the order of the rooms checked at the end
        // of the case.
        QTest::newRow("unit dose") << "QOJ"
                                   << "_3.1" << QStringList{"26001007", "26001001", "26001021",
                                                            "26001023", "26001022", "26001006"};
        QTest::newRow("unit dose of 2W") << "QOJ"
                                         << "*2W" << QStringList{"26001001", "26001023", "26001006"};
        QTest::newRow("take-home in") << "QJ"
                                      << "_5.1.1" << QStringList{"26001004", "26001001"};
        QTest::newRow("take-home out") << "QJ"
                                       << "_5.2.1" << QStringList{"26002001B"};
        QTest::newRow("take-home out, previous") << "QJ"
                                                 << "_5.2.2" << QStringList{"26002004B"};
        // The refills are under _7 and not _6, because the demo has a separate emergency room.
        QTest::newRow("refills") << "QJ"
                                 << "_7.1" << QStringList{"26001007"};
        QTest::newRow("refills, previous") << "QJ"
                                           << "_7.2" << QStringList{"26001003", "26001001"};
    }
    void theDemoHospitalsOtherClients() {
        QFETCH(QString, client);
        QFETCH(QString, key);
        QFETCH(QStringList, ids);
        tdb->loadDemo();
        QVERIFY(LoadHospitalInfo());
        LoadPharmaSettings();
        // The client is replaced, while the emergency-room setting stays as the demo gives it. The
        // settings have to be loaded before this, since they are read here.
        frmPharma& w = *open(client, gSeparateER);
        select(w, key);
        QCOMPARE(column(w, 1), ids);
        // The Rx marks of the demo.
        if (key == QLatin1String("_3.1"))
            QCOMPARE(column(w, 3), (QStringList{"(RX)-301", "201-A", "402", "204", "ICU-5", "(RX)-204"}));
    }

    // A pharmacist sells a patient's transcription notes: the patient is
    // picked on a list that holds him, Cash > Paid Assessments keeps that
    // list, and the toolbar's Transcription Notes button opens the cash
    // sale with his transcribed orders.
    void theDemoHospitalSellsATranscriptionNote() {
        tdb->loadDemo();
        QVERIFY(LoadHospitalInfo());
        LoadPharmaSettings();
        // Makes the cash-sale form known to the main window, so that the button has a screen to
        // open.
        cashsales::registerScreens();
        frmPharma& w = *open(gClientName, gSeparateER);
        select(w, QStringLiteral("_1.1"));
        // indexOf counts from 0 and the grid's patients from 1, hence the 1 added. A patient not
        // found gives -1 + 1 = 0, the heading row, which the next line rejects.
        const int row = int(column(w, 1).indexOf(QStringLiteral("26001001"))) + 1;
        QVERIFY(row >= 1);
        grid(w)->setRow(row);
        // On the in-patient list the button is still off; it is the next node that turns it on.
        QVERIFY(!w.isButtonEnabled(14));
        select(w, QStringLiteral("_4.1"));
        // The rows and their places are unchanged under the new node, so the current row still
        // stands for the picked patient.
        QCOMPARE(column(w, 1).at(row - 1), QStringLiteral("26001001"));
        QVERIFY(w.isButtonEnabled(14));
        QStringList orders;
        Modals modals;
        modals.on(QStringLiteral("frmEntryCash"), [&orders](ui::Form& f) {
            auto& sale = static_cast<frmEntryCash&>(f);
            // The admission goes in first and the order numbers after it, so a single comparison
            // covers both the patient and his orders.
            orders << sale.IDNum;
            ui::FlexGrid* g = sale.grid().flexMSEntry();
            // Column 21 of the sale's grid carries the number of the transcribed order; the
            // headings in row 0 are passed over.
            for (int r = 1; r < g->Rows(); ++r) orders << g->TextMatrix(r, 21);
            // The sale is closed without being saved; the case is about what it opens with.
            sale.cmdClose_Click();
        });
        Messages none;
        w.tbrPharma_ButtonClick(14);
        settle();
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(none);
        // The picked admission and its two transcribed orders, in the order of the sale's lines,
        // with no blank line after them.
        QCOMPARE(orders, (QStringList{"26001001", "T2600021", "T2600022"}));
    }
};

// As with the other test program, this gives the class its main, and the include below supplies
// the meta-object code for a class defined in a source file.
PHARMACY_TEST_MAIN(TestPatientList)
#include "tst_patientlist.moc"
