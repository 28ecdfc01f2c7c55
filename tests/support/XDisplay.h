#pragma once

// The tests that look at windows on a real X display (what the offscreen
// platform cannot show: a desktop's stacking, its keyboard focus) run on the
// display PHARMACY_TEST_X_DISPLAY names, which the test scripts start (a
// virtual X server with a window manager: scripts/test-server.sh).

#include <QByteArray>
#include <QtGlobal>
#include <cstdio>

namespace testsupport {

// Points the application about to be made at the tests' X display.  False,
// having said why, when none is named: the test then fails, since a test
// that does not run proves nothing.
inline bool useTestXDisplay() {
    const QByteArray display = qgetenv("PHARMACY_TEST_X_DISPLAY");
    if (display.isEmpty()) {
        std::fputs("FAIL: no X display named in PHARMACY_TEST_X_DISPLAY (scripts/test.sh starts one; "
                   "so does \"source scripts/test-server.sh\" before ctest)\n",
                   stderr);
        return false;
    }
    qputenv("DISPLAY", display);
    qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}

}  // namespace testsupport
