#include "cards/frmLookup.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include "core/ControlEvents.h"
#include "core/mdlMain.h"
#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "cards/CardRecords.h"
#include "cards/modLookup.h"

namespace {

// The grid's key column and, for cards, the card type's number, which the
// list hides (its name shows before it).
constexpr int kKeyColumn = 1;
constexpr int kCardTypeColumn = 3;
constexpr int kFirstColumnWidth = 4200;  // twips

}  // namespace

void frmLookup::createControls(QWidget* w) {
    w->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    w->setFixedSize(ui::twips(6600), ui::twips(5100));
    KeyPreview = true;

    lblSearch = ui::makeControl<QLabel>(w, QStringLiteral("lblSearch"), 120, 165, 700, 255);
    lblSearch->setText(QStringLiteral("Search"));
    txtSearch = ui::makeControl<QLineEdit>(w, QStringLiteral("txtSearch"), 840, 120, 4860, 315);
    cmdSearch = ui::makeControl<QPushButton>(w, QStringLiteral("cmdSearch"), 5760, 90, 720, 375);
    cmdSearch->setIcon(w->style()->standardIcon(QStyle::SP_FileDialogContentsView));
    cmdSearch->setToolTip(QStringLiteral("Search"));
    grdLookup = ui::makeControl<ui::FlexGrid>(w, QStringLiteral("grdLookup"), 120, 570, 6360, 3780);
    grdLookup->setFixedCols(0);
    grdLookup->setSelectionBehavior(QAbstractItemView::SelectRows);
    cmdSelect = ui::makeControl<QPushButton>(w, QStringLiteral("cmdOptions(1)"), 3660, 4500, 1335, 420);
    cmdSelect->setText(QStringLiteral("&Select"));
    cmdCancel = ui::makeControl<QPushButton>(w, QStringLiteral("cmdOptions(0)"), 5100, 4500, 1335, 420);
    cmdCancel->setText(QStringLiteral("&Cancel"));
    for (QPushButton* b : {cmdSearch, cmdSelect, cmdCancel}) b->setAutoDefault(false);
    // Nothing to select until a search has found rows.
    grdLookup->setEnabled(false);
    cmdSelect->setEnabled(false);

    QWidget::setTabOrder(txtSearch, cmdSearch);
    QWidget::setTabOrder(cmdSearch, grdLookup);
    QWidget::setTabOrder(grdLookup, cmdSelect);
    QWidget::setTabOrder(cmdSelect, cmdCancel);

    controlevents::upperCaseTyping(txtSearch);
    controlevents::onKeyDown(txtSearch, [this](QKeyEvent* e) { return txtSearch_KeyDown(e); });
    controlevents::onKeyDown(grdLookup, [this](QKeyEvent* e) { return grdLookup_KeyDown(e); });
    QObject::connect(cmdSearch, &QPushButton::clicked, w, [this] { cmdSearch_Click(); });
    QObject::connect(cmdSelect, &QPushButton::clicked, w, [this] { cmdSelect_Click(); });
    QObject::connect(cmdCancel, &QPushButton::clicked, w, [this] { cmdCancel_Click(); });
    QObject::connect(grdLookup, &ui::FlexGrid::DblClick, w, [this] { cmdSelect_Click(); });
}

void frmLookup::controlsDestroyed() {
    lblSearch = nullptr;
    txtSearch = nullptr;
    cmdSearch = cmdSelect = cmdCancel = nullptr;
    grdLookup = nullptr;
}

void frmLookup::Form_Load() {
    setCaption(assessment::LookupCaption(LookupType));
    blnExactMatch = false;
    modLookup::gLookupResult.clear();
    rs_ = db::Recordset();
    txtSearch->setText(SearchString);
    Search(SearchString);
}

void frmLookup::Form_Activate() {
    if (txtSearch) txtSearch->setFocus(Qt::OtherFocusReason);
}

bool frmLookup::Search(const QString& text) {
    db::Recordset found;
    try {
        found = assessment::LookupRows(mdlMain::Db(), LookupType, text);
    } catch (const AppError& e) {
        // The list keeps what it showed.
        ui::MsgBox(e.description());
        return false;
    }
    rs_ = found;
    listedFor_ = text;
    const bool any = rs_.recordCount() > 0;
    if (rs_.recordCount() == 1) {
        blnExactMatch = true;
        rs_.moveFirst();
        SearchString = vb::NullText(rs_.field(kKeyColumn));
        if (LookupType == assessment::kLookupCardNumber)
            CardTypeID = vb::NullText(rs_.field(kCardTypeColumn));
    }
    grdLookup->setDataSource(rs_);
    const bool cards = LookupType == assessment::kLookupCardNumber && grdLookup->Cols() > kCardTypeColumn;
    if (cards) grdLookup->setColWidth(kCardTypeColumn, 0);
    fitColumns();
    grdLookup->setEnabled(any);
    cmdSelect->setEnabled(any);
    return any;
}

void frmLookup::fitColumns() {
    if (grdLookup->Cols() == 0) return;
    // The first column (the name) is as wide as the list allows once the
    // others show whole, the card type's name above all; measured in the
    // font the list shows once it is up.
    window()->ensurePolished();
    grdLookup->fitColumnsToContents();
    const int viewPixels = grdLookup->width() - 2 * grdLookup->frameWidth() -
                           grdLookup->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int view = viewPixels * 15;  // twips
    int others = 0;
    for (int c = 1; c < grdLookup->Cols(); ++c) others += grdLookup->ColWidth(c);
    grdLookup->setColWidth(0, qBound(1200, view - others, kFirstColumnWidth));
}

void frmLookup::cmdSearch_Click() {
    if (!txtSearch) return;
    if (Search(txtSearch->text()))
        grdLookup->setFocus(Qt::OtherFocusReason);
    else if (txtSearch)
        txtSearch->setFocus(Qt::OtherFocusReason);
}

void frmLookup::cmdSelect_Click() {
    if (!grdLookup || rs_.recordCount() == 0 || !cmdSelect->isEnabled()) return;
    const int row = grdLookup->Row();
    modLookup::gLookupResult = grdLookup->TextMatrix(row, kKeyColumn);
    if (LookupType == assessment::kLookupCardNumber) CardTypeID = grdLookup->TextMatrix(row, kCardTypeColumn);
    Unload();
}

void frmLookup::cmdCancel_Click() {
    Unload();
}

bool frmLookup::Form_KeyDown(QKeyEvent* event) {
    if (event->key() != Qt::Key_Escape) return false;
    cmdCancel_Click();
    return true;
}

bool frmLookup::txtSearch_KeyDown(QKeyEvent* event) {
    if (controlevents::isEnter(event)) {
        // The list already shows what the box holds: Enter picks its
        // current row instead of searching the same text again.
        if (txtSearch->text() == listedFor_ && rs_.recordCount() > 0)
            cmdSelect_Click();
        else
            cmdSearch_Click();
        return true;
    }
    if (event->key() == Qt::Key_Down) {
        // The list takes the focus and its selection moves on from the row
        // it shows chosen, as Down does in the list itself.
        if (!grdLookup->isEnabled()) return true;
        grdLookup->setFocus(Qt::OtherFocusReason);
        if (grdLookup->Row() + 1 < grdLookup->Rows()) grdLookup->setRow(grdLookup->Row() + 1);
        return true;
    }
    return false;
}

bool frmLookup::grdLookup_KeyDown(QKeyEvent* event) {
    if (controlevents::isEnter(event)) {
        cmdSelect_Click();
        return true;
    }
    if (event->key() == Qt::Key_Backspace) {
        // Takes the last letter off the search without leaving the list.
        const QString trimmed = vb::Trim(txtSearch->text());
        if (!trimmed.isEmpty()) txtSearch->setText(txtSearch->text().left(trimmed.size() - 1));
        return true;
    }
    const QString typed = event->text().toUpper();
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    if (typed.size() == 1 && typed.at(0) >= QLatin1Char('A') && typed.at(0) <= QLatin1Char('Z')) {
        // A letter starts a new search text, to be searched with Enter.
        txtSearch->setFocus(Qt::OtherFocusReason);
        txtSearch->setText(typed);
        txtSearch->setCursorPosition(int(typed.size()));
        return true;
    }
    return false;
}
