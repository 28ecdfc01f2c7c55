#pragma once

// The shape of an entry grid as data, and the rules of its editing that need
// no widget: which cells take the editor, where the moves of the editor's
// keys lead, which characters a column takes, what the spinner makes of a
// number.  Every charge, request, assessment, return, unit-dose and sale
// screen describes its grid with one EntryLayout; EntryGrid (EntryGrid.h)
// carries it out on the widgets.

#include <QChar>
#include <QList>
#include <QString>
#include <optional>

#include "platform/base/TypedKeys.h"

namespace posting {

// The typed-key and paste rules of the editor's columns, which every
// filtered box shares (platform/base/TypedKeys.h).
using keys::EditorChar;
using keys::KeyFilter;
using keys::PastedEntry;
using keys::PastedText;

// What is shown beside the editor in a column.
enum class EditorKind {
    Plain = 0,         // the editor alone
    LookupButton = 1,  // cmdEntry ("...") at the editor's right
    Spinner = 2,       // the quantity spinner UpDown at the editor's right
};

// A column's width in twips: units x (grid width / divisor, rounded to
// whole twips) + twips.  {0, 0, 0} is a hidden working column.
struct ColumnWidth {
    int twips = 0;
    int units = 0;
    int divisor = 1;
    bool isZero() const { return twips == 0 && units == 0; }
    int of(int gridWidthTwips) const;

    // A fixed width; n sixteenths of the grid's width and `plus` twips.
    static ColumnWidth fixed(int twips) { return {twips, 0, 1}; }
    static ColumnWidth sixteenths(int n, int plus = 0) { return {plus, n, 16}; }
};

struct EntryColumn {
    ColumnWidth width;
    bool exempt = false;  // listed in the screen's exempt table: never gets the editor
    EditorKind editor = EditorKind::Plain;
    int maxLength = 0;  // 0: no limit
    KeyFilter filter = KeyFilter::Text;
};

// What the editor shows when it is placed over a cell.
enum class EditorText {
    Kept,         // the text it has: entering a cell loads that cell's text
    CurrentCell,  // the text of the grid's current cell, at every placing
    PlacedCell,   // the text of the cell it is placed over, at every placing
};

// One screen's grid.  Rows are numbered as on the grid: row 0 is the
// heading row, the lines are rows 1 to `lines`; column 0 holds the line
// numbers, unless the grid has no fixed column (fixedCols 0), when it is a
// column of the lines like the others.
struct EntryLayout {
    // Headings and alignments, "<" or ">" before each heading, "|" between
    // columns; columns past the last section keep an empty heading.
    QString formatString;
    QList<EntryColumn> columns;  // one per grid column, from column 0
    int lines = 30;
    // 1: column 0 is the grey line-number column; 0: no fixed column, the
    // lines fill column 0 too (the return screens' Charge Slip).
    int fixedCols = 1;

    // A commit, a look-up or End moves right up to this column, and from it
    // (or beyond) to column 1 of the next line.
    int lastEditColumn = 4;
    // Home moves left down to this column.
    int homeStopColumn = 1;
    // PgUp and PgDn: 0 lets the grid turn a page; otherwise this many lines.
    int pageRows = 0;
    // Esc in the editor and on the grid gives the focus to the Exit button
    // (otherwise Esc on the grid opens the editor, like any key).
    bool escFocusesClose = true;
    // Esc on the look-up button gives the focus to the Exit button.
    bool escOnLookupFocusesClose = true;
    // Space on the grid runs the grid's double-click (the request screens'
    // senior-citizen discount toggle) instead of opening the editor.
    bool spaceDoubleClicks = false;
    // Column 0 shows what the lines put there (the request screens number
    // their lines themselves) instead of the grid's own line numbers.
    bool linesFillColumn0 = false;
    EditorText editorText = EditorText::Kept;

    int cols() const { return int(columns.size()); }
    int lastRow() const { return lines; }
    // True when column c never gets the editor: it is in the exempt table,
    // is a hidden working column (width 0), or has no entry in the tables.
    // Hidden columns count as exempt so that keyboard moves never open a
    // zero-width editor on a working value.
    bool isExempt(int c) const;
    EditorKind editorOf(int c) const;
    int maxLengthOf(int c) const;
    KeyFilter filterOf(int c) const;
    // Column c takes no typed key and has no button beside its editor (a
    // figure the program works out, shown read only when clicked).
    bool takesNoKeys(int c) const;
};

// A cell of the grid.
struct Cell {
    int row = 1;
    int col = 1;
    bool operator==(const Cell&) const = default;
};

// The cell a commit, a look-up or End leads to: the next column up to
// lastEditColumn that is not exempt and takes keys (none: the column stays,
// or, when only columns that take no keys were left, the next line); from
// lastEditColumn or beyond, column 1 of the next line (of the same line on
// the last line).
Cell NextCell(const EntryLayout& layout, Cell from);
// The cell Home leads to: the nearest column to the left, down to
// homeStopColumn, that is not exempt (none: the column stays).
Cell PreviousCell(const EntryLayout& layout, Cell from);
// Up and Down: one line, never past the first or the last.
int RowUp(int row);
int RowDown(const EntryLayout& layout, int row);
// PgUp and PgDn of a layout that moves a fixed number of lines.
int PageUpRow(const EntryLayout& layout, int row);
int PageDownRow(const EntryLayout& layout, int row);

// The spinner beside the quantity.  The whole value of a text is its leading
// number rounded half to even.  Up gives the whole value plus 1 (an empty
// text gives "1"); Down, when the whole value is above 0, gives the leading
// number less 1 (2.5 gives "1.5").  Nothing (the text stays) when Down is
// at 0 or below, or when the whole value lies outside -32768..32767 or Up
// would pass 32767.
std::optional<QString> SpinUp(const QString& text);
std::optional<QString> SpinDown(const QString& text);

}  // namespace posting
