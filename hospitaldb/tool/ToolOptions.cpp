/*
 * Reads the command line, the settings file and typed secrets for the pharmacy-db verbs. Args
 * gives up its entries as they are read, so a verb takes all it knows and then calls noMore(),
 * which treats whatever is left as a mistake. Faults in what was typed are thrown as UsageError, a
 * settings file that is empty or out of reach as AppError. The checks write nothing to disk, so a
 * verb can run them before it changes anything.
 */
#include "hospitaldb/tool/ToolOptions.h"

#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <iostream>
#include <string>

#include "hospitaldb/Checks.h"
#include "platform/base/AppError.h"

namespace pharmacydb {

void say(const QString& text) {
    std::printf("%s\n", qPrintable(text));
}

// Gives nothing when the flag is absent, and otherwise removes flag and value together. A value
// starting with "--" is taken for the next option, while a single "-" passes, which secret()
// needs.
std::optional<QString> Args::value(const QString& flag) {
    const int i = int(list.indexOf(flag));
    if (i < 0) return std::nullopt;
    if (list.indexOf(flag, i + 1) >= 0)
        throw UsageError{flag + QStringLiteral(" is given more than once; give it once")};
    if (i + 1 >= list.size() || list.at(i + 1).startsWith(QLatin1String("--")))
        throw UsageError{flag + QStringLiteral(" needs a value")};
    const QString v = list.at(i + 1);
    if (v.trimmed().isEmpty()) throw UsageError{flag + QStringLiteral(" needs a value")};
    list.remove(i, 2);
    return v;
}

void Args::noMore() const {
    if (!list.isEmpty()) throw UsageError{QStringLiteral("unknown option ") + list.first()};
}

QString Args::first(const QString& missing) {
    // Only the very first entry counts: with "--supervisor 12" the number is not looked for behind
    // the option.
    if (list.isEmpty() || list.first().startsWith(QLatin1String("--")) || list.first().trimmed().isEmpty())
        throw UsageError{missing};
    return list.takeFirst();
}

void requireReachable(const QString& path) {
    struct stat st {};
    const QByteArray name = QFile::encodeName(path);
    // EACCES from stat means a folder on the way is closed, not that the file is unreadable. Other
    // failures, such as a missing file, are left to the caller.
    if (::stat(name.constData(), &st) == 0 || errno != EACCES) return;
    // The folder on its way that does not let this account in: the link's
    // or the file's own.
    QString target =
        QFileInfo(path).isSymLink() ? QFileInfo(path).symLinkTarget() : QFileInfo(path).absoluteFilePath();
    // Starts with the nearest folder and climbs, each closed folder replacing the last, so the
    // topmost remains. With /a closed, /a/b fails too because its path leads through /a, and /a is
    // the one reported.
    QString blocking = QFileInfo(target).absolutePath();
    for (QString at = QFileInfo(target).absolutePath(); !at.isEmpty() && at != QLatin1String("/");
         at = QFileInfo(at).absolutePath())
        if (::access(QFile::encodeName(at).constData(), X_OK) != 0) blocking = at;
    throw AppError(
        QString(),
        QStringLiteral(
            "The settings file %1%2 cannot be reached by this account (%3): the folder %4 does not "
            "let it in (%5), so nothing was changed.  Give this account the right to go into "
            "it, or run the command as the account it belongs to.")
            .arg(path,
                 QFileInfo(path).isSymLink() ? QStringLiteral(" (a link to %1)").arg(target) : QString(),
                 hospitaldb::thisAccount(), blocking, hospitaldb::ownerAndMode(blocking)));
}

db::ConnectionSettings loadSettings(const QString& path) {
    requireReachable(path);
    QFile f(path);
    // Blanks and line ends alone count as empty. A file that cannot be opened skips this and goes
    // on to load().
    if (QFileInfo(path).isFile() && f.open(QIODevice::ReadOnly) && f.readAll().trimmed().isEmpty())
        throw AppError(
            QString(),
            QStringLiteral("The settings file %1 is empty (as a configure that was stopped leaves it).  "
                           "Run \"pharmacy-db configure\" again, with the installation's password "
                           "cipher (--cipher-key and --cipher-seed, as another workstation's settings "
                           "file holds them): it takes an empty file as none.")
                .arg(path));
    return db::ConnectionSettings::load(path);
}

// Checks a folder that need not exist yet and returns its absolute path without creating it.
// Lengths are counted in encoded bytes, not characters: in UTF-8, 128 letters "ä" make 256 bytes,
// too long where NAME_MAX is 255.
QString folderOption(const QString& flag, const QString& folder) {
    const QString absolute = QFileInfo(folder).absoluteFilePath();
    // No file system takes a longer name, nor any system a longer path: a
    // folder that cannot be made is refused before anything is written.
    for (const QString& part : absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        if (QFile::encodeName(part).size() > NAME_MAX)
            throw UsageError{QStringLiteral("%1: a folder of its path has a name of %2 bytes, and no file "
                                            "system takes more than %3")
                                 .arg(flag)
                                 .arg(QFile::encodeName(part).size())
                                 .arg(NAME_MAX)};
    // PATH_MAX includes the closing null byte, so a path of exactly that many bytes is already too
    // long.
    if (QFile::encodeName(absolute).size() >= PATH_MAX)
        throw UsageError{QStringLiteral("%1: its path has %2 bytes, and the system takes fewer than %3")
                             .arg(flag)
                             .arg(QFile::encodeName(absolute).size())
                             .arg(PATH_MAX)};
    // Climbs to the nearest entry that exists, which must be a folder: for /srv/data/new, a plain
    // file /srv/data is refused.
    for (QString at = absolute; !at.isEmpty(); at = QFileInfo(at).absolutePath()) {
        const QFileInfo here(at);
        if (here.exists()) {
            if (!here.isDir())
                throw UsageError{QStringLiteral("%1 %2: %3 is a file, not a folder")
                                     .arg(flag, folder, QDir::toNativeSeparators(at))};
            break;
        }
        // The parent of the root is the root itself, so without this stop the loop might not end.
        if (here.isRoot()) break;
    }
    return absolute;
}

int number(const QString& flag, const QString& text, int low, int high) {
    bool ok = false;
    // Text that is no whole number, or too large for an int, clears ok; n is then 0 and could pass
    // a range that includes 0. Both limits are allowed: with 1 to 10000, "10000" passes and
    // "10001" does not.
    const int n = text.trimmed().toInt(&ok);
    if (!ok || n < low || n > high)
        throw UsageError{
            QStringLiteral("%1 needs a whole number from %2 to %3").arg(flag).arg(low).arg(high)};
    return n;
}

// A secret given as "-" is read from standard input (without echo at a
// terminal), so it stays out of the shell's history and the process list.
QString secret(const QString& value, const QString& what) {
    if (value != QLatin1String("-")) return value;
    // Piped input gets no prompt, and no terminal settings are touched.
    const bool terminal = ::isatty(STDIN_FILENO);
    termios saved{};
    if (terminal) {
        std::fprintf(stderr, "%s: ", qPrintable(what));
        ::tcgetattr(STDIN_FILENO, &saved);
        // Changes a copy, so that the saved settings can be put back whole after the line is read.
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::string line;
    // Drops the line end. At the end of input the line stays empty, so the caller has to judge an
    // empty secret.
    std::getline(std::cin, line);
    if (terminal) {
        ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        // The Enter key was not echoed either, so the cursor is moved on here.
        std::fputs("\n", stderr);
    }
    return QString::fromStdString(line);
}

// What an existing settings file holds, read as it stands (it may be

QString place(const db::ConnectionSettings& s) {
    // SQLite data is told by its folder, any other backend as "name on host".
    return s.backend == db::Backend::SQLite ? s.dataFolder : s.databaseName + QStringLiteral(" on ") + s.host;
}

}  // namespace pharmacydb
