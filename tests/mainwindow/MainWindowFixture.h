#pragma once

// What the tests of the main window share: a new main window opened as
// start-up opens it.

#include <QTest>
#include <functional>

#include "core/mdlMain.h"
#include "mainwindow/frmPharma.h"
#include "tests/support/TestSupport.h"

namespace mainwindowfixture {

// A new main window, loaded and shown as start-up does (the first shift is
// chosen when its first activation asks), its idle timer stopped so that
// only the test ticks it.  `beforeLoad` runs between its creation and its
// load.  A window the first activation showed besides fails the test.
inline frmPharma& openMainWindow(const std::function<void()>& beforeLoad = {}) {
    testsupport::Modals modals;
    modals.on(QStringLiteral("frmShift"), [](ui::Form& f) {
        testsupport::click(f, QStringLiteral("optFirst"));
        testsupport::click(f, QStringLiteral("cmdOK"));
    });
    auto* w = new frmPharma;
    mdlMain::gMainWindow = w;
    if (beforeLoad) beforeLoad();
    w->Load();
    w->Show();
    QTest::qVerify(modals.ok(), "modals.ok()", qPrintable(modals.report()), __FILE__, __LINE__);
    w->TimerAutoLock->stop();
    return *w;
}

}  // namespace mainwindowfixture
