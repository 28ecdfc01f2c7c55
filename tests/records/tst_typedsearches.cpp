// Codes and names that people type, in the records and pickers every screen
// uses: an item, patient or dispenser code found whatever the letter case and
// trailing blanks typed, answered as stored; and the name searches, where a
// typed "%", "_" or "\" matches itself.

#include <QTableWidget>
#include <QTest>
#include <functional>
#include <optional>

#include "core/mdlMain.h"
#include "core/mdlMainProcs.h"
#include "platform/libraries/DispenserLookup.h"
#include "platform/libraries/DispenserPicker.h"
#include "platform/libraries/DrugCatalog.h"
#include "platform/libraries/DrugPicker.h"
#include "platform/libraries/InPatientRecord.h"
#include "platform/libraries/OutPatientRecord.h"
#include "records/MasterPatientInfo.h"
#include "records/Records.h"
#include "records/clsAssessInfo.h"
#include "records/clsDrugInfo.h"
#include "tests/support/TestSupport.h"

using namespace testsupport;
using namespace mdlMain;

namespace {

// A look-up: the code it answers for what was typed, nothing when it found
// nothing.
using Lookup = std::function<std::optional<QString>(const QString& typed)>;

// The names the searches are tried on, each in every table searched.
const QStringList kNames = {QStringLiteral("50% OFF"), QStringLiteral("50 PERCENT"),
                            QStringLiteral("MA_RIA"),  QStringLiteral("MAXRIA"),
                            QStringLiteral("Ana"),     QStringLiteral("BACK\\SLASH")};

// The second column of a picker's list, then the list closed unchosen.
QStringList pickerNames(const std::function<void()>& show, const QString& formName, const QString& typed) {
    // Filled by the handler below through a reference while the list is open, so it must outlive
    // the show() call.
    QStringList names;
    Modals modals;
    // Registered before show() runs, because the list is modal: the handler types, reads and
    // presses Escape while show() is still waiting, and without that Escape show() would not
    // return.
    modals.on(formName, [&](ui::Form& f) {
        typeInto(f, QStringLiteral("txtSearch"), typed);
        // The rows are read straight after the typing, so the picker has to have narrowed its list
        // by then. Column 1 holds the name.
        auto* list = f.control<QTableWidget>(QStringLiteral("flexList"));
        for (int r = 0; r < list->rowCount(); ++r) names << list->item(r, 1)->text();
        pressKey(f, QStringLiteral("txtSearch"), Qt::Key_Escape);
    });
    show();
    // The check sits in a lambda that returns nothing, because Qt Test style macros leave with a
    // plain return, which would not compile in a function that returns a list. Such a return
    // leaves only the lambda, so the names still reach the caller.
    [&] { VERIFY_MODALS(modals); }();
    return names;
}

// Reads by row number from 0. An empty recordset gives an empty list, which is what the cases
// expecting no match compare with.
QStringList column(const db::Recordset& rs, int col) {
    QStringList out;
    for (int r = 0; r < rs.recordCount(); ++r) out << rs.value(r, col).toString();
    return out;
}

}  // namespace

// Runs two data-driven tests on one database that lasts the whole run. Qt Test calls init() and
// cleanup() around every data row, so each row starts on a reset database with its own session and
// must insert what it needs. The _data functions run before init(), so they may only build rows
// and must not touch the session.
class TestTypedSearches : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> tdb;
    // Declared after tdb, from which it is built, so that it is also destroyed first.
    std::unique_ptr<Session> session;
    db::Connection& c() { return tdb->connection(); }

    // Writes the item and its stock at location 20, the location that the "item at a location"
    // look-up asks for. The barcode comes before the generic here, but the statement binds them
    // the other way round, in the order of its columns.
    void item(const QString& id, const QString& name, const QVariant& barcode, const QVariant& generic) {
        c().execute(
            QStringLiteral("INSERT INTO Inventory.tbInvMaster (ItemID, ItemName, Description, GenericID, "
                           "Barcode, ClassID, Status, IsSeniorDiscounted) VALUES (?, ?, 'tablet', ?, ?, "
                           "'A', 0, 0)"),
            {id, name, generic, barcode});
        c().execute(QStringLiteral("INSERT INTO Inventory.tbInvent (ItemID, LocationID, StockOnHand, "
                                   "SellingPriceIn, SellingPriceOut, AverageCost, RateA, MarkupIn) "
                                   "VALUES (?, '20', 5, 10, 9, 4, 8, 25)"),
                    {id});
    }
    // The hospital number ties the admission to the person. Last and middle names are the same for
    // everyone, so the people differ only by first name.
    void admission(const QString& id, const QString& hospNum, const QString& firstName) {
        c().execute(
            QStringLiteral("INSERT INTO Patient_Data.tbMaster (HospNum, LastName, FirstName, MiddleName, "
                           "Sex) VALUES (?, 'Reyes', ?, 'Cruz', 'F')"),
            {hospNum, firstName});
        c().execute(QStringLiteral("INSERT INTO Patient_Data.tbPatient (IDNum, HospNum) VALUES (?, ?)"),
                    {id, hospNum});
    }

    // Gives back a closure and searches nothing until it is called. A name that matches none of
    // the tests below falls through to the dispenser look-up, so a new look-up needs its own
    // branch before that.
    Lookup lookup(const QString& name) {
        // The code is taken by reference on purpose. C++ does not fix the order in which the two
        // arguments are evaluated, but a reference to the record's field is read only in here,
        // after the search has filled it; by value, the code from before the search could be
        // copied.
        const auto found = [](bool ok, const QString& code) {
            return ok ? std::optional(code) : std::nullopt;
        };
        if (name == QLatin1String("item")) {
            // A fresh catalog for each call, so a code left by an earlier search cannot pass for
            // an answer.
            return [this, found](const QString& typed) {
                DrugCatalog catalog;
                catalog.InitConnect(c().connectionString());
                return found(catalog.Drug.SearchDrug(typed), catalog.Drug.DrugCode);
            };
        }
        if (name == QLatin1String("item at a location")) {
            return [found](const QString& typed) {
                return found(gDrugInfo->Search(typed, QStringLiteral("20")), gDrugInfo->DrugCode);
            };
        }
        // The two item translations answer what was typed when they find
        // nothing.
        if (name == QLatin1String("barcode")) {
            // "ab-4800x" comes back unchanged and counts as not found. This works only while an
            // item's barcode differs from its code, as "ab-4800" does from "Zinc20s".
            return [](const QString& typed) {
                const QString code = GetItemIdByBarcode(typed);
                return code == typed ? std::nullopt : std::optional(code);
            };
        }
        if (name == QLatin1String("generic")) {
            return [](const QString& typed) {
                const QString code = GetItemIdByGeneric(typed);
                return code == typed ? std::nullopt : std::optional(code);
            };
        }
        if (name == QLatin1String("admission")) {
            return [this, found](const QString& typed) {
                InPatientRecord record;
                record.InitConnect(c().connectionString());
                return found(record.LoadInfo(typed), record.AdmissionNumber);
            };
        }
        if (name == QLatin1String("visit")) {
            return [this, found](const QString& typed) {
                OutPatientRecord record;
                record.InitConnection(c().connectionString());
                return found(record.Search(typed), record.OPDNumber);
            };
        }
        if (name == QLatin1String("person")) {
            return [found](const QString& typed) {
                return found(gMasterPatient->Search(typed), gMasterPatient->HospitalNumber);
            };
        }
        if (name == QLatin1String("cash buyer's admission")) {
            return [found](const QString& typed) {
                return found(gAssessInfo->PatientInformationFound(3, 2, typed), gAssessInfo->IDnumber);
            };
        }
        // The dispenser look-up, and the fallback for any name not matched above.
        return [this, found](const QString& typed) {
            DispenserLookup dispensers;
            dispensers.InitConnection(c().connectionString());
            return found(dispensers.Search(typed), dispensers.Code);
        };
    }

private Q_SLOTS:
    void initTestCase() { tdb = std::make_unique<TestDatabase>(); }
    // The reset comes first, so that the session opens on the emptied database.
    void init() {
        tdb->reset();
        session = std::make_unique<Session>(*tdb);
    }
    // The shared records are released while the session still exists, and only then does the
    // session go.
    void cleanup() {
        records::ReleaseSharedRecords();
        session.reset();
    }
    void cleanupTestCase() { tdb.reset(); }

    void recordsAnswerTheStoredCode_data() {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");  // empty: not found
        // What is typed (as stored) and what the look-up answers: the code
        // itself, or for the two item translations the item's code.
        struct Code {
            const char* lookup;
            const char* typed;
            const char* answer;
        };
        // Each typed code has to match a row that recordsAnswerTheStoredCode() inserts. Cases are
        // mixed on purpose: "Zinc20s" differs from both its capitals and its small letters, while
        // "a26001" is changed only by capitals and "GEN1001" only by small letters.
        const Code codes[] = {
            {"item", "Zinc20s", "Zinc20s"},    {"item at a location", "Zinc20s", "Zinc20s"},
            {"barcode", "ab-4800", "Zinc20s"}, {"generic", "GEN1001", "Zinc20s"},
            {"admission", "a26001", "a26001"}, {"visit", "26002001b", "26002001b"},
            {"person", "h00104a", "h00104a"},  {"cash buyer's admission", "a26001", "a26001"},
            {"dispenser", "ph05", "ph05"},
        };
        for (const Code& k : codes) {
            const char* lookup = k.lookup;
            const QString stored = QString::fromLatin1(k.answer);
            const QString typedCode = QString::fromLatin1(k.typed);
            // The last typing tests two things at once: "ab-4800" becomes "AB-4800" followed by
            // two blanks.
            const QPair<const char*, QString> typings[] = {
                {"as stored", typedCode},
                {"in capitals", typedCode.toUpper()},
                {"in small letters", typedCode.toLower()},
                {"with trailing blanks", typedCode.toUpper() + QStringLiteral("  ")},
            };
            for (const auto& [how, typed] : typings)
                QTest::addRow("%s %s", lookup, how) << QString::fromLatin1(lookup) << typed << stored;
            // "Zinc20sx" must find nothing, which catches a look-up that is content when the typed
            // text merely begins with a stored code. With the four typings this makes five rows
            // for each look-up, 45 in all.
            QTest::addRow("%s one letter more", lookup)
                << QString::fromLatin1(lookup) << typedCode + QStringLiteral("x") << QString();
        }
    }
    void recordsAnswerTheStoredCode() {
        QFETCH(QString, which);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        // All the records go in whichever look-up the row names, so each search also runs beside
        // the other kinds of code. The admission and the visit share the person "h00104a".
        item(QStringLiteral("Zinc20s"), QStringLiteral("Zinc sulfate"), QStringLiteral("ab-4800"),
             QStringLiteral("GEN1001"));
        admission(QStringLiteral("a26001"), QStringLiteral("h00104a"), QStringLiteral("Teresita"));
        c().execute(
            QStringLiteral("INSERT INTO Patient_Data.tbOutPatient (IDNum, HospNum, AccountNum) "
                           "VALUES ('26002001b', 'h00104a', 'h00104a')"));
        c().execute(
            QStringLiteral("INSERT INTO Build_File.tbPharmaDispenser (Code, DispenserName) "
                           "VALUES ('ph05', 'Carmela V. Lim')"));
        // The first call picks the look-up, the second runs it.
        const std::optional<QString> answer = lookup(which)(typed);
        // Nothing found turns into an empty string, the value the "one letter more" rows expect.
        QCOMPARE(answer.value_or(QString()), stored);
    }

    void searchesTakeWildcardsAsTyped_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("names");
        struct Case {
            const char* name;
            const char* typed;
            QStringList byStart;   // patients, cash buyers, items, generics
            QStringList anywhere;  // employees, dispensers
        };
        // Each wildcard case has a name that would wrongly match if the character kept its SQL
        // meaning: "50%" would also bring "50 PERCENT", "ma_" and "a_r" would also bring "MAXRIA",
        // and "%" alone would bring all six names. Taken literally, "%" stands inside "50% OFF"
        // but does not start it, hence the empty list for searches by start.
        const Case cases[] = {
            {"percent after digits", "50%", {"50% OFF"}, {"50% OFF"}},
            {"percent alone", "%", {}, {"50% OFF"}},
            {"underscore after letters", "ma_", {"MA_RIA"}, {"MA_RIA"}},
            {"underscore alone", "_", {}, {"MA_RIA"}},
            {"underscore inside", "a_r", {}, {"MA_RIA"}},
            {"letters in small", "max", {"MAXRIA"}, {"MAXRIA"}},
            {"capitals for small letters", "ANA", {"Ana"}, {"Ana"}},
            {"backslash", "back\\", {"BACK\\SLASH"}, {"BACK\\SLASH"}},
        };
        // Eight cases for four searches by start and two that match anywhere: 48 rows. The two
        // loops differ only in the list of names they expect.
        for (const char* search : {"patients", "cash buyers", "items", "generics"})
            for (const Case& k : cases)
                QTest::addRow("%s: %s", search, k.name)
                    << QString::fromLatin1(search) << QString::fromLatin1(k.typed) << k.byStart;
        for (const char* search : {"employees", "dispensers"})
            for (const Case& k : cases)
                QTest::addRow("%s: %s", search, k.name)
                    << QString::fromLatin1(search) << QString::fromLatin1(k.typed) << k.anywhere;
    }
    void searchesTakeWildcardsAsTyped() {
        QFETCH(QString, search);
        QFETCH(QString, typed);
        QFETCH(QStringList, names);
        for (int i = 0; i < kNames.size(); ++i) {
            // Numbers start at 1, so "50% OFF" becomes A1, H1, OR1, I1, G1, E1 and D1 in the
            // various tables.
            const QString n = QString::number(i + 1);
            admission(QStringLiteral("A") + n, QStringLiteral("H") + n, kNames[i]);
            c().execute(
                QStringLiteral("INSERT INTO Inventory.tbPharmaCashStockCard (CISlip, PatientName, ItemID, "
                               "TransDate) VALUES (?, ?, 'I1', ?)"),
                {QStringLiteral("OR") + n, kNames[i], fixedNow()});
            // No barcode and no generic: the names in the generics list come from the tbInvGeneric
            // rows below, not from these items.
            item(QStringLiteral("I") + n, kNames[i], QVariant(), QVariant());
            c().execute(
                QStringLiteral("INSERT INTO Inventory.tbInvGeneric (GenericID, GenericName) VALUES (?, ?)"),
                {QStringLiteral("G") + n, kNames[i]});
            tdb->owner().execute(
                QStringLiteral("INSERT INTO password.tbpasswordmain (EmployeeId, departmentid, Name) "
                               "VALUES (?, '15', ?)"),
                {QStringLiteral("E") + n, kNames[i]});
            c().execute(QStringLiteral("INSERT INTO Build_File.tbPharmaDispenser (Code, DispenserName) "
                                       "VALUES (?, ?)"),
                        {QStringLiteral("D") + n, kNames[i]});
        }
        QStringList found;
        if (search == QLatin1String("patients")) {
            // The column number differs by search, since each result places the name elsewhere: 3
            // here, 1 for cash buyers and employees.
            found = column(gAssessInfo->PatientList(3, 1, typed), 3);
        } else if (search == QLatin1String("cash buyers")) {
            found = column(gAssessInfo->PatientListCashReturn(typed), 1);
        } else if (search == QLatin1String("employees")) {
            found = column(Db().call(QStringLiteral("Inventory.dbo.Pharma_SearchEmployee"), {typed}), 1);
        } else if (search == QLatin1String("items")) {
            DrugPicker picker(DrugPicker::Mode::ByBrand);
            picker.InitConnection(c().connectionString());
            found = pickerNames([&] { picker.ShowList(QString()); }, QStringLiteral("frmDrugList"), typed);
        } else if (search == QLatin1String("generics")) {
            // Both drug pickers open the same form, frmDrugList; the mode decides whether it lists
            // items or generics.
            DrugPicker picker(DrugPicker::Mode::ByGeneric);
            picker.InitConnection(c().connectionString());
            found = pickerNames([&] { picker.ShowList(); }, QStringLiteral("frmDrugList"), typed);
        } else {
            // Dispensers, and any search name not matched above.
            DispenserPicker picker;
            picker.InitConnection(c().connectionString());
            found = pickerNames([&] { picker.ShowList(); }, QStringLiteral("frmDispenserList"), typed);
        }
        // Sorting both sides leaves the order of a list untested, but a name listed twice still
        // fails the comparison.
        found.sort();
        names.sort();
        QCOMPARE(found, names);
    }
};

PHARMACY_TEST_MAIN(TestTypedSearches)
#include "tst_typedsearches.moc"
