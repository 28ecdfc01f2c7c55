// Enter on a focused push button presses it, in every dialog the main
// window opens that has push buttons: the options, the shift, the two
// settings dialogs and the two posted-medicines lists.  Each case tabs to a
// button, presses Enter and checks what the button does.

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "core/frmBuildDiscount.h"
#include "core/frmOptions.h"
#include "core/frmShift.h"
#include "core/frmUserSetting.h"
#include "core/mdlMain.h"
#include "platform/libraries/PharmacyOptions.h"
#include "records/frmListPosted.h"
#include "records/frmListPostedOP.h"
#include "tests/core/AccessFixture.h"
#include "tests/records/PostedFixture.h"
#include "tests/support/DbTestCase.h"

using namespace testsupport;
using namespace mdlMain;

namespace {

// One dialog and one of its buttons: how it is opened, what is done before
// Enter, the messages and windows Enter brings, and what it leaves behind.
struct Case {
    const char* name;
    const char* window;
    const char* button;
    std::function<void()> open;                  // sets the opener's properties and shows it modally
    std::function<void(ui::Form&)> before;       // fills the dialog before the key
    QStringList messages;                        // answered with OK / Yes, in order
    const char* opens = nullptr;                 // a window the button shows (closed with Enter)
    bool closes = true;                          // the button closes the dialog
    std::function<void(db::Connection&)> check;  // what the press did
};

void setBox(ui::Form& f, const char* name, const QString& text) {
    f.control<QLineEdit>(QString::fromLatin1(name))->setText(text);
}

// Shows a dialog modally as the main window's menu does.
template <class F>
std::function<void()> shown() {
    return [] { ui::ShowModal(F::instance()); };
}

// Shows a posted-medicines list for a patient, as the charge screens do.
template <class F>
std::function<void()> listFor(const char* number) {
    return [number] {
        F::instance().IDNum = QString::fromLatin1(number);
        ui::ShowModal(F::instance());
    };
}

QList<Case> cases() {
    return {
        {"options OK",
         "frmOptions",
         "cmdOK",
         shown<frmOptions>(),
         [](ui::Form& f) {
             setBox(f, "txtRefreshRate", QStringLiteral("7"));
             setBox(f, "txtSCDiscount", QStringLiteral("20"));
         },
         {},
         nullptr,
         true,
         [](db::Connection&) {
             QCOMPARE(gRefreshRate, qint16(7));
             PharmacyOptions o;
             o.Load();
             QCOMPARE(o.RefreshRate(), qint16(7));
         }},
        {"shift OK",
         "frmShift",
         "cmdOK",
         [] {
             gFirstActivate = true;
             frmShift::instance().Shift = 0;
             ui::ShowModal(frmShift::instance());
         },
         {},
         {},
         nullptr,
         true,
         [](db::Connection&) { QCOMPARE(frmShift::instance().Shift, qint16(1)); }},
        {"discount percentages SAVE",
         "frmBuildDiscount",
         "cmdSave",
         shown<frmBuildDiscount>(),
         [](ui::Form& f) {
             setBox(f, "txtCash", QStringLiteral("5"));
             setBox(f, "txtEmployee", QStringLiteral("10"));
             setBox(f, "txtSC", QStringLiteral("20"));
             setBox(f, "txtVAT", QStringLiteral("12"));
         },
         {QStringLiteral("Data successfully saved.")},
         nullptr,
         true,
         [](db::Connection& c) {
             QCOMPARE(c.scalar(QStringLiteral("SELECT SeniorCitizen FROM Inventory.tbPharmaDiscountType"))
                          .toDouble(),
                      20.0);
         }},
        {"user settings Save",
         "frmUserSetting",
         "cmdSave",
         shown<frmUserSetting>(),
         [](ui::Form& f) { click(f, QStringLiteral("chkSelectAll")); },
         {QStringLiteral("Data successfully saved!")},
         nullptr,
         false,
         [](db::Connection& c) {
             QCOMPARE(c.scalar(QStringLiteral("SELECT canViewReport FROM Inventory.tbPharmaUserSettings "
                                              "WHERE EmployeeID = '1001'"))
                          .toInt(),
                      1);
         }},
        {"user settings Close",
         "frmUserSetting",
         "cmdClose",
         shown<frmUserSetting>(),
         {},
         {},
         nullptr,
         true,
         {}},
        {"in-patient list Exit",
         "frmListPosted",
         "cmdClose",
         listFor<frmListPosted>("26000101"),
         {},
         {},
         nullptr,
         true,
         {}},
        {"in-patient list Print Drug Profile",
         "frmListPosted",
         "cmdDrugProfile",
         listFor<frmListPosted>("26000101"),
         {},
         {},
         "frmView",
         false,
         {}},
        {"out-patient list Print List",
         "frmListPostedOP",
         "cdmPrintPosted",
         listFor<frmListPostedOP>("26000201B"),
         {},
         {},
         "frmView",
         false,
         {}},
        {"out-patient list Exit",
         "frmListPostedOP",
         "cmdClose",
         listFor<frmListPostedOP>("26000201B"),
         {},
         {},
         nullptr,
         true,
         {}},
    };
}

}  // namespace

class TestButtonKeys : public DbTestCase {
    Q_OBJECT

    void prepare() override {
        postedfixture::load(c());
        accessfixture::addEmployee(tdb->owner(), QStringLiteral("1001"), QStringLiteral("15"),
                                   QStringLiteral("PHARMA"), QStringLiteral("Maria L. Santos"), QString(),
                                   QString());
    }

private Q_SLOTS:
    void enterPressesTheFocusedButton_data() {
        QTest::addColumn<int>("index");
        const QList<Case> all = cases();
        for (int i = 0; i < all.size(); ++i) QTest::newRow(all[i].name) << i;
    }

    void enterPressesTheFocusedButton() {
        QFETCH(int, index);
        const Case k = cases().at(index);
        postedfixture::startSession(c());
        QTemporaryDir folder;
        qputenv("PHARMACY_SETTINGS", folder.filePath(QStringLiteral("pharmacy.ini")).toLocal8Bit());

        Messages messages;
        for (const QString& m : k.messages) messages.expect(m, ui::vbOK);
        Modals modals;
        bool openAfterwards = false;
        modals.on(QString::fromLatin1(k.window), [&](ui::Form& f) {
            if (k.before) k.before(f);
            auto* button = f.control<QPushButton>(QString::fromLatin1(k.button));
            QVERIFY(button);
            // Reached with the keyboard: the button has the focus, not the
            // default-button role that would take Enter anyway.
            QVERIFY(!button->isDefault());
            pressKey(f, QString::fromLatin1(k.button), Qt::Key_Return);
            openAfterwards = f.isLoaded();
            if (f.isLoaded()) f.Unload();
        });
        if (k.opens)
            modals.on(QString::fromLatin1(k.opens),
                      [](ui::Form& f) { pressKey(f, QStringLiteral("CRViewer1"), Qt::Key_Return); });
        k.open();
        VERIFY_MODALS(modals);
        VERIFY_MESSAGES(messages);
        QCOMPARE(openAfterwards, !k.closes);
        if (k.opens) QCOMPARE(modals.shown().count(QString::fromLatin1(k.opens)), 1);
        if (k.check) k.check(c());
        qunsetenv("PHARMACY_SETTINGS");
    }
};

PHARMACY_TEST_MAIN(TestButtonKeys)
#include "tst_buttonkeys.moc"
