// The manual charge screens on the demo hospital: each demo admission and
// visit meets the check its billing state calls for, and a pharmacist finds
// a patient, a doctor and an account and prices lines.

#include <QTest>
#include <QTimer>

#include "core/mdlMainSettings.h"
#include "posting/EntryDiscount.h"
#include "posting/frmEntry.h"
#include "posting/frmEntryOP.h"
#include "tests/posting/ChargeFixture.h"
#include "tests/support/DbTestCase.h"

using namespace testsupport;
using namespace chargefixture;
using namespace mdlMain;

// Both tests run on the demo data that prepare() loads, and each calls startDemoSession() before
// opening a screen. The expected names, slip number and prices are literals taken from that data,
// so a change to the demo hospital has to be carried over here.
class TestChargeDemo : public DbTestCase {
    Q_OBJECT

    void prepare() override { tdb->loadDemo(); }

    // The cart location is set last so that nothing loaded before it can replace it.
    void startDemoSession() {
        QVERIFY(LoadHospitalInfo());
        LoadPharmaSettings();
        startLibraries(c());
        gPHECartLocID = QStringLiteral("20");
    }

private Q_SLOTS:
    // In each row, supervisor is -1 when no approval is asked for and 1 when it is given. The
    // messages column lists the boxes expected, and accepted says whether the entry grid opens.
    void admissions_data() {
        QTest::addColumn<QString>("admission");
        QTest::addColumn<int>("supervisor");
        QTest::addColumn<QList<Expected>>("messages");
        QTest::addColumn<bool>("accepted");
        const Expected refusal{QString(), ui::vbInformation, kMessage};
        // Copies the template and swaps only the text, so the refusal rows share one icon and
        // title and differ in wording alone.
        const auto refused = [&](const QString& text) {
            Expected e = refusal;
            e.text = text;
            return QList<Expected>{e};
        };
        QTest::newRow("open, patients med")
            << "26001001" << -1
            << QList<Expected>{{posting::kPatientsMedNotice, ui::vbInformation, QStringLiteral("Message")}}
            << true;
        QTest::newRow("bill closed today")
            << "26001002" << -1 << refused(posting::kBilledTodayRefusal) << false;
        // The approval stands in place of a message: the supervisor says yes, no box appears and
        // the grid opens.
        QTest::newRow("billed, reopened for late charges") << "26001003" << 1 << QList<Expected>{} << true;
        QTest::newRow("discharged, not reopened")
            << "26001004" << -1 << refused(posting::kLateChargesRefusal) << false;
        QTest::newRow("cleared") << "26001005" << -1 << refused(posting::kClearedRefusal) << false;
        // This refusal is built from the patient's name and admission number, so both must match
        // the demo record exactly.
        QTest::newRow("cash basis") << "26001006" << -1
                                    << QList<Expected>{{posting::CashBasisRefusal(
                                                            QStringLiteral("Villanueva, Luzviminda Torres"),
                                                            QStringLiteral("26001006")),
                                                        ui::vbCritical, QStringLiteral("WARNING")}}
                                    << false;
        QTest::newRow("sponsored") << "26001007" << -1 << QList<Expected>{} << true;
        // The bill is closed here too, yet the late-charges refusal is what appears and no
        // supervisor is asked: that check stops the look-up first.
        QTest::newRow("discharged, bill closed")
            << "26001008" << -1 << refused(posting::kLateChargesRefusal) << false;
    }
    void admissions() {
        QFETCH(QString, admission);
        QFETCH(int, supervisor);
        QFETCH(QList<Expected>, messages);
        QFETCH(bool, accepted);
        startDemoSession();
        frmEntry& f = frmEntry::instance();
        open(f);
        // The look-up is passed as a lambda so that it runs inside the helper, which already holds
        // the answers to give. The helper returns a description of what went wrong, empty when all
        // matched; the false leaves the eCart switch off.
        const QString problems = lookUpAnswered(tdb->owner(), false, supervisor, messages,
                                                [&] { typeAndEnter(f.controls().txtFind, admission); });
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
        QCOMPARE(f.grid().flexMSEntry()->isEnabled(), accepted);
        if (!accepted) return;
        // Each accepted admission prices the same item at 12, whatever its billing state; the
        // company out-patient below gets 11 for it.
        lookUpCell(f, 1, 1, QStringLiteral("14004"));
        QCOMPARE(cell(f, 1, 2), QStringLiteral("Sterile water for injection 10 mL vial"));
        QCOMPARE(cell(f, 1, 8), QStringLiteral("12"));
    }

    // Goes through patient, doctor and account in turn before any line is entered, since the
    // account decides the price the lines take.
    void anOutPatientsLines() {
        startDemoSession();
        frmEntryOP& f = frmEntryOP::instance();
        open(f);
        const frmEntryOP::Controls& c = f.controls();
        QCOMPARE(f.control<QLabel>(QStringLiteral("lblGreen"))->text(), QStringLiteral("- First line"));
        Messages none;
        // Typed with a small b, the number is found and the box then shows the capital.
        typeAndEnter(c.txtHospNum, QStringLiteral("26002001b"));
        QCOMPARE(c.txtHospNum->text(), QStringLiteral("26002001B"));
        QCOMPARE(c.lblPatInfo[0]->text(), QStringLiteral(" Ramos, Eduardo Flores"));
        QCOMPARE(c.lblChargeSlip->text(), QStringLiteral(" 0012100"));
        typeAndEnter(c.txtDocCode, QStringLiteral("d0031"));
        QCOMPARE(c.lblDoctor->text(), QStringLiteral(" Cristina R. Yap"));
        typeAndEnter(c.txtAcctNum, QStringLiteral("c-smc"));
        QCOMPARE(c.lblAccount->text(), QStringLiteral(" San Miguel Corporation"));
        QVERIFY(f.shell().TimerPrice->isActive());
        VERIFY_MESSAGES(none);

        // The company is charged the out-patient price; the dosage proposes
        // the quantity; a fixed charge shows in the code cell.
        lookUpCell(f, 1, 1, QStringLiteral("14004"));
        QCOMPARE(cell(f, 1, 8), QStringLiteral("11"));
        // The dosage code is accepted in small letters, and "tid", three times a day, puts 3 in
        // the quantity cell.
        lookUpCell(f, 1, 3, QStringLiteral("tid"));
        QCOMPARE(cell(f, 1, 4), QStringLiteral("3"));
        lookUpCell(f, 2, 1, QStringLiteral("30012"));
        QCOMPARE(cell(f, 2, 14), QStringLiteral("175"));
        QCOMPARE(f.grid().flexMSEntry()->CellBackColor(2, 1), ui::OleColor(posting::kFixedChargeBack));
        // An antibiotic takes its class's colour with its dosage.
        lookUpCell(f, 3, 1, QStringLiteral("20501"));
        lookUpCell(f, 3, 3, QStringLiteral("BID"));
        // Bold is checked on the code cell only after the dosage is in, because the class colour
        // comes with the dosage.
        QVERIFY(f.grid().flexMSEntry()->CellFontBold(3, 1));
        VERIFY_MESSAGES(none);
    }
};

// The moc include has to follow the class, as a Q_OBJECT class declared in a .cpp file needs its
// generated code in the same unit.
PHARMACY_TEST_MAIN(TestChargeDemo)
#include "tst_chargedemo.moc"
