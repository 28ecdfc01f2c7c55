/*
 * Fills the in-patient request screen and gives the shared request form its in-patient answers.
 * loadScreen reads the admission into the session's patient record, turns away a closed bill,
 * writes the header labels, and then has the pending requests made into priced lines; loadTail
 * puts the controls into their starting state. The header labels are also a store: the mark-up,
 * the target location and the drug profile's details are read back from them, so a label has to be
 * written before the step that reads it.
 */
#include "requests/frmCommEntry.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <utility>

#include "core/mdlMain.h"
#include "core/mdlMainProcs.h"
#include "core/mdlMainShift.h"
#include "platform/base/VbValues.h"
#include "platform/libraries/DrugCatalog.h"
#include "platform/libraries/InPatientRecord.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "posting/EntryLookup.h"
#include "posting/UpDown.h"
#include "reports/frmView.h"
#include "requests/RequestMarks.h"

using namespace mdlMain;
using namespace requests;

void frmCommEntry::createControls(QWidget* window) {
    NurseRequestForm::createControls(window);
    window->setWindowTitle(QStringLiteral("Communication File Entry ( IN-PATIENT )"));
    QObject::connect(controls().cmdDrugProfile, &QPushButton::clicked, this,
                     [this] { cmdDrugProfile_Click(); });
    QObject::connect(controls().chkOPPrice, &QCheckBox::clicked, this, [this] { chkOPPrice_Click(); });
}

// There are three ways out. Without an admission loadTail(false) still prepares an empty screen; a
// closed bill returns after its message, before a label is filled or the list is read; otherwise
// the load runs to loadTail(true).
void frmCommEntry::loadScreen() {
    const Controls& c = controls();
    InPatientRecord& patient = Library(gPatient, "InPatientLib.InPatientRecord");
    if (PatientID.isEmpty() || !patient.LoadInfo(PatientID)) {
        loadTail(false);
        return;
    }
    const QString admission = patient.AdmissionNumber;
    // Tested before the Billed date, so that a bill closed today gets its own message even where
    // the general test would hold too.
    if (IsBillingDateToday(admission)) {
        ui::MsgBox(kBillClosedToday, ui::vbInformation, QStringLiteral("MESSAGE"));
        return;
    }
    // Both an empty text and kEmptyDate mean that the admission has not been billed.
    if (!patient.Billed.isEmpty() && patient.Billed != vb::kEmptyDate) {
        ui::MsgBox(kBillClosed, ui::vbInformation, QStringLiteral("MESSAGE"));
        return;
    }
    db::Recordset tag =
        Db().query(QStringLiteral("SELECT PatientsMed FROM Patient_Data.tbPatient2 WHERE IdNum = ?"),
                   {vb::Trim(admission)});
    // Only a notice: the load goes on after it.
    if (!tag.eof() && tag.number(QStringLiteral("PatientsMed")) != 0)
        ui::MsgBox(kPatientsMed, ui::vbInformation, QStringLiteral("Message"));
    tag.close();

    posting::ShowExecutivePackage(c.lblExecPackage, admission);
    if (gIsTeskari) c.lblTeskari->setVisible(IsFoundationPatient(admission));

    // The label numbers are fixed places that other methods read back: cmdDrugProfile_Click takes
    // 0, 1, 2, 3, 7, 9 and 10. The leading space is for display, which is why readers trim it.
    setPatInfo(7, QLatin1Char(' ') + admission);
    setPatInfo(0, QLatin1Char(' ') + patient.HospitalNumber);
    setPatInfo(1, QLatin1Char(' ') + patient.StationID + QStringLiteral(" - ") + patient.Station);
    setPatInfo(2, QLatin1Char(' ') + patient.PatientName);
    c.txtDocCode->setText(patient.DoctorID);
    setPatInfo(3, QLatin1Char(' ') + patient.Doctor);
    setPatInfo(4, QLatin1Char(' ') + RequestedStationID + QStringLiteral(" (") + patient.RoomNumber +
                      QLatin1Char(')'));
    setPatInfo(8, QLatin1Char(' ') + patient.Company);
    setPatInfo(9, QLatin1Char(' ') + patient.Age);
    setPatInfo(10, QLatin1Char(' ') + patient.Sex.left(1));

    if (gClientName == QLatin1String("NQBTZ")) shell().cmdPrintBarCode->hide();
    // The slip the save will take, as every charge screen shows it.
    setPatInfo(5, gClientName == QLatin1String("XEF") ? nextNumber() : QLatin1Char(' ') + nextNumber());

    // Has to come before the pricing rules below, which take the room's mark-up from this label's
    // text.
    if (gSocializePricing) {
        db::Recordset room =
            Db().call(QStringLiteral("Inventory..Pharma_GetRoomClassAndMarkUp"), {admission});
        if (!room.eof()) {
            c.lblMarkUp->setText(room.text(QStringLiteral("MarkUp")));
            c.lblRoomClass->setText(room.text(QStringLiteral("RoomClass")));
            c.lblMarkUp->show();
            c.lblRoomClass->show();
        }
    }

    applySeniorCitizen(patient.SeniorCitizen);

    db::Recordset list = listPendingRequests();
    // For client XEF the first request's target location stands for the whole list. It is kept in
    // the label because saveHeader reads it from there; for other clients it stays empty.
    QString target;
    if (gClientName == QLatin1String("XEF") && list.recordCount() > 0) {
        list.moveFirst();
        target = ReadRequestRow(list).targetLocationId;
    }
    c.lblTargetLocationID->setText(target);

    PricingRules rules;
    rules.clientName = gClientName;
    rules.markUpGroup = gMarkUpGroup;
    rules.socializePricing = gSocializePricing;
    rules.roomMarkUp = vb::Val(c.lblMarkUp->text());
    rules.companyPriced = gClientName == QLatin1String("KVLH") && !IsCompanyNameBlank(patientNumber());
    if (loadRequestLines(list, rules).anyRow) {
        refreshLines();
        showTotalAndProfile();
    }
    list.close();
    loadTail(true);
}

db::Recordset frmCommEntry::listPendingRequests() {
    DrugRecord& drug = Library(gDrug, "DrugCatalogLib.DrugCatalog").Drug;
    return drug.ListPendingRequests(PatientID, RequestedStationID);
}

// With patientLoaded false the session's record may belong to another admission, so nothing here
// may read it without that test.
void frmCommEntry::loadTail(bool patientLoaded) {
    const Controls& c = controls();
    if (gShowColorAntibiotic) {
        c.Frame4->show();
        showColourLegend();
    }
    if (seniorCitizen_)
        grid().hideEditor(false);
    else
        c.txtDiscount->setEnabled(false);
    followLineAtHand();
    shell().cmdPrintSave->setEnabled(false);
    shell().cmdSave->setEnabled(false);
    // The VIP mark is the admission's just loaded; none when the load found
    // no admission.
    if (patientLoaded) {
        db::Recordset vip =
            Db().query(QStringLiteral("SELECT VIP FROM Patient_Data.tbPatient2 WHERE IdNum = ?"),
                       {gPatient->AdmissionNumber});
        if (!vip.eof() && vip.number(QStringLiteral("VIP")) != 0) shell().lblVIP->show();
    }
    if (gCheckBarCode) startBarCodeScan();
}

LinePrices frmCommEntry::pricesOf(const ItemPrices& item, const PricingRules& rules) {
    return InPatientPrices(item, rules);
}

// An item for which the procedure gives no row counts as not covered.
bool frmCommEntry::IsMedicareItem(const QString& itemCode) {
    db::Recordset rs = Db().call(QStringLiteral("Inventory..Pharma_IsMedicareItem"), {itemCode});
    const bool covered = !rs.eof() && IsMedicareType(true, rs.text(QStringLiteral("MedicareType")));
    rs.close();
    return covered;
}

// The text is compared, not its value: "0" is refused, while "0.5" goes on to txtEntry_DblClick.
void frmCommEntry::txtEntry_Enter() {
    if (grid().txtEntry()->text() == QLatin1String("0")) {
        ui::MsgBox(QStringLiteral("Zero Value is not allowed!"), ui::vbInformation,
                   QStringLiteral("MESSAGE"));
        return;
    }
    txtEntry_DblClick();
}

// The lines are repriced first, because both the grid and the total in label 6 are made from their
// amounts.
void frmCommEntry::chkOPPrice_Click() {
    if (!isLoaded()) return;
    RepriceForOutPatientPrice(lines(), controls().chkOPPrice->isChecked());
    refreshLines();
    setPatInfo(6, QLatin1Char(' ') + TotalCharges());
}

void frmCommEntry::cmdDrugProfile_Click() {
    frmView& view = frmView::instance();
    view.WhatReport = 16;
    view.PatientName = vb::Trim(patInfo(2));
    view.Doctor = vb::Trim(patInfo(3));
    view.AdmNum = vb::Trim(patInfo(7));
    // The room as the slips print it; the box shows the requesting station with it.
    view.Room = Library(gPatient, "InPatientLib.InPatientRecord").RoomText();
    view.HospNum = vb::Trim(patInfo(0));
    view.Station = vb::Trim(patInfo(1));
    // A named local, so that it exists until the modal report has closed; an unnamed temporary
    // would be gone before ShowModal starts.
    const frmView::ProfilePatient patient(vb::Trim(patInfo(9)), vb::Trim(patInfo(10)));
    ui::ShowModal(view);
}
