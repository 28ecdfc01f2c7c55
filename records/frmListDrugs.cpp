#include "records/frmListDrugs.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>

void frmListDrugs::createControls(QWidget* w) {
    w->setWindowTitle(QStringLiteral("Drug Searcher"));
    // No border and no title bar: the caption is never shown.
    w->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    w->setFixedSize(ui::twips(3300), ui::twips(1950));

    Frame2 = new QGroupBox(QStringLiteral("Item List From"), w);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    ui::placeTwips(Frame2, 120, 60, 3060, 1200);
    const char* captions[2] = {"Regular Pharmacy", "Special Pharmacy"};
    for (int i = 0; i < 2; ++i) {
        Option1[i] = new QRadioButton(QString::fromLatin1(captions[i]), Frame2);
        Option1[i]->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        ui::placeTwips(Option1[i], 240, 300 + i * 420, 2600, 330);
    }
    Option1[0]->setChecked(true);
    Command1 = new QPushButton(QStringLiteral("OK"), w);
    Command1->setObjectName(QStringLiteral("Command1"));
    // Enter on the focused button presses it.
    Command1->setAutoDefault(true);
    ui::placeTwips(Command1, 1020, 1380, 1260, 420);
    QWidget::setTabOrder(Command1, Option1[0]);
    QWidget::setTabOrder(Option1[0], Option1[1]);
    QObject::connect(Command1, &QPushButton::clicked, w, [this] { Command1_Click(); });
    KeyPreview = true;
}

void frmListDrugs::controlsDestroyed() {
    Frame2 = nullptr;
    Option1[0] = Option1[1] = nullptr;
    Command1 = nullptr;
}

void frmListDrugs::Form_Load() {
    Confirmed = false;
    // The focus starts on OK.
    Command1->setFocus();
}

void frmListDrugs::Command1_Click() {
    LocationID = Option1[0]->isChecked() ? QStringLiteral("20") : QStringLiteral("109");
    Confirmed = true;
    Unload();
}

bool frmListDrugs::Form_KeyDown(QKeyEvent* event) {
    // Esc cancels the look-up, wherever the focus is.
    if (event->key() == Qt::Key_Escape) {
        Unload();
        return true;
    }
    // Any other key typed on the options confirms the choice (Enter
    // included); the arrow keys only move between the options.
    QWidget* focus = window() ? window()->focusWidget() : nullptr;
    const bool onOption = focus == Option1[0] || focus == Option1[1];
    if (!onOption) return false;
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab || event->text().isEmpty())
        return false;
    Command1_Click();
    return true;
}

#include "core/mdlMain.h"

namespace records {

bool ChooseDrugListLocation() {
    using namespace mdlMain;
    if (gClientName != QLatin1String("QJ")) return true;
    frmListDrugs& prompt = frmListDrugs::instance();
    ui::ShowModal(prompt);
    if (!prompt.Confirmed) return false;
    gLocationID = prompt.LocationID;
    return true;
}

}  // namespace records
