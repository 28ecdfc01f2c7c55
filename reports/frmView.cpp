#include "reports/frmView.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QStandardPaths>
#include <QTimer>

#include "core/mdlMain.h"
#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/libraries/SessionUser.h"
#include "platform/reports/Report.h"
#include "platform/reports/ReportViewer.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MsgBox.h"
#include "reports/frmViewCatalogue.h"

using namespace mdlMain;

std::function<std::pair<QString, QString>()> frmView::PostedListAgeSex;
std::function<std::pair<QString, QString>()> frmView::CashInfoHospital;
std::function<std::pair<QString, QString>()> frmView::CreditMemoListReport;

namespace {

// These reports take the hospital's name and address from the cash records;
// every other report from the session.
std::pair<QString, QString> hospitalHeader(const QString& reportBaseName) {
    static const QStringList fromCashInfo{QStringLiteral("SummarySalesLog"),
                                          QStringLiteral("ReportConsumptionIssuance_Pharma"),
                                          QStringLiteral("ReportPharmacyTotalDailyOutput_Pharma"),
                                          QStringLiteral("PharmaIncomeReport_ZOKWEB"),
                                          QStringLiteral("ListOfMonthlyReturnedItems"),
                                          QStringLiteral("FirstDoseIssuancesReport"),
                                          QStringLiteral("ReportPackageRequest"),
                                          QStringLiteral("PackageRequestChargeslip")};
    if (frmView::CashInfoHospital && fromCashInfo.contains(reportBaseName, Qt::CaseInsensitive))
        return frmView::CashInfoHospital();
    return {gHospitalName, gHospitalAddress};
}

}  // namespace

frmView::frmView() = default;
frmView::~frmView() = default;

void frmView::createControls(QWidget* window) {
    CRViewer1 = reports::ReportViewer::fillWindow(window);
    // Enter closes the window wherever the focus is; so does Esc, the key
    // every other window closes with.
    KeyPreview = true;
}

void frmView::Form_Load() {
    exportFlag_ = false;
    reportPath_.clear();
    try {
        ui::Hourglass hourglass;
        db::sourced(QStringLiteral("frmView.Form_Load"), [&] { buildReport(); });
    } catch (const AppError& e) {
        ui::ReportError(e);
        // No report to show: the window closes instead of standing empty.
        Unload(ui::vbFormCode);
    }
}

void frmView::buildReport() {
    const frmViewCatalogue::Entry* entry = frmViewCatalogue::find(WhatReport);
    if (!entry) throw AppError(QString(), QStringLiteral("There is no report number %1.").arg(WhatReport));

    exportFlag_ = gClientName == QLatin1String("QJ") || entry->exportClients.contains(gClientName);
    if (!entry->caption.isEmpty()) setCaption(entry->caption);

    reportPath_ = reports::localPath(gReportPath + entry->file(*this));
    if (!crApp_) crApp_ = std::make_unique<reports::Application>(Db());
    crReport_.reset();
    crReport_ = crApp_->OpenReport(reportPath_);

    if (entry->headerTexts) {
        crReport_->ReportTitle = gHospitalName;
        crReport_->ReportComments = gHospitalAddress;
    }

    QList<frmViewCatalogue::Param> params = entry->params;
    if (entry->hospitalFields) {
        const auto header = hospitalHeader(QFileInfo(reportPath_).completeBaseName());
        params.append(
            {QStringLiteral("HOSPITALNAME"), [header](const frmView&) { return QVariant(header.first); }});
        params.append({QStringLiteral("HOSPITALADDRESS"),
                       [header](const frmView&) { return QVariant(header.second); }});
    }
    // A print of the report is named in the print queue by the report, the
    // document or patient it is of, and the days it covers.
    QString number;
    QStringList period;
    for (reports::ParameterField& field : crReport_->ParameterFields()) {
        const QString name = frmViewCatalogue::comparedName(field.ParameterFieldName(), entry->match);
        for (const frmViewCatalogue::Param& p : params) {
            if (p.name == name && (!p.when || p.when())) {
                const QVariant value = p.value(*this);
                field.SetCurrentValue(value);
                if (!entry->numberField.isEmpty() && name == entry->numberField)
                    number = vb::Trim(value.toString());
                const QString day = value.userType() == QMetaType::QDateTime ? vb::dateText(value.toDateTime())
                                    : value.userType() == QMetaType::QDate
                                        ? vb::dateText(value.toDate().startOfDay())
                                        : vb::Trim(value.toString());
                if (name.toUpper().contains(QLatin1String("DATE")) && !day.isEmpty() && !period.contains(day))
                    period << day;
                break;
            }
        }
    }
    QStringList job{crReport_->documentName()};
    if (!number.isEmpty()) job << number;
    if (!period.isEmpty()) job << period.join(QStringLiteral(" - "));
    crReport_->setJobName(job.join(QLatin1Char(' ')));

    if (entry->groupTreeOff) CRViewer1->setDisplayGroupTree(false);

    for (reports::DatabaseTable& table : crReport_->Tables()) {
        const QString location = table.Location();
        const int dot = int(location.indexOf(QLatin1Char('.')));
        // A bare name is taken as an object of the database itself.
        table.setLocation(dot >= 0 ? entry->database + location.mid(dot)
                                   : entry->database + QStringLiteral(".dbo.") + location);
        table.SetLogOnInfo(gUser->ServerName(), entry->database, gUser->UserID(), gUser->ServerPassword());
    }

    if (exportFlag_) offerExport();

    CRViewer1->setReportSource(crReport_.get());
    CRViewer1->ViewReport();
}

void frmView::offerExport() {
    // The user's documents folder: "My Documents" in the user profile the
    // environment names, else this system's documents folder.
    const QString profile = qEnvironmentVariable("USERPROFILE");
    const QString folder = !profile.isEmpty()
                               ? QDir(profile).filePath(QStringLiteral("My Documents"))
                               : QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The export writes an Excel 2007 workbook: its name says so, or a
    // spreadsheet program warns that format and extension differ.
    const QString extension = QStringLiteral(".xlsx");
    const QString name = QFileInfo(reportPath_).completeBaseName() + QLatin1Char('.') +
                         Db().serverNow().toString(QStringLiteral("yyyy.MM.dd.HH.mm.ss")) + extension;
    const QString path = QDir(folder).filePath(name);

    if (ui::MsgBox(QStringLiteral("Do you want to export the file as an Excel workbook (%1)?").arg(extension),
                   ui::vbYesNo + ui::vbInformation) != ui::vbYes)
        return;
    reports::ReportExportOptions& o = crReport_->ExportOptions();
    o.DiskFileName = path;
    o.DestinationType = reports::crEDTDiskFile;
    o.FormatType = reports::crEFTExcel;
    o.ExcelTabHasColumnHeadings = true;
    crReport_->Export(false);
    ui::MsgBox(QStringLiteral("Report was successfully exported to ") + QDir::toNativeSeparators(path),
               ui::vbInformation, QStringLiteral("Information"));
}

void frmView::Form_Unload(bool& cancel) {
    if (CRViewer1) CRViewer1->setReportSource(nullptr);
    crReport_.reset();
    crApp_.reset();
}

bool frmView::Form_KeyDown(QKeyEvent* event) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter && event->key() != Qt::Key_Escape)
        return false;
    // Return on a group of the tree shows the group's page.
    if (event->key() != Qt::Key_Escape && CRViewer1 && CRViewer1->takesEnter()) return false;
    // Closed once the key has been delivered, so the control that had the
    // focus is not destroyed under it.
    QTimer::singleShot(0, this, [this] { Unload(ui::vbFormCode); });
    return true;
}

void ShowReportWindow(bool modal) {
    frmView& view = frmView::instance();
    if (view.isLoaded() && !view.Unload(ui::vbFormCode)) return;
    if (modal)
        ui::ShowModal(view);
    else
        view.Show();
}
