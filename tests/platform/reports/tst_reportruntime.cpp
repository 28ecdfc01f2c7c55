// The report runtime: report files with parameters, groups and totals read
// through the session's connection, printed to the PDF spool, exported as a
// spreadsheet and shown in the viewer; and every way a report can fail
// without printing anything.

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QToolButton>
#include <QTreeWidget>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <tuple>

#include "platform/base/AppError.h"
#include "platform/db/Procedures.h"
#include "platform/reports/Printing.h"
#include "platform/reports/Report.h"
#include "platform/reports/ReportDocument.h"
#include "platform/reports/ReportValues.h"
#include "platform/reports/ReportViewer.h"
#include "platform/reports/TextMeasure.h"
#include "tests/support/Printouts.h"
#include "tests/support/TestSupport.h"

using namespace testsupport;

namespace {

// Lines of three charge slips of one patient, and one line of another.
const char* kLinesReport = R"(<?xml version="1.0" encoding="UTF-8"?>
<report title="Lines by Slip">
  <page size="A4" margin="12"/>
  <font size="9"/>
  <parameters>
    <parameter name="@IDNUM" type="text"/>
    <parameter name="PATIENTNAME" type="text"/>
    <parameter name="TOTALPOSTED" type="number"/>
    <parameter name="@FROMDATE" type="date" default="01/01/2000"/>
    <parameter name="@TODATE" type="date" default="12/31/2099"/>
    <parameter name="COPIES" type="integer" default="1"/>
    <parameter name="UNUSED" type="text" default="as the file says"/>
  </parameters>
  <data>
    <query><![CDATA[
      SELECT Slip, ItemID, ItemName, Quantity, Amount, TransDate
        FROM Inventory.tstReportLines
       WHERE IdNum = {?@IDNUM}
         AND TransDate >= {?@FROMDATE|day} AND TransDate < {?@TODATE|nextday}
       ORDER BY Slip, ItemID
    ]]></query>
  </data>
  <pageHeader>
    <text align="center" bold="yes" size="12">{#TITLE}</text>
    <text align="center">{#COMMENTS}</text>
    <row><cell>Patient: {?@IDNUM} {?PATIENTNAME}</cell><cell align="right">Page {#PAGE} of {#PAGES}</cell></row>
  </pageHeader>
  <columns>
    <column field="ItemID" heading="Code" width="25"/>
    <column field="ItemName" heading="Description"/>
    <column field="Quantity" heading="Qty" width="20" align="right" format="0"/>
    <column field="Amount" heading="Amount" width="30" align="right" format="#,##0.00" sum="yes"/>
  </columns>
  <group field="Slip" tree="Slip {Slip}">
    <header><text bold="yes">Charge slip {Slip} of {TransDate|mm/dd/yyyy} ({count} lines)</text></header>
    <footer><totals label="Slip total"/><rule/></footer>
  </group>
  <reportFooter>
    <totals label="Grand total"/>
    <row><cell>Total posted as given</cell><cell align="right">{?TOTALPOSTED|#,##0.00}</cell></row>
    <text>Unused field: {?UNUSED}; copies {?COPIES}; lines {count}; sum {sum:Amount|0.00}</text>
  </reportFooter>
</report>
)";

// Columns the file makes too narrow for what they print, a shift that may
// be left empty, and (when `noData` is given) a line of its own for a
// patient without lines.
QString narrowReport(const QString& noData) {
    return QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<report title="Narrow">
  <page size="A5" orientation="portrait" margin="10"/>
  <font size="8"/>
  <parameters>
    <parameter name="@IDNUM" type="text"/>
    <parameter name="SHIFT" type="text" blank="All shifts"/>
  </parameters>
  <data>
    <query>SELECT TransDate, Slip, ItemName, Quantity, Amount, Amount AS Returned, Amount AS Adjusted
             FROM Inventory.tstReportLines WHERE IdNum = {?@IDNUM} ORDER BY Slip, ItemID</query>
  </data>
  <pageHeader><text>Shift: {?SHIFT}</text></pageHeader>
  <columns>
    <column field="TransDate" heading="Date" width="8" format="mm/dd/yyyy hh:nn AMPM"/>
    <column field="Slip" heading="Ref. #" width="5"/>
    <column field="ItemName" heading="Description" wrap="yes"/>
    <column field="Returned" heading="Returns" width="6" align="right" format="#,##0.00"/>
    <column field="Adjusted" heading="Adjustments" width="6" align="right" format="#,##0.00"/>
    <column field="Amount" heading="Amount" width="6" align="right" format="#,##0.00" sum="yes"/>
  </columns>
  <reportFooter><totals label="TOTAL"/></reportFooter>
  %1
</report>
)")
        .arg(noData);
}

// Wards and patients on pages of a few lines: both groups repeat their
// heading on the pages they continue on.  {?N} limits the first patient's
// lines, so that a run of N moves every break across the report.
const char* kWardsReport = R"(<?xml version="1.0" encoding="UTF-8"?>
<report title="Wards">
  <page width="100" height="%1" margin="5"/>
  <font size="8"/>
  <parameters><parameter name="N" type="number"/></parameters>
  <data>
    <query>SELECT IdNum, Slip, ItemID, ItemName, Quantity, Amount FROM Inventory.tstReportLines
            WHERE Slip &lt;&gt; 'P1' OR Quantity &lt;= {?N} ORDER BY IdNum, Slip, ItemID</query>
  </data>
  <pageHeader><text>Wards page {#PAGE}</text></pageHeader>
  <columns>
    <column field="ItemID" heading="Code" width="20"/>
    <column field="ItemName" heading="Description"/>
    <column field="Amount" heading="Amount" width="20" align="right" format="#,##0.00" sum="yes"/>
  </columns>
  <group field="IdNum" repeat="yes">
    <header><text bold="yes">Ward {IdNum}</text></header>
    <footer><totals label="Ward total {IdNum}"/></footer>
  </group>
  <group field="Slip" repeat="yes">
    <header><text italic="yes">Patient {Slip}</text></header>
    <footer><totals label="Total {Slip}"/><rule/></footer>
  </group>
  <reportFooter><totals label="Grand total"/></reportFooter>
</report>
)";

// Remarks of patients on small pages: `%1` is the page's height, `%2` the
// wards' group (or nothing).  A remark wraps in its column.
const char* kRemarksReport = R"(<?xml version="1.0" encoding="UTF-8"?>
<report title="Remarks">
  <page width="120" height="%1" margin="6"/>
  <font size="8"/>
  <data>
    <query>SELECT Ward, Patient, Remark, Amount FROM Inventory.tstReportRemarks ORDER BY Ward, Patient</query>
  </data>
  <pageHeader><text>Remarks page {#PAGE} of {#PAGES}</text></pageHeader>
  <columns%3>
    <column field="Patient" heading="Patient" width="16"/>
    <column field="Remark" heading="Remark" wrap="yes"/>
    <column field="Amount" heading="Amount" width="18" align="right" format="#,##0.00" sum="yes"/>
  </columns>
  %2
  <reportFooter><totals label="Grand total"/></reportFooter>
</report>
)";

// A slip of one document (`%1`: its header, in the page header or in the
// group of the document), its total once after its last line.
const char* kSheetsSlip = R"(<?xml version="1.0" encoding="UTF-8"?>
<report title="OFFICIAL RECEIPT">
  <page width="140" height="110" margin="7"/>
  <font size="8"/>
  <parameters><parameter name="REFNUM"/></parameters>
  <data><query>SELECT Slip, ItemID, ItemName, Quantity, Amount FROM Inventory.tstReportLines
                WHERE Slip = {?REFNUM} ORDER BY ItemID</query></data>
  <columns headings="no">
    <column field="ItemID" width="20"/>
    <column field="ItemName" wrap="yes"/>
    <column field="Amount" width="20" align="right" format="#,##0.00" sum="yes"/>
  </columns>
  %1
  <reportFooter><totals label="TOTAL"/><text>Received by: ____________</text></reportFooter>
</report>
)";

// Lines of a drug and from a day, each filter read only when given.
const char* kFiltersReport = R"(<?xml version="1.0" encoding="UTF-8"?>
<report title="Filters">
  <parameters>
    <parameter name="@ITEMID" type="text"/>
    <parameter name="@FROMDATE" type="date"/>
  </parameters>
  <data>
    <query><![CDATA[
      SELECT Slip, ItemID FROM Inventory.tstReportLines
       WHERE Quantity > 0
    ]]><optional parameter="@ITEMID">AND ItemID = {?@ITEMID}</optional>
    <!-- a day, when one is given -->
    <optional parameter="@FROMDATE">
       AND TransDate >= {?@FROMDATE|day}
    </optional><![CDATA[
       ORDER BY Slip, ItemID
    ]]></query>
  </data>
  <columns><column field="Slip"/><column field="ItemID"/></columns>
</report>
)";

QString unzipEntry(const QString& path, const QString& entry) {
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, entry});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The words of a PDF's first page with their boxes, in points from the
// page's top-left corner, as pdftotext reads them back.
QList<std::pair<QString, QRectF>> pdfWords(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-bbox"), QStringLiteral("-l"), QStringLiteral("1"), path, QStringLiteral("-")});
    p.waitForFinished(30000);
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    QList<std::pair<QString, QRectF>> out;
    for (auto m = word.globalMatch(QString::fromUtf8(p.readAllStandardOutput())); m.hasNext();) {
        const QRegularExpressionMatch w = m.next();
        out.append({w.captured(5), QRectF(QPointF(w.captured(1).toDouble(), w.captured(2).toDouble()),
                                          QPointF(w.captured(3).toDouble(), w.captured(4).toDouble()))});
    }
    return out;
}

// What differs between two laid-out pages ("" when nothing): their texts
// with their places, fonts and alignment, their rules and their pictures.
QString pageDifference(const reports::Page& a, const reports::Page& b) {
    if (a.texts.size() != b.texts.size() || a.lines.size() != b.lines.size() ||
        a.images.size() != b.images.size())
        return QStringLiteral("%1/%2/%3 pieces against %4/%5/%6")
            .arg(a.texts.size())
            .arg(a.lines.size())
            .arg(a.images.size())
            .arg(b.texts.size())
            .arg(b.lines.size())
            .arg(b.images.size());
    if (a.bodyTop != b.bodyTop)
        return QStringLiteral("the body begins at %1, not %2").arg(b.bodyTop).arg(a.bodyTop);
    for (int i = 0; i < a.texts.size(); ++i) {
        const reports::TextOp &x = a.texts[i], &y = b.texts[i];
        if (x.text != y.text || x.rect != y.rect || x.flags != y.flags || x.font != y.font ||
            x.lines != y.lines)
            return QStringLiteral("\"%1\" at %2,%3 against \"%4\" at %5,%6")
                .arg(x.text)
                .arg(x.rect.left())
                .arg(x.rect.top())
                .arg(y.text)
                .arg(y.rect.left())
                .arg(y.rect.top());
    }
    for (int i = 0; i < a.lines.size(); ++i)
        if (a.lines[i].line != b.lines[i].line || a.lines[i].weight != b.lines[i].weight)
            return QStringLiteral("rule %1 differs").arg(i);
    for (int i = 0; i < a.images.size(); ++i)
        if (a.images[i].rect != b.images[i].rect || a.images[i].image != b.images[i].image)
            return QStringLiteral("picture %1 differs").arg(i);
    return QString();
}

// The lines of a report in each shape the layout knows, for the tests
// that look at its pages one at a time.
enum class Shape { Slips, Wards, TallRemark, SlipOnSheets, Nothing };

// A viewer on the screen with the controls the tests look at.
struct ShownViewer {
    ShownViewer() {
        viewer.resize(900, 700);
        viewer.show();
    }
    QToolButton* button(const char* name) { return viewer.findChild<QToolButton*>(QLatin1String(name)); }
    // What of a report the viewer still shows; empty when it shows none
    // (no page, group, label, paging or printing, and a page view that
    // draws without one).
    QString shownOfAReport() {
        page->grab();
        if (viewer.pages() || viewer.pageCount() != 0) return QStringLiteral("pages");
        if (!viewer.currentPageText().isEmpty()) return QStringLiteral("a page's text");
        if (tree->topLevelItemCount() != 0 || viewer.groupTreeShown()) return QStringLiteral("groups");
        if (!label->text().isEmpty()) return QStringLiteral("the label ") + label->text();
        for (const char* b :
             {"cmdPrintReport", "cmdFirstPage", "cmdPreviousPage", "cmdNextPage", "cmdLastPage"})
            if (button(b)->isEnabled()) return QLatin1String(b);
        return QString();
    }
    reports::ReportViewer viewer;
    QLabel* label = viewer.findChild<QLabel*>(QStringLiteral("lblPage"));
    QTreeWidget* tree = viewer.findChild<QTreeWidget*>(QStringLiteral("tvwGroupTree"));
    QWidget* page = viewer.findChild<QWidget*>(QStringLiteral("pageView"));
};

// Holds back the counting of a viewer's pages until it is let through (or
// the count is given up), so that a test sees what the viewer shows before
// the count comes; it can make the count fail instead.
class CountGate {
public:
    explicit CountGate(const QString& failure = QString()) {
        reports::PagedDocument::setCountHook([this, failure](const std::atomic<bool>& givenUp) {
            std::unique_lock lock(mutex_);
            ++held_;
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            // Given up is not announced: it is looked at now and then.
            while (!open_ && !givenUp && std::chrono::steady_clock::now() < until)
                opened_.wait_for(lock, std::chrono::milliseconds(2));
            sawGivenUp_ = sawGivenUp_ || givenUp;
            if (!failure.isEmpty()) throw AppError(QString(), failure);
        });
    }
    ~CountGate() {
        open();
        QThreadPool::globalInstance()->waitForDone(20000);
        reports::PagedDocument::setCountHook({});
    }
    void open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        opened_.notify_all();
    }
    // How many counts came to the gate; whether one saw itself given up.
    int held() {
        std::lock_guard lock(mutex_);
        return held_;
    }
    // Waits (without serving events: a page that prints the number of
    // pages would wait for the count to be drawn) until `n` counts came.
    bool waitHeld(int n) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (held() < n && std::chrono::steady_clock::now() < until) std::this_thread::yield();
        return held() >= n;
    }
    bool sawGivenUp() {
        std::lock_guard lock(mutex_);
        return sawGivenUp_;
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
    int held_ = 0;
    bool sawGivenUp_ = false;
};

}  // namespace

Q_DECLARE_METATYPE(Shape)

class TestReportRuntime : public QObject {
    Q_OBJECT

private:
    TestDatabase db_;
    QTemporaryDir reports_;
    QString linesPath_;

    db::Connection& c() { return db_.connection(); }

    void addLine(const QString& idnum, const QString& slip, const QString& item, const QString& name,
                 double qty, double amount, const QDateTime& when) {
        c().execute(
            QStringLiteral("INSERT INTO Inventory.tstReportLines (IdNum, Slip, ItemID, ItemName, Quantity, "
                           "Amount, TransDate) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {idnum, slip, item, name, qty, amount, when});
    }

    // Twelve slips of twelve lines for patient 0000123, 1.50 each.
    void addTwelveSlips(const QDateTime& when) {
        for (int slip = 1; slip <= 12; ++slip)
            for (int i = 0; i < 12; ++i)
                addLine(QStringLiteral("0000123"), QStringLiteral("C%1").arg(slip, 4, 10, QLatin1Char('0')),
                        QStringLiteral("IT%1").arg(i, 3, 10, QLatin1Char('0')),
                        QStringLiteral("Item %1").arg(i), 1, 1.5, when);
    }

    std::unique_ptr<reports::Report> open(const QString& path) {
        return reports::Application(c()).OpenReport(path);
    }

    // Lines by charge slip with the slips' totals and the report's, read
    // from the fields Slip, Code, Name, Amount and TransDate.
    reports::ReportDefinition linesBySlip() {
        const QString path =
            writeTextFile(reports_.path(), QStringLiteral("LinesBySlip.rpt"), QStringLiteral(R"(
<report title="Lines by slip">
  <page size="A4" margin="12"/>
  <font size="8"/>
  <data><query>SELECT Slip, Code, Name, Amount, TransDate FROM Inventory.tstReportLines</query></data>
  <columns>
    <column field="TransDate" heading="Date" width="30" format="mm/dd/yyyy hh:nn AMPM"/>
    <column field="Code" heading="Code" width="20"/>
    <column field="Name" heading="Description" wrap="yes"/>
    <column field="Amount" heading="Amount" width="26" align="right" format="#,##0.00" sum="yes"/>
  </columns>
  <group field="Slip">
    <header><text bold="yes">Slip {Slip}</text></header>
    <footer><totals label="Slip total"/></footer>
  </group>
  <reportFooter><totals label="Grand total"/></reportFooter>
</report>)"));
        return reports::ReportDefinition::load(path);
    }

    void clearSpool() {
        QDir spool(db_.spoolFolder());
        for (const QString& f : spooledPdfs(db_.spoolFolder())) spool.remove(f);
    }

    // Compares `doc` with `whole`: every page's print, the group tree, the
    // spreadsheet's rows and the columns' widths.
    void sameDocument(const reports::Document& doc, const reports::Document& whole) {
        QCOMPARE(doc.pageCount(), whole.pageCount());
        for (int p = 0; p < whole.pageCount(); ++p) {
            const QString difference = pageDifference(whole.pages[p], doc.pages[p]);
            QVERIFY2(difference.isEmpty(),
                     qPrintable(QStringLiteral("page %1: %2").arg(p + 1).arg(difference)));
        }
        QCOMPARE(doc.groupTree.size(), whole.groupTree.size());
        for (int i = 0; i < whole.groupTree.size(); ++i) {
            QCOMPARE(doc.groupTree[i].label, whole.groupTree[i].label);
            QCOMPARE(doc.groupTree[i].page, whole.groupTree[i].page);
        }
        QCOMPARE(doc.sheet.size(), whole.sheet.size());
        for (int i = 0; i < whole.sheet.size(); ++i) {
            QCOMPARE(doc.sheet[i].kind, whole.sheet[i].kind);
            QCOMPARE(doc.sheet[i].cells, whole.sheet[i].cells);
            QCOMPARE(doc.sheet[i].formats, whole.sheet[i].formats);
        }
        QCOMPARE(doc.sheetColumnWidths, whole.sheetColumnWidths);
    }

private slots:
    void initTestCase() {
        db_.owner().execute(
            QStringLiteral("CREATE TABLE Inventory.tstReportLines (IdNum VARCHAR(10), Slip VARCHAR(10), "
                           "ItemID VARCHAR(10), ItemName VARCHAR(80), Quantity DOUBLE PRECISION, Amount "
                           "NUMERIC(19,4), TransDate TIMESTAMP)"));
        db_.owner().execute(
            QStringLiteral("CREATE TABLE Inventory.tstReportRemarks (Ward VARCHAR(10), Patient VARCHAR(10), "
                           "Remark TEXT, Amount NUMERIC(19,4))"));
        db_.owner().execute(
            QStringLiteral("CREATE TABLE Inventory.tstReportLongLines (IdNum VARCHAR(10), Slip VARCHAR(10), "
                           "ItemID VARCHAR(10), ItemName TEXT, Quantity DOUBLE PRECISION, Amount "
                           "NUMERIC(19,4), TransDate TIMESTAMP)"));
        linesPath_ =
            writeTextFile(reports_.path(), QStringLiteral("Lines.rpt"), QString::fromUtf8(kLinesReport));
    }

    void init() {
        c().execute(QStringLiteral("DELETE FROM Inventory.tstReportLines"));
        clearSpool();
        const QDateTime d1(QDate(2026, 3, 2), QTime(9, 30)), d2(QDate(2026, 3, 5), QTime(14, 5));
        addLine(QStringLiteral("0000123"), QStringLiteral("C0001"), QStringLiteral("PARA500"),
                QStringLiteral("Paracetamol 500 mg tablet"), 10, 25.5, d1);
        addLine(QStringLiteral("0000123"), QStringLiteral("C0001"), QStringLiteral("AMOX500"),
                QStringLiteral("Amoxicillin 500 mg capsule"), 21, 210, d1);
        addLine(QStringLiteral("0000123"), QStringLiteral("C0002"), QStringLiteral("NSS1L"),
                QStringLiteral("Sodium chloride 0.9% 1 L"), 2, 180.25, d2);
        addLine(QStringLiteral("0000999"), QStringLiteral("C0003"), QStringLiteral("PARA500"),
                QStringLiteral("Paracetamol 500 mg tablet"), 4, 10.2, d2);
    }

    // A report with parameters, groups and totals, printed to the spool
    // folder: the PDF holds the groups, the totals and the values given.
    void printsGroupsAndTotalsToThePdfSpool() {
        auto r = open(linesPath_);
        r->parameter(QStringLiteral("@IDNUM")).SetCurrentValue(QStringLiteral("0000123"));
        r->parameter(QStringLiteral("PATIENTNAME")).SetCurrentValue(QStringLiteral("DELA CRUZ, JUAN"));
        r->parameter(QStringLiteral("TOTALPOSTED")).SetCurrentValue(415.75);
        r->ReportTitle = QStringLiteral("San Isidro General Hospital");
        r->ReportComments = QStringLiteral("Manila");
        r->PrintOut();

        const QStringList files = spooledPdfs(db_.spoolFolder());
        QCOMPARE(files.size(), 1);
        QVERIFY(files.first().startsWith(QLatin1String("Lines.")));
        QCOMPARE(r->lastSpoolFile(), QDir(db_.spoolFolder()).filePath(files.first()));
        QCOMPARE(pdfPages(r->lastSpoolFile()), 1);
        const QString text = pdfText(r->lastSpoolFile()).simplified();
        for (const char* expected :
             {"San Isidro General Hospital", "Manila", "Patient: 0000123 DELA CRUZ, JUAN", "Page 1 of 1",
              "Code Description Qty Amount", "Charge slip C0001 of 03/02/2026 (2 lines)",
              "AMOX500 Amoxicillin 500 mg capsule 21 210.00", "PARA500 Paracetamol 500 mg tablet 10 25.50",
              "Slip total 235.50", "Charge slip C0002 of 03/05/2026 (1 lines)", "Slip total 180.25",
              "Grand total 415.75", "Total posted as given 415.75",
              "Unused field: as the file says; copies 1; lines 3; sum 415.75"})
            QVERIFY2(text.contains(QLatin1String(expected)),
                     qPrintable(QStringLiteral("%1\n--- in ---\n%2").arg(QLatin1String(expected), text)));
        QVERIFY(!text.contains(QLatin1String("C0003")));  // the other patient's slip
        // Rows within a slip come in the query's order.
        QVERIFY(text.indexOf(QLatin1String("AMOX500")) < text.indexOf(QLatin1String("PARA500")));
    }

    // A column is widened to what it prints, taking the room from the
    // wrapping description: dates whole, headings apart, totals whole; an
    // empty shift prints as every shift.
    void columnsFitWhatTheyPrint() {
        const QString path = writeTextFile(reports_.path(), QStringLiteral("Narrow.rpt"), narrowReport({}));
        auto r = open(path);
        r->parameter(QStringLiteral("@IDNUM")).SetCurrentValue(QStringLiteral("0000123"));
        r->PrintOut();
        const QString page = pdfText(r->lastSpoolFile());
        QVERIFY2(!page.contains(QChar(0x2026)), qPrintable(page));
        for (const char* whole :
             {"03/02/2026 09:30 AM", "03/05/2026 02:05 PM", "C0001", "415.75", "Shift: All shifts"})
            QVERIFY2(page.contains(QLatin1String(whole)),
                     qPrintable(QLatin1String(whole) + QLatin1Char('\n') + page));
        static const QRegularExpression apart(
            QStringLiteral("Date +Ref\\. # +Description +Returns +Adjustments +Amount"));
        QVERIFY2(apart.match(page).hasMatch(), qPrintable(page));
        // Values of neighbouring columns stay apart as well.
        QVERIFY2(page.contains(QRegularExpression(QStringLiteral("09:30 AM +C0001"))), qPrintable(page));

        r->parameter(QStringLiteral("SHIFT")).SetCurrentValue(QStringLiteral("2"));
        clearSpool();
        r->PrintOut();
        QVERIFY(pdfText(r->lastSpoolFile()).contains(QLatin1String("Shift: 2")));
    }

    // Each value prints as its column shows it, the same in the viewer's
    // first page and in the whole report: a date stored as text as a date,
    // other text as it is, a figure (given as a number or as text) in the
    // column's format, the same figure alike on every line it comes on.
    void valuesPrintAsTheirColumnsShowThem() {
        c().execute(QStringLiteral("DELETE FROM Inventory.tstReportLines"));
        const struct {
            const char* stored;
            const char* figure;
            double amount;
            const char* printed;
        } lines[] = {
            {"2026-03-02 09:30:00", "1234.5", 25.5, "03/02/2026 09:30:00  1,234.50  25.50"},
            {"2026-03-02", "1234.5", 25.5, "03/02/2026  1,234.50  25.50"},
            {"2026-03 lot 7", "7", 1234.5, "2026-03 lot 7  7.00  1,234.50"},
            {"Ward 3", "0", 0, "Ward 3  0.00  0.00"},
            {"2026-13-45 10:00:00", "1234.5", 25.5, "2026-13-45 10:00:00  1,234.50  25.50"},
        };
        int order = 0;
        for (const auto& line : lines)
            addLine(QStringLiteral("0000777"), QStringLiteral("C0001"), QString::fromLatin1(line.figure),
                    QString::fromLatin1(line.stored), ++order, line.amount,
                    QDateTime(QDate(2026, 3, 2), QTime()));
        const QString path = writeTextFile(
            reports_.path(), QStringLiteral("Values.rpt"),
            QStringLiteral("<report title=\"Values\"><page size=\"A4\" margin=\"12\"/><font size=\"9\"/>"
                           "<data><query>SELECT ItemName, ItemID, Amount FROM Inventory.tstReportLines "
                           "WHERE IdNum = '0000777' ORDER BY Quantity</query></data><columns>"
                           "<column field=\"ItemName\" heading=\"Stored\" width=\"40\"/>"
                           "<column field=\"ItemID\" heading=\"Figure\" width=\"30\" format=\"#,##0.00\" "
                           "align=\"right\"/>"
                           "<column field=\"Amount\" heading=\"Amount\" width=\"30\" format=\"#,##0.00\" "
                           "align=\"right\"/>"
                           "</columns></report>"));
        auto r = open(path);
        const QString whole = r->document().text();
        const QString shown = r->pages()->page(0).text();
        QCOMPARE(shown, whole);
        for (const auto& line : lines)
            QVERIFY2(whole.contains(QLatin1String(line.printed)),
                     qPrintable(QLatin1String(line.printed) + u'\n' + whole));
    }

    // A date column read from the database, as the server hands it back
    // (stored text on SQLite, typed on PostgreSQL), prints in each column's
    // format: with no format the date alone at midnight, else with its time.
    void datesPrintInTheirColumnsFormats() {
        c().execute(QStringLiteral("DELETE FROM Inventory.tstReportLines"));
        const struct {
            QDateTime when;
            const char* printed;
        } lines[] = {
            {QDateTime(QDate(2026, 3, 1), QTime(0, 0)), "03/01/2026  03/01/2026 12:00 AM  Sunday"},
            {QDateTime(QDate(2026, 3, 1), QTime(12, 0)), "03/01/2026 12:00:00  03/01/2026 12:00 PM  Sunday"},
            {QDateTime(QDate(2026, 3, 1), QTime(0, 30, 5)),
             "03/01/2026 00:30:05  03/01/2026 12:30 AM  Sunday"},
            {QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)),
             "12/31/2026 23:59:59  12/31/2026 11:59 PM  Thursday"},
            {QDateTime(QDate(2026, 3, 1), QTime(8, 5, 9, 750)),
             "03/01/2026 08:05:09  03/01/2026 08:05 AM  Sunday"},
            {QDateTime(QDate(1900, 1, 1), QTime(0, 0)), "01/01/1900  01/01/1900 12:00 AM  Monday"},
            {QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59)),
             "12/31/9999 23:59:59  12/31/9999 11:59 PM  Friday"},
            {QDateTime(QDate(2024, 2, 29), QTime(6, 7, 8)),
             "02/29/2024 06:07:08  02/29/2024 06:07 AM  Thursday"},
        };
        int order = 0;
        for (const auto& line : lines)
            addLine(QStringLiteral("0000778"), QStringLiteral("C0001"), QStringLiteral("X"),
                    QStringLiteral("n"), ++order, 1, line.when);
        const QString whole =
            open(writeTextFile(
                     reports_.path(), QStringLiteral("Dates.rpt"),
                     QStringLiteral(
                         "<report title=\"Dates\"><page size=\"A4\" margin=\"12\"/><font size=\"9\"/>"
                         "<data><query>SELECT TransDate AS Plain, TransDate AS Slip, TransDate AS Day "
                         "FROM Inventory.tstReportLines WHERE IdNum = '0000778' ORDER BY "
                         "Quantity</query></data>"
                         "<columns><column field=\"Plain\" heading=\"Plain\" width=\"35\"/>"
                         "<column field=\"Slip\" heading=\"Slip\" width=\"35\" format=\"mm/dd/yyyy hh:nn "
                         "AMPM\"/>"
                         "<column field=\"Day\" heading=\"Day\" width=\"20\" format=\"dddd\"/>"
                         "</columns></report>")))
                ->document()
                .text();
        QStringList missing;
        for (const auto& line : lines)
            if (!whole.contains(QLatin1String(line.printed))) missing << QLatin1String(line.printed);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u'\n') + QStringLiteral("\n--\n") + whole));
    }

    // The text of a value on the page: a date in a stored form is shown as
    // a date, and nothing else that merely looks like one is.
    void valuesShownAsDatesOrAsThemselves_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("shown");
        const QVariant nullText(QMetaType(QMetaType::QString));
        QTest::newRow("midnight, no format") << QVariant("2026-03-01 00:00:00") << ""
                                             << "03/01/2026";
        QTest::newRow("date only, no format") << QVariant("2026-02-28") << ""
                                              << "02/28/2026";
        QTest::newRow("date only, with its time") << QVariant("2026-02-28") << "mm/dd/yyyy hh:nn AMPM"
                                                  << "02/28/2026 12:00 AM";
        QTest::newRow("last second, no format") << QVariant("2026-12-31 23:59:59") << ""
                                                << "12/31/2026 23:59:59";
        QTest::newRow("last second, slip form") << QVariant("2026-12-31 23:59:59") << "mm/dd/yyyy hh:nn AMPM"
                                                << "12/31/2026 11:59 PM";
        QTest::newRow("a date for a number format") << QVariant("2026-03-01 00:00:00") << "0.00"
                                                    << "0.00";
        QTest::newRow("fraction: as written") << QVariant("2026-03-01 08:05:09.750") << "mm/dd/yyyy"
                                              << "2026-03-01 08:05:09.750";
        QTest::newRow("ISO form: as written") << QVariant("2026-03-01T08:05:09") << ""
                                              << "2026-03-01T08:05:09";
        QTest::newRow("time only: as written") << QVariant("08:05:00") << "mm/dd/yyyy"
                                               << "08:05:00";
        QTest::newRow("no such day: as written") << QVariant("2025-02-29 00:00:00") << "dddd"
                                                 << "2025-02-29 00:00:00";
        QTest::newRow("shape of a date: as written") << QVariant("1234-56-78 90:12:34") << "mm/dd/yyyy"
                                                     << "1234-56-78 90:12:34";
        QTest::newRow("text") << QVariant("abc") << "mm/dd/yyyy"
                              << "abc";
        QTest::newRow("figure as text") << QVariant("12345") << "0.00"
                                        << "12345.00";
        QTest::newRow("NULL") << nullText << "mm/dd/yyyy"
                              << "";
        QTest::newRow("NULL, no format") << nullText << ""
                                         << "";
        QTest::newRow("typed date and time")
            << QVariant(QDateTime(QDate(2026, 3, 1), QTime(12, 30, 45))) << ""
            << "03/01/2026 12:30:45";
        QTest::newRow("typed day") << QVariant(QDate(2024, 2, 29)) << "dddd"
                                   << "Thursday";
    }

    void valuesShownAsDatesOrAsThemselves() {
        QFETCH(QVariant, value);
        QFETCH(QString, format);
        QTEST(reports::displayText(value, format), "shown");
    }

    // Numeric text as a server gives it is read to the very double that
    // QString::toDouble reads; any other form is left to toDouble.
    void plainDecimalsReadAsToDoubleReadsThem_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("plain");
        const struct {
            const char* text;
            bool plain;
        } cases[] = {
            {"1234.5000", true},
            {"-0.0000", true},
            {"0", true},
            {"-7", true},
            {"007.50", true},
            {"0.1", true},
            {"9007199254740993", true},  // halfway between two doubles
            {"123456789012345678901234567890.12345678", true},
            {"0.30000000000000004440892098500626", true},
            {"", false},
            {".", false},
            {"-", false},
            {"-.5", false},
            {"5.", false},
            {"1e3", false},
            {" 7", false},
            {"7 ", false},
            {"+7", false},
            {"1,000", false},
            {"1.2.3", false},
            {"--1", false},
            {"1-2", false},
            {"0x10", false},
            {"1234567890123456789012345678901234567890.5", false},
        };
        for (const auto& c : cases)
            QTest::newRow(c.text[0] ? c.text : "(empty)") << QString::fromLatin1(c.text) << c.plain;
        QTest::newRow("other digits") << QStringLiteral("\u0661\u0662") << false;
    }

    void plainDecimalsReadAsToDoubleReadsThem() {
        QFETCH(QString, text);
        QFETCH(bool, plain);
        double d = 42;
        QCOMPARE(reports::plainDecimal(text, &d), plain);
        if (!plain) return;
        bool ok = false;
        const double read = text.toDouble(&ok);
        QVERIFY(ok);
        QCOMPARE(std::memcmp(&d, &read, sizeof d), 0);
        QCOMPARE(reports::numberOf(text), read);
    }

    // A value made once for its column and taken again where it comes back
    // (on the next line, or as a figure seen before) prints on every line as
    // the value alone would, in its own column's format and font, whatever
    // the lines around it hold: nothing is cut, and no other value's text
    // stands in for it.
    void repeatedValuesPrintAsEachLineHasThem_data() {
        QTest::addColumn<QString>("columns");  // the report's columns, over the fields A and B
        QTest::addColumn<QList<QVariantList>>("rows");
        const auto null = [](QMetaType::Type t) { return QVariant(QMetaType(t)); };
        // Four sections: below nought in brackets, nought "nil", no figure "none".
        const QString figures = QStringLiteral("#,##0.00;(#,##0.00);&quot;nil&quot;;&quot;none&quot;");
        QTest::newRow("figures, nought, -0 and no figure")
            << QStringLiteral("<column field=\"A\" heading=\"A\" width=\"40\" format=\"%1\"/>").arg(figures)
            << QList<QVariantList>{
                   {null(QMetaType::Double), 1}, {0.0, 2}, {-0.0, 3},    {0.0, 4},     {5.0, 5}, {5.0, 6},
                   {null(QMetaType::Double), 7}, {0.0, 8}, {-1234.5, 9}, {-1234.5, 10}};
        QTest::newRow("figures given as text and as numbers")
            << QStringLiteral("<column field=\"A\" heading=\"A\" width=\"40\" format=\"%1\"/>").arg(figures)
            << QList<QVariantList>{{QStringLiteral("1234.5000"), 1},
                                   {1234.5, 2},
                                   {QStringLiteral("1234.5"), 3},
                                   {QStringLiteral("-0.0000"), 4},
                                   {0.0, 5},
                                   {QStringLiteral("-0.0000"), 6},
                                   {QStringLiteral("12e3"), 7},
                                   {QStringLiteral(" 7"), 8},
                                   {QStringLiteral("+7"), 9},
                                   {QStringLiteral("7."), 10},
                                   {QStringLiteral("-.5"), 11},
                                   {QStringLiteral("Ward 3"), 12},
                                   {QStringLiteral("Ward 3"), 13},
                                   {QStringLiteral(""), 14},
                                   {null(QMetaType::QString), 15},
                                   {QStringLiteral(""), 16},
                                   {null(QMetaType::QString), 17},
                                   {qlonglong(7), 18},
                                   {qlonglong(7), 19},
                                   {7.0, 20}};
        QTest::newRow("one figure in two formats")
            << QStringLiteral(
                   "<column field=\"A\" heading=\"A\" width=\"30\" format=\"#,##0.00\"/>"
                   "<column field=\"B\" heading=\"B\" width=\"30\" format=\"0.0\"/>"
                   "<column field=\"A\" heading=\"C\" width=\"30\"/>")
            << QList<QVariantList>{{1.25, 1.25},
                                   {1.25, 1.25},
                                   {2500.5, QStringLiteral("2500.5000")},
                                   {2500.5, 2500.5},
                                   {QStringLiteral("1.2500"), 1.25}};
        QTest::newRow("dates: none, some, the same, in other zones")
            << QStringLiteral(
                   "<column field=\"A\" heading=\"A\" width=\"40\" "
                   "format=\"mm/dd/yyyy hh:nn AMPM\"/>"
                   "<column field=\"A\" heading=\"B\" width=\"40\"/>")
            << QList<QVariantList>{
                   {null(QMetaType::QDateTime), 1},
                   {QDateTime(QDate(2026, 3, 1), QTime(8, 5)), 2},
                   {QDateTime(QDate(2026, 3, 1), QTime(8, 5)), 3},
                   {null(QMetaType::QDateTime), 4},
                   {QDateTime(QDate(2026, 3, 1), QTime(8, 5)), 5},
                   {QDateTime(QDate(2026, 3, 1), QTime(8, 5), Qt::OffsetFromUTC, 3600), 6},
                   {QDateTime(QDate(2026, 3, 1), QTime(8, 5), Qt::OffsetFromUTC, 3600).toOffsetFromUtc(-7200),
                    7},
                   {QDateTime(QDate(2026, 3, 1), QTime(0, 0)), 8},
                   {QStringLiteral("2026-03-01 00:00:00"), 9},
                   {QStringLiteral("2026-03-01 00:00:00"), 10},
                   {QStringLiteral("2026-03-01 23:59:59"), 11},
                   {null(QMetaType::QString), 12},
               };
        const QString wide =
            QStringLiteral("Amoxicillin 500 mg capsule, box of 100, lot 7 expiring in March");
        QTest::newRow("a text that wraps in one column and not in the other")
            << QStringLiteral(
                   "<column field=\"A\" heading=\"A\" wrap=\"yes\"/>"
                   "<column field=\"A\" heading=\"B\" width=\"20\"/>"
                   "<column field=\"B\" heading=\"C\" width=\"16\"/>")
            << QList<QVariantList>{{QStringLiteral("AB"), QStringLiteral("x")},
                                   {QStringLiteral("AB"), QStringLiteral("x")},
                                   {wide, QStringLiteral("x")},
                                   {wide, QStringLiteral("Paracetamol 500 mg")},
                                   {QStringLiteral("AB"), QStringLiteral("Paracetamol 500 mg")}};
    }

    void repeatedValuesPrintAsEachLineHasThem() {
        QFETCH(QString, columns);
        QFETCH(QList<QVariantList>, rows);
        const QString path = writeTextFile(
            reports_.path(), QStringLiteral("Repeats.rpt"),
            QStringLiteral("<report title=\"Repeats\"><page size=\"A4\" margin=\"12\"/><font size=\"9\"/>"
                           "<data><query>SELECT 1</query></data><columns>%1</columns>"
                           "<reportHeader><text bold=\"yes\">{#TITLE}</text></reportHeader></report>")
                .arg(columns));
        const reports::ReportDefinition def = reports::ReportDefinition::load(path);
        const db::Recordset data = db::Recordset::fromRows({QStringLiteral("A"), QStringLiteral("B")}, rows);
        reports::LayoutInput in;
        in.definition = &def;
        in.title = QStringLiteral("Repeats");
        in.printDate = fixedNow();
        in.data = &data;
        const reports::Document whole = reports::layOut(in);
        QCOMPARE(whole.pageCount(), 1);
        // Each line as the values alone print: every column's text, two
        // blanks apart, the empty ones left out.
        QStringList expected;
        for (const QVariantList& row : rows) {
            QStringList cells;
            for (const reports::Column& c : def.columns) {
                const QString text =
                    reports::displayText(row.at(c.field == QLatin1String("A") ? 0 : 1), c.format)
                        .simplified();
                if (!text.isEmpty()) cells << text;
            }
            // A line with nothing to print shows nothing in the text.
            if (!cells.isEmpty()) expected << cells.join(QStringLiteral("  "));
        }
        QStringList printed = whole.text().split(QLatin1Char('\n'));
        // Below the title and the headings.
        printed = printed.mid(2);
        QCOMPARE(printed.join(QLatin1Char('\n')), expected.join(QLatin1Char('\n')));
        // The lines made as they are read print the same.
        reports::LineReader reader(def);
        reader.begin(data.fieldNames());
        in.lines = reader.finish(data);
        QVERIFY(in.lines);
        sameDocument(reports::layOut(in), whole);
    }

    // Nothing to list: the page header and a line that says so, no
    // headings over nothing and no totals of nothing.
    void nothingToPrint_data() {
        QTest::addColumn<QString>("noData");
        QTest::addColumn<QString>("says");
        QTest::newRow("the runtime's line") << QString() << "There is nothing to print.";
        QTest::newRow("the file's own") << "<noData><text>No lines for {?@IDNUM}.</text></noData>"
                                        << "No lines for 0000777.";
    }

    void nothingToPrint() {
        QFETCH(QString, noData);
        QFETCH(QString, says);
        const QString path =
            writeTextFile(reports_.path(), QStringLiteral("Narrow.rpt"), narrowReport(noData));
        auto r = open(path);
        r->parameter(QStringLiteral("@IDNUM")).SetCurrentValue(QStringLiteral("0000777"));
        r->PrintOut();
        const QString page = pdfText(r->lastSpoolFile()).simplified();
        QVERIFY2(page.contains(says), qPrintable(page));
        QVERIFY2(page.contains(QLatin1String("Shift: All shifts")), qPrintable(page));
        for (const char* absent : {"Description", "TOTAL", "0.00"})
            QVERIFY2(!page.contains(QLatin1String(absent)), qPrintable(page));
    }

    // The heading row serves the bands with or without lines: a field the
    // lines have is read from the line, any other from the heading row;
    // without lines the heading row gives what it has of a line's field, and
    // a header's cell that reads a line's field it does not have prints
    // nothing, so that no label stands without its value.
    void headingRowServesTheBands_data() {
        QTest::addColumn<QString>("idnum");
        QTest::addColumn<QStringList>("printed");
        QTest::addColumn<QStringList>("absent");
        QTest::newRow("with lines")
            << "0000123"
            << QStringList{"Patient 0000123: 3 lines, first Amoxicillin 500 mg capsule", "Slip C0001",
                           "Slip C0002", "Lines of 0000123 first slip C0001"}
            << QStringList{"Slip heading", "No lines", "first slip heading"};
        QTest::newRow("without lines") << "0000777"
                                       << QStringList{"Patient 0000777: 0 lines, first",
                                                      "No lines for patient 0000777.", "first slip heading"}
                                       << QStringList{"Slip", "TOTAL", "Lines of"};
    }
    void headingRowServesTheBands() {
        QFETCH(QString, idnum);
        QFETCH(QStringList, printed);
        QFETCH(QStringList, absent);
        const QString path = writeTextFile(reports_.path(), QStringLiteral("Heading.rpt"), QStringLiteral(R"(
<report title="Heading">
  <parameters><parameter name="@IDNUM" type="text"/></parameters>
  <data>
    <query>SELECT IdNum, Slip, ItemName, Amount FROM Inventory.tstReportLines WHERE IdNum = {?@IDNUM}
            ORDER BY Slip, ItemName</query>
    <heading>SELECT {?@IDNUM} AS Patient, COUNT(*) AS LineCount, MIN(ItemName) AS FirstItem,
             'heading' AS Slip FROM Inventory.tstReportLines WHERE IdNum = {?@IDNUM}</heading>
  </data>
  <pageHeader><text>Patient {Patient}: {LineCount} lines, first {FirstItem}</text>
    <row><cell>Lines of {IdNum}</cell><cell>first slip {Slip}</cell></row></pageHeader>
  <noData><text>No lines for patient {Patient}.</text></noData>
  <columns><column field="ItemName" heading="Item"/><column field="Amount" sum="yes"/></columns>
  <group field="Slip"><header><text>Slip {Slip}</text></header></group>
  <reportFooter><totals label="TOTAL"/></reportFooter>
</report>)"));
        auto r = open(path);
        r->parameter(QStringLiteral("@IDNUM")).SetCurrentValue(idnum);
        r->PrintOut();
        const QString page = pdfText(r->lastSpoolFile()).simplified();
        for (const QString& e : printed) QVERIFY2(page.contains(e), qPrintable(e + QLatin1Char('\n') + page));
        for (const QString& a : absent) QVERIFY2(!page.contains(a), qPrintable(a + QLatin1Char('\n') + page));
        QCOMPARE(r->Tables().size(), 1);
    }

    // A column reads the lines only: a field of the heading row alone is
    // refused as any unknown field.
    void headingRowIsNoColumn() {
        const QString path = writeTextFile(
            reports_.path(), QStringLiteral("HeadingColumn.rpt"),
            QStringLiteral("<report><data><query>SELECT ItemID AS A FROM Inventory.tstReportLines</query>"
                           "<heading>SELECT 1 AS B</heading></data><columns><column field=\"A\"/><column "
                           "field=\"B\"/></columns></report>"));
        auto r = open(path);
        try {
            r->PrintOut();
            QFAIL("a heading field printed as a column");
        } catch (const AppError& e) {
            QCOMPARE(e.description(),
                     QStringLiteral("The report field \"B\" is not in the data that the report reads."));
        }
        QVERIFY(spooledPdfs(db_.spoolFolder()).isEmpty());
    }

    // A long report breaks into pages that each repeat the page header and
    // the headings; a group header never ends a page alone, and the group
    // tree knows the page where each slip starts.
    void breaksPagesAndKeepsGroupsTogether() {
        c().execute(QStringLiteral("DELETE FROM Inventory.tstReportLines"));
        const QDateTime d(QDate(2026, 3, 2), QTime(9, 30));
        {
            db::Transaction tx(c());
            addTwelveSlips(d);
            tx.commit();
        }
        auto r = open(linesPath_);
        r->parameter(QStringLiteral("@IDNUM")).SetCurrentValue(QStringLiteral("0000123"));
        const reports::Document& doc = r->document();
        QVERIFY2(doc.pageCount() >= 3, qPrintable(QString::number(doc.pageCount())));
        QCOMPARE(doc.groupTree.size(), 12);
        for (int p = 0; p < doc.pageCount(); ++p) {
            const QStringList lines = doc.pages[p].text().split(QLatin1Char('\n'));
            QVERIFY(lines.contains(QStringLiteral("Code  Description  Qty  Amount")));
            QVERIFY(doc.pages[p].text().contains(
                QStringLiteral("Page %1 of %2").arg(p + 1).arg(doc.pageCount())));
            // The last printed line of a page is never a slip heading.
            QString lastBody;
            for (const QString& l : lines)
                if (!l.startsWith(QLatin1String("Patient:")) && !l.startsWith(QLatin1String("Page")))
                    lastBody = l;
            QVERIFY2(!lastBody.startsWith(QLatin1String("Charge slip")), qPrintable(lastBody));
        }
        for (const reports::GroupTreeEntry& e : doc.groupTree) {
            QVERIFY(doc.pages[e.page].text().contains(QStringLiteral("Charge slip %1").arg(e.label.mid(5))));
        }
        QVERIFY(doc.pages.last().text().simplified().contains(QLatin1String("Grand total 216.00")));

        r->PrintOut();
        QCOMPARE(pdfPages(r->lastSpoolFile()), doc.pageCount());
    }

    // Wards of patients on pages of a few lines, laid out with the first
    // patient growing a line at a time, so that a page breaks at every place
    // in turn: just before a patient's total, just after a heading, inside a
    // patient whose lines run over three pages.  Wherever it breaks, a page
    // never begins with a total, a total never stands on a page without a
    // line of its group, and a line always stands under its ward's and its
    // patient's heading (repeated "(continued)" on the pages they go on to).
    void keepsTotalsWithTheirLinesAndGroupsAcrossPages_data() {
        QTest::addColumn<int>("pageHeight");
        QTest::newRow("short pages") << 62;
        QTest::newRow("taller pages") << 85;
    }
    void keepsTotalsWithTheirLinesAndGroupsAcrossPages() {
        QFETCH(int, pageHeight);
        c().execute(QStringLiteral("DELETE FROM Inventory.tstReportLines"));
        const QDateTime d(QDate(2026, 3, 2), QTime(9, 30));
        const QList<std::tuple<QString, QString, int>> patients = {
            {QStringLiteral("W1"), QStringLiteral("P1"), 45},
            {QStringLiteral("W1"), QStringLiteral("P2"), 3},
            {QStringLiteral("W2"), QStringLiteral("P3"), 2},
            {QStringLiteral("W2"), QStringLiteral("P4"), 1}};
        {
            db::Transaction tx(c());
            for (const auto& [ward, patient, lines] : patients)
                for (int i = 1; i <= lines; ++i)
                    addLine(ward, patient, QStringLiteral("L%1").arg(i, 3, 10, QLatin1Char('0')),
                            QStringLiteral("Line %1-%2").arg(patient).arg(i), i, 1.5, d);
            tx.commit();
        }
        const QString path = writeTextFile(reports_.path(), QStringLiteral("Wards.rpt"),
                                           QString::fromUtf8(kWardsReport).arg(pageHeight));
        const QRegularExpression heading(QStringLiteral("^(Ward|Patient) (\\S+)( \\(continued\\))?$"));
        const QRegularExpression detail(QStringLiteral("^L\\d+  Line (P\\d)-\\d+  1\\.50$"));
        const QRegularExpression total(QStringLiteral("^(Ward total|Total|Grand total)\\b"));
        const QHash<QString, QString> wardOf = {{QStringLiteral("P1"), QStringLiteral("W1")},
                                                {QStringLiteral("P2"), QStringLiteral("W1")},
                                                {QStringLiteral("P3"), QStringLiteral("W2")},
                                                {QStringLiteral("P4"), QStringLiteral("W2")}};
        bool lineMovedWithItsTotal = false, headingBeganAPage = false, overThreePages = false;
        for (int n = 1; n <= 45; ++n) {
            auto r = open(path);
            r->parameter(QStringLiteral("N")).SetCurrentValue(double(n));
            const reports::Document& doc = r->document();
            int printed = 0;
            QHash<QString, QSet<int>> pagesOf;
            for (int p = 0; p < doc.pageCount(); ++p) {
                const QString where = QStringLiteral("first patient of %1 lines, page %2:\n%3")
                                          .arg(n)
                                          .arg(p + 1)
                                          .arg(doc.pages[p].text());
                QStringList body = doc.pages[p].text().split(QLatin1Char('\n'));
                QVERIFY2(body.size() > 2 && body[0] == QStringLiteral("Wards page %1").arg(p + 1),
                         qPrintable(where));
                QCOMPARE(body[1], QStringLiteral("Code  Description  Amount"));
                body = body.mid(2);
                QString ward, patient;
                int lines = 0, continued = 0;
                for (int i = 0; i < body.size(); ++i) {
                    const QString& l = body[i];
                    if (const auto h = heading.match(l); h.hasMatch()) {
                        // "(continued)" only heads a page, before any line.
                        QVERIFY2(h.captured(3).isEmpty() || (i == continued && lines == 0),
                                 qPrintable(where));
                        if (!h.captured(3).isEmpty()) ++continued;
                        if (h.captured(1) == QLatin1String("Ward")) {
                            ward = h.captured(2);
                            patient.clear();
                        } else {
                            patient = h.captured(2);
                        }
                        if (i == 0 && p > 0 && h.captured(3).isEmpty()) headingBeganAPage = true;
                        QVERIFY2(i + 1 < body.size(),
                                 qPrintable(where));  // never a heading alone at the foot
                    } else if (const auto m = detail.match(l); m.hasMatch()) {
                        QCOMPARE(patient, m.captured(1));
                        QCOMPARE(ward, wardOf.value(patient));
                        pagesOf[patient].insert(p);
                        ++lines;
                        ++printed;
                    } else if (total.match(l).hasMatch()) {
                        QVERIFY2(lines > 0, qPrintable(where));
                        if (p > 0 && lines == 1 && i == continued + 1 && continued == 2)
                            lineMovedWithItsTotal = true;
                    } else {
                        QFAIL(qPrintable(QStringLiteral("unexpected line \"%1\" on %2").arg(l, where)));
                    }
                }
                // A continuation page names its group before its first line.
                if (p > 0) QVERIFY2(!body.isEmpty() && heading.match(body[0]).hasMatch(), qPrintable(where));
            }
            QCOMPARE(printed, n + 6);
            if (pagesOf.value(QStringLiteral("P1")).size() >= 3) overThreePages = true;
            QVERIFY(doc.pages.last().text().endsWith(
                QStringLiteral("Grand total  %1").arg(QString::number((n + 6) * 1.5, 'f', 2))));
        }
        QVERIFY(lineMovedWithItsTotal);
        QVERIFY(headingBeganAPage);
        QVERIFY(overThreePages);
    }

    // A line taller than a page runs over as many pages as it needs, line
    // by line of its text, wherever on its page it begins (short lines
    // before it, one more at a time): every word once and in order,
    // nothing below a page's printable height, each page it goes on to
    // headed "(continued)" (by its ward's heading where the ward repeats
    // it), the page it begins on not, no page begun by a total, and what
    // it closes after its last line, on that line's page.
    void splitsLinesTallerThanAPage_data() {
        QTest::addColumn<int>("words");
        QTest::addColumn<bool>("wards");        // the lines in a repeated group with totals
        QTest::addColumn<int>("pagesSpanned");  // by the tall line, at least
        QTest::addColumn<bool>("named");        // a page it goes on to names the line's patient
        QTest::newRow("taller than a page, in its ward") << 150 << true << 2 << false;
        QTest::newRow("taller than two pages, in its ward") << 330 << true << 3 << false;
        QTest::newRow("taller than two pages, without groups") << 330 << false << 3 << false;
        QTest::newRow("taller than a page, in its ward, named") << 150 << true << 2 << true;
        QTest::newRow("taller than two pages, without groups, named") << 330 << false << 3 << true;
    }
    void splitsLinesTallerThanAPage() {
        QFETCH(int, words);
        QFETCH(bool, wards);
        QFETCH(int, pagesSpanned);
        QFETCH(bool, named);
        QStringList remark;
        for (int i = 1; i <= words; ++i)
            remark << QStringLiteral("w%1 kept.").arg(i, 4, 10, QLatin1Char('0'));
        const QString add = QStringLiteral(
            "INSERT INTO Inventory.tstReportRemarks (Ward, Patient, Remark, Amount) VALUES (?, ?, ?, 1.5)");
        const QString group =
            wards ? QStringLiteral(
                        "<group field=\"Ward\" repeat=\"yes\"><header><text bold=\"yes\">Ward "
                        "{Ward}</text></header><footer><totals label=\"Ward total\"/></footer></group>")
                  : QString();
        const QString path = writeTextFile(reports_.path(), QStringLiteral("Remarks.rpt"),
                                           QString::fromUtf8(kRemarksReport)
                                               .arg(100)
                                               .arg(group, named ? QStringLiteral(" continued=\"Patient "
                                                                                  "{Patient} (continued)\"")
                                                                 : QString()));
        // What a page the line goes on to begins with: its ward's heading
        // repeated, then (named) the line's own words.
        QStringList heading;
        if (wards) heading << QStringLiteral("Ward W1 (continued)");
        if (named) heading << QStringLiteral("Patient P2 (continued)");
        if (heading.isEmpty()) heading << QStringLiteral("(continued)");
        const QRegularExpression word(QStringLiteral("w(\\d{4})"));
        QList<int> expected;
        for (int i = 1; i <= words; ++i) expected << i;
        bool begunOnANewPage = false;
        for (int before = 1; before <= 28; ++before) {
            db::Transaction tx(c());
            c().execute(QStringLiteral("DELETE FROM Inventory.tstReportRemarks"));
            for (int i = 1; i <= before; ++i)
                c().execute(add,
                            {QStringLiteral("W1"), QStringLiteral("P1-%1").arg(i, 2, 10, QLatin1Char('0')),
                             QStringLiteral("A short remark.")});
            c().execute(add, {QStringLiteral("W1"), QStringLiteral("P2"), remark.join(QLatin1Char(' '))});
            c().execute(add, {QStringLiteral("W2"), QStringLiteral("P3"), QStringLiteral("Another one.")});
            tx.commit();
            auto r = open(path);
            const reports::Document& doc = r->document();
            const double top = reports::mm(6), bottom = doc.pageSizePoints.height() - reports::mm(6);
            QList<int> read;
            QList<int> spanned;
            for (int p = 0; p < doc.pageCount(); ++p) {
                const reports::Page& page = doc.pages[p];
                const QString where = QStringLiteral("%1 short lines before, page %2:\n%3")
                                          .arg(before)
                                          .arg(p + 1)
                                          .arg(page.text());
                for (const reports::TextOp& t : page.texts)
                    QVERIFY2(t.rect.top() >= top - 0.5 && t.rect.bottom() <= bottom + 0.5,
                             qPrintable(QStringLiteral("\"%1\" at %2..%3 of %4; %5")
                                            .arg(t.text.left(40))
                                            .arg(t.rect.top())
                                            .arg(t.rect.bottom())
                                            .arg(bottom)
                                            .arg(where)));
                bool here = false;
                for (auto m = word.globalMatch(page.text()); m.hasNext();) {
                    read << m.next().captured(1).toInt();
                    here = true;
                }
                if (here) spanned << p;
                reports::Page body;
                for (const reports::TextOp& t : page.texts)
                    if (t.rect.top() >= page.bodyTop - 0.5) body.texts << t;
                const QStringList lines = body.text().split(QLatin1Char('\n'));
                // A page the line goes on to says so first, the page it
                // begins on not (but for its ward's heading); no page
                // begins with a total.
                if (here && spanned.size() > 1) QCOMPARE(lines.mid(0, heading.size()), heading);
                if (here && spanned.size() == 1 && lines.first() != QLatin1String("Ward W1")) {
                    QVERIFY2(wards || lines.first() != heading.first(), qPrintable(where));
                    begunOnANewPage = begunOnANewPage || lines.first().startsWith(QLatin1String("P2"));
                }
                int at = 0;
                while (at + 1 < lines.size() && lines[at].endsWith(QLatin1String("(continued)"))) ++at;
                const QString first = lines.value(at);
                if (p > 0)
                    QVERIFY2(!first.startsWith(QLatin1String("Ward total")) &&
                                 !first.startsWith(QLatin1String("Grand total")),
                             qPrintable(where));
            }
            QCOMPARE(read, expected);
            QVERIFY2(spanned.size() >= pagesSpanned, qPrintable(QString::number(spanned.size())));
            if (wards) {
                const QString last = doc.pages[spanned.last()].text();
                const QString total = QStringLiteral("Ward total  %1").arg((before + 1) * 1.5, 0, 'f', 2);
                QVERIFY2(last.contains(total), qPrintable(total + QLatin1Char('\n') + last));
            }
            QVERIFY(doc.pages.last().text().endsWith(
                QStringLiteral("Grand total  %1").arg((before + 2) * 1.5, 0, 'f', 2)));
            if (before == 1) {
                r->PrintOut();
                QCOMPARE(pdfPages(r->lastSpoolFile()), doc.pageCount());
                const QString printed = pdfText(r->lastSpoolFile());
                for (int i : {1, words / 2, words})
                    QVERIFY(printed.contains(QStringLiteral("w%1").arg(i, 4, 10, QLatin1Char('0'))));
            }
        }
        // Somewhere the page's foot held not one line of it.
        QVERIFY(begunOnANewPage || wards);
    }

    // A slip that needs three sheets prints its header on each with the
    // sheet's number, each line once, and its total once, after its last
    // line, whether its header is the page header or its own group's.  On
    // one sheet it prints no number.
    void slipOverSheets_data() { slipHeaders(); }
    void slipOverSheets() {
        QFETCH(QString, header);
        c().execute(QStringLiteral("DELETE FROM Inventory.tstReportLines"));
        const QDateTime d(QDate(2026, 3, 2), QTime(9, 30));
        {
            db::Transaction tx(c());
            for (int i = 1; i <= 60; ++i)
                addLine(QStringLiteral("0000123"), QStringLiteral("C0100"),
                        QStringLiteral("I%1").arg(i, 3, 10, QLatin1Char('0')),
                        QStringLiteral("Item %1").arg(i), 1, 2.5, d);
            tx.commit();
        }
        const QString path = writeTextFile(reports_.path(), QStringLiteral("Sheets.rpt"),
                                           QString::fromUtf8(kSheetsSlip).arg(header));
        auto r = open(path);
        r->parameter(QStringLiteral("REFNUM")).SetCurrentValue(QStringLiteral("C0100"));
        r->PrintOut();
        QCOMPARE(pdfPages(r->lastSpoolFile()), 3);
        const QStringList sheets = pdfText(r->lastSpoolFile()).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        QCOMPARE(sheets.size(), 3);
        const QRegularExpression item(QStringLiteral("^\\s*I(\\d{3})\\s"),
                                      QRegularExpression::MultilineOption);
        QList<int> read;
        for (int k = 0; k < 3; ++k) {
            const QString sheet = sheets[k];
            const QString where = QStringLiteral("sheet %1:\n%2").arg(k + 1).arg(sheet);
            const QString folded = sheet.simplified();
            QVERIFY2(folded.startsWith(QLatin1String("OFFICIAL RECEIPT No. C0100")), qPrintable(where));
            QVERIFY2(folded.contains(QStringLiteral("Page %1 of 3").arg(k + 1)), qPrintable(where));
            QVERIFY2(!folded.contains(QLatin1String("continued")), qPrintable(where));
            QCOMPARE(folded.contains(QLatin1String("TOTAL 150.00")), k == 2);
            for (auto m = item.globalMatch(sheet); m.hasNext();) read << m.next().captured(1).toInt();
        }
        QList<int> expected;
        for (int i = 1; i <= 60; ++i) expected << i;
        QCOMPARE(read, expected);
        // The total after the last line, and what the slip ends with after it.
        const QString last = sheets[2].simplified();
        QVERIFY2(last.indexOf(QLatin1String("Item 60")) < last.indexOf(QLatin1String("TOTAL 150.00")) &&
                     last.endsWith(QLatin1String("Received by: ____________")),
                 qPrintable(last));

        c().execute(QStringLiteral("DELETE FROM Inventory.tstReportLines WHERE ItemID > 'I005'"));
        r = open(path);
        r->parameter(QStringLiteral("REFNUM")).SetCurrentValue(QStringLiteral("C0100"));
        r->PrintOut();
        const QString one = pdfText(r->lastSpoolFile()).simplified();
        QVERIFY2(one.contains(QLatin1String("TOTAL 12.50")) && !one.contains(QLatin1String("Page")),
                 qPrintable(one));
    }

    // Each parameter type takes what it should and refuses what it should,
    // and a refused value leaves the field as it was.
    void parameterValuesByType_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("shown");  // as the report footer or header prints it

        QTest::newRow("text takes text") << "PATIENTNAME" << QVariant(QStringLiteral("SANTOS, ANA")) << true
                                         << "Patient: 0000123 SANTOS, ANA";
        QTest::newRow("text takes a number")
            << "PATIENTNAME" << QVariant(12.5) << true << "Patient: 0000123 12.5";
        QTest::newRow("number takes a double")
            << "TOTALPOSTED" << QVariant(1234.5) << true << "Total posted as given 1,234.50";
        QTest::newRow("number takes numeric text")
            << "TOTALPOSTED" << QVariant(QStringLiteral("99.999")) << true << "Total posted as given 100.00";
        QTest::newRow("number refuses words")
            << "TOTALPOSTED" << QVariant(QStringLiteral("ninety")) << false << "";
        QTest::newRow("number refuses empty text") << "TOTALPOSTED" << QVariant(QString()) << false << "";
        QTest::newRow("integer takes a whole number") << "COPIES" << QVariant(3) << true << "copies 3";
        QTest::newRow("integer refuses a fraction") << "COPIES" << QVariant(2.5) << false << "";
        QTest::newRow("integer refuses 40000") << "COPIES" << QVariant(40000) << false << "";
        QTest::newRow("date takes mm/dd/yyyy")
            << "@FROMDATE" << QVariant(QStringLiteral("03/05/2026")) << true << "Charge slip C0002";
        QTest::newRow("date takes the end of a day")
            << "@TODATE" << QVariant(QStringLiteral("03/02/2026 23:59:59.99")) << true
            << "Grand total 235.50";
        QTest::newRow("date refuses a day that does not exist")
            << "@FROMDATE" << QVariant(QStringLiteral("02/30/2026")) << false << "";
        QTest::newRow("date refuses words")
            << "@FROMDATE" << QVariant(QStringLiteral("yesterday")) << false << "";
    }

    void parameterValuesByType() {
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(bool, accepted);
        QFETCH(QString, shown);
        auto r = open(linesPath_);
        r->parameter(QStringLiteral("@IDNUM")).SetCurrentValue(QStringLiteral("0000123"));
        reports::ParameterField& f = r->parameter(field);
        const QVariant before = f.CurrentValue();
        try {
            f.SetCurrentValue(value);
            QVERIFY2(accepted, "the value was taken");
        } catch (const AppError& e) {
            QVERIFY2(!accepted, qPrintable(e.description()));
            QCOMPARE(e.source(), QString());
            QVERIFY2(e.description().startsWith(
                         QStringLiteral(
                             "The value \"%1\" cannot be given to the parameter field \"%2\": it is not ")
                             .arg(value.toString(), field)),
                     qPrintable(e.description()));
            QCOMPARE(f.CurrentValue(), before);
            QVERIFY(!f.hasCurrentValue());
            return;
        }
        const QString text = r->document().text().simplified();
        QVERIFY2(text.contains(shown), qPrintable(text));
    }

    // Every way a report fails raises an error with the reason and prints
    // nothing.
    void failuresPrintNothing_data() {
        QTest::addColumn<QString>("file");      // report text ("" = none)
        QTest::addColumn<QString>("expected");  // the error's description; %1 is the file's path

        QTest::newRow("missing file") << QString() << "The report file \"%1\" does not exist.";
        QTest::newRow("undeclared parameter in the query")
            << "<report><data><query>SELECT 1 AS A FROM Inventory.tstReportLines WHERE IdNum = "
               "{?@NOPE}</query></data>"
               "</report>"
            << "The report file \"%1\" uses the parameter field \"@NOPE\", which it does not declare.";
        QTest::newRow("undeclared parameter in the layout")
            << "<report><data><query>SELECT 1 AS "
               "A</query></data><pageHeader><text>{?HOSPNAME}</text></pageHeader>"
               "</report>"
            << "The report file \"%1\" uses the parameter field \"HOSPNAME\", which it does not declare.";
        QTest::newRow("not a report")
            << "<html/>"
            << "The report file \"%1\" is not a valid report: the file does not start with "
               "<report> (line 1).";
        QTest::newRow("optional part without a parameter")
            << "<report><data><query>SELECT 1 AS A<optional>WHERE 1 = 1</optional></query></data></report>"
            << "The report file \"%1\" is not a valid report: an <optional> part names no parameter (line "
               "1).";
        QTest::newRow("optional part waiting for an undeclared field")
            << "<report><data><query>SELECT 1 AS A<optional parameter=\"@NOPE\">WHERE 1 = "
               "1</optional></query></data></report>"
            << "The report file \"%1\" uses the parameter field \"@NOPE\", which it does not declare.";
        QTest::newRow("an element in an optional part")
            << "<report><parameters><parameter name=\"X\"/></parameters><data><query>SELECT 1 AS A"
               "<optional parameter=\"X\">WHERE <b/>1 = 1</optional></query></data></report>"
            << "The report file \"%1\" is not a valid report: Expected character data. (line 1).";
        QTest::newRow("an unknown row source")
            << "<report><data><query>SELECT * FROM <rows name=\"Inventory.tstNoSuchRows\"/> x</query></data>"
               "</report>"
            << "The report file \"%1\" is not a valid report: unknown row source \"Inventory.tstNoSuchRows\" "
               "(line 1).";
        QTest::newRow("another element in a query")
            << "<report><data><query>SELECT 1 AS A<when/></query></data></report>"
            << "The report file \"%1\" is not a valid report: unknown element <when> in a query (line 1).";
        QTest::newRow("bad parameter type")
            << "<report><parameters><parameter name=\"X\" type=\"money\"/></parameters></report>"
            << "The report file \"%1\" is not a valid report: unknown parameter type \"money\" (line 1).";
    }

    // A filter's part is read while its field holds a value (a blank is
    // one, as "COALESCE(?, '') = ''" has it); the statement of a filter
    // left empty holds no condition of it and binds none of its values.
    void optionalFilters_data() {
        QTest::addColumn<QVariant>("item");  // invalid: not set
        QTest::addColumn<QString>("from");   // "": not set
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("values");  // bound to the statement
        const QStringList all{"C0001 AMOX500", "C0001 PARA500", "C0002 NSS1L", "C0003 PARA500"};
        QTest::newRow("neither") << QVariant() << "" << all << 0;
        QTest::newRow("empty item") << QVariant(QString()) << "" << all << 0;
        QTest::newRow("an item") << QVariant(QStringLiteral("PARA500")) << ""
                                 << QStringList{"C0001 PARA500", "C0003 PARA500"} << 1;
        QTest::newRow("a blank is an item") << QVariant(QStringLiteral(" ")) << "" << QStringList() << 1;
        QTest::newRow("a number as the item") << QVariant(500) << "" << QStringList() << 1;
        QTest::newRow("a day") << QVariant() << "03/05/2026" << QStringList{"C0002 NSS1L", "C0003 PARA500"}
                               << 1;
        QTest::newRow("an item and a day")
            << QVariant(QStringLiteral("PARA500")) << "03/05/2026" << QStringList{"C0003 PARA500"} << 2;
    }

    void optionalFilters() {
        QFETCH(QVariant, item);
        QFETCH(QString, from);
        QFETCH(QStringList, lines);
        QFETCH(int, values);
        auto r = open(
            writeTextFile(reports_.path(), QStringLiteral("Filters.rpt"), QString::fromUtf8(kFiltersReport)));
        if (item.isValid()) r->parameter(QStringLiteral("@ITEMID")).SetCurrentValue(item);
        if (!from.isEmpty()) r->parameter(QStringLiteral("@FROMDATE")).SetCurrentValue(from);
        QStringList read;
        for (const reports::SheetRow& row : r->document().sheet)
            if (row.kind == reports::SheetRow::Detail)
                read << row.cells.value(0).toString() + QLatin1Char(' ') + row.cells.value(1).toString();
        QCOMPARE(read, lines);
        const reports::Report::Statement s = r->statement();
        QCOMPARE(s.values.size(), values);
        QCOMPARE(s.sql.count(QLatin1Char('?')), values);
        QCOMPARE(s.sql.contains(QLatin1String("ItemID = ?")), item.isValid() && !item.toString().isEmpty());
        QVERIFY(!s.sql.contains(QLatin1String("<!--")) &&
                s.sql.endsWith(QLatin1String("ORDER BY Slip, ItemID")));
    }

    // A shared row source is read as the table it stands for: the lines of
    // the rows it gives that the query keeps, its parts' conditions and the
    // query's own bound alike, and its tables listed as the report's.
    void sharedRowSource() {
        db::RowSourceRegistry::add(
            QStringLiteral("Inventory..tstIssuedLines"),
            QStringLiteral("SELECT Slip, ItemID, TransDate FROM Inventory.tstReportLines "
                           "WHERE Quantity > 4"));
        auto r = open(writeTextFile(reports_.path(), QStringLiteral("Shared.rpt"), QStringLiteral(R"(<report>
  <parameters><parameter name="@FROMDATE" type="date"/></parameters>
  <data><query><![CDATA[SELECT x.Slip, x.ItemID FROM ]]><rows name="Inventory.tstIssuedLines"/><![CDATA[ x
     WHERE x.TransDate >= {?@FROMDATE|day} ORDER BY x.Slip, x.ItemID]]></query></data>
  <columns><column field="Slip"/><column field="ItemID"/></columns>
</report>)")));
        r->parameter(QStringLiteral("@FROMDATE")).SetCurrentValue(QStringLiteral("03/01/2026"));
        QStringList read;
        for (const reports::SheetRow& row : r->document().sheet)
            if (row.kind == reports::SheetRow::Detail)
                read << row.cells.value(0).toString() + QLatin1Char(' ') + row.cells.value(1).toString();
        QCOMPARE(read, (QStringList{"C0001 AMOX500", "C0001 PARA500"}));
        r->parameter(QStringLiteral("@FROMDATE")).SetCurrentValue(QStringLiteral("03/05/2026"));
        QCOMPARE(r->statement().values.size(), 1);
        QVERIFY(r->statement().sql.contains(QLatin1String("FROM (SELECT Slip, ItemID, TransDate FROM")));
        QStringList tables;
        for (const reports::DatabaseTable& t : r->Tables()) tables << t.Location();
        QCOMPARE(tables, QStringList{QStringLiteral("Inventory.dbo.tstReportLines")});
    }

    void failuresPrintNothing() {
        QFETCH(QString, file);
        QFETCH(QString, expected);
        const QString path = file.isEmpty()
                                 ? QDir(reports_.path()).filePath(QStringLiteral("Missing.rpt"))
                                 : writeTextFile(reports_.path(), QStringLiteral("Broken.rpt"), file);
        try {
            auto r = open(path);
            r->PrintOut();
            QFAIL("the report opened");
        } catch (const AppError& e) {
            QCOMPARE(e.description(), expected.arg(path));
        }
        QVERIFY(spooledPdfs(db_.spoolFolder()).isEmpty());
    }

    // A report is what its file holds when it is opened: a file written
    // over (even to the same size), removed or put in place by a folder is
    // read as it stands then, never as it was read before.
    void aReportIsItsFileAsItStandsWhenOpened() {
        const auto report = [](const QString& title) {
            return QStringLiteral(
                       "<report title=\"%1\"><data><query>SELECT Slip FROM "
                       "Inventory.tstReportLines</query></data><columns><column "
                       "field=\"Slip\"/></columns></report>")
                .arg(title);
        };
        const QString path = writeTextFile(reports_.path(), QStringLiteral("Again.rpt"), report("FIRST"));
        const auto titleRead = [&] { return open(path)->ReportTitle; };
        const auto errorOpening = [&] {
            try {
                open(path);
            } catch (const AppError& e) {
                return e.description();
            }
            return QString();
        };
        QCOMPARE(titleRead(), QStringLiteral("FIRST"));
        QCOMPARE(titleRead(), QStringLiteral("FIRST"));
        writeTextFile(reports_.path(), QStringLiteral("Again.rpt"), report("OTHER"));
        QCOMPARE(titleRead(), QStringLiteral("OTHER"));
        writeTextFile(reports_.path(), QStringLiteral("Again.rpt"), QStringLiteral("<html/>"));
        QCOMPARE(errorOpening(),
                 QStringLiteral("The report file \"%1\" is not a valid report: the file does not start with "
                                "<report> (line 1).")
                     .arg(path));
        writeTextFile(reports_.path(), QStringLiteral("Again.rpt"), report("OTHER"));
        QCOMPARE(titleRead(), QStringLiteral("OTHER"));
        QVERIFY(QFile::remove(path));
        const QString missing = QStringLiteral("The report file \"%1\" does not exist.").arg(path);
        QCOMPARE(errorOpening(), missing);
        QVERIFY(QDir(reports_.path()).mkdir(QStringLiteral("Again.rpt")));
        QCOMPARE(errorOpening(), missing);
        QVERIFY(QDir(reports_.path()).rmdir(QStringLiteral("Again.rpt")));
        writeTextFile(reports_.path(), QStringLiteral("Again.rpt"), report("THIRD"));
        QCOMPARE(titleRead(), QStringLiteral("THIRD"));
    }

    // A report opened with backslashes in its path, as the program writes
    // them, is found.
    void backslashPathsAreFolderSeparators() {
        auto r = open(reports_.path() + QStringLiteral("\\Lines.rpt"));
        QCOMPARE(r->filePath(), linesPath_);
    }

    void unknownParameterName() {
        auto r = open(linesPath_);
        try {
            r->parameter(QStringLiteral("@idnum"));
            QFAIL("a parameter was found");
        } catch (const AppError& e) {
            QCOMPARE(e.description(),
                     QStringLiteral("The report \"Lines.rpt\" has no parameter field \"@idnum\"."));
        }
    }

    // A query the database refuses, or a layout field the data lacks, is
    // found before anything is written.
    void failingDataPrintsNothing_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("expected");  // start of the description
        QTest::newRow("missing table") << "SELECT ItemID AS A FROM Inventory.tstNoSuchTable"
                                       << "";
        QTest::newRow("missing field") << "SELECT ItemID AS A FROM Inventory.tstReportLines"
                                       << "The report field \"B\" is not in the data that the report reads.";
    }

    void failingDataPrintsNothing() {
        QFETCH(QString, query);
        QFETCH(QString, expected);
        const QString path = writeTextFile(
            reports_.path(), QStringLiteral("Failing.rpt"),
            QStringLiteral("<report><data><query>%1</query></data><columns><column field=\"A\"/><column "
                           "field=\"B\"/></columns></report>")
                .arg(query));
        auto r = open(path);
        QVERIFY_THROWS_EXCEPTION(AppError, r->PrintOut());
        try {
            r->PrintOut();
        } catch (const AppError& e) {
            QVERIFY(!e.description().isEmpty());
            if (!expected.isEmpty()) QCOMPARE(e.description(), expected);
        }
        QVERIFY(spooledPdfs(db_.spoolFolder()).isEmpty());
        QVERIFY(r->lastSpoolFile().isEmpty());
    }

    // The tables the report reads, as the program sees them; their
    // re-pointing and log-on are noted and change nothing that is read.
    void tablesAndLogOn() {
        auto r = open(linesPath_);
        QCOMPARE(r->Tables().size(), 1);
        reports::DatabaseTable& t = r->Tables().first();
        QCOMPARE(t.Location(), QStringLiteral("Inventory.dbo.tstReportLines"));
        t.setLocation(QStringLiteral("Billing.dbo.tstReportLines"));
        t.SetLogOnInfo(QStringLiteral("dbserver"), QStringLiteral("Billing"), QStringLiteral("1001"),
                       QStringLiteral("secret"));
        QCOMPARE(t.Location(), QStringLiteral("Billing.dbo.tstReportLines"));
        QCOMPARE(t.logOnDatabase(), QStringLiteral("Billing"));
        QCOMPARE(t.logOnUser(), QStringLiteral("1001"));
        r->parameter(QStringLiteral("@IDNUM")).SetCurrentValue(QStringLiteral("0000999"));
        QVERIFY(r->document().text().contains(QLatin1String("Charge slip C0003")));

        const QString listed = writeTextFile(
            reports_.path(), QStringLiteral("Listed.rpt"),
            QStringLiteral("<report><data><query>SELECT 1 AS A</query><table location=\"ReportView\"/><table "
                           "location=\"Pharmacy.dbo.Pharma_X\"/></data></report>"));
        auto l = open(listed);
        QCOMPARE(l->Tables().size(), 2);
        QCOMPARE(l->Tables().at(0).Location(), QStringLiteral("ReportView"));
        QCOMPARE(l->Tables().at(1).Location(), QStringLiteral("Pharmacy.dbo.Pharma_X"));
    }

    // The export: a spreadsheet under the name given, with the headings,
    // the groups, the lines (numbers as numbers) and the totals.
    void exportsASpreadsheet() {
        auto r = open(linesPath_);
        r->parameter(QStringLiteral("@IDNUM")).SetCurrentValue(QStringLiteral("0000123"));
        QTemporaryDir out;
        const QString path = out.path() + QStringLiteral("/My Documents/Lines.2026.03.09.10.15.00.xls");
        r->ExportOptions().DiskFileName = path;
        r->ExportOptions().DestinationType = reports::crEDTDiskFile;
        r->ExportOptions().FormatType = reports::crEFTExcel;
        r->ExportOptions().ExcelTabHasColumnHeadings = true;
        r->Export(false);
        QVERIFY(QFile::exists(path));
        QVERIFY(!QFile::exists(path + QStringLiteral(".part")));
        const QString strings = unzipEntry(path, QStringLiteral("xl/sharedStrings.xml"));
        for (const char* s : {"Code", "Description", "Amount", "Charge slip C0001 of 03/02/2026 (2 lines)",
                              "Amoxicillin 500 mg capsule", "Slip total", "Grand total"})
            QVERIFY2(strings.contains(QLatin1String(s)), s);
        const QString sheet = unzipEntry(path, QStringLiteral("xl/worksheets/sheet1.xml"));
        for (const char* v : {"<v>210</v>", "<v>25.5</v>", "<v>235.5</v>", "<v>415.75</v>"})
            QVERIFY2(sheet.contains(QLatin1String(v)), v);
        QVERIFY(spooledPdfs(db_.spoolFolder()).isEmpty());

        r->ExportOptions().FormatType = 14;
        try {
            r->Export(false);
            QFAIL("exported in another format");
        } catch (const AppError& e) {
            QCOMPARE(e.description(), QStringLiteral("Only a spreadsheet file on disk can be exported."));
        }
    }

    // The viewer shows the same pages: page through, zoom, the group tree,
    // and print from it.
    void viewerPagesZoomsAndPrints() {
        auto r = open(linesPath_);
        r->parameter(QStringLiteral("@IDNUM")).SetCurrentValue(QStringLiteral("0000123"));
        reports::ReportViewer viewer;
        viewer.resize(900, 700);
        viewer.show();
        viewer.setReportSource(r.get());
        viewer.ViewReport();
        QCOMPARE(viewer.pageCount(), 1);
        QCOMPARE(viewer.currentPageText(), r->document().pages.first().text());
        QVERIFY(viewer.currentPageText().simplified().contains(QLatin1String("Grand total 415.75")));
        QCOMPARE(viewer.findChild<QLabel*>(QStringLiteral("lblPage"))->text(), QStringLiteral("1 of 1"));
        QVERIFY(!viewer.findChild<QToolButton*>(QStringLiteral("cmdNextPage"))->isEnabled());

        auto* tree = viewer.findChild<QTreeWidget*>(QStringLiteral("tvwGroupTree"));
        QCOMPARE(tree->topLevelItemCount(), 2);
        QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("Slip C0001"));
        QVERIFY(tree->isVisible());
        viewer.setDisplayGroupTree(false);
        QVERIFY(!tree->isVisible());
        viewer.setDisplayGroupTree(true);
        viewer.setEnableGroupTree(false);
        QVERIFY(!tree->isVisible());

        auto* page = viewer.findChild<QWidget*>(QStringLiteral("pageView"));
        viewer.Zoom(100);
        const int at100 = page->width();
        viewer.Zoom(200);
        QVERIFY(page->width() > at100 * 19 / 10);
        QCOMPARE(viewer.findChild<QComboBox*>(QStringLiteral("cboZoom"))->currentText(),
                 QStringLiteral("200%"));

        QTest::mouseClick(viewer.findChild<QToolButton*>(QStringLiteral("cmdPrintReport")), Qt::LeftButton);
        QCOMPARE(spooledPdfs(db_.spoolFolder()).size(), 1);
        QVERIFY(pdfText(r->lastSpoolFile()).contains(QLatin1String("Grand total")));
    }

    // A viewer shows the report it is given once it is viewed, and nothing
    // of another report before; a report that cannot be built leaves the
    // viewer showing nothing: no page, no group in its tree, no paging, and
    // a page view that draws no page of what was shown before.
    void aViewerShowsNothingOfAReportItCannotShow() {
        const QString path =
            writeTextFile(reports_.path(), QStringLiteral("Fails.rpt"), QStringLiteral(R"(<report>
  <parameters><parameter name="X"/></parameters>
  <data><query><![CDATA[SELECT Slip, ItemID FROM Inventory.tstReportLines]]><optional parameter="X"><![CDATA[
     WHERE NoSuchColumn = {?X}]]></optional><![CDATA[ ORDER BY Slip, ItemID]]></query></data>
  <columns><column field="Slip"/><column field="ItemID"/></columns>
  <group field="Slip" tree="Slip {Slip}"><header><text>{Slip}</text></header></group>
</report>)"));
        auto lines = open(linesPath_);
        lines->parameter(QStringLiteral("@IDNUM")).SetCurrentValue(QStringLiteral("0000123"));
        auto fails = open(path);
        ShownViewer shown;
        reports::ReportViewer& viewer = shown.viewer;
        QTreeWidget* tree = shown.tree;
        QLabel* label = shown.label;
        QToolButton* print = shown.button("cmdPrintReport");
        const auto showsNothing = [&] { QCOMPARE(shown.shownOfAReport(), QString()); };
        const auto shows = [&](const QStringList& groups) {
            QCOMPARE(viewer.pageCount(), 1);
            QStringList seen;
            for (int i = 0; i < tree->topLevelItemCount(); ++i) seen << tree->topLevelItem(i)->text(0);
            QCOMPARE(seen, groups);
            QCOMPARE(label->text(), QStringLiteral("1 of 1"));
            QVERIFY(print->isEnabled());
        };

        viewer.setReportSource(lines.get());
        showsNothing();
        viewer.ViewReport();
        shows({QStringLiteral("Slip C0001"), QStringLiteral("Slip C0002")});
        // Another report given: nothing of the first is left.
        viewer.setReportSource(fails.get());
        showsNothing();
        viewer.ViewReport();
        shows({QStringLiteral("Slip C0001"), QStringLiteral("Slip C0002"), QStringLiteral("Slip C0003")});
        // The same report again, now failing: the error, and nothing shown.
        fails->parameter(QStringLiteral("X")).SetCurrentValue(QStringLiteral("C0001"));
        QVERIFY_THROWS_EXCEPTION(AppError, viewer.ViewReport());
        showsNothing();
        viewer.setReportSource(lines.get());
        showsNothing();
        viewer.ViewReport();
        shows({QStringLiteral("Slip C0001"), QStringLiteral("Slip C0002")});
    }

    // A viewer shows the first page as soon as the rows are read; its page
    // label, paging and group tree follow when the pages are counted.  Until
    // then the label names the page shown and the paging goes forward
    // only.  The first page is the whole layout's, with the number of pages
    // where it prints it, and never the count's marker.
    void theViewerTakesUpTheCountWhenItComes_data() {
        QTest::addColumn<Shape>("shape");
        QTest::newRow("slips, page n of m") << Shape::Slips;
        QTest::newRow("wards over pages") << Shape::Wards;
        QTest::newRow("a slip numbered on its sheets") << Shape::SlipOnSheets;
    }
    void theViewerTakesUpTheCountWhenItComes() {
        QFETCH(Shape, shape);
        auto r = openShape(shape);
        const reports::Document whole = r->document();
        const int n = whole.pageCount();
        QVERIFY(n > 1);
        const QString firstPage = whole.pages[0].text();
        const bool printsCount = firstPage.contains(QStringLiteral("Page 1 of %1").arg(n));
        QCOMPARE(printsCount, shape != Shape::Wards);
        QStringList groups;
        for (const reports::GroupTreeEntry& e : whole.groupTree)
            if (e.level == 0) groups << e.label;

        CountGate gate;
        ShownViewer shown;
        reports::ReportViewer& viewer = shown.viewer;
        QLabel* label = shown.label;
        QTreeWidget* tree = shown.tree;
        const auto enabled = [&](const char* name) { return shown.button(name)->isEnabled(); };
        viewer.setReportSource(r.get());
        viewer.ViewReport();
        QVERIFY(gate.waitHeld(1));
        QVERIFY(!viewer.pages()->counted());
        QCOMPARE(label->text(), QStringLiteral("1"));
        QCOMPARE(tree->topLevelItemCount(), 0);
        QVERIFY(!enabled("cmdFirstPage") && !enabled("cmdPreviousPage"));
        QVERIFY(enabled("cmdNextPage") && enabled("cmdLastPage") && enabled("cmdPrintReport"));
        QCOMPARE(viewer.pages()->pagesMade(), 1);
        if (!printsCount) {
            // Drawn while the count is held back.
            viewer.grab();
            QCOMPARE(viewer.pages()->page(0).text(), firstPage);
            QVERIFY(!viewer.pages()->counted());
        }

        gate.open();
        QTRY_COMPARE(label->text(), QStringLiteral("1 of %1").arg(n));
        QCOMPARE(tree->topLevelItemCount(), int(groups.size()));
        for (int i = 0; i < groups.size(); ++i) QCOMPARE(tree->topLevelItem(i)->text(0), groups[i]);
        QVERIFY(!enabled("cmdFirstPage") && !enabled("cmdPreviousPage"));
        QVERIFY(enabled("cmdNextPage") && enabled("cmdLastPage"));
        viewer.grab();
        QCOMPARE(viewer.currentPageText(), firstPage);
        QVERIFY(!viewer.currentPageText().contains(QChar(0x1d)));
        QCOMPARE(viewer.pages()->pagesMade(), 1);
        viewer.ShowLastPage();
        QCOMPARE(label->text(), QStringLiteral("%1 of %1").arg(n));
        QCOMPARE(viewer.currentPageText(), whole.pages[n - 1].text());
    }

    // Next or Last clicked before the count has come waits for it, then
    // pages as it always did.
    void pagingBeforeTheCountWaitsForIt_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("last");
        QTest::newRow("next") << QStringLiteral("cmdNextPage") << false;
        QTest::newRow("last") << QStringLiteral("cmdLastPage") << true;
    }
    void pagingBeforeTheCountWaitsForIt() {
        QFETCH(QString, button);
        QFETCH(bool, last);
        auto r = openShape(Shape::Slips);
        const reports::Document whole = r->document();
        const int n = whole.pageCount();
        const int to = last ? n : 2;
        CountGate gate;
        ShownViewer shown;
        reports::ReportViewer& viewer = shown.viewer;
        viewer.setReportSource(r.get());
        viewer.ViewReport();
        QLabel* label = shown.label;
        QCOMPARE(label->text(), QStringLiteral("1"));
        // Let through from another thread while the click waits.
        std::thread opener([&] {
            while (gate.held() == 0) std::this_thread::yield();
            gate.open();
        });
        QTest::mouseClick(viewer.findChild<QToolButton*>(button), Qt::LeftButton);
        opener.join();
        QCOMPARE(label->text(), QStringLiteral("%1 of %2").arg(to).arg(n));
        QCOMPARE(viewer.currentPage(), to);
        QCOMPARE(viewer.currentPageText(), whole.pages[to - 1].text());
        QVERIFY(viewer.currentPageText().contains(QStringLiteral("Page %1 of %2").arg(to).arg(n)));
        QCOMPARE(shown.tree->topLevelItemCount(), 12);
        // The count's own call, when it comes, changes nothing.
        QCoreApplication::processEvents();
        QCOMPARE(label->text(), QStringLiteral("%1 of %2").arg(to).arg(n));
    }

    // A count that fails after the first page is shown takes the pages down
    // and says why; viewed again, the report fails as a report that cannot
    // be built does: ViewReport throws, and nothing is shown.
    void aCountThatFailsLeavesNothingShown() {
        const QString why = QStringLiteral("The pages could not be counted.");
        auto r = openShape(Shape::Slips);
        CountGate gate(why);
        Messages messages;
        messages.expect(why);
        ShownViewer shown;
        reports::ReportViewer& viewer = shown.viewer;
        viewer.setReportSource(r.get());
        viewer.ViewReport();
        QCOMPARE(shown.label->text(), QStringLiteral("1"));
        gate.open();
        QTRY_VERIFY(viewer.pages() == nullptr);
        VERIFY_MESSAGES(messages);
        QCOMPARE(shown.shownOfAReport(), QString());
        QVERIFY_THROWS_EXCEPTION(AppError, r->pages()->pageCount());

        const auto thrown = failureOf([&] { viewer.ViewReport(); });
        QCOMPARE(thrown.first, why);
        QCOMPARE(shown.shownOfAReport(), QString());
        QCOMPARE(messages.shown().size(), 1);
    }

    // The count of pages no one looks at any more is given up: the viewer
    // closed, or its report replaced by a new one while it counts.  Neither
    // crashes, no thread is left at work, and a count that comes for pages
    // the viewer no longer shows changes nothing.
    void aCountNoLongerWantedIsGivenUp() {
        auto r = openShape(Shape::Slips);
        const int n = r->document().pageCount();
        {
            CountGate gate;
            auto viewer = std::make_unique<reports::ReportViewer>();
            viewer->show();
            viewer->setReportSource(r.get());
            viewer->ViewReport();
            QVERIFY(gate.waitHeld(1));
            viewer.reset();
            r = openShape(Shape::Slips);  // the report that held the pages goes too
            QVERIFY(gate.sawGivenUp());
            QTRY_COMPARE(QThreadPool::globalInstance()->activeThreadCount(), 0);
        }
        {
            // Shown again as the report window shows it: a new report.
            CountGate gate;
            reports::ReportViewer viewer;
            viewer.show();
            viewer.setReportSource(r.get());
            viewer.ViewReport();
            QVERIFY(gate.waitHeld(1));
            r = openShape(Shape::Slips);
            QVERIFY(!gate.sawGivenUp());  // the viewer still shows those pages
            viewer.setReportSource(r.get());
            QVERIFY(gate.sawGivenUp());
            viewer.ViewReport();
            QVERIFY(gate.waitHeld(2));
            gate.open();
            QTRY_COMPARE(viewer.findChild<QLabel*>(QStringLiteral("lblPage"))->text(),
                         QStringLiteral("1 of %1").arg(n));
        }
        {
            // Another report set and viewed while the first is counted: the
            // first's count, when it comes, is not shown.
            auto one = openShape(Shape::Nothing);
            auto slips = open(linesPath_);
            slips->parameter(QStringLiteral("@IDNUM")).SetCurrentValue(QStringLiteral("0000123"));
            CountGate gate;
            reports::ReportViewer viewer;
            viewer.show();
            auto* label = viewer.findChild<QLabel*>(QStringLiteral("lblPage"));
            viewer.setReportSource(slips.get());
            viewer.ViewReport();
            QVERIFY(gate.waitHeld(1));
            viewer.setReportSource(one.get());
            viewer.ViewReport();
            QCOMPARE(label->text(), QStringLiteral("1 of 1"));
            gate.open();
            const std::shared_ptr<reports::PagedDocument> counting = slips->pages();
            QTRY_VERIFY(counting->counted());
            QCoreApplication::processEvents();
            QCOMPARE(label->text(), QStringLiteral("1 of 1"));
            QCOMPARE(viewer.currentPageText(), one->document().pages[0].text());
            // Viewed again, the report counted meanwhile shows at once.
            viewer.setReportSource(slips.get());
            viewer.ViewReport();
            QCOMPARE(label->text(), QStringLiteral("1 of %1").arg(counting->pageCount()));
        }
        QTRY_COMPARE(QThreadPool::globalInstance()->activeThreadCount(), 0);
    }

private:
    // The two places a slip's header stands: the page header, or the
    // header of the slip's own group.
    static void slipHeaders() {
        QTest::addColumn<QString>("header");
        QTest::newRow("page header")
            << "<pageHeader><text bold=\"yes\">{#TITLE} No. {?REFNUM}</text></pageHeader>";
        QTest::newRow("the slip's own group")
            << "<group field=\"Slip\"><header><text bold=\"yes\">{#TITLE} No. {Slip}</text></header>"
               "<footer><totals label=\"Slip total\"/></footer></group>";
    }

    // Fills the tables for `shape` and opens its report, filled.
    std::unique_ptr<reports::Report> openShape(Shape shape) {
        c().execute(QStringLiteral("DELETE FROM Inventory.tstReportLines"));
        c().execute(QStringLiteral("DELETE FROM Inventory.tstReportRemarks"));
        const QDateTime d(QDate(2026, 3, 2), QTime(9, 30));
        db::Transaction tx(c());
        std::unique_ptr<reports::Report> r;
        switch (shape) {
            case Shape::Slips:
            case Shape::Nothing:
                addTwelveSlips(d);
                r = open(linesPath_);
                r->parameter(QStringLiteral("@IDNUM"))
                    .SetCurrentValue(shape == Shape::Slips ? QStringLiteral("0000123")
                                                           : QStringLiteral("0000555"));
                break;
            case Shape::Wards:
                for (const auto& [ward, patient, lines] :
                     {std::tuple{"W1", "P1", 30}, std::tuple{"W1", "P2", 3}, std::tuple{"W2", "P3", 2},
                      std::tuple{"W2", "P4", 1}})
                    for (int i = 1; i <= lines; ++i)
                        addLine(QString::fromLatin1(ward), QString::fromLatin1(patient),
                                QStringLiteral("L%1").arg(i, 3, 10, QLatin1Char('0')),
                                QStringLiteral("Line %1-%2").arg(QString::fromLatin1(patient)).arg(i), i, 1.5,
                                d);
                r = open(writeTextFile(reports_.path(), QStringLiteral("WardsShape.rpt"),
                                       QString::fromUtf8(kWardsReport).arg(62)));
                r->parameter(QStringLiteral("N")).SetCurrentValue(20.0);
                break;
            case Shape::TallRemark: {
                QStringList remark;
                for (int i = 1; i <= 330; ++i)
                    remark << QStringLiteral("w%1 kept.").arg(i, 4, 10, QLatin1Char('0'));
                const QString add = QStringLiteral(
                    "INSERT INTO Inventory.tstReportRemarks (Ward, Patient, Remark, Amount) VALUES (?, ?, ?, "
                    "1.5)");
                for (int i = 1; i <= 7; ++i)
                    c().execute(add, {QStringLiteral("W1"), QStringLiteral("P1-%1").arg(i),
                                      QStringLiteral("Short.")});
                c().execute(add, {QStringLiteral("W1"), QStringLiteral("P2"), remark.join(QLatin1Char(' '))});
                c().execute(add,
                            {QStringLiteral("W2"), QStringLiteral("P3"), QStringLiteral("Another one.")});
                const QString group = QStringLiteral(
                    "<group field=\"Ward\" repeat=\"yes\"><header><text bold=\"yes\">Ward "
                    "{Ward}</text></header><footer><totals label=\"Ward total\"/></footer></group>");
                r = open(writeTextFile(
                    reports_.path(), QStringLiteral("RemarksShape.rpt"),
                    QString::fromUtf8(kRemarksReport)
                        .arg(100)
                        .arg(group, QStringLiteral(" continued=\"Patient {Patient} (continued)\""))));
                break;
            }
            case Shape::SlipOnSheets:
                for (int i = 1; i <= 60; ++i)
                    addLine(QStringLiteral("0000123"), QStringLiteral("C0100"),
                            QStringLiteral("I%1").arg(i, 3, 10, QLatin1Char('0')),
                            QStringLiteral("Item %1").arg(i), 1, 2.5, d);
                r = open(writeTextFile(
                    reports_.path(), QStringLiteral("SheetsShape.rpt"),
                    QString::fromUtf8(kSheetsSlip)
                        .arg(QStringLiteral(
                            "<pageHeader><text bold=\"yes\">{#TITLE} No. {?REFNUM}</text></pageHeader>"))));
                r->parameter(QStringLiteral("REFNUM")).SetCurrentValue(QStringLiteral("C0100"));
                break;
        }
        tx.commit();
        return r;
    }

private slots:
    // A report looked at page by page, in any order, prints each page as
    // the whole report prints it: the same pages and group tree, the same
    // texts in the same places and fonts ("Page 2 of 7" and the sheets'
    // numbers among them), the same rules.  Its lines are gone through once
    // for its first page and the number of pages, and once more for each
    // other page when it is first looked at, never again.
    void pagesLookedAtOneByOnePrintAsTheWholeReport_data() {
        QTest::addColumn<Shape>("shape");
        QTest::addColumn<int>("leastPages");
        QTest::newRow("slips with their totals, page n of m") << Shape::Slips << 3;
        QTest::newRow("wards and patients repeated on the pages they go on to") << Shape::Wards << 3;
        QTest::newRow("a remark run over pages, named on each") << Shape::TallRemark << 4;
        QTest::newRow("a slip numbered on its sheets") << Shape::SlipOnSheets << 3;
        QTest::newRow("nothing to print") << Shape::Nothing << 1;
    }
    void pagesLookedAtOneByOnePrintAsTheWholeReport() {
        QFETCH(Shape, shape);
        QFETCH(int, leastPages);
        auto r = openShape(shape);
        const std::shared_ptr<reports::PagedDocument> pages = r->pages();
        int made = pages->pagesMade();
        QCOMPARE(made, 1);
        const reports::Document& whole = r->document();
        QVERIFY2(whole.pageCount() >= leastPages, qPrintable(QString::number(whole.pageCount())));
        QCOMPARE(pages->pageCount(), whole.pageCount());
        QCOMPARE(pages->pageSizePoints(), whole.pageSizePoints);
        QCOMPARE(pages->groupTree().size(), whole.groupTree.size());
        for (int i = 0; i < whole.groupTree.size(); ++i) {
            QCOMPARE(pages->groupTree()[i].label, whole.groupTree[i].label);
            QCOMPARE(pages->groupTree()[i].page, whole.groupTree[i].page);
        }
        // The last page first, then from the second on, then the first.
        const int n = whole.pageCount();
        QList<int> order{n - 1};
        for (int p = 1; p < n - 1; ++p) order << p;
        order << 0;
        for (int p : order) {
            const QString difference = pageDifference(whole.pages[p], pages->page(p));
            QVERIFY2(difference.isEmpty(),
                     qPrintable(QStringLiteral("page %1: %2").arg(p + 1).arg(difference)));
            if (p > 0) ++made;
            QCOMPARE(pages->pagesMade(), made);
        }
        for (int p = 0; p < n; ++p) pages->page(p);
        QCOMPARE(pages->pagesMade(), made);
        QVERIFY(pages->page(n).texts.isEmpty());
    }

    // A slip shown runs onto its sheets as it prints, however many lines
    // it has: one sheet without a number, the lines that just fill one
    // sheet, those that spill onto a second only once the sheets carry
    // their numbers, and many.  A slip whose lines alone are taller than a
    // sheet goes through them once for its first page.
    void aSlipShownRunsOntoItsSheetsAsPrinted_data() { slipHeaders(); }
    void aSlipShownRunsOntoItsSheetsAsPrinted() {
        QFETCH(QString, header);
        c().execute(QStringLiteral("DELETE FROM Inventory.tstReportLines"));
        const QString path = writeTextFile(reports_.path(), QStringLiteral("SheetsShown.rpt"),
                                           QString::fromUtf8(kSheetsSlip).arg(header));
        const auto openSlip = [&] {
            auto r = open(path);
            r->parameter(QStringLiteral("REFNUM")).SetCurrentValue(QStringLiteral("C0100"));
            return r;
        };
        const QDateTime d(QDate(2026, 3, 2), QTime(9, 30));
        QList<int> sheets;
        for (int lines = 1; lines <= 36; ++lines) {
            addLine(QStringLiteral("0000123"), QStringLiteral("C0100"),
                    QStringLiteral("I%1").arg(lines, 3, 10, QLatin1Char('0')),
                    QStringLiteral("Item %1").arg(lines), 1, 2.5, d);
            const reports::Document whole = openSlip()->document();
            const int n = whole.pageCount();
            sheets << n;
            auto shown = openSlip();
            const std::shared_ptr<reports::PagedDocument> pages = shown->pages();
            if (lines == 36) QCOMPARE(pages->pagesMade(), 1);
            QCOMPARE(pages->pageCount(), n);
            QCOMPARE(whole.pages[0].text().contains(QStringLiteral("Page 1 of %1").arg(n)), n > 1);
            for (int p = 0; p < n; ++p) {
                const QString difference = pageDifference(whole.pages[p], pages->page(p));
                QVERIFY2(difference.isEmpty(),
                         qPrintable(
                             QStringLiteral("%1 lines, sheet %2: %3").arg(lines).arg(p + 1).arg(difference)));
            }
        }
        // The lines went from one sheet to several.
        QCOMPARE(sheets.first(), 1);
        QVERIFY(sheets.last() >= 2);
    }

    // The viewer lays out the page it shows: its first page and the number
    // of pages at once, another page when it is shown.  What it prints and
    // exports is every page of the rows it shows, read once: a line posted
    // meanwhile waits for the report to be opened again.
    void theViewerLaysOutThePageItShows() {
        auto r = openShape(Shape::Slips);
        int reads = 0;
        c().setStatementObserver([&reads](const QString& sql, const db::Params&) {
            reads += sql.contains(QLatin1String("FROM Inventory.tstReportLines"));
        });
        reports::ReportViewer viewer;
        viewer.resize(900, 700);
        viewer.show();
        viewer.setReportSource(r.get());
        viewer.ViewReport();
        QCOMPARE(viewer.pages()->pagesMade(), 1);
        const int pages = viewer.pageCount();
        QVERIFY(pages >= 3);
        QCOMPARE(viewer.findChild<QLabel*>(QStringLiteral("lblPage"))->text(),
                 QStringLiteral("1 of %1").arg(pages));
        QVERIFY(viewer.currentPageText().contains(QStringLiteral("Page 1 of %1").arg(pages)));
        viewer.grab();
        QCOMPARE(viewer.pages()->pagesMade(), 1);
        QTest::mouseClick(viewer.findChild<QToolButton*>(QStringLiteral("cmdLastPage")), Qt::LeftButton);
        viewer.grab();
        QCOMPARE(viewer.pages()->pagesMade(), 2);
        QVERIFY(viewer.currentPageText().contains(QStringLiteral("Page %1 of %1").arg(pages)));
        QVERIFY(viewer.currentPageText().simplified().contains(QLatin1String("Grand total 216.00")));

        addLine(QStringLiteral("0000123"), QStringLiteral("C9999"), QStringLiteral("LATE"),
                QStringLiteral("Posted late"), 1, 99, QDateTime(QDate(2026, 3, 2), QTime(10, 0)));
        QTest::mouseClick(viewer.findChild<QToolButton*>(QStringLiteral("cmdPrintReport")), Qt::LeftButton);
        QCOMPARE(pdfPages(r->lastSpoolFile()), pages);
        const QString printed = pdfText(r->lastSpoolFile());
        QVERIFY(printed.contains(QLatin1String("C0012")) && !printed.contains(QLatin1String("C9999")));
        int lines = 0;
        for (const reports::SheetRow& row : r->document().sheet)
            lines += row.kind == reports::SheetRow::Detail;
        QCOMPARE(lines, 144);
        QCOMPARE(reads, 1);
        c().setStatementObserver({});
    }

    void viewerPagesThroughALongReport() {
        c().execute(QStringLiteral("DELETE FROM Inventory.tstReportLines"));
        for (int slip = 1; slip <= 10; ++slip)
            for (int i = 0; i < 15; ++i)
                addLine(QStringLiteral("0000123"), QStringLiteral("S%1").arg(slip, 3, 10, QLatin1Char('0')),
                        QStringLiteral("IT%1").arg(i), QStringLiteral("Item"), 1, 1,
                        QDateTime(QDate(2026, 3, 2), QTime(8, 0)));
        auto r = open(linesPath_);
        r->parameter(QStringLiteral("@IDNUM")).SetCurrentValue(QStringLiteral("0000123"));
        reports::ReportViewer viewer;
        viewer.setReportSource(r.get());
        viewer.ViewReport();
        const int pages = viewer.pageCount();
        QVERIFY(pages >= 3);
        QTest::mouseClick(viewer.findChild<QToolButton*>(QStringLiteral("cmdNextPage")), Qt::LeftButton);
        QCOMPARE(viewer.currentPage(), 2);
        QVERIFY(viewer.currentPageText().contains(QStringLiteral("Page 2 of %1").arg(pages)));
        QTest::mouseClick(viewer.findChild<QToolButton*>(QStringLiteral("cmdLastPage")), Qt::LeftButton);
        QCOMPARE(viewer.currentPage(), pages);
        QVERIFY(!viewer.findChild<QToolButton*>(QStringLiteral("cmdNextPage"))->isEnabled());
        QTest::mouseClick(viewer.findChild<QToolButton*>(QStringLiteral("cmdFirstPage")), Qt::LeftButton);
        QCOMPARE(viewer.currentPage(), 1);
        // A click in the group tree goes to the page where that group starts.
        auto* tree = viewer.findChild<QTreeWidget*>(QStringLiteral("tvwGroupTree"));
        QTreeWidgetItem* lastSlip = tree->topLevelItem(tree->topLevelItemCount() - 1);
        emit tree->itemClicked(lastSlip, 0);
        QVERIFY(viewer.currentPageText().contains(QLatin1String("Charge slip S010")));
    }

private:
    // The patient's short slips, some sharing a page, one that runs over
    // three pages: the report of their lines.
    std::unique_ptr<reports::Report> slipsOfManyPages() {
        c().execute(QStringLiteral("DELETE FROM Inventory.tstReportLines"));
        const QList<int> lines{3, 3, 30, 3, 150, 3, 3, 3, 40, 3, 3, 3};
        for (int slip = 0; slip < lines.size(); ++slip)
            for (int i = 0; i < lines[slip]; ++i)
                addLine(QStringLiteral("0000123"),
                        QStringLiteral("S%1").arg(slip + 1, 3, 10, QLatin1Char('0')),
                        QStringLiteral("IT%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("Item"), 1, 1,
                        QDateTime(QDate(2026, 3, 2), QTime(8, 0)));
        auto r = open(linesPath_);
        r->parameter(QStringLiteral("@IDNUM")).SetCurrentValue(QStringLiteral("0000123"));
        return r;
    }
    // The group the tree highlights; "(none)" when it highlights none.
    static QString highlighted(const QTreeWidget* tree) {
        const QTreeWidgetItem* item = tree->currentItem();
        return item && item->isSelected() ? item->text(0) : QStringLiteral("(none)");
    }
    // A click on a group, once the tree, shown with the count, is laid out
    // with the group in sight.
    static void clickGroup(QTreeWidget* tree, QTreeWidgetItem* item) {
        const auto inSight = [&] {
            tree->scrollToItem(item);
            const QRect at = tree->visualItemRect(item);
            return !at.isEmpty() && tree->viewport()->rect().contains(at);
        };
        QTRY_VERIFY(inSight());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    }
    static int pageOf(const QTreeWidgetItem* group) { return group->data(0, Qt::UserRole).toInt() + 1; }

private slots:
    // The group tree highlights the group of the page shown: the group
    // chosen, on its own page; after the paging buttons, the first group
    // printed on the page, or, on a page where none starts, the one that
    // goes on from the pages before (a group chosen keeps its highlight on
    // its own page only).
    void theGroupTreeFollowsThePageShown() {
        auto r = slipsOfManyPages();
        ShownViewer shown;
        QVERIFY(QTest::qWaitForWindowExposed(&shown.viewer));
        shown.viewer.setReportSource(r.get());
        shown.viewer.ViewReport();
        const int pages = shown.viewer.pageCount();
        QTreeWidget* tree = shown.tree;
        QVERIFY(tree->isVisible());
        QCOMPARE(tree->topLevelItemCount(), 12);

        // The group of each page as it prints: the first slip whose heading
        // is on the page, else the last one headed before it.
        static const QRegularExpression heading(QStringLiteral("Charge slip (S\\d+)"));
        QStringList groupOfPage;
        QString goesOn;
        int sharedPages = 0, pagesWithoutHeading = 0;
        for (int p = 0; p < pages; ++p) {
            const QString text = r->document().pages[p].text();
            QStringList headed;
            for (auto m = heading.globalMatch(text); m.hasNext();) headed << m.next().captured(1);
            groupOfPage << QStringLiteral("Slip ") + (headed.isEmpty() ? goesOn : headed.first());
            if (!headed.isEmpty()) goesOn = headed.last();
            sharedPages += headed.size() > 1;
            pagesWithoutHeading += headed.isEmpty();
        }
        QVERIFY(sharedPages > 0 && pagesWithoutHeading > 0);
        QCOMPARE(highlighted(tree), groupOfPage.first());

        // A group clicked, then the first page by its button.
        QTreeWidgetItem* last = tree->topLevelItem(tree->topLevelItemCount() - 1);
        clickGroup(tree, last);
        QCOMPARE(shown.viewer.currentPage(), pageOf(last));
        QCOMPARE(highlighted(tree), last->text(0));
        QTest::mouseClick(shown.button("cmdFirstPage"), Qt::LeftButton);
        QCOMPARE(highlighted(tree), groupOfPage.first());

        // Page after page, and back from the last.
        const auto expected = [&](int page) {
            return page == pageOf(last) ? last->text(0) : groupOfPage[page - 1];
        };
        for (int p = 2; p <= pages; ++p) {
            QTest::mouseClick(shown.button("cmdNextPage"), Qt::LeftButton);
            QCOMPARE(shown.viewer.currentPage(), p);
            QCOMPARE(highlighted(tree), expected(p));
        }
        QTest::mouseClick(shown.button("cmdPreviousPage"), Qt::LeftButton);
        QCOMPARE(highlighted(tree), expected(pages - 1));
    }

    // Where several groups start on one page, the group highlighted there
    // is the same however the page was reached: the one last chosen in the
    // tree (clicked, or Return on it) whose page it is, else the first group
    // that starts on the page.  Return on a group shows its page.
    void aPageOfSeveralGroupsHighlightsOneByOneRule_data() {
        QTest::addColumn<QString>("chosen");   // before the page is reached: "", "first" or "second"
        QTest::addColumn<QString>("by");       // how it was chosen: "click" or "Return"
        QTest::addColumn<QString>("reached");  // then: "as chosen", "buttons" or "asked"
        QTest::addColumn<QString>("highlight");
        QTest::newRow("none chosen, reached by the buttons") << ""
                                                             << ""
                                                             << "buttons"
                                                             << "first";
        QTest::newRow("none chosen, the page asked for") << ""
                                                         << ""
                                                         << "asked"
                                                         << "first";
        QTest::newRow("the second clicked") << "second"
                                            << "click"
                                            << "as chosen"
                                            << "second";
        QTest::newRow("Return on the second") << "second"
                                              << "Return"
                                              << "as chosen"
                                              << "second";
        QTest::newRow("the second clicked, away and back by the buttons") << "second"
                                                                          << "click"
                                                                          << "buttons"
                                                                          << "second";
        QTest::newRow("Return on the second, away and back by the buttons") << "second"
                                                                            << "Return"
                                                                            << "buttons"
                                                                            << "second";
        QTest::newRow("the second clicked, the page asked for") << "second"
                                                                << "click"
                                                                << "asked"
                                                                << "second";
        QTest::newRow("Return on the first, away and back by the buttons") << "first"
                                                                           << "Return"
                                                                           << "buttons"
                                                                           << "first";
    }
    void aPageOfSeveralGroupsHighlightsOneByOneRule() {
        QFETCH(QString, chosen);
        QFETCH(QString, by);
        QFETCH(QString, reached);
        QFETCH(QString, highlight);
        auto r = slipsOfManyPages();
        ShownViewer shown;
        QVERIFY(QTest::qWaitForWindowExposed(&shown.viewer));
        shown.viewer.setReportSource(r.get());
        shown.viewer.ViewReport();
        const int pages = shown.viewer.pageCount();
        QTreeWidget* tree = shown.tree;
        // The first two groups that start on one page.
        QTreeWidgetItem *first = nullptr, *second = nullptr;
        for (int i = 1; i < tree->topLevelItemCount() && !second; ++i)
            if (pageOf(tree->topLevelItem(i)) == pageOf(tree->topLevelItem(i - 1))) {
                first = tree->topLevelItem(i - 1);
                second = tree->topLevelItem(i);
            }
        QVERIFY(second);
        const int itsPage = pageOf(second);
        QVERIFY(itsPage < pages);

        if (!chosen.isEmpty()) {
            QTreeWidgetItem* group = chosen == QLatin1String("first") ? first : second;
            if (by == QLatin1String("click")) {
                clickGroup(tree, group);
            } else {
                tree->setFocus();
                tree->setCurrentItem(group);
                QTest::keyClick(tree, Qt::Key_Return);
            }
            QCOMPARE(shown.viewer.currentPage(), itsPage);
            QCOMPARE(highlighted(tree), group->text(0));
        }
        if (reached == QLatin1String("buttons")) {
            QTest::mouseClick(shown.button("cmdLastPage"), Qt::LeftButton);
            QVERIFY(highlighted(tree) != first->text(0) && highlighted(tree) != second->text(0));
            while (shown.viewer.currentPage() > itsPage)
                QTest::mouseClick(shown.button("cmdPreviousPage"), Qt::LeftButton);
        } else if (reached == QLatin1String("asked")) {
            QTest::mouseClick(shown.button("cmdFirstPage"), Qt::LeftButton);
            shown.viewer.ShowNthPage(itsPage);
        }
        QCOMPARE(shown.viewer.currentPage(), itsPage);
        QCOMPARE(highlighted(tree), (highlight == QLatin1String("first") ? first : second)->text(0));
    }

    // A report of thousands of lines: each line prints what it holds (a
    // date the line above repeats, or not; no date; an empty text), and
    // the columns are as wide, and the lines as tall, as the same values
    // make them when they are few: the widest code and figure come near the
    // end, the name that wraps in the middle.
    void aLongReportPrintsAsItsLinesMakeIt() {
        const QString path = writeTextFile(reports_.path(), QStringLiteral("Long.rpt"), QStringLiteral(R"(
<report title="Long">
  <page size="A4" margin="12"/>
  <font size="8"/>
  <data><query>SELECT Slip, Code, Name, Qty, TransDate FROM Inventory.tstReportLines</query></data>
  <pageHeader><row><cell>{#TITLE}</cell><cell align="right">Page {#PAGE} of {#PAGES}</cell></row></pageHeader>
  <columns>
    <column field="TransDate" heading="Date" width="30" format="mm/dd/yyyy hh:nn AMPM"/>
    <column field="Code" heading="Code" width="20"/>
    <column field="Name" heading="Description" wrap="yes"/>
    <column field="Qty" heading="Qty" width="16" align="right" format="#,##0.00"/>
  </columns>
  <group field="Slip"><header><text bold="yes">Slip {Slip}</text></header></group>
</report>)"));
        const reports::ReportDefinition def = reports::ReportDefinition::load(path);
        constexpr int kLines = 2600;
        const QString wideName = QStringLiteral("Sodium chloride 0.9% solution for infusion, ").repeated(6);
        const QDateTime start(QDate(2026, 3, 1), QTime(11, 58));
        QList<QVariantList> rows;
        QStringList dates;  // as each line prints its date
        for (int i = 0; i < kLines; ++i) {
            // Three lines a minute; now and then no date, or an empty text.
            QVariant date;
            QString shown;
            if (i % 50 == 7) {
                date = QVariant(QMetaType(QMetaType::QString));
            } else if (i % 50 == 8) {
                date = QString(QLatin1String(""));
            } else {
                const QDateTime when = start.addSecs(60 * (i / 3));
                date = when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
                shown = QStringLiteral("%1 %2:%3 %4")
                            .arg(when.toString(QStringLiteral("MM/dd/yyyy")))
                            .arg((when.time().hour() + 11) % 12 + 1, 2, 10, QLatin1Char('0'))
                            .arg(when.time().minute(), 2, 10, QLatin1Char('0'))
                            .arg(when.time().hour() < 12 ? QLatin1String("AM") : QLatin1String("PM"));
            }
            dates << shown;
            rows << QVariantList{QStringLiteral("S%1").arg(i / 20, 4, 10, QLatin1Char('0')),
                                 i == 2550 ? QStringLiteral("WIDEST-CODE-2550")
                                           : QStringLiteral("C%1").arg(i, 5, 10, QLatin1Char('0')),
                                 i == 1500 ? wideName : QStringLiteral("Item %1").arg(i),
                                 i == 2599 ? 1234567.25 : double(i % 7) + 0.5, date};
        }
        const QStringList fields{QStringLiteral("Slip"), QStringLiteral("Code"), QStringLiteral("Name"),
                                 QStringLiteral("Qty"), QStringLiteral("TransDate")};
        const auto layOut = [&](const QList<int>& lines) {
            QList<QVariantList> some;
            for (int i : lines) some << rows[i];
            const db::Recordset data = db::Recordset::fromRows(fields, some);
            reports::LayoutInput in;
            in.definition = &def;
            in.title = QStringLiteral("Long");
            in.data = &data;
            return reports::layOut(in);
        };
        QList<int> all, few{1500, 2550, 2599}, fewest{1500, 2599};
        for (int i = 0; i < kLines; ++i) all << i;
        for (int i = 0; i < 60; ++i) few << i, fewest << i;
        const reports::Document whole = layOut(all);

        QStringList printed;
        for (const reports::SheetRow& row : whole.sheet)
            if (row.kind == reports::SheetRow::Detail) printed << row.cells.value(0).toString();
        QCOMPARE(printed.size(), kLines);
        for (int i = 0; i < kLines; ++i) QVERIFY2(printed[i] == dates[i], qPrintable(QString::number(i)));

        // The column widths of the lines that set them, laid out alone (the
        // widest code set its column's).
        QCOMPARE(whole.sheetColumnWidths, layOut(few).sheetColumnWidths);
        QVERIFY(layOut(fewest).sheetColumnWidths[1] < whole.sheetColumnWidths[1]);
        // The name that wraps makes its line as tall.
        const auto heightOf = [](const reports::Document& doc, const QString& code) {
            for (const reports::Page& page : doc.pages)
                for (const reports::TextOp& t : page.texts)
                    if (t.text == code)
                        for (const reports::TextOp& name : page.texts)
                            if (name.rect.top() == t.rect.top() && name.flags & Qt::TextWordWrap)
                                return name.rect.height();
            return -1.0;
        };
        const double tall = heightOf(whole, QStringLiteral("C01500"));
        QVERIFY(tall > 2 * heightOf(whole, QStringLiteral("C01499")));
        QCOMPARE(tall, heightOf(layOut(few), QStringLiteral("C01500")));

        // Shown a page at a time, it has the same pages.
        const db::Recordset data = db::Recordset::fromRows(fields, rows);
        reports::LayoutInput in;
        in.definition = &def;
        in.title = QStringLiteral("Long");
        in.data = &data;
        reports::PagedDocument pages(in);
        QCOMPARE(pages.pageCount(), whole.pageCount());
        for (int p : {0, whole.pageCount() - 1}) {
            const QString difference = pageDifference(whole.pages[p], pages.page(p));
            QVERIFY2(difference.isEmpty(),
                     qPrintable(QStringLiteral("page %1: %2").arg(p + 1).arg(difference)));
        }
    }

    // The bands' items are measured once where their height cannot change
    // and again where it can: a group heading that wraps for one ward and
    // not for the next, one that prints the page number, a total's label
    // that wraps the same on every ward or reads the ward, a page heading
    // that wraps.  Each prints in the room it was given: nothing overlaps,
    // the line under a group's heading or a total's label starts a point
    // below it, and the pages looked at one by one are the report's.
    void bandsTakeTheRoomTheyPrintIn_data() {
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("footer");
        QTest::newRow("heading by ward, the same long label")
            << QStringLiteral("Ward {Ward}")
            << QStringLiteral("Total of the ward's patients as posted to their accounts up to this day");
        QTest::newRow("heading with its page, the label by ward")
            << QStringLiteral("Ward {Ward}, page {#PAGE}")
            << QStringLiteral("Total of {Ward} as posted to the accounts of its patients up to this day");
    }
    void bandsTakeTheRoomTheyPrintIn() {
        QFETCH(QString, header);
        QFETCH(QString, footer);
        const QString path = writeTextFile(reports_.path(), QStringLiteral("Bands.rpt"),
                                           QStringLiteral(R"(
<report title="Bands">
  <page size="A6" margin="10"/>
  <font size="8"/>
  <parameters><parameter name="HOSPITALNAME"
    default="San Isidro General Hospital, Department of Pharmacy and Therapeutics, Main Building"/></parameters>
  <data><query>SELECT Ward, Patient, Amount FROM Inventory.tstReportRemarks</query></data>
  <pageHeader>
    <text>{?HOSPITALNAME}</text>
    <text>Sheet {#PAGE} of {#PAGES} of the wards' charges, all posted</text>
  </pageHeader>
  <columns>
    <column field="Patient" heading="Patient" width="40"/>
    <column field="Amount" heading="Amount" width="30" align="right" format="#,##0.00" sum="yes"/>
  </columns>
  <group field="Ward">
    <header><text bold="yes">%1</text></header>
    <footer><totals label="%2"/></footer>
  </group>
  <reportFooter><totals label="Grand total"/></reportFooter>
</report>)")
                                               .arg(header, footer));
        const reports::ReportDefinition def = reports::ReportDefinition::load(path);
        QList<QVariantList> rows;
        for (int ward = 1; ward <= 24; ++ward) {
            // Now and then a ward whose name wraps its heading to two or
            // three lines.
            const QString name = ward % 7 == 3 ? QStringLiteral("W%1 Surgical Intensive Care, east wing ")
                                                     .arg(ward)
                                                     .repeated(ward % 2 ? 3 : 2)
                                               : QStringLiteral("W%1").arg(ward);
            for (int i = 0; i < 6; ++i)
                rows << QVariantList{name, QStringLiteral("P%1-%2").arg(ward).arg(i), 12.5 * (ward + i)};
        }
        const db::Recordset data = db::Recordset::fromRows(
            {QStringLiteral("Ward"), QStringLiteral("Patient"), QStringLiteral("Amount")}, rows);
        reports::LayoutInput in;
        in.definition = &def;
        in.parameterValues << QVariant();
        in.title = QStringLiteral("Bands");
        in.data = &data;
        const reports::Document whole = reports::layOut(in);
        QVERIFY(whole.pageCount() >= 6);

        int headings = 0, labels = 0;
        QList<double> headingHeights;
        for (int p = 0; p < whole.pageCount(); ++p) {
            const QList<reports::TextOp>& texts = whole.pages[p].texts;
            const auto where = [&](const reports::TextOp& t) {
                return QStringLiteral("page %1, \"%2\" at %3").arg(p + 1).arg(t.text).arg(t.rect.top());
            };
            for (int i = 0; i < texts.size(); ++i) {
                const reports::TextOp& t = texts[i];
                for (int j = i + 1; j < texts.size(); ++j)
                    QVERIFY2(!t.rect.intersected(texts[j].rect).isValid() ||
                                 t.rect.intersected(texts[j].rect).height() < 1e-6,
                             qPrintable(where(t) + QStringLiteral(" overlaps ") + where(texts[j])));
                const bool heading = t.text.startsWith(QLatin1String("Ward "));
                const bool label = t.text.startsWith(QLatin1String("Total of "));
                if (!heading && !label) continue;
                // The next text down the page.
                double next = -1;
                for (const reports::TextOp& u : texts)
                    if (u.rect.top() > t.rect.top() + 1e-6 && (next < 0 || u.rect.top() < next))
                        next = u.rect.top();
                if (next < 0) continue;
                QVERIFY2(std::abs(next - (t.rect.bottom() + 1.0)) < 1e-6,
                         qPrintable(where(t) + QStringLiteral(": the next line at %1").arg(next)));
                headings += heading;
                if (heading) headingHeights << t.rect.height();
                labels += label;
            }
        }
        QVERIFY(headings >= 20);
        QVERIFY(labels >= 10);
        // Some headings wrapped, to two lines and to three.
        std::sort(headingHeights.begin(), headingHeights.end());
        QVERIFY(headingHeights.last() > 2.5 * headingHeights.first());
        QVERIFY(std::count_if(headingHeights.begin(), headingHeights.end(),
                              [&](double h) { return h > 1.5 * headingHeights.first(); }) >= 3);

        reports::PagedDocument pages(in);
        QCOMPARE(pages.pageCount(), whole.pageCount());
        for (int p = whole.pageCount() - 1; p >= 0; --p) {
            const QString difference = pageDifference(whole.pages[p], pages.page(p));
            QVERIFY2(difference.isEmpty(),
                     qPrintable(QStringLiteral("page %1: %2").arg(p + 1).arg(difference)));
        }
    }

    // A name that nearly fills its column (the senior citizens' logbook's
    // "Aguilar, Remedios Cruz"): at every width about the name's own, its
    // row is as tall as the lines the name prints on, read back from the
    // PDF, and the next row follows right under them: no blank band under
    // a name that prints on one line, no name run into the row below.  The
    // print sets the lines the layout made, whatever the resolution it
    // sets them at.
    void aRowIsAsTallAsTheLinesItsNamePrintsOn() {
        const QString path = writeTextFile(reports_.path(), QStringLiteral("Names.rpt"), QStringLiteral(R"(
<report title="Names">
  <page size="A6" orientation="landscape" margin="10"/>
  <font family="DejaVu Sans" size="8"/>
  <data><query>SELECT Buyer FROM Inventory.tstNames</query></data>
  <columns><column field="Buyer" heading="Senior Citizen" width="300" wrap="yes"/></columns>
</report>)"));
        reports::ReportDefinition def = reports::ReportDefinition::load(path);
        const QString name = QStringLiteral("Aguilar, Remedios Cruz");
        const db::Recordset data =
            db::Recordset::fromRows({QStringLiteral("Buyer")}, {{name}, {QStringLiteral("Bautista, Jose")}});
        reports::LayoutInput in;
        in.definition = &def;
        in.title = QStringLiteral("Names");
        in.data = &data;
        const auto op = [](const reports::Document& doc, const QString& text) {
            for (const reports::TextOp& t : doc.pages.first().texts)
                if (t.text == text) return t;
            return reports::TextOp();
        };
        // The column, as wide as the page's room, keeps some of it on
        // either side of its text.
        const double pageWidth = reports::layOut(in).pageSizePoints.width();
        const double room = pageWidth - def.marginLeft - def.marginRight;
        const double pad = room - op(reports::layOut(in), name).rect.width();
        const reports::TextMeasure measure;
        const QFont font = op(reports::layOut(in), name).font;
        const double nameWidth = measure.width(font, name);
        // The height of `lines` lines of text.
        const auto linesHigh = [&](qsizetype lines) {
            return measure.textHeight(font, 1000,
                                      QStringList(lines, QStringLiteral("x")).join(QLatin1Char('\n')));
        };

        // Far too narrow, room to spare, and every 64th of a point from
        // 3/8 of a point short of the name's width to 1/8 beyond it.
        QList<double> spares{-20.0, 2.0};
        for (int step = -24; step <= 8; ++step) spares << step / 64.0;
        const QString pdf = QDir(reports_.path()).filePath(QStringLiteral("Names.pdf"));
        QList<int> lines;
        for (const double spare : spares) {
            def.marginRight = pageWidth - def.marginLeft - pad - (nameWidth + spare);
            const reports::Document doc = reports::layOut(in);
            const reports::TextOp row = op(doc, name);
            const reports::TextOp next = op(doc, QStringLiteral("Bautista, Jose"));
            QVERIFY(std::abs(row.rect.width() - (nameWidth + spare)) < 1e-6);
            reports::writePdf(doc, pdf, QStringLiteral("Names"));
            // The lines the name prints on, by their tops, and the top of
            // the row below.
            QList<double> tops;
            double below = -1;
            for (const auto& [word, box] : pdfWords(pdf)) {
                if (word == QLatin1String("Bautista,")) below = box.top();
                if (!name.split(QLatin1Char(' ')).contains(word)) continue;
                if (std::none_of(tops.begin(), tops.end(),
                                 [&](double t) { return std::abs(t - box.top()) < 1; }))
                    tops << box.top();
            }
            const QString where =
                QStringLiteral("%1 points to spare: the name printed on %2 lines, its row %3 high")
                    .arg(spare)
                    .arg(tops.size())
                    .arg(next.rect.top() - row.rect.top());
            QVERIFY2(!tops.isEmpty() && below > 0, qPrintable(where));
            QVERIFY2(std::abs((next.rect.top() - row.rect.top()) - (linesHigh(tops.size()) + 1)) < 0.01,
                     qPrintable(where));
            QVERIFY2(std::abs((below - tops.first()) - (next.rect.top() - row.rect.top())) < 0.1,
                     qPrintable(where));
            lines << int(tops.size());
        }
        // Where the name fits, one line; where it does not, two.
        QCOMPARE(lines.first(), 2);
        QCOMPARE(lines.at(1), 1);
        QCOMPARE(lines.last(), 1);
    }

    // The read ends while the thread making the lines waits for more (rows
    // that come slowly: it has caught up), or, as a rule, while it is still
    // at work (rows that come at once: it is stopped at its next line,
    // wherever that falls, rather than waited for).  Either way the reader
    // makes the rest itself, the lines are the lines of the rows laid out
    // whole, and no thread is left at work.
    void linesAreMadeWholeWhenTheReadEnds_data() {
        QTest::addColumn<bool>("slowly");
        QTest::newRow("the thread waits for more") << true;
        QTest::newRow("the thread is at work") << false;
    }
    void linesAreMadeWholeWhenTheReadEnds() {
        QFETCH(bool, slowly);
        const reports::ReportDefinition def = linesBySlip();
        const QStringList fields{QStringLiteral("Slip"), QStringLiteral("Code"), QStringLiteral("Name"),
                                 QStringLiteral("Amount"), QStringLiteral("TransDate")};
        constexpr int kLines = 3000, kLast = 45;  // the lines that come after the wait
        const QDateTime start(QDate(2026, 3, 1), QTime(11, 58));
        const QString wide = QStringLiteral("Sodium chloride 0.9% solution for infusion, ").repeated(4);
        db::Recordset::Chunks chunks;
        for (int i = 0; i < kLines; ++i) {
            const QVariantList row{
                QStringLiteral("C%1").arg(i / 25, 5, 10, QLatin1Char('0')),
                QStringLiteral("IT%1").arg(i % 997, 5, 10, QLatin1Char('0')),
                i % 400 == 399 ? wide : QStringLiteral("Item %1").arg(i), double(i % 13) * 1.25,
                start.addSecs(60 * (i / 2)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))};
            for (const QVariant& v : row) {
                if (chunks.empty() || chunks.back().size() == size_t(db::Recordset::kChunk)) {
                    chunks.emplace_back();
                    chunks.back().reserve(db::Recordset::kChunk);
                }
                chunks.back().push_back(v);
            }
        }
        const db::Recordset data(fields, chunks, kLines);
        const qsizetype cells = qsizetype(kLines) * fields.size();
        const qsizetype before = qsizetype(kLines - kLast) * fields.size();

        QThreadPool::globalInstance()->waitForDone();
        reports::LineReader reader(def);
        reader.begin(fields);
        // As the database hands them over: parts of a chunk, never across two.
        const auto handOver = [&](qsizetype from, qsizetype to) {
            while (from < to) {
                const qsizetype inChunk = from & (db::Recordset::kChunk - 1);
                const qsizetype n = std::min({qsizetype(512), to - from, db::Recordset::kChunk - inChunk});
                reader.cells(&chunks[size_t(from >> db::Recordset::kChunkBits)][size_t(inChunk)], n);
                from += n;
            }
        };
        handOver(0, before);
        QVERIFY(reader.threaded());
        // Long enough for the thread to make them all and wait.
        if (slowly) QTest::qWait(100);
        handOver(before, cells);
        const std::shared_ptr<const reports::MadeLines> made = reader.finish(data);
        QVERIFY(made);
        QCOMPARE(reports::lineCount(*made), kLines);

        reports::LayoutInput in;
        in.definition = &def;
        in.title = QStringLiteral("Slow");
        in.data = &data;
        const reports::Document whole = reports::layOut(in);
        in.lines = made;
        sameDocument(reports::layOut(in), whole);
        QVERIFY(QThreadPool::globalInstance()->waitForDone(5000));
    }

    // Once the pages of a long report are counted, the pages (and the
    // caller that keeps the rows) hold a copy of the rows with texts of
    // its own, equal to the rows read value for value, and every page laid
    // out from it is the report's; the rows of a short report are kept as
    // they were read.
    void countedPagesKeepRowsOfTheirOwn_data() {
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("copied");
        QTest::newRow("a few pages") << 300 << false;
        QTest::newRow("thousands of lines") << 3000 << true;
    }
    void countedPagesKeepRowsOfTheirOwn() {
        QFETCH(int, lines);
        QFETCH(bool, copied);
        const reports::ReportDefinition def = linesBySlip();
        const QStringList fields{QStringLiteral("Slip"), QStringLiteral("Code"), QStringLiteral("Name"),
                                 QStringLiteral("Amount"), QStringLiteral("TransDate")};
        const QDateTime start(QDate(2026, 3, 1), QTime(11, 58));
        const QString wide = QStringLiteral("Sodium chloride 0.9% solution for infusion, ").repeated(4);
        QList<QVariantList> rows;
        for (int i = 0; i < lines; ++i) {
            // Now and then no date, an empty name, no amount, a name that wraps.
            const QVariant date =
                i % 97 == 5
                    ? QVariant(QMetaType(QMetaType::QString))
                    : QVariant(start.addSecs(60 * (i / 2)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
            const QVariant name = i % 50 == 9     ? QVariant(QString(QLatin1String("")))
                                  : i % 400 == 13 ? QVariant(wide)
                                                  : QVariant(QStringLiteral("Item %1").arg(i % 37));
            rows << QVariantList{QStringLiteral("C%1").arg(i / 20, 5, 10, QLatin1Char('0')),
                                 QStringLiteral("IT%1").arg(i, 5, 10, QLatin1Char('0')), name,
                                 i % 11 == 0 ? QVariant(QMetaType(QMetaType::Double)) : QVariant(i * 1.25),
                                 date};
        }
        const db::Recordset read = db::Recordset::fromRows(fields, rows);
        reports::LayoutInput in;
        in.definition = &def;
        in.title = QStringLiteral("Kept");
        in.data = &read;
        const reports::Document whole = reports::layOut(in);

        const auto kept = std::make_shared<db::Recordset>(read);
        in.data = kept.get();
        reports::PagedDocument pages(in, kept);
        QCOMPARE(pages.pageCount(), whole.pageCount());
        QVERIFY(whole.pageCount() > 3);

        QCOMPARE(kept->recordCount(), lines);
        QCOMPARE(kept->fieldNames(), fields);
        bool shared = false;
        for (int r = 0; r < lines; ++r)
            for (int f = 0; f < fields.size(); ++f) {
                const QVariant &was = read.value(r, f), &is = kept->value(r, f);
                QVERIFY2(is.typeId() == was.typeId() && is.isNull() == was.isNull() && is == was,
                         qPrintable(QStringLiteral("line %1, field %2").arg(r).arg(f)));
                const QString& text = *static_cast<const QString*>(was.constData());
                if (was.typeId() == QMetaType::QString && !text.isEmpty())
                    shared = shared || static_cast<const QString*>(is.constData())->isSharedWith(text);
            }
        QCOMPARE(shared, !copied);

        for (int p = 0; p < whole.pageCount(); ++p) {
            const QString difference = pageDifference(whole.pages[p], pages.page(p));
            QVERIFY2(difference.isEmpty(),
                     qPrintable(QStringLiteral("page %1: %2").arg(p + 1).arg(difference)));
        }
        QCOMPARE(pages.groupTree().size(), whole.groupTree.size());
        // The caller's own layouts of the copy are the report's too.
        sameDocument(reports::layOut(in), whole);
    }

    // A report read line by line as its rows come (the lines' cells made
    // while the rest are read, on a thread of their own when there are
    // more than a few pages of them) is the report laid out from its rows
    // read whole: every page's print in its places and fonts, the group
    // tree, the spreadsheet's rows and the columns' widths.  Its lines have
    // dates that repeat the line above and dates that differ, no date,
    // figures that repeat and nought, names that wrap, and groups within
    // groups with their totals.
    void linesMadeAsTheyAreReadPrintAsTheRowsReadWhole_data() {
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("threaded");
        QTest::newRow("a page or two, made in one go") << 40 << false;
        QTest::newRow("thousands, made while they are read") << 6000 << true;
    }
    void linesMadeAsTheyAreReadPrintAsTheRowsReadWhole() {
        QFETCH(int, lines);
        QFETCH(bool, threaded);
        c().execute(QStringLiteral("DELETE FROM Inventory.tstReportLongLines"));
        {
            db::Transaction tx(c());
            const QDateTime start(QDate(2026, 3, 1), QTime(11, 58));
            const QString wide = QStringLiteral("Sodium chloride 0.9% solution for infusion, ").repeated(4);
            for (int i = 0; i < lines; ++i)
                c().execute(
                    QStringLiteral("INSERT INTO Inventory.tstReportLongLines (IdNum, Slip, ItemID, ItemName, "
                                   "Quantity, Amount, TransDate) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                    {QStringLiteral("P%1").arg(i / 1500, 3, 10, QLatin1Char('0')),
                     QStringLiteral("C%1").arg(i / 20, 5, 10, QLatin1Char('0')),
                     QStringLiteral("IT%1").arg(i, 5, 10, QLatin1Char('0')),
                     i % 700 == 13 ? wide + QString::number(i) : QStringLiteral("Item %1").arg(i % 37),
                     double(i % 9), i % 11 == 0 ? 0.0 : (i % 1000) * 1.25 - 300,
                     i % 97 == 5 ? QVariant(QMetaType(QMetaType::QDateTime))
                                 : QVariant(start.addSecs(60 * (i / 3)))});
            tx.commit();
        }
        const QString path =
            writeTextFile(reports_.path(), QStringLiteral("ReadAsItComes.rpt"), QStringLiteral(R"(
<report title="Read as it comes">
  <page size="A4" margin="12"/>
  <font size="8"/>
  <data><query>SELECT IdNum, Slip, ItemID, ItemName, Quantity, Amount, TransDate
                 FROM Inventory.tstReportLongLines ORDER BY IdNum, Slip, ItemID</query></data>
  <pageHeader><row><cell>{#TITLE}</cell><cell align="right">Page {#PAGE} of {#PAGES}</cell></row></pageHeader>
  <columns>
    <column field="TransDate" heading="Date" width="34" format="mm/dd/yyyy hh:nn AMPM"/>
    <column field="ItemID" heading="Code" width="20"/>
    <column field="ItemName" heading="Description" wrap="yes"/>
    <column field="Quantity" heading="Qty" width="14" align="right" format="0"/>
    <column field="Amount" heading="Amount" width="26" align="right" format="#,##0.00" sum="yes"/>
  </columns>
  <group field="IdNum" tree="Patient {IdNum}">
    <header><text bold="yes">Patient {IdNum} ({count} lines)</text></header>
    <footer><totals label="Patient total"/></footer>
  </group>
  <group field="Slip" tree="Slip {Slip}">
    <header><text bold="yes">Charge slip {Slip} of {TransDate|mm/dd/yyyy}</text></header>
    <footer><totals label="Slip total"/></footer>
  </group>
  <reportFooter><totals label="Grand total"/></reportFooter>
</report>)"));
        auto r = open(path);
        const reports::Report::Statement statement = r->statement();

        reports::LineReader reader(r->definition());
        const db::Recordset rows = c().query(statement.sql, statement.values, &reader);
        const std::shared_ptr<const reports::MadeLines> made = reader.finish(rows);
        QVERIFY(made);
        QCOMPARE(reports::lineCount(*made), lines);
        QCOMPARE(reader.threaded(), threaded);

        reports::LayoutInput in;
        in.definition = &r->definition();
        in.title = r->ReportTitle;
        in.data = &rows;
        const reports::Document whole = reports::layOut(in);
        in.lines = made;
        const reports::Document asRead = reports::layOut(in);
        QVERIFY(whole.pageCount() >= (lines > 100 ? 60 : 1));

        sameDocument(asRead, whole);
        if (QTest::currentTestFailed()) return;
        // The report reads its lines so for the viewer and the printer.
        sameDocument(r->document(), whole);
        if (QTest::currentTestFailed()) return;
        const std::shared_ptr<reports::PagedDocument> pages = r->pages();
        QCOMPARE(pages->pageCount(), whole.pageCount());
        for (int p : {0, whole.pageCount() / 2, whole.pageCount() - 1}) {
            const QString difference = pageDifference(whole.pages[p], pages->page(p));
            QVERIFY2(difference.isEmpty(),
                     qPrintable(QStringLiteral("page %1: %2").arg(p + 1).arg(difference)));
        }
        // Laid out again once its pages were counted (and may hold rows of
        // their own), the report prints as its rows read.
        r->ReportTitle = QStringLiteral("Read again");
        in.title = r->ReportTitle;
        in.lines = nullptr;
        sameDocument(r->document(), reports::layOut(in));
        if (QTest::currentTestFailed()) return;
        // A line of each kind prints as it should: the name that wraps
        // (three lines and more), a date that the line above gave, no date,
        // a total.
        bool wrapped = false;
        for (const reports::TextOp& t : whole.pages.first().texts)
            wrapped = wrapped || (t.text.startsWith(QLatin1String("Sodium chloride")) &&
                                  t.flags & Qt::TextWordWrap && t.rect.height() > 3 * 8);
        QVERIFY(wrapped);
        const QString text = whole.text();
        QVERIFY(text.contains(QStringLiteral("03/01/2026 11:58 AM  IT00000")));
        QVERIFY(text.contains(QStringLiteral("03/01/2026 11:58 AM  IT00002")));
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("\\nIT00005  Item 5"))));
        QVERIFY(text.contains(QStringLiteral("Grand total")));
    }

    // A read that fails after thousands of lines have come: the report
    // says what the statement says, as the same statement read alone does;
    // what was made of the lines is let go, no thread is left behind, and
    // the report opens again once the rows can be read.
    void aReadFailingHalfWayLeavesNothingRunning() {
        c().execute(QStringLiteral("DELETE FROM Inventory.tstReportLines"));
        {
            db::Transaction tx(c());
            for (int i = 0; i < 6000; ++i)
                addLine(QStringLiteral("0000123"), QStringLiteral("C%1").arg(i / 20, 5, 10, QLatin1Char('0')),
                        QStringLiteral("IT%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("Item"), 1,
                        1.5, QDateTime(QDate(2026, 3, 2), QTime(8, 0)).addSecs(i));
            tx.commit();
        }
        // The statement stops at the line that overflows (SQLite), after
        // the lines before it have come: they are read in the order they
        // were written.  PostgreSQL, whose answer comes whole, refuses it
        // at the line that divides by nought before any line has come.
        const QString failing = testsupport::backend() == db::Backend::SQLite
                                    ? QStringLiteral(
                                          "abs(CASE WHEN Slip = 'C00250' THEN -9223372036854775808 "
                                          "ELSE 1 END)")
                                    : QStringLiteral("1 / CASE WHEN Slip = 'C00250' THEN 0 ELSE 1 END");
        const QString path = writeTextFile(
            reports_.path(), QStringLiteral("FailingHalfWay.rpt"),
            QStringLiteral(
                "<report><data><query>SELECT Slip, ItemID, TransDate, %1 AS Bad FROM "
                "Inventory.tstReportLines</query></data><columns><column "
                "field=\"TransDate\" format=\"mm/dd/yyyy hh:nn\"/><column field=\"ItemID\"/><column "
                "field=\"Bad\"/></columns><group field=\"Slip\"/></report>")
                .arg(failing));
        auto r = open(path);
        const reports::Report::Statement statement = r->statement();
        const std::pair<QString, int> alone = failureOf([&] { c().query(statement.sql, statement.values); });
        QVERIFY2(alone.second != 0, qPrintable(alone.first));

        // The lines are made on a thread the application keeps: it is left
        // at rest, and no other is added, however often the read fails.
        // (The thread is given back to the pool just after its work has
        // told that it ended: a read begun in that moment would find it
        // busy, and the pool would rightly start another, so each read here
        // waits for it to be back.)
        const bool linesCameFirst = testsupport::backend() == db::Backend::SQLite;
        const auto threads = [] { return QDir(QStringLiteral("/proc/self/task")).count(); };
        const auto atRest = [] {
            return QTest::qWaitFor([] { return QThreadPool::globalInstance()->activeThreadCount() == 0; });
        };
        qsizetype kept = -1;
        for (int round = 0; round < 3; ++round) {
            {
                reports::LineReader reader(r->definition());
                const std::pair<QString, int> read =
                    failureOf([&] { c().query(statement.sql, statement.values, &reader); });
                QCOMPARE(read, alone);
                QCOMPARE(reader.threaded(), linesCameFirst);
                QVERIFY(!reader.finish(db::Recordset()));
            }
            QVERIFY(atRest());
            QCOMPARE(failureOf([&] { r->pages(); }), alone);
            QVERIFY(atRest());
            reports::ReportViewer viewer;
            viewer.setReportSource(r.get());
            QCOMPARE(failureOf([&] { viewer.ViewReport(); }), alone);
            QVERIFY(atRest());
            QCOMPARE(failureOf([&] { r->PrintOut(); }), alone);
            QVERIFY(atRest());
            if (round > 0) QCOMPARE(threads(), kept);
            kept = threads();
        }
        QVERIFY(spooledPdfs(db_.spoolFolder()).isEmpty());

        c().execute(
            QStringLiteral("UPDATE Inventory.tstReportLines SET Slip = 'C00249' WHERE Slip = 'C00250'"));
        const std::shared_ptr<reports::PagedDocument> pages = r->pages();
        QVERIFY(pages->pageCount() > 50);
        // Every line is there; the statement has no order, and PostgreSQL
        // gives the rows as they lie in the table, which the server's own
        // vacuum may have moved.
        QString text;
        for (int page = 0; page < pages->pageCount(); ++page) text += pages->page(page).text();
        for (const char* item : {"IT00000", "IT05000", "IT05999"})
            QVERIFY2(text.contains(QLatin1String(item)), item);
    }

    // A slip on a small page goes straight to the spool folder: no message,
    // no window.
    void slipPrintsStraightToTheSpool() {
        const QString slip = writeTextFile(reports_.path(), QStringLiteral("TestSlip.rpt"), QStringLiteral(R"(
<report title="CHARGE SLIP">
  <page width="105" height="148" margin="5"/>
  <font size="7"/>
  <parameters><parameter name="REFNUM"/><parameter name="NAME"/></parameters>
  <data><query>SELECT ItemName, Quantity, Amount FROM Inventory.tstReportLines WHERE Slip = {?REFNUM} ORDER BY ItemName</query></data>
  <reportHeader>
    <text align="center" bold="yes">{#TITLE} No. {?REFNUM}</text>
    <row><cell width="60%">Name: {?NAME}</cell><cell align="right">{#PRINTDATE|mm/dd/yyyy}</cell></row>
  </reportHeader>
  <columns>
    <column field="ItemName" heading="Item" wrap="yes"/>
    <column field="Quantity" heading="Qty" width="10" align="right"/>
    <column field="Amount" heading="Amount" width="18" align="right" format="#,##0.00" sum="yes"/>
  </columns>
  <reportFooter><totals label="TOTAL"/><space height="8"/><row><cell>Received by: ____________</cell></row></reportFooter>
</report>)"));
        Messages messages;
        Modals modals;
        auto r = open(slip);
        r->parameter(QStringLiteral("REFNUM")).SetCurrentValue(QStringLiteral("C0001"));
        r->parameter(QStringLiteral("NAME")).SetCurrentValue(QStringLiteral("DELA CRUZ, JUAN"));
        r->EnableParameterPrompting = false;
        r->PrintOut();
        VERIFY_MESSAGES(messages);
        VERIFY_MODALS(modals);
        QCOMPARE(modals.shown(), QStringList());
        QCOMPARE(spooledPdfs(db_.spoolFolder()).size(), 1);
        const QString text = pdfText(r->lastSpoolFile()).simplified();
        for (const char* s : {"CHARGE SLIP No. C0001", "Name: DELA CRUZ, JUAN 03/09/2026", "Item Qty Amount",
                              "Amoxicillin 500 mg capsule 21 210.00", "TOTAL 235.50", "Received by:"})
            QVERIFY2(text.contains(QLatin1String(s)),
                     qPrintable(QStringLiteral("%1 in %2").arg(QLatin1String(s), text)));
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {r->lastSpoolFile()});
        info.waitForFinished();
        // 105 x 148 mm is 297.6 x 419.5 points.
        QVERIFY(QString::fromUtf8(info.readAllStandardOutput())
                    .contains(QRegularExpression(QStringLiteral("Page size:\\s+29[78]"))));
        // The job is named after the document until the caller names it;
        // then by what the caller says.
        QCOMPARE(pdfTitle(r->lastSpoolFile()), QStringLiteral("Charge slip"));
        r->setJobName(QStringLiteral("Charge slip C0001"));
        r->PrintOut();
        QCOMPARE(pdfTitle(r->lastSpoolFile()), QStringLiteral("Charge slip C0001"));
    }

    // A picture beside the report file prints as the file holds it when the
    // report is laid out, where the layout puts it; without the file the
    // space stays blank.
    void pictureBesideTheReport() {
        QTemporaryDir folder;
        const QString path = writeTextFile(folder.path(), QStringLiteral("Signed.rpt"), QStringLiteral(R"(
<report title="SIGNED">
  <page width="100" height="100" margin="10"/>
  <data><query>SELECT 1 AS "Sheet"</query></data>
  <reportHeader>
    <text>Above</text>
    <picture file="Sign.png" height="10" align="right"/>
    <text>Below</text>
  </reportHeader>
</report>)"));
        auto r = open(path);
        const reports::Document& blank = r->document();
        QCOMPARE(blank.pages.first().images.size(), 0);
        const double withoutPicture = blank.pages.first().texts.last().rect.top();

        QImage picture(40, 10, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        QVERIFY(picture.save(QDir(folder.path()).filePath(QStringLiteral("Sign.png"))));
        r = open(path);
        const reports::Page& page = r->document().pages.first();
        QCOMPARE(page.images.size(), 1);
        const reports::ImageOp& shown = page.images.first();
        // 10 mm high, as wide as the picture's proportions give, at the right.
        QVERIFY(qAbs(shown.rect.height() - reports::mm(10)) < 0.01);
        QVERIFY(qAbs(shown.rect.width() - reports::mm(40)) < 0.01);
        QVERIFY(qAbs(shown.rect.right() - (r->document().pageSizePoints.width() - reports::mm(10))) < 0.01);
        QCOMPARE(shown.image.pixelColor(0, 0), QColor(Qt::blue));
        // The picture takes its height whether or not it is there.
        QCOMPARE(page.texts.last().rect.top(), withoutPicture);
        QVERIFY(page.texts.first().rect.bottom() <= shown.rect.top());
        r->PrintOut();
        QCOMPARE(pdfPictures(r->lastSpoolFile()), 1);
    }
};

PHARMACY_TEST_MAIN(TestReportRuntime)
#include "tst_reportruntime.moc"
