#pragma once

// Another program holding a SQLite data folder, stopped in its save, for
// the tests of what one key of a screen costs meanwhile: how long the
// screen waited and which boxes it showed.  Stopped in its COMMIT, it has
// every file for itself (nothing of another program is read or written);
// stopped in its writes, it has claimed the next number of a series, which
// the files still show as the next to others' reads until it commits.
// While one lives, the program's bound of a wait for another program is
// kBoundMs.

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>
#include <functional>
#include <memory>

#include "platform/db/Connection.h"
#include "platform/ui/MsgBox.h"
#include "tests/support/TestSupport.h"

namespace testsupport {

// A save's claim of the next number of a series of Inventory.tbPharmaCounter
// (its name the value).
inline const QString kClaimNextNumber = QStringLiteral(
    "UPDATE Inventory.tbPharmaCounter SET CounterValue = CounterValue + 1 WHERE CounterName = ?");

class HeldFolder {
public:
    static constexpr int kBoundMs = 3000;

    // In its COMMIT; given its `write` (a series' next number claimed), in
    // its writes.
    explicit HeldFolder(const TestDatabase& database, const QString& write = QString(),
                        const db::Params& params = {})
        : other_(anotherWorkstation(database)) {
        db::Connection::setFolderWaitMs(kBoundMs);
        if (write.isEmpty()) {
            other_->execute(QStringLiteral("BEGIN EXCLUSIVE"));
            return;
        }
        other_->execute(QStringLiteral("BEGIN IMMEDIATE"));
        other_->execute(write, params);
    }
    // The other program goes on (its save undone): the folder is free.
    ~HeldFolder() {
        other_->execute(QStringLiteral("ROLLBACK"));
        db::Connection::setFolderWaitMs(30000);
    }
    HeldFolder(const HeldFolder&) = delete;
    HeldFolder& operator=(const HeldFolder&) = delete;

    // What one key (or click) came to: the boxes it showed, each answered
    // OK, and how long it took until the screen was the pharmacist's again.
    struct Pressed {
        QList<ui::MsgBoxCall> boxes;
        qint64 ms = 0;
        QString report() const {
            QStringList words;
            for (const ui::MsgBoxCall& b : boxes) words << b.prompt;
            return QStringLiteral("%1 ms, %2 box(es): %3")
                .arg(ms)
                .arg(boxes.size())
                .arg(words.join(QStringLiteral(" | ")));
        }
        // One wait of the bound (not one for a read before the save, or
        // for the number after it, as well) and one box, which says that
        // another program holds the files.
        bool oneWaitOneBox() const {
            return boxes.size() == 1 &&
                   boxes.first().prompt.startsWith(
                       QStringLiteral("Another workstation is holding the hospital's files in the data "
                                      "folder ")) &&
                   ms >= kBoundMs && ms < 2 * kBoundMs - 500;
        }
    };
    // `key` pressed while another program holds the folder as
    // HeldFolder(database, write, params) does; it lets go afterwards.
    static Pressed pressWhileHeld(const TestDatabase& database, const std::function<void()>& key,
                                  const QString& write = QString(), const db::Params& params = {}) {
        const HeldFolder held(database, write, params);
        return press(key);
    }
    // A command as a pharmacist gives it: Alt+`altKey` where the focus is,
    // or (no key) a click on `button`.
    static std::function<void()> command(int altKey, QAbstractButton* button) {
        return [altKey, button = QPointer<QAbstractButton>(button)] {
            if (altKey)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key(altKey), Qt::AltModifier);
            else if (button)
                QTest::mouseClick(button, Qt::LeftButton);
        };
    }
    static Pressed press(const std::function<void()>& key) {
        Pressed p;
        ui::setMsgBoxHandler([&p](const ui::MsgBoxCall& call) {
            p.boxes << call;
            return ui::vbOK;
        });
        const auto answered = qScopeGuard([] { failOnUnansweredBoxes(); });
        QElapsedTimer took;
        took.start();
        key();
        for (int i = 0; i < 6; ++i) QCoreApplication::processEvents();
        p.ms = took.elapsed();
        return p;
    }

private:
    std::unique_ptr<db::Connection> other_;
};

}  // namespace testsupport
