// The data layer on the backend this run tests: statements with bound values,
// the client-side recordset, dates, transactions and the procedure registry.

#include <malloc.h>
#include <QDir>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimeZone>
#include <cstdio>
#include <optional>

#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/db/Connection.h"
#include "platform/db/Procedures.h"
#include "platform/db/WriteWatch.h"
#include "tests/platform/db/FolderProgram.h"
#include "tests/platform/db/OtherProgram.h"
#include "tests/support/StorageFaults.h"
#include "tests/support/TestSupport.h"

using testsupport::OtherProgram;
using testsupport::TestDatabase;

class TestConnection : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> tdb;
    db::Connection& c() { return tdb->connection(); }

    // The first page of a table of `database` that no save of these tests
    // writes.
    int untouchedPage(const QString& database) {
        return c()
            .scalar(
                QStringLiteral("SELECT MIN(rootpage) FROM %1.sqlite_master WHERE type = 'table' AND rootpage "
                               "> 1 AND name NOT IN ('tbPharmaSwitch', 'tbSaveOutcome')")
                    .arg(database))
            .toInt();
    }

    // Page `page` of the SQLite file `file` overwritten through a memory
    // map, by a process of its own that then ends.
    static bool mapWrite(const QString& file, int page) {
        QProcess writer;
        writer.start(QStringLiteral(PHARMACY_OTHER_PROCESS),
                     {QStringLiteral("map"), file, QString::number(page)});
        return writer.waitForFinished(30000) && writer.exitStatus() == QProcess::NormalExit &&
               writer.exitCode() == 0;
    }

    // The switches the data folder `where` holds, read apart from the
    // program.
    QStringList switchKeys(const QString& where) {
        db::ConnectionSettings s = tdb->settings();
        s.dataFolder = where;
        auto reader = db::Connection::open(s);
        QStringList found;
        for (db::Recordset rs =
                 reader->query(QStringLiteral("SELECT IDKey FROM Inventory.tbPharmaSwitch ORDER BY IDKey"));
             !rs.eof(); rs.moveNext())
            found << rs.text(QStringLiteral("IDKey"));
        return found;
    }

private Q_SLOTS:
    void initTestCase() {
        tdb = std::make_unique<TestDatabase>();
        db::ProcedureRegistry::add(QStringLiteral("Inventory.dbo.Test_EchoSwitch"), [](db::ProcCall& call) {
            call.result = call.db.query(QStringLiteral("SELECT IDKey, KeyValue AS \"Value Shown\" FROM "
                                                       "Inventory.tbPharmaSwitch WHERE IDKey = ?"),
                                        {call.text(0)});
        });
        // Reads its values by name, each with the place the procedure
        // declares it at, and tells what it read.
        db::ProcedureRegistry::add(QStringLiteral("Billing..Test_Named"), [](db::ProcCall& call) {
            call.setOutput(QStringLiteral("@Read"), call.arg(QStringLiteral("@First"), 0).toString() +
                                                        call.arg(QStringLiteral("@Second"), 1).toString() +
                                                        call.arg(QStringLiteral("@Third"), 2).toString());
        });
        db::ProcedureRegistry::add(QStringLiteral("Billing..Test_Output"), [](db::ProcCall& call) {
            call.setOutput(QStringLiteral("@IdNum"), call.text(0) + QStringLiteral("-") + call.hostId());
        });
    }
    void init() { tdb->reset(); }
    void cleanupTestCase() { tdb.reset(); }

    void recordsetReadsAllRowsByNameWithoutRegardToCase() {
        c().execute(
            QStringLiteral(
                "INSERT INTO Inventory.tbPharmaSwitch (IDKey, KeyValue) VALUES (?, ?), (?, ?), (?, ?)"),
            {QStringLiteral("1"), 1.5, QStringLiteral("2"), QVariant(), QStringLiteral("3"), 0});
        db::Recordset rs =
            c().query(QStringLiteral("SELECT IDKey, KeyValue AS \"Key Value\" FROM "
                                     "Inventory.tbPharmaSwitch ORDER BY IDKey"));
        QVERIFY(rs.isOpen());
        QCOMPARE(rs.recordCount(), 3);
        // The quoted alias keeps its case for grid headings.
        QCOMPARE(rs.fieldName(1), QStringLiteral("Key Value"));
        QCOMPARE(rs.field(QStringLiteral("idkey")).toString(), QStringLiteral("1"));
        QCOMPARE(rs.field(QStringLiteral("KEY VALUE")).toDouble(), 1.5);
        rs.moveNext();
        QVERIFY(rs.isNull(QStringLiteral("Key Value")));
        QCOMPARE(rs.text(QStringLiteral("Key Value")), QString());
        rs.moveNext();
        rs.moveNext();
        QVERIFY(rs.eof());
        QCOMPARE(rs.value(2, 0).toString(), QStringLiteral("3"));
    }

    void recordsetFindsFieldsByName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        QTest::newRow("as written") << QStringLiteral("Key Value") << 1;
        QTest::newRow("other case") << QStringLiteral("kEY vALUE") << 1;
        QTest::newRow("a shorter column's name") << QStringLiteral("Key") << 0;
        QTest::newRow("the start of a column's name") << QStringLiteral("Key Val") << -1;
        QTest::newRow("longer than any") << QStringLiteral("Key Values") << -1;
        QTest::newRow("the first of two told apart by case") << QStringLiteral("CODE") << 2;
        QTest::newRow("the second written as is") << QStringLiteral("code") << 2;
        QTest::newRow("letters beyond A to Z") << QStringLiteral("AÑO") << 4;
        QTest::newRow("empty") << QString() << -1;
    }
    void recordsetFindsFieldsByName() {
        QFETCH(QString, name);
        QFETCH(int, index);
        const db::Recordset rs =
            db::Recordset::fromRows({QStringLiteral("KEY"), QStringLiteral("Key Value"),
                                     QStringLiteral("Code"), QStringLiteral("code"), QStringLiteral("Año")},
                                    {});
        QCOMPARE(rs.fieldIndex(name), index);
    }

    void recordsetRefusesUnknownFieldsAndReadsPastTheEnd() {
        db::Recordset rs = c().query(QStringLiteral("SELECT IDKey FROM Inventory.tbPharmaSwitch"));
        QVERIFY(rs.eof());
        QCOMPARE(rs.recordCount(), 0);
        try {
            rs.field(QStringLiteral("IDKey"));
            QFAIL("reading a field at EOF must fail");
        } catch (const AppError& e) {
            QVERIFY(e.description().startsWith(QStringLiteral("Either BOF or EOF is True")));
        }
        try {
            rs.field(QStringLiteral("NoSuchColumn"));
            QFAIL("an unknown field must fail");
        } catch (const AppError& e) {
            QVERIFY(e.description().startsWith(QStringLiteral("Item cannot be found")));
        }
    }

    // A copy shares the rows; a copy that is written to gets rows of its own,
    // and closing one leaves the other whole (a list keeps showing the rows
    // of a result its window let go).
    void recordsetCopiesShareTheirRowsUntilWritten() {
        db::RecordsetBuilder b({QStringLiteral("A"), QStringLiteral("B")});
        for (int i = 0; i < db::Recordset::kChunk + 5; ++i) b << i << QStringLiteral("r%1").arg(i);
        db::Recordset shown = b.finish();
        QCOMPARE(shown.recordCount(), db::Recordset::kChunk + 5);
        db::Recordset kept = shown;
        kept.setValue(db::Recordset::kChunk + 4, 1, QStringLiteral("changed"));
        QCOMPARE(kept.value(db::Recordset::kChunk + 4, 1).toString(), QStringLiteral("changed"));
        QCOMPARE(shown.value(db::Recordset::kChunk + 4, 1).toString(),
                 QStringLiteral("r%1").arg(db::Recordset::kChunk + 4));
        db::Recordset other = shown;
        shown.close();
        QCOMPARE(other.value(3, 0).toInt(), 3);
        // A last row left short reads Null in the rest.
        db::RecordsetBuilder shortRow({QStringLiteral("A"), QStringLiteral("B")});
        shortRow << 1;
        const db::Recordset one = shortRow.finish();
        QCOMPARE(one.recordCount(), 1);
        QVERIFY(one.value(0, 1).isNull());
        QCOMPARE(db::RecordsetBuilder({QStringLiteral("A")}).finish().recordCount(), 0);
    }

    // The memory of a long result let go stays with the program for the
    // next one (a work queue read again while the last reading is shown),
    // not given back to the system to be faulted in again page by page.
    void aLongResultsMemoryIsKeptForTheNext() {
        const auto heldBytes = [] {
            const struct mallinfo2 m = mallinfo2();
            return m.arena + m.hblkhd;
        };
        size_t held = 0;
        {
            db::RecordsetBuilder b({QStringLiteral("A"), QStringLiteral("B")});
            for (int i = 0; i < 16 * db::Recordset::kChunk; ++i)
                b << QStringLiteral("patient %1").arg(i) << QStringLiteral("room %1").arg(i);
            db::Recordset rs = b.finish();
            QCOMPARE(rs.value(16 * db::Recordset::kChunk - 1, 1).toString(),
                     QStringLiteral("room %1").arg(16 * db::Recordset::kChunk - 1));
            held = heldBytes();
        }
        // 32 chunks of cells and their texts: some megabytes, of which no
        // more than a few pages may go.
        QVERIFY2(heldBytes() + 64 * 1024 >= held,
                 qPrintable(QStringLiteral("held %1 bytes, kept %2").arg(held).arg(heldBytes())));
    }

    // A result built cell by cell reads back every cell where it was put,
    // whatever its width: rows that fit the first chunk's room, the row
    // after it, a first chunk as wide as a whole chunk (a very wide
    // statement) and results that run into the next chunks; and whatever
    // was told of the rows to come: nothing, as many as came, a guess too
    // large or too small.
    void aBuiltResultKeepsEveryCell_data() {
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("told");
        constexpr int chunk = db::Recordset::kChunk;
        QTest::newRow("one row of one") << 1 << 1 << -1;
        QTest::newRow("a few rows of a list") << 9 << 3 << -1;
        QTest::newRow("the first chunk's room, full") << 9 << 8 << -1;
        QTest::newRow("one row past it") << 9 << 9 << -1;
        QTest::newRow("wider than a chunk's share of rows") << chunk / 4 + 3 << 11 << -1;
        QTest::newRow("into the next chunks") << 7 << 3 * chunk / 7 + 2 << -1;
        QTest::newRow("told, one row") << 9 << 1 << 1;
        QTest::newRow("told, a chunk exactly") << 4 << chunk / 4 << chunk / 4;
        QTest::newRow("told, a chunk and a row") << 4 << chunk / 4 + 1 << chunk / 4 + 1;
        QTest::newRow("told, three chunks and part") << 7 << 3 * chunk / 7 + 2 << 3 * chunk / 7 + 2;
        QTest::newRow("guessed too large, a few came") << 9 << 3 << 5000;
        QTest::newRow("guessed too large, none came") << 9 << 0 << 412;
        QTest::newRow("guessed too small, into the next chunks") << 9 << chunk / 9 + 40 << 2;
        QTest::newRow("guessed a little short of a chunk") << 4 << chunk / 4 << chunk / 4 - 1;
    }
    void aBuiltResultKeepsEveryCell() {
        QFETCH(int, columns);
        QFETCH(int, rows);
        QFETCH(int, told);
        QStringList names;
        for (int c = 0; c < columns; ++c) names << QStringLiteral("C%1").arg(c);
        db::RecordsetBuilder b(names, nullptr, told);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) b << r * 100000 + c;
        const db::Recordset rs = b.finish();
        QCOMPARE(rs.recordCount(), rows);
        QCOMPARE(rs.fieldCount(), columns);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                if (rs.value(r, c).toInt() != r * 100000 + c)
                    QFAIL(qPrintable(QStringLiteral("row %1, column %2 reads %3")
                                         .arg(r)
                                         .arg(c)
                                         .arg(rs.value(r, c).toString())));
    }

    // Rows handed over as they are read, by position, with the values a
    // recordset would hold; a failure in the statement or in the caller's
    // hands leaves the connection usable.
    void forEachReadsRowsAsTheyCome() {
        c().execute(
            QStringLiteral("INSERT INTO Inventory.tbPharmaSwitch (IDKey, KeyValue) VALUES (?, ?), (?, ?)"),
            {QStringLiteral("1"), 2.5, QStringLiteral("2"), QVariant()});
        QStringList seen;
        c().forEach(
            QStringLiteral("SELECT IDKey, KeyValue, ? AS Stamp FROM Inventory.tbPharmaSwitch ORDER BY IDKey"),
            {QDateTime(QDate(2026, 3, 9), QTime(8, 0))}, [&](const db::Row& r) {
                seen << r.text(0) + QLatin1Char('|') + r.text(1) + QLatin1Char('|') +
                            QString::number(r.number(1)) + QLatin1Char('|') + (r.isNull(1) ? "null" : "set");
            });
        QCOMPARE(seen, (QStringList{"1|2.5|2.5|set", "2||0|null"}));
        try {
            c().forEach(QStringLiteral("SELECT NoSuchColumn FROM Inventory.tbPharmaSwitch"), {},
                        [](const db::Row&) {});
            QFAIL("a bad statement must fail");
        } catch (const AppError& e) {
            QVERIFY(e.source().isEmpty());
        }
        const QString sql = QStringLiteral(
            "SELECT IDKey FROM Inventory.tbPharmaSwitch WHERE KeyValue IS NOT NULL OR "
            "IDKey = ?");
        try {
            c().forEach(sql, {QStringLiteral("2")},
                        [](const db::Row&) { throw AppError(QString(), QStringLiteral("stop")); });
            QFAIL("the caller's failure must pass");
        } catch (const AppError& e) {
            QCOMPARE(e.description(), QStringLiteral("stop"));
        }
        int rows = 0;
        c().forEach(sql, {QStringLiteral("2")}, [&](const db::Row&) { ++rows; });
        QCOMPARE(rows, 2);
    }

    // A statement kept apart for each of its values (a ward's list): a ward
    // of two rows and one of two thousand, the small one shown again and
    // again first, as a pharmacist's own ward is.  Each ward reads its own
    // rows; the large ward's statement is not planned anew at every showing
    // as the small ward's plans would have it (the server takes one plan
    // for it, as it does for a statement only that ward runs); the same text
    // run without a value to keep apart for is kept as before.
    void aStatementKeptApartForAValueIsPlannedForIt() {
        if (c().dialect().isSQLite()) QSKIP("SQLite keeps one plan of a prepared statement");
        tdb->owner().execute(QStringLiteral("CREATE TABLE Inventory.tmpApart (Ward VARCHAR(8), N INTEGER)"));
        const auto drop =
            qScopeGuard([this] { tdb->owner().execute(QStringLiteral("DROP TABLE Inventory.tmpApart")); });
        tdb->owner().execute(QStringLiteral(
            "INSERT INTO Inventory.tmpApart SELECT 'ICU', g FROM generate_series(1, 2000) g "
            "UNION ALL SELECT '3E', g FROM generate_series(1, 2) g"));
        tdb->owner().execute(QStringLiteral("CREATE INDEX ix_tmpApart ON Inventory.tmpApart (Ward, N)"));
        tdb->owner().execute(QStringLiteral("ANALYZE Inventory.tmpApart"));

        const QString sql = QStringLiteral(
            "SELECT a.N, b.N FROM Inventory.tmpApart a JOIN Inventory.tmpApart b ON b.Ward = a.Ward AND b.N "
            "= a.N WHERE a.Ward = ? ORDER BY a.N");
        const auto list = [&](const QString& ward) {
            int rows = 0;
            c().forEach(sql, {ward}, ward, [&](const db::Row& r) {
                if (r.number(0) == r.number(1)) ++rows;
            });
            return rows;
        };
        for (int i = 0; i < 30; ++i) QCOMPARE(list(QStringLiteral("3E")), 2);
        for (int i = 0; i < 10; ++i) QCOMPARE(list(QStringLiteral("ICU")), 2000);
        int shared = 0;
        c().forEach(sql, {QStringLiteral("ICU")}, [&](const db::Row&) { ++shared; });
        QCOMPARE(shared, 2000);

        // The server's prepared statements of a text (the driver prepares
        // "PREPARE name AS text", its values as $1...).
        const auto prepared = [&](const QString& text) {
            QString server = text;
            for (int n = 1; server.contains(QLatin1Char('?')); ++n)
                server.replace(server.indexOf(QLatin1Char('?')), 1, QStringLiteral("$%1").arg(n));
            return c().query(QStringLiteral("SELECT custom_plans + generic_plans AS Runs, generic_plans AS "
                                            "Kept FROM pg_prepared_statements WHERE statement LIKE ? ORDER BY "
                                            "Runs DESC"),
                             {QStringLiteral("%") + server});
        };
        db::Recordset wards = prepared(sql);
        // 3E's, ICU's, and the one not kept apart, each run as often as it
        // was listed.
        QCOMPARE(wards.recordCount(), 3);
        QCOMPARE(wards.number(QStringLiteral("Runs")), 30.0);
        wards.moveNext();
        QCOMPARE(wards.number(QStringLiteral("Runs")), 10.0);
        QVERIFY2(wards.number(QStringLiteral("Kept")) >= 5,
                 qPrintable(QStringLiteral("ICU planned anew at %1 of its 10 showings")
                                .arg(10 - wards.number(QStringLiteral("Kept")))));
        wards.moveNext();
        QCOMPARE(wards.number(QStringLiteral("Runs")), 1.0);
    }

    // One kept statement read into recordsets of many sizes one after the
    // other (each run given room after the one before), and row by row in
    // between: every recordset holds what the rows read one by one hold,
    // value and type, Null as Null, at and across a chunk's edge; a reader
    // given the cells as they come is given each where the recordset keeps
    // it.
    void aStatementReadWholeHoldsWhatItsRowsHold() {
        constexpr int perChunk = db::Recordset::kChunk / 4;  // rows of four columns
        tdb->owner().execute(QStringLiteral(
            "CREATE TABLE Inventory.tmpRead (N INTEGER, Code VARCHAR(12), Amount DOUBLE PRECISION, At "
            "TIMESTAMP)"));
        const auto drop =
            qScopeGuard([this] { tdb->owner().execute(QStringLiteral("DROP TABLE Inventory.tmpRead")); });
        {
            db::Transaction tx(c());
            const QDateTime from(QDate(2026, 3, 9), QTime(7, 5));
            for (int i = 0; i < 2 * perChunk + 5; ++i)
                c().execute(QStringLiteral("INSERT INTO Inventory.tmpRead VALUES (?, ?, ?, ?)"),
                            {i, i % 5 ? QVariant(QStringLiteral("C%1").arg(i)) : QVariant(), i + 0.25,
                             i % 7 ? QVariant(from.addSecs(i * 61)) : QVariant()});
            tx.commit();
        }
        const QString sql =
            QStringLiteral("SELECT N, Code, Amount, At FROM Inventory.tmpRead WHERE N < ? ORDER BY N");

        // Keeps what it is given, and where.
        struct Kept : db::CellSink {
            QStringList columns;
            std::vector<const QVariant*> places;
            QVariantList values;
            bool letGo = false;
            void begin(const QStringList& names) override { columns = names; }
            void cells(const QVariant* first, qsizetype count) override {
                for (qsizetype i = 0; i < count; ++i) {
                    places.push_back(first + i);
                    values << first[i];
                }
            }
            void dropped() override { letGo = true; }
        };
        for (const int rows :
             {perChunk * 2 + 5, 3, 0, perChunk, perChunk + 1, 1, 9, perChunk - 1, perChunk * 2}) {
            const QString what = QStringLiteral("%1 rows").arg(rows);
            QList<QVariantList> oneByOne;
            c().forEach(sql, {rows}, [&](const db::Row& r) {
                oneByOne << QVariantList{r.value(0), r.value(1), r.value(2), r.value(3)};
            });
            QCOMPARE(oneByOne.size(), rows);
            Kept kept;
            const db::Recordset rs = c().query(sql, {rows}, &kept);
            QCOMPARE(rs.recordCount(), rows);
            QCOMPARE(kept.columns, rs.fieldNames());
            QVERIFY2(!kept.letGo, qPrintable(what));
            QCOMPARE(qsizetype(kept.places.size()), qsizetype(rows) * 4);
            for (int r = 0; r < rows; ++r)
                for (int col = 0; col < 4; ++col) {
                    const QVariant& cell = rs.value(r, col);
                    const QVariant& read = oneByOne.at(r).at(col);
                    const QString where = QStringLiteral("%1: row %2, column %3").arg(what).arg(r).arg(col);
                    QVERIFY2(cell.typeId() == read.typeId() && cell.isNull() == read.isNull() && cell == read,
                             qPrintable(where + QStringLiteral(": ") + cell.toString() +
                                        QStringLiteral(" against ") + read.toString()));
                    const size_t at = size_t(r) * 4 + size_t(col);
                    QVERIFY2(kept.places.at(at) == &cell, qPrintable(where + QStringLiteral(" moved")));
                    QVERIFY2(kept.values.at(qsizetype(at)) == cell, qPrintable(where));
                }
        }
    }

    // A statement that fails on a row half way through its answer is the
    // statement's failure, in the database's words; the same statement runs
    // afterwards, whole and row by row.
    void aReadThatFailsHalfWayIsTheStatementsFailure() {
        tdb->owner().execute(QStringLiteral("CREATE TABLE Inventory.tmpRead (N INTEGER)"));
        const auto drop =
            qScopeGuard([this] { tdb->owner().execute(QStringLiteral("DROP TABLE Inventory.tmpRead")); });
        {
            db::Transaction tx(c());
            for (int i = 0; i < 600; ++i)
                c().execute(QStringLiteral("INSERT INTO Inventory.tmpRead VALUES (?)"), {i});
            tx.commit();
        }
        // Both backends refuse the magnitude of the least 64-bit integer.
        const QString sql = QStringLiteral(
            "SELECT N, ABS(CASE WHEN N = ? THEN -9223372036854775807 - 1 ELSE N END) AS M FROM "
            "Inventory.tmpRead ORDER BY N");
        for (int round = 0; round < 2; ++round) {
            try {
                c().query(sql, {500});
                QFAIL("a row that cannot be read fails the statement");
            } catch (const AppError& e) {
                QVERIFY2(e.description().contains(QStringLiteral("overflow")) ||
                             e.description().contains(QStringLiteral("out of range")),
                         qPrintable(e.description()));
            }
            int seen = 0;
            try {
                c().forEach(sql, {500}, [&](const db::Row&) { ++seen; });
                QFAIL("a row that cannot be read fails the statement");
            } catch (const AppError&) {
            }
            QVERIFY(seen <= 500);
            const db::Recordset rs = c().query(sql, {-1});
            QCOMPARE(rs.recordCount(), 600);
            QCOMPARE(rs.value(599, 1).toLongLong(), 599);
            int rows = 0;
            c().forEach(sql, {-1}, [&](const db::Row& r) { rows += r.value(0).toInt() == rows; });
            QCOMPARE(rows, 600);
        }
    }

    // A procedure composing its answer from the rows has the first while
    // the server is still at the statement, the first time the statement
    // runs and whenever its last answer was long; a short answer of a
    // statement without values, once known, is taken whole with the
    // statement, as a result always is; unless the procedure wants its rows
    // as they are sent (RowsAsSent).
    void aProcedureHasItsRowsAsTheServerSendsThem_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("withValues");
        QTest::addColumn<bool>("asSent");
        // The server's state when the first row is handed, run after run.
        QTest::addColumn<QStringList>("states");
        const QString active = QStringLiteral("active"), idle = QStringLiteral("idle");
        QTest::newRow("a long answer") << 100000 << false << false << QStringList{active, active};
        QTest::newRow("a long answer, with values") << 100000 << true << false << QStringList{active, active};
        QTest::newRow("a short answer") << 5000 << false << false << QStringList{active, idle, idle};
        QTest::newRow("a short answer, as sent")
            << 5000 << false << true << QStringList{active, active, active};
    }
    void aProcedureHasItsRowsAsTheServerSendsThem() {
        if (c().dialect().isSQLite()) QSKIP("SQLite reads where it is");
        QFETCH(int, rows);
        QFETCH(bool, withValues);
        QFETCH(bool, asSent);
        QFETCH(QStringList, states);
        const qlonglong pid = c().scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
        auto other = db::Connection::open(tdb->settings());
        const auto stateOf = [&] {
            return other->scalar(QStringLiteral("SELECT state FROM pg_stat_activity WHERE pid = ?"), {pid})
                .toString();
        };
        // More rows than the server's buffer holds: it cannot have sent
        // them all when the first comes as it is sent; the last keeps it at
        // work a while more.  Each case a statement of its own.
        const QString sql =
            QStringLiteral(
                "SELECT n, repeat('x', 100) AS filler, CASE WHEN n = %1 THEN pg_sleep(0.3) END AS pause "
                "FROM generate_series(1, %2) AS g(n)")
                .arg(withValues ? QStringLiteral("?") : QString::number(rows))
                .arg(rows);
        const db::Params values = withValues ? db::Params{rows} : db::Params{};
        QStringList seen;
        for (qsizetype run = 0; run < states.size(); ++run) {
            std::optional<db::Connection::RowsAsSent> guard;
            if (asSent) guard.emplace(c());
            int read = 0;
            c().forEach(sql, values, [&](const db::Row& r) {
                if (r.value(0).toInt() == 1) seen << stateOf();
                ++read;
            });
            QCOMPARE(read, rows);
        }
        QCOMPARE(seen, states);
        // The same statement read whole comes once the server is done.
        const db::Recordset rs = c().query(sql, values);
        QCOMPARE(rs.recordCount(), rows);
        QCOMPARE(stateOf(), QStringLiteral("idle"));
    }

    // A row's cell kept as its text is the text the row reads, as a text
    // value that is never Null, whatever the column's type.
    void aCellKeptAsTextIsTheTextRead_data() {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("text");
        QTest::newRow("text") << "'Dela Cruz, Ana'"
                              << "Dela Cruz, Ana";
        QTest::newRow("empty text") << "''"
                                    << "";
        QTest::newRow("NULL") << "NULL"
                              << "";
        QTest::newRow("NULL text") << "CAST(NULL AS VARCHAR(10))"
                                   << "";
        QTest::newRow("integer") << "42"
                                 << "42";
        QTest::newRow("figure") << "CAST(2.5 AS DOUBLE PRECISION)"
                                << "2.5";
        QTest::newRow("date") << "OrderDate"
                              << "2026-03-09 07:05:00";
        QTest::newRow("no date") << "DiscDate"
                                 << "";
    }
    void aCellKeptAsTextIsTheTextRead() {
        QFETCH(QString, expression);
        QFETCH(QString, text);
        c().execute(QStringLiteral("INSERT INTO Station.tbNurseUnitDose (OrderNum, IdNum, ItemID, OrderDate) "
                                   "VALUES ('U1', 'A1', 'X', ?)"),
                    {QDateTime(QDate(2026, 3, 9), QTime(7, 5, 0))});
        int rows = 0;
        const QString sql = QStringLiteral("SELECT %1 AS v FROM Station.tbNurseUnitDose").arg(expression);
        c().forEach(sql, {}, [&](const db::Row& r) {
            ++rows;
            const QVariant kept = r.textValue(0);
            QCOMPARE(kept.typeId(), int(QMetaType::QString));
            QVERIFY(!kept.isNull());
            QCOMPARE(kept.toString(), r.text(0));
            QCOMPARE(kept.toString(), text);
        });
        QCOMPARE(rows, 1);
    }

    // SQLite: the connection reads a statement's rows from the library
    // itself; every cell, read whole or row by row, is the value Qt's
    // driver gives for it, type and Null included: on the first row (which
    // the driver has stepped onto and read) and on the rows after it.
    void aSqliteRowHoldsWhatTheDriverReads_data() {
        QTest::addColumn<QString>("expression");
        QTest::newRow("integer") << "42";
        QTest::newRow("largest integer") << "9223372036854775807";
        QTest::newRow("negative") << "-7";
        QTest::newRow("real") << "2.5";
        QTest::newRow("real from an integer column") << "CAST(3 AS REAL)";
        QTest::newRow("text") << "'Dela Cruz, Ana'";
        QTest::newRow("text beyond ASCII") << "'Pe\u00f1a \u20b1 \u4e2d \U0001F48A'";
        QTest::newRow("empty text") << "''";
        QTest::newRow("NUL inside a text") << "'a' || char(0) || 'b'";
        QTest::newRow("long text") << "replace(hex(zeroblob(5000)), '0', 'x')";
        QTest::newRow("NULL") << "NULL";
        QTest::newRow("blob") << "X'00FF41'";
        QTest::newRow("empty blob") << "X''";
        QTest::newRow("stored date") << "OrderDate";
        QTest::newRow("stored number as text") << "ItemID";
    }
    void aSqliteRowHoldsWhatTheDriverReads() {
        QFETCH(QString, expression);
        if (!c().dialect().isSQLite()) QSKIP("SQLite only");
        for (int i = 1; i <= 3; ++i)
            c().execute(
                QStringLiteral("INSERT INTO Station.tbNurseUnitDose (OrderNum, IdNum, ItemID, OrderDate) "
                               "VALUES (?, 'A1', '0042', ?)"),
                {QStringLiteral("U%1").arg(i), QDateTime(QDate(2026, 3, 9), QTime(7, 5, i))});
        const QString sql =
            QStringLiteral(
                "SELECT %1 AS v, OrderNum FROM Station.tbNurseUnitDose WHERE IdNum = ? ORDER BY OrderNum")
                .arg(expression);
        QList<QVariant> driver;
        QList<bool> driverNull;
        {
            QSqlQuery q(c().database());
            q.setForwardOnly(true);
            q.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
            QVERIFY(q.prepare(sql));
            q.addBindValue(QStringLiteral("A1"));
            QVERIFY(q.exec());
            while (q.next()) {
                driver << q.value(0);
                driverNull << q.isNull(0);
            }
        }
        QCOMPARE(driver.size(), 3);
        const auto same = [](const QVariant& ours, const QVariant& theirs) {
            return ours.typeId() == theirs.typeId() && ours.isNull() == theirs.isNull() && ours == theirs &&
                   ours.toString().isNull() == theirs.toString().isNull();
        };
        // Twice: the second time the connection runs the statement it kept.
        for (int round = 0; round < 2; ++round) {
            const db::Recordset rs = c().query(sql, {QStringLiteral("A1")});
            QCOMPARE(rs.recordCount(), 3);
            int row = 0;
            c().forEach(sql, {QStringLiteral("A1")}, [&](const db::Row& r) {
                const QString where = QStringLiteral("row %1: ").arg(row);
                QVERIFY2(same(rs.value(row, 0), driver.at(row)),
                         qPrintable(where + rs.value(row, 0).toString() + QStringLiteral(" read whole")));
                QVERIFY2(same(r.value(0), driver.at(row)),
                         qPrintable(where + r.value(0).toString() + QStringLiteral(" read row by row")));
                QCOMPARE(r.isNull(0), driverNull.at(row));
                QCOMPARE(r.text(1), QStringLiteral("U%1").arg(row + 1));
                ++row;
            });
            QCOMPARE(row, 3);
        }
    }

    // Dates come back in their stored text form through either reading;
    // a date missing reads as Null, one on file does not.
    void forEachGivesDatesAsStored() {
        c().execute(QStringLiteral("INSERT INTO Station.tbNurseUnitDose (OrderNum, IdNum, ItemID, OrderDate) "
                                   "VALUES ('U1', 'A1', 'X', ?), ('U2', 'A1', 'X', NULL)"),
                    {QDateTime(QDate(2026, 3, 9), QTime(7, 5, 0))});
        QStringList seen;
        c().forEach(QStringLiteral("SELECT OrderDate FROM Station.tbNurseUnitDose ORDER BY OrderNum"), {},
                    [&](const db::Row& r) {
                        seen << r.text(0) + QLatin1Char('|') + (r.isNull(0) ? "null" : "set") +
                                    (r.value(0).isNull() ? "|null" : "|set");
                    });
        QCOMPARE(seen, (QStringList{"2026-03-09 07:05:00|set|set", "|null|null"}));
    }

    // PostgreSQL: a cell is what the driver's own conversion of its type
    // would make of it (dates then in their stored text), whichever way it
    // is read; texts, timestamps, days and small integers are taken as the
    // server sent them, every other value (and a Null) as the driver reads
    // it.
    void cellsReadAsTheirTypeGivesThem_data() {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("null");
        const int text = QMetaType::QString;
        QTest::newRow("text") << "CAST('Peña, José' AS TEXT)" << text << "Peña, José" << false;
        QTest::newRow("varchar") << "CAST('3E-12' AS VARCHAR(10))" << text << "3E-12" << false;
        QTest::newRow("padded char") << "CAST('AB' AS CHAR(4))" << text << "AB  " << false;
        QTest::newRow("empty text") << "CAST('' AS TEXT)" << text << "" << false;
        QTest::newRow("Null text") << "CAST(NULL AS TEXT)" << text << "" << true;
        QTest::newRow("timestamp") << "CAST('2026-03-01 08:05:09' AS TIMESTAMP)" << text
                                   << "2026-03-01 08:05:09" << false;
        QTest::newRow("fraction dropped")
            << "CAST('2026-03-01 08:05:09.75' AS TIMESTAMP)" << text << "2026-03-01 08:05:09" << false;
        QTest::newRow("year 1") << "CAST('0001-01-01 00:00:00' AS TIMESTAMP)" << text << "0001-01-01 00:00:00"
                                << false;
        QTest::newRow("Null timestamp")
            << "CAST(NULL AS TIMESTAMP)" << int(QMetaType::QDateTime) << "" << true;
        QTest::newRow("day") << "CAST('2024-02-29' AS DATE)" << text << "2024-02-29" << false;
        QTest::newRow("time of day") << "CAST('12:30:05' AS TIME)" << text << "12:30:05" << false;
        QTest::newRow("integer") << "CAST(-42 AS INTEGER)" << int(QMetaType::Int) << "-42" << false;
        QTest::newRow("small integer") << "CAST(1 AS SMALLINT)" << int(QMetaType::Int) << "1" << false;
        QTest::newRow("Null integer") << "CAST(NULL AS INTEGER)" << int(QMetaType::Int) << "0" << true;
        QTest::newRow("long integer")
            << "CAST(-9000000000 AS BIGINT)" << int(QMetaType::LongLong) << "-9000000000" << false;
        QTest::newRow("money") << "CAST(1234.5 AS NUMERIC(19, 4))" << int(QMetaType::Double) << "1234.5"
                               << false;
        QTest::newRow("flag") << "TRUE" << int(QMetaType::Bool) << "true" << false;
    }
    void cellsReadAsTheirTypeGivesThem() {
        if (c().dialect().isSQLite()) QSKIP("PostgreSQL hands its values back typed");
        QFETCH(QString, expression);
        QFETCH(int, type);
        QFETCH(QString, text);
        QFETCH(bool, null);
        // Two rows: the second of an answer read whole is read where it is.
        const QString sql =
            QStringLiteral("SELECT n, %1 AS v FROM (VALUES (1), (2)) AS t(n) ORDER BY n").arg(expression);
        QList<QVariant> read;
        c().forEach(sql, {}, [&](const db::Row& r) { read << r.value(1); });
        const db::Recordset rs = c().query(sql);
        QCOMPARE(rs.recordCount(), 2);
        read << rs.value(0, 1) << rs.value(1, 1);
        for (const QVariant& v : read) {
            QCOMPARE(v.typeId(), type);
            QCOMPARE(v.isNull(), null);
            QCOMPARE(v.toString(), text);
        }
    }

    // The statement observer sees each statement once, its values masked
    // while a quiet trace lives.
    void theStatementObserverSeesEveryStatement() {
        QStringList seen;
        c().setStatementObserver([&](const QString& sql, const db::Params& p) {
            seen << sql.section(QLatin1Char(' '), 0, 0) + QLatin1Char(':') +
                        (p.isEmpty() ? QString() : p.first().toString());
        });
        c().scalar(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbPharmaSwitch WHERE IDKey = ?"),
                   {QStringLiteral("k")});
        {
            db::Connection::QuietTrace quiet(c());
            c().scalar(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbPharmaSwitch WHERE IDKey = ?"),
                       {QStringLiteral("secret")});
        }
        c().setStatementObserver({});
        c().scalar(QStringLiteral("SELECT 1"));
        QCOMPARE(seen, (QStringList{"SELECT:k", "SELECT:*"}));
    }

    // Text that would have broken a statement built by concatenation is a
    // value like any other.
    void valuesAreBoundNeverSpliced() {
        const QString nasty = QStringLiteral("x' OR '1'='1");
        c().execute(QStringLiteral("INSERT INTO Inventory.tbPharmaSwitch (IDKey, KeyValue) VALUES (?, 1)"),
                    {QStringLiteral("real")});
        QCOMPARE(c().query(QStringLiteral("SELECT * FROM Inventory.tbPharmaSwitch WHERE IDKey = ?"), {nasty})
                     .recordCount(),
                 0);
        c().execute(QStringLiteral("INSERT INTO Inventory.tbPharmaSwitch (IDKey, KeyValue) VALUES (?, 2)"),
                    {nasty});
        QCOMPARE(c().scalar(QStringLiteral("SELECT KeyValue FROM Inventory.tbPharmaSwitch WHERE IDKey = ?"),
                            {nasty})
                     .toInt(),
                 2);
    }

    // A date and a day come back in their stored text whichever way they
    // are read and whichever backend holds them (PostgreSQL hands them back
    // typed), and that text is read back as the same date and time.
    void datesReadBackAsStored_data() {
        QTest::addColumn<QVariant>("when");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("slip");  // "mm/dd/yyyy hh:nn AMPM"
        const auto at = [](int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
            return QVariant(QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms)));
        };
        QTest::newRow("midnight") << at(2026, 3, 1) << "2026-03-01 00:00:00"
                                  << "03/01/2026 12:00 AM";
        QTest::newRow("noon") << at(2026, 3, 1, 12) << "2026-03-01 12:00:00"
                              << "03/01/2026 12:00 PM";
        QTest::newRow("12:30 AM") << at(2026, 3, 1, 0, 30, 5) << "2026-03-01 00:30:05"
                                  << "03/01/2026 12:30 AM";
        QTest::newRow("last second") << at(2026, 12, 31, 23, 59, 59) << "2026-12-31 23:59:59"
                                     << "12/31/2026 11:59 PM";
        QTest::newRow("fraction dropped") << at(2026, 3, 1, 8, 5, 9, 750) << "2026-03-01 08:05:09"
                                          << "03/01/2026 08:05 AM";
        QTest::newRow("1900") << at(1900, 1, 1) << "1900-01-01 00:00:00"
                              << "01/01/1900 12:00 AM";
        QTest::newRow("9999") << at(9999, 12, 31, 23, 59, 59) << "9999-12-31 23:59:59"
                              << "12/31/9999 11:59 PM";
        QTest::newRow("Feb 29") << at(2024, 2, 29, 6, 7, 8) << "2024-02-29 06:07:08"
                                << "02/29/2024 06:07 AM";
        QTest::newRow("NULL") << QVariant() << ""
                              << "";
    }

    void datesReadBackAsStored() {
        QFETCH(QVariant, when);
        QFETCH(QString, stored);
        QFETCH(QString, slip);
        const bool pg = !c().dialect().isSQLite();
        tdb->owner().execute(QStringLiteral("CREATE TABLE Inventory.tmpDates (d TIMESTAMP%1, day DATE)")
                                 .arg(pg ? QStringLiteral("(0)") : QString()));
        const auto drop =
            qScopeGuard([this] { tdb->owner().execute(QStringLiteral("DROP TABLE Inventory.tmpDates")); });
        if (when.isNull())
            c().execute(QStringLiteral("INSERT INTO Inventory.tmpDates (d, day) VALUES (NULL, NULL)"));
        else
            c().execute(QStringLiteral("INSERT INTO Inventory.tmpDates (d, day) VALUES (?, ?)"),
                        {when, when.toDateTime().date()});
        const QString sql = QStringLiteral("SELECT d, day FROM Inventory.tmpDates");
        const db::Recordset rs = c().query(sql);
        QCOMPARE(rs.recordCount(), 1);
        QStringList read;
        c().forEach(sql, {},
                    [&](const db::Row& r) { read << r.value(0).toString() << r.value(1).toString(); });
        const QString day = stored.left(10);
        QCOMPARE(read, (QStringList{stored, day}));
        QCOMPARE(rs.value(0, 0).toString(), stored);
        QCOMPARE(rs.value(0, 1).toString(), day);
        QCOMPARE(rs.value(0, 0).isNull(), when.isNull());
        vb::DateParts parts;
        QCOMPARE(vb::readStoredText(stored, &parts), !when.isNull());
        if (!when.isNull()) {
            QCOMPARE(vb::FormatDate(parts, QStringLiteral("mm/dd/yyyy hh:nn AMPM")), slip);
            QCOMPARE(vb::fromDb(rs.value(0, 0)),
                     QDateTime(when.toDateTime().date(), QTime(parts.hour, parts.minute, parts.second)));
            QCOMPARE(vb::fromDb(rs.value(0, 1)), QDateTime(when.toDateTime().date(), QTime(0, 0)));
        }
    }

    void datesRoundTripAndCompareAsDates() {
        const QDateTime when(QDate(2026, 3, 9), QTime(23, 59, 58));
        // A table of the test's own is the owner's to make.
        tdb->owner().execute(QStringLiteral("CREATE TABLE Inventory.tmpDates (d TIMESTAMP%1)")
                                 .arg(c().dialect().isSQLite() ? QString() : QStringLiteral("(0)")));
        c().execute(
            QStringLiteral("INSERT INTO Inventory.tmpDates (d) VALUES (?), (?), (?)"),
            {when, QDateTime(QDate(2026, 3, 10), QTime(0, 0)), QDateTime(QDate(2026, 2, 28), QTime(8, 0))});
        // One day as a range of timestamps, the same on both backends.
        const int n =
            c().scalar(
                   QStringLiteral("SELECT COUNT(*) FROM Inventory.tmpDates WHERE d >= ? AND d < ?"),
                   {QDateTime(QDate(2026, 3, 9), QTime(0, 0)), QDateTime(QDate(2026, 3, 10), QTime(0, 0))})
                .toInt();
        QCOMPARE(n, 1);
        // Read back in the stored text form on both backends.
        QCOMPARE(c().scalar(QStringLiteral("SELECT MAX(d) FROM Inventory.tmpDates")).toString(),
                 QStringLiteral("2026-03-10 00:00:00"));
        tdb->owner().execute(QStringLiteral("DROP TABLE Inventory.tmpDates"));
    }

    void serverNowFollowsTheInjectedClock() {
        QCOMPARE(c().serverNow(), testsupport::fixedNow());
        c().setClock([] { return QDateTime(QDate(2030, 1, 1), QTime(1, 2, 3, 456)); });
        QCOMPARE(c().serverNow(), QDateTime(QDate(2030, 1, 1), QTime(1, 2, 3)));
    }

    // Without an injected clock: the workstation's local time in whole
    // seconds, a new second once it has come, and a clock set later holds.
    void serverNowWithoutAClockFollowsTheWorkstation() {
        c().setClock({});
        const auto restore = qScopeGuard([this] { c().setClock([] { return testsupport::fixedNow(); }); });
        const auto wholeSecond = [](QDateTime t) { return t.addMSecs(-t.time().msec()); };
        QDateTime first;
        for (int look = 0; look < 2; ++look) {
            const QDateTime before = wholeSecond(QDateTime::currentDateTime());
            const QDateTime now = c().serverNow();
            const QDateTime after = QDateTime::currentDateTime();
            QCOMPARE(now.time().msec(), 0);
            QCOMPARE(now.timeSpec(), before.timeSpec());
            QVERIFY2(before <= now && now <= after, qPrintable(now.toString(Qt::ISODateWithMs)));
            QCOMPARE(c().serverNow(), now);
            if (look == 0) {
                first = now;
                // Past the next whole second.
                QThread::msleep(1100);
            } else {
                QVERIFY2(now > first, qPrintable(first.toString(Qt::ISODate) + QLatin1String(" then ") +
                                                 now.toString(Qt::ISODate)));
            }
        }
        c().setClock([] { return QDateTime(QDate(2031, 2, 3), QTime(4, 5, 6, 789)); });
        QCOMPARE(c().serverNow(), QDateTime(QDate(2031, 2, 3), QTime(4, 5, 6)));
    }

    void failuresCarryTheDatabaseMessageAndNoSource() {
        try {
            c().query(QStringLiteral("SELECT NoSuchColumn FROM Inventory.tbPharmaSwitch"));
            QFAIL("a bad statement must fail");
        } catch (const AppError& e) {
            QVERIFY(e.source().isEmpty());
            QVERIFY2(e.description().contains(QStringLiteral("nosuchcolumn"), Qt::CaseInsensitive),
                     qPrintable(e.description()));
        }
        // The procedure that meets it names itself; an inner name wins.
        try {
            db::sourced(QStringLiteral("mdlMain.Main"), [&] {
                return db::sourced(QStringLiteral("mdlMain.LoadHospitalInfo"), [&] {
                    return c().query(QStringLiteral("SELECT x FROM Inventory.NoSuchTable"));
                });
            });
            QFAIL("must fail");
        } catch (const AppError& e) {
            QCOMPARE(e.source(), QStringLiteral("mdlMain.LoadHospitalInfo"));
        }
        // The connection is still usable afterwards.
        QCOMPARE(c().scalar(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbPharmaSwitch")).toInt(), 0);
    }

    void transactionRollsBackUnlessCommitted() {
        {
            db::Transaction tx(c());
            c().execute(
                QStringLiteral("INSERT INTO Inventory.tbPharmaSwitch (IDKey, KeyValue) VALUES ('a', 1)"));
            c().execute(QStringLiteral("INSERT INTO Patient_Data.tbHospitalInfo (Company) VALUES ('x')"));
        }
        QCOMPARE(c().scalar(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbPharmaSwitch")).toInt(), 0);
        QCOMPARE(c().scalar(QStringLiteral("SELECT COUNT(*) FROM Patient_Data.tbHospitalInfo")).toInt(), 0);
        {
            db::Transaction tx(c());
            c().execute(
                QStringLiteral("INSERT INTO Inventory.tbPharmaSwitch (IDKey, KeyValue) VALUES ('a', 1)"));
            {
                // An inner part that fails is undone alone.
                db::Transaction inner(c());
                c().execute(
                    QStringLiteral("INSERT INTO Inventory.tbPharmaSwitch (IDKey, KeyValue) VALUES ('b', 1)"));
            }
            c().execute(QStringLiteral("INSERT INTO Patient_Data.tbHospitalInfo (Company) VALUES ('x')"));
            tx.commit();
        }
        QCOMPARE(c().scalar(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbPharmaSwitch")).toInt(), 1);
        QCOMPARE(c().scalar(QStringLiteral("SELECT COUNT(*) FROM Patient_Data.tbHospitalInfo")).toInt(), 1);
        QCOMPARE(c().transactionDepth(), 0);
    }

    // What a save keeps for its later lines lasts while its transaction
    // does: a part rolled back, the end of the transaction or a statement
    // outside one keeps nothing.
    void whatASaveKeepsLastsItsTransaction() {
        const QString key = QStringLiteral("station of A1");
        c().keep(key, QStringLiteral("2W"));
        QVERIFY(!c().kept(key));
        {
            db::Transaction tx(c());
            QVERIFY(!c().kept(key));
            c().keep(key, QStringLiteral("2W"));
            {
                db::Transaction inner(c());
                QCOMPARE(c().kept(key).value_or(QVariant()).toString(), QStringLiteral("2W"));
                c().keep(QStringLiteral("other"), 1);
                inner.commit();
            }
            QCOMPARE(c().kept(QStringLiteral("other")).value_or(QVariant()).toInt(), 1);
            { db::Transaction undone(c()); }
            QVERIFY(!c().kept(key));
            c().keep(key, QStringLiteral("3E"));
            tx.commit();
        }
        QVERIFY(!c().kept(key));
        {
            db::Transaction tx(c());
            QVERIFY(!c().kept(key));
        }
    }

    // No statement of the session is compiled by the server's JIT: the
    // work queues' planned cost grows with the history, not their rows.
    void theSessionTurnsJitOff() {
        if (c().dialect().isSQLite()) QSKIP("a PostgreSQL setting");
        QCOMPARE(c().scalar(QStringLiteral("SELECT current_setting('jit')")).toString(),
                 QStringLiteral("off"));
    }

    // What the program role gives itself as defaults (ALTER ROLE ... SET,
    // which any workstation may do) changes nothing of the program's
    // sessions, the password checks' included: each setting has the value
    // the program gives, and a statement whose result it would change
    // gives the program's result.  "fails, session kept": the statement
    // fails with its own error and the session goes on.
    void roleSettingsChangeNothing_data() {
        QTest::addColumn<QString>("setting");    // the role's default
        QTest::addColumn<QString>("name");       // as current_setting() takes it
        QTest::addColumn<QString>("value");      // what the session has
        QTest::addColumn<QString>("statement");  // "": the value only
        QTest::addColumn<QString>("result");
        const QString noStatement;
        QTest::newRow("search_path") << "search_path = 'inventory, pg_temp'"
                                     << "search_path"
                                     << "\"$user\",public"
                                     << "SELECT array_to_string(current_schemas(false), ',')"
                                     << "public";
        const QString zone = QString::fromLatin1(QTimeZone::systemTimeZoneId());
        QTest::newRow("TimeZone")
            << (zone == QLatin1String("Pacific/Kiritimati") ? "TimeZone = 'Pacific/Pago_Pago'"
                                                            : "TimeZone = 'Pacific/Kiritimati'")
            << "TimeZone" << zone
            << "SELECT CAST(CAST('2026-03-09 02:15:00+00' AS timestamptz) AS timestamp)::text"
            << QDateTime(QDate(2026, 3, 9), QTime(2, 15), QTimeZone::utc())
                   .toLocalTime()
                   .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        QTest::newRow("DateStyle") << "DateStyle = 'SQL, DMY'"
                                   << "DateStyle"
                                   << "ISO, MDY"
                                   << "SELECT CAST('03/09/2026' AS date)::text"
                                   << "2026-03-09";
        QTest::newRow("IntervalStyle") << "IntervalStyle = 'sql_standard'"
                                       << "IntervalStyle"
                                       << "postgres"
                                       << "SELECT CAST(interval '1 day 2 hours' AS text)"
                                       << "1 day 02:00:00";
        QTest::newRow("transform_null_equals")
            << "transform_null_equals = on"
            << "transform_null_equals"
            << "off"
            << "SELECT COUNT(*) FROM (VALUES (CAST(NULL AS integer))) v (x) WHERE x = NULL"
            << "0";
        QTest::newRow("exit_on_error") << "exit_on_error = on"
                                       << "exit_on_error"
                                       << "off"
                                       << "SELECT 1 / (SELECT COUNT(*) FROM pg_class WHERE false)"
                                       << "fails, session kept";
        QTest::newRow("enable_indexscan") << "enable_indexscan = off"
                                          << "enable_indexscan"
                                          << "on"
                                          << "EXPLAIN SELECT relname FROM pg_class WHERE oid = 1259"
                                          << "Index Scan using pg_class_oid_index";
        QTest::newRow("enable_hashjoin") << "enable_hashjoin = off"
                                         << "enable_hashjoin"
                                         << "on" << noStatement << QString();
        QTest::newRow("random_page_cost") << "random_page_cost = 100000"
                                          << "random_page_cost"
                                          << "4" << noStatement << QString();
        QTest::newRow("work_mem") << "work_mem = '64kB'"
                                  << "work_mem"
                                  << "4MB" << noStatement << QString();
        QTest::newRow("plan_cache_mode") << "plan_cache_mode = force_custom_plan"
                                         << "plan_cache_mode"
                                         << "auto" << noStatement << QString();
        // The program's own bounds of a silent connection, of a lock wait
        // and of a transaction's wait between its statements.
        QTest::newRow("tcp_user_timeout") << "tcp_user_timeout = 1"
                                          << "tcp_user_timeout"
                                          << "30000" << noStatement << QString();
        QTest::newRow("tcp_keepalives_idle") << "tcp_keepalives_idle = 7200"
                                             << "tcp_keepalives_idle"
                                             << "10" << noStatement << QString();
        QTest::newRow("lock_timeout") << "lock_timeout = '1ms'"
                                      << "lock_timeout"
                                      << "15s" << noStatement << QString();
        QTest::newRow("idle_in_transaction_session_timeout") << "idle_in_transaction_session_timeout = '20ms'"
                                                             << "idle_in_transaction_session_timeout"
                                                             << "10s" << noStatement << QString();
        QTest::newRow("row_security") << "row_security = off"
                                      << "row_security"
                                      << "on" << noStatement << QString();
        QTest::newRow("client_min_messages") << "client_min_messages = debug5"
                                             << "client_min_messages"
                                             << "warning" << noStatement << QString();
        QTest::newRow("jit") << "jit = on"
                             << "jit"
                             << "off" << noStatement << QString();
        // A library that cannot be loaded would refuse every session.
        QTest::newRow("local_preload_libraries") << "local_preload_libraries = 'nosuch_pharmacy_lib'"
                                                 << "local_preload_libraries"
                                                 << "" << noStatement << QString();
    }
    void roleSettingsChangeNothing() {
        QFETCH(QString, setting);
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(QString, statement);
        QFETCH(QString, result);
        if (c().dialect().isSQLite()) QSKIP("PostgreSQL's role defaults");
        if (tdb->programRole().isEmpty()) QSKIP("the tests run as the owner role");
        // A session through the server's socket has no TCP to probe.
        const QString host = tdb->settings().host;
        if (name.startsWith(QLatin1String("tcp_")) && (host.isEmpty() || host.startsWith(QLatin1Char('/'))))
            value = QStringLiteral("0");
        const testsupport::ProgramRoleDefaults defaults(*tdb, {setting});
        auto workstation = db::Connection::open(tdb->settings());
        // The session of the program's statements, and that of its password
        // checks.
        for (const bool apart : {false, true}) {
            const auto run = [&](const QString& sql) {
                return (apart ? workstation->queryApart(sql) : workstation->query(sql))
                    .value(0, 0)
                    .toString();
            };
            const QString session = apart ? QStringLiteral("password checks") : QStringLiteral("program");
            if (result == QLatin1String("fails, session kept")) {
                const QString pid = run(QStringLiteral("SELECT pg_backend_pid()"));
                try {
                    run(statement);
                    QFAIL(qPrintable(session + QStringLiteral(": the statement did not fail")));
                } catch (const AppError& e) {
                    QVERIFY2(e.number() != dbErrConnectionLost,
                             qPrintable(session + QStringLiteral(": ") + e.description()));
                    QVERIFY2(e.description().contains(QStringLiteral("division by zero")),
                             qPrintable(e.description()));
                }
                QCOMPARE(run(QStringLiteral("SELECT pg_backend_pid()")), pid);
            } else if (!statement.isEmpty()) {
                const QString got = run(statement);
                QVERIFY2(got.startsWith(result), qPrintable(session + QStringLiteral(": ") + got));
            }
            const QString has = run(QStringLiteral("SELECT current_setting('%1')").arg(name));
            QVERIFY2(has == value, qPrintable(session + QStringLiteral(": ") + has));
        }
    }

    void aFailedStatementInsideATransactionLosesTheWholeSave() {
        try {
            db::Transaction tx(c());
            c().execute(
                QStringLiteral("INSERT INTO Inventory.tbPharmaSwitch (IDKey, KeyValue) VALUES ('a', 1)"));
            c().execute(
                QStringLiteral("INSERT INTO Inventory.tbPharmaSwitch (IDKey, KeyValue) VALUES ('a', 2)"));
            tx.commit();
            QFAIL("a duplicate key must fail");
        } catch (const AppError&) {
        }
        QCOMPARE(c().scalar(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbPharmaSwitch")).toInt(), 0);
        QCOMPARE(c().transactionDepth(), 0);
    }

    void procedureNamesResolveInEveryForm_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("two dots") << QStringLiteral("Inventory..Test_EchoSwitch");
        QTest::newRow("dbo") << QStringLiteral("Inventory.dbo.Test_EchoSwitch");
        QTest::newRow("schema") << QStringLiteral("INVENTORY.test_echoswitch");
        QTest::newRow("bare runs in Inventory") << QStringLiteral("Test_EchoSwitch");
    }
    void procedureNamesResolveInEveryForm() {
        QFETCH(QString, name);
        c().execute(QStringLiteral("INSERT INTO Inventory.tbPharmaSwitch (IDKey, KeyValue) VALUES ('1', 7)"));
        db::Recordset rs = c().call(name, {QStringLiteral("1")});
        QCOMPARE(rs.recordCount(), 1);
        QCOMPARE(rs.field(QStringLiteral("value shown")).toInt(), 7);
    }

    void unknownProcedureFailsLikeTheServer() {
        try {
            c().call(QStringLiteral("Inventory..Pharma_NoSuchThing"));
            QFAIL("must fail");
        } catch (const AppError& e) {
            QCOMPARE(e.number(), 2812);
            QVERIFY(e.description().contains(QStringLiteral("Pharma_NoSuchThing")));
        }
    }

    void commandCutsFixedTextAndKeepsMoneyToFourDecimals() {
        db::Command cmd(c(), QStringLiteral("Billing.dbo.Test_Output"));
        cmd.text(QStringLiteral("@Patient"), QStringLiteral("ABCDEFGHIJKL"), 10)
            .money(QStringLiteral("@Amount"), 12.345678)
            .output(QStringLiteral("@IdNum"), db::ParamType::Text, 14);
        cmd.execute();
        QCOMPARE(cmd.parameters().at(0).value.toString(), QStringLiteral("ABCDEFGHIJ"));
        QCOMPARE(cmd.parameters().at(1).value.toDouble(), 12.3457);
        // The output is cut to its declared size too.
        QCOMPARE(cmd.outputValue(QStringLiteral("@idnum")).toString(), QStringLiteral("ABCDEFGHIJ-WS-"));
    }

    // A value is found by its name whatever its place and letter case; a
    // value without a name is taken by its place.
    void commandValuesAreFoundByName_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("read");
        // The values are "a", "b", "c" in the order the names are given.
        QTest::newRow("in the declared order") << QStringList{"@First", "@Second", "@Third"} << "abc";
        QTest::newRow("in another letter case") << QStringList{"@FIRST", "@second", "@tHIRD"} << "abc";
        QTest::newRow("in reverse") << QStringList{"@Third", "@Second", "@First"} << "cba";
        QTest::newRow("shifted, in another case") << QStringList{"@third", "@FIRST", "@Second"} << "bca";
        QTest::newRow("one unnamed, by its place") << QStringList{"@First", "", "@Third"} << "abc";
        QTest::newRow("a name at another's place") << QStringList{"@Second", "@Other", "@Third"} << "aac";
    }
    void commandValuesAreFoundByName() {
        QFETCH(QStringList, names);
        QFETCH(QString, read);
        db::Command cmd(c(), QStringLiteral("Billing.dbo.Test_Named"));
        const QStringList values{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
        for (int i = 0; i < 3; ++i) cmd.text(names.at(i), values.at(i), 1);
        cmd.output(QStringLiteral("@Read"), db::ParamType::Text, 10);
        cmd.execute();
        QCOMPARE(cmd.outputValue(QStringLiteral("@Read")).toString(), read);
    }

    // A pasted NUL character cannot cut a statement: the value is refused
    // before anything runs, on both backends, and the connection goes on.
    void aNulCharacterIsRefusedWhole() {
        const QString pasted = QStringLiteral("AMOX") + QChar(0) + QStringLiteral("' OR '1'='1");
        for (const QString& sql :
             {QStringLiteral("INSERT INTO Inventory.tbPharmaSwitch (IDKey, KeyValue) VALUES (?, 1)"),
              QStringLiteral("SELECT IDKey FROM Inventory.tbPharmaSwitch WHERE IDKey LIKE ?")}) {
            try {
                c().query(sql, {pasted});
                QFAIL("a NUL character went through");
            } catch (const AppError& e) {
                QCOMPARE(e.description(),
                         QStringLiteral("The text entered holds a character that cannot be stored "
                                        "(a NUL character).  Please remove it and try again."));
            }
        }
        QCOMPARE(c().scalar(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbPharmaSwitch")).toInt(), 0);
    }

    // What a failure tells the user: the database's first line, without
    // the statement and without the values that were bound.
    void failuresShowNeitherStatementNorValues_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("postgresqlOnly");
        QTest::newRow("a key taken") << "INSERT INTO Inventory.tbPharmaSwitch (IDKey, KeyValue) VALUES (?, 1)"
                                     << "SECRET-4711" << false;
        QTest::newRow("a value of the wrong type") << "SELECT CAST(? AS INTEGER)"
                                                   << "SECRET-4711" << true;
        QTest::newRow("a value too long") << "INSERT INTO Inventory.tbPharmaSwitch (IDKey) VALUES (?)"
                                          << "SECRET-4711-SECRET-4711-SECRET" << true;
    }
    void failuresShowNeitherStatementNorValues() {
        QFETCH(QString, sql);
        QFETCH(QString, value);
        QFETCH(bool, postgresqlOnly);
        if (postgresqlOnly && c().dialect().isSQLite()) QSKIP("SQLite takes the value as it is");
        c().execute(QStringLiteral("INSERT INTO Inventory.tbPharmaSwitch (IDKey, KeyValue) VALUES (?, 1)"),
                    {value.left(20)});
        try {
            c().query(sql, {value});
            QFAIL("no failure");
        } catch (const AppError& e) {
            const QString d = e.description();
            QVERIFY2(!d.contains(QLatin1String("SECRET")), qPrintable(d));
            QVERIFY2(!d.contains(QLatin1String("INSERT"), Qt::CaseInsensitive) &&
                         !d.contains(QLatin1String("SELECT"), Qt::CaseInsensitive),
                     qPrintable(d));
            QVERIFY2(!d.contains(QLatin1Char('\n')) && !d.startsWith(QLatin1String("ERROR")), qPrintable(d));
            QVERIFY2(!d.isEmpty(), "an empty description");
            QCOMPARE(c().lastFailedStatement(), sql);
        }
    }

    // Each workstation's connections carry its name, in a form the
    // server's connection options take.
    void theWorkstationNamesItsConnections_data() {
        QTest::addColumn<QString>("workstation");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "PHARM-WS-01"
                               << "pharmacy/PHARM-WS-01";
        QTest::newRow("blanks and separators") << "Ward 3; east=1"
                                               << "pharmacy/Ward_3__east_1";
        QTest::newRow("host name") << "pharm01.hospital.lan"
                                   << "pharmacy/pharm01.hospital.lan";
    }
    void theWorkstationNamesItsConnections() {
        QFETCH(QString, workstation);
        QFETCH(QString, name);
        QCOMPARE(db::Connection::applicationName(workstation), name);
        if (c().dialect().isSQLite()) return;
        db::ConnectionSettings s = tdb->settings();
        s.workstation = workstation;
        auto other = db::Connection::open(s);
        QCOMPARE(other
                     ->scalar(QStringLiteral("SELECT application_name FROM pg_stat_activity WHERE pid = "
                                             "pg_backend_pid()"))
                     .toString(),
                 name);
    }

    // A server that answers is not "unreachable": what it refused is named.
    void whatTheServerRefusedIsNamed_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("database");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("words");
        QTest::newRow("no such role") << "nosuch_role_x"
                                      << "" << 0 << "has no role nosuch_role_x";
        QTest::newRow("no such database") << ""
                                          << "nosuch_database_x" << 0 << "has no database nosuch_database_x";
        QTest::newRow("nothing listens") << ""
                                         << "" << 1 << "cannot be reached";
    }
    void whatTheServerRefusedIsNamed() {
        QFETCH(QString, user);
        QFETCH(QString, database);
        QFETCH(int, port);
        QFETCH(QString, words);
        if (c().dialect().isSQLite()) QSKIP("a server refuses on PostgreSQL");
        db::ConnectionSettings s = tdb->settings();
        if (!user.isEmpty()) s.user = user;
        if (!database.isEmpty()) s.databaseName = database;
        if (port) s.port = port;
        try {
            db::Connection::open(s);
            QFAIL("opened");
        } catch (const AppError& e) {
            QVERIFY2(e.description().contains(words), qPrintable(e.description()));
        }
    }

    // A statement kept prepared and read to its end holds nothing open: another
    // workstation writes at once, and the next run of the same statement
    // (through a procedure, as the screens call it) sees what was written.
    void aReadToItsEndLeavesTheTablesToOthers() {
        c().execute(QStringLiteral("INSERT INTO Inventory.tbPharmaSwitch (IDKey, KeyValue) VALUES ('1', 7)"));
        QCOMPARE(
            c().call(QStringLiteral("Inventory..Test_EchoSwitch"), {QStringLiteral("1")}).field(1).toInt(),
            7);
        auto other = db::Connection::open(tdb->settings());
        other->setCommandTimeout(2);
        {
            db::Transaction tx(*other);
            other->execute(QStringLiteral("UPDATE Inventory.tbPharmaSwitch SET KeyValue = ? WHERE IDKey = ?"),
                           {8, QStringLiteral("1")});
            tx.commit();
        }
        QCOMPARE(
            c().call(QStringLiteral("Inventory..Test_EchoSwitch"), {QStringLiteral("1")}).field(1).toInt(),
            8);
    }

    // SQLite prepares a kept statement again when its table changed; the
    // columns a recordset names are those of the table as it is now,
    // whichever connection changed it.  (PostgreSQL refuses to run a kept
    // statement whose columns would change.)
    void aKeptStatementNamesTheColumnsTheTableHasNow_data() {
        QTest::addColumn<bool>("elsewhere");
        QTest::newRow("changed here") << false;
        QTest::newRow("changed by another workstation") << true;
    }
    void aKeptStatementNamesTheColumnsTheTableHasNow() {
        QFETCH(bool, elsewhere);
        if (!c().dialect().isSQLite()) QSKIP("SQLite only");
        c().execute(QStringLiteral("CREATE TABLE Inventory.tmpColumns (K VARCHAR(5), A INTEGER)"));
        c().execute(QStringLiteral("INSERT INTO Inventory.tmpColumns VALUES ('k', 1)"));
        const QString all = QStringLiteral("SELECT * FROM Inventory.tmpColumns WHERE K = ?");
        QCOMPARE(c().query(all, {QStringLiteral("k")}).fieldNames(), QStringList({"K", "A"}));
        auto other = elsewhere ? db::Connection::open(tdb->settings()) : nullptr;
        (other ? *other : c())
            .execute(QStringLiteral("ALTER TABLE Inventory.tmpColumns ADD COLUMN B INTEGER"));
        db::Recordset rs = c().query(all, {QStringLiteral("k")});
        c().execute(QStringLiteral("DROP TABLE Inventory.tmpColumns"));
        QCOMPARE(rs.fieldNames(), QStringList({"K", "A", "B"}));
        QCOMPARE(rs.field(QStringLiteral("A")).toInt(), 1);
        QVERIFY(rs.isNull(QStringLiteral("B")));
    }

    // A full disk and a damaged file met by a statement are told in plain
    // words naming the folder or the file, the database's own words only
    // as a detail, and carry dbErrStorage (shown under the program's
    // title); the connection stays usable for what does not need them.
    void storageFaultsAreToldInPlainWords() {
        if (tdb->settings().backend != db::Backend::SQLite) QSKIP("the files of a SQLite data folder");
        const QString folder = QDir(tdb->settings().dataFolder).absolutePath();
        {
            // No page more for the stock card's file: its disk is full as
            // far as SQLite can tell.
            c().execute(QStringLiteral("PRAGMA Inventory.max_page_count = 1"));
            const auto full = testsupport::failureOf([&] {
                c().execute(
                    QStringLiteral("INSERT INTO Inventory.tbInvStockcard (ItemID, TransDate, Remarks) "
                                   "VALUES ('AMOX500', ?, ?)"),
                    {testsupport::fixedNow(), QString(100000, QLatin1Char('r'))});
            });
            QCOMPARE(full.second, dbErrStorage);
            QVERIFY2(
                full.first.startsWith(QStringLiteral("The disk of the data folder %1 is full, so nothing "
                                                     "more can be saved there.  Free some space on it")
                                          .arg(folder)),
                qPrintable(full.first));
            QVERIFY2(full.first.contains(QStringLiteral("What you were doing was not completed.")) &&
                         full.first.endsWith(QStringLiteral("(The database said: database or disk is full)")),
                     qPrintable(full.first));
            c().execute(QStringLiteral("PRAGMA Inventory.max_page_count = 1073741823"));
        }
        // A page a workstation reads overwritten under it (in a copy of
        // the databases): the file is named.
        const QVariant root = c().scalar(
            QStringLiteral("SELECT rootpage FROM Inventory.sqlite_master WHERE name = 'tbInvMaster'"));
        QTemporaryDir copy;
        for (const QString& f : QDir(folder).entryList({QStringLiteral("*.db")}, QDir::Files))
            QVERIFY(QFile::copy(QDir(folder).filePath(f), copy.filePath(f)));
        db::ConnectionSettings settings = tdb->settings();
        settings.dataFolder = copy.path();
        auto reader = db::Connection::open(settings);
        QVERIFY(testsupport::storage::damagePages(copy.filePath(QStringLiteral("Inventory.db")), root.toInt(),
                                                  root.toInt()));
        const auto damaged = testsupport::failureOf(
            [&] { reader->query(QStringLiteral("SELECT ListCost FROM Inventory.tbInvMaster")); });
        QVERIFY2(damaged.second == dbErrStorage, qPrintable(damaged.first));
        QVERIFY2(
            damaged.first.startsWith(QStringLiteral("The database file %1/Inventory.db is damaged.  Stop "
                                                    "working with the program")
                                         .arg(QDir(copy.path()).absolutePath())),
            qPrintable(damaged.first));
        QCOMPARE(reader->damagedFiles(), QStringList{QStringLiteral("Inventory.db")});
        QCOMPARE(reader->scalar(QStringLiteral("SELECT COUNT(*) FROM Billing.tbAssessmentNum")).toInt(), 0);
    }

    // A faulty file of the data folder, even one no save reads, stops every
    // save before it begins, with the plain message naming the file and
    // what is wrong with it; the damage notice hears of it once.  The file
    // is damaged (a page overwritten), emptied, removed, or replaced by a
    // database of something else; before the check of the files began (as
    // at a start-up), while the program ran (after a first save went
    // through), before a write outside a save (a reprint erasing its print
    // rows), or during a save, after its statements and before its COMMIT:
    // neither that write nor that COMMIT counts the file as checked.
    void aSaveStopsAtAFaultyFile_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("when");
        // Each fault, and when it is made; the main file holds no table, so
        // any database will do for it, an empty one too.
        const QList<std::pair<const char*, const char*>> cases{
            {"damaged", "start-up"}, {"damaged", "running"}, {"damaged", "erase"}, {"damaged", "saving"},
            {"removed", "running"},  {"emptied", "running"}, {"emptied", "erase"}, {"emptied", "saving"},
            {"foreign", "start-up"}, {"foreign", "running"}};
        const auto whenText = [](const char* when) {
            const QString w = QString::fromLatin1(when);
            return w == QLatin1String("start-up")  ? QStringLiteral("at start-up")
                   : w == QLatin1String("running") ? QStringLiteral("while running")
                   : w == QLatin1String("erase")   ? QStringLiteral("then an erase")
                                                   : QStringLiteral("during a save");
        };
        for (const QString& file : QStringList{QStringLiteral("pharmacy")} + db::hospitalDatabases())
            for (const auto& [fault, when] : cases) {
                const bool tableless = QLatin1String(fault) == QLatin1String("emptied") ||
                                       QLatin1String(fault) == QLatin1String("foreign");
                if (file == QLatin1String("pharmacy") && tableless) continue;
                const QString name =
                    QLatin1String(fault) == QLatin1String("damaged")
                        ? QStringLiteral("%1, %2").arg(file, whenText(when))
                        : QStringLiteral("%1 %2, %3").arg(file, QLatin1String(fault), whenText(when));
                QTest::newRow(qPrintable(name))
                    << file << QString::fromLatin1(fault) << QString::fromLatin1(when);
            }
    }
    void aSaveStopsAtAFaultyFile() {
        QFETCH(QString, file);
        QFETCH(QString, fault);
        QFETCH(QString, when);
        if (tdb->settings().backend != db::Backend::SQLite) QSKIP("the files of a SQLite data folder");
        // A page of the file that the saves do not touch: the first table's
        // but the stock card's (the main file has no table but its first
        // page).
        const int page =
            file == QLatin1String("pharmacy")
                ? 1
                : c().scalar(QStringLiteral("SELECT MIN(rootpage) FROM %1.sqlite_master WHERE type = 'table' "
                                            "AND name <> 'tbInvStockcard' AND rootpage > 1")
                                 .arg(file))
                      .toInt();
        QVERIFY(page >= 1);
        QTemporaryDir copy;
        QVERIFY(testsupport::storage::copyDataFiles(tdb->settings().dataFolder, copy.path()));
        const QString faulty = copy.filePath(file + QStringLiteral(".db"));
        const auto makeFault = [&] {
            if (fault == QLatin1String("damaged")) {
                QVERIFY(testsupport::storage::damagePages(faulty, page, page));
            } else if (fault == QLatin1String("emptied")) {
                QVERIFY(QFile::resize(faulty, 0));
            } else if (fault == QLatin1String("removed")) {
                QVERIFY(QFile::remove(faulty));
            } else {
                QVERIFY(testsupport::storage::otherDatabase(faulty));
            }
        };
        const QString what = fault == QLatin1String("damaged") ? QStringLiteral("is damaged")
                             : fault == QLatin1String("emptied")
                                 ? QStringLiteral("is empty (it holds nothing at all)")
                             : fault == QLatin1String("removed")
                                 ? QStringLiteral("is missing")
                                 : QStringLiteral("does not hold the hospital database it is named after");
        const QString expected =
            QStringLiteral(
                "The database file %1 %2.  Stop working with the program and ask the EDP staff to restore it "
                "from the last backup (\"pharmacy-db check\" tells every damaged file).")
                .arg(QDir::toNativeSeparators(
                         QDir(copy.path()).absoluteFilePath(file + QStringLiteral(".db"))),
                     what);
        if (when == QLatin1String("start-up")) makeFault();
        db::ConnectionSettings settings = tdb->settings();
        settings.dataFolder = copy.path();
        std::unique_ptr<db::Connection> program;
        const auto opened = testsupport::failureOf([&] { program = db::Connection::open(settings); });
        if (!program) {
            // Refused as it opens (the main file's only page damaged).
            QCOMPARE(opened.second, dbErrStorage);
            QVERIFY2(opened.first.startsWith(expected), qPrintable(opened.first));
            return;
        }
        QStringList told;
        program->setDamageNotice([&](const QString& message) { told << message; });
        program->startIntegrityCheck();
        // Each save writes to a file other than the faulty one.
        const QString table = file == QLatin1String("Inventory") ? QStringLiteral("Billing.tbCashAssessment")
                                                                 : QStringLiteral("Inventory.tbPharmaSwitch");
        const QString column =
            file == QLatin1String("Inventory") ? QStringLiteral("RefNum") : QStringLiteral("IDKey");
        const auto write = [&](const QString& tag) {
            program->execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(table, column), {tag});
        };
        const auto save = [&](const QString& tag) {
            db::Transaction tx(*program);
            write(tag);
            tx.commit();
        };
        if (when != QLatin1String("start-up")) {
            QTRY_VERIFY(program->integrityChecked());
            save(QStringLiteral("before"));
            if (when == QLatin1String("saving")) {
                db::Transaction tx(*program);
                write(QStringLiteral("during"));
                makeFault();
                tx.commit();
            } else {
                makeFault();
            }
        }
        if (when == QLatin1String("erase")) {
            // The erase may meet the fault itself (a table of the emptied
            // file, the damaged page): it is then told as the fault.
            const auto erase = testsupport::failureOf([&] {
                program->call(QStringLiteral("Inventory.dbo.Pharma_EraseCharge"),
                              {QStringLiteral("1001"), QStringLiteral("26001001"), QStringLiteral("S12")});
            });
            if (erase.second != 0) {
                QCOMPARE(erase.second, dbErrStorage);
                QVERIFY2(erase.first.startsWith(expected.left(expected.indexOf(QLatin1Char('.')))),
                         qPrintable(erase.first));
            }
        }
        for (int tries = 0; tries < 2; ++tries) {
            const auto refused = testsupport::failureOf([&] { save(QStringLiteral("after")); });
            QCOMPARE(refused.second, dbErrStorage);
            QCOMPARE(refused.first, expected + QStringLiteral("  What you were doing was not completed."));
        }
        QCOMPARE(told.size(), 1);
        QCOMPARE(told.first(), expected);
        // Without its main file the folder counts as gone: nothing more is
        // read from it (see aFolderOrFileThatWentAwayIsNamed).
        if (fault == QLatin1String("removed") && file == QLatin1String("pharmacy")) return;
        // Nothing of the refused saves is on file.
        const auto saved = [&](const QString& tag) {
            return program
                ->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(table, column), {tag})
                .toInt();
        };
        QCOMPARE(saved(QStringLiteral("after")), 0);
        QCOMPARE(saved(QStringLiteral("before")), when == QLatin1String("start-up") ? 0 : 1);
    }

    // A file emptied to nothing is not opened: SQLite would take it for a
    // new database without a table.
    void anEmptiedFileIsNotOpened() {
        if (tdb->settings().backend != db::Backend::SQLite) QSKIP("the files of a SQLite data folder");
        QTemporaryDir copy;
        QVERIFY(testsupport::storage::copyDataFiles(tdb->settings().dataFolder, copy.path()));
        QVERIFY(QFile::resize(copy.filePath(QStringLiteral("Station.db")), 0));
        db::ConnectionSettings settings = tdb->settings();
        settings.dataFolder = copy.path();
        const auto refused = testsupport::failureOf([&] { db::Connection::open(settings); });
        QCOMPARE(refused.second, dbErrStorage);
        QCOMPARE(
            refused.first,
            QStringLiteral("The database file %1 is empty (it holds nothing at all).  Stop working with the "
                           "program and ask the EDP staff to restore it from the last backup (\"pharmacy-db "
                           "check\" tells every damaged file).")
                .arg(QDir::toNativeSeparators(
                    QDir(copy.path()).absoluteFilePath(QStringLiteral("Station.db")))));
    }

    // A statement of the session that meets a table missing from its file
    // names the file and what is wrong with it, never the database's "no
    // such table", and the damage notice hears of it.
    void aMissingTableIsToldAsTheFileItBelongsTo() {
        if (tdb->settings().backend != db::Backend::SQLite) QSKIP("the files of a SQLite data folder");
        QTemporaryDir copy;
        QVERIFY(testsupport::storage::copyDataFiles(tdb->settings().dataFolder, copy.path()));
        db::ConnectionSettings settings = tdb->settings();
        settings.dataFolder = copy.path();
        auto program = db::Connection::open(settings);
        QStringList told;
        program->setDamageNotice([&](const QString& message) { told << message; });
        program->startIntegrityCheck();
        QTRY_VERIFY(program->integrityChecked());
        QVERIFY(QFile::resize(copy.filePath(QStringLiteral("password.db")), 0));
        const auto refused = testsupport::failureOf(
            [&] { program->query(QStringLiteral("SELECT EmployeeID FROM password.tbPassword")); });
        QCOMPARE(refused.second, dbErrStorage);
        QVERIFY2(refused.first.startsWith(
                     QStringLiteral("The database file %1 is empty (it holds nothing at all).")
                         .arg(QDir::toNativeSeparators(
                             QDir(copy.path()).absoluteFilePath(QStringLiteral("password.db"))))),
                 qPrintable(refused.first));
        QVERIFY(!refused.first.contains(QStringLiteral("no such table")));
        QCOMPARE(told.size(), 1);
    }

    // The data folder swapped for a copy of itself while a save is under
    // way: the save's COMMIT finds that its files are no longer those at
    // the folder's path, rolls back and says so; nothing of it is in either
    // folder, and the next saves go into the files at the path.  A swap
    // between saves is followed without a word.
    void aSaveIntoAFolderSwappedForACopyIsRefused() {
        if (tdb->settings().backend != db::Backend::SQLite) QSKIP("the files of a SQLite data folder");
        QTemporaryDir root;
        const QString data = root.filePath(QStringLiteral("data"));
        const QString away = root.filePath(QStringLiteral("data.away"));
        QVERIFY(testsupport::storage::copyDataFiles(tdb->settings().dataFolder, data));
        // The folder moved away and a copy of its files put in its place.
        const auto swap = [&] {
            const QString next = root.filePath(QStringLiteral("data.next"));
            QVERIFY(testsupport::storage::copyDataFiles(data, next));
            QDir(away).removeRecursively();
            QVERIFY(QDir().rename(data, away));
            QVERIFY(QDir().rename(next, data));
        };
        db::ConnectionSettings settings = tdb->settings();
        settings.dataFolder = data;
        auto program = db::Connection::open(settings);
        QStringList told;
        program->setDamageNotice([&](const QString& message) { told << message; });
        program->startIntegrityCheck();
        QTRY_VERIFY(program->integrityChecked());
        const auto insert = [&](const char* key) {
            program->execute(
                QStringLiteral("INSERT INTO Inventory.tbPharmaSwitch (IDKey, KeyValue) VALUES (?, 1)"),
                {QString::fromLatin1(key)});
        };
        const auto save = [&](const char* key) {
            db::Transaction tx(*program);
            insert(key);
            tx.commit();
        };
        save("1 first");
        {
            db::Transaction tx(*program);
            insert("2 half-way");
            swap();
            const auto refused = testsupport::failureOf([&] { tx.commit(); });
            QCOMPARE(refused.second, dbErrConnectionLost);
            QCOMPARE(
                refused.first,
                QStringLiteral("The data folder %1 was changed while saving: its database files were moved "
                               "away or replaced, so nothing of the save was kept.  The program now works "
                               "with the files the folder holds; check what you were saving and save it "
                               "again (if nobody meant to change the folder, ask the EDP staff to look at "
                               "it first).")
                    .arg(QDir::toNativeSeparators(QDir(data).absolutePath())));
        }
        QCOMPARE(program->transactionDepth(), 0);
        save("3 next");
        QCOMPARE(switchKeys(data), (QStringList{QStringLiteral("1 first"), QStringLiteral("3 next")}));
        QCOMPARE(switchKeys(away), QStringList{QStringLiteral("1 first")});
        // Between saves: the next save goes into the copy, and so does a
        // write outside a save.
        swap();
        save("4 after a swap");
        swap();
        insert("5 outside a save");
        QCOMPARE(switchKeys(data),
                 (QStringList{QStringLiteral("1 first"), QStringLiteral("3 next"),
                              QStringLiteral("4 after a swap"), QStringLiteral("5 outside a save")}));
        // One file replaced by a copy alone: a write outside a save that
        // meets it is not done and says so (never "cannot be written"), and
        // the next one goes into the copy.
        const QString inventory = QDir(data).filePath(QStringLiteral("Inventory.db"));
        QVERIFY(QFile::copy(inventory, inventory + QStringLiteral(".copy")));
        QVERIFY(QFile::remove(inventory));
        QVERIFY(QFile::rename(inventory + QStringLiteral(".copy"), inventory));
        const auto refused = testsupport::failureOf([&] { insert("6 refused"); });
        QCOMPARE(refused.second, dbErrConnectionLost);
        QCOMPARE(
            refused.first,
            QStringLiteral("The data folder %1 was changed: its database files were moved away or replaced.  "
                           "What you were doing was not completed: the program now works with the files "
                           "the folder holds, so please do it again.")
                .arg(QDir::toNativeSeparators(QDir(data).absolutePath())));
        insert("7 into the copy");
        QCOMPARE(switchKeys(data).last(), QStringLiteral("7 into the copy"));
        QVERIFY(!switchKeys(data).contains(QStringLiteral("6 refused")));
        QVERIFY(told.isEmpty());
    }

    // What happens to the data folder at the moment a save commits is not
    // taken for the save's own write.  Another program overwrites a page of
    // a file the save does not write (Station.db) or of the one it writes
    // (Inventory.db), with a write or through a memory map (which the system
    // does not report as a write): the save is on file, and the next save
    // finds the damage before it begins.  The folder is swapped for a copy, a copy is
    // mounted over it, or the linked Inventory.db is pointed at a copy: the
    // save went into the files the folder no longer holds, so it is told as
    // not known, naming the folder and the number, and the next save checks
    // the files now there first (each copy has a damaged page).  The folder
    // is removed: nothing of the save can have been kept, and it says so.
    void whatChangesTheFolderDuringTheCommitIsToldAndCheckedFirst_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("told");     // "" (saved), "not known" or "not kept"
        QTest::addColumn<QString>("damaged");  // what the next save finds damaged, "" for none
        QTest::newRow("nothing") << "nothing"
                                 << ""
                                 << "";
        QTest::newRow("a page of Station.db overwritten") << "Station page"
                                                          << ""
                                                          << "Station.db";
        QTest::newRow("a page of Inventory.db overwritten") << "Inventory page"
                                                            << ""
                                                            << "Inventory.db";
        QTest::newRow("a page of Station.db written through a map") << "Station map"
                                                                    << ""
                                                                    << "Station.db";
        QTest::newRow("a page of Inventory.db written through a map") << "Inventory map"
                                                                      << ""
                                                                      << "Inventory.db";
        QTest::newRow("the folder swapped for a copy") << "swap"
                                                       << "not known"
                                                       << "Station.db";
        QTest::newRow("a copy mounted over the folder") << "mount"
                                                        << "not known"
                                                        << "Station.db";
        QTest::newRow("the linked Inventory.db pointed at a copy") << "link"
                                                                   << "not known"
                                                                   << "Inventory.db";
        QTest::newRow("the folder removed") << "remove"
                                            << "not kept"
                                            << "";
    }
    void whatChangesTheFolderDuringTheCommitIsToldAndCheckedFirst() {
        QFETCH(QString, change);
        QFETCH(QString, told);
        QFETCH(QString, damaged);
        if (tdb->settings().backend != db::Backend::SQLite) QSKIP("the files of a SQLite data folder");
        QTemporaryDir root;
        const QString data = root.filePath(QStringLiteral("data"));
        const QString away = root.filePath(QStringLiteral("data.away"));
        QVERIFY(testsupport::storage::copyDataFiles(tdb->settings().dataFolder, data));
        // The first page of a table that no save of this test writes.
        const auto tablePage = [&](const QString& file) {
            return c()
                .scalar(QStringLiteral("SELECT MIN(rootpage) FROM %1.sqlite_master WHERE type = 'table' "
                                       "AND rootpage > 1 AND name NOT IN ('tbPharmaSwitch', "
                                       "'tbSaveOutcome')")
                            .arg(file))
                .toInt();
        };
        // A page of `database`'s table overwritten in the file at `path`.
        const auto damage = [&](const QString& path, const QString& database) {
            const int page = tablePage(database);
            QVERIFY(testsupport::storage::damagePagesApart(path, page, page));
        };
        const auto fileOf = [](const QString& folder, const char* name) {
            return QDir(folder).filePath(QLatin1String(name));
        };
        const QString linked = root.filePath(QStringLiteral("inventory-a.db"));
        if (change == QLatin1String("link")) {
            QVERIFY(QFile::rename(QDir(data).filePath(QStringLiteral("Inventory.db")), linked));
            QVERIFY(QFile::link(linked, QDir(data).filePath(QStringLiteral("Inventory.db"))));
        }
        bool mounted = false;
        const auto unmount = qScopeGuard([&] {
            if (mounted) QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), data});
        });
        const auto makeChange = [&] {
            if (change == QLatin1String("Station page")) {
                damage(fileOf(data, "Station.db"), QStringLiteral("Station"));
            } else if (change == QLatin1String("Inventory page")) {
                damage(fileOf(data, "Inventory.db"), QStringLiteral("Inventory"));
            } else if (change.endsWith(QLatin1String(" map"))) {
                const QString database = change.section(QLatin1Char(' '), 0, 0);
                QVERIFY(mapWrite(QDir(data).filePath(database + QStringLiteral(".db")), tablePage(database)));
            } else if (change == QLatin1String("swap")) {
                const QString next = root.filePath(QStringLiteral("data.next"));
                QVERIFY(testsupport::storage::copyDataFiles(data, next));
                damage(fileOf(next, "Station.db"), QStringLiteral("Station"));
                QVERIFY(QDir().rename(data, away));
                QVERIFY(QDir().rename(next, data));
            } else if (change == QLatin1String("mount")) {
                const QString copy = root.filePath(QStringLiteral("data.copy"));
                QVERIFY(testsupport::storage::copyDataFiles(data, copy));
                damage(fileOf(copy, "Station.db"), QStringLiteral("Station"));
                mounted =
                    QProcess::execute(QStringLiteral("mount"), {QStringLiteral("--bind"), copy, data}) == 0;
            } else if (change == QLatin1String("link")) {
                const QString other = root.filePath(QStringLiteral("inventory-b.db"));
                QVERIFY(QFile::copy(linked, other));
                damage(other, QStringLiteral("Inventory"));
                const QString link = QDir(data).filePath(QStringLiteral("Inventory.db"));
                QVERIFY(QFile::link(other, link + QStringLiteral(".new")));
                QVERIFY(std::rename(QFile::encodeName(link + QStringLiteral(".new")).constData(),
                                    QFile::encodeName(link).constData()) == 0);
            } else if (change == QLatin1String("remove")) {
                QVERIFY(QDir(data).removeRecursively());
            }
        };
        db::ConnectionSettings settings = tdb->settings();
        settings.dataFolder = data;
        auto program = db::Connection::open(settings);
        QStringList notices;
        program->setDamageNotice([&](const QString& message) { notices << message; });
        program->startIntegrityCheck();
        QTRY_VERIFY(program->integrityChecked());
        const auto save = [&](const char* key) {
            db::Transaction tx(*program);
            program->execute(
                QStringLiteral("INSERT INTO Inventory.tbPharmaSwitch (IDKey, KeyValue) VALUES (?, 1)"),
                {QString::fromLatin1(key)});
            program->noteDocument(QStringLiteral("0012101"));
            tx.commit();
        };
        save("1 first");

        bool changed = false;
        program->setCommitHook([&] {
            if (!std::exchange(changed, true)) makeChange();
        });
        const auto during = testsupport::failureOf([&] { save("2 during"); });
        program->setCommitHook({});
        QVERIFY(changed);
        if (change == QLatin1String("mount") && !mounted) QSKIP("no file system can be mounted here");
        const QString folder = QDir::toNativeSeparators(QDir(data).absolutePath());
        // A save not known to be on file is named by when it was saved,
        // never by its number, which the files now at the path may give to
        // another document.
        const QString savedAt =
            during.first.section(QStringLiteral(") at "), 1).section(QStringLiteral(".  "), 0, 0);
        QVERIFY(!during.first.contains(QStringLiteral("0012101")));
        if (told.isEmpty()) {
            QVERIFY2(during.second == 0, qPrintable(during.first));
        } else {
            QCOMPARE(during.second, dbErrConnectionLost);
            QCOMPARE(during.first,
                     told == QLatin1String("not known")
                         ? QStringLiteral(
                               "The data folder %1 was changed as the save was being completed: its database "
                               "files were moved away or replaced, so it is not known whether the save is on "
                               "file.  Before saving again, look for a document saved by this workstation "
                               "(%3) at %2.  The program now "
                               "works with the files the folder holds, and checks them before anything more "
                               "is saved; if nobody meant to change the folder, ask the EDP staff to look at "
                               "it.")
                               .arg(folder, savedAt, program->hostId().value_or(QString()))
                         : QStringLiteral(
                               "The data folder %1 was removed as the save was being completed, so nothing "
                               "of the save was kept.  Ask the EDP staff to put it back where it was; the "
                               "program goes on once it is there again.  Then save again.")
                               .arg(folder));
        }

        const auto next = testsupport::failureOf([&] { save("3 next"); });
        if (!damaged.isEmpty()) {
            const QString expected =
                QStringLiteral(
                    "The database file %1 is damaged.  Stop working with the program and ask the EDP "
                    "staff to restore it from the last backup (\"pharmacy-db check\" tells every damaged "
                    "file).")
                    .arg(QDir::toNativeSeparators(QDir(data).absoluteFilePath(damaged)));
            QCOMPARE(next.first, expected + QStringLiteral("  What you were doing was not completed."));
            QCOMPARE(next.second, dbErrStorage);
            QCOMPARE(notices, QStringList{expected});
        } else if (change == QLatin1String("remove")) {
            QCOMPARE(next.second, dbErrConnectionLost);
            QVERIFY2(next.first.startsWith(QStringLiteral("The data folder %1 cannot be found").arg(folder)),
                     qPrintable(next.first));
            return;
        } else {
            QVERIFY2(next.second == 0, qPrintable(next.first));
            QVERIFY(notices.isEmpty());
        }
        // Where the save went: into the files opened, wherever they are now.
        const QStringList kept{QStringLiteral("1 first"), QStringLiteral("2 during")};
        if (change == QLatin1String("swap")) {
            QCOMPARE(switchKeys(away), kept);
        } else if (change == QLatin1String("mount")) {
            program.reset();
            QCOMPARE(QProcess::execute(QStringLiteral("umount"), {data}), 0);
            mounted = false;
            QCOMPARE(switchKeys(data), kept);
        } else if (change == QLatin1String("link")) {
            QVERIFY(QFile::remove(QDir(data).filePath(QStringLiteral("Inventory.db"))));
            QVERIFY(QFile::link(linked, QDir(data).filePath(QStringLiteral("Inventory.db"))));
            QCOMPARE(switchKeys(data), kept);
        } else if (damaged.isEmpty()) {
            QCOMPARE(switchKeys(data), kept + QStringList{QStringLiteral("3 next")});
        }
    }

    // A file of the data folder moved away (renamed in the folder, or moved
    // to another folder) holds the newest documents: every message names it
    // with where it is now and says to put it back, never to restore it from
    // a backup, and once it is back the program goes on with it.  Moved at
    // the COMMIT of a save that wrote it, the save was completed and is in
    // it; a file the save did not write, or one moved between saves, is told
    // at the next save.  Only a file removed (no name left anywhere) is to
    // be restored from the last backup.
    void aFileMovedAwayIsToldToBePutBack_data() {
        QTest::addColumn<QString>("file");   // the saves write Inventory.db only
        QTest::addColumn<QString>("how");    // "renamed", "moved" or "removed"
        QTest::addColumn<bool>("atCommit");  // else between saves
        QTest::newRow("Inventory.db renamed at the COMMIT") << "Inventory"
                                                            << "renamed" << true;
        QTest::newRow("Inventory.db moved to another folder at the COMMIT") << "Inventory"
                                                                            << "moved" << true;
        QTest::newRow("Station.db renamed at the COMMIT") << "Station"
                                                          << "renamed" << true;
        QTest::newRow("pharmacy.db moved to another folder at the COMMIT") << "pharmacy"
                                                                           << "moved" << true;
        QTest::newRow("Inventory.db renamed between saves") << "Inventory"
                                                            << "renamed" << false;
        QTest::newRow("Station.db moved to another folder between saves") << "Station"
                                                                          << "moved" << false;
        QTest::newRow("Inventory.db removed at the COMMIT") << "Inventory"
                                                            << "removed" << true;
        QTest::newRow("Station.db removed between saves") << "Station"
                                                          << "removed" << false;
    }
    void aFileMovedAwayIsToldToBePutBack() {
        QFETCH(QString, file);
        QFETCH(QString, how);
        QFETCH(bool, atCommit);
        if (tdb->settings().backend != db::Backend::SQLite) QSKIP("the files of a SQLite data folder");
        QTemporaryDir root;
        const QString data = root.filePath(QStringLiteral("data"));
        QVERIFY(testsupport::storage::copyDataFiles(tdb->settings().dataFolder, data));
        QVERIFY(QDir().mkpath(root.filePath(QStringLiteral("elsewhere"))));
        const QString path = QDir(data).filePath(file + QStringLiteral(".db"));
        const QString place =
            how == QLatin1String("renamed")
                ? path + QStringLiteral(".moved")
                : root.filePath(QStringLiteral("elsewhere/") + file + QStringLiteral(".db"));
        const QString native = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
        const QString nativePlace = QDir::toNativeSeparators(QFileInfo(place).absoluteFilePath());
        db::ConnectionSettings settings = tdb->settings();
        settings.dataFolder = data;
        auto program = db::Connection::open(settings);
        QStringList notices;
        program->setDamageNotice([&](const QString& message) { notices << message; });
        program->startIntegrityCheck();
        QTRY_VERIFY(program->integrityChecked());
        const auto save = [&](const char* key) {
            db::Transaction tx(*program);
            program->execute(
                QStringLiteral("INSERT INTO Inventory.tbPharmaSwitch (IDKey, KeyValue) VALUES (?, 1)"),
                {QString::fromLatin1(key)});
            program->noteDocument(QStringLiteral("0012101"));
            tx.commit();
        };
        const auto moveAway = [&] {
            if (how == QLatin1String("removed"))
                QVERIFY(QFile::remove(path));
            else
                QVERIFY(QFile::rename(path, place));
        };
        save("1 first");
        std::pair<QString, int> during;
        if (atCommit) {
            bool moved = false;
            program->setCommitHook([&] {
                if (!std::exchange(moved, true)) moveAway();
            });
            during = testsupport::failureOf([&] { save("2 during"); });
            program->setCommitHook({});
        } else {
            save("2 during");
            moveAway();
        }
        const bool removed = how == QLatin1String("removed");
        if (!atCommit || file != QLatin1String("Inventory")) {
            QVERIFY2(during.second == 0, qPrintable(during.first));
        } else {
            QCOMPARE(during.second, dbErrConnectionLost);
            QCOMPARE(
                during.first,
                removed
                    ? QStringLiteral(
                          "The database file %1 was removed as the save was being completed, so nothing "
                          "of the save was kept.  Ask the EDP staff to put it back where it was; the "
                          "program goes on once it is there again.  Then save again.")
                          .arg(native)
                    : QStringLiteral(
                          "The database file %1 was moved away as the save was being completed: it is now "
                          "%2.  "
                          "The save was completed under number 0012101, and is in it.  It holds the newest "
                          "documents: ask the EDP staff to put it back where it was, not to restore it from "
                          "a "
                          "backup, which would lose them; the program goes on once it is there again.")
                          .arg(native, nativePlace));
        }

        // Every save while it is away is refused, and says the same.
        for (int tries = 0; tries < 2; ++tries) {
            const auto next = testsupport::failureOf([&] { save("3 refused"); });
            if (removed) {
                const QString missing = QStringLiteral(
                                            "The database file %1 is missing.  Stop working with the program "
                                            "and ask the EDP staff "
                                            "to restore it from the last backup (\"pharmacy-db check\" tells "
                                            "every damaged file).")
                                            .arg(native);
                QCOMPARE(next.first, missing + QStringLiteral("  What you were doing was not completed."));
                QCOMPARE(next.second, dbErrStorage);
                QCOMPARE(notices, QStringList{missing});
                continue;
            }
            QCOMPARE(
                next.first,
                QStringLiteral("The database file %1 was moved away: it is now %2.  What you were doing was "
                               "not completed.  It holds the newest documents: ask the EDP staff to put it "
                               "back where it was, not to restore it from a backup, which would lose them; "
                               "the program goes on once it is there again.")
                    .arg(native, nativePlace));
            QCOMPARE(next.second, dbErrConnectionLost);
        }
        if (removed) return;
        QVERIFY(notices.isEmpty());
        // Put back, it is the hospital's file again, with the save made as
        // it went.
        QVERIFY(QFile::rename(place, path));
        save("4 back");
        QCOMPARE(switchKeys(data), (QStringList{QStringLiteral("1 first"), QStringLiteral("2 during"),
                                                QStringLiteral("4 back")}));
        QVERIFY(notices.isEmpty());
    }

    // Several programs on one data folder: what one of them wrote and noted
    // whole is not checked again by the others, while a write that no
    // program noted is: another program's save that noted nothing (the
    // sqlite3 shell, say) has the file checked, and a page overwritten by a
    // process of its own (written and let go of, written by a process that
    // keeps the file open, or written through a memory map), at the other
    // program's COMMIT or between saves, in a file the saves write
    // (Inventory.db) or not (Station.db), stops the next save of each
    // program.
    void severalProgramsOnOneFolderCatchEveryDamage_data() {
        QTest::addColumn<bool>("noting");   // whether the other program notes what it checked
        QTest::addColumn<QString>("how");   // "", "damage" (dd), "held" or "map"
        QTest::addColumn<QString>("file");  // the file overwritten
        QTest::addColumn<bool>("atCommit");
        QTest::newRow("the other program's save") << true << QString() << QString() << false;
        QTest::newRow("a save of a program that notes nothing") << false << QString() << QString() << false;
        for (const char* how : {"damage", "held", "map"})
            for (const char* file : {"Inventory", "Station"})
                for (const bool atCommit : {true, false})
                    QTest::newRow(qPrintable(
                        QStringLiteral("a page of %1.db %2 %3")
                            .arg(QLatin1String(file),
                                 QLatin1String(how) == QLatin1String("map")
                                     ? QStringLiteral("written through a map")
                                 : QLatin1String(how) == QLatin1String("held")
                                     ? QStringLiteral("overwritten by a process that keeps it open")
                                     : QStringLiteral("overwritten"),
                                 atCommit ? QStringLiteral("at the other program's COMMIT")
                                          : QStringLiteral("between saves"))))
                        << true << QString::fromLatin1(how) << QString::fromLatin1(file) << atCommit;
    }
    void severalProgramsOnOneFolderCatchEveryDamage() {
        QFETCH(bool, noting);
        QFETCH(QString, how);
        QFETCH(QString, file);
        QFETCH(bool, atCommit);
        if (tdb->settings().backend != db::Backend::SQLite) QSKIP("the files of a SQLite data folder");
        QTemporaryDir root;
        const QString data = root.filePath(QStringLiteral("data"));
        QVERIFY(testsupport::storage::copyDataFiles(tdb->settings().dataFolder, data));
        QStringList notices;
        const auto program = testsupport::checkedProgram(*tdb, data, &notices);
        QVERIFY(program);
        OtherProgram other(data, noting);
        QCOMPARE(other.line(), QStringLiteral("READY"));
        // A process that overwrote a page and keeps the file open.
        QProcess holder;
        const auto letGo = qScopeGuard([&] {
            holder.closeWriteChannel();
            holder.waitForFinished(30000);
        });
        const auto save = [&](const char* key) { testsupport::saveSwitch(*program, key); };
        save("a1");
        const int checked = program->filesCheckedAgain();
        const QString page = how.isEmpty() ? QString() : QString::number(untouchedPage(file));
        const QString overwritten = QDir(data).filePath(file + QStringLiteral(".db"));
        if (!how.isEmpty() && atCommit) {
            QCOMPARE(other.ask(QStringLiteral("save b1 %1 %2.db %3").arg(how, file, page)),
                     QStringLiteral("SAVED 0"));
        } else {
            QCOMPARE(other.ask(QStringLiteral("save b1")), QStringLiteral("SAVED 0"));
            if (how == QLatin1String("damage")) {
                QVERIFY(testsupport::storage::damagePagesApart(overwritten, page.toInt(), page.toInt()));
            } else if (how == QLatin1String("map")) {
                QVERIFY(mapWrite(overwritten, page.toInt()));
            } else if (how == QLatin1String("held")) {
                holder.start(QStringLiteral(PHARMACY_OTHER_PROCESS),
                             {QStringLiteral("write"), overwritten, page});
                QVERIFY(holder.waitForReadyRead(30000));
                QCOMPARE(holder.readLine().trimmed(), QByteArray("WRITTEN"));
            }
        }
        const auto next = testsupport::failureOf([&] { save("a2"); });
        if (how.isEmpty()) {
            QVERIFY2(next.second == 0, qPrintable(next.first));
            // The other program's file as it noted it; one that noted
            // nothing is checked (Inventory.db, which its save wrote).
            QCOMPARE(program->filesCheckedAgain() - checked, noting ? 0 : 1);
            if (noting) QCOMPARE(other.ask(QStringLiteral("save b2")), QStringLiteral("SAVED 0"));
            QCOMPARE(switchKeys(data).size(), noting ? 4 : 3);
            QVERIFY(notices.isEmpty());
            return;
        }
        const QString damaged =
            QStringLiteral(
                "The database file %1 is damaged.  Stop working with the program and ask the EDP staff to "
                "restore it from the last backup (\"pharmacy-db check\" tells every damaged file).")
                .arg(QDir::toNativeSeparators(QFileInfo(overwritten).absoluteFilePath()));
        QCOMPARE(next.first, damaged + QStringLiteral("  What you were doing was not completed."));
        QCOMPARE(next.second, dbErrStorage);
        QCOMPARE(notices, QStringList{damaged});
        QCOMPARE(other.ask(QStringLiteral("save b2")),
                 QStringLiteral("FAILED %1 %2  What you were doing was not completed.")
                     .arg(dbErrStorage)
                     .arg(damaged));
    }

    // Another program on the folder that ends lets go of every file it had
    // open for writing, as a process that wrote through a memory map does
    // when it ends: a program that counts its closing first is not taken for
    // such a process, one that does not (the sqlite3 shell, say) has every
    // file checked again, and a process that wrote through a map and ends
    // with it is still caught, also when its last write changed neither the
    // file's size nor its times.
    void anotherProgramEndingIsToldApartFromAStrayWriter_data() {
        QTest::addColumn<bool>("noting");
        QTest::addColumn<bool>("mapped");
        QTest::newRow("a program that counts its closing") << true << false;
        QTest::newRow("a program that counts nothing") << false << false;
        QTest::newRow("a program that counts its closing, and a map writer") << true << true;
    }
    void anotherProgramEndingIsToldApartFromAStrayWriter() {
        QFETCH(bool, noting);
        QFETCH(bool, mapped);
        if (tdb->settings().backend != db::Backend::SQLite) QSKIP("the files of a SQLite data folder");
        QTemporaryDir root;
        const QString data = root.filePath(QStringLiteral("data"));
        QVERIFY(testsupport::storage::copyDataFiles(tdb->settings().dataFolder, data));
        QStringList notices;
        const auto program = testsupport::checkedProgram(*tdb, data, &notices);
        QVERIFY(program);
        OtherProgram other(data, noting);
        QCOMPARE(other.line(), QStringLiteral("READY"));
        const QString station = QDir(data).filePath(QStringLiteral("Station.db"));
        QProcess mapper;
        mapper.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const auto readLine = [&] {
            while (!mapper.canReadLine())
                if (!mapper.waitForReadyRead(30000)) return QString();
            return QString::fromUtf8(mapper.readLine()).trimmed();
        };
        if (mapped) {
            mapper.start(QStringLiteral(PHARMACY_OTHER_PROCESS),
                         {QStringLiteral("map"), station,
                          QString::number(untouchedPage(QStringLiteral("Station"))), QStringLiteral("hold")});
            QCOMPARE(readLine(), QStringLiteral("MAPPED"));
        }
        const auto save = [&](const char* key) { testsupport::saveSwitch(*program, key); };
        save("1");
        const db::FileStamp checkedAs = db::FileStamp::of(station);
        const int checked = program->filesCheckedAgain();
        if (mapped) {
            // Written again through the map, and let go of.
            mapper.write("write\n");
            QCOMPARE(readLine(), QStringLiteral("WRITTEN"));
            mapper.closeWriteChannel();
            QVERIFY(mapper.waitForFinished(30000));
        }
        QVERIFY(other.quit());
        const auto next = testsupport::failureOf([&] { save("2"); });
        if (!mapped) {
            QVERIFY2(next.second == 0, qPrintable(next.first));
            QCOMPARE(program->filesCheckedAgain() - checked,
                     noting ? 0 : int(db::hospitalDatabases().size()) + 1);
            QVERIFY(notices.isEmpty());
            return;
        }
        if (db::FileStamp::of(station) != checkedAs)
            qInfo("the write through the map changed the file's times");
        const QString damaged =
            QStringLiteral(
                "The database file %1 is damaged.  Stop working with the program and ask the EDP staff to "
                "restore it from the last backup (\"pharmacy-db check\" tells every damaged file).")
                .arg(QDir::toNativeSeparators(QFileInfo(station).absoluteFilePath()));
        QCOMPARE(next.first, damaged + QStringLiteral("  What you were doing was not completed."));
        QCOMPARE(next.second, dbErrStorage);
    }

    // A file that another process holds mapped into memory for writing is
    // checked again before every save of the program, for as long as it is
    // mapped, whether it was mapped before the program opened the folder or
    // after: a write through a map already written to changes neither the
    // file's size nor its times.  Also where the system does not tell the
    // program which process opens a file, as for any user but root.
    void aFileMappedForWritingIsCheckedBeforeEverySave_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("mappedFirst");
        QTest::addColumn<bool>("openersNamed");
        for (const bool named : {true, false}) {
            const char* who = named ? "" : ", openers not named";
            QTest::addRow("Station.db mapped while the program runs%s", who) << "Station" << false << named;
            QTest::addRow("Inventory.db mapped while the program runs%s", who)
                << "Inventory" << false << named;
            QTest::addRow("Station.db mapped before the program opened the folder%s", who)
                << "Station" << true << named;
        }
    }
    void aFileMappedForWritingIsCheckedBeforeEverySave() {
        QFETCH(QString, file);
        QFETCH(bool, mappedFirst);
        QFETCH(bool, openersNamed);
        if (tdb->settings().backend != db::Backend::SQLite) QSKIP("the files of a SQLite data folder");
        db::WriteWatch::nameNoOpener(!openersNamed);
        const auto named = qScopeGuard([] { db::WriteWatch::nameNoOpener(false); });
        QTemporaryDir root;
        const QString data = root.filePath(QStringLiteral("data"));
        QVERIFY(testsupport::storage::copyDataFiles(tdb->settings().dataFolder, data));
        const QString mappedFile = QDir(data).filePath(file + QStringLiteral(".db"));
        QProcess mapper;
        mapper.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const auto finish = qScopeGuard([&] {
            mapper.closeWriteChannel();
            mapper.waitForFinished(30000);
        });
        const auto readLine = [&] {
            while (!mapper.canReadLine())
                if (!mapper.waitForReadyRead(30000)) return QString();
            return QString::fromUtf8(mapper.readLine()).trimmed();
        };
        const auto map = [&] {
            mapper.start(QStringLiteral(PHARMACY_OTHER_PROCESS),
                         {QStringLiteral("map"), mappedFile, QString::number(untouchedPage(file)),
                          QStringLiteral("hold")});
            QCOMPARE(readLine(), QStringLiteral("MAPPED"));
        };
        if (mappedFirst) map();
        QStringList notices;
        const auto program = testsupport::checkedProgram(*tdb, data, &notices);
        QVERIFY(program);
        if (!mappedFirst) map();
        const auto save = [&](const char* key) { testsupport::saveSwitch(*program, key); };
        for (const char* key : {"1", "2", "3"}) {
            const int before = program->filesCheckedAgain();
            save(key);
            QCOMPARE(program->filesCheckedAgain() - before, 1);
        }
        mapper.write("write\n");
        QCOMPARE(readLine(), QStringLiteral("WRITTEN"));
        const auto refused = testsupport::failureOf([&] { save("4"); });
        const QString damaged =
            QStringLiteral(
                "The database file %1 is damaged.  Stop working with the program and ask the EDP staff to "
                "restore it from the last backup (\"pharmacy-db check\" tells every damaged file).")
                .arg(QDir::toNativeSeparators(QFileInfo(mappedFile).absoluteFilePath()));
        QCOMPARE(refused.first, damaged + QStringLiteral("  What you were doing was not completed."));
        QCOMPARE(refused.second, dbErrStorage);
        QCOMPARE(notices, QStringList{damaged});
    }

    // The data folder removed or moved away is told naming it, and its main
    // file moved away alone naming the file and where it is now; once it is
    // back, the session goes on.
    void aFolderOrFileThatWentAwayIsNamed_data() {
        QTest::addColumn<QString>("gone");
        QTest::newRow("the data folder") << QString();
        QTest::newRow("the main file") << "pharmacy.db";
    }
    void aFolderOrFileThatWentAwayIsNamed() {
        QFETCH(QString, gone);
        if (tdb->settings().backend != db::Backend::SQLite) QSKIP("the files of a SQLite data folder");
        QTemporaryDir root;
        const QString data = root.filePath(QStringLiteral("data"));
        QVERIFY(testsupport::storage::copyDataFiles(tdb->settings().dataFolder, data));
        db::ConnectionSettings settings = tdb->settings();
        settings.dataFolder = data;
        auto program = db::Connection::open(settings);
        const QString from = gone.isEmpty() ? data : QDir(data).filePath(gone);
        const QString to = root.filePath(QStringLiteral("elsewhere"));
        QVERIFY(QDir().rename(from, to));
        const QString expected =
            gone.isEmpty()
                ? QStringLiteral(
                      "The data folder %1 cannot be found: it was removed or moved away.  What you were "
                      "doing "
                      "was not completed.  Ask the EDP staff to put it back where it was; the program goes "
                      "on "
                      "once it is there again.")
                      .arg(QDir::toNativeSeparators(QFileInfo(from).absoluteFilePath()))
                : QStringLiteral(
                      "The database file %1 was moved away: it is now %2.  What you were doing was not "
                      "completed.  It holds the newest documents: ask the EDP staff to put it back where it "
                      "was, not to restore it from a backup, which would lose them; the program goes on once "
                      "it is there again.")
                      .arg(QDir::toNativeSeparators(QFileInfo(from).absoluteFilePath()),
                           QDir::toNativeSeparators(QFileInfo(to).absoluteFilePath()));
        const auto count = [&] {
            return program->scalar(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbPharmaSwitch")).toInt();
        };
        for (const bool inSave : {false, true}) {
            const auto refused = testsupport::failureOf([&] {
                std::optional<db::Transaction> tx;
                if (inSave) tx.emplace(*program);
                count();
            });
            QCOMPARE(refused.first, expected);
            QCOMPARE(refused.second, dbErrConnectionLost);
        }
        QVERIFY(QDir().rename(to, from));
        QCOMPARE(count(), 0);

        // Statements read as one (a list) look at the folder at the first of
        // them: those after it read whole from the files it found, and the
        // first statement after them tells what went away.
        {
            const db::Connection::ReadAsOne together(*program);
            QCOMPARE(count(), 0);
            QVERIFY(QDir().rename(from, to));
            QCOMPARE(count(), 0);
            QCOMPARE(count(), 0);
        }
        const auto refused = testsupport::failureOf(count);
        QCOMPARE(refused.first, expected);
        QCOMPARE(refused.second, dbErrConnectionLost);
        QVERIFY(QDir().rename(to, from));
        QCOMPARE(count(), 0);
        // A guard ended, the next one looks again at its first statement.
        QVERIFY(QDir().rename(from, to));
        {
            const db::Connection::ReadAsOne together(*program);
            QCOMPARE(testsupport::failureOf(count).first, expected);
        }
        QVERIFY(QDir().rename(to, from));
        QCOMPARE(count(), 0);
    }

    // Its own saves, and what else it writes, are not taken for damage:
    // every file is checked once, and saves go on.
    void theProgramsOwnWritesAreNotTakenForDamage() {
        if (tdb->settings().backend != db::Backend::SQLite) QSKIP("the files of a SQLite data folder");
        QStringList told;
        c().setDamageNotice([&](const QString& message) { told << message; });
        c().startIntegrityCheck();
        for (int i = 0; i < 3; ++i) {
            db::Transaction tx(c());
            c().execute(QStringLiteral("INSERT INTO Inventory.tbInvStockcard (ItemID, TransDate, Remarks) "
                                       "VALUES ('AMOX500', ?, 'own')"),
                        {testsupport::fixedNow()});
            tx.commit();
            c().execute(
                QStringLiteral("UPDATE Inventory.tbInvStockcard SET Remarks = 'own' WHERE Remarks = 'own'"));
        }
        QVERIFY(c().integrityChecked());
        QVERIFY(told.isEmpty());
        QCOMPARE(c().scalar(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvStockcard")).toInt(), 3);
    }

    void connectionIsFoundByItsConnectionString() {
        QCOMPARE(db::Connection::find(c().connectionString()), &c());
        QVERIFY(!c().connectionString().contains(QStringLiteral("assword")));
        QCOMPARE(db::Connection::find(QStringLiteral("Provider=sqlite;Data Source=/nowhere")), nullptr);
    }
};

PHARMACY_TEST_MAIN(TestConnection)
#include "tst_connection.moc"
