#pragma once

// The row a statement of Qt's PostgreSQL driver stands on, its values read
// straight from libpq's result.

#include <QVariant>

class QSqlQuery;
struct pg_result;

namespace db {

// The driver makes every value anew from its text at each read, through
// the conversion of its kind (a date parsed into a QDateTime, which the
// connection then writes back as text): a list reads thousands.  The texts
// and the dates that lists are made of are taken here as the server sent
// them, and so are the integers of marks and counts; the values of any
// other kind are left to the driver.
class PgRow {
public:
    // The row `q` stands on (after its next()); none when the driver hands
    // no result of libpq's.
    void take(const QSqlQuery& q);
    // The value of `column` when it is a text (as it came), a timestamp or
    // date (in its stored text form, "yyyy-MM-dd HH:mm:ss" and
    // "yyyy-MM-dd", fractions of a second dropped) or a small integer, not
    // Null; an invalid QVariant for any other value, for the driver to
    // read.
    QVariant read(int column) const;

private:
    const pg_result* result_ = nullptr;
    int row_ = 0;
};

}  // namespace db
