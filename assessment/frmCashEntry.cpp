// The assessment screen: its controls, loading per client and option flag,
// clearing, closing, F1, the grid's hooks and totals.  Buyer identification
// is in frmCashEntryBuyer.cpp, the item look-up in frmCashEntryLookup.cpp.

#include "assessment/frmCashEntry.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include "assessment/AssessmentQueries.h"
#include "assessment/CashSale.h"
#include "core/PercentBox.h"
#include "core/mdlMain.h"
#include "core/mdlMainSettings.h"
#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/ui/Captions.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"

using namespace mdlMain;
using assessment::DiscountOption;
using assessment::Figure;
using assessment::num;

namespace {

// Design size of the working area in twips. At 96 dots per inch 15 twips make a pixel, so the area
// is 778 by 571 pixels.
constexpr int kWidth = 11670;
constexpr int kHeight = 8565;
// An OLE colour keeps red in its lowest byte and blue in its third, so this value is blue and not
// red; setColour converts it through ui::OleColor.
constexpr quint32 kBlue = 0xFF0000;

// How much higher than designed the legend's row stands (and the grid
// above it is shorter), in twips: at the designed place the frame's
// bottom edge cut the row in half.
constexpr int kLegendRise = 240;

QLabel* label(QWidget* parent, const QString& name, const QString& text, int left, int top, int width,
              int height = 255) {
    auto* l = ui::makeControl<QLabel>(parent, name, left, top, width, height);
    l->setText(text);
    return l;
}

QPushButton* pictureButton(QWidget* parent, const QString& name, int left, int top, const QString& tip) {
    auto* b = ui::makeControl<QPushButton>(parent, name, left, top, 345, 315);
    b->setIcon(parent->style()->standardIcon(QStyle::SP_FileDialogContentsView));
    b->setAutoDefault(false);
    b->setToolTip(tip);
    return b;
}

// Changes one role in the widget's own palette and leaves the others alone. A label does not paint
// its background by itself, so a Window colour would stay unseen without the auto-fill.
void setColour(QWidget* w, QPalette::ColorRole role, quint32 colour) {
    QPalette p = w->palette();
    p.setColor(role, ui::OleColor(colour));
    w->setPalette(p);
    if (role == QPalette::Window) w->setAutoFillBackground(true);
}

// Replaces the whole list. With emptyFirst a blank entry takes index 0 and the items start at 1,
// which lets the user go back to no choice. Adding to an empty list can make its first entry
// current, so callers that want nothing chosen set the index to -1 afterwards.
void fill(QComboBox* list, const QStringList& items, bool emptyFirst) {
    list->clear();
    if (emptyFirst) list->addItem(QString());
    list->addItems(items);
}

}  // namespace

// Static, so it can be installed through setNumberEditor before the screen exists. While it is
// empty, mnuEditSequenceNumbers_Click does nothing.
frmCashEntry::NumberEditor frmCashEntry::numberEditor_;

// The lines belong to the form object and not to the window: c_ is made and dropped with the
// controls, while lines_ stays, so totals and row checks can be asked for with no window open.
frmCashEntry::frmCashEntry()
    : SingleForm(posting::PatientKind::OutPatient, assessment::col::UnitPrice),
      lines_(assessment::MakeAssessmentLines()) {}

frmCashEntry::~frmCashEntry() = default;

// The comparison is exact, including upper and lower case.
bool frmCashEntry::isClient(const char* code) {
    return gClientName == QLatin1String(code);
}

// Wraps the work of an event handler. The handler's name goes along as the error's source, so
// "cmdSave_Click" is passed on as "frmCashEntry.cmdSave_Click". An AppError is shown and ends
// here, so the caller goes on as if the work had returned; other exceptions pass through.
void frmCashEntry::reported(const char* handler, const std::function<void()>& work) {
    try {
        db::sourced(QStringLiteral("frmCashEntry.") + QLatin1String(handler), work);
    } catch (const AppError& e) {
        ui::ReportError(e);
    }
}

void frmCashEntry::setNumberEditor(NumberEditor editor) {
    numberEditor_ = std::move(editor);
}

// ---------------------------------------------------------------------------
// Controls in their design state

void frmCashEntry::createControls(QWidget* w) {
    w->setWindowTitle(QStringLiteral("Assessment Entry"));
    KeyPreview = true;
    // Made afresh for each window, and before the create... helpers run, since they write their
    // controls through c_.
    c_ = std::make_unique<Controls>();
    Controls& c = *c_;

    auto* layout = new QVBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    c.mnuBar = new QMenuBar(w);
    c.mnuBar->setObjectName(QStringLiteral("mnuBar"));
    layout->setMenuBar(c.mnuBar);
    QMenu* menu = c.mnuBar->addMenu(QStringLiteral("Menu"));
    menu->setObjectName(QStringLiteral("mnuMenu"));
    c.mnuMenu = menu->menuAction();
    c.mnuEditSequenceNumbers = menu->addAction(QStringLiteral("Edit Sequence Numbers"));
    c.mnuEditSequenceNumbers->setObjectName(QStringLiteral("mnuEditSequenceNumbers"));
    // Shown beside the item; the key itself reaches the screen through its
    // key preview, like every other key.
    c.mnuEditSequenceNumbers->setShortcut(QKeySequence(Qt::Key_F1));
    // With this context Qt would fire the shortcut only while the action's own widget has the
    // focus. Form_KeyDown handles F1, so a wider context could take the key before it or run the
    // editor twice.
    c.mnuEditSequenceNumbers->setShortcutContext(Qt::WidgetShortcut);
    // The bar stays hidden until loadSteps finds a pre-numbered variant. Form_KeyDown uses its
    // visibility to decide whether F1 opens the editor.
    c.mnuBar->hide();

    auto* area = new QWidget(w);
    area->setObjectName(QStringLiteral("frmArea"));
    area->setFixedSize(ui::twips(kWidth), ui::twips(kHeight));
    layout->addWidget(area);

    createTransactionArea(area);

    c.Frame1 = ui::makeControl<QGroupBox>(area, QStringLiteral("Frame1"), 120, 2310, 11430, 3495);
    c.Frame1->setTitle(QStringLiteral("&2. List of Drugs "));
    // Builds the grid from the client's column layout over lines_. The grid is placed and set up
    // only after this call, and setUp follows the placing so that it works with the final size.
    createEntryControls(w, c.Frame1, assessment::AssessmentLayout(gClientName), lines_);
    // The legend's row lies whole inside the frame, under the grid.
    ui::placeTwips(grid().flexMSEntry(), 120, 240, 11190, 3135 - kLegendRise);
    grid().setUp();
    // The grid ends at 240 + 2895 = 3135 and the legend starts at 3165, leaving 30 twips between
    // them. The row is 255 high and so ends at 3420, inside the frame's 3495.
    const int legendTop = 3405 - kLegendRise;
    c.lblLegend = label(c.Frame1, QStringLiteral("lblLegend"), QStringLiteral("Legend :"), 120, legendTop, 800);
    c.Label3 = label(c.Frame1, QStringLiteral("Label3"), QStringLiteral("Regular Price"), 960, legendTop, 1500);
    setColour(c.Label3, QPalette::Window, assessment::kRegularPriceColour);
    c.Label4 = label(c.Frame1, QStringLiteral("Label4"), QStringLiteral("Fixed Price"), 2520, legendTop, 1500);
    setColour(c.Label4, QPalette::Window, assessment::kFixedPriceColour);
    c.Label5 = label(c.Frame1, QStringLiteral("Label5"), QStringLiteral("MDRP"), 4080, legendTop, 1500);
    setColour(c.Label5, QPalette::Window, assessment::kMdrpColour);
    c.Label5->hide();

    createDiscountAreas(area);

    c.Frame2 = ui::makeControl<QGroupBox>(area, QStringLiteral("Frame2"), 120, 7080, 6000, 645);
    c.Frame2->setTitle(QStringLiteral("CHECKER"));
    c.txtCheckerID =
        ui::makeControl<QLineEdit>(c.Frame2, QStringLiteral("txtCheckerID"), 120, 240, 1300, 315);
    c.txtCheckerID->setMaxLength(80);
    c.cmdSearch =
        pictureButton(c.Frame2, QStringLiteral("cmdSearch"), 1440, 240, QStringLiteral("Find the checker"));
    c.txtCheckerName =
        ui::makeControl<QLineEdit>(c.Frame2, QStringLiteral("txtCheckerName"), 1830, 240, 4050, 315);
    c.txtCheckerName->setReadOnly(true);

    c.fraClass = ui::makeControl<QGroupBox>(area, QStringLiteral("fraClass"), 6240, 7080, 3000, 645);
    c.fraClass->setTitle(QStringLiteral("Employee Discount Type"));
    c.cboClassEmployee =
        ui::makeControl<QComboBox>(c.fraClass, QStringLiteral("cboClassEmployee"), 120, 240, 2760, 315);
    c.fraClass->hide();

    // The shell's buttons with this screen's captions; it lists no posted
    // medicines.
    const auto& s = shell();
    // Made with a token size; the loop below gives it its place in the button row.
    c.cmdPrintPreview = ui::makeControl<QPushButton>(area, QStringLiteral("cmdPrintPreview"), 0, 0, 1, 1);
    c.cmdPrintPreview->setText(QStringLiteral("Print Pre&view"));
    c.cmdPrintPreview->setToolTip(QStringLiteral("Print/Save Entry"));
    s.cmdClearRow->setText(QStringLiteral("C&ancel "));
    c.cmdClearAll = ui::makeControl<QPushButton>(area, QStringLiteral("cmdClearAll"), 0, 0, 1, 1);
    c.cmdClearAll->setText(QStringLiteral("Clear &All"));
    c.cmdClearAll->setToolTip(QStringLiteral("Clear all entries"));
    s.cmdClose->setText(QStringLiteral("&Close"));
    s.cmdPosted->hide();
    int left = 120;
    // Each button is 1800 wide with 90 between two, hence the step of 1890. The sixth starts at
    // 120 + 5 * 1890 = 9570 and ends at 11370, inside the area's 11670. The order in this list is
    // the order on screen.
    for (QPushButton* b :
         {c.cmdPrintPreview, s.cmdPrintSave, s.cmdSave, s.cmdClearRow, c.cmdClearAll, s.cmdClose}) {
        // Moving a widget to another parent hides it, which is why show() follows for each button.
        b->setParent(area);
        ui::placeTwips(b, left, 7860, 1800, 500);
        b->setAutoDefault(false);
        b->show();
        left += 1890;
    }
    // The save buttons stand enabled: the saves check the lines themselves.
    s.cmdPrintSave->setEnabled(true);
    s.cmdSave->setEnabled(true);

    // Comes after all controls are made, because it dereferences their pointers, and after their
    // first values are set, so that building the screen runs no handler.
    connectControls();
    QWidget::setTabOrder(c.txtPatName, c.txtIdNumber);
}

// Builds the parts that only some variants use as well, and hides them. loadSteps shows the
// Teskari box, the dialysis box and the assessment number when the variant asks for them.
void frmCashEntry::createTransactionArea(QWidget* area) {
    Controls& c = *c_;
    c.Frame4 = ui::makeControl<QGroupBox>(area, QStringLiteral("Frame4"), 120, 60, 11430, 2265);
    c.Frame4->setTitle(QStringLiteral("&1. Transaction Information"));
    QWidget* f = c.Frame4;

    c.lblCaption = label(f, QStringLiteral("lblCaption"), QStringLiteral("WALK-IN"), 120, 270, 1800, 330);
    QFont bold = c.lblCaption->font();
    bold.setBold(true);
    c.lblCaption->setFont(bold);
    setColour(c.lblCaption, QPalette::WindowText, kBlue);
    auto box = [f](const QString& name, const QString& text, int left, int width) {
        auto* b = ui::makeControl<QCheckBox>(f, name, left, 285, width, 285);
        b->setText(text);
        return b;
    };
    c.chkInPatient = box(QStringLiteral("chkInPatient"), QStringLiteral("In-Patient"), 2040, 1215);
    c.chkOutPatient = box(QStringLiteral("chkOutPatient"), QStringLiteral("Out-Patient"), 3300, 1335);
    c.chkTeskari = box(QStringLiteral("chkTeskari"), QStringLiteral("Teskari"), 4700, 1000);
    c.chkTeskari->hide();
    c.chkDialysis =
        box(QStringLiteral("chkDialysis"), QStringLiteral("Dialysis Patient / Senior Citizen"), 5760, 3060);
    c.chkDialysis->hide();
    c.chkEmployee = box(QStringLiteral("chkEmployee"), QStringLiteral("Employee Price"), 8880, 1500);
    c.chkEmployee->hide();

    label(f, QStringLiteral("lblPatName"), QStringLiteral("Patient/Business Name"), 120, 675, 1800);
    c.txtPatName = ui::makeControl<QLineEdit>(f, QStringLiteral("txtPatName"), 1980, 630, 9300, 315);
    c.txtPatName->setMaxLength(80);
    c.txtPatName->setText(QStringLiteral("CASH"));
    c.lblRefNum = label(f, QStringLiteral("Label2(4)"), QStringLiteral("Assessment # : "), 7100, 675, 1300);
    c.lblRefNum->hide();
    c.txtRefNum = ui::makeControl<QLineEdit>(f, QStringLiteral("txtRefNum"), 8460, 630, 2820, 315);
    c.txtRefNum->setReadOnly(true);
    setColour(c.txtRefNum, QPalette::Text, kBlue);
    c.txtRefNum->hide();

    c.fraMasterInfo = ui::makeControl<QGroupBox>(f, QStringLiteral("fraMasterInfo"), 60, 960, 5640, 690);
    c.fraMasterInfo->setFlat(true);
    label(c.fraMasterInfo, QStringLiteral("lblIdNumber"), QStringLiteral("&Admission # :"), 60, 75, 1200);
    c.txtIdNumber =
        ui::makeControl<QLineEdit>(c.fraMasterInfo, QStringLiteral("txtIdNumber"), 1260, 30, 1500, 315);
    c.cmdIdnum = pictureButton(c.fraMasterInfo, QStringLiteral("cmdIdnum"), 2790, 30,
                               QStringLiteral("Find the patient"));
    label(c.fraMasterInfo, QStringLiteral("lblHospNum"), QStringLiteral("&Hospital # : "), 3240, 75, 1000);
    c.txtHospNum =
        ui::makeControl<QLineEdit>(c.fraMasterInfo, QStringLiteral("txtHospNum"), 4260, 30, 1320, 315);
    c.txtHospNum->setReadOnly(true);
    c.lblHospitalPlan = label(c.fraMasterInfo, QStringLiteral("lblHospitalPlan"), QString(), 60, 390, 1900);
    c.lblMarkUp = label(c.fraMasterInfo, QStringLiteral("lblMarkUp"), QString(), 2000, 390, 1500);
    c.lblRoomClass = label(c.fraMasterInfo, QStringLiteral("lblRoomClass"), QString(), 3560, 390, 2000);
    for (QLabel* l : {c.lblHospitalPlan, c.lblMarkUp, c.lblRoomClass}) l->hide();
    // Disabling the frame disables the boxes and the button in it together. ResetWalkIn enables it
    // when the in-patient or out-patient box is ticked.
    c.fraMasterInfo->setEnabled(false);

    label(f, QStringLiteral("lblDoctor"), QStringLiteral("Requesting Doctor"), 5820, 1005, 1500);
    c.txtDoctorID = ui::makeControl<QLineEdit>(f, QStringLiteral("txtDoctorID"), 7320, 960, 1000, 315);
    c.txtDoctorID->setMaxLength(80);
    c.cmdDocCode =
        pictureButton(f, QStringLiteral("cmdDocCode"), 8340, 960, QStringLiteral("Find the doctor"));
    c.txtDoctor = ui::makeControl<QLineEdit>(f, QStringLiteral("txtDoctor"), 8700, 960, 2580, 315);
    c.txtDoctor->setMaxLength(80);

    c.lblSCNumber = label(f, QStringLiteral("Label2(0)"), QStringLiteral("SC # : "), 5820, 1365, 600);
    c.txtSCNumber = ui::makeControl<QLineEdit>(f, QStringLiteral("txtSCNumber"), 6420, 1320, 1680, 315);
    c.txtSCNumber->setReadOnly(true);
    c.lblGSISNumber =
        label(f, QStringLiteral("lblGSISNumber(5)"), QStringLiteral("GSIS # : "), 8220, 1365, 800);
    c.txtGSISNumber = ui::makeControl<QLineEdit>(f, QStringLiteral("txtGSISNumber"), 9060, 1320, 2220, 315);
    // The casts give the list one element type; a braced list of different pointer types does not
    // compile in a range-based for.
    for (QWidget* x : {static_cast<QWidget*>(c.lblSCNumber), static_cast<QWidget*>(c.txtSCNumber),
                       static_cast<QWidget*>(c.lblGSISNumber), static_cast<QWidget*>(c.txtGSISNumber)})
        x->hide();

    c.Frame5 = ui::makeControl<QGroupBox>(f, QStringLiteral("Frame5"), 60, 1650, 11310, 555);
    c.Frame5->setTitle(QStringLiteral("CARD INFO"));
    label(c.Frame5, QStringLiteral("lblCardNumber"), QStringLiteral("Card # : "), 120, 240, 700);
    c.txtKofnaCard =
        ui::makeControl<QLineEdit>(c.Frame5, QStringLiteral("txtKofnaCard"), 840, 210, 1800, 285);
    c.cmdSearchCard =
        ui::makeControl<QPushButton>(c.Frame5, QStringLiteral("cmdSearchCard"), 2660, 210, 345, 285);
    c.cmdSearchCard->setText(QStringLiteral("..."));
    c.cmdSearchCard->setAutoDefault(false);
    c.txtCardHolder =
        ui::makeControl<QLineEdit>(c.Frame5, QStringLiteral("txtCardHolder"), 3120, 210, 3600, 285);
    c.lblCardType = label(c.Frame5, QStringLiteral("lblCardType"), QString(), 6840, 240, 2860);
    // The card type's identifier is what the discounts and the save read;
    // the pharmacist sees the type by its name, as everywhere else.
    c.lblCardTypeID = label(c.Frame5, QStringLiteral("lblCardTypeID"), QString(), 9300, 240, 400);
    c.lblCardTypeID->hide();
    c.cmdCard = ui::makeControl<QPushButton>(c.Frame5, QStringLiteral("cmdCard"), 9780, 180, 1400, 330);
    c.cmdCard->setText(QStringLiteral("Register Card"));
    c.cmdCard->setAutoDefault(false);
    for (QWidget* x : {static_cast<QWidget*>(c.txtKofnaCard), static_cast<QWidget*>(c.cmdSearchCard),
                       static_cast<QWidget*>(c.txtCardHolder), static_cast<QWidget*>(c.cmdCard)})
        x->setEnabled(false);
}

void frmCashEntry::createDiscountAreas(QWidget* area) {
    Controls& c = *c_;
    // TypeB and TypeA stand at the same place because they are alternatives: loadSteps shows one
    // and hides the other. The radio buttons exclude each other because they share TypeB as
    // parent, so a further option must be created in it too.
    c.TypeB = ui::makeControl<QGroupBox>(area, QStringLiteral("TypeB"), 120, 5865, 7500, 615);
    c.TypeB->setTitle(QStringLiteral("Discount Types"));
    auto option = [&c](const QString& name, const QString& text, int left, int width) {
        auto* o = ui::makeControl<QRadioButton>(c.TypeB, name, left, 270, width, 285);
        o->setText(text);
        return o;
    };
    c.optNone = option(QStringLiteral("optNone"), QStringLiteral("None"), 100, 750);
    c.optSeniorCitizen =
        option(QStringLiteral("optSeniorCitizen"), QStringLiteral("Senior Citizen"), 870, 1350);
    c.optEmployee = option(QStringLiteral("optEmployee"), QStringLiteral("Employee"), 2240, 1350);
    c.optCash = option(QStringLiteral("optCash"), QStringLiteral("Cash"), 3610, 700);
    c.optManu = option(QStringLiteral("optManu"), QStringLiteral("Manufacturer"), 4330, 1500);
    c.optOthers = option(QStringLiteral("optOthers"), QStringLiteral("Cards"), 5850, 800);
    // "Others" takes the room it needs from the short "Cards" before it,
    // inside the frame's edge.
    c.optManual = option(QStringLiteral("optManual"), QStringLiteral("Others"), 6660, 810);
    c.optManual->hide();

    c.TypeA = ui::makeControl<QGroupBox>(area, QStringLiteral("TypeA"), 120, 5865, 5400, 1005);
    c.TypeA->setTitle(QStringLiteral("4.Discounts"));
    label(c.TypeA, QStringLiteral("lblClass"), QStringLiteral("Discount Type"), 120, 345, 1100);
    c.cboClass = ui::makeControl<QComboBox>(c.TypeA, QStringLiteral("cboClass"), 1260, 300, 4000, 315);
    label(c.TypeA, QStringLiteral("lblPercent"), QStringLiteral("Percent"), 120, 675, 1100);
    c.cmbA = ui::makeControl<QComboBox>(c.TypeA, QStringLiteral("cmbA"), 1260, 630, 1200, 315);
    // Editable, so a rate that is not in the list can still be typed or set from code, as
    // loadSteps does with the opening percent.
    c.cmbA->setEditable(true);
    MakePercentBox(c.cmbA);
    c.cmdApplyA = ui::makeControl<QPushButton>(c.TypeA, QStringLiteral("cmdApplyA"), 4200, 600, 1000, 345);
    c.cmdApplyA->setText(QStringLiteral("A&pply"));
    c.cmdApplyA->setAutoDefault(false);
    c.TypeA->setEnabled(false);
    // The box sits on the frame's edge, over its caption, and stays usable
    // while the frame is disabled.
    c.chkTypeA = ui::makeControl<QCheckBox>(area, QStringLiteral("chkTypeA"), 240, 5835, 1100, 255);
    c.chkTypeA->setText(QStringLiteral("Discount"));
    c.chkTypeA->raise();

    // A frame without a border that serves for placing only. Its controls are hidden one by one
    // and not through the frame, because loadSteps shows different sets of them: the type list for
    // every option form, the percent box and Apply button for some.
    auto* others = ui::makeControl<QGroupBox>(area, QStringLiteral("fraOthers"), 120, 6510, 7500, 525);
    others->setFlat(true);
    others->setStyleSheet(QStringLiteral("QGroupBox { border: 0; }"));
    c.fraOthers = others;
    c.lblOthersType =
        label(others, QStringLiteral("Label1(4)"), QStringLiteral("Discount Type"), 120, 165, 1100);
    c.cboOthers = ui::makeControl<QComboBox>(others, QStringLiteral("cboOthers"), 1260, 120, 3900, 315);
    c.cboPercent = ui::makeControl<QComboBox>(others, QStringLiteral("cboPercent"), 5220, 120, 1080, 315);
    c.cboPercent->setEditable(true);
    MakePercentBox(c.cboPercent);
    c.cmdComputeDisc =
        ui::makeControl<QPushButton>(others, QStringLiteral("cmdComputeDisc"), 6360, 105, 1000, 345);
    c.cmdComputeDisc->setText(QStringLiteral("A&pply"));
    c.cmdComputeDisc->setAutoDefault(false);
    for (QWidget* x : {static_cast<QWidget*>(c.lblOthersType), static_cast<QWidget*>(c.cboOthers),
                       static_cast<QWidget*>(c.cboPercent), static_cast<QWidget*>(c.cmdComputeDisc)})
        x->hide();

    c.Frame3 = ui::makeControl<QGroupBox>(area, QStringLiteral("Frame3"), 7740, 5865, 3810, 1170);
    c.Frame3->setTitle(QStringLiteral("&3. Amount"));
    label(c.Frame3, QStringLiteral("lblDiscountCaption"), QStringLiteral("Discount"), 120, 330, 1300);
    c.lblDiscount = label(c.Frame3, QStringLiteral("lblDiscount"), QString(), 1500, 270, 2160, 330);
    c.lblDiscount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label(c.Frame3, QStringLiteral("lblTotalCaption"), QStringLiteral("Total Amount"), 120, 750, 1300);
    c.lblTotal = label(c.Frame3, QStringLiteral("lblTotal"), QString(), 1500, 690, 2160, 390);
    c.lblTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Three tenths larger than the window's 8 points.
    QFont big = ui::grownFont(c.lblTotal->font(), 2.4);
    big.setBold(true);
    c.lblTotal->setFont(big);
}

void frmCashEntry::connectControls() {
    Controls& c = *c_;
    // Uses toggled and not clicked, so a change made by code, as in ClearAll or loadSteps, runs
    // the handler too. It runs for ticking and for unticking, and the handler must read the box's
    // state itself.
    auto onToggle = [this](QAbstractButton* b, void (frmCashEntry::*handler)()) {
        QObject::connect(b, &QAbstractButton::toggled, this, [this, handler] { (this->*handler)(); });
    };
    onToggle(c.chkInPatient, &frmCashEntry::chkInPatient_Click);
    onToggle(c.chkOutPatient, &frmCashEntry::chkOutPatient_Click);
    onToggle(c.chkEmployee, &frmCashEntry::chkEmployee_Click);
    onToggle(c.chkDialysis, &frmCashEntry::chkDialysis_Click);
    onToggle(c.chkTeskari, &frmCashEntry::chkTeskari_Click);
    onToggle(c.chkTypeA, &frmCashEntry::chkTypeA_Click);
    // An option runs its handler when it becomes the chosen one.
    auto onChosen = [this](QRadioButton* o, void (frmCashEntry::*handler)()) {
        QObject::connect(o, &QRadioButton::toggled, this, [this, handler](bool on) {
            // Choosing one option also toggles the previous one off. Without this test the handler
            // of the option being left would run as well.
            if (on) (this->*handler)();
        });
    };
    onChosen(c.optNone, &frmCashEntry::optNone_Click);
    onChosen(c.optSeniorCitizen, &frmCashEntry::optSeniorCitizen_Click);
    onChosen(c.optEmployee, &frmCashEntry::optEmployee_Click);
    onChosen(c.optCash, &frmCashEntry::optCash_Click);
    onChosen(c.optManu, &frmCashEntry::optManu_Click);
    onChosen(c.optOthers, &frmCashEntry::optOthers_Click);
    onChosen(c.optManual, &frmCashEntry::optManual_Click);
    auto onClick = [this](QPushButton* b, void (frmCashEntry::*handler)()) {
        QObject::connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
    };
    onClick(c.cmdIdnum, &frmCashEntry::cmdIdnum_Click);
    onClick(c.cmdDocCode, &frmCashEntry::cmdDocCode_Click);
    onClick(c.cmdSearch, &frmCashEntry::cmdSearch_Click);
    onClick(c.cmdApplyA, &frmCashEntry::cmdApplyA_Click);
    onClick(c.cmdComputeDisc, &frmCashEntry::cmdComputeDisc_Click);
    onClick(c.cmdSearchCard, &frmCashEntry::cmdSearchCard_Click);
    onClick(c.cmdCard, &frmCashEntry::cmdCard_Click);
    // Enter in the card box does the same as the button beside it.
    QObject::connect(c.txtKofnaCard, &QLineEdit::returnPressed, this, [this] { cmdSearchCard_Click(); });
    onSavingCommand(c.cmdPrintPreview, [this] { cmdPrintPreview_Click(); });
    onClick(c.cmdClearAll, &frmCashEntry::cmdClearAll_Click);
    // activated comes only from the user's choice, so filling the list or setting its index in
    // fillLists does not run the handler.
    QObject::connect(c.cboOthers, &QComboBox::activated, this, [this] { cboOthers_Click(); });
    QObject::connect(c.mnuEditSequenceNumbers, &QAction::triggered, this,
                     [this] { mnuEditSequenceNumbers_Click(); });

    useBuyerNameBox(c.txtPatName);
    connectBuyerBoxes();
    // An open cell editor is put away once the user moves on to one of these boxes, so it does not
    // stay over the grid.
    for (QLineEdit* e : {c.txtPatName, c.txtIdNumber, c.txtDoctorID, c.txtCheckerID})
        grid().hideEditorOnFocusOf(e);
}

void frmCashEntry::screenControlsDestroyed() {
    // Drops the pointers only; the widgets belong to their Qt parents. A null c_ is what ClearAll,
    // RefreshTotals, GetTotalAmount and chosenDiscount test to see that there is no window.
    c_.reset();
}

// ---------------------------------------------------------------------------
// Loading

void frmCashEntry::Form_Load() {
    // Both marks are reset because the same form object can be loaded again after an earlier
    // showing.
    loadFailed_ = false;
    transNoteEntered_ = false;
    try {
        db::sourced(QStringLiteral("frmCashEntry.Form_Load"), [this] { loadSteps(); });
    } catch (const AppError& e) {
        // The screen does not open.
        ui::ReportError(e);
        // The error may have come while isLoading was true, which would block focusIfShown from
        // then on. loadFailed_ must be set before Unload, because Form_QueryUnload reads it to let
        // the window close without a question.
        isLoading = false;
        loadFailed_ = true;
        Unload();
        // After Unload the controls may be gone, so the focus line below must not be reached.
        return;
    }
    c_->txtPatName->setFocus(Qt::OtherFocusReason);
}

// Fits the freshly built controls to the client and option flags. The order matters: variant_
// comes first because the later steps and ClearAll read it, the lists are filled before a class is
// looked up in them, and the opening discounts follow ClearAll, which would undo them.
void frmCashEntry::loadSteps() {
    Controls& c = *c_;
    assessment::CashEntrySettings settings;
    settings.clientName = gClientName;
    settings.validateCardNumber = gValidateCardNumber;
    settings.preNumberAssessment = gPreNumberAssessment;
    settings.pharmaOptDiscountType = gPharmaOptDiscountType;
    settings.isTeskari = gIsTeskari;
    settings.defaultDiscount = gDefaultDiscount;
    variant_ = assessment::CashEntryVariantFor(settings);

    gLocationID = QStringLiteral("20");

    // Without the card area Frame4 gives up 615 twips (2265 to 1650). Frame1 moves up from 2310 to
    // 1680 and grows by 600, so its bottom stays nearly where it was (5775 against 5805). The grid
    // then ends at 240 + 3465 = 3705 and the legend starts at 3735. setUp runs again because the
    // grid's size has changed.
    if (!variant_.cardArea) {
        c.Frame5->hide();
        c.lblCardType->hide();
        c.lblCardTypeID->hide();
        ui::placeTwips(c.Frame4, 120, 60, 11430, 1650);
        ui::placeTwips(c.Frame1, 120, 1680, 11430, 4095);
        ui::placeTwips(grid().flexMSEntry(), 120, 240, 11190, 3705 - kLegendRise);
        for (QLabel* l : {c.lblLegend, c.Label3, c.Label4, c.Label5})
            l->move(l->x(), ui::twips(3975 - kLegendRise));
        grid().setUp();
    }

    if (variant_.preNumbered) {
        // Makes room for the number: the name box now ends at 1980 + 4995 = 6975, just before the
        // label at 7100.
        c.txtPatName->resize(ui::twips(4995), c.txtPatName->height());
        c.lblRefNum->show();
        c.txtRefNum->show();
        c.mnuBar->show();
        // Fetched once per loading. ClearAll does not touch this number or its box.
        AssessmentNo = assessment::NextPreNumberedAssessment(Db());
        c.txtRefNum->setText(AssessmentNo);
    }

    // Either the class form (chkTypeA with TypeA) or the option form (TypeB) is shown. The options
    // in a hidden TypeB still hold a choice, since ClearAll sets one in both forms.
    if (!variant_.optionForm) {
        c.TypeB->hide();
        c.chkTypeA->show();
        c.TypeA->show();
        for (QLabel* l : {c.lblLegend, c.Label3, c.Label4}) l->hide();
    } else {
        c.TypeB->show();
        c.chkTypeA->hide();
        c.TypeA->hide();
        c.cboOthers->show();
        c.lblOthersType->show();
        if (variant_.xefOptions) {
            // This variant has one option fewer: optOthers takes the caption "Others", while
            // optManual, the percent box and the Apply button stay hidden.
            c.optOthers->setText(QStringLiteral("Others"));
            c.TypeB->resize(ui::twips(6885), c.TypeB->height());
        } else {
            for (QWidget* x : {static_cast<QWidget*>(c.optManual), static_cast<QWidget*>(c.cboPercent),
                               static_cast<QWidget*>(c.cmdComputeDisc)})
                x->show();
        }
    }

    if (variant_.dialysisBox) {
        c.chkDialysis->show();
        c.chkDialysis->setText(variant_.dialysisCaption);
    }

    // Held through the steps below because they toggle boxes and options, which runs their
    // handlers. Until it is false again, focusIfShown moves no focus.
    isLoading = true;
    fillLists();
    c.txtCheckerID->setText(gCheckerID);
    c.txtCheckerName->setText(gCheckerName);

    ClearAll(true);

    // ClearAll has just unticked chkTypeA, so ticking it here is a real change and runs
    // chkTypeA_Click before the class and percent are filled in.
    if (variant_.cashClassAtOpening) {
        setChecked(c.chkTypeA, true);
        // A class list without the cash class leaves the class unchosen.
        c.cboClass->setCurrentIndex(c.cboClass->findText(assessment::kCashDiscountClass));
        // Works for a percent missing from the list too, because the box is editable and simply
        // takes the text.
        c.cmbA->setCurrentText(assessment::kOpeningCashPercent);
    }
    // Without an opening option the one ClearAll chose stands.
    if (variant_.openingOption) chooseDiscount(*variant_.openingOption);
    if (variant_.teskariBox) c.chkTeskari->show();
    // Only the captions change. optionButton still maps Employee to optEmployee and Manufacturer
    // to optManu, so a chosen "GSIS Member" is reported by chosenDiscount as Employee and a "GSIS
    // Dependent" as Manufacturer.
    if (variant_.gsisTypes) {
        c.optEmployee->setText(QStringLiteral("GSIS Member"));
        c.optManu->setText(QStringLiteral("GSIS Dependent"));
        c.optOthers->hide();
        LoadGSISRates();
    }
    if (!variant_.checkerArea) c.Frame2->hide();
    isLoading = false;
}

void frmCashEntry::fillLists() {
    Controls& c = *c_;
    const QStringList rates = assessment::DiscountRateTexts(Db());
    for (QComboBox* list : {c.cmbA, c.cboPercent}) {
        fill(list, rates, false);
        // The first rate is preselected. With no rates the text is emptied separately, since an
        // editable box can hold text that matches no entry.
        list->setCurrentIndex(rates.isEmpty() ? -1 : 0);
        if (rates.isEmpty()) list->setEditText(QString());
    }
    // The list opens with nothing chosen (-1). The blank entry at index 0 is there for the user to
    // take a choice back.
    fill(c.cboClass, assessment::DiscountClasses(Db(), assessment::ClassList::Cashier), true);
    c.cboClass->setCurrentIndex(-1);
    c.cboClass->setEnabled(true);
    if (gPharmaOptDiscountType) {
        // Client QIV has its own source for this list; other clients get the pharmacy's classes.
        // Without the option types the list stays unfilled.
        const QStringList others = isClient("QIV")
                                       ? assessment::LoadDiscount(Db())
                                       : assessment::DiscountClasses(Db(), assessment::ClassList::Pharmacy);
        fill(c.cboOthers, others, true);
        c.cboOthers->setCurrentIndex(-1);
        c.cboOthers->setEnabled(true);
    }
}

void frmCashEntry::LoadCompanyDiscount() {
    if (!c_) return;
    QStringList classes;
    // Blank classes are dropped because fill adds one blank entry of its own: "A", "", "B" becomes
    // "", "A", "B".
    for (const QString& text : assessment::DiscountClasses(Db(), assessment::ClassList::Cashier))
        if (!text.isEmpty()) classes << text;
    fill(c_->cboClassEmployee, classes, true);
    c_->cboClassEmployee->setEnabled(true);
}

// ---------------------------------------------------------------------------
// Clearing

void frmCashEntry::ClearAll(bool clearTotal) {
    if (!c_) return;
    Controls& c = *c_;
    // Returns the screen to an empty walk-in assessment. The lines go first, so that the totals
    // written afterwards are worked out from no lines. With clearTotal false this method does not
    // rewrite the total label itself.
    previewedNumber_.clear();
    lines_.clearAll();
    grid().refresh();
    grid().hideEditor(false);
    // A cleared total shows what an empty assessment comes to ("0.00"), as
    // the discount below does.
    if (clearTotal) c.lblTotal->setText(TotalCharges());
    ui::FlexGrid* g = grid().flexMSEntry();
    g->setRow(1);
    g->setCol(1);

    c.txtIdNumber->setText(QStringLiteral("ASSESS"));
    c.txtHospNum->setText(QStringLiteral("CASH"));
    c.txtPatName->setText(QStringLiteral("CASH"));
    // Both boxes must be off before ResetWalkIn runs; otherwise it takes its patient branch and
    // leaves the name box empty and disabled.
    setChecked(c.chkInPatient, false);
    setChecked(c.chkOutPatient, false);

    for (QLineEdit* e : {c.txtSCNumber, c.txtKofnaCard, c.txtCardHolder}) e->clear();
    c.lblCardTypeID->clear();
    c.lblCardType->clear();
    for (QLabel* l : {c.lblRoomClass, c.lblMarkUp}) {
        l->clear();
        l->hide();
    }

    // Runs the option's handler only if another option was chosen before. The GSIS boxes are
    // therefore reset below in either case.
    chooseDiscount(variant_.clearedOption);

    if (variant_.gsisTypes) {
        c.txtSCNumber->clear();
        c.txtGSISNumber->clear();
        SCNumberRequired = GSISNumberRequired = false;
        for (QWidget* x : {static_cast<QWidget*>(c.lblGSISNumber), static_cast<QWidget*>(c.txtGSISNumber),
                           static_cast<QWidget*>(c.lblSCNumber), static_cast<QWidget*>(c.txtSCNumber)})
            x->hide();
    }
    setChecked(c.chkTypeA, false);
    // Empties the discount label for a walk-in, so the discount is written after it and not
    // before.
    ResetWalkIn();
    c.lblDiscount->setText(TotalDiscount());
    // The SC number box is created read-only. Without the option types it is opened for typing.
    if (!gPharmaOptDiscountType) c.txtSCNumber->setReadOnly(false);
}

void frmCashEntry::cmdClearAll_Click() {
    ClearAll(true);
}

// Sets the buyer boxes by the two patient boxes. With either ticked, the name is emptied and
// locked and the admission number awaits input; the doctor and the discount label stay as they
// are. With neither, the walk-in texts return, the doctor is cleared and the name can be typed.
void frmCashEntry::ResetWalkIn() {
    Controls& c = *c_;
    shell().cmdPrintSave->setEnabled(true);
    c.txtIdNumber->clear();
    c.txtHospNum->clear();
    if (c.chkInPatient->isChecked() || c.chkOutPatient->isChecked()) {
        c.txtPatName->setEnabled(false);
        c.txtPatName->clear();
        c.fraMasterInfo->setEnabled(true);
        focusIfShown(c.txtIdNumber);
        return;
    }
    c.lblCaption->setText(QStringLiteral("WALK-IN"));
    c.txtIdNumber->setText(QStringLiteral("ASSESS"));
    c.txtHospNum->setText(QStringLiteral("CASH"));
    c.txtPatName->setText(QStringLiteral("CASH"));
    c.txtDoctorID->clear();
    c.txtDoctor->clear();
    c.fraMasterInfo->setEnabled(false);
    c.txtPatName->setEnabled(true);
    c.lblDiscount->clear();
    if (gIsTeskari) {
        c.lblHospitalPlan->hide();
        setChecked(c.chkTeskari, false);
        c.chkTeskari->show();
        focusIfShown(c.txtPatName);
    }
}

// A request for a hidden or disabled control is dropped and the focus stays where it is.
void frmCashEntry::focusIfShown(QWidget* w) {
    // Nothing takes the focus before the screen is shown.
    if (isLoading || !w->isVisible() || !w->isEnabled()) return;
    w->setFocus(Qt::OtherFocusReason);
}

void frmCashEntry::focusGridAt(int row, int col) {
    ui::FlexGrid* g = grid().flexMSEntry();
    g->setCol(col);
    g->setRow(row);
    // Set before the focus is given, so the mark already stands when the grid reacts to receiving
    // it.
    grid().marks.isEditOnFocus = true;
    g->setFocus(Qt::OtherFocusReason);
}

// Goes through the toggled connection: the box's handler runs when the state really changes, and
// unticking an unticked box runs nothing.
void frmCashEntry::setChecked(QCheckBox* box, bool checked) {
    box->setChecked(checked);
}

// The names cross here: Cards is optOthers, while Others is optManual. Needs the controls to
// exist. The null at the end is reached only by a value outside the enumeration, and
// chooseDiscount allows for it.
QRadioButton* frmCashEntry::optionButton(DiscountOption option) const {
    const Controls& c = *c_;
    switch (option) {
        case DiscountOption::None:
            return c.optNone;
        case DiscountOption::SeniorCitizen:
            return c.optSeniorCitizen;
        case DiscountOption::Employee:
            return c.optEmployee;
        case DiscountOption::Cash:
            return c.optCash;
        case DiscountOption::Manufacturer:
            return c.optManu;
        case DiscountOption::Cards:
            return c.optOthers;
        case DiscountOption::Others:
            return c.optManual;
    }
    return nullptr;
}

// Checking one option unchecks the others in TypeB. If the option is already chosen nothing is
// emitted and its handler does not run again.
void frmCashEntry::chooseDiscount(DiscountOption option) {
    if (QRadioButton* o = optionButton(option)) o->setChecked(true);
}

// An empty result means no window or no button chosen. That differs from DiscountOption::None,
// which means the "None" button is the chosen one.
std::optional<DiscountOption> frmCashEntry::chosenDiscount() const {
    if (!c_) return std::nullopt;
    for (DiscountOption o :
         {DiscountOption::None, DiscountOption::SeniorCitizen, DiscountOption::Employee, DiscountOption::Cash,
          DiscountOption::Manufacturer, DiscountOption::Cards, DiscountOption::Others})
        if (optionButton(o)->isChecked()) return o;
    return std::nullopt;
}

// None, Senior Citizen and Others (optManual) are left as they are. A disabled option keeps its
// check mark, so this does not change the choice.
void frmCashEntry::setDiscountTypesEnabled(bool enabled) {
    for (QRadioButton* o : {c_->optCash, c_->optEmployee, c_->optManu, c_->optOthers}) o->setEnabled(enabled);
}

// ---------------------------------------------------------------------------
// Closing, keys, F1

void frmCashEntry::Form_QueryUnload(bool& cancel, int unloadMode) {
    // Returning without touching cancel lets the window close with no question. After a failed
    // loading there is no assessment to ask about.
    if (loadFailed_ || gSkipExitPrompt) return;
    CashSaleForm::Form_QueryUnload(cancel, unloadMode);
}

// Plain F1 counts as handled even when the menu is hidden, so the base class never sees it. F1
// with a modifier goes to the base class like other keys.
bool frmCashEntry::Form_KeyDown(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        if (c_ && c_->mnuBar->isVisible()) mnuEditSequenceNumbers_Click();
        return true;
    }
    return CashSaleForm::Form_KeyDown(event);
}

void frmCashEntry::mnuEditSequenceNumbers_Click() {
    if (!c_ || !variant_.preNumbered || !numberEditor_) return;
    const QString number = numberEditor_(vb::Trim(c_->txtRefNum->text()));
    // The window may have been closed while the editor ran, so c_ is tested again before the
    // returned number is shown.
    if (c_) c_->txtRefNum->setText(number);
}

// ---------------------------------------------------------------------------
// The grid

QString frmCashEntry::TotalCharges() const {
    return cashsale::TotalCharges(lines_.lines());
}

QString frmCashEntry::TotalDiscount() const {
    // The flag passed on is true only in an option form with the "None" button chosen. With no
    // window or no choice chosenDiscount is empty, which does not equal None, and the flag is
    // false.
    const bool optionForm = isClient("XEF") || gPharmaOptDiscountType;
    return cashsale::TotalDiscount(lines_.lines(),
                                   optionForm && chosenDiscount() == std::optional(DiscountOption::None));
}

bool frmCashEntry::CanSave() const {
    return lines_.CanSave();
}

bool frmCashEntry::CanSaveRow(int row) const {
    return lines_.CanSaveRow(row);
}

bool frmCashEntry::BlankRow(int row) const {
    return lines_.BlankRow(row);
}

int frmCashEntry::BlankRows() const {
    return cashsale::BlankRows(lines_);
}

QString frmCashEntry::NoSaveRows() const {
    return cashsale::NoSaveRows(lines_);
}

// Reads the total shown on screen, whereas TotalCharges adds up the lines. The two agree only once
// RefreshTotals has run after a change to the lines. Without a window the result is 0.
double frmCashEntry::GetTotalAmount() const {
    return c_ ? cashsale::GetTotalAmount(c_->lblTotal->text()) : 0;
}

// Rewrites the total only; the discount label is not touched here.
void frmCashEntry::RefreshTotals() {
    if (c_) c_->lblTotal->setText(TotalCharges());
}

// Only the cancel button follows the current line. The save buttons are not switched here.
void frmCashEntry::refreshEntryButtons() {
    if (!isLoaded()) return;
    shell().cmdClearRow->setEnabled(lineTakesCommand());
}

bool frmCashEntry::editorLocked(int col) const {
    // Amount is never typed; % only under the manufacturer's discount.
    const bool manufacturer = c_ && c_->optManu->isChecked();
    return manufacturer ? col == assessment::col::Amount : col == assessment::col::CardPercent;
}

QString frmCashEntry::transcriptionRequestOf(int row) const {
    return lines_.cellText(row, assessment::col::OutPatientAmount);
}

std::optional<posting::PriceOverride> frmCashEntry::priceOverrideOf(int row) const {
    const assessment::AssessmentLine& l = lines_.line(row);
    // An override needs all four figures. A missing one gives no override, while a figure that is
    // present but zero is accepted.
    if (!l.quantity || !l.unitPrice || !l.amount || !l.workingPrice) return std::nullopt;
    return posting::PriceOverride{l.code,          l.description, *l.quantity,
                                  *l.workingPrice, *l.unitPrice,  *l.amount};
}

// Puts a new price on a line and brings its dependent figures into step. The old undiscounted
// price is dropped because it belonged to the former price. Needs the controls, since it reads
// chkTypeA.
void frmCashEntry::applyPriceOverride(int row, double unitPrice, double amount) {
    assessment::AssessmentLine& l = lines_.line(row);
    const double quantity = num(l.quantity);
    l.unitPrice = vb::RoundFormat(unitPrice, 2);
    l.unitPriceAsGiven = false;
    l.undiscountedPrice.reset();
    // Client TURZO's counter prices are quoted before VAT.
    l.amount = isClient("TURZO") ? vb::RoundFormat(num(l.unitPrice) * quantity * (1 + gVATRate / 100), 2)
                                 : vb::RoundFormat(amount, 2);
    // Taken before discounts are worked out again, so it holds the full amount at the new price.
    l.grossAmount = l.amount;
    l.outPatientAmount = vb::RoundFormat(unitPrice * quantity, 2);
    // Discounts come before the total, which is added up from the lines as they stand after this
    // step.
    if (c_->chkTypeA->isChecked()) ComputeAllDiscounts();
    RefreshTotals();
}

// In a column whose value is typed, a double-click accepts what the editor holds; in the others it
// does the same as the entry button. A refused card stops both.
void frmCashEntry::txtEntry_DblClick() {
    if (lookupRefusesCard()) return;
    const int col = grid().Col();
    if (col == assessment::col::Quantity || col == assessment::col::Amount ||
        col == assessment::col::CardPercent)
        commitCell();
    else
        cmdEntry_Click();
}
