// The bare side of bench_startup: a Qt dialog with the log-on window's
// controls (two captions, the employee number, the password, OK and Cancel),
// its title, flags, font, size and place, shown as a program's first window
// and nothing else.

#include <QApplication>
#include <QDialog>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    QApplication::setFont(font);
    QDialog w;
    w.setWindowTitle(QStringLiteral("Log On - Pharmacy Dispensing"));
    w.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* grid = new QGridLayout(&w);
    auto* id = new QLineEdit(&w);
    id->setMaxLength(15);
    auto* password = new QLineEdit(&w);
    password->setMaxLength(15);
    password->setEchoMode(QLineEdit::Password);
    auto* idCaption = new QLabel(QStringLiteral("&Employee No.:"), &w);
    idCaption->setBuddy(id);
    auto* passwordCaption = new QLabel(QStringLiteral("&Password:"), &w);
    passwordCaption->setBuddy(password);
    grid->addWidget(idCaption, 0, 0);
    grid->addWidget(id, 0, 1);
    grid->addWidget(passwordCaption, 1, 0);
    grid->addWidget(password, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(new QPushButton(QStringLiteral("&OK"), &w));
    buttons->addWidget(new QPushButton(QStringLiteral("&Cancel"), &w));
    grid->addLayout(buttons, 2, 0, 1, 2);
    w.setFixedSize(320, 120);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        w.move(screen->availableGeometry().center() - w.rect().center());
    // Modal, as a log-on is.
    return w.exec();
}
