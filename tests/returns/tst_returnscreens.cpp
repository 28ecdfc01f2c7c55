// The return screens as a pharmacist uses them: the patient look-ups with
// their billing-state checks and the supervisor's override, picking lines
// from what was issued, the quantities they take, the save's refusals and
// rows, and the printed credit memo and adjustment slip.

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "core/PrintStaging.h"
#include "core/mdlMain.h"
#include "platform/libraries/DocumentCounters.h"
#include "platform/libraries/DrugCatalog.h"
#include "platform/libraries/InPatientRecord.h"
#include "platform/ui/AccessKeys.h"
#include "platform/ui/FlexGrid.h"
#include "posting/ChargeSlipPosting.h"
#include "returns/frmReturn.h"
#include "returns/frmReturnOP.h"
#include "tests/returns/ReturnDriver.h"
#include "tests/returns/ReturnFixture.h"
#include "tests/support/DbTestCase.h"
#include "tests/support/HeldFolder.h"

using namespace testsupport;
using namespace returnfixture;
using returns::ReturnForm;
using namespace returndriver;

namespace {

// Both screens are expected to show this text from their look-ups: for 26000103 on the in-patient
// screen and 26000203B on the out-patient one. The discharged or company patients whose account
// was reopened, 26000102 and 26000202B, load without it.
const QString kNotOpen = QStringLiteral(
    "The Patient's account is not open for Late Charges. Kindly coordinate with the KEMB Section!");
// The in-patient screen reaches this text only after the supervisor prompt was given up. The
// out-patient screen shows it at once for 26000204B, with no prompt registered. The double space
// is part of the expected text.
const QString kBillClosed = QStringLiteral("Patient bill is closed.  You are not allowed to enter charges.");
const QString kNotSaved = QStringLiteral("Not successfully saved. pls check the encoded data.");
// Besides being an expected text, this constant and the two below select the box title, the style
// and the focus to expect in saveRefusals(), so a row there must use the constant and not a
// reworded copy.
const QString kRemarks = QStringLiteral("Please enter reason/remarks for returning the Medicine(s).");
const QString kDoctor = QStringLiteral("pls add requesting doctor..");
// Belongs to the out-patient screen. A zero-value line on the in-patient screen is refused with
// "Pls. correct the invalid row." instead.
const QString kZeroValue =
    QStringLiteral("Please check the quantity or amount of the entered items. Some entries have zero value!");

}  // namespace

// Qt Test runs the private slots as tests and feeds each one from the slot of the same name ending
// in _data, when there is one. Within a test, the expected boxes and the hands for modal forms are
// registered before the action that opens them, because those windows open while the triggering
// call is still running. The VERIFY_ macros then settle the account.
class TestReturnScreens : public DbTestCase {
    Q_OBJECT

    QString spool() { return tdb->spoolFolder(); }

    // Counts the lines stored under a document number, so a test can tell a refused save (0) from
    // a posted one (1) without reading the fields.
    int documentRows(const QString& number) { return documentLines(c(), number).recordCount(); }

    // Patient 26000101 on the in-patient screen with line 1 picked from
    // slip S1 (amoxicillin) and its quantity set to `quantity`.
    ReturnForm& inPatientWithALine(Messages& messages, Modals& modals, const QString& quantity,
                                   qint16 mode = 1) {
        // The steps build on each other: the entry box is disabled until a patient is loaded, and
        // a quantity can be typed only once a line was picked. The final Return takes the quantity
        // into the line, which leaves the cursor ready on the next row. In mode 2 the same steps
        // give an adjustment entry.
        ReturnForm& f = open(true, mode);
        lookUp(f, QStringLiteral("26000101"));
        pickIssued(modals, QStringLiteral("AMOX"), QStringLiteral("S1"));
        typeInEditor(f, quantity);
        press(Qt::Key_Return);
        // The lambda gives the check a void function of its own. This helper returns a reference,
        // while checks in the style of Qt Test leave with a bare return on failure. The form is
        // returned to the caller either way.
        [&] { VERIFY_MESSAGES(messages); }();
        return f;
    }

    // Goes through the Find Name button instead of filling the name label, so the code is really
    // looked up and the focus and buttons change as they would for the pharmacist.
    void receiver(ReturnForm& f, const QString& code) {
        box(f, "txtIssued")->setText(code);
        button(f, "cmdIssued")->click();
        settle();
    }

protected:
    // The rows are in place before any screen opens. The supervisor is added through the owner's
    // connection, while the patients and the settings go in through c().
    void prepare() override {
        load(c());
        addSupervisor(tdb->owner());
        // Employee 1001 gets both rights, because the tests open the screens in mode 1 for returns
        // as well as mode 2 for corrections.
        insert(c(), row(QStringLiteral("Inventory.tbPharmaUserSettings"),
                        {{"EmployeeID", "1001"}, {"canReturned", 1}, {"canCorrection", 1}}));
    }
    // The spool has to be empty at the start: printSave() and printSaveOfARefusedEntry() compare
    // the exact number of PDF files in it, so one left by an earlier test would spoil the count.
    void started() override {
        startSession(c());
        clearSpool(spool());
    }

private Q_SLOTS:
    // ---- The in-patient look-up.

    void inPatientLookUp_data() {
        // Two columns steer the test. An empty prompt means that no password form is given hands,
        // and an empty loaded means that the screen must end up without a patient.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("prompt");   // hands for the supervisor prompt: "", "sign in", "give up"
        QTest::addColumn<QString>("message");  // empty: none
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("loaded");  // the admission shown afterwards; empty: none
        const QString none;
        const QString program = ui::programTitle();
        const QString msg = QStringLiteral("MESSAGE");
        QTest::newRow("open") << "26000101" << none << none << none << "26000101";
        // The dash is dropped before the search: 26-000101 finds the same admission as 26000101.
        QTest::newRow("typed with a dash") << "26-000101" << none << none << none << "26000101";
        QTest::newRow("not found") << "26009999" << none << "Patient number not found!" << program << none;
        QTest::newRow("discharged, reopened") << "26000102" << none << none << none << "26000102";
        QTest::newRow("discharged, not open") << "26000103" << none << kNotOpen << msg << none;
        QTest::newRow("bill closed today")
            << "26000104" << none
            << "Patient's bill has been closed today.  Please verify with Billing section." << msg << none;
        // The same admission, 26000105, is used in this row and in the give-up row, so the
        // supervisor's answer alone decides between a loaded patient and the closed-bill message.
        QTest::newRow("billed, supervisor approves") << "26000105"
                                                     << "sign in" << none << none << "26000105";
        QTest::newRow("billed, supervisor gives up") << "26000105"
                                                     << "give up" << kBillClosed << msg << none;
        // One approval carries a patient who is both billed and cleared past both states. Cleared
        // without billed, as 26000106 in the next row, is refused with no prompt at all.
        QTest::newRow("billed and cleared, supervisor approves") << "26000107"
                                                                 << "sign in" << none << none << "26000107";
        QTest::newRow("cleared") << "26000106" << none
                                 << "The Patient is already cleared.  Please verify with Billing section."
                                 << msg << none;
        // Empty input and input without a usable number are dropped in silence: no box, and no
        // patient loaded.
        QTest::newRow("nothing typed") << "" << none << none << none << none;
        QTest::newRow("nothing like a number") << "X1" << none << none << none << none;
    }
    void inPatientLookUp() {
        QFETCH(QString, typed);
        QFETCH(QString, prompt);
        QFETCH(QString, message);
        QFETCH(QString, title);
        QFETCH(QString, loaded);
        Messages messages;
        Modals modals;
        // Registered before the look-up because the box appears inside that call and must be
        // answered there.
        if (!message.isEmpty()) messages.expect(message, ui::vbInformation, title);
        // Hands are registered only for the rows that expect the prompt. The casts give both
        // branches of the conditional one type.
        if (!prompt.isEmpty())
            modals.on(QStringLiteral("frmDeletePassword"), prompt == QLatin1String("sign in")
                                                               ? Modals::Hands(supervisorSignsIn)
                                                               : Modals::Hands(supervisorGivesUp));
        ReturnForm& f = open(true);
        lookUp(f, typed);
        VERIFY_MESSAGES(messages);
        VERIFY_MODALS(modals);
        // The labels show their values with a leading space, hence the Trim. The fixture's
        // hospital number is the admission with "H-" in front, so 26000101 must read H-26000101,
        // and a refused look-up must leave the label blank.
        QCOMPARE(vb::Trim(label(f, 0)), loaded.isEmpty() ? QString() : QStringLiteral("H-") + loaded);
        // The entry box follows the patient: enabled exactly when one was loaded, so no line can
        // be typed without an owner.
        QCOMPARE(f.grid().flexMSEntry()->isEnabled(), !loaded.isEmpty());
        // The checks below describe a loaded screen and hold for no refused row.
        if (loaded.isEmpty()) return;
        QCOMPARE(box(f, "txtFind")->text(), QLatin1Char(' ') + loaded);
        // The number shown is a preview of the next credit memo and not yet claimed.
        // aNumberTakenElsewhereIsTold() shows that the save can end up with a later one.
        QCOMPARE(label(f, 5), QStringLiteral(" CM000007"));
        // On this screen Find is switched off once a patient is loaded. The out-patient screen
        // leaves it enabled, as outPatientLookUp() checks.
        QVERIFY(!button(f, "cmdFind")->isEnabled());
        QCOMPARE(focusName(), QStringLiteral("txtEntry"));
        // Entry starts in the code column of the first line. Column 0, the charge slip, is filled
        // by the pick on this screen.
        QCOMPARE(f.grid().Row(), 1);
        QCOMPARE(f.grid().Col(), 1);
        // The remaining details are compared for one admission, enough to show that each value
        // lands in its own label. The doctor code comes with a leading space here, unlike on the
        // out-patient screen.
        if (loaded == QLatin1String("26000101")) {
            QCOMPARE(label(f, 1), QStringLiteral(" 2W - 2nd Floor West"));
            QCOMPARE(label(f, 2), QStringLiteral(" Cruz, Juan Santos"));
            QCOMPARE(label(f, 3), QStringLiteral(" Dr. Alfredo M. Lim"));
            QCOMPARE(label(f, 4), QStringLiteral(" 201 - Private"));
            QCOMPARE(label(f, 8), QStringLiteral(" M"));
            QCOMPARE(box(f, "txtDocCode")->text(), QStringLiteral(" D1"));
        }
    }

    // These rows have no prompt column: a closed bill on the out-patient screen is refused
    // outright.
    void outPatientLookUp_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("loaded");
        const QString none;
        // Qt Test checks each value against the type of its column, so the style goes in as a
        // plain int, as does the cast one in the last row.
        const int info = ui::vbInformation;
        QTest::newRow("own account") << "26000201B" << none << 0 << "26000201B";
        QTest::newRow("typed in small letters") << "26000201b" << none << 0 << "26000201B";
        // A typed number is completed to the out-patient form: 26-000201 loses its dash and gains
        // the B, giving 26000201B. A small b is raised to a capital in the row above.
        QTest::newRow("typed as a number") << "26-000201" << none << 0 << "26000201B";
        QTest::newRow("company, reopened") << "26000202B" << none << 0 << "26000202B";
        QTest::newRow("company, not open") << "26000203B" << kNotOpen << info << none;
        QTest::newRow("bill closed") << "26000204B" << kBillClosed << info << none;
        QTest::newRow("not found") << "26009999B" << QStringLiteral("Hospital Number not found.")
                                   << int(ui::vbExclamation) << none;
    }
    // The title is derived from the style: the not-found row is the one with an exclamation mark
    // and takes the program's title, while the refusals for billing state take MESSAGE.
    void outPatientLookUp() {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(int, style);
        QFETCH(QString, loaded);
        Messages messages;
        if (!message.isEmpty())
            messages.expect(message, style,
                            style == ui::vbExclamation ? ui::programTitle() : QStringLiteral("MESSAGE"));
        ReturnForm& f = open(false);
        lookUp(f, typed);
        VERIFY_MESSAGES(messages);
        QCOMPARE(vb::Trim(label(f, 0)), loaded.isEmpty() ? QString() : QStringLiteral("H-") + loaded);
        if (loaded.isEmpty()) {
            QVERIFY(!f.grid().flexMSEntry()->isEnabled());
            // The closed bill also empties the search box, which is checked for this patient
            // alone.
            if (typed == QLatin1String("26000204B")) QCOMPARE(box(f, "txtFind")->text(), QString());
            return;
        }
        QCOMPARE(box(f, "txtFind")->text(), QLatin1Char(' ') + loaded);
        // The same next number as on the in-patient screen, but in label 3 instead of label 5.
        // Both screens draw credit memos from one series.
        QCOMPARE(label(f, 3), QStringLiteral(" CM000007"));
        QVERIFY(button(f, "cmdFind")->isEnabled());
        if (loaded == QLatin1String("26000201B")) {
            QCOMPARE(label(f, 2), QStringLiteral(" Dr. Cristina Yap"));
            // The code stands without a leading space here, whereas the in-patient screen shows "
            // D1".
            QCOMPARE(box(f, "txtDocCode")->text(), QStringLiteral("D2"));
        }
    }

    // The mode picks both the caption and the number series: mode 1 gives returns under CM
    // numbers, mode 2 corrections under AS numbers. The choice of screen changes the caption but
    // not the series.
    void captionsAndNumbers_data() {
        QTest::addColumn<bool>("inPatient");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("number");
        QTest::newRow("in-patient returns") << true << 1 << "Post Returned Medicines ( IN-PATIENT )"
                                            << " CM000007";
        QTest::newRow("in-patient corrections") << true << 2 << "Adjust Posted Medicines ( IN-PATIENT )"
                                                << " AS000003";
        QTest::newRow("out-patient returns") << false << 1 << "Post Returned Medicines ( OUT-PATIENT )"
                                             << " CM000007";
        QTest::newRow("out-patient corrections") << false << 2 << "Adjust Posted Medicines ( OUT-PATIENT )"
                                                 << " AS000003";
    }
    // The caption and the disabled controls are checked before the look-up, when the screen has no
    // patient yet. The number is compared after it.
    void captionsAndNumbers() {
        QFETCH(bool, inPatient);
        QFETCH(int, mode);
        QFETCH(QString, caption);
        QFETCH(QString, number);
        ReturnForm& f = open(inPatient, qint16(mode));
        QCOMPARE(f.Caption(), caption);
        QVERIFY(!f.grid().flexMSEntry()->isEnabled());
        QVERIFY(!button(f, "cmdSave")->isEnabled());
        // The text beside the number reads Credit Memo in both modes, so it is the prefix, CM or
        // AS, that tells the two series apart.
        QCOMPARE(f.control<QLabel>(QStringLiteral("Label1(%1)").arg(inPatient ? 5 : 3))->text(),
                 QStringLiteral("Credit Memo"));
        lookUp(f, inPatient ? QStringLiteral("26000101") : QStringLiteral("26000201B"));
        QCOMPARE(label(f, inPatient ? 5 : 3), number);
    }

    // A refused look-up leaves the patient on screen the one every line is
    // taken back from.
    void refusedLookUpKeepsThePatientShown() {
        // Starts from a patient with a line already entered, so a look-up that wrongly replaced
        // the patient would have something to post against the wrong account.
        Messages messages;
        Modals modals;
        ReturnForm& f = inPatientWithALine(messages, modals, QStringLiteral("2"));
        messages.expect(kNotOpen, ui::vbInformation, QStringLiteral("MESSAGE"));
        lookUp(f, QStringLiteral("26000103"));
        VERIFY_MESSAGES(messages);
        QCOMPARE(box(f, "txtFind")->text(), QStringLiteral(" 26000101"));
        // The screen and the shared gPatient must agree. Checking the text box alone would miss a
        // refused patient left behind in the global.
        QCOMPARE(mdlMain::gPatient->AdmissionNumber, QStringLiteral("26000101"));
        QCOMPARE(cell(f, 1, 1), QStringLiteral("AMOX"));
        box(f, "txtRemarks")->setText(QStringLiteral("Expired"));
        button(f, "cmdSave")->click();
        settle();
        VERIFY_MESSAGES(messages);
        const db::Recordset rs = documentLines(c(), QStringLiteral("CM000007"));
        QCOMPARE(rs.recordCount(), 1);
        // The stored row is the real proof: both the admission and the hospital number have to be
        // those of the first patient, not of 26000103.
        QCOMPARE(rs.text("IdNum"), QStringLiteral("26000101"));
        QCOMPARE(rs.text("HospNum"), QStringLiteral("H-26000101"));
    }

    // A refusal that empties the details leaves nothing to save.
    void clearedPatientLeavesNothingToSave() {
        // The counterpart to the test above: the not-open refusal keeps patient and lines, while
        // the cleared refusal empties the screen. Both save buttons must then be off, since the
        // line typed before no longer has a patient.
        Messages messages;
        Modals modals;
        ReturnForm& f = inPatientWithALine(messages, modals, QStringLiteral("2"));
        messages.expect(
            QStringLiteral("The Patient is already cleared.  Please verify with Billing section."));
        lookUp(f, QStringLiteral("26000106"));
        VERIFY_MESSAGES(messages);
        QCOMPARE(label(f, 0), QString());
        QVERIFY(!f.grid().flexMSEntry()->isEnabled());
        QVERIFY(!button(f, "cmdSave")->isEnabled());
        QVERIFY(!button(f, "cmdPrintSave")->isEnabled());
    }

    // ---- Line entry.

    void inPatientLines() {
        Messages messages;
        Modals modals;
        // One long run through a single form, so each block depends on the lines the blocks before
        // it left behind.
        ReturnForm& f = open(true);
        lookUp(f, QStringLiteral("26000101"));
        QCOMPARE(focusName(), QStringLiteral("txtEntry"));
        // The list offers each slip's item with what is left of it.
        modals.on(QStringLiteral("frmIssuedList"), [](ui::Form& list) {
            // These checks run while the list is open. Each row is folded into code/slip=quantity
            // left, for example AMOX/S1=10.
            auto* rows = list.control<QTableWidget>(QStringLiteral("flexList"));
            QStringList offered;
            for (int r = 0; r < rows->rowCount(); ++r)
                offered << rows->item(r, 0)->text() + QLatin1Char('/') + rows->item(r, 1)->text() +
                               QLatin1Char('=') + rows->item(r, 3)->text();
            // AMOX is offered twice, 10 left on S1 and 3 on S2, so a code alone does not name a
            // row. That is why picks give the code and the slip together.
            QCOMPARE(offered, (QStringList{"AMOX/S1=10", "PARA/S1=4", "AMOX/S2=3"}));
            QCOMPARE(list.Caption(), QStringLiteral("Medicines Issued"));
            pickRow({QStringLiteral("AMOX"), QStringLiteral("S1")})(list);
        });
        press(Qt::Key_Return);
        VERIFY_MODALS(modals);
        // The whole issued quantity is proposed, at the amount charged.
        QCOMPARE(lineCells(f, 1),
                 (QStringList{"S1", "AMOX", "AMOXIL 500MG CAP", "10", "10", "125.00", "125.00"}));
        // The seven values of lineCells() leave out column 5, so it is compared by itself.
        QCOMPARE(cell(f, 1, 5), QStringLiteral("100"));
        QCOMPARE(label(f, 6), QStringLiteral(" 125.00"));
        // The cursor lands on the quantity, so the proposed 10 can be overtyped at once. Saving is
        // already possible with the proposal as it stands.
        QCOMPARE(f.grid().Col(), 4);
        QVERIFY(button(f, "cmdSave")->isEnabled());

        // Both ends of the range are tried against the 10 issued: 11 is too many and 0 is not
        // allowed. After each refusal the cell keeps its 10 and the cursor stays in column 4,
        // which is why the next quantity can be typed straight away.
        messages.expect(returns::kMoreThanIssued, ui::vbExclamation, ui::programTitle());
        typeInEditor(f, QStringLiteral("11"));
        press(Qt::Key_Return);
        messages.expect(returns::kZeroNotAllowed, ui::vbExclamation, ui::programTitle());
        typeInEditor(f, QStringLiteral("0"));
        press(Qt::Key_Return);
        VERIFY_MESSAGES(messages);
        QCOMPARE(cell(f, 1, 4), QStringLiteral("10"));
        QCOMPARE(f.grid().Col(), 4);
        // Parts of a unit are accepted. The price per unit is 125.00 / 10 = 12.50, so 1.5 comes to
        // 18.75, and the cursor then moves to the code of the next line.
        typeInEditor(f, QStringLiteral("1.5"));
        press(Qt::Key_Return);
        QCOMPARE(lineCells(f, 1),
                 (QStringList{"S1", "AMOX", "AMOXIL 500MG CAP", "10", "1.5", "18.75", "18.75"}));
        QCOMPARE(label(f, 6), QStringLiteral(" 18.75"));
        QCOMPARE(f.grid().Row(), 2);
        QCOMPARE(f.grid().Col(), 1);

        // The same item of the same slip again: refused, the code stays.
        messages.expect(QStringLiteral("Drug code is already in line 1."), ui::vbOKOnly, ui::programTitle());
        pickIssued(modals, QStringLiteral("AMOX"), QStringLiteral("S1"));
        VERIFY_MESSAGES(messages);
        // The line keeps the typed code but takes no slip, name or quantity, so it cannot be
        // mistaken for a complete one.
        QCOMPARE(lineCells(f, 2), (QStringList{"", "AMOX", "", "", "", "", ""}));
        QCOMPARE(focusName(), QStringLiteral("txtEntry"));
        // The code left alone is picked again from the list, never bound to
        // a slip of its own accord.
        pickIssued(modals, QStringLiteral("PARA"), QStringLiteral("S1"));
        VERIFY_MODALS(modals);
        QCOMPARE(lineCells(f, 2),
                 (QStringList{"S1", "PARA", "BIOGESIC 500MG TAB", "4", "4", "4.00", "4.00"}));
        // The four tablets cost 4.00, so half a tablet is 0.50, and the total becomes 18.75 + 0.50
        // = 19.25.
        typeInEditor(f, QStringLiteral("0.5"));
        press(Qt::Key_Return);
        QCOMPARE(cell(f, 2, 6), QStringLiteral("0.50"));
        QCOMPARE(label(f, 6), QStringLiteral(" 19.25"));

        // Cancel Request empties the line after the question.
        f.grid().flexMSEntry()->setRow(1);
        settle();
        // No is the default button, so an accidental Enter keeps the line. The test answers Yes.
        messages.expect(QStringLiteral("Are you sure to delete the request?"),
                        ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2, ui::programTitle(), ui::vbYes);
        button(f, "cmdClearRow")->click();
        settle();
        VERIFY_MESSAGES(messages);
        QCOMPARE(lineCells(f, 1), (QStringList{"", "", "", "", "", "", ""}));
        QCOMPARE(label(f, 6), QStringLiteral(" 0.50"));
    }

    // Here the slip is chosen first and narrows the list of items, whereas the in-patient list
    // covers all the patient's slips and fills the slip from the pick.
    void outPatientLines() {
        Messages messages;
        Modals modals;
        ReturnForm& f = open(false);
        lookUp(f, QStringLiteral("26000201B"));
        // Home goes back to the slip, which the picker fills.
        press(Qt::Key_Home);
        QCOMPARE(f.grid().Col(), 0);
        // Return in column 0 opens the slip list and Return in column 1 the item list, so hands
        // are registered for one list at a time, just before the key that opens it.
        modals.on(QStringLiteral("frmChargeSlipList"), pickRow({QStringLiteral("S3")}));
        press(Qt::Key_Return);
        QCOMPARE(cell(f, 1, 0), QStringLiteral("S3"));
        QCOMPARE(f.grid().Col(), 1);
        // A line with a slip only counts as blank: nothing to cancel.
        QVERIFY(!button(f, "cmdClearRow")->isEnabled());
        modals.on(QStringLiteral("frmIssuedList"), [](ui::Form& list) {
            // The slip's lines only, under the patient's name.
            QCOMPARE(list.control<QTableWidget>(QStringLiteral("flexList"))->rowCount(), 2);
            QCOMPARE(list.Caption(), QStringLiteral("Medicines Issued to Reyes, Ana Santos"));
            pickRow({QStringLiteral("SYR"), QStringLiteral("S3")})(list);
        });
        press(Qt::Key_Return);
        VERIFY_MODALS(modals);
        // The quantity is left to the pharmacist.
        QCOMPARE(lineCells(f, 1), (QStringList{"S3", "SYR", "SYRINGE 3CC", "2", "", "", ""}));
        QCOMPARE(f.grid().Col(), 4);
        // Zero raises no box on this screen, unlike the in-patient one. The line gets the amount
        // 0.00 and the cursor moves on, but saving stays switched off because no line has a value.
        typeInEditor(f, QStringLiteral("0"));
        press(Qt::Key_Return);
        VERIFY_MESSAGES(messages);
        QCOMPARE(cell(f, 1, 6), QStringLiteral("0.00"));
        QVERIFY(!button(f, "cmdSave")->isEnabled());
        QCOMPARE(f.grid().Row(), 2);
    }

    // Client QJ: every pick asks from which pharmacy the item comes, and the
    // choice stays the session's location.
    void clientQJChoosesThePharmacy() {
        // The client name is a global, so it is set before the form opens and before the first
        // pick.
        mdlMain::gClientName = QStringLiteral("QJ");
        Messages messages;
        Modals modals;
        ReturnForm& f = open(true);
        lookUp(f, QStringLiteral("26000101"));
        // One pick now opens two forms, the issued list and the pharmacy choice. Option1(1) sets
        // the location to 109 and Option1(0), used further down, sets it to 20.
        modals.on(QStringLiteral("frmListDrugs"), [](ui::Form& list) {
            click(list, QStringLiteral("Option1(1)"));
            click(list, QStringLiteral("Command1"));
        });
        pickIssued(modals, QStringLiteral("AMOX"), QStringLiteral("S1"));
        // The special pharmacy holds no amoxicillin: the pick fails quietly,
        // the code left in its cell.
        QCOMPARE(mdlMain::gLocationID, QStringLiteral("109"));
        QCOMPARE(lineCells(f, 1), (QStringList{"", "AMOX", "", "", "", "", ""}));
        QCOMPARE(focusName(), QStringLiteral("txtEntry"));
        // With the code still in its cell, Return opens the list again, so the retry needs hands
        // for both forms once more.
        modals.on(QStringLiteral("frmIssuedList"),
                  returnfixture::pickRow({QStringLiteral("AMOX"), QStringLiteral("S1")}));
        modals.on(QStringLiteral("frmListDrugs"), [](ui::Form& list) {
            click(list, QStringLiteral("Option1(0)"));
            click(list, QStringLiteral("Command1"));
        });
        press(Qt::Key_Return);
        VERIFY_MODALS(modals);
        // No message was registered, so this also proves that the failed first pick showed no box.
        VERIFY_MESSAGES(messages);
        // The second choice replaces the first in the shared session value, and the same item now
        // binds to its slip.
        QCOMPARE(mdlMain::gLocationID, QStringLiteral("20"));
        QCOMPARE(cell(f, 1, 0), QStringLiteral("S1"));
        QCOMPARE(cell(f, 1, 5), QStringLiteral("100"));
    }

    // ---- Saving.

    void saveRefusals_data() {
        // Each row spoils one thing in an entry that would otherwise save. An empty message marks
        // the rows in which the save must go through.
        QTest::addColumn<bool>("inPatient");
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("remarks");
        QTest::addColumn<QString>("doctor");
        QTest::addColumn<double>("quantity");  // of a second line, 0: none
        QTest::addColumn<QString>("message");
        QTest::newRow("no remarks") << true << ""
                                    << ""
                                    << " D1" << 0.0 << kRemarks;
        // On the in-patient screen client QIV may save without remarks. The out-patient row for
        // QIV below still expects the refusal.
        QTest::newRow("no remarks, client QIV") << true << "QIV"
                                                << ""
                                                << " D1" << 0.0 << "";
        // Two spaces count as remarks: the check refuses an empty box, not a blank-looking one.
        QTest::newRow("blank remarks") << true << ""
                                       << "  "
                                       << " D1" << 0.0 << "";
        QTest::newRow("no doctor") << true << ""
                                   << "Expired"
                                   << "" << 0.0 << kDoctor;
        QTest::newRow("an invalid line") << true << ""
                                         << "Expired"
                                         << " D1" << -1.0 << "Pls. correct the invalid row.";
        // Both the doctor and the remarks are missing, and only the doctor's message appears,
        // which fixes the order of the two checks on this screen.
        QTest::newRow("out-patient: no doctor before no remarks") << false << ""
                                                                  << ""
                                                                  << "" << 0.0 << kDoctor;
        QTest::newRow("out-patient, client QIV: no remarks") << false << "QIV"
                                                             << ""
                                                             << "D2" << 0.0 << kRemarks;
        QTest::newRow("out-patient: zero value") << false << ""
                                                 << "Expired"
                                                 << "D2" << -1.0 << kZeroValue;
    }
    void saveRefusals() {
        QFETCH(bool, inPatient);
        QFETCH(QString, client);
        QFETCH(QString, remarks);
        QFETCH(QString, doctor);
        QFETCH(double, quantity);
        QFETCH(QString, message);
        mdlMain::gClientName = client;
        Messages messages;
        Modals modals;
        ReturnForm& f = open(inPatient);
        lookUp(f, inPatient ? QStringLiteral("26000101") : QStringLiteral("26000201B"));
        // One complete line, and (quantity -1) a line of zero value.
        const QString slip = inPatient ? QStringLiteral("S1") : QStringLiteral("S3");
        // The lines are written straight into the form's line store. Typing could not produce the
        // zero-value line on the in-patient screen, since the editor refuses a zero there.
        returns::ReturnLine& l = f.lines().line(1);
        l.chargeSlip = slip;
        l.code = QStringLiteral("AMOX");
        l.qtyIssued = 6;
        l.quantity = 2;
        l.unitAmount = 12.5;
        l.amount = 25.0;
        if (quantity < 0) {
            // The quantity and amounts are not set, so this line has a code and a slip but no
            // value. It stands beside a valid line to show that one bad line stops the whole save.
            returns::ReturnLine& z = f.lines().line(2);
            z.chargeSlip = slip;
            z.code = QStringLiteral("PARA");
            z.qtyIssued = 4;
        }
        // The grid has not seen the direct changes, so it is told to show them before the cells
        // are compared.
        f.grid().refresh();
        box(f, "txtRemarks")->setText(remarks);
        // Set after the look-up, which fills in the patient's own doctor. Set earlier, the empty
        // code of the no-doctor rows would be overwritten.
        box(f, "txtDocCode")->setText(doctor);
        const QString title = message == kRemarks     ? QStringLiteral("MESSAGE")
                              : message == kZeroValue ? QStringLiteral("WARNING")
                                                      : QStringLiteral("Message");
        if (!message.isEmpty())
            messages.expect(message, message == kZeroValue ? ui::vbCritical : ui::vbInformation, title);
        // The handler is called directly, so the save's own checks are exercised whatever state
        // the button is in.
        f.cmdSave_Click();
        settle();
        VERIFY_MESSAGES(messages);
        // A save that goes through posts the one complete line. A refused save must post none of
        // them, not even the valid line beside the bad one.
        QCOMPARE(documentRows(QStringLiteral("CM000007")), message.isEmpty() ? 1 : 0);
        if (message.isEmpty()) return;
        // Refused: the entry stays as it was.
        QCOMPARE(cell(f, 1, 1), QStringLiteral("AMOX"));
        // The missing field gets the focus, ready to be filled in. For the other messages the
        // focus is compared with itself, so those rows make no demand on it.
        QCOMPARE(focusName(), message == kRemarks  ? QStringLiteral("txtRemarks")
                              : message == kDoctor ? QStringLiteral("txtDocCode")
                                                   : focusName());
    }

    // A full save: the lines under the next number, the receiver on them,
    // the screen cleared for the next document but the receiver kept, and
    // the posted-medicines list showing what came back.
    void saveInPatient() {
        // Four capsules at 12.50 each give the amount of 50.00 expected below.
        Messages messages;
        Modals modals;
        ReturnForm& f = inPatientWithALine(messages, modals, QStringLiteral("4"));
        box(f, "txtRemarks")->setText(QStringLiteral("Patient allergic"));
        receiver(f, QStringLiteral("1002"));
        QCOMPARE(f.control<QLabel>(QStringLiteral("lblIssued"))->text(), QStringLiteral("Ana C. Dela Cruz"));
        // Once the receiver is found the focus moves to Print/Save, so an Enter carries on with
        // the entry.
        QCOMPARE(focusName(), QStringLiteral("cmdPrintSave"));
        button(f, "cmdSave")->click();
        settle();
        VERIFY_MESSAGES(messages);
        db::Recordset rs = documentLines(c(), QStringLiteral("CM000007"));
        QCOMPARE(rs.recordCount(), 1);
        QCOMPARE(rs.text("ReceivedBy"), QStringLiteral("1002"));
        QCOMPARE(rs.text("DoctorID"), QStringLiteral("D1"));
        QCOMPARE(rs.number("Amount"), 50.0);
        QCOMPARE(rs.text("Remarks"), QStringLiteral("Patient allergic"));
        // The counter holds the next number to give out: CM000007 was used, so it now stands at 8.
        QCOMPARE(counter(c(), QStringLiteral("CreditMemo")), qint64(8));
        // Cleared for the next document.
        for (int i = 0; i < 9; ++i) QCOMPARE(label(f, i), QString());
        QCOMPARE(box(f, "txtFind")->text(), QString());
        QCOMPARE(box(f, "txtRemarks")->text(), QString());
        QCOMPARE(cell(f, 1, 1), QString());
        QVERIFY(button(f, "cmdFind")->isEnabled());
        // The receiver stays while everything about the patient goes, so the next document needs
        // no second look-up of the same person.
        QCOMPARE(box(f, "txtIssued")->text(), QStringLiteral("1002"));
        QCOMPARE(focusName(), QStringLiteral("txtFind"));

        // Reads the posting back through the list the other screens use, not just through the
        // document table. Fields 1, 5, 6 and 7 are joined into one string for each row.
        db::Recordset posted = mdlMain::gDrug->Drug.ListPostedDrugs(QStringLiteral("26000101"), 2);
        QStringList returned;
        for (; !posted.eof(); posted.moveNext())
            returned << posted.field(1).toString() + QLatin1Char(' ') + posted.field(5).toString() +
                            QLatin1Char(' ') + posted.field(6).toString() + QLatin1Char(' ') +
                            posted.field(7).toString();
        // The row only has to be among those listed, as the patient's other posted medicines may
        // be there too. On failure the whole list is printed.
        QVERIFY2(returned.contains(QStringLiteral("CM000007 Returned 4 50.00")),
                 qPrintable(returned.join('\n')));
    }

    // Another workstation's document took the number the screen shows while
    // the lines were entered: the save says under which number they went,
    // in the charge screens' form.
    void aNumberTakenElsewhereIsTold_data() {
        // One row for each series, because the wording and the counter differ. In both, the number
        // shown is taken and the save moves on by exactly one.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("series");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("saved");
        QTest::newRow("credit memo")
            << 1 << DocumentCounters::creditMemoCounter().key.toString()
            << "Credit memo # CM000007 was taken by another workstation.  These lines were "
               "saved under credit memo # CM000008."
            << "CM000008";
        QTest::newRow("adjustment slip")
            << 2 << DocumentCounters::adjustmentSlipCounter().key.toString()
            << "Adjustment slip # AS000003 was taken by another workstation.  These "
               "lines were saved under adjustment slip # AS000004."
            << "AS000004";
    }
    void aNumberTakenElsewhereIsTold() {
        QFETCH(int, mode);
        QFETCH(QString, series);
        QFETCH(QString, message);
        QFETCH(QString, saved);
        Messages messages;
        Modals modals;
        ReturnForm& f = inPatientWithALine(messages, modals, QStringLiteral("4"), qint16(mode));
        box(f, "txtRemarks")->setText(QStringLiteral("Patient allergic"));
        // Done after the entry, when the screen already shows its number. Raising the counter by
        // one is what another workstation's save would leave behind, so CM000007 counts as used
        // and this save gets CM000008.
        c().execute(
            QStringLiteral("UPDATE Inventory.tbPharmaCounter SET CounterValue = CounterValue + 1 WHERE "
                           "CounterName = ?"),
            {series});
        messages.expect(message, ui::vbInformation, QStringLiteral("Message"));
        button(f, "cmdSave")->click();
        settle();
        VERIFY_MESSAGES(messages);
        VERIFY_MODALS(modals);
        // The line must be found under the number the message named.
        QCOMPARE(documentRows(saved), 1);
    }

    // Another program holds the data folder, stopped in its save (in its
    // COMMIT, or in its writes with the next credit memo claimed) as the
    // pharmacist saves the return: one wait and one box, and the number
    // label says that the number is taken at the save, never CM000007,
    // which that program may be taking.  Nothing is posted; once the folder
    // is free the save posts under CM000007.
    void aHeldFolderCostsOneWaitAndOneBox_data() {
        QTest::addColumn<bool>("inItsWrites");
        QTest::newRow("in its COMMIT") << false;
        QTest::newRow("in its writes, the memo taken") << true;
    }
    void aHeldFolderCostsOneWaitAndOneBox() {
        // The test depends on one program locking a whole SQLite folder, so other database
        // backends skip it.
        if (tdb->settings().backend != db::Backend::SQLite) QSKIP("programs on a SQLite data folder");
        QFETCH(bool, inItsWrites);
        Messages messages;
        Modals modals;
        ReturnForm& f = inPatientWithALine(messages, modals, QStringLiteral("4"));
        box(f, "txtRemarks")->setText(QStringLiteral("Patient allergic"));
        // The ordinary number is on screen beforehand, so the changed label further down is known
        // to come from the held save.
        QCOMPARE(label(f, 5), QStringLiteral(" CM000007"));
        // Save is pressed while the other program holds the folder. With inItsWrites that program
        // also runs the claim on the credit memo counter, so the two rows stop it at different
        // points of its save.
        const HeldFolder::Pressed pressed = HeldFolder::pressWhileHeld(
            *tdb, HeldFolder::command(0, button(f, "cmdSave")), inItsWrites ? kClaimNextNumber : QString(),
            {DocumentCounters::creditMemoCounter().key});
        // The report is printed on failure and tells what was counted in place of one wait and one
        // box.
        QVERIFY2(pressed.oneWaitOneBox(), qPrintable(pressed.report()));
        QCOMPARE(label(f, 5), QLatin1Char(' ') + posting::kNumberAtNextSave);
        QCOMPARE(documentLines(c(), QStringLiteral("CM000007")).recordCount(), 0);
        // A plain second press is enough: the lines were kept, and since CM000007 is expected
        // again, the other program's claim did not stand.
        button(f, "cmdSave")->click();
        settle();
        VERIFY_MESSAGES(messages);
        QCOMPARE(documentLines(c(), QStringLiteral("CM000007")).recordCount(), 1);
    }

    // With validation on, the save asks a supervisor first and records who
    // approved; a refused prompt posts nothing.
    void validation_data() {
        QTest::addColumn<bool>("approved");
        QTest::newRow("approved") << true;
        QTest::newRow("not approved") << false;
    }
    void validation() {
        QFETCH(bool, approved);
        // Switched on before the form opens. The other tests save without a prompt.
        mdlMain::gHasValidation = true;
        Messages messages;
        Modals modals;
        ReturnForm& f = inPatientWithALine(messages, modals, QStringLiteral("2"));
        box(f, "txtRemarks")->setText(QStringLiteral("Expired"));
        // The answer is captured by value, as the hands run later, while the save is waiting. The
        // height check pins this use of the form at 2400 twips, which at 1440 to the inch is about
        // 1.67 inches.
        modals.on(QStringLiteral("frmDeletePassword"), [approved](ui::Form& prompt) {
            QCOMPARE(prompt.heightTwips(), 2400);
            approved ? supervisorSignsIn(prompt) : supervisorGivesUp(prompt);
        });
        // Giving up is reported as an invalid password here, unlike in the look-up, where the
        // closed-bill message follows.
        if (!approved)
            messages.expect(QStringLiteral("Invalid Password."), ui::vbInformation,
                            QStringLiteral("MESSAGE"));
        button(f, "cmdSave")->click();
        settle();
        VERIFY_MESSAGES(messages);
        VERIFY_MODALS(modals);
        const db::Recordset rs = documentLines(c(), QStringLiteral("CM000007"));
        QCOMPARE(rs.recordCount(), approved ? 1 : 0);
        // 2001 is the supervisor who signed in, so the approval is recorded under that person and
        // not under the employee who entered the return.
        if (approved) QCOMPARE(rs.text("VerifyID"), QStringLiteral("2001"));
    }

    // A line whose item the location no longer holds is named and stays on
    // screen; the other lines are saved.
    void lineLeftOutStaysOnScreen() {
        Messages messages;
        Modals modals;
        ReturnForm& f = inPatientWithALine(messages, modals, QStringLiteral("2"));
        pickIssued(modals, QStringLiteral("PARA"), QStringLiteral("S1"));
        press(Qt::Key_Return);
        // Deleted after the pick, so the line looks valid on screen and the missing stock row is
        // discovered only by the save.
        c().execute(QStringLiteral("DELETE FROM Inventory.tbInvent WHERE ItemID = 'PARA'"));
        box(f, "txtRemarks")->setText(QStringLiteral("Expired"));
        messages.expect(returns::SkippedLinesMessage({2}), ui::vbExclamation, ui::programTitle());
        button(f, "cmdSave")->click();
        settle();
        VERIFY_MESSAGES(messages);
        QCOMPARE(documentRows(QStringLiteral("CM000007")), 1);
        // The line left out keeps its row and does not move up into the one the saved line held.
        QCOMPARE(cell(f, 2, 1), QStringLiteral("PARA"));
        // The screen is not cleared for the next document: the patient's number label still shows
        // the number under which the other line was saved.
        QCOMPARE(label(f, 5), QStringLiteral(" CM000007"));
    }

    // ---- Print/Save.

    void printSave_data() {
        // The expected texts are pieces searched for in the PDF's text, so the layout may change
        // without breaking the rows. "Workstation: " ends there because the name differs between
        // machines.
        QTest::addColumn<bool>("inPatient");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QStringList>("printed");
        QTest::newRow("in-patient credit memo") << true << 1 << "CMSlip.rpt"
                                                << "CM000007"
                                                << QStringList{"CREDIT MEMO",
                                                               "No. CM000007",
                                                               "Patient: Cruz, Juan Santos",
                                                               "Adm. No.: 26000101",
                                                               "Room: 201 - Private",
                                                               "AMOXIL 500MG CAP",
                                                               "50.00",
                                                               "Received by: Ana C. Dela Cruz",
                                                               "Encoded by: Maria L. Santos",
                                                               "Reason / Remarks: Expired",
                                                               "Workstation: "};
        // The same person entered as receiver is printed after "Corrected by" on an adjustment
        // slip and after "Received by" on a credit memo.
        QTest::newRow("out-patient adjustment slip") << false << 2 << "OPDAdjustSlip.rpt"
                                                     << "AS000003"
                                                     << QStringList{"ADJUSTMENT SLIP",
                                                                    "No. AS000003",
                                                                    "OPD No.: 26000201B",
                                                                    "Hospital No.: H-26000201B",
                                                                    "AMOXIL 500MG CAP",
                                                                    "50.00",
                                                                    "Corrected by: Ana C. Dela Cruz",
                                                                    "Workstation: "};
    }
    void printSave() {
        QFETCH(bool, inPatient);
        QFETCH(int, mode);
        QFETCH(QString, file);
        QFETCH(QString, number);
        QFETCH(QStringList, printed);
        Messages messages;
        Modals modals;
        ReturnForm& f = open(inPatient, qint16(mode));
        lookUp(f, inPatient ? QStringLiteral("26000101") : QStringLiteral("26000201B"));
        // The out-patient cursor starts on the code, so Home goes back to the slip, which has to
        // be chosen before the item.
        if (!inPatient) {
            press(Qt::Key_Home);
            modals.on(QStringLiteral("frmChargeSlipList"), pickRow({QStringLiteral("S3")}));
            press(Qt::Key_Return);
        }
        pickIssued(modals, QStringLiteral("AMOX"), inPatient ? QStringLiteral("S1") : QStringLiteral("S3"));
        typeInEditor(f, QStringLiteral("4"));
        press(Qt::Key_Return);
        receiver(f, QStringLiteral("1002"));
        // Print rows an earlier print left under this employee, patient and
        // number go with the save; another employee's stay.
        const QString patient = inPatient ? QStringLiteral("26000101") : QStringLiteral("26000201B");
        // Two leftover rows are planted that differ only in the employee. The first would print as
        // an extra line if the save did not remove it, and the second shows that the removal stays
        // within one employee.
        for (const QString& user : {mdlMain::gEmployeeCode, QStringLiteral("2001")})
            mdlMain::AppendCM(c(), user, number, QStringLiteral("STALE"), 1, 1, QStringLiteral("S0"), 1,
                              patient);
        // The buttons with pictures have their keys; the reason is typed,
        // with a letter pressed with Alt that no control has, and
        // Print/Save Entry pressed by its key from the reason box.
        for (const char* name : {"cmdClearRow", "cmdPrintSave", "cmdSave", "cmdClose"})
            QVERIFY2(!ui::accessKeyOf(button(f, name)->text()).isNull(), name);
        // Makes sure that Alt+Z belongs to no control. Otherwise the key pressed below could
        // trigger something instead of testing the text box.
        QVERIFY(ui::accessKeyTargets(f.window(), QLatin1Char('z')).isEmpty());
        QLineEdit* reason = box(f, "txtRemarks");
        reason->setFocus();
        QTest::keyClicks(reason, QStringLiteral("Expired"));
        QTest::keyClick(reason, Qt::Key_Z, Qt::AltModifier);
        settle();
        // The Alt+Z must leave no z in the reason, which would then go on to the stored row and
        // the printout.
        QCOMPARE(reason->text(), QStringLiteral("Expired"));
        // The key is taken from the button's own text, so the test follows if the caption gets
        // another letter.
        const QChar key = ui::accessKeyOf(button(f, "cmdPrintSave")->text()).toUpper();
        QTest::keyClick(reason, Qt::Key(key.unicode()), Qt::AltModifier);
        settle();
        VERIFY_MESSAGES(messages);
        VERIFY_MODALS(modals);
        QCOMPARE(documentRows(number), 1);
        // Of the staged print rows only the other employee's is left: this employee's old row and
        // those of the present print are both gone afterwards.
        const db::Recordset staged = c().query(QStringLiteral("SELECT UserID FROM Inventory.tbPharmaCMPrint"));
        QCOMPARE(staged.recordCount(), 1);
        QCOMPARE(staged.text(QStringLiteral("UserID")), QStringLiteral("2001"));
        const QStringList pdfs = spooledPdfs(spool());
        QCOMPARE(pdfs.size(), 1);
        // The dot after the base name is part of the comparison, so a report whose name merely
        // begins with the same letters does not pass.
        QVERIFY2(pdfs.first().startsWith(file.section(QLatin1Char('.'), 0, 0) + QLatin1Char('.')),
                 qPrintable(pdfs.first()));
        const QString text = onlySpooledText(spool());
        for (const QString& expected : printed)
            QVERIFY2(text.contains(expected), qPrintable(expected + "\n" + text));
        // The room is printed for in-patients and must be absent from the out-patient slip.
        QCOMPARE(text.contains(QStringLiteral("Room:")), inPatient);
        // Cleared, and a second Print/Save of the same look-up prints nothing.
        QCOMPARE(label(f, 0), QString());
        // A doctor code is put back so that the second press is not held up for want of one. The
        // count of PDF files has to stay at 1.
        box(f, "txtDocCode")->setText(QStringLiteral("D1"));
        f.cmdPrintSave_Click();
        settle();
        QCOMPARE(spooledPdfs(spool()).size(), 1);
    }

    // Print/Save prints only what this save posted: a refused entry prints
    // nothing and stays on screen, on either screen.
    void printSaveOfARefusedEntry_data() {
        QTest::addColumn<bool>("inPatient");
        QTest::newRow("in-patient") << true;
        QTest::newRow("out-patient") << false;
    }
    void printSaveOfARefusedEntry() {
        QFETCH(bool, inPatient);
        Messages messages;
        Modals modals;
        ReturnForm& f = open(inPatient);
        lookUp(f, inPatient ? QStringLiteral("26000101") : QStringLiteral("26000201B"));
        // The line is again written straight into the store. With the doctor filled in below, the
        // missing remarks are the one thing left to refuse on either screen.
        returns::ReturnLine& l = f.lines().line(1);
        l.chargeSlip = inPatient ? QStringLiteral("S1") : QStringLiteral("S3");
        l.code = QStringLiteral("AMOX");
        l.qtyIssued = 6;
        l.quantity = 2;
        l.amount = 25.0;
        f.grid().refresh();
        box(f, "txtDocCode")->setText(QStringLiteral("D1"));
        // Two boxes in this order: the save first gives its reason, then Print/Save reports that
        // nothing was saved.
        messages.expect(kRemarks, ui::vbInformation, QStringLiteral("MESSAGE"));
        messages.expect(kNotSaved, ui::vbCritical + ui::vbInformation, QStringLiteral("Message"));
        f.cmdPrintSave_Click();
        settle();
        VERIFY_MESSAGES(messages);
        // Neither a file nor a cleared screen: the line and the patient are both still there for a
        // second try.
        QCOMPARE(spooledPdfs(spool()).size(), 0);
        QCOMPARE(cell(f, 1, 1), QStringLiteral("AMOX"));
        QCOMPARE(vb::Trim(label(f, 0)),
                 inPatient ? QStringLiteral("H-26000101") : QStringLiteral("H-26000201B"));
        // With the remarks given, Print/Save goes through.
        box(f, "txtRemarks")->setText(QStringLiteral("Expired"));
        // The same entry goes through once the remarks are given, so the refusal left nothing
        // behind that blocks a later save.
        f.cmdPrintSave_Click();
        settle();
        VERIFY_MESSAGES(messages);
        QCOMPARE(spooledPdfs(spool()).size(), 1);
    }

    // ---- The doctor and the receiver.

    void doctorLookUp_data() {
        // The picked column has three states: a dash for no list at all, a code for the row to
        // choose, and empty for a list closed without a choice.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("picked");  // the picker's choice; "-": not shown, "": closed
        QTest::addColumn<QString>("code");    // the box afterwards
        QTest::addColumn<QString>("label");   // the doctor label afterwards
        QTest::newRow("typed code, any case") << "d2"
                                              << "-"
                                              << "D2"
                                              << " DR. Cristina Yap";
        QTest::newRow("picked from the list") << "LIM"
                                              << "D1"
                                              << "D1"
                                              << " DR. Alfredo M. Lim";
        // Closing the list keeps what was typed, ZZ, while the label still shows the patient's own
        // doctor from the look-up. The other rows replace the label with the doctor found,
        // prefixed DR. in capitals.
        QTest::newRow("list closed") << "ZZ"
                                     << ""
                                     << "ZZ"
                                     << " Dr. Cristina Yap";
    }
    void doctorLookUp() {
        QFETCH(QString, typed);
        QFETCH(QString, picked);
        QFETCH(QString, code);
        QFETCH(QString, label);
        Messages messages;
        Modals modals;
        // The form gets hands only when a list is expected, so the typed-code row also shows that
        // a known code is accepted without one.
        if (picked != QLatin1String("-"))
            modals.on(QStringLiteral("frmDoctorList"),
                      picked.isEmpty() ? Modals::Hands(cancelList) : pickRow({picked}));
        ReturnForm& f = open(false);
        lookUp(f, QStringLiteral("26000201B"));
        QLineEdit* doctor = box(f, "txtDocCode");
        doctor->setFocus();
        doctor->setText(typed);
        QTest::keyClick(doctor, Qt::Key_Return);
        settle();
        VERIFY_MESSAGES(messages);
        VERIFY_MODALS(modals);
        QCOMPARE(doctor->text(), code);
        // The fetched column called label hides the driver's function of that name, hence the
        // qualified call.
        QCOMPARE(returndriver::label(f, 2), label);
        // A doctor found sends the focus on to the grid. With the list closed it stays in the box,
        // so the code can be corrected.
        QCOMPARE(focusName(),
                 picked.isEmpty() ? QStringLiteral("txtDocCode") : QStringLiteral("flexMSEntry"));
    }

    // The receiver: a staff code found at once, a name picked from the
    // list, or nothing chosen; the save buttons follow the lines.
    void receivedBy_data() {
        // Find Name and Enter are both tried for a code and for a name, since the two ways must
        // give the same result.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("picked");  // "-": no list; "": closed
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("byEnter");  // Enter in the box instead of Find Name
        QTest::newRow("a code") << "1002"
                                << "-"
                                << "1002"
                                << "Ana C. Dela Cruz" << false;
        QTest::newRow("a code, Enter") << "1002"
                                       << "-"
                                       << "1002"
                                       << "Ana C. Dela Cruz" << true;
        QTest::newRow("a name") << "Ana"
                                << "1002"
                                << "1002"
                                << "Ana C. Dela Cruz" << false;
        QTest::newRow("a name, Enter") << "Ana"
                                       << "1002"
                                       << "1002"
                                       << "Ana C. Dela Cruz" << true;
        QTest::newRow("nobody chosen") << "Zed"
                                       << ""
                                       << "Zed"
                                       << "" << false;
    }
    void receivedBy() {
        QFETCH(QString, typed);
        QFETCH(QString, picked);
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(bool, byEnter);
        Messages messages;
        Modals modals;
        ReturnForm& f = inPatientWithALine(messages, modals, QStringLiteral("2"));
        // A complete line has already enabled Save, so it is switched off by hand. Finding it
        // enabled afterwards then proves that the receiver look-up did it.
        button(f, "cmdSave")->setEnabled(false);
        if (picked != QLatin1String("-"))
            modals.on(QStringLiteral("frmDispenserList"),
                      picked.isEmpty() ? Modals::Hands(cancelList) : returnfixture::pickRow({picked}));
        box(f, "txtIssued")->setText(typed);
        if (byEnter)
            QTest::keyClick(box(f, "txtIssued"), Qt::Key_Return);
        else
            button(f, "cmdIssued")->click();
        settle();
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        QCOMPARE(box(f, "txtIssued")->text(), code);
        QCOMPARE(f.control<QLabel>(QStringLiteral("lblIssued"))->text(), name);
        // With nobody chosen Save stays off and the focus returns to the box. With a receiver
        // found it comes back on, as there is a line to save.
        QCOMPARE(button(f, "cmdSave")->isEnabled(), !name.isEmpty());
        QCOMPARE(focusName(), name.isEmpty() ? QStringLiteral("txtIssued") : QStringLiteral("cmdPrintSave"));
    }

    // Closing with a line that could be saved asks first.
    void closingWithAnUnsavedEntry() {
        Messages messages;
        Modals modals;
        ReturnForm& f = inPatientWithALine(messages, modals, QStringLiteral("2"));
        const QString question = QStringLiteral("You have unsaved entry.  Do you wish to exit?");
        // No is the default button and also the first answer: the form must stay loaded with its
        // line untouched.
        messages.expect(question, ui::vbYesNo + ui::vbInformation + ui::vbDefaultButton2, ui::programTitle(), ui::vbNo);
        button(f, "cmdClose")->click();
        settle();
        QVERIFY(f.isLoaded());
        QCOMPARE(cell(f, 1, 1), QStringLiteral("AMOX"));
        // The question is registered again for the second click, since asking once does not settle
        // it for later. Yes then unloads the form without saving.
        messages.expect(question, ui::vbYesNo + ui::vbInformation + ui::vbDefaultButton2, ui::programTitle(), ui::vbYes);
        button(f, "cmdClose")->click();
        settle();
        VERIFY_MESSAGES(messages);
        QVERIFY(!f.isLoaded());
    }
};

// The class carries Q_OBJECT but is declared in a .cpp file, so its moc output has to be included
// after it, as the next line does.
PHARMACY_TEST_MAIN(TestReturnScreens)
#include "tst_returnscreens.moc"
