/*
 * Holds the menu, toolbar and rights tables as constant data and works out which control states
 * differ for a client. The tables refer to each other by text and number: an entry names its
 * parent, a button names the entries it runs, and a right names an entry and button indexes.
 * Nothing checks these links when the program is built, so a renamed entry or renumbered button
 * has to be followed through every table and through LoadAdjustments. LoadAdjustments reads none
 * of the tables and applies nothing; it returns a list of changes that assumes the states the menu
 * table starts from.
 */
#include "mainwindow/PharmaMenus.h"

namespace mainwindow {

// The table is built on the first call and lives until the program ends, so references and
// pointers into it stay good. Entries are told apart by name, since captions repeat: "&In-Patient"
// and "Detailed" each stand in several submenus. Depth comes from following parent: mnuMonDet
// leads to mnuMonIn, then mnuMonthlyCash, then mnuReport, whose parent is null.
const QList<MenuEntryDef>& MenuEntries() {
    // A parent has to stand above its entries, so that a single pass down the list can attach each
    // entry to a menu that already exists. Flags are combined bits: Hidden | Disabled is 1 + 2 = 3
    // and Checkable | Checked is 8 + 4 = 12. In a caption "&" marks the access key and "&&" gives
    // a plain ampersand. Entries marked Hidden stay in the table because LoadAdjustments can show
    // some of them by name.
    static const QList<MenuEntryDef> entries = {
        {"mnuPostPrescriptions", "&Post Prescriptions", nullptr, 0, nullptr},
        {"mnuPending", "P&rocess Pending Requests", "mnuPostPrescriptions", 0, "Ctrl+P"},
        {"mnuAutoDispense", "&Automatic Dispensing", "mnuPostPrescriptions", 0, "Ctrl+A"},
        {"mnuProcessTranscription", "&Process Transcription Note", "mnuPostPrescriptions", Hidden | Disabled,
         nullptr},
        {"mnuAssessment", "Assessment Entry", "mnuPostPrescriptions", Hidden, nullptr},
        {"mnuProcessAssessment", "Process Assessment", "mnuPostPrescriptions", Hidden, nullptr},
        {"mnuSep1", "-", "mnuPostPrescriptions", 0, nullptr},
        {"mnuManualPosting", "&Manual Posting", "mnuPostPrescriptions", 0, nullptr},
        {"mnuManualInPatient", "&In-Patient", "mnuManualPosting", 0, nullptr},
        {"mnuManualOutPatient", "&Out-Patient", "mnuManualPosting", 0, nullptr},
        {"mnuEmployeesMeds", "&Employee's Medicines", "mnuPostPrescriptions", 0, nullptr},
        {"mnuCompany", "Company Medicines", "mnuPostPrescriptions", 0, nullptr},
        {"mnuCompanyMeds", "In-Patient", "mnuCompany", 0, nullptr},
        {"mnuCompanyOut", "Out-Patient", "mnuCompany", 0, nullptr},

        {"mnuView", "&View", nullptr, 0, nullptr},
        {"mnuSorted", "&Sorted", "mnuView", Checkable | Checked, nullptr},
        {"mnuFIFO", "&FIFO", "mnuView", Checkable | Checked, nullptr},
        {"mnuSep2", "-", "mnuView", 0, nullptr},
        {"mnuRefresh", "&Refresh", "mnuView", 0, nullptr},

        {"mnuOthers", "&Others", nullptr, 0, nullptr},
        {"mnuPostReturnedMedicines", "&Post Returned Medicines", "mnuOthers", 0, nullptr},
        {"mnuPostInPatient", "&In-Patient", "mnuPostReturnedMedicines", 0, nullptr},
        {"mnuPostOutPatient", "&Out-Patient", "mnuPostReturnedMedicines", 0, nullptr},
        {"mnuCash", "Cash", "mnuPostReturnedMedicines", 0, nullptr},
        {"mnuAdjustment", "&Correction Entry", "mnuOthers", 0, nullptr},
        {"mnuAdjustmentInPatient", "&In-Patient", "mnuAdjustment", 0, nullptr},
        {"mnuAdjustmentOutPatient", "&Out-Patient", "mnuAdjustment", 0, nullptr},
        {"mnuCashAdjustment", "C&ash Adjustment", "mnuOthers", 0, nullptr},
        {"mnuConfirmMeds", "Confirm Return Meds by station", "mnuOthers", 0, nullptr},
        {"mnuSep3", "-", "mnuOthers", 0, nullptr},
        {"mnuListOfMedicinesPosted", "&List of Medicines Posted", "mnuOthers", 0, nullptr},
        {"mnuListInPatient", "&In-Patient", "mnuListOfMedicinesPosted", 0, nullptr},
        {"mnuListOutPatient", "&Out-Patient", "mnuListOfMedicinesPosted", 0, nullptr},
        {"mnuDrugsInquiry", "&Drugs Inquiry", "mnuOthers", 0, nullptr},
        {"mnuVerification", "&Verification", "mnuOthers", 0, nullptr},

        {"mnuReport", "&Reports", nullptr, 0, nullptr},
        {"mnuAdmissionList", "&Admission List", "mnuReport", 0, nullptr},
        {"mnuAdmissionListDateRange", "&Admission List By Date Range", "mnuReport", 0, nullptr},
        {"mnuCensusStation", "Census By Station", "mnuReport", 0, nullptr},
        {"mnuDischarge", "Da&ily Discharge Report", "mnuReport", 0, nullptr},
        {"mnuUnitDoseList", "Patient's &Unit Dose Report", "mnuReport", 0, nullptr},
        {"mnuForDischarge", "Patients with Discharge &Notice", "mnuReport", 0, nullptr},
        {"mnuSep6", "-", "mnuReport", 0, nullptr},
        {"mnuDailyIncome", "&Daily Income Report", "mnuReport", 0, nullptr},
        {"mnuDIRIPGrp", "&In-Patient", "mnuDailyIncome", 0, nullptr},
        {"mnuInDetailed", "Detailed", "mnuDIRIPGrp", 0, nullptr},
        {"mnuInSummarized", "Summarized", "mnuDIRIPGrp", 0, nullptr},
        {"mnuDIRIP", "&In-Patient (Standard Format)", "mnuDIRIPGrp", Hidden, nullptr},
        {"mnuInPatientCompany", "In-Patient Group by &Company Account", "mnuDIRIPGrp", Hidden, nullptr},
        {"mnuDIROPD", "&Out-Patient", "mnuDailyIncome", 0, nullptr},
        {"mnuOutDetailed", "Detailed", "mnuDIROPD", 0, nullptr},
        {"mnuOutSummarized", "Summarized", "mnuDIROPD", 0, nullptr},
        {"mnuDIROut", "Out-Patient (Standard Format)", "mnuDIROPD", Hidden, nullptr},
        {"mnuOPD", "&OPD", "mnuDIROPD", Hidden, nullptr},
        {"mnuQIVAdmin", "&Admininistration", "mnuDIROPD", Hidden, nullptr},
        {"mnuRepSisMeds", "&Sister's Medicines", "mnuDIROPD", Hidden, nullptr},
        {"mnuOpdGroupByCompany", "OPD Group by Company Account", "mnuDIROPD", Hidden, nullptr},
        {"mnuDIRCashSales", "&Cash Sales", "mnuDailyIncome", 0, nullptr},
        {"mnuMonthlyCash", "&Monthly Income Report", "mnuReport", 0, nullptr},
        {"mnuMonIn", "In-Patient", "mnuMonthlyCash", 0, nullptr},
        {"mnuMonDet", "Detailed", "mnuMonIn", 0, nullptr},
        {"mnuMonSumIn", "Summary", "mnuMonIn", 0, nullptr},
        {"mnuMonOut", "Out-Patient", "mnuMonthlyCash", 0, nullptr},
        {"mnuMonOutDet", "Detailed", "mnuMonOut", 0, nullptr},
        {"mnuMonSum", "Summary", "mnuMonOut", 0, nullptr},
        {"mnuMonCash", "Cash", "mnuMonthlyCash", Hidden, nullptr},
        {"mnuIncomeSummary", "&Income Report Summary", "mnuReport", 0, nullptr},
        {"mnuConsumption", "D&rug Distribution Report", "mnuReport", 0, nullptr},
        {"mnuDispenserReport", "Dis&penser Report", "mnuReport", 0, nullptr},
        {"mnuAdditional", "&Additional Reports", "mnuReport", 0, nullptr},
        {"mnuDRDrugConsumption", "Doctors Drug Consumption for the Month ", "mnuAdditional", 0, nullptr},
        {"mnuPatientConfinement", "Doctors Patient Confinement", "mnuAdditional", 0, nullptr},
        {"mnuCensus", "Daily Prescription Census", "mnuReport", 0, nullptr},
        {"mnuIncomeTransdate", "Income Report (By TransDate)", "mnuReport", 0, nullptr},
        {"mnuIncomeTransIn", "In-Patient", "mnuIncomeTransdate", 0, nullptr},
        {"mnuIncomeTransOut", "Out-Patient", "mnuIncomeTransdate", 0, nullptr},
        {"mnuIncomeTransCash", "Cash", "mnuIncomeTransdate", 0, nullptr},
        {"mnuInSummary", "Income Report (Standard Format)", "mnuReport", Hidden, nullptr},
        {"mnuPHICList", "PHIC List of Available Meds", "mnuReport", 0, nullptr},
        {"mnuEmployeeMedicines", "Employee Medicines", "mnuReport", 0, nullptr},
        {"mnuCardTransactions", "Card Transactions", "mnuReport", 0, nullptr},
        {"mnuSeniorCash", "Senior Citizen Discount Logbook (CASH)", "mnuReport", 0, nullptr},
        {"mnuCashDiscount", "Cash Pharmacy Discount Report", "mnuReport", Hidden, nullptr},
        {"sep101", "-", "mnuReport", 0, nullptr},
        {"mnuSOAL", "Statement Of Account Listing", "mnuReport", 0, nullptr},
        {"mnuAntibiotic", "Antibiotic Monitoring Report", "mnuReport", 0, nullptr},
        {"mnuIPDOPD", "Summary IPD/OPD && Sales", "mnuReport", Hidden, nullptr},
        {"mnuConsumption1", "VUQ/Pharmacy Issuance Report", "mnuReport", Hidden, nullptr},
        {"mnuTotalDailyOutPut", "VUQ / Pharmacy Total Daily Output By Shift", "mnuReport", Hidden, nullptr},
        {"mnuSummReturns", "&Summary Report of Credit Advise", "mnuReport", Hidden, nullptr},
        {"mnuFirstDoseReport", "First Dose Issuances Report", "mnuReport", Hidden, nullptr},
        {"mnuPackageRequest", "Package Request Report", "mnuReport", Hidden, nullptr},
        {"mnuDCSRep", "Daily Credit Sales Report", "mnuReport", 0, nullptr},
        {"mnuConsReport", "Consumption Report", "mnuReport", 0, nullptr},
        {"sep103", "-", "mnuReport", Hidden, nullptr},

        {"mnuOptionsChange", "Option&s", nullptr, 0, nullptr},
        {"mnuPrinterSetup", "Printer &Setup", "mnuOptionsChange", 0, nullptr},
        {"mnuSep16", "-", "mnuOptionsChange", 0, nullptr},
        {"mnuChangeShift", "C&hanges Shift", "mnuOptionsChange", 0, nullptr},
        {"mnuLogOff", "&Log-Off", "mnuOptionsChange", 0, "Ctrl+O"},
        {"mnuUserSetting", "&User Settings", "mnuOptionsChange", 0, nullptr},
        {"mnuDiscountType", "Build Discount Percentage", "mnuOptionsChange", 0, nullptr},
        // The workstation's own two options (list refresh minutes and the
        // senior-citizen discount).
        {"mnuOptions", "&Options", "mnuOptionsChange", 0, nullptr},

        {"mnuPopUp", "PopUpMnu", nullptr, Popup, nullptr},
        {"mnuRxOn", "Rx O&N", "mnuPopUp", Checkable | Checked, nullptr},
        {"mnuRxOFF", "Rx O&FF", "mnuPopUp", Checkable | Checked, nullptr},
        {"mnuCheckPending", "Check Pending", nullptr, Popup, nullptr},
        {"mnuOutPatient", "Out Patient", "mnuCheckPending", 0, nullptr},
        {"mnuInpatient", "In Patient", "mnuCheckPending", 0, nullptr},
        {"mnuERpatient", "ER Patient", "mnuCheckPending", 0, nullptr},
        {"mnuPopUp2", "PopUp2", nullptr, Popup, nullptr},
        {"mnuReprintAssess", "Reprint Assessment", "mnuPopUp2", 0, nullptr},
        {"mnuRevokeAssess", "Revoke Assessment", "mnuPopUp2", 0, nullptr},
        {"sep18", "-", "mnuPopUp2", 0, nullptr},
        {"mnuHelpSearch", "Help Search Patient", "mnuPopUp2", 0, nullptr},
    };
    return entries;
}

// Scans the table from the top and compares whole names, case included. The result points into the
// static table: the caller must not delete it, and must expect nullptr for an unknown name.
// Control names such as "TimerER" or "tbrPharma(1)" are not menu entries and give nullptr too.
const MenuEntryDef* findMenuEntry(const QString& name) {
    for (const MenuEntryDef& e : MenuEntries())
        if (name == QLatin1String(e.name)) return &e;
    return nullptr;
}

// Looks for the name in the parent fields rather than for the entry itself, so "mnuManualPosting"
// gives true and "mnuPending" false. An unknown name also gives false. Flags are not considered: a
// menu counts as a parent even if the entries under it are hidden.
bool isParentEntry(const QString& name) {
    for (const MenuEntryDef& e : MenuEntries())
        if (e.parent && name == QLatin1String(e.parent)) return true;
    return false;
}

// The indexes run from 1 without a gap, so button 4 is at list position 3. LoadAdjustments and
// RightGates use these numbers directly; a button inserted in the middle would shift their
// meaning. A drop-down button fills both drop-down texts and both commands, while a plain button
// leaves commandOut null.
const QList<ToolbarButtonDef>& ToolbarButtons() {
    static const QList<ToolbarButtonDef> buttons = {
        {1, "", "Process Pending Requests", false, nullptr, nullptr, "mnuPending", nullptr},
        {2, "", "Automatic Dispensing", false, nullptr, nullptr, "mnuAutoDispense", nullptr},
        {3, "", "", true, nullptr, nullptr, nullptr, nullptr},
        {4, "ManualPosting", "Manual Posting", false, "In-Patient", "Out-Patient", "mnuManualInPatient",
         "mnuManualOutPatient"},
        {5, "", "Employee's Medicines", false, nullptr, nullptr, "mnuEmployeesMeds", nullptr},
        {6, "", "", true, nullptr, nullptr, nullptr, nullptr},
        {7, "", "Post Returned Medicines", false, "InPatient", "OutPatient", "mnuPostInPatient",
         "mnuPostOutPatient"},
        {8, "", "Correction Entry", false, "In-Patient", "Out-Patient", "mnuAdjustmentInPatient",
         "mnuAdjustmentOutPatient"},
        {9, "", "Patient's Drug Profile", false, nullptr, nullptr, nullptr, nullptr},
        {10, "", "List Posted Medicines", false, "In-Patient", "Out-Patient", "mnuListInPatient",
         "mnuListOutPatient"},
        {11, "", "Drug Inquiry", false, nullptr, nullptr, "mnuDrugsInquiry", nullptr},
        {12, "", "Log off", false, nullptr, nullptr, "mnuLogOff", nullptr},
        {13, "", "", true, nullptr, nullptr, nullptr, nullptr},
        {14, "", "Transcription Notes", false, nullptr, nullptr, "mnuProcessTranscription", nullptr},
        {15, "Sep2", "", true, nullptr, nullptr, nullptr, nullptr},
        {16, "Assess", "Assessment Entry - Cash", false, nullptr, nullptr, "mnuAssessment", nullptr},
        {17, "ProcessAssess", "Processess Paid Assessment", false, nullptr, nullptr, nullptr, nullptr},
        {18, "REVOKE", "Revoke Assessment Request", false, nullptr, nullptr, "mnuRevokeAssess", nullptr},
    };
    return buttons;
}

// LoadAdjustments addresses buttons by this text, so the objectName given to a button must be
// formed the same way or the change finds no control.
QString toolbarButtonName(int index) {
    return QStringLiteral("tbrPharma(%1)").arg(index);
}

// Starts from the states in MenuEntries and lists what has to differ, in most cases saying nothing
// where the table's state already fits. A client code that matches none of the six, with all four
// flags true, gives 11 changes. "ZOKWEB" with all four flags false gives 32: those 11, ten of its
// own, one for mnuAntibiotic and five each for the ER and package request indicators. No control
// gets the same property twice in one list.
QList<ControlChange> LoadAdjustments(const QString& clientName, bool companyMarkup, bool showColorAntibiotic,
                                     bool separateER, bool packageRequest) {
    using P = ControlChange::Property;
    QList<ControlChange> out;
    // Appends to out through a reference, so the changes keep the order of the statements below.
    auto set = [&out](const QString& control, P property, const QVariant& value) {
        out.append({control, property, value});
    };
    auto show = [&](const char* name, bool visible) { set(QString::fromLatin1(name), P::Visible, visible); };
    // The comparison is exact and case counts, so "qiv" is treated like an unknown client. At most
    // one of the six is true.
    const bool xef = clientName == QLatin1String("XEF");
    const bool kvlh = clientName == QLatin1String("KVLH");
    const bool qj = clientName == QLatin1String("QJ");
    const bool nqbtz = clientName == QLatin1String("NQBTZ");
    const bool zokweb = clientName == QLatin1String("ZOKWEB");
    const bool qiv = clientName == QLatin1String("QIV");

    // Both entries start visible in the table, so the named client needs no change and the others
    // get a hide. mnuIncomeTransdate is a submenu, and its three entries go out of reach with it.
    if (!xef) show("mnuIncomeTransdate", false);
    if (!kvlh) show("mnuSOAL", false);
    set(QStringLiteral("mnuPending"), P::Enabled, false);
    set(toolbarButtonName(1), P::Enabled, false);
    // The report belongs to one client and is hidden for the rest. That same client loses button
    // 16, for which the others get no change.
    if (!qj) show("mnuConsReport", false);
    if (qj) set(toolbarButtonName(16), P::Visible, false);
    // This change and the four after it apply to every client. An entry and its button are
    // separate controls, so both have to be named: mnuAutoDispense with button 2,
    // mnuProcessTranscription with button 14. mnuFIFO loses the check mark the table gives it,
    // while mnuSorted keeps its own.
    show("mnuAutoDispense", false);
    set(toolbarButtonName(2), P::Visible, false);
    set(QStringLiteral("mnuFIFO"), P::Checked, false);
    set(QStringLiteral("mnuProcessTranscription"), P::Enabled, false);
    set(toolbarButtonName(14), P::Enabled, false);
    // Listed whatever the flag says, with the flag as its value, unlike the conditional hides
    // around it. The entry is a submenu, so its In-Patient and Out-Patient entries follow it.
    show("mnuCompany", companyMarkup);
    if (!showColorAntibiotic) show("mnuAntibiotic", false);
    // The timers are stopped as well as the indicators hidden, because a timer runs on regardless
    // of what is visible. These five names are in no table here; the window has to know them
    // itself.
    if (!separateER) {
        set(QStringLiteral("TimerER"), P::Running, false);
        set(QStringLiteral("TimerERB"), P::Running, false);
        for (const char* name : {"lblPendingBlackER", "lblPendingBlueER", "Picture3"}) show(name, false);
    }
    if (nqbtz) {
        // These three carry the Hidden flag in the table, so without this change they never appear
        // through this list.
        for (const char* name : {"mnuDIRIP", "mnuInSummary", "mnuDIROut"}) show(name, true);
        show("mnuDCSRep", true);
    }
    if (zokweb) {
        // All seven start Hidden, among them the separator sep103, which is shown together with
        // the reports above it.
        for (const char* name : {"mnuIPDOPD", "mnuConsumption1", "mnuTotalDailyOutPut", "mnuSummReturns",
                                 "mnuFirstDoseReport", "mnuPackageRequest", "sep103"})
            show(name, true);
        show("mnuAdmissionListDateRange", true);
        // The date range list takes the place of the plain admission list. Below, mnuDischarge
        // changes only its caption; its name stays, so lookups by name still find it.
        show("mnuAdmissionList", false);
        set(QStringLiteral("mnuDischarge"), P::Caption, QStringLiteral("Discharge List Report"));
    }
    // Follows the pattern of the ER indicators: two timers stopped and three controls hidden, five
    // changes in all.
    if (!packageRequest) {
        set(QStringLiteral("tmrDetectVZRP"), P::Running, false);
        set(QStringLiteral("tmrVZRPB"), P::Running, false);
        for (const char* name : {"lblVZRP", "lblVZRPBlue", "picVZRP"}) show(name, false);
    }
    // Only the menu caption changes: the tool tip of button 5, which runs the same entry, is not
    // part of this list.
    if (qiv) {
        set(QStringLiteral("mnuEmployeesMeds"), P::Caption, QStringLiteral("Sister's Medicines"));
        show("mnuMonCash", true);
    }
    return out;
}

// Each row ties one right, by its column name, to one menu entry and any number of button indexes.
// Where the entry is a submenu the single name stands for all below it, as mnuReport does for the
// whole Reports menu. An empty button list means that the right has no counterpart on the toolbar.
const QList<RightGate>& RightGates() {
    // Button 5 goes with canManualPosting although its own entry, mnuEmployeesMeds, stands beside
    // mnuManualPosting and not under it.
    static const QList<RightGate> gates = {
        // The request commands' buttons run the entries' commands: they
        // take the entries' rights.
        {"canProcessRequest", "mnuPending", {1}},
        {"canUnitDose", "mnuAutoDispense", {2}},
        {"canManualPosting", "mnuManualPosting", {4, 5}},
        {"canReturned", "mnuPostReturnedMedicines", {7}},
        {"canCorrection", "mnuAdjustment", {8}},
        {"canViewPostedMeds", "mnuListOfMedicinesPosted", {10}},
        {"canDrugInquiry", "mnuDrugsInquiry", {11}},
        {"canVerification", "mnuVerification", {}},
        {"canViewReport", "mnuReport", {}},
    };
    return gates;
}

}  // namespace mainwindow
