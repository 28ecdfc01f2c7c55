#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace db {
class Connection;
class Dialect;
}  // namespace db

namespace hospitaldb {

// The version of the schema this program makes and works in; a database of
// another version is refused at log-on, an older one with the command that
// upgrades it ("pharmacy-db upgrade", Upgrade.h).
//
// A change of a table, column, index, function or grant comes with its step:
//  1. change the schema where it is made (tables/, or installPasswordCheck
//     in Database.cpp), for new databases;
//  2. bump kSchemaVersion by one;
//  3. add {version, function} at the end of upgradeSteps() in Upgrade.cpp:
//     the function makes the same change on databases of the version before,
//     keeping their rows.  It calls step::createTable, addColumn and
//     createIndex (Upgrade.h), which make what the schema here defines, or
//     a function of the change's own written so that it also applies to an
//     existing database (CREATE OR REPLACE, ... IF NOT EXISTS).  It may meet
//     what a step of an earlier version already made as this program has
//     it, so it makes only what is missing.
// tst_upgrade upgrades the databases of every released version
// (tests/hospitaldb/released/) and compares them with new ones: a bump
// without its step, or a step that misses something, fails it.  At a
// release, add its databases there (see the README in that folder).
constexpr int kSchemaVersion = 38;

enum class ColType {
    Text,      // VARCHAR(size) / TEXT
    Int,       // 32-bit
    SmallInt,  // 16-bit; also the flags that tell -1 from 1
    BigInt,
    Flag,  // 0/1 read as a Boolean (stored as SMALLINT)
    Double,
    Money,     // NUMERIC(19,4) on PostgreSQL
    DateTime,  // TIMESTAMP; ISO text on SQLite
    Blob,
    Identity,  // an integer key the database numbers
};

struct Column {
    QString name;
    ColType type = ColType::Text;
    int size = 0;
    bool notNull = false;
    QString defaultSql;  // a literal, e.g. "0" or "''"
};

// A plain index lists its columns.  A code index puts the first column in
// the form the server compared codes in (db::codeKey) and the others as they
// are; a prefix index serves db::startsWith on its first column, the others
// as they are.
enum class IndexKind { Plain, Code, Prefix };

struct Index {
    QStringList columns;  // column names, or expressions such as "upper(FirstName)"
    bool unique = false;
    IndexKind kind = IndexKind::Plain;
    // A partial index: only the rows for which this condition holds.  A
    // statement uses it when its WHERE holds the same condition, word for
    // word.
    QString where{};
};

struct Table {
    QString database;  // "Inventory"
    QString name;      // "tbInvStockcard"
    QList<Column> columns;
    QStringList primaryKey;
    QList<Index> indexes;
    // Sets of columns whose values go together, of which a server that
    // keeps such statistics (PostgreSQL) keeps them together.
    QList<QStringList> statistics;

    QString qualifiedName() const { return database + QLatin1Char('.') + name; }
};

// Builds one table fluently: schema.table("Inventory", "tbX").text("A", 10).key({"A"}).
class TableBuilder {
public:
    explicit TableBuilder(Table& t) : t_(t) {}
    TableBuilder& text(const QString& name, int size = 0);
    TableBuilder& integer(const QString& name);
    TableBuilder& smallInt(const QString& name);
    TableBuilder& bigInt(const QString& name);
    TableBuilder& flag(const QString& name);
    TableBuilder& dbl(const QString& name);
    TableBuilder& money(const QString& name);
    TableBuilder& dateTime(const QString& name);
    TableBuilder& blob(const QString& name);
    TableBuilder& identity(const QString& name);
    // Modifiers of the column added last.
    TableBuilder& notNull();
    TableBuilder& defaultValue(const QString& sqlLiteral);
    TableBuilder& key(const QStringList& columns);
    TableBuilder& index(const QStringList& columns);
    TableBuilder& unique(const QStringList& columns);
    // Codes people type (db::codeEquals, see platform/db/TextMatch.h).
    // codeKey: the table's key as the hospital's server kept it, so "ph01"
    // and "PH01 " are one key; `more` columns complete the key as they are.
    TableBuilder& codeKey(const QString& column, const QStringList& more = {});
    // codeIndex: a code several rows may share (a barcode, a generic).
    TableBuilder& codeIndex(const QString& column, const QStringList& more = {});
    // Names searched by their start (db::startsWith), then the `more`
    // columns a search that lists its rows in the index's order
    // (db::prefixOrder) sorts by next.
    TableBuilder& prefixIndex(const QString& column, const QStringList& more = {});
    // An index over the rows for which `where` holds.
    TableBuilder& partialIndex(const QStringList& columns, const QString& where);
    // Statistics of these columns together (see Table::statistics).
    TableBuilder& statistics(const QStringList& columns);

private:
    TableBuilder& add(const QString& name, ColType type, int size = 0);
    Table& t_;
};

// The one source of truth for the hospital databases as this program needs
// them.  Each area of the program adds its tables in a function of its own
// (see the files under tables/).
class Schema {
public:
    static const Schema& instance();

    TableBuilder table(const QString& database, const QString& name);
    // A table another area added, for indexes added later on.
    TableBuilder existing(const QString& database, const QString& name);
    const QList<Table>& tables() const { return tables_; }
    const Table* find(const QString& qualifiedName) const;

    // The name of the index `index` of `table` (the code and prefix
    // indexes are named after their column, so query plans tell them).
    static QString indexName(const Table& table, int index);

    // CREATE statements for the connection's backend, in order.
    QStringList createStatements(const db::Connection& connection) const;
    // The parts of them: a table with its indexes (and its statistics on
    // PostgreSQL), one index of a table, one column as CREATE TABLE and
    // ALTER TABLE ... ADD COLUMN write it.  `ifMissing`: each made only
    // where it is not there yet (an upgrade step).
    static QStringList tableStatements(const Table& table, const db::Dialect& dialect,
                                       bool ifMissing = false);
    static QString indexStatement(const Table& table, int index, const db::Dialect& dialect,
                                  bool ifMissing = false);
    static QString columnDefinition(const Column& column, const db::Dialect& dialect);
    // Creates every schema, table and index.  Runs inside the caller's
    // transaction when there is one.
    void create(db::Connection& connection) const;
    // Empties every table (tests start each case from nothing).
    void clear(db::Connection& connection) const;

private:
    QList<Table> tables_;
};

}  // namespace hospitaldb
