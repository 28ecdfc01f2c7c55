// Prints what a counter assessment of 35 lines costs.
//   - Recomputing its discounts (the hospital's rules, client XEF's off the
//     gross and off the mark-up groups) beside the bare arithmetic of the
//     same rule on an array of numbers, rounded the same way.
//   - Saving it (the number claimed, a line record and a print row a line,
//     one transaction) beside that work sent bare with the program's own
//     statements and values, prepared once (bench::BareSave), on SQLite and
//     on PostgreSQL, the two sides in turns, on the demo hospital with a
//     year of assessments on file, ANALYZEd.
// The save runs as the screen runs it, from a window's thread
// (bench::WindowApplication); beside it the same save with its calls run in
// place, which tells what the bounded wait for the server costs it.
// The recomputations are the best of their runs, the saves the medians of
// the rounds; the save must stay within 1.15 times its work bare (sent as
// the save sends it: what goes together, together), and send it and the
// save token's 2 statements, no more, and the wait within 1.05 times the
// save in place.  On PostgreSQL also, for assessments of 30 and of 100
// lines, the round trips of the first save of a session and of a later one
// (at most 2, the same for both), and the time of a save on a link 100 ms
// from the server against its statements sent in one text (at most 2.2
// times; BenchLink.h).
//
// Usage: bench_assessment [--pg "host=... dbname=... user=..."]   (or PHARMACY_TEST_PG)
// A PostgreSQL run makes a database of its own through that connection and
// drops it at the end.  Exit status 1 when the save is slower than that.

#include <QTemporaryDir>
#include <cstdio>
#include <vector>

#include "assessment/AssessmentSave.h"
#include "assessment/DiscountModel.h"
#include "bench/BenchLink.h"
#include "bench/BenchSupport.h"
#include "bench/BenchWindow.h"
#include "hospitaldb/Database.h"
#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/db/Connection.h"

namespace {

constexpr int kLines = 35;
constexpr int kRecomputes = 2000;
constexpr int kPairs = 101;
constexpr int kHistory = 100000;
constexpr double kAllowed = 1.15;

using assessment::AssessmentLine;
using assessment::DiscountContext;
using assessment::DiscountOption;

const char* const kItems[] = {"AMOX500", "PARA500", "CIPR500", "OMEP20", "METF500", "LOSA50", "AMLO5"};

assessment::AssessmentLines assessmentOf(int count) {
    assessment::AssessmentLines lines = assessment::MakeAssessmentLines(count);
    for (int i = 0; i < count; ++i) {
        AssessmentLine& l = lines.line(i + 1);
        l.code = QString::fromLatin1(kItems[i % 7]);
        l.description = QStringLiteral("Item %1").arg(i);
        l.quantity = 1 + i % 5;
        l.unitPrice = 10 + i * 0.37;
        l.workingPrice = l.unitPrice;
        l.grossAmount = vb::RoundFormat(*l.unitPrice * *l.quantity, 2);
        l.amount = l.grossAmount;
        l.inPatientPrice = *l.unitPrice * 1.1;
        l.markUpOut = 12;
        l.rateA = 8 + i * 0.2;
        l.markUpVAT = 12;
        l.markUpCash = 20;
        l.seniorDiscounted = true;
    }
    return lines;
}

DiscountContext hospital(const QString& client, DiscountOption option) {
    DiscountContext d;
    d.clientName = client;
    d.pharmaOptDiscountType = true;
    d.option = option;
    d.discSenior = 20;
    d.discCash = 5;
    d.discEmployee = 10;
    d.vatRate = 12;
    return d;
}

// The rule a recomputation runs, written bare: the senior citizen's
// discount off the gross amount (the hospital's general rule), on numbers.
double bareSeniorRule(const std::vector<double>& gross, std::vector<double>& amount,
                      std::vector<double>& discount) {
    double total = 0;
    for (size_t i = 0; i < gross.size(); ++i) {
        const double net = vb::RoundFormat(gross[i], 2);
        if (net <= 0) continue;
        const double d = vb::RoundFormat(20.0 / 100 * net, 2);
        amount[i] = vb::RoundFormat(net - d, 2);
        discount[i] = d;
        total += amount[i];
    }
    return total;
}

void recomputation() {
    assessment::AssessmentLines lines = assessmentOf(kLines);
    std::vector<double> gross, amount(kLines), discount(kLines);
    for (const AssessmentLine& l : lines.lines()) gross.push_back(*l.grossAmount);
    double sink = 0;
    const double bare = bench::bestOf(5, [&] {
        for (int r = 0; r < kRecomputes; ++r) sink += bareSeniorRule(gross, amount, discount);
    });
    struct Family {
        const char* name;
        DiscountContext d;
    };
    DiscountContext markUp = hospital(QStringLiteral("XEF"), DiscountOption::Cash);
    markUp.markUpGroup = true;
    const Family families[] = {
        {"senior citizen (general rule)", hospital(QString(), DiscountOption::SeniorCitizen)},
        {"client QIV's cash sale", hospital(QStringLiteral("QIV"), DiscountOption::Cash)},
        {"client XEF, cash off the gross", hospital(QStringLiteral("XEF"), DiscountOption::Cash)},
        {"client XEF, mark-up groups", markUp},
    };
    std::printf(
        "recomputing the discounts of %d lines, %d times (bare arithmetic: %.3f ms, %.2f us a time)\n",
        kLines, kRecomputes, bare, bare * 1000 / kRecomputes);
    for (const Family& f : families) {
        const double ms = bench::bestOf(5, [&] {
            for (int r = 0; r < kRecomputes; ++r) assessment::RecomputeDiscounts(lines.lines(), f.d);
        });
        std::printf("  %-32s %8.3f ms, %6.2f us a time, %.2f times the bare arithmetic\n", f.name, ms,
                    ms * 1000 / kRecomputes, ms / bare);
    }
    if (sink < 0) std::puts("");
}

// A year of counter assessments on file: four lines an assessment under
// numbers well above the series the saves take, most of them paid.
void addAssessmentHistory(db::Connection& c, int rows) {
    bench::insertGenerated(
        c, rows,
        QStringLiteral("INSERT INTO Billing.tbCashAssessment (RefNum, RevenueID, ItemID, Quantity, Amount, "
                       "AssessDate, PatientName, UserID, IdNum, HospNum, UnitPrice, Discount, Shift, HostID, "
                       "PaidDate, ORNumber) "),
        QStringLiteral(
            "SELECT 'PH' || (5000000 + i / 4), 'PH', %1, (i % 5) + 1, ((i % 5) + 1) * 12.5, %2, 'CASH', "
            "'1001', 'CASH', 'CASH', 12.5, 0, (i % 3) + 1, 'WS-' || (i % 8), CASE WHEN i % 10 <> 0 "
            "THEN %2 END, CASE WHEN i % 10 <> 0 THEN 'OR' || (i / 4) END "));
}

// The work a save must send: the number claimed (the counter locked, the
// number looked for among the saved assessments, the counter moved on), the
// number's earlier print rows erased, then per line its line record and its
// print row, in one transaction; the lines' generic names read once before.
const QList<bench::Work>& work() {
    static const QList<bench::Work> w{
        {"BEGIN", QStringLiteral("^BEGIN"), 1},
        {"the counter read and moved on", QStringLiteral("Billing\\.tbAssessmentNum\\b"), 2},
        {"the number looked for among the saved assessments",
         QStringLiteral("^SELECT .* FROM Billing\\.tbCashAssessment\\b"), 1},
        {"the number's earlier print rows erased",
         QStringLiteral("^DELETE FROM Inventory\\.tbPharmaChargePrint\\b"), 1},
        {"the lines' generic names", QStringLiteral("Inventory\\.tbInvGeneric\\b"), 1},
        {"a line record", QStringLiteral("^INSERT INTO Billing\\.tbCashAssessment\\b"), kLines},
        {"a print row", QStringLiteral("^INSERT INTO Inventory\\.tbPharmaChargePrint\\b"), kLines},
        {"COMMIT", QStringLiteral("^COMMIT$"), 1},
    };
    return w;
}

[[gnu::noinline]] void bareSave(bench::BareSave& bare) {
    bare.run();
}

[[gnu::noinline]] QString programSave(db::Connection& c, const assessment::AssessmentLines& lines,
                                      const DiscountContext& d, const assessment::AssessmentHeader& h,
                                      const assessment::SaveOptions& o) {
    const assessment::SaveResult r = assessment::SaveAssessment(c, lines, d, h, o);
    if (!r.saved) throw AppError(QString(), QStringLiteral("the assessment was not saved"));
    return r.number;
}

// The claim of an assessment number, as the bare side takes it: the
// number's two forms, and the counter's value as the save read it (text,
// which the counter's move expects to find still there).
bench::Claim assessmentClaim(const QString& claimed) {
    bench::Claim claim;
    claim.counterTable = QStringLiteral("Billing.tbAssessmentNum");
    claim.texts = [](qint64 value) {
        return QStringList{assessment::AssessmentNumberText(value), assessment::PreNumberedText(value),
                           QString::number(value)};
    };
    claim.claimed = assessment::AssessmentNumberValue(claimed).value_or(0);
    return claim;
}

// The lines an assessment saved under its number.
int linesUnder(db::Connection& c, const QString& number) {
    return c
        .scalar(QStringLiteral("SELECT COUNT(*) FROM Billing.tbCashAssessment WHERE RefNum = ?"), {number})
        .toInt();
}

bool saving(db::Connection& c, const char* label) {
    c.setHostId(QStringLiteral("BENCH"));
    addAssessmentHistory(c, kHistory);
    hospitaldb::analyze(c);
    const assessment::AssessmentLines lines = assessmentOf(kLines);
    assessment::AssessmentHeader h;
    h.buyerName = QStringLiteral("CASH");
    h.patientId = QStringLiteral("ASSESS");
    h.hospNum = QStringLiteral("CASH");
    h.approver = QStringLiteral("1001");
    h.shift = 1;
    assessment::SaveOptions o;
    o.print = true;
    const DiscountContext d = hospital(QString(), DiscountOption::Cash);
    // One save first, so both sides start with warm caches; then the one
    // whose statements the bare side sends.
    programSave(c, lines, d, h, o);
    QString claimed;
    const QList<bench::Sent> sent = bench::sentBy(c, [&] { claimed = programSave(c, lines, d, h, o); });
    bench::BareSave bare(c, sent, work(), assessmentClaim(claimed));
    // The bare side saves what the save saves.
    bench::runBareOnce(c, bare, QStringLiteral("Billing.tbCashAssessment"), kLines);

    const auto save = [&] { programSave(c, lines, d, h, o); };
    const bench::Turns turns(kPairs, {save, bench::inPlace(save), [&] { bareSave(bare); }});
    const bench::WaitSwitches switched = bench::waitSwitches(save);
    const bool saved = bench::printSave(label, QStringLiteral("saving %1 lines").arg(kLines),
                                        turns.pair(0, 2), bare, kAllowed);
    bool ok = bench::printWait(label, turns.pair(0, 1), bench::kWaitAim, switched) && saved;

    // Far from the server: each save on a session of its own.
    if (c.dialect().isSQLite()) return ok;
    bench::DelayedLink link(c.settings().host, c.settings().port);
    const bench::SessionOn session{[](db::Connection& far) { far.setHostId(QStringLiteral("BENCH")); }};
    const bench::SaveOfLines assess = [&](db::Connection& far, int count) {
        return programSave(far, assessmentOf(count), d, h, o);
    };
    ok = bench::printRoundTrips(label, c, link, {30, 100}, session, assess) && ok;
    for (const int count : {30, 100})
        ok = bench::printOnLink(label, c, link, count, session, assess, assessmentClaim, linesUnder) && ok;
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    bench::WindowApplication app(argc, argv);
    hospitaldb::registerProcedures();
    recomputation();
    return bench::onDemoHospitals(app.arguments(), "bench_assessment", saving);
}
