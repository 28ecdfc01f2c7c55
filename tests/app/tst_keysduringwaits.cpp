// Keys typed while the program waits for the database server, on the demo
// hospital's own windows: a second Enter on Print/Save (a bounced key, or
// one typed while the save waits) and the letters after it belong to the
// request screen, which the save closes, and reach no other screen; a
// menu's keys (Alt+R, then P) open the menu and choose its entry once the
// wait is over, and leave no menu open.

#include <QTest>
#include <QTreeWidget>

#include "platform/ui/ServerWaitView.h"
#include "posting/EntryShellRules.h"
#include "tests/app/TourHands.h"
#include "tests/support/KeyHands.h"

using namespace testsupport;
using namespace tour;

class tst_keysduringwaits : public TourCase {
    Q_OBJECT

    // The windows shown modally while a case runs, each closed at once
    // unless it is the one the case works in (`hands`).
    QStringList opened_;
    void recordWindows(const QString& worked, const std::function<void(ui::Form&)>& hands) {
        opened_.clear();
        ui::setModalHandler([this, worked, hands](ui::Form& form) {
            opened_ << form.formName();
            if (form.formName() == worked && opened_.count(worked) == 1) hands(form);
            if (form.isLoaded()) {
                form.Unload();
                if (form.isLoaded()) form.window()->close();
            }
        });
    }

private Q_SLOTS:
    void aSecondEnterOnPrintSaveReachesNoOtherScreen_data() {
        QTest::addColumn<QString>("patient");
        // A patient whose one request Print/Save serves: he leaves the list.
        QTest::newRow("default: in-patient") << "26001006";
    }
    void aSecondEnterOnPrintSaveReachesNoOtherScreen() {
        QFETCH(QString, patient);
        ui::showServerWaits();
        frmPharma& w = openMainWindow();
        w.control<QTreeWidget>(QStringLiteral("treCategory"))->setCurrentItem(w.node(QStringLiteral("_1.1")));
        settle();
        ui::FlexGrid* list = w.control<ui::FlexGrid>(QStringLiteral("flexMSHList"));
        int row = 0;
        for (int r = 1; r < list->Rows() && !row; ++r)
            if (list->TextMatrix(r, 1).trimmed() == patient) row = r;
        QVERIFY2(row > 0, "the patient is not in the list");

        QStringList said;
        ui::setMsgBoxHandler([&](const ui::MsgBoxCall& call) {
            // A screen left without its save closes all the same.
            if (call.prompt == posting::kUnsavedEntryPrompt) return int(ui::vbYes);
            said << call.prompt;
            return int(call.buttons() == ui::vbOKOnly ? ui::vbOK : ui::vbNo);
        });
        bool waited = false;
        QString problem;
        recordWindows(QStringLiteral("frmCommEntry"), [&](ui::Form& form) {
            lookAt(form);
            // The doctor the screen opens with is taken, and the lines are
            // ready to post.
            press(Qt::Key_Return);
            QPushButton* printSave = button(form.window(), QStringLiteral("cmdPrintSave"));
            if (!printSave || !printSave->isEnabled()) {
                problem = QStringLiteral("Print/Save is not enabled");
                return;
            }
            // The save waits for the server at its first line; meanwhile
            // Enter is pressed again on the screen, and two letters typed.
            c().setStatementObserver([&](const QString& sql, const db::Params&) {
                if (waited || !sql.contains(QLatin1String("INSERT INTO Inventory.tbInvStockcard"))) return;
                waited = true;
                whileTheProgramWaits(form.window(), [](QWindow* screen) {
                    QTest::keyClick(screen, Qt::Key_Return);
                    QTest::keyClick(screen, Qt::Key_Q);
                    QTest::keyClick(screen, Qt::Key_Z);
                });
            });
            printSave->setFocus();
            settle();
            press(Qt::Key_Return);
            c().setStatementObserver({});
        });
        screenWindow = w.window();
        list->setFocus();
        list->setRow(row);
        settle();
        press(Qt::Key_Return);
        QTRY_VERIFY(!ui::inputHeld());
        settle();
        ui::setModalHandler({});
        ui::setMsgBoxHandler({});

        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QVERIFY2(waited, "the save did not post a line");
        QCOMPARE(requestStatus(c(), QStringLiteral("Station.tbNurseCommunicationFile"),
                               QStringLiteral("R2600013")),
                 QStringLiteral("P"));
        // The request screen, once: the second Enter opened no screen of the
        // patient standing next, and nothing more was said.
        QCOMPARE(opened_, QStringList{"frmCommEntry"});
        QCOMPARE(said, QStringList());
        // Patients still wait in the list, whose Enter would have opened one.
        QVERIFY(list->Rows() > 1 && !list->TextMatrix(1, 1).trimmed().isEmpty());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        closeMainWindow(&w);
    }

    void aMenuEntryTypedDuringAWaitOpensAfterIt_data() {
        QTest::addColumn<QString>("screen");  // the entry's
        QTest::newRow("default: Reports > Dispenser Report") << "frmDispReport";
    }
    void aMenuEntryTypedDuringAWaitOpensAfterIt() {
        QFETCH(QString, screen);
        ui::showServerWaits();
        frmPharma& w = openMainWindow();
        screenWindow = w.window();
        settle();
        recordWindows(screen, [](ui::Form&) {});
        whileTheProgramWaits(w.window(), [](QWindow* main) {
            QTest::keyClick(main, Qt::Key_R, Qt::AltModifier);
            QTest::keyClick(main, Qt::Key_P);
        });
        QTRY_VERIFY(!ui::inputHeld());
        settle();
        ui::setModalHandler({});
        QCOMPARE(opened_, QStringList{screen});
        QCOMPARE(QApplication::activePopupWidget(), nullptr);
        closeMainWindow(&w);
    }
};

PHARMACY_TEST_MAIN(tst_keysduringwaits)
#include "tst_keysduringwaits.moc"
