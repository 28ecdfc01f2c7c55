#pragma once

// The save of the employee medicines screen, without a widget: the lines
// that may be saved go to the stock card under one charge slip, each then
// amended with the slip's discount percentage and its own discount, the
// approving supervisor, and the stock prompt's answer logged, all in one
// transaction (posting::PostChargeSlip) that claims the slip's number
// first.

#include <QList>
#include <QString>
#include <functional>

#include "employee/EmployeeLines.h"
#include "platform/db/NumberCounter.h"
#include "posting/ChargeSlipPosting.h"

namespace db {
class Connection;
}

namespace employee {

// Whom the slip charges and how, as the screen shows it.
struct EmployeeCharge {
    QString hospitalNumber;      // the employee's hospital number
    QString visit;               // the visit, or "NEWOPD" for one the posting registers
    QString accountNum;          // the account the charges go to
    double discountPercent = 0;  // the slip's discount percentage
    QString approver;            // the supervisor who approved; empty when none was asked
};

// The session's part.
struct EmployeeSession {
    EmployeeOptions options;
    QString user;      // the employee posting
    QString location;  // the pharmacy the stock leaves
    QString host;      // the workstation
    qint16 shift = 0;
    // The slip's series.
    db::NumberCounter counter;
};

struct EmployeeSaveResult {
    QString number;         // the slip; empty when nothing was posted
    QList<int> postedRows;  // grid rows posted, in order
    // Rows with an item code that were not posted: no dosage frequency or
    // quantity, or an item the drug catalogue does not know.
    QList<int> skippedRows;
};

inline const QString kNewVisit = QStringLiteral("NEWOPD");

// Posts every line that passes the row check and whose item the catalogue
// finds (`findPrices`, the drug record's search at the main pharmacy, asked
// with the save's other reads), in grid order, as one save; nothing, and no
// number taken, when there is none.  A failure rolls everything back and
// passes on as AppError.
EmployeeSaveResult PostEmployeeCharges(db::Connection& c, const posting::FindAllPrices& findPrices,
                                       const posting::ChargeLines& lines, const EmployeeCharge& charge,
                                       const EmployeeSession& session);

// The price a slip prints for a posted line: the price before its
// discount, so that price x quantity - discount = amount.  Client XEF's
// price carries the tax its discount leaves, and may have more than two
// decimals.
double SlipPriceBeforeDiscount(double quantity, double amount, double discount);

// The notice of the rows a save did not post (they stay on the screen).
QString UnpostedLinesMessage(const QList<int>& rows);

}  // namespace employee
