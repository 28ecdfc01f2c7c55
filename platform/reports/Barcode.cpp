#include "platform/reports/Barcode.h"

#include <zint.h>
#include <memory>

#include "platform/base/AppError.h"

namespace reports {

QList<QRectF> Code128Bars(const QString& text, double moduleWidth, double height, double* width) {
    *width = 0;
    if (text.isEmpty()) return {};
    std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> symbol(ZBarcode_Create(), ZBarcode_Delete);
    if (!symbol) throw AppError(QString(), QStringLiteral("The bar code could not be made."));
    symbol->symbology = BARCODE_CODE128;
    symbol->show_hrt = 0;
    symbol->input_mode = UNICODE_MODE;
    const QByteArray data = text.toUtf8();
    int result = ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(data.constData()),
                                 int(data.size()));
    if (result < ZINT_ERROR) result = ZBarcode_Buffer_Vector(symbol.get(), 0);
    if (result >= ZINT_ERROR || !symbol->vector || symbol->width <= 0 || symbol->vector->width <= 0)
        throw AppError(QString(), QStringLiteral("\"%1\" cannot be printed as a bar code: %2")
                                      .arg(text, QString::fromLatin1(symbol->errtxt)));
    // The vector's units are the library's; a module is what one column of
    // the symbol takes of its width.
    const double sx = moduleWidth * symbol->width / symbol->vector->width;
    const double sy = height / symbol->vector->height;
    QList<QRectF> bars;
    for (const zint_vector_rect* r = symbol->vector->rectangles; r; r = r->next)
        bars << QRectF(r->x * sx, r->y * sy, r->width * sx, r->height * sy);
    *width = moduleWidth * symbol->width;
    return bars;
}

}  // namespace reports
