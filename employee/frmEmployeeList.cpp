/*
 * Runs the employee search dialog: a change of the search text queries a stored procedure and
 * refills the grid, and Register and OK act on the grid's current row. Form_Load clears the
 * answers an opener reads, CompanyID and Registered, then starts the first search. OK hands back
 * the row's account; Register checks that account and then has gEmployeeReg save a visit. The
 * control pointers are null once the window is gone, so code that reaches the grid tests for that
 * first.
 */
#include "employee/frmEmployeeList.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/mdlMain.h"
#include "core/mdlMainProcs.h"
#include "employee/clsEmployeeReg.h"
#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/db/Connection.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MsgBox.h"
#include "records/SearchListKeys.h"

using namespace mdlMain;

namespace {

// The column order matters beyond the headings: cell(0) is read as the hospital number and cell(4)
// as the account, so a column put before either shifts those indexes.
const QString kFormat = QStringLiteral(
    "<HospNum    |<LastName                |<FirstName                 |MiddleName|<Account # ");
const QString kNotAdvancesAccount =
    QStringLiteral("Account Not Valid, Employee doesnt have Advances Account");
// The class of the employees' advances accounts, and the class a
// registered visit is written with.
const QString kAdvancesClass = QStringLiteral("S");
const QString kVisitClass = QStringLiteral("C");

}  // namespace

void frmEmployeeList::createControls(QWidget* w) {
    setCaption(QStringLiteral("Employee List"));
    w->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    w->setFixedSize(ui::twips(8400), ui::twips(5700));

    auto* label = ui::makeControl<QLabel>(w, QStringLiteral("Label1"), 120, 180, 700, 255);
    label->setText(QStringLiteral("&Search"));
    txtSearch = ui::makeControl<QLineEdit>(w, QStringLiteral("txtSearch"), 840, 120, 4200, 315);
    label->setBuddy(txtSearch);
    Frame1 = ui::makeControl<QGroupBox>(w, QStringLiteral("Frame1"), 120, 540, 8160, 4380);
    flexMSHList = ui::makeControl<ui::FlexGrid>(Frame1, QStringLiteral("flexMSHList"), 120, 240, 7920, 4020);
    flexMSHList->setFixedCols(0);
    cmdRegister = ui::makeControl<QPushButton>(w, QStringLiteral("cmdRegister"), 3960, 5040, 1335, 480);
    cmdRegister->setText(QStringLiteral("&Register"));
    cmdOK = ui::makeControl<QPushButton>(w, QStringLiteral("cmdOK"), 5400, 5040, 1335, 480);
    cmdOK->setText(QStringLiteral("&OK"));
    cmdCancel = ui::makeControl<QPushButton>(w, QStringLiteral("cmdCancel"), 6840, 5040, 1335, 480);
    cmdCancel->setText(QStringLiteral("E&xit"));
    // An auto-default button in a dialog can be pressed by Enter typed in another field; with this
    // off, Enter in the search box does not press one.
    for (QPushButton* b : {cmdRegister, cmdOK, cmdCancel}) b->setAutoDefault(false);

    keys_ = new records::SearchListKeys(txtSearch, flexMSHList, [this] { cmdRegister_Click(); });
    // The list follows every keystroke.
    QObject::connect(txtSearch, &QLineEdit::textChanged, w,
                     [this](const QString& text) { LoadEmployee(text); });
    // The window is the context object, so Qt drops these connections with it and no lambda runs
    // for a window already destroyed.
    QObject::connect(cmdRegister, &QPushButton::clicked, w, [this] { cmdRegister_Click(); });
    QObject::connect(cmdOK, &QPushButton::clicked, w, [this] { cmdOK_Click(); });
    QObject::connect(cmdCancel, &QPushButton::clicked, w, [this] { cmdCancel_Click(); });
    QObject::connect(flexMSHList, &ui::FlexGrid::DblClick, w, [this] { cmdRegister_Click(); });
    KeyPreview = true;
}

// Only the pointers are dropped here. LoadEmployee, cell, cmdRegister_Click and Form_KeyDown rely
// on the nulls to do nothing after the window is gone.
void frmEmployeeList::controlsDestroyed() {
    txtSearch = nullptr;
    Frame1 = nullptr;
    flexMSHList = nullptr;
    cmdRegister = cmdOK = cmdCancel = nullptr;
    keys_ = nullptr;
}

void frmEmployeeList::Form_Load() {
    CompanyID.clear();
    Registered = false;
    // Setting a non-empty text fires textChanged, which runs LoadEmployee; calling it here as well
    // would search twice. An empty Search changes nothing in an empty box and sends no signal, so
    // that case loads directly.
    if (Search.isEmpty())
        LoadEmployee(txtSearch->text());
    else
        txtSearch->setText(Search);
}

void frmEmployeeList::LoadEmployee(const QString& search) {
    if (!flexMSHList) return;
    try {
        ui::Hourglass hourglass;
        const db::Recordset rows =
            Db().call(QStringLiteral("Inventory.dbo.Pharma_CompanySearchEmp"), {search});
        flexMSHList->setRedraw(false);
        // Nothing found: the list keeps the employees it showed.
        if (rows.recordCount() > 0) flexMSHList->setDataSource(rows);
        // Set whether or not rows came back, so the headings also stand over a list whose first
        // search found nobody.
        flexMSHList->setFixedCols(0);
        flexMSHList->setFormatString(kFormat);
        flexMSHList->setRedraw(true);
    } catch (const AppError& e) {
        // The error may have come after redraw was switched off; without this the grid would stay
        // frozen.
        if (flexMSHList) flexMSHList->setRedraw(true);
        // A source already named deeper down is kept; this method's name is only filled in where
        // there is none.
        ui::ReportError(e.source().isEmpty() ? e.withSource(QStringLiteral("frmEmployeeList.LoadEmployee"))
                                             : e);
    }
}

// Reads the current row. Gives an empty string when the grid is gone, when only the heading row
// exists, or when the column is past the last: with 4 columns, cell(4) is empty.
QString frmEmployeeList::cell(int col) const {
    if (!flexMSHList || flexMSHList->Rows() < 2 || col >= flexMSHList->Cols()) return QString();
    return flexMSHList->TextMatrix(flexMSHList->Row(), col);
}

void frmEmployeeList::cmdRegister_Click() {
    if (!flexMSHList) return;
    const QString hospitalNumber = cell(0);
    const QString account = cell(4);
    try {
        // An account outside the advances class closes the list with Registered still false.
        if (!gEmployeeReg->isValidAccount(account, kAdvancesClass)) {
            ui::MsgBox(kNotAdvancesAccount, ui::vbInformation, QStringLiteral("MESSAGE"));
            Unload();
            return;
        }
        bool registered = false;
        {
            // The inner block ends the hourglass before the form unloads.
            ui::Hourglass hourglass;
            registered = gEmployeeReg->SaveData(hospitalNumber, account, kVisitClass);
        }
        Registered = registered;
        if (registered) Unload();
    } catch (const AppError& e) {
        // Nothing was registered; the list stays open.
        ui::ReportError(
            e.source().isEmpty() ? e.withSource(QStringLiteral("frmEmployeeList.cmdRegister_Click")) : e);
    }
}

void frmEmployeeList::cmdOK_Click() {
    // Read before Unload, since cell gives an empty string once the grid is gone.
    CompanyID = cell(4);
    Unload();
}

void frmEmployeeList::cmdCancel_Click() {
    Unload();
}

bool frmEmployeeList::Form_KeyDown(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        cmdCancel_Click();
        return true;
    }
    return keys_ && keys_->listKey(event);
}
