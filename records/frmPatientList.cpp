/*
 * Searches by name for registered patients or cash-sale lines, lists the rows in a grid and hands
 * the chosen one back in the form's public fields. The opener sets SearchString and ListOption
 * before loading. Typing, Enter, the Find button and the load itself all lead to search(), which
 * picks the query by ListOption; both queries end in fill(). cmdOK_Click reads the chosen row by
 * column number, so the column order of the queries must stay in step with it. The result counts
 * only when isCancel is false.
 */
#include "records/frmPatientList.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include "core/mdlMain.h"
#include "core/mdlMainProcs.h"
#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/db/Connection.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MsgBox.h"
#include "records/SearchListKeys.h"
#include "records/clsAssessInfo.h"

using namespace mdlMain;

namespace {

// ListOption values. Any other value gets the out-patient caption and goes to the
// registered-patient query as it is.
constexpr qint16 kInPatients = 3;
constexpr qint16 kCashTransactions = 5;

}  // namespace

void frmPatientList::createControls(QWidget* w) {
    w->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    w->setFixedSize(ui::twips(9600), ui::twips(6420));

    Frame1 = new QGroupBox(QStringLiteral("&1. Type first few letters of first name."), w);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    ui::placeTwips(Frame1, 120, 60, 6600, 780);
    txtSearch = new QLineEdit(Frame1);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    ui::placeTwips(txtSearch, 120, 300, 5700, 360);
    cmdSearch = new QPushButton(Frame1);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    cmdSearch->setIcon(w->style()->standardIcon(QStyle::SP_FileDialogContentsView));
    cmdSearch->setToolTip(QStringLiteral("Find Name"));
    // In a dialog Enter can press an auto-default button; in the search box Enter belongs to
    // returnPressed below.
    cmdSearch->setAutoDefault(false);
    ui::placeTwips(cmdSearch, 5900, 270, 540, 420);
    chkAuto = new QCheckBox(QStringLiteral("&Auto search"), w);
    chkAuto->setObjectName(QStringLiteral("chkAuto"));
    ui::placeTwips(chkAuto, 6960, 420, 1800, 300);

    Frame2 = new QGroupBox(QStringLiteral("&2. Select patient then click OK button."), w);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    ui::placeTwips(Frame2, 120, 900, 9360, 4740);
    flexMSHList = new ui::FlexGrid(Frame2);
    flexMSHList->setObjectName(QStringLiteral("flexMSHList"));
    ui::placeTwips(flexMSHList, 120, 300, 9120, 4320);
    flexMSHList->setFixedCols(0);

    cmdOK = new QPushButton(QStringLiteral("&OK"), w);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    ui::placeTwips(cmdOK, 6600, 5760, 1335, 480);
    cmdCancel = new QPushButton(QStringLiteral("E&xit"), w);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setToolTip(QStringLiteral("Close Window"));
    ui::placeTwips(cmdCancel, 8040, 5760, 1335, 480);
    for (QPushButton* b : {cmdOK, cmdCancel}) b->setAutoDefault(false);

    QWidget::setTabOrder(txtSearch, cmdSearch);
    QWidget::setTabOrder(cmdSearch, chkAuto);
    QWidget::setTabOrder(chkAuto, flexMSHList);
    QWidget::setTabOrder(flexMSHList, cmdOK);
    QWidget::setTabOrder(cmdOK, cmdCancel);

    // Receives OK as the action to run; Form_KeyDown passes it the keys the form does not use
    // itself.
    keys_ = new records::SearchListKeys(txtSearch, flexMSHList, [this] { cmdOK_Click(); });
    // This signal also fires when code sets the text, which Form_Load relies on for the first
    // search.
    QObject::connect(txtSearch, &QLineEdit::textChanged, w, [this] {
        if (chkAuto && chkAuto->isChecked()) search();
    });
    QObject::connect(txtSearch, &QLineEdit::returnPressed, w, [this] { search(); });
    QObject::connect(cmdSearch, &QPushButton::clicked, w, [this] { search(); });
    QObject::connect(chkAuto, &QCheckBox::toggled, w, [this](bool on) {
        if (cmdSearch) cmdSearch->setEnabled(!on);
    });
    QObject::connect(cmdOK, &QPushButton::clicked, w, [this] { cmdOK_Click(); });
    QObject::connect(cmdCancel, &QPushButton::clicked, w, [this] { cmdCancel_Click(); });
    QObject::connect(flexMSHList, &ui::FlexGrid::DblClick, w, [this] { cmdOK_Click(); });
    QObject::connect(flexMSHList, &ui::FlexGrid::GotFocus, w,
                     [this] { SetGridFocusColor(*flexMSHList, true); });
    KeyPreview = true;
}

void frmPatientList::controlsDestroyed() {
    Frame1 = Frame2 = nullptr;
    txtSearch = nullptr;
    cmdSearch = cmdOK = cmdCancel = nullptr;
    chkAuto = nullptr;
    flexMSHList = nullptr;
    keys_ = nullptr;
}

void frmPatientList::Form_Load() {
    // Assume no choice from the start; only cmdOK_Click turns this off.
    isCancel = true;
    // Must come before the text is set: the change starts a search only while this box is ticked.
    // Ticking it also disables the Find button through toggled.
    chkAuto->setChecked(true);
    setCaption(ListOption == kInPatients         ? QStringLiteral("PatientList (Registered IN-PATIENT )")
               : ListOption == kCashTransactions ? QStringLiteral("PatientList (Cash Transaction)")
                                                 : QStringLiteral("PatientList (Registered OUT-PATIENT )"));
    // The opener's text starts the search (through the automatic search);
    // an empty one searches at once.
    if (SearchString.isEmpty())
        search();
    else
        txtSearch->setText(SearchString);
    txtSearch->setFocus();
}

void frmPatientList::search() {
    if (!txtSearch) return;
    // An error that already names its source keeps it; only an empty source is filled in here.
    try {
        if (ListOption == kCashTransactions)
            PatientListCashReturn(txtSearch->text());
        else
            PatientList(txtSearch->text(), ListOption);
    } catch (const AppError& e) {
        // The list keeps what it showed.
        ui::ReportError(e.source().isEmpty() ? e.withSource(QStringLiteral("frmPatientList.PatientList"))
                                             : e);
    }
}

// Column 0 of this query is what cmdOK_Click returns as HospNumber. The widths list is longer than
// the five headings, which does no harm as fill stops at the grid's last column.
void frmPatientList::PatientList(const QString& text, qint16 mode) {
    const db::Recordset rows = gAssessInfo->PatientList(mode, 1, text);
    fill(rows, QStringLiteral("<Admission No. |<Hospital No. |<Last Name|<First Name |<Middle Name"), 6,
         {0, 0, 100, 100, 100, 0, 1000});
}

// cmdOK_Click takes the receipt number from column 0, the buyer from 1 and the date from 4.
void frmPatientList::PatientListCashReturn(const QString& text) {
    const db::Recordset rows = gAssessInfo->PatientListCashReturn(text);
    fill(rows, QStringLiteral("<OR #. |<Patient Name |<ItemId |Description  |Trans Date    |TransType"), 7,
         {0, 500, 100, 500, 400, 200});
}

// Shows the rows under the given headings. Each column is the grid's width over the divisor,
// rounded, plus its own extra: a width of 9120 over 7 gives 1303, and an extra of 500 makes that
// column 1803.
void frmPatientList::fill(const db::Recordset& rows, const QString& format, int divisor,
                          const QList<int>& extra) {
    // The two list methods are public and may be called while no window exists.
    if (!flexMSHList) return;
    ui::Hourglass hourglass;
    // Redrawing stays off until the columns have their widths, so the half-built grid is not
    // painted.
    flexMSHList->setRedraw(false);
    if (rows.isOpen()) {
        flexMSHList->setDataSource(rows);
    } else {
        // Nothing found: the headings over one empty row.
        flexMSHList->Clear();
        flexMSHList->setRows(2);
    }
    flexMSHList->setFixedCols(0);
    flexMSHList->setFormatString(format);
    const int w = int(std::lround(double(flexMSHList->Width()) / divisor));
    for (int c = 0; c < extra.size() && c < flexMSHList->Cols(); ++c)
        flexMSHList->setColWidth(c, w + extra[c]);
    SetGridFocusColor(*flexMSHList, true);
    flexMSHList->setRedraw(true);
}

// The single blank row that fill leaves for an empty result fails this test, as its first cell is
// empty.
bool frmPatientList::hasPatientRow() const {
    return flexMSHList && flexMSHList->Rows() > 1 &&
           !vb::Trim(flexMSHList->TextMatrix(flexMSHList->Row(), 0)).isEmpty();
}

// Reached from the button, a double click and the list's keys. The fields are filled before
// Unload, since the grid goes with the window.
void frmPatientList::cmdOK_Click() {
    if (!flexMSHList) return;
    const int row = flexMSHList->Row();
    if (ListOption != kCashTransactions) {
        // An empty list has no patient to hand back: OK waits for one (or
        // for Exit), so the opener never looks up an empty identifier.
        if (!hasPatientRow()) return;
        isCancel = false;
        HospNumber = flexMSHList->TextMatrix(row, 0);
    } else {
        // In this mode OK is accepted even without a sale line; the empty ORNumber then shows that
        // none was picked, while isCancel is still false.
        isCancel = false;
        const QString first = flexMSHList->Rows() > 1 ? flexMSHList->TextMatrix(row, 0) : QString();
        if (!first.isEmpty()) {
            // The cell must read exactly as month, day and four-digit year; other text gives an
            // invalid date rather than an error. The time is set to midnight.
            TransDate =
                QDateTime(QDate::fromString(flexMSHList->TextMatrix(row, 4), QStringLiteral("MM/dd/yyyy")),
                          QTime(0, 0));
            ORNumber = first;
            PatientsName = flexMSHList->TextMatrix(row, 1);
        } else {
            // The date comes from the database server's clock, not from this computer's.
            TransDate = Db().serverNow();
            ORNumber.clear();
        }
    }
    Unload();
}

void frmPatientList::cmdCancel_Click() {
    isCancel = true;
    Unload();
}

void frmPatientList::Form_QueryUnload(bool&, int unloadMode) {
    // Unloads started by OK have another mode and keep their result.
    if (unloadMode == ui::vbFormControlMenu) isCancel = true;
}

bool frmPatientList::Form_KeyDown(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        cmdCancel_Click();
        return true;
    }
    // Escape is taken above and never gets this far. Without a window keys_ is null and the key
    // counts as unused.
    return keys_ && keys_->listKey(event);
}
