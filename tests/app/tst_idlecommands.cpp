// Every entry screen with nothing to work on, on the demo hospital: opened
// from the menu with no patient, with a patient who has nothing waiting, or
// on a receipt with nothing taken yet.  Each command that would act on the
// lines or post them either stands disabled (and entering the grid does not
// enable it) or, clicked, says in one message why nothing was done; nothing
// is posted or printed and the screen stays open.

#include <QPushButton>
#include <QTest>

#include "app/Program.h"
#include "core/frmLogOff.h"
#include "core/mdlMain.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Screens.h"
#include "posting/EntryShellRules.h"
#include "posting/SaveChecks.h"
#include "records/DispensingPrints.h"
#include "requests/RequestActions.h"
#include "tests/support/DbTestCase.h"
#include "tests/support/KeyHands.h"
#include "tests/support/Libraries.h"
#include "tests/support/Printouts.h"
#include "tests/support/TestSupport.h"

using namespace testsupport;

namespace {

// The button stands disabled.
const QString kDisabled = QStringLiteral("(disabled)");

// How a screen is brought to having nothing to work on.
struct Opening {
    QVariantMap properties;  // what the opener hands over
    QString box;             // a number typed into this box, then Enter
    QString typed;
    QString client;  // the hospital's client code for this opening
    QString sql;     // run on the demo hospital first
};

}  // namespace

Q_DECLARE_METATYPE(Opening)

namespace {

Opening menu() {
    return {};
}

Opening found(const char* box, const char* typed) {
    return {{}, QLatin1String(box), QLatin1String(typed), {}, {}};
}

Opening patient(const QVariantMap& properties, const QString& client = {}, const QString& sql = {}) {
    return {properties, {}, {}, client, sql};
}

}  // namespace

class tst_idlecommands : public DbTestCase {
    Q_OBJECT

    void prepare() override { tdb->loadDemo(); }
    void started() override {
        registerAllScreens();
        connectLibraries(c());
        // Logged on: the cash sale stays open.
        frmLogOff::instance().Entered = true;
    }
    void finishing() override {
        ui::setModalHandler({});
        ui::setMsgBoxHandler({});
    }

private Q_SLOTS:
    // Screens x buttons.
    void commandWithNothingToDo_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<Opening>("opening");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("expected");  // the message, or kDisabled
        const auto row = [](const QString& screen, const char* state, const Opening& opening,
                            const QStringList& buttons, const QString& expected) {
            for (const QString& b : buttons)
                QTest::addRow("%s, %s: %s", qPrintable(screen), state, qPrintable(b))
                    << screen << opening << b << expected;
        };
        const QStringList saveButtons{"cmdSave", "cmdPrintSave", "cmdClearRow"};
        // In-patient and out-patient charges: no patient, then a patient
        // found whose slip has no line yet.
        row("frmEntry", "no patient", menu(), saveButtons, kDisabled);
        row("frmEntry", "no patient", menu(), {"cmdPrintBarCode"}, posting::kNothingToPost);
        row("frmEntry", "patient found", found("txtFind", "26001001"), saveButtons, kDisabled);
        row("frmEntry", "patient found", found("txtFind", "26001001"), {"cmdPrintBarCode"},
            posting::kNothingToPost);
        row("frmEntryOP", "no patient", menu(), saveButtons, kDisabled);
        row("frmEntryOP", "visit found", found("txtHospNum", "26002001B"), saveButtons, kDisabled);

        // The request screens, for a patient the station has no request of
        // (another workstation served them before the screen opened).
        const Opening ward =
            patient({{"PatientID", "26001001"}, {"RequestedStationID", "ICU"}});
        row("frmCommEntry", "nothing requested", ward, {"cmdSave", "cmdPrintSave", "cmdCancel"}, kDisabled);
        row("frmCommEntry", "nothing requested", ward, {"cmdDelay"}, posting::kEmptyLine);
        row("frmCommEntry", "nothing requested", ward, {"cmdPrintBarCode"}, posting::kNothingToPost);
        const QVariantMap visit{{"PatientID", "26002001B"}, {"RequestedStationID", "2W"}, {"StationName", "2W"}};
        row("frmCommEntryOP", "nothing requested", patient(visit), {"cmdSave", "cmdPrintSave", "cmdCancel"},
            kDisabled);
        row("frmCommEntryOP", "nothing requested", patient(visit), {"cmdDelay"}, posting::kEmptyLine);
        // Client QJ's Print/Save, and its prescription of what was served
        // today.
        row("frmCommEntryOP", "nothing requested (QJ)", patient(visit, "QJ"), {"cmdPrintPresSave"},
            posting::kNoLineToPost);
        row("frmCommEntryOP", "nothing requested (QJ)", patient(visit, "QJ"), {"cmdPrintPrescription"},
            records::kNoPrescription);

        // Take-home medicines of an admission that has none.
        const Opening home = patient({{"PatientID", "26001005"}, {"RequestedStationID", "ICU"}}, "QJ");
        row("frmCommEntryPres", "no take-home line", home, {"cmdSave", "cmdPinrtPresSave", "cmdCancel"}, kDisabled);
        row("frmCommEntryPres", "no take-home line", home, {"cmdPrintPrescription"}, records::kNoPrescription);

        // Unit dose: every order of the patient stopped by the ward, which
        // leaves the grid open on one empty line.
        const Opening stopped =
            patient({{"PatientID", "26001021"}}, {},
                    "UPDATE Station.tbNurseUnitDose SET RecordStatus = 'R' WHERE IdNum = '26001021'");
        row("frmUDEntry", "every order stopped", stopped,
            {"cmdSave", "cmdPrintSave", "cmdCancel", "cmdDiscontinue"}, kDisabled);

        // Returns and corrections, with no patient and with one found.
        row("frmReturn", "no patient", menu(), saveButtons, kDisabled);
        row("frmReturn", "patient found", found("txtFind", "26001001"), saveButtons, kDisabled);
        row("frmReturnOP", "no patient", menu(), saveButtons, kDisabled);

        // The counter assessment with no line, the cash sale of a patient
        // with nothing transcribed, and the receipts taken back or replaced
        // before any line was.
        row("frmCashEntry", "no line", menu(), {"cmdClearRow"}, kDisabled);
        row("frmCashEntry", "no line", menu(), {"cmdSave", "cmdPrintSave", "cmdPrintPreview"},
            QStringLiteral("You have no entries yet."));
        const Opening nothingTranscribed = patient({{"IDNum", "26001005"}, {"RoomID", "ICU"}});
        row("frmEntryCash", "nothing transcribed", nothingTranscribed, {"cmdPrintSave", "cmdDiscount"}, kDisabled);
        row("frmReturnCash", "receipt found", found("txtORNumber", "PH00004504"), {"cmdSave", "cmdPrintSave"},
            kDisabled);
        row("frmCashReplace", "receipt found", found("txtORNumber", "PH00004503"), saveButtons, kDisabled);

        // Employee and company medicines with no patient.
        row("frmEmployee", "no employee", menu(), saveButtons, kDisabled);
        row("frmEntryMarkup", "no patient", menu(), saveButtons, kDisabled);
        row("frmEntryOPMarkUp", "no patient", menu(), saveButtons, kDisabled);
    }
    void commandWithNothingToDo() {
        QFETCH(QString, screen);
        QFETCH(Opening, opening);
        QFETCH(QString, button);
        QFETCH(QString, expected);
        if (!opening.sql.isEmpty()) tdb->owner().execute(opening.sql);
        if (!opening.client.isEmpty()) mdlMain::gClientName = opening.client;

        // Messages and windows on the way are answered as changing nothing;
        // only the click is checked for what it says.
        bool clicking = false;
        QStringList said;
        QStringList problems;
        ui::setMsgBoxHandler([&](const ui::MsgBoxCall& call) {
            if (clicking) said << call.prompt;
            if (call.prompt == posting::kUnsavedEntryPrompt) return int(ui::vbYes);
            return int(call.buttons() == ui::vbOKOnly  ? ui::vbOK
                       : call.buttons() == ui::vbYesNo ? ui::vbNo
                                                       : ui::vbCancel);
        });
        bool seen = false;
        const qsizetype printed = spooledPdfs(tdb->spoolFolder()).size();
        ui::setModalHandler([&](ui::Form& form) {
            if (form.formName() != screen || seen) {
                if (clicking) said << form.formName();
                form.Unload(ui::vbFormCode);
                if (form.isLoaded()) form.Hide();
                return;
            }
            seen = true;
            QWidget* w = form.window();
            settle();
            if (!opening.box.isEmpty()) {
                typeInto(form, opening.box, opening.typed);
                pressKey(form, opening.box, Qt::Key_Return);
                settle();
            }
            auto* b = form.control<QPushButton>(button);
            auto* grid = w->findChild<ui::FlexGrid*>(QStringLiteral("flexMSEntry"));
            if (!b || !b->isVisible()) {
                problems << button + QStringLiteral(" is not shown");
            } else if (expected == kDisabled) {
                if (b->isEnabled()) problems << button + QStringLiteral(" is enabled");
                // Entering the grid's first line does not enable it.
                if (grid && grid->isEnabled() && grid->Rows() > 1) {
                    grid->setFocus();
                    grid->setRow(1);
                    grid->setCol(1);
                    settle();
                    if (b->isEnabled()) problems << button + QStringLiteral(" is enabled on the grid's first line");
                }
            } else if (!b->isEnabled()) {
                problems << button + QStringLiteral(" is disabled");
            } else {
                clicking = true;
                b->click();
                settle();
                clicking = false;
                if (said != QStringList{expected})
                    problems << button + QStringLiteral(" said: ") + said.join(QStringLiteral(" / "));
                if (!form.isLoaded()) problems << button + QStringLiteral(" closed the screen");
            }
            if (form.isLoaded()) form.Unload(ui::vbFormCode);
            if (form.isLoaded()) form.Hide();
        });
        ui::openScreen(screen, opening.properties);
        QVERIFY2(seen, qPrintable(screen + QStringLiteral(" did not open")));
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
        QCOMPARE(spooledPdfs(tdb->spoolFolder()).size(), printed);
    }
};

PHARMACY_TEST_MAIN(tst_idlecommands)
#include "tst_idlecommands.moc"
