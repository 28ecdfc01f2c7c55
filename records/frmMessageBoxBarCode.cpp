/*
 * Asks what to do after a scanned code is refused and turns the reply into a ScanAnswer. The
 * buttons record it in two session flags, one for cancel and one for retry; neither set means
 * change. Loading the window clears both flags, and AskScanAnswer reads them once the modal window
 * has gone.
 */
#include "records/frmMessageBoxBarCode.h"

#include <QLabel>
#include <QPushButton>

#include "core/mdlMain.h"

using namespace mdlMain;

void frmMessageBoxBarCode::createControls(QWidget* w) {
    w->setWindowTitle(QString());
    w->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    w->setFixedSize(ui::twips(5400), ui::twips(1800));
    Label1 = new QLabel(QStringLiteral("CODE NOT ACCEPTED"), w);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont f = w->font();
    f.setPointSize(16);
    f.setBold(true);
    Label1->setFont(f);
    Label1->setStyleSheet(QStringLiteral("color: #ff0000;"));
    Label1->setAlignment(Qt::AlignCenter);
    ui::placeTwips(Label1, 120, 180, 5160, 600);

    auto button = [w](const QString& name, const QString& caption, int left) {
        auto* b = new QPushButton(caption, w);
        b->setObjectName(name);
        // Enter presses the button that has the focus; none is the default.
        b->setAutoDefault(true);
        ui::placeTwips(b, left, 1020, 1600, 480);
        return b;
    };
    // The shortcut is Alt+A because Alt+C belongs to Cancel Request.
    cmdChange = button(QStringLiteral("cmdChange"), QStringLiteral("Ch&ange Request"), 180);
    cmdCancel = button(QStringLiteral("cmdCancel"), QStringLiteral("&Cancel Request"), 1900);
    cmdRetry = button(QStringLiteral("cmdRetry"), QStringLiteral("&Retry Scan"), 3620);
    QWidget::setTabOrder(cmdChange, cmdCancel);
    QWidget::setTabOrder(cmdCancel, cmdRetry);
    QObject::connect(cmdChange, &QPushButton::clicked, w, [this] {
        // Change sets no flag of its own; answered_ only marks that a button was pressed.
        answered_ = true;
        Unload();
    });
    QObject::connect(cmdCancel, &QPushButton::clicked, w, [this] {
        gBarcodeCancelRequest = true;
        answered_ = true;
        Unload();
    });
    QObject::connect(cmdRetry, &QPushButton::clicked, w, [this] {
        gBarcodeRetryScan = true;
        answered_ = true;
        Unload();
    });
}

void frmMessageBoxBarCode::controlsDestroyed() {
    Label1 = nullptr;
    cmdChange = cmdCancel = cmdRetry = nullptr;
}

void frmMessageBoxBarCode::Form_Load() {
    // Without this reset the reply to an earlier scan would still be in the flags and count for
    // this one.
    answered_ = false;
    gBarcodeCancelRequest = false;
    gBarcodeRetryScan = false;
    cmdChange->setFocus();
}

void frmMessageBoxBarCode::Form_QueryUnload(bool&, int unloadMode) {
    // The close box without a button press counts as a retry; otherwise both flags would stay
    // false and read as a change request.
    if (!answered_ && unloadMode == ui::vbFormControlMenu) gBarcodeRetryScan = true;
}

namespace records {

ScanAnswer AskScanAnswer() {
    ui::ShowModal(frmMessageBoxBarCode::instance());
    if (gBarcodeRetryScan) return ScanAnswer::Retry;
    if (gBarcodeCancelRequest) return ScanAnswer::Cancel;
    return ScanAnswer::Change;
}

}  // namespace records
