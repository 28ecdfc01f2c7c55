// The main window's entries to its small work-queue screens: the credit
// memos of returned medicines, the discharge notices with the clearance,
// and the package requests.

#include "mainwindow/frmClearPatient.h"
#include "mainwindow/frmDischargeNotice.h"
#include "mainwindow/frmListPharmaCommunication.h"
#include "mainwindow/frmPharma.h"
#include "mainwindow/frmRequestVZRP.h"

void frmPharma::mnuConfirmMeds_Click() {
    ui::ShowModal(frmListPharmaCommunication::instance());
}

void frmPharma::OpenDischargeNotice() {
    dischargeAnnouncement_.stopCheck();
    frmDischargeNotice& list = frmDischargeNotice::instance();
    list.Announcement = &dischargeAnnouncement_;
    ui::ShowModal(list);
    list.Announcement = nullptr;
    if (list.Valid) {
        frmClearPatient& clearance = frmClearPatient::instance();
        clearance.Announcement = &dischargeAnnouncement_;
        clearance.IDNum = list.IDNum;
        ui::ShowModal(clearance);
        clearance.Announcement = nullptr;
    }
    dischargeAnnouncement_.checkNow();
}

void frmPharma::openPackageRequests() {
    ui::ShowModal(frmRequestVZRP::instance());
}
