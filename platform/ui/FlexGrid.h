#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QPalette>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <QVariant>

namespace db {
class Recordset;
}

namespace ui {

class FlexGridModel;

// A colour as the old controls took it: 0x00BBGGRR, or a system colour
// (high bit set, the system colour's index in the low byte, such as
// 0x80000005 the window background).
QColor OleColor(quint32 value);

// Cell alignments of the old grids.
enum FlexAlignment : int {
    flexAlignLeftTop = 0,
    flexAlignLeftCenter = 1,
    flexAlignLeftBottom = 2,
    flexAlignCenterTop = 3,
    flexAlignCenterCenter = 4,
    flexAlignCenterBottom = 5,
    flexAlignRightTop = 6,
    flexAlignRightCenter = 7,
    flexAlignRightBottom = 8,
    flexAlignGeneral = 9,  // text left, numbers right
};

// The grid every list and entry grid of the program is built on, with the
// members the program has always used (Rows, Cols, FixedRows, FixedCols,
// TextMatrix, Row, Col, FormatString, ColWidth in twips, the selection
// colours, Redraw, Clear, binding a recordset).
//
// Rows and columns are numbered as the program numbers them: row 0 is the
// fixed heading row when FixedRows is 1, data rows start at FixedRows;
// columns start at 0, the first FixedCols of them fixed (grey, never
// current).  The heading row stays in view while the rows scroll.  At most
// one fixed row is kept (the program never asks for more).
//
// Every cell holds text; the grid does not edit cells itself (the entry
// screens place their own editor over the current cell).  Indexes outside
// the grid raise AppError "Invalid Row value" / "Invalid Column value".
//
// A bound recordset is shown as it stands, its cells shared, not copied:
// a list of many rows costs little more than its recordset, and what the
// program writes into cells afterwards is kept beside it.
//
// Events: EnterCell and LeaveCell whenever the current cell changes, by the
// user or by code (LeaveCell while Row and Col still name the old cell),
// RowColChange after it, Click, DblClick, GotFocus, LostFocus.
class FlexGrid : public QTableView {
    Q_OBJECT
public:
    explicit FlexGrid(QWidget* parent = nullptr);
    ~FlexGrid() override;

    int Rows() const;
    // Fewer rows than fixed rows lowers FixedRows.  The current row moves to
    // the last row when it no longer exists.
    void setRows(int rows);
    int Cols() const;
    void setCols(int cols);
    int FixedRows() const { return fixedRows_; }
    void setFixedRows(int rows);
    int FixedCols() const { return fixedCols_; }
    void setFixedCols(int cols);

    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);
    // The current cell's text.
    QString Text() const { return TextMatrix(row_, col_); }
    void setText(const QString& text) { setTextMatrix(row_, col_, text); }

    // The current cell.
    int Row() const { return row_; }
    void setRow(int row);
    int Col() const { return col_; }
    void setCol(int col);

    // Sections separated by "|", one per column from column 0: an optional
    // alignment ("<" left, ">" right, "^" centre) and the heading text, which
    // goes into row 0 as written.  Each column is made as wide as its
    // heading.  The grid gets at least as many columns as there are
    // sections; columns beyond them keep their place and lose their heading.
    // With `fitWidths` false the columns keep their widths (for a caller
    // that sets its own right after).
    QString FormatString() const { return formatString_; }
    void setFormatString(const QString& format, bool fitWidths = true);
    // Only the alignments that `format` gives its columns, as
    // setFormatString sets them; headings, widths and FormatString stay.
    // For a list bound right before, whose headings are its columns' names.
    void setFormatAlignments(const QString& format);

    // In twips; 0 hides the column, -1 gives the default width.
    int ColWidth(int col) const;
    void setColWidth(int col, int twips);
    // Makes every column that is not hidden as wide as its widest text, the
    // heading included, so that no figure is cut; every row counts, also
    // those out of view.
    void fitColumnsToContents();
    int ColAlignment(int col) const;
    void setColAlignment(int col, int alignment);

    // The form a column shows the values of a bound recordset in (a list
    // filled straight from a query): a Format pattern for figures ("0.00"),
    // whose cells then stand to the right, or a date pattern ("mm/dd/yyyy")
    // for the stored dates.  "" shows the values as they are.  Texts the
    // program writes into cells are shown as written.  Binding another
    // recordset drops the forms; TextMatrix reads what is shown.
    QString ColFormat(int col) const;
    void setColFormat(int col, const QString& pattern);
    // One pattern per column from column 0; "" leaves a column as it is.
    void setColFormats(const QStringList& patterns);

    // Colours of the selected cell (OleColor values).
    quint32 BackColorSel() const { return backColorSel_; }
    void setBackColorSel(quint32 color);
    quint32 ForeColorSel() const { return foreColorSel_; }
    void setForeColorSel(quint32 color);

    // The look of one data cell: bold text, text colour and background
    // colour (OleColor values), as the old grid's CellFontBold,
    // CellForeColor and CellBackColor set them, here given by row and column
    // so that marking cells does not move the current cell.  The look goes
    // with the cell's contents when the grid is cleared or refilled.
    void setCellFontBold(int row, int col, bool bold);
    bool CellFontBold(int row, int col) const;
    void setCellForeColor(int row, int col, quint32 color);
    QColor CellForeColor(int row, int col) const;
    void setCellBackColor(int row, int col, quint32 color);
    QColor CellBackColor(int row, int col) const;
    // The three above for cells `fromCol` to `toCol` of one row at once, as
    // a list marks a whole line: the row is told changed once, not once a
    // cell and a look.
    void setCellsLook(int row, int fromCol, int toCol, bool bold, quint32 foreColor, quint32 backColor);
    // A picture shown in a cell before its text (the old grid's
    // CellPicture), by row and column; a null pixmap takes it away.
    void setCellPicture(int row, int col, const QPixmap& picture);
    QPixmap CellPicture(int row, int col) const;

    // False while a list is refilled: nothing is painted until it is true
    // again.
    bool Redraw() const { return redraw_; }
    void setRedraw(bool on);

    // The grid's width in twips.
    int Width() const;

    // Empties every cell, headings included; the shape stays.
    void Clear();

    // Binds a recordset: its columns become the grid's columns in their
    // order with their names as headings (one fixed row, no fixed column),
    // one row per record, values as text (Null empty).  The grid keeps a
    // copy of the recordset, sharing its cells.  A recordset without
    // rows leaves one empty row under the headings.  The current cell becomes
    // the first cell of the first row.
    void setDataSource(const db::Recordset& recordset);

    static constexpr int kDefaultColWidth = 960;  // twips

Q_SIGNALS:
    void EnterCell();
    void LeaveCell();
    void RowColChange();
    void Click();
    void DblClick();
    void GotFocus();
    void LostFocus();

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    // A disabled grid keeps its current cell but draws it plain: a cell in
    // the highlight's colour on a grid that takes no input looks like a
    // cell editor left open.  Enabled again, it shows the current cell.  So
    // does a grid that holds nothing yet (a list before its first look-up,
    // an entry grid emptied after a save) while the focus is elsewhere: a
    // lit cell there marks nothing.  It shows its current cell once it holds
    // something, or has the focus.
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;
    void changeEvent(QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    friend class FlexGridModel;
    void checkRow(int row) const;
    void checkCol(int col) const;
    // Shows the column at its width in colWidths_ (hidden at 0); `hidden`:
    // whether it is hidden now, which only this changes (a column is
    // made shown).
    void applyWidth(int col, bool hidden);
    void setSelectionColor(QPalette::ColorRole role, const QColor& color);
    // Whether the current cell is drawn highlighted (see selectionCommand),
    // and the selection brought in line with it.
    bool drawsCurrentCell() const;
    void showCurrentCell();
    void syncCurrent();
    void moveTo(int row, int col);
    // Changes of shape move Qt's current cell; they are no move of the user.
    template <class F>
    void quietly(F&& f) {
        const bool was = syncing_;
        syncing_ = true;
        f();
        syncing_ = was;
    }

    FlexGridModel* model_;
    int fixedRows_ = 1;
    int fixedCols_ = 1;
    int row_ = 1;
    int col_ = 1;
    QList<int> colWidths_;
    QString formatString_;
    // A format string taken apart: each section's alignment and heading.
    struct FormatSection {
        int alignment;
        QString heading;
    };
    const QList<FormatSection>& formatSections(const QString& format);
    bool formatParsed_ = false;
    QString parsedFormat_;
    QList<FormatSection> parsedSections_;
    // setFormatString's headings' widths in pixels, by text, in headingFont_.
    QHash<QString, int> headingWidths_;
    QFont headingFont_;
    quint32 backColorSel_ = 0x8000000D;  // highlight
    quint32 foreColorSel_ = 0x8000000E;  // highlighted text
    bool redraw_ = true;
    bool syncing_ = false;
};

// The forms the lists show money and dates in where the screen gives none
// of its own.
inline constexpr QLatin1StringView kMoneyForm{"0.00"};
inline constexpr QLatin1StringView kDateForm{"mm/dd/yyyy"};

// A value as a column with `pattern` shows it (see setColFormat): numbers
// and numeric text through Format, stored dates through FormatDate; Null
// and values of no such kind as they are.
QString CellText(const QVariant& value, const QString& pattern);
// True for a pattern of figures (its cells stand to the right), false for a
// date pattern or none.
bool IsFigureForm(const QString& pattern);

// Shows a list as the program's lists have always shown a query: bound to
// the recordset when it has rows, otherwise emptied to its headings and one
// blank row; then `formatString` sets the headings and alignments again, and
// `columnFormats` the form of each column's values (see setColFormats).
void ShowList(FlexGrid& grid, const db::Recordset& rows, const QString& formatString,
              const QStringList& columnFormats = {});

}  // namespace ui
