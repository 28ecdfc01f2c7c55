// pharmacy-db: creates and checks the hospital databases the program works in,
// and sets up what an installation needs: its settings file, the program
// role's rights on PostgreSQL, and the employees who log on.

#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>

#include "hospitaldb/Database.h"
#include "hospitaldb/tool/Verbs.h"
#include "platform/base/AppError.h"
#include "platform/base/LocalZone.h"

using namespace pharmacydb;

namespace {

// Both usage and help print this through fputs, so a percent sign in it needs no doubling. main
// compares the command names with literals of its own, so a command added or renamed there has to
// be changed here as well.
const char* kUsage =
    "usage: pharmacy-db [--settings FILE] <command> [options]\n"
    "\n"
    "commands:\n"
    "  configure [--backend sqlite|postgresql] [--folder DIR]\n"
    "            [--host H] [--port P] [--name DB] [--user ROLE] [--password -|TEXT]\n"
    "            [--workstation ID] [--cipher-key LETTERS --cipher-seed N | --new-cipher]\n"
    "            [--spool DIR] [--force]\n"
    "                 write a settings file (default: SQLite in ~/.local/share/pharmacy).  A new\n"
    "                 installation gets its own password cipher.  An existing file is left as it\n"
    "                 is: without --force, what it holds other than given is refused (exit code 1);\n"
    "                 with --force it keeps everything it is not told to change.  Its cipher is\n"
    "                 replaced only by --cipher-key/--cipher-seed or --new-cipher, the earlier file\n"
    "                 kept beside it (stored passwords need the cipher they were enciphered with).\n"
    "                 A file it cannot read or make sense of is refused, changing nothing; an\n"
    "                 empty one is taken as none.  A file without a backend it knows is changed\n"
    "                 only with --backend and --force, the earlier file kept beside it.  Options\n"
    "                 of the other backend are refused.  \"--password -\" reads the password from\n"
    "                 standard input\n"
    "  init           create empty hospital databases where the settings say\n"
    "  demo [--scale N] [--setup NAME]\n"
    "                 create them and fill the demo hospital (N grows the busy tables), set up as\n"
    "                 NAME: default, qj, qj-barcode, xef or generic (see docs/pharmacist-guide.md)\n"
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
    "Every option needs a value that is not empty.\n"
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
// The types are named one by one because QtMsgType is not numbered strictly by severity, so a
// "less than" test would not do. The rest goes to the handler main saved in qtMessages; while that
// is null, a message is dropped instead of called through a null pointer.
void withoutQtWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtDebugMsg || type == QtInfoMsg || type == QtWarningMsg) return;
    if (qtMessages) qtMessages(type, context, text);
}

// Without a problem, as when no command is given, only the usage is printed, yet the exit code is
// still 2, so a script can tell a wrong call from a command that failed with 1.
int usage(const QString& problem = QString()) {
    // The problem can quote what the user typed, so it is passed as an argument of "%s": used as
    // the format itself, a "%s" or "%n" in it would be interpreted.
    if (!problem.isEmpty()) std::fprintf(stderr, "pharmacy-db: %s\n\n", qPrintable(problem));
    std::fputs(kUsage, stderr);
    return 2;
}

// What --help asks for: the usage, on standard output, and no failure.
int help() {
    std::fputs(kUsage, stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    vb::readLocalZoneOnce();
    // Installed before the QCoreApplication exists, so warnings from its construction are filtered
    // too. The call returns the handler it replaces, which still gets the critical and fatal
    // messages.
    qtMessages = qInstallMessageHandler(withoutQtWarnings);
    QCoreApplication app(argc, argv);
    // mid(1) drops the program name. The commands take their options out of this same list by
    // reference, so what stays in it is what has not been asked for yet.
    Args args{app.arguments().mid(1)};
    // A change whose COMMIT's answer was lost, and found on file, is told
    // before what the command made.
    hospitaldb::setLostAnswerNotice([](const QString& text) {
        say(text);
        // Standard output is usually block-buffered when it goes to a file or a pipe; the flush
        // puts the notice out at once, ahead of an error that may follow on stderr.
        std::fflush(stdout);
    });
    try {
        // Taken before the command is read, so it may stand on either side of it: "--settings
        // a.ini check" and "check --settings a.ini" both leave just "check" in the list.
        QString path = args.take(QStringLiteral("--settings"));
        if (path.isEmpty()) path = db::ConnectionSettings::defaultPath();
        // isDir follows links, so a link to a folder is refused too, while a path that does not
        // exist passes, as it must for configure to write a new file. No command has run yet,
        // which is what "nothing was changed" in the message rests on.
        if (QFileInfo(path).isDir())
            throw AppError(
                QString(),
                QStringLiteral("The settings file %1 is a folder, not a file, so nothing was changed.")
                    .arg(path));
        // Has to come before takeFirst, which must not be called on an empty list.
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
        // Help counts only as the command word; in "init --help" it stays in args for init to deal
        // with.
        if (command == QLatin1String("--help") || command == QLatin1String("-h") ||
            command == QLatin1String("help"))
            return help();
        return usage(QStringLiteral("unknown command \"%1\"").arg(command));
    } catch (const UsageError& e) {
        return usage(e.problem);
    } catch (const AppError& e) {
        // The trouble is not how the command was typed, so the message stands without the usage.
        std::fprintf(stderr, "pharmacy-db: %s\n", qPrintable(e.description()));
        return 1;
    }
}
