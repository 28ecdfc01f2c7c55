/*
 * Holds the table definitions of the hospital databases in memory and turns them into SQL for
 * PostgreSQL or SQLite. The first call of instance() has the area functions fill the tables
 * through TableBuilder, then declares every column to the value checks, and from then on callers
 * get the same const object. The static statement functions work on one table, index or column at
 * a time, so creating a database and upgrading one write the same definitions. Dialect differences
 * are settled as the SQL text is built; the stored definitions are the same for both servers.
 */
#include "hospitaldb/Schema.h"

#include "hospitaldb/tables/Tables.h"
#include "platform/base/AppError.h"
#include "platform/db/Connection.h"
#include "platform/db/TextMatch.h"
#include "platform/db/ValueCheck.h"

namespace hospitaldb {

// Every column starts nullable and without a default; notNull() and defaultValue() then change the
// last one in the list, so they must follow their column directly.
TableBuilder& TableBuilder::add(const QString& name, ColType type, int size) {
    t_.columns.append(Column{name, type, size, false, QString()});
    return *this;
}
TableBuilder& TableBuilder::text(const QString& name, int size) {
    return add(name, ColType::Text, size);
}
TableBuilder& TableBuilder::integer(const QString& name) {
    return add(name, ColType::Int);
}
TableBuilder& TableBuilder::smallInt(const QString& name) {
    return add(name, ColType::SmallInt);
}
TableBuilder& TableBuilder::bigInt(const QString& name) {
    return add(name, ColType::BigInt);
}
TableBuilder& TableBuilder::flag(const QString& name) {
    return add(name, ColType::Flag);
}
TableBuilder& TableBuilder::dbl(const QString& name) {
    return add(name, ColType::Double);
}
TableBuilder& TableBuilder::money(const QString& name) {
    return add(name, ColType::Money);
}
TableBuilder& TableBuilder::dateTime(const QString& name) {
    return add(name, ColType::DateTime);
}
TableBuilder& TableBuilder::blob(const QString& name) {
    return add(name, ColType::Blob);
}
TableBuilder& TableBuilder::identity(const QString& name) {
    return add(name, ColType::Identity);
}
// Needs a column added before it: last() on an empty list is undefined. On a builder from
// existing() it would change that table's last column.
TableBuilder& TableBuilder::notNull() {
    t_.columns.last().notNull = true;
    return *this;
}
// The text goes into the SQL as it stands, so a string default must bring its own quotes.
TableBuilder& TableBuilder::defaultValue(const QString& sqlLiteral) {
    t_.columns.last().defaultSql = sqlLiteral;
    return *this;
}
TableBuilder& TableBuilder::key(const QStringList& columns) {
    t_.primaryKey = columns;
    return *this;
}
// The position in the list matters: indexName() numbers plain indexes by it, so a new index put
// before others changes the names of the plain ones after it.
TableBuilder& TableBuilder::index(const QStringList& columns) {
    t_.indexes.append(Index{columns, false});
    return *this;
}
TableBuilder& TableBuilder::unique(const QStringList& columns) {
    t_.indexes.append(Index{columns, true});
    return *this;
}
TableBuilder& TableBuilder::partialIndex(const QStringList& columns, const QString& where) {
    t_.indexes.append(Index{columns, false, IndexKind::Plain, where});
    return *this;
}
TableBuilder& TableBuilder::statistics(const QStringList& columns) {
    t_.statistics.append(columns);
    return *this;
}
// A unique index, not a PRIMARY KEY: primaryKey stays empty. The code column must come first,
// because indexKey() rewrites only the first column.
TableBuilder& TableBuilder::codeKey(const QString& column, const QStringList& more) {
    t_.indexes.append(Index{QStringList{column} + more, true, IndexKind::Code});
    return *this;
}
TableBuilder& TableBuilder::codeIndex(const QString& column, const QStringList& more) {
    t_.indexes.append(Index{QStringList{column} + more, false, IndexKind::Code});
    return *this;
}
TableBuilder& TableBuilder::prefixIndex(const QString& column, const QStringList& more) {
    t_.indexes.append(Index{QStringList{column} + more, false, IndexKind::Prefix});
    return *this;
}

// ---------------------------------------------------------------------------

namespace {

// What the posting functions' checks (db::ValueCheck) know of each column.
void declareColumns(const Schema& schema) {
    for (const Table& t : schema.tables())
        for (const Column& col : t.columns) {
            // Flag, DateTime, Blob and Identity columns fall to the default case and are declared
            // with the shape as it is initialised here.
            db::ColumnShape shape;
            switch (col.type) {
                case ColType::Text:
                    shape = {db::ColumnKind::Text, col.size};
                    break;
                case ColType::Int:
                    shape = {db::ColumnKind::Integer, 0};
                    break;
                case ColType::SmallInt:
                    shape = {db::ColumnKind::SmallInt, 0};
                    break;
                case ColType::BigInt:
                    shape = {db::ColumnKind::BigInt, 0};
                    break;
                case ColType::Double:
                    shape = {db::ColumnKind::Double, 0};
                    break;
                case ColType::Money:
                    shape = {db::ColumnKind::Money, 0};
                    break;
                default:
                    break;
            }
            db::declareColumn(t.qualifiedName(), col.name, shape);
        }
}

}  // namespace

const Schema& Schema::instance() {
    // A local static is initialised once, even with several threads calling, so the columns are
    // declared before any caller sees the schema.
    static const Schema schema = [] {
        Schema s;
        tables::addAll(s);
        declareColumns(s);
        return s;
    }();
    return schema;
}

// The builder keeps a reference into tables_, and a later append may move the list's elements.
// Finish one table's chain before adding the next table, and keep no builder.
TableBuilder Schema::table(const QString& database, const QString& name) {
    tables_.append(Table{database, name, {}, {}, {}, {}});
    return TableBuilder(tables_.last());
}

// Matches database and name exactly, unlike find(), which ignores case. A table must have been
// added before it is extended, so the order of the area functions counts; otherwise this throws.
TableBuilder Schema::existing(const QString& database, const QString& name) {
    for (Table& t : tables_)
        if (t.database == database && t.name == name) return TableBuilder(t);
    throw AppError(QStringLiteral("hospitaldb.Schema"),
                   QStringLiteral("No table %1.%2 to add to.").arg(database, name));
}

// The pointer is into tables_ and holds only while no table is added. Null when nothing matches.
const Table* Schema::find(const QString& qualifiedName) const {
    for (const Table& t : tables_)
        if (t.qualifiedName().compare(qualifiedName, Qt::CaseInsensitive) == 0) return &t;
    return nullptr;
}

namespace {

// The size limits text on PostgreSQL only: size 10 gives VARCHAR(10) there and TEXT on SQLite, and
// size 0 gives TEXT on both. Identity carries its PRIMARY KEY within the type.
QString columnType(const Column& c, bool sqlite) {
    switch (c.type) {
        case ColType::Text:
            if (sqlite) return QStringLiteral("TEXT");
            return c.size > 0 ? QStringLiteral("VARCHAR(%1)").arg(c.size) : QStringLiteral("TEXT");
        case ColType::Int:
            return QStringLiteral("INTEGER");
        case ColType::SmallInt:
        case ColType::Flag:
            return sqlite ? QStringLiteral("INTEGER") : QStringLiteral("SMALLINT");
        case ColType::BigInt:
            return sqlite ? QStringLiteral("INTEGER") : QStringLiteral("BIGINT");
        case ColType::Double:
            return sqlite ? QStringLiteral("REAL") : QStringLiteral("DOUBLE PRECISION");
        case ColType::Money:
            return sqlite ? QStringLiteral("REAL") : QStringLiteral("NUMERIC(19,4)");
        case ColType::DateTime:
            return sqlite ? QStringLiteral("TEXT") : QStringLiteral("TIMESTAMP(0)");
        case ColType::Blob:
            return sqlite ? QStringLiteral("BLOB") : QStringLiteral("BYTEA");
        case ColType::Identity:
            return sqlite ? QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT")
                          : QStringLiteral("INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY");
    }
    return QString();
}

// Works on a copy of the column names, so the index keeps the plain names that indexName() builds
// on. The later columns are joined unchanged.
QString indexKey(const Index& ix, const db::Dialect& dialect) {
    QStringList columns = ix.columns;
    switch (ix.kind) {
        case IndexKind::Plain:
            break;
        case IndexKind::Code:
            columns[0] = db::codeKey(columns[0]);
            break;
        case IndexKind::Prefix:
            columns[0] = db::prefixKey(dialect, columns[0]);
            break;
    }
    return columns.join(QStringLiteral(", "));
}

}  // namespace

// For tbX, a plain index at position 1 is ix_tbX_2, and a code index on column A is ix_tbX_A_code
// wherever it stands. The number counts indexes of every kind before it. Two code indexes starting
// with the same column would get the same name.
QString Schema::indexName(const Table& table, int index) {
    const Index& ix = table.indexes.at(index);
    switch (ix.kind) {
        case IndexKind::Code:
            return QStringLiteral("ix_%1_%2_code").arg(table.name, ix.columns.first());
        case IndexKind::Prefix:
            return QStringLiteral("ix_%1_%2_prefix").arg(table.name, ix.columns.first());
        case IndexKind::Plain:
            break;
    }
    return QStringLiteral("ix_%1_%2").arg(table.name).arg(index + 1);
}

QString Schema::columnDefinition(const Column& c, const db::Dialect& dialect) {
    QString def = c.name + QLatin1Char(' ') + columnType(c, dialect.isSQLite());
    // An identity column is already the primary key, so NOT NULL is left out. Another column
    // reads, for example, "Qty INTEGER NOT NULL DEFAULT 0".
    if (c.notNull && c.type != ColType::Identity) def += QStringLiteral(" NOT NULL");
    if (!c.defaultSql.isEmpty()) def += QStringLiteral(" DEFAULT ") + c.defaultSql;
    return def;
}

// A unique plain index at position 1 on A and B of Inventory.tbX gives "CREATE UNIQUE INDEX
// ix_tbX_2 ON Inventory.tbX (A, B)" on PostgreSQL, and "CREATE UNIQUE INDEX Inventory.ix_tbX_2 ON
// tbX (A, B)" on SQLite.
QString Schema::indexStatement(const Table& t, int index, const db::Dialect& dialect, bool ifMissing) {
    const Index& ix = t.indexes.at(index);
    const QString uniqueWord = ix.unique ? QStringLiteral("UNIQUE ") : QString();
    const QString indexWord = ifMissing ? QStringLiteral("INDEX IF NOT EXISTS") : QStringLiteral("INDEX");
    const QString cols = indexKey(ix, dialect);
    const QString where = ix.where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + ix.where;
    // SQLite qualifies the index, PostgreSQL the table.
    if (dialect.isSQLite())
        return QStringLiteral("CREATE %1%2 %3.%4 ON %5 (%6)%7")
            .arg(uniqueWord, indexWord, t.database, indexName(t, index), t.name, cols, where);
    return QStringLiteral("CREATE %1%2 %3 ON %4 (%5)%6")
        .arg(uniqueWord, indexWord, indexName(t, index), t.qualifiedName(), cols, where);
}

// The table's statement comes first, since its indexes and statistics refer to it. With ifMissing
// an existing table is skipped whole: columns it lacks are not added, while missing indexes are
// still made.
QStringList Schema::tableStatements(const Table& t, const db::Dialect& dialect, bool ifMissing) {
    const QString ifNotExists = ifMissing ? QStringLiteral(" IF NOT EXISTS") : QString();
    QStringList out;
    QStringList parts;
    bool hasIdentity = false;
    for (const Column& c : t.columns) {
        if (c.type == ColType::Identity) hasIdentity = true;
        parts << columnDefinition(c, dialect);
    }
    // An identity column has brought its own PRIMARY KEY, and a second one in the same table would
    // be refused. A key() given beside an identity column is therefore not written.
    if (!t.primaryKey.isEmpty() && !hasIdentity)
        parts << QStringLiteral("PRIMARY KEY (%1)").arg(t.primaryKey.join(QStringLiteral(", ")));
    out << QStringLiteral("CREATE TABLE%1 %2 (%3)")
               .arg(ifNotExists, t.qualifiedName(), parts.join(QStringLiteral(", ")));
    for (int i = 0; i < t.indexes.size(); ++i) out << indexStatement(t, i, dialect, ifMissing);
    // SQLite keeps no statistics of columns together.
    if (!dialect.isSQLite())
        for (int i = 0; i < t.statistics.size(); ++i)
            out << QStringLiteral("CREATE STATISTICS%1 %2.st_%3_%4 (mcv) ON %5 FROM %6")
                       .arg(ifNotExists, t.database, t.name)
                       .arg(i + 1)
                       .arg(t.statistics.at(i).join(QStringLiteral(", ")), t.qualifiedName());
    return out;
}

QStringList Schema::createStatements(const db::Connection& connection) const {
    QStringList out;
    // PostgreSQL needs the schemas before the tables qualified with them. On SQLite the same
    // prefixes name attached databases, which must already be attached to the connection.
    if (!connection.dialect().isSQLite())
        for (const QString& d : db::hospitalDatabases()) out << QStringLiteral("CREATE SCHEMA %1").arg(d);
    for (const Table& t : tables_) out << tableStatements(t, connection.dialect());
    return out;
}

// The statements lack IF NOT EXISTS, so this is for databases without these tables. An error stops
// it midway, and without a caller's transaction what was already made stays.
void Schema::create(db::Connection& connection) const {
    for (const QString& sql : createStatements(connection)) connection.execute(sql);
}

void Schema::clear(db::Connection& connection) const {
    // SQLite has no TRUNCATE, so each table is emptied by its own DELETE. Without a caller's
    // transaction, a failure leaves the earlier tables empty.
    if (connection.dialect().isSQLite()) {
        for (const Table& t : tables_) connection.execute(QStringLiteral("DELETE FROM ") + t.qualifiedName());
        for (const QString& d : db::hospitalDatabases()) {
            try {
                // SQLite keeps its AUTOINCREMENT counters here; without this, identity values
                // would go on from the deleted rows instead of starting at 1.
                connection.execute(QStringLiteral("DELETE FROM %1.sqlite_sequence").arg(d));
            } catch (const AppError&) {
                // No AUTOINCREMENT table in that database.
            }
        }
        return;
    }
    QStringList names;
    for (const Table& t : tables_) names << t.qualifiedName();
    // One statement empties all the tables together or none of them, and RESTART IDENTITY sets the
    // numbering back, as clearing sqlite_sequence does on SQLite.
    connection.execute(QStringLiteral("TRUNCATE %1 RESTART IDENTITY").arg(names.join(QStringLiteral(", "))));
}

}  // namespace hospitaldb
