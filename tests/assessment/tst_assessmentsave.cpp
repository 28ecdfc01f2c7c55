// Saving a counter assessment without the screen, on both backends: the
// number of each series (seeded, skipped past numbers already saved,
// typed), the line records and the slip's print rows it writes, the
// preview that takes no number, its two round trips to the server, a
// failure half-way that leaves nothing, another workstation taking the
// number between the save's reads and its writes, and workstations saving
// at once that never share a number.  What each line records:
// tst_assessmentlinerecord.

#include <QSemaphore>
#include <QSet>
#include <QTest>
#include <QThread>

#include "platform/base/AppError.h"
#include "platform/db/Pipeline.h"
#include "platform/db/Procedures.h"
#include "tests/assessment/AssessmentSaveFixture.h"
#include "tests/support/CuttingProxy.h"

using namespace assessmentsave;

Q_DECLARE_METATYPE(assessment::SaveOptions)

namespace {

// The save of a pre-numbered slip whose number was typed.
SaveOptions typedAs(const QString& number) {
    SaveOptions o = automatic();
    o.kind = SaveKind::Typed;
    o.preNumbered = true;
    o.typedNumber = number;
    return o;
}

SaveOptions preview() {
    SaveOptions o;
    o.preview = true;
    return o;
}

// An assessment of `count` lines of the demo's items, each with a
// transcribed order of its own (read only in the transcription-notes mode;
// none the demo holds, whose orders another case counts).
AssessmentLines manyLines(int count) {
    static const char* const kItems[] = {"AMOX500", "PARA500", "CIPR500", "OMEP20", "METF500"};
    AssessmentLines lines = MakeAssessmentLines(count);
    for (int i = 0; i < count; ++i) {
        AssessmentLine& l = lines.line(i + 1);
        l.code = QString::fromLatin1(kItems[i % 5]);
        l.description = QStringLiteral("Item %1").arg(i);
        l.quantity = 1 + i % 5;
        l.unitPrice = 10;
        l.amount = 10.0 * (1 + i % 5);
        l.grossAmount = l.amount;
        l.requestNum = QStringLiteral("RT-%1").arg(i);
    }
    return lines;
}

}  // namespace

class TestAssessmentSave : public AssessmentSaveCase {
    Q_OBJECT

    // Another workstation: its own session, named and on the test's clock.
    std::unique_ptr<db::Connection> workstation(int number) {
        std::unique_ptr<db::Connection> ws = db::Connection::open(tdb->settings());
        ws->setHostId(QStringLiteral("PHARM-WS-%1").arg(number));
        ws->setClock([] { return testsupport::fixedNow(); });
        return ws;
    }
    // Runs `save` on the test's connection, and `theirs` once between its
    // reads and its writes: on PostgreSQL as its writes are about to go to
    // the server (its second round trip); on SQLite, where the save holds
    // the data folder from its reads to its COMMIT, before it.
    SaveResult withAnotherSaveBetween(const std::function<SaveResult()>& save,
                                      const std::function<void()>& theirs) {
        if (c().dialect().isSQLite()) {
            theirs();
            return save();
        }
        const db::Pipeline::RoundTrips trips(c());
        bool once = true;
        c().setStatementObserver([&](const QString&, const db::Params&) {
            if (trips.count() >= 2 && std::exchange(once, false)) theirs();
        });
        struct Stop {
            db::Connection& c;
            ~Stop() { c.setStatementObserver({}); }
        } stop{c()};
        const SaveResult r = save();
        if (once) qFatal("the other workstation's save did not run");
        return r;
    }

private Q_SLOTS:

    // ---- The automatic series.

    void theAutomaticSeries_data() {
        QTest::addColumn<QVariant>("stored");  // invalid: no counters row
        QTest::addColumn<QStringList>("onFile");
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("next");
        QTest::newRow("at 41") << QVariant(41) << QStringList{} << "PH41" << 42;
        // 0: the series starts after the highest number on file, whatever
        // its width or department.
        QTest::newRow("0, seeded") << QVariant(0) << QStringList{"PH00000120", "PH99"} << "PH121" << 122;
        QTest::newRow("0, another department's number counts")
            << QVariant(0) << QStringList{"PH00000120", "XX500"} << "PH501" << 502;
        QTest::newRow("0, nothing on file") << QVariant(0) << QStringList{} << "PH1" << 2;
        QTest::newRow("0, numbers without digits") << QVariant(0) << QStringList{"PH-A1", "PH"} << "PH1" << 2;
        QTest::newRow("Null, seeded")
            << QVariant(QMetaType(QMetaType::Int)) << QStringList{"PH7"} << "PH8" << 9;
        QTest::newRow("no row, seeded") << QVariant() << QStringList{"PH7"} << "PH8" << 9;
        // A number typed on a pre-numbered slip is taken: the series goes
        // past it.
        QTest::newRow("a number taken in its other form")
            << QVariant(42) << QStringList{"PH00000042"} << "PH43" << 44;
    }
    void theAutomaticSeries() {
        QFETCH(QVariant, stored);
        QFETCH(QStringList, onFile);
        QFETCH(QString, number);
        QFETCH(int, next);
        setCounters(stored);
        for (const QString& n : onFile) saved(n, n.startsWith(QLatin1String("XX")) ? "XX" : "PH");
        const SaveResult r = SaveAssessment(c(), sale(), cashClass(), walkIn(), automatic());
        QVERIFY(r.saved);
        QCOMPARE(r.number, number);
        QCOMPARE(r.nextTypedNumber, QString());
        QCOMPARE(counter("AssessmentNum").toInt(), next);
        QCOMPARE(count(QStringLiteral("Billing.tbAssessmentNum")), 1);
        // The other counters of the row stay.
        if (stored.isValid()) {
            QCOMPARE(counter("PreNumberAssessment").toInt(), 57);
            QCOMPARE(counter("CMAdviseNum").toInt(), 7);
        }
        QCOMPARE(refNums(), QStringList{number});
    }

    // ---- What a save writes.

    void theLinesAndTheSlipsRows() {
        AssessmentHeader h = walkIn(QStringLiteral("2001"));
        h.scNumber = QStringLiteral("SC-0042");
        const SaveResult r = SaveAssessment(c(), sale(), cashClass(), h, automatic());
        QCOMPARE(r.number, QStringLiteral("PH41"));
        db::Recordset rs = c().query(QStringLiteral(
            "SELECT RefNum, RevenueID, PatientName, ItemID, Quantity, Amount, UserID, IdNum, "
            "HospNum, DoctorID, UnitPrice, Discount, DiscountRate, DiscountClass, CheckerID, "
            "SCNumber, CardNum, Shift, AssessDate, Status, HostID FROM Billing.tbCashAssessment "
            "ORDER BY AssessmentLineID"));
        QStringList lines;
        for (; !rs.eof(); rs.moveNext()) {
            QStringList f;
            for (const char* col :
                 {"RefNum", "RevenueID", "PatientName", "ItemID", "Quantity", "Amount", "UserID", "IdNum",
                  "HospNum", "DoctorID", "UnitPrice", "Discount", "DiscountRate", "DiscountClass",
                  "CheckerID", "SCNumber", "CardNum", "Shift", "Status"})
                f << rs.text(QLatin1String(col));
            QCOMPARE(vb::fromDb(rs.field(QStringLiteral("AssessDate"))), testsupport::fixedNow());
            QCOMPARE(rs.text(QStringLiteral("HostID")), c().hostId().value_or(QString()));
            lines << f.join(QLatin1Char('|'));
        }
        // In grid order; the approving supervisor as the user.
        QCOMPARE(lines,
                 (QStringList{"PH41|PH|Villanueva, Carmen S.|AMOX500|2|21.15|2001|ASSESS|CASH|D0012|11.75|"
                              "2.35|10|CZ-CASH DISCOUNT|1001|SC-0042||1|",
                              "PH41|PH|Villanueva, Carmen S.|PARA500|10|18|2001|ASSESS|CASH|D0012|2|2|10|"
                              "CZ-CASH DISCOUNT|1001|SC-0042||1|"}));
        // The slip's rows: under the approver and the buyer "CASH", the
        // description with the item's generic name.
        db::Recordset p = c().query(QStringLiteral(
            "SELECT UserID, RefNum, IdNum, Description, Quantity, Amount, UnitPrice, Discount, "
            "DiscountType FROM Inventory.tbPharmaChargePrint ORDER BY PrintID"));
        QStringList rows;
        for (; !p.eof(); p.moveNext()) {
            QStringList f;
            for (const char* col : {"UserID", "RefNum", "IdNum", "Description", "Quantity", "Amount",
                                    "UnitPrice", "Discount", "DiscountType"})
                f << p.text(QLatin1String(col));
            rows << f.join(QLatin1Char('|'));
        }
        QCOMPARE(rows, (QStringList{
                           "2001|PH41|CASH|AMOX500 - Amoxicillin 500 mg capsule Amoxicillin|2|21.15|"
                           "11.75|2.35|10",
                           "2001|PH41|CASH|PARA500 - Paracetamol 500 mg tablet Paracetamol|10|18|2|2|10"}));
        // The assessment is unpaid: the main window's list of today shows it.
        db::Recordset unpaid = c().call(QStringLiteral("Inventory.dbo.Pharma_AssessmentList"), {1});
        QCOMPARE(unpaid.recordCount(), 1);
        QCOMPARE(unpaid.field(0).toString(), QStringLiteral("PH41"));
        QCOMPARE(unpaid.field(5).toString(), QStringLiteral("39.15"));
    }

    // Save without printing stages no slip.
    void savingWithoutPrintingStagesNothing() {
        SaveAssessment(c(), sale(), cashClass(), walkIn(), automatic(false));
        QCOMPARE(count(QStringLiteral("Billing.tbCashAssessment")), 2);
        QCOMPARE(count(QStringLiteral("Inventory.tbPharmaChargePrint")), 0);
    }

    // ---- The pre-numbered slips.

    // Numbers typed by hand, saved by the series: the slip's number without
    // its zeros, and the next slip's number for the box.
    void theSeriesWhileNumbersAreTyped() {
        SaveOptions o = automatic();
        o.preNumbered = true;
        const SaveResult r = SaveAssessment(c(), sale(), cashClass(), walkIn(), o);
        QCOMPARE(r.number, QStringLiteral("PH57"));
        QCOMPARE(r.nextTypedNumber, QStringLiteral("PH00000058"));
        QCOMPARE(counter("PreNumberAssessment").toInt(), 58);
        QCOMPARE(counter("AssessmentNum").toInt(), 41);
        // The typed form of the number is the same number.
        QVERIFY(CheckSlipExists(c(), QStringLiteral("PH00000057")));
        QVERIFY(!CheckSlipExists(c(), QStringLiteral("PH00000058")));
    }

    void aTypedNumber_data() {
        QTest::addColumn<QString>("onFile");  // saved before
        QTest::addColumn<bool>("saves");
        QTest::newRow("free") << "" << true;
        QTest::newRow("taken") << "PH00000057" << false;
        QTest::newRow("taken in its short form") << "PH57" << false;
        QTest::newRow("taken by another department") << "XX57" << true;
    }
    void aTypedNumber() {
        QFETCH(QString, onFile);
        QFETCH(bool, saves);
        if (!onFile.isEmpty()) saved(onFile, onFile.left(2));
        SaveOptions o = automatic();
        o.kind = SaveKind::Typed;
        o.preNumbered = true;
        o.typedNumber = QStringLiteral("PH00000057");
        const SaveResult r = SaveAssessment(c(), sale(), cashClass(), walkIn(), o);
        QCOMPARE(r.saved, saves);
        if (saves) {
            QCOMPARE(r.number, QStringLiteral("PH00000057"));
            QCOMPARE(r.nextTypedNumber, QStringLiteral("PH00000058"));
            QCOMPARE(refNums(), QStringList{"PH00000057"});
            QCOMPARE(counter("PreNumberAssessment").toInt(), 58);
            QCOMPARE(count(QStringLiteral("Inventory.tbPharmaChargePrint"), QStringLiteral("RefNum = ?"),
                           {QStringLiteral("PH00000057")}),
                     2);
            // The typed number's save sends 23 values: no GSIS number.
            QCOMPARE(count(QStringLiteral("Billing.tbCashAssessment"), QStringLiteral("GSISNum IS NULL")),
                     2 + int(!onFile.isEmpty()));
        } else {
            QCOMPARE(r.refusal->prompt, kNumberTaken);
            QCOMPARE(r.refusal->title, QStringLiteral("Message"));
            QCOMPARE(refNums(), QStringList{});
            QCOMPARE(counter("PreNumberAssessment").toInt(), 57);
            QCOMPARE(count(QStringLiteral("Inventory.tbPharmaChargePrint")), 0);
        }
    }

    // ---- What a save costs.

    // Two round trips on PostgreSQL (what the save reads, then its writes
    // and its COMMIT) from the first save of a workstation's session on,
    // whatever its lines: a save of the series, a typed number's, a
    // transcribed order's, and the preview.
    void twoRoundTrips_data() {
        QTest::addColumn<QString>("save");
        QTest::addColumn<int>("lines");
        for (const char* save : {"automatic", "typed", "transcribed", "preview"})
            for (const int lines : {30, 100})
                QTest::addRow("%s, %d lines", save, lines) << QString::fromLatin1(save) << lines;
    }
    void twoRoundTrips() {
        QFETCH(QString, save);
        QFETCH(int, lines);
        const AssessmentLines assessment = manyLines(lines);
        AssessmentHeader h = walkIn();
        h.transNote = save == QLatin1String("transcribed");
        h.referenceNumber = QStringLiteral("TN-0001");
        std::unique_ptr<db::Connection> ws = workstation(1);
        QStringList numbers;
        for (int i = 0; i < 2; ++i) {
            const SaveOptions o = save == QLatin1String("typed")     ? typedAs(PreNumberedText(57 + i))
                                  : save == QLatin1String("preview") ? preview()
                                                                     : automatic(!h.transNote);
            const db::Pipeline::RoundTrips trips(*ws);
            const SaveResult r = SaveAssessment(*ws, assessment, cashClass(), h, o);
            if (testsupport::backend() == db::Backend::PostgreSQL)
                QVERIFY2(trips.count() == 2,
                         qPrintable(QStringLiteral("save %1: %2 round trips").arg(i + 1).arg(trips.count())));
            QVERIFY(r.saved);
            numbers << r.number;
        }
        const QString where = QStringLiteral("RefNum = ?");
        if (save == QLatin1String("preview")) {
            QCOMPARE(numbers, (QStringList{"PH41", "PH41"}));
            QCOMPARE(count(QStringLiteral("Inventory.tbPharmaChargePrintDump"), where, {numbers[0]}), lines);
            QCOMPARE(count(QStringLiteral("Billing.tbCashAssessment")), 0);
            QCOMPARE(counter("AssessmentNum").toInt(), 41);
            return;
        }
        const QStringList expected = save == QLatin1String("typed") ? QStringList{"PH00000057", "PH00000058"}
                                                                    : QStringList{"PH41", "PH42"};
        QCOMPARE(numbers, expected);
        if (h.transNote) {
            QCOMPARE(count(QStringLiteral("Billing.tbCashAssessment"), where, {h.referenceNumber}),
                     2 * lines);
            QCOMPARE(count(QStringLiteral("Inventory.tbPharmaChargePrint")), 0);
        } else {
            for (const QString& n : numbers) {
                QCOMPARE(count(QStringLiteral("Billing.tbCashAssessment"), where, {n}), lines);
                QCOMPARE(count(QStringLiteral("Inventory.tbPharmaChargePrint"), where, {n}), lines);
            }
        }
    }

    // ---- Another workstation between the save's reads and its writes.

    // Another workstation saves the number this save read as free before
    // its writes reach the server: a typed number is refused as it is when
    // it is found saved (nothing kept, the series where the other save left
    // it), a number of the series or a preview's is passed over.
    void anotherWorkstationTakesTheNumber_data() {
        QTest::addColumn<SaveOptions>("mine");
        QTest::addColumn<SaveOptions>("theirs");
        QTest::addColumn<int>("automaticAt");  // the automatic series' counter
        QTest::addColumn<QString>("number");   // mine; empty: refused
        QTest::addColumn<QString>("theirNumber");
        QTest::addColumn<int>("automaticNext");  // the counters after
        QTest::addColumn<int>("preNumberedNext");
        QTest::newRow("a typed number, by a typed save")
            << typedAs("PH00000060") << typedAs("PH00000060") << 41 << ""
            << "PH00000060" << 41 << 58;
        // The pre-numbered counter stays where this save read it: the
        // typed number's own look is what refuses it.
        QTest::newRow("a typed number, by the series") << typedAs("PH00000060") << automatic() << 60 << ""
                                                       << "PH60" << 61 << 57;
        QTest::newRow("the series' number, by a typed save")
            << automatic() << typedAs("PH00000041") << 41 << "PH42"
            << "PH00000041" << 43 << 58;
        QTest::newRow("the preview's number, by a typed save")
            << preview() << typedAs("PH00000041") << 41 << "PH42"
            << "PH00000041" << 41 << 58;
    }
    void anotherWorkstationTakesTheNumber() {
        QFETCH(SaveOptions, mine);
        QFETCH(SaveOptions, theirs);
        QFETCH(int, automaticAt);
        QFETCH(QString, number);
        QFETCH(QString, theirNumber);
        QFETCH(int, automaticNext);
        QFETCH(int, preNumberedNext);
        setCounters(automaticAt);
        std::unique_ptr<db::Connection> other = workstation(2);
        const SaveResult r = withAnotherSaveBetween(
            [&] { return SaveAssessment(c(), sale(), cashClass(), walkIn(), mine); },
            [&] {
                QCOMPARE(SaveAssessment(*other, sale(), cashClass(), walkIn(), theirs).number, theirNumber);
            });
        QCOMPARE(r.number, number);
        QCOMPARE(r.saved, !number.isEmpty());
        if (number.isEmpty()) {
            QVERIFY(r.refusal);
            QCOMPARE(r.refusal->prompt, kNumberTaken);
            QCOMPARE(r.refusal->title, QStringLiteral("Message"));
            QCOMPARE(r.refusal->style, 64);
        } else {
            QVERIFY(!r.refusal);
        }
        // The other workstation's lines, and this one's where it saved.
        QStringList expected{theirNumber};
        if (!number.isEmpty() && !mine.preview) expected << number;
        expected.sort();
        QCOMPARE(refNums(), expected);
        QCOMPARE(count(QStringLiteral("Billing.tbCashAssessment")), 2 * int(expected.size()));
        QCOMPARE(count(QStringLiteral("Inventory.tbPharmaChargePrint")), 2 * int(expected.size()));
        QCOMPARE(count(QStringLiteral("Inventory.tbPharmaChargePrintDump")), mine.preview ? 2 : 0);
        if (mine.preview)
            QCOMPARE(count(QStringLiteral("Inventory.tbPharmaChargePrintDump"), QStringLiteral("RefNum = ?"),
                           {number}),
                     2);
        QCOMPARE(counter("AssessmentNum").toInt(), automaticNext);
        QCOMPARE(counter("PreNumberAssessment").toInt(), preNumberedNext);
    }

    // ---- The preview.

    void thePreviewTakesNoNumber_data() {
        QTest::addColumn<bool>("preNumbered");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("number");
        QTest::newRow("automatic") << false << QVariant(41) << "PH41";
        QTest::newRow("seeding") << false << QVariant(0) << "PH121";
        QTest::newRow("numbers typed by hand") << true << QVariant(41) << "PH57";
    }
    void thePreviewTakesNoNumber() {
        QFETCH(bool, preNumbered);
        QFETCH(QVariant, stored);
        QFETCH(QString, number);
        setCounters(stored);
        saved(QStringLiteral("PH00000120"));
        SaveOptions o;
        o.preview = true;
        o.preNumbered = preNumbered;
        // Previewed again, by another supervisor: the rows are not doubled.
        for (const char* approver : {"2001", "2001", "2002"}) {
            const SaveResult r =
                SaveAssessment(c(), sale(), cashClass(), walkIn(QString::fromLatin1(approver)), o);
            QCOMPARE(r.number, number);
        }
        QCOMPARE(counter("AssessmentNum"), stored);
        QCOMPARE(counter("PreNumberAssessment").toInt(), 57);
        QCOMPARE(count(QStringLiteral("Billing.tbCashAssessment")), 1);
        QCOMPARE(count(QStringLiteral("Inventory.tbPharmaChargePrint")), 0);
        QCOMPARE(
            count(QStringLiteral("Inventory.tbPharmaChargePrintDump"), QStringLiteral("UserID = '2002'")), 2);
        QCOMPARE(count(QStringLiteral("Inventory.tbPharmaChargePrintDump")), 2);
        // The preview's report reads them by number and buyer.
        db::Recordset shown =
            c().call(QStringLiteral("Inventory.Pharma_SlipPreviewLines"), {number, QStringLiteral("CASH")});
        QCOMPARE(shown.recordCount(), 2);
    }

    // The preview shows the number the next save takes: past the numbers
    // already saved, more than one look's worth too.
    void thePreviewShowsTheNextSavesNumber_data() {
        QTest::addColumn<int>("used");
        QTest::newRow("none used") << 0;
        QTest::newRow("one used") << 1;
        QTest::newRow("thirty used") << 30;
    }
    void thePreviewShowsTheNextSavesNumber() {
        QFETCH(int, used);
        for (int i = 0; i < used; ++i) saved(AssessmentNumberText(41 + i));
        const SaveResult shown = SaveAssessment(c(), sale(), cashClass(), walkIn(), preview());
        QCOMPARE(shown.number, AssessmentNumberText(41 + used));
        QCOMPARE(SaveAssessment(c(), sale(), cashClass(), walkIn(), automatic()).number, shown.number);
    }

    // ---- Failures.

    // The answer to the save's COMMIT lost, and the server out of reach:
    // whether the assessment is on file is not known, and the pharmacist is
    // sent to look for it by its buyer, amount and time, not by its number,
    // which the next assessment takes when this one was not kept.
    void anAssessmentWhoseOutcomeIsNotKnownIsToldByWhatItHolds() {
        if (testsupport::backend() != db::Backend::PostgreSQL)
            QSKIP("an answer lost on its way from a server");
        setCounters(41);
        const QString message =
            testsupport::unknownOutcomeOf(tdb->settings(), [](db::Connection& workstation) {
                SaveAssessment(workstation, sale(), cashClass(), walkIn(), automatic());
            });
        QCOMPARE(message, testsupport::unknownOutcomeText(
                              QStringLiteral("an assessment of Villanueva, Carmen S. for 39.15")));
    }

    // A line record that fails half-way: nothing of the save stays, the
    // counter included, and the next save takes the same number.
    void aFailureHalfWayLeavesNothing() {
        int calls = 0;
        db::ProcedureRegistry::add(
            QStringLiteral("Inventory.dbo.Pharma_GlobalAssess"), [&calls](db::ProcCall& call) {
                if (++calls == 2) throw AppError(QString(), QStringLiteral("disk full"));
                call.db.execute(
                    QStringLiteral("INSERT INTO Billing.tbCashAssessment (RefNum, RevenueID, ItemID) "
                                   "VALUES (?, 'PH', ?)"),
                    {call.text(0), call.text(2)});
            });
        try {
            SaveAssessment(c(), sale(), cashClass(), walkIn(), automatic());
            QFAIL("the save did not fail");
        } catch (const AppError& e) {
            QCOMPARE(e.source(), QStringLiteral("frmCashEntry.SaveAssessment"));
            QCOMPARE(e.description(), QStringLiteral("disk full"));
        }
        QCOMPARE(count(QStringLiteral("Billing.tbCashAssessment")), 0);
        QCOMPARE(count(QStringLiteral("Inventory.tbPharmaChargePrint")), 0);
        QCOMPARE(counter("AssessmentNum").toInt(), 41);
        hospitaldb::procs::registerAll();
        QCOMPARE(SaveAssessment(c(), sale(), cashClass(), walkIn(), automatic()).number,
                 QStringLiteral("PH41"));
    }

    void aTranscribedOrder() {
        c().execute(
            QStringLiteral("UPDATE Inventory.tbInvPrescription SET isAssessed = ? WHERE RequestNum = ?"),
            {false, QStringLiteral("T2600021")});
        AssessmentLines lines = MakeAssessmentLines();
        lines.line(1) = sale().line(1);
        lines.line(1).requestNum = QStringLiteral("T2600021");
        AssessmentHeader h = walkIn();
        h.transNote = true;
        h.referenceNumber = QStringLiteral("TN-0001");
        const SaveResult r = SaveAssessment(c(), lines, cashClass(), h, automatic(false));
        QCOMPARE(r.number, QStringLiteral("PH41"));
        QCOMPARE(refNums(), QStringList{"TN-0001"});
        QCOMPARE(c().scalar(QStringLiteral("SELECT RequestNum FROM Billing.tbCashAssessment")).toString(),
                 QStringLiteral("T2600021"));
        QCOMPARE(
            count(QStringLiteral("Inventory.tbInvPrescription"), QStringLiteral("isAssessed = ?"), {true}),
            count(QStringLiteral("Inventory.tbInvPrescription"), QStringLiteral("RequestNum = ?"),
                  {QStringLiteral("T2600021")}));
    }

    // ---- Workstations saving at once.

    void workstationsSavingAtOnce() {
        // One save first: the procedures' names are resolved once, before
        // the workstations run.
        QCOMPARE(SaveAssessment(c(), sale(), cashClass(), walkIn(), automatic()).number,
                 QStringLiteral("PH41"));
        constexpr int kWorkstations = 4;
        constexpr int kSaves = 8;
        const db::ConnectionSettings settings = tdb->settings();
        QList<QStringList> numbers(kWorkstations);
        QStringList failures;
        QMutex failuresLock;
        std::vector<std::unique_ptr<QThread>> threads;
        QSemaphore ready;
        QSemaphore go;
        for (int w = 0; w < kWorkstations; ++w) {
            threads.emplace_back(QThread::create([&, w] {
                try {
                    std::unique_ptr<db::Connection> ws = db::Connection::open(settings);
                    ws->setHostId(QStringLiteral("PHARM-WS-%1").arg(w + 1));
                    ws->setClock([] { return testsupport::fixedNow(); });
                    ready.release();
                    go.acquire();
                    for (int s = 0; s < kSaves; ++s)
                        numbers[w] << SaveAssessment(*ws, sale(), cashClass(), walkIn(), automatic()).number;
                } catch (const AppError& e) {
                    QMutexLocker lock(&failuresLock);
                    failures << e.description();
                    ready.release();
                }
            }));
            threads.back()->start();
        }
        ready.acquire(kWorkstations);
        go.release(kWorkstations);
        for (auto& t : threads) QVERIFY(t->wait(240000));
        QCOMPARE(failures, QStringList());
        QSet<QString> all;
        for (const QStringList& n : numbers) {
            QCOMPARE(n.size(), kSaves);
            for (const QString& number : n) all.insert(number);
        }
        // Every number once, none skipped, each with its own two lines and
        // its own slip rows.
        QSet<QString> expected;
        for (int i = 42; i < 42 + kWorkstations * kSaves; ++i) expected.insert(QStringLiteral("PH%1").arg(i));
        QCOMPARE(all, expected);
        QCOMPARE(counter("AssessmentNum").toInt(), 42 + kWorkstations * kSaves);
        QCOMPARE(count(QStringLiteral("Billing.tbCashAssessment")), 2 * (kWorkstations * kSaves + 1));
        QCOMPARE(count(QStringLiteral("Inventory.tbPharmaChargePrint")), 2 * (kWorkstations * kSaves + 1));
    }
};

PHARMACY_TEST_MAIN(TestAssessmentSave)
#include "tst_assessmentsave.moc"
