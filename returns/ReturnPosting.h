#pragma once

// Posting a credit memo (returned medicines) or an adjustment slip
// (corrected charges): one function per document kind, without widgets.
// Each runs its checks first and writes nothing when they refuse; then, in
// one transaction on the session's connection, it takes the document's
// number first (the series' counter held and moved past it), posts one
// stock-card line per entry through the drug library, closes the patient's
// late-charge permit, records the approver and the remarks, and commits.
// The number, the lines and the marks land together or not at all; a save
// that lost a deadlock to another workstation's is run again.
//
// A line may never give back more than its charge slip issued of the item,
// less what was returned or corrected under the slip before; the check is
// made inside the transaction with the slip's issued lines held, so two
// workstations taking the same item back at once cannot both pass it.

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include "returns/ReturnLine.h"

class DrugRecord;
class IssuedStock;

namespace returns {

// One entered line that passed the row check, by its grid line.
struct ReturnEntry {
    int row = 0;
    QString chargeSlip;
    QString code;
    double qtyIssued = 0;
    double quantity = 0;
    double amount = 0;
};

// What the screen hands over.
struct ReturnDocument {
    ReturnScreen screen = ReturnScreen::InPatient;
    QString hospitalNumber;
    QString patientId;   // admission or visit number, as stored
    QString roomNumber;  // the in-patient's room ("OPD" is written for out-patients)
    QString doctorCode;
    QString remarks;     // as typed; none when empty
    QString receivedBy;  // staff code of who received the medicines; empty: nobody
    QString approver;    // the supervisor who approved this save; empty: none asked
    // Session values.
    QString employeeCode;
    QString locationId;
    QString hostId;
    qint16 shift = 0;
    QDateTime now;
    QList<ReturnEntry> entries;
};

struct ReturnPostingResult {
    enum class Outcome {
        Posted,         // every entry whose item was found, under `number`
        NothingPosted,  // no entry to post: nothing written, no number taken
        MoreThanIssued  // `refusedRow` gives back more than its slip may: nothing written
    };
    Outcome outcome = Outcome::NothingPosted;
    QString number;
    // Lines whose item the drug library does not hold at the location: not
    // posted.
    QList<int> skippedRows;
    int refusedRow = 0;
};

// Mode 1 of the return screens.
ReturnPostingResult PostCreditMemo(DrugRecord& drug, IssuedStock& issued, const ReturnDocument& document);
// Any other mode.
ReturnPostingResult PostAdjustmentSlip(DrugRecord& drug, IssuedStock& issued, const ReturnDocument& document);

// Whether the stock card carries lines of the document for the patient.
bool isSaveInStockcard(const QString& CreditMemoNum, const QString& patientId);

// "Items not found: lines 2 and 5 were not saved." style notice of the lines
// a save skipped.
QString SkippedLinesMessage(const QList<int>& rows);

// The slip of a document: the report file and its parameter values.
QString ReturnSlipFile(ReturnScreen screen, qint16 mode);
struct ReturnSlipHeader {
    QString name;
    QString patientId;
    QString room;  // in-patient only
    QString hospitalNumber;
    QString number;
    // Session values.
    QString employeeName;
    QString hostId;
    QString hospitalName;
    QString hospitalAddress;
    QString position;
};
// By field name (trimmed, capitalised), as the slip reports name them.
QList<QPair<QString, QVariant>> ReturnSlipValues(ReturnScreen screen, const ReturnSlipHeader& header);

}  // namespace returns
