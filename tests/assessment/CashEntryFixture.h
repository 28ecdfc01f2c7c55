#pragma once

// What the tests of the assessment screen share: the demo hospital with a
// few items of their own (an inactive one, one out of stock, one with a
// barcode and a fixed price), a logged-on session with the family libraries
// the screen calls, and hands that open the screen and type and click in it
// as a pharmacist does.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "assessment/frmCashEntry.h"
#include "core/mdlMain.h"
#include "platform/libraries/DispenserLookup.h"
#include "platform/libraries/DispenserPicker.h"
#include "platform/libraries/DrugCatalog.h"
#include "platform/libraries/DrugPicker.h"
#include "platform/libraries/PhysicianLookup.h"
#include "platform/libraries/PhysicianPicker.h"
#include "platform/ui/FlexGrid.h"
#include "posting/UpDown.h"
#include "records/Records.h"
#include "tests/support/KeyHands.h"
#include "tests/support/TestSupport.h"

namespace cashentry {

using assessment::AssessmentLine;
using testsupport::Messages;
using testsupport::Modals;

// The hands of every screen test (no screen under test is named here, so
// settle() only lets the posted events run).
using testsupport::focusName;
using testsupport::press;
using testsupport::settle;
using testsupport::type;

// The control of the screen that has (or, once the screen is active again
// after a modal window, gets) the focus.
inline QString screenFocus() {
    QWidget* w = frmCashEntry::instance().window();
    QWidget* f = w ? w->focusWidget() : nullptr;
    return f ? f->objectName() : QStringLiteral("<none>");
}

// The screen active again after a modal window over it, as the window
// system makes it when that window closes.
inline void reactivate() {
    QWidget* w = frmCashEntry::instance().window();
    if (!w) return;
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w)) qWarning("the screen did not become active again");
    settle();
}

inline frmCashEntry& screen() {
    return frmCashEntry::instance();
}

template <class T = QWidget>
T* ctl(const char* name) {
    T* w = screen().control<T>(QString::fromLatin1(name));
    if (!w) qWarning("no control %s", name);
    return w;
}

inline QString text(const char* name) {
    if (auto* e = qobject_cast<QLineEdit*>(ctl(name))) return e->text();
    if (auto* l = qobject_cast<QLabel*>(ctl(name))) return l->text();
    return QString();
}

inline bool checked(const char* name) {
    return ctl<QAbstractButton>(name)->isChecked();
}

inline AssessmentLine& line(int row) {
    return screen().lines().line(row);
}

inline QString cell(int row, int col) {
    return screen().grid().flexMSEntry()->TextMatrix(row, col);
}

// The figures of a line's cells, as the grid shows them.
inline QStringList cells(int row, const QList<int>& cols) {
    QStringList out;
    for (int c : cols) out << cell(row, c);
    return out;
}

// The screen shown and active, as the main window leaves it after opening.
inline frmCashEntry& open() {
    frmCashEntry& f = screen();
    f.isTransNote = false;
    f.Show();
    if (!f.isLoaded()) return f;
    f.window()->activateWindow();
    if (!QTest::qWaitForWindowActive(f.window())) qWarning("the screen did not become active");
    settle();
    return f;
}

// The editor opened over (row, col), as a click on the cell opens it.
inline void editAt(int row, int col) {
    posting::EntryGrid& g = screen().grid();
    g.flexMSEntry()->setFocus();
    settle();
    g.flexMSEntry()->setRow(row);
    g.flexMSEntry()->setCol(col);
    g.flexMSEntry_Click();
    settle();
}

// Types into the editor on (row, col) and presses Enter.
inline void enter(int row, int col, const QString& typed) {
    editAt(row, col);
    QLineEdit* editor = screen().grid().txtEntry();
    editor->selectAll();
    QTest::keyClicks(editor, typed);
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
}

// The family libraries the screen calls, connected to the session.
inline void useLibraries(db::Connection& c, DrugPicker::Mode picker = DrugPicker::Mode::ByBrand) {
    using namespace mdlMain;
    const QString cs = c.connectionString();
    gDrug = std::make_unique<DrugCatalog>();
    QVERIFY(gDrug->InitConnect(cs));
    gListDrugs = std::make_unique<DrugPicker>(picker);
    QVERIFY(gListDrugs->InitConnection(cs));
    gDoctor = std::make_unique<PhysicianLookup>();
    QVERIFY(gDoctor->InitConnection(cs));
    gDoctorList = std::make_unique<PhysicianPicker>();
    QVERIFY(gDoctorList->InitConnection(cs));
    gDispensers = std::make_unique<DispenserLookup>();
    QVERIFY(gDispensers->InitConnection(cs));
    gDispenserList = std::make_unique<DispenserPicker>();
    QVERIFY(gDispenserList->InitConnection(cs));
}

// The demo hospital and the items only these tests use.
inline void loadFixture(testsupport::TestDatabase& tdb) {
    tdb.loadDemo();
    db::Connection& c = tdb.connection();
    const QString master = QStringLiteral(
        "INSERT INTO Inventory.tbInvMaster (ItemID, ItemName, Description, GenericID, Barcode, ClassID, "
        "Status, "
        "IsSeniorDiscounted, isMDRP, MedicareType) VALUES (?, ?, ?, ?, ?, 'A', ?, 0, 0, '1')");
    const QString invent = QStringLiteral(
        "INSERT INTO Inventory.tbInvent (ItemID, LocationID, StockOnHand, SellingPriceIn, SellingPriceOut, "
        "AverageCost, RateA, MarkupIn, MarkupOut, FixedPrice) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const QVariant none;
    c.execute(master, {"900101", "Ranitidine", "150 mg tablet", "7001", none, 1});
    c.execute(invent, {"900101", "20", 500.0, 4.0, 3.5, 2.0, 3.0, 20.0, 10.0, none});
    c.execute(master, {"900102", "Cetirizine", "10 mg tablet", "7002", "4800000900102", 0});
    c.execute(invent, {"900102", "20", 0.0, 6.0, 5.5, 3.0, 4.0, 20.0, 10.0, none});
    c.execute(master, {"900103", "Dextrose 50%", "50 mL vial", "7003", "4800000900103", 0});
    c.execute(invent, {"900103", "20", 80.0, 40.0, 38.0, 20.0, 30.0, 20.0, 10.0, 36.0});
    c.execute(invent, {"900103", "109", 15.0, 42.0, 39.0, 20.0, 30.0, 20.0, 10.0, none});
}

// A test class over the demo hospital and these tests' items, loaded once
// for the class; every case runs in a logged-on session with the family
// libraries.  loaded() adds rows once, after the fixture; starting() runs
// before each case's session starts, started() once it and the libraries
// are up; finishing() after each case, before the shared records are
// released and the session ends.
class DemoCase : public QObject {
    Q_OBJECT
protected:
    std::unique_ptr<testsupport::TestDatabase> tdb;
    std::unique_ptr<testsupport::Session> session;
    db::Connection& c() { return tdb->connection(); }
    virtual void loaded() {}
    virtual void starting() {}
    virtual void started() {}
    virtual void finishing() {}

private Q_SLOTS:
    void initTestCase() {
        tdb = std::make_unique<testsupport::TestDatabase>();
        loadFixture(*tdb);
        loaded();
    }
    void init() {
        starting();
        session = std::make_unique<testsupport::Session>(*tdb);
        useLibraries(c());
        started();
    }
    void cleanup() {
        finishing();
        records::ReleaseSharedRecords();
        session.reset();
    }
    void cleanupTestCase() { tdb.reset(); }
};

}  // namespace cashentry
