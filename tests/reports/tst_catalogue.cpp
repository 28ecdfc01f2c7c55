// The whole catalogue of numbered reports on the demo hospital: each number
// opens its file, takes the values its callers set, and prints to the PDF
// spool from the report window with rows a pharmacist recognises; then the
// rules that single reports add to the common frame.

#include <QDir>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>
#include <algorithm>
#include <functional>

#include "core/mdlMain.h"
#include "hospitaldb/Schema.h"
#include "platform/db/Connection.h"
#include "platform/db/Procedures.h"
#include "platform/libraries/SessionUser.h"
#include "platform/reports/Report.h"
#include "platform/reports/ReportDefinition.h"
#include "platform/reports/ReportViewer.h"
#include "reports/frmView.h"
#include "reports/frmViewCatalogue.h"
#include "tests/records/PostedFixture.h"
#include "tests/reports/ReportWindow.h"
#include "tests/reports/TakenBack.h"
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
          "Maxicare Healthcare Corporation", "Intensive Care Unit", "Patients admitted:"}},
        {2,
         day,
         {"DAILY DISCHARGE REPORT", "Discharged on March 9, 2026", "26001009", "Pascual, Gloria Santiago",
          "09:30 AM", "Patients discharged: 1"}},
        {3,
         nullptr,
         {"PATIENTS' UNIT DOSE REPORT", "3rd Floor East Wing", "Bautista, Ramon Aquino",
          "Ceftriaxone 1 g vial", "Per day 138.00"}},
        {4,
         day,
         {"DAILY INCOME REPORT (IN-PATIENT)", "For March 9, 2026 Location 20", "Dela Cruz, Juan Santos",
          "Salbutamol 2.5 mg/2.5 mL", "Returned", "-87.50", "GRAND TOTAL"}},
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
         {"LIST OF POSTED MEDICINES (IN-PATIENT)", "Admission No.: 26001001",
          "Total Posted, before discount: 410.50"}},
        {10,
         [](frmView& v) { v.AdmNum = QStringLiteral("26002002B"); },
         {"LIST OF POSTED MEDICINES (OUT-PATIENT)", "Patient No.: 26002002B", "LOSA50"}},
        {11,
         [](frmView& v) {
             day(v);
             v.DispenserCode = QStringLiteral("1001");
             v.Shift = QString();
         },
         {"LIST OF POSTED MEDICINES BY DISPENSER", "Dispenser: Maria L. Santos", "For March 9, 2026",
          "Ceftriaxone 1 g vial", "TOTAL", "PH00004501 O.R. CASH Mendoza, Jose Ramos"}},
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
        {17,
         nullptr,
         {"PATIENTS WITH DISCHARGE NOTICE", "Department: PHARMACY", "Cleared by", "Jose P. Reyes"}},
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
         {"DISTRIBUTION REPORT BY DISPENSER", "Dispenser: Maria L. Santos", "Losartan potassium 50 mg tablet",
          "TOTAL"}},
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
         {"DOCTORS' PATIENT DRUG CONSUMPTION", "Alfredo Lim", "Dela Cruz, Juan Santos",
          "Total of Alfredo Lim"}},
        {26,
         month,
         {"DOCTORS' PATIENT CONFINEMENT REPORT", "Alfredo Lim (D0012)", "26001001",
          "Admissions in the period:"}},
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
          "Station 2W 2nd Floor West Wing", "Dela Cruz, Juan Santos", "67 M", "Patients in the station:"}},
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
         {"MONTHLY INCOME REPORT SUMMARY (OUT-PATIENT)", "03/09/2026", "Days with charges:"}},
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
         {"MONTHLY INCOME REPORT SUMMARY (IN-PATIENT)", "03/09/2026", "Days with charges:"}},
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
        {56,
         [](frmView& v) {
             day(v);
             frmView::CreditMemoListReport = [] {
                 return std::pair(QStringLiteral("3"),
                                  QStringLiteral("Daily List of Credit Memo by Station"));
             };
         },
         {"Daily List of Credit Memo by Station", "Credit Memo CM2600102", "Confirmed", "Jose P. Reyes"}},
        {57,
         [](frmView& v) { v.CreditMemo = QStringLiteral(" CM2600102 "); },
         {"CREDIT MEMO", "CM2600102", "Ceftriaxone 1 g vial", "Received by: Jose P. Reyes"}},
        {58,
         nullptr,
         {"PHIC LIST OF AVAILABLE MEDICINES", "Amoxicillin", "AMOX500", "12.50", "Medicines available:"}},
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
          "Amlodipine 5 mg tablet", "51.00", "Purchases: 1"}},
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
         {"FIRST DOSE ISSUANCES REPORT", "Station 2W", "Dela Cruz, Juan Santos", "First doses in all:"}},
        {71, month, {"PACKAGE REQUEST REPORT", "Revenue centre PHARMACY", "TOTAL"}},
        {72,
         [](frmView& v) { v.Chargeslip = QStringLiteral("PK26000499"); },
         {"PACKAGE CHARGE SLIP", "No. PK26000499", "Charge to: Personal account",
          "Processed by: Maria L. Santos"}},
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
         {"ASSESSMENT SLIP (PREVIEW)", "No. PH1043", "Name: Dizon, Lorenzo M. Hosp. No.: CASH",
          "Doctor: Dr. Cristina R. Yap Account: CASH", "BIOGESIC 500 MG", "Discount: CZ-CASH DISCOUNT",
          "Encoded by: Maria L. Santos (1001)"}},
        {77,
         month,
         {"ADMISSION LIST BY DATE RANGE", "26001001", "Dela Cruz, Juan Santos", "Admissions in the period:"}},
        {78, month, {"CONSUMPTION REPORT", "Location 20", "Amoxicillin 500 mg capsule", "TOTAL"}},
    };
    return list;
}

// What the catalogue hands the report's fields for `number`, as the window
// would at its load (the hospital's name and address aside).
QVariantMap valuesOf(int number) {
    QVariantMap m;
    const frmViewCatalogue::Entry* e = frmViewCatalogue::find(number);
    if (!e) return m;
    for (const frmViewCatalogue::Param& p : e->params)
        if (!p.when || p.when()) m.insert(p.name, p.value(frmView::instance()));
    return m;
}

}  // namespace

class TestCatalogue : public QObject {
    Q_OBJECT

private:
    TestDatabase db_;
    std::unique_ptr<Session> session_;

    reportwindow::Shown show(int number, const std::function<void(frmView&)>& set, bool print = true) {
        return reportwindow::showAndPrint(db_.spoolFolder(), number, set, print);
    }

    // A session on `database`, as the program starts one.
    void useSession(TestDatabase& database) {
        session_.reset();
        session_ = std::make_unique<Session>(database);
        mdlMain::gHospitalName = QStringLiteral("San Isidro General Hospital");
        mdlMain::gHospitalAddress = QStringLiteral("1180 Rizal Avenue, Sta. Cruz, Manila");
    }

    // What the report window's callers prepare before some reports.
    void prepare() { prepare(db_.connection()); }
    void prepare(db::Connection& c) {
        // On March 10 a buyer exchanges what receipt PH00004503 bought for
        // losartan and fewer paracetamol (Replace Medicine), and another
        // brings back 3 of the 10 losartan of PH00004504 (Cash credit
        // advice); on the 13th the senior citizen of PH00004502 exchanges
        // her amlodipine for losartan at a 20 % discount.
        const QDateTime tenth(QDate(2026, 3, 10), QTime(9, 30));
        takenback::replace(c, tenth, QStringLiteral("PH00004503"),
                           {{"LOSA50", 4, 53.00}, {"PARA500", 10, 22.50}});
        takenback::credit(c, tenth.addSecs(3600), QStringLiteral("PH00004504"), "LOSA50", 3);
        takenback::replace(c, tenth.addDays(3), QStringLiteral("PH00004502"), {{"LOSA50", 10, 132.50}}, 20);
        // The income summaries print what the date-range dialog prepared
        // for this workstation: the month, by the default client's sequence
        // and one client's second part.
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

    // The amount printed after `label` (as the text folds blanks), or NaN.
    static double figureAfter(const QString& text, const QString& label) {
        const QRegularExpression re(QRegularExpression::escape(label) +
                                    QStringLiteral(" (-?[0-9][0-9,]*\\.[0-9]{2})(?![0-9])"));
        const QRegularExpressionMatch m = re.match(text);
        return m.hasMatch() ? m.captured(1).remove(QLatin1Char(',')).toDouble() : qQNaN();
    }

    // Report 10 as the out-patient posted list prints it for `visit`: the
    // closing block adds the lines above it up (issued before discount,
    // less adjusted, is posted; less returned and discount, the total) and
    // prints the list's own figures under the list's names.
    void printedFromThePostedList(const QString& visit, const QStringList& named) {
        postedfixture::startSession(db_.connection());
        QStringList screen;  // posted, returned, discount, total as the list shows them
        reportwindow::Shown s;
        reportwindow::clearSpool(db_.spoolFolder());
        {
            Modals modals;
            modals.on(QStringLiteral("frmListPostedOP"), [&](ui::Form& f) {
                for (const char* name : {"lblTotalPosted", "lblTotalReturn", "lblDiscount", "lblTotal"})
                    screen << f.control<QLabel>(QString::fromLatin1(name))->text();
                click(f, QStringLiteral("cdmPrintPosted"));
                click(f, QStringLiteral("cmdClose"));
            });
            modals.on(QStringLiteral("frmView"), reportwindow::readAndPrint(s));
            frmListPostedOP::instance().IDNum = visit;
            ui::ShowModal(frmListPostedOP::instance());
            VERIFY_MODALS(modals);
        }
        reportwindow::readPrintout(s, db_.spoolFolder(), 10);
        const QString& text = s.printed;
        for (const QString& e : named) QVERIFY2(text.contains(e), qPrintable(e + QLatin1Char('\n') + text));
        auto body = [&](const char* kind) {
            const double v =
                figureAfter(text, QStringLiteral("Total %1, after discount").arg(QLatin1String(kind)));
            return qIsNaN(v) ? 0.0 : v;
        };
        auto block = [&](const char* label) {
            const double v = figureAfter(text, QLatin1String(label));
            if (qIsNaN(v)) qWarning("\"%s\" not printed", label);
            return v;
        };
        const double beforeDiscount = block("Issued before discount:"),
                     adjusted = block("Total Adjusted, before discount:"),
                     posted = block("Total Posted, before discount:"),
                     returned = block("Total Returned, before discount:"),
                     discount = block("Total Discount:"), total = block("Total:");
        QVERIFY2(qAbs(beforeDiscount - adjusted - posted) < 0.005, qPrintable(text));
        QVERIFY2(qAbs(posted - returned - discount - total) < 0.005, qPrintable(text));
        QVERIFY2(qAbs(body("Issued") - body("Returned") - body("Adjusted") - total) < 0.005,
                 qPrintable(text));
        // The demo's returns and corrections carry no discount of their own:
        // the issued lines' discount is the whole of it.
        QVERIFY2(qAbs(body("Issued") + discount - beforeDiscount) < 0.005, qPrintable(text));
        QVERIFY2(qAbs(body("Adjusted") - adjusted) < 0.005 && qAbs(body("Returned") - returned) < 0.005,
                 qPrintable(text));
        const QList<double> printed{posted, returned, discount, total};
        QCOMPARE(screen.size(), 4);
        for (int i = 0; i < 4; ++i)
            QVERIFY2(qAbs(QString(screen[i]).remove(QLatin1Char(',')).toDouble() - printed[i]) < 0.005,
                     qPrintable(screen.join(QLatin1Char('|')) + QLatin1Char('\n') + text));
    }

    // Every report of the catalogue read as laid out in the viewer, by
    // case (an empty read where the report is not built here), from a
    // session begun on `database`: the window holds no value an earlier
    // caller left.
    QList<reportwindow::Shown> readCatalogue(TestDatabase& database) {
        useSession(database);
        QList<reportwindow::Shown> out;
        for (const Case& k : cases()) {
            if (k.number == 71 &&
                !hospitaldb::Schema::instance().find(QStringLiteral("Inventory.tbPharmaPackageRequest"))) {
                out << reportwindow::Shown();
                continue;
            }
            out << reportwindow::showAndPrint(db_.spoolFolder(), k.number, k.set, false, true);
            // A report that failed (its box fails the test) ends the read:
            // the others would only wait as long again.
            if (QTest::currentTestFailed()) break;
        }
        return out;
    }

    // The catalogue as `here` read it against the same on a twin hospital
    // on SQLite, the demo at `scale`: the same text, page for page.
    void compareWithSQLite(int scale, const QList<reportwindow::Shown>& here) {
        QStringList differences;
        {
            TestDatabase twin(db::Backend::SQLite);
            twin.reset();
            twin.loadDemo(scale);
            prepare(twin.connection());
            const QList<reportwindow::Shown> there = readCatalogue(twin);
            useSession(db_);
            if (QTest::currentTestFailed()) return;
            for (int i = 0; i < cases().size(); ++i) {
                if (here[i].path.isEmpty()) continue;
                const QStringList a = here[i].text.split(QLatin1Char('\n')),
                                  b = there[i].text.split(QLatin1Char('\n'));
                int line = 0;
                while (line < a.size() && line < b.size() && a[line] == b[line]) ++line;
                if (line == a.size() && line == b.size()) continue;
                differences << QStringLiteral("report %1, line %2 of %3: PostgreSQL \"%4\", SQLite \"%5\"")
                                   .arg(cases()[i].number)
                                   .arg(line + 1)
                                   .arg(a.size())
                                   .arg(a.value(line), b.value(line));
            }
        }
        QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QLatin1Char('\n'))));
    }

    // The laid-out text of the report of case `number` (the first such
    // case) in `shown`.
    static QString textOf(const QList<reportwindow::Shown>& shown, int number) {
        for (int i = 0; i < cases().size(); ++i)
            if (cases()[i].number == number) return shown[i].text;
        return QString();
    }

    // The month's cash, with the replacement and the credit advice made on
    // its 10th (prepare), re-adds across the reports that count it: the
    // income summary and statement (6, 61), the sales line by line, in a
    // shift (every shift), by receipt, day and item (29, 38, 50, 31, 48,
    // 51) and the income side by side (65), and as a total over the cash
    // tables; the output by shift (67) takes in 65's total, and the
    // patients' charges of 65 are the summary's.
    void cashSalesAgree(const QList<reportwindow::Shown>& shown) {
        struct Count {
            int number;
            const char* label;
            int at;  // the figure's place on the line; -1 the last
        };
        const QList<Count> counts = {{6, "Total CASH SALES", -1},
                                     {61, "Net CASH SALES", -1},
                                     {29, "TOTAL CASH SALES", -1},
                                     {31, "TOTAL", -1},
                                     {48, "TOTAL", -1},
                                     {51, "TOTAL", -1},
                                     {65, "TOTAL", 2},
                                     {38, "TOTAL CASH SALES", -1},
                                     {50, "TOTAL CASH SALES", -1}};
        // The cash sales of the month line by line (the catalogue's cases
        // show one day).
        QMap<int, QString> ofTheMonth;
        for (int number : {29, 38, 50})
            ofTheMonth[number] =
                reportwindow::showAndPrint(db_.spoolFolder(), number, month, false, true).text;
        QStringList read;
        QList<double> cash{takenback::cashBySql(db_.connection(), QDate(2026, 3, 1), QDate(2026, 4, 1))};
        read << QStringLiteral("SQL: %1").arg(cash.first(), 0, 'f', 2);
        for (const Count& c : counts) {
            const QString text = ofTheMonth.value(c.number, textOf(shown, c.number));
            const QList<double> f = reportwindow::figuresOf(text, QLatin1String(c.label));
            QVERIFY2(
                !f.isEmpty(),
                qPrintable(QStringLiteral("report %1: no \"%2\"").arg(c.number).arg(QLatin1String(c.label))));
            cash << (c.at < 0 ? f.last() : f.value(c.at));
            read << QStringLiteral("%1: %2").arg(c.number).arg(cash.last(), 0, 'f', 2);
        }
        for (double v : cash)
            QVERIFY2(qAbs(v - cash.first()) < 0.005, qPrintable(read.join(QStringLiteral(", "))));
        // Their gross, discounts, returns and corrections, each against the
        // cash tables: the gross as sold, every discount given (the
        // replacement's among them), a correction signed as it changes the
        // total.
        const takenback::CashFigures bySql =
            takenback::cashFiguresBySql(db_.connection(), QDate(2026, 3, 1), QDate(2026, 4, 1));
        struct Parts {
            int number;
            const char* label;
            int gross, discounts, returns, corrections;  // places on the line
        };
        for (const Parts& p : {Parts{6, "Total CASH SALES", 1, 4, 2, 3},
                               Parts{61, "Net CASH SALES", 0, 3, 1, 2}, Parts{48, "TOTAL", 1, 2, 3, 5},
                               Parts{51, "TOTAL", 0, 1, 2, 4}, Parts{31, "TOTAL", -1, 2, 3, 5}}) {
            const QList<double> f = reportwindow::figuresOf(textOf(shown, p.number), QLatin1String(p.label));
            // 31 shows the gross as counter and transcribed sales.
            const double gross = p.gross < 0 ? f.value(0) + f.value(1) : f.value(p.gross);
            const QList<double> got{gross, f.value(p.discounts), f.value(p.returns), f.value(p.corrections)},
                expected{bySql.gross, bySql.discounts, bySql.returns, bySql.corrections};
            for (int i = 0; i < got.size(); ++i)
                QVERIFY2(qAbs(got[i] - expected[i]) < 0.005,
                         qPrintable(QStringLiteral("report %1: %2 printed, %3 by SQL:\n%4")
                                        .arg(p.number)
                                        .arg(got[i])
                                        .arg(expected[i])
                                        .arg(textOf(shown, p.number))));
        }
        const QList<double> sideBySide = reportwindow::figuresOf(textOf(shown, 65), QStringLiteral("TOTAL"));
        // The output by shift takes in what the income side by side does.
        const double output = reportwindow::figuresOf(textOf(shown, 67), QStringLiteral("TOTAL")).value(5);
        QVERIFY2(qAbs(output - sideBySide.value(3)) < 0.005,
                 qPrintable(QStringLiteral("67: %1, 65: %2").arg(output).arg(sideBySide.value(3))));
        const QString summary = textOf(shown, 6);
        const double inPatients =
                         reportwindow::figuresOf(summary, QStringLiteral("Total IN-PATIENT")).value(5),
                     outPatients =
                         reportwindow::figuresOf(summary, QStringLiteral("Total OUT-PATIENT")).value(5);
        QVERIFY2(
            qAbs(sideBySide.value(0) - inPatients) < 0.005 && qAbs(sideBySide.value(1) - outPatients) < 0.005,
            qPrintable(summary + QLatin1Char('\n') + textOf(shown, 65)));
        // The advice and the replacements are the summary's returns and
        // corrections of the transcription sales: 170.00 and 204.00 taken
        // back, 75.50 and 132.50 given before its discount.
        const QList<double> transcribed =
            reportwindow::figuresOf(summary, QStringLiteral("Transcription Sales"));
        QVERIFY2(qAbs(transcribed.value(2) - 39.75) < 0.005 && qAbs(transcribed.value(3) + 166.00) < 0.005,
                 qPrintable(summary));
    }

    // Every report of the catalogue on the demo at `scale` (loaded and
    // prepared), read page by page as laid out in the viewer: nothing below
    // a page's printable height and no value cut short, every page of a
    // longer report numbered, no page begins with a total, and a page that
    // goes on with a group names it; the cash sales of the month counted
    // alike by every report that counts them; and, in the PostgreSQL run,
    // the same text page for page as on a twin hospital on SQLite (the lines
    // that tie on a sort key come in one order, and nothing else tells the
    // backends apart).
    void readsAsAWhole(int scale) {
        const QList<reportwindow::Shown> shown = readCatalogue(db_);
        if (QTest::currentTestFailed()) return;
        int overPages = 0;
        for (int i = 0; i < cases().size(); ++i) {
            const Case& k = cases()[i];
            const reportwindow::Shown& s = shown[i];
            if (s.path.isEmpty()) continue;
            QVERIFY2(s.modalsOk, qPrintable(s.modalsReport));
            QVERIFY2(
                s.cut.isEmpty(),
                qPrintable(
                    QStringLiteral("report %1, cut: %2").arg(k.number).arg(s.cut.join(QLatin1Char('\n')))));
            QVERIFY2(
                !s.text.contains(QChar(0x2026)),
                qPrintable(QStringLiteral("report %1, a value cut short:\n%2").arg(k.number).arg(s.text)));
            const reports::ReportDefinition def = reports::ReportDefinition::load(s.path);
            const bool repeats = std::any_of(def.groups.begin(), def.groups.end(),
                                             [](const reports::Group& g) { return g.repeat; });
            const QStringList pages = s.text.split(QLatin1Char('\f'));
            for (int p = 0; p < s.firstLines.size(); ++p) {
                const QString where = QStringLiteral("report %1, page %2 of %3 begins \"%4\"")
                                          .arg(k.number)
                                          .arg(p + 1)
                                          .arg(s.firstLines.size())
                                          .arg(s.firstLines[p]);
                if (s.firstLines.size() > 1)
                    QVERIFY2(pages[p].contains(QStringLiteral("Page %1 of %2").arg(p + 1).arg(pages.size())),
                             qPrintable(where + QLatin1String(": not numbered")));
                if (p == 0) continue;
                for (const QString& total : s.footerPrefixes)
                    QVERIFY2(!s.firstContent[p].startsWith(total),
                             qPrintable(QStringLiteral("%1, then \"%2\"").arg(where, s.firstContent[p])));
                if (repeats)
                    QVERIFY2(s.firstLines[p].contains(QLatin1String("(continued)")) || s.groupStarts[p],
                             qPrintable(where));
            }
            if (s.firstLines.size() > 1) ++overPages;
        }
        // Most of the catalogue runs over pages at twenty times the demo.
        if (scale >= 20) QVERIFY2(overPages >= 10, qPrintable(QString::number(overPages)));
        cashSalesAgree(shown);
        if (QTest::currentTestFailed()) return;
        if (testsupport::backend() == db::Backend::PostgreSQL) compareWithSQLite(scale, shown);
    }

private slots:
    void initTestCase() {
        db_.reset();
        db_.loadDemo();
        useSession(db_);
        prepare();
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
        const reportwindow::Shown s = show(k.number, k.set);
        VERIFY_MESSAGES(messages);
        QVERIFY2(s.modalsOk, qPrintable(s.modalsReport));
        // Every report window is titled by what it shows.
        QVERIFY(!entry->caption.isEmpty());
        QCOMPARE(s.caption, entry->caption);
        QVERIFY2(!s.printed.isEmpty(), "nothing was printed");
        for (const QString& e : k.expected)
            QVERIFY2(s.printed.contains(e),
                     qPrintable(QStringLiteral("\"%1\" not printed in:\n%2").arg(e, s.printed)));
        // Every report reads the hospital's database through the session,
        // pointed at Inventory (report 18 at Billing).
        const QString database = k.number == 18 ? QStringLiteral("Billing") : QStringLiteral("Inventory");
        QVERIFY(!s.tables.isEmpty());
        for (const QString& t : s.tables) QCOMPARE(t, database + QLatin1Char('|') + database);
        QVERIFY(!s.exportOffered);
    }

    // A print job is named after the report, the document or patient it is
    // of and the days it covers, so that a print queue tells the jobs apart.
    void printJobNames_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("job");
        QTest::newRow("no days") << 1 << "Admission list";
        QTest::newRow("a credit memo") << 57 << "Credit memo CM2600102";
        QTest::newRow("a verified document") << 18 << "Verification of reference number PH1040";
        QTest::newRow("a package charge slip") << 72 << "Package charge slip PK26000499";
        QTest::newRow("one admission's medicines") << 9 << "List of posted medicines (in-patient) 26001001";
        QTest::newRow("an admission's drug profile") << 16 << "Pharmacy medication profile 26001001";
        QTest::newRow("one day") << 4 << "Daily income report (in-patient) 03/09/2026";
        QTest::newRow("a period") << 6 << "Income summary report 03/01/2026 - 03/31/2026";
        QTest::newRow("a period to the end of its last day")
            << 7 << "Drug consumption report 03/01/2026 - 03/31/2026";
    }
    void printJobNames() {
        QFETCH(int, number);
        QFETCH(QString, job);
        for (const Case& k : cases()) {
            if (k.number != number) continue;
            const reportwindow::Shown s = show(k.number, k.set);
            QCOMPARE(s.job, job);
            return;
        }
        QFAIL("no such case");
    }

    // Every report read as a supervisor reads the page: the hospital's name
    // on top, no heading run into the next, no value cut short, and a
    // shift named wherever the page says "Shift:".
    void everyReportReads_data() { everyReportPrints_data(); }

    void everyReportReads() {
        QFETCH(int, index);
        const Case& k = cases()[index];
        if (k.number == 71 &&
            !hospitaldb::Schema::instance().find(QStringLiteral("Inventory.tbPharmaPackageRequest")))
            QSKIP("the package requests are kept by the package-request screen's tables");
        const reportwindow::Shown s = show(k.number, k.set);
        QVERIFY2(s.modalsOk, qPrintable(s.modalsReport));
        const QString& page = s.layout;
        QVERIFY(!page.isEmpty());
        QVERIFY2(page.contains(mdlMain::gHospitalName), qPrintable(page));
        QVERIFY2(!page.contains(QChar(0x2026)), qPrintable(QStringLiteral("a value is cut:\n") + page));
        static const QRegularExpression emptyShift(QStringLiteral("Shift:( *$| {3,})"),
                                                   QRegularExpression::MultilineOption);
        QVERIFY2(!emptyShift.match(page).hasMatch(), qPrintable(page));
        // Two neighbouring headings never read as one word.
        const reports::ReportDefinition def = reports::ReportDefinition::load(s.path);
        for (int i = 0; i + 1 < def.columns.size(); ++i) {
            const QString left = def.columns[i].heading.split(QLatin1Char(' '), Qt::SkipEmptyParts).value(0);
            const QString right =
                def.columns[i + 1].heading.split(QLatin1Char(' '), Qt::SkipEmptyParts).value(0);
            const QString lastOfLeft = def.columns[i].heading.section(QLatin1Char(' '), -1);
            if (left.isEmpty() || right.isEmpty()) continue;
            QVERIFY2(!page.contains(lastOfLeft + right),
                     qPrintable(QStringLiteral("\"%1\" runs into \"%2\":\n%3")
                                    .arg(def.columns[i].heading, def.columns[i + 1].heading, page)));
        }
    }

    // A report with no lines keeps its headers whole: the hospital's name
    // (also where the report reads it itself) and the person it is about,
    // and says there is nothing to list.
    void emptyReportsKeepTheirHeaders_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<QStringList>("said");
        QTest::newRow("11 a dispenser without lines")
            << 11
            << QStringList{"Dispenser: Carlo R. Mendoza",
                           "No lines posted by Carlo R. Mendoza on February 2, 2026."};
        QTest::newRow("20 a dispenser without lines")
            << 20
            << QStringList{"Dispenser: Carlo R. Mendoza",
                           "No lines posted by Carlo R. Mendoza from 02/02/2026 to 02/02/2026."};
        QTest::newRow("20 a code no one has")
            << 20 << QStringList{"Dispenser: 9999", "No lines posted by 9999"};
        QTest::newRow("23 by company account") << 23 << QStringList{"There is nothing to print."};
        QTest::newRow("24 by company account") << 24 << QStringList{"There is nothing to print."};
        QTest::newRow("60 statement listing") << 60 << QStringList{"There is nothing to print."};
        QTest::newRow("78 consumption") << 78 << QStringList{"There is nothing to print."};
        // The labels of a header that the lines would fill keep their values.
        QTest::newRow("71 package requests")
            << 71
            << QStringList{"From 02/02/2026 to 02/02/2026 Revenue centre PHARMACY",
                           "There is nothing to print."};
        QTest::newRow("10 a visit without lines")
            << 10
            << QStringList{"Patient No.: 26002005B Hospital No.: 00104524", "Patient: Garcia, Ana Lopez",
                           "There is nothing to print."};
        QTest::newRow("32 a station without patients")
            << 32 << QStringList{"Station DR Delivery Room", "There is nothing to print."};
    }
    void emptyReportsKeepTheirHeaders() {
        QFETCH(int, number);
        QFETCH(QStringList, said);
        const QString code = QString::fromUtf8(QTest::currentDataTag()).contains(QLatin1String("no one"))
                                 ? QStringLiteral("9999")
                                 : QStringLiteral("1005");
        const reportwindow::Shown s = show(number, [&](frmView& v) {
            v.ReportDate = QDateTime(QDate(2026, 2, 2), QTime(0, 0));
            v.StartDate = QStringLiteral("02/02/2026");
            v.EndDate = QStringLiteral("02/02/2026");
            v.DispenserCode = code;
            v.Shift = QString();
            v.AdmNum = QStringLiteral("26002005B");
            v.Station = QStringLiteral("DR");
        });
        QVERIFY2(s.modalsOk, qPrintable(s.modalsReport));
        QVERIFY2(s.printed.startsWith(QStringLiteral("San Isidro General Hospital")), qPrintable(s.printed));
        for (const QString& e : said)
            QVERIFY2(s.printed.contains(e), qPrintable(e + QLatin1Char('\n') + s.printed));
        QVERIFY2(!s.printed.contains(QStringLiteral("TOTAL")), qPrintable(s.printed));
    }

    // The figures a supervisor re-adds: each line's net is what its own
    // columns give, and each total the sum of the lines above it.  Report 10
    // as the out-patient posted list prints it (Print List): its closing
    // block adds up the lines above it to the list's own figures.
    void totalsAddUp_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("figures");  // numbers at the end of a line of detail
        QTest::addColumn<QString>("visit");  // report 10: the visit whose list prints it
        QTest::addColumn<QStringList>("named");
        QTest::newRow("10 from the out-patient list")
            << 10 << 0 << "26002002B"
            << QStringList{"Total Issued, after discount 397.50",
                           "Total Adjusted, after discount 26.50",
                           "Issued before discount: 397.50",
                           "Total Adjusted, before discount: 26.50",
                           "Total Posted, before discount: 371.00",
                           "Total Returned, before discount: 66.25",
                           "Total: 304.75"};
        QTest::newRow("10 from the out-patient list, a discounted line")
            << 10 << 0 << "26002006B"
            << QStringList{"Total Issued, after discount 40.50", "Issued before discount: 45.00",
                           "Total Posted, before discount: 45.00", "Total Discount: 4.50", "Total: 32.40"};
        QTest::newRow("6 income summary") << 6 << 6 << QString() << QStringList();
        QTest::newRow("61 income statement") << 61 << 5 << QString() << QStringList();
        QTest::newRow("20 by dispenser") << 20 << 5 << QString() << QStringList();
        QTest::newRow("66 issuance") << 66 << 5 << QString() << QStringList();
        QTest::newRow("78 consumption") << 78 << 7 << QString() << QStringList();
        QTest::newRow("31 cash by day") << 31 << 7 << QString() << QStringList();
        QTest::newRow("48 cash sales by day") << 48 << 7 << QString() << QStringList();
        QTest::newRow("51 cash sales by item") << 51 << 7 << QString() << QStringList();
        QTest::newRow("41 out-patients by day") << 41 << 4 << QString() << QStringList();
        QTest::newRow("42 out-patients by day of a shift") << 42 << 4 << QString() << QStringList();
        QTest::newRow("45 in-patients by day") << 45 << 4 << QString() << QStringList();
    }

    void totalsAddUp() {
        QFETCH(int, number);
        QFETCH(int, figures);
        QFETCH(QString, visit);
        QFETCH(QStringList, named);
        if (!visit.isEmpty()) {
            printedFromThePostedList(visit, named);
            return;
        }
        const Case* k = nullptr;
        for (const Case& c : cases())
            if (c.number == number) k = &c;
        QVERIFY(k);
        const reportwindow::Shown s = show(number, k->set);
        QVERIFY2(s.modalsOk, qPrintable(s.modalsReport));
        static const QRegularExpression trailing(
            QStringLiteral("((?:\\s+-?[0-9][0-9,]*(?:\\.[0-9]+)?)+)\\s*$"));
        auto numbersOf = [](const QString& line) {
            QList<double> out;
            const QRegularExpressionMatch m = trailing.match(line);
            if (!m.hasMatch()) return out;
            for (const QString& t : m.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts))
                out << QString(t).remove(QLatin1Char(',')).toDouble();
            return out;
        };
        // The columns summed: in 78 only its cost and charged amount, in 51
        // all but the quantity sold.
        const int summedFrom = number == 78 ? figures - 2 : number == 51 ? 1 : 0;
        QList<double> sums(figures, 0.0), sectionSums(figures, 0.0);
        int lines = 0, totals = 0;
        for (const QString& line : s.layout.split(QLatin1Char('\n'))) {
            const QString t = line.trimmed();
            const QList<double> n = numbersOf(line);
            // The income statement names its section totals "Net ...".
            const bool isTotal = t.startsWith(QLatin1String("Total"), Qt::CaseInsensitive) ||
                                 (number == 61 && t.startsWith(QLatin1String("Net ")));
            if (isTotal) {
                const bool grand = t.startsWith(QLatin1String("TOTAL"));
                const QList<double>& expected = grand ? sums : sectionSums;
                QCOMPARE(n.size(), figures - summedFrom);
                for (int i = summedFrom; i < figures; ++i)
                    QVERIFY2(qAbs(n[i - summedFrom] - expected[i]) < 0.005, qPrintable(line));
                sectionSums = QList<double>(figures, 0.0);
                ++totals;
                continue;
            }
            if (n.size() < figures) continue;
            const QList<double> f = n.mid(n.size() - figures);
            ++lines;
            // A correction is signed as it changes the net: it is added.
            if (number == 6)  // gross less returns, with the corrections, less discounts
                QVERIFY2(qAbs(f[1] - f[2] + f[3] - f[4] - f[5]) < 0.005, qPrintable(line));
            else if (number == 48 || number == 51)  // gross less discounts and returns, with the corrections
                // (of the discounts, those beside the corrections the
                // replacements')
                QVERIFY2(qAbs(f[1] - f[2] - f[3] + f[5] - f[6]) < 0.005 && f[4] <= f[2] + 0.005,
                         qPrintable(line));
            else if (number == 61)  // as 6, without the count of documents
                QVERIFY2(qAbs(f[0] - f[1] + f[2] - f[3] - f[4]) < 0.005, qPrintable(line));
            else if (number ==
                     31)  // counter and transcribed sales less discounts and returns, with corrections
                QVERIFY2(qAbs(f[0] + f[1] - f[2] - f[3] + f[5] - f[6]) < 0.005 && f[4] <= f[2] + 0.005,
                         qPrintable(line));
            else if (number == 20 || number == 66)  // issued less returned, with the corrections
                QVERIFY2(qAbs(f[0] - f[1] + f[2] - f[3]) < 0.0005, qPrintable(line));
            else  // issued less returned and adjusted
                QVERIFY2(qAbs(f[0] - f[1] - f[2] - f[3]) < 0.0005, qPrintable(line));
            if (number == 78)  // net quantity at its unit cost
                QVERIFY2(qAbs(f[3] * f[4] - f[5]) <= qAbs(f[3]) * 0.005 + 0.005, qPrintable(line));
            for (int i = 0; i < figures; ++i) {
                sums[i] += f[i];
                sectionSums[i] += f[i];
            }
        }
        QVERIFY2(lines > 0 && totals > 0, qPrintable(s.layout));
        // The days counted are the days with charges, not a day with only
        // a return or a correction.
        static const QRegularExpression days(QStringLiteral("Days with charges: (\\d+)"));
        if (const QRegularExpressionMatch m = days.match(s.layout); m.hasMatch()) {
            int charged = 0;
            for (const QString& line : s.layout.split(QLatin1Char('\n'))) {
                const QList<double> n = numbersOf(line);
                if (n.size() >= figures && !line.trimmed().startsWith(QLatin1String("TOTAL")) &&
                    qAbs(n[n.size() - figures]) >= 0.005)
                    ++charged;
            }
            QCOMPARE(m.captured(1).toInt(), charged);
            if (number == 41)  // the demo has days with only a return or a correction
                QVERIFY2(charged < lines, qPrintable(s.layout));
        }
    }

    // What each entry hands over, from one state of the window's
    // properties: dates re-written or passed as they stand, the location of
    // the workstation or the main pharmacy's, the shift, the session's and
    // the current-user object's values, literals, and the client variants.
    void handedOver_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QVariantMap>("expected");
        QTest::addColumn<QStringList>("absent");
        const QString end = QStringLiteral("03/31/2026 23:59:59.99");
        auto row = [](const char* name, int n, const char* client, const char* location, QVariantMap m,
                      QStringList absent = {}) {
            QTest::newRow(name) << n << QString::fromLatin1(client) << QString::fromLatin1(location) << m
                                << absent;
        };
        row("2 discharge day twice", 2, "", "20", {{"DCRDATE", "03/09/2026"}, {"@STRDCRDATE", "03/09/2026"}});
        row("4 workstation's location", 4, "", "186",
            {{"@STRREPORTDATE", "03/09/2026"}, {"@LOCATIONID", "186"}});
        row("7 one client: outlet, drug as found", 7, "QIV", "20",
            {{"@STRSTARTDATE", "3/1/2026"},
             {"@STRENDDATE", end},
             {"@STRITEMID", "LOSA50"},
             {"DRUGNAME", "Losartan potassium 50 mg tablet"},
             {"ONHAND", "1,800"},
             {"@LOCATIONID", "17"}},
            {"@ITEMID", "@STARTDATE", "@ENDDATE"});
        row("7 other clients: no location switch", 7, "QJ", "20",
            {{"@ITEMID", "LOSA50"}, {"@STARTDATE", "3/1/2026"}, {"@ENDDATE", end}},
            {"@LOCATIONID", "DRUGNAME", "ONHAND", "@STRITEMID"});
        row("20 range re-written", 20, "", "20",
            {{"@STARTDATE", "03/01/2026"}, {"@ENDDATE", "03/31/2026"}, {"@USERID", "1002"}, {"@SHIFT", "2"}});
        row("22 outlet for every client", 22, "", "20", {{"@LOCATIONID", "17"}, {"@STRITEMID", "LOSA50"}});
        row("29 cash range", 29, "", "20", {{"@STARTDATE", "03/01/2026"}, {"@ENDDATE", "03/31/2026"}});
        row("32 census", 32, "", "20", {{"@REPORTDATE", "03/01/2026"}, {"@STATIONID", "2W"}});
        row("34 shift at the satellite", 34, "", "186",
            {{"@STRREPORTDATE", "03/09/2026"}, {"@LOCATIONID", "186"}, {"@STRSHIFT", "2"}});
        row("36 transaction date field", 36, "", "186",
            {{"@STRTRANSDATE", "03/09/2026"}, {"@LOCATIONID", "186"}});
        row("39 main pharmacy, end kept whole", 39, "", "186",
            {{"@STRSTARTDATE", "03/01/2026"}, {"@STRENDDATE", end}, {"@LOCATIONID", "20"}}, {"@STRSHIFT"});
        row("40 with its shift", 40, "", "186", {{"@LOCATIONID", "20"}, {"@STRSHIFT", "2"}});
        row("47 prepared by the current user", 47, "", "20",
            {{"@STARTDATE", "03/01/2026"}, {"@ENDDATE", end}, {"PREPAREDBY", "Maria L. Santos"}});
        row("50 end of the range", 50, "", "20",
            {{"@STARTDATE", "03/01/2026"}, {"@REPORTENDDATE", "03/31/2026"}});
        row("52 start re-written, end kept", 52, "", "186",
            {{"@STARTDATE", "03/01/2026"}, {"@STRENDDATE", end}, {"@LOCATIONID", "20"}});
        row("59 card and user", 59, "", "20",
            {{"@CARDNUM", "DC-000123"}, {"@CARDTYPEID", "1"}, {"USER", "Maria L. Santos"}});
        row("60 one day in both", 60, "", "20", {{"@STARTDATE", "03/09/2026"}, {"@ENDDATE", "03/09/2026"}});
        row("61 dates as the dialog set them", 61, "KVLH", "20",
            {{"STARTDATE", "3/1/2026"}, {"ENDDATE", end}});
        row("64 workstation's location", 64, "", "186", {{"@LOCATIONID", "186"}, {"@STRSHIFT", "2"}});
        row("69 main pharmacy", 69, "", "186", {{"@LOCATIONID", "20"}});
        row("71 pharmacy's revenue code", 71, "", "20", {{"@REVENUEID", "PH"}});
        row("73 the shift the window holds", 73, "", "20", {{"@SHIFT", "2"}});
        row("74 the session's encoder, no room", 74, "", "20",
            {{"NAME", "Dizon, Lorenzo M."},
             {"ADMNUM", "CASH"},
             {"HOSPNUM", "SC"},
             {"ROOM", ""},
             {"ISSUEDBY", ""},
             {"TRANSTYPE", ""},
             {"ENCODER", "Jose P. Reyes"},
             {"INPUTUSERID", "2001"},
             {"REFNUM", "PH1043"},
             {"DOCTOR", "Dr. Cristina R. Yap"},
             {"DISCOUNTNAME", "CZ-CASH DISCOUNT"}});
        row("78 main pharmacy", 78, "", "186", {{"@LOCATIONID", "20"}, {"@STARTDATE", "03/01/2026"}});
    }

    void handedOver() {
        QFETCH(int, number);
        QFETCH(QString, client);
        QFETCH(QString, location);
        QFETCH(QVariantMap, expected);
        QFETCH(QStringList, absent);
        mdlMain::gClientName = client;
        mdlMain::gLocationID = location;
        // A supervisor unlocked the lock screen: the session works under his
        // name while the current-user object keeps the first user's.
        mdlMain::gEmployeeCode = QStringLiteral("2001");
        mdlMain::gEmployeeName = QStringLiteral("Jose P. Reyes");
        frmView& v = frmView::instance();
        v.ReportDate = kToday;
        v.StartDate = QStringLiteral("3/1/2026");
        v.EndDate = QStringLiteral("03/31/2026 23:59:59.99");
        v.Shift = QStringLiteral("2");
        v.DrugCode = QStringLiteral("LOSA50");
        v.DrugName = QStringLiteral("Losartan potassium 50 mg tablet");
        v.OnHand = QStringLiteral("1,800");
        v.Checked = true;
        v.DispenserCode = QStringLiteral("1002");
        v.Station = QStringLiteral("2W");
        v.CardNum = QStringLiteral("DC-000123");
        v.CardTypeID = QStringLiteral("1");
        v.vlRefnum = QStringLiteral("PH1043");
        v.PatientName = QStringLiteral("Dizon, Lorenzo M.");
        v.AdmNum = QStringLiteral("CASH");
        v.HospNum = QStringLiteral("SC");
        v.Doctor = QStringLiteral("Dr. Cristina R. Yap");
        v.Room = QStringLiteral("301");
        v.DiscNameAssess = QStringLiteral("CZ-CASH DISCOUNT");
        const QVariantMap got = valuesOf(number);
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            QVERIFY2(got.contains(it.key()), qPrintable(it.key()));
            QCOMPARE(got.value(it.key()).toString(), it.value().toString());
        }
        for (const QString& a : absent) QVERIFY2(!got.contains(a), qPrintable(a));
        mdlMain::gClientName.clear();
        mdlMain::gLocationID = QStringLiteral("20");
        mdlMain::gEmployeeCode = QStringLiteral("1001");
        mdlMain::gEmployeeName = QStringLiteral("Maria L. Santos");
    }

    // The file a number opens where the client or the dialog's format
    // chooses it.
    void fileChosen_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("client");
        QTest::addColumn<int>("reportType");
        QTest::addColumn<QString>("file");
        QTest::newRow("6 one client's statement, format ignored") << 6 << "QIV" << 0 << "IncomeStmt.rpt";
        QTest::newRow("6 new format") << 6 << "" << 1 << "IncomeSummaryNew.rpt";
        QTest::newRow("6 old format") << 6 << "KVLH" << 0 << "IncomeSummary.rpt";
        QTest::newRow("7 one client's distribution") << 7 << "QIV" << 0 << "DistributionReport.rpt";
        QTest::newRow("7 every other client") << 7 << "XEF" << 1 << "DrugConsumptionReportZJV.rpt";
    }

    void fileChosen() {
        QFETCH(int, number);
        QFETCH(QString, client);
        QFETCH(int, reportType);
        QFETCH(QString, file);
        mdlMain::gClientName = client;
        const reportwindow::Shown s = show(number, [&](frmView& v) {
            month(v);
            v.ReportType = qint16(reportType);
            v.DrugCode = QStringLiteral("AMOX500");
        });
        mdlMain::gClientName.clear();
        QVERIFY2(s.modalsOk, qPrintable(s.modalsReport));
        QCOMPARE(s.file, file);
        QVERIFY(!s.printed.isEmpty());
    }

    // Report 18 reads the billing database, prints the hospital's name from
    // HOSPADD and shows no group tree; the census and the cash discounts set
    // the report's two header texts, and the discounts fill no hospital
    // field.
    void framesOfSingleReports() {
        const reportwindow::Shown verification =
            show(18, [](frmView& v) { v.vlRefnum = QStringLiteral("PH1040"); });
        QVERIFY(!verification.treeShown);
        QCOMPARE(verification.values.value(QStringLiteral("HOSPADD")).toString(), mdlMain::gHospitalName);
        QVERIFY(verification.printed.startsWith(mdlMain::gHospitalName));
        for (const QString& t : verification.tables) QCOMPARE(t, QStringLiteral("Billing|Billing"));
        // The next report shows its groups again.
        QVERIFY(show(1, nullptr, false).treeShown);

        const reportwindow::Shown census = show(32, [](frmView& v) {
            v.StartDate = QStringLiteral("03/09/2026");
            v.Station = QStringLiteral("2W");
        });
        QCOMPARE(census.title, mdlMain::gHospitalName);
        QCOMPARE(census.comments, mdlMain::gHospitalAddress);

        const reportwindow::Shown discounts = show(33, today);
        QCOMPARE(discounts.title, mdlMain::gHospitalName);
        QCOMPARE(discounts.comments, mdlMain::gHospitalAddress);
        QVERIFY(!discounts.values.contains(QStringLiteral("HOSPITALNAME")));
        QCOMPARE(discounts.values.value(QStringLiteral("@StartDate")).toDateTime(), kToday);
    }

    // Three entries compare the names in the file by their own rule: 31 and
    // 33 exactly as they stand, 32 capitalised but not trimmed.
    void fieldNamesByTheEntrysRule_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QStringList>("filled");
        QTest::newRow("31 as they stand")
            << 31 << "MonthlyCashReport.rpt"
            << QStringList{"@StartDate", "@ENDDATE", "@enddate", "HOSPITALNAME", "HospitalAddress"}
            << QStringList{"@StartDate", "HOSPITALNAME"};
        QTest::newRow("32 capitalised, not trimmed")
            << 32 << "CensusByStationWithAge.rpt" << QStringList{"@reportdate", " @STATIONID", "hospitalname"}
            << QStringList{"@reportdate", "hospitalname"};
        QTest::newRow("33 as they stand")
            << 33 << "ReportCashPharmacyWithDiscount.rpt"
            << QStringList{"@STARTDATE", "@EndDate", "HOSPITALNAME"} << QStringList{"@EndDate"};
    }

    void fieldNamesByTheEntrysRule() {
        QFETCH(int, number);
        QFETCH(QString, file);
        QFETCH(QStringList, fields);
        QFETCH(QStringList, filled);
        QTemporaryDir folder;
        QString declared;
        for (const QString& f : fields) declared += QStringLiteral("<parameter name=\"%1\"/>").arg(f);
        writeTextFile(folder.path(), file,
                      QStringLiteral("<report><parameters>%1</parameters><data><query>SELECT 1 AS One</query>"
                                     "</data></report>")
                          .arg(declared));
        const QString saved = mdlMain::gReportPath;
        mdlMain::gReportPath = folder.path();
        const reportwindow::Shown s = show(
            number,
            [](frmView& v) {
                month(v);
                v.Station = QStringLiteral("2W");
            },
            false);
        mdlMain::gReportPath = saved;
        QVERIFY2(s.modalsOk, qPrintable(s.modalsReport));
        QCOMPARE(s.values.keys(), filled);
    }

    // The monthly in-patient reports offer one more client the export;
    // every report offers it to client QJ, and no other client is asked.
    void exportOffered_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("client");
        QTest::addColumn<bool>("asked");
        QTest::newRow("43 for QIV") << 43 << "QIV" << true;
        QTest::newRow("46 for QIV") << 46 << "QIV" << true;
        QTest::newRow("39 not for QIV") << 39 << "QIV" << false;
        QTest::newRow("60 for QJ") << 60 << "QJ" << true;
        QTest::newRow("43 not for KVLH") << 43 << "KVLH" << false;
    }

    void exportOffered() {
        QFETCH(int, number);
        QFETCH(QString, client);
        QFETCH(bool, asked);
        mdlMain::gClientName = client;
        Messages messages;
        if (asked)
            messages.expect(QStringLiteral("Do you want to export the file as an Excel workbook (.xlsx)?"),
                            ui::vbYesNo + ui::vbInformation, ui::programTitle(), ui::vbNo);
        const reportwindow::Shown s = show(
            number,
            [](frmView& v) {
                monthToTheEnd(v);
                v.ReportDate = kToday;
            },
            false);
        mdlMain::gClientName.clear();
        VERIFY_MESSAGES(messages);
        QCOMPARE(s.exportOffered, asked);
    }

    // Numbers without an entry, and the catalogue as a whole.
    void catalogueNumbers() {
        QList<int> expected;
        for (const Case& k : cases()) expected << k.number;
        QList<int> numbers = frmViewCatalogue::numbers();
        std::sort(expected.begin(), expected.end());
        QCOMPARE(numbers, expected);
        for (int n : {8, 12, 15, 19, 21, 30, 49, 68, 75, 76, 79}) QVERIFY(!frmViewCatalogue::find(n));
    }

    // The summaries' columns reach the rule at the right margin, and the
    // lines of the daily income per shift hold each value on one line.
    void columnsUseThePage_data() {
        QTest::addColumn<int>("number");
        QTest::newRow("41 out-patients by day") << 41;
        QTest::newRow("45 in-patients by day") << 45;
        QTest::newRow("47 prescription census") << 47;
        QTest::newRow("48 cash sales by day") << 48;
        QTest::newRow("64 income per shift") << 64;
    }
    void columnsUseThePage() {
        QFETCH(int, number);
        const Case* k = nullptr;
        for (const Case& c : cases())
            if (c.number == number) k = &c;
        QVERIFY(k);
        const reportwindow::Shown s = reportwindow::showAndPrint(db_.spoolFolder(), number, k->set, false, true);
        QVERIFY2(s.modalsOk, qPrintable(s.modalsReport));
        // A figure's text ends its column's padding short of the margin.
        QVERIFY2(qAbs(s.headingsRight - s.rightMargin) < 6,
                 qPrintable(QStringLiteral("%1 of %2").arg(s.headingsRight).arg(s.rightMargin)));
        QCOMPARE(s.wrappedValues, 0);
    }

    // Every report on the demo read page by page as laid out in the viewer
    // (readsAsAWhole).
    void everyReportReadsAsAWhole() { readsAsAWhole(1); }

    // Documents longer than a sheet, printed from the report window and read
    // back sheet by sheet from the PDF: a discharge notice's remark of 9,000
    // characters on the day's list (14) and the department's (17), every
    // sentence once and in order, every sheet it goes on to naming its
    // admission and patient, and nothing below a page's printable
    // height; a credit memo (57), a package request's charge slip (72) and
    // an assessment's preview (74) of 80 lines more, each sheet headed as
    // the slip and numbered, each line once, the total once after the last.
    void longDocumentsOverSheets_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<QStringList>("heading");  // on every sheet
        QTest::addColumn<QString>("total");        // once, after the last line
        QTest::newRow("14 a long remark") << 14 << QStringList{"PATIENTS FOR DISCHARGE"} << QString();
        QTest::newRow("17 a long remark") << 17 << QStringList{"PATIENTS WITH DISCHARGE NOTICE"} << QString();
        QTest::newRow("57 credit memo")
            << 57 << QStringList{"CREDIT MEMO", "No. CM2600102"} << "TOTAL CREDIT";
        QTest::newRow("72 package charge slip")
            << 72 << QStringList{"PACKAGE CHARGE SLIP", "No. PK26000499"} << "TOTAL AMOUNT";
        QTest::newRow("74 assessment preview")
            << 74 << QStringList{"ASSESSMENT SLIP (PREVIEW)", "No. PH1043"} << "TOTAL";
    }
    void longDocumentsOverSheets() {
        QFETCH(int, number);
        QFETCH(QStringList, heading);
        QFETCH(QString, total);
        db_.reset();
        db_.loadDemo();
        prepare();
        auto& c = db_.connection();
        auto& o = db_.owner();
        QRegularExpression token;
        int tokens = 0;
        QString lastName;  // the long remark's patient
        if (total.isEmpty()) {
            // 147 sentences, 9,000 characters.
            QStringList sentences;
            for (int i = 1; i <= 147; ++i)
                sentences << QStringLiteral(
                                 "Remark R%1: the medicines go home with the patient after rounds.")
                                 .arg(i, 3, 10, QLatin1Char('0'));
            const QString remark = sentences.join(QLatin1Char(' '));
            QVERIFY(remark.size() >= 9000);
            o.execute(
                QStringLiteral("UPDATE Station.tbDischargeNotice SET Remarks = ? WHERE IDNum = '26001004'"),
                {remark});
            token.setPattern(QStringLiteral("\\bR(\\d{3})\\b"));
            tokens = 147;
            lastName = c.scalar(QStringLiteral("SELECT m.LastName FROM Patient_Data.tbMaster m JOIN "
                                               "Patient_Data.tbPatient p ON p.HospNum = m.HospNum WHERE "
                                               "p.IDNum = '26001004'"))
                           .toString();
        } else {
            db::Transaction tx(o);
            for (int i = 1; i <= 80; ++i) {
                const QString item = QStringLiteral("SLIP%1").arg(i, 3, 10, QLatin1Char('0'));
                o.execute(QStringLiteral("INSERT INTO Inventory.tbInvMaster (ItemID, ItemName, Description) "
                                         "VALUES (?, ?, 'tablet')"),
                          {item, QStringLiteral("Test item %1").arg(i)});
                if (number == 57)
                    o.execute(QStringLiteral("INSERT INTO Inventory.tbPharmaCommunication (CreditMemo, "
                                             "ItemID, IdNum, HospNum, ChargeSlip, "
                                             "QtyIssued, QtyReturned, Amount, StationID, ReturnDate, "
                                             "ReturnedBy, RecordStatus, ProcessDate, "
                                             "ProcessBy) SELECT CreditMemo, ?, IdNum, HospNum, ChargeSlip, "
                                             "2, 1, 1.25, StationID, ReturnDate, "
                                             "ReturnedBy, RecordStatus, ProcessDate, ProcessBy FROM "
                                             "Inventory.tbPharmaCommunication "
                                             "WHERE CreditMemo = 'CM2600102' AND ItemID = 'CEFT1G'"),
                              {item});
                if (number == 72)
                    o.execute(QStringLiteral("INSERT INTO Inventory.tbPharmaPackageRequestDetail "
                                             "(ChargeSlip, ItemID, Quantity, "
                                             "Amount, RecordStatus) VALUES ('PK26000499', ?, 1, 1.25, 'P')"),
                              {item});
            }
            tx.commit();
            if (number == 74)
                for (int i = 1; i <= 80; ++i)
                    c.call(QStringLiteral("Inventory.dbo.Pharma_AppendCharge_dump"),
                           {QStringLiteral("1001"), QStringLiteral("PH1043"),
                            QStringLiteral("TEST ITEM %1").arg(i), 1.0, 1.25, QStringLiteral("CASH"),
                            QStringLiteral("SLIP%1").arg(i, 3, 10, QLatin1Char('0')), 1.25, 0.0, 0.0,
                            QString(), QString(), QString()});
            token.setPattern(QStringLiteral("\\bSLIP(\\d{3})\\b"));
            tokens = 80;
        }
        const Case* k = nullptr;
        for (const Case& each : cases())
            if (each.number == number) k = &each;
        QVERIFY(k);
        const reportwindow::Shown s =
            reportwindow::showAndPrint(db_.spoolFolder(), number, k->set, true, true);
        QVERIFY2(s.modalsOk, qPrintable(s.modalsReport));
        QVERIFY2(s.cut.isEmpty(), qPrintable(s.cut.join(QLatin1Char('\n'))));
        const QStringList sheets = s.layout.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        QVERIFY2(sheets.size() >= 2, qPrintable(s.layout));
        QList<int> read;
        for (int p = 0; p < sheets.size(); ++p) {
            const QString sheet = sheets[p].simplified();
            const QString where =
                QStringLiteral("sheet %1 of %2:\n%3").arg(p + 1).arg(sheets.size()).arg(sheets[p]);
            for (const QString& h : heading)
                QVERIFY2(sheet.contains(h), qPrintable(h + QLatin1Char('\n') + where));
            QVERIFY2(sheet.contains(QStringLiteral("Page %1 of %2").arg(p + 1).arg(sheets.size())),
                     qPrintable(where));
            if (!total.isEmpty()) QCOMPARE(sheet.contains(total + QLatin1Char(' ')), p + 1 == sheets.size());
            const bool begun = !read.isEmpty();
            for (auto m = token.globalMatch(sheets[p]); m.hasNext();) read << m.next().captured(1).toInt();
            // The remark's row is named on every sheet it goes on to.
            if (total.isEmpty() && begun && token.match(sheets[p]).hasMatch())
                QVERIFY2(
                    sheet.contains(QRegularExpression(QStringLiteral("26001004 %1, [^()]*\\(continued\\)")
                                                          .arg(QRegularExpression::escape(lastName)))),
                    qPrintable(where));
        }
        QList<int> expected;
        for (int i = 1; i <= tokens; ++i) expected << i;
        QCOMPARE(read, expected);
        if (!total.isEmpty()) {
            const QString last = sheets.last().simplified();
            QVERIFY2(last.lastIndexOf(QStringLiteral("SLIP080")) < last.indexOf(total + QLatin1Char(' ')),
                     qPrintable(last));
        }
    }

    // The same on the demo at twenty times its size (a month of a real
    // hospital), where most reports run over pages.  Last, since it leaves
    // the bigger hospital behind.
    void everyReportReadsAcrossPages() {
        db_.reset();
        db_.loadDemo(20);
        prepare();
        readsAsAWhole(20);
    }
};

PHARMACY_TEST_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
