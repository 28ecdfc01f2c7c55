#pragma once

// Codes and names compared as the hospital's server compared them.
//
// The hospital's server compared text without regard to letter case and
// trailing blanks; SQLite and PostgreSQL compare it exactly.  Stored codes
// come in any case ("ph01", "Amox500", "26002002b": other programs of the
// hospital wrote them), and people type them in any case.  The program
// therefore follows two rules, and every screen uses these helpers for them:
//
// 1. A code that a person types (employee number, item code, hospital or
//    admission number, station, doctor or account code) is looked up with
//    codeEquals(), and from then on the program carries the code AS THE ROW
//    STORES IT (storedCode() of the column read back), never as typed.  Later
//    statements that compare or write the carried code may then compare
//    exactly.  Stored data is never rewritten to another case.
//
//        db::Recordset rs = c.query(
//            QStringLiteral("SELECT EmployeeId, Name FROM password.tbpasswordmain WHERE %1")
//                .arg(db::codeEquals(QStringLiteral("EmployeeId"))),
//            {typed});
//        gEmployeeCode = db::storedCode(rs.field(QStringLiteral("EmployeeId")));
//
//    Rows kept per employee, item or patient that the program looks up by a
//    carried code (rights, per-user counters) are also found with
//    codeEquals(), since older rows may hold the code in another case.
//
// 2. A name search by prefix uses startsWith() with prefixPattern() of the
//    typed text: letter case aside, and a typed "%", "_" or "\" matches
//    itself.  A search for text anywhere in a name uses contains() with
//    containsPattern() (it reads every row, so keep it to small tables or to
//    rows another condition has already narrowed).
//
//        c.query(QStringLiteral("SELECT ... WHERE %1 ORDER BY %2, ... LIMIT 200")
//                    .arg(db::startsWith(c.dialect(), QStringLiteral("m.FirstName")),
//                         db::prefixOrder(c.dialect(), QStringLiteral("m.FirstName"))),
//                {db::prefixPattern(typed)});
//
// Each look-up needs its index on a table that grows, declared beside the
// table in hospitaldb/tables with TableBuilder::codeKey (the table's key,
// unique as the server kept it), TableBuilder::codeIndex (a code that several
// rows may share) or TableBuilder::prefixIndex.  Without the index the
// statement still answers right but reads the whole table.  The fragments may
// name a column through a table alias ("m.ItemID"); the index then serves
// them all the same.
//
// Letter case means the database's upper(): every letter on PostgreSQL in a
// UTF-8 database, the letters A to Z only on SQLite.

#include <QString>
#include <QVariant>

namespace db {

class Dialect;

// The code of `column` as the server compared it: "upper(rtrim(column))".
// Also the expression of the code indexes.
QString codeKey(const QString& column);

// "`column` is the typed code": one placeholder, bound to the code as typed
// (callers trim it as their screen does).
QString codeEquals(const QString& column);

// A stored code as the program carries it: the column's text without the
// trailing blanks that a fixed-width column may add.  Null gives "".
QString storedCode(const QVariant& stored);

// "`column` starts with the typed text": one placeholder, bound to
// prefixPattern(typed).  Served by a prefix index on `column`.
QString startsWith(const Dialect& dialect, const QString& column);

// "`column` holds the typed text somewhere": the same fragment as
// startsWith(), bound to containsPattern(typed).  No index serves it.
QString contains(const Dialect& dialect, const QString& column);

// The typed text as a LIKE pattern of its own start: wildcards and the escape
// character stand for themselves, then "%".
QString prefixPattern(const QString& typed);

// The typed text as a LIKE pattern found anywhere, for contains():
// "%", the escaped text, "%".
QString containsPattern(const QString& typed);

// The key of a prefix index on `column` (for the schema).
QString prefixKey(const Dialect& dialect, const QString& column);

// `column` in the order of its prefix index: a search that sorts by it (then
// by the index's further columns) reads its rows in the index's order and
// stops at its LIMIT, however many names start with the text.
QString prefixOrder(const Dialect& dialect, const QString& column);

}  // namespace db
