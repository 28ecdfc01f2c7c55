// The watch on the way to the SQLite database: what makes the path lead
// elsewhere is told at the next question, whatever folder on the way it
// happened to; what happens beside the way is not.

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

#include "platform/db/PathWatch.h"

namespace {

using Change = std::function<bool(const QString& root)>;

bool write(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write("x") == 1;
}

bool rename(const QString& root, const QString& from, const QString& to) {
    return QDir(root).rename(from, to);
}

}  // namespace

Q_DECLARE_METATYPE(Change)

class TestPathWatch : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir;
    // root/hospital/data/pharmacy.db, reached through root/current, a link
    // to root/hospital.
    QString root() const { return dir->path(); }
    QString file() const { return root() + QStringLiteral("/current/data/pharmacy.db"); }

private Q_SLOTS:
    void init() {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir(root()).mkpath(QStringLiteral("hospital/data")));
        QVERIFY(QDir(root()).mkpath(QStringLiteral("old/data")));
        QVERIFY(write(root() + QStringLiteral("/hospital/data/pharmacy.db")));
        QVERIFY(QFile::link(QStringLiteral("hospital"), root() + QStringLiteral("/current")));
    }
    void cleanup() {
        ::chmod(QFile::encodeName(root() + QStringLiteral("/hospital/data")).constData(), 0700);
    }

    void whatHappensOnTheWayIsTold_data() {
        QTest::addColumn<Change>("change");
        QTest::addColumn<bool>("told");
        auto moved = [](const QString& from) {
            return [from](const QString& r) { return rename(r, from, from + QStringLiteral(".away")); };
        };
        QTest::newRow("the data folder moved") << Change(moved(QStringLiteral("hospital/data"))) << true;
        QTest::newRow("a folder above moved") << Change(moved(QStringLiteral("hospital"))) << true;
        QTest::newRow("the file removed") << Change([](const QString& r) {
            return QFile::remove(r + QStringLiteral("/hospital/data/pharmacy.db"));
        }) << true;
        QTest::newRow("the file replaced") << Change([](const QString& r) {
            return write(r + QStringLiteral("/hospital/data/new.db")) &&
                   ::rename(
                       QFile::encodeName(r + QStringLiteral("/hospital/data/new.db")).constData(),
                       QFile::encodeName(r + QStringLiteral("/hospital/data/pharmacy.db")).constData()) == 0;
        }) << true;
        QTest::newRow("the data folder closed") << Change([](const QString& r) {
            return ::chmod(QFile::encodeName(r + QStringLiteral("/hospital/data")).constData(), 0) == 0;
        }) << true;
        QTest::newRow("the link led elsewhere") << Change([](const QString& r) {
            return QFile::remove(r + QStringLiteral("/current")) &&
                   QFile::link(QStringLiteral("old"), r + QStringLiteral("/current"));
        }) << true;
        QTest::newRow("another file of the folder written") << Change([](const QString& r) {
            return write(r + QStringLiteral("/hospital/data/pharmacy.db-journal")) &&
                   QFile::remove(r + QStringLiteral("/hospital/data/pharmacy.db-journal"));
        }) << false;
        QTest::newRow("the file itself written") << Change([](const QString& r) {
            return write(r + QStringLiteral("/hospital/data/pharmacy.db"));
        }) << false;
        QTest::newRow("a folder beside the way moved") << Change(moved(QStringLiteral("old"))) << false;
    }
    void whatHappensOnTheWayIsTold() {
        QFETCH(Change, change);
        QFETCH(bool, told);
        db::PathWatch watch(file());
        QVERIFY(watch.changed());  // the first question is always answered yes
        QVERIFY(!watch.changed());
        QVERIFY(change(root()));
        QCOMPARE(watch.changed(), told);
        // Asked again: yes only while a folder on the way is missing.
        QCOMPARE(watch.changed(), !QFileInfo::exists(QFileInfo(file()).path()));
    }

    // Taken away and made anew: the new folders are watched from then on.
    void aFolderMadeAgainIsWatchedAgain() {
        db::PathWatch watch(file());
        QVERIFY(watch.changed());
        QVERIFY(QDir(root() + QStringLiteral("/hospital")).removeRecursively());
        QVERIFY(watch.changed());
        QVERIFY(watch.changed());  // nothing there to watch: asked again, yes again
        QVERIFY(QDir(root()).mkpath(QStringLiteral("hospital/data")));
        QVERIFY(write(root() + QStringLiteral("/hospital/data/pharmacy.db")));
        QVERIFY(watch.changed());
        QVERIFY(!watch.changed());
        QVERIFY(rename(root(), QStringLiteral("hospital/data"), QStringLiteral("hospital/data.away")));
        QVERIFY(watch.changed());
    }

    // Watches of one folder share the system's watch: one ending leaves the
    // other watching.
    void oneWatchEndingLeavesTheOther() {
        auto first = std::make_unique<db::PathWatch>(file());
        db::PathWatch second(file());
        QVERIFY(first->changed());
        QVERIFY(second.changed());
        first.reset();
        QVERIFY(!second.changed());
        QVERIFY(rename(root(), QStringLiteral("hospital/data"), QStringLiteral("hospital/data.away")));
        QVERIFY(second.changed());
    }
};

QTEST_GUILESS_MAIN(TestPathWatch)

#include "tst_pathwatch.moc"
