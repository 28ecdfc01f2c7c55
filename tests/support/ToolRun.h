#pragma once

#include <QString>
#include <QStringList>

namespace testsupport {

// What a program run from a test answered: its exit code (-1 when it did
// not start, crashed or did not end within two minutes) and what it wrote,
// standard output and error together.
struct ToolRun {
    int exitCode = -1;
    QString output;
};

// Runs `program` with `args`, `input` on its standard input.
ToolRun runProgram(const QString& program, const QStringList& args, const QString& input = QString());

}  // namespace testsupport
