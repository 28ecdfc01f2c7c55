// Two workstations over the same waiting work: each screen has loaded it,
// the first saves, the second saves and is refused with what the first did,
// and the database holds the work posted once (stock card, stock, status
// rows).  One row per kind of save that takes waiting work.  Then eight
// workstations, each on a connection of its own, race over one hundred
// request lines until none is left: each line is posted exactly once.  And
// the same with workstations in processes of their own (request_workstation,
// the in-patient request screen's listing and save): two saving the same
// requests at once, eight racing over one hundred.  On SQLite (several
// programs on one data folder) and PostgreSQL.

#include <QDeadlineTimer>
#include <QMutex>
#include <QProcess>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "cashsales/CashAdjustments.h"
#include "cashsales/CashReceipts.h"
#include "core/mdlMain.h"
#include "mainwindow/WorkQueues.h"
#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/db/Pipeline.h"
#include "platform/libraries/DocumentCounters.h"
#include "platform/libraries/DrugCatalog.h"
#include "platform/libraries/SessionUser.h"
#include "requests/RequestPosting.h"
#include "tests/cashsales/CashSaleFixture.h"
#include "tests/mainwindow/WorkQueueFixture.h"
#include "tests/requests/RequestFixture.h"
#include "tests/support/CuttingProxy.h"
#include "tests/support/DbTestCase.h"
#include "unitdose/TakeHomeLoad.h"
#include "unitdose/TakeHomePosting.h"
#include "unitdose/UnitDosePosting.h"

using namespace testsupport;
using namespace testrows;
using requestfixture::issuedLine;
using requestfixture::kAdmission;
using requestfixture::kVisit;
using requestfixture::linesOf;
using requestfixture::saveHeader;
using requests::RequestScreen;

namespace {

// The save rules of a request screen, on the workstation's own connection.
requests::RequestSaveRules requestRules(db::Connection& ws) {
    // The look-ups hold the connection by reference, so the rules must not outlive it. The callers
    // build them inside the PostRequests call itself, and the connection stays open until that
    // call has returned.
    requests::RequestSaveRules r;
    r.findPrices = [&ws](const QString& code) -> std::optional<posting::CataloguePrices> {
        const db::Recordset rs =
            ws.query(QStringLiteral("SELECT SellingPriceIn, SellingPriceOut FROM "
                                    "Inventory.tbInvent WHERE ItemID = ? AND LocationID = '20'"),
                     {code});
        // An item with no row at location 20 gives no price at all, which the caller can tell from
        // a price of zero.
        if (rs.eof()) return std::nullopt;
        return posting::CataloguePrices{rs.number(QStringLiteral("SellingPriceIn")),
                                        rs.number(QStringLiteral("SellingPriceOut"))};
    };
    // The screen's look-up of all the lines' prices at once.
    r.findAllPrices =
        [&ws](const QStringList& codes) -> posting::Later<QHash<QString, posting::CataloguePrices>> {
        // The text gets one placeholder per code, so three codes make "IN (?,?,?)", and the codes
        // are bound in the same order. The rows are read only when the returned function is
        // called, and that function keeps a copy of rs for the purpose.
        const auto rs = db::Pipeline::later(
            ws,
            QStringLiteral("SELECT ItemID, SellingPriceIn, SellingPriceOut FROM "
                           "Inventory.tbInvent WHERE LocationID = '20' AND ItemID IN (%1)")
                .arg(QStringList(codes.size(), QStringLiteral("?")).join(QLatin1Char(','))),
            db::Params(codes.cbegin(), codes.cend()));
        return [rs] {
            // Columns are read by position, so their order in the SELECT counts: 0 is the item, 1
            // the in-patient price, 2 the out-patient price. An item without a row is left out of
            // the hash, not entered with zeros.
            QHash<QString, posting::CataloguePrices> prices;
            for (int row = 0; row < rs->recordCount(); ++row)
                prices.insert(
                    rs->value(row, 0).toString(),
                    posting::CataloguePrices{rs->value(row, 1).toDouble(), rs->value(row, 2).toDouble()});
            return prices;
        };
    };
    r.counter = DocumentCounters::dispensingChargeSlipCounter();
    // Set to a function that does nothing, so a save that calls it has something to call. These
    // tests look at no effect of it.
    r.revokeRequest = [](const QString&) {};
    return r;
}

// Reads the whole number a query answers first, not only a COUNT(*): adviceRace reads the returned
// quantity of a line with it. A value that is no number comes back as 0.
int count(db::Connection& c, const QString& sql, const db::Params& params = {}) {
    return c.scalar(sql, params).toInt();
}

// Trimmed, so that padding around a stored value, such as a one-letter status, does not fail the
// comparison.
QString text(db::Connection& c, const QString& sql, const db::Params& params = {}) {
    return vb::Trim(c.scalar(sql, params).toString());
}

// Covers location 20 only, the location the request, take-home and unit-dose saves here post from.
// The cash sale races use the function of the same name in cashsalefixture, whose ward starts from
// other quantities (100 of AMOX500 there, 1200 here).
double mainStock(db::Connection& c, const QString& item) {
    return c
        .scalar(QStringLiteral(
                    "SELECT StockOnHand FROM Inventory.tbInvent WHERE ItemID = ? AND LocationID = '20'"),
                {item})
        .toDouble();
}

// The slip a request (or a take-home line) went out under.
QString slipOf(db::Connection& c, const QString& request) {
    // Slip numbers are given out by the save, so a test can only look one up after the first
    // workstation has posted. The query expects one stock card row per request; the count of those
    // rows is checked separately.
    return text(c, QStringLiteral("SELECT RefNum FROM Inventory.tbInvStockcard WHERE RequestNum = ?"),
                {request});
}

// One kind of save over waiting work: what the hospital holds, what a
// workstation's screen loads of it (answering the save it then runs on its
// connection), what the second workstation is told, and the check that the
// work was posted once.
struct Race {
    // Run once on the test's own connection, before either screen loads.
    std::function<void(db::Connection&)> setUp;
    // Called twice before any save, so each answer must carry its own copy of what was loaded.
    // Sharing it would let the first save change what the second one holds.
    std::function<std::function<void(db::Connection&)>()> load;
    // A function, not a text, because some messages name the slip the first save was given. It
    // must be called after that save.
    std::function<QString(db::Connection&)> refusal;
    // These hold QCOMPARE, which on a failure returns from the function it stands in. The function
    // therefore has to return void, and a failure leaves only the check: the test is marked
    // failed, but its caller goes on.
    std::function<void(db::Connection&)> postedOnce;
};

// A new kind needs a case in race() and a row in theSecondSaveIsRefused_data(); without the row it
// is never run.
enum class Kind {
    InPatientRequests,
    OutPatientRequests,
    TakeHome,
    UnitDose,
    PackageRequest,
    DischargeClearance,
    AssessmentRevocation,
    TranscriptionSale,
    ConfirmReturnMeds,
    Replacement,
    CreditAdvice,
};

}  // namespace

// The first workstation is the test's own connection c(), the second is other_. They are told
// apart by employee (1001 and 2001) and by host, and the refusal texts and the final checks rely
// on those values.
class TestWorkstationRaces : public DbTestCase {
    Q_OBJECT

    // The second workstation.
    std::unique_ptr<db::Connection> other_;

    // The employee codes are set on the connections here because several saves take them from
    // there through employeeCode(). The refusals expected below name 1001 as the one who was
    // first, so c() has to be the workstation that saves first.
    void started() override {
        requestfixture::startSession(c());
        c().setEmployeeCode(QStringLiteral("1001"));
        other_ = anotherWorkstation(*tdb);
        other_->setEmployeeCode(QStringLiteral("2001"));
    }
    // The session goes back to c() before the second connection is closed, so that it is never
    // left on a connection that no longer exists.
    void finishing() override {
        mdlMain::gUser->borrow(c());
        other_.reset();
    }

    // Runs a workstation's save with the session on its connection.
    void onWorkstation(db::Connection& ws, const std::function<void(db::Connection&)>& save) {
        // The session is one for the whole process, so only one workstation at a time can use it.
        // The test with eight threads does not come through here; it hands each save its
        // connection directly.
        mdlMain::gUser->borrow(ws);
        // Gives the session back when the block is left, by an exception as well. That matters
        // here because the second save is expected to throw, and the checks after it run on c().
        struct Back {
            db::Connection& session;
            ~Back() { mdlMain::gUser->borrow(session); }
        } back{c()};
        save(ws);
    }

    // Workstations in processes of their own on this test's hospital, one
    // per place given (the first line a save takes, how many it takes, lines
    // per slip), all for the admission's requests at 2W.  Each lists the
    // requests; once every one has listed they save at the same moment, and
    // go on until nothing is left.  What each printed, once all have ended.
    QStringList runWorkstations(const QList<std::array<int, 3>>& places) {
        // The folder holds the settings file the programs are started with, so it has to last
        // until they have ended. It is removed when this function returns, after the last wait.
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("pharmacy.ini"));
        tdb->settings().save(ini);
        std::vector<std::unique_ptr<QProcess>> programs;
        QStringList outputs;
        // Every program gets a name of its own, RACE-PROC-1 and so on, but the same employee,
        // admission and station. The three numbers of its place go last, as text, in the order
        // first line, how many, lines per slip.
        for (qsizetype i = 0; i < places.size(); ++i) {
            auto p = std::make_unique<QProcess>();
            const std::array<int, 3>& place = places.at(i);
            p->start(QStringLiteral(PHARMACY_REQUEST_WORKSTATION),
                     {ini, QStringLiteral("RACE-PROC-%1").arg(i + 1), QStringLiteral("1001"), kAdmission,
                      QStringLiteral("2W"), QString::number(place[0]), QString::number(place[1]),
                      QString::number(place[2])});
            programs.push_back(std::move(p));
            outputs << QString();
        }
        // One limit of two minutes for everything: the listing and the saving of all the programs
        // together, not two minutes for each.
        const QDeadlineTimer deadline(120000);
        for (size_t i = 0; i < programs.size(); ++i) {
            QProcess& p = *programs[i];
            // The output is added up because READY may arrive in pieces or together with other
            // lines. Waiting a second at a time lets the loop notice that the deadline has passed
            // or that the program has already ended.
            while (!outputs[i].contains(QStringLiteral("READY\n")) && !deadline.hasExpired() &&
                   p.state() != QProcess::NotRunning) {
                p.waitForReadyRead(1000);
                outputs[i] += QString::fromUtf8(p.readAllStandardOutput());
            }
            // Only a warning, so that the other programs are still released and waited for. The
            // tests fail afterwards, since they want each output to end with DONE.
            if (!outputs[i].contains(QStringLiteral("READY\n")))
                qWarning("workstation %d never listed: %s %s", int(i + 1), qPrintable(outputs[i]),
                         qPrintable(QString::fromUtf8(p.readAllStandardError())));
        }
        // Sent only after the loop above has been through every program. Released one by one, the
        // first could have posted everything before the last had listed, and no save would be
        // overtaken.
        for (auto& p : programs) p->write("GO\n");
        for (size_t i = 0; i < programs.size(); ++i) {
            QProcess& p = *programs[i];
            // The wait is at least one millisecond even when the deadline has passed, so a program
            // that has already ended is still collected and not killed.
            if (!p.waitForFinished(int(std::max<qint64>(1, deadline.remainingTime())))) p.kill();
            outputs[i] += QString::fromUtf8(p.readAllStandardOutput());
            // Added at the end, so that the output no longer closes with DONE and the calling test
            // fails, showing the exit code and what the program wrote to its error output.
            if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
                outputs[i] += QStringLiteral("ERROR exit %1: ").arg(p.exitCode()) +
                              QString::fromUtf8(p.readAllStandardError());
        }
        return outputs;
    }

    // The lines of a workstation's output that begin with `word`, without it.
    static QStringList said(const QString& output, const QString& word) {
        // The blank after the word belongs to the match, so "SLIP" does not pick up a line that
        // begins "SLIPS". From a line "SLIP X1" the first five characters are dropped and "X1"
        // remains.
        QStringList out;
        for (const QString& line : output.split(QLatin1Char('\n')))
            if (line.startsWith(word + QLatin1Char(' '))) out << line.mid(word.size() + 1);
        return out;
    }

    // One hundred open requests of one patient at 2W, amoxicillin and
    // ascorbic acid in turn: how much of each they ask for.
    std::pair<double, double> oneHundredRequests() {
        // The quantities run 2, 3, 4, 5, 1 and start over. Each ten requests therefore ask for 15
        // of each item, and the hundred for 150 of each. The sums are added up here, so the stock
        // checks follow if the quantities are changed.
        requestfixture::fill(c());
        double amoxicillin = 0, ascorbic = 0;
        for (int i = 1; i <= 100; ++i) {
            const bool amox = i % 2 == 1;
            const double quantity = 1 + i % 5;
            (amox ? amoxicillin : ascorbic) += quantity;
            // The number is padded to three digits (Q001, Q010, Q100) so that sorting by
            // RequestNum, which is text, gives the order of the numbers. The workstations pick
            // their lines by position in that order.
            insert(c(), requestfixture::request(QStringLiteral("Q%1").arg(i, 3, 10, QLatin1Char('0')),
                                                kAdmission, QStringLiteral("2W"),
                                                amox ? "AMOX500" : "ASCO500", quantity, i % 60));
        }
        return {amoxicillin, ascorbic};
    }

    // Every one of the hundred requests posted exactly once, no slip shared
    // by two workstations, the stock moved once per line.
    void eachPostedOnce(double amoxicillin, double ascorbic) {
        // A request counts as open while its status is null or blank, the same condition the
        // workstations list by.
        QCOMPARE(count(c(), QStringLiteral("SELECT COUNT(*) FROM Station.tbNurseCommunicationFile WHERE "
                                           "COALESCE(TRIM(RecordStatus), '') = ''")),
                 0);
        QCOMPARE(count(c(), QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvStockcard")), 100);
        // Together with the hundred rows counted before, a hundred different requests leave no
        // room for one posted twice while another was missed.
        QCOMPARE(
            count(c(), QStringLiteral("SELECT COUNT(DISTINCT RequestNum) FROM Inventory.tbInvStockcard")),
            100);
        // Groups the stock card by slip and keeps the slips with rows from more than one host. One
        // such slip would mean that two workstations were given the same number.
        QCOMPARE(count(c(), QStringLiteral(
                                "SELECT COUNT(*) FROM (SELECT RefNum FROM Inventory.tbInvStockcard GROUP BY "
                                "RefNum HAVING COUNT(DISTINCT HostID) > 1) shared")),
                 0);
        // Detects stock written over by a save that had read it too early, which the row counts
        // cannot show. With 150 asked of each item, 1050 and 2350 must be left.
        QCOMPARE(mainStock(c(), "AMOX500"), 1200 - amoxicillin);
        QCOMPARE(mainStock(c(), "ASCO500"), 2500 - ascorbic);
    }

    // The two screens differ only in the patient number, the station and the screen handed to the
    // fixture. The functions copy these values, because they are called after this one has
    // returned.
    static Race requestRace(RequestScreen screen) {
        const bool in = screen == RequestScreen::InPatient;
        const QString patient = in ? kAdmission : kVisit;
        Race r;
        r.setUp = [=](db::Connection& c) {
            requestfixture::fill(c);
            const QString station = in ? QStringLiteral("2W") : QStringLiteral("ER");
            insert(c, {requestfixture::request("R1", patient, station, "AMOX500", 21, 1),
                       requestfixture::request("R2", patient, station, "ASCO500", 10, 2),
                       requestfixture::request("R3", patient, station, "PNSS1L", 2, 3)});
        };
        r.load = [=] {
            // A new set of lines for each load, so the two screens share nothing. The pointer lets
            // the save work on lines it may change, although the function holding them is const.
            // Amounts are for the whole line: 21 amoxicillin at 12.50 make 262.50.
            auto lines = std::make_shared<requests::RequestLines>(
                linesOf(screen, {issuedLine("AMOX500", "R1", 21, 262.5), issuedLine("ASCO500", "R2", 10, 30),
                                 issuedLine("PNSS1L", "R3", 2, 190)}));
            return [=](db::Connection& ws) {
                requests::PostRequests(ws, requestRules(ws), *lines, saveHeader(screen, 2), {});
            };
        };
        // All three requests are taken by then, but the message names just the first line of the
        // refused save.
        r.refusal = [](db::Connection& c) {
            return QStringLiteral("Request R1 was already served under charge slip %1.").arg(slipOf(c, "R1"));
        };
        // Every request must have one stock card row and status P. A second posting would add a
        // row and take the stock down again, to 1158 of amoxicillin where 1179 is expected.
        r.postedOnce = [](db::Connection& c) {
            for (const char* request : {"R1", "R2", "R3"}) {
                QCOMPARE(count(c,
                               QStringLiteral(
                                   "SELECT COUNT(*) FROM Inventory.tbInvStockcard WHERE RequestNum = ?"),
                               {QString::fromLatin1(request)}),
                         1);
                QCOMPARE(
                    text(
                        c,
                        QStringLiteral(
                            "SELECT RecordStatus FROM Station.tbNurseCommunicationFile WHERE RequestNum = ?"),
                        {QString::fromLatin1(request)}),
                    QStringLiteral("P"));
            }
            QCOMPARE(mainStock(c, "AMOX500"), 1200.0 - 21);
            QCOMPARE(mainStock(c, "ASCO500"), 2500.0 - 10);
        };
        return r;
    }

    // Unlike the other races, the save here is not handed the workstation's connection. It runs as
    // whichever workstation the session was lent to, so it must be called through onWorkstation.
    static Race takeHomeRace() {
        Race r;
        r.setUp = [](db::Connection& c) {
            requestfixture::fill(c);
            for (const auto& [request, item, quantity] :
                 {std::tuple{"H1", "AMOX500", 30.0}, std::tuple{"H2", "ASCO500", 10.0}})
                insert(c, row(QStringLiteral("Station.tbNurseHomeMeds"), {{"RequestNum", request},
                                                                          {"IdNum", kAdmission},
                                                                          {"ItemID", item},
                                                                          {"DosageID", "OD"},
                                                                          {"Quantity", quantity},
                                                                          {"RequestDate", day(0, 8)},
                                                                          {"RequestedBy", "N104"}}));
        };
        // The screen lists the lines as the take-home screen does.
        r.load = [] {
            // The listing is read from the database on every load. Both loads happen before the
            // first save, so both find H1 and H2 still open.
            auto lines = std::make_shared<takehome::TakeHomeLines>();
            db::Recordset rs = takehome::ListPendingPrescription(kAdmission, true);
            const QList<takehome::TakeHomeLine> listed = takehome::LoadRequestLines(
                mdlMain::gDrug->Drug, rs, takehome::PriceRules{}, QStringLiteral("20"), false);
            lines->setLineCount(int(listed.size()));
            for (int i = 0; i < listed.size(); ++i) lines->line(i + 1) = listed.at(i);
            return [=](db::Connection&) {
                takehome::TakeHomeHeader h;
                h.hospitalNumber = QStringLiteral("H1");
                h.admissionNumber = kAdmission;
                h.roomNumber = QStringLiteral("201");
                h.doctorCode = QStringLiteral("D1");
                h.employeeCode = QStringLiteral("1001");
                h.locationId = QStringLiteral("20");
                h.hostId = QStringLiteral("PHARM-WS-01");
                h.shift = 1;
                h.maxReceiptEntry = 1;
                takehome::PostTakeHome(mdlMain::gDrug->Drug, *lines, h, {});
            };
        };
        // As with the requests, only the first line of the refused save, H1, is named, with the
        // slip found on its stock card row.
        r.refusal = [](db::Connection& c) {
            return QStringLiteral("Take-home medicine H1 was already issued under charge slip %1.")
                .arg(slipOf(c, "H1"));
        };
        r.postedOnce = [](db::Connection& c) {
            for (const char* request : {"H1", "H2"}) {
                QCOMPARE(count(c,
                               QStringLiteral(
                                   "SELECT COUNT(*) FROM Inventory.tbInvStockcard WHERE RequestNum = ?"),
                               {QString::fromLatin1(request)}),
                         1);
                QCOMPARE(text(c,
                              QStringLiteral(
                                  "SELECT RecordStatus FROM Station.tbNurseHomeMeds WHERE RequestNum = ?"),
                              {QString::fromLatin1(request)}),
                         QStringLiteral("P"));
            }
            QCOMPARE(mainStock(c, "AMOX500"), 1200.0 - 30);
        };
        return r;
    }

    // The patient's amoxicillin dose as a unit-dose screen lists it, not
    // issued when the list was made.
    static unitdose::UnitDoseLines unitDoseListed() {
        // The line must match the order that unitDoseRace puts in the database: 3 of AMOX500, at
        // 12.50 each 37.50. Its known slip is left unset, which is how the save can tell that this
        // screen knew of no earlier issue.
        unitdose::UnitDoseLines lines = unitdose::MakeUnitDoseLines();
        unitdose::UnitDoseLine& l = lines.line(1);
        l.number = QStringLiteral("1");
        l.code = l.orderCode = QStringLiteral("AMOX500");
        l.description = QStringLiteral("Amoxicillin tablet");
        l.dosage = QStringLiteral("TID");
        l.quantity = 3;
        l.stock = 1200;
        l.amount = 37.5;
        l.unitPrice = 12.5;
        return lines;
    }
    // The unit-dose save of the lines on the workstation; the slip it
    // posted under.
    static QString saveUnitDose(db::Connection& ws, const unitdose::UnitDoseLines& lines) {
        // Employee and host come from the connection, so the same lines saved from either
        // workstation leave rows that can be told apart. The time is the server's, so both
        // workstations have the same day in mind when they ask for today's dose.
        unitdose::UnitDoseSession s;
        s.hospitalNumber = QStringLiteral("H1");
        s.admissionNumber = kAdmission;
        s.roomNumber = QStringLiteral("201");
        s.employeeCode = s.userCode = ws.employeeCode();
        s.locationId = QStringLiteral("20");
        s.hostId = ws.hostId().value_or(QString());
        s.shift = 1;
        s.now = ws.serverNow();
        unitdose::UnitDoseSaveRules rules;
        rules.counter = DocumentCounters::dispensingChargeSlipCounter();
        // Answers with a function that gives the prices later, as the save expects. That function
        // holds its own copy of the hash, since the local one is gone when it is called. Every
        // code is priced 12.50.
        rules.pricesIn = [](const QStringList& codes) -> std::function<QHash<QString, double>()> {
            QHash<QString, double> prices;
            for (const QString& code : codes) prices.insert(code, 12.5);
            return [prices] { return prices; };
        };
        return unitdose::SaveUnitDose(ws, lines, s, rules).slip;
    }

    // The order itself stays; what the first save uses up is the dose of the day. So the check
    // looks for a single stock card row with TransCode UD rather than for a changed order.
    static Race unitDoseRace() {
        Race r;
        r.setUp = [](db::Connection& c) {
            requestfixture::fill(c);
            insert(c, row(QStringLiteral("Station.tbNurseUnitDose"), {{"OrderNum", "U1"},
                                                                      {"IdNum", kAdmission},
                                                                      {"ItemID", "AMOX500"},
                                                                      {"DosageID", "TID"},
                                                                      {"Quantity", 3.0},
                                                                      {"Amount", 37.5},
                                                                      {"StationID", "2W"},
                                                                      {"OrderDate", day(-1)}}));
        };
        // The day's dose, not issued yet when the list was made.
        r.load = [] {
            auto lines = std::make_shared<unitdose::UnitDoseLines>(unitDoseListed());
            return [=](db::Connection& ws) { saveUnitDose(ws, *lines); };
        };
        // The slip is found by TransCode, not by request number. That works while only one unit
        // dose has been posted, which is the case right after the first save.
        r.refusal = [](db::Connection& c) {
            return QStringLiteral(
                       "Today's unit dose of Amoxicillin tablet was already issued under charge slip %1.")
                .arg(text(
                    c, QStringLiteral("SELECT RefNum FROM Inventory.tbInvStockcard WHERE TransCode = 'UD'")));
        };
        r.postedOnce = [](db::Connection& c) {
            QCOMPARE(count(c, QStringLiteral(
                                  "SELECT COUNT(*) FROM Inventory.tbInvStockcard WHERE TransCode = 'UD'")),
                     1);
            QCOMPARE(mainStock(c, "AMOX500"), 1200.0 - 3);
        };
        return r;
    }

    // The screen has nothing to hold but the package's number, so all the save knows of an earlier
    // processing it must find in the database.
    static Race packageRace() {
        Race r;
        r.setUp = [](db::Connection& c) {
            requestfixture::fill(c);
            insert(c, {workqueuefixture::package("PK1", "EP-01", "H2", kVisit, "C-MER", day(0, 8)),
                       workqueuefixture::packageItem("PK1", "AMOX500", 7, 126),
                       workqueuefixture::packageItem("PK1", "ASCO500", 4, 12)});
        };
        r.load = [] {
            return
                [](db::Connection& ws) { mainwindow::ProcessPackageRequest(ws, "PK1", ws.employeeCode()); };
        };
        // A fixed text with a fixed time, so it depends on the test's clock standing at 10:15 on
        // that day. The clearance and credit memo refusals depend on it in the same way.
        r.refusal = [](db::Connection&) {
            return QStringLiteral(
                "Package request PK1 was already processed by 1001 on 03/09/2026 10:15:00.");
        };
        // The stock card rows carry the package's own number as their reference. Two items make
        // two rows; a second processing would make four and take amoxicillin down by 14 instead of
        // 7.
        r.postedOnce = [](db::Connection& c) {
            QCOMPARE(count(c, QStringLiteral(
                                  "SELECT COUNT(*) FROM Inventory.tbInvStockcard WHERE RefNum = 'PK1'")),
                     2);
            QCOMPARE(mainStock(c, "AMOX500"), 1200.0 - 7);
            QCOMPARE(text(c, QStringLiteral("SELECT ProcessBy FROM Inventory.tbPharmaPackageRequest")),
                     QStringLiteral("1001"));
        };
        return r;
    }

    // No stock moves here. What shows that the second save changed nothing is the user on the
    // notice: it must still be 1001, where a clearance that went through would have put 2001.
    static Race clearanceRace() {
        Race r;
        r.setUp = [](db::Connection& c) {
            requestfixture::fill(c);
            insert(c, workqueuefixture::notice(kAdmission, "PH", day(0, 9)));
        };
        r.load = [] {
            return [](db::Connection& ws) {
                mainwindow::ClearPatientForDischarge(ws, kAdmission, ws.employeeCode(),
                                                     QStringLiteral("All returned."));
            };
        };
        r.refusal = [](db::Connection&) {
            return QStringLiteral(
                "Admission 26000001 was already cleared for discharge by 1001 on 03/09/2026 10:15:00.");
        };
        r.postedOnce = [](db::Connection& c) {
            QCOMPARE(text(c, QStringLiteral("SELECT UserID FROM Station.tbDischargeNotice")),
                     QStringLiteral("1001"));
        };
        return r;
    }

    // The procedure is given the assessment's number and nothing about the user, so the 1001
    // expected in the message and in RevokedBy is not an argument of the call. The assessment has
    // two lines, and both must be revoked.
    static Race revocationRace() {
        Race r;
        r.setUp = [](db::Connection& c) {
            for (const char* item : {"AMOX500", "ASCO500"})
                insert(c, row(QStringLiteral("Billing.tbCashAssessment"), {{"RefNum", "PH1043"},
                                                                           {"RevenueID", "PH"},
                                                                           {"ItemID", item},
                                                                           {"Quantity", 2.0},
                                                                           {"Amount", 25.0},
                                                                           {"AssessDate", day(0, 9)},
                                                                           {"PatientName", "CASH"}}));
        };
        r.load = [] {
            return [](db::Connection& ws) {
                ws.call(QStringLiteral("Inventory..Pharma_CashRevokeAssessment"), {QStringLiteral("PH1043")});
            };
        };
        r.refusal = [](db::Connection&) {
            return QStringLiteral("Assessment PH1043 was already revoked by 1001.");
        };
        r.postedOnce = [](db::Connection& c) {
            QCOMPARE(count(c, QStringLiteral(
                                  "SELECT COUNT(*) FROM Billing.tbCashAssessment WHERE Status = 'R' AND "
                                  "RevokedBy = '1001'")),
                     2);
        };
        return r;
    }

    // The amount is for the whole line, not for one piece: 21 for 252 is 12 each. Without a
    // request number the line is an ordinary counter sale that uses up no transcription note.
    static cashsales::CashSaleLine sold(const char* code, const char* classId, double quantity, double amount,
                                        const char* request = "") {
        cashsales::CashSaleLine l;
        l.code = QString::fromLatin1(code);
        l.classification = QString::fromLatin1(classId);
        l.quantity = quantity;
        l.amount = amount;
        l.requestNum = QString::fromLatin1(request);
        return l;
    }
    // The employee comes from the connection, so a sale names the workstation that made it. The
    // report date is fixed, so the result does not change with the day the test is run.
    static cashsales::CashSaleHeader buyer(db::Connection& ws) {
        cashsales::CashSaleHeader h;
        h.patientName = QStringLiteral("Reyes, Pedro S.");
        h.employeeCode = ws.employeeCode();
        h.locationId = QStringLiteral("20");
        h.cashReportDate = QStringLiteral("03/09/2026");
        h.shift = 1;
        return h;
    }

    // The first sale puts both notes on receipt PH00000501 and leaves the counter at 502. Had the
    // refused sale kept a number, the counter would stand at 503, so the last check also shows
    // that no receipt number was lost.
    static Race transcriptionRace() {
        Race r;
        r.setUp = [](db::Connection& c) { cashsalefixture::fillWard(c); };
        r.load = [] {
            const QList<cashsales::CashSaleLine> lines{sold("AMOX500", "A", 21, 252, "T1"),
                                                       sold("PARA500", "B", 10, 20, "T2")};
            return [=](db::Connection& ws) { cashsales::SaveCashSale(ws, lines, buyer(ws)); };
        };
        r.refusal = [](db::Connection&) {
            return QStringLiteral(
                "Transcription note T1 was already sold under official receipt PH00000501.");
        };
        r.postedOnce = [](db::Connection& c) {
            QCOMPARE(count(c, QStringLiteral("SELECT COUNT(*) FROM Inventory.tbPharmaCashStockCard")), 2);
            QCOMPARE(count(c, QStringLiteral(
                                  "SELECT COUNT(*) FROM Inventory.tbInvPrescription WHERE RecordStatus = 'P' "
                                  "AND StatusBy = '1001'")),
                     2);
            QCOMPARE(cashsalefixture::mainStock(c, "AMOX500"), 100.0 - 21);
            QCOMPARE(cashsalefixture::counterValue(c, cashsales::ReceiptSeries().key.toString()),
                     qint64(502));
        };
        return r;
    }

    // A credit memo is confirmed as a whole, by its number. Both of its rows must end with status
    // C and the name of the first workstation.
    static Race confirmationRace() {
        Race r;
        r.setUp = [](db::Connection& c) {
            for (const char* item : {"AMOX500", "ASCO500"})
                insert(c, workqueuefixture::returned("CM1", item, kAdmission, "H1", 10, 2, 25, day(0, 9)));
        };
        r.load = [] {
            return [](db::Connection& ws) { mainwindow::ConfirmCreditMemo(ws, "CM1", ws.employeeCode()); };
        };
        r.refusal = [](db::Connection&) {
            return QStringLiteral("Credit memo CM1 was already confirmed by 1001 on 03/09/2026 10:15:00.");
        };
        r.postedOnce = [](db::Connection& c) {
            QCOMPARE(count(c, QStringLiteral(
                                  "SELECT COUNT(*) FROM Inventory.tbPharmaCommunication WHERE RecordStatus = "
                                  "'C' AND ProcessBy = '1001'")),
                     2);
        };
        return r;
    }

    // A receipt paid at the counter: amoxicillin and paracetamol.
    static QString paidReceipt(db::Connection& c) {
        // Puts the ward in place and then makes a real sale, so the receipt and its stock card
        // lines are those a cashier would leave. The two races that use it name the receipt
        // PH00000501 outright, which holds while this is the first sale on the fresh ward.
        cashsalefixture::fillWard(c);
        return cashsales::SaveCashSale(c, {sold("AMOX500", "A", 10, 150), sold("PARA500", "B", 20, 50)},
                                       buyer(c))
            .first()
            .number;
    }

    // What can be replaced on the receipt is read at each load, before any save, so the second
    // screen still offers products the first has replaced by then.
    static Race replacementRace() {
        Race r;
        r.setUp = [](db::Connection& c) { paidReceipt(c); };
        r.load = [] {
            const cashsales::PaidReceipt receipt = cashsales::ProductsToReplace(mdlMain::Db(), "PH00000501");
            cashsales::ReplacementLine gauze;
            gauze.code = QStringLiteral("GAUZE");
            gauze.quantity = 4;
            gauze.amount = 100;
            return [=](db::Connection& ws) {
                cashsales::SaveReplacement(ws, receipt, {gauze},
                                           cashsales::ReplacementHeader{ws.employeeCode(), 1});
            };
        };
        r.refusal = [](db::Connection&) {
            return QStringLiteral("AMOX500 of receipt PH00000501 was already replaced.");
        };
        // The two sold products come back as two rows with a negative quantity. Amoxicillin went
        // from 100 to 90 with the sale and must be at 100 again; a second replacement would make
        // it 110. The gauze given out instead goes from 40 to 36.
        r.postedOnce = [](db::Connection& c) {
            QCOMPARE(count(c, QStringLiteral(
                                  "SELECT COUNT(*) FROM Inventory.tbInvStockcard WHERE RefNum = 'PH00000501' "
                                  "AND Quantity < 0")),
                     2);
            QCOMPARE(cashsalefixture::mainStock(c, "GAUZE"), 40.0 - 4);
            QCOMPARE(cashsalefixture::mainStock(c, "AMOX500"), 100.0);
        };
        return r;
    }

    // Both screens offer to take back all 10 of the amoxicillin sold, at 15 each 150. After the
    // first save none is left, so the second must be refused by what the database says and not by
    // the balance it loaded.
    static Race adviceRace() {
        Race r;
        r.setUp = [](db::Connection& c) { paidReceipt(c); };
        r.load = [] {
            cashsales::AdviceLine l;
            l.receipt = QStringLiteral("PH00000501");
            l.code = QStringLiteral("AMOX500");
            // The line's identifier is given by the database when the sale is saved, so it is
            // looked up and not written here.
            l.lineId = mdlMain::Db()
                           .scalar(QStringLiteral(
                               "SELECT CashLineID FROM Inventory.tbPharmaCashStockCard WHERE ItemID = "
                               "'AMOX500'"))
                           .toLongLong();
            l.qtyIssued = 10;
            l.balance = 10;
            l.unitPrice = 15;
            l.quantity = 10;
            l.amount = 150;
            return [=](db::Connection& ws) {
                cashsales::SaveCreditAdvice(ws, {l}, QStringLiteral("Reyes, Pedro S."), ws.employeeCode(), 1);
            };
        };
        r.refusal = [](db::Connection&) {
            return QStringLiteral(
                "AMOX500 of receipt PH00000501 was already returned under credit advice PH1: 0 of it "
                "is left to take back.");
        };
        // The quantity returned must be 10, not 20. It is read through count(), which serves for
        // any whole number.
        r.postedOnce = [](db::Connection& c) {
            QCOMPARE(count(c, QStringLiteral("SELECT COUNT(*) FROM Billing.tbCashCreditAdvise")), 1);
            QCOMPARE(count(c, QStringLiteral(
                                  "SELECT QtyReturned FROM Inventory.tbPharmaCashStockCard WHERE ItemID = "
                                  "'AMOX500'")),
                     10);
        };
        return r;
    }

    // There is no default, so a compiler that checks switches over an enum can point out a kind
    // left out. The empty Race at the end is for a number outside the enum; its functions are
    // unset and cannot be called.
    static Race race(Kind kind) {
        switch (kind) {
            case Kind::InPatientRequests:
                return requestRace(RequestScreen::InPatient);
            case Kind::OutPatientRequests:
                return requestRace(RequestScreen::OutPatient);
            case Kind::TakeHome:
                return takeHomeRace();
            case Kind::UnitDose:
                return unitDoseRace();
            case Kind::PackageRequest:
                return packageRace();
            case Kind::DischargeClearance:
                return clearanceRace();
            case Kind::AssessmentRevocation:
                return revocationRace();
            case Kind::TranscriptionSale:
                return transcriptionRace();
            case Kind::ConfirmReturnMeds:
                return confirmationRace();
            case Kind::Replacement:
                return replacementRace();
            case Kind::CreditAdvice:
                return adviceRace();
        }
        return {};
    }

private Q_SLOTS:
    void theSecondSaveIsRefused_data() {
        // The kind travels as an int, which Qt Test can store without the enum being declared to
        // Qt's type system. The column's name must be the same as the variable in QFETCH.
        QTest::addColumn<int>("kind");
        QTest::newRow("in-patient requests") << int(Kind::InPatientRequests);
        QTest::newRow("out-patient requests") << int(Kind::OutPatientRequests);
        QTest::newRow("take-home lines") << int(Kind::TakeHome);
        QTest::newRow("the day's unit dose") << int(Kind::UnitDose);
        QTest::newRow("package request") << int(Kind::PackageRequest);
        QTest::newRow("discharge clearance") << int(Kind::DischargeClearance);
        QTest::newRow("assessment revocation") << int(Kind::AssessmentRevocation);
        QTest::newRow("transcription notes sold") << int(Kind::TranscriptionSale);
        QTest::newRow("Confirm Return Meds") << int(Kind::ConfirmReturnMeds);
        QTest::newRow("receipt replaced") << int(Kind::Replacement);
        QTest::newRow("credit advice") << int(Kind::CreditAdvice);
    }
    void theSecondSaveIsRefused() {
        QFETCH(int, kind);
        const Race r = race(Kind(kind));
        r.setUp(c());
        // Both screens hold the same waiting work.
        const auto first = r.load();
        // The second screen loads before the first one saves. Loaded afterwards, it would find the
        // work already taken, and the test would no longer show one save overtaking another.
        const auto second = r.load();
        onWorkstation(c(), first);
        // The refusal is caught as a pair, the message first and then the error number. By the
        // time it is here the session is back on c().
        const auto refused = failureOf([&] { onWorkstation(*other_, second); });
        QCOMPARE(refused.first, r.refusal(c()));
        // The number sets an overtaken save apart from other failures. The eight workstations
        // below list again on this number and give up on any other.
        QCOMPARE(refused.second, dbErrWorkTaken);
        r.postedOnce(c());
        // Nothing of the refused save stayed, its number included.
        QCOMPARE(count(c(), QStringLiteral(
                                "SELECT COUNT(*) FROM Inventory.tbInvStockcard WHERE HostID = 'WS-TEST-02'")),
                 0);
        // The refused workstation is the only one with employee 2001, so a row under that code
        // could only come from the save that should have left nothing.
        QCOMPARE(
            count(c(), QStringLiteral(
                           "SELECT COUNT(*) FROM Inventory.tbPharmaChoiceLog WHERE EmployeeID = '2001'")),
            0);
    }

    // The unit dose after B's refusal: B's screen lists the dose again, now
    // shown issued.  Saved as it stands, it is refused again (no second
    // posting before the pharmacist is asked), and the question's look-up
    // names A's slip; after Yes (the line knows that slip) the dose goes out
    // again under the next slip.  (No posts nothing: the screen does not
    // save.)
    void theUnitDoseAfterARefusal() {
        // Only the preparation of the unit-dose race is used. The saves are made one by one here,
        // because B saves four times with lines that change in between.
        unitDoseRace().setUp(c());
        const unitdose::UnitDoseLines listed = unitDoseListed();
        // What B is told when its save of `lines` is refused.
        const auto refusalOfB = [this](const unitdose::UnitDoseLines& lines) {
            const auto refused = failureOf(
                [&] { onWorkstation(*other_, [&](db::Connection& ws) { saveUnitDose(ws, lines); }); });
            // A save that went through or failed for another reason gives a text no message can
            // equal, so the comparison at the caller fails.
            return refused.second == dbErrWorkTaken ? refused.first : QStringLiteral("<not refused>");
        };
        const auto issuedUnder = [](const QString& slip) {
            return QStringLiteral(
                       "Today's unit dose of Amoxicillin tablet was already issued under charge slip %1.")
                .arg(slip);
        };
        QString a;
        // The slip leaves through a captured variable, since the save that onWorkstation takes
        // returns nothing.
        onWorkstation(c(), [&](db::Connection& ws) { a = saveUnitDose(ws, listed); });
        QCOMPARE(refusalOfB(listed), issuedUnder(a));

        // B lists again: the line keeps what B knew of the dose (nothing).
        unitdose::UnitDoseLines relisted = listed;
        // Only the remark changes; the line's known slip is still unset. Seeing the dose marked as
        // issued is therefore not enough to issue it again.
        relisted.line(1).remarks = unitdose::kIssuedRemark;
        QCOMPARE(refusalOfB(relisted), issuedUnder(a));
        // Asked of B's own connection and its server time. The answer gives the line's number,
        // counted from 1, and the slip the dose went out under, from which the question to the
        // pharmacist is made.
        const QList<unitdose::IssuedDose> asked =
            unitdose::DosesIssuedSince(*other_, kAdmission, relisted, other_->serverNow());
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().row, 1);
        QCOMPARE(asked.first().slip, a);
        QCOMPARE(unitdose::IssueAgainQuestion(asked),
                 issuedUnder(a) + QStringLiteral("\n\nDo you want to issue it again?"));
        // Two refused saves later there is still the one posting from A.
        QCOMPARE(count(c(), QStringLiteral(
                                "SELECT COUNT(*) FROM Inventory.tbInvStockcard WHERE TransCode = 'UD'")),
                 1);

        // Yes: issued again, under the next slip, from B.
        relisted.line(1).knownSlip = a;
        // The known slip now equals the latest one, and that is what lets this save through.
        QString b;
        onWorkstation(*other_, [&](db::Connection& ws) { b = saveUnitDose(ws, relisted); });
        QVERIFY(b != a);
        QCOMPARE(
            count(c(),
                  QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvStockcard WHERE TransCode = 'UD' AND "
                                 "RefNum = ? AND HostID = 'WS-TEST-02'"),
                  {b}),
            1);
        // Two doses of 3 have gone out, so 1194 are left. The line still names the first slip
        // while the latest is now the second, so the same lines are refused once more: a Yes
        // covers one further issue, not all that follow.
        QCOMPARE(mainStock(c(), "AMOX500"), 1200.0 - 6);
        // Issued again there, the dose is not issued a third time unasked.
        QCOMPARE(refusalOfB(relisted), issuedUnder(b));
    }

    // Eight workstations over one hundred request lines of one patient:
    // each lists what is still open, from its own place in the list, and
    // saves up to thirty lines (slips of seven lines); a refused save lists
    // again and goes on.  Every line is posted exactly once, no slip number
    // is shared by two workstations, and the stock moves once per line.
    // A workstation far from the server (every answer 100 ms late) serves
    // one hundred requests under one slip; meanwhile a workstation near the
    // server serves two other requests of the ward.  The long save holds
    // the slips' counter and the items' stock for a round trip or two, not
    // for a round trip a line: the near save waits for it and goes through,
    // and every request is posted once.
    void aLongSaveFarAwayHoldsNoOtherSaveUp() {
        // The skip comes before anything is put in the database, and ends the test on SQLite.
        if (backend() != db::Backend::PostgreSQL) QSKIP("a server far away is a PostgreSQL server");
        auto [amoxicillin, ascorbic] = oneHundredRequests();
        // Q101 and Q102 sort after Q100, so they stand at positions 100 and 101, where the near
        // workstation takes them. They bring the ascorbic acid asked for from 150 to 152.
        for (int i = 101; i <= 102; ++i) {
            insert(c(), requestfixture::request(QStringLiteral("Q%1").arg(i), kAdmission,
                                                QStringLiteral("2W"), "ASCO500", 1, i % 60));
            ascorbic += 1;
        }
        const auto serve = [](db::Connection& ws, int from, int count) {
            QList<requests::RequestLine> mine;
            // Lists every request, served or not. The two saves pick their lines by position, and
            // leaving out the served ones would move the positions while the other save is under
            // way.
            db::Recordset open = ws.query(
                QStringLiteral(
                    "SELECT RequestNum, ItemID, Quantity FROM Station.tbNurseCommunicationFile WHERE "
                    "IDNum = ? ORDER BY RequestNum"),
                {kAdmission});
            for (int row = 0; !open.eof(); open.moveNext(), ++row) {
                if (row < from || row >= from + count) continue;
                const double q = open.number(QStringLiteral("Quantity"));
                const QString item = open.text(QStringLiteral("ItemID"));
                mine << issuedLine(item, open.text(QStringLiteral("RequestNum")), q,
                                   q * (item == QLatin1String("AMOX500") ? 12.5 : 3));
            }
            requests::RequestLines lines = linesOf(RequestScreen::InPatient, mine);
            // As many lines to a slip as are being saved, so the whole save must fit on one slip.
            requests::RequestSaveHeader h = saveHeader(RequestScreen::InPatient, count);
            h.hostId = ws.hostId().value_or(QString());
            const posting::SlipWalksResult r = requests::PostRequests(ws, requestRules(ws), lines, h, {});
            // A wrong number of slips is thrown as an error, so that it comes back in the result
            // of this save and fails the comparison with "<no error>" below.
            if (r.slips.size() != 1) throw AppError(QString(), QStringLiteral("not one slip"));
        };
        // The distant workstation takes positions 0 to 99 and the near one 100 and 101. They have
        // no request in common, so neither may be refused; what they do share is the slip counter
        // and the stock of ascorbic acid.
        const auto [distant, near] = savesBesideADistantOne(
            tdb->settings(), 100, [&](db::Connection& ws) { serve(ws, 0, 100); },
            [&](db::Connection& ws) { serve(ws, 100, 2); });
        QCOMPARE(distant, QStringLiteral("<no error>"));
        QCOMPARE(near, QStringLiteral("<no error>"));
        // One slip for each of the two hosts. A single one would mean that both saves were given
        // the same number.
        QCOMPARE(
            count(c(), QStringLiteral("SELECT COUNT(DISTINCT RefNum) FROM Inventory.tbInvStockcard WHERE "
                                      "HostID IN ('WS-DISTANT', 'WS-NEAR')")),
            2);
        // Each request posted once, the stock moved once a line.
        QCOMPARE(count(c(), QStringLiteral("SELECT COUNT(*) FROM Station.tbNurseCommunicationFile WHERE "
                                           "COALESCE(TRIM(RecordStatus), '') = ''")),
                 0);
        QCOMPARE(count(c(), QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvStockcard")), 102);
        QCOMPARE(
            count(c(), QStringLiteral("SELECT COUNT(DISTINCT RequestNum) FROM Inventory.tbInvStockcard")),
            102);
        QCOMPARE(mainStock(c(), "AMOX500"), 1200 - amoxicillin);
        QCOMPARE(mainStock(c(), "ASCO500"), 2500 - ascorbic);
    }

    void eightWorkstationsOverOneHundredLines() {
        const auto [amoxicillin, ascorbic] = oneHundredRequests();
        // Guards the failures and the count of refusals, which all eight threads write to.
        QMutex lock;
        QStringList failures;
        int refusals = 0;
        // Each thread reports on the first and waits on the second, so none starts to list before
        // all have tried to open their connection.
        QSemaphore ready, go;
        std::vector<std::unique_ptr<QThread>> workstations;
        for (int w = 0; w < 8; ++w) {
            // The workstation's number is copied because the loop goes on changing it while the
            // threads run. The rest is taken by reference and has to last until the threads have
            // ended.
            workstations.emplace_back(QThread::create([&, w] {
                std::unique_ptr<db::Connection> ws;
                try {
                    ws = anotherWorkstation(*tdb, QStringLiteral("RACE-WS-%1").arg(w + 1));
                } catch (const AppError& e) {
                    QMutexLocker l(&lock);
                    failures << QStringLiteral("open: ") + e.description();
                }
                // Released even when the connection could not be opened. Otherwise the main thread
                // would wait for the eighth report for ever.
                ready.release();
                go.acquire();
                if (!ws) return;
                // The limit turns a workstation that is refused again and again into a reported
                // failure instead of an endless loop. A save that goes through uses up an attempt
                // too.
                for (int attempt = 0; attempt < 100; ++attempt) {
                    try {
                        db::Recordset open = ws->query(
                            QStringLiteral(
                                "SELECT RequestNum, ItemID, Quantity FROM Station.tbNurseCommunicationFile "
                                "WHERE IDNum = ? AND COALESCE(TRIM(RecordStatus), '') = '' ORDER BY "
                                "RequestNum"),
                            {kAdmission});
                        QList<requests::RequestLine> listed;
                        for (; !open.eof(); open.moveNext()) {
                            const double q = open.number(QStringLiteral("Quantity"));
                            const QString item = open.text(QStringLiteral("ItemID"));
                            listed << issuedLine(item, open.text(QStringLiteral("RequestNum")), q,
                                                 q * (item == QLatin1String("AMOX500") ? 12.5 : 3));
                        }
                        if (listed.isEmpty()) return;
                        // The places lie 13 apart and each takes 30, so neighbours overlap and
                        // some saves get overtaken. With 100 open the last starts at 91; with 40
                        // open, at 91 % 40 = 11. The list is not empty here, so the remainder is
                        // defined.
                        const int from = (w * 13) % int(listed.size());
                        QList<requests::RequestLine> mine = listed.mid(from, 30);
                        // Goes on from the top when the list ends too early. From 91 of 100, nine
                        // lines are left and 21 come from the top. With 20 open and a start at 13,
                        // seven are left and the min allows just the 13 before them, so no line is
                        // taken twice.
                        if (mine.size() < 30)
                            mine += listed.mid(0, std::min<int>(from, 30 - int(mine.size())));
                        requests::RequestLines lines = linesOf(RequestScreen::InPatient, mine);
                        requests::RequestSaveHeader h = saveHeader(RequestScreen::InPatient, 7);
                        h.hostId = ws->hostId().value_or(QString());
                        requests::PostRequests(*ws, requestRules(*ws), lines, h, {});
                    } catch (const AppError& e) {
                        QMutexLocker l(&lock);
                        // An overtaken save is expected here: it is counted, and the next round
                        // lists what is still open. The lock is released on continue, before the
                        // next save.
                        if (e.number() == dbErrWorkTaken) {
                            ++refusals;
                            continue;
                        }
                        failures << e.description();
                        return;
                    }
                }
                // Reached only when all the attempts are used up; a workstation that finds nothing
                // open has returned before.
                QMutexLocker l(&lock);
                failures << QStringLiteral("workstation %1 never finished").arg(w + 1);
            }));
            workstations.back()->start();
        }
        // Waits for all eight reports and then lets the threads go together.
        ready.acquire(8);
        go.release(8);
        for (auto& t : workstations) QVERIFY(t->wait(240000));
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
        // Printed and not checked, because the number depends on how the threads happen to run.
        qInfo("%d saves were refused as overtaken", refusals);

        eachPostedOnce(amoxicillin, ascorbic);
    }

    // Two programs, each a workstation of its own, hold the same five
    // requests and save them at the same moment: one posts them all (two
    // slips of three lines and two), the other is refused with what the
    // first did and then finds nothing left.  Each request is posted once.
    void twoProgramsSaveTheSameRequests() {
        requestfixture::fill(c());
        // Request number i asks for i pieces, odd ones for amoxicillin and even ones for ascorbic
        // acid. That makes 1 + 3 + 5 = 9 and 2 + 4 = 6, leaving 1191 and 2494.
        for (int i = 1; i <= 5; ++i)
            insert(c(), requestfixture::request(QStringLiteral("R%1").arg(i), kAdmission,
                                                QStringLiteral("2W"), i % 2 ? "AMOX500" : "ASCO500", i, i));
        // Both start at the first line and may take up to a hundred, so both hold all five in the
        // same order. That is why the refusal names R1 whichever of them loses.
        const QStringList outputs = runWorkstations({{0, 100, 3}, {0, 100, 3}});
        QStringList slips, taken;
        int posters = 0;
        for (const QString& out : outputs) {
            QVERIFY2(out.endsWith(QStringLiteral("DONE\n")) && said(out, QStringLiteral("ERROR")).isEmpty(),
                     qPrintable(out));
            const QStringList mine = said(out, QStringLiteral("SLIP"));
            posters += mine.isEmpty() ? 0 : 1;
            slips += mine;
            taken += said(out, QStringLiteral("TAKEN"));
        }
        // Exactly one program may have printed slips. Two would mean that the five requests were
        // divided between them, and so that a save was posted in part.
        QCOMPARE(posters, 1);
        QCOMPARE(slips.size(), 2);
        // Exactly one refusal in all, so the loser was told once and did not try the same lines
        // again.
        QCOMPARE(taken, QStringList({QStringLiteral("Request R1 was already served under charge slip %1.")
                                         .arg(slipOf(c(), "R1"))}));
        QCOMPARE(count(c(), QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvStockcard")), 5);
        QCOMPARE(
            count(c(), QStringLiteral("SELECT COUNT(DISTINCT RequestNum) FROM Inventory.tbInvStockcard")), 5);
        QCOMPARE(count(c(), QStringLiteral("SELECT COUNT(DISTINCT RefNum) FROM Inventory.tbInvStockcard")),
                 2);
        QCOMPARE(count(c(), QStringLiteral("SELECT COUNT(*) FROM Station.tbNurseCommunicationFile WHERE "
                                           "RecordStatus = 'P'")),
                 5);
        QCOMPARE(mainStock(c(), "AMOX500"), 1200.0 - 1 - 3 - 5);
        QCOMPARE(mainStock(c(), "ASCO500"), 2500.0 - 2 - 4);
    }

    // Eight programs over one hundred requests of one patient, each taking
    // thirty of what is still open from its own place in the list (slips of
    // seven lines), listing again after a refusal, until nothing is left:
    // every request posted exactly once, no slip shared by two
    // workstations, the stock moved once per line.
    void eightProgramsOverOneHundredRequests() {
        const auto [amoxicillin, ascorbic] = oneHundredRequests();
        QList<std::array<int, 3>> places;
        // The same places as in the test with threads: starts at 0, 13 and so on up to 91, thirty
        // lines each, seven to a slip.
        for (int w = 0; w < 8; ++w) places.append({w * 13, 30, 7});
        const QStringList outputs = runWorkstations(places);
        int slips = 0, refusals = 0;
        for (const QString& out : outputs) {
            QVERIFY2(out.endsWith(QStringLiteral("DONE\n")) && said(out, QStringLiteral("ERROR")).isEmpty(),
                     qPrintable(out));
            slips += int(said(out, QStringLiteral("SLIP")).size());
            refusals += int(said(out, QStringLiteral("TAKEN")).size());
        }
        qInfo("%d slips posted, %d saves refused as overtaken", slips, refusals);

        eachPostedOnce(amoxicillin, ascorbic);
        // The slips the programs say they posted must be as many as the different numbers on the
        // stock card. A number given out twice would make the stock card's count the smaller one.
        QCOMPARE(count(c(), QStringLiteral("SELECT COUNT(DISTINCT RefNum) FROM Inventory.tbInvStockcard")),
                 slips);
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so the code moc
// generates for it has to be included here, after the class.
PHARMACY_TEST_MAIN(TestWorkstationRaces)
#include "tst_workstationraces.moc"
