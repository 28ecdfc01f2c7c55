#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "posting/DiscountTypes.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace db {
class Connection;
}

namespace posting {

// The discount controls of a charge screen: the check boxes of discount
// types A and B with their rate lists and Apply buttons, and the percentage
// box with the gross, discount and net labels.  The two types exclude each
// other; ticking or clearing a box (by hand or from code) sets the frames
// and lists as the pharmacists know them, and clearing a ticked box takes
// its discounts off the lines.  The lines are the screen's: Hooks apply and
// remove the discounts (posting::ComputeAllDiscounts / RemoveDiscounts on
// its LineTable, then EntryGrid::refresh to show them) and give its totals.
//
// Built on `parent` in the design state (frames and Apply buttons
// disabled); the screen places and shows the controls it uses.  The
// cash-sale screens build it in their own style (Options): whole per cents
// in the lists and type A as a plain percentage (DiscountStyle::CashSale),
// without the percentage box, whose "lblDiscount" those screens name
// otherwise.
class EntryDiscount : public QObject {
    Q_OBJECT
public:
    struct Options {
        DiscountStyle style = DiscountStyle::Charge;
        // The percentage box with its gross, discount and net labels.
        bool percentBox = true;
    };

    struct Hooks {
        std::function<void(const DiscountChoice&)> computeAll;  // discount every line
        std::function<void()> removeAll;                        // take every type discount off
        std::function<QString()> totalCharges;                  // for the net label after either
        std::function<QString()> totalDiscount;                 // for the discount label after either
        // Leaving the box: the screen shows its totals for the lines as they
        // stand now (after an Apply, on a cleared screen), as it does after
        // a line changed.
        std::function<void()> refreshTotals;
        std::function<void()> focusGrid;                        // Enter in the percentage box
    };

    struct Controls {
        QCheckBox* chkTypeA = nullptr;  // "Discount Type &A"
        QCheckBox* chkTypeB = nullptr;  // "Discount Type &B"
        QGroupBox* TypeA = nullptr;     // cmbA, cmdApplyA
        QComboBox* cmbA = nullptr;
        QPushButton* cmdApplyA = nullptr;  // "A&pply"
        QGroupBox* TypeB = nullptr;        // cmbB1 ("&1."), cmbB2 ("&2."), cmdApplyB
        QComboBox* cmbB1 = nullptr;
        QComboBox* cmbB2 = nullptr;
        QPushButton* cmdApplyB = nullptr;  // "App&ly"
        // The percentage box (none without Options::percentBox).
        QLineEdit* txtDiscount = nullptr;  // the percentage, captions "Di&scount" and "%"
        QLabel* lblGross = nullptr;        // caption "Gross "
        QLabel* lblDiscount = nullptr;     // caption "Discount"
        QLabel* lblNet = nullptr;          // caption "Net Amt."
        QLabel* lblGrossCaption = nullptr;
        QLabel* lblDiscountCaption = nullptr;
        QLabel* lblNetCaption = nullptr;
        QLabel* lblPercentCaption = nullptr;
        QLabel* lblPercentSign = nullptr;
    };

    EntryDiscount(QWidget* parent, Hooks hooks) : EntryDiscount(parent, std::move(hooks), Options()) {}
    EntryDiscount(QWidget* parent, Hooks hooks, const Options& options);
    ~EntryDiscount() override;
    const Controls& controls() const { return c_; }

    // Fills the lists (type B into both of its lists) with the rates as
    // the style shows them ("20.00%", "20%"); a list that receives rates
    // shows its first.
    void setRates(const QList<double>& typeA, const QList<double>& typeB);
    void loadRates(db::Connection& connection);

    // The ticked type and the rates its lists show.
    DiscountChoice choice() const;
    // The percentage typed in the box (0 when empty or without the box), as
    // the lines are priced at it: a text that is no figure counts as none
    // (leaving the box refuses it).
    double percent() const;
    // The percentage for a save: refused unless a per cent from none to
    // 100 (AppError without a source, naming the "discount percentage").
    double checkedPercent() const;
    // The gross, discount and net labels for a gross and the box's
    // percentage, each a blank and the figure as money (" 5.00"): one form
    // on every screen whatever changed it, no leading zeros, never ".00".
    void showPercentTotals(double gross);
    // The company out-patient screen takes the box's percentage into the
    // prices of the lines entered while it is typed (companies charged at
    // the out-patient price); the slip charges the lines' amounts and
    // nothing more.  There the labels show the lines' own figures: the
    // net their amounts, the discount what the types took off them, the
    // gross both together, so that they always agree with the slip.
    void setPercentInPrices(bool inPrices) { percentInPrices_ = inPrices; }

    // ---- Handlers, run by the controls.
    void ComputeAllDiscounts();
    void RemoveDiscounts();
    void chkTypeA_Click();
    void chkTypeB_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The words that refuse the box's text (checkedPercent); empty when it
    // is taken.
    QString percentRefusal() const;
    void showTypeTotals();
    double rateOf(const QComboBox* list) const;

    Controls c_;
    Hooks hooks_;
    Options options_;
    bool percentInPrices_ = false;
};

}  // namespace posting
