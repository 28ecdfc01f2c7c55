#pragma once

// What the request screens print, without widgets: the charge slip of the
// lines just posted (in-patient "ChargeSlip.rpt" read from the stock card,
// out-patient "OPDChargeSlip.rpt" from the print rows staged again from the
// stock card), each in its normal or bar-code layout, and the out-patient's
// prescription of client QJ.  The slips' values and the prescription are
// the shared prints' (records/DispensingPrints.h), which the screens call.

#include <QString>

#include "requests/RequestLines.h"

namespace db {
class Connection;
}

namespace requests {

// The slip's report file of a screen and layout.
QString ChargeSlipFile(RequestScreen screen, bool barCode);

// The out-patient's request lines, open or served, carry the quantity issued
// on their lines, each line by its own request (a cancelled or delayed line,
// or one without a quantity, is left alone).
void UpdateRequestQuantities(db::Connection& c, const QString& visitNumber, const RequestLines& lines);

}  // namespace requests
