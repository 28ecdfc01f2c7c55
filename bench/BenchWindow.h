#pragma once

// The application a bench of a save or a list runs in.  Apart from
// BenchSupport.h: the X11 names that Qt's GUI headers declare would meet
// those of the benches that watch an X display themselves.

#include <QApplication>
#include <QCoreApplication>
#include <QStringList>
#include <QWidget>
#include <memory>

#include "platform/base/LocalZone.h"

namespace bench {

// The program calls its database from the thread of its windows, where
// every call that may wait for a server goes through the bounded wait
// (db::ServerWait: the call's end kept, the windows repainting while it
// lasts).  A bench of a save or a list runs so too: its work is done on the
// thread of a QApplication that shows a window (on the offscreen platform
// unless QT_QPA_PLATFORM names another), as the program's windows do it.
class WindowApplication {
public:
    WindowApplication(int& argc, char** argv) {
        vb::readLocalZoneOnce();  // as the program's main() does
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        app_ = std::make_unique<QApplication>(argc, argv);
        window_ = std::make_unique<QWidget>();
        window_->resize(320, 200);
        window_->show();
        QCoreApplication::processEvents();
    }
    WindowApplication(const WindowApplication&) = delete;
    WindowApplication& operator=(const WindowApplication&) = delete;
    QStringList arguments() const { return QCoreApplication::arguments(); }

private:
    std::unique_ptr<QApplication> app_;
    std::unique_ptr<QWidget> window_;
};

}  // namespace bench
