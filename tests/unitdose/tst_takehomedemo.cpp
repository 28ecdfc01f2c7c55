// The demo hospital, from the main window of a take-home hospital: a
// pharmacist fills a discharged patient's take-home prescription by
// keyboard, and another patient's by scanning the boxes; the charge slips
// and the signed prescriptions print.

#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "core/mdlMain.h"
#include "core/mdlMainSettings.h"
#include "mainwindow/CategoryTree.h"
#include "mainwindow/frmPharma.h"
#include "platform/base/VbValues.h"
#include "platform/ui/FlexGrid.h"
#include "posting/EntryShellRules.h"
#include "records/frmListPostedOP.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/records/ReprintCompare.h"
#include "tests/support/DbTestCase.h"
#include "tests/unitdose/TakeHomeDriver.h"
#include "tests/unitdose/TakeHomeFixture.h"
#include "unitdose/TakeHomeScreens.h"

using namespace testsupport;
using namespace takehomedriver;

namespace {}  // namespace

class TestTakeHomeDemo : public DbTestCase {
    Q_OBJECT

    QTemporaryDir clientReports;

protected:
    void prepare() override {
        tdb->loadDemo();
        // The hospital runs the take-home lists.
        c().execute(QStringLiteral("UPDATE Patient_Data.tbHospitalInfo SET ClientName = 'QJ'"));
    }
    void started() override {
        QVERIFY(mdlMain::LoadHospitalInfo());
        mdlMain::LoadPharmaSettings();
        const QString name = mdlMain::gHospitalName, address = mdlMain::gHospitalAddress;
        const int maxLines = mdlMain::gMaxReceiptEntry;
        takehomefixture::startSession(c());
        mdlMain::gHospitalName = name;
        mdlMain::gHospitalAddress = address;
        mdlMain::gMaxReceiptEntry = qint16(maxLines);
        takehomefixture::useClientReportFolder(clientReports);
        takehomefixture::clearSpool(tdb->spoolFolder());
        takehome::registerScreens();
    }

    // Opens the take-home list of today's in-patients (or another list of
    // the tree, `node`) and double-clicks the patient, with `hands` on the
    // screen (and `more` hands on the windows it opens).
    void dispense(const QString& patient, const std::function<void(frmCommEntryPres&)>& hands,
                  const QString& node = QStringLiteral("_5.1.1"),
                  const std::function<void(Modals&)>& more = {}) {
        mdlMain::gFirstActivate = true;
        frmPharma* w = &mainwindowfixture::openMainWindow();
        w->control<QTreeWidget>(QStringLiteral("treCategory"))->setCurrentItem(w->node(node));
        settle();
        ui::FlexGrid* list = w->control<ui::FlexGrid>(QStringLiteral("flexMSHList"));
        int row = 0;
        for (int r = 1; r < list->Rows(); ++r)
            if (list->TextMatrix(r, 1) == patient) row = r;
        QVERIFY2(row > 0, qPrintable(patient + QStringLiteral(" is not on the list of ") + node));
        list->setRow(row);
        Modals modals;
        modals.on(QStringLiteral("frmCommEntryPres"), [&](ui::Form& form) { hands(screenOf(form)); });
        if (more) more(modals);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                           list->visualRect(list->model()->index(row - 1, 1)).center());
        settle();
        VERIFY_MODALS(modals);
        delete w;
        mdlMain::gMainWindow = nullptr;
    }

    // The patients the list of a node of the tree shows.
    QStringList listed(const QString& node) {
        mdlMain::gFirstActivate = true;
        frmPharma* w = &mainwindowfixture::openMainWindow();
        w->control<QTreeWidget>(QStringLiteral("treCategory"))->setCurrentItem(w->node(node));
        settle();
        ui::FlexGrid* list = w->control<ui::FlexGrid>(QStringLiteral("flexMSHList"));
        QStringList patients;
        for (int r = 1; r < list->Rows(); ++r) patients << list->TextMatrix(r, 1);
        delete w;
        mdlMain::gMainWindow = nullptr;
        return patients;
    }

private Q_SLOTS:
    // The out-patients' take-home lists, today's and earlier days': the
    // double-click opens the visit with its take-home line, priced as the
    // out-patient request screen prices it; Print/Save posts it to the visit
    // under the take-home slip, closes the ward's line, prints the slip and
    // the prescription, and the patient leaves the list.
    void outPatient_data() {
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("visit");
        QTest::addColumn<QString>("header");  // labels 0, 1, 2, 4, 7, 8 and 10
        QTest::addColumn<QString>("doctor");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("posted");  // hospital no., item, quantity, amount, room, patient type
        QTest::addColumn<QString>("request");
        QTest::addColumn<QString>("medicine");
        QTest::addColumn<QString>("account");  // as the slip prints it
        // Today's: Ramos, from the emergency room, on his own account, which
        // takes no out-patient price: amoxicillin at 12.50.
        QTest::newRow("current")
            << "_5.2.1"
            << "26002001B"
            << " 00104529| ER - Emergency Room| Ramos, Eduardo Flores| ER (OPD)| 26002001B| Ramos, Eduardo "
               "Flores| M"
            << "D0031"
            << "AMOX500|Amoxicillin 500 mg capsule|TID|21|21|1200|262.50|Take-home, 7 days"
            << "00104529 AMOX500 21 262.50 OPD O"
            << "H2600012"
            << "Amoxicillin"
            << "(00104529) Ramos, Eduardo Flores";
        // Earlier days': Santos, a senior citizen whose company (San Miguel)
        // takes the out-patient price: omeprazole at 17.00.
        QTest::newRow("previous")
            << "_5.2.2"
            << "26002004B"
            << " 00104523| DR - Delivery Room| Santos, Roberto Garcia| DR (OPD)| 26002004B| San Miguel "
               "Corporation| M"
            << "D0007"
            << "OMEP20|Omeprazole 20 mg capsule|OD|14|14|900|238.00|Take-home, 2 weeks"
            << "00104523 OMEP20 14 238.00 OPD O"
            << "H2600013"
            << "Omeprazole"
            << "(C-SMC) San Miguel Corporation";
    }
    void outPatient() {
        QFETCH(QString, node);
        QFETCH(QString, visit);
        QFETCH(QString, header);
        QFETCH(QString, doctor);
        QFETCH(QString, line);
        QFETCH(QString, posted);
        QFETCH(QString, request);
        QFETCH(QString, medicine);
        QFETCH(QString, account);
        QVERIFY(listed(node).contains(visit));
        Messages messages;
        dispense(
            visit,
            [&](frmCommEntryPres& f) {
                QStringList shown;
                for (int i : {0, 1, 2, 4, 7, 8, 10}) shown << label(f, i);
                QCOMPARE(shown.join(QLatin1Char('|')), header);
                QVERIFY(!label(f, 9).trimmed().isEmpty());
                QCOMPARE(f.control<QLineEdit>(QStringLiteral("txtDocCode"))->text(), doctor);
                QCOMPARE(label(f, 5), QStringLiteral(" 0012100"));
                QCOMPARE(f.grid().flexMSEntry()->Rows(), 2);
                QCOMPARE(takehomedriver::line(f, 1), line);
                // The visit's posted medicines are in the out-patient list.
                button(f, "cmdPosted")->click();
                settle();
                button(f, "cmdPinrtPresSave")->click();
                settle();
            },
            node,
            [&](Modals& modals) {
                modals.on(QStringLiteral("frmListPostedOP"), [&](ui::Form& list) {
                    QCOMPARE(static_cast<frmListPostedOP&>(list).IDNum, visit);
                    list.window()->close();
                });
            });
        VERIFY_MESSAGES(messages);
        QVERIFY(!frmCommEntryPres::instance().isLoaded());
        // Posted to the visit under the take-home slip, for the ward's line.
        db::Recordset rs = c().query(
            QStringLiteral("SELECT HospNum, ItemID, Quantity, Amount, RoomID, PatientType, RefNum FROM "
                           "Inventory.tbInvStockcard WHERE IdNum = ? AND RequestNum = ?"),
            {visit, request});
        QVERIFY(!rs.eof());
        QCOMPARE(QStringLiteral("%1 %2 %3 %4 %5 %6")
                     .arg(vb::Trim(rs.text(QStringLiteral("HospNum"))),
                          vb::Trim(rs.text(QStringLiteral("ItemID"))),
                          vb::CStr(rs.number(QStringLiteral("Quantity"))),
                          vb::Format(rs.number(QStringLiteral("Amount")), QStringLiteral("0.00")),
                          vb::Trim(rs.text(QStringLiteral("RoomID"))),
                          vb::Trim(rs.text(QStringLiteral("PatientType")))),
                 posted);
        QCOMPARE(vb::Trim(rs.text(QStringLiteral("RefNum"))), QStringLiteral("0012100"));
        rs.moveNext();
        QVERIFY(rs.eof());
        rs = c().query(QStringLiteral("SELECT RecordStatus, ReferenceNum FROM Station.tbNurseHomeMeds WHERE "
                                      "RequestNum = ?"),
                       {request});
        QCOMPARE(vb::Trim(rs.text(QStringLiteral("RecordStatus"))), QStringLiteral("P"));
        QCOMPARE(vb::Trim(rs.text(QStringLiteral("ReferenceNum"))), QStringLiteral("0012100"));
        // The slip, then the prescription of the medicine issued.
        QStringList texts = takehomefixture::printed(tdb->spoolFolder());
        QCOMPARE(texts.size(), 2);
        if (!texts.first().contains(QStringLiteral("CHARGE SLIP"))) texts.swapItemsAt(0, 1);
        const QString slip = texts.first();
        const QString name = header.split(QLatin1Char('|')).at(2).trimmed();
        for (const QString& wanted : {QStringLiteral("CHARGE SLIP"), QStringLiteral("No. 0012100"), name,
                                      medicine, QStringLiteral("Issued by: N201")})
            QVERIFY2(slip.contains(wanted), qPrintable(wanted + QStringLiteral(" in:\n") + slip));
        // An out-patient's slip, in the out-patient request screen's words.
        QCOMPARE(slipField(slip, QStringLiteral("OPD No.:")), visit);
        QCOMPARE(slipField(slip, QStringLiteral("Account:")), account);
        QVERIFY2(slip.contains(QStringLiteral("Out-Patient")), qPrintable(slip));
        for (const QString& inPatient : {QStringLiteral("In-Patient"), QStringLiteral("Adm. No.")})
            QVERIFY2(!slip.contains(inPatient), qPrintable(slip));
        const QList<double> amounts = testrows::slipAmounts(c(), QStringLiteral("0012100"), visit);
        QCOMPARE(slipFaults(slip, amounts), QString());
        for (const QString& wanted :
             {medicine, name, QStringLiteral("#") + line.section(QLatin1Char('|'), 4, 4)})
            QVERIFY2(texts.at(1).contains(wanted),
                     qPrintable(wanted + QStringLiteral(" in:\n") + texts.at(1)));
        // Served: the patient leaves the list.
        QVERIFY(!listed(node).contains(visit));
        // Its reprint from the out-patient posted list reads the same.
        QCOMPARE(reprintDiffers(tdb->spoolFolder(), false, visit, QStringLiteral("0012100"), slip, amounts,
                                {QStringLiteral("Station:"), QStringLiteral("Issued by:"),
                                 QStringLiteral("Account:"), QStringLiteral("Physician:")}),
                 QString());
    }

    // By keyboard: the discharged patient goes home with a month of
    // amlodipine and metformin (fewer tablets than ordered) and a week of
    // co-trimoxazole; Print/Save prints the slip and three prescriptions
    // signed by Dr. Ocampo.
    void byKeyboard() {
        Messages messages;
        dispense(QStringLiteral("26001004"), [&](frmCommEntryPres& f) {
            QCOMPARE(f.grid().flexMSEntry()->Rows(), 4);
            QCOMPARE(
                line(f, 2),
                QStringLiteral("METF500|Metformin 500 mg tablet|BID|60|60|2400|300.00|Take-home, 1 month"));
            QCOMPARE(line(f, 3),
                     QStringLiteral(
                         "20501|Co-trimoxazole 800/160 mg tablet|BID|14|14|600|133.00|Take-home, 7 days"));
            // Line 2 by keys: its code stays, the quantity is lowered.
            press(Qt::Key_Down);
            QCOMPARE(f.grid().Row(), 2);
            press(Qt::Key_End);
            press(Qt::Key_End);
            QCOMPARE(f.grid().Col(), 5);
            enter(f, QStringLiteral("30"));
            QCOMPARE(cell(f, 2, 7), QStringLiteral("150.00"));
            QCOMPARE(label(f, 6), QStringLiteral(" 538.00"));
            button(f, "cmdPinrtPresSave")->click();
            settle();
        });
        VERIFY_MESSAGES(messages);
        QVERIFY(!frmCommEntryPres::instance().isLoaded());
        const QStringList pdfs = spooledPdfs(tdb->spoolFolder());
        const QStringList texts = takehomefixture::printed(tdb->spoolFolder());
        QCOMPARE(texts.size(), 4);
        const QString slip = texts.first();
        for (const QString& wanted :
             {QStringLiteral("CHARGE SLIP"), QStringLiteral("No. 0012100"),
              QStringLiteral("Garcia, Ana Lopez"), QStringLiteral("Amlodipine 5 mg tablet"),
              QStringLiteral("Metformin 500 mg tablet"), QStringLiteral("Co-trimoxazole"),
              QStringLiteral("538.00"), QStringLiteral("San Isidro General Hospital"),
              // The nurse who asked, as the ward's request records her.
              QStringLiteral("Issued by: N305")})
            QVERIFY2(slip.contains(wanted), qPrintable(wanted + QStringLiteral(" in:\n") + slip));
        // Every field filled: the patient has no account and no package, and
        // the slip says so.
        QCOMPARE(slipFaults(
                     slip, testrows::slipAmounts(c(), QStringLiteral("0012100"), QStringLiteral("26001004"))),
                 QString());
        for (int i = 1; i < 4; ++i) {
            QVERIFY2(texts.at(i).contains(QStringLiteral("Dr. Benjamin T. Ocampo")), qPrintable(texts.at(i)));
            QCOMPARE(pdfPictures(QDir(tdb->spoolFolder()).filePath(pdfs.at(i))), 1);
        }
        QVERIFY(texts.at(2).contains(QStringLiteral("Metformin")));
        QVERIFY(texts.at(2).contains(QStringLiteral("#30")));
        // The metformin went home short of the order: its line stays open
        // with what is left.
        QCOMPARE(
            c().scalar(QStringLiteral("SELECT COALESCE(RecordStatus, '') FROM Station.tbNurseHomeMeds WHERE "
                                      "RequestNum = 'H2600022'"))
                .toString()
                .trimmed(),
            QString());
        QCOMPARE(
            c().scalar(QStringLiteral("SELECT RecordStatus FROM Station.tbNurseHomeMeds WHERE RequestNum = "
                                      "'H2600021'"))
                .toString(),
            QStringLiteral("P"));
    }

    // The patients of today's Refill list: the double-click opens the
    // take-home screen with the patient's refills.  The refill issued in
    // full is closed and its patient leaves the list; one issued short stays
    // open with what is left; a cancelled one is closed as cancelled.  A
    // nurse request of another patient under the same number is left alone.
    void refills_data() {
        QTest::addColumn<QString>("issued");  // "" cancels the refill
        QTest::addColumn<QString>("status");
        QTest::addColumn<double>("left");
        QTest::newRow("issued in full") << "30"
                                        << "P" << 0.0;
        QTest::newRow("issued short") << "20"
                                      << "" << 10.0;
        QTest::newRow("cancelled") << ""
                                   << "C" << 0.0;
    }
    void refills() {
        QFETCH(QString, issued);
        Messages messages;
        // With its only line cancelled nothing is left to post: the screen
        // is left without the unsaved-entry question.
        if (issued.isEmpty()) messages.expect(takehome::kCancelQuestion, ui::vbYes);
        dispense(
            QStringLiteral("26001007"),
            [&](frmCommEntryPres& f) {
                QVERIFY(!f.isHomeMed);
                QCOMPARE(f.grid().flexMSEntry()->Rows(), 2);
                QCOMPARE(line(f, 1), QStringLiteral("LOSA50|Losartan potassium 50 mg tablet|OD|30|30|1800|"
                                                    "420.00|Refill, 1 month"));
                QCOMPARE(cell(f, 1, 10), QStringLiteral("R2600003"));
                // The senior citizen's screen opens with Cancel Request shut
                // until a line is entered.
                press(Qt::Key_End);
                press(Qt::Key_End);
                QCOMPARE(f.grid().Col(), 5);
                if (issued.isEmpty()) {
                    QVERIFY(button(f, "cmdCancel")->isEnabled());
                    button(f, "cmdCancel")->click();
                    settle();
                    // Closed at once: nothing is left to save, and the
                    // screen is left.
                    QVERIFY(!button(f, "cmdSave")->isEnabled());
                    QVERIFY(!button(f, "cmdPinrtPresSave")->isEnabled());
                    button(f, "cmdClose")->click();
                } else {
                    enter(f, issued);
                    button(f, "cmdPinrtPresSave")->click();
                }
                settle();
            },
            mainwindow::RefillKey(mdlMain::gClientName, mdlMain::gSeparateER) + QStringLiteral(".1"));
        VERIFY_MESSAGES(messages);
        QTEST(c().scalar(QStringLiteral("SELECT COALESCE(RecordStatus, '') FROM Inventory.tbInvPrescription "
                                        "WHERE RequestNum = 'R2600003' AND IdNum = '26001007'"))
                  .toString()
                  .trimmed(),
              "status");
        // The ward's request of that number, another patient's, is open.
        QCOMPARE(c().scalar(QStringLiteral("SELECT COALESCE(RecordStatus, '') FROM "
                                           "Station.tbNurseCommunicationFile WHERE RequestNum = 'R2600003'"))
                     .toString(),
                 QString());
        QFETCH(double, left);
        const db::Recordset open = c().call(QStringLiteral("Inventory.Drug_ListPendingPrescription"),
                                            {QStringLiteral("26001007"), 0});
        QCOMPARE(open.recordCount(), left > 0 ? 1 : 0);
        if (left > 0) QCOMPARE(open.number(QStringLiteral("Quantity")), left);
        // The patient stays on today's Refill list only while a refill of
        // his is open.
        db::Recordset listed = c().call(QStringLiteral("Inventory.dbo.Pharma_PrescriptionList"), {1, 0});
        bool onTheList = false;
        for (; !listed.eof(); listed.moveNext())
            onTheList = onTheList || listed.text(QStringLiteral("Patient ID")) == QLatin1String("26001007");
        QCOMPARE(onTheList, left > 0);
        const QStringList texts = takehomefixture::printed(tdb->spoolFolder());
        if (issued.isEmpty()) {
            QVERIFY(texts.isEmpty());
            return;
        }
        // The slip under a number of its own, and the doctor's prescription
        // of the refill.
        QCOMPARE(texts.size(), 2);
        for (const QString& wanted :
             {QStringLiteral("CHARGE SLIP"), QStringLiteral("No. 0012100"),
              QStringLiteral("Bautista, Ramon Aquino"), QStringLiteral("Losartan potassium 50 mg tablet"),
              QStringLiteral("Room: 301")})
            QVERIFY2(texts.first().contains(wanted),
                     qPrintable(wanted + QStringLiteral(" in:\n") + texts.first()));
        QCOMPARE(slipFaults(texts.first(), testrows::slipAmounts(c(), QStringLiteral("0012100"),
                                                                 QStringLiteral("26001007"))),
                 QString());
        QVERIFY2(texts.at(1).contains(QStringLiteral("Losartan")), qPrintable(texts.at(1)));
        QVERIFY2(texts.at(1).contains(QStringLiteral("#") + issued), qPrintable(texts.at(1)));
        QCOMPARE(c().scalar(QStringLiteral("SELECT SUM(Quantity) FROM Inventory.tbInvStockcard WHERE "
                                           "IdNum = '26001007' AND RequestNum = 'R2600003'"))
                     .toDouble(),
                 issued.toDouble());
    }

    // By scanning: the box of losartan scanned for the patient tagged under
    // patients' medicines; Dr. Lim has no signature on file.
    void byScanning() {
        mdlMain::gCheckBarCode = true;
        Messages messages;
        messages.expect(QStringLiteral("This patient is tagged under patients med."));
        dispense(QStringLiteral("26001001"), [&](frmCommEntryPres& f) {
            QCOMPARE(line(f, 1), QStringLiteral("LOSA50|Losartan potassium 50 mg tablet|OD|30|30|1800|420.00|"
                                                "Take-home, 1 month"));
            QCOMPARE(cell(f, 1, 27), QStringLiteral("0"));
            Modals prompts;
            prompts.on(QStringLiteral("frmListDrugs"), regularPharmacy);
            enter(f, QStringLiteral("4806503220529"));
            VERIFY_MODALS(prompts);
            QCOMPARE(cell(f, 1, 27), QStringLiteral("1"));
            QVERIFY(button(f, "cmdSave")->isEnabled());
            button(f, "cmdPinrtPresSave")->click();
            settle();
        });
        VERIFY_MESSAGES(messages);
        const QStringList pdfs = spooledPdfs(tdb->spoolFolder());
        const QStringList texts = takehomefixture::printed(tdb->spoolFolder());
        QCOMPARE(texts.size(), 2);
        QVERIFY(texts.first().contains(QStringLiteral("Losartan potassium 50 mg tablet")));
        QVERIFY(texts.first().contains(QStringLiteral("No. 0012100")));
        QVERIFY(texts.at(1).contains(QStringLiteral("Dr. Alfredo M. Lim")));
        QCOMPARE(pdfPictures(QDir(tdb->spoolFolder()).filePath(pdfs.at(1))), 0);
        QCOMPARE(
            c().scalar(QStringLiteral("SELECT RecordStatus FROM Station.tbNurseHomeMeds WHERE RequestNum = "
                                      "'H2600011'"))
                .toString(),
            QStringLiteral("P"));
    }
};

PHARMACY_TEST_MAIN(TestTakeHomeDemo)
#include "tst_takehomedemo.moc"
