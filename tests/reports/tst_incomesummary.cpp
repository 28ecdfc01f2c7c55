// The income summary as the date-range dialog prepares and shows it, on a
// small pharmacy worked out by hand; one transaction per preparation; two
// workstations preparing at once.
//
// February 2026 (location "20", user 1001):
//   in-patient 26100001  C1 AMOX 10 = 100.00, GAUZE 2 = 30.00 (Feb 10-11);
//                        CM1 returns 2 AMOX of C1 = 20.00 (Feb 12)
//   out-patient 26100101B (Staff Account) C2 AMOX 3 = 36.00, discount 4.00 (Feb 20)
//   cash        PHA1 paid Feb 21: AMOX 4 = 40.00, GAUZE 1 = 10.00 less 5.00
//   => IN-PATIENT  Medicines        1 doc  100.00 - 20.00 returned       = 80.00
//                  Medical Supplies 1 doc   30.00                        = 30.00
//      OUT-PATIENT Medicines        1 doc   40.00 gross - 4.00 discount  = 36.00
//      CASH SALES  Counter Assess.  1 doc   55.00 gross - 5.00 discount  = 50.00
//      income      4 docs  225.00  returns 20.00  discounts 9.00  net 196.00
// March 1-9 2026:
//   in-patient 26100001  C3 AMOX 5 = 50.00 (Mar 2); AS1 corrects 1 AMOX = 10.00 (Mar 3)
//   cash        PHA2 paid Mar 4: AMOX 2 = 25.00; PHA3 revoked, PHA4 unpaid: no sale
//   => IN-PATIENT Medicines 1 doc 50.00 - 10.00 corrected = 40.00
//      CASH SALES Counter Assessments 1 doc 25.00
//      income      2 docs  75.00  corrections 10.00  net 65.00

#include <QApplication>
#include <QDateEdit>
#include <QSemaphore>
#include <QThread>
#include <optional>

#include "core/mdlMain.h"
#include "platform/base/AppError.h"
#include "platform/db/Connection.h"
#include "platform/db/Procedures.h"
#include "reports/ReportDialogData.h"
#include "reports/ReportDialogs.h"
#include "reports/frmView.h"
#include "tests/reports/ReportData.h"
#include "tests/reports/ReportWindow.h"
#include "tests/support/DbTestCase.h"

using namespace testsupport;
using reportdata::Line;

namespace {

QDateTime on(int month, int day, int hour = 9) {
    return QDateTime(QDate(2026, month, day), QTime(hour, 0));
}

void fill(db::Connection& c) {
    auto exec = [&](const char* sql, const db::Params& p = {}) { c.execute(QString::fromLatin1(sql), p); };
    exec(
        "INSERT INTO Inventory.tbInvMaster (ItemID, ItemName, Description, ClassID) VALUES "
        "('AMOX', 'Amoxicillin', '500 mg capsule', 'A'), ('GAUZE', 'Gauze', '4 x 4 in', 'S')");
    exec(
        "INSERT INTO Build_File.tbCoCompany (AccountNum, Company, Class) VALUES ('EMP-A', 'Staff Account', "
        "'S')");
    exec(
        "INSERT INTO Patient_Data.tbOutPatient (IDNum, HospNum, AdmDate, AccountNum) VALUES "
        "('26100101B', 'H2', ?, 'EMP-A')",
        {on(2, 20, 8)});
    const QString ip = QStringLiteral("26100001"), op = QStringLiteral("26100101B");
    const QString amox = QStringLiteral("AMOX"), gauze = QStringLiteral("GAUZE");
    for (const Line& l : {
             Line(ip, "H1", amox, on(2, 10), "C1", 10, 100),
             Line(ip, "H1", gauze, on(2, 11), "C1", 2, 30),
             Line(ip, "H1", amox, on(2, 12), "C1", 2, 20).returned("CM1"),
             Line(op, "H2", amox, on(2, 20), "C2", 3, 36).outPatient().chargedTo("EMP-A").discounted(4),
             Line(ip, "H1", amox, on(3, 2), "C3", 5, 50),
             Line(ip, "H1", amox, on(3, 3), "C3", 1, 10).adjusted("AS1"),
         })
        reportdata::addLine(c, l);
    const char* assessment =
        "INSERT INTO Billing.tbCashAssessment (RefNum, RevenueID, ItemID, Quantity, Amount, Discount, "
        "AssessDate, Status, ORNumber, PaidDate) VALUES (?, 'PH', ?, ?, ?, ?, ?, ?, ?, ?)";
    const QVariant none;
    exec(assessment, {"PHA1", "AMOX", 4, 40, 0, on(2, 21), none, "OR1", on(2, 21, 10)});
    exec(assessment, {"PHA1", "GAUZE", 1, 10, 5, on(2, 21), none, "OR1", on(2, 21, 10)});
    exec(assessment, {"PHA2", "AMOX", 2, 25, 0, on(3, 4), none, "OR2", on(3, 4, 10)});
    exec(assessment, {"PHA3", "AMOX", 1, 12, 0, on(3, 5), "R", none, none});
    exec(assessment, {"PHA4", "AMOX", 1, 12, 0, on(3, 5), none, none, none});
}

const QStringList kFebruary{"IN-PATIENT|Medicines|1|100.00|20.00|0.00|0.00|80.00",
                            "IN-PATIENT|Medical Supplies|1|30.00|0.00|0.00|0.00|30.00",
                            "OUT-PATIENT|Medicines|1|40.00|0.00|0.00|4.00|36.00",
                            "CASH SALES|Counter Assessments|1|55.00|0.00|0.00|5.00|50.00"};
const QStringList kFebruaryAccounts{
    "CHARGE ACCOUNTS (INCLUDED ABOVE)|Staff Account|1|40.00|0.00|0.00|4.00|36.00"};
const QStringList kMarch{"IN-PATIENT|Medicines|1|50.00|0.00|10.00|0.00|40.00",
                         "CASH SALES|Counter Assessments|1|25.00|0.00|0.00|0.00|25.00"};

// The summary rows a workstation prepared, as
// "section|category|documents|gross|returns|adjustments|discount|net".
QStringList summaryRows(db::Connection& c) {
    QStringList out;
    for (db::Recordset rs = c.call(QStringLiteral("Inventory.dbo.Pharma_IncomeSummaryReport")); !rs.eof();
         rs.moveNext()) {
        QStringList row{rs.text(QStringLiteral("Section")), rs.text(QStringLiteral("Category")),
                        rs.text(QStringLiteral("Documents"))};
        for (const char* money : {"Gross", "Returns", "Adjustments", "Discount", "Net"})
            row << QString::number(rs.field(QLatin1String(money)).toDouble(), 'f', 2);
        out << row.join(QLatin1Char('|'));
    }
    return out;
}

// What Generate showed: the report window's properties at the time, its
// printout and whether the pointer was still the hourglass.
struct Generated {
    reportwindow::Shown shown;
    bool shown_ = false;
    qint16 number = 0;
    QString start, end;
    qint16 reportType = -1;
    bool hourglass = false;
};

// Opens the dialog for the income summary as the menu entry does, chooses
// the period and the format, and generates.
// A failure is expected: no report is shown (the test's own Messages
// answer the boxes).
Generated generate(const QString& spool, const QDate& from, const QDate& to, bool newFormat = true,
                   bool failing = false) {
    reportwindow::clearSpool(spool);
    frmView::instance().ReportType = -1;
    Generated g;
    std::optional<Messages> none;
    if (!failing) none.emplace();
    Modals modals;
    modals.on(QStringLiteral("frmReportsRange"), [&](ui::Form& f) {
        f.control<QDateEdit>(QStringLiteral("dpStartDate"))->setDate(from);
        f.control<QDateEdit>(QStringLiteral("dpEndDate"))->setDate(to);
        if (!newFormat) click(f, QStringLiteral("chkType"));
        click(f, QStringLiteral("cmdGenerate"));
        f.Unload();
    });
    if (!failing) {
        auto hands = reportwindow::readAndPrint(g.shown);
        modals.on(QStringLiteral("frmView"), [&g, hands](ui::Form& f) {
            g.shown_ = true;
            g.hourglass = QApplication::overrideCursor() != nullptr;
            const frmView& v = static_cast<frmView&>(f);
            g.number = v.WhatReport;
            g.start = v.StartDate;
            g.end = v.EndDate;
            g.reportType = v.ReportType;
            hands(f);
        });
    }
    reportdialogs::open(QStringLiteral("frmReportsRange"), {{QStringLiteral("ReportType"), 1}});
    [&] {
        VERIFY_MODALS(modals);
        if (none) VERIFY_MESSAGES(*none);
    }();
    reportwindow::readPrintout(g.shown, spool, g.number);
    return g;
}

}  // namespace

class TestIncomeSummary : public DbTestCase {
    Q_OBJECT

    void prepare() override { fill(c()); }
    void finishing() override { mdlMain::gClientName.clear(); }

private Q_SLOTS:
    // Each client's preparation through the dialog: the rows it leaves for
    // this workstation and the report that prints them.
    void generateByClient_data() {
        QTest::addColumn<QString>("client");
        QTest::addColumn<bool>("newFormat");
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("reportType");  // -1: not set
        QTest::addColumn<bool>("hourglass");  // still while the report is shown
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("printed");
        QTest::newRow("new format") << "" << true << 6 << 1 << true << kFebruary
                                    << QStringList{"Total IN-PATIENT 2 130.00 20.00 0.00 0.00 110.00",
                                                   "TOTAL INCOME 4 225.00 20.00 0.00 9.00 196.00"};
        QTest::newRow("old format") << "" << false << 6 << 0 << true << kFebruary
                                    << QStringList{"TOTAL INCOME 196.00"};
        QTest::newRow("QIV") << "QIV" << false << 6 << -1 << false << kFebruary + kFebruaryAccounts
                             << QStringList{"GROSS INCOME 225.00", "NET INCOME 196.00"};
        QTest::newRow("KVLH") << "KVLH" << true << 61 << 1 << false << kFebruary
                              << QStringList{"GROSS INCOME 225.00", "NET INCOME 196.00"};
        QTest::newRow("NQBTZ") << "NQBTZ" << false << 61 << 0 << false << kFebruary
                               << QStringList{"GROSS INCOME 225.00", "NET INCOME 196.00"};
    }

    void generateByClient() {
        QFETCH(QString, client);
        QFETCH(bool, newFormat);
        QFETCH(int, number);
        QFETCH(int, reportType);
        QFETCH(bool, hourglass);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, printed);
        mdlMain::gClientName = client;
        const Generated g = generate(tdb->spoolFolder(), QDate(2026, 2, 1), QDate(2026, 2, 28), newFormat);
        QCOMPARE(summaryRows(c()), rows);
        QVERIFY(g.shown_);
        QCOMPARE(int(g.number), number);
        QCOMPARE(g.start, QStringLiteral("02/01/2026"));
        QCOMPARE(g.end, QStringLiteral("02/28/2026"));
        QCOMPARE(int(g.reportType), reportType);
        QCOMPARE(g.hourglass, hourglass);
        QVERIFY(!QApplication::overrideCursor());
        for (const QString& e : printed)
            QVERIFY2(g.shown.printed.contains(e),
                     qPrintable(QStringLiteral("\"%1\" not printed in:\n%2").arg(e, g.shown.printed)));
    }

    // Another period replaces the summary; an ending day before the
    // starting one is passed on and prepares nothing.
    void eachGenerateStartsAfresh() {
        generate(tdb->spoolFolder(), QDate(2026, 2, 1), QDate(2026, 2, 28));
        const Generated march = generate(tdb->spoolFolder(), QDate(2026, 3, 1), QDate(2026, 3, 9));
        QCOMPARE(summaryRows(c()), kMarch);
        QVERIFY2(march.shown.printed.contains(QStringLiteral("TOTAL INCOME 2 75.00 0.00 -10.00 0.00 65.00")),
                 qPrintable(march.shown.printed));
        const Generated backwards = generate(tdb->spoolFolder(), QDate(2026, 3, 9), QDate(2026, 3, 1));
        QCOMPARE(backwards.start, QStringLiteral("03/09/2026"));
        QCOMPARE(backwards.end, QStringLiteral("03/01/2026"));
        QCOMPARE(summaryRows(c()), QStringList());
    }

    // A preparation that fails half-way leaves the summary prepared before,
    // tells the user and shows no report.
    void aFailureLeavesTheSummaryBefore() {
        generate(tdb->spoolFolder(), QDate(2026, 2, 1), QDate(2026, 2, 28));
        // The loader, which runs after both clearing procedures, fails.
        db::ProcedureRegistry::add(
            QStringLiteral("Inventory.dbo.PharmaIncomeSummary_Load"), [](db::ProcCall&) {
                throw AppError(QString(), QStringLiteral("The server closed the connection."));
            });
        Messages messages;
        messages.expect(QStringLiteral("The server closed the connection."), ui::vbCritical,
                        ui::programTitle());
        const Generated g = generate(tdb->spoolFolder(), QDate(2026, 3, 1), QDate(2026, 3, 9), true, true);
        VERIFY_MESSAGES(messages);
        QVERIFY(!g.shown_);
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(summaryRows(c()), kFebruary);
    }

    // Two workstations prepare different periods at the same time, each on
    // a connection of its own: each one's summary is always its own period,
    // never rows of the other's.
    void twoWorkstationsAtOnce() {
        const db::ConnectionSettings settings = tdb->settings();
        const QString february = QStringLiteral("02/01/2026"), endOfFebruary = QStringLiteral("02/28/2026");
        // Every spelling of the procedures is resolved once before the
        // workstations start.
        reportdialogs::PrepareIncomeSummary(c(), QString(), february, endOfFebruary);
        QCOMPARE(summaryRows(c()), kFebruary);

        constexpr int kRuns = 8;
        QSemaphore ready;
        QSemaphore go;
        QStringList satelliteFaults;
        QString satelliteError;
        std::unique_ptr<QThread> satellite(QThread::create([&] {
            try {
                std::unique_ptr<db::Connection> other = db::Connection::open(settings);
                other->setHostId(QStringLiteral("PHARM-SAT-01"));
                ready.release();
                go.acquire();
                for (int run = 0; run < kRuns; ++run) {
                    reportdialogs::PrepareIncomeSummary(*other, QString(), QStringLiteral("03/01/2026"),
                                                        QStringLiteral("03/09/2026"));
                    const QStringList rows = summaryRows(*other);
                    if (rows != kMarch) satelliteFaults << rows.join(QLatin1Char(';'));
                }
            } catch (const AppError& e) {
                satelliteError = e.description();
                ready.release();
            }
        }));
        satellite->start();
        ready.acquire();
        go.release();
        QStringList mainFaults;
        for (int run = 0; run < kRuns; ++run) {
            reportdialogs::PrepareIncomeSummary(c(), QString(), february, endOfFebruary);
            const QStringList rows = summaryRows(c());
            if (rows != kFebruary) mainFaults << rows.join(QLatin1Char(';'));
        }
        satellite->wait();
        QVERIFY2(satelliteError.isEmpty(), qPrintable(satelliteError));
        QVERIFY2(mainFaults.isEmpty(), qPrintable(mainFaults.join(QLatin1Char('\n'))));
        QVERIFY2(satelliteFaults.isEmpty(), qPrintable(satelliteFaults.join(QLatin1Char('\n'))));
        QCOMPARE(summaryRows(c()), kFebruary);
        QCOMPARE(c().scalar(QStringLiteral(
                                "SELECT COUNT(*) FROM Inventory.tbPharmaIncomeSummary WHERE HostID = ?"),
                            {QStringLiteral("PHARM-SAT-01")})
                     .toInt(),
                 kMarch.size());
    }
};

PHARMACY_TEST_MAIN(TestIncomeSummary)
#include "tst_incomesummary.moc"
