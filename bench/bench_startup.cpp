// Prints how long the program takes from its start to its log-on window on
// the screen, against a bare Qt dialog with the same controls
// (bench_startup_dialog), on SQLite and on PostgreSQL: each side started
// from exec until the X server maps its first window (the map events of the
// display's root window), then ended; the two sides in turns, each round in
// the other order than the one before, the ratio the median of the rounds'
// ratios.  The aim: 1.3 times the bare dialog at the most; exit status 1
// when missed.
//
// Usage: bench_startup [--pg "host=... dbname=... user=..."] [--rounds N]   (or PHARMACY_TEST_PG)
// Needs an X display (DISPLAY), best one of its own with a plain window
// manager and nothing else running, such as Xvfb with openbox.  The program
// starts on the demo hospital (made in a temporary folder, and on
// PostgreSQL in a database of its own, dropped at the end).

#include <poll.h>
#include <xcb/xcb.h>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/BenchSupport.h"
#include "hospitaldb/Database.h"
#include "platform/base/AppError.h"
#include "platform/db/Connection.h"

namespace {

constexpr double kAim = 1.3;

// The display's root window, watched for the windows mapped on it.
class Display {
public:
    Display() {
        x_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(x_))
            throw AppError(QString(), QStringLiteral("no X display (set DISPLAY)"));
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x_)).data;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(x_, screen->root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(x_);
    }
    ~Display() { xcb_disconnect(x_); }
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // Forgets what happened so far (the windows of the side before).
    void drain() {
        xcb_flush(x_);
        while (xcb_generic_event_t* e = xcb_poll_for_event(x_)) std::free(e);
    }

    // Waits (at most `ms`) for a top-level window to be mapped; false when
    // none was.
    bool waitForMap(int ms) {
        QElapsedTimer t;
        t.start();
        for (;;) {
            while (xcb_generic_event_t* e = xcb_poll_for_event(x_)) {
                const bool mapped = (e->response_type & 0x7f) == XCB_MAP_NOTIFY &&
                                    !reinterpret_cast<xcb_map_notify_event_t*>(e)->override_redirect;
                std::free(e);
                if (mapped) return true;
            }
            const int left = ms - int(t.elapsed());
            if (left <= 0 || xcb_connection_has_error(x_)) return false;
            pollfd p{xcb_get_file_descriptor(x_), POLLIN, 0};
            ::poll(&p, 1, left);
        }
    }

private:
    xcb_connection_t* x_;
};

struct Side {
    QString program;
    QProcessEnvironment env;
};

// Milliseconds from the start of `side` to its first window mapped.
double startUp(Display& display, const Side& side) {
    display.drain();
    QProcess p;
    p.setProcessEnvironment(side.env);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    p.start(side.program, {});
    const bool shown = display.waitForMap(30000);
    const double ms = t.nsecsElapsed() / 1e6;
    p.kill();
    p.waitForFinished(10000);
    if (!shown)
        throw AppError(QString(), QStringLiteral("%1 showed no window within 30 s").arg(side.program));
    return ms;
}

bool measure(Display& display, const char* label, const QString& settings, const QString& runtime,
             int rounds) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PHARMACY_SETTINGS"), settings);
    // A lock and runtime folder of its own, apart from a program that runs
    // for real on this account.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    const Side program{QStringLiteral(PHARMACY_PROGRAM), env};
    const Side dialog{QStringLiteral(PHARMACY_BARE_DIALOG), env};
    // Each once first: the files in the page cache for both.
    startUp(display, program);
    startUp(display, dialog);
    std::vector<double> ours, bare, ratios;
    for (int i = 0; i < rounds; ++i) {
        double a, b;
        if (i % 2) {
            a = startUp(display, program);
            b = startUp(display, dialog);
        } else {
            b = startUp(display, dialog);
            a = startUp(display, program);
        }
        ours.push_back(a);
        bare.push_back(b);
        ratios.push_back(a / b);
    }
    const double ratio = bench::median(ratios);
    const bool ok = ratio <= kAim;
    std::printf(
        "%-10s start-up to the log-on window %7.1f ms, the bare dialog %7.1f ms, ratio %.2f (aim <= %.2f): "
        "%s\n",
        label, bench::median(ours), bench::median(bare), ratio, kAim, ok ? "ok" : "MISSED");
    std::printf("%-10s   (program %.1f-%.1f ms, bare dialog %.1f-%.1f ms over %d rounds)\n", label,
                *std::min_element(ours.begin(), ours.end()), *std::max_element(ours.begin(), ours.end()),
                *std::min_element(bare.begin(), bare.end()), *std::max_element(bare.begin(), bare.end()),
                rounds);
    return ok;
}

QString loadAverage() {
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("?");
    return QString::fromLatin1(f.readAll()).section(QLatin1Char(' '), 0, 2);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString pg = bench::postgresArgument(args);
    int rounds = 41;
    if (const int at = int(args.indexOf(QStringLiteral("--rounds"))); at >= 0 && at + 1 < args.size())
        rounds = std::max(1, args.at(at + 1).toInt());
    hospitaldb::registerProcedures();
    bool ok = true;
    try {
        Display display;
        QTemporaryDir dir;
        // The runtime folder a desktop session gives (/run/user/N) is in
        // memory; the program keeps its single-instance lock there.
        const QString shm = QStringLiteral("/dev/shm");
        QTemporaryDir runtimeDir((QFileInfo(shm).isWritable() ? shm : QDir::tempPath()) +
                                 QStringLiteral("/bench-startup-XXXXXX"));
        const QString runtime = runtimeDir.path();
        QFile::setPermissions(runtime,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        std::printf("(medians of %d rounds, the two sides in turns; load average %s)\n", rounds,
                    qPrintable(loadAverage()));
        {
            db::ConnectionSettings s = bench::sqliteSettings(dir.path());
            s.cipherKey = QStringLiteral("BENCHCIPHERKEY");
            s.cipherSeed = 11;
            hospitaldb::create(s, bench::demoHospital(1));
            const QString settings = dir.filePath(QStringLiteral("sqlite.ini"));
            s.save(settings);
            ok = measure(display, "sqlite", settings, runtime, rounds) && ok;
        }
        if (!pg.isEmpty()) {
            bench::onScratchPostgres(
                pg, QString(),
                [&](db::Connection& c) {
                    db::ConnectionSettings s = c.settings();
                    s.cipherKey = QStringLiteral("BENCHCIPHERKEY");
                    s.cipherSeed = 11;
                    const QString settings = dir.filePath(QStringLiteral("postgresql.ini"));
                    s.save(settings);
                    ok = measure(display, "postgresql", settings, runtime, rounds) && ok;
                },
                bench::demoHospital(1));
        } else {
            std::puts("postgresql: skipped (give --pg \"host=... dbname=... user=...\" or PHARMACY_TEST_PG)");
        }
        std::printf("(load average at the end %s)\n", qPrintable(loadAverage()));
    } catch (const AppError& e) {
        std::fprintf(stderr, "bench_startup: %s\n", qPrintable(e.description()));
        return 1;
    }
    return ok ? 0 : 1;
}
