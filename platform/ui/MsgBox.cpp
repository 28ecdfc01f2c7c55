#include "platform/ui/MsgBox.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include "platform/base/AppError.h"
#include "platform/base/ErrorLog.h"

namespace ui {

namespace {
QString& titleStore() {
    static QString title = QStringLiteral("Pharmacy Dispensing");
    return title;
}
MsgBoxHandler& handlerStore() {
    static MsgBoxHandler handler;
    return handler;
}

// The widest a box may be on its screen: Qt's own limit for a message box.
int boxLimit(const QMessageBox& box) {
    const QScreen* screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
    const int screenWidth = screen ? screen->availableGeometry().width() : 1024;
    return screenWidth <= 1024 ? screenWidth : qMin(screenWidth - 480, 1000);
}

// What the window manager's title bar needs to show `title` whole: the
// title in the desktop's font, bold as title bars write it, and beside it
// the window's icon and its three buttons with their spacing.  A box
// narrower than that has its title cut ("Pharmac... spensing").
int titleBarWidth(const QString& title) {
    constexpr int kIconAndButtons = 110;
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title) + kIconAndButtons;
}

// A box sizes to its text and to its title.  Qt wraps anything wider than
// a fixed 500 pixels, which broke one-line messages in two ("Please try /
// again."): the text gets the width of its longest line, up to what the
// screen holds beside the icon and the margins; only longer lines wrap.
// A short message under a long title gets the room its title needs.
void fitBox(QMessageBox& box) {
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!label) return;
    int widest = 0;
    const QFontMetrics metrics(label->font());
    for (const QString& line : box.text().split(QLatin1Char('\n')))
        widest = qMax(widest, metrics.horizontalAdvance(line));
    const int limit = boxLimit(box);
    // Less the icon, the spacing and the margins beside the text.
    label->setMinimumWidth(qMin(widest + 2, limit - 150));
    // A short text under a long title: the text's row takes the room the
    // title needs (the row of buttons may be the wider one already), within
    // what the screen holds.
    const int wanted = qMin(titleBarWidth(box.windowTitle()), limit);
    const auto minimumWidth = [&box] {
        box.layout()->invalidate();
        return box.layout()->totalMinimumSize().width();
    };
    if (!box.layout() || minimumWidth() >= wanted) return;
    const int text = label->minimumWidth();
    label->setMinimumWidth(wanted);
    const int besideText = minimumWidth() - wanted;
    label->setMinimumWidth(qMax(text, wanted - besideText));
}
}  // namespace

QString programTitle() {
    return titleStore();
}
void setProgramTitle(const QString& title) {
    titleStore() = title;
}
void setMsgBoxHandler(MsgBoxHandler handler) {
    handlerStore() = std::move(handler);
}

int MsgBox(const QString& prompt, int style, const QString& title) {
    MsgBoxCall call{prompt, style, title.isEmpty() ? programTitle() : title};
    if (handlerStore()) return handlerStore()(call);

    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(call.title);
    box.setText(prompt);
    switch (call.icon()) {
        case vbCritical:
            box.setIcon(QMessageBox::Critical);
            break;
        case vbQuestion:
            box.setIcon(QMessageBox::Question);
            break;
        case vbExclamation:
            box.setIcon(QMessageBox::Warning);
            break;
        case vbInformation:
            box.setIcon(QMessageBox::Information);
            break;
        default:
            box.setIcon(QMessageBox::NoIcon);
            break;
    }
    struct Choice {
        QString caption;
        int answer;
    };
    QList<Choice> choices;
    switch (call.buttons()) {
        case vbOKCancel:
            choices = {{QStringLiteral("OK"), vbOK}, {QStringLiteral("Cancel"), vbCancel}};
            break;
        case vbAbortRetryIgnore:
            choices = {{QStringLiteral("&Abort"), vbAbort},
                       {QStringLiteral("&Retry"), vbRetry},
                       {QStringLiteral("&Ignore"), vbIgnore}};
            break;
        case vbYesNoCancel:
            choices = {{QStringLiteral("&Yes"), vbYes},
                       {QStringLiteral("&No"), vbNo},
                       {QStringLiteral("Cancel"), vbCancel}};
            break;
        case vbYesNo:
            choices = {{QStringLiteral("&Yes"), vbYes}, {QStringLiteral("&No"), vbNo}};
            break;
        case vbRetryCancel:
            choices = {{QStringLiteral("&Retry"), vbRetry}, {QStringLiteral("Cancel"), vbCancel}};
            break;
        default:
            choices = {{QStringLiteral("OK"), vbOK}};
            break;
    }
    QList<QPushButton*> buttons;
    for (const Choice& c : choices) buttons << box.addButton(c.caption, QMessageBox::AcceptRole);
    const int defaultIndex = (style & vbDefaultButton3) ? 2 : (style & vbDefaultButton2) ? 1 : 0;
    box.setDefaultButton(buttons.value(qMin(defaultIndex, int(buttons.size()) - 1)));
    // Esc and the close box give Cancel where there is one, otherwise the
    // only button of an OK box.  A Yes/No question whose default is No (one
    // whose Yes loses work) is answered No by Esc as well; any other Yes/No
    // box cannot be dismissed without an answer, as on the old platform.
    int escapeAnswer = 0;
    for (const Choice& c : choices)
        if (c.answer == vbCancel) escapeAnswer = vbCancel;
    if (choices.size() == 1) escapeAnswer = vbOK;
    if ((style & 0x0f) == vbYesNo && defaultIndex == 1) escapeAnswer = vbNo;
    if (escapeAnswer) {
        for (int i = 0; i < choices.size(); ++i)
            if (choices[i].answer == escapeAnswer) box.setEscapeButton(buttons[i]);
    }
    fitBox(box);
    box.exec();
    for (int i = 0; i < buttons.size(); ++i)
        if (box.clickedButton() == buttons[i]) return choices[i].answer;
    return escapeAnswer ? escapeAnswer : choices.last().answer;
}

void ReportError(const QString& source, const QString& description) {
    ReportError(AppError(source, description));
}

void ReportError(const AppError& error) {
    // The procedure and the number are for whoever looks into it: they go
    // to the error log, and the user reads the description alone.
    logError(error);
    // A lost connection is not the fault of the procedure that met it: one
    // message, which says what to do.
    if (error.number() == dbErrConnectionLost) {
        // What a timer runs while the message is up meets the same loss:
        // it adds no second box over the first.
        static bool showing = false;
        if (showing) return;
        struct Showing {
            bool& flag;
            explicit Showing(bool& f) : flag(f) { flag = true; }
            ~Showing() { flag = false; }
        } guard(showing);
        MsgBox(error.description(), vbExclamation);
        return;
    }
    // Nor is a password check that must wait or got no answer, nor what
    // another workstation holds: in plain words, what became of it.
    if (error.number() == dbErrTooManyTries || error.number() == dbErrPasswordUnchecked ||
        error.number() == dbErrHeld) {
        MsgBox(error.description(), vbExclamation);
        return;
    }
    // Nor is work another workstation did first.
    if (error.number() == dbErrWorkTaken) {
        MsgBox(error.description(), vbExclamation, QStringLiteral("Message"));
        return;
    }
    // Any other failure, a fault of the disk or of a file among them.
    MsgBox(error.description().isEmpty() ? QStringLiteral("The operation failed without giving a reason.")
                                         : error.description(),
           vbCritical);
}

}  // namespace ui
