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
#include "platform/base/LocalZone.h"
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
    "                 installation gets its own password cipher.  An existing file is left as it\n"
    "                 is: without --force, what it holds other than given is refused (exit code 1);\n"
    "                 with --force it keeps everything it is not told to change.  \"--password -\"\n"
    "                 reads the password from standard input\n"
    "  init           create empty hospital databases where the settings say\n"
    "  demo [--scale N] [--setup NAME]\n"
    "                 create them and fill the demo hospital (N grows the busy tables), set up as\n"
    "                 NAME: default, qj, qj-barcode, xef or generic (see the README)\n"
    "  check          tell whether the databases exist, hold every table and match this program,\n"
    "                 and whether any SQLite file is damaged\n"
    "  upgrade        bring databases of an earlier release to this program's schema, keeping every\n"
    "                 row (PostgreSQL: as the owner role; SQLite: a copy of each file is kept beside it)\n"
    "  grant ROLE     PostgreSQL: give the program role ROLE its rights (run as the owner role)\n"
    "  add-employee ID [--name NAME] [--password -|TEXT] [--position TEXT]\n"
    "            [--supervisor|--no-supervisor] [--rights all|none|RIGHT,...] [--department 15]\n"
    "                 enter an employee who may log on (a new one needs --password, and --name unless\n"
    "                 listed as a dispenser, and is a Pharmacist without rights unless told), or\n"
    "                 change only what is given of one on file, keeping the rest; it prints what it\n"
    "                 changed and what it kept.  The name is the one slips, reports and the\n"
    "                 dispenser pickers print.  The number and the password take at most 15\n"
    "                 letters, digits, blanks (not at either end) or keyboard signs, as the log-on\n"
    "                 does; the new password is tried as the log-on tries it.  A supervisor approves\n"
    "                 saves and opens the user settings.  The department is the password table's:\n"
    "                 the log-on reads the pharmacy's, 15, only, so no other is taken\n"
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
    // The value given after `flag`, or nothing when the flag is not given.
    // A flag given twice, or without its value, is refused.
    std::optional<QString> value(const QString& flag) {
        const int i = int(list.indexOf(flag));
        if (i < 0) return std::nullopt;
        if (list.indexOf(flag, i + 1) >= 0)
            throw UsageError{flag + QStringLiteral(" is given more than once; give it once")};
        if (i + 1 >= list.size() || list.at(i + 1).startsWith(QLatin1String("--")))
            throw UsageError{flag + QStringLiteral(" needs a value")};
        const QString v = list.at(i + 1);
        list.remove(i, 2);
        return v;
    }
    QString take(const QString& flag) { return value(flag).value_or(QString()); }
    bool flag(const QString& flag) { return list.removeAll(flag) > 0; }
    void noMore() const {
        if (!list.isEmpty()) throw UsageError{QStringLiteral("unknown option ") + list.first()};
    }
};

// A folder an option names (or the folder a file goes in): refused when it,
// or a folder on its way, is a file.
QString folderOption(const QString& flag, const QString& folder) {
    const QString absolute = QFileInfo(folder).absoluteFilePath();
    for (QString at = absolute; !at.isEmpty(); at = QFileInfo(at).absolutePath()) {
        const QFileInfo here(at);
        if (here.exists()) {
            if (!here.isDir())
                throw UsageError{QStringLiteral("%1 %2: %3 is a file, not a folder")
                                     .arg(flag, folder, QDir::toNativeSeparators(at))};
            break;
        }
        if (here.isRoot()) break;
    }
    return absolute;
}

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
    if (const QString refusal = hospitaldb::logOnTextRefusal(e.id, false); !refusal.isEmpty())
        throw UsageError{refusal};
    const auto text = [&](const char* flag) {
        const QString option = QString::fromLatin1(flag);
        std::optional<QString> v = args.value(option);
        if (v && v->trimmed().isEmpty()) throw UsageError{option + QStringLiteral(" needs a value")};
        return v;
    };
    e.name = text("--name");
    e.position = text("--position");
    // The log-on reads the pharmacy's rows of the password table only.
    if (const std::optional<QString> department = args.value(QStringLiteral("--department"));
        department && department->trimmed() != QLatin1String("15"))
        throw UsageError{
            QStringLiteral("--department %1: the log-on reads the password table's rows of the pharmacy's "
                           "department, 15, only; an employee entered under another could not log on")
                .arg(*department)};
    const std::optional<QString> password = args.value(QStringLiteral("--password"));
    const std::optional<QString> rights = args.value(QStringLiteral("--rights"));
    const bool supervisor = args.flag(QStringLiteral("--supervisor"));
    const bool notSupervisor = args.flag(QStringLiteral("--no-supervisor"));
    args.noMore();
    if (supervisor && notSupervisor)
        throw UsageError{QStringLiteral("--supervisor and --no-supervisor cannot go together")};
    if (supervisor || notSupervisor) e.supervisor = supervisor;
    if (rights) {
        if (rights->compare(QLatin1String("all"), Qt::CaseInsensitive) == 0)
            e.rights = hospitaldb::rightNames();
        else if (rights->compare(QLatin1String("none"), Qt::CaseInsensitive) == 0)
            e.rights = QStringList();
        else
            e.rights = rights->split(QLatin1Char(','), Qt::SkipEmptyParts);
    }
    if (!e.name && !e.position && !password && !rights && !e.supervisor)
        throw UsageError{
            QStringLiteral("add-employee needs what to enter or change: --name, --password, "
                           "--position, --rights, --supervisor or --no-supervisor")};
    const db::ConnectionSettings s = db::ConnectionSettings::load(path);
    if (password) {
        e.password = secret(*password, QStringLiteral("Password of employee ") + e.id);
        if (const QString refusal = hospitaldb::logOnTextRefusal(*e.password, true); !refusal.isEmpty())
            throw UsageError{refusal};
    }
    auto c = hospitaldb::open(s);
    const hospitaldb::EmployeeEntered r = hospitaldb::addEmployee(*c, e, s.cipherKey, s.cipherSeed);
    if (r.added)
        say(QStringLiteral("Entered employee %1: %2.").arg(r.id, r.changed.join(QStringLiteral(", "))));
    else if (!r.changed.isEmpty())
        say(QStringLiteral("Changed for employee %1: %2.").arg(r.id, r.changed.join(QStringLiteral(", "))));
    else
        say(QStringLiteral("Nothing was changed for employee %1: the tables hold what was given.").arg(r.id));
    if (!r.kept.isEmpty()) say(QStringLiteral("Kept as it was: %1.").arg(r.kept.join(QStringLiteral(", "))));

    const QString standing =
        QStringLiteral("%1, rights: %2.")
            .arg(r.supervisor ? QStringLiteral(" as a supervisor") : QString(),
                 r.rights.isEmpty() ? QStringLiteral("none") : r.rights.join(QStringLiteral(", ")));
    if (!e.password) {
        say(QStringLiteral("Employee %1 (%2) logs on with the password kept%3").arg(r.id, r.name, standing));
        return 0;
    }
    // The password tried as the program tries it, now that it is on file.
    QString refusing;
    try {
        refusing = hospitaldb::logOnCheck(*c, r.id, *e.password, r.supervisor, s.cipherKey, s.cipherSeed);
    } catch (const AppError& failure) {
        std::fprintf(stderr, "pharmacy-db: Employee %s is on file, but the password could not be tried: %s\n",
                     qPrintable(r.id), qPrintable(failure.description()));
        return 1;
    }
    if (!refusing.isEmpty()) {
        std::fprintf(stderr,
                     "pharmacy-db: Employee %s is on file, but %s does not take the password given; ask the "
                     "EDP staff to check the password table's rows of the employee.\n",
                     qPrintable(r.id), qPrintable(refusing));
        return 1;
    }
    say(QStringLiteral("Employee %1 (%2) may log on%3").arg(r.id, r.name, standing));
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
    vb::readLocalZoneOnce();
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
        if (QFileInfo(path).isDir())
            throw AppError(QString(),
                           QStringLiteral("The settings file %1 is a folder, not a file.").arg(path));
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
