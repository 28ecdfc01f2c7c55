// pharmacy-db: creates and checks the hospital databases the program works in,
// and sets up what an installation needs: its settings file, the program
// role's rights on PostgreSQL, and the employees who log on.

#include <termios.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTextStream>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include "hospitaldb/Database.h"
#include "hospitaldb/Schema.h"
#include "hospitaldb/Upgrade.h"
#include "hospitaldb/demo/Demo.h"
#include "platform/base/AppError.h"
#include "platform/db/SchemaVersion.h"

namespace {

const char* kUsage =
    "usage: pharmacy-db [--settings FILE] <command> [options]\n"
    "\n"
    "commands:\n"
    "  configure [--backend sqlite|postgresql] [--folder DIR]\n"
    "            [--host H] [--port P] [--name DB] [--user ROLE] [--password -|TEXT]\n"
    "            [--workstation ID] [--cipher-key LETTERS --cipher-seed N] [--spool DIR] [--force]\n"
    "                 write a settings file (default: SQLite in ~/.local/share/pharmacy).  A new\n"
    "                 installation gets its own password cipher; with --force an existing file keeps\n"
    "                 everything it is not told to change.  \"--password -\" reads the password from\n"
    "                 standard input\n"
    "  init           create empty hospital databases where the settings say\n"
    "  demo [--scale N] [--setup NAME]\n"
    "                 create them and fill the demo hospital (N grows the busy tables), set up as\n"
    "                 NAME: default, qj, qj-barcode, xef or generic (see the README)\n"
    "  check          tell whether the databases exist, hold every table and match this program,\n"
    "                 and whether any SQLite file is damaged\n"
    "  upgrade        bring databases of an earlier release to this program's schema, keeping every\n"
    "                 row (PostgreSQL: as the owner role; SQLite: a copy of each file is kept beside it)\n"
    "  grant ROLE     PostgreSQL: give the program role ROLE its rights (run as the owner role)\n"
    "  add-employee ID --name NAME --password -|TEXT [--position TEXT] [--department CODE]\n"
    "            [--supervisor] [--rights all|none|RIGHT,...]\n"
    "                 enter an employee who may log on (or replace their password and rights);\n"
    "                 a supervisor approves saves and opens the user settings\n"
    "  unlock ID      PostgreSQL: let the employee ID (any letter case) try a password again at once,\n"
    "                 ending the wait after too many wrong passwords (run as the owner role)\n"
    "\n"
    "The settings file is FILE, else $PHARMACY_SETTINGS, else ~/.config/pharmacy/pharmacy.ini.\n"
    "A command whose COMMIT's answer is lost with the connection to the server looks whether its\n"
    "change is on file and says which; each is safe to run again.\n"
    "A server that does not answer ends every command: the opening after 10 seconds, each statement\n"
    "after 30 (and a few more for the server's own answer), but for the long work of init, demo\n"
    "and upgrade, whose statements take as long as they take.\n";

// Qt's own warnings (its PostgreSQL driver's "Unable to free statement" for
// the statements of a connection that was lost, say) are not this tool's
// words: what went wrong is told in its message.  Critical and fatal
// messages still reach the terminal.
QtMessageHandler qtMessages = nullptr;
void withoutQtWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtDebugMsg || type == QtInfoMsg || type == QtWarningMsg) return;
    if (qtMessages) qtMessages(type, context, text);
}

int usage(const QString& problem = QString()) {
    if (!problem.isEmpty()) std::fprintf(stderr, "pharmacy-db: %s\n\n", qPrintable(problem));
    std::fputs(kUsage, stderr);
    return 2;
}

void say(const QString& text) {
    std::printf("%s\n", qPrintable(text));
}

// A problem with the options: told with the usage, exit code 2.
struct UsageError {
    QString problem;
};

struct Args {
    QStringList list;
    QString take(const QString& flag) {
        const int i = int(list.indexOf(flag));
        if (i < 0) return QString();
        if (i + 1 >= list.size()) throw UsageError{flag + QStringLiteral(" needs a value")};
        const QString v = list.at(i + 1);
        list.remove(i, 2);
        return v;
    }
    bool flag(const QString& flag) { return list.removeAll(flag) > 0; }
    void noMore() const {
        if (!list.isEmpty()) throw UsageError{QStringLiteral("unknown option ") + list.first()};
    }
};

int number(const QString& flag, const QString& text, int low, int high) {
    bool ok = false;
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
    const bool terminal = ::isatty(STDIN_FILENO);
    termios saved{};
    if (terminal) {
        std::fprintf(stderr, "%s: ", qPrintable(what));
        ::tcgetattr(STDIN_FILENO, &saved);
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::string line;
    std::getline(std::cin, line);
    if (terminal) {
        ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        std::fputs("\n", stderr);
    }
    return QString::fromStdString(line);
}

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

    const bool existed = QFileInfo::exists(path);
    if (existed && !force) {
        say(QStringLiteral(
                "The settings file %1 already exists; it was left as it is (use --force to change it).")
                .arg(path));
        return 0;
    }
    // An existing file keeps what it is not told to change: above all its
    // cipher, without which the stored passwords cannot be read.
    db::ConnectionSettings s = existed ? existingSettings(path) : db::ConnectionSettings{};
    if (!backend.isEmpty())
        s.backend = backend == QLatin1String("postgresql") ? db::Backend::PostgreSQL : db::Backend::SQLite;
    if (s.backend == db::Backend::SQLite) {
        if (!folder.isEmpty()) s.dataFolder = QFileInfo(folder).absoluteFilePath();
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
    if (!spool.isEmpty()) s.spoolFolder = QFileInfo(spool).absoluteFilePath();
    bool newCipher = false;
    if (key.isEmpty() && !s.cipherKey.isEmpty() && (s.cipherSeed < 16 || s.cipherSeed > 255))
        throw UsageError{
            QStringLiteral("the settings file has a cipher key without a valid seed; give the "
                           "installation's --cipher-key and --cipher-seed")};
    if (!key.isEmpty()) {
        s.cipherKey = key;
        s.cipherSeed = seedNumber;
    } else if (s.cipherKey.isEmpty()) {
        // A new installation: its own key and chaining value, never the
        // same as another's.
        QRandomGenerator* random = QRandomGenerator::system();
        s.cipherKey.clear();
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

QString place(const db::ConnectionSettings& s) {
    return s.backend == db::Backend::SQLite ? s.dataFolder : s.databaseName + QStringLiteral(" on ") + s.host;
}

int create(Args& args, const QString& path, bool withDemo) {
    int scale = 1;
    QString setup;
    if (withDemo) {
        const QString v = args.take(QStringLiteral("--scale"));
        if (!v.isEmpty()) scale = number(QStringLiteral("--scale"), v, 1, 10000);
        setup = args.take(QStringLiteral("--setup"));
        if (!setup.isEmpty() && !hospitaldb::demo::findSetup(setup)) {
            QStringList names;
            for (const auto& known : hospitaldb::demo::setups()) names << QString::fromLatin1(known.name);
            throw UsageError{QStringLiteral("unknown set-up \"%1\"; use %2").arg(setup, names.join(QStringLiteral(", ")))};
        }
    }
    args.noMore();
    const db::ConnectionSettings s = db::ConnectionSettings::load(path);
    hospitaldb::demo::Options options{scale, s.cipherKey, s.cipherSeed, setup};
    std::function<void(db::Connection&)> fill;
    if (withDemo) fill = [&](db::Connection& c) { hospitaldb::demo::fill(c, options); };
    hospitaldb::create(s, fill);
    const auto* chosen = hospitaldb::demo::findSetup(setup.isEmpty() ? QStringLiteral("default") : setup);
    say(withDemo ? QStringLiteral("Created the demo hospital in %1 (scale %2), set up as %3: %4.")
                       .arg(place(s))
                       .arg(scale)
                       .arg(QString::fromLatin1(chosen->name), QString::fromLatin1(chosen->description))
                 : QStringLiteral("Created empty hospital databases in %1.").arg(place(s)));
    if (withDemo) {
        say(QStringLiteral("Demo users (employee no. / password):"));
        for (const auto& u : hospitaldb::demo::users())
            say(QStringLiteral("  %1 / %2  %3, %4")
                    .arg(QString::fromLatin1(u.employeeId), QString::fromLatin1(u.password),
                         QString::fromLatin1(u.name), QString::fromLatin1(u.position)));
    } else {
        say(QStringLiteral(
            "Nobody can log on yet: enter the hospital's settings and its employees (see the README)."));
        say(QStringLiteral(
            "Nothing can be dispensed until the hospital's items, their stock and its patients "
            "are entered; \"demo\" makes a demo hospital to try the program with instead."));
    }
    return 0;
}

// The settings of `path` when they point at hospital databases; otherwise
// says so.
std::optional<db::ConnectionSettings> hospitalAt(Args& args, const QString& path) {
    args.noMore();
    const db::ConnectionSettings s = db::ConnectionSettings::load(path);
    if (hospitaldb::exists(s)) return s;
    say(QStringLiteral("No hospital databases where %1 points.").arg(path));
    return std::nullopt;
}

int check(Args& args, const QString& path) {
    const auto hospital = hospitalAt(args, path);
    if (!hospital) return 1;
    const db::ConnectionSettings& s = *hospital;
    auto c = hospitaldb::open(s);
    // Every page of every file read: a file damaged where no table of the
    // schema starts still opens.
    const QStringList damaged = c->damagedFiles();
    for (const QString& file : damaged)
        say(QStringLiteral("damaged: %1.  Restore it from the last backup before anyone works with it.")
                .arg(QDir::toNativeSeparators(QDir(s.dataFolder).absoluteFilePath(file))));
    if (!damaged.isEmpty()) return 1;
    say(QStringLiteral("The hospital databases are ready (schema version %1).")
            .arg(hospitaldb::kSchemaVersion));
    return 0;
}

int upgrade(Args& args, const QString& path) {
    const auto hospital = hospitalAt(args, path);
    if (!hospital) return 1;
    const db::ConnectionSettings& s = *hospital;
    // A wait for another session is told as it begins, not at the end.
    const hospitaldb::UpgradeResult r =
        hospitaldb::upgrade(s, hospitaldb::upgradeSteps(), [](const QString& text) {
            say(text);
            std::fflush(stdout);
        });
    if (r.from == r.to) {
        say(QStringLiteral("The hospital databases in %1 are at schema version %2 already: nothing to do.")
                .arg(place(s))
                .arg(r.to));
        return 0;
    }
    say(QStringLiteral("Upgraded the hospital databases from schema version %1 to %2.")
            .arg(r.from)
            .arg(r.to));
    if (!r.copies.isEmpty()) {
        say(
            QStringLiteral("The files as they were are kept beside them, to be removed once the hospital "
                           "works with this release:"));
        for (const QString& copy : r.copies) say(QStringLiteral("  ") + QDir::toNativeSeparators(copy));
    }
    for (const QString& role : r.programRoles)
        say(QStringLiteral("The role %1 may work in %2 as the program does.").arg(role, place(s)));
    return 0;
}

int grant(Args& args, const QString& path) {
    if (args.list.isEmpty() || args.list.first().startsWith(QLatin1String("--")))
        throw UsageError{QStringLiteral("grant needs the program role's name")};
    const QString role = args.list.takeFirst();
    args.noMore();
    const db::ConnectionSettings s = db::ConnectionSettings::load(path);
    auto c = hospitaldb::open(s);
    hospitaldb::grantProgramRole(*c, role);
    say(QStringLiteral("The role %1 may now work in %2 as the program does.").arg(role, place(s)));
    return 0;
}

int addEmployee(Args& args, const QString& path) {
    if (args.list.isEmpty() || args.list.first().startsWith(QLatin1String("--")))
        throw UsageError{QStringLiteral("add-employee needs the employee number")};
    hospitaldb::Employee e;
    e.id = args.list.takeFirst().trimmed();
    e.name = args.take(QStringLiteral("--name"));
    const QString position = args.take(QStringLiteral("--position"));
    if (!position.isEmpty()) e.position = position;
    const QString department = args.take(QStringLiteral("--department"));
    if (!department.isEmpty()) e.department = department.trimmed();
    const QString password = args.take(QStringLiteral("--password"));
    const QString rights = args.take(QStringLiteral("--rights"));
    e.supervisor = args.flag(QStringLiteral("--supervisor"));
    args.noMore();
    if (e.name.trimmed().isEmpty()) throw UsageError{QStringLiteral("add-employee needs --name")};
    if (password.isEmpty()) throw UsageError{QStringLiteral("add-employee needs --password (- reads it)")};
    if (rights.compare(QLatin1String("all"), Qt::CaseInsensitive) == 0)
        e.rights = hospitaldb::rightNames();
    else if (!rights.isEmpty() && rights.compare(QLatin1String("none"), Qt::CaseInsensitive) != 0)
        e.rights = rights.split(QLatin1Char(','), Qt::SkipEmptyParts);
    const db::ConnectionSettings s = db::ConnectionSettings::load(path);
    auto c = hospitaldb::open(s);
    e.password = secret(password, QStringLiteral("Password of employee ") + e.id);
    hospitaldb::addEmployee(*c, e, s.cipherKey, s.cipherSeed);
    say(QStringLiteral("Employee %1 (%2) may log on%3, rights: %4.")
            .arg(e.id, e.name.trimmed(), e.supervisor ? QStringLiteral(" as a supervisor") : QString(),
                 e.rights.isEmpty() ? QStringLiteral("none") : e.rights.join(QStringLiteral(", "))));
    return 0;
}

int unlock(Args& args, const QString& path) {
    if (args.list.isEmpty() || args.list.first().startsWith(QLatin1String("--")))
        throw UsageError{QStringLiteral("unlock needs the employee number")};
    const QString employee = args.list.takeFirst();
    args.noMore();
    const db::ConnectionSettings s = db::ConnectionSettings::load(path);
    auto c = hospitaldb::open(s);
    const QStringList stored = hospitaldb::unlockPasswordChecks(*c, employee);
    say(QStringLiteral("Employee %1 may try a password again at once.")
            .arg(stored.join(QStringLiteral(", "))));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    qtMessages = qInstallMessageHandler(withoutQtWarnings);
    QCoreApplication app(argc, argv);
    Args args{app.arguments().mid(1)};
    // A change whose COMMIT's answer was lost, and found on file, is told
    // before what the command made.
    hospitaldb::setLostAnswerNotice([](const QString& text) {
        say(text);
        std::fflush(stdout);
    });
    try {
        QString path = args.take(QStringLiteral("--settings"));
        if (path.isEmpty()) path = db::ConnectionSettings::defaultPath();
        if (args.list.isEmpty()) return usage();
        const QString command = args.list.takeFirst();
        if (command == QLatin1String("configure")) return configure(args, path);
        if (command == QLatin1String("init")) return create(args, path, false);
        if (command == QLatin1String("demo")) return create(args, path, true);
        if (command == QLatin1String("check")) return check(args, path);
        if (command == QLatin1String("upgrade")) return upgrade(args, path);
        if (command == QLatin1String("grant")) return grant(args, path);
        if (command == QLatin1String("add-employee")) return addEmployee(args, path);
        if (command == QLatin1String("unlock")) return unlock(args, path);
        if (command == QLatin1String("--help") || command == QLatin1String("help")) return usage();
        return usage(QStringLiteral("unknown command \"%1\"").arg(command));
    } catch (const UsageError& e) {
        return usage(e.problem);
    } catch (const AppError& e) {
        std::fprintf(stderr, "pharmacy-db: %s\n", qPrintable(e.description()));
        return 1;
    }
}
