#include "core/frmLogOff.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QMovie>
#include <QPainter>
#include <QScreen>
#include <QValidator>

#include "core/ControlEvents.h"
#include "core/mdlMain.h"
#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/db/TextMatch.h"
#include "platform/libraries/LogOnDialog.h"
#include "platform/libraries/SessionUser.h"
#include "platform/ui/MsgBox.h"

using namespace mdlMain;

namespace {

const QString kTitle = QStringLiteral("MESSAGE");

// Whatever is typed shows in capitals.
class UpperCase : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        input = input.toUpper();
        return Acceptable;
    }
};

// The log-on button, in its normal and its highlighted look.
QPixmap buttonPicture(const QSize& size, bool highlighted) {
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(pm.rect()).adjusted(1, 1, -1, -1);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, highlighted ? QColor(0x9C, 0xC8, 0xF5) : QColor(0xF0, 0xF0, 0xF0));
    g.setColorAt(1, highlighted ? QColor(0x2F, 0x6F, 0xC0) : QColor(0xB8, 0xB8, 0xB8));
    p.setBrush(g);
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
    p.drawRoundedRect(r, 6, 6);
    QFont f = QApplication::font();
    f.setBold(true);
    p.setFont(f);
    p.setPen(highlighted ? Qt::white : Qt::black);
    p.drawText(r, Qt::AlignCenter, QStringLiteral("Log On"));
    return pm;
}

}  // namespace

void frmLogOff::createControls(QWidget* w) {
    // No title bar, no control box, a fixed single border.
    w->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint);
    w->setFixedSize(ui::twips(6000), ui::twips(2700));
    w->setMouseTracking(true);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        w->move(screen->availableGeometry().center() - w->rect().center());

    // The words of the background.
    auto* lblEmplNo = ui::makeControl<QLabel>(w, QStringLiteral("lblEmplNo"), 300, 480, 2475, 255);
    lblEmplNo->setText(QStringLiteral("Employee #"));
    auto* lblPassword = ui::makeControl<QLabel>(w, QStringLiteral("lblPassword"), 300, 1320, 2475, 255);
    lblPassword->setText(QStringLiteral("Password"));

    QFont bold = w->font();
    bold.setBold(true);
    txtEmplNo = ui::makeControl<QLineEdit>(w, QStringLiteral("txtEmplNo"), 300, 780, 2475, 375);
    txtEmplNo->setMaxLength(15);
    txtEmplNo->setFont(bold);
    txtEmplNo->setValidator(new UpperCase(txtEmplNo));
    lblEmplNo->setBuddy(txtEmplNo);

    txtPassword = ui::makeControl<QLineEdit>(w, QStringLiteral("txtPassword"), 300, 1620, 2475, 375);
    txtPassword->setMaxLength(15);
    txtPassword->setFont(bold);
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    txtPassword->setValidator(new UpperCase(txtPassword));
    lblPassword->setBuddy(txtPassword);

    Animation1 = ui::makeControl<QLabel>(w, QStringLiteral("Animation1"), 3360, 300, 2295, 915);
    Animation1->setAlignment(Qt::AlignCenter);

    for (int i = 0; i < 2; ++i) {
        Image1[i] = ui::makeControl<QLabel>(w, QStringLiteral("Image1(%1)").arg(i), 3900, 1560, 1050, 675);
        Image1[i]->setPixmap(buttonPicture(Image1[i]->size(), i == 1));
        Image1[i]->setMouseTracking(true);
        Image1[i]->setCursor(Qt::PointingHandCursor);
    }

    QWidget::setTabOrder(txtEmplNo, txtPassword);
    KeyPreview = true;

    // The button lights up while the mouse is over it; a click logs on.
    for (QLabel* image : Image1) {
        controlevents::on(image, [this](QEvent* e) {
            if (e->type() == QEvent::MouseMove) {
                // Consumed here: the background would put the normal look back.
                showButton(true);
                return true;
            }
            if (e->type() == QEvent::MouseButtonRelease &&
                static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
                logOn();
                return true;
            }
            return false;
        });
    }
    controlevents::on(w, [this](QEvent* e) {
        if (e->type() == QEvent::MouseMove) showButton(false);
        return false;
    });
    // A click on the animation leaves the program (after asking).
    controlevents::on(Animation1, [this](QEvent* e) {
        if (e->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
            exitProgram();
            return true;
        }
        return false;
    });
}

void frmLogOff::controlsDestroyed() {
    txtEmplNo = txtPassword = nullptr;
    Animation1 = nullptr;
    Image1[0] = Image1[1] = nullptr;
}

void frmLogOff::Form_Load() {
    // The clip is a resource of the installation; without it (or without a
    // player for it) the place stays empty.
    auto* clip = new QMovie(QCoreApplication::applicationDirPath() + QStringLiteral("/torvex2.avi"),
                            QByteArray(), Animation1);
    if (clip->isValid()) {
        Animation1->setMovie(clip);
        clip->start();
    } else {
        delete clip;
    }
    Image1[1]->setGeometry(Image1[0]->geometry());
    Image1[1]->hide();
}

void frmLogOff::showButton(bool highlighted) {
    if (!Image1[0]) return;
    Image1[1]->setVisible(highlighted);
    Image1[0]->setVisible(!highlighted);
}

void frmLogOff::Form_QueryUnload(bool& cancel, int unloadMode) {
    // A log-on or the confirmed exit are the only ways out.
    if (unloadMode != ui::vbFormCode) cancel = true;
}

bool frmLogOff::Form_KeyDown(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        exitProgram();
        return true;
    }
    if (controlevents::isEnter(event)) {
        QWidget* focus = window()->focusWidget();
        if (focus == txtPassword) {
            logOn();
            return true;
        }
        if (focus == txtEmplNo) {
            txtPassword->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return false;
}

void frmLogOff::logOn() {
    showButton(false);
    bool allowed = false;
    try {
        allowed = AllowEntry();
    } catch (const AppError& e) {
        ui::ReportError(e);
        return;
    }
    if (!allowed) return;
    Entered = true;
    Unload();
}

void frmLogOff::exitProgram() {
    if (ui::MsgBox(QStringLiteral("Are you sure to exit this program?"),
                   ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2, kTitle) != ui::vbYes)
        return;
    gSkipExitPrompt = true;
    Entered = false;
    Unload();
}

bool frmLogOff::AllowEntry() {
    const QString employee = vb::Trim(txtEmplNo->text());
    const QString password = vb::Trim(txtPassword->text());
    if (employee.isEmpty()) {
        ui::MsgBox(QStringLiteral("You have not entered your Employee # yet."), ui::vbInformation, kTitle);
        return false;
    }
    if (password.isEmpty()) {
        ui::MsgBox(QStringLiteral("You have not entered your password."), ui::vbInformation, kTitle);
        return false;
    }
    return db::sourced(QStringLiteral("frmLogOff.AllowEntry"), [&] {
        // The password's letters count in any case here.  An unknown
        // employee and a wrong password are refused alike; a row without a
        // password lets nobody in.
        const db::ConnectionSettings& settings = Db().settings();
        db::Recordset rs = LogOnDialog::PasswordRows(Db(), {employee, QStringLiteral("15"), false, true},
                                                     password, settings.cipherKey, settings.cipherSeed);
        if (rs.eof()) {
            ui::MsgBox(QStringLiteral("Invalid identification entry!"), ui::vbExclamation, kTitle);
            // A refused password is not left on the screen to be tried again.
            txtPassword->clear();
            return false;
        }

        // The session goes on in the hands of the employee who logged on:
        // what it records names that employee, under the number as the
        // password table stores it (a stored "ph07", typed "PH07" in the
        // capitals this box shows, is carried as "ph07"), and the rights are
        // theirs.
        const QString code = db::storedCode(rs.field(QStringLiteral("EmployeeId")));
        const QString name = rs.text(QStringLiteral("Name"));
        const bool canUserSettings = rs.hasField(QStringLiteral("CanUserSettings")) &&
                                     !rs.isNull(QStringLiteral("CanUserSettings")) &&
                                     rs.field(QStringLiteral("CanUserSettings")).toInt() != 0;
        gEmployeeCode = code;
        gEmployeeName = name;
        Rights = rs.text(QStringLiteral("Rights"));
        if (gUser) gUser->setIdentity(code, name, gUser->Position(), canUserSettings);
        return true;
    });
}
