/*
 * Builds the window's command table and answers lookups on it. The small builders turn each row's
 * few arguments into a full Command: run() for a procedure of the window, open() for a screen,
 * with report() and its variants preparing the properties open() stores. Commands() assembles the
 * rows at its first call and hands out the same list from then on. findCommand() searches that
 * list by entry, and isRunnable() compares the needs of the row with the screen registry. Nothing
 * here executes a command; the caller reads the row and acts on it.
 */
#include "mainwindow/PharmaCommands.h"

#include "mainwindow/frmPharma.h"
#include "platform/ui/Screens.h"

namespace mainwindow {

namespace {

// A procedure of the window, with the screens it opens.
Command run(const char* entry, void (frmPharma::*handler)(), const QStringList& needs = {}) {
    // `screen` stays empty and `handler` is set, the reverse of an open() row, so the two kinds
    // can be told apart. Screens that the procedure opens must be listed in `needs` by hand, since
    // nothing derives them from the handler.
    Command c;
    c.entry = QString::fromLatin1(entry);
    c.handler = handler;
    c.needs = needs;
    return c;
}

// A screen of another area, shown modally unless `modeless`.
Command open(const char* entry, const char* screen, const QVariantMap& properties = {},
             bool modeless = false) {
    Command c;
    c.entry = QString::fromLatin1(entry);
    c.screen = QString::fromLatin1(screen);
    c.properties = properties;
    c.modeless = modeless;
    // The screen is entered as its own need, so isRunnable() can test both kinds of row by `needs`
    // alone.
    c.needs = {c.screen};
    return c;
}

// The report dialogs' ReportType, with the states of the dialog's controls
// the opener prepares: "PER SHIFT" enabled, "Summary" shown or hidden, the
// shift label and list disabled.
QVariantMap report(int type) {
    // The number has a meaning only together with the screen of the row: type 1 is passed to
    // frmReports, frmReportsRange and frmReportDateRange, each time for a different menu entry.
    return {{QStringLiteral("ReportType"), type}};
}
// A key with a dot names a control and its property, where a plain key such as ReportType names a
// property of the screen itself. The names are plain strings, so the compiler does not notice a
// misspelt one.
QVariantMap perShift(int type) {
    QVariantMap p = report(type);
    p.insert(QStringLiteral("chkShift.Enabled"), true);
    return p;
}
// Takes the map by value and returns the extended copy, so it can wrap another builder.
// withSummary(perShift(8), true) gives three entries: ReportType 8, chkShift.Enabled true and
// chkSummary.Visible true.
QVariantMap withSummary(QVariantMap p, bool shown) {
    p.insert(QStringLiteral("chkSummary.Visible"), shown);
    return p;
}
// Disables the label together with its list, so the two look alike on the dialog.
QVariantMap withoutShift(int type) {
    QVariantMap p = report(type);
    p.insert(QStringLiteral("Label1.Enabled"), false);
    p.insert(QStringLiteral("cboShift.Enabled"), false);
    return p;
}

}  // namespace

// The list is a function-local static: built once, on first use, and kept until the program ends.
// The pointers findCommand() returns point into it and stay valid because the list is const and is
// not rebuilt.
const QList<Command>& Commands() {
    // Each entry name should occur once, because the search stops at the first match and a second
    // row of that name would not be reached. Different entries may share a screen and type, as
    // mnuInDetailed and mnuDIRIP do. The order of the rows has no other effect on a lookup.
    static const QList<Command> commands = {
        // ---- Post Prescriptions.
        run("mnuPending", &frmPharma::mnuPending_Click, {"frmCommEntry", "frmCommEntryOP"}),
        run("mnuAutoDispense", &frmPharma::mnuAutoDispense_Click, {"frmUDEntry"}),
        run("mnuProcessTranscription", &frmPharma::mnuProcessTranscription_Click, {"frmEntryCash"}),
        open("mnuAssessment", "frmCashEntry", {{QStringLiteral("isTransNote"), false}}),
        open("mnuManualInPatient", "frmEntry"),
        open("mnuManualOutPatient", "frmEntryOP"),
        open("mnuEmployeesMeds", "frmEmployee"),
        open("mnuCompanyMeds", "frmEntryMarkup"),
        open("mnuCompanyOut", "frmEntryOPMarkUp"),

        // ---- View.
        run("mnuSorted", &frmPharma::mnuSorted_Click),
        run("mnuFIFO", &frmPharma::mnuFIFO_Click),
        run("mnuRefresh", &frmPharma::mnuRefresh_Click),

        // ---- Others.
        open("mnuPostInPatient", "frmReturn", {{QStringLiteral("ReturnOrAdjustment"), 1}}),
        open("mnuPostOutPatient", "frmReturnOP", {{QStringLiteral("ReturnOrAdjustment"), 1}}),
        open("mnuCash", "frmReturnCash"),
        open("mnuAdjustmentInPatient", "frmReturn", {{QStringLiteral("ReturnOrAdjustment"), 2}}),
        open("mnuAdjustmentOutPatient", "frmReturnOP", {{QStringLiteral("ReturnOrAdjustment"), 2}}),
        open("mnuCashAdjustment", "frmCashReplace"),
        run("mnuConfirmMeds", &frmPharma::mnuConfirmMeds_Click),
        open("mnuListInPatient", "frmListPosted", {{QStringLiteral("IDNum"), QString()}}),
        open("mnuListOutPatient", "frmListPostedOP", {{QStringLiteral("IDNum"), QString()}}),
        run("mnuDrugsInquiry", &frmPharma::mnuDrugsInquiry_Click),
        open("mnuVerification", "frmVerification", report(18)),

        // ---- Reports.
        run("mnuAdmissionList", &frmPharma::mnuAdmissionList_Click),
        open("mnuAdmissionListDateRange", "frmReportDateRange", withSummary(report(6), false)),
        open("mnuCensusStation", "frmStationDate"),
        open("mnuDischarge", "frmReports", report(2)),
        run("mnuUnitDoseList", &frmPharma::mnuUnitDoseList_Click),
        open("mnuForDischarge", "frmReports", withoutShift(3)),
        open("mnuInDetailed", "frmReports", perShift(1)),
        open("mnuInSummarized", "frmReports", perShift(6)),
        open("mnuDIRIP", "frmReports", perShift(1)),
        open("mnuInPatientCompany", "frmReports", report(9)),
        open("mnuOutDetailed", "frmReports", perShift(4)),
        open("mnuOutSummarized", "frmReports", perShift(7)),
        open("mnuDIROut", "frmReports", perShift(12)),
        open("mnuOPD", "frmReports", report(4)),
        open("mnuQIVAdmin", "frmReports", report(7)),
        open("mnuRepSisMeds", "frmReports", report(8)),
        open("mnuOpdGroupByCompany", "frmReports", report(10)),
        open("mnuDIRCashSales", "frmReportsRange", withSummary(perShift(8), true)),
        open("mnuMonDet", "frmReportsRange", perShift(11)),
        open("mnuMonSumIn", "frmReportsRange", perShift(12)),
        open("mnuMonOutDet", "frmReportsRange", perShift(9)),
        open("mnuMonSum", "frmReportsRange", perShift(10)),
        open("mnuMonCash", "frmReportsRange", report(4)),
        open("mnuIncomeSummary", "frmReportsRange", report(1)),
        open("mnuConsumption", "frmPostedDrugs"),
        open("mnuDispenserReport", "frmDispReport"),
        open("mnuDRDrugConsumption", "frmReportsRange", report(2)),
        open("mnuPatientConfinement", "frmReportsRange", report(3)),
        open("mnuCensus", "frmReportsRange", report(13), true),
        open("mnuIncomeTransIn", "frmReportDateRange", report(1)),
        open("mnuIncomeTransOut", "frmReportDateRange", report(2)),
        open("mnuIncomeTransCash", "frmReportDateRange", report(3)),
        open("mnuInSummary", "frmReports", report(6)),
        run("mnuPHICList", &frmPharma::mnuPHICList_Click),
        open("mnuEmployeeMedicines", "frmEmployeeReport"),
        open("mnuCardTransactions", "frmCardTransactions"),
        open("mnuSeniorCash", "frmReportDateRange", withSummary(report(4), false)),
        open("mnuCashDiscount", "frmReportsRange", report(5)),
        open("mnuSOAL", "frmReports", report(11)),
        open("mnuAntibiotic", "frmReportDateRange", withSummary(report(5), false)),
        open("mnuIPDOPD", "frmReportsRange", report(14)),
        open("mnuConsumption1", "frmReportsRange", report(15)),
        open("mnuTotalDailyOutPut", "frmReportsRange", report(16)),
        open("mnuSummReturns", "frmReportsRange", report(18)),
        open("mnuFirstDoseReport", "frmReportsRange", report(19)),
        open("mnuPackageRequest", "frmReportsRange", report(20)),
        open("mnuDCSRep", "frmReportsRange", report(21)),
        open("mnuConsReport", "frmReportsRange", report(22)),

        // ---- Options.
        run("mnuPrinterSetup", &frmPharma::mnuPrinterSetup_Click),
        run("mnuChangeShift", &frmPharma::mnuChangeShift_Click),
        run("mnuLogOff", &frmPharma::mnuLogOff_Click),
        run("mnuUserSetting", &frmPharma::mnuUserSetting_Click),
        run("mnuDiscountType", &frmPharma::mnuDiscountType_Click),
        run("mnuOptions", &frmPharma::mnuOptions_Click),

        // ---- Pop-ups of the patient list and of the pending caption.
        run("mnuRxOn", &frmPharma::mnuRxOn_Click),
        run("mnuRxOFF", &frmPharma::mnuRxOFF_Click),
        run("mnuOutPatient", &frmPharma::mnuOutPatient_Click),
        run("mnuInpatient", &frmPharma::mnuInpatient_Click),
        run("mnuERpatient", &frmPharma::mnuERpatient_Click),
        run("mnuReprintAssess", &frmPharma::mnuReprintAssess_Click),
        run("mnuRevokeAssess", &frmPharma::mnuRevokeAssess_Click),
        run("mnuHelpSearch", &frmPharma::mnuHelpSearch_Click),
    };
    return commands;
}

// A linear search with an exact, case-sensitive comparison; the name must be spelt as in the
// table.
const Command* findCommand(const QString& entry) {
    for (const Command& c : Commands())
        if (c.entry == entry) return &c;
    return nullptr;
}

// The registry is asked at every call and no answer is stored, so a screen registered later counts
// from the next call. One missing screen is enough to refuse: mnuPending needs both frmCommEntry
// and frmCommEntryOP. A row with empty needs, such as mnuSorted, skips the loop and is runnable.
bool isRunnable(const Command& command) {
    for (const QString& screen : command.needs)
        if (!ui::isScreenAvailable(screen)) return false;
    return true;
}

bool isRunnable(const QString& entry) {
    const Command* c = findCommand(entry);
    // The null test comes first, so an entry without a row gives false before the pointer is
    // dereferenced.
    return c && isRunnable(*c);
}

}  // namespace mainwindow
