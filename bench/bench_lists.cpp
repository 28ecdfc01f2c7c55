// Prints what the main window's work queues and the name searches cost on
// the demo hospital at growing scales, on each backend:
//  - each list's time (the procedure, the rows composed, the grid laid out
//    and bound and its STAT rows marked by the main window's own code)
//    against its bare
//    statements (the same statements with the same values, prepared once
//    and run directly in a plain QSqlQuery loop), the two in turns;
//  - the memory a listed row keeps (its recordset and the grid showing it);
//  - for the lists and searches that show the same rows at every scale, how
//    their time grows from the smallest scale to the largest, the two
//    hospitals timed in turns, in rounds of sessions opened anew (the
//    bench's own spread shows with one scale given twice: --scales 10,10).
// Exit status 1 when a figure misses its aim.
// Each scale's demo hospital is ANALYZEd once made.  The lists are made from
// a window's thread, as the main window makes them (bench::WindowApplication).
// Usage: bench_lists [--pg "host=... dbname=... user=..."] [--scales 10,100,1000] [--only sqlite|postgresql]
//                    [--case TEXT] (only the lists whose name holds TEXT)
// (or PHARMACY_TEST_PG; the role must be allowed to create databases).

#include <malloc.h>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

#include "bench/BenchSupport.h"
#include "bench/BenchWindow.h"
#include "hospitaldb/Database.h"
#include "mainwindow/WorkQueueList.h"
#include "platform/base/AppError.h"
#include "platform/db/Connection.h"
#include "platform/libraries/DrugPicker.h"
#include "platform/ui/FlexGrid.h"

namespace {

// Aims, printed beside the figures.
constexpr double kListAim = 1.3;   // a list against its bare statements
constexpr double kScaleAim = 2.0;  // the same rows at the largest scale against the smallest
// The rounds of sessions those two are timed in (each round's sessions
// are a draw of their own: see bench::Turns::ratioOfBlocks), the turns of
// each, and the lists a new session makes first, untimed: the server plans a
// prepared statement anew at each of its first five runs and makes the
// plan it keeps at the sixth, and a new server process's caches take a
// few runs more to settle (a one-row list ran 0.1-0.15 ms on the server at
// its seventh to ninth runs, 0.05 ms from about its tenth), as they have
// long since for a window open all day.
constexpr int kScaleRounds = 16;
constexpr int kScaleTurns = 5;
constexpr int kScaleWarmUp = 20;
constexpr double kBytesPerRowAim = 1024;
// Rows from which the memory a row keeps is measured and aimed at.
constexpr int kMemoryRows = 1000;
// Rounds of a list and its bare statements, at least: the median of three
// followed the load of the moment on a list of a second.
constexpr int kLeastRounds = 7;
// The time the rounds of one list may take, and a bound on their number
// (a list of a few rows runs thousands in that time).
constexpr qint64 kRoundsMs = 1500;
constexpr int kMostRounds = 20000;

enum class Kind {
    List,      // a work queue
    StatList,  // a request list, whose STAT rows are marked
    Search,    // a name search
};

struct Case {
    const char* name;
    Kind kind;
    // Shows the same rows at every scale of the demo.
    bool sameRows;
    std::function<db::Recordset(db::Connection&)> rows;
};

db::Recordset callProc(db::Connection& c, const char* name, const db::Params& args) {
    return c.call(QString::fromLatin1(name), args);
}

QList<Case> cases() {
    using P = db::Params;
    const QString none;
    return {
        {"in-patients, all", Kind::StatList, false,
         [=](db::Connection& c) {
             return callProc(c, "Inventory.dbo.Pharma_PatientListPending", P{none, none, 2, 0, "I"});
         }},
        {"in-patients, ward 3E", Kind::StatList, true,
         [=](db::Connection& c) {
             return callProc(c, "Inventory.dbo.Pharma_PatientListPending", P{"3E", none, 1, 0, "I"});
         }},
        {"in-patients, ward ICU", Kind::StatList, false,
         [=](db::Connection& c) {
             return callProc(c, "Inventory.dbo.Pharma_PatientListPending", P{"ICU", none, 1, 0, "I"});
         }},
        {"in-patients, all, by name", Kind::StatList, false,
         [=](db::Connection& c) {
             return callProc(c, "Inventory.dbo.Pharma_PatientListPending", P{none, none, 2, 2, "I"});
         }},
        {"out-patients, all", Kind::StatList, true,
         [=](db::Connection& c) {
             return callProc(c, "Inventory.dbo.Pharma_PatientListPending", P{none, none, 2, 0, "O"});
         }},
        {"emergency room", Kind::List, true,
         [=](db::Connection& c) {
             return callProc(c, "Inventory..Pharma_PatientListPending_ER", P{none, none, "2", "0", "O"});
         }},
        {"unit dose, all", Kind::List, false,
         [=](db::Connection& c) {
             return callProc(c, "Inventory.dbo.Pharma_ListUnitDosePatients", P{none, 1, QVariant()});
         }},
        {"unit dose, ward 2W", Kind::List, true,
         [=](db::Connection& c) {
             return callProc(c, "Inventory.dbo.Pharma_ListUnitDosePatients", P{"2W", 2, QVariant()});
         }},
        {"paid assessments, today", Kind::List, false,
         [=](db::Connection& c) { return callProc(c, "Inventory.dbo.Pharma_PaidAssessmentList", P{1}); }},
        {"unpaid assessments, today", Kind::List, false,
         [=](db::Connection& c) { return callProc(c, "Inventory.dbo.Pharma_AssessmentList", P{1}); }},
        {"revoked assessments, before", Kind::List, true,
         [=](db::Connection& c) { return callProc(c, "Inventory.dbo.Pharma_AssessmentList", P{4}); }},
        {"patient search, in-patients LUZ", Kind::Search, true,
         [=](db::Connection& c) {
             return callProc(c, "Inventory..Pharma_CashAssessmentInfo", P{3, 1, "LUZ"});
         }},
        {"patient search, out-patients ROS", Kind::Search, true,
         [=](db::Connection& c) {
             return callProc(c, "Inventory..Pharma_CashAssessmentInfo", P{4, 1, "ROS"});
         }},
        {"patient search, in-patients A", Kind::Search, false,
         [=](db::Connection& c) {
             return callProc(c, "Inventory..Pharma_CashAssessmentInfo", P{3, 1, "A"});
         }},
        {"patient search, out-patients, empty", Kind::Search, false,
         [=](db::Connection& c) {
             return callProc(c, "Inventory..Pharma_CashAssessmentInfo", P{4, 1, ""});
         }},
        {"cash-sale search MENDOZA", Kind::Search, true,
         [=](db::Connection& c) {
             return callProc(c, "Inventory..Pharma_SearchCashTransbyName", P{"MENDOZA", "PH"});
         }},
        {"cash-sale search CABRERA", Kind::Search, false,
         [=](db::Connection& c) {
             return callProc(c, "Inventory..Pharma_SearchCashTransbyName", P{"CABRERA", "PH"});
         }},
        {"drug picker AMOX", Kind::Search, true,
         [](db::Connection& c) {
             return DrugPicker::findItems(c, QStringLiteral("AMOX"), QStringLiteral("20"));
         }},
        {"drug picker, empty", Kind::Search, false,
         [](db::Connection& c) { return DrugPicker::findItems(c, QString(), QStringLiteral("20")); }},
        {"generic picker AMOX", Kind::Search, true,
         [](db::Connection& c) { return DrugPicker::findGenerics(c, QStringLiteral("AMOX")); }},
        {"a patient's take-home medicines", Kind::List, true,
         [=](db::Connection& c) {
             return callProc(c, "Inventory.Drug_ListPendingPrescription", P{"26001004", 1});
         }},
        {"a patient's refills", Kind::List, true,
         [=](db::Connection& c) {
             return callProc(c, "Inventory.Drug_ListPendingPrescription", P{"26001007", 0});
         }},
        {"a patient's take-home prescription", Kind::List, true,
         [=](db::Connection& c) {
             return callProc(c, "INVENTORY..Pharma_GetPrescription", P{"26001004", "D0045", "1"});
         }},
        {"an out-patient's prescription of today", Kind::List, true,
         [=](db::Connection& c) {
             return callProc(c, "INVENTORY..Pharma_GetPrescription", P{"26002001B", "D0031", "0"});
         }},
        {"refills, today", Kind::List, false,
         [=](db::Connection& c) {
             return callProc(c, "Inventory.dbo.Pharma_PrescriptionList", P{1, 0});
         }},
        {"transcription notes, by name", Kind::List, true,
         [=](db::Connection& c) {
             return callProc(c, "Inventory.dbo.Pharma_PatientTranscription", P{"PH", 1});
         }},
    };
}

// The list as the main window lays it out, binds it and marks its STAT rows.
void show(ui::FlexGrid& g, const db::Recordset& rs, Kind kind) {
    int row = 1;
    mainwindow::ShowWorkQueue(g, rs, row);
    if (kind == Kind::StatList) mainwindow::MarkStatRequests(g);
}

double msSince(const QElapsedTimer& t) {
    return t.nsecsElapsed() / 1e6;
}

struct Figures {
    int rows = 0;
    double list = 0;   // ms, median
    double grid = 0;   // ms, median: the part of the list that binds and marks the grid
    double bare = 0;   // ms, median
    double ratio = 0;  // median of the pairs' ratios
    double bytesPerRow = 0;
};

Figures measure(db::Connection& c, const Case& k) {
    Figures f;
    // The statements the case runs, caught once, and prepared once for the
    // bare side.
    db::Recordset first;
    const QList<bench::Sent> statements = bench::sentBy(c, [&] { first = k.rows(c); });
    f.rows = first.recordCount();
    first.close();
    bench::BareStatements bare(c);
    bare.prepareAll(statements);

    // The memory the list keeps while the window shows it: its recordset and
    // the grid.
    {
        ui::FlexGrid g;
        malloc_trim(0);
        const size_t before = mallinfo2().uordblks;
        db::Recordset kept = k.rows(c);
        show(g, kept, k.kind);
        const size_t after = mallinfo2().uordblks;
        f.bytesPerRow = f.rows > 0 ? double(qint64(after) - qint64(before)) / f.rows : 0;
    }

    // The window shows a queue again and again, into the grid that holds
    // the last showing.  Its first two showings take the memory of the two
    // (the one shown, the one being read) from the system, page by page: a
    // cost paid once, not each showing, so it is paid before the timing.
    ui::FlexGrid g;
    for (int warm = 0; warm < 2; ++warm) {
        db::Recordset rs = k.rows(c);
        show(g, rs, k.kind);
    }
    // List and bare statements in turns, each round in the other order than
    // the one before, so that a busy machine weighs on both alike: as many
    // rounds as kRoundsMs hold, and a list of a second kLeastRounds all the
    // same.  A list of a few rows takes tens of microseconds, where one
    // preemption or page fault is a round's whole difference: it gets as
    // many rounds as its time allows (both sides alike), so that its median
    // is the list's cost and not the luck of two dozen rounds.
    std::vector<double> lists, grids, bares, ratios;
    QElapsedTimer total;
    total.start();
    for (int run = 0; run < kMostRounds && (run < kLeastRounds || total.elapsed() < kRoundsMs); ++run) {
        const auto timeBare = [&] {
            QElapsedTimer t;
            t.start();
            bare.sendAll(statements);
            return msSince(t);
        };
        const double bareFirst = run % 2 ? timeBare() : 0;
        QElapsedTimer t;
        t.start();
        db::Recordset rs = k.rows(c);
        const double composed = msSince(t);
        show(g, rs, k.kind);
        const double list = msSince(t);
        grids.push_back(list - composed);
        const double bareMs = run % 2 ? bareFirst : timeBare();
        lists.push_back(list);
        bares.push_back(bareMs);
        ratios.push_back(bareMs > 0 ? list / bareMs : 0);
    }
    f.list = bench::median(lists);
    f.grid = bench::median(grids);
    f.bare = bench::median(bares);
    f.ratio = bench::median(ratios);
    return f;
}

const char* mark(bool met) {
    return met ? "ok" : "MISSED";
}

// Whether a figure missed its aim (exit status 1).
bool missed = false;

const char* judged(bool met) {
    if (!met) missed = true;
    return mark(met);
}

struct Place {
    db::ConnectionSettings settings;
    std::unique_ptr<QTemporaryDir> folder;
    QString pgDatabase;
};

class Backend {
public:
    Backend(const char* label, QString pgAdmin) : label_(label), pgAdmin_(std::move(pgAdmin)) {}

    const char* label() const { return label_; }

    Place newPlace(int scale) const {
        Place p;
        if (pgAdmin_.isEmpty()) {
            p.folder = std::make_unique<QTemporaryDir>();
            p.settings.backend = db::Backend::SQLite;
            p.settings.dataFolder = p.folder->path();
            return p;
        }
        p.settings = db::ConnectionSettings::fromPostgresConnInfo(pgAdmin_);
        // Numbered, so that one scale can be given twice.
        static int made = 0;
        p.pgDatabase = QStringLiteral("bench_lists_%1_%2_%3")
                           .arg(scale)
                           .arg(QCoreApplication::applicationPid())
                           .arg(++made);
        admin([&](db::Connection& a) { a.execute(QStringLiteral("CREATE DATABASE %1").arg(p.pgDatabase)); });
        p.settings.databaseName = p.pgDatabase;
        return p;
    }

    void dropPlace(const Place& p) const {
        if (p.pgDatabase.isEmpty()) return;
        // Without FORCE: the server stops its own maintenance of the database
        // by itself, which FORCE would need rights over.
        admin([&](db::Connection& a) {
            a.execute(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(p.pgDatabase));
        });
    }

private:
    template <class F>
    void admin(F&& f) const {
        auto a = db::Connection::open(db::ConnectionSettings::fromPostgresConnInfo(pgAdmin_));
        f(*a);
    }

    const char* label_;
    QString pgAdmin_;
};

// The list of a case once, as the window shows it.
void listOnce(db::Connection& c, const Case& k, ui::FlexGrid& g) {
    db::Recordset rs = k.rows(c);
    show(g, rs, k.kind);
}

struct Hospital {
    int scale = 0;
    Place place;
    std::unique_ptr<db::Connection> c;
};

void run(const Backend& backend, const QList<int>& scales, const QString& only) {
    QList<Case> all = cases();
    all.removeIf([&](const Case& k) { return !QString::fromUtf8(k.name).contains(only); });
    // Every scale's hospital is made first, so that the growth from the
    // smallest to the largest is timed in turns, not in phases a change of
    // load would read as growth.
    std::vector<Hospital> hospitals;
    for (int scale : scales) {
        Hospital h;
        h.scale = scale;
        h.place = backend.newPlace(scale);
        QElapsedTimer made;
        made.start();
        h.c = hospitaldb::create(h.place.settings, bench::demoHospital(scale));
        hospitaldb::analyze(*h.c);
        std::printf("%s, demo at scale %d made and ANALYZEd in %.1f s\n", backend.label(), scale,
                    made.elapsed() / 1000.0);
        hospitals.push_back(std::move(h));
    }
    for (Hospital& h : hospitals) {
        std::printf("\n%s, demo at scale %d\n", backend.label(), h.scale);
        std::printf("  %-38s %7s %9s %9s %9s %7s %6s %12s\n", "list or search", "rows", "list ms", "(grid)",
                    "bare ms", "ratio", "", "bytes/row");
        for (const Case& k : all) {
            const Figures f = measure(*h.c, k);
            const bool memoryShown = f.rows >= kMemoryRows;
            std::printf("  %-38s %7d %9.2f %9.2f %9.2f %7.2f %6s", k.name, f.rows, f.list, f.grid, f.bare,
                        f.ratio, judged(f.ratio <= kListAim));
            if (memoryShown)
                std::printf(" %7.0f %s\n", f.bytesPerRow, judged(f.bytesPerRow < kBytesPerRowAim));
            else
                std::printf("\n");
        }
    }
    std::printf(
        "  (aims: a work queue or a search within %.1fx of its bare statements; under %.0f bytes kept "
        "per listed row from %d rows)\n",
        kListAim, kBytesPerRowAim, kMemoryRows);

    if (hospitals.size() >= 2) {
        Hospital& small = hospitals.front();
        Hospital& large = hospitals.back();
        std::printf(
            "\n%s, the same rows from scale %d to scale %d, the two timed in turns (aim: within %.1fx)\n",
            backend.label(), small.scale, large.scale, kScaleAim);
        for (const Case& k : all) {
            if (!k.sameRows) continue;
            const int smallRows = k.rows(*small.c).recordCount();
            const int largeRows = k.rows(*large.c).recordCount();
            // In rounds of sessions opened anew on both: a session's server
            // process runs on whichever processor the system gives it, and
            // they need not all be as fast, so neither hospital keeps one
            // for all its turns.  The session opened first was the faster
            // of the two in about three rounds of four here, so each round
            // opens the other hospital's first.  A new session's first lists
            // (its statements prepared and planned) are not timed.
            bench::Turns turns;
            for (int round = 0; round < kScaleRounds; ++round) {
                std::unique_ptr<db::Connection> onSmall, onLarge;
                if (round % 2) {
                    onLarge = hospitaldb::open(large.place.settings);
                    onSmall = hospitaldb::open(small.place.settings);
                } else {
                    onSmall = hospitaldb::open(small.place.settings);
                    onLarge = hospitaldb::open(large.place.settings);
                }
                ui::FlexGrid gSmall, gLarge;
                for (int i = 0; i < kScaleWarmUp; ++i) {
                    listOnce(*onSmall, k, gSmall);
                    listOnce(*onLarge, k, gLarge);
                }
                turns.more(kScaleTurns,
                           {[&] { listOnce(*onSmall, k, gSmall); }, [&] { listOnce(*onLarge, k, gLarge); }});
            }
            const bench::Pairs p = turns.pair(1, 0);
            const double growth = turns.ratioOfBlocks(1, 0);
            std::printf("  %-38s %6d rows  %8.2f ms -> %8.2f ms  x%-6.2f %s%s\n", k.name, largeRows, p.plain,
                        p.ours, growth, judged(growth <= kScaleAim),
                        smallRows == largeRows ? "" : "  (rows differ)");
        }
    }
    for (Hospital& h : hospitals) {
        h.c.reset();
        backend.dropPlace(h.place);
    }
}

}  // namespace

int main(int argc, char** argv) {
    bench::WindowApplication app(argc, argv);
    const QString pg = bench::postgresArgument(app.arguments());
    QList<int> scales{10, 100, 1000};
    QString only, named;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--only")) only = args.at(i + 1);
        if (args.at(i) == QLatin1String("--case")) named = args.at(i + 1);
        if (args.at(i) == QLatin1String("--scales")) {
            scales.clear();
            for (const QString& s : args.at(i + 1).split(QLatin1Char(','))) scales << s.toInt();
        }
    }
    if (!only.isEmpty() && only != QLatin1String("sqlite") && only != QLatin1String("postgresql")) {
        std::fprintf(stderr, "bench_lists: --only takes sqlite or postgresql\n");
        return 2;
    }
    hospitaldb::registerProcedures();
    try {
        if (only.isEmpty() || only == QLatin1String("sqlite"))
            run(Backend("sqlite", QString()), scales, named);
        if (only != QLatin1String("sqlite")) {
            if (!pg.isEmpty())
                run(Backend("postgresql", pg), scales, named);
            else
                std::puts(
                    "\npostgresql: skipped (give --pg \"host=... dbname=... user=...\" or PHARMACY_TEST_PG)");
        }
    } catch (const AppError& e) {
        std::fprintf(stderr, "bench_lists: %s\n", qPrintable(e.description()));
        return 1;
    }
    return missed ? 1 : 0;
}
