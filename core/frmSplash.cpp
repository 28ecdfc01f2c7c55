/*
 * Builds the frameless start-up window from a drawn picture, a title, a progress bar and a status
 * bar, then sets the bar's range. createControls gives each widget an object name, and pb() later
 * finds the bar by that name, so Form_Load depends on createControls having run first.
 */
#include "core/frmSplash.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QVBoxLayout>

#include "platform/ui/MsgBox.h"

namespace {

// The splash picture: the pharmacy's Rx mark on a green cross.
QPixmap picture() {
    QPixmap pm(ui::twips(1500), ui::twips(1500));
    // A new QPixmap starts with undefined pixels. Without this fill, the four corners outside the
    // cross would show garbage instead of the window behind them.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const int w = pm.width();
    // Integer division: a picture 100 pixels wide gives an arm of 33, so the bars cover pixels 33
    // to 65 and the right and bottom margins are one pixel wider.
    const int arm = w / 3;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1b, 0x7f, 0x3b));
    p.drawRect(arm, 0, arm, w);
    p.drawRect(0, arm, w, arm);
    p.setPen(Qt::white);
    QFont f(QStringLiteral("Times New Roman"));
    // A size in pixels, not points, keeps the letter in proportion to the arm whatever the
    // screen's resolution.
    f.setPixelSize(arm);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(arm, arm, arm, arm), Qt::AlignCenter, QString(QChar(0x211E)));
    return pm;
}

}  // namespace

QProgressBar* frmSplash::pb() const {
    return control<QProgressBar>(QStringLiteral("pb"));
}

void frmSplash::createControls(QWidget* w) {
    w->setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    w->setFixedSize(ui::twips(6000), ui::twips(3600));
    // Must follow setFixedSize, because half of the window's final size is subtracted from the
    // centre. With no primary screen the window keeps its default position.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        w->move(screen->availableGeometry().center() - w->rect().center());
    w->setStyleSheet(QStringLiteral("background: white;"));
    auto* layout = new QVBoxLayout(w);
    auto* img = new QLabel(w);
    img->setObjectName(QStringLiteral("imgLogo"));
    img->setPixmap(picture());
    img->setAlignment(Qt::AlignCenter);
    auto* title = new QLabel(ui::programTitle(), w);
    title->setObjectName(QStringLiteral("lblTitle"));
    QFont tf = title->font();
    tf.setPointSize(16);
    tf.setBold(true);
    title->setFont(tf);
    title->setAlignment(Qt::AlignCenter);
    auto* loading = new QLabel(QStringLiteral("Loading..."), w);
    loading->setObjectName(QStringLiteral("lblLoading"));
    auto* bar = new QProgressBar(w);
    bar->setObjectName(QStringLiteral("pb"));
    bar->setTextVisible(false);
    // Where a wait for the server is told (ui::showServerWaits).
    auto* status = new QStatusBar(w);
    status->setObjectName(QStringLiteral("sbrSplash"));
    status->setSizeGripEnabled(false);
    // The stretch of 1 gives the picture the spare height; the other rows have none.
    layout->addWidget(img, 1);
    layout->addWidget(title);
    layout->addWidget(loading);
    layout->addWidget(bar);
    layout->addWidget(status);
}

void frmSplash::Form_Load() {
    // One step of the bar for each family library that connects.
    pb()->setValue(0);
    pb()->setMinimum(0);
    // With this maximum, a value of 7 fills a third of the bar.
    pb()->setMaximum(21);
}
