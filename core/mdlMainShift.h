#pragma once

#include <QString>
#include <QVariant>
#include <functional>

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

// Client XEF: the session user's next charge-slip number, "C", the counter
// in at least six digits, "M" (counter 42: "C000042M").  A user without a
// counter, or with a Null one, is at 1.  Reading does not advance it.
QString GetNextChargeSlipNo();

// Client XEF: advances the session user's counter by one.
void AdvanceChargeSlipNo();

// Client XEF, for a save about to post a charge slip: the user's next
// number that `isUsed` does not report as taken.  Numbers already on the
// stock card are skipped by advancing the counter; after kMaxChargeSlipTries
// taken numbers in a row the search gives up with an AppError instead of
// running on.  Call it inside the save's transaction: the user's counter row
// stays locked until the save commits, so two workstations where the same
// employee works never take the same number.  The save still advances the
// counter once (AdvanceChargeSlipNo) when the slip is complete.
inline constexpr int kMaxChargeSlipTries = 100;
QString TakeChargeSlipNoXEF(const std::function<bool(const QString&)>& isUsed);

}  // namespace mdlMain
