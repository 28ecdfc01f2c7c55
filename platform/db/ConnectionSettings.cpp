/*
 * Reads, checks and writes the INI settings that tell the program which database to use, and holds
 * the cipher, workstation and printing values beside it. load() turns a file into a
 * ConnectionSettings or throws at the first problem it meets; save() writes the same keys back
 * from a whole object, while savePrinter() changes a single key in an existing file. The key names
 * are the contract between these three, so a renamed key has to change in each that uses it.
 * fromPostgresConnInfo() builds settings without a file, and connectionString() turns either kind
 * into text without the password.
 */
#include "platform/db/ConnectionSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include "platform/base/AppError.h"

namespace db {

namespace {
const QString kSource = QStringLiteral("ConnectionSettings.load");

// `problem` continues the sentence after the path, so callers pass a phrase that starts with a
// verb and ends with a full stop. The error is returned, not thrown, which keeps the `throw`
// visible where load() stops.
AppError settingsError(const QString& path, const QString& problem) {
    return AppError(kSource,
                    QStringLiteral("The settings file %1 %2").arg(QDir::toNativeSeparators(path), problem));
}
}  // namespace

// save() stores these words and load() compares with the same ones: change them in both places, or
// saved files are refused as naming an unknown backend.
QString backendName(Backend backend) {
    return backend == Backend::SQLite ? QStringLiteral("sqlite") : QStringLiteral("postgresql");
}

// PHARMACY_SETTINGS is taken as it stands, without looking whether the file is there; a wrong path
// is told by load().
QString ConnectionSettings::defaultPath() {
    const QString env = qEnvironmentVariable("PHARMACY_SETTINGS");
    if (!env.isEmpty()) return env;
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/pharmacy/pharmacy.ini");
}

ConnectionSettings ConnectionSettings::load(const QString& path) {
    QFileInfo info(path);
    // QSettings takes a missing file for an empty one and reports no error, so without this test
    // the user would read that the backend is missing, not the file.
    if (!info.exists())
        throw settingsError(path, QStringLiteral("does not exist.  Create it with \"pharmacy-db configure\" "
                                                 "or point PHARMACY_SETTINGS at an existing one."));
    if (!info.isReadable()) throw settingsError(path, QStringLiteral("cannot be read."));

    QSettings ini(path, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError)
        throw settingsError(path, QStringLiteral("is not a valid settings file."));

    ConnectionSettings s;
    s.sourceFile = info.absoluteFilePath();
    // Case and surrounding blanks don't matter: " SQLite" is read as "sqlite". A key that is
    // absent gives an empty text, which has its own message below.
    const QString backend = ini.value(QStringLiteral("database/backend")).toString().trimmed().toLower();
    if (backend == QLatin1String("sqlite")) {
        s.backend = Backend::SQLite;
        s.dataFolder = ini.value(QStringLiteral("database/folder")).toString().trimmed();
        if (s.dataFolder.isEmpty())
            throw settingsError(path, QStringLiteral("names no data folder ([database] folder=...)."));
        // A relative folder counts from the settings file, not from the directory the program was
        // started in: folder=data in /srv/ph/pharmacy.ini becomes /srv/ph/data.
        if (QDir::isRelativePath(s.dataFolder))
            s.dataFolder = info.absoluteDir().absoluteFilePath(s.dataFolder);
    } else if (backend == QLatin1String("postgresql")) {
        s.backend = Backend::PostgreSQL;
        s.host = ini.value(QStringLiteral("database/host"), QStringLiteral("127.0.0.1")).toString().trimmed();
        bool ok = true;
        // The default 5432 stands in for an absent key only; a port that is present but no number,
        // such as "54x2", clears `ok` and is refused.
        s.port = ini.value(QStringLiteral("database/port"), 5432).toInt(&ok);
        if (!ok || s.port <= 0 || s.port > 65535)
            throw settingsError(path, QStringLiteral("has an invalid port ([database] port=...)."));
        s.databaseName = ini.value(QStringLiteral("database/name")).toString().trimmed();
        s.user = ini.value(QStringLiteral("database/user")).toString().trimmed();
        // Not trimmed, unlike the other texts: blanks may belong to the password.
        s.password = ini.value(QStringLiteral("database/password")).toString();
        if (s.databaseName.isEmpty())
            throw settingsError(path, QStringLiteral("names no database ([database] name=...)."));
    } else if (backend.isEmpty()) {
        throw settingsError(path, QStringLiteral("names no database backend ([database] backend=sqlite or "
                                                 "postgresql)."));
    } else {
        throw settingsError(path, QStringLiteral("names an unknown database backend \"%1\"; use sqlite or "
                                                 "postgresql.")
                                      .arg(backend));
    }

    s.cipherKey = ini.value(QStringLiteral("cipher/key")).toString().trimmed();
    const QString seed = ini.value(QStringLiteral("cipher/seed")).toString().trimmed();
    // Required with either backend, so a file that names its database correctly is still refused
    // without both cipher values.
    if (s.cipherKey.isEmpty() || seed.isEmpty())
        throw settingsError(path, QStringLiteral("has no password cipher ([cipher] key=... and seed=...)."));
    bool ok = false;
    s.cipherSeed = seed.toInt(&ok);
    if (!ok || s.cipherSeed < 16 || s.cipherSeed > 255)
        throw settingsError(
            path, QStringLiteral("has an invalid cipher seed; it must be a number from 16 to 255."));
    // Compared by character code, so small letters ('a' is 97, past 'Z' at 90), digits and
    // accented letters are refused.
    for (QChar c : s.cipherKey)
        if (c.unicode() < 'A' || c.unicode() > 'Z')
            throw settingsError(path,
                                QStringLiteral("has an invalid cipher key; it must be upper-case letters."));

    // The remaining keys are optional: an absent one is left empty, which the header gives a
    // meaning for.
    s.workstation = ini.value(QStringLiteral("workstation/id")).toString().trimmed();
    s.spoolFolder = ini.value(QStringLiteral("printing/spool")).toString().trimmed();
    s.printer = ini.value(QStringLiteral("printing/printer")).toString().trimmed();
    return s;
}

void ConnectionSettings::save(const QString& path) const {
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir(folder).exists()) {
        // The parents get the usual permissions and the last folder alone is closed to others.
        // Failures here aren't tested: a folder that could not be made shows when the file is
        // created below.
        QDir().mkpath(QFileInfo(folder).absolutePath());
        QDir().mkdir(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // Readable by its owner only from the start: it may hold a server
    // password and it holds the password cipher.  QSettings writes through a
    // file of its own that takes the permissions of the file it replaces.
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (QFileInfo::exists(path)) {
        QFile::setPermissions(path, ownerOnly);
    } else {
        QFile f(path);
        // NewOnly refuses a file that appeared since the test above, so the owner-only permissions
        // belong to a file made here. It is closed at the end of the block, before QSettings opens
        // it.
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, ownerOnly))
            throw AppError(
                QStringLiteral("ConnectionSettings.save"),
                QStringLiteral("The settings file %1 could not be written: %2").arg(path, f.errorString()));
    }
    QSettings ini(path, QSettings::IniFormat);
    // Drops every old key, so a change from PostgreSQL to SQLite leaves no host or password
    // behind, and an optional value that is now empty disappears.
    ini.clear();
    ini.setValue(QStringLiteral("database/backend"), backendName(backend));
    if (backend == Backend::SQLite) {
        ini.setValue(QStringLiteral("database/folder"), dataFolder);
    } else {
        ini.setValue(QStringLiteral("database/host"), host);
        ini.setValue(QStringLiteral("database/port"), port);
        ini.setValue(QStringLiteral("database/name"), databaseName);
        ini.setValue(QStringLiteral("database/user"), user);
        if (!password.isEmpty()) ini.setValue(QStringLiteral("database/password"), password);
    }
    ini.setValue(QStringLiteral("cipher/key"), cipherKey);
    ini.setValue(QStringLiteral("cipher/seed"), cipherSeed);
    if (!workstation.isEmpty()) ini.setValue(QStringLiteral("workstation/id"), workstation);
    if (!spoolFolder.isEmpty()) ini.setValue(QStringLiteral("printing/spool"), spoolFolder);
    if (!printer.isEmpty()) ini.setValue(QStringLiteral("printing/printer"), printer);
    // Writes now, while a failure can still be thrown; left to the destructor, it would go
    // unnoticed.
    ini.sync();
    if (ini.status() != QSettings::NoError)
        throw AppError(QStringLiteral("ConnectionSettings.save"),
                       QStringLiteral("The settings file %1 could not be written.").arg(path));
    QFile::setPermissions(path, ownerOnly);
}

void ConnectionSettings::savePrinter(const QString& path, const QString& printer) {
    const auto failed = [&path] {
        return AppError(QStringLiteral("ConnectionSettings.savePrinter"),
                        QStringLiteral("The settings file %1 could not be written.")
                            .arg(QDir::toNativeSeparators(path)));
    };
    // QSettings would otherwise create a file holding just the printer, which load() refuses for
    // want of a backend.
    if (!QFileInfo::exists(path)) throw failed();
    {
        QSettings ini(path, QSettings::IniFormat);
        // A blank name removes the key, so that load() gives an empty printer again: the system's
        // default.
        if (printer.trimmed().isEmpty())
            ini.remove(QStringLiteral("printing/printer"));
        else
            ini.setValue(QStringLiteral("printing/printer"), printer.trimmed());
        ini.sync();
        if (ini.status() != QSettings::NoError) throw failed();
    }
    // It stays readable by its owner only.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

ConnectionSettings ConnectionSettings::fromPostgresConnInfo(const QString& connInfo) {
    ConnectionSettings s;
    s.backend = Backend::PostgreSQL;
    s.host = QStringLiteral("127.0.0.1");
    for (const QString& part : connInfo.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // Splits at the first '=', so "password=a=b" gives "a=b". Pieces without '=' and unknown
        // keys are skipped, and a repeated key takes its last value.
        const int eq = part.indexOf(QLatin1Char('='));
        if (eq < 0) continue;
        const QString key = part.left(eq).trimmed();
        const QString value = part.mid(eq + 1).trimmed();
        if (key == QLatin1String("host"))
            s.host = value;
        else if (key == QLatin1String("port"))
            s.port = value.toInt();
        else if (key == QLatin1String("dbname"))
            s.databaseName = value;
        else if (key == QLatin1String("user"))
            s.user = value;
        else if (key == QLatin1String("password"))
            s.password = value;
    }
    return s;
}

QString ConnectionSettings::connectionString() const {
    // The cleaned path gives one text for different spellings of a folder: "/srv/ph/" and
    // "/srv/x/../ph" both become "/srv/ph".
    if (backend == Backend::SQLite)
        return QStringLiteral("Provider=sqlite;Data Source=%1").arg(QDir::cleanPath(dataFolder));
    return QStringLiteral("Provider=postgresql;Server=%1;Port=%2;Database=%3;User ID=%4")
        .arg(host)
        .arg(port)
        .arg(databaseName, user);
}

}  // namespace db
