/*
 * Keeps one small text file for each running program and hospital, holding the save whose outcome
 * is still open. Writing and finding meet only in the file name: both build it from the same
 * folder and the same hash of the hospital's place, followed by the process number. A later note
 * of the same program overwrites its earlier one. Complete notes are handed out with their paths
 * and stay on the disk until the caller removes them.
 */
#include "platform/db/SaveNotes.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStringList>
#include <thread>

namespace db::save_notes {

namespace {

QMutex& folderMutex() {
    static QMutex m;
    return m;
}

// Read and set only with folderMutex held; empty means the default folder.
QString& folderSet() {
    static QString f;
    return f;
}

// The hospital a note belongs to: its server and database, or its data
// folder.
QString hospitalKey(const ConnectionSettings& s) {
    // The line breaks keep the parts apart, so that a host and port cannot run together into
    // another place's text. A relative data folder is made absolute, but links in it are not
    // resolved.
    const QString place =
        s.backend == Backend::SQLite
            ? QStringLiteral("sqlite\n") + QDir(s.dataFolder).absolutePath()
            : QStringLiteral("postgresql\n%1\n%2\n%3").arg(s.host).arg(s.port).arg(s.databaseName);
    return QString::fromLatin1(QCryptographicHash::hash(place.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
}

// Whether the process `pid` is a program that runs this same executable
// (its note is its own, still to be settled by it).
bool stillRuns(qint64 pid) {
    // Signal 0 delivers nothing and only asks whether the process exists. Zero and negative
    // numbers are refused first, since kill would take them for process groups; a file name
    // without a number reads as 0.
    if (pid <= 0 || ::kill(pid_t(pid), 0) != 0) return false;
    const QString mine = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    const QString theirs = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).canonicalFilePath();
    // A process whose executable cannot be resolved counts as running, so its note is left for a
    // later start. Another executable means the number was given to a different program since.
    return theirs.isEmpty() || theirs == mine;
}

QString escaped(QString text) {
    // Backslashes are doubled first: the other way round, the backslash put in for a line break
    // would be doubled too and read back as a backslash and an n.
    return text.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\n'), QStringLiteral("\\n"));
}

QString unescaped(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('\\') && i + 1 < text.size()) {
            ++i;
            out += text.at(i) == QLatin1Char('n') ? QLatin1Char('\n') : text.at(i);
        } else {
            out += text.at(i);
        }
    }
    return out;
}

}  // namespace

QString folder() {
    QMutexLocker lock(&folderMutex());
    if (!folderSet().isEmpty()) return folderSet();
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty()) state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/pharmacy");
}

void setFolder(const QString& f) {
    QMutexLocker lock(&folderMutex());
    folderSet() = f;
}

QString write(const ConnectionSettings& settings, const SaveNote& note) {
    const QString dir = folder();
    if (!QDir().mkpath(dir)) return QString();
    ::chmod(QFile::encodeName(dir).constData(), 0700);
    const QString path = QStringLiteral("%1/%2-%3.save")
                             .arg(dir, hospitalKey(settings))
                             .arg(QCoreApplication::applicationPid());
    // Escaping keeps each text on one line, so leftBehind can tell the fields by their position.
    const QByteArray text = (escaped(note.token) + QLatin1Char('\n') + escaped(note.document) + QLatin1Char('\n') +
                             escaped(note.lookFor) + QLatin1Char('\n') + QString::number(note.session) +
                             QLatin1Char('\n'))
                                .toUtf8();
    const QByteArray file = QFile::encodeName(path);
    const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return QString();
    const bool whole = ::write(fd, text.constData(), size_t(text.size())) == text.size();
    // On the disk soon after, without the save waiting for it: a power cut
    // a moment after the save's last statements loses only the word.
    const int synced = ::dup(fd);
    ::close(fd);
    // The thread syncs through its own duplicate, which stays valid after the save's descriptor is
    // closed or the file unlinked.
    if (synced >= 0)
        std::thread([synced] {
            ::fdatasync(synced);
            ::close(synced);
        }).detach();
    if (!whole) {
        ::unlink(file.constData());
        return QString();
    }
    return path;
}

void remove(const QString& path) {
    if (!path.isEmpty()) ::unlink(QFile::encodeName(path).constData());
}

QList<std::pair<QString, SaveNote>> leftBehind(const ConnectionSettings& settings) {
    QList<std::pair<QString, SaveNote>> out;
    const QDir dir(folder());
    const QString key = hospitalKey(settings);
    for (const QString& name : dir.entryList({key + QStringLiteral("-*.save")}, QDir::Files, QDir::Name)) {
        // Cuts the process number out of the name: after a key of 16 characters and the dash,
        // "4321.save" is left, and without its last 5 characters "4321".
        const qint64 pid = name.mid(key.size() + 1).chopped(5).toLongLong();
        if (pid == QCoreApplication::applicationPid() || stillRuns(pid)) continue;
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        if (lines.size() < 4 || lines.at(0).isEmpty()) {
            // A note cut short (the program ended as it wrote it): its
            // save's last statements never went.
            remove(f.fileName());
            continue;
        }
        out.append({f.fileName(), SaveNote{unescaped(lines.at(0)), unescaped(lines.at(1)), unescaped(lines.at(2)),
                                           lines.at(3).toLongLong()}});
    }
    return out;
}

}  // namespace db::save_notes
