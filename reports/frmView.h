#pragma once

// The report window: builds and shows any of the program's numbered reports.
// A caller sets WhatReport and the properties that report reads, then shows
// the window (ShowReportWindow); the window opens the report's file from the
// report folder, fills its parameter fields by name, points its tables at the
// hospital's database, offers the spreadsheet export to the clients that
// have it, and shows the report in its viewer.  What each number opens and
// passes is the catalogue (frmViewCatalogue.h).

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>
#include <utility>

#include "platform/ui/Form.h"

namespace reports {
class Application;
class Report;
class ReportViewer;
}  // namespace reports

class frmView : public ui::SingleForm<frmView> {
    Q_OBJECT
public:
    frmView();
    ~frmView() override;
    QString formName() const override { return QStringLiteral("frmView"); }

    // ---- Public properties.  The window only keeps them; they hold their
    // values from one showing to the next, so every caller sets each one its
    // report reads.
    QString vlRefnum;
    qint16 WhatReport = 0;
    QDateTime ReportDate = QDateTime(QDate(1899, 12, 30), QTime(0, 0));  // the zero date
    QString StartDate;
    QString EndDate;
    QString DrugCode;
    QString AdmNum;
    QString DispenserCode;
    QString DrugName;
    QString OnHand;
    double TotalPosted = 0;
    double TotalReturned = 0;
    double TotalDiscount = 0;
    QString HospNum;
    bool Checked = false;
    double TotalAdjusted = 0;
    QString PatientName;
    QString Doctor;
    QString Room;
    QString Station;
    qint16 ReportType = 0;
    QString Shift;
    QString CreditMemo;
    QString CardTypeID;
    QString CardNum;
    QString Chargeslip;
    QString DiscNameAssess;

    // The viewer control (while loaded).
    reports::ReportViewer* CRViewer1 = nullptr;

    // ---- Seams to windows of other areas, which set them when they load.

    // Report 16 prints the Age and Sex that the in-patient posted-medicines
    // list (frmListPosted) filled last, whichever screen asked for the
    // report, without opening the list.  The records area installs the
    // reader; until it does, both are empty, as before the list's first
    // drug-profile print.
    static std::function<std::pair<QString, QString>()> PostedListAgeSex;

    // While one lives, report 16 prints the age and sex given to it instead:
    // a screen that prints its own patient's drug profile hands over that
    // patient's, never the list's last one.
    class ProfilePatient {
    public:
        ProfilePatient(QString age, QString sex) : saved_(PostedListAgeSex) {
            PostedListAgeSex = [age = std::move(age), sex = std::move(sex)] { return std::pair(age, sex); };
        }
        ~ProfilePatient() { PostedListAgeSex = saved_; }
        ProfilePatient(const ProfilePatient&) = delete;
        ProfilePatient& operator=(const ProfilePatient&) = delete;

    private:
        std::function<std::pair<QString, QString>()> saved_;
    };

    // The hospital name and address of the cash records (gCashInfo), which
    // eight reports print instead of the session's (see hospitalHeader in
    // frmView.cpp).  Until the cash records install it, those reports print
    // the session's gHospitalName and gHospitalAddress, which are read from
    // the same settings row.
    static std::function<std::pair<QString, QString>()> CashInfoHospital;

    // Report 56 prints the list kind ("1", "2" or "3") and the title that
    // the list of credit memos sent by the stations set last
    // (frmListPharmaCommunication's ReportType and ReportTitle).  The list
    // installs the reader when it is created; until then both are empty.
    static std::function<std::pair<QString, QString>()> CreditMemoListReport;

    // ---- What the last load kept.
    // The full path of the report file the entry opened.
    QString reportFilePath() const { return reportPath_; }
    // Whether the export was offered.
    bool exportOffered() const { return exportFlag_; }
    // The open report (while loaded).
    reports::Report* report() const { return crReport_.get(); }

protected:
    void createControls(QWidget* window) override;
    void controlsDestroyed() override { CRViewer1 = nullptr; }
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;
    bool Form_KeyDown(QKeyEvent* event) override;

private:
    void buildReport();
    void offerExport();

    std::unique_ptr<reports::Application> crApp_;
    std::unique_ptr<reports::Report> crReport_;
    bool exportFlag_ = false;
    QString reportPath_;
};

// Shows the report window for the report its properties describe: modally
// (every caller but two), or beside the main window (the admission list and
// the medicines under PHIC).  A report window already open beside the main
// window is closed first and shows the new report.
void ShowReportWindow(bool modal = true);
