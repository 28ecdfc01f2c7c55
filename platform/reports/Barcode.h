#pragma once

// Bar codes that slips print (the bar-code charge slip carries its number),
// encoded by libzint (Debian's libzint-dev) and drawn by the report runtime
// as filled bars, so the PDF, the printer and the viewer show the same
// scannable code.

#include <QList>
#include <QRectF>
#include <QString>

namespace reports {

// The bars of `text` in Code 128, each module `moduleWidth` points wide and
// the bars `height` points high, from (0, 0) to the right.  `width` gets
// the symbol's width.  Throws AppError (no source) when the text cannot be
// encoded (empty, too long).
QList<QRectF> Code128Bars(const QString& text, double moduleWidth, double height, double* width);

}  // namespace reports
