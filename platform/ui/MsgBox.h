#pragma once

#include <QString>
#include <functional>

class AppError;

namespace ui {

// The message-box styles and answers of the old program, with their values,
// so a style is written as it always was: vbYesNo + vbQuestion.
enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};

enum MsgBoxResult : int {
    vbOK = 1,
    vbCancel = 2,
    vbAbort = 3,
    vbRetry = 4,
    vbIgnore = 5,
    vbYes = 6,
    vbNo = 7
};

// One shown message, as a test sees it.
struct MsgBoxCall {
    QString prompt;
    int style = vbOKOnly;
    QString title;  // as shown: the program's title when none was given
    int buttons() const { return style & 0x0f; }
    int icon() const { return style & 0x70; }
};

// The program's title, shown on boxes that name none.
QString programTitle();
void setProgramTitle(const QString& title);

// Shows a message box and returns the answer (vbOK, vbYes, ...).  Every
// message of the program goes through here.
int MsgBox(const QString& prompt, int style = vbOKOnly, const QString& title = QString());

// Test seam: while a handler is installed it answers every box instead of
// the user (and sees the box exactly as it would be shown).
using MsgBoxHandler = std::function<int(const MsgBoxCall&)>;
void setMsgBoxHandler(MsgBoxHandler handler);

// Reports a failure in the user's words: its description under the
// program's title (a box is never shown empty), and work another
// workstation did first (dbErrWorkTaken) under "Message".  The procedure it
// happened in and its number, which mean nothing to the user, go to the
// error log with the description (logError, platform/base/ErrorLog.h).
void ReportError(const AppError& error);
void ReportError(const QString& source, const QString& description);

}  // namespace ui
