#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace testsupport {

// Another program on a data folder, or another process on one of its files,
// in a process of its own (see other_process.cpp for what each one does).
class OtherProgram {
public:
    // The process started with `arguments` ("open FILE", "map FILE PAGE
    // hold", ...).
    explicit OtherProgram(const QStringList& arguments) {
        p_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p_.start(QStringLiteral(PHARMACY_OTHER_PROCESS), arguments);
    }
    // A program on `folder`: `how` is the first of its arguments ("program",
    // "exclusive"), `more` the rest after the folder.
    OtherProgram(const QString& how, const QString& folder, const QStringList& more = {})
        : OtherProgram(QStringList{how, folder} + more) {}
    // A program that checks its files, and notes what it checked unless not
    // `noting`.
    OtherProgram(const QString& folder, bool noting)
        : OtherProgram(QStringLiteral("program"), folder,
                       noting ? QStringList() : QStringList{QStringLiteral("--unchecked")}) {}
    ~OtherProgram() { quit(); }
    // Ends the program (its input closed after "quit"); true once it ended.
    bool quit() {
        if (p_.state() == QProcess::NotRunning) return true;
        p_.write("quit\n");
        p_.closeWriteChannel();
        return p_.waitForFinished(30000);
    }
    QString line() {
        while (!p_.canReadLine())
            if (!p_.waitForReadyRead(60000)) return QString();
        return QString::fromUtf8(p_.readLine()).trimmed();
    }
    QString ask(const QString& command) {
        tell(command);
        return line();
    }
    void tell(const QString& command) {
        p_.write((command + QLatin1Char('\n')).toUtf8());
        p_.waitForBytesWritten(10000);
    }
    qint64 pid() const { return p_.processId(); }
    QProcess& process() { return p_; }

private:
    QProcess p_;
};

}  // namespace testsupport
