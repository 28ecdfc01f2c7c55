// The employees who log on: entered and changed by the owner, their
// log-on tried, and a wait after wrong passwords ended (unlock).

#include "hospitaldb/Employees.h"

#include "hospitaldb/PasswordCheck.h"
#include "hospitaldb/ProgramRole.h"
#include "hospitaldb/SettledCommit.h"
#include "platform/base/AppError.h"
#include "platform/base/PasswordCipher.h"
#include "platform/db/TextMatch.h"

namespace hospitaldb {

// Keeps the employees' numbers, encrypted passwords, names, positions and rights in the hospital
// databases, and tries whether a log-on is accepted. The text rules run first and touch no
// database; an entry then reads the rows on file, works out what differs, and writes the password
// table, the rights and the dispensers' list in one block under commitSettled. That block, like
// the one that ends a wait, resets its results at its start, so a second run begins afresh. The
// order of the right names is shared by the queries, the flag lists and the reports. Trying a
// log-on is a separate step that changes nothing in these tables itself and compares the employee
// number exactly.
const QStringList& rightNames() {
    // The names double as column names of Inventory.tbPharmaUserSettings, and a right's position
    // here is its index in the flag lists and in the rights query. A name added here needs a
    // column of that name in the table, or the queries built from this list fail.
    static const QStringList names = {QStringLiteral("canManualPosting"), QStringLiteral("canProcessRequest"),
                                      QStringLiteral("canUnitDose"),      QStringLiteral("canReturned"),
                                      QStringLiteral("canCorrection"),    QStringLiteral("canViewPostedMeds"),
                                      QStringLiteral("canDrugInquiry"),   QStringLiteral("canVerification"),
                                      QStringLiteral("canViewReport")};
    return names;
}

// Returns the first reason to refuse the text, or an empty string when it can be used. The
// messages about a password are worded without its text, so callers can show them.
QString logOnTextRefusal(const QString& text, bool password) {
    const QString what =
        password ? QStringLiteral("The password") : QStringLiteral("The employee number %1").arg(text);
    // Settled before anything else because front() and back() further down need at least one
    // character.
    if (text.isEmpty())
        return password ? QStringLiteral("The password is empty: the log-on takes none.")
                        : QStringLiteral("The employee number is empty.");
    if (text.size() > kLogOnTextLength)
        return QStringLiteral("%1 is too long: the log-on takes at most %2 characters (it has %3).")
            .arg(what)
            .arg(kLogOnTextLength)
            .arg(text.size());
    // Accepts the printable ASCII characters 0x20 to 0x7e, so tabs, line ends and accented letters
    // are refused. The position told counts from 1: in "ab" followed by an e with an accent, i is
    // 2 and the message says character 3.
    for (int i = 0; i < text.size(); ++i) {
        const char16_t ch = text.at(i).unicode();
        if (ch < 0x20 || ch > 0x7e)
            return QStringLiteral(
                       "%1 holds a character the log-on cannot take (character %2): it takes the letters "
                       "A to Z and a to z, digits, blanks and the signs of the keyboard (such as - _ . @).")
                .arg(password ? what : QStringLiteral("The employee number"))
                .arg(i + 1);
    }
    if (text.front() == QLatin1Char(' ') || text.back() == QLatin1Char(' '))
        return QStringLiteral(
                   "%1 begins or ends with a blank, which the lock screen and the supervisor's "
                   "prompt take off what is typed: leave it out.")
            .arg(password ? what : QStringLiteral("The employee number"));
    return QString();
}

// Ends an employee's wait after wrong passwords and returns the numbers found on file, in their
// stored spelling. It throws on SQLite, on a blank number and on a number the password table
// doesn't have.
QStringList unlockPasswordChecks(db::Connection& owner, const QString& employee) {
    const QString source = QStringLiteral("hospitaldb.unlockPasswordChecks");
    if (owner.dialect().isSQLite())
        throw AppError(source,
                       QStringLiteral("A SQLite installation keeps no count of wrong passwords: nobody "
                                      "waits to try a password again."));
    const QString typed = employee.trimmed();
    if (typed.isEmpty()) throw AppError(source, QStringLiteral("No employee number was given."));
    QStringList found;
    explainingRights(owner, [&] {
        commitSettled(owner, [&] {
            // Emptied on each run of the block, else a repeated run would list the same numbers
            // twice.
            found.clear();
            // Looks in all departments, not just the pharmacy's. DISTINCT folds the rows one
            // number has in several departments into one entry.
            const db::Recordset rs = owner.query(
                QStringLiteral("SELECT DISTINCT EmployeeId FROM password.tbpasswordmain WHERE %1 ORDER BY 1")
                    .arg(db::codeEquals(QStringLiteral("EmployeeId"))),
                {typed});
            for (int row = 0; row < rs.recordCount(); ++row) found << rs.value(row, 0).toString();
            // Thrown before the INSERT, so a mistyped number leaves no clearing row behind.
            if (found.isEmpty())
                throw AppError(source, QStringLiteral("The password table has no employee %1.").arg(typed));
            // Ends the wait and the wrong passwords on file; checks still in
            // progress count when they are answered, as after a right password.
            owner.execute(QStringLiteral("INSERT INTO %1 (Employee, Cleared, Seen, Writer, Reason) "
                                         "VALUES (upper(rtrim(?)), clock_timestamp(), pg_current_snapshot(), "
                                         "pg_current_xact_id(), 'unlocked')")
                              .arg(kPasswordCheckClears),
                          {typed});
        });
    });
    return found;
}

namespace {

// The employee's rows, found whatever the letter case of the number.
struct EmployeeRows {
    db::Recordset password;  // the pharmacy's row
    db::Recordset rights;
    db::Recordset dispenser;
    // Counts rows of the same number outside department '15'. They are reported, but not changed.
    int otherDepartments = 0;
};

EmployeeRows employeeRows(db::Connection& c, const QString& id) {
    EmployeeRows rows;
    rows.password = c.query(QStringLiteral("SELECT EmployeeId, Password, Name, Position, Right_Code1, "
                                           "Right_Code2 FROM password.tbpasswordmain WHERE %1 AND "
                                           "departmentid = '15' ORDER BY EmployeeId")
                                .arg(db::codeEquals(QStringLiteral("EmployeeId"))),
                            {id});
    rows.otherDepartments = c.scalar(QStringLiteral("SELECT COUNT(*) FROM password.tbpasswordmain WHERE %1 "
                                                    "AND departmentid <> '15'")
                                         .arg(db::codeEquals(QStringLiteral("EmployeeId"))),
                                     {id})
                                .toInt();
    // The columns are asked for in the order of rightNames(), which lets addEmployee read right k
    // as field k.
    rows.rights = c.query(
        QStringLiteral("SELECT %1 FROM Inventory.tbPharmaUserSettings WHERE %2")
            .arg(rightNames().join(QStringLiteral(", ")), db::codeEquals(QStringLiteral("EmployeeID"))),
        {id});
    rows.dispenser = c.query(QStringLiteral("SELECT Code, DispenserName FROM Build_File.tbPharmaDispenser "
                                            "WHERE %1")
                                 .arg(db::codeEquals(QStringLiteral("Code"))),
                             {id});
    return rows;
}

// Comparing sizes is enough to say "all", because the caller builds its list from rightNames()
// with each name at most once.
QString rightsText(const QStringList& rights) {
    if (rights.isEmpty()) return QStringLiteral("none");
    if (rights.size() == rightNames().size()) return QStringLiteral("all");
    return rights.join(QStringLiteral(", "));
}

// A text column's value as given: trimmed, not empty, within the column.
QString fitting(const QString& value, const QString& what, int width, const QString& id) {
    const QString trimmed = value.trimmed();
    const QString source = QStringLiteral("hospitaldb.addEmployee");
    if (trimmed.isEmpty()) throw AppError(source, QStringLiteral("The employee %1 has no %2.").arg(id, what));
    if (trimmed.size() > width)
        throw AppError(source, QStringLiteral("The %1 of employee %2 is too long: at most %3 characters (it "
                                              "has %4).")
                                   .arg(what, id)
                                   .arg(width)
                                   .arg(trimmed.size()));
    return trimmed;
}

}  // namespace

// Enters a new employee or changes one on file. An option left unset means "keep what is stored",
// or a default for a new employee. The given texts and right names are checked before the database
// is touched, so a bad one throws with nothing written.
EmployeeEntered addEmployee(db::Connection& c, const Employee& e, const QString& cipherKey, int cipherSeed) {
    const QString source = QStringLiteral("hospitaldb.addEmployee");
    const QString id = e.id.trimmed();
    if (const QString refusal = logOnTextRefusal(id, false); !refusal.isEmpty())
        throw AppError(source, refusal);
    // Unlike the number, the password isn't trimmed: a blank at either end is refused, since
    // dropping it silently would store another password than the one given.
    if (e.password)
        if (const QString refusal = logOnTextRefusal(*e.password, true); !refusal.isEmpty())
            throw AppError(source, refusal);
    const std::optional<QString> name =
        e.name ? std::optional(fitting(*e.name, QStringLiteral("name"), 80, id)) : std::nullopt;
    const std::optional<QString> position =
        e.position ? std::optional(fitting(*e.position, QStringLiteral("position"), 50, id)) : std::nullopt;
    // Unset means the rights weren't told; a list of zeros means they were told to be none. The
    // two must stay apart, because the second takes away rights on file.
    std::optional<QList<int>> granted;
    if (e.rights) {
        granted = QList<int>(rightNames().size(), 0);
        for (const QString& wanted : *e.rights) {
            int found = -1;
            // Matches without regard to letter case or outer blanks: " CANRETURNED " finds index 3
            // and gives 0,0,0,1,0,0,0,0,0. Naming a right twice sets the same flag again.
            for (int k = 0; k < rightNames().size(); ++k)
                if (rightNames()[k].compare(wanted.trimmed(), Qt::CaseInsensitive) == 0) found = k;
            if (found < 0)
                throw AppError(source, QStringLiteral("There is no right \"%1\"; the rights are %2.")
                                           .arg(wanted, rightNames().join(QStringLiteral(", "))));
            (*granted)[found] = 1;
        }
    }

    EmployeeEntered r;
    bool tookSupervisor = false;
    explainingRights(c, [&] {
        commitSettled(c, [&] {
            db::Connection::QuietTrace quiet(c);
            // Both results live outside the block, so they are reset here; otherwise a repeated
            // run would append to the changed and kept lists of the run before.
            r = EmployeeEntered{};
            tookSupervisor = false;
            const EmployeeRows rows = employeeRows(c, id);
            // The number as stored wherever it is on file already.
            r.id = !rows.password.eof()    ? db::storedCode(rows.password.field(QStringLiteral("EmployeeId")))
                   : !rows.dispenser.eof() ? db::storedCode(rows.dispenser.field(QStringLiteral("Code")))
                                           : id;
            // Looks at the pharmacy's row alone: somebody on file just for another department
            // counts as new here and gets a row of department '15'.
            r.added = rows.password.eof();
            const QString listedName = rows.dispenser.eof()
                                           ? QString()
                                           : rows.dispenser.text(QStringLiteral("DispenserName")).trimmed();
            // Files a line for the report under changed or kept. It writes nothing to the
            // database.
            const auto tell = [&](bool changed, const QString& what) {
                (changed ? r.changed : r.kept) << what;
            };

            if (r.added) {
                // This check also guards the later use of *e.password, which is read for a new
                // employee without another test.
                if (!e.password)
                    throw AppError(source, QStringLiteral("Employee %1 is new to the password table: give "
                                                          "the password (--password).")
                                               .arg(id));
                // A dispenser already listed keeps the name the slips print,
                // unless told another.
                r.name = name ? *name : listedName;
                if (r.name.isEmpty())
                    throw AppError(source,
                                   QStringLiteral("Employee %1 is new: give the name (--name).").arg(id));
                r.position = position.value_or(QStringLiteral("Pharmacist"));
                r.supervisor = e.supervisor.value_or(false);
                r.changed << QStringLiteral("the password") << QStringLiteral("the name (%1)").arg(r.name)
                          << QStringLiteral("the position (%1)").arg(r.position)
                          << (r.supervisor ? QStringLiteral("a supervisor")
                                           : QStringLiteral("not a supervisor"));
            } else {
                const QString storedName = rows.password.text(QStringLiteral("Name")).trimmed();
                const QString storedPosition = rows.password.text(QStringLiteral("Position")).trimmed();
                // A supervisor is a row with 'A' and 'S' in the two code columns. The same pair is
                // written below and counted for supervisorsLeft, so the three places must change
                // together.
                const bool storedSupervisor =
                    rows.password.text(QStringLiteral("Right_Code1")) == QLatin1String("A") &&
                    rows.password.text(QStringLiteral("Right_Code2")) == QLatin1String("S");
                r.name = name.value_or(storedName);
                r.position = position.value_or(storedPosition);
                r.supervisor = e.supervisor.value_or(storedSupervisor);
                // True just when this call takes the standing away. The supervisors left are
                // counted after the UPDATE in the same block, so this employee is no longer among
                // them.
                tookSupervisor = storedSupervisor && !r.supervisor;
                bool samePassword = false;
                // Compares encrypted texts: the given password is encrypted with the key and seed
                // that the write below uses, and the stored one isn't decrypted. The outcome
                // affects the report, not whether the column is written.
                if (e.password)
                    samePassword = modEncryption::SameSecret(
                        modEncryption::PasswordCipher(QStringLiteral("E"), cipherKey, *e.password,
                                                      cipherSeed),
                        rows.password.text(QStringLiteral("Password")));
                tell(e.password && !samePassword, QStringLiteral("the password"));
                tell(r.name != storedName,
                     r.name != storedName ? QStringLiteral("the name (%1, now %2)").arg(storedName, r.name)
                                          : QStringLiteral("the name (%1)").arg(r.name));
                tell(r.position != storedPosition,
                     r.position != storedPosition
                         ? QStringLiteral("the position (%1, now %2)").arg(storedPosition, r.position)
                         : QStringLiteral("the position (%1)").arg(r.position));
                tell(r.supervisor != storedSupervisor,
                     r.supervisor ? QStringLiteral("a supervisor") : QStringLiteral("not a supervisor"));
            }

            // The password table: the pharmacy's row, only the columns told.
            QStringList sets;
            db::Params values;
            if (e.password || r.added) {
                sets << QStringLiteral("Password");
                values << modEncryption::PasswordCipher(QStringLiteral("E"), cipherKey, *e.password,
                                                        cipherSeed);
            }
            if (name || r.added) {
                sets << QStringLiteral("Name");
                values << r.name;
            }
            if (position || r.added) {
                sets << QStringLiteral("Position");
                values << r.position;
            }
            if (e.supervisor || r.added) {
                // These four columns express one standing and are written together: 'AS', 'A',
                // 'S', 1 for a supervisor, and 'A', null, null, 0 for anyone else. The empty
                // QVariants of string type are bound as SQL NULL.
                sets << QStringLiteral("Rights") << QStringLiteral("Right_Code1")
                     << QStringLiteral("Right_Code2") << QStringLiteral("CanUserSettings");
                values << (r.supervisor ? QStringLiteral("AS") : QStringLiteral("A"))
                       << (r.supervisor ? QVariant(QStringLiteral("A"))
                                        : QVariant(QMetaType::fromType<QString>()))
                       << (r.supervisor ? QVariant(QStringLiteral("S"))
                                        : QVariant(QMetaType::fromType<QString>()))
                       << (r.supervisor ? 1 : 0);
            }
            if (r.added) {
                // A new employee meets all four conditions above, so sets holds seven columns.
                // With the number that makes eight question marks, and r.id must come first among
                // the values.
                c.execute(
                    QStringLiteral("INSERT INTO password.tbpasswordmain (EmployeeId, departmentid, %1) "
                                   "VALUES (?, '15'%2)")
                        .arg(sets.join(QStringLiteral(", ")), QStringLiteral(", ?").repeated(sets.size())),
                    db::Params{r.id} + values);
            } else if (!sets.isEmpty()) {
                // Reached just when some column was told, since an UPDATE with an empty SET list
                // isn't valid SQL. Here r.id goes last, because its question mark stands in the
                // WHERE clause after the assignments.
                QStringList assignments;
                for (const QString& column : sets) assignments << column + QStringLiteral(" = ?");
                c.execute(QStringLiteral("UPDATE password.tbpasswordmain SET %1 WHERE EmployeeId = ? AND "
                                         "departmentid = '15'")
                              .arg(assignments.join(QStringLiteral(", "))),
                          values + db::Params{r.id});
            }

            // The rights: as told, else as they were (no row: none).
            QList<int> held(rightNames().size(), 0);
            if (!rows.rights.eof())
                for (int k = 0; k < rightNames().size(); ++k)
                    held[k] = rows.rights.field(k).toInt() != 0 ? 1 : 0;
            // Rights that were told replace the whole set; they aren't added to it. An employee
            // holding canReturned who is told just canUnitDose ends with canUnitDose alone.
            const QList<int> now = granted.value_or(held);
            for (int k = 0; k < rightNames().size(); ++k)
                if (now[k]) r.rights << rightNames()[k];
            // A new employee gets a row of rights (none unless told); one on
            // file keeps theirs unless told.
            const bool newRights =
                (granted && (rows.rights.eof() || *granted != held)) || (r.added && rows.rights.eof());
            // Told rights count as new if no row exists, even when they are all zero, so being
            // told "none" still creates the row. Told rights equal to the stored ones are reported
            // as kept and not written.
            tell(newRights, QStringLiteral("the rights (%1)").arg(rightsText(r.rights)));
            if (newRights) {
                QStringList updates;
                // The number comes first and the flags follow in the order of rightNames(),
                // matching the INSERT's column list.
                db::Params rightValues{r.id};
                for (int k = 0; k < rightNames().size(); ++k) {
                    updates << QStringLiteral("%1 = excluded.%1").arg(rightNames()[k]);
                    rightValues << now[k];
                }
                // One statement serves both cases: it inserts the row, or, if the number's key is
                // already there, overwrites each flag with the proposed one through "excluded". ON
                // CONFLICT needs a unique index that matches the key expression.
                c.execute(
                    QStringLiteral("INSERT INTO Inventory.tbPharmaUserSettings AS t (EmployeeID, %1) "
                                   "VALUES (?%2) ON CONFLICT (%4) DO UPDATE SET %3")
                        .arg(rightNames().join(QStringLiteral(", ")),
                             QStringLiteral(", ?").repeated(int(rightNames().size())),
                             updates.join(QStringLiteral(", ")), db::codeKey(QStringLiteral("EmployeeID"))),
                    rightValues);
            }

            // The dispensers' list names the employee as the password table
            // does: every slip, report and picker prints that name.
            if (rows.dispenser.eof()) {
                c.execute(QStringLiteral(
                              "INSERT INTO Build_File.tbPharmaDispenser (Code, DispenserName) VALUES (?, ?)"),
                          {r.id, r.name});
                r.changed << QStringLiteral("the dispensers' list (%1)").arg(r.name);
            } else if (listedName != r.name) {
                // Searches with the typed number through codeEquals, not with an exact r.id: the
                // list may spell the code in another letter case than the password table. This
                // branch also runs when no name was told, if the two tables disagree.
                c.execute(QStringLiteral("UPDATE Build_File.tbPharmaDispenser SET DispenserName = ? WHERE %1")
                              .arg(db::codeEquals(QStringLiteral("Code"))),
                          {r.name, id});
                r.changed << QStringLiteral("the dispensers' list (%1, now %2)").arg(listedName, r.name);
            } else {
                r.kept << QStringLiteral("the dispensers' list (%1)").arg(r.name);
            }
            // Whether anyone is left to approve saves and open the user
            // settings.
            if (tookSupervisor)
                r.supervisorsLeft =
                    c.scalar(
                         QStringLiteral("SELECT COUNT(*) FROM password.tbpasswordmain WHERE departmentid = "
                                        "'15' AND Right_Code1 = 'A' AND Right_Code2 = 'S'"))
                        .toInt();
            if (rows.otherDepartments > 0)
                r.kept << QStringLiteral(
                    "the password table's rows of other departments than the pharmacy's "
                    "(the hospital's other programs')");
        });
    });
    return r;
}

// Tries the password at each place that asks for one and returns the names of those that refuse
// it, joined by commas; an empty string means that all accept.
QString logOnCheck(db::Connection& c, const QString& employee, const QString& password, bool supervisor,
                   const QString& cipherKey, int cipherSeed) {
    // One place that asks for a password, with the arguments it passes to the check procedure: the
    // departments it admits, and two flags given as 0 or 1.
    struct Way {
        const char* where;
        const char* departments;
        int supervisorsOnly;
        int anyCase;
    };
    QList<Way> ways = {{"the log-on window", "15", 0, 0}, {"the lock screen", "15", 0, 1}};
    // The supervisor's prompt is tried on request, since an employee without that standing would
    // be listed as refused there. It admits department '00' besides '15'.
    if (supervisor) ways.append({"the supervisor's prompt", "15,00", 1, 0});
    QStringList refusing;
    for (const Way& way : ways) {
        const db::Recordset rs = c.call(QStringLiteral("password.dbo.Pharma_CheckPassword"),
                                        {employee, QString::fromLatin1(way.departments), way.supervisorsOnly,
                                         way.anyCase, password, cipherKey, cipherSeed});
        // No row means refused, and so does a row with another number. The comparison is exact, so
        // the caller must pass the number as stored: "ab12" for a stored "AB12" is listed as
        // refused even if the procedure returns the row.
        if (rs.eof() || db::storedCode(rs.field(QStringLiteral("EmployeeId"))) != employee)
            refusing << QString::fromLatin1(way.where);
    }
    return refusing.join(QStringLiteral(", "));
}
}  // namespace hospitaldb
