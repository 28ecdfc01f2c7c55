/*
 * Runs one window in two forms, in-patient and out-patient, that lists a patient's posted
 * medicines, totals them, stores the patient's flags and starts reprints and reports. A find loads
 * the record, clears the screen, fills the header, lists the lines, applies the stored flags and
 * ends in finishFind, in that order. The number in txtFind is shared state: the flag updates and
 * the prints read it again when they run. Controls that a form lacks, and those of a destroyed
 * window, are null, which is why many methods test pointers first.
 */
#include "records/PostedListScreen.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <cmath>

#include "core/ControlEvents.h"
#include "core/mdlMain.h"
#include "core/mdlMainProcs.h"
#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/db/Connection.h"
#include "platform/libraries/DrugCatalog.h"
#include "platform/libraries/InPatientNumberFormat.h"
#include "platform/libraries/InPatientRecord.h"
#include "platform/libraries/OutPatientNumberFormat.h"
#include "platform/libraries/OutPatientRecord.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MsgBox.h"
#include "reports/frmView.h"

using namespace mdlMain;

namespace records {

namespace {

// The window's client width and the height of the list's frame, in twips.
constexpr int kClientWidth = 18000;
// createControls derives the position of whatever lies under the list from this height.
constexpr int kListHeight = 5400;

// Grid columns the list reads.
constexpr int kColDate = 0;
// Columns count from 0, in the order of the captions that ClearGridList sets.
constexpr int kColRefNum = 1;
constexpr int kColItem = 4;
constexpr int kColKind = 5;
constexpr int kColAmount = 7;
// The empty out-patient layout has 13 columns, 0 to 12, so this one exists there only when the
// listed data brings it.
constexpr int kColGross = 13;

// A row out of range or a column past the last reads as empty text, so callers can ask for the
// selected row or an optional column without checking first.
QString cell(const ui::FlexGrid& grid, int row, int col) {
    if (row < 0 || row >= grid.Rows() || col >= grid.Cols()) return QString();
    return grid.TextMatrix(row, col);
}

// Upper case, so that the totals do not depend on how the data writes the kind.
QString kindOf(const ui::FlexGrid& grid, int row) {
    return vb::Trim(cell(grid, row, kColKind)).toUpper();
}

QLabel* valueLabel(QWidget* parent, const QString& name, int left, int top, int width, bool boxed = true) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    if (boxed) l->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    ui::placeTwips(l, left, top, width, 300);
    return l;
}

QLabel* captionLabel(QWidget* parent, const QString& name, const QString& caption, int left, int top,
                     int width, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(name);
    l->setAlignment(align);
    ui::placeTwips(l, left, top, width, 300);
    return l;
}

QPushButton* button(QWidget* parent, const QString& name, const QString& caption, const QString& tip,
                    int left, int top, int width) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // Qt lets Enter press an auto-default button in a dialog; here Enter in the find box has to
    // run the find.
    b->setAutoDefault(false);
    if (!tip.isEmpty()) b->setToolTip(tip);
    ui::placeTwips(b, left, top, width, 480);
    return b;
}

}  // namespace

// ---------------------------------------------------------------------------
// The list's arithmetic.

double PostedAmount(const QString& text) {
    // Val stops at the first character that is not part of a number, so "1,234.50" would read as 1
    // with its comma left in. Empty text gives 0.
    QString t = text;
    t.remove(QLatin1Char(','));
    return vb::Val(t);
}

// 1234.5 becomes "1,234.50", a form that PostedAmount reads back; the printed list gets its totals
// that way.
QString PostedMoney(double amount) {
    return vb::Format(amount, QStringLiteral("###,###,##0.00"));
}

// Keeps total = posted - returned - adjusted - discount. In-patient example: an issue of 100
// charged at 90 and a return of 50 credited at 45 give posted 100, returned 50, discount 10 - 5 =
// 5 and total 90 - 45 = 45. On the out-patient list adjustments lower posted directly and adjusted
// is not added to.
PostedTotals ComputePostedTotals(const ui::FlexGrid& grid, SlipPatient list) {
    PostedTotals t;
    // Row 0 holds the headings. A blank line falls into the last branch below as a return, but
    // adds 0.
    for (int r = 1; r < grid.Rows(); ++r) {
        const QString kind = kindOf(grid, r);
        const double net = PostedAmount(cell(grid, r, kColAmount));
        // A line listed without its amount before the discount took none.
        const QString grossText = cell(grid, r, kColGross);
        const double gross = grossText.isEmpty() ? net : PostedAmount(grossText);
        const bool issued = kind == QLatin1String("ISSUED");
        if (issued)
            t.posted += gross;
        else if (kind == QLatin1String("ADJUSTED") && list == SlipPatient::InPatient)
            t.adjusted += gross;
        else if (kind == QLatin1String("ADJUSTED"))
            t.posted -= gross;
        else
            t.returned += gross;
        t.total += issued ? net : -net;
        // A return or an adjustment takes its share of the discount back, so its sign is reversed:
        // 50 credited at 45 adds 45 - 50 = -5.
        t.discount += issued ? gross - net : net - gross;
    }
    return t;
}

// Reads the session's percentage at the time of the call; a caption already set does not follow a
// later change.
QString SeniorCaption() {
    return QStringLiteral("&Senior Citizen (") + vb::Str(gSCDiscount) + QStringLiteral(" %)");
}

// ---------------------------------------------------------------------------
// The screen.

PostedListScreen::PostedListScreen(ui::Form& form, SlipPatient kind, QString* age, QString* sex)
    : form_(form), kind_(kind), age_(age), sex_(sex) {}

QString PostedListScreen::formName() const {
    return inPatient() ? QStringLiteral("frmListPosted") : QStringLiteral("frmListPostedOP");
}

// An error that already names its source keeps it, so one raised in GetParameters is still
// reported under that name. Others get the form's name and the procedure passed in.
void PostedListScreen::reportError(const AppError& e, const char* procedure) const {
    ui::ReportError(
        e.source().isEmpty() ? e.withSource(formName() + QLatin1Char('.') + QLatin1String(procedure)) : e);
}

// Must run before load, which uses the controls at once. The patients-med box, the adjusted total,
// the senior list button and the drug profile button are made for in-patients only, so code that
// touches them has to test for null or run for in-patients alone.
void PostedListScreen::createControls(QWidget* w) {
    const bool ip = inPatient();
    w->setWindowTitle(ip ? QStringLiteral("List of Posted Medicines ( IN-PATIENT )")
                         : QStringLiteral("List of Posted Medicines ( OUT-PATIENT )"));
    w->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Wide enough for every column of the posted lines, their dates and
    // drug names included, on a 1280 x 1024 screen.
    constexpr int W = kClientWidth;
    // Positions under the list are written for a list 4500 high and add this difference: 5400 -
    // 4500 = 900, so the buttons written at 8100 land at 9000 and the window is 9600 high.
    constexpr int below = kListHeight - 4500;  // what lies under the list moves down with it
    w->setFixedSize(ui::twips(W), ui::twips(8700 + below));

    // ---- The patient's header.
    fraPatInfo =
        new QGroupBox(ip ? QStringLiteral("Patient Information") : QStringLiteral("&Patient Name"), w);
    fraPatInfo->setObjectName(QStringLiteral("fraPatInfo"));
    ui::placeTwips(fraPatInfo, 120, 60, W - 240, 1680);
    auto* findLabel =
        captionLabel(fraPatInfo, QStringLiteral("Label1"),
                     ip ? QStringLiteral("&Admission No.") : QStringLiteral("&OPD No."), 240, 300, 1500);
    txtFind = new QLineEdit(fraPatInfo);
    txtFind->setObjectName(QStringLiteral("txtFind"));
    ui::placeTwips(txtFind, 1800, 270, 2100, 360);
    findLabel->setBuddy(txtFind);
    cmdFind = new QPushButton(fraPatInfo);
    cmdFind->setObjectName(QStringLiteral("cmdFind"));
    cmdFind->setIcon(w->style()->standardIcon(QStyle::SP_FileDialogContentsView));
    cmdFind->setToolTip(QStringLiteral("Find"));
    cmdFind->setAutoDefault(false);
    ui::placeTwips(cmdFind, 3960, 240, 480, 420);

    // Caption, label index, left, top, caption width, value width.
    struct HeaderField {
        const char* caption;
        int index;
        int left, top, captionWidth, valueWidth;
    };
    // The index is the label's place in lblPatInfo, not its place on screen. It differs between
    // the forms: age and sex are 5 and 6 for in-patients but 3 and 4 for out-patients. fillHeader,
    // selection and the prints use the same numbers, so a change here must be made there too.
    const QList<HeaderField> fields = ip ? QList<HeaderField>{{"Hospital No.", 0, 240, 780, 1200, 1800},
                                                              {"Name", 1, 3360, 780, 700, 4400},
                                                              {"Age", 5, 8580, 780, 500, 800},
                                                              {"Sex", 6, 10020, 780, 500, 700},
                                                              {"Doctor", 2, 240, 1200, 1200, 2880},
                                                              {"Station", 3, 4440, 1200, 800, 3300},
                                                              {"Room No.", 4, 8580, 1200, 940, 2100}}
                                         : QList<HeaderField>{{"Hospital No.", 0, 240, 780, 1200, 1800},
                                                              {"Name", 1, 3360, 780, 700, 4400},
                                                              {"Age", 3, 8580, 780, 500, 800},
                                                              {"Sex", 4, 10020, 780, 500, 700},
                                                              {"Doctor", 2, 240, 1200, 1200, 4400}};
    lblPatInfo.clear();
    // The fields come in screen order but are stored by index, so the list needs its full length
    // before the loop.
    for (int i = 0; i < fields.size(); ++i) lblPatInfo.append(nullptr);
    int captionNumber = 2;
    for (const HeaderField& f : fields) {
        captionLabel(fraPatInfo, QStringLiteral("Label%1").arg(captionNumber++),
                     QString::fromLatin1(f.caption), f.left, f.top, f.captionWidth);
        lblPatInfo[f.index] = valueLabel(fraPatInfo, QStringLiteral("lblPatInfo(%1)").arg(f.index),
                                         f.left + f.captionWidth, f.top, f.valueWidth);
    }

    // ---- The posted lines.
    fraList = new QGroupBox(QStringLiteral("&List of Posted Medicines"), w);
    fraList->setObjectName(QStringLiteral("fraList"));
    ui::placeTwips(fraList, 120, 1800, W - 240, kListHeight);
    flexMSHList = new ui::FlexGrid(fraList);
    flexMSHList->setObjectName(QStringLiteral("flexMSHList"));
    // No fixed column, because column 0 already holds data, the transaction date.
    flexMSHList->setFixedCols(0);
    ui::placeTwips(flexMSHList, 120, 300, W - 480, kListHeight - 420);

    // ---- The senior-citizen and patients-med boxes.
    chkSenior = new QCheckBox(QStringLiteral("&Senior Citizen"), w);
    chkSenior->setObjectName(QStringLiteral("chkSenior"));
    // Off until lines have been looked up, since a click writes the flag for the number in the
    // find box.
    chkSenior->setEnabled(false);
    ui::placeTwips(chkSenior, 240, 6420 + below, 2600, 300);
    if (ip) {
        chkPatientsMed = new QCheckBox(QStringLiteral("&Patients Med"), w);
        chkPatientsMed->setObjectName(QStringLiteral("chkPatientsMed"));
        ui::placeTwips(chkPatientsMed, 240, 6780 + below, 2600, 300);
    }
    fraSC = new QGroupBox(w);
    fraSC->setObjectName(QStringLiteral("fraSC"));
    ui::placeTwips(fraSC, 2940, 6360 + below, 4560, 1260);
    captionLabel(fraSC, QStringLiteral("Label20"), QStringLiteral("S.C. ID#:"), 120, 180, 1000);
    txtSCID = new QLineEdit(fraSC);
    txtSCID->setObjectName(QStringLiteral("txtSCID"));
    txtSCID->setMaxLength(20);
    ui::placeTwips(txtSCID, 1140, 150, 2040, 360);
    captionLabel(fraSC, QStringLiteral("Label21"), QStringLiteral("Booklet #:"), 120, 660, 1000);
    txtBookletNumber = new QLineEdit(fraSC);
    txtBookletNumber->setObjectName(QStringLiteral("txtBookletNumber"));
    txtBookletNumber->setMaxLength(20);
    ui::placeTwips(txtBookletNumber, 1140, 630, 2040, 360);
    cmdUpdateSC =
        button(fraSC, QStringLiteral("cmdUpdateSC"), QStringLiteral("Update "), QString(), 3300, 390, 1140);
    // Shown while the senior box is ticked; chkSenior_Click and setSeniorFromFind switch it.
    fraSC->setVisible(false);

    // ---- The totals.
    struct TotalField {
        const char* caption;
        // The address of the member, so that the loop below can create the label and store it in
        // one place for every total.
        QLabel** value;
        const char* name;
        // What the figure is before or after, as the printed list says it.
        const char* basis = nullptr;
    };
    // The in-patient list's posted total is what was issued, its
    // adjustments and returns standing apart; the out-patient list's is the
    // issued amount less the adjustments.  Both before the discount.
    QList<TotalField> totals{{"Total Posted:", &lblTotalPosted, "lblTotalPosted",
                              ip ? "before discount and adjustments" : "less adjustments, before discount"},
                             {"Total Returned:", &lblTotalReturn, "lblTotalReturn", "before discount"}};
    if (ip) totals.append({"Total Adjusted:", &lblAdjusted, "lblAdjusted", "before discount"});
    totals.append({"Total Discount:", &lblDiscount, "lblDiscount"});
    totals.append({"Total:", &lblTotal, "lblTotal"});
    int top = 6360 + below;
    int captionNumber2 = 10;
    for (const TotalField& t : totals) {
        QLabel* caption =
            captionLabel(w, QStringLiteral("Label%1").arg(captionNumber2++), QString::fromLatin1(t.caption),
                         W - 4320, top, 1500, Qt::AlignRight | Qt::AlignVCenter);
        *t.value = valueLabel(w, QString::fromLatin1(t.name), W - 2760, top, 2640);
        (*t.value)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (t.basis) {
            // Just left of the caption, as wide as its words, so the room
            // further left stays free (the window gives it up on a small
            // screen).
            const QString basis = QStringLiteral("(%1)").arg(QString::fromLatin1(t.basis));
            QLabel* note = captionLabel(w, QString::fromLatin1(t.name) + QStringLiteral("Basis"), basis, 0,
                                        top, 0, Qt::AlignRight | Qt::AlignVCenter);
            // The width comes from the label's own font, with a tenth and 8 pixels to spare: words
            // 200 pixels wide get 228.
            const int width = note->fontMetrics().horizontalAdvance(basis) * 11 / 10 + 8;
            note->setGeometry(caption->x() - width, caption->y(), width, caption->height());
        }
        // The five in-patient rows end at 7260 + 4 x 330 + 300 = 8880, just above the buttons at
        // 9000. A sixth row would run into them.
        top += 330;
    }

    // ---- The buttons.
    cdmPrintPosted = button(w, QStringLiteral("cdmPrintPosted"), QStringLiteral("&Print List"),
                            QStringLiteral("Print Posted Drugs"), 120, 8100 + below, 1500);
    if (ip) {
        cmdPrintSeniorList =
            button(w, QStringLiteral("cmdPrintSeniorList"),
                   QStringLiteral("Print List Senior Citizen Discount"), QString(), 1680, 8100 + below, 3300);
        // Appears when the senior box is ticked. It runs the same handler as Print List.
        cmdPrintSeniorList->setVisible(false);
        cmdDrugProfile = button(w, QStringLiteral("cmdDrugProfile"), QStringLiteral("Print &Drug Profile"),
                                QStringLiteral("Print Posted Drugs"), 5040, 8100 + below, 1800);
    }
    cmdPrint = button(
        w, QStringLiteral("cmdPrint"), QStringLiteral("&Reprint"),
        ip ? QStringLiteral("Print Charge Slip/Credit Memo") : QStringLiteral("Print Posted Medicines"),
        W - 3240, 8100 + below, 1500);
    cmdClose = button(w, QStringLiteral("cmdClose"), QStringLiteral("E&xit"),
                      QStringLiteral("Close this Window"), W - 1620, 8100 + below, 1500);

    // ---- Events.
    controlevents::onKeyDown(txtFind, [this](QKeyEvent* e) {
        if (!controlevents::isEnter(e)) return false;
        Find();
        return true;
    });
    // textEdited reports typing but not setText, so the handler can set the upper-case text
    // without calling itself again.
    QObject::connect(txtFind, &QLineEdit::textEdited, w, [this](const QString& t) { findTextEdited(t); });
    // textChanged also fires for setText, so a number filled in by code enables the button too.
    QObject::connect(txtFind, &QLineEdit::textChanged, w, [this] {
        if (cmdFind) cmdFind->setEnabled(true);
    });
    QObject::connect(cmdFind, &QPushButton::clicked, w, [this] { Find(); });
    // clicked is not sent when code calls setChecked, which is why the find calls the handler
    // itself after setting the box.
    QObject::connect(chkSenior, &QCheckBox::clicked, w, [this] { chkSenior_Click(); });
    if (chkPatientsMed)
        QObject::connect(chkPatientsMed, &QCheckBox::clicked, w, [this] { chkPatientsMed_Click(); });
    QObject::connect(cmdUpdateSC, &QPushButton::clicked, w, [this] { cmdUpdateSC_Click(); });
    QObject::connect(cdmPrintPosted, &QPushButton::clicked, w, [this] { cdmPrintPosted_Click(); });
    if (cmdPrintSeniorList)
        QObject::connect(cmdPrintSeniorList, &QPushButton::clicked, w, [this] { cdmPrintPosted_Click(); });
    if (cmdDrugProfile)
        QObject::connect(cmdDrugProfile, &QPushButton::clicked, w, [this] { cmdDrugProfile_Click(); });
    QObject::connect(cmdPrint, &QPushButton::clicked, w, [this] { cmdPrint_Click(); });
    QObject::connect(cmdClose, &QPushButton::clicked, w, [this] { cmdClose_Click(); });
    QObject::connect(flexMSHList, &ui::FlexGrid::GotFocus, w,
                     [this] { SetGridFocusColor(*flexMSHList, true); });
    QObject::connect(flexMSHList, &ui::FlexGrid::EnterCell, w,
                     [this] { SetGridFocusColor(*flexMSHList, true); });
    QObject::connect(flexMSHList, &ui::FlexGrid::LeaveCell, w,
                     [this] { SetGridFocusColor(*flexMSHList, false); });
    if (ip) {
        // The amount before the discount shows over the line under the mouse.
        flexMSHList->setMouseTracking(true);
        // The mouse events arrive at the viewport, so it needs tracking of its own.
        flexMSHList->viewport()->setMouseTracking(true);
        controlevents::on(flexMSHList->viewport(), [this](QEvent* e) { return gridViewportEvent(e); });
    }
}

// Forgets the pointers without deleting anything. Code that continues after a message box relies
// on these nulls to notice that the window has gone.
void PostedListScreen::controlsDestroyed() {
    fraPatInfo = fraList = fraSC = nullptr;
    txtFind = txtSCID = txtBookletNumber = nullptr;
    lblPatInfo.clear();
    flexMSHList = nullptr;
    lblTotalPosted = lblTotalReturn = lblAdjusted = lblDiscount = lblTotal = nullptr;
    chkSenior = chkPatientsMed = nullptr;
    cmdFind = cmdUpdateSC = cdmPrintPosted = cmdPrintSeniorList = cmdDrugProfile = cmdPrint = cmdClose =
        nullptr;
}

void PostedListScreen::load(const QString& idNum) {
    ClearGridList();
    // Remembered for the finds: with a fixed number the find box is disabled, so they leave the
    // focus alone.
    openedWithNumber_ = !idNum.isEmpty();
    if (openedWithNumber_) {
        txtFind->setText(vb::Trim(idNum));
        txtFind->setEnabled(false);
        // Set before the find so that the caption is already right if the find shows a message.
        if (inPatient()) chkSenior->setText(SeniorCaption());
        Find();
    }
    // The out-patient list offers the senior box in every case.
    if (!inPatient() && chkSenior) {
        // The pointer is tested because the find above may have shown a message, and the window
        // may be gone by the time it returns.
        chkSenior->setEnabled(true);
        chkSenior->setText(SeniorCaption());
    }
}

void PostedListScreen::activate() {
    // The in-patient list comes up with the ordinary pointer, whatever its
    // opener left.
    if (inPatient()) ui::DefaultPointer();
}

// Replaces the recordset with an empty one, so that the object does not hold the last patient's
// rows after the window closes.
void PostedListScreen::unload() {
    list_.close();
    list_ = db::Recordset();
}

bool PostedListScreen::keyDown(QKeyEvent* event) {
    if (event->key() != Qt::Key_Escape) return false;
    cmdClose_Click();
    return true;
}

QString PostedListScreen::findText() const {
    return txtFind ? txtFind->text() : QString();
}

// Without controls the answer is an empty selection. The captions are passed on as shown, with the
// leading space that fillHeader puts in, and the doctor is given for in-patients only.
PostedListSelection PostedListScreen::selection() const {
    PostedListSelection s;
    if (!txtFind) return s;
    s.findText = txtFind->text();
    const int row = flexMSHList->Row();
    s.transDate = cell(*flexMSHList, row, kColDate);
    s.refNumCell = cell(*flexMSHList, row, kColRefNum);
    auto caption = [this](int i) {
        return i < lblPatInfo.size() && lblPatInfo[i] ? lblPatInfo[i]->text() : QString();
    };
    if (inPatient()) {
        s.doctorCaption = caption(2);
        s.ageCaption = caption(5);
        s.sexCaption = caption(6);
    } else {
        s.ageCaption = caption(3);
        s.sexCaption = caption(4);
    }
    return s;
}

// ---------------------------------------------------------------------------
// The list.

void PostedListScreen::ClearGridList() {
    ui::FlexGrid& g = *flexMSHList;
    g.Clear();
    // One eleventh of the grid's width is the unit from which the other widths follow. With a unit
    // of 1000 the in-patient columns 1, 2 and 3 become 1100, 2900 and 3900.
    const int w = int(vb::CLng(g.Width() / 11.0));
    if (inPatient()) {
        g.setFormatString(QStringLiteral(
            "<Trans. Date |<Ref. # |<Issued by |<Drug Name |<Drug Code |<Transaction |<Quantity |<Encoder"));
        // The format names eight columns; the rest must exist before their widths are set below.
        g.setCols(14);
        // The heading and one blank line. finishFind selects row 1 even when nothing was listed,
        // so that line has to be there.
        g.setRows(2);
        g.setColWidth(0, w);
        g.setColWidth(1, g.ColWidth(0) + 100);
        g.setColWidth(2, 3 * g.ColWidth(0) - 100);
        g.setColWidth(3, g.ColWidth(2) + 1000);
        g.setColWidth(4, g.ColWidth(0));
        g.setColWidth(5, g.ColWidth(0) + 100);
        for (int c : {6, 7, 8}) g.setColWidth(c, g.ColWidth(0));
        for (int c : {9, 10}) g.setColWidth(c, g.ColWidth(2));
        g.setColWidth(11, g.ColWidth(0));
        for (int c : {12, 13}) g.setColWidth(c, 0);
        // Column 0 gets its extra 200 last, because the other widths are derived from it and would
        // grow with it.
        g.setColWidth(0, g.ColWidth(0) + 200);
    } else {
        g.setFormatString(QStringLiteral(
            "<Trans. Date |<Ref. # |<Encoder |<Drug Name |<Drug Code |<Transaction |<Quantity |>Amount"));
        g.setRows(2);
        g.setCols(13);
        g.setColWidth(0, w);
        g.setColWidth(1, g.ColWidth(0) + 100);
        g.setColWidth(2, 3 * g.ColWidth(0) - 100);
        g.setColWidth(3, g.ColWidth(2));
        g.setColWidth(4, g.ColWidth(0));
        g.setColWidth(5, g.ColWidth(0) + 100);
        for (int c : {6, 7}) g.setColWidth(c, g.ColWidth(0));
        g.setColWidth(9, g.ColWidth(2));
        g.setColWidth(10, g.ColWidth(0));
        // Working columns, hidden by a width of 0.
        for (int c : {11, 12}) g.setColWidth(c, 0);
        g.setColWidth(8, 3 * g.ColWidth(0) - 100);
    }
}

void PostedListScreen::ClearAll() {
    txtFind->clear();
    for (QLabel* l : lblPatInfo)
        if (l) l->clear();
    ClearGridList();
    // A patient without lines shows no totals, not those of the patient
    // listed before.
    for (QLabel* l : {lblTotalPosted, lblTotalReturn, lblAdjusted, lblDiscount, lblTotal})
        if (l) l->clear();
}

// Reads the grid's cells, so the lines must already be in place. The labels then serve as the
// store from which cdmPrintPosted_Click takes its figures.
void PostedListScreen::ComputeTotals() {
    const PostedTotals t = ComputePostedTotals(*flexMSHList, kind_);
    lblTotalPosted->setText(PostedMoney(t.posted));
    lblTotalReturn->setText(PostedMoney(t.returned));
    if (lblAdjusted) lblAdjusted->setText(PostedMoney(t.adjusted));
    lblDiscount->setText(PostedMoney(t.discount));
    lblTotal->setText(PostedMoney(t.total));
}

void PostedListScreen::Find() {
    if (!txtFind) return;
    if (!inPatient()) {
        try {
            findOutPatient();
        } catch (const AppError& e) {
            // The find switches drawing off while it fills the grid; after an error it must be
            // switched on here, or the grid would stay frozen.
            if (flexMSHList) flexMSHList->setRedraw(true);
            reportError(e, "cmdFind_Click");
        }
        return;
    }
    // A failure of the in-patient find asks whether to try it again or to
    // close the list.
    for (;;) {
        try {
            findInPatient();
            return;
        } catch (const AppError& e) {
            if (flexMSHList) flexMSHList->setRedraw(true);
            const int answer =
                ui::MsgBox(e.description() + QStringLiteral(": Click Yes to Retry, NO to Exit"),
                           ui::vbYesNo + ui::vbQuestion, QStringLiteral("Message : Error"));
            // A null txtFind means the window went away while the question was open, so there is
            // nothing left to retry.
            if (answer != ui::vbYes || !txtFind) {
                closeLater();
                return;
            }
        }
    }
}

void PostedListScreen::findInPatient() {
    // Text that is not a plain number goes through the session's admission number format; if the
    // box is empty after that, the find ends without a message.
    if (!vb::IsNumeric(txtFind->text()))
        txtFind->setText(gInPatientNumberFormat->Normalize(txtFind->text(), 2));
    if (txtFind->text().isEmpty()) return;
    InPatientRecord& patient = Library(gPatient, "InPatientLib.InPatientRecord");
    // Loads the session's patient record, from which fillHeader takes its texts.
    if (!patient.LoadInfo(vb::Trim(txtFind->text()))) {
        ui::MsgBox(QStringLiteral("Patient number not found!"), ui::vbInformation);
        if (!openedWithNumber_) txtFind->setFocus();
        return;
    }
    // Comes after the record is loaded, because it also empties the find box; fillHeader puts the
    // number back from the record.
    ClearAll();
    flexMSHList->setRedraw(false);
    fillHeader();
    // Has to follow fillHeader: setting the number there fires textChanged, which enables the
    // button. It stays off until the number is changed.
    cmdFind->setEnabled(false);
    listLines();

    // Now the number as the record writes it, without the leading space that fillHeader adds.
    const QString number = vb::Trim(txtFind->text());
    db::Recordset flag = Db().query(
        QStringLiteral("SELECT PharmaSeniorDiscounted FROM Patient_Data.tbPatient WHERE IDNum = ?"),
        {number});
    // A missing row or a null flag counts as not discounted.
    setSeniorFromFind(flag.recordCount() > 0 && !flag.isNull(QStringLiteral("PharmaSeniorDiscounted")) &&
                      flag.number(QStringLiteral("PharmaSeniorDiscounted")) != 0);
    // Setting the box may run its click handler, which can show an error; the window may be gone
    // afterwards.
    if (!txtFind) return;
    flag = Db().query(
        QStringLiteral("SELECT COALESCE(PatientsMed, 0) AS PatientsMed FROM Patient_Data.tbPatient2 "
                       "WHERE IdNum = ?"),
        {number});
    // COALESCE already turns a null into 0, so unlike the senior flag this one needs no null test.
    setPatientsMedFromFind(flag.recordCount() > 0 && flag.number(QStringLiteral("PatientsMed")) != 0);
    flag.close();
    finishFind();
}

void PostedListScreen::findOutPatient() {
    OutPatientRecord& visit = Library(gOPDPatient, "OutPatientLib.OutPatientRecord");
    // The text is tried as typed, and put into the visit number format only when no such visit
    // exists. The search below runs in either case, so the session's visit record belongs to the
    // number finally in the box.
    if (!visit.Search(txtFind->text())) txtFind->setText(gOutPatientNumberFormat->Format(txtFind->text()));
    if (txtFind->text().isEmpty()) return;
    if (!visit.Search(vb::Trim(txtFind->text()))) {
        ui::MsgBox(QStringLiteral("Patient number not found!"), ui::vbInformation);
        if (!openedWithNumber_) txtFind->setFocus();
        return;
    }
    ClearAll();
    flexMSHList->setRedraw(false);
    fillHeader();
    // After fillHeader for the same reason as in the in-patient find: its setText would enable the
    // button again.
    cmdFind->setEnabled(false);
    listLines();

    db::Recordset flag = Db().query(
        QStringLiteral("SELECT PharmaSeniorDiscounted FROM Patient_Data.tbOutPatient WHERE IDNum = ?"),
        {vb::Trim(txtFind->text())});
    setSeniorFromFind(flag.recordCount() > 0 && !flag.isNull(QStringLiteral("PharmaSeniorDiscounted")) &&
                      flag.number(QStringLiteral("PharmaSeniorDiscounted")) != 0);
    flag.close();
    if (!txtFind) return;
    finishFind();
}

void PostedListScreen::fillHeader() {
    // The leading space is a margin inside the frame. Code that uses a label or the find box as a
    // key must trim it.
    auto put = [this](int i, const QString& text) { lblPatInfo[i]->setText(QLatin1Char(' ') + text); };
    if (inPatient()) {
        const InPatientRecord& p = *gPatient;
        txtFind->setText(QLatin1Char(' ') + p.AdmissionNumber);
        put(0, p.HospitalNumber);
        put(3, p.StationID + QStringLiteral(" - ") + p.Station);
        put(1, p.PatientName);
        put(2, p.Doctor);
        put(4, p.RoomText());
        put(5, p.Age);
        // The first letter alone, so "Female" shows as "F".
        put(6, p.Sex.left(1));
    } else {
        const OutPatientRecord& p = *gOPDPatient;
        txtFind->setText(QLatin1Char(' ') + p.OPDNumber);
        put(0, p.HospitalNumber);
        put(1, p.PatientName);
        put(2, p.Doctor);
        put(3, p.Age);
        put(4, p.Sex.left(1));
    }
}

void PostedListScreen::listLines() {
    // The previous patient's rows are closed before the member takes the new ones.
    list_.close();
    list_ = Library(gDrug, "DrugCatalogLib.DrugCatalog").Drug.ListPostedDrugs(vb::Trim(txtFind->text()), 2);
    // With no lines the totals are not computed, so they stay blank as ClearAll left them. The
    // senior box is still enabled, since the flag belongs to the patient and not to the lines.
    if (list_.recordCount() == 0) {
        if (inPatient()) {
            ClearGridList();
            chkSenior->setEnabled(true);
        } else {
            chkSenior->setEnabled(true);
            ClearGridList();
        }
        return;
    }
    flexMSHList->setDataSource(list_);
    // The working columns that the empty layout hides stay hidden (the
    // amount before the discount shows as the line's tool tip); the others
    // show whole, quantities and amounts to the right.
    for (int c : inPatient() ? QList<int>{12, kColGross} : QList<int>{11, 12, kColGross})
        if (c < flexMSHList->Cols()) flexMSHList->setColWidth(c, 0);
    // Columns that the result does not have are skipped.
    for (int c : {6, kColAmount, kColGross})
        if (c < flexMSHList->Cols()) flexMSHList->setColAlignment(c, ui::flexAlignRightCenter);
    flexMSHList->fitColumnsToContents();
    chkSenior->setEnabled(true);
    // Must follow setDataSource, as the totals are added up from the cells.
    ComputeTotals();
}

// The stored flag sets the box as the user would: a change writes the flag
// back.
void PostedListScreen::setSeniorFromFind(bool flagged) {
    // A box that already agrees with the stored flag is left alone, which saves a needless update.
    if (chkSenior->isChecked() != flagged) {
        chkSenior->setChecked(flagged);
        chkSenior_Click();
    }
    // Also needed when the box did not change, because the click handler has not run then.
    if (fraSC) fraSC->setVisible(flagged);
}

// For in-patients only, as the out-patient list has no such box. A changed box writes the same
// value back through its handler.
void PostedListScreen::setPatientsMedFromFind(bool tagged) {
    if (chkPatientsMed->isChecked() == tagged) return;
    chkPatientsMed->setChecked(tagged);
    chkPatientsMed_Click();
}

void PostedListScreen::finishFind() {
    // Ends the pause in drawing that the find began before filling the header.
    flexMSHList->setRedraw(true);
    flexMSHList->setRow(1);
    flexMSHList->setCol(0);
    // A list opened for a fixed number leaves the focus where it is; otherwise the user can move
    // through the lines at once.
    if (!openedWithNumber_ && flexMSHList->isVisible() && flexMSHList->isEnabled()) flexMSHList->setFocus();
    SetGridFocusColor(*flexMSHList, true);
}

void PostedListScreen::closeLater() {
    // During the opening the window is not shown yet and closes at once;
    // otherwise it closes once the event that ran the find is done.
    if (!form_.isVisible()) {
        form_.Unload();
        return;
    }
    // The form is the timer's context, so Qt drops the call if the form is destroyed first. The
    // lambda keeps the form's pointer and not this screen's.
    QTimer::singleShot(0, &form_, [form = &form_] { form->Unload(); });
}

// ---------------------------------------------------------------------------
// The flags.

void PostedListScreen::chkSenior_Click() {
    if (!chkSenior) return;
    const bool on = chkSenior->isChecked();
    try {
        const QString table = inPatient() ? QStringLiteral("Patient_Data.tbPatient")
                                          : QStringLiteral("Patient_Data.tbOutPatient");
        // The table name is one of the two literals above; the flag and the number go in as
        // parameters.
        Db().execute(QStringLiteral("UPDATE %1 SET PharmaSeniorDiscounted = ? WHERE IDNum = ?").arg(table),
                     {on ? 1 : 0, vb::Trim(txtFind->text())});
    } catch (const AppError& e) {
        reportError(e, "chkSenior_Click");
    }
    // reportError may have shown a message, so the controls are checked again before they are
    // used.
    if (!chkSenior) return;
    fraSC->setVisible(on);
    if (cmdPrintSeniorList) cmdPrintSeniorList->setVisible(on);
}

void PostedListScreen::chkPatientsMed_Click() {
    if (!chkPatientsMed) return;
    const bool on = chkPatientsMed->isChecked();
    const QString number = vb::Trim(txtFind->text());
    try {
        // The number of rows changed decides the next step. Zero while ticking means there is no
        // row yet; zero while clearing needs nothing, as a missing row already reads as untagged.
        // The insert selects from tbPatient, so an unknown admission number adds no row.
        const int changed =
            Db().execute(QStringLiteral("UPDATE Patient_Data.tbPatient2 SET PatientsMed = ? WHERE IdNum = ?"),
                         {on ? 1 : 0, number});
        // An admission without a tag row gets one, so the tag is not lost
        // while the box shows it set.
        if (changed == 0 && on)
            Db().execute(QStringLiteral("INSERT INTO Patient_Data.tbPatient2 (IdNum, PatientsMed) "
                                        "SELECT IDNum, 1 FROM Patient_Data.tbPatient WHERE IDNum = ?"),
                         {number});
    } catch (const AppError& e) {
        reportError(e, "chkPatientsMed_Click");
    }
}

void PostedListScreen::cmdUpdateSC_Click() {
    try {
        // Stored under the hospital number, so the ID and the booklet belong to the person and not
        // to one admission. An empty box stores empty text.
        Db().execute(
            QStringLiteral("UPDATE Patient_Data.tbMaster SET SeniorCitizenID = ?, SCBookletNumber = ? "
                           "WHERE HospNum = ?"),
            {vb::Trim(txtSCID->text()), vb::Trim(txtBookletNumber->text()), vb::Trim(lblPatInfo[0]->text())});
    } catch (const AppError& e) {
        reportError(e, "cmdUpdateSC_Click");
        // Leaves here so that the success message is not shown after a failed update.
        return;
    }
    ui::MsgBox(QStringLiteral("SC Updated. Click ok to continue."), ui::vbOKOnly);
}

// ---------------------------------------------------------------------------
// The prints.

void PostedListScreen::cdmPrintPosted_Click() {
    frmView& v = frmView::instance();
    // Taken from the labels, so the printed totals match the screen to the cent; blank labels give
    // 0.
    v.TotalPosted = PostedAmount(lblTotalPosted->text());
    v.TotalReturned = PostedAmount(lblTotalReturn->text());
    v.TotalDiscount = PostedAmount(lblDiscount->text());
    if (lblAdjusted) v.TotalAdjusted = PostedAmount(lblAdjusted->text());
    v.WhatReport = inPatient() ? 9 : 10;
    v.AdmNum = vb::Trim(txtFind->text());
    // Opened last, after the report number and the values have been set.
    ShowReportWindow(true);
}

void PostedListScreen::GetParameters() {
    db::sourced(QStringLiteral("frmListPosted.GetParameters"), [&] {
        db::Recordset rs = Db().call(QStringLiteral("Inventory..Pharma_GetPharmaPatientsCategory"),
                                     {vb::Trim(txtFind->text())});
        if (rs.recordCount() == 0) return;
        // Either pointer may be null when the opener does not want the value. When the procedure
        // finds no row, both targets keep what they held.
        if (age_) *age_ = rs.text(QStringLiteral("Age"));
        if (sex_) *sex_ = rs.text(QStringLiteral("Sex"));
    });
}

void PostedListScreen::cmdDrugProfile_Click() {
    try {
        // Comes first, so a failed look-up stops the report before any of its values are set.
        GetParameters();
    } catch (const AppError& e) {
        reportError(e, "cmdDrugProfile_Click");
        return;
    }
    frmView& v = frmView::instance();
    v.WhatReport = 16;
    v.PatientName = vb::Trim(lblPatInfo[1]->text());
    v.Doctor = vb::Trim(lblPatInfo[2]->text());
    v.AdmNum = vb::Trim(txtFind->text());
    v.Room = vb::Trim(lblPatInfo[4]->text());
    v.HospNum = vb::Trim(lblPatInfo[0]->text());
    v.Station = vb::Trim(lblPatInfo[3]->text());
    ShowReportWindow(true);
}

void PostedListScreen::cmdPrint_Click() {
    // Off while the slip prints, so that a second click does not start the same print again.
    cmdPrint->setEnabled(false);
    const QString kind = vb::Trim(cell(*flexMSHList, flexMSHList->Row(), kColKind));
    const QString number = vb::Trim(txtFind->text());
    const QString refNum = vb::Trim(cell(*flexMSHList, flexMSHList->Row(), kColRefNum));
    try {
        // The kind of the selected line picks the print: an issue gives the charge slip, a return
        // the credit memo with 1, an adjustment the credit memo with 2. A blank line, or a
        // callback that was not set, prints nothing.
        if (kind == QLatin1String("Issued")) {
            if (chargeSlip) chargeSlip(number, refNum);
        } else if (kind == QLatin1String("Returned")) {
            if (creditMemo) creditMemo(number, refNum, 1);
        } else if (kind == QLatin1String("Adjusted")) {
            if (creditMemo) creditMemo(number, refNum, 2);
        }
    } catch (const AppError& e) {
        reportError(e, "cmdPrint_Click");
    }
    // Reached after an error too, since the catch above does not return. The button may be gone if
    // the window closed meanwhile.
    if (cmdPrint) cmdPrint->setEnabled(true);
}

void PostedListScreen::cmdClose_Click() {
    form_.Unload();
}

// ---------------------------------------------------------------------------
// The find box and the grid.

void PostedListScreen::findTextEdited(const QString& text) {
    const QString upper = text.toUpper();
    // Text already in upper case is left alone, so ordinary typing does not reset the box.
    if (upper == text) return;
    // setText moves the cursor to the end; restoring it lets the user go on typing in the middle
    // of a number.
    const int cursor = txtFind->cursorPosition();
    txtFind->setText(upper);
    txtFind->setCursorPosition(cursor);
}

bool PostedListScreen::gridViewportEvent(QEvent* event) {
    if (event->type() != QEvent::MouseMove || !flexMSHList) return false;
    const auto* move = static_cast<QMouseEvent*>(event);
    const int index = flexMSHList->rowAt(int(move->position().y()));
    if (index < 0) return false;
    // rowAt counts without the heading, so with one fixed row index 0 is grid row 1.
    const int row = index + flexMSHList->FixedRows();
    // A line without that amount gives empty text, which clears the tip left by the line before.
    flexMSHList->setToolTip(cell(*flexMSHList, row, kColGross));
    // False in every case, so the grid still handles the move itself.
    return false;
}

}  // namespace records
