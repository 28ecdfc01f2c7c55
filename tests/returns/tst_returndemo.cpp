// The demo hospital, from the main window: a pharmacist takes back part of
// an in-patient's and an out-patient's issued medicines and corrects a
// charge; the credit memos and the adjustment slip print, and the
// posted-medicines lists show what came back and what was corrected.

#include <QAction>
#include <QTest>

#include "core/mdlMain.h"
#include "core/mdlMainSettings.h"
#include "mainwindow/frmPharma.h"
#include "returns/Returns.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/returns/ReturnDriver.h"
#include "tests/returns/ReturnFixture.h"
#include "tests/support/DbTestCase.h"

using namespace testsupport;
using namespace returndriver;

namespace {

// One round of the test, from the menu entry to the printed slip. Rounds share one database and
// are run in list order, so a later round sees what the earlier ones posted.
struct Return {
    QString entry;  // the main window's menu entry
    // Name under which the hands wait for the screen, so it must match the form that the menu
    // entry opens.
    QString form;
    QString patient;
    // Empty means the slip step is skipped and the issued list is opened straight away.
    QString slip;  // picked first on the out-patient screen
    // Compared with the first cell of each row in the issued list.
    QString item;
    QString quantity;
    QString number;        // the document it is saved under
    QStringList slipText;  // what its slip prints
};

// Joins five columns of each posted line with spaces, giving for example "CM000106 AMOX500
// Returned 5 62.50", so a test can compare a whole line as one string.
QStringList postedLines(const QString& patient) {
    db::Recordset rs = mdlMain::gDrug->Drug.ListPostedDrugs(patient, 2);
    QStringList out;
    for (; !rs.eof(); rs.moveNext())
        out << QStringList{rs.field(1).toString(), rs.field(4).toString(), rs.field(5).toString(),
                           rs.field(6).toString(), rs.field(7).toString()}
                   .join(QLatin1Char(' '));
    return out;
}

}  // namespace

class TestReturnDemo : public DbTestCase {
    Q_OBJECT

protected:
    // The document numbers, prices and patients expected below all rest on this demo data.
    void prepare() override { tdb->loadDemo(); }
    void started() override {
        // The chief pharmacist may post returns and corrections.
        session.reset();
        session.emplace(*tdb, QStringLiteral("2001"), QStringLiteral("Jose P. Reyes"),
                        QStringLiteral("Chief Pharmacist"));
        QVERIFY(mdlMain::LoadHospitalInfo());
        // startSession overwrites the hospital name and address with the fixture's own, so the
        // loaded values are kept here and put back after it.
        const QString name = mdlMain::gHospitalName, address = mdlMain::gHospitalAddress;
        returnfixture::startSession(c());
        mdlMain::gHospitalName = name;
        mdlMain::gHospitalAddress = address;
        // Leaves no earlier printout behind, since each round expects to find a single one.
        returnfixture::clearSpool(tdb->spoolFolder());
        // The screens the main window opens by name, as the program
        // registers them when it starts.
        returns::registerScreens();
    }

private Q_SLOTS:
    void returnsAndACorrection() {
        // The order matters: both returns draw credit memo numbers in turn, CM000106 then
        // CM000107, while the correction takes an AS number. Amounts follow from the quantity, so
        // 5 capsules for 62.50 means 12.50 each.
        const QList<Return> walk = {
            {"mnuPostInPatient",
             "frmReturn",
             "26001001",
             "",
             "AMOX500",
             "5",
             "CM000106",
             {"CREDIT MEMO", "No. CM000106", "Dela Cruz, Juan Santos", "0012001",
              "Amoxicillin 500 mg capsule", "62.50", "Received by: Ana C. Dela Cruz"}},
            {"mnuPostOutPatient",
             "frmReturnOP",
             "26002002B",
             "0012003",
             "LOSA50",
             "3",
             "CM000107",
             {"CREDIT MEMO", "No. CM000107", "OPD No.: 26002002B", "Losartan potassium 50 mg tablet",
              "39.75"}},
            {"mnuAdjustmentInPatient",
             "frmReturn",
             "26001001",
             "",
             "PARA500",
             "1",
             "AS000045",
             {"ADJUSTMENT SLIP", "No. AS000045", "Paracetamol 500 mg tablet", "2.25"}},
        };
        mdlMain::gFirstActivate = true;
        frmPharma* w = &mainwindowfixture::openMainWindow();
        for (const Return& r : walk) {
            // Fresh for each round, so the checks at its end cover that round alone.
            Messages messages;
            Modals modals;
            // Registered before the menu entry is triggered, because the screen is modal and these
            // hands run while it is open.
            modals.on(r.form, [&](ui::Form& form) {
                ReturnForm& f = screenOf(form);
                lookUp(f, r.patient);
                if (!r.slip.isEmpty()) {
                    // After Home, Enter brings up the charge slip list; the next Enter, further
                    // down, opens the issued list.
                    press(Qt::Key_Home);
                    modals.on(QStringLiteral("frmChargeSlipList"), returnfixture::pickRow({r.slip}));
                    press(Qt::Key_Return);
                }
                // Matches on the item alone, so the first row with that code is taken whatever its
                // slip.
                modals.on(QStringLiteral("frmIssuedList"), [&](ui::Form& list) {
                    auto* rows = list.control<QTableWidget>(QStringLiteral("flexList"));
                    for (int i = 0; i < rows->rowCount(); ++i)
                        if (rows->item(i, 0)->text() == r.item) {
                            rows->selectRow(i);
                            click(list, QStringLiteral("cmdOK"));
                            return;
                        }
                    QFAIL(qPrintable(r.item + QStringLiteral(" is not offered")));
                });
                press(Qt::Key_Return);
                typeInEditor(f, r.quantity);
                press(Qt::Key_Return);
                box(f, "txtRemarks")->setText(QStringLiteral("Discontinued by the attending physician"));
                // This code is what the slip's "Received by" name comes from, as the first round
                // checks.
                box(f, "txtIssued")->setText(QStringLiteral("1002"));
                button(f, "cmdIssued")->click();
                settle();
                button(f, "cmdPrintSave")->click();
                settle();
                // An empty patient label shows that the screen was cleared after saving.
                QCOMPARE(label(f, 0), QString());
                // Ends the modal screen, so that the trigger below can return.
                button(f, "cmdClose")->click();
            });
            w->menuEntry(r.entry)->trigger();
            settle();
            VERIFY_MODALS(modals);
            VERIFY_MESSAGES(messages);
            const QString text = onlySpooledText(tdb->spoolFolder());
            for (const QString& expected : r.slipText)
                QVERIFY2(text.contains(expected), qPrintable(expected + QLatin1Char('\n') + text));
            // Without this the next round would find two printouts.
            returnfixture::clearSpool(tdb->spoolFolder());
        }
        delete w;
        // Keeps the global from pointing at the deleted window.
        mdlMain::gMainWindow = nullptr;

        // The first and third rounds used this patient, so both a returned and an adjusted line
        // must appear among the lines listed.
        const QStringList inPatient = postedLines(QStringLiteral("26001001"));
        QVERIFY2(inPatient.contains(QStringLiteral("CM000106 AMOX500 Returned 5 62.50")),
                 qPrintable(inPatient.join(QLatin1Char('\n'))));
        QVERIFY2(inPatient.contains(QStringLiteral("AS000045 PARA500 Adjusted 1 2.25")),
                 qPrintable(inPatient.join(QLatin1Char('\n'))));
        QVERIFY(postedLines(QStringLiteral("26002002B"))
                    .contains(QStringLiteral("CM000107 LOSA50 Returned 3 39.75")));
        // The visit's late-charge permit closed with the return.
        QCOMPARE(c().scalar(QStringLiteral("SELECT LateCharges FROM Patient_Data.tbOutPatient WHERE IDNum = "
                                           "'26002002B'"))
                     .toInt(),
                 0);
    }
};

PHARMACY_TEST_MAIN(TestReturnDemo)
#include "tst_returndemo.moc"
