/*
 * Has libzint encode a text as Code 128 and draw it in memory, then copies the bitmap into a
 * QImage.
 */
#include "platform/reports/Barcode.h"

#include <zint.h>

#include <memory>

namespace reports {

QImage BarcodeImage(const QString& value) {
    if (value.trimmed().isEmpty()) return QImage();
    // The deleter frees the symbol, its bitmap included, on each return below.
    std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> symbol(ZBarcode_Create(), ZBarcode_Delete);
    if (!symbol) return QImage();
    symbol->symbology = BARCODE_CODE128;
    symbol->height = 20;
    symbol->scale = 0.5f;  // one pixel per module
    symbol->show_hrt = 0;  // the report prints the text itself
    const QByteArray data = value.toUtf8();
    // Results below ZINT_ERROR are warnings, with which the symbol is still drawn.
    if (ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(data.constData()),
                        int(data.size())) >= ZINT_ERROR ||
        ZBarcode_Buffer(symbol.get(), 0) >= ZINT_ERROR || !symbol->bitmap)
        return QImage();
    const int w = symbol->bitmap_width;
    const int h = symbol->bitmap_height;
    QImage image(w, h, QImage::Format_RGB32);
    const unsigned char* rgb = symbol->bitmap;
    // Three bytes a pixel and no padding between rows, so one pointer walks the whole bitmap.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x, rgb += 3) image.setPixel(x, y, qRgb(rgb[0], rgb[1], rgb[2]));
    return image;
}

}  // namespace reports
