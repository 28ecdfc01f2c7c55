#pragma once

// What the report dialogs decide without a widget: which numbered report a
// dialog's type and choices ask for, what it hands the report window, the
// titles, and the values of the employee medicines report.  The dialogs
// (frmReports, frmReportsRange, frmReportDateRange, frmDispReport,
// frmEmployeeReport) read their controls, call these and set what they
// answer.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

namespace reportdialogs {

// A day as the dialogs hand it to the report window: "mm/dd/yyyy".
QString dayText(const QDate& day);
// An ending day that covers the whole of its last day ("03/31/2014
// 23:59:59.99"), as the monthly income reports and the census read it.
QString wholeDayText(const QDate& day);

// ---- The single-date dialog (frmReports).

// The window's title for a report type.
QString singleDateTitle(int reportType);

struct SingleDateReport {
    int number = 0;
    bool passesShift = false;  // the report window's Shift is set (to the chosen shift)
};

// Whether Generate ticks "PER SHIFT" itself before it chooses (the
// standard-format out-patient report is always per shift).
bool singleDateTicksShift(int reportType);

// The report of a type with "PER SHIFT" ticked or not; nothing for a type
// the dialog does not prepare.
std::optional<SingleDateReport> singleDateReport(int reportType, bool perShift);

// ---- The date-range dialog (frmReportsRange).

QString dateRangeTitle(int reportType);
// Whether the type shows the "New Format" box.
bool dateRangeShowsFormat(int reportType);

struct DateRangeReport {
    int number = 0;
    bool wholeLastDay = false;  // EndDate covers the whole of its last day
    bool passesShift = false;   // Shift is set to the chosen shift
    bool clearsShift = false;   // Shift is set empty (every shift)
    bool passesFormat = false;  // ReportType is set from "New Format"
    bool hourglass = false;     // the pointer is the hourglass while the report is prepared
    bool prepares = false;      // the income summary is prepared first
};

// The report of a type for the installation's client code (compared
// exactly) and the states of "PER SHIFT" and "Summary"; nothing for a type
// the dialog does not prepare.
std::optional<DateRangeReport> dateRangeReport(int reportType, const QString& client, bool perShift,
                                               bool summary);

// The income summary's preparation for a client: the procedures that empty
// the workstation's summary, then those that load it for the period (each
// called with the starting and the ending day), and the report that prints
// it.
struct IncomeSummaryPlan {
    QStringList clearing;
    QStringList loading;
    int report = 6;
    // The pointer is normal again as soon as the summary is prepared (for
    // the clients with a statement sequence of their own), else only when
    // the report has closed.
    bool pointerBackEarly = false;
};
IncomeSummaryPlan incomeSummaryPlan(const QString& client);

// ---- The six-report date-range dialog (frmReportDateRange).

// Whether the opener hides "Summary" for the type (the types whose report
// has no summary).
bool periodHidesSummary(int reportType);
// The report of a type with "Summary" ticked or not; nothing for a type
// outside 1 to 6.
std::optional<int> periodReport(int reportType, bool summary);

// ---- The dispenser dialog (frmDispReport).

// The shift a chosen option (1 to 3, 0 for none) hands over: "1", "2", "3"
// or empty.
QString dispenserShift(int option);
// The report of one day (11) or of a range of days (20).
int dispenserReport(bool range);

// ---- The employee medicines report (frmEmployeeReport).

enum class PatientKind { InPatients, OutPatients, All };
// "I", "O" or "A".
QString patientTypeCode(PatientKind kind);
// The report file, joined to the report folder: "\EmployeeMed_Summary.rpt",
// or "\EmployeeMedBC_Summary.rpt" by business class.
QString employeeReportFile(bool byBusinessClass);

struct EmployeeReportChoice {
    QString accountCode;  // as the account box shows it
    QString hospitalAddress;
    QString companyName;
    QString companyAddress;
    QDate firstDay;
    QDate lastDay;
    PatientKind patients = PatientKind::InPatients;
    QString businessClass;  // as the business-class box shows it
};
// The eight values the report's parameter fields take by position: the
// trimmed account code, the hospital's address, the company's name and
// address in capitals, the two days "mm/dd/yyyy", the patient type and the
// trimmed business-class code.
QVariantList employeeReportValues(const EmployeeReportChoice& choice);

}  // namespace reportdialogs
