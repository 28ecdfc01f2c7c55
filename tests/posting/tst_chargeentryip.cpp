// The in-patient manual charge screen as a pharmacist uses it: loading, the
// admission look-up with its ordered billing checks, the patient's plan
// (package, room class and mark-up, foundation), the previous orders, the
// doctor look-up, the in-patient prices and the fixed-charge marks.

#include <QTest>
#include <QTimer>

#include "posting/frmEntry.h"
#include "tests/posting/ChargeFixture.h"
#include "tests/support/DbTestCase.h"

using namespace testsupport;
using namespace chargefixture;
using namespace mdlMain;

namespace {

// Looking up kAdmOpen raises this notice each time, so a test that starts from that admission has
// to expect it.
const Expected kPatientsMed{posting::kPatientsMedNotice, ui::vbInformation, QStringLiteral("Message")};

}  // namespace

// The tests share the rows that fill() puts in the database and reach the screen through the
// helpers below. Settings that shape the screen or its prices are globals, and a test sets them
// before it opens the screen.
class TestChargeEntryIP : public DbTestCase {
    Q_OBJECT

    void prepare() override { fill(tdb->owner()); }

    frmEntry& screen() { return openScreen<frmEntry>(c()); }
    void find(frmEntry& f, const QString& typed) { typeAndEnter(f.controls().txtFind, typed); }
    // The caller names the messages that the look-up is to raise; the empty default suits an
    // admission such as kAdmNoClass, which raises none. The member pointer tells the shared helper
    // which box takes the number.
    frmEntry& withAdmission(const QString& admission, const QList<Expected>& messages = {}) {
        return openWithPatient<frmEntry>(c(), &frmEntry::Controls::txtFind, admission, messages);
    }

private Q_SLOTS:
    // Loads the screen twice, first with the antibiotic legend and an admission handed over, then
    // for a client with its own slip numbering and no legend.
    void loading() {
        gShowColorAntibiotic = true;
        frmEntry& f = frmEntry::instance();
        // Set on the instance before screen() loads it, because loading is what reads the
        // admission handed over and fills the labels.
        f.PatientID = kAdmCash;
        Messages none;
        screen();
        VERIFY_MESSAGES(none);
        const frmEntry::Controls& c = f.controls();
        QCOMPARE(f.Caption(), QStringLiteral("Manual Posting ( IN-PATIENT )"));
        QCOMPARE(f.window()->height(), ui::twips(frmEntry::kHeightWithLegend));
        QCOMPARE(f.control<QLabel>(QStringLiteral("lblGreen"))->text(), QStringLiteral("- First line"));
        // The admission handed over is shown without its checks (it is on a
        // cash basis); the grid waits for the look-up.
        QCOMPARE(c.txtFind->text(), QStringLiteral(" ") + kAdmCash);
        QCOMPARE(c.lblPatInfo[0]->text(), QStringLiteral(" H-") + kAdmCash);
        QCOMPARE(c.lblPatInfo[1]->text(), QStringLiteral(" 2W - 2nd Floor West"));
        QCOMPARE(c.lblPatInfo[4]->text(), QStringLiteral(" 201 (2W)"));
        QCOMPARE(c.lblPatInfo[5]->text(), QStringLiteral(" 0012345"));
        // Loading fills the labels but not the doctor box; an accepted look-up is what puts a code
        // there.
        QVERIFY(c.txtDocCode->text().isEmpty());
        QVERIFY(!f.grid().flexMSEntry()->isEnabled());
        QVERIFY(f.shell().cmdPrintBarCode->isVisible());
        QVERIFY(f.shell().timerB->isActive());
        // Without the unload the second screen() would meet a form already loaded, and the new
        // client name and legend setting would not be seen at load time.
        f.Unload();

        // Client XEF shows its per-user slip number without the blank.
        gClientName = QStringLiteral("XEF");
        gShowColorAntibiotic = false;
        screen();
        QCOMPARE(f.controls().lblPatInfo[5]->text(), QStringLiteral("C000001M"));
        // The window is lower when the legend is off, so the height tells whether room was made
        // for it.
        QVERIFY(f.window()->height() < ui::twips(frmEntry::kHeightWithLegend));
    }

    // ---- The admission look-up: its checks in their order.

    void admissionLookUp_data() {
        // The findAfter column holds what the number box shows at the end. An accepted number
        // comes back with a leading blank, while a refused one stays as typed, except that the
        // cash-basis refusal empties the box.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("eCartSwitch");
        QTest::addColumn<int>("supervisor");  // -1 not asked, 0 closed, 1 approves
        QTest::addColumn<QList<Expected>>("messages");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<bool>("eCart");
        QTest::addColumn<QString>("findAfter");
        const QList<Expected> none;
        const QString cashQuestion =
            posting::CashBasisQuestion(QStringLiteral("Admitted, %1 Santos").arg(kAdmCash), kAdmCash);
        QTest::newRow("open, tagged under patients med")
            << kAdmOpen << false << -1 << QList<Expected>{kPatientsMed} << true << false << " " + kAdmOpen;
        // The dashes are dropped before the search, so "26-100001" ends as the same admission as
        // the row above and shows its number without them.
        QTest::newRow("typed with dashes")
            << "26-100001" << false << -1 << QList<Expected>{kPatientsMed} << true << false << " " + kAdmOpen;
        QTest::newRow("no such admission")
            << "26999999" << false << -1
            << QList<Expected>{{posting::kAdmissionNotFound, ui::vbInformation, {}}} << false << false
            << "26999999";
        QTest::newRow("nothing typed") << "" << false << -1 << none << false << false << "";
        // The eCart switch is on in this row, in the late-charges row and in the pharmacy
        // clearance row, to show that it does not turn these refusals into a question.
        QTest::newRow("bill closed today")
            << kAdmToday << true << -1
            << QList<Expected>{{posting::kBilledTodayRefusal, ui::vbInformation, kMessage}} << false << false
            << kAdmToday;
        QTest::newRow("discharged, not open for late charges")
            << kAdmNoLate << true << -1
            << QList<Expected>{{posting::kLateChargesRefusal, ui::vbInformation, kMessage}} << false << false
            << kAdmNoLate;
        // Approved, a billed patient skips the clearance and cash checks.
        QTest::newRow("billed, supervisor approves")
            << kAdmBilled << false << 1 << none << true << false << " " + kAdmBilled;
        // With the supervisor prompt closed, the switch decides what follows: on, the user is
        // asked and Yes opens the grid as an eCart charge; off, as in the refused row below, the
        // look-up ends in a refusal.
        QTest::newRow("billed, switch, Yes")
            << kAdmBilled << true << 0
            << QList<Expected>{{posting::kClosedBillQuestion, ui::vbYesNo, kMessage, ui::vbYes}} << true
            << true << " " + kAdmBilled;
        QTest::newRow("billed, switch, No")
            << kAdmBilled << true << 0
            << QList<Expected>{{posting::kClosedBillQuestion, ui::vbYesNo, kMessage, ui::vbNo}} << false
            << false << kAdmBilled;
        QTest::newRow("billed, refused")
            << kAdmBilled << false << 0
            << QList<Expected>{{posting::kClosedBillRefusal, ui::vbInformation, kMessage}} << false << false
            << kAdmBilled;
        QTest::newRow("cleared by the pharmacy")
            << kAdmCleared << true << -1
            << QList<Expected>{{posting::kClearedRefusal, ui::vbInformation, kMessage}} << false << false
            << kAdmCleared;
        // Two messages are expected in this order, the warning and then the tag notice, although
        // the look-up is refused. The number box ends empty.
        QTest::newRow("cash basis: warned, and still told of the tag")
            << kAdmCash << false << -1
            << QList<Expected>{{posting::CashBasisRefusal(QStringLiteral("Admitted, %1 Santos").arg(kAdmCash),
                                                          kAdmCash),
                                ui::vbCritical, QStringLiteral("WARNING")},
                               kPatientsMed}
            << false << false << "";
        // After Yes the look-up goes on to the tag notice and marks the charge as eCart.
        QTest::newRow("cash basis, switch, Yes")
            << kAdmCash << true << -1
            << QList<Expected>{{cashQuestion, ui::vbYesNo, kMessage, ui::vbYes}, kPatientsMed} << true << true
            << " " + kAdmCash;
        // After No the look-up ends at once: the tag notice does not follow, and the number stays
        // in the box, unlike in the refusal without the switch.
        QTest::newRow("cash basis, switch, No")
            << kAdmCash << true << -1 << QList<Expected>{{cashQuestion, ui::vbYesNo, kMessage, ui::vbNo}}
            << false << false << kAdmCash;
    }
    void admissionLookUp() {
        QFETCH(QString, typed);
        QFETCH(bool, eCartSwitch);
        QFETCH(int, supervisor);
        QFETCH(QList<Expected>, messages);
        QFETCH(bool, accepted);
        QFETCH(bool, eCart);
        frmEntry& f = screen();
        const QString problems =
            lookUpAnswered(tdb->owner(), eCartSwitch, supervisor, messages, [&] { find(f, typed); });
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
        const frmEntry::Controls& c = f.controls();
        // QTEST compares with the named column of the current row, which is why findAfter is not
        // fetched above.
        QTEST(c.txtFind->text(), "findAfter");
        QCOMPARE(f.grid().flexMSEntry()->isEnabled(), accepted);
        QCOMPARE(f.isECartCharge, eCart);
        // On a fresh screen a refusal leaves the name label blank and Find enabled, so that
        // another number can be tried.
        if (!accepted) {
            QVERIFY(c.lblPatInfo[2]->text().isEmpty());
            QVERIFY(c.cmdFind->isEnabled());
            return;
        }
        // Read back from the box rather than from the typed text, so the row typed with dashes is
        // checked against the plain number. The trim takes off the leading blank.
        const QString admission = c.txtFind->text().trimmed();
        QCOMPARE(c.lblPatInfo[2]->text(), QStringLiteral(" Admitted, %1 Santos").arg(admission));
        QCOMPARE(c.lblPatInfo[3]->text(), QStringLiteral(" Dr. Alfredo M. Yap"));
        QCOMPARE(c.lblPatInfo[9]->text(), QStringLiteral(" F"));
        QCOMPARE(c.txtDocCode->text(), QStringLiteral("D0031"));
        QCOMPARE(c.lblPatInfo[5]->text(), QStringLiteral(" 0012345"));
        // The charge that the lines will be saved under must carry the same admission and room as
        // the labels show.
        QCOMPARE(f.charge().admissionNumber, admission);
        QCOMPARE(f.charge().roomNumber, QStringLiteral("201"));
        // Entry starts on line 1, Code; Find waits for a new number.
        QCOMPARE(f.grid().Row(), 1);
        QCOMPARE(f.grid().Col(), 1);
        QVERIFY(!c.cmdFind->isEnabled());
        // Any edit of the number is enough to bring Find back; one Backspace stands for it.
        QTest::keyClick(c.txtFind, Qt::Key_Backspace);
        QVERIFY(c.cmdFind->isEnabled());
    }

    // A refused look-up leaves the patient shown as the one the lines are
    // charged to; one that empties the number box also stops the entry.
    void aRefusalKeepsThePatientShown() {
        // An accepted patient comes first, so that each refusal after it has something to keep.
        frmEntry& f = withAdmission(kAdmOpen, {kPatientsMed});
        Messages m;
        m.expect(posting::kBilledTodayRefusal);
        find(f, kAdmToday);
        VERIFY_MESSAGES(m);
        // The global patient, the charge and the grid are checked separately, since lines entered
        // now must still go to the first admission.
        QCOMPARE(gPatient->AdmissionNumber, kAdmOpen);
        QCOMPARE(f.charge().hospitalNumber, QStringLiteral("H-") + kAdmOpen);
        QVERIFY(f.grid().flexMSEntry()->isEnabled());

        // The same Messages object takes the next two expectations once the first has been
        // verified.
        m.expect(posting::CashBasisRefusal(QStringLiteral("Admitted, %1 Santos").arg(kAdmCash), kAdmCash));
        m.expect(posting::kPatientsMedNotice);
        find(f, kAdmCash);
        VERIFY_MESSAGES(m);
        QCOMPARE(gPatient->AdmissionNumber, kAdmOpen);
        QVERIFY(f.controls().txtFind->text().isEmpty());
        // The patient is kept, yet with the number box emptied the grid and both save buttons are
        // off, so no line can be added or saved until a new look-up.
        QVERIFY(!f.grid().flexMSEntry()->isEnabled());
        QVERIFY(!f.shell().cmdSave->isEnabled() && !f.shell().cmdPrintSave->isEnabled());
    }

    // The patient's plan: package, room class and mark-up, foundation.
    void plan() {
        // Both settings are on for the two patients, so what differs between them comes from their
        // own records: the first has a package and a room class, the second the foundation.
        gSocializePricing = true;
        gIsTeskari = true;
        frmEntry& f = withAdmission(kAdmOpen, {kPatientsMed});
        const frmEntry::Controls& c = f.controls();
        QVERIFY(c.lblExecPackage->isVisible());
        QCOMPARE(c.lblExecPackage->text(), QStringLiteral("Executive Package A"));
        QVERIFY(c.lblMarkUp->isVisible() && c.lblRoomClass->isVisible());
        QCOMPARE(c.lblMarkUp->text(), QStringLiteral("15"));
        QCOMPARE(c.lblRoomClass->text(), QStringLiteral("A"));
        QCOMPARE(c.lblPatInfo[7]->text(), QStringLiteral(" Maxicare"));
        // The foundation setting alone does not show this label; the patient has to belong to it,
        // as the second one does.
        QVERIFY(!c.lblTeskari->isVisible());

        // A room of no known class carries no mark-up: the last patient's
        // must not price this one's lines.
        Messages none;
        // Looked up on the screen already open, so that a package or mark-up left over from the
        // first patient would show.
        find(f, kAdmNoClass);
        VERIFY_MESSAGES(none);
        QVERIFY(!c.lblExecPackage->isVisible());
        QVERIFY(!c.lblMarkUp->isVisible() && c.lblMarkUp->text().isEmpty());
        QVERIFY(c.lblTeskari->isVisible());
        lookUpCell(f, 1, 1, kAmox);
        QCOMPARE(cell(f, 1, 8), QStringLiteral("10"));  // the foundation's price
    }

    // Enter looks an admission up even while Find is off.
    void enterWhileFindIsOff() {
        // An accepted look-up turns Find off, which gives this test its starting state.
        frmEntry& f = withAdmission(kAdmOpen, {kPatientsMed});
        QVERIFY(!f.controls().cmdFind->isEnabled());
        Messages m;
        // The refusal is the proof that Enter ran the look-up: if the key were ignored, the
        // expected message would be missing.
        m.expect(posting::kClearedRefusal);
        find(f, kAdmCleared);
        VERIFY_MESSAGES(m);
    }

    // ---- The in-patient prices.

    void prices_data() {
        // The setting column is a label that prices() turns into global flags and a client name.
        // The cells are compared as text, so "13.00" and "13" would not match.
        QTest::addColumn<QString>("admission");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("columns");  // 8, 9, 10, 11, 13
        QTest::addColumn<QString>("amount");       // of two
        QTest::newRow("selling price in")
            << kAdmOpen << "" << kAmox << QStringList{"12.5", "12.5", "30", "25", "0"} << "25.00";
        // The mark-up of 15 percent makes 12.5 into 14.375, rounded to 14.38. The amount is taken
        // from the rounded price: 2 x 14.38 is 28.76, where the unrounded price would give 28.75.
        QTest::newRow("room mark-up of class A")
            << kAdmOpen << "socialized" << kAmox << QStringList{"14.38", "14.38", "30", "25", "0"} << "28.76";
        QTest::newRow("JAV: on the average cost")
            << kAdmOpen << "JAV" << kAmox << QStringList{"7.13", "7.13", "30", "25", "0"} << "14.26";
        // Here and in the rate B and foundation rows only column 8 changes while column 9 keeps
        // 12.5. The amount follows column 8: 2 x 13.00 is 26.00.
        QTest::newRow("no room class: the mark-up group")
            << kAdmNoClass << "socialized group" << kAmox << QStringList{"13.00", "12.5", "30", "25", "0"}
            << "26.00";
        // Rate B comes to ten percent above 12.5, which is 13.75. The next row has the same client
        // but a patient without a company, and the price stays at 12.5.
        QTest::newRow("KVLH, a company patient: rate B")
            << kAdmOpen << "KVLH" << kAmox << QStringList{"13.75", "12.5", "30", "25", "0"} << "27.50";
        QTest::newRow("KVLH, no company")
            << kAdmNoClass << "KVLH" << kAmox << QStringList{"12.5", "12.5", "30", "25", "0"} << "25.00";
        QTest::newRow("foundation patient")
            << kAdmNoClass << "foundation" << kAmox << QStringList{"10", "12.5", "30", "25", "0"} << "20.00";
        // The fixed charge takes the place of the price in the amount: 2 x 95 is 190.00, and the
        // 12.5 in column 8 plays no part.
        QTest::newRow("a fixed charge in the amount")
            << kAdmOpen << "" << kSaline << QStringList{"12.5", "12.5", "30", "25", "95"} << "190.00";
    }
    void prices() {
        QFETCH(QString, admission);
        QFETCH(QString, setting);
        QFETCH(QString, item);
        QFETCH(QStringList, columns);
        QFETCH(QString, amount);
        // "socialized group" matches both contains() tests and so sets two flags, while JAV needs
        // socialized pricing as well as its client name.
        gSocializePricing = setting.contains(QLatin1String("socialized")) || setting == QLatin1String("JAV");
        gMarkUpGroup = setting.contains(QLatin1String("group"));
        gIsTeskari = setting == QLatin1String("foundation");
        if (setting == QLatin1String("KVLH") || setting == QLatin1String("JAV")) gClientName = setting;
        frmEntry& f = withAdmission(
            admission, admission == kAdmOpen ? QList<Expected>{kPatientsMed} : QList<Expected>{});
        // The quantity goes into the line before the item is looked up, so the look-up itself has
        // to work out the amount for two.
        f.entryLines().line(1).quantity = 2;
        lookUpCell(f, 1, 1, item);
        QStringList shown;
        for (int col : {8, 9, 10, 11, 13}) shown << cell(f, 1, col);
        QCOMPARE(shown, columns);
        QCOMPARE(cell(f, 1, 6), amount);
        // With a single line on the grid, the total shown above it equals that line's amount, with
        // the label's leading blank.
        QCOMPARE(f.controls().lblPatInfo[6]->text(), QLatin1Char(' ') + amount);
        QCOMPARE(f.grid().flexMSEntry()->CellBackColor(1, 1),
                 ui::OleColor(item == kSaline ? posting::kFixedChargeBack : posting::kPricedBack));
    }

    // ---- Previous orders, the doctor, the fixed-charge marks.

    void previousOrders() {
        using testrows::stockLine;
        // The older issue is inserted first, so a list with the latest on top proves that it was
        // sorted. The row with a credit memo number is a return, and the last row belongs to
        // another admission; neither may appear.
        testrows::insert(tdb->owner(), {stockLine({{"IdNum", kAdmOpen},
                                                   {"ItemID", kAmox},
                                                   {"RefNum", "0012001"},
                                                   {"Quantity", 21},
                                                   {"DosageID", "TID"},
                                                   {"Remarks", "after meals"},
                                                   {"TransDate", day(-2, 9)}}),
                                        stockLine({{"IdNum", kAdmOpen},
                                                   {"ItemID", kAmox},
                                                   {"RefNum", "0012002"},
                                                   {"Quantity", 3},
                                                   {"DosageID", "OD"},
                                                   {"TransDate", day(-1, 9)}}),
                                        stockLine({{"IdNum", kAdmOpen},
                                                   {"ItemID", kAmox},
                                                   {"CreditMemoNum", "CM1"},
                                                   {"DocKind", 2},
                                                   {"Quantity", 5},
                                                   {"TransDate", day(-1, 10)}}),
                                        stockLine({{"IdNum", kAdmCash},
                                                   {"ItemID", kAmox},
                                                   {"RefNum", "0012003"},
                                                   {"Quantity", 9},
                                                   {"TransDate", day(-1, 9)}})});
        frmEntry& f = withAdmission(kAdmOpen, {kPatientsMed});
        lookUpCell(f, 1, 1, kAmox);
        // Back on the line: its item's earlier issues to this admission,
        // the latest first (returns are no orders).
        f.grid().flexMSEntry()->setCol(2);
        // Moving the cursor only starts the refresh of the list, so pending events have to run
        // before it is read.
        settle();
        ui::FlexGrid* list = f.controls().flexMSHPrevious;
        QVERIFY(list->isEnabled());
        // Three rows are the heading and the two issues of this admission.
        QCOMPARE(list->Rows(), 3);
        QCOMPARE(list->TextMatrix(0, 0).trimmed(), QStringLiteral("Trans. Date"));
        QCOMPARE(list->TextMatrix(1, 0), QStringLiteral("03/08/2026 09:00:00"));
        QCOMPARE(list->TextMatrix(1, 1), QStringLiteral("OD"));
        QCOMPARE(list->TextMatrix(2, 2), QStringLiteral("21"));
        // The dosage is kept as TID and shown in words here, while column 1 gives the code itself.
        QCOMPARE(list->TextMatrix(2, 3), QStringLiteral("Three times a day"));
        QCOMPARE(list->TextMatrix(2, 4), QStringLiteral("after meals"));
        // A line without an item has none.
        f.grid().flexMSEntry()->setRow(2);
        settle();
        QVERIFY(!list->isEnabled());
        // An empty list keeps its heading and one blank row, so the count is 2 and not 1.
        QCOMPARE(list->Rows(), 2);
        QVERIFY(list->TextMatrix(1, 0).isEmpty());
    }

    // The in-patient doctor box takes keys as typed; the code is found in
    // any case and replaced by the code as kept.
    void doctorLookUp() {
        frmEntry& f = withAdmission(kAdmOpen, {kPatientsMed});
        QLineEdit* box = f.controls().txtDocCode;
        box->setFocus();
        // The accepted admission has already put its own doctor in the box, so that code is
        // cleared before typing.
        box->clear();
        QTest::keyClicks(box, QStringLiteral("d0012"));
        // Checked before Enter, to show that the capitals come from the look-up and not from the
        // typing.
        QCOMPARE(box->text(), QStringLiteral("d0012"));
        QTest::keyClick(box, Qt::Key_Return);
        settle();
        QCOMPARE(box->text(), QStringLiteral("D0012"));
        QCOMPARE(f.controls().lblPatInfo[3]->text(), QStringLiteral(" DR. Alfredo M. Lim"));
        QVERIFY(entryHasFocus(f));
    }

    void fixedChargeMarks() {
        frmEntry& f = withAdmission(kAdmOpen, {kPatientsMed});
        lookUpCell(f, 1, 1, kSaline);
        lookUpCell(f, 2, 1, kAmox);
        posting::EntryGrid& g = f.grid();
        // The cursor is parked away from both lines, because Mark_FixedPrice() must leave it where
        // the user had it; the row and column are compared afterwards.
        g.flexMSEntry()->setRow(3);
        g.flexMSEntry()->setCol(4);
        settle();
        f.Mark_FixedPrice();
        // An OLE colour keeps red in its lowest byte, so 0xFF is pure red. Columns 1, 6 and 12
        // stand for the marked cells, and column 13 must stay unmarked.
        for (int col : {1, 6, 12}) QCOMPARE(g.flexMSEntry()->CellForeColor(1, col), ui::OleColor(0xFF));
        QVERIFY(g.flexMSEntry()->CellForeColor(1, 13) != ui::OleColor(0xFF));
        QVERIFY(g.flexMSEntry()->CellForeColor(2, 1) != ui::OleColor(0xFF));
        QCOMPARE(g.Row(), 3);
        QCOMPARE(g.Col(), 4);
        // The marks go with the line.
        f.entryLines().clearLine(1);
        // Clearing changes the line's data, and the refresh then redraws the grid from it, so the
        // colour is read only after this call.
        g.refresh();
        QVERIFY(g.flexMSEntry()->CellForeColor(1, 1) != ui::OleColor(0xFF));
    }
};

// The moc include comes after the class for the same reason as in any test whose Q_OBJECT class
// lives in its .cpp file: the generated code needs the full declaration.
PHARMACY_TEST_MAIN(TestChargeEntryIP)
#include "tst_chargeentryip.moc"
