// The grid procedures of mdlMain: the selection colours of a list with or
// without the focus, the total of a column, and the duplicate-item check of
// the entry screens.

#include <QTest>

#include "core/mdlMainProcs.h"
#include "platform/base/AppError.h"
#include "platform/ui/FlexGrid.h"
#include "tests/support/TestSupport.h"

namespace {

// A grid of one column under a heading, one row per cell text.
std::unique_ptr<ui::FlexGrid> column(const QStringList& cells, int col = 0) {
    // Row 0 is the heading, so cells[0] lands in row 1 and an empty list gives a grid of one row.
    // Columns before col exist but stay blank.
    auto g = std::make_unique<ui::FlexGrid>();
    // With no fixed column, column 0 holds data like the others, even when it is the only one.
    g->setFixedCols(0);
    g->setCols(col + 1);
    g->setRows(1 + int(cells.size()));
    for (int r = 0; r < cells.size(); ++r) g->setTextMatrix(r + 1, col, cells.at(r));
    return g;
}

}  // namespace

class TestGridProcs : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void focusColours_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("hasFocus");
        QTest::addColumn<quint32>("back");
        QTest::addColumn<quint32>("fore");
        // The colours expected when SetGridFocusColor changes nothing; the row without any grid
        // rows relies on them.
        const quint32 untouched = 0x8000000D, untouchedFore = 0x8000000E;
        QTest::newRow("focused list") << 5 << true << quint32(0x80000018) << quint32(0x80000008);
        QTest::newRow("list without focus") << 5 << false << quint32(0x80000005) << quint32(0x80000008);
        // The heading row alone is enough for the colours to be set; just a grid of no rows is
        // left as it was.
        QTest::newRow("heading row only") << 1 << true << quint32(0x80000018) << quint32(0x80000008);
        QTest::newRow("no rows at all") << 0 << true << untouched << untouchedFore;
    }
    void focusColours() {
        QFETCH(int, rows);
        QFETCH(bool, hasFocus);
        QFETCH(quint32, back);
        QFETCH(quint32, fore);
        ui::FlexGrid g;
        g.setRows(rows);
        mdlMain::SetGridFocusColor(g, hasFocus);
        QCOMPARE(g.BackColorSel(), back);
        QCOMPARE(g.ForeColorSel(), fore);
    }

    void columnTotal_data() {
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<int>("firstRow");
        QTest::addColumn<double>("total");
        // Blanks and words count as zero: 12.50 + 0 + 0 + 7 = 19.5.
        QTest::newRow("numbers, blanks and words") << QStringList{"12.50", "", "abc", "7"} << 1 << 19.5;
        // Grid row 3 holds the third text, so 2 + 7 = 9.
        QTest::newRow("from the third row") << QStringList{"12.50", "1", "2", "7"} << 3 << 9.0;
        QTest::newRow("first row beyond the last") << QStringList{"12.50", "7"} << 5 << 0.0;
        // Leading blanks, signs and exponents are read: 20 - 5 + 100 = 115.
        QTest::newRow("numbers as the lists write them") << QStringList{" 20.00", "-5", "1E2"} << 1 << 115.0;
        // "12 tabs" adds nothing rather than 12, because a cell counts only when its whole text is
        // a number.
        QTest::newRow("text that only starts with a number") << QStringList{"12 tabs", "3"} << 1 << 3.0;
        QTest::newRow("empty grid") << QStringList{} << 1 << 0.0;
    }
    void columnTotal() {
        QFETCH(QStringList, cells);
        QFETCH(int, firstRow);
        QFETCH(double, total);
        auto g = column(cells, 7);
        QCOMPARE(mdlMain::GetGridColumnTotal(*g, 7, qint16(firstRow)), total);
    }

    void columnOutsideTheGridFails() {
        auto g = column({"1"});
        // The grid has column 0 alone; asking for column 3 must throw instead of giving a total of
        // zero.
        QVERIFY_THROWS_EXCEPTION(AppError, mdlMain::GetGridColumnTotal(*g, 3, 1));
    }

    void duplicates_data() {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<int>("currentRow");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("firstRow");
        QTest::addColumn<bool>("duplicate");
        // The codes stand in rows 1 to 4, so currentRow 3 is the empty line and 4 is omep20.
        const QStringList codes{"AMOX500", " PARA500 ", "", "omep20"};
        QTest::newRow("on another line") << codes << 3 << "AMOX500" << 1 << true;
        QTest::newRow("only on the current line") << codes << 1 << "AMOX500" << 1 << false;
        QTest::newRow("blanks around either") << codes << 1 << "PARA500  " << 1 << true;
        QTest::newRow("letter case counts") << codes << 1 << "OMEP20" << 1 << false;
        QTest::newRow("not on the grid") << codes << 1 << "CEFT1G" << 1 << false;
        // AMOX500 is in row 1 and the search starts at row 2, so the match is never reached.
        QTest::newRow("before the first row") << codes << 4 << "AMOX500" << 2 << false;
        // The blank trims to an empty code, which equals the empty line in row 3; empty codes get
        // no exemption.
        QTest::newRow("empty code and empty line") << codes << 1 << " " << 1 << true;
    }
    void duplicates() {
        QFETCH(QStringList, codes);
        QFETCH(int, currentRow);
        QFETCH(QString, value);
        QFETCH(int, firstRow);
        QFETCH(bool, duplicate);
        auto g = column(codes, 1);
        // The check skips the grid's current row, so it has to be set first; otherwise the line
        // being entered could count as its own duplicate.
        g->setRow(currentRow);
        QCOMPARE(mdlMain::IsDuplicateInGrid(*g, 1, value, qint16(firstRow)), duplicate);
    }
};

PHARMACY_TEST_MAIN(TestGridProcs)
#include "tst_gridprocs.moc"
