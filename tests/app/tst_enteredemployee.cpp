// An employee entered and then changed by the owner, with pharmacy-db as the
// owner's guide's step 4 runs it, on the demo hospital: the employee logs on, and
// every document the program prints names them by the name given, as do the
// Dispenser Report and its Dispensers picker: the out-patient charge slip
// ("Issued by"), the cash credit advice ("Prepared by") and the ward's credit
// memo they confirm ("Received by").  A number that was a dispenser's only
// (the demo's 1002) is renamed on the same documents.

#include <QDir>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "cashsales/frmReturnCash.h"
#include "core/frmLogOff.h"
#include "core/frmShift.h"
#include "core/mdlMain.h"
#include "core/mdlMainSettings.h"
#include "hospitaldb/Database.h"
#include "mainwindow/frmListPharmaCommunication.h"
#include "platform/libraries/LogOnDialog.h"
#include "platform/ui/FlexGrid.h"
#include "posting/frmEntryOP.h"
#include "reports/frmDispReport.h"
#include "tests/cashsales/AdviceHands.h"
#include "tests/posting/ChargeSaveFixture.h"
#include "tests/records/PostedFixture.h"
#include "tests/reports/ReportWindow.h"
#include "tests/support/DbTestCase.h"
#include "tests/support/KeyHands.h"
#include "tests/support/Printouts.h"
#include "tests/support/ToolRun.h"

using namespace testsupport;
using namespace mdlMain;

namespace {

const QString kName = QStringLiteral("Pedro T. Ramos Jr.");

// The one PDF the last print left in the spool, its blanks folded; then
// the spool emptied for the next.
QString printed(const QString& spool) {
    const QString text = onlySpooledText(spool).simplified();
    postedfixture::clearSpool(spool);
    return text;
}

}  // namespace

class TestEnteredEmployee : public DbTestCase {
    Q_OBJECT
    QTemporaryDir folder;

    void prepare() override { tdb->loadDemo(); }

    // pharmacy-db with the owner's settings, the password on its input.
    ToolRun tool(const QStringList& args, const QString& input = QString()) {
        const QString ini = folder.filePath(QStringLiteral("owner.ini"));
        tdb->ownerSettings().save(ini);
        return runProgram(QStringLiteral(PHARMACY_DB_TOOL),
                          QStringList{QStringLiteral("--settings"), ini} + args, input);
    }

    // The session of the employee the log-on window lets in.
    void logOn(const QString& number, const QString& password) {
        const auto user = LogOnDialog::CheckPassword(c(), QStringLiteral("15"), number, password,
                                                     TestDatabase::cipherKey(), TestDatabase::cipherSeed());
        QVERIFY(user);
        session.reset();
        session.emplace(*tdb, user->employeeCode, user->name, user->position);
        QVERIFY(LoadHospitalInfo());
        LoadPharmaSettings();
        chargefixture::startLibraries(c());
        frmShift::instance().Shift = 1;
        frmLogOff::instance().Entered = true;
        gHasValidation = false;
        postedfixture::clearSpool(tdb->spoolFolder());
    }

    // An out-patient's charge slip posted and printed from Manual Posting.
    QString chargeSlip() {
        frmEntryOP& f = frmEntryOP::instance();
        chargefixture::open(f);
        Messages none;
        chargefixture::typeAndEnter(f.controls().txtHospNum, QStringLiteral("26002001B"));
        chargefixture::typeAndEnter(f.controls().txtDocCode, QStringLiteral("D0031"));
        chargefixture::typeAndEnter(f.controls().txtAcctNum, QStringLiteral("C-SMC"));
        chargesave::enterLine(f, 1, QStringLiteral("14004"), QStringLiteral("3"), QStringLiteral("TID"));
        QTest::mouseClick(f.shell().cmdPrintSave, Qt::LeftButton);
        chargefixture::settle();
        if (!none.ok()) return none.report();
        f.Unload();
        return printed(tdb->spoolFolder());
    }

    // A credit advice on receipt PH00004504: four of its ten losartan.
    QString creditAdvice() {
        frmReturnCash& a = frmReturnCash::instance();
        a.Show();
        screenWindow = a.window();
        settle();
        const QString picked =
            advicehands::takeBackFirstLine(a, QStringLiteral("PH00004504"), QStringLiteral("4"));
        if (!picked.isEmpty()) return picked;
        Messages none;
        a.cmdPrintSave_Click();
        if (!none.ok()) return none.report();
        a.Unload();
        return printed(tdb->spoolFolder());
    }

    // The ward's credit memo CM2600101 confirmed from its list, which
    // prints it.
    QString wardMemo() {
        Messages messages;
        messages
            .expect(QStringLiteral("Are you sure you want to confirm this transaction?"),
                    ui::vbYesNo + ui::vbQuestion, QStringLiteral("Message"), ui::vbYes)
            .expect(QStringLiteral("Transaction successfully confirmed."), ui::vbInformation,
                    QStringLiteral("MESSAGE"));
        reportwindow::Shown shown;
        Modals modals;
        modals.on(QStringLiteral("frmListPharmaCommunication"), [](ui::Form& f) {
            auto* g = f.control<ui::FlexGrid>(QStringLiteral("gdList"));
            for (int r = 1; r < g->Rows(); ++r)
                if (g->TextMatrix(r, 3) == QLatin1String("CM2600101")) g->setRow(r);
            click(f, QStringLiteral("cmdConfirm"));
            click(f, QStringLiteral("cmdExit"));
        });
        modals.on(QStringLiteral("frmView"), reportwindow::readAndPrint(shown));
        ui::ShowModal(frmListPharmaCommunication::instance());
        if (!modals.ok()) return modals.report();
        if (!messages.ok()) return messages.report();
        return printed(tdb->spoolFolder());
    }

    // The Dispenser Report of today, its dispenser found through the
    // Dispensers picker by a part of the name: what the picker listed
    // ("code name" by row), and the printed report.
    QString dispenserReport(const QString& typed, const QString& code, QStringList* listed) {
        reportwindow::Shown shown;
        Modals modals;
        modals.on(QStringLiteral("frmDispReport"), [&](ui::Form& f) {
            typeInto(f, QStringLiteral("txtIssued"), typed);
            pressKey(f, QStringLiteral("txtIssued"), Qt::Key_Return);
            QTRY_COMPARE(f.control<QLineEdit>(QStringLiteral("txtIssued"))->text(), code);
            click(f, QStringLiteral("cmdGenerate"));
            f.Unload();
        });
        modals.on(QStringLiteral("frmDispenserList"), [&](ui::Form& f) {
            auto* list = f.control<QTableWidget>(QStringLiteral("flexList"));
            for (int r = 0; r < list->rowCount(); ++r) {
                *listed << list->item(r, 0)->text() + QLatin1Char(' ') + list->item(r, 1)->text();
                if (list->item(r, 0)->text() == code) list->setCurrentCell(r, 0);
            }
            click(f, QStringLiteral("cmdOK"));
        });
        modals.on(QStringLiteral("frmView"), reportwindow::readAndPrint(shown));
        ui::ShowModal(frmDispReport::instance());
        if (!modals.ok()) return modals.report();
        return printed(tdb->spoolFolder());
    }

private Q_SLOTS:
    void theNameGivenIsTheNamePrinted() {
        // The owner's guide's step 4, then run again to change the name; and a number
        // that the demo lists as a dispenser only.
        ToolRun t = tool({QStringLiteral("add-employee"), QStringLiteral("1010"), QStringLiteral("--name"),
                          QStringLiteral("Pedro T. Ramos"), QStringLiteral("--position"),
                          QStringLiteral("Pharmacist"), QStringLiteral("--rights"), QStringLiteral("all"),
                          QStringLiteral("--password"), QStringLiteral("-")},
                         QStringLiteral("Pedro-1010\n"));
        QVERIFY2(t.exitCode == 0, qPrintable(t.output));
        t = tool({QStringLiteral("add-employee"), QStringLiteral("1010"), QStringLiteral("--name"), kName});
        QVERIFY2(t.exitCode == 0, qPrintable(t.output));
        QVERIFY2(
            t.output.contains(
                QStringLiteral("Changed for employee 1010: the name (Pedro T. Ramos, now %1)").arg(kName)),
            qPrintable(t.output));
        t = tool({QStringLiteral("add-employee"), QStringLiteral("1002"), QStringLiteral("--name"),
                  QStringLiteral("Ana R. Cruz"), QStringLiteral("--password"), QStringLiteral("-")},
                 QStringLiteral("Ana-1002\n"));
        QVERIFY2(t.exitCode == 0, qPrintable(t.output));

        logOn(QStringLiteral("1010"), QStringLiteral("Pedro-1010"));
        QCOMPARE(gEmployeeName, kName);

        const QString slip = chargeSlip();
        QVERIFY2(slip.contains(QStringLiteral("Issued by: ") + kName), qPrintable(slip));

        const QString advice = creditAdvice();
        QVERIFY2(advice.contains(QStringLiteral("CREDIT ADVICE")) &&
                     advice.contains(QStringLiteral("Prepared by: ") + kName),
                 qPrintable(advice));

        const QString memo = wardMemo();
        QVERIFY2(memo.contains(QStringLiteral("CREDIT MEMO No. CM2600101")) &&
                     memo.contains(QStringLiteral("Received by: ") + kName),
                 qPrintable(memo));

        QStringList listed;
        QString report = dispenserReport(QStringLiteral("Ramos"), QStringLiteral("1010"), &listed);
        QCOMPARE(listed, QStringList{QStringLiteral("1010 ") + kName});
        QVERIFY2(report.contains(QStringLiteral("Dispenser: ") + kName), qPrintable(report));
        // The slip and the advice posted today are the employee's.
        QVERIFY2(report.contains(QStringLiteral("Sterile water")), qPrintable(report));

        // The dispenser renamed: the picker and the report say so, and she
        // logs on.
        listed.clear();
        report = dispenserReport(QStringLiteral("Cruz"), QStringLiteral("1002"), &listed);
        QCOMPARE(listed, QStringList{QStringLiteral("1002 Ana R. Cruz")});
        QVERIFY2(report.contains(QStringLiteral("Dispenser: Ana R. Cruz")), qPrintable(report));
        QVERIFY(LogOnDialog::CheckPassword(c(), QStringLiteral("15"), QStringLiteral("1002"),
                                           QStringLiteral("Ana-1002"), TestDatabase::cipherKey(),
                                           TestDatabase::cipherSeed()));
    }
};

PHARMACY_TEST_MAIN(TestEnteredEmployee)
#include "tst_enteredemployee.moc"
