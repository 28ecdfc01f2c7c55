#pragma once

// The save of the unit-dose screen without its window: the issued lines
// posted as charges to the in-patient under one charge slip, and the lines
// discontinued on the screen recorded, all in one transaction
// (posting::PostChargeSlip).  The screen checks the lines first (EntryCheck,
// CanSave in UnitDoseLines.h) and shows the answer.

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "platform/db/NumberCounter.h"
#include "unitdose/UnitDoseLines.h"

namespace db {
class Connection;
}

namespace unitdose {

// What the save writes besides the lines: the patient record as the screen
// loaded it and the session's values.
struct UnitDoseSession {
    QString hospitalNumber;
    QString admissionNumber;
    QString roomNumber;
    QString employeeCode;  // who posts the lines (gEmployeeCode)
    QString userCode;      // who records the discontinuations (the session user's code)
    QString locationId;    // the pharmacy the stock leaves
    QString hostId;        // the workstation
    qint16 shift = 0;
    QDateTime now;
};

// How the save reaches what lies outside it.
struct UnitDoseSaveRules {
    // The charge-slip series and the test of a number already used.
    db::NumberCounter counter;
    std::function<bool(const QString&)> isUsed;
    // Searches the drug of a line's code: its in-patient selling price, or
    // nothing when the catalogue does not find it.
    std::function<std::optional<double>(const QString&)> priceIn;
};

struct UnitDoseSaved {
    QString slip;          // the number the lines were posted under; "" when none was
    int posted = 0;        // stock-card lines written
    int discontinued = 0;  // discontinuations recorded
    QList<int> skipped;    // lines (from 1) whose drug the catalogue did not find
    int handled() const { return posted + discontinued + int(skipped.size()); }
};

// Posts every line that passes the row check: a discontinued line is
// recorded as discontinued (Inventory.dbo.Drug_UpdateUnitDose), any other
// line becomes one stock-card line with the transaction code "UD", its
// amount (when the line shows none, the quantity times the drug's price).
// Lines whose drug is not found are left out and named in `skipped`.  All
// of it in one transaction, the slip number claimed first, then the day's
// dose of each order the save issues (ClaimUnitDose); a failure throws
// AppError and leaves nothing written.
UnitDoseSaved SaveUnitDose(db::Connection& c, const UnitDoseLines& lines, const UnitDoseSession& session,
                           const UnitDoseSaveRules& rules);

// Claims the day's dose of a line's standing order for the save in progress
// on `c`: the order's rows are locked, and must not be discontinued; and the
// last dose issued today (under the order's drug or the line's) must be the
// one the line knows of (knownSlip).  Otherwise throws AppError
// dbErrWorkTaken saying what was done ("Today's unit dose of Amoxicillin
// 500 mg was already issued under charge slip 0012101.").  A line typed on
// the screen claims nothing.
void ClaimUnitDose(db::Connection& c, const QString& admission, const UnitDoseLine& line,
                   const QDateTime& now);

// The charge slip the last dose of the line's order issued to the patient
// on the day of `now` went under; "" when none was (or the line was typed
// on the screen).
QString LastUnitDoseSlip(db::Connection& c, const QString& admission, const UnitDoseLine& line,
                         const QDateTime& now);

// A dose the save would issue that was issued under a slip the line does
// not know of.
struct IssuedDose {
    int row = 0;  // the line, from 1
    QString drug;
    QString slip;
};
// The lines a save would issue whose day's dose went out under a slip they
// do not know of (another workstation, or an earlier save of this screen):
// they are issued again only when the pharmacist says so.  Read without
// locking; the save's claim checks again.
QList<IssuedDose> DosesIssuedSince(db::Connection& c, const QString& admission, const UnitDoseLines& lines,
                                   const QDateTime& now);
// "Today's unit dose of Amlodipine 5 mg tablet was already issued under
// charge slip 0012106."
QString IssuedDoseMessage(const QString& drug, const QString& slip);
// The question before such doses are issued again: each named with its
// slip.
QString IssueAgainQuestion(const QList<IssuedDose>& doses);

// Whether lines were posted to the admission under the slip (a slip prints
// only what was posted under it).
bool SlipHasLines(db::Connection& c, const QString& slip, const QString& admission);

// The message that names the lines left out, "" when none was.
QString SkippedLinesMessage(const QList<int>& skipped);

}  // namespace unitdose
