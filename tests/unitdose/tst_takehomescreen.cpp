// The take-home screen as a pharmacist uses it: what it shows when it
// opens, keyboard entry with its prompts, scanning, cancelling a request,
// the discount and price changes, saving and printing, and closing.  On
// SQLite and PostgreSQL, offscreen.

#include <QCheckBox>
#include <QGroupBox>
#include <QTemporaryDir>
#include <QTest>

#include "core/mdlMain.h"
#include "platform/base/VbValues.h"
#include "platform/libraries/DrugPicker.h"
#include "platform/libraries/PickListDialog.h"
#include "platform/libraries/SessionUser.h"
#include "platform/ui/Screens.h"
#include "posting/ChargeSlipPosting.h"
#include "posting/EntryShellRules.h"
#include "posting/ScanCheck.h"
#include "records/frmListDrugs.h"
#include "tests/records/ReprintCompare.h"
#include "tests/support/DbTestCase.h"
#include "tests/support/HeldFolder.h"
#include "tests/support/Rows.h"
#include "tests/unitdose/TakeHomeDriver.h"
#include "tests/unitdose/TakeHomeFixture.h"
#include "unitdose/TakeHomeLoad.h"
#include "unitdose/TakeHomePosting.h"
#include "unitdose/TakeHomeScreens.h"

using namespace testsupport;
using namespace testrows;
using namespace takehomedriver;
using takehome::frmCommEntryPres;

namespace {

constexpr quint32 kRed = 0xFF;

// The boxes of the scans: the lines' own (amlodipine, metformin), and the
// bar codes a scan test gives co-trimoxazole and the inactive ranitidine.
const QString kAmlodipineBox = QStringLiteral("4806503220512");
const QString kMetforminBox = QStringLiteral("4806503220505");
const QString kCotrimoxazoleBox = QStringLiteral("4806503220598");
const QString kRanitidineBox = QStringLiteral("4806503220581");

QString homeStatus(db::Connection& c, const QString& request) {
    return vb::Trim(
        c.scalar(QStringLiteral("SELECT RecordStatus FROM Station.tbNurseHomeMeds WHERE RequestNum = ?"),
                 {request})
            .toString());
}

// The button pressed in "CODE NOT ACCEPTED" ("": the box is not shown),
// the answer to the cancel question (0: not asked) and the message told
// after it ("": none).
void expectAnswer(Modals& modals, Messages& messages, const QString& answer, int confirm,
                  const QString& message) {
    if (!answer.isEmpty())
        modals.on(QStringLiteral("frmMessageBoxBarCode"), [answer](ui::Form& p) { click(p, answer); });
    if (confirm)
        messages.expect(takehome::kCancelQuestion, ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2,
                        ui::programTitle(), confirm);
    if (!message.isEmpty()) messages.expect(message);
}

}  // namespace

class TestTakeHomeScreen : public DbTestCase {
    Q_OBJECT

    QTemporaryDir clientReports;

    QString spool() const { return tdb->spoolFolder(); }
    QString signature() const { return QDir(clientReports.path()).filePath(QStringLiteral("DocSign.bmp")); }

    // The quantity typed into a line's Issued cell and entered.
    static void enterQuantity(frmCommEntryPres& f, int row, const QString& quantity) {
        f.grid().flexMSEntry()->setRow(row);
        f.grid().flexMSEntry()->setCol(5);
        settle();
        enter(f, quantity);
    }

    // Another workstation issues `quantity` of a take-home line through the
    // take-home save, on a connection of its own.
    void issueElsewhere(const QString& request, double quantity) {
        std::unique_ptr<db::Connection> other = anotherWorkstation(*tdb);
        mdlMain::gUser->borrow(*other);
        struct Back {
            db::Connection& session;
            ~Back() { mdlMain::gUser->borrow(session); }
        } back{c()};
        db::Recordset rs = takehome::ListPendingPrescription(QStringLiteral("26000301"), true);
        takehome::TakeHomeLines lines;
        for (const takehome::TakeHomeLine& l : takehome::LoadRequestLines(
                 mdlMain::gDrug->Drug, rs, takehome::PriceRules{}, QStringLiteral("20"), false)) {
            if (l.requestNumber != request) continue;
            lines.setLineCount(1);
            lines.line(1) = l;
            lines.line(1).issued = quantity;
            lines.line(1).amount = quantity * posting::num(l.unitPrice);
        }
        QCOMPARE(lines.lineCount(), 1);
        takehome::TakeHomeHeader h;
        h.hospitalNumber = QStringLiteral("H-26000301");
        h.admissionNumber = QStringLiteral("26000301");
        h.roomNumber = QStringLiteral("305");
        h.doctorCode = QStringLiteral("D1");
        h.employeeCode = QStringLiteral("2001");
        h.locationId = QStringLiteral("20");
        h.hostId = QStringLiteral("WS-TEST-02");
        h.shift = 1;
        h.maxReceiptEntry = 15;
        QCOMPARE(takehome::PostTakeHome(mdlMain::gDrug->Drug, lines, h, {}).slips.size(), 1);
    }

protected:
    void prepare() override { takehomefixture::load(c()); }
    void started() override {
        takehomefixture::startSession(c());
        takehomefixture::useClientReportFolder(clientReports);
        QFile::remove(signature());
        takehomefixture::clearSpool(spool());
    }

private Q_SLOTS:
    // ---- Loading.

    void opensWithThePatientAndTheLines() {
        insert(c(), stockLine({{"IdNum", "26000301"},
                               {"ItemID", "AMLO5"},
                               {"RefNum", "0000050"},
                               {"DosageID", "OD"},
                               {"Quantity", 15.0},
                               {"TransDate", day(-3, 9, 0)}}));
        frmCommEntryPres& f = open(QStringLiteral("26000301"));
        QCOMPARE(f.Caption(), QStringLiteral("Communication File Entry"));
        QStringList header;
        for (int i = 0; i <= 10; ++i) header << label(f, i);
        QCOMPARE(header, QStringList({" H-26000301", " 3E - 3rd Floor East", " Reyes, Ana Santos",
                                      " Dr. Alfredo M. Lim", " 3E (305)", " 0000120", " 905.00", " 26000301",
                                      " Maxicare Healthcare Corp.", " 64", " F"}));
        QCOMPARE(f.control<QLineEdit>(QStringLiteral("txtDocCode"))->text(), QStringLiteral("D1"));
        QCOMPARE(f.grid().flexMSEntry()->Rows(), 4);
        QCOMPARE(line(f, 1), QStringLiteral("AMLO5|Amlodipine 5 mg tablet|OD|30|30|200|255.00|Take-home"));
        QCOMPARE(line(f, 3), QStringLiteral("HYDRO|Hydrocortisone 100 mg vial|OD|2|2|10|350.00|Take-home"));
        QCOMPARE(cell(f, 1, 0), QStringLiteral("1"));
        // The fixed-charge line is red up to its last marked column.
        ui::FlexGrid* g = f.grid().flexMSEntry();
        QCOMPARE(g->CellForeColor(3, 1), ui::OleColor(kRed));
        QCOMPARE(g->CellForeColor(3, 23), ui::OleColor(kRed));
        QVERIFY(g->CellForeColor(1, 1) != ui::OleColor(kRed));
        // No senior citizen: no discount column, Cancel Request open.
        QCOMPARE(g->ColWidth(11), 0);
        QVERIFY(button(f, "cmdCancel")->isEnabled());
        QVERIFY(!f.control<QLineEdit>(QStringLiteral("txtDiscount"))->isEnabled());
        // The grid's first focus lets complete lines be saved.
        QVERIFY(button(f, "cmdSave")->isEnabled());
        QVERIFY(!f.control<QLabel>(QStringLiteral("lblVIP"))->isVisible());
        // The first focus opens the editor on the first line's code.
        QCOMPARE(focusName(), QStringLiteral("txtEntry"));
        QCOMPARE(f.grid().txtEntry()->text(), QStringLiteral("AMLO5"));
        // The previous orders of the first line's item.
        ui::FlexGrid* previous = f.control<ui::FlexGrid>(QStringLiteral("flexMSHPrevious"));
        QCOMPARE(previous->TextMatrix(0, 0), QStringLiteral("Trans. Date "));
        QCOMPARE(previous->TextMatrix(1, 0), vb::dateTimeText(day(-3, 9, 0)));
        QCOMPARE(previous->TextMatrix(1, 1), QStringLiteral("OD"));
        QCOMPARE(previous->TextMatrix(1, 2), QStringLiteral("15"));
    }

    // The Charge Slip box shows the slip the save takes, as on every charge
    // screen: the patient's take-home slip when the ward's rows already went
    // under one, else the dispensing series' next; the save goes under it
    // without a word.
    void slipNumberShown_data() {
        // reference: the slip an earlier take-home line of the patient went
        // under.
        QTest::addColumn<QString>("reference");
        QTest::addColumn<QString>("shown");
        QTest::newRow("the first take-home slip") << QString() << QStringLiteral(" 0000120");
        QTest::newRow("the patient's take-home slip")
            << QStringLiteral("0000077") << QStringLiteral(" 0000077");
    }
    void slipNumberShown() {
        QFETCH(QString, reference);
        QFETCH(QString, shown);
        if (!reference.isEmpty())
            insert(c(),
                   takehomefixture::homeMed(
                       QStringLiteral("H0"), QStringLiteral("26000301"), QStringLiteral("AMLO5"),
                       QStringLiteral("OD"), 30,
                       {{"RecordStatus", "P"}, {"ReferenceNum", reference}, {"RequestDate", day(-5, 8, 0)}}));
        mdlMain::gMaxReceiptEntry = 15;
        frmCommEntryPres& f = open(QStringLiteral("26000301"));
        QCOMPARE(label(f, 5), shown);
        Messages none;
        button(f, "cmdSave")->click();
        settle();
        VERIFY_MESSAGES(none);
        QVERIFY(!f.isLoaded());
        QCOMPARE(
            c().scalar(QStringLiteral("SELECT COUNT(DISTINCT RefNum) FROM Inventory.tbInvStockcard")).toInt(),
            1);
        QCOMPARE(c().scalar(QStringLiteral("SELECT MIN(RefNum) FROM Inventory.tbInvStockcard")).toString(),
                 shown.trimmed());
    }

    // A senior citizen, VIP, tagged under patients' medicines.
    void seniorCitizen() {
        Messages messages;
        messages.expect(QStringLiteral("This patient is tagged under patients med."), ui::vbInformation,
                        QStringLiteral("Message"));
        frmCommEntryPres& f = open(QStringLiteral("26000302"), QStringLiteral("2W"));
        VERIFY_MESSAGES(messages);
        ui::FlexGrid* g = f.grid().flexMSEntry();
        QVERIFY(g->ColWidth(11) > 0);
        QCOMPARE(f.control<QLineEdit>(QStringLiteral("txtDiscount"))->text(), QStringLiteral("20"));
        QVERIFY(f.control<QCheckBox>(QStringLiteral("chkSenior"))->isChecked());
        // Cancel Request follows the line at hand, a senior's too.
        QVERIFY(button(f, "cmdCancel")->isEnabled());
        QVERIFY(f.control<QLabel>(QStringLiteral("lblVIP"))->isVisible());
        // The discount toggles with a double-click on its column.
        QCOMPARE(cell(f, 1, 7), QStringLiteral("85.00"));
        // Both the discounted and the put-back amounts show two decimals.
        doubleClick(f, 1, 11);
        QCOMPARE(cell(f, 1, 7), QStringLiteral("68.00"));
        QCOMPARE(cell(f, 1, 14), QStringLiteral("*"));
        QCOMPARE(label(f, 6), QStringLiteral(" 68.00"));
        QVERIFY(g->CellPicture(1, 11).toImage() ==
                frmCommEntryPres::picture(takehome::DiscountMark::On).toImage());
        doubleClick(f, 1, 11);
        QCOMPARE(cell(f, 1, 7), QStringLiteral("85.00"));
        QCOMPARE(cell(f, 1, 14), QString());
    }

    // The toggle takes the workstation's senior-citizen percentage only as a
    // per cent from none to 100; options kept before the options box was
    // checked are refused in words and the line stays as it was (Val took a
    // kept -5 as a 5 % surcharge, 150 as a charge below nothing).
    void seniorPercentOfTheOptions_data() {
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("refusal");  // empty: toggled
        QTest::addColumn<QString>("amount");   // line 1 (85.00) after the double-click
        const QString refused = QStringLiteral("The senior citizen discount cannot be saved: ");
        QTest::newRow("100") << 100 << QString() << "0.00";
        QTest::newRow("0") << 0 << QString() << "85.00";
        QTest::newRow("150") << 150 << refused + "150 is more than it may be (at most 100)."
                             << "85.00";
        QTest::newRow("-5") << -5 << refused + "\"-5\" is not a figure."
                            << "85.00";
    }
    void seniorPercentOfTheOptions() {
        QFETCH(int, option);
        QFETCH(QString, refusal);
        QFETCH(QString, amount);
        mdlMain::gSCDiscount = qint16(option);
        Messages messages;
        messages.expect(QStringLiteral("This patient is tagged under patients med."), ui::vbInformation,
                        QStringLiteral("Message"));
        frmCommEntryPres& f = open(QStringLiteral("26000302"), QStringLiteral("2W"));
        if (!refusal.isEmpty()) messages.expect(refusal, ui::vbExclamation, ui::programTitle());
        doubleClick(f, 1, 11);
        VERIFY_MESSAGES(messages);
        QCOMPARE(cell(f, 1, 7), amount);
        QCOMPARE(cell(f, 1, 14), refusal.isEmpty() ? QStringLiteral("*") : QString());
        QCOMPARE(label(f, 6), QLatin1Char(' ') + amount);
    }

    // Antibiotics in their class's colour and items Medicare does not cover
    // on a tinted background, with the colour legend.
    void marks() {
        insert(c(), {row(QStringLiteral("Inventory.tbPharmaColorCoding"), {{"RED", "Restricted"},
                                                                           {"BLUE", "Second line"},
                                                                           {"GREEN", "First line"},
                                                                           {"ORANGE", "Watch"}}),
                     takehomefixture::homeMed(QStringLiteral("H9"), QStringLiteral("26000301"),
                                              QStringLiteral("COTRI"), QStringLiteral("BID"), 14,
                                              {{"RequestDate", day(0, 9, 0)}})});
        mdlMain::gShowColorAntibiotic = true;
        frmCommEntryPres& f = open(QStringLiteral("26000301"));
        ui::FlexGrid* g = f.grid().flexMSEntry();
        QVERIFY(f.control<QGroupBox>(QStringLiteral("Frame4"))->isVisible());
        QCOMPARE(f.control<QLabel>(QStringLiteral("lblGreen"))->text(), QStringLiteral("- First line"));
        QCOMPARE(g->CellForeColor(4, 1), ui::OleColor(0xC000));
        QVERIFY(g->CellFontBold(4, 2));
        QVERIFY(!g->CellFontBold(1, 1));
        QCOMPARE(g->CellBackColor(4, 19), ui::OleColor(0xC0E0FF));
        QVERIFY(g->CellBackColor(1, 1) != ui::OleColor(0xC0E0FF));

        // The antibiotic's line given another item takes that item's look:
        // no class, no colour.
        insert(c(), {takehomefixture::medicine(QStringLiteral("LORA10"), QStringLiteral("Loratadine"),
                                               QStringLiteral("10 mg tablet"), QVariant()),
                     takehomefixture::stocked(QStringLiteral("LORA10"), 7.5, 100)});
        Modals modals;
        modals.on(QStringLiteral("frmListDrugs"), regularPharmacy);
        g->setRow(4);
        g->setCol(1);
        settle();
        f.grid().txtEntry()->setFocus();
        enter(f, QStringLiteral("LORA10"));
        VERIFY_MODALS(modals);
        QCOMPARE(cell(f, 4, 1), QStringLiteral("LORA10"));
        QCOMPARE(g->CellForeColor(4, 1), g->palette().color(QPalette::Text));
        QVERIFY(!g->CellFontBold(4, 2));
    }

    // ---- Keyboard entry.

    // A line is entered code, dosage, quantity: the code looked up (the
    // pharmacy asked first; an item's code in any letter case is taken
    // without the drug list), the dosage found, the quantity asked about
    // when more than is left for refill; then the next line's code.
    void keyboardEntry() {
        frmCommEntryPres& f = open(QStringLiteral("26000301"));
        Modals modals;
        modals.on(QStringLiteral("frmListDrugs"), regularPharmacy);
        Messages messages;
        messages.expect(takehome::RefillQuestion(30), ui::vbYesNo + ui::vbQuestion, takehome::kRefillTitle,
                        ui::vbYes);
        enter(f, QStringLiteral("amlo5"));
        QCOMPARE(f.grid().Col(), 3);
        enter(f, QStringLiteral("tid"));
        QCOMPARE(cell(f, 1, 3), QStringLiteral("TID"));
        QCOMPARE(f.grid().Col(), 5);
        enter(f, QStringLiteral("40"));
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        QCOMPARE(line(f, 1), QStringLiteral("AMLO5|Amlodipine 5 mg tablet|TID|30|40|200|340.00|Take-home"));
        QCOMPARE(label(f, 6), QStringLiteral(" 990.00"));
        QCOMPARE(f.grid().Row(), 2);
        QCOMPARE(f.grid().Col(), 1);
        QCOMPARE(focusName(), QStringLiteral("txtEntry"));
        QVERIFY(button(f, "cmdSave")->isEnabled());
    }

    // Without bar-code checking a line's code is an item's code (any
    // letter case) or its box's bar code, taken at once, or a name looked
    // for in the drug list.
    void codeNameOrBarCode_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("list");
        QTest::newRow("an item's code") << "amlo5" << false;
        QTest::newRow("a bar code") << "4806503220512" << false;
        QTest::newRow("a name") << "Amlod" << true;
    }
    void codeNameOrBarCode() {
        QFETCH(QString, typed);
        QFETCH(bool, list);
        frmCommEntryPres& f = open(QStringLiteral("26000301"));
        Modals modals;
        modals.on(QStringLiteral("frmListDrugs"), regularPharmacy);
        if (list) modals.on(QStringLiteral("frmDrugList"), firstListedItem);
        enter(f, typed);
        VERIFY_MODALS(modals);
        QCOMPARE(cell(f, 1, 1), QStringLiteral("AMLO5"));
        QCOMPARE(f.grid().Col(), 3);
    }

    // The quantity's prompts and what each answer leaves.
    void quantityPrompts_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refill");       // answer to the refill question: "", "yes", "no"
        QTest::addColumn<QString>("stockAnswer");  // picture clicked on the stock prompt, "" none shown
        QTest::addColumn<QString>("largeAnswer");  // on the large-line prompt, "" none shown
        QTest::addColumn<QString>("issued");       // column 5 afterwards
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("choice");  // column 23
        QTest::addColumn<QString>("editor");  // the editor's text when it stays, "" when it moved on
        QTest::newRow("zero is refused") << 1 << "0"
                                         << ""
                                         << ""
                                         << ""
                                         << "30"
                                         << "255.00"
                                         << ""
                                         << "0";
        QTest::newRow("refill no") << 1 << "31"
                                   << "no"
                                   << ""
                                   << ""
                                   << "30"
                                   << "255.00"
                                   << ""
                                   << "0";
        QTest::newRow("just what is left") << 1 << "30"
                                           << ""
                                           << ""
                                           << ""
                                           << "30"
                                           << "255.00"
                                           << ""
                                           << "";
        QTest::newRow("beyond the stock, proceed") << 2 << "55"
                                                   << ""
                                                   << "imgProceed(0)"
                                                   << ""
                                                   << "55"
                                                   << "275.00"
                                                   << "Proceed With Transaction"
                                                   << "";
        QTest::newRow("beyond the stock, cancel") << 2 << "55"
                                                  << ""
                                                  << "imgCancel(0)"
                                                  << ""
                                                  << "60"
                                                  << "300.00"
                                                  << "Cancel"
                                                  << "55";
        QTest::newRow("large line, no") << 3 << "40"
                                        << "yes"
                                        << "imgProceed(0)"
                                        << "imgNo(0)"
                                        << "2"
                                        << "350.00"
                                        << "Proceed With Transaction"
                                        << "40";
        QTest::newRow("large line, yes") << 1 << "101"
                                         << "yes"
                                         << ""
                                         << "imgYes(0)"
                                         << "101"
                                         << "858.50"
                                         << ""
                                         << "";
        QTest::newRow("fixed charge, a fraction") << 3 << "2.5"
                                                  << "yes"
                                                  << ""
                                                  << ""
                                                  << "2.5"
                                                  << "437.50"
                                                  << ""
                                                  << "";
    }
    void quantityPrompts() {
        QFETCH(int, row);
        QFETCH(QString, typed);
        QFETCH(QString, refill);
        QFETCH(QString, stockAnswer);
        QFETCH(QString, largeAnswer);
        QFETCH(QString, issued);
        QFETCH(QString, amount);
        QFETCH(QString, choice);
        QFETCH(QString, editor);
        frmCommEntryPres& f = open(QStringLiteral("26000301"));
        f.grid().flexMSEntry()->setRow(row);
        f.grid().flexMSEntry()->setCol(5);
        settle();
        Messages messages;
        Modals modals;
        if (typed == QLatin1String("0"))
            messages.expect(takehome::kZeroNotAllowed, ui::vbInformation, QStringLiteral("MESSAGE"));
        if (!refill.isEmpty())
            messages.expect(takehome::RefillQuestion(row == 1 ? 30 : 2), ui::vbYesNo + ui::vbQuestion,
                            takehome::kRefillTitle, refill == QLatin1String("yes") ? ui::vbYes : ui::vbNo);
        if (!stockAnswer.isEmpty())
            modals.on(QStringLiteral("frmOverStock"), [stockAnswer](ui::Form& p) { click(p, stockAnswer); });
        if (!largeAnswer.isEmpty())
            modals.on(QStringLiteral("frmOverQty"), [largeAnswer](ui::Form& p) { click(p, largeAnswer); });
        enter(f, typed);
        VERIFY_MESSAGES(messages);
        VERIFY_MODALS(modals);
        QCOMPARE(cell(f, row, 5), issued);
        QCOMPARE(cell(f, row, 7), amount);
        QCOMPARE(cell(f, row, 23), choice);
        if (editor.isEmpty()) {
            QCOMPARE(f.grid().Row(), row + 1 <= 3 ? row + 1 : row);
            QCOMPARE(f.grid().Col(), 1);
        } else {
            QCOMPARE(f.grid().Row(), row);
            QCOMPARE(focusName(), QStringLiteral("txtEntry"));
            QCOMPARE(f.grid().txtEntry()->text(), editor);
        }
    }

    // A code already on another line, an inactive drug and an unknown code
    // keep the editor with what was typed.
    void lookUpRefusals_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("another line's item") << "METF500" << takehome::kDuplicate;
        QTest::newRow("inactive") << "40002" << takehome::kInactive;
    }
    void lookUpRefusals() {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        frmCommEntryPres& f = open(QStringLiteral("26000301"));
        Modals modals;
        modals.on(QStringLiteral("frmListDrugs"), regularPharmacy);
        // A code of digits, or an item's code, is searched at once.
        Messages messages;
        messages.expect(message);
        enter(f, typed);
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        QCOMPARE(cell(f, 1, 1), QStringLiteral("AMLO5"));
        QCOMPARE(f.grid().Col(), 1);
        QCOMPARE(focusName(), QStringLiteral("txtEntry"));
        QCOMPARE(f.grid().txtEntry()->text(), typed);
    }

    // The price of a line changed by a double-click on its amount; a
    // cancelled line's price does not change.
    void priceChange() {
        mdlMain::gAllowPriceChange = true;
        frmCommEntryPres& f = open(QStringLiteral("26000301"));
        Modals modals;
        modals.on(QStringLiteral("frmPriceInOut"), [](ui::Form& p) {
            typeInto(p, QStringLiteral("txtNewPrice"), QStringLiteral("9"));
            pressKey(p, QStringLiteral("txtNewPrice"), Qt::Key_Return);
            pressKey(p, QStringLiteral("txtTotalAmount"), Qt::Key_Return);
        });
        doubleClick(f, 1, 7);
        VERIFY_MODALS(modals);
        QCOMPARE(cell(f, 1, 7), QStringLiteral("270.00"));
        QCOMPARE(cell(f, 1, 21), QStringLiteral("9.00"));
        QCOMPARE(cell(f, 1, 9), QStringLiteral("9.00"));
    }

    // ---- Cancel Request.
    void cancelRequest_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("yes") << int(ui::vbYes);
        QTest::newRow("no") << int(ui::vbNo);
    }
    void cancelRequest() {
        QFETCH(int, answer);
        frmCommEntryPres& f = open(QStringLiteral("26000301"));
        f.grid().flexMSEntry()->setRow(2);
        settle();
        Messages messages;
        messages.expect(takehome::kCancelQuestion, ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2,
                        ui::programTitle(), answer);
        button(f, "cmdCancel")->click();
        settle();
        VERIFY_MESSAGES(messages);
        if (answer == ui::vbNo) {
            QCOMPARE(homeStatus(c(), QStringLiteral("H2")), QString());
            QCOMPARE(cell(f, 2, 5), QStringLiteral("60"));
            return;
        }
        QCOMPARE(homeStatus(c(), QStringLiteral("H2")), QStringLiteral("C"));
        QCOMPARE(line(f, 2),
                 QStringLiteral("METF500|Metformin 500 mg tablet|CANCELLED|XXX|XXX|XXX|XXX|CANCELLED"));
        QCOMPARE(label(f, 6), QStringLiteral(" 605.00"));
        QVERIFY(!button(f, "cmdCancel")->isEnabled());
        // The editor never opens on it.
        f.grid().flexMSEntry()->setCol(1);
        press(Qt::Key_Return);
        QVERIFY(!f.grid().txtEntry()->isVisible());
    }

    // Another workstation issued or cancelled the line first: Cancel
    // Request says what became of it, cancels nothing, and lists what is
    // left, the other lines as the pharmacist left them.
    void cancelRequestTakenElsewhere_data() {
        QTest::addColumn<bool>("issued");
        QTest::newRow("issued elsewhere") << true;
        QTest::newRow("cancelled elsewhere") << false;
    }
    void cancelRequestTakenElsewhere() {
        QFETCH(bool, issued);
        frmCommEntryPres& f = open(QStringLiteral("26000301"));
        enterQuantity(f, 1, QStringLiteral("25"));
        const QString first = line(f, 1), third = line(f, 3);
        if (issued) {
            issueElsewhere(QStringLiteral("H2"), 60);
        } else {
            c().execute(
                QStringLiteral("UPDATE Station.tbNurseHomeMeds SET RecordStatus = 'C', StatusBy = "
                               "'2001' WHERE RequestNum = 'H2'"));
        }
        f.grid().flexMSEntry()->setRow(2);
        settle();
        Messages messages;
        messages.expect(takehome::kCancelQuestion, ui::vbYes)
            .expect(
                issued ? QStringLiteral("Take-home medicine H2 was already issued under charge slip 0000120.")
                       : QStringLiteral("Take-home medicine H2 was already cancelled."),
                ui::vbExclamation, QStringLiteral("Message"));
        button(f, "cmdCancel")->click();
        settle();
        VERIFY_MESSAGES(messages);
        QCOMPARE(homeStatus(c(), QStringLiteral("H2")), issued ? QStringLiteral("P") : QStringLiteral("C"));
        QCOMPARE(
            c().scalar(QStringLiteral("SELECT StatusBy FROM Station.tbNurseHomeMeds WHERE RequestNum = 'H2'"))
                .toString(),
            QStringLiteral("2001"));
        QCOMPARE(f.lines().lineCount(), 2);
        QCOMPARE(line(f, 1), first);
        QCOMPARE(line(f, 2), third);
        QCOMPARE(cell(f, 2, 0), QStringLiteral("2"));
        QCOMPARE(label(f, 6), QLatin1Char(' ') + f.lines().TotalCharges());
    }

    // The pharmacist has set each line's quantity, and is typing one more,
    // when another workstation issues the first line in full, or a part of
    // it.  The refused save loses none of it: the other lines stand as
    // they were, the first is gone or shows what is left of it, and the
    // editor still holds the typed quantity over its line.  Saved again,
    // the lines go out as the pharmacist set them.
    void overtakenSaveKeepsWhatWasTyped_data() {
        QTest::addColumn<double>("issuedElsewhere");
        QTest::newRow("issued in full elsewhere") << 30.0;
        QTest::newRow("issued in part elsewhere") << 10.0;
    }
    void overtakenSaveKeepsWhatWasTyped() {
        QFETCH(double, issuedElsewhere);
        const bool inFull = issuedElsewhere == 30.0;
        frmCommEntryPres& f = open(QStringLiteral("26000301"));
        enterQuantity(f, 1, QStringLiteral("25"));
        enterQuantity(f, 2, QStringLiteral("40"));
        enterQuantity(f, 3, QStringLiteral("1"));
        const QString second = line(f, 2), third = line(f, 3);
        QCOMPARE(second, QStringLiteral("METF500|Metformin 500 mg tablet|BID|60|40|50|200.00|Take-home"));
        f.grid().flexMSEntry()->setRow(2);
        f.grid().flexMSEntry()->setCol(5);
        settle();
        QLineEdit* editor = f.grid().txtEntry();
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("45"));
        settle();

        QCOMPARE(label(f, 5), QStringLiteral(" 0000120"));
        issueElsewhere(QStringLiteral("H1"), issuedElsewhere);
        Messages messages;
        messages.expect(QStringLiteral("Take-home medicine H1 was already issued under charge slip 0000120."),
                        ui::vbExclamation, QStringLiteral("Message"));
        button(f, "cmdSave")->click();
        settle();
        VERIFY_MESSAGES(messages);
        QVERIFY(f.isLoaded());
        // The slip the next save takes: the patient's take-home slip, which
        // the lines issued elsewhere went under.
        QCOMPARE(label(f, 5), QStringLiteral(" 0000120"));
        QCOMPARE(c().scalar(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvStockcard")).toInt(), 1);

        const int at = inFull ? 1 : 2;
        QCOMPARE(f.lines().lineCount(), inFull ? 2 : 3);
        if (!inFull)
            QCOMPARE(line(f, 1),
                     QStringLiteral("AMLO5|Amlodipine 5 mg tablet|OD|20|20|190|170.00|Take-home"));
        QCOMPARE(line(f, at), second);
        QCOMPARE(line(f, at + 1), third);
        QCOMPARE(cell(f, at + 1, 0), QString::number(at + 1));
        QCOMPARE(f.grid().Row(), at);
        QCOMPARE(f.grid().Col(), 5);
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->text(), QStringLiteral("45"));

        editor->setFocus();
        settle();
        press(Qt::Key_Return);
        QCOMPARE(cell(f, at, 5), QStringLiteral("45"));
        button(f, "cmdSave")->click();
        settle();
        VERIFY_MESSAGES(messages);
        QVERIFY(!f.isLoaded());
        const auto issued = [&](const QString& request) {
            return c()
                .scalar(QStringLiteral("SELECT SUM(Quantity) FROM Inventory.tbInvStockcard WHERE "
                                       "RequestNum = ?"),
                        {request})
                .toDouble();
        };
        QCOMPARE(issued(QStringLiteral("H1")), 30.0);
        QCOMPARE(issued(QStringLiteral("H2")), 45.0);
        QCOMPARE(issued(QStringLiteral("H3")), 1.0);
    }

    // ---- Scanning.

    // Each line's box scanned in turn: a matching code (or a line without
    // one) is accepted and ticked, and the editor waits on the next line.
    void scanning() {
        mdlMain::gCheckBarCode = true;
        frmCommEntryPres& f = open(QStringLiteral("26000301"));
        ui::FlexGrid* g = f.grid().flexMSEntry();
        const QImage unchecked = frmCommEntryPres::picture(takehome::ScanMark::Unchecked).toImage();
        const QImage checked = frmCommEntryPres::picture(takehome::ScanMark::Checked).toImage();
        for (int r = 1; r <= 3; ++r) {
            QCOMPARE(cell(f, r, 27), QStringLiteral("0"));
            QCOMPARE(g->CellPicture(r, 0).toImage(), unchecked);
        }
        QCOMPARE(focusName(), QStringLiteral("txtEntry"));
        QCOMPARE(f.grid().txtEntry()->text(), QStringLiteral("AMLO5"));
        Modals modals;
        for (int i = 0; i < 3; ++i) modals.on(QStringLiteral("frmListDrugs"), regularPharmacy);
        // The first scan on the freshly opened screen checks line 1, where
        // the editor waits: accepted and ticked like every later one.
        QCOMPARE(f.scanRow(), 1);
        enter(f, QStringLiteral("4806503220512"));
        QCOMPARE(cell(f, 1, 27), QStringLiteral("1"));
        QCOMPARE(g->CellPicture(1, 0).toImage(), checked);
        QCOMPARE(f.grid().Row(), 2);
        QCOMPARE(f.grid().txtEntry()->text(), QStringLiteral("METF500"));
        QVERIFY(button(f, "cmdSave")->isEnabled() == false);
        enter(f, QStringLiteral("4806503220505"));
        QCOMPARE(cell(f, 2, 27), QStringLiteral("1"));
        QCOMPARE(g->CellPicture(2, 0).toImage(), checked);
        QCOMPARE(f.grid().Row(), 3);
        // A line whose item has no bar code on file takes a box of no
        // item, never another item's: amlodipine's box is refused.
        modals.on(QStringLiteral("frmListDrugs"), regularPharmacy);
        modals.on(QStringLiteral("frmMessageBoxBarCode"), [](ui::Form& p) { click(p, "cmdRetry"); });
        enter(f, QStringLiteral("4806503220512"));
        QCOMPARE(cell(f, 3, 27), QStringLiteral("0"));
        QCOMPARE(f.grid().Row(), 3);
        QCOMPARE(f.grid().txtEntry()->text(), QStringLiteral("HYDRO"));
        enter(f, QStringLiteral("99"));
        VERIFY_MODALS(modals);
        QCOMPARE(cell(f, 3, 27), QStringLiteral("1"));
        QCOMPARE(g->CellPicture(3, 0).toImage(), checked);
        QCOMPARE(f.grid().Row(), 3);
        // The codes stay as requested.
        QCOMPARE(cell(f, 1, 1), QStringLiteral("AMLO5"));
        QVERIFY(f.CanSave());
    }

    // Line 2 (metformin) scanned: its own box, or another item's, with each
    // answer of "CODE NOT ACCEPTED" (scan again, cancel the request or not,
    // change the request to the scanned item); a change that cannot be
    // made is told and leaves the line unticked, waiting for a new scan.
    void scanRefused_data() {
        QTest::addColumn<QString>("scan");
        QTest::addColumn<QString>("answer");   // button of the refusal box; "": not shown
        QTest::addColumn<int>("confirm");      // answer to the cancel question
        QTest::addColumn<QString>("message");  // told after a change
        QTest::addColumn<QString>("state");    // column 27 of line 2 afterwards
        QTest::addColumn<QString>("code");     // column 1 of line 2 afterwards
        QTest::addColumn<int>("rowAfter");
        const QString metformin = QStringLiteral("METF500");
        QTest::newRow("its own box") << kMetforminBox << "" << 0 << ""
                                     << "1" << metformin << 3;
        QTest::newRow("another item's box: retry") << kCotrimoxazoleBox << "cmdRetry" << 0 << ""
                                                   << "0" << metformin << 2;
        QTest::newRow("another item's box: cancel, yes")
            << kCotrimoxazoleBox << "cmdCancel" << int(ui::vbYes) << ""
            << "1" << metformin << 3;
        QTest::newRow("another item's box: cancel, no")
            << kCotrimoxazoleBox << "cmdCancel" << int(ui::vbNo) << ""
            << "0" << metformin << 2;
        QTest::newRow("another item's box: change request") << kCotrimoxazoleBox << "cmdChange" << 0 << ""
                                                            << "1"
                                                            << "COTRI" << 3;
        QTest::newRow("an item's code: change request") << "cotri"
                                                        << "cmdChange" << 0 << ""
                                                        << "1"
                                                        << "COTRI" << 3;
        QTest::newRow("an unknown code: cancel, yes") << "4800000000000"
                                                      << "cmdCancel" << int(ui::vbYes) << ""
                                                      << "1" << metformin << 3;
        QTest::newRow("an unknown code: change request")
            << "4800000000000"
            << "cmdChange" << 0 << posting::ScanNotOnFileMessage(QStringLiteral("4800000000000")) << "0"
            << metformin << 2;
        QTest::newRow("an inactive item's box: change request")
            << kRanitidineBox << "cmdChange" << 0 << takehome::kInactive << "0" << metformin << 2;
        QTest::newRow("another line's item: change request")
            << kAmlodipineBox << "cmdChange" << 0 << takehome::kDuplicate << "0" << metformin << 2;
    }
    void scanRefused() {
        QFETCH(QString, scan);
        QFETCH(QString, answer);
        QFETCH(int, confirm);
        QFETCH(QString, message);
        QFETCH(QString, state);
        QFETCH(QString, code);
        QFETCH(int, rowAfter);
        c().execute(QStringLiteral("UPDATE Inventory.tbInvMaster SET Barcode = ? WHERE ItemID = 'COTRI'"),
                    {kCotrimoxazoleBox});
        c().execute(QStringLiteral("UPDATE Inventory.tbInvMaster SET Barcode = ? WHERE ItemID = '40002'"),
                    {kRanitidineBox});
        mdlMain::gCheckBarCode = true;
        frmCommEntryPres& f = open(QStringLiteral("26000301"));
        f.grid().flexMSEntry()->setRow(2);
        settle();
        QCOMPARE(f.scanRow(), 2);
        Modals modals;
        modals.on(QStringLiteral("frmListDrugs"), regularPharmacy);
        Messages messages;
        expectAnswer(modals, messages, answer, confirm, message);
        enter(f, scan);
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        QCOMPARE(cell(f, 2, 27), state);
        QCOMPARE(cell(f, 2, 1), code);
        QCOMPARE(f.grid().Row(), rowAfter);
        // Ticked only when accepted (its own box, a change made, the request
        // cancelled); marked wrong when it is to be scanned again.
        const bool wrong = state == QLatin1String("0");
        QCOMPARE(f.grid().flexMSEntry()->CellPicture(2, 0).toImage(),
                 frmCommEntryPres::picture(wrong ? takehome::ScanMark::Wrong : takehome::ScanMark::Checked)
                     .toImage());
        if (wrong) QCOMPARE(f.grid().txtEntry()->text(), QStringLiteral("METF500"));
        if (answer == QLatin1String("cmdCancel"))
            QCOMPARE(homeStatus(c(), QStringLiteral("H2")),
                     confirm == ui::vbYes ? QStringLiteral("C") : QString());
        if (code == QLatin1String("COTRI"))
            QCOMPARE(line(f, 2),
                     QStringLiteral("COTRI|Co-trimoxazole 800/160 mg tablet|BID|60|60|80|570.00|Take-home"));
        else if (answer != QLatin1String("cmdCancel") || confirm != ui::vbYes)
            QCOMPARE(line(f, 2),
                     QStringLiteral("METF500|Metformin 500 mg tablet|BID|60|60|50|300.00|Take-home"));
        // Whatever was decided, the next scan goes to the code of the line
        // at hand: the editor waits there with the focus.
        QCOMPARE(f.grid().Col(), 1);
        QVERIFY(f.grid().txtEntry()->isVisible());
        QCOMPARE(focusName(), QStringLiteral("txtEntry"));
        QCOMPARE(f.grid().txtEntry()->text(), cell(f, rowAfter, 1));
        // A line is ticked only as it was accepted: Save waits while the
        // line at hand is not.
        if (rowAfter == 2) QVERIFY(!button(f, "cmdSave")->isEnabled());
    }

    // Cancel Request while scanning settles the line as the scan's own
    // Cancel Request does: ticked, and the scan goes on to the next line's
    // code; from then on the walk passes over the cancelled line.
    void cancelRequestWhileScanning() {
        mdlMain::gCheckBarCode = true;
        frmCommEntryPres& f = open(QStringLiteral("26000301"));
        ui::FlexGrid* g = f.grid().flexMSEntry();
        const QImage checked = frmCommEntryPres::picture(takehome::ScanMark::Checked).toImage();
        g->setRow(2);
        settle();
        Messages messages;
        messages.expect(takehome::kCancelQuestion, ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2,
                        ui::programTitle(), ui::vbYes);
        button(f, "cmdCancel")->click();
        settle();
        VERIFY_MESSAGES(messages);
        QCOMPARE(homeStatus(c(), QStringLiteral("H2")), QStringLiteral("C"));
        QCOMPARE(cell(f, 2, 27), QStringLiteral("1"));
        QCOMPARE(g->CellPicture(2, 0).toImage(), checked);
        QCOMPARE(f.grid().Row(), 3);
        QCOMPARE(f.grid().Col(), 1);
        QCOMPARE(f.scanRow(), 3);
        QVERIFY(f.grid().txtEntry()->isVisible());
        QCOMPARE(focusName(), QStringLiteral("txtEntry"));
        QCOMPARE(f.grid().txtEntry()->text(), QStringLiteral("HYDRO"));

        // Line 1's box: ticked, and the scan passes over line 2.
        g->setRow(1);
        settle();
        QCOMPARE(f.scanRow(), 1);
        Modals modals;
        modals.on(QStringLiteral("frmListDrugs"), regularPharmacy);
        enter(f, kAmlodipineBox);
        VERIFY_MODALS(modals);
        QCOMPARE(cell(f, 1, 27), QStringLiteral("1"));
        QCOMPARE(f.grid().Row(), 3);
        QCOMPARE(f.scanRow(), 3);
        QCOMPARE(f.grid().txtEntry()->text(), QStringLiteral("HYDRO"));
        // Nothing was asked of the cancelled line, which still counts for
        // nothing.
        QCOMPARE(line(f, 2),
                 QStringLiteral("METF500|Metformin 500 mg tablet|CANCELLED|XXX|XXX|XXX|XXX|CANCELLED"));
    }

    // Line 3 (hydrocortisone), whose item has no bar code on file, once
    // lines 1 and 2 were scanned with their boxes, through each input and
    // each answer of "CODE NOT ACCEPTED" to Print/Save: its own code, a box
    // of no item or its own item picked (by name, or by its generic where
    // the hospital works by generic) is taken; another item's code, box or
    // pick is a wrong box.  What is posted for its request, and the slip
    // and (for its own item) the prescription that name it.  "pick:X:name":
    // the name typed, Enter, and X chosen in the list.
    void scanCodeless_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("byGeneric");
        QTest::addColumn<QString>("answer");   // button of the refusal box; "": not shown
        QTest::addColumn<int>("confirm");      // answer to the cancel question
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("code");     // column 1 of line 3 afterwards
        QTest::addColumn<QString>("state");    // column 27
        QTest::addColumn<QString>("posted");   // for line 3's request; "-": the save stays disabled
        QTest::addColumn<QString>("name");     // the item's name on the slip
        const QString hydro = QStringLiteral("HYDRO");
        const QString cotri = QStringLiteral("COTRI");
        QTest::newRow("its own code") << "hydro" << false << "" << 0 << "" << hydro << "1"
                                      << "HYDRO 2"
                                      << "Hydrocortisone";
        QTest::newRow("a box of no item") << "4800000000000" << false << "" << 0 << "" << hydro << "1"
                                          << "HYDRO 2"
                                          << "Hydrocortisone";
        QTest::newRow("its own item picked") << "pick:HYDRO:Hyd" << false << "" << 0 << "" << hydro << "1"
                                             << "HYDRO 2"
                                             << "Hydrocortisone";
        QTest::newRow("by generic: its generic picked") << "pick:G7:Hyd" << true << "" << 0 << "" << hydro
                                                        << "1"
                                                        << "HYDRO 2"
                                                        << "Hydrocortisone";
        QTest::newRow("another item's code: retry") << "cotri"
                                                    << false << "cmdRetry" << 0 << "" << hydro << "0"
                                                    << "-"
                                                    << "";
        QTest::newRow("another item's code: cancel, yes") << "cotri" << false << "cmdCancel" << int(ui::vbYes)
                                                          << "" << hydro << "1"
                                                          << ""
                                                          << "";
        QTest::newRow("another item's code: cancel, no") << "cotri" << false << "cmdCancel" << int(ui::vbNo)
                                                         << "" << hydro << "0"
                                                         << "-"
                                                         << "";
        QTest::newRow("another item's code: change") << "cotri" << false << "cmdChange" << 0 << "" << cotri
                                                     << "1"
                                                     << "COTRI 2"
                                                     << "Co-trimoxazole";
        QTest::newRow("another item's box: change") << kCotrimoxazoleBox << false << "cmdChange" << 0 << ""
                                                    << cotri << "1"
                                                    << "COTRI 2"
                                                    << "Co-trimoxazole";
        QTest::newRow("another item picked: change") << "pick:COTRI:Co" << false << "cmdChange" << 0 << ""
                                                     << cotri << "1"
                                                     << "COTRI 2"
                                                     << "Co-trimoxazole";
        QTest::newRow("another line's item: change") << kAmlodipineBox << false << "cmdChange" << 0
                                                     << takehome::kDuplicate << hydro << "0"
                                                     << "-"
                                                     << "";
    }
    void scanCodeless() {
        QFETCH(QString, input);
        QFETCH(bool, byGeneric);
        QFETCH(QString, answer);
        QFETCH(int, confirm);
        QFETCH(QString, message);
        QFETCH(QString, code);
        QFETCH(QString, state);
        QFETCH(QString, posted);
        QFETCH(QString, name);
        c().execute(QStringLiteral("UPDATE Inventory.tbInvMaster SET Barcode = ? WHERE ItemID = 'COTRI'"),
                    {kCotrimoxazoleBox});
        insert(c(), row(QStringLiteral("Inventory.tbInvGeneric"),
                        {{"GenericID", "G7"}, {"GenericName", "Hydrocortisone"}}));
        c().execute(QStringLiteral("UPDATE Inventory.tbInvMaster SET GenericID = 'G7' WHERE ItemID = 'HYDRO'"));
        if (byGeneric) {
            mdlMain::gByGeneric = true;
            mdlMain::gListDrugs = std::make_unique<DrugPicker>(DrugPicker::Mode::ByGeneric);
            mdlMain::gListDrugs->InitConnection(c().connectionString());
        }
        mdlMain::gCheckBarCode = true;
        frmCommEntryPres& f = open(QStringLiteral("26000301"));
        Modals modals;
        for (int i = 0; i < 3; ++i) modals.on(QStringLiteral("frmListDrugs"), regularPharmacy);
        const QStringList pick =
            input.startsWith(QLatin1String("pick:")) ? input.mid(5).split(QLatin1Char(':')) : QStringList();
        if (!pick.isEmpty())
            modals.on(QStringLiteral("frmDrugList"), [code = pick.first()](ui::Form& list) {
                static_cast<PickListDialog&>(list).Chosen = code;
                list.Unload();
            });
        Messages messages;
        expectAnswer(modals, messages, answer, confirm, message);
        enter(f, kAmlodipineBox);
        enter(f, kMetforminBox);
        QCOMPARE(f.grid().Row(), 3);
        enter(f, pick.isEmpty() ? input : pick.at(1));
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        QCOMPARE(cell(f, 3, 1), code);
        QCOMPARE(cell(f, 3, 27), state);
        QCOMPARE(homeStatus(c(), QStringLiteral("H3")),
                 answer == QLatin1String("cmdCancel") && confirm == ui::vbYes ? QStringLiteral("C") : QString());
        if (posted == QLatin1String("-")) {
            // Not ticked: the save waits, and nothing is posted.
            QVERIFY(!button(f, "cmdSave")->isEnabled());
            QCOMPARE(c().scalar(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvStockcard")).toInt(), 0);
            return;
        }
        button(f, "cmdPinrtPresSave")->click();
        settle();
        VERIFY_MESSAGES(messages);
        QVERIFY(!f.isLoaded());
        QStringList expected{QStringLiteral("AMLO5 30"), QStringLiteral("METF500 60")};
        if (!posted.isEmpty()) expected << posted;
        QStringList lines;
        db::Recordset rs = c().query(
            QStringLiteral("SELECT ItemID, Quantity FROM Inventory.tbInvStockcard ORDER BY StockCardID"));
        for (; !rs.eof(); rs.moveNext())
            lines << QStringLiteral("%1 %2").arg(vb::Trim(rs.text(QStringLiteral("ItemID"))),
                                                 vb::CStr(rs.number(QStringLiteral("Quantity"))));
        QCOMPARE(lines, expected);
        if (posted.isEmpty()) return;
        QCOMPARE(homeStatus(c(), QStringLiteral("H3")), QStringLiteral("P"));
        const QStringList texts = takehomefixture::printed(spool());
        QCOMPARE(texts.size(), 4);
        QVERIFY2(texts.first().contains(name), qPrintable(texts.first()));
        // The prescription names what was issued on the line.
        QVERIFY2(texts.last().contains(name), qPrintable(texts.last()));
    }

    // Another item's box on the metformin line, answered Change Request:
    // the save posts the scanned item for that request, never the one
    // requested; a change refused first (an unknown box) posts nothing
    // until the line was scanned again.
    void changedRequestIsPosted() {
        c().execute(QStringLiteral("UPDATE Inventory.tbInvMaster SET Barcode = ? WHERE ItemID = 'COTRI'"),
                    {kCotrimoxazoleBox});
        mdlMain::gCheckBarCode = true;
        frmCommEntryPres& f = open(QStringLiteral("26000301"));
        Modals modals;
        for (int i = 0; i < 4; ++i) modals.on(QStringLiteral("frmListDrugs"), regularPharmacy);
        const auto change = [](ui::Form& p) { click(p, "cmdChange"); };
        modals.on(QStringLiteral("frmMessageBoxBarCode"), change);
        modals.on(QStringLiteral("frmMessageBoxBarCode"), change);
        Messages messages;
        messages.expect(posting::ScanNotOnFileMessage(QStringLiteral("4800000000000")));
        enter(f, kAmlodipineBox);
        enter(f, QStringLiteral("4800000000000"));
        QCOMPARE(cell(f, 2, 27), QStringLiteral("0"));
        QVERIFY(!button(f, "cmdSave")->isEnabled());
        enter(f, kCotrimoxazoleBox);
        enter(f, QStringLiteral("99"));
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        QCOMPARE(cell(f, 2, 27), QStringLiteral("1"));
        QCOMPARE(cell(f, 3, 27), QStringLiteral("1"));
        button(f, "cmdSave")->click();
        settle();
        QVERIFY(!f.isLoaded());
        // Every line posted, by item: the metformin request went out as
        // co-trimoxazole, and no metformin left.
        db::Recordset rs = c().query(
            QStringLiteral("SELECT ItemID, Quantity, Amount FROM Inventory.tbInvStockcard ORDER BY ItemID"));
        QStringList posted;
        for (; !rs.eof(); rs.moveNext())
            posted << QStringLiteral("%1 %2 %3")
                          .arg(vb::Trim(rs.text(QStringLiteral("ItemID"))),
                               vb::CStr(rs.number(QStringLiteral("Quantity"))),
                               vb::Format(rs.number(QStringLiteral("Amount")), QStringLiteral("0.00")));
        QCOMPARE(posted, QStringList({"AMLO5 30 255.00", "COTRI 60 570.00", "HYDRO 2 350.00"}));
        QCOMPARE(homeStatus(c(), QStringLiteral("H2")), QStringLiteral("P"));
    }

    // Print/Save after Change Request: the slip and the prescription name
    // the item issued for the metformin request (co-trimoxazole, 60), never
    // the metformin requested; the other sheets are as requested.
    void changedRequestIsPrescribed() {
        c().execute(QStringLiteral("UPDATE Inventory.tbInvMaster SET Barcode = ? WHERE ItemID = 'COTRI'"),
                    {kCotrimoxazoleBox});
        mdlMain::gCheckBarCode = true;
        frmCommEntryPres& f = open(QStringLiteral("26000301"));
        Modals modals;
        for (int i = 0; i < 3; ++i) modals.on(QStringLiteral("frmListDrugs"), regularPharmacy);
        modals.on(QStringLiteral("frmMessageBoxBarCode"), [](ui::Form& p) { click(p, "cmdChange"); });
        enter(f, kAmlodipineBox);
        enter(f, kCotrimoxazoleBox);
        enter(f, QStringLiteral("HYDRO"));
        VERIFY_MODALS(modals);
        QCOMPARE(cell(f, 2, 1), QStringLiteral("COTRI"));
        button(f, "cmdPinrtPresSave")->click();
        settle();
        QVERIFY(!f.isLoaded());
        const QStringList texts = takehomefixture::printed(spool());
        QCOMPARE(texts.size(), 4);
        QVERIFY2(texts.first().contains(QStringLiteral("Co-trimoxazole 800/160 mg tablet")),
                 qPrintable(texts.first()));
        QVERIFY2(!texts.first().contains(QStringLiteral("Metformin")), qPrintable(texts.first()));
        const QStringList sheets = texts.mid(1);
        for (const QString& sheet : sheets)
            QVERIFY2(!sheet.contains(QStringLiteral("Metformin")), qPrintable(sheet));
        QVERIFY2(sheets.at(0).contains(QStringLiteral("Amlodipine")) &&
                     sheets.at(0).contains(QStringLiteral("#30")),
                 qPrintable(sheets.at(0)));
        QVERIFY2(sheets.at(1).contains(QStringLiteral("Co-trimoxazole")) &&
                     sheets.at(1).contains(QStringLiteral("#60")),
                 qPrintable(sheets.at(1)));
        QVERIFY2(sheets.at(1).contains(QStringLiteral("BID")), qPrintable(sheets.at(1)));
        QVERIFY2(sheets.at(2).contains(QStringLiteral("Hydrocortisone")) &&
                     sheets.at(2).contains(QStringLiteral("#2")),
                 qPrintable(sheets.at(2)));
    }

    // ---- Saving and printing.

    // Print/Save: the slips, each printed as its pass is posted, then one
    // prescription sheet per medicine with the doctor's signature; the
    // screen closes and the main window will reload its list.
    void printSave_data() {
        QTest::addColumn<int>("maxLines");
        QTest::addColumn<QString>("station");
        QTest::addColumn<QStringList>("slips");
        QTest::addColumn<QString>("stationShown");
        QTest::addColumn<QStringList>("asReprinted");  // the fields the reprint reads the same
        QTest::newRow("one slip") << 15 << "3E" << QStringList{"0000120"} << "3E - 3rd Floor East"
                                  << QStringList{"Station:", "Issued by:", "Room:"};
        // The requesting station is not kept with the posted lines: the
        // reprint names the patient's own.
        QTest::newRow("two slips, intensive care")
            << 2 << "ICU" << QStringList{"0000120", "0000121"} << "Intensive Care Unit"
            << QStringList{"Issued by:", "Room:"};
    }
    void printSave() {
        Messages messages;
        QFETCH(int, maxLines);
        QFETCH(QString, station);
        QFETCH(QStringList, slips);
        QFETCH(QString, stationShown);
        QFETCH(QStringList, asReprinted);
        mdlMain::gMaxReceiptEntry = qint16(maxLines);
        frmCommEntryPres& f = open(QStringLiteral("26000301"), station);
        f.CancelledForm = true;
        button(f, "cmdPinrtPresSave")->click();
        settle();
        QVERIFY(!f.isLoaded());
        QVERIFY(!f.CancelledForm);
        QCOMPARE(homeStatus(c(), QStringLiteral("H3")), QStringLiteral("P"));
        const QStringList pdfs = spooledPdfs(spool());
        QCOMPARE(pdfs.size(), slips.size() + 3);
        const QStringList texts = takehomefixture::printed(spool());
        for (int i = 0; i < slips.size(); ++i) {
            const QString& slip = texts.at(i);
            for (const QString& wanted :
                 {QStringLiteral("CHARGE SLIP"), QStringLiteral("No. ") + slips.at(i),
                  QStringLiteral("Reyes, Ana Santos"), QStringLiteral("Adm. No.: 26000301"), stationShown,
                  QStringLiteral("Issued by: N104"), QStringLiteral("Maxicare"),
                  QStringLiteral("CF - printed")})
                QVERIFY2(slip.contains(wanted), qPrintable(wanted + QStringLiteral(" in:\n") + slip));
        }
        QVERIFY(texts.at(0).contains(QStringLiteral("Amlodipine 5 mg tablet")));
        QVERIFY(texts.at(slips.size() - 1).contains(QStringLiteral("Hydrocortisone 100 mg vial")));
        for (int i = slips.size(); i < texts.size(); ++i) {
            // Each prescription's print job is named by the patient and
            // numbered among the save's sheets.
            QCOMPARE(pdfTitle(QDir(spool()).filePath(pdfs.at(i))),
                     QStringLiteral("Prescription 26000301 (%1 of %2)")
                         .arg(i - slips.size() + 1)
                         .arg(texts.size() - slips.size()));
            QVERIFY(texts.at(i).contains(QStringLiteral("Dr. Alfredo M. Lim")));
            QVERIFY(texts.at(i).contains(QStringLiteral("Reyes, Ana Santos")));
            QCOMPARE(pdfPictures(QDir(spool()).filePath(pdfs.at(i))), 1);
        }
        QVERIFY(texts.at(slips.size()).contains(QStringLiteral("Amlodipine")));
        QVERIFY(texts.at(slips.size()).contains(QStringLiteral("#30")));
        QVERIFY(QFile::exists(signature()));
        // Each slip's reprint names the same nurse, from the posted lines.
        for (int i = 0; i < slips.size(); ++i)
            QCOMPARE(reprintDiffers(spool(), true, QStringLiteral("26000301"), slips.at(i), texts.at(i),
                                    testrows::slipAmounts(c(), slips.at(i), QStringLiteral("26000301")),
                                    asReprinted),
                     QString());
    }

    // A doctor without a signature on file prints none, not the signature
    // an earlier print left.
    void prescriptionWithoutSignature() {
        QFile old(signature());
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(takehomefixture::signatureBytes(qRgb(200, 0, 0)));
        old.close();
        frmCommEntryPres& f = open(QStringLiteral("26000301"));
        f.control<QLineEdit>(QStringLiteral("txtDocCode"))->setText(QStringLiteral("D2"));
        button(f, "cmdPrintPrescription")->click();
        settle();
        QVERIFY(!QFile::exists(signature()));
        const QStringList pdfs = spooledPdfs(spool());
        QCOMPARE(pdfs.size(), 3);
        for (const QString& pdf : pdfs) QCOMPARE(pdfPictures(QDir(spool()).filePath(pdf)), 0);
        QVERIFY(takehomefixture::printed(spool()).first().contains(QStringLiteral("Dr. Cristina Yap")));
        // Nothing was posted by printing the prescription alone.
        QCOMPARE(c().scalar(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvStockcard")).toInt(), 0);
        QVERIFY(!f.CancelledForm);
    }

    // Keys with the cell editor open on the first line's code: a letter
    // with Alt that no button has types nothing into the cell, and
    // Print/Save's key (P&rint/Save: Print Prescription has the P) prints
    // and saves as a click does.
    void accessKeysFromTheCellEditor() {
        frmCommEntryPres& f = open(QStringLiteral("26000301"));
        QCOMPARE(button(f, "cmdPinrtPresSave")->text(), QStringLiteral("P&rint/Save"));
        QCOMPARE(focusName(), QStringLiteral("txtEntry"));
        for (Qt::Key stray : {Qt::Key_I, Qt::Key_G, Qt::Key_4}) {
            QTest::keyClick(QApplication::focusWidget(), stray, Qt::AltModifier);
            settle();
        }
        QCOMPARE(f.grid().txtEntry()->text(), QStringLiteral("AMLO5"));
        QCOMPARE(focusName(), QStringLiteral("txtEntry"));
        QVERIFY(spooledPdfs(spool()).isEmpty());
        Messages messages;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier);
        settle();
        VERIFY_MESSAGES(messages);
        QVERIFY(!f.isLoaded());
        QCOMPARE(homeStatus(c(), QStringLiteral("H3")), QStringLiteral("P"));
        QCOMPARE(takehomefixture::printed(spool()).first().contains(QStringLiteral("CHARGE SLIP")), true);
    }

    // A plain Save posts and closes; its refusals write nothing and keep the
    // screen open.
    void saveRefusals_data() {
        QTest::addColumn<QString>("setUp");
        QTest::addColumn<QString>("message");
        QTest::newRow("no doctor") << "doctor" << takehome::kAddDoctor;
        QTest::newRow("invalid password") << "validation" << takehome::kInvalidPassword;
        QTest::newRow("large amounts, no") << "large" << takehome::kLargeAmounts;
        QTest::newRow("no stock") << "stock"
                                  << QStringLiteral(
                                         "Metformin 500 mg tablet ==> Stock is not available to "
                                         "fill Prescription. Please enter quantity not greater "
                                         "than the stock onhand.");
        QTest::newRow("inactive drug") << "inactive" << takehome::InactiveLineMessage(2);
    }
    void saveRefusals() {
        QFETCH(QString, setUp);
        QFETCH(QString, message);
        Modals modals;
        Messages messages;
        if (setUp == QLatin1String("validation")) {
            mdlMain::gHasValidation = true;
            modals.on(QStringLiteral("frmDeletePassword"),
                      [](ui::Form& p) { p.Unload(ui::vbFormControlMenu); });
        }
        if (setUp == QLatin1String("stock")) {
            mdlMain::gAllowZeroOnHand = true;
            c().execute(
                QStringLiteral("UPDATE Inventory.tbInvent SET StockOnHand = 40 WHERE ItemID = 'METF500'"));
        }
        if (setUp == QLatin1String("large"))
            c().execute(
                QStringLiteral("UPDATE Inventory.tbInvent SET FixedCharge = 2600 WHERE ItemID = 'HYDRO'"));
        frmCommEntryPres& f = open(QStringLiteral("26000301"));
        if (setUp == QLatin1String("doctor")) f.control<QLineEdit>(QStringLiteral("txtDocCode"))->clear();
        if (setUp == QLatin1String("inactive"))
            c().execute(
                QStringLiteral("UPDATE Inventory.tbInvMaster SET Status = 1 WHERE ItemID = 'METF500'"));
        messages.expect(message, ui::vbNo);
        f.cmdSave_Click();
        settle();
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        QVERIFY(f.isLoaded());
        QCOMPARE(c().scalar(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvStockcard")).toInt(), 0);
    }

    void saveCloses() {
        Messages messages;
        frmCommEntryPres& f = open(QStringLiteral("26000301"));
        f.cmdSave_Click();
        settle();
        QVERIFY(!f.isLoaded());
        QVERIFY(!f.CancelledForm);
        QCOMPARE(c().scalar(QStringLiteral(
                                "SELECT COUNT(*) FROM Inventory.tbInvStockcard WHERE RefNum = '0000120'"))
                     .toInt(),
                 3);
        // A plain save prints nothing.
        QVERIFY(spooledPdfs(spool()).isEmpty());
        VERIFY_MESSAGES(messages);
    }

    // Another program holds the data folder, stopped in its save (in its
    // COMMIT, or in its writes with the next charge slip claimed), as the
    // pharmacist saves: one wait and one box, and the slip label says that
    // the number is taken at the save, never 0000120, which that program may
    // be taking.
    // Nothing is posted; once the folder is free the save posts under
    // 0000120 and closes the screen.
    void aHeldFolderCostsOneWaitAndOneBox_data() {
        QTest::addColumn<bool>("inItsWrites");
        QTest::newRow("in its COMMIT") << false;
        QTest::newRow("in its writes, the slip taken") << true;
    }
    void aHeldFolderCostsOneWaitAndOneBox() {
        if (tdb->settings().backend != db::Backend::SQLite) QSKIP("programs on a SQLite data folder");
        QFETCH(bool, inItsWrites);
        frmCommEntryPres& f = open(QStringLiteral("26000301"));
        QCOMPARE(label(f, 5), QStringLiteral(" 0000120"));
        const HeldFolder::Pressed pressed = HeldFolder::pressWhileHeld(
            *tdb, HeldFolder::command(0, button(f, "cmdSave")), inItsWrites ? kClaimNextNumber : QString(),
            {QStringLiteral("DispensingChargeSlip")});
        QVERIFY2(pressed.oneWaitOneBox(), qPrintable(pressed.report()));
        QVERIFY(f.isLoaded());
        QCOMPARE(label(f, 5), QLatin1Char(' ') + posting::kNumberAtNextSave);
        QCOMPARE(c().scalar(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvStockcard")).toInt(), 0);
        // (Save waits for the grid to enable it again, as after any failed
        // save of this screen.)
        Messages none;
        f.cmdSave_Click();
        settle();
        VERIFY_MESSAGES(none);
        QVERIFY(!f.isLoaded());
        QCOMPARE(c().scalar(QStringLiteral(
                                "SELECT COUNT(*) FROM Inventory.tbInvStockcard WHERE RefNum = '0000120'"))
                     .toInt(),
                 3);
    }

    // A refused Print/Save prints no slip, yet prints the prescription and
    // closes the screen.
    void refusedPrintSave() {
        mdlMain::gHasValidation = true;
        Modals modals;
        modals.on(QStringLiteral("frmDeletePassword"), [](ui::Form& p) { p.Unload(ui::vbFormControlMenu); });
        Messages messages;
        messages.expect(takehome::kInvalidPassword, ui::vbInformation, QStringLiteral("MESSAGE"));
        // The lines were not saved: closing asks.
        messages.expect(posting::kUnsavedEntryPrompt, ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2,
                        ui::programTitle(), ui::vbYes);
        frmCommEntryPres& f = open(QStringLiteral("26000301"));
        button(f, "cmdPinrtPresSave")->click();
        settle();
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        QVERIFY(!f.isLoaded());
        const QStringList texts = takehomefixture::printed(spool());
        QCOMPARE(texts.size(), 3);
        for (const QString& t : texts) QVERIFY(!t.contains(QStringLiteral("CHARGE SLIP")));
        QCOMPARE(c().scalar(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvStockcard")).toInt(), 0);
    }

    // ---- Closing.

    // Exit asks about an unsaved entry (No keeps the screen) and comes back
    // cancelled; opened by name, as the main window's take-home lists do.
    void exitFromTheMainWindow() {
        takehome::registerScreens();
        Modals modals;
        modals.on(QStringLiteral("frmCommEntryPres"), [this](ui::Form& form) {
            frmCommEntryPres& f = screenOf(form);
            QCOMPARE(label(f, 7), QStringLiteral(" 26000301"));
            QCOMPARE(label(f, 4), QStringLiteral(" ICU (305)"));
            Messages messages;
            messages.expect(posting::kUnsavedEntryPrompt, ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2,
                            ui::programTitle(), ui::vbNo);
            messages.expect(posting::kUnsavedEntryPrompt, ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2,
                            ui::programTitle(), ui::vbYes);
            press(Qt::Key_Escape);
            QVERIFY(f.isLoaded());
            button(f, "cmdClose")->click();
            settle();
            VERIFY_MESSAGES(messages);
        });
        const QVariantMap result =
            ui::openScreen(QStringLiteral("frmCommEntryPres"),
                           {{QStringLiteral("isHomeMed"), true},
                            {QStringLiteral("RequestedStationID"), QStringLiteral("ICU")},
                            {QStringLiteral("PatientID"), QStringLiteral("26000301")}});
        VERIFY_MODALS(modals);
        QCOMPARE(result.value(QStringLiteral("CancelledForm")).toBool(), true);
        QVERIFY(!frmCommEntryPres::instance().isLoaded());
    }

    // The blank line the screen opens on loses nothing: closing asks
    // nothing, though the screen's rule would let the grid be saved (with
    // lines on it, closing asks: exitFromTheMainWindow).
    void closingABlankGridAsksNothing() {
        frmCommEntryPres& f = open(QStringLiteral("26009999"));
        QVERIFY(f.CanSave());
        Messages none;
        QVERIFY(f.Unload());
        VERIFY_MESSAGES(none);
    }

    // A patient without open lines (or one not admitted) opens on one blank
    // line; it counts as one to save, saving it posts nothing, and the
    // screen then closes without asking about the empty line.
    void nothingToDispense() {
        Messages messages;
        frmCommEntryPres& f = open(QStringLiteral("26009999"));
        QCOMPARE(f.grid().flexMSEntry()->Rows(), 2);
        f.control<QLineEdit>(QStringLiteral("txtDocCode"))->setText(QStringLiteral("D1"));
        QCOMPARE(label(f, 7), QString());
        QVERIFY(f.CanSave());
        f.cmdSave_Click();
        settle();
        VERIFY_MESSAGES(messages);
        QVERIFY(!f.isLoaded());
        QCOMPARE(c().scalar(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvStockcard")).toInt(), 0);
    }

    // Nothing left to post: every line issued by another workstation (the
    // refused Print/Save leaves no line), one issued elsewhere and the
    // others cancelled after the refused Print/Save, or every line
    // cancelled, with bar-code checking off and on.  Save, Print/Save and
    // Cancel Request stand disabled (entering the grid does not enable
    // them), nothing is posted or printed, and Exit closes without asking
    // about an unsaved entry.
    void nothingLeftToPost_data() {
        QTest::addColumn<QStringList>("issuedElsewhere");  // the requests, each in full
        QTest::addColumn<bool>("barCode");
        QTest::newRow("every line issued elsewhere") << QStringList{"H1", "H2", "H3"} << false;
        QTest::newRow("one issued elsewhere, the others cancelled") << QStringList{"H1"} << false;
        QTest::newRow("every line cancelled") << QStringList{} << false;
        QTest::newRow("every line cancelled, bar codes checked") << QStringList{} << true;
    }
    void nothingLeftToPost() {
        QFETCH(QStringList, issuedElsewhere);
        QFETCH(bool, barCode);
        mdlMain::gCheckBarCode = barCode;
        const QMap<QString, double> requested{{"H1", 30}, {"H2", 60}, {"H3", 2}};
        frmCommEntryPres& f = open(QStringLiteral("26000301"));
        QCOMPARE(f.lines().lineCount(), 3);
        QVERIFY(button(f, "cmdPinrtPresSave")->isEnabled());
        Messages messages;
        for (const QString& request : issuedElsewhere) issueElsewhere(request, requested.value(request));
        if (!issuedElsewhere.isEmpty()) {
            messages.expect(
                QStringLiteral("Take-home medicine H1 was already issued under charge slip 0000120."),
                ui::vbExclamation, QStringLiteral("Message"));
            button(f, "cmdPinrtPresSave")->click();
            settle();
            VERIFY_MESSAGES(messages);
            QVERIFY(f.isLoaded());
        }
        const int posted =
            c().scalar(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvStockcard")).toInt();
        if (issuedElsewhere.size() == 3) {
            QCOMPARE(f.lines().lineCount(), 1);
            QVERIFY(f.lines().BlankRow(1));
        } else {
            // The lines left are cancelled.
            for (int row = 1; row <= f.lines().lineCount(); ++row) {
                f.grid().flexMSEntry()->setRow(row);
                settle();
                messages.expect(takehome::kCancelQuestion, ui::vbYes);
                button(f, "cmdCancel")->click();
                settle();
            }
            VERIFY_MESSAGES(messages);
        }
        f.grid().flexMSEntry()->setFocus();
        f.grid().flexMSEntry()->setRow(1);
        f.grid().flexMSEntry()->setCol(5);
        settle();
        for (const char* name : {"cmdSave", "cmdPinrtPresSave", "cmdCancel"})
            QVERIFY2(!button(f, name)->isEnabled(), name);
        button(f, "cmdClose")->click();
        settle();
        VERIFY_MESSAGES(messages);
        QVERIFY(!f.isLoaded());
        QVERIFY(f.CancelledForm);
        QVERIFY(spooledPdfs(spool()).isEmpty());
        QCOMPARE(c().scalar(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvStockcard")).toInt(), posted);
    }
};

PHARMACY_TEST_MAIN(TestTakeHomeScreen)
#include "tst_takehomescreen.moc"
