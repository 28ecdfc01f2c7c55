#pragma once

// The main window as the start-up opens it, for the tests of its screens.

#include <functional>

#include "core/mdlMain.h"
#include "mainwindow/frmPharma.h"
#include "tests/support/TestSupport.h"

namespace mainwindowfixture {

// A new main window, loaded and shown as the start-up does: the first
// shift is chosen when the first activation asks for it, and the idle
// lock's timer is stopped so that only a test ticks it.  `beforeLoad` runs
// once the window exists, before it loads.
inline frmPharma& openMainWindow(const std::function<void()>& beforeLoad = {}) {
    testsupport::Modals modals;
    modals.on(QStringLiteral("frmShift"), [](ui::Form& f) {
        testsupport::click(f, QStringLiteral("optFirst"));
        // One client names the checker of the shift as well.
        if (mdlMain::gClientName == QLatin1String("XEF"))
            testsupport::typeInto(f, QStringLiteral("txtCheckerID"), QStringLiteral("1002"));
        testsupport::click(f, QStringLiteral("cmdOK"));
    });
    auto* w = new frmPharma;
    mdlMain::gMainWindow = w;
    if (beforeLoad) beforeLoad();
    w->Load();
    w->Show();
    // A shift dialog that was not answered fails the test that opened the
    // window.
    [&] { VERIFY_MODALS(modals); }();
    w->TimerAutoLock->stop();
    return *w;
}

}  // namespace mainwindowfixture
