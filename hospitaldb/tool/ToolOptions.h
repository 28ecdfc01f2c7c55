#pragma once

// What every command of pharmacy-db shares: its words on standard output,
// its options and the problems with them.

#include <QStringList>
#include <optional>

#include "platform/db/ConnectionSettings.h"

namespace pharmacydb {

// Prints a line of what the command did (standard output).
void say(const QString& text);

// A problem with the options: told with the usage, exit code 2.
struct UsageError {
    QString problem;
};

// The command's options, taken one by one.
struct Args {
    QStringList list;
    // The value given after `flag`, or nothing when the flag is not given.
    // A flag given twice, or without its value (an empty one or blanks
    // included), is refused.
    std::optional<QString> value(const QString& flag);
    QString take(const QString& flag) { return value(flag).value_or(QString()); }
    bool flag(const QString& flag) { return list.removeAll(flag) > 0; }
    void noMore() const;
    // The first of the command's own values (an employee number, a role),
    // taken; refused as `missing` when there is none or it is empty.
    QString first(const QString& missing);
};

// A folder an option names (or the folder a file goes in), absolute:
// refused when it, or a folder on its way, is a file.
QString folderOption(const QString& flag, const QString& folder);

// A whole number from `low` to `high` given for `flag`.
int number(const QString& flag, const QString& text, int low, int high);

// A secret given as "-" is read from standard input (without echo at a
// terminal), so it stays out of the shell's history and the process list.
QString secret(const QString& value, const QString& what);

// Refuses (AppError) a settings file, or the file a link leads to, behind
// a folder this account may not go into, naming the folder, its owner and
// mode: it is not known to be missing.
void requireReachable(const QString& path);

// The settings file `path` read and checked (ConnectionSettings::load); an
// empty one, as a configure that was stopped leaves it, is told as such.
db::ConnectionSettings loadSettings(const QString& path);

// Where the settings point, in words: the data folder, or the database and
// its server.
QString place(const db::ConnectionSettings& s);

}  // namespace pharmacydb
