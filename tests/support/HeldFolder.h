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
#include <QDir>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QWindow>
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
        // The same, the box saying `words` (a save's, whatever the key met
        // the held files in).
        bool oneWaitOneBox(const QString& words) const {
            return oneWaitOneBox() && boxes.first().prompt == words;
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
    // The same, each box shown as the program shows it and answered by
    // Enter as a pharmacist answers it, who then has the window the box
    // stood over back, as the desktop gives it back.
    static Pressed pressAnsweringBoxes(const std::function<void()>& key) {
        Pressed p;
        const RealMessageBoxes real;
        QTimer hand;
        hand.setInterval(10);
        QObject::connect(&hand, &QTimer::timeout, [&p] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            p.boxes << ui::MsgBoxCall{box->text(), ui::vbOKOnly, box->windowTitle()};
            const QPointer<QWidget> under = box->parentWidget() ? box->parentWidget()->window() : nullptr;
            QTest::keyClick(box, Qt::Key_Return);
            QTimer::singleShot(0, [under] {
                QWidget* modal = QApplication::activeModalWidget();
                if (under && under->isVisible() && !under->isActiveWindow() && (!modal || modal == under)) {
                    under->activateWindow();
                    if (!QTest::qWaitForWindowActive(under))
                        qWarning("the window under the box stays inactive");
                }
            });
        });
        hand.start();
        QElapsedTimer took;
        took.start();
        key();
        for (int i = 0; i < 6; ++i) QCoreApplication::processEvents();
        p.ms = took.elapsed();
        hand.stop();
        QTest::qWait(50);
        return p;
    }
    // Alt+`key` as the system hands a key typed to the window that has the
    // keyboard: a window left without it takes none.
    static void altKey(int key) {
        QWindow* window = QGuiApplication::focusWindow();
        if (!window) {
            qWarning("no window has the keyboard");
            return;
        }
        QTest::keyClick(window, Qt::Key(key), Qt::AltModifier);
        for (int i = 0; i < 6; ++i) QCoreApplication::processEvents();
    }
    // The words of a save's box while a HeldFolder holds the folder (a
    // program of this process, which the system does not tell apart).
    static QString saveRefused(const TestDatabase& database) {
        return QStringLiteral(
                   "Another workstation is holding the hospital's files in the data folder %1: a program "
                   "this computer cannot see (one on another computer that uses the folder).  Nothing of "
                   "this save was kept; save it again in a moment.  If it keeps holding them, ending or "
                   "restarting that program frees the others.")
            .arg(QDir::toNativeSeparators(QDir(database.settings().dataFolder).absolutePath()));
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
