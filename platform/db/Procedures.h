#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace db {

// How a value was declared when it was passed: the types the old code's
// commands used.
enum class ParamType { Text, Integer, SmallInt, Double, Money, DateTime };

struct Parameter {
    QString name;  // "@strUserID"; may be empty for positional calls
    ParamType type = ParamType::Text;
    QVariant value;
    int size = 0;  // declared size of a text parameter; 0 = unlimited
    bool output = false;
};

// What a stored procedure receives: its values by position or name, the
// connection it runs on (inside the caller's transaction, if any), and the
// calling context the server used to know by itself: the workstation, the
// employee and the time.
class ProcCall {
public:
    ProcCall(Connection& connection, std::vector<Parameter>& params) : db(connection), params_(&params) {}
    // A call by position (Connection::call): the values as the caller gave
    // them, none named and none written back.
    ProcCall(Connection& connection, const QVariantList& values) : db(connection), values_(&values) {}

    Connection& db;

    int count() const { return params_ ? int(params_->size()) : int(values_->size()); }
    // By position (0-based); a missing value reads as Null.
    QVariant arg(int index) const;
    // By name ("@strUserID", case-insensitive); by position when not named.
    QVariant arg(const QString& name, int index) const;
    QString text(int index) const;
    double number(int index) const;
    qint64 integer(int index) const;
    QDateTime dateTime(int index) const;

    void setOutput(const QString& name, const QVariant& value);

    QDateTime now() const { return db.serverNow(); }
    // The same as a stored timestamp's text.
    QString nowText() const { return db.serverNowText(); }
    QString hostId() const { return db.hostId().value_or(QString()); }
    QString employeeCode() const { return db.employeeCode(); }

    // The rows the procedure returns, if any.
    Recordset result;

private:
    std::vector<Parameter>* params_ = nullptr;
    const QVariantList* values_ = nullptr;
};

using Procedure = std::function<void(ProcCall&)>;

// The hospital's stored procedures, written in C++ and called by the names the
// program has always used.  Names are matched without regard to case, and the
// forms "Inventory..Name", "Inventory.dbo.Name" and "Inventory.Name" are one;
// a bare name runs in Inventory, the connection's default database.
class ProcedureRegistry {
public:
    static void add(const QString& name, Procedure procedure);
    static bool contains(const QString& name);
    static QString canonical(const QString& name);
    static Recordset run(Connection& connection, const QString& name, const QVariantList& values);
    static Recordset run(Connection& connection, const QString& name, std::vector<Parameter>& params);

private:
    static const Procedure& find(const QString& name);
};

// The hospital's shared row sources: SELECT statements without parameters
// that several report files and procedures read as a table, so that a rule
// they must all follow (on which day and at what amount a cash document
// counts) is written once.  Names as the procedures' are matched.
class RowSourceRegistry {
public:
    static void add(const QString& name, QString sql);
    static bool contains(const QString& name);
    // The statement; an AppError for a name not registered.
    static QString sql(const QString& name);
};

// A stored-procedure command with typed parameters, as the old code built
// them: fixed-size text (longer values are cut to the declared size, as the
// server did), integers, doubles, money (kept to four decimals) and output
// parameters read back after execute().
class Command {
public:
    Command(Connection& connection, QString procedure);

    Command& text(const QString& name, const QString& value, int size);
    Command& integer(const QString& name, qint32 value);
    Command& smallInt(const QString& name, qint16 value);
    Command& dbl(const QString& name, double value);
    Command& money(const QString& name, double value);
    Command& dateTime(const QString& name, const QDateTime& value);
    Command& output(const QString& name, ParamType type, int size = 0);

    void execute();
    Recordset open();
    QVariant outputValue(const QString& name) const;
    const std::vector<Parameter>& parameters() const { return params_; }

private:
    Connection& c_;
    QString procedure_;
    std::vector<Parameter> params_;
};

}  // namespace db
