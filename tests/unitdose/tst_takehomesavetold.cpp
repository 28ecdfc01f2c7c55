// The take-home screen's save of several slips after another workstation
// took the slip it showed: one box names every slip the save went under,
// and comes only once all of them are on file, whole, as another
// workstation finds them behind it.  On SQLite and PostgreSQL, offscreen.

#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "core/mdlMain.h"
#include "tests/support/DbTestCase.h"
#include "tests/support/Rows.h"
#include "tests/unitdose/TakeHomeDriver.h"
#include "tests/unitdose/TakeHomeFixture.h"

using namespace testsupport;
using namespace takehomedriver;

class TestTakeHomeSaveTold : public DbTestCase {
    Q_OBJECT

    QTemporaryDir clientReports;

    void prepare() override { takehomefixture::load(c()); }
    void started() override {
        takehomefixture::startSession(c());
        takehomefixture::useClientReportFolder(clientReports);
        takehomefixture::clearSpool(tdb->spoolFolder());
    }

private Q_SLOTS:
    // The patient's three lines, two to a slip, by Save and by Print/Save.
    void everySlipToldOnceOnFile_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("Save") << "cmdSave";
        QTest::newRow("Print/Save") << "cmdPinrtPresSave";
    }
    void everySlipToldOnceOnFile() {
        QFETCH(QString, command);
        mdlMain::gMaxReceiptEntry = 2;
        frmCommEntryPres& f = open(QStringLiteral("26000301"));
        QCOMPARE(label(f, 5), QStringLiteral(" 0000120"));
        std::unique_ptr<db::Connection> other = anotherWorkstation(*tdb);
        other->execute(
            QStringLiteral("UPDATE Inventory.tbPharmaCounter SET CounterValue = CounterValue + 1 "
                           "WHERE CounterName = 'DispensingChargeSlip'"));
        const auto onFile = [&] {
            return testrows::documentsOnFile(*other, QStringLiteral("Inventory.tbInvStockcard"),
                                             QStringLiteral("RefNum"));
        };
        QStringList behindTheBox;
        Messages m;
        m.expect(QStringLiteral("Charge slip # 0000120 was taken by another workstation.  These lines were "
                                "saved under charge slips # 0000121 and # 0000122."),
                 ui::vbInformation, QStringLiteral("Message"))
            .whileShown([&](const ui::MsgBoxCall&) { behindTheBox = onFile(); });
        f.control<QPushButton>(command)->click();
        settle();
        VERIFY_MESSAGES(m);
        const QStringList both{QStringLiteral("0000121: 2"), QStringLiteral("0000122: 1")};
        QCOMPARE(behindTheBox, both);
        QCOMPARE(onFile(), both);
        QVERIFY(!f.isLoaded());
    }
};

PHARMACY_TEST_MAIN(TestTakeHomeSaveTold)
#include "tst_takehomesavetold.moc"
