#pragma once

#include <QApplication>

namespace ui {

// The hourglass pointer while a window reads or saves; the normal pointer
// comes back when the guard goes, also when the work fails.
// The normal pointer again, whatever hourglass an opener showed before the
// window it opened came up.
inline void DefaultPointer() {
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

class Hourglass {
public:
    Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Hourglass() { QApplication::restoreOverrideCursor(); }
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;
};

}  // namespace ui
