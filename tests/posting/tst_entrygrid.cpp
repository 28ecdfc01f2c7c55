// The entry grid, its shell and the discount controls on a real window, in
// the out-patient and in-patient layouts: keys and clicks as a pharmacist
// gives them, the editor's place, text and focus, the lines they leave, the
// questions asked and the labels shown.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "core/mdlMain.h"
#include "platform/ui/FlexGrid.h"
#include "posting/UpDown.h"
#include "records/frmPriceInOut.h"
#include "tests/posting/EntryHost.h"
#include "tests/support/KeyHands.h"
#include "tests/support/TestSupport.h"

using namespace testsupport;
using namespace entryhost;
using posting::ChargeScreen;

// Drives the entry form of the shared out-patient and in-patient hosts through real key and mouse
// events, and checks the current cell, focus, editor text, stored lines and messages that result.
// A test opens a host, writes charge lines straight into it, refreshes the grid, places the cursor
// and then acts. The hosts log each commit, look-up and saving command, which lets a test tell
// text merely typed from text entered. Expected messages and dialogs must be set up before the
// action that raises them. As the hosts are single instances, cleanup has to reset them before the
// next test.
Q_DECLARE_METATYPE(posting::ChargeScreen)
Q_DECLARE_METATYPE(testsupport::PasteWay)

namespace {

// Taken once when the program starts and not per test, so the expected title would not follow one
// that a session changed later.
const QString kQuestionTitle = ui::programTitle();

// The host of a layout, shown and active, the grid's first focus taken
// (which opens the editor on line 1, Code).
posting::EntryForm& open(ChargeScreen s) {
    // Both branches are cast to the common base, without which the conditional has no single type.
    // The reference is to a shared instance, so it must not be kept beyond the test: cleanup
    // resets the hosts.
    posting::EntryForm& f = s == ChargeScreen::OutPatient
                                ? static_cast<posting::EntryForm&>(OutPatientHost::instance())
                                : static_cast<posting::EntryForm&>(InPatientHost::instance());
    f.Show();
    // Keyboard focus needs an active window. If activation fails, this only warns, and the focus
    // comparisons of the calling test then fail; the warning in the log tells the cause.
    f.window()->activateWindow();
    if (!QTest::qWaitForWindowActive(f.window())) qWarning("the host window did not become active");
    f.grid().flexMSEntry()->setFocus();
    settle();
    return f;
}

// Gives the host's own lines, not a copy, so a test can fill a line without typing it. The grid
// does not learn of such a change by itself: call refresh() afterwards, before reading its cells.
ChargeLines& linesOf(ChargeScreen s) {
    return s == ChargeScreen::OutPatient ? OutPatientHost::instance().lines : InPatientHost::instance().lines;
}

// The log is a list of texts such as "commit 1,4 7" (row, column, entered text), "lookup 1,1" or
// "save". It grows during the preparation of a test as well, so a test interested in one key
// clears it just before pressing that key.
QStringList& callsOf(ChargeScreen s) {
    return s == ChargeScreen::OutPatient ? OutPatientHost::instance().calls : InPatientHost::instance().calls;
}

// Returned by value, unlike the two helpers above. Opening the form already counts as a start, so
// compare the figure before and after an action and don't expect it to begin at zero.
int editingStartsOf(ChargeScreen s) {
    return s == ChargeScreen::OutPatient ? OutPatientHost::instance().editingStarts
                                         : InPatientHost::instance().editingStarts;
}

// Makes (row, col) current; with the editor open over it or the grid
// holding the focus.
void startAt(posting::EntryGrid& g, int row, int col, bool inEditor) {
    // The focus goes to the grid before the cell changes, so that an editor still open elsewhere
    // is left first and does not stay over its old cell. Tests also call this twice in a row,
    // through a neighbouring cell, to have the editor opened afresh.
    g.flexMSEntry()->setFocus();
    settle();
    g.flexMSEntry()->setRow(row);
    g.flexMSEntry()->setCol(col);
    settle();
    if (inEditor) {
        g.flexMSEntry_Click();
    } else {
        // Focus arriving on the grid can open the editor, as it does in open(), so the editor is
        // hidden after the focus is set. In the opposite order it could come back.
        g.flexMSEntry()->setFocus();
        g.hideEditor(false);
    }
    settle();
}

// Where the editor should stand over a cell, in its container.
QPoint cellPlace(posting::EntryGrid& g, int row, int col) {
    // Rows are counted here as the grid counts them, with the heading as row 0, while the model
    // begins at the first line. Row 2, column 4 is therefore model index (1, 4). The corner is
    // mapped into the grid's parent because that is where the editor's own pos() is measured.
    ui::FlexGrid* grid = g.flexMSEntry();
    const QRect r = grid->visualRect(grid->model()->index(row - 1, col));
    return grid->viewport()->mapTo(grid->parentWidget(), r.topLeft());
}

// Stays in viewport coordinates, unlike cellPlace, because the mouse events are sent to the
// viewport itself. The cell must be scrolled into view, or the point falls outside.
QPoint cellCentre(posting::EntryGrid& g, int row, int col) {
    ui::FlexGrid* grid = g.flexMSEntry();
    return grid->visualRect(grid->model()->index(row - 1, col)).center();
}

void clickCell(posting::EntryGrid& g, int row, int col) {
    QTest::mouseClick(g.flexMSEntry()->viewport(), Qt::LeftButton, {}, cellCentre(g, row, col));
    settle();
}

// Makes a line with all the figures filled in, so that it counts as something to save. The amount
// is rounded to two decimals: 2 at 12.5 gives 25.00, and gross and net start equal as there is no
// discount. All three prices are the same; a test that must tell them apart overwrites one after
// the call.
ChargeLine complete(const QString& code, double quantity, double price) {
    ChargeLine l;
    l.code = code;
    l.description = QStringLiteral("ITEM ") + code;
    l.dosage = QStringLiteral("TID");
    l.quantity = quantity;
    l.stock = 50;
    l.unitPrice = price;
    l.referencePrice = price;
    l.secondPrice = price;
    l.amount = vb::RoundFormat(quantity * price, 2);
    l.grossAmount = l.amount;
    return l;
}

}  // namespace

class TestEntryGrid : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this after each test function, and after each row of a data-driven one. Without
    // it the lines, the call log, the client name and the price setting of one row would still be
    // there for the next, and results would depend on the order of the tests.
    void cleanup() {
        ui::setMsgBoxHandler({});
        ui::resetAllInstances();
        mdlMain::resetSessionState();
    }

    // ---- Keys: where each key leads, and whether the editor is open there.

    void keys_data() {
        QTest::addColumn<ChargeScreen>("screen");
        QTest::addColumn<bool>(
            "inEditor");  // the editor is open over the cell; otherwise the grid has the focus
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("toRow");
        QTest::addColumn<int>("toCol");
        QTest::addColumn<QString>("focus");  // txtEntry: the editor open over the new cell

        const QString editor = QStringLiteral("txtEntry");
        const QString grid = QStringLiteral("flexMSEntry");
        for (ChargeScreen s : {ChargeScreen::OutPatient, ChargeScreen::InPatient}) {
            const char* n = s == ChargeScreen::OutPatient ? "out" : "in";
            // Returns a pointer because newRow gives a reference, and a lambda with a deduced
            // return type would drop it and try to copy the row. Each caller dereferences the
            // pointer to stream the values in. The prefix keeps names unique over the two layouts,
            // as in "out: Up" and "in: Up".
            const auto row = [&](const char* name) {
                return &QTest::newRow(
                    qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(n), QLatin1String(name))));
            };
            // In the editor.
            *row("End on Code skips the description")
                << s << true << 1 << 1 << int(Qt::Key_End) << 1 << 3 << editor;
            *row("End on Dosage") << s << true << 1 << 3 << int(Qt::Key_End) << 1 << 4 << editor;
            *row("End on Quantity wraps") << s << true << 1 << 4 << int(Qt::Key_End) << 2 << 1 << editor;
            *row("End on the last line") << s << true << 30 << 4 << int(Qt::Key_End) << 30 << 1 << editor;
            *row("End on Remarks wraps") << s << true << 4 << 7 << int(Qt::Key_End) << 5 << 1 << editor;
            *row("Home on Code stays") << s << true << 1 << 1 << int(Qt::Key_Home) << 1 << 1 << editor;
            *row("Home on Dosage") << s << true << 1 << 3 << int(Qt::Key_Home) << 1 << 1 << editor;
            *row("Home on Remarks") << s << true << 1 << 7 << int(Qt::Key_Home) << 1 << 4 << editor;
            *row("Up") << s << true << 2 << 3 << int(Qt::Key_Up) << 1 << 3 << editor;
            *row("Up on the first line") << s << true << 1 << 3 << int(Qt::Key_Up) << 1 << 3 << grid;
            *row("Down") << s << true << 29 << 4 << int(Qt::Key_Down) << 30 << 4 << editor;
            *row("Down on the last line") << s << true << 30 << 4 << int(Qt::Key_Down) << 30 << 4 << grid;
            *row("Left is the text box's") << s << true << 1 << 4 << int(Qt::Key_Left) << 1 << 4 << editor;
            *row("Delete is the text box's")
                << s << true << 1 << 4 << int(Qt::Key_Delete) << 1 << 4 << editor;
            *row("F5 does nothing") << s << true << 1 << 4 << int(Qt::Key_F5) << 1 << 4 << editor;
            *row("Tab to the look-up button")
                << s << true << 1 << 1 << int(Qt::Key_Tab) << 1 << 1 << QStringLiteral("cmdEntry");
            // On the grid.
            *row("Enter on the grid") << s << false << 1 << 3 << int(Qt::Key_Return) << 1 << 3 << editor;
            *row("F5 on the grid") << s << false << 1 << 3 << int(Qt::Key_F5) << 1 << 3 << editor;
            *row("Delete on the grid") << s << false << 1 << 3 << int(Qt::Key_Delete) << 1 << 3 << editor;
            *row("Tab on the grid") << s << false << 1 << 3 << int(Qt::Key_Tab) << 1 << 3 << editor;
            *row("a letter on the grid") << s << false << 1 << 4 << int(Qt::Key_A) << 1 << 4 << editor;
            *row("Down on the grid") << s << false << 1 << 3 << int(Qt::Key_Down) << 2 << 3 << editor;
            *row("Right on the grid") << s << false << 1 << 3 << int(Qt::Key_Right) << 1 << 4 << editor;
            *row("Right onto Stock") << s << false << 1 << 4 << int(Qt::Key_Right) << 1 << 5 << grid;
            *row("a letter on Amount") << s << false << 1 << 6 << int(Qt::Key_A) << 1 << 6 << grid;
        }
        // Past Remarks the grid skips the hidden working columns; the next
        // shown column never takes the editor either.
        QTest::newRow("out: Right past Remarks")
            << ChargeScreen::OutPatient << false << 1 << 7 << int(Qt::Key_Right) << 1 << 14 << grid;
        // The same key from the same cell ends elsewhere here, since this layout shows column 10
        // where the out-patient one goes on to 14. A change to the hidden columns of either layout
        // must be carried into these two rows.
        QTest::newRow("in: Right past Remarks")
            << ChargeScreen::InPatient << false << 1 << 7 << int(Qt::Key_Right) << 1 << 10 << grid;
        // With the editor closed, End belongs to the grid and jumps to its last shown column, from
        // (1,3) to (1,14). In the editor the same key from the same cell goes only to (1,4).
        QTest::newRow("in: End on the grid's last column")
            << ChargeScreen::InPatient << false << 1 << 3 << int(Qt::Key_End) << 1 << 14 << grid;
    }
    void keys() {
        QFETCH(ChargeScreen, screen);
        QFETCH(bool, inEditor);
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(int, key);
        QFETCH(int, toRow);
        QFETCH(int, toCol);
        QFETCH(QString, focus);
        posting::EntryForm& f = open(screen);
        posting::EntryGrid& g = f.grid();
        startAt(g, row, col, inEditor);
        // Proves the starting state before the key is pressed. If startAt had left the focus
        // elsewhere, the key could go to another widget and a row expecting no movement would pass
        // for the wrong reason.
        QCOMPARE(focusName(), inEditor ? QStringLiteral("txtEntry") : QStringLiteral("flexMSEntry"));

        // A letter on a cell that never takes the editor says so; no other
        // key says anything.
        Messages told;
        // Both halves of the condition matter. The letter A on Quantity opens the editor, so
        // nothing is said; on Amount the grid keeps the focus and the message comes. Right onto
        // Stock also ends on the grid, but it is no letter and stays silent.
        if (focus == QLatin1String("flexMSEntry") && key == Qt::Key_A)
            told.expect(posting::kTakesNoTyping, ui::vbInformation);
        press(Qt::Key(key));
        VERIFY_MESSAGES(told);
        QCOMPARE(g.Row(), toRow);
        QCOMPARE(g.Col(), toCol);
        QCOMPARE(focusName(), focus);
        // Tests for "not the grid" and not for txtEntry, because in the Tab row the focus is on
        // the look-up button while the editor remains open beside it. The local name hides the
        // open() helper for the rest of this function.
        const bool open = focus != QLatin1String("flexMSEntry");
        QCOMPARE(g.txtEntry()->isVisible(), open);
        if (open) {
            // Compared with the cell the key led to, not the starting one, so an editor that took
            // the new text but stayed at its old place is caught.
            QCOMPARE(g.txtEntry()->pos(), cellPlace(g, toRow, toCol));
            // The look-up button on Code and Dosage, the spinner on Quantity.
            QCOMPARE(g.cmdEntry()->isVisible(), toCol == 1 || toCol == 3);
            QCOMPARE(g.upDown()->isVisible(), toCol == 4);
            // The editor and the control beside it share the width of one cell: look-up button on
            // Code and Dosage, spinner on Quantity, nothing on Remarks. Their widths must add up
            // to the cell exactly, or they would cover the neighbouring column or leave a gap.
            const QRect cell = g.flexMSEntry()->visualRect(g.flexMSEntry()->model()->index(toRow - 1, toCol));
            QCOMPARE(g.txtEntry()->width() + (toCol == 1 || toCol == 3 ? g.cmdEntry()->width()
                                              : toCol == 4             ? g.upDown()->width()
                                                                       : 0),
                     cell.width());
        }
        QCOMPARE(g.marks.isMoveNext || g.marks.isMovePrev || g.marks.isMoveUp || g.marks.isMoveDown ||
                     g.marks.isPageUp || g.marks.isPageDown,
                 false);
    }

    // A code wider than its column (a small screen narrows the columns
    // with the grid) is shown whole: the editor stands over the next
    // column, its look-up button after it, but never past the grid's right
    // edge.  (Once "MOX500" for AMOX500 on the take-home screen at
    // 1024 x 768.)
    void editorShowsTheCodeWhole() {
        // Covers three widths in turn: a code too long for its column, one that fits, and one too
        // long for the whole grid. Each uses its own line, so the text loaded by one case does not
        // serve the next.
        posting::EntryForm& f = open(ChargeScreen::OutPatient);
        posting::EntryGrid& g = f.grid();
        ui::FlexGrid* grid = g.flexMSEntry();
        linesOf(ChargeScreen::OutPatient).line(1).code = QStringLiteral("AMOX500-LONG-CODE");
        g.refresh();
        // Narrows the Code column before the editor is opened, so that the 17 characters of the
        // code cannot fit and the editor has to choose a width of its own.
        grid->setColWidth(1, 600);
        startAt(g, 1, 3, false);
        startAt(g, 1, 1, true);
        QLineEdit* editor = g.txtEntry();
        QCOMPARE(editor->text(), QStringLiteral("AMOX500-LONG-CODE"));
        const QRect cell = grid->visualRect(grid->model()->index(0, 1));
        QVERIFY(editor->width() > cell.width());
        // Measured with the editor's own font, so the check holds whatever font the machine uses.
        // The 8 pixels are room beyond the bare text, and a failure prints both widths.
        QVERIFY2(editor->width() >= editor->fontMetrics().horizontalAdvance(editor->text()) + 8,
                 qPrintable(QStringLiteral("%1 px for %2 px of text")
                                .arg(editor->width())
                                .arg(editor->fontMetrics().horizontalAdvance(editor->text()))));
        // The button has to move along with the widened editor. Left at the edge of the column, it
        // would lie on top of the code.
        QCOMPARE(g.cmdEntry()->x(), editor->x() + editor->width());
        // A code that fits keeps the column's width.
        grid->setColWidth(1, 1500);
        linesOf(ChargeScreen::OutPatient).line(2).code = QStringLiteral("A1");
        g.refresh();
        startAt(g, 2, 3, false);
        startAt(g, 2, 1, true);
        QCOMPARE(editor->width() + g.cmdEntry()->width(),
                 grid->visualRect(grid->model()->index(1, 1)).width());
        // Never past the grid's right edge: the last shown column.
        linesOf(ChargeScreen::OutPatient).line(3).code = QString(60, QLatin1Char('W'));
        g.refresh();
        startAt(g, 3, 3, false);
        startAt(g, 3, 1, true);
        // Turned into the coordinates of the grid's parent, as the button's x() is measured there.
        // The viewport's width is used and not the grid's, so a vertical scroll bar counts as
        // outside. The code of 60 wide letters would run past this edge if nothing held it back.
        const int rightEdge =
            grid->viewport()->mapTo(grid->parentWidget(), QPoint(grid->viewport()->width(), 0)).x();
        QVERIFY(g.cmdEntry()->x() + g.cmdEntry()->width() <= rightEdge);
    }

    // Keys typed on a clicked cell that never takes the editor (the
    // description, the stock, the amount) are told once a visit of the
    // cell, and change nothing.  (Once lost without a word.)
    void keysOnACellWithoutEditor_data() {
        // Columns 2, 5 and 6 are the shown ones that a click can make current though the editor
        // does not open there. Both layouts run through them, as the hosts are separate forms.
        QTest::addColumn<ChargeScreen>("screen");
        QTest::addColumn<int>("col");
        for (ChargeScreen s : {ChargeScreen::OutPatient, ChargeScreen::InPatient}) {
            const char* n = s == ChargeScreen::OutPatient ? "out" : "in";
            QTest::newRow(qPrintable(QStringLiteral("%1: Product Description").arg(QLatin1String(n))))
                << s << 2;
            QTest::newRow(qPrintable(QStringLiteral("%1: Stock").arg(QLatin1String(n)))) << s << 5;
            QTest::newRow(qPrintable(QStringLiteral("%1: Amount").arg(QLatin1String(n)))) << s << 6;
        }
    }
    void keysOnACellWithoutEditor() {
        QFETCH(ChargeScreen, screen);
        QFETCH(int, col);
        posting::EntryForm& f = open(screen);
        posting::EntryGrid& g = f.grid();
        ui::FlexGrid* grid = g.flexMSEntry();
        // Hides the helper of the same name for this function and works on the grid already at
        // hand, so the calls below name only a row and a column.
        const auto clickCell = [&](int row, int column) {
            const QRect r = grid->visualRect(grid->model()->index(row - 1, column));
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
            settle();
        };
        clickCell(1, col);
        QCOMPARE(g.Col(), col);
        QVERIFY(!g.txtEntry()->isVisible());
        // Read before typing, so the later comparison proves that the cell did not change,
        // whatever the blank line happens to show there.
        const QString shown = grid->TextMatrix(1, col);
        {
            Messages told;
            told.expect(posting::kTakesNoTyping, ui::vbInformation);
            // Three keys, one expected message: the first key is answered and the other two pass
            // in silence, because the visit to the cell has not ended. The enclosing block also
            // ends this Messages object before the next one is made.
            QTest::keyClicks(grid, QStringLiteral("ab1"));
            VERIFY_MESSAGES(told);
        }
        QCOMPARE(grid->TextMatrix(1, col), shown);
        // Another visit tells again.
        clickCell(1, 1);
        // Shows that the click on Code really left the cell and opened the editor. Without a true
        // change of cell, the next click would not begin a new visit and no second message would
        // be due.
        QVERIFY(g.txtEntry()->isVisible());
        clickCell(1, col);
        Messages again;
        again.expect(posting::kTakesNoTyping, ui::vbInformation);
        QTest::keyClicks(grid, QStringLiteral("x"));
        VERIFY_MESSAGES(again);
    }

    // PgDn and PgUp in the editor let the grid turn a page; the editor opens
    // on the line the grid lands on.
    void pages() {
        // The page length depends on the height of the window, so the line reached is read from
        // the grid and not fixed in the test.
        posting::EntryForm& f = open(ChargeScreen::OutPatient);
        posting::EntryGrid& g = f.grid();
        startAt(g, 1, 3, true);
        press(Qt::Key_PageDown);
        const int down = g.Row();
        QVERIFY2(down > 2, qPrintable(QString::number(down)));
        QCOMPARE(g.Col(), 3);
        QCOMPARE(focusName(), QStringLiteral("txtEntry"));
        QCOMPARE(g.txtEntry()->pos(), cellPlace(g, down, 3));
        press(Qt::Key_PageUp);
        QCOMPARE(g.Row(), 1);
        QCOMPARE(focusName(), QStringLiteral("txtEntry"));
        QCOMPARE(g.txtEntry()->pos(), cellPlace(g, 1, 3));
    }

    // A grid with its heading row only: nothing opens, no move is recorded.
    void headingRowOnly() {
        posting::EntryForm& f = open(ChargeScreen::OutPatient);
        posting::EntryGrid& g = f.grid();
        // The editor is put away before the rows are cut, so that it is not left open over a line
        // about to vanish.
        g.hideEditor(true);
        settle();
        // Rows are counted with the heading: 31 is a full grid of 30 lines, and 1 leaves no line
        // at all. Row 1, which the rest of the form takes as its first line, does not exist here.
        g.flexMSEntry()->setRows(1);
        g.flexMSEntry()->setFocus();
        settle();
        press(Qt::Key_Return);
        press(Qt::Key_A);
        QVERIFY(!g.txtEntry()->isVisible());
        // The grid won't open the editor in this state, so it is shown by hand. That is the way to
        // reach its own key handling with no line below it, where a move worked out from the row
        // count would point at nothing.
        g.txtEntry()->show();
        g.txtEntry()->setFocus();
        settle();
        for (Qt::Key k :
             {Qt::Key_End, Qt::Key_Home, Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown})
            QTest::keyClick(g.txtEntry(), k);
        // A mark set here would have no move to finish it, and would still be standing when the
        // grid got its lines back.
        QVERIFY(!g.marks.isMoveNext && !g.marks.isMovePrev && !g.marks.isMoveUp && !g.marks.isMoveDown &&
                !g.marks.isPageUp && !g.marks.isPageDown);
    }

    // ---- A whole line by keyboard alone.

    void wholeLineByKeyboard_data() {
        QTest::addColumn<ChargeScreen>("screen");
        QTest::newRow("out-patient") << ChargeScreen::OutPatient;
        QTest::newRow("in-patient") << ChargeScreen::InPatient;
    }
    void wholeLineByKeyboard() {
        QFETCH(ChargeScreen, screen);
        posting::EntryForm& f = open(screen);
        posting::EntryGrid& g = f.grid();
        QCOMPARE(focusName(), QStringLiteral("txtEntry"));
        QCOMPARE(g.Row(), 1);
        QCOMPARE(g.Col(), 1);
        QVERIFY(!f.shell().cmdSave->isEnabled());

        // The editor turns letters into capitals as they are typed, so the code is already
        // "AMOX500" before Enter and the commit gets it in that form.
        type(QStringLiteral("amox500"));
        QCOMPARE(g.txtEntry()->text(), QStringLiteral("AMOX500"));
        press(Qt::Key_Return);
        QCOMPARE(g.Col(), 3);
        QCOMPARE(focusName(), QStringLiteral("txtEntry"));
        type(QStringLiteral("tid"));
        press(Qt::Key_Return);
        QCOMPARE(g.Col(), 4);
        // The proposed quantity is selected: typing replaces it.
        QCOMPARE(g.txtEntry()->text(), QStringLiteral("2"));
        // The selection matters as much as the text. With the cursor merely standing beside the
        // proposed 2, typing 12.5 would give a figure such as 212.5.
        QCOMPARE(g.txtEntry()->selectedText(), QStringLiteral("2"));
        type(QStringLiteral("12.5"));
        press(Qt::Key_Return);

        QCOMPARE(g.Row(), 2);
        QCOMPARE(g.Col(), 1);
        QCOMPARE(focusName(), QStringLiteral("txtEntry"));
        QCOMPARE(g.txtEntry()->text(), QString());
        const ChargeLine& l = linesOf(screen).line(1);
        QCOMPARE(l.code, QStringLiteral("AMOX500"));
        QCOMPARE(l.dosage, QStringLiteral("TID"));
        // The quantity is held as a number, and the amount is worked out from it at the host's
        // unit price: 12.5 x 12.5 = 156.25. The exact comparison is possible because these values
        // have exact binary forms.
        QCOMPARE(*l.quantity, 12.5);
        QCOMPARE(*l.amount, 156.25);
        ui::FlexGrid* grid = g.flexMSEntry();
        // Column 0 holds the line number padded with a blank, and the quantity shows no trailing
        // zeros while the amount keeps its decimals. The description came from the commit of the
        // code, not from typing.
        QCOMPARE((QStringList{grid->TextMatrix(1, 0), grid->TextMatrix(1, 1), grid->TextMatrix(1, 2),
                              grid->TextMatrix(1, 3), grid->TextMatrix(1, 4), grid->TextMatrix(1, 5),
                              grid->TextMatrix(1, 6)}),
                 (QStringList{" 1", "AMOX500", "ITEM AMOX500", "TID", "12.5", "50", "156.25"}));
        QVERIFY(f.shell().cmdSave->isEnabled());
        QVERIFY(f.shell().cmdPrintSave->isEnabled());
        QVERIFY(!f.shell().cmdClearRow->isEnabled());  // line 2 is blank
        // One commit for each Enter, in column order, and no look-up in between. An extra entry
        // would mean that merely moving the focus enters a cell a second time.
        QCOMPARE(callsOf(screen), (QStringList{"commit 1,1 AMOX500", "commit 1,3 TID", "commit 1,4 12.5"}));
    }

    // A commit that fails keeps the editor and its text where they are.
    void failedCommitKeepsTheEditor() {
        posting::EntryForm& f = open(ChargeScreen::OutPatient);
        posting::EntryGrid& g = f.grid();
        // Blanks alone are a code the host does not accept. They must come back untrimmed, since
        // the editor is to keep what was typed and not a cleaned form of it.
        type(QStringLiteral("   "));
        press(Qt::Key_Return);
        QCOMPARE(g.Row(), 1);
        QCOMPARE(g.Col(), 1);
        QCOMPARE(focusName(), QStringLiteral("txtEntry"));
        QCOMPARE(g.txtEntry()->text(), QStringLiteral("   "));
        // The mark for moving on must be down after a refusal. If it stayed up, it would outlive
        // the failed entry and belong to no key.
        QVERIFY(!g.marks.isMoveNext);
    }

    // The look-up button and a double-click in the editor reach the
    // screen's look-up and commit.
    void lookupAndDoubleClick() {
        posting::EntryForm& f = open(ChargeScreen::InPatient);
        posting::EntryGrid& g = f.grid();
        type(QStringLiteral("1001"));
        // The button logs "lookup 1,1" and then the commit of the same cell, in that order.
        // Entering the code is thus part of the look-up, and the editor moves on to Dosage as it
        // would after Enter.
        QTest::mouseClick(g.cmdEntry(), Qt::LeftButton);
        settle();
        QCOMPARE(g.Col(), 3);
        QCOMPARE(focusName(), QStringLiteral("txtEntry"));
        type(QStringLiteral("bid"));
        // A double-click commits without a look-up entry in the log, so here it acts as Enter does
        // and leads from Dosage to Quantity.
        QTest::mouseDClick(g.txtEntry(), Qt::LeftButton);
        settle();
        QCOMPARE(g.Col(), 4);
        QCOMPARE(callsOf(ChargeScreen::InPatient),
                 (QStringList{"lookup 1,1", "commit 1,1 1001", "commit 1,3 BID"}));
        // The in-patient screen refreshes its previous orders at every start.
        QVERIFY(InPatientHost::instance().editingStarts >= 3);
    }

    // ---- What the editor keeps.

    void typing_data() {
        // Each row types more than the column accepts and gives what should remain. For Quantity,
        // "1a2!.5%.3" loses its letter, its signs and the second point and becomes "12.53"; that
        // is just five characters, so the result comes from the filter and the length limit has
        // its own row. Dosage keeps the blank at its eighth place, as nothing is trimmed while
        // typing.
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("code upper-cased") << 1 << "amx-500"
                                          << "AMX-500";
        QTest::newRow("code at most 20") << 1 << "abcdefghijklmnopqrstuvwxyz"
                                         << "ABCDEFGHIJKLMNOPQRST";
        QTest::newRow("dosage at most 8") << 3 << "q6h prn please"
                                          << "Q6H PRN ";
        QTest::newRow("quantity digits and one full stop") << 4 << "1a2!.5%.3"
                                                           << "12.53";
        QTest::newRow("quantity at most 5") << 4 << "1234567"
                                            << "12345";
        QTest::newRow("remarks without limit") << 7 << "after meals, with water"
                                               << "AFTER MEALS, WITH WATER";
    }
    void typing() {
        QFETCH(int, col);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        posting::EntryForm& f = open(ChargeScreen::OutPatient);
        // Opens the editor on the column under test, because the length limit and the accepted
        // characters depend on the column the editor stands over.
        startAt(f.grid(), 1, col, true);
        type(typed);
        QCOMPARE(f.grid().txtEntry()->text(), shown);
        // Backspace works in every column.
        press(Qt::Key_Backspace);
        QCOMPARE(f.grid().txtEntry()->text(), shown.chopped(1));
    }

    void spinnerButtons() {
        posting::EntryForm& f = open(ChargeScreen::InPatient);
        posting::EntryGrid& g = f.grid();
        startAt(g, 1, 4, true);
        QVERIFY(g.upDown()->isVisible());
        // The whole run on an empty cell is 1, 2, 1, 0, 0. The first press counts an empty text as
        // none and gives 1, and the last one stops at 0 and does not go below it.
        QTest::mouseClick(g.upDown()->upButton(), Qt::LeftButton);
        QCOMPARE(g.txtEntry()->text(), QStringLiteral("1"));
        QTest::mouseClick(g.upDown()->upButton(), Qt::LeftButton);
        QTest::mouseClick(g.upDown()->downButton(), Qt::LeftButton);
        QCOMPARE(g.txtEntry()->text(), QStringLiteral("1"));
        QTest::mouseClick(g.upDown()->downButton(), Qt::LeftButton);
        QTest::mouseClick(g.upDown()->downButton(), Qt::LeftButton);
        QCOMPARE(g.txtEntry()->text(), QStringLiteral("0"));
        // Neither commits, and the editor keeps the keyboard.
        QCOMPARE(focusName(), QStringLiteral("txtEntry"));
        // Spinning changes only the editor's text. The line's quantity must still be unset, not
        // zero, until the figure is entered.
        QVERIFY(callsOf(ChargeScreen::InPatient).isEmpty());
        QVERIFY(!linesOf(ChargeScreen::InPatient).line(1).quantity);
    }

    // ---- Clicks, scrolling and other fields.

    void clickOnAmountLoadsItsText() {
        posting::EntryForm& f = open(ChargeScreen::OutPatient);
        posting::EntryGrid& g = f.grid();
        linesOf(ChargeScreen::OutPatient).line(2) = complete(QStringLiteral("1001"), 2, 12.5);
        g.refresh();
        clickCell(g, 2, 6);
        QCOMPARE(g.Row(), 2);
        QCOMPARE(g.Col(), 6);
        QVERIFY(!g.txtEntry()->isVisible());
        // The editor is hidden on Amount but still takes the cell's text, 2 x 12.5 = 25.00. A
        // visibility check alone would not show what the editor holds.
        QCOMPARE(g.txtEntry()->text(), QStringLiteral("25.00"));
        QVERIFY(f.shell().cmdClearRow->isEnabled());
        clickCell(g, 2, 4);
        QVERIFY(g.txtEntry()->isVisible());
        // The hidden editor held "25.00" a moment ago. Coming back to Quantity it must load this
        // cell's own text, or the amount could be entered as a quantity.
        QCOMPARE(g.txtEntry()->text(), QStringLiteral("2"));
        QCOMPARE(g.txtEntry()->pos(), cellPlace(g, 2, 4));
    }

    void scrollStoresNothing() {
        posting::EntryForm& f = open(ChargeScreen::OutPatient);
        posting::EntryGrid& g = f.grid();
        linesOf(ChargeScreen::OutPatient).line(1) = complete(QStringLiteral("1001"), 2, 12.5);
        g.refresh();
        startAt(g, 1, 4, true);
        // Typed but not entered: from here the editor says 7 while the line and the grid still say
        // 2. The rest of the test follows these two values apart.
        type(QStringLiteral("7"));
        QScrollBar* bar = g.flexMSEntry()->verticalScrollBar();
        // Without a range to scroll, setValue would do nothing and the checks below would say
        // nothing about scrolling. The window must be lower than the 30 lines for this test to
        // mean anything.
        QVERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum());
        settle();
        QVERIFY(!g.txtEntry()->isVisible());
        QVERIFY(!g.upDown()->isVisible());
        QCOMPARE(focusName(), QStringLiteral("flexMSEntry"));
        QCOMPARE(*linesOf(ChargeScreen::OutPatient).line(1).quantity, 2.0);
        QCOMPARE(g.flexMSEntry()->TextMatrix(1, 4), QStringLiteral("2"));
        // Hiding keeps the text in the editor, neither stored nor thrown away. That is why a
        // return to the same cell can show 7 again and not the line's 2.
        QCOMPARE(g.txtEntry()->text(), QStringLiteral("7"));
        bar->setValue(0);
        settle();
        // Clicking the same cell again shows what was typed.
        clickCell(g, 1, 4);
        QVERIFY(g.txtEntry()->isVisible());
        QCOMPARE(g.txtEntry()->text(), QStringLiteral("7"));
    }

    void anotherFieldTakesTheEditorAway() {
        OutPatientHost& h = OutPatientHost::instance();
        posting::EntryForm& f = open(ChargeScreen::OutPatient);
        posting::EntryGrid& g = f.grid();
        startAt(g, 1, 3, true);
        type(QStringLiteral("tid"));
        // Moves the focus to a field outside the grid without Enter. Both the editor and its
        // look-up button must go, since neither has a cell to serve while the pharmacist is
        // elsewhere.
        h.txtDocCode->setFocus();
        settle();
        QVERIFY(!g.txtEntry()->isVisible());
        QVERIFY(!g.cmdEntry()->isVisible());
        QCOMPARE(focusName(), QStringLiteral("txtDocCode"));
        // Leaving the field does not enter the dosage. Only the editor still holds "TID", and the
        // click that follows must find it there.
        QVERIFY(linesOf(ChargeScreen::OutPatient).line(1).dosage.isEmpty());
        clickCell(g, 1, 3);
        QCOMPARE(g.txtEntry()->text(), QStringLiteral("TID"));
    }

    // ---- Closing with unsaved lines.

    void closing_data() {
        // Two screens, four ways to close and three situations make 24 rows. Where there is
        // nothing to save no question is expected, so the answer 0 in those rows is not used.
        QTest::addColumn<ChargeScreen>("screen");
        QTest::addColumn<QString>("how");  // exit, esc-editor, esc-grid, close-box
        QTest::addColumn<bool>("savable");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("focusAfterNo");
        for (ChargeScreen s : {ChargeScreen::OutPatient, ChargeScreen::InPatient}) {
            const bool out = s == ChargeScreen::OutPatient;
            const QString n = out ? "out: " : "in: ";
            // Answered No, the focus goes back where the pharmacist was (the
            // cell being edited, the grid), never stays on Exit.
            for (const char* how : {"exit", "esc-editor", "esc-grid", "close-box"}) {
                // The focus expected after No depends only on where the closing began: the grid
                // for Esc pressed on the grid, the editor for the other three, even when a mouse
                // click on Exit came between.
                const QString focus = QLatin1String(how) == "esc-grid" ? QStringLiteral("flexMSEntry")
                                                                       : QStringLiteral("txtEntry");
                QTest::newRow(qPrintable(n + how + " with nothing to save")) << s << how << false << 0 << "";
                QTest::newRow(qPrintable(n + how + ", No")) << s << how << true << int(ui::vbNo) << focus;
                QTest::newRow(qPrintable(n + how + ", Yes")) << s << how << true << int(ui::vbYes) << "";
            }
        }
    }
    void closing() {
        QFETCH(ChargeScreen, screen);
        QFETCH(QString, how);
        QFETCH(bool, savable);
        QFETCH(int, answer);
        QFETCH(QString, focusAfterNo);
        posting::EntryForm& f = open(screen);
        posting::EntryGrid& g = f.grid();
        if (savable) {
            linesOf(screen).line(1) = complete(QStringLiteral("1001"), 2, 12.5);
            g.refresh();
        }
        startAt(g, 1, 4, how != QLatin1String("esc-grid"));
        if (how != QLatin1String("esc-grid")) type(QStringLiteral("7"));

        // Set up before the form is closed, because the question is asked and answered while the
        // click, the close or the key is still being handled. The second button, No, has to be the
        // default, so that a hasty Enter loses nothing.
        Messages messages;
        if (savable)
            messages.expect(posting::kUnsavedEntryPrompt,
                            ui::vbYesNo + ui::vbInformation + ui::vbDefaultButton2, kQuestionTitle, answer);
        if (how == QLatin1String("exit"))
            QTest::mouseClick(f.shell().cmdClose, Qt::LeftButton);
        else if (how == QLatin1String("close-box"))
            f.window()->close();
        else
            press(Qt::Key_Escape);
        settle();
        VERIFY_MESSAGES(messages);

        // The form stays only if there was something to save and the answer was No. In the other
        // cases it is unloaded, and the test returns before touching the grid again.
        const bool stays = savable && answer == ui::vbNo;
        QCOMPARE(f.isLoaded(), stays);
        if (!stays) return;
        // Keeping the form open must not enter the 7: the line still holds 2, while the editor,
        // checked below, has its text back.
        QCOMPARE(*linesOf(screen).line(1).quantity, 2.0);
        QCOMPARE(focusName(), focusAfterNo);
        if (focusAfterNo == QLatin1String("txtEntry")) QCOMPARE(g.txtEntry()->pos(), cellPlace(g, 1, 4));
        if (how != QLatin1String("esc-grid")) QCOMPARE(g.txtEntry()->text(), QStringLiteral("7"));
    }

    // Esc on the look-up button asks the question; answered No, the focus
    // stays on the button, beside the cell being edited, on both screens.
    void escOnTheLookupButton_data() {
        QTest::addColumn<ChargeScreen>("screen");
        QTest::newRow("out-patient") << ChargeScreen::OutPatient;
        QTest::newRow("in-patient") << ChargeScreen::InPatient;
    }
    void escOnTheLookupButton() {
        QFETCH(ChargeScreen, screen);
        posting::EntryForm& f = open(screen);
        linesOf(screen).line(2) = complete(QStringLiteral("1001"), 2, 12.5);
        f.grid().refresh();
        press(Qt::Key_Tab);
        QCOMPARE(focusName(), QStringLiteral("cmdEntry"));
        Messages messages;
        // This shorter form names just the text and the answer. The buttons and title of the same
        // question are checked in closing().
        messages.expect(posting::kUnsavedEntryPrompt, ui::vbNo);
        press(Qt::Key_Escape);
        VERIFY_MESSAGES(messages);
        QCOMPARE(focusName(), QStringLiteral("cmdEntry"));
    }

    // A command key pressed while the editor holds what was typed: on the
    // code and dosage columns it starts no look-up (which would open the
    // drug list or the dosage list at every press), the command acts on
    // the lines as they stand and the editor keeps the text; a quantity is
    // entered first, as Enter would.  Exit answered No, the focus is back
    // on the cell, and the next press asks again.
    void aCommandKeyStartsNoLookUp_data() {
        // The last column lists the commits a command key may cause. Only Quantity has one, as
        // entering a figure needs no look-up, while a code or dosage would have to be searched
        // for.
        QTest::addColumn<ChargeScreen>("screen");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("typed");  // over the line's value; "" empties the cell
        QTest::addColumn<QStringList>("calls");
        for (ChargeScreen s : {ChargeScreen::OutPatient, ChargeScreen::InPatient}) {
            const QString n = s == ChargeScreen::OutPatient ? "out: " : "in: ";
            QTest::newRow(qPrintable(n + "code emptied")) << s << 1 << "" << QStringList();
            QTest::newRow(qPrintable(n + "another code typed")) << s << 1 << "1002" << QStringList();
            QTest::newRow(qPrintable(n + "a dosage typed")) << s << 3 << "BID" << QStringList();
            QTest::newRow(qPrintable(n + "a quantity typed"))
                << s << 4 << "7" << QStringList{QStringLiteral("commit 1,4 7")};
        }
    }
    void aCommandKeyStartsNoLookUp() {
        QFETCH(ChargeScreen, screen);
        QFETCH(int, col);
        QFETCH(QString, typed);
        QFETCH(QStringList, calls);
        posting::EntryForm& f = open(screen);
        posting::EntryGrid& g = f.grid();
        linesOf(screen).line(1) = complete(QStringLiteral("1001"), 2, 12.5);
        g.refresh();
        startAt(g, 1, col, true);
        QCOMPARE(focusName(), QStringLiteral("txtEntry"));
        // The cell is emptied by hand before typing, because one row types nothing and needs the
        // cell to stay empty. Selecting first makes a single Backspace enough for any length.
        g.txtEntry()->selectAll();
        press(Qt::Key_Backspace);
        type(typed);
        // Cleared after the typing, so that the comparisons below see only what the command key
        // itself causes.
        callsOf(screen).clear();
        Messages messages;
        // The second round presses the same key from the state the first one left. The log is not
        // cleared between them, so "commit 1,4 7" must still stand there once: the quantity
        // already entered is not entered again.
        for (int round = 0; round < 2; ++round) {
            messages.expect(posting::kUnsavedEntryPrompt,
                            ui::vbYesNo + ui::vbInformation + ui::vbDefaultButton2, kQuestionTitle, ui::vbNo);
            // Sent to whichever widget holds the focus, since that is how a real key arrives. In
            // the second round of the quantity row that may be the grid and not the editor.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_X, Qt::AltModifier);
            settle();
            VERIFY_MESSAGES(messages);
            QVERIFY(f.isLoaded());
            QCOMPARE(callsOf(screen), calls);
            // On the line's cell: the editor with what was typed, or, once
            // the quantity was entered and its editor closed, the grid.
            QCOMPARE(g.Row(), 1);
            QCOMPARE(g.Col(), col);
            if (calls.isEmpty()) {
                QCOMPARE(focusName(), QStringLiteral("txtEntry"));
                QCOMPARE(g.txtEntry()->text(), typed);
            } else {
                QVERIFY2(
                    focusName() == QLatin1String("txtEntry") || focusName() == QLatin1String("flexMSEntry"),
                    qPrintable(focusName()));
            }
        }
        // The typed code and dosage have not reached the line, which still holds 1001 and TID.
        // Only the quantity row changes it, from 2 to 7.
        const ChargeLine& l = linesOf(screen).line(1);
        QCOMPARE(l.code, QStringLiteral("1001"));
        QCOMPARE(l.dosage, QStringLiteral("TID"));
        QCOMPARE(*l.quantity, col == 4 ? 7.0 : 2.0);
    }

    // A command key pressed on the grid at a filled line's Code, the editor
    // closed: the command acts (Save, Print, Exit's question), and neither
    // the key nor the Alt pressed before it opens the editor or starts
    // editing (at each start the in-patient screen reads the previous
    // orders of the line's item, which waited on a busy server before the
    // command could act).  A modifier alone, or Ctrl with a letter, opens
    // nothing either; a letter typed still opens the editor with it.
    void aCommandKeyOnTheGridStartsNoEditing_data() {
        // Keys and modifiers are kept as plain integers, so the table needs no further metatypes;
        // the test turns them back into Qt types. The last column separates the one row that may
        // open the editor from those that must not.
        QTest::addColumn<ChargeScreen>("screen");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<bool>("exitAsked");
        QTest::addColumn<bool>("edits");  // the editor opens, holding what was typed
        for (ChargeScreen s : {ChargeScreen::OutPatient, ChargeScreen::InPatient}) {
            const char* n = s == ChargeScreen::OutPatient ? "out" : "in";
            // The two flags default to false, since most keys neither ask nor edit. The Alt+X row
            // sets the first and the plain letter sets the second.
            const auto row = [&](const char* name, int key, int modifiers, const QStringList& calls,
                                 bool exitAsked = false, bool edits = false) {
                QTest::addRow("%s: %s", n, name) << s << key << modifiers << calls << exitAsked << edits;
            };
            // (The out-patient host shares S with its discount controls.)
            if (s == ChargeScreen::InPatient)
                row("Alt+S", Qt::Key_S, Qt::AltModifier, {QStringLiteral("save")});
            row("Alt+P", Qt::Key_P, Qt::AltModifier, {QStringLiteral("print and save")});
            row("Alt+X", Qt::Key_X, Qt::AltModifier, {}, true);
            row("Alt alone", Qt::Key_Alt, Qt::NoModifier, {});
            row("Ctrl alone", Qt::Key_Control, Qt::NoModifier, {});
            row("Ctrl+C", Qt::Key_C, Qt::ControlModifier, {});
            row("a letter", Qt::Key_Q, Qt::NoModifier, {}, false, true);
        }
    }
    void aCommandKeyOnTheGridStartsNoEditing() {
        QFETCH(ChargeScreen, screen);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QStringList, calls);
        QFETCH(bool, exitAsked);
        QFETCH(bool, edits);
        posting::EntryForm& f = open(screen);
        posting::EntryGrid& g = f.grid();
        linesOf(screen).line(1) = complete(QStringLiteral("1001"), 2, 12.5);
        g.refresh();
        startAt(g, 1, 1, false);
        // These three checks fix the state the test depends on: focus on the grid, editor closed,
        // Save enabled. With Save disabled, an empty log would prove nothing about the command
        // keys.
        QCOMPARE(focusName(), QStringLiteral("flexMSEntry"));
        QVERIFY(!g.txtEntry()->isVisible());
        QVERIFY(f.shell().cmdSave->isEnabled());
        callsOf(screen).clear();
        // Opening the form and placing the cursor have already started editing at least once, so
        // only the difference from this figure is meaningful.
        const int starts = editingStartsOf(screen);
        Messages messages;
        if (exitAsked)
            messages.expect(posting::kUnsavedEntryPrompt,
                            ui::vbYesNo + ui::vbInformation + ui::vbDefaultButton2, kQuestionTitle, ui::vbNo);
        // Sent straight to the grid. For "Alt alone" the key is Alt itself with no modifier, which
        // imitates the press that comes before the letter of a command.
        QTest::keyClick(g.flexMSEntry(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        settle();
        VERIFY_MESSAGES(messages);
        QVERIFY(f.isLoaded());
        QCOMPARE(callsOf(screen), calls);
        // Must be exactly one for the letter: two starts would mean reading the same data twice on
        // the in-patient screen. For the other keys the count must not move at all.
        QCOMPARE(editingStartsOf(screen) - starts, edits ? 1 : 0);
        QCOMPARE(g.txtEntry()->isVisible(), edits);
        // The letter takes the place of the code shown in the cell and is not added to it, so the
        // editor reads "Q" and not "1001Q". The line below still holds 1001, as nothing was
        // entered.
        if (edits) QCOMPARE(g.txtEntry()->text(), QStringLiteral("Q"));
        QCOMPARE(g.Row(), 1);
        QCOMPARE(g.Col(), 1);
        QCOMPARE(linesOf(screen).line(1).code, QStringLiteral("1001"));
    }

    // A command that saves or prints, while a code or dosage typed into a
    // line is not yet looked up, saves nothing: it names the line and the
    // text, and the editor is back over it with the focus.  By its key or
    // by a click alike.  Exit still asks its question.  (Once, Save posted line
    // 1 and cleared the "30012" typed on line 2 without a word.)
    void aSavingCommandRefusesACodeNotEntered_data() {
        // A key of 0 means the button is clicked with the mouse. Both ways are needed, because a
        // click can move the focus out of the editor first, while a command key leaves it there.
        QTest::addColumn<ChargeScreen>("screen");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("button");  // clicked; or its key, when `key` is set
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("refusal");  // empty: the command acts
        QTest::addColumn<QStringList>("calls");
        const QString code = QStringLiteral(
            "Line 2: the code 30012 has not been entered.  Press Enter to look it up, or clear it.");
        const QString dosage = QStringLiteral(
            "Line 2: the dosage BID has not been entered.  Press Enter to look it up, or clear it.");
        for (ChargeScreen s : {ChargeScreen::OutPatient, ChargeScreen::InPatient}) {
            const char* n = s == ChargeScreen::OutPatient ? "out" : "in";
            // Builds the row name from the layout and a short label. The calls are left empty by
            // default, which for a refused command means that nothing at all may be logged, not
            // even a commit.
            const auto row = [&](const char* name, int col, const char* typed, const char* button, int key,
                                 const QString& refusal, const QStringList& calls = {}) {
                QTest::addRow("%s: %s", n, name) << s << col << QString::fromLatin1(typed)
                                                 << QString::fromLatin1(button) << key << refusal << calls;
            };
            // (The out-patient host shares S with its discount controls.)
            if (s == ChargeScreen::InPatient) row("code, Alt+S", 1, "30012", "cmdSave", Qt::Key_S, code);
            row("code, Save clicked", 1, "30012", "cmdSave", 0, code);
            row("code, Alt+P", 1, "30012", "cmdPrintSave", Qt::Key_P, code);
            row("code, Print clicked", 1, "30012", "cmdPrintSave", 0, code);
            if (s == ChargeScreen::InPatient)
                row("dosage, Alt+S", 3, "BID", "cmdSave", Qt::Key_S, dosage);
            else
                row("dosage, Alt+P", 3, "BID", "cmdPrintSave", Qt::Key_P, dosage);
            if (s == ChargeScreen::InPatient)
                row("code, Alt+B", 1, "30012", "cmdPrintBarCode", Qt::Key_B, code);
        }
    }
    void aSavingCommandRefusesACodeNotEntered() {
        QFETCH(ChargeScreen, screen);
        QFETCH(int, col);
        QFETCH(QString, typed);
        QFETCH(QString, button);
        QFETCH(int, key);
        QFETCH(QString, refusal);
        QFETCH(QStringList, calls);
        posting::EntryForm& f = open(screen);
        posting::EntryGrid& g = f.grid();
        linesOf(screen).line(1) = complete(QStringLiteral("1001"), 2, 12.0);
        if (col != 1) linesOf(screen).line(2) = complete(QStringLiteral("1002"), 2, 12.0);
        g.refresh();
        startAt(g, 2, col, true);
        g.txtEntry()->selectAll();
        press(Qt::Key_Backspace);
        type(typed);
        callsOf(screen).clear();
        Messages messages;
        if (!refusal.isEmpty()) messages.expect(refusal, ui::vbExclamation, kQuestionTitle);
        // Found by object name, as the table gives the name. The check for an enabled button comes
        // first, since a disabled one would ignore the click and leave the log empty without any
        // refusal.
        auto* b = f.window()->findChild<QPushButton*>(button);
        QVERIFY(b && b->isEnabled());
        if (key)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::AltModifier);
        else
            QTest::mouseClick(b, Qt::LeftButton);
        settle();
        VERIFY_MESSAGES(messages);
        QCOMPARE(callsOf(screen), calls);
        if (!refusal.isEmpty()) {
            // Back in the cell, the text as typed.
            QCOMPARE(focusName(), QStringLiteral("txtEntry"));
            // The click took the focus away, so being back in the editor is not enough: the cell,
            // the text and the place are compared as well.
            QCOMPARE(g.Row(), 2);
            QCOMPARE(g.Col(), col);
            QCOMPARE(g.txtEntry()->text(), typed);
            QCOMPARE(g.txtEntry()->pos(), cellPlace(g, 2, col));
            // Exit asks, and No keeps the text.
            messages.expect(posting::kUnsavedEntryPrompt,
                            ui::vbYesNo + ui::vbInformation + ui::vbDefaultButton2, kQuestionTitle, ui::vbNo);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_X, Qt::AltModifier);
            settle();
            VERIFY_MESSAGES(messages);
            QVERIFY(f.isLoaded());
            QCOMPARE(g.txtEntry()->text(), typed);
            // Entered, the command acts.
            press(Qt::Key_Return);
            // Entering the text has logged a commit of its own, so the log is emptied again before
            // the button is pressed.
            callsOf(screen).clear();
            QTest::mouseClick(b, Qt::LeftButton);
            settle();
            VERIFY_MESSAGES(messages);
            QVERIFY(!callsOf(screen).isEmpty());
            // The first call must be the command itself. A commit here would mean that the button
            // entered some cell before acting, although nothing was pending any more.
            QCOMPARE(callsOf(screen).first().startsWith(QLatin1String("commit")), false);
        }
    }

    // ---- Clearing a line.

    void clearLine() {
        OutPatientHost& h = OutPatientHost::instance();
        posting::EntryForm& f = open(ChargeScreen::OutPatient);
        posting::EntryGrid& g = f.grid();
        ChargeLines& lines = h.lines;
        lines.line(1) = complete(QStringLiteral("1001"), 2, 2.5);  // 5.00
        lines.line(2) = complete(QStringLiteral("1002"), 3, 2.5);  // 7.50
        lines.line(2).stockChoice = QStringLiteral("Proceed With Transaction");
        g.refresh();

        Messages messages;
        // A blank line: the button stands disabled; reached all the same,
        // it says there is nothing on the line and changes nothing.
        startAt(g, 3, 4, true);
        QVERIFY(!f.shell().cmdClearRow->isEnabled());
        messages.expect(posting::kEmptyLine);
        // The handler is called directly, because a click on a disabled button does nothing and
        // would not reach the check inside it.
        f.cmdClearRow_Click();
        VERIFY_MESSAGES(messages);
        QCOMPARE(lines.line(1).code, QStringLiteral("1001"));
        QCOMPARE(lines.line(2).code, QStringLiteral("1002"));

        // No is the question's default; the line stays, and the focus goes
        // back to the editor the key was pressed from.
        startAt(g, 2, 4, true);
        QVERIFY(f.shell().cmdClearRow->isEnabled());
        QCOMPARE(focusName(), QStringLiteral("txtEntry"));
        // The full form of the expectation, with buttons, default and title, is used here once.
        // The Yes case below gives only the text and the answer.
        messages.expect(posting::kClearLinePrompt, ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2,
                        kQuestionTitle, ui::vbNo);
        // Pressed from within the editor, so the focus has a definite place to return to after No.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
        settle();
        VERIFY_MESSAGES(messages);
        QCOMPARE(lines.line(2).code, QStringLiteral("1002"));
        QCOMPARE(focusName(), QStringLiteral("txtEntry"));

        messages.expect(posting::kClearLinePrompt, ui::vbYes);
        f.shell().cmdClearRow->click();
        settle();
        VERIFY_MESSAGES(messages);
        QVERIFY(lines.BlankRow(2));
        QVERIFY(lines.line(2).stockChoice.isEmpty());
        QCOMPARE(g.flexMSEntry()->Rows(), 31);
        QCOMPARE(g.flexMSEntry()->TextMatrix(2, 0), QStringLiteral(" 2"));
        QCOMPARE(g.flexMSEntry()->TextMatrix(2, 1), QString());
        QCOMPARE(lines.line(1).code, QStringLiteral("1001"));
        QVERIFY(!f.shell().cmdClearRow->isEnabled());
        QVERIFY(!g.txtEntry()->isVisible());
        // The editor's text has to go with the line. It survives hiding, as the scrolling test
        // shows, so an old quantity could otherwise turn up again on the blank line.
        QVERIFY(g.txtEntry()->text().isEmpty());
        QCOMPARE(focusName(), QStringLiteral("flexMSEntry"));
        QCOMPARE(h.discount->controls().lblGross->text(), QStringLiteral(" 5.00"));
        QCOMPARE(h.discount->controls().lblNet->text(), QStringLiteral(" 5.00"));
    }

    void clearLineInPatientTotal() {
        InPatientHost& h = InPatientHost::instance();
        posting::EntryForm& f = open(ChargeScreen::InPatient);
        // Here the first line is cleared and the second stays, so the total must fall from 12.50
        // to 3 x 2.5 = 7.50. The in-patient screen shows it in a label of its own.
        h.lines.line(1) = complete(QStringLiteral("1001"), 2, 2.5);
        h.lines.line(2) = complete(QStringLiteral("1002"), 3, 2.5);
        f.grid().refresh();
        startAt(f.grid(), 1, 3, true);
        Messages messages;
        messages.expect(posting::kClearLinePrompt, ui::vbYes);
        f.shell().cmdClearRow->click();
        settle();
        VERIFY_MESSAGES(messages);
        QCOMPARE(h.lblTotal->text(), QStringLiteral(" 7.50"));
    }

    // ---- The price override.

    void priceOverride_data() {
        // For XEF the setting decides whether the dialog opens. For NQBTZ the item does, and its
        // two rows set the setting against the result, false with the dialog and true without, to
        // prove that it plays no part.
        QTest::addColumn<QString>("client");
        QTest::addColumn<bool>("setting");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("col");
        QTest::addColumn<bool>("shown");
        QTest::newRow("allowed, on Amount") << "XEF" << true << "1001" << 6 << true;
        QTest::newRow("not allowed") << "XEF" << false << "1001" << 6 << false;
        QTest::newRow("on Quantity") << "XEF" << true << "1001" << 4 << false;
        QTest::newRow("NQBTZ item 14004") << "NQBTZ" << false << "14004" << 6 << true;
        QTest::newRow("NQBTZ other item") << "NQBTZ" << true << "1001" << 6 << false;
    }
    void priceOverride() {
        QFETCH(QString, client);
        QFETCH(bool, setting);
        QFETCH(QString, code);
        QFETCH(int, col);
        QFETCH(bool, shown);
        // Client and setting are put in place before the form is opened, so they hold both while
        // it loads and when the double-click comes.
        mdlMain::gClientName = client;
        mdlMain::gAllowPriceChange = setting;
        posting::EntryForm& f = open(ChargeScreen::OutPatient);
        posting::EntryGrid& g = f.grid();
        ChargeLine& l = linesOf(ChargeScreen::OutPatient).line(1);
        // Gives an amount of 2.5 x 12.5 = 31.25. The reference price is then set to 11, so that
        // the dialog's two prices cannot be mistaken for each other in the comparison.
        l = complete(code, 2.5, 12.5);
        l.referencePrice = 11;
        g.refresh();
        clickCell(g, 1, col);

        Modals modals;
        frmPriceInOut& dialog = frmPriceInOut::instance();
        QStringList given;
        // The handler is set only where the dialog is due. It records the figures first and types
        // the new price afterwards, so the list shows what the dialog was opened with.
        if (shown)
            modals.on(QStringLiteral("frmPriceInOut"), [&](ui::Form& d) {
                given << dialog.ItemDesc << vb::CStr(dialog.ItemQuantity) << vb::CStr(dialog.ItemPrice)
                      << vb::CStr(dialog.NewItemPrice) << vb::CStr(dialog.TotalAmount);
                typeInto(d, QStringLiteral("txtNewPrice"), QStringLiteral("14"));
                click(d, QStringLiteral("imgProceed(0)"));
            });
        QTest::mouseDClick(g.flexMSEntry()->viewport(), Qt::LeftButton, {}, cellCentre(g, 1, col));
        settle();
        VERIFY_MODALS(modals);
        // The setting must come out as it went in, also for the item that opens the dialog
        // although the setting is off.
        QCOMPARE(mdlMain::gAllowPriceChange, setting);
        if (!shown) {
            QCOMPARE(*l.amount, 31.25);
            return;
        }
        // In order: description, quantity, reference price, price now charged, amount. The second
        // 12.5 is the line's own price, which the dialog offers as the starting value of the new
        // one.
        QCOMPARE(given, (QStringList{"ITEM " + code, "2.5", "11", "12.5", "31.25"}));
        // The new price of 14 is multiplied by the unchanged quantity: 14 x 2.5 = 35.00. Unit
        // price, amount and gross must all follow, or the saved figures would disagree; columns 6
        // and 11 of the grid show the last two.
        QCOMPARE(*l.amount, 35.0);
        QCOMPARE(*l.unitPrice, 14.0);
        QCOMPARE(*l.grossAmount, 35.0);
        QCOMPARE(g.flexMSEntry()->TextMatrix(1, 6), QStringLiteral("35.00"));
        QCOMPARE(g.flexMSEntry()->TextMatrix(1, 11), QStringLiteral("35.00"));
    }

    // The dialog closed by its window, or a line without its figures: the
    // line stays as it was.
    void priceOverrideLeftAlone() {
        mdlMain::gAllowPriceChange = true;
        posting::EntryForm& f = open(ChargeScreen::InPatient);
        posting::EntryGrid& g = f.grid();
        ChargeLine& l = linesOf(ChargeScreen::InPatient).line(1);
        l = complete(QStringLiteral("1001"), 2, 12.5);
        // Makes the second price differ from the unit price, so a wrong price written back to the
        // line would show in the comparison.
        l.secondPrice = 9;
        g.refresh();
        startAt(g, 1, 6, false);
        Modals modals;
        modals.on(QStringLiteral("frmPriceInOut"), [](ui::Form& d) {
            // A price is typed before the window is closed, which proves that closing discards it.
            // With an untouched box, an unchanged line would say little.
            typeInto(d, QStringLiteral("txtNewPrice"), QStringLiteral("20"));
            d.window()->close();
        });
        f.flexMSEntry_DblClick();
        settle();
        VERIFY_MODALS(modals);
        QCOMPARE(*l.unitPrice, 12.5);
        QCOMPARE(*l.amount, 25.0);

        // Without a quantity no new amount can be worked out. The reset leaves the quantity unset,
        // not zero, and the amount must keep its former 25.
        l.quantity.reset();
        g.refresh();
        f.flexMSEntry_DblClick();  // no dialog: Modals would fail on one
        settle();
        QCOMPARE(*l.amount, 25.0);
    }

    // ---- The bar-code print, the buttons, the blinking labels.

    void barCodePrint() {
        mdlMain::gClientName = QStringLiteral("XEF");
        posting::EntryForm& in = open(ChargeScreen::InPatient);
        QVERIFY(in.shell().cmdPrintBarCode->isVisible());
        QVERIFY(in.shell().cmdPrintBarCode->toolTip().isEmpty());
        // The mark is down until the bar-code button is pressed. The host notes its state at the
        // moment of printing, so the test can tell that it was set before the print began and not
        // only afterwards.
        QVERIFY(!in.isBarCodePrint);
        in.shell().cmdPrintBarCode->click();
        QVERIFY(in.isBarCodePrint);
        QVERIFY(InPatientHost::instance().barCodeAtPrint);
        // Unloading and opening again is the step that matters, as the same form object comes
        // back. A mark left standing would turn the next ordinary print into a bar-code one.
        in.Unload();
        // Loading again starts without the mark.
        open(ChargeScreen::InPatient);
        QVERIFY(!in.isBarCodePrint);

        posting::EntryForm& out = open(ChargeScreen::OutPatient);
        QVERIFY(!out.shell().cmdPrintBarCode->isVisible());
        QCOMPARE(out.shell().cmdPrintBarCode->toolTip(), QStringLiteral("Print/Save Entry"));
        out.Unload();
        in.Unload();
        // The client is changed only after both forms are unloaded, so the new name is there when
        // the in-patient form loads again and decides about its button.
        mdlMain::gClientName = QStringLiteral("NQBTZ");
        QVERIFY(!open(ChargeScreen::InPatient).shell().cmdPrintBarCode->isVisible());
    }

    void shellButtons() {
        posting::EntryForm& f = open(ChargeScreen::OutPatient);
        const posting::EntryForm::Controls& s = f.shell();
        // The ampersand marks the letter used with Alt, as in Alt+X for Exit, so these texts also
        // fix the keys that other tests press. They are compared letter for letter with what the
        // screen shows.
        const QList<QPair<QPushButton*, QStringList>> buttons = {
            {s.cmdClose, {"E&xit", "Close this Window"}},
            {s.cmdPosted, {"&List of Posted Medicines", "Posted Mediciines"}},
            {s.cmdClearRow, {"&Cancel Request", "Cancel Request"}},
            {s.cmdPrintSave, {"&Print", "Print/Save Entry"}},
            {s.cmdSave, {"&Save", "Save Entry"}},
        };
        for (const auto& [b, texts] : buttons) {
            QCOMPARE(b->text(), texts[0]);
            QCOMPARE(b->toolTip(), texts[1]);
        }
        // A complete line enables Save and Print; on an empty form the two clicks would be ignored
        // and the log would stay empty.
        linesOf(ChargeScreen::OutPatient).line(1) = complete(QStringLiteral("1001"), 2, 12.5);
        startAt(f.grid(), 1, 3, true);
        s.cmdSave->click();
        s.cmdPrintSave->click();
        QCOMPARE(callsOf(ChargeScreen::OutPatient), (QStringList{"save", "print and save"}));
    }

    void blinking() {
        posting::EntryForm& out = open(ChargeScreen::OutPatient);
        QVERIFY(!out.shell().TimerPrice->isActive());
        QVERIFY(!out.shell().timerB->isActive());
        QVERIFY(out.shell().lblPrice->isHidden());
        // A short interval keeps the test quick. The two waits that follow need one full blink,
        // shown and hidden again, and they poll, so a slow machine does not break them.
        out.shell().TimerPrice->setInterval(5);
        out.shell().TimerPrice->start();
        QTRY_VERIFY(!out.shell().lblPrice->isHidden());
        QTRY_VERIFY(out.shell().lblPrice->isHidden());
        QCOMPARE(out.shell().lblPrice->text(), QStringLiteral("OUT PATIENT PRICE"));
        out.Unload();

        posting::EntryForm& in = open(ChargeScreen::InPatient);
        QVERIFY(in.shell().timerB->isActive());
        QCOMPARE(in.shell().timerB->interval(), 250);
        QCOMPARE(in.vipColour(), 0xC0C0FFu);
        // The handler is called directly and no events run between the calls, so the live timer
        // cannot slip in a step. Four steps go once round the colours and end at the starting one,
        // 0xC0C0FF.
        QList<quint32> seen;
        for (int i = 0; i < 4; ++i) {
            in.timerB_Timer();
            seen << in.vipColour();
        }
        QCOMPARE(seen, (QList<quint32>{0xFF, 0xC0, 0x80, 0xC0C0FF}));
        QCOMPARE(in.shell().lblVIP->palette().color(QPalette::Window), ui::OleColor(0xC0C0FF));
        // Its colour keeps changing, but it never shows.
        QTRY_VERIFY(in.vipColour() != 0xC0C0FFu);
        QVERIFY(in.shell().lblVIP->isHidden());
    }

    // ---- Discount types A and B on the lines.

    void discountTypes() {
        OutPatientHost& h = OutPatientHost::instance();
        open(ChargeScreen::OutPatient);
        const posting::EntryDiscount::Controls& d = h.discount->controls();
        // Before a type is ticked, neither its group nor its Apply button can be used, so a rate
        // cannot reach the lines by accident.
        QVERIFY(!d.TypeA->isEnabled());
        QVERIFY(!d.TypeB->isEnabled());
        QVERIFY(!d.cmdApplyA->isEnabled());
        QVERIFY(!d.cmdApplyB->isEnabled());
        // The first list belongs to type A and the second to type B, which fills both of its
        // boxes. Each box starts on its first rate, so the order of the lists decides what is
        // proposed.
        h.discount->setRates({1.12, 10, 20}, {5, 10});
        QCOMPARE(d.cmbA->currentText(), QStringLiteral("1.12%"));
        QCOMPARE(d.cmbB1->count(), 2);
        QCOMPARE(d.cmbB2->currentText(), QStringLiteral("5.00%"));

        // Amounts of 112 and 100 make the effect of each rate easy to follow by hand; their sum of
        // 212.00 is the net expected once no discount applies.
        h.lines.line(1) = complete(QStringLiteral("1001"), 1, 112);
        h.lines.line(2) = complete(QStringLiteral("1002"), 1, 100);
        h.grid().refresh();

        d.chkTypeA->click();
        QVERIFY(d.TypeA->isEnabled());
        QVERIFY(d.cmdApplyA->isEnabled());
        d.cmbA->setCurrentIndex(2);  // 20.00%
        d.cmdApplyA->click();
        d.cmdApplyA->click();  // again: no second discount
        // 20% of 112 is 22.40, which leaves 89.60. Had the second click worked on the reduced
        // amount, it would be 71.68, so the discount must be taken from the gross each time.
        QCOMPARE(*h.lines.line(1).amount, 89.60);
        QCOMPARE(*h.lines.line(2).amount, 80.0);
        QCOMPARE(h.grid().flexMSEntry()->TextMatrix(1, 9), QStringLiteral("*"));
        QCOMPARE(h.grid().flexMSEntry()->TextMatrix(1, 10), QStringLiteral("22.40"));
        QCOMPARE(h.grid().flexMSEntry()->TextMatrix(1, 6), QStringLiteral("89.60"));
        // The labels add up both lines: 89.60 + 80.00 = 169.60 net, and 22.40 + 20.00 = 42.40
        // discount. Together they give the gross of 212.00 again.
        QCOMPARE(d.lblNet->text(), QStringLiteral("169.60"));
        QCOMPARE(d.lblDiscount->text(), QStringLiteral("42.40"));

        // Type B takes type A off and its lists back to their first rate.
        d.chkTypeB->click();
        QVERIFY(!d.chkTypeA->isChecked());
        QVERIFY(!d.TypeA->isEnabled());
        QCOMPARE(d.cmbA->currentIndex(), 0);
        QVERIFY(d.TypeB->isEnabled());
        // Changing the type restores the full amount at once, before any rate of type B is
        // applied, so the two types do not add up on a line.
        QCOMPARE(*h.lines.line(1).amount, 112.0);
        QCOMPARE(h.grid().flexMSEntry()->TextMatrix(1, 9), QString());
        QCOMPARE(d.lblNet->text(), QStringLiteral("212.00"));
        QCOMPARE(d.lblDiscount->text(), QStringLiteral("0.00"));
        d.cmbB1->setCurrentIndex(1);  // 10%
        d.cmbB2->setCurrentIndex(0);  // 5%
        d.cmdApplyB->click();
        // The two rates are taken one after the other: 100 less 10% is 90, and 90 less 5% is
        // 85.50. The discount is therefore 14.50 and not the 15.00 that adding the rates would
        // give.
        QCOMPARE(*h.lines.line(2).amount, 85.50);
        QCOMPARE(*h.lines.line(2).discount, 14.50);

        // Clearing the box takes the discounts off.
        d.chkTypeB->click();
        QVERIFY(!d.TypeB->isEnabled());
        QVERIFY(!d.cmdApplyB->isEnabled());
        // Unticking goes back to the gross amount and also lowers the line's discount flag. The
        // lists return to their first rate, so a later tick does not start from an old choice.
        QCOMPARE(*h.lines.line(2).amount, 100.0);
        QVERIFY(!h.lines.line(2).discounted);
        QCOMPARE(d.cmbB1->currentIndex(), 0);
    }

    // A percentage pasted into the discount box keeps to what the box takes
    // typed, digits and a point; what it refuses is told and the box keeps
    // its text.
    void percentBoxPaste_data() {
        QTest::addColumn<PasteWay>("way");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("message");
        // The common part of the refusals. Before it stands the pasted text in quotes, and after
        // it the first character that was refused, such as the comma in "1,5".
        const QString notDigit = QStringLiteral(
            " was not pasted: a figure takes only the digits 0 to 9 and one decimal point, not ");
        // The rows spread the ways of pasting over the cases: Ctrl+V, menu, drop and Shift+Insert.
        // A refused text is refused as a whole: "10%" leaves the box empty and does not put a 10
        // in it.
        QTest::newRow("12.5") << PasteWay::CtrlV << "12.5"
                              << "12.5" << QString();
        QTest::newRow("PHP 12") << PasteWay::CtrlV << "PHP 12"
                                << ""
                                << "\"PHP 12\"" + notDigit + "\"P\".";
        QTest::newRow("1,5") << PasteWay::Menu << "1,5"
                             << ""
                             << "\"1,5\"" + notDigit + "\",\".";
        QTest::newRow("&H64") << PasteWay::Drop << "&H64"
                              << ""
                              << "\"&H64\"" + notDigit + "\"&\".";
        QTest::newRow("10%") << PasteWay::ShiftInsert << "10%"
                             << ""
                             << "\"10%\"" + notDigit + "\"%\".";
    }
    void percentBoxPaste() {
        QFETCH(PasteWay, way);
        QFETCH(QString, pasted);
        QFETCH(QString, kept);
        QFETCH(QString, message);
        OutPatientHost& h = OutPatientHost::instance();
        open(ChargeScreen::OutPatient);
        QLineEdit* box = h.discount->controls().txtDiscount;
        // The box is cleared first, so an empty text afterwards means that nothing was pasted and
        // not that an earlier value was lost.
        box->clear();
        Messages m;
        if (!message.isEmpty()) m.expect(message, ui::vbExclamation, QStringLiteral("MESSAGE"));
        paste(box, pasted, way);
        VERIFY_MESSAGES(m);
        QCOMPARE(box->text(), kept);
    }

    // Typed, the box takes the digits and one decimal point.  Leaving it
    // with a text that is no per cent from none to 100 is refused in words
    // naming it, and the focus stays, before a line is priced at it.
    void percentBoxTyped_data() {
        // Two checks are at work, one at each key and one on leaving. The first drops characters,
        // so "-12,5" becomes 125; the second then judges the figure that is left and refuses 125
        // as above 100.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("refusal");  // empty: the box is left
        QTest::addColumn<double>("percent");   // what the lines are priced at once it is left
        // Puts the name of the figure in front of the reason, so each row spells out only the part
        // that differs.
        const auto refused = [](const char* why) {
            return QStringLiteral("The discount percentage cannot be saved: ") + QLatin1String(why);
        };
        const QString none;
        QTest::newRow("letters, a sign, a second point") << "1a0%.5."
                                                         << "10.5" << none << 10.5;
        QTest::newRow("-12,5: 125") << "-12,5"
                                    << "125" << refused("125 is more than it may be (at most 100).") << 0.0;
        QTest::newRow("&H64: 64") << "&H64"
                                  << "64" << none << 64.0;
        QTest::newRow("1e3: 13") << "1e3"
                                 << "13" << none << 13.0;
        QTest::newRow("100") << "100"
                             << "100" << none << 100.0;
        // Just above the limit, next to the row for 100, which is accepted. The pair fixes that
        // the limit itself is included and that the decimals count.
        QTest::newRow("100.01") << "100.01"
                                << "100.01" << refused("100.01 is more than it may be (at most 100).") << 0.0;
        QTest::newRow("150") << "150"
                             << "150" << refused("150 is more than it may be (at most 100).") << 0.0;
        // A point is accepted as a key, since ".5" and "12." are good figures, so that it means
        // nothing alone can be told only when the box is left.
        QTest::newRow("a point alone") << "."
                                       << "." << refused("\".\" is not a figure.") << 0.0;
        QTest::newRow(".5") << ".5"
                            << ".5" << none << 0.5;
        QTest::newRow("12.") << "12."
                             << "12." << none << 12.0;
        // An empty box is no mistake: it can be left and counts as 0 per cent.
        QTest::newRow("nothing") << ""
                                 << "" << none << 0.0;
    }
    void percentBoxTyped() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, refusal);
        QFETCH(double, percent);
        OutPatientHost& h = OutPatientHost::instance();
        open(ChargeScreen::OutPatient);
        QLineEdit* box = h.discount->controls().txtDiscount;
        box->clear();
        box->setFocus();
        settle();
        type(typed);
        QCOMPARE(box->text(), shown);
        Messages m;
        if (!refusal.isEmpty()) m.expect(refusal, ui::vbExclamation, QStringLiteral("MESSAGE"));
        // Moving the focus is what starts the check, so the refusal has to be expected before this
        // line.
        h.txtDocCode->setFocus();
        settle();
        VERIFY_MESSAGES(m);
        if (!refusal.isEmpty()) {
            // After a refusal the focus is back in the box. The test ends here, so the 0.0 given
            // for such rows is not compared with anything.
            QCOMPARE(focusName(), QStringLiteral("txtDiscount"));
            return;
        }
        QCOMPARE(focusName(), QStringLiteral("txtDocCode"));
        QCOMPARE(h.discount->percent(), percent);
    }

    void percentBox() {
        OutPatientHost& h = OutPatientHost::instance();
        posting::EntryForm& f = open(ChargeScreen::OutPatient);
        const posting::EntryDiscount::Controls& d = h.discount->controls();
        // The labels are worked out from the lines shown.
        h.lines.line(1) = complete(QStringLiteral("1001"), 1, 156.25);
        h.grid().refresh();
        // Brings the labels up to date for a gross of 156.25 before a percentage is set, which
        // gives the later figures a known start.
        h.discount->showPercentTotals(156.25);
        QCOMPARE(d.lblGross->text(), QStringLiteral(" 156.25"));
        d.txtDiscount->setFocus();
        settle();
        // Set from code, so the filter on typed keys is not involved; the box needs the focus
        // first, because leaving it is what makes the labels follow.
        d.txtDiscount->setText(QStringLiteral("10"));
        h.txtDocCode->setFocus();
        settle();
        QCOMPARE(focusName(), QStringLiteral("txtDocCode"));
        // 10% of 156.25 is 15.625, shown as 15.63. The net is 140.62, so the two shown figures add
        // up to the gross to the cent; rounding each by itself could give 140.63.
        QCOMPARE(d.lblDiscount->text(), QStringLiteral(" 15.63"));
        QCOMPARE(d.lblNet->text(), QStringLiteral(" 140.62"));
        d.txtDiscount->setText(QStringLiteral("100"));
        d.txtDiscount->setFocus();
        settle();
        h.txtDocCode->setFocus();
        settle();
        QCOMPARE(focusName(), QStringLiteral("txtDocCode"));
        // The full 100 per cent is allowed and brings the net to zero, without a refusal on the
        // way out of the box.
        QCOMPARE(d.lblNet->text(), QStringLiteral(" 0.00"));
        // Enter goes to the grid.
        d.txtDiscount->setFocus();
        settle();
        press(Qt::Key_Return);
        // Either is right, since the grid may open its editor as soon as it gets the focus. What
        // matters is that Enter left the box and did not close the form.
        QVERIFY(focusName() == QLatin1String("flexMSEntry") || focusName() == QLatin1String("txtEntry"));
        QVERIFY(f.isLoaded());
    }
};

// The .moc file included after this is needed because the Q_OBJECT class is defined in a .cpp file
// and has no header through which its generated code could be built separately.
PHARMACY_TEST_MAIN(TestEntryGrid)
#include "tst_entrygrid.moc"
