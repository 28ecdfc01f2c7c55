#pragma once

#include <QIcon>
#include <QString>

#include "platform/ui/Form.h"

class QLabel;
class QPushButton;
class QTreeWidget;

namespace mainwindow {
class DischargeAnnouncement;
}

// "Discharge Notice": the discharge notices the wards sent the pharmacy,
// each marked cleared or not, from which the pharmacist picks the patient
// to clear.  A patient whose requests to the pharmacy are still open is
// refused.  The list also prints as report 17.
//
// The opener shows it modally and reads IDNum and Valid back.  While it is
// open the main window's discharge announcement is silent.
class frmDischargeNotice : public ui::SingleForm<frmDischargeNotice> {
public:
    QString formName() const override { return QStringLiteral("frmDischargeNotice"); }

    // Set by the screen only: the admission chosen (empty when the list was
    // closed without a choice), and whether it may be cleared.
    QString IDNum;
    bool Valid = false;

    // The announcement the screen silences while it is open and lets check
    // again when it closes; the opener sets it (none: nothing to silence).
    mainwindow::DischargeAnnouncement* Announcement = nullptr;

    // Whether the admission still has requests to the pharmacy open.  A
    // database failure passes on.
    bool CheckPending(const QString& IDNum);

    // The pictures of the image list imlStatus by key: "open" (not
    // cleared) and "clear" (cleared).
    static QIcon StatusImage(const QString& key);

protected:
    void createControls(QWidget* window) override;
    void controlsDestroyed() override;
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, int unloadMode) override;
    void Form_Unload(bool& cancel) override;

private:
    void loadNotices();
    void cmdSelect_Click();
    void cmdClose_Click();
    void cmdPrint_Click();

    QTreeWidget* lvwRequest = nullptr;
    QLabel* imgCleared = nullptr;
    QLabel* imgNotCleared = nullptr;
    QPushButton* cmdSelect = nullptr;
    QPushButton* cmdClose = nullptr;
    QPushButton* cmdPrint = nullptr;
};
