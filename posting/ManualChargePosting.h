#pragma once

// Saving a manual charge (out-patient frmEntryOP, in-patient frmEntry)
// without a widget: the checks the two save buttons run on the lines, and
// the save that puts them on the stock card under charge slips.
//
// A save takes, in grid order, the lines that are complete, not yet posted
// and whose item the drug catalogue holds at the location, at most
// `maxLines` to a slip, and posts them under charge slips of one series
// through PostChargeSlips, in one save: every slip's number, every line's
// stock-card row with its approver, its direct-transaction mark and the
// stock prompt's answer; all of the slips or none.  The lines are marked
// posted once the save is committed.  A save that finds nothing to take
// posts nothing and claims no number; the lines left (their items not held
// at the location) are named (UnpostedLinesMessage).

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

#include "platform/db/NumberCounter.h"
#include "platform/libraries/StockCardPosting.h"
#include "posting/ChargeLine.h"
#include "posting/ChargeSlipPosting.h"

namespace db {
class Connection;
}

namespace posting {

// The zero-value check of Save and Print/Save: a line with an item code
// whose quantity is 0, or whose amount is 0 or empty (refused with
// kZeroValues).
bool HasZeroValueLine(const ChargeLines& lines);

// A line waits to be posted while it has an item code (blanks count as one)
// and no saved-line mark.
bool CheckUnPrinted(const ChargeLines& lines);
// The grid rows of those lines, first to last.
QList<int> UnpostedRows(const ChargeLines& lines);
// What the pharmacist is told when a pass could post none of them.
QString UnpostedLinesMessage(const QList<int>& rows);

// Whom the lines are charged to and who posts them: what every stock-card
// line of the save carries.
struct ManualCharge {
    ChargeScreen screen = ChargeScreen::OutPatient;
    QString hospitalNumber;
    // The visit or admission; "NEWOPD" for a person without a visit, whose
    // visit the drug library registers with the slip's first line.
    QString patientId;
    QString roomNumber;  // in-patient; out-patient lines carry "OPD"
    QString doctorCode;  // as the screen posts it (out-patient trimmed, in-patient as typed)
    QString accountNum;  // out-patient: the charge account
    // The supervisor who approved this save; empty when none was asked.
    // Out-patient lines record it even when empty; in-patient lines only
    // when there is one.
    QString approver;
    // Client NQBTZ marks every line as a direct transaction or not.
    bool markDirectTransaction = false;
    bool directTransaction = false;
    // Session values.
    QString employeeCode;
    QString locationId;
    QString hostId;
    qint16 shift = 0;
    QDateTime now;
};

// How the slips of a save are numbered and what a pass may take.
struct ChargeSlipRules {
    int maxLines = 0;  // lines per slip (gMaxReceiptEntry); none below 1
    db::NumberCounter counter;
    // The items the location holds: a line whose item it does not is left
    // waiting.  Asked with the save's other reads, for every line it may
    // take.  None: every item is taken.
    ItemsFound itemsFound;
    // Logs the stock prompt's answer of a posted line, on the connection of
    // the pass, inside its transaction (lines without an answer are not
    // passed).
    std::function<void(const ChargeLine& line)> logChoice;
};

// The stock-card line a charge slip posts for `line` (its number is given
// by the posting), for any charge that names its patient, doctor, account
// and session as ManualCharge does: the manual charges and the company
// medicines post their lines alike.  An out-patient line carries "OPD" for
// its room, the patient type, its discount and the account; an in-patient
// line the room and the line's remarks.
template <class Charge>
StockCardPosting StockCardLineOf(const Charge& m, bool outPatient, const ChargeLine& line) {
    StockCardPosting p;
    p.hospNum = m.hospitalNumber;
    p.idNum = m.patientId;
    p.itemId = line.code;
    p.transDate = m.now;
    p.quantity = num(line.quantity);
    p.amount = num(line.amount);
    p.userId = m.employeeCode;
    p.dosageId = line.dosage;
    p.doctorId = m.doctorCode;
    p.locationId = m.locationId;
    p.roomId = outPatient ? QStringLiteral("OPD") : m.roomNumber;
    p.shift = m.shift;
    p.hostId = m.hostId;
    if (outPatient) {
        p.patientType = QStringLiteral("O");
        p.discount = num(line.discount);
        p.accountNum = m.accountNum;
    } else {
        p.remarks = line.remarks;
    }
    return p;
}

// The stock-card line a manual charge posts for `line`.
StockCardPosting ChargeStockCardLine(const ManualCharge& charge, const ChargeLine& line);

// One save, as described above.  Answers the slips' numbers and the rows
// posted under each (both empty when nothing was taken).  A failure rolls
// every slip back, numbers included, leaves the lines unmarked and passes
// on as an AppError.
struct ChargeSave {
    QStringList numbers;
    QList<QList<int>> rows;
    bool isEmpty() const { return numbers.isEmpty(); }
};
ChargeSave PostChargeSave(db::Connection& c, ChargeLines& lines, const ManualCharge& charge,
                          const ChargeSlipRules& rules);

}  // namespace posting
