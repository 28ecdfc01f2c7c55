/*
 * Runs a modal dialog that corrects the next slip number of the series. Edit puts the caller's
 * number in SlipNumber, Form_Load copies it into the box, and cmdOK_Click overwrites it once the
 * database update has succeeded, so any other way of closing hands back what came in. Enter in the
 * box and the OK button both go through txtCashNumber_Validate, which normalises the text and
 * looks for a saved duplicate.
 */
#include "assessment/frmChangeInvoiceNumber.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "assessment/AssessmentNumbers.h"
#include "core/ControlEvents.h"
#include "core/mdlMain.h"
#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/ui/MsgBox.h"

using mdlMain::Db;

QString frmChangeInvoiceNumber::Edit(const QString& shown) {
    frmChangeInvoiceNumber& editor = instance();
    editor.SlipNumber = shown;
    // The answer is read on the next line, so this call has to last until the window closes.
    ui::ShowModal(editor);
    return editor.SlipNumber;
}

void frmChangeInvoiceNumber::createControls(QWidget* w) {
    w->setWindowTitle(QStringLiteral("Change Slip Number"));
    w->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    w->setFixedSize(ui::twips(4200), ui::twips(1860));
    Frame1 = ui::makeControl<QGroupBox>(w, QStringLiteral("Frame1"), 120, 0, 3960, 1035);
    auto* label = ui::makeControl<QLabel>(Frame1, QStringLiteral("Label1"), 120, 240, 3000, 255);
    label->setText(QStringLiteral("Cash Slip Number:"));
    txtCashNumber = ui::makeControl<QLineEdit>(Frame1, QStringLiteral("txtCashNumber"), 120, 540, 3720, 360);
    txtCashNumber->setText(QStringLiteral("PH00000001"));
    QFont big = txtCashNumber->font();
    big.setBold(true);
    txtCashNumber->setFont(big);
    cmdOK = ui::makeControl<QPushButton>(w, QStringLiteral("cmdOK"), 2760, 1140, 1320, 420);
    cmdOK->setText(QStringLiteral("OK"));
    // In a Qt dialog an auto-default button answers Enter; with that off, Enter in the box
    // validates without also pressing OK.
    cmdOK->setAutoDefault(false);

    controlevents::upperCaseTyping(txtCashNumber);
    controlevents::onKeyDown(txtCashNumber, [this](QKeyEvent* e) {
        if (!controlevents::isEnter(e)) return false;
        // Enter moves on, as Tab does, once the number is taken.
        if (txtCashNumber_Validate() && cmdOK) controlevents::focusByKey(cmdOK);
        return true;
    });
    QObject::connect(cmdOK, &QPushButton::clicked, w, [this] { cmdOK_Click(); });
}

void frmChangeInvoiceNumber::controlsDestroyed() {
    // The null pointers are what Form_Activate, cmdOK_Click and the Enter handler test to find
    // that the controls are gone.
    Frame1 = nullptr;
    txtCashNumber = nullptr;
    cmdOK = nullptr;
}

void frmChangeInvoiceNumber::Form_Load() {
    txtCashNumber->setText(vb::Trim(SlipNumber));
}

void frmChangeInvoiceNumber::Form_Activate() {
    if (!txtCashNumber) return;
    txtCashNumber->selectAll();
    txtCashNumber->setFocus(Qt::OtherFocusReason);
}

bool frmChangeInvoiceNumber::txtCashNumber_Validate() {
    const std::optional<QString> number = assessment::NormaliseSlipNumber(txtCashNumber->text());
    if (number) txtCashNumber->setText(*number);
    // Done before any message, so a refused number is ready to be typed over. An accepted one
    // leaves the focus here too, hence the Enter handler's own move to cmdOK.
    txtCashNumber->selectAll();
    txtCashNumber->setFocus(Qt::OtherFocusReason);
    if (!number) {
        ui::MsgBox(QStringLiteral("Cash slip number is not valid. Pls Check!"), ui::vbInformation);
        return false;
    }
    try {
        const bool taken = db::sourced(QStringLiteral("frmChangeInvoiceNumber.CheckSlipExists"),
                                       [&] { return assessment::CheckSlipExists(Db(), *number); });
        if (!taken) return true;
        ui::MsgBox(QStringLiteral("Cash slip number already exists! Please check your series number."),
                   ui::vbInformation, QStringLiteral("Message"));
    } catch (const AppError& e) {
        ui::ReportError(e);
    }
    // Reached for a number already taken and for a failed check alike: a number that could not be
    // checked is refused.
    return false;
}

void frmChangeInvoiceNumber::cmdOK_Click() {
    // Validated again because OK can be clicked without Enter, or after further typing.
    if (!txtCashNumber_Validate() || !txtCashNumber) return;
    const QString number = vb::Trim(txtCashNumber->text());
    try {
        db::sourced(QStringLiteral("frmChangeInvoiceNumber.UpdateRefNum"),
                    [&] { assessment::UpdateRefNum(Db(), assessment::SlipCounterValue(number)); });
    } catch (const AppError& e) {
        // The window stays open with the opener's number still to hand back.
        ui::ReportError(e);
        return;
    }
    SlipNumber = number;
    Unload();
}
