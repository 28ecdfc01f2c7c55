/*
 * Lets the user name a dispenser, a day or a range of days and optionally a shift, and hands these
 * to the shared report window. Both ways of looking up a dispenser fill the shared record
 * mdlMain::gDispensers, from which showDispenser() writes the code and name into the dialog.
 * Generating reads the controls, sets the fields of frmView and only then shows it. The form
 * object outlives its window, so the methods that touch controls first test isLoaded().
 */
#include "reports/frmDispReport.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "core/mdlMain.h"
#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/libraries/DispenserLookup.h"
#include "platform/libraries/DispenserPicker.h"
#include "platform/ui/MsgBox.h"
#include "reports/ReportDialogData.h"
#include "reports/ReportDialogKit.h"
#include "reports/ReportDialogRules.h"
#include "reports/frmView.h"

using namespace reportdialogs;

void frmDispReport::createControls(QWidget* w) {
    dialogWindow(w, 6600, 4200, QStringLiteral("Dispenser Report"));
    KeyPreview = true;

    fraIssued = ui::makeControl<QGroupBox>(w, QStringLiteral("fraIssued"), 120, 60, 6360, 1560);
    fraIssued->setTitle(QStringLiteral("Enter Dispenser Code and Report Date"));
    txtIssued = ui::makeControl<QLineEdit>(fraIssued, QStringLiteral("txtIssued"), 120, 300, 1560, 345);
    txtIssued->setMaxLength(10);
    txtIssued->installEventFilter(this);
    cmdSearch = button(fraIssued, QStringLiteral("cmdSearch"), QStringLiteral("..."), 1740, 285, 420, 375);
    lblIssued = ui::makeControl<QLabel>(fraIssued, QStringLiteral("lblIssued"), 2280, 345, 3960, 255);
    dpReportDate = datePicker(fraIssued, QStringLiteral("dpReportDate"), 120, 900, 1920, 345);
    lblTo = ui::makeControl<QLabel>(fraIssued, QStringLiteral("lblTo"), 2160, 960, 300, 255);
    lblTo->setText(QStringLiteral("to"));
    dpEndDate = datePicker(fraIssued, QStringLiteral("dpEndDate"), 2520, 900, 1920, 345);

    auto* kinds = new QButtonGroup(w);
    const char* kindCaptions[2] = {"Daily", "Range (Distribution)"};
    for (int i = 0; i < 2; ++i) {
        optDaily[size_t(i)] = ui::makeControl<QRadioButton>(w, QStringLiteral("optDaily(%1)").arg(i), 240,
                                                            1740 + i * 360, 2400, 255);
        optDaily[size_t(i)]->setText(QString::fromLatin1(kindCaptions[i]));
        kinds->addButton(optDaily[size_t(i)], i);
    }
    // Checked before the toggled signal is connected, so the handler does not run here;
    // Form_Load() hides the last day itself.
    optDaily[0]->setChecked(true);

    chkShift = ui::makeControl<QCheckBox>(w, QStringLiteral("chkShift"), 3000, 1680, 900, 255);
    chkShift->setText(QStringLiteral("Shift"));
    fraShift = ui::makeControl<QGroupBox>(w, QStringLiteral("fraShift"), 2880, 1800, 3600, 1320);
    fraShift->setEnabled(false);
    shifts_ = new QButtonGroup(w);
    const char* names[3] = {"optFirst", "optSecond", "optThird"};
    const char* captions[3] = {"7 am - 3 pm", "3 pm - 11 pm", "11 pm - 7 am"};
    for (int i = 0; i < 3; ++i) {
        optShift[size_t(i)] = ui::makeControl<QRadioButton>(fraShift, QString::fromLatin1(names[i]), 240,
                                                            300 + i * 330, 3200, 255);
        optShift[size_t(i)]->setText(QString::fromLatin1(captions[i]));
        // The ids run from 1 to 3, the numbers dispenserShift() takes, and not from 0, which
        // stands there for no shift.
        shifts_->addButton(optShift[size_t(i)], i + 1);
    }
    // The check box overlaps the top edge of the frame, which was created later and would
    // otherwise lie over it.
    chkShift->raise();

    buttons_ = generateAndClose(*this, w, 2685, 3360, [this] { cmdGenerate_Click(); });

    QObject::connect(cmdSearch, &QPushButton::clicked, w, [this] { cmdSearch_Click(); });
    // textChanged also fires when showDispenser() sets the text, so the button follows the box
    // however it was filled.
    QObject::connect(txtIssued, &QLineEdit::textChanged, w,
                     [this](const QString& text) { cmdSearch->setEnabled(!text.isEmpty()); });
    QObject::connect(optDaily[1], &QRadioButton::toggled, w, [this](bool range) {
        // The last day keeps its value while it is hidden.
        lblTo->setVisible(range);
        dpEndDate->setVisible(range);
    });
    // Ticking picks the first shift at once, so the frame does not open without a choice;
    // unticking clears the choice, because cmdGenerate_Click() reads the options and not this box.
    QObject::connect(chkShift, &QCheckBox::clicked, w, [this](bool ticked) {
        fraShift->setEnabled(ticked);
        if (ticked)
            optShift[0]->setChecked(true);
        else
            ClearShift();
    });
}

// The widgets are gone with the window while the form object stays for the next load, so every
// pointer is dropped here.
void frmDispReport::controlsDestroyed() {
    fraIssued = fraShift = nullptr;
    txtIssued = nullptr;
    cmdSearch = nullptr;
    buttons_ = {};
    lblIssued = lblTo = nullptr;
    dpReportDate = dpEndDate = nullptr;
    optDaily.fill(nullptr);
    optShift.fill(nullptr);
    chkShift = nullptr;
    shifts_ = nullptr;
}

void frmDispReport::Form_Load() {
    const QDate day = today();
    startAt(dpReportDate, day, true);
    startAt(dpEndDate, day, true);
    lblTo->hide();
    dpEndDate->hide();
    // A failure to read the descriptions is reported here and does not stop the dialog from
    // loading.
    try {
        db::sourced(QStringLiteral("frmDispReport.LoadShift"), [this] { LoadShift(); });
    } catch (const AppError& e) {
        // The options keep their captions.
        ui::ReportError(e);
    }
}

void frmDispReport::LoadShift() {
    if (!isLoaded()) return;
    const auto descriptions = ShiftDescriptions(mdlMain::Db());
    if (!descriptions) return;
    // Only a null description keeps the caption; an empty text that is not null would replace it.
    for (size_t i = 0; i < 3; ++i)
        if (!(*descriptions)[i].isNull()) optShift[i]->setText((*descriptions)[i].toString());
}

void frmDispReport::ClearShift() {
    if (!isLoaded()) return;
    // An exclusive group refuses to uncheck its chosen button, so exclusiveness is lifted while
    // the three are cleared and then put back.
    shifts_->setExclusive(false);
    for (QRadioButton* option : optShift) option->setChecked(false);
    shifts_->setExclusive(true);
}

// Call it only after a search of gDispensers has succeeded, since it shows whatever that shared
// record holds.
void frmDispReport::showDispenser() {
    // The code as the staff list keeps it (the reports compare it exactly),
    // however it was typed.
    txtIssued->setText(mdlMain::gDispensers->Code);
    lblIssued->setText(mdlMain::gDispensers->DispenserName);
    buttons_.cmdGenerate->setFocus();
}

void frmDispReport::cmdSearch_Click() {
    if (!isLoaded()) return;
    try {
        db::sourced(QStringLiteral("frmDispReport.cmdSearch_Click"), [this] {
            const QString typed = vb::Trim(txtIssued->text());
            // A text that finds a dispenser directly opens no list.
            if (mdlMain::gDispensers->Search(typed)) {
                showDispenser();
                return;
            }
            const QString chosen = mdlMain::gDispenserList->ShowList(typed);
            // The list may have been closed without a choice, or the dialog unloaded while it was
            // open; in both cases the controls must not be touched.
            if (chosen.isEmpty() || !isLoaded()) return;
            // The list gives back only a code, so it is searched again to fill the shared record
            // that showDispenser() reads.
            if (!mdlMain::gDispensers->Search(vb::Trim(chosen))) return;
            showDispenser();
        });
    } catch (const AppError& e) {
        ui::ReportError(e);
    }
}

void frmDispReport::cmdGenerate_Click() {
    if (!isLoaded()) return;
    // checkedId() is -1 when no shift is chosen and is turned into 0 further down, which hands
    // over an empty shift; the second option has id 2 and hands over "2".
    const int chosen = shifts_->checkedId();
    frmView& view = frmView::instance();
    view.DispenserCode = vb::Trim(txtIssued->text());
    const bool range = optDaily[1]->isChecked();
    // A range goes over as two texts, a single day as a date with the time midnight. The fields of
    // the other kind are not touched, so WhatReport must match the kind set here.
    if (range) {
        view.StartDate = dayText(dpReportDate->date());
        view.EndDate = dayText(dpEndDate->date());
    } else {
        view.ReportDate = QDateTime(dpReportDate->date(), QTime(0, 0));
    }
    view.Shift = dispenserShift(chosen < 0 ? 0 : chosen);
    view.WhatReport = qint16(dispenserReport(range));
    ShowReportWindow(true);
}

bool frmDispReport::Form_KeyDown(QKeyEvent* event) {
    if (event->key() != Qt::Key_Escape) return false;
    // Unloading waits until this key press has been dealt with, as it destroys the window that is
    // receiving it. With the window as context, the call is dropped if the window goes first.
    QTimer::singleShot(0, window(), [this] { Unload(); });
    return true;
}

bool frmDispReport::eventFilter(QObject* watched, QEvent* event) {
    if (!isLoaded() || watched != txtIssued || event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    // Also with an empty box: the look-up then offers the whole staff.
    QTimer::singleShot(0, window(), [this] { cmdSearch_Click(); });
    // The key is consumed, so Enter in this box does nothing but start the look-up.
    return true;
}
