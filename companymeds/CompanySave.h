#pragma once

// The save of a company-medicine slip without its window: the complete
// lines posted to the patient under one charge slip (posting::PostChargeSlip),
// each with its company-medicine record, the approving supervisor and the
// log of the stock prompt's answer, all in one transaction.  The screen runs
// its checks first (the discount question, HasZeroValueLine, CanSave) and
// shows the answer.

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

#include "companymeds/CompanyLines.h"
#include "platform/db/NumberCounter.h"
#include "platform/libraries/StockCardPosting.h"
#include "posting/ChargeSlipPosting.h"

namespace db {
class Connection;
}

namespace companymeds {

// Whom the lines are charged to and who posts them: what every line of the
// slip carries.
struct CompanyCharge {
    CompanyScreen screen = CompanyScreen::InPatient;
    QString hospitalNumber;
    // The admission or the visit; "NEWOPD" for a person without a visit,
    // whose visit the drug library registers with the slip's first line.
    QString patientId;
    QString roomNumber;  // in-patient; out-patient lines carry "OPD"
    QString doctorCode;  // in-patient as the box reads, out-patient trimmed
    QString accountNum;  // out-patient: the company account
    // The mark-up box as it reads at saving (trimmed): the company record
    // carries it for every line of the slip.
    QString markUp;
    // The supervisor who approved charging the patient shown (a closed bill,
    // late charges); empty when none was asked.  Out-patient lines record it
    // even when empty, in-patient lines only when there is one.
    QString approver;
    // Session values.
    QString employeeCode;
    QString locationId;
    QString hostId;
    qint16 shift = 0;
    QDateTime now;
};

// How the slip is numbered and which lines may go on it.
struct CompanySaveRules {
    db::NumberCounter counter;
    // The items the drug catalogue holds at the location, asked once for the
    // slip's lines with the save's other reads.  None: every item is taken.
    posting::ItemsFound itemsFound;
};

struct CompanySaved {
    QString slip;          // "" when no line was posted
    QList<int> posted;     // grid rows posted under the slip
    QList<int> notPosted;  // rows with an item code that were not
};

// The stock-card line of `line` (its number is given by the posting).
StockCardPosting CompanyStockCardLine(const CompanyCharge& charge, const posting::ChargeLine& line);

// Posts every line that may be saved and whose item is found; lines with an
// item code that cannot be posted are named in `notPosted` and left alone.
// Nothing is written (and no number claimed) when no line can be posted.  A
// failure rolls everything back and passes on as an AppError.
CompanySaved SaveCompanySlip(db::Connection& c, const posting::ChargeLines& lines,
                             const CompanyCharge& charge, const CompanySaveRules& rules);

// What the pharmacist is told of lines that were not saved.
QString NotPostedMessage(const QList<int>& rows);

}  // namespace companymeds
