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
//        [--program PATH --settings FILE]   (another build, on the hospital FILE names)
// Needs an X display (DISPLAY), best one of its own with a plain window
// manager and nothing else running, such as Xvfb with openbox.  The program
// starts on the demo hospital (made in a temporary folder, and on
// PostgreSQL in a database of its own, dropped at the end).

#include <poll.h>
#include <xcb/damage.h>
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
#include <optional>
#include <vector>

#include "bench/BenchSupport.h"
#include "hospitaldb/Database.h"
#include "platform/base/AppError.h"
#include "platform/db/Connection.h"

namespace {

constexpr double kAim = 1.3;

// The display's root window, watched for the windows put on it, and the
// first of them watched (DAMAGE) for the first drawing into it.
class Display {
public:
    Display() {
        x_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(x_))
            throw AppError(QString(), QStringLiteral("no X display (set DISPLAY)"));
        root_ = xcb_setup_roots_iterator(xcb_get_setup(x_)).data->root;
        const xcb_query_extension_reply_t* damage = xcb_get_extension_data(x_, &xcb_damage_id);
        if (!damage || !damage->present)
            throw AppError(QString(), QStringLiteral("the X display has no DAMAGE extension"));
        damageEvent_ = damage->first_event + XCB_DAMAGE_NOTIFY;
        std::free(xcb_damage_query_version_reply(
            x_, xcb_damage_query_version(x_, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION), nullptr));
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(x_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(x_);
    }
    ~Display() { xcb_disconnect(x_); }
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // Forgets what happened so far (the windows of the side before).
    void drain() {
        xcb_flush(x_);
        while (xcb_generic_event_t* e = xcb_poll_for_event(x_)) std::free(e);
        if (damage_) xcb_damage_destroy(x_, damage_);
        damage_ = 0;
        xcb_flush(x_);
    }

    // Waits (at most `ms` from `t`'s start) for the first top-level window
    // to be mapped and then drawn into; the two times (ms since `t`
    // started), or nothing when that did not happen in time.  The window is
    // the one the window manager takes in (or, without one, the one mapped
    // on the root).
    struct Shown {
        double mapped = -1;
        double drawn = -1;
        QString title;  // of the window drawn
    };
    std::optional<Shown> waitForDrawn(const QElapsedTimer& t, int ms) {
        Shown shown;
        for (;;) {
            while (xcb_generic_event_t* e = xcb_poll_for_event(x_)) {
                const double now = t.nsecsElapsed() / 1e6;
                const int type = e->response_type & 0x7f;
                if (type == XCB_REPARENT_NOTIFY) {
                    const auto* r = reinterpret_cast<xcb_reparent_notify_event_t*>(e);
                    if (!damage_ && r->parent != root_) watch(r->window);
                } else if (type == XCB_MAP_NOTIFY) {
                    const auto* m = reinterpret_cast<xcb_map_notify_event_t*>(e);
                    if (!m->override_redirect && shown.mapped < 0) {
                        shown.mapped = now;
                        if (!damage_) watch(m->window);
                    }
                } else if (type == damageEvent_ && shown.mapped >= 0 && shown.drawn < 0) {
                    shown.drawn = now;
                    shown.title = title(reinterpret_cast<xcb_damage_notify_event_t*>(e)->drawable);
                }
                std::free(e);
                if (shown.drawn >= 0) return shown;
            }
            const int left = ms - int(t.elapsed());
            if (left <= 0 || xcb_connection_has_error(x_)) return std::nullopt;
            pollfd p{xcb_get_file_descriptor(x_), POLLIN, 0};
            ::poll(&p, 1, left);
        }
    }

private:
    QString title(xcb_window_t window) {
        xcb_get_property_reply_t* r = xcb_get_property_reply(
            x_, xcb_get_property(x_, 0, window, XCB_ATOM_WM_NAME, XCB_ATOM_ANY, 0, 256), nullptr);
        QString text;
        if (r)
            text = QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(r)),
                                     xcb_get_property_value_length(r));
        std::free(r);
        return text;
    }
    void watch(xcb_window_t window) {
        damage_ = xcb_generate_id(x_);
        xcb_damage_create(x_, damage_, window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
        xcb_flush(x_);
    }

    xcb_connection_t* x_;
    xcb_window_t root_ = 0;
    uint8_t damageEvent_ = 0;
    xcb_damage_damage_t damage_ = 0;
};

struct Side {
    QString program;
    QProcessEnvironment env;
};

// The start of `side` to its first window mapped and drawn.
Display::Shown startUp(Display& display, const Side& side) {
    display.drain();
    QProcess p;
    p.setProcessEnvironment(side.env);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    p.start(side.program, {});
    const std::optional<Display::Shown> shown = display.waitForDrawn(t, 30000);
    p.kill();
    p.waitForFinished(10000);
    if (!shown)
        throw AppError(QString(), QStringLiteral("%1 showed no window within 30 s").arg(side.program));
    return *shown;
}

bool measure(Display& display, const char* label, const QString& programPath, const QString& settings,
             const QString& runtime, int rounds) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PHARMACY_SETTINGS"), settings);
    // A lock and runtime folder of its own, apart from a program that runs
    // for real on this account.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    const Side program{programPath, env};
    const Side dialog{QStringLiteral(PHARMACY_BARE_DIALOG), env};
    // Each once first: the files in the page cache for both, and the window
    // each shows first is the log-on.
    for (const Side* side : {&program, &dialog}) {
        const QString title = startUp(display, *side).title;
        if (title != QLatin1String("Log On - Pharmacy Dispensing"))
            throw AppError(
                QString(),
                QStringLiteral("%1 showed \"%2\" first, not the log-on window").arg(side->program, title));
    }
    std::vector<double> ours, bare, ratios, oursMapped, bareMapped, mappedRatios;
    for (int i = 0; i < rounds; ++i) {
        Display::Shown a, b;
        if (i % 2) {
            a = startUp(display, program);
            b = startUp(display, dialog);
        } else {
            b = startUp(display, dialog);
            a = startUp(display, program);
        }
        ours.push_back(a.drawn);
        bare.push_back(b.drawn);
        ratios.push_back(a.drawn / b.drawn);
        oursMapped.push_back(a.mapped);
        bareMapped.push_back(b.mapped);
        mappedRatios.push_back(a.mapped / b.mapped);
    }
    const double ratio = bench::median(ratios);
    const bool ok = ratio <= kAim;
    std::printf(
        "%-10s start-up to the log-on window drawn %7.1f ms, the bare dialog %7.1f ms, ratio %.2f (aim <= "
        "%.2f): "
        "%s\n",
        label, bench::median(ours), bench::median(bare), ratio, kAim, ok ? "ok" : "MISSED");
    std::printf("%-10s   (to the window mapped: %.1f ms, the bare dialog %.1f ms, ratio %.2f)\n", label,
                bench::median(oursMapped), bench::median(bareMapped), bench::median(mappedRatios));
    std::printf("%-10s   (drawn: program %.1f-%.1f ms, bare dialog %.1f-%.1f ms over %d rounds)\n", label,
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
    // Another build of the program (an earlier one, say) may be timed
    // instead, on a hospital of its own schema version (--settings: the
    // settings file of one, instead of the demo hospitals made here).
    QString programPath = QStringLiteral(PHARMACY_PROGRAM);
    if (const int at = int(args.indexOf(QStringLiteral("--program"))); at >= 0 && at + 1 < args.size())
        programPath = args.at(at + 1);
    QString given;
    if (const int at = int(args.indexOf(QStringLiteral("--settings"))); at >= 0 && at + 1 < args.size())
        given = args.at(at + 1);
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
        if (!given.isEmpty()) {
            const bool sqlite = db::ConnectionSettings::load(given).backend == db::Backend::SQLite;
            ok = measure(display, sqlite ? "sqlite" : "postgresql", programPath, given, runtime, rounds);
            std::printf("(load average at the end %s)\n", qPrintable(loadAverage()));
            return ok ? 0 : 1;
        }
        {
            db::ConnectionSettings s = bench::sqliteSettings(dir.path());
            s.cipherKey = bench::kCipherKey;
            s.cipherSeed = bench::kCipherSeed;
            hospitaldb::create(s, bench::demoHospital(1));
            const QString settings = dir.filePath(QStringLiteral("sqlite.ini"));
            s.save(settings);
            ok = measure(display, "sqlite", programPath, settings, runtime, rounds) && ok;
        }
        if (!pg.isEmpty()) {
            bench::onScratchPostgres(
                pg, QString(),
                [&](db::Connection& c) {
                    db::ConnectionSettings s = c.settings();
                    s.cipherKey = bench::kCipherKey;
                    s.cipherSeed = bench::kCipherSeed;
                    const QString settings = dir.filePath(QStringLiteral("postgresql.ini"));
                    s.save(settings);
                    ok = measure(display, "postgresql", programPath, settings, runtime, rounds) && ok;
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
