#pragma once

#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

namespace db {

// Tells, for the price of one system call, whether anything happened on the
// way to a file since it was last asked: the file or a folder above it
// renamed, removed, replaced or given other rights (also where a link on
// the way leads), or a file system mounted or unmounted.  While nothing
// happened the path still leads where it led when it was last looked at, so
// the caller may leave it alone; after a change the caller looks once
// itself.  The kernel records a change before the call that made it
// returns, so a change made before changed() is asked is always seen.
//
// Where the system cannot watch (no inotify left, a folder that may not be
// read, a folder on the way missing) changed() answers true every time.
// Watches of one program share one inotify instance; any thread may ask.
class PathWatch {
public:
    explicit PathWatch(const QString& file);
    ~PathWatch();
    PathWatch(const PathWatch&) = delete;
    PathWatch& operator=(const PathWatch&) = delete;

    // True the first time and whenever something happened on the way since
    // the last call; the watch is then set again on what is there now.
    bool changed();

private:
    friend class PathWatchHub;
    // Sets the watches on what is there now; false when one could not be set.
    bool arm();

    QString file_;
    // Each folder on the way (the path as given, and where its links lead)
    // as its watch and the name of the next step in it.
    std::vector<std::pair<int, QByteArray>> watches_;
    bool dirty_ = true;
};

}  // namespace db
