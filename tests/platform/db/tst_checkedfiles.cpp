// The record beside the files of a SQLite data folder in which the programs
// on the folder note the files they found whole: a save reads what the
// others noted and notes what it wrote through one opening of the record,
// and lets go of it as it ends, so that the next save reads and notes the
// record at its path, whatever was done to the one before.

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include "platform/db/CheckedFiles.h"
#include "platform/db/Connection.h"
#include "tests/platform/db/FolderProgram.h"
#include "tests/platform/db/OtherProgram.h"
#include "tests/support/StorageFaults.h"
#include "tests/support/TestSupport.h"

using testsupport::OtherProgram;
using testsupport::TestDatabase;

namespace {

// How many times the file at `path` is opened, by any process, from the
// making of the count on.
class Openings {
public:
    explicit Openings(const QString& path) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        // Its closings too: the system tells two openings in a row, with
        // nothing told between them, as one.
        if (fd_ >= 0 && ::inotify_add_watch(fd_, QFile::encodeName(path).constData(), IN_OPEN | IN_CLOSE) < 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~Openings() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool watching() const { return fd_ >= 0; }
    // The openings told since the last call.
    int take() {
        int count = 0;
        alignas(inotify_event) char events[4096];
        for (ssize_t n; (n = ::read(fd_, events, sizeof events)) > 0;)
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                count += (event->mask & IN_OPEN) ? 1 : 0;
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        return count;
    }

private:
    int fd_;
};

// Whether this process has the file at `path` open.
bool holdsOpen(const QString& path) {
    struct stat file {};
    if (::stat(QFile::encodeName(path).constData(), &file) != 0) return false;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : fds.entryList(QDir::Files | QDir::System)) {
        struct stat open {};
        if (::stat(QFile::encodeName(fds.filePath(fd)).constData(), &open) == 0 && open.st_dev == file.st_dev &&
            open.st_ino == file.st_ino)
            return true;
    }
    return false;
}

}  // namespace

class TestCheckedFiles : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> tdb;

private Q_SLOTS:
    void initTestCase() { tdb = std::make_unique<TestDatabase>(db::Backend::SQLite); }
    void cleanupTestCase() { tdb.reset(); }

    // The program saves after another program on the folder saved: it
    // takes the other's files as noted and notes its own for the other
    // (neither checks a file again), opening the record once for its whole
    // save; when the save ends it no longer holds the record open.  With
    // the record removed before the other program's save, the other checks
    // what the program wrote (nothing tells it was whole) and makes the
    // record anew; the program's next save reads and notes that one, not
    // the one removed, so that the other takes its next save as noted.
    void aSaveReadsAndNotesTheRecordThroughOneOpening_data() {
        QTest::addColumn<bool>("removed");
        QTest::addColumn<int>("otherChecked");  // files the other program checked again, in the end
        QTest::newRow("the record kept") << false << 0;
        QTest::newRow("the record removed between the saves") << true << 1;
    }
    void aSaveReadsAndNotesTheRecordThroughOneOpening() {
        QFETCH(bool, removed);
        QFETCH(int, otherChecked);
        QTemporaryDir root;
        const QString data = root.filePath(QStringLiteral("data"));
        QVERIFY(testsupport::storage::copyDataFiles(tdb->settings().dataFolder, data));
        const QString record = QDir(data).filePath(db::kCheckedFilesName);
        const auto program = testsupport::checkedProgram(*tdb, data);
        QVERIFY(program);
        OtherProgram other(data, true);
        QCOMPARE(other.line(), QStringLiteral("READY"));
        const auto save = [&](const char* key) { testsupport::saveSwitch(*program, key); };
        save("a1");
        QVERIFY(QFile::exists(record));
        QVERIFY(!holdsOpen(record));
        if (removed) QVERIFY(QFile::remove(record));
        QCOMPARE(other.ask(QStringLiteral("save b1")), QStringLiteral("SAVED %1").arg(otherChecked));
        const int checked = program->filesCheckedAgain();
        Openings openings(record);
        QVERIFY(openings.watching());
        save("a2");
        QCOMPARE(openings.take(), 1);
        QCOMPARE(program->filesCheckedAgain(), checked);
        QVERIFY(!holdsOpen(record));
        QCOMPARE(other.ask(QStringLiteral("save b2")), QStringLiteral("SAVED %1").arg(otherChecked));
    }
};

QTEST_GUILESS_MAIN(TestCheckedFiles)
#include "tst_checkedfiles.moc"
