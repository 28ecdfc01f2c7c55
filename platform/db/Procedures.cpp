/*
 * Keeps two process-wide tables, one of C++ procedure bodies and one of SELECT texts, both keyed
 * by the canonical form of a name. A Command gathers typed parameters and hands them by reference
 * to ProcedureRegistry::run, which finds the body, wraps connection and parameters in a ProcCall,
 * and moves out the rows the body left there. Output values travel back through that same
 * parameter vector, so they are read from the Command after it has run. Calls with a plain value
 * list take the same path but have nowhere to write outputs.
 */
#include "platform/db/Procedures.h"

#include <unordered_map>

#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"

namespace db {

namespace {

// Node-based, so a pointer to a registered procedure stays valid while
// others are added.
std::unordered_map<QString, Procedure>& registry() {
    // Built on first use, so a registration made during static initialisation of another source
    // file still finds a live map.
    static std::unordered_map<QString, Procedure> procedures;
    return procedures;
}

// Separate from the procedures' map, so a row source and a procedure may bear the same name
// without clashing.
std::unordered_map<QString, QString>& rowSources() {
    static std::unordered_map<QString, QString> sources;
    return sources;
}

}  // namespace

// QVariantList::value gives an invalid variant for an index out of range; the vector has no such
// accessor, hence the explicit check, which also covers negative indexes.
QVariant ProcCall::arg(int index) const {
    if (values_) return values_->value(index);
    if (index < 0 || index >= int(params_->size())) return QVariant();
    return (*params_)[size_t(index)].value;
}

// The name wins over the position. With @a, @b passed, asking for @b at 0 misses at place 0 and
// finds it in the scan; asking for an unknown @c at 0 falls back to @a's value.
QVariant ProcCall::arg(const QString& name, int index) const {
    if (values_) return arg(index);
    // Callers name their values in the procedure's order: the one at the
    // place asked for is nearly always the one named.
    if (index >= 0 && index < int(params_->size())) {
        const Parameter& p = (*params_)[size_t(index)];
        // Comparing the lengths first is cheap and spares most mismatches the case-insensitive
        // comparison.
        if (!p.name.isEmpty() && p.name.size() == name.size() &&
            (p.name == name || p.name.compare(name, Qt::CaseInsensitive) == 0))
            return p.value;
    }
    for (const Parameter& p : *params_)
        if (!p.name.isEmpty() && p.name.compare(name, Qt::CaseInsensitive) == 0) return p.value;
    return arg(index);
}

QString ProcCall::text(int index) const {
    const QVariant v = arg(index);
    return v.isNull() ? QString() : v.toString();
}

// Null, a missing value and text that is not a number read as 0, so a body that must tell them
// apart has to use arg().
double ProcCall::number(int index) const {
    return arg(index).toDouble();
}

qint64 ProcCall::integer(int index) const {
    return arg(index).toLongLong();
}

// A date held as text is tried in the stored form first, then as ISO: "2024-03-05T14:30:00" fails
// the first for its T and passes the second. Null or unreadable text yields an invalid QDateTime,
// not an error.
QDateTime ProcCall::dateTime(int index) const {
    const QVariant v = arg(index);
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime();
    QDateTime dt = QDateTime::fromString(v.toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid()) dt = QDateTime::fromString(v.toString(), Qt::ISODate);
    return dt;
}

// Matches on the name alone and writes into the caller's own vector. A call by position has no
// vector and ends in the throw.
void ProcCall::setOutput(const QString& name, const QVariant& value) {
    if (params_)
        for (Parameter& p : *params_)
            if (p.name.compare(name, Qt::CaseInsensitive) == 0) {
                p.value = value;
                return;
            }
    throw AppError(QString(), QStringLiteral("Procedure has no output parameter %1").arg(name));
}

// ---------------------------------------------------------------------------

QString ProcedureRegistry::canonical(const QString& name) {
    // " Inventory.dbo.GetStock " and "inventory..getstock" both become "inventory.getstock"; a
    // bare "GetStock" has no dot and gains the prefix. Both registries use this key, so changing
    // it affects every lookup.
    QString n = name.trimmed().toLower();
    n.replace(QStringLiteral(".dbo."), QStringLiteral("."));
    n.replace(QStringLiteral(".."), QStringLiteral("."));
    if (!n.contains(QLatin1Char('.'))) n.prepend(QStringLiteral("inventory."));
    return n;
}

void ProcedureRegistry::add(const QString& name, Procedure procedure) {
    // Procedures are registered once at start-up, before any call; a later
    // registration (tests) replaces the body in place, so resolved pointers
    // stay valid.
    registry()[canonical(name)] = std::move(procedure);
}

bool ProcedureRegistry::contains(const QString& name) {
    return registry().count(canonical(name)) > 0;
}

const Procedure& ProcedureRegistry::find(const QString& name) {
    // Callers use a handful of spellings over and over; remember each (per
    // thread: workstations of the tests and benchmarks call at once).
    thread_local QHash<QString, const Procedure*> resolved;
    // Keyed by the spelling as given, so a repeated call skips canonical() and the shared map.
    if (const Procedure* procedure = resolved.value(name, nullptr)) return *procedure;
    const auto it = registry().find(canonical(name));
    if (it == registry().end())
        throw AppError(QString(), QStringLiteral("Could not find stored procedure '%1'.").arg(name), 2812);
    // Reached only on success: an unknown name has thrown above and is looked up afresh next time.
    resolved.insert(name, &it->second);
    return it->second;
}

Recordset ProcedureRegistry::run(Connection& connection, const QString& name,
                                 std::vector<Parameter>& params) {
    const Procedure& procedure = find(name);
    ProcCall call(connection, params);
    procedure(call);
    // The result is a member of call, not a local variable, so without the move it would be
    // copied.
    return std::move(call.result);
}

Recordset ProcedureRegistry::run(Connection& connection, const QString& name, const QVariantList& values) {
    const Procedure& procedure = find(name);
    ProcCall call(connection, values);
    procedure(call);
    return std::move(call.result);
}

// ---------------------------------------------------------------------------

Command::Command(Connection& connection, QString procedure)
    : c_(connection), procedure_(std::move(procedure)) {}

// A positive size cuts the value at once: "ABCDE" with size 3 is stored as "ABC". Size 0 keeps it
// whole.
Command& Command::text(const QString& name, const QString& value, int size) {
    params_.push_back(Parameter{name, ParamType::Text, size > 0 ? value.left(size) : value, size, false});
    return *this;
}

Command& Command::integer(const QString& name, qint32 value) {
    params_.push_back(Parameter{name, ParamType::Integer, QVariant(value), 0, false});
    return *this;
}

Command& Command::smallInt(const QString& name, qint16 value) {
    params_.push_back(Parameter{name, ParamType::SmallInt, QVariant(int(value)), 0, false});
    return *this;
}

Command& Command::dbl(const QString& name, double value) {
    params_.push_back(Parameter{name, ParamType::Double, QVariant(value), 0, false});
    return *this;
}

Command& Command::money(const QString& name, double value) {
    // Currency holds four decimals.
    params_.push_back(Parameter{name, ParamType::Money, QVariant(vb::CCur(value)), 0, false});
    return *this;
}

Command& Command::dateTime(const QString& name, const QDateTime& value) {
    params_.push_back(Parameter{name, ParamType::DateTime, QVariant(value), 0, false});
    return *this;
}

// Stays Null until the procedure sets it; the size is applied on reading, in outputValue().
Command& Command::output(const QString& name, ParamType type, int size) {
    params_.push_back(Parameter{name, type, QVariant(), size, true});
    return *this;
}

// Drops any rows; output values remain in params_. The procedure's name is first looked up here or
// in open(), so an unknown one throws at this point, not in the constructor.
void Command::execute() {
    ProcedureRegistry::run(c_, procedure_, params_);
}

Recordset Command::open() {
    return ProcedureRegistry::run(c_, procedure_, params_);
}

// Considers only parameters declared through output(); any other name gives an invalid variant.
QVariant Command::outputValue(const QString& name) const {
    for (const Parameter& p : params_)
        if (p.output && p.name.compare(name, Qt::CaseInsensitive) == 0) {
            // setOutput() stores text uncut, so the declared size is enforced here.
            if (p.type == ParamType::Text && p.size > 0) return p.value.toString().left(p.size);
            return p.value;
        }
    return QVariant();
}

void RowSourceRegistry::add(const QString& name, QString sql) {
    rowSources()[ProcedureRegistry::canonical(name)] = std::move(sql);
}

bool RowSourceRegistry::contains(const QString& name) {
    return rowSources().count(ProcedureRegistry::canonical(name)) > 0;
}

// Returns a copy, so a later add() under the same name does not alter a statement already fetched.
QString RowSourceRegistry::sql(const QString& name) {
    const auto it = rowSources().find(ProcedureRegistry::canonical(name));
    if (it == rowSources().end())
        throw AppError(QString(), QStringLiteral("Could not find the row source '%1'.").arg(name));
    return it->second;
}

}  // namespace db
