/*
 * Lets the user search for an employee, see that person's nine yes-or-no rights as check boxes,
 * and store them. Loading the list ends in ShowCurrentEmployee, which calls LoadUserRights when
 * the current row holds somebody other than shownEmployee_. That field records whose rights were
 * last read completely into the boxes, and cmdSave_Click compares it with the current row before
 * it writes. The order of rights() ties boxes, columns and saved values together by index.
 */
#include "core/frmUserSetting.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include "core/mdlMain.h"
#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/db/TextMatch.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"

using namespace mdlMain;

// The index in this table is also the index in chkRights and in the values passed to the save
// procedure, which takes them by position. Moving or inserting an entry therefore changes which
// right a saved value stands for. The size 9 is repeated in the header and in SaveUserRights and
// must change along with it.
const std::array<frmUserSetting::Right, 9>& frmUserSetting::rights() {
    static const std::array<Right, 9> list = {{
        {"chkManualPosting", "Manual Posting", "canManualPosting"},
        {"chkProcessRequest", "Process Request", "canProcessRequest"},
        {"chkUnitDose", "Unit Dose (Automatic Dispensing)", "canUnitDose"},
        {"chkReturned", "Post Return", "canReturned"},
        {"chkCorrection", "Post Correction", "canCorrection"},
        {"chkViewPostedMeds", "Can View Posted Meds", "canViewPostedMeds"},
        {"chkDrugInquiry", "Drug Inquiry", "canDrugInquiry"},
        {"chkVerification", "Verification", "canVerification"},
        {"chkViewReport", "View Report", "canViewReport"},
    }};
    return list;
}

QString frmUserSetting::listFormat() {
    // The bars separate the columns and "<" aligns a column to the left. The 62 trailing spaces
    // widen the Name column, whose width follows its heading text.
    return QStringLiteral("<# |<Employee Code |<Name") + QString(62, QLatin1Char(' '));
}

void frmUserSetting::createControls(QWidget* w) {
    w->setWindowTitle(QStringLiteral("User Setting"));
    w->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    w->setFixedSize(ui::twips(10320), ui::twips(6000));

    auto* Frame1 = ui::makeControl<QGroupBox>(w, QStringLiteral("Frame1"), 120, 60, 6000, 5820);
    Frame1->setTitle(QStringLiteral("Employee List"));
    txtSearch = ui::makeControl<QLineEdit>(Frame1, QStringLiteral("txtSearch"), 120, 300, 5280, 315);
    auto* picSearch = ui::makeControl<QLabel>(Frame1, QStringLiteral("picSearch"), 5460, 300, 420, 315);
    picSearch->setPixmap(w->style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(ui::twips(300)));
    picSearch->setAlignment(Qt::AlignCenter);
    grdList = ui::makeControl<ui::FlexGrid>(Frame1, QStringLiteral("grdList"), 120, 720, 5760, 4980);
    grdList->setFormatString(listFormat());

    auto* Frame2 = ui::makeControl<QGroupBox>(w, QStringLiteral("Frame2"), 6240, 60, 3960, 4860);
    Frame2->setTitle(QStringLiteral("Employee Rights"));
    chkSelectAll = ui::makeControl<QCheckBox>(Frame2, QStringLiteral("chkSelectAll"), 180, 300, 3600, 315);
    chkSelectAll->setText(QStringLiteral("Select All"));
    // Boxes stand 420 apart: the last, at index 8, starts at 780 + 8 * 420 = 4140 and ends at
    // 4455, inside the frame's height of 4860. A tenth would end at 4875 and need a taller frame.
    for (size_t i = 0; i < chkRights.size(); ++i) {
        const Right& r = rights()[i];
        chkRights[i] = ui::makeControl<QCheckBox>(Frame2, QString::fromLatin1(r.checkBox), 180,
                                                  780 + int(i) * 420, 3660, 315);
        chkRights[i]->setText(QString::fromLatin1(r.caption));
    }

    cmdSave = ui::makeControl<QPushButton>(w, QStringLiteral("cmdSave"), 6240, 5070, 1890, 450);
    cmdSave->setText(QStringLiteral("&Save"));
    // An auto-default button in a Qt dialog can be pressed by Enter typed in another field, here
    // the search box.
    cmdSave->setAutoDefault(false);
    cmdClose = ui::makeControl<QPushButton>(w, QStringLiteral("cmdClose"), 8310, 5070, 1890, 450);
    cmdClose->setText(QStringLiteral("&Close"));
    cmdClose->setAutoDefault(false);

    // Every change of the search text reloads the list.
    QObject::connect(txtSearch, &QLineEdit::textChanged, w,
                     [this](const QString& text) { LoadEmployee(vb::Trim(text)); });
    // A click shows the employee's rights; so does moving to another row
    // with the keyboard, or the boxes would show one employee while Save
    // wrote them for another.
    QObject::connect(grdList, &ui::FlexGrid::Click, w, [this] { grdList_Click(); });
    // With w as the context object, Qt drops these connections when the window is destroyed, so
    // the lambdas cannot run later on cleared control pointers.
    QObject::connect(grdList, &ui::FlexGrid::RowColChange, w, [this] { ShowCurrentEmployee(); });
    QObject::connect(chkSelectAll, &QCheckBox::clicked, w, [this] { chkSelectAll_Click(); });
    QObject::connect(cmdSave, &QPushButton::clicked, w, [this] { cmdSave_Click(); });
    QObject::connect(cmdClose, &QPushButton::clicked, w, [this] { Unload(); });
}

// The widgets belong to their Qt parents and are not deleted here. The pointers are only cleared,
// so that a test such as the one in ShowCurrentEmployee can tell that the window is gone.
void frmUserSetting::controlsDestroyed() {
    txtSearch = nullptr;
    grdList = nullptr;
    chkSelectAll = nullptr;
    chkRights.fill(nullptr);
    cmdSave = cmdClose = nullptr;
}

void frmUserSetting::Form_Load() {
    // Forgetting the previous employee first makes the load below read the rights again, even when
    // the first row holds the same person as before.
    shownEmployee_.clear();
    LoadEmployee(QString());
}

void frmUserSetting::LoadEmployee(const QString& searchText) {
    try {
        db::sourced(QStringLiteral("frmUserSetting.LoadEmployee"), [&] {
            db::Recordset rs = Db().call(QStringLiteral("Inventory..Pharma_SearchEmployee"), {searchText});
            if (rs.eof()) {
                // Nobody found: an empty list under its headings.
                grdList->Clear();
                grdList->setFormatString(listFormat());
            } else {
                // One heading row plus one row for each record: three employees give four rows,
                // filled from 1 to 3. The rows must exist before their cells are written.
                grdList->setRows(rs.recordCount() + 1);
                for (int i = 1; !rs.eof(); rs.moveNext(), ++i) {
                    grdList->setTextMatrix(i, 0, QString());
                    grdList->setTextMatrix(i, 1, rs.text(QStringLiteral("Employee Code")));
                    grdList->setTextMatrix(i, 2, rs.text(QStringLiteral("Name")));
                }
            }
        });
        // A new search can put another employee on the same row number, so the boxes are checked
        // here as well as on a row change.
        ShowCurrentEmployee();
    } catch (const AppError& e) {
        ui::ReportError(e);
    }
}

void frmUserSetting::LoadUserRights(const QString& employeeCode) {
    try {
        db::sourced(QStringLiteral("frmUserSetting.LoadUserRights"), [&] {
            // Column names cannot be bound as parameters, so they are put into the statement from
            // the constant table; the employee code is passed as a parameter.
            QStringList columns;
            for (const Right& r : rights()) columns << QString::fromLatin1(r.column);
            // The rights row may hold the code in another letter case than
            // the password table.
            const db::Recordset rs = Db().query(
                QStringLiteral("SELECT %1 FROM Inventory.tbPharmaUserSettings WHERE %2")
                    .arg(columns.join(QStringLiteral(", ")), db::codeEquals(QStringLiteral("EmployeeID"))),
                {employeeCode});
            // No row: no rights.  A right never filled in is not given.
            for (size_t i = 0; i < chkRights.size(); ++i) {
                // The order of the tests matters: a field is read only when there is a row, and
                // converted only when it is not Null.
                const bool on =
                    !rs.eof() && !rs.isNull(columns[int(i)]) && vb::CBool(rs.field(columns[int(i)]));
                chkRights[i]->setChecked(on);
            }
            // Set last, after every box is filled. If A is shown and the look-up for B fails, this
            // stays A while the current row is B, and Save refuses.
            shownEmployee_ = employeeCode;
        });
    } catch (const AppError& e) {
        ui::ReportError(e);
    }
}

// Passes ten parameters by position: the code, then the nine values in the order of rights(). On
// an AppError it shows the message itself and returns false, so the caller only has to leave out
// its success message.
bool frmUserSetting::SaveUserRights(const QString& employeeCode, const std::array<int, 9>& values) {
    try {
        db::Params params{employeeCode};
        for (int v : values) params << v;
        Db().call(QStringLiteral("Inventory..Pharma_SaveEmployeeSettings"), params);
    } catch (const AppError& e) {
        ui::MsgBox(e.description(), ui::vbCritical, QStringLiteral("Warning!"));
        return false;
    }
    return true;
}

void frmUserSetting::grdList_Click() {
    // Reads the rights again even for the employee already shown, so a click on the same row
    // replaces unsaved ticks with the stored rights.
    LoadUserRights(currentEmployee());
}

QString frmUserSetting::currentEmployee() const {
    const int row = grdList->Row();
    // A heading row or a row outside the grid gives an empty code, which the callers take as
    // nobody selected.
    return row >= grdList->FixedRows() && row < grdList->Rows() ? vb::Trim(grdList->TextMatrix(row, 1))
                                                                : QString();
}

// The current row's employee, unless the boxes show that employee already
// (what the user ticked for them stays); an empty list shows nobody's.
void frmUserSetting::ShowCurrentEmployee() {
    if (!grdList) return;
    const QString code = currentEmployee();
    if (code.isEmpty()) {
        // Cleared together with the boxes, so that an employee who vanishes from one search and
        // returns in the next is read again.
        shownEmployee_.clear();
        for (QCheckBox* box : chkRights) box->setChecked(false);
        return;
    }
    if (code != shownEmployee_) LoadUserRights(code);
}

void frmUserSetting::chkSelectAll_Click() {
    const bool on = chkSelectAll->isChecked();
    // Changes the boxes only; nothing is stored until Save.
    for (QCheckBox* box : chkRights) box->setChecked(on);
}

void frmUserSetting::cmdSave_Click() {
    // The boxes are saved for the employee of the current row, and only when
    // they show that employee's rights (a failed look-up leaves them showing
    // another's); with nobody listed there is nobody to save them for.
    const QString employee = currentEmployee();
    // The empty test is needed as well: with an empty list both codes are empty and equal, and the
    // comparison alone would let the save through.
    if (employee.isEmpty() || employee != shownEmployee_) {
        ui::MsgBox(QStringLiteral("Please select an employee from the list."), ui::vbInformation,
                   QStringLiteral("MESSAGE"));
        return;
    }
    std::array<int, 9> values{};
    for (size_t i = 0; i < chkRights.size(); ++i) values[i] = chkRights[i]->isChecked() ? 1 : 0;
    if (SaveUserRights(employee, values))
        ui::MsgBox(QStringLiteral("Data successfully saved!"), ui::vbOKOnly, QStringLiteral("MESSAGE"));
}
