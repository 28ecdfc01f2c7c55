#pragma once

// The look-up pattern of mdlMain's one-query look-ups: one statement with
// bound values on the session connection, the first row only, a fixed
// default when no row comes back, and a database failure passed on under
// the look-up's own name ("mdlMain.OkeyCharge").  Every look-up is written
// on this, mdlMain's and the one-query look-ups of the screens alike.
//
// A look-up of a code the user typed (the text of a grid's cell editor, a
// search box) finds it with db::codeEquals, letter case and trailing blanks
// aside, and answers the code as stored; a look-up of a code the program
// carries from a record it found may compare exactly.  Name searches use
// db::startsWith.  Both are described in platform/db/TextMatch.h.

#include <QString>
#include <QVariant>

#include "core/mdlMain.h"
#include "platform/base/VbValues.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/TextMatch.h"

namespace mdlMain::detail {

// What a look-up sends: SQL text or a stored procedure, with its values.
struct Statement {
    bool procedure = false;
    QString text;
    db::Params params;
};
inline Statement sql(const QString& text, db::Params params = {}) {
    return {false, text, std::move(params)};
}
inline Statement call(const QString& name, db::Params params = {}) {
    return {true, name, std::move(params)};
}

// Runs `statement`; with no row answers `fallback`, otherwise what `read`
// makes of the first row.  A failure names `source` ("frmEntry.cmdFind_Click"
// for a look-up of a screen's own).
template <class T, class Read>
T lookupAs(const QString& source, const Statement& statement, T fallback, Read&& read) {
    return db::sourced(source, [&]() -> T {
        db::Connection& c = Db();
        const db::Recordset rs = statement.procedure ? c.call(statement.text, statement.params)
                                                     : c.query(statement.text, statement.params);
        if (rs.recordCount() <= 0) return fallback;
        return read(rs);
    });
}

// The same for a look-up of mdlMain, named after it ("mdlMain.OkeyCharge").
template <class T, class Read>
T lookup(const char* name, const Statement& statement, T fallback, Read&& read) {
    return lookupAs(QStringLiteral("mdlMain.") + QLatin1String(name), statement, std::move(fallback),
                    std::forward<Read>(read));
}

// A look-up that only asks whether a row comes back.
inline bool anyRow(const char* name, const Statement& statement) {
    return lookup(name, statement, false, [](const db::Recordset&) { return true; });
}

// ---- The value tests of the old program, on column values as they come.

inline bool isNumber(const QVariant& v) {
    return vb::IsNumberValue(v);
}

// "= True": a Boolean true or the number -1.  The number 1 is not true: a
// column that tells -1 from 1 keeps them apart.
inline bool equalsTrue(const QVariant& v) {
    if (v.isNull()) return false;
    if (v.typeId() == QMetaType::Bool) return v.toBool();
    return isNumber(v) && v.toDouble() == -1;
}

// "= 1": the number 1 (a Boolean true counts as -1).
inline bool equalsOne(const QVariant& v) {
    return !v.isNull() && isNumber(v) && v.toDouble() == 1;
}

// "= 0": the number 0 or a Boolean false.
inline bool equalsZero(const QVariant& v) {
    if (v.isNull()) return false;
    if (v.typeId() == QMetaType::Bool) return !v.toBool();
    return isNumber(v) && v.toDouble() == 0;
}

// A 0/1 flag column read as a Boolean: set when not Null and not 0.
inline bool isSet(const QVariant& v) {
    return !v.isNull() && v.toDouble() != 0;
}

// Two columns of one row compared: a Null never equals anything.
inline bool sameValue(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull()) return false;
    if (isNumber(a) && isNumber(b)) return a.toDouble() == b.toDouble();
    return a.toString() == b.toString();
}

// A column as text, Null as the empty text.
inline QString text(const db::Recordset& rs, const QString& column) {
    const QVariant v = rs.field(column);
    return v.isNull() ? QString() : v.toString();
}

}  // namespace mdlMain::detail
