#pragma once

#include <QString>
#include <memory>

#include "posting/EntryForm.h"
#include "returns/ReturnLine.h"
#include "returns/ReturnPosting.h"

class ChargeSlipPicker;
class QLabel;

namespace returns {

// The return screen, in its two designs: frmReturn for admitted patients
// (admission number) and frmReturnOP for out-patients (visit number).  In
// mode 1 it takes back returned medicines under a credit-memo number, in
// mode 2 it corrects posted charges under an adjustment-slip number.
//
// The opener sets ReturnOrAdjustment and shows the screen modally; nothing
// is read back.  The pharmacist finds the patient (with the billing-state
// checks and, for billed in-patients, the supervisor's override), picks each
// line from what was issued to the patient, enters the quantity, and saves
// (Save Entry) or saves and prints the slip (Print/Save Entry); the screen
// is then cleared for the next document of the same opening.
//
// The patient whose details the screen shows is the patient every line is
// taken back from: a look-up that is refused puts the session's patient
// record back to that patient, and a refusal that empties the details
// leaves no patient to save for until a look-up succeeds.
class ReturnForm : public posting::EntryForm {
public:
    // 1 returns (credit memo), 2 corrections (adjustment slip).
    qint16 ReturnOrAdjustment = 1;

    ReturnScreen screen() const { return screen_; }
    ReturnLines& lines() { return lines_; }

    // ---- Public members of the screen.
    bool CanSaveRow(int row) const { return grid().CanSaveRow(row); }
    bool CanSave() const { return grid().CanSave(); }
    bool BlankRow(int row) const { return grid().BlankRow(row); }
    bool ExcemptCol(int col) const { return grid().ExcemptCol(col); }
    int DrugPosition(const QString& code, const QString& chargeSlip) const;
    QString TotalCharges() const;
    // In-patient screen: some line is invalid (see returns::InvalidRow).
    bool InvalidRow() const;
    // Resets the screen for the next document; the receiver and the mode
    // stay.
    void ClearAll();

    // ---- Handlers.
    void cmdFind_Click();
    void cmdDocCode_Click();
    void cmdIssued_Click();
    void cmdSave_Click() override;
    void cmdPrintSave_Click() override;

protected:
    explicit ReturnForm(ReturnScreen screen);
    ~ReturnForm() override;

    void createControls(QWidget* window) override;
    void screenControlsDestroyed() override;
    void Form_Load() override;

    void txtEntry_DblClick() override;
    void cmdEntry_Click() override;
    QString PostedListNumber() const override;
    void RefreshTotals() override;
    // The credit memo or adjustment slip the save will take; none once the
    // entry was posted (the screen shows its number for the print).
    QLabel* nextNumberLabel() const override;
    QString nextNumber() override;
    bool editorLocked(int col) const override { return col == 0; }

private:
    struct Controls;
    // Where each detail is among the labels of this screen's design (-1:
    // the screen has none).
    struct LabelIndex {
        int hospitalNumber, station, name, doctor, room, number, total, age, sex;
    };
    // The patient the details show.
    struct Shown {
        bool valid = false;
        QString id;
        QString hospitalNumber;
        QString roomNumber;
    };

    bool inPatient() const { return screen_ == ReturnScreen::InPatient; }
    QString handlerSource(const char* handler) const;
    QLabel* patInfo(int index) const;
    QString patInfoText(int index) const;
    void setPatInfo(int index, const QString& text);
    void lblPatInfo_Change(int index);
    void clearDetails(const QList<int>& keep);
    QString patientId() const;
    QString currentNumber() const;

    bool lookUpInPatient();
    bool lookUpOutPatient();
    void refuseLookUp();
    void dropShownPatient();
    void showPatient();
    bool pickItem(int row);
    bool pickChargeSlip(int row);
    bool zeroValueRefused();
    bool save();
    void printSlip();
    ChargeSlipPicker& chargeSlipPicker();

    ReturnScreen screen_;
    LabelIndex labels_;
    ReturnLines lines_;
    std::unique_ptr<Controls> c_;
    Shown shown_;
    // The number the last save of this look-up posted under.
    QString postedNumber_;
    bool isSaved = false;
    bool isPrintSave = false;
    bool isPrinted = false;
    std::unique_ptr<ChargeSlipPicker> chargeSlipPicker_;
};

}  // namespace returns
