#include "tests/support/ToolRun.h"

#include <QProcess>

namespace testsupport {

ToolRun runProgram(const QString& program, const QStringList& args, const QString& input) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    p.write(input.toUtf8());
    p.closeWriteChannel();
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
}

}  // namespace testsupport
