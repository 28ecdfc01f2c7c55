#include "platform/ui/ServerWaitView.h"

#include <QApplication>
#include <QPointer>
#include <QStatusBar>
#include <QWidget>

#include "platform/db/ServerWait.h"

namespace ui {

namespace {

QList<QPointer<QStatusBar>>& toldBars() {
    static QList<QPointer<QStatusBar>> bars;
    return bars;
}

void indicate(bool waiting) {
    if (waiting) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const QString& text = db::ServerWait::awaited() == db::ServerWait::Awaited::OtherProgram
                                  ? kFolderWaitText
                                  : kServerWaitText;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible()) continue;
            for (QStatusBar* bar : w->findChildren<QStatusBar*>()) {
                if (!bar->isVisible()) continue;
                bar->showMessage(text);
                toldBars() << bar;
            }
        }
        return;
    }
    for (const QPointer<QStatusBar>& bar : std::as_const(toldBars()))
        if (bar && (bar->currentMessage() == kServerWaitText || bar->currentMessage() == kFolderWaitText))
            bar->clearMessage();
    toldBars().clear();
    QApplication::restoreOverrideCursor();
}

}  // namespace

void showServerWaits() {
    db::ServerWait::setIndicator(indicate);
}

}  // namespace ui
