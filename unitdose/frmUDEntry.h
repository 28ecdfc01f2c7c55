#pragma once

// "Automatic Dispensing ( Unit Dose )": the standing unit-dose orders of one
// admitted patient.  The pharmacist issues the lines (changing quantity,
// dosage, drug or remarks), by-passes or discontinues lines, saves, and
// prints the charge slip of what was posted.
//
// The opener sets PatientID (the admission number) and shows the screen
// modally; nothing is read back.  Every load starts afresh from the
// database.  The lines and their rules are in UnitDoseLines.h, the save in
// UnitDosePosting.h.

#include <QHash>
#include <QString>
#include <memory>

#include "platform/db/Recordset.h"
#include "platform/ui/Form.h"
#include "posting/EntryForm.h"
#include "unitdose/UnitDoseLines.h"
#include "unitdose/UnitDosePosting.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace ui {
class FlexGrid;
}

class frmUDEntry : public ui::SingleForm<frmUDEntry, posting::EntryForm> {
    Q_OBJECT
public:
    frmUDEntry();
    ~frmUDEntry() override;
    QString formName() const override { return QStringLiteral("frmUDEntry"); }

    // The screen's own controls while it is loaded.
    struct Controls {
        QGroupBox* fraPatInfo = nullptr;
        QLabel* Label1[10] = {};
        QLabel* lblPatInfo[10] = {};
        QLabel* lblTeskari = nullptr;
        QGroupBox* Frame1 = nullptr;
        QGroupBox* Frame2 = nullptr;
        ui::FlexGrid* flexMSHPrevious = nullptr;
        QGroupBox* Frame4 = nullptr;
        QRadioButton* Option1 = nullptr;
        QRadioButton* Option2 = nullptr;
        QPushButton* cmdCancel = nullptr;
        QPushButton* cmdDiscontinue = nullptr;
        QPushButton* cmdDrugProfile = nullptr;
    };
    const Controls& controls() const { return *controls_; }
    const unitdose::UnitDoseLines& lines() const { return lines_; }

    // Fills the request grid from the patient's standing orders: every
    // drug (filter ""), or the oral ones ("O").
    void LoadUnitDoseList(const QString& filter);
    // What the list reads of the admitted patient (PatientID) on the
    // session's connection, each thing once for the whole list: the
    // standing orders (the drug library's ListUnitDose), their drugs in the
    // catalogue and the doses of them issued today; the lines of the
    // orders of the kind (`filter`) built from them.
    struct OrdersRead {
        unitdose::LoadedList list;
        bool hadOrders = false;
        unitdose::DosesToday doses;
    };
    static OrdersRead ReadOrders(const QString& patientId, const QString& filter);
    // How the screen's save reaches what lies outside it: the dispensing
    // charge-slip series, the used-number check and the catalogue's prices.
    static unitdose::UnitDoseSaveRules SaveRules();
    // Fills the previous orders of the drug of grid line `row`.
    void LoadListProfile(const QString& admission, const QString& itemCode, int row);

    void Option1_Click();
    void Option2_Click();
    void cmdCancel_Click();
    void cmdDiscontinue_Click();
    void cmdDrugProfile_Click();
    void cmdSave_Click() override;
    void cmdPrintSave_Click() override;

protected:
    void createControls(QWidget* window) override;
    void screenControlsDestroyed() override;
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, int unloadMode) override;
    // Esc closes as Exit does; kept open by No to the closing question, the
    // focus stays on the cell being edited.
    bool Form_KeyDown(QKeyEvent* event) override;
    void Form_Unload(bool& cancel) override;

    void txtEntry_DblClick() override;
    void cmdEntry_Click() override;
    QString PostedListNumber() const override;
    // "Print &Barcode": the slip of the number shown, without a save.
    void PrintChargeSlip() override;
    bool lineLocked(int row) const override;
    QLabel* nextNumberLabel() const override;
    QString nextNumber() override;
    void cellEntered() override;
    void refreshEntryButtons() override;

private:
    // What a save came to.
    enum class Saved { Refused, Done, Failed };
    Saved save();
    void commitQuantity(int row, const QString& typed);
    // The look-ups of the code and the dosage column: whether the line took
    // what the editor holds.
    bool lookUpCode(int row);
    bool lookUpDosage(int row);
    // The slip of the number shown, printed straight to the printer.
    void printSlip();
    bool slipShownHasLines();
    void lineStateButtons();
    void showTotal(bool afterEdit);
    QString label(int index) const;
    void setLabel(int index, const QString& text);
    // Whether the doses issued since the lines were listed (by another
    // workstation, or by an earlier save here) may be issued again: asked,
    // No the default.  Yes lets the save issue them under a new slip; No
    // (or a failure to read them) posts nothing: the list then shows the
    // doses as issued (after No), and the slip label the number the next
    // save takes.
    bool issueAgainAllowed();
    // The slip each order's dose today went under when the order was first
    // listed on this opening, as the lines know it.
    void noteKnownSlips(QList<unitdose::UnitDoseLine>& lines, const unitdose::DosesToday& doses);
    // Runs `f`, reporting a failure under `source`; false when it failed
    // (`held`: whether the failure was another workstation holding what it
    // needed, dbErrHeld).
    bool reported(const QString& source, const std::function<void()>& f);
    bool reported(const QString& source, bool& held, const std::function<void()>& f);

    unitdose::UnitDoseLines lines_;
    std::unique_ptr<Controls> controls_;
    // The previous orders of the current drug, shown by flexMSHPrevious.
    db::Recordset previousOrders_;
    QString filter_;
    // The lines as the last load of the list left them: closing loses
    // nothing while they are unchanged (the orders load them again).
    QList<unitdose::UnitDoseLine> loadedLines_;
    // By the order's drug: the slip of today's dose the pharmacist knows
    // of ("" for none), from the order's first listing on this opening.
    QHash<QString, QString> knownSlips_;
    bool saved_ = false;
    bool printing_ = false;
    bool saveDone_ = false;
    bool printDone_ = false;
    // The closing question was answered No.
    bool keptOpen_ = false;
};

namespace unitdose {

// Registers "frmUDEntry" (property PatientID) for the screens the main
// window opens by name.  The program's entry point calls it once.
void registerScreens();

}  // namespace unitdose
