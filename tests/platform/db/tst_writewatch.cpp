// The watch on the files of a SQLite data folder finds every process that
// holds one of them mapped into memory for writing, whether the system names
// the processes that open the files (root) or not (any other user), while
// the look at every process is made by the watch's own thread, not where a
// save asks; and tells the writes of other processes when asked for, without
// its thread waking for each of them.

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>
#include <vector>

#include "platform/db/WriteWatch.h"
#include "tests/platform/db/OtherProgram.h"

using testsupport::OtherProgram;

namespace {

// A file of two pages at `path`.
bool fill(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(QByteArray(8192, 'x')) == 8192;
}

}  // namespace

class TestWriteWatch : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A stray process opens the file for writing and maps it: before the
    // watch began, after the watch's thread looked at every process for its
    // opening (it held the file open, not yet mapped), or before that look
    // was taken.  It is found mapped, by a look at the few processes the
    // watch knows of, for as long as it holds the map.
    void aProcessMappingTheFileIsFound_data() {
        QTest::addColumn<bool>("openersNamed");
        QTest::addColumn<QString>("when");
        for (const bool named : {true, false}) {
            const char* who = named ? "openers named" : "openers not named";
            QTest::addRow("%s, mapped before the watch", who) << named << QStringLiteral("before");
            QTest::addRow("%s, mapped after the look for its opening", who)
                << named << QStringLiteral("after");
            QTest::addRow("%s, mapped before the look was taken", who) << named << QStringLiteral("at once");
        }
    }
    void aProcessMappingTheFileIsFound() {
        QFETCH(bool, openersNamed);
        QFETCH(QString, when);
        db::WriteWatch::nameNoOpener(!openersNamed);
        const auto named = qScopeGuard([] { db::WriteWatch::nameNoOpener(false); });
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("Station.db"));
        QVERIFY(fill(file));
        std::optional<OtherProgram> stray;
        const auto open = [&] {
            stray.emplace(QStringList{QStringLiteral("open"), file});
            QCOMPARE(stray->line(), QStringLiteral("OPENED"));
        };
        const auto map = [&] { QCOMPARE(stray->ask(QStringLiteral("map")), QStringLiteral("MAPPED")); };
        std::unique_ptr<db::WriteWatch> watch;
        if (when == QLatin1String("before")) {
            open();
            map();
            watch = std::make_unique<db::WriteWatch>(QStringList{file});
        } else {
            watch = std::make_unique<db::WriteWatch>(QStringList{file});
            // The first look at every process made: the opening is the
            // watch's to tell.
            watch->awaitLooks();
            QVERIFY(!watch->mappedByOthers().contains(true));
            open();
            if (when == QLatin1String("after")) watch->awaitLooks();
            map();
        }
        QVERIFY(watch->takeOpened());
        QCOMPARE(watch->mappedByOthers(), QList<bool>{true});
        // Where the system tells who opens the files, the look was at the
        // processes it knows of.
        if (watch->usable()) QVERIFY(watch->lastLookedAt() >= 1);
        // Held mapped: found at every save.
        QCOMPARE(watch->mappedByOthers(), QList<bool>{true});
        QVERIFY(stray->quit());
        QCOMPARE(stray->process().exitCode(), 0);
        QCOMPARE(watch->mappedByOthers(), QList<bool>{false});
        QVERIFY(watch->takeLetGo().value(0) > 0 || !watch->usable());
    }

    // Processes opening the file one after another, told without their
    // processes: the looks at every process they ask for run on the watch's
    // thread as they come, and a save that follows looks at each of them
    // (none holds the file mapped yet), having waited for the looks its
    // openings asked for.
    void everyProcessThatOpenedTheFileIsLookedAt() {
        constexpr int kOpeners = 8;
        db::WriteWatch::nameNoOpener(true);
        const auto named = qScopeGuard([] { db::WriteWatch::nameNoOpener(false); });
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("Station.db"));
        QVERIFY(fill(file));
        db::WriteWatch watch(QStringList{file});
        if (!watch.usable()) QSKIP("no watch on the files here: every process is looked at by a save");
        std::vector<std::unique_ptr<OtherProgram>> strays;
        for (int i = 0; i < kOpeners; ++i)
            strays.push_back(std::make_unique<OtherProgram>(QStringList{QStringLiteral("open"), file}));
        for (auto& p : strays) QCOMPARE(p->line(), QStringLiteral("OPENED"));
        QVERIFY(watch.takeOpened());
        QCOMPARE(watch.mappedByOthers(), QList<bool>{false});
        QCOMPARE(watch.lastLookedAt(), kOpeners);
    }

    // Another process's writes to the file are told when they are asked
    // for, however many it made since the last time, without waking the
    // watch's thread: every save of every program on a folder writes its
    // files page by page, and a thread woken at each write makes each of
    // them wait for it.  Its letting go of the file wakes the thread, and
    // is told once.
    void writesAreToldWhenAskedForWithoutWakingTheWatch() {
        // More than the system keeps apart in a queue (16384 events by
        // default): its writes are added to one another.
        constexpr int kWrites = 20000;
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("Station.db"));
        QVERIFY(fill(file));
        // Opened before the watch began: nothing but its writes is told.
        OtherProgram stray(QStringList{QStringLiteral("open"), file});
        QCOMPARE(stray.line(), QStringLiteral("OPENED"));
        db::WriteWatch watch(QStringList{file});
        if (!watch.usable()) QSKIP("no watch on the files here: every file counts as written by others");
        watch.awaitLooks();
        watch.forget();
        QCOMPARE(watch.othersWrote(), QList<bool>{false});
        QCOMPARE(stray.ask(QStringLiteral("write %1").arg(kWrites)), QStringLiteral("WROTE"));
        QCOMPARE(watch.othersWrote(), QList<bool>{true});
        QCOMPARE(watch.othersWrote(), QList<bool>{false});
        QCOMPARE(watch.timesWoken(), 0);
        // Had the writes overflowed the queue, a letting go would be told
        // for every file, as for anything that cannot be told apart.
        QCOMPARE(watch.takeLetGo(), QList<int>{0});
        QVERIFY(stray.quit());
        QTRY_VERIFY(watch.timesWoken() > 0);
        QCOMPARE(watch.takeLetGo(), QList<int>{1});
        QCOMPARE(watch.othersWrote(), QList<bool>{false});
    }
};

QTEST_GUILESS_MAIN(TestWriteWatch)
#include "tst_writewatch.moc"
