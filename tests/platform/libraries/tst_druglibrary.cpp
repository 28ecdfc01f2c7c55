// The drug catalogue's search and current item, and the drug pickers' list
// (brand and generic), on the demo hospital.

#include <QTableWidget>
#include <QTest>

#include "core/mdlMain.h"
#include "platform/db/Pipeline.h"
#include "platform/db/Save.h"
#include "platform/libraries/DrugCatalog.h"
#include "platform/libraries/DrugPicker.h"
#include "tests/support/TestSupport.h"

using namespace testsupport;

// Runs the catalogue and picker tests against one demo database that is loaded once, with a fresh
// session around each test run. The catalogue tests take SearchDrug, one code at a time, as the
// reference and hold the look-ups of many codes to its answers, counting the statements they send.
// The picker tests queue hands that work the modal list when it shows, then compare what was
// listed and what ShowList returned. Data is not reset between tests, so a test that changes a row
// has to put it back.
class TestDrugLibrary : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> tdb;
    // Built from the database, so it is declared after it: members are destroyed in reverse order,
    // and the session goes first.
    std::unique_ptr<Session> session;
    db::Connection& c() { return tdb->connection(); }

    // Reads the first column of the list from top to bottom, which holds the item codes the tests
    // compare. Each row must have an item in that column, since its text is read without a null
    // check.
    QStringList listed(ui::Form& f) {
        QStringList out;
        auto* t = f.control<QTableWidget>(QStringLiteral("flexList"));
        for (int r = 0; r < t->rowCount(); ++r) out << t->item(r, 0)->text();
        return out;
    }

private Q_SLOTS:
    void initTestCase() {
        tdb = std::make_unique<TestDatabase>();
        tdb->loadDemo();
    }
    // Qt Test calls this before each data row as well as each plain test, so no session is carried
    // from one row to the next.
    void init() { session = std::make_unique<Session>(*tdb); }
    void cleanup() { session.reset(); }
    void cleanupTestCase() { tdb.reset(); }

    void searchDrugMakesTheCurrentItem() {
        DrugCatalog catalog;
        QVERIFY(catalog.InitConnect(c().connectionString()));
        DrugRecord& d = catalog.Drug;
        const QString satellite = QStringLiteral("186");
        // The blanks around the code are not part of it: the item found is AMOX500.
        QVERIFY(d.SearchDrug(QStringLiteral(" AMOX500 "), satellite));
        QCOMPARE(d.DrugCode, QStringLiteral("AMOX500"));
        QCOMPARE(d.DrugName, QStringLiteral("Amoxicillin"));
        QCOMPARE(d.Description, QStringLiteral("500 mg capsule"));
        QCOMPARE(d.GenericName, QStringLiteral("Amoxicillin"));
        // Stock belongs to the location: 300 at the satellite 186, while the same item has 1200
        // when no location is given.
        QCOMPARE(d.Invent.StockOnHand, 300.0);
        QCOMPARE(d.Invent.SellingPriceIn, 12.5);
        QCOMPARE(d.Invent.SellingPriceOut, 11.75);
        QCOMPARE(d.Invent.MarkupIn, 30.0);
        QCOMPARE(d.Invent.barCode, QStringLiteral("4800016110016"));
        QVERIFY(d.SeniorCitizenDiscounted);
        QVERIFY(!d.isInactive());
        QCOMPARE(satellite, QStringLiteral("186"));
        // Without a location: the main pharmacy.
        QVERIFY(d.SearchDrug(QStringLiteral("AMOX500")));
        QCOMPARE(d.Invent.StockOnHand, 1200.0);
        // Not found: the current item stays.
        QVERIFY(!d.SearchDrug(QStringLiteral("NOSUCH")));
        // A code without stock kept at the given location is a miss too, just like an unknown
        // code.
        QVERIFY(!d.SearchDrug(QStringLiteral("SYR3CC"), QStringLiteral("109")));
        QCOMPARE(d.DrugCode, QStringLiteral("AMOX500"));
        // The nested inventory values stay along with the drug's own fields, so a miss never
        // leaves a mix of two items.
        QCOMPARE(d.Invent.StockOnHand, 1200.0);
        // The inactive flag.
        c().execute(QStringLiteral("UPDATE Inventory.tbInvMaster SET Status = 1 WHERE ItemID = 'ASA80'"));
        // Setting the status does not hide the item: the search still finds it, and only
        // isInactive tells the difference. The search comes after the update because it is what
        // reads the row.
        QVERIFY(d.SearchDrug(QStringLiteral("ASA80")));
        QVERIFY(d.isInactive());
        // Later tests share this data, so the item is made active again.
        c().execute(QStringLiteral("UPDATE Inventory.tbInvMaster SET Status = 0 WHERE ItemID = 'ASA80'"));
    }

    // A save's look-up of its lines' items finds each code as SearchDrug
    // does (in any letter case, blanks around it, at the location), in one
    // statement for a slip's lines, answers the codes as given and leaves
    // the current item alone.  So does the look-up of several drugs
    // (SearchDrugs), which answers for each what SearchDrug makes current,
    // by the code given and, for a list, by the place it was given at
    // (SearchDrugsInOrder).
    void itemsAtFindsWhatSearchDrugFinds_data() {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("location");
        QTest::addColumn<int>("statements");
        QTest::newRow("as stored, typed, unknown")
            << QStringList{"AMOX500", " amox500 ", "Zinc20s", "ZINC20S", "NOSUCH", "", "AMOX500"} << "20"
            << 1;
        QTest::newRow("not stocked at the location")
            << QStringList{"SYR3CC", "AMOX500", "syr3cc"} << "109" << 1;
        QTest::newRow("at the satellite") << QStringList{"AMOX500", "para500 "} << " 186 " << 1;
        // With no codes there is nothing to ask, so no statement may be sent at all.
        QTest::newRow("none") << QStringList{} << "20" << 0;
        // More than one statement takes: every item of the catalogue, as
        // stored and in small letters, among codes that are not on file.
        QTest::newRow("the whole catalogue") << QStringList{"*"} << "20" << -1;
    }
    void itemsAtFindsWhatSearchDrugFinds() {
        QFETCH(QStringList, codes);
        QFETCH(QString, location);
        QFETCH(int, statements);
        // The single code "*" is a mark of this test, not a search: it is replaced by the real
        // list, and the -1 of its row by the computed number of statements.
        if (codes == QStringList{QStringLiteral("*")}) {
            codes.clear();
            const db::Recordset rs = c().query(QStringLiteral("SELECT ItemID FROM Inventory.tbInvMaster"));
            for (int row = 0; row < rs.recordCount(); ++row)
                codes << rs.value(row, 0).toString() << rs.value(row, 0).toString().toLower();
            // Puts the unknown codes at places 0, 2, 4 and so on, wrapping at the end of the
            // growing list, so that misses lie between hits and an answer given at the wrong place
            // shows.
            for (int i = 0; i < 150; ++i)
                codes.insert(i * 2 % codes.size(), QStringLiteral("NOSUCH%1").arg(i));
            const qsizetype distinct = QSet<QString>(codes.cbegin(), codes.cend()).size();
            QVERIFY2(distinct > 100, qPrintable(QString::number(distinct)));
            // One statement takes up to 100 distinct codes, rounded up: 200 codes need 2
            // statements, 201 need 3. Spellings count separately, so a code and its small-letter
            // form are two.
            statements = int((distinct + 99) / 100);
        }
        DrugCatalog catalog;
        QVERIFY(catalog.InitConnect(c().connectionString()));
        DrugRecord& d = catalog.Drug;
        // Gives the record a known current item, which the look-ups below must leave in place.
        QVERIFY(d.SearchDrug(QStringLiteral("PARA500")));
        int sent = 0;
        // Counts the statements sent on the connection. The observer is taken off after each
        // look-up, so that neither the next one nor the searches of the loop are counted with it.
        c().setStatementObserver([&](const QString&, const db::Params&) { ++sent; });
        const QSet<QString> found = d.ItemsAt(codes, location);
        c().setStatementObserver({});
        QCOMPARE(sent, statements);
        QCOMPARE(d.DrugCode, QStringLiteral("PARA500"));
        sent = 0;
        c().setStatementObserver([&](const QString&, const db::Params&) { ++sent; });
        const QHash<QString, DrugRecord::FoundDrug> drugs = d.SearchDrugs(codes, location);
        c().setStatementObserver({});
        QCOMPARE(sent, statements);
        sent = 0;
        c().setStatementObserver([&](const QString&, const db::Params&) { ++sent; });
        const DrugRecord::FoundDrugs inOrder = d.SearchDrugsInOrder(codes, location);
        c().setStatementObserver({});
        QCOMPARE(sent, statements);
        QCOMPARE(d.DrugCode, QStringLiteral("PARA500"));
        // Compares with whatever is current, so it must follow a successful SearchDrug of the same
        // code. A failed QCOMPARE leaves only this lambda, which is why the callers check
        // currentTestFailed.
        const auto isCurrent = [&d](const DrugRecord::FoundDrug& f) {
            QCOMPARE(f.DrugCode, d.DrugCode);
            QCOMPARE(f.DrugName, d.DrugName);
            QCOMPARE(f.Description, d.Description);
            QCOMPARE(f.OralOrInjectible, d.OralOrInjectible);
            QCOMPARE(f.Status, d.Status);
            QCOMPARE(f.StockOnHand, d.Invent.StockOnHand);
            QCOMPARE(f.SellingPriceIn, d.Invent.SellingPriceIn);
            QCOMPARE(f.SellingPriceOut, d.Invent.SellingPriceOut);
        };
        QSet<QString> searched;
        // Goes by place, not by distinct code: AMOX500 given first and last must be answered at
        // both places by SearchDrugsInOrder, though the hash has it once.
        for (qsizetype i = 0; i < codes.size(); ++i) {
            const QString& code = codes.at(i);
            if (!d.SearchDrug(code, location)) {
                QVERIFY2(!drugs.contains(code), qPrintable(code));
                QVERIFY2(!inOrder.of(i), qPrintable(code));
                continue;
            }
            searched.insert(code);
            QVERIFY2(drugs.contains(code), qPrintable(code));
            isCurrent(drugs[code]);
            if (QTest::currentTestFailed()) return;
            QVERIFY2(inOrder.of(i), qPrintable(code));
            isCurrent(*inOrder.of(i));
            if (QTest::currentTestFailed()) return;
        }
        // The set holds codes as they were given, so "AMOX500" and " amox500 " are two entries for
        // one item.
        QCOMPARE(found, searched);
        // The same asked among a save's reads: the same items, its
        // statements in the save's one round trip of reads.
        QSet<QString> amongReads;
        int trips = -1;
        db::save(c(), [&](db::Save& save) {
            const db::Pipeline::RoundTrips counted(c());
            // Only registers the read and hands back a function for its answer; the answer is
            // asked for after sendReads has sent the reads.
            const std::function<QSet<QString>()> items = DrugRecord::ItemsAt(save, codes, location);
            save.sendReads();
            trips = counted.count();
            amongReads = items();
        });
        QCOMPARE(amongReads, searched);
        // However many statements the codes need, they share one round trip, and an empty list
        // makes none. SQLite is left out of this comparison.
        if (!c().dialect().isSQLite()) QCOMPARE(trips, statements > 0 ? 1 : 0);
    }

    void searchDrugNeedsAConnection() {
        DrugCatalog catalog;
        // Without InitConnect the search throws instead of returning false, so a missing
        // connection is not taken for an unknown drug.
        QVERIFY_THROWS_EXCEPTION(AppError, catalog.Drug.SearchDrug(QStringLiteral("AMOX500")));
    }

    void brandPicker_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("generic");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("by name") << "para"
                                 << "" << QStringList{"PARA250S", "PARA500"};
        QTest::newRow("by code") << "CEFU"
                                 << "" << QStringList{"CEFU750"};
        QTest::newRow("one generic") << ""
                                     << "1010" << QStringList{"PARA250S", "PARA500"};
        // A typed "%" is matched as itself, and since no item has one the list is empty.
        QTest::newRow("a wildcard is a letter") << "%"
                                                << "" << QStringList{};
    }
    void brandPicker() {
        QFETCH(QString, search);
        QFETCH(QString, generic);
        QFETCH(QStringList, rows);
        DrugPicker picker(DrugPicker::Mode::ByBrand);
        QVERIFY(picker.InitConnection(c().connectionString()));
        QStringList seen;
        Modals modals;
        modals.on(QStringLiteral("frmDrugList"), [&](ui::Form& f) {
            seen = listed(f);
            // With rows listed, OK is pressed without choosing one, so the first row is the
            // answer; an empty list is cancelled.
            click(f, seen.isEmpty() ? QStringLiteral("cmdCancel") : QStringLiteral("cmdOK"));
        });
        const QString satellite = QStringLiteral("186");
        const QString chosen = picker.ShowList(search, QVariant(), &satellite, generic);
        VERIFY_MODALS(modals);
        QCOMPARE(seen, rows);
        // For an empty list value(0) gives an empty string, which is also what a cancelled picker
        // answers.
        QCOMPARE(chosen, rows.value(0));
    }

    void pickerCancelled() {
        DrugPicker picker(DrugPicker::Mode::ByBrand);
        QVERIFY(picker.InitConnection(c().connectionString()));
        Modals modals;
        modals.on(QStringLiteral("frmDrugList"),
                  [](ui::Form& f) { pressKey(f, QStringLiteral("txtSearch"), Qt::Key_Escape); });
        QCOMPARE(picker.ShowList(), QString());
        VERIFY_MODALS(modals);
    }

    // Without arguments the generic picker answers a generic; with any
    // argument it lists items like the brand picker.
    void genericPicker() {
        DrugPicker picker(DrugPicker::Mode::ByGeneric);
        QVERIFY(picker.InitConnection(c().connectionString()));
        Modals modals;
        // The two hands for the same form are used in turn: this one serves the first ShowList,
        // the next one the second.
        modals.on(QStringLiteral("frmDrugList"), [](ui::Form& f) {
            typeInto(f, QStringLiteral("txtSearch"), QStringLiteral("metf"));
            click(f, QStringLiteral("cmdOK"));
        });
        modals.on(QStringLiteral("frmDrugList"), [](ui::Form& f) { click(f, QStringLiteral("cmdOK")); });
        // The same letters lead to different kinds of code: typed into the bare list they give the
        // generic 1020, passed as an argument they give the item METF500.
        QCOMPARE(picker.ShowList(), QStringLiteral("1020"));
        QCOMPARE(picker.ShowList(QStringLiteral("METF")), QStringLiteral("METF500"));
        VERIFY_MODALS(modals);
    }
};

PHARMACY_TEST_MAIN(TestDrugLibrary)
#include "tst_druglibrary.moc"
