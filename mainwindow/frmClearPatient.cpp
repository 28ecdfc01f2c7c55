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
#include "platform/ui/Hourglass.h"
#include "platform/ui/MsgBox.h"

using namespace mdlMain;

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

namespace {

QGroupBox* frame(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width,
                 int height) {
    auto* f = ui::makeControl<QGroupBox>(parent, name, left, top, width, height);
    f->setTitle(caption);
    return f;
}

// A display-only box with its caption to the left.
QLineEdit* box(QWidget* parent, const QString& name, const QString& caption, int left, int top,
               int captionWidth, int width) {
    if (!caption.isEmpty()) {
        auto* l = ui::makeControl<QLabel>(parent, QStringLiteral("lbl") + name.mid(3), left, top,
                                          captionWidth, 315);
        l->setText(caption);
    }
    auto* e = ui::makeControl<QLineEdit>(parent, name, left + captionWidth, top, width, 315);
    e->setReadOnly(true);
    return e;
}

}  // namespace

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
    QFont f = heading->font();
    f.setPointSize(f.pointSize() + 3);
    f.setBold(true);
    heading->setFont(f);

    QGroupBox* hospital =
        frame(w, QStringLiteral("fraHospital"), QStringLiteral("Hospital Information"), 120, 540, 4560, 2040);
    c.txtHospNo =
        box(hospital, QStringLiteral("txtHospNo"), QStringLiteral("Hospital No."), 120, 300, 1500, 2760);
    c.txtAdmNo =
        box(hospital, QStringLiteral("txtAdmNo"), QStringLiteral("Admission No."), 120, 660, 1500, 2760);
    c.txtAdmDate =
        box(hospital, QStringLiteral("txtAdmDate"), QStringLiteral("Admission Date"), 120, 1020, 1500, 2760);
    c.txtRoomNo =
        box(hospital, QStringLiteral("txtRoomNo"), QStringLiteral("Room No."), 120, 1380, 1500, 2760);
    c.txtDoctor =
        box(hospital, QStringLiteral("txtDoctor"), QStringLiteral("Attending Doctor"), 120, 1740, 1500, 2760);

    QGroupBox* name =
        frame(w, QStringLiteral("fraName"), QStringLiteral("Patient's Name"), 4800, 540, 4440, 2040);
    c.txtSname = box(name, QStringLiteral("txtSname"), QStringLiteral("Last Name"), 120, 300, 1200, 3000);
    c.txtFname = box(name, QStringLiteral("txtFname"), QStringLiteral("First Name"), 120, 660, 1200, 3000);
    c.txtMname = box(name, QStringLiteral("txtMname"), QStringLiteral("Middle Name"), 120, 1020, 1200, 3000);

    QGroupBox* notice =
        frame(w, QStringLiteral("fraNotice"), QStringLiteral("Notice Information"), 120, 2640, 9120, 2220);
    c.txtNoticeDate =
        box(notice, QStringLiteral("txtNoticeDate"), QStringLiteral("Notice Date"), 120, 300, 1500, 2760);
    c.txtOrderDate =
        box(notice, QStringLiteral("txtOrderDate"), QStringLiteral("Order Date"), 4560, 300, 1500, 2760);
    c.txtDischargeNurse = box(notice, QStringLiteral("txtDischargeNurse"), QStringLiteral("Discharge Nurse"),
                              120, 660, 1500, 7200);
    auto* remarksLabel = ui::makeControl<QLabel>(notice, QStringLiteral("lblRemarks"), 120, 1020, 1500, 315);
    remarksLabel->setText(QStringLiteral("Remarks"));
    c.txtRemarks =
        ui::makeControl<QPlainTextEdit>(notice, QStringLiteral("txtRemarks"), 1620, 1020, 7200, 1020);
    c.txtRemarks->setReadOnly(true);

    QGroupBox* clearing = frame(w, QStringLiteral("fraClearing"), QStringLiteral("Clearing Information"), 120,
                                4920, 9120, 2400);
    c.txtClearDate =
        box(clearing, QStringLiteral("txtClearDate"), QStringLiteral("Cleared Date:"), 120, 300, 1500, 2760);
    c.txtClearedBy =
        box(clearing, QStringLiteral("txtClearedBy"), QStringLiteral("Cleared by:"), 4560, 300, 1200, 3060);
    auto* clearLabel =
        ui::makeControl<QLabel>(clearing, QStringLiteral("lblClearRemarks"), 120, 660, 1500, 315);
    clearLabel->setText(QStringLiteral("Remarks"));
    c.txtClearRemarks =
        ui::makeControl<QPlainTextEdit>(clearing, QStringLiteral("txtClearRemarks"), 1620, 660, 7200, 1560);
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

void frmClearPatient::controlsDestroyed() {
    c_.reset();
}

void frmClearPatient::Form_Load() {
    try {
        showNotice();
    } catch (const AppError& e) {
        // The boxes stay empty; a save then finds no notice to clear.
        ui::ReportError(e.source().isEmpty() ? e.withSource(QStringLiteral("frmClearPatient.Form_Load")) : e);
    }
    if (Announcement) Announcement->hideAndStop();
}

void frmClearPatient::showNotice() {
    const db::Recordset rs = mainwindow::LoadDischargeNoticePatient(Db(), IDNum);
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
    if (rs.isNull(QStringLiteral("ClearDate"))) {
        c.txtClearDate->setText(QStringLiteral("For clearing"));
        return;
    }
    // Already cleared: the clearance is shown as it was saved.
    c.txtClearDate->setText(date("ClearDate"));
    c.txtClearRemarks->setPlainText(text("ClearRemarks"));
    c.txtClearRemarks->setReadOnly(true);
    c.cmdSave->setEnabled(false);
    c.cmdIgnore->setText(QStringLiteral("&Close"));
}

void frmClearPatient::cmdSave_Click() {
    Controls& c = *c_;
    try {
        ui::Hourglass hourglass;
        db::sourced(QStringLiteral("frmClearPatient.cmdSave_Click"), [&] {
            mainwindow::ClearPatientForDischarge(Db(), c.txtAdmNo->text(), gUser->EmployeeCode(),
                                                 c.txtClearRemarks->toPlainText());
        });
    } catch (const AppError& e) {
        ui::ReportError(e);
        return;
    }
    ui::MsgBox(QStringLiteral("Patient has been cleared for discharge."), ui::vbInformation);
    Unload();
}

void frmClearPatient::Form_Unload(bool&) {
    // However the screen closes, Merlin's repeat and check run again.
    if (Announcement) Announcement->resume();
}
