// Prints what the manual charge screens' save costs over the work it must
// do, on each backend: one out-patient slip of 30 lines posted by the
// screens' posting pass with the screens' own rules
// (ManualChargeForm::SlipRules: the lines' items looked up at the location,
// the slip numbered from the hospital's series, the stock prompt's answers
// logged), against that work sent bare (BareSave): the slip's items looked
// up once, the number claimed, the lines on the stock card with their
// stock moved, each line's approver, five answers logged, in one
// transaction, with the program's own statements and values, prepared
// once, those the save sends together sent together too.  The save runs
// as the screens run it, from a window's thread (bench::WindowApplication);
// beside it the same save with its calls run in place, which tells what the
// bounded wait for the server costs it.  The three run in turns on the demo
// hospital with a year of stock-card history, ANALYZEd.  The aims: 1.15
// times the bare work at the most, sending it and the save token's 2
// statements, no more, and the wait 1.05 times the save in place at the
// most.  On PostgreSQL also, for slips of 30 and of 100 lines, the round
// trips of the first save of a session and of a later one (at most 2, the
// same for both), and the time of a save on a link 100 ms from the server
// against its statements sent in one text (at most 2.2 times; BenchLink.h).
// Exit status 1 when an aim is missed.
//
// Usage: bench_chargesave [--pg "host=... dbname=... user=..."]   (or PHARMACY_TEST_PG)
// A PostgreSQL run makes a database of its own through that connection and
// drops it at the end.

#include <QTemporaryDir>
#include <cstdio>

#include "bench/BenchLink.h"
#include "bench/BenchSlips.h"
#include "bench/BenchSupport.h"
#include "bench/BenchWindow.h"
#include "core/mdlMain.h"
#include "hospitaldb/Database.h"
#include "platform/base/AppError.h"
#include "platform/db/Connection.h"
#include "platform/libraries/DocumentCounters.h"
#include "platform/libraries/DrugCatalog.h"
#include "platform/libraries/SessionUser.h"
#include "posting/ManualChargeForm.h"
#include "posting/ManualChargePosting.h"

namespace {

constexpr int kLines = 30;
// The longer save whose round trips are counted beside.
constexpr int kLongLines = 100;
constexpr int kChoices = 5;
constexpr int kPairs = 61;
constexpr int kHistory = 200000;
constexpr double kAim = 1.15;

posting::ChargeLines slipLines(int count = kLines) {
    posting::ChargeLines lines = bench::outPatientSlip(QStringLiteral("B"), count);
    for (int i = 0; i < kChoices; ++i)
        lines.line(i + 1).stockChoice = QStringLiteral("Proceed With Transaction");
    return lines;
}

// The save as the screens make it, on the session's rules; answers the
// slip's number.
QString viaSave(db::Connection& c, int count = kLines) {
    const posting::ChargeSlipRules rules = posting::ManualChargeForm::SlipRules();
    posting::ChargeLines lines = slipLines(count);
    const posting::ChargeSave saved =
        posting::PostChargeSave(c, lines, bench::outPatientCharge(c, QStringLiteral("BENCH-WS")), rules);
    if (saved.rows.size() != 1 || saved.rows.first().size() != count)
        throw AppError(QString(), QStringLiteral("the slip was not posted whole"));
    return saved.numbers.first();
}

// The work a save must send.
const QList<bench::Work>& work() {
    static const QList<bench::Work> w{
        {"the slip's items looked up at the location",
         QStringLiteral("^SELECT.*Inventory\\.tbInvMaster.*"
                        "Inventory\\.tbInvent\\b"),
         1},
        {"BEGIN", QStringLiteral("^BEGIN"), 1},
        {"the counter read and moved on", QStringLiteral("Inventory\\.tbPharmaCounter\\b"), 2},
        {"the number looked for on the stock card",
         QStringLiteral("SELECT \\w+ FROM Inventory\\.tbInvStockcard WHERE RefNum = \\?"), 1},
        {"the lines on the stock card",
         QStringLiteral("^(WITH .*\\) )?INSERT INTO Inventory\\.tbInvStockcard\\b"), 1},
        {"their stock moved", QStringLiteral("^UPDATE Inventory\\.tbInvent SET StockOnHand"), 1},
        {"its approver", QStringLiteral("^UPDATE Inventory\\.tbInvStockcard SET VerifyID"), kLines},
        {"a stock answer logged", QStringLiteral("^INSERT INTO Inventory\\.tbPharmaChoiceLog\\b"), kChoices},
        {"COMMIT", QStringLiteral("^COMMIT$"), 1},
    };
    return w;
}

[[gnu::noinline]] void bareSave(bench::BareSave& bare) {
    bare.run();
}

[[gnu::noinline]] void screensSave(db::Connection& c) {
    viaSave(c);
}

// The claim of a slip number, as the bare side takes it.
bench::Claim slipClaim(const QString& claimed) {
    bench::Claim claim;
    claim.counterTable = QStringLiteral("Inventory.tbPharmaCounter");
    claim.texts = [](qint64 value) {
        return QStringList{DocumentCounters::dispensingChargeSlipCounter().text(value)};
    };
    claim.claimed = claimed.toLongLong();
    return claim;
}

// What a save of a slip wrote under its number.
int linesUnder(db::Connection& c, const QString& number) {
    return c
        .scalar(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvStockcard WHERE RefNum = ?"), {number})
        .toInt();
}

bool measure(db::Connection& c, const char* label) {
    bench::addStockCardYear(c, kHistory);
    bench::addItems(c, QStringLiteral("B"), kLongLines, 1000000);
    hospitaldb::analyze(c);
    bench::openSession(c, kLongLines);
    // One save first, so both sides start with warm caches; then the one
    // whose statements the bare side sends.
    viaSave(c);
    QString claimed;
    const QList<bench::Sent> sent = bench::sentBy(c, [&] { claimed = viaSave(c); });
    bench::BareSave bare(c, sent, work(), slipClaim(claimed));
    // The bare side posts what the save posts.
    bench::runBareOnce(c, bare, QStringLiteral("Inventory.tbInvStockcard"), kLines);

    const auto save = [&] { screensSave(c); };
    const bench::Turns turns(kPairs, {save, bench::inPlace(save), [&] { bareSave(bare); }});
    const bench::WaitSwitches switched = bench::waitSwitches(save);
    bench::closeSession();
    const bool saved = bench::printSave(label, QStringLiteral("the screens' %1-line slip").arg(kLines),
                                        turns.pair(0, 2), bare, kAim);
    bool ok = bench::printWait(label, turns.pair(0, 1), bench::kWaitAim, switched) && saved;

    // Far from the server: each save on a session of its own.
    if (c.dialect().isSQLite()) return ok;
    bench::DelayedLink link(c.settings().host, c.settings().port);
    const bench::SessionOn session{[](db::Connection& far) { bench::openSession(far, kLongLines); },
                                   bench::closeSession};
    const bench::SaveOfLines slip = [](db::Connection& far, int lines) { return viaSave(far, lines); };
    ok = bench::printRoundTrips(label, c, link, {kLines, kLongLines}, session, slip) && ok;
    for (const int lines : {kLines, kLongLines})
        ok = bench::printOnLink(label, c, link, lines, session, slip, slipClaim, linesUnder) && ok;
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    bench::WindowApplication app(argc, argv);
    hospitaldb::registerProcedures();
    std::printf(
        "(medians of %d saves of each side, in turns, from a window's thread, on the demo hospital at "
        "scale 10 with %d lines of stock-card history)\n",
        kPairs, kHistory);
    return bench::onDemoHospitals(app.arguments(), "bench_chargesave", measure);
}
