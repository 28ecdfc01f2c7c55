// The stock prompt and the large-line confirmation as the pharmacist answers
// them (keys, clicks, the close box, the mouse), and the one call through
// which the charge screens run them when a quantity is committed: the
// thresholds, the refusal of client XEF, the substitute, the answers kept
// for the choice log, and the log itself.

#include <QImage>
#include <QLabel>
#include <QTest>

#include "core/mdlMain.h"
#include "platform/base/VbValues.h"
#include "platform/libraries/DrugCatalog.h"
#include "platform/libraries/DrugPicker.h"
#include "records/StockPrompts.h"
#include "records/frmOverQty.h"
#include "records/frmOverStock.h"
#include "tests/support/TestSupport.h"

using namespace testsupport;
using namespace mdlMain;
using records::QuantityAnswer;

namespace {

QString labelText(ui::Form& f, const QString& name) {
    auto* l = f.control<QLabel>(name);
    return l ? l->text() : QStringLiteral("<none>");
}

// Which of the three buttons shows its highlighted picture: "P", "F", "C".
QString marked(ui::Form& f) {
    QString out;
    const QList<QPair<QString, QString>> buttons = {{QStringLiteral("imgProceed"), QStringLiteral("P")},
                                                    {QStringLiteral("imgFind"), QStringLiteral("F")},
                                                    {QStringLiteral("imgCancel"), QStringLiteral("C")}};
    // Each button is two widgets in the same place, index (0) for the plain picture and (1) for
    // the highlighted one. Marking a button means swapping which of the two is visible.
    for (const auto& [name, letter] : buttons) {
        QWidget* normal = f.control<QWidget>(name + QStringLiteral("(0)"));
        QWidget* high = f.control<QWidget>(name + QStringLiteral("(1)"));
        // Exactly one picture of a pair must be visible. Equal visibility means both or neither
        // show, and that is reported as "<broken>" so it can't pass for an unmarked button.
        if (!normal || !high || normal->isVisible() == high->isVisible()) return QStringLiteral("<broken>");
        if (high->isVisible()) out += letter;
        // The two pictures must share one position, otherwise the button would jump when it is
        // marked.
        if (normal->pos() != high->pos()) return QStringLiteral("<apart>");
    }
    // Empty when nothing is marked. Letters are gathered in the order P, F, C, so two marked
    // buttons would give "PC", for example; comparing with a single letter therefore also checks
    // that the other two are plain.
    return out;
}

// Closes the top-level window rather than unloading the form, so the form's handling of a close is
// what has to supply the answer.
void closeBox(ui::Form& f) {
    f.window()->close();
}

// The event goes straight to the widget, without moving a real cursor and without a leave event
// for whatever was hovered before. The form must unmark the other buttons on the enter event
// alone.
void hover(QWidget* w) {
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(w, &enter);
}

// Delivered to the window itself, so it counts as a move off the buttons whatever lies at that
// point: sendEvent does no hit test. No mouse button is held.
void moveOverWindow(ui::Form& f) {
    QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), QPointF(3, 3), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(f.window(), &move);
}

}  // namespace

// The database is shared by the whole run, while the session is remade around each test. The two
// prompts are reached through instance() and keep their public fields between showings, so a test
// either sets Choice beforehand or relies on what the last showing left there.
class TestStockPrompts : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> tdb;
    // Made over *tdb, so it has to end first. The cleanup slots keep that order, and so does the
    // order of the members, which are destroyed last to first.
    std::unique_ptr<Session> session;
    db::Connection& c() { return tdb->connection(); }

    // Shows the stock prompt and lets `hands` answer it.
    void answerStockPrompt(const std::function<void(ui::Form&)>& hands) {
        // The handler has to be registered before ShowModal, which returns only when the prompt is
        // done. For that reason `hands` must end with something that closes the form; the callers
        // then read Choice and LogChoice from the instance.
        Modals modals;
        modals.on(QStringLiteral("frmOverStock"), hands);
        ui::ShowModal(frmOverStock::instance());
        VERIFY_MODALS(modals);
    }
    // Shows the confirmation directly, without CommitQuantity, so the caller fills in DrugName,
    // Quantity and UnitPrice beforehand if the test looks at them.
    void answerLargeLine(const std::function<void(ui::Form&)>& hands) {
        Modals modals;
        modals.on(QStringLiteral("frmOverQty"), hands);
        ui::ShowModal(frmOverQty::instance());
        VERIFY_MODALS(modals);
    }
    // Replaces the two global libraries and connects both to the test database. The substitute
    // tests need them: the picker to choose a drug, the catalog to look up its code. The mode
    // decides whether the picker lists brands or generics.
    void useDrugLibraries(DrugPicker::Mode mode) {
        gDrug = std::make_unique<DrugCatalog>();
        QVERIFY(gDrug->InitConnect(c().connectionString()));
        gListDrugs = std::make_unique<DrugPicker>(mode);
        QVERIFY(gListDrugs->InitConnection(c().connectionString()));
    }
    // What a charge screen's substitute does: the picked item replaces the
    // line's, at its in-patient price.
    records::QuantityRules screenRules(QString* putOnRow) {
        // The returned rules hold the pointer putOnRow, so the caller's string must outlive the
        // commit. confirmLargeLine and refuseBeyondStock keep their defaults.
        records::QuantityRules rules;
        rules.substitute = [putOnRow](const QString& code, records::QuantityLine& line) {
            // An unknown code returns before the row or the line is touched, so a refused
            // substitute leaves the original item whole.
            if (!gDrug->Drug.SearchDrug(code, gLocationID)) return false;
            *putOnRow = gDrug->Drug.DrugCode;
            // A blank, then name and description with nothing between them, as the charge screens
            // show it: "Ceftriaxone" and "1 g vial" give " Ceftriaxone1 g vial". The tests compare
            // this exact spelling.
            line.description = QLatin1Char(' ') + gDrug->Drug.DrugName + gDrug->Drug.Description;
            line.stockOnHand = gDrug->Drug.Invent.StockOnHand;
            // Only description, stock and price change. The quantity stays as entered and is
            // priced anew with the substitute's price.
            line.unitPrice = gDrug->Drug.Invent.SellingPriceIn;
            return true;
        };
        return rules;
    }

private Q_SLOTS:
    // The demo data is loaded once for all tests. The codes, prices and stocks expected of
    // substitutes come from it, and what a test writes to the database is still there for the next
    // one.
    void initTestCase() {
        tdb = std::make_unique<TestDatabase>();
        tdb->loadDemo();
    }
    // Qt Test runs init and cleanup around every data row as well, so each row starts with a new
    // session.
    void init() { session = std::make_unique<Session>(*tdb); }
    void cleanup() { session.reset(); }
    void cleanupTestCase() { tdb.reset(); }

    // ---- The stock prompt.

    void stockPromptKeys_data() {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("logChoice");
        // Plain ints, because the column holds QList<int>. Key_Return is the main Enter key; the
        // one on the keypad is Key_Enter and has its own row.
        const int up = Qt::Key_Up, down = Qt::Key_Down, tab = Qt::Key_Tab, enter = Qt::Key_Return;
        // The buttons form a ring in the order proceed, find, cancel, with the answers "1", "2"
        // and "X". Proceed is marked at opening, so Enter alone gives "1".
        QTest::newRow("Enter at once proceeds") << QList<int>{enter} << "1"
                                                << "Proceed with Transaction";
        QTest::newRow("Up from proceed wraps to cancel") << QList<int>{up, enter} << "X"
                                                         << "Cancel";
        QTest::newRow("Down marks find") << QList<int>{down, enter} << "2"
                                         << "Find Substitute Drug";
        QTest::newRow("Tab moves down") << QList<int>{tab, tab, enter} << "X"
                                        << "Cancel";
        QTest::newRow("Down from cancel wraps to proceed") << QList<int>{down, down, down, enter} << "1"
                                                           << "Proceed with Transaction";
        // Traced round the ring: proceed, Up to cancel, Up to find, so Enter answers "2".
        QTest::newRow("Up twice marks find") << QList<int>{up, up, enter} << "2"
                                             << "Find Substitute Drug";
        QTest::newRow("Enter on the keypad") << QList<int>{down, int(Qt::Key_Enter)} << "2"
                                             << "Find Substitute Drug";
        QTest::newRow("Esc cancels") << QList<int>{int(Qt::Key_Escape)} << "X"
                                     << "Cancel";
        // After Down, find is marked and Enter would give "2". Esc must ignore the mark and still
        // answer "X".
        QTest::newRow("Esc cancels whatever is marked") << QList<int>{down, int(Qt::Key_Escape)} << "X"
                                                        << "Cancel";
    }
    void stockPromptKeys() {
        QFETCH(QList<int>, keys);
        QFETCH(QString, choice);
        QFETCH(QString, logChoice);
        // The last key of each row answers and closes the prompt; the keys before it only move the
        // mark.
        answerStockPrompt([keys](ui::Form& f) {
            for (int k : keys) pressKey(f, QStringLiteral("frmOverStock"), Qt::Key(k));
        });
        QCOMPARE(frmOverStock::instance().Choice, choice);
        QCOMPARE(frmOverStock::instance().LogChoice, logChoice);
        // The form is unloaded once answered, yet Choice and LogChoice remain readable on the
        // instance. CommitQuantity's callers and these tests depend on the answer outliving the
        // window.
        QVERIFY(!frmOverStock::instance().isLoaded());
    }

    void stockPromptClicks_data() {
        QTest::addColumn<QString>("image");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("logChoice");
        // A click logs "Proceed With Transaction" with a capital W, while Enter logs "Proceed with
        // Transaction". The comparison is case-sensitive, so both spellings are fixed here. The
        // row clicks picture (1) because proceed is already highlighted when the prompt opens.
        QTest::newRow("proceed") << "imgProceed(1)"
                                 << "1"
                                 << "Proceed With Transaction";
        QTest::newRow("find") << "imgFind(0)"
                              << "2"
                              << "Find Substitute Drug";
        QTest::newRow("cancel") << "imgCancel(0)"
                                << "X"
                                << "Cancel";
    }
    void stockPromptClicks() {
        QFETCH(QString, image);
        QFETCH(QString, choice);
        QFETCH(QString, logChoice);
        answerStockPrompt([image](ui::Form& f) { click(f, image); });
        QCOMPARE(frmOverStock::instance().Choice, choice);
        QCOMPARE(frmOverStock::instance().LogChoice, logChoice);
    }

    // Decision 6: the close box cancels, it never repeats an earlier answer.
    void stockPromptCloseBoxCancels() {
        // The first showing leaves "1" behind. If closing the window set nothing, the second
        // showing would still read "1" and an abandoned entry would be taken as proceed.
        answerStockPrompt([](ui::Form& f) { pressKey(f, QStringLiteral("frmOverStock"), Qt::Key_Return); });
        QCOMPARE(frmOverStock::instance().Choice, QStringLiteral("1"));
        answerStockPrompt(closeBox);
        QCOMPARE(frmOverStock::instance().Choice, QStringLiteral("X"));
        QCOMPARE(frmOverStock::instance().LogChoice, QStringLiteral("Cancel"));
    }

    void stockPromptKeepsItsAnswerAndOpensOnProceed() {
        // Leaves "2" on the instance, an answer different from the button marked at opening, so
        // that the next showing can tell the two apart.
        answerStockPrompt([](ui::Form& f) { click(f, QStringLiteral("imgFind(0)")); });
        QString seen;
        answerStockPrompt([&seen](ui::Form& f) {
            // The answer of the last showing is still there while it is open.
            seen = static_cast<frmOverStock&>(f).Choice + QLatin1Char('/') + marked(f);
            // From proceed, Up wraps to cancel. Had the keyboard selection opened on the earlier
            // answer, find, the same key would have marked proceed instead.
            pressKey(f, QStringLiteral("frmOverStock"), Qt::Key_Up);
            seen += QLatin1Char('/') + marked(f);
            pressKey(f, QStringLiteral("frmOverStock"), Qt::Key_Escape);
        });
        // The three parts are the kept answer, the mark at opening and the mark after Up. Opening
        // resets the mark but not Choice.
        QCOMPARE(seen, QStringLiteral("2/P/C"));
    }

    // The mouse marks the button under it and unmarks all outside them, but
    // the keyboard's choice stays: Enter still answers for it.
    void stockPromptMouseLeavesTheKeyboardChoice() {
        QStringList seen;
        answerStockPrompt([&seen](ui::Form& f) {
            pressKey(f, QStringLiteral("frmOverStock"), Qt::Key_Down);
            seen << marked(f);
            // Hovers the plain picture, since cancel is not marked at this point and its
            // highlighted picture is hidden.
            hover(f.control<QWidget>(QStringLiteral("imgCancel(0)")));
            seen << marked(f);
            moveOverWindow(f);
            seen << marked(f);
            // Hovering cancel and then leaving it changed only the pictures. The keyboard
            // selection is still 2, the find button marked by Down.
            QCOMPARE(static_cast<frmOverStock&>(f).selection(), qint16(2));
            pressKey(f, QStringLiteral("frmOverStock"), Qt::Key_Return);
        });
        // Down marks find, the hover moves the mark to cancel, and the move off the buttons leaves
        // none marked. Enter still answers "2" for find.
        QCOMPARE(seen, (QStringList{QStringLiteral("F"), QStringLiteral("C"), QString()}));
        QCOMPARE(frmOverStock::instance().Choice, QStringLiteral("2"));
    }

    void stockPromptShowsItsText() {
        answerStockPrompt([](ui::Form& f) {
            QCOMPARE(labelText(f, QStringLiteral("Label1")),
                     QStringLiteral("Stock is not available to fill Prescription"));
            QCOMPARE(labelText(f, QStringLiteral("Label2")),
                     QStringLiteral("Stock is not available to fill Prescription"));
            QCOMPARE(f.Caption(), QString());
            // The hand is drawn whole beside the buttons, not left to a font
            // that may have no such sign (an empty box then): a solid figure
            // covers a good part of the window's left third.
            const QImage picture = f.control<QLabel>(QStringLiteral("picBackground"))->pixmap().toImage();
            // The top right corner is taken as the background colour; every pixel that differs
            // from it counts as drawn.
            const QRgb paper = picture.pixel(picture.width() - 1, 0);
            // The left edge of the proceed button bounds the strip beside the buttons, so the
            // count follows the layout instead of a fixed width.
            const int third = f.control<QWidget>(QStringLiteral("imgProceed(0)"))->x();
            int drawn = 0;
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < third; ++x) drawn += picture.pixel(x, y) != paper;
            // More than a fifth of the strip must be drawn, written as a product to stay in whole
            // numbers. A strip of 100 by 200 has 20000 pixels and needs over 4000; the thin
            // outline of an empty box stays well below that.
            QVERIFY2(drawn * 5 > third * picture.height(), qPrintable(QString::number(drawn)));
            click(f, QStringLiteral("imgCancel(0)"));
        });
    }

    // ---- The large-line confirmation.

    void largeLineShowsTheLine_data() {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("unitPrice");
        QTest::addColumn<QString>("shownQuantity");
        QTest::addColumn<QString>("shownPrice");
        QTest::addColumn<QString>("shownTotal");
        // The quantity is shown without needless decimals, price and total with two: 2.5 times
        // 12.00 gives "30.00". The large row also shows that the total has no thousands separator.
        QTest::newRow("fraction") << 2.5 << 12.0 << "2.5"
                                  << "12.00"
                                  << "30.00";
        QTest::newRow("below one") << 1.0 << 0.5 << "1"
                                   << "0.50"
                                   << "0.50";
        QTest::newRow("large") << 150.0 << 128.0 << "150"
                               << "128.00"
                               << "19200.00";
    }
    void largeLineShowsTheLine() {
        QFETCH(double, quantity);
        QFETCH(double, unitPrice);
        QFETCH(QString, shownQuantity);
        QFETCH(QString, shownPrice);
        QFETCH(QString, shownTotal);
        // The form takes the line from these fields, so they must be set before it is shown.
        frmOverQty& q = frmOverQty::instance();
        q.DrugName = QStringLiteral(" Ceftriaxone1 g vial");
        q.Quantity = quantity;
        q.UnitPrice = unitPrice;
        QStringList shown;
        answerLargeLine([&shown](ui::Form& f) {
            // Labels 0 to 6 are the drug, the three captions, then quantity, price and total. They
            // are read before the click, while the form is still open.
            for (int i : {0, 1, 2, 3, 4, 5, 6}) shown << labelText(f, QStringLiteral("lblLabel(%1)").arg(i));
            click(f, QStringLiteral("imgYes(0)"));
        });
        QCOMPARE(shown,
                 (QStringList{QStringLiteral(" Ceftriaxone1 g vial"), QStringLiteral("Quantity       :"),
                              QStringLiteral("Unit Price    :"), QStringLiteral("Total values:"),
                              shownQuantity, shownPrice, shownTotal}));
    }

    void largeLineAnswers_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("choice");
        QTest::newRow("yes") << "imgYes(0)" << 1;
        QTest::newRow("yes, highlighted") << "imgYes(1)" << 1;
        QTest::newRow("no") << "imgNo(0)" << 2;
        QTest::newRow("Esc") << "Esc" << 2;
        QTest::newRow("close box after an earlier yes") << "close" << 2;
    }
    void largeLineAnswers() {
        QFETCH(QString, way);
        QFETCH(int, choice);
        // Starts from an earlier Yes. The rows for No, Esc and the close box must each overwrite
        // it with 2, or a dismissed window would confirm the line.
        frmOverQty::instance().Choice = 1;
        bool stayedOpen = true;
        answerLargeLine([way, &stayedOpen](ui::Form& f) {
            if (way == QLatin1String("Esc"))
                pressKey(f, QStringLiteral("frmOverQty"), Qt::Key_Escape);
            else if (way == QLatin1String("close"))
                closeBox(f);
            else
                click(f, way);
        });
        QVERIFY(stayedOpen);
        QCOMPARE(int(frmOverQty::instance().Choice), choice);
    }

    // The keyboard answers as the mouse does: No is marked when the window
    // opens, the arrows and Tab mark the other answer, Enter and Space give
    // the marked one, Y and N (with Alt or without) their own.
    void largeLineKeys_data() {
        // A key and its modifiers share one int, as in Qt::Key_Y | alt; the test splits them again
        // before sending.
        QTest::addColumn<QList<int>>("keys");  // each a key and its modifiers
        QTest::addColumn<int>("choice");
        const int alt = int(Qt::AltModifier);
        QTest::newRow("Enter gives the marked No") << QList<int>{Qt::Key_Return} << 2;
        QTest::newRow("Space gives the marked No") << QList<int>{Qt::Key_Space} << 2;
        QTest::newRow("Right marks Yes, Enter") << QList<int>{Qt::Key_Right, Qt::Key_Enter} << 1;
        QTest::newRow("Tab marks Yes, Space") << QList<int>{Qt::Key_Tab, Qt::Key_Space} << 1;
        // With two answers either arrow toggles: No, Left to Yes, Left back to No, so Enter gives
        // 2.
        QTest::newRow("Left twice, back on No")
            << QList<int>{Qt::Key_Left, Qt::Key_Left, Qt::Key_Return} << 2;
        QTest::newRow("Alt+Y") << QList<int>{Qt::Key_Y | alt} << 1;
        QTest::newRow("Alt+N after Yes was marked") << QList<int>{Qt::Key_Right, Qt::Key_N | alt} << 2;
        QTest::newRow("Y") << QList<int>{Qt::Key_Y} << 1;
        QTest::newRow("N") << QList<int>{Qt::Key_N} << 2;
    }
    void largeLineKeys() {
        QFETCH(QList<int>, keys);
        QFETCH(int, choice);
        // 0 is neither answer, so a 1 or 2 afterwards can only come from this showing.
        frmOverQty::instance().Choice = 0;
        bool markedAtOpen = false;
        answerLargeLine([&](ui::Form& f) {
            markedAtOpen = f.control<QWidget>(QStringLiteral("imgNo(1)"))->isVisible() &&
                           f.control<QWidget>(QStringLiteral("imgYes(0)"))->isVisible();
            for (int k : keys) {
                // An answering key unloads the form. Stopping here keeps a later key of the row
                // from being sent to a closed window.
                if (!f.isLoaded()) break;
                // Masking out the modifier bits leaves the bare key, and the same mask keeps the
                // modifiers: Alt+Y becomes Key_Y with AltModifier.
                pressKey(f, QStringLiteral("frmOverQty"), Qt::Key(k & ~int(Qt::KeyboardModifierMask)),
                         Qt::KeyboardModifiers(k & int(Qt::KeyboardModifierMask)));
            }
        });
        QVERIFY(markedAtOpen);
        QCOMPARE(int(frmOverQty::instance().Choice), choice);
    }

    void largeLineMouse() {
        answerLargeLine([](ui::Form& f) {
            // No is marked at opening. Hovering Yes must both highlight it and turn No plain, so
            // that one answer at most looks chosen.
            hover(f.control<QWidget>(QStringLiteral("imgYes(0)")));
            QVERIFY(f.control<QWidget>(QStringLiteral("imgYes(1)"))->isVisible());
            QVERIFY(f.control<QWidget>(QStringLiteral("imgNo(0)"))->isVisible());
            // Off the buttons, the answer Enter gives shows marked again.
            moveOverWindow(f);
            // Unlike the stock prompt, which shows no mark once the mouse is off its buttons, this
            // window falls back to the keyboard's answer, here No.
            QVERIFY(f.control<QWidget>(QStringLiteral("imgYes(0)"))->isVisible());
            QVERIFY(!f.control<QWidget>(QStringLiteral("imgYes(1)"))->isVisible());
            QVERIFY(f.control<QWidget>(QStringLiteral("imgNo(1)"))->isVisible());
            click(f, QStringLiteral("imgNo(0)"));
        });
    }

    // ---- Thresholds.

    void largeLineThresholds_data() {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("unitPrice");
        QTest::addColumn<bool>("large");
        // A line is large above 100 units or above a total of 5000.00; exactly on either limit it
        // is not. This row sits on both limits at once.
        QTest::newRow("100 units at 50.00 = 5000.00") << 100.0 << 50.0 << false;
        QTest::newRow("101 units") << 101.0 << 1.0 << true;
        QTest::newRow("100 units at 1.00") << 100.0 << 1.0 << false;
        // The total is only 10.05, so the quantity alone decides, and its fraction counts: cut to
        // 100 it would not be large.
        QTest::newRow("100.5 units") << 100.5 << 0.1 << true;
        QTest::newRow("5000.01") << 1.0 << 5000.01 << true;
        QTest::newRow("2 at 2500.00") << 2.0 << 2500.0 << false;
        QTest::newRow("2 at 2600.00") << 2.0 << 2600.0 << true;
        QTest::newRow("3 at 1666.67 = 5000.01") << 3.0 << 1666.67 << true;
        // The product is about 5000.0000000001 times ten thousandths of nothing visible: shown as
        // money it is 5000.00. Such a remainder must not push a line over the limit, whereas a
        // whole cent does, as in the 5000.01 rows.
        QTest::newRow("binary fraction at 5000.00") << 10.0 << 500.0000000001 << false;
    }
    void largeLineThresholds() {
        QFETCH(double, quantity);
        QFETCH(double, unitPrice);
        QFETCH(bool, large);
        QCOMPARE(records::IsLargeLine(quantity, unitPrice), large);
    }

    // ---- The protocol of the charge screens.

    void commitWithinStockAsksNothing_data() {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("stock");
        QTest::addColumn<double>("price");
        // Taking the last of the stock is not beyond it, so 10 of 10 raises no prompt.
        QTest::newRow("equal to the stock") << 10.0 << 10.0 << 2.0;
        QTest::newRow("100 units at 50.00") << 100.0 << 500.0 << 50.0;
    }
    void commitWithinStockAsksNothing() {
        QFETCH(double, quantity);
        QFETCH(double, stock);
        QFETCH(double, price);
        // No handler is registered, since neither window may open; shown() is checked as well to
        // make sure that none did.
        Modals modals;
        records::QuantityLine line{QStringLiteral(" Paracetamol500 mg tablet"), quantity, stock, price};
        const records::QuantityOutcome out = records::CommitQuantity(line, {});
        QCOMPARE(out.answer, QuantityAnswer::Commit);
        QCOMPARE(out.logChoice, QString());
        QVERIFY(!out.stockPromptShown);
        VERIFY_MODALS(modals);
        QVERIFY(modals.shown().isEmpty());
    }

    void commitBeyondStock_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("logChoice");
        QTest::newRow("proceed by Enter")
            << "Enter" << int(QuantityAnswer::Commit) << "Proceed with Transaction";
        QTest::newRow("proceed by click")
            << "imgProceed(0)" << int(QuantityAnswer::Commit) << "Proceed With Transaction";
        QTest::newRow("cancel") << "imgCancel(0)" << int(QuantityAnswer::Abandon) << "Cancel";
        QTest::newRow("close box") << "close" << int(QuantityAnswer::Abandon) << "Cancel";
    }
    void commitBeyondStock() {
        QFETCH(QString, answer);
        QFETCH(int, outcome);
        QFETCH(QString, logChoice);
        Modals modals;
        modals.on(QStringLiteral("frmOverStock"), [answer](ui::Form& f) {
            if (answer == QLatin1String("Enter"))
                pressKey(f, QStringLiteral("frmOverStock"), Qt::Key_Return);
            else if (answer == QLatin1String("close"))
                closeBox(f);
            else
                click(f, answer);
        });
        // 11 against a stock of 10 is one too many, while the total of 137.50 is far from large.
        // The stock prompt is thus the only window to expect.
        records::QuantityLine line{QStringLiteral(" Amoxicillin500 mg capsule"), 11, 10, 12.5};
        const records::QuantityOutcome out = records::CommitQuantity(line, {});
        VERIFY_MODALS(modals);
        QCOMPARE(int(out.answer), outcome);
        QCOMPARE(out.logChoice, logChoice);
        QVERIFY(out.stockPromptShown);
    }

    // A cancelled entry is not confirmed as a large line; a proceeded one is.
    void largeLineFollowsTheStockPrompt() {
        {
            Modals modals;
            modals.on(QStringLiteral("frmOverStock"),
                      [](ui::Form& f) { click(f, QStringLiteral("imgCancel(0)")); });
            // This line is both beyond stock and large, 500 units against 40. Only the stock
            // prompt has a handler, because Cancel must end the commit before the confirmation is
            // reached.
            records::QuantityLine line{QStringLiteral(" Meropenem1 g vial"), 500, 40, 1350};
            QCOMPARE(records::CommitQuantity(line, {}).answer, QuantityAnswer::Abandon);
            VERIFY_MODALS(modals);
        }
        {
            // Only this commit's answer counts: the Cancel of the line before
            // does not spare this large line its confirmation.
            Modals modals;
            QString shownDrug;
            modals.on(QStringLiteral("frmOverQty"), [&shownDrug](ui::Form& f) {
                shownDrug = static_cast<frmOverQty&>(f).DrugName;
                click(f, QStringLiteral("imgNo(0)"));
            });
            // Within stock and worth only 1000.00, but over 100 units, so just the confirmation
            // opens.
            records::QuantityLine line{QStringLiteral(" Paracetamol500 mg tablet"), 500, 5000, 2};
            const records::QuantityOutcome out = records::CommitQuantity(line, {});
            VERIFY_MODALS(modals);
            QCOMPARE(out.answer, QuantityAnswer::Abandon);
            // The stock prompt's instance still holds "Cancel" from the block before. The log
            // choice must stay empty because the prompt was not shown for this line.
            QCOMPARE(out.logChoice, QString());
            QCOMPARE(shownDrug, QStringLiteral(" Paracetamol500 mg tablet"));
        }
        {
            Modals modals;
            modals.on(QStringLiteral("frmOverStock"),
                      [](ui::Form& f) { pressKey(f, QStringLiteral("frmOverStock"), Qt::Key_Return); });
            modals.on(QStringLiteral("frmOverQty"),
                      [](ui::Form& f) { click(f, QStringLiteral("imgYes(0)")); });
            // Large by value alone: 50 units are below the quantity limit, but 50 times 1350 is
            // 67500. It is also beyond the stock of 40, so both windows open.
            records::QuantityLine line{QStringLiteral(" Meropenem1 g vial"), 50, 40, 1350};
            const records::QuantityOutcome out = records::CommitQuantity(line, {});
            VERIFY_MODALS(modals);
            QCOMPARE(out.answer, QuantityAnswer::Commit);
            QVERIFY(out.largeLineConfirmed);
            // The log choice comes from the stock prompt; the Yes to the large line is reported
            // apart, in largeLineConfirmed.
            QCOMPARE(out.logChoice, QStringLiteral("Proceed with Transaction"));
        }
    }

    void largeLineOffForScreensWithout() {
        Modals modals;
        records::QuantityRules rules;
        // 500 units would otherwise ask for confirmation. With the rule off the line commits
        // without any window.
        rules.confirmLargeLine = false;
        records::QuantityLine line{QStringLiteral(" Paracetamol500 mg tablet"), 500, 5000, 2};
        QCOMPARE(records::CommitQuantity(line, rules).answer, QuantityAnswer::Commit);
        VERIFY_MODALS(modals);
    }

    void clientXEFRefusesBeyondStock_data() {
        QTest::addColumn<QString>("client");
        QTest::addColumn<bool>("zeroOnHand");
        QTest::addColumn<bool>("screenChecks");
        QTest::addColumn<bool>("refused");
        // Refusal needs three things together: client XEF, the zero-on-hand option and a screen
        // that asks for the check. The other rows each take one away and get the ordinary stock
        // prompt instead.
        QTest::newRow("XEF, zero on hand") << "XEF" << true << true << true;
        QTest::newRow("XEF without the option") << "XEF" << false << true << false;
        QTest::newRow("XEF, a screen without the check") << "XEF" << true << false << false;
        QTest::newRow("another client") << "QJ" << true << true << false;
    }
    void clientXEFRefusesBeyondStock() {
        QFETCH(QString, client);
        QFETCH(bool, zeroOnHand);
        QFETCH(bool, screenChecks);
        QFETCH(bool, refused);
        // Set in the test body, after init has made the session for this row.
        gClientName = client;
        gAllowZeroOnHand = zeroOnHand;
        Messages messages;
        Modals modals;
        // Either the message or the prompt is expected, never both: a refusal leaves the
        // pharmacist nothing to choose.
        if (refused)
            messages.expect(records::kStockRefusal, ui::vbInformation, QStringLiteral("MESSAGE"));
        else
            modals.on(QStringLiteral("frmOverStock"),
                      [](ui::Form& f) { pressKey(f, QStringLiteral("frmOverStock"), Qt::Key_Return); });
        records::QuantityRules rules;
        rules.refuseBeyondStock = screenChecks;
        records::QuantityLine line{QStringLiteral(" Amoxicillin500 mg capsule"), 11, 10, 12.5};
        const records::QuantityOutcome out = records::CommitQuantity(line, rules);
        VERIFY_MESSAGES(messages);
        VERIFY_MODALS(modals);
        // Refused is an outcome of its own, distinct from Abandon, and carries no log choice
        // because no prompt was answered.
        QCOMPARE(out.answer, refused ? QuantityAnswer::Refused : QuantityAnswer::Commit);
        QCOMPARE(out.logChoice, refused ? QString() : QStringLiteral("Proceed with Transaction"));
    }

    // Find Substitute: the picked item replaces the line's, the commit goes
    // on with the substitute's price (its stock is not compared again).
    void substituteReplacesTheItem() {
        useDrugLibraries(DrugPicker::Mode::ByBrand);
        QString onRow;
        Modals modals;
        modals.on(QStringLiteral("frmOverStock"),
                  [](ui::Form& f) { click(f, QStringLiteral("imgFind(0)")); });
        modals.on(QStringLiteral("frmDrugList"), [](ui::Form& f) {
            typeInto(f, QStringLiteral("txtSearch"), QStringLiteral("CEFT"));
            click(f, QStringLiteral("cmdOK"));
        });
        double confirmedPrice = 0;
        modals.on(QStringLiteral("frmOverQty"), [&confirmedPrice](ui::Form& f) {
            confirmedPrice = static_cast<frmOverQty&>(f).UnitPrice;
            click(f, QStringLiteral("imgYes(0)"));
        });
        // 300 exceeds the 150 in stock, which opens the prompt. It also exceeds the substitute's
        // 260, yet the line still commits.
        records::QuantityLine line{QStringLiteral(" Cefuroxime750 mg vial"), 300, 150, 185};
        const records::QuantityOutcome out = records::CommitQuantity(line, screenRules(&onRow));
        VERIFY_MODALS(modals);
        QCOMPARE(out.answer, QuantityAnswer::Commit);
        QVERIFY(out.substituted);
        QCOMPARE(out.logChoice, QStringLiteral("Find Substitute Drug"));
        QCOMPARE(onRow, QStringLiteral("CEFT1G"));
        QCOMPARE(line.description, QStringLiteral(" Ceftriaxone1 g vial"));
        QCOMPARE(line.stockOnHand, 260.0);
        // The confirmation gets the substitute's 128.00, not the 185 of the item entered, so the
        // large-line check must run after the replacement.
        QCOMPARE(confirmedPrice, 128.0);
    }

    void substituteNotPickedOrNotFound_data() {
        QTest::addColumn<bool>("pick");
        QTest::addColumn<bool>("found");
        QTest::newRow("picker closed") << false << false;
        QTest::newRow("screen refuses the code") << true << false;
    }
    void substituteNotPickedOrNotFound() {
        QFETCH(bool, pick);
        QFETCH(bool, found);
        useDrugLibraries(DrugPicker::Mode::ByBrand);
        Modals modals;
        modals.on(QStringLiteral("frmOverStock"),
                  [](ui::Form& f) { click(f, QStringLiteral("imgFind(0)")); });
        modals.on(QStringLiteral("frmDrugList"), [pick](ui::Form& f) {
            typeInto(f, QStringLiteral("txtSearch"), QStringLiteral("LOSA"));
            click(f, pick ? QStringLiteral("cmdOK") : QStringLiteral("cmdCancel"));
        });
        // The large line is still put to the pharmacist, though even a Yes
        // commits nothing.
        QString confirmed;
        modals.on(QStringLiteral("frmOverQty"), [&confirmed](ui::Form& f) {
            confirmed = static_cast<frmOverQty&>(f).DrugName;
            click(f, QStringLiteral("imgYes(0)"));
        });
        QStringList offered;
        records::QuantityRules rules;
        // Records each code offered and leaves the line untouched, which is why the confirmation
        // still names the original drug.
        rules.substitute = [&offered, found](const QString& code, records::QuantityLine&) {
            offered << code;
            return found;
        };
        // Beyond the stock of 500, and large by quantity only, since 600 times 8 is 4800.
        records::QuantityLine line{QStringLiteral(" Amlodipine5 mg tablet"), 600, 500, 8};
        const records::QuantityOutcome out = records::CommitQuantity(line, rules);
        VERIFY_MODALS(modals);
        QCOMPARE(confirmed, QStringLiteral(" Amlodipine5 mg tablet"));
        QCOMPARE(out.answer, QuantityAnswer::Abandon);
        QCOMPARE(out.logChoice, QStringLiteral("Find Substitute Drug"));
        // Closing the picker must not call the screen's substitute at all. In the other row the
        // code is offered once and refused; both end as Abandon, with the prompt's choice still
        // reported for the log.
        QCOMPARE(offered, pick ? QStringList{QStringLiteral("LOSA50")} : QStringList());
    }

    // The generic picker answers a generic; the screen gets the item of it.
    void substituteByGeneric() {
        useDrugLibraries(DrugPicker::Mode::ByGeneric);
        QString onRow;
        Modals modals;
        modals.on(QStringLiteral("frmOverStock"),
                  [](ui::Form& f) { click(f, QStringLiteral("imgFind(0)")); });
        modals.on(QStringLiteral("frmDrugList"), [](ui::Form& f) {
            typeInto(f, QStringLiteral("txtSearch"), QStringLiteral("Omepra"));
            click(f, QStringLiteral("cmdOK"));
        });
        // 95 against 90 opens the stock prompt, and 95 units at 18 stay below both large-line
        // limits, so no confirmation is expected.
        records::QuantityLine line{QStringLiteral(" Omeprazole20 mg capsule"), 95, 90, 18};
        const records::QuantityOutcome out = records::CommitQuantity(line, screenRules(&onRow));
        VERIFY_MODALS(modals);
        QCOMPARE(out.answer, QuantityAnswer::Commit);
        QCOMPARE(onRow, QStringLiteral("OMEP20"));
    }

    // ---- The choice log of the save.

    void choiceLogKeepsTheCellsAsShown() {
        // Emptied first, because the database outlives the single test and the row count below has
        // to be exact.
        c().execute(QStringLiteral("DELETE FROM Inventory.tbPharmaChoiceLog"));
        // The item code carries a trailing blank, as a grid cell may; it is expected back as
        // "AMOX500".
        records::LogChoice(QStringLiteral("Proceed With Transaction"), QStringLiteral("AMOX500 "),
                           QStringLiteral("12"), QStringLiteral("10"));
        // An empty choice means no stock prompt was answered for that line, and it must write no
        // row. That leaves the single record counted below.
        records::LogChoice(QString(), QStringLiteral("PARA500"), QStringLiteral("1"), QStringLiteral("5000"));
        db::Recordset rs =
            c().query(QStringLiteral("SELECT Choice, ItemID, Quantity, StockOnHand, EmployeeID, HostID, "
                                     "LogDate FROM Inventory.tbPharmaChoiceLog"));
        QCOMPARE(rs.recordCount(), 1);
        QCOMPARE(rs.text(QStringLiteral("Choice")), QStringLiteral("Proceed With Transaction"));
        QCOMPARE(rs.text(QStringLiteral("ItemID")), QStringLiteral("AMOX500"));
        QCOMPARE(rs.text(QStringLiteral("Quantity")), QStringLiteral("12"));
        QCOMPARE(rs.text(QStringLiteral("StockOnHand")), QStringLiteral("10"));
        // Employee, host and time are not passed to LogChoice; it supplies them itself. The time
        // can be compared exactly because the tests run on a fixed clock.
        QCOMPARE(rs.text(QStringLiteral("EmployeeID")), QStringLiteral("1001"));
        QCOMPARE(rs.text(QStringLiteral("HostID")), gHostID);
        QCOMPARE(vb::fromDb(rs.field(QStringLiteral("LogDate"))), fixedNow());
    }
};

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included here, after the class.
PHARMACY_TEST_MAIN(TestStockPrompts)
#include "tst_stockprompts.moc"
