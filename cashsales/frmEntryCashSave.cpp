// The transcription sale's save: the checks of the lines, the save under
// the official receipts (CashReceipts.h) and the receipt's print.

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "assessment/AssessmentSave.h"
#include "assessment/CashSale.h"
#include "cashsales/CashReceipts.h"
#include "cashsales/frmEntryCash.h"
#include "core/frmShift.h"
#include "core/mdlMain.h"
#include "core/mdlMainReports.h"
#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/db/Connection.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "posting/DispensingSave.h"
#include "posting/EntryDiscount.h"

using namespace mdlMain;
using namespace cashsales;

namespace {

const QString kApplyQuestion = QStringLiteral(
    "Please make sure than the discount rate was applied to the entries.  You can do this by clicking the "
    "APPLY button.  Do you wish to save your entries now?");

}  // namespace

void frmEntryCash::cmdPrintSave_Click() {
    if (!c_) return;
    Controls& c = *c_;
    ui::FlexGrid* g = grid().flexMSEntry();
    if (cashsale::BlankRows(lines_) == lines_.lineCount()) {
        ui::MsgBox(assessment::kNoEntries, ui::vbExclamation, QStringLiteral("MESSAGE"));
        if (c_) g->setFocus();
        return;
    }
    if (!canSave()) {
        ui::MsgBox(assessment::kIncompleteEntry + cashsale::NoSaveRows(lines_), ui::vbCritical,
                   QStringLiteral("WARNING"));
        if (c_) g->setFocus();
        return;
    }
    const posting::EntryDiscount::Controls& d = c.discount->controls();
    if (d.chkTypeA->isChecked() || d.chkTypeB->isChecked()) {
        const bool typeA = d.chkTypeA->isChecked();
        if (ui::MsgBox(kApplyQuestion, ui::vbYesNo + ui::vbCritical) != ui::vbYes) {
            if (c_) (typeA ? d.cmdApplyA : d.cmdApplyB)->setFocus();
            return;
        }
        if (!c_) return;
    }

    shell().cmdPrintSave->setEnabled(false);
    CashSaleHeader h;
    h.patientName = vb::Trim(patientLabel(0));
    h.doctorName = vb::Trim(patientLabel(2));
    h.employeeCode = gEmployeeCode;
    h.locationId = gLocationID;
    h.cashReportDate = gCashReportDate;
    h.shift = frmShift::instance().Shift;
    h.senior = c.chkSenior->isChecked();
    h.discountLabel = c.lblDiscount->text();
    h.discountRate = h.senior                     ? gCashSeniorRate
                     : c.chkEmployee->isChecked() ? RateOf(c.txtOtherDesc->text())
                                                  : 0;
    // A failed save writes nothing; the button waits for the grid to
    // enable it again.
    const QString shown = c.lblCSSlip->text();
    QList<cashsales::CashReceipt> receipts;
    try {
        receipts = db::sourced(QStringLiteral("frmEntryCash.cmdPrintSave_Click"),
                               [&] { return SaveCashSale(Db(), lines_.lines(), h); });
    } catch (const AppError& e) {
        ui::ReportError(e);
        // Another workstation sold some of the orders first: the screen
        // keeps the lines still to sell.
        if (e.number() == dbErrWorkTaken && c_) keepLinesStillWaiting();
        // The receipt on the screen is the one the next save takes.
        showNextNumber(e.number() == dbErrHeld);
        return;
    }
    EntrySaved = true;
    if (!receipts.isEmpty()) {
        // The screen shows the receipt the sale went under while it tells.
        showPostedNumber(receipts.first().number);
        posting::TellChangedNumber(QStringLiteral("Official receipt"), shown, receipts.first().number);
    }
    if (!c_) return;
    // The sale stands whatever becomes of its print: a failure is told, and
    // the screen closes all the same, so the sale cannot be saved twice.
    reported("cmdPrintSave_Click", [&] {
        // One print of the sale's receipts, named by their numbers.
        QStringList numbers;
        for (const cashsales::CashReceipt& r : receipts) numbers << r.number;
        PrintSlip(kReceiptReport,
                  {{QStringLiteral("@STRUSERID"), gHostID},
                   {QStringLiteral("REMARKS"), ReceiptRemarks(h.senior, gCashSeniorRate)},
                   {QStringLiteral("POSITION"), gPosition}},
                  nullptr, numbers.join(QLatin1Char(' ')));
    });
    if (!c_) return;
    shell().cmdPrintSave->setEnabled(true);
    closingAfterSale_ = true;
    Unload(ui::vbFormCode);
}

void frmEntryCash::keepLinesStillWaiting() {
    reported("cmdPrintSave_Click", [&] {
        const QList<CashSaleLine> left = LinesStillWaiting(Db(), lines_.lines());
        // The editor held a cell of the lines before: no text of theirs
        // stays.
        grid().hideEditor(true);
        grid().txtEntry()->clear();
        grid().setLineCount(std::max<int>(1, int(left.size())));
        for (int i = 0; i < left.size(); ++i) lines_.line(i + 1) = left.at(i);
        if (left.isEmpty()) lines_.clearLine(1);
        grid().refresh();
        RefreshTotals();
    });
}
