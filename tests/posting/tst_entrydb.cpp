// What the entry shell and the discount controls read from the hospital's
// databases: the discount-rate lists, and the list of posted medicines the
// List button opens for the number on the screen.

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "posting/DiscountTypes.h"
#include "records/frmListPosted.h"
#include "records/frmListPostedOP.h"
#include "tests/posting/EntryHost.h"
#include "tests/records/PostedFixture.h"
#include "tests/support/DbTestCase.h"

using namespace testsupport;
using namespace entryhost;

// Seeds the discount-rate table and opens the entry screens against the test database, then checks
// what they read back. The rate tests insert rows with addRate and compare the lists read directly
// with those the discount controls show, so each test must add its rows before the lists are
// loaded. The posted-list test types a hospital number, clicks the List button and looks into the
// dialog that opens while it is up.
Q_DECLARE_METATYPE(posting::ChargeScreen)

class TestEntryDb : public DbTestCase {
    Q_OBJECT

    void addRate(const QVariant& discount, int typeA, int typeB) {
        // The values are bound as parameters, so an empty QVariant reaches the table as a null
        // rate. typeA and typeB act as separate 0 or 1 flags, and one row may stand in both lists.
        c().execute(QStringLiteral(
                        "INSERT INTO Inventory.tbPharmaDiscounts (Discount, TypeA, TypeB) VALUES (?, ?, ?)"),
                    {discount, typeA, typeB});
    }

private Q_SLOTS:
    // The rates go in out of order, 20 first, and are expected ascending, so the order comes from
    // DiscountRates. The row 20, 1, 1 appears in both results.
    void rateLists() {
        addRate(20, 1, 1);
        addRate(1.12, 1, 0);
        addRate(5, 0, 1);
        addRate(QVariant(), 1, 0);  // a rate never filled in reads 0
        addRate(7, 0, 0);           // in no list
        QCOMPARE(posting::DiscountRates(c(), posting::DiscountList::TypeA), (QList<double>{0, 1.12, 20}));
        QCOMPARE(posting::DiscountRates(c(), posting::DiscountList::TypeB), (QList<double>{5, 20}));
    }

    // The lowest rate is the one selected: A holds 10 and 20 and shows 10.00%, while both B lists
    // hold only 10.
    void listsFilledAtSetUp() {
        addRate(20, 1, 0);
        addRate(10, 1, 1);
        OutPatientHost& h = OutPatientHost::instance();
        h.Show();
        h.discount->loadRates(c());
        const posting::EntryDiscount::Controls& d = h.discount->controls();
        QCOMPARE(d.cmbA->count(), 2);
        QCOMPARE(d.cmbA->currentText(), QStringLiteral("10.00%"));
        QCOMPARE(d.cmbB1->currentText(), QStringLiteral("10.00%"));
        QCOMPARE(d.cmbB2->count(), 1);
        // No rates of a type: its lists stay without a selection.
        c().execute(QStringLiteral("DELETE FROM Inventory.tbPharmaDiscounts WHERE TypeB = ?"), {1});
        // The second load must replace the first. The delete took the one rate of type B, so an
        // index left at 0 would point at a rate that is gone.
        h.discount->loadRates(c());
        QCOMPARE(d.cmbB1->currentIndex(), -1);
        QCOMPARE(h.discount->choice().rateB1, 0.0);
    }

    void postedList_data() {
        QTest::addColumn<posting::ChargeScreen>("screen");
        QTest::addColumn<QString>("typed");
        QTest::newRow("out-patient") << posting::ChargeScreen::OutPatient << "  0000123B ";
        QTest::newRow("in-patient") << posting::ChargeScreen::InPatient << " 2026000042 ";
        QTest::newRow("out-patient, nothing typed") << posting::ChargeScreen::OutPatient << "";
    }
    void postedList() {
        QFETCH(posting::ChargeScreen, screen);
        QFETCH(QString, typed);
        const bool out = screen == posting::ChargeScreen::OutPatient;
        postedfixture::startSession(c());
        // The two hosts are different types, so both branches are cast to their common base for
        // the conditional to compile.
        posting::EntryForm& f = out ? static_cast<posting::EntryForm&>(OutPatientHost::instance())
                                    : static_cast<posting::EntryForm&>(InPatientHost::instance());
        f.Show();
        f.control<QLineEdit>(QStringLiteral("txtHospNum"))->setText(typed);

        Messages messages;
        if (!typed.isEmpty()) messages.expect(QStringLiteral("Patient number not found!"));
        Modals modals;
        QString given, shown;
        modals.on(out ? QStringLiteral("frmListPostedOP") : QStringLiteral("frmListPosted"),
                  [&](ui::Form& list) {
                      // The number and the search text are copied here because the list is
                      // unloaded before the comparisons below run.
                      given = out ? frmListPostedOP::instance().IDNum : frmListPosted::instance().IDNum;
                      shown = list.control<QLineEdit>(QStringLiteral("txtFind"))->text();
                      list.Unload();
                  });
        f.shell().cmdPosted->click();
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        QCOMPARE(given, typed.trimmed());
        QCOMPARE(shown, typed.trimmed());
        QVERIFY(f.isLoaded());
    }
};

PHARMACY_TEST_MAIN(TestEntryDb)
#include "tst_entrydb.moc"
