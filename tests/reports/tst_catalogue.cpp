// The whole catalogue of numbered reports on the demo hospital: each number
// opens its file, takes the values its callers set, and prints to the PDF
// spool from the report window with rows a pharmacist recognises; then the
// rules that single reports add to the common frame.

#include <QDir>
#include <QToolButton>
#include <functional>

#include "core/mdlMain.h"
#include "hospitaldb/Schema.h"
#include "platform/db/Connection.h"
#include "platform/db/Procedures.h"
#include "platform/libraries/SessionUser.h"
#include "platform/reports/Report.h"
#include "platform/reports/ReportViewer.h"
#include "reports/frmView.h"
#include "reports/frmViewCatalogue.h"
#include "tests/support/Printouts.h"
#include "tests/support/TestSupport.h"

using namespace testsupport;

namespace {

const QDateTime kToday(QDate(2026, 3, 9), QTime(0, 0));

// What the report dialogs and screens set before they ask for a report.
void day(frmView& v) {
    v.ReportDate = kToday;
}
void month(frmView& v) {
    v.StartDate = QStringLiteral("03/01/2026");
    v.EndDate = QStringLiteral("03/31/2026");
}
// The monthly income reports and the census get the end of the last day.
void monthToTheEnd(frmView& v) {
    month(v);
    v.EndDate = QStringLiteral("03/31/2026 23:59:59.99");
}
void today(frmView& v) {
    v.StartDate = QStringLiteral("03/09/2026");
    v.EndDate = QStringLiteral("03/09/2026");
}

struct Case {
    int number;
    std::function<void(frmView&)> set;
    QStringList expected;  // in the printed text, blanks folded
};

// One row a report number (a second row where a client or an option picks
// another file).  The expectations name the demo rows each report lists.
const QList<Case>& cases() {
    static const QList<Case> list = {
        {1,
         nullptr,
         {"ADMISSION LIST", "2nd Floor West Wing", "26001001", "Dela Cruz, Juan Santos", "201-A",
          "Maxicare Healthcare Corporation", "Intensive Care Unit", "patients admitted."}},
        {2,
         day,
         {"DAILY DISCHARGE REPORT", "Discharged on March 9, 2026", "26001009", "Pascual, Gloria Santiago",
          "09:30 AM", "1 patients discharged."}},
        {3,
         nullptr,
         {"PATIENTS' UNIT DOSE REPORT", "3rd Floor East Wing", "Bautista, Ramon Aquino",
          "Ceftriaxone 1 g vial", "Per day 138.00"}},
        {4,
         day,
         {"DAILY INCOME REPORT (IN-PATIENT)", "For March 9, 2026 Location 20", "Dela Cruz, Juan Santos",
          "Salbutamol 2.5 mg/2.5 mL nebule", "Returned", "-87.50", "GRAND TOTAL"}},
        {5,
         day,
         {"DAILY INCOME REPORT (OUT-PATIENT)", "26002006B", "Castillo, Miguel Navarro", "GRAND TOTAL"}},
        {6,
         [](frmView& v) {
             monthToTheEnd(v);
             v.EndDate = QStringLiteral("03/31/2026");
             v.ReportType = 1;
         },
         {"INCOME SUMMARY REPORT", "From March 1, 2026 to March 31, 2026", "IN-PATIENT", "Medicines",
          "Medical Supplies", "OUT-PATIENT", "CASH SALES", "Counter Assessments", "Transcription Sales",
          "TOTAL INCOME"}},
        {7,
         [](frmView& v) {
             month(v);
             v.DrugCode = QStringLiteral("AMOX500");
         },
         {"DRUG CONSUMPTION REPORT", "Amoxicillin 500 mg capsule (AMOX500)", "0012001", "CM000101",
          "Returned", "Total AMOX500"}},
        {9,
         [](frmView& v) {
             v.AdmNum = QStringLiteral("26001001");
             v.TotalPosted = 410.5;
         },
         {"LIST OF POSTED MEDICINES (IN-PATIENT)", "Admission No.: 26001001", "Total Posted: 410.50"}},
        {10,
         [](frmView& v) { v.AdmNum = QStringLiteral("26002002B"); },
         {"LIST OF POSTED MEDICINES (OUT-PATIENT)", "Patient No.: 26002002B", "LOSA50"}},
        {11,
         [](frmView& v) {
             day(v);
             v.DispenserCode = QStringLiteral("1001");
             v.Shift = QString();
         },
         {"LIST OF POSTED MEDICINES BY DISPENSER", "Dispenser: 1001 Maria L. Santos", "For March 9, 2026",
          "Ceftriaxone 1 g vial", "TOTAL"}},
        {13,
         day,
         {"DAILY INCOME REPORT (SISTER'S MEDICINES)", "SIGH Employees - Rank and File (EMP-RF)",
          "Castillo, Miguel Navarro", "Paracetamol 500 mg tablet", "4.50", "40.50", "GRAND TOTAL"}},
        {14,
         day,
         {"PATIENTS FOR DISCHARGE", "Notices of March 9, 2026", "Dela Cruz, Juan Santos",
          "Lorna B. Pascual, RN", "For discharge this afternoon.", "PENDING"}},
        {16,
         [](frmView& v) { v.AdmNum = QStringLiteral("26001001"); },
         {"PHARMACY MEDICATION PROFILE", "Amoxicillin 500 mg capsule (AMOX500)"}},
        {18,
         [](frmView& v) { v.vlRefnum = QStringLiteral("PH1040"); },
         {"VERIFICATION OF REFERENCE NUMBER", "Reference No.: PH1040", "Assessment PH1040 PAID",
          "Salonga, Perla R.", "PH00004512", "Amoxicillin 500 mg capsule", "246.75"}},
        {20,
         [](frmView& v) {
             month(v);
             v.DispenserCode = QStringLiteral("1001");
             v.Shift = QString();
         },
         {"DISTRIBUTION REPORT BY DISPENSER", "Dispenser: 1001 Maria L. Santos",
          "Losartan potassium 50 mg tablet", "TOTAL"}},
        {22,
         [](frmView& v) {
             month(v);
             v.DrugCode = QStringLiteral("LOSA50");
             v.DrugName = QStringLiteral("Losartan potassium 50 mg tablet");
             v.OnHand = QStringLiteral("1,800");
             v.Checked = false;
         },
         {"DRUG DISTRIBUTION LOGBOOK", "Drug: LOSA50 Losartan potassium 50 mg tablet On hand: 1,800",
          "Location 20", "Fernandez, Rosario Mercado", "Alfredo Lim", "Total LOSA50"}},
        {23,
         day,
         {"DAILY INCOME REPORT BY COMPANY ACCOUNT (IN-PATIENT)", "Maxicare Healthcare Corporation (HMO-MAXI)",
          "Dela Cruz, Juan Santos", "PERSONAL ACCOUNTS 26001007 Bautista, Ramon Aquino", "GRAND TOTAL"}},
        {24,
         day,
         {"DAILY INCOME REPORT BY COMPANY ACCOUNT (OUT-PATIENT)",
          "SIGH Employees - Rank and File (EMP-RF) 26002006B Castillo, Miguel Navarro 40.50 8.10 0.00 32.40",
          "PERSONAL ACCOUNTS 26002001B Ramos, Eduardo Flores", "GRAND TOTAL"}},
        {25,
         month,
         {"DOCTORS' PATIENT DRUG CONSUMPTION", "Alfredo Lim (D0012)", "Dela Cruz, Juan Santos",
          "Total of Alfredo Lim"}},
        {26,
         month,
         {"DOCTORS' PATIENT CONFINEMENT REPORT", "Alfredo Lim (D0012)", "26001001",
          "admissions in the period."}},
        {27,
         day,
         {"DAILY INCOME REPORT SUMMARIZED (IN-PATIENT)", "Dela Cruz, Juan Santos", "Bautista, Ramon Aquino",
          "TOTAL"}},
        {28, day, {"OUT-PATIENT DAILY INCOME REPORT SUMMARIZED", "Castillo, Miguel Navarro", "TOTAL"}},
        {29,
         today,
         {"PHARMACY CASH SALES INCOME REPORT", "Monday, March 9, 2026", "PH00004512", "Salonga, Perla R.",
          "PH00004501", "Mendoza, Jose Ramos", "Ascorbic acid 500 mg tablet", "TOTAL CASH SALES"}},
        {31, month, {"MONTHLY INCOME REPORT SUMMARY (CASH)", "03/09/2026", "TOTAL"}},
        {32,
         [](frmView& v) {
             v.StartDate = QStringLiteral("03/09/2026");
             v.Station = QStringLiteral("2W");
         },
         {"San Isidro General Hospital", "1180 Rizal Avenue, Sta. Cruz, Manila", "CENSUS BY STATION",
          "Station 2W 2nd Floor West Wing", "Dela Cruz, Juan Santos", "67 M", "patients in the station."}},
        {33,
         today,
         {"San Isidro General Hospital", "CASH PHARMACY DISCOUNT REPORT", "PH00004502",
          "Aguilar, Remedios Cruz", "Amlodipine 5 mg tablet", "255.00", "51.00", "204.00"}},
        {34,
         [](frmView& v) {
             day(v);
             v.Shift = QStringLiteral("1");
         },
         {"DAILY INCOME REPORT PER SHIFT (IN-PATIENT)", "Shift: 1", "Dela Cruz, Juan Santos", "GRAND TOTAL"}},
        {35,
         [](frmView& v) {
             day(v);
             v.Shift = QStringLiteral("1");
         },
         {"DAILY INCOME REPORT PER SHIFT SUMMARIZED (IN-PATIENT)", "Shift: 1", "TOTAL"}},
        {36,
         [](frmView& v) {
             day(v);
             v.Shift = QStringLiteral("1");
         },
         {"DAILY INCOME REPORT PER SHIFT (OUT-PATIENT)", "Shift: 1", "Castillo, Miguel Navarro"}},
        {37,
         [](frmView& v) {
             day(v);
             v.Shift = QStringLiteral("1");
         },
         {"OUT-PATIENT DAILY INCOME REPORT PER SHIFT SUMMARIZED", "Shift: 1", "TOTAL"}},
        {38,
         [](frmView& v) {
             today(v);
             v.Shift = QStringLiteral("1");
         },
         {"PHARMACY CASH SALES INCOME REPORT PER SHIFT", "Shift: 1", "PH00004501", "TOTAL CASH SALES"}},
        {39,
         monthToTheEnd,
         {"MONTHLY INCOME REPORT DETAILED (OUT-PATIENT)", "From 03/01/2026 to 03/31/2026",
          "Monday, March 9, 2026", "Charge Slip", "Credit Memo", "TOTAL FOR THE PERIOD"}},
        {40,
         [](frmView& v) {
             monthToTheEnd(v);
             v.Shift = QStringLiteral("1");
         },
         {"MONTHLY INCOME REPORT DETAILED (OUT-PATIENT) PER SHIFT", "Shift: 1", "TOTAL FOR THE PERIOD"}},
        {41,
         monthToTheEnd,
         {"MONTHLY INCOME REPORT SUMMARY (OUT-PATIENT)", "03/09/2026", "days with charges."}},
        {42,
         [](frmView& v) {
             monthToTheEnd(v);
             v.Shift = QStringLiteral("1");
         },
         {"MONTHLY INCOME REPORT SUMMARY (OUT-PATIENT) PER SHIFT", "Shift: 1", "03/06/2026", "TOTAL"}},
        {43,
         monthToTheEnd,
         {"MONTHLY INCOME REPORT DETAILED (IN-PATIENT)", "Dela Cruz, Juan Santos", "AS000041", "Adjustment",
          "TOTAL FOR THE PERIOD"}},
        {44,
         [](frmView& v) {
             monthToTheEnd(v);
             v.Shift = QStringLiteral("2");
         },
         {"MONTHLY INCOME REPORT DETAILED (IN-PATIENT) PER SHIFT", "Shift: 2", "TOTAL FOR THE PERIOD"}},
        {45,
         monthToTheEnd,
         {"MONTHLY INCOME REPORT SUMMARY (IN-PATIENT)", "03/09/2026", "days with charges."}},
        {46,
         [](frmView& v) {
             monthToTheEnd(v);
             v.Shift = QStringLiteral("1");
         },
         {"MONTHLY INCOME REPORT SUMMARY (IN-PATIENT) PER SHIFT", "Shift: 1", "TOTAL"}},
        {47,
         monthToTheEnd,
         {"DAILY PRESCRIPTION CENSUS", "03/09/2026", "TOTAL", "Prepared by: Maria L. Santos"}},
        {48, month, {"PHARMACY CASH SALES INCOME REPORT (SUMMARY)", "03/09/2026", "TOTAL"}},
        {50,
         month,
         {"PHARMACY CASH SALES INCOME REPORT", "By transaction date", "O.R. No. PH00004512",
          "Total of PH00004512", "TOTAL CASH SALES"}},
        {51, month, {"PHARMACY CASH SALES INCOME REPORT (SUMMARY)", "Amoxicillin 500 mg capsule", "TOTAL"}},
        {52,
         monthToTheEnd,
         {"INCOME REPORT SUMMARY (OUT-PATIENT)", "LOSA50 Losartan potassium", "TOTAL FOR THE PERIOD"}},
        {53,
         monthToTheEnd,
         {"INCOME REPORT DETAILED (OUT-PATIENT)", "Monday, March 9, 2026", "TOTAL FOR THE PERIOD"}},
        {54,
         monthToTheEnd,
         {"INCOME REPORT DETAILED (IN-PATIENT)", "Monday, March 9, 2026", "Ceftriaxone 1 g vial",
          "TOTAL FOR THE PERIOD"}},
        {55,
         monthToTheEnd,
         {"INCOME REPORT SUMMARY (IN-PATIENT)", "Insulin, regular human", "TOTAL FOR THE PERIOD"}},
        {58,
         nullptr,
         {"PHIC LIST OF AVAILABLE MEDICINES", "Amoxicillin", "AMOX500", "12.50", "medicines available."}},
        {59,
         [](frmView& v) {
             month(v);
             v.CardNum = QString();
             v.CardTypeID = QString();
         },
         {"CARD TRANSACTIONS", "Diabetes Care Card", "Card DC-000123 Salonga, Perla Reyes", "PH1001",
          "Metformin 500 mg tablet", "90.00", "Prepared by: Maria L. Santos"}},
        {60,
         day,
         {"STATEMENT OF ACCOUNT LISTING", "IN-PATIENTS", "OUT-PATIENTS", "Maxicare Healthcare Corporation",
          "GRAND TOTAL"}},
        {61,
         [](frmView& v) { month(v); },
         {"INCOME STATEMENT", "IN-PATIENT", "Net IN-PATIENT", "NET INCOME"}},
        {62,
         today,
         {"SENIOR CITIZEN DISCOUNT LOGBOOK (CASH TRANSACTIONS)", "Aguilar, Remedios Cruz",
          "Amlodipine 5 mg tablet", "51.00", "1 purchases."}},
        {63,
         month,
         {"ANTIBIOTIC MONITORING REPORT", "Amoxicillin 500 mg capsule (AMOX500) class 1",
          "Ceftriaxone 1 g vial (CEFT1G) class 4", "Net quantity"}},
        {64,
         [](frmView& v) {
             day(v);
             v.Shift = QString();
         },
         {"DAILY INCOME REPORT PER SHIFT (OUT-PATIENT)", "Shift 1", "Total of shift 1", "GRAND TOTAL"}},
        {65, month, {"SUMMARY OF IPD / OPD / SALES", "03/09/2026", "TOTAL"}},
        {66,
         month,
         {"PHARMACY ISSUANCE REPORT", "MEDICINES", "MEDICAL SUPPLIES", "Disposable syringe", "TOTAL"}},
        {67,
         month,
         {"PHARMACY TOTAL DAILY OUTPUT BY SHIFT", "1st Shift", "2nd Shift", "03/09/2026", "TOTAL"}},
        {69,
         month,
         {"SUMMARY OF RETURNED MEDICINES", "Location 20", "Amoxicillin 500 mg capsule",
          "Losartan potassium 50 mg tablet", "TOTAL"}},
        {70,
         month,
         {"FIRST DOSE ISSUANCES REPORT", "Station 2W", "Dela Cruz, Juan Santos", "first doses in all."}},
        {71, month, {"PACKAGE REQUEST REPORT", "Revenue centre PH", "TOTAL"}},
        {73,
         [](frmView& v) {
             month(v);
             v.Shift = QString();
         },
         {"DAILY CREDIT SALES REPORT", "Manila Electric Company (C-MERALCO)", "Fernandez, Rosario Mercado",
          "TOTAL CREDIT SALES"}},
        {74,
         [](frmView& v) {
             v.PatientName = QStringLiteral("Dizon, Lorenzo M.");
             v.HospNum = QStringLiteral("CASH");
             v.AdmNum = QStringLiteral("CASH");
             v.vlRefnum = QStringLiteral("PH1043");
             v.Doctor = QStringLiteral("Dr. Cristina R. Yap");
             v.DiscNameAssess = QStringLiteral("CZ-CASH DISCOUNT");
         },
         {"ASSESSMENT SLIP (PREVIEW)", "No. PH1043", "Name: Dizon, Lorenzo M.", "Doctor: Dr. Cristina R. Yap",
          "BIOGESIC 500 MG", "Discount: CZ-CASH DISCOUNT", "Encoded by: Maria L. Santos (1001)"}},
        {77,
         month,
         {"ADMISSION LIST BY DATE RANGE", "26001001", "Dela Cruz, Juan Santos", "admissions in the period."}},
        {78, month, {"CONSUMPTION REPORT", "Location 20", "Amoxicillin 500 mg capsule", "TOTAL"}},
    };
    return list;
}

QString folded(const QString& text) {
    return text.simplified();
}

}  // namespace

class TestCatalogue : public QObject {
    Q_OBJECT

private:
    TestDatabase db_;
    std::unique_ptr<Session> session_;

    void clearSpool() {
        QDir spool(db_.spoolFolder());
        for (const QString& f : spooledPdfs(db_.spoolFolder())) spool.remove(f);
    }

    struct Shown {
        QString caption;
        QString file;
        QStringList tableDatabases;
        QString printed;
        bool exportOffered = false;
        bool treeShown = false;
    };

    // Shows the report window for `number` as its callers do, prints the
    // report from the viewer, and closes the window with Enter.
    Shown showAndPrint(int number, const std::function<void(frmView&)>& set) {
        clearSpool();
        frmView& v = frmView::instance();
        v.WhatReport = qint16(number);
        if (set) set(v);
        Shown s;
        Modals modals;
        modals.on(QStringLiteral("frmView"), [&](ui::Form& f) {
            auto& view = static_cast<frmView&>(f);
            s.caption = view.Caption();
            s.file = QFileInfo(view.reportFilePath()).fileName();
            s.exportOffered = view.exportOffered();
            s.treeShown = view.CRViewer1->groupTreeShown();
            for (const reports::DatabaseTable& t : view.report()->Tables())
                s.tableDatabases << t.logOnDatabase() + QLatin1Char('|') +
                                        t.Location().section(QLatin1Char('.'), 0, 0);
            QTest::mouseClick(view.CRViewer1->findChild<QToolButton*>(QStringLiteral("cmdPrintReport")),
                              Qt::LeftButton);
            pressKey(f, QStringLiteral("CRViewer1"), Qt::Key_Return);
        });
        ShowReportWindow(true);
        [&] { VERIFY_MODALS(modals); }();
        const QStringList pdfs = spooledPdfs(db_.spoolFolder());
        if (pdfs.size() == 1) s.printed = folded(pdfText(QDir(db_.spoolFolder()).filePath(pdfs.first())));
        return s;
    }

private slots:
    void initTestCase() {
        db_.reset();
        db_.loadDemo();
        session_ = std::make_unique<Session>(db_);
        mdlMain::gHospitalName = QStringLiteral("San Isidro General Hospital");
        mdlMain::gHospitalAddress = QStringLiteral("1180 Rizal Avenue, Sta. Cruz, Manila");
        // The income summaries print what the date-range dialog prepared
        // for this workstation: the month, by the default client's sequence
        // and one client's second part.
        auto& c = db_.connection();
        for (const char* p :
             {"Inventory..Pharma_IncomeSummaryDeleteCash", "Inventory..PharmaIncomeSummary_Delete"})
            c.call(QString::fromLatin1(p));
        c.call(QStringLiteral("Inventory..PharmaIncomeSummary_Load"),
               {QStringLiteral("03/01/2026"), QStringLiteral("03/31/2026")});
        // The preview rows the counter assessment stages before report 74.
        c.call(QStringLiteral("Inventory.dbo.Pharma_AppendCharge_dump"),
               {QStringLiteral("1001"), QStringLiteral("PH1043"), QStringLiteral("BIOGESIC 500 MG"), 10.0,
                21.38, QStringLiteral("CASH"), QStringLiteral("PARA500"), 2.25, 1.12, 5.0, QString(),
                QString(), QString()});
    }

    void cleanupTestCase() { session_.reset(); }

    // Every report of the catalogue prints from the report window with the
    // demo hospital's rows, under its caption and from its file.
    void everyReportPrints_data() {
        QTest::addColumn<int>("index");
        for (int i = 0; i < cases().size(); ++i)
            QTest::newRow(qPrintable(QString::number(cases()[i].number))) << i;
    }

    void everyReportPrints() {
        QFETCH(int, index);
        const Case& k = cases()[index];
        if (k.number == 71 &&
            !hospitaldb::Schema::instance().find(QStringLiteral("Inventory.tbPharmaPackageRequest")))
            QSKIP("the package requests are kept by the package-request screen's tables");
        const frmViewCatalogue::Entry* entry = frmViewCatalogue::find(k.number);
        QVERIFY(entry);
        Messages messages;
        const Shown s = showAndPrint(k.number, k.set);
        VERIFY_MESSAGES(messages);
        QCOMPARE(s.caption, entry->caption.isEmpty() ? QStringLiteral("Form1") : entry->caption);
        QVERIFY2(!s.printed.isEmpty(), "nothing was printed");
        for (const QString& e : k.expected)
            QVERIFY2(s.printed.contains(e),
                     qPrintable(QStringLiteral("\"%1\" not printed in:\n%2").arg(e, s.printed)));
        // Every report reads the hospital's database through the session,
        // pointed at Inventory (report 18 at Billing).
        const QString database = k.number == 18 ? QStringLiteral("Billing") : QStringLiteral("Inventory");
        QVERIFY(!s.tableDatabases.isEmpty());
        for (const QString& t : s.tableDatabases) QCOMPARE(t, database + QLatin1Char('|') + database);
        QVERIFY(!s.exportOffered);
    }

    // Numbers without an entry, and the catalogue as a whole.
    void catalogueNumbers() {
        QList<int> expected;
        for (const Case& k : cases()) expected << k.number;
        // Reports added by the screens that ask for them.
        QList<int> numbers = frmViewCatalogue::numbers();
        for (int n : {17, 56, 57, 72}) numbers.removeAll(n);
        std::sort(expected.begin(), expected.end());
        QCOMPARE(numbers, expected);
        for (int n : {8, 12, 15, 19, 21, 30, 49, 68, 75, 76, 79}) QVERIFY(!frmViewCatalogue::find(n));
    }
};

PHARMACY_TEST_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
