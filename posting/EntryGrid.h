#pragma once

#include <QHash>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <functional>
#include <optional>

#include "platform/ui/MsgBox.h"
#include "posting/EntryLayout.h"
#include "posting/EntryLines.h"

class QLineEdit;
class QPushButton;
class QKeyEvent;

namespace ui {
class FlexGrid;
}

namespace posting {

class UpDown;

// The entry grid of every charge screen: the grid flexMSEntry that shows a
// screen's lines (EntryLines), the floating editor txtEntry placed over the
// current cell, its look-up button cmdEntry and the quantity spinner UpDown.
// The screen describes its grid with an EntryLayout and hands over, through
// Hooks, what is its own: the commit of a typed cell, the look-up, the
// buttons that follow the row checks.
//
// Editing protocol: a click, Enter or any key on the grid but a command key
// opens the editor over the current cell (never on an exempt column), and
// a character typed on the grid becomes the editor's text; entering a cell
// loads its text into the editor.  In the editor Enter or a double-click
// runs the commit hook; Home, End, Up, Down, PgUp and PgDn leave their move
// in `marks` and hide the editor, and the grid carries the move out when it
// has the focus again (from the event loop, after the handler that hid the
// editor has returned).  A successful commit or look-up calls cellDone(),
// which moves on to the next editable cell.  A scroll of the grid hides
// the editor and stores nothing; the typed text stays in the editor.
//
// A command key (a button's access key, Alt+P for Print) pressed while the
// editor holds a value typed and not yet entered enters it first, as Enter
// would (ui::TakeTypedEvent), so that the command acts on it: a button
// that was disabled only because the value was not yet entered is enabled
// by then.  The current cell stays where the value was typed, so that a
// command on the line acts on that line.  A value the commit refuses (it
// says why) keeps the command from acting, once: a command key pressed
// while the editor still holds the very value the commit refused acts
// without entering it again (Exit leaves at once), the editor keeping it.
// A command key never starts a look-up: on a column with the look-up
// button (code, dosage) the command acts at once and the editor keeps what
// was typed.  On the grid, the editor closed, a command key (and the Alt or
// Ctrl pressed before it) opens no editor, nor runs what a start of
// editing runs (editingStarted: the previous orders of the line's item).
// A command that saves asks typedNotEntered() first and refuses while
// anything is left there (EntryForm).
//
// Rows and columns are the grid's (lines from row 1, column 0 the line
// numbers).  The grid shows what the lines hold after every hook it runs;
// a screen that changes its lines elsewhere calls refresh().
class EntryGrid : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        std::function<void()> commit;  // txtEntry_DblClick: Enter or a double-click in the editor
        std::function<void()> lookup;  // cmdEntry_Click
        std::function<void()> escape;  // Esc, where the layout says so: the focus to the Exit button
        std::function<void()>
            refreshButtons;  // after a cell is entered and after moves: save and clear-line buttons
        std::function<void()> editingStarted;  // after every start of editing, exempt columns included
        std::function<void()> dblClick;        // a double-click on the grid
        // The editor is read-only while it is on these columns (nothing
        // when empty).
        std::function<bool(int col)> editorLocked;
        // The editor never opens on these lines (the request screens'
        // cancelled lines); nothing when empty.
        std::function<bool(int row)> lineLocked;
        // Enter in the editor; without it Enter runs the commit.
        std::function<void()> enterInEditor;
        // After a cell is entered; without it refreshButtons runs there.
        std::function<void()> cellEntered;
        // A character, or the Enter that ends a scan, typed on a line the
        // editor never opens on (a scan on a cancelled request line): the
        // screen says what becomes of it.  Without it the key is dropped.
        std::function<void(QKeyEvent*)> lockedLineTyped;
    };

    // Pending moves, carried out when the grid next gets the focus.
    struct Marks {
        bool isEditOnFocus = true;
        bool isMoveNext = false;
        bool isMovePrev = false;
        bool isMoveUp = false;
        bool isMoveDown = false;
        bool isPageUp = false;
        bool isPageDown = false;
        // Placement hints of Up and Down for the next start of editing.
        bool isCameUp = false;
        bool isCameDown = false;
    };

    // Builds the four controls in `container` (the grid first, so the tab
    // order is grid, editor, look-up button, spinner).  The grid and the
    // editor trio live and die with the container; so does this object.
    EntryGrid(QWidget* container, const EntryLayout& layout, EntryLines& lines, Hooks hooks);
    ~EntryGrid() override;

    ui::FlexGrid* flexMSEntry() const;
    QLineEdit* txtEntry() const;
    QPushButton* cmdEntry() const;
    UpDown* upDown() const;
    const EntryLayout& layout() const { return layout_; }
    EntryLines& lines() const { return lines_; }

    Marks marks;

    // Shapes the grid once it is placed: rows, columns, headings, line
    // numbers and widths from its width.
    void setUp();
    // Shows the lines' current values and the looks of their cells.
    void refresh();
    // Screens whose grid grows with what they load: the lines and the grid's
    // rows become `lines` (the grid keeps one line at least), new lines
    // empty.  The current row stays, or becomes the last line.
    void setLineCount(int lines);

    int Row() const;
    int Col() const;
    bool ExcemptCol(int col) const { return layout_.isExempt(col); }
    bool BlankRow(int row) const { return lines_.BlankRow(row); }
    bool CanSaveRow(int row) const { return lines_.CanSaveRow(row); }
    bool CanSave() const { return lines_.CanSave(); }

    // Places the editor over cell (row, col) with the button or spinner of
    // `kind` beside it, limited to maxLen characters (0: none), and gives it
    // the focus.  Nothing on an exempt column or a locked line.  The
    // editor's text is as the layout says (EditorText).
    void PutTextBox(int row, int col, EditorKind kind, int maxLen);
    // Hides the editor, the look-up button and the spinner.  With
    // returnFocus, the focus they had goes back to the grid, whose pending
    // moves then run; without it (another field took the focus) it stays.
    void hideEditor(bool returnFocus);
    // A commit or look-up succeeded: the editor closes and editing moves on
    // to the next editable cell.
    void cellDone();
    // Hides the editor whenever `field` gets the focus, keeping the typed
    // text unstored (the out-patient screen's other inputs).
    void hideEditorOnFocusOf(QWidget* field);

    // A value typed over a line's cell that the open editor holds, that is
    // not the cell's and that a command key does not enter: a code or
    // dosage not yet looked up, or a value its commit refused.  `lookup`:
    // the column enters it by a look-up.
    struct TypedValue {
        int row = 0;
        int col = 0;
        QString heading;  // the column's heading, as the grid shows it
        QString text;
        bool lookup = false;
    };
    std::optional<TypedValue> typedNotEntered() const;
    // The editor over that value's cell again, holding it, with the focus.
    void returnToTyped(const TypedValue& typed);

    // The pharmacist's place while a screen puts other lines in place of
    // its own (after a save another workstation overtook): the current
    // cell, the work of its line (`key` of the row: its request number), and
    // what the editor holds while it is open, typed and perhaps not yet
    // entered.  returnTo() makes the line current again wherever it now
    // stands, the editor over its cell with that text; when the line is
    // gone the editor closes empty, holding no text of a line that went.
    struct Place {
        int row = 0;
        int col = 0;
        QString key;
        bool editing = false;
        QString typed;
    };
    Place place(const std::function<QString(int row)>& key) const;
    void returnTo(const Place& place, const std::function<QString(int row)>& key);

    // The editing protocol, run by the controls' events; public so a
    // screen's own handlers can run them as well.
    void flexMSEntry_Click();
    void flexMSEntry_EnterCell();
    void flexMSEntry_GotFocus();
    void flexMSEntry_Scroll();
    void UpDown_UpClick();
    void UpDown_DownClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool gridKey(QKeyEvent* event);
    bool hasPendingMoves() const;
    // The editor holds a value typed over the current cell's and not yet
    // entered.
    bool typedPending() const;
    // Enters the typed value for a command key (ui::TakeTypedEvent): false
    // when the commit refused it.
    bool takeTyped();
    // Runs the commit of the editor's text (Enter, a double-click, a
    // command key) and remembers a refusal: the editor still open over the
    // same cell with the same text.
    void enterTyped(const std::function<void()>& hook);
    bool editorKey(QKeyEvent* event);
    bool editorChar(QKeyEvent* event);
    // A character typed into a cell that takes no typing (its filter is
    // Locked, or the cell never takes the editor) is not lost without a
    // word: the pharmacist is told why, once a visit of that cell.
    bool tellTakesNoTyping();
    // A key that types a character (no shortcut, no editing key).
    static bool isTypedChar(const QKeyEvent* e);
    void txtEntry_GotFocus();
    void moveTo(Cell cell);
    bool rowVisible(int row) const;
    bool trioHasFocus() const;
    bool lineLocked(int row) const;
    // Column 0 shows the grid's own line numbers.
    bool gridNumbersLines() const;
    // Runs a hook, then shows what it changed.
    void run(const std::function<void()>& hook);
    // Gives a cell its look when it differs from the one it shows.
    void showLook(int row, int col, const CellLook& look);

    EntryLayout layout_;
    EntryLines& lines_;
    Hooks hooks_;
    QPointer<ui::FlexGrid> grid_;
    QPointer<QLineEdit> editor_;
    QPointer<QPushButton> lookup_;
    QPointer<UpDown> spinner_;
    // The value the last commit refused, where it was typed.
    struct Refused {
        int row = 0;
        int col = 0;
        QString text;
    };
    std::optional<Refused> refused_;
    // The looks shown, by (row, column); cells not here look plain.
    QHash<QPair<int, int>, CellLook> looks_;
    // The cell whose editor told that it takes no typing (row 0: none).
    Cell toldNoTyping_{0, 0};
};

// What a key typed into a cell that takes no typing is told: a figure the
// program works out, or a cell filled by its look-up button.
inline const QString kTakesNoTyping =
    QStringLiteral("Nothing can be typed in this cell: the program works out what it shows.");
inline const QString kTakesNoTypingLookup =
    QStringLiteral("Nothing can be typed in this cell: choose what goes in it with its \"...\" button.");

// Pastes into a figure or code box are taken by the rules of its typed
// characters (PastedText), under the filter `filter` gives at the time;
// `check`, when given, may still refuse the box's text as the paste would
// leave it, in words of its own (empty: taken), told with `checkIcon` as the
// box tells the same refusal of typed keys.  What is refused is told, and
// the box keeps its text.
void guardTypedPaste(QLineEdit* box, std::function<KeyFilter()> filter,
                     std::function<QString(const QString& after)> check = {},
                     int checkIcon = ui::vbExclamation);

}  // namespace posting
