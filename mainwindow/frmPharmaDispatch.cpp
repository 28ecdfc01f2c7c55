// The request dispatch of the main window: which screen a patient row of
// the list leads to, the checks made before it opens, and the list-reload
// flag around the request screens.  The screens belong to later areas and
// are opened by name (platform/ui/Screens.h); a screen that is not part of
// the program yet is not opened, after the checks have had their say.

#include <QApplication>
#include <QTimer>
#include <QTreeWidget>

#include "core/mdlMain.h"
#include "core/mdlMainProcs.h"
#include "mainwindow/CategoryTree.h"
#include "mainwindow/PendingWork.h"
#include "mainwindow/frmPharma.h"
#include "platform/base/VbValues.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Screens.h"
#include "records/MasterPatientInfo.h"

using namespace mdlMain;
using namespace mainwindow;

namespace {

const QString kBillClosed =
    QStringLiteral("Patient's bill has been closed.  Please verify with Billing section.");

// The hourglass while a screen loads: it goes back to the arrow once the
// screen is up and the program waits for the user again.
void hourglassWhileLoading() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QTimer::singleShot(0, qApp, [] { QApplication::restoreOverrideCursor(); });
}

// An admission whose bill is closed takes no more charges: says so.
bool billClosed(const QString& admission) {
    if (!gMasterPatient->isBilled(admission)) return false;
    ui::MsgBox(kBillClosed, ui::vbInformation, QStringLiteral("MESSAGE"));
    return true;
}

}  // namespace

QString frmPharma::cell(int col) const {
    return flexMSHList ? flexMSHList->TextMatrix(flexMSHList->Row(), col) : QString();
}

void frmPharma::flexMSHList_DblClick() {
    // The root has no category to go by: nothing to do.
    if (!treCategory || !treCategory->currentItem()) return;
    switch (DispatchFor(selectedParentKey(), RefillKey(gClientName, gSeparateER), gCanProcessRequest,
                        gCanUnitDose)) {
        case ListCommand::Pending:
            mnuPending_Click();
            break;
        case ListCommand::AutoDispense:
            mnuAutoDispense_Click();
            break;
        case ListCommand::Transcription:
            mnuProcessTranscription_Click();
            break;
        case ListCommand::TakeHomeIP:
            OpenRequestIP();
            break;
        case ListCommand::TakeHomeOP:
            OpenRequestOP();
            break;
        case ListCommand::Refills:
            openRefills();
            break;
        case ListCommand::None:
            break;
    }
}

void frmPharma::openRequestScreen(const QString& screen, const QVariantMap& properties) {
    if (!ui::isScreenAvailable(screen)) return;
    gRequestBusy = true;
    hourglassWhileLoading();
    const QVariantMap result = ui::openScreen(screen, properties);
    // A screen left cancelled changed nothing the list shows.
    gRequestBusy = !result.value(QStringLiteral("CancelledForm")).toBool();
}

void frmPharma::mnuPending_Click() {
    if (!flexMSHList) return;
    reported(QStringLiteral("frmPharma.mnuPending_Click"), [this] {
        const QString id = vb::Trim(cell(1));
        if (IsAdmissionNumber(id)) {
            if (billClosed(id)) return;
            openRequestScreen(QStringLiteral("frmCommEntry"),
                              {{QStringLiteral("RequestedStationID"), vb::Trim(cell(5))},
                               {QStringLiteral("PatientID"), id}});
            return;
        }
        // An out-patient visit: its screen makes its own checks.
        openRequestScreen(QStringLiteral("frmCommEntryOP"),
                          {{QStringLiteral("StationName"), vb::Trim(cell(4))},
                           {QStringLiteral("RequestedStationID"), vb::Trim(cell(5))},
                           {QStringLiteral("PatientID"), id}});
    });
}

// The take-home lists of in-patients and of out-patients open the same
// screen, with no bill check: the screen makes its own.
void frmPharma::OpenRequestIP() {
    openTakeHome(QStringLiteral("frmPharma.OpenRequestIP"));
}

void frmPharma::OpenRequestOP() {
    openTakeHome(QStringLiteral("frmPharma.OpenRequestOP"));
}

void frmPharma::openTakeHome(const QString& source, bool homeMedicines) {
    if (!flexMSHList) return;
    reported(source, [this, homeMedicines] {
        openRequestScreen(QStringLiteral("frmCommEntryPres"),
                          {{QStringLiteral("isHomeMed"), homeMedicines},
                           {QStringLiteral("RequestedStationID"), vb::Trim(cell(5))},
                           {QStringLiteral("PatientID"), vb::Trim(cell(1))}});
    });
}

// A refill patient's refills: the take-home screen lists the prescriptions
// (isHomeMed False) instead of the take-home medicines.  A refill charges
// the admission it hangs on, so the list's pending-request check comes
// first: an admission whose bill is closed is refused, as the request
// screen refused it; a visit goes on without a check.
void frmPharma::openRefills() {
    if (!flexMSHList) return;
    // A check that failed (the database reported) opens nothing either.
    bool open = false;
    reported(QStringLiteral("frmPharma.openRefills"), [this, &open] {
        const QString id = vb::Trim(cell(1));
        open = !(IsAdmissionNumber(id) && billClosed(id));
    });
    if (open) openTakeHome(QStringLiteral("frmPharma.openRefills"), false);
}

void frmPharma::mnuAutoDispense_Click() {
    if (!flexMSHList) return;
    reported(QStringLiteral("frmPharma.mnuAutoDispense_Click"), [this] {
        const QString id = vb::Trim(cell(1));
        const QString name = vb::Trim(cell(2));
        auto refuse = [&](DispenseRefusal refusal) {
            ui::MsgBox(DispenseRefusalText(refusal, name, id), ui::vbOKOnly + ui::vbCritical,
                       DispenseRefusalTitle(refusal));
        };
        // The first check that fails ends the command.
        if (!OkeyCharge(id)) return refuse(DispenseRefusal::CashBasis);
        if (WarningNotice(id)) return refuse(DispenseRefusal::DischargeNotice);
        if (IsCleared(id)) return refuse(DispenseRefusal::AlreadyCleared);
        const QVariantMap properties{{QStringLiteral("PatientID"), cell(1)}};  // as the list has it
        if (ui::isScreenAvailable(QStringLiteral("frmUDEntry")))
            ui::openScreen(QStringLiteral("frmUDEntry"), properties);
    });
}

void frmPharma::mnuProcessTranscription_Click() {
    if (!flexMSHList) return;
    reported(QStringLiteral("frmPharma.mnuProcessTranscription_Click"), [this] {
        if (!vb::Trim(cell(6)).isEmpty()) {
            ui::MsgBox(kBillClosed, ui::vbInformation, QStringLiteral("MESSAGE"));
            return;
        }
        const QVariantMap properties{{QStringLiteral("RoomID"), vb::Trim(cell(3))},
                                     {QStringLiteral("IDNum"), vb::Trim(cell(1))}};
        if (!ui::isScreenAvailable(QStringLiteral("frmEntryCash"))) return;
        const QVariantMap result = ui::openScreen(QStringLiteral("frmEntryCash"), properties);
        if (result.value(QStringLiteral("EntrySaved")).toBool() && isLoaded()) ClickTreeView();
    });
}
