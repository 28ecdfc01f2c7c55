#pragma once

#include <QString>
#include <optional>

#include "platform/ui/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;

// "Access Code Entry": a supervisor approves an action on the spot with a
// user identity and password.  Approvers are employees of the pharmacy
// ("15") or of department "00" holding the right codes "A" and "S" in the
// hospital's password table.
//
// The window comes at two heights: the full height shows the notice about an
// already billed patient (the billed-patient override); 2400 twips cut it off
// (the validation of a save).
//
// Approvers and decision of THIS approval.  OKCharge and VerifyID keep the
// answer of the last showing until the next showing starts, so a screen that
// reads VerifyID without having shown the prompt itself would take the
// approver of some earlier action.  A screen therefore takes the approver only
// from a showing it made for the action it records:
//
//     QString approver;                      // no approval asked: no approver
//     if (gHasValidation) {
//         const auto approval = frmDeletePassword::Ask(frmDeletePassword::Purpose::SaveValidation);
//         if (!approval) { ...refuse...; return; }
//         approver = approval.approver;
//     }
//
// (ApproveSave is that block for a save refused with "Invalid Password.")
// and records `approver` (empty when the save asked for no approval), never
// frmDeletePassword::instance().VerifyID read at some later moment.
class frmDeletePassword : public ui::SingleForm<frmDeletePassword> {
public:
    QString formName() const override { return QStringLiteral("frmDeletePassword"); }

    // True when the last showing approved the action.
    bool OKCharge = false;
    // The user identity of the supervisor who approved in the last showing,
    // as the password table stores it (typed "sv-07", approved as "SV-07");
    // empty when it was not approved.
    QString VerifyID;

    enum class Purpose {
        BilledPatient,   // full height, with the notice
        SaveValidation,  // 2400 twips, without the notice
    };
    // The answer of one showing: whether it approved and who approved.
    struct Approval {
        bool approved = false;
        QString approver;  // empty unless approved
        explicit operator bool() const { return approved; }
    };
    // Shows the prompt modally at the height `purpose` needs and gives the
    // answer of this showing.
    static Approval Ask(Purpose purpose);
    // The approval of a save: where the hospital validates saves
    // (gHasValidation) the prompt is shown, and a showing that does not
    // approve says "Invalid Password." and answers nothing (the save stops);
    // otherwise the approver, empty when nobody was asked.
    static std::optional<QString> ApproveSave();

    // Forgets the last answer (OKCharge False, VerifyID empty).
    void ClearApproval();

    // The check itself, on the session connection: is there an approver with
    // this identity (letter case and trailing blanks aside, as the server
    // compared it) and this password (compared enciphered, exactly)?  The
    // approver's identity as stored, or nothing.  Both are passed as they
    // should be compared (the prompt trims them).  Database failures throw.
    static std::optional<QString> CheckPassword(const QString& userId, const QString& password);

    static constexpr int kFullHeight = 3660;
    static constexpr int kValidationHeight = 2400;

protected:
    void createControls(QWidget* window) override;
    void controlsDestroyed() override;
    void Form_Activate() override;

private:
    void cmdEnter_Click();

    QLabel* lblHeading[4] = {nullptr, nullptr, nullptr, nullptr};
    QLineEdit* txtUserID = nullptr;
    QLineEdit* txtPassword = nullptr;
    QPushButton* cmdEnter = nullptr;
    QLabel* Label1 = nullptr;
};
