// pharmacy-db configure: the settings file of a workstation or of the owner.
//
// The file is written whole beside itself and then put in its place, so
// that a configure stopped at any point leaves the file as it was (or none)
// and a temporary file of its own, which the next configure clears.  It is
// never replaced by one it could not read: it holds the installation's
// password cipher, without which no stored password can be read.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "hospitaldb/Checks.h"
#include "hospitaldb/tool/Verbs.h"
#include "platform/base/AppError.h"

namespace pharmacydb {

namespace {

const QString kConfigureSource = QStringLiteral("pharmacy-db.configure");

// The keys configure writes; any other the file holds is kept as it is.
const QStringList& knownKeys() {
    static const QStringList keys = {QStringLiteral("database/backend"),  QStringLiteral("database/folder"),
                                     QStringLiteral("database/host"),     QStringLiteral("database/port"),
                                     QStringLiteral("database/name"),     QStringLiteral("database/user"),
                                     QStringLiteral("database/password"), QStringLiteral("cipher/key"),
                                     QStringLiteral("cipher/seed"),       QStringLiteral("workstation/id"),
                                     QStringLiteral("printing/spool"),    QStringLiteral("printing/printer")};
    return keys;
}

AppError refused(const QString& path, const QString& problem) {
    return AppError(kConfigureSource, QStringLiteral("The settings file %1 %2").arg(path, problem));
}

// What an existing settings file holds, read as it stands.
db::ConnectionSettings existingSettings(const QString& path) {
    db::ConnectionSettings s;
    QSettings ini(path, QSettings::IniFormat);
    auto value = [&](const char* key) { return ini.value(QLatin1String(key)).toString().trimmed(); };
    s.backend = value("database/backend").toLower() == QLatin1String("postgresql") ? db::Backend::PostgreSQL
                                                                                   : db::Backend::SQLite;
    s.dataFolder = value("database/folder");
    s.host = value("database/host");
    bool ok = false;
    const int port = value("database/port").toInt(&ok);
    s.port = ok && port > 0 && port <= 65535 ? port : 5432;
    s.databaseName = value("database/name");
    s.user = value("database/user");
    s.password = ini.value(QStringLiteral("database/password")).toString();
    s.cipherKey = value("cipher/key");
    s.cipherSeed = value("cipher/seed").toInt();
    s.workstation = value("workstation/id");
    s.spoolFolder = value("printing/spool");
    s.printer = value("printing/printer");
    return s;
}

// Where the key `key` of the section `section` stands in the file's text,
// for the words: "line 3: backend=postgres"; empty when it has no such line.
QString lineOf(const QByteArray& bytes, const QString& section, const QString& key) {
    const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    QString at;
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            at = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        if (at.compare(section, Qt::CaseInsensitive) == 0 &&
            line.section(QLatin1Char('='), 0, 0).trimmed().compare(key, Qt::CaseInsensitive) == 0 &&
            line.contains(QLatin1Char('=')))
            return QStringLiteral("line %1: %2").arg(i + 1).arg(line);
    }
    return QString();
}

// A line of the file's [database] section that configure cannot read (or
// one it lacks that the program needs), and the option that says what it
// is to be.
struct Unread {
    QString problem;  // in the words that follow "The settings file F"
    QString option;   // "--backend"
    bool held;        // the file holds a line there (kept beside when replaced)
};

// The lines of the [database] section the program could not take from the
// file: a backend it does not know or none (a file cut short loses it), a
// port that is no number; the data folder or the database it lacks.
// `backend` is the one given, if any.
QList<Unread> unreadLines(const QString& path, const QByteArray& bytes, const QString& backend) {
    QList<Unread> unread;
    const QSettings ini(path, QSettings::IniFormat);
    const QString named = ini.value(QStringLiteral("database/backend")).toString().trimmed().toLower();
    const QString backendLine = lineOf(bytes, QStringLiteral("database"), QStringLiteral("backend"));
    if (named.isEmpty() && backendLine.isEmpty())
        unread << Unread{QStringLiteral("names no database backend (its [database] section has no line "
                                        "backend=..., as a file cut short loses it)"),
                         QStringLiteral("--backend"), false};
    else if (named != QLatin1String("sqlite") && named != QLatin1String("postgresql"))
        unread << Unread{QStringLiteral("names a database backend it does not know (%1)").arg(backendLine),
                         QStringLiteral("--backend"), true};
    const QString is = backend.isEmpty() ? named : backend;
    const QString port = ini.value(QStringLiteral("database/port")).toString().trimmed();
    bool ok = true;
    const int portNumber = port.toInt(&ok);
    if (is != QLatin1String("sqlite") && !port.isEmpty() && (!ok || portNumber <= 0 || portNumber > 65535))
        unread << Unread{QStringLiteral("has a port that is no port number (%1)")
                             .arg(lineOf(bytes, QStringLiteral("database"), QStringLiteral("port"))),
                         QStringLiteral("--port"), true};
    // Settings switched to the other backend in so many words take its
    // defaults where they lack a line.
    const bool known = named == QLatin1String("sqlite") || named == QLatin1String("postgresql");
    if (known && !backend.isEmpty() && backend != named) return unread;
    if (is == QLatin1String("sqlite") &&
        ini.value(QStringLiteral("database/folder")).toString().trimmed().isEmpty())
        unread << Unread{
            QStringLiteral("names no data folder (no line folder=... in its [database] section)"),
            QStringLiteral("--folder"), false};
    if (is == QLatin1String("postgresql") &&
        ini.value(QStringLiteral("database/name")).toString().trimmed().isEmpty())
        unread << Unread{QStringLiteral("names no database (no line name=... in its [database] section)"),
                         QStringLiteral("--name"), false};
    return unread;
}

bool validCipher(const db::ConnectionSettings& s) {
    static const QRegularExpression letters(QStringLiteral("^[A-Z]{1,255}$"));
    return letters.match(s.cipherKey).hasMatch() && s.cipherSeed >= 16 && s.cipherSeed <= 255;
}

// How the settings file stands before configure writes it.
enum class Standing { None, Empty, Holding };

// Reads the file as far as configure needs it; refuses (nothing changed) one
// it cannot read or make sense of.
Standing standing(const QString& path, db::ConnectionSettings* before, QByteArray* text) {
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) return Standing::None;
    if (!info.isFile()) throw refused(path, QStringLiteral("is no file, so nothing was changed."));
    const QByteArray name = QFile::encodeName(path);
    QFile f(path);
    if (::access(name.constData(), R_OK) != 0 || !f.open(QIODevice::ReadOnly))
        throw refused(
            path, QStringLiteral("cannot be read by this account (%1), so nothing was changed: it holds the "
                                 "installation's password cipher, which a new file could not give back.  "
                                 "Give this account the right to read it (%2), or run configure as the "
                                 "account it belongs to.")
                      .arg(hospitaldb::thisAccount(), hospitaldb::ownerAndMode(path)));
    // One the owner made read-only stays so: configure writes no file in
    // its place.
    if (::access(name.constData(), W_OK) != 0)
        throw refused(path,
                      QStringLiteral("cannot be written by this account (%1), so nothing was changed.  Give "
                                     "this account the right to write it (%2), or run configure as the "
                                     "account it belongs to.")
                          .arg(hospitaldb::thisAccount(), hospitaldb::ownerAndMode(path)));
    const QByteArray bytes = f.readAll();
    *text = bytes;
    if (bytes.trimmed().isEmpty()) return Standing::Empty;
    QSettings ini(path, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError)
        throw refused(path, QStringLiteral("cannot be read as a settings file (its lines are not of the "
                                           "form [section] and key=value), so nothing was changed.  Mend it "
                                           "by hand (\"Settings\" in docs/owner-guide.md gives its keys)."));
    *before = existingSettings(path);
    return Standing::Holding;
}

// Removes what configures that were stopped left beside the file: their
// temporary files, named after the file and their process.
void clearStoppedConfigures(const QString& path) {
    const QFileInfo info(path);
    const QString prefix = QLatin1Char('.') + info.fileName() + QStringLiteral(".configure-");
    QDir dir = info.absoluteDir();
    for (const QString& f :
         dir.entryList({prefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System)) {
        const qint64 pid = f.mid(prefix.size()).section(QLatin1Char('.'), 0, 0).toLongLong();
        if (pid == QCoreApplication::applicationPid()) continue;
        if (pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM)) continue;
        dir.remove(f);
    }
}

// A lock file a configure made and was stopped before it wrote its
// process into: empty, and held by nobody (a writer of the file holds its
// lock file locked as long as it runs), it is no lock, and goes.  A writer
// that made it a moment ago locks it and writes into it at once: it is
// looked at again a moment later.
void clearEmptyLock(const QString& lockPath) {
    const QByteArray name = QFile::encodeName(lockPath);
    const int fd = ::open(name.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return;
    const auto emptyAndFree = [&] {
        struct stat st {};
        struct stat there {};
        return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0 &&
               ::stat(name.constData(), &there) == 0 && there.st_ino == st.st_ino &&
               ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::flock(fd, LOCK_UN) == 0;
    };
    if (emptyAndFree()) {
        ::usleep(200000);
        if (emptyAndFree()) ::unlink(name.constData());
    }
    ::close(fd);
}

// Under the file's lock, which every writer of it takes: the temporary
// files of writes of the file itself that were stopped (QSettings writes
// through "pharmacy.ini" and six letters, as the program and earlier
// releases of configure do), which nobody is writing now.
void clearStoppedWrites(const QString& path) {
    const QFileInfo info(path);
    static const QRegularExpression stopped(QStringLiteral("^[A-Za-z0-9]{6}$"));
    QDir dir = info.absoluteDir();
    for (const QString& f :
         dir.entryList({info.fileName() + QStringLiteral(".??????")}, QDir::Files | QDir::Hidden))
        if (stopped.match(f.mid(info.fileName().size() + 1)).hasMatch()) dir.remove(f);
    // The earlier file a configure stopped before it put the new one in
    // place had kept beside it: another name of the file itself (a link),
    // which holds nothing the file does not.
    struct stat file {};
    if (::stat(QFile::encodeName(path).constData(), &file) != 0 || file.st_nlink < 2) return;
    for (const QString& f : dir.entryList(
             {info.fileName() + QStringLiteral(".cipher-*"), info.fileName() + QStringLiteral(".earlier-*")},
             QDir::Files)) {
        struct stat kept {};
        if (::lstat(QFile::encodeName(dir.filePath(f)).constData(), &kept) == 0 &&
            kept.st_ino == file.st_ino && kept.st_dev == file.st_dev)
            dir.remove(f);
    }
}

bool syncPath(const QString& path, int flags) {
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

// Writes `s` into `path` whole: into a file of its own beside it, then in
// its place.  The keys of the earlier file that configure does not write
// are kept.  `keepAs`: a name under which the earlier file stays.
void writeSettings(const QString& path, const db::ConnectionSettings& s, bool hadFile,
                   const QString& keepAs) {
    const QFileInfo info(path);
    const QString temporary =
        info.absoluteDir().filePath(QLatin1Char('.') + info.fileName() +
                                    QStringLiteral(".configure-%1").arg(QCoreApplication::applicationPid()));
    QFile::remove(temporary);
    const auto failed = [&](const QString& why) {
        QFile::remove(temporary);
        return refused(path, QStringLiteral("could not be written (%1), so nothing was changed.").arg(why));
    };
    try {
        s.save(temporary);
    } catch (const AppError& e) {
        throw failed(e.description());
    }
    if (hadFile) {
        const QSettings before(path, QSettings::IniFormat);
        QSettings after(temporary, QSettings::IniFormat);
        for (const QString& key : before.allKeys())
            if (!knownKeys().contains(key, Qt::CaseInsensitive)) after.setValue(key, before.value(key));
        after.sync();
        if (after.status() != QSettings::NoError) throw failed(QStringLiteral("its keys could not be kept"));
    }
    if (!syncPath(temporary, O_RDONLY)) throw failed(QStringLiteral("it could not be made safe on the disk"));
    if (!keepAs.isEmpty() &&
        ::link(QFile::encodeName(path).constData(), QFile::encodeName(keepAs).constData()) != 0 &&
        !QFile::copy(path, keepAs))
        throw failed(QStringLiteral("the earlier file could not be kept as %1").arg(keepAs));
    if (::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) != 0)
        throw failed(QString::fromLocal8Bit(std::strerror(errno)));
    syncPath(info.absolutePath(), O_RDONLY | O_DIRECTORY);
}

}  // namespace

int configure(Args& args, const QString& given) {
    // A settings file that is a link is written where it leads, and stays a
    // link.
    requireReachable(given);
    const QFileInfo link(given);
    const QString path = link.isSymLink() && link.exists() ? link.canonicalFilePath() : given;
    const QString backend = args.take(QStringLiteral("--backend")).toLower();
    const QString folder = args.take(QStringLiteral("--folder"));
    const QString host = args.take(QStringLiteral("--host"));
    const QString port = args.take(QStringLiteral("--port"));
    const QString name = args.take(QStringLiteral("--name"));
    const QString user = args.take(QStringLiteral("--user"));
    const QString password = args.take(QStringLiteral("--password"));
    const QString workstation = args.take(QStringLiteral("--workstation"));
    const QString key = args.take(QStringLiteral("--cipher-key"));
    const QString seed = args.take(QStringLiteral("--cipher-seed"));
    const QString spool = args.take(QStringLiteral("--spool"));
    const bool newCipherAsked = args.flag(QStringLiteral("--new-cipher"));
    const bool force = args.flag(QStringLiteral("--force"));
    args.noMore();
    if (!backend.isEmpty() && backend != QLatin1String("sqlite") && backend != QLatin1String("postgresql"))
        throw UsageError{QStringLiteral("unknown backend \"%1\"; use sqlite or postgresql").arg(backend)};
    const int portNumber = port.isEmpty() ? 0 : number(QStringLiteral("--port"), port, 1, 65535);
    const int seedNumber = seed.isEmpty() ? 0 : number(QStringLiteral("--cipher-seed"), seed, 16, 255);
    static const QRegularExpression letters(QStringLiteral("^[A-Z]{1,255}$"));
    if (!key.isEmpty() && !letters.match(key).hasMatch())
        throw UsageError{QStringLiteral("--cipher-key needs upper-case letters only")};
    if (key.isEmpty() != seed.isEmpty())
        throw UsageError{QStringLiteral("--cipher-key and --cipher-seed go together")};
    // The server's name or address alone: a connection URI or string would
    // put its password in the host line, and in every word that names the
    // server.
    if (host.contains(QStringLiteral("://")) || host.contains(QLatin1Char('@')) ||
        host.contains(QLatin1Char('=')) || host.contains(QRegularExpression(QStringLiteral("\\s"))))
        throw UsageError{
            QStringLiteral("--host takes the server's name or address alone, not a connection "
                           "URI or string: give the port, the database, the role and the "
                           "password with --port, --name, --user and --password")};
    if (newCipherAsked && !key.isEmpty())
        throw UsageError{QStringLiteral("--new-cipher and --cipher-key cannot go together")};
    const QString folderPath =
        folder.isEmpty() ? QString() : folderOption(QStringLiteral("--folder"), folder);
    const QString spoolPath = spool.isEmpty() ? QString() : folderOption(QStringLiteral("--spool"), spool);
    folderOption(QStringLiteral("--settings"), QFileInfo(path).absolutePath());

    // One configure (or program saving its printer) at a time: the lock the
    // program's own writes of the file take.  One left by a process that
    // ended is taken over.
    if (QFileInfo(path).absoluteDir().exists()) {
        clearStoppedConfigures(path);
        clearEmptyLock(path + QStringLiteral(".lock"));
    }
    QLockFile lock(path + QStringLiteral(".lock"));
    if (QFileInfo(path).absoluteDir().exists() && !lock.tryLock(10000)) {
        qint64 pid = 0;
        QString host;
        QString app;
        lock.getLockInfo(&pid, &host, &app);
        if (lock.error() != QLockFile::LockFailedError)
            throw refused(path,
                          QStringLiteral("could not be written (its folder %1 does not let this account, %2, "
                                         "write in it), so nothing was changed.")
                              .arg(QFileInfo(path).absolutePath(), hospitaldb::thisAccount()));
        throw refused(path, QStringLiteral("is being written by another program (%1, process %2), so nothing "
                                           "was changed.  Run configure again once it is done.")
                                .arg(app.isEmpty() ? QStringLiteral("unknown") : app)
                                .arg(pid));
    }

    if (lock.isLocked()) clearStoppedWrites(path);

    db::ConnectionSettings before;
    QByteArray text;
    const Standing was = standing(path, &before, &text);
    const bool existed = was == Standing::Holding;
    // What the file holds that the program could not read is never written
    // over unless what it is to be is given: the file's other lines (the
    // server, the database, the role and its password) go with it.
    const QList<Unread> unread = existed ? unreadLines(path, text, backend) : QList<Unread>();
    const auto givenFor = [&](const QString& option) {
        return option == QLatin1String("--backend")  ? !backend.isEmpty()
               : option == QLatin1String("--port")   ? !port.isEmpty()
               : option == QLatin1String("--folder") ? !folderPath.isEmpty()
                                                     : !name.isEmpty();
    };
    QStringList problems;
    QStringList needed;
    for (const Unread& u : unread) {
        if (givenFor(u.option)) continue;
        problems << u.problem;
        needed << (u.option == QLatin1String("--backend") ? QStringLiteral("--backend sqlite or postgresql")
                                                          : u.option + QStringLiteral(" ..."));
    }
    if (!problems.isEmpty())
        throw refused(
            path, QStringLiteral("%1, so nothing was changed: configure writes no line over one it cannot "
                                 "read, nor one of its own where one is missing, since the file's other "
                                 "lines (the server, the database, the role and its password, the "
                                 "cipher) go with it.  Mend the file by hand (\"Settings\" in docs/owner-guide.md "
                                 "gives its keys), or give what it is to be (%2, with --force): "
                                 "the earlier file is then kept beside the new one.")
                      .arg(problems.join(QStringLiteral(", and ")), needed.join(QStringLiteral(", "))));
    db::ConnectionSettings s = before;
    if (!backend.isEmpty())
        s.backend = backend == QLatin1String("postgresql") ? db::Backend::PostgreSQL : db::Backend::SQLite;
    // An option of the other backend is no part of these settings: taken
    // without a word, it would not be where it was meant to go.
    QStringList serverOptions;
    for (const auto& [option, value] :
         {std::pair{"--host", host}, std::pair{"--port", port}, std::pair{"--name", name},
          std::pair{"--user", user}, std::pair{"--password", password}})
        if (!value.isEmpty()) serverOptions << QString::fromLatin1(option);
    if (s.backend == db::Backend::SQLite && !serverOptions.isEmpty())
        throw UsageError{QStringLiteral("%1 %2 for PostgreSQL settings, and these are for SQLite (with "
                                        "--backend postgresql they are PostgreSQL's); nothing was changed")
                             .arg(serverOptions.join(QStringLiteral(", ")),
                                  serverOptions.size() == 1 ? QStringLiteral("is") : QStringLiteral("are"))};
    if (s.backend == db::Backend::PostgreSQL && !folderPath.isEmpty())
        throw UsageError{
            QStringLiteral("--folder is for SQLite settings, and these are for PostgreSQL "
                           "(with --backend sqlite they are SQLite's); nothing was changed")};
    if (s.backend == db::Backend::SQLite) {
        if (!folderPath.isEmpty()) s.dataFolder = folderPath;
        if (s.dataFolder.isEmpty())
            s.dataFolder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                           QStringLiteral("/pharmacy");
    } else {
        if (!host.isEmpty()) s.host = host;
        if (s.host.isEmpty()) s.host = QStringLiteral("127.0.0.1");
        if (portNumber) s.port = portNumber;
        if (!name.isEmpty()) s.databaseName = name;
        if (s.databaseName.isEmpty()) s.databaseName = QStringLiteral("pharmacy");
        if (!user.isEmpty()) s.user = user;
        if (!password.isEmpty()) {
            s.password = secret(password, QStringLiteral("Password of the role ") + s.user);
            if (s.password.isEmpty())
                throw UsageError{QStringLiteral("--password needs a value: the password read is empty")};
        }
    }
    if (!workstation.isEmpty()) s.workstation = workstation.trimmed();
    if (!spoolPath.isEmpty()) s.spoolFolder = spoolPath;
    if (!key.isEmpty()) {
        s.cipherKey = key;
        s.cipherSeed = seedNumber;
    }
    // A cipher the file holds is kept unless another is asked for in so
    // many words; one it lacks is never made up for a file that exists.
    if (existed && !validCipher(before) && key.isEmpty() && !newCipherAsked)
        throw refused(
            path,
            QStringLiteral("holds no valid password cipher ([cipher] key=... and seed=...), so nothing was "
                           "changed: the passwords stored in the hospital's password table can only be read "
                           "with the installation's own.  Give it with --cipher-key and --cipher-seed (as "
                           "another workstation's settings file holds them), or, where every password may be "
                           "entered again, ask for a new one with --new-cipher."));

    if (existed && !force) {
        // Told what it holds already, the file is as asked; told otherwise,
        // it is changed only with --force.
        QStringList differing;
        const auto differs = [&](bool given, bool same, const char* option) {
            if (given && !same) differing << QString::fromLatin1(option);
        };
        const auto understood = [&](const char* option) {
            for (const Unread& u : unread)
                if (u.option == QLatin1String(option)) return false;
            return true;
        };
        differs(!backend.isEmpty(), s.backend == before.backend && understood("--backend"), "--backend");
        differs(!folderPath.isEmpty(), s.dataFolder == before.dataFolder && understood("--folder"),
                "--folder");
        differs(!host.isEmpty(), s.host == before.host, "--host");
        differs(portNumber != 0, s.port == before.port && understood("--port"), "--port");
        differs(!name.isEmpty(), s.databaseName == before.databaseName && understood("--name"), "--name");
        differs(!user.isEmpty(), s.user == before.user, "--user");
        differs(!password.isEmpty(), s.password == before.password, "--password");
        differs(!workstation.isEmpty(), s.workstation == before.workstation, "--workstation");
        differs(!key.isEmpty(), s.cipherKey == before.cipherKey && s.cipherSeed == before.cipherSeed,
                "--cipher-key and --cipher-seed");
        differs(newCipherAsked, false, "--new-cipher");
        differs(!spoolPath.isEmpty(), s.spoolFolder == before.spoolFolder, "--spool");
        if (differing.isEmpty()) {
            say(QStringLiteral(
                    "The settings file %1 already exists and holds what was given; it was left as it "
                    "is.")
                    .arg(path));
            return 0;
        }
        // With --force a cipher is replaced only where one is asked for.
        const bool cipherAsked =
            newCipherAsked || differing.contains(QStringLiteral("--cipher-key and --cipher-seed"));
        std::fprintf(
            stderr, "%s\n",
            qPrintable(
                QStringLiteral("pharmacy-db: The settings file %1 already exists and holds other values "
                               "than were given (%2), so nothing was changed.  Run it again with --force "
                               "to change them; %3")
                    .arg(path, differing.join(QStringLiteral(", ")),
                         cipherAsked
                             ? QStringLiteral("it keeps the rest, and replaces the password cipher as asked, "
                                              "keeping the earlier file beside it: with another cipher no "
                                              "stored password can be read.")
                             : QStringLiteral("it keeps the rest, the password cipher above all."))));
        return 1;
    }
    if (newCipherAsked || s.cipherKey.isEmpty() || !validCipher(s)) {
        // Its own key and chaining value, never the same as another
        // installation's.
        QRandomGenerator* random = QRandomGenerator::system();
        s.cipherKey.clear();
        for (int i = 0; i < 13; ++i) s.cipherKey += QChar(char16_t(u'A' + random->bounded(26)));
        s.cipherSeed = int(random->bounded(16, 256));
    }
    const bool newCipher = !existed || s.cipherKey != before.cipherKey || s.cipherSeed != before.cipherSeed;
    const bool replaced = existed && validCipher(before) && newCipher;
    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString keepAs = replaced            ? path + QStringLiteral(".cipher-") + now
                     : !unread.isEmpty() ? path + QStringLiteral(".earlier-") + now
                                         : QString();
    // Another file kept in the same second keeps its name.
    const QString keepBase = keepAs;
    for (int n = 2; !keepAs.isEmpty() && QFileInfo::exists(keepAs); ++n)
        keepAs = keepBase + QStringLiteral("~%1").arg(n);
    writeSettings(path, s, was != Standing::None, keepAs);
    if (was == Standing::Empty)
        say(QStringLiteral(
                "The settings file %1 was empty (as a configure that was stopped leaves it), so it "
                "was written as a new one.")
                .arg(path));
    say(QStringLiteral("Wrote %1 (%2).").arg(path, db::backendName(s.backend)));
    if (!unread.isEmpty()) {
        QStringList options;
        for (const Unread& u : unread) options << u.option;
        say(QStringLiteral("The lines it could not read or lacked were written as given (%1)%2.")
                .arg(options.join(QStringLiteral(", ")),
                     replaced ? QString() : QStringLiteral("; the earlier file is kept as %1").arg(keepAs)));
    }
    if (replaced)
        say(QStringLiteral(
                "Its password cipher is %1 now; the earlier file, with the cipher it held, is kept as %2.  "
                "The passwords stored in the hospital's password table were enciphered with the cipher of "
                "the installation: with any other, no employee logs on until the owner enters each "
                "password again (pharmacy-db add-employee ID --password -); to go back, put the earlier "
                "file in its place.")
                .arg(key.isEmpty() ? QStringLiteral("a new one") : QStringLiteral("the one given"), keepAs));
    else if (newCipher && !key.isEmpty())
        say(QStringLiteral("It holds the password cipher given (--cipher-key and --cipher-seed)."));
    else if (newCipher)
        say(QStringLiteral(
            "It holds a new password cipher for this installation.  Every workstation of the hospital "
            "needs the same one: configure them with --cipher-key and --cipher-seed as in the "
            "[cipher] section of this file."));
    return 0;
}

}  // namespace pharmacydb
