#pragma once

#include <QString>
#include <optional>

#include "platform/base/AppError.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Form.h"

class QDateEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;
namespace ui {
class FlexGrid;
}

// "List Credit Memo Communication": the lines of the credit memos under
// which the stations sent medicines back, by day and state (unconfirmed,
// confirmed, all), with the pharmacy's confirmation that a memo's medicines
// arrived, the print of the confirmed memo (report 57) and of the list
// (report 56).  Shown modally with no property set; nothing is read back.
class frmListPharmaCommunication : public ui::SingleForm<frmListPharmaCommunication> {
public:
    frmListPharmaCommunication();
    ~frmListPharmaCommunication() override;
    QString formName() const override { return QStringLiteral("frmListPharmaCommunication"); }

    // The list kind ("1", "2" or "3") and title of the last list printed,
    // which the report window reads for report 56.  They start empty and
    // keep their values between uses.
    QString ReportType;
    QString ReportTitle;

    // The lines of a day ("MM/dd/yyyy") of a kind, narrowed by the search
    // text; an empty (closed) recordset when there are none.  A database
    // failure passes on.
    db::Recordset ShowDetails(int ListKind, const QString& ForDate, const QString& SearchText);
    // Whether the memo's line of the item is still unconfirmed.  A database
    // failure passes on.
    bool isValid(const QString& CreditMemo, const QString& ItemID);
    // Confirms every line of the memo under the session's employee; false
    // on any error (a memo another workstation confirmed first among them).
    bool Confirm_ReturnMeds(const QString& CreditMemo, const QString& ItemID);

protected:
    void createControls(QWidget* window) override;
    void controlsDestroyed() override;
    void Form_Load() override;
    void Form_Activate() override;

private:
    int listKind() const;
    QString listedDay() const;
    void cmdSearch_Click();
    void cmdConfirm_Click();
    void cmdPrint_Click();

    QDateEdit* dtDate = nullptr;
    QRadioButton* optUnRet = nullptr;
    QRadioButton* optRet = nullptr;
    QRadioButton* optAll = nullptr;
    QLineEdit* txtSearch = nullptr;
    QPushButton* cmdSearch = nullptr;
    ui::FlexGrid* gdList = nullptr;
    QPushButton* cmdConfirm = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdExit = nullptr;
    // Why the last confirmation did not land, when another workstation
    // confirmed the memo first.
    std::optional<AppError> overtaken_;
};
