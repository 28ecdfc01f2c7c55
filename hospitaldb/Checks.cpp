// Opening the hospital databases and checking that they are whole and of
// this program's schema.

#include "hospitaldb/Checks.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "hospitaldb/Schema.h"
#include "hospitaldb/StagingFolders.h"
#include "hospitaldb/procs/Procs.h"
#include "platform/base/AppError.h"
#include "platform/db/SchemaVersion.h"

namespace hospitaldb {

// Refreshes the query planner's statistics. SQLite takes one ANALYZE for each database; PostgreSQL
// gets a single statement naming the schema's own tables, because a bare ANALYZE there would go
// over the whole database.
void analyze(db::Connection& c) {
    if (c.dialect().isSQLite()) {
        for (const QString& name : db::hospitalDatabases()) c.execute(QStringLiteral("ANALYZE ") + name);
        return;
    }
    QStringList tables;
    for (const Table& t : Schema::instance().tables()) tables << t.qualifiedName();
    c.execute(QStringLiteral("ANALYZE ") + tables.join(QStringLiteral(", ")));
}

namespace {

// The tables of the schema the databases lack, and how many they hold.
QStringList missingTables(db::Connection& c, int* present) {
    // Goes through the databases one by one, so that the table names are fetched once for each.
    // The schema's name is lowered before the comparison, which therefore counts on tableNames
    // giving lower case. With three tables declared and one absent, present ends at 2 and the list
    // holds one name.
    QStringList missing;
    *present = 0;
    for (const QString& d : db::hospitalDatabases()) {
        const QStringList there = c.tableNames(d);
        for (const Table& t : Schema::instance().tables()) {
            if (t.database != d) continue;
            if (there.contains(t.name.toLower()))
                ++*present;
            else
                missing << t.qualifiedName();
        }
    }
    return missing;
}

}  // namespace

// Returns quietly when no table is missing and throws in every other case; open relies on that
// when it calls this for a partly held schema. The count of present tables is not needed here.
void verify(db::Connection& c) {
    int present = 0;
    const QStringList missing = missingTables(c, &present);
    if (missing.isEmpty()) return;
    // A file emptied or replaced by another (another hospital database
    // copied in its place) is named, as the program names it.
    const QString misfits = c.misfitFiles();
    if (!misfits.isEmpty()) throw AppError(QStringLiteral("Connection.open"), misfits, dbErrStorage);
    const QString where =
        c.backend() == db::Backend::SQLite
            ? QStringLiteral("The databases in %1").arg(QDir::toNativeSeparators(c.settings().dataFolder))
            : QStringLiteral("The database %1 on %2").arg(c.settings().databaseName, c.settings().host);
    // The values are filled into the second text before it is joined to the first, so a percent
    // sign in a folder name is not taken for a placeholder. At most five tables are named: with 7
    // missing the message says 7, lists five and ends in ", ...", while with 5 it lists them all
    // without the dots.
    throw AppError(QStringLiteral("Connection.open"),
                   where + QStringLiteral(" lack %1 of the program's tables (%2%3): a part of them was "
                                          "removed or replaced.  Stop working with them and restore them "
                                          "from the last backup.")
                               .arg(missing.size())
                               .arg(QStringList(missing.mid(0, 5)).join(QStringLiteral(", ")),
                                    missing.size() > 5 ? QStringLiteral(", ...") : QString()));
}

// Names the effective user for the messages. An account without a passwd entry is still told apart
// by its number, as in "user 1001".
QString thisAccount() {
    const uid_t uid = ::geteuid();
    if (const passwd* p = ::getpwuid(uid)) return QString::fromLocal8Bit(p->pw_name);
    return QStringLiteral("user %1").arg(uid);
}

// Made for use inside an error message, so a failing stat gives words and does not throw in its
// turn.
QString ownerAndMode(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("it cannot be looked at");
    const passwd* p = ::getpwuid(st.st_uid);
    // The mask drops the file type and keeps the permission bits with setuid, setgid and sticky.
    // The result is octal, padded to four digits: a regular file's 0100640 is shown as 0640.
    return QStringLiteral("it belongs to %1, mode %2")
        .arg(p ? QString::fromLocal8Bit(p->pw_name) : QString::number(st.st_uid))
        .arg(uint(st.st_mode & 07777), 4, 8, QLatin1Char('0'));
}

void requireFolderAccess(const db::ConnectionSettings& settings) {
    if (settings.backend != db::Backend::SQLite) return;
    const QString folder = QDir(settings.dataFolder).absolutePath();
    const QByteArray name = QFile::encodeName(folder);
    struct stat st {};
    // A folder that is absent or is no directory is not a matter of rights, so it passes here and
    // is left to the later steps of open.
    if (::stat(name.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) return;
    const QString mend = QStringLiteral(
        "Run pharmacy-db as the account the hospital's files belong to, or give this account the right to "
        "read "
        "and write the data folder and its files (see the owner's guide, docs/owner-guide.md).");
    // On a directory, read permission allows listing and execute permission allows reaching the
    // files inside; both are needed.
    if (::access(name.constData(), R_OK | X_OK) != 0)
        throw AppError(
            QStringLiteral("Connection.open"),
            QStringLiteral("This account (%1) may not look into the data folder %2 (%3), so the hospital "
                           "databases in it cannot be reached from it.  %4")
                .arg(thisAccount(), QDir::toNativeSeparators(folder), ownerAndMode(folder), mend),
            dbErrStorage);
    const QDir dir(folder);
    for (const QString& f : sqliteFiles()) {
        const QString file = dir.absoluteFilePath(f);
        // A file that does not exist is passed over: only one that is there and cannot be read is
        // refused here.
        if (QFileInfo::exists(file) && ::access(QFile::encodeName(file).constData(), R_OK) != 0)
            throw AppError(
                QStringLiteral("Connection.open"),
                QStringLiteral("This account (%1) may not read the database file %2 (%3), so the "
                               "hospital databases of the data folder cannot be opened from it.  %4")
                    .arg(thisAccount(), QDir::toNativeSeparators(file), ownerAndMode(file), mend),
                dbErrStorage);
    }
}

// PostgreSQL only. The inventory schema is tested on behalf of all the hospital databases, and
// CASE turns the answer into 1 or 0 so that toInt can read it.
void requireRights(db::Connection& c) {
    if (c.dialect().isSQLite()) return;
    const db::Recordset rs =
        c.query(QStringLiteral("SELECT pg_get_userbyid(n.nspowner) AS owner, current_user AS who, "
                               "CASE WHEN has_schema_privilege(n.oid, 'USAGE') THEN 1 ELSE 0 END AS may "
                               "FROM pg_namespace n WHERE n.nspname = 'inventory'"));
    // No row means that there is no inventory schema at all, which is not a question of rights;
    // the schema checks after this one deal with it.
    if (rs.eof() || rs.field(QStringLiteral("may")).toInt() != 0) return;
    throw AppError(
        QStringLiteral("Connection.open"),
        QStringLiteral("The role %1 has no rights on the hospital databases in %2 yet: they belong to "
                       "the role %3, whose settings give them (pharmacy-db --settings OWNER-SETTINGS "
                       "grant %1, step 2 of the PostgreSQL set-up in docs/owner-guide.md).")
            .arg(rs.text(QStringLiteral("who")), c.settings().databaseName, rs.text(QStringLiteral("owner"))),
        dbErrPermission);
}

// Stops an opening while the folder shows an unfinished creation. A partly made hospital is
// reported first, then the first leftover that counts.
void refuseCreationLeftovers(const db::ConnectionSettings& settings) {
    if (settings.backend != db::Backend::SQLite || !QDir(settings.dataFolder).exists()) return;
    const DataFolderState state = lookAtDataFolder(settings.dataFolder);
    const QString source = QStringLiteral("Connection.open");
    if (const QString words = partialHospitalWords(settings.dataFolder, state); !words.isEmpty())
        throw AppError(source, words, dbErrStorage);
    // Files a creation made, in the folder as it left them: told as such,
    // never as a hospital's files that went missing.
    const bool hospitalThere = !state.hospitalFiles.isEmpty();
    for (const Leftover& left : state.leftovers) {
        // A leftover matters only if its creation is still running or it has files of its own in
        // the data folder; others do not block the opening.
        if (!left.running && left.ownInData.isEmpty()) continue;
        const QString words = leftoverWords(settings.dataFolder, left, hospitalThere);
        throw AppError(source,
                       hospitalThere ? words
                                     : QStringLiteral("The data folder %1 holds no hospital databases, only "
                                                      "what a creation of them made.  %2")
                                           .arg(QDir::toNativeSeparators(settings.dataFolder), words),
                       dbErrStorage);
    }
}

// The order decides which message the user gets. The checks that need only the settings come
// before the connection, so a folder problem is told in their words, and the rights are checked
// before the stored version is read.
std::unique_ptr<db::Connection> open(const db::ConnectionSettings& settings) {
    registerProcedures();
    requireFolderAccess(settings);
    refuseCreationLeftovers(settings);
    auto c = db::Connection::open(settings);
    requireRights(*c);
    // Read once, so that an upgrade under way is waited for once, as long
    // as the words then say.
    const int found = db::schema_version::storedAtOpening(*c);
    // Databases that hold part of the schema lost the rest (a file emptied
    // or replaced, a schema dropped): say so rather than that they are
    // someone else's.
    if (found < 0) {
        int present = 0;
        // Calls verify, which then throws, only for a mix of present and missing tables. If none
        // are present, or none are missing, the version check below has the say.
        if (!missingTables(*c, &present).isEmpty() && present > 0) verify(*c);
    }
    // The version comes before the tables, because a schema of another version may lack tables
    // this program expects without being damaged.
    db::schema_version::require(*c, kSchemaVersion, found);
    verify(*c);
    return c;
}

// Finds files that seem to come from another hospital by comparing the number each SQLite file
// carries in user_version. For stamps 7, 7, 9 and 0, the hospital's own number is 7, the file with
// 9 is returned and the one with 0 is not. On PostgreSQL the list is empty.
QStringList otherHospitalsFiles(db::Connection& c) {
    if (!c.dialect().isSQLite()) return {};
    QMap<QString, qint64> stamps;
    stamps.insert(QStringLiteral("pharmacy.db"),
                  c.scalar(QStringLiteral("PRAGMA main.user_version")).toLongLong());
    // The keys must be spelled as sqliteFiles gives them: a name not found in the map reads as 0
    // and is passed over as unstamped.
    for (const QString& name : db::hospitalDatabases())
        stamps.insert(name + QStringLiteral(".db"),
                      c.scalar(QStringLiteral("PRAGMA %1.user_version").arg(name)).toLongLong());
    // The hospital's number: the one most of its files carry (files made
    // before files carried one carry none, and are not told apart).
    QMap<qint64, int> count;
    for (const qint64 stamp : stamps)
        if (stamp != 0) ++count[stamp];
    qint64 own = 0;
    // The map runs in ascending order and only a strictly higher count replaces the choice, so a
    // tie goes to the smaller number: with 7, 7, 9 and 9, own is 7. It stays 0 when no file is
    // stamped, and then nothing is listed.
    for (auto it = count.cbegin(); it != count.cend(); ++it)
        if (own == 0 || it.value() > count.value(own)) own = it.key();
    QStringList others;
    for (const QString& f : sqliteFiles())
        if (own != 0 && stamps.value(f) != 0 && stamps.value(f) != own) others << f;
    return others;
}

// Does its work once in a process, so each open can call it without registering the procedures
// again.
void registerProcedures() {
    static bool done = false;
    if (done) return;
    done = true;
    procs::registerAll();
    // The posting functions check their values against the declared
    // columns.
    Schema::instance();
}
}  // namespace hospitaldb
