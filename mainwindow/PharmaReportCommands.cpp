// The entries of the Reports menu: the admission list and the medicines
// under PHIC show their report at once beside the main window, the unit-dose
// report modally; every other entry opens a report dialog prepared for its
// report (the report type, the "PER SHIFT" and "Summary" boxes, the shift
// list), modally except the daily prescription census, which stays beside
// the main window.

#include "mainwindow/PharmaReportCommands.h"

#include <QStringList>
#include <QVariantMap>

#include "mainwindow/frmPharma.h"
#include "platform/base/AppError.h"
#include "platform/ui/MsgBox.h"
#include "reports/ReportDialogs.h"
#include "reports/frmView.h"

namespace {

void showReport(int number, bool modal) {
    frmView::instance().WhatReport = qint16(number);
    ShowReportWindow(modal);
}

struct DialogEntry {
    const char* entry;
    const char* dialog;
    QVariantMap properties;
    bool modeless = false;
};

QVariantMap type(int reportType) {
    return {{QStringLiteral("ReportType"), reportType}};
}
// "PER SHIFT" enabled: the report may be produced per shift.
QVariantMap perShift(int reportType) {
    QVariantMap p = type(reportType);
    p.insert(QStringLiteral("chkShift.Enabled"), true);
    return p;
}
QVariantMap summaryShown(QVariantMap p, bool shown) {
    p.insert(QStringLiteral("chkSummary.Visible"), shown);
    return p;
}
// One day without a shift: the shift label and list disabled.
QVariantMap withoutShift(int reportType) {
    QVariantMap p = type(reportType);
    p.insert(QStringLiteral("Label1.Enabled"), false);
    p.insert(QStringLiteral("cboShift.Enabled"), false);
    return p;
}

const QList<DialogEntry>& dialogEntries() {
    static const QList<DialogEntry> entries = {
        {"mnuVerification", "frmVerification", type(18)},
        {"mnuAdmissionListDateRange", "frmReportDateRange", summaryShown(type(6), false)},
        {"mnuCensusStation", "frmStationDate", {}},
        {"mnuDischarge", "frmReports", type(2)},
        {"mnuForDischarge", "frmReports", withoutShift(3)},
        {"mnuInDetailed", "frmReports", perShift(1)},
        {"mnuInSummarized", "frmReports", perShift(6)},
        {"mnuDIRIP", "frmReports", perShift(1)},
        {"mnuOutDetailed", "frmReports", perShift(4)},
        {"mnuOutSummarized", "frmReports", perShift(7)},
        {"mnuDIROut", "frmReports", perShift(12)},
        {"mnuInSummary", "frmReports", type(6)},
        {"mnuSOAL", "frmReports", type(11)},
        {"mnuDIRCashSales", "frmReportsRange", summaryShown(type(8), true)},
        {"mnuMonDet", "frmReportsRange", type(11)},
        {"mnuMonSumIn", "frmReportsRange", type(12)},
        {"mnuMonOutDet", "frmReportsRange", type(9)},
        {"mnuMonSum", "frmReportsRange", type(10)},
        {"mnuMonCash", "frmReportsRange", type(4)},
        {"mnuIncomeSummary", "frmReportsRange", type(1)},
        {"mnuDRDrugConsumption", "frmReportsRange", type(2)},
        {"mnuPatientConfinement", "frmReportsRange", type(3)},
        {"mnuCensus", "frmReportsRange", type(13), true},
        {"mnuIPDOPD", "frmReportsRange", type(14)},
        {"mnuConsumption1", "frmReportsRange", type(15)},
        {"mnuTotalDailyOutPut", "frmReportsRange", type(16)},
        {"mnuSummReturns", "frmReportsRange", type(18)},
        {"mnuFirstDoseReport", "frmReportsRange", type(19)},
        {"mnuPackageRequest", "frmReportsRange", type(20)},
        {"mnuDCSRep", "frmReportsRange", type(21)},
        {"mnuConsReport", "frmReportsRange", type(22)},
        {"mnuIncomeTransIn", "frmReportDateRange", type(1)},
        {"mnuIncomeTransOut", "frmReportDateRange", type(2)},
        {"mnuIncomeTransCash", "frmReportDateRange", type(3)},
        {"mnuSeniorCash", "frmReportDateRange", summaryShown(type(4), false)},
        {"mnuAntibiotic", "frmReportDateRange", summaryShown(type(5), false)},
        {"mnuConsumption", "frmPostedDrugs", {}},
        {"mnuDispenserReport", "frmDispReport", {}},
        {"mnuEmployeeMedicines", "frmEmployeeReport", {}},
    };
    return entries;
}

}  // namespace

namespace mainwindow {

std::function<void()> reportDialogCommand(const QString& entry) {
    for (const DialogEntry& e : dialogEntries()) {
        if (entry != QLatin1String(e.entry)) continue;
        return [e, entry] {
            try {
                reportdialogs::open(QString::fromLatin1(e.dialog), e.properties, e.modeless);
            } catch (const AppError& error) {
                ui::ReportError(error.source().isEmpty()
                                    ? error.withSource(QStringLiteral("frmPharma.%1_Click").arg(entry))
                                    : error);
            }
        };
    }
    return {};
}

QStringList reportDialogEntries() {
    QStringList out;
    for (const DialogEntry& e : dialogEntries()) out << QString::fromLatin1(e.entry);
    return out;
}

}  // namespace mainwindow

void frmPharma::mnuAdmissionList_Click() {
    showReport(1, false);
}

void frmPharma::mnuUnitDoseList_Click() {
    showReport(3, true);
}

void frmPharma::mnuPHICList_Click() {
    showReport(58, false);
}
