/*
 * Builds the window that shows one discharge notice and records the pharmacy's clearance for it.
 * Loading reads the row for IDNum into the boxes, and the row's ClearDate decides whether remarks
 * can still be typed and saved. A save sends the admission shown, the session's employee and the
 * typed remarks to ClearPatientForDischarge, then closes the window; if another workstation was
 * first, the row is read again instead. The announcement is stopped on loading and resumed on
 * unloading.
 */
#include "mainwindow/frmClearPatient.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "core/mdlMain.h"
#include "mainwindow/DischargeAnnouncement.h"
#include "mainwindow/WorkQueues.h"
#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/libraries/SessionUser.h"
#include "platform/ui/Captions.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MsgBox.h"

using namespace mdlMain;

// Plain pointers to widgets built under the window; dropping this struct frees no widget.
struct frmClearPatient::Controls {
    QLineEdit* txtHospNo = nullptr;
    QLineEdit* txtAdmNo = nullptr;
    QLineEdit* txtAdmDate = nullptr;
    QLineEdit* txtRoomNo = nullptr;
    QLineEdit* txtDoctor = nullptr;
    QLineEdit* txtSname = nullptr;
    QLineEdit* txtFname = nullptr;
    QLineEdit* txtMname = nullptr;
    QLineEdit* txtNoticeDate = nullptr;
    QLineEdit* txtOrderDate = nullptr;
    QLineEdit* txtDischargeNurse = nullptr;
    QPlainTextEdit* txtRemarks = nullptr;
    QLineEdit* txtClearDate = nullptr;
    QLineEdit* txtClearedBy = nullptr;
    QPlainTextEdit* txtClearRemarks = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdIgnore = nullptr;
};

// Defined here, where Controls is complete: the header only declares it, and unique_ptr needs the
// full type to delete it.
frmClearPatient::frmClearPatient() = default;
frmClearPatient::~frmClearPatient() = default;

void frmClearPatient::createControls(QWidget* w) {
    w->setWindowTitle(QStringLiteral("Clear Patient"));
    w->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    w->setFixedSize(ui::twips(9360), ui::twips(8100));
    c_ = std::make_unique<Controls>();
    Controls& c = *c_;

    auto* heading = ui::makeControl<QLabel>(w, QStringLiteral("lblHeading"), 120, 60, 9120, 420);
    heading->setText(QStringLiteral("Clear Patient for Discharge"));
    QFont f = ui::grownFont(heading->font(), 3);
    f.setBold(true);
    heading->setFont(f);

    // The four frames and their display boxes, each with its caption to
    // the left (twips: left, top, caption width, box width).
    struct FrameDef {
        const char* name;
        const char* caption;
        int left, top, width, height;
    };
    // The order matters: BoxDef::frame and the remarks boxes pick a frame by its position, 0
    // hospital, 1 name, 2 notice, 3 clearing.
    const FrameDef frames[] = {{"fraHospital", "Hospital Information", 120, 540, 4560, 2040},
                               {"fraName", "Patient's Name", 4800, 540, 4440, 2040},
                               {"fraNotice", "Notice Information", 120, 2640, 9120, 2220},
                               {"fraClearing", "Clearing Information", 120, 4920, 9120, 2400}};
    QGroupBox* frameOf[4] = {};
    for (int i = 0; i < 4; ++i) {
        const FrameDef& d = frames[i];
        frameOf[i] = ui::makeControl<QGroupBox>(w, QLatin1String(d.name), d.left, d.top, d.width, d.height);
        frameOf[i]->setTitle(QLatin1String(d.caption));
    }
    struct BoxDef {
        QLineEdit* Controls::*box;
        int frame;
        const char* name;
        const char* caption;
        // Twips inside the frame; the box starts where the caption ends. The hospital boxes step
        // by 330, so the fifth ends at 1590 + 315 = 1905 of 2040; a step of 360 from 300 would end
        // at 2055, past the frame.
        int left, top, captionWidth, width;
    };
    // The hospital frame's five boxes are set closer than the others' so
    // that the last stands whole inside its frame.
    const BoxDef boxes[] = {
        {&Controls::txtHospNo, 0, "txtHospNo", "Hospital No.", 120, 270, 1500, 2760},
        {&Controls::txtAdmNo, 0, "txtAdmNo", "Admission No.", 120, 600, 1500, 2760},
        {&Controls::txtAdmDate, 0, "txtAdmDate", "Admission Date", 120, 930, 1500, 2760},
        {&Controls::txtRoomNo, 0, "txtRoomNo", "Room No.", 120, 1260, 1500, 2760},
        {&Controls::txtDoctor, 0, "txtDoctor", "Attending Doctor", 120, 1590, 1500, 2760},
        {&Controls::txtSname, 1, "txtSname", "Last Name", 120, 300, 1200, 3000},
        {&Controls::txtFname, 1, "txtFname", "First Name", 120, 660, 1200, 3000},
        {&Controls::txtMname, 1, "txtMname", "Middle Name", 120, 1020, 1200, 3000},
        {&Controls::txtNoticeDate, 2, "txtNoticeDate", "Notice Date", 120, 300, 1500, 2760},
        {&Controls::txtOrderDate, 2, "txtOrderDate", "Order Date", 4560, 300, 1500, 2760},
        {&Controls::txtDischargeNurse, 2, "txtDischargeNurse", "Discharge Nurse", 120, 660, 1500, 7200},
        {&Controls::txtClearDate, 3, "txtClearDate", "Cleared Date:", 120, 300, 1500, 2760},
        {&Controls::txtClearedBy, 3, "txtClearedBy", "Cleared by:", 4560, 300, 1200, 3060},
    };
    for (const BoxDef& d : boxes) {
        const QString name = QLatin1String(d.name);
        auto* l = ui::makeControl<QLabel>(frameOf[d.frame], QStringLiteral("lbl") + name.mid(3), d.left,
                                          d.top, d.captionWidth, 315);
        l->setText(QLatin1String(d.caption));
        QLineEdit* e =
            ui::makeControl<QLineEdit>(frameOf[d.frame], name, d.left + d.captionWidth, d.top, d.width, 315);
        // Read-only matters most for txtAdmNo, since the save takes the admission from that box
        // and not from IDNum.
        e->setReadOnly(true);
        c.*d.box = e;
    }
    // The notice's remarks and the pharmacist's, several lines each.
    auto remarks = [&](QGroupBox* frame, const QString& name, int top, int height) {
        auto* l = ui::makeControl<QLabel>(frame, QStringLiteral("lbl") + name.mid(3), 120, top, 1500, 315);
        l->setText(QStringLiteral("Remarks"));
        return ui::makeControl<QPlainTextEdit>(frame, name, 1620, top, 7200, height);
    };
    c.txtRemarks = remarks(frameOf[2], QStringLiteral("txtRemarks"), 1020, 1020);
    c.txtRemarks->setReadOnly(true);
    c.txtClearRemarks = remarks(frameOf[3], QStringLiteral("txtClearRemarks"), 660, 1560);
    c.txtClearRemarks->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    c.txtClearRemarks->setTabChangesFocus(true);

    c.cmdSave = ui::makeControl<QPushButton>(w, QStringLiteral("cmdSave"), 6480, 7440, 1275, 480);
    c.cmdSave->setText(QStringLiteral("&Save"));
    c.cmdIgnore = ui::makeControl<QPushButton>(w, QStringLiteral("cmdIgnore"), 7920, 7440, 1275, 480);
    c.cmdIgnore->setText(QStringLiteral("&Ignore"));
    for (QPushButton* b : {c.cmdSave, c.cmdIgnore}) b->setAutoDefault(false);
    QObject::connect(c.cmdSave, &QPushButton::clicked, w, [this] { cmdSave_Click(); });
    QObject::connect(c.cmdIgnore, &QPushButton::clicked, w, [this] { Unload(); });
}

// Leaves c_ null, which is how cmdSave_Click can tell that the window went away while a message
// was open.
void frmClearPatient::controlsDestroyed() {
    c_.reset();
}

void frmClearPatient::Form_Load() {
    // The boxes stay empty on a failure; a save then finds no notice to
    // clear.
    reported([this] { showNotice(); });
    if (Announcement) Announcement->hideAndStop();
}

// Runs the step and turns an AppError into a message. A source already set is kept; an empty one
// is filled in before reporting.
void frmClearPatient::reported(const std::function<void()>& show) {
    try {
        show();
    } catch (const AppError& e) {
        ui::ReportError(e.source().isEmpty() ? e.withSource(QStringLiteral("frmClearPatient.Form_Load")) : e);
    }
}

// Fills the window from the notice's row. It runs on loading and again after a save that came too
// late, so it must also bring an open, editable window into the cleared state.
void frmClearPatient::showNotice() {
    const db::Recordset rs = mainwindow::LoadDischargeNoticePatient(Db(), IDNum);
    // No notice: the boxes keep what they hold, which on loading is nothing.
    if (rs.recordCount() == 0) return;
    Controls& c = *c_;
    auto text = [&rs](const char* column) { return vb::NullText(rs.field(QLatin1String(column))); };
    auto date = [&rs](const char* column) {
        return mainwindow::GeneralDate(rs.field(QLatin1String(column)));
    };
    c.txtHospNo->setText(text("HospNum"));
    c.txtAdmNo->setText(text("IDNum"));
    c.txtAdmDate->setText(date("AdmDate"));
    c.txtRoomNo->setText(text("RoomID"));
    c.txtDoctor->setText(text("Doctor"));
    c.txtSname->setText(text("LastName"));
    c.txtFname->setText(text("FirstName"));
    c.txtMname->setText(text("MiddleName"));
    c.txtNoticeDate->setText(date("NoticeDate"));
    c.txtOrderDate->setText(date("OrderedDate"));
    c.txtDischargeNurse->setText(text("DischargeNurse"));
    c.txtRemarks->setPlainText(text("Remarks"));
    // Until the clearance is saved, the clearing user is the session's.
    c.txtClearedBy->setText(rs.isNull(QStringLiteral("UserID"))
                                ? QStringLiteral("(") + gUser->EmployeeCode() + QStringLiteral(") ") +
                                      gUser->EmployeeName()
                                : text("UserID"));
    // ClearDate alone decides the state. While it is Null the method stops here, with the remarks
    // box editable and Save enabled.
    if (rs.isNull(QStringLiteral("ClearDate"))) {
        c.txtClearDate->setText(QStringLiteral("For clearing"));
        return;
    }
    // Already cleared: the clearance is shown as it was saved.
    c.txtClearDate->setText(date("ClearDate"));
    // After a save that lost to another workstation, this replaces the remarks typed here with
    // those stored.
    c.txtClearRemarks->setPlainText(text("ClearRemarks"));
    c.txtClearRemarks->setReadOnly(true);
    c.cmdSave->setEnabled(false);
    c.cmdIgnore->setText(QStringLiteral("&Close"));
}

void frmClearPatient::cmdSave_Click() {
    Controls& c = *c_;
    try {
        // Lives only in the try block, so it is destroyed before a message box opens on either
        // path.
        ui::Hourglass hourglass;
        // Names this method as the source of a failure, so the handler can report it without the
        // test for an empty source that reported() makes.
        db::sourced(QStringLiteral("frmClearPatient.cmdSave_Click"), [&] {
            mainwindow::ClearPatientForDischarge(Db(), c.txtAdmNo->text(), gUser->EmployeeCode(),
                                                 c.txtClearRemarks->toPlainText());
        });
    } catch (const AppError& e) {
        // The window may be gone by the time the message is answered, hence the test of c_ before
        // the boxes are refilled.
        ui::ReportError(e);
        // Another workstation cleared the patient first: the clearance is
        // shown as it was saved.
        if (e.number() == dbErrWorkTaken && c_) reported([this] { showNotice(); });
        // Skips the success message and the closing. Unless the clearance was reread, the typed
        // remarks are still there for another try.
        return;
    }
    ui::MsgBox(QStringLiteral("Patient has been cleared for discharge."), ui::vbInformation);
    Unload();
}

// Counterpart of hideAndStop() in Form_Load. The cancel flag is left alone, so this screen does
// not refuse to close.
void frmClearPatient::Form_Unload(bool&) {
    // However the screen closes, Merlin's repeat and check run again.
    if (Announcement) Announcement->resume();
}
