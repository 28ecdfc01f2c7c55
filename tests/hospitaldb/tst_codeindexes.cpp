// Codes and names compared as the hospital's server compared them: what a
// typed code finds, that the code keys are one key whatever the case, and
// that the look-ups and prefix searches are served by their indexes on the
// backend this run tests.

#include <QTest>

#include "hospitaldb/Schema.h"
#include "platform/base/AppError.h"
#include "platform/db/TextMatch.h"
#include "tests/support/TestSupport.h"

using testsupport::readsIndex;
using testsupport::TestDatabase;

// Checks how typed codes are matched and which indexes serve the searches, on one test database
// shared by the whole class. Each check builds its SQL condition with the same helpers, codeEquals
// for whole codes and startsWith for prefixes, and binds the typed text as a parameter. The first
// two tests insert rows and judge by what is found or refused. The last two insert none and ask
// readsIndex whether the named index serves the statement. The cases insert the same codes again
// and again, so they depend on the reset in init().
class TestCodeIndexes : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> tdb;
    db::Connection& c() { return tdb->connection(); }

    // Binds the code as a parameter, so blanks, % and _ reach the table as given. The name is the
    // same for every row, which leaves the code to tell rows apart. A refused insert comes out as
    // an AppError, which the key test relies on.
    void dispenser(const QString& code) {
        c().execute(
            QStringLiteral("INSERT INTO Build_File.tbPharmaDispenser (Code, DispenserName) VALUES (?, 'X')"),
            {code});
    }

private Q_SLOTS:
    void initTestCase() { tdb = std::make_unique<TestDatabase>(); }
    // Qt Test calls this before each data row too, not just once per function. The look-up test
    // inserts "ph06" for every row, and the second insert would hit the code key if the first were
    // still there.
    void init() { tdb->reset(); }
    // This is the reset() of the unique_ptr, which destroys the TestDatabase; the one in init() is
    // the database's own and keeps the object.
    void cleanupTestCase() { tdb.reset(); }

    void aTypedCodeFindsTheStoredOne_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("found");  // the code carried afterwards; empty: not found
        QTest::newRow("typed in capitals") << "ph05"
                                           << "PH05"
                                           << "ph05";
        QTest::newRow("stored in capitals") << "PH05"
                                            << "ph05"
                                            << "PH05";
        QTest::newRow("mixed both ways") << "Ph05"
                                         << "pH05"
                                         << "Ph05";
        // The expected code has no blanks although the stored one does: the found value is
        // compared after storedCode(), which has to drop them.
        QTest::newRow("trailing blanks stored") << "ph05   "
                                                << "PH05"
                                                << "ph05";
        QTest::newRow("trailing blanks typed") << "ph05"
                                               << "PH05  "
                                               << "ph05";
        // Only blanks at the end are ignored. One at the start makes another code, so " ph05" is
        // not found by "ph05".
        QTest::newRow("a leading blank counts") << " ph05"
                                                << "ph05"
                                                << "";
        QTest::newRow("a longer code") << "ph05"
                                       << "ph050"
                                       << "";
        QTest::newRow("a shorter code") << "ph05"
                                        << "ph0"
                                        << "";
        // Here the stored code holds the wildcard. Were the column taken as a LIKE pattern, the _
        // of "ph_5" would match the X of "PHX5".
        QTest::newRow("underscore is no wildcard") << "ph_5"
                                                   << "PHX5"
                                                   << "";
        // Here the typed code holds it. As a pattern, "PH%" would find both "ph05" and the "ph06"
        // the test adds.
        QTest::newRow("percent is no wildcard") << "ph05"
                                                << "PH%"
                                                << "";
        // The counterpart of the two rows above: a percent sign is an ordinary character, so it
        // still finds itself, with the case of the letters ignored.
        QTest::newRow("percent stored and typed") << "ph%5"
                                                  << "PH%5"
                                                  << "ph%5";
    }
    void aTypedCodeFindsTheStoredOne() {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(QString, found);
        dispenser(stored);
        // A near neighbour that no row should find. A condition that matches too much returns it
        // as well, and the count below is then wrong.
        dispenser(QStringLiteral("ph06"));
        // codeEquals() writes the whole condition around one placeholder, and the typed text fills
        // it unchanged, blanks and case included.
        const db::Recordset rs =
            c().query(QStringLiteral("SELECT Code FROM Build_File.tbPharmaDispenser WHERE %1")
                          .arg(db::codeEquals(QStringLiteral("Code"))),
                      {typed});
        QCOMPARE(rs.recordCount(), found.isEmpty() ? 0 : 1);
        // Compares the code as stored, not as typed: "PH05" typed against "ph05" must carry on as
        // "ph05".
        if (!found.isEmpty()) QCOMPARE(db::storedCode(rs.field(QStringLiteral("Code"))), found);
    }

    // The server kept "ph05" and "PH05 " as one key; so do the code keys.
    void aCodeKeyIsOneKeyWhateverTheCase() {
        // Stored with a blank at the end, so the "PH05" refused next differs from it in both case
        // and blanks, and one insert proves both are ignored.
        dispenser(QStringLiteral("ph05 "));
        QVERIFY_THROWS_EXCEPTION(AppError, dispenser(QStringLiteral("PH05")));
        // A different code is still accepted after the refusal, so the key refuses equal codes and
        // not simply a second row.
        dispenser(QStringLiteral("ph06"));
        // The rest of a composite key still tells rows apart.
        const QString sql = QStringLiteral(
            "INSERT INTO password.tbpasswordmain (EmployeeId, departmentid, Name) VALUES (?, ?, 'X')");
        tdb->owner().execute(sql, {QStringLiteral("ph05"), QStringLiteral("15")});
        // The same employee in another case, but department "00" instead of "15": the pair is new
        // and goes in. The third insert, "Ph05" with "15", meets the first row's pair and is
        // refused.
        tdb->owner().execute(sql, {QStringLiteral("PH05"), QStringLiteral("00")});
        QVERIFY_THROWS_EXCEPTION(AppError,
                                 tdb->owner().execute(sql, {QStringLiteral("Ph05"), QStringLiteral("15")}));
    }

    void lookupsReadTheirIndex_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("schema");
        QTest::addColumn<QString>("index");
        // Builds the statement for one table and column. The table may carry an alias, as in
        // "Inventory.tbInvMaster m" with "m.ItemID", which checks that a qualified column still
        // reaches its index.
        const auto code = [](const char* from, const char* column) {
            return QStringLiteral("SELECT * FROM %1 WHERE %2")
                .arg(QLatin1String(from), db::codeEquals(QLatin1String(column)));
        };
        // The program role may read every column of the password table but
        // the password.
        QTest::newRow("employee") << QStringLiteral("SELECT EmployeeId, Name FROM password.tbpasswordmain WHERE %1 "
                                                    "AND departmentid = '15'")
                                         .arg(db::codeEquals(QStringLiteral("EmployeeId")))
                                  << "password"
                                  << "ix_tbpasswordmain_EmployeeId_code";
        QTest::newRow("rights") << code("Inventory.tbPharmaUserSettings", "EmployeeID") << "Inventory"
                                << "ix_tbPharmaUserSettings_EmployeeID_code";
        QTest::newRow("slip counter") << code("Inventory.tbChargeSlipTerminal", "UserID") << "Inventory"
                                      << "ix_tbChargeSlipTerminal_UserID_code";
        QTest::newRow("dispenser") << code("Build_File.tbPharmaDispenser", "Code") << "Build_File"
                                   << "ix_tbPharmaDispenser_Code_code";
        QTest::newRow("item") << code("Inventory.tbInvMaster m", "m.ItemID") << "Inventory"
                              << "ix_tbInvMaster_ItemID_code";
        QTest::newRow("barcode") << code("Inventory.tbInvMaster", "Barcode") << "Inventory"
                                 << "ix_tbInvMaster_Barcode_code";
        QTest::newRow("generic of an item") << code("Inventory.tbInvMaster", "GenericID") << "Inventory"
                                            << "ix_tbInvMaster_GenericID_code";
        QTest::newRow("admission") << code("Patient_Data.tbPatient p", "p.IDNum") << "Patient_Data"
                                   << "ix_tbPatient_IDNum_code";
        QTest::newRow("visit") << code("Patient_Data.tbOutPatient o", "o.IDNum") << "Patient_Data"
                               << "ix_tbOutPatient_IDNum_code";
        QTest::newRow("person") << code("Patient_Data.tbMaster m", "m.HospNum") << "Patient_Data"
                                << "ix_tbMaster_HospNum_code";
        QTest::newRow("doctor") << code("Build_File.tbCoDoctor", "DoctorID") << "Build_File"
                                << "ix_tbCoDoctor_DoctorID_code";
        QTest::newRow("discount card") << code("Inventory.tbPharmaCardMaster m", "m.CardNum") << "Inventory"
                                       << "ix_tbPharmaCardMaster_CardNum_code";
        QTest::newRow("business class") << code("Build_File.tbCoBusinessClass", "Code") << "Build_File"
                                        << "ix_tbCoBusinessClass_Code_code";
    }
    void lookupsReadTheirIndex() {
        QFETCH(QString, sql);
        QFETCH(QString, schema);
        QFETCH(QString, index);
        // No rows are inserted, as the index read is what counts, not the result. The bound code
        // ends in a blank, like one typed carelessly, and the statement is shown on failure.
        QVERIFY2(readsIndex(c(), sql, {QStringLiteral("ph05 ")}, schema, index), qPrintable(sql));
    }

    // Rows give the table and column rather than finished SQL, because the prefix condition
    // depends on the dialect of the connection. Inventory.tbInvMaster.ItemID is also among the
    // look-ups above: equality and prefix search each have an index of their own there.
    void prefixSearchesReadTheirIndex_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("schema");
        QTest::addColumn<QString>("index");
        QTest::newRow("patient's first name") << "Patient_Data.tbMaster m"
                                              << "m.FirstName"
                                              << "Patient_Data"
                                              << "ix_tbMaster_FirstName_prefix";
        QTest::newRow("cash buyer") << "Inventory.tbPharmaCashStockCard s"
                                    << "s.PatientName"
                                    << "Inventory"
                                    << "ix_tbPharmaCashStockCard_PatientName_prefix";
        QTest::newRow("item name") << "Inventory.tbInvMaster m"
                                   << "m.ItemName"
                                   << "Inventory"
                                   << "ix_tbInvMaster_ItemName_prefix";
        QTest::newRow("item code") << "Inventory.tbInvMaster m"
                                   << "m.ItemID"
                                   << "Inventory"
                                   << "ix_tbInvMaster_ItemID_prefix";
        QTest::newRow("generic name") << "Inventory.tbInvGeneric"
                                      << "GenericName"
                                      << "Inventory"
                                      << "ix_tbInvGeneric_GenericName_prefix";
        QTest::newRow("generic code") << "Inventory.tbInvGeneric"
                                      << "GenericID"
                                      << "Inventory"
                                      << "ix_tbInvGeneric_GenericID_prefix";
        QTest::newRow("card holder's last name") << "Inventory.tbPharmaCardMaster"
                                                 << "LastName"
                                                 << "Inventory"
                                                 << "ix_tbPharmaCardMaster_LastName_prefix";
        QTest::newRow("employee's last name") << "Build_File.tbCoEmployee e"
                                              << "e.LastName"
                                              << "Build_File"
                                              << "ix_tbCoEmployee_LastName_prefix";
    }
    void prefixSearchesReadTheirIndex() {
        QFETCH(QString, from);
        QFETCH(QString, column);
        QFETCH(QString, schema);
        QFETCH(QString, index);
        // The statement is built once per row and run with three patterns, so the eight rows make
        // 24 checks. The pattern is bound, not written into the SQL, so the index has to serve a
        // parameter.
        const QString sql =
            QStringLiteral("SELECT * FROM %1 WHERE %2").arg(from, db::startsWith(c().dialect(), column));
        // Typed wildcards stay part of the fixed start the index is searched by.
        for (const QString& typed : {QStringLiteral("mar"), QStringLiteral("ma_r"), QStringLiteral("50%")})
            QVERIFY2(readsIndex(c(), sql, {db::prefixPattern(typed)}, schema, index),
                     qPrintable(sql + QStringLiteral(" <- ") + typed));
    }
};

// The moc file has to be included below because the Q_OBJECT class is defined in a .cpp file;
// without it the class's meta-object code would be missing at link time.
PHARMACY_TEST_MAIN(TestCodeIndexes)
#include "tst_codeindexes.moc"
