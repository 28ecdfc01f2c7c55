#pragma once

// The report dialogs as the main window's menu entries open them, by the
// dialog's name: "frmReports", "frmReportsRange", "frmReportDateRange",
// "frmPostedDrugs", "frmDispReport", "frmVerification", "frmStationDate",
// "frmEmployeeReport".

#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace reportdialogs {

// Every dialog open() knows.
QStringList dialogNames();

// Opens a dialog as a menu entry does: sets its ReportType when the
// properties name one, loads it, then gives the controls the states the
// properties name as "control.Enabled" or "control.Visible" (so that the
// dialog's loading does not undo them), and shows it modally, or beside the
// main window when `modeless`.  A dialog that is open beside the main
// window is closed first and opened afresh.  An unknown name opens nothing
// and answers false.
bool open(const QString& dialog, const QVariantMap& properties = {}, bool modeless = false);

// Registers each dialog as a screen the main window opens by its name
// (ui::openScreen), through open().  The program's entry point calls it
// once.
void registerScreens();

}  // namespace reportdialogs
