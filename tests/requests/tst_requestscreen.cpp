// The request screens as a pharmacist uses them: the editing keys through
// the shared entry grid, the cells the editor may and may not open on, the
// in-patient screen's refusal of a zero quantity, the save buttons and the
// Cancel Request button following the lines, closing with Exit, Esc or the
// close box and what CancelledForm then reports, the doctor look-up, the
// remarks tool tip, the posted-medicines list and the drug profile, and the
// screens opened by name as the main window opens them, down to a
// double-click on the demo hospital's patient list.

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolTip>
#include <QTreeWidget>
#include <QTest>

#include "core/mdlMain.h"
#include "core/mdlMainSettings.h"
#include "mainwindow/frmPharma.h"
#include "platform/libraries/PickListDialog.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Screens.h"
#include "posting/EntryShellRules.h"
#include "posting/UpDown.h"
#include "records/frmListPosted.h"
#include "records/frmListPostedOP.h"
#include "reports/frmView.h"
#include "requests/RequestScreens.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/requests/RequestFixture.h"
#include "tests/support/DbTestCase.h"

using namespace testsupport;
using namespace requestfixture;
using namespace requests;
using namespace mdlMain;

namespace {

QString where(NurseRequestForm& f) {
    return QStringLiteral("%1,%2").arg(f.grid().Row()).arg(f.grid().Col());
}

const QString kUnsaved = posting::kUnsavedEntryPrompt;

}  // namespace

class TestRequestScreen : public DbTestCase {
    Q_OBJECT

    void prepare() override {
        fill(c());
        // Two complete lines for each patient.
        insert(c(),
               {request("R1", kAdmission, "2W", "AMOX500", 21, 1),
                request("R2", kAdmission, "2W", "PNSS1L", 2, 2),
                request("R3", kVisit, "ER", "AMOX500", 21, 1), request("R4", kVisit, "ER", "PNSS1L", 2, 2)});
    }

    void addGeneric() { insert(c(), request("R9", kAdmission, "2W", "1010", 6, 9, true)); }

private Q_SLOTS:
    // ---- The editor's moves: Code, Dosage Frq., Issued, then the next
    // line; Requested is never edited.

    void editorMoves_data() {
        QTest::addColumn<bool>("inPatient");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("cells");  // where the editor is after each key
        QTest::addColumn<QStringList>("texts");  // and what it shows
        for (bool in : {true, false}) {
            const QString n = in ? QStringLiteral("in: ") : QStringLiteral("out: ");
            QTest::newRow(qPrintable(n + "End along two lines"))
                << in << QStringList{"End", "End", "End", "End", "End", "End"}
                << QStringList{"1,3", "1,5", "2,1", "2,3", "2,5", "2,1"}
                << QStringList{"TID", "21", "PNSS1L", "TID", "2", "PNSS1L"};
            QTest::newRow(qPrintable(n + "Home back to Code, and no further"))
                << in << QStringList{"End", "End", "Home", "Home", "Home"}
                << QStringList{"1,3", "1,5", "1,3", "1,1", "1,1"}
                << QStringList{"TID", "21", "TID", "AMOX500", "AMOX500"};
            QTest::newRow(qPrintable(n + "Down and Up, not past the lines"))
                << in << QStringList{"Down", "Down", "Up", "Up"} << QStringList{"2,1", "2,1", "1,1", "1,1"}
                << QStringList{"PNSS1L", "PNSS1L", "AMOX500", "AMOX500"};
        }
    }
    void editorMoves() {
        QFETCH(bool, inPatient);
        QFETCH(QStringList, keys);
        QFETCH(QStringList, cells);
        QFETCH(QStringList, texts);
        NurseRequestForm& f = focused(inPatient);
        QCOMPARE(where(f), QStringLiteral("1,1"));
        QCOMPARE(focusName(), QStringLiteral("txtEntry"));
        QCOMPARE(f.grid().txtEntry()->text(), QStringLiteral("AMOX500"));
        QVERIFY(f.grid().cmdEntry()->isVisible());
        for (int i = 0; i < keys.size(); ++i) {
            const QString& k = keys.at(i);
            if (focusName() != QLatin1String("txtEntry")) {
                // A move that found no cell leaves the grid with the focus;
                // Enter opens the editor there again.
                press(Qt::Key_Return);
            }
            press(k == QLatin1String("End")    ? Qt::Key_End
                  : k == QLatin1String("Home") ? Qt::Key_Home
                  : k == QLatin1String("Down") ? Qt::Key_Down
                                               : Qt::Key_Up);
            if (focusName() != QLatin1String("txtEntry")) press(Qt::Key_Return);
            QCOMPARE(where(f), cells.at(i));
            QCOMPARE(f.grid().txtEntry()->text(), texts.at(i));
        }
        // The spinner stands beside the issued quantity only.
        editAt(f, 1, 5);
        QVERIFY(f.grid().upDown()->isVisible());
        QVERIFY(!f.grid().cmdEntry()->isVisible());
        f.grid().upDown()->UpClick();
        QCOMPARE(f.grid().txtEntry()->text(), QStringLiteral("22"));
    }

    // The cells the editor opens on, how long a text it takes, and the
    // cancelled line it never opens on.
    void whereTheEditorOpens_data() {
        QTest::addColumn<bool>("inPatient");
        QTest::addColumn<int>("col");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<int>("maxLength");
        for (bool in : {true, false}) {
            const char* n = in ? "in" : "out";
            QTest::newRow(qPrintable(QStringLiteral("%1: Code").arg(n))) << in << 1 << true << 32767;
            QTest::newRow(qPrintable(QStringLiteral("%1: Dosage Frq.").arg(n))) << in << 3 << true << 8;
            QTest::newRow(qPrintable(QStringLiteral("%1: Issued").arg(n))) << in << 5 << true << 32767;
            QTest::newRow(qPrintable(QStringLiteral("%1: Description").arg(n))) << in << 2 << false << 0;
            QTest::newRow(qPrintable(QStringLiteral("%1: Requested").arg(n))) << in << 4 << false << 0;
            QTest::newRow(qPrintable(QStringLiteral("%1: Amount").arg(n))) << in << 7 << false << 0;
            QTest::newRow(qPrintable(QStringLiteral("%1: the discount box").arg(n)))
                << in << 11 << false << 0;
            QTest::newRow(qPrintable(QStringLiteral("%1: the bar code").arg(n)))
                << in << (in ? 26 : 25) << false << 0;
        }
        // A hidden working column, as the prices beside it.
        QTest::newRow("in: the fixed charge") << true << 24 << false << 0;
    }
    void whereTheEditorOpens() {
        QFETCH(bool, inPatient);
        QFETCH(int, col);
        QFETCH(bool, opens);
        QFETCH(int, maxLength);
        NurseRequestForm& f = focused(inPatient);
        editAt(f, 2, col);
        QCOMPARE(f.grid().txtEntry()->isVisible(), opens);
        if (opens) {
            QCOMPARE(f.grid().txtEntry()->maxLength(), maxLength);
            QCOMPARE(f.grid().txtEntry()->text(), f.lines().cellText(2, col));
        }
        // A cancelled line keeps the editor closed on every cell; a delayed
        // one does not.
        f.lines().line(2).state = LineState::Cancelled;
        f.refreshLines();
        editAt(f, 1, 1);
        editAt(f, 2, col == 1 ? 3 : 1);
        QVERIFY(!f.grid().txtEntry()->isVisible());
        QVERIFY(!f.controls().cmdCancel->isEnabled());
        f.lines().line(2).state = LineState::Delayed;
        f.refreshLines();
        editAt(f, 1, 1);
        editAt(f, 2, 1);
        QVERIFY(f.grid().txtEntry()->isVisible());
        QVERIFY(f.controls().cmdCancel->isEnabled());
    }

    // Enter in the Issued cell.  A quantity of exactly "0" is refused on the
    // in-patient screen only.  The cell takes any character as it is typed
    // or pasted, and Enter takes only a whole figure: any other text is
    // refused in words instead of being read as the digits it starts with.
    // A quantity taken is written, and the editor moves on.
    void quantityEntered_data() {
        QTest::addColumn<bool>("inPatient");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");  // empty: taken
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("amount");  // empty: not looked at
        const QString zero = QStringLiteral("Zero Value is not allowed!");
        const auto notAQuantity = [](const char* typed) {
            return QStringLiteral("\"%1\" is not a quantity.  Type the quantity to issue in figures, for example "
                                  "10 or 2.5.")
                .arg(QLatin1String(typed));
        };
        QTest::newRow("in: 0") << true << "0" << zero << "" << "";
        QTest::newRow("in: 00") << true << "00" << "" << "0" << "0.00";
        QTest::newRow("in: 0.0") << true << "0.0" << "" << "0" << "0.00";
        QTest::newRow("out: 0") << false << "0" << "" << "0" << "0.00";
        QTest::newRow("in: 2.5") << true << "2.5" << "" << "2.5" << "";
        QTest::newRow("out: 3") << false << "3" << "" << "3" << "";
        QTest::newRow("in: 1,0") << true << "1,0" << notAQuantity("1,0") << "" << "";
        QTest::newRow("out: 2 BOXES") << false << "2 BOXES" << notAQuantity("2 BOXES") << "" << "";
        QTest::newRow("in: &H10") << true << "&H10" << notAQuantity("&H10") << "" << "";
        QTest::newRow("out: 1E3") << false << "1E3" << notAQuantity("1E3") << "" << "";
        QTest::newRow("in: -5") << true << "-5" << notAQuantity("-5") << "" << "";
    }
    void quantityEntered() {
        QFETCH(bool, inPatient);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        QFETCH(QString, shown);
        QFETCH(QString, amount);
        NurseRequestForm& f = focused(inPatient);
        editAt(f, 1, 5);
        f.grid().txtEntry()->selectAll();
        type(typed);
        Messages messages;
        if (!refusal.isEmpty()) messages.expect(refusal, ui::vbInformation, QStringLiteral("MESSAGE"));
        press(Qt::Key_Return);
        VERIFY_MESSAGES(messages);
        QVERIFY(f.grid().txtEntry()->isVisible());
        if (!refusal.isEmpty()) {
            QCOMPARE(f.grid().txtEntry()->text(), typed);
            QCOMPARE(where(f), QStringLiteral("1,5"));
            QCOMPARE(f.lines().cellText(1, 5), QStringLiteral("21"));
        } else {
            QCOMPARE(f.grid().flexMSEntry()->TextMatrix(1, 5), shown);
            QCOMPARE(f.lines().line(1).issued, std::optional<double>(shown.toDouble()));
            if (!amount.isEmpty()) QCOMPARE(f.grid().flexMSEntry()->TextMatrix(1, 7), amount);
            QCOMPARE(where(f), QStringLiteral("2,1"));
        }
    }

    // Space on the grid is the double-click (the discount toggle), not the
    // editor; a scroll hides the editor and stores nothing.
    void spaceAndScroll() {
        NurseRequestForm& f = focused(true);
        editAt(f, 1, 5);
        f.grid().txtEntry()->selectAll();
        type(QStringLiteral("7"));
        f.grid().flexMSEntry()->verticalScrollBar()->setValue(1);
        f.grid().flexMSEntry()->horizontalScrollBar()->setValue(2);
        settle();
        QVERIFY(!f.grid().txtEntry()->isVisible());
        QCOMPARE(f.lines().cellText(1, 5), QStringLiteral("21"));
        QCOMPARE(f.lines().cellText(1, 4), QStringLiteral("21"));
        f.grid().flexMSEntry()->setFocus();
        f.grid().hideEditor(false);
        settle();
        press(Qt::Key_Space);
        QVERIFY(!f.grid().txtEntry()->isVisible());
        press(Qt::Key_A);
        QVERIFY(f.grid().txtEntry()->isVisible());
    }

    // ---- Buttons.

    // Entering a cell enables the save buttons while the lines may be
    // saved; the grid's focus handling follows the lines, and on the
    // in-patient screen with bar-code checking the current line's scan too.
    void saveButtons_data() {
        QTest::addColumn<bool>("inPatient");
        QTest::addColumn<bool>("barCode");
        QTest::addColumn<bool>("enabled");  // on the cancelled line that was never scanned
        QTest::newRow("in") << true << false << true;
        QTest::newRow("out") << false << false << true;
        QTest::newRow("in, bar codes") << true << true << false;
        QTest::newRow("out, bar codes") << false << true << true;
    }
    void saveButtons() {
        QFETCH(bool, inPatient);
        QFETCH(bool, barCode);
        QFETCH(bool, enabled);
        gCheckBarCode = barCode;
        NurseRequestForm& f = focused(inPatient);
        QPushButton* save = f.shell().cmdSave;
        QPushButton* printSave = f.shell().cmdPrintSave;
        if (!barCode) {
            // Loaded complete, disabled until a cell is entered.
            editAt(f, 1, 3);
            QVERIFY(save->isEnabled() && printSave->isEnabled());
        }
        // Line 1 cancelled and not scanned, line 2 scanned.
        f.lines().line(1).state = LineState::Cancelled;
        f.lines().line(2).scanFlag = QStringLiteral("1");
        f.refreshLines();
        QVERIFY(f.CanSave());
        editAt(f, 2, 1);
        press(Qt::Key_Up);
        QCOMPARE(f.grid().Row(), 1);
        QCOMPARE(save->isEnabled(), enabled);
        QCOMPARE(printSave->isEnabled(), enabled);
        // An incomplete line: the focus handling disables them.
        f.lines().line(1).state = LineState::Open;
        f.lines().line(1).issued = 0;
        f.refreshLines();
        editAt(f, 2, 1);
        press(Qt::Key_Up);
        QVERIFY(!save->isEnabled());
    }

    // ---- Closing.

    void exitAndCancelledForm_data() {
        QTest::addColumn<bool>("inPatient");
        QTest::newRow("in-patient") << true;
        QTest::newRow("out-patient") << false;
    }
    void exitAndCancelledForm() {
        QFETCH(bool, inPatient);
        NurseRequestForm& f = focused(inPatient);
        QVERIFY(!f.CancelledForm);
        // Exit answered No: the screen stays, cancelled.
        Messages messages;
        messages.expect(kUnsaved, ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2, ui::programTitle(), ui::vbNo);
        f.shell().cmdClose->click();
        settle();
        VERIFY_MESSAGES(messages);
        QVERIFY(f.isLoaded());
        QVERIFY(f.CancelledForm);
        // Esc is Exit; answered Yes the screen closes.
        messages.expect(kUnsaved, ui::vbYes);
        press(Qt::Key_Escape);
        VERIFY_MESSAGES(messages);
        QVERIFY(!f.isLoaded());
        QVERIFY(f.CancelledForm);

        // Opened again and closed by the close box: still the answer of the
        // last Exit.
        focused(inPatient);
        messages.expect(kUnsaved, ui::vbYes);
        f.window()->close();
        settle();
        VERIFY_MESSAGES(messages);
        QVERIFY(!f.isLoaded());
        QVERIFY(f.CancelledForm);

        // Nothing unsaved to ask about: a line settled by a save, or a
        // generic request still to be replaced.
        focused(inPatient).entrySaved = true;
        f.shell().cmdClose->click();
        settle();
        QVERIFY(!f.isLoaded());
        VERIFY_MESSAGES(messages);
    }

    void noQuestionWhileAGenericWaits() {
        addGeneric();
        NurseRequestForm& f = focused(true);
        QVERIFY(!f.CanSave());
        Messages messages;
        f.shell().cmdClose->click();
        settle();
        VERIFY_MESSAGES(messages);
        QVERIFY(!f.isLoaded());
    }

    // ---- The doctor look-up.

    void doctorLookUp_data() {
        QTest::addColumn<bool>("inPatient");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("picked");  // "-": the picker is not shown; "": closed without a choice
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");  // header label 3
        QTest::newRow("found as typed, any case") << true << "d2"
                                                  << "-"
                                                  << ""
                                                  << "D2"
                                                  << " DR. Cristina R. Yap";
        QTest::newRow("picked in the list") << false << "Y"
                                            << "D2"
                                            << ""
                                            << "D2"
                                            << " DR. Cristina R. Yap";
        QTest::newRow("nothing picked") << true << "ZZ"
                                        << ""
                                        << ""
                                        << "ZZ"
                                        << " Dr. Alfredo M. Lim";
        QTest::newRow("a picked code not found") << true << "ZZ"
                                                 << "ZZ9"
                                                 << "Doctor's code is not found."
                                                 << "ZZ"
                                                 << " Dr. Alfredo M. Lim";
    }
    void doctorLookUp() {
        QFETCH(bool, inPatient);
        QFETCH(QString, typed);
        QFETCH(QString, picked);
        QFETCH(QString, message);
        QFETCH(QString, code);
        QFETCH(QString, name);
        NurseRequestForm& f = focused(inPatient);
        QLineEdit* box = f.controls().txtDocCode;
        box->setFocus();
        box->setText(typed);
        settle();
        Modals modals;
        QString searched;
        if (picked != QLatin1String("-"))
            modals.on(QStringLiteral("frmDoctorList"), [&](ui::Form& list) {
                searched = list.control<QLineEdit>(QStringLiteral("txtSearch"))->text();
                static_cast<PickListDialog&>(list).Chosen = picked;
                list.Unload();
            });
        Messages messages;
        if (!message.isEmpty()) messages.expect(message, ui::vbExclamation, ui::programTitle());
        press(Qt::Key_Return);
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        if (picked != QLatin1String("-")) QCOMPARE(searched, typed);
        QCOMPARE(box->text(), code);
        QCOMPARE(header(f, 3), name);
        // A doctor found gives the grid the focus; otherwise the code box
        // keeps it (the window's focus: a list shown over it took the
        // application's).
        QCOMPARE(f.window()->focusWidget()->objectName(), code.startsWith(QLatin1Char('D'))
                                                              ? QStringLiteral("flexMSEntry")
                                                              : QStringLiteral("txtDocCode"));
    }

    // ---- Other events.

    // The tool tip gives the current line's remarks wherever the pointer is.
    void remarksToolTip() {
        NurseRequestForm& f = focused(false);
        editAt(f, 2, 1);
        ui::FlexGrid* g = f.grid().flexMSEntry();
        QTest::mouseMove(g->viewport(), g->visualRect(g->model()->index(0, 2)).center());
        settle();
        QCOMPARE(g->toolTip(), QStringLiteral("REMARKS: Rem R4"));
    }

    void postedMedicines_data() {
        QTest::addColumn<bool>("inPatient");
        QTest::newRow("in-patient") << true;
        QTest::newRow("out-patient") << false;
    }
    void postedMedicines() {
        QFETCH(bool, inPatient);
        NurseRequestForm& f = focused(inPatient);
        Modals modals;
        QString given;
        modals.on(inPatient ? QStringLiteral("frmListPosted") : QStringLiteral("frmListPostedOP"),
                  [&](ui::Form& l) {
                      given = inPatient ? frmListPosted::instance().IDNum : frmListPostedOP::instance().IDNum;
                      l.Unload();
                  });
        f.shell().cmdPosted->click();
        settle();
        VERIFY_MODALS(modals);
        QCOMPARE(given, inPatient ? kAdmission : kVisit);
        QVERIFY(f.isLoaded());
    }

    // The drug profile names this patient, each header label without its
    // leading blank, and prints this patient's age and sex; the room as every
    // slip prints it, not the box's station with the room.
    void drugProfile() {
        frmCommEntry& f = static_cast<frmCommEntry&>(focused(true));
        const auto before = frmView::PostedListAgeSex;
        Modals modals;
        QStringList given;
        modals.on(QStringLiteral("frmView"), [&](ui::Form& v) {
            const frmView& view = frmView::instance();
            const auto ageSex = frmView::PostedListAgeSex();
            given << QString::number(view.WhatReport) << view.PatientName << view.Doctor << view.AdmNum
                  << view.Room << view.HospNum << view.Station << ageSex.first << ageSex.second;
            v.Unload();
        });
        f.controls().cmdDrugProfile->click();
        settle();
        VERIFY_MODALS(modals);
        QCOMPARE(given, (QStringList{"16", "Dela Cruz, Juan Santos", "Dr. Alfredo M. Lim", "26000001",
                                     "201 - Semi-Private", "H1", "2W - 2nd Floor West Wing", "67", "M"}));
        QVERIFY(!frmView::PostedListAgeSex == !before);
    }

    void clearAllAndInactiveDrugs() {
        NurseRequestForm& f = focused(true);
        c().execute(QStringLiteral("UPDATE Inventory.tbInvMaster SET Status = 1 WHERE ItemID = 'PNSS1L'"));
        QCOMPARE(f.InactiveDrugs(), 2);
        f.ClearAll();
        QCOMPARE(header(f, 7), QString());
        QCOMPARE(column(f, 0), (QStringList{"1", "2"}));
        QCOMPARE(column(f, 1), (QStringList{"", ""}));
        QVERIFY(!f.shell().cmdSave->isEnabled());
        QVERIFY(!f.grid().txtEntry()->isVisible());
        QCOMPARE(f.InactiveDrugs(), 0);
    }

    // The out-patient price switch of the in-patient screen reprices the
    // issued quantities and shows the new total.
    void outPatientPriceSwitch() {
        frmCommEntry& f = static_cast<frmCommEntry&>(focused(true));
        f.lines().line(1).issued = 4;
        f.refreshLines();
        f.controls().chkOPPrice->click();
        QCOMPARE(column(f, 7), (QStringList{"47.00", "15.00"}));
        QCOMPARE(header(f, 6), QStringLiteral(" 62.00"));
        f.controls().chkOPPrice->click();
        QCOMPARE(column(f, 7).first(), QStringLiteral("50.00"));
    }

    // ---- Opened by name, as the main window opens them.

    void openedByName() {
        registerScreens();
        startSession();
        Modals modals;
        QStringList seen;
        modals.on(QStringLiteral("frmCommEntry"), [&](ui::Form& f) {
            const frmCommEntry& s = frmCommEntry::instance();
            seen << s.RequestedStationID + QLatin1Char('|') + s.PatientID
                 << QString::number(s.lines().lineCount());
            f.Unload();  // the close box: nothing unsaved asked, CancelledForm untouched
        });
        modals.on(QStringLiteral("frmCommEntryOP"), [&](ui::Form& f) {
            const frmCommEntryOP& s = frmCommEntryOP::instance();
            seen << s.StationName + QLatin1Char('|') + s.RequestedStationID + QLatin1Char('|') + s.PatientID;
            static_cast<frmCommEntryOP&>(f).entrySaved = true;
            click(f, QStringLiteral("cmdClose"));
        });
        Messages messages;
        messages.expect(kUnsaved, ui::vbYes);
        const QVariantMap in = ui::openScreen(QStringLiteral("frmCommEntry"),
                                              {{"RequestedStationID", "2W"}, {"PatientID", kAdmission}});
        const QVariantMap out = ui::openScreen(
            QStringLiteral("frmCommEntryOP"),
            {{"StationName", "Emergency Room"}, {"RequestedStationID", "ER"}, {"PatientID", kVisit}});
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        QCOMPARE(seen, (QStringList{"2W|26000001", "2", "Emergency Room|ER|26000001B"}));
        QCOMPARE(in.value(QStringLiteral("CancelledForm")), QVariant(false));
        QCOMPARE(out.value(QStringLiteral("CancelledForm")), QVariant(true));
    }

    // The demo hospital: a double-click on the senior citizen with the
    // executive package opens his requests, priced and marked.
    void demoHospitalDoubleClick() {
        tdb->reset();
        tdb->loadDemo();
        QVERIFY(LoadHospitalInfo());
        LoadPharmaSettings();
        registerScreens();
        startSession();
        gFirstActivate = true;
        frmPharma& w = mainwindowfixture::openMainWindow();
        auto* tree = w.control<QTreeWidget>(QStringLiteral("treCategory"));
        tree->setCurrentItem(w.node(QStringLiteral("_1.1")));
        settle();
        ui::FlexGrid* list = w.control<ui::FlexGrid>(QStringLiteral("flexMSHList"));
        int row = 0;
        for (int r = 1; r < list->Rows(); ++r)
            if (list->TextMatrix(r, 1) == QLatin1String("26001001") &&
                list->TextMatrix(r, 5) == QLatin1String("2W"))
                row = r;
        QVERIFY(row > 0);
        list->setRow(row);

        Modals modals;
        QStringList codes, numbers, amounts;
        QString total, package;
        bool senior = false, nonMedicare = false, fixedRed = false;
        modals.on(QStringLiteral("frmCommEntry"), [&](ui::Form& f) {
            frmCommEntry& s = frmCommEntry::instance();
            codes = column(s, 1);
            numbers = column(s, 0);
            amounts = column(s, 7);
            total = header(s, 6);
            package = s.controls().lblExecPackage->text();
            senior = s.controls().chkSenior->isChecked();
            ui::FlexGrid* g = s.grid().flexMSEntry();
            nonMedicare =
                g->CellBackColor(codes.indexOf(QStringLiteral("ASCO500")) + 1, 1) == ui::OleColor(0xC0E0FF);
            fixedRed = g->CellForeColor(codes.indexOf(QStringLiteral("PNSS1L")) + 1, 2) == ui::OleColor(0xFF);
            click(f, QStringLiteral("cmdClose"));
        });
        Messages messages;
        messages.expect(frmCommEntry::kPatientsMed, ui::vbInformation, QStringLiteral("Message"));
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                           list->visualRect(list->model()->index(row - 1, 1)).center());
        settle();
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        // The item taken off the catalogue is shown too, to be changed or
        // cancelled, without an amount.
        QCOMPARE(codes, (QStringList{"AMOX500", "SALB25", "1010", "PNSS1L", "ASCO500", "VITB1X"}));
        QCOMPARE(numbers, (QStringList{"1", "2", "3+", "4", "5", "6"}));
        QCOMPARE(amounts, (QStringList{"262.50", "76.00", "", "190.00", "30.00", ""}));
        QCOMPARE(total, QStringLiteral(" 558.50"));
        QCOMPARE(package, QStringLiteral("Executive Check-Up Package A"));
        QVERIFY(senior);
        QVERIFY(nonMedicare);
        QVERIFY(fixedRed);
        // Left with Exit: the list is not reloaded.
        QVERIFY(!gRequestBusy);
        delete &w;
        gMainWindow = nullptr;
    }
};

PHARMACY_TEST_MAIN(TestRequestScreen)
#include "tst_requestscreen.moc"
