/*
 * Builds and drives the screen that lists a patient's pending requests, in an in-patient or
 * out-patient variant fixed at construction. The request lines live in lines_; the grid shows
 * them, so code that changes a line ends by calling refreshLines, which redraws texts and then
 * pictures. createControls fills c_ and lays the widgets out, Form_Load resets the state of an
 * earlier opening and loads the list, and reloadLines reads it again while keeping the user's
 * place. c_ is empty once the controls are gone, so handlers test it on entry and again after
 * calls that may have closed the screen. Moving between cells refreshes the previous orders and
 * the state of the buttons.
 */
#include "requests/NurseRequestForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <algorithm>
#include <cmath>

#include "core/ControlEvents.h"
#include "core/mdlMain.h"
#include "core/mdlMainProcs.h"
#include "core/mdlMainShift.h"
#include "platform/base/VbValues.h"
#include "platform/libraries/DrugCatalog.h"
#include "platform/ui/Colors.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MsgBox.h"
#include "posting/ColourLegend.h"
#include "posting/EntryGrid.h"
#include "posting/EntryLookup.h"
#include "posting/GridPictures.h"
#include "posting/UpDown.h"
#include "requests/RequestMarks.h"

using namespace mdlMain;

namespace requests {

namespace {

// Colours here carry red in the lowest byte and blue in the third, so 0xFF is red and 0xFF0000 is
// blue. Writing them in the usual web order would swap the two.
constexpr quint32 kRed = 0xFF;
constexpr quint32 kBlue = 0xFF0000;
constexpr quint32 kBlack = 0x0;
constexpr quint32 kMedicare = 0x80000018;

// Positions and sizes are in twips. Callers that pass 0, 0 leave the placing to placeControls,
// which also sets the final size.
QLabel* label(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width,
              int height = 255) {
    auto* l = ui::makeControl<QLabel>(parent, name, left, top, width, height);
    l->setText(caption);
    return l;
}

}  // namespace

// None gives a null pixmap. Its cache key is 0 in Qt, so paintPictures can compare it with the
// picture of an empty cell like any other.
QPixmap NurseRequestForm::picture(DiscountPicture picture) {
    using posting::GridPicture;
    switch (picture) {
        case DiscountPicture::Off:
            return posting::GridPictureOf(GridPicture::Box);
        case DiscountPicture::On:
            return posting::GridPictureOf(GridPicture::TickedBox);
        case DiscountPicture::Withdrawn:
            return posting::GridPictureOf(GridPicture::WithdrawnBox);
        case DiscountPicture::None:
            break;
    }
    return QPixmap();
}

// Shares the box and the ticked box with the discount pictures, so the same drawing means
// different things in column 0 (scan) and column 11 (discount).
QPixmap NurseRequestForm::picture(ScanPicture picture) {
    using posting::GridPicture;
    switch (picture) {
        case ScanPicture::Unchecked:
            return posting::GridPictureOf(GridPicture::Box);
        case ScanPicture::NotScanned:  // the second picture of the grid's list
            return posting::GridPictureOf(GridPicture::TickedBox);
        case ScanPicture::Checked:
            return posting::GridPictureOf(GridPicture::Tick);
        case ScanPicture::Wrong:
            return posting::GridPictureOf(GridPicture::Cross);
        case ScanPicture::None:
            break;
    }
    return QPixmap();
}

// The screen kind goes to the base form as a patient kind and to lines_ as it is. Both must come
// from the same argument, because column texts are looked up by screen.
NurseRequestForm::NurseRequestForm(RequestScreen screen)
    : EntryForm(screen == RequestScreen::InPatient ? posting::PatientKind::InPatient
                                                   : posting::PatientKind::OutPatient,
                7),
      screen_(screen),
      lines_(screen) {
    unsavedEntryIcon = ui::vbQuestion;
}

NurseRequestForm::~NurseRequestForm() = default;

// ---------------------------------------------------------------------------
// Controls

void NurseRequestForm::createControls(QWidget* window) {
    const bool in = screen_ == RequestScreen::InPatient;
    // Controls that belong to the other variant are not created below and their pointers stay
    // null. Code shared by both variants has to test the screen or the pointer first, as the
    // quantity commit does with chkOPPrice.
    c_ = std::make_unique<Controls>();
    Controls& c = *c_;

    c.fraPatInfo = ui::makeControl<QGroupBox>(window, QStringLiteral("fraPatInfo"), 120, 60, 15120, 1560);
    c.fraPatInfo->setTitle(QStringLiteral("Patient Information"));
    // The position in this list is the index in Label1, and it is not the index of the matching
    // value in lblPatInfo. "Charge Slip" is caption 6 but value 5, and "Total Charges" is caption
    // 7 but value 6; placeControls holds the pairing.
    const char* const captions[14] = {
        "&Admission No.", "Hospital No.",    "Station", "Name", "Room No.", "Doctor", "Charge Slip",
        "Total Charges",  "&Senior Citizen", "%",       "Age",  "C/O",      "Sex",    "LocationID:"};
    for (int i = 0; i < 14; ++i)
        c.Label1[i] = label(c.fraPatInfo, QStringLiteral("Label1_%1").arg(i),
                            QString::fromLatin1(captions[i]), 0, 0, 1300);
    // The rest of the class reaches these labels by number: 3 is the doctor's name, 5 the charge
    // slip, 6 the total and 7 the patient's number. Reordering them means changing each setPatInfo
    // and patInfo call.
    for (int i = 0; i < 11; ++i) {
        c.lblPatInfo[i] = label(c.fraPatInfo, QStringLiteral("lblPatInfo_%1").arg(i), QString(), 0, 0, 3500);
        c.lblPatInfo[i]->setFrameShape(QFrame::Panel);
        c.lblPatInfo[i]->setFrameShadow(QFrame::Sunken);
    }
    // The total is money: right-aligned, as every figure.
    c.lblPatInfo[6]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    c.txtDocCode = ui::makeControl<QLineEdit>(c.fraPatInfo, QStringLiteral("txtDocCode"), 0, 0, 900, 285);
    c.cmdDocCode = ui::makeControl<QPushButton>(c.fraPatInfo, QStringLiteral("cmdDocCode"), 0, 0, 315, 285);
    c.cmdDocCode->setText(QStringLiteral("..."));
    c.chkSenior = ui::makeControl<QCheckBox>(c.fraPatInfo, QStringLiteral("chkSenior"), 0, 0, 255, 255);
    c.txtDiscount = ui::makeControl<QLineEdit>(c.fraPatInfo, QStringLiteral("txtDiscount"), 0, 0, 600, 285);
    c.lblSC = label(c.fraPatInfo, QStringLiteral("lblSC"), QString(), 0, 0, 2400);
    if (in) {
        c.lblTargetLocationID =
            label(c.fraPatInfo, QStringLiteral("lblTargetLocationID"), QString(), 0, 0, 1000);
        c.lblRoomClass = label(c.fraPatInfo, QStringLiteral("lblRoomClass"), QString(), 0, 0, 1400);
        c.lblMarkUp = label(c.fraPatInfo, QStringLiteral("lblMarkUp"), QString(), 0, 0, 800);
        c.lblTeskari =
            label(c.fraPatInfo, QStringLiteral("lblTeskari"), QStringLiteral("TESKARI  PATIENT"), 0, 0, 2000);
        ui::setForeColor(c.lblTeskari, kRed);
        c.lblExecPackage = label(c.fraPatInfo, QStringLiteral("lblExecPackage"),
                                 QStringLiteral("Executive Package"), 0, 0, 3400);
        ui::setForeColor(c.lblExecPackage, kBlue);
        // The target location is left out of this list on purpose of its own rule: Form_Load
        // decides by client name whether it shows.
        for (QLabel* l : {c.lblRoomClass, c.lblMarkUp, c.lblTeskari, c.lblExecPackage}) l->hide();
    }

    c.Frame1 = ui::makeControl<QGroupBox>(window, QStringLiteral("Frame1"), 120, 1680, 15120, 3300);
    c.Frame1->setTitle(QStringLiteral("&List of Requests"));
    c.Frame2 = ui::makeControl<QGroupBox>(window, QStringLiteral("Frame2"), 120, 5040, 8700, 1500);
    c.Frame2->setTitle(QStringLiteral("&Previous Orders"));
    c.flexMSHPrevious =
        ui::makeControl<ui::FlexGrid>(c.Frame2, QStringLiteral("flexMSHPrevious"), 120, 240, 8460, 1140);

    // The layout depends on both the screen and the client name. lines_ is handed over as the data
    // behind the grid, so it has to outlive the entry controls.
    createEntryControls(window, c.Frame1, RequestLayout(screen_, gClientName), lines_);
    ui::placeTwips(grid().flexMSEntry(), 120, 240, 14880, 2940);
    grid().setUp();
    // Without tracking, Qt sends mouse moves only while a button is held, and the remark tooltip
    // would not follow a plain hover.
    grid().flexMSEntry()->viewport()->setMouseTracking(true);

    // The shell's line button is the request screens' Cancel Request.
    c.cmdCancel = shell().cmdClearRow;
    // No new button is made: cmdCancel and the shell's cmdClearRow are one widget, so enabling,
    // renaming or moving either one affects both.
    c.cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    c.cmdCancel->setEnabled(true);
    c.cmdDelay = shellButton(window, QStringLiteral("cmdDelay"), QStringLiteral("&Delay Request"),
                             QStringLiteral("Cancel Request"));
    shell().cmdPrintSave->setText(QStringLiteral("&Print/Save"));
    shell().cmdPrintBarCode->setToolTip(QString());
    if (in) {
        c.cmdDrugProfile =
            shellButton(window, QStringLiteral("cmdDrugProfile"), QStringLiteral("Print &Drug Profile"),
                        QStringLiteral("Print Posted Drugs"));
        c.chkOPPrice = ui::makeControl<QCheckBox>(window, QStringLiteral("chkOPPrice"), 0, 0, 1800, 255);
        c.chkOPPrice->setText(QStringLiteral("Out-Patient Price"));
    } else {
        c.cmdPrintPresSave = shellButton(window, QStringLiteral("cmdPrintPresSave"),
                                         QStringLiteral("Print/Save"), QStringLiteral("Save Entry"));
        c.cmdPrintPrescription =
            shellButton(window, QStringLiteral("cmdPrintPrescription"), QStringLiteral("&Print Prescription"),
                        QStringLiteral("Print/Save Entry"));
        // Hidden, but still counted when placeControls lays out the foot, so its slot stays empty
        // until the button is shown.
        c.cmdPrintPrescription->hide();
    }

    posting::MakeScanPictureLabels(window, c.imgCheck, c.imgUncheck, c.imgWrong);

    c.lblLegend = label(window, QStringLiteral("lblLegend"), QStringLiteral("Price Type:"), 0, 0, 1000);
    ui::setForeColor(c.lblLegend, kBlue);
    c.Label5 = label(window, QStringLiteral("Label5"), QStringLiteral("Regular Price"), 0, 0, 1200);
    ui::setForeColor(c.Label5, kBlack);
    c.Label6 = label(window, QStringLiteral("Label6"), QStringLiteral("Fixed Price"), 0, 0, 1200);
    ui::setForeColor(c.Label6, kRed);

    c.Frame4 = ui::makeControl<QGroupBox>(window, QStringLiteral("Frame4"), 0, 0, 4200, 1200);
    c.Frame4->setTitle(in ? QStringLiteral("Grid Font Color") : QStringLiteral("LEGEND: Grid Font Color"));
    c.Label7 = label(c.Frame4, QStringLiteral("Label7"), QStringLiteral("PINK"), 120, 240, 800);
    ui::setForeColor(c.Label7, 0xFF00FF);
    c.Label8 = label(c.Frame4, QStringLiteral("Label8"), QStringLiteral("BLUE"), 120, 480, 800);
    ui::setForeColor(c.Label8, 0xFF0000);
    c.Label9 = label(c.Frame4, QStringLiteral("Label9"), QStringLiteral("GREEN"), 120, 720, 800);
    ui::setForeColor(c.Label9, 0xC000);
    c.lblOrangeL = label(c.Frame4, QStringLiteral("lblOrangeL"), QStringLiteral("ORANGE"), 120, 960, 800);
    // Again red comes first from the low end: 0x80FF is red 0xFF with green 0x80 and no blue,
    // which makes orange. Read the other way round it would be a shade of blue.
    ui::setForeColor(c.lblOrangeL, 0x80FF);
    c.lblRed = label(c.Frame4, QStringLiteral("lblRed"), QString(), 960, 240, 3120);
    c.lblBlue = label(c.Frame4, QStringLiteral("lblBlue"), QString(), 960, 480, 3120);
    c.lblGreen = label(c.Frame4, QStringLiteral("lblGreen"), QString(), 960, 720, 3120);
    c.lblOrange = label(c.Frame4, QStringLiteral("lblOrange"), QString(), 960, 960, 3120);
    // The in-patient screen shows the legend when the hospital has it on;
    // the out-patient screen keeps it below its foot until then.
    if (in) c.Frame4->hide();

    if (in) {
        c.Label2 = label(window, QStringLiteral("Label2"), QStringLiteral("Legend :"), 0, 0, 900);
        ui::setForeColor(c.Label2, kRed);
        c.Frame3 = ui::makeControl<QGroupBox>(window, QStringLiteral("Frame3"), 0, 0, 2400, 840);
        c.Frame3->setTitle(QStringLiteral("Grid Cell Color"));
        c.Label3 =
            label(c.Frame3, QStringLiteral("Label3"), QStringLiteral("Medicare Items"), 120, 240, 2160);
        ui::setBackColor(c.Label3, kMedicare);
        c.Label4 =
            label(c.Frame3, QStringLiteral("Label4"), QStringLiteral("Non Medicare Items"), 120, 520, 2160);
        ui::setBackColor(c.Label4, kNonMedicareColour);
    }

    // Must come after all the controls above exist, since it dereferences them without testing.
    placeControls(window);

    QObject::connect(c.cmdDocCode, &QPushButton::clicked, this, [this] { cmdDocCode_Click(); });
    // Enter in the code box runs the same look-up as the button beside it. The handler answers
    // true for Enter alone, so other keys go on to be typed.
    controlevents::onKeyDown(c.txtDocCode, [this](QKeyEvent* e) {
        if (!controlevents::isEnter(e)) return false;
        cmdDocCode_Click();
        return true;
    });
    connectActions();
    // This handler only watches: it answers false for every event, so the grid still gets its own
    // mouse handling.
    controlevents::on(grid().flexMSEntry()->viewport(), [this](QEvent* e) {
        if (e->type() == QEvent::MouseMove) flexMSEntry_MouseMove();
        return false;
    });
}

// Lays out both variants in twips, relative to each widget's parent. It relies on the same screen
// test as createControls, so a control made for one variant may be touched only in that variant's
// branch.
void NurseRequestForm::placeControls(QWidget* window) {
    const bool in = screen_ == RequestScreen::InPatient;
    Controls& c = *c_;
    // The header: three columns of captions and values.
    auto row = [&](int caption, int value, int left, int top, int width) {
        ui::placeTwips(c.Label1[caption], left, top, 1300, 255);
        // A negative value index places the caption alone. The "Doctor" row uses it, because its
        // code box, button and name label are placed one by one after it.
        if (value >= 0) ui::placeTwips(c.lblPatInfo[value], left + 1340, top - 30, width, 285);
    };
    // Caption 0 goes with value 7 here: the caption stands at 120, 300 and the value at 1460, 270.
    // The value is 30 twips higher because its framed label is 285 high against the caption's 255.
    row(0, 7, 120, 300, 3400);
    row(1, 0, 120, 600, 3400);
    row(3, 2, 120, 900, 3400);
    row(2, 1, 120, 1200, 3400);
    row(5, -1, 5040, 300, 0);
    ui::placeTwips(c.txtDocCode, 6380, 270, 900, 285);
    ui::placeTwips(c.cmdDocCode, 7300, 270, 315, 285);
    ui::placeTwips(c.lblPatInfo[3], 7660, 270, 2800, 285);
    row(4, 4, 5040, 600, 3120);
    row(11, 8, 5040, 900, 3120);
    row(10, 9, 5040, 1200, 900);
    ui::placeTwips(c.Label1[12], 7400, 1200, 500, 255);
    ui::placeTwips(c.lblPatInfo[10], 7920, 1170, 600, 285);
    row(6, 5, 10620, 300, 1800);
    row(7, 6, 10620, 600, 1800);
    ui::placeTwips(c.chkSenior, 10620, 900, 255, 255);
    ui::placeTwips(c.Label1[8], 10900, 900, 1200, 255);
    ui::placeTwips(c.txtDiscount, 12140, 870, 600, 285);
    ui::placeTwips(c.Label1[9], 12780, 900, 200, 255);
    ui::placeTwips(c.lblSC, 13000, 900, 2000, 255);
    if (in) {
        ui::placeTwips(c.Label1[13], 10620, 1200, 1000, 255);
        ui::placeTwips(c.lblTargetLocationID, 11640, 1200, 700, 255);
        ui::placeTwips(c.lblRoomClass, 12400, 1200, 1300, 255);
        ui::placeTwips(c.lblMarkUp, 13760, 1200, 700, 255);
        // The patient's tags stand in the frame's title row, to the right
        // of its title, where they cover no value (the charge slip, the
        // total charges).
        ui::placeTwips(c.lblTeskari, 5040, 20, 2000, 225);
        ui::placeTwips(c.lblExecPackage, 10620, 20, 4380, 225);
        // A label is transparent by default. These two lie over the frame's top edge, so they
        // paint their own background to keep the line from running through the text.
        for (QLabel* tag : {c.lblTeskari, c.lblExecPackage}) tag->setAutoFillBackground(true);
        ui::placeTwips(shell().lblVIP, 14400, 1200, 600, 255);
        shell().lblVIP->setParent(c.fraPatInfo);
    } else {
        c.Label1[13]->hide();
        ui::placeTwips(shell().lblPrice, 12600, 1200, 2400, 255);
        shell().lblPrice->setParent(c.fraPatInfo);
    }
    // Both shell labels start hidden on either screen, although each screen places only the one it
    // uses.
    shell().lblPrice->hide();
    shell().lblVIP->hide();

    // The legends beside the previous orders.
    ui::placeTwips(c.lblLegend, 9000, 5100, 1000, 255);
    ui::placeTwips(c.Label5, 10000, 5100, 1200, 255);
    ui::placeTwips(c.Label6, 11200, 5100, 1200, 255);
    if (in) {
        ui::placeTwips(c.Label2, 9000, 5460, 900, 255);
        ui::placeTwips(c.Frame3, 9000, 5700, 2400, 840);
        ui::placeTwips(c.Frame4, 11520, 5400, 3720, 1200);
        ui::placeTwips(c.chkOPPrice, 13300, 5100, 1900, 255);
    } else {
        // One row at the foot, brought into view by the window's height,
        // below the frame's title and clear of its line (as the manual
        // charge screens' legend).
        ui::placeTwips(c.Frame4, 120, 6990, 15120, 660);
        QLabel* row[] = {c.Label7, c.lblRed,   c.Label8,     c.lblBlue,
                         c.Label9, c.lblGreen, c.lblOrangeL, c.lblOrange};
        // Colour names (even places) take 800 twips and their descriptions 2800, with 60 between.
        // The lefts run 120, 980, 3840, 4700 and so on to 12140, so the last one ends at 14940,
        // inside the frame's 15120.
        int left = 120;
        for (int i = 0; i < 8; ++i) {
            const int width = i % 2 ? 2800 : 800;
            ui::placeTwips(row[i], left, 300, width, 255);
            left += width + 60;
        }
    }

    // The buttons along the foot.
    QList<QWidget*> buttons{shell().cmdPosted};
    if (in) buttons << c.cmdDrugProfile;
    buttons << c.cmdCancel << c.cmdDelay << shell().cmdPrintBarCode;
    if (!in) buttons << c.cmdPrintPrescription << c.cmdPrintPresSave;
    buttons << shell().cmdPrintSave << shell().cmdSave << shell().cmdClose;
    int left = 120;
    for (QWidget* b : buttons) {
        ui::placeTwips(b, left, 6600, 1500, 375);
        left += 1520;
    }
    // The buttons end at 6975. On the out-patient screen a height of 7080 stops above the legend's
    // text, which starts 300 below the frame's top at 6990, so the legend is read only once the
    // window is made taller.
    window->resize(ui::twips(15360), ui::twips(in ? 7140 : 7080));
}

// Emptying c_ is what tells the rest of the class that the widgets are gone. The tests of c_
// throughout depend on this being called when the controls are destroyed.
void NurseRequestForm::screenControlsDestroyed() {
    c_.reset();
}

// ---------------------------------------------------------------------------
// Loading

void NurseRequestForm::Form_Load() {
    // The same form object can be opened more than once, so whatever an earlier opening left
    // behind is reset before anything is loaded.
    entrySaved = false;
    printSaveMark = false;
    // A slip of an earlier opening is not this opening's to print.
    readyToPrint = false;
    seniorCitizen_ = false;
    discountConfirmed_ = false;
    // A line an earlier opening scanned is not this opening's.
    scanRow = 0;
    firstActivate_ = true;
    lines_.checkBarCode = gCheckBarCode;
    grid().setLineCount(1);
    // The screen test has to come first: on the out-patient screen lblTargetLocationID was not
    // created and must not be touched.
    if (screen_ == RequestScreen::InPatient && gClientName != QLatin1String("XEF")) {
        c_->Label1[13]->hide();
        c_->lblTargetLocationID->hide();
    }
    try {
        loadScreen();
    } catch (const AppError& e) {
        // An error that already names its source keeps it; only an empty source is filled with
        // this handler's name. The other handlers below follow the same rule.
        ui::ReportError(e.source().isEmpty() ? e.withSource(formName() + QStringLiteral(".Form_Load")) : e);
    }
    // This copy is what hasUnsavedEntry later compares with the lines to see whether anything was
    // worked on. It has to be taken after the load, or the loaded requests themselves would count
    // as changes.
    loadedLines_ = lines_.lines();
    if (c_) refreshLines();
}

// Reports two things apart: whether the list had rows at all, and how many lines came out of them.
// When no line results, the grid and lines_ are left as they were.
NurseRequestForm::ListedRequests NurseRequestForm::loadRequestLines(db::Recordset& list,
                                                                    const PricingRules& rules) {
    ListedRequests out;
    // Must be stored before linesOf runs, because the pricing callback there reads pricingRules_.
    // reloadLines also counts on it, as it passes no rules of its own.
    pricingRules_ = rules;
    out.anyRow = list.recordCount() > 0;
    const QList<RequestLine> written = linesOf(list);
    out.lines = int(written.size());
    if (written.isEmpty()) return out;
    grid().setLineCount(int(written.size()));
    lines_.lines() = written;
    return out;
}

// Shared by the first load and by reloads, so both price items the same way. requestWritten is run
// as a callback in both cases, which means a reload repeats its effects on the screen. The
// location is passed for in-patients only.
QList<RequestLine> NurseRequestForm::linesOf(db::Recordset& list) {
    return SessionRequestLines(
        list, {screen_, gMarkUpGroup, checkBarCode()},
        screen_ == RequestScreen::InPatient ? std::optional<QString>(gLocationID) : std::nullopt,
        [this](const ItemPrices& item) { return pricesOf(item, pricingRules_); },
        [this](const RequestRow& row) { requestWritten(row); });
}

// Reads the pending requests again and merges them with what is on screen. The doctor, the current
// place and the scan position are carried over, since the reload would otherwise disturb them.
void NurseRequestForm::reloadLines() {
    if (!c_) return;
    const QString doctor = c_->txtDocCode->text();
    const QString doctorName = patInfo(3);
    // The place is remembered by request number, not by row. If the cursor is on the request in
    // row 3 and row 1 drops out, the same request is found again in row 2.
    const auto requestOf = [this](int row) { return vb::Trim(lines_.line(row).requestNumber); };
    const posting::EntryGrid::Place place = grid().place(requestOf);
    db::Recordset list = listPendingRequests();
    // lines_ must still hold the old lines at this point: they are one of the two lists compared.
    // It is replaced only further down, after the result is complete.
    const QList<RequestLine> left = RequestLinesLeft(lines_.lines(), linesOf(list));
    list.close();
    if (!c_) return;
    // The out-patient load takes the doctor of each request listed: the
    // doctor stays as the pharmacist left it.
    c_->txtDocCode->setText(doctor);
    setPatInfo(3, doctorName);
    // The grid keeps at least one line. With nothing left, that line is cleared instead of being
    // removed, so the current row still refers to a line.
    grid().setLineCount(std::max<int>(1, int(left.size())));
    if (left.isEmpty())
        lines_.clearLine(1);
    else
        lines_.lines() = left;
    // The reloaded lines need their colours set again. The refresh after it is still needed for
    // the case where the colouring is switched off.
    if (gShowColorAntibiotic) MarkAntiBiotic();
    refreshLines();
    // Comes after lines_ is replaced, because requestOf reads the new lines to find the old
    // request.
    grid().returnTo(place, requestOf);
    // Zero means no line is being scanned and stays zero. Otherwise the scan moves along with the
    // line the cursor returned to.
    if (checkBarCode() && scanRow != 0) scanRow = grid().Row();
    showTotal();
    LoadListProfile(patInfo(7), lines_.cellText(grid().Row(), 1), grid().Row());
    refreshEntryButtons();
}

void NurseRequestForm::showTotalAndProfile() {
    setPatInfo(6, lines_.totalText());
    // The bar-code pictures were put line by line down to the last line,
    // where the current cell stayed.
    const int row = checkBarCode() ? lines_.lineCount() : grid().Row();
    LoadListProfile(patInfo(7), RequestCellText(lines_.line(row), screen_, 1), row);
}

// Only shows the state and records it; confirming the discount is a separate step. While
// seniorCitizen_ is set and discountConfirmed_ is not, cancelAvailable keeps Cancel Request off.
void NurseRequestForm::applySeniorCitizen(bool senior) {
    seniorCitizen_ = senior;
    Controls& c = *c_;
    if (senior) {
        c.txtDiscount->setText(screen_ == RequestScreen::InPatient ? vb::Str(gSCDiscount)
                                                                   : QString::number(gSCDiscount));
        c.chkSenior->setChecked(true);
    } else {
        c.chkSenior->setChecked(false);
        c.txtDiscount->setEnabled(false);
        // Column 11 holds the discount pictures. Zero width hides it without shifting the column
        // numbers used elsewhere.
        grid().flexMSEntry()->setColWidth(11, 0);
    }
}

// With no row returned the descriptions keep their present text. The fitting has to follow the
// texts, because it makes room for the full names.
void NurseRequestForm::showColourLegend() {
    db::Recordset rs = Db().call(QStringLiteral("Inventory..Pharma_GetColorCoding"));
    if (!rs.eof()) {
        c_->lblRed->setText(QStringLiteral("- ") + rs.text(QStringLiteral("RED")));
        c_->lblBlue->setText(QStringLiteral("- ") + rs.text(QStringLiteral("BLUE")));
        c_->lblGreen->setText(QStringLiteral("- ") + rs.text(QStringLiteral("GREEN")));
        c_->lblOrange->setText(QStringLiteral("- ") + rs.text(QStringLiteral("ORANGE")));
    }
    rs.close();
    fitColourLegend();
    MarkAntiBiotic();
}

// The hospital names its colours at will: every name shows whole, in the
// row at the out-patient screen's foot or in the in-patient screen's column
// (which takes the room it needs from the previous orders).
void NurseRequestForm::fitColourLegend() {
    Controls& c = *c_;
    const QList<posting::LegendEntry> entries{
        {c.Label7, c.lblRed}, {c.Label8, c.lblBlue}, {c.Label9, c.lblGreen}, {c.lblOrangeL, c.lblOrange}};
    if (screen_ == RequestScreen::InPatient)
        posting::FitLegendColumn(c.Frame4, entries, c.Frame2);
    else
        posting::FitLegendRow(c.Frame4, entries);
}

// scanRow is 1-based, and 0 stands for no scan line.
void NurseRequestForm::startBarCodeScan() {
    ui::FlexGrid* g = grid().flexMSEntry();
    g->setRow(1);
    g->setCol(1);
    PutTextBox(1, 1);
    // Scanning starts on the line the editor was opened on, so the first
    // scan is checked and ticked on line 1 like every later one.
    scanRow = lines_.lineCount() >= 1 ? 1 : 0;
}

// ---------------------------------------------------------------------------
// The header

void NurseRequestForm::setPatInfo(int index, const QString& text) {
    // Does nothing once the controls are gone, so late callbacks may call it. The index is not
    // tested and must be 0 to 10.
    if (c_) c_->lblPatInfo[index]->setText(text);
}

QString NurseRequestForm::patInfo(int index) const {
    return c_ ? c_->lblPatInfo[index]->text() : QString();
}

// Gives null once the controls are gone, so a caller has to test the result.
QLabel* NurseRequestForm::nextNumberLabel() const {
    return c_ ? c_->lblPatInfo[5] : nullptr;
}

QString NurseRequestForm::nextNumber() {
    if (gClientName == QLatin1String("XEF")) return GetNextChargeSlipNo();
    return Library(gDrug, "DrugCatalogLib.DrugCatalog").Drug.Chargeslip.CurrentDispensingChargeSlip();
}

// Trimmed for use as a key, whereas PostedListNumber returns the same label's text exactly as
// shown.
QString NurseRequestForm::patientNumber() const {
    return vb::Trim(patInfo(7));
}

QString NurseRequestForm::PostedListNumber() const {
    return patInfo(7);
}

// ---------------------------------------------------------------------------
// The grid's members

void NurseRequestForm::PutTextBox(int row, int col) {
    const posting::EntryLayout& l = grid().layout();
    grid().PutTextBox(row, col, l.editorOf(col), l.maxLengthOf(col));
}

// Takes the editor kind as a number: 1 is the look-up button, 2 the spinner and anything else a
// plain editor. The exact comparison is sound because 1 and 2 have exact float values. The
// two-argument form takes kind and length from the layout instead.
void NurseRequestForm::PutTextBox(int row, int col, float editorKind, int maxLen) {
    const posting::EditorKind kind = editorKind == 1.0f   ? posting::EditorKind::LookupButton
                                     : editorKind == 2.0f ? posting::EditorKind::Spinner
                                                          : posting::EditorKind::Plain;
    grid().PutTextBox(row, col, kind, maxLen);
}

bool NurseRequestForm::ExcemptCol(int col) const {
    return IsReadOnlyColumn(screen_, col);
}

int NurseRequestForm::InactiveDrugs() {
    DrugRecord& drug = Library(gDrug, "DrugCatalogLib.DrugCatalog").Drug;
    // A code the catalogue does not find gives no answer, which keeps "unknown" apart from
    // "active". isInactive reads the record that SearchDrug has just found, so the search must
    // come first.
    return requests::InactiveDrugs(lines_, [&drug](const QString& code) -> std::optional<bool> {
        if (!drug.SearchDrug(code)) return std::nullopt;
        return drug.isInactive();
    });
}

// Empties the entry but keeps the number of lines, with each line's number and scan picture, so
// the grid keeps its shape. Saving is switched off because nothing is left to save.
void NurseRequestForm::ClearAll() {
    if (!c_) return;
    for (QLabel* l : c_->lblPatInfo) l->setText(QString());
    for (RequestLine& l : lines_.lines()) {
        RequestLine empty;
        empty.number = l.number;
        empty.scanPicture = l.scanPicture;
        l = empty;
    }
    refreshLines();
    grid().txtEntry()->setText(QString());
    shell().cmdPrintSave->setEnabled(false);
    shell().cmdSave->setEnabled(false);
    grid().hideEditor(false);
}

bool NurseRequestForm::lineLocked(int row) const {
    // The range is tested before the cell is read, so the header row 0 or a row past the end
    // simply counts as not locked.
    return row >= 1 && row <= lines_.lineCount() && lines_.cellText(row, 3) == kCancelled;
}

// ---------------------------------------------------------------------------
// Previous orders and marks

void NurseRequestForm::LoadListProfile(const QString& patientId, const QString& itemCode, int row) {
    // Shows the patient's earlier orders for the item on one line. The grid is rebuilt on each
    // call because the columns differ: a generic request, marked "*" in column 17, gets an extra
    // Product Name column and is searched by numeric code. Drawing is off during the rebuild to
    // avoid flicker.
    if (!c_) return;
    ui::FlexGrid* g = c_->flexMSHPrevious;
    g->setRedraw(false);
    g->Clear();
    g->setFixedRows(1);
    g->setRows(2);
    const bool generic =
        row >= 1 && row <= lines_.lineCount() && lines_.cellText(row, 17) == QLatin1String("*");
    const QString format =
        generic ? QStringLiteral("<Trans. Date |<Product Name |<Frequency |<Quantity |<Dosage |<Remark")
                : QStringLiteral("<Trans. Date |<Frequency |<Quantity |<Dosage |<Remark");
    // Widths in sixths of the grid. In a grid 600 wide a unit is 100, so the plain layout's six
    // units fill it exactly, while the generic layout's eight units come to 800 and run past the
    // edge.
    const QList<int> units = generic ? QList<int>{1, 2, 1, 1, 1, 2} : QList<int>{1, 1, 1, 1, 2};
    auto widths = [&] {
        const int p = int(std::lround(g->Width() / 6.0));
        for (int col = 0; col < units.size() && col < g->Cols(); ++col)
            g->setColWidth(col, units.at(col) * p);
    };
    g->setFixedCols(0);
    g->setCols(int(units.size()));
    g->setFormatString(format);
    widths();
    // The result is kept in a member because the grid is bound to it. The former one is closed
    // before it is replaced, and Form_Unload closes the last.
    previousOrders_.close();
    DrugRecord& drug = Library(gDrug, "DrugCatalogLib.DrugCatalog").Drug;
    previousOrders_ = generic ? drug.ListProfileGeneric(patientId, vb::Val(itemCode))
                              : drug.ListProfile(patientId, itemCode);
    if (previousOrders_.recordCount() > 0) {
        // The list's fields fill the columns under their own names.
        g->setDataSource(previousOrders_);
        // Set again because binding the list lays the columns out anew.
        widths();
        const RequestLine& l = lines_.line(row);
        // A voided line that was not issued gets a closing "Discontinued" row below its orders.
        // The remark must match exactly, with two dashes before the word and three after.
        if (RequestCellText(l, screen_, 3) == kVoid &&
            vb::Trim(RequestCellText(l, screen_, 8)) != QLatin1String("--Issued---")) {
            g->setRows(g->Rows() + 1);
            g->setTextMatrix(g->Rows() - 1, 0, QStringLiteral("Discontinued"));
        }
    }
    SetGridFocusColor(*g, true);
    g->setRedraw(true);
}

// Only the lines are marked here; the colour reaches the grid through the refresh. The legend
// shows fixed prices in red.
void NurseRequestForm::Mark_FixedPrice() {
    ui::DefaultPointer();
    MarkFixedPrices(lines_.lines());
    refreshLines();
}

void NurseRequestForm::MarkAntiBiotic() {
    QStringList codes;
    for (const RequestLine& l : lines_.lines()) codes.append(vb::Trim(l.code));
    // One call covers all the lines. The codes are trimmed here and again at the look-up below;
    // trimming on one side only would miss items whose code has padding.
    const QHash<QString, ItemMarks> marks = ItemMarksOf(Db(), codes);
    // The colour is the item's: a line whose item was changed takes the new
    // item's colour, or none.
    for (RequestLine& l : lines_.lines()) {
        const QString colour = AntibioticClassColor(marks.value(vb::Trim(l.code)).antibioticClass);
        // The colour arrives as decimal text: "255" becomes 0xFF, which is red. An item without
        // marks has an empty class, and text that is not a decimal number also converts to 0.
        l.antibioticColour = colour.isEmpty() ? 0 : quint32(colour.toUInt());
    }
    refreshLines();
}

// The pictures come second, so they are checked against the grid as it stands after the redraw.
void NurseRequestForm::refreshLines() {
    if (!c_) return;
    grid().refresh();
    paintPictures();
}

void NurseRequestForm::paintPictures() {
    if (!c_) return;
    ui::FlexGrid* g = grid().flexMSEntry();
    // The grid counts its header row, hence the minus one. Taking the smaller count keeps both
    // reads in range if the grid and the lines differ in length.
    const int rows = std::min(g->Rows() - 1, lines_.lineCount());
    for (int r = 1; r <= rows; ++r) {
        const RequestLine& l = lines_.line(r);
        // Sets a picture only when it differs from the one in the cell, which spares repaints.
        // Cache keys tell pixmaps apart by identity and not by content, so this saves work only
        // while GridPictureOf hands out the same pixmap each time.
        if (g->CellPicture(r, 0).cacheKey() != picture(l.scanPicture).cacheKey())
            g->setCellPicture(r, 0, picture(l.scanPicture));
        if (g->CellPicture(r, 11).cacheKey() != picture(l.discountPicture()).cacheKey())
            g->setCellPicture(r, 11, picture(l.discountPicture()));
    }
}

// ---------------------------------------------------------------------------
// Events

void NurseRequestForm::Form_Activate() {
    ui::DefaultPointer();
    if (!c_) return;
    if (firstActivate_) {
        // Cleared at once so that returning from another window later does not pull the focus back
        // into the editor.
        firstActivate_ = false;
        // With bar-code checking the load opened the editor on line 1's
        // code: the scanner's first code goes there, not into the doctor's
        // box that would take the focus first.  So also for a senior
        // citizen on the out-patient screen, whose grid waits for the
        // discount to be confirmed while the editor is open for the scan.
        QLineEdit* editor = grid().txtEntry();
        if (editor->isVisible() && editor->isEnabled()) editor->setFocus(Qt::OtherFocusReason);
    }
    // The marking below applies to in-patients only, and it runs on each activation, not just the
    // first.
    if (screen_ != RequestScreen::InPatient) return;
    // The Medicare marking: lines whose item Medicare does not cover take
    // the colour; only lines looked up for another code are asked again,
    // and the current cell stays where it is.
    try {
        MarkNonMedicare(lines_.lines(), [](const QStringList& codes) {
            QSet<QString> covered;
            const QHash<QString, ItemMarks> marks = ItemMarksOf(Db(), codes);
            // The answer lists covered codes only. A code that is not found, or whose type fails
            // the test, is simply absent and so counts as not covered.
            for (auto it = marks.cbegin(); it != marks.cend(); ++it)
                if (IsMedicareType(it->found, it->medicareType)) covered.insert(it.key());
            return covered;
        });
    } catch (const AppError& e) {
        ui::ReportError(e.source().isEmpty() ? e.withSource(formName() + QStringLiteral(".Form_Activate"))
                                             : e);
    }
    refreshLines();
}

// The unnamed argument is left alone, so this handler does not itself stop the closing.
void NurseRequestForm::Form_Unload(bool&) {
    previousOrders_.close();
}

void NurseRequestForm::cmdClose_Click() {
    // Set before Unload, so that code running during the unload already sees it.
    CancelledForm = true;
    Unload(ui::vbFormCode);
}

// In both cases something must still wait to be posted. For example, an untouched list with an
// unresolved generic request closes without a question, but once a quantity is entered on one of
// its lines the comparison with loadedLines_ differs and the question is asked.
bool NurseRequestForm::hasUnsavedEntry() const {
    if (entrySaved) return false;
    // The question needs something left to post: a cancelled line was
    // settled in the database as it was cancelled, and a delayed one leaves
    // its request open, as closing does.
    if (lines_.CanSave() && lines_.CheckUnPrinted()) return true;
    // Lines that cannot all be saved yet (a generic request still to be
    // given an item) ask only once the pharmacist worked on what waits to
    // be posted: the closing would lose that work.
    return lines_.CheckUnPrinted() && (discountConfirmed_ || EntryChanged(loadedLines_, lines_.lines()));
}

// Sets the buttons both ways, on or off, from the present state, so it suits calls after a reload
// or a change to the lines.
void NurseRequestForm::refreshEntryButtons() {
    if (!c_) return;
    bool enable = saveAllowed();
    if (screen_ == RequestScreen::InPatient && checkBarCode()) {
        const int row = grid().Row();
        // With bar-code checking on the in-patient screen, saving also needs the current line's
        // scan flag to be 1. The range test stands before the read because the current row may lie
        // outside the lines.
        enable = enable && row >= 1 && row <= lines_.lineCount() && vb::Val(lines_.line(row).scanFlag) == 1;
    }
    shell().cmdSave->setEnabled(enable);
    shell().cmdPrintSave->setEnabled(enable);
    // Cancel Request follows the current line, which a reload may have
    // emptied.
    followLineAtHand();
}

bool NurseRequestForm::cancelAvailable() const {
    // For a senior citizen the command waits for the discount to be confirmed; for other patients
    // only the line itself decides.
    return (!seniorCitizen_ || discountConfirmed_) && lineTakesCommand();
}

void NurseRequestForm::followLineAtHand() {
    if (c_) c_->cmdCancel->setEnabled(cancelAvailable());
}

void NurseRequestForm::cellEntered() {
    if (!c_) return;
    const int row = grid().Row();
    // With bar-code checking the scan follows the cursor, so the next code is checked against the
    // line just entered.
    if (checkBarCode()) scanRow = row;
    followLineAtHand();
    if (saveAllowed()) {
        shell().cmdPrintSave->setEnabled(true);
        shell().cmdSave->setEnabled(true);
    }
    try {
        // Column 1 supplies the item code for the search. A database error here is reported and
        // the cell stays entered.
        LoadListProfile(patInfo(7), lines_.cellText(row, 1), row);
    } catch (const AppError& e) {
        ui::ReportError(
            e.source().isEmpty() ? e.withSource(formName() + QStringLiteral(".flexMSEntry_EnterCell")) : e);
    }
}

void NurseRequestForm::flexMSEntry_MouseMove() {
    if (!c_) return;
    // Shows the remark of the current line, whichever line the pointer is over.
    grid().flexMSEntry()->setToolTip(QStringLiteral("REMARKS: ") + lines_.cellText(grid().Row(), 8));
}

void NurseRequestForm::cmdDocCode_Click() {
    if (!c_) return;
    try {
        // The look-up gets the code box, a receiver for the name and a closing step that moves on
        // to the grid. The closing step tests c_ again because the screen may be gone by then;
        // setPatInfo does its own test.
        posting::DoctorLookup({c_->txtDocCode,
                               [this](const QString& name) { setPatInfo(3, QStringLiteral(" DR. ") + name); },
                               [this] {
                                   if (c_) grid().flexMSEntry()->setFocus();
                               }});
    } catch (const AppError& e) {
        ui::ReportError(e.source().isEmpty() ? e.withSource(formName() + QStringLiteral(".cmdDocCode_Click"))
                                             : e);
    }
}

}  // namespace requests
