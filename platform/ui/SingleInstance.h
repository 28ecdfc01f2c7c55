#pragma once

#include <QString>
#include <memory>

class QLockFile;

namespace ui {

// Refuses a second copy of the program on the same workstation (for the same
// user session).  The lock is released when the object is destroyed or the
// process ends, so a crashed copy never blocks the next start.
class SingleInstance {
public:
    explicit SingleInstance(const QString& key = QStringLiteral("pharmacy-dispensing"));
    ~SingleInstance();
    // True when this process now holds the lock; false when another holds it.
    bool tryAcquire();
    bool isHeld() const;
    QString lockPath() const { return path_; }

private:
    QString path_;
    std::unique_ptr<QLockFile> lock_;
};

}  // namespace ui
