#include "core/frmShift.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTime>

#include "core/CheckerSearch.h"
#include "core/ControlEvents.h"
#include "core/clsShift.h"
#include "core/mdlMain.h"
#include "core/mdlMainShift.h"
#include "core/mdlMainStartup.h"
#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/ui/MsgBox.h"

using namespace mdlMain;

namespace {

// The window is 4200 twips wide.  Its design height (2790) cuts the checker
// frame off; client XEF needs it, so for XEF the window is as high as the
// checker frame's bottom.  Other clients get the 2900 their layout asks for.
constexpr int kWidth = 4200;
constexpr int kDesignHeight = 2790;
constexpr int kHeightXEF = 3960;
constexpr int kHeightOthers = 2900;

}  // namespace

bool frmShift::timeReachedCaption(const QTime& now, const QString& caption) {
    QString text = caption.trimmed();
    if (text.startsWith(QLatin1Char('('))) text.remove(0, 1);
    if (text.endsWith(QLatin1Char(')'))) text.chop(1);
    text = text.trimmed().toUpper();
    if (text.isEmpty()) return false;
    QTime t;
    for (const char* f : {"h:mm AP", "h:mmAP", "h AP", "hAP", "H:mm"}) {
        t = QTime::fromString(text, QLatin1String(f));
        if (t.isValid()) break;
    }
    return t.isValid() && now >= t;
}

void frmShift::createControls(QWidget* w) {
    w->setWindowTitle(QStringLiteral("Shift Entry"));
    // Fixed dialog border, no control box, no minimise or maximise button.
    w->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    w->setFixedSize(ui::twips(kWidth), ui::twips(kDesignHeight));

    Frame1 = ui::makeControl<QGroupBox>(w, QStringLiteral("Frame1"), 120, 60, 3960, 1665);
    Frame1->setTitle(QStringLiteral("SHIFT"));
    optFirst = ui::makeControl<QRadioButton>(Frame1, QStringLiteral("optFirst"), 200, 300, 1300, 300);
    optFirst->setText(QStringLiteral("&1st Shift"));
    optSecond = ui::makeControl<QRadioButton>(Frame1, QStringLiteral("optSecond"), 200, 660, 1300, 300);
    optSecond->setText(QStringLiteral("&2nd Shift"));
    optThird = ui::makeControl<QRadioButton>(Frame1, QStringLiteral("optThird"), 200, 1020, 1300, 300);
    optThird->setText(QStringLiteral("&3rd Shift"));
    optFourth = ui::makeControl<QRadioButton>(Frame1, QStringLiteral("optFourth"), 200, 1380, 1300, 300);
    optFourth->setText(QStringLiteral("&4th Shift"));
    optFourth->hide();
    lblFirst = ui::makeControl<QLabel>(Frame1, QStringLiteral("lblFirst"), 1550, 330, 2300, 255);
    lblSecond = ui::makeControl<QLabel>(Frame1, QStringLiteral("lblSecond"), 1550, 690, 2300, 255);
    lblThird = ui::makeControl<QLabel>(Frame1, QStringLiteral("lblThird"), 1550, 1050, 2300, 255);
    Label1 = ui::makeControl<QLabel>(Frame1, QStringLiteral("Label1"), 1550, 1410, 2300, 255);
    Label1->setText(QStringLiteral("( 9am to 5:59pm )"));
    Label1->hide();

    Frame2 = ui::makeControl<QGroupBox>(Frame1, QStringLiteral("Frame2"), 2200, 1250, 1650, 375);
    optMain[0] = ui::makeControl<QRadioButton>(Frame2, QStringLiteral("optMain(0)"), 60, 60, 700, 255);
    optMain[0]->setText(QStringLiteral("Main"));
    optMain[0]->setChecked(true);
    optMain[1] = ui::makeControl<QRadioButton>(Frame2, QStringLiteral("optMain(1)"), 800, 60, 800, 255);
    optMain[1]->setText(QStringLiteral("Satelite"));
    Frame2->hide();

    // Frame2 stands inside Frame1, so each set of options is a group of its
    // own (by parent alone the shifts and the location would be one).
    auto* shifts = new QButtonGroup(w);
    for (QRadioButton* b : {optFirst, optSecond, optThird, optFourth}) shifts->addButton(b);
    auto* location = new QButtonGroup(w);
    for (QRadioButton* b : optMain) location->addButton(b);

    cmdOK = ui::makeControl<QPushButton>(w, QStringLiteral("cmdOK"), 1492, 1770, 1215, 375);
    cmdOK->setText(QStringLiteral("&Ok"));
    cmdOK->setAutoDefault(false);

    Frame3 = ui::makeControl<QGroupBox>(w, QStringLiteral("Frame3"), 120, 2220, 3960, 915);
    Frame3->setTitle(QStringLiteral("CHARGESLIP #"));
    txtChargeslip = ui::makeControl<QLineEdit>(Frame3, QStringLiteral("txtChargeslip"), 840, 330, 2280, 420);
    txtChargeslip->setAlignment(Qt::AlignCenter);
    txtChargeslip->setMaxLength(10);
    QFont big = txtChargeslip->font();
    big.setPointSize(12);
    big.setBold(true);
    txtChargeslip->setFont(big);

    Frame4 = ui::makeControl<QGroupBox>(w, QStringLiteral("Frame4"), 120, 3150, 3960, 705);
    Frame4->setTitle(QStringLiteral("CHECKER"));
    txtCheckerID = ui::makeControl<QLineEdit>(Frame4, QStringLiteral("txtCheckerID"), 120, 300, 1200, 315);
    cmdSearch = ui::makeControl<QPushButton>(Frame4, QStringLiteral("cmdSearch"), 1370, 285, 375, 345);
    cmdSearch->setIcon(w->style()->standardIcon(QStyle::SP_FileDialogContentsView));
    cmdSearch->setAutoDefault(false);
    cmdSearch->setToolTip(QStringLiteral("Find the checker"));
    txtCheckerName =
        ui::makeControl<QLineEdit>(Frame4, QStringLiteral("txtCheckerName"), 1800, 300, 2040, 315);
    txtCheckerName->setReadOnly(true);

    // Tab order: the options, OK, then the charge slip and the checker.
    QWidget::setTabOrder(optFirst, optSecond);
    QWidget::setTabOrder(optSecond, optThird);
    QWidget::setTabOrder(optThird, cmdOK);
    QWidget::setTabOrder(cmdOK, txtChargeslip);
    QWidget::setTabOrder(txtChargeslip, txtCheckerID);
    QWidget::setTabOrder(txtCheckerID, cmdSearch);

    QObject::connect(cmdOK, &QPushButton::clicked, w, [this] { cmdOK_Click(); });
    QObject::connect(cmdSearch, &QPushButton::clicked, w, [this] { cmdSearch_Click(); });
    QObject::connect(txtChargeslip, &QLineEdit::returnPressed, w, [this] { txtCheckerID->setFocus(); });
    QObject::connect(txtCheckerID, &QLineEdit::returnPressed, w, [this] { cmdSearch_Click(); });
    // OK is no default button, yet pharmacists press Enter on the shift
    // they chose: it takes the shift as OK does.
    for (QRadioButton* option : {optFirst, optSecond, optThird, optFourth})
        controlevents::onEnter(option, [this] { cmdOK_Click(); });
}

void frmShift::controlsDestroyed() {
    Frame1 = Frame2 = Frame3 = Frame4 = nullptr;
    optFirst = optSecond = optThird = optFourth = nullptr;
    lblFirst = lblSecond = lblThird = Label1 = nullptr;
    optMain[0] = optMain[1] = nullptr;
    cmdOK = cmdSearch = nullptr;
    txtChargeslip = txtCheckerID = txtCheckerName = nullptr;
}

QRadioButton* frmShift::shiftOption(int shift) const {
    switch (shift) {
        case 1:
            return optFirst;
        case 2:
            return optSecond;
        case 3:
            return optThird;
        default:
            return nullptr;
    }
}

void frmShift::Form_Load() {
    loadFailed_ = false;
    shiftAtLoad_ = Shift;
    optFirst->setChecked(true);
    try {
        loadShiftDescriptions();

        if (!gShiftChanged || forNewEmployee_) {
            // Propose the shift the server's time falls in.
            if (!gShift->GetShiftTime()) {
                optFirst->setChecked(true);
            } else {
                const int proposed = gShift->shiftByServerHour();
                for (int s = 1; s <= 3; ++s) {
                    if (gAutoDetectShift)
                        shiftOption(s)->setEnabled(s == proposed);
                    else if (s == proposed)
                        shiftOption(s)->setChecked(true);
                }
            }
        } else if (QRadioButton* current = shiftOption(Shift)) {
            // Once the shift was changed in this session, show the current
            // one instead of proposing.
            current->setChecked(true);
        }

        if (gClientName == QLatin1String("XEF")) {
            GetChargeSlipNumber();
            setClientSizeTwips(kWidth, kHeightXEF);
        } else {
            Frame3->setEnabled(false);
            Frame3->hide();
            ui::placeTwips(cmdOK, 1492, 2000, 1215, 375);
            setClientSizeTwips(kWidth, kHeightOthers);
        }

        if (IsSatellite()) optMain[1]->setChecked(true);
        // The dialog opens on the chosen shift, which Enter takes.
        for (int s = 1; s <= 3; ++s)
            if (shiftOption(s)->isChecked() && shiftOption(s)->isEnabled() && !shiftOption(s)->isHidden())
                shiftOption(s)->setFocus();
    } catch (const AppError& e) {
        // The dialog does not open; Shift keeps its value.
        ReportUnlessGivenUp(e.source().isEmpty() ? e.withSource(QStringLiteral("frmShift.Form_Load")) : e);
        loadFailed_ = true;
        Unload();
    }
}

void frmShift::loadShiftDescriptions() {
    db::Recordset rs =
        Db().query(QStringLiteral("SELECT COALESCE(FirstShift, '') AS FirstShift, "
                                  "COALESCE(SecondShift, '') AS SecondShift, "
                                  "COALESCE(ThirdShift, '') AS ThirdShift "
                                  "FROM Inventory.tbShiftDesc LIMIT 1"));
    if (rs.eof()) return;
    const QString desc[3] = {rs.text(QStringLiteral("FirstShift")), rs.text(QStringLiteral("SecondShift")),
                             rs.text(QStringLiteral("ThirdShift"))};
    QLabel* labels[3] = {lblFirst, lblSecond, lblThird};
    for (int i = 0; i < 3; ++i) labels[i]->setText(QStringLiteral("( ") + desc[i] + QStringLiteral(" )"));
    for (int i = 0; i < 3; ++i) {
        if (!desc[i].isEmpty()) continue;
        // A shift without a description is not worked: the first stays in
        // view but cannot be chosen, the others are taken away.
        if (i == 0)
            optFirst->setEnabled(false);
        else
            shiftOption(i + 1)->hide();
        labels[i]->hide();
        if (gClientName == QLatin1String("ZOKWEB") &&
            timeReachedCaption(Db().serverNow().time(), labels[i]->text())) {
            shiftOption(i + 1)->setChecked(true);
            for (int s = 1; s <= 3; ++s)
                if (s != i + 1) shiftOption(s)->setEnabled(false);
        }
    }
}

void frmShift::GetChargeSlipNumber() {
    const QVariant counter = ChargeSlipCounter();
    txtChargeslip->setText(counter.isNull() ? QStringLiteral("000001")
                                            : vb::Format(counter, QStringLiteral("000000")));
}

void frmShift::ChooseFirst() {
    Shift = 0;
    firstChoice_ = true;
    ui::ShowModal(*this);
    firstChoice_ = false;
}

void frmShift::ChooseForNewEmployee() {
    forNewEmployee_ = true;
    ui::ShowModal(*this);
    forNewEmployee_ = false;
}

void frmShift::cmdOK_Click() {
    qint16 chosen = 0;
    if (optFirst->isChecked())
        chosen = 1;
    else if (optSecond->isChecked())
        chosen = 2;
    else if (optThird->isChecked())
        chosen = 3;
    else if (optFourth->isChecked())
        chosen = 4;

    // The session's first choice, and the choice of an employee who took
    // the session over, are no change of shift.
    if (gFirstActivate || forNewEmployee_) {
        Shift = chosen;
    } else if (chosen != shiftAtLoad_) {
        if (ui::MsgBox(QStringLiteral("Are you sure to change the shift?"), ui::vbYesNo + ui::vbQuestion) ==
            ui::vbYes) {
            gShiftChanged = true;
            Shift = chosen;
        }
    } else {
        Shift = chosen;
    }

    if (vb::Trim(txtCheckerID->text()).isEmpty() && gClientName == QLatin1String("XEF")) {
        ui::MsgBox(QStringLiteral("Please enter the Checker's UserID."), ui::vbInformation,
                   QStringLiteral("MESSAGE"));
        if (txtCheckerID) txtCheckerID->setFocus();
        return;
    }
    gCheckerID = vb::Trim(txtCheckerID->text());
    gCheckerName = txtCheckerName->text();
    Unload();
}

void frmShift::cmdSearch_Click() {
    try {
        // A checker found by the code is recorded under the code as stored,
        // whatever the case it was typed in.
        const std::optional<CheckerChoice> checker = FindChecker(txtCheckerID->text());
        if (!isLoaded()) return;
        if (checker) {
            txtCheckerID->setText(checker->code);
            txtCheckerName->setText(checker->name);
        }
    } catch (const AppError& e) {
        ReportUnlessGivenUp(e.source().isEmpty() ? e.withSource(QStringLiteral("frmShift.cmdSearch_Click"))
                                                 : e);
    }
    // The start-up cut short meanwhile ends: the dialog with it.
    if (firstChoice_ && StartUpCutShort()) {
        Unload();
        return;
    }
    if (cmdOK) cmdOK->setFocus();
}

void frmShift::Form_QueryUnload(bool& cancel, int unloadMode) {
    if (firstChoice_ && unloadMode == ui::vbFormControlMenu) cancel = true;
}

void frmShift::Form_Unload(bool&) {
    // Nothing is recorded for a dialog that never opened, nor once the
    // start-up was cut short (its statements fail at once).
    if (loadFailed_ || StartUpCutShort()) return;
    // Frame2 is never shown, so the location recorded is the one the server
    // reported when the dialog loaded.
    const bool main = optMain[0]->isChecked();
    gLocationID = main                                     ? QStringLiteral("20")
                  : gClientName == QLatin1String("ZOKWEB") ? QStringLiteral("256")
                                                           : QStringLiteral("186");
    try {
        db::sourced(QStringLiteral("frmShift.Form_Unload"), [main] {
            Db().call(QStringLiteral("Inventory..Pharma_SaveComputerLocation"), {main ? 0 : 1});
        });
    } catch (const AppError& e) {
        ReportUnlessGivenUp(e);
    }
}
