#include "platform/db/PgRow.h"

#include <QSqlQuery>
#include <QSqlResult>
#include <cstdlib>

#include "platform/db/LibPq.h"

namespace db {

namespace {

// PostgreSQL's own numbers of the column types read here.
constexpr Oid kName = 19;
constexpr Oid kInt2 = 21;
constexpr Oid kInt4 = 23;
constexpr Oid kText = 25;
constexpr Oid kBpchar = 1042;
constexpr Oid kVarchar = 1043;
constexpr Oid kDate = 1082;
constexpr Oid kTimestamp = 1114;

bool digits(const char* s, int from, int to) {
    for (int i = from; i < to; ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

// "yyyy-MM-dd" at the start of `s`, as the session's ISO date style writes
// a date of the years 1 to 9999.
bool isoDay(const char* s) {
    return digits(s, 0, 4) && s[4] == '-' && digits(s, 5, 7) && s[7] == '-' && digits(s, 8, 10);
}

}  // namespace

void PgRow::take(const QSqlQuery& q) {
    result_ = nullptr;
    const QSqlResult* r = q.result();
    if (!r) return;
    const QVariant handle = r->handle();
    // Qt names the handle by the struct behind libpq's typedef.
    if (qstrcmp(handle.typeName(), "pg_result*") != 0 && qstrcmp(handle.typeName(), "PGresult*") != 0) return;
    result_ = *static_cast<const pg_result* const*>(handle.constData());
    // A forward-only statement's answer comes a row at a time, each row a
    // result of its own.
    row_ = q.isForwardOnly() ? 0 : q.at();
}

QVariant PgRow::read(int column) const {
    if (!result_ || row_ < 0) return {};
    static const LibPq& pq = LibPq::get();
    if (pq.getisnull(result_, row_, column)) return {};
    const char* text = pq.getvalue(result_, row_, column);
    const int length = pq.getlength(result_, row_, column);
    switch (pq.ftype(result_, column)) {
        case kText:
        case kVarchar:
        case kBpchar:
        case kName:
            // The session's client encoding is UTF-8 (PostgresOpening).
            return QString::fromUtf8(text, length);
        case kTimestamp:
            if (length < 19 || (length > 19 && text[19] != '.') || !isoDay(text) || text[10] != ' ' ||
                !digits(text, 11, 13) || text[13] != ':' || !digits(text, 14, 16) || text[16] != ':' ||
                !digits(text, 17, 19))
                return {};
            return QString::fromLatin1(text, 19);
        case kDate:
            if (length != 10 || !isoDay(text)) return {};
            return QString::fromLatin1(text, 10);
        case kInt2:
        case kInt4:
            return int(std::strtol(text, nullptr, 10));
        default:
            return {};
    }
}

}  // namespace db
