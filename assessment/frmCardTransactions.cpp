/*
 * Gathers a card number, a card type and a period, and hands them as text to the shared frmView,
 * which then shows the report. Two look-ups fill the boxes: one swaps the typed number for the
 * found card's code and shows its description, the other fills the type's identifier and name. The
 * control pointers are set when the window is built and nulled when its controls go, so the
 * look-up handlers test them before touching a box.
 */
#include "assessment/frmCardTransactions.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/mdlMain.h"
#include "platform/base/VbValues.h"
#include "cards/clsCardNumber.h"
#include "cards/modLookup.h"
#include "platform/ui/DateBox.h"
#include "reports/frmView.h"

using mdlMain::Db;

namespace {

constexpr qint16 kCardTransactionsReport = 59;

// The report takes its period as text, month first: 5 March is written as 03/05 and the year.
QString dateText(const QDateEdit* picker) {
    return vb::FormatDate(QDateTime(picker->date(), QTime(0, 0)), QStringLiteral("mm/dd/yyyy"));
}

}  // namespace

void frmCardTransactions::createControls(QWidget* w) {
    w->setWindowTitle(QStringLiteral("Card Transactions"));
    // CustomizeWindowHint drops the default title-bar buttons, so just the title and the close
    // button named here appear.
    w->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    w->setFixedSize(ui::twips(6900), ui::twips(2940));

    // Positions are in twips. Labels stand 45 twips lower than the box beside them (165 against
    // 120) so that the texts line up.
    auto label = [w](const QString& name, const QString& text, int left, int top, int width) {
        auto* l = ui::makeControl<QLabel>(w, name, left, top, width, 255);
        l->setText(text);
        return l;
    };
    auto box = [w](const QString& name, int left, int top, int width) {
        return ui::makeControl<QLineEdit>(w, name, left, top, width, 315);
    };
    auto dots = [w](const QString& name, int left, int top) {
        auto* b = ui::makeControl<QPushButton>(w, name, left, top, 345, 315);
        b->setText(QStringLiteral("..."));
        // Keeps Enter in a text box from pressing this button, as it can with an auto-default
        // button in a dialog.
        b->setAutoDefault(false);
        return b;
    };
    label(QStringLiteral("lblCardNumber"), QStringLiteral("Card # : "), 120, 165, 1100);
    txtKofnaCard = box(QStringLiteral("txtKofnaCard"), 1260, 120, 1800);
    cmdSearchCard = dots(QStringLiteral("cmdSearchCard"), 3090, 120);
    txtCardHolder = box(QStringLiteral("txtCardHolder"), 3480, 120, 3300);
    txtCardHolder->setReadOnly(true);
    label(QStringLiteral("lblCardType"), QStringLiteral("Card Type:"), 120, 555, 1100);
    txtCardTypeID = box(QStringLiteral("txtCardTypeID"), 1260, 510, 1800);
    cmdSearchCardType = dots(QStringLiteral("cmdSearchCardType"), 3090, 510);
    txtCardType = box(QStringLiteral("txtCardType"), 3480, 510, 3300);
    txtCardType->setReadOnly(true);

    auto picker = [w](const QString& name, int left) {
        return ui::makeDateBox(w, name, left, 1260, 1800, 315);
    };
    dpStartDate = picker(QStringLiteral("dpStartDate"), 1260);
    // The buddy makes the label's Alt+S move the focus to the date box.
    label(QStringLiteral("lblStartDate"), QStringLiteral("&Starting Date"), 1260, 990, 1800)
        ->setBuddy(dpStartDate);
    dpEndDate = picker(QStringLiteral("dpEndDate"), 3480);
    label(QStringLiteral("lblEndDate"), QStringLiteral("&Ending Date"), 3480, 990, 1800)->setBuddy(dpEndDate);

    cmdGenerate = ui::makeControl<QPushButton>(w, QStringLiteral("cmdGenerate"), 3480, 2160, 1800, 480);
    cmdGenerate->setText(QStringLiteral("&Generate Report"));
    cmdClose = ui::makeControl<QPushButton>(w, QStringLiteral("cmdClose"), 5400, 2160, 1380, 480);
    cmdClose->setText(QStringLiteral("&Close"));
    for (QPushButton* b : {cmdGenerate, cmdClose}) b->setAutoDefault(false);

    // The window is the context object, so these connections end with it although the form object
    // may live on.
    QObject::connect(cmdSearchCard, &QPushButton::clicked, w, [this] { cmdSearchCard_Click(); });
    QObject::connect(cmdSearchCardType, &QPushButton::clicked, w, [this] { cmdSearchCardType_Click(); });
    QObject::connect(cmdGenerate, &QPushButton::clicked, w, [this] { cmdGenerate_Click(); });
    QObject::connect(cmdClose, &QPushButton::clicked, w, [this] { cmdClose_Click(); });
}

// Null pointers are how cmdSearchCard_Click and cmdSearchCardType_Click learn that the window has
// gone.
void frmCardTransactions::controlsDestroyed() {
    txtKofnaCard = txtCardHolder = txtCardTypeID = txtCardType = nullptr;
    cmdSearchCard = cmdSearchCardType = cmdGenerate = cmdClose = nullptr;
    dpStartDate = dpEndDate = nullptr;
}

void frmCardTransactions::Form_Load() {
    // The server's clock is read once for both boxes, so the opening period is a single day and
    // does not depend on the workstation's date.
    const QDate today = Db().serverNow().date();
    dpStartDate->setDate(today);
    dpEndDate->setDate(today);
    for (QLineEdit* e : {txtKofnaCard, txtCardHolder, txtCardTypeID, txtCardType}) e->clear();
}

void frmCardTransactions::cmdSearchCard_Click() {
    clsCardNumber card;
    card.ActiveConnection = &Db();
    // The box is tested after the search returns, since the window may have been closed meanwhile.
    // A search without a result leaves both boxes as they were.
    if (!card.SearchCardType(vb::Trim(txtKofnaCard->text())) || !txtKofnaCard) return;
    txtKofnaCard->setText(card.Code);
    txtCardHolder->setText(card.Description);
}

void frmCardTransactions::cmdSearchCardType_Click() {
    if (txtCardTypeID) modLookup::LookUpCardType(txtCardTypeID, txtCardType);
}

void frmCardTransactions::cmdGenerate_Click() {
    // frmView is a shared instance, so each criterion is set anew before the window is shown;
    // otherwise a value from an earlier report would remain. Empty boxes go over as empty text.
    frmView& view = frmView::instance();
    view.WhatReport = kCardTransactionsReport;
    view.StartDate = dateText(dpStartDate);
    view.EndDate = dateText(dpEndDate);
    view.CardNum = vb::Trim(txtKofnaCard->text());
    view.CardTypeID = vb::Trim(txtCardTypeID->text());
    ShowReportWindow(true);
}

void frmCardTransactions::cmdClose_Click() {
    Unload();
}
