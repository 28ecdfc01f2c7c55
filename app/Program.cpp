#include "app/Program.h"

#include <QApplication>
#include <QWidget>

#include "assessment/AssessmentScreens.h"
#include "cashsales/frmCashReplace.h"
#include "cashsales/frmEntryCash.h"
#include "companymeds/CompanyScreens.h"
#include "core/mdlMain.h"
#include "core/mdlMainStartup.h"
#include "employee/EmployeeScreens.h"
#include "hospitaldb/Database.h"
#include "hospitaldb/Schema.h"
#include "mainwindow/frmPharma.h"
#include "platform/ui/Captions.h"
#include "posting/PostingScreens.h"
#include "records/Records.h"
#include "reports/ReportDialogs.h"
#include "requests/RequestScreens.h"
#include "returns/Returns.h"
#include "unitdose/TakeHomeScreens.h"
#include "unitdose/frmUDEntry.h"

void registerAllScreens() {
    // The screens the main window opens by name; each area that brings
    // screens adds its registration here.
    records::registerScreens();
    assessment::registerScreens();
    returns::registerScreens();
    posting::registerScreens();
    reportdialogs::registerScreens();
    unitdose::registerScreens();
    employee::registerScreens();
    requests::registerScreens();
    takehome::registerScreens();
    cashsales::registerScreens();
    cashsales::registerAdjustmentScreens();
    companymeds::registerScreens();
}

int RunPharmacy() {
    // The program ends when its main window unloads, not when some other
    // window happens to be the last one closed.
    QApplication::setQuitOnLastWindowClosed(false);
    ui::useProgramFont();
    // The stored procedures (and the columns their values are checked
    // against) are needed from the log-on's check on, not before its window.
    mdlMain::setLogOnPreparation([] { hospitaldb::registerProcedures(); });
    records::InstallReportHooks();
    registerAllScreens();
    mdlMain::gRequiredSchemaVersion = hospitaldb::kSchemaVersion;
    mdlMain::setMainWindowFactory([] { return new frmPharma; });
    mdlMain::setEndProgramHandler([] {
        for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
        QCoreApplication::quit();
    });
    return mdlMain::RunProgram();
}
