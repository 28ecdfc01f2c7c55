#pragma once

#include <QImage>
#include <QString>

namespace reports {

// The Code 128 bar code of `value` (libzint), one pixel per module and the
// bars' height in pixels; a null image for an empty value or one that
// cannot be encoded.
QImage BarcodeImage(const QString& value);

}  // namespace reports
