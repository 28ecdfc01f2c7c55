#pragma once

// The sunken label that shows a figure or a name on the cash screens
// (totals, the payee), at the design's twips.

#include <QLabel>

#include "platform/ui/Form.h"

namespace cashsales {

inline QLabel* valueLabel(QWidget* parent, const QString& name, int left, int top, int width,
                          Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* l = ui::makeControl<QLabel>(parent, name, left, top, width, 315);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setAlignment(alignment);
    return l;
}

}  // namespace cashsales
