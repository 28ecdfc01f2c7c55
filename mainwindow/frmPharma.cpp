#include "mainwindow/frmPharma.h"

#include <QAction>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QVersionNumber>

#include "core/frmBuildDiscount.h"
#include "core/frmLogOff.h"
#include "core/frmOptions.h"
#include "core/frmShift.h"
#include "core/frmUserSetting.h"
#include "core/mdlMain.h"
#include "core/mdlMainShift.h"
#include "core/mdlMainStartup.h"
#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/libraries/SessionUser.h"
#include "platform/ui/IdleTracker.h"
#include "platform/ui/MsgBox.h"
#include "records/MasterPatientInfo.h"

using namespace mdlMain;

namespace {
const QString kDesignCaption = QStringLiteral("Pharmacy Dispensing");

// What each of a user's rights opens: the menu entry it enables (a parent
// entry takes its whole submenu) and the toolbar buttons, by index.
struct RightGate {
    const char* column;
    const char* menuEntry;
    QList<int> toolbarButtons;
};
const QList<RightGate>& rightGates() {
    static const QList<RightGate> gates = {
        {"canProcessRequest", "mnuPending", {}},
        {"canUnitDose", "mnuAutoDispense", {}},
        {"canManualPosting", "mnuManualPosting", {4, 5}},
        {"canReturned", "mnuPostReturnedMedicines", {7}},
        {"canCorrection", "mnuAdjustment", {8}},
        {"canViewPostedMeds", "mnuListOfMedicinesPosted", {10}},
        {"canDrugInquiry", "mnuDrugsInquiry", {11}},
        {"canVerification", "mnuVerification", {}},
        {"canViewReport", "mnuReport", {}},
    };
    return gates;
}
}  // namespace

QString frmPharma::ShiftCaption(int shift) {
    QString caption;
    switch (shift) {
        case 1:
            caption = QStringLiteral("Pharmacy Dispensing (First Shift)");
            break;
        case 2:
            caption = QStringLiteral("Pharmacy Dispensing (Second Shift)");
            break;
        case 3:
            caption = QStringLiteral("Pharmacy Dispensing (Third Shift)");
            break;
        case 4:
            caption = QStringLiteral("YUK Pharmacy Dispensing (Fourth Shift)");
            break;
        default:
            return QString();
    }
    // The program's version as major.minor.revision.
    const QVersionNumber v = QVersionNumber::fromString(QCoreApplication::applicationVersion());
    return caption +
           QStringLiteral(" v.%1.%2.%3").arg(v.majorVersion()).arg(v.minorVersion()).arg(v.microVersion());
}

void frmPharma::createControls(QWidget* w) {
    w->setWindowTitle(kDesignCaption);
    w->resize(ui::twips(15360), ui::twips(10500));
    auto* layout = new QVBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* menuBar = new QMenuBar(w);
    menuBar->setObjectName(QStringLiteral("mnuPharma"));
    layout->setMenuBar(menuBar);
    auto addEntry = [w](QMenu* menu, const char* name, const QString& caption, auto handler) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        QObject::connect(a, &QAction::triggered, w, handler);
        return a;
    };

    QMenu* mnuReport = menuBar->addMenu(QStringLiteral("&Reports"));
    mnuReport->setObjectName(QStringLiteral("mnuReport"));
    // The report itself comes with the report dialogs; until then the entry
    // only stands where the log-off shows or hides it.
    mnuIncomeSummary = mnuReport->addAction(QStringLiteral("&Income Report Summary"));
    mnuIncomeSummary->setObjectName(QStringLiteral("mnuIncomeSummary"));
    mnuIncomeSummary->setEnabled(false);

    QMenu* mnuOptionsChange = menuBar->addMenu(QStringLiteral("Option&s"));
    mnuOptionsChange->setObjectName(QStringLiteral("mnuOptionsChange"));
    addEntry(mnuOptionsChange, "mnuChangeShift", QStringLiteral("C&hanges Shift"),
             [this] { mnuChangeShift_Click(); });
    QAction* mnuLogOff =
        addEntry(mnuOptionsChange, "mnuLogOff", QStringLiteral("&Log-Off"), [this] { mnuLogOff_Click(); });
    mnuLogOff->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    addEntry(mnuOptionsChange, "mnuUserSetting", QStringLiteral("&User Settings"),
             [this] { mnuUserSetting_Click(); });
    addEntry(mnuOptionsChange, "mnuDiscountType", QStringLiteral("Build Discount Percentage"),
             [this] { mnuDiscountType_Click(); });
    addEntry(mnuOptionsChange, "mnuOptions", QStringLiteral("&Options"), [this] { mnuOptions_Click(); });

    auto* fraList = new QFrame(w);
    fraList->setObjectName(QStringLiteral("fraList"));
    fraList->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(fraList, 1);
    // The location caption, with its grey shadow drawn 50 twips lower.
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(36);
    f.setBold(true);
    lblLocationBack = new QLabel(fraList);
    lblLocationBack->setObjectName(QStringLiteral("lblLocationBack"));
    lblLocationBack->setFont(f);
    lblLocationBack->setStyleSheet(QStringLiteral("color: #808080; background: transparent;"));
    ui::placeTwips(lblLocationBack, 50, 8550, 14000, 1000);
    lblLocation = new QLabel(fraList);
    lblLocation->setObjectName(QStringLiteral("lblLocation"));
    lblLocation->setFont(f);
    lblLocation->setStyleSheet(QStringLiteral("color: #FF8000; background: transparent;"));
    ui::placeTwips(lblLocation, 50, 8500, 14000, 1000);

    sbrPharma = new QStatusBar(w);
    sbrPharma->setObjectName(QStringLiteral("sbrPharma"));
    sbrPharma->setSizeGripEnabled(false);
    sbrPanel1 = new QLabel(sbrPharma);
    sbrPanel1->setObjectName(QStringLiteral("sbrPharma(1)"));
    sbrPharma->addWidget(sbrPanel1, 1);
    // Seconds since the last input, as the idle lock counts them.
    lblIdle = new QLabel(sbrPharma);
    lblIdle->setObjectName(QStringLiteral("lblIdle"));
    lblIdle->setMinimumWidth(ui::twips(900));
    lblIdle->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    sbrPharma->addPermanentWidget(lblIdle);
    layout->addWidget(sbrPharma);
}

void frmPharma::controlsDestroyed() {
    lblLocation = lblLocationBack = nullptr;
    sbrPharma = nullptr;
    sbrPanel1 = nullptr;
    lblIdle = nullptr;
    mnuIncomeSummary = nullptr;
}

void frmPharma::Form_Load() {
    // Read once: a changed limit applies from the next start of the program.
    idleLimit_ = GetIdleLimit();
    frmLogOff::instance().Entered = true;
    LoadUserSettings(gEmployeeCode);

    // Idleness counts from the moment the session's window is there.
    ui::IdleTracker& idle = ui::IdleTracker::instance();
    idle.install();
    idle.touch();
    // The timer belongs to the window object, not to its controls: a tick
    // may end in the unload of the window (the lock screen's exit).
    if (!TimerAutoLock) {
        TimerAutoLock = new QTimer(this);
        TimerAutoLock->setObjectName(QStringLiteral("TimerAutoLock"));
        TimerAutoLock->setInterval(1000);
        QObject::connect(TimerAutoLock, &QTimer::timeout, this, [this] { TimerAutoLock_Timer(); });
    }
    TimerAutoLock->start();
}

qint64 frmPharma::GetIdleLimit() {
    return db::sourced(QStringLiteral("frmPharma.GetIdleLimit"), [] {
        const db::Recordset rs = Db().query(QStringLiteral(
            "SELECT COALESCE(PHCSRIdleTime, 59) AS PHCSRIdleTime FROM Patient_Data.tbHospitalInfo "
            "LIMIT 1"));
        // Without a settings row the limit is the one of an unset setting.
        return rs.eof() ? qint64(59) : qint64(rs.number(QStringLiteral("PHCSRIdleTime")));
    });
}

void frmPharma::enableGates(const std::function<bool(const QString& column)>& granted) {
    auto* toolbar = window() ? window()->findChild<QToolBar*>(QStringLiteral("tbrPharma")) : nullptr;
    for (const RightGate& g : rightGates()) {
        const bool on = granted(QString::fromLatin1(g.column));
        if (QAction* entry = menuEntry(QString::fromLatin1(g.menuEntry))) entry->setEnabled(on);
        if (!toolbar) continue;
        const QList<QAction*> buttons = toolbar->actions();
        for (int index : g.toolbarButtons)
            if (index >= 1 && index <= buttons.size()) buttons[index - 1]->setEnabled(on);
    }
}

QAction* frmPharma::menuEntry(const QString& name) const {
    if (!window()) return nullptr;
    if (auto* menu = window()->findChild<QMenu*>(name)) return menu->menuAction();
    return window()->findChild<QAction*>(name);
}

void frmPharma::LoadUserSettings(const QString& EmployeeID) {
    loadRights(EmployeeID);
}

bool frmPharma::loadRights(const QString& EmployeeID) {
    try {
        db::sourced(QStringLiteral("frmPharma.LoadUserSettings"), [&] {
            QStringList columns;
            for (const RightGate& g : rightGates()) columns << QString::fromLatin1(g.column);
            const db::Recordset rs = Db().query(
                QStringLiteral("SELECT %1 FROM Inventory.tbPharmaUserSettings WHERE EmployeeID = ?")
                    .arg(columns.join(QStringLiteral(", "))),
                {EmployeeID});
            auto granted = [&](const QString& column) {
                return !rs.eof() && !rs.isNull(column) && vb::CBool(rs.field(column));
            };
            enableGates(granted);
            if (rs.eof()) return;
            gCanProcessRequest = granted(QStringLiteral("canProcessRequest"));
            gCanUnitDose = granted(QStringLiteral("canUnitDose"));
        });
    } catch (const AppError& e) {
        ui::ReportError(e);
        return false;
    }
    return true;
}

void frmPharma::TimerAutoLock_Timer() {
    frmLogOff& lock = frmLogOff::instance();
    if (lock.isLoaded()) return;
    const ui::IdleTracker& idle = ui::IdleTracker::instance();
    // A tick counter that wrapped round still gives the small difference.
    const quint32 idleMs = quint32(idle.tickCount() - idle.lastInputTick());
    const double idleSeconds = vb::Round(idleMs / 1000.0);
    if (lblIdle) lblIdle->setText(QString::number(qint64(idleSeconds)));
    if (idleSeconds > double(idleLimit_)) {
        ui::ShowModal(lock);
        afterLockScreen();
    }
}

void frmPharma::afterLockScreen() {
    // Left by the exit: the window has closed (or closes when the screen
    // beneath the lock screen goes).
    if (!isLoaded() || !frmLogOff::instance().Entered) return;
    // Whoever logged on works with their own rights from now on: the income
    // summary follows their rights text, the menus their row of rights.
    if (mnuIncomeSummary)
        mnuIncomeSummary->setVisible(frmLogOff::instance().Rights.contains(QLatin1Char('S')));
    gCanProcessRequest = false;
    gCanUnitDose = false;
    // Rights that could not be read are none: the previous employee's must
    // not stay with the new one.
    if (!loadRights(gEmployeeCode)) enableGates([](const QString&) { return false; });
}

void frmPharma::mnuLogOff_Click() {
    frmLogOff& lock = frmLogOff::instance();
    lock.Entered = false;
    ui::ShowModal(lock);
    afterLockScreen();
}

void frmPharma::mnuOptions_Click() {
    ui::ShowModal(frmOptions::instance());
}

void frmPharma::mnuDiscountType_Click() {
    ui::ShowModal(frmBuildDiscount::instance());
}

void frmPharma::mnuUserSetting_Click() {
    if (!gUser || !gUser->checkusersettings()) return;
    ui::ShowModal(frmUserSetting::instance());
    if (isLoaded()) LoadUserSettings(gEmployeeCode);
}

void frmPharma::setLocation() {
    gLocationID = IsSatellite() ? QStringLiteral("186") : QStringLiteral("20");
    const QString caption = gLocationID == QLatin1String("20") ? QStringLiteral("Pharmacy Main")
                                                               : QStringLiteral("Pharmacy Satelite");
    lblLocation->setText(caption);
    lblLocationBack->setText(caption);
}

void frmPharma::Form_Activate() {
    // The shift dialog shown from the first activation activates this
    // window again when it closes; that is the same activation going on.
    if (activating_) return;
    activating_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{activating_};
    try {
        if (gFirstActivate) {
            window()->repaint();
            frmShift& shift = frmShift::instance();
            shift.Shift = 0;
            ui::ShowModal(shift);
            const QString caption = ShiftCaption(shift.Shift);
            if (!caption.isEmpty()) setCaption(caption);
            gFirstActivate = false;
            if (!isLoaded()) return;
        }
        // The location follows the server at every activation (the shift
        // dialog may have set another for a moment).
        setLocation();
        if (frmLogOff::instance().Entered) {
            sbrPanel1->setText(QStringLiteral(" ") + gEmployeeName);
        } else {
            Unload();
        }
    } catch (const AppError& e) {
        ui::ReportError(e.source().isEmpty() ? e.withSource(QStringLiteral("frmPharma.Form_Activate")) : e);
    }
}

void frmPharma::mnuChangeShift_Click() {
    frmShift& dialog = frmShift::instance();
    const qint16 before = dialog.Shift;
    ui::ShowModal(dialog);
    const qint16 after = dialog.Shift;
    const QString caption = ShiftCaption(after);
    if (!caption.isEmpty()) setCaption(caption);
    if (after != before) gShiftChanged = true;
}

void frmPharma::Form_QueryUnload(bool& cancel, int) {
    if (gSkipExitPrompt) return;
    if (ui::MsgBox(QStringLiteral("Are you sure to close this program?"), ui::vbYesNo + ui::vbInformation,
                   QStringLiteral("MESSAGE")) == ui::vbNo)
        cancel = true;
}

void frmPharma::Form_Unload(bool&) {
    if (TimerAutoLock) TimerAutoLock->stop();
    ReleaseSessionObjects();
    gMasterPatient.reset();
    EndProgram();
}
