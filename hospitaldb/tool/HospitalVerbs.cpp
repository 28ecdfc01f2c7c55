// pharmacy-db init, demo, check, upgrade and grant: the hospital databases.

#include <QDir>
#include <cstdio>

#include "hospitaldb/Database.h"
#include "hospitaldb/Schema.h"
#include "hospitaldb/StagingFolders.h"
#include "hospitaldb/Upgrade.h"
#include "hospitaldb/demo/Demo.h"
#include "hospitaldb/tool/Verbs.h"

namespace pharmacydb {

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
            throw UsageError{
                QStringLiteral("unknown set-up \"%1\"; use %2").arg(setup, names.join(QStringLiteral(", ")))};
        }
    }
    args.noMore();
    const db::ConnectionSettings s = loadSettings(path);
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
            "Nobody can log on yet: enter the hospital's settings and its employees (see docs/owner-guide.md)."));
        say(QStringLiteral(
            "Nothing can be dispensed until the hospital's items, their stock and its patients "
            "are entered; \"demo\" makes a demo hospital to try the program with instead."));
    }
    return 0;
}

namespace {

// The settings of `path` when they point at hospital databases; otherwise
// says so.
std::optional<db::ConnectionSettings> hospitalAt(Args& args, const QString& path) {
    args.noMore();
    const db::ConnectionSettings s = loadSettings(path);
    if (hospitaldb::exists(s)) return s;
    say(QStringLiteral("No hospital databases where %1 points.").arg(path));
    // What a creation that was stopped left, and what to do with it.
    if (s.backend == db::Backend::SQLite && QDir(s.dataFolder).exists())
        for (const hospitaldb::Leftover& left : hospitaldb::lookAtDataFolder(s.dataFolder).leftovers)
            say(hospitaldb::leftoverWords(s.dataFolder, left, false));
    return std::nullopt;
}

// SQLite: says what creations left in the data folder beside a hospital's
// files; false when the hospital cannot be taken as ready with them there
// (a creation still runs, or a file of the folder is still the new, empty
// one a stopped creation moved there).
bool tellLeftovers(const db::ConnectionSettings& s) {
    if (s.backend != db::Backend::SQLite || !QDir(s.dataFolder).exists()) return true;
    const hospitaldb::DataFolderState state = hospitaldb::lookAtDataFolder(s.dataFolder);
    // A part of a hospital beside a creation that kept no note: its files
    // may be that creation's.
    if (const QString partial = hospitaldb::partialHospitalWords(s.dataFolder, state); !partial.isEmpty()) {
        say(partial);
        return false;
    }
    bool ready = true;
    for (const hospitaldb::Leftover& left : state.leftovers) {
        say(hospitaldb::leftoverWords(s.dataFolder, left, true));
        if (left.running || !left.ownInData.isEmpty()) ready = false;
    }
    return ready;
}

}  // namespace

int check(Args& args, const QString& path) {
    const auto hospital = hospitalAt(args, path);
    if (!hospital) return 1;
    const db::ConnectionSettings& s = *hospital;
    if (!tellLeftovers(s)) return 1;
    auto c = hospitaldb::open(s);
    // Every page of every file read: a file damaged where no table of the
    // schema starts still opens.
    const QStringList damaged = c->damagedFiles();
    for (const QString& file : damaged)
        say(QStringLiteral("damaged: %1.  Restore it from the last backup before anyone works with it.")
                .arg(QDir::toNativeSeparators(QDir(s.dataFolder).absoluteFilePath(file))));
    if (!damaged.isEmpty()) return 1;
    // A file of another hospital holds none of this one's work.
    const QStringList others = hospitaldb::otherHospitalsFiles(*c);
    for (const QString& file : others)
        say(QStringLiteral(
                "another hospital's: %1 was made with the files of another hospital than the rest of "
                "the data folder (a file of another hospital's backup put here, say), and holds none "
                "of this hospital's work.  Stop working with the program and put this hospital's own "
                "file in its place, from its last backup.")
                .arg(QDir::toNativeSeparators(QDir(s.dataFolder).absoluteFilePath(file))));
    if (!others.isEmpty()) return 1;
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
        // Nothing to change: the databases are looked at whole, as check
        // does, so that one that lost a part is not told as up to date.
        hospitaldb::open(s);
        say(QStringLiteral("The hospital databases in %1 are at schema version %2 already: nothing to do.")
                .arg(place(s))
                .arg(r.to));
        // What an upgrade that was stopped before it said so kept.
        if (s.backend == db::Backend::SQLite) {
            const QDir data(s.dataFolder);
            const QStringList copies =
                data.entryList({QStringLiteral("*.db.schema-*")}, QDir::Files, QDir::Name);
            if (!copies.isEmpty()) {
                say(QStringLiteral(
                    "Copies of the files as an earlier upgrade found them are kept beside them, "
                    "to be removed once the hospital works with this release:"));
                for (const QString& copy : copies)
                    say(QStringLiteral("  ") + QDir::toNativeSeparators(data.absoluteFilePath(copy)));
            }
        }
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
    const QString role = args.first(QStringLiteral("grant needs the program role's name"));
    args.noMore();
    const db::ConnectionSettings s = loadSettings(path);
    auto c = hospitaldb::open(s);
    const QString left = hospitaldb::grantProgramRole(*c, role);
    if (!left.isEmpty()) {
        say(QStringLiteral("The role %1 has its rights on the hospital databases in %2.")
                .arg(role, place(s)));
        std::fprintf(stderr, "pharmacy-db: %s\n", qPrintable(left));
        return 1;
    }
    say(QStringLiteral("The role %1 may now work in %2 as the program does.").arg(role, place(s)));
    return 0;
}

}  // namespace pharmacydb
