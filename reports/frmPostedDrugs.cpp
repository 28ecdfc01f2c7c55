/*
 * Looks up one drug, or takes all of them, and hands the choice with two cut-off days to the
 * shared frmView, which shows the report. cmdFind_Click, run by the button or by Enter in the box,
 * calls findDrug, which searches through the shared record mdlMain::gDrug->Drug; the click then
 * copies that record into the labels and drugCaption_. Generate starts disabled and is enabled by
 * a successful look-up or by ticking chkAll. cmdGenerate_Click works from the controls and the
 * kept caption, so the look-up has to come first unless all drugs are wanted.
 */
#include "reports/frmPostedDrugs.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "core/mdlMain.h"
#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/libraries/DrugCatalog.h"
#include "platform/libraries/DrugPicker.h"
#include "platform/ui/MsgBox.h"
#include "reports/ReportDialogKit.h"
#include "reports/ReportDialogRules.h"
#include "reports/frmView.h"

using namespace reportdialogs;

namespace {

// The drug as the report's header prints it: name and description, with
// the supplier in parentheses when the item has one.
QString captionOf(const DrugRecord& drug) {
    // Name "A", description "B" and supplier "C" give "A B (C)", and "A B" without a supplier. The
    // space is added even when the description is empty.
    QString caption = drug.DrugName + QLatin1Char(' ') + drug.Description;
    if (!drug.Supplier.SupplierName.isEmpty())
        caption += QStringLiteral(" (") + drug.Supplier.SupplierName + QLatin1Char(')');
    return caption;
}

}  // namespace

void frmPostedDrugs::createControls(QWidget* w) {
    dialogWindow(w, 6840, 5280, QStringLiteral("Drugs Consumption Report"));

    fraFind = ui::makeControl<QGroupBox>(w, QStringLiteral("fraFind"), 120, 60, 6600, 2400);
    fraFind->setTitle(QStringLiteral("Enter Drug Name or Drug Code"));
    txtFind = ui::makeControl<QLineEdit>(fraFind, QStringLiteral("txtFind"), 120, 300, 2400, 345);
    // The limit also cuts text set by code, so the drug code that cmdFind_Click writes back has to
    // fit into ten characters.
    txtFind->setMaxLength(10);
    txtFind->installEventFilter(this);
    cmdFind = button(fraFind, QStringLiteral("cmdFind"), QStringLiteral("..."), 2580, 285, 480, 375);
    const char* captions[4] = {"Drug Name:", "Description:", "Generic:", "On Hand:"};
    // Rows are 375 apart: the last starts at 780 + 3 * 375 = 1905 and ends at 2160, inside the
    // frame's height of 2400. The index of lblDrugName follows the captions, so 3 is the stock
    // that cmdGenerate_Click passes on.
    for (int i = 0; i < 4; ++i) {
        auto* caption = ui::makeControl<QLabel>(fraFind, QStringLiteral("lblCaption(%1)").arg(i), 120,
                                                780 + i * 375, 1200, 255);
        caption->setText(QString::fromLatin1(captions[i]));
        lblDrugName[size_t(i)] = ui::makeControl<QLabel>(fraFind, QStringLiteral("lblDrugName(%1)").arg(i),
                                                         1380, 780 + i * 375, 5100, 255);
    }
    lblDrugName[3]->setText(QStringLiteral("0"));

    fraDates = ui::makeControl<QGroupBox>(w, QStringLiteral("fraDates"), 120, 2520, 3300, 1200);
    fraDates->setTitle(QStringLiteral("Cut-off dates"));
    auto* startLabel = ui::makeControl<QLabel>(fraDates, QStringLiteral("lblStart"), 120, 360, 600, 255);
    startLabel->setText(QStringLiteral("&Start"));
    dpStart = datePicker(fraDates, QStringLiteral("dpStart"), 780, 300, 2340, 345);
    startLabel->setBuddy(dpStart);
    auto* endLabel = ui::makeControl<QLabel>(fraDates, QStringLiteral("lblEnd"), 120, 780, 600, 255);
    endLabel->setText(QStringLiteral("&End"));
    dpEnd = datePicker(fraDates, QStringLiteral("dpEnd"), 780, 720, 2340, 345);
    endLabel->setBuddy(dpEnd);

    chkAll = ui::makeControl<QCheckBox>(w, QStringLiteral("chkAll"), 3600, 2640, 3000, 255);
    chkAll->setText(QStringLiteral("Print All Drugs"));
    chkLog = ui::makeControl<QCheckBox>(w, QStringLiteral("chkLog"), 3600, 3000, 3000, 255);
    chkLog->setText(QStringLiteral("Print Logbook (With Doctor)"));
    chkHozPhar = ui::makeControl<QCheckBox>(w, QStringLiteral("chkHozPhar"), 3600, 3360, 3000, 255);
    chkHozPhar->setText(QStringLiteral("HOZ Pharmacy Report"));

    buttons_ = generateAndClose(*this, w, 2925, 4440, [this] { cmdGenerate_Click(); });
    buttons_.cmdGenerate->setEnabled(false);

    // The window is the context object, so both connections end when it is destroyed. The clicked
    // signal comes from the user; a setChecked in code would not run chkAll_Click.
    QObject::connect(cmdFind, &QPushButton::clicked, w, [this] { cmdFind_Click(); });
    QObject::connect(chkAll, &QCheckBox::clicked, w, [this] { chkAll_Click(); });
}

// The null pointers tell code resuming after a picker or message that the dialog has gone.
// drugCaption_ stays, because drugCaption() must still answer after closing.
void frmPostedDrugs::controlsDestroyed() {
    fraFind = fraDates = nullptr;
    txtFind = nullptr;
    cmdFind = nullptr;
    buttons_ = {};
    lblDrugName.fill(nullptr);
    dpStart = dpEnd = nullptr;
    chkAll = chkLog = chkHozPhar = nullptr;
}

void frmPostedDrugs::Form_Load() {
    // The day is read once, so both pickers agree even if midnight passes between the two calls.
    const QDate day = today();
    startAt(dpStart, day, true);
    startAt(dpEnd, day, true);
}

// Tries the text as a code first. A number that matches no code ends the look-up at once, while
// other text goes to the picker: an unknown "123" returns empty, "PARA" opens the list. The caller
// reads the shared record straight afterwards, so a successful return must leave the chosen drug
// in it.
QString frmPostedDrugs::findDrug(const QString& typed) {
    DrugRecord& drug = mdlMain::gDrug->Drug;
    QString code = typed;
    if (drug.SearchDrug(code)) return code;
    if (vb::IsNumeric(typed)) return QString();
    // A name (or part of a code): the pharmacist picks the drug.
    code = mdlMain::gListDrugs->ShowList(typed);
    // An empty answer means that nothing was picked. The box is tested because the dialog may have
    // been closed while the list was open.
    if (code.isEmpty()) {
        if (txtFind) txtFind->setFocus();
        return QString();
    }
    // The first search was for the typed text, so the record has to be searched again for the
    // picked code before the caller reads it.
    drug.SearchDrug(code);
    return code;
}

void frmPostedDrugs::cmdFind_Click() {
    if (!isLoaded()) return;
    QString code;
    try {
        code = db::sourced(QStringLiteral("frmPostedDrugs.cmdFind_Click"),
                           [&] { return findDrug(vb::Trim(txtFind->text())); });
    } catch (const AppError& e) {
        ui::ReportError(e);
        return;
    }
    // The look-up may have shown the picker, during which the dialog can close, so the controls
    // are checked again before use.
    if (!isLoaded()) return;
    if (code.isEmpty()) {
        ui::MsgBox(QStringLiteral("Drug code not found!"), ui::vbExclamation, QStringLiteral("MESSAGE"));
        if (!txtFind) return;
        txtFind->setFocus();
        // The labels still show the drug found before, which is not the one
        // in the box: nothing is generated until a drug is found again (or
        // every drug is asked for).
        buttons_.cmdGenerate->setEnabled(chkAll->isChecked());
        return;
    }
    const DrugRecord& drug = mdlMain::gDrug->Drug;
    // Replaces a typed name by the code found, since cmdGenerate_Click takes the code from this
    // box and not from the record.
    txtFind->setText(drug.DrugCode);
    lblDrugName[0]->setText(drug.DrugName);
    lblDrugName[1]->setText(drug.Description);
    lblDrugName[2]->setText(drug.GenericName);
    lblDrugName[3]->setText(vb::CStr(drug.Invent.StockOnHand));
    drugCaption_ = captionOf(drug);
    buttons_.cmdGenerate->setEnabled(true);
    buttons_.cmdGenerate->setFocus();
}

// Unticking disables Generate even if a drug was found earlier: that drug has to be looked up
// again.
void frmPostedDrugs::chkAll_Click() {
    const bool all = chkAll->isChecked();
    txtFind->setEnabled(!all);
    cmdFind->setEnabled(!all);
    buttons_.cmdGenerate->setEnabled(all);
}

void frmPostedDrugs::cmdGenerate_Click() {
    if (!isLoaded()) return;
    frmView& view = frmView::instance();
    view.WhatReport = chkLog->isChecked() ? 22 : 7;
    // Every drug: the report reads an empty code as all of them, whatever
    // drug was looked up before.
    const bool all = chkAll->isChecked();
    view.DrugCode = all ? QString() : vb::Trim(txtFind->text());
    view.StartDate = dayText(dpStart->date());
    view.EndDate = dayText(dpEnd->date());
    view.DrugName = all ? QString() : drugCaption_;
    // This is the stock as it was shown at the look-up; it is not read again here.
    view.OnHand = all ? QString() : vb::Trim(lblDrugName[3]->text());
    view.Checked = chkHozPhar->isChecked();
    ShowReportWindow(true);
}

bool frmPostedDrugs::eventFilter(QObject* watched, QEvent* event) {
    if (!isLoaded() || watched != txtFind) return false;
    if (event->type() == QEvent::FocusIn) {
        // Selecting waits until the focus event and a mouse press behind it are handled, as the
        // press would otherwise set the cursor and drop the selection. With the box as context,
        // the call lapses if the box is destroyed.
        QTimer::singleShot(0, txtFind, [box = txtFind] { box->selectAll(); });
    } else if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // The look-up may open the picker and show a message: it runs
            // once the key has been delivered.
            QTimer::singleShot(0, window(), [this] { cmdFind_Click(); });
            return true;
        }
        return typeCapital(txtFind, key);
    }
    return false;
}
