#pragma once

// Saving a counter assessment, without a window: the checks of its lines,
// the assessment-number series, one line record per line
// ("Inventory.dbo.Pharma_GlobalAssess"), the slip's print rows, all in one
// save (db::save): what it reads (the series' counter, a typed number
// looked for, the items' generic names), then its writes, the counter moved
// on first among them, so an assessment and its number land together and
// two workstations never get one number.  The screen asks the supervisor,
// collects what the buyer and the discount are, calls SaveAssessment and
// shows its answer; the cash screens of the transcription sales save their
// own documents the same way.
//
// Numbers are "PH" and decimal digits: the automatic series ("PH41") in
// Billing.tbAssessmentNum.AssessmentNum, seeded from the saved assessments
// while it is 0; the pre-numbered slips in PreNumberAssessment, shown with
// eight digits ("PH00000057").  "PH57" and "PH00000057" are one number.

#include <QList>
#include <QString>
#include <QVariantList>
#include <optional>

#include "assessment/AssessmentLine.h"
#include "assessment/AssessmentNumbers.h"
#include "assessment/DiscountModel.h"
#include "platform/db/NumberCounter.h"

namespace db {
class Connection;
}

namespace assessment {

// ---- The number series.

// "PH41": a number of the automatic series, and of an automatic save while
// the numbers are typed by hand.
QString AssessmentNumberText(qint64 number);
// "PH00000057": a pre-numbered slip's number as the screen shows it.
QString PreNumberedText(qint64 number);
// The number's digits after "PH" as a number; nothing when it is not "PH"
// and digits.
std::optional<qint64> AssessmentNumberValue(const QString& number);

// The automatic series; while it is 0 (or missing) it starts after the
// highest number the saved assessments carry.
db::NumberCounter AutomaticSeries();
// The pre-numbered series; a series not started yet starts at 1.
db::NumberCounter PreNumberedSeries();
// The highest number after the first two characters of any saved
// assessment (whatever its revenue code), plus 1; 1 when none has one.
qint64 SeedFromSavedAssessments(db::Connection& c);

// ---- The checks of the lines before a save (the screen shows them in
// order and puts the focus on the grid).

struct SaveMessage {
    QString prompt;
    int style = 0;  // buttons + icon, as ui::MsgBox takes them
    QString title;
};
inline const QString kNoEntries = QStringLiteral("You have no entries yet.");
inline const QString kIncompleteEntry = QStringLiteral("You have incomplete entry in line # ");
inline const QString kZeroLines = QStringLiteral(
    "Please check the quantity or amount of the assessed items. Some entries have zero value!");
// A line with a code whose quantity reads 0 or whose amount is empty or 0.
bool HasZeroLine(const QList<AssessmentLine>& lines);
// The refusals of the lines, in the order they are shown: no line entered,
// or lines that cannot be saved; then a zero line.  Empty: the lines may be
// saved.
QList<SaveMessage> CheckEntries(const AssessmentLines& lines);

// ---- What one saved line records.

// Which save: the number from the series, or the number typed on the
// screen (the pre-numbered slips).
enum class SaveKind { Automatic, Typed };

// The discount class and rate a line records for the discount in force
// (the class belongs to the whole assessment).  The employee's discount
// class (`employeeClass`, where the hospital asks for one) is the class of
// an automatic save that names none of its own.
struct ClassAndRate {
    QString discountClass;
    QString rate;
    // The per cent the rate stands for, checked before anything keeps it.
    double percent = 0;
};
ClassAndRate LineClassAndRate(const DiscountContext& d, const AssessmentLine& line, SaveKind kind,
                              const QString& employeeClass);

// The buyer and the people of an assessment, as the screen shows them.
struct AssessmentHeader {
    QString buyerName;   // trailing blanks removed
    QString patientId;   // trimmed; "ASSESS" for a walk-in buyer
    QString hospNum;     // trimmed; "CASH" for a walk-in buyer
    QString doctorId;    // as typed
    QString checkerId;   // trimmed
    QString scNumber;    // trimmed
    QString gsisNumber;  // as typed
    QString cardNumber;  // trimmed
    QString cardTypeId;  // trimmed
    bool teskari = false;
    int shift = 0;
    // Who approved: the supervisor when the save asked for one, else the
    // employee saving.
    QString approver;
    // Where the hospital asks for the employee's discount type
    // (gEmployeeDiscountPH): the Employee Price box and its class.
    bool employeeDiscountPH = false;
    bool employeePrice = false;
    QString employeeClass;
    // A transcribed order sold by the cash screens (its reference number).
    bool transNote = false;
    QString referenceNumber;
};

// One line record of "Inventory.dbo.Pharma_GlobalAssess", value by value.
struct GlobalAssessRecord {
    QString number;     // 1
    QString buyerName;  // 2
    QString itemCode;   // 3
    QString revenue;    // 4: "PH"
    double quantity = 0;
    double amount = 0;
    // 7 is always empty.
    QString approver;        // 8
    QString patientId;       // 9
    QString hospNum;         // 10
    QString doctorId;        // 11
    double unitPrice = 0;    // 12: two decimals
    double discount = 0;     // 13
    QString rate;            // 14: as the discount type gives it (a typed number's save: a number)
    double ratePercent = 0;  // the per cent `rate` stands for
    QString discountClass;   // 15
    QString checkerId;       // 16
    QString scNumber;        // 17
    QString cardNumber;      // 18: when the line was sold under a card
    int shift = 0;           // 19
    QString cardTypeId;      // 20: with the card number
    double cardRate = 0;     // 21
    // The card rate is the manufacturer's amount per unit, not a per cent.
    bool cardRateIsAmount = false;
    double cashPrice = 0;   // 22
    double fixedPrice = 0;  // 23
    bool teskari = false;   // 24
    QString gsisNumber;     // 25
    // The procedure's values in order: 25, or the first 23 for a typed
    // number's save.
    QVariantList values(SaveKind kind) const;
};
GlobalAssessRecord LineRecord(const QString& number, const AssessmentHeader& h, const AssessmentLine& line,
                              const DiscountContext& d, SaveKind kind);

// ---- The save.

struct SaveOptions {
    SaveKind kind = SaveKind::Automatic;
    bool preNumbered = false;  // the hospital's numbers are typed by hand
    bool print = false;        // stage the slip's print rows
    // Stage the preview's rows under the number the next save will take,
    // and save nothing (automatic saves only).
    bool preview = false;
    QString typedNumber;  // the typed save's number, trimmed
};

struct SaveResult {
    bool saved = false;
    // Why nothing was saved (a typed number already saved).
    std::optional<SaveMessage> refusal;
    QString number;  // the assessment's number
    // What the screen shows as the next pre-numbered slip after this save
    // (empty when the pre-numbered series did not move).
    QString nextTypedNumber;
};

inline const QString kNumberTaken =
    QStringLiteral("Cash slip number already exists! Please check your series number.");

// Saves (or previews) the coded lines in grid order, after the checks of
// CheckEntries have passed.  One save: the number taken first among its
// writes, then the earlier print rows of the number erased and each line
// recorded with its print row.  A typed number found saved (when the save
// reads, or saved by another workstation before the save's writes reach
// the server) refuses the save and writes nothing, as does a value no line
// may keep: the percent a list gives the discount in force
// (ListedPercentInForce) must be a figure from none to 100.  A database failure passes on (its source
// "frmCashEntry.SaveAssessment" or "frmCashEntry.SaveAssessmentManual") and
// leaves nothing written, the counter included.
SaveResult SaveAssessment(db::Connection& c, const AssessmentLines& lines, const DiscountContext& d,
                          const AssessmentHeader& h, const SaveOptions& o);

}  // namespace assessment
