/*
 * Opens report files on the session's connection, points their tables at the Inventory database,
 * fills their parameter fields and prints or shows them. There are two paths. OpenCrystalReport
 * leaves its report in the shared gReport, with fields filled by position, and a later ShowReport
 * prints it or opens a viewer window. PrintReportFile, called directly or through PrintSlip, keeps
 * its report to itself, fills the fields by name and prints at once, so it leaves gReport alone.
 * OutPatientSlipValues prepares the named values for that second path.
 */
#include "core/mdlMainReports.h"

#include "core/frmReportViewer.h"
#include "core/mdlMain.h"
#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/libraries/SessionUser.h"
#include "platform/reports/Report.h"
#include "platform/ui/Form.h"

namespace mdlMain {

std::unique_ptr<reports::Report> gReport;

void OpenCrystalReport(const QString& reportFile, const QVariantList& values) {
    // Released before the new file is opened, so if the opening fails gReport is empty and a
    // direct print reports an error instead of printing the previous report.
    gReport.reset();
    auto application = std::make_unique<reports::Application>(Db());
    // A private copy of the file (open method 1).
    gReport = application->OpenReport(reportFile, 1);

    PointTablesAtInventory(*gReport);

    QList<reports::ParameterField>& fields = gReport->ParameterFields();
    // The shorter list ends the loop: with three fields and two values, the third field keeps its
    // own value. A change in the field order of the report file needs the same change in the
    // caller's values.
    for (int i = 0; i < fields.size() && i < values.size(); ++i) fields[i].SetCurrentValue(values.at(i));
    application.reset();
}

void PointTablesAtInventory(reports::Report& report) {
    const QString database = QStringLiteral("Inventory");
    for (reports::DatabaseTable& table : report.Tables()) {
        const QString location = table.Location();
        const int dot = int(location.indexOf(QLatin1Char('.')));
        // The database is the part before the first point; a location
        // without one names no database to replace.
        if (dot < 0)
            throw AppError(QString(),
                           QStringLiteral("The table location \"%1\" of the report cannot be pointed at "
                                          "the database \"%2\".")
                               .arg(location, database));
        // mid(dot) keeps the point and what follows: "Sales.dbo.tbLine" becomes
        // "Inventory.dbo.tbLine". The log-on needs gUser to be set.
        table.setLocation(database + location.mid(dot));
        table.SetLogOnInfo(gUser->ServerName(), database, gUser->UserID(), gUser->ServerPassword());
    }
}

void PrintSlip(const QString& file, const SlipValues& values, const QString* title, const QString& number) {
    PrintReportFile(gReportPath + QStringLiteral("\\") + file, values, title, number);
}

void PrintReportFile(const QString& path, const SlipValues& values, const QString* title,
                     const QString& number) {
    // Declared before the report, so it is destroyed after it.
    reports::Application application(Db());
    std::unique_ptr<reports::Report> report = application.OpenReport(path);
    if (title) report->ReportTitle = *title;
    for (reports::ParameterField& field : report->ParameterFields()) {
        // Only the field's name is put in capitals, so the names in `values` must already be in
        // capitals and trimmed; a value named "RefNum" would match no field. If a name occurs
        // twice, the first one is used.
        const QString name = vb::Trim(field.ParameterFieldName()).toUpper();
        for (const auto& value : values) {
            if (value.first == name) {
                field.SetCurrentValue(value.second);
                break;
            }
        }
    }
    // The print queue names the slip by its number.
    QString jobNumber = vb::Trim(number);
    // A number given by the caller wins; otherwise the first REFNUM value that is not blank is
    // taken.
    for (const auto& value : values)
        if (jobNumber.isEmpty() && value.first == QLatin1String("REFNUM"))
            jobNumber = vb::Trim(value.second.toString());
    if (!jobNumber.isEmpty()) report->setJobName(report->documentName() + QLatin1Char(' ') + jobNumber);
    report->EnableParameterPrompting = false;
    // Has to come before PrintOut, or the report would read from the database stored in its file.
    PointTablesAtInventory(*report);
    report->PrintOut();
}

void ShowReport(bool showGroupTree, const QString& caption, bool printNow, bool modal) {
    if (printNow) {
        if (!gReport) throw AppError(QString(), QStringLiteral("No report is open."));
        gReport->EnableParameterPrompting = false;
        gReport->PrintOut();
        // A second direct print needs a new OpenCrystalReport first.
        gReport.reset();
        return;
    }
    std::unique_ptr<ReportViewerWindow> window;
    if (modal)
        window = std::make_unique<frmReportViewervbModal>();
    else
        window = std::make_unique<frmReportViewer>();
    window->ShowGroupTree = showGroupTree;
    window->setCaption(caption);
    window->DirectPrint = printNow;
    // The window belongs to this function and is destroyed on return, so both kinds are shown
    // modally; DirectPrint is false by this point.
    ui::ShowModal(*window);
}

// The brackets are printed even when the number is blank, as in "() Name".
QString SlipAccount(const QString& number, const QString& name) {
    return QLatin1Char('(') + vb::Trim(number) + QStringLiteral(") ") + vb::Trim(name);
}

SlipValues OutPatientSlipValues(const OutPatientSlip& h) {
    const QString visit = vb::Trim(h.visit);
    const QString slip = vb::Trim(h.slip);
    // The names are in capitals, as PrintReportFile needs them. Visit, slip and user appear under
    // more than one name so that each field finds its value, and REFNUM also names the print job.
    return {
        {QStringLiteral("NAME"), vb::Trim(h.name)},
        {QStringLiteral("ADMNUM"), visit},
        {QStringLiteral("HOSPNUM"), vb::Trim(h.hospitalNumber)},
        {QStringLiteral("ROOM"), vb::Trim(h.room)},
        {QStringLiteral("ENCODER"), gEmployeeName},
        {QStringLiteral("ISSUEDBY"), vb::Trim(h.issuedBy)},
        {QStringLiteral("TRANSTYPE"), h.transType},
        {QStringLiteral("ACCOUNT"), vb::Trim(h.account)},
        {QStringLiteral("INPUTUSERID"), h.user},
        {QStringLiteral("REFNUM"), slip},
        {QStringLiteral("@REFNUMBER"), slip},
        {QStringLiteral("@IDNUM"), visit},
        {QStringLiteral("@VARUSERID"), h.user},
        {QStringLiteral("STATION"), vb::Trim(h.station)},
        {QStringLiteral("AGE"), vb::Trim(h.age)},
        {QStringLiteral("SEX"), vb::Trim(h.sex)},
        {QStringLiteral("HOSPITALNAME"), gHospitalName},
        {QStringLiteral("HOSPITALADDRESS"), gHospitalAddress},
        {QStringLiteral("POSITION"), gPosition},
    };
}

}  // namespace mdlMain
