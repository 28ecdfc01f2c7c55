// pharmacy-db add-employee and unlock: the employees who log on.

#include <cstdio>

#include "hospitaldb/Database.h"
#include "hospitaldb/tool/Verbs.h"
#include "platform/base/AppError.h"

namespace pharmacydb {

// Every option is taken out of args before noMore() runs, and the databases are opened only after
// the whole command line has been accepted. Returns 1 only when the employee has been stored but
// the password given could not be tried or was refused; usage errors and failures to store leave
// as exceptions.
int addEmployee(Args& args, const QString& path) {
    hospitaldb::Employee e;
    e.id = args.first(QStringLiteral("add-employee needs the employee number")).trimmed();
    if (const QString refusal = hospitaldb::logOnTextRefusal(e.id, false); !refusal.isEmpty())
        throw UsageError{refusal};
    const auto text = [&](const char* flag) {
        const QString option = QString::fromLatin1(flag);
        return args.value(option);
    };
    // An option not given leaves its field unset, which the check for an empty request below
    // relies on. A blank value throws in Args::value, so a name cannot be cleared with --name "".
    e.name = text("--name");
    e.position = text("--position");
    // The log-on reads the pharmacy's rows of the password table only.
    if (const std::optional<QString> department = args.value(QStringLiteral("--department"));
        department && department->trimmed() != QLatin1String("15"))
        throw UsageError{
            // Compared as text after trimming: " 15 " passes, "015" is refused. An accepted value
            // is not used any further.
            QStringLiteral("--department %1: the log-on reads the password table's rows of the pharmacy's "
                           "department, 15, only; an employee entered under another could not log on")
                .arg(*department)};
    // Taken here although used only further down: left in the list, it would be refused by
    // noMore() as an unknown option.
    const std::optional<QString> password = args.value(QStringLiteral("--password"));
    const std::optional<QString> rights = args.value(QStringLiteral("--rights"));
    const bool supervisor = args.flag(QStringLiteral("--supervisor"));
    const bool notSupervisor = args.flag(QStringLiteral("--no-supervisor"));
    args.noMore();
    if (supervisor && notSupervisor)
        throw UsageError{QStringLiteral("--supervisor and --no-supervisor cannot go together")};
    // Three states: true, false, or unset when neither option is given. With --no-supervisor
    // alone, supervisor is false, which is just the value to store.
    if (supervisor || notSupervisor) e.supervisor = supervisor;
    // "none" sets an empty list, which is not the same as leaving rights unset. Empty parts are
    // dropped, so "A,,B" names A and B, while "," leaves an empty list and is refused below.
    if (rights) {
        if (rights->compare(QLatin1String("all"), Qt::CaseInsensitive) == 0)
            e.rights = hospitaldb::rightNames();
        else if (rights->compare(QLatin1String("none"), Qt::CaseInsensitive) == 0)
            e.rights = QStringList();
        else
            e.rights = rights->split(QLatin1Char(','), Qt::SkipEmptyParts);
        // Commas alone name no right: "none" takes them away.
        if (e.rights->isEmpty() && rights->compare(QLatin1String("none"), Qt::CaseInsensitive) != 0)
            throw UsageError{QStringLiteral("--rights needs a value: all, none or rights named with commas")};
    }
    // Tests whether supervisor is set, not its value, so --no-supervisor alone is enough of a
    // request. The password is tested through its option because e.password is filled only after
    // this.
    if (!e.name && !e.position && !password && !rights && !e.supervisor)
        throw UsageError{
            QStringLiteral("add-employee needs what to enter or change: --name, --password, "
                           "--position, --rights, --supervisor or --no-supervisor")};
    // Loaded before the password is asked for, so unusable settings stop the command before anyone
    // types a secret.
    const db::ConnectionSettings s = loadSettings(path);
    if (password) {
        // For "-" the option holds only the dash; the text to check and store is what secret()
        // returns.
        e.password = secret(*password, QStringLiteral("Password of employee ") + e.id);
        if (const QString refusal = hospitaldb::logOnTextRefusal(*e.password, true); !refusal.isEmpty())
            throw UsageError{refusal};
    }
    // Declared outside the try block because the log-on check further down works on the same
    // connection and result.
    std::unique_ptr<db::Connection> c;
    hospitaldb::EmployeeEntered r;
    try {
        c = hospitaldb::open(s);
        r = hospitaldb::addEmployee(*c, e, s.cipherKey, s.cipherSeed);
    } catch (const AppError& failure) {
        // Another program held the files the whole wait: told as what
        // became of the employee.
        if (failure.number() != dbErrHeld) throw;
        QString why = failure.description();
        // Matches the sentence word for word: if the error's wording changes, nothing is replaced
        // and the description is shown as it came.
        why.replace(QStringLiteral("What you were doing was not completed; do it again in a moment."),
                    QStringLiteral("Run the command again in a moment."));
        // Source and number are carried over, so a caller can still tell dbErrHeld from other
        // failures.
        throw AppError(failure.source(),
                       QStringLiteral("Nothing was entered or changed for employee %1: %2").arg(e.id, why),
                       failure.number());
    }
    if (r.added)
        say(QStringLiteral("Entered employee %1: %2.").arg(r.id, r.changed.join(QStringLiteral(", "))));
    else if (!r.changed.isEmpty())
        say(QStringLiteral("Changed for employee %1: %2.").arg(r.id, r.changed.join(QStringLiteral(", "))));
    else
        say(QStringLiteral("Nothing was changed for employee %1: the tables hold what was given.").arg(r.id));
    if (!r.kept.isEmpty()) say(QStringLiteral("Kept as it was: %1.").arg(r.kept.join(QStringLiteral(", "))));
    if (r.supervisorsLeft == 0)
        say(
            QStringLiteral("No employee is a supervisor now: nobody can approve a save that needs a "
                           "supervisor, nor open the user settings, until one is made one again "
                           "(pharmacy-db add-employee ID --supervisor)."));

    // Appended straight after a word, so it brings its own blank or comma: " as a supervisor,
    // rights: none." or ", rights: none."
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
        // Uses the id and supervisor state from the result, since e.supervisor is unset when
        // neither option was given. An empty answer means the password was taken; otherwise it
        // names what refused it.
        refusing = hospitaldb::logOnCheck(*c, r.id, *e.password, r.supervisor, s.cipherKey, s.cipherSeed);
    } catch (const AppError& failure) {
        // Caught here rather than passed on, because the employee has been stored by now and the
        // message has to say so.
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
    const QString employee = args.first(QStringLiteral("unlock needs the employee number"));
    args.noMore();
    const db::ConnectionSettings s = loadSettings(path);
    auto c = hospitaldb::open(s);
    const QStringList stored = hospitaldb::unlockPasswordChecks(*c, employee);
    // Names what the call returned, joined with commas, rather than the number as typed.
    say(QStringLiteral("Employee %1 may try a password again at once.")
            .arg(stored.join(QStringLiteral(", "))));
    return 0;
}

}  // namespace pharmacydb
