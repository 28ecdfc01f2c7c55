// pharmacy-db configure: the settings file of a workstation or of the owner.
//
// The file is written whole beside itself and then put in its place, so
// that a configure stopped at any point leaves the file as it was (or none)
// and a temporary file of its own, which the next configure clears.  It is
// never replaced by one it could not read: it holds the installation's
// password cipher, without which no stored password can be read.

#include <fcntl.h>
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

bool validCipher(const db::ConnectionSettings& s) {
    static const QRegularExpression letters(QStringLiteral("^[A-Z]{1,255}$"));
    return letters.match(s.cipherKey).hasMatch() && s.cipherSeed >= 16 && s.cipherSeed <= 255;
}

// How the settings file stands before configure writes it.
enum class Standing { None, Empty, Holding };

// Reads the file as far as configure needs it; refuses (nothing changed) one
// it cannot read or make sense of.
Standing standing(const QString& path, db::ConnectionSettings* before) {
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
    if (newCipherAsked && !key.isEmpty())
        throw UsageError{QStringLiteral("--new-cipher and --cipher-key cannot go together")};
    const QString folderPath =
        folder.isEmpty() ? QString() : folderOption(QStringLiteral("--folder"), folder);
    const QString spoolPath = spool.isEmpty() ? QString() : folderOption(QStringLiteral("--spool"), spool);
    folderOption(QStringLiteral("--settings"), QFileInfo(path).absolutePath());

    // One configure (or program saving its printer) at a time: the lock the
    // program's own writes of the file take.  One left by a process that
    // ended is taken over.
    if (QFileInfo(path).absoluteDir().exists()) clearStoppedConfigures(path);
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
    const Standing was = standing(path, &before);
    const bool existed = was == Standing::Holding;
    db::ConnectionSettings s = before;
    if (!backend.isEmpty())
        s.backend = backend == QLatin1String("postgresql") ? db::Backend::PostgreSQL : db::Backend::SQLite;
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
        differs(!backend.isEmpty(), s.backend == before.backend, "--backend");
        differs(!folderPath.isEmpty(), s.dataFolder == before.dataFolder, "--folder");
        differs(!host.isEmpty(), s.host == before.host, "--host");
        differs(portNumber != 0, s.port == before.port, "--port");
        differs(!name.isEmpty(), s.databaseName == before.databaseName, "--name");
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
        std::fprintf(
            stderr, "%s\n",
            qPrintable(
                QStringLiteral("pharmacy-db: The settings file %1 already exists and holds other values "
                               "than were given (%2), so nothing was changed.  Run it again with --force "
                               "to change them; it keeps the rest, the password cipher above all.")
                    .arg(path, differing.join(QStringLiteral(", ")))));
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
    const QString keepAs = replaced
                               ? path + QStringLiteral(".cipher-") +
                                     QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"))
                               : QString();
    writeSettings(path, s, was != Standing::None, keepAs);
    if (was == Standing::Empty)
        say(QStringLiteral(
                "The settings file %1 was empty (as a configure that was stopped leaves it), so it "
                "was written as a new one.")
                .arg(path));
    say(QStringLiteral("Wrote %1 (%2).").arg(path, db::backendName(s.backend)));
    if (replaced)
        say(QStringLiteral(
                "Its password cipher is %1 now; the earlier file, with the cipher it held, is kept as %2.  "
                "The passwords stored in the hospital's password table were enciphered with the cipher of "
                "the installation: with any other, no employee logs on until the owner enters each "
                "password again (pharmacy-db add-employee ID --password -); to go back, put the earlier "
                "file in its place.")
                .arg(key.isEmpty() ? QStringLiteral("a new one") : QStringLiteral("the one given"), keepAs));
    else if (newCipher)
        say(QStringLiteral(
            "It holds a new password cipher for this installation.  Every workstation of the hospital "
            "needs the same one: configure them with --cipher-key and --cipher-seed as in the "
            "[cipher] section of this file."));
    return 0;
}

}  // namespace pharmacydb
