// Reports opened outside the report window: OpenCrystalReport fills the
// parameter fields by position and points the tables at Inventory;
// ShowReport prints straight to the spool or shows the modal viewer, and
// either way the report is released afterwards.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "core/frmReportViewer.h"
#include "core/mdlMain.h"
#include "core/mdlMainReports.h"
#include "platform/base/AppError.h"
#include "platform/libraries/SessionUser.h"
#include "platform/reports/Report.h"
#include "platform/reports/ReportViewer.h"
#include "tests/reports/ReportData.h"
#include "tests/support/Printouts.h"
#include "tests/support/TestSupport.h"

using namespace testsupport;
using reportdata::Line;

namespace {

// The eight values of the employee medicines dialog, in order.
QVariantList employeeValues(const QString& account, const QString& type,
                            const QString& businessClass = QString()) {
    // Position is the only link between a value and its parameter field, so the order here must
    // follow the order of the fields in the report file. Index 0 is the company, 4 and 5 are the
    // period's first and last day as month-first text, 6 is the patient type (A, O or I) and 7 the
    // business class. Tests below index into this list and into the fields read back from the
    // report.
    return {account,
            QStringLiteral("España Boulevard, Sampaloc, Manila"),
            QStringLiteral("SAN ISIDRO GENERAL HOSPITAL EMPLOYEES"),
            QStringLiteral("ESPAÑA BOULEVARD, MANILA"),
            QStringLiteral("03/01/2026"),
            QStringLiteral("03/09/2026"),
            type,
            businessClass};
}

}  // namespace

// The report under test lives in the global mdlMain::gReport: OpenCrystalReport puts it there,
// ShowReport consumes it, and the tests look at it in between. That global, the database and the
// spool folder are shared by the tests, so init and cleanup bring all three back to a known state
// around each test function and each data row.
class TestReportViewers : public QObject {
    Q_OBJECT

private:
    // Declared before session_, which is built on it, so that it is also destroyed after it.
    TestDatabase db_;
    std::unique_ptr<Session> session_;
    // Holds the small report files that some tests write for themselves; the folder and its
    // contents go when the test object does.
    QTemporaryDir files_;

    db::Connection& c() { return db_.connection(); }
    QString employeeReport() const {
        return mdlMain::gReportPath + QStringLiteral("\\EmployeeMed_Summary.rpt");
    }

private slots:

    // Qt Test calls this before every test function and again for every data row. The database is
    // reset before the session is created on it, and the report lines come last, so each run
    // begins with the same four lines.
    void init() {
        db_.reset();
        reportdata::clear(c());
        QDir spool(db_.spoolFolder());
        // Leftover printouts would spoil the checks that count files in the spool folder.
        // spooledPdfs gives names relative to that folder, which is why they can be passed
        // directly to spool.remove.
        for (const QString& f : spooledPdfs(db_.spoolFolder())) spool.remove(f);
        session_ = std::make_unique<Session>(db_);
        reportdata::addItem(c(), QStringLiteral("PARA500"), QStringLiteral("BIOGESIC"),
                            QStringLiteral("Paracetamol 500 mg tablet"));
        reportdata::addItem(c(), QStringLiteral("CETI10"), QStringLiteral("VIRLIX"),
                            QStringLiteral("Cetirizine 10 mg tablet"));
        reportdata::addCompany(c(), QStringLiteral("EMP001"), QStringLiteral("SIGH EMPLOYEES"),
                               QStringLiteral("EMP"));
        reportdata::addCompany(c(), QStringLiteral("EMP002"), QStringLiteral("SIGH CONSULTANTS"),
                               QStringLiteral("EMP"));
        // Inside the period 03/01/2026 to 03/09/2026 used by employeeValues. The last line added
        // below is dated midnight on March 10, the first instant after the period's last day, so
        // an end bound that reached one moment too far would bring C0000399 into the report.
        const QDateTime d(QDate(2026, 3, 4), QTime(11, 0));
        // The out-patient half of EMP001: 45.50 on receipt C0000301.
        reportdata::addLine(c(), Line(QStringLiteral("0000777B"), QStringLiteral("H0031001"),
                                      QStringLiteral("PARA500"), d, QStringLiteral("C0000301"), 10, 45.5)
                                     .outPatient()
                                     .chargedTo(QStringLiteral("EMP001")));
        // Without outPatient() the line counts as an in-patient one. It has the same H0031001 as
        // the line above under a different patient number, so the two add up to 105.50 for one
        // employee when both types are asked for.
        reportdata::addLine(c(), Line(QStringLiteral("0000131"), QStringLiteral("H0031001"),
                                      QStringLiteral("CETI10"), d, QStringLiteral("C0000302"), 5, 60)
                                     .chargedTo(QStringLiteral("EMP001")));
        // Charged to the other company, so it must stay out of a report on EMP001 and show up only
        // when the whole class EMP is asked for.
        reportdata::addLine(
            c(), Line(QStringLiteral("0000780B"), QStringLiteral("H0031544"), QStringLiteral("CETI10"),
                      d.addDays(1), QStringLiteral("C0000305"), 2, 24)
                     .outPatient()
                     .chargedTo(QStringLiteral("EMP002")));
        // Outside the period.
        reportdata::addLine(
            c(), Line(QStringLiteral("0000777B"), QStringLiteral("H0031001"), QStringLiteral("CETI10"),
                      QDateTime(QDate(2026, 3, 10), QTime(0, 0)), QStringLiteral("C0000399"), 1, 12)
                     .outPatient()
                     .chargedTo(QStringLiteral("EMP001")));
    }

    void cleanup() {
        // A test that stops at a failed check can leave its report open. It is dropped before the
        // session ends, so that no report outlives the session it was opened under or leaks into
        // the next test.
        mdlMain::gReport.reset();
        session_.reset();
    }

    // The employee medicines report: opened with its eight values, its
    // tables on Inventory, and shown in the modal viewer, which releases it
    // when it closes.
    void employeeReportInTheModalViewer_data() {
        QTest::addColumn<QString>("type");
        // Both lists hold fragments looked for in the page text after its white space has been
        // collapsed, so they are written with single spaces.
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("absent");
        // Both types together: 45.50 + 60.00 = 105.50. C0000305 is missing because it belongs to
        // EMP002, and C0000399 because of its date.
        QTest::newRow("all patients")
            << "A"
            << QStringList{"C0000301", "C0000302", "Total of H0031001 105.50", "Total for the company 105.50"}
            << QStringList{"C0000305", "C0000399"};
        // Only the 45.50 line is left, so the company total shrinks with the filter and the
        // in-patient receipt C0000302 disappears.
        QTest::newRow("out-patients")
            << "O" << QStringList{"Out-Patient 0000777B", "Total for the company 45.50"}
            << QStringList{"C0000302", "C0000399"};
        QTest::newRow("in-patients") << "I"
                                     << QStringList{"In-Patient 0000131", "Total for the company 60.00"}
                                     << QStringList{"C0000301"};
    }

    void employeeReportInTheModalViewer() {
        QFETCH(QString, type);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, absent);
        mdlMain::OpenCrystalReport(employeeReport(), employeeValues(QStringLiteral("EMP001"), type));
        // A failed QVERIFY leaves the function, which keeps the lines below from dereferencing an
        // empty report.
        QVERIFY(mdlMain::gReport);
        QVariantList values;
        for (const reports::ParameterField& f : mdlMain::gReport->ParameterFields())
            values << f.CurrentValue();
        QCOMPARE(values.size(), 8);
        QCOMPARE(values[0], QVariant(QStringLiteral("EMP001")));
        // The value was given as the text 03/01/2026 and comes back as a date and time at
        // midnight. Reading it day first would give January 3 instead of March 1.
        QCOMPARE(values[4].toDateTime(), QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
        QCOMPARE(values[6], QVariant(type));
        // The stock card and the item master, the hospital and the patients.
        QCOMPARE(mdlMain::gReport->Tables().size(), 4);
        // A table needs both its location and its log-on pointed at the new database, so the two
        // are checked separately; the server must be the one the session's user is connected to.
        for (const reports::DatabaseTable& t : mdlMain::gReport->Tables()) {
            QVERIFY(t.Location().startsWith(QLatin1String("Inventory.dbo.")));
            QCOMPARE(t.logOnDatabase(), QStringLiteral("Inventory"));
            QCOMPARE(t.logOnServer(), mdlMain::gUser->ServerName());
        }

        Modals modals;
        Messages messages;
        QString caption, text;
        bool tree = false;
        // ShowReport does not return until the modal window closes, so the handler has to be
        // registered beforehand. It runs while the viewer is open and copies what it sees into
        // locals, which are compared after the window is gone.
        modals.on(QStringLiteral("frmReportViewervbModal"), [&](ui::Form& f) {
            auto& w = static_cast<ReportViewerWindow&>(f);
            caption = w.Caption();
            text = w.CRViewer1->currentPageText().simplified();
            tree = w.CRViewer1->groupTreeShown();
            QCOMPARE(w.CRViewer1->zoomLevel(), 1);
            // The report has to stay alive for as long as the viewer displays it; the matching
            // check after ShowReport shows that it is released on closing and not earlier.
            QVERIFY(mdlMain::gReport);
            // Closes the window the way its control menu would. Without this the modal call would
            // keep waiting.
            w.Unload(ui::vbFormControlMenu);
        });
        // The third argument selects the route: false shows the viewer, while the print test below
        // passes true with the other arguments unchanged.
        mdlMain::ShowReport(true, QStringLiteral("Employee Medicines"), false, true);
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        QCOMPARE(caption, QStringLiteral("Employee Medicines"));
        QVERIFY(tree);
        for (const QString& e : expected)
            QVERIFY2(text.contains(e), qPrintable(e + QStringLiteral(" in ") + text));
        for (const QString& a : absent) QVERIFY2(!text.contains(a), qPrintable(a));
        QVERIFY(text.contains(QLatin1String("SAN ISIDRO GENERAL HOSPITAL EMPLOYEES")));
        QVERIFY(text.contains(QLatin1String("Period: 03/01/2026 to 03/09/2026")));
        // Closing the viewer released the report.
        QVERIFY(!mdlMain::gReport);
        // Looking at a report must not print it as a side effect.
        QVERIFY(spooledPdfs(db_.spoolFolder()).isEmpty());
    }

    // By business class: the companies of the class, each with its total.
    void employeeReportByBusinessClass() {
        // The company is left empty and the class is given instead, the reverse of the
        // single-company report, so both EMP001 and EMP002 are selected.
        mdlMain::OpenCrystalReport(mdlMain::gReportPath + QStringLiteral("\\EmployeeMedBC_Summary.rpt"),
                                   employeeValues(QString(), QStringLiteral("A"), QStringLiteral("EMP")));
        // The text is taken from the report's own document, so this test needs neither the viewer
        // nor the spool.
        const QString text = mdlMain::gReport->document().text().simplified();
        // The class total is the sum of the two companies: 105.50 + 24.00 = 129.50. The
        // out-of-period line of 12 would make it 141.50.
        for (const char* e :
             {"EMP001 SIGH EMPLOYEES", "Total for SIGH EMPLOYEES 105.50", "EMP002 SIGH CONSULTANTS",
              "Total for SIGH CONSULTANTS 24.00", "Total for the business class 129.50"})
            QVERIFY2(text.contains(QLatin1String(e)),
                     qPrintable(QLatin1String(e) + QStringLiteral(" in ") + text));
    }

    // Print now: straight to the spool folder, no window, no message, and
    // the report is released.
    void printNowGoesStraightToTheSpool() {
        mdlMain::OpenCrystalReport(employeeReport(),
                                   employeeValues(QStringLiteral("EMP001"), QStringLiteral("A")));
        Modals modals;
        Messages messages;
        mdlMain::ShowReport(true, QStringLiteral("Employee Medicines"), true, true);
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        // No handler is registered in this test, and the empty list confirms that no modal window
        // came up at all.
        QCOMPARE(modals.shown(), QStringList());
        QVERIFY(!mdlMain::gReport);
        const QStringList files = spooledPdfs(db_.spoolFolder());
        QCOMPARE(files.size(), 1);
        // The printed file itself is read back, which shows that the PDF carries the report's
        // content and not merely that a file was created. The total matches the one the viewer
        // shows for the same values.
        const QString text =
            pdfText(QDir(db_.spoolFolder()).filePath(files.first())).simplified();
        QVERIFY2(text.contains(QLatin1String("Total for the company 105.50")), qPrintable(text));
    }

    // Values go to the fields by position: fewer values leave the last
    // fields as the file has them, more values are not used, none leaves
    // every field as it is.
    void parametersByPosition_data() {
        QTest::addColumn<QVariantList>("given");
        QTest::addColumn<QVariantList>("expected");
        // What the fields hold when nothing is given. The second field is declared as a number, so
        // its default "1" reads as the double 1.0.
        const QVariantList defaults{QStringLiteral("first"), 1.0, QStringLiteral("third")};
        QTest::newRow("none") << QVariantList{} << defaults;
        QTest::newRow("fewer") << QVariantList{QStringLiteral("A")}
                               << QVariantList{QStringLiteral("A"), 1.0, QStringLiteral("third")};
        // The text "2.5" is converted to the type of its field and comes back as a number, while
        // the text fields keep their values as given.
        QTest::newRow("as many") << QVariantList{QStringLiteral("A"), QStringLiteral("2.5"),
                                                 QStringLiteral("C")}
                                 << QVariantList{QStringLiteral("A"), 2.5, QStringLiteral("C")};
        // The integer 3 becomes 3.0 in the number field, and "D" has no fourth field to go to, so
        // it is dropped without an error.
        QTest::newRow("more") << QVariantList{QStringLiteral("A"), 3, QStringLiteral("C"),
                                              QStringLiteral("D")}
                              << QVariantList{QStringLiteral("A"), 3.0, QStringLiteral("C")};
    }

    void parametersByPosition() {
        QFETCH(QVariantList, given);
        QFETCH(QVariantList, expected);
        const QString path = writeTextFile(files_.path(), QStringLiteral("Positions.rpt"), QStringLiteral(R"(
<report><parameters>
  <parameter name="ONE" default="first"/><parameter name="TWO" type="number" default="1"/><parameter name="THREE" default="third"/>
</parameters><data><query>SELECT ItemID FROM Inventory.tbInvMaster</query></data></report>)"));
        mdlMain::OpenCrystalReport(path, given);
        QVariantList values;
        for (const reports::ParameterField& f : mdlMain::gReport->ParameterFields())
            values << f.CurrentValue();
        // Comparing whole lists also fixes the number of fields at three, so a surplus value
        // cannot have added one.
        QCOMPARE(values, expected);
    }

    // Locations are re-pointed at Inventory from their first point on; a
    // location without a point cannot be, and the opening fails.  A failure
    // reaches the caller without a source.
    void tableLocations() {
        const QString path = writeTextFile(files_.path(), QStringLiteral("Locations.rpt"), QStringLiteral(R"(
<report><data><query>SELECT 1 AS A</query>
  <table location="Pharmacy.dbo.ReportView"/><table location="Patient_Data.dbo.tbPatient"/>
</data></report>)"));
        mdlMain::OpenCrystalReport(path, {});
        // Only the part before the first point is replaced: Pharmacy.dbo.ReportView becomes
        // Inventory.dbo.ReportView, with the schema and the table name kept.
        QCOMPARE(mdlMain::gReport->Tables().at(0).Location(), QStringLiteral("Inventory.dbo.ReportView"));
        QCOMPARE(mdlMain::gReport->Tables().at(1).Location(), QStringLiteral("Inventory.dbo.tbPatient"));

        const QString bare = writeTextFile(files_.path(), QStringLiteral("Bare.rpt"), QStringLiteral(R"(
<report><data><query>SELECT 1 AS A</query><table location="ReportView"/></data></report>)"));
        try {
            // If the call returns normally, QFAIL records the failure; otherwise the exception
            // skips it and the handler checks the details.
            mdlMain::OpenCrystalReport(bare, {});
            QFAIL("opened");
        } catch (const AppError& e) {
            QCOMPARE(e.source(), QString());
            QCOMPARE(e.description(),
                     QStringLiteral("The table location \"ReportView\" of the report cannot be "
                                    "pointed at the database \"Inventory\"."));
        }
    }

    // A missing file or a refused value reaches the caller, and a missing
    // file leaves no report open (the previous one was released first).
    void failuresReachTheCaller() {
        // Opens a report first, so that there is a previous one whose release can be observed
        // after the next opening fails.
        mdlMain::OpenCrystalReport(employeeReport(), {});
        QVERIFY(mdlMain::gReport);
        const QString missing = mdlMain::gReportPath + QStringLiteral("\\NoSuchReport.rpt");
        try {
            mdlMain::OpenCrystalReport(missing, {});
            QFAIL("opened");
        } catch (const AppError& e) {
            // The message quotes the path after reports::localPath has converted it, so the
            // expected text goes through the same function.
            QCOMPARE(
                e.description(),
                QStringLiteral("The report file \"%1\" does not exist.").arg(reports::localPath(missing)));
        }
        QVERIFY(!mdlMain::gReport);

        QVariantList values = employeeValues(QStringLiteral("EMP001"), QStringLiteral("A"));
        // Index 4 is the start date, which is why the message names the field @STARTDATE.
        values[4] = QStringLiteral("the first of March");
        try {
            mdlMain::OpenCrystalReport(employeeReport(), values);
            QFAIL("opened");
        } catch (const AppError& e) {
            QCOMPARE(e.description(),
                     QStringLiteral("The value \"the first of March\" cannot be given to the "
                                    "parameter field \"@STARTDATE\": it is not a date in the form "
                                    "mm/dd/yyyy."));
        }
        QVERIFY(spooledPdfs(db_.spoolFolder()).isEmpty());

        // The refused value above is checked only for its message, not for what it leaves in
        // gReport. Resetting here guarantees that the next call really finds no report.
        mdlMain::gReport.reset();
        try {
            mdlMain::ShowReport(true, QString(), true, true);
            QFAIL("printed");
        } catch (const AppError& e) {
            QCOMPARE(e.description(), QStringLiteral("No report is open."));
        }
    }
};

// The moc include has to follow the class, because a class with Q_OBJECT defined in a source file
// gets its generated code from there.
PHARMACY_TEST_MAIN(TestReportViewers)
#include "tst_reportviewers.moc"
