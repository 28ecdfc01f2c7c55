#pragma once

// The band layout: a report's bands and lines placed on pages, the groups
// kept together and repeated across pages, the columns' widths and every
// piece of text measured as the painter will set it.  One pass lays out
// the whole document, or keeps one page alone (the paged document's).
// Used by layOut and PagedDocument; not part of the runtime's interface.
//
// ReportLayout.cpp places the bands on pages; LayoutMeasures.cpp reads the
// fields and makes and measures the texts, the columns and the bands.

#include <QFont>
#include <QHash>
#include <QList>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <atomic>
#include <deque>
#include <memory>
#include <optional>

#include "platform/db/Recordset.h"
#include "platform/reports/ReportDefinition.h"
#include "platform/reports/ReportDocument.h"
#include "platform/reports/ReportLines.h"
#include "platform/reports/TextMeasure.h"

namespace reports {

inline constexpr double kPad = 2.0;  // points of space on either side of a cell's text
// Where a page prints the number of pages before they are counted.
inline const QString kPagesMarker = QStringLiteral("\x1dPAGES\x1d");

// Where a band is placed: its line (-1 for none), the run of lines whose
// sums it prints, and its page (from 1; 0 for the page being laid out).
struct Ctx {
    int row = -1;
    const Scope* scope = nullptr;
    int page = 0;
};

class Layout {
public:
    Layout(const LayoutInput& in) : in_(in), def_(*in.definition), rs_(*in.data), heading_(in.heading) {}

    // What a pass over the lines keeps: every page's print and the
    // spreadsheet's rows (the whole document), or the print of one page
    // alone, the pages before it left blank (a page a viewer asks for).
    struct Pass {
        int keep = -1;      // the page kept (from 0), or -1 for all
        bool sheet = true;  // the spreadsheet's rows too
        bool stop = false;  // no page after the one kept
        // The number of pages, when known before; 0 when this pass counts
        // them; -1 when it is not known yet: the kept page's "of N" is
        // left for the caller to fill in (see kPagesMarker).
        int pageCount = 0;
        // Set from another thread when the pass is no longer wanted: it
        // ends at the next line, its document unfinished.
        const std::atomic<bool>* giveUp = nullptr;
    };

    // Reads what every pass needs: the fields, the lines' values as they
    // print, the sums, the columns' widths and the page's room.
    void prepare();
    // Lays the report out as `pass` says, from its first line.
    Document run(const Pass& pass);

private:
    // ---- groups across pages

    const Scope* scopeOf(int level, int row) const;

    // The headers that a continuation page repeats, each marked
    // "(continued)" after the text of its first line, and the room that a
    // continuation page leaves below its headers at most.
    void prepareContinued(const Ctx& first);

    // The height of line `r` with the group footers it closes (`next` is
    // the outermost group the following line starts) and, after the last
    // line, the report footer: as much of that as a continuation page holds.
    // Of a line taller than a page, only its first line of text: the rest
    // runs over the pages after, and what it closes follows its last line.
    double keptTail(int r, int next) const;

    // What stays on the page of the last `line` points of line `r`: the
    // group footers it closes and, after the last line, the report footer,
    // as much of that as a continuation page holds with it.
    double keptAfter(int r, int next, double line) const;

    // A line of detail taller than a continuation page holds.
    bool isTall(int r) const;

    // The least of line `r` that a page must hold: the whole line, or the
    // first line of text of a line taller than a page.
    double leastOf(int r) const;

    // At the top of a continuation page, the headers of the groups that go
    // on from the page before; whether there were any.
    bool placeContinued();

    Ctx firstCtx() const;
    Document finish();

    struct ColumnBox {
        double x = 0;
        double width = 0;
    };

    // ---- data

    void resolveFields();

    // Each line's values as the columns print them, the groups and their
    // sums (see LineMaker): as they were made while the rows were read, or
    // made now.
    void readLines();

    // Line `r`'s value in `column` as it prints.
    QString cellText(int r, int column) const;

    const QVariant& fieldValue(const QString& name, int row) const;

    // Whether `t` reads a field that only the lines give, where there is no
    // line to read it from (the headers of a report without lines).
    bool readsAbsentLine(const Template& t, const Ctx& c) const;

    // A cell's text.  A cell that reads a line where there is none prints
    // nothing, so that no label stands without its value.
    QString cellText(const Cell& cell, const Ctx& c) const;

    // ---- text of templates

    QString evaluate(const Template& t, const Ctx& c) const;

    // ---- fonts and geometry

    // The report's font in a style; each style's font is made once.
    const QFont& font(const TextStyle& s, bool boldToo = false) const;

    // Fixed widths first; cells without a width share what is left.
    static QList<ColumnBox> distribute(const QList<double>& fixed, double left, double width);

    // The widths the file gives, each column widened to what it shows: its
    // heading on one line and, where the column does not wrap, its widest
    // value and total, so that no heading runs into the next and no value is
    // cut.  The room comes from the columns without a width (which wrap their
    // text), then from columns the file made wider than they need; only when
    // even that is not enough do the columns with a width shrink alike.
    void computeColumns();

    // The room of column `i`'s text.
    double innerWidth(int i) const;

    // A right-aligned figure followed by a left-aligned text keeps a wider
    // gap, so that "76.00 Maria L. Santos" never reads as one value.
    double gapAfter(int i) const;

    QList<ColumnBox> cellBoxes(const QList<Cell>& cells) const;

    // One prepared piece of text: its box, the text as it will print and its
    // height.
    struct Piece {
        QRectF box;
        QString text;
        QFont font;
        int flags = 0;
        double height = 0;
        QStringList lines;  // of a text that wraps onto more than one (see TextOp)
    };

    Piece piece(const QString& raw, const QFont& f, double x, double w, Align a, bool wrap,
                double pad = kPad) const;
    QList<Piece> itemPieces(const BandItem& item, const Ctx& c, double* height) const;

    // The first column that prints a total (the number of columns when
    // none does): a totals line's label has the room before it.
    int firstSumColumn() const;

    double sumOf(const QString& field, const Ctx& c) const;

    // The height itemPieces gives an item, worked out without making its
    // pieces.  A group's header and footer are asked for theirs several
    // times a group (the header kept with its first line, the footers with
    // the last, then placed), the page header and footer on every page: an
    // item whose height cannot change is worked out once, one that does
    // not print the page number once for its line and group.
    double itemHeight(const BandItem& item, const Ctx& c) const;

    // Whether `t` prints the same text wherever it is placed: it reads no
    // line, sum, count or page.
    static bool sameEverywhere(const Template& t);

    // Whether measureItem gives `item` the same height wherever it is
    // placed: a text that does not wrap takes one line whatever it says.
    static bool fixedHeight(const BandItem& item);

    // The heights of the bands' items that cannot change, worked out now;
    // room for those of the groups' headers and footers and the report
    // footer but those that print the page number.  (The columns' boxes
    // are known: a totals line's label wraps before the first sum.)
    void prepareHeights();

    // The height of an item: a text that does not wrap takes one line,
    // whatever it says.
    double measureItem(const BandItem& item, const Ctx& c) const;

    double bandHeight(const Band& band, const Ctx& c) const;
    QList<Piece> detailPieces(int r, double* height) const;

    // The height of line `r`, as detailPieces gives it, worked out without
    // making its pieces.
    double detailHeight(int r) const;

    // ---- pages

    // Whether the page being laid out is one whose print the pass keeps.
    bool keeping() const;

    void emitPieces(const QList<Piece>& pieces, double top);
    void placeItem(const BandItem& item, const Ctx& c, bool body);

    // The picture as the file holds it now; nothing (a blank space) when the
    // file is missing or is no picture.
    void placePicture(const BandItem& item);

    // The bars of a bar code (nothing for an empty value or one the
    // symbology cannot encode: its text still prints).
    void placeBarcode(const BandItem& item, const Ctx& c);

    void placeBand(const Band& band, const Ctx& c);

    // The column headings, the same on every page: made once.
    const QList<Piece>& headingPieces(double* height) const;

    double headingsHeight() const;
    void placeHeadings();

    // Line `r`, and `after` points of what must follow it on the page of
    // its last line of text.
    void placeDetail(int r, double after);

    void startPage(int row, bool first, bool headings = true);
    void finishPage(int row);
    void newPage(int row);

    // Pieces laid out from one top, split where `room` points end (the pad
    // below them included): of each piece, the lines of its text that fit
    // go in the head, the others in the tail.
    struct Split {
        QList<Piece> head, tail;
        double headHeight = 0, tailHeight = 0;
    };

    Split split(const QList<Piece>& pieces, double room, double pad) const;

    // Places pieces `height` points high (their pad below included) at
    // the line, or on the next page when they fit there but not here.
    // Pieces taller than a page run over as many pages as they need, line
    // by line of their text, each page going on under the headings that
    // say so; `after` points of what must follow (a group's totals) stay on
    // the page of their last line.  Nothing is cut.
    // The pieces are made by `make`, only where they are printed or split.
    template <class Make>
    void placeBlock(Make&& make, double height, double pad, int row, double after);

    // Above the rest of a line that runs over from the page before: the
    // report's own words for a line of its data (naming the row), else
    // "(continued)" when no group heading repeated there says that it goes
    // on.
    void continueBlock();

    // ---- export

    void sheetBand(const Band& band, const Ctx& c);

    const LayoutInput& in_;
    const ReportDefinition& def_;
    Pass pass_;
    Document page_;         // the page's size, which every pass starts from
    bool stopped_ = false;  // the pass came past the page it keeps
    QList<int> breaks_;     // by line: the outermost group it starts
    struct Headings {
        QList<Piece> pieces;
        double height = 0;
    };
    mutable std::optional<Headings> headings_;
    const db::Recordset& rs_;
    const db::Recordset* heading_;
    TextMeasure measure_;
    Document doc_;
    QHash<QString, int> fieldIndex_;
    QHash<QString, int> headingIndex_;  // fields read from the heading row
    struct FieldPlace {
        QString name;      // as written
        int heading = -1;  // its place in the heading row, when read from there
        int line = 0;      // else its place in the lines
    };
    mutable std::deque<FieldPlace> fieldsByName_;  // see fieldValue
    QList<int> sumIndex_;
    QList<int> groupField_;
    Scope grand_;
    QList<QList<Scope>> groupScope_;
    QList<QList<int>> groupIndex_;
    QList<ColumnBox> cols_;
    double left_ = 0, width_ = 0, y_ = 0, bottom_ = 0, footerHeight_ = 0;
    bool hasBody_ = false;
    QList<Band> continued_;                // by group: the header a continuation page repeats
    int detailRow_ = -1;                   // the line being placed, while one is
    QList<int> open_;                      // by group: the first line of the group open now, or -1
    double freshRoom_ = 0;                 // the room of a continuation page below its headers
    mutable QList<double> detailHeights_;  // by line, once measured
    double lineHeight_ = -1;               // of every line, when none wraps
    struct KnownHeight {
        bool fixed = false;  // the same wherever the item is placed
        int row = -2;        // else the line and group it was worked out for
        const Scope* scope = nullptr;
        double height = 0;
    };
    mutable QHash<const BandItem*, KnownHeight> knownHeights_;  // see itemHeight
    struct StyledFont {
        double size;
        bool bold, italic;
        QFont font;
    };
    mutable std::deque<StyledFont> fonts_;    // the fonts made so far, by style
    QList<bool> oneLine_;                     // by column: none of its values wraps
    QList<int> columnField_;                  // by column: its field's place in the lines
    std::shared_ptr<const MadeLines> lines_;  // the lines' prints, made for this layout or as read
    QList<MadeLines::Column> columnValues_;   // by column: its values' measures
    bool headingRepeated_ = false;            // the page began with a group's heading repeated
};

// The report with "Page N of M" at the foot of its page header, for a
// document that runs onto more sheets than one without numbering them: a
// slip of two sheets then never reads as two slips.  A slip whose header is
// its group's (the receipt, the advice) repeats that header, with the
// number, on every sheet.
ReportDefinition withSheetNumbers(const ReportDefinition& def);

}  // namespace reports
