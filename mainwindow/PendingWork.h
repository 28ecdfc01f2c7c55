#pragma once

// The rules of the main window's pending-work indicators and of the request
// dispatch that need no widget: the colour cycle of the pulsing indicators,
// the returned-medicine button's pulse, the refusals of automatic
// dispensing, and what the announcement characters say.

#include <QString>

namespace mainwindow {

// The colour the pulsing indicators take next (colours 0x00BBGGRR): dark
// red, light pink, light red, red, and darker reds back to dark red.  A
// colour outside the cycle stays.
quint32 NextPendingColour(quint32 colour);
inline constexpr quint32 kPendingColourStart = 0x40;

// The colour of an indicator's caption on `background` (both 0x00BBGGRR):
// the light yellow of the strip where the background is dark, black where
// the pulse passes through its light pinks, so the caption reads in every
// phase.
quint32 CaptionForeColour(quint32 background);
inline constexpr quint32 kCaptionFore = 0x80FFFF;

// The returned-medicine button's background at a step of its pulse (0 to
// 11, a yellow fading to dark olive and back), and the step after `step`.
quint32 CommunicationPulseColour(int step);
inline int nextPulseStep(int step) {
    return step >= 11 ? 0 : step + 1;
}

// Why automatic dispensing refuses a patient, in the order it asks.
enum class DispenseRefusal { CashBasis, DischargeNotice, AlreadyCleared };
// The refusal's message for patient `name` with admission number `id`
// (both trimmed), and its title; the icon is the critical one.
QString DispenseRefusalText(DispenseRefusal refusal, const QString& name, const QString& id);
QString DispenseRefusalTitle(DispenseRefusal refusal);

// What the characters say, in order.
inline const QString kPeedyGreeting = QStringLiteral("Hi i'm Peedy. You have pending requests!");
inline const QString kPeedyHint = QStringLiteral("To process requests, double click me!");
inline const QString kMerlinGreeting = QStringLiteral("You have a discharge notice!");
inline const QString kMerlinHint = QStringLiteral("Double Click on the wizard.");

}  // namespace mainwindow
