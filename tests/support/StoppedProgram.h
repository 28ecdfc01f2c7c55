#pragma once

// Another program on a SQLite data folder, in a process of its own, stopped
// (a debugger, Ctrl+Z, a computer frozen on a network share) in its COMMIT:
// it holds every file of the folder for itself, so that a screen's reads
// wait for it as its saves do, and the box that tells of the wait names it
// by what the system shows of it.  While one lives, the program's bound of
// a wait for another program is HeldFolder::kBoundMs.  The tests that use
// it define PHARMACY_OTHER_PROCESS (tests/platform/db/other_process.cpp).

#include <signal.h>

#include <QDir>
#include <QFile>
#include <QTest>
#include <memory>

#include "platform/db/Connection.h"
#include "tests/platform/db/OtherProgram.h"
#include "tests/support/HeldFolder.h"
#include "tests/support/TestSupport.h"

namespace testsupport {

class StoppedProgram {
public:
    explicit StoppedProgram(const TestDatabase& database)
        : folder_(QDir(database.settings().dataFolder).absolutePath()),
          other_(std::make_unique<OtherProgram>(QStringLiteral("exclusive"), folder_)) {
        db::Connection::setFolderWaitMs(HeldFolder::kBoundMs);
        if (other_->line() != QLatin1String("HOLDING")) return;
        ::kill(pid_t(other_->pid()), SIGSTOP);
        holding_ = QTest::qWaitFor([this] { return stopped(); }, 5000);
    }
    ~StoppedProgram() {
        letGo();
        db::Connection::setFolderWaitMs(30000);
    }
    StoppedProgram(const StoppedProgram&) = delete;
    StoppedProgram& operator=(const StoppedProgram&) = delete;

    // Whether it holds the folder, stopped.
    bool holding() const { return holding_; }

    // It goes on, its save undone, and ends: the folder is free.
    void letGo() {
        if (!other_) return;
        if (other_->pid() > 0) ::kill(pid_t(other_->pid()), SIGCONT);
        other_->tell(QStringLiteral("rollback"));
        other_->line();
        other_.reset();
        holding_ = false;
    }

    // The box a save meets meanwhile, word for word: the folder, the
    // program that holds it, that it is stopped, that nothing of the save
    // was kept and what frees the others.
    QString saveRefused() const {
        return QStringLiteral(
                   "Another workstation is holding the hospital's files in the data folder %1: other_process "
                   "on this computer (process %2); it is stopped.  Nothing of this save was kept; save it "
                   "again in a moment.  If it keeps holding them, ending or restarting that program frees "
                   "the others.")
            .arg(QDir::toNativeSeparators(folder_))
            .arg(pid_);
    }

private:
    bool stopped() {
        pid_ = other_->pid();
        QFile f(QStringLiteral("/proc/%1/stat").arg(pid_));
        if (!f.open(QIODevice::ReadOnly)) return false;
        const QByteArray stat = f.readAll();
        return stat.mid(stat.lastIndexOf(')') + 2, 1) == "T";
    }

    QString folder_;
    std::unique_ptr<OtherProgram> other_;
    qint64 pid_ = 0;
    bool holding_ = false;
};

// `key` pressed while another program holds the folder: stopped in its
// COMMIT (a StoppedProgram), or, given its `write`, stopped in its writes
// (a HeldFolder); each box answered by Enter (pressAnsweringBoxes).  It lets
// go afterwards.  `refused`: the words of a save's box meanwhile.
inline HeldFolder::Pressed pressWhileHeld(const TestDatabase& database, const std::function<void()>& key,
                                          QString* refused, const QString& write = QString(),
                                          const db::Params& params = {}) {
    if (!write.isEmpty()) {
        const HeldFolder held(database, write, params);
        *refused = HeldFolder::saveRefused(database);
        return HeldFolder::pressAnsweringBoxes(key);
    }
    StoppedProgram other(database);
    if (!other.holding()) {
        qWarning("the other program did not stop holding the folder");
        return {};
    }
    *refused = other.saveRefused();
    return HeldFolder::pressAnsweringBoxes(key);
}

}  // namespace testsupport
