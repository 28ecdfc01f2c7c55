// Loading the request screens from the hospital's database: the patient
// and request states the loads tell apart (refusals and notices with their
// exact texts, lines passed over, the header, the lines, the total), the
// client variants, the senior-citizen state, the prices of the account and
// the room class, the marks and legends, the previous orders, and the drug
// catalogue's request members the loads read.

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTest>

#include "core/mdlMain.h"
#include "platform/libraries/DrugCatalog.h"
#include "platform/ui/FlexGrid.h"
#include "posting/UpDown.h"
#include "tests/requests/RequestFixture.h"
#include "tests/support/DbTestCase.h"

using namespace testsupport;
using namespace requestfixture;
using namespace requests;
using namespace mdlMain;

namespace {

// The prompt and title a notice is checked against. Both are compared as whole texts, so a change
// in wording or in letter case on the form shows up here.
struct Expected {
    QString prompt;
    QString title;
};

// Keyed by the state names used in inPatientLoad_data. QMap::value gives an empty Expected for a
// key it does not hold, so a mistyped key would wait for a blank prompt instead of failing at the
// lookup. The titles differ in case on purpose of the comparison: two are "MESSAGE", one is
// "Message".
const QMap<QString, Expected> kNotices = {
    {"bill closed today", {frmCommEntry::kBillClosedToday, "MESSAGE"}},
    {"bill closed", {frmCommEntry::kBillClosed, "MESSAGE"}},
    {"patients med", {frmCommEntry::kPatientsMed, "Message"}},
};

}  // namespace

// Drives the real request forms against a seeded database. A test method first alters the rows
// that fill() laid down and sets the globals it depends on, then opens a screen, because the load
// reads both at that moment; what follows compares grid columns, header labels and controls with
// literal texts. Column numbers are those of the screen under test: the fixed charge, for one,
// sits in column 24 in-patient and column 23 out-patient.
class TestRequestLoad : public DbTestCase {
    Q_OBJECT

    void prepare() override { fill(c()); }

    // Takes a list so that a whole set of lines goes in with one call; tests that must alter a
    // single line afterwards insert it by itself instead.
    void requests(const QList<QVariantMap>& rows) { insert(c(), rows); }

    // Three requests of the admission from 2W: an item, a generic, an item
    // with a fixed charge.
    void threeRequests(const QString& patient, const QString& station,
                       const QString& second = QStringLiteral("1010"), bool secondGeneric = true) {
        requests({request("R1", patient, station, "AMOX500", 21, 1),
                  request("R2", patient, station, second, 6, 2, secondGeneric),
                  request("R3", patient, station, "PNSS1L", 2, 3, false, "D2")});
    }

private Q_SLOTS:
    // ---- The in-patient load, by patient and request states.

    void inPatientLoad_data() {
        // Column names and types here must match the QFETCH calls in inPatientLoad, which look
        // them up by name at run time. A grid without requests keeps one blank row, so "no lines"
        // is written as a list holding one empty string, not as an empty list.
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("notice");       // a key of kNotices, or empty
        QTest::addColumn<QStringList>("numbers");  // column 0
        QTest::addColumn<QStringList>("requestNumbers");
        QTest::addColumn<QStringList>("amounts");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("admission");  // header label 7
        QTest::newRow("an item, a generic, a fixed charge")
            << "three"
            << "" << QStringList{"1", "2+", "3"} << QStringList{"R1", "R2", "R3"}
            << QStringList{"262.50", "", "15.00"} << " 277.50"
            << " 26000001";
        // A request whose item or generic is not on file is shown, to be
        // changed or cancelled (once passed over, its request open for
        // ever).
        QTest::newRow("an unknown item is shown")
            << "unknown item"
            << "" << QStringList{"1", "2", "3"} << QStringList{"R1", "R2", "R3"}
            << QStringList{"262.50", "", "15.00"} << " 277.50"
            << " 26000001";
        // Differs from the known generic in column 0 alone: the number is a plain 2, without the
        // plus.
        QTest::newRow("an unknown generic is shown")
            << "unknown generic"
            << "" << QStringList{"1", "2", "3"} << QStringList{"R1", "R2", "R3"}
            << QStringList{"262.50", "", "15.00"} << " 277.50"
            << " 26000001";
        // The patient is found, so the admission label is filled although no line is. The total
        // stays blank here; it is not written as 0.00.
        QTest::newRow("only another station's requests")
            << "other station"
            << "" << QStringList{""} << QStringList{""} << QStringList{""} << ""
            << " 26000001";
        // The empty admission label tells a refusal from a patient who merely has no requests: the
        // load stops before the header is filled.
        QTest::newRow("bill closed today")
            << "bill closed today"
            << "bill closed today" << QStringList{""} << QStringList{""} << QStringList{""} << ""
            << "";
        QTest::newRow("bill closed before")
            << "bill closed"
            << "bill closed" << QStringList{""} << QStringList{""} << QStringList{""} << ""
            << "";
        // Unlike the two closed-bill notices this one does not stop the load, so the expectations
        // after the notice equal those of the first row.
        QTest::newRow("tagged under patients med: told, then loaded")
            << "patients med"
            << "patients med" << QStringList{"1", "2+", "3"} << QStringList{"R1", "R2", "R3"}
            << QStringList{"262.50", "", "15.00"} << " 277.50"
            << " 26000001";
        // No notice is expected for an unknown number. The screen simply opens blank, and the
        // empty admission label is the sign of it.
        QTest::newRow("no such admission")
            << "unknown patient"
            << "" << QStringList{""} << QStringList{""} << QStringList{""} << ""
            << "";
    }
    void inPatientLoad() {
        QFETCH(QString, state);
        QFETCH(QString, notice);
        QFETCH(QStringList, numbers);
        QFETCH(QStringList, requestNumbers);
        QFETCH(QStringList, amounts);
        QFETCH(QString, total);
        QFETCH(QString, admission);
        // Must be on before the screen opens: the check at the end of this method uses the colour
        // legend to see whether the load ran through, which would prove nothing with the legend
        // switched off.
        gShowColorAntibiotic = true;
        QString patient = kAdmission;
        // The closed-bill, patients-med and unknown-patient states fall to the last branch and get
        // three good requests as well. An empty grid in those states therefore comes from the load
        // and not from missing rows.
        if (state == QLatin1String("unknown item"))
            threeRequests(kAdmission, "2W", "GONE", false);
        else if (state == QLatin1String("unknown generic"))
            threeRequests(kAdmission, "2W", "9999", true);
        else if (state == QLatin1String("other station"))
            threeRequests(kAdmission, "3E");
        else
            threeRequests(kAdmission, "2W");
        // The states are compared whole, so "bill closed today" does not also run the "bill
        // closed" update below. Both closings are set at 8 o'clock and differ by day: day(0, 8) is
        // the test's today, day(-2, 8) two days earlier, and each has its own notice text.
        if (state == QLatin1String("bill closed today"))
            c().execute(QStringLiteral("UPDATE Patient_Data.tbPatient SET BillingDate = ?"), {day(0, 8)});
        if (state == QLatin1String("bill closed"))
            c().execute(QStringLiteral("UPDATE Patient_Data.tbPatient SET BillingDate = ?"), {day(-2, 8)});
        if (state == QLatin1String("patients med"))
            insert(c(), row("Patient_Data.tbPatient2", {{"IdNum", kAdmission}, {"PatientsMed", 1}}));
        // Only the number handed to the form changes; the requests were already stored under the
        // real admission and must not turn up.
        if (state == QLatin1String("unknown patient")) patient = QStringLiteral("26009999");

        Messages messages;
        // The expectation has to be in place before the form opens, because the load raises the
        // notice while opening.
        if (!notice.isEmpty())
            messages.expect(kNotices.value(notice).prompt, ui::vbInformation, kNotices.value(notice).title);
        frmCommEntry& f = openInPatient(QStringLiteral("2W"), patient);
        VERIFY_MESSAGES(messages);
        // The form is shown even when the load refuses the patient; a refusal leaves it open and
        // blank.
        QVERIFY(f.isVisible());
        QCOMPARE(column(f, 0), numbers);
        QCOMPARE(column(f, 10), requestNumbers);
        QCOMPARE(column(f, 7), amounts);
        QCOMPARE(header(f, 6), total);
        QCOMPARE(header(f, 7), admission);
        if (state.startsWith(QLatin1String("unknown ")) && state != QLatin1String("unknown patient")) {
            QCOMPARE(column(f, 2).at(1), kUnavailableDescription);
            QCOMPARE(column(f, 6).at(1), QStringLiteral("n/a"));
            QVERIFY(!f.lines().CanSave());
        }
        // Holds for each state in the table, the three good lines included: loading alone does not
        // enable either save button.
        QVERIFY(!f.shell().cmdSave->isEnabled());
        QVERIFY(!f.shell().cmdPrintSave->isEnabled());
        // Refused: nothing of the rest of the load ran.
        const bool refused = state.startsWith(QLatin1String("bill"));
        // Frame4 holds the colour legend. It is shown for an unknown patient too, since that load
        // is not refused; only the two closed-bill states leave it hidden.
        QCOMPARE(f.controls().Frame4->isVisible(), !refused);
    }

    // The header and lines of an admission, as the nurse asked.
    void inPatientHeaderAndLines() {
        threeRequests(kAdmission, "2W");
        frmCommEntry& f = openInPatient();
        QCOMPARE(f.Caption(), QStringLiteral("Communication File Entry ( IN-PATIENT )"));
        // Labels are compared with their leading blank, which is part of the text the form sets.
        // Label 5 is the slip number, 6 the total and 7 the admission number that other tests read
        // back.
        QStringList labels;
        for (int i = 0; i <= 10; ++i) labels << header(f, i);
        QCOMPARE(labels, (QStringList{" H1", " 2W - 2nd Floor West Wing", " Dela Cruz, Juan Santos",
                                      " Dr. Alfredo M. Lim", " 2W (201)", " 0000001", " 277.50", " 26000001",
                                      " Manila Electric Company", " 67", " M"}));
        // D1, although the last line names D2: the in-patient screen does not take its doctor from
        // the last line, whereas the out-patient screen does.
        QCOMPARE(f.controls().txtDocCode->text(), QStringLiteral("D1"));
        QCOMPARE(column(f, 2),
                 (QStringList{"Amoxicillin tablet", "G: Paracetamol", "Sodium chloride tablet"}));
        // A generic stands for no single product, so columns 6 and 9 read "n/a" on its line while
        // the items have figures there. Column 17 carries the asterisk that marks the line as
        // generic, and column 24 reads "0" where there is no fixed charge.
        QCOMPARE(column(f, 6), (QStringList{"1200", "n/a", "400"}));
        QCOMPARE(column(f, 9), (QStringList{"12.5", "n/a", "95"}));
        QCOMPARE(column(f, 17), (QStringList{"", "*", ""}));
        QCOMPARE(column(f, 24), (QStringList{"0", "0", "7.5"}));
        // The fixed charge is carried, not shown.
        QVERIFY(f.grid().flexMSEntry()->isColumnHidden(24));
        // The amount the request came with, of the item lines.
        QCOMPARE(column(f, 15), (QStringList{"210", "", "20"}));
        QCOMPARE(f.grid().flexMSEntry()->TextMatrix(0, 4), QStringLiteral("Requested"));
        // Every line shows the unticked discount box.
        for (int r = 1; r <= 3; ++r)
            QCOMPARE(f.grid().flexMSEntry()->CellPicture(r, 11).toImage(),
                     NurseRequestForm::picture(DiscountPicture::Off).toImage());
        // The previous orders are those of the first line.
        QCOMPARE(f.controls().flexMSHPrevious->Cols(), 5);
    }

    // ---- The out-patient load.

    void outPatientLoad_data() {
        // No notice column is needed, as this load is expected to stay silent in each state
        // listed. The doctor code is listed because it follows the lines on this screen.
        QTest::addColumn<QString>("state");
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<QStringList>("amounts");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("doctorCode");
        // Same requests and sums as in-patient, but the generic's number cell is blank here
        // instead of "2+".
        QTest::newRow("an item, a generic, a fixed charge")
            << "three" << QStringList{"1", "", "3"} << QStringList{"262.50", "", "15.00"} << " 277.50"
            << "D2";
        // (The doctor is the last line's, as ever.)
        QTest::newRow("every line unknown: each shown, a total of 0")
            << "all unknown" << QStringList{"1", "2"} << QStringList{"", ""} << " 0.00"
            << "D1";
        // With no lines at all the total is blank, while the row above, which has lines but no
        // prices, gives " 0.00".
        QTest::newRow("no such visit") << "unknown patient" << QStringList{""} << QStringList{""} << ""
                                       << "";
    }
    void outPatientLoad() {
        QFETCH(QString, state);
        QFETCH(QStringList, numbers);
        QFETCH(QStringList, amounts);
        QFETCH(QString, total);
        QFETCH(QString, doctorCode);
        // The second request is flagged as a generic yet is expected to show its number 2. The
        // blank number cell belongs to a generic that is on file.
        if (state == QLatin1String("all unknown"))
            requests(
                {request("R1", kVisit, "ER", "GONE", 1, 1), request("R2", kVisit, "ER", "9999", 1, 2, true)});
        else
            threeRequests(kVisit, "ER");
        // Nothing the out-patient load finds is told.
        Messages messages;
        // Visit numbers end in B, so the unknown one is given the same form and fails for not
        // being on file, not for its shape.
        frmCommEntryOP& f =
            openOutPatient(QStringLiteral("ER"),
                           state == QLatin1String("unknown patient") ? QStringLiteral("26009999B") : kVisit);
        VERIFY_MESSAGES(messages);
        QCOMPARE(column(f, 0), numbers);
        QCOMPARE(column(f, 7), amounts);
        QCOMPARE(header(f, 6), total);
        QCOMPARE(f.controls().txtDocCode->text(), doctorCode);
        QVERIFY(!f.shell().cmdSave->isEnabled());
        QVERIFY(!f.shell().cmdPrintSave->isEnabled());
    }

    void outPatientHeader() {
        threeRequests(kVisit, "ER");
        frmCommEntryOP& f = openOutPatient();
        QCOMPARE(f.Caption(), QStringLiteral("Communication File Entry ( OUT-PATIENT )"));
        QStringList labels;
        for (int i = 0; i <= 10; ++i) labels << header(f, i);
        // The doctor is the last line's; the slip number the catalogue's next.
        QCOMPARE(labels, (QStringList{" H2", " Emergency Room", " Reyes, Maria Bautista",
                                      " Dr. Cristina R. Yap", " ER (OP)", " 0000001", " 277.50", " 26000001B",
                                      " Manila Electric Company", " 40", " F"}));
        // The account decides which price applies. This one is not charged at out-patient prices,
        // so the price notice must not be blinking.
        QCOMPARE(f.accountNumber(), QStringLiteral("C-MER"));
        QVERIFY(!f.shell().TimerPrice->isActive());
        // Both prices travel with each item whatever the account: 21 holds the regular one, 20 the
        // out-patient one. Column 9 shows whichever applies, as outPatientPriceAccount checks. The
        // generic has neither, and both cells are blank.
        QCOMPARE(column(f, 21), (QStringList{"12.5", "", "95"}));
        QCOMPARE(column(f, 20), (QStringList{"11.75", "", "88"}));
        QCOMPARE(column(f, 23), (QStringList{"0", "0", "7.5"}));
    }

    // An account charged at out-patient prices blinks its notice and prices
    // every item at the out-patient price.
    void outPatientPriceAccount() {
        c().execute(QStringLiteral("UPDATE Patient_Data.tbOutPatient SET AccountNum = 'C-SMC'"));
        // Seeds the charge-slip counter. The label shows the stored value itself, padded to seven
        // digits: 12100 reads 0012100. Tests that seed no counter see 0000001.
        insert(c(), row("Inventory.tbPharmaCounter",
                        {{"CounterName", "DispensingChargeSlip"}, {"CounterValue", 12100}}));
        threeRequests(kVisit, "ER");
        frmCommEntryOP& f = openOutPatient();
        QVERIFY(f.isForOutPrice(QStringLiteral("C-SMC")));
        QVERIFY(f.shell().TimerPrice->isActive());
        QCOMPARE(column(f, 9), (QStringList{"11.75", "n/a", "88"}));
        QCOMPARE(column(f, 7), (QStringList{"246.75", "", "15.00"}));
        QCOMPARE(header(f, 5), QStringLiteral(" 0012100"));
        // The handler is called directly so the test need not wait for a tick. The state is read
        // just before, because the running timer may already have toggled the label and either
        // starting value is valid.
        const bool shown = f.shell().lblPrice->isVisible();
        f.TimerPrice_Timer();
        QCOMPARE(f.shell().lblPrice->isVisible(), !shown);
    }

    // ---- Senior citizens.

    void seniorCitizen_data() {
        // Both screens with and without the flag, as the two differ in how they show the
        // percentage and in whether the grid can be used at once.
        QTest::addColumn<bool>("inPatient");
        QTest::addColumn<bool>("senior");
        QTest::newRow("in-patient senior") << true << true;
        QTest::newRow("in-patient") << true << false;
        QTest::newRow("out-patient senior") << false << true;
        QTest::newRow("out-patient") << false << false;
    }
    void seniorCitizen() {
        QFETCH(bool, inPatient);
        QFETCH(bool, senior);
        // The table name is put in as text because a placeholder can bind a value but not a name;
        // the flag itself is bound.
        c().execute(QStringLiteral("UPDATE Patient_Data.%1 SET PharmaSeniorDiscounted = ?")
                        .arg(inPatient ? QStringLiteral("tbPatient") : QStringLiteral("tbOutPatient")),
                    {senior ? 1 : 0});
        threeRequests(inPatient ? kAdmission : kVisit, inPatient ? "2W" : "ER");
        // The casts to the common base give both branches of the conditional one type; two
        // references to different form classes would not compile here. The same pattern recurs
        // wherever a test covers both screens.
        NurseRequestForm& f = inPatient ? static_cast<NurseRequestForm&>(openInPatient())
                                        : static_cast<NurseRequestForm&>(openOutPatient());
        const NurseRequestForm::Controls& fc = f.controls();
        QCOMPARE(fc.chkSenior->isChecked(), senior);
        QCOMPARE(fc.txtDiscount->isEnabled(), senior);
        // The in-patient box shows the percentage after a leading blank.
        QCOMPARE(fc.txtDiscount->text(),
                 senior ? (inPatient ? QStringLiteral(" 20") : QStringLiteral("20")) : QString());
        // Column 11 is the discount tick box. It is hidden by giving it no width, so the column
        // numbers after it do not shift for other patients.
        QCOMPARE(f.grid().flexMSEntry()->ColWidth(11) > 0, senior);
        // The out-patient grid waits for the percentage to be confirmed;
        // Cancel Request does on both screens (the in-patient grid takes
        // the lines at once), and follows the line at hand after it.
        QCOMPARE(f.grid().flexMSEntry()->isEnabled(), inPatient || !senior);
        QCOMPARE(fc.cmdCancel->isEnabled(), !senior);
        QVERIFY(!f.grid().txtEntry()->isVisible());
        // The load gives no line a discount.
        QCOMPARE(column(f, 14), (QStringList{"", "", ""}));
    }

    // ---- Client variants.

    void clientVariants_data() {
        // One row for each client and screen whose layout differs. The names are matched as codes
        // in gClientName; the empty name stands for the common layout.
        QTest::addColumn<QString>("client");
        QTest::addColumn<bool>("inPatient");
        QTest::addColumn<bool>("barCodeButton");
        QTest::addColumn<bool>("printSave");
        QTest::addColumn<QString>("slip");  // header label 5
        QTest::addColumn<QString>("headings");
        // Both screens show the slip their save takes, as every charge
        // screen does.
        QTest::newRow("in-patient") << "" << true << true << true << " 0000001"
                                    << "Requested|Issued ";
        // XEF's slip has another shape: a letter at both ends and no leading blank, on both
        // screens.
        QTest::newRow("in-patient XEF") << "XEF" << true << true << true << "C000001M"
                                        << "Requested|Issued ";
        // In-patient this client loses only the bar-code button; out-patient it loses Print and
        // Save as well, so the two screens cannot share one expectation.
        QTest::newRow("in-patient NQBTZ") << "NQBTZ" << true << false << true << " 0000001"
                                          << "Requested|Issued ";
        QTest::newRow("in-patient ZOKWEB") << "ZOKWEB" << true << true << true << " 0000001"
                                           << "Qty Requested|Qty Issued ";
        QTest::newRow("out-patient") << "" << false << true << true << " 0000001"
                                     << "Requested|Issued ";
        QTest::newRow("out-patient XEF") << "XEF" << false << true << true << "C000001M"
                                         << "Requested|Issued ";
        QTest::newRow("out-patient NQBTZ") << "NQBTZ" << false << false << false << " 0000001"
                                           << "Requested|Issued ";
        QTest::newRow("out-patient QJ") << "QJ" << false << false << false << " 0000001"
                                        << "Requested|Issued ";
    }
    void clientVariants() {
        QFETCH(QString, client);
        QFETCH(bool, inPatient);
        QFETCH(bool, barCodeButton);
        QFETCH(bool, printSave);
        QFETCH(QString, slip);
        QFETCH(QString, headings);
        // Set before the form opens, since buttons, headings and slip number are settled during
        // the load.
        gClientName = client;
        c().execute(QStringLiteral("UPDATE Station.tbNurseCommunicationFile SET TargetLocationID = '186'"));
        threeRequests(inPatient ? kAdmission : kVisit, inPatient ? "2W" : "ER");
        c().execute(QStringLiteral("UPDATE Station.tbNurseCommunicationFile SET TargetLocationID = '186'"));
        NurseRequestForm& f = inPatient ? static_cast<NurseRequestForm&>(openInPatient())
                                        : static_cast<NurseRequestForm&>(openOutPatient());
        QCOMPARE(f.shell().cmdPrintBarCode->isVisible(), barCodeButton);
        QCOMPARE(f.shell().cmdPrintSave->isVisible(), printSave);
        QCOMPARE(header(f, 5), slip);
        ui::FlexGrid* g = f.grid().flexMSEntry();
        // Both headings go into one comparison, joined by a bar. The blank after "Issued" belongs
        // to the heading and must stay.
        QCOMPARE(g->TextMatrix(0, 4) + QLatin1Char('|') + g->TextMatrix(0, 5), headings);
        const NurseRequestForm::Controls& fc = f.controls();
        // The stored requests carry the location for each client, so an empty label for the others
        // shows that the form holds it back and not that the data lacks it.
        if (inPatient) {
            // Only XEF sees where the requests go.
            const bool xef = client == QLatin1String("XEF");
            QCOMPARE(fc.lblTargetLocationID->isVisible(), xef);
            QCOMPARE(fc.Label1[13]->isVisible(), xef);
            QCOMPARE(fc.lblTargetLocationID->text(), xef ? QStringLiteral("186") : QString());
        } else {
            const bool qj = client == QLatin1String("QJ");
            QCOMPARE(fc.cmdPrintPresSave->isVisible(), qj);
            QCOMPARE(fc.cmdPrintPrescription->isVisible(), qj);
        }
    }

    // ---- Room class, package, sponsor, VIP.

    void roomClassPricing_data() {
        // The same admission and item priced twice: 12.5 is the plain price, 13.75 the one for the
        // patient's room class, a tenth higher. Only the global differs between the rows.
        QTest::addColumn<bool>("socialize");
        QTest::addColumn<QString>("price");
        QTest::newRow("socialized pricing") << true << "13.75";
        QTest::newRow("without it") << false << "12.5";
    }
    void roomClassPricing() {
        QFETCH(bool, socialize);
        QFETCH(QString, price);
        gSocializePricing = socialize;
        threeRequests(kAdmission, "2W");
        frmCommEntry& f = openInPatient();
        QCOMPARE(f.controls().lblMarkUp->isVisible(), socialize);
        QCOMPARE(f.controls().lblRoomClass->isVisible(), socialize);
        if (socialize) QCOMPARE(f.controls().lblRoomClass->text(), QStringLiteral("B"));
        // Column 9 is the price shown and column 21 the one carried behind it. The room class must
        // reach both, or the two would disagree on the same line.
        QCOMPARE(column(f, 9).first(), price);
        QCOMPARE(column(f, 21).first(), price);
    }

    // Several marks are checked on one patient, as they do not depend on each other. No request is
    // inserted, which is what lets the form close without a question further down.
    void packageSponsorAndVip() {
        gIsTeskari = true;
        c().execute(QStringLiteral(
            "UPDATE Patient_Data.tbPatient SET ExecutivePackage = 'Check-Up A', IsTeskari = 1"));
        insert(c(), row("Patient_Data.tbPatient2", {{"IdNum", kAdmission}, {"PatientsMed", 0}, {"VIP", 1}}));
        frmCommEntry& f = openInPatient();
        QVERIFY(f.controls().lblExecPackage->isVisible());
        QCOMPARE(f.controls().lblExecPackage->text(), QStringLiteral("Check-Up A"));
        QVERIFY(f.controls().lblTeskari->isVisible());
        QVERIFY(f.shell().lblVIP->isVisible());
        // The blink is tested by comparing the colour before and after one direct call of the
        // handler, so neither colour has to be written down here.
        const quint32 colour = f.vipColour();
        f.timerB_Timer();
        QVERIFY(f.vipColour() != colour);
        // No request line came: closing has nothing to ask about.
        Messages messages;
        QVERIFY(f.Unload());
        VERIFY_MESSAGES(messages);

        // The next admission is none: the record still holds the VIP one,
        // whose mark is not shown for a patient the load did not find.
        f.PatientID = QStringLiteral("26009999");
        f.Show();
        QVERIFY(!f.shell().lblVIP->isVisible());
        QVERIFY(!f.controls().lblExecPackage->isVisible());
        QCOMPARE(header(f, 7), QString());
    }

    // ---- Bar-code checking.

    void barCodeStart_data() {
        QTest::addColumn<bool>("inPatient");
        QTest::newRow("in-patient") << true;
        QTest::newRow("out-patient") << false;
    }
    void barCodeStart() {
        QFETCH(bool, inPatient);
        gCheckBarCode = true;
        threeRequests(inPatient ? kAdmission : kVisit, inPatient ? "2W" : "ER");
        NurseRequestForm& f = inPatient ? static_cast<NurseRequestForm&>(openInPatient())
                                        : static_cast<NurseRequestForm&>(openOutPatient());
        // The scan columns lie at different places on the two screens, so they are looked up by
        // screen instead of being written as numbers.
        const RequestColumns cols = ColumnsOf(f.screen());
        QCOMPARE(column(f, cols.scanFlag), (QStringList{"0", "0", "0"}));
        // Only the first item has a bar code on file. The generic and the third item read empty,
        // not as a zero or a placeholder.
        QCOMPARE(column(f, cols.barcode), (QStringList{"4800016110016", "", ""}));
        // The last line is an item: every line shows the unchecked box.
        for (int r = 1; r <= 3; ++r)
            QCOMPARE(f.grid().flexMSEntry()->CellPicture(r, 0).toImage(),
                     NurseRequestForm::picture(ScanPicture::Unchecked).toImage());
        // The editor waits on line 1's code for a scan.
        QVERIFY(f.grid().txtEntry()->isVisible());
        // The editor lies over row 1, column 1 and is filled with the code already there. With no
        // line scanned yet, CanSave must refuse.
        QCOMPARE(f.grid().txtEntry()->text(), QStringLiteral("AMOX500"));
        QCOMPARE(f.grid().Row(), 1);
        QCOMPARE(f.grid().Col(), 1);
        QVERIFY(!f.CanSave());
    }

    // ---- Marks and legends.

    void marksAndLegends() {
        gShowColorAntibiotic = true;
        // One item for each kind of mark, stored in time order so that grid row n is request Rn:
        // rows 1 and 4 are antibiotics of different classes, row 2 has a fixed charge, row 3 is
        // not covered by Medicare.
        requests({request("R1", kAdmission, "2W", "AMOX500", 21, 1),
                  request("R2", kAdmission, "2W", "PNSS1L", 2, 2),
                  request("R3", kAdmission, "2W", "ASCO500", 10, 3),
                  request("R4", kAdmission, "2W", "CEFU750", 1, 4)});
        frmCommEntry& f = openInPatient();
        const NurseRequestForm::Controls& fc = f.controls();
        QVERIFY(fc.Frame4->isVisible());
        // The legend puts "- " before the name read from the colour table.
        QCOMPARE(fc.lblRed->text(), QStringLiteral("- Restricted"));
        QCOMPARE(fc.lblOrange->text(), QStringLiteral("- Watch"));
        ui::FlexGrid* g = f.grid().flexMSEntry();
        // Antibiotics: bold code and description in their class's colour.
        QCOMPARE(g->CellForeColor(1, 1), ui::OleColor(0xFF00FF));
        QVERIFY(g->CellFontBold(1, 2));
        // OLE colours keep red in the lowest byte, so 0xFF is red and 0xFF0000 is blue. Bold stops
        // after column 2: column 3 of the same row is checked to be plain.
        QCOMPARE(g->CellForeColor(4, 2), ui::OleColor(0xFF0000));
        QVERIFY(!g->CellFontBold(4, 3));
        // A fixed charge: red text up to column 22.
        QCOMPARE(g->CellForeColor(2, 1), ui::OleColor(0xFF));
        QCOMPARE(g->CellForeColor(2, 22), ui::OleColor(0xFF));
        QVERIFY(g->CellForeColor(3, 1) != ui::OleColor(0xFF));
        // Not covered by Medicare: the back colour of columns 1 to 19.
        QCOMPARE(g->CellBackColor(3, 1), ui::OleColor(0xC0E0FF));
        // The marks end at different columns, so both edges are tested: column 19 still has the
        // back colour and column 20 does not, while the red text of a fixed charge runs on to
        // column 22.
        QCOMPARE(g->CellBackColor(3, 19), ui::OleColor(0xC0E0FF));
        QVERIFY(g->CellBackColor(3, 20) != ui::OleColor(0xC0E0FF));
        QVERIFY(g->CellBackColor(1, 1) != ui::OleColor(0xC0E0FF));
        QVERIFY(!f.IsMedicareItem(QStringLiteral("ASCO500")));
        QVERIFY(f.IsMedicareItem(QStringLiteral("AMOX500")));
        // A code that is not on file counts as not covered, so false alone does not tell an
        // unknown item from an excluded one.
        QVERIFY(!f.IsMedicareItem(QStringLiteral("GONE")));

        // An activation (a prompt closing over the screen) marks again
        // without moving the current cell.
        g->setRow(2);
        g->setCol(3);
        // Changed behind the form's back: if activation looked the items up again, row 1 would
        // take the not-covered colour. It must not, which shows that the marks come from what the
        // load remembered.
        c().execute(
            QStringLiteral("UPDATE Inventory.tbInvMaster SET MedicareType = 'N' WHERE ItemID = 'AMOX500'"));
        f.activate();
        QCOMPARE(g->Row(), 2);
        QCOMPARE(g->Col(), 3);
        // The items were looked up already; the marks stay as they were.
        QVERIFY(g->CellBackColor(1, 1) != ui::OleColor(0xC0E0FF));
        QCOMPARE(g->CellBackColor(3, 1), ui::OleColor(0xC0E0FF));
    }

    // A colour's name longer than the legend was drawn for shows whole
    // inside the legend's frame: the out-patient row shares out its room,
    // the in-patient column widens into the previous orders beside it.
    void aLongLegendNameShowsWhole_data() {
        QTest::addColumn<bool>("inPatient");
        QTest::newRow("in-patient") << true;
        QTest::newRow("out-patient") << false;
    }
    void aLongLegendNameShowsWhole() {
        QFETCH(bool, inPatient);
        gShowColorAntibiotic = true;
        const QString name = QStringLiteral("Restricted: infectious-disease clearance");
        // Has to be stored before the form opens, as the legend takes its names during the load.
        c().execute(QStringLiteral("UPDATE Inventory.tbPharmaColorCoding SET RED = ?"), {name});
        threeRequests(inPatient ? kAdmission : kVisit, inPatient ? "2W" : "ER");
        NurseRequestForm& f = inPatient ? static_cast<NurseRequestForm&>(openInPatient())
                                        : static_cast<NurseRequestForm&>(openOutPatient());
        const NurseRequestForm::Controls& fc = f.controls();
        QVERIFY(fc.Frame4->isVisible());
        QCOMPARE(fc.lblRed->text(), QStringLiteral("- ") + name);
        // Label positions are relative to the frame around them, so right() must be below the
        // frame's width: in a frame 200 wide the last usable pixel is 199. The message gives the
        // positions, since a bare failure would not say which label overran.
        for (QLabel* l : {fc.lblRed, fc.lblBlue, fc.lblGreen, fc.lblOrange}) {
            QVERIFY2(l->geometry().right() < fc.Frame4->width() && l->x() >= 0,
                     qPrintable(QStringLiteral("%1 at %2..%3 in a frame %4 wide")
                                    .arg(l->objectName())
                                    .arg(l->x())
                                    .arg(l->geometry().right())
                                    .arg(fc.Frame4->width())));
            // Being inside the frame is not enough, since a label can fit while its text is cut.
            // The text's drawn width is therefore measured against the room inside the label.
            QVERIFY2(l->fontMetrics().horizontalAdvance(l->text()) <= l->contentsRect().width(),
                     qPrintable(l->objectName()));
        }
        // grab() paints the label, so anything done while painting has happened before the tooltip
        // is read. An empty tooltip means that the text was not shortened.
        fc.lblRed->grab();
        QCOMPARE(fc.lblRed->toolTip(), QString());
        // In-patient: the previous orders gave up what the legend took, and
        // end before the colour frames beside them.
        if (inPatient)
            for (QWidget* beside : {static_cast<QWidget*>(fc.Frame3), static_cast<QWidget*>(fc.Frame4)})
                QVERIFY(fc.Frame2->geometry().right() < beside->x());
    }

    void legendOff() {
        gShowColorAntibiotic = false;
        threeRequests(kVisit, "ER");
        frmCommEntryOP& f = openOutPatient();
        QCOMPARE(f.controls().lblRed->text(), QString());
        // With the legend off the antibiotic marks are off too: AMOX500 in row 1 would be bold
        // otherwise.
        QVERIFY(!f.grid().flexMSEntry()->CellFontBold(1, 1));
        const int height = f.window()->height();
        f.Unload();
        gShowColorAntibiotic = true;
        // The result is not kept because f is read again below. This relies on openOutPatient
        // handing back the same form object, which is also why the earlier height had to be saved
        // first.
        openOutPatient();
        // The out-patient screen grows to show the legend at its foot.
        QVERIFY(f.window()->height() > height);
        QCOMPARE(f.controls().lblGreen->text(), QStringLiteral("- First line"));
    }

    // ---- Previous orders.

    void previousOrders() {
        threeRequests(kAdmission, "2W");
        // Gives the dosage code a text: the history shows the code in column 1 and this wording in
        // column 3.
        insert(c(), row("Build_File.tbCoDosage", {{"DosageID", "TID"}, {"Dosage", "Three times a day"}}));
        // One day before the test's today at 14:07, which the grid must show as 03/08/2026
        // 14:07:00. The quantity is 9 rather than the 21 requested, so the two cannot be mistaken
        // for each other.
        insert(c(), row("Inventory.tbInvStockcard", {{"IdNum", kAdmission},
                                                     {"ItemID", "AMOX500"},
                                                     {"TransDate", day(-1, 14, 7)},
                                                     {"RefNum", "0012001"},
                                                     {"Quantity", 9},
                                                     {"DosageID", "TID"},
                                                     {"Remarks", "Day 1"}}));
        insert(c(), row("Inventory.tbInvStockcard", {{"IdNum", kAdmission},
                                                     {"ItemID", "AMOX500"},
                                                     {"TransDate", day(-2, 9, 0)},
                                                     {"RefNum", "0011990"},
                                                     {"Quantity", 3},
                                                     {"Amount", 37.5},
                                                     {"RefNum", "CM1"},
                                                     {"DocKind", 2}}));
        frmCommEntry& f = openInPatient();
        ui::FlexGrid* p = f.controls().flexMSHPrevious;
        // The first line's item, issued once (the return is no order).
        QCOMPARE(p->Rows(), 2);
        QCOMPARE(p->TextMatrix(0, 0), QStringLiteral("Trans. Date"));
        QCOMPARE(p->TextMatrix(1, 0), QStringLiteral("03/08/2026 14:07:00"));
        QCOMPARE(p->TextMatrix(1, 1), QStringLiteral("TID"));
        QCOMPARE(p->TextMatrix(1, 2), QStringLiteral("9"));
        QCOMPARE(p->TextMatrix(1, 3), QStringLiteral("Three times a day"));
        QCOMPARE(p->TextMatrix(1, 4), QStringLiteral("Day 1"));

        // The generic line: the generic's history, with the product's name.
        f.LoadListProfile(header(f, 7), QStringLiteral("1010"), 2);
        QCOMPARE(p->Cols(), 6);
        QCOMPARE(p->TextMatrix(0, 1), QStringLiteral("Product Name"));
        QCOMPARE(p->TextMatrix(1, 1), QStringLiteral("Amoxicillin tablet"));
        // An item never issued: the headings only.
        f.LoadListProfile(header(f, 7), QStringLiteral("PNSS1L"), 3);
        QCOMPARE(p->Cols(), 5);
        // Two rows again, although nothing was found: the heading and one blank row. The row count
        // alone cannot tell an empty history from a single order, hence the check of the cell
        // below.
        QCOMPARE(p->Rows(), 2);
        QCOMPARE(p->TextMatrix(1, 0), QString());
    }

    // ---- The drug catalogue's request members.

    void pendingRequestsOfThePatientAndStation() {
        // R3 goes in first but has the latest time, so a list in order of insertion or of number
        // would fail. R4 belongs to another station and R5 to another patient; neither may be
        // listed.
        requests({request("R3", kAdmission, "2W", "PNSS1L", 2, 30),
                  request("R1", kAdmission, "2W", "AMOX500", 21, 1),
                  request("R2", kAdmission, "2W", "1010", 6, 2, true),
                  request("R4", kAdmission, "3E", "AMOX500", 1, 3),
                  request("R5", kVisit, "2W", "AMOX500", 1, 4)});
        // R6 to R8 are stored as ordinary requests and then altered one at a time, so that each
        // differs from a pending one in a known way: R6 is cancelled, R7 belongs to another
        // department, R8 has a blank status and no dosage, remarks or amount.
        insert(c(), request("R6", kAdmission, "2W", "AMOX500", 1, 5));
        c().execute(QStringLiteral(
            "UPDATE Station.tbNurseCommunicationFile SET RecordStatus = 'C' WHERE RequestNum = 'R6'"));
        insert(c(), request("R7", kAdmission, "2W", "AMOX500", 1, 6));
        c().execute(QStringLiteral(
            "UPDATE Station.tbNurseCommunicationFile SET DepartmentID = 'LB' WHERE RequestNum = 'R7'"));
        insert(c(), request("R8", kAdmission, "2W", "ASCO500", 1, 7));
        c().execute(
            QStringLiteral("UPDATE Station.tbNurseCommunicationFile SET RecordStatus = ' ', DosageID = NULL, "
                           "Remarks = NULL, "
                           "Amount = NULL WHERE RequestNum = 'R8'"));

        // Needed before gDrug is used below; this test opens no form.
        startSession();
        DrugRecord& drug = gDrug->Drug;
        // The blanks around the number are deliberate: labels and fields hand it over padded, and
        // the search has to find it all the same.
        db::Recordset rs = drug.ListPendingRequests(QStringLiteral(" 26000001 "), QStringLiteral("2W"));
        QStringList numbers;
        for (; !rs.eof(); rs.moveNext()) numbers << rs.text(QStringLiteral("RequestNumber"));
        // By time: minutes 1, 2, 7 and 30. R8 is in the list, so a blank status counts as pending.
        QCOMPARE(numbers, (QStringList{"R1", "R2", "R8", "R3"}));
        // The loop above ran to the end, so the record set must go back to its first row before
        // any field is read.
        rs.moveFirst();
        QCOMPARE(rs.text(QStringLiteral("Drug Code")), QStringLiteral("AMOX500"));
        QCOMPARE(rs.text(QStringLiteral("user")), QStringLiteral("N104"));
        QCOMPARE(rs.text(QStringLiteral("Request Date")), QStringLiteral("03/09/2026 09:01:00"));
        QCOMPARE(rs.text(QStringLiteral("barCode")), QStringLiteral("4800016110016"));
        QCOMPARE(rs.text(QStringLiteral("Doctor")), QStringLiteral("Dr. Alfredo M. Lim"));
        // A line without dosage, remarks or amount reads empty.
        rs.setPosition(2);
        const RequestRow r8 = ReadRequestRow(rs);
        QCOMPARE(r8.dosage, QString());
        QCOMPARE(r8.remarks, QString());
        QVERIFY(!r8.amount);
        QVERIFY(!r8.isGeneric);

        // Revoking closes an open line once; a cancelled line stays so.
        drug.RevokePendingRequest(QStringLiteral(" R1 "));
        drug.RevokePendingRequest(QStringLiteral("R1"));
        drug.RevokePendingRequest(QStringLiteral("R6"));
        QCOMPARE(c().scalar(QStringLiteral("SELECT RecordStatus FROM Station.tbNurseCommunicationFile WHERE "
                                           "RequestNum = 'R1'"))
                     .toString(),
                 QStringLiteral("R"));
        QCOMPARE(c().scalar(QStringLiteral("SELECT RecordStatus FROM Station.tbNurseCommunicationFile WHERE "
                                           "RequestNum = 'R6'"))
                     .toString(),
                 QStringLiteral("C"));
        // Four were pending and R1 is gone, which leaves R2, R8 and R3.
        QCOMPARE(drug.ListPendingRequests(kAdmission, QStringLiteral("2W")).recordCount(), 3);

        QVERIFY(drug.Generic.Search(1010));
        QCOMPARE(drug.Generic.GenericName, QStringLiteral("Paracetamol"));
        // A failed search leaves the fields of the last generic found in place, so a caller has to
        // test the result before using GenericName.
        QVERIFY(!drug.Generic.Search(9999));
        QCOMPARE(drug.Generic.GenericName, QStringLiteral("Paracetamol"));
    }
};

// The moc include after this has to stay below the class: the class is declared in a source file
// with Q_OBJECT, and the generated code needs its full definition.
PHARMACY_TEST_MAIN(TestRequestLoad)
#include "tst_requestload.moc"
