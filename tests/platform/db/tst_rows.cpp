// Rows of values one statement takes at once (db::Rows) land as the same
// values written one statement a row would, whatever they hold: quotes,
// backslashes, braces and commas, the word NULL and Null itself, letters
// beyond ASCII, figures that only their last digits tell apart, times.  On
// both backends.

#include <QTest>

#include "platform/db/Connection.h"
#include "platform/db/Rows.h"
#include "tests/support/TestSupport.h"

using testsupport::TestDatabase;

namespace {

const QString kColumns = QStringLiteral("RefNum, Remarks, Quantity, TransDate, Shift");

// Every value of the landed lines, line after line.
QStringList landed(db::Connection& c, const QString& slip) {
    db::Recordset rs = c.query(
        QStringLiteral("SELECT %1 FROM Inventory.tbInvStockcard WHERE RefNum = ? ORDER BY StockCardID")
            .arg(kColumns),
        {slip});
    QStringList out;
    for (; !rs.eof(); rs.moveNext()) {
        QStringList values;
        for (int f = 1; f < rs.fieldCount(); ++f) {
            const QVariant v = rs.field(f);
            // Figures as the exact number they hold.
            values << (v.isNull()                           ? QStringLiteral("<null>")
                       : f == 2                             ? QString::number(v.toDouble(), 'g', 17)
                       : v.typeId() == QMetaType::QDateTime ? v.toDateTime().toString(Qt::ISODate)
                                                            : v.toString());
        }
        out << values.join(QLatin1Char('|'));
    }
    return out;
}

}  // namespace

class TestRows : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> tdb;
    db::Connection& c() { return tdb->connection(); }

private Q_SLOTS:
    void initTestCase() { tdb = std::make_unique<TestDatabase>(); }
    void init() { tdb->reset(); }
    void cleanupTestCase() { tdb.reset(); }

    void landAsWrittenOneByOne() {
        const QDateTime at(QDate(2026, 3, 9), QTime(10, 15, 7));
        const QList<db::Params> rows{
            {QStringLiteral("a \"quoted\" word"), 0.1, at, 1},
            {QStringLiteral("back\\slash, and \\\" both"), 0.1 + 0.2, at, 2},
            {QStringLiteral("{braces},commas"), 1e-7, at.addSecs(1), 3},
            {QStringLiteral("NULL"), 123456789.12345679, at, QVariant()},
            {QString(), -2.5, at.addSecs(59), 1},
            {QStringLiteral(""), 5e-324, at, 1},
            {QStringLiteral("ñandú ₱ 'single'"), 1.0 / 3, at.addDays(-400), 1},
            {QVariant(), 1e300, at, 2},
        };
        // One statement a row, and the same rows at once.
        for (const db::Params& r : rows)
            c().execute(
                QStringLiteral(
                    "INSERT INTO Inventory.tbInvStockcard (ItemID, %1) VALUES ('X', 'ONE', ?, ?, ?, ?)")
                    .arg(kColumns),
                r);
        db::Rows atOnce(c().dialect(), {db::RowType::Text, db::RowType::Double, db::RowType::Timestamp,
                                        db::RowType::Integer});
        for (const db::Params& r : rows) atOnce.append(r);
        c().execute(
            QStringLiteral("INSERT INTO Inventory.tbInvStockcard (ItemID, %1) SELECT 'X', 'ALL', r.c1, r.c2, "
                           "r.c3, r.c4 FROM %2 ORDER BY r.n")
                .arg(kColumns, atOnce.from()),
            atOnce.params());
        const QStringList one = landed(c(), QStringLiteral("ONE"));
        QCOMPARE(one.size(), rows.size());
        QCOMPARE(landed(c(), QStringLiteral("ALL")), one);
    }
};

QTEST_GUILESS_MAIN(TestRows)
#include "tst_rows.moc"
