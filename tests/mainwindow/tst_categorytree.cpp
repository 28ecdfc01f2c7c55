// What the main window decides without a screen: the category tree's nodes
// for each client and option, the commands a node click gives, the list
// each node loads and with what, the sort code, the screen a double-click
// opens, the menus loading changes per client, and the layout's measures.

#include <QTest>

#include "mainwindow/CategoryTree.h"
#include "mainwindow/PharmaLayout.h"
#include "mainwindow/PharmaMenus.h"
#include "tests/support/TestSupport.h"

using namespace mainwindow;

namespace {

// The order counts, since the expected trees list the station nodes in this same order. The first
// field ends up in the node's key, "A" giving "@A", and the second is the text the node shows.
const QList<StationEntry> kStations = {{QStringLiteral("A"), QStringLiteral("Alpha Ward")},
                                       {QStringLiteral("B"), QStringLiteral("Bravo Ward")},
                                       {QStringLiteral("C"), QStringLiteral("Charlie Ward")}};

// "key<parent" of every node, in the order added.
QStringList shape(const QList<CategoryNode>& nodes) {
    QStringList out;
    // The root has no parent and so reads "_0<". Comparing the finished list checks keys, parents
    // and order in one go.
    for (const CategoryNode& n : nodes) out << n.key + QLatin1Char('<') + n.parentKey;
    return out;
}

// The fixed part every client has, after the request categories.
const QStringList kCash = {
    "_4<_0",       "_1.1<_1",     "_1.2<_1",     "_2.1<_2",     "_4.1<_4",     "_4.2<_4",     "_4.3<_4",
    "_4.1.1<_4.1", "_4.1.2<_4.1", "_4.2.1<_4.2", "_4.2.2<_4.2", "_4.3.1<_4.3", "_4.3.2<_4.3", "_4.4<_4",
};

// Puts the six command states on one line, so that a data row can state them all and a failure
// shows them side by side. "P1 A0 TM0 TB- S0 R-" reads: pending on, auto-dispense and the
// transcription menu off, the transcription button not set, assessment off, revoke not set.
QString states(const CommandStates& s) {
    auto one = [](const char* name, const std::optional<bool>& v) {
        // `v` asks whether there is a value at all and `*v` what it is. The dash keeps "no value"
        // apart from "off", which a plain bool would merge.
        return QString::fromLatin1(name) +
               (v ? (*v ? QLatin1Char('1') : QLatin1Char('0')) : QLatin1Char('-'));
    };
    return QStringList{one("P", s.pending),
                       one("A", s.autoDispense),
                       one("TM", s.transcriptionMenu),
                       one("TB", s.transcriptionButton),
                       one("S", s.assessment),
                       one("R", s.revoke)}
        .join(QLatin1Char(' '));
}

// Writes a request as the call it stands for, using only the fields that matter to its loader; a
// value in another field does not affect the comparison. Kind 2 for class "I" with no station
// becomes "LoadList(,2,I)", so an empty station stays visible as an empty first argument.
QString request(const ListRequest& r) {
    switch (r.loader) {
        case Loader::Keep:
            return QStringLiteral("keep");
        case Loader::Clear:
            return QStringLiteral("clear");
        case Loader::List:
            return QStringLiteral("LoadList(%1,%2,%3)").arg(r.station).arg(r.kind).arg(r.patientClass);
        case Loader::UnitDose:
            // The patient class is left out here, unlike in the two list loaders beside it.
            return QStringLiteral("LoadUnitDoseList(%1,%2)").arg(r.station).arg(r.kind);
        case Loader::ListER:
            return QStringLiteral("LoadListER(%1,%2,%3)").arg(r.station).arg(r.kind).arg(r.patientClass);
        case Loader::Assessment: {
            // Paid and unpaid are told apart by name; each further value reads "other", which is
            // what the revoked, take-home and refill lists expect.
            const char* after = r.after == AfterAssessment::Paid     ? "paid"
                                : r.after == AfterAssessment::Unpaid ? "unpaid"
                                                                     : "other";
            return QStringLiteral("LoadListAssessment(%1,%2) %3")
                .arg(r.kind)
                .arg(r.period)
                .arg(QLatin1String(after));
        }
        case Loader::Transcription:
            return QStringLiteral("LoadListTranscription");
    }
    // The switch has no default, so a loader added without a case of its own ends up here with an
    // empty text, which matches none of the expected ones.
    return QString();
}

}  // namespace

// Qt Test pairs the slots by name: `x_data` fills a table and `x` runs once for each row of it,
// reading the columns with QFETCH. A column's name and type must therefore agree in both slots.
// The tested functions take their input as arguments, so the cases need no set-up and can run in
// any order.
class TestCategoryTree : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void treeNodesByClientAndOption_data() {
        QTest::addColumn<QString>("client");
        QTest::addColumn<bool>("separateER");
        QTest::addColumn<QStringList>("expected");
        // The station nodes come last in each tree, below "_1.2", the in-patients' "By Station"
        // node.
        const QStringList stations = {"@A<_1.2", "@B<_1.2", "@C<_1.2"};
        QTest::newRow("any client") << "" << false << QStringList{"_0<", "_1<_0", "_2<_0"} + kCash + stations;
        // The separate emergency room adds "_6" and "_6.1" ahead of the fixed part. Nothing else
        // differs from the first row, so the client code "XEF" brings no nodes of its own.
        QTest::newRow("separate ER") << "XEF" << true
                                     << QStringList{"_0<", "_1<_0", "_2<_0", "_6<_0", "_6.1<_6"} + kCash +
                                            stations;
        // Here each station gives two nodes in turn, "@A" for the in-patients and "*A" for unit
        // dose. The different first character keeps the keys apart although the station code is
        // the same.
        QTest::newRow("QOJ: unit dose by station")
            << "QOJ" << false
            << QStringList{"_0<", "_1<_0", "_2<_0", "_3<_0", "_3.1<_3", "_3.2<_3"} + kCash +
                   QStringList{"@A<_1.2", "*A<_3.2", "@B<_1.2", "*B<_3.2", "@C<_1.2", "*C<_3.2"};
        // The two take-home classes are not alike: in-patients have one list below them,
        // out-patients have two.
        const QStringList takeHome = {"_5<_0",   "_5.1<_5",     "_5.1.1<_5.1",
                                      "_5.2<_5", "_5.2.1<_5.2", "_5.2.2<_5.2"};
        // Without a separate emergency room "_6" is free, so the refills take it. They come after
        // the fixed part, whereas the emergency room's "_6" comes before it.
        QTest::newRow("QJ: take-home and refills")
            << "QJ" << false
            << QStringList{"_0<", "_1<_0", "_2<_0"} + kCash + takeHome +
                   QStringList{"_6<_0", "_6.1<_6", "_6.2<_6"} + stations;
        // Both branches would be "_6": the refills go to "_7".
        QTest::newRow("QJ with separate ER")
            << "QJ" << true
            << QStringList{"_0<", "_1<_0", "_2<_0", "_6<_0", "_6.1<_6"} + kCash + takeHome +
                   QStringList{"_7<_0", "_7.1<_7", "_7.2<_7"} + stations;
        // Lower-case "qoj" gets the plain tree, without the unit-dose branch that "QOJ" has.
        QTest::newRow("client codes are exact")
            << "qoj" << false << QStringList{"_0<", "_1<_0", "_2<_0"} + kCash + stations;
    }
    void treeNodesByClientAndOption() {
        QFETCH(QString, client);
        QFETCH(bool, separateER);
        QFETCH(QStringList, expected);
        const QList<CategoryNode> nodes = CategoryNodes(client, separateER, kStations);
        QCOMPARE(shape(nodes), expected);
        QStringList keys;
        for (const CategoryNode& n : nodes) keys << n.key;
        // A set drops duplicates, so equal sizes mean that each key is unique. The comparison
        // above would accept a key that is repeated in both the result and the expected list; this
        // check would not.
        QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());
    }

    void treeNodesCarryTheirTextsAndImages() {
        // This client together with the separate emergency room gives a tree that holds "_5", "_6"
        // and "_7" at once, so a single tree serves all the lookups below.
        const QList<CategoryNode> nodes = CategoryNodes(QStringLiteral("QJ"), true, {{"12", "Pedia Ward"}});
        auto find = [&](const char* key) {
            for (const CategoryNode& n : nodes)
                if (n.key == QLatin1String(key)) return n;
            // A missing key gives an empty node, so the comparison fails and names the difference
            // instead of reading past the end of the list.
            return CategoryNode{};
        };
        // The fields are key, text, parent key and image name, in that order.
        QCOMPARE(find("_0"), (CategoryNode{"_0", "Communication File", "", "CommOn"}));
        QCOMPARE(find("_1"), (CategoryNode{"_1", "In-Patient", "_0", "AllPatients"}));
        QCOMPARE(find("_6"), (CategoryNode{"_6", "E.R. Patient", "_0", "AllPatients"}));
        QCOMPARE(find("_6.1"), (CategoryNode{"_6.1", "All", "_6", "Patient"}));
        QCOMPARE(find("_1.2"), (CategoryNode{"_1.2", "By Station", "_1", "AllStations"}));
        QCOMPARE(find("_4.1"), (CategoryNode{"_4.1", "Paid Assessments", "_4", "Peso"}));
        QCOMPARE(find("_4.2"), (CategoryNode{"_4.2", "Unpaid Assessments", "_4", "PesoCancelled"}));
        QCOMPARE(find("_4.3"), (CategoryNode{"_4.3", "Revoked Assessments", "_4", "TrashEmpty"}));
        QCOMPARE(find("_4.3.2"), (CategoryNode{"_4.3.2", "Previous", "_4.3", "Patient"}));
        QCOMPARE(find("_4.4"), (CategoryNode{"_4.4", "Transcription Notes", "_4", "Patient"}));
        QCOMPARE(find("_5"), (CategoryNode{"_5", "Take-Home-Meds", "_0", "AllPatients"}));
        QCOMPARE(find("_5.2"), (CategoryNode{"_5.2", "Out-Patient", "_5", "Patient"}));
        // The refills have moved to "_7" because "_6" is the emergency room in this tree.
        QCOMPARE(find("_7"), (CategoryNode{"_7", "Refill", "_0", "AllPatients"}));
        QCOMPARE(find("_7.1"), (CategoryNode{"_7.1", "Current", "_7", "Patient"}));
        // The station's code makes the key and its name the text.
        QCOMPARE(find("@12"), (CategoryNode{"@12", "Pedia Ward", "_1.2", "Station"}));
    }

    // The expected text is the one states() writes. The two rights act on different commands:
    // canProcess on pending requests, canUnitDose on auto-dispense. The "no right" rows repeat a
    // node with that one right taken away, and only P or A changes.
    void nodeClickCommands_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<bool>("canProcess");
        QTest::addColumn<bool>("canUnitDose");
        QTest::addColumn<QString>("expected");
        QTest::newRow("root") << "_0"
                              << "" << true << true << "P0 A0 TM0 TB0 S0 R0";
        // A top category differs from the root in two places: the transcription button and revoke
        // are not set here, while the root switches both off.
        QTest::newRow("a top category") << "_1"
                                        << "_0" << true << true << "P0 A0 TM0 TB- S0 R-";
        QTest::newRow("in-patients, all") << "_1.1"
                                          << "_1" << true << true << "P1 A0 TM0 TB0 S0 R0";
        QTest::newRow("in-patients, no right") << "_1.1"
                                               << "_1" << false << true << "P0 A0 TM0 TB0 S0 R0";
        QTest::newRow("out-patients") << "_2.1"
                                      << "_2" << true << false << "P1 A0 TM0 TB0 S0 R0";
        // A station enables pending requests just as "_1.1" does, but leaves the transcription
        // button and revoke unset.
        QTest::newRow("in-patient station") << "@2W"
                                            << "_1.2" << true << true << "P1 A0 TM0 TB- S0 R-";
        // Pending stays off although canProcess is true: below the unit-dose branch auto-dispense
        // takes its place.
        QTest::newRow("unit dose") << "_3.1"
                                   << "_3" << true << true << "P0 A1 TM0 TB0 S0 R0";
        QTest::newRow("unit-dose station") << "*2W"
                                           << "_3.2" << true << true << "P0 A1 TM0 TB- S0 R-";
        QTest::newRow("unit-dose station, no right") << "*2W"
                                                     << "_3.2" << true << false << "P0 A0 TM0 TB- S0 R-";
        // A class directly below "_4" is where transcription becomes available, with menu and
        // button going on together.
        QTest::newRow("cash category") << "_4.1"
                                       << "_4" << true << true << "P0 A0 TM1 TB1 S0 R0";
        // One level further down the parent decides: assessment goes on below "_4.1" (paid) and
        // revoke below "_4.2" (unpaid). Below "_4.3" (revoked) both are off.
        QTest::newRow("paid") << "_4.1.1"
                              << "_4.1" << true << true << "P0 A0 TM0 TB- S1 R0";
        QTest::newRow("unpaid") << "_4.2.2"
                                << "_4.2" << true << true << "P0 A0 TM0 TB- S0 R1";
        QTest::newRow("revoked") << "_4.3.1"
                                 << "_4.3" << true << true << "P0 A0 TM0 TB- S0 R0";
        QTest::newRow("take-home class") << "_5.1"
                                         << "_5" << true << true << "P1 A0 TM0 TB0 S0 R0";
        // The list node loses what its class has: pending is on for "_5.1" and off for "_5.1.1",
        // with the same rights.
        QTest::newRow("take-home list") << "_5.1.1"
                                        << "_5.1" << true << true << "P0 A0 TM0 TB- S0 R-";
        QTest::newRow("emergency room") << "_6.1"
                                        << "_6" << true << true << "P1 A0 TM0 TB0 S0 R0";
        QTest::newRow("refills kept apart") << "_7.2"
                                            << "_7" << true << true << "P1 A0 TM0 TB0 S0 R0";
    }
    void nodeClickCommands() {
        QFETCH(QString, key);
        QFETCH(QString, parent);
        QFETCH(bool, canProcess);
        QFETCH(bool, canUnitDose);
        QFETCH(QString, expected);
        QCOMPARE(states(NodeClickStates(key, parent, canProcess, canUnitDose)), expected);
    }

    // Gives ReloadRequest() a node with its parent, and the parent's text as well, because the key
    // alone does not always settle which list is meant. Three outcomes load nothing new or empty
    // the list: the root and the top category give "clear", and nodes that only group others give
    // "keep".
    void eachNodeLoadsItsList_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("parentText");
        QTest::addColumn<QString>("expected");
        QTest::newRow("root") << "_0"
                              << "Communication File"
                              << ""
                              << ""
                              << "clear";
        QTest::newRow("category") << "_4"
                                  << "Cash"
                                  << "_0"
                                  << "Communication File"
                                  << "clear";
        // For the ordinary lists kind 2 means all patients and goes with an empty station; kind 1
        // is used with a station. The last argument is "I" for in-patients and "O" for
        // out-patients.
        QTest::newRow("in-patients") << "_1.1"
                                     << "All"
                                     << "_1"
                                     << "In-Patient"
                                     << "LoadList(,2,I)";
        QTest::newRow("out-patients") << "_2.1"
                                      << "All"
                                      << "_2"
                                      << "Out-Patient"
                                      << "LoadList(,2,O)";
        // Same kind and class as the out-patients, but a different loader. Compare the "refills"
        // row below: it has the same key and parent, and only the texts tell the two apart.
        QTest::newRow("emergency room") << "_6.1"
                                        << "All"
                                        << "_6"
                                        << "E.R. Patient"
                                        << "LoadListER(,2,O)";
        // Unit dose numbers its kinds the other way round from LoadList: 1 is all and 2 is one
        // station.
        QTest::newRow("unit dose") << "_3.1"
                                   << "All"
                                   << "_3"
                                   << "Unit-Dose"
                                   << "LoadUnitDoseList(,1)";
        QTest::newRow("station") << "@12"
                                 << "Pedia Ward"
                                 << "_1.2"
                                 << "By Station"
                                 << "LoadList(12,1,I)";
        // The blank at the end of the key is dropped, so "@ICU " loads station "ICU".
        QTest::newRow("station, blanks") << "@ICU "
                                         << "ICU"
                                         << "_1.2"
                                         << "By Station"
                                         << "LoadList(ICU,1,I)";
        QTest::newRow("unit-dose station") << "*12"
                                           << "Pedia Ward"
                                           << "_3.2"
                                           << "By Station"
                                           << "LoadUnitDoseList(12,2)";
        QTest::newRow("by station itself") << "_1.2"
                                           << "By Station"
                                           << "_1"
                                           << "In-Patient"
                                           << "keep";
        QTest::newRow("paid class") << "_4.1"
                                    << "Paid Assessments"
                                    << "_4"
                                    << "Cash"
                                    << "keep";
        // The parent's text is empty in this row and in the other lists below "_4.1" to "_5.2", so
        // their choice rests on the parent's key. The first argument is the kind of list and the
        // second its period, here 1 for current and 2 for previous.
        QTest::newRow("paid, current") << "_4.1.1"
                                       << "Current"
                                       << "_4.1"
                                       << ""
                                       << "LoadListAssessment(1,1) paid";
        QTest::newRow("paid, previous") << "_4.1.2"
                                        << "Previous"
                                        << "_4.1"
                                        << ""
                                        << "LoadListAssessment(1,2) paid";
        QTest::newRow("unpaid, current") << "_4.2.1"
                                         << "Current"
                                         << "_4.2"
                                         << ""
                                         << "LoadListAssessment(2,1) unpaid";
        QTest::newRow("unpaid, previous") << "_4.2.2"
                                          << "Previous"
                                          << "_4.2"
                                          << ""
                                          << "LoadListAssessment(2,2) unpaid";
        // Revoked assessments share kind 2 with the unpaid ones and are told apart by period: 3
        // for current and 4 for previous, where unpaid uses 1 and 2.
        QTest::newRow("revoked, current") << "_4.3.1"
                                          << "Current"
                                          << "_4.3"
                                          << ""
                                          << "LoadListAssessment(2,3) other";
        QTest::newRow("revoked, previous") << "_4.3.2"
                                           << "Previous"
                                           << "_4.3"
                                           << ""
                                           << "LoadListAssessment(2,4) other";
        // A leaf directly below "_4": it loads a list although its neighbours "_4.1" to "_4.3" are
        // classes that hold further nodes.
        QTest::newRow("transcription notes") << "_4.4"
                                             << "Transcription Notes"
                                             << "_4"
                                             << "Cash"
                                             << "LoadListTranscription";
        QTest::newRow("take-home in") << "_5.1.1"
                                      << "Current"
                                      << "_5.1"
                                      << ""
                                      << "LoadListAssessment(5,1) other";
        // Both take-home classes use kind 5. In-patients have period 1, out-patients 3 for current
        // and 4 for previous.
        QTest::newRow("take-home out") << "_5.2.1"
                                       << "Current"
                                       << "_5.2"
                                       << ""
                                       << "LoadListAssessment(5,3) other";
        QTest::newRow("take-home out, previous") << "_5.2.2"
                                                 << "Previous"
                                                 << "_5.2"
                                                 << ""
                                                 << "LoadListAssessment(5,4) other";
        QTest::newRow("refills") << "_6.1"
                                 << "Current"
                                 << "_6"
                                 << "Refill"
                                 << "LoadListAssessment(6,1) other";
        QTest::newRow("refills, previous") << "_6.2"
                                           << "Previous"
                                           << "_6"
                                           << "Refill"
                                           << "LoadListAssessment(6,2) other";
        // The kind stays 6 although the key is now "_7.1": it belongs to the refills and does not
        // follow the branch's number.
        QTest::newRow("refills kept apart") << "_7.1"
                                            << "Current"
                                            << "_7"
                                            << "Refill"
                                            << "LoadListAssessment(6,1) other";
        QTest::newRow("take-home class") << "_5.1"
                                         << "In-Patient"
                                         << "_5"
                                         << "Take-Home-Meds"
                                         << "keep";
    }
    void eachNodeLoadsItsList() {
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(QString, parent);
        QFETCH(QString, parentText);
        QFETCH(QString, expected);
        QCOMPARE(request(ReloadRequest(key, text, parent, parentText)), expected);
    }

    // A search answers only in the unpaid lists, with the same request that a click on the node
    // gives. Each other node gives "keep", so the list on screen is neither cleared nor replaced.
    void onlyTheUnpaidListsSearch_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("expected");
        QTest::newRow("unpaid, current") << "_4.2.1"
                                         << "Current"
                                         << "_4.2"
                                         << "LoadListAssessment(2,1) unpaid";
        QTest::newRow("unpaid, previous") << "_4.2.2"
                                          << "Previous"
                                          << "_4.2"
                                          << "LoadListAssessment(2,2) unpaid";
        // A click on this same node loads LoadListAssessment(1,1), so SearchRequest() has to be
        // tested apart from ReloadRequest().
        QTest::newRow("paid") << "_4.1.1"
                              << "Current"
                              << "_4.1"
                              << "keep";
        QTest::newRow("revoked") << "_4.3.1"
                                 << "Current"
                                 << "_4.3"
                                 << "keep";
        QTest::newRow("in-patients") << "_1.1"
                                     << "All"
                                     << "_1"
                                     << "keep";
    }
    void onlyTheUnpaidListsSearch() {
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(QString, parent);
        QFETCH(QString, expected);
        QCOMPARE(request(SearchRequest(key, text, parent)), expected);
    }

    void sortCodeOfTheViewMenu_data() {
        QTest::addColumn<bool>("fifo");
        QTest::addColumn<bool>("sorted");
        QTest::addColumn<QVariant>("code");
        QTest::addColumn<int>("number");
        // With neither entry checked the code is a null QVariant and not 0; only SortCodeNumber()
        // turns it into 0.
        QTest::newRow("neither") << false << false << QVariant() << 0;
        QTest::newRow("FIFO") << true << false << QVariant(1) << 1;
        QTest::newRow("Sorted") << false << true << QVariant(2) << 2;
        // When both are checked, Sorted wins over FIFO.
        QTest::newRow("both") << true << true << QVariant(2) << 2;
    }
    void sortCodeOfTheViewMenu() {
        QFETCH(bool, fifo);
        QFETCH(bool, sorted);
        QFETCH(QVariant, code);
        QFETCH(int, number);
        QCOMPARE(SortCode(fifo, sorted), code);
        // The number is derived from the code just compared, so the two cannot drift apart. The
        // cast brings it to the type of the int column.
        QCOMPARE(int(SortCodeNumber(SortCode(fifo, sorted))), number);
    }

    // DispatchFor() judges by the parent of the clicked node, so "in-patients" here is the "_1.1"
    // node below "_1". The command is stored as an int, which Qt Test can hold in a column and
    // print without any registration of the enum.
    void doubleClickOpensByCategory_data() {
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("refillKey");  // the tree's refill branch, none when empty
        QTest::addColumn<bool>("canProcess");
        QTest::addColumn<bool>("canUnitDose");
        QTest::addColumn<int>("command");
        using C = ListCommand;
        QTest::newRow("in-patients") << "_1" << "" << true << false << int(C::Pending);
        // The other right does not help: unit dose alone opens nothing for in-patients, and the
        // "unit dose, no right" row shows the reverse.
        QTest::newRow("in-patients, no right") << "_1" << "" << false << true << int(C::None);
        QTest::newRow("in-patient station") << "_1.2" << "" << true << false << int(C::Pending);
        QTest::newRow("out-patients") << "_2" << "" << true << false << int(C::Pending);
        QTest::newRow("unit dose") << "_3" << "" << false << true << int(C::AutoDispense);
        QTest::newRow("unit-dose station") << "_3.2" << "" << false << true << int(C::AutoDispense);
        QTest::newRow("unit dose, no right") << "_3" << "" << true << false << int(C::None);
        // Transcription opens with neither of the two rights. One level lower, below "_4.1",
        // nothing opens even with both.
        QTest::newRow("cash category") << "_4" << "" << false << false << int(C::Transcription);
        QTest::newRow("a cash list") << "_4.1" << "" << true << true << int(C::None);
        QTest::newRow("take-home in") << "_5.1" << "_6" << true << false << int(C::TakeHomeIP);
        QTest::newRow("take-home out") << "_5.2" << "_6" << true << false << int(C::TakeHomeOP);
        // Three rows share the parent "_6" and the rights, and only the refill key separates them:
        // with "" or "_7" the node is an emergency room, with "_6" it is a refill list. This is
        // why the tree's refill key has to be passed in.
        QTest::newRow("emergency room") << "_6" << "" << true << false << int(C::Pending);
        QTest::newRow("emergency room beside the refills") << "_6" << "_7" << true << false << int(C::Pending);
        QTest::newRow("refills") << "_6" << "_6" << true << false << int(C::Refills);
        QTest::newRow("refills kept apart") << "_7" << "_7" << true << false << int(C::Refills);
        QTest::newRow("refills, no right") << "_6" << "_6" << false << true << int(C::None);
        // The root has no parent, and this tree has no refill branch, so both strings are empty.
        // They must not count as a match, or a double-click on the root would open the refills.
        QTest::newRow("root") << "" << "" << true << true << int(C::None);
    }
    void doubleClickOpensByCategory() {
        QFETCH(QString, parent);
        QFETCH(QString, refillKey);
        QFETCH(bool, canProcess);
        QFETCH(bool, canUnitDose);
        QFETCH(int, command);
        QCOMPARE(int(DispatchFor(parent, refillKey, canProcess, canUnitDose)), command);
    }

    // RefillKey() must name the key that CategoryNodes() really uses, since DispatchFor() relies
    // on it. "_6" becomes "_7" when the emergency room already holds "_6"; a client without
    // refills gets an empty key.
    void refillBranch_data() {
        QTest::addColumn<QString>("client");
        QTest::addColumn<bool>("separateER");
        QTest::addColumn<QString>("key");
        QTest::newRow("QJ") << "QJ" << false << "_6";
        QTest::newRow("QJ beside the emergency room") << "QJ" << true << "_7";
        QTest::newRow("another client") << "QOJ" << false << "";
        QTest::newRow("another client with the emergency room") << "QOJ" << true << "";
    }
    void refillBranch() {
        QFETCH(QString, client);
        QFETCH(bool, separateER);
        QTEST(RefillKey(client, separateER), "key");
        // The tree holds the branch under that key.
        bool found = false;
        // Looks for the branch by its text, since its key is what is being tested. No stations are
        // passed, as they do not affect this branch.
        for (const CategoryNode& n : CategoryNodes(client, separateER, {}))
            if (n.text == QLatin1String("Refill")) found = n.key == RefillKey(client, separateER);
        // With a refill key the node must have been found under exactly that key; without one,
        // nothing may have been found.
        QCOMPARE(found, !RefillKey(client, separateER).isEmpty());
    }

    // Digits alone make an admission number. A letter at the end makes it something else, whether
    // it is the visit's "B" or another, and so does an empty text.
    void admissionOrVisit_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("admission");
        QTest::newRow("admission") << "26001001" << true;
        QTest::newRow("visit") << "26002001B" << false;
        QTest::newRow("other letter") << "26002001X" << false;
        QTest::newRow("empty") << "" << false;
    }
    void admissionOrVisit() {
        QFETCH(QString, id);
        QFETCH(bool, admission);
        QCOMPARE(IsAdmissionNumber(id), admission);
    }

    // Each row names just the controls of interest for its client, so a change that is not listed
    // here does not fail the test. A caption is written as "control=caption" in one string.
    void loadingAdjustsMenusToTheClient_data() {
        QTest::addColumn<QString>("client");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("hidden");
        QTest::addColumn<QStringList>("captions");
        QTest::newRow("any client") << "" << QStringList{"mnuCompany"}
                                    << QStringList{"mnuIncomeTransdate", "mnuSOAL", "mnuConsReport",
                                                   "mnuAutoDispense", "tbrPharma(2)"}
                                    << QStringList{};
        QTest::newRow("XEF") << "XEF" << QStringList{} << QStringList{"mnuSOAL", "mnuConsReport"}
                             << QStringList{};
        QTest::newRow("KVLH") << "KVLH" << QStringList{} << QStringList{"mnuIncomeTransdate"}
                              << QStringList{};
        QTest::newRow("QJ") << "QJ" << QStringList{} << QStringList{"tbrPharma(16)", "mnuIncomeTransdate"}
                            << QStringList{};
        QTest::newRow("NQBTZ") << "NQBTZ" << QStringList{"mnuDIRIP", "mnuInSummary", "mnuDIROut", "mnuDCSRep"}
                               << QStringList{} << QStringList{};
        // One list gives way to another for this client: mnuAdmissionList is hidden while
        // mnuAdmissionListDateRange is shown.
        QTest::newRow("ZOKWEB")
            << "ZOKWEB" << QStringList{"mnuIPDOPD",      "mnuConsumption1",          "mnuTotalDailyOutPut",
                                       "mnuSummReturns", "mnuFirstDoseReport",       "mnuPackageRequest",
                                       "sep103",         "mnuAdmissionListDateRange"}
            << QStringList{"mnuAdmissionList"} << QStringList{"mnuDischarge=Discharge List Report"};
        QTest::newRow("QIV") << "QIV" << QStringList{"mnuMonCash"} << QStringList{}
                             << QStringList{"mnuEmployeesMeds=Sister's Medicines"};
    }
    void loadingAdjustsMenusToTheClient() {
        QFETCH(QString, client);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, hidden);
        QFETCH(QStringList, captions);
        // All four options are on, so the hiding that comes from an option switched off cannot be
        // mistaken for a change made for the client.
        const QList<ControlChange> changes = LoadAdjustments(client, true, true, true, true);
        // Looks up the final value of one property. The loop does not stop at the first match, so
        // a later change of the same control overrides an earlier one, as it would when the
        // changes are applied in order. A control without a matching change gives a null QVariant,
        // which equals neither true nor false and so fails the check.
        auto value = [&](const QString& control, ControlChange::Property property) {
            QVariant v;
            for (const ControlChange& c : changes)
                if (c.control == control && c.property == property) v = c.value;
            return v;
        };
        for (const QString& name : shown) QCOMPARE(value(name, ControlChange::Visible), QVariant(true));
        for (const QString& name : hidden) QCOMPARE(value(name, ControlChange::Visible), QVariant(false));
        for (const QString& c : captions)
            QCOMPARE(value(c.section(QLatin1Char('='), 0, 0), ControlChange::Caption),
                     QVariant(c.section(QLatin1Char('='), 1)));
        // Whatever the client: pending requests and transcription off,
        // FIFO unchecked.
        QCOMPARE(value(QStringLiteral("mnuPending"), ControlChange::Enabled), QVariant(false));
        // A command sits in both the menu and the toolbar, so each pair is checked together:
        // mnuPending with button 1, mnuProcessTranscription with button 14.
        QCOMPARE(value(QStringLiteral("tbrPharma(1)"), ControlChange::Enabled), QVariant(false));
        QCOMPARE(value(QStringLiteral("mnuProcessTranscription"), ControlChange::Enabled), QVariant(false));
        QCOMPARE(value(QStringLiteral("tbrPharma(14)"), ControlChange::Enabled), QVariant(false));
        QCOMPARE(value(QStringLiteral("mnuFIFO"), ControlChange::Checked), QVariant(false));
    }

    void loadingFollowsTheOptions_data() {
        QTest::addColumn<bool>("on");
        QTest::newRow("options on") << true;
        QTest::newRow("options off") << false;
    }
    void loadingFollowsTheOptions() {
        QFETCH(bool, on);
        const QList<ControlChange> changes = LoadAdjustments(QString(), on, on, on, on);
        auto has = [&](const char* control, ControlChange::Property property, const QVariant& value) {
            // Asks for an exact change, with control, property and value all equal. A change of
            // the same property to another value does not count.
            return changes.contains(ControlChange{QString::fromLatin1(control), property, value});
        };
        // This entry gets a change either way, to visible or to hidden. The controls below are
        // checked for one direction only: the change to false must be there when the options are
        // off and must be absent when they are on.
        QVERIFY(has("mnuCompany", ControlChange::Visible, on));
        QCOMPARE(has("mnuAntibiotic", ControlChange::Visible, false), !on);
        QCOMPARE(has("TimerER", ControlChange::Running, false), !on);
        QCOMPARE(has("Picture3", ControlChange::Visible, false), !on);
        QCOMPARE(has("tmrDetectVZRP", ControlChange::Running, false), !on);
        QCOMPARE(has("picVZRP", ControlChange::Visible, false), !on);
    }

    // Writes each gate as "right>menu entry buttons", so "canManualPosting>mnuManualPosting 4 5"
    // means that one right governs an entry and two toolbar buttons. The whole table is compared
    // in order, so adding, dropping or moving a gate means changing the expected list too.
    void everyRightGatesItsEntryAndButtons() {
        QStringList gates;
        for (const RightGate& g : RightGates()) {
            QString line =
                QString::fromLatin1(g.column) + QLatin1Char('>') + QString::fromLatin1(g.menuEntry);
            for (int b : g.toolbarButtons) line += QStringLiteral(" %1").arg(b);
            gates << line;
            // Checks that the entry exists in the menu; a misspelt name would otherwise gate
            // nothing. The name is the failure's message.
            QVERIFY2(findMenuEntry(QString::fromLatin1(g.menuEntry)), g.menuEntry);
        }
        QCOMPARE(gates, (QStringList{
                            "canProcessRequest>mnuPending 1", "canUnitDose>mnuAutoDispense 2",
                            "canManualPosting>mnuManualPosting 4 5", "canReturned>mnuPostReturnedMedicines 7",
                            "canCorrection>mnuAdjustment 8", "canViewPostedMeds>mnuListOfMedicinesPosted 10",
                            "canDrugInquiry>mnuDrugsInquiry 11", "canVerification>mnuVerification",
                            "canViewReport>mnuReport"}));
    }

    // ---- Layout.

    void resizingKeepsTheCategoryWidth_data() {
        QTest::addColumn<int>("width");
        QTest::newRow("design") << 15240;
        QTest::newRow("wider") << 24000;
    }
    // The category pane is 4755 wide in both rows. Of the height of 9000 the toolbar takes 600 and
    // the status bar 300, and the panes get 8000 of the remaining 8100. At a width of 15240 the
    // list pane is 15240 - 4755 - 75 = 10410 wide and its grid 120 less, 10290.
    void resizingKeepsTheCategoryWidth() {
        QFETCH(int, width);
        FitInput in;
        in.scaleWidth = width;
        in.scaleHeight = 9000;
        in.toolbarHeight = 600;
        in.statusBarHeight = 300;
        const QList<Placement> p = FitControls(in);
        // Comes first because a failed QCOMPARE leaves the function, so the indexing below cannot
        // run past a shorter list.
        QCOMPARE(p.size(), 7);
        QCOMPARE(p[0], (Placement{"fraCategory", QRect(10, 600, 4755, 8000)}));
        // Positions inside a pane count from that pane's corner, not the window's: the tree starts
        // at 50, 250 and is 100 narrower and 300 lower than its frame.
        QCOMPARE(p[1], (Placement{"treCategory", QRect(50, 250, 4655, 7700)}));
        // All extra width goes to the list pane, 75 twips short of the edge.
        QCOMPARE(p[2], (Placement{"fraList", QRect(10 + 4755 + 75 - 20, 600, width - 4755 - 75, 8000)}));
        QCOMPARE(p[3], (Placement{"flexMSHList", QRect(50, 250, width - 4755 - 75 - 120, 6500)}));
        QCOMPARE(p[4], (Placement{"lblLocation", QRect(50, 6900, width - 4755 - 75 - 120, 6500)}));
        QCOMPARE(p[5], (Placement{"lblLocationBack", QRect(50, 6950, width - 4755 - 75 - 120, 6500)}));
        // The splitter starts where the category pane ends, 10 + 4755 = 4765, and fills the 75
        // between the panes.
        QCOMPARE(p[6], (Placement{"imgSplitter", QRect(4765, 700, 75, 7900)}));
    }

    // The controls are placed in order and the layout stops at the first one that has no room,
    // keeping what was placed before. Here the list would be 3000 - 4755 - 75 = -1830 wide, so the
    // category pane and its tree are the only two placed.
    void aTinyWindowStopsTheLayoutQuietly() {
        FitInput in;
        in.scaleWidth = 3000;  // narrower than the category pane
        in.scaleHeight = 9000;
        in.toolbarHeight = 600;
        in.statusBarHeight = 300;
        QStringList placed;
        for (const Placement& p : FitControls(in)) placed << p.control;
        QCOMPARE(placed, (QStringList{"fraCategory", "treCategory"}));
        // The toolbar and status bar alone need 900, so not even the first pane has a height left.
        in.scaleHeight = 500;  // minimised
        QVERIFY(FitControls(in).isEmpty());
    }

    // The limits come from the window's width of 16000, so the border stays between 4000 and 8000.
    // Taken from the inner width of 15880 they would be 3970 and 7940, which the first and last
    // rows would catch.
    void aDragKeepsTheBorderBetweenAQuarterAndAHalf_data() {
        QTest::addColumn<int>("bar");
        QTest::addColumn<int>("border");
        QTest::newRow("left of a quarter") << 1000 << 4000;
        QTest::newRow("in between") << 6000 << 6000;
        QTest::newRow("right of the middle") << 12000 << 8000;
    }
    void aDragKeepsTheBorderBetweenAQuarterAndAHalf() {
        QFETCH(int, bar);
        QFETCH(int, border);
        SizeInput in;
        in.barLeft = bar;
        in.windowWidth = 16000;
        in.scaleWidth = 15880;
        // These are the places that FitControls() gives for this inner width: the list is 15880 -
        // 4755 - 75 = 11050 wide.
        in.category = QRect(10, 600, 4755, 8000);
        in.list = QRect(4820, 600, 11050, 8000);
        const SizeResult r = SizeControls(in);
        QCOMPARE(r.barLeft, border);
        QCOMPARE(r.placements[0], (Placement{"fraCategory", QRect(10, 600, border, 8000)}));
        // The list gives up what the category pane gains. With the border at 6000 it starts at
        // 6075 and is 9805 wide, which leaves 9685 for the grid.
        QCOMPARE(r.placements[2], (Placement{"fraList", QRect(border + 75, 600, 15880 - border - 75, 8000)}));
        const int grid = 15880 - border - 75 - 120;
        QCOMPARE(r.placements[3], (Placement{"flexMSHList", QRect(50, 250, grid, 6500)}));
        // Both this and the splitter's position are optional, so comparing with a filled optional
        // also proves that a value was set.
        QCOMPARE(r.columnUnit, std::optional<int>(ListColumnUnit(grid)));
        QCOMPARE(r.splitterLeft, std::optional<int>(border));
    }

    // The unit is a sixth of the grid's width, rounded: 6003 / 6 = 1000.5 still gives 1000, while
    // 6004 / 6 = 1000.67 gives 1001. An exact half is therefore not simply rounded up.
    void listColumnsAfterADrag() {
        QCOMPARE(ListColumnUnit(6000), 1000);
        QCOMPARE(ListColumnUnit(6003), 1000);
        QCOMPARE(ListColumnUnit(6004), 1001);
        // The third of the nine columns is three units wide, and the four with a width of 0 take
        // no room in the grid.
        QCOMPARE(ListColumnWidths(1000), (QList<int>{1000, 1000, 3000, 1000, 0, 0, 1000, 0, 0}));
    }
};

// The test class is declared in this source file and not in a header, so the moc file has to be
// included below it; without that the class has no meta-object and the program does not link.
PHARMACY_TEST_MAIN(TestCategoryTree)
#include "tst_categorytree.moc"
