#pragma once

// What the tours of the demo hospital share: the program started on the
// demo of a set-up as the start-up starts it, the main window, and hands on
// the dispensing screens (the two request screens and the take-home
// screen), which all fill their lines in one entry grid.

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "app/Program.h"
#include "core/frmLogOff.h"
#include "core/mdlMain.h"
#include "core/mdlMainSettings.h"
#include "hospitaldb/demo/Demo.h"
#include "mainwindow/frmPharma.h"
#include "core/mdlMainStartup.h"
#include "platform/libraries/CashDay.h"
#include "platform/libraries/CashReceipt.h"
#include "platform/libraries/CashSeries.h"
#include "platform/libraries/DrugPicker.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/support/DbTestCase.h"
#include "tests/support/KeyHands.h"
#include "tests/support/Libraries.h"
#include "tests/support/Printouts.h"
#include "tests/support/TestSupport.h"

namespace tour {

using testsupport::press;
using testsupport::settle;

// The set-up a case runs in: its data tag starts with the set-up's name
// ("qj-barcode: ...").
inline QString setupOfCase() {
    const QString tag = QString::fromLatin1(QTest::currentDataTag());
    return tag.section(QLatin1Char(':'), 0, 0);
}

// The session as the program's start-up leaves it: the hospital's settings
// read, the libraries connected (the drug list by generic where the
// hospital works so), every screen registered, the client's report folder a
// copy of the program's (the take-home prescription writes the doctor's
// signature beside its report).
inline void startProgram(db::Connection& c, const QTemporaryDir& clientReports) {
    using namespace mdlMain;
    if (!LoadHospitalInfo()) QFAIL("the hospital's settings were not read");
    LoadDiscountTypes();
    LoadPharmaSettings();
    testsupport::connectLibraries(c);
    gListDrugs = std::make_unique<DrugPicker>(gByGeneric ? DrugPicker::Mode::ByGeneric : DrugPicker::Mode::ByBrand);
    gCashDate = std::make_unique<CashDay>();
    gCashInvoice = std::make_unique<CashReceipt>();
    gCashNumbers = std::make_unique<CashSeries>();
    if (!InitComponents()) QFAIL("the libraries did not connect");
    registerAllScreens();
    frmLogOff::instance().Entered = true;
    const QDir from(gReportPath + QLatin1Char('/') + gClientName);
    for (const QString& f : from.entryList(QDir::Files))
        QFile::copy(from.filePath(f), QDir(clientReports.path()).filePath(f));
    gClientReportPath = clientReports.path();
}

inline frmPharma& openMainWindow() {
    mdlMain::gFirstActivate = true;
    return mainwindowfixture::openMainWindow();
}

inline void closeMainWindow(frmPharma* w) {
    delete w;
    mdlMain::gMainWindow = nullptr;
}

// The node's path as the tree shows it ("Take-Home-Meds > Out-Patient >
// Current"), below the root.
inline QString nodePath(QTreeWidgetItem* item) {
    QStringList parts;
    for (; item && item->parent(); item = item->parent()) parts.prepend(item->text(0));
    return parts.join(QStringLiteral(" > "));
}

// Every text the window shows in its labels and boxes.
inline QString shownTexts(QWidget* window) {
    QStringList out;
    for (QLabel* l : window->findChildren<QLabel*>()) out << l->text();
    for (QLineEdit* e : window->findChildren<QLineEdit*>()) out << e->text();
    return out.join(QLatin1Char('\n'));
}

// ---- The entry grid of a dispensing screen.

inline ui::FlexGrid* grid(QWidget* window) {
    return window->findChild<ui::FlexGrid*>(QStringLiteral("flexMSEntry"));
}
inline QLineEdit* editor(QWidget* window) {
    return window->findChild<QLineEdit*>(QStringLiteral("txtEntry"));
}
inline QPushButton* button(QWidget* window, const QString& name) {
    return window->findChild<QPushButton*>(name);
}

// The hands' first look at the screen a case opened: keys and the
// activation go to it from now on.  Its entry grid.
inline ui::FlexGrid* lookAt(ui::Form& form) {
    testsupport::screenWindow = form.window();
    settle();
    return grid(form.window());
}

// The grid's line that stands for `key` (a request number, else an item
// code) in any of its cells; 0 when none does.
inline int lineOf(ui::FlexGrid* g, const QString& key) {
    for (int r = 1; r < g->Rows(); ++r)
        for (int col = 0; col < g->Cols(); ++col)
            if (g->TextMatrix(r, col).trimmed() == key) return r;
    return 0;
}

// The scan's tick: the grid's last column ("1" accepted).
inline QString tick(ui::FlexGrid* g, int row) {
    return g->TextMatrix(row, g->Cols() - 1);
}

// Puts the grid's editor over (row, col), as the pharmacist reaches it.
inline void editAt(QWidget* window, int row, int col) {
    ui::FlexGrid* g = grid(window);
    g->setFocus();
    settle();
    g->setRow(row);
    g->setCol(col);
    settle();
}

// A click on the cell, which opens the editor over it.
inline void clickCell(QWidget* window, int row, int col) {
    ui::FlexGrid* g = grid(window);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(row - 1, col)).center());
    settle();
}

// Types (or scans) `text` into the editor and presses Enter.
inline void typeAndEnter(QWidget* window, const QString& text) {
    QLineEdit* e = editor(window);
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, text);
    settle();
    press(Qt::Key_Return);
}

// A senior citizen's request screen opens with the discount percentage to
// be confirmed: Enter in its box, as the pharmacist confirms it.  False on
// any other screen.
inline bool confirmSeniorPercentage(QWidget* window) {
    auto* senior = window->findChild<QCheckBox*>(QStringLiteral("chkSenior"));
    auto* box = window->findChild<QLineEdit*>(QStringLiteral("txtDiscount"));
    if (!senior || !box || !senior->isChecked() || !box->isEnabled()) return false;
    box->setFocus();
    settle();
    press(Qt::Key_Return);
    return true;
}

inline void clickButton(QWidget* window, const QString& name) {
    QPushButton* b = button(window, name);
    if (!b) {
        qWarning("no button %s", qPrintable(name));
        return;
    }
    b->click();
    settle();
}

// In a pick list (the drug list), chooses the row whose code is `code`;
// false (the list left open) when it has none.
inline bool pickFromList(ui::Form& list, const QString& code) {
    auto* table = list.window()->findChild<QTableWidget*>();
    if (table)
        for (int r = 0; r < table->rowCount(); ++r)
            if (table->item(r, 0) && table->item(r, 0)->text().trimmed() == code) {
                table->setCurrentCell(r, 0);
                testsupport::click(list, QStringLiteral("cmdOK"));
                return true;
            }
    return false;
}

// ---- The database.

inline QString text(db::Connection& c, const QString& sql, const db::Params& params = {}) {
    return c.scalar(sql, params).toString().trimmed();
}

// A request's state in its table: "" while it waits, else its mark.
inline QString requestStatus(db::Connection& c, const QString& table, const QString& request) {
    return text(c, QStringLiteral("SELECT COALESCE(RecordStatus, '') FROM %1 WHERE RequestNum = ?").arg(table),
                {request});
}

// What the stock card holds of a request: "ITEM quantity" per line posted.
inline QStringList postedFor(db::Connection& c, const QString& patient, const QString& request) {
    QStringList out;
    db::Recordset rs = c.query(
        QStringLiteral("SELECT ItemID, Quantity FROM Inventory.tbInvStockcard WHERE IdNum = ? AND RequestNum = ? "
                       "ORDER BY ItemID"),
        {patient, request});
    for (; !rs.eof(); rs.moveNext())
        out << rs.text(QStringLiteral("ItemID")).trimmed() + QLatin1Char(' ') +
                   QString::number(rs.number(QStringLiteral("Quantity")));
    return out;
}

// A tour's cases: each on the demo hospital of its set-up, the program
// started on it, nothing printed yet, no hands left over from the case
// before.
class TourCase : public testsupport::DbTestCase {
protected:
    QTemporaryDir clientReports;

    void prepare() override { tdb->loadDemo(1, setupOfCase()); }
    void started() override {
        startProgram(c(), clientReports);
        QDir spool(tdb->spoolFolder());
        for (const QString& f : testsupport::spooledPdfs(tdb->spoolFolder())) spool.remove(f);
    }
    void finishing() override {
        ui::setModalHandler({});
        ui::setMsgBoxHandler({});
    }
};

inline QString barcodeOf(db::Connection& c, const QString& item) {
    return text(c, QStringLiteral("SELECT COALESCE(Barcode, '') FROM Inventory.tbInvMaster WHERE ItemID = ?"), {item});
}

}  // namespace tour
