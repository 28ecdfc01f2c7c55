// Prints what a counter assessment of 35 lines costs.
//   - Recomputing its discounts (the hospital's rules, client XEF's off the
//     gross and off the mark-up groups) beside the bare arithmetic of the
//     same rule on an array of numbers, rounded the same way.
//   - Saving it (the number claimed, a line record and a print row a line,
//     one transaction) beside the same statements sent bare, on SQLite and
//     on PostgreSQL.
// Each figure is the best of its runs; the save must stay within 1.2 times
// the bare statements, and send them and the save token's 2, no more.
//
// Usage: bench_assessment [--pg "host=... dbname=... user=..."]   (or PHARMACY_TEST_PG)
// A PostgreSQL run makes a database of its own through that connection and
// drops it at the end.  Exit status 1 when the save is slower than that.

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

#include "assessment/AssessmentSave.h"
#include "assessment/DiscountModel.h"
#include "bench/BenchSupport.h"
#include "hospitaldb/Database.h"
#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/db/Connection.h"

namespace {

constexpr int kLines = 35;
constexpr int kRecomputes = 2000;
constexpr int kSaves = 100;
constexpr double kAllowed = 1.2;

using assessment::AssessmentLine;
using assessment::DiscountContext;
using assessment::DiscountOption;

const char* const kItems[] = {"AMOX500", "PARA500", "CIPR500", "OMEP20", "METF500", "LOSA50", "AMLO5"};

assessment::AssessmentLines assessmentOf35() {
    assessment::AssessmentLines lines = assessment::MakeAssessmentLines(kLines);
    for (int i = 0; i < kLines; ++i) {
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
    assessment::AssessmentLines lines = assessmentOf35();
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

// What a save sends, as bare statements: the counter locked and moved on,
// the number's earlier print rows erased, then per line its generic name,
// its line record and its print row.
// Every bare statement must succeed: one refused would leave the rest of
// the transaction failing at once, far cheaper than the work it stands for.
void mustRun(bool ran, const QSqlQuery& q) {
    if (!ran) throw AppError(QString(), QStringLiteral("bare statement: ") + q.lastError().text());
}

int bareSave(db::Connection& c, const assessment::AssessmentLines& lines) {
    int statements = 2;  // BEGIN and COMMIT, as the program sends them
    QSqlDatabase d = c.database();
    QSqlQuery q(d);
    mustRun(q.exec(c.dialect().beginWrite()), q);
    ++statements;
    mustRun(q.exec(QStringLiteral("SELECT AssessmentNum FROM Billing.tbAssessmentNum LIMIT 1") +
                   c.dialect().forUpdate()),
            q);
    q.next();
    const qint64 n = q.value(0).toLongLong();
    const QString number = QStringLiteral("PH%1").arg(n);
    q.prepare(
        QStringLiteral("SELECT RefNum FROM Billing.tbCashAssessment WHERE RefNum IN (?, ?, ?) AND "
                       "RevenueID = ? LIMIT 1"));
    for (const QVariant& v :
         {QVariant(number), QVariant(number), QVariant(number), QVariant(QStringLiteral("PH"))})
        q.addBindValue(v);
    ++statements;
    mustRun(q.exec(), q);
    q.prepare(QStringLiteral("UPDATE Billing.tbAssessmentNum SET AssessmentNum = ?"));
    q.addBindValue(n + 1);
    ++statements;
    mustRun(q.exec(), q);
    q.prepare(
        QStringLiteral("DELETE FROM Inventory.tbPharmaChargePrint WHERE RefNum = ? AND IdNum = ? AND "
                       "HostID = ?"));
    for (const QVariant& v :
         {QVariant(number), QVariant(QStringLiteral("CASH")), QVariant(QStringLiteral("BENCH"))})
        q.addBindValue(v);
    ++statements;
    mustRun(q.exec(), q);
    QSqlQuery generic(d), line(d), print(d);
    generic.prepare(
        QStringLiteral("SELECT g.GenericName FROM Inventory.tbInvMaster m JOIN Inventory.tbInvGeneric "
                       "g ON g.GenericID = m.GenericID WHERE m.ItemID = ?"));
    line.prepare(QStringLiteral(
        "INSERT INTO Billing.tbCashAssessment (RefNum, PatientName, ItemID, RevenueID, Quantity, Amount, "
        "UserID, "
        "IdNum, HospNum, DoctorID, UnitPrice, Discount, DiscountRate, DiscountClass, CheckerID, SCNumber, "
        "CardNum, Shift, CardTypeID, CardRate, CashPrice, FixedPrice, IsTeskari, GSISNum, AssessDate, "
        "HostID) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    print.prepare(
        QStringLiteral("INSERT INTO Inventory.tbPharmaChargePrint (HostID, UserID, RefNum, Description, "
                       "Quantity, Amount, IdNum, "
                       "ItemID, UnitPrice, Discount, DiscountType, Dosage, Nurse, SCNumber) VALUES (?, ?, ?, "
                       "?, ?, ?, ?, ?, ?, "
                       "?, ?, ?, ?, ?)"));
    const QString now = vb::dbDateTime(c.serverNow());
    for (const AssessmentLine& l : lines.lines()) {
        generic.addBindValue(l.code);
        ++statements;
        mustRun(generic.exec(), generic);
        const QString name = generic.next() ? generic.value(0).toString() : QString();
        for (const QVariant& v : {QVariant(number),
                                  QVariant(QStringLiteral("CASH")),
                                  QVariant(l.code),
                                  QVariant(QStringLiteral("PH")),
                                  QVariant(*l.quantity),
                                  QVariant(*l.amount),
                                  QVariant(QStringLiteral("1001")),
                                  QVariant(QStringLiteral("ASSESS")),
                                  QVariant(QStringLiteral("CASH")),
                                  QVariant(QString()),
                                  QVariant(*l.unitPrice),
                                  QVariant(0.0),
                                  QVariant(0.0),
                                  QVariant(QString()),
                                  QVariant(QString()),
                                  QVariant(QString()),
                                  QVariant(QString()),
                                  QVariant(1),
                                  QVariant(),
                                  QVariant(0.0),
                                  QVariant(0.0),
                                  QVariant(0.0),
                                  QVariant(0),  // IsTeskari, bound as the program binds a flag
                                  QVariant(QString()),
                                  QVariant(now),
                                  QVariant(QStringLiteral("BENCH"))})
            line.addBindValue(v);
        ++statements;
        mustRun(line.exec(), line);
        for (const QVariant& v :
             {QVariant(QStringLiteral("BENCH")), QVariant(QStringLiteral("1001")), QVariant(number),
              QVariant(l.code + QStringLiteral(" - ") + l.description + QLatin1Char(' ') + name),
              QVariant(*l.quantity), QVariant(*l.amount), QVariant(QStringLiteral("CASH")), QVariant(l.code),
              QVariant(*l.unitPrice), QVariant(0.0), QVariant(0.0), QVariant(QString()), QVariant(QString()),
              QVariant(QString())})
            print.addBindValue(v);
        ++statements;
        mustRun(print.exec(), print);
    }
    mustRun(q.exec(QStringLiteral("COMMIT")), q);
    return statements;
}

bool saving(db::Connection& c, const char* label) {
    c.setHostId(QStringLiteral("BENCH"));
    c.execute(QStringLiteral(
        "INSERT INTO Billing.tbAssessmentNum (AssessmentNum, PreNumberAssessment) VALUES (1, 1)"));
    const assessment::AssessmentLines lines = assessmentOf35();
    assessment::AssessmentHeader h;
    h.buyerName = QStringLiteral("CASH");
    h.patientId = QStringLiteral("ASSESS");
    h.hospNum = QStringLiteral("CASH");
    h.approver = QStringLiteral("1001");
    h.shift = 1;
    assessment::SaveOptions o;
    o.print = true;
    const DiscountContext d = hospital(QString(), DiscountOption::Cash);
    // Warm both, then alternate so that neither meets a bigger table only.
    assessment::SaveAssessment(c, lines, d, h, o);
    bareSave(c, lines);
    double save = 1e100, bare = 1e100;
    for (int i = 0; i < kSaves; ++i) {
        bare = std::min(bare, bench::bestOf(1, [&] { bareSave(c, lines); }));
        save = std::min(save, bench::bestOf(1, [&] { assessment::SaveAssessment(c, lines, d, h, o); }));
    }
    const double ratio = save / bare;
    int saveStatements = 0;
    c.setStatementObserver([&](const QString&, const db::Params&) { ++saveStatements; });
    assessment::SaveAssessment(c, lines, d, h, o);
    c.setStatementObserver({});
    const int bareStatements = bareSave(c, lines);
    const bool fewest = saveStatements == bareStatements + 2;
    const bool ok = ratio <= kAllowed && fewest;
    std::printf(
        "%-10s saving %d lines: %7.3f ms, the bare statements %7.3f ms, ratio %.2f (must be <= %.2f); "
        "statements: save %d, bare %d + the save token's 2 = %d: %s\n",
        label, kLines, save, bare, ratio, kAllowed, saveStatements, bareStatements, bareStatements + 2,
        ok ? "ok" : (fewest ? "TOO SLOW" : "TOO MANY STATEMENTS"));
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString pg = bench::postgresArgument(app.arguments());
    hospitaldb::registerProcedures();
    recomputation();
    bool ok = true;
    try {
        {
            QTemporaryDir dir;
            auto c = hospitaldb::create(bench::sqliteSettings(dir.path()));
            ok = saving(*c, "sqlite") && ok;
        }
        if (pg.isEmpty()) {
            std::puts("postgresql: skipped (give --pg \"host=... dbname=... user=...\" or PHARMACY_TEST_PG)");
            return ok ? 0 : 1;
        }
        bench::onScratchPostgres(pg, QString(),
                                 [&](db::Connection& c) { ok = saving(c, "postgresql") && ok; });
    } catch (const AppError& e) {
        std::fprintf(stderr, "bench_assessment: %s\n", qPrintable(e.description()));
        return 1;
    }
    return ok ? 0 : 1;
}
