// Saving a manual charge on both screens as a pharmacist does: the checks
// that refuse a save (nothing written), the posting passes of at most
// gMaxReceiptEntry lines under slips of their own, the stock-card lines with
// their approver, direct-transaction mark and logged stock answer, a person
// charged without a visit, lines a save cannot post, the printed slips and
// the posted-medicines lists that show what was saved.

#include <QCheckBox>
#include <QDir>
#include <QTest>

#include "posting/ChargeSlipPosting.h"

#include "core/frmShift.h"
#include "core/mdlMain.h"
#include "posting/ChargeSlipPosting.h"
#include "posting/EntryDiscount.h"
#include "posting/SaveChecks.h"
#include "records/frmListPosted.h"
#include "records/frmListPostedOP.h"
#include "tests/posting/ChargeSaveFixture.h"
#include "tests/support/DbTestCase.h"
#include "tests/support/HeldFolder.h"
#include "tests/support/Printouts.h"

using namespace testsupport;
using namespace chargesave;
using namespace mdlMain;

namespace {

const QString kHospital = QStringLiteral("San Isidro General Hospital");

// A complete line put on the screen as the look-ups and the commit leave
// it: the item's name, stock and price, a dosage, the quantity and its
// amount.
struct Item {
    QString code;
    QString description;
    double stock;
    double price;
};
const Item kItems[] = {
    {kShort, QStringLiteral("Cefalexin 500 mg"), 10, 20},
    {kAmox, QStringLiteral("Amoxicillin 500 mg"), 100, 12.5},
    {kPlenty, QStringLiteral("Ascorbic acid 500 mg"), 500, 12.5},
    {kGenericItem, QStringLiteral("Cotrimoxazole 500 mg"), 60, 12.5},
    {kDear, QStringLiteral("Meropenem 1 g"), 50, 1666.67},
    {kDearEven, QStringLiteral("Imipenem 500 mg vial"), 50, 2500},
    {kSaline, QStringLiteral("Sodium chloride 1 L"), 200, 12.5},
};

void putLine(posting::ManualChargeForm& f, int row, const Item& item, double quantity) {
    posting::ChargeLine& l = f.entryLines().line(row);
    l.code = item.code;
    l.description = item.description;
    l.dosage = QStringLiteral("OD");
    l.stock = item.stock;
    l.unitPrice = item.price;
    l.quantity = quantity;
    l.amount = posting::CommittedAmount(quantity, item.price, posting::Figure());
    l.grossAmount = l.amount;
    f.grid().refresh();
}

// The PDFs printed so far, by name (the report file's name first).
QStringList printed(const QString& spool) {
    return spooledPdfs(spool);
}
QString textOf(const QString& spool, const QString& file) {
    return pdfText(QDir(spool).filePath(file)).simplified();
}

}  // namespace

class TestChargeSave : public DbTestCase {
    Q_OBJECT

    void prepare() override {
        fill(tdb->owner());
        addItems(tdb->owner());
    }
    void started() override {
        gMaxReceiptEntry = 15;
        gHospitalName = kHospital;
        gHospitalAddress = QStringLiteral("1180 Rizal Avenue, Sta. Cruz, Manila");
        frmShift::instance().Shift = 2;
        QDir spool(tdb->spoolFolder());
        for (const QString& file : spooledPdfs(tdb->spoolFolder())) spool.remove(file);
    }

    QString spool() { return tdb->spoolFolder(); }
    QString stored(const QString& sql, const db::Params& params = {}) {
        const QVariant v = c().scalar(sql, params);
        return v.isNull() ? QStringLiteral("<null>") : v.toString();
    }

private Q_SLOTS:
    // ---- The checks: each refuses with its message, writes nothing and
    // leaves the lines for the pharmacist to put right.

    void refusals_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("printSave");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("title");  // empty: the program's title
        QTest::addColumn<QString>("focus");  // the control that has the focus afterwards ("" any)
        const QString zero = posting::kZeroValues;
        const QString incomplete = QStringLiteral("Entries has incomplete information.  Please check.");
        for (const QString& screen : {QStringLiteral("OP"), QStringLiteral("IP")}) {
            for (bool printSave : {false, true}) {
                const QString name =
                    screen + (printSave ? QStringLiteral(" Print/Save: ") : QStringLiteral(" Save: "));
                QTest::newRow(qPrintable(name + QStringLiteral("zero quantity")))
                    << screen << printSave << "zero quantity" << zero << int(ui::vbCritical) << "WARNING"
                    << "";
                QTest::newRow(qPrintable(name + QStringLiteral("no amount")))
                    << screen << printSave << "no amount" << zero << int(ui::vbCritical) << "WARNING"
                    << "";
                QTest::newRow(qPrintable(name + QStringLiteral("no dosage on any line")))
                    << screen << printSave << "no dosage" << incomplete << int(ui::vbExclamation) << ""
                    << "";
                QTest::newRow(qPrintable(name + QStringLiteral("the supervisor does not approve")))
                    << screen << printSave << "validation" << QStringLiteral("Invalid Password.")
                    << int(ui::vbInformation) << "MESSAGE"
                    << "";
            }
            QTest::newRow(qPrintable(screen + QStringLiteral(" Print/Save: no doctor")))
                << screen << true << "no doctor" << QStringLiteral("pls add requesting doctor..")
                << int(ui::vbInformation) << "Message"
                << "txtDocCode";
        }
        QTest::newRow("OP Save: type A ticked, not applied")
            << "OP" << false << "type A"
            << QStringLiteral(
                   "Please make sure than the discount rate was applied to the entries.  You can do "
                   "this by clicking the APPLY button.  Do you wish to save your entries now?")
            << int(ui::vbYesNo + ui::vbCritical) << ""
            << "cmdApplyA";
    }
    void refusals() {
        QFETCH(QString, screen);
        QFETCH(bool, printSave);
        QFETCH(QString, fault);
        QFETCH(QString, message);
        QFETCH(int, style);
        QFETCH(QString, title);
        QFETCH(QString, focus);
        posting::ManualChargeForm& f = screenOf(c(), screen);
        putLine(f, 1, kItems[0], 2);
        putLine(f, 2, kItems[1], 3);
        posting::ChargeLine& second = f.entryLines().line(2);
        Modals modals;
        if (fault == QLatin1String("zero quantity")) {
            second.quantity = 0;
        } else if (fault == QLatin1String("no amount")) {
            second.amount.reset();
        } else if (fault == QLatin1String("no dosage")) {
            f.entryLines().line(1).dosage.clear();
            second.dosage.clear();
        } else if (fault == QLatin1String("validation")) {
            gHasValidation = true;
            modals.on(QStringLiteral("frmDeletePassword"), supervisor(false));
        } else if (fault == QLatin1String("no doctor")) {
            f.control<QLineEdit>(QStringLiteral("txtDocCode"))->clear();
        } else if (fault == QLatin1String("type A")) {
            static_cast<frmEntryOP&>(f).controls().discount->controls().chkTypeA->setChecked(true);
        }
        f.grid().refresh();
        Messages m;
        m.expect(message, style, title.isEmpty() ? ui::programTitle() : title, ui::vbNo);
        printSave ? f.cmdPrintSave_Click() : f.cmdSave_Click();
        settle();
        VERIFY_MESSAGES(m);
        VERIFY_MODALS(modals);
        QCOMPARE(stockCardRows(c()), 0);
        QCOMPARE(slipCounter(c()), qint64(12345));
        QVERIFY(spooledPdfs(spool()).isEmpty());
        // The lines stay as they were, and either button may run again.
        QCOMPARE(f.entryLines().line(1).code, kShort);
        QCOMPARE(cell(f, 2, 1), kAmox);
        QVERIFY(!f.isSaveDone && !f.isPrintSaveDone && !f.isFromPrintSave);
        QCOMPARE(f.control<QLabel>(screen == QLatin1String("OP") ? QStringLiteral("lblChargeSlip")
                                                                 : QStringLiteral("lblPatInfo(5)"))
                     ->text()
                     .trimmed(),
                 QStringLiteral("0012345"));
        if (!focus.isEmpty()) QCOMPARE(focused(f)->objectName(), focus);
    }

    // Print/Save after a refusal runs again once the line is put right.
    void printSaveAgainAfterARefusal() {
        frmEntry& f = inPatientScreen(c());
        putLine(f, 1, kItems[0], 2);
        f.entryLines().line(1).dosage.clear();
        Messages m;
        m.expect(QStringLiteral("Entries has incomplete information.  Please check."));
        f.cmdPrintSave_Click();
        VERIFY_MESSAGES(m);
        f.entryLines().line(1).dosage = QStringLiteral("TID");
        f.cmdPrintSave_Click();
        VERIFY_MESSAGES(m);
        QCOMPARE(postedLines(c()), QStringList{QStringLiteral("0012345 ") + kShort});
        QVERIFY(f.isPrintSaveDone);
        QCOMPARE(spooledPdfs(spool()).size(), 1);
    }

    // ---- Slips.

    // Seven lines with five lines a slip: two slips, each numbered, posted
    // and printed by a pass of its own; then the screen is emptied.
    void sevenLinesTwoSlips_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("report");
        QTest::newRow("out-patient") << "OP"
                                     << "OPDChargeSlip";
        QTest::newRow("in-patient") << "IP"
                                    << "ChargeSlip";
    }
    void sevenLinesTwoSlips() {
        QFETCH(QString, screen);
        QFETCH(QString, report);
        gMaxReceiptEntry = 5;
        posting::ManualChargeForm& f = screenOf(c(), screen);
        for (int i = 0; i < 7; ++i) putLine(f, i + 1, kItems[i], 1);
        Messages none;
        f.cmdPrintSave_Click();
        settle();
        VERIFY_MESSAGES(none);
        QStringList expected;
        for (int i = 0; i < 7; ++i)
            expected << (i < 5 ? QStringLiteral("0012345 ") : QStringLiteral("0012346 ")) + kItems[i].code;
        QCOMPARE(postedLines(c()), expected);
        QCOMPARE(slipCounter(c()), qint64(12347));
        const QStringList pdfs = printed(spool());
        QCOMPARE(pdfs.size(), 2);
        for (const QString& pdf : pdfs) QVERIFY2(pdf.startsWith(report + QLatin1Char('.')), qPrintable(pdf));
        QString first = textOf(spool(), pdfs.at(0)), second = textOf(spool(), pdfs.at(1));
        if (!first.contains(QLatin1String("No. 0012345"))) std::swap(first, second);
        QVERIFY2(first.contains(QLatin1String("No. 0012345")), qPrintable(first));
        // The in-patient slip is titled as such under the hospital's name.
        if (screen == QLatin1String("IP"))
            QVERIFY2(first.contains(QLatin1String("CHARGE SLIP No. 0012345")), qPrintable(first));
        QVERIFY2(first.contains(QLatin1String("Imipenem")) == false, qPrintable(first));
        QVERIFY2(first.contains(QLatin1String("TOTAL AMOUNT 1,724.17")), qPrintable(first));
        QVERIFY2(second.contains(QLatin1String("No. 0012346")), qPrintable(second));
        QVERIFY2(second.contains(QLatin1String("TOTAL AMOUNT 2,512.50")), qPrintable(second));
        // Emptied and closed for entry until the next patient.
        QVERIFY(f.entryLines().line(1).code.isEmpty());
        QVERIFY(!f.grid().flexMSEntry()->isEnabled());
        QVERIFY(f.isSaveDone && f.isPrintSaveDone);
    }

    // Another workstation took the number the screen showed: the slip goes
    // under the next one, the label shows it and the pharmacist is told.
    void numberTakenMeanwhile() {
        posting::ManualChargeForm& f = screenOf(c(), QStringLiteral("OP"));
        putLine(f, 1, kItems[0], 1);
        c().execute(
            QStringLiteral("UPDATE Inventory.tbPharmaCounter SET CounterValue = CounterValue + 1 "
                           "WHERE CounterName = 'DispensingChargeSlip'"));
        Messages told;
        told.expect(posting::ChangedSlipNumberMessage(QStringLiteral("0012345"), QStringLiteral("0012346")),
                    ui::vbInformation, QStringLiteral("Message"));
        f.cmdSave_Click();
        settle();
        VERIFY_MESSAGES(told);
        QCOMPARE(postedLines(c()), QStringList{QStringLiteral("0012346 ") + kItems[0].code});
    }

    // ---- The stock-card line and what the save amends on it.

    void stockCardLine_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("client");
        QTest::addColumn<bool>("validation");
        QTest::addColumn<bool>("direct");
        QTest::addColumn<QString>("verifyId");
        QTest::addColumn<QString>("directMark");
        QTest::newRow("OP") << "OP"
                            << "" << false << false << ""
                            << "<null>";
        QTest::newRow("IP") << "IP"
                            << "" << false << false << "<null>"
                            << "<null>";
        QTest::newRow("OP approved") << "OP"
                                     << "" << true << false << "2001"
                                     << "<null>";
        QTest::newRow("IP approved") << "IP"
                                     << "" << true << false << "2001"
                                     << "<null>";
        QTest::newRow("OP NQBTZ, direct") << "OP"
                                          << "NQBTZ" << false << true << ""
                                          << "1";
        QTest::newRow("IP NQBTZ, not direct") << "IP"
                                              << "NQBTZ" << false << false << "<null>"
                                              << "0";
    }
    void stockCardLine() {
        QFETCH(QString, screen);
        QFETCH(QString, client);
        QFETCH(bool, validation);
        QFETCH(bool, direct);
        gClientName = client;
        gHasValidation = validation;
        const bool out = screen == QLatin1String("OP");
        posting::ManualChargeForm& f = screenOf(c(), screen);
        lookUpCell(f, 1, 1, kShort);
        lookUpCell(f, 1, 3, QStringLiteral("TID"));
        commitCell(f, 1, 7, QStringLiteral("after meals"));
        Modals modals;
        modals.on(QStringLiteral("frmOverStock"), overStock(QStringLiteral("proceed")));
        commitCell(f, 1, 4, QStringLiteral("11"));
        f.control<QCheckBox>(QStringLiteral("chkDirectTransaction"))->setChecked(direct);
        if (validation) modals.on(QStringLiteral("frmDeletePassword"), supervisor(true));
        Messages none;
        QTest::mouseClick(f.shell().cmdSave, Qt::LeftButton);
        settle();
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(none);

        const QString patient = out ? kVisitOpen : kAdmOpen;
        const auto column = [this](const char* name) {
            return stored(QStringLiteral("SELECT %1 FROM Inventory.tbInvStockcard").arg(QLatin1String(name)));
        };
        QCOMPARE(stockCardRows(c()), 1);
        QCOMPARE(column("HospNum"), QStringLiteral("H-") + patient);
        QCOMPARE(column("IdNum"), patient);
        QCOMPARE(column("ItemID"), kShort);
        QCOMPARE(column("RefNum"), QStringLiteral("0012345"));
        QCOMPARE(c().scalar(QStringLiteral("SELECT Quantity FROM Inventory.tbInvStockcard")).toDouble(),
                 11.0);
        QCOMPARE(c().scalar(QStringLiteral("SELECT Amount FROM Inventory.tbInvStockcard")).toDouble(), 220.0);
        QCOMPARE(column("UserID"), QStringLiteral("1001"));
        QCOMPARE(column("DosageID"), QStringLiteral("TID"));
        QCOMPARE(column("DoctorID"), out ? QStringLiteral("D0012") : QStringLiteral("D0031"));
        QCOMPARE(column("LocationID"), QStringLiteral("20"));
        QCOMPARE(column("RoomID"), out ? QStringLiteral("OPD") : QStringLiteral("201"));
        QCOMPARE(column("Shift"), QStringLiteral("2"));
        QCOMPARE(column("PatientType"), out ? QStringLiteral("O") : QStringLiteral("<null>"));
        QCOMPARE(column("Remarks"), out ? QStringLiteral("<null>") : QStringLiteral("after meals"));
        QCOMPARE(column("AccountNum"), out ? QStringLiteral("C-MERALCO") : QStringLiteral("<null>"));
        QCOMPARE(column("HostID"), gHostID);
        QTEST(column("VerifyID"), "verifyId");
        QTEST(column("isDirectTransaction"), "directMark");
        // The stock moved, and the answer of the stock prompt was logged
        // with the cells as the grid showed them.
        QCOMPARE(c().scalar(QStringLiteral("SELECT StockOnHand FROM Inventory.tbInvent WHERE ItemID = ? AND "
                                           "LocationID = '20'"),
                            {kShort})
                     .toDouble(),
                 -1.0);
        QCOMPARE(stored(QStringLiteral(
                     "SELECT Choice || '|' || ItemID || '|' || Quantity || '|' || StockOnHand || "
                     "'|' || EmployeeID FROM Inventory.tbPharmaChoiceLog")),
                 QStringLiteral("Proceed With Transaction|30001|11|10|1001"));
        // A save clears the screen; its slip is not printed.
        QVERIFY(f.entryLines().line(1).code.isEmpty());
        QVERIFY(f.isSaveDone && !f.isPrintSaveDone);
        QVERIFY(spooledPdfs(spool()).isEmpty());
    }

    // ---- A person charged without a visit.

    // The lines go under a visit registered for him with the slip, and his
    // slip prints with that visit and its lines.
    void newVisit() {
        gClientName = QStringLiteral("XEF");
        frmEntryOP& f = openScreen<frmEntryOP>(c());
        typeAndEnter(f.controls().txtHospNum, QStringLiteral("100001"));
        QVERIFY(f.isNewOPD);
        f.controls().txtDocCode->setText(QStringLiteral("D0012"));
        enterLine(f, 1, kGenericItem, QStringLiteral("2"));
        enterLine(f, 2, kShort, QStringLiteral("1"));
        Messages none;
        QTest::mouseClick(f.shell().cmdPrintSave, Qt::LeftButton);
        settle();
        VERIFY_MESSAGES(none);

        const QString visit = stored(QStringLiteral("SELECT DISTINCT IdNum FROM Inventory.tbInvStockcard"));
        QCOMPARE(visit, QStringLiteral("1B"));
        QCOMPARE(postedLines(c()), (QStringList{QStringLiteral("C000001M ") + kGenericItem,
                                                QStringLiteral("C000001M ") + kShort}));
        QCOMPARE(
            stored(QStringLiteral(
                       "SELECT HospNum || '|' || AccountNum || '|' || Class || '|' || DoctorID || '|' || "
                       "RegisteredBy FROM Patient_Data.tbOutPatient WHERE IDNum = ?"),
                   {visit}),
            QStringLiteral("00100001|C-MERALCO|C|D0012|1001"));
        const QString slip = textOf(spool(), printed(spool()).value(0));
        QVERIFY2(slip.contains(QLatin1String("OPD No.: 1B")), qPrintable(slip));
        // Client XEF describes a line by its name, never its generic.
        QVERIFY2(slip.contains(QLatin1String("Cotrimoxazole 500 mg")), qPrintable(slip));
        QVERIFY2(!slip.contains(QLatin1String("Co-trimoxazole")), qPrintable(slip));
        QVERIFY2(slip.contains(QLatin1String("TOTAL AMOUNT 45.00")), qPrintable(slip));
    }

    // ---- Lines a save cannot post.

    // A pass that can post none of the lines left stops the save and names
    // them; what was posted stays posted and marked, the rest stays on the
    // screen, and another save posts nothing twice.
    void linesLeft() {
        frmEntryOP& f = outPatientScreen(c());
        putLine(f, 1, kItems[0], 1);
        putLine(f, 2, {kUnstocked, QStringLiteral("Nystatin 500 mg"), 5, 30}, 1);
        putLine(f, 3, kItems[1], 2);
        const QString left = posting::UnpostedLinesMessage({2});
        Messages m;
        m.expect(left, ui::vbExclamation, ui::programTitle());
        f.cmdSave_Click();
        VERIFY_MESSAGES(m);
        QCOMPARE(postedLines(c()),
                 (QStringList{QStringLiteral("0012345 ") + kShort, QStringLiteral("0012345 ") + kAmox}));
        QCOMPARE(cell(f, 1, 15), QStringLiteral("P"));
        QCOMPARE(cell(f, 2, 15), QString());
        QCOMPARE(cell(f, 3, 15), QStringLiteral("P"));
        QCOMPARE(cell(f, 2, 1), kUnstocked);
        QVERIFY(!f.isSaveDone);
        QVERIFY(f.grid().flexMSEntry()->isEnabled());

        m.expect(left, ui::vbExclamation, ui::programTitle());
        f.cmdSave_Click();
        VERIFY_MESSAGES(m);
        QCOMPARE(stockCardRows(c()), 2);
        QCOMPARE(slipCounter(c()), qint64(12346));

        // The line taken away, nothing is left to post.
        f.entryLines().clearLine(2);
        f.cmdSave_Click();
        VERIFY_MESSAGES(m);
        QCOMPARE(stockCardRows(c()), 2);
        QVERIFY(f.isSaveDone);
        QVERIFY(f.entryLines().line(1).code.isEmpty());
    }

    // Whether the lines' items are stocked here is looked up once a save,
    // for all the lines it may take, with its other reads: a line whose item
    // is not stocked waits and is named; the others go on the save's slips.
    void itemsLookedUpOncePerSlip() {
        gMaxReceiptEntry = 2;
        frmEntryOP& f = outPatientScreen(c());
        putLine(f, 1, kItems[0], 1);
        putLine(f, 2, {kUnstocked, QStringLiteral("Nystatin 500 mg"), 5, 30}, 1);
        putLine(f, 3, kItems[1], 1);
        putLine(f, 4, kItems[2], 1);
        QStringList lookUps;
        c().setStatementObserver([&](const QString& sql, const db::Params&) {
            if (sql.contains(QLatin1String("Inventory.tbInvMaster"))) lookUps << sql;
        });
        Messages m;
        m.expect(posting::UnpostedLinesMessage({2}), ui::vbExclamation, ui::programTitle());
        f.cmdSave_Click();
        c().setStatementObserver({});
        VERIFY_MESSAGES(m);
        // Two slips of one save.
        QCOMPARE(lookUps.size(), 1);
        QCOMPARE(postedLines(c()),
                 (QStringList{QStringLiteral("0012345 ") + kShort, QStringLiteral("0012345 ") + kAmox,
                              QStringLiteral("0012346 ") + kItems[2].code}));
        QCOMPARE(cell(f, 2, 15), QString());
    }

    // No lines a slip: nothing can be posted, nothing is numbered.
    void noLinesPerSlip() {
        gMaxReceiptEntry = 0;
        frmEntry& f = inPatientScreen(c());
        putLine(f, 1, kItems[0], 1);
        putLine(f, 2, kItems[1], 1);
        Messages m;
        m.expect(posting::UnpostedLinesMessage({1, 2}));
        f.cmdPrintSave_Click();
        VERIFY_MESSAGES(m);
        QCOMPARE(stockCardRows(c()), 0);
        QCOMPARE(slipCounter(c()), qint64(12345));
        QVERIFY(spooledPdfs(spool()).isEmpty());
        QVERIFY(!f.isPrintSaveDone);
    }

    // ---- Printing.

    // The out-patient slip: the particulars set by the screen, the lines
    // staged from the stock card (a generic name first), the total.
    void outPatientSlip() {
        frmEntryOP& f = outPatientScreen(c());
        enterLine(f, 1, kGenericItem, QStringLiteral("2"));
        enterLine(f, 2, kShort, QStringLiteral("3"));
        QTest::mouseClick(f.shell().cmdPrintSave, Qt::LeftButton);
        settle();
        const QString slip = textOf(spool(), printed(spool()).value(0));
        for (const QString& expected :
             {kHospital, QStringLiteral("No. 0012345"), QStringLiteral("Patient: Visit, 26000001B Santos"),
              QStringLiteral("OPD No.: 26000001B"), QStringLiteral("Hospital No.: H-26000001B"),
              QStringLiteral("Physician: Dr. Alfredo M. Lim"),
              QStringLiteral("Account: (C-MERALCO) Manila Electric Company"),
              QStringLiteral("Co-trimoxazole 500 mg (Cotrimoxazole)"), QStringLiteral("Cefalexin 500 mg"),
              QStringLiteral("TOTAL AMOUNT 85.00"), QStringLiteral("Encoded by: Maria L. Santos"),
              QStringLiteral("MP - printed")})
            QVERIFY2(slip.contains(expected), qPrintable(expected + QStringLiteral(" not in: ") + slip));
        // The rows it printed from stay staged under the slip's user.
        QCOMPARE(count(c(),
                       QStringLiteral("SELECT COUNT(*) FROM Inventory.tbPharmaChargePrint WHERE RefNum = "
                                      "'0012345' AND IdNum = ? AND UserID = '1001'"),
                       {kVisitOpen}),
                 2);
    }

    // A line whose item the catalogue no longer finds is left off the
    // out-patient slip; the slip still prints.  A print stages its rows
    // afresh.
    void outPatientSlipWithoutAnItem() {
        frmEntryOP& f = outPatientScreen(c());
        putLine(f, 1, kItems[0], 1);
        putLine(f, 2, kItems[1], 1);
        putLine(f, 3, kItems[2], 1);
        f.cmdSave_Click();
        QCOMPARE(stockCardRows(c()), 3);
        tdb->owner().execute(QStringLiteral("DELETE FROM Inventory.tbInvent WHERE ItemID = ?"), {kAmox});
        const frmEntryOP::Controls& ctl = f.controls();
        ctl.txtHospNum->setText(kVisitOpen);
        ctl.lblChargeSlip->setText(QStringLiteral(" 0012345"));
        for (int i = 0; i < 2; ++i) f.PrintChargeSlip();
        QCOMPARE(count(c(), QStringLiteral("SELECT COUNT(*) FROM Inventory.tbPharmaChargePrint")), 2);
        const QStringList pdfs = printed(spool());
        QCOMPARE(pdfs.size(), 2);
        const QString slip = textOf(spool(), pdfs.at(1));
        QVERIFY2(
            slip.contains(QLatin1String("Ascorbic acid")) && !slip.contains(QLatin1String("Amoxicillin")),
            qPrintable(slip));
        QVERIFY2(slip.contains(QLatin1String("TOTAL AMOUNT 32.50")), qPrintable(slip));
    }

    // Print Barcode saves the lines as Print/Save does, under the number
    // shown, and prints the slip of what was posted in the bar-code layout:
    // the number as a bar code a reader scans, the lines in the body.  With
    // nothing waiting to be posted (nothing entered, or the lines saved
    // already) it says so and prints nothing.
    void inPatientBarCodeSlip_data() {
        QTest::addColumn<QString>("when");
        QTest::newRow("before a save") << "before a save";
        QTest::newRow("after a save") << "after a save";
        QTest::newRow("nothing entered") << "nothing entered";
    }
    void inPatientBarCodeSlip() {
        QFETCH(QString, when);
        frmEntry& f = inPatientScreen(c());
        if (when != QLatin1String("nothing entered")) enterLine(f, 1, kShort, QStringLiteral("2"));
        if (when == QLatin1String("after a save")) {
            f.cmdSave_Click();
            settle();
            QCOMPARE(stockCardRows(c()), 1);
        }
        const int rows = stockCardRows(c());
        const bool posts = when == QLatin1String("before a save");
        Messages m;
        if (!posts) m.expect(posting::kNothingToPost, ui::vbInformation);
        QWidget* const typing = focused(f);
        QTest::mouseClick(f.shell().cmdPrintBarCode, Qt::LeftButton);
        settle();
        VERIFY_MESSAGES(m);
        const QStringList pdfs = printed(spool());
        if (!posts) {
            QVERIFY2(pdfs.isEmpty(), qPrintable(pdfs.join(QLatin1Char(' '))));
            QCOMPARE(stockCardRows(c()), rows);
            // The refusal hands the focus back to where the pharmacist was
            // typing (the admission box after a save that emptied the
            // screen) or scanning: the next scan fills the line, and its
            // Enter does not press Print Barcode again.
            QCOMPARE(focused(f), typing);
            if (when == QLatin1String("after a save")) {
                QCOMPARE(typing, static_cast<QWidget*>(f.controls().txtFind));
                return;
            }
            QCOMPARE(typing, f.grid().txtEntry());
            Messages none;
            QTest::keyClicks(typing, kPlenty);
            QTest::keyClick(typing, Qt::Key_Return);
            settle();
            VERIFY_MESSAGES(none);
            const int row = f.grid().Row();
            QCOMPARE(f.entryLines().line(row).code, kPlenty);
            QCOMPARE(f.grid().Col(), 3);
            return;
        }
        QCOMPARE(stockCardRows(c()), 1);
        QCOMPARE(pdfs.size(), 1);
        QVERIFY2(pdfs.at(0).startsWith(QLatin1String("ChargeSlip_BarCode.")), qPrintable(pdfs.at(0)));
        QCOMPARE(scannedBarcode(QDir(spool()).filePath(pdfs.at(0))), QStringLiteral("0012345"));
        QCOMPARE(pdfTitle(QDir(spool()).filePath(pdfs.at(0))), QStringLiteral("Charge slip 0012345"));
        const QString slip = textOf(spool(), pdfs.at(0));
        for (const QString& expected : {QStringLiteral("No. 0012345"), QStringLiteral("Cefalexin 500 mg"),
                                        QStringLiteral("TOTAL AMOUNT 40.00")})
            QVERIFY2(slip.contains(expected), qPrintable(expected + QStringLiteral(" not in: ") + slip));
        QVERIFY(!slip.contains(QLatin1String("There is nothing to print.")));
        // The screen is emptied as after Print/Save: a second press has
        // nothing to post.
        Messages again;
        again.expect(posting::kNothingToPost, ui::vbInformation);
        QTest::mouseClick(f.shell().cmdPrintBarCode, Qt::LeftButton);
        settle();
        VERIFY_MESSAGES(again);
        QCOMPARE(printed(spool()).size(), 1);
    }

    // The in-patient slip reads its lines itself; Print/Save prints the
    // ordinary layout.
    void inPatientSlips() {
        frmEntry& f = inPatientScreen(c());
        enterLine(f, 1, kShort, QStringLiteral("2"));
        QTest::mouseClick(f.shell().cmdPrintSave, Qt::LeftButton);
        settle();
        QVERIFY(!f.isBarCodePrint);
        const QStringList pdfs = printed(spool());
        QCOMPARE(pdfs.size(), 1);
        const QString normal = pdfs.at(0);
        QVERIFY2(normal.startsWith(QLatin1String("ChargeSlip.")), qPrintable(pdfs.join(QLatin1Char(' '))));
        const QString slip = textOf(spool(), normal);
        for (const QString& expected :
             {kHospital, QStringLiteral("No. 0012345"), QStringLiteral("Adm. No.: 26100001"),
              QStringLiteral("Hospital No.: H-26100001"), QStringLiteral("Station: 2W - 2nd Floor West"),
              QStringLiteral("Room: 201"), QStringLiteral("Requested: 03/09/2026 10:15 AM"),
              QStringLiteral("Package: Executive Package A"), QStringLiteral("Cefalexin 500 mg"),
              QStringLiteral("TOTAL AMOUNT 40.00"), QStringLiteral("Original Copy")})
            QVERIFY2(slip.contains(expected), qPrintable(expected + QStringLiteral(" not in: ") + slip));
        // The room as every in-patient slip prints it, not as this screen's
        // label shows it with its station.
        QVERIFY2(!slip.contains(QStringLiteral("(2W)")), qPrintable(slip));
    }

    // A save empties the header for the next patient, the package tag with
    // it (the tag has a caption only while it is shown); the next patient
    // shows his own package, or none.  Cancel Request has no line left to
    // clear: it stands disabled.
    void theHeaderIsEmptiedForTheNextPatient_data() {
        QTest::addColumn<bool>("printSave");
        QTest::newRow("Save") << false;
        QTest::newRow("Print/Save") << true;
    }
    void theHeaderIsEmptiedForTheNextPatient() {
        QFETCH(bool, printSave);
        frmEntry& f = inPatientScreen(c());
        const frmEntry::Controls& h = f.controls();
        QCOMPARE(h.lblExecPackage->text(), QStringLiteral("Executive Package A"));
        QVERIFY(h.lblExecPackage->isVisible());
        enterLine(f, 1, kShort, QStringLiteral("2"));
        // Back on the line entered.
        f.grid().flexMSEntry()->setRow(1);
        settle();
        QVERIFY(f.shell().cmdClearRow->isEnabled());
        Messages none;
        QTest::mouseClick(printSave ? f.shell().cmdPrintSave : f.shell().cmdSave, Qt::LeftButton);
        settle();
        VERIFY_MESSAGES(none);
        QCOMPARE(stockCardRows(c()), 1);
        QVERIFY(!f.shell().cmdClearRow->isEnabled());
        QVERIFY(h.txtFind->text().isEmpty() && h.lblPatInfo[2]->text().isEmpty());
        QCOMPARE(h.lblExecPackage->text(), QString());
        QVERIFY(!h.lblExecPackage->isVisible());

        typeAndEnter(h.txtFind, kAdmNoClass);
        VERIFY_MESSAGES(none);
        QVERIFY(!h.lblPatInfo[2]->text().isEmpty());
        QCOMPARE(h.lblExecPackage->text(), QString());
        QVERIFY(!h.lblExecPackage->isVisible());

        Messages notice;
        notice.expect(posting::kPatientsMedNotice, ui::vbInformation, QStringLiteral("Message"));
        typeAndEnter(h.txtFind, kAdmOpen);
        VERIFY_MESSAGES(notice);
        QCOMPARE(h.lblExecPackage->text(), QStringLiteral("Executive Package A"));
        QVERIFY(h.lblExecPackage->isVisible());
    }

    // The out-patient screen keeps printing: after one Print/Save, a Save
    // prints its slip too.
    // A quantity typed and not yet entered when Print's key is pressed:
    // the key enters it as Enter would (Print stays disabled until then),
    // and the slip is posted and printed with it.
    void aCommandKeyEntersTheTypedQuantity() {
        frmEntryOP& f = outPatientScreen(c());
        lookUpCell(f, 1, 1, kPlenty);
        lookUpCell(f, 1, 3, QStringLiteral("OD"));
        editCell(f, 1, 4, QString());
        QTest::keyClicks(f.grid().txtEntry(), QStringLiteral("3"));
        QVERIFY(!f.shell().cmdPrintSave->isEnabled());
        Messages none;
        QTest::keyClick(f.grid().txtEntry(), Qt::Key_P, Qt::AltModifier);
        backOnScreen(f);
        VERIFY_MESSAGES(none);
        QCOMPARE(postedLines(c()), QStringList{QStringLiteral("0012345 ") + kPlenty});
        QCOMPARE(c().scalar(QStringLiteral("SELECT Quantity FROM Inventory.tbInvStockcard WHERE ItemID = ?"),
                            {kPlenty})
                     .toDouble(),
                 3.0);
        QCOMPARE(spooledPdfs(spool()).size(), 1);
    }

    // A code typed on line 2 and not yet looked up when Save's key is
    // pressed: nothing is posted, the pharmacist is told which line and
    // what, and the code waits in its cell.  (Once line 1 was posted and
    // printed, and the code cleared without a word.)
    void aCodeNotEnteredStopsTheSave() {
        frmEntryOP& f = outPatientScreen(c());
        lookUpCell(f, 1, 1, kPlenty);
        lookUpCell(f, 1, 3, QStringLiteral("OD"));
        commitCell(f, 1, 4, QStringLiteral("2"));
        QVERIFY(f.shell().cmdSave->isEnabled());
        editCell(f, 2, 1, QString());
        QTest::keyClicks(f.grid().txtEntry(), kShort);
        Messages messages;
        messages.expect(
            QStringLiteral("Line 2: the code %1 has not been entered.  Press Enter to look it up, "
                           "or clear it.")
                .arg(kShort),
            ui::vbExclamation, ui::programTitle());
        QTest::keyClick(f.grid().txtEntry(), Qt::Key_S, Qt::AltModifier);
        backOnScreen(f);
        VERIFY_MESSAGES(messages);
        QCOMPARE(postedLines(c()), QStringList());
        QVERIFY(spooledPdfs(spool()).isEmpty());
        QCOMPARE(f.window()->focusWidget(), f.grid().txtEntry());
        QCOMPARE(f.grid().Row(), 2);
        QCOMPARE(f.grid().txtEntry()->text(), kShort);
    }

    // Another program holds the data folder, stopped in its save, as the
    // pharmacist saves: by Save's or Print's key or a click, with the
    // editor on the next line, over line 1's Code, or closed and the grid
    // on line 1's Code.  The key costs one wait of the bound and one box;
    // it opens no editor and reads no previous orders on its way.  Nothing
    // is posted, and the slip label says that the number is taken at the
    // save: never the number shown before, which the other program, stopped
    // in its writes, has taken (the files still show it as the next), nor
    // read with a second wait.  The keys answer again: once the folder is
    // free, the same key posts the line.  (Before, the key on the grid
    // opened the Code cell's editor, whose previous orders waited and showed
    // a box of their own before the save's, and the number was read after
    // the box with a wait of its own, or read as the one the other program
    // took.)
    void aHeldFolderCostsOneWaitAndOneBox_data() {
        QTest::addColumn<int>("key");  // with Alt; 0: the button clicked
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("focus");     // "next", "editor" or "grid"
        QTest::addColumn<bool>("inItsWrites");  // else in its COMMIT
        const auto row = [](const char* name, int key, const char* button, const char* focus, bool writes) {
            QTest::newRow(name) << key << QString::fromLatin1(button) << QString::fromLatin1(focus) << writes;
        };
        row("Alt+S", Qt::Key_S, "cmdSave", "next", false);
        row("Save clicked", 0, "cmdSave", "next", false);
        row("Alt+P", Qt::Key_P, "cmdPrintSave", "next", false);
        row("Print clicked", 0, "cmdPrintSave", "next", false);
        row("Alt+S in a filled Code cell", Qt::Key_S, "cmdSave", "editor", false);
        row("Alt+S on the grid at a filled Code", Qt::Key_S, "cmdSave", "grid", false);
        row("Alt+P on the grid at a filled Code", Qt::Key_P, "cmdPrintSave", "grid", false);
        row("Alt+S, the number taken", Qt::Key_S, "cmdSave", "next", true);
        row("Alt+P on the grid, the number taken", Qt::Key_P, "cmdPrintSave", "grid", true);
    }
    void aHeldFolderCostsOneWaitAndOneBox() {
        if (tdb->settings().backend != db::Backend::SQLite) QSKIP("programs on a SQLite data folder");
        QFETCH(int, key);
        QFETCH(QString, button);
        QFETCH(QString, focus);
        QFETCH(bool, inItsWrites);
        frmEntry& f = inPatientScreen(c());
        enterLine(f, 1, kShort, QStringLiteral("2"));
        QCOMPARE(f.controls().lblPatInfo[5]->text(), QStringLiteral(" 0012345"));
        posting::EntryGrid& g = f.grid();
        if (focus != QLatin1String("next")) {
            g.flexMSEntry()->setRow(1);
            g.flexMSEntry()->setCol(1);
            g.flexMSEntry_Click();
            if (focus == QLatin1String("grid")) g.hideEditor(true);
            settle();
        }
        QCOMPARE(focused(f) == g.flexMSEntry(), focus == QLatin1String("grid"));
        auto* b = f.window()->findChild<QPushButton*>(button);
        QVERIFY(b && b->isEnabled());
        const auto act = HeldFolder::command(key, b);
        const qint64 counter = slipCounter(c());
        const HeldFolder::Pressed pressed = HeldFolder::pressWhileHeld(
            *tdb, act, inItsWrites ? kClaimNextNumber : QString(), {QStringLiteral("DispensingChargeSlip")});
        QVERIFY2(pressed.oneWaitOneBox(), qPrintable(pressed.report()));
        QVERIFY(f.isLoaded());
        QCOMPARE(f.controls().lblPatInfo[5]->text(), QLatin1Char(' ') + posting::kNumberAtNextSave);
        QCOMPARE(focus == QLatin1String("grid"), !g.txtEntry()->isVisible());
        QCOMPARE(postedLines(c()), QStringList());
        QCOMPARE(slipCounter(c()), counter);
        QCOMPARE(cell(f, 1, 1), kShort);

        Messages none;
        act();
        backOnScreen(f);
        VERIFY_MESSAGES(none);
        QCOMPARE(postedLines(c()), QStringList{QStringLiteral("0012345 ") + kShort});
        QCOMPARE(spooledPdfs(spool()).size(), button == QLatin1String("cmdPrintSave") ? 1 : 0);
    }

    void outPatientSavePrintsAfterAPrintSave() {
        frmEntryOP& f = outPatientScreen(c());
        putLine(f, 1, kItems[0], 1);
        f.cmdPrintSave_Click();
        typeAndEnter(f.controls().txtHospNum, kVisitOwn);
        putLine(f, 1, kItems[1], 1);
        f.cmdSave_Click();
        QCOMPARE(postedLines(c()),
                 (QStringList{QStringLiteral("0012345 ") + kShort, QStringLiteral("0012346 ") + kAmox}));
        QCOMPARE(spooledPdfs(spool()).size(), 2);
    }

    // ---- What the posted-medicines lists show of a save.

    void postedListsShowTheSave_data() {
        QTest::addColumn<QString>("screen");
        QTest::newRow("out-patient") << "OP";
        QTest::newRow("in-patient") << "IP";
    }
    void postedListsShowTheSave() {
        QFETCH(QString, screen);
        const bool out = screen == QLatin1String("OP");
        posting::ManualChargeForm& f = screenOf(c(), screen);
        putLine(f, 1, kItems[0], 2);
        putLine(f, 2, kItems[1], 1);
        f.cmdSave_Click();
        QStringList slips, items;
        Modals modals;
        modals.on(out ? QStringLiteral("frmListPostedOP") : QStringLiteral("frmListPosted"),
                  [&](ui::Form& list) {
                      auto* g = list.control<ui::FlexGrid>(QStringLiteral("flexMSHList"));
                      for (int r = 1; r < g->Rows(); ++r) {
                          slips << g->TextMatrix(r, 1);
                          items << g->TextMatrix(r, 3);
                      }
                      click(list, QStringLiteral("cmdClose"));
                  });
        if (out) {
            frmListPostedOP::instance().IDNum = kVisitOpen;
            ui::ShowModal(frmListPostedOP::instance());
        } else {
            frmListPosted::instance().IDNum = kAdmOpen;
            ui::ShowModal(frmListPosted::instance());
        }
        VERIFY_MODALS(modals);
        QCOMPARE(slips, (QStringList{QStringLiteral("0012345"), QStringLiteral("0012345")}));
        QCOMPARE(items.size(), 2);
        QVERIFY2(items.join(QLatin1Char('|')).contains(QLatin1String("Cefalexin")),
                 qPrintable(items.join(QLatin1Char('|'))));
    }
};

PHARMACY_TEST_MAIN(TestChargeSave)
#include "tst_chargesave.moc"
