/*
 * Keeps the program to one running copy through a lock file in the user's runtime folder, or in
 * the temporary folder where the platform names none.
 */
#include "platform/ui/SingleInstance.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

namespace ui {

SingleInstance::SingleInstance(const QString& key) {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty()) dir = QDir::tempPath();
    path_ = QDir(dir).absoluteFilePath(key + QStringLiteral(".lock"));
    lock_ = std::make_unique<QLockFile>(path_);
    lock_->setStaleLockTime(0);  // only a dead owner makes the lock stale
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::tryAcquire() {
    // QLockFile is not recursive, so a repeated call is answered here.
    if (lock_->isLocked()) return true;
    return lock_->tryLock(0);
}

bool SingleInstance::isHeld() const { return lock_->isLocked(); }

}  // namespace ui
