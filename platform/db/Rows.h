#pragma once

// Rows of values that one statement takes at once (a slip's lines written
// together), in a text that is the same however many rows there are: on
// PostgreSQL each column is one array bound as a value (unnest), so the
// server parses and plans one statement for every slip, short or long; on
// SQLite, which has no arrays and no network, a list of VALUES.
//
//     db::Rows rows(c.dialect(), {db::RowType::Text, db::RowType::Double});
//     for (line...) rows.append({line.item, line.quantity});
//     c.execute("INSERT INTO t (ItemID, Quantity) SELECT r.c1, r.c2 FROM " + rows.from() +
//               " ORDER BY r.n", rows.params());
//
// The rows are a table named "r" (or the alias given) with the columns c1,
// c2... in the order of the types, and n, each row's place from 1.

#include <QList>
#include <QString>

#include "platform/db/Connection.h"

namespace db {

// The type of a column of rows, as PostgreSQL's array of it is declared.
enum class RowType { Text, Double, Integer, Timestamp };

class Rows {
public:
    Rows(const Dialect& dialect, QList<RowType> types);
    // A row: one value a column, in their order (Null as Qt binds it).
    void append(const Params& row);
    qsizetype size() const { return size_; }
    bool isEmpty() const { return size_ == 0; }
    // The rows as a table of a FROM clause, named `alias`.
    QString from(const QString& alias = QStringLiteral("r")) const;
    // Their values, in the order of from()'s marks.
    Params params() const;

private:
    Dialect dialect_;
    QList<RowType> types_;
    qsizetype size_ = 0;
    // PostgreSQL: each column's array, as its text; SQLite: the values row
    // after row.
    QList<QString> arrays_;
    Params values_;
};

}  // namespace db
