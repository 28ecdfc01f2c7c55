// pharmacy-db: creates and checks the hospital databases the program works in.

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextStream>
#include <cstdio>

#include "hospitaldb/Database.h"
#include "hospitaldb/Schema.h"
#include "hospitaldb/demo/Demo.h"
#include "platform/base/AppError.h"
#include "platform/db/SchemaVersion.h"

namespace {

// The cipher of the demo installation.  A real installation takes the key and
// chaining value with which its password table was enciphered.
const QString kDemoCipherKey = QStringLiteral("SANISIDROGENH");
constexpr int kDemoCipherSeed = 137;

const char* kUsage =
    "usage: pharmacy-db [--settings FILE] <command> [options]\n"
    "\n"
    "commands:\n"
    "  configure [--backend sqlite|postgresql] [--folder DIR]\n"
    "            [--host H] [--port P] [--name DB] [--user U] [--spool DIR] [--force]\n"
    "                 write a settings file (default: SQLite in ~/.local/share/pharmacy)\n"
    "  init           create empty hospital databases where the settings say\n"
    "  demo [--scale N]\n"
    "                 create them and fill the demo hospital (N grows the busy tables)\n"
    "  check          tell whether the databases exist and match this program\n"
    "\n"
    "The settings file is FILE, else $PHARMACY_SETTINGS, else ~/.config/pharmacy/pharmacy.ini.\n";

int usage(const QString& problem = QString()) {
    if (!problem.isEmpty()) std::fprintf(stderr, "pharmacy-db: %s\n\n", qPrintable(problem));
    std::fputs(kUsage, stderr);
    return 2;
}

void say(const QString& text) { std::printf("%s\n", qPrintable(text)); }

struct Args {
    QStringList list;
    QString take(const QString& flag) {
        const int i = list.indexOf(flag);
        if (i < 0) return QString();
        if (i + 1 >= list.size()) throw AppError(QString(), flag + QStringLiteral(" needs a value."));
        const QString v = list.at(i + 1);
        list.remove(i, 2);
        return v;
    }
    bool flag(const QString& flag) { return list.removeAll(flag) > 0; }
};

int configure(Args& args, const QString& path) {
    const QString backend = args.take(QStringLiteral("--backend"));
    const QString folder = args.take(QStringLiteral("--folder"));
    const QString host = args.take(QStringLiteral("--host"));
    const QString port = args.take(QStringLiteral("--port"));
    const QString name = args.take(QStringLiteral("--name"));
    const QString user = args.take(QStringLiteral("--user"));
    const QString spool = args.take(QStringLiteral("--spool"));
    const bool force = args.flag(QStringLiteral("--force"));
    if (!args.list.isEmpty()) return usage(QStringLiteral("unknown option ") + args.list.first());
    if (QFileInfo::exists(path) && !force) {
        say(QStringLiteral("The settings file %1 already exists; it was left as it is (use --force to replace it).")
                .arg(path));
        return 0;
    }
    db::ConnectionSettings s;
    if (backend.isEmpty() || backend == QLatin1String("sqlite")) {
        s.backend = db::Backend::SQLite;
        s.dataFolder = folder.isEmpty()
                           ? QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                                 QStringLiteral("/pharmacy")
                           : QFileInfo(folder).absoluteFilePath();
    } else if (backend == QLatin1String("postgresql")) {
        s.backend = db::Backend::PostgreSQL;
        s.host = host.isEmpty() ? QStringLiteral("127.0.0.1") : host;
        s.port = port.isEmpty() ? 5432 : port.toInt();
        s.databaseName = name.isEmpty() ? QStringLiteral("pharmacy") : name;
        s.user = user;
    } else {
        return usage(QStringLiteral("unknown backend \"%1\"; use sqlite or postgresql").arg(backend));
    }
    s.cipherKey = kDemoCipherKey;
    s.cipherSeed = kDemoCipherSeed;
    s.spoolFolder = spool;
    s.save(path);
    say(QStringLiteral("Wrote %1 (%2).").arg(path, db::backendName(s.backend)));
    return 0;
}

int create(Args& args, const QString& path, bool withDemo) {
    int scale = 1;
    if (withDemo) {
        const QString v = args.take(QStringLiteral("--scale"));
        if (!v.isEmpty()) {
            bool ok = false;
            scale = v.toInt(&ok);
            if (!ok || scale < 1 || scale > 10000)
                return usage(QStringLiteral("--scale needs a whole number from 1 to 10000"));
        }
    }
    if (!args.list.isEmpty()) return usage(QStringLiteral("unknown option ") + args.list.first());
    const db::ConnectionSettings s = db::ConnectionSettings::load(path);
    hospitaldb::demo::Options options{scale, s.cipherKey, s.cipherSeed};
    std::function<void(db::Connection&)> fill;
    if (withDemo) fill = [&](db::Connection& c) { hospitaldb::demo::fill(c, options); };
    hospitaldb::create(s, fill);
    const QString where = s.backend == db::Backend::SQLite ? s.dataFolder
                                                           : s.databaseName + QStringLiteral(" on ") + s.host;
    say(withDemo ? QStringLiteral("Created the demo hospital in %1 (scale %2).").arg(where).arg(scale)
                 : QStringLiteral("Created empty hospital databases in %1.").arg(where));
    if (withDemo) {
        say(QStringLiteral("Demo users (employee no. / password):"));
        for (const auto& u : hospitaldb::demo::users())
            say(QStringLiteral("  %1 / %2  %3, %4").arg(QString::fromLatin1(u.employeeId),
                                                       QString::fromLatin1(u.password), QString::fromLatin1(u.name),
                                                       QString::fromLatin1(u.position)));
    }
    return 0;
}

int check(Args& args, const QString& path) {
    if (!args.list.isEmpty()) return usage(QStringLiteral("unknown option ") + args.list.first());
    const db::ConnectionSettings s = db::ConnectionSettings::load(path);
    if (!hospitaldb::exists(s)) {
        say(QStringLiteral("No hospital databases where %1 points.").arg(path));
        return 1;
    }
    hospitaldb::open(s);
    say(QStringLiteral("The hospital databases are ready (schema version %1).").arg(hospitaldb::kSchemaVersion));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Args args{app.arguments().mid(1)};
    try {
        QString path = args.take(QStringLiteral("--settings"));
        if (path.isEmpty()) path = db::ConnectionSettings::defaultPath();
        if (args.list.isEmpty()) return usage();
        const QString command = args.list.takeFirst();
        if (command == QLatin1String("configure")) return configure(args, path);
        if (command == QLatin1String("init")) return create(args, path, false);
        if (command == QLatin1String("demo")) return create(args, path, true);
        if (command == QLatin1String("check")) return check(args, path);
        if (command == QLatin1String("--help") || command == QLatin1String("help")) return usage();
        return usage(QStringLiteral("unknown command \"%1\"").arg(command));
    } catch (const AppError& e) {
        std::fprintf(stderr, "pharmacy-db: %s\n", qPrintable(e.description()));
        return 1;
    }
}
