#pragma once

// The checks a dispensing save (the request screens, the take-home screen)
// runs before it writes anything, shown as the pharmacists know them: the
// requesting doctor (the focus then goes to the doctor's box), amounts
// above 5000.00 (a question), the stock where the hospital does not
// dispense beyond it, zero values, and the supervisor's approval where the
// hospital asks for one.  A refusal has been shown when these answer.

#include <QList>
#include <QString>

#include "posting/SaveChecks.h"

class QLineEdit;

namespace posting {

struct SaveClearance {
    bool cleared = false;
    // The supervisor who approved the save; empty when none was asked.
    QString approver;
    explicit operator bool() const { return cleared; }
};
SaveClearance ClearForSave(QLineEdit* doctorCode, const QList<CheckedLine>& lines);

// Print/Save's own checks before it starts the save: the doctor and the
// zero values.
bool ClearForPrintSave(QLineEdit* doctorCode, const QList<CheckedLine>& lines);

// Tells the pharmacist when a save's first slip was posted under another
// number than the one the screen showed: ChangedSlipNumberMessage, or
// SavedUnderSlipMessage when the screen showed a slip the pharmacist had
// saved himself (lines left over and saved again).
void TellChangedSlipNumber(const QString& shown, const QString& posted);
// The same for a save of several slips: one box naming each.
void TellChangedSlipNumbers(const QString& shown, const QStringList& posted);
// The same for any other document the screen numbered before its save
// ("Credit memo", "Official receipt"): ChangedNumberMessage, in a "Message"
// box.
void TellChangedNumber(const QString& document, const QString& shown, const QString& posted);

}  // namespace posting
