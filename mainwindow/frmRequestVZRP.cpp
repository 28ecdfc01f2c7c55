/*
 * Lists the package requests of one day in an upper grid and the items of the current request in a
 * lower one, and lets the pharmacist process that request and see its report. Changes of day or
 * view, a refresh and Enter in the search box all go through one reload, which fills the requests
 * first and then the items of whichever request is current. The charge slip in the current row is
 * the key that ties the grids together and is what processing and the report receive. Database
 * errors are caught here and reported, so they do not leave the event handlers.
 */
#include "mainwindow/frmRequestVZRP.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "core/ControlEvents.h"
#include "core/mdlMain.h"
#include "mainwindow/WorkQueues.h"
#include "platform/base/AppError.h"
#include "platform/libraries/SessionUser.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MsgBox.h"
#include "reports/frmView.h"

using namespace mdlMain;

namespace {

// Bars separate the columns, counted from 0, so ChargeSlip is column 4. Moving or adding a column
// before it means changing kChargeSlipColumn too.
const QString kHeaderFormat = QStringLiteral(
    "<Hosp No.         |<ID No.            |<Patient Name                                    "
    "|<Company                                  |<ChargeSlip               ");
// Quantities and money stand to the right, the money in two decimals.
const QString kDetailFormat = QStringLiteral(
    "   |<Charge Slip         |<Item Code       |<Item Name                                    |>Quantity  "
    "|>Amount                |Status                                  ");
// One form per column of kDetailFormat, by position: the unnamed first column is 0, Quantity is 4
// and Amount is 5, so the sixth entry gives the money form to Amount.
const QStringList kDetailForms{{}, {}, {}, {}, {}, ui::kMoneyForm.toString()};
// The request's key in the header list.
constexpr int kChargeSlipColumn = 4;

}  // namespace

void frmRequestVZRP::createControls(QWidget* w) {
    w->setWindowTitle(QStringLiteral("Package Request Status"));
    w->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    w->setFixedSize(ui::twips(13200), ui::twips(8640));

    dtTransDate = ui::makeDateBox(w, QStringLiteral("dtTransDate"), 120, 300, 1800, 360);

    auto* searchLabel = ui::makeControl<QLabel>(w, QStringLiteral("lblSearchPackage"), 2160, 60, 3600, 300);
    searchLabel->setText(QStringLiteral("Search Package # or  Last Name:"));
    txtSearchPackage =
        ui::makeControl<QLineEdit>(w, QStringLiteral("txtSearchPackage"), 2160, 300, 3600, 360);
    searchLabel->setBuddy(txtSearchPackage);

    auto* viewType = ui::makeControl<QGroupBox>(w, QStringLiteral("fraViewType"), 6000, 0, 3000, 720);
    viewType->setTitle(QStringLiteral("View Type"));
    const char* captions[2] = {"Pendings", "Show all"};
    for (int i = 0; i < 2; ++i) {
        optPending[i] = ui::makeControl<QRadioButton>(viewType, QStringLiteral("optPending(%1)").arg(i),
                                                      120 + 1440 * i, 300, 1320, 300);
        optPending[i]->setText(QLatin1String(captions[i]));
    }
    optPending[0]->setChecked(true);

    auto* header = ui::makeControl<QGroupBox>(w, QStringLiteral("fraHeader"), 120, 840, 12960, 3360);
    header->setTitle(QStringLiteral("Header"));
    grdList = ui::makeControl<ui::FlexGrid>(header, QStringLiteral("grdList"), 120, 300, 12720, 2940);
    auto* details = ui::makeControl<QGroupBox>(w, QStringLiteral("fraDetails"), 120, 4260, 12960, 3540);
    details->setTitle(QStringLiteral("Details"));
    grdDetails = ui::makeControl<ui::FlexGrid>(details, QStringLiteral("grdDetails"), 120, 300, 12720, 3120);

    cmdRefresh = ui::makeControl<QPushButton>(w, QStringLiteral("cmdRefresh"), 9000, 7980, 1275, 480);
    cmdRefresh->setText(QStringLiteral("&Refresh"));
    cmdProcess = ui::makeControl<QPushButton>(w, QStringLiteral("cmdProcess"), 10380, 7980, 1275, 480);
    cmdProcess->setText(QStringLiteral("Process"));
    cmdExit = ui::makeControl<QPushButton>(w, QStringLiteral("cmdExit"), 11760, 7980, 1275, 480);
    cmdExit->setText(QStringLiteral("E&xit"));
    // In a dialog, Enter can press an auto-default button; here Enter in the search box has to
    // mean a reload.
    for (QPushButton* b : {cmdRefresh, cmdProcess, cmdExit}) b->setAutoDefault(false);

    // A new day or a refresh lists the requests again, and the items shown
    // are those of the request now current: a request processed meanwhile
    // leaves both lists.
    QObject::connect(dtTransDate, &QDateEdit::dateChanged, w, [this] { reloadWithDetails(); });
    QObject::connect(cmdRefresh, &QPushButton::clicked, w, [this] { reloadWithDetails(); });
    // The clicked signal comes from the user's choice and not from setChecked, so preselecting the
    // first option queries nothing.
    for (QRadioButton* option : optPending)
        QObject::connect(option, &QRadioButton::clicked, w, [this] { reloadWithDetails(); });
    controlevents::onKeyDown(txtSearchPackage, [this](QKeyEvent* e) {
        if (!controlevents::isEnter(e)) return false;
        reloadWithDetails();
        return true;
    });
    // A click on a request, or the keyboard moving to another of its cells,
    // shows its items.
    auto requestChosen = [this] {
        // While the headers are being filled, reloadWithDetails is still running and loads the
        // items itself once the list is complete.
        if (loadingHeaders_) return;
        reported("grdList_Click", [this] { Load_VZRPRequestDetails(currentChargeSlip()); });
    };
    QObject::connect(grdList, &ui::FlexGrid::Click, w, requestChosen);
    QObject::connect(grdList, &ui::FlexGrid::EnterCell, w, requestChosen);
    QObject::connect(cmdProcess, &QPushButton::clicked, w, [this] { cmdProcess_Click(); });
    QObject::connect(cmdExit, &QPushButton::clicked, w, [this] { Unload(); });
}

void frmRequestVZRP::controlsDestroyed() {
    dtTransDate = nullptr;
    txtSearchPackage = nullptr;
    optPending[0] = optPending[1] = nullptr;
    grdList = grdDetails = nullptr;
    cmdRefresh = cmdProcess = cmdExit = nullptr;
}

// Runs a load under the hourglass and names its source, for example
// "frmRequestVZRP.grdList_Click". The hourglass lives inside the try block, so it is gone before
// the error is shown. Only AppError is caught.
template <class F>
void frmRequestVZRP::reported(const char* procedure, F&& load) {
    try {
        ui::Hourglass hourglass;
        db::sourced(QStringLiteral("frmRequestVZRP.") + QLatin1String(procedure), load);
    } catch (const AppError& e) {
        // The lists stay as they were.
        ui::ReportError(e);
    }
}

void frmRequestVZRP::Form_Load() {
    {
        // Setting the date would emit dateChanged and load the lists once here and again below.
        // The explicit reload is needed because an unchanged date emits nothing.
        const QSignalBlocker quiet(dtTransDate);
        dtTransDate->setDate(Db().serverNow().date());
    }
    reloadWithDetails();
}

// Gives "1" for pending requests and "0" for all; headers and items both pass it, so both grids
// follow the same view.
QString frmRequestVZRP::pendingFlag() const {
    return optPending[0]->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
}

// Gives an empty string when the current row or the key column lies outside the grid, as it may
// with an empty list; callers take that as no request.
QString frmRequestVZRP::currentChargeSlip() const {
    const int row = grdList->Row();
    return row < grdList->Rows() && kChargeSlipColumn < grdList->Cols()
               ? grdList->TextMatrix(row, kChargeSlipColumn)
               : QString();
}

void frmRequestVZRP::Load_VZRPRequest() {
    const db::Recordset rs =
        mainwindow::PackageRequestHeaders(Db(), dtTransDate->date().toString(QStringLiteral("MM/dd/yyyy")),
                                          pendingFlag(), txtSearchPackage->text());
    // Filling the list moves its current cell; that is no choice of the
    // pharmacist's.
    loadingHeaders_ = true;
    ui::ShowList(*grdList, rs, kHeaderFormat);
    loadingHeaders_ = false;
}

void frmRequestVZRP::Load_VZRPRequestDetails(const QString& ChargeSlip) {
    ui::ShowList(*grdDetails, mainwindow::PackageRequestDetails(Db(), ChargeSlip, pendingFlag()),
                 kDetailFormat, kDetailForms);
}

// Without a current request, an empty recordset clears the items of the earlier one but keeps the
// column headings.
void frmRequestVZRP::showCurrentDetails() {
    const QString slip = currentChargeSlip();
    if (!slip.isEmpty())
        Load_VZRPRequestDetails(slip);
    else
        ui::ShowList(*grdDetails, db::Recordset(), kDetailFormat);  // no request, no items
}

// Both loads share one error guard, and the order matters: the items depend on the row that is
// current after the headers are filled. If the header query fails, the items are not asked for.
void frmRequestVZRP::reloadWithDetails() {
    reported("Load_VZRPRequest", [this] {
        Load_VZRPRequest();
        showCurrentDetails();
    });
}

// Returns true only when the processing finished without an AppError; the caller opens the report
// on that result alone. A reload after a failure still returns false.
bool frmRequestVZRP::SavePackage(const QString& ChargeSlip) {
    try {
        ui::Hourglass hourglass;
        db::sourced(QStringLiteral("frmRequestVZRP.SavePackage"),
                    [&] { mainwindow::ProcessPackageRequest(Db(), ChargeSlip, gUser->EmployeeCode()); });
        return true;
    } catch (const AppError& e) {
        ui::ReportError(e);
        // Another workstation processed it first: the lists show it so.
        if (e.number() == dbErrWorkTaken && isLoaded()) reloadWithDetails();
        return false;
    }
}

void frmRequestVZRP::cmdProcess_Click() {
    // The slip is read once, so the request processed and the one reported are the same whatever
    // the grid shows afterwards.
    const QString slip = currentChargeSlip();
    if (!SavePackage(slip)) return;
    frmView& view = frmView::instance();
    // The report's number and slip are set on the shared view before the window is opened.
    view.WhatReport = 72;
    view.Chargeslip = slip;
    ShowReportWindow(true);
}
