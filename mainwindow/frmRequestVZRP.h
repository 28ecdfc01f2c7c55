#pragma once

#include <QString>

#include "platform/ui/Form.h"

class QDateEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;
namespace ui {
class FlexGrid;
}

// "Package Request Status": the package requests the package-request
// system sent for one day, pending or all, with the items of the request
// selected; Process posts a request to the pharmacy and prints its charge
// slip (report 72).  Shown modally with no property set; nothing is read
// back.
class frmRequestVZRP : public ui::SingleForm<frmRequestVZRP> {
public:
    QString formName() const override { return QStringLiteral("frmRequestVZRP"); }

    // Lists the day's requests in grdList (emptied when there are none).
    // A database failure passes on.
    void Load_VZRPRequest();
    // Lists the items of one request in grdDetails.  A database failure
    // passes on.
    void Load_VZRPRequestDetails(const QString& ChargeSlip);
    // Processes the request; false after telling the user why it failed.
    bool SavePackage(const QString& ChargeSlip);

protected:
    void createControls(QWidget* window) override;
    void controlsDestroyed() override;
    void Form_Load() override;

private:
    QString pendingFlag() const;
    QString currentChargeSlip() const;
    // Runs a list load, reporting its failure under `procedure`.
    template <class F>
    void reported(const char* procedure, F&& load);
    void reloadWithDetails();
    void showCurrentDetails();
    void cmdProcess_Click();

    bool loadingHeaders_ = false;

    QDateEdit* dtTransDate = nullptr;
    QLineEdit* txtSearchPackage = nullptr;
    QRadioButton* optPending[2] = {nullptr, nullptr};
    ui::FlexGrid* grdList = nullptr;
    ui::FlexGrid* grdDetails = nullptr;
    QPushButton* cmdRefresh = nullptr;
    QPushButton* cmdProcess = nullptr;
    QPushButton* cmdExit = nullptr;
};
