#include "mainwindow/frmPharma.h"

#include <QAction>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QVersionNumber>

#include "core/frmShift.h"
#include "core/mdlMain.h"
#include "core/mdlMainShift.h"
#include "core/mdlMainStartup.h"
#include "platform/base/AppError.h"
#include "platform/ui/MsgBox.h"
#include "records/MasterPatientInfo.h"

using namespace mdlMain;

namespace {
const QString kDesignCaption = QStringLiteral("Pharmacy Dispensing");
}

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
    QMenu* mnuOptionsChange = menuBar->addMenu(QStringLiteral("Option&s"));
    mnuOptionsChange->setObjectName(QStringLiteral("mnuOptionsChange"));
    QAction* mnuChangeShift = mnuOptionsChange->addAction(QStringLiteral("C&hanges Shift"));
    mnuChangeShift->setObjectName(QStringLiteral("mnuChangeShift"));
    QObject::connect(mnuChangeShift, &QAction::triggered, w, [this] { mnuChangeShift_Click(); });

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
    layout->addWidget(sbrPharma);
}

void frmPharma::controlsDestroyed() {
    lblLocation = lblLocationBack = nullptr;
    sbrPharma = nullptr;
    sbrPanel1 = nullptr;
}

void frmPharma::Form_Load() {
    // The lock screen's Entered is set True here once the lock screen exists.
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
        if (logOffEntered()) {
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
    ReleaseSessionObjects();
    gMasterPatient.reset();
    EndProgram();
}
