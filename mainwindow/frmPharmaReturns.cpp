// The main window's entries to the return screens: returned medicines
// (mode 1) and corrections (mode 2), for in-patients and out-patients.

#include "mainwindow/frmPharma.h"
#include "returns/frmReturn.h"
#include "returns/frmReturnOP.h"

namespace {

template <class Screen>
void openReturnScreen(qint16 mode) {
    Screen& screen = Screen::instance();
    screen.ReturnOrAdjustment = mode;
    ui::ShowModal(screen);
}

}  // namespace

void frmPharma::mnuPostInPatient_Click() {
    openReturnScreen<frmReturn>(1);
}

void frmPharma::mnuPostOutPatient_Click() {
    openReturnScreen<frmReturnOP>(1);
}

void frmPharma::mnuAdjustmentInPatient_Click() {
    openReturnScreen<frmReturn>(2);
}

void frmPharma::mnuAdjustmentOutPatient_Click() {
    openReturnScreen<frmReturnOP>(2);
}
