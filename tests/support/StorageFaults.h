#pragma once

// Storage faults of a SQLite data folder, made for a process the test
// starts (the program, the administration tool): a folder or files that
// cannot be written, pages of a file overwritten.  As root no file mode
// keeps a process from writing, so there the process runs as "nobody" and
// the files it must read are handed to that user first.

#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>

namespace testsupport::storage {

inline constexpr uid_t kNobody = 65534;

inline bool asRoot() {
    return ::geteuid() == 0;
}

// Gives `path` (and, for a folder, everything in it) to the user the
// process runs as; its folder must let that user through.
inline void handOver(const QString& path) {
    if (!asRoot()) return;
    const auto give = [](const QString& p) {
        [[maybe_unused]] const int rc = ::chown(QFile::encodeName(p).constData(), kNobody, kNobody);
    };
    give(path);
    QDirIterator it(path, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) give(it.next());
}

// Lets every user through `folder` (a test's temporary folder).
inline void openToAll(const QString& folder) {
    ::chmod(QFile::encodeName(folder).constData(), 0755);
}

// The folder `dataFolder` read-only for its owner: its files may still be
// written, but no journal can be made beside them.
inline void readOnlyFolder(const QString& dataFolder) {
    ::chmod(QFile::encodeName(dataFolder).constData(), 0500);
}

// Every file of `dataFolder` read-only for its owner.
inline void readOnlyFiles(const QString& dataFolder) {
    for (const QString& f : QDir(dataFolder).entryList({QStringLiteral("*.db")}, QDir::Files))
        ::chmod(QFile::encodeName(QDir(dataFolder).filePath(f)).constData(), 0400);
}

// Back to what the owner may do, so the folder can be removed.
inline void restore(const QString& dataFolder) {
    ::chmod(QFile::encodeName(dataFolder).constData(), 0700);
    for (const QString& f : QDir(dataFolder).entryList(QDir::Files))
        ::chmod(QFile::encodeName(QDir(dataFolder).filePath(f)).constData(), 0600);
}

// The page size of the SQLite file open in `f`, read from its header; 0
// when it has none.
inline int pageSize(QFile& f) {
    const QByteArray header = f.read(100);
    if (header.size() < 100) return 0;
    const int size = (uchar(header.at(16)) << 8) | uchar(header.at(17));
    return size == 1 ? 65536 : size;
}

// Overwrites pages `first` to `last` (from 1) of the SQLite file with bytes
// that no page holds.
inline bool damagePages(const QString& file, int first, int last) {
    QFile f(file);
    if (!f.open(QIODevice::ReadWrite)) return false;
    const int pageSize = storage::pageSize(f);
    if (pageSize == 0) return false;
    if (!f.seek(qint64(first - 1) * pageSize)) return false;
    return f.write(QByteArray(qsizetype(last - first + 1) * pageSize, char(0xA5))) > 0;
}

// As damagePages, written by a process of its own (dd), as another
// program writes: the system tells such a write apart from the program's.
inline bool damagePagesApart(const QString& file, int first, int last) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const int pageSize = storage::pageSize(f);
    f.close();
    if (pageSize == 0) return false;
    QTemporaryFile pages;
    if (!pages.open() || pages.write(QByteArray(qsizetype(last - first + 1) * pageSize, char(0xA5))) <= 0)
        return false;
    pages.flush();
    QProcess dd;
    dd.start(QStringLiteral("dd"),
             {QStringLiteral("if=") + pages.fileName(), QStringLiteral("of=") + file,
              QStringLiteral("bs=%1").arg(pageSize), QStringLiteral("seek=%1").arg(first - 1),
              QStringLiteral("conv=notrunc"), QStringLiteral("status=none")});
    return dd.waitForFinished(30000) && dd.exitStatus() == QProcess::NormalExit && dd.exitCode() == 0;
}

// Copies the database files of `from` into the folder `to` (made when
// missing); false when one cannot be copied.
inline bool copyDataFiles(const QString& from, const QString& to) {
    if (!QDir().mkpath(to)) return false;
    for (const QString& f : QDir(from).entryList({QStringLiteral("*.db")}, QDir::Files))
        if (!QFile::copy(QDir(from).filePath(f), QDir(to).filePath(f))) return false;
    return true;
}

// Puts a SQLite database of something else (a table of notes) in the
// place of `file`, as a file of its own.
inline bool otherDatabase(const QString& file) {
    const QString other = file + QStringLiteral(".other");
    const QString name = QStringLiteral("other-database");
    bool made = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(other);
        made = db.open() && QSqlQuery(db).exec(QStringLiteral("CREATE TABLE notes (note TEXT)"));
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return made && (!QFile::exists(file) || QFile::remove(file)) && QFile::rename(other, file);
}

// Starts `program` as the process the faults are made for.
inline void start(QProcess& p, const QString& program, const QStringList& args) {
    if (!asRoot()) {
        p.start(program, args);
        return;
    }
    p.start(QStringLiteral("setpriv"),
            QStringList{QStringLiteral("--reuid=%1").arg(kNobody), QStringLiteral("--regid=%1").arg(kNobody),
                        QStringLiteral("--clear-groups"), QStringLiteral("--"), program} +
                args);
}

}  // namespace testsupport::storage
