#include "mainwindow/PharmaMenus.h"

namespace mainwindow {

namespace {
constexpr unsigned NS = NoScreenYet;
}  // namespace

const QList<MenuEntryDef>& MenuEntries() {
    static const QList<MenuEntryDef> entries = {
        {"mnuPostPrescriptions", "&Post Prescriptions", nullptr, 0, nullptr},
        {"mnuPending", "P&rocess Pending Requests", "mnuPostPrescriptions", 0, "Ctrl+P"},
        {"mnuAutoDispense", "&Automatic Dispensing", "mnuPostPrescriptions", 0, "Ctrl+A"},
        {"mnuProcessTranscription", "&Process Transcription Note", "mnuPostPrescriptions", Hidden | Disabled,
         nullptr},
        {"mnuAssessment", "Assessment Entry", "mnuPostPrescriptions", Hidden | NS, nullptr},
        {"mnuProcessAssessment", "Process Assessment", "mnuPostPrescriptions", Hidden, nullptr},
        {"mnuSep1", "-", "mnuPostPrescriptions", 0, nullptr},
        {"mnuManualPosting", "&Manual Posting", "mnuPostPrescriptions", 0, nullptr},
        {"mnuManualInPatient", "&In-Patient", "mnuManualPosting", NS, nullptr},
        {"mnuManualOutPatient", "&Out-Patient", "mnuManualPosting", NS, nullptr},
        {"mnuEmployeesMeds", "&Employee's Medicines", "mnuPostPrescriptions", NS, nullptr},
        {"mnuCompany", "Company Medicines", "mnuPostPrescriptions", 0, nullptr},
        {"mnuCompanyMeds", "In-Patient", "mnuCompany", NS, nullptr},
        {"mnuCompanyOut", "Out-Patient", "mnuCompany", NS, nullptr},

        {"mnuView", "&View", nullptr, 0, nullptr},
        {"mnuSorted", "&Sorted", "mnuView", Checkable | Checked, nullptr},
        {"mnuFIFO", "&FIFO", "mnuView", Checkable | Checked, nullptr},
        {"mnuSep2", "-", "mnuView", 0, nullptr},
        {"mnuRefresh", "&Refresh", "mnuView", 0, nullptr},

        {"mnuOthers", "&Others", nullptr, 0, nullptr},
        {"mnuPostReturnedMedicines", "&Post Returned Medicines", "mnuOthers", 0, nullptr},
        {"mnuPostInPatient", "&In-Patient", "mnuPostReturnedMedicines", NS, nullptr},
        {"mnuPostOutPatient", "&Out-Patient", "mnuPostReturnedMedicines", NS, nullptr},
        {"mnuCash", "Cash", "mnuPostReturnedMedicines", NS, nullptr},
        {"mnuAdjustment", "&Correction Entry", "mnuOthers", 0, nullptr},
        {"mnuAdjustmentInPatient", "&In-Patient", "mnuAdjustment", NS, nullptr},
        {"mnuAdjustmentOutPatient", "&Out-Patient", "mnuAdjustment", NS, nullptr},
        {"mnuConfirmMeds", "Confirm Return Meds by station", "mnuOthers", 0, nullptr},
        {"mnuSep3", "-", "mnuOthers", 0, nullptr},
        {"mnuListOfMedicinesPosted", "&List of Medicines Posted", "mnuOthers", 0, nullptr},
        {"mnuListInPatient", "&In-Patient", "mnuListOfMedicinesPosted", NS, nullptr},
        {"mnuListOutPatient", "&Out-Patient", "mnuListOfMedicinesPosted", NS, nullptr},
        {"mnuDrugsInquiry", "&Drugs Inquiry", "mnuOthers", 0, nullptr},
        {"mnuVerification", "&Verification", "mnuOthers", 0, nullptr},

        {"mnuReport", "&Reports", nullptr, 0, nullptr},
        {"mnuAdmissionList", "&Admission List", "mnuReport", 0, nullptr},
        {"mnuAdmissionListDateRange", "&Admission List By Date Range", "mnuReport", NS, nullptr},
        {"mnuCensusStation", "Census By Station", "mnuReport", NS, nullptr},
        {"mnuDischarge", "Da&ily Discharge Report", "mnuReport", NS, nullptr},
        {"mnuUnitDoseList", "Patient's &Unit Dose Report", "mnuReport", 0, nullptr},
        {"mnuForDischarge", "Patients with Discharge &Notice", "mnuReport", NS, nullptr},
        {"mnuSep6", "-", "mnuReport", 0, nullptr},
        {"mnuDailyIncome", "&Daily Income Report", "mnuReport", 0, nullptr},
        {"mnuDIRIPGrp", "&In-Patient", "mnuDailyIncome", 0, nullptr},
        {"mnuInDetailed", "Detailed", "mnuDIRIPGrp", NS, nullptr},
        {"mnuInSummarized", "Summarized", "mnuDIRIPGrp", NS, nullptr},
        {"mnuDIRIP", "&In-Patient (Standard Format)", "mnuDIRIPGrp", Hidden | NS, nullptr},
        {"mnuDIROPD", "&Out-Patient", "mnuDailyIncome", 0, nullptr},
        {"mnuOutDetailed", "Detailed", "mnuDIROPD", NS, nullptr},
        {"mnuOutSummarized", "Summarized", "mnuDIROPD", NS, nullptr},
        {"mnuDIROut", "Out-Patient (Standard Format)", "mnuDIROPD", Hidden | NS, nullptr},
        {"mnuDIRCashSales", "&Cash Sales", "mnuDailyIncome", NS, nullptr},
        {"mnuMonthlyCash", "&Monthly Income Report", "mnuReport", 0, nullptr},
        {"mnuMonIn", "In-Patient", "mnuMonthlyCash", 0, nullptr},
        {"mnuMonDet", "Detailed", "mnuMonIn", NS, nullptr},
        {"mnuMonSumIn", "Summary", "mnuMonIn", NS, nullptr},
        {"mnuMonOut", "Out-Patient", "mnuMonthlyCash", 0, nullptr},
        {"mnuMonOutDet", "Detailed", "mnuMonOut", NS, nullptr},
        {"mnuMonSum", "Summary", "mnuMonOut", NS, nullptr},
        {"mnuMonCash", "Cash", "mnuMonthlyCash", Hidden | NS, nullptr},
        {"mnuIncomeSummary", "&Income Report Summary", "mnuReport", NS, nullptr},
        {"mnuConsumption", "D&rug Distribution Report", "mnuReport", NS, nullptr},
        {"mnuDispenserReport", "Dis&penser Report", "mnuReport", NS, nullptr},
        {"mnuAdditional", "&Additional Reports", "mnuReport", 0, nullptr},
        {"mnuDRDrugConsumption", "Doctors Drug Consumption for the Month ", "mnuAdditional", NS, nullptr},
        {"mnuPatientConfinement", "Doctors Patient Confinement", "mnuAdditional", NS, nullptr},
        {"mnuCensus", "Daily Prescription Census", "mnuReport", NS, nullptr},
        {"mnuIncomeTransdate", "Income Report (By TransDate)", "mnuReport", 0, nullptr},
        {"mnuIncomeTransIn", "In-Patient", "mnuIncomeTransdate", NS, nullptr},
        {"mnuIncomeTransOut", "Out-Patient", "mnuIncomeTransdate", NS, nullptr},
        {"mnuIncomeTransCash", "Cash", "mnuIncomeTransdate", NS, nullptr},
        {"mnuInSummary", "Income Report (Standard Format)", "mnuReport", Hidden | NS, nullptr},
        {"mnuPHICList", "PHIC List of Available Meds", "mnuReport", 0, nullptr},
        {"mnuEmployeeMedicines", "Employee Medicines", "mnuReport", NS, nullptr},
        {"mnuCardTransactions", "Card Transactions", "mnuReport", NS, nullptr},
        {"mnuSeniorCash", "Senior Citizen Discount Logbook (CASH)", "mnuReport", NS, nullptr},
        {"sep101", "-", "mnuReport", 0, nullptr},
        {"mnuSOAL", "Statement Of Account Listing", "mnuReport", NS, nullptr},
        {"mnuAntibiotic", "Antibiotic Monitoring Report", "mnuReport", NS, nullptr},
        {"mnuIPDOPD", "Summary IPD/OPD && Sales", "mnuReport", Hidden | NS, nullptr},
        {"mnuConsumption1", "VUQ/Pharmacy Issuance Report", "mnuReport", Hidden | NS, nullptr},
        {"mnuTotalDailyOutPut", "VUQ / Pharmacy Total Daily Output By Shift", "mnuReport", Hidden | NS,
         nullptr},
        {"mnuSummReturns", "&Summary Report of Credit Advise", "mnuReport", Hidden | NS, nullptr},
        {"mnuFirstDoseReport", "First Dose Issuances Report", "mnuReport", Hidden | NS, nullptr},
        {"mnuPackageRequest", "Package Request Report", "mnuReport", Hidden | NS, nullptr},
        {"mnuDCSRep", "Daily Credit Sales Report", "mnuReport", NS, nullptr},
        {"mnuConsReport", "Consumption Report", "mnuReport", NS, nullptr},
        {"sep103", "-", "mnuReport", Hidden, nullptr},

        {"mnuOptionsChange", "Option&s", nullptr, 0, nullptr},
        {"mnuPrinterSetup", "Printer &Setup", "mnuOptionsChange", NS, nullptr},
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
        {"mnuReprintAssess", "Reprint Assessment", "mnuPopUp2", NS, nullptr},
        {"mnuRevokeAssess", "Revoke Assessment", "mnuPopUp2", 0, nullptr},
        {"sep18", "-", "mnuPopUp2", 0, nullptr},
        {"mnuHelpSearch", "Help Search Patient", "mnuPopUp2", 0, nullptr},
    };
    return entries;
}

const MenuEntryDef* findMenuEntry(const QString& name) {
    for (const MenuEntryDef& e : MenuEntries())
        if (name == QLatin1String(e.name)) return &e;
    return nullptr;
}

bool isParentEntry(const QString& name) {
    for (const MenuEntryDef& e : MenuEntries())
        if (e.parent && name == QLatin1String(e.parent)) return true;
    return false;
}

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

QString toolbarButtonName(int index) {
    return QStringLiteral("tbrPharma(%1)").arg(index);
}

QList<ControlChange> LoadAdjustments(const QString& clientName, bool companyMarkup, bool showColorAntibiotic,
                                     bool separateER, bool packageRequest) {
    using P = ControlChange::Property;
    QList<ControlChange> out;
    auto set = [&out](const QString& control, P property, const QVariant& value) {
        out.append({control, property, value});
    };
    auto show = [&](const char* name, bool visible) { set(QString::fromLatin1(name), P::Visible, visible); };
    const bool xef = clientName == QLatin1String("XEF");
    const bool kvlh = clientName == QLatin1String("KVLH");
    const bool qj = clientName == QLatin1String("QJ");
    const bool nqbtz = clientName == QLatin1String("NQBTZ");
    const bool zokweb = clientName == QLatin1String("ZOKWEB");
    const bool qiv = clientName == QLatin1String("QIV");

    if (!xef) show("mnuIncomeTransdate", false);
    if (!kvlh) show("mnuSOAL", false);
    set(QStringLiteral("mnuPending"), P::Enabled, false);
    set(toolbarButtonName(1), P::Enabled, false);
    if (!qj) show("mnuConsReport", false);
    if (qj) set(toolbarButtonName(16), P::Visible, false);
    show("mnuAutoDispense", false);
    set(toolbarButtonName(2), P::Visible, false);
    set(QStringLiteral("mnuFIFO"), P::Checked, false);
    set(QStringLiteral("mnuProcessTranscription"), P::Enabled, false);
    set(toolbarButtonName(14), P::Enabled, false);
    show("mnuCompany", companyMarkup);
    if (!showColorAntibiotic) show("mnuAntibiotic", false);
    if (!separateER) {
        set(QStringLiteral("TimerER"), P::Running, false);
        set(QStringLiteral("TimerERB"), P::Running, false);
        for (const char* name : {"lblPendingBlackER", "lblPendingBlueER", "Picture3"}) show(name, false);
    }
    if (nqbtz) {
        for (const char* name : {"mnuDIRIP", "mnuInSummary", "mnuDIROut"}) show(name, true);
        show("mnuDCSRep", true);
    }
    if (zokweb) {
        for (const char* name : {"mnuIPDOPD", "mnuConsumption1", "mnuTotalDailyOutPut", "mnuSummReturns",
                                 "mnuFirstDoseReport", "mnuPackageRequest", "sep103"})
            show(name, true);
        show("mnuAdmissionListDateRange", true);
        show("mnuAdmissionList", false);
        set(QStringLiteral("mnuDischarge"), P::Caption, QStringLiteral("Discharge List Report"));
    }
    if (!packageRequest) {
        set(QStringLiteral("tmrDetectVZRP"), P::Running, false);
        set(QStringLiteral("tmrVZRPB"), P::Running, false);
        for (const char* name : {"lblVZRP", "lblVZRPBlue", "picVZRP"}) show(name, false);
    }
    if (qiv) {
        set(QStringLiteral("mnuEmployeesMeds"), P::Caption, QStringLiteral("Sister's Medicines"));
        show("mnuMonCash", true);
    }
    return out;
}

const QList<RightGate>& RightGates() {
    static const QList<RightGate> gates = {
        {"canProcessRequest", "mnuPending", {}},
        {"canUnitDose", "mnuAutoDispense", {}},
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
