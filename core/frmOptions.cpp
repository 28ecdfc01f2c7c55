#include "core/frmOptions.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/PercentBox.h"
#include "core/PostedFigures.h"
#include "core/mdlMain.h"
#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/libraries/PharmacyOptions.h"
#include "platform/ui/MsgBox.h"

using namespace mdlMain;

namespace {

QLabel* label(QWidget* parent, const QString& name, const QString& text, int left, int top, int width) {
    auto* l = ui::makeControl<QLabel>(parent, name, left, top, width, 255);
    l->setText(text);
    return l;
}

}  // namespace

qint16 frmOptions::BoxValue(const QString& text) {
    return vb::CInt(vb::Val(text));
}

void frmOptions::createControls(QWidget* w) {
    w->setWindowTitle(QStringLiteral("Options"));
    w->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    w->setFixedSize(ui::twips(4800), ui::twips(2745));

    auto* Frame1 = ui::makeControl<QGroupBox>(w, QStringLiteral("Frame1"), 120, 60, 4560, 795);
    Frame1->setTitle(QStringLiteral("Communication Files"));
    label(Frame1, QStringLiteral("Label1"), QStringLiteral("Comm. File List Refresh Rate"), 120, 360, 2700);
    txtRefreshRate =
        ui::makeControl<QLineEdit>(Frame1, QStringLiteral("txtRefreshRate"), 2880, 300, 855, 315);
    txtRefreshRate->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label(Frame1, QStringLiteral("Label2"), QStringLiteral("mins."), 3795, 360, 600);

    auto* Frame2 = ui::makeControl<QGroupBox>(w, QStringLiteral("Frame2"), 120, 930, 4560, 795);
    Frame2->setTitle(QStringLiteral("Senior Citizens"));
    label(Frame2, QStringLiteral("Label3"), QStringLiteral("Senior Citizen Discount"), 120, 360, 2700);
    txtSCDiscount = ui::makeControl<QLineEdit>(Frame2, QStringLiteral("txtSCDiscount"), 2880, 300, 855, 315);
    txtSCDiscount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    MakePercentBox(txtSCDiscount);
    label(Frame2, QStringLiteral("Label4"), QStringLiteral("%"), 3795, 360, 600);

    cmdOK = ui::makeControl<QPushButton>(w, QStringLiteral("cmdOK"), 3465, 1920, 1215, 405);
    cmdOK->setText(QStringLiteral("&OK"));
    cmdOK->setAutoDefault(false);
    QObject::connect(cmdOK, &QPushButton::clicked, w, [this] { cmdOK_Click(); });
    KeyPreview = true;
}

void frmOptions::controlsDestroyed() {
    txtRefreshRate = txtSCDiscount = nullptr;
    cmdOK = nullptr;
}

void frmOptions::Form_Load() {
    gOptions->Load();
    txtSCDiscount->setText(QString::number(gOptions->SCDiscount()));
    txtRefreshRate->setText(QString::number(gOptions->RefreshRate()));
}

bool frmOptions::Form_KeyDown(QKeyEvent* event) {
    if (event->key() != Qt::Key_Escape) return false;
    Unload();
    return true;
}

void frmOptions::cmdOK_Click() {
    // The discount is a per cent from none to 100, kept as a whole number;
    // any other is named before anything is kept, and the dialog stays with
    // the box to put it right.
    double percent = 0;
    try {
        percent = CheckPercentText(QStringLiteral("senior citizen discount"), txtSCDiscount->text());
    } catch (const AppError& e) {
        ui::MsgBox(e.description(), ui::vbExclamation, QStringLiteral("Message"));
        if (!txtSCDiscount) return;  // the answer closed the dialog
        txtSCDiscount->setFocus(Qt::OtherFocusReason);
        txtSCDiscount->selectAll();
        return;
    }
    // The refresh time is kept as a whole number of minutes the options
    // hold in 16 bits; a figure beyond them is named, with the limit, and
    // the dialog stays with the box to put it right.
    qint16 refreshRate = 0;
    try {
        refreshRate = BoxValue(txtRefreshRate->text());
    } catch (const AppError& e) {
        if (e.number() != vbErrOverflow) throw;
        const bool below = vb::Val(txtRefreshRate->text()) < 0;
        ui::MsgBox(QStringLiteral("The Comm. File List Refresh Rate cannot be kept: %1 is %2 the box takes "
                                  "(%3 %4 mins.).")
                       .arg(txtRefreshRate->text().trimmed(),
                            below ? QStringLiteral("less than") : QStringLiteral("more than"),
                            below ? QStringLiteral("at least") : QStringLiteral("at most"),
                            below ? QStringLiteral("-32768") : QStringLiteral("32767")),
                   ui::vbExclamation, QStringLiteral("Message"));
        if (!txtRefreshRate) return;  // the answer closed the dialog
        txtRefreshRate->setFocus(Qt::OtherFocusReason);
        txtRefreshRate->selectAll();
        return;
    }
    try {
        db::sourced(QStringLiteral("frmOptions.cmdOK_Click"), [&] {
            // Both values are read before either is kept: a value the options
            // cannot hold changes nothing.
            const qint16 scDiscount = vb::CInt(percent);
            gRefreshRate = refreshRate;
            gSCDiscount = scDiscount;
            gOptions->Save(gRefreshRate, gSCDiscount);
        });
    } catch (const AppError& e) {
        ui::ReportError(e);
        return;
    }
    Unload();
}
