// Prints what several programs on one SQLite data folder pay for their
// saves, against one program alone and against as many programs each on a
// folder of its own.  Each program is a process of its own, as on the
// workstations: it opens the folder, checks its files at start (as the
// program does while the user logs on), and once every program is ready
// they all post their charge slips (out-patient slips of four lines,
// through the manual charge screens' posting pass), in two ways:
//   - back to back: each program posts its next slip as soon as the last
//     one is saved (SQLite lets one save in at a time, and a program that
//     just saved often takes the files again before the others wake, so
//     that few saves follow another program's); the programs on one
//     folder also run without checking their files, which shows what
//     waiting for one another costs them;
//   - in turns: each program waits --pause milliseconds after each save,
//     as a pharmacist does between slips, so that nearly every save
//     follows saves of the other programs; their first slips are spread
//     over one pause, as pharmacists at several workstations do not all
//     press Save at one instant (all at once, every program's first save
//     would wait for all the others', which the back-to-back run shows).
// Printed for each run: the time from the start signal until the last
// program is done, the mean, median and longest single save of all its
// programs, and how many times a file was checked again before a save (a
// file another program changed that could not be taken as checked).  The
// programs end together once all of them are done.
//
// The aims: back to back, programs on one folder take at most 2 times what
// one program alone takes to post all their slips (the time until all are
// done; the two run in turns, kPairs times, and the median of the pairs'
// ratios is judged: one program runs on whichever processor it is given,
// and alone, on one, it posted the same 800 slips in 0.5 s one time and
// 0.7 s the next, where eight programs on eight took 1.1-1.3 s each time);
// in both ways, no single save of programs on one folder takes more
// than 10 times their median save (the saves wait their turns in order, so
// none waits behind saves that asked after it); exit status 1 when one is
// missed.  In turns, the programs on one folder
// also run without checking their files at all: SQLite lets one save in at
// a time, and what a save waits for the others is the same with and
// without the check; the figures show what the check adds.
//
// Usage: bench_foldersaves [--slips N] [--programs 1,2,8] [--pause MS] [--scale S] [--history LINES]
//                          [--dir FOLDER]
//   --slips: slips each program posts (100)
//   --programs: the numbers of programs to run (1,2,8)
//   --pause: milliseconds between a program's slips in turns (100)
//   --scale, --history: the demo hospital's scale (10) and its lines of
//     stock-card history (200000), which make the files' size
//   --dir: where the data folders are made (the system's temporary folder;
//     /dev/shm takes the disk's own time out of the saves)
//   --without-check: the programs do not check their files for damage at
//     all (what the saves cost without it, for reference)
// (--child is how the benchmark starts its programs.)

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSlips.h"
#include "bench/BenchSupport.h"
#include "bench/BenchWindow.h"
#include "core/mdlMain.h"
#include "hospitaldb/Database.h"
#include "platform/base/AppError.h"
#include "platform/db/Connection.h"
#include "platform/libraries/DrugCatalog.h"
#include "platform/libraries/SessionUser.h"
#include "posting/ManualChargeForm.h"
#include "posting/ManualChargePosting.h"

namespace {

constexpr int kLines = 4;
constexpr double kAim = 2.0;
// Back to back: the runs of one program alone and of programs on one
// folder, in turns.
constexpr int kPairs = 5;

// One program: opens the folder, checks its files, says "ready", waits for
// "go", posts `slips` slips, the first `offset` milliseconds after it and
// the others `pause` milliseconds apart, and says "done"
// with how many times it checked a file again and each save's time in
// milliseconds; ends at "quit".
int child(const QString& folder, int slips, int pause, int offset, const QString& host, bool check) {
    db::ConnectionSettings settings = bench::sqliteSettings(folder);
    settings.dataFolder = folder;
    settings.workstation = host;
    std::unique_ptr<db::Connection> c = db::Connection::open(settings);
    if (check) c->startIntegrityCheck();
    while (!c->integrityChecked()) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    bench::openSession(*c, kLines);
    const posting::ChargeSlipRules rules = posting::ManualChargeForm::SlipRules();

    std::printf("ready\n");
    std::fflush(stdout);
    std::string line;
    if (!std::getline(std::cin, line) || line != "go") return 2;
    if (offset > 0) QThread::msleep(offset);

    std::vector<double> times;
    times.reserve(size_t(slips));
    for (int i = 0; i < slips; ++i) {
        posting::ChargeLines lines = bench::outPatientSlip(QStringLiteral("F"), kLines);
        QElapsedTimer t;
        t.start();
        const posting::ChargeSave saved =
            posting::PostChargeSave(*c, lines, bench::outPatientCharge(*c, host), rules);
        times.push_back(t.nsecsElapsed() / 1e6);
        if (saved.rows.size() != 1 || saved.rows.first().size() != kLines) return 3;
        if (pause > 0) QThread::msleep(pause);
    }
    std::printf("done %d", c->filesCheckedAgain());
    for (double ms : times) std::printf(" %.3f", ms);
    std::printf("\n");
    std::fflush(stdout);
    if (!std::getline(std::cin, line) || line != "quit") return 2;
    bench::closeSession();
    return 0;
}

struct Run {
    double wallMs = 0;
    std::vector<double> saves;
    int checkedAgain = 0;
};

// Runs a program in each folder `folders` gives, each posting `slips` slips
// `pause` milliseconds apart; they start together, their first slips spread
// over one pause.
Run runPrograms(const QStringList& folders, int slips, int pause, bool check) {
    std::vector<std::unique_ptr<QProcess>> children;
    for (int i = 0; i < folders.size(); ++i) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--child"), folders.at(i), QString::number(slips), QString::number(pause),
                  QString::number(pause * i / int(folders.size())), QStringLiteral("BENCH-WS%1").arg(i + 1),
                  check ? QStringLiteral("check") : QStringLiteral("no-check")});
        children.push_back(std::move(p));
    }
    const auto readLine = [](QProcess& p) {
        while (!p.canReadLine())
            if (!p.waitForReadyRead(600000))
                throw AppError(QString(),
                               QStringLiteral("a program stopped (exit code %1)").arg(p.exitCode()));
        return QString::fromLatin1(p.readLine()).trimmed();
    };
    for (auto& p : children)
        if (readLine(*p) != QLatin1String("ready"))
            throw AppError(QString(), QStringLiteral("a program did not get ready"));
    Run run;
    QElapsedTimer wall;
    wall.start();
    // QProcess writes when it is waited on: each program gets its signal now.
    for (auto& p : children) {
        p->write("go\n");
        p->waitForBytesWritten(10000);
    }
    for (auto& p : children) {
        const QStringList done = readLine(*p).split(QLatin1Char(' '));
        if (done.value(0) != QLatin1String("done"))
            throw AppError(QString(),
                           QStringLiteral("a program failed: %1").arg(done.join(QLatin1Char(' '))));
        run.checkedAgain += done.value(1).toInt();
        for (qsizetype i = 2; i < done.size(); ++i) run.saves.push_back(done.at(i).toDouble());
    }
    run.wallMs = wall.nsecsElapsed() / 1e6;
    for (auto& p : children) {
        p->write("quit\n");
        p->waitForBytesWritten(10000);
    }
    for (auto& p : children) p->waitForFinished(60000);
    return run;
}

QList<int> listArgument(const QStringList& args, const QString& name, QList<int> otherwise) {
    const int at = int(args.indexOf(name));
    if (at < 0 || at + 1 >= args.size()) return otherwise;
    QList<int> values;
    for (const QString& v : args.at(at + 1).split(QLatin1Char(','))) values << v.toInt();
    return values;
}

int intArgument(const QStringList& args, const QString& name, int otherwise) {
    return listArgument(args, name, {otherwise}).value(0, otherwise);
}

void copyFolder(const QString& from, const QString& to) {
    QDir().mkpath(to);
    for (const QString& f : QDir(from).entryList({QStringLiteral("*.db")}, QDir::Files))
        if (!QFile::copy(QDir(from).filePath(f), QDir(to).filePath(f)))
            throw AppError(QString(), QStringLiteral("cannot copy %1").arg(f));
}

double mean(const std::vector<double>& v) {
    double sum = 0;
    for (double x : v) sum += x;
    return v.empty() ? 0 : sum / double(v.size());
}

void print(const char* what, int programs, int slips, const Run& r) {
    std::printf(
        "  %-11s %d x %4d slips: %6.1f s all; a save: mean %7.2f ms, median %6.2f ms, longest %8.2f "
        "ms; files checked again %d\n",
        what, programs, slips, r.wallMs / 1000, mean(r.saves), bench::median(r.saves),
        *std::max_element(r.saves.begin(), r.saves.end()), r.checkedAgain);
    std::fflush(stdout);
}

// The longest single save of programs on one folder against their median.
bool spread(int n, const Run& r) {
    constexpr double kSpreadAim = 10.0;
    const double ratio = *std::max_element(r.saves.begin(), r.saves.end()) / bench::median(r.saves);
    // One program waits for no other: its spread is the disk's own, shown
    // beside the others' and not judged.
    if (n < 2) {
        std::printf("  %d on one folder, the longest save: %.1f times the median (one program: not judged)\n",
                    n, ratio);
        std::fflush(stdout);
        return true;
    }
    const bool met = ratio <= kSpreadAim;
    std::printf("  %d on one folder, the longest save: %.1f times the median (aim <= %.0f): %s\n", n, ratio,
                kSpreadAim, met ? "ok" : "TOO SLOW");
    std::fflush(stdout);
    return met;
}

bool verdict(int n, const char* what, double ratio) {
    const bool met = ratio <= kAim;
    std::printf("  %d on one folder against one program, %s: %.2f times (aim <= %.1f): %s\n", n, what, ratio,
                kAim, met ? "ok" : "TOO SLOW");
    std::fflush(stdout);
    return met;
}

}  // namespace

int main(int argc, char** argv) {
    bench::WindowApplication app(argc, argv);
    const QStringList args = app.arguments();
    hospitaldb::registerProcedures();
    if (args.value(1) == QLatin1String("--child")) {
        try {
            return child(args.value(2), args.value(3).toInt(), args.value(4).toInt(), args.value(5).toInt(),
                         args.value(6), args.value(7) == QLatin1String("check"));
        } catch (const AppError& e) {
            std::fprintf(stderr, "bench_foldersaves (program): %s\n", qPrintable(e.description()));
            return 1;
        }
    }
    const int slips = intArgument(args, QStringLiteral("--slips"), 100);
    const QList<int> counts = listArgument(args, QStringLiteral("--programs"), {1, 2, 8});
    const int pause = intArgument(args, QStringLiteral("--pause"), 100);
    const bool check = !args.contains(QStringLiteral("--without-check"));
    const int scale = intArgument(args, QStringLiteral("--scale"), 10);
    const int history = intArgument(args, QStringLiteral("--history"), 200000);
    const int at = int(args.indexOf(QStringLiteral("--dir")));
    const QString base = at > 0 && at + 1 < args.size() ? args.at(at + 1) : QDir::tempPath();
    bool ok = true;
    try {
        QTemporaryDir dir(base + QStringLiteral("/bench_foldersaves-XXXXXX"));
        const QString master = dir.filePath(QStringLiteral("master"));
        {
            auto c = hospitaldb::create(bench::sqliteSettings(master), bench::demoHospital(scale));
            if (history > 0) bench::addStockCardYear(*c, history);
            bench::addItems(*c, QStringLiteral("F"), kLines, 100000000);
            hospitaldb::analyze(*c);
        }
        qint64 bytes = 0;
        for (const QFileInfo& f :
             QDir(master + QStringLiteral("/data")).entryInfoList({QStringLiteral("*.db")}))
            bytes += f.size();
        std::printf(
            "(the demo hospital at scale %d with %d lines of stock-card history: %.1f MB in its files; "
            "out-patient slips of %d lines; each program a process of its own%s)\n",
            scale, history, bytes / 1e6, kLines, check ? "" : "; WITHOUT the damage check");
        int run = 0;
        const auto folder = [&] {
            const QString f = dir.filePath(QStringLiteral("run%1").arg(++run));
            copyFolder(master + QStringLiteral("/data"), f);
            return f;
        };
        // Each run on fresh copies, removed after it.
        const auto runOn = [&](const QStringList& folders, int each, int pauseMs, bool checking) {
            const Run r = runPrograms(folders, each, pauseMs, checking);
            for (const QString& f : folders) QDir(f).removeRecursively();
            return r;
        };
        const auto oneFolder = [&](int n) {
            QStringList one;
            for (int i = 0; i < n; ++i) one << (i == 0 ? folder() : one.first());
            return one;
        };
        std::printf("back to back:\n");
        for (const int n : counts) {
            // One program alone posting what the n programs post together,
            // and the n programs on one folder, in turns: each pair in the
            // other order than the one before.
            std::vector<double> ratios;
            Run shared;
            for (int pair = 0; pair < kPairs; ++pair) {
                Run alone;
                const auto runAlone = [&] { alone = runOn({folder()}, slips * n, 0, check); };
                const auto runShared = [&] { shared = runOn(oneFolder(n), slips, 0, check); };
                if (pair % 2) {
                    runShared();
                    runAlone();
                } else {
                    runAlone();
                    runShared();
                }
                print("one program", 1, slips * n, alone);
                print("one folder", n, slips, shared);
                ok = spread(n, shared) && ok;
                ratios.push_back(shared.wallMs / alone.wallMs);
            }
            QStringList own;
            for (int i = 0; i < n; ++i) own << folder();
            print("own folders", n, slips, runOn(own, slips, 0, check));
            // What waiting for SQLite's lock alone costs them.
            const Run unchecked = runOn(oneFolder(n), slips, 0, false);
            print("no check", n, slips, unchecked);
            ok = verdict(n, "all done, the median of the pairs", bench::median(ratios)) && ok;
            std::printf("  %d on one folder, all done: %.2f times without the check\n", n,
                        shared.wallMs / unchecked.wallMs);
            std::fflush(stdout);
        }

        std::printf("in turns, %d ms between a program's slips:\n", pause);
        const Run aloneInTurns = runOn({folder()}, slips, pause, check);
        print("one program", 1, slips, aloneInTurns);
        for (const int n : counts) {
            const Run shared = runOn(oneFolder(n), slips, pause, check);
            print("one folder", n, slips, shared);
            ok = spread(n, shared) && ok;
            const Run unchecked = runOn(oneFolder(n), slips, pause, false);
            print("no check", n, slips, unchecked);
            std::printf(
                "  %d on one folder, a save's mean: %.2f times one program's, %.2f times without the "
                "check\n",
                n, mean(shared.saves) / mean(aloneInTurns.saves), mean(shared.saves) / mean(unchecked.saves));
            std::fflush(stdout);
        }
    } catch (const AppError& e) {
        std::fprintf(stderr, "bench_foldersaves: %s\n", qPrintable(e.description()));
        return 1;
    }
    return ok ? 0 : 1;
}
