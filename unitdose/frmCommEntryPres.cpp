// The take-home screen: its window, the load of the patient and the open
// take-home lines, the marks of the lines and the previous orders.  Line
// entry is in frmCommEntryPresEntry.cpp, saving and printing in
// frmCommEntryPresSave.cpp.

#include "unitdose/frmCommEntryPres.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include "core/ControlEvents.h"
#include "core/PercentBox.h"
#include "core/mdlMain.h"
#include "core/mdlMainProcs.h"
#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/libraries/DrugCatalog.h"
#include "platform/libraries/InPatientRecord.h"
#include "platform/libraries/OutPatientRecord.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "posting/ColourLegend.h"
#include "posting/EntryGrid.h"
#include "posting/EntryLookup.h"
#include "posting/GridPictures.h"
#include "posting/UpDown.h"
#include "records/frmListPostedOP.h"
#include "unitdose/TakeHomeLoad.h"

using namespace mdlMain;

namespace takehome {

namespace {

// Colours here are OLE values, with blue in the high byte and red in the low one: 0xC0FFFF is red
// FF, green FF, blue C0, a light yellow. Read as a web colour it would be a pale cyan.
constexpr quint32 kLightYellow = 0xC0FFFF;

// Five headings parted by "|", each with "<" for left alignment. LoadListProfile holds one width
// unit for each of the five, so a column added here needs a width there too.
const QString kPreviousOrders = QStringLiteral("<Trans. Date |<Frequency |<Quantity |<Dosage |<Remark");

QLabel* label(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width,
              int height = 285) {
    auto* l = ui::makeControl<QLabel>(parent, name, left, top, width, height);
    l->setText(caption);
    return l;
}

QGroupBox* frame(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width,
                 int height) {
    auto* f = ui::makeControl<QGroupBox>(parent, name, left, top, width, height);
    f->setTitle(caption);
    return f;
}

void setColours(QWidget* w, quint32 back, quint32 fore) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, ui::OleColor(back));
    p.setColor(QPalette::WindowText, ui::OleColor(fore));
    w->setPalette(p);
    // A child widget normally lets its parent's background through; without this the Window colour
    // set above would not be painted.
    w->setAutoFillBackground(true);
}

}  // namespace

// The picture shown in column 0 of a line. ScanMark::None leaves the switch and yields an empty
// pixmap, which showPictures sets like any other, so a picture set earlier in that cell goes away.
QPixmap frmCommEntryPres::picture(ScanMark mark) {
    using posting::GridPicture;
    switch (mark) {
        case ScanMark::Unchecked:
            return posting::GridPictureOf(GridPicture::Box);
        case ScanMark::Checked:
            return posting::GridPictureOf(GridPicture::Tick);
        case ScanMark::Wrong:
            return posting::GridPictureOf(GridPicture::Cross);
        case ScanMark::None:
            break;
    }
    return QPixmap();
}

// Each of the three marks has its own picture. Whether a line shows one at all is decided in
// showPictures, not here.
QPixmap frmCommEntryPres::picture(DiscountMark mark) {
    using posting::GridPicture;
    switch (mark) {
        case DiscountMark::Off:
            return posting::GridPictureOf(GridPicture::Box);
        case DiscountMark::On:
            return posting::GridPictureOf(GridPicture::TickedBox);
        case DiscountMark::Cancelled:
            return posting::GridPictureOf(GridPicture::WithdrawnBox);
    }
    return QPixmap();
}

// The base is told InPatient although this screen can also hold an out-patient; code that must
// tell the two apart asks patient_.outPatient instead.
frmCommEntryPres::frmCommEntryPres() : SingleForm(posting::PatientKind::InPatient, kAmountColumn) {
    unsavedEntryIcon = ui::vbQuestion;
}

frmCommEntryPres::~frmCommEntryPres() = default;

// The source given to an AppError that carries none: the form's name, a dot and the handler, as in
// "<form>.Form_Load". The catch blocks keep a source that is already there, since it lies nearer
// to the failure.
QString frmCommEntryPres::handlerSource(const char* handler) const {
    return formName() + QLatin1Char('.') + QLatin1String(handler);
}

// ---- The window.

void frmCommEntryPres::createControls(QWidget* w) {
    setCaption(QStringLiteral("Communication File Entry"));
    w->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    w->setFixedSize(ui::twips(11880), ui::twips(8760));
    // c_ also tells whether the window exists: it is filled here and emptied in
    // screenControlsDestroyed, and the event filter and many methods test it before touching a
    // control.
    c_ = std::make_unique<Controls>();
    Controls& c = *c_;

    // ---- The patient.
    c.fraPatInfo =
        frame(w, QStringLiteral("fraPatInfo"), QStringLiteral("Patient Information"), 120, 60, 11640, 1920);
    // The index is the label's place in lblPatInfo, not its order on the screen, and the rest of
    // the code reads and writes the labels by it: 5 is the charge slip, 6 the total, 7 the
    // admission number. Renumbering a row here means changing those calls as well.
    struct Detail {
        int index;
        const char* caption;
        int left, top, captionWidth, valueWidth;
    };
    const Detail details[] = {
        {0, "Hospital No.", 120, 300, 1200, 1800}, {7, "Adm. No.", 3240, 300, 1000, 1800},
        {5, "Charge Slip", 8400, 300, 1200, 1900}, {1, "Station", 120, 660, 1200, 4920},
        {4, "Room", 6360, 660, 700, 1280},         {6, "Total Charges", 8400, 660, 1200, 1900},
        {2, "Name", 120, 1020, 1200, 4920},        {9, "Age", 6360, 1020, 700, 700},
        {10, "Sex", 7860, 1020, 500, 420},         {3, "Doctor", 120, 1380, 1200, 4200},
        {8, "C/O", 8400, 1380, 1200, 1900},
    };
    for (const Detail& d : details) {
        label(c.fraPatInfo, QStringLiteral("Label1(%1)").arg(d.index), QLatin1String(d.caption), d.left,
              d.top, d.captionWidth);
        // The value starts where its caption ends: "Adm. No." stands at 3240 and is 1000 wide, so
        // its value begins at 4240.
        QLabel* value = label(c.fraPatInfo, QStringLiteral("lblPatInfo(%1)").arg(d.index), QString(),
                              d.left + d.captionWidth, d.top, d.valueWidth);
        value->setFrameShape(QFrame::Panel);
        value->setFrameShadow(QFrame::Sunken);
        // The total is money: right-aligned, as every figure.
        if (d.index == 6) value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        c.lblPatInfo[d.index] = value;
    }
    c.txtDocCode =
        ui::makeControl<QLineEdit>(c.fraPatInfo, QStringLiteral("txtDocCode"), 5580, 1350, 1200, 330);
    c.cmdDocCode =
        ui::makeControl<QPushButton>(c.fraPatInfo, QStringLiteral("cmdDocCode"), 6840, 1335, 420, 360);
    c.cmdDocCode->setText(QStringLiteral("..."));
    c.cmdDocCode->setToolTip(QStringLiteral("Find Doctor"));
    // Keeps Enter pressed in a field from clicking this button, as an auto-default button of a
    // dialog would be. Enter in txtDocCode has its own handler below.
    c.cmdDocCode->setAutoDefault(false);

    // ---- The lines.
    c.fraList =
        frame(w, QStringLiteral("fraList"), QStringLiteral("&List of Requests"), 120, 2400, 11640, 3420);
    // The column layout follows gCheckBarCode as it stands when the window is built. Form_Load
    // copies the same setting into lines_.checkBarCode, and the two must agree for lines and
    // columns to match.
    createEntryControls(w, c.fraList, TakeHomeLayout(gCheckBarCode), lines_);
    ui::placeTwips(grid().flexMSEntry(), 120, 270, 11400, 3030);
    grid().setUp();
    ui::FlexGrid* g = grid().flexMSEntry();
    // Without tracking, Qt reports moves only while a button is held down, and neither mouseCol_
    // nor the remarks tip would follow the pointer.
    g->viewport()->setMouseTracking(true);
    // Only watches: it returns false for every event, so the grid still handles its own clicks and
    // moves. The test of c_ covers events that arrive once the controls are gone.
    controlevents::on(g->viewport(), [this](QEvent* e) {
        const QEvent::Type t = e->type();
        if ((t != QEvent::MouseMove && t != QEvent::MouseButtonPress && t != QEvent::MouseButtonDblClick) ||
            !c_)
            return false;
        ui::FlexGrid* grid = this->grid().flexMSEntry();
        // The cast holds because the test above lets only the three mouse event types through.
        // mouseCol_ is thus the column last pointed at or clicked, and -1 from Form_Load until the
        // first such event.
        mouseCol_ = grid->columnAt(int(static_cast<QMouseEvent*>(e)->position().x()));
        // The remarks of the line being worked on, wherever the pointer is.
        if (t == QEvent::MouseMove && grid->Row() >= 1 && grid->Row() <= lines_.lineCount())
            grid->setToolTip(QStringLiteral("REMARKS: ") + lines_.cellText(grid->Row(), 8));
        return false;
    });

    // ---- Indicators.
    const auto& s = shell();
    // The label belongs to the shell and is moved onto this window. Changing a widget's parent
    // hides it in Qt, so it stays out of sight until loadScreen shows it for a VIP.
    s.lblVIP->setParent(w);
    ui::placeTwips(s.lblVIP, 120, 2040, 900, 300);
    setColours(s.lblVIP, 0xC0C0FF, kLightYellow);
    s.lblVIP->setAlignment(Qt::AlignCenter);
    c.lblTeskari =
        label(w, QStringLiteral("lblTeskari"), QStringLiteral("TESKARI  PATIENT"), 1080, 2040, 1800);
    c.lblExecPackage = label(w, QStringLiteral("lblExecPackage"), QString(), 2940, 2040, 3000);
    c.lblRoomClass = label(w, QStringLiteral("lblRoomClass"), QString(), 6000, 2040, 1500);
    c.lblMarkUp = label(w, QStringLiteral("lblMarkUp"), QString(), 7560, 2040, 800);
    c.lblTargetLocationID = label(w, QStringLiteral("lblTargetLocationID"), QString(), 8400, 2040, 600);
    c.chkSenior = ui::makeControl<QCheckBox>(w, QStringLiteral("chkSenior"), 9060, 2040, 1500, 300);
    c.chkSenior->setText(QStringLiteral("Senior Citizen"));
    c.txtDiscount = ui::makeControl<QLineEdit>(w, QStringLiteral("txtDiscount"), 10620, 2010, 600, 330);
    MakePercentBox(c.txtDiscount);
    // The casts give the braced list a single element type, without which the loop would not
    // compile. The controls start hidden, and the load shows those that apply, such as the room
    // class and mark-up of a socialized price.
    for (QWidget* hidden : {static_cast<QWidget*>(c.lblTeskari), static_cast<QWidget*>(c.lblExecPackage),
                            static_cast<QWidget*>(c.lblRoomClass), static_cast<QWidget*>(c.lblMarkUp),
                            static_cast<QWidget*>(c.lblTargetLocationID), static_cast<QWidget*>(c.chkSenior),
                            static_cast<QWidget*>(c.txtDiscount)})
        hidden->hide();

    // ---- The previous orders and the legends.
    c.Frame2 = frame(w, QStringLiteral("Frame2"), QStringLiteral("&Previous Orders"), 120, 5880, 7320, 1620);
    c.flexMSHPrevious = new ui::FlexGrid(c.Frame2);
    c.flexMSHPrevious->setObjectName(QStringLiteral("flexMSHPrevious"));
    ui::placeTwips(c.flexMSHPrevious, 120, 270, 7080, 1230);
    c.Frame3 = frame(w, QStringLiteral("Frame3"), QStringLiteral("Grid Cell Color"), 7500, 5880, 1860, 1620);
    QLabel* medicare =
        label(c.Frame3, QStringLiteral("Label3"), QStringLiteral("Medicare Items"), 120, 330, 1620);
    setColours(medicare, 0xFFFFFF, 0);
    QLabel* nonMedicare =
        label(c.Frame3, QStringLiteral("Label4"), QStringLiteral("Non Medicare Items"), 120, 720, 1620);
    setColours(nonMedicare, kNonMedicareColour, 0);
    c.Frame4 = frame(w, QStringLiteral("Frame4"), QStringLiteral("Grid Font Color"), 9420, 5880, 2340, 1620);
    // Each row carries the addresses of the two Controls members it fills, so one loop both
    // creates the labels and stores them. The descriptions stay empty until loadScreen has the
    // legend. The colour captioned PINK has its description in lblRed, filled from legend->red.
    struct Swatch {
        const char* name;
        QLabel** colour;
        const char* caption;
        quint32 foreColour;
        QLabel** description;
        const char* descriptionName;
    };
    const Swatch swatches[] = {
        {"Label7", &c.Label7, "ORANGE", 0x80FF, &c.lblOrange, "lblOrange"},
        {"Label8", &c.Label8, "GREEN", 0xC000, &c.lblGreen, "lblGreen"},
        {"Label9", &c.Label9, "BLUE", 0xFF0000, &c.lblBlue, "lblBlue"},
        {"Label10", &c.Label10, "PINK", 0xFF00FF, &c.lblRed, "lblRed"},
    };
    // Four rows 315 apart, at 270, 585, 900 and 1215; the last ends at 1500, inside the frame's
    // height of 1620.
    int top = 270;
    for (const Swatch& sw : swatches) {
        QLabel* colour = label(c.Frame4, QLatin1String(sw.name), QLatin1String(sw.caption), 120, top, 780);
        *sw.colour = colour;
        setColours(colour, 0xFFFFFF, sw.foreColour);
        *sw.description = label(c.Frame4, QLatin1String(sw.descriptionName), QString(), 960, top, 1320);
        top += 315;
    }
    // Shown by loadScreen when gShowColorAntibiotic is set.
    c.Frame4->hide();
    posting::MakeScanPictureLabels(w, c.imgCheck, c.imgUncheck, c.imgWrong);

    // ---- The buttons.
    c.cmdCancel = new QPushButton(QStringLiteral("&Cancel Request"), w);
    c.cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    c.cmdPrintPrescription = new QPushButton(QStringLiteral("&Print Prescription"), w);
    c.cmdPrintPrescription->setObjectName(QStringLiteral("cmdPrintPrescription"));
    c.cmdPinrtPresSave = new QPushButton(QStringLiteral("Print/Save"), w);
    c.cmdPinrtPresSave->setObjectName(QStringLiteral("cmdPinrtPresSave"));
    s.cmdPosted->setText(QStringLiteral("&List of Posted Medicines"));
    // The order here is the order on the screen. Six buttons in steps of 1956 from 120 put the
    // last at 9900, ending at 11760, the right edge of the frames above (120 + 11640). A seventh
    // would need narrower steps.
    QPushButton* buttons[] = {s.cmdPosted,        c.cmdCancel, c.cmdPrintPrescription,
                              c.cmdPinrtPresSave, s.cmdSave,   s.cmdClose};
    int left = 120;
    for (QPushButton* b : buttons) {
        b->setAutoDefault(false);
        ui::placeTwips(b, left, 7680, 1860, 480);
        left += 1956;
    }
    // This screen prints through Print/Save; the shell's other buttons and
    // the out-patient price have no place here.
    for (QWidget* hidden : {static_cast<QWidget*>(s.cmdPrintSave), static_cast<QWidget*>(s.cmdClearRow),
                            static_cast<QWidget*>(s.cmdPrintBarCode), static_cast<QWidget*>(s.lblPrice)})
        hidden->hide();

    // The posted medicines of the patient on the screen: an out-patient's
    // are the visit's, in the out-patient list.
    QObject::disconnect(s.cmdPosted, &QPushButton::clicked, nullptr, nullptr);
    // The disconnect above drops every receiver of the button's click, so this handler is the only
    // one left and a click opens one list, not two. It has to come before any connection to this
    // button that should last.
    QObject::connect(s.cmdPosted, &QPushButton::clicked, w, [this] {
        if (!patient_.outPatient) {
            cmdPosted_Click();
            return;
        }
        // PostedListNumber gives the label's text with its leading blank, so it is trimmed before
        // it serves as the key of the list.
        frmListPostedOP::instance().IDNum = vb::Trim(PostedListNumber());
        ui::ShowModal(frmListPostedOP::instance());
    });
    onEntryCommand(c.cmdCancel, [this] { cmdCancel_Click(); });
    onSavingCommand(c.cmdPrintPrescription, [this] { cmdPrintPrescription_Click(); });
    onSavingCommand(c.cmdPinrtPresSave, [this] { cmdPrintSave_Click(); });
    QObject::connect(c.cmdDocCode, &QPushButton::clicked, w, [this] { cmdDocCode_Click(); });
    // Enter is reported as handled and looks the doctor up; any other key is left to the box, so
    // typing goes on as usual.
    controlevents::onKeyDown(c.txtDocCode, [this](QKeyEvent* k) {
        if (!controlevents::isEnter(k)) return false;
        cmdDocCode_Click();
        return true;
    });
}

// The widgets belong to their Qt parents; only the record of pointers to them goes. From here on,
// the methods that test c_ do nothing or answer an empty text instead of reaching a deleted
// widget.
void frmCommEntryPres::screenControlsDestroyed() {
    c_.reset();
}

// The text as shown, leading blank included, or "" when the window is gone. The index is not
// checked and must be one of 0 to 10, the values in the table of createControls.
QString frmCommEntryPres::patInfo(int index) const {
    return c_ && c_->lblPatInfo[index] ? c_->lblPatInfo[index]->text() : QString();
}

// Writes the text as given, so the caller supplies the leading blank. Without a window the call
// has no effect.
void frmCommEntryPres::setPatInfo(int index, const QString& text) {
    if (c_ && c_->lblPatInfo[index]) c_->lblPatInfo[index]->setText(text);
}

// The admission number is taken from label 7, not from patient_, so it is empty until loadPatient
// has filled the labels.
QString frmCommEntryPres::admissionLabel() const {
    return vb::Trim(patInfo(7));
}

QString frmCommEntryPres::PostedListNumber() const {
    return patInfo(7);
}

void frmCommEntryPres::showTotal() {
    // One form whatever changed the lines: a blank and TotalCharges.
    setPatInfo(6, QLatin1Char(' ') + TotalCharges());
}

// ---- Loading.

void frmCommEntryPres::Form_Load() {
    // Everything an earlier load left is reset first, so no flag, price rule or patient carries
    // over. PatientID and isHomeMed are not touched: they are what the load goes by.
    isSaved = isPrintAfterSave = isSlipPrint = isSavePassed = false;
    grid().marks = posting::EntryGrid::Marks{};
    firstActivate_ = true;
    mouseCol_ = -1;
    patient_ = TakeHomePatient{};
    rules_ = PriceRules{};
    lines_.checkBarCode = gCheckBarCode;
    loading_ = true;
    try {
        // An AppError ends the load but not the screen: it is reported, loading_ is still cleared
        // below, and the window stays with whatever had been loaded by then.
        loadScreen();
    } catch (const AppError& e) {
        ui::ReportError(e.source().isEmpty() ? e.withSource(handlerSource("Form_Load")) : e);
    }
    loading_ = false;
    // Scanning starts on the line the load opened the editor on, so the
    // first scan is checked against line 1 like every later one.
    scanRow_ = gCheckBarCode && c_ && lines_.lineCount() >= 1 ? 1 : 0;
}

void frmCommEntryPres::loadScreen() {
    // Leaves one blank line, which is what stays when no patient is found or nothing is pending.
    grid().setLineCount(1);
    lines_.clearAll();
    // When no patient is found, patient_ keeps the empty record set in Form_Load: the labels stay
    // blank and the VIP lookup below is skipped for want of a number.
    if (const std::optional<TakeHomePatient> found =
            FindTakeHomePatient(gPatient.get(), gOPDPatient.get(), PatientID)) {
        patient_ = *found;
        loadPatient();
    }
    showLines();

    if (gShowColorAntibiotic) {
        c_->Frame4->show();
        // Without a legend the frame still shows the colours, with empty descriptions.
        if (const std::optional<ColourLegend> legend = ColourCoding()) {
            c_->lblRed->setText(QStringLiteral("- ") + legend->red);
            c_->lblBlue->setText(QStringLiteral("- ") + legend->blue);
            c_->lblGreen->setText(QStringLiteral("- ") + legend->green);
            c_->lblOrange->setText(QStringLiteral("- ") + legend->orange);
            // Every name whole: the legend takes its room from the previous
            // orders beside it.
            posting::FitLegendColumn(c_->Frame4,
                                     {{c_->Label7, c_->lblOrange},
                                      {c_->Label8, c_->lblGreen},
                                      {c_->Label9, c_->lblBlue},
                                      {c_->Label10, c_->lblRed}},
                                     c_->Frame2);
        }
        MarkAntiBiotic();
    }

    posting::EntryGrid& g = grid();
    if (patient_.senior)
        g.hideEditor(false);
    else
        c_->txtDiscount->setEnabled(false);
    // Cancel Request follows the line at hand, as on the request screens: a
    // senior's lines are at hand before the discount is confirmed.
    c_->cmdCancel->setEnabled(lineTakesCommand());
    // Saving starts disabled whatever the load brought in, pending lines included.
    shell().cmdSave->setEnabled(false);
    shell().cmdPrintSave->setEnabled(false);
    if (!patient_.number.isEmpty() && IsVIP(patient_.number)) shell().lblVIP->show();
    if (gCheckBarCode) {
        moveToCell(1, 1);
        PutTextBox(1, 1);
    }
}

void frmCommEntryPres::loadPatient() {
    const TakeHomePatient& p = patient_;
    Controls& c = *c_;
    if (IsTaggedPatientsMed(p.number)) ui::MsgBox(kPatientsMed, ui::vbInformation, QStringLiteral("Message"));
    // The message box runs an event loop of its own, in which the window can be closed. c refers
    // to what c_ held before it, so it must not be used until c_ has been tested again.
    if (!c_) return;

    posting::ShowExecutivePackage(c.lblExecPackage, p.number);
    if (gIsTeskari) c.lblTeskari->setVisible(IsFoundationPatient(p.number));

    // Each value is written with a leading blank, so whoever reads a label back as a key must trim
    // it, as admissionLabel does.
    setPatInfo(0, QLatin1Char(' ') + p.hospitalNumber);
    setPatInfo(1, QLatin1Char(' ') + p.stationId + QStringLiteral(" - ") + p.station);
    setPatInfo(2, QLatin1Char(' ') + p.name);
    setPatInfo(3, QLatin1Char(' ') + p.doctor);
    // The station shown beside the room is RequestedStationID, not the patient's own station,
    // which is in label 1: station "3A" and room "301" give " 3A (301)".
    setPatInfo(
        4, QLatin1Char(' ') + RequestedStationID + QStringLiteral(" (") + p.roomNumber + QLatin1Char(')'));
    setPatInfo(7, QLatin1Char(' ') + p.number);
    setPatInfo(8, QLatin1Char(' ') + p.account);
    setPatInfo(9, QLatin1Char(' ') + p.age);
    setPatInfo(10, QLatin1Char(' ') + p.sex.left(1));
    setPatInfo(5, QLatin1Char(' ') + nextNumber());
    c.txtDocCode->setText(p.doctorId);

    // From here to loadRequests the price rules are built up. loadRequests must stay last, because
    // it prices the lines by rules_ and would otherwise use the defaults of Form_Load.
    rules_.socializePricing = gSocializePricing;
    rules_.markUpGroup = gMarkUpGroup;
    // An out-patient's lines are priced as the out-patient request screen
    // prices them: a visit has no room, so no room-class price.
    rules_.outPatient = p.outPatient;
    rules_.outPrice = p.outPatient && posting::isForOutPrice(vb::Trim(p.accountNumber));
    rules_.companyPriced =
        p.outPatient && gClientName == QLatin1String("KVLH") && !IsCompanyNameBlank(p.number);
    // Room-class pricing is for admitted patients only. When no room class is found the two labels
    // stay hidden.
    if (gSocializePricing && !p.outPatient) {
        if (const std::optional<RoomClass> room = RoomClassAndMarkUp(p.number)) {
            c.lblMarkUp->setText(room->markUp);
            c.lblRoomClass->setText(room->roomClass);
            c.lblMarkUp->show();
            c.lblRoomClass->show();
        }
        // The mark-up is read back from the label. Val takes the leading number of a text and
        // gives 0 for an empty one, so a patient without a room class gets no mark-up.
        rules_.roomMarkUp = vb::Val(c.lblMarkUp->text());
    }

    ui::FlexGrid* g = grid().flexMSEntry();
    if (p.senior) {
        c.txtDiscount->setText(QString::number(gSCDiscount));
        c.chkSenior->setChecked(true);
    } else {
        c.chkSenior->setChecked(false);
        c.txtDiscount->setEnabled(false);
        // A width of 0 hides the discount column but keeps its place, so the column numbers used
        // elsewhere hold for seniors and others alike.
        g->setColWidth(kDiscountColumn, 0);
    }

    loadRequests();
}

void frmCommEntryPres::loadRequests() {
    ui::FlexGrid* g = grid().flexMSEntry();
    db::Recordset requests = ListPendingPrescription(PatientID, isHomeMed);
    // Nothing pending leaves the single blank line of loadScreen, and neither the total nor the
    // previous orders are filled.
    if (requests.recordCount() <= 0) return;
    // The cell is noted before the grid is resized and refilled, and moveToCell puts it back
    // afterwards, within the new number of rows.
    const int row = g->Row(), col = g->Col();
    DrugRecord& drug = gDrug->Drug;
    const QList<TakeHomeLine> loaded = LoadRequestLines(drug, requests, rules_, gLocationID, gCheckBarCode);
    // The grid never goes below one line, even when no pending record yields a line.
    grid().setLineCount(std::max<int>(1, int(loaded.size())));
    for (int i = 0; i < loaded.size(); ++i) lines_.line(i + 1) = loaded.at(i);
    showLines();
    Mark_FixedPrice();
    moveToCell(row, col);
    if (gCheckBarCode) moveToCell(lines_.lineCount(), g->Col());
    showTotal();
    LoadListProfile(patInfo(7), lines_.line(g->Row()).code, g->Row());
}

// Brings the lines in step with what is still pending while the screen stays open: the requests
// are read and priced again by the rules of the load, and TakeHomeLinesLeft works out from them
// and the lines on the screen which lines remain.
void frmCommEntryPres::reloadRequests() {
    if (!c_) return;
    const auto requestOf = [this](int row) { return vb::Trim(lines_.line(row).requestNumber); };
    const posting::EntryGrid::Place place = grid().place(requestOf);
    db::Recordset requests = ListPendingPrescription(PatientID, isHomeMed);
    const QList<TakeHomeLine> left = TakeHomeLinesLeft(
        lines_.lines(), LoadRequestLines(gDrug->Drug, requests, rules_, gLocationID, lines_.checkBarCode));
    // Tested again after the reads and before any control is touched, in case the window has gone
    // meanwhile.
    if (!c_) return;
    grid().setLineCount(std::max<int>(1, int(left.size())));
    // With nothing left the lines are cleared instead of replaced by an empty list, so that the
    // one row the grid keeps still has a blank line behind it.
    if (left.isEmpty())
        lines_.clearAll();
    else
        lines_.lines() = left;
    if (gShowColorAntibiotic) MarkAntiBiotic();
    showLines();
    grid().returnTo(place, requestOf);
    // The line to scan follows the cell to its new row. A scanRow_ of 0 means that no line is
    // being scanned and stays 0.
    if (lines_.checkBarCode && scanRow_ != 0) scanRow_ = grid().Row();
    showTotal();
    const int row = grid().Row();
    // A row outside the lines gives an empty code instead of reading past the end of the list.
    LoadListProfile(patInfo(7), row >= 1 && row <= lines_.lineCount() ? lines_.line(row).code : QString(),
                    row);
    refreshEntryButtons();
}

void frmCommEntryPres::moveToCell(int row, int col) {
    ui::FlexGrid* g = grid().flexMSEntry();
    // Row 0 holds the headings, so the row is kept between 1 and the last: with 5 rows, row 9
    // becomes 4. The inner max matters when the grid has only its headings, since std::clamp is
    // undefined for an upper bound below the lower one. The column is not limited, so callers must
    // pass a valid one.
    row = std::clamp(row, 1, std::max(1, g->Rows() - 1));
    // Row and column are set only when they differ, so staying on the same cell does not count as
    // a move.
    if (g->Row() != row) g->setRow(row);
    if (g->Col() != col) g->setCol(col);
}

// The kind of editor and the longest text it takes come from the layout's entry for the column;
// the row has no part in either.
void frmCommEntryPres::PutTextBox(int row, int col) {
    const posting::EntryLayout& l = grid().layout();
    grid().PutTextBox(row, col, l.editorOf(col), l.maxLengthOf(col));
}

// ---- Marks.

void frmCommEntryPres::showLines() {
    // Callers change lines_ first and call this afterwards; the marks are then set anew for each
    // line, so none is left over from a line that stood there before.
    grid().refresh();
    for (int r = 1; r <= lines_.lineCount(); ++r) showPictures(r);
}

void frmCommEntryPres::showPictures(int row) {
    ui::FlexGrid* g = grid().flexMSEntry();
    // Row r of the grid is line r, because row 0 is the heading. A line the grid has no row for
    // yet is passed over.
    if (row >= g->Rows()) return;
    const TakeHomeLine& l = lines_.line(row);
    g->setCellPicture(row, 0, picture(l.scanMark));
    // A line whose number is not above 0 gets an empty pixmap, which also removes a discount box
    // set there earlier.
    g->setCellPicture(row, kDiscountColumn, l.number > 0 ? picture(l.discountMark) : QPixmap());
}

void frmCommEntryPres::Mark_FixedPrice() {
    for (int r = 1; r <= lines_.lineCount(); ++r) {
        TakeHomeLine& l = lines_.line(r);
        // The mark is only ever set here: a line whose fixed charge is zero keeps the mark it has.
        if (num(l.fixedCharge) != 0) l.fixedPriceMark = true;
    }
    showLines();
}

void frmCommEntryPres::MarkAntiBiotic() {
    for (int r = 1; r <= lines_.lineCount(); ++r) {
        TakeHomeLine& l = lines_.line(r);
        // A line without a code costs no lookup and keeps its colour.
        if (vb::Trim(l.code).isEmpty()) continue;
        // The colour is the item's: a changed line takes its new item's, or
        // none.
        l.antibioticColour = GetAntibioticClassColor(l.code);
    }
    showLines();
}

void frmCommEntryPres::Form_Activate() {
    if (!c_) return;
    try {
        // Items Medicare does not cover are tinted; a tint is never taken off.
        for (int r = 1; r <= lines_.lineCount(); ++r) {
            TakeHomeLine& l = lines_.line(r);
            // This runs at every activation, so lines entered since the last one get their tint
            // too. A line already tinted is not asked about again; a covered item is, each time.
            if (l.nonMedicare || vb::Trim(l.code).isEmpty()) continue;
            if (!IsMedicareItem(l.code)) l.nonMedicare = true;
        }
        showLines();
    } catch (const AppError& e) {
        ui::ReportError(e.source().isEmpty() ? e.withSource(handlerSource("Form_Activate")) : e);
    }
    // The focus is placed at the first activation only, so coming back from another window leaves
    // it where it was. A failed Medicare lookup does not prevent this, as it is reported above. c_
    // is tested again because the report may have outlasted the window.
    if (!firstActivate_ || !c_) return;
    firstActivate_ = false;
    // Scanning starts in the editor on line 1; keyboard entry on the grid,
    // whose first focus opens the editor.
    if (grid().txtEntry()->isVisible())
        grid().txtEntry()->setFocus(Qt::OtherFocusReason);
    else
        focusGrid();
}

// A disabled grid is left alone, and the focus stays where it is.
void frmCommEntryPres::focusGrid() {
    ui::FlexGrid* g = grid().flexMSEntry();
    if (g->isEnabled()) g->setFocus(Qt::OtherFocusReason);
}

void frmCommEntryPres::Form_Unload(bool&) {
    // Lets go of the rows that LoadListProfile keeps in the member; the unloading itself is not
    // refused here.
    previousOrders_ = db::Recordset();
}

// ---- The previous orders.

void frmCommEntryPres::LoadListProfile(const QString& patient, const QString& item, int row) {
    // gDrug is tested as well as the window, because the profile is read through it; without
    // either, the list stays as it is.
    if (!c_ || !gDrug) return;
    ui::FlexGrid* list = c_->flexMSHPrevious;
    Q_UNUSED(row);
    // Painting is held back until rows, widths and focus colours are all set, so the list is drawn
    // once and not at each step.
    list->setRedraw(false);
    previousOrders_ = gDrug->Drug.ListProfile(patient, item);
    ui::ShowList(*list, previousOrders_, kPreviousOrders);
    const int width = list->Width();
    // The units add up to 6, so the list's width is shared out as sixths: at 600, four columns get
    // 100 each and Remark gets 200. The division drops the remainder, which leaves at most 5 free
    // at the right.
    const int unit = width / 6;
    const int units[] = {1, 1, 1, 1, 2};
    // The second bound keeps the index inside units should the list ever have more columns.
    for (int c = 0; c < list->Cols() && c < 5; ++c) list->setColWidth(c, unit * units[c]);
    SetGridFocusColor(*list, true);
    list->setRedraw(true);
}

// ---- The doctor.

void frmCommEntryPres::cmdDocCode_Click() {
    if (!c_) return;
    try {
        // The lookup is given the box that holds the code and two calls back: one shows the name
        // found, with " DR. " before it where loadPatient shows the stored name as it is, the
        // other returns the focus to the grid.
        posting::DoctorLookup({c_->txtDocCode,
                               [this](const QString& name) { setPatInfo(3, QStringLiteral(" DR. ") + name); },
                               [this] { focusGrid(); }});
    } catch (const AppError& e) {
        ui::ReportError(e.source().isEmpty() ? e.withSource(handlerSource("cmdDocCode_Click")) : e);
    }
}

// ---- Closing.

void frmCommEntryPres::cmdClose_Click() {
    // Set before Unload, so that whatever runs during the unloading already finds it.
    CancelledForm = true;
    Unload(ui::vbFormCode);
}

bool frmCommEntryPres::hasUnsavedEntry() const {
    // Lines all cancelled (or posted elsewhere) leave nothing to lose.
    return CanSave() && !isSaved && CheckUnPrinted();
}

}  // namespace takehome
