#pragma once

// A report laid out into pages: the one model that printing, the PDF spool,
// the viewer and the spreadsheet export all use, so each shows the same thing.
// LineReader.h makes a report's lines while its rows are read;
// PagedDocument.h lays a report out page by page as it is looked at.

#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QLineF>
#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariant>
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
    // A text that wraps (Qt::TextWordWrap) on more than one line: the lines
    // the layout broke it into, which the painter sets as they are.
    QStringList lines;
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

// Lays the report out.  Throws AppError (no source) when the layout names a
// field that the data does not have.
Document layOut(const LayoutInput& input);

}  // namespace reports
