#pragma once

// Posting the issued request lines of a patient, without widgets: the save
// of both request screens hands over its lines and the session's values
// and shows what comes back.
//
// The lines are posted in walks, one charge slip per walk, each slip
// holding at most the hospital's number of lines (posting/SlipWalks.h).
// The walks of a save are one transaction on the connection given.  Each
// walk claims the slip's number first (client XEF's per-user series, else
// the dispensing series; numbers already on the stock card skipped), then
// marks the requests it serves served, each while it is still open (a
// request another workstation served, cancelled or revoked meanwhile
// refuses the whole save with AppError dbErrWorkTaken: RequestTakenMessage),
// posts one stock-card line per line through the drug library, logs the
// stock prompt's answer, records the approving supervisor, and revokes the
// requests of the cancelled lines.  The save lands whole or not at all: a
// failure leaves every line waiting.  A delayed line is passed over and its
// request stays open.

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

#include "platform/db/NumberCounter.h"
#include "posting/ChargeSlipPosting.h"
#include "posting/SaveChecks.h"
#include "posting/SlipWalks.h"
#include "requests/RequestLines.h"

namespace db {
class Connection;
}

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

// What a save reaches beyond its lines: the drug library and the session's
// series, which lie above the logic.  The request screens hand over the
// session's (SessionRequestRules, RequestScreens.h).
struct RequestSaveRules {
    // The catalogue's search of a line's item at the pharmacy (the header's
    // location): a line whose item it does not find is not posted.
    posting::FindPrices findPrices;
    // The same for all the lines' items at once: when given, asked with the
    // save's other reads, in place of findPrices line by line.
    posting::FindAllPrices findAllPrices;
    // The slips' series.
    db::NumberCounter counter;
    // Revokes the open request of a cancelled line (its request number).
    std::function<void(const QString& requestNumber)> revokeRequest;
};

// Posts the waiting lines as described above and marks each posted line.
// `slipsPosted` runs once the save has committed, with the slips' numbers
// in their order (the screen tells them, shows each and prints it).
// Failures pass on as AppError.
posting::SlipWalksResult PostRequests(db::Connection& c, const RequestSaveRules& rules, RequestLines& lines,
                                      const RequestSaveHeader& header,
                                      const std::function<void(const QStringList& slips)>& slipsPosted);

// The status of a request line the pharmacy has issued.
inline const QString kServedStatus = QStringLiteral("P");

// Marks the request served by `employee` at `when`, only while it is open;
// one that is not open any more throws AppError dbErrWorkTaken with
// RequestTakenMessage.  Inside the save's transaction.
void ServeRequest(db::Connection& c, const QString& requestNumber, const QString& employee,
                  const QDateTime& when);
// What became of a request that is no longer open, in the pharmacist's
// words: "Request R1 was already served under charge slip 0012101." (or
// cancelled, revoked, no longer on file).
QString RequestTakenMessage(db::Connection& c, const QString& requestNumber);

}  // namespace requests
