#pragma once

#include <QString>

#include "platform/ui/Form.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
namespace ui {
class FlexGrid;
}

// "Transcription Notes": the patients whose wards transcribed orders for the
// pharmacy, the doctor's orders of the patient under the cursor, the print
// of a patient's transcription note, and the chosen patient handed back to
// the opener (IDNum empty when the window closed without Process).
class frmTranscription : public ui::SingleForm<frmTranscription> {
public:
    QString formName() const override { return QStringLiteral("frmTranscription"); }

    QString IDNum;
    QString RoomID;
    QString RequestBy;
    QString Address;
    QString Room;
    QString Station;

    // Reloads the list (sorted by name while "Sorted" is ticked).
    void LoadList();
    // Shows the doctor's orders of the patient.
    void LoadRemarks(const QString& patientId);

protected:
    void createControls(QWidget* window) override;
    void controlsDestroyed() override;
    void Form_Load() override;
    bool Form_KeyDown(QKeyEvent* event) override;

private:
    void clearList();
    void cmdProcess_Click();
    void cmdPrint_Click();
    void cmdClose_Click();
    QString cell(int column) const;

    QGroupBox* Frame1 = nullptr;
    ui::FlexGrid* flexMSHList = nullptr;
    QCheckBox* chkSorted = nullptr;
    QGroupBox* Frame2 = nullptr;
    QLabel* lblRemarks = nullptr;
    QPushButton* cmdProcess = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdClose = nullptr;
};
