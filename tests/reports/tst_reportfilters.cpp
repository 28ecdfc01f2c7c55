// The filters a report's caller may leave empty (one drug, one card, one
// shift; empty for all), on the demo hospital: every report file that has
// one prints the same pages as the same file with the filter written
// "COALESCE(?, '') = '' OR ...", given and left empty; and the selective
// ones read the period's lines through the index that serves them.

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

    db::Connection& c() { return db_.connection(); }

    QString pages(const QString& path, const QStringList& filters, const QString& parameter,
                  const QString& value) {
        auto r = reports::Application(c()).OpenReport(path);
        fillTheRest(*r, filters);
        if (!parameter.isEmpty()) r->parameter(parameter).SetCurrentValue(value);
        return r->document().text();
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

    // One drug's or one card's lines of a period are found through the index
    // on the drug or the card, not among all the period's lines.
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
};

PHARMACY_TEST_MAIN(TestReportFilters)
#include "tst_reportfilters.moc"
