#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace mainwindow {

// The command of a Reports menu entry (and of Others > Verification) that
// opens a report dialog, as the entry prepares it; empty for any other
// entry.
std::function<void()> reportDialogCommand(const QString& entry);

// Every entry reportDialogCommand answers for.
QStringList reportDialogEntries();

}  // namespace mainwindow
