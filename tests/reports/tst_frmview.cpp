// The report window: reports 9, 10 and 16 shown and printed from their
// files, parameter fields matched by name, the export offered to client QJ,
// the first page at the page's width, Enter and Esc closing the window, its
// properties kept between showings, and each failure reported with nothing
// shown.

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>

#include "core/mdlMain.h"
#include "platform/libraries/SessionUser.h"
#include "platform/reports/Report.h"
#include "platform/reports/ReportViewer.h"
#include "reports/frmView.h"
#include "reports/frmViewCatalogue.h"
#include "tests/reports/ReportData.h"
#include "tests/support/KeyHands.h"
#include "tests/support/Printouts.h"
#include "tests/support/TestSupport.h"

using namespace testsupport;
using reportdata::Line;

// Puts the single report form, reached through frmView::instance(), through its showings and
// checks the page text, the printed PDFs, the exported workbook and the messages. A test sets the
// form's properties and WhatReport, registers what should happen while the window is open, calls
// ShowReportWindow, and only then compares what was gathered. The form, the mdlMain globals and
// the spool folder are shared by the tests, so init() sets up the database, session and spool
// again and cleanup() undoes what would leak. The properties of the form itself are not cleared in
// between, which is why the tests that show reports begin with setPostedList().
class TestFrmView : public QObject {
    Q_OBJECT

private:
    // Declared before session_, so that it is destroyed after it: the session is built on this
    // database.
    TestDatabase db_;
    // Held by pointer so that init() can build a new session on the freshly reset database for
    // every row.
    std::unique_ptr<Session> session_;

    db::Connection& c() { return db_.connection(); }

    // spooledPdfs() gives names relative to the folder, which is what QDir::remove() needs here. A
    // PDF left by an earlier row would upset the tests that count the printouts.
    void clearSpool() {
        QDir spool(db_.spoolFolder());
        for (const QString& f : spooledPdfs(db_.spoolFolder())) spool.remove(f);
    }

    // Shows frmView modally; `hands` look at it while it is shown, then
    // Enter closes it.
    void showAndClose(std::function<void(frmView&)> hands, Modals& modals) {
        // The hands are captured by copy because the handler stays in `modals` after this method
        // has returned and its own parameter is gone.
        modals.on(QStringLiteral("frmView"), [hands](ui::Form& f) {
            auto& view = static_cast<frmView&>(f);
            // Callers may pass nullptr when they only want the window opened and closed; calling
            // an empty std::function would throw.
            if (hands) hands(view);
            // A failed check inside `hands` returns from that function only, so the key is still
            // sent and the modal window still closes.
            pressKey(f, QStringLiteral("CRViewer1"), Qt::Key_Return);
        });
        // The modal call returns once the window has closed. Variables that `hands` fills by
        // reference can therefore be read as soon as showAndClose() returns.
        ShowReportWindow(true);
    }

    // The figures agree with the lines added in init(): 45.50 + 1,420.00 + 175.00 = 1,640.50
    // posted and 210.00 returned. The patient's name is deliberately distinguishable from the one
    // in tbMaster ("JUAN P." against "JUAN PEREZ"), so the printed text tells whether a report
    // took it from this property or from the database. WhatReport is left to the caller.
    void setPostedList(frmView& v) {
        v.AdmNum = QStringLiteral("0000123");
        v.TotalPosted = 1640.5;
        v.TotalReturned = 210;
        v.TotalDiscount = 82.03;
        v.TotalAdjusted = 12.5;
        v.PatientName = QStringLiteral("DELA CRUZ, JUAN P.");
        v.Doctor = QStringLiteral("DR. REYES, MARIA");
        v.Room = QStringLiteral("301-A");
        v.HospNum = QStringLiteral("H0045871");
        v.Station = QStringLiteral("3RD FLOOR NORTH");
    }

private slots:

    // Qt Test runs this before each row of a data-driven test, not once per function. The database
    // is reset before the session is created on it, and the report lines are added last.
    void init() {
        db_.reset();
        reportdata::clear(c());
        clearSpool();
        session_ = std::make_unique<Session>(db_);
        mdlMain::gHospitalName = QStringLiteral("San Isidro General Hospital");
        mdlMain::gHospitalAddress = QStringLiteral("España Boulevard, Sampaloc, Manila");
        // A client other than QJ, so that showing a report asks no export question; exportOffer()
        // puts its own client here.
        mdlMain::gClientName = QStringLiteral("XEF");

        reportdata::addItem(c(), QStringLiteral("PARA500"), QStringLiteral("BIOGESIC"),
                            QStringLiteral("Paracetamol 500 mg tablet"));
        reportdata::addItem(c(), QStringLiteral("AMOX500"), QStringLiteral("AMOXIL"),
                            QStringLiteral("Amoxicillin 500 mg capsule"));
        reportdata::addItem(c(), QStringLiteral("NSS1L"), QStringLiteral("PNSS"), QStringLiteral("0.9% 1 L"));
        // One morning and one afternoon time, so that the printed 08:20 AM and 02:05 PM show both
        // halves of the 12-hour clock.
        const QDateTime d1(QDate(2026, 3, 6), QTime(8, 20)), d2(QDate(2026, 3, 7), QTime(14, 5));
        const QString ip = QStringLiteral("0000123"), hn = QStringLiteral("H0045871");
        reportdata::addLine(c(),
                            Line(ip, hn, QStringLiteral("PARA500"), d1, QStringLiteral("C0000101"), 10, 45.5)
                                .withDosage(QStringLiteral("1 tab q4h")));
        reportdata::addLine(c(),
                            Line(ip, hn, QStringLiteral("AMOX500"), d1, QStringLiteral("C0000101"), 21, 1420)
                                .withDosage(QStringLiteral("1 cap TID")));
        reportdata::addLine(c(), Line(ip, hn, QStringLiteral("NSS1L"), d2, QStringLiteral("C0000107"), 2, 175)
                                     .withDosage(QStringLiteral("KVO")));
        // The return names the charge it belongs to, C0000101, besides its own number CM000012.
        // Report 16 needs both sides of AMOX500: 21 issued less 3 returned gives 18.
        reportdata::addLine(c(),
                            Line(ip, hn, QStringLiteral("AMOX500"), d2, QStringLiteral("C0000101"), 3, 210)
                                .returned(QStringLiteral("CM000012")));
        // Reports 9 and 10 print the full middle names PEREZ and LIM, which are found only in
        // these rows and not in the properties of the form.
        for (const QStringList& p : {QStringList{"H0045871", "DELA CRUZ", "JUAN", "PEREZ"},
                                     QStringList{"H0052210", "REYES", "ANA", "LIM"}})
            c().execute(QStringLiteral("INSERT INTO Patient_Data.tbMaster (HospNum, LastName, FirstName, "
                                       "MiddleName) VALUES (?, ?, ?, ?)"),
                        {p[0], p[1], p[2], p[3]});
        // The only line of another admission. It feeds report 10, and its numbers must not turn up
        // in reports 9 and 16, which run for 0000123.
        reportdata::addLine(c(), Line(QStringLiteral("0000456B"), QStringLiteral("H0052210"),
                                      QStringLiteral("PARA500"), d2, QStringLiteral("C0000110"), 6, 27.3)
                                     .outPatient());
    }

    // Qt Test also calls this after a failed test. The age and sex hook is static and the profile
    // folder is an environment variable, so either would otherwise reach the next test; the hook
    // in particular would fill the age and sex that the "16 drug profile" row expects blank.
    void cleanup() {
        frmView::PostedListAgeSex = nullptr;
        session_.reset();
        qunsetenv("USERPROFILE");
    }

    // Reports 9, 10 and 16 show in the viewer from their files, with the
    // values the caller set, and print to the PDF spool from the viewer.
    void showsAndPrints_data() {
        // The expected texts are looked for after simplified() has turned each run of white space
        // into one blank, so the cells of a printed row read as one line with single blanks. They
        // must be written that way here.
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("admNum");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("expected");  // in the printed text
        QTest::addColumn<QStringList>("absent");

        // The closing total follows from the properties: 1,640.50 - 210.00 - 12.50 - 82.03 =
        // 1,335.97. The absent texts belong to the out-patient admission.
        QTest::newRow("9 in-patient list")
            << 9 << "0000123"
            << "List of Posted Medicines (In-Patient)"
            << "PostedByIndividual.rpt"
            << QStringList{"San Isidro General Hospital", "España Boulevard, Sampaloc, Manila",
                           "LIST OF POSTED MEDICINES (IN-PATIENT)",
                           "Admission No.: 0000123 Hospital No.: H0045871", "Patient: DELA CRUZ, JUAN PEREZ",
                           "Issued", "03/06/2026 08:20 AM C0000101 AMOX500 AMOXIL Amoxicillin",
                           "1 cap TID 21 1,420.00 1001", "Total Issued, after discount 1,640.50", "Returned",
                           "CM000012", "Total Returned, after discount 210.00",
                           "Total Posted, before discount: 1,640.50",
                           "Total Returned, before discount: 210.00",
                           "Total Adjusted, before discount: 12.50", "Total Discount: 82.03",
                           // What is left to pay: posted less returned, adjusted
                           // and discount.
                           "Total: 1,335.97", "Page 1 of 1"}
            << QStringList{"0000456B", "C0000110"};
        // The amounts 1,640.50 and 82.03 are those setPostedList() hands over, so finding either
        // in the printout would mean the caller's figures were used in place of the single line of
        // 27.30.
        QTest::newRow("10 out-patient list")
            << 10 << "0000456B"
            << "List of Posted Medicines (Out-Patient)"
            << "PostedByIndividualOP.rpt"
            << QStringList{"LIST OF POSTED MEDICINES (OUT-PATIENT)",
                           "Patient No.: 0000456B Hospital No.: H0052210",
                           "Patient: REYES, ANA LIM",
                           "03/07/2026 02:05 PM C0000110 PARA500 BIOGESIC Paracetamol",
                           "6 27.30 1001",
                           "Total Issued, after discount 27.30",
                           // The closing block adds up the lines above it,
                           // whatever figures the caller handed over.
                           "Issued before discount: 27.30", "Total Adjusted, before discount: 0.00",
                           "Total Posted, before discount: 27.30", "Total Returned, before discount: 0.00",
                           "Total Discount: 0.00", "Total: 27.30"}
            << QStringList{"1,640.50", "82.03", "C0000101"};
        // Four lines are listed because the admission has three issues and one return. Age and sex
        // stay blank since no PostedListAgeSex is set for this row.
        QTest::newRow("16 drug profile")
            << 16 << "0000123"
            << "Drug Profile"
            << "PharmacyMedicationProfile.rpt"
            << QStringList{"PHARMACY MEDICATION PROFILE",
                           "Name: DELA CRUZ, JUAN P. Hospital No.: H0045871 Admission No.: 0000123",
                           "Attending Physician: DR. REYES, MARIA Age: Sex:",
                           "Station: 3RD FLOOR NORTH Room: 301-A",
                           "AMOXIL Amoxicillin 500 mg capsule (AMOX500)",
                           "03/06/2026 08:20 AM Issued C0000101 1 cap TID 21 1001",
                           // What came back is counted off what was given.
                           "03/07/2026 02:05 PM Returned CM000012 -3 1001", "Total given 18",
                           "PNSS 0.9% 1 L (NSS1L)", "Total given 2", "4 lines listed"}
            << QStringList{"C0000110"};
    }

    void showsAndPrints() {
        QFETCH(int, number);
        QFETCH(QString, admNum);
        QFETCH(QString, caption);
        QFETCH(QString, file);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, absent);

        frmView& v = frmView::instance();
        setPostedList(v);
        v.WhatReport = qint16(number);
        // Must follow setPostedList(), which sets the in-patient number; otherwise report 10 would
        // run for 0000123.
        v.AdmNum = admNum;
        Messages messages;
        Modals modals;
        // Filled while the window is open, since the report is released when it closes, and
        // compared afterwards.
        QString shownText, shownCaption;
        bool treeShown = false;
        showAndClose(
            [&](frmView& view) {
                shownCaption = view.Caption();
                shownText = view.CRViewer1->currentPageText().simplified();
                treeShown = view.CRViewer1->groupTreeShown();
                QCOMPARE(view.reportFilePath(), QDir(mdlMain::gReportPath).filePath(file));
                QVERIFY(!view.exportOffered());
                // Every table is read from the hospital's Inventory database
                // with the session user's log-on.
                QVERIFY(!view.report()->Tables().isEmpty());
                // The check for an empty list comes first because this loop would pass without
                // testing anything if the report had no tables.
                for (const reports::DatabaseTable& t : view.report()->Tables()) {
                    QVERIFY2(t.Location().startsWith(QLatin1String("Inventory.dbo.")),
                             qPrintable(t.Location()));
                    QCOMPARE(t.logOnDatabase(), QStringLiteral("Inventory"));
                    QCOMPARE(t.logOnUser(), mdlMain::gUser->UserID());
                }
                // Printing is the last step, with the window still open. If a check above fails,
                // the function has already returned, and no PDF is made.
                QTest::mouseClick(view.CRViewer1->findChild<QToolButton*>(QStringLiteral("cmdPrintReport")),
                                  Qt::LeftButton);
            },
            modals);
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        // Closing unloads the window, but the object from instance() remains and can still be
        // asked.
        QVERIFY(!v.isLoaded());
        QCOMPARE(shownCaption, caption);
        QVERIFY(treeShown);

        const QStringList files = spooledPdfs(db_.spoolFolder());
        // Exactly one file: showing the report must not print by itself, and one click must not
        // print twice.
        QCOMPARE(files.size(), 1);
        const QString printed = pdfText(QDir(db_.spoolFolder()).filePath(files.first())).simplified();
        // Each text has to be both on paper and on the screen, so a difference between viewer and
        // printer output is caught. The texts that must be absent are looked for in the printout
        // only.
        for (const QString& e : expected) {
            QVERIFY2(printed.contains(e),
                     qPrintable(QStringLiteral("\"%1\" not printed in:\n%2").arg(e, printed)));
            QVERIFY2(shownText.contains(e),
                     qPrintable(QStringLiteral("\"%1\" not shown in:\n%2").arg(e, shownText)));
        }
        for (const QString& a : absent) QVERIFY2(!printed.contains(a), qPrintable(a));
    }

    // Report 16 prints the age and sex that the in-patient posted-medicines
    // list filled last, whichever screen asks for it.
    void drugProfileTakesAgeAndSexFromThePostedList() {
        // The age and sex come through this static function and not through properties of the
        // form, so setPostedList() has no part in them. Without it the same line reads "Age:
        // Sex:", as in showsAndPrints().
        frmView::PostedListAgeSex = [] {
            return std::pair<QString, QString>(QStringLiteral("67"), QStringLiteral("M"));
        };
        frmView& v = frmView::instance();
        setPostedList(v);
        v.WhatReport = 16;
        Modals modals;
        QString text;
        showAndClose([&](frmView& view) { text = view.CRViewer1->currentPageText().simplified(); }, modals);
        VERIFY_MODALS(modals);
        QVERIFY2(text.contains(QLatin1String("Age: 67 Sex: M")), qPrintable(text));
        QCOMPARE(v.report(), nullptr);  // released when the window closed
    }

    // Names in the report file are trimmed and capitalised before they are
    // compared; a field no name matches keeps the file's own value.
    void parameterFieldsMatchedByName() {
        QTemporaryDir folder;
        // Trimming and capitalising turn " @stridnum " into "@STRIDNUM", which receives the
        // admission number. The blank inside "TOTAL DISCOUNT" is not at an end, so it stays,
        // nothing matches, and the field keeps its default 7 instead of 82.03. "@IDNUM" is
        // likewise left with the file's text.
        writeTextFile(folder.path(), QStringLiteral("PostedByIndividual.rpt"), QStringLiteral(R"(
<report>
  <parameters>
    <parameter name=" @stridnum "/>
    <parameter name="TotalPosted" type="number"/>
    <parameter name="TOTALRETURNED  " type="number"/>
    <parameter name="TOTAL DISCOUNT" type="number" default="7"/>
    <parameter name="@IDNUM" default="as the file says"/>
    <parameter name="hospitalName"/>
    <parameter name="HospitalAddress "/>
  </parameters>
  <data><query>SELECT 1 AS One</query></data>
</report>)"));
        // Has to be set before the window is shown, so that report 9 is read from this folder's
        // PostedByIndividual.rpt.
        mdlMain::gReportPath = folder.path();
        frmView& v = frmView::instance();
        setPostedList(v);
        v.WhatReport = 9;
        Modals modals;
        QVariantList values;
        showAndClose(
            [&](frmView& view) {
                // The values are read inside the showing because report() is null once the window
                // has closed. They are gathered in the file's order, which the comparison below
                // relies on.
                for (const reports::ParameterField& f : view.report()->ParameterFields())
                    values << f.CurrentValue();
            },
            modals);
        VERIFY_MODALS(modals);
        QCOMPARE(values, (QVariantList{QStringLiteral("0000123"), 1640.5, 210.0, 7.0,
                                       QStringLiteral("as the file says"), mdlMain::gHospitalName,
                                       mdlMain::gHospitalAddress}));
    }

    // The three rules the catalogue's rows use to compare names.
    void nameRules_data() {
        // The rule travels as an int, which Qt Test can store without the enum being registered as
        // a metatype; nameRules() casts it back.
        QTest::addColumn<int>("rule");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("compared");
        using R = frmViewCatalogue::NameMatch;
        QTest::newRow("usual: trimmed, capitalised") << int(R::TrimUpper) << " @StartDate "
                                                     << "@STARTDATE";
        // Only blanks are cut off. QString::trimmed() would also remove the tab and give "@X", so
        // it cannot stand in for this rule.
        QTest::newRow("usual: tabs are not blanks") << int(R::TrimUpper) << "\t@x"
                                                    << "\t@X";
        // The leading blank survives here, so under this rule " @reportDate" does not equal
        // "@REPORTDATE".
        QTest::newRow("capitalised only") << int(R::Upper) << " @reportDate"
                                          << " @REPORTDATE";
        QTest::newRow("as they stand") << int(R::AsTheyStand) << "@StartDate"
                                       << "@StartDate";
    }

    void nameRules() {
        QFETCH(int, rule);
        QFETCH(QString, field);
        QFETCH(QString, compared);
        QCOMPARE(frmViewCatalogue::comparedName(field, frmViewCatalogue::NameMatch(rule)), compared);
    }

    // Client QJ is offered the export: Yes writes the spreadsheet under the
    // report's name and the time, says where, then shows the report; No
    // writes nothing; other clients are not asked.
    void exportOffer_data() {
        // The answer decides the whole expectation: 0 means no question, vbNo one question and no
        // file, vbYes a question, a file and a second message.
        QTest::addColumn<QString>("client");
        QTest::addColumn<int>("answer");  // 0 = not asked
        QTest::newRow("QJ exports") << "QJ" << int(ui::vbYes);
        QTest::newRow("QJ declines") << "QJ" << int(ui::vbNo);
        QTest::newRow("another client") << "QIV" << 0;
    }

    void exportOffer() {
        QFETCH(QString, client);
        QFETCH(int, answer);
        // An empty folder plays the user's profile, so whatever the export creates can be seen. It
        // is removed with its contents when the test ends.
        QTemporaryDir profile;
        qputenv("USERPROFILE", profile.path().toUtf8());
        mdlMain::gClientName = client;
        // The name carries the time down to the second, so the test holds only with the clock
        // standing at exactly this moment during the export.
        const QString file =
            QDir(profile.path())
                .filePath(QStringLiteral("My Documents/PostedByIndividual.2026.03.09.10.15.00.xlsx"));
        Messages messages;
        // The expected boxes are set up before the window is shown. The message saying where the
        // file went is expected only after Yes.
        if (answer) {
            messages.expect(QStringLiteral("Do you want to export the file as an Excel workbook (.xlsx)?"),
                            ui::vbYesNo + ui::vbInformation, ui::programTitle(), answer);
            if (answer == ui::vbYes)
                messages.expect(QStringLiteral("Report was successfully exported to ") + file,
                                ui::vbInformation, QStringLiteral("Information"));
        }
        frmView& v = frmView::instance();
        setPostedList(v);
        v.WhatReport = 9;
        Modals modals;
        bool shown = false;
        // The report must appear whatever the answer, so this is checked for all three clients'
        // rows.
        showAndClose([&](frmView& view) { shown = view.CRViewer1->pageCount() == 1; }, modals);
        VERIFY_MESSAGES(messages);
        VERIFY_MODALS(modals);
        QVERIFY(shown);
        QCOMPARE(QFile::exists(file), answer == ui::vbYes);
        // Looks at the whole profile and not just at the file: after No, even an empty "My
        // Documents" folder would fail the test.
        QCOMPARE(QDir(profile.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty(),
                 answer != ui::vbYes);
        if (answer == ui::vbYes) {
            // The name tells the format written: an Excel 2007 workbook (a
            // zip package with a workbook part), never the older ".xls".
            QVERIFY(file.endsWith(QLatin1String(".xlsx")));
            QFile written(file);
            QVERIFY(written.open(QIODevice::ReadOnly));
            // These four bytes open a zip package. The length is given explicitly so that the
            // comparison covers exactly the four bytes read.
            QCOMPARE(written.read(4), QByteArray("PK\x03\x04", 4));
            written.close();
            QProcess list;
            // Needs the unzip program on the path. -Z1 lists the entries one to a line, so after
            // the split the workbook part has to match a whole line; if unzip cannot run, the list
            // is empty and the check fails.
            list.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), file});
            list.waitForFinished();
            QVERIFY(QString::fromUtf8(list.readAllStandardOutput())
                        .split(QLatin1Char('\n'))
                        .contains(QLatin1String("xl/workbook.xml")));
            QProcess unzip;
            // -p writes the entry to standard output without unpacking to disk. A workbook's
            // shared strings part holds the text of its cells, so headings, item names and labels
            // can be looked for there without reading the sheet.
            unzip.start(QStringLiteral("unzip"),
                        {QStringLiteral("-p"), file, QStringLiteral("xl/sharedStrings.xml")});
            unzip.waitForFinished();
            const QString strings = QString::fromUtf8(unzip.readAllStandardOutput());
            for (const char* s : {"San Isidro General Hospital", "Drug Name",
                                  "AMOXIL Amoxicillin 500 mg capsule", "Total Issued, after discount",
                                  "Total Posted, before discount:"})
                QVERIFY2(strings.contains(QString::fromUtf8(s)), s);
        }
    }

    // A property the next caller does not set keeps the value last given.
    void propertiesKeptBetweenShowings() {
        frmView& v = frmView::instance();
        setPostedList(v);
        v.WhatReport = 9;
        Modals modals;
        showAndClose(nullptr, modals);
        // Only the report number changes; the admission and the totals are those of the first
        // showing.
        v.WhatReport = 10;
        QString text;
        showAndClose([&](frmView& view) { text = view.CRViewer1->currentPageText().simplified(); }, modals);
        VERIFY_MODALS(modals);
        QCOMPARE(v.AdmNum, QStringLiteral("0000123"));
        QCOMPARE(v.TotalAdjusted, 12.5);
        // Report 10 ran for the admission left from the first caller.
        QVERIFY2(text.contains(QLatin1String("Patient No.: 0000123")), qPrintable(text));
    }

    // Each failure is reported with the window's procedure as its source,
    // and no report is shown or printed.
    void failuresShowNothing_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("file");  // replaces PostedByIndividual.rpt ("" = leave the folder empty)
        QTest::addColumn<QString>("message");  // %1 = the report file's path; "" = the database's own text

        // The folder stays empty for this row, and %1 is filled with the path where the file was
        // looked for.
        QTest::newRow("missing file") << 9 << QString() << "The report file \"%1\" does not exist.";
        // The field matches the property by name, so it is offered 1640.5, which cannot be read as
        // a date.
        QTest::newRow("value of the wrong type") << 9
                                                 << "<report><parameters><parameter name=\"TOTALPOSTED\" "
                                                    "type=\"date\"/></parameters><data><query>SELECT 1 "
                                                    "AS One</query></data></report>"
                                                 << "The value \"1640.5\" cannot be given to the parameter "
                                                    "field \"TOTALPOSTED\": it is not a date in the "
                                                    "form mm/dd/yyyy.";
        // The message is left empty because its wording comes from the database;
        // failuresShowNothing() then checks only the form of the box.
        QTest::newRow("failing query")
            << 9 << "<report><data><query>SELECT Nothing FROM Inventory.tbNoSuchTable</query></data></report>"
            << QString();
        QTest::newRow("unknown parameter in the file")
            << 9 << "<report><data><query>SELECT 1 AS One WHERE 1 = {?@X}</query></data></report>"
            << "The report file \"%1\" uses the parameter field \"@X\", which it does not declare.";
        // The folder is empty here too, so getting this message and not the one about a missing
        // file shows that the number is looked up first.
        QTest::newRow("report number without an entry") << 99 << QString() << "There is no report number 99.";
    }

    // Each row prepares a folder with one faulty report file or none, then asks for the report
    // modally with no handler for the window. ShowReportWindow(true) therefore has to come back by
    // itself after reporting the failure.
    void failuresShowNothing() {
        QFETCH(int, number);
        QFETCH(QString, file);
        QFETCH(QString, message);
        QTemporaryDir folder;
        mdlMain::gReportPath = folder.path();
        const QString path = QDir(folder.path()).filePath(QStringLiteral("PostedByIndividual.rpt"));
        if (!file.isEmpty()) writeTextFile(folder.path(), QStringLiteral("PostedByIndividual.rpt"), file);
        frmView& v = frmView::instance();
        setPostedList(v);
        v.WhatReport = qint16(number);
        Messages messages;
        QString shown;
        if (!message.isEmpty()) messages.expect(message.arg(path), ui::vbCritical, ui::programTitle());
        Modals modals;  // no window may be shown
        ShowReportWindow(true);
        // With no known text, the box is still held to its rules: exactly one, under the program's
        // title, with the critical icon and some wording in it.
        if (message.isEmpty()) {
            QCOMPARE(messages.shown().size(), 1);
            QCOMPARE(messages.shown().first().title, ui::programTitle());
            QCOMPARE(messages.shown().first().icon(), int(ui::vbCritical));
            QVERIFY(!messages.shown().first().prompt.isEmpty());
        } else {
            VERIFY_MESSAGES(messages);
        }
        VERIFY_MODALS(modals);
        QCOMPARE(modals.shown(), QStringList());
        QVERIFY(!v.isLoaded());
        // Meaningful because init() emptied the spool before this row.
        QVERIFY(spooledPdfs(db_.spoolFolder()).isEmpty());
    }

    // The window opens at "Page Width": the first page drawn fills the width
    // of the page's area (not a thumbnail until another zoom is chosen), and
    // follows the window when it is resized.
    void firstPaintFillsThePageWidth() {
        frmView& v = frmView::instance();
        setPostedList(v);
        v.WhatReport = 9;
        Modals modals;
        int pageWidth = 0, roomWidth = 0, widerPage = 0, widerRoom = 0;
        QString zoom;
        showAndClose(
            [&](frmView& view) {
                auto* page = view.CRViewer1->findChild<QWidget*>(QStringLiteral("pageView"));
                auto* area = view.CRViewer1->findChild<QScrollArea*>(QStringLiteral("scrPage"));
                zoom = view.CRViewer1->findChild<QComboBox*>(QStringLiteral("cboZoom"))->currentText();
                // Both widths are noted before the resize, as the later checks compare the first
                // drawing with its own area and the wider one with the wider area.
                pageWidth = page->width();
                roomWidth = area->viewport()->width();
                view.window()->resize(view.window()->width() + 200, view.window()->height());
                // A resize reaches the layout through events, so the test waits: first for the
                // area to grow, then for the page to follow it.
                QTRY_VERIFY(area->viewport()->width() > roomWidth);
                QTRY_VERIFY(page->width() > pageWidth);
                widerPage = page->width();
                widerRoom = area->viewport()->width();
            },
            modals);
        VERIFY_MODALS(modals);
        QCOMPARE(zoom, QStringLiteral("Page Width"));
        // The page fills its area but for the scroll bar and a small margin.
        QVERIFY2(pageWidth <= roomWidth && pageWidth >= roomWidth - 60,
                 qPrintable(QStringLiteral("page %1 in %2").arg(pageWidth).arg(roomWidth)));
        QVERIFY2(widerPage <= widerRoom && widerPage >= widerRoom - 60,
                 qPrintable(QStringLiteral("page %1 in %2").arg(widerPage).arg(widerRoom)));
    }

    // Enter closes the window wherever the focus is but on a group of the
    // group tree, where it shows the group's page (the group chosen keeps
    // the highlight); Esc closes it wherever the focus is.
    void closesByKeyboard_data() {
        // Return and keypad Enter are separate key codes in Qt, so each needs its own row for both
        // places.
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("control");  // where the key is typed
        QTest::addColumn<bool>("closes");
        QTest::newRow("Enter") << int(Qt::Key_Return) << "cboZoom" << true;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << "cboZoom" << true;
        QTest::newRow("Esc") << int(Qt::Key_Escape) << "cboZoom" << true;
        QTest::newRow("Enter on a group of the tree") << int(Qt::Key_Return) << "tvwGroupTree" << false;
        QTest::newRow("keypad Enter on a group of the tree") << int(Qt::Key_Enter) << "tvwGroupTree" << false;
        QTest::newRow("Esc on the tree") << int(Qt::Key_Escape) << "tvwGroupTree" << true;
    }
    void closesByKeyboard() {
        QFETCH(int, key);
        QFETCH(QString, control);
        QFETCH(bool, closes);
        frmView& v = frmView::instance();
        setPostedList(v);
        v.WhatReport = 9;
        Modals modals;
        bool stayed = false;
        int shownPage = 0, groupPage = 0;
        QString highlighted, chosen;
        // showAndClose() is not used because it ends with an Enter of its own, while here the key
        // under test decides whether the window closes.
        modals.on(QStringLiteral("frmView"), [&](ui::Form& f) {
            auto& view = static_cast<frmView&>(f);
            auto* tree = view.CRViewer1->findChild<QTreeWidget*>(QStringLiteral("tvwGroupTree"));
            QVERIFY(view.CRViewer1->groupTreeShown());
            // The last page shown, then the first group reached with the
            // arrows (which show no page).
            view.CRViewer1->ShowLastPage();
            // Starting from the last page makes the jump visible where the first group begins on
            // an earlier one. Making the group current moves the highlight only; the page changes
            // with the key.
            QTreeWidgetItem* group = tree->topLevelItem(0);
            tree->setCurrentItem(group);
            chosen = group->text(0);
            // The item keeps its page counted from 0, while currentPage() counts from 1: a stored
            // 0 is compared as page 1.
            groupPage = group->data(0, Qt::UserRole).toInt() + 1;
            pressKey(f, control, Qt::Key(key));
            // Lets pending events run, so that a closing set off by the key has taken effect
            // before isLoaded() is asked.
            settle();
            stayed = view.isLoaded();
            // After closing there is no report left to ask about, so the page and highlight are
            // read only if the window stayed.
            if (!stayed) return;
            shownPage = view.CRViewer1->currentPage();
            highlighted = tree->currentItem() ? tree->currentItem()->text(0) : QString();
            // Enter on the tree left the window open, and the modal call below would not return
            // without this Esc.
            pressKey(f, control, Qt::Key_Escape);
        });
        ShowReportWindow(true);
        VERIFY_MODALS(modals);
        QVERIFY(!v.isLoaded());
        QCOMPARE(stayed, !closes);
        // For the closing rows the page and highlight were never filled in, so there is nothing to
        // compare.
        if (closes) return;
        QCOMPARE(shownPage, groupPage);
        QCOMPARE(highlighted, chosen);
    }

    // The admission list and the medicines under PHIC show the window beside
    // the main window; a further request replaces the report it shows.
    void modelessShowingIsReplaced() {
        frmView& v = frmView::instance();
        setPostedList(v);
        v.WhatReport = 9;
        // Shown modeless, the call returns with the window still open, and the checks can follow
        // directly without a handler.
        ShowReportWindow(false);
        QVERIFY(v.isVisible());
        QCOMPARE(v.window()->windowModality(), Qt::NonModal);
        QCOMPARE(v.Caption(), QStringLiteral("List of Posted Medicines (In-Patient)"));
        // The window is not closed in between: the second request must give the open window a new
        // caption and new pages.
        v.WhatReport = 10;
        ShowReportWindow(false);
        QVERIFY(v.isVisible());
        QCOMPARE(v.Caption(), QStringLiteral("List of Posted Medicines (Out-Patient)"));
        QVERIFY(v.CRViewer1->currentPageText().contains(QLatin1String("(OUT-PATIENT)")));
        pressKey(v, QStringLiteral("CRViewer1"), Qt::Key_Enter);
        // No modal call waits for the closing here, so the test gives the events time to finish
        // it.
        QTRY_VERIFY(!v.isLoaded());
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so the generated .moc must be included after
// it for its meta-object code to be built.
PHARMACY_TEST_MAIN(TestFrmView)
#include "tst_frmview.moc"
