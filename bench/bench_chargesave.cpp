// Prints what saving a manual charge costs over the bare statements that the
// save must run, on each backend: one out-patient slip of 30 lines posted
// by the save's posting pass (the number claimed, each line on the stock
// card through the drug library's posting with its stock moved, the
// approver recorded, five stock answers logged, one transaction) against the
// same statements prepared and run by hand in one transaction.
// Usage: bench_chargesave [--pg "host=... dbname=... user=..."]   (or PHARMACY_TEST_PG)

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

#include "bench/BenchSupport.h"
#include "hospitaldb/Database.h"
#include "platform/base/AppError.h"
#include "platform/db/Connection.h"
#include "platform/libraries/DocumentCounters.h"
#include "posting/ManualChargePosting.h"

namespace {

constexpr int kLines = 30;
constexpr int kChoices = 5;
constexpr int kRuns = 15;

QString itemCode(int i) {
    return QStringLiteral("B%1").arg(i, 4, 10, QLatin1Char('0'));
}

void fillItems(db::Connection& c) {
    db::Transaction tx(c);
    for (int i = 0; i < kLines; ++i) {
        c.execute(QStringLiteral("INSERT INTO Inventory.tbInvMaster (ItemID, ItemName, Description, Status) "
                                 "VALUES (?, ?, '500 mg', 0)"),
                  {itemCode(i), QStringLiteral("Item %1").arg(i)});
        c.execute(QStringLiteral("INSERT INTO Inventory.tbInvent (ItemID, LocationID, StockOnHand, "
                                 "SellingPriceIn, SellingPriceOut) VALUES (?, '20', 1000000, 12.5, 12.5)"),
                  {itemCode(i)});
    }
    c.execute(
        QStringLiteral("INSERT INTO Inventory.tbPharmaCounter (CounterName, CounterValue) VALUES "
                       "('DispensingChargeSlip', 12100)"));
    tx.commit();
}

posting::ChargeLines slipLines() {
    posting::ChargeLines lines = posting::MakeChargeLines(posting::ChargeScreen::OutPatient, kLines);
    for (int i = 0; i < kLines; ++i) {
        posting::ChargeLine& l = lines.line(i + 1);
        l.code = itemCode(i);
        l.dosage = QStringLiteral("TID");
        l.stock = 1000;
        l.unitPrice = 12.5;
        l.quantity = 2;
        l.amount = 25;
        if (i < kChoices) l.stockChoice = QStringLiteral("Proceed With Transaction");
    }
    return lines;
}

posting::ManualCharge charge(db::Connection& c) {
    posting::ManualCharge m;
    m.screen = posting::ChargeScreen::OutPatient;
    m.hospitalNumber = QStringLiteral("00104521");
    m.patientId = QStringLiteral("26002001B");
    m.doctorCode = QStringLiteral("D0031");
    m.accountNum = QStringLiteral("C-SMC");
    m.employeeCode = QStringLiteral("1001");
    m.locationId = QStringLiteral("20");
    m.hostId = QStringLiteral("BENCH-WS");
    m.shift = 1;
    m.now = c.serverNow();
    return m;
}

// The save as the screens run it.
void viaSave(db::Connection& c) {
    posting::ChargeLines lines = slipLines();
    posting::ChargeSlipRules rules;
    rules.maxLines = kLines;
    rules.counter = DocumentCounters::dispensingChargeSlipCounter();
    rules.isUsed = [&c](const QString& n) {
        return !c.query(QStringLiteral("SELECT IdNum FROM Inventory.tbInvStockcard WHERE RefNum = ? LIMIT 1"),
                        {n})
                    .eof();
    };
    rules.logChoice = [&c](const posting::ChargeLine& l) {
        c.call(QStringLiteral("Inventory..sp_Pharma_LogChoice"),
               {l.stockChoice, l.code, posting::FigureText(l.quantity), posting::FigureText(l.stock),
                QStringLiteral("1001")});
    };
    const posting::ChargePass pass = posting::PostChargePass(c, lines, charge(c), rules);
    if (pass.rows.size() != kLines)
        throw AppError(QString(), QStringLiteral("the slip was not posted whole"));
}

// The same rows written by hand: the statements prepared once, each run
// binding and executing them in one transaction.
class Bare {
public:
    explicit Bare(db::Connection& c) : c_(c), d_(c.database()) {
        counter_ = prepared(
            QStringLiteral("SELECT CounterValue FROM Inventory.tbPharmaCounter WHERE CounterName = ?") +
            c.dialect().forUpdate());
        used_ =
            prepared(QStringLiteral("SELECT IdNum FROM Inventory.tbInvStockcard WHERE RefNum = ? LIMIT 1"));
        advance_ = prepared(
            QStringLiteral("UPDATE Inventory.tbPharmaCounter SET CounterValue = ? WHERE CounterName = ?"));
        line_ = prepared(QStringLiteral(
            "INSERT INTO Inventory.tbInvStockcard (HospNum, IdNum, ItemID, TransDate, RefNum, Quantity, "
            "QtyIssued, "
            "Amount, UnitPrice, UserID, DosageID, DoctorID, LocationID, RoomID, Shift, PatientType, "
            "Discount, "
            "HostID, AccountNum) VALUES (?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, 'OPD', ?, 'O', 0, ?, ?)"));
        stock_ = prepared(
            QStringLiteral("UPDATE Inventory.tbInvent SET StockOnHand = COALESCE(StockOnHand, 0) - ? "
                           "WHERE ItemID = ? AND LocationID = ?"));
        verify_ = prepared(QStringLiteral(
            "UPDATE Inventory.tbInvStockcard SET VerifyID = ? WHERE RefNum = ? AND ItemID = ?"));
        choice_ =
            prepared(QStringLiteral("INSERT INTO Inventory.tbPharmaChoiceLog (Choice, ItemID, Quantity, "
                                    "StockOnHand, EmployeeID, HostID, "
                                    "LogDate) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    }

    // The statements the last save() ran.
    int statements() const { return statements_; }

    void save() {
        statements_ = 0;
        const posting::ManualCharge m = charge(c_);
        plain(c_.dialect().beginWrite());
        run(counter_, {QStringLiteral("DispensingChargeSlip")});
        counter_.next();
        const qint64 value = counter_.value(0).toLongLong();
        counter_.finish();
        const QString number = QStringLiteral("%1").arg(value, 7, 10, QLatin1Char('0'));
        run(used_, {number});
        used_.finish();
        run(advance_, {value + 1, QStringLiteral("DispensingChargeSlip")});
        for (int i = 0; i < kLines; ++i) {
            run(line_,
                {m.hospitalNumber, m.patientId, itemCode(i), m.now, number, 2.0, 25.0, 12.5, m.employeeCode,
                 QStringLiteral("TID"), m.doctorCode, m.locationId, int(m.shift), m.hostId, m.accountNum});
            run(stock_, {2.0, itemCode(i), m.locationId});
            run(verify_, {QStringLiteral(""), number, itemCode(i)});
            if (i < kChoices)
                run(choice_, {QStringLiteral("Proceed With Transaction"), itemCode(i), QStringLiteral("2"),
                              QStringLiteral("1000"), m.employeeCode, m.hostId, m.now});
        }
        plain(QStringLiteral("COMMIT"));
    }

private:
    QSqlQuery prepared(const QString& sql) {
        QSqlQuery q(d_);
        if (!q.prepare(sql)) throw AppError(QString(), q.lastError().text());
        return q;
    }
    void run(QSqlQuery& q, const QVariantList& values) {
        ++statements_;
        for (int i = 0; i < values.size(); ++i) q.bindValue(i, values.at(i));
        if (!q.exec()) throw AppError(QString(), q.lastError().text());
    }
    void plain(const QString& sql) {
        ++statements_;
        QSqlQuery q(d_);
        if (!q.exec(sql)) throw AppError(QString(), q.lastError().text());
    }

    db::Connection& c_;
    QSqlDatabase d_;
    QSqlQuery counter_, used_, advance_, line_, stock_, verify_, choice_;
    int statements_ = 0;
};

// The statements one save runs, as the connection sends them.
int statementsOfSave(db::Connection& c) {
    int n = 0;
    c.setStatementObserver([&n](const QString&, const db::Params&) { ++n; });
    viaSave(c);
    c.setStatementObserver({});
    return n;
}

void measure(db::Connection& c, const char* label) {
    fillItems(c);
    // One of each first, so both start with warm caches.
    Bare bare(c);
    viaSave(c);
    bare.save();
    const double save = bench::bestOf(kRuns, [&] { viaSave(c); });
    const double direct = bench::bestOf(kRuns, [&] { bare.save(); });
    const int saveStatements = statementsOfSave(c);
    std::printf(
        "%-10s a %d-line slip: save %7.2f ms, bare statements %7.2f ms, ratio %.2f (must be <= 1.20); "
        "statements: save %d, bare %d + the save token's 2 = %d%s\n",
        label, kLines, save, direct, save / direct, saveStatements, bare.statements(), bare.statements() + 2,
        saveStatements == bare.statements() + 2 ? "" : " (MORE)");
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString pg = bench::postgresArgument(app.arguments());
    try {
        QTemporaryDir dir;
        auto c = hospitaldb::create(bench::sqliteSettings(dir.path()));
        measure(*c, "sqlite");
        if (!pg.isEmpty())
            bench::onScratchPostgres(pg, QString(), [](db::Connection& p) { measure(p, "postgresql"); });
        else
            std::puts("postgresql: skipped (give --pg \"host=... dbname=... user=...\" or PHARMACY_TEST_PG)");
    } catch (const AppError& e) {
        std::fprintf(stderr, "bench_chargesave: %s\n", qPrintable(e.description()));
        return 1;
    }
    return 0;
}
