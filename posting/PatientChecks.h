#pragma once

// The billing-state checks of the manual charge screens' patient look-ups,
// without a widget: which patient may be charged, which only after a
// supervisor's approval or a Yes (then from the emergency cart), and which
// is refused, with the messages the pharmacists know.  Facts that need the
// database come as functions, asked in the checks' order and only when
// their check is reached; the screen supplies the dialogs.

#include <QString>
#include <functional>

#include "platform/ui/MsgBox.h"

namespace posting {

// A message of a check, as the screen shows it.
struct Notice {
    QString text;
    int style = ui::vbOKOnly;
    QString title;  // empty: the program's title
    bool operator==(const Notice&) const = default;
};

// What the checks ask the pharmacist or a supervisor.
struct CheckDialogs {
    std::function<bool()> supervisorApproves;          // the supervisor access-code prompt
    std::function<bool(const QString& question)> ask;  // Yes (true) or No, title "MESSAGE"
    std::function<void(const Notice&)> tell;
};

enum class CheckVerdict {
    Accepted,          // the patient may be charged
    AcceptedECart,     // after a Yes: charged from the emergency cart's stock
    Refused,           // nothing changes on the screen
    RefusedClear,      // the screen empties the patient it shows (out-patient closed bill)
    RefusedCashBasis,  // in-patient on a cash basis: the patients-med tag is still told, then the number goes
};

using Ask = std::function<bool()>;

// ---- Out-patient visit (after the visit was found).
struct VisitFacts {
    Ask openForCharging;      // the visit's account is open for charging at any time
    bool ownAccount = false;  // charged to the patient's own account (account = hospital number)
    Ask admittedToday;        // the visit was registered today
    Ask lateCharges;          // the account was reopened for late charges
    Ask eCartSwitch;          // pharmacy switch "1": go on after a question
};
// An open account, a visit of today or one on the patient's own account
// passes.  Otherwise an account not reopened for late charges is refused
// (or, with the switch, asked about); a reopened one is a closed bill: a
// supervisor may approve it, else it is refused and the screen emptied (or,
// with the switch, asked about).
CheckVerdict CheckVisit(const VisitFacts& facts, const CheckDialogs& dialogs);

// ---- In-patient admission (after the admission was found).
struct AdmissionFacts {
    Ask billedToday;         // the bill was closed today
    Ask lateChargesAllowed;  // no discharge date, or reopened for late charges
    bool billed = false;     // the bill is closed (a billing date is recorded)
    Ask cleared;             // the pharmacy cleared the patient for discharge
    Ask chargeAllowed;       // not on a cash basis
    Ask eCartSwitch;         // pharmacy switch "1"
    QString patientName;
    QString admissionNumber;
};
// In this order: a bill closed today and a discharged patient not reopened
// for late charges are refused; a billed patient needs a supervisor (or,
// with the switch, a Yes) and then skips the remaining checks; a patient the
// pharmacy cleared is refused; a cash-basis patient is asked about with the
// switch, else warned and refused.
CheckVerdict CheckAdmission(const AdmissionFacts& facts, const CheckDialogs& dialogs);

// ---- The messages.
inline const QString kLateChargesQuestion =
    QStringLiteral("The Patient's account is not open for Late Charges. Would you like to proceed?");
inline const QString kLateChargesRefusal = QStringLiteral(
    "The Patient's account is not open for Late Charges. Kindly coordinate with the KEMB Section!");
inline const QString kClosedBillQuestion =
    QStringLiteral("Patient bill is closed. Would you like to proceed?");
inline const QString kClosedBillRefusal =
    QStringLiteral("Patient bill is closed.  You are not allowed to enter charges.");
inline const QString kBilledTodayRefusal =
    QStringLiteral("Patient's bill has been closed today.  Please verify with Billing section.");
inline const QString kClearedRefusal =
    QStringLiteral("The Patient is already cleared.  Please verify with Billing section.");
inline const QString kVisitNotFound = QStringLiteral("Hospital Number not found.");
inline const QString kAdmissionNotFound = QStringLiteral("Patient number not found!");
inline const QString kEmployeeAccountRefusal = QStringLiteral("Pls. post medicine to employee`s entry.");
inline const QString kPatientsMedNotice = QStringLiteral("This patient is tagged under patients med.");
// The cash-basis texts begin with the patient: "name ( with Admission # n ) ".
QString CashBasisQuestion(const QString& patientName, const QString& admissionNumber);
QString CashBasisRefusal(const QString& patientName, const QString& admissionNumber);

}  // namespace posting
