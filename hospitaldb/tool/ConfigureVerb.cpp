// pharmacy-db configure: the settings file of a workstation or of the owner.

#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <cstdio>

#include "hospitaldb/tool/Verbs.h"

namespace pharmacydb {

namespace {

// What an existing settings file holds, read as it stands (it may be
// incomplete: configure is how it is mended).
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

}  // namespace

int configure(Args& args, const QString& path) {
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
    if (!workstation.isEmpty() && workstation.trimmed().isEmpty())
        throw UsageError{QStringLiteral("--workstation needs a name")};
    const QString folderPath =
        folder.isEmpty() ? QString() : folderOption(QStringLiteral("--folder"), folder);
    const QString spoolPath = spool.isEmpty() ? QString() : folderOption(QStringLiteral("--spool"), spool);

    const bool existed = QFileInfo::exists(path);
    // An existing file keeps what it is not told to change: above all its
    // cipher, without which the stored passwords cannot be read.
    const db::ConnectionSettings before = existed ? existingSettings(path) : db::ConnectionSettings{};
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
        if (!password.isEmpty())
            s.password = secret(password, QStringLiteral("Password of the role ") + s.user);
    }
    if (!workstation.isEmpty()) s.workstation = workstation.trimmed();
    if (!spoolPath.isEmpty()) s.spoolFolder = spoolPath;
    if (!key.isEmpty()) {
        s.cipherKey = key;
        s.cipherSeed = seedNumber;
    }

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
    bool newCipher = false;
    if (key.isEmpty() && !s.cipherKey.isEmpty() && (s.cipherSeed < 16 || s.cipherSeed > 255))
        throw UsageError{
            QStringLiteral("the settings file has a cipher key without a valid seed; give the "
                           "installation's --cipher-key and --cipher-seed")};
    if (s.cipherKey.isEmpty()) {
        // A new installation: its own key and chaining value, never the
        // same as another's.
        QRandomGenerator* random = QRandomGenerator::system();
        for (int i = 0; i < 13; ++i) s.cipherKey += QChar(char16_t(u'A' + random->bounded(26)));
        s.cipherSeed = int(random->bounded(16, 256));
        newCipher = true;
    }
    s.save(path);
    say(QStringLiteral("Wrote %1 (%2).").arg(path, db::backendName(s.backend)));
    if (newCipher)
        say(QStringLiteral(
            "It holds a new password cipher for this installation.  Every workstation of the hospital "
            "needs the same one: configure them with --cipher-key and --cipher-seed as in the "
            "[cipher] section of this file."));
    return 0;
}

}  // namespace pharmacydb
