// The discount cards on the demo hospital's counter: the card search of the
// assessment screen (the card fields and every line's card rate), the offer
// to register an unknown number and the registration window, the save's
// card check, the assessment-number editor behind F1, and the
// card-transactions dialog of the report menu with report 59 as printed.

#include <QDateEdit>
#include <QDir>
#include <QToolButton>

#include "assessment/AssessmentScreens.h"
#include "assessment/frmCardMaster.h"
#include "assessment/frmChangeInvoiceNumber.h"
#include "core/mdlMainSettings.h"
#include "mainwindow/PharmaCommands.h"
#include "platform/base/AppError.h"
#include "platform/db/Procedures.h"
#include "platform/reports/ReportViewer.h"
#include "platform/ui/Screens.h"
#include "cards/CardRecords.h"
#include "cards/modLookup.h"
#include "reports/frmView.h"
#include "tests/assessment/CashEntryFixture.h"
#include "tests/support/DbTestCase.h"
#include "tests/support/Printouts.h"

using namespace testsupport;
using namespace cashentry;
using namespace mdlMain;
namespace col = assessment::col;

namespace {

// Wording of the yes/no question that follows a search without a result. The tests queue it with
// the answer to give, so Yes leads on to the registration window and No ends the search.
const QString kOffer = QStringLiteral("Card Number doesn't exist. Do you want to register it?");
const QString kImportant = QStringLiteral("IMPORTANT");

// cardPercent is left as the record sets it up, so a rate seen later on a coded line was put there
// by the screen under test. The code doubles as the description.
AssessmentLine coded(const QString& code) {
    AssessmentLine l;
    l.code = code;
    l.description = code;
    l.quantity = 10;
    return l;
}

// Four lines: the diabetes programme's metformin, the heart programme's
// losartan, an item of no programme, and a line without a code that holds a
// rate from before.
void fourLines() {
    line(1) = coded(QStringLiteral("METF500"));
    line(2) = coded(QStringLiteral("LOSA50"));
    line(3) = coded(QStringLiteral("AMOX500"));
    // The expected rate lists below end in 7 for this row: a card search passes over a line
    // without a code and neither clears its rate nor works out a new one.
    line(4).cardPercent = 7;
    // The assignments above go straight into the line records, so the grid must be told to redraw
    // before cell() can read them.
    screen().grid().refresh();
}

// Reads the rates as the grid shows them, as text: a rate of 15 per cent is "15" and a line the
// card does not cover is "0". The position in the list is the grid row less one.
QStringList rates() {
    return {cell(1, col::CardPercent), cell(2, col::CardPercent), cell(3, col::CardPercent),
            cell(4, col::CardPercent)};
}

// The expected lists in the tests follow this order: number, holder, type number, type name.
// Changing it here means changing each of them.
QStringList cardFields() {
    return {text("txtKofnaCard"), text("txtCardHolder"), text("lblCardTypeID"), text("lblCardType")};
}

// The card area as the discount model leaves it when the card discount is
// chosen: the number, its search and the registration button usable.
void cardControlsUsable() {
    // Qt gives a disabled widget no key or mouse input, so tests that search or register through
    // these controls call this after open(). theSavesRegistration calls RegisterCard directly and
    // does without it.
    for (const char* name : {"txtKofnaCard", "cmdSearchCard", "cmdCard"}) ctl(name)->setEnabled(true);
}

// The card search as the pharmacist starts it: the number typed, then
// Enter in the box or the "..." button.
void searchCard(const QString& typed, bool byEnter = false) {
    auto* box = ctl<QLineEdit>("txtKofnaCard");
    // setText replaces whatever the box held and keeps blanks as passed, which lets a test hand
    // over " 10023456 " and see what the search makes of it.
    box->setText(typed);
    if (byEnter) {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Return);
    } else {
        click(screen(), QStringLiteral("cmdSearchCard"));
    }
    settle();
}

// Reads a box of the window handed to a modal handler, whereas text() and ctl() look on the
// assessment screen. The name must belong to a QLineEdit, since the cast yields null for another
// widget kind and is dereferenced at once.
QString box(ui::Form& f, const char* name) {
    return qobject_cast<QLineEdit*>(find(f, QString::fromLatin1(name)))->text();
}

// Same condition as box(): the name has to be that of a QDateEdit.
QDate pickerDate(ui::Form& f, const char* name) {
    return qobject_cast<QDateEdit*>(find(f, QString::fromLatin1(name)))->date();
}

// Hands for a lookup list that is to be closed without a choice. cmdOptions(0) cancels, while
// cmdOptions(1) takes the current row.
Modals::Hands cancelLookup() {
    return [](ui::Form& f) { click(f, QStringLiteral("cmdOptions(0)")); };
}

QStringList listed(ui::Form& f) {
    auto* grid = qobject_cast<ui::FlexGrid*>(find(f, QStringLiteral("grdLookup")));
    QStringList out;
    // Row 0 is the heading, so reading starts at 1; with three entries Rows() is 4 and r runs from
    // 1 to 3. Trimming keeps padding in the cells out of the comparison.
    for (int r = 1; r < grid->Rows(); ++r) out << grid->TextMatrix(r, 0).trimmed();
    return out;
}

// A registered card as the table keeps it: holder, type and expiry.
QString registered(db::Connection& c, const QString& number, int type) {
    // The type belongs to the key as well as the number, because one number can be registered in
    // two programmes, as 10023456 is.
    const db::Recordset rs = c.query(
        QStringLiteral(
            "SELECT LastName, FirstName, MiddleName, ExpiryDate FROM Inventory.tbPharmaCardMaster WHERE "
            "CardNum = ? AND CardTypeID = ?"),
        {number, type});
    // A marker of its own keeps a missing card apart from one with empty fields, which would still
    // give the bars between them.
    if (rs.eof()) return QStringLiteral("<none>");
    // An empty field keeps its place between the bars: a card without a middle name reads
    // "REYES|ANA||03/31/2027".
    return QStringList{rs.text("LastName"), rs.text("FirstName"), rs.text("MiddleName"),
                       vb::dateText(vb::fromDb(rs.field("ExpiryDate")))}
        .join(QLatin1Char('|'));
}

}  // namespace

// Tests of the card windows follow one pattern: queue the hands for the modal windows and the
// expected messages, start the action, then verify both queues before comparing screen and table.
// The hands must be queued first, because a modal window holds up the calling code until it is
// closed, and they are queued in the order in which the windows open.
class TestCardScreens : public DbTestCase {
    Q_OBJECT

protected:
    void prepare() override { loadFixture(*tdb); }
    void started() override {
        useLibraries(c());
        LoadDiscountTypes();
        gValidateCardNumber = true;
    }
    void finishing() override {
        // An empty editor replaces the one a test may have installed, so that F1 does not keep
        // reaching it after the test has ended.
        frmCashEntry::setNumberEditor({});
        records::ReleaseSharedRecords();
    }

private Q_SLOTS:
    // ---- The card search.

    void aCardFoundFillsTheCardAndTheRates_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("byEnter");
        QTest::addColumn<int>("chosenRow");  // 0: one match, no list shown
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QStringList>("rates");
        // "tan" fits one holder, so the fields are filled without a list and the typed text gives
        // way to the card's number. The card is of type 2: LOSA50 gets 15, while METF500 and
        // AMOX500 get 0.
        QTest::newRow("last name, one holder")
            << "tan" << true << 0 << QStringList{"HC-000045", "Tan, Wilson Chua", "2", "Heart Care Card"}
            << QStringList{"0", "15", "0", "7"};
        // Taking row 1 gives the type 1 card, which rates METF500 at 10 and leaves LOSA50 at 0.
        QTest::newRow("one number, two programmes: the diabetes card")
            << "10023456" << false << 1
            << QStringList{"10023456", "Dela Cruz, Juan Santos", "1", "Diabetes Care Card"}
            << QStringList{"10", "0", "0", "7"};
        // The blanks around the number do not hinder the search, and the box ends up with the bare
        // number. Row 2 is the same holder's type 2 card, so the 15 goes to LOSA50 and METF500
        // gets 0.
        QTest::newRow("one number, two programmes: the heart card")
            << " 10023456 " << true << 2
            << QStringList{"10023456", "Dela Cruz, Juan Santos", "2", "Heart Care Card"}
            << QStringList{"0", "15", "0", "7"};
    }
    void aCardFoundFillsTheCardAndTheRates() {
        QFETCH(QString, typed);
        QFETCH(bool, byEnter);
        QFETCH(int, chosenRow);
        QFETCH(QStringList, fields);
        QFETCH(QStringList, rates);
        open();
        cardControlsUsable();
        fourLines();
        Modals modals;
        // 0 can stand for "no list" because it is the heading's row and so cannot be a choice.
        if (chosenRow)
            modals.on("frmLookup", [chosenRow](ui::Form& f) {
                // Both entries carry the same name, as one holder owns the number in both
                // programmes. The list text cannot tell them apart, so the choice is made by row.
                QCOMPARE(listed(f), (QStringList{"Dela Cruz, Juan Santos", "Dela Cruz, Juan Santos"}));
                qobject_cast<ui::FlexGrid*>(find(f, "grdLookup"))->setRow(chosenRow);
                click(f, "cmdOptions(1)");
            });
        // No message is queued: a search that finds a card must not end in the offer to register
        // one.
        Messages messages;
        searchCard(typed, byEnter);
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        QCOMPARE(cardFields(), fields);
        // The fetched variable hides the helper of the same name, so :: is needed to call the
        // function.
        QCOMPARE(::rates(), rates);
        QCOMPARE(line(2).cardPercent, posting::Figure(rates.at(1).toDouble()));
        // The type shows by its name; its bare number stays out of sight.
        QVERIFY(ctl("lblCardType")->isVisibleTo(ctl("Frame5")));
        QVERIFY(!ctl("lblCardTypeID")->isVisibleTo(ctl("Frame5")));
    }

    // Not found: the offer to register, unless the box holds no number.
    void aCardNotFound_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("offered");
        QTest::newRow("unknown holder") << "ZZ99" << true;
        QTest::newRow("empty box: nothing to register") << "" << false;
        QTest::newRow("blanks are as good as empty") << "   " << false;
    }
    void aCardNotFound() {
        QFETCH(QString, typed);
        QFETCH(bool, offered);
        open();
        cardControlsUsable();
        fourLines();
        // Puts a known card on the screen first, with the rates 0, 15, 0 and 7. Without it, a
        // failed search that wiped the fields would look the same as one that left them alone.
        searchCard(QStringLiteral("tan"));
        const QStringList before = rates();
        Modals modals;
        // The list opens in all three cases. For a text that fits nobody it still has one row
        // below its heading, which is why the size expected for ZZ99 is 1 and not 0.
        modals.on("frmLookup", [typed](ui::Form& f) {
            // An empty text lists every card.
            QCOMPARE(listed(f).size(), typed.trimmed().isEmpty() ? 6 : 1);
            click(f, "cmdOptions(0)");
        });
        Messages messages;
        // The offer is queued for ZZ99 alone; with an empty or blank box, closing the list is the
        // end of the search.
        if (offered) messages.expect(kOffer, ui::vbYesNo, kImportant, ui::vbNo);
        searchCard(typed);
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        // The number box keeps the text exactly as typed, blanks included, while holder and type
        // stay those of the earlier card. The rates stay with them.
        QCOMPARE(cardFields(), (QStringList{typed, "Tan, Wilson Chua", "2", "Heart Care Card"}));
        QCOMPARE(rates(), before);
    }

    // Yes to the offer: the registration window with the number and the
    // first card type, named; saved, the card is found and rates the lines.
    void registeringAnUnknownCard() {
        open();
        cardControlsUsable();
        fourLines();
        Modals modals;
        // The order is: the list closed without a choice, the offer answered Yes, the registration
        // window, then a second search.
        modals.on("frmLookup", cancelLookup());
        modals.on("frmCardMaster", [](ui::Form& f) {
            QCOMPARE(f.Caption(), QStringLiteral("CARD NUMBER REGISTRATION"));
            QCOMPARE(box(f, "txtCardNum"), QStringLiteral("30001234"));
            QCOMPARE(box(f, "txtCardTypeID"), QStringLiteral("1"));
            QCOMPARE(box(f, "txtCardType"), QStringLiteral("Diabetes Care Card"));
            QCOMPARE(pickerDate(f, "dteExpiryDate"), fixedNow().date());
            typeInto(f, "txtLastName", "reyes");
            typeInto(f, "txtFirstName", "ana");
            // Names typed in small letters turn into capitals in the box already, and they are
            // stored that way.
            QCOMPARE(box(f, "txtLastName"), QStringLiteral("REYES"));
            // A date other than the preset one, so the expiry found in the table must have come
            // from the picker.
            qobject_cast<QDateEdit*>(find(f, "dteExpiryDate"))->setDate(QDate(2027, 3, 31));
            click(f, "cmdSave");
        });
        Messages messages;
        messages.expect(kOffer, ui::vbYesNo, kImportant, ui::vbYes);
        messages.expect(QStringLiteral("Data successfully saved."), ui::vbInformation,
                        QStringLiteral("Message"));
        // The blank at the end is deliberate: the registration window has to receive "30001234"
        // without it.
        searchCard(QStringLiteral("30001234 "));
        // One lookup list was queued, for the first search. The search after the save finds
        // exactly the new card and fills the screen without a list.
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        QCOMPARE(registered(c(), "30001234", 1), QStringLiteral("REYES|ANA||03/31/2027"));
        // The holder is put together as last name, comma, first name, blank, middle name. With no
        // middle name the blank remains, hence "REYES, ANA " with a blank at its end.
        QCOMPARE(cardFields(), (QStringList{"30001234", "REYES, ANA ", "1", "Diabetes Care Card"}));
        QCOMPARE(rates(), (QStringList{"10", "0", "0", "7"}));
    }

    // Closing the registration instead searches again and repeats the
    // offer, until the pharmacist says No.
    void closingTheRegistrationRepeatsTheOffer() {
        open();
        cardControlsUsable();
        Modals modals;
        // Two rounds are played here: list cancelled, offer taken, registration closed; then list
        // cancelled again and the offer declined. Without the final No a third round would start.
        modals.on("frmLookup", cancelLookup());
        modals.on("frmCardMaster", [](ui::Form& f) { click(f, "cmdClose"); });
        modals.on("frmLookup", cancelLookup());
        Messages messages;
        messages.expect(kOffer, ui::vbYes).expect(kOffer, ui::vbNo);
        searchCard(QStringLiteral("30001234"));
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        QCOMPARE(registered(c(), "30001234", 1), QStringLiteral("<none>"));
        QCOMPARE(text("lblCardTypeID"), QString());
    }

    // "Register Card": the window offers every active card type first; the
    // card saved is shown and searched.
    void theRegisterCardButton() {
        open();
        cardControlsUsable();
        fourLines();
        Modals modals;
        modals.on("frmLookup", [](ui::Form& f) {
            QCOMPARE(f.Caption(), QStringLiteral("Card Type"));
            QCOMPARE(listed(f),
                     (QStringList{"Diabetes Care Card", "Heart Care Card", "Respiratory Care Card"}));
            // Row 2 is the Heart Care Card, as the heading takes row 0. The registration window
            // must then open with type 2 and not with the first type.
            qobject_cast<ui::FlexGrid*>(find(f, "grdLookup"))->setRow(2);
            click(f, "cmdOptions(1)");
        });
        modals.on("frmCardMaster", [](ui::Form& f) {
            // No number was typed on the assessment screen, so there is none to hand over, unlike
            // in the offer after a failed search.
            QCOMPARE(box(f, "txtCardNum"), QString());
            QCOMPARE(box(f, "txtCardTypeID") + box(f, "txtCardType"), QStringLiteral("2Heart Care Card"));
            typeInto(f, "txtCardNum", "40005555");
            typeInto(f, "txtLastName", "LIM");
            typeInto(f, "txtFirstName", "ROSA");
            typeInto(f, "txtMiddleName", "GO");
            click(f, "cmdSave");
        });
        Messages messages;
        // The save's own message is the one expected here: the card is found at once, so the offer
        // does not follow.
        messages.expect(QStringLiteral("Data successfully saved."));
        click(screen(), QStringLiteral("cmdCard"));
        settle();
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        QCOMPARE(cardFields(), (QStringList{"40005555", "LIM, ROSA GO", "2", "Heart Care Card"}));
        QCOMPARE(rates(), (QStringList{"0", "15", "0", "7"}));
    }

    // ---- The registration window.

    // Each check refuses with its message and keeps the window open.
    void registrationRefusals_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("typedType");  // typed by hand, not looked up
        QTest::addColumn<QString>("message");
        // Two blanks count as no number. The names are filled in, so the refusal can be due to the
        // number alone.
        QTest::newRow("no number") << "  "
                                   << "LIM"
                                   << "ROSA"
                                   << ""
                                   << "Please enter Card Number.";
        QTest::newRow("no last name") << "40005555"
                                      << ""
                                      << "ROSA"
                                      << ""
                                      << "Please check Cardholder's Name. Supply all needed information.";
        QTest::newRow("no first name") << "40005555"
                                       << "LIM"
                                       << ""
                                       << ""
                                       << "Please check Cardholder's Name. Supply all needed information.";
        // The typed type number empties the name shown beside it. The save refuses such a type
        // although a number stands in the box.
        QTest::newRow("a type typed but not looked up") << "40005555"
                                                        << "LIM"
                                                        << "ROSA"
                                                        << "3"
                                                        << "Please select card type.";
    }
    void registrationRefusals() {
        QFETCH(QString, number);
        QFETCH(QString, last);
        QFETCH(QString, first);
        QFETCH(QString, typedType);
        QFETCH(QString, message);
        frmCardMaster& window = frmCardMaster::instance();
        // The window is a shared instance that takes its opening values from the Preset fields, so
        // they have to be set before ShowModal. Preset type "2" shows as Heart Care Card in the
        // first check.
        window.PresetCardNum = number;
        window.PresetCardTypeID = QStringLiteral("2");
        Messages messages;
        messages.expect(message, ui::vbCritical, kImportant);
        Modals modals;
        modals.on("frmCardMaster", [&](ui::Form& f) {
            QCOMPARE(box(f, "txtCardType"), QStringLiteral("Heart Care Card"));
            typeInto(f, "txtLastName", last);
            typeInto(f, "txtFirstName", first);
            if (!typedType.isEmpty()) {
                typeInto(f, "txtCardTypeID", typedType);
                // Editing the type number drops the name of the preset type at once, so a name
                // that no longer fits the number cannot stay on view.
                QCOMPARE(box(f, "txtCardType"), QString());
            }
            click(f, "cmdSave");
            // A refused save leaves the window open for correction. The handler then has to close
            // it itself, or ShowModal would not return.
            QVERIFY(f.isVisible());
            click(f, "cmdClose");
        });
        ui::ShowModal(window);
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        // The instance outlives its closing, so the outcome can still be read from it.
        QVERIFY(!window.SavedCard);
        QCOMPARE(c().scalar("SELECT COUNT(*) FROM Inventory.tbPharmaCardMaster WHERE CardNum = '40005555'")
                     .toInt(),
                 0);
    }

    // Enter on a number shows the card registered under it; an unknown
    // number empties the holder and type and sets today; CLEAR empties all.
    void registrationShowsARegisteredCard() {
        frmCardMaster& window = frmCardMaster::instance();
        // Opens with type 3, so that the type 1 shown after the search can only come from the card
        // that was found.
        window.PresetCardTypeID = QStringLiteral("3");
        Modals modals;
        modals.on("frmCardMaster", [](ui::Form& f) {
            auto* number = qobject_cast<QLineEdit*>(find(f, "txtCardNum"));
            typeInto(f, "txtCardNum", "10023456");
            // 10023456 is registered under types 1 and 2; the window fills in the type 1 card and
            // overwrites the preset type.
            QTest::keyClick(number, Qt::Key_Return);
            QCOMPARE((QStringList{box(f, "txtLastName"), box(f, "txtFirstName"), box(f, "txtMiddleName"),
                                  box(f, "txtCardTypeID"), box(f, "txtCardType")}),
                     (QStringList{"Dela Cruz", "Juan", "Santos", "1", "Diabetes Care Card"}));
            // With today at 03/09/2026, eighteen months on is 09/09/2027. It differs from the
            // preset date, so the picker must have taken the card's expiry.
            QCOMPARE(pickerDate(f, "dteExpiryDate"), fixedNow().date().addMonths(18));
            typeInto(f, "txtCardNum", "99999");
            QTest::keyClick(number, Qt::Key_Return);
            // The number survives the failed search, ready for a new card to be registered under
            // it, while the previous holder's data goes.
            QCOMPARE(box(f, "txtCardNum"), QStringLiteral("99999"));
            QCOMPARE(box(f, "txtLastName") + box(f, "txtCardTypeID") + box(f, "txtCardType"), QString());
            QCOMPARE(pickerDate(f, "dteExpiryDate"), fixedNow().date());
            click(f, "cmdClear");
            QCOMPARE(box(f, "txtCardNum"), QString());
            click(f, "cmdClose");
        });
        ui::ShowModal(window);
        VERIFY_MODALS(modals);
    }

    // A failing save is told and nothing reaches the screen; the window
    // closes all the same.
    void aFailedRegistration() {
        // Puts a failing procedure under the name the save calls, so the error takes the same way
        // back to the window as one raised by the database would.
        db::ProcedureRegistry::add("Inventory.sp_Pharma_SaveCardMaster", [](db::ProcCall&) {
            throw AppError(QString(), QStringLiteral("The card file is locked."));
        });
        open();
        cardControlsUsable();
        Modals modals;
        modals.on("frmLookup", cancelLookup());
        modals.on("frmCardMaster", [](ui::Form& f) {
            typeInto(f, "txtLastName", "LIM");
            typeInto(f, "txtFirstName", "ROSA");
            click(f, "cmdSave");
        });
        // The search runs again after the failed save, just as after a plain close, so a second
        // list comes up and has to be cancelled.
        modals.on("frmLookup", cancelLookup());
        Messages messages;
        // The order is part of the test: the offer, the error with the procedure's own text, then
        // the offer again, since the card is still unknown.
        messages.expect(kOffer, ui::vbYes);
        messages.expect(QStringLiteral("The card file is locked."), ui::vbOKOnly, QStringLiteral("Message"));
        messages.expect(kOffer, ui::vbNo);
        searchCard(QStringLiteral("40005555"));
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        QVERIFY(!frmCardMaster::instance().isSaved);
        // The number box keeps what was typed, and the names entered in the registration window do
        // not reach the holder field.
        QCOMPARE(cardFields(), (QStringList{"40005555", "", "", ""}));
    }

    // ---- The save's card check.

    void theSaveChecksTheCardType() {
        open();
        ctl<QLineEdit>("txtKofnaCard")->setText(QStringLiteral("DC-000123"));
        // DC-000123 is a type 1 card. Paired with type 2 it has to be refused, which shows that
        // the check looks at number and type together.
        ctl<QLabel>("lblCardTypeID")->setText(QStringLiteral("2"));
        Messages messages;
        messages.expect(assessment::kCardNotRegistered, ui::vbCritical, kImportant);
        QVERIFY(!screen().ValidateCardNumber());
        QVERIFY(!screen().isCardNumberValid);
        ctl<QLabel>("lblCardTypeID")->setText(QStringLiteral("1"));
        QVERIFY(screen().ValidateCardNumber());
        // The flag follows the latest call: false after the refusal, true once the type fits. An
        // earlier failure does not stick.
        QVERIFY(screen().isCardNumberValid);
        VERIFY_MESSAGES(messages);
    }

    // The save's offer: the registration gets the number shown and offers
    // the card types; the card saved is found again and rates the lines.
    void theSavesRegistration() {
        open();
        fourLines();
        Modals modals;
        modals.on("frmLookup", [](ui::Form& f) {
            QCOMPARE(f.Caption(), QStringLiteral("Card Type"));
            click(f, "cmdOptions(1)");  // the first type
        });
        modals.on("frmCardMaster", [](ui::Form& f) {
            QCOMPARE(box(f, "txtCardNum"), QStringLiteral("30009999"));
            QCOMPARE(box(f, "txtCardType"), QStringLiteral("Diabetes Care Card"));
            typeInto(f, "txtLastName", "CRUZ");
            typeInto(f, "txtFirstName", "LINA");
            click(f, "cmdSave");
        });
        Messages messages;
        messages.expect(QStringLiteral("Data successfully saved."));
        // The number goes into the box as well as into the call below, as it would stand there
        // when the save makes its offer.
        ctl<QLineEdit>("txtKofnaCard")->setText(QStringLiteral("30009999"));
        screen().RegisterCard(QStringLiteral("30009999"));
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        // The expiry was left alone in the window, so today's date is what gets stored.
        QCOMPARE(registered(c(), "30009999", 1), QStringLiteral("CRUZ|LINA||03/09/2026"));
        QCOMPARE(cardFields(), (QStringList{"30009999", "CRUZ, LINA ", "1", "Diabetes Care Card"}));
        QCOMPARE(rates(), (QStringList{"10", "0", "0", "7"}));
        // Ties the two halves together: a card registered from the save passes the check that the
        // save makes.
        QVERIFY(screen().ValidateCardNumber());
    }

    // ---- F1: the assessment-number editor.

    void theNumberEditor_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");    // the box after Enter
        QTest::addColumn<QString>("message");  // empty: taken
        QTest::addColumn<QString>("title");
        const QString invalid = QStringLiteral("Cash slip number is not valid. Pls Check!");
        const QString taken =
            QStringLiteral("Cash slip number already exists! Please check your series number.");
        // The digits are padded with zeros to eight places behind the prefix, so "ph57" becomes
        // PH00000057. The next row reaches the same result without the prefix.
        QTest::newRow("typed with the prefix") << "ph57"
                                               << "PH00000057"
                                               << ""
                                               << "";
        QTest::newRow("digits alone") << "57"
                                      << "PH00000057"
                                      << ""
                                      << "";
        QTest::newRow("empty") << ""
                               << "" << invalid << ui::programTitle();
        // With no digits there is nothing to pad: the text is put into capitals and refused.
        QTest::newRow("prefix alone") << "ph"
                                      << "PH" << invalid << ui::programTitle();
        QTest::newRow("decimal point") << "12.5"
                                       << "12.5" << invalid << ui::programTitle();
        // The number is padded before it is compared with the saved ones, so the box shows
        // PH00001001 even though it is refused. This message has the title "Message" and not the
        // program's.
        QTest::newRow("a number already saved") << "1001"
                                                << "PH00001001" << taken << "Message";
    }
    void theNumberEditor() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, message);
        QFETCH(QString, title);
        gPreNumberAssessment = true;
        assessment::registerScreens();
        open();
        // The opening number comes from the counter at 1501, in the same eight-digit form.
        QCOMPARE(text("txtRefNum"), QStringLiteral("PH00001501"));
        Messages messages;
        // A refused number is told twice while the window is open. The title is checked on the
        // first message; the second is compared by its text.
        if (!message.isEmpty()) messages.expect(message, ui::vbInformation, title).expect(message);
        Modals modals;
        modals.on("frmChangeInvoiceNumber", [&](ui::Form& f) {
            QCOMPARE(f.Caption(), QStringLiteral("Change Slip Number"));
            auto* number = qobject_cast<QLineEdit*>(find(f, "txtCashNumber"));
            QCOMPARE(number->text(), QStringLiteral("PH00001501"));
            // The whole number is selected on opening, so typing replaces it without deleting
            // first.
            QCOMPARE(number->selectedText(), QStringLiteral("PH00001501"));
            typeInto(f, "txtCashNumber", typed);
            // Capitals appear while typing, but the zeros come with Enter: "ph57" is PH57 here and
            // PH00000057 two lines on.
            QCOMPARE(number->text(), typed.toUpper());
            QTest::keyClick(number, Qt::Key_Return);
            QCOMPARE(number->text(), shown);
            // An accepted number moves the focus on to OK; a refused one keeps it in the box for
            // correction.
            QCOMPARE(f.window()->focusWidget()->objectName(),
                     message.isEmpty() ? QStringLiteral("cmdOK") : QStringLiteral("txtCashNumber"));
            click(f, "cmdOK");
            // Refused, OK does nothing until the number is changed; the
            // close box leaves everything as it was.
            if (f.isVisible()) f.window()->close();
        });
        ctl("txtPatName")->setFocus();
        press(Qt::Key_F1);
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        // True when the number was accepted. In the data function the same name stands for the
        // message about a number already in use.
        const bool taken = message.isEmpty();
        QCOMPARE(text("txtRefNum"), taken ? shown : QStringLiteral("PH00001501"));
        // The counter is set to the accepted number itself, 57 and not 58, and keeps 1501 after a
        // refusal.
        QCOMPARE(c().scalar("SELECT PreNumberAssessment FROM Billing.tbAssessmentNum").toInt(),
                 taken ? 57 : 1501);
        // An accepted number reaches the box and the counter, while this field keeps the number
        // the screen opened with in each of the cases.
        QCOMPARE(screen().AssessmentNo, QStringLiteral("PH00001501"));
    }

    // ---- The card-transactions dialog and report 59.

    void cardTransactionsReport() {
        assessment::registerScreens();
        // Going through the menu's command also tests the screen name, the properties and the
        // window mode stored with it, which openScreen receives below.
        const mainwindow::Command* command = mainwindow::findCommand(QStringLiteral("mnuCardTransactions"));
        QVERIFY(command);
        QVERIFY(mainwindow::isRunnable(*command));
        QDir spool(tdb->spoolFolder());
        // Empties the spool folder first, so the two PDFs counted at the end must come from this
        // run.
        for (const QString& f : spooledPdfs(spool.path())) spool.remove(f);

        QStringList reported;
        const auto printReport = [&reported](ui::Form& f) {
            // The cast relies on the handler being queued for frmView windows alone.
            auto& view = static_cast<frmView&>(f);
            // Joins what the report window was given into one text, so that a single comparison
            // covers caption, report number, both dates, card number and card type.
            reported << QStringList{f.Caption(),    QString::number(view.WhatReport),
                                    view.StartDate, view.EndDate,
                                    view.CardNum,   view.CardTypeID}
                            .join(QLatin1Char('|'));
            QTest::mouseClick(view.CRViewer1->findChild<QToolButton*>(QStringLiteral("cmdPrintReport")),
                              Qt::LeftButton);
            // The report window has to be closed here, or the Generate click that opened it would
            // not return.
            view.Unload(ui::vbFormCode);
        };
        Modals modals;
        modals.on("frmCardTransactions", [](ui::Form& f) {
            QCOMPARE(f.Caption(), QStringLiteral("Card Transactions"));
            QCOMPARE(pickerDate(f, "dpStartDate"), fixedNow().date());
            QCOMPARE(pickerDate(f, "dpEndDate"), fixedNow().date());
            for (const char* name : {"txtKofnaCard", "txtCardHolder", "txtCardTypeID", "txtCardType"})
                QCOMPARE(box(f, name), QString());
            // Two holders named Salonga: the pharmacist picks Perla's card;
            // the card type stays to be chosen on its own.
            typeInto(f, "txtKofnaCard", "salonga");
            click(f, "cmdSearchCard");
            QCOMPARE(box(f, "txtKofnaCard") + "|" + box(f, "txtCardHolder"),
                     QStringLiteral("DC-000123|Salonga, Perla Reyes"));
            QCOMPARE(box(f, "txtCardTypeID"), QString());
            // The blanks around the 1 are dropped. No list is queued for this search, so a type
            // number that fits must be taken directly.
            typeInto(f, "txtCardTypeID", " 1 ");
            click(f, "cmdSearchCardType");
            QCOMPARE(box(f, "txtCardTypeID") + "|" + box(f, "txtCardType"),
                     QStringLiteral("1|Diabetes Care Card"));
            // The end date is left at today, so the period runs from 03/01/2026 to 03/09/2026.
            qobject_cast<QDateEdit*>(find(f, "dpStartDate"))->setDate(QDate(2026, 3, 1));
            click(f, "cmdGenerate");
            QVERIFY(f.isVisible());  // another report may follow
            click(f, "cmdGenerate");
            click(f, "cmdClose");
        });
        // Opens from inside the card-transactions window, whose handler is still running, so its
        // hands come second in the queue. The first row is current on opening, and OK takes
        // Perla's card.
        modals.on("frmLookup", [](ui::Form& f) {
            QCOMPARE(listed(f), (QStringList{"Salonga, Perla Reyes", "Salonga, Ricardo Mendoza"}));
            click(f, "cmdOptions(1)");
        });
        // One set of hands for each click on Generate.
        modals.on("frmView", printReport);
        modals.on("frmView", printReport);
        ui::openScreen(command->screen, command->properties, command->modeless);
        VERIFY_MODALS(modals);
        const QString twice = QStringLiteral("Card Transactions|59|03/01/2026|03/09/2026|DC-000123|1");
        QCOMPARE(reported, (QStringList{twice, twice}));

        const QStringList pdfs = spooledPdfs(spool.path());
        QCOMPARE(pdfs.size(), 2);
        // simplified() turns runs of blanks and line breaks into single blanks, so texts from
        // neighbouring columns can be matched as "TOTAL 10.00 90.00".
        const QString printed = pdfText(spool.filePath(pdfs.first())).simplified();
        for (const char* expected :
             {"CARD TRANSACTIONS", "From 03/01/2026 to 03/09/2026", "Card: DC-000123 Card type: 1",
              "Diabetes Care Card", "Card DC-000123 Salonga, Perla Reyes", "PH1001",
              "Metformin 500 mg tablet", "TOTAL 10.00 90.00", "Prepared by: Maria L. Santos"})
            QVERIFY2(printed.contains(QLatin1String(expected)), qPrintable(printed));
        // Mr Tan's heart card is another card.
        QVERIFY(!printed.contains(QLatin1String("HC-000045")));
    }
};

PHARMACY_TEST_MAIN(TestCardScreens)
#include "tst_cardscreens.moc"
