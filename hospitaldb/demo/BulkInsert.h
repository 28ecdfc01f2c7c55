#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace db {
class Connection;
}

namespace hospitaldb::demo {

// Rows of one table written many to a statement, for the demo hospital at
// large scales: on a server each statement is a round trip, so a statement
// per row would make the big demo take many minutes.  The statements are
// prepared once and run inside the caller's transaction; finish() writes
// the rows still held.
class BulkInsert {
public:
    BulkInsert(db::Connection& connection, QString table, QStringList columns);
    // The table and columns of an "INSERT INTO t (a, b) VALUES (?, ?)"
    // statement, whose values are all '?'.
    static BulkInsert like(db::Connection& connection, const QString& insertStatement);
    // One row, its values in the order of the columns.
    void add(const QVariantList& row);
    void finish();

private:
    QString statement(int rows) const;

    db::Connection& c_;
    QString table_;
    QStringList columns_;
    int rowsPerStatement_;
    QString full_;
    QVariantList values_;
    int rows_ = 0;
};

}  // namespace hospitaldb::demo
