#pragma once

// What the two posted-medicines lists have in common: the in-patient list
// (frmListPosted) and the out-patient list (frmListPostedOP, which also
// lists employees' charges) show one patient's header, the lines posted to
// the patient with their totals, the senior-citizen view of the amounts,
// record the senior-citizen flag, ID and booklet number, reprint the slip of
// the selected line and print the list.  The in-patient list adds the
// patients-med tag, the print of the senior-citizen list and the drug
// profile.  Each window owns one screen of its kind and forwards its events
// to it.

#include <QList>
#include <QString>
#include <functional>

#include "platform/db/Recordset.h"
#include "records/PostedSlipReprint.h"

class AppError;
class QCheckBox;
class QEvent;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QObject;
class QPushButton;
class QWidget;
namespace ui {
class FlexGrid;
class Form;
}  // namespace ui

namespace records {

// ---- The list's arithmetic, on the grid as it shows the lines.

// An amount as the list shows it: the thousands separators taken out, the
// number at the start of the rest (0 when there is none).
double PostedAmount(const QString& text);
// An amount as the list's labels and column 7 show it ("###,###,##0.00").
QString PostedMoney(double amount);

// The list's figures, every one from what the lines stored: a line's
// amount (column 7) is what its slip charged, column 13 the amount before
// the discount the line was charged net of.  Posted, returned and adjusted
// total the amounts before the discount by kind of transaction (column 5;
// any kind other than "Issued" and "Adjusted" counts as returned); the
// discount and the total are the net of issued lines less those of the
// others, so the total is what the slips charged less what came back.  The
// out-patient list counts adjusted amounts off the posted total instead of
// keeping them apart; both lists' Total is the same.  The senior-citizen
// box changes none of them: a line's discount was taken, or not, when it
// was charged.
struct PostedTotals {
    double posted = 0;
    double returned = 0;
    double adjusted = 0;
    double discount = 0;
    double total = 0;
};
PostedTotals ComputePostedTotals(const ui::FlexGrid& grid, SlipPatient list);

// The caption of the senior box with the session's discount percentage:
// "&Senior Citizen ( 20 %)".
QString SeniorCaption();

class PostedListScreen {
public:
    // The window's public properties the screen fills (Age and Sex of the
    // in-patient list; null for the out-patient list).
    PostedListScreen(ui::Form& form, SlipPatient kind, QString* age = nullptr, QString* sex = nullptr);

    // The reprints of the window: an issued line's charge slip, a returned
    // (kind 1) or adjusted (kind 2) line's document.
    std::function<void(const QString& IdNum, const QString& RefNum)> chargeSlip;
    std::function<void(const QString& IdNum, const QString& RefNum, qint16 kind)> creditMemo;

    // ---- Forwarded by the window.
    void createControls(QWidget* window);
    void controlsDestroyed();
    void load(const QString& idNum);
    void activate();
    void unload();
    bool keyDown(QKeyEvent* event);

    // ---- The list's procedures.
    void ClearGridList();
    void ClearAll();
    void Find();
    void ComputeTotals();
    void GetParameters();

    // What a reprint reads of the window.
    PostedListSelection selection() const;
    QString findText() const;

private:
    bool inPatient() const { return kind_ == SlipPatient::InPatient; }
    QString formName() const;
    void reportError(const AppError& e, const char* procedure) const;
    void findInPatient();
    void findOutPatient();
    void fillHeader();
    void listLines();
    void setSeniorFromFind(bool flagged);
    void setPatientsMedFromFind(bool tagged);
    void finishFind();
    void closeLater();

    void chkSenior_Click();
    void chkPatientsMed_Click();
    void cmdUpdateSC_Click();
    void cdmPrintPosted_Click();
    void cmdDrugProfile_Click();
    void cmdPrint_Click();
    void cmdClose_Click();
    void findTextEdited(const QString& text);
    bool gridViewportEvent(QEvent* event);

    ui::Form& form_;
    SlipPatient kind_;
    QString* age_;
    QString* sex_;
    bool openedWithNumber_ = false;
    db::Recordset list_;

    QGroupBox* fraPatInfo = nullptr;
    QLineEdit* txtFind = nullptr;
    QPushButton* cmdFind = nullptr;
    QList<QLabel*> lblPatInfo;
    QGroupBox* fraList = nullptr;
    ui::FlexGrid* flexMSHList = nullptr;
    QLabel* lblTotalPosted = nullptr;
    QLabel* lblTotalReturn = nullptr;
    QLabel* lblAdjusted = nullptr;
    QLabel* lblDiscount = nullptr;
    QLabel* lblTotal = nullptr;
    QCheckBox* chkSenior = nullptr;
    QCheckBox* chkPatientsMed = nullptr;
    QGroupBox* fraSC = nullptr;
    QLineEdit* txtSCID = nullptr;
    QLineEdit* txtBookletNumber = nullptr;
    QPushButton* cmdUpdateSC = nullptr;
    QPushButton* cdmPrintPosted = nullptr;
    QPushButton* cmdPrintSeniorList = nullptr;
    QPushButton* cmdDrugProfile = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdClose = nullptr;
};

}  // namespace records
