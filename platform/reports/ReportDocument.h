#pragma once

// A report laid out into pages: the one model that printing, the PDF spool,
// the viewer and the spreadsheet export all use, so each shows the same thing.

#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QLineF>
#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <atomic>
#include <functional>
#include <memory>

#include "platform/db/Recordset.h"
#include "platform/reports/ReportDefinition.h"

class QPainter;

namespace reports {

struct TextOp {
    QRectF rect;  // points from the page's top-left corner
    QString text;
    QFont font;  // point size as laid out
    int flags = 0;
};

struct LineOp {
    QLineF line;  // points
    double weight = 0.5;
};

struct ImageOp {
    QRectF rect;  // points
    QImage image;
    QString file;  // where the picture was read from
};

struct Page {
    QList<TextOp> texts;
    QList<LineOp> lines;
    QList<ImageOp> images;
    // Where the page's body begins: below the report and page headers and
    // the column headings (a group's repeated heading is body).
    double bodyTop = 0;
    // The page's text in reading order: one line per line of print, the
    // pieces of a line separated by two blanks.
    QString text() const;
};

// An entry of the viewer's group tree: a group's value and the page where
// the group starts.
struct GroupTreeEntry {
    int level = 0;
    QString label;
    int page = 0;
};

// What the spreadsheet export writes, in order.
struct SheetRow {
    enum Kind { Text, Headings, Detail, Totals };
    Kind kind = Text;
    QVariantList cells;   // text, or double for numbers
    QStringList formats;  // number formats by cell (may be shorter)
};

class Document {
public:
    QPageSize pageSize;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QSizeF pageSizePoints;  // as oriented
    QList<Page> pages;
    QList<GroupTreeEntry> groupTree;
    QList<SheetRow> sheet;
    QList<double> sheetColumnWidths;  // points, by table column

    int pageCount() const { return int(pages.size()); }
    // Every page's text, pages separated by a form feed.
    QString text() const;
    // Paints page `index` into `target` (device coordinates of the painter's
    // device), scaled to fill it.
    void paintPage(QPainter& painter, int index, const QRectF& target) const;
};

// Paints `page` (a page `pageSizePoints` in size) into `target` (device
// coordinates of the painter's device), scaled to fill it.
void paintPage(QPainter& painter, const Page& page, const QSizeF& pageSizePoints, const QRectF& target);

// The cells of a report's lines as its columns print them, with their
// measures, and the lines' groups and sums, made from its rows (see
// LineReader).
struct MadeLines;
// How many lines `made` holds.
int lineCount(const MadeLines& made);

// What a report is laid out from.
struct LayoutInput {
    const ReportDefinition* definition = nullptr;
    QVariantList parameterValues;  // in the order of the definition's parameters
    QString title;
    QString comments;
    QDateTime printDate;
    const db::Recordset* data = nullptr;
    const db::Recordset* heading = nullptr;  // the heading row, when the report reads one
    // The cells of `data`'s lines, made as they were read by a LineReader
    // of this definition; made by the layout when there are none.
    std::shared_ptr<const MadeLines> lines;
};

// Makes the cells of a report's lines while its rows are read
// (db::Connection::query gives it the cells some at a time): a long
// report's lines are formatted and measured on a thread of their own while
// the rest are still coming, so that little is left when the last row is
// read.  A report of a few pages is made in one go by finish(), on the
// thread that reads it, as the layout would.
class LineReader final : public db::CellSink {
public:
    explicit LineReader(const ReportDefinition& definition);
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;
    ~LineReader() override;

    void begin(const QStringList& columns) override;
    void cells(const QVariant* first, qsizetype count) override;
    void dropped() override;

    // Once the rows are read, the cells of all of them; none when they
    // cannot be made here (a column whose field the rows lack: the layout
    // says so) or when the read failed.
    std::shared_ptr<const MadeLines> finish(const db::Recordset& rows);
    // Whether a thread of its own made the lines (for the tests).
    bool threaded() const { return threaded_; }

    struct Private;

private:
    std::unique_ptr<Private> d_;
    bool threaded_ = false;
};

// Lays the report out.  Throws AppError (no source) when the layout names a
// field that the data does not have.
Document layOut(const LayoutInput& input);

// A report laid out page by page as it is looked at, for a viewer: its
// first page and size at once, the number of pages and the group tree
// counted meanwhile on a thread of the application's pool, a page's print
// made when it is first asked for and kept.  Each page is the page that
// layOut makes of the same input.  A document still being counted has more
// than one page (a report of one page is counted with its first).  The
// input is copied: the pages do not depend on the caller's definition or
// rows.  Throws AppError as layOut does.
//
// A long report's rows are copied by the count, once it is done, into
// memory of its own, and the pages lay out the copy from then on (the
// count is taken on the pages' thread): the memory the rows were read
// into is let go, so the next report read takes it again rather than
// fresh pages.  A caller that keeps the rows for its own layouts names
// where (`rows`, which input.data points to): it is given the copy too.
class PagedDocument {
public:
    explicit PagedDocument(const LayoutInput& input, std::shared_ptr<db::Recordset> rows = {});
    PagedDocument(const PagedDocument&) = delete;
    PagedDocument& operator=(const PagedDocument&) = delete;
    // Gives up a count still running, and returns once its thread has let
    // the count go.
    ~PagedDocument();

    // These wait for the count when it is not done, and throw the failure
    // of a count that failed.
    int pageCount() const;
    const QList<GroupTreeEntry>& groupTree() const;
    // Page `index` (from 0), made now when it was not yet.  The first page
    // waits only when it prints the number of pages.
    const Page& page(int index);
    void waitForCount() const;

    QSizeF pageSizePoints() const;
    // Whether the count is done (or has failed), without waiting.
    bool counted() const;
    // Has `told` called once, on the count's thread, when the count is done
    // or has failed; false (and `told` is dropped) when it is done already.
    // Each `owner` (a viewer) has one call at most: an empty function takes
    // back the one it gave, which is not called once this returns.
    bool whenCounted(const void* owner, std::function<void()> told);
    // How many passes over the lines were made for the pages: one for the
    // first page (two for a document whose sheets it numbers, unless its
    // lines alone are taller than a sheet), one for each page made after
    // it.  The count's pass is its own.
    int pagesMade() const;

    // For the tests: runs on the count's thread before it counts, given
    // the flag that says the count is given up (a hook that throws makes
    // the count fail).
    static void setCountHook(std::function<void(const std::atomic<bool>& givenUp)> hook);

    struct Private;  // the layout's own

private:
    std::unique_ptr<Private> d_;
};

}  // namespace reports
