/*
 * Text typed in the grid's editor reaches txtEntry_DblClick, which writes it into the ChargeLine
 * of the current row, prices that line, refreshes the totals and then tells the grid the cell is
 * done. The look-up button takes the same path. The template argument S selects the patient kind,
 * the column layout, the price fields and whether discount controls exist. The discount hooks work
 * on the same lines table as the commits, while calls and the two print and editing members keep a
 * trace that tests can read.
 */
#pragma once

// A small charge screen that hosts the entry grid, the shell and (out-patient
// layout) the discount controls, so they are tested apart from any real
// screen.  It is built the way the charge screens are: a single-instance
// window on posting::EntryForm, its lines in a ChargeLines table, its own
// commit and look-up.  The commit is a stand-in: a typed code becomes an
// item at 12.50, a dosage proposes a quantity of 2, a quantity prices the
// line; an empty code or dosage fails and keeps the editor.

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>

#include "platform/ui/FlexGrid.h"
#include "posting/ChargeLine.h"
#include "posting/DiscountTypes.h"
#include "posting/EntryDiscount.h"
#include "posting/EntryForm.h"
#include "posting/EntryShellRules.h"

namespace entryhost {

using namespace posting;

constexpr double kPrice = 12.5;

// S is fixed at compile time, so the two hosts are separate types, each with its own SingleForm
// base. That base depends on S, which is why inherited members are reached through this->.
template <ChargeScreen S>
class EntryHost : public ui::SingleForm<EntryHost<S>, EntryForm> {
    using Base = ui::SingleForm<EntryHost<S>, EntryForm>;

public:
    EntryHost()
        : Base(S == ChargeScreen::OutPatient ? PatientKind::OutPatient : PatientKind::InPatient),
          lines(MakeChargeLines(S)) {}
    QString formName() const override {
        return S == ChargeScreen::OutPatient ? QStringLiteral("frmEntryOPHost")
                                             : QStringLiteral("frmEntryHost");
    }

    // Belongs to the host and not to the window: createControls hands it to the entry controls,
    // and screenControlsDestroyed leaves its contents alone.
    ChargeLines lines;
    // What the host was asked to do, in order.
    QStringList calls;
    int editingStarts = 0;
    // The value isBarCodePrint had when PrintChargeSlip ran, kept so that a later change of the
    // flag does not hide it.
    bool barCodeAtPrint = false;

    // These pointers are null until createControls has run and again after
    // screenControlsDestroyed; discount stays null on the in-patient host.
    QLineEdit* txtHospNum = nullptr;  // the number the posted list opens with
    QLineEdit* txtDocCode = nullptr;  // another field: takes the editor away
    QLabel* lblTotal = nullptr;       // in-patient total charges
    EntryDiscount* discount = nullptr;

    ChargeLine& line(int row) { return lines.line(row); }

protected:
    void createControls(QWidget* window) override {
        window->resize(ui::twips(12000), ui::twips(8000));
        auto* frame = new QGroupBox(QStringLiteral("&List of Requests"), window);
        frame->setObjectName(QStringLiteral("fraList"));
        ui::placeTwips(frame, 120, 600, 11700, 4800);
        // This comes first because grid() and shell() are used below to place and wire the
        // controls.
        this->createEntryControls(window, frame, ChargeLayout(S), lines);
        ui::placeTwips(this->grid().flexMSEntry(), 120, 240, 11400, 4400);
        this->grid().setUp();

        txtHospNum = ui::makeControl<QLineEdit>(window, QStringLiteral("txtHospNum"), 120, 120, 2000, 315);
        txtDocCode = ui::makeControl<QLineEdit>(window, QStringLiteral("txtDocCode"), 2300, 120, 1200, 315);
        lblTotal = ui::makeControl<QLabel>(window, QStringLiteral("lblTotal"), 9000, 120, 2000, 315);
        const auto& s = this->shell();
        // Each button is 1800 wide and the step is 1900, leaving gaps of 100. The sixth starts at
        // 9620 and ends at 11420, inside the window's 12000.
        int left = 120;
        for (QWidget* b : {static_cast<QWidget*>(s.cmdPosted), static_cast<QWidget*>(s.cmdClearRow),
                           static_cast<QWidget*>(s.cmdPrintBarCode), static_cast<QWidget*>(s.cmdPrintSave),
                           static_cast<QWidget*>(s.cmdSave), static_cast<QWidget*>(s.cmdClose)}) {
            ui::placeTwips(b, left, 7300, 1800, 400);
            left += 1900;
        }
        if (S == ChargeScreen::OutPatient) {
            this->grid().hideEditorOnFocusOf(txtHospNum);
            this->grid().hideEditorOnFocusOf(txtDocCode);
            EntryDiscount::Hooks hooks;
            // The discount hooks change the lines in place, so the grid must be refreshed to show
            // the new values. Totals are left to the separate refreshTotals hook.
            hooks.computeAll = [this](const DiscountChoice& c) {
                ComputeAllDiscounts(lines.lines(), c);
                this->grid().refresh();
            };
            hooks.removeAll = [this] {
                RemoveDiscounts(lines.lines());
                this->grid().refresh();
            };
            hooks.totalCharges = [this] { return TotalCharges(lines.lines()); };
            hooks.totalDiscount = [this] { return TotalDiscount(lines.lines()); };
            hooks.refreshTotals = [this] { RefreshTotals(); };
            hooks.focusGrid = [this] {
                if (this->grid().flexMSEntry()->isEnabled()) this->grid().flexMSEntry()->setFocus();
            };
            discount = new EntryDiscount(window, hooks);
            const auto& d = discount->controls();
            ui::placeTwips(d.chkTypeA, 120, 5500, 1800, 300);
            ui::placeTwips(d.TypeA, 120, 5850, 2600, 900);
            ui::placeTwips(d.cmbA, 60, 240, 1200, 315);
            ui::placeTwips(d.cmdApplyA, 1300, 240, 1000, 315);
            ui::placeTwips(d.chkTypeB, 3000, 5500, 1800, 300);
            ui::placeTwips(d.TypeB, 3000, 5850, 3800, 900);
            ui::placeTwips(d.cmbB1, 300, 240, 1200, 315);
            ui::placeTwips(d.cmbB2, 1800, 240, 1200, 315);
            ui::placeTwips(d.cmdApplyB, 3000, 240, 700, 315);
            ui::placeTwips(d.txtDiscount, 7000, 5500, 800, 315);
            ui::placeTwips(d.lblGross, 9000, 5500, 1500, 300);
            ui::placeTwips(d.lblDiscount, 9000, 5850, 1500, 300);
            ui::placeTwips(d.lblNet, 9000, 6200, 1500, 300);
        }
    }

    void Form_Load() override {
        // A patient was found: the grid takes the lines.
        this->grid().flexMSEntry()->setEnabled(true);
    }

    void screenControlsDestroyed() override {
        // Cleared so that the null checks in PostedListNumber and RefreshTotals hold once the
        // widgets are gone.
        txtHospNum = txtDocCode = nullptr;
        lblTotal = nullptr;
        discount = nullptr;
    }

    void txtEntry_DblClick() override {
        EntryGrid& g = this->grid();
        const int row = g.Row(), col = g.Col();
        const QString text = g.txtEntry()->text().trimmed();
        // Recorded before any check, so a rejected commit appears in calls too. The typed text is
        // filled in last, so a "%1" in it stays as typed.
        calls << QStringLiteral("commit %1,%2 %3").arg(row).arg(col).arg(text);
        ChargeLine& l = line(row);
        switch (col) {
            case 1:
                // Returning here skips cellDone, so the grid is not told to move on and the line
                // stays as it was.
                if (text.isEmpty()) return;
                l.code = text;
                l.description = QStringLiteral("ITEM ") + text;
                l.stock = 50;
                // Both price fields get the same value; the second is referencePrice for an
                // out-patient and secondPrice for an in-patient.
                l.unitPrice = kPrice;
                (S == ChargeScreen::OutPatient ? l.referencePrice : l.secondPrice) = kPrice;
                break;
            case 3:
                if (text.isEmpty()) return;
                l.dosage = text;
                // A quantity already above zero survives a change of dosage.
                if (num(l.quantity) <= 0) l.quantity = 2;
                break;
            case 4:
                l.quantity = vb::Val(text);
                break;
            case 7:
                l.remarks = text;
                break;
            default:
                return;
        }
        // Runs after every accepted column, so a new code reprices an existing quantity as well. A
        // code followed by a dosage gives 2 x 12.5 = 25.00; typing 3 as the quantity then gives
        // 37.50.
        if (num(l.quantity) > 0 && l.unitPrice) {
            l.amount = vb::RoundFormat(num(l.quantity) * num(l.unitPrice), 2);
            l.grossAmount = l.amount;
        }
        RefreshTotals();
        g.cellDone();
    }

    void cmdEntry_Click() override {
        // One look-up leaves two entries, such as "lookup 1,1" and then "commit 1,1" with the
        // editor's text.
        calls << QStringLiteral("lookup %1,%2").arg(this->grid().Row()).arg(this->grid().Col());
        txtEntry_DblClick();
    }

    QString PostedListNumber() const override { return txtHospNum ? txtHospNum->text() : QString(); }
    void PrintChargeSlip() override {
        calls << QStringLiteral("print");
        barCodeAtPrint = this->isBarCodePrint;
    }
    void cmdSave_Click() override { calls << QStringLiteral("save"); }
    void cmdPrintSave_Click() override { calls << QStringLiteral("print and save"); }
    void editingStarted() override { ++editingStarts; }

    // The null checks let this run while no controls exist. The out-patient host passes the sum of
    // the amounts to the discount controls; the in-patient host writes its label with a leading
    // blank.
    void RefreshTotals() override {
        if (S == ChargeScreen::OutPatient) {
            if (discount) discount->showPercentTotals(SumOf(lines.lines(), &ChargeLine::amount));
        } else if (lblTotal) {
            lblTotal->setText(QLatin1Char(' ') + TotalCharges(lines.lines()));
        }
    }

    std::optional<PriceOverride> priceOverrideOf(int row) const override {
        return ChargePriceOverride(lines.line(row), S);
    }
    // Uses the same row and S as priceOverrideOf, so both work on the same line under the same
    // screen's rules. Only the line changes here; the totals are not refreshed.
    void applyPriceOverride(int row, double unitPrice, double amount) override {
        ApplyChargePriceOverride(lines.line(row), S, unitPrice, amount);
    }
};

using OutPatientHost = EntryHost<ChargeScreen::OutPatient>;
using InPatientHost = EntryHost<ChargeScreen::InPatient>;

}  // namespace entryhost
