/*
 * Keeps the table of the program's numbered reports: the file each one opens, its caption, and a
 * function for each parameter field that gets the field's value. The table is built once, on the
 * first call of find or numbers, and is then only read. Its rows hold functions instead of values,
 * so session values and window properties are read while the report window loads, not while the
 * table is built. The window looks its number up with find, asks the entry for its file, passes
 * each field name of the opened report through comparedName, and calls the value of the first row
 * whose name equals the result and whose condition, if it has one, holds.
 */
#include "reports/frmViewCatalogue.h"

#include <QMap>
#include <QRegularExpression>

#include "core/mdlMain.h"
#include "platform/base/VbValues.h"
#include "platform/libraries/SessionUser.h"
#include "reports/frmView.h"

namespace frmViewCatalogue {

// Turns a field name of the report file into the form in which it is compared with a row's name.
// Only this side is converted, so a row must already be spelled in the converted form: under
// TrimUpper a field " @StartDate " becomes "@STARTDATE" and never equals a row spelled
// "@StartDate".
QString comparedName(const QString& fieldName, NameMatch rule) {
    switch (rule) {
        case NameMatch::TrimUpper:
            return vb::Trim(fieldName).toUpper();
        case NameMatch::Upper:
            return fieldName.toUpper();
        case NameMatch::AsTheyStand:
            return fieldName;
    }
    // Reached only with a rule that none of the cases names; the name is then compared unchanged.
    return fieldName;
}

namespace {

// ---- How the rows below read their values.

Value text(QString frmView::*property) {
    // The pointer to the member is captured, not the text, so one row serves every showing and
    // reads the property from the window passed in at that moment.
    return [property](const frmView& v) { return QVariant(v.*property); };
}

// Hands the amount over as a double, not as formatted text, so the report receives a number.
Value number(double frmView::*property) {
    return [property](const frmView& v) { return QVariant(v.*property); };
}

// For a file name that depends on neither the client nor the window's properties.
std::function<QString(const frmView&)> fixed(const QString& name) {
    return [name](const frmView&) { return name; };
}

// A date property handed over as "mm/dd/yyyy".
Value dateOf(QDateTime frmView::*property) {
    // The conversion runs when the value is asked for, so a ReportDate set after the table was
    // built is the one used.
    return [property](const frmView& v) { return QVariant(vb::dateText(v.*property)); };
}

// A text property that the caller filled with a date, read as a date and
// written again as "mm/dd/yyyy" (a time the caller added is dropped).  Text
// that is no date is handed over as it stands, for the report file to
// refuse.
Value asDateText(QString frmView::*property) {
    // A fraction of a second is cut off before parsing: "10:20:30.123" becomes "10:20:30". The
    // replacement works on a copy, so text that fails to parse is still returned exactly as the
    // caller wrote it.
    return [property](const frmView& v) {
        static const QRegularExpression fraction(QStringLiteral("(\\d:\\d\\d:\\d\\d)\\.\\d+"));
        const QString text = v.*property;
        const QDateTime d = vb::parseDateText(QString(text).replace(fraction, QStringLiteral("\\1")));
        return QVariant(d.isValid() ? vb::dateText(d) : text);
    };
}

// The value is copied into the function and is the same on every load.
Value literal(const QString& value) {
    return [value](const frmView&) { return QVariant(value); };
}

// A session value, read when the window loads.
Value session(const QString* value) {
    // Only the address is kept, so the string pointed to must live as long as the table, which is
    // until the program ends. The rows pass the address of mdlMain's variables, never that of a
    // local string.
    return [value](const frmView&) { return QVariant(*value); };
}

// The employee the current-user object holds (not changed by an unlock of
// the lock screen).
Value currentUserName() {
    // Without a user object the name is empty; the test is made on each load because the object
    // may be set after the table is built.
    return
        [](const frmView&) { return QVariant(mdlMain::gUser ? mdlMain::gUser->EmployeeName() : QString()); };
}

// Report 16's age and sex come from the in-patient posted-medicines list.
Value postedListAge() {
    // The reader is looked up on each load, so a ProfilePatient that is alive while the window
    // loads decides what is printed. With no reader installed the value is empty text.
    return [](const frmView&) {
        return QVariant(frmView::PostedListAgeSex ? frmView::PostedListAgeSex().first : QString());
    };
}

// Calls the reader again instead of sharing the pair with the age, so a reader has to give the
// same patient on both calls.
Value postedListSex() {
    return [](const frmView&) {
        return QVariant(frmView::PostedListAgeSex ? frmView::PostedListAgeSex().second : QString());
    };
}

// Report 56's kind and title, as the credit-memo list set them last.
std::pair<QString, QString> creditMemoList() {
    // The two rows that use this call it separately, one taking the first half of the pair and the
    // other the second. Without a reader both halves are empty.
    return frmView::CreditMemoListReport ? frmView::CreditMemoListReport() : std::pair<QString, QString>();
}

// A date property as date text ("mm/dd/yyyy").
Value dateText(QDateTime frmView::*property) {
    // Gives the same text as dateOf, so a change to how date properties are written has to be made
    // in both.
    return [property](const frmView& v) { return QVariant(vb::dateText(v.*property)); };
}

// An entry with the usual rules; a row changes what differs.
Entry entry(int number, const QString& caption, std::function<QString(const frmView&)> file,
            QList<Param> params) {
    // Only these four members are set here; the others keep the defaults of Entry until the row
    // changes them. The number is also the key in the table, so it must not be used twice.
    Entry e;
    e.number = number;
    e.caption = caption;
    e.file = std::move(file);
    e.params = std::move(params);
    return e;
}

// Without a condition the row applies on every load, because the window treats an empty function
// as true. A condition is asked while the fields are filled, and a row whose condition fails is
// passed over, so a later row of the same name can still match.
Param field(const char* name, Value value, std::function<bool()> when = {}) {
    return {QString::fromLatin1(name), std::move(value), std::move(when)};
}

// The window joins this name directly to gReportPath and adds no separator, which is why each name
// starts with a backslash (written twice in the source, one character in the path).
std::function<QString(const frmView&)> file(const char* name) {
    return fixed(QString::fromLatin1(name));
}

// The comparison is exact, upper and lower case included. It reads the client name at the moment
// of the call, so a row has to call it from inside a function, not while the table is being built.
bool clientIs(const char* code) {
    return mdlMain::gClientName == QLatin1String(code);
}

// The location switch of the distribution reports: one client's outlet
// ("17") when the dialog's box is ticked, else the main pharmacy.
Value outletOrMain() {
    return [](const frmView& v) { return QVariant(v.Checked ? QStringLiteral("17") : QStringLiteral("20")); };
}

// The main pharmacy, whatever the workstation's location: the monthly and
// period reports cover the whole pharmacy.
const Value kMainPharmacy = literal(QStringLiteral("20"));

// Fills the map row by row; the order of the rows does not matter except that the print-name loop
// at the end needs its entries to be there already. The functions made first are copied into each
// row that uses them.
QMap<int, Entry> build() {
    QMap<int, Entry> c;
    // Inserting a number that is already in the map replaces the earlier entry without any
    // message.
    auto add = [&c](Entry e) { c.insert(e.number, std::move(e)); };
    // Switches off the HOSPITALNAME and HOSPITALADDRESS values that the window otherwise appends
    // to the rows. It changes and returns its own copy, so it can wrap an entry directly inside
    // add.
    auto noHospital = [](Entry e) {
        e.hospitalFields = false;
        return e;
    };
    const Value reportDate = dateOf(&frmView::ReportDate);
    // The StartDate and EndDate properties are offered in two forms, and each row chooses one.
    // With StartDate "01/05/2024 10:20:30", startDate hands over the date alone, while startText
    // hands over the whole text, time included. Swapping one for the other in a row therefore
    // changes what its report receives.
    const Value startDate = asDateText(&frmView::StartDate);
    const Value endDate = asDateText(&frmView::EndDate);
    const Value startText = text(&frmView::StartDate);
    const Value endText = text(&frmView::EndDate);
    const Value shift = text(&frmView::Shift);
    // The workstation's own location, unlike kMainPharmacy, which is fixed.
    const Value location = session(&mdlMain::gLocationID);

    // ---- Reports 1 to 33.

    add(entry(1, QStringLiteral("Admission List Report"), file("\\AdmissionList.rpt"), {}));
    // One date fills two differently named fields. The window leaves out a day it has already
    // noted, so the print job's name shows the date once.
    add(entry(2, QStringLiteral("Discharge List Report"), file("\\DailyDischarge.rpt"),
              {field("DCRDATE", reportDate), field("@STRDCRDATE", reportDate)}));
    add(entry(3, QStringLiteral("Unit Dose Report"), file("\\ListUnitDose.rpt"), {}));
    add(entry(4, QStringLiteral("Daily Income Report"), file("\\IncomeReport.rpt"),
              {field("@STRREPORTDATE", reportDate), field("@LOCATIONID", location)}));
    add(entry(5, QStringLiteral("Daily Income Report (OPD)"), file("\\IncomeReportOPD.rpt"),
              {field("@STRTRANSDATE", reportDate), field("@LOCATIONID", location)}));

    // One client keeps the statement layout; the others choose between the
    // new and the old summary by the dialog's format box.
    add(entry(6, QStringLiteral("Income Summary Report"),
              [](const frmView& v) {
                  // Tested first, so for this client the dialog's format box has no effect.
                  if (clientIs("QIV")) return QStringLiteral("\\IncomeStmt.rpt");
                  // Only 1 selects the new summary; every other value, the initial 0 included,
                  // gives the old one.
                  return v.ReportType == 1 ? QStringLiteral("\\IncomeSummaryNew.rpt")
                                           : QStringLiteral("\\IncomeSummary.rpt");
              },
              {field("STARTDATE", startText), field("ENDDATE", endText)}));

    // One client's distribution report covers an outlet of its own and
    // prints the drug as the dialog found it; the others print the
    // consumption of the drug at the main pharmacy.
    {
        // This condition and the next are exact opposites, so on any load one set of rows applies
        // and the other is skipped. For client QIV a field "@STRITEMID" receives DrugCode; for any
        // other client that field gets no value, and "@ITEMID" receives DrugCode instead.
        const auto qiv = [] { return clientIs("QIV"); };
        const auto other = [] { return !clientIs("QIV"); };
        add(entry(
            7, QStringLiteral("Drug Distribution Report"),
            [](const frmView&) {
                // Makes the same client test as the row conditions. The two must stay in step, or
                // a file would be opened with the field names meant for the other one.
                return clientIs("QIV") ? QStringLiteral("\\DistributionReport.rpt")
                                       : QStringLiteral("\\DrugConsumptionReportZJV.rpt");
            },
            {field("@STRSTARTDATE", startText, qiv), field("@STRENDDATE", endText, qiv),
             field("@STRITEMID", text(&frmView::DrugCode), qiv),
             field("DRUGNAME", text(&frmView::DrugName), qiv), field("ONHAND", text(&frmView::OnHand), qiv),
             field("@LOCATIONID", outletOrMain(), qiv), field("@ITEMID", text(&frmView::DrugCode), other),
             field("@STARTDATE", startText, other), field("@ENDDATE", endText, other)}));
    }

    // The totals are printed as the caller left them, not worked out here. The window keeps its
    // properties between showings, so a caller that skips one prints the total of an earlier
    // patient.
    add(entry(9, QStringLiteral("List of Posted Medicines (In-Patient)"),
              fixed(QStringLiteral("\\PostedByIndividual.rpt")),
              {{QStringLiteral("@STRIDNUM"), text(&frmView::AdmNum)},
               {QStringLiteral("TOTALPOSTED"), number(&frmView::TotalPosted)},
               {QStringLiteral("TOTALRETURNED"), number(&frmView::TotalReturned)},
               {QStringLiteral("TOTALDISCOUNT"), number(&frmView::TotalDiscount)},
               {QStringLiteral("TOTALADJUSTED"), number(&frmView::TotalAdjusted)}}));

    // Passes no adjusted total, so TotalAdjusted has no effect on this report.
    add(entry(10, QStringLiteral("List of Posted Medicines (Out-Patient)"),
              fixed(QStringLiteral("\\PostedByIndividualOP.rpt")),
              {{QStringLiteral("@STRIDNUM"), text(&frmView::AdmNum)},
               {QStringLiteral("TOTALPOSTED"), number(&frmView::TotalPosted)},
               {QStringLiteral("TOTALRETURNED"), number(&frmView::TotalReturned)},
               {QStringLiteral("TOTALDISCOUNT"), number(&frmView::TotalDiscount)}}));

    add(entry(11, QStringLiteral("List of Posted Medicines by Dispenser"), file("\\PostedByDispenser.rpt"),
              {field("@STRDISPENSERCODE", text(&frmView::DispenserCode)), field("@STRTRANSDATE", reportDate),
               field("@SHIFT", shift)}));
    add(entry(13, QStringLiteral("Daily Income Report (Sister's Medicines)"),
              file("\\IncomeReportOPDSis.rpt"), {field("@STRTRANSDATE", reportDate)}));
    add(entry(14, QStringLiteral("Patients for Discharge"), file("\\ForDischarge.rpt"),
              {field("@DATETODAY", reportDate)}));

    // The drug profile and the patients with a discharge notice have no
    // caption of their own in the hospital's catalogue; the window is titled
    // by what it shows, not left with its design name.
    add(entry(16, QStringLiteral("Drug Profile"), fixed(QStringLiteral("\\PharmacyMedicationProfile.rpt")),
              {{QStringLiteral("@IDNUM"), text(&frmView::AdmNum)},
               {QStringLiteral("IDNUM"), text(&frmView::AdmNum)},
               {QStringLiteral("PATIENTNAME"), text(&frmView::PatientName)},
               {QStringLiteral("DOCTOR"), text(&frmView::Doctor)},
               {QStringLiteral("ROOM"), text(&frmView::Room)},
               {QStringLiteral("HOSPNUM"), text(&frmView::HospNum)},
               {QStringLiteral("STATION"), text(&frmView::Station)},
               {QStringLiteral("AGE"), postedListAge()},
               {QStringLiteral("SEX"), postedListSex()}}));

    // Those cleared on the report's day are listed whether discharged or not.
    Entry dischargeNotices = entry(17, QStringLiteral("Patients with Discharge Notice"),
                                   fixed(QStringLiteral("\\PatientsWithDischargeNotice.rpt")),
                                   {{QStringLiteral("@DEPARTMENTID"), literal(QStringLiteral("PH"))},
                                    {QStringLiteral("@REPORTDATE"), reportDate}});
    // Makes the window hide the viewer's group tree for this report.
    dischargeNotices.groupTreeOff = true;
    add(std::move(dischargeNotices));

    // ---- Reports 34 to 59.

    // The list of credit memos the stations sent: its kind and title are
    // the list screen's, its one day both the start and the end.
    add(entry(
        56, QStringLiteral("Communication"), fixed(QStringLiteral("\\CreditMemoCommunication.rpt")),
        {{QStringLiteral("@TYPE"), [](const frmView&) { return QVariant(vb::CInt(creditMemoList().first)); }},
         {QStringLiteral("@SEARCH"), literal(QString())},
         {QStringLiteral("@STARTDATE"), dateText(&frmView::ReportDate)},
         {QStringLiteral("@ENDDATE"), dateText(&frmView::ReportDate)},
         {QStringLiteral("TITLE"), [](const frmView&) { return QVariant(creditMemoList().second); }}}));

    // The memo number is trimmed because it goes into the report's own parameter; the window trims
    // only the copy it puts into the print job's name.
    add(entry(57, QStringLiteral("Communication"), fixed(QStringLiteral("\\CreditMemo.rpt")),
              {{QStringLiteral("@CREDITMEMO"),
                [](const frmView& v) { return QVariant(vb::Trim(v.CreditMemo)); }}}));

    // ---- Reports 60 to 79.

    add(entry(72, QStringLiteral("Package Request"), fixed(QStringLiteral("\\PackageRequestChargeslip.rpt")),
              {{QStringLiteral("@CHARGESLIP"), text(&frmView::Chargeslip)},
               {QStringLiteral("@REVENUEID"), literal(QStringLiteral("PH"))}}));
    // The billing documents are read from the billing database; the
    // report's header field HOSPADD has always carried the hospital's name.
    {
        Entry e =
            noHospital(entry(18, QStringLiteral("Verification Reference Number"), file("\\Verification.rpt"),
                             {field("@REFNUM", text(&frmView::vlRefnum)),
                              field("HOSPADD", session(&mdlMain::gHospitalName))}));
        e.groupTreeOff = true;
        // The window uses this name both to log on and to rewrite each table's location. It
        // replaces what stands before the first dot, so "Other.dbo.Documents" becomes
        // "Billing.dbo.Documents", and a bare "Documents" becomes the same.
        e.database = QStringLiteral("Billing");
        add(e);
    }

    // The user asked for comes from DispenserCode, not from the session, so the report can cover
    // someone other than the person logged in.
    add(entry(20, QStringLiteral("Distribution Report"), file("\\DrugDistributionReport_User.rpt"),
              {field("@STARTDATE", startDate), field("@ENDDATE", endDate),
               field("@USERID", text(&frmView::DispenserCode)), field("@SHIFT", shift)}));
    // Passes the same six fields as client QIV's form of report 7, but to another file and for
    // every client.
    add(entry(22, QStringLiteral("Drug Distribution Report"), file("\\DistributionReportLogbook.rpt"),
              {field("@STRSTARTDATE", startText), field("@STRENDDATE", endText),
               field("@STRITEMID", text(&frmView::DrugCode)), field("DRUGNAME", text(&frmView::DrugName)),
               field("ONHAND", text(&frmView::OnHand)), field("@LOCATIONID", outletOrMain())}));
    add(noHospital(entry(23, QStringLiteral("Daily Income Report"), file("\\IncomeReport_PerCompany.rpt"),
                         {field("@STRTRANSDATE", reportDate)})));
    add(noHospital(entry(24, QStringLiteral("Daily Income Report (OPD)"),
                         file("\\IncomeReportOPD_PerCompany.rpt"), {field("@STRTRANSDATE", reportDate)})));
    add(entry(25, QStringLiteral("Doctors Patient Consumption Report"),
              file("\\ReportDrugConsumptionPerMonthDoctor.rpt"),
              {field("@STARTDATE", startText), field("@ENDDATE", endText)}));
    add(entry(26, QStringLiteral("Doctors Patient Confinement Report"),
              file("\\ReportDoctorPatientConfinement.rpt"),
              {field("@STARTDATE", startText), field("@ENDDATE", endText)}));
    // Takes the same two values as report 4 and differs from it in file and caption.
    add(entry(27, QStringLiteral("Daily Income Report (Summarized)"), file("\\IncomeReportSumm.rpt"),
              {field("@STRREPORTDATE", reportDate), field("@LOCATIONID", location)}));
    add(entry(28, QStringLiteral("Out Patient Daily Income Report (Summarized)"),
              file("\\IncomeReportOPDSumm.rpt"),
              {field("@STRTRANSDATE", reportDate), field("@LOCATIONID", location)}));
    add(entry(29, QStringLiteral("Pharmacy Cash Sales Income Report"), file("\\CashdailySales.rpt"),
              {field("@STARTDATE", startDate), field("@ENDDATE", endDate)}));
    {
        Entry e = entry(31, QStringLiteral("Monthly Income Report Summary"), file("\\MonthlyCashReport.rpt"),
                        {field("@StartDate", startDate), field("@EndDate", endDate)});
        // These two names are in mixed case, so the comparison must leave the file's names alone.
        // Under a rule that turns them into upper case, "@StartDate" would arrive as "@STARTDATE"
        // and neither row would match.
        e.match = NameMatch::AsTheyStand;
        add(e);
    }
    {
        // The census is of a single day, and that day is read from StartDate, not from ReportDate.
        Entry e = entry(32, QStringLiteral("Census By Station"), file("\\CensusByStationWithAge.rpt"),
                        {field("@REPORTDATE", startDate), field("@STATIONID", text(&frmView::Station))});
        // Makes the window write the session's hospital name and address into the report's title
        // and comments, separately from any parameter fields.
        e.headerTexts = true;
        // Ignores case but not blanks: a field name with a blank at its end would find no row.
        e.match = NameMatch::Upper;
        add(e);
    }
    {
        // Has no hospital parameter fields; the name and address reach this report through
        // headerTexts alone.
        Entry e = noHospital(entry(33, QStringLiteral("Cash Pharmacy Discount"),
                                   file("\\ReportCashPharmacyWithDiscount.rpt"),
                                   {field("@StartDate", startDate), field("@EndDate", endDate)}));
        e.headerTexts = true;
        e.match = NameMatch::AsTheyStand;
        add(e);
    }

    // ---- Reports 34 to 59.

    add(entry(
        34, QStringLiteral("Daily Income Report Per Shift"), file("\\IncomeReportShift.rpt"),
        {field("@STRREPORTDATE", reportDate), field("@LOCATIONID", location), field("@STRSHIFT", shift)}));
    add(entry(
        35, QStringLiteral("Daily Income Report Per Shift (Summarized)"), file("\\IncomeReportSummShift.rpt"),
        {field("@STRREPORTDATE", reportDate), field("@LOCATIONID", location), field("@STRSHIFT", shift)}));
    add(entry(
        36, QStringLiteral("Daily Income Report Per Shift (OPD)"), file("\\IncomeReportOPDShift.rpt"),
        {field("@STRTRANSDATE", reportDate), field("@LOCATIONID", location), field("@STRSHIFT", shift)}));
    add(entry(
        37, QStringLiteral("Out Patient Daily Income Report Per Shift (Summarized)"),
        file("\\IncomeReportOPDSummShift.rpt"),
        {field("@STRTRANSDATE", reportDate), field("@LOCATIONID", location), field("@STRSHIFT", shift)}));
    add(entry(38, QStringLiteral("Pharmacy Cash Sales Income Report Per Shift"),
              file("\\CashdailySalesShift.rpt"),
              {field("@STARTDATE", startDate), field("@ENDDATE", endDate), field("@STRSHIFT", shift)}));

    // The monthly income reports: the odd numbers for the whole day, the
    // even ones for one shift.  Two clients export the in-patient ones.
    {
        // Holds only what differs between the eight reports; their fields are put together in the
        // loop.
        struct Monthly {
            int number;
            const char* caption;
            const char* file;
        };
        const Monthly monthly[] = {
            {39, "Monthly Income Report Summary (Out-Patient)", "\\ReportOutPatientMonthlyDetailed.rpt"},
            {40, "Monthly Income Report Summary (Out-Patient)", "\\ReportOutPatientMonthlyDetailedShift.rpt"},
            {41, "Monthly Income Report Summary (Out-Patient)", "\\ReportOutPatientMonthlySummary.rpt"},
            {42, "Monthly Income Report Summary (Out-Patient)", "\\ReportOutPatientMonthlySummaryShift.rpt"},
            {43, "Monthly Income Report Summary (In-Patient)", "\\MonthlyInPatientIncomeReportDetailed.rpt"},
            {44, "Monthly Income Report Summary (In-Patient)",
             "\\MonthlyInPatientIncomeReportDetailedShift.rpt"},
            {45, "Monthly Income Report Summary (In-Patient)", "\\MonthlyInPatientIncomeReportSummary.rpt"},
            {46, "Monthly Income Report Summary (In-Patient)",
             "\\MonthlyInPatientIncomeReportSummaryShift.rpt"},
        };
        for (const Monthly& m : monthly) {
            // The start is cut to a plain date, while the end goes over exactly as the caller
            // wrote it, with any time it carries.
            QList<Param> params{field("@STRSTARTDATE", startDate), field("@STRENDDATE", endText),
                                field("@LOCATIONID", kMainPharmacy)};
            // The number itself decides: 39 gets three fields, 40 gets the same three and the
            // shift. A report added to this list must keep to the odd and even rule.
            if (m.number % 2 == 0) params.append(field("@STRSHIFT", shift));
            Entry e = entry(m.number, QString::fromLatin1(m.caption), file(m.file), params);
            // Holds for 43 to 46, the in-patient ones. The window offers the export to client QJ
            // for every report, so only the second client has to be named here.
            if (m.number >= 43) e.exportClients = QStringList{QStringLiteral("QIV")};
            add(e);
        }
    }

    add(entry(47, QStringLiteral("Daily Prescription Census"), file("\\DailyPrescriptionCensus.rpt"),
              {field("@STARTDATE", startDate), field("@ENDDATE", endText),
               field("PREPAREDBY", currentUserName())}));
    add(entry(48, QStringLiteral("Pharmacy Cash Sales Income Report (Summary)"),
              file("\\CashDailySalesSummary.rpt"),
              {field("@STARTDATE", startDate), field("@ENDDATE", endDate)}));
    // The end date goes over as "@REPORTENDDATE" here and in 51, where reports 29 and 48 use
    // "@ENDDATE".
    add(entry(50, QStringLiteral("Pharmacy Cash Sales Income Report"), file("\\CashdailySales_Normal.rpt"),
              {field("@STARTDATE", startDate), field("@REPORTENDDATE", endDate)}));
    add(entry(51, QStringLiteral("Pharmacy Cash Sales Income Report (Summary)"),
              file("\\CashDailySalesSummary_Normal.rpt"),
              {field("@STARTDATE", startDate), field("@REPORTENDDATE", endDate)}));
    add(entry(52, QStringLiteral("Monthly Income Report Summary (Out-Patient)"),
              file("\\ReportOutPatientMonthlySummary_Normal.rpt"),
              {field("@STARTDATE", startDate), field("@STRENDDATE", endText),
               field("@LOCATIONID", kMainPharmacy)}));
    add(entry(53, QStringLiteral("Monthly Income Report Summary (Out-Patient)"),
              file("\\ReportOutPatientMonthlyDetailed_Normal.rpt"),
              {field("@STARTDATE", startDate), field("@STRENDDATE", endText),
               field("@LOCATIONID", kMainPharmacy)}));
    // Covers the same subject as 43 but stands outside the loop above, so it does not get that
    // loop's export setting.
    add(entry(54, QStringLiteral("Monthly Income Report Detailed (In-Patient)"),
              file("\\MonthlyInPatientIncomeReportDetailed_Normal.rpt"),
              {field("@STRSTARTDATE", startDate), field("@STRENDDATE", endText),
               field("@LOCATIONID", kMainPharmacy)}));
    add(entry(55, QStringLiteral("Monthly Income Report Summary (In-Patient)"),
              file("\\MonthlyInPatientIncomeReportSummary_Normal.rpt"),
              {field("@STRSTARTDATE", startDate), field("@STRENDDATE", endText),
               field("@LOCATIONID", kMainPharmacy)}));
    // Has no rows of its own; the only values it can receive are the hospital fields that the
    // window appends.
    add(entry(58, QStringLiteral("PHIC List of Available Medicines"), file("\\PharmaPHICReport.rpt"), {}));
    add(entry(59, QStringLiteral("Card Transactions"), file("\\CardDiscountReport.rpt"),
              {field("@STARTDATE", startDate), field("@ENDDATE", endDate),
               field("@CARDNUM", text(&frmView::CardNum)), field("@CARDTYPEID", text(&frmView::CardTypeID)),
               field("USER", currentUserName())}));

    // ---- Reports 60 to 79.

    add(noHospital(entry(60, QStringLiteral("Statement Of Account Listing"),
                         file("\\StatementAccountListing.rpt"),
                         {field("@STARTDATE", reportDate), field("@ENDDATE", reportDate)})));
    // Opens the file that report 6 uses for client QIV, with the same two fields, whatever the
    // client is.
    add(entry(61, QStringLiteral("Income Summary Report"), file("\\IncomeStmt.rpt"),
              {field("STARTDATE", startText), field("ENDDATE", endText)}));
    add(entry(62, QStringLiteral("Senior Citizen Logbook (Cash Transactions)"), file("\\Pharma_SCReport.rpt"),
              {field("@STARTDATE", startDate), field("@ENDDATE", endDate)}));
    add(entry(63, QStringLiteral("Antibiotic Monitoring Report"), file("\\AntibioticMonitoringReport.rpt"),
              {field("@STARTDATE", startDate), field("@ENDDATE", endDate)}));
    add(entry(
        64, QStringLiteral("Daily Income Report Per Shift"), file("\\IncomeReportShiftOut.rpt"),
        {field("@STRREPORTDATE", reportDate), field("@LOCATIONID", location), field("@STRSHIFT", shift)}));
    // The base name of this file is in the list of hospitalHeader in frmView.cpp, as are those of
    // 66, 67 and 69 to 72. Those reports take the hospital's name and address from the cash
    // records, so renaming a file here without changing that list moves its header back to the
    // session's values.
    add(entry(65, QStringLiteral("Summary of IPD/OPD/Sales"), file("\\SummarySalesLog.rpt"),
              {field("@STARTDATE", startDate), field("@ENDDATE", endDate)}));
    add(entry(66, QStringLiteral("VUQ/Pharmacy Issuance"), file("\\ReportConsumptionIssuance_Pharma.rpt"),
              {field("@STARTDATE", startText), field("@ENDDATE", endText)}));
    add(entry(67, QStringLiteral("VUQ/Pharmacy Total Daily Output"),
              file("\\ReportPharmacyTotalDailyOutput_Pharma.rpt"),
              {field("@STARTDATE", startText), field("@ENDDATE", endText)}));
    // Always covers the main pharmacy, even when the workstation belongs to another location.
    add(entry(
        69, QStringLiteral("Summary of Returned Medicines"), file("\\ListOfMonthlyReturnedItems.rpt"),
        {field("@STARTDATE", startText), field("@ENDDATE", endText), field("@LOCATIONID", kMainPharmacy)}));
    add(entry(70, QStringLiteral("First Dose Issuances Report"), file("\\FirstDoseIssuancesReport.rpt"),
              {field("@STARTDATE", startText), field("@ENDDATE", endText)}));
    add(entry(71, QStringLiteral("Package Request"), file("\\ReportPackageRequest.rpt"),
              {field("@REVENUEID", literal(QStringLiteral("PH"))), field("@STARTDATE", startText),
               field("@ENDDATE", endText)}));
    // The shift goes over as "@SHIFT", as in 11 and 20, not as the "@STRSHIFT" of the income
    // reports per shift.
    add(entry(73, QStringLiteral("Daily Credit Sales Report"), file("\\DailyCreditSalesReport.rpt"),
              {field("@STARTDATE", startText), field("@ENDDATE", endText), field("@SHIFT", shift)}));

    // The preview of a counter assessment's slip: the encoder is the
    // session's employee, whatever the window's properties hold.
    add(entry(74, QStringLiteral("Assessment Slip"), file("\\AssessSlip_Preview.rpt"),
              {field("NAME", text(&frmView::PatientName)), field("ADMNUM", text(&frmView::AdmNum)),
               field("HOSPNUM", text(&frmView::HospNum)), field("ROOM", literal(QString())),
               field("ENCODER", session(&mdlMain::gEmployeeName)), field("ISSUEDBY", literal(QString())),
               field("TRANSTYPE", literal(QString())), field("INPUTUSERID", session(&mdlMain::gEmployeeCode)),
               field("REFNUM", text(&frmView::vlRefnum)), field("DOCTOR", text(&frmView::Doctor)),
               field("DISCOUNTNAME", text(&frmView::DiscNameAssess))}));
    // The admission list for a range of days; report 1 opens its list without any dates.
    add(entry(77, QStringLiteral("Admission List Report"), file("\\AdmissionListDateRange.rpt"),
              {field("@STARTDATE", startDate), field("@ENDDATE", endDate)}));
    add(noHospital(entry(
        78, QStringLiteral("Consumption Report"), file("\\ConsumptionReport.rpt"),
        {field("@LOCATIONID", kMainPharmacy), field("@STARTDATE", startDate), field("@ENDDATE", endDate)})));

    // The reports of one document or one patient, named by its number when
    // printed.
    const std::pair<int, const char*> numbered[] = {
        {9, "@STRIDNUM"},    {10, "@STRIDNUM"},   {16, "@IDNUM"}, {18, "@REFNUM"},
        {57, "@CREDITMEMO"}, {72, "@CHARGESLIP"}, {74, "REFNUM"}};
    // The index operator would create an empty entry for a number that has no row, and find would
    // then return it as a real report, so only numbers added above may be listed. The field must
    // be spelled like the row it refers to. For report 72 with Chargeslip " 1234 ", the window
    // trims the value and names the print job by the report followed by 1234.
    for (const auto& [number, field] : numbered) c[number].numberField = QString::fromLatin1(field);

    return c;
}

// The local static is built on the first call and never changed afterwards, so references and
// pointers into it stay valid until the program ends.
const QMap<int, Entry>& catalogue() {
    static const QMap<int, Entry> c = build();
    return c;
}

}  // namespace

// Returns a pointer into the table, which the caller must not delete.
const Entry* find(int number) {
    const auto& c = catalogue();
    const auto it = c.find(number);
    // A number without a row, such as 8 or 12, gives null, which the window turns into its "There
    // is no report number" error.
    return it == c.end() ? nullptr : &*it;
}

// The map is sorted by key, so the numbers come in ascending order whatever the order of the rows.
QList<int> numbers() {
    return catalogue().keys();
}

}  // namespace frmViewCatalogue
