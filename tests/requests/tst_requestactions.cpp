// The request screens' line actions as a pharmacist uses them: Cancel
// Request and Delay Request (the request cancelled in the database by its
// number), the item look-up by code, by the drug list and for a generic
// request, with its refusals, the client QJ's pharmacy choice and the
// dosage look-up, each line's bar code scanned in turn with the answers of
// "CODE NOT ACCEPTED", and the senior-citizen toggle, the discount box and
// the price change, with the totals they leave.

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "core/mdlMain.h"
#include "core/mdlMainSettings.h"
#include "platform/base/AppError.h"
#include "platform/db/Procedures.h"
#include "platform/libraries/PickListDialog.h"
#include "platform/ui/FlexGrid.h"
#include "posting/ScanCheck.h"
#include "posting/ScanWalk.h"
#include "requests/RequestActions.h"
#include "tests/requests/RequestFixture.h"
#include "tests/support/DbTestCase.h"
#include "tests/support/Libraries.h"
#include "tests/support/Printouts.h"

using namespace testsupport;
using namespace requestfixture;
using namespace requests;
using namespace mdlMain;

Q_DECLARE_METATYPE(requests::LineState)
Q_DECLARE_METATYPE(testsupport::PasteWay)

namespace {

// The screen shown and active.
NurseRequestForm& shown(bool inPatient) {
    NurseRequestForm& f = inPatient ? static_cast<NurseRequestForm&>(openInPatient())
                                    : static_cast<NurseRequestForm&>(openOutPatient());
    screenWindow = f.window();
    f.window()->activateWindow();
    if (!QTest::qWaitForWindowActive(f.window())) qWarning("the request screen did not become active");
    settle();
    return f;
}

// The editor's text replaced as the pharmacist types (or a scanner sends a
// code), then the look-up button.
void typeAndLookUp(NurseRequestForm& f, const QString& text) {
    QLineEdit* editor = f.grid().txtEntry();
    editor->selectAll();
    QTest::keyClicks(editor, text);
    settle();
    QTest::mouseClick(f.grid().cmdEntry(), Qt::LeftButton);
    settle();
}

QString cell(NurseRequestForm& f, int row, int col) {
    return f.grid().flexMSEntry()->TextMatrix(row, col);
}

// Code, description, requested, issued, stock, amount, unit price and the
// two price bases of a line.
QString prices(NurseRequestForm& f, int row) {
    QStringList out;
    for (int col : {1, 2, 4, 5, 6, 7, 9, 20, 21}) out << cell(f, row, col);
    return out.join(QLatin1Char('|'));
}

// A pick list's hands: choose this code.
Modals::Hands choose(const QString& code) {
    return [code](ui::Form& list) {
        static_cast<PickListDialog&>(list).Chosen = code;
        list.Unload();
    };
}

Modals::Hands pharmacy(int option) {
    return [option](ui::Form& f) {
        f.control<QRadioButton>(QStringLiteral("Option1(%1)").arg(option))->setChecked(true);
        click(f, QStringLiteral("Command1"));
    };
}

// The hospital works by generic name: its drug list lists the generics.
void byGenericName() {
    gByGeneric = true;
    gListDrugs = std::make_unique<DrugPicker>(DrugPicker::Mode::ByGeneric);
    gListDrugs->InitConnection(Db().connectionString());
}

const QString kBiogesicBarcode = QStringLiteral("4806503220512");
const QString kNeozepBarcode = QStringLiteral("4806503220529");
const QString kAmoxBarcode = QStringLiteral("4800016110016");
const QString kWithdrawnBarcode = QStringLiteral("4800099000099");
// A box whose bar code no item carries.
const QString kUnknownBox = QStringLiteral("4800000000000");
// Cetirizine's box: an item of another generic than paracetamol.
const QString kCetirizineBox = QStringLiteral("4800000000024");

// Everything the save printed, and the stock-card lines it posted
// ("ItemID quantity", in the order posted).
QStringList printed(const QString& folder) {
    QStringList texts;
    for (const QString& f : spooledPdfs(folder)) texts << pdfText(QDir(folder).filePath(f));
    return texts;
}
QStringList postedLines(db::Connection& c) {
    QStringList out;
    db::Recordset rs =
        c.query(QStringLiteral("SELECT ItemID, Quantity FROM Inventory.tbInvStockcard ORDER BY StockCardID"));
    for (; !rs.eof(); rs.moveNext())
        out << QStringLiteral("%1 %2").arg(vb::Trim(rs.text(QStringLiteral("ItemID"))),
                                          vb::CStr(rs.number(QStringLiteral("Quantity"))));
    return out;
}

}  // namespace

class TestRequestActions : public DbTestCase {
    Q_OBJECT

    // The admission's lines: 1 AMOX500 (21 x 12.50), 2 PNSS1L (2 at the
    // fixed charge of 7.50), 3 a generic request of paracetamol (6, no
    // price yet), 4 item 30013 (2 x 8.00); total 293.5.  The visit's: 1
    // AMOX500, 2 PNSS1L, 3 the generic request; total 277.5.  Another
    // ward's request of AMOX500 for the admission stays out of the screen.
    void prepare() override {
        fill(c());
        addItem(c(), QStringLiteral("30012"), QStringLiteral("Biogesic"), 6.5, 6, 80, 0, QStringLiteral("1"),
                QString(), kBiogesicBarcode);
        addItem(c(), QStringLiteral("30013"), QStringLiteral("Neozep"), 8, 7.5, 60, 0, QStringLiteral("1"),
                QString(), kNeozepBarcode);
        addItem(c(), QStringLiteral("30099"), QStringLiteral("Withdrawn"), 5, 5, 10);
        c().execute(
            QStringLiteral("UPDATE Inventory.tbInvMaster SET Status = 1, Barcode = ? WHERE ItemID = '30099'"),
            {kWithdrawnBarcode});
        insert(
            c(),
            {request("R1", kAdmission, "2W", "AMOX500", 21, 1),
             request("R2", kAdmission, "2W", "PNSS1L", 2, 2),
             request("R9", kAdmission, "2W", "1010", 6, 3, true),
             request("R7", kAdmission, "2W", "30013", 2, 4),
             request("R5", kAdmission, "ICU", "AMOX500", 4, 5), request("R3", kVisit, "ER", "AMOX500", 21, 1),
             request("R4", kVisit, "ER", "PNSS1L", 2, 2), request("R6", kVisit, "ER", "1010", 6, 3, true)});
        insert(c(), {row("Build_File.tbCoDosage", {{"DosageID", "TID"}, {"Frequency", 3.0}}),
                     row("Build_File.tbCoDosage", {{"DosageID", "QID"}, {"Frequency", 4.0}})});
    }

    // The libraries the look-ups call, the drug list by brand name.
    void started() override {
        startSession();
        connectLibraries(c());
    }

    QString requestStatus(const QString& request) {
        return c()
            .scalar(QStringLiteral("SELECT COALESCE(RecordStatus, '') || '|' || COALESCE(StatusBy, '') "
                                   "FROM Station.tbNurseCommunicationFile WHERE RequestNum = ?"),
                    {request})
            .toString();
    }

private Q_SLOTS:
    // ---- Cancel Request and Delay Request on line 1.

    void cancelAndDelay_data() {
        QTest::addColumn<bool>("inPatient");
        QTest::addColumn<bool>("cancel");  // else Delay Request
        QTest::addColumn<LineState>("before");
        QTest::addColumn<int>("answer");    // 0: no question
        QTest::addColumn<QString>("told");  // why nothing was done, without a question
        QTest::addColumn<bool>("refused");
        QTest::addColumn<LineState>("after");
        QTest::addColumn<QString>("status");  // the request's in the database
        QTest::addColumn<QString>("total");
        const auto O = LineState::Open, C = LineState::Cancelled, D = LineState::Delayed;
        QTest::newRow("in: cancel") << true << true << O << int(ui::vbYes) << "" << false << C << "C|1001"
                                    << " 31.00";
        QTest::newRow("out: cancel, by the visit")
            << false << true << O << int(ui::vbYes) << "" << false << C << "C|1001"
            << " 15.00";
        QTest::newRow("in: cancel answered No")
            << true << true << O << int(ui::vbNo) << "" << false << O << "|"
            << " 293.50";
        QTest::newRow("in: delay") << true << false << O << int(ui::vbYes) << "" << false << D << "|"
                                   << " 31.00";
        QTest::newRow("out: delay answered No")
            << false << false << O << int(ui::vbNo) << "" << false << O << "|"
            << " 277.50";
        QTest::newRow("in: cancel a delayed line")
            << true << true << D << int(ui::vbYes) << "" << false << C << "C|1001"
            << " 31.00";
        // Its request is closed: it cannot wait for a later dispensing.
        QTest::newRow("in: delay a cancelled line: says it cannot")
            << true << false << C << 0 << kCancelledNotDelayed << false << C << "|"
            << " 293.50";
        QTest::newRow("in: the database refuses")
            << true << true << O << int(ui::vbYes) << "" << true << O << "|"
            << " 293.50";
        QTest::newRow("out: the database refuses")
            << false << true << O << int(ui::vbYes) << "" << true << O << "|"
            << " 277.50";
    }
    void cancelAndDelay() {
        QFETCH(bool, inPatient);
        QFETCH(bool, cancel);
        QFETCH(LineState, before);
        QFETCH(int, answer);
        QFETCH(QString, told);
        QFETCH(bool, refused);
        QFETCH(LineState, after);
        QFETCH(QString, status);
        QFETCH(QString, total);
        NurseRequestForm& f = shown(inPatient);
        QCOMPARE(header(f, 6), inPatient ? QStringLiteral(" 293.50") : QStringLiteral(" 277.50"));
        f.lines().line(1).state = before;
        f.refreshLines();
        // The editor stands open over the line's dosage.
        editAt(f, 1, 3);
        QCOMPARE(f.grid().txtEntry()->isVisible(), before != LineState::Cancelled);
        QStringList sent;
        if (refused)
            db::ProcedureRegistry::add(
                QStringLiteral("Inventory..Pharma_CancelNursingRequest"), [](db::ProcCall&) {
                    throw AppError(QString(), QStringLiteral("Lock request time out period exceeded."), 1222);
                });
        Messages messages;
        if (answer)
            // Cancelling a request cannot be undone: No is its default.
            messages.expect(cancel ? kCancelQuestion : kDelayQuestion,
                            ui::vbYesNo + ui::vbQuestion + (cancel ? ui::vbDefaultButton2 : 0),
                            ui::programTitle(), answer);
        if (!told.isEmpty()) messages.expect(told, ui::vbInformation, ui::programTitle());
        if (refused)
            messages.expect(QStringLiteral("Lock request time out period exceeded."), ui::vbOKOnly,
                            QStringLiteral("Message"));
        (cancel ? f.controls().cmdCancel : f.controls().cmdDelay)->click();
        settle();
        VERIFY_MESSAGES(messages);
        QCOMPARE(f.lines().line(1).state, after);
        const QString mark = after == LineState::Cancelled ? kCancelled
                             : after == LineState::Delayed ? kDelayed
                                                           : QString();
        if (after == LineState::Open) {
            QCOMPARE(cell(f, 1, 3), QStringLiteral("TID"));
            QCOMPARE(cell(f, 1, 7), QStringLiteral("262.50"));
        } else {
            QCOMPARE(cell(f, 1, 3) + cell(f, 1, 8), mark + mark);
            for (int col = 4; col <= 7; ++col) QCOMPARE(cell(f, 1, col), kVoid);
            QCOMPARE(cell(f, 1, 10), inPatient ? QStringLiteral("R1") : QStringLiteral("R3"));
            QCOMPARE(f.grid().flexMSEntry()->CellPicture(1, 11).cacheKey(),
                     NurseRequestForm::picture(DiscountPicture::Withdrawn).cacheKey());
        }
        QCOMPARE(header(f, 6), total);
        QCOMPARE(requestStatus(inPatient ? QStringLiteral("R1") : QStringLiteral("R3")), status);
        // The request of the same item from another ward stays open.
        QCOMPARE(requestStatus(QStringLiteral("R5")), QStringLiteral("|"));
        if (after != before) {
            QVERIFY(!f.grid().txtEntry()->isVisible());
            QVERIFY(!f.grid().cmdEntry()->isVisible());
            QCOMPARE(focusName(), QStringLiteral("flexMSEntry"));
            QCOMPARE(f.controls().cmdCancel->isEnabled(), after != LineState::Cancelled);
        }
    }

    // Another workstation served line 1's request after the screen listed
    // it: Cancel Request says so and lists the lines still waiting; the
    // request stays served.
    void cancelARequestServedElsewhere() {
        NurseRequestForm& f = shown(true);
        QCOMPARE(cell(f, 1, 1), QStringLiteral("AMOX500"));
        c().execute(
            QStringLiteral("UPDATE Station.tbNurseCommunicationFile SET RecordStatus = 'P', StatusBy = "
                           "'2001' WHERE RequestNum = 'R1'"));
        insert(c(), stockLine({{"IdNum", kAdmission},
                               {"ItemID", "AMOX500"},
                               {"RefNum", "0000777"},
                               {"RequestNum", "R1"},
                               {"Quantity", 21}}));
        editAt(f, 1, 3);
        Messages messages;
        messages.expect(kCancelQuestion, ui::vbYes)
            .expect(QStringLiteral("Request R1 was already served under charge slip 0000777."),
                    ui::vbExclamation, QStringLiteral("Message"));
        f.controls().cmdCancel->click();
        settle();
        VERIFY_MESSAGES(messages);
        QCOMPARE(cell(f, 1, 1), QStringLiteral("PNSS1L"));
        QCOMPARE(f.lines().lineCount(), 3);
        QCOMPARE(requestStatus(QStringLiteral("R1")), QStringLiteral("P|2001"));
    }

    // ---- Replacing a line's item (without bar-code checking).

    void replaceItem_data() {
        QTest::addColumn<bool>("inPatient");
        QTest::addColumn<bool>("byGeneric");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("list");     // frmDrugList's choice; "-": not shown
        QTest::addColumn<QString>("message");  // "": none
        QTest::addColumn<QString>("line");     // prices() after; "": unchanged
        QTest::addColumn<QString>("number");   // column 0 after
        QTest::addColumn<QString>("total");
        const QString amoxIn = QStringLiteral("AMOX500|Amoxicillin tablet|21|21|1200|262.50|12.5|11.75|12.5");
        QTest::newRow("in: by code") << true << false << 1 << "30012"
                                     << "-"
                                     << ""
                                     << "30012|Biogesic tablet|21|21|80|136.50|6.5|6|6.5"
                                     << "1"
                                     << " 167.50";
        QTest::newRow("out: by code") << false << false << 1 << "30012"
                                      << "-"
                                      << ""
                                      << "30012|Biogesic tablet|21|21|80|136.50|6.5|6|6.5"
                                      << "1"
                                      << " 151.50";
        QTest::newRow("in: by the drug list") << true << false << 1 << "Cef"
                                              << "CEFU750"
                                              << ""
                                              << "CEFU750|Cefuroxime tablet|21|21|150|3885.00|185|172.5|185"
                                              << "1"
                                              << " 3916.00";
        // An item's code, in any letter case, or its bar code (scanned
        // without bar-code checking) is the item at once: no list of one
        // row to confirm it.
        QTest::newRow("in: an item's code, no list")
            << true << false << 1 << "cefu750"
            << "-"
            << ""
            << "CEFU750|Cefuroxime tablet|21|21|150|3885.00|185|172.5|185"
            << "1"
            << " 3916.00";
        QTest::newRow("in: an item's code, by generic, no list")
            << true << true << 1 << "CEFU750"
            << "-"
            << ""
            << "CEFU750|Cefuroxime tablet|21|21|150|3885.00|185|172.5|185"
            << "1"
            << " 3916.00";
        QTest::newRow("in: a bar code, no list")
            << true << false << 1 << "4800000007508"
            << "-"
            << ""
            << "CEFU750|Cefuroxime tablet|21|21|150|3885.00|185|172.5|185"
            << "1"
            << " 3916.00";
        QTest::newRow("in: nothing chosen in the list") << true << false << 1 << "Cef"
                                                        << ""
                                                        << "" << amoxIn << "1"
                                                        << " 293.50";
        QTest::newRow("in: another line's item") << true << false << 1 << "30013"
                                                 << "-" << kDuplicateItem << amoxIn << "1"
                                                 << " 293.50";
        QTest::newRow("in: set to inactive") << true << false << 1 << "30099"
                                             << "-" << kInactiveItem << amoxIn << "1"
                                             << " 293.50";
        QTest::newRow("in: not in the catalogue") << true << false << 1 << "99999"
                                                  << "-"
                                                  << "" << amoxIn << "1"
                                                  << " 293.50";
        QTest::newRow("in: a generic request, an item of its generic")
            << true << false << 3 << "1010"
            << "30012"
            << ""
            << "30012|Biogesic tablet|6|6|80|39.00|6.5|6|6.5"
            << "3"
            << " 332.50";
        QTest::newRow("in: a generic request, by generic") << true << true << 3 << "1010"
                                                           << "1010"
                                                           << ""
                                                           << "30012|Biogesic tablet|6|6|80|39.00|6.5|6|6.5"
                                                           << "3"
                                                           << " 332.50";
        QTest::newRow("out: a generic request, by generic") << false << true << 3 << "1010"
                                                            << "1010"
                                                            << ""
                                                            << "30012|Biogesic tablet|6|6|80|39.00|6.5|6|6.5"
                                                            << ""
                                                            << " 316.50";
    }
    void replaceItem() {
        QFETCH(bool, inPatient);
        QFETCH(bool, byGeneric);
        QFETCH(int, row);
        QFETCH(QString, typed);
        QFETCH(QString, list);
        QFETCH(QString, message);
        QFETCH(QString, line);
        QFETCH(QString, number);
        QFETCH(QString, total);
        if (byGeneric) byGenericName();
        c().execute(QStringLiteral(
            "UPDATE Inventory.tbInvMaster SET Barcode = '4800000007508' WHERE ItemID = 'CEFU750'"));
        NurseRequestForm& f = shown(inPatient);
        const QString before = prices(f, row);
        const QString request = cell(f, row, 10);
        editAt(f, row, 1);
        QVERIFY(f.grid().txtEntry()->isVisible());
        Modals modals;
        if (list != QLatin1String("-")) modals.on(QStringLiteral("frmDrugList"), choose(list));
        Messages messages;
        if (message == kDuplicateItem) messages.expect(message, ui::vbExclamation, ui::programTitle());
        if (message == kInactiveItem) messages.expect(message, ui::vbOKOnly, ui::programTitle());
        typeAndLookUp(f, typed);
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        const bool replaced = line != before;
        QCOMPARE(prices(f, row), line);
        QCOMPARE(cell(f, row, 0), number);
        QCOMPARE(cell(f, row, 10), request);
        QCOMPARE(header(f, 6), total);
        if (replaced) {
            QCOMPARE(cell(f, row, 17), QString());
            // Editing moved on to the line's dosage.
            QCOMPARE(f.grid().Row(), row);
            QCOMPARE(f.grid().Col(), 3);
        } else {
            // The editor keeps what was typed (or chosen), and the focus.
            QVERIFY(f.grid().txtEntry()->isVisible());
            QCOMPARE(f.grid().Col(), 1);
            if (!list.isEmpty())
                QCOMPARE(f.grid().txtEntry()->text(), list == QLatin1String("-") ? typed : list);
            QCOMPARE(focusName(), QStringLiteral("txtEntry"));
        }
    }

    // A generic request whose generic no item carries ends with a message
    // instead of an empty list, by brand and by generic.
    void genericWithoutItems() {
        insert(c(), {row("Inventory.tbInvGeneric", {{"GenericID", "2020"}, {"GenericName", "Orphan"}}),
                     request("R8", kAdmission, "2W", "2020", 3, 8, true)});
        NurseRequestForm& f = shown(true);
        QCOMPARE(cell(f, 5, 0), QStringLiteral("5+"));
        for (bool byGeneric : {false, true}) {
            if (byGeneric) byGenericName();
            editAt(f, 4, 1);
            editAt(f, 5, 1);
            Modals modals;
            if (byGeneric) modals.on(QStringLiteral("frmDrugList"), choose(QStringLiteral("2020")));
            Messages messages;
            messages.expect(kNoItemOfGeneric, ui::vbInformation, QStringLiteral("MESSAGE"));
            typeAndLookUp(f, QStringLiteral("2020"));
            VERIFY_MODALS(modals);
            VERIFY_MESSAGES(messages);
            QCOMPARE(cell(f, 5, 17), QStringLiteral("*"));
            QCOMPARE(cell(f, 5, 1), QStringLiteral("2020"));
        }
    }

    // Client QJ chooses the pharmacy at every code look-up; the choice stays
    // the session's location.
    void qjChoosesThePharmacy() {
        gClientName = QStringLiteral("QJ");
        NurseRequestForm& f = shown(false);
        editAt(f, 1, 1);
        Modals modals;
        modals.on(QStringLiteral("frmListDrugs"), pharmacy(1));
        typeAndLookUp(f, QStringLiteral("30012"));
        VERIFY_MODALS(modals);
        // Nothing of it is stocked at the special pharmacy.
        QCOMPARE(gLocationID, QStringLiteral("109"));
        QCOMPARE(cell(f, 1, 1), QStringLiteral("AMOX500"));
        modals.on(QStringLiteral("frmListDrugs"), pharmacy(0));
        typeAndLookUp(f, QStringLiteral("30012"));
        VERIFY_MODALS(modals);
        QCOMPARE(gLocationID, QStringLiteral("20"));
        QCOMPARE(cell(f, 1, 1), QStringLiteral("30012"));
    }

    // The dosage: known, or chosen in the dosage list; the requested
    // quantity follows the frequency only where none is above 0.
    void dosage_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("list");  // "-": not shown
        QTest::addColumn<double>("requested");
        QTest::addColumn<QString>("dosage");
        QTest::addColumn<QString>("requestedAfter");
        QTest::newRow("known, any case") << "qid"
                                         << "-" << 0.0 << "QID"
                                         << "4";
        QTest::newRow("known, requested kept") << "QID"
                                               << "-" << 2.0 << "QID"
                                               << "2";
        QTest::newRow("chosen in the list") << "Q"
                                            << "TID" << 0.0 << "TID"
                                            << "3";
        QTest::newRow("unknown") << "Q"
                                 << "" << 0.0 << "TID"
                                 << "0";
    }
    void dosage() {
        QFETCH(QString, typed);
        QFETCH(QString, list);
        QFETCH(double, requested);
        QFETCH(QString, dosage);
        QFETCH(QString, requestedAfter);
        NurseRequestForm& f = shown(true);
        f.lines().line(1).requested = requested;
        f.refreshLines();
        editAt(f, 1, 3);
        Modals modals;
        if (list != QLatin1String("-")) modals.on(QStringLiteral("frmDosageList"), choose(list));
        typeAndLookUp(f, typed);
        VERIFY_MODALS(modals);
        QCOMPARE(cell(f, 1, 3), dosage);
        QCOMPARE(cell(f, 1, 4), requestedAfter);
    }

    // ---- Each line's bar code scanned in turn.

    void scanning_data() {
        QTest::addColumn<bool>("inPatient");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("scan");
        QTest::addColumn<QString>("box");  // the button of "CODE NOT ACCEPTED"; "": not shown
        QTest::addColumn<int>("cancelAnswer");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("flag");     // the scanned line's scan flag after
        QTest::addColumn<QString>("picture");  // its picture: check, wrong, or "" (none)
        QTest::addColumn<int>("nextRow");      // where the editor is then
        QTest::addColumn<QString>("code");     // the scanned line's code after
        QTest::addColumn<QString>("status");   // its request in the database
        for (bool in : {true, false}) {
            const QString n = in ? QStringLiteral("in: ") : QStringLiteral("out: ");
            const QString amox = QStringLiteral("AMOX500");
            QTest::newRow(qPrintable(n + "the line's own")) << in << 1 << kAmoxBarcode << "" << 0 << ""
                                                            << "1"
                                                            << "check" << 2 << amox << "|";
            // A line whose item has no bar code on file takes a box of no
            // item; another item's box is refused like any wrong box.
            QTest::newRow(qPrintable(n + "a line without a bar code, a box of no item"))
                << in << 2 << kUnknownBox << "" << 0 << ""
                << "1"
                << "check" << 3 << "PNSS1L"
                << "|";
            QTest::newRow(qPrintable(n + "a line without a bar code, another item's box"))
                << in << 2 << kBiogesicBarcode << "cmdRetry" << 0 << ""
                << "0"
                << "wrong" << 2 << "PNSS1L"
                << "|";
            QTest::newRow(qPrintable(n + "a line without a bar code, changed to the box's item"))
                << in << 2 << kBiogesicBarcode << "cmdChange" << 0 << ""
                << "1"
                << "check" << 3 << "30012"
                << "|";
            QTest::newRow(qPrintable(n + "retry")) << in << 1 << kBiogesicBarcode << "cmdRetry" << 0 << ""
                                                   << "0"
                                                   << "wrong" << 1 << amox << "|";
            QTest::newRow(qPrintable(n + "the box closed: retry"))
                << in << 1 << kBiogesicBarcode << "close" << 0 << ""
                << "0"
                << "wrong" << 1 << amox << "|";
            // A cancelled request is settled, and ticked on either screen
            // (the out-patient screen once drew it a red cross).
            QTest::newRow(qPrintable(n + "cancel the request"))
                << in << 1 << kBiogesicBarcode << "cmdCancel" << int(ui::vbYes) << ""
                << "1"
                << "check" << 2 << amox << "C|1001";
            QTest::newRow(qPrintable(n + "cancel answered No: scan again"))
                << in << 1 << kBiogesicBarcode << "cmdCancel" << int(ui::vbNo) << ""
                << "0"
                << "wrong" << 1 << amox << "|";
            QTest::newRow(qPrintable(n + "change to the scanned item"))
                << in << 1 << kBiogesicBarcode << "cmdChange" << 0 << ""
                << "1"
                << "check" << 2 << "30012"
                << "|";
            // A change that cannot be made is told, and the line waits for
            // a new scan, unticked: a wrong box never passes.
            QTest::newRow(qPrintable(n + "change to an unknown code"))
                << in << 1 << QStringLiteral("999") << "cmdChange" << 0
                << posting::ScanNotOnFileMessage("999") << "0"
                << "wrong" << 1 << amox << "|";
            QTest::newRow(qPrintable(n + "an unknown code: cancel the request"))
                << in << 1 << QStringLiteral("999") << "cmdCancel" << int(ui::vbYes) << ""
                << "1"
                << "check" << 2 << amox << "C|1001";
            QTest::newRow(qPrintable(n + "change to an inactive item"))
                << in << 1 << kWithdrawnBarcode << "cmdChange" << 0 << kInactiveItem << "0"
                << "wrong" << 1 << amox << "|";
        }
        QTest::newRow("in: change to another line's item")
            << true << 1 << kNeozepBarcode << "cmdChange" << 0 << kDuplicateItem << "0"
            << "wrong" << 1 << "AMOX500"
            << "|";
        QTest::newRow("in: the last line stays") << true << 4 << kNeozepBarcode << "" << 0 << ""
                                                 << "1"
                                                 << "check" << 4 << "30013"
                                                 << "|";
    }
    void scanning() {
        QFETCH(bool, inPatient);
        QFETCH(int, row);
        QFETCH(QString, scan);
        QFETCH(QString, box);
        QFETCH(int, cancelAnswer);
        QFETCH(QString, message);
        QFETCH(QString, flag);
        QFETCH(QString, picture);
        QFETCH(int, nextRow);
        QFETCH(QString, code);
        QFETCH(QString, status);
        gCheckBarCode = true;
        // The antibiotic's colours shown, where a request may be changed.
        gShowColorAntibiotic = box == QLatin1String("cmdChange");
        NurseRequestForm& f = shown(inPatient);
        const int flagColumn = ColumnsOf(f.screen()).scanFlag;
        if (gShowColorAntibiotic)
            QCOMPARE(f.grid().flexMSEntry()->CellForeColor(1, 1), ui::OleColor(0xFF00FF));
        QCOMPARE(cell(f, row, flagColumn), QStringLiteral("0"));
        // Entered from another line, as the pharmacist reaches it.
        editAt(f, row == 1 ? 2 : 1, 1);
        editAt(f, row, 1);
        QCOMPARE(f.scanRow, row);
        Modals modals;
        if (box == QLatin1String("close"))
            modals.on(QStringLiteral("frmMessageBoxBarCode"), [](ui::Form& b) { b.window()->close(); });
        else if (!box.isEmpty())
            modals.on(QStringLiteral("frmMessageBoxBarCode"), [box](ui::Form& b) { click(b, box); });
        Messages messages;
        if (cancelAnswer) messages.expect(kCancelQuestion, cancelAnswer);
        if (!message.isEmpty()) messages.expect(message);
        typeAndEnter(f, scan);
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        QCOMPARE(cell(f, row, flagColumn), flag);
        const ScanPicture shownPicture = picture == QLatin1String("check")   ? ScanPicture::Checked
                                         : picture == QLatin1String("wrong") ? ScanPicture::Wrong
                                                                             : ScanPicture::Unchecked;
        QCOMPARE(f.lines().line(row).scanPicture, shownPicture);
        QCOMPARE(f.grid().flexMSEntry()->CellPicture(row, 0).cacheKey(),
                 NurseRequestForm::picture(shownPicture).cacheKey());
        QCOMPARE(cell(f, row, 1), code);
        QCOMPARE(requestStatus(cell(f, row, 10)), status);
        // The editor waits over the next scan's line, showing its code, also
        // after an item was changed: the next scan goes to that code.
        QCOMPARE(f.grid().Row(), nextRow);
        QCOMPARE(f.grid().Col(), 1);
        QCOMPARE(f.scanRow, nextRow);
        QVERIFY(f.grid().txtEntry()->isVisible());
        QCOMPARE(focusName(), QStringLiteral("txtEntry"));
        QCOMPARE(f.grid().txtEntry()->text(), cell(f, nextRow, 1));
        if (box == QLatin1String("cmdChange") && message.isEmpty() && row == 1) {
            // The scanner's next keys go where the focus is: line 2's code,
            // whose item has no bar code on file: a box of no item passes.
            const QString dosage = cell(f, nextRow, 3);
            type(kUnknownBox);
            press(Qt::Key_Return);
            QCOMPARE(cell(f, nextRow, flagColumn), QStringLiteral("1"));
            QCOMPARE(cell(f, nextRow, 3), dosage);
            QCOMPARE(f.grid().Row(), nextRow + 1);
            QCOMPARE(f.grid().Col(), 1);
        }
        if (gShowColorAntibiotic && row == 1) {
            // The line's colour is its item's: amoxicillin's pink, or none
            // once the line was changed to Biogesic.
            ui::FlexGrid* g = f.grid().flexMSEntry();
            const bool changed = code == QLatin1String("30012");
            QCOMPARE(g->CellForeColor(row, 2),
                     changed ? g->palette().color(QPalette::Text) : ui::OleColor(0xFF00FF));
            QCOMPARE(g->CellFontBold(row, 1), !changed);
        }
        if (code == QLatin1String("30012")) {
            QCOMPARE(cell(f, row, 2), QStringLiteral("Biogesic tablet"));
            QCOMPARE(cell(f, row, ColumnsOf(f.screen()).barcode), kBiogesicBarcode);
        }
    }

    // A scan typed on a cancelled line is one input, whatever comes of it.
    // With a line still to scan it goes on there, and that line's check
    // tells so; with none (or without bar-code checking) the line takes no
    // entry, which a box tells once the whole scan is in, its Enter
    // included, so that no key of the scan answers the box: it stands until
    // the pharmacist answers it.  Every scan there is told so.
    void aScanOnACancelledLine_data() {
        QTest::addColumn<bool>("inPatient");
        QTest::addColumn<bool>("checking");
        QTest::addColumn<bool>("everyLine");  // cancelled; else line 1 alone
        QTest::addColumn<QString>("scan");
        QTest::addColumn<QString>("told");
        QTest::newRow("in: no line left to scan")
            << true << true << true << kAmoxBarcode << posting::LockedLineMessage(1);
        QTest::newRow("out: no line left to scan")
            << false << true << true << kAmoxBarcode << posting::LockedLineMessage(1);
        QTest::newRow("in: without bar-code checking")
            << true << false << false << kAmoxBarcode << posting::LockedLineMessage(1);
        // Line 2's item has no bar code on file: a box of no item passes.
        QTest::newRow("in: the next line to scan takes it")
            << true << true << false << kUnknownBox << posting::ScanMovedMessage(1, 2);
    }
    void aScanOnACancelledLine() {
        QFETCH(bool, inPatient);
        QFETCH(bool, checking);
        QFETCH(bool, everyLine);
        QFETCH(QString, scan);
        QFETCH(QString, told);
        gCheckBarCode = checking;
        NurseRequestForm& f = shown(inPatient);
        const int flagColumn = ColumnsOf(f.screen()).scanFlag;
        for (int row = 1; row <= (everyLine ? f.lines().lineCount() : 1); ++row)
            f.lines().line(row).state = LineState::Cancelled;
        f.refreshLines();
        editAt(f, 1, 1);
        QVERIFY(!f.grid().txtEntry()->isVisible());
        QStringList flags, codes;
        for (int row = 1; row <= f.lines().lineCount(); ++row) {
            flags << cell(f, row, flagColumn);
            codes << cell(f, row, 1);
        }
        const bool goesOn = told != posting::LockedLineMessage(1);
        for (int time = 1; time <= (goesOn ? 1 : 2); ++time) {
            // How many of the scan's keys were in when each box came.
            int typed = 0;
            QList<int> keysIn;
            Messages messages;
            messages.expect(told, ui::vbInformation).whileShown([&](const ui::MsgBoxCall&) {
                keysIn << typed;
            });
            for (const QChar key : scan + QLatin1Char('\n')) {
                typeQuickly(QString(key));
                ++typed;
            }
            settle();
            VERIFY_MESSAGES(messages);
            QCOMPARE(keysIn, QList<int>{int(scan.size())});
            if (goesOn) {
                QCOMPARE(cell(f, 2, flagColumn), QStringLiteral("1"));
                QCOMPARE(f.grid().Row(), 3);
                return;
            }
            // Nothing of it was entered anywhere, and line 1 is still current.
            QCOMPARE(f.grid().Row(), 1);
            QCOMPARE(focusName(), QStringLiteral("flexMSEntry"));
            for (int row = 1; row <= f.lines().lineCount(); ++row) {
                QCOMPARE(cell(f, row, flagColumn), flags[row - 1]);
                QCOMPARE(cell(f, row, 1), codes[row - 1]);
            }
        }
    }

    // A line whose own item cannot be issued is not ticked as it stands: an
    // item set to inactive by its own box, or, having no bar code on file,
    // by its code or a box of no item; a request of an item not on file
    // (shown, to be changed or cancelled) by a box of no item.  No save
    // would issue it: it is told why and waits for another item's box,
    // which changes it.  (Once ticked, and refused only at the save.)
    void aLineThatCannotBeIssuedIsNotTicked_data() {
        QTest::addColumn<bool>("inPatient");
        QTest::addColumn<QString>("request");  // the line's request; R8, an item not on file
        QTest::addColumn<QString>("scan");
        QTest::addColumn<QString>("message");
        for (bool in : {true, false}) {
            const QString n = in ? QStringLiteral("in: ") : QStringLiteral("out: ");
            const QString amox = in ? QStringLiteral("R1") : QStringLiteral("R3");
            const QString saline = in ? QStringLiteral("R2") : QStringLiteral("R4");
            QTest::newRow(qPrintable(n + "inactive: its own box"))
                << in << amox << kAmoxBarcode << posting::kScanLineInactive;
            QTest::newRow(qPrintable(n + "inactive, no bar code on file: its own code"))
                << in << saline << QStringLiteral("PNSS1L") << posting::kScanLineInactive;
            QTest::newRow(qPrintable(n + "inactive, no bar code on file: a box of no item"))
                << in << saline << kUnknownBox << posting::kScanLineInactive;
            QTest::newRow(qPrintable(n + "not on file: a box of no item"))
                << in << QStringLiteral("R8") << kUnknownBox << posting::kScanLineNotOnFile;
        }
    }
    void aLineThatCannotBeIssuedIsNotTicked() {
        QFETCH(bool, inPatient);
        QFETCH(QString, request);
        QFETCH(QString, scan);
        QFETCH(QString, message);
        if (request == QLatin1String("R8"))
            insert(c(), {inPatient ? requestfixture::request("R8", kAdmission, "2W", "GONE", 3, 6)
                                   : requestfixture::request("R8", kVisit, "ER", "GONE", 3, 6)});
        gCheckBarCode = true;
        NurseRequestForm& f = shown(inPatient);
        int row = 0;
        for (int r = 1; r <= f.lines().lineCount() && !row; ++r)
            if (cell(f, r, 10) == request) row = r;
        QVERIFY(row > 0);
        if (request == QLatin1String("R8"))
            QCOMPARE(cell(f, row, 2), kUnavailableDescription);
        else
            c().execute(QStringLiteral("UPDATE Inventory.tbInvMaster SET Status = 1 WHERE ItemID = ?"),
                        {cell(f, row, 1)});
        const int flagColumn = ColumnsOf(f.screen()).scanFlag;
        editAt(f, row == 1 ? 2 : 1, 1);
        editAt(f, row, 1);
        Messages messages;
        messages.expect(message, ui::vbExclamation);
        typeAndEnter(f, scan);
        VERIFY_MESSAGES(messages);
        QCOMPARE(cell(f, row, flagColumn), QStringLiteral("0"));
        QCOMPARE(f.lines().line(row).scanPicture, ScanPicture::Wrong);
        QCOMPARE(f.grid().Row(), row);
        QCOMPARE(f.grid().Col(), 1);
        // Another item's box, Change Request: the line takes it, ticked.
        Modals modals;
        modals.on(QStringLiteral("frmMessageBoxBarCode"), [](ui::Form& b) { click(b, "cmdChange"); });
        typeAndEnter(f, kBiogesicBarcode);
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        QCOMPARE(cell(f, row, 1), QStringLiteral("30012"));
        QCOMPARE(cell(f, row, flagColumn), QStringLiteral("1"));
        QVERIFY(!f.lines().line(row).unavailable);
    }

    // A delayed line whose box is scanned, or that takes another item at
    // Change Request, is to be issued now: its delay is lifted and the save
    // posts it.  (Once it showed the new item ticked and still delayed, and
    // nothing was posted.)
    void aDelayedLineScannedIsIssued_data() {
        QTest::addColumn<bool>("inPatient");
        QTest::addColumn<QString>("scan");
        QTest::addColumn<QString>("posted");
        for (bool in : {true, false}) {
            const QString n = in ? QStringLiteral("in: ") : QStringLiteral("out: ");
            QTest::newRow(qPrintable(n + "its own box")) << in << kAmoxBarcode << "AMOX500";
            QTest::newRow(qPrintable(n + "another item, changed")) << in << kBiogesicBarcode << "30012";
        }
    }
    void aDelayedLineScannedIsIssued() {
        QFETCH(bool, inPatient);
        QFETCH(QString, scan);
        QFETCH(QString, posted);
        gCheckBarCode = true;
        gMaxReceiptEntry = 15;
        NurseRequestForm& f = shown(inPatient);
        const int flagColumn = ColumnsOf(f.screen()).scanFlag;
        // The other lines wait for another day.
        for (int r = 2; r <= f.lines().lineCount(); ++r) f.lines().line(r).state = LineState::Delayed;
        f.refreshLines();
        editAt(f, 1, 1);
        Messages messages;
        messages.expect(kDelayQuestion, ui::vbYes);
        f.controls().cmdDelay->click();
        settle();
        VERIFY_MESSAGES(messages);
        QCOMPARE(f.lines().line(1).state, LineState::Delayed);
        editAt(f, 2, 1);
        editAt(f, 1, 1);
        Modals modals;
        if (posted != QLatin1String("AMOX500"))
            modals.on(QStringLiteral("frmMessageBoxBarCode"), [](ui::Form& b) { click(b, "cmdChange"); });
        typeAndEnter(f, scan);
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        QCOMPARE(f.lines().line(1).state, LineState::Open);
        QCOMPARE(cell(f, 1, 1), posted);
        QCOMPARE(cell(f, 1, flagColumn), QStringLiteral("1"));
        QVERIFY(cell(f, 1, 3) != kDelayed);
        QVERIFY(cell(f, 1, 7) != kVoid);
        QVERIFY(f.lines().line(1).amountValue() > 0);
        // Back on the line, Save posts it.
        editAt(f, 1, 1);
        QPushButton* save = f.window()->findChild<QPushButton*>(QStringLiteral("cmdSave"));
        QVERIFY(save->isEnabled());
        save->click();
        settle();
        VERIFY_MESSAGES(messages);
        QCOMPARE(
            c().scalar(QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvStockcard WHERE ItemID = ? AND "
                                      "RequestNum = ?"),
                       {posted, inPatient ? QStringLiteral("R1") : QStringLiteral("R3")})
                .toInt(),
            1);
    }

    // A generic request's line (3, paracetamol, 6 issued) and a line whose
    // item has no bar code on file (2, sodium chloride, 2 issued), with
    // bar-code checking on at a QJ hospital, through each input and each
    // answer of "CODE NOT ACCEPTED" to Print/Save, the other lines put off:
    // the line's item and tick, what is posted for its request, and the
    // slip and (out-patient) the prescription printed, which name it.  An
    // item of the requested generic (its box, its code typed, picked from
    // the generic's items, or the generic picked where the hospital works
    // by generic) fills the generic line; any other item is a wrong box.
    // "pick:X": Enter on the line as it shows (its generic), or on a name
    // typed ("pick:X:name"), and X chosen in the list.
    void scanToSave_data() {
        QTest::addColumn<bool>("inPatient");
        QTest::addColumn<bool>("byGeneric");
        QTest::addColumn<int>("lineRow");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("box");  // the button of "CODE NOT ACCEPTED"; "": not shown
        QTest::addColumn<int>("cancelAnswer");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("code");   // the line's code after
        QTest::addColumn<QString>("flag");   // its scan flag after
        QTest::addColumn<QString>("posted");  // what Print/Save posted; "-": the save stays disabled
        QTest::addColumn<QString>("name");    // the item's name on the slip and prescription
        for (bool in : {true, false}) {
            const QString n = in ? QStringLiteral("in: ") : QStringLiteral("out: ");
            const auto add = [&](const char* name) { return &QTest::newRow(qPrintable(n + name)); };
            // ---- The generic request.
            *add("generic: its generic's box") << in << false << 3 << kBiogesicBarcode << "" << 0 << ""
                                               << "30012"
                                               << "1"
                                               << "30012 6"
                                               << "Biogesic";
            *add("generic: its generic's item typed") << in << false << 3 << "asco500"
                                                      << "" << 0 << ""
                                                      << "ASCO500"
                                                      << "1"
                                                      << "ASCO500 6"
                                                      << "Ascorbic acid";
            *add("generic: its generic's item picked") << in << false << 3 << "pick:30012"
                                                       << "" << 0 << ""
                                                       << "30012"
                                                       << "1"
                                                       << "30012 6"
                                                       << "Biogesic";
            *add("generic: its generic's item picked by name") << in << false << 3 << "pick:ASCO500:Asc"
                                                               << "" << 0 << ""
                                                               << "ASCO500"
                                                               << "1"
                                                               << "ASCO500 6"
                                                               << "Ascorbic acid";
            *add("generic, by generic: its generic's box") << in << true << 3 << kBiogesicBarcode << ""
                                                           << 0 << ""
                                                           << "30012"
                                                           << "1"
                                                           << "30012 6"
                                                           << "Biogesic";
            *add("generic, by generic: the generic picked") << in << true << 3 << "pick:1010"
                                                            << "" << 0 << ""
                                                            << "30012"
                                                            << "1"
                                                            << "30012 6"
                                                            << "Biogesic";
            *add("generic: another generic's box, retry") << in << false << 3 << kCetirizineBox << "cmdRetry"
                                                          << 0 << ""
                                                          << "1010"
                                                          << "0"
                                                          << "-"
                                                          << "";
            *add("generic: another generic's box, cancel") << in << false << 3 << kCetirizineBox << "cmdCancel"
                                                           << int(ui::vbYes) << ""
                                                           << "1010"
                                                           << "1"
                                                           << ""
                                                           << "";
            *add("generic: another generic's box, cancel answered No")
                << in << false << 3 << kCetirizineBox << "cmdCancel" << int(ui::vbNo) << ""
                << "1010"
                << "0"
                << "-"
                << "";
            *add("generic: another generic's box, change") << in << false << 3 << kCetirizineBox << "cmdChange"
                                                           << 0 << ""
                                                           << "CETI10"
                                                           << "1"
                                                           << "CETI10 6"
                                                           << "Cetirizine";
            *add("generic, by generic: another generic's box, change")
                << in << true << 3 << kCetirizineBox << "cmdChange" << 0 << ""
                << "CETI10"
                << "1"
                << "CETI10 6"
                << "Cetirizine";
            *add("generic: another generic's item picked by name, change")
                << in << false << 3 << "pick:CETI10:Cet"
                << "cmdChange" << 0 << ""
                << "CETI10"
                << "1"
                << "CETI10 6"
                << "Cetirizine";
            *add("generic: a box of no item, change") << in << false << 3 << kUnknownBox << "cmdChange" << 0
                                                      << posting::ScanNotOnFileMessage(kUnknownBox) << "1010"
                                                      << "0"
                                                      << "-"
                                                      << "";
            *add("generic: its generic's inactive item") << in << false << 3 << kWithdrawnBarcode << "" << 0
                                                         << kInactiveItem << "1010"
                                                         << "0"
                                                         << "-"
                                                         << "";
            // ---- A line whose item has no bar code on file.
            *add("no bar code: its own code") << in << false << 2 << "pnss1l"
                                              << "" << 0 << ""
                                              << "PNSS1L"
                                              << "1"
                                              << "PNSS1L 2"
                                              << "Sodium chloride";
            *add("no bar code: its own item picked") << in << false << 2 << "pick:PNSS1L:Sod"
                                                     << "" << 0 << ""
                                                     << "PNSS1L"
                                                     << "1"
                                                     << "PNSS1L 2"
                                                     << "Sodium chloride";
            *add("no bar code: a box of no item") << in << false << 2 << kUnknownBox << "" << 0 << ""
                                                  << "PNSS1L"
                                                  << "1"
                                                  << "PNSS1L 2"
                                                  << "Sodium chloride";
            *add("no bar code: another item's code, retry") << in << false << 2 << "ASCO500"
                                                            << "cmdRetry" << 0 << ""
                                                            << "PNSS1L"
                                                            << "0"
                                                            << "-"
                                                            << "";
            *add("no bar code: another item's code, cancel") << in << false << 2 << "ASCO500"
                                                             << "cmdCancel" << int(ui::vbYes) << ""
                                                             << "PNSS1L"
                                                             << "1"
                                                             << ""
                                                             << "";
            *add("no bar code: another item's code, cancel answered No")
                << in << false << 2 << "ASCO500"
                << "cmdCancel" << int(ui::vbNo) << ""
                << "PNSS1L"
                << "0"
                << "-"
                << "";
            *add("no bar code: another item's code, change") << in << false << 2 << "ASCO500"
                                                             << "cmdChange" << 0 << ""
                                                             << "ASCO500"
                                                             << "1"
                                                             << "ASCO500 2"
                                                             << "Ascorbic acid";
            *add("no bar code: another generic's box, change") << in << false << 2 << kCetirizineBox
                                                               << "cmdChange" << 0 << ""
                                                               << "CETI10"
                                                               << "1"
                                                               << "CETI10 2"
                                                               << "Cetirizine";
            *add("no bar code: another item picked, change") << in << false << 2 << "pick:ASCO500:Asc"
                                                             << "cmdChange" << 0 << ""
                                                             << "ASCO500"
                                                             << "1"
                                                             << "ASCO500 2"
                                                             << "Ascorbic acid";
        }
        // The generic's item that another line carries is told, as a
        // change to it is.
        QTest::newRow("in: generic: its generic's item on another line")
            << true << false << 3 << kNeozepBarcode << "" << 0 << kDuplicateItem << "1010"
            << "0"
            << "-"
            << "";
    }
    void scanToSave() {
        QFETCH(bool, inPatient);
        QFETCH(bool, byGeneric);
        QFETCH(int, lineRow);
        QFETCH(QString, input);
        QFETCH(QString, box);
        QFETCH(int, cancelAnswer);
        QFETCH(QString, message);
        QFETCH(QString, code);
        QFETCH(QString, flag);
        QFETCH(QString, posted);
        QFETCH(QString, name);
        insert(c(), {row("Inventory.tbInvGeneric", {{"GenericID", "2030"}, {"GenericName", "Cetirizine"}})});
        addItem(c(), QStringLiteral("CETI10"), QStringLiteral("Cetirizine"), 4, 3.5, 90, 0, QStringLiteral("1"),
                QString(), kCetirizineBox);
        c().execute(QStringLiteral("UPDATE Inventory.tbInvMaster SET GenericID = '2030' WHERE ItemID = 'CETI10'"));
        QTemporaryDir reports;
        QFile::copy(qEnvironmentVariable("PHARMACY_REPORTS_DIR") + QStringLiteral("/QJ/DocPrescription.rpt"),
                    QDir(reports.path()).filePath(QStringLiteral("DocPrescription.rpt")));
        gClientReportPath = reports.path();
        gClientName = QStringLiteral("QJ");
        gCheckBarCode = true;
        gMaxReceiptEntry = 15;
        for (const QString& pdf : spooledPdfs(tdb->spoolFolder())) QDir(tdb->spoolFolder()).remove(pdf);
        if (byGeneric) byGenericName();
        NurseRequestForm& f = shown(inPatient);
        const QString request = cell(f, lineRow, 10);
        // The other lines wait for another day.
        for (int r = 1; r <= f.lines().lineCount(); ++r)
            if (r != lineRow) f.lines().line(r).state = LineState::Delayed;
        f.refreshLines();
        editAt(f, lineRow == 1 ? 2 : 1, 1);
        editAt(f, lineRow, 1);
        Modals modals;
        modals.on(QStringLiteral("frmListDrugs"), pharmacy(0));
        const QStringList pick = input.startsWith(QLatin1String("pick:")) ? input.mid(5).split(QLatin1Char(':'))
                                                                          : QStringList();
        if (!pick.isEmpty()) modals.on(QStringLiteral("frmDrugList"), choose(pick.first()));
        if (!box.isEmpty())
            modals.on(QStringLiteral("frmMessageBoxBarCode"), [box](ui::Form& b) { click(b, box); });
        Messages messages;
        if (cancelAnswer) messages.expect(kCancelQuestion, cancelAnswer);
        if (!message.isEmpty()) messages.expect(message);
        if (pick.isEmpty())
            typeAndEnter(f, input);
        else if (pick.size() > 1)
            typeAndEnter(f, pick.at(1));
        else
            press(Qt::Key_Return);
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        QCOMPARE(cell(f, lineRow, 1), code);
        QCOMPARE(cell(f, lineRow, ColumnsOf(f.screen()).scanFlag), flag);
        const bool filled = code != QLatin1String("1010") && code != QLatin1String("PNSS1L");
        QCOMPARE(cell(f, lineRow, 17), lineRow == 3 && !filled ? QStringLiteral("*") : QString());
        if (filled) QVERIFY(cell(f, lineRow, 2).startsWith(name));

        // The pharmacist goes back to the line (the scan has moved on), and
        // Print/Save (the out-patient's with the prescription).
        editAt(f, lineRow, 1);
        QPushButton* save = f.window()->findChild<QPushButton*>(QStringLiteral("cmdSave"));
        QPushButton* printSave = f.window()->findChild<QPushButton*>(
            inPatient ? QStringLiteral("cmdPrintSave") : QStringLiteral("cmdPrintPresSave"));
        if (posted == QLatin1String("-")) {
            // A line not ticked keeps the save back, and posts nothing.
            QVERIFY(!save->isEnabled());
            QCOMPARE(requestStatus(request), QStringLiteral("|"));
            QVERIFY(postedLines(c()).isEmpty());
            return;
        }
        if (posted.isEmpty()) {
            // The request was cancelled: nothing is left to post.
            QCOMPARE(requestStatus(request), QStringLiteral("C|1001"));
            QVERIFY(postedLines(c()).isEmpty());
            return;
        }
        QVERIFY(save->isEnabled());
        printSave->click();
        settle();
        VERIFY_MESSAGES(messages);
        QVERIFY(!f.isLoaded());
        QCOMPARE(postedLines(c()), QStringList{posted});
        QCOMPARE(requestStatus(request).left(1), QStringLiteral("P"));
        const QStringList texts = printed(tdb->spoolFolder());
        const QStringList slips = texts.filter(QStringLiteral("CHARGE SLIP"));
        QCOMPARE(slips.size(), 1);
        QVERIFY2(slips.first().contains(name), qPrintable(slips.first()));
        const QStringList sheets = texts.filter(QStringLiteral("Rx"));
        QCOMPARE(sheets.size(), inPatient ? 0 : 1);
        // The prescription names what was issued on the line.
        for (const QString& sheet : sheets) QVERIFY2(sheet.contains(name), qPrintable(sheet));
    }

    // The first scan before any line was entered is accepted on line 1 and
    // goes to line 2, marking nothing.
    void firstScan() {
        gCheckBarCode = true;
        NurseRequestForm& f = shown(true);
        f.scanRow = 0;
        typeAndEnter(f, kAmoxBarcode);
        QCOMPARE(cell(f, 1, ColumnsOf(f.screen()).scanFlag), QStringLiteral("1"));
        QCOMPARE(f.lines().line(1).scanPicture, ScanPicture::Unchecked);
        QCOMPARE(f.grid().Row(), 2);
        QCOMPARE(f.grid().txtEntry()->text(), QStringLiteral("PNSS1L"));
    }

    // A freshly opened screen waits with the editor over line 1's code; the
    // scanner's keys go where the focus is.  The first scan is checked and
    // ticked on line 1 and the editor goes on to line 2, also in an opening
    // that follows one whose scans had reached line 3.
    void firstScanOnOpening_data() {
        QTest::addColumn<bool>("inPatient");
        QTest::addColumn<bool>("senior");
        QTest::newRow("in-patient") << true << false;
        QTest::newRow("out-patient") << false << false;
        QTest::newRow("in-patient, a senior citizen") << true << true;
        // The out-patient screen's grid waits for the discount box, but
        // the editor the load opened takes the scan, not the doctor's box.
        QTest::newRow("out-patient, a senior citizen") << false << true;
    }
    void firstScanOnOpening() {
        QFETCH(bool, inPatient);
        QFETCH(bool, senior);
        if (senior) {
            c().execute(QStringLiteral("UPDATE Patient_Data.tbPatient SET PharmaSeniorDiscounted = 1"));
            c().execute(QStringLiteral("UPDATE Patient_Data.tbOutPatient SET PharmaSeniorDiscounted = 1"));
            gSCDiscount = 20;
        }
        gCheckBarCode = true;
        NurseRequestForm& earlier = shown(inPatient);
        editAt(earlier, 3, 1);
        QCOMPARE(earlier.scanRow, 3);
        earlier.entrySaved = true;
        earlier.Unload(ui::vbFormCode);
        settle();
        NurseRequestForm& f = shown(inPatient);
        const QString doctor = f.controls().txtDocCode->text();
        QCOMPARE(focusName(), QStringLiteral("txtEntry"));
        QCOMPARE(f.grid().txtEntry()->text(), QStringLiteral("AMOX500"));
        type(kAmoxBarcode);
        // The keys landed in the Code cell's editor, none in the doctor's
        // box.
        QCOMPARE(f.grid().txtEntry()->text(), kAmoxBarcode);
        QCOMPARE(f.controls().txtDocCode->text(), doctor);
        press(Qt::Key_Return);
        QCOMPARE(cell(f, 1, ColumnsOf(f.screen()).scanFlag), QStringLiteral("1"));
        QCOMPARE(f.lines().line(1).scanPicture, ScanPicture::Checked);
        QCOMPARE(f.grid().flexMSEntry()->CellPicture(1, 0).cacheKey(),
                 NurseRequestForm::picture(ScanPicture::Checked).cacheKey());
        QCOMPARE(f.grid().Row(), 2);
        QCOMPARE(f.grid().txtEntry()->text(), QStringLiteral("PNSS1L"));
        QCOMPARE(focusName(), QStringLiteral("txtEntry"));
    }

    // ---- The senior citizen's discount box and toggle.

    void seniorDiscount_data() {
        QTest::addColumn<bool>("inPatient");
        QTest::newRow("in-patient") << true;
        QTest::newRow("out-patient") << false;
    }
    void seniorDiscount() {
        QFETCH(bool, inPatient);
        c().execute(QStringLiteral("UPDATE Patient_Data.tbPatient SET PharmaSeniorDiscounted = 1"));
        c().execute(QStringLiteral("UPDATE Patient_Data.tbOutPatient SET PharmaSeniorDiscounted = 1"));
        gSCDiscount = 20;
        NurseRequestForm& f = shown(inPatient);
        QLineEdit* box = f.controls().txtDiscount;
        QVERIFY(box->isEnabled());
        QCOMPARE(vb::Val(box->text()), 20.0);
        // Cancel Request waits for the percentage on both screens, though
        // the in-patient grid takes the lines at once.
        QVERIFY(!f.controls().cmdCancel->isEnabled());
        QCOMPARE(f.grid().flexMSEntry()->isEnabled(), inPatient);
        if (inPatient) {
            editAt(f, 1, 1);
            QVERIFY(!f.controls().cmdCancel->isEnabled());
        }
        // The keys every per cent box takes: digits and one decimal point.
        box->setFocus();
        box->selectAll();
        type(QStringLiteral("1x5.%'."));
        QCOMPARE(box->text(), QStringLiteral("15."));
        press(Qt::Key_Return);
        QVERIFY(!box->isEnabled());
        QVERIFY(f.controls().cmdCancel->isEnabled());
        QVERIFY(f.grid().flexMSEntry()->isEnabled());
        // The grid has the focus, and opens its editor over the current cell.
        QVERIFY(f.window()->focusWidget() == f.grid().flexMSEntry() ||
                f.window()->focusWidget() == f.grid().txtEntry());

        const QString total = inPatient ? QStringLiteral(" 293.50") : QStringLiteral(" 277.50");
        // Shown to the cent; the total adds the amount as computed.
        doubleClick(f, 1, 11);
        QCOMPARE(cell(f, 1, 7), QStringLiteral("223.13"));
        QCOMPARE(cell(f, 1, 14), QStringLiteral("*"));
        QCOMPARE(cell(f, 1, 15), QStringLiteral("262.50"));
        QCOMPARE(f.grid().flexMSEntry()->CellPicture(1, 11).cacheKey(),
                 NurseRequestForm::picture(DiscountPicture::On).cacheKey());
        QCOMPARE(header(f, 6), inPatient ? QStringLiteral(" 254.13") : QStringLiteral(" 238.13"));
        doubleClick(f, 1, 11);
        QCOMPARE(cell(f, 1, 7), QStringLiteral("262.50"));
        QCOMPARE(cell(f, 1, 14), QString());
        QCOMPARE(header(f, 6), total);
        // Another column: no toggle.
        doubleClick(f, 1, 6);
        QCOMPARE(cell(f, 1, 14), QString());
        // A cancelled or delayed line has no amount to discount.
        const QString kept = cell(f, 2, 15);
        for (LineState state : {LineState::Cancelled, LineState::Delayed}) {
            f.lines().line(2).state = state;
            f.refreshLines();
            doubleClick(f, 2, 11);
            QCOMPARE(cell(f, 2, 7), kVoid);
            QCOMPARE(cell(f, 2, 14), QString());
            QCOMPARE(cell(f, 2, 15), kept);
        }
        QCOMPARE(header(f, 6), total);
        // Space on the grid with the pointer resting over line 1's box
        // toggles that line.
        editAt(f, 1, 2);
        ui::FlexGrid* g = f.grid().flexMSEntry();
        QTest::mouseMove(g->viewport(), g->visualRect(g->model()->index(0, 11)).center());
        QCOMPARE(focusName(), QStringLiteral("flexMSEntry"));
        press(Qt::Key_Space);
        QCOMPARE(cell(f, 1, 14), QStringLiteral("*"));
    }

    // A percentage pasted into the box keeps to the keys it takes typed; a
    // sign, a letter or a second point is told, and the box keeps its text.
    void pastedDiscount_data() {
        QTest::addColumn<PasteWay>("way");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("message");
        const QString notDigit = QStringLiteral(
            " was not pasted: a figure takes only the digits 0 to 9 and one decimal point, not ");
        QTest::newRow("15") << PasteWay::CtrlV << "15"
                            << "15" << QString();
        QTest::newRow("1.5") << PasteWay::CtrlV << "1.5"
                             << "1.5" << QString();
        QTest::newRow("15%") << PasteWay::Menu << " 15%\n"
                             << "20"
                             << "\"15%\"" + notDigit + "\"%\".";
        QTest::newRow("1.5.0") << PasteWay::CtrlV << "1.5.0"
                               << "20"
                               << "\"1.5.0\" was not pasted: a figure takes one decimal point only.";
        QTest::newRow("&H14") << PasteWay::ShiftInsert << "&H14"
                              << "20"
                              << "\"&H14\"" + notDigit + "\"&\".";
        QTest::newRow("PHP 5") << PasteWay::Drop << "PHP 5"
                               << "20"
                               << "\"PHP 5\"" + notDigit + "\"P\".";
    }
    void pastedDiscount() {
        QFETCH(PasteWay, way);
        QFETCH(QString, pasted);
        QFETCH(QString, kept);
        QFETCH(QString, message);
        c().execute(QStringLiteral("UPDATE Patient_Data.tbPatient SET PharmaSeniorDiscounted = 1"));
        gSCDiscount = 20;
        NurseRequestForm& f = shown(true);
        QLineEdit* box = f.controls().txtDiscount;
        box->setText(QStringLiteral("20"));
        box->setFocus();
        settle();
        // The drop lands where it falls; the keys and the menu replace the
        // selection.
        if (way == PasteWay::Drop) box->clear();
        box->selectAll();
        Messages m;
        if (!message.isEmpty()) m.expect(message, ui::vbExclamation, QStringLiteral("MESSAGE"));
        paste(box, pasted, way);
        VERIFY_MESSAGES(m);
        QCOMPARE(box->text(), way == PasteWay::Drop && !message.isEmpty() ? QString() : kept);
    }

    // A percentage of 100 takes the whole amount and puts it back; above
    // 100 the box refuses it.
    void wholeDiscount() {
        c().execute(QStringLiteral("UPDATE Patient_Data.tbPatient SET PharmaSeniorDiscounted = 1"));
        gSCDiscount = 20;
        NurseRequestForm& f = shown(true);
        QLineEdit* box = f.controls().txtDiscount;
        box->setFocus();
        box->selectAll();
        type(QStringLiteral("101"));
        Messages messages;
        messages.expect(QStringLiteral("The senior citizen discount cannot be saved: 101 is more than it may "
                                       "be (at most 100)."),
                        ui::vbExclamation, ui::programTitle());
        press(Qt::Key_Return);
        VERIFY_MESSAGES(messages);
        QVERIFY(box->isEnabled());
        box->selectAll();
        type(QStringLiteral("100"));
        QTest::mouseDClick(box, Qt::LeftButton);
        settle();
        QVERIFY(!box->isEnabled());
        doubleClick(f, 1, 11);
        QCOMPARE(cell(f, 1, 7), QStringLiteral("0.00"));
        QCOMPARE(header(f, 6), QStringLiteral(" 31.00"));
        doubleClick(f, 1, 11);
        QCOMPARE(cell(f, 1, 7), QStringLiteral("262.50"));
        QCOMPARE(header(f, 6), QStringLiteral(" 293.50"));
    }

    // Confirming the box (Enter) takes a per cent from none to 100 and
    // locks the box; anything else is refused in words and the box stays
    // open.  Until then the toggle takes nothing that is no such per cent:
    // Val once took a kept -5 as a 5 % surcharge.  The workstation's
    // percentage is shown as the options keep it, and refused as it is.
    void discountBoxConfirms_data() {
        QTest::addColumn<int>("option");       // gSCDiscount, which the box shows
        QTest::addColumn<QString>("typed");    // typed over it; "-": nothing
        QTest::addColumn<QString>("refusal");  // empty: confirmed
        QTest::addColumn<QString>("amount");   // line 1 (262.50) toggled after Enter
        const QString none;
        // In the words of every per cent box, naming this one.
        const auto notAFigure = [](const char* text) {
            return QStringLiteral("The senior citizen discount cannot be saved: \"%1\" is not a figure.")
                .arg(QLatin1String(text));
        };
        const auto tooHigh = [](const char* text) {
            return QStringLiteral(
                       "The senior citizen discount cannot be saved: %1 is more than it may be (at most "
                       "100).")
                .arg(QLatin1String(text));
        };
        QTest::newRow("20 as shown") << 20 << "-" << none << "210.00";
        QTest::newRow("12.5 typed") << 20 << "12.5" << none << "229.69";
        QTest::newRow("100 typed") << 20 << "100" << none << "0.00";
        QTest::newRow("100.5 typed") << 20 << "100.5" << tooHigh("100.5") << "262.50";
        QTest::newRow("a point alone") << 20 << "." << notAFigure(".") << "262.50";
        QTest::newRow("150 kept") << 150 << "-" << tooHigh("150") << "262.50";
        QTest::newRow("-5 kept") << -5 << "-" << notAFigure("-5") << "262.50";
    }
    void discountBoxConfirms() {
        QFETCH(int, option);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        QFETCH(QString, amount);
        c().execute(QStringLiteral("UPDATE Patient_Data.tbPatient SET PharmaSeniorDiscounted = 1"));
        gSCDiscount = qint16(option);
        NurseRequestForm& f = shown(true);
        QLineEdit* box = f.controls().txtDiscount;
        box->setFocus();
        if (typed != QLatin1String("-")) {
            box->selectAll();
            type(typed);
        }
        Messages messages;
        if (!refusal.isEmpty()) messages.expect(refusal, ui::vbExclamation, ui::programTitle());
        press(Qt::Key_Return);
        VERIFY_MESSAGES(messages);
        QCOMPARE(box->isEnabled(), !refusal.isEmpty());
        doubleClick(f, 1, 11);
        QCOMPARE(cell(f, 1, 7), amount);
        QCOMPARE(cell(f, 1, 14), refusal.isEmpty() ? QStringLiteral("*") : QString());
    }

    // ---- The price change on a line's amount.

    void priceChange_data() {
        QTest::addColumn<bool>("inPatient");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<LineState>("state");
        QTest::addColumn<QString>("hands");  // "proceed", "close", "": no prompt
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("priceIn");
        QTest::addColumn<QString>("unitPrice");
        QTest::addColumn<QString>("total");
        const auto O = LineState::Open;
        QTest::newRow("in: a new price") << true << true << O << "proceed"
                                         << "252.00"
                                         << "12.00"
                                         << "12.00"
                                         << " 283.00";
        QTest::newRow("out: a new price") << false << true << O << "proceed"
                                          << "252.00"
                                          << "12.00"
                                          << "12.00"
                                          << " 267.00";
        QTest::newRow("in: the prompt closed") << true << true << O << "close"
                                               << "262.50"
                                               << "12.5"
                                               << "12.5"
                                               << " 293.50";
        QTest::newRow("in: price changes not allowed") << true << false << O << ""
                                                       << "262.50"
                                                       << "12.5"
                                                       << "12.5"
                                                       << " 293.50";
        QTest::newRow("in: a cancelled line") << true << true << LineState::Cancelled << ""
                                              << "XXX"
                                              << "12.5"
                                              << "12.5"
                                              << " 293.50";
        QTest::newRow("out: a delayed line") << false << true << LineState::Delayed << ""
                                             << "XXX"
                                             << "12.5"
                                             << "12.5"
                                             << " 277.50";
    }
    void priceChange() {
        QFETCH(bool, inPatient);
        QFETCH(bool, allowed);
        QFETCH(LineState, state);
        QFETCH(QString, hands);
        QFETCH(QString, amount);
        QFETCH(QString, priceIn);
        QFETCH(QString, unitPrice);
        QFETCH(QString, total);
        gAllowPriceChange = allowed;
        NurseRequestForm& f = shown(inPatient);
        f.lines().line(1).state = state;
        f.refreshLines();
        Modals modals;
        QString offered;
        if (hands == QLatin1String("proceed"))
            modals.on(QStringLiteral("frmPriceInOut"), [&](ui::Form& p) {
                offered = p.control<QLineEdit>(QStringLiteral("txtNewPrice"))->text();
                typeInto(p, QStringLiteral("txtNewPrice"), QStringLiteral("12"));
                pressKey(p, QStringLiteral("txtNewPrice"), Qt::Key_Return);
                pressKey(p, QStringLiteral("txtTotalAmount"), Qt::Key_Return);
            });
        if (hands == QLatin1String("close"))
            modals.on(QStringLiteral("frmPriceInOut"), [](ui::Form& p) { p.window()->close(); });
        doubleClick(f, 1, 7);
        VERIFY_MODALS(modals);
        if (hands == QLatin1String("proceed")) QCOMPARE(offered, QStringLiteral("12.50"));
        QCOMPARE(cell(f, 1, 7), amount);
        QCOMPARE(cell(f, 1, 21), priceIn);
        QCOMPARE(cell(f, 1, 9), unitPrice);
        QCOMPARE(header(f, 6), total);
    }

    // ---- On the demo hospital: the senior citizen's requests filled.

    void demoHospital() {
        tdb->reset();
        tdb->loadDemo();
        QVERIFY(LoadHospitalInfo());
        LoadPharmaSettings();
        startSession();
        connectLibraries(c());
        gSCDiscount = 20;
        Messages messages;
        messages.expect(frmCommEntry::kPatientsMed);
        NurseRequestForm& f = openInPatient(QStringLiteral("2W"), QStringLiteral("26001001"));
        screenWindow = f.window();
        settle();
        // The item taken off the catalogue is shown too, without an amount.
        QCOMPARE(column(f, 1), (QStringList{"AMOX500", "SALB25", "1010", "PNSS1L", "ASCO500", "VITB1X"}));
        QCOMPARE(header(f, 6), QStringLiteral(" 558.50"));
        // The discount confirmed opens Cancel Request.
        f.controls().txtDiscount->setFocus();
        press(Qt::Key_Return);
        QVERIFY(f.controls().cmdCancel->isEnabled());

        // The generic request given an item of its generic.
        Modals modals;
        modals.on(QStringLiteral("frmDrugList"), choose(QStringLiteral("PARA500")));
        editAt(f, 3, 1);
        typeAndLookUp(f, QStringLiteral("1010"));
        VERIFY_MODALS(modals);
        QCOMPARE(prices(f, 3),
                 QStringLiteral("PARA500|Paracetamol 500 mg tablet|6|6|5000|13.50|2.25|2|2.25"));
        QCOMPARE(cell(f, 3, 0), QStringLiteral("3"));
        // The infusion cancelled, the nebule delayed.
        messages.expect(kCancelQuestion, ui::vbYes).expect(kDelayQuestion, ui::vbYes);
        editAt(f, 4, 1);
        f.controls().cmdCancel->click();
        editAt(f, 2, 1);
        f.controls().cmdDelay->click();
        settle();
        // The senior-citizen discount on the antibiotic, a new price for the
        // vitamin.
        doubleClick(f, 1, 11);
        QCOMPARE(cell(f, 1, 7), QStringLiteral("210.00"));
        modals.on(QStringLiteral("frmPriceInOut"), [](ui::Form& p) {
            typeInto(p, QStringLiteral("txtNewPrice"), QStringLiteral("2.5"));
            pressKey(p, QStringLiteral("txtNewPrice"), Qt::Key_Return);
            pressKey(p, QStringLiteral("txtTotalAmount"), Qt::Key_Return);
        });
        doubleClick(f, 5, 7);
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        // Nothing is saved while the item not on file stands; cancelled, it
        // leaves the save free.
        QVERIFY(!f.CanSave());
        messages.expect(kCancelQuestion, ui::vbYes);
        editAt(f, 6, 1);
        f.controls().cmdCancel->click();
        settle();
        VERIFY_MESSAGES(messages);
        QCOMPARE(column(f, 7), (QStringList{"210.00", "XXX", "13.50", "XXX", "25.00", "XXX"}));
        QCOMPARE(header(f, 6), QStringLiteral(" 248.50"));
        QCOMPARE(requestStatus(QStringLiteral("R2600022")), QStringLiteral("C|1001"));
        QCOMPARE(requestStatus(QStringLiteral("R2600024")), QStringLiteral("C|1001"));
        QCOMPARE(requestStatus(QStringLiteral("R2600002")).trimmed(), QStringLiteral("|"));
        QVERIFY(f.CanSave());
    }
};

PHARMACY_TEST_MAIN(TestRequestActions)
#include "tst_requestactions.moc"
