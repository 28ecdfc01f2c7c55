// The filters a report's caller may leave empty (one drug, one card, one
// shift; empty for all), on the demo hospital: every report file that has
// one prints the same pages as the same file with the filter written
// "COALESCE(?, '') = '' OR ...", given and left empty; and the selective
// ones (a drug, a card, a dispenser, a business class) read the period's
// lines through the index that serves them.  The returns of a month, on a
// small fixture: what the report counts, read through the returns' own
// index.  The cash sales of a period, with a receipt's
// replacements and credit advices, on a small fixture: what each cash-sales
// report counts, and the indexes it reads them through.

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

#include "platform/reports/Report.h"
#include "tests/support/Printouts.h"
#include "tests/support/TestSupport.h"

using testsupport::TestDatabase;

namespace {

QString reportsFolder() {
    return qEnvironmentVariable("PHARMACY_REPORTS_DIR");
}

QString readFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(f.readAll());
}

const QRegularExpression& optionalPart() {
    static const QRegularExpression re(
        QStringLiteral("<optional parameter=\"([^\"]+)\">\\s*AND (.*?)\\s*</optional>"),
        QRegularExpression::DotMatchesEverythingOption);
    return re;
}

// The report files (client folders included) with an optional part.
QStringList filesWithFilters() {
    QStringList out;
    for (QDirIterator it(reportsFolder(), {QStringLiteral("*.rpt")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        if (readFile(path).contains(QLatin1String("<optional "))) out << path;
    }
    out.sort();
    return out;
}

// The value each filter is tried with: lines of the demo's March match it,
// others do not.
QStringList filterValues(const QString& parameter) {
    if (parameter.contains(QLatin1String("SHIFT"))) return {QStringLiteral("1"), QStringLiteral("2")};
    if (parameter.contains(QLatin1String("ITEMID"))) return {QStringLiteral("AMOX500")};
    if (parameter == QLatin1String("@CARDNUM")) return {QStringLiteral("DC-000123")};
    if (parameter == QLatin1String("@CARDTYPEID")) return {QStringLiteral("1")};
    return {QStringLiteral("no value tried for this filter")};
}

// The demo's March, its location 20 and its pharmacist, as the report
// windows give them.
void fillTheRest(reports::Report& r, const QStringList& filters) {
    for (reports::ParameterField& p : r.ParameterFields()) {
        const QString name = p.ParameterFieldName();
        if (filters.contains(name)) continue;
        if (p.type() == reports::ParamType::Date)
            p.SetCurrentValue(name.contains(QLatin1String("START")) ? QStringLiteral("03/01/2026")
                              : name.contains(QLatin1String("END")) ? QStringLiteral("03/31/2026")
                                                                    : QStringLiteral("03/09/2026"));
        else if (name == QLatin1String("@LOCATIONID"))
            p.SetCurrentValue(QStringLiteral("20"));
        else if (name == QLatin1String("@USERID") || name == QLatin1String("@STRDISPENSERCODE"))
            p.SetCurrentValue(QStringLiteral("1001"));
    }
}

}  // namespace

class TestReportFilters : public QObject {
    Q_OBJECT
    TestDatabase db_;
    QTemporaryDir older_;
    bool soldForCash_ = false;

    db::Connection& c() { return db_.connection(); }

    QString pages(const QString& path, const QStringList& filters, const QString& parameter,
                  const QString& value) {
        auto r = reports::Application(c()).OpenReport(path);
        fillTheRest(*r, filters);
        if (!parameter.isEmpty()) r->parameter(parameter).SetCurrentValue(value);
        return r->document().text();
    }

    void sellForCash() {
        if (soldForCash_) return;
        soldForCash_ = true;
        const auto at = [](int day, int hour) { return QDateTime(QDate(2025, 6, day), QTime(hour, 0)); };
        const auto cardLine = [&](const QString& receipt, const char* item, double quantity, double amount,
                                  const QDateTime& when) {
            c().execute(QStringLiteral("INSERT INTO Inventory.tbInvStockcard (HospNum, IdNum, CashIDnum, ItemID, "
                                       "TransDate, RefNum, Quantity, Amount, UserID, LocationID, Shift, "
                                       "PatientType) VALUES ('CASH', 'CASH', 'CASH', ?, ?, ?, ?, ?, '1001', '20', "
                                       "1, 'O')"),
                        {QString::fromLatin1(item), when, receipt, quantity, amount});
        };
        const auto sell = [&](const QString& receipt, const char* item, double quantity, double amount,
                              const QDateTime& when) {
            cardLine(receipt, item, quantity, amount, when);
            c().execute(QStringLiteral("INSERT INTO Inventory.tbPharmaCashStockCard (StockCardID, CISlip, "
                                       "InvoiceRef, ItemID, Quantity, Amount, Discount, PatientName, Shift, "
                                       "TransDate) SELECT MAX(StockCardID), ?, 'PH9', ?, ?, ?, 0, 'Buyer', 1, ? "
                                       "FROM Inventory.tbInvStockcard WHERE RefNum = ?"),
                        {receipt, QString::fromLatin1(item), quantity, amount, when, receipt});
        };
        // The sold line comes back negated and another item goes out in its
        // place, under the receipt.
        const auto replace = [&](const QString& receipt, const char* item, double quantity, double amount,
                                 const QDateTime& when) {
            c().execute(QStringLiteral("UPDATE Inventory.tbPharmaCashStockCard SET QtyReturned = Quantity "
                                       "WHERE CISlip = ? AND ItemID = 'PARA500'"),
                        {receipt});
            const db::Recordset sold = c().query(
                QStringLiteral("SELECT Quantity, Amount FROM Inventory.tbPharmaCashStockCard WHERE CISlip = ? "
                               "AND ItemID = 'PARA500'"),
                {receipt});
            cardLine(receipt, "PARA500", -sold.number(QStringLiteral("Quantity")),
                     -sold.number(QStringLiteral("Amount")), when);
            cardLine(receipt, item, quantity, amount, when);
        };
        const QString a = QStringLiteral("OR-A"), b = QStringLiteral("OR-B"), cc = QStringLiteral("OR-C");
        sell(a, "PARA500", 2, 10, at(11, 9));
        replace(a, "AMOX500", 1, 9, at(12, 10));
        sell(b, "PARA500", 4, 20, at(13, 10));
        sell(b, "AMOX500", 3, 27, at(13, 10));
        c().execute(QStringLiteral("UPDATE Inventory.tbPharmaCashStockCard SET QtyReturned = 1 WHERE CISlip = ? "
                                   "AND ItemID = 'AMOX500'"),
                    {b});
        c().execute(QStringLiteral("INSERT INTO Billing.tbCashCreditAdvise (DeptCode, AdviseNo, ORNumber, Payee, "
                                   "ItemID, UnitPrice, Quantity, Amount, UserID, CashLineID, TransDate) SELECT "
                                   "'PH', 'PH9', CISlip, PatientName, ItemID, 9, 1, 9, '1001', CashLineID, ? "
                                   "FROM Inventory.tbPharmaCashStockCard WHERE CISlip = ? AND ItemID = 'AMOX500'"),
                    {at(13, 15), b});
        replace(b, "AMOX500", 2, 18, at(14, 9));
        sell(cc, "PARA500", 1, 5, at(12, 11));
    }

private Q_SLOTS:
    void initTestCase() {
        db_.reset();
        db_.loadDemo();
    }

    void sameAsTheFilterWrittenOut_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("filters");
        QTest::addColumn<QString>("parameter");  // the filter given; "" none
        QTest::addColumn<QString>("value");
        const QStringList files = filesWithFilters();
        // Every file that had such a filter reads it so.
        QVERIFY2(files.size() >= 17, qPrintable(files.join(QLatin1Char('\n'))));
        for (const QString& path : files) {
            QStringList filters;
            for (auto m = optionalPart().globalMatch(readFile(path)); m.hasNext();)
                filters << m.next().captured(1);
            filters.removeDuplicates();
            const QString name = QDir(reportsFolder()).relativeFilePath(path);
            QTest::newRow(qPrintable(name + QStringLiteral(", none given")))
                << path << filters << QString() << QString();
            for (const QString& f : filters)
                for (const QString& v : filterValues(f))
                    QTest::newRow(qPrintable(QStringLiteral("%1, %2 %3").arg(name, f, v)))
                        << path << filters << f << v;
        }
    }

    void sameAsTheFilterWrittenOut() {
        QFETCH(QString, path);
        QFETCH(QStringList, filters);
        QFETCH(QString, parameter);
        QFETCH(QString, value);
        QString text = readFile(path);
        text.replace(optionalPart(), QStringLiteral("<![CDATA[ AND (COALESCE({?\\1}, '') = '' OR \\2) ]]>"));
        QVERIFY(!text.contains(QLatin1String("<optional")));
        const QString written = testsupport::writeTextFile(older_.path(), QFileInfo(path).fileName(), text);
        const QString shown = pages(path, filters, parameter, value);
        QCOMPARE(shown, pages(written, filters, parameter, value));
        if (!parameter.isEmpty()) QVERIFY(shown != pages(path, filters, QString(), QString()));
    }

    // One drug's, one dispenser's, one card's or one business class's lines
    // of a period are found through the index on the drug, the dispenser,
    // the card or the company, not among all the period's lines.
    void selectiveFiltersReadThroughTheirIndex_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("parameter");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("schema");
        QTest::addColumn<QStringList>("indexes");  // any of them
        for (const char* file :
             {"DrugConsumptionReportZJV.rpt", "DistributionReport.rpt", "DistributionReportLogbook.rpt"})
            QTest::newRow(file) << file
                                << (QLatin1String(file).startsWith(QLatin1String("Drug")) ? "@ITEMID"
                                                                                          : "@STRITEMID")
                                << "AMOX500"
                                << "Inventory" << QStringList{"ix_tbInvStockcard_6"};
        QTest::newRow("PostedByDispenser.rpt") << "PostedByDispenser.rpt"
                                               << "@STRDISPENSERCODE"
                                               << "1001"
                                               << "Inventory" << QStringList{"ix_tbInvStockcard_7"};
        QTest::newRow("DrugDistributionReport_User.rpt")
            << "DrugDistributionReport_User.rpt"
            << "@USERID"
            << "1001"
            << "Inventory" << QStringList{"ix_tbInvStockcard_7"};
        // The class's companies first, then their lines by the company and
        // the day.
        QTest::newRow("EmployeeMedBC_Summary.rpt")
            << "EmployeeMedBC_Summary.rpt"
            << "@BUSINESSCLASS"
            << "01"
            << "Build_File" << QStringList{"ix_tbCoCompany_2"};
        // The card lines' own index, or the one of a card's purchases of an
        // item, where the server finds that one cheaper.
        QTest::newRow("CardDiscountReport.rpt")
            << "CardDiscountReport.rpt"
            << "@CARDNUM"
            << "DC-000123"
            << "Billing" << QStringList{"ix_tbCashAssessment_8", "ix_tbCashAssessment_2"};
    }

    void selectiveFiltersReadThroughTheirIndex() {
        QFETCH(QString, file);
        QFETCH(QString, parameter);
        QFETCH(QString, value);
        QFETCH(QString, schema);
        QFETCH(QStringList, indexes);
        auto r = reports::Application(c()).OpenReport(QDir(reportsFolder()).filePath(file));
        fillTheRest(*r, {parameter});
        r->parameter(parameter).SetCurrentValue(value);
        const reports::Report::Statement s = r->statement();
        QVERIFY2(std::any_of(indexes.begin(), indexes.end(),
                             [&](const QString& index) {
                                 return testsupport::readsIndex(c(), s.sql, s.values, schema, index);
                             }),
                 qPrintable(s.sql));
    }

    // The returns of May 2025 at location 20, among lines around them that
    // are not: counted item by item, read through the returns' own index.
    void returnsOfAMonth() {
        const auto line = [&](const char* item, const QDateTime& when, const QVariant& docKind,
                              const char* location, const char* memo, const char* idNum, double quantity,
                              double amount) {
            c().execute(QStringLiteral("INSERT INTO Inventory.tbInvStockcard (HospNum, IdNum, ItemID, TransDate, "
                                       "RefNum, Quantity, Amount, UserID, LocationID, DocKind, CreditMemoNum) "
                                       "VALUES (?, ?, ?, ?, 'PK-RET', ?, ?, '1001', ?, ?, ?)"),
                        {QString::fromLatin1(idNum), QString::fromLatin1(idNum), QString::fromLatin1(item), when,
                         quantity, amount, QString::fromLatin1(location), docKind, QString::fromLatin1(memo)});
        };
        const auto at = [](int month, int day, int hour, int minute = 0) {
            return QDateTime(QDate(2025, month, day), QTime(hour, minute));
        };
        const QVariant charge, returned(2), adjusted(3);
        // Counted: the month's first and last minutes.
        line("AMOX500", at(5, 1, 0), returned, "20", "CM-1", "P1", 2, 18);
        line("AMOX500", at(5, 31, 23, 59), returned, "20", "CM-2", "P2", 1, 9);
        line("PARA500", at(5, 15, 10), returned, "20", "CM-2", "P2", 4, 8);
        // Not: the days around the month, another location, a charge and an
        // adjustment inside it.
        line("AMOX500", at(4, 30, 23, 59), returned, "20", "CM-3", "P3", 5, 45);
        line("AMOX500", at(6, 1, 0), returned, "20", "CM-4", "P4", 6, 54);
        line("AMOX500", at(5, 10, 9), returned, "30", "CM-5", "P5", 7, 63);
        line("AMOX500", at(5, 10, 9), charge, "20", "", "P1", 8, 72);
        line("AMOX500", at(5, 10, 9), adjusted, "20", "AS-1", "P1", 9, 81);
        auto r = reports::Application(c()).OpenReport(
            QDir(reportsFolder()).filePath(QStringLiteral("ListOfMonthlyReturnedItems.rpt")));
        r->parameter(QStringLiteral("@STARTDATE")).SetCurrentValue(QStringLiteral("05/01/2025"));
        r->parameter(QStringLiteral("@ENDDATE")).SetCurrentValue(QStringLiteral("05/31/2025"));
        r->parameter(QStringLiteral("@LOCATIONID")).SetCurrentValue(QStringLiteral("20"));
        const reports::Report::Statement s = r->statement();
        QStringList rows;
        for (db::Recordset rs = c().query(s.sql, s.values); !rs.eof(); rs.moveNext())
            rows << QStringLiteral("%1 %2 %3 %4 %5")
                        .arg(rs.text(QStringLiteral("ItemID")))
                        .arg(rs.number(QStringLiteral("CreditMemos")))
                        .arg(rs.number(QStringLiteral("Patients")))
                        .arg(rs.number(QStringLiteral("Quantity")))
                        .arg(rs.number(QStringLiteral("Amount")));
        // item, credit memos, patients, quantity, amount
        QCOMPARE(rows, (QStringList{QStringLiteral("AMOX500 2 2 3 27"), QStringLiteral("PARA500 1 1 4 8")}));
        QVERIFY2(testsupport::readsIndex(c(), s.sql, s.values, QStringLiteral("Inventory"),
                                         QStringLiteral("ix_tbInvStockcard_8")),
                 qPrintable(s.sql));
    }

    // Three receipts of the counter's transcription sales around June 12
    // and 13, 2025: A sold on the 11th, its line replaced on the 12th; B
    // sold on the 13th, a unit of one line credited that day and its other
    // line replaced on the 14th; C sold on the 12th.  A sale, a replacement
    // and an advice each count on their own day.  Each file reads the
    // shared cash rows of the period through each part's index on the day
    // (and tells a replacement's stock-card lines from a sale's through the
    // sold lines' index): it reads what it counts, not the year's sales.
    // The logbooks, which list some of the lines (and find what came back
    // of them through the receipts' lines), read no more.
    void cashSalesOfAPeriod_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("everyLine");
        for (const char* file : {"CashdailySales.rpt", "CashdailySalesShift.rpt", "CashdailySales_Normal.rpt",
                                 "CashDailySalesSummary.rpt", "CashDailySalesSummary_Normal.rpt",
                                 "MonthlyCashReport.rpt"})
            QTest::newRow(file) << file << true;
        for (const char* file : {"Pharma_SCReport.rpt", "ReportCashPharmacyWithDiscount.rpt"})
            QTest::newRow(file) << file << false;
    }

    void cashSalesOfAPeriod() {
        QFETCH(QString, file);
        QFETCH(bool, everyLine);
        sellForCash();
        auto r = reports::Application(c()).OpenReport(QDir(reportsFolder()).filePath(file));
        for (reports::ParameterField& p : r->ParameterFields())
            if (p.type() == reports::ParamType::Date)
                p.SetCurrentValue(p.ParameterFieldName().toUpper().contains(QLatin1String("START"))
                                      ? QStringLiteral("06/12/2025")
                                      : QStringLiteral("06/13/2025"));
        const reports::Report::Statement s = r->statement();
        // A's replacement -10 + 9, C's 5 and B's 20 + 27 sold, B's advice
        // -9; nothing of A's sale (the day before) nor of B's replacement
        // (the day after).
        double total = 0;
        for (db::Recordset rs = c().query(s.sql, s.values); !rs.eof(); rs.moveNext())
            total += rs.number(QStringLiteral("Amount"));
        if (everyLine) QCOMPARE(total, 42.0);
        // No table read whole (SQLite plans alike at any size, knowing none):
        // the only scans are of the statement's own results (the cash rows x,
        // and in the report by item y, those rows summed by item before the
        // items' names are looked up).
        if (c().dialect().isSQLite()) {
            const db::Recordset plan = c().query(QStringLiteral("EXPLAIN QUERY PLAN ") + s.sql, s.values);
            for (int i = 0; i < plan.recordCount(); ++i) {
                const QString step = plan.value(i, plan.fieldCount() - 1).toString();
                QVERIFY2(!step.startsWith(QLatin1String("SCAN ")) || step == QLatin1String("SCAN o") ||
                             step == QLatin1String("SCAN x") || step == QLatin1String("SCAN y"),
                         qPrintable(step));
            }
        }
        for (const auto& [schema, index] : {std::pair{"Inventory", "ix_tbInvStockcard_9"},
                                            std::pair{"Inventory", "ix_tbPharmaCashStockCard_3"},
                                            std::pair{"Inventory", "ix_tbPharmaCashStockCard_4"},
                                            std::pair{"Billing", "ix_tbCashCreditAdvise_4"}})
            QVERIFY2(testsupport::readsIndex(c(), s.sql, s.values, QString::fromLatin1(schema), QString::fromLatin1(index)),
                     qPrintable(QString::fromLatin1(index) + QLatin1Char('\n') + s.sql));
    }
};

PHARMACY_TEST_MAIN(TestReportFilters)
#include "tst_reportfilters.moc"
