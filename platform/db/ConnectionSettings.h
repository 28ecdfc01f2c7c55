#pragma once

#include <QString>

namespace db {

enum class Backend { SQLite, PostgreSQL };

QString backendName(Backend backend);

// Where the session's database lives and what the installation keeps beside
// it.  Read from the program's settings file (INI); docs/owner-guide.md gives the keys.
struct ConnectionSettings {
    Backend backend = Backend::SQLite;

    // SQLite: the folder that holds one file per hospital database.
    QString dataFolder;

    // PostgreSQL: one database on the server, one schema per hospital database.
    QString host;
    int port = 5432;
    QString databaseName;
    QString user;
    QString password;  // optional; never logged or shown

    // Password cipher of the hospital's password table.
    QString cipherKey;
    int cipherSeed = 0;

    // Overrides the workstation identity the server would report; empty means
    // the machine's host name.
    QString workstation;

    // When set, slips and reports "printed" go to PDF files in this folder.
    QString spoolFolder;

    // The printer chosen in the program's Printer Setup; empty: the system's
    // default printer.
    QString printer;

    // The file these settings were read from (empty when built in code).
    QString sourceFile;

    // Reads and checks a settings file.  Throws AppError with a message that
    // names the file and the problem when it is missing or malformed.
    static ConnectionSettings load(const QString& path);

    // Where the program looks for its settings: $PHARMACY_SETTINGS, else
    // $XDG_CONFIG_HOME/pharmacy/pharmacy.ini (~/.config/... when unset).
    static QString defaultPath();

    // Writes these settings to `path` (creating its folder).
    void save(const QString& path) const;

    // Keeps `printer` in the settings file at `path`, leaving everything
    // else in it as it is (empty takes the choice out).  Throws AppError
    // naming the file when it cannot be written.
    static void savePrinter(const QString& path, const QString& printer);

    // Settings from a libpq-style "key=value ..." text (host, port, dbname,
    // user, password), as the tests and the benchmark take them.
    static ConnectionSettings fromPostgresConnInfo(const QString& connInfo);

    // The connection string handed to the family libraries: it names the
    // database but carries no password.
    QString connectionString() const;
};

}  // namespace db
