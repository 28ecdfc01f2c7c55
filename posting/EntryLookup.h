#pragma once

// The header look-ups of the charge screens: the requesting doctor (every
// charge screen), the charge account (the out-patient screens) and whether
// an account's company is charged the out-patient price.  Each look-up
// works on the screen's own controls, handed over once per call.  Database
// and library failures pass on to the screen, which reports them under its
// handler's name.

#include <QString>
#include <functional>
#include <optional>

#include "posting/EntryLines.h"

class QLabel;
class QLineEdit;
class QTimer;
class QWidget;

namespace ui {
class FlexGrid;
}

namespace posting {

// The doctor's code box, what shows the doctor's name, and what takes the
// focus after a doctor was found (the screen's grid).
struct DoctorControls {
    QLineEdit* txtDocCode = nullptr;
    std::function<void(const QString& doctorName)> showDoctor;
    std::function<void()> focusGrid;
};
// cmdDocCode_Click: the typed code (blanks around it aside) when the doctor
// library knows it, otherwise the doctor picker's choice; the code found
// replaces the typed text and the name is shown.  "Doctor's code is not
// found." when the code is unknown; nothing when the picker was closed
// without a choice (or the screen with it).
void DoctorLookup(const DoctorControls& c);

// The account box and label, the visit-number box (the focus goes there
// after an employees' account was refused), the out-patient price
// indicator with its blinking timer, and the grid.
struct AccountControls {
    QLineEdit* txtAcctNum = nullptr;
    QLabel* lblAccount = nullptr;
    QWidget* txtHospNum = nullptr;
    QTimer* TimerPrice = nullptr;
    QLabel* lblPrice = nullptr;
    QWidget* grid = nullptr;
};
// cmdAcctNum_Click: the typed account when it exists, otherwise the company
// picker's choice.  "Account code does not exist." for an unknown code;
// "Pls. post medicine to employee`s entry." for an employees' account
// (class "S"), after which the boxes keep what was typed.  A found account
// replaces the typed code with its own and shows its name; the out-patient
// price indicator blinks while the account is priced at the out-patient
// price and is hidden otherwise.
// True when the account was taken.
bool AccountLookup(const AccountControls& c);

// True when the company of the account is flagged to be charged the
// out-patient selling price (no company, or no flag, is False).  The code
// is compared as given.
bool isForOutPrice(const QString& accountNum);

// The dosage the cell editor names: the dosage library's when it knows the
// text, else the one chosen in the dosage picker, whose answer replaces the
// editor's text.  Found, the editor shows the dosage's identifier; nothing
// when the dosage is still unknown (or the editor went with its screen
// while the picker was open).
struct FoundDosage {
    QString id;
    QString frequency;  // doses a day; empty when none is recorded
    // The quantity a line proposes: its own when above 0, else the
    // frequency (empty when there is none).
    Figure quantityFor(const Figure& current) const;
};
std::optional<FoundDosage> LookUpDosage(QLineEdit* editor);

// Whether `text` is the code of an item the catalogue holds at `location`
// (letter case and blanks aside).  Every item look-up takes such a code at
// once, as it takes a number or a scanned bar code: only a name or a part
// of a code opens the drug picker.
bool IsItemCode(const QString& text, const QString& location);

// The drug picker as an item look-up opens it for what was typed: when the
// hospital works by generic, the generic names (answering a generic
// identifier, which the caller turns into an item); otherwise the items
// whose code or name starts with the text, with their stock at the
// session's location.  "" when nothing was chosen.
QString PickDrug(const QString& typed);

// True when the admission is tagged under patients med (no tag row, or no
// tag, is False).
bool IsPatientsMed(const QString& admissionNumber);

// The executive-package tag of an in-patient header: the admission's
// package as its caption, shown only when the admission has one.  An empty
// admission (a header cleared) empties and hides it, so that no package
// stands over the next patient's header.
void ShowExecutivePackage(QLabel* lblExecPackage, const QString& admission);

// Refills an in-patient screen's previous-orders list (LoadListProfile):
// what the drug library's profile list holds of the item for the admission
// (both trimmed), under the headings "Trans. Date", "Frequency",
// "Quantity", "Dosage" and "Remark", a sixth of the list's width each and a
// third for the remark.  Without a previous order (or without an item) the
// list shows its headings and one empty row, disabled.
void ShowPreviousOrders(ui::FlexGrid& list, const QString& admission, const QString& itemCode);

inline const QString kDoctorNotFound = QStringLiteral("Doctor's code is not found.");
inline const QString kAccountNotFound = QStringLiteral("Account code does not exist.");

}  // namespace posting
