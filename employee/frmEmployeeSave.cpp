// Saving and printing on the employee medicines screen: the checks before
// anything is written (credit limit, lines without a quantity or amount,
// the supervisor), the slip posted in one transaction, and the employee
// charge slip printed for what was saved.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/frmDeletePassword.h"
#include "core/frmShift.h"
#include "core/mdlMain.h"
#include "core/mdlMainProcs.h"
#include "core/mdlMainReports.h"
#include "core/mdlMainShift.h"
#include "employee/EmployeePosting.h"
#include "employee/frmEmployee.h"
#include "platform/base/VbValues.h"
#include "platform/db/Connection.h"
#include "platform/libraries/DocumentCounters.h"
#include "platform/libraries/DrugCatalog.h"
#include "platform/libraries/OutPatientRecord.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "posting/CatalogueSearch.h"
#include "posting/DispensingSave.h"
#include "posting/EntryDiscount.h"
#include "records/PostedSlipReprint.h"

using namespace mdlMain;
using namespace posting;

namespace {

const QString kSlipFile = QStringLiteral("OPDChargeSlip_Emp.rpt");
const QString kNewShown = QStringLiteral("NEW");

bool isXEF() {
    return gClientName == QLatin1String("XEF");
}

// Resets a flag however the block is left.
struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
};

}  // namespace

// ---- Checks.

bool frmEmployee::saveChecks(bool creditChecked) {
    // The credit test counts what the slip posts: the amounts of the lines
    // that may be saved.
    if (creditChecked &&
        employee::ExceedsCreditLimit(creditLimit_, chargesThisYear_, TotalCharges().amount)) {
        ui::MsgBox(employee::kCreditLimitRefusal, ui::vbOKOnly, QStringLiteral("MESSAGE"));
        return false;
    }
    if (employee::HasZeroLine(lines_)) {
        ui::MsgBox(employee::kZeroLineRefusal, ui::vbCritical, QStringLiteral("WARNING"));
        return false;
    }
    return true;
}

// ---- Save.

void frmEmployee::cmdSave_Click() {
    guardedSave("cmdSave_Click", [this] { saveSlip(); });
}

bool frmEmployee::saveSlip() {
    Controls& c = *c_;
    // A rate typed and not yet confirmed prices the lines first: the save
    // posts what the footer shows.
    if (!confirmRate()) return false;
    if (isXEF()) creditLabelsShown(true);
    if (!saveChecks(isXEF() || gEmpCreditLimit)) return false;
    // The slip's percentage, refused before anything is asked or erased.
    const double discountPercent = c.discount->checkedPercent();
    QString approver;
    if (gHasValidation) {
        const frmDeletePassword::Approval approval =
            frmDeletePassword::Ask(frmDeletePassword::Purpose::SaveValidation);
        if (!isLoaded()) return false;
        if (!approval) {
            ui::MsgBox(kInvalidPassword, ui::vbInformation, QStringLiteral("MESSAGE"));
            return false;
        }
        approver = approval.approver;
    }

    shell().cmdSave->setEnabled(false);
    if (PrintMode)
        EraseCharge(gEmployeeCode, vb::Trim(c.txtHospNum->text()), vb::Trim(c.lblAccount[2]->text()), false);

    employee::EmployeeCharge charge;
    charge.hospitalNumber = vb::Trim(c.lblPatInfo[1]->text());
    charge.visit = isNewOPD ? employee::kNewVisit : gOPDPatient->OPDNumber;
    charge.accountNum = vb::Trim(c.txtAcctNum->text());
    charge.discountPercent = discountPercent;
    charge.approver = approver;
    employee::EmployeeSession session;
    session.options = options();
    session.user = gEmployeeCode;
    session.location = gLocationID;
    session.host = gHostID;
    session.shift = frmShift::instance().Shift;
    session.counter = isXEF() ? XEFChargeSlipCounter() : DocumentCounters::dispensingChargeSlipCounter();

    employee::EmployeeSaveResult saved;
    try {
        saved = employee::PostEmployeeCharges(
            Db(), posting::CatalogueAllPrices(gDrug->Drug, DrugRecord::defaultLocation()), lines_, charge,
            session);
    } catch (...) {
        // Nothing was written: the lines stay for another try.
        if (isLoaded()) refreshEntryButtons();
        throw;
    }
    if (!saved.number.isEmpty()) {
        const QString shown = c.lblAccount[2]->text();
        c.lblAccount[2]->setText(saved.number + QLatin1Char(' '));
        posting::TellChangedSlipNumber(shown, saved.number);
    }
    for (int row : saved.postedRows) lines_.clearLine(row);
    grid().refresh();
    unposted_ = saved.skippedRows;

    if (unposted_.isEmpty()) {
        if (!PrintMode) ClearAll();
        focusIfEnabled(c.txtHospNum);
        grid().flexMSEntry()->setEnabled(false);
    } else {
        // The lines the save left out stay, for the employee shown: a new
        // visit the save registered is now his visit.
        if (!saved.number.isEmpty() && isNewOPD && gOPDPatient->Search(GetIdNumByRefNum(saved.number))) {
            c.txtHospNum->setText(gOPDPatient->OPDNumber);
            isNewOPD = false;
        }
        RefreshTotals();
        refreshEntryButtons();
        ui::MsgBox(employee::UnpostedLinesMessage(unposted_), ui::vbExclamation);
    }
    return !saved.number.isEmpty();
}

// ---- Print.

void frmEmployee::cmdPrintSave_Click() {
    guarded("cmdPrintSave_Click", [this] {
        if (!confirmRate() || !saveChecks(gEmpCreditLimit)) return;
        shell().cmdPrintSave->setEnabled(false);
        PrintMode = true;
        Reset printMode{PrintMode};
        bool wrote = false;
        guardedSave("cmdSave_Click", [&] { wrote = saveSlip(); });
        if (!isLoaded()) return;
        // Only a slip the save wrote is printed; otherwise the lines stay.
        if (!wrote) {
            refreshEntryButtons();
            return;
        }
        printSlip();
        if (isLoaded() && unposted_.isEmpty()) ClearAll();
    });
}

void frmEmployee::printSlip() {
    Controls& c = *c_;
    const QString slip = vb::Trim(c.lblAccount[2]->text());
    if (c.txtHospNum->text() == kNewShown) c.txtHospNum->setText(GetIdNumByRefNum(slip));
    const QString visit = vb::Trim(c.txtHospNum->text());
    const QString account = vb::Trim(c.txtAcctNum->text());

    QString user;
    db::Recordset rs = Db().call(QStringLiteral("Inventory.dbo.Pharma_GetChargePrint_New"), {visit, slip});
    if (rs.recordCount() > 0) {
        user = vb::NullText(rs.field(QStringLiteral("UserID")));
        EraseCharge(user, visit, vb::NullText(rs.field(QStringLiteral("REFNUM"))), false);
        DrugRecord& drug = gDrug->Drug;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            if (!drug.SearchDrug(vb::NullText(rs.field(QStringLiteral("ItemID"))))) continue;
            const QString description = records::OutPatientSlipDescription(
                gClientName, drug.DrugName, drug.Description, drug.GenericName);
            const double quantity = vb::CDbl(rs.field(QStringLiteral("Quantity")));
            const double amount = vb::CDbl(rs.field(QStringLiteral("Amount")));
            const double discount = vb::CDbl(rs.field(QStringLiteral("Discount")));
            AppendCharge(vb::NullText(rs.field(QStringLiteral("UserID"))),
                         vb::NullText(rs.field(QStringLiteral("REFNUM"))), description, quantity, amount,
                         visit, vb::NullText(rs.field(QStringLiteral("ItemID"))),
                         employee::SlipPriceBeforeDiscount(quantity, amount, discount), discount,
                         vb::CDbl(rs.field(QStringLiteral("DiscountType"))), account, QString(), QString());
        }
    }
    rs.close();

    OutPatientSlip h;
    h.name = c.lblPatInfo[0]->text();
    h.visit = visit;
    h.hospitalNumber = c.lblPatInfo[1]->text();
    // The slip prints what its reprint prints, from the same posted rows.
    const records::PostedSlipRows rows =
        records::PostedSlipRowsOf(records::SlipPatient::OutPatient, visit, slip);
    h.station = rows.station;
    h.issuedBy = rows.issuedBy;
    h.transType = QStringLiteral("MP");
    h.account = SlipAccount(account, c.lblAccount[0]->text());
    h.user = user;
    h.slip = slip;
    h.age = c.lblPatInfo[3]->text();
    h.sex = c.lblPatInfo[2]->text();
    PrintSlip(kSlipFile, OutPatientSlipValues(h));
}
