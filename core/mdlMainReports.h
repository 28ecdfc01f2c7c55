#pragma once

// Reports opened outside the numbered report window: a report file is opened
// into the session's one report object, its parameter fields filled by
// position, and then printed straight away or shown in a report-viewer
// window.  The employee medicines report dialog uses these.

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>

namespace reports {
class Report;
}

namespace mdlMain {

// The report opened last; empty when none is open.  A direct print and the
// closing of a viewer window release it.
extern std::unique_ptr<reports::Report> gReport;

// Opens `reportFile` (full path) into gReport, releasing the report held
// before; points every table of the report at the "Inventory" database with
// the current user's log-on; then gives the report's parameter fields, in
// the report's order, the values at the same positions of `values` (fields
// beyond the last value keep theirs, values beyond the last field are not
// used).  Errors of the report runtime are not caught: they reach the caller
// without a source, for the caller to name itself.
void OpenCrystalReport(const QString& reportFile, const QVariantList& values);

// With `printNow`, prints gReport on the default printer without a dialog
// and releases it.  Otherwise shows gReport in a new report-viewer window
// (the modal one when `modal`), with the group tree as `showGroupTree` says
// and `caption` as the window's caption; the window is shown modally and
// releases gReport when it closes.
void ShowReport(bool showGroupTree, const QString& caption, bool printNow, bool modal);

// Points every table of `report` at the "Inventory" database with the
// current user's log-on (the database is the part of a location before its
// first point; a location without one is an error).
void PointTablesAtInventory(reports::Report& report);

// Parameter values of a slip by field name, as the slip reports name them.
using SlipValues = QList<QPair<QString, QVariant>>;

// The account as every slip prints it: "(C-MERALCO) Manila Electric
// Company", the number in brackets, one blank, the name; each trimmed.
QString SlipAccount(const QString& number, const QString& name);

// The particulars of an out-patient charge slip ("OPDChargeSlip.rpt" and
// its bar-code layout, the employees' slip), whose lines the report reads
// from the print rows staged under the slip, the visit and the user.
struct OutPatientSlip {
    QString name;
    QString visit;
    QString hospitalNumber;
    QString room;  // the requesting doctor, on most screens
    QString issuedBy;
    QString transType;  // "MP" (manual posting), "CF" (dispensed requests)
    QString account;    // the charge account as the screen shows it
    QString station;    // the station the slip's lines were posted for
    QString user;       // who posted the slip's lines; empty when none were found
    QString slip;
    QString age;
    QString sex;
};
// Its values by field name, each text trimmed, with the session's encoder,
// hospital and position.
SlipValues OutPatientSlipValues(const OutPatientSlip& slip);

// Prints a slip straight to the printer, as every slip of the program
// prints: opens `file` (a name in the report folder, "AssessSlip.rpt"),
// gives `title` (when given) as the report's title text, sets each parameter
// field whose name, trimmed and in capitals, is one of `values` (fields of
// other names keep theirs), points the tables at "Inventory" and prints one
// copy without a dialog.  Failures reach the caller without a source.
// The print job is named by the document's title and `number`, the number
// of what is printed; by default the value given for "REFNUM".
void PrintSlip(const QString& file, const SlipValues& values, const QString* title = nullptr,
               const QString& number = QString());
// The same for a report file named by its full path (a client's report
// folder).
void PrintReportFile(const QString& path, const SlipValues& values, const QString* title = nullptr,
                     const QString& number = QString());

}  // namespace mdlMain
