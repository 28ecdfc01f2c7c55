#pragma once

#include <QString>
#include <QVariant>

#include "platform/db/NumberCounter.h"

// The workstation's pharmacy location and client XEF's per-user charge-slip
// numbers.
namespace mdlMain {

// True when the server has this workstation down as the satellite pharmacy
// (no row: the main pharmacy).
bool IsSatellite();

// Client XEF: the session user's charge-slip counter as stored (a Null
// counter reads as 1); Null when the user has no counter yet.  The counter
// row is the user's whatever the letter case its code was stored in.
QVariant ChargeSlipCounter();

// Client XEF: the session user's counter for a save (Inventory.
// tbChargeSlipTerminal, the user's row whatever the letter case of its
// code; a missing row or a Null counter at 1), its numbers read "C", the
// counter in at least six digits, "M" (counter 42: "C000042M").  A save takes
// its slip with TakeChargeSlipNumber on it.
db::NumberCounter XEFChargeSlipCounter();

// Client XEF: the session user's next charge-slip number, as the counter's
// format writes it.  Reading does not advance it.
QString GetNextChargeSlipNo();

// Client XEF: advances the session user's counter by one.
void AdvanceChargeSlipNo();

}  // namespace mdlMain
