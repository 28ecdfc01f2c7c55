// Committing a cell on both manual charge screens: a quantity against the
// stock (the stock prompt, client XEF's refusal), the large-line
// confirmation, the amount and the totals, the substitute picked at the
// stock prompt, and the stock prompt's answer the line keeps for the save.

#include <QTest>

#include "core/mdlMain.h"
#include "posting/EntryDiscount.h"
#include "records/StockPrompts.h"
#include "records/frmOverQty.h"
#include "tests/posting/ChargeSaveFixture.h"
#include "tests/support/DbTestCase.h"

using namespace testsupport;
using namespace chargesave;
using namespace mdlMain;

class TestChargeCommit : public DbTestCase {
    Q_OBJECT

    void prepare() override {
        fill(tdb->owner());
        addItems(tdb->owner());
    }

    // The screen's total as its label shows it.
    static QString total(posting::ManualChargeForm& f) {
        if (auto* op = dynamic_cast<frmEntryOP*>(&f))
            return op->controls().discount->controls().lblNet->text();
        return static_cast<frmEntry&>(f).controls().lblPatInfo[6]->text();
    }

private Q_SLOTS:
    // The thresholds, by a table: the stock on hand, the quantity and the
    // price decide which prompts come; the answers decide whether the cell
    // is written.  Each row runs on both screens.
    void quantity_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refuse");          // client XEF with AllowZeroOnHand
        QTest::addColumn<QString>("stockPrompt");  // "-" not shown, else the answer
        QTest::addColumn<QString>("largePrompt");  // "-" not shown, "yes", "no"
        QTest::addColumn<bool>("written");
        QTest::addColumn<QString>("amount");  // column 6 afterwards
        QTest::addColumn<QString>("answer");  // the line's stock answer afterwards
        struct Row {
            const char* name;
            QString item;
            const char* typed;
            bool refuse;
            const char* stockPrompt;
            const char* largePrompt;
            bool written;
            const char* amount;
            const char* answer;
        };
        const Row rows[] = {
            {"equal to the stock", kShort, "10", false, "-", "-", true, "200.00", ""},
            // The total after a commit shows no leading zeros (" 20.00").
            {"one unit", kShort, "1", false, "-", "-", true, "20.00", ""},
            {"one over the stock, proceed", kShort, "11", false, "proceed", "-", true, "220.00",
             "Proceed With Transaction"},
            {"one over the stock, cancel", kShort, "11", false, "cancel", "-", false, "", "Cancel"},
            {"one over the stock, client XEF refuses", kShort, "11", true, "-", "-", false, "", ""},
            {"XEF within the stock", kShort, "10", true, "-", "-", true, "200.00", ""},
            {"100 units", kPlenty, "100", false, "-", "-", true, "1250.00", ""},
            {"101 units, confirmed", kPlenty, "101", false, "-", "yes", true, "1262.50", ""},
            {"101 units, not confirmed", kPlenty, "101", false, "-", "no", false, "", ""},
            {"exactly 5000.00", kDearEven, "2", false, "-", "-", true, "5000.00", ""},
            {"5000.01", kDear, "3", false, "-", "yes", true, "5000.01", ""},
            {"over the stock and large, proceed and No", kDear, "51", false, "proceed", "no", false, "",
             "Proceed With Transaction"},
            // The fixed charge makes the amount; the unit price the check.
            {"fixed charge: 60 x 95.00, no confirmation", kSaline, "60", false, "-", "-", true, "5700.00",
             ""},
        };
        for (const QString& screen : {QStringLiteral("OP"), QStringLiteral("IP")})
            for (const Row& r : rows)
                QTest::newRow(qPrintable(screen + QStringLiteral(": ") + QLatin1String(r.name)))
                    << screen << r.item << r.typed << r.refuse << r.stockPrompt << r.largePrompt << r.written
                    << r.amount << r.answer;
    }
    void quantity() {
        QFETCH(QString, screen);
        QFETCH(QString, item);
        QFETCH(QString, typed);
        QFETCH(bool, refuse);
        QFETCH(QString, stockPrompt);
        QFETCH(QString, largePrompt);
        QFETCH(bool, written);
        QFETCH(QString, amount);
        QFETCH(QString, answer);
        if (refuse) {
            gClientName = QStringLiteral("XEF");
            gAllowZeroOnHand = true;
        }
        posting::ManualChargeForm& f = screenOf(c(), screen);
        lookUpCell(f, 1, 1, item);
        Messages m;
        Modals modals;
        if (stockPrompt != QLatin1String("-"))
            modals.on(QStringLiteral("frmOverStock"), overStock(stockPrompt));
        if (largePrompt != QLatin1String("-"))
            modals.on(QStringLiteral("frmOverQty"), overQty(largePrompt == QLatin1String("yes")));
        if (refuse && !written)
            m.expect(records::kStockRefusal, ui::vbInformation, QStringLiteral("MESSAGE"));
        commitCell(f, 1, 4, typed);
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(m);

        const posting::ChargeLine& line = f.entryLines().line(1);
        QCOMPARE(cell(f, 1, 4), written ? typed : QString());
        QCOMPARE(cell(f, 1, 6), amount);
        QCOMPARE(line.stockChoice, answer);
        QCOMPARE(cell(f, 1, choiceColumn(f)), answer);
        posting::EntryGrid& g = f.grid();
        if (written) {
            // Stored: editing moves on, the totals follow.
            QVERIFY(g.Row() != 1 || g.Col() != 4);
            QCOMPARE(total(f), QLatin1Char(' ') + amount);
            if (screen == QLatin1String("OP")) QCOMPARE(cell(f, 1, 11), amount);
        } else {
            // The editor keeps what was typed, over the quantity.
            QVERIFY(g.txtEntry()->isVisible());
            QCOMPARE(g.txtEntry()->text(), typed);
            QCOMPARE(g.Col(), 4);
        }
    }

    // The stock prompt's answer belongs to the commit that showed it: a
    // Cancel never spares a later line its large-line confirmation, and a
    // commit without the prompt empties the line's answer.
    void answerIsPerCommit_data() {
        QTest::addColumn<QString>("screen");
        QTest::newRow("out-patient") << "OP";
        QTest::newRow("in-patient") << "IP";
    }
    void answerIsPerCommit() {
        QFETCH(QString, screen);
        posting::ManualChargeForm& f = screenOf(c(), screen);
        lookUpCell(f, 1, 1, kShort);
        lookUpCell(f, 2, 1, kPlenty);
        Modals modals;
        modals.on(QStringLiteral("frmOverStock"), overStock(QStringLiteral("cancel")));
        commitCell(f, 1, 4, QStringLiteral("12"));
        QCOMPARE(f.entryLines().line(1).stockChoice, QStringLiteral("Cancel"));
        modals.on(QStringLiteral("frmOverQty"), overQty(true));
        commitCell(f, 2, 4, QStringLiteral("150"));
        VERIFY_MODALS(modals);
        QCOMPARE(cell(f, 2, 6), QStringLiteral("1875.00"));

        modals.on(QStringLiteral("frmOverStock"), overStock(QStringLiteral("proceed")));
        commitCell(f, 1, 4, QStringLiteral("12"));
        QCOMPARE(f.entryLines().line(1).stockChoice, QStringLiteral("Proceed With Transaction"));
        commitCell(f, 1, 7, QStringLiteral("after meals"));
        VERIFY_MODALS(modals);
        QCOMPARE(cell(f, 1, 7), QStringLiteral("after meals"));
        QCOMPARE(f.entryLines().line(1).stockChoice, QString());
        QCOMPARE(cell(f, 1, 4), QStringLiteral("12"));
        // Both lines count in the total.
        QCOMPARE(total(f), QStringLiteral(" 2115.00"));
    }

    // Find Substitute: the picked item takes the line with the quantity
    // typed, priced by the screen's rules and charged its own fixed charge
    // (never the replaced item's); its stock is not compared again.
    void substitute_data() {
        QTest::addColumn<QString>("screen");
        QTest::newRow("out-patient") << "OP";
        QTest::newRow("in-patient") << "IP";
    }
    void substitute() {
        QFETCH(QString, screen);
        posting::ManualChargeForm& f = screenOf(c(), screen);
        lookUpCell(f, 1, 1, kSaline);
        Modals modals;
        modals.on(QStringLiteral("frmOverStock"), overStock(QStringLiteral("find")));
        modals.on(QStringLiteral("frmDrugList"), pick(QStringLiteral("Cefa")));
        QString confirmed;
        modals.on(QStringLiteral("frmOverQty"), [&confirmed](ui::Form& form) {
            confirmed = static_cast<frmOverQty&>(form).DrugName;
            overQty(true)(form);
        });
        commitCell(f, 1, 4, QStringLiteral("250"));
        VERIFY_MODALS(modals);
        const posting::ChargeLine& line = f.entryLines().line(1);
        QCOMPARE(line.code, kShort);
        // Described as every other path describes an item: name and
        // description, one blank between, none before.
        QCOMPARE(cell(f, 1, 2), QStringLiteral("Cefalexin 500 mg"));
        QCOMPARE(confirmed, QStringLiteral("Cefalexin 500 mg"));
        QCOMPARE(cell(f, 1, 5), QStringLiteral("10"));
        QCOMPARE(cell(f, 1, 4), QStringLiteral("250"));
        QCOMPARE(cell(f, 1, 6), QStringLiteral("5000.00"));
        QCOMPARE(posting::num(line.fixedCharge), 0.0);
        QCOMPARE(line.stockChoice, QStringLiteral("Find Substitute Drug"));

        // A list closed without a choice writes nothing but the answer; the
        // large line is put to the pharmacist all the same, and even a Yes
        // writes nothing.
        lookUpCell(f, 2, 1, kPlenty);
        modals.on(QStringLiteral("frmOverStock"), overStock(QStringLiteral("find")));
        modals.on(QStringLiteral("frmDrugList"), pick(QString()));
        confirmed.clear();
        modals.on(QStringLiteral("frmOverQty"), [&confirmed](ui::Form& form) {
            confirmed = static_cast<frmOverQty&>(form).DrugName;
            overQty(true)(form);
        });
        commitCell(f, 2, 4, QStringLiteral("501"));
        VERIFY_MODALS(modals);
        QCOMPARE(confirmed, cell(f, 2, 2));
        QCOMPARE(f.entryLines().line(2).code, kPlenty);
        QCOMPARE(cell(f, 2, 4), QString());
        QCOMPARE(f.entryLines().line(2).stockChoice, QStringLiteral("Find Substitute Drug"));
        QVERIFY(f.grid().txtEntry()->isVisible());
    }

    // The unit prices as the grid shows them: a price the rule works out to
    // two decimals (the mark-up group's) shows them, the catalogue's own
    // price shows as it comes; after an out-patient substitute the discount
    // mark's column shows the item's GSIS member amount.
    void pricesAsShown_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("markUpGroup");
        QTest::addColumn<bool>("substitute");
        QTest::addColumn<QString>("unitPrice");  // column 8
        QTest::addColumn<QString>("column9");    // out-patient: mark or GSIS amount; in-patient: second price
        QTest::newRow("OP, the selling price") << "OP" << false << false << "20"
                                               << "";
        QTest::newRow("OP, the mark-up group") << "OP" << true << false << "22.00"
                                               << "";
        QTest::newRow("OP substitute, the selling price") << "OP" << false << true << "20"
                                                          << "18.5";
        QTest::newRow("OP substitute, the mark-up group") << "OP" << true << true << "22.00"
                                                          << "18.5";
        QTest::newRow("IP, the selling price") << "IP" << false << false << "20"
                                               << "20";
        QTest::newRow("IP, the mark-up group") << "IP" << true << false << "22.00"
                                               << "20";
        QTest::newRow("IP substitute, the mark-up group") << "IP" << true << true << "22.00"
                                                          << "20";
    }
    void pricesAsShown() {
        QFETCH(QString, screen);
        QFETCH(bool, markUpGroup);
        QFETCH(bool, substitute);
        QFETCH(QString, unitPrice);
        QFETCH(QString, column9);
        c().execute(
            QStringLiteral("UPDATE Inventory.tbInvent SET MarkupIn = 10, GSISAmount = 18.5 WHERE ItemID = ?"),
            {kShort});
        gMarkUpGroup = markUpGroup;
        posting::ManualChargeForm& f = screenOf(c(), screen);
        if (substitute) {
            lookUpCell(f, 1, 1, kSaline);
            Modals modals;
            modals.on(QStringLiteral("frmOverStock"), overStock(QStringLiteral("find")));
            modals.on(QStringLiteral("frmDrugList"), pick(QStringLiteral("Cefa")));
            modals.on(QStringLiteral("frmOverQty"), overQty(true));
            commitCell(f, 1, 4, QStringLiteral("250"));
            VERIFY_MODALS(modals);
            QCOMPARE(f.entryLines().line(1).code, kShort);
        } else {
            lookUpCell(f, 1, 1, kShort);
        }
        QCOMPARE((QStringList{cell(f, 1, 8), cell(f, 1, 9)}), (QStringList{unitPrice, column9}));
        gMarkUpGroup = false;
    }

    // An item whose stock cell is empty is short of any quantity.
    void emptyStockCell() {
        frmEntryOP& f = outPatientScreen(c());
        posting::ChargeLine& line = f.entryLines().line(1);
        line.code = kPlenty;
        line.description = QStringLiteral("Paracetamol 500 mg");
        line.unitPrice = 12.5;
        f.grid().refresh();
        Modals modals;
        modals.on(QStringLiteral("frmOverStock"), overStock(QStringLiteral("proceed")));
        commitCell(f, 1, 4, QStringLiteral("1"));
        VERIFY_MODALS(modals);
        QCOMPARE(cell(f, 1, 6), QStringLiteral("12.50"));
    }
};

PHARMACY_TEST_MAIN(TestChargeCommit)
#include "tst_chargecommit.moc"
