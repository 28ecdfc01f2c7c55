// The shift dialog, the shift times, the workstation location and client
// XEF's per-user charge-slip counter.

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include "core/clsShift.h"
#include "core/frmShift.h"
#include "core/mdlMain.h"
#include "core/mdlMainProcs.h"
#include "core/mdlMainShift.h"
#include "hospitaldb/procs/Procs.h"
#include "platform/base/AppError.h"
#include "platform/db/Procedures.h"
#include "platform/libraries/DispenserLookup.h"
#include "platform/libraries/DispenserPicker.h"
#include "tests/support/KeyHands.h"
#include "tests/support/Rows.h"
#include "tests/support/TestSupport.h"

using namespace testsupport;
using namespace mdlMain;

namespace {

// An element of a control array is looked up by its name with the index in it, as in "optMain(1)".
QRadioButton* opt(ui::Form& f, const char* name) {
    return f.control<QRadioButton>(QString::fromLatin1(name));
}

// The result is numbered as frmShift's Shift is, 1 to 4, so the two can be compared directly; 0
// means that no shift option is checked. The location options are not looked at, so a checked
// "optMain(1)" does not count.
int checkedShift(ui::Form& f) {
    const char* names[] = {"optFirst", "optSecond", "optThird", "optFourth"};
    for (int i = 0; i < 4; ++i)
        if (opt(f, names[i])->isChecked()) return i + 1;
    return 0;
}

// QLineEdit and QLabel share no base class with text(), so each is tried by cast. A widget of
// another type falls through to an empty string.
QString text(ui::Form& f, const char* name) {
    QWidget* w = find(f, QString::fromLatin1(name));
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    return QString();
}

}  // namespace

// Each test fills the tables it needs, sets the clock and the globals, registers what should
// happen in the dialog, and only then calls ui::ShowModal(). The clicks and keys happen in the
// registered handler while that call is running; the outcome is read afterwards from
// frmShift::instance(), the globals and the tables. One TestDatabase serves the whole run and is
// reset before each test, while the Session lasts for a single test.
class TestShift : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> tdb;
    // Built on *tdb and declared after it, so that it is destroyed first if cleanup() has not
    // already released it.
    std::unique_ptr<Session> session;
    db::Connection& c() { return tdb->connection(); }

    // Only the time of day varies; the date stays that of fixedNow(). The lambda captures by value
    // because the connection keeps calling it after this method has returned.
    void at(int hour, int minute) {
        c().setClock([hour, minute] { return QDateTime(fixedNow().date(), QTime(hour, minute)); });
    }
    // The hours are fixed at 7:00, 15:00 and 23:00, and only the descriptions vary, so a test can
    // empty a description without moving a shift. A test that does not call this has no shift row
    // at all, which the dialog treats differently from a row with empty descriptions.
    void shiftTimes(const QVariant& first = QStringLiteral("7am to 3pm"),
                    const QVariant& second = QStringLiteral("3pm to 11pm"),
                    const QVariant& third = QStringLiteral("11pm to 7am")) {
        c().execute(
            QStringLiteral("INSERT INTO Inventory.tbShiftDesc (FirstShift, SecondShift, ThirdShift, FirstHr, "
                           "FirstMin, SecondHr, SecondMin, ThirdHr, ThirdMin) "
                           "VALUES (?, ?, ?, 7, 0, 15, 0, 23, 0)"),
            {first, second, third});
    }
    // A null value still adds a row, with Null as its counter. To test a user without a row, the
    // caller must skip this call.
    void counter(const QString& user, const QVariant& value) {
        c().execute(
            QStringLiteral("INSERT INTO Inventory.tbChargeSlipTerminal (UserID, ChargeSlip) VALUES (?, ?)"),
            {user, value});
    }
    QVariant counterOf(const QString& user) {
        return c().scalar(
            QStringLiteral("SELECT ChargeSlip FROM Inventory.tbChargeSlipTerminal WHERE UserID = ?"), {user});
    }
    // Two people with unlike codes and names, so that a search can be seen to narrow the list:
    // "ramon" leaves only 1003.
    void dispensers() {
        const QList<QPair<QString, QString>> staff = {
            {QStringLiteral("1002"), QStringLiteral("Ana C. Dela Cruz")},
            {QStringLiteral("1003"), QStringLiteral("Ramon B. Villanueva")}};
        for (const auto& s : staff)
            c().execute(QStringLiteral(
                            "INSERT INTO Build_File.tbPharmaDispenser (Code, DispenserName) VALUES (?, ?)"),
                        {s.first, s.second});
    }
    // The row is keyed by the connection's host, with the same fallback as in savedLocation(), so
    // the two methods work on the same row.
    void satellite(bool on) {
        c().execute(QStringLiteral("INSERT INTO Inventory.tbPharmaComputerLocation (HostID, isSatelite) "
                                   "VALUES (?, ?)"),
                    {c().hostId().value_or(QString()), on ? 1 : 0});
    }
    // Null when this host has no row, which is how a test can tell that nothing was recorded from
    // a recorded 0.
    QVariant savedLocation() {
        return c().scalar(
            QStringLiteral("SELECT isSatelite FROM Inventory.tbPharmaComputerLocation WHERE HostID = ?"),
            {c().hostId().value_or(QString())});
    }

private Q_SLOTS:
    void initTestCase() { tdb = std::make_unique<TestDatabase>(); }
    // The reset comes first, so that the Session and both dispenser objects start on the fresh
    // database. When a check fails in here, Qt Test does not run the test function that was to
    // follow.
    void init() {
        tdb->reset();
        session = std::make_unique<Session>(*tdb);
        gDispensers = std::make_unique<DispenserLookup>();
        gDispenserList = std::make_unique<DispenserPicker>();
        QVERIFY(gDispensers->InitConnection(c().connectionString()));
        QVERIFY(gDispenserList->InitConnection(c().connectionString()));
        // This is the log-on state, in which OK takes a shift without asking. Tests of a later
        // change of shift set it to false before they open the dialog.
        gFirstActivate = true;
    }
    // The Session goes before the next init() resets the database it was built on.
    void cleanup() { session.reset(); }
    void cleanupTestCase() { tdb.reset(); }

    // ---- The shift times.

    void shiftTimesComeFromTheServer() {
        shiftTimes();
        // 16:42 matches none of the shift hours or minutes, so a server field filled from the
        // wrong column would show.
        at(16, 42);
        clsShift s;
        QVERIFY(s.GetShiftTime());
        QCOMPARE(s.FirstHour, qint16(7));
        QCOMPARE(s.SecondHour, qint16(15));
        QCOMPARE(s.ThirdHour, qint16(23));
        QCOMPARE(s.ServerHour, qint16(16));
        QCOMPARE(s.ServerMin, qint16(42));
    }

    // False from GetShiftTime() does not mean that the fields are unusable: the hours 7, 15 and 23
    // and the server's time are filled in all the same.
    void withoutShiftTimesTheUsualOnesAndTheClockServe() {
        at(5, 9);
        clsShift s;
        QVERIFY(!s.GetShiftTime());
        QCOMPARE(s.FirstHour, qint16(7));
        QCOMPARE(s.FirstMin, qint16(0));
        QCOMPARE(s.SecondHour, qint16(15));
        QCOMPARE(s.ThirdHour, qint16(23));
        QCOMPARE(s.ServerHour, qint16(5));
        QCOMPARE(s.ServerMin, qint16(9));
    }

    // Hours alone decide; hours before the first shift belong to the third.
    void proposesTheShiftTheServerHourFallsIn_data() {
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<int>("shift");
        // The rows stand on both sides of a boundary. A shift begins on its hour, so 15:00 is
        // already the second, while 14:59 has hour 14, which is at least 7 and below 15, and is
        // still the first.
        QTest::newRow("14:59") << 14 << 59 << 1;
        QTest::newRow("15:00") << 15 << 0 << 2;
        QTest::newRow("22:59") << 22 << 59 << 2;
        QTest::newRow("23:30") << 23 << 30 << 3;
        QTest::newRow("03:00") << 3 << 0 << 3;
        QTest::newRow("06:59") << 6 << 59 << 3;
        QTest::newRow("07:00") << 7 << 0 << 1;
    }
    void proposesTheShiftTheServerHourFallsIn() {
        QFETCH(int, hour);
        QFETCH(int, minute);
        QFETCH(int, shift);
        shiftTimes();
        at(hour, minute);
        Modals modals;
        // -1 would mean that the handler never ran, while 0 from checkedShift() would mean that it
        // ran and found nothing checked.
        int proposed = -1;
        // The handler has to be registered before ShowModal(), because it runs inside that call,
        // and it ends with the click that lets the call return. The option is read before the
        // click, while the dialog is still open. Capturing locals by reference works because they
        // outlive ShowModal().
        modals.on(QStringLiteral("frmShift"), [&](ui::Form& f) {
            proposed = checkedShift(f);
            click(f, QStringLiteral("cmdOK"));
        });
        ui::ShowModal(frmShift::instance());
        VERIFY_MODALS(modals);
        QCOMPARE(proposed, shift);
        QCOMPARE(int(frmShift::instance().Shift), shift);
    }

    // Hour 16 falls in the second shift, so optSecond is the one option enabled. The check mark
    // does not move with it: optFirst is checked and disabled at once, and OK without a choice
    // therefore gives 1, not 2.
    void autoDetectLeavesOnlyTheProposedShiftToChoose() {
        shiftTimes();
        at(16, 0);
        gAutoDetectShift = true;
        Modals modals;
        modals.on(QStringLiteral("frmShift"), [](ui::Form& f) {
            QVERIFY(opt(f, "optFirst")->isChecked());
            QVERIFY(!opt(f, "optFirst")->isEnabled());
            QVERIFY(opt(f, "optSecond")->isEnabled());
            QVERIFY(!opt(f, "optThird")->isEnabled());
            click(f, QStringLiteral("cmdOK"));
        });
        ui::ShowModal(frmShift::instance());
        VERIFY_MODALS(modals);
        // Nothing chosen: the first shift stays selected.
        QCOMPARE(frmShift::instance().Shift, qint16(1));
    }

    // An empty description acts differently on the first shift and on the third. The third loses
    // both option and label, while the first loses its label and is disabled but keeps its check
    // mark, so OK still gives 1.
    void descriptionsLabelTheShiftsAndAnEmptyOneTakesItsShiftAway() {
        shiftTimes(QString(), QStringLiteral("3pm to 11pm"), QString());
        at(10, 15);
        Modals modals;
        modals.on(QStringLiteral("frmShift"), [](ui::Form& f) {
            // The first stays in view and selected, but cannot be chosen.
            QVERIFY(!opt(f, "optFirst")->isHidden());
            QVERIFY(!opt(f, "optFirst")->isEnabled());
            QVERIFY(opt(f, "optFirst")->isChecked());
            // isHidden() tells whether the widget itself was hidden, whereas isVisible() would
            // also depend on its parents.
            QVERIFY(f.control<QLabel>(QStringLiteral("lblFirst"))->isHidden());
            QVERIFY(!opt(f, "optSecond")->isHidden());
            // The label puts the description between "( " and " )"; zokwebCaptionTimes() passes
            // captions of this form.
            QCOMPARE(text(f, "lblSecond"), QStringLiteral("( 3pm to 11pm )"));
            QVERIFY(opt(f, "optThird")->isHidden());
            QVERIFY(f.control<QLabel>(QStringLiteral("lblThird"))->isHidden());
            QVERIFY(opt(f, "optFourth")->isHidden());
            click(f, QStringLiteral("cmdOK"));
        });
        ui::ShowModal(frmShift::instance());
        VERIFY_MODALS(modals);
        QCOMPARE(frmShift::instance().Shift, qint16(1));
    }

    // With no row in tbShiftDesc the labels are empty, yet the options stay, unlike with a row
    // whose descriptions are empty. The clock stands at 16:00, inside the usual second shift, to
    // show that the hour is not used for the proposal here.
    void withoutDescriptionsNothingIsTakenAway() {
        at(16, 0);
        Modals modals;
        modals.on(QStringLiteral("frmShift"), [](ui::Form& f) {
            QCOMPARE(text(f, "lblFirst"), QString());
            QVERIFY(!opt(f, "optSecond")->isHidden());
            QVERIFY(!opt(f, "optThird")->isHidden());
            QVERIFY(opt(f, "optFirst")->isEnabled());
            // No shift times either: the first shift is proposed.
            QCOMPARE(checkedShift(f), 1);
            click(f, QStringLiteral("cmdOK"));
        });
        ui::ShowModal(frmShift::instance());
        VERIFY_MODALS(modals);
    }

    void onceChangedTheCurrentShiftIsShown_data() {
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("shown");
        QTest::newRow("3") << 3 << 3;
        QTest::newRow("2") << 2 << 2;
        // A current shift of 4 is not shown as such: the dialog opens with the first option
        // checked.
        QTest::newRow("4: the first") << 4 << 1;
    }
    void onceChangedTheCurrentShiftIsShown() {
        QFETCH(int, current);
        QFETCH(int, shown);
        shiftTimes();
        at(10, 15);
        // These two flags together make the dialog open on the stored Shift rather than on the
        // proposed one. At 10:15 the proposal would be 1, so seeing 3 or 2 shows that the stored
        // value was used.
        gFirstActivate = false;
        gShiftChanged = true;
        frmShift::instance().Shift = qint16(current);
        Modals modals;
        int seen = -1;
        modals.on(QStringLiteral("frmShift"), [&](ui::Form& f) {
            seen = checkedShift(f);
            click(f, QStringLiteral("cmdOK"));
        });
        Messages messages;
        // With 4 stored and the first option shown, OK amounts to a change from 4 to 1 and brings
        // up the question. In the other rows the shown shift is the current one, and no question
        // is due.
        if (current != shown) messages.expect(QStringLiteral("Are you sure to change the shift?"), ui::vbNo);
        ui::ShowModal(frmShift::instance());
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        QCOMPARE(seen, shown);
    }

    void changingTheShiftAsksFirst_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("shift");
        QTest::addColumn<bool>("changed");
        // Yes takes the second shift and sets gShiftChanged; No leaves both the shift and the flag
        // as they were.
        QTest::newRow("Yes") << int(ui::vbYes) << 2 << true;
        QTest::newRow("No") << int(ui::vbNo) << 1 << false;
    }
    void changingTheShiftAsksFirst() {
        QFETCH(int, answer);
        QFETCH(int, shift);
        QFETCH(bool, changed);
        shiftTimes();
        at(10, 15);
        gFirstActivate = false;
        // Shift outlives the closing of the dialog, as the checks after ShowModal() rely on, so
        // the current shift is set here instead of being left to what ran before.
        frmShift::instance().Shift = 1;
        Messages messages;
        messages.expect(QStringLiteral("Are you sure to change the shift?"), ui::vbYesNo + ui::vbQuestion,
                        ui::programTitle(), answer);
        Modals modals;
        modals.on(QStringLiteral("frmShift"), [](ui::Form& f) {
            click(f, QStringLiteral("optSecond"));
            click(f, QStringLiteral("cmdOK"));
        });
        ui::ShowModal(frmShift::instance());
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        // This holds for both answers: No refuses the new shift but still closes the dialog.
        QVERIFY(!frmShift::instance().isLoaded());
        QCOMPARE(int(frmShift::instance().Shift), shift);
        QCOMPARE(gShiftChanged, changed);
    }

    // 10:15 falls in the first shift, which is also the current one, so pressing OK is no change
    // and gShiftChanged stays false.
    void keepingTheShiftAsksNothing() {
        shiftTimes();
        at(10, 15);
        gFirstActivate = false;
        frmShift::instance().Shift = 1;
        Messages messages;
        Modals modals;
        modals.on(QStringLiteral("frmShift"), [](ui::Form& f) { click(f, QStringLiteral("cmdOK")); });
        ui::ShowModal(frmShift::instance());
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        QCOMPARE(frmShift::instance().Shift, qint16(1));
        QVERIFY(!gShiftChanged);
    }

    // Enter on a shift option takes the chosen shift as OK does: the
    // dialog opens with the focus on the proposed shift, Down chooses the
    // next, and Enter (either key) closes the dialog; a change of shift
    // asks first, and No keeps the shift.
    void enterOnAShiftTakesIt_data() {
        QTest::addColumn<bool>("firstActivate");
        QTest::addColumn<int>("downs");
        QTest::addColumn<int>("enter");
        QTest::addColumn<int>("answer");  // to the change question; 0: none asked
        QTest::addColumn<int>("shift");
        // Return and the keypad's Enter have different key codes in Qt, so both are tried. At
        // log-on the answer is 0 even when Down has moved to another shift, since a first choice
        // is not a change.
        QTest::newRow("log-on, the proposed shift") << true << 0 << int(Qt::Key_Return) << 0 << 1;
        QTest::newRow("log-on, the next, keypad Enter") << true << 1 << int(Qt::Key_Enter) << 0 << 2;
        QTest::newRow("log-on, the third") << true << 2 << int(Qt::Key_Return) << 0 << 3;
        QTest::newRow("change of shift, Yes") << false << 1 << int(Qt::Key_Return) << int(ui::vbYes) << 2;
        QTest::newRow("change of shift, No") << false << 1 << int(Qt::Key_Return) << int(ui::vbNo) << 1;
    }
    void enterOnAShiftTakesIt() {
        QFETCH(bool, firstActivate);
        QFETCH(int, downs);
        QFETCH(int, enter);
        QFETCH(int, answer);
        QFETCH(int, shift);
        shiftTimes();
        at(10, 15);
        gFirstActivate = firstActivate;
        // At log-on Shift starts at 0, so that a 1 afterwards can only have come from the dialog.
        // For a change it starts at 1, and a single Down makes the choice differ from it.
        frmShift::instance().Shift = firstActivate ? 0 : 1;
        Messages messages;
        if (answer)
            messages.expect(QStringLiteral("Are you sure to change the shift?"), ui::vbYesNo + ui::vbQuestion,
                            ui::programTitle(), answer);
        // Set straight after the key press, still inside the handler, so it records that Enter
        // itself closed the dialog. After ShowModal() has returned, that could no longer be told.
        bool closedByEnter = false;
        Modals modals;
        modals.on(QStringLiteral("frmShift"), [&](ui::Form& f) {
            // press() names no control and works on whatever has the focus, so the window has to
            // be active before the first key.
            f.window()->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(f.window()));
            QCOMPARE(focusName(), QStringLiteral("optFirst"));
            for (int i = 0; i < downs; ++i) press(Qt::Key_Down);
            // Down moves the focus and the check mark together. After two presses checkedShift()
            // gives 3 and the focus is on options[2], optThird.
            QCOMPARE(checkedShift(f), downs + 1);
            const char* const options[] = {"optFirst", "optSecond", "optThird"};
            QCOMPARE(focusName(), QString::fromLatin1(options[downs]));
            press(Qt::Key(enter));
            closedByEnter = !f.isLoaded();
        });
        ui::ShowModal(frmShift::instance());
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        QVERIFY(closedByEnter);
        QCOMPARE(int(frmShift::instance().Shift), shift);
        // With no question asked, answer is 0 and the flag must stay false, even in the log-on
        // rows that end on shift 2 or 3.
        QCOMPARE(gShiftChanged, answer == ui::vbYes);
    }

    // Client XEF: Enter on the shift without a checker keeps the dialog open
    // with the focus in the checker box, so the code typed next goes there;
    // its Enter finds the checker and the next Enter presses OK.
    void xefEnterOnAShiftWithoutCheckerLosesNoKey() {
        shiftTimes();
        // Hour 16 proposes the second shift. No arrow key is pressed, so Shift must end as 2.
        at(16, 0);
        dispensers();
        gClientName = QStringLiteral("XEF");
        Messages messages;
        messages.expect(QStringLiteral("Please enter the Checker's UserID."), ui::vbInformation,
                        QStringLiteral("MESSAGE"));
        bool closedByEnter = false;
        Modals modals;
        modals.on(QStringLiteral("frmShift"), [&](ui::Form& f) {
            f.window()->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(f.window()));
            QCOMPARE(focusName(), QStringLiteral("optSecond"));
            press(Qt::Key_Return);
            QVERIFY(f.isLoaded());
            QCOMPARE(focusName(), QStringLiteral("txtCheckerID"));
            // Typed without naming a control, so the digits land wherever the focus really is.
            // typeInto(), which is given the box by name, would not show a misplaced focus.
            type(QStringLiteral("1002"));
            press(Qt::Key_Return);
            QCOMPARE(text(f, "txtCheckerName"), QStringLiteral("Ana C. Dela Cruz"));
            QCOMPARE(focusName(), QStringLiteral("cmdOK"));
            press(Qt::Key_Return);
            closedByEnter = !f.isLoaded();
        });
        ui::ShowModal(frmShift::instance());
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        QVERIFY(closedByEnter);
        QCOMPARE(frmShift::instance().Shift, qint16(2));
        QCOMPARE(gCheckerID, QStringLiteral("1002"));
    }

    // ---- Client XEF: the charge-slip number and the checker.

    void xefNeedsACheckerBeforeTheDialogCloses() {
        shiftTimes();
        at(16, 0);
        dispensers();
        // The slip box pads the counter with zeros to six digits: 42 is shown as 000042.
        counter(gEmployeeCode, 42);
        gClientName = QStringLiteral("XEF");
        Messages messages;
        messages.expect(QStringLiteral("Please enter the Checker's UserID."), ui::vbInformation,
                        QStringLiteral("MESSAGE"));
        Modals modals;
        modals.on(QStringLiteral("frmShift"), [](ui::Form& f) {
            QCOMPARE(text(f, "txtChargeslip"), QStringLiteral("000042"));
            // The checker frame is within the window.
            QWidget* frame = find(f, QStringLiteral("Frame4"));
            QVERIFY(frame->isVisibleTo(f.window()));
            // For other clients the window is only 2900 twips high, as
            // otherClientsSeeNoChargeSlip() checks; here it must be high enough to take in the
            // checker frame.
            QVERIFY(frame->geometry().bottom() <= f.window()->height());
            // The first OK comes with no checker entered: it brings up the expected message and
            // leaves the dialog open. Only the second OK, after the checker has been found, closes
            // it.
            click(f, QStringLiteral("cmdOK"));
            QVERIFY(f.isVisible());
            // The shift is taken already.
            QCOMPARE(frmShift::instance().Shift, qint16(2));
            typeInto(f, QStringLiteral("txtCheckerID"), QStringLiteral("1002"));
            pressKey(f, QStringLiteral("txtCheckerID"), Qt::Key_Return);
            QCOMPARE(text(f, "txtCheckerName"), QStringLiteral("Ana C. Dela Cruz"));
            // The window's own focus widget is asked for, which does not need the window to be the
            // active one.
            QCOMPARE(f.window()->focusWidget(), find(f, QStringLiteral("cmdOK")));
            click(f, QStringLiteral("cmdOK"));
        });
        ui::ShowModal(frmShift::instance());
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        QCOMPARE(gCheckerID, QStringLiteral("1002"));
        QCOMPARE(gCheckerName, QStringLiteral("Ana C. Dela Cruz"));
    }

    // The user's counter and the checker are found whatever the letter case
    // their codes are kept or typed in; the checker is recorded as stored.
    void xefCounterAndCheckerOfCodesInAnotherCase() {
        shiftTimes();
        at(16, 0);
        c().execute(
            QStringLiteral("INSERT INTO Build_File.tbPharmaDispenser (Code, DispenserName) VALUES ('RPH-03', "
                           "'Ana C. Dela Cruz')"));
        // The user code differs from its counter row only in case, ph05 against PH05. Were they
        // not matched, the box would show 000001 instead of 000042.
        gEmployeeCode = QStringLiteral("ph05");
        counter(QStringLiteral("PH05"), 42);
        gClientName = QStringLiteral("XEF");
        Modals modals;
        modals.on(QStringLiteral("frmShift"), [](ui::Form& f) {
            QCOMPARE(text(f, "txtChargeslip"), QStringLiteral("000042"));
            // The typed code differs from the stored RPH-03 in case and by a blank at its end. The
            // lookup must pass over both, and gCheckerID must then hold the stored form, not the
            // typed one.
            typeInto(f, QStringLiteral("txtCheckerID"), QStringLiteral("rph-03 "));
            pressKey(f, QStringLiteral("txtCheckerID"), Qt::Key_Return);
            QCOMPARE(text(f, "txtCheckerName"), QStringLiteral("Ana C. Dela Cruz"));
            click(f, QStringLiteral("cmdOK"));
        });
        ui::ShowModal(frmShift::instance());
        VERIFY_MODALS(modals);
        QCOMPARE(gCheckerID, QStringLiteral("RPH-03"));
    }

    // The picker's choice is put in both boxes with a blank in front. On OK the code loses that
    // blank, so gCheckerID is "1003", while gCheckerName keeps it.
    void xefCheckerChosenFromThePickerKeepsItsLeadingBlank() {
        shiftTimes();
        at(10, 15);
        dispensers();
        gClientName = QStringLiteral("XEF");
        Modals modals;
        modals.on(QStringLiteral("frmShift"), [](ui::Form& f) {
            typeInto(f, QStringLiteral("txtCheckerID"), QStringLiteral("ramon"));
            // The picker opens from within this click, which returns only when the picker has
            // closed, so the next lines already see its choice.
            click(f, QStringLiteral("cmdSearch"));
            QCOMPARE(text(f, "txtCheckerID"), QStringLiteral(" 1003"));
            QCOMPARE(text(f, "txtCheckerName"), QStringLiteral(" Ramon B. Villanueva"));
            click(f, QStringLiteral("cmdOK"));
        });
        // Registered before frmShift opens, because the picker is shown from inside the other
        // handler.
        modals.on(QStringLiteral("frmDispenserList"), [](ui::Form& f) {
            auto* list = f.control<QTableWidget>(QStringLiteral("flexList"));
            // The name typed in the checker box narrows the list: "ramon" matches "Ramon B.
            // Villanueva" whatever the case, and not the other dispenser.
            QCOMPARE(list->rowCount(), 1);
            QCOMPARE(list->item(0, 0)->text(), QStringLiteral("1003"));
            click(f, QStringLiteral("cmdOK"));
        });
        ui::ShowModal(frmShift::instance());
        VERIFY_MODALS(modals);
        QCOMPARE(gCheckerID, QStringLiteral("1003"));
        QCOMPARE(gCheckerName, QStringLiteral(" Ramon B. Villanueva"));
    }

    void xefPickerClosedWithoutChoiceChangesNothing() {
        shiftTimes();
        at(10, 15);
        dispensers();
        gClientName = QStringLiteral("XEF");
        Messages messages;
        messages.expect(QStringLiteral("Please enter the Checker's UserID."));
        Modals modals;
        modals.on(QStringLiteral("frmShift"), [](ui::Form& f) {
            typeInto(f, QStringLiteral("txtCheckerID"), QStringLiteral("  "));
            // Enter on a box holding only blanks opens the picker, which the second handler
            // cancels. The name box stays empty, so the OK that follows still lacks a checker.
            pressKey(f, QStringLiteral("txtCheckerID"), Qt::Key_Return);
            QCOMPARE(text(f, "txtCheckerName"), QString());
            click(f, QStringLiteral("cmdOK"));
            QVERIFY(f.isVisible());
            // Closing the window asks for no checker, so it is the way out here; OK would only
            // bring the message again.
            f.window()->close();
        });
        modals.on(QStringLiteral("frmDispenserList"),
                  [](ui::Form& f) { click(f, QStringLiteral("cmdCancel")); });
        ui::ShowModal(frmShift::instance());
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
    }

    void chargeSlipBoxShowsTheCounterOrOne_data() {
        QTest::addColumn<QVariant>("value");  // invalid: no row
        QTest::addColumn<QString>("shown");
        QTest::newRow("no row") << QVariant() << QStringLiteral("000001");
        // This variant is null but valid, so isValid() lets it through to counter() and a row with
        // Null is written. The plain QVariant() above is invalid, and no row is written.
        QTest::newRow("Null") << QVariant(QMetaType(QMetaType::Int)) << QStringLiteral("000001");
        QTest::newRow("42") << QVariant(42) << QStringLiteral("000042");
        // Six digits is a minimum width, not a limit: a longer number is shown whole.
        QTest::newRow("seven digits") << QVariant(1234567) << QStringLiteral("1234567");
    }
    void chargeSlipBoxShowsTheCounterOrOne() {
        QFETCH(QVariant, value);
        QFETCH(QString, shown);
        if (value.isValid()) counter(gEmployeeCode, value);
        // A second user's counter, so that a read not limited to the current user could show
        // 000500.
        counter(QStringLiteral("9999"), 500);
        gClientName = QStringLiteral("XEF");
        Modals modals;
        QString seen;
        modals.on(QStringLiteral("frmShift"), [&](ui::Form& f) {
            seen = text(f, "txtChargeslip");
            // No checker is entered in this test, so OK would not close the dialog.
            f.window()->close();
        });
        ui::ShowModal(frmShift::instance());
        VERIFY_MODALS(modals);
        QCOMPARE(seen, shown);
    }

    void otherClientsSeeNoChargeSlip() {
        Modals modals;
        modals.on(QStringLiteral("frmShift"), [](ui::Form& f) {
            auto* frame = f.control<QGroupBox>(QStringLiteral("Frame3"));
            QVERIFY(frame->isHidden());
            QVERIFY(!frame->isEnabled());
            // Positions are given in twips and go through the same conversion as the form's, so
            // the comparison does not depend on pixel values written out here.
            QCOMPARE(find(f, QStringLiteral("cmdOK"))->y(), ui::twips(2000));
            QCOMPARE(f.window()->height(), ui::twips(2900));
            QCOMPARE(f.Caption(), QStringLiteral("Shift Entry"));
            click(f, QStringLiteral("cmdOK"));
        });
        ui::ShowModal(frmShift::instance());
        VERIFY_MODALS(modals);
    }

    // ---- The location.

    void locationIsRecordedWhenTheDialogCloses_data() {
        QTest::addColumn<QVariant>("satellite");  // invalid: no row
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("location");
        QTest::addColumn<int>("saved");
        QTest::newRow("no row: main") << QVariant() << QString() << QStringLiteral("20") << 0;
        QTest::newRow("main") << QVariant(false) << QString() << QStringLiteral("20") << 0;
        QTest::newRow("satellite") << QVariant(true) << QString() << QStringLiteral("186") << 1;
        // The client changes only the location number, 256 instead of 186; the saved flag is 1 for
        // both satellite rows.
        QTest::newRow("satellite of ZOKWEB")
            << QVariant(true) << QStringLiteral("ZOKWEB") << QStringLiteral("256") << 1;
    }
    void locationIsRecordedWhenTheDialogCloses() {
        QFETCH(QVariant, satellite);
        QFETCH(QString, client);
        QFETCH(QString, location);
        QFETCH(int, saved);
        // this-> is needed because QFETCH has declared a local variable named satellite, which
        // hides the method.
        if (satellite.isValid()) this->satellite(satellite.toBool());
        gClientName = client;
        // Asked before the dialog opens, so the answer comes from the stored row alone; a
        // workstation without a row counts as main.
        QCOMPARE(IsSatellite(), satellite.isValid() && satellite.toBool());
        Modals modals;
        modals.on(QStringLiteral("frmShift"), [&](ui::Form& f) {
            QCOMPARE(opt(f, "optMain(1)")->isChecked(), saved == 1);
            QVERIFY(find(f, QStringLiteral("Frame2"))->isHidden());
            click(f, QStringLiteral("cmdOK"));
        });
        ui::ShowModal(frmShift::instance());
        VERIFY_MODALS(modals);
        QCOMPARE(gLocationID, location);
        QCOMPARE(savedLocation().toInt(), saved);
    }

    // The location options stand inside the shift frame; choosing one set
    // must not clear the other.
    void shiftAndLocationAreChosenApart() {
        shiftTimes();
        at(10, 15);
        satellite(true);
        Modals modals;
        modals.on(QStringLiteral("frmShift"), [](ui::Form& f) {
            QVERIFY(opt(f, "optFirst")->isChecked());
            QVERIFY(opt(f, "optMain(1)")->isChecked());
            // Qt makes radio buttons with the same parent exclusive by default, so the two sets
            // need separate groups. Without them, this click on a shift would uncheck optMain(1),
            // and the location would come out as 20 instead of 186.
            click(f, QStringLiteral("optFirst"));
            QVERIFY(opt(f, "optFirst")->isChecked());
            QVERIFY(opt(f, "optMain(1)")->isChecked());
            click(f, QStringLiteral("cmdOK"));
        });
        ui::ShowModal(frmShift::instance());
        VERIFY_MODALS(modals);
        QCOMPARE(frmShift::instance().Shift, qint16(1));
        QCOMPARE(gLocationID, QStringLiteral("186"));
    }

    // Closing by the window skips what OK does with the shift: the click on optThird is dropped
    // and no question is asked. The location does not depend on OK and is recorded either way.
    void closedOtherwiseTheShiftStaysButTheLocationIsSaved() {
        shiftTimes();
        at(16, 0);
        // Read before the dialog opens, because the test does not set Shift and only requires that
        // it stay the same.
        const qint16 before = frmShift::instance().Shift;
        Modals modals;
        modals.on(QStringLiteral("frmShift"), [](ui::Form& f) {
            click(f, QStringLiteral("optThird"));
            f.window()->close();
        });
        ui::ShowModal(frmShift::instance());
        VERIFY_MODALS(modals);
        QCOMPARE(frmShift::instance().Shift, before);
        QCOMPARE(gLocationID, QStringLiteral("20"));
        QCOMPARE(savedLocation().toInt(), 0);
    }

    void aFailedShiftTimeReadKeepsTheDialogShut() {
        // Registering under the procedure's own name replaces it, so the read of the shift times
        // throws as soon as the dialog starts to load.
        db::ProcedureRegistry::add(QStringLiteral("Inventory.dbo.Pharma_GetShift"), [](db::ProcCall&) {
            throw AppError(QString(), QStringLiteral("Server is not responding"));
        });
        frmShift::instance().Shift = 2;
        Messages messages;
        messages.expect(QStringLiteral("Server is not responding"), ui::vbCritical, ui::programTitle());
        Modals modals;
        ui::ShowModal(frmShift::instance());
        // The registry outlives this test, so the real procedures are put back before the first
        // check. A failing check returns at once and would otherwise leave the throwing one in
        // place for later tests.
        hospitaldb::procs::registerStartupProcs();
        VERIFY_MESSAGES(messages);
        VERIFY_MODALS(modals);
        // The error message is the only thing the user gets; the shift dialog itself must not have
        // been shown.
        QVERIFY(modals.shown().isEmpty());
        QCOMPARE(frmShift::instance().Shift, qint16(2));
        // Nothing was recorded for a dialog that never opened.
        QVERIFY(savedLocation().isNull());
    }

    void zokwebCaptionTimes_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("reached");
        // This is what an empty description looks like between the label's "( " and " )". A
        // caption that holds no time counts as not reached.
        QTest::newRow("empty description") << QStringLiteral("(  )") << false;
        QTest::newRow("earlier") << QStringLiteral("( 7:00 AM )") << true;
        QTest::newRow("later") << QStringLiteral("( 11:00 PM )") << false;
        QTest::newRow("words") << QStringLiteral("( morning )") << false;
    }
    void zokwebCaptionTimes() {
        QFETCH(QString, caption);
        QFETCH(bool, reached);
        // Compared with 10:15, 7:00 AM has passed and gives true, while 11:00 PM is 23:00 and
        // gives false. The function is static, so no dialog is opened.
        QCOMPARE(frmShift::timeReachedCaption(QTime(10, 15), caption), reached);
    }

    // ---- Client XEF's per-user charge-slip counter.

    void nextChargeSlipNumber_data() {
        QTest::addColumn<QVariant>("value");  // invalid: no row
        QTest::addColumn<QString>("number");
        // The number is "C", the counter padded to at least six digits, and "M". A missing row and
        // a Null counter both count as 1.
        QTest::newRow("no row") << QVariant() << QStringLiteral("C000001M");
        QTest::newRow("Null") << QVariant(QMetaType(QMetaType::Int)) << QStringLiteral("C000001M");
        QTest::newRow("42") << QVariant(42) << QStringLiteral("C000042M");
        QTest::newRow("seven digits") << QVariant(1234567) << QStringLiteral("C1234567M");
    }
    void nextChargeSlipNumber() {
        QFETCH(QVariant, value);
        QFETCH(QString, number);
        if (value.isValid()) counter(gEmployeeCode, value);
        counter(QStringLiteral("9999"), 77);
        QCOMPARE(GetNextChargeSlipNo(), number);
        // Reading does not advance it.
        QCOMPARE(GetNextChargeSlipNo(), number);
    }

    void advancingMovesOnlyTheUsersCounter_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("after");
        // Without a row the current number is 1, so advancing has to store 2, and the user's row
        // is created by it. A Null counter is treated alike.
        QTest::newRow("no row") << QVariant() << 2;
        QTest::newRow("Null") << QVariant(QMetaType(QMetaType::Int)) << 2;
        QTest::newRow("42") << QVariant(42) << 43;
    }
    void advancingMovesOnlyTheUsersCounter() {
        QFETCH(QVariant, value);
        QFETCH(int, after);
        if (value.isValid()) counter(gEmployeeCode, value);
        counter(QStringLiteral("9999"), 77);
        AdvanceChargeSlipNo();
        QCOMPARE(counterOf(gEmployeeCode).toInt(), after);
        // The other user's counter must be untouched, which shows that the update is limited to
        // the current user.
        QCOMPARE(counterOf(QStringLiteral("9999")).toInt(), 77);
    }

    // A save takes the user's slip through the shared number protocol:
    // slips already on the stock card are skipped, and the counter is left
    // after the slip claimed.
    void aSaveTakesTheUsersNextFreeSlip_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("slip");
        QTest::addColumn<QString>("next");
        // The slips already used are 41 and 42, so they do not stand in the way of a counter that
        // starts at 1: C000001M is taken and 2 comes next.
        QTest::newRow("no row") << QVariant() << "C000001M"
                                << "C000002M";
        // The counter stands at 41, but C000041M and C000042M are on the stock card, so the slip
        // claimed is 43 and the counter moves to 44, not to 42.
        QTest::newRow("used slips skipped") << QVariant(41) << "C000043M"
                                            << "C000044M";
    }
    void aSaveTakesTheUsersNextFreeSlip() {
        QFETCH(QVariant, value);
        QFETCH(QString, slip);
        QFETCH(QString, next);
        if (value.isValid()) counter(gEmployeeCode, value);
        // This counter starts at the same 41 as the user's in the second row; it must still be 41
        // after the save.
        counter(QStringLiteral("9999"), 41);
        gClientName = QStringLiteral("XEF");
        for (const char* used : {"C000041M", "C000042M"})
            testrows::insert(c(), testrows::stockLine({{"IdNum", "A1"}, {"ItemID", "X"}, {"RefNum", used}}));
        // The slip is claimed inside an open transaction, as in a save, and the counter is read
        // again only after the commit.
        db::Transaction save(c());
        QCOMPARE(TakeChargeSlipNumber(XEFChargeSlipCounter()), slip);
        save.commit();
        QCOMPARE(GetNextChargeSlipNo(), next);
        QCOMPARE(counterOf(QStringLiteral("9999")).toInt(), 41);
    }
};

// Q_OBJECT is used in a .cpp file here, so the moc output has to be included at the end, where the
// class is already defined.
PHARMACY_TEST_MAIN(TestShift)
#include "tst_shift.moc"
