#pragma once

// Posting the issued request lines of a patient, without widgets: the save
// of both request screens hands over its lines and the session's values
// and shows what comes back.
//
// The lines are posted in walks, one charge slip per walk, each slip
// holding at most the hospital's number of lines (posting/SlipWalks.h).
// Each walk is one transaction on the session's connection: it claims the
// slip's number first (client XEF's per-user series, else the dispensing
// series; numbers already on the stock card skipped), posts one stock-card
// line per line through the drug library, marks the line's request served,
// logs the stock prompt's answer, records the approving supervisor, and
// revokes the requests of the cancelled lines.  A walk lands whole or not
// at all; a failure ends the save with the walks before it posted and
// their lines marked.  A delayed line is passed over and its request stays
// open.

#include <QList>
#include <QString>
#include <functional>

#include "posting/SaveChecks.h"
#include "posting/SlipWalks.h"
#include "requests/RequestLines.h"

class DrugRecord;

namespace requests {

// The lines as the save's checks see them: a line takes part while it is
// neither cancelled nor delayed and has an item code.
QList<posting::CheckedLine> CheckedLines(const RequestLines& lines);

// Who a save posts for, and the session's values.
struct RequestSaveHeader {
    QString hospitalNumber;
    QString patientNumber;  // the admission or the visit, as the patient record gives it
    QString roomNumber;     // in-patient: the patient's room; "OPD" for a visit
    QString doctorCode;     // the requesting doctor (the box, trimmed)
    QString targetLocation;
    // The supervisor who approved this save; empty when none was asked.
    QString approver;
    QString employeeCode;
    QString locationId;
    QString hostId;
    QString clientName;
    qint16 shift = 0;
    int maxReceiptEntry = 0;  // lines per charge slip
    // Out-patient: a line without an amount is charged at the out-patient
    // price when the account is (isForOutPrice), else at the in-patient
    // price.
    bool outPrice = false;
};

// Posts the waiting lines as described above and marks each posted line.
// `slipPosted` runs after each walk has committed, with its slip number (the
// screen shows it and prints the slip).  Failures pass on as AppError.
posting::SlipWalksResult PostRequests(DrugRecord& drug, RequestLines& lines, const RequestSaveHeader& header,
                                      const std::function<void(const QString& slip)>& slipPosted);

// The status of a request line the pharmacy has issued.
inline const QString kServedStatus = QStringLiteral("P");

}  // namespace requests
