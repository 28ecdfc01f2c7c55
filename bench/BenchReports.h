#pragma once

// What the report benchmarks share: a report shown as the report window
// shows it and printed as the program prints it, each judged against the
// bare work a plain program would do for it.
//
// - Shown: the report opened, filled and handed to a viewer, which reads
//   the rows and lays out the page it shows, against the bare query
//   followed by the layout of one page (the report over the lines of its
//   first page alone), the two in turns, pair by pair (aim 1.2).  The
//   pages counted in the background after the first is shown are let
//   finish, untimed, before the next run.
// - Printed: the report opened, filled and printed to the PDF spool,
//   against the bare query followed by a plain drawing of the same pages:
//   a QPdfWriter and a QPainter putting each text, line and picture where
//   the layout put it, with no layout of its own (aim 1.3).
// Beside them the printing's own costs, from rows already read: the whole
// layout, and the PDF written by the program against the plain drawing.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "bench/BenchSupport.h"
#include "platform/db/Connection.h"
#include "platform/reports/Printing.h"
#include "platform/reports/Report.h"
#include "platform/reports/ReportDocument.h"
#include "platform/reports/ReportViewer.h"

namespace bench {

inline constexpr double kShownAim = 1.2;
inline constexpr double kPrintedAim = 1.3;

// A plain program's print of a laid-out report: each page's texts, lines
// and pictures drawn where they stand, in points, through a QPdfWriter
// (at 72 dots per inch, so that its units are the layout's points).
inline void plainPdf(const reports::Document& doc, const QString& path) {
    QPdfWriter writer(path);
    writer.setResolution(72);
    writer.setPageLayout(QPageLayout(doc.pageSize, doc.orientation, QMarginsF(), QPageLayout::Point));
    QPainter painter(&writer);
    for (int i = 0; i < doc.pageCount(); ++i) {
        if (i > 0) writer.newPage();
        const reports::Page& page = doc.pages[i];
        for (const reports::LineOp& l : page.lines) {
            QPen pen(Qt::black);
            pen.setWidthF(l.weight);
            painter.setPen(pen);
            painter.drawLine(l.line);
        }
        for (const reports::ImageOp& image : page.images) painter.drawImage(image.rect, image.image);
        painter.setPen(Qt::black);
        for (const reports::TextOp& t : page.texts) {
            painter.setFont(t.font);
            painter.drawText(t.rect, t.flags | Qt::TextDontClip, t.text);
        }
    }
}

// The figures of one report.
struct ReportFigures {
    int lines = 0, pages = 0, firstPageLines = 0;
    Pairs shown, printed;
    double query = 0;   // the bare query alone, ms
    double layout = 0;  // the whole layout from rows read, ms
    double pdf = 0;     // the program's PDF of the laid-out pages, ms
    double plain = 0;   // the plain drawing of the same pages, ms
    bool ok() const { return shown.ratio <= kShownAim && printed.ratio <= kPrintedAim; }
};

// Times the report that `open` opens and fills (a new one each time) on
// `c`, whose rows `bare` reads as a plain program would, `pairs` pairs each
// after `warm` runs of each side.
inline ReportFigures timeReport(db::Connection& c,
                                const std::function<std::unique_ptr<reports::Report>()>& open,
                                const std::function<void()>& bare, int warm, int pairs) {
    ReportFigures f;
    QTemporaryDir pdfs;
    const QString plainFile = pdfs.filePath(QStringLiteral("plain.pdf"));
    const QString ownFile = pdfs.filePath(QStringLiteral("own.pdf"));

    // The report laid out once, whole: what the printed one prints.
    auto report = open();
    const reports::Document doc = report->document();
    f.pages = doc.pageCount();
    for (const reports::SheetRow& row : doc.sheet) f.lines += row.kind == reports::SheetRow::Detail;

    // Its rows as the report reads them, and the input of its layout.
    const reports::Report::Statement statement = report->statement();
    const db::Recordset data = c.query(statement.sql, statement.values);
    const bool headed = !report->definition().data.heading.isEmpty();
    db::Recordset heading;
    if (headed) {
        const reports::Report::Statement s = report->statement(true);
        heading = c.query(s.sql, s.values);
    }
    reports::LayoutInput in;
    in.definition = &report->definition();
    for (reports::ParameterField& p : report->ParameterFields()) in.parameterValues << p.CurrentValue();
    in.title = report->ReportTitle;
    in.comments = report->ReportComments;
    in.printDate = c.serverNow();
    in.data = &data;
    in.heading = headed ? &heading : nullptr;

    // One page of it: the report over as many of its first lines as its
    // first page holds.
    QList<QVariantList> rows;
    for (int r = 0; r < data.recordCount(); ++r) {
        QVariantList row;
        for (int i = 0; i < data.fieldCount(); ++i) row << data.value(r, i);
        rows << row;
    }
    const auto firstLines = [&](int n) { return db::Recordset::fromRows(data.fieldNames(), rows.mid(0, n)); };
    int lo = 0, hi = int(rows.size());
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        const db::Recordset part = firstLines(mid);
        reports::LayoutInput partIn = in;
        partIn.data = &part;
        if (reports::layOut(partIn).pageCount() <= 1)
            lo = mid;
        else
            hi = mid - 1;
    }
    f.firstPageLines = lo;
    const db::Recordset onePage = firstLines(lo);
    reports::LayoutInput onePageIn = in;
    onePageIn.data = &onePage;

    // Each showing in a viewer of its own, as the report window makes one,
    // made beforehand; what was shown is let go after the pairs, as a
    // window lets its report go when it is closed, not as the next one is
    // shown.
    std::vector<std::unique_ptr<reports::ReportViewer>> viewers;
    std::vector<std::unique_ptr<reports::Report>> shownReports;
    const auto shown = [&] {
        shownReports.push_back(open());
        reports::ReportViewer& viewer = *viewers.at(shownReports.size() - 1);
        viewer.setReportSource(shownReports.back().get());
        viewer.ViewReport();
    };
    // Once its first page is shown, a report's pages are counted in the
    // background while its user looks at that page; the count is let
    // finish, and the viewer take it, before the next run.
    const auto shownSettled = [&] {
        shownReports.back()->pages()->waitForCount();
        QCoreApplication::processEvents();
    };
    const auto newShowings = [&](int n) {
        viewers.clear();
        shownReports.clear();
        for (int i = 0; i < n; ++i) viewers.push_back(std::make_unique<reports::ReportViewer>());
    };
    const auto shownBare = [&] {
        bare();
        reports::layOut(onePageIn);
    };
    const auto printed = [&] { open()->PrintOut(); };
    const auto printedBare = [&] {
        bare();
        plainPdf(doc, plainFile);
    };
    newShowings(warm);
    for (int i = 0; i < warm; ++i) {
        shown();
        shownSettled();
        shownBare();
        printed();
        printedBare();
    }
    newShowings(pairs);
    f.shown = interleaved(pairs, shown, shownBare, shownSettled);
    newShowings(0);
    f.printed = interleaved(pairs, printed, printedBare);

    // The printing's own costs, from rows read.
    std::vector<double> queries, layouts, own, plain;
    for (int i = 0; i < pairs; ++i) {
        queries.push_back(timed(bare));
        layouts.push_back(timed([&] { reports::layOut(in); }));
        own.push_back(timed([&] { reports::writePdf(doc, ownFile, report->jobName()); }));
        plain.push_back(timed([&] { plainPdf(doc, plainFile); }));
    }
    f.query = median(queries);
    f.layout = median(layouts);
    f.pdf = median(own);
    f.plain = median(plain);
    return f;
}

// Prints the figures of one report, each with its aim.
inline void printReportFigures(const char* label, const QString& what, const ReportFigures& f) {
    const auto verdict = [](double ratio, double aim) { return ratio <= aim ? "ok" : "TOO SLOW"; };
    std::printf("%-10s %s (%d lines, %d pages): bare query %.1f ms\n", label, qPrintable(what), f.lines,
                f.pages, f.query);
    std::printf(
        "%-10s   shown %.1f ms against bare query + one page's layout (%d lines) %.1f ms: %.2f "
        "(aim <= %.2f): %s\n",
        label, f.shown.ours, f.firstPageLines, f.shown.plain, f.shown.ratio, kShownAim,
        verdict(f.shown.ratio, kShownAim));
    std::printf(
        "%-10s   printed %.1f ms against bare query + plain PDF drawing %.1f ms: %.2f (aim <= %.2f): %s\n",
        label, f.printed.ours, f.printed.plain, f.printed.ratio, kPrintedAim,
        verdict(f.printed.ratio, kPrintedAim));
    std::printf("%-10s   from rows read: whole layout %.1f ms, PDF %.1f ms (plain drawing %.1f ms)\n", label,
                f.layout, f.pdf, f.plain);
}

}  // namespace bench
