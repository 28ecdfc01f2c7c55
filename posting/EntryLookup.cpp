/*
 * Resolves typed text into a doctor, an account, a dosage or a drug, and reads the patient and
 * company flags the headers show. The doctor, account and dosage look-ups ask the library first,
 * open a picker only when it does not know the text, and write the found record's own code back
 * into the box. A screen can close while a picker is open, so the box is held in a QPointer and
 * tested once the picker returns. The library objects are shared and hold the record last found,
 * so a picked code is searched again before its fields are read.
 */
#include "posting/EntryLookup.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include "core/mdlMain.h"
#include "core/mdlMainLookup.h"
#include "core/mdlMainProcs.h"
#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/libraries/CompanyAccount.h"
#include "platform/libraries/CompanyPicker.h"
#include "platform/libraries/DosageLookup.h"
#include "platform/libraries/DosagePicker.h"
#include "platform/libraries/DrugCatalog.h"
#include "platform/libraries/DrugPicker.h"
#include "platform/libraries/PhysicianLookup.h"
#include "platform/libraries/PhysicianPicker.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "posting/PatientChecks.h"

namespace posting {

using namespace mdlMain;

namespace {

void focusIfEnabled(QWidget* w) {
    if (w && w->isEnabled()) w->setFocus(Qt::OtherFocusReason);
}

}  // namespace

void DoctorLookup(const DoctorControls& c) {
    if (!gDoctor || !gDoctorList)
        throw AppError(QString(), QStringLiteral("The doctor look-up is not available."));
    const QPointer<QLineEdit> box = c.txtDocCode;
    // The visit's doctor shows with a blank before the code.
    const QString typed = vb::Trim(box->text());
    const QString code = gDoctor->Search(typed) ? typed : gDoctorList->ShowList(typed);
    if (!box) return;  // the screen closed while the list was open
    if (code.isEmpty()) {
        focusIfEnabled(box);
        return;
    }
    // Runs for a typed code as well as a picked one, so that the DoctorCode and DoctorName read
    // below belong to this code whichever way it came.
    if (!gDoctor->Search(code)) {
        ui::MsgBox(kDoctorNotFound, ui::vbExclamation);
        focusIfEnabled(box);
        return;
    }
    box->setText(gDoctor->DoctorCode);
    if (c.showDoctor) c.showDoctor(gDoctor->DoctorName);
    if (c.focusGrid) c.focusGrid();
}

bool AccountLookup(const AccountControls& c) {
    const QPointer<QLineEdit> box = c.txtAcctNum;
    const QString typed = vb::Trim(box->text());
    const QString code = gCompanyAccount->Lookup(typed) ? typed : gCompanyList->ShowList(box->text());
    if (!box) return false;  // the screen closed while the list was open
    if (code.isEmpty()) {
        focusIfEnabled(c.txtAcctNum);
        return false;
    }
    if (!gCompanyAccount->Lookup(code)) {
        ui::MsgBox(kAccountNotFound, ui::vbExclamation);
        focusIfEnabled(c.txtAcctNum);
        return false;
    }
    // The account as the hospital keeps it, however it was typed.
    if (IsCompanyClassS(gCompanyAccount->AccountCode)) {
        ui::MsgBox(kEmployeeAccountRefusal, ui::vbInformation, QStringLiteral("Message"));
        focusIfEnabled(c.txtHospNum);
        return false;
    }
    // Controls change only from here on, after every refusal, so a refused account leaves the
    // earlier name and price indicator standing.
    c.txtAcctNum->setText(gCompanyAccount->AccountCode);
    c.lblAccount->setText(QLatin1Char(' ') + gCompanyAccount->AccountName);
    // The label is not shown here, only its timer started. The other branch has to stop the timer
    // as well as hide the label, since a running timer would go on blinking it.
    if (isForOutPrice(c.txtAcctNum->text())) {
        c.TimerPrice->start();
    } else {
        c.TimerPrice->stop();
        c.lblPrice->hide();
    }
    focusIfEnabled(c.grid);
    return true;
}

bool isForOutPrice(const QString& accountNum) {
    // The query itself turns a null flag into 0, and the account number is bound as a parameter,
    // not joined into the SQL text.
    return detail::lookupAs(
        QStringLiteral("EntryLookup.isForOutPrice"),
        detail::sql(QStringLiteral("SELECT COALESCE(OutPrice, 0) AS OutPrice FROM Build_File.tbCoCompany "
                                   "WHERE AccountNum = ?"),
                    {accountNum}),
        false, [](const db::Recordset& rs) { return detail::isSet(rs.field(QStringLiteral("OutPrice"))); });
}

Figure FoundDosage::quantityFor(const Figure& current) const {
    // A current quantity of 2 stays 2; an empty, zero or negative one gives way to the frequency,
    // so that "3" proposes 3.
    if (num(current) > 0) return current;
    return frequency.isEmpty() ? Figure() : Figure(vb::Val(frequency));
}

std::optional<FoundDosage> LookUpDosage(QLineEdit* editor) {
    DosageLookup& dosage = Library(gDosage, "DosageLib.DosageLookup");
    const QPointer<QLineEdit> box = editor;
    bool found = dosage.GetInfo(box->text());
    if (!found) {
        const QString picked = Library(gDosageList, "DosagePickerLib.DosagePicker").ShowList();
        if (!box) return std::nullopt;
        // The picked text goes into the box before it is checked, so a pick that GetInfo does not
        // know still replaces what was typed.
        box->setText(picked);
        found = dosage.GetInfo(picked);
    }
    if (!found) return std::nullopt;
    box->setText(dosage.DosageID);
    return FoundDosage{dosage.DosageID, dosage.Frequency};
}

bool IsItemCode(const QString& text, const QString& location) {
    const QString code = vb::Trim(text);
    // The empty test comes first, so blank text never reaches the catalogue. The search works on
    // the shared gDrug record, so asking this question can replace the item loaded there.
    return !code.isEmpty() && Library(gDrug, "DrugCatalogLib.DrugCatalog").Drug.SearchDrug(code, location);
}

QString PickDrug(const QString& typed) {
    DrugPicker& picker = Library(gListDrugs, "DrugPickerLib.DrugPicker");
    // By generic, neither the typed text nor the location is handed to the picker.
    return gByGeneric ? picker.ShowList() : picker.ShowList(typed, QVariant(), &gLocationID);
}

bool IsPatientsMed(const QString& admissionNumber) {
    return detail::lookupAs(
        QStringLiteral("EntryLookup.IsPatientsMed"),
        detail::sql(QStringLiteral("SELECT PatientsMed, VIP FROM Patient_Data.tbPatient2 WHERE IdNum = ?"),
                    {vb::Trim(admissionNumber)}),
        false,
        [](const db::Recordset& rs) { return detail::isSet(rs.field(QStringLiteral("PatientsMed"))); });
}

void ShowExecutivePackage(QLabel* lblExecPackage, const QString& admission) {
    const QString package = admission.trimmed().isEmpty() ? QString() : GetExecutivePackage(admission);
    lblExecPackage->setText(package);
    lblExecPackage->setVisible(!package.isEmpty());
}

void ShowPreviousOrders(ui::FlexGrid& list, const QString& admission, const QString& itemCode) {
    // Redrawing stays off until the last line, so the list is not painted half filled; a return
    // added in between would have to switch it on again.
    list.setRedraw(false);
    list.Clear();
    list.setFixedRows(1);
    list.setRows(2);
    const QString format = QStringLiteral("<Trans. Date |<Frequency |<Quantity |<Dosage |<Remark");
    list.setFormatString(format);
    // A line without an item has no previous orders to ask for.
    const db::Recordset rs = vb::Trim(itemCode).isEmpty()
                                 ? db::Recordset()
                                 : gDrug->Drug.ListProfile(vb::Trim(admission), itemCode);
    if (rs.recordCount() > 0) {
        list.setDataSource(rs);
        // Set a second time so that the headings are those of the format, not whatever binding the
        // recordset put there.
        list.setFormatString(format);
    }
    // Whole-number division: a width of 600 gives four columns of 100 and a remark of 200, and a
    // width of 605 gives the same with 5 left unused.
    const int width = list.Width() / 6;
    for (int col = 0; col < 4; ++col) list.setColWidth(col, width);
    list.setColWidth(4, width * 2);
    list.setEnabled(rs.recordCount() > 0);
    SetGridFocusColor(list, true);
    list.setRedraw(true);
}

}  // namespace posting
