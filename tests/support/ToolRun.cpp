#include "tests/support/ToolRun.h"

#include <QProcess>

namespace testsupport {

ToolRun runProgram(const QString& program, const QStringList& args, const QString& input) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    p.write(input.toUtf8());
    p.closeWriteChannel();
    // A program that did not start, or did not end, answered nothing: what
    // QProcess says of it stands in its output.
    p.waitForFinished(120000);
    if (p.state() != QProcess::NotRunning || p.error() == QProcess::FailedToStart) {
        const QString why = p.errorString();
        p.kill();
        p.waitForFinished(10000);
        return {-1, QString::fromUtf8(p.readAll()) + why};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
}

}  // namespace testsupport
