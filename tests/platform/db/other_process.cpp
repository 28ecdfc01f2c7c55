// A process other than the test's, for the tests of what other processes
// do to a SQLite data folder:
//
//   other_process program FOLDER [--unchecked]
//     Another program on the data folder FOLDER (or on the PostgreSQL server
//     a connection string in its place names): it opens it as the program
//     does and checks its files (unless --unchecked: a program that writes
//     through SQLite without checking or noting anything, as the sqlite3
//     shell), prints "READY", then reads commands, one a line:
//       save KEY [damage|map|held FILE PAGE]
//         a save of one switch KEY under the number 0012101; with damage,
//         map or held, page PAGE (from 1) of the database file FILE of the
//         folder is overwritten by a process of its own as the save commits
//         (damage: written by dd; map: through a memory map, as
//         other_process map does; held: written by a process that keeps
//         the file open until the next command, as other_process write
//         does).  Prints "SAVED CHECKED" with how many times the program
//         checked a file again so far, or "FAILED NUMBER MESSAGE".
//       hold KEY
//         begins a save of switch KEY, prints "HOLDING" and holds the data
//         folder (its turn and SQLite's lock) until the next line: "commit"
//         saves it ("SAVED 0"), anything else rolls it back ("UNDONE").
//       quit
//   other_process map FILE PAGE [hold]
//     A stray process that writes page PAGE of the file FILE through a map
//     of the file shared with it (a write the system does not report as a
//     write), and ends.  With hold, it first only marks the page written
//     (its bytes unchanged), prints "MAPPED" and holds the map: each line
//     "write" then overwrites the page through the same map and prints
//     "WRITTEN"; it ends at the end of its input.
//   other_process open FILE
//     A stray process that opens the file FILE for writing, prints "OPENED"
//     and keeps it open; the line "map" then maps it into memory for
//     writing, shared with the file, and prints "MAPPED"; the line
//     "write N" writes its first byte again N times, each a write of its
//     own, and prints "WROTE".  It ends at the end of its input.
//   other_process write FILE PAGE
//     A stray process that overwrites page PAGE of the file FILE, prints
//     "WRITTEN" and keeps the file open until the end of its input.
//   other_process exclusive FOLDER
//     A program that writes through SQLite alone (as the sqlite3 shell, or
//     a program stopped in its COMMIT): it takes every file of the data
//     folder FOLDER for itself (BEGIN EXCLUSIVE), writes switch "EXCL" into
//     Inventory, prints "HOLDING" and holds them until the next line:
//     "commit" saves it ("SAVED"), anything else rolls it back ("UNDONE").

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <cstdio>
#include <iostream>
#include <string>

#include "platform/base/AppError.h"
#include "platform/db/Connection.h"
#include "tests/support/StorageFaults.h"

namespace {

void say(const QString& line) {
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

// Page `page` of the mapped file overwritten, or only marked written.
void touch(char* map, qsizetype pageSize, int page, bool overwrite) {
    char* at = map + qsizetype(page - 1) * pageSize;
    for (qsizetype i = 0; i < pageSize; ++i) at[i] = overwrite ? char(0xA5) : at[i];
}

int mapWriter(const QString& file, int page, bool hold) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return 2;
    const int pageSize = testsupport::storage::pageSize(f);
    const qsizetype size = f.size();
    f.close();
    if (pageSize == 0 || qsizetype(page) * pageSize > size) return 2;
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return 2;
    void* map = ::mmap(nullptr, size_t(size), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    ::close(fd);
    if (map == MAP_FAILED) return 2;
    char* bytes = static_cast<char*>(map);
    if (!hold) {
        touch(bytes, pageSize, page, true);
    } else {
        touch(bytes, pageSize, page, false);
        say(QStringLiteral("MAPPED"));
        for (std::string line; std::getline(std::cin, line);)
            if (line == "write") {
                touch(bytes, pageSize, page, true);
                say(QStringLiteral("WRITTEN"));
            }
    }
    ::munmap(map, size_t(size));
    return 0;
}

int heldWriter(const QString& file, int page) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return 2;
    const int pageSize = testsupport::storage::pageSize(f);
    f.close();
    if (pageSize == 0) return 2;
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return 2;
    const QByteArray bytes(pageSize, char(0xA5));
    if (::pwrite(fd, bytes.constData(), size_t(pageSize), off_t(page - 1) * pageSize) != pageSize) return 2;
    say(QStringLiteral("WRITTEN"));
    for (std::string line; std::getline(std::cin, line);) {
    }
    ::close(fd);
    return 0;
}

// A process that overwrote a page and keeps its file open.
std::unique_ptr<QProcess> holder;

// The page of `file` overwritten as a save commits, by a process of its own.
bool overwrite(const QString& how, const QString& file, int page) {
    if (how == QLatin1String("damage")) return testsupport::storage::damagePagesApart(file, page, page);
    if (how == QLatin1String("held")) {
        holder = std::make_unique<QProcess>();
        holder->start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("write"), file, QString::number(page)});
        return holder->waitForReadyRead(30000) && holder->readLine().trimmed() == "WRITTEN";
    }
    QProcess writer;
    writer.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("map"), file, QString::number(page)});
    return writer.waitForFinished(30000) && writer.exitStatus() == QProcess::NormalExit &&
           writer.exitCode() == 0;
}

int exclusive(const QString& folder) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("exclusive"));
    db.setDatabaseName(QDir(folder).filePath(QStringLiteral("pharmacy.db")));
    if (!db.open()) return 2;
    QSqlQuery q(db);
    // Every file of the folder, as a COMMIT into each holds it.
    for (const QString& name : db::hospitalDatabases()) {
        q.prepare(QStringLiteral("ATTACH DATABASE ? AS %1").arg(name));
        q.addBindValue(QDir(folder).filePath(name + QStringLiteral(".db")));
        if (!q.exec()) return 2;
    }
    if (!q.exec(QStringLiteral("BEGIN EXCLUSIVE")) ||
        !q.exec(QStringLiteral("INSERT INTO Inventory.tbPharmaSwitch (IDKey, KeyValue) VALUES ('EXCL', 1)")))
        return 2;
    say(QStringLiteral("HOLDING"));
    std::string next;
    if (std::getline(std::cin, next) && next == "commit") {
        say(q.exec(QStringLiteral("COMMIT")) ? QStringLiteral("SAVED") : QStringLiteral("FAILED"));
    } else {
        q.exec(QStringLiteral("ROLLBACK"));
        say(QStringLiteral("UNDONE"));
    }
    return 0;
}

int program(const QString& folder, bool checked) {
    db::ConnectionSettings settings;
    // A PostgreSQL server's connection string in place of the folder.
    if (folder.contains(QLatin1Char('='))) {
        settings = db::ConnectionSettings::fromPostgresConnInfo(folder);
        checked = false;
    } else {
        settings.backend = db::Backend::SQLite;
        settings.dataFolder = folder;
    }
    settings.workstation = QStringLiteral("OTHER");
    std::unique_ptr<db::Connection> c;
    try {
        c = db::Connection::open(settings);
        c->setEmployeeCode(QStringLiteral("9001"));
    } catch (const AppError& e) {
        say(QStringLiteral("FAILED %1 %2")
                .arg(e.number())
                .arg(QString(e.description()).replace(QLatin1Char('\n'), QLatin1Char(' '))));
        return 2;
    }
    if (checked) {
        c->startIntegrityCheck();
        while (!c->integrityChecked()) {
            QCoreApplication::processEvents();
            QThread::msleep(5);
        }
    }
    say(QStringLiteral("READY"));
    for (std::string line; std::getline(std::cin, line);) {
        const QStringList words = QString::fromStdString(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (holder) {
            holder->closeWriteChannel();
            holder->waitForFinished(30000);
            holder.reset();
        }
        if (words.value(0) == QLatin1String("quit")) return 0;
        if (words.value(0) == QLatin1String("hold") && words.size() >= 2) {
            try {
                db::Transaction tx(*c);
                c->execute(
                    QStringLiteral("INSERT INTO Inventory.tbPharmaSwitch (IDKey, KeyValue) VALUES (?, 1)"),
                    {words.at(1)});
                say(QStringLiteral("HOLDING"));
                std::string next;
                if (std::getline(std::cin, next) && next == "commit") {
                    tx.commit();
                    say(QStringLiteral("SAVED 0"));
                } else {
                    tx.rollback();
                    say(QStringLiteral("UNDONE"));
                }
            } catch (const AppError& e) {
                say(QStringLiteral("FAILED %1 %2").arg(e.number()).arg(e.description()));
            }
            continue;
        }
        if (words.value(0) != QLatin1String("save") || words.size() < 2) {
            say(QStringLiteral("FAILED 0 unknown command"));
            continue;
        }
        bool made = words.size() < 5;
        if (!made) {
            const QString file = QDir(folder).filePath(words.at(3));
            const QString how = words.at(2);
            const int page = words.at(4).toInt();
            c->setCommitHook([&made, how, file, page] {
                if (!std::exchange(made, true)) made = overwrite(how, file, page);
            });
        }
        try {
            db::Transaction tx(*c);
            c->execute(QStringLiteral("INSERT INTO Inventory.tbPharmaSwitch (IDKey, KeyValue) VALUES (?, 1)"),
                       {words.at(1)});
            c->noteDocument(QStringLiteral("0012101"));
            tx.commit();
            c->setCommitHook({});
            say(made ? QStringLiteral("SAVED %1").arg(c->filesCheckedAgain())
                     : QStringLiteral("FAILED 0 the page was not overwritten"));
        } catch (const AppError& e) {
            c->setCommitHook({});
            say(QStringLiteral("FAILED %1 %2")
                    .arg(e.number())
                    .arg(QString(e.description()).replace(QLatin1Char('\n'), QLatin1Char(' '))));
        }
    }
    return 0;
}

int openThenMap(const QString& file) {
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return 2;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_size == 0) return 2;
    say(QStringLiteral("OPENED"));
    void* map = MAP_FAILED;
    for (std::string line; std::getline(std::cin, line);)
        if (line == "map" && map == MAP_FAILED) {
            map = ::mmap(nullptr, size_t(st.st_size), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
            if (map == MAP_FAILED) return 2;
            say(QStringLiteral("MAPPED"));
        } else if (line.rfind("write ", 0) == 0) {
            char first = 0;
            if (::pread(fd, &first, 1, 0) != 1) return 2;
            for (int i = std::stoi(line.substr(6)); i > 0; --i)
                if (::pwrite(fd, &first, 1, 0) != 1) return 2;
            say(QStringLiteral("WROTE"));
        }
    if (map != MAP_FAILED) ::munmap(map, size_t(st.st_size));
    ::close(fd);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String("map") && args.size() >= 4)
        return mapWriter(args.at(2), args.at(3).toInt(), args.value(4) == QLatin1String("hold"));
    if (args.value(1) == QLatin1String("open") && args.size() >= 3) return openThenMap(args.at(2));
    if (args.value(1) == QLatin1String("write") && args.size() >= 4)
        return heldWriter(args.at(2), args.at(3).toInt());
    if (args.value(1) == QLatin1String("exclusive") && args.size() >= 3) return exclusive(args.at(2));
    if (args.value(1) == QLatin1String("program") && args.size() >= 3)
        return program(args.at(2), args.value(3) != QLatin1String("--unchecked"));
    std::fprintf(stderr,
                 "usage: other_process program FOLDER [--unchecked] | map FILE PAGE [hold] | open FILE "
                 "| write FILE PAGE | exclusive FOLDER\n");
    return 2;
}
