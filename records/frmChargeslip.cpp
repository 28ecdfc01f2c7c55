/*
 * Shows the saved charge slip number in large type until the user presses OK or closes the window.
 */
#include "records/frmChargeslip.h"

#include <QLabel>
#include <QPushButton>

void frmChargeslip::createControls(QWidget* w) {
    w->setWindowTitle(QStringLiteral("CHARGESLIP"));
    w->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    w->setFixedSize(ui::twips(7200), ui::twips(2900));
    lblChargeSlip = new QLabel(w);
    lblChargeSlip->setObjectName(QStringLiteral("lblChargeSlip"));
    QFont f = w->font();
    f.setPointSize(72);
    f.setBold(true);
    lblChargeSlip->setFont(f);
    lblChargeSlip->setAlignment(Qt::AlignCenter);
    ui::placeTwips(lblChargeSlip, 120, 60, 6960, 1900);
    cmdOK = new QPushButton(QStringLiteral("OK"), w);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setAutoDefault(true);
    // Centred in the 7200 twips of the window: (7200 - 1440) / 2 = 2880.
    ui::placeTwips(cmdOK, 2880, 2100, 1440, 480);
    QObject::connect(cmdOK, &QPushButton::clicked, w, [this] { Unload(); });
}

void frmChargeslip::controlsDestroyed() {
    lblChargeSlip = nullptr;
    cmdOK = nullptr;
}

void frmChargeslip::Form_Load() {
    // The number is copied once, at load, so the opener must set Chargeslip before showing the
    // window.
    lblChargeSlip->setText(Chargeslip);
    cmdOK->setFocus();
}
