/*
 * Lists the patients with transcribed orders in a grid, shows the orders of the row under the
 * cursor, prints one patient's note and hands the chosen row back through the public fields.
 * LoadList fills the grid and loads the remarks of its first row; after that, entering another
 * cell reloads them. The handlers read the current row through cell() by column number, so those
 * numbers must keep matching the headings set in clearList and the column order of the stored
 * procedure's result. Process is enabled only while there are patients, and the other ways into it
 * test that same button.
 */
#include "records/frmTranscription.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <cmath>

#include "core/mdlMain.h"
#include "core/mdlMainProcs.h"
#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/db/Connection.h"
#include "platform/libraries/SessionUser.h"
#include "platform/reports/Report.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"

using namespace mdlMain;

namespace {

// Holds the wait cursor for the lifetime of a scope. The destructor also runs when an exception
// leaves the scope, so each override pushed on Qt's cursor stack is taken off again.
class Hourglass {
public:
    Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Hourglass() { QApplication::restoreOverrideCursor(); }
};

// An error that already names its source keeps it, so the innermost procedure is the one shown;
// only an unnamed error gets the handler's name.
void report(const AppError& e, const char* procedure) {
    ui::ReportError(e.source().isEmpty()
                        ? e.withSource(QStringLiteral("frmTranscription.") + QLatin1String(procedure))
                        : e);
}

}  // namespace

void frmTranscription::createControls(QWidget* w) {
    w->setWindowTitle(QStringLiteral("Transcription Notes"));
    w->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    w->setFixedSize(ui::twips(11400), ui::twips(7200));

    Frame1 = new QGroupBox(QStringLiteral("List of Patients"), w);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    ui::placeTwips(Frame1, 120, 60, 11160, 4380);
    flexMSHList = new ui::FlexGrid(Frame1);
    flexMSHList->setObjectName(QStringLiteral("flexMSHList"));
    flexMSHList->setFixedCols(0);
    ui::placeTwips(flexMSHList, 120, 300, 10920, 3960);
    chkSorted = new QCheckBox(QStringLiteral("&Sorted"), w);
    chkSorted->setObjectName(QStringLiteral("chkSorted"));
    ui::placeTwips(chkSorted, 240, 4500, 1500, 300);

    Frame2 = new QGroupBox(QStringLiteral("Remarks"), w);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    ui::placeTwips(Frame2, 120, 4860, 11160, 1560);
    lblRemarks = new QLabel(Frame2);
    lblRemarks->setObjectName(QStringLiteral("lblRemarks"));
    lblRemarks->setWordWrap(true);
    lblRemarks->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ui::placeTwips(lblRemarks, 120, 300, 10920, 1140);

    auto button = [w](const QString& name, const QString& caption, int left) {
        auto* b = new QPushButton(caption, w);
        b->setObjectName(name);
        // In a QDialog an auto-default button can take Enter while another control has the focus;
        // here Enter on the grid belongs to Form_KeyDown.
        b->setAutoDefault(false);
        ui::placeTwips(b, left, 6540, 1335, 480);
        return b;
    };
    cmdProcess = button(QStringLiteral("cmdProcess"), QStringLiteral("P&rocess"), 7080);
    cmdPrint = button(QStringLiteral("cmdPrint"), QStringLiteral("&Print"), 8500);
    cmdClose = button(QStringLiteral("cmdClose"), QStringLiteral("&Close"), 9920);

    // Listens to clicked, not toggled: the setChecked(true) in Form_Load does not emit clicked, so
    // the list is not loaded a second time from there.
    QObject::connect(chkSorted, &QCheckBox::clicked, w, [this] {
        try {
            LoadList();
        } catch (const AppError& e) {
            report(e, "chkSorted_Click");
        }
    });
    QObject::connect(cmdProcess, &QPushButton::clicked, w, [this] { cmdProcess_Click(); });
    QObject::connect(cmdPrint, &QPushButton::clicked, w, [this] { cmdPrint_Click(); });
    QObject::connect(cmdClose, &QPushButton::clicked, w, [this] { cmdClose_Click(); });
    // With no patients the grid still has one blank row; the test of the button keeps a double
    // click there from handing back an empty patient.
    QObject::connect(flexMSHList, &ui::FlexGrid::DblClick, w, [this] {
        if (cmdProcess && cmdProcess->isEnabled()) cmdProcess_Click();
    });
    QObject::connect(flexMSHList, &ui::FlexGrid::GotFocus, w,
                     [this] { SetGridFocusColor(*flexMSHList, true); });
    QObject::connect(flexMSHList, &ui::FlexGrid::LeaveCell, w,
                     [this] { SetGridFocusColor(*flexMSHList, false); });
    // The remarks follow the cursor. Errors are caught here because an exception must not travel
    // out through Qt's signal delivery.
    QObject::connect(flexMSHList, &ui::FlexGrid::EnterCell, w, [this] {
        SetGridFocusColor(*flexMSHList, true);
        if (cmdProcess && cmdProcess->isEnabled()) {
            try {
                LoadRemarks(cell(1));
            } catch (const AppError& e) {
                report(e, "flexMSHList_EnterCell");
            }
        }
    });
    KeyPreview = true;
}

// The form object keeps its result fields after its widgets are gone. With the pointers null,
// LoadList, LoadRemarks and cell return at their first test instead of touching deleted widgets.
void frmTranscription::controlsDestroyed() {
    Frame1 = Frame2 = nullptr;
    flexMSHList = nullptr;
    chkSorted = nullptr;
    lblRemarks = nullptr;
    cmdProcess = cmdPrint = cmdClose = nullptr;
}

void frmTranscription::Form_Load() {
    // Ticked before LoadList, which reads the box to choose the order.
    chkSorted->setChecked(true);
    // Only IDNum is reset, so the opener must test it before using the other fields, which can
    // still hold an earlier choice.
    IDNum.clear();
    try {
        LoadList();
    } catch (const AppError& e) {
        report(e, "Form_Load");
    }
}

// Reads a trimmed cell of the current row, counting columns from 0. Empty can mean that the grid
// is gone, that only the heading row exists, that the column lies beyond the last one, or that the
// cell is blank.
QString frmTranscription::cell(int column) const {
    if (!flexMSHList || flexMSHList->Rows() < 2 || column >= flexMSHList->Cols()) return QString();
    return vb::Trim(flexMSHList->TextMatrix(flexMSHList->Row(), column));
}

// Resets the grid to its headings and one blank row. There are nine columns but eight captions:
// column 8 has no caption and no width, yet cmdProcess_Click reads it for Address. Column 5,
// StationID, is hidden by a zero width too.
void frmTranscription::clearList() {
    flexMSHList->Clear();
    flexMSHList->setCols(9);
    flexMSHList->setRows(2);
    flexMSHList->setFormatString(QStringLiteral(
        "<Hosp. # |<Adm. # |<Patient Name |<Room |<Station |<StationID |<Billed |<Requested By"));
    // The unit is an eighth of the grid's width. For a width of 10920, w is 1365, the name column
    // 4 * 1365 - 100 = 5360, and all columns together 17645, so the grid is wider than its frame
    // and scrolls sideways.
    const int w = int(std::lround(flexMSHList->Width() / 8.0));
    const int widths[9] = {w, w, 4 * w - 100, w, w, 0, w, 4 * w, 0};
    for (int c = 0; c < 9; ++c) flexMSHList->setColWidth(c, widths[c]);
}

void frmTranscription::LoadList() {
    if (!flexMSHList) return;
    db::sourced(QStringLiteral("frmTranscription.LoadList"), [&] {
        const QString sort = chkSorted->isChecked() ? QStringLiteral("1") : QStringLiteral("2");
        // The query runs before the grid is cleared, so a failing call leaves the previous list on
        // show.
        db::Recordset rs = Db().call(QStringLiteral("Inventory.dbo.Pharma_PatientTranscription"),
                                     {QStringLiteral("PH"), sort});
        flexMSHList->setRedraw(false);
        clearList();
        if (rs.recordCount() == 0) {
            cmdProcess->setEnabled(false);
            cmdPrint->setEnabled(false);
            lblRemarks->clear();
        } else {
            flexMSHList->setDataSource(rs);
            cmdProcess->setEnabled(true);
            cmdPrint->setEnabled(true);
            SetGridFocusColor(*flexMSHList, true);
            // Row 0 holds the headings. The first patient must be the current row before cell(1)
            // is read, or the remarks would be looked up for the wrong text.
            flexMSHList->setRow(1);
            LoadRemarks(cell(1));
        }
        flexMSHList->setRedraw(true);
    });
}

void frmTranscription::LoadRemarks(const QString& patientId) {
    if (!lblRemarks) return;
    db::sourced(QStringLiteral("frmTranscription.LoadRemarks"), [&] {
        db::Recordset rs = Db().query(QStringLiteral("SELECT COALESCE(Orders, '') AS Orders FROM "
                                                     "Inventory.tbInvPrescriptionOrders WHERE IdNum = ?"),
                                      {patientId});
        // A patient without an order row clears the label, so the remarks of the previous patient
        // do not stay. When several rows match, only the first is shown.
        lblRemarks->setText(rs.eof() ? QString() : rs.text(QStringLiteral("Orders")));
    });
}

void frmTranscription::cmdProcess_Click() {
    // The cells are copied before Unload, since cell() returns only empty strings once the
    // controls are destroyed.
    IDNum = cell(1);
    RoomID = cell(3);
    RequestBy = cell(7);
    Address = cell(8);
    Room = cell(3);
    Station = cell(4);
    Unload();
}

void frmTranscription::cmdClose_Click() {
    RoomID.clear();
    IDNum.clear();
    Unload();
}

void frmTranscription::cmdPrint_Click() {
    Hourglass hourglass;
    try {
        db::sourced(QStringLiteral("frmTranscription.cmdPrint_Click"), [&] {
            reports::Application application(Db());
            std::unique_ptr<reports::Report> note =
                application.OpenReport(gReportPath + QStringLiteral("\\TranscriptionNote.rpt"));
            for (reports::DatabaseTable& table : note->Tables()) {
                const QString location = table.Location();
                // Replaces everything before the first dot with the Inventory database and keeps
                // the rest: "Old.dbo.tbOrders" becomes "Inventory.dbo.tbOrders".
                const int dot = int(location.indexOf(QLatin1Char('.')));
                table.setLocation(QStringLiteral("Inventory") + (dot >= 0 ? location.mid(dot) : QString()));
                table.SetLogOnInfo(gUser->ServerName(), QStringLiteral("Inventory"), gUser->UserID(),
                                   gUser->ServerPassword());
            }
            for (reports::ParameterField& field : note->ParameterFields()) {
                // Names are compared trimmed and in capitals, so "@IdNum" in the report matches
                // "@IDNUM" here. Other parameters are left without a value.
                const QString name = vb::Trim(field.ParameterFieldName()).toUpper();
                if (name == QLatin1String("@IDNUM"))
                    field.SetCurrentValue(cell(1));
                else if (name == QLatin1String("ISSUEDBY"))
                    field.SetCurrentValue(gUser->EmployeeName());
            }
            // The note asks before it prints.
            note->EnableParameterPrompting = true;
            note->PrintOut();
        });
    } catch (const AppError& e) {
        ui::ReportError(e);
    }
}

bool frmTranscription::Form_KeyDown(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Esc leaves the fields as they are.
        Unload();
        return true;
    }
    // Enter, on the main keys or the keypad, means Process only while the grid has the focus and
    // holds patients; otherwise the key goes on unhandled.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && flexMSHList &&
        window()->focusWidget() == flexMSHList && cmdProcess->isEnabled()) {
        cmdProcess_Click();
        return true;
    }
    return false;
}
