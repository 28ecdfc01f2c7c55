// The out-patient manual charge screen as a pharmacist uses it: loading,
// the visit look-up with its billing checks and the person without a
// visit, the doctor and account look-ups, the item and dosage look-ups with
// their refusals, and the out-patient prices the lines get.

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QTimer>
#include <QTest>

#include "core/mdlMainProcs.h"
#include "platform/libraries/HospitalNumberFormat.h"
#include "posting/EntryDiscount.h"
#include "posting/EntryLookup.h"
#include "posting/frmEntryOP.h"
#include "records/frmListDrugs.h"
#include "tests/posting/ChargeFixture.h"
#include "tests/support/DbTestCase.h"

using namespace testsupport;
using namespace chargefixture;
using namespace mdlMain;

class TestChargeEntryOP : public DbTestCase {
    Q_OBJECT

    void prepare() override { fill(tdb->owner()); }

    frmEntryOP& screen() { return openScreen<frmEntryOP>(c()); }
    const frmEntryOP::Controls& controls(frmEntryOP& f) { return f.controls(); }
    void lookUp(frmEntryOP& f, const QString& typed) { typeAndEnter(f.controls().txtHospNum, typed); }
    // Looks a visit up that passes every check without a message.
    frmEntryOP& withVisit(const QString& visit) {
        return openWithPatient<frmEntryOP>(c(), &frmEntryOP::Controls::txtHospNum, visit);
    }

private Q_SLOTS:
    // ---- Loading.

    void loading() {
        gShowColorAntibiotic = true;
        tdb->owner().execute(QStringLiteral(
            "INSERT INTO Inventory.tbPharmaDiscounts (Discount, TypeA, TypeB) VALUES (20, 1, 0)"));
        frmEntryOP& f = frmEntryOP::instance();
        f.PatientID = kVisitOpen;
        Messages none;
        screen();
        VERIFY_MESSAGES(none);
        const frmEntryOP::Controls& c = controls(f);
        QCOMPARE(f.Caption(), QStringLiteral("Manual Posting ( OUT-PATIENT )"));
        QCOMPARE(f.window()->height(), ui::twips(frmEntryOP::kHeightWithLegend));
        QCOMPARE(f.control<QLabel>(QStringLiteral("lblRed"))->text(), QStringLiteral("- Restricted"));
        QCOMPARE(f.control<QLabel>(QStringLiteral("lblOrange"))->text(), QStringLiteral("- Watch"));
        // The patient handed over is shown without any check; the grid waits
        // for the look-up.
        QCOMPARE(c.txtHospNum->text(), QStringLiteral(" ") + kVisitOpen);
        QCOMPARE(c.lblPatInfo[1]->text(), QStringLiteral(" H-") + kVisitOpen);
        QCOMPARE(c.lblPatInfo[2]->text(), QStringLiteral(" F"));
        QCOMPARE(c.lblChargeSlip->text(), QStringLiteral(" 0012345"));
        QVERIFY(!f.grid().flexMSEntry()->isEnabled());
        for (QPushButton* b : {f.shell().cmdSave, f.shell().cmdPrintSave, f.shell().cmdClearRow})
            QVERIFY(!b->isEnabled());
        // Of the discount controls only the net amount shows; the rates are
        // there nonetheless.
        const posting::EntryDiscount::Controls& d = c.discount->controls();
        QVERIFY(d.lblNet->isVisible() && !d.lblGross->isVisible() && !d.txtDiscount->isVisible());
        QCOMPARE(d.cmbA->currentText(), QStringLiteral("20.00%"));
        QVERIFY(!c.chkGSIS->isVisible() && !c.chkGSIS->isEnabled());
        QVERIFY(!f.shell().cmdPrintBarCode->isVisible());
        f.Unload();

        // Without the antibiotic colours the legend stays out of view.
        gShowColorAntibiotic = false;
        f.PatientID.clear();
        screen();
        QVERIFY(f.window()->height() < ui::twips(frmEntryOP::kHeightWithLegend));
        QVERIFY(f.control<QLabel>(QStringLiteral("lblRed"))->text().isEmpty());
        QVERIFY(f.controls().txtHospNum->text().isEmpty());
    }

    // The slip label shows the dispensing counter's next number; a save that
    // claims it moves the label on.
    void slipNumber() {
        frmEntryOP& f = withVisit(kVisitOpen);
        QCOMPARE(f.controls().lblChargeSlip->text(), QStringLiteral(" 0012345"));
        {
            db::Transaction tx(c());
            QCOMPARE(TakeChargeSlipNumber(DocumentCounters::dispensingChargeSlipCounter()),
                     QStringLiteral("0012345"));
            tx.commit();
        }
        QCOMPARE(gDrug->Drug.Chargeslip.CurrentDispensingChargeSlip(), QStringLiteral("0012346"));
        lookUp(f, kVisitOwn);
        QCOMPARE(f.controls().lblChargeSlip->text(), QStringLiteral(" 0012346"));
    }

    // What clients NQBTZ and XEF make of a typed number.
    void hospitalNumbers_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("person");
        QTest::newRow("digits: a person, eight of them") << "104521"
                                                         << "00104521" << true;
        QTest::newRow("with separators") << " 0010-4521 "
                                         << "00104521" << true;
        QTest::newRow("a visit number") << "26-002001b"
                                        << "26002001B" << false;
        QTest::newRow("neither") << "ABC12"
                                 << "" << false;
        QTest::newRow("nothing") << ""
                                 << "" << false;
    }
    void hospitalNumbers() {
        QFETCH(QString, typed);
        HospitalNumberFormat format;
        format.Normalize(QStringLiteral("1"));  // the flag tells of the last number only
        QTEST(format.Normalize(typed), "number");
        QTEST(format.IsHospitalNumber(), "person");
    }

    // ---- The visit look-up.

    void visitLookUp_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("eCartSwitch");
        QTest::addColumn<int>("supervisor");  // -1 not asked, 0 closed, 1 approves
        QTest::addColumn<QList<Expected>>("messages");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<bool>("eCart");
        QTest::addColumn<QString>("numberAfter");
        const QList<Expected> none;
        const Expected lateRefusal{posting::kLateChargesRefusal, ui::vbInformation, kMessage};
        QTest::newRow("open for charging")
            << kVisitOpen << false << -1 << none << true << false << kVisitOpen;
        QTest::newRow("own account") << kVisitOwn << false << -1 << none << true << false << kVisitOwn;
        QTest::newRow("registered today")
            << kVisitToday << false << -1 << none << true << false << kVisitToday;
        QTest::newRow("typed in lower case with dashes")
            << "26-000001b" << false << -1 << none << true << false << kVisitOpen;
        QTest::newRow("no such visit")
            << "26999999B" << false << -1 << QList<Expected>{{posting::kVisitNotFound, ui::vbExclamation, {}}}
            << false << false << "26999999B";
        QTest::newRow("nothing a number is made of")
            << "ABC" << false << -1 << none << false << false << "ABC";
        QTest::newRow("not open for late charges")
            << kVisitNoLate << false << -1 << QList<Expected>{lateRefusal} << false << false << kVisitNoLate;
        QTest::newRow("not open for late charges, switch, Yes")
            << kVisitNoLate << true << -1
            << QList<Expected>{{posting::kLateChargesQuestion, ui::vbYesNo, kMessage, ui::vbYes}} << true
            << true << kVisitNoLate;
        QTest::newRow("not open for late charges, switch, No")
            << kVisitNoLate << true << -1
            << QList<Expected>{{posting::kLateChargesQuestion, ui::vbYesNo, kMessage, ui::vbNo}} << false
            << false << kVisitNoLate;
        QTest::newRow("closed bill, supervisor approves")
            << kVisitClosed << true << 1 << none << true << false << kVisitClosed;
        QTest::newRow("closed bill, switch, Yes")
            << kVisitClosed << true << 0
            << QList<Expected>{{posting::kClosedBillQuestion, ui::vbYesNo, kMessage, ui::vbYes}} << true
            << true << kVisitClosed;
        QTest::newRow("closed bill refused: the header is emptied")
            << kVisitClosed << false << 0
            << QList<Expected>{{posting::kClosedBillRefusal, ui::vbInformation, kMessage}} << false << false
            << "";
    }
    void visitLookUp() {
        QFETCH(QString, typed);
        QFETCH(bool, eCartSwitch);
        QFETCH(int, supervisor);
        QFETCH(QList<Expected>, messages);
        QFETCH(bool, accepted);
        QFETCH(bool, eCart);
        frmEntryOP& f = screen();
        const QString problems =
            lookUpAnswered(tdb->owner(), eCartSwitch, supervisor, messages, [&] { lookUp(f, typed); });
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
        const frmEntryOP::Controls& c = controls(f);
        QTEST(c.txtHospNum->text(), "numberAfter");
        QCOMPARE(f.grid().flexMSEntry()->isEnabled(), accepted);
        QCOMPARE(f.isECartCharge, eCart);
        QVERIFY(!f.isNewOPD);
        if (!accepted) {
            QVERIFY(c.lblPatInfo[1]->text().isEmpty());
            return;
        }
        const QString visit = c.txtHospNum->text();
        QCOMPARE(c.lblPatInfo[0]->text(), QStringLiteral(" Visit, %1 Santos").arg(visit));
        QCOMPARE(c.lblPatInfo[1]->text(), QStringLiteral(" H-") + visit);
        QCOMPARE(c.txtDocCode->text(), QStringLiteral(" D0012"));
        QCOMPARE(c.lblDoctor->text(), QStringLiteral(" Dr. Alfredo M. Lim"));
        QCOMPARE(c.lblChargeSlip->text(), QStringLiteral(" 0012345"));
        QCOMPARE(f.VisitAccount, c.txtAcctNum->text());
        QCOMPARE(f.charge().visitNumber, visit);
        QCOMPARE(f.charge().hospitalNumber, QStringLiteral("H-") + visit);
    }

    // A refused look-up leaves the patient shown as the one the lines are
    // charged to, and a Yes puts only that patient in e-cart mode.
    void aRefusalKeepsThePatientShown() {
        frmEntryOP& f = withVisit(kVisitOpen);
        posting::ChargeLine& line = f.entryLines().line(1);
        line.code = kSaline;
        line.dosage = QStringLiteral("TID");
        line.quantity = 2;
        line.amount = 25;
        f.grid().refresh();
        f.grid().flexMSEntry()->setFocus();
        settle();
        QVERIFY(f.shell().cmdSave->isEnabled());

        Messages m;
        m.expect(posting::kLateChargesRefusal);
        lookUp(f, kVisitNoLate);
        VERIFY_MESSAGES(m);
        QCOMPARE(gOPDPatient->OPDNumber, kVisitOpen);
        QCOMPARE(f.charge().visitNumber, kVisitOpen);
        QCOMPARE(f.controls().lblPatInfo[1]->text(), QStringLiteral(" H-") + kVisitOpen);
        QVERIFY(f.grid().flexMSEntry()->isEnabled());

        // The closed-bill refusal empties the header: nothing may be saved
        // until a patient is found.
        Modals modals;
        modals.on(QStringLiteral("frmDeletePassword"), supervisor(false));
        m.expect(posting::kClosedBillRefusal);
        lookUp(f, kVisitClosed);
        VERIFY_MESSAGES(m);
        VERIFY_MODALS(modals);
        QCOMPARE(gOPDPatient->OPDNumber, kVisitOpen);
        QVERIFY(!f.grid().flexMSEntry()->isEnabled());
        QVERIFY(!f.shell().cmdSave->isEnabled() && !f.shell().cmdPrintSave->isEnabled());
        QCOMPARE(f.entryLines().line(1).code, kSaline);

        // E-cart mode: only for the patient accepted after the Yes, kept
        // over a refused look-up, gone with the next patient.
        setSwitch(tdb->owner(), true);
        m.expect(posting::kLateChargesQuestion, ui::vbYes);
        lookUp(f, kVisitNoLate);
        QVERIFY(f.isECartCharge);
        lookUpCell(f, 2, 1, kAmox);
        QCOMPARE(gLocationID, kECartLocation);
        QCOMPARE(cell(f, 2, 5), QStringLiteral("5"));
        m.expect(posting::kVisitNotFound);
        lookUp(f, QStringLiteral("26999999B"));
        QVERIFY(f.isECartCharge);
        QCOMPARE(gOPDPatient->OPDNumber, kVisitNoLate);
        lookUp(f, kVisitOpen);
        VERIFY_MESSAGES(m);
        QVERIFY(!f.isECartCharge);
        QCOMPARE(gLocationID, QStringLiteral("20"));
    }

    // Clients NQBTZ and XEF look a typed hospital number up in the master
    // index: a person without a visit is charged as a new visit.
    void personWithoutAVisit() {
        gClientName = QStringLiteral("XEF");
        frmEntryOP& f = screen();
        Messages m;
        lookUp(f, QStringLiteral("100001"));
        VERIFY_MESSAGES(m);
        const frmEntryOP::Controls& c = controls(f);
        QCOMPARE(c.txtHospNum->text(), QStringLiteral("NEW"));
        QCOMPARE(c.lblPatInfo[0]->text(), QStringLiteral(" Navarro, Danilo Santos"));
        QCOMPARE(c.lblPatInfo[1]->text(), QStringLiteral(" ") + kPersonCompany);
        // The person's company account was looked up as the pharmacist would.
        QCOMPARE(c.txtAcctNum->text(), QStringLiteral("C-MERALCO"));
        QCOMPARE(c.lblAccount->text(), QStringLiteral(" Manila Electric Company"));
        QCOMPARE(c.lblChargeSlip->text(), QStringLiteral(" C000001M"));  // the user's own counter
        QVERIFY(f.isNewOPD && f.grid().flexMSEntry()->isEnabled());
        const frmEntryOP::Charge charge = f.charge();
        QVERIFY(charge.newVisit);
        QVERIFY(charge.visitNumber.isEmpty());
        QCOMPARE(charge.hospitalNumber, kPersonCompany);
        QCOMPARE(charge.accountNum, QStringLiteral("C-MERALCO"));

        // An employee goes to the employees' entry; the person shown stays.
        m.expect(posting::kEmployeeAccountRefusal, ui::vbInformation, QStringLiteral("Message"));
        lookUp(f, QStringLiteral("100002"));
        VERIFY_MESSAGES(m);
        QVERIFY(f.isNewOPD);
        QCOMPARE(gMasterPatient->HospitalNumber, kPersonCompany);
        QCOMPARE(focused(f), c.txtHospNum);

        // Nobody of that number: nothing happens.  A visit number found as
        // typed is a visit, whatever the client.
        lookUp(f, QStringLiteral("777"));
        VERIFY_MESSAGES(m);
        QVERIFY(f.isNewOPD);
        lookUp(f, kVisitOpen);
        VERIFY_MESSAGES(m);
        QVERIFY(!f.isNewOPD);
        QCOMPARE(f.charge().visitNumber, kVisitOpen);
    }

    // ---- The doctor and the account.

    void doctorLookUp() {
        frmEntryOP& f = withVisit(kVisitOpen);
        const frmEntryOP::Controls& c = controls(f);
        Modals modals;
        // Letters typed arrive upper-cased; a known code needs no list.
        c.txtDocCode->clear();
        c.txtDocCode->setFocus();
        QTest::keyClicks(c.txtDocCode, QStringLiteral("d0031"));
        QCOMPARE(c.txtDocCode->text(), QStringLiteral("D0031"));
        QTest::keyClick(c.txtDocCode, Qt::Key_Return);
        settle();
        VERIFY_MODALS(modals);
        QCOMPARE(c.lblDoctor->text(), QStringLiteral(" Alfredo M. Yap"));
        QVERIFY(entryHasFocus(f));

        // An unknown code opens the doctors' list; a doctor chosen there is
        // shown, a list closed without a choice changes nothing.
        modals.on(QStringLiteral("frmDoctorList"), pick(QStringLiteral("Lim")));
        c.txtDocCode->setText(QStringLiteral("LI"));
        f.cmdDocCode_Click();
        VERIFY_MODALS(modals);
        QCOMPARE(c.txtDocCode->text(), QStringLiteral("D0012"));
        QCOMPARE(c.lblDoctor->text(), QStringLiteral(" Alfredo M. Lim"));
        modals.on(QStringLiteral("frmDoctorList"), pick(QString()));
        c.txtDocCode->setText(QStringLiteral("ZZ"));
        f.cmdDocCode_Click();
        settle();
        VERIFY_MODALS(modals);
        QCOMPARE(c.txtDocCode->text(), QStringLiteral("ZZ"));
        QCOMPARE(c.lblDoctor->text(), QStringLiteral(" Alfredo M. Lim"));
        QCOMPARE(focused(f), c.txtDocCode);
    }

    void accountLookUp() {
        frmEntryOP& f = withVisit(kVisitOpen);
        const frmEntryOP::Controls& c = controls(f);
        QTimer* timer = f.shell().TimerPrice;
        QLabel* price = f.shell().lblPrice;
        Messages m;
        Modals modals;
        const auto account = [&](const QString& typed) {
            c.txtAcctNum->setFocus();
            c.txtAcctNum->clear();
            QTest::keyClicks(c.txtAcctNum, typed);
            QTest::keyClick(c.txtAcctNum, Qt::Key_Return);
            settle();
        };
        // A company charged the out-patient price: its code as kept, its
        // name, and the blinking indicator.
        account(QStringLiteral("c-smc"));
        QCOMPARE(c.txtAcctNum->text(), QStringLiteral("C-SMC"));
        QCOMPARE(c.lblAccount->text(), QStringLiteral(" San Miguel Corporation"));
        QVERIFY(timer->isActive());
        QVERIFY(f.isForOutPrice(QStringLiteral("C-SMC")));

        // An employees' account is refused; the indicator keeps blinking.
        m.expect(posting::kEmployeeAccountRefusal, ui::vbInformation, QStringLiteral("Message"));
        account(QStringLiteral("EMP-RF"));
        VERIFY_MESSAGES(m);
        QCOMPARE(c.txtAcctNum->text(), QStringLiteral("EMP-RF"));
        QCOMPARE(c.lblAccount->text(), QStringLiteral(" San Miguel Corporation"));
        QCOMPARE(focused(f), c.txtHospNum);
        QVERIFY(timer->isActive());

        // A name opens the companies' list; a company without the flag stops
        // the indicator and hides it.
        price->show();
        modals.on(QStringLiteral("frmCompanyList"), pick(QStringLiteral("Manila")));
        account(QStringLiteral("MANILA"));
        VERIFY_MODALS(modals);
        QCOMPARE(c.txtAcctNum->text(), QStringLiteral("C-MERALCO"));
        QVERIFY(!timer->isActive() && price->isHidden());
        QVERIFY(!f.isForOutPrice(QStringLiteral("C-MERALCO")));
        QVERIFY(!f.isForOutPrice(QStringLiteral("NO-SUCH")));

        // A patient's own account is his hospital number.
        account(QStringLiteral("H-") + kVisitOwn);
        QCOMPARE(c.lblAccount->text(), QStringLiteral(" Visit, %1 Santos").arg(kVisitOwn));

        // A list closed without a choice leaves the account as typed.
        modals.on(QStringLiteral("frmCompanyList"), pick(QString()));
        account(QStringLiteral("XYZ"));
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(m);
        QCOMPARE(c.txtAcctNum->text(), QStringLiteral("XYZ"));
        QCOMPARE(focused(f), c.txtAcctNum);
    }

    // ---- The item look-up.

    void itemLookUp_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("zeroOnHand");  // AllowZeroOnHand
        QTest::addColumn<QString>("picked");   // "-": no list; "": closed without a choice
        QTest::addColumn<QList<Expected>>("messages");
        QTest::addColumn<QString>("code");  // the line's code afterwards ("": not found)
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("stock");
        QTest::addColumn<bool>("editorStays");
        const QList<Expected> none;
        QTest::newRow("item code") << kAmox << false << "-" << none << kAmox << "Amoxicillin 500 mg"
                                   << "100" << false;
        QTest::newRow("barcode") << "4800000000017" << false << "-" << none << kAmox << "Amoxicillin 500 mg"
                                 << "100" << false;
        // A code that names one item is that item, with no list to confirm
        // it: typed in any case, or scanned from its bar code.
        QTest::newRow("a code that is no number") << kNamed << false << "-" << none << kNamed
                                                  << "Paracetamol 500 mg"
                                                  << "500" << false;
        QTest::newRow("a code that is no number, in small letters")
            << kNamed.toLower() << false << "-" << none << kNamed << "Paracetamol 500 mg"
            << "500" << false;
        QTest::newRow("the barcode of such a code") << "4800000000024" << false << "-" << none << kNamed
                                                    << "Paracetamol 500 mg"
                                                    << "500" << false;
        QTest::newRow("a name opens the drug list")
            << "para" << false << "PARA" << none << kNamed << "Paracetamol 500 mg"
            << "500" << false;
        QTest::newRow("drug list closed without a choice") << "para" << false << "" << none << ""
                                                           << ""
                                                           << "" << true;
        QTest::newRow("already on another line")
            << kSaline << false << "-"
            << QList<Expected>{{QStringLiteral("The same medicine was already requested"),
                                ui::vbExclamation,
                                {}}}
            << ""
            << ""
            << "" << true;
        QTest::newRow("inactive") << kInactive << false << "-"
                                  << QList<Expected>{{QStringLiteral("Drug was set to inactive."),
                                                      ui::vbInformation, kMessage}}
                                  << ""
                                  << ""
                                  << "" << true;
        QTest::newRow("not at this location") << "19999" << false << "-" << none << ""
                                              << ""
                                              << "" << true;
        QTest::newRow("no stock, not checked")
            << kNoStock << false << "-" << none << kNoStock << "Vitamin K 500 mg"
            << "0" << false;
        QTest::newRow("no stock, checked")
            << kNoStock << true << "-"
            << QList<Expected>{{QStringLiteral("Vitamin K has no stocks left. The system can't process the "
                                               "specified item."),
                                ui::vbInformation,
                                {}}}
            << ""
            << ""
            << "" << true;
    }
    void itemLookUp() {
        QFETCH(QString, typed);
        QFETCH(QString, picked);
        QFETCH(QList<Expected>, messages);
        QFETCH(bool, editorStays);
        QFETCH(bool, zeroOnHand);
        gAllowZeroOnHand = zeroOnHand;
        frmEntryOP& f = withVisit(kVisitOwn);
        // Another line already carries the saline.
        f.entryLines().line(3).code = kSaline;
        f.grid().refresh();

        Messages m;
        expectAll(m, messages);
        Modals modals;
        if (picked != QLatin1String("-")) modals.on(QStringLiteral("frmDrugList"), pick(picked));
        lookUpCell(f, 1, 1, typed);
        VERIFY_MESSAGES(m);
        VERIFY_MODALS(modals);

        const posting::ChargeLine& line = f.entryLines().line(1);
        QTEST(line.code, "code");
        QTEST(cell(f, 1, 2), "description");
        QTEST(cell(f, 1, 5), "stock");
        posting::EntryGrid& g = f.grid();
        QCOMPARE(g.txtEntry()->isVisible(), true);
        if (editorStays) {
            QCOMPARE(g.Col(), 1);
            QVERIFY(!line.priced);
            return;
        }
        // Found: priced by the selling price in, and editing moves on to the
        // dosage.
        QCOMPARE(cell(f, 1, 1), line.code);
        QCOMPARE(cell(f, 1, 8), QStringLiteral("12.5"));
        QCOMPARE(cell(f, 1, 12), QStringLiteral("12.5"));
        QCOMPARE(cell(f, 1, 14), QStringLiteral("0"));
        QCOMPARE(g.flexMSEntry()->CellBackColor(1, 1), ui::OleColor(posting::kPricedBack));
        QCOMPARE(g.Col(), 3);
        QVERIFY(g.txtEntry()->text().isEmpty());
    }

    // For client QJ the pharmacist says which pharmacy the item comes from,
    // at every look-up; the generic list answers a generic, which becomes
    // its item.
    void itemSourceAndGenericList() {
        gClientName = QStringLiteral("QJ");
        frmEntryOP& f = withVisit(kVisitOwn);
        Modals modals;
        modals.on(QStringLiteral("frmListDrugs"), [](ui::Form& l) {
            l.control<QRadioButton>(QStringLiteral("Option1(1)"))->setChecked(true);
            click(l, QStringLiteral("Command1"));
        });
        lookUpCell(f, 1, 1, kAmox);
        VERIFY_MODALS(modals);
        QCOMPARE(gLocationID, QStringLiteral("109"));
        QCOMPARE(cell(f, 1, 5), QStringLiteral("7"));

        // Esc on the choice cancels the look-up: no drug list, the line and
        // the location as they were, the editor kept with what was typed or
        // scanned (not the item the bar code names).
        for (const QString& typed : {QStringLiteral("para"), QStringLiteral("4800000000024")}) {
            modals.on(QStringLiteral("frmListDrugs"),
                      [](ui::Form& l) { pressKey(l, QStringLiteral("Command1"), Qt::Key_Escape); });
            lookUpCell(f, 2, 1, typed);
            VERIFY_MODALS(modals);
            QCOMPARE(modals.shown().count(QStringLiteral("frmDrugList")), 0);
            QCOMPARE(gLocationID, QStringLiteral("109"));
            QVERIFY(f.entryLines().line(2).code.isEmpty());
            QCOMPARE(cell(f, 2, 1), QString());
            QCOMPARE(f.grid().Col(), 1);
            QCOMPARE(f.grid().txtEntry()->text(), typed);
        }

        gClientName.clear();
        gByGeneric = true;
        gListDrugs = std::make_unique<DrugPicker>(DrugPicker::Mode::ByGeneric);
        gListDrugs->InitConnection(c().connectionString());
        gLocationID = QStringLiteral("20");
        modals.on(QStringLiteral("frmDrugList"), pick(QStringLiteral("Co-tri")));
        lookUpCell(f, 2, 1, QStringLiteral("cotri"));
        VERIFY_MODALS(modals);
        QCOMPARE(f.entryLines().line(2).code, kGenericItem);
        QCOMPARE(cell(f, 2, 2), QStringLiteral("Cotrimoxazole 500 mg"));
    }

    void dosageLookUp() {
        gShowColorAntibiotic = true;
        frmEntryOP& f = withVisit(kVisitOwn);
        lookUpCell(f, 1, 1, kAmox);
        lookUpCell(f, 2, 1, kSaline);
        f.entryLines().line(2).quantity = 5;
        // A known code in any case; the frequency is the quantity proposed,
        // and an antibiotic's code and name take its class's colour.
        lookUpCell(f, 1, 3, QStringLiteral("tid"));
        const posting::ChargeLine& amox = f.entryLines().line(1);
        QCOMPARE(amox.dosage, QStringLiteral("TID"));
        QCOMPARE(cell(f, 1, 4), QStringLiteral("3"));
        ui::FlexGrid* grid = f.grid().flexMSEntry();
        for (int col : {1, 2}) {
            QCOMPARE(grid->CellForeColor(1, col), ui::OleColor(0xFF00FF));
            QVERIFY(grid->CellFontBold(1, col));
        }
        QVERIFY(!grid->CellFontBold(1, 3));
        QCOMPARE(f.grid().Col(), 4);

        // An unknown code opens the dosage list; a quantity already typed
        // stays; no colour for an item that is no antibiotic.
        Modals modals;
        modals.on(QStringLiteral("frmDosageList"), pick(QStringLiteral("OD")));
        lookUpCell(f, 2, 3, QStringLiteral("XX"));
        VERIFY_MODALS(modals);
        QCOMPARE(f.entryLines().line(2).dosage, QStringLiteral("OD"));
        QCOMPARE(cell(f, 2, 4), QStringLiteral("5"));
        QVERIFY(!grid->CellFontBold(2, 1));

        // A dosage without a frequency proposes nothing; a list closed
        // without a choice leaves the cell and the editor.
        lookUpCell(f, 3, 3, QStringLiteral("PRN"));
        QCOMPARE(f.entryLines().line(3).dosage, QStringLiteral("PRN"));
        QVERIFY(cell(f, 3, 4).isEmpty());
        modals.on(QStringLiteral("frmDosageList"), pick(QString()));
        lookUpCell(f, 4, 3, QStringLiteral("XX"));
        VERIFY_MODALS(modals);
        QVERIFY(f.entryLines().line(4).dosage.isEmpty());
        QVERIFY(f.grid().txtEntry()->isVisible());
        QCOMPARE(f.grid().Col(), 3);
    }

    // ---- The out-patient prices.

    void prices_data() {
        QTest::addColumn<QString>("visit");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("unitPrice");  // column 8
        QTest::addColumn<QString>("reference");  // column 12
        QTest::addColumn<QString>("amount");     // two of them
        QTest::addColumn<QString>("net");
        QTest::newRow("selling price in") << kVisitOwn << "" << kAmox << "12.5"
                                          << "12.5"
                                          << "25.00"
                                          << " 25.00";
        QTest::newRow("out-patients at the price out") << kVisitOwn << "opd" << kAmox << "11.75"
                                                       << "11.75"
                                                       << "23.50"
                                                       << " 23.50";
        QTest::newRow("an out-price company") << kVisitOutPrice << "" << kAmox << "11.75"
                                              << "11.75"
                                              << "23.50"
                                              << " 23.50";
        QTest::newRow("mark-up group") << kVisitOwn << "group" << kAmox << "13.00"
                                       << "12.5"
                                       << "26.00"
                                       << " 26.00";
        QTest::newRow("KVLH, a company patient: rate B") << kVisitOpen << "KVLH" << kAmox << "13.75"
                                                         << "12.5"
                                                         << "27.50"
                                                         << " 27.50";
        QTest::newRow("KVLH, on his own account") << kVisitOwn << "KVLH" << kAmox << "12.5"
                                                  << "12.5"
                                                  << "25.00"
                                                  << " 25.00";
        QTest::newRow("foundation patient") << kVisitToday << "foundation" << kAmox << "10"
                                            << "12.5"
                                            << "20.00"
                                            << " 20.00";
        QTest::newRow("fixed charge in the amount") << kVisitOwn << "" << kSaline << "12.5"
                                                    << "12.5"
                                                    << "190.00"
                                                    << " 190.00";
    }
    void prices() {
        QFETCH(QString, visit);
        QFETCH(QString, setting);
        QFETCH(QString, item);
        gOPDPrice = setting == QLatin1String("opd");
        gMarkUpGroup = setting == QLatin1String("group");
        gIsTeskari = setting == QLatin1String("foundation");
        if (setting == QLatin1String("KVLH")) gClientName = setting;
        frmEntryOP& f = withVisit(visit);
        QCOMPARE(f.controls().lblTeskari->isVisible(), gIsTeskari);
        // A quantity typed before the item: the look-up computes the amount.
        f.entryLines().line(1).quantity = 2;
        lookUpCell(f, 1, 1, item);
        QTEST(cell(f, 1, 8), "unitPrice");
        QTEST(cell(f, 1, 12), "reference");
        QTEST(cell(f, 1, 6), "amount");
        QTEST(cell(f, 1, 11), "amount");
        QTEST(f.controls().discount->controls().lblNet->text(), "net");
        const bool fixed = item == kSaline;
        QCOMPARE(cell(f, 1, 14), fixed ? QStringLiteral("95") : QStringLiteral("0"));
        QCOMPARE(f.grid().flexMSEntry()->CellBackColor(1, 1),
                 ui::OleColor(fixed ? posting::kFixedChargeBack : posting::kPricedBack));
    }

    // Opening the screen from the main window's menu is tested with the main
    // window; here the screen's Exit closes it without a question when no
    // line can be saved.
    void exitWithoutLines() {
        frmEntryOP& f = withVisit(kVisitOpen);
        lookUpCell(f, 1, 1, kAmox);
        Messages none;
        f.shell().cmdClose->click();
        VERIFY_MESSAGES(none);
        QVERIFY(!f.isLoaded());
    }
};

PHARMACY_TEST_MAIN(TestChargeEntryOP)
#include "tst_chargeentryop.moc"
