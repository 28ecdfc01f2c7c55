// Prints what the unit-dose screen's list and save cost over the work they
// must do, on each backend, for a patient with 20 standing orders of oral
// drugs: the list as the screen reads it (the orders, their drugs in the
// catalogue, the doses issued today) and the save of its 20 lines as the
// screen makes it (the doses issued since the list asked first, then in one
// transaction the drugs' prices read, the slip's number claimed, the orders
// held and their doses asked again, the lines on the stock card with their
// stock moved), each against its work sent bare through QSqlQuery on the
// same session with the program's own statements and values, prepared once
// (BareSave).  What the program sends beyond that work is listed.  The list
// and the save run as the screen runs them, from a window's thread
// (bench::WindowApplication); beside each, the same with its calls run in
// place, which tells what the bounded wait for the server costs it.  The
// sides run in turns on the demo hospital with a year of stock-card
// history, ANALYZEd.  On PostgreSQL also the round trips of the save
// (SaveUnitDose, after the question) of 5 and of 20 lines, the first of a
// session and a later one: at most 2, the same for both (BenchLink.h).
//
// Usage: bench_unitdose [--pg "host=... dbname=... user=..."]   (or PHARMACY_TEST_PG)
// A PostgreSQL run makes a database of its own through that connection and
// drops it at the end.

#include <QRegularExpression>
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
#include "unitdose/UnitDoseLines.h"
#include "unitdose/UnitDosePosting.h"
#include "unitdose/frmUDEntry.h"

namespace {

constexpr int kLines = 20;
constexpr int kPairs = 61;
constexpr int kHistory = 200000;
// Aims: within these times of the work bare.  The list reads three
// statements for the whole list and builds its lines from them: little
// beside its work, on both backends; the save as bench_chargesave has it.
constexpr double kListAim = 1.3;
constexpr double kSaveAim = 1.2;

QString itemCode(int i) {
    return QStringLiteral("UD%1").arg(i, 4, 10, QLatin1Char('0'));
}

// The demo hospital's first admitted patient, whose standing orders the
// bench replaces by its own.
struct Patient {
    QString admission, hospitalNumber, room, station;
};

Patient wardPatient(db::Connection& c) {
    const db::Recordset rs =
        c.query(QStringLiteral("SELECT IDNum, HospNum, RoomID, StationID FROM Patient_Data.tbPatient WHERE "
                               "COALESCE(StationID, '') <> '' ORDER BY IDNum LIMIT 1"));
    if (rs.eof()) throw AppError(QString(), QStringLiteral("the demo hospital has no admitted patient"));
    return {vb::Trim(rs.text(QStringLiteral("IDNum"))), vb::Trim(rs.text(QStringLiteral("HospNum"))),
            vb::Trim(rs.text(QStringLiteral("RoomID"))), vb::Trim(rs.text(QStringLiteral("StationID")))};
}

void fillOrders(db::Connection& c, const Patient& p) {
    db::Transaction tx(c);
    c.execute(QStringLiteral("DELETE FROM Station.tbNurseUnitDose WHERE IdNum = ?"), {p.admission});
    for (int i = 0; i < kLines; ++i) {
        c.execute(QStringLiteral("INSERT INTO Inventory.tbInvMaster (ItemID, ItemName, Description, Status, "
                                 "OralOrInjectible) VALUES (?, ?, '500 mg tablet', 0, 'O')"),
                  {itemCode(i), QStringLiteral("Unit dose %1").arg(i)});
        c.execute(QStringLiteral("INSERT INTO Inventory.tbInvent (ItemID, LocationID, StockOnHand, "
                                 "SellingPriceIn, SellingPriceOut) VALUES (?, '20', 1000000, 12.5, 12.5)"),
                  {itemCode(i)});
        c.execute(
            QStringLiteral("INSERT INTO Station.tbNurseUnitDose (OrderNum, IdNum, ItemID, DosageID, "
                           "Quantity, Amount, Remark, StationID, OrderDate, OrderedBy) VALUES (?, ?, ?, "
                           "'OD', 2, 25, '', ?, ?, 'Bench')"),
            {QStringLiteral("BU%1").arg(i), p.admission, itemCode(i), p.station,
             c.serverNow().addDays(-2).addSecs(60 * i)});
    }
    tx.commit();
}

// The list as the screen reads it (the "For Unit Dose Only" view, the one
// it opens with), with the slip each order's dose today went under.
QList<unitdose::UnitDoseLine> readList(const Patient& p) {
    frmUDEntry::OrdersRead read = frmUDEntry::ReadOrders(p.admission, unitdose::kOralFilter);
    for (unitdose::UnitDoseLine& l : read.list.lines) l.knownSlip = read.doses.lastSlip(l);
    if (read.list.lines.size() != kLines) throw AppError(QString(), QStringLiteral("the list is not whole"));
    return read.list.lines;
}

// The save of `list` (SaveUnitDose) as the screen makes it; answers its
// number.
QString postList(db::Connection& c, const Patient& p, const QList<unitdose::UnitDoseLine>& list) {
    using namespace unitdose;
    UnitDoseLines lines = MakeUnitDoseLines();
    lines.lines() = list;
    UnitDoseSession s;
    s.hospitalNumber = p.hospitalNumber;
    s.admissionNumber = p.admission;
    s.roomNumber = p.room;
    s.employeeCode = s.userCode = QStringLiteral("1001");
    s.locationId = QStringLiteral("20");
    s.hostId = QStringLiteral("BENCH-WS");
    s.shift = 1;
    s.now = c.serverNow();
    UnitDoseSaveRules rules = frmUDEntry::SaveRules();
    rules.askBeforeIssuingAgain = true;
    const UnitDoseSaved saved = SaveUnitDose(c, lines, s, rules);
    if (!saved.issuedAgain.isEmpty())
        throw AppError(QString(), QStringLiteral("the save would ask to issue the doses again"));
    if (saved.posted != list.size()) throw AppError(QString(), QStringLiteral("the slip was not posted whole"));
    return saved.slip;
}

// The save as the screen makes it (Save, not Print): the slip posted,
// unless the doses issued since the list, which it reads with its other
// reads, ask first; answers its number.
QString saveList(db::Connection& c, const Patient& p, const QList<unitdose::UnitDoseLine>& list) {
    return postList(c, p, list);
}

// The work each must send.
const QList<bench::Work>& listWork() {
    static const QList<bench::Work> w{
        {"the orders", QStringLiteral("^SELECT .*FROM Station\\.tbNurseUnitDose\\b"), 1},
        {"their drugs in the catalogue",
         QStringLiteral("^SELECT.*Inventory\\.tbInvMaster.*Inventory\\.tbInvent\\b"), 1},
        {"the doses issued today", QStringLiteral("^SELECT .*FROM Inventory\\.tbInvStockcard\\b.*TransCode"),
         1},
    };
    return w;
}

// The save's: the question's read first, then its reads together (on
// SQLite inside its transaction), then its writes.
const QList<bench::Work>& saveWork() {
    static const QList<bench::Work> w{
        {"BEGIN", QStringLiteral("^BEGIN"), 1},
        {"the drugs' prices", QStringLiteral("^SELECT.*Inventory\\.tbInvMaster.*Inventory\\.tbInvent\\b"), 1},
        {"the orders standing", QStringLiteral("^SELECT ItemID FROM Station\\.tbNurseUnitDose\\b"), 1},
        {"their doses issued today",
         QStringLiteral("^SELECT .*FROM Inventory\\.tbInvStockcard\\b.*TransCode"), 1},
        {"the counter read and moved on", QStringLiteral("Inventory\\.tbPharmaCounter\\b"), 2},
        {"the number looked for on the stock card",
         QStringLiteral("SELECT \\w+ FROM Inventory\\.tbInvStockcard WHERE RefNum = \\?"), 1},
        {"the orders still standing, held",
         QStringLiteral("SELECT COUNT\\(\\*\\) FROM \\(SELECT ItemID FROM Station\\.tbNurseUnitDose\\b"), 1},
        {"no dose of them issued since",
         QStringLiteral("SELECT COUNT\\(\\*\\) FROM Inventory\\.tbInvStockcard WHERE .*StockCardID > \\?"),
         1},
        {"the slip's lines on the stock card",
         QStringLiteral("^(WITH .*\\) )?INSERT INTO Inventory\\.tbInvStockcard\\b"), 1},
        {"their stock moved", QStringLiteral("^UPDATE Inventory\\.tbInvent SET StockOnHand"), 1},
        {"COMMIT", QStringLiteral("^COMMIT$"), 1},
    };
    return w;
}

// The list's work sent bare: the statements of `sent` that do it, the
// others named as beyond it.
struct BareList {
    BareList(db::Connection& c, const QList<bench::Sent>& sent) : bare(c), all(int(sent.size())) {
        QList<int> found(listWork().size(), 0);
        QHash<QString, int> beyond;
        for (const bench::Sent& s : sent) {
            int kind = -1;
            for (int i = 0; i < listWork().size() && kind < 0; ++i) {
                const QRegularExpression pattern(listWork()[i].pattern,
                                                 QRegularExpression::CaseInsensitiveOption |
                                                     QRegularExpression::DotMatchesEverythingOption);
                if (pattern.match(s.sql).hasMatch() && found[i] < listWork()[i].count) kind = i;
            }
            if (kind < 0) {
                ++beyond[s.sql.simplified().left(90)];
                continue;
            }
            ++found[kind];
            work << s;
        }
        for (int i = 0; i < listWork().size(); ++i)
            if (found[i] != listWork()[i].count)
                missing << QStringLiteral("%1 (%2 of %3)")
                               .arg(QString::fromLatin1(listWork()[i].what))
                               .arg(found[i])
                               .arg(listWork()[i].count);
        for (auto it = beyond.cbegin(); it != beyond.cend(); ++it)
            extra << QStringLiteral("%1 x %2").arg(it.value()).arg(it.key());
        bare.prepareAll(work);
    }
    void run() { bare.sendAll(work); }

    bench::BareStatements bare;
    QList<bench::Sent> work;
    int all = 0;
    QStringList extra, missing;
};

bool printList(const char* label, const bench::Pairs& p, const BareList& bare) {
    const bool fewest = bare.extra.isEmpty() && bare.missing.isEmpty();
    const bool ok = fewest && p.ratio <= kListAim;
    std::printf(
        "%-10s the list of %d orders: list %7.3f ms, its work bare %7.3f ms, ratio %.2f (aim <= %.2f); "
        "statements: list %d, bare %d: %s\n",
        label, kLines, p.ours, p.plain, p.ratio, kListAim, bare.all, int(bare.work.size()),
        ok       ? "ok"
        : fewest ? "TOO SLOW"
                 : "TOO MANY STATEMENTS");
    for (const QString& s : bare.extra) std::printf("%-10s   beyond its work: %s\n", label, qPrintable(s));
    for (const QString& s : bare.missing)
        std::printf("%-10s   work not sent as such: %s\n", label, qPrintable(s));
    return ok;
}

[[gnu::noinline]] void screensList(const Patient& p) {
    readList(p);
}

[[gnu::noinline]] void bareList(BareList& bare) {
    bare.run();
}

bool measure(db::Connection& c, const char* label) {
    bench::addStockCardYear(c, kHistory);
    const Patient p = wardPatient(c);
    fillOrders(c, p);
    hospitaldb::analyze(c);
    bench::openSession(c, kLines);

    // The list: one read first, so both sides start with warm caches.
    QList<unitdose::UnitDoseLine> lines = readList(p);
    const QList<bench::Sent> listSent = bench::sentBy(c, [&] { readList(p); });
    BareList bareOfList(c, listSent);
    bareOfList.run();
    const auto list = [&] { screensList(p); };
    const bench::Turns listTurns(kPairs, {list, bench::inPlace(list), [&] { bareList(bareOfList); }});
    bool ok = printList(label, listTurns.pair(0, 2), bareOfList);
    ok = bench::printWait(label, listTurns.pair(0, 1), bench::kWaitAim, bench::waitSwitches(list)) && ok;

    // The save.  Each save issues the doses again, under a slip the lines
    // know of (the last one posted, by either side): the screen asks
    // nothing and its claim passes.
    QString last;
    const auto save = [&] {
        for (unitdose::UnitDoseLine& l : lines) l.knownSlip = last;
        last = saveList(c, p, lines);
        return last;
    };
    save();
    // The save's check that no dose went out since its reads binds the
    // last dose line it read: the bare side binds the last one now.
    const auto lastDose = [&] {
        return c
            .scalar(QStringLiteral("SELECT MAX(StockCardID) FROM Inventory.tbInvStockcard WHERE IdNum = ? "
                                   "AND TransCode = 'UD' AND ItemID LIKE 'UD%'"),
                    {p.admission})
            .toLongLong();
    };
    const qint64 lastBefore = lastDose();
    QString claimed;
    const QList<bench::Sent> sent = bench::sentBy(c, [&] { claimed = save(); });
    bench::Claim claim;
    claim.counterTable = QStringLiteral("Inventory.tbPharmaCounter");
    claim.texts = [](qint64 value) {
        return QStringList{DocumentCounters::dispensingChargeSlipCounter().text(value)};
    };
    claim.claimed = claimed.toLongLong();
    bench::BareSave bare(c, sent, saveWork(), claim);
    bare.rebind(lastBefore, lastDose());
    last = bench::runBareOnce(c, bare, QStringLiteral("Inventory.tbInvStockcard"), kLines);
    const auto saving = [&] { save(); };
    const bench::Turns saveTurns(kPairs, {saving, bench::inPlace(saving), [&] { last = bare.run(); }},
                                 [&](int) { bare.rebind(lastBefore, lastDose()); });
    const bench::WaitSwitches saveSwitches = bench::waitSwitches(saving);
    bench::closeSession();
    ok = bench::printSave(label, QStringLiteral("the unit-dose save of %1 lines").arg(kLines),
                          saveTurns.pair(0, 2), bare, kSaveAim) &&
         ok;
    ok = bench::printWait(label, saveTurns.pair(0, 1), bench::kWaitAim, saveSwitches) && ok;

    // The save's round trips: the first `count` lines of the list, each
    // knowing the slip its order's dose last went under.
    if (c.dialect().isSQLite()) return ok;
    QHash<QString, QString> known;
    for (const unitdose::UnitDoseLine& l : lines) known.insert(l.orderCode, last);
    bench::DelayedLink link(c.settings().host, c.settings().port);
    const bench::SessionOn session{[](db::Connection& far) { bench::openSession(far, kLines); },
                                   bench::closeSession};
    return bench::printRoundTrips(label, c, link, {5, kLines}, session,
                                  [&](db::Connection& far, int count) {
                                      QList<unitdose::UnitDoseLine> some = lines.mid(0, count);
                                      for (unitdose::UnitDoseLine& l : some)
                                          l.knownSlip = known.value(l.orderCode);
                                      const QString slip = postList(far, p, some);
                                      for (const unitdose::UnitDoseLine& l : some)
                                          known.insert(l.orderCode, slip);
                                      return slip;
                                  }) &&
           ok;
}

}  // namespace

int main(int argc, char** argv) {
    bench::WindowApplication app(argc, argv);
    hospitaldb::registerProcedures();
    std::printf(
        "(medians of %d runs of each side, in turns, from a window's thread, on the demo hospital at "
        "scale 10 with %d lines of stock-card history)\n",
        kPairs, kHistory);
    return bench::onDemoHospitals(app.arguments(), "bench_unitdose", measure);
}
