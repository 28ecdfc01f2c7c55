/*
 * Holds the decisions of the report dialogs as plain functions, with no widget or database: which
 * title a report type gets, which report number it opens, which options apply and which values are
 * passed. A dialog hands in its report type and the state of its options and gets back a number or
 * a small record; an empty optional means the type has no report, so callers must test it. Type
 * numbers belong to one dialog each: type 4 means different reports in the single-date, date-range
 * and period functions.
 */
#include "reports/ReportDialogRules.h"

#include "platform/base/VbValues.h"

namespace reportdialogs {

// The month comes first and both parts have two digits: 5 March 2024 gives "03/05/2024". An
// invalid date gives an empty text.
QString dayText(const QDate& day) {
    return day.toString(QStringLiteral("MM/dd/yyyy"));
}

// Reaches to the end of the day, so a range that ends here also takes in entries made during its
// last day: "03/05/2024 23:59:59.99".
QString wholeDayText(const QDate& day) {
    return dayText(day) + QStringLiteral(" 23:59:59.99");
}

// ---- Single-date dialog.

QString singleDateTitle(int reportType) {
    switch (reportType) {
        case 1:
            return QStringLiteral("Daily Income Report");
        case 2:
            return QStringLiteral("Daily Discharge Report");
        case 3:
            return QStringLiteral("Patients for Discharge");
        case 4:
            return QStringLiteral("OPD Daily Income Report");
        case 6:
            return QStringLiteral("Daily Income Report Summarized");
        case 7:
            return QStringLiteral("OPD Daily Income Report Summarized");
        // Types 8 to 12 have a report in singleDateReport but no title of their own, so they end
        // here too.
        default:
            return QStringLiteral("Reports");
    }
}

// Goes with singleDateReport, where type 12 gives report 64 with the shift flag set whatever
// perShift says.
bool singleDateTicksShift(int reportType) {
    return reportType == 12;
}

std::optional<SingleDateReport> singleDateReport(int reportType, bool perShift) {
    // The daily income reports pair with their per-shift forms: in-patient
    // detailed 4/34, summarized 27/35, out-patient detailed 5/36,
    // summarized 28/37.
    auto byShift = [perShift](int whole, int oneShift) {
        // The report number and the shift flag change together: type 4 gives 36 with the flag when
        // perShift is set, and 5 without it otherwise.
        return perShift ? SingleDateReport{oneShift, true} : SingleDateReport{whole, false};
    };
    switch (reportType) {
        case 1:
            return byShift(4, 34);
        case 2:
            return SingleDateReport{2, false};
        case 3:
            return SingleDateReport{14, false};
        case 4:
            return byShift(5, 36);
        case 6:
            return byShift(27, 35);
        case 7:
            return byShift(28, 37);
        case 8:
            return SingleDateReport{13, false};
        case 9:
            return SingleDateReport{23, false};
        case 10:
            return SingleDateReport{24, false};
        case 11:
            return SingleDateReport{60, false};
        case 12:
            return SingleDateReport{64, true};
        // Type 5 and unknown types have no report.
        default:
            return std::nullopt;
    }
}

// ---- Date-range dialog.

QString dateRangeTitle(int reportType) {
    return reportType == 1 ? QStringLiteral("Income Summary Report") : QStringLiteral("Reports");
}

bool dateRangeShowsFormat(int reportType) {
    return reportType == 1;
}

// Starts from a default record and sets only what differs for the type. `summary` counts for type
// 8 alone, because the monthly summaries are types of their own, 10 and 12. Types 6, 7 and 17 have
// no report.
std::optional<DateRangeReport> dateRangeReport(int reportType, const QString& client, bool perShift,
                                               bool summary) {
    DateRangeReport r;
    r.hourglass = reportType >= 1 && reportType <= 13;
    // The monthly income reports: out-patient detailed 39/40, summary
    // 41/42, in-patient detailed 43/44, summary 45/46 (without / with
    // shift), over whole days.
    auto monthly = [&](int whole, int oneShift) {
        // Type 11 gives 43, or 44 per shift. The last day counts whole in both cases.
        r.number = perShift ? oneShift : whole;
        r.passesShift = perShift;
        r.wholeLastDay = true;
    };
    switch (reportType) {
        case 1:
            r.prepares = true;
            // The number comes from the same plan whose procedures PrepareIncomeSummary runs, so
            // the report opened fits the rows prepared for that client.
            r.number = incomeSummaryPlan(client).report;
            // One client's statement has a single layout.
            r.passesFormat = client != QLatin1String("QIV");
            break;
        case 2:
            r.number = 25;
            break;
        case 3:
            r.number = 26;
            break;
        case 4:
            r.number = 31;
            break;
        case 5:
            r.number = 33;
            break;
        case 8:
            // The shift wins over the summary.
            r.number = perShift ? 38 : summary ? 48 : 29;
            r.passesShift = perShift;
            break;
        case 9:
            monthly(39, 40);
            break;
        case 10:
            monthly(41, 42);
            break;
        case 11:
            monthly(43, 44);
            break;
        case 12:
            monthly(45, 46);
            break;
        case 13:
            r.number = 47;
            r.wholeLastDay = true;
            break;
        case 14:
            r.number = 65;
            break;
        case 15:
            r.number = 66;
            break;
        case 16:
            r.number = 67;
            break;
        case 18:
            r.number = 69;
            break;
        case 19:
            r.number = 70;
            break;
        case 20:
            r.number = 71;
            break;
        case 21:
            // The daily credit sales cover every shift: the report window
            // must not keep a shift another report left there.
            r.number = 73;
            r.clearsShift = true;
            break;
        case 22:
            r.number = 78;
            break;
        default:
            return std::nullopt;
    }
    return r;
}

// Gives, for one client, the procedures that clear and load the income summary and the report that
// prints it. The client code is compared exactly, case included, and any other code gets the last
// branch. A new client needs all its parts set together, since PrepareIncomeSummary uses the
// procedures and dateRangeReport the number.
IncomeSummaryPlan incomeSummaryPlan(const QString& client) {
    IncomeSummaryPlan p;
    if (client == QLatin1String("KVLH")) {
        p.clearing = {QStringLiteral("Inventory.dbo.PharmaIncomeSummary_Delete_Ver1")};
        p.loading = {QStringLiteral("Inventory.dbo.PharmaIncomeSummary_Load_Ver1"),
                     QStringLiteral("Inventory.dbo.PharmaIncomeSummary_Load_Two_Ver1")};
        p.report = 61;
        p.pointerBackEarly = true;
    } else if (client == QLatin1String("NQBTZ")) {
        p.clearing = {QStringLiteral("Inventory.dbo.PharmaIncomeSummary_Clear")};
        p.loading = {QStringLiteral("Inventory.dbo.PharmaIncomeSummary_Load_InAndOut"),
                     QStringLiteral("Inventory.dbo.PharmaIncomeSummary_Load_Cash")};
        p.report = 61;
        p.pointerBackEarly = true;
    } else if (client == QLatin1String("QIV")) {
        p.clearing = {QStringLiteral("Inventory.dbo.PharmaIncomeSummary_Delete")};
        p.loading = {QStringLiteral("Inventory.dbo.PharmaIncomeSummary_Load"),
                     QStringLiteral("Inventory.dbo.PharmaIncomeSummary_Load_Two")};
        p.report = 6;
        p.pointerBackEarly = true;
    } else {
        // This branch clears with two procedures and loads with one, and leaves pointerBackEarly
        // at its default.
        p.clearing = {QStringLiteral("Inventory..Pharma_IncomeSummaryDeleteCash"),
                      QStringLiteral("Inventory..PharmaIncomeSummary_Delete")};
        p.loading = {QStringLiteral("Inventory..PharmaIncomeSummary_Load")};
        p.report = 6;
    }
    return p;
}

// ---- Six-report dialog.

bool periodHidesSummary(int reportType) {
    // These are the types for which periodReport gives the same number with or without `summary`,
    // so the choice would have no effect. Keep the two functions in step.
    return reportType >= 4 && reportType <= 6;
}

std::optional<int> periodReport(int reportType, bool summary) {
    // Out-patients take the lower number of their pair for the summary,
    // in-patients and cash sales the higher.
    switch (reportType) {
        case 1:
            return summary ? 55 : 54;
        case 2:
            return summary ? 52 : 53;
        case 3:
            return summary ? 51 : 50;
        case 4:
            return 62;
        case 5:
            return 63;
        case 6:
            return 77;
        default:
            return std::nullopt;
    }
}

// ---- Dispenser dialog.

QString dispenserShift(int option) {
    // Options 1 to 3 become "1" to "3"; any other number, such as 0 or 4, gives an empty text,
    // meaning no shift.
    return option >= 1 && option <= 3 ? QString::number(option) : QString();
}

int dispenserReport(bool range) {
    return range ? 20 : 11;
}

// ---- Employee medicines report.

QString patientTypeCode(PatientKind kind) {
    switch (kind) {
        case PatientKind::InPatients:
            return QStringLiteral("I");
        case PatientKind::OutPatients:
            return QStringLiteral("O");
        // All leaves the switch and shares the final return, which also gives "A" for a value
        // outside the enumeration.
        case PatientKind::All:
            break;
    }
    return QStringLiteral("A");
}

QString employeeReportFile(bool byBusinessClass) {
    // The leading backslash lets the name be appended directly to a folder path that does not end
    // in one.
    return byBusinessClass ? QStringLiteral("\\EmployeeMedBC_Summary.rpt")
                           : QStringLiteral("\\EmployeeMed_Summary.rpt");
}

QVariantList employeeReportValues(const EmployeeReportChoice& c) {
    // The values carry no names, so their order is the contract with whoever receives them:
    // account, hospital address, company name, company address, first day, last day, patient type,
    // business class. The last day is passed as a bare date, without the end-of-day time.
    return {vb::Trim(c.accountCode),     c.hospitalAddress,        c.companyName.toUpper(),
            c.companyAddress.toUpper(),  dayText(c.firstDay),      dayText(c.lastDay),
            patientTypeCode(c.patients), vb::Trim(c.businessClass)};
}

}  // namespace reportdialogs
