/*
 * Lists one day's credit memo lines of a chosen kind and lets the pharmacist confirm a memo or
 * print the list. Each refresh goes through cmdSearch_Click, which turns the date box, the option
 * and the search text into a query and fills the grid. Confirming takes its memo from the grid's
 * current row, checks that line, asks, writes, opens report 57 and refreshes. News that another
 * workstation confirmed first travels from Confirm_ReturnMeds to its caller in overtaken_. The
 * list's printout gets its kind and title through a callback the constructor sets in frmView.
 */
#include "mainwindow/frmListPharmaCommunication.h"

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

// Quantities and money stand to the right, the money in two decimals.
const QString kListFormat = QStringLiteral(
    "<Adm #     |<Patients               |<ChargeSlip |<CreditMemo|<Code  |<Description               "
    "|>Issued|>Returned|>Amount  |<Status|<Returned Date|<ReturnedBy|<ConfirmedDate|<Confirmed By");
// One form per column, counted from 0: eight empty ones, then the money form at index 8, which is
// Amount in kListFormat. If Amount moves there, it has to move here too.
const QStringList kListForms{{}, {}, {}, {}, {}, {}, {}, {}, ui::kMoneyForm.toString()};
// The cells a confirmation reads of the current line.
constexpr int kCreditMemoColumn = 3;
// Positions in kListFormat, counted from 0: CreditMemo is 3, Code 4, Description 5. Confirming
// reads cells by these numbers, so they must follow any change of column order.
constexpr int kItemColumn = 4;
constexpr int kDescriptionColumn = 5;

void report(const AppError& e, const char* procedure) {
    ui::ReportError(e.source().isEmpty() ? e.withSource(QStringLiteral("frmListPharmaCommunication.") +
                                                        QLatin1String(procedure))
                                         : e);
}

}  // namespace

frmListPharmaCommunication::frmListPharmaCommunication() {
    // Report 56 prints the kind and title this list set last, whether or
    // not the list is open.
    frmView::CreditMemoListReport = [this] { return std::pair<QString, QString>(ReportType, ReportTitle); };
}

frmListPharmaCommunication::~frmListPharmaCommunication() {
    // The callback captures this object, so it must not stay behind when the object goes.
    frmView::CreditMemoListReport = nullptr;
}

void frmListPharmaCommunication::createControls(QWidget* w) {
    w->setWindowTitle(QStringLiteral("List Credit Memo Communication"));
    w->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    w->setFixedSize(ui::twips(14400), ui::twips(7800));

    dtDate = ui::makeDateBox(w, QStringLiteral("dtDate"), 120, 180, 1800, 360);

    auto* kinds = ui::makeControl<QGroupBox>(w, QStringLiteral("fraKind"), 2100, 60, 4320, 540);
    optUnRet = ui::makeControl<QRadioButton>(kinds, QStringLiteral("optUnRet"), 120, 180, 1500, 300);
    optUnRet->setText(QStringLiteral("UnConfirmed"));
    optRet = ui::makeControl<QRadioButton>(kinds, QStringLiteral("optRet"), 1680, 180, 1320, 300);
    optRet->setText(QStringLiteral("Confirmed"));
    optAll = ui::makeControl<QRadioButton>(kinds, QStringLiteral("optAll"), 3120, 180, 1080, 300);
    optAll->setText(QStringLiteral("ALL"));
    // The options are connected to clicked, which setChecked does not emit, so choosing the
    // default starts no search while the window is being built.
    optUnRet->setChecked(true);

    auto* searchLabel = ui::makeControl<QLabel>(w, QStringLiteral("lblSearch"), 6660, 210, 720, 300);
    searchLabel->setText(QStringLiteral("Search"));
    txtSearch = ui::makeControl<QLineEdit>(w, QStringLiteral("txtSearch"), 7380, 180, 3000, 360);
    searchLabel->setBuddy(txtSearch);
    cmdSearch = ui::makeControl<QPushButton>(w, QStringLiteral("cmdSearch"), 10440, 165, 480, 390);
    cmdSearch->setText(QStringLiteral("..."));

    gdList = ui::makeControl<ui::FlexGrid>(w, QStringLiteral("gdList"), 120, 720, 14160, 6240);
    gdList->setFixedCols(0);

    cmdConfirm = ui::makeControl<QPushButton>(w, QStringLiteral("cmdConfirm"), 9960, 7140, 1335, 480);
    cmdConfirm->setText(QStringLiteral("&Confirm"));
    cmdPrint = ui::makeControl<QPushButton>(w, QStringLiteral("cmdPrint"), 11415, 7140, 1335, 480);
    cmdPrint->setText(QStringLiteral("&Print List"));
    cmdExit = ui::makeControl<QPushButton>(w, QStringLiteral("cmdExit"), 12870, 7140, 1335, 480);
    cmdExit->setText(QStringLiteral("Exit"));
    for (QPushButton* b : {cmdSearch, cmdConfirm, cmdPrint, cmdExit}) b->setAutoDefault(false);

    QObject::connect(cmdSearch, &QPushButton::clicked, w, [this] { cmdSearch_Click(); });
    for (QRadioButton* option : {optUnRet, optRet, optAll})
        QObject::connect(option, &QRadioButton::clicked, w, [this] { cmdSearch_Click(); });
    controlevents::onKeyDown(txtSearch, [this](QKeyEvent* e) {
        if (!controlevents::isEnter(e)) return false;
        cmdSearch_Click();
        return true;
    });
    QObject::connect(gdList, &ui::FlexGrid::DblClick, w, [this] { cmdConfirm_Click(); });
    QObject::connect(cmdConfirm, &QPushButton::clicked, w, [this] { cmdConfirm_Click(); });
    QObject::connect(cmdPrint, &QPushButton::clicked, w, [this] { cmdPrint_Click(); });
    QObject::connect(cmdExit, &QPushButton::clicked, w, [this] { Unload(); });
}

void frmListPharmaCommunication::controlsDestroyed() {
    dtDate = nullptr;
    optUnRet = optRet = optAll = nullptr;
    txtSearch = nullptr;
    cmdSearch = cmdConfirm = cmdPrint = cmdExit = nullptr;
    gdList = nullptr;
}

void frmListPharmaCommunication::Form_Load() {
    // Takes the day from the server, so the workstation's clock has no say. The search itself
    // waits for Form_Activate.
    dtDate->setDate(Db().serverNow().date());
}

// Searches on activation, when Form_Load has already set the day the query needs.
void frmListPharmaCommunication::Form_Activate() {
    cmdSearch_Click();
}

int frmListPharmaCommunication::listKind() const {
    if (optUnRet->isChecked()) return mainwindow::UnconfirmedMemos;
    if (optRet->isChecked()) return mainwindow::ConfirmedMemos;
    return mainwindow::AllMemos;
}

QString frmListPharmaCommunication::listedDay() const {
    // Month first with leading zeros, so 9 March 2026 becomes "03/09/2026", the form
    // CreditMemoLines takes.
    return dtDate->date().toString(QStringLiteral("MM/dd/yyyy"));
}

db::Recordset frmListPharmaCommunication::ShowDetails(int ListKind, const QString& ForDate,
                                                      const QString& SearchText) {
    db::Recordset rs = db::sourced(QStringLiteral("frmListPharmaCommunication.ShowDetails"), [&] {
        return mainwindow::CreditMemoLines(Db(), ListKind, ForDate, SearchText);
    });
    // With no rows, a default Recordset goes back in place of the empty result, and the caller
    // shows that.
    return rs.recordCount() > 0 ? rs : db::Recordset();
}

bool frmListPharmaCommunication::isValid(const QString& CreditMemo, const QString& ItemID) {
    return db::sourced(QStringLiteral("frmListPharmaCommunication.isValid"),
                       [&] { return mainwindow::IsUnconfirmedLine(Db(), CreditMemo, ItemID); });
}

// The item goes unused because a confirmation covers the memo's unconfirmed lines together. False
// has two readings: with overtaken_ set, another workstation was first; without it, the save
// failed in some other way.
bool frmListPharmaCommunication::Confirm_ReturnMeds(const QString& CreditMemo, const QString&) {
    try {
        mainwindow::ConfirmCreditMemo(Db(), CreditMemo, gUser->EmployeeCode());
        return true;
    } catch (const AppError& e) {
        // Confirmed at another workstation first: the screen says what was
        // done instead of its plain refusal.
        if (e.number() == dbErrWorkTaken) overtaken_ = e;
        return false;
    }
}

void frmListPharmaCommunication::cmdSearch_Click() {
    db::Recordset rs;
    try {
        ui::Hourglass hourglass;
        rs = ShowDetails(listKind(), listedDay(), txtSearch->text());
    } catch (const AppError& e) {
        // The list stays as it was.
        report(e, "cmdSearch_Click");
        return;
    }
    ui::ShowList(*gdList, rs, kListFormat, kListForms);
}

void frmListPharmaCommunication::cmdConfirm_Click() {
    const int row = gdList->Row();
    // Gives an empty text for a column the grid does not have, as may be the case before a list
    // has been shown.
    auto cell = [&](int col) { return col < gdList->Cols() ? gdList->TextMatrix(row, col) : QString(); };
    const QString memo = cell(kCreditMemoColumn);
    const QString item = cell(kItemColumn);
    const QString description = cell(kDescriptionColumn);
    try {
        // Checks the chosen line before asking. The write still makes its own check, since another
        // workstation can confirm the memo while the question is open.
        if (!isValid(memo, item)) {
            ui::MsgBox(mainwindow::AlreadyConfirmedMessage(memo, item, description), ui::vbInformation,
                       QStringLiteral("Message"));
            return;
        }
    } catch (const AppError& e) {
        report(e, "cmdConfirm_Click");
        return;
    }
    if (ui::MsgBox(QStringLiteral("Are you sure you want to confirm this transaction?"),
                   ui::vbYesNo + ui::vbQuestion, QStringLiteral("Message")) == ui::vbNo)
        return;
    // Drops what an earlier attempt left; otherwise a plain failure now would be reported as that
    // old one.
    overtaken_.reset();
    if (!Confirm_ReturnMeds(memo, item)) {
        if (!overtaken_) {
            ui::MsgBox(QStringLiteral("Can't save."), ui::vbInformation, QStringLiteral("Message"));
            return;
        }
        // The list then shows the memo as confirmed.
        ui::ReportError(*overtaken_);
        // The window may have closed while the message was open, and cmdSearch_Click uses widget
        // pointers that controlsDestroyed sets to null.
        if (isLoaded()) cmdSearch_Click();
        return;
    }
    ui::MsgBox(QStringLiteral("Transaction successfully confirmed."), ui::vbInformation,
               QStringLiteral("MESSAGE"));

    frmView& view = frmView::instance();
    view.WhatReport = 57;
    // The memo just confirmed, from the text copied at the start and not from whatever row is
    // current now.
    view.CreditMemo = memo;
    ShowReportWindow(true);
    // The list shows the memo's new state; the program may have ended at
    // the lock screen while the report was open, with the list unloaded.
    if (isLoaded()) cmdSearch_Click();
}

void frmListPharmaCommunication::cmdPrint_Click() {
    const int kind = listKind();
    // Title and type must be set before the report opens, because the constructor's callback hands
    // them over. With Confirmed chosen, kind is 2 and ReportType becomes "2".
    ReportTitle = mainwindow::CreditMemoListTitle(kind);
    ReportType = QString::number(kind);
    frmView& view = frmView::instance();
    view.WhatReport = 56;
    // The day in the date box, at midnight.
    view.ReportDate = QDateTime(dtDate->date(), QTime(0, 0));
    ShowReportWindow(true);
}
