/*
 * Checks that a typed reference belongs to a document and passes it to the shared frmView for the
 * report in ReportType. Leaving the box schedules txtRefNum_Validate, while OK or Enter runs it at
 * once if it is still needed. Two fields link these paths: verified_ holds the last reference
 * found, and checkPending_ marks a scheduled check that has not run yet.
 */
#include "reports/frmVerification.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "core/mdlMain.h"
#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MsgBox.h"
#include "reports/ReportDialogData.h"
#include "reports/ReportDialogKit.h"
#include "reports/frmView.h"

using namespace reportdialogs;

void frmVerification::createControls(QWidget* w) {
    dialogWindow(w, 5160, 2040, QStringLiteral("Verification"));
    KeyPreview = true;
    lblRefNum = ui::makeControl<QLabel>(w, QStringLiteral("lblRefNum"), 240, 300, 1320, 255);
    lblRefNum->setText(QStringLiteral("Reference #: "));
    txtRefNum = ui::makeControl<QLineEdit>(w, QStringLiteral("txtRefNum"), 1560, 240, 2400, 345);
    txtRefNum->setMaxLength(10);
    txtRefNum->setStyleSheet(QStringLiteral("QLineEdit { background: white; }"));
    txtRefNum->installEventFilter(this);
    lblRefNum->setBuddy(txtRefNum);
    lblHint = ui::makeControl<QLabel>(w, QStringLiteral("lblHint"), 240, 780, 4680, 255);
    lblHint->setText(QStringLiteral("Enter Reference Number  or <ESC>/Cancel to exit"));
    lblHint->setTextFormat(Qt::PlainText);
    const char* captions[2] = {"&OK", "&Cancel"};
    for (int i = 0; i < 2; ++i) {
        optOptions[size_t(i)] = button(w, QStringLiteral("optOptions(%1)").arg(i),
                                       QString::fromLatin1(captions[i]), 2280 + i * 1380, 1320, 1260, 420);
        optOptions[size_t(i)]->setFlat(true);
        QObject::connect(optOptions[size_t(i)], &QPushButton::clicked, w, [this, i] { optOptions_Click(i); });
    }
}

void frmVerification::controlsDestroyed() {
    lblRefNum = lblHint = nullptr;
    txtRefNum = nullptr;
    optOptions.fill(nullptr);
}

void frmVerification::Form_Load() {
    // Resets what an earlier showing left, so a reference accepted then has to be checked again.
    txtRefNum->clear();
    verified_.clear();
    checkPending_ = false;
}

// Forgets the accepted reference before the message, so the next OK checks anew. The box is tested
// afterwards because the dialog may close while the message is open.
void frmVerification::refuse(const QString& prompt, int style, const QString& title) {
    verified_.clear();
    ui::MsgBox(prompt, style, title);
    // The focus stays in the box until a known reference is typed.
    if (txtRefNum) txtRefNum->setFocus(Qt::OtherFocusReason);
}

bool frmVerification::txtRefNum_Validate() {
    if (!isLoaded()) return false;
    // Cleared first, so a check still waiting in the timer does nothing when its turn comes after
    // this one.
    checkPending_ = false;
    const QString reference = vb::Trim(txtRefNum->text());
    bool exists = false;
    try {
        // The pointer's scope is the try block, so it is normal again before refuse shows a
        // message.
        ui::Hourglass hourglass;
        exists = db::sourced(QStringLiteral("frmVerification.txtRefNum_Validate"),
                             [&] { return DocumentExists(mdlMain::Db(), reference); });
    } catch (const AppError& e) {
        refuse(e.description(), ui::vbCritical, QStringLiteral("Error"));
        return false;
    }
    if (!exists) {
        refuse(QStringLiteral("Document doesn't exist!"), ui::vbInformation, QStringLiteral("Notification"));
        return false;
    }
    verified_ = reference;
    return true;
}

void frmVerification::optOptions_Click(int index) {
    if (!isLoaded()) return;
    if (index == 1) {
        Unload();
        return;
    }
    // A reference not checked since it was typed is checked now: no report
    // of an unknown document.
    const QString reference = vb::Trim(txtRefNum->text());
    // With "A1" verified and nothing pending, OK goes straight to the report; with "A2" in the box
    // the check runs first, and a refusal stops here.
    if ((checkPending_ || reference != verified_) && !txtRefNum_Validate()) return;
    frmView& view = frmView::instance();
    view.vlRefnum = reference;
    view.WhatReport = ReportType;
    ShowReportWindow(true);
    // Back from the report, the box is ready for the next reference.
    if (isLoaded() && txtRefNum) {
        txtRefNum->setFocus(Qt::OtherFocusReason);
        txtRefNum->selectAll();
    }
}

bool frmVerification::Form_KeyDown(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Unloading waits until the key has been delivered, so the window is not torn down while
        // it is still handling the event.
        QTimer::singleShot(0, window(), [this] { Unload(); });
        return true;
    }
    if (QApplication::focusWidget() != txtRefNum) return false;
    // Enter in the box checks the reference and shows its document, as OK
    // does; an unknown one keeps the focus in the box.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        !(event->modifiers() & ~Qt::KeypadModifier)) {
        // The mask ignores the keypad flag, so the keypad's Enter counts too, while Ctrl or Shift
        // with Enter goes on to typedThrough.
        optOptions_Click(0);
        return true;
    }
    return typedThrough(window(), event);
}

bool frmVerification::eventFilter(QObject* watched, QEvent* event) {
    if (!isLoaded() || watched != txtRefNum || event->type() != QEvent::FocusOut) return false;
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    // Only Tab, Shift+Tab and the mouse count as leaving. Focus lost to another window, to a
    // message or through a shortcut schedules no check.
    if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason && reason != Qt::MouseFocusReason)
        return false;
    // Leaving for Cancel checks nothing: the dialog is being closed.
    if (QApplication::focusWidget() == optOptions[1]) return false;
    // The check may open a message that moves the focus, so it runs after this focus change is
    // complete. If OK has checked the reference by then, the flag is down and the timer does
    // nothing.
    checkPending_ = true;
    QTimer::singleShot(0, window(), [this] {
        if (isLoaded() && checkPending_) txtRefNum_Validate();
    });
    return false;
}
