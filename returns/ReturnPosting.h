#pragma once

// Posting a credit memo (returned medicines) or an adjustment slip
// (corrected charges): one function per document kind, without widgets.
// Each runs its checks first and writes nothing when they refuse; then, in
// one transaction on the connection given, it takes the document's number
// first (the series' counter held and moved past it), posts one stock-card
// line per entry through the drug library's posting procedure, closes the
// patient's late-charge permit, records the approver and the remarks, and
// commits.
// The number, the lines and the marks land together or not at all; a save
// that lost a deadlock to another workstation's is run again.
//
// A line may never give back more than its charge slip issued of the item,
// less what was returned or corrected under the slip before; the check is
// made inside the transaction with the slip's issued lines held, so two
// workstations taking the same item back at once cannot both pass it.

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QVariant>
#include <functional>

#include "returns/ReturnLine.h"

namespace db {
class Connection;
}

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
    // What the refused line's slip still had to give back of its item.
    double left = 0;
};

// The refusal of a line that gives back more than its slip has left, in
// plain words: "Line 2: only 1 of AMOX under charge slip S2 is left to give
// back; the rest was already returned or corrected."  (Another
// workstation's return since the line was entered counts too.)
QString LeftToGiveBackMessage(int row, double left, const QString& code, const QString& chargeSlip);

// What a save reaches beyond the document: the drug library, the issued
// stock and the session's procedures, which lie above the logic.  The
// return screens hand over the session's (SessionReturnRules, Returns.h).
struct ReturnSaveRules {
    // Whether the drug library holds the item at the location: an entry
    // whose item it does not is skipped.
    std::function<bool(const QString& code, const QString& location)> holdsItem;
    // What the slip's item may still give back to the patient, its issued
    // lines held until the transaction ends.
    std::function<double(const QString& patientId, const QString& chargeSlip, const QString& code)>
        holdReturnable;
    // The same for all of a document's slips and items at once (slip and
    // item each), in a fixed number of statements: when given, asked in
    // place of holdReturnable.
    std::function<QMap<QPair<QString, QString>, double>(const QString& patientId,
                                                        const QList<QPair<QString, QString>>& slipItems)>
        holdAllReturnable;
    // Claims the next free number of the credit memos (true) or of the
    // adjustment slips (false), once the lines are held.
    std::function<QString(bool creditMemo)> takeNumber;
    // The patient's billing state: an admission discharged, an admission
    // whose account may still be charged, a visit open for late charges.
    std::function<bool(const QString& admission)> isDischarged;
    std::function<bool(const QString& admission)> isIPChargeAllowed;
    std::function<bool(const QString& visit)> hasOPLateCharges;
};

// Mode 1 of the return screens.
ReturnPostingResult PostCreditMemo(db::Connection& c, const ReturnSaveRules& rules,
                                   const ReturnDocument& document);
// Any other mode.
ReturnPostingResult PostAdjustmentSlip(db::Connection& c, const ReturnSaveRules& rules,
                                       const ReturnDocument& document);

// Whether the stock card carries lines of the document for the patient.
bool isSaveInStockcard(db::Connection& c, const QString& CreditMemoNum, const QString& patientId);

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
