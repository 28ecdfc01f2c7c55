// A manual charge of more lines than a slip holds, saved after another
// workstation took the number the screen showed: the pharmacist is told
// only once every slip of the save is on file, in one box naming each
// number the save used; ended at any box of the save, the hospital holds
// every slip of it or none; and a save whose second slip the server
// refuses keeps neither slip and says that nothing was kept.  Each box is
// looked behind as it shows, through another workstation's connection: what
// that one finds on file is what a program ended at the box leaves.

#include <QTest>
#include <memory>

#include "core/frmShift.h"
#include "core/mdlMain.h"
#include "posting/ManualChargeForm.h"
#include "tests/posting/ChargeSaveFixture.h"
#include "tests/support/DbTestCase.h"
#include "tests/support/ErrorLog.h"
#include "tests/support/Rows.h"

using namespace testsupport;
using namespace chargesave;
using namespace mdlMain;

namespace {

// Sixteen items of their own, each held at the main pharmacy: one line
// more than a slip holds.
constexpr int kLines = 16;
QString itemCode(int i) {
    return QStringLiteral("4%1").arg(i + 1, 4, 10, QLatin1Char('0'));
}

Item itemOfLine(int i) {
    return {itemCode(i), QStringLiteral("Item %1").arg(i + 1), 100, 12.5};
}

// The number the screen's slip label shows.
QString slipShown(posting::ManualChargeForm& f) {
    QLabel* label = f.patientKind() == posting::PatientKind::OutPatient
                        ? static_cast<frmEntryOP&>(f).controls().lblChargeSlip
                        : static_cast<frmEntry&>(f).controls().lblPatInfo[5];
    return label->text().trimmed();
}

// The slip the screen shows, the two the save takes once another
// workstation took the first.
const QString kShown = QStringLiteral("0012345");
const QString kFirst = QStringLiteral("0012346");
const QString kSecond = QStringLiteral("0012347");
const QString kToldBoth = QStringLiteral(
    "Charge slip # 0012345 was taken by another workstation.  These lines were saved under charge slips "
    "# 0012346 and # 0012347.");

// The charge slips another workstation finds on file, each with its count
// of stock-card lines ("0012346: 15").
QStringList slipsOnFile(db::Connection& other) {
    return testrows::documentsOnFile(other, QStringLiteral("Inventory.tbInvStockcard"),
                                     QStringLiteral("RefNum"));
}

const QStringList kBothOnFile{kFirst + QStringLiteral(": 15"), kSecond + QStringLiteral(": 1")};

// The server refuses every stock-card line of one slip number, while it
// lives: a write of the save refused half-way.
class RefusedSlip {
public:
    RefusedSlip(db::Connection& owner, const QString& number) : c_(owner) {
        if (c_.dialect().isSQLite()) {
            c_.execute(QStringLiteral(
                           "CREATE TRIGGER Inventory.tst_refused_slip BEFORE INSERT ON tbInvStockcard "
                           "WHEN NEW.RefNum = '%1' BEGIN SELECT RAISE(ABORT, 'No room for slip %1.'); END")
                           .arg(number));
        } else {
            c_.execute(QStringLiteral(
                           "CREATE FUNCTION Inventory.tst_refused_slip() RETURNS trigger LANGUAGE plpgsql AS "
                           "$f$ BEGIN IF NEW.RefNum = '%1' THEN RAISE EXCEPTION 'No room for slip %1.'; "
                           "END IF; RETURN NEW; END $f$")
                           .arg(number));
            c_.execute(
                QStringLiteral("CREATE TRIGGER tst_refused_slip BEFORE INSERT ON Inventory.tbInvStockcard "
                               "FOR EACH ROW EXECUTE FUNCTION Inventory.tst_refused_slip()"));
        }
    }
    ~RefusedSlip() {
        if (c_.dialect().isSQLite()) {
            c_.execute(QStringLiteral("DROP TRIGGER Inventory.tst_refused_slip"));
        } else {
            c_.execute(QStringLiteral("DROP TRIGGER tst_refused_slip ON Inventory.tbInvStockcard"));
            c_.execute(QStringLiteral("DROP FUNCTION Inventory.tst_refused_slip()"));
        }
    }
    RefusedSlip(const RefusedSlip&) = delete;
    RefusedSlip& operator=(const RefusedSlip&) = delete;

private:
    db::Connection& c_;
};

}  // namespace

class TestChargeSaveTold : public DbTestCase {
    Q_OBJECT

    // Another workstation of the hospital.
    std::unique_ptr<db::Connection> other;

    void prepare() override {
        fill(tdb->owner());
        addItems(tdb->owner());
        for (int i = 0; i < kLines; ++i)
            testrows::insert(tdb->owner(), {item(itemCode(i), QStringLiteral("Item %1").arg(i + 1)),
                                            stock(itemCode(i), QStringLiteral("20"), 100)});
    }
    void started() override {
        gMaxReceiptEntry = 15;
        frmShift::instance().Shift = 2;
        other = anotherWorkstation(*tdb);
    }
    void finishing() override { other.reset(); }

    // The screen with its sixteen lines (and a line `left` of an item not
    // held here, when asked), showing the next slip, which another
    // workstation then takes.
    posting::ManualChargeForm& linesWithTheirNumberTaken(const QString& screen, bool left) {
        posting::ManualChargeForm& f = screenOf(c(), screen);
        for (int i = 0; i < kLines; ++i) putLine(f, i + 1, itemOfLine(i), 2);
        if (left) putLine(f, kLines + 1, {kUnstocked, QStringLiteral("Nystatin 500 mg"), 5, 30}, 2);
        other->execute(
            QStringLiteral("UPDATE Inventory.tbPharmaCounter SET CounterValue = CounterValue + 1 "
                           "WHERE CounterName = 'DispensingChargeSlip'"));
        return f;
    }
    qint64 counterOnFile() {
        return other
            ->scalar(QStringLiteral("SELECT CounterValue FROM Inventory.tbPharmaCounter WHERE CounterName = "
                                    "'DispensingChargeSlip'"))
            .toLongLong();
    }

private Q_SLOTS:
    // Sixteen lines take two slips of one save.  Its one box names both
    // numbers, and comes once both are on file: another workstation finds
    // both, whole, behind it (and behind the box that names a line left,
    // where there is one); nothing is written after the boxes.
    void bothSlipsAreOnFileBeforeTheBox_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("printSave");
        QTest::addColumn<bool>("lineLeft");
        QTest::newRow("out-patient, Save") << "OP" << false << false;
        QTest::newRow("in-patient, Save") << "IP" << false << false;
        QTest::newRow("out-patient, Print/Save") << "OP" << true << false;
        QTest::newRow("in-patient, Print/Save, a line left") << "IP" << true << true;
        QTest::newRow("out-patient, Save, a line left") << "OP" << false << true;
    }
    void bothSlipsAreOnFileBeforeTheBox() {
        QFETCH(QString, screen);
        QFETCH(bool, printSave);
        QFETCH(bool, lineLeft);
        posting::ManualChargeForm& f = linesWithTheirNumberTaken(screen, lineLeft);
        QCOMPARE(slipShown(f), kShown);
        QList<QStringList> behindBoxes;
        QList<qint64> countersBehind;
        Messages m;
        m.expect(kToldBoth, ui::vbInformation, QStringLiteral("Message"));
        if (lineLeft)
            m.expect(posting::UnpostedLinesMessage({kLines + 1}), ui::vbExclamation, ui::programTitle());
        m.whileShown([&](const ui::MsgBoxCall&) {
            behindBoxes << slipsOnFile(*other);
            countersBehind << counterOnFile();
        });
        if (printSave)
            f.cmdPrintSave_Click();
        else
            f.cmdSave_Click();
        settle();
        // Behind every box, first to last: both slips, whole, and the
        // counter past both.
        QVERIFY(!behindBoxes.isEmpty());
        for (const QStringList& found : behindBoxes) QCOMPARE(found, kBothOnFile);
        for (qint64 counter : countersBehind) QCOMPARE(counter, qint64(12348));
        VERIFY_MESSAGES(m);
        QCOMPARE(behindBoxes.size(), lineLeft ? 2 : 1);
        QCOMPARE(slipsOnFile(*other), kBothOnFile);
        // The slips hold the lines in grid order: the sixteenth alone on
        // the second.
        QCOMPARE(other
                     ->scalar(QStringLiteral("SELECT RefNum FROM Inventory.tbInvStockcard WHERE ItemID = ?"),
                              {itemCode(kLines - 1)})
                     .toString(),
                 kSecond);
        if (lineLeft) {
            QVERIFY(!f.entryLines().line(kLines + 1).posted);
            for (int row = 1; row <= kLines; ++row) QVERIFY(f.entryLines().line(row).posted);
        }
    }

    // The server refuses the second slip's lines: the save keeps neither
    // slip nor either number, its one box says that nothing was kept and
    // names no slip as saved, and the lines wait on the screen.  Saved
    // again once the server takes them, both slips go on file.
    void aRefusedSecondSlipKeepsNeither_data() {
        QTest::addColumn<QString>("screen");
        QTest::newRow("out-patient") << "OP";
        QTest::newRow("in-patient") << "IP";
    }
    void aRefusedSecondSlipKeepsNeither() {
        QFETCH(QString, screen);
        posting::ManualChargeForm& f = linesWithTheirNumberTaken(screen, false);
        QCOMPARE(slipShown(f), kShown);
        QList<QStringList> behindBoxes;
        QStringList told;
        {
            RefusedSlip refused(tdb->owner(), kSecond);
            ErrorLog log;
            Messages m;
            m.whileShown([&](const ui::MsgBoxCall&) { behindBoxes << slipsOnFile(*other); });
            f.cmdSave_Click();
            settle();
            told = m.prompts();
            m.clear();
        }
        // Behind its box and after it: neither slip, the counter where the
        // other workstation left it.
        QCOMPARE(behindBoxes, QList<QStringList>{QStringList()});
        QCOMPARE(slipsOnFile(*other), QStringList());
        QCOMPARE(counterOnFile(), qint64(12346));
        // One box, in the server's words and the program's.
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().contains(QLatin1String("No room for slip 0012347.")), qPrintable(told.first()));
        QVERIFY2(told.first().endsWith(QLatin1String("Nothing of this charge slip was kept.")),
                 qPrintable(told.first()));
        QVERIFY2(!told.first().contains(QLatin1String("saved under")), qPrintable(told.first()));
        for (int row = 1; row <= kLines; ++row)
            QVERIFY2(!f.entryLines().line(row).posted, qPrintable(QString::number(row)));
        QVERIFY(!f.isSaveDone);

        // Saved again: the screen showed the slip the save then takes.
        QCOMPARE(slipShown(f), kFirst);
        Messages none;
        f.cmdSave_Click();
        settle();
        VERIFY_MESSAGES(none);
        QCOMPARE(slipsOnFile(*other), kBothOnFile);
        QVERIFY(f.isSaveDone);
    }
};

PHARMACY_TEST_MAIN(TestChargeSaveTold)
#include "tst_chargesavetold.moc"
