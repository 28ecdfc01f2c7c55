// The shared posting of a charge slip: every line under the number it
// claims, the lines' marks in the same transaction, and what it refuses; a
// save whose answer the connection lost is reported as what it was.

#include <QApplication>
#include <QLineEdit>
#include <QStatusBar>
#include <QTest>
#include <QVBoxLayout>
#include <chrono>
#include <cmath>
#include <limits>
#include <optional>
#include <thread>

#include "core/mdlMain.h"
#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/db/Pipeline.h"
#include "platform/db/ServerWait.h"
#include "platform/libraries/DocumentCounters.h"
#include "platform/libraries/SessionUser.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/ServerWaitView.h"
#include "posting/ChargeSlipPosting.h"
#include "tests/support/CuttingProxy.h"
#include "tests/support/DbTestCase.h"
#include "tests/support/ImpossibleFigures.h"
#include "tests/support/Rows.h"
#include "tests/support/ServerProcess.h"
#include "tests/support/WindowTimer.h"

using namespace testsupport;

namespace {

db::NumberCounter series() {
    db::NumberCounter n;
    n.kind = QStringLiteral("charge slip");
    n.table = QStringLiteral("Inventory.tbChargeSlipTerminal");
    n.valueColumn = QStringLiteral("ChargeSlip");
    n.keyColumn = QStringLiteral("UserID");
    n.key = QStringLiteral("CS");
    n.firstValue = 7;
    n.format = [](qint64 v) { return QStringLiteral("S%1").arg(v, 3, 10, QLatin1Char('0')); };
    n.usedSql = kChargeSlipUsedSql;
    return n;
}

StockCardPosting line(const char* item, double quantity) {
    StockCardPosting p;
    p.idNum = QStringLiteral("A1");
    p.itemId = QString::fromLatin1(item);
    p.transDate = fixedNow();
    p.refNum = QStringLiteral("ignored");
    p.quantity = quantity;
    p.amount = quantity * 2;
    p.locationId = QStringLiteral("20");
    p.shift = 1;
    return p;
}

const QString kInterrupted = QStringLiteral(
    "The connection to the hospital database was interrupted as the save was being completed, and has been "
    "restored.  ");
const QString kSaved =
    kInterrupted + QStringLiteral("The save was completed: it is on file under number %1.");
const QString kNotKept =
    kInterrupted + QStringLiteral("Nothing of this charge slip was kept: please save it again.");
// Not known: told by what the slip holds and when it was saved, never by
// its number, which the next slip takes when this one was not kept.
const QString kUnknown = unknownOutcomeText(QStringLiteral("a charge slip of A1 for 6.00"));

// Lost in the middle of the save, before its COMMIT: nothing of it kept.
const QString kRedoSave = QStringLiteral(
    "The connection to the hospital database was interrupted and has been restored.  Nothing of this charge "
    "slip was kept: please save it again.");

posting::ChargeSlipPosting twoLines() {
    posting::ChargeSlipPosting slip;
    slip.counter = series();
    slip.lines = {line("AMOX500", 2), line("PARA500", 1)};
    return slip;
}

// The same, posted from the workstation `host`, as its screens name it.
posting::ChargeSlipPosting twoLinesFrom(const QString& host) {
    posting::ChargeSlipPosting slip = twoLines();
    for (StockCardPosting& p : slip.lines) p.hostId = host;
    return slip;
}

}  // namespace

class TestChargeSlipPosting : public DbTestCase {
    Q_OBJECT

    QStringList stockCard() {
        db::Recordset rs = c().query(
            QStringLiteral("SELECT RefNum, ItemID FROM Inventory.tbInvStockcard ORDER BY StockCardID"));
        QStringList out;
        for (; !rs.eof(); rs.moveNext())
            out << rs.text(QStringLiteral("RefNum")) + QLatin1Char(' ') + rs.text(QStringLiteral("ItemID"));
        return out;
    }

    QVariant counter() {
        return c().scalar(QStringLiteral("SELECT ChargeSlip FROM Inventory.tbChargeSlipTerminal"));
    }
    // The session's workstation connected through `proxy`, the session's
    // own notices on it.
    std::unique_ptr<db::Connection> throughProxy(const testsupport::CuttingProxy& proxy) {
        db::ConnectionSettings via = tdb->settings();
        via.host = QStringLiteral("127.0.0.1");
        via.port = proxy.port();
        via.workstation = kOutcomeWorkstation;
        auto w = db::Connection::open(via);
        w->setClock(fixedNow);
        mdlMain::gUser->borrow(*w);
        return w;
    }

    void finishing() override { mdlMain::gUser->borrow(c()); }

private Q_SLOTS:

    // Each line and each mark runs under the claimed number, in order; a
    // number already used is passed over.
    void postsUnderTheClaimedNumber() {
        testrows::insert(c(), testrows::stockLine({{"IdNum", "B2"}, {"ItemID", "X"}, {"RefNum", "S007"}}));
        QStringList marks;
        posting::ChargeSlipPosting slip;
        slip.counter = series();
        slip.lines = {line("AMOX500", 2), line("PARA500", 1)};
        slip.afterLine = [&](int i, const QString& number) {
            QCOMPARE(c().transactionDepth(), 1);
            marks << QStringLiteral("%1 %2").arg(i).arg(number);
        };
        slip.afterLines = [&](const QString& number) { marks << QStringLiteral("end ") + number; };
        // The counter is the save's first write (a series not started yet
        // has its row made), so that saves of the series take their turns
        // there; the waiting work is claimed next, inside the transaction,
        // before any line.
        slip.claim = [&] {
            QCOMPARE(c().transactionDepth(), 1);
            QVERIFY(stockCard().size() == 1);
            if (c().dialect().isSQLite())
                QCOMPARE(c().scalar(QStringLiteral("SELECT ChargeSlip FROM Inventory.tbChargeSlipTerminal"))
                             .toInt(),
                         9);
            marks << QStringLiteral("claim");
        };
        QCOMPARE(posting::PostChargeSlip(c(), slip), QStringLiteral("S008"));
        QCOMPARE(marks, (QStringList{"claim", "0 S008", "1 S008", "end S008"}));
        QCOMPARE(stockCard(), (QStringList{"S007 X", "S008 AMOX500", "S008 PARA500"}));
        QCOMPARE(c().scalar(QStringLiteral("SELECT ChargeSlip FROM Inventory.tbChargeSlipTerminal")).toInt(),
                 9);
    }

    // A slip with a number of its own posts under it and claims none; one
    // whose own number is empty claims the counter's.
    void ownNumber_data() {
        QTest::addColumn<QString>("own");
        QTest::addColumn<QString>("posted");
        QTest::addColumn<QVariant>("counterAfter");
        QTest::newRow("its own") << "0000077"
                                 << "0000077" << QVariant();
        QTest::newRow("none of its own") << ""
                                         << "S007" << QVariant(8);
    }
    void ownNumber() {
        QFETCH(QString, own);
        QFETCH(QString, posted);
        QFETCH(QVariant, counterAfter);
        posting::ChargeSlipPosting slip;
        slip.counter = series();
        slip.ownNumber = [&] { return own; };
        slip.lines = {line("AMOX500", 2)};
        QCOMPARE(posting::PostChargeSlip(c(), slip), posted);
        QCOMPARE(stockCard(), QStringList{posted + QStringLiteral(" AMOX500")});
        const QVariant counter =
            c().scalar(QStringLiteral("SELECT ChargeSlip FROM Inventory.tbChargeSlipTerminal"));
        QCOMPARE(counter.isNull() ? QVariant() : QVariant(counter.toInt()), counterAfter);
    }

    // Every line keeps the station its patient was at when it was posted:
    // the admission's ward, the out-patient visit's station, none for a
    // buyer on no record.  A later transfer leaves posted lines alone, and
    // the slip's station is read back from them; the next slip takes the
    // new station.  The save looks the station up once, within its first
    // line's own statement.
    void stationOfThePatient_data() {
        QTest::addColumn<QString>("patient");
        QTest::addColumn<QString>("station");
        QTest::newRow("admission") << "A1"
                                   << "2W";
        QTest::newRow("out-patient visit") << "V1B"
                                           << "ER";
        QTest::newRow("on no record") << "CASH"
                                      << "";
    }
    void stationOfThePatient() {
        QFETCH(QString, patient);
        QFETCH(QString, station);
        testrows::insert(c(), {testrows::admission(QStringLiteral("A1"), {{"StationID", "2W"}}),
                               testrows::visit(QStringLiteral("V1B"), {{"StationID", "ER"}})});
        const auto slipOf = [&] {
            posting::ChargeSlipPosting slip;
            slip.counter = series();
            for (const char* item : {"AMOX500", "PARA500", "AMOX500"}) {
                StockCardPosting l = line(item, 2);
                l.idNum = patient;
                slip.lines << l;
            }
            return slip;
        };
        QStringList statements;
        c().setStatementObserver([&](const QString& sql, const db::Params&) { statements << sql; });
        const QString number = posting::PostChargeSlip(c(), slipOf());
        c().setStatementObserver({});
        const QStringList lookingUp = statements.filter(QStringLiteral("Patient_Data"));
        QCOMPARE(lookingUp.size(), 1);
        QVERIFY(lookingUp.first().contains(QLatin1String("INSERT INTO Inventory.tbInvStockcard")));
        // The slip's lines in one statement.
        QCOMPARE(statements.filter(QStringLiteral("INSERT INTO Inventory.tbInvStockcard")).size(), 1);
        const auto stored = [&](const QString& slip) {
            QStringList out;
            for (db::Recordset rs = c().query(QStringLiteral("SELECT COALESCE(StationID, '') AS S FROM "
                                                             "Inventory.tbInvStockcard WHERE RefNum = ?"),
                                              {slip});
                 !rs.eof(); rs.moveNext())
                out << rs.text(QStringLiteral("S"));
            return out;
        };
        QCOMPARE(stored(number), QStringList(3, station));
        c().execute(QStringLiteral("UPDATE Patient_Data.tbPatient SET StationID = '3E'"));
        c().execute(QStringLiteral("UPDATE Patient_Data.tbOutPatient SET StationID = 'OR'"));
        QCOMPARE(stored(number), QStringList(3, station));
        const QString moved = patient == QLatin1String("A1")    ? QStringLiteral("3E")
                              : patient == QLatin1String("V1B") ? QStringLiteral("OR")
                                                                : QString();
        QCOMPARE(stored(posting::PostChargeSlip(c(), slipOf())), QStringList(3, moved));
        if (!station.isEmpty())
            QCOMPARE(c().call(QStringLiteral("Inventory..Pharma_GetStation"), {patient, number})
                         .text(QStringLiteral("StationID")),
                     station);
    }

    // A slip's lines written together (PostChargeSlip) land as line after
    // line lands them (the drug library's posting of one line,
    // Inventory.Drug_AppendStockCard, called for each): every column of every line in their order (the
    // patient's station found once, a person without a visit given one visit), the stock moved at each
    // location, an item on several lines by each line in turn, a line at no location moving none; and more
    // lines than one statement takes.  Each kind of write is one statement for the slip (on SQLite five
    // hundred lines), where line after line sends one a line.
    void linesAtOnceLandAsLineAfterLine_data() {
        QTest::addColumn<QString>("patient");
        QTest::addColumn<int>("lines");
        QTest::newRow("an admission's slip") << "A1" << 6;
        QTest::newRow("a visit's slip") << "V1B" << 6;
        QTest::newRow("a person without a visit") << "NEWOPD" << 6;
        QTest::newRow("a buyer on no record") << "CASH" << 6;
        QTest::newRow("more lines than a statement takes") << "A1" << 520;
    }
    void linesAtOnceLandAsLineAfterLine() {
        QFETCH(QString, patient);
        QFETCH(int, lines);
        testrows::insert(c(),
                         {testrows::admission(QStringLiteral("A1"), {{"StationID", "2W"}}),
                          testrows::visit(QStringLiteral("V1B"), {{"StationID", "ER"}}),
                          testrows::row(QStringLiteral("Patient_Data.tbMaster"),
                                        {{"HospNum", "H9"}, {"LastName", "Reyes"}, {"FirstName", "Ana"}})});
        // Item and location of each line in turn: one item twice at the
        // main pharmacy with figures that add up differently in another
        // order, one at two locations, one at none.
        struct Kind {
            const char* item;
            const char* location;
            double quantity;
        };
        const Kind kinds[] = {{"AMOX500", "20", 0.1}, {"PARA500", "20", 2}, {"AMOX500", "20", 0.2},
                              {"PARA500", "186", 1},  {"ASA80", "", 1},     {"AMOX500", "20", 0.7}};
        posting::ChargeSlipPosting slip;
        slip.counter = series();
        for (int i = 0; i < lines; ++i) {
            const Kind& k = kinds[i % 6];
            StockCardPosting l = line(k.item, k.quantity);
            l.hospNum = QStringLiteral("H9");
            l.idNum = patient;
            l.locationId = QString::fromLatin1(k.location);
            l.dosageId = QStringLiteral("TID");
            l.doctorId = QStringLiteral("D0045");
            l.remarks = QStringLiteral("line %1").arg(i + 1);
            l.accountNum = i % 2 ? QString() : QStringLiteral("C-SMC");
            l.discount = 0.25;
            slip.lines << l;
        }
        struct Landed {
            QStringList rows, stock;
            int inserts = 0, stockMoves = 0, visits = 0, roundTrips = 0;
        };
        const auto post = [&](bool atOnce) {
            db::Connection& o = tdb->owner();
            o.execute(QStringLiteral("DELETE FROM Inventory.tbInvStockcard"));
            o.execute(QStringLiteral("DELETE FROM Inventory.tbChargeSlipTerminal"));
            o.execute(QStringLiteral("DELETE FROM Inventory.tbInvent"));
            // The series started alike for both (its first slip ever starts
            // it, a round trip more).
            testrows::insert(
                o,
                {testrows::row(QStringLiteral("Inventory.tbChargeSlipTerminal"),
                               {{"UserID", "CS"}, {"ChargeSlip", 7}}),
                 testrows::invent(QStringLiteral("AMOX500"), QStringLiteral("20"), {{"StockOnHand", 100.0}}),
                 testrows::invent(QStringLiteral("PARA500"), QStringLiteral("20"), {{"StockOnHand", 1000.0}}),
                 testrows::invent(QStringLiteral("PARA500"), QStringLiteral("186"), {{"StockOnHand", 500.0}}),
                 testrows::invent(QStringLiteral("ASA80"), QStringLiteral("20"), {{"StockOnHand", 50.0}})});
            const int visitsBefore =
                c().scalar(QStringLiteral("SELECT COUNT(*) FROM Patient_Data.tbOutPatient")).toInt();
            Landed landed;
            c().setStatementObserver([&](const QString& sql, const db::Params&) {
                landed.inserts += sql.contains(QLatin1String("INSERT INTO Inventory.tbInvStockcard"));
                landed.stockMoves += sql.startsWith(QLatin1String("UPDATE Inventory.tbInvent"));
            });
            QString number;
            if (atOnce) {
                const db::Pipeline::RoundTrips trips(c());
                number = posting::PostChargeSlip(c(), slip);
                landed.roundTrips = trips.count();
            } else {
                db::Transaction tx(c());
                number = db::claimNumber(c(), slip.counter);
                for (StockCardPosting l : slip.lines) {
                    l.refNum = number;
                    c().call(posting::kAppendStockCard, l.values());
                }
                tx.commit();
            }
            c().setStatementObserver({});
            landed.visits =
                c().scalar(QStringLiteral("SELECT COUNT(*) FROM Patient_Data.tbOutPatient")).toInt() -
                visitsBefore;
            const db::Recordset rs =
                c().query(QStringLiteral("SELECT * FROM Inventory.tbInvStockcard ORDER BY StockCardID"));
            const int visit = rs.fieldIndex(QStringLiteral("IdNum"));
            for (int r = 0; r < rs.recordCount(); ++r) {
                QStringList values;
                for (int f = 0; f < rs.fieldCount(); ++f) {
                    if (rs.fieldName(f).compare(QLatin1String("StockCardID"), Qt::CaseInsensitive) == 0)
                        continue;
                    QString v =
                        rs.value(r, f).isNull() ? QStringLiteral("<null>") : rs.value(r, f).toString();
                    // A new visit's number is drawn anew by each posting:
                    // every line of the slip carries the one drawn.
                    if (f == visit && patient == QLatin1String("NEWOPD")) {
                        if (v != rs.value(0, f).toString())
                            v = QStringLiteral("<another visit>");
                        else if (v != patient)
                            v = QStringLiteral("<the new visit>");
                    }
                    values << rs.fieldName(f).toLower() + QLatin1Char('=') + v;
                }
                landed.rows << values.join(QLatin1Char(' '));
            }
            for (db::Recordset st =
                     c().query(QStringLiteral("SELECT ItemID, LocationID, StockOnHand FROM "
                                              "Inventory.tbInvent ORDER BY ItemID, LocationID"));
                 !st.eof(); st.moveNext())
                landed.stock << QStringLiteral("%1@%2 %3")
                                    .arg(st.text(QStringLiteral("ItemID")),
                                         st.text(QStringLiteral("LocationID")))
                                    .arg(st.number(QStringLiteral("StockOnHand")), 0, 'g', 17);
            Q_UNUSED(number);
            return landed;
        };
        const Landed oneByOne = post(false);
        const Landed atOnce = post(true);
        QCOMPARE(atOnce.rows.size(), lines);
        QCOMPARE(atOnce.rows, oneByOne.rows);
        QCOMPARE(atOnce.stock, oneByOne.stock);
        QCOMPARE(atOnce.visits, patient == QLatin1String("NEWOPD") ? 1 : 0);
        QCOMPARE(oneByOne.visits, atOnce.visits);
        // PostgreSQL takes the slip's lines in one statement (one array a
        // column), SQLite five hundred at a time.
        const int statements = c().dialect().isSQLite() ? (lines + 499) / 500 : 1;
        QCOMPARE(atOnce.inserts, statements);
        QCOMPARE(oneByOne.inserts, lines);
        // One statement for each location (the main pharmacy's and the
        // satellite's); none for the line at no location.
        QCOMPARE(atOnce.stockMoves, 2);
        QCOMPARE(oneByOne.stockMoves, lines - lines / 6);
        // The slip's save costs two round trips on PostgreSQL, whatever
        // its lines: the counters (the visits' too, for a person without
        // one), then the writes with the COMMIT.
        if (!c().dialect().isSQLite()) QCOMPARE(atOnce.roundTrips, 2);
    }

    // The pharmacist hears of a document saved under another number than
    // the screen showed, and of nothing else, in one form for every kind.
    void changedSlipNumber_data() {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("posted");
        QTest::addColumn<QString>("told");
        QTest::newRow("as shown") << "Charge slip"
                                  << " 0012345"
                                  << "0012345"
                                  << "";
        QTest::newRow("as shown, without its zeros") << "Charge slip"
                                                     << "12345"
                                                     << "0012345"
                                                     << "";
        QTest::newRow("taken meanwhile")
            << "Charge slip"
            << " 0012345"
            << "0012346"
            << "Charge slip # 0012345 was taken by another workstation.  These lines were saved under charge "
               "slip # 0012346.";
        QTest::newRow("no number shown") << "Charge slip"
                                         << ""
                                         << "0012346"
                                         << "";
        // The screen could not read its next number (another program held
        // the data folder): the save took the next one.
        QTest::newRow("the number taken at the save")
            << "Charge slip" << QLatin1Char(' ') + posting::kNumberAtNextSave << "0012346"
            << "";
        QTest::newRow("credit memo taken") << "Credit memo"
                                           << " CM000106"
                                           << "CM000107"
                                           << "Credit memo # CM000106 was taken by another workstation.  "
                                              "These lines were saved under credit "
                                              "memo # CM000107.";
        QTest::newRow("one assessment number in two forms") << "Assessment"
                                                            << "PH00000057"
                                                            << "PH57"
                                                            << "";
        QTest::newRow("assessment taken")
            << "Assessment"
            << "PH00000057"
            << "PH58"
            << "Assessment # PH00000057 was taken by another workstation.  These lines were saved under "
               "assessment # PH58.";
        QTest::newRow("another series' letters")
            << "Charge slip"
            << "C000002M"
            << "S000002M"
            << "Charge slip # C000002M was taken by another workstation.  "
               "These lines were saved under charge slip # S000002M.";
    }
    void changedSlipNumber() {
        QFETCH(QString, document);
        QFETCH(QString, shown);
        QFETCH(QString, posted);
        QTEST(posting::ChangedNumberMessage(document, shown, posted), "told");
        if (document == QLatin1String("Charge slip"))
            QTEST(posting::ChangedSlipNumberMessage(shown, posted), "told");
    }

    // A save of several documents names every number it went under, or
    // nothing when its first is the one shown.
    void changedNumbers_data() {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("posted");
        QTest::addColumn<QString>("told");
        QTest::newRow("two slips")
            << "Charge slip"
            << " 0012105" << QStringList{"0012106", "0012107"}
            << "Charge slip # 0012105 was taken by another workstation.  These lines were "
               "saved under charge slips # 0012106 and # 0012107.";
        QTest::newRow("three receipts")
            << "Official receipt"
            << " PH00000501" << QStringList{"PH00000502", " PH00000503", "PH00000504"}
            << "Official receipt # PH00000501 was taken by another workstation.  These "
               "lines were saved under official receipts # PH00000502, # PH00000503 "
               "and # PH00000504.";
        QTest::newRow("the first as shown") << "Official receipt"
                                            << " PH00000501" << QStringList{"PH00000501", "PH00000502"} << "";
        QTest::newRow("one of them")
            << "Charge slip"
            << " 0012105" << QStringList{"", "0012106"}
            << "Charge slip # 0012105 was taken by another workstation.  These lines were "
               "saved under charge slip # 0012106.";
    }
    void changedNumbers() {
        QFETCH(QString, document);
        QFETCH(QString, shown);
        QFETCH(QStringList, posted);
        QTEST(posting::ChangedNumbersMessage(document, shown, posted), "told");
        if (document == QLatin1String("Charge slip"))
            QTEST(posting::ChangedSlipNumbersMessage(shown, posted), "told");
    }

    // Without lines no number is claimed; the other writes still run.
    void noLinesNoNumber() {
        QString given = QStringLiteral("unset");
        posting::ChargeSlipPosting slip;
        slip.counter = series();
        slip.afterLines = [&](const QString& number) { given = number; };
        QCOMPARE(posting::PostChargeSlip(c(), slip), QString());
        QCOMPARE(given, QString());
        QCOMPARE(c().scalar(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbChargeSlipTerminal")).toInt(),
                 0);
    }

    // A mark that fails takes the lines and the number back with it; a slip
    // is never posted inside another transaction.
    void allOrNothing() {
        posting::ChargeSlipPosting slip;
        slip.counter = series();
        slip.lines = {line("AMOX500", 2), line("PARA500", 1)};
        slip.afterLine = [](int i, const QString&) {
            if (i == 1) throw AppError(QString(), QStringLiteral("No room."));
        };
        QCOMPARE(failureOf([&] { posting::PostChargeSlip(c(), slip); }).first, QStringLiteral("No room."));
        QVERIFY(stockCard().isEmpty());
        QVERIFY(c().scalar(QStringLiteral("SELECT ChargeSlip FROM Inventory.tbChargeSlipTerminal")).isNull());

        // Work another workstation took first: refused with what was done,
        // the number given back.
        slip.afterLine = {};
        slip.claim = [] {
            throw AppError(QString(), QStringLiteral("Request R1 was already served."), dbErrWorkTaken);
        };
        const auto taken = failureOf([&] { posting::PostChargeSlip(c(), slip); });
        QCOMPARE(taken.first, QStringLiteral("Request R1 was already served."));
        QCOMPARE(taken.second, dbErrWorkTaken);
        QVERIFY(stockCard().isEmpty());
        QVERIFY(counter().isNull());

        // Inside a save's own transaction the slip is part of it: the
        // save's rollback takes it back too.
        slip.claim = {};
        {
            db::Transaction save(c());
            QCOMPARE(posting::PostChargeSlip(c(), slip), QStringLiteral("S007"));
            QCOMPARE(stockCard().size(), 2);
        }
        QVERIFY(stockCard().isEmpty());
        QCOMPARE(posting::PostChargeSlip(c(), slip), QStringLiteral("S007"));
    }

    // A figure the stock card cannot hold or a text longer than its column
    // is refused before anything is written, in the same words on both
    // backends; the message quotes at most 40 characters of what was typed.
    void refusesWhatTheStockCardCannotHold_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("message");
        enum { Quantity, Amount, Doctor, Dosage, Remarks, Shift, Discount, QtyIssued };
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("negative quantity")
            << int(Quantity) << QVariant(-5.0) << "The quantity cannot be saved: it is below zero (-5).";
        QTest::newRow("NaN quantity") << int(Quantity) << QVariant(std::nan(""))
                                      << "The quantity cannot be saved: it is not a number (NaN).";
        QTest::newRow("infinite quantity")
            << int(Quantity) << QVariant(inf) << "The quantity cannot be saved: it is infinite (inf).";
        QTest::newRow("amount beyond money") << int(Amount) << QVariant(1e15)
                                             << "The amount cannot be saved: 1e+15 is more than it may be "
                                                "(at most 9999999999.99).";
        QTest::newRow("negative amount")
            << int(Amount) << QVariant(-0.25) << "The amount cannot be saved: it is below zero (-0.25).";
        QTest::newRow("doctor one too long")
            << int(Doctor) << QVariant(QString(21, QLatin1Char('D')))
            << "The doctor cannot be saved: \"DDDDDDDDDDDDDDDDDDDDD\" is 21 characters long; it can hold "
               "at most 20.";
        QTest::newRow("dosage ten thousand long")
            << int(Dosage) << QVariant(QStringLiteral("1 tab ") + QString(10000, QLatin1Char('x')))
            << "The dosage cannot be saved: \"1 tab xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...\" is 10006 "
               "characters long; it can hold at most 10.";
        // What no screen can type: the grids take a quantity of five
        // characters, and the hospital has three shifts.
        QTest::newRow("quantity 1e308")
            << int(Quantity) << QVariant(1e308)
            << "The quantity cannot be saved: 1e+308 is more than it may be (at most "
               "99999).";
        QTest::newRow("quantity 2^31")
            << int(Quantity) << QVariant(2147483648.0)
            << "The quantity cannot be saved: 2147483648 is more than it may be (at "
               "most 99999).";
        QTest::newRow("quantity one past five digits")
            << int(Quantity) << QVariant(100000.0)
            << "The quantity cannot be saved: 100000 is more than it may be (at most 99999).";
        QTest::newRow("quantity of five digits") << int(Quantity) << QVariant(99999.0) << QString();
        QTest::newRow("quantity 0")
            << int(Quantity) << QVariant(0.0)
            << "The quantity cannot be saved: 0 is less than it may be (at least 0.0001).";
        QTest::newRow("quantity -0.0") << int(Quantity) << QVariant(-0.0)
                                       << "The quantity cannot be saved: 0 is less than it may be (at least "
                                          "0.0001).";
        QTest::newRow("quantity 1e-9")
            << int(Quantity) << QVariant(1e-9)
            << "The quantity cannot be saved: 1e-09 is less than it may be (at least "
               "0.0001).";
        QTest::newRow("quantity .0001") << int(Quantity) << QVariant(0.0001) << QString();
        QTest::newRow("shift 0") << int(Shift) << QVariant(0)
                                 << "The shift cannot be saved: 0 is less than it may be (at least 1).";
        QTest::newRow("shift 4") << int(Shift) << QVariant(4)
                                 << "The shift cannot be saved: 4 is more than it may be (at most 3).";
        QTest::newRow("shift 3") << int(Shift) << QVariant(3) << QString();
        // Money the grids cannot show, an amount and a discount alike; and
        // what they can.
        for (const auto& [field, name] :
             {std::pair{int(Amount), "amount"}, std::pair{int(Discount), "discount"}}) {
            for (const auto& [what, value, why] : impossibleMoney())
                QTest::addRow("%s %s", name, what)
                    << field << QVariant(value) << QStringLiteral("The %1 cannot be saved: ").arg(name) + why;
            for (const auto& [what, value] : possibleMoney())
                QTest::addRow("%s %s", name, what) << field << QVariant(value) << QString();
        }
        // A charge carries no issued quantity (0), or a line's quantity.
        QTest::newRow("quantity issued none") << int(QtyIssued) << QVariant(0.0) << QString();
        QTest::newRow("quantity issued 2") << int(QtyIssued) << QVariant(2.0) << QString();
        QTest::newRow("quantity issued 1e-9")
            << int(QtyIssued) << QVariant(1e-9)
            << "The quantity issued cannot be saved: 1e-09 is less than it may be (at least 0.0001, or 0).";
        QTest::newRow("quantity issued NaN")
            << int(QtyIssued) << QVariant(std::nan(""))
            << "The quantity issued cannot be saved: it is not a number (NaN).";
        // A NUL is named, never quoted, however long the text.
        QTest::newRow("dosage holding a NUL")
            << int(Dosage) << QVariant(QStringLiteral("TID") + QChar(u'\0') + QString(20, QLatin1Char('x')))
            << "The dosage cannot be saved: it holds a character that cannot be stored (a NUL character).";
        QTest::newRow("remarks of any length")
            << int(Remarks) << QVariant(QString(5000, QLatin1Char('r'))) << QString();
        QTest::newRow("dosage that fits but for trailing blanks")
            << int(Dosage) << QVariant(QStringLiteral("1 tab TID     ")) << QString();
    }
    void refusesWhatTheStockCardCannotHold() {
        QFETCH(int, field);
        QFETCH(QVariant, value);
        QFETCH(QString, message);
        testrows::insert(c(),
                         testrows::row(QStringLiteral("Inventory.tbInvent"),
                                       {{"ItemID", "PARA500"}, {"LocationID", "20"}, {"StockOnHand", 50}}));
        StockCardPosting bad = line("PARA500", 1);
        switch (field) {
            case 0:
                bad.quantity = value.toDouble();
                break;
            case 1:
                bad.amount = value.toDouble();
                break;
            case 2:
                bad.doctorId = value.toString();
                break;
            case 3:
                bad.dosageId = value.toString();
                break;
            case 5:
                bad.shift = qint16(value.toInt());
                break;
            case 6:
                bad.discount = value.toDouble();
                break;
            case 7:
                bad.qtyIssued = value.toDouble();
                break;
            default:
                bad.remarks = value.toString();
        }
        posting::ChargeSlipPosting slip;
        slip.counter = series();
        // The bad line second: the first must not land either.
        slip.lines = {line("AMOX500", 2), bad};
        if (message.isEmpty()) {
            QCOMPARE(posting::PostChargeSlip(c(), slip), QStringLiteral("S007"));
            QCOMPARE(stockCard().size(), 2);
            return;
        }
        const auto failure = failureOf([&] { posting::PostChargeSlip(c(), slip); });
        QCOMPARE(failure.first, message);
        QVERIFY(stockCard().isEmpty());
        QVERIFY(c().scalar(QStringLiteral("SELECT ChargeSlip FROM Inventory.tbChargeSlipTerminal")).isNull());
        QCOMPARE(c().scalar(QStringLiteral("SELECT StockOnHand FROM Inventory.tbInvent")).toDouble(), 50.0);
    }

    // Only a slip that takes a sale back by posting it negated may carry
    // figures below zero; not-a-number is refused there too.
    // The bounds of a quantity hold for its size either way.
    void aTakingBackSlipMayGoBelowZero() {
        posting::ChargeSlipPosting slip;
        slip.counter = series();
        slip.sign = db::Sign::Any;
        slip.lines = {line("AMOX500", -2)};
        QCOMPARE(posting::PostChargeSlip(c(), slip), QStringLiteral("S007"));
        const QList<std::pair<double, QString>> refused{
            {std::nan(""), QStringLiteral("The quantity cannot be saved: it is not a number (NaN).")},
            {-1e308,
             QStringLiteral("The quantity cannot be saved: -1e+308 is more than it may be (at most 99999).")},
            {-100000,
             QStringLiteral("The quantity cannot be saved: -100000 is more than it may be (at most 99999).")},
            {-0.0,
             QStringLiteral("The quantity cannot be saved: 0 is less than it may be (at least 0.0001).")},
            {-1e-9, QStringLiteral(
                        "The quantity cannot be saved: -1e-09 is less than it may be (at least 0.0001).")},
        };
        for (const auto& [quantity, message] : refused) {
            slip.lines = {line("AMOX500", quantity)};
            QCOMPARE(failureOf([&] { posting::PostChargeSlip(c(), slip); }).first, message);
        }
        QCOMPARE(stockCard(), QStringList{QStringLiteral("S007 AMOX500")});
    }

    // The server committed the slip and its answer was lost with the
    // connection: the save is reported saved, under its number, once, and
    // goes on as a save does; the next save takes the next number.
    void aLostAnswerIsReportedSaved() {
        if (backend() != db::Backend::PostgreSQL) QSKIP("an answer is lost on its way from a server");
        CuttingProxy proxy(tdb->settings().host, tdb->settings().port);
        auto w = throughProxy(proxy);
        proxy.cutAfterAnswerTo("COMMIT");
        Messages m;
        m.expect(kSaved.arg(QStringLiteral("S007")), ui::vbInformation, ui::programTitle());
        QCOMPARE(posting::PostChargeSlip(*w, twoLines()), QStringLiteral("S007"));
        VERIFY_MESSAGES(m);
        QCOMPARE(proxy.cuts(), 1);
        QCOMPARE(stockCard(), (QStringList{"S007 AMOX500", "S007 PARA500"}));
        QCOMPARE(counter().toInt(), 8);

        QCOMPARE(posting::PostChargeSlip(*w, twoLines()), QStringLiteral("S008"));
        QCOMPARE(m.shown().size(), 1);
        QCOMPARE(stockCard().size(), 4);
        // A connection keeps the token of its last save only.
        QCOMPARE(c().scalar(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbSaveOutcome")).toInt(), 1);
    }

    // The connection went as the COMMIT was sent, before the server had it:
    // nothing was kept, and the save says so; saved again it takes the same
    // number.
    void aCommitThatNeverArrivedKeepsNothing() {
        bool cut = false;
        c().setStatementObserver([&](const QString& sql, const db::Params&) {
            if (sql == QLatin1String("COMMIT") && !std::exchange(cut, true)) c().database().close();
        });
        Messages m;
        const auto [message, number] = failureOf([&] { posting::PostChargeSlip(c(), twoLines()); });
        c().setStatementObserver({});
        QVERIFY(cut);
        QCOMPARE(message, kNotKept);
        QCOMPARE(number, dbErrConnectionLost);
        QCOMPARE(m.shown().size(), 0);
        QVERIFY(stockCard().isEmpty());
        QVERIFY(counter().isNull());
        QCOMPARE(posting::PostChargeSlip(c(), twoLines()), QStringLiteral("S007"));
        QCOMPARE(stockCard().size(), 2);
    }

    // The answer lost and the server out of reach afterwards: the outcome
    // is not known, and the message says what to look for rather than
    // inviting a second save: what only this slip holds (its workstation
    // and its time to the second beside the patient and amount, which
    // another workstation's slip may share, as it does here), not its
    // number, which the next slip takes if this one was not kept.  Once the
    // server answers again, the program settles it itself and says so.
    void aLostAnswerWithoutTheServerIsNotGuessed() {
        if (backend() != db::Backend::PostgreSQL) QSKIP("an answer is lost on its way from a server");
        CuttingProxy proxy(tdb->settings().host, tdb->settings().port);
        auto w = throughProxy(proxy);
        QStringList notices;
        w->setSaveNotice([&](const QString& message) { notices << message; });
        proxy.refuseNew(true);
        proxy.cutAfterAnswerTo("COMMIT");
        const auto [message, number] =
            failureOf([&] { posting::PostChargeSlip(*w, twoLinesFrom(kOutcomeWorkstation)); });
        QCOMPARE(message, kUnknown);
        QVERIFY(!message.contains(QLatin1String("S007")));
        QCOMPARE(number, dbErrConnectionLost);
        QCOMPARE(stockCard().size(), 2);
        QVERIFY(w->outcomeUnsettled());

        // Meanwhile another workstation saves a slip of the same patient
        // and amount: what the words name is what only the lost slip's
        // lines hold.
        const QString other = QStringLiteral("PHARM-B");
        QCOMPARE(posting::PostChargeSlip(c(), twoLinesFrom(other)), QStringLiteral("S008"));
        const auto hosts = [this](const QString& slip) {
            QStringList out;
            for (db::Recordset rs = c().query(
                     QStringLiteral("SELECT HostID FROM Inventory.tbInvStockcard WHERE RefNum = ?"), {slip});
                 !rs.eof(); rs.moveNext())
                out << rs.text(QStringLiteral("HostID"));
            return out;
        };
        QCOMPARE(hosts(QStringLiteral("S007")), QStringList(2, kOutcomeWorkstation));
        QCOMPARE(hosts(QStringLiteral("S008")), QStringList(2, other));
        QVERIFY(message.contains(QStringLiteral("saved by this workstation (%1) at 03/09/2026 10:15:00 AM")
                                     .arg(kOutcomeWorkstation)));
        QVERIFY(!message.contains(other));
        QVERIFY(notices.isEmpty());

        // The server answers again: the outcome is told, once.
        proxy.refuseNew(false);
        QTRY_VERIFY(w->settleOutcome());
        QCOMPARE(notices,
                 QStringList{
                     QStringLiteral(
                         "The save that was not known to be on file (a charge slip of A1 for 6.00, saved "
                         "by this workstation (%1) at 03/09/2026 10:15:00 AM) was completed: it is on file "
                         "under number S007.")
                         .arg(kOutcomeWorkstation)});
        QVERIFY(!w->outcomeUnsettled());
        QCOMPARE(posting::PostChargeSlip(*w, twoLines()), QStringLiteral("S009"));
        QCOMPARE(notices.size(), 1);
    }

    // The workstation's own earlier session, which a lost connection left on
    // the server as it was completing a slip (lost at the command timeout,
    // or cut by the network before the COMMIT arrived), still holds the slip
    // numbers: its server process is stopped, so the server cannot end it.
    // The next slip, which waits for those numbers, is told that what holds
    // them is this workstation's own session, with the server process the
    // EDP staff are to end, not another workstation; once it has ended, the
    // slip goes through under the number the lost one did not keep.
    void aSaveHeldByItsOwnStrandedSessionIsToldSo_data() {
        QTest::addColumn<bool>("cut");
        QTest::newRow("lost at the command timeout") << false;
        QTest::newRow("cut by the network") << true;
    }
    void aSaveHeldByItsOwnStrandedSessionIsToldSo() {
        QFETCH(bool, cut);
        if (backend() != db::Backend::PostgreSQL) QSKIP("a server process that hangs");
        CuttingProxy proxy(tdb->settings().host, tdb->settings().port);
        auto w = throughProxy(proxy);
        const qint64 pid = serverProcess(*w);
        {
            StoppedServerProcess probe(pid);
            if (!probe.stopped()) QSKIP(qPrintable(probe.why()));
        }
        // The program settles the lost slip's outcome by itself, on its
        // own timer, once the stranded session has ended: at any moment
        // after that, so its notice is taken here and looked at last.
        QStringList notices;
        w->setSaveNotice([&](const QString& message) { notices << message; });
        std::optional<StoppedServerProcess> hung;
        w->setStatementObserver([&](const QString& sql, const db::Params&) {
            if (sql == QLatin1String("COMMIT") && !hung) hung.emplace(pid);
        });
        if (cut)
            proxy.cutBefore("COMMIT");
        else
            w->setCommandTimeout(1);
        const auto lost = failureOf([&] { posting::PostChargeSlip(*w, twoLines()); });
        w->setStatementObserver({});
        w->setCommandTimeout(30);
        QVERIFY(hung && hung->stopped());
        QVERIFY2(lost.first.startsWith(QStringLiteral(
                     "The connection to the hospital database was interrupted as the save was being "
                     "completed.  It has been restored, but the server has not ended the session that was "
                     "completing the save (its server process does not answer)")),
                 qPrintable(lost.first));
        QCOMPARE(lost.second, dbErrConnectionLost);

        // The lock wait of the session opened again, shorter than the
        // program's 15 seconds.
        w->execute(QStringLiteral("SET lock_timeout = 2000"));
        const auto held = failureOf([&] { posting::PostChargeSlip(*w, twoLines()); });
        QCOMPARE(held.first,
                 QStringLiteral(
                     "This workstation's own earlier session, which its lost connection left on the server, "
                     "is still holding the charge slip numbers: its server process (%1) does not answer, so "
                     "the server has not ended it.  Nothing of this charge slip was kept; save it again once "
                     "that session has ended.  If this message comes again, ask the EDP staff to end server "
                     "process %1 on the server (a server process that is stopped ends once it is continued).")
                     .arg(pid));
        QCOMPARE(held.second, dbErrHeld);
        QVERIFY(!held.first.contains(QLatin1String("Another workstation")));
        QVERIFY(stockCard().isEmpty());

        QVERIFY(notices.isEmpty());

        hung->resume();
        QVERIFY(serverProcessGone(c(), pid, 5000));
        QCOMPARE(posting::PostChargeSlip(*w, twoLines()), QStringLiteral("S007"));
        QCOMPARE(stockCard(), (QStringList{"S007 AMOX500", "S007 PARA500"}));
        // The lost slip is told as not kept, once, whenever it was settled.
        QTRY_VERIFY(w->settleOutcome());
        QCOMPARE(notices,
                 QStringList{QStringLiteral("The save that was not known to be on file (a charge slip "
                                            "of A1 for 6.00, saved by this workstation (%1) at "
                                            "03/09/2026 10:15:00 AM) was not kept: nothing of it is "
                                            "on file.  Save it again.")
                                 .arg(kOutcomeWorkstation)});
    }

    // A server that stops answering half-way through a save (a relay that
    // forwards, then holds both ways at a step of it, as a firewall that
    // drops the packets or a hung server would): the save ends once the
    // command timeout has passed, as a lost connection does, its outcome
    // told with its number, and the session is opened again when the server
    // can be reached.  Meanwhile the window repaints and answers at once (a
    // hand on a thread of its own times it), its pointer and status bar say
    // that the program waits for the server, and a key typed is taken only
    // once the save has ended.
    void aSaveTheServerLeavesUnansweredEnds_data() {
        QTest::addColumn<QByteArray>("statement");  // where the relay holds
        QTest::addColumn<bool>("forwarded");        // the statement reaches the server
        QTest::addColumn<bool>("serverBack");       // new connections get through
        QTest::addColumn<QString>("told");          // empty: saved, and told so
        QTest::addColumn<int>("lines");             // on the stock card afterwards
        // The save's BEGIN goes with its first statements (the counter's
        // read), its lines with its COMMIT (db::Pipeline): held at its BEGIN,
        // the save is lost before its COMMIT; held at a line, as at its
        // COMMIT.
        QTest::newRow("BEGIN") << QByteArray("BEGIN") << false << true << kRedoSave << 0;
        QTest::newRow("a line") << QByteArray("INSERT INTO Inventory.tbInvStockcard") << false << true
                                << kNotKept << 0;
        QTest::newRow("a line, the server gone")
            << QByteArray("INSERT INTO Inventory.tbInvStockcard") << false << false << kUnknown << 0;
        QTest::newRow("COMMIT not arrived") << QByteArray("COMMIT") << false << true << kNotKept << 0;
        QTest::newRow("COMMIT unanswered") << QByteArray("COMMIT") << true << true << QString() << 2;
        QTest::newRow("COMMIT unanswered, the server gone")
            << QByteArray("COMMIT") << true << false << kUnknown << 2;
    }
    void aSaveTheServerLeavesUnansweredEnds() {
        QFETCH(QByteArray, statement);
        QFETCH(bool, forwarded);
        QFETCH(bool, serverBack);
        QFETCH(QString, told);
        QFETCH(int, lines);
        if (backend() != db::Backend::PostgreSQL) QSKIP("a server stops answering");
        CuttingProxy proxy(tdb->settings().host, tdb->settings().port);
        proxy.stallOpeningAt(CuttingProxy::Step::None);
        auto w = throughProxy(proxy);
        constexpr int kTimeout = 1;
        w->setCommandTimeout(kTimeout);
        ui::showServerWaits();
        // The window the save is made from.
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* box = new QLineEdit(&window);
        auto* bar = new QStatusBar(&window);
        layout->addWidget(box);
        layout->addWidget(bar);
        window.show();
        box->setFocus();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        Messages m;
        if (told.isEmpty())
            m.expect(kSaved.arg(QStringLiteral("S007")), ui::vbInformation, ui::programTitle());
        WindowTimer hand(box, bar);
        QTest::qWait(100);
        proxy.holdAt(statement, forwarded);
        if (!serverBack) proxy.refuseNew(true);
        const auto began = WindowTimer::now();
        const auto [message, number] = failureOf([&] { posting::PostChargeSlip(*w, twoLines()); });
        const auto ended = WindowTimer::now();
        QTest::qWait(1000);
        hand.stop();

        QCOMPARE(proxy.stalled(), 1);
        QCOMPARE(message, told.isEmpty() ? QStringLiteral("<no error>") : told);
        if (!told.isEmpty()) QCOMPARE(number, dbErrConnectionLost);
        VERIFY_MESSAGES(m);
        QCOMPARE(stockCard().size(), lines);
        // It ended once the command timeout (and the grace for the server's
        // own answer) had passed, not before.
        QVERIFY(ended - began >= std::chrono::seconds(kTimeout + db::ServerWait::kGraceSeconds));

        // The window meanwhile: painting, and answering at once; the
        // pointer and the status bar told the wait; the keys came after.
        const auto whileHeld = began + std::chrono::seconds(1);
        int paintsBefore = -1, paintsAfter = -1;
        bool toldWait = false;
        for (const WindowTimer::Answer& a : hand.answers()) {
            if (a.asked < whileHeld || a.answered >= ended) continue;
            if (paintsBefore < 0) paintsBefore = a.paints;
            paintsAfter = a.paints;
            toldWait = toldWait || (a.waitPointer && a.message == ui::kServerWaitText);
        }
        QVERIFY2(hand.worstAnswerMs(whileHeld, ended) >= 0, "the hand got no answer while the save waited");
        qInfo("the window's slowest answer while the save waited: %lld ms",
              hand.worstAnswerMs(whileHeld, ended));
        QVERIFY(hand.worstAnswerMs(whileHeld, ended) < 1000);
        QVERIFY2(paintsAfter > paintsBefore, "the window did not repaint while the save waited");
        QVERIFY(toldWait);
        // Keys typed while the save waited came once it had ended; none was
        // taken meanwhile.
        int heldKeys = 0;
        for (const WindowTimer::Key& k : hand.keys()) {
            if (k.typed >= ended) continue;
            QVERIFY(k.wasShown);
            QVERIFY2(k.shown < whileHeld || k.shown >= ended, "a key was taken while the save waited");
            if (k.shown >= ended) ++heldKeys;
        }
        QVERIFY(heldKeys > 0);
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        QVERIFY(bar->currentMessage().isEmpty());

        // The session goes on once the server can be reached.
        proxy.refuseNew(false);
        const QString next = posting::PostChargeSlip(*w, twoLines());
        QCOMPARE(next, lines ? QStringLiteral("S008") : QStringLiteral("S007"));
    }

    // A workstation killed (or cut off) in the middle of a save, behind a
    // relay or NAT box that keeps its connection to the server open: its
    // session waits in its transaction, holding the series' counter, and
    // hears nothing of its end.  The server ends it once it has waited
    // between statements longer than a live save ever does, so another
    // workstation's save of the same series goes through within that
    // bound, under the number the gone save had claimed.  (Before, the
    // server kept such a session for good, and every save of the series
    // failed after its command timeout.)
    void aWorkstationGoneInItsSaveHoldsNoOtherUp() {
        if (backend() != db::Backend::PostgreSQL) QSKIP("a server's session of a workstation that is gone");
        CuttingProxy proxy(tdb->settings().host, tdb->settings().port);
        proxy.keepServerSide(true);
        db::ConnectionSettings via = tdb->settings();
        via.host = QStringLiteral("127.0.0.1");
        via.port = proxy.port();
        auto gone = db::Connection::open(via);
        gone->setClock(fixedNow);
        const qint64 pid = serverProcess(*gone);
        {
            db::Transaction save(*gone);
            QCOMPARE(db::claimNumber(*gone, series()), QStringLiteral("S007"));
            proxy.programGone(0);
            QTest::qWait(300);
            QCOMPARE(c().scalar(QStringLiteral("SELECT state FROM pg_stat_activity WHERE pid = ?"), {pid})
                         .toString(),
                     QStringLiteral("idle in transaction"));

            const auto began = std::chrono::steady_clock::now();
            QCOMPARE(posting::PostChargeSlip(c(), twoLines()), QStringLiteral("S007"));
            const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - began);
            qInfo("the save waited %lld ms for the session of a workstation that was gone (bound %d s)",
                  qlonglong(waited.count()), db::Connection::kIdleInTransactionSeconds);
            QVERIFY(waited < std::chrono::seconds(db::Connection::kIdleInTransactionSeconds + 3));
            QVERIFY(serverProcessGone(c(), pid, 1000));
            QCOMPARE(stockCard(), (QStringList{"S007 AMOX500", "S007 PARA500"}));
            QCOMPARE(counter().toInt(), 8);
            // The gone workstation's own guard meets a connection that is
            // no more, and nothing reaches the server through the relay.
            proxy.refuseNew(true);
        }
    }

    // A save held up at a statement while the connection is whole: a lock
    // another workstation's save holds past the lock wait (its own save
    // not finished: hung, or held in a debugger), the server's own end of
    // a statement at the command timeout, a statement another session
    // cancels.  Each is told in the program's words with what became of
    // the save (nothing of it kept), never as an interrupted connection:
    // the session goes on as it was, and the next save goes through.
    void aSaveHeldUpIsToldInWords_data() {
        QTest::addColumn<QString>("held");  // what the other workstation holds
        QTest::addColumn<QString>("how");   // "lock wait", "command timeout", "cancelled"
        QTest::addColumn<QString>("told");
        QTest::addColumn<int>("number");
        const QString held = QStringLiteral(
            "Another workstation is holding %1.  Nothing of this charge slip was kept; save it again in a "
            "moment.  If this message comes again, ask the EDP staff to find the session that holds %2 on "
            "the server.");
        QTest::newRow("the series, past the lock wait")
            << "series"
            << "lock wait" << held.arg(QStringLiteral("the charge slip numbers"), QStringLiteral("them"))
            << dbErrHeld;
        QTest::newRow("the stock card, past the lock wait")
            << "stock card"
            << "lock wait" << held.arg(QStringLiteral("what this charge slip changes"), QStringLiteral("it"))
            << dbErrHeld;
        QTest::newRow("the series, at the command timeout")
            << "series"
            << "command timeout"
            << QStringLiteral(
                   "The hospital database did not finish this charge slip within 1 second, the longest a "
                   "statement may take, so the server stopped it.  Nothing of this charge slip was kept; "
                   "save "
                   "it again in a moment.  If this message comes again, ask the EDP staff to check the "
                   "server.")
            << 57014;
        QTest::newRow("the series, cancelled by another session")
            << "series"
            << "cancelled"
            << QStringLiteral(
                   "The hospital database stopped this charge slip before it was done: another session of "
                   "the "
                   "server cancelled it.  Nothing of this charge slip was kept; save it again in a moment.  "
                   "If "
                   "this message comes again, ask the EDP staff to check the server.")
            << 57014;
    }
    void aSaveHeldUpIsToldInWords() {
        QFETCH(QString, held);
        QFETCH(QString, how);
        QFETCH(QString, told);
        QFETCH(int, number);
        if (backend() != db::Backend::PostgreSQL) QSKIP("a server's locks and statement timeout");
        auto holder = anotherWorkstation(*tdb);
        auto saver = anotherWorkstation(*tdb);
        const qint64 pid = serverProcess(*saver);
        std::optional<db::Transaction> holding(std::in_place, *holder);
        if (held == QLatin1String("series"))
            db::claimNumber(*holder, series());
        else
            holder->execute(QStringLiteral("LOCK TABLE Inventory.tbInvStockcard IN SHARE MODE"));
        std::thread canceller;
        if (how == QLatin1String("lock wait"))
            saver->execute(QStringLiteral("SET lock_timeout = 300"));
        else if (how == QLatin1String("command timeout"))
            saver->setCommandTimeout(1);
        else
            canceller = std::thread([this, pid] {
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
                auto other = db::Connection::open(tdb->settings());
                other->scalar(QStringLiteral("SELECT pg_cancel_backend(?)"), {pid});
            });
        const auto [message, code] = failureOf([&] { posting::PostChargeSlip(*saver, twoLines()); });
        if (canceller.joinable()) canceller.join();
        QCOMPARE(message, told);
        QCOMPARE(code, number);
        holding.reset();
        QVERIFY(stockCard().isEmpty());
        // The same session goes on: the next save goes through on it.
        QCOMPARE(serverProcess(*saver), pid);
        QCOMPARE(posting::PostChargeSlip(*saver, twoLines()), QStringLiteral("S007"));
    }
};

PHARMACY_TEST_MAIN(TestChargeSlipPosting)
#include "tst_chargeslipposting.moc"
