#pragma once

// Posting a credit memo (returned medicines) or an adjustment slip
// (corrected charges): one function per document kind, without widgets.
// Each runs its checks first and writes nothing when they refuse; then it
// saves in two round trips (db::save): it reads which items the location
// holds, what each slip's item has left to give back, the patient's
// late-charge permit and the series' counter together; then, in one
// transaction, it takes the document's number (the counter moved past
// it), erases the print rows a Print/Save prints afresh, posts one
// stock-card line per entry through the drug library's posting procedure,
// closes the patient's late-charge permit, records the approver and the
// remarks, and commits.  The number, the lines and the marks land together
// or not at all.
//
// A line may never give back more than its charge slip issued of the item,
// less what was returned or corrected under the slip before.  What was
// read is checked among the writes, with the slip's issued lines held, so
// two workstations taking the same item back at once cannot both pass it:
// the later one is told what is left, as if it had read it.

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

#include "platform/db/NumberCounter.h"
#include "platform/db/Pipeline.h"
#include "returns/ReturnLine.h"

namespace db {
class Connection;
class Save;
}  // namespace db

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
    // A Print/Save: the print rows the employee staged for the patient
    // under the number shown are erased by the save, before its lines.
    bool printSave = false;
    QString numberShown;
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

// What a save reads among its reads (db::Save::read) answers once the
// save sent them.
template <class T>
using SaveAnswer = std::function<T()>;

// A charge slip and an item on it (trimmed), and what may still be given
// back of each.
using SlipItem = QPair<QString, QString>;
using LeftToGiveBack = QMap<SlipItem, double>;

// What a save reaches beyond the document: the drug library, the issued
// stock and the session's procedures, which lie above the logic.  The
// return screens hand over the session's (SessionReturnRules, Returns.h).
struct ReturnSaveRules {
    // Which of the codes the drug library holds at the location (as given):
    // an entry whose item it does not is skipped.
    std::function<SaveAnswer<QSet<QString>>(db::Save& save, const QStringList& codes,
                                            const QString& location)>
        itemsAt;
    // What each slip's item may still give back to the patient (none for
    // one not issued): among the save's reads, and read again on the
    // save's connection after the save was refused.
    std::function<SaveAnswer<LeftToGiveBack>(db::Save& save, const QString& patientId,
                                             const QList<SlipItem>& slipItems)>
        readLeft;
    std::function<LeftToGiveBack(db::Connection& c, const QString& patientId,
                                 const QList<SlipItem>& slipItems)>
        leftNow;
    // Among the save's writes: the slips' issued lines held to the COMMIT,
    // and a check (db::Pipeline::check) that counts the slip items having
    // less left than `least` gives for them; `expect` bounds the count.
    std::function<void(db::Connection& c, const QString& patientId, const LeftToGiveBack& least,
                       db::Expect expect)>
        checkLeft;
    // The number series of the credit memos (true) or of the adjustment
    // slips (false).
    std::function<db::NumberCounter(bool creditMemo)> counter;
    // The patient's billing state: an admission discharged, an admission
    // whose account may still be charged, a visit open for late charges.
    std::function<SaveAnswer<bool>(db::Save& save, const QString& admission)> isDischarged;
    std::function<SaveAnswer<bool>(db::Save& save, const QString& admission)> isIPChargeAllowed;
    std::function<SaveAnswer<bool>(db::Save& save, const QString& visit)> hasOPLateCharges;
    // Erases the print rows staged under the user, patient and number (a
    // write of the save).
    std::function<void(db::Connection& c, const QString& user, const QString& patient, const QString& number)>
        eraseStaged;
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
