// The out-patient company-medicine screen as a pharmacist uses it: the
// visit look-up with its late-charge rule and the person without a visit,
// the company account, the three price rules, the GSIS box over applied
// discounts, the save with its discount question, and the printed slip.

#include <QCheckBox>
#include <QComboBox>
#include <QTimer>
#include <QTest>

#include "companymeds/frmEntryOPMarkUp.h"
#include "posting/EntryDiscount.h"
#include "records/frmPriceInOut.h"
#include "tests/companymeds/CompanyFixture.h"
#include "tests/records/PostedFixture.h"
#include "tests/support/DbTestCase.h"
#include "tests/support/Printouts.h"

using namespace testsupport;
using namespace companyfixture;
using namespace mdlMain;

namespace {

// The question comes up while a discount type is ticked, even when the discount has already been
// applied, so tests that save with type A ticked expect this text and choose the answer.
const QString kDiscountQuestion = QStringLiteral(
    "Please make sure than the discount rate was applied to the entries.  You can do this by clicking the "
    "APPLY button.  Do you wish to save your entries now?");

}  // namespace

// Each slot opens a fresh screen on the fixture's companies and visits, drives it through its own
// controls, and then compares grid cells, labels, posted rows or the spooled slip. Most slots
// charge the same line, two of kAmox, so the figures can be followed from test to test: list cost
// 10 raised by 15% is 11.5, and two of them are 23.00. A slot with a _data partner runs once per
// row, and the column names there must match the QFETCH names.
class TestCompanyEntryOP : public DbTestCase {
    Q_OBJECT

    void prepare() override {
        // The companies go in through the owner connection, as do the discount rates below.
        fillCompanies(tdb->owner());
        // Each tuple is the rate, then its type A and type B flags. Only 20% is flagged for type
        // A, and gsisOverDiscounts relies on that when it expects "20.00%" in the type A list.
        for (const auto& rate : {std::tuple{20.0, 1, 1}, std::tuple{10.0, 0, 1}, std::tuple{5.0, 0, 1}})
            tdb->owner().execute(QStringLiteral("INSERT INTO Inventory.tbPharmaDiscounts (Discount, TypeA, "
                                                "TypeB) VALUES (?, ?, ?)"),
                                 {std::get<0>(rate), std::get<1>(rate), std::get<2>(rate)});
    }
    // The spool folder has to start empty: newPatientPrints counts exactly one PDF in it, and a
    // slip left by an earlier test would spoil that count.
    void started() override { postedfixture::clearSpool(tdb->spoolFolder()); }

    frmEntryOPMarkUp& screen() { return openScreen<frmEntryOPMarkUp>(c()); }
    // The number is typed and Enter pressed, because it is Enter that starts the look-up; setting
    // the text alone would not stand for what the pharmacist does.
    void lookUp(frmEntryOPMarkUp& f, const QString& typed) { typeAndEnter(f.controls().txtHospNum, typed); }
    // Opens the screen with a patient already looked up and the mark-up filled in, ready for
    // enterLine. The argument may also be a person's number, as in newPatientPrints. The mark-up
    // has to be there before a line is entered, since the line's price is worked out from it.
    frmEntryOPMarkUp& withVisit(const QString& visit, const QString& markUp = QStringLiteral("15")) {
        frmEntryOPMarkUp& f =
            openWithPatient<frmEntryOPMarkUp>(c(), &frmEntryOPMarkUp::Controls::txtHospNum, visit);
        f.controls().txtMarkUp->setText(markUp);
        return f;
    }
    // The percentage box, the type A controls and the gross, discount and net labels belong to the
    // discount part of the screen, so they are reached through it and not through the screen's own
    // controls.
    const posting::EntryDiscount::Controls& discount(frmEntryOPMarkUp& f) {
        return f.controls().discount->controls();
    }

private Q_SLOTS:
    // ---- The look-up.

    void visitLookUp_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("supervisor");  // -1 not asked, 0 closed, 1 approves
        QTest::addColumn<QList<Expected>>("messages");
        QTest::addColumn<bool>("accepted");
        // What the number box holds afterwards. On a fresh screen a refused number stays as typed,
        // except after a closed bill, where the box is emptied; a person without a visit gets
        // "NEW".
        QTest::addColumn<QString>("numberAfter");
        const QList<Expected> none;
        QTest::newRow("open for charging") << kVisitOpen << -1 << none << true << kVisitOpen;
        // The box ends up with the stored form of the number, capitals and no dashes, whichever
        // way it was typed.
        QTest::newRow("found as typed, in small letters") << "26000001b" << -1 << none << true << kVisitOpen;
        QTest::newRow("typed with dashes: normalised") << "26-000001B" << -1 << none << true << kVisitOpen;
        QTest::newRow("on his own account") << kVisitOwn << -1 << none << true << kVisitOwn;
        QTest::newRow("registered today") << kVisitToday << -1 << none << true << kVisitToday;
        // The pharmacy's switch asks nothing on this screen.
        QTest::newRow("an earlier day, not open for late charges")
            << kVisitNoLate << -1
            << QList<Expected>{{posting::kLateChargesRefusal, ui::vbInformation, kMessage}} << false
            << kVisitNoLate;
        // This visit needs a supervisor. Approval gives the same result as an open visit, with no
        // message; closing the supervisor's dialog is the next row.
        QTest::newRow("late charges: the supervisor approves")
            << kVisitClosed << 1 << none << true << kVisitClosed;
        QTest::newRow("late charges: refused, the screen emptied")
            << kVisitClosed << 0
            << QList<Expected>{{posting::kClosedBillRefusal, ui::vbInformation, kMessage}} << false << "";
        QTest::newRow("no such visit")
            << "26999999B" << -1 << QList<Expected>{{posting::kVisitNotFound, ui::vbExclamation, {}}} << false
            << "26999999B";
        QTest::newRow("a person without a visit") << kPersonCompany << -1 << none << true << "NEW";
        QTest::newRow("a person on an employees' account")
            << kPersonEmployee << -1
            << QList<Expected>{{posting::kEmployeeAccountRefusal, ui::vbInformation,
                                QStringLiteral("Message")}}
            << false << kPersonEmployee;
        // An unknown person is refused silently: no message is expected, yet the grid stays
        // disabled.
        QTest::newRow("nobody of that number") << "00999999" << -1 << none << false << "00999999";
    }
    void visitLookUp() {
        QFETCH(QString, typed);
        QFETCH(int, supervisor);
        QFETCH(QList<Expected>, messages);
        QFETCH(bool, accepted);
        frmEntryOPMarkUp& f = screen();
        // The look-up is passed as a callable so that the helper can run it with the supervisor's
        // answer and the expected messages in place. An empty result means that everything went as
        // the row says.
        const QString problems =
            lookUpAnswered(tdb->owner(), true, supervisor, messages, [&] { lookUp(f, typed); });
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
        // This local name hides the c() through which other slots reach the database, so no query
        // can be made through c() below this line.
        const frmEntryOPMarkUp::Controls& c = f.controls();
        // QTEST fetches the "numberAfter" column itself, so no QFETCH is needed for it. It stands
        // before the branch on accepted, so refused rows are checked too.
        QTEST(c.txtHospNum->text(), "numberAfter");
        // An enabled entry grid is the sign that the look-up was accepted and lines can be
        // charged.
        QCOMPARE(f.grid().flexMSEntry()->isEnabled(), accepted);
        // Nobody was shown before on this fresh screen, so after a refusal the patient labels and
        // the patient record must both still be empty.
        if (!accepted) {
            QVERIFY(c.lblPatInfo[0]->text().isEmpty());
            QVERIFY(f.patientShown().HospitalNumber.isEmpty());
            return;
        }
        // The screen's labels carry a leading space, which the exact comparisons here include;
        // other slots trim it before using the value.
        QCOMPARE(c.lblChargeSlip->text(), QStringLiteral(" 0012345"));
        QCOMPARE(c.lblPatInfo[2]->text(), QStringLiteral(" F"));
        if (typed == kPersonCompany) {
            QVERIFY(f.isNewOPD);
            QCOMPARE(c.lblPatInfo[0]->text(), QStringLiteral(" Navarro, Danilo Santos"));
            QCOMPARE(c.lblPatInfo[1]->text(), QLatin1Char(' ') + kPersonCompany);
            // The master account, taken through the account look-up.
            QCOMPARE(c.txtAcctNum->text(), QStringLiteral("C-MERALCO"));
            QCOMPARE(c.lblAccount->text(), QStringLiteral(" Manila Electric Company"));
            // Without a visit there is no attending doctor to take over, which is why
            // newPatientPrints types the doctor's code itself.
            QVERIFY(c.txtDocCode->text().isEmpty());
            return;
        }
        // The visit is read back from the box and not taken from typed, because some rows type it
        // in small letters or with dashes while the labels are built from the normalised number.
        const QString visit = c.txtHospNum->text();
        QVERIFY(!f.isNewOPD);
        QCOMPARE(f.patientShown().OPDNumber, visit);
        QCOMPARE(c.lblPatInfo[0]->text(), QStringLiteral(" Visit, %1 Santos").arg(visit));
        QCOMPARE(c.lblPatInfo[1]->text(), QStringLiteral(" H-") + visit);
        QCOMPARE(c.txtDocCode->text(), QStringLiteral(" D0012"));
        QCOMPARE(c.lblDoctor->text(), QStringLiteral(" Dr. Alfredo M. Lim"));
        // A patient on his own account is charged under his hospital number, "H-" and the visit
        // number in this fixture; the other visits belong to the company.
        QCOMPARE(c.txtAcctNum->text(),
                 visit == kVisitOwn ? QStringLiteral("H-") + visit : QStringLiteral("C-MERALCO"));
    }

    // A refused look-up leaves the visit shown as the one the lines are
    // charged to; the one that empties the screen stops the entry.
    void aRefusalKeepsThePatientShown() {
        frmEntryOPMarkUp& f = withVisit(kVisitOpen);
        // The line is entered before the refused look-ups, so the posting further down shows to
        // whom an already entered line is charged.
        enterLine(f, 1, kAmox, QStringLiteral("TID"), QStringLiteral("2"));
        Messages m;
        m.expect(posting::kLateChargesRefusal);
        lookUp(f, kVisitNoLate);
        VERIFY_MESSAGES(m);
        QCOMPARE(f.patientShown().OPDNumber, kVisitOpen);
        QCOMPARE(f.controls().lblPatInfo[1]->text(), QStringLiteral(" H-") + kVisitOpen);

        // With a patient already shown, a refusal puts his number back in the box. On a fresh
        // screen the refused number stays there, as the visitLookUp rows show.
        QCOMPARE(f.controls().txtHospNum->text(), kVisitOpen);

        m.expect(posting::kVisitNotFound);
        lookUp(f, QStringLiteral("26999999B"));
        VERIFY_MESSAGES(m);
        QCOMPARE(f.patientShown().OPDNumber, kVisitOpen);
        QCOMPARE(f.controls().txtHospNum->text(), kVisitOpen);
        // The slip is posted and printed for the visit shown.
        typeAndEnter(f.controls().txtDocCode, QStringLiteral("D0012"));
        f.cmdPrintSave_Click();
        settle();
        VERIFY_MESSAGES(m);
        // Slip, visit, item, quantity, amount and frequency, in that order. The amount is 2 x 11.5
        // = 23.00, and the visit is the one shown, not either of the refused numbers.
        QCOMPARE(stockCard(c()), QStringList{"0012345 26000001B 10001 2 23.00 TID"});
        const QString text = onlySpooledText(tdb->spoolFolder());
        for (const QString& part : {"OPD No.: " + kVisitOpen, QStringLiteral("23.00")})
            QVERIFY2(text.contains(part), qPrintable(part + "\n" + text));

        // Saving empties the mark-up box, as saveAfterTheDiscountQuestion checks, so it is filled
        // again here.
        f.controls().txtMarkUp->setText(QStringLiteral("15"));
        // The 0 closes the supervisor's dialog without approval. This refusal, unlike the two
        // above, takes the patient off the screen.
        const QString problems = lookUpAnswered(tdb->owner(), false, 0,
                                                {{posting::kClosedBillRefusal, ui::vbInformation, kMessage}},
                                                [&] { lookUp(f, kVisitClosed); });
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
        QVERIFY(f.controls().lblPatInfo[0]->text().isEmpty());
        QVERIFY(f.controls().lblChargeSlip->text().isEmpty());
        QVERIFY(!f.grid().flexMSEntry()->isEnabled());
        // With nobody on the screen neither way of saving may be open, so both buttons have to be
        // disabled.
        QVERIFY(!f.shell().cmdSave->isEnabled() && !f.shell().cmdPrintSave->isEnabled());
    }

    // An account priced at the out-patient price makes the notice blink;
    // another stops it; an employees' account is not taken.
    void account() {
        frmEntryOPMarkUp& f = withVisit(kVisitOpen);
        QTimer* blink = f.shell().TimerPrice;
        // Typed in small letters on purpose: the box must then show the account's code in
        // capitals.
        typeAndEnter(f.controls().txtAcctNum, QStringLiteral("c-smc"));
        QCOMPARE(f.controls().txtAcctNum->text(), QStringLiteral("C-SMC"));
        QCOMPARE(f.controls().lblAccount->text(), QStringLiteral(" San Miguel Corporation"));
        // The timer is checked because the label itself goes on and off while blinking, so its
        // visibility at one moment would prove nothing.
        QVERIFY(blink->isActive());
        typeAndEnter(f.controls().txtAcctNum, QStringLiteral("C-MERALCO"));
        QVERIFY(!blink->isActive());
        // Stopping the timer is not enough: if it stopped while the label was showing, the notice
        // would stay on, so the label must be hidden as well.
        QVERIFY(!f.shell().lblPrice->isVisible());
        Messages m;
        m.expect(posting::kEmployeeAccountRefusal, ui::vbInformation, QStringLiteral("Message"));
        typeAndEnter(f.controls().txtAcctNum, QStringLiteral("EMP-RF"));
        VERIFY_MESSAGES(m);
        QCOMPARE(f.controls().lblAccount->text(), QStringLiteral(" Manila Electric Company"));
        // The refused account does not stay in the box, so the slip is
        // charged to the account shown.
        QCOMPARE(f.controls().txtAcctNum->text(), QStringLiteral("C-MERALCO"));
        // An unknown code offers the list; closed without a choice.
        Modals modals;
        // The handler is registered before the code is typed, because the list is modal and would
        // otherwise wait for a choice that nobody makes.
        modals.on(QStringLiteral("frmCompanyList"), [](ui::Form& d) { d.window()->close(); });
        typeAndEnter(f.controls().txtAcctNum, QStringLiteral("C-NOSUCH"));
        settle();
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(m);
        QCOMPARE(f.controls().txtAcctNum->text(), QStringLiteral("C-MERALCO"));
        f.controls().txtMarkUp->setText(QStringLiteral("15"));
        enterLine(f, 1, kAmox, QStringLiteral("TID"), QStringLiteral("2"));
        f.cmdSave_Click();
        settle();
        VERIFY_MESSAGES(m);
        // The posted row is the final proof: after one refused and one unknown code, the lines
        // must still go to the account that the label names.
        QCOMPARE(c().scalar(QStringLiteral("SELECT AccountNum FROM Inventory.tbInvStockcard WHERE RefNum = "
                                           "'0012345'"))
                     .toString(),
                 QStringLiteral("C-MERALCO"));
    }

    // ---- Prices.

    // The rules in their order: the out-patient price less the slip's
    // discount for an out-price company (whatever the mark-up and the GSIS
    // box), the member amount for a GSIS member (the kept price untouched),
    // the list cost raised by the mark-up for anyone else.
    void prices_data() {
        QTest::addColumn<QString>("visit");
        QTest::addColumn<bool>("member");
        QTest::addColumn<QString>("percent");
        // Column 8 is the price in force, 9 the member amount, 12 the kept price, 14 the list cost
        // and 15 the mark-up percentage. The order must stay the same as in the loop in prices().
        QTest::addColumn<QStringList>("columns");  // 8, 9, 12, 14, 15
        QTest::addColumn<QString>("amount");       // of two
        // 10 raised by 15% is 11.5, and two of them make 23.00. Column 9 is filled for a
        // non-member too, but is not charged.
        QTest::newRow("mark-up") << kVisitOpen << false << ""
                                 << QStringList{"11.5", "8.75", "11.5", "10", "15"} << "23.00";
        // If the slip's 10% entered the price, the amount would be 20.70 instead of 23.00.
        QTest::newRow("mark-up, the slip's discount does not enter")
            << kVisitOpen << false << "10" << QStringList{"11.5", "8.75", "11.5", "10", "15"} << "23.00";
        // The out-patient price 11.75 less 10% is 10.575, and two of them make 21.15. The mark-up
        // of 15 is still recorded in column 15 but plays no part in the price.
        QTest::newRow("out-price company, 10% off")
            << kVisitOutPrice << false << "10" << QStringList{"10.575", "8.75", "10.575", "10", "15"}
            << "21.15";
        // The GSIS box is ticked in this row, and the out-price rule still comes first: 11.75 is
        // charged, not the member's 8.75.
        QTest::newRow("out-price company, no discount")
            << kVisitOutPrice << true << "" << QStringList{"11.75", "8.75", "11.75", "10", "15"} << "23.50";
        // Two at 8.75 make 17.50. Column 12 stays empty because the member amount is written to
        // the price in force only.
        QTest::newRow("GSIS member") << kVisitOpen << true << ""
                                     << QStringList{"8.75", "8.75", "", "10", "15"} << "17.50";
    }
    void prices() {
        QFETCH(QString, visit);
        QFETCH(bool, member);
        QFETCH(QString, percent);
        QFETCH(QStringList, columns);
        frmEntryOPMarkUp& f = withVisit(visit);
        // The box and the percentage are set before the line is entered, because the price is
        // worked out on entry; footerEqualsSlip shows that a percentage typed later leaves an
        // out-price line as it is.
        f.controls().chkGSIS->setChecked(member);
        discount(f).txtDiscount->setText(percent);
        enterLine(f, 1, kAmox, QStringLiteral("TID"), QStringLiteral("2"));
        QStringList shown;
        for (int col : {8, 9, 12, 14, 15}) shown << cell(f, 1, col);
        QCOMPARE(shown, columns);
        QFETCH(QString, amount);
        // Columns 6 and 11 agree as long as no discount has been applied to the line;
        // gsisOverDiscounts shows column 6 dropping to 18.40 after Apply.
        QCOMPARE(cell(f, 1, 6), amount);
        QCOMPARE(cell(f, 1, 11), amount);
        QCOMPARE(discount(f).lblGross->text(), QLatin1Char(' ') + amount);
    }

    // The footer shows what the slip charges, whenever the slip's
    // percentage is typed: an out-price company's lines carry it in their
    // prices (typed before them) and nothing takes it a second time; a
    // mark-up company's lines are charged at the mark-up price.
    void footerEqualsSlip_data() {
        QTest::addColumn<QString>("visit");
        QTest::addColumn<bool>("typedFirst");
        QTest::addColumn<QString>("net");
        QTest::newRow("mark-up, typed after the line") << kVisitOpen << false << "23.00";
        QTest::newRow("mark-up, typed first") << kVisitOpen << true << "23.00";
        // The line was priced without a discount, 2 x 11.75 = 23.50, and the later percentage
        // changes neither the line nor the footer.
        QTest::newRow("out-price, typed after the line") << kVisitOutPrice << false << "23.50";
        // The 10% is already in the price, giving 21.15. Taken off again in the footer, it would
        // leave about 19.04, which the slip does not charge.
        QTest::newRow("out-price, typed first") << kVisitOutPrice << true << "21.15";
    }
    void footerEqualsSlip() {
        QFETCH(QString, visit);
        QFETCH(bool, typedFirst);
        QFETCH(QString, net);
        frmEntryOPMarkUp& f = withVisit(visit);
        const posting::EntryDiscount::Controls& d = discount(f);
        // setText does not move the focus, so a focus-out event is sent to the box to set off what
        // the screen does on leaving it. sendEvent works at once and does not take the event over,
        // so a local event object will do.
        const auto typePercent = [&] {
            d.txtDiscount->setText(QStringLiteral("10"));
            QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
            QCoreApplication::sendEvent(d.txtDiscount, &out);
        };
        if (typedFirst) typePercent();
        enterLine(f, 1, kAmox, QStringLiteral("TID"), QStringLiteral("2"));
        if (!typedFirst) typePercent();
        QCOMPARE(vb::Trim(d.lblNet->text()), net);
        // The discount label must stay at zero and the gross must equal the net, because any
        // percentage is already inside the line prices. Comparing through Val makes spaces and
        // number format irrelevant.
        QCOMPARE(vb::Val(d.lblDiscount->text()), 0.0);
        QCOMPARE(vb::Val(d.lblGross->text()), vb::Val(net));

        // The slip number is read before saving, because the save empties the screen and the query
        // below needs the number.
        const QString slip = vb::Trim(f.controls().lblChargeSlip->text());
        f.cmdSave_Click();
        settle();
        // The amounts are summed over all lines of the slip and formatted to two decimals, so that
        // the total can be compared with the net as text.
        QCOMPARE(vb::Format(c().scalar(QStringLiteral("SELECT SUM(Amount) FROM Inventory.tbInvStockcard "
                                                      "WHERE RefNum = ?"),
                                       {slip})
                                .toDouble(),
                            QStringLiteral("0.00")),
                 net);
    }

    // Leaving the Discount box shows the figures of the lines on the screen:
    // after a type A discount the slip's charge, on a screen emptied by a
    // save nothing (not the last slip's figures).
    void footerFollowsTheLinesShown_data() {
        QTest::addColumn<bool>("applied");   // type A 20% applied to the line
        QTest::addColumn<bool>("cleared");   // the slip saved, the screen emptied
        QTest::addColumn<QStringList>("labels");  // gross, discount, net
        QTest::newRow("no discount") << false << false << QStringList{"23.00", "0.00", "23.00"};
        // 20% of 23.00 is 4.60, which leaves 18.40. Here the gross keeps the full amount, unlike
        // the slip's percentage in footerEqualsSlip, which never shows as a discount.
        QTest::newRow("after a type A discount") << true << false << QStringList{"23.00", "4.60", "18.40"};
        QTest::newRow("on a cleared screen") << false << true << QStringList{"0.00", "0.00", "0.00"};
        QTest::newRow("cleared after a type A discount")
            << true << true << QStringList{"0.00", "0.00", "0.00"};
    }
    void footerFollowsTheLinesShown() {
        QFETCH(bool, applied);
        QFETCH(bool, cleared);
        frmEntryOPMarkUp& f = withVisit(kVisitOpen);
        enterLine(f, 1, kAmox, QStringLiteral("TID"), QStringLiteral("2"));
        const posting::EntryDiscount::Controls& d = discount(f);
        if (applied) {
            d.chkTypeA->setChecked(true);
            d.cmdApplyA->click();
        }
        if (cleared) {
            Messages m;
            // The question is expected only when type A is ticked; without it the save must go
            // through with no message at all.
            if (applied)
                m.expect(kDiscountQuestion, ui::vbYesNo + ui::vbCritical, ui::programTitle(), ui::vbYes);
            f.shell().cmdSave->click();
            settle();
            VERIFY_MESSAGES(m);
            // Makes sure the grid is really empty before the box is left; otherwise zeros in the
            // footer would not show that it follows the lines.
            QVERIFY(cell(f, 1, 1).isEmpty());
        }
        // The box is typed into and left.
        d.txtDiscount->setFocus();
        settle();
        d.txtDiscount->setText(QStringLiteral("0"));
        f.controls().txtDocCode->setFocus();
        settle();
        const QStringList shown{vb::Trim(d.lblGross->text()), vb::Trim(d.lblDiscount->text()),
                                vb::Trim(d.lblNet->text())};
        QStringList figures;
        // The labels are brought to one number format first, since the text may or may not have a
        // leading space depending on what wrote it last.
        for (const QString& label : shown) figures << vb::Format(vb::Val(label), QStringLiteral("0.00"));
        QFETCH(QStringList, labels);
        QCOMPARE(figures, labels);
        // On a cleared screen the slip has already been saved and there are no lines left to post,
        // so the comparison with the stock card is made for the other rows only.
        if (!cleared) {
            // The net is what the slip charges.
            Messages m;
            if (applied)
                m.expect(kDiscountQuestion, ui::vbYesNo + ui::vbCritical, ui::programTitle(), ui::vbYes);
            const QString slip = vb::Trim(f.controls().lblChargeSlip->text());
            f.shell().cmdSave->click();
            settle();
            VERIFY_MESSAGES(m);
            QCOMPARE(vb::Format(c().scalar(QStringLiteral("SELECT SUM(Amount) FROM Inventory.tbInvStockcard "
                                                          "WHERE RefNum = ?"),
                                           {slip})
                                    .toDouble(),
                                QStringLiteral("0.00")),
                     labels.at(2));
        }
    }

    // After Print the next visit number goes into the visit box: no cell
    // editor stays open over the emptied grid.
    void nextVisitAfterPrint() {
        frmEntryOPMarkUp& f = withVisit(kVisitOpen);
        enterLine(f, 1, kAmox, QStringLiteral("TID"), QStringLiteral("2"));
        Messages none;
        f.shell().cmdPrintSave->click();
        settle();
        VERIFY_MESSAGES(none);
        QVERIFY(f.isPrinted);
        QVERIFY(!f.grid().txtEntry()->isVisible());
        // The cast gives both sides of QCOMPARE the same pointer type, which its template needs.
        QCOMPARE(focused(f), static_cast<QWidget*>(f.controls().txtHospNum));
        // The keys go to whatever widget has the focus, not to a named box, so a cell editor left
        // open would swallow the visit number and the checks below would fail.
        QTest::keyClicks(focused(f), kVisitOwn);
        QTest::keyClick(focused(f), Qt::Key_Return);
        settle();
        VERIFY_MESSAGES(none);
        QCOMPARE(f.controls().txtHospNum->text(), kVisitOwn);
        QCOMPARE(f.patientShown().OPDNumber, kVisitOwn);
        QVERIFY(cell(f, 1, 1).isEmpty());
    }

    // Ticking the GSIS box takes the applied discounts off and charges the
    // member amounts; clearing it charges the mark-up prices again.
    void gsisOverDiscounts() {
        frmEntryOPMarkUp& f = withVisit(kVisitOpen);
        enterLine(f, 1, kAmox, QStringLiteral("TID"), QStringLiteral("2"));
        const posting::EntryDiscount::Controls& d = discount(f);
        d.chkTypeA->setChecked(true);
        QCOMPARE(d.cmbA->currentText(), QStringLiteral("20.00%"));
        d.cmdApplyA->click();
        QCOMPARE(cell(f, 1, 6), QStringLiteral("18.40"));
        // Apply replaces the member amount in column 9 with an asterisk as the mark of a
        // discounted line, and puts the discount, 20% of 23.00, in column 10.
        QCOMPARE(cell(f, 1, 9), QStringLiteral("*"));
        QCOMPARE(cell(f, 1, 10), QStringLiteral("4.60"));
        QCOMPARE(d.lblNet->text(), QStringLiteral("18.40"));

        // The line is worked out afresh at 2 x 8.75 = 17.50. Column 9 gets its member amount back
        // and column 10 is emptied, so no trace of the applied discount stays on the line.
        f.controls().chkGSIS->setChecked(true);
        QCOMPARE(cell(f, 1, 8), QStringLiteral("8.75"));
        QCOMPARE(cell(f, 1, 6), QStringLiteral("17.50"));
        QCOMPARE(cell(f, 1, 9), QStringLiteral("8.75"));
        QVERIFY(cell(f, 1, 10).isEmpty());
        // Here the label has a leading space, while after Apply above it has none; both
        // comparisons are exact.
        QCOMPARE(d.lblNet->text(), QStringLiteral(" 17.50"));

        f.controls().chkGSIS->setChecked(false);
        QCOMPARE(cell(f, 1, 8), QStringLiteral("11.5"));
        QCOMPARE(cell(f, 1, 6), QStringLiteral("23.00"));
        // Applied again, the discount comes from the new amount.
        d.cmdApplyA->click();
        // 20% is taken from the restored 23.00. Had the discount started from the member amount,
        // the result would be 14.00, and from the earlier discounted amount 14.72.
        QCOMPARE(cell(f, 1, 6), QStringLiteral("18.40"));
    }

    // A price changed on a line: the price in force and the amounts change,
    // the mark-up price stays (the dialog's old price), and the company
    // record carries the price in force.
    void priceOverride() {
        // The permission is a global setting and is given before the screen is opened.
        gAllowPriceChange = true;
        frmEntryOPMarkUp& f = withVisit(kVisitOpen);
        enterLine(f, 1, kAmox, QStringLiteral("TID"), QStringLiteral("2"));
        // The double-click handler below is called directly and gets no mouse position, so the
        // current row and column have to be set first.
        f.grid().flexMSEntry()->setRow(1);
        f.grid().flexMSEntry()->setCol(6);
        Modals modals;
        double oldPrice = 0;
        // The old price is only noted inside the handler and compared after the dialog has closed:
        // a failing QCOMPARE would return from the handler before the dialog had been answered.
        modals.on(QStringLiteral("frmPriceInOut"), [&](ui::Form& d) {
            oldPrice = frmPriceInOut::instance().ItemPrice;
            typeInto(d, QStringLiteral("txtNewPrice"), QStringLiteral("14"));
            click(d, QStringLiteral("imgProceed(0)"));
        });
        f.flexMSEntry_DblClick();
        settle();
        VERIFY_MODALS(modals);
        QCOMPARE(oldPrice, 11.5);
        QCOMPARE(cell(f, 1, 8), QStringLiteral("14"));
        QCOMPARE(cell(f, 1, 6), QStringLiteral("28.00"));
        QCOMPARE(cell(f, 1, 11), QStringLiteral("28.00"));
        // Column 12 keeps the mark-up price 11.5 although 14 is now charged, so the price before
        // the change is not lost.
        QCOMPARE(cell(f, 1, 12), QStringLiteral("11.5"));
        Messages none;
        f.cmdSave_Click();
        VERIFY_MESSAGES(none);
        // Slip, hospital number, visit, item, price, quantity, amount, mark-up and cost. The price
        // is the changed 14, and the amount 2 x 14 = 28.00; mark-up and cost stay as they were on
        // entry.
        QCOMPARE(companyRecords(c()), QStringList{"0012345 H-26000001B 26000001B 10001 14 2 28.00 15 10.00"});
    }

    // ---- Saving.

    // With a discount type ticked the pharmacist is asked first; No writes
    // nothing and leads to the Apply button.  The lines record an empty
    // approver when nobody approved.
    void saveAfterTheDiscountQuestion() {
        frmEntryOPMarkUp& f = withVisit(kVisitOpen);
        enterLine(f, 1, kAmox, QStringLiteral("TID"), QStringLiteral("2"));
        discount(f).chkTypeA->setChecked(true);
        Messages m;
        m.expect(kDiscountQuestion, ui::vbYesNo + ui::vbCritical, ui::programTitle(), ui::vbNo);
        f.shell().cmdSave->click();
        settle();
        VERIFY_MESSAGES(m);
        QVERIFY(stockCard(c()).isEmpty());
        // The focus shows where No leads: the next key press acts on the Apply button.
        QCOMPARE(focused(f), discount(f).cmdApplyA);

        discount(f).cmdApplyA->click();
        // The question is asked again although the discount is now applied, since the type is
        // still ticked; this time Yes lets the save through.
        m.expect(kDiscountQuestion, ui::vbYesNo + ui::vbCritical, ui::programTitle(), ui::vbYes);
        f.shell().cmdSave->click();
        settle();
        VERIFY_MESSAGES(m);
        QCOMPARE(stockCard(c()), QStringList{"0012345 26000001B 10001 2 18.40 TID"});
        // The company record keeps the undiscounted price 11.5 beside the discounted amount 18.40,
        // so price times quantity does not equal the amount on such a line.
        QCOMPARE(companyRecords(c()),
                 QStringList{"0012345 H-26000001B 26000001B 10001 11.5 2 18.40 15 10.00"});
        db::Recordset rs = c().query(QStringLiteral(
            "SELECT VerifyID, AccountNum, RoomID, PatientType, Discount FROM Inventory.tbInvStockcard"));
        // Null and empty are checked apart: the column must hold an empty text, not be left null.
        QVERIFY(!rs.isNull(QStringLiteral("VerifyID")));
        QVERIFY(rs.text(QStringLiteral("VerifyID")).isEmpty());
        QCOMPARE(rs.text(QStringLiteral("AccountNum")), QStringLiteral("C-MERALCO"));
        QCOMPARE(rs.text(QStringLiteral("RoomID")), QStringLiteral("OPD"));
        // The stock card keeps the discount itself, 4.60, next to the reduced amount, so the full
        // 23.00 can be worked out again.
        QCOMPARE(rs.number(QStringLiteral("Discount")), 4.6);
        QVERIFY(f.controls().txtHospNum->text().isEmpty());
        QVERIFY(f.controls().txtMarkUp->text().isEmpty());
    }

    // ---- Printing.

    // A person without a visit: his lines go under "NEWOPD", and the slip
    // prints under the patient the stock card gave them.
    void newPatientPrints() {
        gHospitalName = QStringLiteral("San Isidro General Hospital");
        frmEntryOPMarkUp& f = withVisit(kPersonCompany);
        // The look-up of a person without a visit leaves the doctor's box empty, so the code is
        // entered by hand.
        typeAndEnter(f.controls().txtDocCode, QStringLiteral("D0012"));
        enterLine(f, 1, kAmox, QStringLiteral("TID"), QStringLiteral("2"));
        Messages none;
        f.shell().cmdPrintSave->click();
        settle();
        VERIFY_MESSAGES(none);
        // The number under which the lines were posted is not known beforehand, so it is read from
        // the stock card and then looked for in the company record and on the slip.
        const QString posted =
            c().scalar(QStringLiteral("SELECT IdNum FROM Inventory.tbInvStockcard WHERE RefNum = '0012345'"))
                .toString();
        QVERIFY(!posted.isEmpty());
        // The person's own number stands where a visit patient has his hospital number, and the
        // posted number takes the place of the visit.
        QCOMPARE(companyRecords(c()),
                 QStringList{"0012345 " + kPersonCompany + " " + posted + " 10001 11.5 2 23.00 15 10.00"});
        const QString text = onlySpooledText(tdb->spoolFolder());
        for (const QString& part :
             {QStringLiteral("No. 0012345"), QStringLiteral("Navarro, Danilo Santos"), "OPD No.: " + posted,
              QStringLiteral("Amoxicillin 500 mg"), QStringLiteral("23.00"), QStringLiteral("MP - printed"),
              QStringLiteral("(C-MERALCO) Manila Electric Company"),
              QStringLiteral("San Isidro General Hospital")})
            QVERIFY2(text.contains(part), qPrintable(part + "\n" + text));
        QVERIFY(f.isPrinted);
        QVERIFY(f.controls().txtHospNum->text().isEmpty());

        // Printed once.
        f.controls().txtDocCode->setText(QStringLiteral("D0012"));
        // A second call with the doctor's code filled in must bring neither a message nor another
        // slip; the count of one PDF below covers both calls.
        f.cmdPrintSave_Click();
        VERIFY_MESSAGES(none);
        settle();
        QCOMPARE(spooledPdfs(tdb->spoolFolder()).size(), 1);
    }

    // The values the slip is given; the rooms print by name, other stations
    // by their code.
    void slipValues_data() {
        QTest::addColumn<QString>("station");
        QTest::addColumn<QString>("printed");
        QTest::newRow("operating room") << "OR"
                                        << "Operating Room";
        QTest::newRow("recovery room") << "RR"
                                       << "Recovery Room";
        // Any other station by its name, as the reprint prints it.
        QTest::newRow("another station") << "ICU"
                                         << "Intensive Care Unit";
        QTest::newRow("no station") << ""
                                    << "";
    }
    void slipValues() {
        QFETCH(QString, station);
        QFETCH(QString, printed);
        // The station is changed before the visit is opened, so that the screen works with the new
        // value. The empty row stores a null by way of a default QVariant, not an empty text.
        c().execute(QStringLiteral("UPDATE Patient_Data.tbOutPatient SET StationID = ? WHERE IDNum = ?"),
                    {station.isEmpty() ? QVariant() : QVariant(station), kVisitOpen});
        // The folder and the report in it are deleted when this object goes out of scope, so it
        // has to live until the slip has been printed.
        QTemporaryDir folder;
        const QStringList names{"NAME",     "ADMNUM",     "HOSPNUM",     "ROOM",         "ENCODER",
                                "ISSUEDBY", "TRANSTYPE",  "INPUTUSERID", "REFNUM",       "ACCOUNT",
                                "STATION",  "AGE",        "SEX",         "HOSPITALNAME", "HOSPITALADDRESS",
                                "POSITION", "@REFNUMBER", "@IDNUM",      "@VARUSERID"};
        writeTextFile(folder.path(), QStringLiteral("OPDChargeSlip.rpt"), parameterReport(names));
        // The report path and the hospital's details are globals that end up on the slip, so they
        // are set before anything is printed.
        gReportPath = folder.path();
        gHospitalName = QStringLiteral("San Isidro General Hospital");
        gHospitalAddress = QStringLiteral("Manila");
        gPosition = QStringLiteral("Pharmacist");
        frmEntryOPMarkUp& f = withVisit(kVisitOpen);
        enterLine(f, 1, kAmox, QStringLiteral("TID"), QStringLiteral("2"));
        f.shell().cmdPrintSave->click();
        settle();
        const QString text = onlySpooledText(tdb->spoolFolder());
        // The brackets make each check exact: "STATION=[]" can only match an empty station, where
        // a bare "STATION=" would match any. For an out-patient the ROOM parameter carries the
        // doctor's name.
        const QStringList expected{"NAME=[Visit, 26000001B Santos]",
                                   "ADMNUM=[26000001B]",
                                   "HOSPNUM=[H-26000001B]",
                                   "ROOM=[Dr. Alfredo M. Lim]",
                                   "ENCODER=[Maria L. Santos]",
                                   // Who posted the lines, as the reprint names him (this
                                   // user has no name in the dispenser file).
                                   "ISSUEDBY=[1001]",
                                   "TRANSTYPE=[MP]",
                                   "INPUTUSERID=[1001]",
                                   "REFNUM=[0012345]",
                                   "ACCOUNT=[(C-MERALCO) Manila Electric Company]",
                                   "STATION=[" + printed + "]",
                                   "SEX=[F]",
                                   "HOSPITALNAME=[San Isidro General Hospital]",
                                   "HOSPITALADDRESS=[Manila]",
                                   "POSITION=[Pharmacist]",
                                   "@REFNUMBER=[0012345]",
                                   "@IDNUM=[26000001B]",
                                   "@VARUSERID=[1001]"};
        for (const QString& e : expected) QVERIFY2(text.contains(e), qPrintable(e + "\n" + text));
        // The slip's lines were staged for the report, under the posting user.
        QCOMPARE(
            c().scalar(QStringLiteral("SELECT Description FROM Inventory.tbPharmaChargePrint WHERE RefNum = "
                                      "'0012345' AND IdNum = ? AND UserID = '1001'"),
                       {kVisitOpen})
                .toString(),
            QStringLiteral("Amoxicillin 500 mg"));
    }
};

// The moc file is included after the class because a Q_OBJECT class defined in a .cpp file needs
// its generated code in the same source file.
PHARMACY_TEST_MAIN(TestCompanyEntryOP)
#include "tst_companyentryop.moc"
