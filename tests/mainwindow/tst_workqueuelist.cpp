// The main window's list of a work queue: a list shown in it, after any
// other, is laid out exactly as the empty layout with the rows bound over
// it (nine columns, the headings, the layout's widths, then the rows'
// own columns and headings), however many columns the rows come in, and
// the STAT requests of one list do not stay marked in the next.

#include <QHeaderView>
#include <QTest>

#include "mainwindow/PharmaLayout.h"
#include "mainwindow/WorkQueueList.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"

using ui::FlexGrid;

namespace {

// Rows of `columns` columns, every other one a STAT request.
db::Recordset rowsOf(int columns, int rows) {
    QStringList names;
    for (int c = 0; c < columns; ++c) names << QStringLiteral("Column %1").arg(c);
    db::RecordsetBuilder out(names);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            out << QVariant(c == 7 && r % 2 ? QStringLiteral("*") : QStringLiteral("r%1c%2").arg(r).arg(c));
    return out.finish();
}

// The list as it was shown before: the empty layout of nine columns, then
// the rows bound.
void shownStepByStep(FlexGrid& g, const db::Recordset& rs) {
    g.Clear();
    g.setFixedRows(1);
    g.setRows(2);
    if (g.Cols() != mainwindow::kListColumns) g.setCols(mainwindow::kListColumns);
    g.setFormatString(mainwindow::kListFormat);
    const QList<int> widths = mainwindow::ListColumnWidths(mainwindow::ListColumnUnit(g.Width()));
    for (int c = 0; c < widths.size() && c < g.Cols(); ++c) g.setColWidth(c, widths[c]);
    if (rs.recordCount() > 0) g.setDataSource(rs);
    g.setRow(1);
}

// Everything the list shows of itself.
QStringList look(const FlexGrid& g) {
    QStringList out{
        QStringLiteral("%1 x %2, at %3,%4").arg(g.Rows()).arg(g.Cols()).arg(g.Row()).arg(g.Col())};
    for (int c = 0; c < g.Cols(); ++c) {
        QStringList column{QString::number(g.ColWidth(c)), QString::number(g.columnWidth(c)),
                           g.isColumnHidden(c) ? QStringLiteral("hidden") : QStringLiteral("shown"),
                           QString::number(g.ColAlignment(c))};
        for (int r = 0; r < g.Rows(); ++r)
            column << g.TextMatrix(r, c) +
                          (r > 0 && g.CellFontBold(r, c) ? QStringLiteral(" (bold)") : QString());
        out << column.join(QLatin1Char('|'));
    }
    return out;
}

}  // namespace

class TestWorkQueueList : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aListIsLaidOutAsTheEmptyLayoutWithItsRowsBound() {
        FlexGrid shown, reference;
        for (FlexGrid* g : {&shown, &reference}) {
            g->resize(900, 400);
            g->setCols(mainwindow::kListColumns);
            g->setFixedCols(0);
            g->setFormatString(mainwindow::kListFormat);
        }
        // Lists of the main window's shapes (nine columns, the cash lists'
        // seven and eight), a picker's two, and none, one after another.
        const QList<QPair<int, int>> lists{{9, 3}, {7, 2},  {7, 1}, {8, 20}, {2, 1}, {9, 0},
                                           {2, 2}, {12, 1}, {9, 1}, {0, 0},  {7, 0}, {3, 2}};
        for (const auto& [columns, rows] : lists) {
            const db::Recordset rs = rowsOf(columns, rows);
            int row = 1;
            QCOMPARE(mainwindow::ShowWorkQueue(shown, rs, row), rows > 0);
            shownStepByStep(reference, rs);
            QCOMPARE(look(shown), look(reference));
            mainwindow::MarkStatRequests(shown);
            mainwindow::MarkStatRequests(reference);
            QCOMPARE(look(shown), look(reference));
            QCOMPARE(shown.isEnabled(), rows > 0);
        }
    }

    void theListGoesBackToItsRowOrItsLast() {
        FlexGrid g;
        int row = 3;
        mainwindow::ShowWorkQueue(g, rowsOf(9, 5), row);
        QCOMPARE(g.Row(), 3);
        mainwindow::ShowWorkQueue(g, rowsOf(9, 2), row);
        QCOMPARE(row, 2);
        QCOMPARE(g.Row(), 2);
    }
};

QTEST_MAIN(TestWorkQueueList)
#include "tst_workqueuelist.moc"
