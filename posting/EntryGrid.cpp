#include "posting/EntryGrid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include "core/ControlEvents.h"
#include "platform/base/VbValues.h"
#include "platform/ui/AccessKeys.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/PasteGuard.h"
#include "posting/UpDown.h"

namespace posting {

namespace {

constexpr quint32 kEditorBackground = 0xC0FFFF;
// The system colours a cell without a look of its own shows.
constexpr quint32 kWindowText = 0x80000008;
constexpr quint32 kWindowBackground = 0x80000005;
constexpr int kLookupSizeTwips = 315;
constexpr int kSpinnerWidthTwips = 240;
// The editor sits inside the cell's lines.
constexpr int kEditorInsetTwips = 25;
// What a line edit needs beside its text: its frame, its margins and the
// cursor, in pixels.
constexpr int kEditorTextRoom = 12;

bool isGridMove(int key) {
    switch (key) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
            return true;
        default:
            return false;
    }
}

// A modifier pressed alone (before the key of a command, or a capital), or
// a key held with Alt, Ctrl or Meta (a command): nothing typed yet.
bool isCommandKey(const QKeyEvent* e) {
    switch (e->key()) {
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Control:
        case Qt::Key_Meta:
        case Qt::Key_Shift:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R:
            return true;
        default:
            return (e->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)) != 0;
    }
}

}  // namespace

EntryGrid::EntryGrid(QWidget* container, const EntryLayout& layout, EntryLines& lines, Hooks hooks)
    : QObject(container), layout_(layout), lines_(lines), hooks_(std::move(hooks)) {
    grid_ = new ui::FlexGrid(container);
    grid_->setObjectName(QStringLiteral("flexMSEntry"));

    editor_ = new QLineEdit(container);
    editor_->setObjectName(QStringLiteral("txtEntry"));
    QPalette palette = editor_->palette();
    palette.setColor(QPalette::Base, ui::OleColor(kEditorBackground));
    editor_->setPalette(palette);
    editor_->setFrame(false);
    editor_->hide();
    // A paste into the editor keeps to its column's filter, as typing does.
    guardTypedPaste(editor_, [this] { return grid_ ? layout_.filterOf(grid_->Col()) : KeyFilter::Locked; });

    lookup_ = new QPushButton(QStringLiteral("..."), container);
    lookup_->setObjectName(QStringLiteral("cmdEntry"));
    lookup_->resize(ui::twips(kLookupSizeTwips), ui::twips(kLookupSizeTwips));
    lookup_->hide();

    spinner_ = new UpDown(container);
    spinner_->setObjectName(QStringLiteral("UpDown"));
    spinner_->resize(ui::twips(kSpinnerWidthTwips), ui::twips(kLookupSizeTwips));
    spinner_->hide();

    QWidget::setTabOrder(grid_, editor_);
    QWidget::setTabOrder(editor_, lookup_);

    connect(grid_, &ui::FlexGrid::Click, this, &EntryGrid::flexMSEntry_Click);
    connect(grid_, &ui::FlexGrid::EnterCell, this, &EntryGrid::flexMSEntry_EnterCell);
    // Through the event loop: the handler that hid the editor sets its move
    // after the hiding, and the move must be seen.
    connect(grid_, &ui::FlexGrid::GotFocus, this, &EntryGrid::flexMSEntry_GotFocus, Qt::QueuedConnection);
    connect(grid_, &ui::FlexGrid::DblClick, this, [this] { run(hooks_.dblClick); });
    connect(grid_->verticalScrollBar(), &QScrollBar::valueChanged, this, &EntryGrid::flexMSEntry_Scroll);
    connect(grid_->horizontalScrollBar(), &QScrollBar::valueChanged, this, &EntryGrid::flexMSEntry_Scroll);
    connect(lookup_, &QPushButton::clicked, this, [this] { run(hooks_.lookup); });
    connect(spinner_, &UpDown::UpClick, this, &EntryGrid::UpDown_UpClick);
    connect(spinner_, &UpDown::DownClick, this, &EntryGrid::UpDown_DownClick);

    grid_->installEventFilter(this);
    editor_->installEventFilter(this);
    lookup_->installEventFilter(this);
}

EntryGrid::~EntryGrid() = default;

ui::FlexGrid* EntryGrid::flexMSEntry() const {
    return grid_;
}
QLineEdit* EntryGrid::txtEntry() const {
    return editor_;
}
QPushButton* EntryGrid::cmdEntry() const {
    return lookup_;
}
UpDown* EntryGrid::upDown() const {
    return spinner_;
}

void EntryGrid::setUp() {
    if (!grid_) return;
    grid_->setRedraw(false);
    grid_->setCols(layout_.cols());
    grid_->setRows(layout_.lines + 1);
    grid_->setFixedRows(1);
    grid_->setFixedCols(layout_.fixedCols);
    grid_->setFormatString(layout_.formatString);
    const int width = grid_->Width();
    for (int c = 0; c < layout_.cols(); ++c) grid_->setColWidth(c, layout_.columns.at(c).width.of(width));
    if (gridNumbersLines())
        for (int r = 1; r <= layout_.lines; ++r) grid_->setTextMatrix(r, 0, vb::Str(r));
    refresh();
    grid_->setRedraw(true);
}

void EntryGrid::setLineCount(int lines) {
    if (!grid_) return;
    lines = std::max(lines, 1);
    lines_.setLineCount(lines);
    layout_.lines = lines;
    grid_->setRows(lines + 1);
    if (gridNumbersLines())
        for (int r = 1; r <= lines; ++r) grid_->setTextMatrix(r, 0, vb::Str(r));
    refresh();
}

bool EntryGrid::gridNumbersLines() const {
    return layout_.fixedCols > 0 && !layout_.linesFillColumn0;
}

void EntryGrid::refresh() {
    if (!grid_) return;
    const int cols = std::min(grid_->Cols(), lines_.columnCount());
    // The line numbers of a fixed column are the grid's own, unless the
    // lines number themselves.
    const int first = gridNumbersLines() ? 1 : 0;
    for (int r = 1; r < grid_->Rows() && r <= lines_.lineCount(); ++r)
        for (int c = first; c < cols; ++c) {
            const QString text = lines_.cellText(r, c);
            if (grid_->TextMatrix(r, c) != text) grid_->setTextMatrix(r, c, text);
            showLook(r, c, lines_.cellLook(r, c));
        }
}

void EntryGrid::showLook(int row, int col, const CellLook& look) {
    const QPair<int, int> cell(row, col);
    const auto shown = looks_.constFind(cell);
    if (shown == looks_.constEnd() ? look == CellLook{} : *shown == look) return;
    grid_->setCellFontBold(row, col, look.bold);
    grid_->setCellForeColor(row, col, look.fore.value_or(kWindowText));
    grid_->setCellBackColor(row, col, look.back.value_or(kWindowBackground));
    if (look == CellLook{})
        looks_.remove(cell);
    else
        looks_.insert(cell, look);
}

int EntryGrid::Row() const {
    return grid_ ? grid_->Row() : 0;
}

int EntryGrid::Col() const {
    return grid_ ? grid_->Col() : 0;
}

void EntryGrid::run(const std::function<void()>& hook) {
    if (!hook) return;
    const QPointer<EntryGrid> self(this);
    hook();
    if (self) refresh();
}

// ---- Placing the editor.

bool EntryGrid::rowVisible(int row) const {
    if (row < grid_->FixedRows() || row >= grid_->Rows()) return false;
    const QRect cell = grid_->visualRect(grid_->model()->index(row - grid_->FixedRows(), grid_->Col()));
    return cell.isValid() && grid_->viewport()->rect().intersects(cell);
}

bool EntryGrid::lineLocked(int row) const {
    return hooks_.lineLocked && hooks_.lineLocked(row);
}

void EntryGrid::PutTextBox(int row, int col, EditorKind kind, int maxLen) {
    if (!grid_ || ExcemptCol(col) || lineLocked(row)) return;
    if (row < grid_->FixedRows() || row >= grid_->Rows() || col >= grid_->Cols()) return;
    toldNoTyping_ = {0, 0};
    if (layout_.editorText != EditorText::Kept) {
        const int textRow = layout_.editorText == EditorText::PlacedCell ? row : grid_->Row();
        editor_->setMaxLength(32767);
        editor_->setText(lines_.cellText(textRow, grid_->Col()));
    }
    QWidget* container = grid_->parentWidget();
    int side = 0;
    if (kind == EditorKind::LookupButton) side = lookup_->width();
    if (kind == EditorKind::Spinner) side = spinner_->width();

    const QRect cell = grid_->visualRect(grid_->model()->index(row - grid_->FixedRows(), col));
    const QPoint topLeft = grid_->viewport()->mapTo(container, cell.topLeft());
    const int height = std::max(1, cell.height() - ui::twips(kEditorInsetTwips));
    // A column narrowed with its grid (a small screen's) still shows the
    // cell's text whole: the editor stands over the columns beside it as
    // far as it needs, never past the grid's right edge.
    const int rightEdge = grid_->viewport()->mapTo(container, QPoint(grid_->viewport()->width(), 0)).x();
    const int needed = editor_->fontMetrics().horizontalAdvance(editor_->text()) + kEditorTextRoom;
    const int width = std::max({1, cell.width() - side, std::min(needed, rightEdge - side - topLeft.x())});
    editor_->setGeometry(topLeft.x(), topLeft.y(), width, height);
    editor_->setMaxLength(maxLen > 0 ? maxLen : 32767);
    editor_->show();
    editor_->raise();

    QWidget* beside = kind == EditorKind::LookupButton ? static_cast<QWidget*>(lookup_)
                      : kind == EditorKind::Spinner    ? static_cast<QWidget*>(spinner_)
                                                       : nullptr;
    for (QWidget* w : {static_cast<QWidget*>(lookup_), static_cast<QWidget*>(spinner_)})
        if (w != beside && w->isVisible()) w->hide();
    if (beside) {
        beside->setGeometry(editor_->x() + editor_->width(), editor_->y(), beside->width(), height);
        beside->show();
        beside->raise();
    }

    if (editor_->isVisible() && editor_->isEnabled()) {
        const bool had = editor_->hasFocus();
        editor_->setFocus(Qt::OtherFocusReason);
        // Already focused (moved over another cell): it still starts with
        // its whole text selected, as when it takes the focus anew.
        if (had) txtEntry_GotFocus();
    }
}

bool EntryGrid::trioHasFocus() const {
    const QWidget* focus = grid_ ? grid_->window()->focusWidget() : nullptr;
    if (!focus) return false;
    return focus == editor_ || focus == lookup_ || (spinner_ && spinner_->isAncestorOf(focus)) ||
           focus == spinner_;
}

void EntryGrid::hideEditor(bool returnFocus) {
    if (!grid_) return;
    // The grid takes the focus before the editor goes, so that it does not
    // pass along the tab order to whatever follows the editor.
    if (returnFocus && trioHasFocus() && grid_->isVisible() && grid_->isEnabled())
        grid_->setFocus(Qt::OtherFocusReason);
    for (QWidget* w :
         {static_cast<QWidget*>(editor_), static_cast<QWidget*>(lookup_), static_cast<QWidget*>(spinner_)})
        if (w->isVisible()) w->hide();
}

void EntryGrid::cellDone() {
    if (!grid_) return;
    const bool comesBack = trioHasFocus();
    hideEditor(true);
    marks.isMoveNext = true;
    // A look-up run while the grid itself had the focus: no focus event will
    // come to carry the move out.
    if (!comesBack && grid_->hasFocus())
        QMetaObject::invokeMethod(this, &EntryGrid::flexMSEntry_GotFocus, Qt::QueuedConnection);
}

void EntryGrid::hideEditorOnFocusOf(QWidget* field) {
    if (!field) return;
    controlevents::on(field, [self = QPointer<EntryGrid>(this)](QEvent* e) {
        if (e->type() == QEvent::FocusIn && self) self->hideEditor(false);
        return false;
    });
}

EntryGrid::Place EntryGrid::place(const std::function<QString(int row)>& key) const {
    Place p;
    if (!grid_) return p;
    p.row = grid_->Row();
    p.col = grid_->Col();
    if (p.row >= 1 && p.row <= lines_.lineCount()) p.key = key(p.row);
    p.editing = editor_->isVisible();
    p.typed = editor_->text();
    return p;
}

void EntryGrid::returnTo(const Place& p, const std::function<QString(int row)>& key) {
    if (!grid_) return;
    int at = 0;
    for (int r = 1; r <= lines_.lineCount() && !p.key.isEmpty() && at == 0; ++r)
        if (key(r) == p.key) at = r;
    if (at == 0) {
        hideEditor(true);
        editor_->clear();
        return;
    }
    // Entering the cell opens the editor over it with the cell's text.
    if (grid_->Row() != at) grid_->setRow(at);
    if (grid_->Col() != p.col) grid_->setCol(p.col);
    if (!p.editing) {
        hideEditor(true);
        return;
    }
    if (at != p.row || !editor_->isVisible())
        PutTextBox(at, p.col, layout_.editorOf(p.col), layout_.maxLengthOf(p.col));
    if (editor_->text() != p.typed) editor_->setText(p.typed);
}

// ---- The grid's events.

void EntryGrid::flexMSEntry_Click() {
    if (!grid_ || grid_->Rows() <= 1) return;
    int row = grid_->Row();
    if (marks.isCameUp) {
        if (!rowVisible(row)) row = grid_->Row() + 1;
        marks.isCameUp = false;
    }
    if (marks.isCameDown) {
        const int next = grid_->Row() + 1;
        if (next < grid_->Rows() && !rowVisible(next)) row = grid_->Row() - 1;
        marks.isCameDown = false;
    }
    const int col = grid_->Col();
    if (ExcemptCol(col) || lineLocked(grid_->Row()))
        hideEditor(true);
    else
        PutTextBox(row, col, layout_.editorOf(col), layout_.maxLengthOf(col));
    if (hooks_.editingStarted) hooks_.editingStarted();
}

void EntryGrid::flexMSEntry_EnterCell() {
    if (!grid_ || grid_->Rows() < 1) return;
    // Each visit of a cell that takes no typing tells so once.
    toldNoTyping_ = {0, 0};
    // The whole text of the cell, whatever the limit of the column left.
    editor_->setMaxLength(32767);
    editor_->setText(lines_.cellText(grid_->Row(), grid_->Col()));
    flexMSEntry_Click();
    if (hooks_.cellEntered)
        hooks_.cellEntered();
    else if (hooks_.refreshButtons)
        hooks_.refreshButtons();
}

void EntryGrid::moveTo(Cell cell) {
    if (cell.row != grid_->Row()) grid_->setRow(cell.row);
    if (grid_ && cell.col != grid_->Col()) grid_->setCol(cell.col);
}

void EntryGrid::flexMSEntry_GotFocus() {
    if (!grid_) return;
    const QPointer<EntryGrid> self(this);
    if (marks.isEditOnFocus) {
        marks.isEditOnFocus = false;
        flexMSEntry_Click();
    }
    if (self && marks.isMoveNext) {
        marks.isMoveNext = false;
        moveTo(NextCell(layout_, {grid_->Row(), grid_->Col()}));
        if (self) flexMSEntry_Click();
    }
    if (self && marks.isMovePrev) {
        marks.isMovePrev = false;
        moveTo(PreviousCell(layout_, {grid_->Row(), grid_->Col()}));
        if (self) flexMSEntry_Click();
    }
    if (self && marks.isMoveUp) {
        marks.isMoveUp = false;
        moveTo({RowUp(grid_->Row()), grid_->Col()});
    }
    if (self && marks.isMoveDown) {
        marks.isMoveDown = false;
        moveTo({RowDown(layout_, grid_->Row()), grid_->Col()});
    }
    for (bool up : {true, false}) {
        bool& mark = up ? marks.isPageUp : marks.isPageDown;
        if (!self || !mark) continue;
        mark = false;
        if (layout_.pageRows > 0) {
            moveTo(
                {up ? PageUpRow(layout_, grid_->Row()) : PageDownRow(layout_, grid_->Row()), grid_->Col()});
        } else {
            // The grid turns the page as if the key had been pressed on it.
            QCoreApplication::postEvent(
                grid_,
                new QKeyEvent(QEvent::KeyPress, up ? Qt::Key_PageUp : Qt::Key_PageDown, Qt::NoModifier));
        }
    }
    if (self && hooks_.refreshButtons) hooks_.refreshButtons();
}

void EntryGrid::flexMSEntry_Scroll() {
    // The typed text is not stored: a quantity stored here would skip the
    // stock check and leave the amount of the old quantity.
    hideEditor(true);
}

void EntryGrid::UpDown_UpClick() {
    if (const std::optional<QString> text = SpinUp(editor_->text())) editor_->setText(*text);
}

void EntryGrid::UpDown_DownClick() {
    if (const std::optional<QString> text = SpinDown(editor_->text())) editor_->setText(*text);
}

void EntryGrid::txtEntry_GotFocus() {
    editor_->setReadOnly(hooks_.editorLocked && hooks_.editorLocked(grid_->Col()));
    editor_->setSelection(0, int(editor_->text().size()));
}

// ---- Keys.

bool EntryGrid::eventFilter(QObject* watched, QEvent* event) {
    if (!grid_) return false;
    const QEvent::Type type = event->type();
    if (watched == grid_ && type == QEvent::KeyPress) return gridKey(static_cast<QKeyEvent*>(event));
    if (watched == editor_) {
        if (type == QEvent::KeyPress) return editorKey(static_cast<QKeyEvent*>(event));
        if (type == ui::TakeTypedEvent::kind()) {
            event->setAccepted(takeTyped());
            return true;
        }
        if (type == QEvent::FocusIn) txtEntry_GotFocus();
        if (type == QEvent::MouseButtonDblClick) {
            enterTyped(hooks_.commit);
            return true;
        }
        return false;
    }
    if (watched == lookup_ && type == QEvent::KeyPress) {
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && layout_.escOnLookupFocusesClose) {
            if (hooks_.escape) hooks_.escape();
            return true;
        }
        return false;
    }
    return false;
}

bool EntryGrid::gridKey(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape && layout_.escFocusesClose) {
        if (hooks_.escape) hooks_.escape();
        return true;
    }
    if (e->key() == Qt::Key_Space && layout_.spaceDoubleClicks) {
        run(hooks_.dblClick);
        return true;
    }
    // The Alt of a button's access key (Alt+S), the Ctrl of a shortcut,
    // and such a key itself, are no start of editing: the command acts on
    // the lines as they stand, and the cell's editor, with the look-ups it
    // makes as it opens (the previous orders of the line's item), waits
    // for a key that edits.  The grid's own moves still go on.
    if (isCommandKey(e) && !isGridMove(e->key())) return true;
    // Keys typed quickly after Enter come while the grid still holds the
    // focus that the committed editor gave back: the move to the next cell
    // is carried out first, and the editor it opens there takes the key.
    if (hasPendingMoves()) {
        const QPointer<EntryGrid> self(this);
        flexMSEntry_GotFocus();
        if (!self || !grid_) return true;
        if (editor_->isVisible() && editor_->hasFocus()) return editorKey(e);
    }
    flexMSEntry_Click();
    // The grid's own moves (arrows, pages, Home, End) then go on, and
    // entering the new cell places the editor there.
    if (isGridMove(e->key())) return false;
    // A character typed on the grid is the first of the cell's new text:
    // the editor that this key opened takes it.
    if (editor_ && editor_->isVisible() && editor_->hasFocus()) {
        editorChar(e);
    } else if (grid_ && ExcemptCol(grid_->Col()) && !lineLocked(grid_->Row()) && isTypedChar(e)) {
        // A cell that never takes the editor (a description, a stock, an
        // amount): the key is not lost without a word.
        tellTakesNoTyping();
    } else if (grid_ && lineLocked(grid_->Row()) && (isTypedChar(e) || controlevents::isEnter(e)) &&
               hooks_.lockedLineTyped) {
        // A scan's characters and the Enter that ends it.
        hooks_.lockedLineTyped(e);
    }
    return true;
}

bool EntryGrid::typedPending() const {
    return editor_ && editor_->isVisible() && !editor_->isReadOnly() &&
           editor_->text() != lines_.cellText(grid_->Row(), grid_->Col());
}

bool EntryGrid::takeTyped() {
    if (!typedPending()) return true;
    // A code or dosage column enters what is typed by looking it up, which
    // may open a list or ask for the pharmacy: a command key is no start of
    // a look-up.  The command acts on the lines as they stand; the editor
    // keeps the text, to be entered with Enter.
    if (layout_.editorOf(grid_->Col()) == EditorKind::LookupButton) return true;
    // Refused already, and said why: the command acts on the lines as they
    // stand, and the editor keeps the text.
    if (refused_ && refused_->row == grid_->Row() && refused_->col == grid_->Col() &&
        refused_->text == editor_->text())
        return true;
    const QPointer<EntryGrid> self(this);
    enterTyped(hooks_.enterInEditor ? hooks_.enterInEditor : hooks_.commit);
    if (!self || !grid_) return false;
    // Not taken: the commit refused it and said why.
    if (editor_->isVisible()) return false;
    // Taken: the command acts on the line it was typed on, which stays the
    // current one; the buttons follow the lines now, not at the move that
    // would have come.
    marks.isMoveNext = false;
    if (hooks_.refreshButtons) hooks_.refreshButtons();
    return true;
}

void EntryGrid::enterTyped(const std::function<void()>& hook) {
    const int row = grid_->Row();
    const int col = grid_->Col();
    const QString text = editor_->text();
    const QPointer<EntryGrid> self(this);
    run(hook);
    if (!self || !grid_) return;
    const bool refused =
        typedPending() && grid_->Row() == row && grid_->Col() == col && editor_->text() == text;
    refused_.reset();
    if (refused) refused_ = Refused{row, col, text};
}

std::optional<EntryGrid::TypedValue> EntryGrid::typedNotEntered() const {
    if (!grid_ || !typedPending() || editor_->text().trimmed().isEmpty()) return std::nullopt;
    const int row = grid_->Row();
    const int col = grid_->Col();
    if (ExcemptCol(col) || lineLocked(row)) return std::nullopt;
    // What a command key enters (a quantity) is not this: only a look-up
    // enters a code or dosage, and a refused value stays refused.
    const bool lookup = layout_.editorOf(col) == EditorKind::LookupButton;
    const bool refused =
        refused_ && refused_->row == row && refused_->col == col && refused_->text == editor_->text();
    if (!lookup && !refused) return std::nullopt;
    return TypedValue{row, col, grid_->TextMatrix(0, col).trimmed(), editor_->text(), lookup};
}

void EntryGrid::returnToTyped(const TypedValue& typed) {
    if (!grid_) return;
    if (grid_->Row() != typed.row || grid_->Col() != typed.col || !editor_->isVisible()) {
        if (grid_->Row() != typed.row) grid_->setRow(typed.row);
        if (grid_->Col() != typed.col) grid_->setCol(typed.col);
        PutTextBox(typed.row, typed.col, layout_.editorOf(typed.col), layout_.maxLengthOf(typed.col));
    }
    if (editor_->text() != typed.text) editor_->setText(typed.text);
    if (editor_->isVisible() && editor_->isEnabled()) {
        editor_->setFocus(Qt::OtherFocusReason);
        editor_->selectAll();
    }
}

bool EntryGrid::hasPendingMoves() const {
    return marks.isEditOnFocus || marks.isMoveNext || marks.isMovePrev || marks.isMoveUp ||
           marks.isMoveDown || marks.isPageUp || marks.isPageDown;
}

bool EntryGrid::editorKey(QKeyEvent* e) {
    const int key = e->key();
    if (key == Qt::Key_Escape) {
        if (!layout_.escFocusesClose) return false;
        if (hooks_.escape) hooks_.escape();
        return true;
    }
    if (grid_->Rows() > 1) {
        bool move = true;
        switch (key) {
            case Qt::Key_Home:
                marks.isMovePrev = true;
                break;
            case Qt::Key_End:
                marks.isMoveNext = true;
                break;
            case Qt::Key_Up:
                marks.isMoveUp = marks.isCameUp = true;
                break;
            case Qt::Key_Down:
                marks.isMoveDown = marks.isCameDown = true;
                break;
            case Qt::Key_PageUp:
                marks.isPageUp = true;
                break;
            case Qt::Key_PageDown:
                marks.isPageDown = true;
                break;
            default:
                move = false;
        }
        if (move) {
            hideEditor(true);
            return true;
        }
    }
    if (controlevents::isEnter(e)) {
        enterTyped(hooks_.enterInEditor ? hooks_.enterInEditor : hooks_.commit);
        return true;
    }
    return editorChar(e);
}

bool EntryGrid::isTypedChar(const QKeyEvent* e) {
    const QString typed = e->text();
    // Not Backspace, Delete, Tab or a shortcut.
    return !typed.isEmpty() && typed.at(0).isPrint() &&
           !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

bool EntryGrid::editorChar(QKeyEvent* e) {
    if (!isTypedChar(e)) return false;
    const QString typed = e->text();
    const KeyFilter filter = layout_.filterOf(grid_->Col());
    if (filter == KeyFilter::Locked) return tellTakesNoTyping();
    if (editor_->isReadOnly()) return true;
    for (const QChar ch : typed)
        if (const std::optional<QChar> kept = EditorChar(filter, ch, ui::textBeside(*editor_)))
            editor_->insert(QString(*kept));
    return true;
}

bool EntryGrid::tellTakesNoTyping() {
    const Cell at{grid_->Row(), grid_->Col()};
    if (toldNoTyping_ == at) return true;
    toldNoTyping_ = at;
    ui::MsgBox(layout_.editorOf(at.col) == EditorKind::LookupButton ? kTakesNoTypingLookup : kTakesNoTyping,
               ui::vbInformation);
    return true;
}

void guardTypedPaste(QLineEdit* box, std::function<KeyFilter()> filter,
                     std::function<QString(const QString& after)> check, int checkIcon) {
    ui::guardPaste(box, [box, filter = std::move(filter), check = std::move(check),
                         checkIcon](const QString& pasted) {
        const QString beside = ui::textBeside(*box);
        const PastedEntry taken = PastedText(filter(), pasted, beside, box->maxLength());
        if (!taken.refusal.isEmpty()) return ui::Pasted{QString(), taken.refusal};
        if (check) {
            QString after = beside;
            after.insert(box->hasSelectedText() ? box->selectionStart() : box->cursorPosition(), taken.text);
            const QString refusal = check(after);
            if (!refusal.isEmpty()) return ui::Pasted{QString(), refusal, checkIcon};
        }
        return ui::Pasted{taken.text, QString()};
    });
}

}  // namespace posting
