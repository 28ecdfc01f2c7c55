// The discount cards and business classes as the counter keeps them: what
// each look-up lists for a text, the records' loads, the look-up window as
// the searches drive it (the shortcut of a single match, the list, its keys,
// cancelling), the save's card check, the registration's rows, and the
// assessment numbers the pharmacist types.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "assessment/AssessmentNumbers.h"
#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/db/Procedures.h"
#include "platform/ui/FlexGrid.h"
#include "cards/CardRecords.h"
#include "cards/clsBusinessClass.h"
#include "cards/clsCardNumber.h"
#include "cards/clsCardType.h"
#include "cards/frmLookup.h"
#include "cards/modLookup.h"
#include "tests/core/AccessFixture.h"
#include "tests/support/DbTestCase.h"
#include "tests/support/Rows.h"

using namespace testsupport;
using testrows::row;

namespace {

// Card types (3 and 5 no longer honoured), cards (one number under two
// types, two holders named Salonga, a number stored in small letters) and
// business classes (two that cover no medicines).
testrows::Rows cardFixture() {
    // The rows are chosen as near misses for one another, so changing one can make a test pass or
    // fail for the wrong reason. Types 2 and 3 both start with "Heart" but only 2 is active, and
    // the name of type 7 starts with a digit.
    testrows::Rows rows;
    const auto type = [](int id, const char* name, const char* status) {
        return row(QStringLiteral("Inventory.tbPharmaCardType"),
                   {{"CardTypeID", id}, {"CardTypeName", QString::fromLatin1(name)}, {"Status", status}});
    };
    rows << type(1, "Diabetes Care Card", "A") << type(2, "Heart Care Card", "A")
         << type(3, "Heart Saver Card", "I") << type(5, "Senior Loyalty Card", "I")
         << type(7, "5A Kidney Card", "A");
    // A null middle name becomes an invalid QVariant, so the column gets NULL and not an empty
    // text. Card 5555 is the one stored this way, and its holder is then expected to read
    // "Salonga, Ricardo " with the joining blank left at the end.
    const auto card = [](const char* number, const char* last, const char* first, const char* middle,
                         int type) {
        return row(QStringLiteral("Inventory.tbPharmaCardMaster"),
                   {{"CardNum", number},
                    {"LastName", last},
                    {"FirstName", first},
                    {"MiddleName", middle ? QVariant(QString::fromLatin1(middle)) : QVariant()},
                    {"CardTypeID", type},
                    {"ExpiryDate", QDateTime(QDate(2027, 12, 31), QTime(0, 0))}});
    };
    rows << card("1234", "Salonga", "Perla", "Reyes", 1) << card("5555", "Salonga", "Ricardo", nullptr, 2)
         << card("10023456", "Dela Cruz", "Juan", "Santos", 1)
         << card("10023456", "Dela Cruz", "Juan", "Santos", 2) << card("dc-77", "Santos", "Ana", "Cruz", 1);
    const auto businessClass = [](const char* code, const char* description, int medicine) {
        return row(QStringLiteral("Build_File.tbCoBusinessClass"),
                   {{"Code", code}, {"Description", description}, {"isMedicine", medicine}});
    };
    // Classes 01 and 03 both start with "DRUG", but 03 has isMedicine 0. A search by "drug"
    // therefore has exactly one match, which both the list test and the single-match test build
    // on.
    rows << businessClass("01", "DRUGSTORES AND PHARMACIES", 1)
         << businessClass("02", "HOSPITALS AND CLINICS", 1) << businessClass("03", "DRUG DISTRIBUTORS", 0)
         << businessClass("10", "MANUFACTURING", 0);
    return rows;
}

// The column of every row ("key" or "key/type" for cards).
QStringList keysOf(const db::Recordset& rs) {
    // The rows keep the order of the recordset, so comparing the result with an expected list
    // checks the sorting as well as the choice of rows. Column 1 is the Code column in all three
    // look-ups.
    QStringList out;
    for (int r = 0; r < rs.recordCount(); ++r) {
        QString key = vb::NullText(rs.value(r, 1));
        // Only the card look-up returns a CardTypeID field, so its keys read "1234/1" while types
        // and classes give the bare code, such as "7" or "01".
        if (rs.fieldNames().contains(QLatin1String("CardTypeID")))
            key += QLatin1Char('/') + vb::NullText(rs.value(r, rs.fieldNames().indexOf(QLatin1String("CardTypeID"))));
        out << key;
    }
    return out;
}

// Does for the window's list what keysOf does for a recordset, so the same expected keys serve
// both. Counting starts at 1 because row 0 of the grid holds the captions.
QStringList gridKeys(ui::FlexGrid* grid) {
    QStringList out;
    for (int r = 1; r < grid->Rows(); ++r) {
        // A card's key is its number and its type's number (in the column
        // the list hides, after the type's name).
        QString key = grid->TextMatrix(r, 1);
        // The card list has four columns and the other two lists have two, so the column count
        // tells whether there is a type number to append. The column is still filled although its
        // width is 0.
        if (grid->Cols() > 3) key += QLatin1Char('/') + grid->TextMatrix(r, 3);
        out << key;
    }
    return out;
}

// The cast gives null if the control is not a FlexGrid. The tests use the result without checking
// it, so the control's name and its class must both stay as they are here.
ui::FlexGrid* grid(ui::Form& f) {
    return qobject_cast<ui::FlexGrid*>(find(f, QStringLiteral("grdLookup")));
}
QLineEdit* searchBox(ui::Form& f) {
    return qobject_cast<QLineEdit*>(find(f, QStringLiteral("txtSearch")));
}
// This asks the window for its focus widget and not the application, so it gives an answer even
// when the window is not the active one on the desktop. An empty text means that no control has
// the focus.
QString focusOf(ui::Form& f) {
    QWidget* w = f.window()->focusWidget();
    return w ? w->objectName() : QString();
}

}  // namespace

// Each test counts on starting from the unchanged fixture. For instance, updateWritesOrAddsAType
// makes type 2 inactive and renames it, yet later tests expect it active under its old name, and
// slipExists inserts the same four slips again for each of its data rows.
class TestCardRecords : public DbTestCase {
    Q_OBJECT

protected:
    void prepare() override { testrows::insert(c(), cardFixture()); }

private Q_SLOTS:
    // ---- What a look-up lists.

    void lookupRows_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("keys");
        const int type = assessment::kLookupCardType, card = assessment::kLookupCardNumber,
                  business = assessment::kLookupBusinessClass;
        // Sorting by name puts "5A Kidney Card" before "Diabetes Care Card" and "Heart Care Card",
        // which gives 7, 1, 2 and not the order of the numbers. Types 3 and 5 are missing because
        // their status is "I".
        QTest::newRow("types: all active, by name") << type << "" << QStringList{"7", "1", "2"};
        QTest::newRow("types: a number") << type << "2" << QStringList{"2"};
        QTest::newRow("types: a number with blanks") << type << " 2 " << QStringList{"2"};
        // A text that is a whole number is looked up as a number only. Type 5 is inactive, and "5A
        // Kidney Card" is not offered in its place although its name starts with "5".
        QTest::newRow("types: an inactive number") << type << "5" << QStringList{};
        QTest::newRow("types: no whole number") << type << "1.5" << QStringList{};
        QTest::newRow("types: a name that starts with digits") << type << "5A" << QStringList{"7"};
        QTest::newRow("types: name start, any case, active only") << type << "heart" << QStringList{"2"};
        // In an SQL LIKE pattern the underscore matches any one character, so "H_ART" would find
        // "Heart Care Card" if it were passed on as it is. The empty list shows that it is taken
        // literally.
        QTest::newRow("types: a wildcard is a letter") << type << "H_ART" << QStringList{};
        // The order is by holder: Dela Cruz, Salonga Perla, Salonga Ricardo, Santos. The two Dela
        // Cruz cards have the same holder and number, so their order comes from the type.
        QTest::newRow("cards: all, by holder")
            << card << "" << QStringList{"10023456/1", "10023456/2", "1234/1", "5555/2", "dc-77/1"};
        QTest::newRow("cards: a whole number") << card << "1234" << QStringList{"1234/1"};
        QTest::newRow("cards: the start of a number is no number") << card << "12" << QStringList{};
        QTest::newRow("cards: one number, two types")
            << card << "10023456" << QStringList{"10023456/1", "10023456/2"};
        QTest::newRow("cards: last name start") << card << "sal" << QStringList{"1234/1", "5555/2"};
        // A card numbered dc-77 exists, but a text that starts with a letter is compared with last
        // names only, and no holder's name starts that way. LoadCardNum does find this card by its
        // number.
        QTest::newRow("cards: letters first search names") << card << "dc-77" << QStringList{};
        QTest::newRow("cards: a percent sign is itself") << card << "%" << QStringList{};
        QTest::newRow("classes: medicine classes by name") << business << "" << QStringList{"01", "02"};
        QTest::newRow("classes: name start, medicines only") << business << "drug" << QStringList{"01"};
        // A code finds its class even when it covers no medicines, unlike the search by name
        // above. It is the load afterwards that refuses such a class, as businessClassLoads shows.
        QTest::newRow("classes: a code, any class") << business << "10" << QStringList{"10"};
        // An empty text lists everything for the three known kinds, so the empty result here comes
        // from the kind alone and not from the text.
        QTest::newRow("no such look-up") << 4 << "" << QStringList{};
    }
    void lookupRows() {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(QStringList, keys);
        QCOMPARE(keysOf(assessment::LookupRows(c(), qint16(kind), text)), keys);
    }

    void lookupHeadings() {
        // Captions the pharmacist reads, and the type by its name; the
        // type's number comes last, for the screen (the list hides it).
        QCOMPARE(assessment::LookupRows(c(), assessment::kLookupCardType, "1").fieldNames(),
                 (QStringList{"Card Type", "Code"}));
        const db::Recordset cards = assessment::LookupRows(c(), assessment::kLookupCardNumber, "5555");
        QCOMPARE(cards.fieldNames(), (QStringList{"Card Holder", "Code", "Card Type", "CardTypeID"}));
        QCOMPARE(cards.text("Card Holder"), QStringLiteral("Salonga, Ricardo "));
        QCOMPARE(cards.text("Card Type"), QStringLiteral("Heart Care Card"));
        QCOMPARE(cards.text("CardTypeID"), QStringLiteral("2"));
        QCOMPARE(assessment::LookupRows(c(), assessment::kLookupBusinessClass, "01").fieldNames(),
                 (QStringList{"Description", "Code"}));
    }

    // ---- The records' loads.

    void cardTypeLoads() {
        clsCardType t;
        QVERIFY(t.LoadCardType(3));  // inactive types load too
        QCOMPARE(t.Description, QStringLiteral("Heart Saver Card"));
        {
            // The type loaded answers without reading.
            accessfixture::TableOutage gone(tdb->owner(), "Inventory", "tbPharmaCardType");
            QVERIFY(t.LoadCardType(3));
            // A failing read keeps the record.
            QVERIFY(!t.LoadCardType(1));
            QCOMPARE(t.Code, qint16(3));
            QCOMPARE(t.Description, QStringLiteral("Heart Saver Card"));
        }
        // The table can be read again here, and there is no type 9. A read that succeeds but finds
        // nothing clears the record, while the failed read above left type 3 in place.
        QVERIFY(!t.LoadCardType(9));
        QCOMPARE(t.Code, qint16(0));
        QVERIFY(t.Description.isEmpty());
        QVERIFY(t.LoadCardType(1));
        // Number 0 stands for no type: the load succeeds and empties the record. Type 1 is loaded
        // just before so that there is something to clear.
        QVERIFY(t.LoadCardType(0));
        QCOMPARE(t.Code, qint16(0));
        QVERIFY(t.Description.isEmpty());
    }

    void cardLoadsByNumberAndType() {
        clsCardNumber k;
        QVERIFY(k.LoadCardNum("10023456", "1"));
        QCOMPARE(k.CardTypeName, QStringLiteral("Diabetes Care Card"));
        // The same number under another type is another card.
        QVERIFY(k.LoadCardNum("10023456", "2"));
        QCOMPARE(k.CardTypeID, QStringLiteral("2"));
        QCOMPARE(k.CardTypeName, QStringLiteral("Heart Care Card"));
        QCOMPARE(k.Description, QStringLiteral("Dela Cruz, Juan Santos"));
        // A number typed in capitals finds the one stored in small letters.
        QVERIFY(k.LoadCardNum(" DC-77 ", "1"));
        QCOMPARE(k.Code, QStringLiteral("dc-77"));
        // The card exists under type 1 only. Number and type must match together, and a miss
        // clears the type and its name as well as the number, so nothing of the card loaded before
        // remains.
        QVERIFY(!k.LoadCardNum("dc-77", "2"));
        QVERIFY(k.Code.isEmpty() && k.CardTypeID.isEmpty() && k.CardTypeName.isEmpty());
        QVERIFY(!k.LoadCardNum("1234", "X"));

        // Card 1234 has to be in the record before the procedure is replaced. From then on each
        // read throws, so a load that still succeeds has not called the procedure, and a load that
        // fails must leave 1234 as it was.
        QVERIFY(k.LoadCardNum("1234", "1"));
        db::ProcedureRegistry::add("Inventory.Pharma_LoadCardInfo",
                                   [](db::ProcCall&) { throw AppError(QString(), "card file unavailable"); });
        QVERIFY(k.LoadCardNum("1234", "1"));  // loaded already
        QVERIFY(!k.LoadCardNum("5555", "2"));
        QCOMPARE(k.Code, QStringLiteral("1234"));
        QCOMPARE(k.Description, QStringLiteral("Salonga, Perla Reyes"));
        // An empty number succeeds although the procedure still throws, so this case clears the
        // record without reading.
        QVERIFY(k.LoadCardNum("", "1"));
        QVERIFY(k.Code.isEmpty());
    }

    void businessClassLoads() {
        clsBusinessClass b;
        QVERIFY(b.LoadBusinessClass("01"));
        QCOMPARE(b.Description, QStringLiteral("DRUGSTORES AND PHARMACIES"));
        QVERIFY(!b.LoadBusinessClass("10"));  // covers no medicines
        QVERIFY(b.Code.isEmpty() && b.Description.isEmpty());
        QVERIFY(b.LoadBusinessClass(""));
    }

    void cardTypeNumber_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("type");  // -1: none
        QTest::newRow("number") << "2" << 2;
        QTest::newRow("blanks around") << " 12 " << 12;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("letters") << "A" << -1;
        QTest::newRow("fraction") << "1.5" << -1;
        // Card type numbers are qint16, which ends at 32767. 40000 is refused and not wrapped
        // round to a negative number.
        QTest::newRow("too big") << "40000" << -1;
    }
    void cardTypeNumber() {
        QFETCH(QString, text);
        QFETCH(int, type);
        const std::optional<qint16> got = assessment::CardTypeNumber(text);
        // The optional is turned into a plain int so that one column can hold both outcomes. -1 is
        // free to mean none because no row expects a negative number.
        QCOMPARE(got ? int(*got) : -1, type);
    }

    void updateWritesOrAddsAType() {
        clsCardType t;
        t.ActiveConnection = &c();
        t.Code = 2;
        t.Description = QStringLiteral("Heart Care Plus Card");
        t.Status = QStringLiteral("I");
        QVERIFY(t.Update());
        // Code 0 makes Update add a type where any other code here would write over it; without
        // this line the second call would change type 2 again. The new type gets number 8, one
        // above the highest in the fixture, which is 7.
        t.Code = 0;
        t.Description = QStringLiteral("Eye Care Card");
        t.Status = QStringLiteral("A");
        QVERIFY(t.Update());
        const db::Recordset rs = c().query(
            "SELECT CardTypeID, CardTypeName, Status FROM Inventory.tbPharmaCardType WHERE CardTypeID IN (2, "
            "8) "
            "ORDER BY CardTypeID");
        QCOMPARE(rs.recordCount(), 2);
        QCOMPARE(rs.text("CardTypeName") + rs.text("Status"), QStringLiteral("Heart Care Plus CardI"));
        QCOMPARE(vb::NullText(rs.value(1, 1)), QStringLiteral("Eye Care Card"));
    }

    // ---- The look-up window as the searches drive it.

    // One match is taken at once: the window is never shown.
    void aSingleMatchShowsNoWindow() {
        // No handler is registered for frmLookup in this test, because all four searches are
        // expected to finish without opening it.
        Modals modals;
        clsCardType t;
        QVERIFY(t.SearchCardType("7"));
        QCOMPARE(t.Description, QStringLiteral("5A Kidney Card"));
        clsCardNumber k;
        QVERIFY(k.SearchCardType("1234"));
        QCOMPARE(k.Description, QStringLiteral("Salonga, Perla Reyes"));
        QCOMPARE(k.CardTypeID, QStringLiteral("1"));
        clsBusinessClass b;
        // The search ignores case and medicines-only leaves 01 as the sole class starting with
        // "DRUG", so it is taken without the list. Its code also stays in gLookupResult, which the
        // searches share.
        QVERIFY(b.SearchBusinessClass("DRUG"));
        QCOMPARE(b.Code, QStringLiteral("01"));
        QCOMPARE(modLookup::gLookupResult, QStringLiteral("01"));
        // A class found by its code that covers no medicines is not taken.
        QVERIFY(!b.SearchBusinessClass("10"));
        VERIFY_MODALS(modals);
        QVERIFY(!frmLookup::instance().isLoaded());
    }

    // Nothing found: the list is empty and Select disabled; the pharmacist
    // searches again in capitals and picks a row by keys.
    void searchingAgainAndSelecting() {
        Modals modals;
        // The handler runs while SearchCardType is still waiting for the modal window, so what the
        // search leaves in the record can only be checked after the call returns. A failing
        // QCOMPARE in here leaves the handler, not the test function.
        modals.on("frmLookup", [](ui::Form& f) {
            QCOMPARE(f.Caption(), QStringLiteral("Card Number"));
            QVERIFY(!grid(f)->isEnabled());
            QVERIFY(!find(f, "cmdOptions(1)")->isEnabled());
            QCOMPARE(focusOf(f), QStringLiteral("txtSearch"));
            typeInto(f, "txtSearch", "sal");
            QCOMPARE(searchBox(f)->text(), QStringLiteral("SAL"));
            QTest::keyClick(searchBox(f), Qt::Key_Return);
            QCOMPARE(gridKeys(grid(f)), (QStringList{"1234/1", "5555/2"}));
            // Captions, and the type by its name; its number is not shown.
            QCOMPARE(grid(f)->TextMatrix(0, 0), QStringLiteral("Card Holder"));
            QCOMPARE(grid(f)->TextMatrix(0, 2), QStringLiteral("Card Type"));
            QCOMPARE(grid(f)->TextMatrix(1, 2), QStringLiteral("Diabetes Care Card"));
            QCOMPARE(grid(f)->ColWidth(3), 0);
            QCOMPARE(focusOf(f), QStringLiteral("grdLookup"));
            QVERIFY(find(f, "cmdOptions(1)")->isEnabled());
            // The holder's column gives up room so that every column, the
            // card type above all, shows whole without scrolling.
            QVERIFY(grid(f)->ColWidth(0) <= 4200);
            QVERIFY(grid(f)->columnWidth(2) >=
                    grid(f)->fontMetrics().horizontalAdvance(QStringLiteral("Diabetes Care Card")));
            QVERIFY(grid(f)->columnViewportPosition(2) + grid(f)->columnWidth(2) <= grid(f)->viewport()->width());
            // Row 0 holds the captions, so row 2 is the second match, 5555 under type 2. Enter in
            // the list then takes that row and closes the window.
            grid(f)->setRow(2);
            QTest::keyClick(grid(f), Qt::Key_Return);
        });
        clsCardNumber k;
        QVERIFY(k.SearchCardType("ZZ"));
        VERIFY_MODALS(modals);
        QCOMPARE(k.Code, QStringLiteral("5555"));
        QCOMPARE(k.CardTypeID, QStringLiteral("2"));
        QCOMPARE(k.Description, QStringLiteral("Salonga, Ricardo "));
    }

    // Enter in the box picks the list's current row when the list shows
    // what the box holds; once the box was changed, Enter searches it.
    void enterInTheBoxPicksWhatTheListShows() {
        Modals modals;
        modals.on("frmLookup", [](ui::Form& f) {
            QCOMPARE(gridKeys(grid(f)), (QStringList{"7", "1", "2"}));
            // Typing makes the box differ from the list, so the first Enter searches and leaves
            // the window open. That search moves the focus to the list, so it has to be put back
            // in the box before the second Enter, which then picks type 2.
            typeInto(f, "txtSearch", "hear");
            QTest::keyClick(searchBox(f), Qt::Key_Return);
            QCOMPARE(gridKeys(grid(f)), (QStringList{"2"}));
            QVERIFY(f.isLoaded());
            searchBox(f)->setFocus();
            QTest::keyClick(searchBox(f), Qt::Key_Return);
        });
        clsCardType t;
        QVERIFY(t.SearchCardType(""));
        VERIFY_MODALS(modals);
        QCOMPARE(t.Code, qint16(2));
    }

    // Two rows of one number are offered apart, each with its own type.
    void oneNumberUnderTwoTypes() {
        Modals modals;
        modals.on("frmLookup", [](ui::Form& f) {
            QCOMPARE(gridKeys(grid(f)), (QStringList{"10023456/1", "10023456/2"}));
            grid(f)->setRow(2);
            click(f, "cmdOptions(1)");
        });
        clsCardNumber k;
        QVERIFY(k.SearchCardType("10023456"));
        VERIFY_MODALS(modals);
        QCOMPARE(k.CardTypeID, QStringLiteral("2"));
        // The number alone would fit both rows. The window therefore also keeps the type of the
        // chosen row, and it can still be read after the window has closed.
        QCOMPARE(frmLookup::instance().CardTypeID, QStringLiteral("2"));
    }

    // Cancel, Esc and the close box all leave the record as it was.
    void cancellingKeepsTheRecord_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel") << "cancel";
        QTest::newRow("Esc") << "esc";
        QTest::newRow("close box") << "close";
    }
    void cancellingKeepsTheRecord() {
        QFETCH(QString, how);
        clsCardType t;
        // A record must be loaded first, or there would be nothing to show that cancelling kept
        // it. The empty search text lists three types, so the window is sure to open.
        QVERIFY(t.LoadCardType(1));
        Modals modals;
        modals.on("frmLookup", [how](ui::Form& f) {
            QCOMPARE(f.Caption(), QStringLiteral("Card Type"));
            QCOMPARE(gridKeys(grid(f)), (QStringList{"7", "1", "2"}));
            if (how == QLatin1String("cancel"))
                click(f, "cmdOptions(0)");
            else if (how == QLatin1String("esc"))
                pressKey(f, "grdLookup", Qt::Key_Escape);
            else
                f.window()->close();
        });
        QVERIFY(!t.SearchCardType(""));
        VERIFY_MODALS(modals);
        QCOMPARE(t.Code, qint16(1));
        QCOMPARE(t.Description, QStringLiteral("Diabetes Care Card"));
        // However the window was closed, the shared result is empty afterwards, so no code picked
        // in an earlier search is left there.
        QVERIFY(modLookup::gLookupResult.isEmpty());
    }

    // In the list a letter starts a new search text and Backspace shortens
    // it, without searching; Down in the box goes back to the list and
    // moves its selection on, as Down in the list does.
    void keysOfTheList() {
        Modals modals;
        modals.on("frmLookup", [](ui::Form& f) {
            QLineEdit* box = searchBox(f);
            QCOMPARE(grid(f)->Row(), 1);
            QTest::keyClick(box, Qt::Key_Down);
            QCOMPARE(focusOf(f), QStringLiteral("grdLookup"));
            QCOMPARE(grid(f)->Row(), 2);
            // The grid's Row counts the caption row, while the selection model numbers only the
            // rows below it. Row 2 of the grid is therefore row 1 of the model.
            QVERIFY(grid(f)->selectionModel()->isRowSelected(1, QModelIndex()));
            QTest::keyClick(grid(f), Qt::Key_Down);
            QCOMPARE(grid(f)->Row(), 3);
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Down);
            QCOMPARE(grid(f)->Row(), 3);  // the last row stays chosen
            QCOMPARE(focusOf(f), QStringLiteral("grdLookup"));
            QTest::keyClick(grid(f), Qt::Key_H);
            QCOMPARE(box->text(), QStringLiteral("H"));
            // The cursor has to stand behind the letter, so that the characters typed next follow
            // it and "H" grows into "HEART".
            QCOMPARE(box->cursorPosition(), 1);
            QCOMPARE(focusOf(f), QStringLiteral("txtSearch"));
            // The blank at the end matters. Backspace in the list turns "HEART " into "HEAR", so
            // it drops the trailing blank together with the last letter and not the blank alone.
            QTest::keyClicks(box, "EART ");
            grid(f)->setFocus();
            QTest::keyClick(grid(f), Qt::Key_Backspace);
            QCOMPARE(box->text(), QStringLiteral("HEAR"));
            QCOMPARE(focusOf(f), QStringLiteral("grdLookup"));
            // Nothing was searched: the list is still the first one.
            QCOMPARE(gridKeys(grid(f)), (QStringList{"7", "1", "2"}));
            click(f, "cmdSearch");
            QCOMPARE(gridKeys(grid(f)), (QStringList{"2"}));
            // The signal is emitted directly, which needs no mouse position over a cell. It picks
            // the current row, and after the search the list has only type 2 to offer.
            Q_EMIT grid(f)->DblClick();
        });
        clsCardType t;
        QVERIFY(t.SearchCardType(""));
        VERIFY_MODALS(modals);
        QCOMPARE(t.Code, qint16(2));
    }

    // A failing search is told in a plain box and finds nothing.
    void aFailedSearchIsReported() {
        QList<ui::MsgBoxCall> shown;
        ui::setMsgBoxHandler([&](const ui::MsgBoxCall& call) {
            shown << call;
            return int(ui::vbOK);
        });
        Modals modals;
        // With the table readable, "1" would be a single match and no window would open. The
        // failed search gives no rows, so the window comes up with a disabled list and has to be
        // cancelled for the call to return.
        modals.on("frmLookup", [](ui::Form& f) {
            QVERIFY(!grid(f)->isEnabled());
            click(f, "cmdOptions(0)");
        });
        // This starts as true, so that only the search itself can make the later check on it pass.
        bool found = true;
        {
            accessfixture::TableOutage gone(tdb->owner(), "Inventory", "tbPharmaCardType");
            found = clsCardType().SearchCardType("1");
        }
        // The handler refers to the local list of shown boxes, so it is removed before the first
        // check that could leave this function early.
        ui::setMsgBoxHandler({});
        VERIFY_MODALS(modals);
        QVERIFY(!found);
        QCOMPARE(shown.size(), 1);
        QVERIFY(!shown.first().prompt.isEmpty());
        QCOMPARE(shown.first().style, int(ui::vbOKOnly));
        QCOMPARE(shown.first().title, ui::programTitle());
    }

    // ---- The save's check and the registration.

    void validateCardNumber_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("valid");
        QTest::newRow("registered") << "1234"
                                    << "1" << true;
        // Both the number and the type exist, but no card joins them. The check needs one row that
        // matches both, after blanks are trimmed and case is set aside.
        QTest::newRow("under another type") << "1234"
                                            << "2" << false;
        QTest::newRow("second type of a number") << "10023456"
                                                 << "2" << true;
        QTest::newRow("blanks and case aside") << " DC-77 "
                                               << " 1 " << true;
        QTest::newRow("no type shown") << "1234"
                                       << "" << false;
        QTest::newRow("type not a number") << "1234"
                                           << "X" << false;
        QTest::newRow("unknown number") << "9999"
                                        << "1" << false;
    }
    void validateCardNumber() {
        QFETCH(QString, number);
        QFETCH(QString, type);
        QFETCH(bool, valid);
        QCOMPARE(assessment::ValidateCardNumber(c(), number, type), valid);
    }

    // The registration adds a card, replaces the holder of a card registered
    // under the same number and type, and adds the number under another
    // type as a card of its own.
    void registrationRows() {
        // One row object is saved three times with small changes. The first save carries blanks
        // around the texts, and the second matches it only if those were trimmed on storing, since
        // a stored " 30001 " would leave two rows of type 2.
        assessment::CardMasterRow card;
        card.cardNum = QStringLiteral(" 30001 ");
        card.lastName = QStringLiteral("REYES ");
        card.firstName = QStringLiteral(" ANA ");
        card.middleName = QString();
        card.cardTypeId = QStringLiteral("2 ");
        card.expiryDate = QDate(2027, 6, 30);
        assessment::SaveCardMaster(c(), card);
        card.cardNum = QStringLiteral("30001");
        card.firstName = QStringLiteral("ANNA");
        card.expiryDate = QDate(2028, 1, 31);
        assessment::SaveCardMaster(c(), card);
        card.cardTypeId = QStringLiteral("1");
        assessment::SaveCardMaster(c(), card);
        const db::Recordset rs = c().query(
            "SELECT CardNum, LastName, FirstName, MiddleName, CardTypeID, ExpiryDate FROM "
            "Inventory.tbPharmaCardMaster WHERE CardNum = ? ORDER BY CardTypeID",
            {QStringLiteral("30001")});
        QCOMPARE(rs.recordCount(), 2);
        QStringList rows;
        for (int r = 0; r < rs.recordCount(); ++r)
            rows << QStringList{vb::NullText(rs.value(r, 1)), vb::NullText(rs.value(r, 2)),
                                vb::NullText(rs.value(r, 3)), vb::NullText(rs.value(r, 4)),
                                vb::dateText(vb::fromDb(rs.value(r, 5)))}
                        .join(QLatin1Char('|'));
        // The two bars in a row enclose the empty middle name. Both rows show ANNA and the 2028
        // date: type 2 because the second save replaced the first, type 1 because the third save
        // added the same data.
        QCOMPARE(rows, (QStringList{"REYES|ANNA||1|01/31/2028", "REYES|ANNA||2|01/31/2028"}));

        // Only the number is given here, although 30001 is now registered under two types. The
        // card returned is the one with the lower type number, 1.
        const std::optional<assessment::CardMasterRow> loaded = assessment::LoadCardMaster(c(), "30001");
        QVERIFY(loaded);
        QCOMPARE(loaded->cardTypeId, QStringLiteral("1"));
        QCOMPARE(loaded->cardType, QStringLiteral("Diabetes Care Card"));
        QCOMPARE(loaded->expiryDate, QDate(2028, 1, 31));
        QVERIFY(!assessment::LoadCardMaster(c(), "30002"));

        // A card needs a type that is a number; nothing is written without.
        card.cardTypeId = QStringLiteral("Heart");
        card.cardNum = QStringLiteral("30003");
        QCOMPARE(failureOf([&] { assessment::SaveCardMaster(c(), card); }).first,
                 QStringLiteral("\"Heart\" is no card type."));
        QCOMPARE(
            c().scalar("SELECT COUNT(*) FROM Inventory.tbPharmaCardMaster WHERE CardNum = '30003'").toInt(),
            0);
    }

    // ---- Assessment numbers typed by hand.

    void slipNumbers_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("number");  // empty: refused
        QTest::newRow("prefixed") << "PH57"
                                  << "PH00000057";
        QTest::newRow("digits alone") << "57"
                                      << "PH00000057";
        QTest::newRow("blanks around and inside") << "  PH 57 "
                                                  << "PH00000057";
        QTest::newRow("every prefix taken out") << "PHPH12"
                                                << "PH00000012";
        QTest::newRow("zeros first") << "PH000000001"
                                     << "PH00000001";
        // The number is cut from the left once it has more than eight digits, so "123456789" loses
        // its leading 1. Shorter numbers are filled with zeros to eight, as "57" becomes
        // "00000057".
        QTest::newRow("nine digits keep the last eight") << "123456789"
                                                         << "PH23456789";
        // The digits are handled as text. A double holds about 15 to 17 significant digits, so
        // converting these 23 to a number would lose the last eight, which are the ones kept.
        QTest::newRow("longer than a double holds") << "12345678901234567890123"
                                                    << "PH67890123";
        QTest::newRow("zero") << "PH0"
                              << "PH00000000";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("prefix alone") << "PH"
                                      << "";
        QTest::newRow("letters") << "PHX12"
                                 << "";
        QTest::newRow("decimal point") << "12.5"
                                       << "";
        QTest::newRow("sign") << "-12"
                              << "";
        // A general number conversion would read "1E3" as 1000. Only digits are accepted once the
        // prefix and the blanks are taken out, which also rules out the sign and the decimal point
        // above.
        QTest::newRow("exponent") << "1E3"
                                  << "";
        QTest::newRow("small letters are not the prefix") << "ph57"
                                                          << "";
    }
    void slipNumbers() {
        QFETCH(QString, typed);
        QFETCH(QString, number);
        // A refused text is turned into an empty one for the comparison. The two cannot be
        // confused, because an accepted number has the prefix and eight digits.
        QCOMPARE(assessment::NormaliseSlipNumber(typed).value_or(QString()), number);
    }

    void slipExists_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("exists");
        // The slip is stored as "PH57" and asked for in its padded form. The rows below go the
        // other way too, so either form finds a slip stored in the other.
        QTest::newRow("padded form of an automatic number") << "PH00000057" << true;
        QTest::newRow("automatic form") << "PH57" << true;
        QTest::newRow("pre-numbered form") << "PH00001502" << true;
        QTest::newRow("short form of a pre-numbered number") << "PH1502" << true;
        QTest::newRow("free number") << "PH00000058" << false;
        // The very same number is stored, but with the RevenueID "XX", so it does not count as
        // used here.
        QTest::newRow("another department's") << "PH00000099" << false;
        QTest::newRow("other text as it is") << "X-1" << true;
    }
    void slipExists() {
        QFETCH(QString, number);
        QFETCH(bool, exists);
        const auto saved = [this](const char* refNum, const char* revenue) {
            testrows::insert(c(), row("Billing.tbCashAssessment",
                                      {{"RefNum", refNum}, {"RevenueID", revenue}, {"ItemID", "METF500"}}));
        };
        saved("PH57", "PH");
        saved("PH00001502", "PH");
        saved("PH00000099", "XX");
        saved("X-1", "PH");
        QCOMPARE(assessment::CheckSlipExists(c(), number), exists);
    }

    void counterSetByHand() {
        // The values of all rows are returned, not just the first. Comparing with a list of one
        // thus also proves that the second call changed the row the first call had added, and did
        // not add another.
        const auto counters = [this] {
            const db::Recordset rs = c().query("SELECT PreNumberAssessment FROM Billing.tbAssessmentNum");
            QStringList out;
            for (int r = 0; r < rs.recordCount(); ++r) out << vb::NullText(rs.value(r, 0));
            return out;
        };
        assessment::UpdateRefNum(c(), 57);  // the hospital has no counter row yet
        QCOMPARE(counters(), QStringList{"57"});
        assessment::UpdateRefNum(c(), 1502);
        QCOMPARE(counters(), QStringList{"1502"});
    }
};

// The class with Q_OBJECT is declared in this .cpp and not in a header, so the moc output has to
// be included at the end, after the class is complete.
PHARMACY_TEST_MAIN(TestCardRecords)
#include "tst_cardrecords.moc"
