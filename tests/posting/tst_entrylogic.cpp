// The entry grid's rules without a widget: which cells take the editor,
// where the moves lead, the characters each column keeps, the spinner, the
// row checks and totals of the charge lines, the price override's rules and
// the discount types A and B.

#include <QTest>

#include "posting/ChargeLine.h"
#include "posting/DiscountTypes.h"
#include "posting/EntryLayout.h"
#include "posting/EntryShellRules.h"

using namespace posting;

// Checks the charge-entry rules as plain functions and values, with no widget. Most checks come in
// pairs: a slot ending in _data fills a table, and Qt Test runs the slot of the same name once for
// each row, which fetches the values by column name and compares. The slots share no state, as
// they build their own layouts and lines. These three declarations let the types travel through
// the tables, which hold their values as QVariant, so they must stand at global scope ahead of the
// first addColumn that uses them.
Q_DECLARE_METATYPE(posting::ChargeScreen)
Q_DECLARE_METATYPE(posting::KeyFilter)
Q_DECLARE_METATYPE(posting::ChargeLine)

namespace {

// Sets the undiscounted amount equal to the amount, so the line starts out as one without a
// discount. A 0 passed here is stored as a real zero, not as an empty figure; the fields not set
// here stay at their defaults.
ChargeLine item(const QString& code, const QString& dosage, double quantity, double amount) {
    ChargeLine l;
    l.code = code;
    l.dosage = dosage;
    l.quantity = quantity;
    l.amount = amount;
    l.grossAmount = amount;
    return l;
}

}  // namespace

class TestEntryLogic : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // ---- The two manual-posting layouts.

    void exemptColumns_data() {
        // The column names and types must match the QFETCH lines of the test slot, since a wrong
        // name or type shows only when the test runs.
        QTest::addColumn<ChargeScreen>("screen");
        QTest::addColumn<QList<int>>("editable");
        // Hidden working columns count as exempt; so does a column past the
        // tables.
        QTest::newRow("out-patient") << ChargeScreen::OutPatient << QList<int>{1, 3, 4, 7};
        // Column 0 is open on this screen but exempt on the out-patient one, so the moves must be
        // told separately not to stop there.
        QTest::newRow("in-patient") << ChargeScreen::InPatient << QList<int>{0, 1, 3, 4, 7};
    }
    void exemptColumns() {
        QFETCH(ChargeScreen, screen);
        QFETCH(QList<int>, editable);
        const EntryLayout l = ChargeLayout(screen);
        QCOMPARE(l.cols(), screen == ChargeScreen::OutPatient ? 16 : 15);
        QList<int> open;
        // Runs from one before the first column to one past the last, so for 16 columns it asks
        // about -1 to 16. Both ends must come back exempt, or the editor could open outside the
        // grid.
        for (int c = -1; c <= l.cols(); ++c)
            if (!l.isExempt(c)) open << c;
        QCOMPARE(open, editable);
        QCOMPARE(l.editorOf(1), EditorKind::LookupButton);
        QCOMPARE(l.editorOf(3), EditorKind::LookupButton);
        QCOMPARE(l.editorOf(4), EditorKind::Spinner);
        QCOMPARE(l.editorOf(7), EditorKind::Plain);
        // In PastedText a maximum length of 0 means no limit, not that nothing fits.
        QCOMPARE((QList<int>{l.maxLengthOf(1), l.maxLengthOf(3), l.maxLengthOf(4), l.maxLengthOf(7)}),
                 (QList<int>{20, 8, 5, 0}));
        QCOMPARE(l.filterOf(4), KeyFilter::Number);
        // Column 6 is exempt here but still carries a figure's filter, which comes into use once a
        // layout opens the column, as otherLayouts does.
        QCOMPARE(l.filterOf(6), KeyFilter::Number);
        QCOMPARE(l.filterOf(1), KeyFilter::Text);
    }

    void widths_data() {
        QTest::addColumn<ChargeScreen>("screen");
        QTest::addColumn<QList<int>>("widths");
        // A grid 16000 twips wide: W = 1000.
        QTest::newRow("out-patient") << ChargeScreen::OutPatient
                                     << QList<int>{400, 1400, 5000, 2000, 2000, 2000, 2000, 5000,
                                                   0,   0,    0,    0,    0,    0,    500,  500};
        QTest::newRow("in-patient") << ChargeScreen::InPatient
                                    << QList<int>{400, 1400, 5000, 2000, 2000, 2000, 2000, 5000,
                                                  0,   0,    500,  500,  0,    500,  500};
    }
    void widths() {
        QFETCH(ChargeScreen, screen);
        QFETCH(QList<int>, widths);
        const EntryLayout l = ChargeLayout(screen);
        QList<int> got;
        // A column keeps its width as a rule on the grid's whole width and works it out on
        // request. Comparing whole lists also catches a column too many or too few.
        for (const EntryColumn& c : l.columns) got << c.width.of(16000);
        QCOMPARE(got, widths);
    }

    // ---- Moves (the cell a key leads to).

    void moves_data() {
        QTest::addColumn<QString>("move");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("toRow");
        QTest::addColumn<int>("toCol");
        QTest::newRow("next over the exempt description") << "next" << 1 << 1 << 1 << 3;
        QTest::newRow("next dosage to quantity") << "next" << 1 << 3 << 1 << 4;
        // Column 7 is open too, yet the move does not go there. The wrap follows the layout's last
        // edit column, not the last open one, so remarks are reached by other means than this
        // move.
        QTest::newRow("next from quantity to the next line") << "next" << 5 << 4 << 6 << 1;
        QTest::newRow("next from remarks to the next line") << "next" << 5 << 7 << 6 << 1;
        QTest::newRow("next on the last line stays on it") << "next" << 30 << 4 << 30 << 1;
        QTest::newRow("next from the exempt amount") << "next" << 2 << 6 << 3 << 1;
        QTest::newRow("previous over the description") << "prev" << 1 << 3 << 1 << 1;
        // Holds on the in-patient screen as well, where column 0 is open: the move back stops at
        // the layout's home column, which otherLayouts moves to 0.
        QTest::newRow("previous on the code stays") << "prev" << 1 << 1 << 1 << 1;
        QTest::newRow("previous from remarks skips stock and amount") << "prev" << 1 << 7 << 1 << 4;
        // Up and down keep the column and hold the row between 1 and the last line, so at either
        // edge the cell stays as it is.
        QTest::newRow("up on the first line") << "up" << 1 << 3 << 1 << 3;
        QTest::newRow("up") << "up" << 9 << 3 << 8 << 3;
        QTest::newRow("down on the last line") << "down" << 30 << 4 << 30 << 4;
        QTest::newRow("down") << "down" << 29 << 4 << 30 << 4;
    }
    void moves() {
        QFETCH(QString, move);
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(int, toRow);
        QFETCH(int, toCol);
        // One table serves both screens, so a change to either layout that shifts a move fails
        // here.
        for (ChargeScreen s : {ChargeScreen::OutPatient, ChargeScreen::InPatient}) {
            const EntryLayout l = ChargeLayout(s);
            Cell got;
            if (move == "next") got = NextCell(l, {row, col});
            if (move == "prev") got = PreviousCell(l, {row, col});
            // RowUp needs no layout because the first line is 1 on both screens, while RowDown has
            // to ask the layout for its last line.
            if (move == "up") got = {RowUp(row), col};
            if (move == "down") got = {RowDown(l, row), col};
            QCOMPARE(got, (Cell{toRow, toCol}));
        }
    }

    // Layouts of the later screens: the wrap column, Home down to column 0,
    // nine lines a page.
    void otherLayouts() {
        EntryLayout l = ChargeLayout(ChargeScreen::OutPatient);
        // Both changes are needed to make column 6 a stop: it must be open, and the wrap must come
        // after it. From 4 the move then passes the exempt column 5 and lands on 6.
        l.lastEditColumn = 6;
        l.columns[6].exempt = false;
        QCOMPARE(NextCell(l, {1, 4}), (Cell{1, 6}));
        QCOMPARE(NextCell(l, {1, 6}), (Cell{2, 1}));
        // A figure the program works out (no key, no button) is passed by
        // to the next line; a cell filled by its button is not.
        EntryLayout worked = l;
        worked.columns[6].filter = KeyFilter::Locked;
        QCOMPARE(NextCell(worked, {1, 4}), (Cell{2, 1}));
        QCOMPARE(NextCell(worked, {30, 4}), (Cell{30, 1}));
        // The filter is still locked, but the user can act on the button, so the cell becomes a
        // stop again.
        worked.columns[6].editor = EditorKind::LookupButton;
        QCOMPARE(NextCell(worked, {1, 4}), (Cell{1, 6}));
        // The home column and the open cell work together: with both set, the move back from
        // column 1 reaches 0 instead of staying.
        l.homeStopColumn = 0;
        l.columns[0].exempt = false;
        QCOMPARE(PreviousCell(l, {1, 1}), (Cell{1, 0}));
        // A page moves by exactly this many lines: 10 - 9 = 1 and 21 + 9 = 30 land right on the
        // first and last lines, while 11 and 20 end one line short of them.
        l.pageRows = 9;
        QCOMPARE(PageUpRow(l, 10), 1);
        QCOMPARE(PageUpRow(l, 11), 2);
        QCOMPARE(PageDownRow(l, 21), 30);
        QCOMPARE(PageDownRow(l, 20), 29);
    }

    // ---- What the editor keeps of a typed character.

    void editorChars_data() {
        QTest::addColumn<KeyFilter>("filter");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("code upper-cased") << KeyFilter::Text << "amox-500 tab"
                                          << "AMOX-500 TAB";
        QTest::newRow("quantity drops letters and marks") << KeyFilter::Number << "1a2!%&'(\"5"
                                                          << "125";
        QTest::newRow("quantity 12.5") << KeyFilter::Number << "12.5"
                                       << "12.5";
        // Typing drops just the extra stop and keeps what follows, so 1.2.5 ends as 1.25. A paste
        // with a second point is refused whole instead.
        QTest::newRow("a second full stop drops") << KeyFilter::Number << "1.2.5"
                                                  << "1.25";
        // The second character is an Arabic-Indic three, which Unicode counts as a digit. The
        // filter must therefore compare with 0 to 9 and not ask whether the character is a digit.
        QTest::newRow("no other digits") << KeyFilter::Number << QString::fromUtf8("1\u0663") << "1";
        QTest::newRow("locked keeps nothing") << KeyFilter::Locked << "AB12"
                                              << "";
    }
    void editorChars() {
        QFETCH(KeyFilter, filter);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QString text;
        // Each character is judged against what has been kept so far, as in a real editor; without
        // the growing text the rule on a second full stop could not work. An empty result means
        // the character is dropped.
        for (QChar ch : typed)
            if (const std::optional<QChar> c = EditorChar(filter, ch, text)) text += *c;
        QCOMPARE(text, kept);
    }

    // The third argument of EditorChar is the text that will remain, so a caller must leave the
    // selected part out of it. Passing the whole text would wrongly refuse a stop typed over the
    // old one.
    void fullStopReplacesSelection() {
        // "12.5" with ".5" selected: the text beside the selection has no
        // full stop, so a new one is kept.
        QCOMPARE(EditorChar(KeyFilter::Number, QLatin1Char('.'), QStringLiteral("12")).value_or(QChar()),
                 QLatin1Char('.'));
        QVERIFY(!EditorChar(KeyFilter::Number, QLatin1Char('.'), QStringLiteral("12.5")));
    }

    // A paste keeps to the rules of typed keys, and what they refuse is
    // refused in words, never read as another figure: "1,000.00" grouped in
    // threes is one thousand, any other comma, a sign, a currency, a blank,
    // "&H" or a second point is named; a text too long is refused rather
    // than cut.
    void pastedText_data() {
        // The text beside is what stays in the cell around the paste; it counts towards the length
        // and the decimal point. A refusal goes with an empty taken text, so a refused paste
        // leaves nothing to insert.
        QTest::addColumn<KeyFilter>("filter");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("beside");
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<QString>("taken");
        QTest::addColumn<QString>("refusal");
        const KeyFilter n = KeyFilter::Number;
        const QString notDigit = QStringLiteral(
            " was not pasted: a figure takes only the digits 0 to 9 and one decimal point, not ");
        QTest::newRow("digits") << n << "12"
                                << "" << 5 << "12"
                                << "";
        QTest::newRow("a fraction") << n << "2.5"
                                    << "" << 5 << "2.5"
                                    << "";
        // Blanks and line ends around the figure are trimmed before the check, since a copied cell
        // brings them along. The same characters inside the text are refused.
        QTest::newRow("a spreadsheet cell") << n << " 7\r\n"
                                            << "" << 5 << "7"
                                            << "";
        QTest::newRow("grouped thousands") << n << "1,000.00"
                                           << "" << 0 << "1000.00"
                                           << "";
        QTest::newRow("grouped billions") << n << "9,999,999,999.99"
                                          << "" << 0 << "9999999999.99"
                                          << "";
        // The length is measured after the grouping commas are gone: 1000.00 has 7 characters,
        // still more than 5. The message quotes the text as it was pasted.
        QTest::newRow("grouped, too long for a quantity")
            << n << "1,000.00"
            << "" << 5 << ""
            << "\"1,000.00\" was not pasted: at most 5 characters fit here.";
        QTest::newRow("ten digits into a quantity")
            << n << "9,999,999,999.99"
            << "" << 5 << ""
            << "\"9,999,999,999.99\" was not pasted: at most 5 characters fit here.";
        // Three characters pasted beside three that stay make 6, one more than fits, though the
        // paste alone would fit.
        QTest::newRow("too long with what stays") << n << "123"
                                                  << "456" << 5 << ""
                                                  << "\"123\" was not pasted: at most 5 characters fit here.";
        QTest::newRow("a comma not grouping") << n << "1,5"
                                              << "" << 5 << ""
                                              << "\"1,5\"" + notDigit + "\",\".";
        QTest::newRow("a group of two") << n << "1,00"
                                        << "" << 5 << ""
                                        << "\"1,00\"" + notDigit + "\",\".";
        // The message names the first character that does not belong, here the P and not the blank
        // further on.
        QTest::newRow("a currency") << n << "PHP 12.50"
                                    << "" << 0 << ""
                                    << "\"PHP 12.50\"" + notDigit + "\"P\".";
        // A blank or a tab is named in words, because it could not be seen between quotation
        // marks.
        QTest::newRow("a blank inside") << n << "12 50"
                                        << "" << 0 << ""
                                        << "\"12 50\"" + notDigit + "a blank.";
        QTest::newRow("hexadecimal") << n << "&H7FFFFFFF"
                                     << "" << 0 << ""
                                     << "\"&H7FFFFFFF\"" + notDigit + "\"&\".";
        QTest::newRow("a sign") << n << "-5"
                                << "" << 5 << ""
                                << "\"-5\"" + notDigit + "\"-\".";
        QTest::newRow("an exponent") << n << "1e3"
                                     << "" << 5 << ""
                                     << "\"1e3\"" + notDigit + "\"e\".";
        QTest::newRow("a tab between cells") << n << "2\t5"
                                             << "" << 5 << ""
                                             << "\"2\t5\"" + notDigit + "a tab.";
        QTest::newRow("a second point") << n << "1.2.3"
                                        << "" << 5 << ""
                                        << "\"1.2.3\" was not pasted: a figure takes one decimal point only.";
        // The paste and the remaining text hold one point each, so only the two taken together
        // break the rule.
        QTest::newRow("a point beside a point")
            << n << ".5"
            << "1." << 5 << ""
            << "\".5\" was not pasted: a figure takes one decimal point only.";
        // After trimming nothing is left, which is neither a figure nor a fault: the text and the
        // refusal are both empty, and a caller must be ready for that.
        QTest::newRow("nothing") << n << " "
                                 << "" << 5 << ""
                                 << "";
        QTest::newRow("a code, upper-cased") << KeyFilter::Text << "amox500"
                                             << "" << 20 << "AMOX500"
                                             << "";
        QTest::newRow("a code with a line break")
            << KeyFilter::Text << "AMOX\n500"
            << "" << 20 << ""
            << "\"AMOX\n500\" was not pasted: a line break cannot be typed here.";
        // The cell itself is the reason for the refusal, so figures that would pass elsewhere are
        // turned down as well.
        QTest::newRow("a locked cell") << KeyFilter::Locked << "12"
                                       << "" << 0 << ""
                                       << "\"12\" was not pasted: nothing can be typed here.";
    }
    void pastedText() {
        QFETCH(KeyFilter, filter);
        QFETCH(QString, pasted);
        QFETCH(QString, beside);
        QFETCH(int, maxLength);
        QFETCH(QString, taken);
        QFETCH(QString, refusal);
        const PastedEntry p = PastedText(filter, pasted, beside, maxLength);
        // The refusal is compared first because a failed QCOMPARE ends the test, and the message
        // tells more than a missing text.
        QCOMPARE(p.refusal, refusal);
        QCOMPARE(p.text, taken);
    }

    // ---- The spinner.

    void spinner_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("up");
        QTest::addColumn<QString>("down");
        // An empty cell counts as 0, so up gives 1. Down has nowhere to go and leaves it empty
        // rather than writing a 0.
        QTest::newRow("empty") << ""
                               << "1"
                               << "";
        QTest::newRow("zero stays at the bottom") << "0"
                                                  << "1"
                                                  << "0";
        QTest::newRow("whole") << "12"
                               << "13"
                               << "11";
        // Only up rounds, with halves going to the even number: 2.5 becomes 2, then 3. Down takes
        // 1 off the figure as it stands, giving 1.5.
        QTest::newRow("halves to even") << "2.5"
                                        << "3"
                                        << "1.5";
        // Here the even neighbour lies above: 3.5 becomes 4, then 5, while down still gives 2.5.
        QTest::newRow("three and a half") << "3.5"
                                          << "5"
                                          << "2.5";
        QTest::newRow("leading number") << "7 tabs"
                                        << "8"
                                        << "6";
        QTest::newRow("top of the range") << "32767"
                                          << "32767"
                                          << "32766";
        // Past 32767 neither direction acts, so down does not bring the figure back into the
        // range.
        QTest::newRow("beyond the range") << "40000"
                                          << "40000"
                                          << "40000";
    }
    void spinner() {
        QFETCH(QString, text);
        QFETCH(QString, up);
        QFETCH(QString, down);
        // An empty result means no change, so the old text stands in for it. The table therefore
        // cannot tell "no change" from the same text given back.
        QCOMPARE(SpinUp(text).value_or(text), up);
        QCOMPARE(SpinDown(text).value_or(text), down);
    }

    // ---- Row checks and totals.

    void rowChecks_data() {
        QTest::addColumn<ChargeLine>("line");
        QTest::addColumn<bool>("blank");
        QTest::addColumn<bool>("canSave");
        // A line is blank only when nothing at all is set in it, hidden values and the saved mark
        // included. Otherwise a line with leftover working values would pass for a free one.
        ChargeLine hiddenOnly;
        hiddenOnly.stockChoice = QStringLiteral("Proceed With Transaction");
        ChargeLine posted;
        posted.posted = true;
        QTest::newRow("empty") << ChargeLine{} << true << false;
        QTest::newRow("working value only") << hiddenOnly << false << false;
        QTest::newRow("saved mark only") << posted << false << false;
        QTest::newRow("complete") << item("1001", "TID", 2, 25) << false << true;
        // A dosage of blanks counts as missing, just as a quantity or an amount of 0 does further
        // down.
        QTest::newRow("no dosage") << item("1001", " ", 2, 25) << false << false;
        QTest::newRow("no code") << item("", "TID", 2, 25) << false << false;
        QTest::newRow("quantity 0") << item("1001", "TID", 0, 25) << false << false;
        QTest::newRow("amount 0") << item("1001", "TID", 2, 0) << false << false;
    }
    void rowChecks() {
        QFETCH(ChargeLine, line);
        QFETCH(bool, blank);
        QFETCH(bool, canSave);
        for (ChargeScreen s : {ChargeScreen::OutPatient, ChargeScreen::InPatient}) {
            ChargeLines lines = MakeChargeLines(s);
            // Lines are numbered from 1, and line() gives a reference, so the assignment changes
            // the grid's own line.
            lines.line(3) = line;
            QCOMPARE(lines.BlankRow(3), blank);
            QCOMPARE(lines.CanSaveRow(3), canSave);
            QCOMPARE(lines.CanSave(), canSave);
            // Clearing must also reset the hidden values and the saved mark, or those two rows of
            // the table would still not be blank here.
            lines.clearLine(3);
            QVERIFY(lines.BlankRow(3));
        }
    }

    // Removing a line through the interface a screen's shell holds: the
    // lines below move up with every working value, the last line comes
    // back empty, and a row outside the lines changes nothing.
    void removeLineMovesTheRestUp() {
        ChargeLines lines = MakeChargeLines(ChargeScreen::OutPatient, 4);
        for (int r = 1; r <= 4; ++r) {
            // Code, quantity, amount and choice all carry the line number, so a line that moved
            // only in part would show.
            lines.line(r) = item(QStringLiteral("C%1").arg(r), QStringLiteral("TID"), r, 10 * r);
            lines.line(r).stockChoice = QStringLiteral("choice %1").arg(r);
        }
        EntryLines& shown = lines;
        // From C1, C2, C3, C4 the lines become C1, C3, C4 and an empty one; the number of lines
        // stays 4.
        shown.removeLine(2);
        QCOMPARE(lines.line(1).code, QStringLiteral("C1"));
        QCOMPARE(lines.line(2).code, QStringLiteral("C3"));
        QCOMPARE(lines.line(2).stockChoice, QStringLiteral("choice 3"));
        QCOMPARE(lines.line(3).code, QStringLiteral("C4"));
        QVERIFY(shown.BlankRow(4));
        QCOMPARE(shown.lineCount(), 4);
        shown.removeLine(0);
        shown.removeLine(5);
        QCOMPARE(lines.line(1).code, QStringLiteral("C1"));
        QCOMPARE(lines.line(3).code, QStringLiteral("C4"));
        // The last line has nothing below it to move up, so it is only emptied and the count
        // holds.
        shown.removeLine(4);
        QCOMPARE(shown.lineCount(), 4);
    }

    void cellTexts() {
        ChargeLines out = MakeChargeLines(ChargeScreen::OutPatient);
        ChargeLine& l = out.line(1);
        // The assignment replaces the whole line, so the other fields have to be set after it.
        l = item("1001", "TID", 12.5, 156.25);
        l.stock = 40;
        l.unitPrice = 12.5;
        l.discounted = true;
        l.discount = 31.25;
        l.grossAmount = 187.5;
        l.fixedCharge = 0;
        l.posted = true;
        QStringList texts;
        // Starts at 1, so column 0 is not compared. The list shows how the fields print: the
        // undiscounted amount with two decimals (187.50), the unit price as short as it goes
        // (12.5), a fixed charge of 0 as "0" and unset fields as empty text.
        for (int c = 1; c < out.columnCount(); ++c) texts << out.cellText(1, c);
        QCOMPARE(texts, (QStringList{"1001", "", "TID", "12.5", "40", "156.25", "", "12.5", "*", "31.25",
                                     "187.50", "", "", "0", "P"}));
        ChargeLines in = MakeChargeLines(ChargeScreen::InPatient);
        in.line(1) = l;
        in.line(1).secondPrice = 13;
        in.line(1).markUpIn = 30;
        // Columns 9 and 10 hold other values on this screen than on the out-patient one, where
        // they show the discount mark and the discount. The posted mark is in the last column of
        // both, 14 here and 15 there.
        QCOMPARE(in.cellText(1, 9), QStringLiteral("13"));
        QCOMPARE(in.cellText(1, 10), QStringLiteral("30"));
        QCOMPARE(in.cellText(1, 14), QStringLiteral("P"));
        QCOMPARE(in.columnCount(), 15);
    }

    void totals_data() {
        QTest::addColumn<QList<double>>("amounts");  // < 0: an empty amount
        QTest::addColumn<QString>("total");
        QTest::newRow("empty grid") << QList<double>{} << "0.00";
        QTest::newRow("12.50 and 7.5") << QList<double>{12.5, 7.5} << "20.00";
        QTest::newRow("empty amounts count 0") << QList<double>{-1, 3.1, -1} << "3.10";
        QTest::newRow("no grouping") << QList<double>{1234567.5} << "1234567.50";
        // The cells held two decimals each; their sum has no float residue.
        QTest::newRow("tenths add exactly") << QList<double>{0.1, 0.2, 0.3, 0.4, 0.005} << "1.01";
    }
    // Amounts below 0 are skipped, which leaves those lines with no amount at all instead of a
    // negative one. In the tenths row the half cent goes up: 1.00 and 0.005 give 1.01.
    void totals() {
        QFETCH(QList<double>, amounts);
        QFETCH(QString, total);
        QList<ChargeLine> lines(30);
        for (int i = 0; i < amounts.size(); ++i)
            if (amounts[i] >= 0) lines[i].amount = amounts[i];
        QCOMPARE(TotalCharges(lines), total);
    }

    // ---- The price override.

    void priceOverrideAllowed_data() {
        QTest::addColumn<QString>("client");
        QTest::addColumn<bool>("setting");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("setting on") << "XEF" << true << "1001" << true;
        QTest::newRow("setting off") << "XEF" << false << "1001" << false;
        // For this client the item code decides and the setting is ignored: 14004 is allowed with
        // the setting off, and another item is refused with it on.
        QTest::newRow("NQBTZ item 14004") << "NQBTZ" << false << "14004" << true;
        QTest::newRow("NQBTZ other item") << "NQBTZ" << true << "1001" << false;
    }
    void priceOverrideAllowed() {
        QFETCH(QString, client);
        QFETCH(bool, setting);
        QFETCH(QString, code);
        QFETCH(bool, allowed);
        QCOMPARE(PriceOverrideAllowed(client, setting, code), allowed);
    }

    void priceOverrideOfALine() {
        ChargeLine l = item("1001", "TID", 2.5, 31.25);
        l.unitPrice = 12.5;
        l.referencePrice = 11;
        l.secondPrice = 13;
        // The old price comes from a different field on each screen: the reference price, 11, for
        // out-patients and the second price, 13, for in-patients. value() throws on an empty
        // result, so a missing override fails the test instead of being read.
        const PriceOverride out = ChargePriceOverride(l, ChargeScreen::OutPatient).value();
        QCOMPARE(out.quantity, 2.5);  // not rounded to a whole number
        QCOMPARE(out.oldPrice, 11.0);
        QCOMPARE(out.unitPrice, 12.5);
        QCOMPARE(out.amount, 31.25);
        QCOMPARE(ChargePriceOverride(l, ChargeScreen::InPatient)->oldPrice, 13.0);

        // A figure missing: the override leaves the line alone.
        ChargeLine noQuantity = l;
        noQuantity.quantity.reset();
        QVERIFY(!ChargePriceOverride(noQuantity, ChargeScreen::OutPatient));
        ChargeLine noOldPrice = l;
        noOldPrice.referencePrice.reset();
        QVERIFY(!ChargePriceOverride(noOldPrice, ChargeScreen::OutPatient));
        // The same line still gives an override here, because this screen does not read the
        // reference price.
        QVERIFY(ChargePriceOverride(noOldPrice, ChargeScreen::InPatient));

        // The price is rounded to two decimals, 14.004 to 14.00, but the amount is stored as
        // given. It is not worked out again from the rounded price, which would make 2.5 x 14.00 =
        // 35.00.
        ApplyChargePriceOverride(l, ChargeScreen::OutPatient, 14.004, 35.01);
        QCOMPARE(*l.unitPrice, 14.0);
        QCOMPARE(*l.amount, 35.01);
        QCOMPARE(*l.grossAmount, 35.01);
        ChargeLine in = item("1001", "TID", 2, 25);
        ApplyChargePriceOverride(in, ChargeScreen::InPatient, 15, 30);
        QCOMPARE(*in.amount, 30.0);
        QCOMPARE(*in.grossAmount, 25.0);  // no discount base on the in-patient screen
    }

    void vipColours() {
        quint32 c = 0xC0C0FF;
        QList<quint32> seen;
        // Each result is fed back in, so five steps go once round the four colours and show the
        // start of the next round.
        for (int i = 0; i < 5; ++i) seen << (c = NextVipColour(c));
        QCOMPARE(seen, (QList<quint32>{0xFF, 0xC0, 0x80, 0xC0C0FF, 0xFF}));
        // A colour outside the cycle leads to its starting colour, so any odd value falls back
        // into step.
        QCOMPARE(NextVipColour(0x123456), 0xC0C0FFu);
    }

    // ---- Discount types A and B.

    void discounts_data() {
        QTest::addColumn<bool>("typeA");
        QTest::addColumn<QList<double>>("rates");  // A: {rate}; B: {first, second}
        QTest::addColumn<double>("gross");
        QTest::addColumn<double>("discount");
        QTest::addColumn<double>("amount");
        // The size of a type A rate decides how it is read: 20 is a percentage, 112 x 0.20 =
        // 22.40, while the 1.12 and 10 below are divisors, 112 / 1.12 = 100 and 112 / 10 = 11.20.
        QTest::newRow("A 20 per cent") << true << QList<double>{20} << 112.0 << 22.40 << 89.60;
        QTest::newRow("A divisor 1.12") << true << QList<double>{1.12} << 112.0 << 12.00 << 100.00;
        QTest::newRow("A divisor 10") << true << QList<double>{10} << 112.0 << 100.80 << 11.20;
        // A rate of 0 must be caught before it is used as a divisor.
        QTest::newRow("A rate 0 gives none") << true << QList<double>{0} << 112.0 << 0.0 << 112.0;
        // 10 / 1.12 is 8.9286, so the discount 1.0714 is rounded to 1.07 and the amount is 10 -
        // 1.07 = 8.93. The two always add up to the gross amount that way.
        QTest::newRow("A rounds the discount") << true << QList<double>{1.12} << 10.0 << 1.07 << 8.93;
        // The second rate works on what the first leaves: 10 off 100, then 5 per cent of 90 =
        // 4.50, together 14.50 and not 15.
        QTest::newRow("B 10 then 5") << false << QList<double>{10, 5} << 100.0 << 14.50 << 85.50;
        // The second rate is first rounded to a whole number, halves to even: 2.5 counts as 2, so
        // 2 per cent of 90 = 1.80. In the next row 3.5 counts as 4 and gives 3.60.
        QTest::newRow("B second 2.5 counts 2") << false << QList<double>{10, 2.5} << 100.0 << 11.80 << 88.20;
        QTest::newRow("B second 3.5 counts 4") << false << QList<double>{10, 3.5} << 100.0 << 13.60 << 86.40;
        QTest::newRow("B first not rounded") << false << QList<double>{2.5, 0} << 100.0 << 2.50 << 97.50;
    }
    void discounts() {
        QFETCH(bool, typeA);
        QFETCH(QList<double>, rates);
        QFETCH(double, gross);
        QFETCH(double, discount);
        QFETCH(double, amount);
        DiscountChoice c;
        c.typeA = typeA;
        if (typeA)
            c.rateA = rates[0];
        else
            c.rateB1 = rates[0], c.rateB2 = rates[1];

        QList<ChargeLine> lines(3);
        lines[0] = item("1001", "TID", 1, gross);
        lines[1] = item("1002", "TID", 1, 0);  // no undiscounted amount: left alone
        lines[2].amount = 5;                   // an amount without its base: left alone
        ComputeAllDiscounts(lines, c);
        QCOMPARE(*lines[0].discount, discount);
        QCOMPARE(*lines[0].amount, amount);
        // The mark is set even at a rate of 0, where the discount is a stored 0 and not an empty
        // value.
        QVERIFY(lines[0].discounted);
        QVERIFY(!lines[1].discounted && !lines[1].discount);
        QVERIFY(!lines[2].discounted && *lines[2].amount == 5);

        // Applying again starts from the undiscounted amount.
        ComputeAllDiscounts(lines, c);
        QCOMPARE(*lines[0].amount, amount);
        // Only the first line holds a discount, so the total equals it; the lines left alone add
        // nothing.
        QCOMPARE(TotalDiscount(lines), vb::Format(discount, QStringLiteral("###0.00")));

        RemoveDiscounts(lines);
        // Removing a discount brings back the undiscounted amount, which is why that figure must
        // survive any number of computations.
        QCOMPARE(*lines[0].amount, gross);
        // A zero discount is no discount to remove: it and its mark stay.
        QCOMPARE(lines[0].discount.has_value(), discount == 0);
        QCOMPARE(lines[0].discounted, discount == 0);
    }

    void percentBox_data() {
        QTest::addColumn<double>("gross");
        QTest::addColumn<double>("percent");
        QTest::addColumn<double>("discount");
        QTest::addColumn<double>("net");
        QTest::newRow("none") << 5.0 << 0.0 << 0.0 << 5.0;
        QTest::newRow("ten per cent") << 156.25 << 10.0 << 15.63 << 140.62;
        QTest::newRow("all of it") << 20.0 << 100.0 << 20.0 << 0.0;
    }
    // The discount is rounded with halves going up, 15.625 to 15.63, and the net is the rest,
    // 156.25 - 15.63 = 140.62. Rounding the net by itself would give 140.63, and the two would
    // exceed the gross by a cent.
    void percentBox() {
        QFETCH(double, gross);
        QFETCH(double, percent);
        QFETCH(double, discount);
        QFETCH(double, net);
        const PercentTotals t = ApplyPercent(gross, percent);
        QCOMPARE(t.discount, discount);
        QCOMPARE(t.net, net);
    }

    // The text has a per cent sign for any rate, even for 1.12, which type A uses as a divisor.
    void rateTexts() {
        QCOMPARE(DiscountRateText(20), QStringLiteral("20.00%"));
        QCOMPARE(DiscountRateText(1.12), QStringLiteral("1.12%"));
    }
};

// Runs the slots without creating an application object, which suffices as nothing here needs an
// event loop or a window. The moc file below is included because the Q_OBJECT class is defined in
// this source and not in a header.
QTEST_APPLESS_MAIN(TestEntryLogic)
#include "tst_entrylogic.moc"
