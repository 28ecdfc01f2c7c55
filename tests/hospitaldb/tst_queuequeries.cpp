// The main window's work queues and the name searches on a fixture with
// open and served requests of both kinds of patient: the rows each list
// shows, in its order, on the backend this run tests; and, on SQLite, whose
// planner needs no statistics, that each list reads through its index.

#include <QRegularExpression>
#include <QTest>

#include "hospitaldb/Database.h"
#include "hospitaldb/demo/Demo.h"
#include "hospitaldb/procs/ProcSupport.h"
#include "platform/db/Connection.h"
#include "platform/libraries/DrugPicker.h"
#include "tests/support/Rows.h"
#include "tests/support/TestSupport.h"

using namespace testrows;
using testsupport::TestDatabase;

namespace {

// Reads one column top to bottom, so the result keeps the list's own row order and a comparison
// tests content and order together. A null cell and an empty one both come out as an empty string.
QStringList column(const db::Recordset& rs, int col) {
    QStringList out;
    for (int r = 0; r < rs.recordCount(); ++r) out << rs.value(r, col).toString();
    return out;
}

// Each row's cells, joined by "|".
QStringList rowTexts(const db::Recordset& rs) {
    // Empty and null cells keep their place between the bars, so a missing value shows as "||".
    // The expected text "|OR8|Lim, Li||..." starts with an empty first cell and has an empty
    // fourth one.
    QStringList out;
    for (int r = 0; r < rs.recordCount(); ++r) {
        QStringList cells;
        for (int col = 0; col < rs.fieldCount(); ++col) cells << rs.value(r, col).toString();
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// Columns 1 and 5 of a patient list: who, and from which station.
QStringList patientsAndStations(const db::Recordset& rs) {
    // The station is part of the text because one patient may take several rows: A1 comes out as
    // "A1@2W" and "A1@3E", which the patient number alone could not tell apart.
    QStringList out;
    for (int r = 0; r < rs.recordCount(); ++r)
        out << rs.value(r, 1).toString() + QLatin1Char('@') + rs.value(r, 5).toString();
    return out;
}

// The first name is a QVariant so that a caller can pass null as well as text. The default middle
// name "M" is why the expected names of the fixture end in " M", as in "Santos, Ana M".
QVariantMap person(const char* hospNum, const char* last, const QVariant& first, const char* middle = "M") {
    return row(QStringLiteral("Patient_Data.tbMaster"),
               {{"HospNum", hospNum}, {"LastName", last}, {"FirstName", first}, {"MiddleName", middle}});
}

// A request line: number, patient, station, hour today, STAT, status,
// patient type, department.
QVariantMap line(const char* number, const char* id, const char* station, int hour, int stat,
                 const QVariant& status, const QVariant& type, const char* department = "PH") {
    // The department defaults to the pharmacy's "PH", so a call names one only when the line must
    // belong elsewhere, as R06 does with "LB". Status and type are QVariants because null is one
    // of the cases the lists must handle.
    return requestLine(number, id, station, hour, stat, status, type, department);
}

// The age is given as a positive count of days and negated for day(): 6 means an order written six
// days before the fixture's today, at 8 o'clock. The lists that sort by first order depend on
// these ages.
QVariantMap order(const char* number, const char* id, const char* station, int daysBack,
                  const QVariant& status) {
    return row(QStringLiteral("Station.tbNurseUnitDose"), {{"OrderNum", number},
                                                           {"IdNum", id},
                                                           {"ItemID", "OMEP20"},
                                                           {"StationID", station},
                                                           {"OrderDate", day(-daysBack, 8)},
                                                           {"RecordStatus", status}});
}

// The plan SQLite makes for a statement, one line per step.
QStringList sqlitePlan(db::Connection& c, const QString& sql, const db::Params& params) {
    // The SQL is explained with the same parameters the procedure bound, so its placeholders still
    // match. Column 3 of SQLite's EXPLAIN QUERY PLAN output holds the readable step, such as
    // "SEARCH m USING INDEX ...", after the step's numbers.
    return column(c.query(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, params), 3);
}

}  // namespace

// Runs the hospital's list and search procedures against one small, known hospital and compares
// the rows they return. One database serves the whole class; init() clears and refills it before
// each test function and each of its data rows, so a test may change lines freely. The functions
// ending in _data supply the cases for the function of the same name. Most checks read result
// columns by position, so the fixture, the column numbers and the expected rows have to be changed
// together. The index checks watch the SQL a call sends and ask SQLite for its plan.
class TestQueueQueries : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> tdb;
    // Dereferences tdb, so it may be called only between initTestCase(), which creates the
    // database, and cleanupTestCase(), which drops it.
    db::Connection& c() { return tdb->connection(); }

    // Stations 2W, 3E, the emergency room and the operating room.
    // Admissions: A1 Santos on 2W (asked for by 2W and 3E, one line STAT),
    // A2 Bautista on 3E (billed, under the Rx mark), A3 Aquino (only
    // served, cancelled and another department's lines), A4 Cruz discharged
    // with an open line that says not whose it is.  Visits: V1 Garcia from
    // the emergency room, V2 Dizon from the operating room, V3 (Santos) with
    // a served line only, V4 (Aquino) from the emergency room with an
    // untyped line.  Standing unit-dose orders for A1 and A2; A3's was
    // discontinued, A4's stands after discharge.
    void requests() {
        // Only ER carries the emergency room mark; the emergency list is expected to leave out V2,
        // whose station OR has none. The six people are shared between admissions and visits: H1
        // and H3 each get both, so a search by name must keep the two kinds apart.
        insert(
            c(),
            {row(QStringLiteral("Build_File.tbCoStation"), {{"StationID", "2W"}, {"Station", "West"}}),
             row(QStringLiteral("Build_File.tbCoStation"), {{"StationID", "3E"}, {"Station", "East"}}),
             row(QStringLiteral("Build_File.tbCoStation"),
                 {{"StationID", "ER"}, {"Station", "Emergency"}, {"IsEmergencyRoom", 1}}),
             row(QStringLiteral("Build_File.tbCoStation"), {{"StationID", "OR"}, {"Station", "Operating"}}),
             person("H1", "Santos", "Ana"), person("H2", "Bautista", "Jose"), person("H3", "Aquino", "Luz"),
             person("H4", "Garcia", "Pedro"), person("H5", "Dizon", "Rosa"), person("H6", "Cruz", "Juan")});
        // A2 carries both marks the lists display: its BillingDate gives "BILLED" and its
        // tbPharmaRx row gives the room "(RX)-305". A4's discharge date lies a day back, which
        // takes it out of the unit-dose lists and the in-patient search but not out of the pending
        // list.
        insert(c(), {row(QStringLiteral("Patient_Data.tbPatient"),
                         {{"IDNum", "A1"}, {"HospNum", "H1"}, {"StationID", "2W"}, {"RoomID", "201"}}),
                     row(QStringLiteral("Patient_Data.tbPatient"), {{"IDNum", "A2"},
                                                                    {"HospNum", "H2"},
                                                                    {"StationID", "3E"},
                                                                    {"RoomID", "305"},
                                                                    {"BillingDate", day(0, 8)}}),
                     row(QStringLiteral("Patient_Data.tbPatient"),
                         {{"IDNum", "A3"}, {"HospNum", "H3"}, {"StationID", "2W"}, {"RoomID", "210"}}),
                     row(QStringLiteral("Patient_Data.tbPatient"), {{"IDNum", "A4"},
                                                                    {"HospNum", "H6"},
                                                                    {"StationID", "2W"},
                                                                    {"RoomID", "212"},
                                                                    {"DcrDate", day(-1)}}),
                     row(QStringLiteral("Patient_Data.tbOutPatient"),
                         {{"IDNum", "V1"}, {"HospNum", "H4"}, {"StationID", "ER"}}),
                     row(QStringLiteral("Patient_Data.tbOutPatient"),
                         {{"IDNum", "V2"}, {"HospNum", "H5"}, {"StationID", "OR"}}),
                     row(QStringLiteral("Patient_Data.tbOutPatient"),
                         {{"IDNum", "V3"}, {"HospNum", "H1"}, {"StationID", "ER"}}),
                     row(QStringLiteral("Patient_Data.tbOutPatient"),
                         {{"IDNum", "V4"}, {"HospNum", "H3"}, {"StationID", "ER"}}),
                     row(QStringLiteral("Inventory.tbPharmaRx"), {{"IdNum", "A2"}, {"MarkedBy", "1001"}})});
        // A default QVariant is a null. Null, a blank and an empty string must all count as an
        // open status: R01 has null, R02 " " and R03 "". Used as the type, as in R08 and R12, the
        // null leaves open which kind of patient the line is for.
        const QVariant open;
        // R01 and R02 are of one patient and one station, so they fold into a single row, which
        // takes its place from the earlier hour, 9, and its STAT star from R02. The hours are
        // chosen so that order of arrival differs from order by number. R04 and R11 are early but
        // served, so they would show up near the top if the status were ignored.
        insert(c(), {item("PARA500"), line("R01", "A1", "2W", 9, 0, open, "I"),
                     line("R02", "A1", "2W", 10, 1, " ", "I"), line("R03", "A2", "3E", 8, 0, "", "I"),
                     line("R04", "A3", "2W", 7, 0, "P", "I"), line("R05", "A3", "2W", 7, 0, "C", "I"),
                     line("R06", "A3", "2W", 7, 0, open, "I", "LB"),
                     line("R07", "A1", "3E", 11, 0, open, "I"), line("R08", "A4", "2W", 6, 0, open, open),
                     line("R09", "V1", "ER", 11, 0, open, "O"), line("R10", "V2", "OR", 5, 0, open, "O"),
                     line("R11", "V3", "ER", 5, 0, "P", "O"), line("R12", "V4", "ER", 12, 1, open, open)});
        // A2 has two standing orders, with null and empty status, and must still give one row. The
        // oldest order decides the place when sorted by first order: A2's U2 is six days old and
        // A1's U1 two, so A2 comes before A1. U4 is the oldest of all but has status "R".
        insert(c(), {order("U1", "A1", "2W", 2, open), order("U2", "A2", "3E", 6, open),
                     order("U3", "A2", "3E", 1, ""), order("U4", "A3", "2W", 9, "R"),
                     order("U5", "A4", "2W", 3, open)});
    }

private Q_SLOTS:
    // Runs once for the class. Creating the database here and only resetting it in init() means
    // the cases share one connection owner instead of building a database each.
    void initTestCase() {
        tdb = std::make_unique<TestDatabase>();
        hospitaldb::registerProcedures();
    }
    void init() {
        // The reset must come before requests(), which inserts the same fixed numbers every time.
        // Qt Test calls init() for each data row as well, so a line that one case serves or
        // cancels is open again for the next.
        tdb->reset();
        requests();
    }
    // Drops the database at the end of the run instead of leaving it to the destruction of the
    // test object. After this tdb is null and c() must not be called.
    void cleanupTestCase() { tdb.reset(); }

    // ---- The lists of patients with open requests.

    void pendingLists_data() {
        // In the cases below kind 2 goes with an empty station and lists every station, while kind
        // 1 keeps to the station named. Sort 0 is by number, 1 by first request and 2 by name. The
        // class letter chooses in-patients ("I") or out-patients ("O").
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QString>("station");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("sort");
        QTest::addColumn<QString>("patients");
        QTest::addColumn<QStringList>("rows");
        const QString pending = QStringLiteral("Inventory.dbo.Pharma_PatientListPending");
        const QString er = QStringLiteral("Inventory..Pharma_PatientListPending_ER");
        // Served, cancelled and other departments' lines never show; a
        // patient two stations asked for comes once per station; a line
        // that does not say whose it is shows in the list of its patient.
        QTest::newRow("in-patients, by number")
            << pending << "" << 2 << 0 << "I" << QStringList{"A1@2W", "A1@3E", "A2@3E", "A4@2W"};
        // The earliest open line of each patient and station decides: A4 at 6 (R08), A2 at 8
        // (R03), A1 on 2W at 9 (R01, not R02 at 10), A1 on 3E at 11 (R07).
        QTest::newRow("in-patients, first in first out")
            << pending << "" << 2 << 1 << "I" << QStringList{"A4@2W", "A2@3E", "A1@2W", "A1@3E"};
        // Bautista, Cruz, Santos: the last name rules, so A2 leads and A4 comes before A1. The two
        // rows of Santos tie on the name and are expected with 2W before 3E.
        QTest::newRow("in-patients, by name")
            << pending << "" << 2 << 2 << "I" << QStringList{"A2@3E", "A4@2W", "A1@2W", "A1@3E"};
        // Expects exactly the rows of the first case, so the class letter has to be matched
        // without regard to case on either backend.
        QTest::newRow("in-patients, class in small letters")
            << pending << "" << 2 << 0 << "i" << QStringList{"A1@2W", "A1@3E", "A2@3E", "A4@2W"};
        QTest::newRow("ward 2W") << pending << "2W" << 1 << 0 << "I" << QStringList{"A1@2W", "A4@2W"};
        // The ward is the station that asked, not the one the patient lies on: A1 is admitted on
        // 2W but belongs in this list through R07, which 3E sent.
        QTest::newRow("ward 3E") << pending << "3E" << 1 << 0 << "I" << QStringList{"A1@3E", "A2@3E"};
        // OR does have an open line, R10, but it is of the out-patient V2. The in-patient list of
        // that station must therefore be empty.
        QTest::newRow("a ward without requests") << pending << "OR" << 1 << 0 << "I" << QStringList{};
        QTest::newRow("out-patients")
            << pending << "" << 2 << 0 << "O" << QStringList{"V1@ER", "V2@OR", "V4@ER"};
        // V2 at 5 (R10), V1 at 11 (R09), V4 at 12 (R12). V4's line is STAT and still comes last,
        // so the mark does not move a patient up.
        QTest::newRow("out-patients, first in first out")
            << pending << "" << 2 << 1 << "O" << QStringList{"V2@OR", "V1@ER", "V4@ER"};
        QTest::newRow("out-patients of one station")
            << pending << "ER" << 1 << 0 << "O" << QStringList{"V1@ER", "V4@ER"};
        // V2@OR is missing here though kind 2 asks for every station, which is what sets this list
        // apart from the general out-patient list. V4 is in it in spite of its untyped line.
        QTest::newRow("emergency room") << er << "" << 2 << 0 << "O" << QStringList{"V1@ER", "V4@ER"};
        // Aquino (V4) sorts before Garcia (V1), the reverse of the order by number in the case
        // above.
        QTest::newRow("emergency room, by name")
            << er << "" << 2 << 2 << "O" << QStringList{"V4@ER", "V1@ER"};
    }
    void pendingLists() {
        QFETCH(QString, procedure);
        QFETCH(QString, station);
        QFETCH(int, kind);
        QFETCH(int, sort);
        QFETCH(QString, patients);
        QFETCH(QStringList, rows);
        // The arguments go by position: station, an argument left empty throughout these tests,
        // kind, sort and class letter.
        const db::Recordset rs = c().call(procedure, {station, QString(), kind, sort, patients});
        QCOMPARE(patientsAndStations(rs), rows);
        // Checked for the empty list as well: a call that finds nobody must still return all nine
        // columns, since readers address them by position.
        QCOMPARE(rs.fieldCount(), 9);
    }

    // The columns the main window reads by position.
    void pendingListColumns() {
        // Sorted by number, the rows are A1 for 2W, A1 for 3E, A2 for 3E and A4 for 2W. Each
        // expected list below follows that order, which is why H1 and its values appear twice.
        const db::Recordset in = c().call(QStringLiteral("Inventory.dbo.Pharma_PatientListPending"),
                                          {QString(), QString(), 2, 0, "I"});
        QCOMPARE(column(in, 0), (QStringList{"H1", "H1", "H2", "H6"}));
        QCOMPARE(column(in, 2),
                 (QStringList{"Santos, Ana M", "Santos, Ana M", "Bautista, Jose M", "Cruz, Juan M"}));
        // The room is that of the admission, so A1 shows 201 in the row 3E asked for too. A2's
        // mark in tbPharmaRx puts "(RX)-" in front of its room.
        QCOMPARE(column(in, 3), (QStringList{"201", "201", "(RX)-305", "212"}));
        // This is the name of the asking station, so unlike the room it differs between the two
        // rows of A1.
        QCOMPARE(column(in, 4), (QStringList{"West", "East", "East", "West"}));
        QCOMPARE(column(in, 6), (QStringList{"", "", "BILLED", ""}));
        // The STAT star belongs to the row and not to the patient: R02 was sent by 2W, so the row
        // of A1 for 3E stays without one.
        QCOMPARE(column(in, 7), (QStringList{"*", "", "", ""}));
        // The rows are V1, V2 and V4. Visits have no room, so each shows "OPD" in that column, and
        // the star in the last row comes from V4's STAT line R12.
        const db::Recordset out = c().call(QStringLiteral("Inventory.dbo.Pharma_PatientListPending"),
                                           {QString(), QString(), 2, 0, "O"});
        QCOMPARE(column(out, 3), (QStringList{"OPD", "OPD", "OPD"}));
        QCOMPARE(column(out, 6), (QStringList{"", "", ""}));
        QCOMPARE(column(out, 7), (QStringList{"", "", "*"}));
    }

    // A name with parts not on file is listed as the parts that are, each
    // missing part empty and the separators kept, in the request and the
    // unit-dose lists alike.
    void namesWithPartsMissing_data() {
        // The name parts are QVariants because a null and an empty string are separate cases here;
        // as QString columns the difference could not be stored in the database.
        QTest::addColumn<QVariant>("last");
        QTest::addColumn<QVariant>("first");
        QTest::addColumn<QVariant>("middle");
        QTest::addColumn<QString>("listed");
        const QVariant none;
        QTest::newRow("whole") << QVariant("Reyes") << QVariant("Ana") << QVariant("B") << "Reyes, Ana B";
        // The separators ", " and " " are fixed, so a missing middle name leaves a trailing blank.
        // With nothing on file they are all that remains: a comma and two blanks.
        QTest::newRow("no middle name") << QVariant("Reyes") << QVariant("Ana") << none << "Reyes, Ana ";
        QTest::newRow("an empty middle name")
            << QVariant("Reyes") << QVariant("Ana") << QVariant("") << "Reyes, Ana ";
        // In SQL, joining text to a null with || gives null, so one missing part could blank the
        // whole name. The cases drop each part in turn to show that the others survive.
        QTest::newRow("no first name") << QVariant("Reyes") << none << QVariant("B") << "Reyes,  B";
        QTest::newRow("no last name") << none << QVariant("Ana") << QVariant("B") << ", Ana B";
        QTest::newRow("nothing on file") << none << none << none << ",  ";
    }
    void namesWithPartsMissing() {
        QFETCH(QVariant, last);
        QFETCH(QVariant, first);
        QFETCH(QVariant, middle);
        QFETCH(QString, listed);
        // A9 gets both an open request line and a standing order, so the same person must appear
        // in the request lists and in the unit-dose list.
        insert(c(),
               {row(QStringLiteral("Patient_Data.tbMaster"),
                    {{"HospNum", "H9"}, {"LastName", last}, {"FirstName", first}, {"MiddleName", middle}}),
                row(QStringLiteral("Patient_Data.tbPatient"),
                    {{"IDNum", "A9"}, {"HospNum", "H9"}, {"StationID", "3E"}, {"RoomID", "309"}}),
                line("R30", "A9", "3E", 9, 0, QVariant(), "I"), order("U9", "A9", "3E", 1, QVariant())});
        // Column 1 holds the patient number and column 2 the name in both kinds of list, so one
        // helper serves both. The fixed text returned for an absent row keeps "not in the list"
        // apart from a name that came out empty.
        const auto nameOfA9 = [](const db::Recordset& rs) {
            for (int r = 0; r < rs.recordCount(); ++r)
                if (rs.value(r, 1).toString() == QLatin1String("A9")) return rs.value(r, 2).toString();
            return QStringLiteral("(not listed)");
        };
        // Sort 2 orders by the name itself, so nulls in it must neither drop the row nor change
        // its text. Kind means the opposite in the two procedures: all stations is 2 for the
        // pending list and 1 for the unit-dose list.
        for (int sort : {0, 2}) {
            QCOMPARE(nameOfA9(c().call(QStringLiteral("Inventory.dbo.Pharma_PatientListPending"),
                                       {QString(), QString(), 2, sort, "I"})),
                     listed);
            QCOMPARE(nameOfA9(c().call(QStringLiteral("Inventory.dbo.Pharma_ListUnitDosePatients"),
                                       {QString(), 1, sort})),
                     listed);
        }
        // Kind 1 with a station asks for one ward only, a separate case of the procedure that has
        // to write the name in the same way.
        QCOMPARE(nameOfA9(c().call(QStringLiteral("Inventory.dbo.Pharma_PatientListPending"),
                                   {QStringLiteral("3E"), QString(), 1, 0, "I"})),
                 listed);
    }

    // An open line of an item the item master does not know shows on the
    // request screen, where it is changed or cancelled, so it keeps its
    // patient in the lists and the indicators' counts until then, as any
    // open line does.  (Once left out, while the screen passed it over:
    // nobody could settle it.)
    void unknownItemLines() {
        // The count is read by its column name, reqCount, and for the department PH alone.
        const auto count = [this](const char* procedure) {
            return c().call(QString::fromLatin1(procedure), {"PH"}).number(QStringLiteral("reqCount"));
        };
        const auto inPatients = [this] {
            return patientsAndStations(c().call(QStringLiteral("Inventory.dbo.Pharma_PatientListPending"),
                                                {QString(), QString(), 2, 0, "I"}));
        };
        const auto outPatients = [this] {
            return patientsAndStations(c().call(QStringLiteral("Inventory.dbo.Pharma_PatientListPending"),
                                                {QString(), QString(), 2, 0, "O"}));
        };
        // Taken after the fixture is in place, so the checks compare differences and do not depend
        // on how many lines the fixture holds.
        const double before = count("Inventory.PharmaCsr_Check_Communication_In_Count");
        // VITB1X is never inserted as an item. A5 is a new admission and V3's own fixture line R11
        // is already served, so each can enter its list only through the line added here.
        insert(c(), {row(QStringLiteral("Patient_Data.tbPatient"),
                         {{"IDNum", "A5"}, {"HospNum", "H1"}, {"StationID", "2W"}}),
                     row(QStringLiteral("Station.tbNurseCommunicationFile"), {{"RequestNum", "R20"},
                                                                              {"IDNum", "A5"},
                                                                              {"ItemID", "VITB1X"},
                                                                              {"StationID", "2W"},
                                                                              {"DepartmentID", "PH"},
                                                                              {"PatientType", "I"}}),
                     row(QStringLiteral("Station.tbNurseCommunicationFile"), {{"RequestNum", "R21"},
                                                                              {"IDNum", "V3"},
                                                                              {"ItemID", "VITB1X"},
                                                                              {"StationID", "ER"},
                                                                              {"DepartmentID", "PH"},
                                                                              {"PatientType", "O"}})});
        QVERIFY(inPatients().contains(QStringLiteral("A5@2W")));
        // Two lines were added but the count rises by one: R20 is an in-patient's and R21 an
        // out-patient's, and this indicator counts the in-patient side.
        QCOMPARE(count("Inventory.PharmaCsr_Check_Communication_In_Count"), before + 1);
        QVERIFY(outPatients().contains(QStringLiteral("V3@ER")));
        // Cancelled on the screen, it leaves them.
        c().execute(
            QStringLiteral("UPDATE Station.tbNurseCommunicationFile SET RecordStatus = 'C' WHERE "
                           "RequestNum IN ('R20', 'R21')"));
        QVERIFY(!inPatients().contains(QStringLiteral("A5@2W")));
        // Back at the starting value, so the cancelled line has left the indicator as well as the
        // list.
        QCOMPARE(count("Inventory.PharmaCsr_Check_Communication_In_Count"), before);
        QVERIFY(!outPatients().contains(QStringLiteral("V3@ER")));
    }

    // A line served after the list was read leaves the next list.
    void servingTheLastOpenLineEmptiesTheList() {
        // This touches R09, R11 and R12, the pharmacy's lines at ER. With R09 and R12 served, V1
        // and V4 have nothing open left. V2 stays open at OR, which the emergency list does not
        // show.
        c().execute(QStringLiteral("UPDATE Station.tbNurseCommunicationFile SET RecordStatus = 'P' WHERE "
                                   "StationID = ? AND DepartmentID = 'PH'"),
                    {QStringLiteral("ER")});
        // Kind and sort are passed as text here, "2" and "0", where the cases above pass numbers;
        // the procedure must accept both.
        const db::Recordset rs = c().call(QStringLiteral("Inventory..Pharma_PatientListPending_ER"),
                                          {QString(), QString(), "2", "0", "O"});
        QCOMPARE(rs.recordCount(), 0);
        // Column count is checked separately because an empty result must keep its shape for
        // readers that go by position.
        QCOMPARE(rs.fieldCount(), 9);
    }

    // ---- The unit-dose lists.

    void unitDoseLists_data() {
        // For this procedure kind 1 lists all stations and kind 2 the one named, the reverse of
        // the pending list. A null sort stands for the order by number.
        QTest::addColumn<QString>("station");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QVariant>("sort");
        QTest::addColumn<QStringList>("rows");
        // Discontinued orders and discharged patients never show.
        QTest::newRow("all, by number") << "" << 1 << QVariant() << QStringList{"A1@2W", "A2@3E"};
        // A2's oldest order is six days old and A1's two. A2's newer order U3, one day old, would
        // put it last if the latest order counted.
        QTest::newRow("all, first ordered first") << "" << 1 << QVariant(1) << QStringList{"A2@3E", "A1@2W"};
        QTest::newRow("all, by name") << "" << 1 << QVariant(2) << QStringList{"A2@3E", "A1@2W"};
        QTest::newRow("station 2W") << "2W" << 2 << QVariant() << QStringList{"A1@2W"};
        QTest::newRow("station 3E") << "3E" << 2 << QVariant() << QStringList{"A2@3E"};
        QTest::newRow("a station without orders") << "OR" << 2 << QVariant() << QStringList{};
    }
    void unitDoseLists() {
        QFETCH(QString, station);
        QFETCH(int, kind);
        QFETCH(QVariant, sort);
        QFETCH(QStringList, rows);
        const db::Recordset rs =
            c().call(QStringLiteral("Inventory.dbo.Pharma_ListUnitDosePatients"), {station, kind, sort});
        // One row for each patient, however many orders there are: A2 has U2 and U3 and appears
        // once.
        QCOMPARE(patientsAndStations(rs), rows);
    }

    void unitDoseColumns() {
        // The rows are A1 and A2. Column 3 is the room as displayed, with A2's "(RX)-" mark, while
        // column 4 is the bare room number, so code that needs the room itself must take column 4.
        const db::Recordset rs =
            c().call(QStringLiteral("Inventory.dbo.Pharma_ListUnitDosePatients"), {QString(), 1, QVariant()});
        QCOMPARE(column(rs, 3), (QStringList{"201", "(RX)-305"}));
        QCOMPARE(column(rs, 4), (QStringList{"201", "305"}));
        QCOMPARE(column(rs, 6), (QStringList{"", "BILLED"}));
        // The bare room is also fixed by name, so moving or renaming the column fails here even if
        // its values stay the same.
        QCOMPARE(rs.fieldName(4), QStringLiteral("RoomID"));
    }

    // ---- Name searches by first letters.

    // Out-patients named so that letter case, wildcards and the ends of the
    // range show: the search is by the first name, its order is the name
    // without regard to case, then the last name.  Where a "%" or "_" meets
    // a letter the backends sort them apart, so those lists are compared as
    // sets.
    void nameSearch_data() {
        // The flag "ordered" tells the test whether the order of the rows counts. It is false
        // where names with "%" or "_" stand beside names with letters.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("found");
        QTest::addColumn<bool>("ordered");
        QTest::newRow("any case") << "ana" << QStringList{"ana a", "Ana b", "ANABEL c"} << true;
        QTest::newRow("capitals") << "ANAB" << QStringList{"ANABEL c"} << true;
        QTest::newRow("a whole name") << "Ana" << QStringList{"ana a", "Ana b", "ANABEL c"} << true;
        QTest::newRow("one letter") << "a" << QStringList{"A%na d", "ana a", "Ana b", "ANABEL c", "A_na e"}
                                    << false;
        // Taken as a LIKE pattern, "a_" would match any name with a letter after the A, such as
        // "ana". Only the name that really has an underscore there may be found.
        QTest::newRow("an underscore is a letter") << "a_" << QStringList{"A_na e"} << true;
        // As a LIKE pattern this would find all five names in A; as plain letters it finds one.
        QTest::newRow("a per cent is a letter") << "A%" << QStringList{"A%na d"} << true;
        // The C++ literal is the two characters b and backslash. A search that used the backslash
        // as its escape character without doubling it would miss this name.
        QTest::newRow("a backslash is a letter") << "b\\" << QStringList{"B\\o f"} << true;
        // The typed text must be a beginning of the name and not the other way round: ANABEL is a
        // beginning of "anabella" and is still not found.
        QTest::newRow("longer than any name") << "anabella" << QStringList{} << true;
        QTest::newRow("after the last name") << "zz" << QStringList{} << true;
        // An empty prefix fits every first name on file, including the empty one, which shows as "
        // g".
        QTest::newRow("nothing typed")
            << "" << QStringList{" g", "A%na d", "ana a", "Ana b", "ANABEL c", "A_na e", "B\\o f", "Zoe h"}
            << false;
    }
    void nameSearch() {
        QFETCH(QString, typed);
        QFETCH(QStringList, found);
        QFETCH(bool, ordered);
        // Clears what init() put in, so that Ana, Aquino and the others do not mix with the people
        // listed here.
        tdb->reset();
        const QList<QPair<QString, QString>> people{{"ana", "a"},  {"Ana", "b"},  {"ANABEL", "c"},
                                                    {"A%na", "d"}, {"A_na", "e"}, {"B\\o", "f"},
                                                    {"", "g"},     {"Zoe", "h"}};
        int n = 0;
        for (const auto& [first, last] : people) {
            // This line must come first in the loop because it advances n; the visit number below
            // then uses the same value, giving P1 with V1, P2 with V2 and so on.
            const QString hosp = QStringLiteral("P%1").arg(++n);
            insert(c(), {row(QStringLiteral("Patient_Data.tbMaster"),
                             {{"HospNum", hosp}, {"FirstName", first}, {"LastName", last}}),
                         row(QStringLiteral("Patient_Data.tbOutPatient"),
                             {{"IDNum", QStringLiteral("V%1").arg(n)}, {"HospNum", hosp}})});
        }
        // A person without a first name is not found, not even with nothing typed.
        insert(c(), {row(QStringLiteral("Patient_Data.tbMaster"), {{"HospNum", "P0"}, {"LastName", "x"}}),
                     row(QStringLiteral("Patient_Data.tbOutPatient"), {{"IDNum", "V0"}, {"HospNum", "P0"}})});
        // The first argument picks the kind of patient: 4 searches visits, and 3, in
        // nameSearchOfInPatients(), admissions. Column 3 of the result is the first name and
        // column 2 the last, hence the order in which the loop reads them.
        const db::Recordset rs =
            c().call(QStringLiteral("Inventory..Pharma_CashAssessmentInfo"), {4, 1, typed});
        QStringList names;
        for (int r = 0; r < rs.recordCount(); ++r)
            names << rs.value(r, 3).toString() + QLatin1Char(' ') + rs.value(r, 2).toString();
        // Sorting both sides by the same rule makes this a comparison of contents that no longer
        // depends on the backend's collation. Missing or repeated rows still fail it.
        if (!ordered) {
            names.sort();
            found.sort();
        }
        QCOMPARE(names, found);
    }

    // In-patients are the admissions not discharged; a person admitted
    // twice comes with each current admission, by admission number.
    void nameSearchOfInPatients() {
        // A0 is a second current admission of Ana Santos, added after A1 but with a lower number,
        // so the expected "A0", "A1" proves order by number and not by insertion.
        insert(c(), row(QStringLiteral("Patient_Data.tbPatient"),
                        {{"IDNum", "A0"}, {"HospNum", "H1"}, {"StationID", "2W"}}));
        // "j" fits Jose (A2) and Juan (A4). A4 was discharged a day ago, which leaves A2.
        const db::Recordset rs =
            c().call(QStringLiteral("Inventory..Pharma_CashAssessmentInfo"), {3, 1, "j"});
        QCOMPARE(column(rs, 0), QStringList{"A2"});
        QCOMPARE(column(c().call(QStringLiteral("Inventory..Pharma_CashAssessmentInfo"), {3, 1, "ana"}), 0),
                 (QStringList{"A0", "A1"}));
        // The same letters among the visits find Ana's V3 and neither of her admissions.
        QCOMPARE(column(c().call(QStringLiteral("Inventory..Pharma_CashAssessmentInfo"), {4, 1, "ana"}), 0),
                 QStringList{"V3"});
    }

    // The sales differ in letter case and in where the name stands. "Mendez" parts from "mendoza"
    // at the fifth letter and "Ramos_Mendoza" only contains it, so three of the five are found:
    // the search is by beginning and ignores case.
    void cashSaleSearch() {
        auto sale = [](const char* slip, const char* buyer, int daysBack) {
            return row(QStringLiteral("Inventory.tbPharmaCashStockCard"), {{"CISlip", slip},
                                                                           {"ItemID", "PARA500"},
                                                                           {"PatientName", buyer},
                                                                           {"TransDate", day(-daysBack, 9)}});
        };
        insert(c(), {sale("OR1", "Mendoza, Jose", 3), sale("OR2", "MENDOZA, ANA", 1),
                     sale("OR3", "Mendez, Rey", 2), sale("OR4", "mendoza, li", 1),
                     sale("OR5", "Ramos_Mendoza, X", 0)});
        const db::Recordset rs =
            c().call(QStringLiteral("Inventory..Pharma_SearchCashTransbyName"), {"mendoza", "PH"});
        // The latest first, then by slip.
        QCOMPARE(column(rs, 0), (QStringList{"OR2", "OR4", "OR1"}));
        // OR2 and OR4 were both sold one day back and tie on the date, so the slip number decides
        // between them. OR1, three days back, comes last.
        QCOMPARE(column(rs, 4), (QStringList{"03/08/2026", "03/08/2026", "03/06/2026"}));
        QCOMPARE(column(rs, 5), (QStringList{"CASH", "CASH", "CASH"}));
    }

    // The cash assessment lists: one row per assessment, its lines summed.
    // The paid list shows the receipt (dispensed mark, number, cashier), the
    // unpaid and revoked lists the hospital number and who assessed or
    // revoked it; a revoked assessment is never paid, a paid one never unpaid.
    void assessmentLists_data() {
        // The number chooses the list within its procedure. For the paid procedure 1 is today and
        // 2 earlier days; for the other one 1 is unpaid today, 3 revoked today and 4 revoked
        // before today.
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<int>("list");
        QTest::addColumn<QStringList>("rows");
        const QString paid = QStringLiteral("Inventory.dbo.Pharma_PaidAssessmentList");
        const QString unpaid = QStringLiteral("Inventory.dbo.Pharma_AssessmentList");
        // PH3 has two lines, 1000.25 and 250.25, which make one row of 1,250.50. One processed
        // line is enough for the star, as only the second has a ProcessedDate. Lim's patient cell
        // is empty because that assessment names no IdNum.
        QTest::newRow("paid today") << paid << 1
                                    << QStringList{
                                           "*|OR9|Cruz, Juan|A1|03/09/2026 02:05 PM|1,250.50|CASH1|PH3",
                                           "|OR8|Lim, Li||03/09/2026 09:00 AM|10.00|CASH2|PH2"};
        QTest::newRow("paid before") << paid << 2
                                     << QStringList{"|OR7|Ong, Al||03/08/2026 12:00 PM|5.00|CASH1|PH1"};
        QTest::newRow("unpaid today")
            << unpaid << 1 << QStringList{"PH5|Tan, Bo|V2|H5|03/09/2026 10:00 AM|3.00|1001"};
        // Today begins at midnight.
        QTest::newRow("revoked today") << unpaid << 3
                                       << QStringList{"PH4|Uy, Cy||H4|03/09/2026 08:30 AM|7.00|2001",
                                                      "PH6|Go, Di||H6|03/09/2026 12:00 AM|2.00|2001"};
        // PH7 was revoked one second before midnight, so it belongs to yesterday, while PH6,
        // revoked at midnight exactly, is in today's list. The boundary is therefore included in
        // today.
        QTest::newRow("revoked before")
            << unpaid << 4 << QStringList{"PH7|Sy, Ed||H7|03/08/2026 11:59 PM|4.00|2001"};
    }
    void assessmentLists() {
        QFETCH(QString, procedure);
        QFETCH(int, list);
        QFETCH(QStringList, rows);
        // The map is taken by value, so each call adds the common columns to its own copy. These
        // inserts overwrite keys of the same name, which is why the assessment date has a check in
        // front of it.
        auto a = [](const char* ref, const char* buyer, double amount, QVariantMap more) {
            more.insert(QStringLiteral("RefNum"), ref);
            more.insert(QStringLiteral("RevenueID"), "PH");
            more.insert(QStringLiteral("PatientName"), buyer);
            more.insert(QStringLiteral("Amount"), amount);
            // Without a date of its own an assessment is dated yesterday at 8. Only PH5 passes
            // one, for today at 10, and it is the sole row of the unpaid list of today.
            if (!more.contains(QStringLiteral("AssessDate")))
                more.insert(QStringLiteral("AssessDate"), day(-1, 8));
            return row(QStringLiteral("Billing.tbCashAssessment"), more);
        };
        insert(c(),
               {a("PH1", "Ong, Al", 5, {{"ORNumber", "OR7"}, {"PaidDate", day(-1, 12)}, {"PaidBy", "CASH1"}}),
                a("PH2", "Lim, Li", 10, {{"ORNumber", "OR8"}, {"PaidDate", day(0, 9)}, {"PaidBy", "CASH2"}}),
                a("PH3", "Cruz, Juan", 1000.25,
                  {{"ORNumber", "OR9"}, {"PaidDate", day(0, 14, 5)}, {"PaidBy", "CASH1"}, {"IdNum", "A1"}}),
                a("PH3", "Cruz, Juan", 250.25,
                  {{"ORNumber", "OR9"},
                   {"PaidDate", day(0, 14, 5)},
                   {"PaidBy", "CASH1"},
                   {"IdNum", "A1"},
                   {"ProcessedDate", day(0, 15)}}),
                a("PH4", "Uy, Cy", 7,
                  {{"Status", "R"}, {"RevokeDate", day(0, 8, 30)}, {"RevokedBy", "2001"}, {"HospNum", "H4"}}),
                a("PH6", "Go, Di", 2,
                  {{"Status", "R"}, {"RevokeDate", day(0, 0)}, {"RevokedBy", "2001"}, {"HospNum", "H6"}}),
                a("PH7", "Sy, Ed", 4,
                  {{"Status", "R"},
                   {"RevokeDate", day(0, 0).addSecs(-1)},
                   {"RevokedBy", "2001"},
                   {"HospNum", "H7"}}),
                a("PH5", "Tan, Bo", 3,
                  {{"AssessDate", day(0, 10)}, {"UserID", "1001"}, {"IdNum", "V2"}, {"HospNum", "H5"}})});
        // The list number is the only argument; which days count as today or before is worked out
        // from the fixture's current day and not passed in.
        const db::Recordset rs = c().call(procedure, {list});
        QCOMPARE(rowTexts(rs), rows);
    }

    // The patients with open transcribed orders to the pharmacy: one row a
    // patient, by name (sort 1) or as the orders came, the admission's room
    // unless an order names one, billed admissions marked.
    void transcriptionNotes_data() {
        QTest::addColumn<int>("sort");
        QTest::addColumn<QStringList>("rows");
        // T1 names the room "2W-B", which replaces the admission's 201 even though the later T3
        // names none. The final bar stands before an empty address. Bautista's order has no room,
        // so the admission's 305 shows, here without the "(RX)-" of the other lists.
        const QString santos = QStringLiteral("H1|A1|Santos, Ana M|2W-B|West|2W||Dr. Reyes|");
        const QString bautista = QStringLiteral("H2|A2|Bautista, Jose M|305|East|3E|BILLED|Dr. Lim|");
        QTest::newRow("by name") << 1 << QStringList{bautista, santos};
        // Santos has orders from three days ago and from today, Bautista one from yesterday.
        // Santos comes first, so the earliest order of a patient decides the place.
        QTest::newRow("as they came") << 0 << QStringList{santos, bautista};
    }
    void transcriptionNotes() {
        QFETCH(int, sort);
        QFETCH(QStringList, rows);
        // Kind and department are filled in only where the caller gave none. Without these checks
        // the defaults would overwrite the "R" of T6 and the "LB" of T5, and both would turn into
        // orders the list must show.
        auto note = [](const char* number, const char* id, int daysBack, QVariantMap more) {
            more.insert(QStringLiteral("RequestNum"), number);
            more.insert(QStringLiteral("IdNum"), id);
            if (!more.contains(QStringLiteral("Kind"))) more.insert(QStringLiteral("Kind"), "T");
            if (!more.contains(QStringLiteral("DepartmentID")))
                more.insert(QStringLiteral("DepartmentID"), "PH");
            more.insert(QStringLiteral("RequestDate"), day(-daysBack, 8));
            return row(QStringLiteral("Inventory.tbInvPrescription"), more);
        };
        // T1 and T3 fold into the one row of A1. T4 is served, T5 goes to another department and
        // T6 is of another kind, so A3 and A4 must not appear.
        insert(c(), {note("T1", "A1", 3, {{"RoomID", "2W-B"}, {"RequestedBy", "Dr. Reyes"}}),
                     note("T2", "A2", 1, {{"RequestedBy", "Dr. Lim"}}),
                     note("T3", "A1", 0, {{"RequestedBy", "Dr. Reyes"}}),
                     note("T4", "A3", 2, {{"RecordStatus", "P"}}),
                     note("T5", "A4", 2, {{"DepartmentID", "LB"}}), note("T6", "A3", 2, {{"Kind", "R"}})});
        const db::Recordset rs =
            c().call(QStringLiteral("Inventory.dbo.Pharma_PatientTranscription"), {"PH", sort});
        // The headings are part of the result the procedure promises, so their wording and order
        // are fixed along with the rows.
        QCOMPARE(rs.fieldNames(), QStringList({"Hosp. #", "Adm. #", "Patient Name", "Room", "Station",
                                               "StationID", "Billed", "Requested By", "Address"}));
        QCOMPARE(rowTexts(rs), rows);
    }

    // The revoked list shown again and again keeps the server's plan: on a
    // counter of many assessments and few revoked a plan for the days asked
    // looks cheaper than one for any days, and a server that plans each
    // showing afresh spends more on the plan than on the rows.
    void theRevokedListShownAgainKeepsItsPlan() {
        // QSKIP leaves the function at once, so none of the 4000 lines below are built on SQLite.
        if (testsupport::backend() != db::Backend::PostgreSQL)
            QSKIP("SQLite keeps a prepared statement's plan");
        QList<QVariantMap> lines;
        // The assessment dates are spread over 700 days by the remainder, so the table looks like
        // a counter with a long history and not like one busy day.
        for (int i = 0; i < 4000; ++i) {
            QVariantMap line{{"RefNum", QStringLiteral("PH%1").arg(10000 + i)},
                             {"RevenueID", "PH"},
                             {"PatientName", "Ong, Al"},
                             {"Amount", 5.0},
                             {"AssessDate", day(-1 - i % 700, 8)}};
            // One revoked of late, two long ago.
            if (i < 3) {
                line.insert(QStringLiteral("Status"), "R");
                line.insert(QStringLiteral("RevokeDate"), day(i == 0 ? -2 : -300 - i, 9));
            }
            lines << row(QStringLiteral("Billing.tbCashAssessment"), line);
        }
        insert(c(), lines);
        // Gives the planner current statistics on the lines just inserted; without them its choice
        // would rest on a table it has not measured yet. It runs on the owner's connection because
        // PostgreSQL lets a table's owner, not any user, analyze it.
        tdb->owner().execute(QStringLiteral("ANALYZE Billing.tbCashAssessment"));
        QList<int> listed;
        // The pattern picks the revoked list's statement out of whatever else the connection runs.
        // The callback performs one showing and records its row count, which proves that the
        // statement really ran and found something.
        const QStringList plans = testsupport::plansOfShowing(
            *tdb, QStringLiteral("%tbCashAssessment a %RevokeDate >=%"), [&](db::Connection& workstation) {
                listed << workstation.call(QStringLiteral("Inventory.dbo.Pharma_AssessmentList"), {4})
                              .recordCount();
            });
        // Twelve showings with one row each. They match the twelve runs counted in the plans
        // below, 5 and 7.
        QCOMPARE(listed, QList<int>(12, 1));
        // The first five runs are planned for their values whatever the
        // statement; from then on the plan for any value is kept.
        QCOMPARE(plans, QStringList{"5 custom, 7 kept"});
    }

    // The stored forms the lists read by the thousand are written as the
    // general way writes them.
    void listedTimesAreWrittenAsTheGeneralWayWritesThem_data() {
        // Mixes the usual stored text with the forms a quick reader could get wrong: noon and the
        // hour after midnight, where a 12-hour clock writes 12, a day without a time, impossible
        // days and hours, a typed value, a null and plain text.
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("afternoon") << QVariant(QStringLiteral("2026-03-07 14:05:09"));
        QTest::newRow("noon") << QVariant(QStringLiteral("2026-03-07 12:00:00"));
        QTest::newRow("past midnight") << QVariant(QStringLiteral("2026-12-31 00:59:00"));
        QTest::newRow("a day only") << QVariant(QStringLiteral("2026-03-07"));
        // This has the right length and digits but is no real day, so checking the pattern alone
        // would not be enough; the fast form has to end up where the general one does.
        QTest::newRow("no such day") << QVariant(QStringLiteral("2026-02-30 10:00:00"));
        QTest::newRow("no such hour") << QVariant(QStringLiteral("2026-03-07 24:00:00"));
        QTest::newRow("typed") << QVariant(QDateTime(QDate(2026, 3, 7), QTime(23, 1)));
        QTest::newRow("null") << QVariant();
        QTest::newRow("text") << QVariant(QStringLiteral("soon"));
    }
    void listedTimesAreWrittenAsTheGeneralWayWritesThem() {
        QFETCH(QVariant, stored);
        // The general conversion is the measure: the value is parsed once by vb::fromDb and each
        // fast function must write the same text from the raw stored value.
        const QDateTime d = vb::fromDb(stored);
        QCOMPARE(hospitaldb::procs::slipTimeText(stored), vb::slipDateTimeText(d));
        // For a value that is no date the day must come out empty, so this line states that
        // itself; the other two compare with what the general functions write for an invalid date.
        QCOMPARE(hospitaldb::procs::dayText(stored), d.isValid() ? vb::dateText(d) : QString());
        QCOMPARE(hospitaldb::procs::timeText(stored), vb::dateTimeText(d));
    }

    void drugPickers() {
        // Each item tests one rule. AMOX250 shares its name with AMOX500 and differs by Status 1.
        // XAM1 matches by name but not by code, amx2 by code but not by name, and CO1 has "amox"
        // only in the middle. CO1 alone is also stocked under "186".
        insert(
            c(),
            {item("AMOX500", {{"ItemName", "Amoxicillin"}, {"Description", "500 mg"}, {"GenericID", "G1"}}),
             item("AMOX250", {{"ItemName", "Amoxicillin"}, {"Description", "250 mg"}, {"Status", 1}}),
             item("XAM1", {{"ItemName", "amoxil"}, {"Description", "syrup"}, {"GenericID", "G1"}}),
             item("amx2", {{"ItemName", "Zinc"}, {"Description", "tablet"}, {"GenericID", "G2"}}),
             item("CO1", {{"ItemName", "Co-amoxiclav"}, {"Description", "625 mg"}}),
             invent("AMOX500", "20", {{"StockOnHand", 5}}), invent("AMOX250", "20"), invent("XAM1", "20"),
             invent("amx2", "20"), invent("CO1", "20"), invent("CO1", "186"),
             row(QStringLiteral("Inventory.tbInvGeneric"),
                 {{"GenericID", "G1"}, {"GenericName", "Amoxicillin"}}),
             row(QStringLiteral("Inventory.tbInvGeneric"),
                 {{"GenericID", "AMG"}, {"GenericName", "Zinc sulfate"}}),
             row(QStringLiteral("Inventory.tbInvGeneric"), {{"GenericID", "G2"}, {"GenericName", "Zinc"}})});
        // By the name or the code, any case; inactive items never.
        QCOMPARE(column(DrugPicker::findItems(c(), QStringLiteral("amox"), QStringLiteral("20")), 0),
                 (QStringList{"AMOX500", "XAM1"}));
        // amx2 is found by its code alone and comes last, since the list is sorted by name:
        // Amoxicillin, amoxil, Zinc.
        QCOMPARE(column(DrugPicker::findItems(c(), QStringLiteral("AM"), QStringLiteral("20")), 0),
                 (QStringList{"AMOX500", "XAM1", "amx2"}));
        // The blanks around the typed text are ignored, and the generic narrows the three items of
        // the search above to the one filed under G2.
        QCOMPARE(column(DrugPicker::findItems(c(), QStringLiteral(" am "), QStringLiteral("20"),
                                              QStringLiteral("G2")),
                        0),
                 QStringList{"amx2"});
        // With nothing typed the stock decides what is listed: CO1 is the one item held under
        // "186".
        QCOMPARE(column(DrugPicker::findItems(c(), QString(), QStringLiteral("186")), 0), QStringList{"CO1"});
        // The order is by name without regard to case: Amoxicillin, amoxil, Co-amoxiclav, Zinc.
        // AMOX250 is stocked here too but stays out as inactive.
        QCOMPARE(column(DrugPicker::findItems(c(), QString(), QStringLiteral("20")), 0),
                 (QStringList{"AMOX500", "XAM1", "CO1", "amx2"}));
        // Generics follow the same rule of name or code: G1 matches through "Amoxicillin", AMG
        // through its code, and the names set the order.
        QCOMPARE(column(DrugPicker::findGenerics(c(), QStringLiteral("am")), 0), (QStringList{"G1", "AMG"}));
        // Both names start with "Zinc", and the shorter one sorts first.
        QCOMPARE(column(DrugPicker::findGenerics(c(), QStringLiteral("zinc")), 0),
                 (QStringList{"G2", "AMG"}));
    }

    // ---- Each list through its index (SQLite plans without statistics, so
    // the plan is the statement's own).

    void eachListReadsThroughItsIndex_data() {
        // Each case is a call plus the table whose read is checked and the way it should be read.
        // A procedure may join several tables, so one call can have a case for each of them.
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QVariantList>("args");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("read");
        const QString pending = QStringLiteral("Inventory.dbo.Pharma_PatientListPending");
        // "partial": through a partial index; "range": a range of a prefix
        // index (the search's first step, so that it reads its page only).
        QTest::newRow("in-patients") << pending << QVariantList{"", "", 2, 0, "I"}
                                     << "tbNurseCommunicationFile"
                                     << "partial";
        QTest::newRow("ward") << pending << QVariantList{"3E", "", 1, 0, "I"} << "tbNurseCommunicationFile"
                              << "partial";
        QTest::newRow("out-patients")
            << pending << QVariantList{"", "", 2, 1, "O"} << "tbNurseCommunicationFile"
            << "partial";
        QTest::newRow("emergency room") << "Inventory..Pharma_PatientListPending_ER"
                                        << QVariantList{"", "", "2", "0", "O"} << "tbNurseCommunicationFile"
                                        << "partial";
        QTest::newRow("unit dose") << "Inventory.dbo.Pharma_ListUnitDosePatients"
                                   << QVariantList{"2W", 2, QVariant()} << "tbNurseUnitDose"
                                   << "partial";
        // The same call as the case before, checked for the other table it reads.
        QTest::newRow("unit-dose station")
            << "Inventory.dbo.Pharma_ListUnitDosePatients" << QVariantList{"2W", 2, QVariant()} << "tbPatient"
            << "partial";
        QTest::newRow("patient search")
            << "Inventory..Pharma_CashAssessmentInfo" << QVariantList{3, 1, "AN"} << "tbMaster"
            << "range";
        QTest::newRow("cash-sale search") << "Inventory..Pharma_SearchCashTransbyName"
                                          << QVariantList{"MEN", "PH"} << "tbPharmaCashStockCard"
                                          << "range";
        QTest::newRow("unpaid assessments")
            << "Inventory.dbo.Pharma_AssessmentList" << QVariantList{1} << "tbCashAssessment"
            << "partial";
    }
    void eachListReadsThroughItsIndex() {
        if (testsupport::backend() != db::Backend::SQLite) QSKIP("the server plans by its statistics");
        QFETCH(QString, procedure);
        QFETCH(QVariantList, args);
        QFETCH(QString, table);
        QFETCH(QString, read);
        QList<QPair<QString, db::Params>> statements;
        // The observer sees the SQL and parameters as the procedure sends them, so the plan is
        // made for the real statement and not for a copy kept in this test.
        c().setStatementObserver([&](const QString& sql, const db::Params& p) {
            statements.append({sql, p});
        });
        c().call(procedure, args);
        // Must be cleared before the plan is asked for: the queries below run on the same
        // connection and would be recorded too. The observer also refers to a local variable and
        // so must not outlive this function.
        c().setStatementObserver({});
        // The checks below explain the first statement alone, so a procedure that sent two could
        // hide an unindexed read in the second.
        QCOMPARE(statements.size(), 1);
        const QStringList plan = sqlitePlan(c(), statements.first().first, statements.first().second);
        // Each hospital database has its own sqlite_master, so the index must be looked up in the
        // one that holds the table. The cash stock card falls through to Inventory.
        const QString database = table == QLatin1String("tbPatient") || table == QLatin1String("tbMaster")
                                     ? QStringLiteral("Patient_Data")
                                 : table.startsWith(QLatin1String("tbNurse")) ? QStringLiteral("Station")
                                 : table == QLatin1String("tbCashAssessment") ? QStringLiteral("Billing")
                                                                              : QStringLiteral("Inventory");
        // The steps that read the table, by its name or an alias of it.
        const QRegularExpression step(
            QStringLiteral("^(SCAN|SEARCH) (%1\\.)?(%2|[a-z])\\b.*").arg(database, table));
        // Takes the index name from a step, as ix_tbInvMaster_ItemName_prefix from "USING INDEX
        // ix_tbInvMaster_ItemName_prefix". Reads by the integer key and indexes SQLite builds for
        // one query are worded otherwise and do not match.
        const QRegularExpression index(QStringLiteral("USING (COVERING )?INDEX (\\w+)"));
        // Set once a step has been checked. Without it a plan in which no step matches would pass,
        // as the loop would test nothing.
        bool seen = false;
        for (const QString& s : plan) {
            if (!step.match(s).hasMatch()) continue;
            const QRegularExpressionMatch m = index.match(s);
            if (!m.hasMatch()) continue;
            // A one-letter alias does not say which table it stands for, so the step pattern may
            // also let through other tables' steps. Asking for the index by name and table settles
            // it: an index of another table gives no row.
            const QString definition =
                c().scalar(QStringLiteral("SELECT sql FROM %1.sqlite_master WHERE name = ? AND tbl_name = ?")
                               .arg(database),
                           {m.captured(2), table})
                    .toString();
            // Also passes over the indexes SQLite makes itself for unique and primary keys, as
            // their stored sql is null.
            if (definition.isEmpty()) continue;
            seen = true;
            // A partial index is recognised by the WHERE in its CREATE INDEX text, the condition
            // that limits which rows it holds.
            if (read == QLatin1String("partial"))
                QVERIFY2(definition.contains(QLatin1String(" WHERE ")),
                         qPrintable(s + QLatin1String(" / ") + definition));
            else
                // The search's first read (a page read first is its own
                // step before the rest), so that it reads its page only.
                QVERIFY2(s == *std::find_if(plan.begin(), plan.end(),
                                            [](const QString& p) {
                                                // Steps of other kinds may come before the first
                                                // read, so the search passes over them. It always
                                                // finds one, because s itself begins with SCAN or
                                                // SEARCH. The remaining conditions ask for an index
                                                // named "_prefix" and for a range bounded at both
                                                // ends, as in "(ItemName>? AND ItemName<?)".
                                                return p.startsWith(QLatin1String("SCAN")) ||
                                                       p.startsWith(QLatin1String("SEARCH"));
                                            }) &&
                             s.startsWith(QLatin1String("SEARCH")) &&
                             m.captured(2).endsWith(QLatin1String("_prefix")) &&
                             s.contains(QLatin1String(">? AND ")),
                         qPrintable(plan.join(QLatin1String(" | "))));
        }
        QVERIFY2(seen, qPrintable(plan.join(QLatin1String(" | "))));
    }

    // The drug picker reads the items in the order of the name's prefix
    // index, the item's stock after: nothing typed, it reads the first page
    // of the formulary only; typed letters, the names and codes that start
    // so.
    void theDrugPickerReadsThroughItsIndexes() {
        if (testsupport::backend() != db::Backend::SQLite) QSKIP("the server plans by its statistics");
        // Returns the whole plan as one line for a given typed text. As in the test above, the
        // observer is removed before the plan is requested, so that only the picker's own
        // statements are collected.
        auto plan = [&](const QString& typed) {
            QList<QPair<QString, db::Params>> statements;
            c().setStatementObserver([&](const QString& sql, const db::Params& p) {
                statements.append({sql, p});
            });
            DrugPicker::findItems(c(), typed, QStringLiteral("20"));
            c().setStatementObserver({});
            return sqlitePlan(c(), statements.first().first, statements.first().second)
                .join(QLatin1String(" | "));
        };
        // The plan must begin with this scan: walking the name index yields the items already in
        // name order, so reading can stop once a page is full.
        const QString all = plan(QString());
        QVERIFY2(all.startsWith(QLatin1String("SCAN m USING INDEX ix_tbInvMaster_ItemName_prefix")),
                 qPrintable(all));
        // Name and code each need a range read of their own index. Ruling out SCAN anywhere in the
        // plan also covers the joined tables, so no table is read from end to end for typed
        // letters.
        const QString typed = plan(QStringLiteral("am"));
        QVERIFY2(
            typed.contains(QLatin1String("ix_tbInvMaster_ItemName_prefix (ItemName>? AND ItemName<?)")) &&
                typed.contains(QLatin1String("ix_tbInvMaster_ItemID_prefix (ItemID>? AND ItemID<?)")) &&
                !typed.contains(QLatin1String("SCAN")),
            qPrintable(typed));
    }

    // ---- The bigger demo.

    // At a larger scale the demo holds served history, yet the small
    // hospital's queues (but the two wards that grow) show the same rows.
    void theBiggerDemoKeepsTheSmallHospitalsQueues() {
        // Six lists by position: out-patients, emergency room, wards 3E and 2W, in-patients called
        // LUZ and sales to MENDOZA. The checks below pick them by index, so the order here
        // matters. The ICU is left out because its queue grows with the scale and is counted
        // separately.
        auto lists = [](db::Connection& x) {
            const QString pending = QStringLiteral("Inventory.dbo.Pharma_PatientListPending");
            return QList<QStringList>{
                patientsAndStations(x.call(pending, {QString(), QString(), 2, 0, "O"})),
                patientsAndStations(x.call(QStringLiteral("Inventory..Pharma_PatientListPending_ER"),
                                           {QString(), QString(), "2", "0", "O"})),
                patientsAndStations(x.call(pending, {"3E", QString(), 1, 0, "I"})),
                patientsAndStations(x.call(pending, {"2W", QString(), 1, 0, "I"})),
                column(x.call(QStringLiteral("Inventory..Pharma_CashAssessmentInfo"), {3, 1, "LUZ"}), 0),
                column(x.call(QStringLiteral("Inventory..Pharma_SearchCashTransbyName"), {"MENDOZA", "PH"}),
                       0)};
        };
        // Builds a demo hospital of the given scale in a new empty place, apart from the class
        // fixture, and hands its figures back through the pointers. The key and seed are the same
        // at either scale, so the scale is the only option that differs.
        auto opened = [&](int scale, QList<QStringList>* shown, int* icu, int* served) {
            const db::ConnectionSettings place = tdb->emptyPlace();
            hospitaldb::demo::Options options{
                scale, TestDatabase::cipherKey(), TestDatabase::cipherSeed(), {}};
            auto x =
                hospitaldb::create(place, [&](db::Connection& d) { hospitaldb::demo::fill(d, options); });
            *shown = lists(*x);
            *icu = x->call(QStringLiteral("Inventory.dbo.Pharma_PatientListPending"),
                           {"ICU", QString(), 1, 0, "I"})
                       .recordCount();
            *served = x->scalar(QStringLiteral("SELECT COUNT(*) FROM Station.tbNurseCommunicationFile WHERE "
                                               "RecordStatus = 'P'"))
                          .toInt();
        };
        QList<QStringList> small, big;
        int smallIcu = 0, bigIcu = 0, smallServed = 0, bigServed = 0;
        opened(1, &small, &smallIcu, &smallServed);
        opened(3, &big, &bigIcu, &bigServed);
        QCOMPARE(big, small);
        // Two empty lists would be equal and prove nothing, so the lists that carry the comparison
        // must hold rows in the small demo; being equal, they then hold them in the big one too.
        QVERIFY(!small[0].isEmpty() && !small[2].isEmpty() && !small[4].isEmpty() && !small[5].isEmpty());
        // 400 extra admissions, half of them in intensive care, with two
        // served lines for each open one and a served line for each of the
        // 200 earlier visits.
        QCOMPARE(bigIcu - smallIcu, 200);
        // Two served lines for each of 400 admissions make 800, and the 200 earlier visits bring
        // the difference to 1000. Counting differences leaves out whatever the small demo already
        // has.
        QCOMPARE(bigServed - smallServed, 2 * 400 + 200);
    }
};

// The class has Q_OBJECT and is defined in this .cpp, not in a header, so the output of moc has to
// be included at the end, after the full class definition.
PHARMACY_TEST_MAIN(TestQueueQueries)
#include "tst_queuequeries.moc"
