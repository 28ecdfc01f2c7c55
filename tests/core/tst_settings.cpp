// The hospital settings the session reads at start-up: what each loader
// takes from its table, and how Null, a missing row and a missing switch
// read.

#include <QTest>

#include "core/mdlMain.h"
#include "core/mdlMainSettings.h"
#include "platform/base/AppError.h"
#include "tests/support/TestSupport.h"

using namespace testsupport;
using namespace mdlMain;

namespace {

// Put into a global before a loader runs: if it is still there afterwards the loader did not
// assign, and if it is gone the loader did.
const QString kSentinel = QStringLiteral("unchanged");

// One Patient_Data.tbHospitalInfo row; every column not given is Null.
void hospitalRow(db::Connection& c, const QVariantMap& values) {
    // The three lists grow together in one pass over the map, so the nth column, the nth mark and
    // the nth value belong together. QVariantMap iterates in key order, so plainHospital() yields
    // (Address1, Bygeneric, Company) VALUES (?, ?, ?).
    QStringList cols;
    QStringList marks;
    QVariantList params;
    for (auto it = values.begin(); it != values.end(); ++it) {
        cols << it.key();
        marks << QStringLiteral("?");
        params << it.value();
    }
    // Values are bound, but the map's keys go into the statement as they are and must therefore be
    // real column names.
    c.execute(QStringLiteral("INSERT INTO Patient_Data.tbHospitalInfo (%1) VALUES (%2)")
                  .arg(cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
              params);
}

// The smallest row LoadHospitalInfo accepts: these are the three columns it will not read as Null.
// Tests start from it and add or remove single columns.
QVariantMap plainHospital() {
    return {{QStringLiteral("Company"), QStringLiteral("San Isidro General Hospital")},
            {QStringLiteral("Address1"), QStringLiteral("1180 Rizal Avenue, Manila")},
            {QStringLiteral("Bygeneric"), 0}};
}

// Always writes key "1"; a test that needs another key inserts it itself. The value is bound as a
// variant so that Null can be stored as well as a number.
void setSwitch(db::Connection& c, const QVariant& value) {
    c.execute(QStringLiteral("INSERT INTO Inventory.tbPharmaSwitch (IDKey, KeyValue) VALUES ('1', ?)"),
              {value});
}

}  // namespace

// The loaders return their results through globals of mdlMain, not through objects. A test that
// has to tell "assigned" from "left alone" therefore sets the global to something else first, then
// inserts its rows, calls the loader and compares.
class TestSettings : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> tdb;
    // Built on the database, so it must be gone before the database is; cleanup and
    // cleanupTestCase keep that order.
    std::unique_ptr<Session> session;
    db::Connection& c() { return tdb->connection(); }

private Q_SLOTS:
    // The database is created once for the whole class, and init only resets it between tests.
    void initTestCase() { tdb = std::make_unique<TestDatabase>(); }
    void init() {
        tdb->reset();
        // The session starts before the test has inserted any settings, which is why each test
        // calls the loader it is about after preparing its rows.
        session = std::make_unique<Session>(*tdb);
    }
    void cleanup() { session.reset(); }
    void cleanupTestCase() { tdb.reset(); }

    // Flags are stored as numbers and read as booleans. One is given as 0 and another is not given
    // at all, to show that both read as false.
    void hospitalInfoReadsNamesClientAndFlags() {
        QVariantMap row = plainHospital();
        row[QStringLiteral("ClientName")] = QStringLiteral("XEF");
        row[QStringLiteral("Bygeneric")] = 1;
        row[QStringLiteral("AllowPriceChange")] = 1;
        row[QStringLiteral("isMarkUpGroup")] = 1;
        row[QStringLiteral("isEmpOutPrice")] = 0;
        hospitalRow(c(), row);
        QVERIFY(LoadHospitalInfo());
        QCOMPARE(gHospitalName, QStringLiteral("San Isidro General Hospital"));
        QCOMPARE(gHospitalAddress, QStringLiteral("1180 Rizal Avenue, Manila"));
        QCOMPARE(gClientName, QStringLiteral("XEF"));
        QVERIFY(gByGeneric);
        QVERIFY(gAllowPriceChange);
        QVERIFY(gMarkUpGroup);
        QVERIFY(!gEmpOutPrice);
        QVERIFY(!gAllowZeroOnHand);  // Null
    }

    void hospitalInfoNullsReadEmptyAndFalse() {
        hospitalRow(c(), plainHospital());
        gClientName = kSentinel;
        // Set to the opposite of the expected result, so that a loader skipping Null columns
        // instead of assigning false would be caught.
        gAllowZeroOnHand = gCompanyMarkup = gExDiscCashSupply = gValidateCardNumber = true;
        QVERIFY(LoadHospitalInfo());
        // A Null client code is no client: no variant applies.
        QCOMPARE(gClientName, QString());
        QVERIFY(!gAllowZeroOnHand);
        QVERIFY(!gCompanyMarkup);
        QVERIFY(!gExDiscCashSupply);
        QVERIFY(!gValidateCardNumber);
    }

    void hospitalInfoKeepsClientCodeUntrimmed() {
        QVariantMap row = plainHospital();
        // The trailing space is part of the value: the comparison is exact, and "XEF " is not
        // equal to "XEF".
        row[QStringLiteral("ClientName")] = QStringLiteral("XEF ");
        hospitalRow(c(), row);
        QVERIFY(LoadHospitalInfo());
        QCOMPARE(gClientName, QStringLiteral("XEF "));
    }

    // The emergency-cart location is taken only while switch "1" is on, and
    // a Null location reads "20".
    void cartLocationFollowsTheSwitch_data() {
        QTest::addColumn<QVariant>("switchValue");  // invalid: no switch row
        QTest::addColumn<QVariant>("location");
        QTest::addColumn<QString>("expected");
        QTest::newRow("on, location set")
            << QVariant(1) << QVariant(QStringLiteral("35")) << QStringLiteral("35");
        // hospitalRow leaves the column out when no location is given, so it is Null in the table,
        // and the fallback "20" applies.
        QTest::newRow("on, location Null") << QVariant(1) << QVariant() << QStringLiteral("20");
        // The fallback belongs to the switched-on case only: with the switch off, a Null location
        // reads as empty and not as "20".
        QTest::newRow("off") << QVariant(0) << QVariant() << QString();
        // A typed null is still a valid QVariant, so the row is inserted with a Null value. An
        // invalid QVariant, as in the next case, means that no row is inserted.
        QTest::newRow("switch Null") << QVariant(QMetaType(QMetaType::Double)) << QVariant() << QString();
        // A location is present here, so the empty result can only come from the missing switch.
        QTest::newRow("no switch row") << QVariant() << QVariant(QStringLiteral("35")) << QString();
    }
    void cartLocationFollowsTheSwitch() {
        QFETCH(QVariant, switchValue);
        QFETCH(QVariant, location);
        QFETCH(QString, expected);
        QVariantMap row = plainHospital();
        if (location.isValid()) row[QStringLiteral("PHECartLocID")] = location;
        hospitalRow(c(), row);
        if (switchValue.isValid()) setSwitch(c(), switchValue);
        QVERIFY(LoadHospitalInfo());
        QCOMPARE(gPHECartLocID, expected);
    }

    void noSettingsRowChangesNothing() {
        gHospitalName = kSentinel;
        gClientName = kSentinel;
        gByGeneric = true;
        // The return value tells the caller whether a row was found; without one the loader
        // assigns nothing, not even defaults.
        QVERIFY(!LoadHospitalInfo());
        QCOMPARE(gHospitalName, kSentinel);
        QCOMPARE(gClientName, kSentinel);
        QVERIFY(gByGeneric);
    }

    void secondReadAssignsTheSameAgain() {
        QVariantMap row = plainHospital();
        row[QStringLiteral("ClientName")] = QStringLiteral("QJ");
        hospitalRow(c(), row);
        QVERIFY(LoadHospitalInfo());
        // Overwritten between the two reads, so the final comparison proves that the second call
        // reads and assigns again instead of relying on the first.
        gClientName = kSentinel;
        QVERIFY(LoadHospitalInfo());
        QCOMPARE(gClientName, QStringLiteral("QJ"));
    }

    // Company, Address1 and Bygeneric have no Null default: a Null fails the
    // read with the loader's name as the source.
    void nullNameAddressOrPickerFailsTheRead_data() {
        QTest::addColumn<QString>("column");
        QTest::newRow("Company") << QStringLiteral("Company");
        QTest::newRow("Address1") << QStringLiteral("Address1");
        QTest::newRow("Bygeneric") << QStringLiteral("Bygeneric");
    }
    void nullNameAddressOrPickerFailsTheRead() {
        QFETCH(QString, column);
        QVariantMap row = plainHospital();
        // Dropping the key drops the column from the INSERT, which leaves it Null while the other
        // two required columns stay valid. Each case thus fails for one column alone.
        row.remove(column);
        hospitalRow(c(), row);
        try {
            LoadHospitalInfo();
            QFAIL("a Null there must fail the read");
        } catch (const AppError& e) {
            QCOMPARE(e.source(), QStringLiteral("mdlMain.LoadHospitalInfo"));
            QCOMPARE(e.number(), vbErrInvalidUseOfNull);
        }
    }

    void switchIsOnForAnyNonZeroValue_data() {
        QTest::addColumn<QVariant>("value");  // invalid: key absent
        QTest::addColumn<bool>("on");
        QTest::newRow("absent") << QVariant() << false;
        QTest::newRow("Null") << QVariant(QMetaType(QMetaType::Double)) << false;
        QTest::newRow("0") << QVariant(0) << false;
        QTest::newRow("1") << QVariant(1) << true;
        // Any value other than zero counts as on, so neither the sign nor a fraction matters; a
        // comparison with 1 would fail this case and the next.
        QTest::newRow("-1") << QVariant(-1) << true;
        QTest::newRow("2.5") << QVariant(2.5) << true;
    }
    void switchIsOnForAnyNonZeroValue() {
        QFETCH(QVariant, value);
        QFETCH(bool, on);
        if (value.isValid()) setSwitch(c(), value);
        // A second key that is on. In the "absent" case it is the only row, so a lookup that
        // ignored the key would wrongly report true.
        c().execute(QStringLiteral("INSERT INTO Inventory.tbPharmaSwitch (IDKey, KeyValue) VALUES ('2', 1)"));
        QCOMPARE(GetPharmaSwitch(QStringLiteral("1")), on);
    }

    void switchKeyIsAValueNotSql() {
        setSwitch(c(), 1);
        // Pasted into the statement, this text would make the condition true for the existing row,
        // whose switch is on. Passed as a value, it is compared as one long key, matches nothing
        // and reads as off.
        QVERIFY(!GetPharmaSwitch(QStringLiteral("1' OR '1'='1")));
    }

    void pharmaSettingsNullsReadZero() {
        // Naming a single column is enough to create the row; the other columns are not given a
        // value.
        c().execute(
            QStringLiteral("INSERT INTO Inventory.tbHospitalInfo (isSocializePricing) VALUES (NULL)"));
        gSocializePricing = gHasValidation = gAutoDetectShift = gSeparateER = true;
        gMaxReceiptEntry = gDefaultDiscount = 9;
        gGSISMemberRate = gGSISDependentRate = 9;
        LoadPharmaSettings();
        QVERIFY(!gSocializePricing);
        QVERIFY(!gHasValidation);
        QVERIFY(!gAutoDetectShift);
        QVERIFY(!gSeparateER);
        // QCOMPARE wants both sides to be of the same type, and this global is a 16-bit integer.
        QCOMPARE(gMaxReceiptEntry, qint16(0));
        QCOMPARE(gDefaultDiscount, qint16(0));
        QCOMPARE(gGSISMemberRate, 0.0);
        QCOMPARE(gGSISDependentRate, 0.0);
    }

    void pharmaSettingsReadEachColumn() {
        // Neighbouring flags alternate between 1 and 0 up to the last two, and the numbers 15, 3,
        // 12.5 and 7.5 are all different, so a loader that took a value from the column next to
        // the right one would usually fail a check below.
        c().execute(QStringLiteral(
            "INSERT INTO Inventory.tbHospitalInfo (isSocializePricing, isOPDPrice, MaximumReceiptEntry, "
            "isEmpCreditLimit, isVatExempt, ShowColorAntibioticClass, PreNumberAssessment, "
            "PresetDiscPercent, "
            "DefaultDiscount, ExcludeNonSenior, isSeparateER, IsPharmaPackageRequest, IsTeskari, "
            "IsEmployeeDiscountPH, GSISMember, GSISDependent, IsHasValidation, IsCheckBarCode, "
            "IsHasHMOMarkup, "
            "IsHasAutoDetectShift) VALUES (1, 0, 15, 1, 0, 1, 0, 1, 3, 0, 1, 0, 1, 0, 12.5, 7.5, 1, 0, 1, "
            "1)"));
        LoadPharmaSettings();
        QVERIFY(gSocializePricing);
        QVERIFY(!gOPDPrice);
        QCOMPARE(gMaxReceiptEntry, qint16(15));
        QVERIFY(gEmpCreditLimit);
        QVERIFY(!gVatExempt);
        QVERIFY(gShowColorAntibiotic);
        QVERIFY(!gPreNumberAssessment);
        QVERIFY(gPresetDiscPercent);
        QCOMPARE(gDefaultDiscount, qint16(3));
        QVERIFY(!gExcludeNonSenior);
        QVERIFY(gSeparateER);
        QVERIFY(!gPharmaPackageRequest);
        QVERIFY(gIsTeskari);
        QVERIFY(!gEmployeeDiscountPH);
        QCOMPARE(gGSISMemberRate, 12.5);
        QCOMPARE(gGSISDependentRate, 7.5);
        QVERIFY(gHasValidation);
        QVERIFY(!gCheckBarCode);
        QVERIFY(gHasHMOMarkup);
        QVERIFY(gAutoDetectShift);
    }

    void pharmaSettingsRefuseAReceiptLimitBeyondSixteenBits() {
        // There the INSERT would already fail, and the loader's own range check would never be
        // reached.
        if (backend() == db::Backend::PostgreSQL) QSKIP("the SMALLINT column itself refuses the value");
        // The largest signed 16-bit value is 32767. The loader has to raise an overflow for 40000,
        // because a plain narrowing would wrap it to -25536.
        c().execute(
            QStringLiteral("INSERT INTO Inventory.tbHospitalInfo (MaximumReceiptEntry) VALUES (40000)"));
        try {
            LoadPharmaSettings();
            QFAIL("40000 does not fit a 16-bit integer");
        } catch (const AppError& e) {
            QCOMPARE(e.number(), vbErrOverflow);
            QCOMPARE(e.source(), QStringLiteral("mdlMain.LoadPharmaSettings"));
        }
    }

    void withoutRowsTheLoadersKeepTheirValues() {
        // Each value differs from the zero or false that a Null would read as, so a loader that
        // treated a missing row like a row of Nulls would be noticed.
        gSocializePricing = true;
        gMaxReceiptEntry = 7;
        gDiscSenior = 1;
        gGSISMember = 2;
        LoadPharmaSettings();
        LoadDiscountTypes();
        LoadGSISRates();
        QVERIFY(gSocializePricing);
        QCOMPARE(gMaxReceiptEntry, qint16(7));
        QCOMPARE(gDiscSenior, 1.0);
        QCOMPARE(gGSISMember, 2.0);
    }

    void discountTypesReadPercentagesAndNullAsZero() {
        c().execute(
            QStringLiteral("INSERT INTO Inventory.tbPharmaDiscountType (SeniorCitizen, Cash, Employee, VAT) "
                           "VALUES (20, NULL, 12.5, 12)"));
        // Starts away from zero, so the 0.0 below shows that the Null was assigned as zero and not
        // skipped.
        gDiscCash = 9;
        LoadDiscountTypes();
        QCOMPARE(gDiscSenior, 20.0);
        QCOMPARE(gDiscCash, 0.0);
        QCOMPARE(gDiscEmployee, 12.5);
        QCOMPARE(gVATRate, 12.0);
    }

    void gsisRatesNullReadZero() {
        // These are the same table and columns that LoadPharmaSettings reads into gGSISMemberRate
        // and gGSISDependentRate. LoadGSISRates fills a separate pair of globals, so loading one
        // pair says nothing about the other.
        c().execute(
            QStringLiteral("INSERT INTO Inventory.tbHospitalInfo (GSISMember, GSISDependent) "
                           "VALUES (10, NULL)"));
        gGSISDependent = 9;
        LoadGSISRates();
        QCOMPARE(gGSISMember, 10.0);
        QCOMPARE(gGSISDependent, 0.0);
    }
};

PHARMACY_TEST_MAIN(TestSettings)
#include "tst_settings.moc"
