#include "core/frmBuildDiscount.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/ControlEvents.h"
#include "core/PercentBox.h"
#include "core/PostedFigures.h"
#include "core/mdlMain.h"
#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/ui/MsgBox.h"

using namespace mdlMain;

namespace {

// A caption, its box and a "%" after it, on one line of a frame.
QLineEdit* percentLine(QWidget* frame, int line, const QString& caption, const QString& boxName) {
    const int top = 300 + line * 420;
    auto* l =
        ui::makeControl<QLabel>(frame, QStringLiteral("lbl") + boxName.mid(3), 180, top + 60, 1500, 255);
    l->setText(caption);
    auto* box = ui::makeControl<QLineEdit>(frame, boxName, 1740, top, 1000, 315);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setBuddy(box);
    MakePercentBox(box);
    auto* pct =
        ui::makeControl<QLabel>(frame, QStringLiteral("lblPct") + boxName.mid(3), 2800, top + 60, 300, 255);
    pct->setText(QStringLiteral("%"));
    return box;
}

}  // namespace

void frmBuildDiscount::createControls(QWidget* w) {
    w->setWindowTitle(QStringLiteral("BUILD FILE"));
    w->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    w->setFixedSize(ui::twips(3540), ui::twips(3420));

    auto* Frame1 = ui::makeControl<QGroupBox>(w, QStringLiteral("Frame1"), 120, 60, 3300, 1500);
    Frame1->setTitle(QStringLiteral("Discount"));
    txtCash = percentLine(Frame1, 0, QStringLiteral("Cash"), QStringLiteral("txtCash"));
    txtEmployee = percentLine(Frame1, 1, QStringLiteral("Employee"), QStringLiteral("txtEmployee"));
    txtSC = percentLine(Frame1, 2, QStringLiteral("Senior Citizen"), QStringLiteral("txtSC"));

    auto* Frame2 = ui::makeControl<QGroupBox>(w, QStringLiteral("Frame2"), 120, 1650, 3300, 780);
    Frame2->setTitle(QStringLiteral("VAT"));
    txtVAT = percentLine(Frame2, 0, QStringLiteral("VAT"), QStringLiteral("txtVAT"));

    cmdSave = ui::makeControl<QPushButton>(w, QStringLiteral("cmdSave"), 2205, 2580, 1215, 450);
    cmdSave->setText(QStringLiteral("SAVE"));
    cmdSave->setAutoDefault(false);
    QObject::connect(cmdSave, &QPushButton::clicked, w, [this] { cmdSave_Click(); });

    // Enter in a box moves on to the next one, and from VAT to SAVE, where
    // a further Enter saves: the percentages are typed one after the other
    // and nothing is saved by an Enter pressed in a box.
    const QList<QWidget*> order{txtCash, txtEmployee, txtSC, txtVAT, cmdSave};
    for (qsizetype i = 0; i + 1 < order.size(); ++i) {
        QWidget::setTabOrder(order.at(i), order.at(i + 1));
        QWidget* next = order.at(i + 1);
        controlevents::onEnter(order.at(i), [next] { controlevents::focusByKey(next); });
    }
}

void frmBuildDiscount::controlsDestroyed() {
    txtCash = txtEmployee = txtSC = txtVAT = nullptr;
    cmdSave = nullptr;
}

void frmBuildDiscount::Form_Load() {
    try {
        db::sourced(QStringLiteral("frmBuildDiscount.Form_Load"), [&] {
            const db::Recordset rs =
                Db().query(QStringLiteral("SELECT Cash, Employee, SeniorCitizen, VAT "
                                          "FROM Inventory.tbPharmaDiscountType LIMIT 1"));
            if (rs.eof()) {
                for (QLineEdit* box : {txtCash, txtEmployee, txtSC, txtVAT})
                    box->setText(QStringLiteral("0"));
                return;
            }
            // A percentage never filled in reads as 0, as start-up reads it.
            txtCash->setText(vb::CStr(rs.number(QStringLiteral("Cash"))));
            txtEmployee->setText(vb::CStr(rs.number(QStringLiteral("Employee"))));
            txtSC->setText(vb::CStr(rs.number(QStringLiteral("SeniorCitizen"))));
            txtVAT->setText(vb::CStr(rs.number(QStringLiteral("VAT"))));
        });
    } catch (const AppError& e) {
        // The dialog is not shown.
        ui::ReportError(e);
        Unload();
    }
}

void frmBuildDiscount::cmdSave_Click() {
    // Every rate a per cent from none to 100, each box checked before
    // anything is sent: a refused box is named, gets the focus, and the
    // dialog stays for it to be put right.
    struct Box {
        QLineEdit* box;
        const char* field;
    };
    const Box boxes[] = {{txtCash, "cash discount"},
                         {txtEmployee, "employee discount"},
                         {txtSC, "senior citizen discount"},
                         {txtVAT, "VAT rate"}};
    QVariantList rates;
    for (const Box& b : boxes) {
        try {
            rates << CheckPercentText(QString::fromLatin1(b.field), b.box->text());
        } catch (const AppError& e) {
            ui::MsgBox(e.description(), ui::vbExclamation, QStringLiteral("Message"));
            if (!txtCash) return;  // the answer closed the dialog
            b.box->setFocus(Qt::OtherFocusReason);
            b.box->selectAll();
            return;
        }
    }
    saved_ = true;
    try {
        Db().call(QStringLiteral("Inventory..Pharma_InsertDiscountType"), rates);
    } catch (const AppError& e) {
        saved_ = false;
        ui::MsgBox(e.description(), ui::vbOKOnly, QStringLiteral("Message"));
    }
    if (saved_)
        ui::MsgBox(QStringLiteral("Data successfully saved."), ui::vbInformation, QStringLiteral("Message"));
    Unload();
}
