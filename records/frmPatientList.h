#pragma once

#include <QDateTime>
#include <QString>

#include "platform/ui/Form.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
namespace db {
class Recordset;
}
namespace ui {
class FlexGrid;
}
namespace records {
class SearchListKeys;
}

// The patient name search of the counter assessment: lists the registered
// in-patients (ListOption 3) or out-patients (any other value but 5) whose
// first name starts with the text as the user types, or in mode 5 the
// cash-sale lines of a buyer's name, and hands back the choice.
class frmPatientList : public ui::SingleForm<frmPatientList> {
public:
    QString formName() const override { return QStringLiteral("frmPatientList"); }

    // Set by the opener before each showing.
    QString SearchString;
    qint16 ListOption = 0;
    // Registered-patient modes: the first cell of the chosen row (the
    // admission or visit number).
    QString HospNumber;
    // True when the window closed without a choice.
    bool isCancel = true;
    // Cash-transaction mode: receipt number, transaction date, buyer.
    QString ORNumber;
    QDateTime TransDate;
    QString PatientsName;

    // Fill the list (registered patients of `mode`; cash-sale lines).
    void PatientList(const QString& search, qint16 mode);
    void PatientListCashReturn(const QString& search);

protected:
    void createControls(QWidget* window) override;
    void controlsDestroyed() override;
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, int unloadMode) override;
    bool Form_KeyDown(QKeyEvent* event) override;

private:
    void search();
    void fill(const db::Recordset& rows, const QString& format, int divisor, const QList<int>& extra);
    void cmdOK_Click();
    void cmdCancel_Click();
    bool hasPatientRow() const;

    records::SearchListKeys* keys_ = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLineEdit* txtSearch = nullptr;
    QPushButton* cmdSearch = nullptr;
    QCheckBox* chkAuto = nullptr;
    QGroupBox* Frame2 = nullptr;
    ui::FlexGrid* flexMSHList = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
};
