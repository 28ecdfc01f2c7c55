/*
 * Computes the colours and wording of the pending-work indicators from the arguments alone. No
 * state is kept here, so the caller holds the current colour or pulse step and passes it back for
 * the next one.
 */
#include "mainwindow/PendingWork.h"

#include <array>

namespace mainwindow {

// The modulo joins the end to the start: 0x80 sits at index 5, (5 + 1) % 6 is 0, and the result is
// 0x40.
quint32 NextPendingColour(quint32 colour) {
    static constexpr std::array<quint32, 6> cycle{0x40, 0xC0C0FF, 0x8080FF, 0xFF, 0xC0, 0x80};
    for (size_t i = 0; i < cycle.size(); ++i)
        if (cycle[i] == colour) return cycle[(i + 1) % cycle.size()];
    return colour;
}

// Red is the low byte. 0x40 has brightness 299 * 64 / 1000 = 19 and takes the light caption;
// 0x8080FF has 165 and takes black.
quint32 CaptionForeColour(quint32 background) {
    const int red = int(background & 0xFF), green = int((background >> 8) & 0xFF),
              blue = int((background >> 16) & 0xFF);
    // Perceived brightness, 0 to 255.
    const int brightness = (299 * red + 587 * green + 114 * blue) / 1000;
    return brightness < 140 ? kCaptionFore : 0x000000;
}

quint32 CommunicationPulseColour(int step) {
    static constexpr std::array<quint32, 12> pulse{0xC0FFFF, 0x80FFFF, 0xFFFF, 0xC0C0, 0x8080,   0x4040,
                                                   0x4040,   0x8080,   0xC0C0, 0xFFFF, 0x80FFFF, 0xC0FFFF};
    // A step outside 0 to 11 takes the colour of step 0, which keeps the index inside the table.
    return pulse[size_t(step >= 0 && step < 12 ? step : 0)];
}

QString DispenseRefusalText(DispenseRefusal refusal, const QString& name, const QString& id) {
    // The name, the admission number, then the tail; the tails of the last
    // two begin with a blank of their own.
    const QString head = name + QStringLiteral(" ( with Admission # ") + id + QStringLiteral(" ) ");
    switch (refusal) {
        case DispenseRefusal::CashBasis:
            return head + QStringLiteral("is for cash basis only. Please verify with the billing section.");
        case DispenseRefusal::DischargeNotice:
            return head +
                   QStringLiteral(" is with discharge notice. Please verify with the billing section.");
        case DispenseRefusal::AlreadyCleared:
            return head + QStringLiteral(" is already cleared. Please verify with the billing section.");
    }
    // Reached by a value that is none of the enumerators; the text is then empty.
    return QString();
}

QString DispenseRefusalTitle(DispenseRefusal refusal) {
    return refusal == DispenseRefusal::AlreadyCleared ? QStringLiteral("MESSAGE") : QStringLiteral("WARNING");
}

}  // namespace mainwindow
