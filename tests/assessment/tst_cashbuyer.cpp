// Who buys at the counter: the buyer-class boxes and how they exclude each
// other, the search of a registered patient with its list, the room class,
// mark-up and plans it shows, the requesting doctor and the checker.

#include <QGroupBox>

#include "records/frmPatientList.h"
#include "tests/assessment/CashEntryFixture.h"

using namespace testsupport;
using namespace cashentry;
using namespace mdlMain;

namespace {

// The result follows the order of this list and not that of the clicks. Out-Patient clicked before
// In-Patient still reads as In-Patient, Out-Patient, which the QIV case relies on.
QStringList tickedBoxes() {
    QStringList out;
    for (const char* name : {"chkInPatient", "chkOutPatient", "chkDialysis", "chkEmployee", "chkTeskari"})
        if (checked(name)) out << QString::fromLatin1(name);
    return out;
}

// Goes through the number box and Enter, as at the counter, and works for numbers as well as for
// names such as "JUAN".
void searchFor(const QString& typed) {
    typeInto(screen(), QStringLiteral("txtIdNumber"), typed);
    pressKey(screen(), QStringLiteral("txtIdNumber"), Qt::Key_Return);
    settle();
}

// Tells a hidden label apart from a visible one without text. A hidden label may still hold an old
// plan, so tests that care about leftovers read the text too.
QString plan() {
    return ctl("lblHospitalPlan")->isVisible() ? text("lblHospitalPlan") : QStringLiteral("<hidden>");
}

// Gives the mark-up and the room class as one text, "15/B" for class B at 15. Whether it counts as
// hidden is decided by the mark-up label alone.
QString markUp() {
    return ctl("lblMarkUp")->isVisible() ? text("lblMarkUp") + QLatin1Char('/') + text("lblRoomClass")
                                         : QStringLiteral("<hidden>");
}

}  // namespace

// The client name and the feature switches are globals, and a test that depends on one sets it
// before open(), so that the screen is built under it. The tests then work the controls as a user
// would and compare what the screen shows, calling reactivate() or settle() where a window or a
// search comes in between.
class TestCashBuyer : public DemoCase {
    Q_OBJECT

private Q_SLOTS:

    // ---- The buyer classes.

    void classesExcludeEachOther_data() {
        QTest::addColumn<QString>("client");
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QStringList>("ticked");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("registered");  // the patient search open, the name box shut
        QTest::newRow("in-patient") << "" << QStringList{"chkInPatient"} << QStringList{"chkInPatient"}
                                    << "IN-PATIENT" << true;
        QTest::newRow("out-patient") << "" << QStringList{"chkOutPatient"} << QStringList{"chkOutPatient"}
                                     << "OUT-PATIENT" << true;
        // Out-Patient's handler resets the buyer before the In-Patient
        // caption is set.
        QTest::newRow("in-patient over out-patient") << "" << QStringList{"chkOutPatient", "chkInPatient"}
                                                     << QStringList{"chkInPatient"} << "IN-PATIENT" << true;
        QTest::newRow("out-patient over in-patient") << "" << QStringList{"chkInPatient", "chkOutPatient"}
                                                     << QStringList{"chkOutPatient"} << "OUT-PATIENT" << true;
        // The second click on the same box unticks it and brings back the walk-in buyer with CASH
        // and ASSESS in the boxes.
        QTest::newRow("unticked again")
            << "" << QStringList{"chkOutPatient", "chkOutPatient"} << QStringList{} << "WALK-IN" << false;
        // Client QIV's in-patients keep what the other boxes say.
        QTest::newRow("QIV in-patient")
            << "QIV" << QStringList{"chkOutPatient", "chkInPatient"}
            << QStringList{"chkInPatient", "chkOutPatient"} << "OUT-PATIENT" << true;
        // The caption says IN-PATIENT, yet the buyer is not a registered one: the patient search
        // stays shut and the name box open.
        QTest::newRow("WYLO dialysis")
            << "WYLO" << QStringList{"chkDialysis"} << QStringList{"chkDialysis"} << "IN-PATIENT" << false;
        // For this client the same box leaves the caption at WALK-IN, so the caption of a dialysis
        // buyer depends on the client.
        QTest::newRow("BEKU in-patient price")
            << "BEKU" << QStringList{"chkDialysis"} << QStringList{"chkDialysis"} << "WALK-IN" << false;
        // Unticking In-Patient resets the buyer after WYLO's caption.
        QTest::newRow("WYLO dialysis over in-patient") << "WYLO" << QStringList{"chkInPatient", "chkDialysis"}
                                                       << QStringList{"chkDialysis"} << "WALK-IN" << false;
        // The other direction of the case above: In-Patient clears the dialysis box, and its own
        // caption and the open search win.
        QTest::newRow("in-patient over dialysis") << "WYLO" << QStringList{"chkDialysis", "chkInPatient"}
                                                  << QStringList{"chkInPatient"} << "IN-PATIENT" << true;
    }
    void classesExcludeEachOther() {
        QFETCH(QString, client);
        QFETCH(QStringList, clicks);
        QFETCH(QStringList, ticked);
        QFETCH(QString, caption);
        QFETCH(bool, registered);
        gClientName = client;
        open();
        for (const QString& box : clicks) click(screen(), box);
        settle();
        QCOMPARE(tickedBoxes(), ticked);
        QCOMPARE(text("lblCaption"), caption);
        QCOMPARE(ctl("fraMasterInfo")->isEnabled(), registered);
        // The search frame and the name box are opposites: a registered buyer's name comes from
        // the search, a walk-in's may be typed.
        QCOMPARE(ctl("txtPatName")->isEnabled(), !registered);
        // A registered class empties both boxes to await the search, while the other buyers show
        // the fixed entries CASH and ASSESS.
        QCOMPARE(text("txtPatName"), registered ? QString() : QStringLiteral("CASH"));
        QCOMPARE(text("txtIdNumber"), registered ? QString() : QStringLiteral("ASSESS"));
        if (registered) QCOMPARE(focusName(), QStringLiteral("txtIdNumber"));
    }

    // With the discount types as options, an in-patient takes None only.
    void inPatientsTakeNoDiscountType_data() {
        QTest::addColumn<QString>("client");
        QTest::addColumn<bool>("restricted");
        QTest::newRow("any") << "" << true;
        QTest::newRow("QIV") << "QIV" << false;
    }
    void inPatientsTakeNoDiscountType() {
        QFETCH(QString, client);
        QFETCH(bool, restricted);
        gClientName = client;
        gPharmaOptDiscountType = true;
        // Makes Cash the option chosen on opening, so the change to None after the In-Patient
        // click can be seen.
        gDefaultDiscount = 1;
        open();
        QVERIFY(checked("optCash"));
        click(screen(), QStringLiteral("chkInPatient"));
        // The switch to None happens for QIV as well; what that client is spared is the locking of
        // the other options.
        QVERIFY(checked("optNone"));
        for (const char* name : {"optCash", "optEmployee", "optManu", "optOthers"})
            QCOMPARE(ctl(name)->isEnabled(), !restricted);
        // The senior citizen discount stays open to an in-patient, and so it is missing from the
        // list of locked options above.
        QVERIFY(ctl("optSeniorCitizen")->isEnabled());
        // Picks the option an in-patient may still take, to show that unticking the box below
        // resets the choice to None. The default Cash is not brought back.
        ctl<QRadioButton>("optSeniorCitizen")->setChecked(true);
        click(screen(), QStringLiteral("chkInPatient"));
        QVERIFY(checked("optNone"));
        for (const char* name : {"optCash", "optEmployee", "optManu", "optOthers"})
            QVERIFY(ctl(name)->isEnabled());
    }

    // The foundation's patients: an out-patient ticked hides the Teskari
    // box and drops the employee price; the box marks the buyer by hand.
    void foundationBuyerBoxes() {
        gIsTeskari = true;
        open();
        QVERIFY(ctl("chkTeskari")->isVisible());
        // Ticks the employee price first, so that the Out-Patient click has a box to clear and a
        // class frame to hide.
        ctl<QCheckBox>("chkEmployee")->setChecked(true);
        QVERIFY(ctl("fraClass")->isVisible());
        click(screen(), QStringLiteral("chkOutPatient"));
        QCOMPARE(tickedBoxes(), QStringList{QStringLiteral("chkOutPatient")});
        QVERIFY(!ctl("chkTeskari")->isVisible());
        QVERIFY(!ctl("fraClass")->isVisible());
        // Unticking Out-Patient has to bring the Teskari box back, otherwise the buyer could not
        // be marked by hand any more.
        click(screen(), QStringLiteral("chkOutPatient"));
        QVERIFY(ctl("chkTeskari")->isVisible());
        click(screen(), QStringLiteral("chkTeskari"));
        // Marked by hand, the plan reads in capitals without a leading blank. The patient search
        // writes " TESKARI Patient", so the two ways can be told apart.
        QCOMPARE(plan(), QStringLiteral("TESKARI PATIENT"));
        // The box is locked for as long as the buyer is marked, and opens again when the mark is
        // taken away.
        QVERIFY(!ctl("chkTypeA")->isEnabled());
        click(screen(), QStringLiteral("chkTeskari"));
        QCOMPARE(plan(), QStringLiteral("<hidden>"));
        QVERIFY(ctl("chkTypeA")->isEnabled());
    }

    // The employee price re-prices every line from the item's mark-up In;
    // unticked, from the out-patient price.
    void employeePriceRepricesTheLines() {
        open();
        AssessmentLine& l = line(1);
        l.code = QStringLiteral("900103");
        l.quantity = 2;
        // Three different prices, so the figure shown tells where it came from: 40 for
        // in-patients, 38 for out-patients and 33.5 for employees.
        l.inPatientPrice = 40;
        l.outPatientPrice = 38;
        l.markUpIn = 33.5;
        // A line with stock but no code. Re-pricing has to leave it without a unit price.
        line(2).stock = 3;
        screen().grid().refresh();
        // In-Patient comes first, so that the employee box also has to clear it and set the
        // caption back to WALK-IN.
        click(screen(), QStringLiteral("chkInPatient"));
        ctl<QCheckBox>("chkEmployee")->setChecked(true);
        QCOMPARE(tickedBoxes(), QStringList{QStringLiteral("chkEmployee")});
        QCOMPARE(text("lblCaption"), QStringLiteral("WALK-IN"));
        // The employee discount classes, read once the frame shows.
        QVERIFY(ctl("fraClass")->isVisible());
        auto* classes = ctl<QComboBox>("cboClassEmployee");
        // Seven entries: the empty one at the top and six classes.
        QCOMPARE(classes->count(), 7);
        QCOMPARE(classes->itemText(0), QString());
        QCOMPARE(classes->itemText(1), QStringLiteral("CZ-CASH DISCOUNT"));
        // The price of 33.5 for a quantity of 2 gives 67.00. Columns 3 and 6 show two decimals and
        // column 8 the bare figure; column 17 holds 9 while the employee price applies and 0 after
        // it.
        QCOMPARE(cells(1, {3, 6, 8, 17}), (QStringList{"33.50", "67.00", "33.5", "9"}));
        QVERIFY(!line(2).unitPrice);
        ctl<QCheckBox>("chkEmployee")->setChecked(false);
        // Unticked, the price is 38 and not 40: the In-Patient tick from before is gone, so 2
        // times 38 gives 76.00.
        QCOMPARE(cells(1, {3, 6, 8, 17}), (QStringList{"38.00", "76.00", "38", "0"}));
    }

    // The dialysis box prices every line at its in-patient price, and back.
    void dialysisPricesAtTheInPatientPrice() {
        // Set before open() because the dialysis box works differently from client to client.
        gClientName = QStringLiteral("WYLO");
        open();
        AssessmentLine& l = line(1);
        l.code = QStringLiteral("900103");
        l.quantity = 2;
        l.inPatientPrice = 40;
        l.outPatientPrice = 38;
        screen().grid().refresh();
        click(screen(), QStringLiteral("chkDialysis"));
        // Two pieces at the in-patient price of 40 make 80.00, and with a single priced line the
        // total label must agree.
        QCOMPARE(cells(1, {3, 6, 8, 11}), (QStringList{"40.00", "80.00", "40", "80.00"}));
        QCOMPARE(text("lblTotal"), QStringLiteral("80.00"));
        click(screen(), QStringLiteral("chkDialysis"));
        // Unticked, the price goes back to the out-patient 38, so the amount is 76.00 again.
        QCOMPARE(cells(1, {3, 6, 8, 11}), (QStringList{"38.00", "76.00", "38", "76.00"}));
    }

    // ---- The patient search.

    void searchingAPatient_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QStringList>("flags");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("found");  // name, hospital number, number
        QTest::addColumn<QString>("markUp");
        QTest::addColumn<QString>("plan");
        QTest::addColumn<bool>("typeA");
        const QStringList juan{"Dela Cruz, Juan Santos", "00104521", "26001001"};
        const QStringList ramon{"Bautista, Ramon Aquino", "00104527", "26001007"};
        QTest::newRow("in-patient") << "chkInPatient" << QStringList{} << "26001001" << juan << "<hidden>"
                                    << "<hidden>" << true;
        // The visit number is found despite the small b, and the box then shows it as 26002001B.
        QTest::newRow("visit typed in small letters")
            << "chkOutPatient" << QStringList{} << "26002001b"
            << QStringList{"Ramos, Eduardo Flores", "00104529", "26002001B"} << "<hidden>"
            << "<hidden>" << true;
        // The patient's room class is B, which carries a mark-up of 15.
        QTest::newRow("room class mark-up")
            << "chkInPatient" << QStringList{"socialize"} << "26001001" << juan << "15/B"
            << "<hidden>" << true;
        // Socialised prices: the plans are not looked at.
        QTest::newRow("room class before the foundation")
            << "chkInPatient" << QStringList{"socialize", "teskari"} << "26001007" << ramon << "20/A"
            << "<hidden>" << true;
        // The same patient as in the row before, this time without socialised prices, so the plan
        // is looked up and shown. It also locks chkTypeA.
        QTest::newRow("foundation patient")
            << "chkInPatient" << QStringList{"teskari"} << "26001007" << ramon << "<hidden>"
            << " TESKARI Patient" << false;
        QTest::newRow("not sponsored")
            << "chkInPatient" << QStringList{"teskari"} << "26001001" << juan << "<hidden>"
            << "<hidden>" << true;
        // An HMO plan is shown in the same label but leaves chkTypeA usable, unlike the
        // foundation's.
        QTest::newRow("HMO patient") << "chkInPatient" << QStringList{"hmo"} << "26001001" << juan
                                     << "<hidden>"
                                     << " HMO Patient" << true;
        QTest::newRow("an insurer is no HMO")
            << "chkOutPatient" << QStringList{"hmo"} << "26002004B"
            << QStringList{"Santos, Roberto Garcia", "00104523", "26002004B"} << "<hidden>"
            << "<hidden>" << true;
    }
    void searchingAPatient() {
        QFETCH(QString, box);
        QFETCH(QStringList, flags);
        QFETCH(QString, typed);
        QFETCH(QStringList, found);
        QFETCH(QString, markUp);
        QFETCH(QString, plan);
        QFETCH(bool, typeA);
        // The three switches are assigned in both directions, so a row that does not list a flag
        // also turns it off.
        gSocializePricing = flags.contains(QLatin1String("socialize"));
        gIsTeskari = flags.contains(QLatin1String("teskari"));
        gHasHMOMarkup = flags.contains(QLatin1String("hmo"));
        open();
        click(screen(), box);
        searchFor(typed);
        QCOMPARE((QStringList{text("txtPatName"), text("txtHospNum"), text("txtIdNumber")}), found);
        // The fetched variables markUp and plan hide the helpers of the same names, hence the ::
        // in front of the calls.
        QCOMPARE(::markUp(), markUp);
        QCOMPARE(::plan(), plan);
        QCOMPARE(ctl("chkTypeA")->isEnabled(), typeA);
        // The grid takes over at its first cell.
        QCOMPARE(focusName(), QStringLiteral("txtEntry"));
        QCOMPARE(screen().grid().Row(), 1);
        QCOMPARE(screen().grid().Col(), 1);
    }

    // A number the search does not know opens the patient list with it; a
    // choice is searched, a cancel empties the three boxes.
    void theListWhenNotFound_data() {
        QTest::addColumn<bool>("choose");
        QTest::newRow("chosen") << true;
        QTest::newRow("cancelled") << false;
    }
    void theListWhenNotFound() {
        QFETCH(bool, choose);
        open();
        click(screen(), QStringLiteral("chkInPatient"));
        Modals modals;
        // Filled inside the handler and compared after the search has returned, when the window is
        // already gone.
        QString caption, search;
        modals.on(QStringLiteral("frmPatientList"), [&](ui::Form& f) {
            caption = f.Caption();
            search = static_cast<frmPatientList&>(f).SearchString;
            // Lets the list finish its opening work before a row is chosen or the window is
            // closed.
            settle();
            if (choose) {
                f.control<ui::FlexGrid>(QStringLiteral("flexMSHList"))->setRow(1);
                click(f, QStringLiteral("cmdOK"));
            } else {
                click(f, QStringLiteral("cmdCancel"));
            }
        });
        searchFor(QStringLiteral("JUAN"));
        VERIFY_MODALS(modals);
        // The ticked buyer class goes into the caption, so the list is the one of registered
        // in-patients.
        QCOMPARE(caption, QStringLiteral("PatientList (Registered IN-PATIENT )"));
        QCOMPARE(search, QStringLiteral("JUAN"));
        if (choose)
            QCOMPARE((QStringList{text("txtPatName"), text("txtHospNum"), text("txtIdNumber")}),
                     (QStringList{"Dela Cruz, Juan Santos", "00104521", "26001001"}));
        else
            QCOMPARE((QStringList{text("txtPatName"), text("txtHospNum"), text("txtIdNumber")}),
                     (QStringList{"", "", ""}));
    }

    // A new search forgets what the last buyer's search showed, so a room
    // class or plan never prices another buyer's items.
    void aNewSearchForgetsTheLastBuyer() {
        gSocializePricing = true;
        db::Transaction tx(c());
        // With the row for class C gone, the search for 26001006 has no mark-up to show. Anything
        // on view would be left over from the 15/B of the patient before.
        c().execute(QStringLiteral("DELETE FROM Build_File.tbCoRoomClass WHERE RoomClass = 'C'"));
        open();
        click(screen(), QStringLiteral("chkInPatient"));
        searchFor(QStringLiteral("26001001"));
        QCOMPARE(markUp(), QStringLiteral("15/B"));
        searchFor(QStringLiteral("26001006"));
        QCOMPARE(text("txtPatName"), QStringLiteral("Villanueva, Luzviminda Torres"));
        QCOMPARE(markUp(), QStringLiteral("<hidden>"));
        // markUp() says "<hidden>" even if old text remains in the label, so the text itself has
        // to be checked as well.
        QCOMPARE(text("lblMarkUp"), QString());
        // Brings the room class back before the second half of the test.
        tx.rollback();

        // The screen is closed before the switches change and opened anew under them.
        screen().Unload();
        // Has to go off for the second half, because plans are not looked at while prices are
        // socialised.
        gSocializePricing = false;
        gHasHMOMarkup = true;
        open();
        click(screen(), QStringLiteral("chkInPatient"));
        searchFor(QStringLiteral("26001001"));
        QCOMPARE(plan(), QStringLiteral(" HMO Patient"));
        searchFor(QStringLiteral("26001002"));
        QCOMPARE(text("lblHospitalPlan"), QString());
    }

    // Editing the number empties the name and the hospital number.
    void editingTheNumberForgetsThePatient() {
        open();
        click(screen(), QStringLiteral("chkOutPatient"));
        searchFor(QStringLiteral("26002001B"));
        QCOMPARE(text("txtHospNum"), QStringLiteral("00104529"));
        ctl("txtIdNumber")->setFocus();
        // A single deleted character is enough: the number no longer names the patient, so the
        // name and the hospital number go at once.
        QTest::keyClick(ctl("txtIdNumber"), Qt::Key_Backspace);
        QCOMPARE(text("txtPatName"), QString());
        QCOMPARE(text("txtHospNum"), QString());
        type(QStringLiteral("b"));
        // The small b is turned into a capital while typing. No search has run since the deletion.
        QCOMPARE(text("txtIdNumber"), QStringLiteral("26002001B"));
    }

    // ---- The requesting doctor.

    void requestingDoctor_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pick");  // what is searched in the doctors' list; empty: no list
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        // The code is found regardless of case and the box takes its stored form, D0012. The
        // expected name begins with a blank that belongs to the text.
        QTest::newRow("code in small letters") << "d0012"
                                               << ""
                                               << "D0012"
                                               << " DR. Alfredo M. Lim";
        // "Yap" is not a code, so the doctors' list opens with it as the search text. OK takes the
        // row that is current, which is D0031.
        QTest::newRow("picked by name") << "Yap"
                                        << "Yap"
                                        << "D0031"
                                        << " DR. Cristina R. Yap";
        // "-" stands for pressing Cancel. The typed text then stays in the code box and the name
        // stays empty.
        QTest::newRow("list closed") << "Yap"
                                     << "-"
                                     << "Yap"
                                     << "";
    }
    void requestingDoctor() {
        QFETCH(QString, typed);
        QFETCH(QString, pick);
        QFETCH(QString, code);
        QFETCH(QString, name);
        open();
        Modals modals;
        QString listSearch;
        if (!pick.isEmpty())
            modals.on(QStringLiteral("frmDoctorList"), [&](ui::Form& f) {
                listSearch = f.control<QLineEdit>(QStringLiteral("txtSearch"))->text();
                click(f, pick == QLatin1String("-") ? QStringLiteral("cmdCancel") : QStringLiteral("cmdOK"));
            });
        typeInto(screen(), QStringLiteral("txtDoctorID"), typed);
        click(screen(), QStringLiteral("cmdDocCode"));
        settle();
        VERIFY_MODALS(modals);
        // Done before the focus is read, as the list was a window of its own in front of the
        // screen.
        reactivate();
        if (!pick.isEmpty()) QCOMPARE(listSearch, typed);
        QCOMPARE(text("txtDoctorID"), code);
        QCOMPARE(text("txtDoctor"), name);
        // A doctor found sends the focus on to the grid's entry box; otherwise it stays in the
        // code box for another try.
        QCOMPARE(screenFocus(), name.isEmpty() ? QStringLiteral("txtDoctorID") : QStringLiteral("txtEntry"));
    }

    // A doctor picked from the list but gone from the file by then.
    void aDoctorNotFound() {
        open();
        Modals modals;
        db::Transaction tx(c());
        modals.on(QStringLiteral("frmDoctorList"), [this](ui::Form& f) {
            // The row is deleted while the list is open, between its loading and the OK. Deleted
            // earlier, the doctor would not be in the list to be picked.
            c().execute(QStringLiteral("DELETE FROM Build_File.tbCoDoctor WHERE DoctorID = 'D0031'"));
            click(f, QStringLiteral("cmdOK"));
        });
        Messages messages;
        messages.expect(QStringLiteral("Doctor's code is not found."), ui::vbExclamation, ui::programTitle());
        typeInto(screen(), QStringLiteral("txtDoctorID"), QStringLiteral("Yap"));
        click(screen(), QStringLiteral("cmdDocCode"));
        settle();
        // Undone before the first check, because a failing QtTest check returns from the function
        // at once.
        tx.rollback();
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        QCOMPARE(text("txtDoctor"), QString());
        QCOMPARE(screenFocus(), QStringLiteral("txtDoctorID"));
    }

    // ---- The checker.

    void checker_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pick");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        // Case is ignored here too, and the box takes the code as stored, which in this case means
        // small letters: PH05 becomes ph05.
        QTest::newRow("code in capitals") << "PH05"
                                          << ""
                                          << "ph05"
                                          << "Carmela V. Lim";
        // The code and the name taken from the list begin with a blank, and the screen shows them
        // that way.
        QTest::newRow("picked from the list") << "Ramon"
                                              << "Ramon"
                                              << " 1003"
                                              << " Ramon B. Villanueva";
        QTest::newRow("list closed") << "Ramon"
                                     << "-"
                                     << "Ramon"
                                     << "";
    }
    void checker() {
        QFETCH(QString, typed);
        QFETCH(QString, pick);
        QFETCH(QString, code);
        QFETCH(QString, name);
        open();
        Modals modals;
        // A code that is known must not open the list, so no hands are queued for it.
        if (!pick.isEmpty())
            modals.on(QStringLiteral("frmDispenserList"), [pick](ui::Form& f) {
                click(f, pick == QLatin1String("-") ? QStringLiteral("cmdCancel") : QStringLiteral("cmdOK"));
            });
        typeInto(screen(), QStringLiteral("txtCheckerID"), typed);
        click(screen(), QStringLiteral("cmdSearch"));
        settle();
        VERIFY_MODALS(modals);
        // After a cancelled list the typed "Ramon" stays in the code box and no name is shown, the
        // same as with the doctor.
        QCOMPARE(text("txtCheckerID"), code);
        QCOMPARE(text("txtCheckerName"), name);
    }
};

PHARMACY_TEST_MAIN(TestCashBuyer)
#include "tst_cashbuyer.moc"
