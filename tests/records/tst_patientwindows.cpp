// The patient name search and the transcription-notes list, opened as their
// callers open them on the demo hospital: the modes and captions, the search
// as the user types, the choice handed back or not, and the transcription
// note printed.

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include "core/mdlMain.h"
#include "platform/ui/FlexGrid.h"
#include "records/Records.h"
#include "records/frmPatientList.h"
#include "records/frmTranscription.h"
#include "tests/support/TestSupport.h"

using namespace testsupport;
using namespace mdlMain;

namespace {

// Both windows name their list flexMSHList, so one look-up by control name serves the search and
// the transcription notes alike.
ui::FlexGrid* grid(ui::Form& f) {
    return f.control<ui::FlexGrid>(QStringLiteral("flexMSHList"));
}

// The first cells of the list's rows.
QStringList firstCells(ui::Form& f, int column = 0) {
    // Row 0 holds the headings, so the rows are read from 1. A list without patients still has one
    // blank row, which makes the result a list with one empty string, not an empty list.
    QStringList out;
    ui::FlexGrid* g = grid(f);
    for (int r = 1; r < g->Rows(); ++r) out << g->TextMatrix(r, column);
    return out;
}

// Lets pdftotext write the document to its standard output (the "-" argument) and reads it from
// there. A failure comes back as a marker text, so the caller's search for a patient or medicine
// fails and its message shows the marker.
QString pdfText(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // waitForFinished is false after 30 seconds and also when the program could not be started, so
    // a machine without pdftotext ends here too.
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return QStringLiteral("<pdftotext failed>");
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

// The demo hospital is loaded once for the whole class while the session is made anew around each
// test, so a test that changes records has to put them back itself. The windows are shared
// instances: what they hand back is read from their fields after they close, and fields set by one
// opening are still there at the next.
class TestPatientWindows : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> tdb;
    // Built on the database, so it has to go first: cleanup() resets it after each test, and
    // cleanupTestCase() drops the database after the last one. The order of the two members gives
    // the same order should the object be destroyed with both still set.
    std::unique_ptr<Session> session;
    db::Connection& c() { return tdb->connection(); }

    // Opens the name search as the counter assessment does.
    void openSearch(qint16 mode, const QString& text, Modals::Hands hands) {
        // The mode and the text are fields of the shared instance and must be set before it is
        // shown, because the window takes its caption, search box and first list from them.
        frmPatientList& list = frmPatientList::instance();
        list.ListOption = mode;
        list.SearchString = text;
        Modals modals;
        // The hands are registered before ShowModal, which comes back when the window has closed.
        // They therefore have to end with something that closes it, such as cmdCancel, cmdOK or
        // Esc.
        modals.on(QStringLiteral("frmPatientList"), std::move(hands));
        ui::ShowModal(list);
        VERIFY_MODALS(modals);
    }
    // Same pattern as openSearch, but this window takes nothing from its opener, so there are no
    // fields to set first.
    void openTranscription(Modals::Hands hands) {
        Modals modals;
        modals.on(QStringLiteral("frmTranscription"), std::move(hands));
        ui::ShowModal(frmTranscription::instance());
        VERIFY_MODALS(modals);
    }

private Q_SLOTS:
    void initTestCase() {
        tdb = std::make_unique<TestDatabase>();
        tdb->loadDemo();
    }
    // Qt Test calls init() and cleanup() around each data row too, so every row of a data-driven
    // test starts with a new session.
    void init() { session = std::make_unique<Session>(*tdb); }
    void cleanup() {
        // The shared records are released while the session and its database still exist; the
        // session goes after them.
        records::ReleaseSharedRecords();
        session.reset();
    }
    void cleanupTestCase() { tdb.reset(); }

    // ---- Patient name search.

    void searchOpensInItsMode_data() {
        // The column names and types must match the QFETCH lines of the test: mode is an int here
        // and is narrowed to qint16 when it is passed to openSearch.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("rows");
        // The expected rows are the first column of the list in the order shown. Modes 3 and 4
        // give admission or visit numbers, mode 5 receipt numbers, and mode 0 falls back to the
        // out-patient list.
        QTest::newRow("in-patients") << 3 << "JU"
                                     << "PatientList (Registered IN-PATIENT )" << QStringList{"26001001"};
        QTest::newRow("out-patients")
            << 4 << "RO"
            << "PatientList (Registered OUT-PATIENT )" << QStringList{"26002004B", "26002002B"};
        QTest::newRow("neither box") << 0 << "MIGUEL"
                                     << "PatientList (Registered OUT-PATIENT )" << QStringList{"26002006B"};
        QTest::newRow("empty text lists at once")
            << 3 << ""
            << "PatientList (Registered IN-PATIENT )"
            << QStringList{"26001022", "26001023", "26001005", "26001001",
                           "26001021", "26001006", "26001002", "26001007"};
        // No match leaves the single blank row, hence one empty string and not an empty list.
        QTest::newRow("nobody") << 3 << "ZZ"
                                << "PatientList (Registered IN-PATIENT )" << QStringList{""};
        QTest::newRow("cash transactions") << 5 << "MENDOZA"
                                           << "PatientList (Cash Transaction)" << QStringList{"PH00004501"};
    }
    void searchOpensInItsMode() {
        QFETCH(int, mode);
        QFETCH(QString, text);
        QFETCH(QString, caption);
        QFETCH(QStringList, rows);
        openSearch(qint16(mode), text, [&](ui::Form& f) {
            QCOMPARE(f.Caption(), caption);
            QCOMPARE(f.control<QLineEdit>(QStringLiteral("txtSearch"))->text(), text);
            QVERIFY(f.control<QCheckBox>(QStringLiteral("chkAuto"))->isChecked());
            // The search button is of use only without the automatic search, so it is disabled
            // while chkAuto is checked; searchByHand covers the opposite state.
            QVERIFY(!f.control<QPushButton>(QStringLiteral("cmdSearch"))->isEnabled());
            QCOMPARE(firstCells(f), rows);
            const QString heading = grid(f)->TextMatrix(0, 0);
            // The first column changes its meaning with the mode, and the heading follows it. The
            // trailing blank is part of the heading's text.
            QCOMPARE(heading, mode == 5 ? QStringLiteral("OR #. ") : QStringLiteral("Admission No. "));
            click(f, QStringLiteral("cmdCancel"));
        });
        // Read after the window has closed: isCancel stays on the shared instance for the caller.
        QVERIFY(frmPatientList::instance().isCancel);
    }

    // Each letter typed searches again, in capitals.
    void searchAsTheUserTypes() {
        openSearch(4, QString(), [](ui::Form& f) {
            typeInto(f, QStringLiteral("txtSearch"), QStringLiteral("ro"));
            QCOMPARE(f.control<QLineEdit>(QStringLiteral("txtSearch"))->text(), QStringLiteral("RO"));
            QCOMPARE(firstCells(f), (QStringList{QStringLiteral("26002004B"), QStringLiteral("26002002B")}));
            // keyClicks adds to what is in the box, whereas typeInto replaces it. The text becomes
            // "ROS", which narrows the two matches for "RO" to one.
            QTest::keyClicks(f.control<QLineEdit>(QStringLiteral("txtSearch")), QStringLiteral("s"));
            QCOMPARE(firstCells(f), QStringList{QStringLiteral("26002002B")});
            // OK hands back the number in the current row, so the row is set explicitly after the
            // list was filled again.
            grid(f)->setRow(1);
            click(f, QStringLiteral("cmdOK"));
        });
        QVERIFY(!frmPatientList::instance().isCancel);
        QCOMPARE(frmPatientList::instance().HospNumber, QStringLiteral("26002002B"));
    }

    // Without the automatic search the list waits for the button or Enter.
    void searchByHand() {
        openSearch(3, QStringLiteral("JU"), [](ui::Form& f) {
            // The box opens checked, so this click switches the automatic search off.
            click(f, QStringLiteral("chkAuto"));
            QVERIFY(f.control<QPushButton>(QStringLiteral("cmdSearch"))->isEnabled());
            typeInto(f, QStringLiteral("txtSearch"), QStringLiteral("LU"));
            // Still the patient found for "JU" at opening: the new text "LU" has not been searched
            // yet.
            QCOMPARE(firstCells(f), QStringList{QStringLiteral("26001001")});
            click(f, QStringLiteral("cmdSearch"));
            QCOMPARE(firstCells(f), QStringList{QStringLiteral("26001006")});
            typeInto(f, QStringLiteral("txtSearch"), QStringLiteral("RA"));
            // Enter in the search box does what the button does, so the list goes from the "LU"
            // patient to the "RA" one.
            pressKey(f, QStringLiteral("txtSearch"), Qt::Key_Return);
            QCOMPARE(firstCells(f), QStringList{QStringLiteral("26001007")});
            pressKey(f, QStringLiteral("txtSearch"), Qt::Key_Escape);
        });
        QVERIFY(frmPatientList::instance().isCancel);
    }

    void searchChoice_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("cancelled");
        QTest::newRow("OK") << "ok" << false;
        QTest::newRow("double-click") << "dblclick" << false;
        QTest::newRow("Enter in the list") << "enter" << false;
        QTest::newRow("Exit") << "exit" << true;
        QTest::newRow("Esc") << "esc" << true;
        QTest::newRow("close box") << "close" << true;
    }
    void searchChoice() {
        QFETCH(QString, way);
        QFETCH(bool, cancelled);
        // A value no search returns. If the window is left without a choice it must still be
        // there, which shows that cancelling does not touch the caller's earlier number.
        frmPatientList::instance().HospNumber = QStringLiteral("earlier");
        openSearch(4, QStringLiteral("RO"), [way](ui::Form& f) {
            // Row 2 is the second match for "RO", 26002002B. A window that ignored the selection
            // and took the first row would hand back 26002004B instead.
            grid(f)->setRow(2);
            if (way == QLatin1String("ok"))
                click(f, QStringLiteral("cmdOK"));
            else if (way == QLatin1String("dblclick"))
                Q_EMIT grid(f)->DblClick();
            else if (way == QLatin1String("enter"))
                pressKey(f, QStringLiteral("flexMSHList"), Qt::Key_Return);
            else if (way == QLatin1String("exit"))
                click(f, QStringLiteral("cmdCancel"));
            else if (way == QLatin1String("esc"))
                pressKey(f, QStringLiteral("flexMSHList"), Qt::Key_Escape);
            else
                f.window()->close();
        });
        QCOMPARE(frmPatientList::instance().isCancel, cancelled);
        QCOMPARE(frmPatientList::instance().HospNumber,
                 cancelled ? QStringLiteral("earlier") : QStringLiteral("26002002B"));
    }

    // OK on a list without patients hands nothing back.
    void searchOKWithoutPatients() {
        openSearch(3, QStringLiteral("ZZ"), [](ui::Form& f) {
            click(f, QStringLiteral("cmdOK"));
            // In this mode OK on the blank row keeps the window open, so the hands still have to
            // cancel it. In mode 5 the same click closes it, as searchCashTransaction shows.
            QVERIFY(f.isVisible());
            click(f, QStringLiteral("cmdCancel"));
        });
        QVERIFY(frmPatientList::instance().isCancel);
    }

    void searchCashTransaction() {
        // No row is set: the window opens with its first row current, and OK takes that one.
        openSearch(5, QStringLiteral("MENDOZA"), [](ui::Form& f) { click(f, QStringLiteral("cmdOK")); });
        const frmPatientList& list = frmPatientList::instance();
        QVERIFY(!list.isCancel);
        QCOMPARE(list.ORNumber, QStringLiteral("PH00004501"));
        QCOMPARE(list.PatientsName, QStringLiteral("Mendoza, Jose Ramos"));
        // Just the day is compared here; the opening without a row below compares the time as
        // well.
        QCOMPARE(list.TransDate.date(), fixedNow().date());
        // No row: the current date and time, and no receipt.
        openSearch(5, QStringLiteral("NOBODY"), [](ui::Form& f) { click(f, QStringLiteral("cmdOK")); });
        QCOMPARE(list.ORNumber, QString());
        QCOMPARE(list.TransDate, fixedNow());
        // With no row the name is left alone, so the one from the first opening is still there. A
        // caller must not take PatientsName as proof that something was found.
        QCOMPARE(list.PatientsName, QStringLiteral("Mendoza, Jose Ramos"));
    }

    // ---- Transcription notes.

    void transcriptionList() {
        // Filled by the hands while the window is open and compared after it closed, so a mismatch
        // cannot stop the hands before they reach cmdClose.
        QStringList sorted, unsorted;
        QString remarks, remarksAfterMove;
        openTranscription([&](ui::Form& f) {
            QCOMPARE(f.Caption(), QStringLiteral("Transcription Notes"));
            QVERIFY(f.control<QCheckBox>(QStringLiteral("chkSorted"))->isChecked());
            // The admission number is in the second column of this list, not in the first as in
            // the name search.
            sorted = firstCells(f, 1);
            remarks = f.control<QLabel>(QStringLiteral("lblRemarks"))->text();
            click(f, QStringLiteral("chkSorted"));
            unsorted = firstCells(f, 1);
            grid(f)->setRow(1);  // 26001005 has no orders written
            remarksAfterMove = f.control<QLabel>(QStringLiteral("lblRemarks"))->text();
            click(f, QStringLiteral("cmdClose"));
        });
        QCOMPARE(sorted, (QStringList{QStringLiteral("26001007"), QStringLiteral("26001001"),
                                      QStringLiteral("26001005")}));
        QCOMPARE(unsorted, (QStringList{QStringLiteral("26001005"), QStringLiteral("26001007"),
                                        QStringLiteral("26001001")}));
        // The remarks belong to the current row. At opening that is row 1 of the sorted list,
        // 26001007; in the unsorted list row 1 is 26001005, whose remarks are empty, so the label
        // has to be cleared and not left with the earlier text.
        QCOMPARE(remarks, QStringLiteral("Metformin 500 mg tab BID with meals.  Monitor CBG before meals."));
        QCOMPARE(remarksAfterMove, QString());
    }

    void transcriptionProcessAndClose() {
        frmTranscription& t = frmTranscription::instance();
        openTranscription([](ui::Form& f) {
            // Row 2 of the sorted list is 26001001, as transcriptionList establishes; the box is
            // checked again at this opening.
            grid(f)->setRow(2);
            click(f, QStringLiteral("cmdProcess"));
        });
        QCOMPARE(t.IDNum, QStringLiteral("26001001"));
        QCOMPARE(t.RoomID, QStringLiteral("201-A"));
        // Room and RoomID are two fields that Process fills with the same value, 201-A here.
        QCOMPARE(t.Room, t.RoomID);
        QCOMPARE(t.RequestBy, QStringLiteral("Lorna B. Pascual, RN"));
        QCOMPARE(t.Address, QStringLiteral("1425 Oroquieta St., Sta. Cruz, Manila"));
        QVERIFY(!t.Station.isEmpty());
        // Esc: IDNum is emptied on opening, the other fields stay.
        openTranscription([](ui::Form& f) { pressKey(f, QStringLiteral("flexMSHList"), Qt::Key_Escape); });
        QCOMPARE(t.IDNum, QString());
        QCOMPARE(t.RoomID, QStringLiteral("201-A"));
        // Close empties IDNum and RoomID.
        openTranscription([](ui::Form& f) { click(f, QStringLiteral("cmdClose")); });
        QCOMPARE(t.RoomID, QString());
        QCOMPARE(t.RequestBy, QStringLiteral("Lorna B. Pascual, RN"));
        // Double-click and Enter process too.
        openTranscription([](ui::Form& f) { Q_EMIT grid(f)->DblClick(); });
        // No row was set, so the first one, 26001007, is processed. IDNum is emptied at each
        // opening, so the same value after the Enter case below comes from Enter and is not left
        // over from the double-click.
        QCOMPARE(t.IDNum, QStringLiteral("26001007"));
        openTranscription([](ui::Form& f) { pressKey(f, QStringLiteral("flexMSHList"), Qt::Key_Return); });
        QCOMPARE(t.IDNum, QStringLiteral("26001007"));
    }

    void transcriptionWithoutPatients() {
        // The demo database is shared by the tests of this class, so the update is made in a
        // transaction and rolled back at the end. Without the rollback the later tests would find
        // no transcription notes.
        db::Transaction tx(c());
        c().execute(
            QStringLiteral("UPDATE Inventory.tbInvPrescription SET RecordStatus = 'P' WHERE Kind = 'T'"));
        openTranscription([](ui::Form& f) {
            QVERIFY(!f.control<QPushButton>(QStringLiteral("cmdProcess"))->isEnabled());
            QVERIFY(!f.control<QPushButton>(QStringLiteral("cmdPrint"))->isEnabled());
            // Double-click and Enter are shortcuts for Process and do not go through its button,
            // so the disabled button alone does not stop them. Both must leave the window open
            // when there is no patient.
            Q_EMIT grid(f)->DblClick();
            pressKey(f, QStringLiteral("flexMSHList"), Qt::Key_Return);
            QVERIFY(f.isVisible());
            click(f, QStringLiteral("cmdClose"));
        });
        QCOMPARE(frmTranscription::instance().IDNum, QString());
        tx.rollback();
    }

    void transcriptionPrint() {
        QDir spool(tdb->spoolFolder());
        // PDFs from earlier prints would be counted below, where exactly one TranscriptionNote
        // file is expected.
        for (const QString& f : spool.entryList({QStringLiteral("*.pdf")})) spool.remove(f);
        Messages messages;
        openTranscription([](ui::Form& f) {
            grid(f)->setRow(2);
            click(f, QStringLiteral("cmdPrint"));
            QVERIFY(f.isVisible());
            click(f, QStringLiteral("cmdClose"));
        });
        VERIFY_MESSAGES(messages);
        const QStringList files = spool.entryList({QStringLiteral("TranscriptionNote*.pdf")});
        QCOMPARE(files.size(), 1);
        // The -layout option keeps the columns apart with runs of blanks and line breaks.
        // simplified() reduces each run to one blank, so a phrase such as "Dela Cruz, Juan Santos"
        // is found whatever the spacing on the page.
        const QString text = pdfText(spool.filePath(files.first())).simplified();
        QVERIFY2(text.contains(QStringLiteral("Dela Cruz, Juan Santos")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Amoxicillin")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Paracetamol")), qPrintable(text));
        // Metformin is in the remarks of the first row's patient. Its absence shows that the note
        // covers the chosen row and not the whole list.
        QVERIFY2(!text.contains(QStringLiteral("Metformin")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Issued by: Maria L. Santos")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("San Isidro General Hospital")), qPrintable(text));
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so its generated moc
// code has to be included here, after the class.
PHARMACY_TEST_MAIN(TestPatientWindows)
#include "tst_patientwindows.moc"
