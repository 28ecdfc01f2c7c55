#pragma once

// Posting the take-home lines of a patient, without widgets: the save of the
// take-home screen hands over its lines and the session's values and shows
// what comes back.
//
// The lines are posted in passes, one charge slip per pass, each slip
// holding at most the hospital's number of lines per slip (the lines beyond
// wait for the next pass).  The passes of a save are one save on the
// session's connection (posting::PostSlipWalks).  Each pass takes the
// slip's number (the patient's take-home slip on the first pass, when the
// ward's rows already carry one; else the dispensing counter's next free
// number), then claims the lines it issues (ClaimTakeHomes: a
// line another workstation issued or cancelled since the screen loaded it
// refuses the whole save with AppError dbErrWorkTaken), posts one stock-card
// line per line through the drug library, logs the stock prompt's answers,
// records the approving supervisor, writes the slip and, for a line issued
// in full, the issued state back to the patient's take-home rows, and
// revokes the requests of the cancelled lines.  The save lands whole or not
// at all; a failure leaves every line waiting.  A save that lost a deadlock
// to another workstation's is run again.
//
// Passes go on while a line waits; a pass that can post nothing (the
// items are no longer held at the location, or a slip may hold no line)
// ends the save with those lines named, instead of trying again forever.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "posting/SlipWalks.h"
#include "unitdose/TakeHomeLine.h"

class DrugRecord;

namespace db {
class Connection;
}

namespace takehome {

// Who a save posts for, and the session's values.
struct TakeHomeHeader {
    QString hospitalNumber;
    QString admissionNumber;  // as stored (or the visit's); also the key of the take-home rows
    QString roomNumber;
    // The patient is an out-patient: his lines are marked so on the stock
    // card, as the out-patient request screen marks them.
    bool outPatient = false;
    QString doctorCode;      // the requesting doctor
    QString targetLocation;  // none on this screen
    // The supervisor who approved this save; empty when none was asked.
    QString approver;
    QString employeeCode;
    QString locationId;
    QString hostId;
    qint16 shift = 0;
    int maxReceiptEntry = 0;  // lines per charge slip
    // The lines are the patient's refills (Inventory.tbInvPrescription; the
    // screen opened from the Refill list) rather than the ward's take-home
    // medicines (Station.tbNurseHomeMeds): their rows are closed, and a slip
    // of them takes a number of its own.
    bool refills = false;
};

// The slips posted, whether some line was handled (posted, revoked, left
// for a later pass, passed over or not found: closing then asks no question
// about unsaved entries), the lines whose items the location no longer
// holds, and the lines still waiting when the save ended on a pass that
// posted nothing.
using TakeHomeSaveResult = posting::SlipWalksResult;

// Posts the waiting lines as described above and marks each posted line.
// `slipsPosted` runs once the save has committed, with the slips' numbers
// in their order (the screen tells them, shows each and prints it).
// Failures pass on as AppError.
TakeHomeSaveResult PostTakeHome(DrugRecord& drug, TakeHomeLines& lines, const TakeHomeHeader& header,
                                const std::function<void(const QStringList& slips)>& slipsPosted);

// Claims lines for the save in progress on `c` (request number, what was
// issued of it when the screen loaded it), among its writes: the request
// rows are locked, in one order on every workstation, and each must still
// be open with nothing more issued under it than `issuedBefore`;
// otherwise the save is refused (db::Expect) and, once it was rolled back,
// throws AppError dbErrWorkTaken with TakeHomeTakenMessage.
// ClaimTakeHome tells one line's at once, outside a save.
void ClaimTakeHomes(db::Connection& c, bool refills, const QString& admissionNumber,
                    const QList<QPair<QString, double>>& claims);
void ClaimTakeHome(db::Connection& c, bool refills, const QString& admissionNumber,
                   const QString& requestNumber, double issuedBefore);
// What became of a line since the screen loaded it, in the pharmacist's
// words ("Take-home medicine T1 was already issued under charge slip
// 0012101.", or cancelled, revoked, no longer on file); nothing while its
// request is still open with no more issued under it than `issuedBefore`.
// Inside a transaction the request row stays locked until it ends.
std::optional<QString> TakeHomeTakenMessage(db::Connection& c, bool refills, const QString& admissionNumber,
                                            const QString& requestNumber, double issuedBefore);

// The reference number the ward's take-home rows of the admission carry
// (the slip their items were issued under), empty when none does.
QString TakeHomeReference(const QString& admissionNumber);

using posting::NotPostedMessage;

}  // namespace takehome
