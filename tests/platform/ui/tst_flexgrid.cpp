// The grid every list and entry grid is built on: its shape, cells,
// format strings, widths in twips, the current cell and its events, bound
// recordsets and the selection colours.

#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "platform/base/AppError.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"
#include "tests/support/TestSupport.h"

using ui::FlexGrid;

namespace {

db::Recordset recordset(const QStringList& columns, const QList<QVariantList>& rows) {
    db::Recordset::Chunks cells(1);
    for (const QVariantList& r : rows) cells[0].insert(cells[0].end(), r.begin(), r.end());
    return db::Recordset(columns, std::move(cells), int(rows.size()));
}

int errorNumber(const std::function<void()>& f) {
    try {
        f();
    } catch (const AppError& e) {
        return e.number();
    }
    return 0;
}

}  // namespace

class TestFlexGrid : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void startsInTheOldGridsShape() {
        FlexGrid g;
        QCOMPARE(g.Rows(), 2);
        QCOMPARE(g.Cols(), 2);
        QCOMPARE(g.FixedRows(), 1);
        QCOMPARE(g.FixedCols(), 1);
        QCOMPARE(g.Row(), 1);
        QCOMPARE(g.Col(), 1);
        QCOMPARE(g.TextMatrix(0, 1), QString());
    }

    void cellsByRowAndColumn() {
        FlexGrid g;
        g.setCols(4);
        g.setRows(31);
        g.setTextMatrix(0, 1, QStringLiteral("Code "));
        for (int r = 1; r < g.Rows(); ++r) g.setTextMatrix(r, 0, QStringLiteral(" %1").arg(r));
        g.setTextMatrix(30, 3, QStringLiteral("12.50"));
        QCOMPARE(g.TextMatrix(0, 1), QStringLiteral("Code "));
        QCOMPARE(g.TextMatrix(7, 0), QStringLiteral(" 7"));
        QCOMPARE(g.TextMatrix(30, 3), QStringLiteral("12.50"));
        QCOMPARE(g.TextMatrix(29, 3), QString());
        g.setRow(30);
        g.setCol(3);
        QCOMPARE(g.Text(), QStringLiteral("12.50"));
        QCOMPARE(errorNumber([&] { g.TextMatrix(31, 0); }), 30009);
        QCOMPARE(errorNumber([&] { g.TextMatrix(-1, 0); }), 30009);
        QCOMPARE(errorNumber([&] { g.TextMatrix(1, 4); }), 30010);
        QCOMPARE(errorNumber([&] { g.setTextMatrix(1, 4, QString()); }), 30010);
    }

    // Fewer rows than the fixed ones: the fixed row goes (a grid with no
    // rows at all is possible); the heading text survives a change of
    // FixedRows as the first row's text.
    void fixedRows() {
        FlexGrid g;
        g.setTextMatrix(0, 1, QStringLiteral("Head"));
        g.setTextMatrix(1, 1, QStringLiteral("Line"));
        g.setFixedRows(0);
        QCOMPARE(g.Rows(), 2);
        QCOMPARE(g.TextMatrix(0, 1), QStringLiteral("Head"));
        QCOMPARE(g.TextMatrix(1, 1), QStringLiteral("Line"));
        QVERIFY(!g.horizontalHeader()->isVisible() || g.isHidden());
        g.setFixedRows(1);
        QCOMPARE(g.TextMatrix(0, 1), QStringLiteral("Head"));
        QCOMPARE(g.TextMatrix(1, 1), QStringLiteral("Line"));
        g.setRows(0);
        QCOMPARE(g.Rows(), 0);
        QCOMPARE(g.FixedRows(), 0);
        g.setRows(1);
        QCOMPARE(g.Rows(), 1);
        QCOMPARE(g.FixedRows(), 0);
    }

    void formatStringLaysOutTheColumns() {
        FlexGrid g;
        g.setFormatString(QStringLiteral("<# |<Code |>Quantity |^Mark|Plain"));
        QCOMPARE(g.Cols(), 5);
        QCOMPARE(g.TextMatrix(0, 0), QStringLiteral("# "));
        QCOMPARE(g.TextMatrix(0, 2), QStringLiteral("Quantity "));
        QCOMPARE(g.TextMatrix(0, 4), QStringLiteral("Plain"));
        QCOMPARE(g.ColAlignment(1), int(ui::flexAlignLeftCenter));
        QCOMPARE(g.ColAlignment(2), int(ui::flexAlignRightCenter));
        QCOMPARE(g.ColAlignment(3), int(ui::flexAlignCenterCenter));
        QCOMPARE(g.ColAlignment(4), int(ui::flexAlignGeneral));
        QVERIFY(g.ColWidth(2) > g.ColWidth(0));
        QCOMPARE(g.FormatString(), QStringLiteral("<# |<Code |>Quantity |^Mark|Plain"));
        g.setRows(2);
        g.setTextMatrix(1, 2, QStringLiteral("3"));
        QVERIFY(g.model()->index(0, 2).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight);
    }

    // A list bound to seven columns and laid out by a five-heading format
    // string keeps its seven columns; the last two lose their headings.
    void formatStringOverABoundList() {
        FlexGrid g;
        g.setDataSource(
            recordset({"IDNum", "HospNum", "LastName", "FirstName", "MiddleName", "Sex", "Address"},
                      {{"26001001", "00104521", "Dela Cruz", "Juan", "Santos", "M", "Manila"}}));
        g.setFormatString(
            QStringLiteral("<Admission No. |<Hospital No. |<Last Name|<First Name |<Middle Name"));
        QCOMPARE(g.Cols(), 7);
        QCOMPARE(g.TextMatrix(0, 2), QStringLiteral("Last Name"));
        QCOMPARE(g.TextMatrix(0, 5), QString());
        QCOMPARE(g.TextMatrix(0, 6), QString());
        QCOMPARE(g.TextMatrix(1, 6), QStringLiteral("Manila"));
        for (int c = 0; c < 7; ++c) g.setColWidth(c, 1000 + c);
        QCOMPARE(g.ColWidth(6), 1006);
    }

    // The empty layout of a posted-medicines list: widths are computed from
    // one another in twips and read back exactly; zero width hides.
    void widthsInTwips() {
        FlexGrid g;
        g.resize(660, 300);
        QCOMPARE(g.Width(), 9900);
        g.Clear();
        g.setFormatString(QStringLiteral(
            "<Trans. Date |<Ref. # |<Issued by |<Drug Name |<Drug Code |<Transaction |<Quantity |<Encoder"));
        g.setCols(14);
        g.setRows(2);
        const int w = qRound(g.Width() / 11.0);
        g.setColWidth(0, w);
        g.setColWidth(1, g.ColWidth(0) + 100);
        g.setColWidth(2, 3 * g.ColWidth(0) - 100);
        g.setColWidth(3, g.ColWidth(2) + 1000);
        g.setColWidth(12, 0);
        g.setColWidth(13, 0);
        g.setColWidth(0, g.ColWidth(0) + 200);
        QCOMPARE(g.ColWidth(0), 1100);
        QCOMPARE(g.ColWidth(1), 1000);
        QCOMPARE(g.ColWidth(2), 2600);
        QCOMPARE(g.ColWidth(3), 3600);
        QCOMPARE(g.columnWidth(3), 240);
        QVERIFY(g.isColumnHidden(12));
        QVERIFY(!g.isColumnHidden(11));
        QCOMPARE(g.TextMatrix(0, 7), QStringLiteral("Encoder"));
        QCOMPARE(g.TextMatrix(0, 8), QString());
        g.setColWidth(12, -1);
        QCOMPARE(g.ColWidth(12), FlexGrid::kDefaultColWidth);
        QVERIFY(!g.isColumnHidden(12));
    }

    // The headings' widths follow the font the header shows them in, also
    // when the same format string was measured before in another font.
    void formatStringWidthsFollowTheFont() {
        const QStringList headings{"Hospital # ", "Patient Name ", "Amount"};
        const QString format = QStringLiteral("<Hospital # |<Patient Name |>Amount");
        const auto widths = [&](FlexGrid& g) {
            g.setFormatString(format);
            return QList<int>{g.ColWidth(0), g.ColWidth(1), g.ColWidth(2)};
        };
        // As the header's font measures the headings now.
        const auto measured = [&](const FlexGrid& g) {
            QList<int> out;
            for (const QString& h : headings)
                out << (QFontMetrics(g.horizontalHeader()->font()).horizontalAdvance(h) + 8) * 15;
            return out;
        };
        // Fonts may be sized in points or in pixels.
        const auto grown = [](QFont f, int times) {
            if (f.pointSize() > 0)
                f.setPointSize(f.pointSize() * times);
            else
                f.setPixelSize(f.pixelSize() * times);
            return f;
        };
        FlexGrid g;
        const QFont gridFont = g.font(), headerFont = g.horizontalHeader()->font();
        const QList<int> plain = widths(g);
        QCOMPARE(plain, measured(g));
        // The grid's font, which the header takes.
        g.setFont(grown(gridFont, 3));
        const QList<int> inLarge = widths(g);
        QVERIFY(inLarge[1] > plain[1]);
        QCOMPARE(inLarge, measured(g));
        // The header's own font, set apart from the grid's.
        QFont bold = grown(headerFont, 2);
        bold.setBold(true);
        g.horizontalHeader()->setFont(bold);
        const QList<int> inBold = widths(g);
        QVERIFY(inBold != inLarge);
        QCOMPARE(inBold, measured(g));
        g.setFont(gridFont);
        g.horizontalHeader()->setFont(headerFont);
        QCOMPARE(widths(g), plain);
    }

    // A caller that sets its own widths keeps them; the headings and
    // alignments are laid out all the same.
    void formatStringWithoutFittingWidths() {
        FlexGrid g;
        g.setCols(3);
        g.setColWidth(0, 500);
        g.setColWidth(1, 0);
        g.setFormatString(QStringLiteral(">A long heading|<B"), false);
        QCOMPARE(g.ColWidth(0), 500);
        QCOMPARE(g.ColWidth(1), 0);
        QVERIFY(g.isColumnHidden(1));
        QCOMPARE(g.TextMatrix(0, 0), QStringLiteral("A long heading"));
        QCOMPARE(g.ColAlignment(0), int(ui::flexAlignRightCenter));
    }

    // A grid laid out by one format string after another (as a window
    // showing several lists in one grid does) shows each one's headings and
    // alignments, whichever came before.
    void formatStringsOneAfterAnother() {
        FlexGrid g;
        const QStringList formats{
            QStringLiteral("<Code |>Quantity |^Mark"), QStringLiteral(">Amount|<Name"),
            QStringLiteral("<Code |>Quantity |^Mark"), QStringLiteral("<Code |>Quantity |^Mark"),
            QStringLiteral("Plain|^Centre|<Left"),     QString(),
            QStringLiteral(">Amount|<Name"),
        };
        for (const QString& format : formats) {
            g.setFormatString(format);
            QCOMPARE(g.FormatString(), format);
            const QStringList sections = format.split(QLatin1Char('|'));
            for (int c = 0; c < sections.size(); ++c) {
                const QString section = sections.at(c);
                const QChar mark = section.isEmpty() ? QChar() : section.at(0);
                const int alignment = mark == QLatin1Char('<')   ? ui::flexAlignLeftCenter
                                      : mark == QLatin1Char('>') ? ui::flexAlignRightCenter
                                      : mark == QLatin1Char('^') ? ui::flexAlignCenterCenter
                                                                 : ui::flexAlignGeneral;
                QCOMPARE(g.ColAlignment(c), alignment);
                QCOMPARE(g.TextMatrix(0, c), alignment == ui::flexAlignGeneral ? section : section.mid(1));
            }
        }
    }

    // A bound list given a format's alignments only keeps its columns'
    // names as headings, its widths and its format string; columns beyond
    // the format's sections keep their alignments.
    void formatAlignmentsOverABoundList() {
        FlexGrid g;
        g.setFormatString(QStringLiteral(">One|>Two|>Three"));
        g.setDataSource(recordset({"Hosp. #", "Name", "Room"}, {{"00104521", "Dela Cruz, Juan", "301"}}));
        for (int c = 0; c < 3; ++c) g.setColWidth(c, 700 + c);
        g.setFormatAlignments(QStringLiteral("^Hospital # |<Patient Name "));
        QCOMPARE(g.ColAlignment(0), int(ui::flexAlignCenterCenter));
        QCOMPARE(g.ColAlignment(1), int(ui::flexAlignLeftCenter));
        QCOMPARE(g.ColAlignment(2), int(ui::flexAlignRightCenter));
        QCOMPARE(g.TextMatrix(0, 0), QStringLiteral("Hosp. #"));
        QCOMPARE(g.TextMatrix(0, 1), QStringLiteral("Name"));
        QCOMPARE(g.TextMatrix(1, 1), QStringLiteral("Dela Cruz, Juan"));
        QCOMPARE(g.ColWidth(2), 702);
        QCOMPARE(g.FormatString(), QStringLiteral(">One|>Two|>Three"));
        QVERIFY(g.model()->headerData(0, Qt::Horizontal, Qt::TextAlignmentRole).toInt() & Qt::AlignHCenter);
    }

    // Binding rows under the headings the list shows already tells the
    // views of no heading changed (which has them lay themselves out
    // again); other headings, also over one the program wrote, are told
    // and shown.
    void rebindingTellsOnlyTheHeadingsThatChange() {
        FlexGrid g;
        g.setDataSource(recordset({"Code", "Name", "Stock"}, {{"A1", "Aspirin", 10}}));
        QSignalSpy told(g.model(), &QAbstractItemModel::headerDataChanged);
        g.setDataSource(
            recordset({"Code", "Name", "Stock"}, {{"B2", "Biogesic", 20}, {"C3", "Cefalexin", 5}}));
        QCOMPARE(told.count(), 0);
        QCOMPARE(g.TextMatrix(2, 1), QStringLiteral("Cefalexin"));
        QCOMPARE(g.TextMatrix(0, 2), QStringLiteral("Stock"));

        g.setDataSource(recordset({"Code", "Drug", "Stock"}, {{"A1", "Aspirin", 10}}));
        QCOMPARE(told.count(), 1);
        QCOMPARE(told.at(0).at(1).toInt(), 1);
        QCOMPARE(told.at(0).at(2).toInt(), 1);
        QCOMPARE(g.TextMatrix(0, 1), QStringLiteral("Drug"));
        QCOMPARE(g.horizontalHeader()->model()->headerData(1, Qt::Horizontal).toString(),
                 QStringLiteral("Drug"));

        told.clear();
        g.setTextMatrix(0, 2, QStringLiteral("On hand"));
        g.setDataSource(recordset({"Code", "Drug", "Stock"}, {{"A1", "Aspirin", 10}}));
        QCOMPARE(g.TextMatrix(0, 2), QStringLiteral("Stock"));
        QCOMPARE(told.count(), 2);
        QCOMPARE(told.at(1).at(1).toInt(), 2);
    }

    // A list bound again lands on its first cell, which alone is lit; bound
    // again on the cell it is on, nothing of the selection is made anew.
    void rebindingLightsTheFirstCellOnly() {
        FlexGrid g;
        g.show();
        const db::Recordset three =
            recordset({"Code", "Name"}, {{"A1", "Aspirin"}, {"B2", "Biogesic"}, {"C3", "Cef"}});
        g.setDataSource(three);
        const auto lit = [&g] {
            QStringList out;
            for (const QModelIndex& i : g.selectionModel()->selectedIndexes())
                out << QStringLiteral("%1,%2").arg(i.row() + 1).arg(i.column());
            return out;
        };
        QCOMPARE(lit(), QStringList{"1,0"});
        QSignalSpy changed(g.selectionModel(), &QItemSelectionModel::selectionChanged);
        g.setDataSource(three);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(lit(), QStringList{"1,0"});

        g.setRow(3);
        g.setCol(1);
        QCOMPARE(lit(), QStringList{"3,1"});
        g.setDataSource(recordset({"Code", "Name"}, {{"D4", "Diclofenac"}}));
        QCOMPARE(g.Row(), 1);
        QCOMPARE(g.Col(), 0);
        QCOMPARE(g.currentIndex(), g.model()->index(0, 0));
        QCOMPARE(lit(), QStringList{"1,0"});

        g.setEnabled(false);
        g.setDataSource(three);
        QCOMPARE(lit(), QStringList());
        g.setEnabled(true);
        QCOMPARE(lit(), QStringList{"1,0"});
    }

    // Hiding and showing by width, also for columns dropped and made again.
    void hiddenColumnsByWidth() {
        FlexGrid g;
        g.setCols(5);
        g.setColWidth(3, 0);
        g.setColWidth(3, 0);
        g.setColWidth(4, 0);
        QVERIFY(g.isColumnHidden(3));
        QVERIFY(g.isColumnHidden(4));
        g.setColWidth(4, 700);
        QVERIFY(!g.isColumnHidden(4));
        g.setCols(3);
        g.setCols(5);
        for (int c : {3, 4}) {
            QVERIFY(!g.isColumnHidden(c));
            QCOMPARE(g.ColWidth(c), FlexGrid::kDefaultColWidth);
        }
        g.setDataSource(recordset({"A", "B"}, {{"1", "2"}}));
        g.setColWidth(1, 0);
        g.setDataSource(recordset({"A", "B", "C"}, {{"1", "2", "3"}}));
        QVERIFY(g.isColumnHidden(1));
        QVERIFY(!g.isColumnHidden(2));
    }

    void clearEmptiesEveryCellAndKeepsTheShape() {
        FlexGrid g;
        g.setFormatString(QStringLiteral("<A|<B|<C"));
        g.setRows(3);
        g.setTextMatrix(2, 2, QStringLiteral("x"));
        g.Clear();
        QCOMPARE(g.Rows(), 3);
        QCOMPARE(g.Cols(), 3);
        QCOMPARE(g.TextMatrix(0, 0), QString());
        QCOMPARE(g.TextMatrix(2, 2), QString());
    }

    void boundRecordset() {
        FlexGrid g;
        g.setDataSource(recordset({"Trans. Date", "Ref. #", "Quantity", "Amount", "Remark"},
                                  {{"03/09/2026 10:15", "0012001", 21, 262.5, QVariant()},
                                   {"03/09/2026 10:16", "CM000101", -7.0, -87.5, "Returned"}}));
        QCOMPARE(g.Rows(), 3);
        QCOMPARE(g.Cols(), 5);
        QCOMPARE(g.FixedRows(), 1);
        QCOMPARE(g.FixedCols(), 0);
        QCOMPARE(g.TextMatrix(0, 0), QStringLiteral("Trans. Date"));
        QCOMPARE(g.TextMatrix(0, 1), QStringLiteral("Ref. #"));
        QCOMPARE(g.TextMatrix(1, 2), QStringLiteral("21"));
        QCOMPARE(g.TextMatrix(1, 3), QStringLiteral("262.5"));
        QCOMPARE(g.TextMatrix(1, 4), QString());
        QCOMPARE(g.TextMatrix(2, 3), QStringLiteral("-87.5"));
        QCOMPARE(g.Row(), 1);
        QCOMPARE(g.Col(), 0);

        // Rebinding replaces everything; no rows leaves one empty line.
        g.setDataSource(recordset({"OR #. ", "Patient Name "}, {}));
        QCOMPARE(g.Rows(), 2);
        QCOMPARE(g.Cols(), 2);
        QCOMPARE(g.TextMatrix(0, 0), QStringLiteral("OR #. "));
        QCOMPARE(g.TextMatrix(1, 0), QString());
    }

    // A column's form shows each kind of value a query hands back: money to
    // the cent and to the right whether the backend gives a double or
    // numeric text; stored dates (text or typed) as the day; values of no
    // such kind, and Null, as they are.
    void boundColumnForms_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("right");
        const QString money = ui::kMoneyForm, day = ui::kDateForm;
        QTest::newRow("whole money") << QVariant(688.0) << money << "688.00" << true;
        QTest::newRow("money") << QVariant(12.5) << money << "12.50" << true;
        QTest::newRow("negative money") << QVariant(-87.456) << money << "-87.46" << true;
        QTest::newRow("money as text") << QVariant(QStringLiteral("12.5")) << money << "12.50" << true;
        QTest::newRow("Null money") << QVariant() << money << "" << true;
        QTest::newRow("a Part's form") << QVariant(0.5) << QStringLiteral("####.00") << ".50" << true;
        QTest::newRow("stored date") << QVariant(QStringLiteral("2026-03-09 10:15:00")) << day << "03/09/2026"
                                     << false;
        QTest::newRow("typed date") << QVariant(QDateTime(QDate(2026, 3, 9), QTime(10, 15))) << day
                                    << "03/09/2026" << false;
        QTest::newRow("date with time")
            << QVariant(QStringLiteral("2026-03-09 14:05:09")) << QStringLiteral("mm/dd/yyyy hh:nn:ss")
            << "03/09/2026 14:05:09" << false;
        QTest::newRow("date shown already")
            << QVariant(QStringLiteral("03/09/2026")) << day << "03/09/2026" << false;
        // Without a form the column keeps its format string's alignment.
        QTest::newRow("no form") << QVariant(262.5) << QString() << "262.5" << false;
        QTest::newRow("text without a form")
            << QVariant(QStringLiteral(" 12.5 ")) << QString() << " 12.5 " << false;
        QTest::newRow("stored date without a form")
            << QVariant(QStringLiteral("2026-03-09 10:15:00")) << QString() << "2026-03-09 10:15:00" << false;
    }
    void boundColumnForms() {
        QFETCH(QVariant, value);
        QFETCH(QString, form);
        QFETCH(QString, shown);
        QFETCH(bool, right);
        FlexGrid g;
        ui::ShowList(g, recordset({"Code", "Value"}, {{"A1", value}}), QStringLiteral("<Code |<Value"),
                     {QString(), form});
        QCOMPARE(g.TextMatrix(1, 1), shown);
        QCOMPARE(g.TextMatrix(0, 1), QStringLiteral("Value"));
        if (!shown.isEmpty()) {
            const int align = g.model()->index(0, 1).data(Qt::TextAlignmentRole).toInt();
            QCOMPARE(bool(align & Qt::AlignRight), right);
        }
        // The heading keeps the alignment its format string gives.
        QVERIFY(g.model()->headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).toInt() & Qt::AlignLeft);
    }

    // A form belongs to the bound list: what the program writes is shown as
    // written, and another list bound to the grid shows its own values.
    void columnFormsStayWithTheirList() {
        FlexGrid g;
        g.setDataSource(recordset({"Amount", "Remark"}, {{262.5, "x"}, {87.0, "y"}}));
        g.setColFormat(0, ui::kMoneyForm);
        QCOMPARE(g.TextMatrix(1, 0), QStringLiteral("262.50"));
        g.setTextMatrix(2, 0, QStringLiteral("Discontinued"));
        QCOMPARE(g.TextMatrix(2, 0), QStringLiteral("Discontinued"));
        QVERIFY(g.model()->index(1, 0).data(Qt::TextAlignmentRole).toInt() & Qt::AlignLeft);
        g.setDataSource(recordset({"Quantity", "Remark"}, {{21.0, "z"}}));
        QCOMPARE(g.ColFormat(0), QString());
        QCOMPARE(g.TextMatrix(1, 0), QStringLiteral("21"));
    }

    // What the program writes into a bound list shows in the grid and
    // leaves the recordset as it was; a refill shows the new rows only, with
    // no text or mark of the old ones.
    void writingIntoABoundList() {
        FlexGrid g;
        const db::Recordset rs =
            recordset({"Hosp #", "Room", "STAT"}, {{"H1", "201", ""}, {"H2", "305", "*"}});
        g.setDataSource(rs);
        g.setTextMatrix(2, 1, QStringLiteral("(RX)-305"));
        g.setCellFontBold(2, 0, true);
        g.setCellBackColor(2, 0, 0xC0E0FF);
        QCOMPARE(g.TextMatrix(2, 1), QStringLiteral("(RX)-305"));
        QCOMPARE(g.TextMatrix(1, 1), QStringLiteral("201"));
        QCOMPARE(rs.value(1, 1).toString(), QStringLiteral("305"));
        QVERIFY(g.CellFontBold(2, 0));
        QCOMPARE(g.CellBackColor(2, 0), QColor(0xFF, 0xE0, 0xC0));
        QCOMPARE(g.model()->index(1, 0).data(Qt::BackgroundRole).value<QBrush>().color(),
                 QColor(0xFF, 0xE0, 0xC0));
        QVERIFY(g.model()->index(1, 0).data(Qt::FontRole).value<QFont>().bold());

        g.setDataSource(recordset({"Hosp #", "Room", "STAT"}, {{"H3", "401", ""}, {"H4", "402", ""}}));
        QCOMPARE(g.TextMatrix(2, 1), QStringLiteral("402"));
        QVERIFY(!g.CellFontBold(2, 0));
        QCOMPARE(g.CellBackColor(2, 0), g.palette().color(QPalette::Base));
        g.Clear();
        QCOMPARE(g.TextMatrix(1, 0), QString());
        QCOMPARE(g.TextMatrix(0, 0), QString());
    }

    // A row's cells marked at once look as each marked by itself, the
    // grid's own colours and a fixed column's background included, and
    // the row is told changed once; nothing else is marked.
    void aRowMarkedAtOnce_data() {
        QTest::addColumn<bool>("bold");
        QTest::addColumn<quint32>("fore");
        QTest::addColumn<quint32>("back");
        QTest::addColumn<int>("fixedCols");
        QTest::newRow("a STAT request") << true << quint32(0xFF) << quint32(0xC0E0FF) << 0;
        QTest::newRow("the grid's own colours") << false << quint32(0x80000008) << quint32(0x80000005) << 0;
        QTest::newRow("over a fixed column") << true << quint32(0xFF) << quint32(0x80000005) << 1;
    }
    void aRowMarkedAtOnce() {
        QFETCH(bool, bold);
        QFETCH(quint32, fore);
        QFETCH(quint32, back);
        QFETCH(int, fixedCols);
        const db::Recordset rs = recordset(
            {"A", "B", "C", "D", "E"},
            {{"a1", "b1", "c1", "d1", "e1"}, {"a2", "b2", "c2", "d2", "e2"}, {"a3", "b3", "c3", "d3", "e3"}});
        FlexGrid atOnce, oneByOne;
        for (FlexGrid* g : {&atOnce, &oneByOne}) {
            g->setDataSource(rs);
            g->setFixedCols(fixedCols);
        }
        QSignalSpy told(atOnce.model(), &QAbstractItemModel::dataChanged);
        atOnce.setCellsLook(2, 0, 3, bold, fore, back);
        for (int col = 0; col <= 3; ++col) {
            oneByOne.setCellFontBold(2, col, bold);
            oneByOne.setCellForeColor(2, col, fore);
            oneByOne.setCellBackColor(2, col, back);
        }
        QCOMPARE(told.count(), 1);
        QCOMPARE(told.at(0).at(0).value<QModelIndex>(), atOnce.model()->index(1, 0));
        QCOMPARE(told.at(0).at(1).value<QModelIndex>(), atOnce.model()->index(1, 3));
        for (int r = 1; r < atOnce.Rows(); ++r)
            for (int col = 0; col < atOnce.Cols(); ++col) {
                const QModelIndex i = atOnce.model()->index(r - 1, col);
                const QModelIndex j = oneByOne.model()->index(r - 1, col);
                QCOMPARE(atOnce.CellFontBold(r, col), oneByOne.CellFontBold(r, col));
                QCOMPARE(atOnce.CellForeColor(r, col), oneByOne.CellForeColor(r, col));
                QCOMPARE(atOnce.CellBackColor(r, col), oneByOne.CellBackColor(r, col));
                for (int role : {int(Qt::FontRole), int(Qt::ForegroundRole), int(Qt::BackgroundRole)})
                    QCOMPARE(i.data(role), j.data(role));
            }
        QCOMPARE(atOnce.CellFontBold(2, 4), false);
        QCOMPARE(atOnce.CellFontBold(1, 0), false);
        // The headings are no data row; a column the grid has not is refused.
        atOnce.setCellsLook(0, 0, 4, true, 0xFF, 0xFF);
        QCOMPARE(told.count(), 1);
        QCOMPARE(errorNumber([&] { atOnce.setCellsLook(1, 0, 5, true, 0xFF, 0xFF); }), 30010);
    }

    // A line marked at once keeps looking as its cells marked one by one
    // through whatever follows: a cell of it changed, the row marked again
    // over the same or another part, a cell with a picture, columns and
    // rows dropped and added back, the heading row given up and taken back,
    // the fixed columns changed, the grid refilled.
    void aMarkedLineLooksAsItsCellsThroughWhatFollows() {
        struct Step {
            enum Kind { Mark, Back, Bold, Picture, Cols, Rows, FixedRows, FixedCols, Refill } kind;
            int row = 0, from = 0, to = 0;
            quint32 fore = 0, back = 0;
        };
        using S = Step;
        const quint32 red = 0xFF, pale = 0xC0E0FF, green = 0xFF00, window = 0x80000005;
        const QList<QPair<const char*, QList<Step>>> cases{
            {"a cell of the line changed",
             {{S::Mark, 2, 0, 3, red, pale}, {S::Back, 2, 1, 0, 0, green}, {S::Bold, 2, 2}}},
            {"the same part marked again",
             {{S::Mark, 2, 0, 3, red, pale}, {S::Mark, 2, 0, 3, green, window}}},
            {"another part marked", {{S::Mark, 2, 0, 3, red, pale}, {S::Mark, 2, 2, 4, green, window}}},
            {"a cell with a picture", {{S::Picture, 2, 1}, {S::Mark, 2, 0, 3, red, pale}, {S::Bold, 2, 1}}},
            {"columns dropped", {{S::Mark, 2, 0, 4, red, pale}, {S::Cols, 0, 2}, {S::Cols, 0, 5}}},
            {"rows dropped",
             {{S::Mark, 3, 0, 3, red, pale}, {S::Mark, 1, 1, 2, green, pale}, {S::Rows, 3}, {S::Rows, 4}}},
            {"the heading row given up",
             {{S::Mark, 2, 0, 3, red, pale},
              {S::FixedRows, 0},
              {S::Mark, 1, 1, 1, green, window},
              {S::FixedRows, 1}}},
            {"the fixed columns changed",
             {{S::FixedCols, 1},
              {S::Mark, 2, 0, 3, red, window},
              {S::FixedCols, 0},
              {S::Mark, 1, 0, 2, red, window}}},
            {"refilled", {{S::Mark, 2, 0, 3, red, pale}, {S::Refill}}},
        };
        const db::Recordset rs = recordset(
            {"A", "B", "C", "D", "E"},
            {{"a1", "b1", "c1", "d1", "e1"}, {"a2", "b2", "c2", "d2", "e2"}, {"a3", "b3", "c3", "d3", "e3"}});
        QPixmap picture(4, 4);
        picture.fill(Qt::black);
        for (const auto& [name, steps] : cases) {
            FlexGrid atOnce, oneByOne;
            for (FlexGrid* g : {&atOnce, &oneByOne}) {
                g->setDataSource(rs);
                for (const Step& s : steps) {
                    switch (s.kind) {
                        case S::Mark:
                            if (g == &atOnce) g->setCellsLook(s.row, s.from, s.to, true, s.fore, s.back);
                            for (int c = s.from; g == &oneByOne && c <= s.to; ++c) {
                                g->setCellFontBold(s.row, c, true);
                                g->setCellForeColor(s.row, c, s.fore);
                                g->setCellBackColor(s.row, c, s.back);
                            }
                            break;
                        case S::Back:
                            g->setCellBackColor(s.row, s.from, s.back);
                            break;
                        case S::Bold:
                            g->setCellFontBold(s.row, s.from, false);
                            break;
                        case S::Picture:
                            g->setCellPicture(s.row, s.from, picture);
                            break;
                        case S::Cols:
                            g->setCols(s.from);
                            break;
                        case S::Rows:
                            g->setRows(s.row);
                            break;
                        case S::FixedRows:
                            g->setFixedRows(s.row);
                            break;
                        case S::FixedCols:
                            g->setFixedCols(s.row);
                            break;
                        case S::Refill:
                            g->setDataSource(rs);
                            break;
                    }
                }
            }
            QStringList seen, expected;
            for (int r = atOnce.FixedRows(); r < atOnce.Rows(); ++r)
                for (int c = 0; c < atOnce.Cols(); ++c) {
                    const auto lookOf = [&](const FlexGrid& g) {
                        const QModelIndex i = g.model()->index(r - g.FixedRows(), c);
                        return QStringLiteral("%1,%2: %3 %4 %5 %6 | %7 %8 %9")
                            .arg(r)
                            .arg(c)
                            .arg(g.CellFontBold(r, c))
                            .arg(g.CellForeColor(r, c).name(), g.CellBackColor(r, c).name())
                            .arg(g.CellPicture(r, c).isNull())
                            .arg(i.data(Qt::FontRole).value<QFont>().bold())
                            .arg(i.data(Qt::ForegroundRole).value<QBrush>().color().name(),
                                 i.data(Qt::BackgroundRole).value<QBrush>().color().name());
                    };
                    seen << lookOf(atOnce);
                    expected << lookOf(oneByOne);
                }
            if (seen != expected)
                QFAIL(qPrintable(QStringLiteral("%1:\n%2\nagainst\n%3")
                                     .arg(QLatin1String(name), seen.join(QLatin1Char('\n')),
                                          expected.join(QLatin1Char('\n')))));
        }
    }

    // Rows taken off a bound list are gone: added again, they are empty.
    void aBoundListShrinksAndGrows() {
        FlexGrid g;
        g.setDataSource(recordset({"A", "B"}, {{"a1", "b1"}, {"a2", "b2"}, {"a3", "b3"}}));
        g.setTextMatrix(3, 1, QStringLiteral("written"));
        g.setRows(2);
        g.setCols(1);
        g.setRows(4);
        g.setCols(2);
        QCOMPARE(g.TextMatrix(1, 0), QStringLiteral("a1"));
        QCOMPARE(g.TextMatrix(1, 1), QString());
        QCOMPARE(g.TextMatrix(2, 0), QString());
        QCOMPARE(g.TextMatrix(3, 1), QString());
        QCOMPARE(g.TextMatrix(0, 1), QString());
    }

    // The heading row of a bound list becomes a data row and back, the
    // rows below it moving with their marks.
    void fixedRowsOverABoundList() {
        FlexGrid g;
        g.setDataSource(recordset({"A", "B"}, {{"a1", "b1"}, {"a2", "b2"}}));
        g.setCellFontBold(2, 1, true);
        g.setFixedRows(0);
        QCOMPARE(g.Rows(), 3);
        QCOMPARE(g.TextMatrix(0, 0), QStringLiteral("A"));
        QCOMPARE(g.TextMatrix(2, 1), QStringLiteral("b2"));
        QVERIFY(g.CellFontBold(2, 1));
        g.setFixedRows(1);
        QCOMPARE(g.TextMatrix(0, 1), QStringLiteral("B"));
        QCOMPARE(g.TextMatrix(1, 0), QStringLiteral("a1"));
        QVERIFY(g.CellFontBold(2, 1));
        QVERIFY(!g.CellFontBold(1, 1));
    }

    // A fixed column looks fixed and is never selectable, bound or not.
    void fixedColumnsLookFixed() {
        FlexGrid g;
        g.setCols(3);
        g.setRows(3);
        g.setTextMatrix(1, 0, QStringLiteral("1"));
        QCOMPARE(g.CellBackColor(1, 0), g.palette().color(QPalette::Button));
        QCOMPARE(g.CellBackColor(1, 1), g.palette().color(QPalette::Base));
        QVERIFY(!(g.model()->flags(g.model()->index(0, 0)) & Qt::ItemIsSelectable));
        QVERIFY(g.model()->flags(g.model()->index(0, 1)) & Qt::ItemIsSelectable);
        // Numbers stand right in a column of general alignment, text left.
        g.setTextMatrix(1, 1, QStringLiteral("12.50"));
        g.setTextMatrix(2, 1, QStringLiteral("Amoxicillin"));
        QVERIFY(g.model()->index(0, 1).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight);
        QVERIFY(g.model()->index(1, 1).data(Qt::TextAlignmentRole).toInt() & Qt::AlignLeft);
    }

    // Moving the current cell by code raises LeaveCell while Row still
    // names the old cell, then RowColChange and EnterCell on the new one.
    void currentCellEventsFromCode() {
        FlexGrid g;
        g.setCols(5);
        g.setRows(5);
        QStringList events;
        connect(&g, &FlexGrid::LeaveCell,
                [&] { events << QStringLiteral("leave %1,%2").arg(g.Row()).arg(g.Col()); });
        connect(&g, &FlexGrid::RowColChange, [&] { events << QStringLiteral("change"); });
        connect(&g, &FlexGrid::EnterCell,
                [&] { events << QStringLiteral("enter %1,%2").arg(g.Row()).arg(g.Col()); });
        g.setRow(3);
        g.setCol(4);
        g.setRow(3);  // no move, no events
        QCOMPARE(events,
                 QStringList({"leave 1,1", "change", "enter 3,1", "leave 3,1", "change", "enter 3,4"}));
        QCOMPARE(errorNumber([&] { g.setRow(5); }), 30009);
        QCOMPARE(g.currentIndex().row(), 2);
        QCOMPARE(g.currentIndex().column(), 4);
    }

    // A click moves the current cell, never onto the fixed column.
    void currentCellFromTheMouse() {
        FlexGrid g;
        g.setCols(4);
        g.setRows(6);
        g.resize(600, 300);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QSignalSpy enter(&g, &FlexGrid::EnterCell);
        QSignalSpy click(&g, &FlexGrid::Click);
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.visualRect(g.model()->index(2, 3)).center());
        QCOMPARE(g.Row(), 3);
        QCOMPARE(g.Col(), 3);
        QCOMPARE(enter.count(), 1);
        QCOMPARE(click.count(), 1);
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.visualRect(g.model()->index(4, 0)).center());
        QCOMPARE(g.Row(), 5);
        QCOMPARE(g.Col(), 1);
        QSignalSpy dbl(&g, &FlexGrid::DblClick);
        QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, g.visualRect(g.model()->index(1, 2)).center());
        QCOMPARE(dbl.count(), 1);
    }

    void focusEvents() {
        QWidget w;
        auto* g = new FlexGrid(&w);
        auto* other = new QWidget(&w);
        other->setFocusPolicy(Qt::StrongFocus);
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        other->setFocus();
        QTRY_VERIFY(other->hasFocus());
        QSignalSpy got(g, &FlexGrid::GotFocus);
        QSignalSpy lost(g, &FlexGrid::LostFocus);
        g->setFocus();
        QTRY_COMPARE(got.count(), 1);
        other->setFocus();
        QTRY_COMPARE(lost.count(), 1);
    }

    void selectionColours() {
        FlexGrid g;
        g.setBackColorSel(0x80000018);
        g.setForeColorSel(0x80000008);
        QCOMPARE(g.BackColorSel(), quint32(0x80000018));
        QCOMPARE(g.ForeColorSel(), quint32(0x80000008));
        QCOMPARE(g.palette().color(QPalette::Active, QPalette::Highlight),
                 QPalette().color(QPalette::ToolTipBase));
        QCOMPARE(g.palette().color(QPalette::Inactive, QPalette::Highlight),
                 QPalette().color(QPalette::ToolTipBase));
        QCOMPARE(g.palette().color(QPalette::Active, QPalette::HighlightedText),
                 QPalette().color(QPalette::Text));
        g.setBackColorSel(0x80000005);
        QCOMPARE(g.palette().color(QPalette::Active, QPalette::Highlight), QPalette().color(QPalette::Base));
        // A palette set over the grid's takes its colours; setting them
        // again brings them back.
        QPalette other = g.palette();
        other.setColor(QPalette::Highlight, Qt::darkGreen);
        other.setColor(QPalette::HighlightedText, Qt::yellow);
        g.setPalette(other);
        g.setBackColorSel(0x80000005);
        g.setForeColorSel(0x80000008);
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            QCOMPARE(g.palette().color(group, QPalette::Highlight), QPalette().color(QPalette::Base));
            QCOMPARE(g.palette().color(group, QPalette::HighlightedText), QPalette().color(QPalette::Text));
        }
    }

    // A disabled grid keeps its current cell but selects nothing, so it
    // draws no highlighted cell that looks like an editor left open; enabled
    // again it shows the current cell.  A cell put back to the window's own
    // colours takes the grid's, which turn with it to the disabled shades.
    void aDisabledGridDrawsItsCellsPlain() {
        FlexGrid g;
        g.setCols(4);
        g.setRows(4);
        g.setTextMatrix(3, 3, QStringLiteral("12"));
        g.setRow(2);
        g.setCol(2);
        const QModelIndex current = g.model()->index(1, 2);
        QVERIFY(g.selectionModel()->isSelected(current));
        g.setCellBackColor(1, 1, 0xC0FFFF);
        g.setCellBackColor(1, 1, 0x80000005);  // back to plain
        g.setCellForeColor(1, 1, 0xFF);
        g.setCellForeColor(1, 1, 0x80000008);
        g.setCellBackColor(1, 0, 0x80000005);  // a fixed cell keeps the window's white
        QCOMPARE(g.CellBackColor(1, 1), g.palette().color(QPalette::Base));
        QCOMPARE(g.CellForeColor(1, 1), g.palette().color(QPalette::Text));
        QVERIFY(!g.model()->index(0, 1).data(Qt::BackgroundRole).isValid());
        QVERIFY(!g.model()->index(0, 1).data(Qt::ForegroundRole).isValid());
        QCOMPARE(g.model()->index(0, 0).data(Qt::BackgroundRole).value<QBrush>().color(),
                 QPalette().color(QPalette::Base));

        g.setEnabled(false);
        QVERIFY(!g.selectionModel()->hasSelection());
        g.setRow(3);  // moves made meanwhile select nothing either
        QCOMPARE(g.Row(), 3);
        QVERIFY(!g.selectionModel()->hasSelection());
        g.setEnabled(true);
        QCOMPARE(g.currentIndex(), g.model()->index(2, 2));
        QVERIFY(g.selectionModel()->isSelected(g.model()->index(2, 2)));
    }

    // A grid that holds nothing (a list before its first look-up, an entry
    // grid emptied after a save) draws no current cell while the focus is
    // elsewhere: the cell lights up once a text is written or the grid takes
    // the focus, and goes out again when the grid is emptied.
    void anEmptyGridLightsNoCell() {
        QWidget window;
        auto* g = new FlexGrid(&window);
        auto* other = new QLineEdit(&window);
        g->setCols(4);
        g->setRows(3);
        g->setRow(1);
        g->setCol(1);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        other->setFocus();
        QTRY_VERIFY(other->hasFocus());
        const QModelIndex current = g->model()->index(0, 1);
        QCOMPARE(g->currentIndex(), current);
        QVERIFY(!g->selectionModel()->hasSelection());
        g->setRow(2);  // a move lights nothing either
        QVERIFY(!g->selectionModel()->hasSelection());
        g->setRow(1);
        g->setTextMatrix(2, 3, QStringLiteral("Amoxicillin"));
        QVERIFY(g->selectionModel()->isSelected(current));
        g->setTextMatrix(2, 3, QString());
        QVERIFY(!g->selectionModel()->hasSelection());
        g->setFocus();
        QTRY_VERIFY(g->selectionModel()->isSelected(current));
        other->setFocus();
        QTRY_VERIFY(!g->selectionModel()->hasSelection());
        // A list bound to rows shows its current cell; emptied, it does not.
        g->setTextMatrix(1, 1, QStringLiteral("x"));
        QVERIFY(g->selectionModel()->isSelected(current));
        g->Clear();
        QVERIFY(!g->selectionModel()->hasSelection());
        QCOMPARE(g->Row(), 1);
        // The grey line numbers of a fixed column are no content: a grid of
        // numbered empty lines lights nothing.  Once the column is one of the
        // lines (no fixed column), what it holds counts, and again not when
        // it is fixed again.
        g->setTextMatrix(1, 0, QStringLiteral(" 1"));
        g->setTextMatrix(2, 0, QStringLiteral(" 2"));
        QVERIFY(!g->selectionModel()->hasSelection());
        g->setFixedCols(0);
        QVERIFY(g->selectionModel()->isSelected(g->currentIndex()));
        g->setFixedCols(1);
        QVERIFY(!g->selectionModel()->hasSelection());
        g->setTextMatrix(2, 2, QStringLiteral("Amoxicillin"));
        QVERIFY(g->selectionModel()->isSelected(current));
    }

    void oleColours_data() {
        QTest::addColumn<quint32>("value");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("magenta") << quint32(16711935) << QColor(255, 0, 255);
        QTest::newRow("blue") << quint32(16711680) << QColor(0, 0, 255);
        QTest::newRow("green") << quint32(49152) << QColor(0, 192, 0);
        QTest::newRow("orange") << quint32(33023) << QColor(255, 128, 0);
        QTest::newRow("purple") << quint32(12583104) << QColor(192, 0, 192);
        QTest::newRow("entry editor") << quint32(0xC0FFFF) << QColor(255, 255, 192);
        QTest::newRow("info background") << quint32(0x80000018) << QPalette().color(QPalette::ToolTipBase);
        QTest::newRow("window") << quint32(0x80000005) << QPalette().color(QPalette::Base);
    }
    void oleColours() {
        QFETCH(quint32, value);
        QFETCH(QColor, colour);
        QCOMPARE(ui::OleColor(value), colour);
    }

    void redraw() {
        FlexGrid g;
        g.setRedraw(false);
        QVERIFY(!g.Redraw());
        QVERIFY(!g.updatesEnabled());
        g.setRedraw(true);
        QVERIFY(g.updatesEnabled());
    }
};

PHARMACY_TEST_MAIN(TestFlexGrid)
#include "tst_flexgrid.moc"
