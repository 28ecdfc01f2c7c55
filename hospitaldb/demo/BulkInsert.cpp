/*
 * Gathers rows as one flat list of values and sends them as multi-row INSERTs of a fixed size.
 * add() runs the full statement once enough rows are held, and finish() sends the shorter
 * remainder, so it must follow the last add().
 */
#include "hospitaldb/demo/BulkInsert.h"

#include "platform/db/Connection.h"

namespace hospitaldb::demo {

namespace {
// Values per statement: well under what either backend binds at once.
constexpr int kValuesPerStatement = 480;
}  // namespace

// Seven columns give 480 / 7 = 68 rows, 476 values a statement; more than 480 columns still give
// one row. full_ comes after the table, columns and row count because building it reads all three.
BulkInsert::BulkInsert(db::Connection& connection, QString table, QStringList columns)
    : c_(connection),
      table_(std::move(table)),
      columns_(std::move(columns)),
      rowsPerStatement_(qMax(1, kValuesPerStatement / int(qMax<qsizetype>(1, columns_.size())))),
      full_(statement(rowsPerStatement_)) {
    values_.reserve(rowsPerStatement_ * columns_.size());
}

BulkInsert BulkInsert::like(db::Connection& connection, const QString& insertStatement) {
    const qsizetype open = insertStatement.indexOf(QLatin1Char('('));
    const qsizetype close = insertStatement.indexOf(QLatin1Char(')'), open);
    const QString table = insertStatement.mid(12, open - 12).trimmed();  // after "INSERT INTO "
    QStringList columns = insertStatement.mid(open + 1, close - open - 1).split(QLatin1Char(','));
    for (QString& column : columns) column = column.trimmed();
    return BulkInsert(connection, table, columns);
}

QString BulkInsert::statement(int rows) const {
    QStringList marks(columns_.size(), QStringLiteral("?"));
    const QString one = QLatin1Char('(') + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    QStringList all(rows, one);
    return QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
        .arg(table_, columns_.join(QStringLiteral(", ")), all.join(QStringLiteral(", ")));
}

void BulkInsert::add(const QVariantList& row) {
    // A short row is padded with nulls and surplus values are dropped, so values_ stays in step
    // with the placeholders.
    for (qsizetype i = 0; i < columns_.size(); ++i) values_ << row.value(i);
    if (++rows_ < rowsPerStatement_) return;
    c_.execute(full_, values_);
    values_.clear();
    rows_ = 0;
}

void BulkInsert::finish() {
    if (rows_ == 0) return;
    c_.execute(statement(rows_), values_);
    values_.clear();
    rows_ = 0;
}

}  // namespace hospitaldb::demo
