#include "platform/ui/FlexGrid.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QPalette>
#include <QStyle>

#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Form.h"

namespace ui {

QColor OleColor(quint32 value) {
    if (value & 0x80000000u) {
        // The system colours the old platform named by index.
        const QPalette p;
        switch (value & 0xFFu) {
            case 4:   // menu
            case 15:  // button face
                return p.color(QPalette::Button);
            case 5:
                return p.color(QPalette::Base);  // window
            case 7:                              // menu text
            case 8:
                return p.color(QPalette::Text);  // window text
            case 13:
                return p.color(QPalette::Highlight);  // highlight
            case 14:
                return p.color(QPalette::HighlightedText);
            case 16:
                return p.color(QPalette::Dark);  // button shadow
            case 17:
                return p.color(QPalette::Disabled, QPalette::Text);  // grey text
            case 18:
                return p.color(QPalette::ButtonText);
            case 20:
                return p.color(QPalette::Light);  // button highlight
            case 21:
                return p.color(QPalette::Shadow);  // 3-D dark shadow
            case 22:
                return p.color(QPalette::Midlight);  // 3-D light
            case 23:
                return p.color(QPalette::ToolTipText);  // info text
            case 24:
                return p.color(QPalette::ToolTipBase);  // info background
            default:
                return p.color(QPalette::Window);
        }
    }
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

namespace {

Qt::Alignment qtAlignment(int flex, const QString& text) {
    if (flex == flexAlignGeneral)
        return Qt::AlignVCenter | (vb::IsNumeric(text) ? Qt::AlignRight : Qt::AlignLeft);
    const int horizontal = flex / 3, vertical = flex % 3;
    Qt::Alignment a = horizontal == 0 ? Qt::AlignLeft : horizontal == 1 ? Qt::AlignHCenter : Qt::AlignRight;
    a |= vertical == 0 ? Qt::AlignTop : vertical == 1 ? Qt::AlignVCenter : Qt::AlignBottom;
    return a;
}

}  // namespace

FlexGrid::FlexGrid(QWidget* parent) : QTableWidget(parent) {
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    verticalHeader()->hide();
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    connect(this, &QTableWidget::cellClicked, this, [this] { Q_EMIT Click(); });
    // The old grid's shape when it is placed on a window.
    setCols(2);
    setRows(2);
    setBackColorSel(backColorSel_);
    setForeColorSel(foreColorSel_);
    syncCurrent();
}

void FlexGrid::checkRow(int row) const {
    if (row < 0 || row >= Rows()) throw AppError(QString(), QStringLiteral("Invalid Row value"), 30009);
}

void FlexGrid::checkCol(int col) const {
    if (col < 0 || col >= Cols()) throw AppError(QString(), QStringLiteral("Invalid Column value"), 30010);
}

void FlexGrid::setRows(int rows) {
    if (rows < 0) throw AppError(QString(), QStringLiteral("Invalid Row value"), 30009);
    if (rows < fixedRows_) setFixedRows(rows);
    quietly([&] { setRowCount(rows - fixedRows_); });
    ensureFixedCells();
    if (row_ >= rows) row_ = qMax(rows - 1, 0);
    syncCurrent();
}

void FlexGrid::setCols(int cols) {
    if (cols < 0) throw AppError(QString(), QStringLiteral("Invalid Column value"), 30010);
    if (cols < fixedCols_) fixedCols_ = cols;
    const int old = columnCount();
    quietly([&] { setColumnCount(cols); });
    colWidths_.resize(cols);
    colAlignments_.resize(cols);
    for (int c = old; c < cols; ++c) {
        // Without an item of its own a heading shows the column's number.
        setHorizontalHeaderItem(c, new QTableWidgetItem());
        colWidths_[c] = kDefaultColWidth;
        colAlignments_[c] = flexAlignGeneral;
        applyWidth(c);
    }
    ensureFixedCells();
    if (col_ >= cols) col_ = qMax(cols - 1, 0);
    syncCurrent();
}

void FlexGrid::setFixedRows(int rows) {
    rows = qBound(0, rows, 1);
    if (rows == fixedRows_) return;
    const bool was = syncing_;
    syncing_ = true;
    if (rows == 1) {
        if (rowCount() == 0) insertRow(0);
        // The first row becomes the heading row.
        for (int c = 0; c < columnCount(); ++c) {
            const QTableWidgetItem* cell = item(0, c);
            horizontalHeaderItem(c)->setText(cell ? cell->text() : QString());
        }
        fixedRows_ = 1;
        removeRow(0);
    } else {
        fixedRows_ = 0;
        insertRow(0);
        for (int c = 0; c < columnCount(); ++c) {
            cellItem(0, c)->setText(horizontalHeaderItem(c)->text());
            horizontalHeaderItem(c)->setText(QString());
        }
    }
    horizontalHeader()->setVisible(fixedRows_ == 1);
    syncing_ = was;
    syncCurrent();
}

void FlexGrid::setFixedCols(int cols) {
    if (cols < 0 || cols > Cols()) throw AppError(QString(), QStringLiteral("Invalid Column value"), 30010);
    fixedCols_ = cols;
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c)
            if (QTableWidgetItem* it = item(r, c)) styleItem(it, c);
    ensureFixedCells();
    if (col_ < fixedCols_ && fixedCols_ < Cols()) col_ = fixedCols_;
    syncCurrent();
}

QTableWidgetItem* FlexGrid::cellItem(int row, int col) {
    const int r = row - fixedRows_;
    QTableWidgetItem* it = item(r, col);
    if (!it) {
        it = new QTableWidgetItem();
        styleItem(it, col);
        setItem(r, col, it);
    }
    return it;
}

void FlexGrid::styleItem(QTableWidgetItem* it, int col) const {
    it->setTextAlignment(qtAlignment(colAlignments_.value(col, flexAlignGeneral), it->text()));
    if (col < fixedCols_) {
        it->setFlags(Qt::ItemIsEnabled);
        it->setBackground(palette().brush(QPalette::Button));
    } else {
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        it->setBackground(QBrush());
    }
}

// The fixed columns look fixed even where nothing was written.
void FlexGrid::ensureFixedCells() {
    for (int c = 0; c < qMin(fixedCols_, columnCount()); ++c)
        for (int r = 0; r < rowCount(); ++r)
            if (!item(r, c)) cellItem(r + fixedRows_, c);
}

QString FlexGrid::TextMatrix(int row, int col) const {
    checkRow(row);
    checkCol(col);
    if (row < fixedRows_) return horizontalHeaderItem(col)->text();
    const QTableWidgetItem* it = item(row - fixedRows_, col);
    return it ? it->text() : QString();
}

void FlexGrid::setTextMatrix(int row, int col, const QString& text) {
    checkRow(row);
    checkCol(col);
    if (row < fixedRows_) {
        horizontalHeaderItem(col)->setText(text);
        horizontalHeaderItem(col)->setTextAlignment(qtAlignment(colAlignments_.at(col), text));
        return;
    }
    QTableWidgetItem* it = cellItem(row, col);
    it->setText(text);
    if (colAlignments_.at(col) == flexAlignGeneral) it->setTextAlignment(qtAlignment(flexAlignGeneral, text));
}

void FlexGrid::setCellFontBold(int row, int col, bool bold) {
    checkRow(row);
    checkCol(col);
    if (row < fixedRows_) return;
    QTableWidgetItem* it = cellItem(row, col);
    QFont f = it->font();
    f.setBold(bold);
    it->setFont(f);
}

bool FlexGrid::CellFontBold(int row, int col) const {
    checkRow(row);
    checkCol(col);
    const QTableWidgetItem* it = row < fixedRows_ ? nullptr : item(row - fixedRows_, col);
    return it && it->font().bold();
}

void FlexGrid::setCellForeColor(int row, int col, quint32 color) {
    checkRow(row);
    checkCol(col);
    if (row >= fixedRows_) cellItem(row, col)->setForeground(OleColor(color));
}

QColor FlexGrid::CellForeColor(int row, int col) const {
    checkRow(row);
    checkCol(col);
    const QTableWidgetItem* it = row < fixedRows_ ? nullptr : item(row - fixedRows_, col);
    return it && it->foreground().style() != Qt::NoBrush ? it->foreground().color()
                                                         : palette().color(QPalette::Text);
}

void FlexGrid::setCellBackColor(int row, int col, quint32 color) {
    checkRow(row);
    checkCol(col);
    if (row >= fixedRows_) cellItem(row, col)->setBackground(OleColor(color));
}

void FlexGrid::setCellPicture(int row, int col, const QPixmap& picture) {
    checkRow(row);
    checkCol(col);
    if (row < fixedRows_) return;
    QTableWidgetItem* it = cellItem(row, col);
    it->setData(Qt::DecorationRole, picture.isNull() ? QVariant() : QVariant(picture));
}

QPixmap FlexGrid::CellPicture(int row, int col) const {
    checkRow(row);
    checkCol(col);
    const QTableWidgetItem* it = row < fixedRows_ ? nullptr : item(row - fixedRows_, col);
    return it ? it->data(Qt::DecorationRole).value<QPixmap>() : QPixmap();
}

QColor FlexGrid::CellBackColor(int row, int col) const {
    checkRow(row);
    checkCol(col);
    const QTableWidgetItem* it = row < fixedRows_ ? nullptr : item(row - fixedRows_, col);
    return it && it->background().style() != Qt::NoBrush ? it->background().color()
                                                         : palette().color(QPalette::Base);
}

void FlexGrid::setRow(int row) {
    checkRow(row);
    moveTo(row, col_);
}

void FlexGrid::setCol(int col) {
    checkCol(col);
    moveTo(row_, col);
}

void FlexGrid::moveTo(int row, int col) {
    if (row == row_ && col == col_) return;
    Q_EMIT LeaveCell();
    row_ = row;
    col_ = col;
    syncCurrent();
    Q_EMIT RowColChange();
    Q_EMIT EnterCell();
}

// Shows the program's current cell as the view's current cell.
void FlexGrid::syncCurrent() {
    const bool was = syncing_;
    syncing_ = true;
    if (row_ >= fixedRows_ && row_ < Rows() && col_ < Cols())
        setCurrentCell(row_ - fixedRows_, col_);
    else
        setCurrentCell(-1, -1);
    syncing_ = was;
}

void FlexGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableWidget::currentChanged(current, previous);
    if (syncing_ || !current.isValid()) return;
    int col = current.column();
    // The user never lands on a fixed column.
    if (col < fixedCols_ && fixedCols_ < Cols()) col = fixedCols_;
    const int row = current.row() + fixedRows_;
    if (row == row_ && col == col_) {
        if (col != current.column()) syncCurrent();
        return;
    }
    moveTo(row, col);
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableWidget::mouseDoubleClickEvent(event);
    Q_EMIT DblClick();
}

void FlexGrid::focusInEvent(QFocusEvent* event) {
    QTableWidget::focusInEvent(event);
    Q_EMIT GotFocus();
}

void FlexGrid::focusOutEvent(QFocusEvent* event) {
    QTableWidget::focusOutEvent(event);
    Q_EMIT LostFocus();
}

void FlexGrid::setFormatString(const QString& format) {
    formatString_ = format;
    // Row headings after a ";" are not used by the program.
    const QStringList sections = format.section(QLatin1Char(';'), 0, 0).split(QLatin1Char('|'));
    if (Rows() == 0) setRows(1);
    if (Cols() < sections.size()) setCols(int(sections.size()));
    const QFontMetrics metrics(horizontalHeader()->font());
    for (int c = 0; c < Cols(); ++c) {
        if (c >= sections.size()) {
            setTextMatrix(0, c, QString());
            continue;
        }
        QString text = sections.at(c);
        int alignment = flexAlignGeneral;
        if (text.startsWith(QLatin1Char('<')))
            alignment = flexAlignLeftCenter;
        else if (text.startsWith(QLatin1Char('>')))
            alignment = flexAlignRightCenter;
        else if (text.startsWith(QLatin1Char('^')))
            alignment = flexAlignCenterCenter;
        if (alignment != flexAlignGeneral) text.remove(0, 1);
        setColAlignment(c, alignment);
        setTextMatrix(0, c, text);
        setColWidth(c, (metrics.horizontalAdvance(text) + 8) * 15);
    }
}

int FlexGrid::ColWidth(int col) const {
    checkCol(col);
    return colWidths_.at(col);
}

void FlexGrid::setColWidth(int col, int twips) {
    checkCol(col);
    colWidths_[col] = twips < 0 ? kDefaultColWidth : twips;
    applyWidth(col);
}

void FlexGrid::fitColumnsToContents() {
    // The room the cell leaves on each side of its text, and the grid line.
    const int margin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) +
                       (showGrid() ? 1 : 0) + 2;
    const QFontMetrics viewMetrics(font());
    for (int c = 0; c < Cols(); ++c) {
        if (colWidths_.at(c) == 0) continue;
        int widest = horizontalHeader()->sectionSizeHint(c);
        for (int r = 0; r < rowCount(); ++r) {
            const QTableWidgetItem* it = item(r, c);
            if (!it || it->text().isEmpty()) continue;
            const QVariant font = it->data(Qt::FontRole);
            const int text = font.isValid() ? QFontMetrics(font.value<QFont>()).horizontalAdvance(it->text())
                                            : viewMetrics.horizontalAdvance(it->text());
            widest = qMax(widest, text + margin);
        }
        setColWidth(c, widest * 15);
    }
}

void FlexGrid::applyWidth(int col) {
    const int w = colWidths_.at(col);
    setColumnHidden(col, w == 0);
    if (w > 0) setColumnWidth(col, qMax(1, ui::twips(w)));
}

int FlexGrid::ColAlignment(int col) const {
    checkCol(col);
    return colAlignments_.at(col);
}

void FlexGrid::setColAlignment(int col, int alignment) {
    checkCol(col);
    colAlignments_[col] = alignment;
    applyAlignment(col);
}

void FlexGrid::applyAlignment(int col) {
    const int flex = colAlignments_.at(col);
    QTableWidgetItem* heading = horizontalHeaderItem(col);
    heading->setTextAlignment(qtAlignment(flex, heading->text()));
    for (int r = 0; r < rowCount(); ++r)
        if (QTableWidgetItem* it = item(r, col)) it->setTextAlignment(qtAlignment(flex, it->text()));
}

void FlexGrid::setBackColorSel(quint32 color) {
    backColorSel_ = color;
    QPalette p = palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive})
        p.setColor(g, QPalette::Highlight, OleColor(color));
    setPalette(p);
}

void FlexGrid::setForeColorSel(quint32 color) {
    foreColorSel_ = color;
    QPalette p = palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive})
        p.setColor(g, QPalette::HighlightedText, OleColor(color));
    setPalette(p);
}

void FlexGrid::setRedraw(bool on) {
    redraw_ = on;
    setUpdatesEnabled(on);
    if (on) viewport()->update();
}

int FlexGrid::Width() const {
    return width() * 15;
}

void FlexGrid::Clear() {
    quietly([&] { clearContents(); });
    for (int c = 0; c < columnCount(); ++c) horizontalHeaderItem(c)->setText(QString());
    ensureFixedCells();
}

void FlexGrid::setDataSource(const db::Recordset& rs) {
    const bool wasDrawing = redraw_;
    setRedraw(false);
    fixedCols_ = 0;
    setFixedRows(1);
    quietly([&] { clearContents(); });
    setCols(rs.fieldCount());
    setRows(1 + qMax(1, rs.recordCount()));
    for (int c = 0; c < rs.fieldCount(); ++c) setTextMatrix(0, c, rs.fieldName(c));
    for (int r = 0; r < rs.recordCount(); ++r)
        for (int c = 0; c < rs.fieldCount(); ++c) {
            const QVariant& v = rs.value(r, c);
            if (v.isNull()) continue;
            setTextMatrix(r + 1, c, vb::NullText(v));
        }
    row_ = 1;
    col_ = 0;
    syncCurrent();
    setRedraw(wasDrawing);
}

void ShowList(FlexGrid& grid, const db::Recordset& rows, const QString& formatString) {
    if (rows.recordCount() > 0) {
        grid.setDataSource(rows);
    } else {
        grid.Clear();
        grid.setFixedCols(0);
        grid.setFixedRows(1);
        grid.setRows(2);
    }
    grid.setFormatString(formatString);
}

}  // namespace ui
