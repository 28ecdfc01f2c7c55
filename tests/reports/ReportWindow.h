#pragma once

// Shows the report window as its callers do and prints the report from the
// viewer: what the window showed, where it pointed the report's tables, the
// values its parameter fields received, and the printed text.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QToolButton>
#include <functional>

#include "platform/reports/Report.h"
#include "platform/reports/ReportDefinition.h"
#include "platform/reports/ReportViewer.h"
#include "reports/frmView.h"
#include "tests/support/Printouts.h"
#include "tests/support/TestSupport.h"

namespace reportwindow {

struct Shown {
    QString caption;
    QString job;                     // the print job's name (the spooled PDF's title)
    QString file;                    // the report file's name
    QStringList tables;              // "logged-on database|location's database" by table
    QMap<QString, QVariant> values;  // parameter field -> value (only the fields the entry filled)
    QString title, comments;         // the report's two header texts
    bool exportOffered = false;
    bool treeShown = false;
    QString printed;  // the spooled PDF's text, blanks folded
    QString layout;   // the same as pdftotext -layout gives it
    QString path;     // the report file's full path
    // By page of the laid-out report: the first line below the page's
    // headers and column headings, and whether a group starts on the page.
    QStringList firstLines;
    QStringList firstContent;  // the first line below the repeated group headings
    QList<bool> groupStarts;
    QStringList footerPrefixes;  // how the lines of the groups' and the report's footers begin
    QString text;                // the laid-out pages' text, pages separated by form feeds
    QStringList cut;             // texts that reach below a page's printable height
    // On the first page: how far the column headings reach, where the right
    // margin is (points), and how many values of the lines wrap.
    double headingsRight = 0, rightMargin = 0;
    int wrappedValues = 0;
    bool modalsOk = false;
    QString modalsReport;
};

inline void clearSpool(const QString& folder) {
    QDir spool(folder);
    for (const QString& f : testsupport::spooledPdfs(folder)) spool.remove(f);
}

// Hands for the report window: read what it shows into `s`, print it from
// the viewer (unless `print` is false) and close it.
inline void readPages(Shown& s, reports::Report& report) {
    const reports::Document& doc = report.document();
    s.text = doc.text();
    const reports::ReportDefinition printed = reports::ReportDefinition::load(report.filePath());
    const double bottom = doc.pageSizePoints.height() - printed.marginBottom;
    for (int p = 0; p < doc.pages.size(); ++p)
        for (const reports::TextOp& t : doc.pages[p].texts)
            if (t.rect.bottom() > bottom + 0.5)
                s.cut << QStringLiteral("page %1: \"%2\"").arg(p + 1).arg(t.text.simplified().left(60));
    for (const reports::Page& page : doc.pages) {
        reports::Page body;
        for (const reports::TextOp& t : page.texts)
            if (t.rect.top() >= page.bodyTop - 0.5) body.texts << t;
        const QStringList lines = body.text().split(QLatin1Char('\n'));
        s.firstLines << lines.first();
        // Below the groups' headings repeated from the page before.
        int i = 0;
        while (i + 1 < lines.size() && lines[i].contains(QLatin1String("(continued)"))) ++i;
        s.firstContent << lines[i];
        s.groupStarts << false;
    }
    for (const reports::GroupTreeEntry& e : doc.groupTree) s.groupStarts[e.page] = true;
    const reports::ReportDefinition def = reports::ReportDefinition::load(report.filePath());
    s.rightMargin = doc.pageSizePoints.width() - def.marginRight;
    if (!doc.pages.isEmpty()) {
        const reports::Page& first = doc.pages.first();
        QStringList headings;
        for (const reports::Column& c : def.columns) headings << c.heading;
        double line = 1e9;
        for (const reports::TextOp& t : first.texts)
            if (t.rect.top() >= first.bodyTop - 0.5) line = std::min(line, t.rect.height());
        for (const reports::TextOp& t : first.texts) {
            if (t.rect.bottom() <= first.bodyTop && headings.contains(t.text))
                s.headingsRight = std::max(s.headingsRight, t.rect.right());
            if (t.rect.top() >= first.bodyTop - 0.5 && t.rect.height() > 1.5 * line) ++s.wrappedValues;
        }
    }
    QList<const reports::Band*> footers{&def.reportFooter};
    for (const reports::Group& g : def.groups) footers << &g.footer;
    for (const reports::Band* band : footers)
        for (const reports::BandItem& item : band->items) {
            const reports::Template& t = item.kind == reports::BandItem::Totals ? item.label
                                         : item.cells.isEmpty()                 ? reports::Template()
                                                                                : item.cells.first().text;
            if (!t.parts.isEmpty() && t.parts.first().kind == reports::TemplatePart::Literal &&
                !t.parts.first().text.trimmed().isEmpty())
                s.footerPrefixes << t.parts.first().text.simplified();
        }
}

inline std::function<void(ui::Form&)> readAndPrint(Shown& s, bool print = true, bool pages = false) {
    return [&s, print, pages](ui::Form& f) {
        auto& view = static_cast<frmView&>(f);
        s.caption = view.Caption();
        s.file = QFileInfo(view.reportFilePath()).fileName();
        s.path = view.reportFilePath();
        s.exportOffered = view.exportOffered();
        s.treeShown = view.CRViewer1->groupTreeShown();
        s.title = view.report()->ReportTitle;
        s.comments = view.report()->ReportComments;
        for (const reports::DatabaseTable& t : view.report()->Tables())
            s.tables << t.logOnDatabase() + QLatin1Char('|') + t.Location().section(QLatin1Char('.'), 0, 0);
        for (const reports::ParameterField& p : view.report()->ParameterFields())
            if (p.hasCurrentValue()) s.values.insert(p.ParameterFieldName(), p.CurrentValue());
        if (pages) readPages(s, *view.report());
        if (print)
            QTest::mouseClick(view.CRViewer1->findChild<QToolButton*>(QStringLiteral("cmdPrintReport")),
                              Qt::LeftButton);
        // Closed at once: a window still open when the hands return would
        // leave a timer behind that could close a later showing.
        view.Unload(ui::vbFormCode);
    };
}

// Once the report window has closed: the text of what it printed.
inline void readPrintout(Shown& s, const QString& spoolFolder, int number) {
    const QStringList pdfs = testsupport::spooledPdfs(spoolFolder);
    if (pdfs.size() != 1) return;
    const QString pdf = QDir(spoolFolder).filePath(pdfs.first());
    s.layout = testsupport::pdfText(pdf);
    s.job = testsupport::pdfTitle(pdf);
    s.printed = s.layout.simplified();
    // PHARMACY_REPORT_COPY_DIR keeps a copy of every printed report, to
    // look at the pages themselves.
    const QString keep = qEnvironmentVariable("PHARMACY_REPORT_COPY_DIR");
    if (!keep.isEmpty() && QDir().mkpath(keep))
        QFile::copy(pdf, QDir(keep).filePath(QStringLiteral("%1-%2").arg(number).arg(pdfs.first())));
}

// The figures of the last line of laid-out `text` that begins with `label`
// (a line's cells stand two blanks apart).
inline QList<double> figuresOf(const QString& text, const QString& label) {
    static const QRegularExpression figure(
        QStringLiteral("(?<![\\w.])-?[0-9][0-9,]*(?:\\.[0-9]+)?(?![\\w.])"));
    QList<double> out;
    for (const QString& line : text.split(QRegularExpression(QStringLiteral("[\n\f]")))) {
        if (!line.startsWith(label + QLatin1String("  "))) continue;
        out.clear();
        for (auto m = figure.globalMatch(line.mid(label.size())); m.hasNext();)
            out << m.next().captured().remove(QLatin1Char(',')).toDouble();
    }
    return out;
}

// Sets WhatReport to `number`, lets `set` fill the properties its caller
// fills, shows the window modally, prints from the viewer and closes the
// window.
inline Shown showAndPrint(const QString& spoolFolder, int number, const std::function<void(frmView&)>& set,
                          bool print = true, bool pages = false) {
    clearSpool(spoolFolder);
    frmView& v = frmView::instance();
    v.WhatReport = qint16(number);
    if (set) set(v);
    Shown s;
    testsupport::Modals modals;
    modals.on(QStringLiteral("frmView"), readAndPrint(s, print, pages));
    ShowReportWindow(true);
    s.modalsOk = modals.ok();
    s.modalsReport = modals.report();
    readPrintout(s, spoolFolder, number);
    return s;
}

}  // namespace reportwindow
