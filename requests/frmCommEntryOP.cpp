/*
 * Fills the out-patient request screen and gives the shared request form its out-patient answers.
 * loadScreen finds the visit, writes the header, settles once whether the account pays the
 * out-patient price, and has the pending requests made into lines; loadTail then sets the controls
 * and also runs when no visit was found. outPrice_ serves the pricing during the load, while
 * accountNumber_ is kept so that the price question can be asked again later.
 */
#include "requests/frmCommEntryOP.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "core/mdlMain.h"
#include "core/mdlMainProcs.h"
#include "core/mdlMainShift.h"
#include "platform/base/VbValues.h"
#include "platform/libraries/DrugCatalog.h"
#include "platform/libraries/OutPatientRecord.h"
#include "platform/ui/FlexGrid.h"
#include "posting/EntryLookup.h"

using namespace mdlMain;
using namespace requests;

namespace {

// The legend is brought into view by the window's height.
constexpr int kHeightWithLegend = 7710;

}  // namespace

void frmCommEntryOP::createControls(QWidget* window) {
    NurseRequestForm::createControls(window);
    window->setWindowTitle(QStringLiteral("Communication File Entry ( OUT-PATIENT )"));
    onSavingCommand(controls().cmdPrintPresSave, [this] { cmdPrintPresSave_Click(); });
    onSavingCommand(controls().cmdPrintPrescription, [this] { cmdPrintPrescription_Click(); });
}

bool frmCommEntryOP::isForOutPrice(const QString& accountNumber) {
    return posting::isForOutPrice(accountNumber);
}

void frmCommEntryOP::loadScreen() {
    const Controls& c = controls();
    const bool qj = gClientName == QLatin1String("QJ");
    c.cmdPrintPresSave->setVisible(qj);
    // Cleared before the search, so that a visit not found leaves neither the account nor the
    // price answer of an earlier load behind.
    accountNumber_.clear();
    outPrice_ = false;
    // For clients QJ and NQBTZ the shell's bar-code and Print/Save buttons are hidden; QJ uses
    // cmdPrintPresSave, which runs the same Print/Save.
    const bool noBarCodeSlip = qj || gClientName == QLatin1String("NQBTZ");
    shell().cmdPrintBarCode->setVisible(!noBarCodeSlip);
    shell().cmdPrintSave->setVisible(!noBarCodeSlip);

    OutPatientRecord& visit = Library(gOPDPatient, "OutPatientLib.OutPatientRecord");
    if (PatientID.isEmpty() || !visit.Search(PatientID)) {
        loadTail();
        return;
    }
    setPatInfo(7, QLatin1Char(' ') + visit.OPDNumber);
    setPatInfo(0, QLatin1Char(' ') + visit.HospitalNumber);
    setPatInfo(1, QLatin1Char(' ') + StationName);
    setPatInfo(2, QLatin1Char(' ') + visit.PatientName);
    c.txtDocCode->setText(visit.DoctorCode);
    setPatInfo(3, QLatin1Char(' ') + visit.Doctor);
    setPatInfo(4, QLatin1Char(' ') + RequestedStationID + QStringLiteral(" (OP)"));
    setPatInfo(8, QLatin1Char(' ') + visit.AccountName);
    accountNumber_ = visit.AccountNumber;

    // The account's price stays the same while the screen loads: asked once
    // for every line.
    outPrice_ = isForOutPrice(accountNumber_);
    if (outPrice_) {
        shell().TimerPrice->start();
    } else {
        // The label is hidden as well, since stopping the timer alone could leave it visible in
        // the middle of a blink.
        shell().TimerPrice->stop();
        shell().lblPrice->hide();
    }
    setPatInfo(9, QLatin1Char(' ') + visit.Age);
    setPatInfo(10, QLatin1Char(' ') + visit.Sex.left(1));

    setPatInfo(5, gClientName == QLatin1String("XEF") ? nextNumber() : QLatin1Char(' ') + nextNumber());

    applySeniorCitizen(visit.SeniorCitizen);

    db::Recordset list = listPendingRequests();
    PricingRules rules;
    rules.clientName = gClientName;
    rules.markUpGroup = gMarkUpGroup;
    rules.companyPriced = gClientName == QLatin1String("KVLH") && !IsCompanyNameBlank(patientNumber());
    if (loadRequestLines(list, rules).anyRow) {
        refreshLines();
        showTotalAndProfile();
    }
    list.close();
    loadTail();
}

void frmCommEntryOP::loadTail() {
    const Controls& c = controls();
    if (gShowColorAntibiotic) {
        setHeightTwips(kHeightWithLegend);
        showColourLegend();
    }
    // A senior citizen's grid is locked but the discount box is left alone, as the percentage has
    // to be confirmed there. For others it is the reverse: the grid is open and the discount box
    // disabled.
    if (seniorCitizen_) {
        grid().hideEditor(false);
        grid().flexMSEntry()->setEnabled(false);
    } else {
        grid().flexMSEntry()->setEnabled(true);
        c.txtDiscount->setEnabled(false);
    }
    followLineAtHand();
    shell().cmdPrintSave->setEnabled(false);
    shell().cmdSave->setEnabled(false);
    if (gCheckBarCode) startBarCodeScan();
    if (gClientName == QLatin1String("QJ")) c.cmdPrintPrescription->show();
}

// Uses the answer stored by loadScreen, so outPrice_ must be set before loadRequestLines runs.
LinePrices frmCommEntryOP::pricesOf(const ItemPrices& item, const PricingRules& rules) {
    return OutPatientPrices(item, rules, outPrice_, PricingPlace::Load);
}

// The "O" is what sets this call apart from the in-patient screen's, which passes no third
// argument.
db::Recordset frmCommEntryOP::listPendingRequests() {
    DrugRecord& drug = Library(gDrug, "DrugCatalogLib.DrugCatalog").Drug;
    return drug.ListPendingRequests(PatientID, RequestedStationID, QStringLiteral("O"));
}

// Each request made a line overwrites the doctor, so the last one stays: after requests of doctor
// A and then doctor B the header shows B. The code box set here is also what the prescription
// print takes its doctor from.
void frmCommEntryOP::requestWritten(const RequestRow& row) {
    controls().txtDocCode->setText(row.doctorId);
    setPatInfo(3, QLatin1Char(' ') + row.doctor);
}
