/*
 * Each setter edits a copy of the widget's palette and sets it back, keeping the other roles.
 */
#include "platform/ui/Colors.h"

#include <QPalette>
#include <QWidget>

#include "platform/ui/FlexGrid.h"

namespace ui {

void setForeColor(QWidget* w, quint32 colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, OleColor(colour));
    w->setPalette(p);
}

void setBackColor(QWidget* w, quint32 colour) {
    w->setProperty("BackColor", colour);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, OleColor(colour));
    p.setColor(QPalette::Button, OleColor(colour));
    w->setPalette(p);
    // Without this a plain child widget leaves its Window colour unpainted.
    w->setAutoFillBackground(true);
}

quint32 BackColor(const QWidget* w) {
    // Never set, the property reads as 0, the same as black.
    return w->property("BackColor").toUInt();
}

}  // namespace ui
