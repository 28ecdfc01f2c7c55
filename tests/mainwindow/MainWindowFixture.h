#pragma once

// A new main window, loaded and shown as start-up does, with the shift its
// first activation asks for answered: the first shift.

#include <QtTest>

#include "core/mdlMain.h"
#include "mainwindow/frmPharma.h"
#include "tests/support/TestSupport.h"

namespace mainwindowfixture {

inline frmPharma& openOnFirstShift() {
    testsupport::Modals modals;
    modals.on(QStringLiteral("frmShift"), [](ui::Form& f) {
        testsupport::click(f, QStringLiteral("optFirst"));
        testsupport::click(f, QStringLiteral("cmdOK"));
    });
    auto* w = new frmPharma;
    mdlMain::gMainWindow = w;
    w->Load();
    w->Show();
    [&] { VERIFY_MODALS(modals); }();
    return *w;
}

}  // namespace mainwindowfixture
