#include "platform/ui/FlexGrid.h"

#include <QAbstractTableModel>
#include <QFocusEvent>
#include <QHash>
#include <QHeaderView>
#include <QPalette>
#include <QStyle>
#include <utility>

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

// A pattern that shows dates rather than figures: no digit place and none
// of Format's named number forms.
bool isDatePattern(const QString& pattern) {
    if (pattern.contains(QLatin1Char('0')) || pattern.contains(QLatin1Char('#'))) return false;
    for (const char* named : {"General Number", "Currency", "Fixed", "Standard", "Percent", "Scientific"})
        if (pattern.compare(QLatin1String(named), Qt::CaseInsensitive) == 0) return false;
    return !pattern.isEmpty();
}

}  // namespace

bool IsFigureForm(const QString& pattern) {
    return !pattern.isEmpty() && !isDatePattern(pattern);
}

QString CellText(const QVariant& value, const QString& pattern) {
    if (pattern.isEmpty() || value.isNull()) return vb::NullText(value);
    if (isDatePattern(pattern)) {
        const QDateTime when = vb::fromDb(value);
        return when.isValid() ? vb::FormatDate(when, pattern) : vb::NullText(value);
    }
    return vb::Format(value, pattern);
}

// The grid's cells: the rows of a bound recordset as they stand, the texts
// written since (which take their place), the headings, and the look of the
// few cells the program marks.  Rows here are the grid's data rows, below
// the fixed row.
class FlexGridModel : public QAbstractTableModel {
public:
    explicit FlexGridModel(FlexGrid* grid) : QAbstractTableModel(grid), grid_(grid) {}

    struct Look {
        bool bold = false;
        QColor fore;  // invalid: the grid's own
        QColor back;
        QPixmap picture;  // shown before the text; null: none
    };

    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : rows_;
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : cols_;
    }

    QVariant data(const QModelIndex& index, int role) const override {
        const int r = index.row(), c = index.column();
        switch (role) {
            case Qt::DisplayRole:
                return text(r, c);
            case Qt::TextAlignmentRole: {
                // Figures shown in a form of their own stand to the right
                // whatever the heading's alignment.
                if (c < figureCols_.size() && figureCols_.at(c) && r < boundRows_ && c < boundCols_ &&
                    !texts_.contains(key(r, c)))
                    return int(Qt::AlignRight | Qt::AlignVCenter);
                const int flex = alignments_.value(c, flexAlignGeneral);
                return int(qtAlignment(flex, flex == flexAlignGeneral ? text(r, c) : QString()));
            }
            case Qt::FontRole:
                if (const Look* l = lookAt(r, c); l && l->bold) {
                    QFont f = grid_->font();
                    f.setBold(true);
                    return f;
                }
                return QVariant();
            case Qt::ForegroundRole:
                if (const Look* l = lookAt(r, c); l && l->fore.isValid()) return QBrush(l->fore);
                return QVariant();
            case Qt::DecorationRole:
                if (const Look* l = lookAt(r, c); l && !l->picture.isNull()) return l->picture;
                return QVariant();
            case Qt::BackgroundRole:
                if (const Look* l = lookAt(r, c); l && l->back.isValid()) return QBrush(l->back);
                if (c < grid_->fixedCols_) return grid_->palette().brush(QPalette::Button);
                return QVariant();
            default:
                return QVariant();
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || section < 0 || section >= cols_) return QVariant();
        if (role == Qt::DisplayRole) return headers_.at(section);
        if (role == Qt::TextAlignmentRole)
            return int(qtAlignment(alignments_.at(section), headers_.at(section)));
        return QVariant();
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (index.column() < grid_->fixedCols_) return Qt::ItemIsEnabled;
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    }

    QString text(int r, int c) const {
        if (!texts_.isEmpty()) {
            const auto it = texts_.constFind(key(r, c));
            if (it != texts_.constEnd()) return *it;
        }
        if (r < boundRows_ && c < boundCols_) {
            const QVariant& v = bound_.value(r, c);
            if (v.isNull()) return QString();
            const bool formed = c < formats_.size() && !formats_.at(c).isEmpty();
            if (formed) return CellText(v, formats_.at(c));
            // A text without a form shows as it is (NullText's answer),
            // taken without the general conversion: a list reads a column
            // of every row (the STAT marks, the widths fitted).
            return v.typeId() == QMetaType::QString ? v.toString() : vb::NullText(v);
        }
        return QString();
    }

    void setText(int r, int c, const QString& text) {
        const bool held = holdsText();
        const auto old = texts_.constFind(key(r, c));
        if (c >= grid_->fixedCols_)
            filled_ += (text.isEmpty() ? 0 : 1) - (old == texts_.constEnd() || old->isEmpty() ? 0 : 1);
        texts_.insert(key(r, c), text);
        const QModelIndex i = index(r, c);
        Q_EMIT dataChanged(i, i, {Qt::DisplayRole, Qt::TextAlignmentRole});
        if (held != holdsText()) grid_->showCurrentCell();
    }

    // Whether any cell below the headings holds something: rows of a bound
    // recordset, or a text written.  The grey line numbers of a fixed
    // column are no content: an entry grid of numbered empty lines holds
    // nothing.
    bool holdsText() const { return boundRows_ > 0 || filled_ > 0; }

    const Look* lookAt(int r, int c) const {
        if (!looks_.isEmpty()) {
            const auto it = looks_.constFind(key(r, c));
            if (it != looks_.constEnd()) return &*it;
        }
        return lineLookAt(r, c);
    }
    template <class F>
    void changeLook(int r, int c, F&& f) {
        auto it = looks_.find(key(r, c));
        // A cell of a marked line starts from the line's look.
        if (it == looks_.end()) {
            const Look* line = lineLookAt(r, c);
            it = looks_.insert(key(r, c), line ? *line : Look());
        }
        f(*it);
        lookChanged(r, c, c);
    }
    // Cells `c0` to `c1` of row `r` in bold or not, in the text colour
    // `fore` and the background `back` (`fixedBack` in a fixed column), told
    // changed together.  The line is kept as one entry, not one a cell (a
    // list marks thousands of lines); a cell of it with a look of its own
    // (a picture) takes the three too.
    void setLineLook(int r, int c0, int c1, bool bold, const QColor& fore, const QColor& back,
                     const QColor& fixedBack) {
        const auto old = lines_.constFind(r);
        if (old != lines_.constEnd() && (old->from != c0 || old->to != c1)) {
            // Another part of the row marked before keeps its look, each
            // cell of it on its own.
            const LineLook before = *old;
            lines_.erase(old);
            for (int c = before.from; c <= before.to; ++c)
                if (!looks_.contains(key(r, c))) looks_.insert(key(r, c), before.at(c));
        }
        LineLook& line = lines_[r];
        line.from = c0;
        line.to = c1;
        line.fixedCols = grid_->fixedCols_;
        line.plain = Look{bold, fore, back, QPixmap()};
        line.fixed = Look{bold, fore, fixedBack, QPixmap()};
        if (!looks_.isEmpty())
            for (int c = c0; c <= c1; ++c)
                if (const auto it = looks_.find(key(r, c)); it != looks_.end()) {
                    it->bold = bold;
                    it->fore = fore;
                    it->back = line.at(c).back;
                }
        lookChanged(r, c0, c1);
    }

    QString heading(int c) const { return headers_.at(c); }
    void setHeading(int c, const QString& text) {
        if (headers_.at(c) == text) return;
        headers_[c] = text;
        Q_EMIT headerDataChanged(Qt::Horizontal, c, c);
    }
    // The headings from column 0 on, the change told once.
    void setHeadings(const QStringList& texts) {
        int first = -1, last = -1;
        for (int c = 0; c < texts.size() && c < cols_; ++c) {
            if (headers_.at(c) == texts.at(c)) continue;
            headers_[c] = texts.at(c);
            if (first < 0) first = c;
            last = c;
        }
        if (first >= 0) Q_EMIT headerDataChanged(Qt::Horizontal, first, last);
    }

    QString format(int c) const { return formats_.value(c); }
    void setFormat(int c, const QString& pattern) {
        if (formats_.size() <= c) formats_.resize(c + 1);
        if (figureCols_.size() <= c) figureCols_.resize(c + 1);
        formats_[c] = pattern;
        figureCols_[c] = IsFigureForm(pattern);
        if (rows_ > 0)
            Q_EMIT dataChanged(index(0, c), index(rows_ - 1, c), {Qt::DisplayRole, Qt::TextAlignmentRole});
    }

    int alignment(int c) const { return alignments_.at(c); }
    void setAlignment(int c, int flex) {
        if (alignments_.at(c) == flex) return;
        alignments_[c] = flex;
        Q_EMIT headerDataChanged(Qt::Horizontal, c, c);
        if (rows_ > 0) Q_EMIT dataChanged(index(0, c), index(rows_ - 1, c), {Qt::TextAlignmentRole});
    }

    void setRows(int rows) {
        if (rows < rows_) {
            beginRemoveRows(QModelIndex(), rows, rows_ - 1);
            rows_ = rows;
            dropBeyond(rows, cols_);
            endRemoveRows();
        } else if (rows > rows_) {
            beginInsertRows(QModelIndex(), rows_, rows - 1);
            rows_ = rows;
            endInsertRows();
        }
    }

    void setCols(int cols) {
        if (cols < cols_) {
            beginRemoveColumns(QModelIndex(), cols, cols_ - 1);
            cols_ = cols;
            headers_.resize(cols);
            alignments_.resize(cols);
            dropBeyond(rows_, cols);
            endRemoveColumns();
        } else if (cols > cols_) {
            beginInsertColumns(QModelIndex(), cols_, cols - 1);
            headers_.resize(cols);
            alignments_.resize(cols);
            for (int c = cols_; c < cols; ++c) alignments_[c] = flexAlignGeneral;
            cols_ = cols;
            endInsertColumns();
        }
    }

    // Every cell and heading empty, the looks gone; the shape stays.
    void clear() {
        texts_.clear();
        filled_ = 0;
        looks_.clear();
        lines_.clear();
        unbind();
        headers_.fill(QString());
        changedAll();
    }

    // The recordset's rows become the grid's (at least one row); the
    // headings are its field names.
    void bind(const db::Recordset& rs) {
        texts_.clear();
        filled_ = 0;
        looks_.clear();
        lines_.clear();
        // Another query's columns: the forms of the last one do not hold.
        formats_.clear();
        figureCols_.clear();
        setRows(qMax(1, rs.recordCount()));
        bound_ = rs;
        boundRows_ = rs.recordCount();
        boundCols_ = qMin(rs.fieldCount(), cols_);
        changedCells();
        // Headings told changed have the views lay themselves out again:
        // a list shown again under the same headings is not.
        setHeadings(rs.fieldNames());
    }

    // Moves the first row's texts into the headings and drops the row, or
    // puts the headings back as a first row (FixedRows 1 and 0).
    void rowToHeadings() {
        materialize();
        for (int c = 0; c < cols_; ++c) headers_[c] = text(0, c);
        beginRemoveRows(QModelIndex(), 0, 0);
        --rows_;
        shiftRows(-1);
        recount();
        endRemoveRows();
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, qMax(0, cols_ - 1));
    }
    void headingsToRow() {
        materialize();
        beginInsertRows(QModelIndex(), 0, 0);
        ++rows_;
        shiftRows(1);
        endInsertRows();
        for (int c = 0; c < cols_; ++c) {
            if (!headers_.at(c).isEmpty()) texts_.insert(key(0, c), headers_.at(c));
            headers_[c].clear();
        }
        recount();
        changedAll();
    }

    void changedCells() {
        if (rows_ > 0 && cols_ > 0) Q_EMIT dataChanged(index(0, 0), index(rows_ - 1, cols_ - 1));
    }
    void changedAll() {
        changedCells();
        if (cols_ > 0) Q_EMIT headerDataChanged(Qt::Horizontal, 0, cols_ - 1);
    }

    // Counts again the cells that hold text (also after the fixed columns
    // changed).
    void recount() {
        filled_ = 0;
        for (auto it = texts_.cbegin(); it != texts_.cend(); ++it)
            if (!it->isEmpty() && colOf(it.key()) >= grid_->fixedCols_) ++filled_;
    }

private:
    static quint64 key(int r, int c) { return (quint64(quint32(r)) << 32) | quint32(c); }

    const Look* lineLookAt(int r, int c) const {
        if (lines_.isEmpty()) return nullptr;
        const auto it = lines_.constFind(r);
        if (it == lines_.constEnd() || c < it->from || c > it->to) return nullptr;
        return &it->at(c);
    }
    void lookChanged(int r, int c0, int c1) {
        Q_EMIT dataChanged(index(r, c0), index(r, c1),
                           {Qt::FontRole, Qt::ForegroundRole, Qt::BackgroundRole, Qt::DecorationRole});
    }
    static int rowOf(quint64 k) { return int(quint32(k >> 32)); }
    static int colOf(quint64 k) { return int(quint32(k)); }

    void unbind() {
        bound_ = db::Recordset();
        boundRows_ = 0;
        boundCols_ = 0;
    }

    void dropBeyond(int rows, int cols) {
        auto outside = [&](quint64 k) { return rowOf(k) >= rows || colOf(k) >= cols; };
        texts_.removeIf([&](auto it) { return outside(it.key()); });
        looks_.removeIf([&](auto it) { return outside(it.key()); });
        lines_.removeIf([&](auto it) { return it.key() >= rows || it->from >= cols; });
        for (LineLook& line : lines_) line.to = qMin(line.to, cols - 1);
        boundRows_ = qMin(boundRows_, rows);
        boundCols_ = qMin(boundCols_, cols);
        recount();
    }

    // The bound rows as written texts, for the rare changes that move rows.
    void materialize() {
        for (int r = 0; r < boundRows_; ++r)
            for (int c = 0; c < boundCols_; ++c) {
                const quint64 k = key(r, c);
                if (texts_.contains(k)) continue;
                const QString t = text(r, c);
                if (!t.isEmpty()) texts_.insert(k, t);
            }
        unbind();
        recount();
    }

    template <class T>
    static void shift(QHash<quint64, T>& cells, int by) {
        QHash<quint64, T> moved;
        moved.reserve(cells.size());
        for (auto it = cells.cbegin(); it != cells.cend(); ++it) {
            const int r = rowOf(it.key()) + by;
            if (r >= 0) moved.insert(key(r, colOf(it.key())), it.value());
        }
        cells = std::move(moved);
    }
    void shiftRows(int by) {
        shift(texts_, by);
        shift(looks_, by);
        QHash<int, LineLook> moved;
        for (auto it = lines_.cbegin(); it != lines_.cend(); ++it)
            if (it.key() + by >= 0) moved.insert(it.key() + by, it.value());
        lines_ = std::move(moved);
    }

    FlexGrid* grid_;
    int rows_ = 0;
    int cols_ = 0;
    QStringList headers_;
    QList<int> alignments_;
    db::Recordset bound_;
    int boundRows_ = 0;
    int boundCols_ = 0;
    QHash<quint64, QString> texts_;
    int filled_ = 0;  // texts_ that are not empty, beside the fixed columns
    QHash<quint64, Look> looks_;
    // Lines marked whole (setLineLook), by row: their look where a cell has
    // none of its own.
    struct LineLook {
        int from = 0, to = -1;  // columns
        int fixedCols = 0;      // the fixed columns when it was marked
        Look plain, fixed;
        const Look& at(int c) const { return c < fixedCols ? fixed : plain; }
    };
    QHash<int, LineLook> lines_;
    QStringList formats_;  // by column, for the bound values
    QList<bool> figureCols_;
};

FlexGrid::FlexGrid(QWidget* parent) : QTableView(parent), model_(new FlexGridModel(this)) {
    setModel(model_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    connect(this, &QAbstractItemView::clicked, this, [this] { Q_EMIT Click(); });
    // The old grid's shape when it is placed on a window.
    setCols(2);
    setRows(2);
    setBackColorSel(backColorSel_);
    setForeColorSel(foreColorSel_);
    syncCurrent();
}

FlexGrid::~FlexGrid() = default;

int FlexGrid::Rows() const {
    return model_->rowCount() + fixedRows_;
}

int FlexGrid::Cols() const {
    return model_->columnCount();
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
    quietly([&] { model_->setRows(rows - fixedRows_); });
    if (row_ >= rows) row_ = qMax(rows - 1, 0);
    syncCurrent();
}

void FlexGrid::setCols(int cols) {
    if (cols < 0) throw AppError(QString(), QStringLiteral("Invalid Column value"), 30010);
    if (cols < fixedCols_) fixedCols_ = cols;
    const int old = Cols();
    quietly([&] { model_->setCols(cols); });
    colWidths_.resize(cols);
    for (int c = old; c < cols; ++c) {
        colWidths_[c] = kDefaultColWidth;
        applyWidth(c, false);
    }
    if (col_ >= cols) col_ = qMax(cols - 1, 0);
    syncCurrent();
}

void FlexGrid::setFixedRows(int rows) {
    rows = qBound(0, rows, 1);
    if (rows == fixedRows_) return;
    quietly([&] {
        if (rows == 1) {
            if (model_->rowCount() == 0) model_->setRows(1);
            // The first row becomes the heading row.
            fixedRows_ = 1;
            model_->rowToHeadings();
        } else {
            fixedRows_ = 0;
            model_->headingsToRow();
        }
    });
    horizontalHeader()->setVisible(fixedRows_ == 1);
    syncCurrent();
}

void FlexGrid::setFixedCols(int cols) {
    if (cols < 0 || cols > Cols()) throw AppError(QString(), QStringLiteral("Invalid Column value"), 30010);
    fixedCols_ = cols;
    model_->recount();
    model_->changedAll();
    if (col_ < fixedCols_ && fixedCols_ < Cols()) col_ = fixedCols_;
    syncCurrent();
}

QString FlexGrid::TextMatrix(int row, int col) const {
    checkRow(row);
    checkCol(col);
    if (row < fixedRows_) return model_->heading(col);
    return model_->text(row - fixedRows_, col);
}

void FlexGrid::setTextMatrix(int row, int col, const QString& text) {
    checkRow(row);
    checkCol(col);
    if (row < fixedRows_)
        model_->setHeading(col, text);
    else
        model_->setText(row - fixedRows_, col, text);
}

void FlexGrid::setCellFontBold(int row, int col, bool bold) {
    checkRow(row);
    checkCol(col);
    if (row >= fixedRows_)
        model_->changeLook(row - fixedRows_, col, [&](FlexGridModel::Look& l) { l.bold = bold; });
}

bool FlexGrid::CellFontBold(int row, int col) const {
    checkRow(row);
    checkCol(col);
    const FlexGridModel::Look* l = row < fixedRows_ ? nullptr : model_->lookAt(row - fixedRows_, col);
    return l && l->bold;
}

namespace {

// The system colours of a window's text and background are the grid's own
// colours for its cells: they follow its state (a disabled grid draws every
// plain cell alike, in its disabled shades), as no fixed colour would.
constexpr quint32 kWindowBackground = 0x80000005;
constexpr quint32 kWindowText = 0x80000008;

QColor cellColour(quint32 color, quint32 gridOwn) {
    return color == gridOwn ? QColor() : OleColor(color);
}

// A fixed column's cells are drawn as buttons: the window's background
// there is a colour of their own.
QColor backColour(quint32 color, bool fixedColumn) {
    return cellColour(color, fixedColumn ? 0 : kWindowBackground);
}

}  // namespace

void FlexGrid::setCellForeColor(int row, int col, quint32 color) {
    checkRow(row);
    checkCol(col);
    if (row >= fixedRows_)
        model_->changeLook(row - fixedRows_, col,
                           [&](FlexGridModel::Look& l) { l.fore = cellColour(color, kWindowText); });
}

QColor FlexGrid::CellForeColor(int row, int col) const {
    checkRow(row);
    checkCol(col);
    const FlexGridModel::Look* l = row < fixedRows_ ? nullptr : model_->lookAt(row - fixedRows_, col);
    return l && l->fore.isValid() ? l->fore : palette().color(QPalette::Text);
}

void FlexGrid::setCellBackColor(int row, int col, quint32 color) {
    checkRow(row);
    checkCol(col);
    if (row >= fixedRows_)
        model_->changeLook(row - fixedRows_, col,
                           [&](FlexGridModel::Look& l) { l.back = backColour(color, col < fixedCols_); });
}

void FlexGrid::setCellsLook(int row, int fromCol, int toCol, bool bold, quint32 foreColor,
                            quint32 backColor) {
    checkRow(row);
    checkCol(fromCol);
    checkCol(toCol);
    if (row < fixedRows_ || toCol < fromCol) return;
    model_->setLineLook(row - fixedRows_, fromCol, toCol, bold, cellColour(foreColor, kWindowText),
                        backColour(backColor, false), backColour(backColor, true));
}

void FlexGrid::setCellPicture(int row, int col, const QPixmap& picture) {
    checkRow(row);
    checkCol(col);
    if (row >= fixedRows_)
        model_->changeLook(row - fixedRows_, col, [&](FlexGridModel::Look& l) { l.picture = picture; });
}

QPixmap FlexGrid::CellPicture(int row, int col) const {
    checkRow(row);
    checkCol(col);
    const FlexGridModel::Look* l = row < fixedRows_ ? nullptr : model_->lookAt(row - fixedRows_, col);
    return l ? l->picture : QPixmap();
}

QColor FlexGrid::CellBackColor(int row, int col) const {
    checkRow(row);
    checkCol(col);
    if (row < fixedRows_) return palette().color(QPalette::Base);
    const FlexGridModel::Look* l = model_->lookAt(row - fixedRows_, col);
    if (l && l->back.isValid()) return l->back;
    return palette().color(col < fixedCols_ ? QPalette::Button : QPalette::Base);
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
    const QModelIndex current = row_ >= fixedRows_ && row_ < Rows() && col_ < Cols()
                                    ? model_->index(row_ - fixedRows_, col_)
                                    : QModelIndex();
    // Made the view's current cell again, the cell would be selected again
    // (the most of what showing a list again on the same cell costs); the
    // selection is brought in line below all the same.
    if (currentIndex() != current) setCurrentIndex(current);
    syncing_ = was;
    showCurrentCell();
}

bool FlexGrid::drawsCurrentCell() const {
    return isEnabled() && (model_->holdsText() || hasFocus());
}

void FlexGrid::showCurrentCell() {
    if (!selectionModel()) return;
    const QModelIndex current = currentIndex();
    if (!drawsCurrentCell() || !current.isValid())
        selectionModel()->clearSelection();
    else if (!selectionModel()->isSelected(current))
        selectionModel()->select(current, QItemSelectionModel::ClearAndSelect);
}

void FlexGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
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

QItemSelectionModel::SelectionFlags FlexGrid::selectionCommand(const QModelIndex& index,
                                                               const QEvent* event) const {
    if (!drawsCurrentCell()) return QItemSelectionModel::Clear;
    return QTableView::selectionCommand(index, event);
}

void FlexGrid::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    if (event->type() != QEvent::EnabledChange || !selectionModel()) return;
    if (isEnabled())
        syncCurrent();
    else
        showCurrentCell();
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableView::mouseDoubleClickEvent(event);
    Q_EMIT DblClick();
}

void FlexGrid::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    showCurrentCell();
    Q_EMIT GotFocus();
}

void FlexGrid::focusOutEvent(QFocusEvent* event) {
    QTableView::focusOutEvent(event);
    showCurrentCell();
    Q_EMIT LostFocus();
}

const QList<FlexGrid::FormatSection>& FlexGrid::formatSections(const QString& format) {
    // A list laid out again gives the same format every time: it is taken
    // apart once.
    if (formatParsed_ && format == parsedFormat_) return parsedSections_;
    formatParsed_ = true;
    parsedFormat_ = format;
    parsedSections_.clear();
    // Row headings after a ";" are not used by the program.
    for (QString text : format.section(QLatin1Char(';'), 0, 0).split(QLatin1Char('|'))) {
        int alignment = flexAlignGeneral;
        if (text.startsWith(QLatin1Char('<')))
            alignment = flexAlignLeftCenter;
        else if (text.startsWith(QLatin1Char('>')))
            alignment = flexAlignRightCenter;
        else if (text.startsWith(QLatin1Char('^')))
            alignment = flexAlignCenterCenter;
        if (alignment != flexAlignGeneral) text.remove(0, 1);
        parsedSections_.append({alignment, text});
    }
    return parsedSections_;
}

void FlexGrid::setFormatString(const QString& format, bool fitWidths) {
    formatString_ = format;
    const QList<FormatSection>& sections = formatSections(format);
    if (Rows() == 0) setRows(1);
    if (Cols() < sections.size()) setCols(int(sections.size()));
    // The widths of the headings, measured once per text while the font
    // stays the same: a list laid out again costs no measuring.
    const QFont& font = horizontalHeader()->font();
    if (font != headingFont_) {
        headingFont_ = font;
        headingWidths_.clear();
    }
    // Row 0 is the heading row, whose change is told once, or a row of
    // cells.
    QStringList headings(Cols());
    for (int c = 0; c < Cols() && c < sections.size(); ++c) {
        const FormatSection& section = sections.at(c);
        setColAlignment(c, section.alignment);
        headings[c] = section.heading;
        if (!fitWidths) continue;
        auto width = headingWidths_.constFind(section.heading);
        if (width == headingWidths_.constEnd())
            width =
                headingWidths_.insert(section.heading, QFontMetrics(font).horizontalAdvance(section.heading));
        setColWidth(c, (*width + 8) * 15);
    }
    if (fixedRows_ == 1)
        model_->setHeadings(headings);
    else
        for (int c = 0; c < Cols(); ++c) setTextMatrix(0, c, headings.at(c));
}

void FlexGrid::setFormatAlignments(const QString& format) {
    const QList<FormatSection>& sections = formatSections(format);
    for (int c = 0; c < Cols() && c < sections.size(); ++c) setColAlignment(c, sections.at(c).alignment);
}

int FlexGrid::ColWidth(int col) const {
    checkCol(col);
    return colWidths_.at(col);
}

void FlexGrid::setColWidth(int col, int twips) {
    checkCol(col);
    const bool hidden = colWidths_.at(col) == 0;
    colWidths_[col] = twips < 0 ? kDefaultColWidth : twips;
    applyWidth(col, hidden);
}

void FlexGrid::fitColumnsToContents() {
    // The room the cell leaves on each side of its text, and the grid line.
    const int margin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) +
                       (showGrid() ? 1 : 0) + 2;
    const QFontMetrics viewMetrics(font());
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics boldMetrics(bold);
    for (int c = 0; c < Cols(); ++c) {
        if (colWidths_.at(c) == 0) continue;
        int widest = horizontalHeader()->sectionSizeHint(c);
        for (int r = 0; r < model_->rowCount(); ++r) {
            const QString text = model_->text(r, c);
            if (text.isEmpty()) continue;
            const FlexGridModel::Look* look = model_->lookAt(r, c);
            widest = qMax(widest,
                          (look && look->bold ? boldMetrics : viewMetrics).horizontalAdvance(text) + margin);
        }
        setColWidth(c, widest * 15);
    }
}

void FlexGrid::applyWidth(int col, bool hidden) {
    // Asking the view whether a column is hidden would lay its header out
    // first, at every width set.
    const int w = colWidths_.at(col);
    if (hidden != (w == 0)) setColumnHidden(col, w == 0);
    if (w > 0) setColumnWidth(col, qMax(1, ui::twips(w)));
}

int FlexGrid::ColAlignment(int col) const {
    checkCol(col);
    return model_->alignment(col);
}

void FlexGrid::setColAlignment(int col, int alignment) {
    checkCol(col);
    model_->setAlignment(col, alignment);
}

QString FlexGrid::ColFormat(int col) const {
    checkCol(col);
    return model_->format(col);
}

void FlexGrid::setColFormat(int col, const QString& pattern) {
    checkCol(col);
    model_->setFormat(col, pattern);
}

void FlexGrid::setColFormats(const QStringList& patterns) {
    for (int c = 0; c < patterns.size() && c < Cols(); ++c)
        if (!patterns.at(c).isEmpty()) setColFormat(c, patterns.at(c));
}

void FlexGrid::setBackColorSel(quint32 color) {
    backColorSel_ = color;
    setSelectionColor(QPalette::Highlight, OleColor(color));
}

void FlexGrid::setForeColorSel(quint32 color) {
    foreColorSel_ = color;
    setSelectionColor(QPalette::HighlightedText, OleColor(color));
}

void FlexGrid::setSelectionColor(QPalette::ColorRole role, const QColor& color) {
    // Set on every move of the current cell: a colour the grid already
    // holds as its own changes nothing.
    QPalette p = palette();
    const auto holds = [&](QPalette::ColorGroup g) {
        return p.isBrushSet(g, role) && p.color(g, role) == color;
    };
    if (holds(QPalette::Active) && holds(QPalette::Inactive)) return;
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) p.setColor(g, role, color);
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
    quietly([&] { model_->clear(); });
    showCurrentCell();
}

void FlexGrid::setDataSource(const db::Recordset& rs) {
    const bool wasDrawing = redraw_;
    setRedraw(false);
    fixedCols_ = 0;
    setFixedRows(1);
    setCols(rs.fieldCount());
    quietly([&] { model_->bind(rs); });
    row_ = 1;
    col_ = 0;
    syncCurrent();
    setRedraw(wasDrawing);
}

void ShowList(FlexGrid& grid, const db::Recordset& rows, const QString& formatString,
              const QStringList& columnFormats) {
    if (rows.recordCount() > 0) {
        grid.setDataSource(rows);
        grid.setColFormats(columnFormats);
    } else {
        grid.Clear();
        grid.setFixedCols(0);
        grid.setFixedRows(1);
        grid.setRows(2);
    }
    grid.setFormatString(formatString);
    // The headings give each column its least width; a column takes the
    // room its values need, so none is cut while the grid has room (and
    // the grid scrolls where it has not).
    if (rows.recordCount() > 0) grid.fitColumnsToContents();
}

}  // namespace ui
