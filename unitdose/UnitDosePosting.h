#pragma once

// The save of the unit-dose screen without its window: the issued lines
// posted as charges to the in-patient under one charge slip, and the lines
// discontinued on the screen recorded, all in one save (db::save,
// posting::SlipsOfSave).  The screen checks the lines first (EntryCheck,
// CanSave in UnitDoseLines.h) and shows the answer.

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "platform/db/NumberCounter.h"
#include "platform/db/Save.h"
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
    // The charge-slip series.
    db::NumberCounter counter;
    // Looks the drugs of the slip's lines up, all at once, with the save's
    // other reads: the in-patient selling price of each code the catalogue
    // finds, by the code given, once the save has sent its reads.
    std::function<std::function<QHash<QString, double>()>(const QStringList& codes)> pricesIn;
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
// of it in one save of two round trips: the drugs looked up, the day's
// dose of each order the save issues (UnitDoseClaim) and the slip's
// counter read together; then the slip number taken, the doses claimed and
// the lines written together with the COMMIT; a failure throws AppError and
// leaves nothing written.  Each thing is asked once for the whole slip,
// however many lines it has.
UnitDoseSaved SaveUnitDose(db::Connection& c, const UnitDoseLines& lines, const UnitDoseSession& session,
                           const UnitDoseSaveRules& rules);

// The unit doses issued to an admitted patient from the start of a day on,
// of some items, read in one statement that answers one row an item (its
// last dose and latest day, worked out by the server from the patient's
// lines of the day through the stock card's index on patient, item and
// time): what the list shows as issued today and what a save claims.
class DosesToday {
public:
    DosesToday() = default;
    // The doses of `items` (codes as stored) issued to the admission from
    // the start of the day of `now` on.
    static DosesToday read(db::Connection& c, const QString& admission, const QStringList& items,
                           const QDateTime& now);
    // The same asked with a save's other reads (db::Pipeline::later),
    // answered once it has sent them.
    static std::function<DosesToday()> readLater(db::Connection& c, const QString& admission,
                                                 const QStringList& items, const QDateTime& now);
    // The stock-card line of the latest dose read (-1: none).
    qint64 lastLine() const;
    // The item's last unit dose to the patient went out on the day read
    // (as Inventory.dbo.Pharma_IssuedDate tells it: a dose dated later
    // than the day makes the day's no longer the last).
    bool issuedToday(const QString& item) const;
    // The charge slip the last dose of the line's order (under the order's
    // drug or the line's) went under on the day; "" when none did, or the
    // line was typed on the screen.
    QString lastSlip(const UnitDoseLine& line) const;

private:
    struct Last {
        QString item;
        qint64 id = -1;  // the stock-card line
        QString slip;
        QDate day;  // the latest day of the item's doses
    };
    // The item's; nullptr when none of its doses went out today.
    const Last* lastOf(const QString& item) const;
    // One for each item, in the order of their codes: a list shown looks
    // its lines' items up by halving, which costs less than hashing the
    // codes.
    QList<Last> last_;
    QDate today_;
};

// The claim of the day's dose of each line's standing order, for a save's
// whole slip at once (lines typed on the screen claim nothing): read with
// the save's other reads, the orders standing and the doses issued today;
// refuseTaken then throws AppError dbErrWorkTaken when an order was
// discontinued or the last dose issued today of one (under the order's
// drug or the line's) is not the one the line knows of (knownSlip), naming
// every line concerned, one sentence each, in the order of the lines
// ("Today's unit dose of Amoxicillin 500 mg was already issued under
// charge slip 0012101.").  write(), among the save's writes, holds the
// orders' rows and checks that nothing of that changed since the reads:
// otherwise the save is refused and told the same way once it was rolled
// back.
class UnitDoseClaim {
public:
    UnitDoseClaim(db::Save& save, const QString& admission, const QList<const UnitDoseLine*>& lines,
                  const QDateTime& now);
    void refuseTaken(const QList<const UnitDoseLine*>& lines);
    void write();

private:
    db::Connection& c_;
    QString admission_;
    QDateTime now_;
    QStringList orders_;
    QStringList items_;
    QList<std::shared_ptr<const db::Recordset>> standing_;
    std::function<DosesToday()> doses_;
    QList<const UnitDoseLine*> lines_;
    int standingRows_ = 0;
    qint64 lastLine_ = -1;
};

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
// locking, in one statement; the save's claim checks again.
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
