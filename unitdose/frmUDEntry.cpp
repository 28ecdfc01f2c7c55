/*
 * Dispenses an admitted patient's unit-dose orders: they are loaded into an editable grid,
 * corrected, by-passed or discontinued there, and posted under a charge slip that can be printed.
 * Form_Load fills the header and selects an option button, whose handler loads the list; the
 * result goes into lines_, which the grid shows and the save posts. loadedLines_ keeps the lines
 * as loaded, so closing can tell whether something changed, and knownSlips_ keeps the slip first
 * seen for an order, so a dose issued meanwhile can be noticed. Database and catalogue work runs
 * mostly inside reported(), which turns an AppError into a message and a false result for the
 * caller to act on. A save goes through the entry checks, then the question about doses issued
 * since, then the posting; a slip is printed only when rows stand under its number.
 */
#include "unitdose/frmUDEntry.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include "core/frmShift.h"
#include "core/mdlMain.h"
#include "core/mdlMainProcs.h"
#include "core/mdlMainReports.h"
#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/db/Connection.h"
#include "platform/libraries/DosageLookup.h"
#include "platform/libraries/DosagePicker.h"
#include "platform/libraries/DrugCatalog.h"
#include "platform/libraries/DrugPicker.h"
#include "platform/libraries/InPatientRecord.h"
#include "platform/libraries/SessionUser.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Screens.h"
#include "posting/DispensingSave.h"
#include "posting/EntryLookup.h"
#include "posting/EntryShellRules.h"
#include "posting/UpDown.h"
#include "records/DispensingPrints.h"
#include "records/StockPrompts.h"
#include "reports/frmView.h"

using namespace mdlMain;
using namespace unitdose;

namespace {

// The header values: admission number, hospital number, station, name,
// doctor, room, charge slip, total, age and sex.
enum Label {
    // Each value indexes Label1, lblPatInfo and the places table in createControls alike, so a
    // number and its row in that table must change together.
    kHospNum = 0,
    kStation = 1,
    kName = 2,
    kDoctor = 3,
    kRoom = 4,
    kSlip = 5,
    kTotal = 6,
    kAdmission = 7,
    kAge = 8,
    kSex = 9,
};

// Five columns, and LoadListProfile counts on five: it sets the widths of columns 0 to 4 and spans
// them for the discontinued row.
const QString kPreviousFormat = QStringLiteral("<Trans. Date |<Frequency |<Quantity |<Dosage |<Remark");
const QString kExitQuestion = QStringLiteral("Data will not be saved, do you wish to exit?");

// The position is left at 0, 0 because createControls sets the buttons out in one row at its end.
// An empty tip leaves the button without a tooltip.
QPushButton* button(QWidget* parent, const char* name, const char* caption, const char* tip) {
    auto* b = ui::makeControl<QPushButton>(parent, QString::fromLatin1(name), 0, 0, 1380, 435);
    b->setText(QString::fromLatin1(caption));
    if (*tip) b->setToolTip(QString::fromLatin1(tip));
    return b;
}

// Turns a missing catalogue into an AppError, so that a caller inside reported() shows a message
// instead of following a null pointer.
DrugRecord& drug() {
    if (!gDrug) throw AppError(QString(), QStringLiteral("DrugCatalogLib.DrugCatalog is not connected."));
    return gDrug->Drug;
}

// The catalogue's current item.
CatalogueDrug current(const DrugRecord& d) {
    // The values are matched to CatalogueDrug by position. ReadOrders builds the same six in the
    // same order from a found drug, so a change to one belongs in the other.
    return {d.DrugCode,         d.DrugName,           d.Description,
            d.OralOrInjectible, d.Invent.StockOnHand, d.Invent.SellingPriceIn};
}

}  // namespace

frmUDEntry::frmUDEntry() : SingleForm(posting::PatientKind::InPatient, 7), lines_(MakeUnitDoseLines()) {}

frmUDEntry::~frmUDEntry() = default;

// The order matters here: createEntryControls runs before the first use of grid() and shell(), and
// the option buttons are connected before Form_Load selects one, because that selection is what
// loads the list.
void frmUDEntry::createControls(QWidget* w) {
    setCaption(QStringLiteral("Automatic Dispensing ( Unit Dose )"));
    setClientSizeTwips(11880, 8100);
    controls_ = std::make_unique<Controls>();
    Controls& c = *controls_;

    c.fraPatInfo = ui::makeControl<QGroupBox>(w, QStringLiteral("fraPatInfo"), 120, 60, 11640, 1560);
    c.fraPatInfo->setTitle(QStringLiteral("Patient Information"));
    struct Place {
        const char* caption;
        int left, top, width;
    };
    // Captions and value places by index, from the left column; each value
    // ends before the caption beside it, and the last inside the frame.
    const Place places[10] = {
        {"Hospital No.", 120, 570, 2200},
        {"Station", 120, 870, 2900},
        {"Name", 4560, 270, 3000},
        {"Doctor", 4560, 570, 3000},
        {"Room No.", 4560, 870, 3000},
        {"Charge Slip", 9000, 270, 1200},
        {"Total Charges", 9000, 570, 1200},
        {"&Admission No.", 120, 270, 2200},
        {"Age", 120, 1170, 900},
        {"Sex", 2460, 1170, 600},
    };
    // A value starts 60 after its caption ends. Age, for example, has its caption at 120 with
    // width 1260, so its value runs from 1440 to 2340 and stops before the Sex caption at 2460.
    // Sex has the shorter caption of 500, which puts its value at 3020.
    for (int i = 0; i < 10; ++i) {
        const Place& p = places[i];
        const int captionWidth = i == kSex ? 500 : 1260;
        c.Label1[i] = ui::makeControl<QLabel>(c.fraPatInfo, QStringLiteral("Label1(%1)").arg(i), p.left,
                                              p.top, captionWidth, 285);
        c.Label1[i]->setText(QString::fromLatin1(p.caption));
        c.lblPatInfo[i] = ui::makeControl<QLabel>(c.fraPatInfo, QStringLiteral("lblPatInfo(%1)").arg(i),
                                                  p.left + captionWidth + 60, p.top, p.width, 285);
        c.lblPatInfo[i]->setFrameShape(QFrame::Panel);
        c.lblPatInfo[i]->setFrameShadow(QFrame::Sunken);
    }
    // The total is money: right-aligned, as every figure.
    c.lblPatInfo[kTotal]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    c.lblTeskari = ui::makeControl<QLabel>(c.fraPatInfo, QStringLiteral("lblTeskari"), 9120, 1080, 2400, 330);
    c.lblTeskari->setText(QStringLiteral("TESKARI  PATIENT"));
    QFont bold = c.lblTeskari->font();
    bold.setBold(true);
    c.lblTeskari->setFont(bold);
    // Hidden until Form_Load has decided whether it applies to the patient loaded.
    c.lblTeskari->hide();

    c.Frame1 = ui::makeControl<QGroupBox>(w, QStringLiteral("Frame1"), 120, 1680, 11640, 3540);
    c.Frame1->setTitle(QStringLiteral("&List of Requests"));
    createEntryControls(w, c.Frame1, UnitDoseLayout(), lines_);
    ui::placeTwips(grid().flexMSEntry(), 120, 240, 11400, 3180);
    grid().setUp();
    // A label cannot take the focus itself, so the mnemonic in the admission caption is passed on
    // to the entry grid.
    c.Label1[kAdmission]->setBuddy(grid().flexMSEntry());

    c.Frame2 = ui::makeControl<QGroupBox>(w, QStringLiteral("Frame2"), 120, 5280, 8040, 2040);
    c.Frame2->setTitle(QStringLiteral("&Previous Orders"));
    c.flexMSHPrevious =
        ui::makeControl<ui::FlexGrid>(c.Frame2, QStringLiteral("flexMSHPrevious"), 120, 240, 7800, 1680);
    c.flexMSHPrevious->setFixedCols(0);
    // The handlers capture this pointer rather than reading controls_, which is null once
    // screenControlsDestroyed has run.
    ui::FlexGrid* previous = c.flexMSHPrevious;
    QObject::connect(previous, &ui::FlexGrid::EnterCell, this,
                     [previous] { SetGridFocusColor(*previous, true); });
    QObject::connect(previous, &ui::FlexGrid::GotFocus, this,
                     [previous] { SetGridFocusColor(*previous, true); });
    QObject::connect(previous, &ui::FlexGrid::LeaveCell, this,
                     [previous] { SetGridFocusColor(*previous, false); });

    c.Frame4 = ui::makeControl<QGroupBox>(w, QStringLiteral("Frame4"), 8280, 5280, 3480, 900);
    c.Frame4->setTitle(QStringLiteral("Drug Type"));
    c.Option1 = ui::makeControl<QRadioButton>(c.Frame4, QStringLiteral("Option1"), 120, 360, 900, 315);
    c.Option1->setText(QStringLiteral("&All"));
    c.Option2 = ui::makeControl<QRadioButton>(c.Frame4, QStringLiteral("Option2"), 1080, 360, 2280, 315);
    c.Option2->setText(QStringLiteral("&For Unit Dose Only"));
    // Both start unselected, so selecting one at the load runs its click.
    c.Option1->setAutoExclusive(false);
    c.Option2->setAutoExclusive(false);
    // With auto-exclusion off, each handler unticks the other button itself. That unticking fires
    // toggled(false), which returns at the first line, so one choice gives one load of the list.
    QObject::connect(c.Option1, &QRadioButton::toggled, this, [this](bool on) {
        if (!on) return;
        controls_->Option2->setChecked(false);
        Option1_Click();
    });
    QObject::connect(c.Option2, &QRadioButton::toggled, this, [this](bool on) {
        if (!on) return;
        controls_->Option1->setChecked(false);
        Option2_Click();
    });
    // A click on the selected option keeps it selected.
    for (QRadioButton* o : {c.Option1, c.Option2})
        QObject::connect(o, &QRadioButton::clicked, o, [o] { o->setChecked(true); });

    c.cmdCancel = button(w, "cmdCancel", "&By-Pass Request", "ByPass Request");
    c.cmdDiscontinue = button(w, "cmdDiscontinue", "&Discontinue", "ByPass Request");
    c.cmdDrugProfile = button(w, "cmdDrugProfile", "Print &Drug Profile", "Print Posted Drugs");
    const auto& s = shell();
    s.cmdClearRow->hide();
    s.cmdPrintBarCode->show();
    // Eight buttons at a step of 1455: the last starts at 120 + 7 * 1455 = 10305 and ends at
    // 11685, inside the client width of 11880. A ninth would not fit at this size.
    int left = 120;
    for (QPushButton* b : {c.cmdCancel, c.cmdDiscontinue, s.cmdSave, s.cmdPrintSave, s.cmdPrintBarCode,
                           s.cmdPosted, c.cmdDrugProfile, s.cmdClose}) {
        ui::placeTwips(b, left, 7500, 1380, 435);
        left += 1455;
    }
    ui::placeTwips(s.lblVIP, 8280, 6300, 900, 285);
    ui::placeTwips(s.lblPrice, 9300, 6300, 2400, 285);
    QObject::connect(c.cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    QObject::connect(c.cmdDiscontinue, &QPushButton::clicked, this, [this] { cmdDiscontinue_Click(); });
    QObject::connect(c.cmdDrugProfile, &QPushButton::clicked, this, [this] { cmdDrugProfile_Click(); });
}

// From here on label() gives an empty string and setLabel() does nothing. Methods that show a
// message box or unload the screen test controls_ again afterwards for this reason.
void frmUDEntry::screenControlsDestroyed() {
    controls_.reset();
}

// Form_Load puts a blank before the values it sets, and that blank comes back with the text, so a
// caller that needs the bare value trims it.
QString frmUDEntry::label(int index) const {
    return controls_ ? controls_->lblPatInfo[index]->text() : QString();
}

void frmUDEntry::setLabel(int index, const QString& text) {
    if (controls_) controls_->lblPatInfo[index]->setText(text);
}

// For callers that need only success or failure and not whether the error was dbErrHeld.
bool frmUDEntry::reported(const QString& source, const std::function<void()>& f) {
    bool held = false;
    return reported(source, held, f);
}

// Gives true when f ran to its end, false when an AppError was caught and shown. The given source
// is added only where the error has none, so a name set deeper down survives. held is written only
// on an error, so the caller starts it as false. Other kinds of exception pass through, and
// whatever f changed before it threw stays changed.
bool frmUDEntry::reported(const QString& source, bool& held, const std::function<void()>& f) {
    try {
        f();
        return true;
    } catch (const AppError& e) {
        held = e.number() == dbErrHeld;
        ui::ReportError(e.source().isEmpty() ? e.withSource(source) : e);
        return false;
    }
}

// ---- Loading.

void frmUDEntry::Form_Load() {
    // The screen object is a shared instance, so the state of an earlier patient is cleared first.
    // A leftover knownSlips_ entry would not be replaced by the load, since noteKnownSlips keeps
    // what it already has.
    saved_ = printing_ = saveDone_ = printDone_ = false;
    filter_.clear();
    loadedLines_.clear();
    knownSlips_.clear();
    previousOrders_ = db::Recordset();
    if (!PatientID.isEmpty()) {
        reported(QStringLiteral("frmUDEntry.Form_Load"), [this] {
            if (!gPatient || !gPatient->LoadInfo(PatientID)) return;
            const InPatientRecord& p = *gPatient;
            const QString blank = QStringLiteral(" ");
            setLabel(kAdmission, blank + p.AdmissionNumber);
            setLabel(kHospNum, blank + p.HospitalNumber);
            setLabel(kStation, blank + p.StationID + QStringLiteral(" - ") + p.Station);
            setLabel(kName, blank + p.PatientName);
            setLabel(kDoctor, blank + p.Doctor);
            setLabel(kRoom, blank + p.RoomText());
            // The number shown is the one expected, not one reserved: save() replaces it with the
            // slip really used and tells the user when the two differ. nextNumber() can throw, and
            // the age and sex after it then stay unset.
            setLabel(kSlip, blank + nextNumber());
            setLabel(kAge, blank + p.Age);
            setLabel(kSex, blank + p.Sex.left(1));
            if (gIsTeskari) controls_->lblTeskari->setVisible(IsFoundationPatient(p.AdmissionNumber));
        });
    }
    if (!controls_) return;
    // Selecting the button fires its toggled handler, so the list is loaded within this call,
    // before the next line runs.
    controls_->Option2->setChecked(true);
    // Switched off after the load, since cellEntered switches them on when the lines can be saved.
    // They come on again as the user enters a cell or edits a line.
    shell().cmdPrintSave->setEnabled(false);
    shell().cmdSave->setEnabled(false);
    if (gClientName == QLatin1String("ZOKWEB")) controls_->lblTeskari->show();
}

void frmUDEntry::Option1_Click() {
    LoadUnitDoseList(QString());
}

void frmUDEntry::Option2_Click() {
    LoadUnitDoseList(kOralFilter);
}

// Collects everything into a result of its own and leaves the screen alone, so an error halfway
// cannot mix old and new lines. hadOrders speaks of the orders read before the filter is applied:
// it can be true while the filtered list is empty. With no orders at all, the catalogue and the
// doses are not read.
frmUDEntry::OrdersRead frmUDEntry::ReadOrders(const QString& patientId, const QString& filter) {
    DrugRecord& d = drug();
    // The orders, their drugs and today's doses make one list.
    const db::Connection::ReadAsOne together(Db());
    // The ReadAsOne object above lives to the end of the method, so the reads below all fall
    // within it. Giving it a smaller scope would leave later reads outside.
    OrdersRead read;
    QList<UnitDoseOrder> orders;
    QStringList codes;
    // The orders' columns by position, as ListUnitDose names them.
    const auto figure = [](const db::Row& r, int column) {
        const QVariant v = r.value(column);
        return v.isNull() ? Figure() : Figure(v.toDouble());
    };
    // codes gets one entry for each order, in step with orders and with duplicates kept, because
    // found.of() below is asked by the order's position.
    d.ReadUnitDose(patientId, [&](const db::Row& r) {
        orders.append({r.text(0), r.text(1), r.text(2), figure(r, 3), figure(r, 4), r.text(5)});
        codes << orders.last().drugCode;
    });
    read.hadOrders = !orders.isEmpty();
    if (!read.hadOrders) return read;
    // The orders' drugs as the catalogue's search finds them, and the doses
    // of them (under the order's code or the drug's) issued today: each
    // read once for the whole list.
    const DrugRecord::FoundDrugs found = d.SearchDrugsInOrder(codes, DrugRecord::defaultLocation());
    // A drug found under a code that reads otherwise than it is stored
    // (another case, blanks after it) is asked for under both.
    QStringList items = codes;
    // The set is built only at the first code that differs, so a list whose codes all match does
    // without it. If an order says "abc1" and the drug is stored as "ABC1", items ends with both,
    // and a second such order adds nothing more.
    std::optional<QSet<QString>> listed;
    for (qsizetype i = 0; i < codes.size(); ++i) {
        const DrugRecord::FoundDrug* f = found.of(i);
        if (!f || f->DrugCode == codes.at(i)) continue;
        if (!listed) listed.emplace(codes.cbegin(), codes.cend());
        if (!listed->contains(f->DrugCode)) {
            listed->insert(f->DrugCode);
            items << f->DrugCode;
        }
    }
    // The time comes from the server, so what counts as today does not depend on the workstation's
    // clock.
    read.doses = DosesToday::read(Db(), patientId, items, Db().serverNow());
    read.list = LoadUnitDoseLines(
        orders, filter,
        [&found](qsizetype order) -> std::optional<CatalogueDrug> {
            // The index is the order's position in codes. An order whose code found no drug gives
            // nullopt, and LoadUnitDoseLines settles what becomes of it.
            const DrugRecord::FoundDrug* f = found.of(order);
            if (!f) return std::nullopt;
            return CatalogueDrug{f->DrugCode,         f->DrugName,    f->Description,
                                 f->OralOrInjectible, f->StockOnHand, f->SellingPriceIn};
        },
        [&read](const QString& code) { return read.doses.issuedToday(code); });
    return read;
}

// Replaces lines_ outright, so edits not yet saved are lost. It runs when an option is chosen, and
// again from the save when another workstation was first or the user declines to issue again.
void frmUDEntry::LoadUnitDoseList(const QString& filter) {
    if (!controls_) return;
    // Remembered so that a reload from the save shows the same kind of drugs as before.
    filter_ = filter;
    ui::FlexGrid* g = grid().flexMSEntry();
    // Drawing stays off while the lines and the grid's row count are out of step. A return added
    // before the matching setRedraw(true) would leave the grid frozen.
    g->setRedraw(false);
    OrdersRead read;
    const bool ok = reported(QStringLiteral("frmUDEntry.LoadUnitDoseList"), [&] {
        // The slips are noted on the lines before they are copied, so lines_ and loadedLines_ both
        // carry them.
        read = ReadOrders(PatientID, filter);
        noteKnownSlips(read.list.lines, read.doses);
    });
    const LoadedList& list = read.list;
    const bool hadOrders = read.hadOrders;
    // A failed load shows no line: nothing half-read is issued.
    lines_.lines() = ok ? list.lines : QList<UnitDoseLine>();
    // One empty line stands in when there is nothing to show, so the grid's current row still has
    // a line behind it. Its order code is empty.
    if (lines_.lines().isEmpty()) lines_.lines().append(UnitDoseLine{});
    // Taken after the empty line is added: this is the state Form_QueryUnload compares with, so a
    // list left untouched closes without a question.
    loadedLines_ = lines_.lines();
    grid().setLineCount(int(lines_.lines().size()));
    grid().refresh();
    showTotal(false);
    if (ok && hadOrders) {
        // The history follows the grid's current row, so it is read only once the grid has been
        // refreshed with the new lines.
        const int row = g->Row();
        LoadListProfile(label(kAdmission), g->TextMatrix(row, 1), row);
    }
    g->setRedraw(true);
    if (ok && list.loaded) {
        grid().txtEntry()->setText(g->Text());
    } else {
        grid().hideEditor(false);
    }
    g->setEnabled(ok && list.loaded);
    lineStateButtons();
}

// Keeps the first slip seen for an order through later reloads. Say an order was loaded with slip
// 100 and another workstation then issues it under 105: a reload still notes 100 on the line, so
// the newer dose does not pass as one the user knew about. Only a Yes in issueAgainAllowed moves
// it to 105.
void frmUDEntry::noteKnownSlips(QList<UnitDoseLine>& lines, const DosesToday& doses) {
    for (UnitDoseLine& l : lines) {
        if (l.orderCode.isEmpty()) continue;
        if (!knownSlips_.contains(l.orderCode)) knownSlips_.insert(l.orderCode, doses.lastSlip(l));
        l.knownSlip = knownSlips_.value(l.orderCode);
    }
}

// Fills the lower grid with the item's earlier orders. row serves only to find the line whose
// remark decides on the extra discontinued row; a row outside the lines simply adds none.
void frmUDEntry::LoadListProfile(const QString& admission, const QString& itemCode, int row) {
    if (!controls_) return;
    ui::FlexGrid* g = controls_->flexMSHPrevious;
    g->setRedraw(false);
    g->clearSpans();
    reported(QStringLiteral("frmUDEntry.LoadListProfile"), [&] {
        previousOrders_ = drug().ListProfile(admission, itemCode);
        ui::ShowList(*g, previousOrders_, kPreviousFormat);
        // The width is cut into six shares, one for each of the first four columns and two for the
        // remark: 7800 gives 1300 and 2600.
        const int unit = g->Width() / 6;
        for (int c = 0; c < 4; ++c) g->setColWidth(c, unit);
        g->setColWidth(4, unit * 2);
        if (previousOrders_.recordCount() == 0 || row < 1 || row > lines_.lineCount()) return;
        if (vb::Trim(lines_.line(row).remarks) != kDiscontinuedRemark) return;
        db::Recordset info = Db().call(QStringLiteral("Inventory..Drug_DiscontinueInfo"),
                                       {vb::Trim(admission), vb::Trim(itemCode)});
        // The old row count is the index of the new last row. setSpan counts without the header,
        // hence the subtraction of FixedRows(): with one header row and three orders, added is 4
        // and the span goes on row 3. Each cell of the span gets the same text.
        const int added = g->Rows();
        g->setRows(added + 1);
        if (info.eof()) {
            for (int c = 0; c < 5; ++c) g->setTextMatrix(added, c, QStringLiteral("Discontinued"));
            g->setSpan(added - g->FixedRows(), 0, 1, 5);
        } else {
            g->setTextMatrix(added, 0, info.text(QStringLiteral("DiscDate")));
            for (int c = 1; c < 5; ++c)
                g->setTextMatrix(added, c,
                                 QStringLiteral("Discontinued by ") + info.text(QStringLiteral("user")));
            g->setSpan(added - g->FixedRows(), 1, 1, 4);
        }
    });
    // Outside reported(), so that drawing is switched on again after an error as well.
    SetGridFocusColor(*g, true);
    g->setRedraw(true);
}

// ---- The grid and its editor.

bool frmUDEntry::lineLocked(int row) const {
    // Rows count from 1. A row with no line behind it, the header included, is reported as not
    // locked.
    return row >= 1 && row <= lines_.lineCount() && lines_.line(row).isLocked();
}

void frmUDEntry::lineStateButtons() {
    if (!controls_) return;
    const int row = grid().Row();
    if (row < 1 || row > lines_.lineCount()) return;
    const UnitDoseLine& l = lines_.line(row);
    // An empty line (a patient with no order of the kind shown) has nothing
    // to by-pass or discontinue.
    controls_->cmdCancel->setEnabled(lineTakesCommand());
    // A line already marked as discontinued cannot be discontinued a second time.
    controls_->cmdDiscontinue->setEnabled(lineAtHand() && l.remarks != kDiscontinuedRemark);
    // The remark of the line the pharmacist is on, wherever the pointer is.
    grid().flexMSEntry()->setToolTip(QStringLiteral("REMARKS: ") + l.remarks);
}

void frmUDEntry::cellEntered() {
    if (!controls_) return;
    lineStateButtons();
    const int row = grid().Row();
    LoadListProfile(label(kAdmission), grid().flexMSEntry()->TextMatrix(row, 1), row);
    // When the lines are neither all by-passed nor ready to save, the buttons are left as they
    // were. refreshEntryButtons differs here: it switches them off in that case.
    if (AllByPassed(lines_.lines())) {
        shell().cmdPrintSave->setEnabled(false);
        shell().cmdSave->setEnabled(false);
    } else if (lines_.CanSave()) {
        shell().cmdPrintSave->setEnabled(true);
        shell().cmdSave->setEnabled(true);
    }
}

void frmUDEntry::refreshEntryButtons() {
    if (!controls_) return;
    const bool canSave = !AllByPassed(lines_.lines()) && lines_.CanSave();
    shell().cmdSave->setEnabled(canSave);
    shell().cmdPrintSave->setEnabled(canSave);
    // Rows() includes the header, so more than one means there is a line to look at.
    if (grid().flexMSEntry()->Rows() > 1) lineStateButtons();
}

// The total is worked out afresh from lines_, so it must be called after the line has been
// changed. afterEdit only adds the leading blank.
void frmUDEntry::showTotal(bool afterEdit) {
    setLabel(kTotal, (afterEdit ? QStringLiteral(" ") : QString()) + TotalCharges(lines_.lines()));
}

// Commits the editor according to the column: 5 is the quantity, 8 the remarks, which are taken as
// typed. The others go to cmdEntry_Click, which acts on 1 (the code) and 3 (the dosage) and
// ignores the rest.
void frmUDEntry::txtEntry_DblClick() {
    const int row = grid().Row(), col = grid().Col();
    if (row < 1 || row > lines_.lineCount()) return;
    const QString typed = grid().txtEntry()->text();
    if (col == 5) {
        commitQuantity(row, typed);
    } else if (col == 8) {
        lines_.line(row).remarks = typed;
        grid().cellDone();
    } else {
        cmdEntry_Click();
    }
}

// The checks work on q, a copy, and the line receives the quantity only when the answer is Commit.
// l refers into lines_, so the list must not be reloaded or grown while the prompts are open.
void frmUDEntry::commitQuantity(int row, const QString& typed) {
    UnitDoseLine& l = lines_.line(row);
    records::QuantityLine q{l.description, vb::Val(typed), l.stockValue(), l.priceValue()};
    records::QuantityRules rules;
    // No zero-stock refusal on this screen: the stock prompt always asks.
    rules.refuseBeyondStock = false;
    // Runs when the user takes another drug instead. The drug is put on the line at once, and its
    // description, stock and price are copied back into the working copy, so that the quantity is
    // then judged against the new drug. A code not found returns false and leaves both as they
    // were.
    rules.substitute = [&l](const QString& code, records::QuantityLine& line) {
        DrugRecord& d = drug();
        if (!d.SearchDrug(code, gLocationID)) {
            ui::MsgBox(QStringLiteral("Drug not found!"), ui::vbInformation);
            return false;
        }
        PutDrug(l, current(d));
        line.description = l.description;
        line.stockOnHand = l.stockValue();
        line.unitPrice = l.priceValue();
        return true;
    };
    records::QuantityOutcome outcome;
    if (!reported(QStringLiteral("frmUDEntry.txtEntry_DblClick"),
                  [&] { outcome = records::CommitQuantity(q, rules); }))
        return;
    if (outcome.answer != records::QuantityAnswer::Commit) {
        // The editor keeps the typed text, for another try.
        grid().marks.isMoveNext = false;
        QLineEdit* editor = grid().txtEntry();
        if (editor->isVisible() && editor->isEnabled()) editor->setFocus();
        return;
    }
    // The line first, then the total, which is summed from the lines, and only then is the cell
    // closed.
    PutQuantity(l, q.quantity);
    showTotal(true);
    grid().cellDone();
}

void frmUDEntry::cmdEntry_Click() {
    const int row = grid().Row(), col = grid().Col();
    if (row < 1 || row > lines_.lineCount() || (col != 1 && col != 3)) return;
    QLineEdit* editor = grid().txtEntry();
    // Kept because the lookups write the picked code or dosage into the editor even when it is
    // refused afterwards.
    const QString start = editor->text();
    bool accepted = false;
    if (!reported(QStringLiteral("frmUDEntry.cmdEntry_Click"),
                  [&] { accepted = col == 1 ? lookUpCode(row) : lookUpDosage(row); }))
        return;
    // Tested before accepted: with nothing in the editor there is nothing to commit or restore, so
    // the cell just stays open.
    if (editor->text().isEmpty()) {
        if (editor->isEnabled()) editor->setFocus();
    } else if (accepted) {
        editor->clear();
        grid().cellDone();
    } else {
        // Refused: the editor gets back what was typed.
        editor->setText(start);
        editor->setFocus();
    }
}

// The line is written only after the duplicate, catalogue and inactive checks have passed, so a
// refusal leaves the drug already there. The editor may by then hold the picked code, which
// cmdEntry_Click puts back.
bool frmUDEntry::lookUpCode(int row) {
    QLineEdit* editor = grid().txtEntry();
    // An item's code is taken at once (in any letter case); a name opens
    // the drug list.
    if (!vb::IsNumeric(editor->text()) && !posting::IsItemCode(editor->text(), gLocationID) && gListDrugs)
        editor->setText(gListDrugs->ShowList(editor->text(), QVariant(), &gLocationID));
    // Made after the drug list, on the final code, so a name that leads to a medicine already in
    // the grid is caught as well.
    if (IsDuplicateInGrid(*grid().flexMSEntry(), 1, editor->text(), 1)) {
        ui::MsgBox(QStringLiteral("The same medicine was already requested"), ui::vbExclamation);
        return false;
    }
    DrugRecord& d = drug();
    if (!d.SearchDrug(editor->text(), gLocationID)) {
        // An empty editor is refused without a message, since no code was given that could be
        // missing.
        if (!editor->text().isEmpty()) ui::MsgBox(QStringLiteral("Drug code not found."), ui::vbInformation);
        return false;
    }
    if (d.isInactive()) {
        ui::MsgBox(QStringLiteral("Drug was set to inactive."), ui::vbInformation, QStringLiteral("MESSAGE"));
        return false;
    }
    UnitDoseLine& l = lines_.line(row);
    PutDrug(l, current(d));
    // Without a quantity the line's new price does not change the total, so it is not shown again.
    if (l.quantityValue() > 0) showTotal(true);
    return true;
}

// Tries the typed text first and opens the dosage list only when it is unknown; the picked text is
// then looked up in the same way. The editor ends with the dosage's own ID, and the line gets the
// frequency along with it. False without a message means nothing was put on the line.
bool frmUDEntry::lookUpDosage(int row) {
    QLineEdit* editor = grid().txtEntry();
    if (!gDosage) return false;
    bool known = gDosage->GetInfo(editor->text());
    if (!known && gDosageList) {
        editor->setText(gDosageList->ShowList());
        known = gDosage->GetInfo(editor->text());
    }
    if (!known) return false;
    editor->setText(gDosage->DosageID);
    PutDosage(lines_.line(row), gDosage->DosageID, gDosage->Frequency);
    return true;
}

QString frmUDEntry::PostedListNumber() const {
    return label(kAdmission);
}

// ---- By-pass and discontinue.

void frmUDEntry::cmdCancel_Click() {
    // Changes only the line held by this screen; unlike discontinuing, nothing is sent to the
    // database here.
    if (!controls_ || !commandActs(lineAtHand(), posting::kEmptyLine)) return;
    if (ui::MsgBox(QStringLiteral("Are you sure to by pass the request?"), ui::vbYesNo + ui::vbQuestion) !=
        ui::vbYes)
        return;
    // The controls may have gone while the question was open.
    if (!controls_) return;
    ByPass(lines_.line(grid().Row()));
    grid().refresh();
    // Read once before the editor is hidden, so that hiding it and giving back the focus go by the
    // same answer.
    const bool gridEnabled = grid().flexMSEntry()->isEnabled();
    grid().hideEditor(gridEnabled);
    if (gridEnabled) grid().flexMSEntry()->setFocus(Qt::OtherFocusReason);
    showTotal(false);
    controls_->cmdCancel->setEnabled(false);
}

void frmUDEntry::cmdDiscontinue_Click() {
    // The database is told first and the line marked only if that worked, so the screen does not
    // show as stopped an order that still runs. Leaving the screen without saving does not take
    // the discontinuation back.
    if (!controls_ || !commandActs(lineAtHand(), posting::kEmptyLine)) return;
    if (ui::MsgBox(QStringLiteral("Are you sure to discontinue the drug?"),
                   ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2) != ui::vbYes)
        return;
    if (!controls_) return;
    UnitDoseLine& l = lines_.line(grid().Row());
    // The ward's order stops at once, before the save.
    if (!reported(QStringLiteral("frmUDEntry.cmdDiscontinue_Click"), [&] {
            Db().call(QStringLiteral("Station..Nurse_UpdateUnitDose"),
                      {vb::Trim(label(kAdmission)), l.code, QStringLiteral("R")});
        }))
        return;
    Discontinue(l);
    grid().refresh();
    const bool gridEnabled = grid().flexMSEntry()->isEnabled();
    grid().hideEditor(gridEnabled);
    if (gridEnabled) grid().flexMSEntry()->setFocus(Qt::OtherFocusReason);
    showTotal(false);
    controls_->cmdDiscontinue->setEnabled(false);
}

void frmUDEntry::cmdDrugProfile_Click() {
    // The report window is a shared instance that takes its values from these fields, so they are
    // set before it is shown.
    frmView& v = frmView::instance();
    v.WhatReport = 16;
    v.PatientName = vb::Trim(label(kName));
    v.Doctor = vb::Trim(label(kDoctor));
    v.AdmNum = vb::Trim(label(kAdmission));
    v.Room = vb::Trim(label(kRoom));
    v.HospNum = vb::Trim(label(kHospNum));
    v.Station = vb::Trim(label(kStation));
    // Named so that it lives until ShowReportWindow returns; an unnamed temporary would be gone
    // before that call.
    const frmView::ProfilePatient patient(vb::Trim(label(kAge)), vb::Trim(label(kSex)));
    ShowReportWindow(true);
}

// ---- Saving and printing.

frmUDEntry::Saved frmUDEntry::save() {
    // Refused and Failed are not the same to Print/Save. Failed, which covers an error and a No to
    // issuing again, ends it; after Refused it still prints if rows already stand under the slip
    // shown. EntryCheck gives the number of the first line it objects to, or 0 when there is none.
    if (const int line = EntryCheck(lines_.lines())) {
        ui::MsgBox(
            QStringLiteral("There is incomplete entry in line # %1. Please the following information:  "
                           "Dosage, Quantity, Amount.")
                .arg(line),
            ui::vbInformation, QStringLiteral("OOOPS!"));
        return Saved::Refused;
    }
    const QString slip = vb::Trim(label(kSlip));
    // Once a save has gone through, a further one ends here without a word, so lines that stayed
    // on the screen are not posted a second time.
    if (saveDone_) return Saved::Refused;
    if (!lines_.CanSave()) {
        ui::MsgBox(QStringLiteral("Entries has incomplete information.  Please check."), ui::vbExclamation);
        saveDone_ = true;
        return Saved::Refused;
    }
    if (!issueAgainAllowed()) return Saved::Failed;
    UnitDoseSaved saved;
    bool overtaken = false;
    bool held = false;
    const bool ok = reported(QStringLiteral("frmUDEntry.cmdSave_Click"), held, [&] {
        if (printing_) EraseCharge(gEmployeeCode, vb::Trim(label(kAdmission)), slip, false);
        const InPatientRecord& p = *gPatient;
        UnitDoseSession session;
        session.hospitalNumber = p.HospitalNumber;
        session.admissionNumber = p.AdmissionNumber;
        session.roomNumber = p.RoomNumber;
        session.employeeCode = gEmployeeCode;
        session.userCode = gUser ? gUser->EmployeeCode() : gEmployeeCode;
        session.locationId = gLocationID;
        session.hostId = gHostID;
        session.shift = frmShift::instance().Shift;
        // The server's time again, the same clock that the doses issued today were read by.
        session.now = Db().serverNow();
        const UnitDoseSaveRules rules = SaveRules();
        try {
            saved = SaveUnitDose(Db(), lines_, session, rules);
        } catch (const AppError& e) {
            // reported() passes on only whether the error was dbErrHeld, so this other number is
            // noted here. The rethrow leaves showing the message to reported().
            overtaken = e.number() == dbErrWorkTaken;
            throw;
        }
    });
    if (!ok) {
        // Nothing was posted.  When another workstation issued a dose
        // first, the list shows the orders as they stand now; the slip
        // shown is the one the next save takes.
        if (overtaken && controls_) LoadUnitDoseList(filter_);
        showNextNumber(held);
        return Saved::Failed;
    }
    // Without a slip number the label stays as it is. The number shown is read before it is
    // replaced: if the screen said 501 and the save took 502, the user is told of the change.
    if (!saved.slip.isEmpty()) {
        const QString shown = label(kSlip);
        showPostedNumber(saved.slip);
        posting::TellChangedSlipNumber(shown, saved.slip);
    }
    // Set before Unload, because Form_QueryUnload lets a saved screen close without asking.
    saved_ = saved.handled() > 0;
    saveDone_ = true;
    if (!saved.skipped.isEmpty()) {
        // The lines left out stay on the screen for the pharmacist to see.
        ui::MsgBox(SkippedLinesMessage(saved.skipped), ui::vbInformation);
    } else if (!printing_) {
        // Only a plain save closes here. Print/Save still needs the labels to fill the slip, and
        // closes the screen itself after printing.
        Unload(ui::vbFormCode);
    }
    return Saved::Done;
}

// Looks for doses issued since the lines were loaded and asks before giving them again, with No as
// the default. An error in that search counts as not allowed, so nothing is posted unchecked.
bool frmUDEntry::issueAgainAllowed() {
    const QString admission = vb::Trim(label(kAdmission));
    QList<IssuedDose> since;
    bool held = false;
    if (!reported(QStringLiteral("frmUDEntry.cmdSave_Click"), held,
                  [&] { since = DosesIssuedSince(Db(), admission, lines_, Db().serverNow()); })) {
        showNextNumber(held);
        return false;
    }
    if (since.isEmpty()) return true;
    const bool again = ui::MsgBox(IssueAgainQuestion(since),
                                  ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2) == ui::vbYes;
    if (!controls_) return false;
    // After a No the orders are loaded afresh, so the user sees the list with the newer doses
    // taken into account.
    if (!again) {
        LoadUnitDoseList(filter_);
        showNextNumber();
        return false;
    }
    // The Yes is noted both on the line and in knownSlips_: the line goes into the coming save,
    // and the map carries the answer through a later reload. d.row still points to the right line
    // because the list has not been reloaded since the search.
    for (const IssuedDose& d : since) {
        UnitDoseLine& l = lines_.line(d.row);
        l.knownSlip = d.slip;
        knownSlips_.insert(l.orderCode, d.slip);
    }
    return true;
}

UnitDoseSaveRules frmUDEntry::SaveRules() {
    UnitDoseSaveRules rules;
    rules.counter = DocumentCounters::dispensingChargeSlipCounter();
    // Where the catalogue's search looks by default, as the list read them.
    rules.pricesIn = [](const QStringList& codes) -> std::function<QHash<QString, double>()> {
        // Prices are fetched in two steps: this call hands over the codes, and the function
        // returned collects the drugs when it is called and reduces them to code and price. found
        // is captured by value, so it outlives this call.
        const auto found = drug().SearchDrugsLater(codes, DrugRecord::defaultLocation());
        return [found] {
            QHash<QString, double> prices;
            const QHash<QString, DrugRecord::FoundDrug> drugs = found();
            for (auto f = drugs.cbegin(); f != drugs.cend(); ++f) prices.insert(f.key(), f->SellingPriceIn);
            return prices;
        };
    };
    return rules;
}

// Null once the controls are gone, so a caller has to test it.
QLabel* frmUDEntry::nextNumberLabel() const {
    return controls_ ? controls_->lblPatInfo[kSlip] : nullptr;
}

// Throws when the catalogue is not connected; Form_Load therefore calls it inside reported().
QString frmUDEntry::nextNumber() {
    return drug().Chargeslip.CurrentDispensingChargeSlip();
}

void frmUDEntry::cmdSave_Click() {
    save();
}

// A search that fails also gives false, after its message, so a slip is not printed on doubt.
bool frmUDEntry::slipShownHasLines() {
    bool has = false;
    reported(QStringLiteral("frmUDEntry.cmdPrintSave_Click"),
             [&] { has = SlipHasLines(Db(), label(kSlip), label(kAdmission)); });
    return has;
}

void frmUDEntry::printSlip() {
    // Dispensed now: every field of the slip filled.
    records::SlipHeader h = records::InPatientSlipHeader(vb::Trim(label(kAdmission)));
    // The values come from the labels, so the slip carries the number that save() has just put on
    // the screen.
    h.name = label(kName);
    h.hospitalNumber = label(kHospNum);
    h.room = label(kRoom);
    h.transType = QStringLiteral("UD");
    h.slip = label(kSlip);
    h.doctor = label(kDoctor);
    h.age = label(kAge);
    h.sex = label(kSex);
    // The slip prints what its reprint prints, from the same posted rows.
    records::TakePostedStationAndIssuer(h);
    mdlMain::PrintSlip(records::kChargeSlipFile, records::ChargeSlipValues(h));
}

void frmUDEntry::cmdPrintSave_Click() {
    // Saves, prints and closes, stopping at the first step that fails so that the screen stays
    // open. printDone_ is set only after a slip was printed, and a further click then goes
    // straight to closing.
    if (!printDone_) {
        printing_ = true;
        if (save() == Saved::Failed) return;
        // A slip prints only what was posted under its number; a refused
        // save leaves the screen open with its lines.
        if (!slipShownHasLines()) return;
        if (!reported(QStringLiteral("frmUDEntry.cmdPrintSave_Click"), [this] { printSlip(); })) return;
    }
    printDone_ = true;
    Unload(ui::vbFormCode);
}

void frmUDEntry::PrintChargeSlip() {
    // Prints the slip shown without saving anything. Lines only entered are not on it, so with no
    // posted rows it says so and stays open.
    if (!slipShownHasLines()) {
        ui::MsgBox(
            QStringLiteral("Nothing has been posted under charge slip # %1 yet.").arg(vb::Trim(label(kSlip))),
            ui::vbInformation);
        return;
    }
    if (!reported(QStringLiteral("frmUDEntry.cmdPrintBarCode_Click"), [this] { printSlip(); })) return;
    Unload(ui::vbFormCode);
}

// ---- Closing.

void frmUDEntry::Form_QueryUnload(bool& cancel, int) {
    // No question when every line is by-passed, when the lines could not be saved anyway, or when
    // a save has already posted something.
    if (AllByPassed(lines_.lines()) || !lines_.CanSave() || saved_) return;
    // Lines as the orders loaded them lose nothing on closing: asked only
    // when a line was changed, No the default (Esc answers No).
    // (An empty line the grid added for a new entry changes nothing.)
    const auto filled = [](QList<UnitDoseLine> lines) {
        while (!lines.isEmpty() && lines.last() == UnitDoseLine{}) lines.removeLast();
        return lines;
    };
    // Only empty lines at the end are dropped: two loaded lines followed by an added empty one
    // compare as equal, while an empty line between two others still counts as a change.
    if (filled(lines_.lines()) == filled(loadedLines_)) return;
    if (ui::MsgBox(kExitQuestion, ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2) != ui::vbYes) {
        cancel = true;
        // Tells Form_KeyDown that this close was refused, which it cannot learn from the base
        // class's result.
        keptOpen_ = true;
    }
}

bool frmUDEntry::Form_KeyDown(QKeyEvent* event) {
    if (event->key() != Qt::Key_Escape) return EntryForm::Form_KeyDown(event);
    // Where the pharmacist was: the cell's editor, or the grid.
    const QPointer<QWidget> editing = window() ? window()->focusWidget() : nullptr;
    // Cleared first, because an earlier refused close, by the button for instance, may have left
    // it set.
    keptOpen_ = false;
    const bool handled = EntryForm::Form_KeyDown(event);
    // Past this line the screen is still loaded and the user chose to stay. If it has closed, its
    // grid must not be touched.
    if (handled || !isLoaded() || !keptOpen_) return handled;
    // Answered No: the Esc goes no further (it would take the focus to
    // Exit), and the cell being edited has the focus again.
    if (editing && editing->isVisible() && editing->isEnabled())
        editing->setFocus(Qt::OtherFocusReason);
    else
        grid().flexMSEntry()->setFocus(Qt::OtherFocusReason);
    return true;
}

void frmUDEntry::Form_Unload(bool&) {
    // Lets go of the patient's history rows, since the shared instance lives on after the window
    // closes.
    previousOrders_ = db::Recordset();
}

namespace unitdose {

void registerScreens() {
    ui::registerScreen(QStringLiteral("frmUDEntry"), [](const QVariantMap& properties, bool) {
        // PatientID must be set before ShowModal, as Form_Load reads it. A missing property gives
        // an empty string, and the header is then not filled.
        frmUDEntry& screen = frmUDEntry::instance();
        screen.PatientID = properties.value(QStringLiteral("PatientID")).toString();
        ui::ShowModal(screen);
        return QVariantMap{};
    });
}

}  // namespace unitdose
