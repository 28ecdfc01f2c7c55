#pragma once

#include <QtGlobal>

class QWidget;

namespace ui {

// The ForeColor and BackColor of the old controls on any widget, as
// OleColor values (0x00BBGGRR or a system colour).  The back colour stays
// readable as the widget's property "BackColor".
void setForeColor(QWidget* w, quint32 colour);
void setBackColor(QWidget* w, quint32 colour);
quint32 BackColor(const QWidget* w);

}  // namespace ui
