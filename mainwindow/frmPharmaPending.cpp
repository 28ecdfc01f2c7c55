// The main window's watch over pending work: the timers that ask the
// database whether nurse requests, package requests and returned medicines
// wait, the indicator strip that shows it (a quiet label, or a label that
// pulses in reds, per kind; the count badges; the returned-medicine
// button), and the two characters that announce pending requests (Peedy)
// and discharge notices (Merlin).

#include <algorithm>

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QToolBar>
#include <QToolButton>

#include "core/mdlMain.h"
#include "core/mdlMainStartup.h"
#include "mainwindow/PendingWork.h"
#include "mainwindow/PharmaIcons.h"
#include "mainwindow/frmPharma.h"
#include "platform/agent/AgentCharacter.h"
#include "platform/base/AppError.h"
#include "platform/base/ErrorLog.h"
#include "platform/base/VbValues.h"
#include "platform/db/Connection.h"
#include "platform/ui/Colors.h"
#include "platform/ui/FlexGrid.h"

using namespace mdlMain;
using namespace mainwindow;

namespace {

// Every check asks for the pharmacy's work.
const QString kDepartment = QStringLiteral("PH");

constexpr quint32 kQuietBack = 0x800000;  // dark blue

using ui::setBackColor;

quint32 backColor(const QWidget* w) {
    return ui::BackColor(w);
}

// An indicator's caption on its background, in a colour that reads on it.
void paintCaption(QLabel* l, quint32 back) {
    setBackColor(l, back);
    ui::setForeColor(l, CaptionForeColour(back));
}

QLabel* captionLabel(QWidget* parent, const QString& name, const QString& caption, quint32 back) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(name);
    QFont f(QStringLiteral("Tahoma"));
    f.setBold(true);
    l->setFont(f);
    l->setMargin(3);
    paintCaption(l, back);
    return l;
}

// A kind's quiet and pending labels at one place, one of them shown.
QWidget* indicatorPair(QWidget* parent, QLabel* quiet, QLabel* pending) {
    auto* box = new QWidget(parent);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(quiet, 0, 0);
    grid->addWidget(pending, 0, 0);
    pending->hide();
    return box;
}

// A count badge: white bold figures on red.
QFrame* countBadge(QWidget* parent, const QString& name, QLabel*& count, const QString& countName) {
    auto* badge = new QFrame(parent);
    badge->setObjectName(name);
    setBackColor(badge, 0xFF);
    auto* layout = new QHBoxLayout(badge);
    layout->setContentsMargins(4, 1, 4, 1);
    count = new QLabel(badge);
    count->setObjectName(countName);
    QFont f = count->font();
    f.setBold(true);
    count->setFont(f);
    QPalette p = count->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    count->setPalette(p);
    layout->addWidget(count);
    badge->hide();
    count->hide();
    return badge;
}

}  // namespace

// ---------------------------------------------------------------------------
// The strip and the timers

QWidget* frmPharma::buildIndicators(QWidget* parent) {
    auto* strip = new QWidget(parent);
    strip->setObjectName(QStringLiteral("fraPending"));
    // The toolbar's buttons give way, never the strip.
    strip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(4);
    Indicators& i = ind_;

    i.lblPendingBlue = captionLabel(strip, QStringLiteral("lblPendingBlue"),
                                    QStringLiteral("Pending Request :"), kQuietBack);
    i.lblPendingBlue->setToolTip(QStringLiteral("Check Pending"));
    i.lblPendingBlue->installEventFilter(this);
    i.lblPendingRed = captionLabel(strip, QStringLiteral("lblPendingRed"), QString(), kPendingColourStart);
    i.lblPendingRed->hide();
    row->addWidget(i.lblPendingBlue);

    auto pair = [&](const char* quietName, const char* pendingName, const QString& caption, QLabel*& quiet,
                    QLabel*& pending) {
        quiet = captionLabel(strip, QString::fromLatin1(quietName), caption, kQuietBack);
        pending = captionLabel(strip, QString::fromLatin1(pendingName), caption, kPendingColourStart);
        pending->setCursor(Qt::PointingHandCursor);
        pending->installEventFilter(this);
        return indicatorPair(strip, quiet, pending);
    };
    row->addWidget(pair("lblPendingBlueIn", "lblPendingBlackIn", QStringLiteral("In-Patient"),
                        i.lblPendingBlueIn, i.lblPendingBlackIn));
    i.Picture4 =
        countBadge(strip, QStringLiteral("Picture4"), i.lblCountInReq, QStringLiteral("lblCountInReq"));
    row->addWidget(i.Picture4);
    row->addWidget(pair("lblPendingBlueOut", "lblPendingBlackOut", QStringLiteral("Out-Patient"),
                        i.lblPendingBlueOut, i.lblPendingBlackOut));
    i.Picture5 =
        countBadge(strip, QStringLiteral("Picture5"), i.lblCountOutReq, QStringLiteral("lblCountOutReq"));
    row->addWidget(i.Picture5);

    // The emergency room's indicator, in a container that loading hides
    // with it when the emergency room has no branch of its own.
    i.Picture3 = pair("lblPendingBlueER", "lblPendingBlackER", QStringLiteral("E. R. Patient"),
                      i.lblPendingBlueER, i.lblPendingBlackER);
    i.Picture3->setObjectName(QStringLiteral("Picture3"));
    row->addWidget(i.Picture3);

    i.picVZRP = new QLabel(strip);
    i.picVZRP->setObjectName(QStringLiteral("picVZRP"));
    i.picVZRP->setPixmap(IndicatorImage(QStringLiteral("Package")).pixmap(20, 20));
    i.picVZRP->hide();
    row->addWidget(i.picVZRP);
    row->addWidget(
        pair("lblVZRPBlue", "lblVZRP", QStringLiteral("Package Request"), i.lblVZRPBlue, i.lblVZRP));

    i.cmdCommunication = new QToolButton(strip);
    i.cmdCommunication->setObjectName(QStringLiteral("cmdCommunication"));
    i.cmdCommunication->setIcon(IndicatorImage(QStringLiteral("Communication")));
    i.cmdCommunication->setIconSize(QSize(24, 24));
    i.cmdCommunication->setToolTip(QStringLiteral("Confirm Return Meds by station"));
    setBackColor(i.cmdCommunication, CommunicationPulseColour(0));
    i.cmdCommunication->hide();
    QObject::connect(i.cmdCommunication, &QToolButton::clicked, this, [this] { cmdCommunication_Click(); });
    row->addWidget(i.cmdCommunication);

    return strip;
}

int frmPharma::widestIndicators() const {
    const Indicators& i = ind_;
    if (!i.cmdCommunication) return 0;
    QWidget* strip = i.cmdCommunication->parentWidget();
    int width = strip->sizeHint().width();
    const int spacing = strip->layout() ? strip->layout()->spacing() : 0;
    // What is hidden now and may be shown later, each with its spacing.
    for (const QWidget* later :
         {static_cast<const QWidget*>(i.cmdCommunication), static_cast<const QWidget*>(i.picVZRP)})
        if (later->isHidden()) width += later->sizeHint().width() + spacing;
    for (const QWidget* badge : {i.Picture4, i.Picture5}) {
        const QLabel* count = badge->findChild<QLabel*>();
        const int twoFigures = count->fontMetrics().horizontalAdvance(QStringLiteral("99")) +
                               badge->layout()->contentsMargins().left() +
                               badge->layout()->contentsMargins().right();
        const int now = badge->isHidden() ? -spacing : badge->sizeHint().width();
        width += std::max(0, twoFigures - now);
    }
    return width;
}

void frmPharma::createTimers() {
    if (timers_.isEmpty()) {
        auto add = [this](const char* name, int interval, std::function<void()> tick) {
            auto* t = new ui::Timer(QString::fromLatin1(name), interval, this);
            QObject::connect(t, &ui::Timer::timeout, this, [this, tick] {
                if (isLoaded()) tick();
            });
            timers_.insert(t->objectName(), t);
            return t;
        };
        // The pulse of a pending label follows the colour source.
        auto blink = [this](QLabel* Indicators::*label) {
            return [this, label] {
                if (QLabel* l = ind_.*label) paintCaption(l, backColor(ind_.lblPendingRed));
            };
        };
        add("timerDetect", 10000, [this] { timerDetect_Timer(); });
        add("timerB", 250, blink(&Indicators::lblPendingBlackIn));
        add("TimerOut", 10000, [this] { TimerOut_Timer(); });
        add("TimerOutB", 250, blink(&Indicators::lblPendingBlackOut));
        add("TimerER", 1000, [this] { TimerER_Timer(); });
        add("TimerERB", 250, blink(&Indicators::lblPendingBlackER));
        add("tmrDetectVZRP", 10000, [this] { tmrDetectVZRP_Timer(); });
        add("tmrVZRPB", 250, blink(&Indicators::lblVZRP));
        add("TimerColor", 1000, [this] { TimerColor_Timer(); });
        add("Timer1", 60000, [this] { Timer1_Timer(); });
        add("Timer2", 50, [this] { Timer2_Timer(); });
        add("tmrPeedyNotice", 10000, [this] { tmrPeedyNotice_Timer(); });
        add("tmrPeedy", 20000, [this] { AnnouncePending(); });
        add("tmrNotice", 60000, [this] { tmrNotice_Timer(); });
        add("tmrMerlin", 20000, [this] { AnnounceDischargeNotice(); });
        // The idle lock's; it is started last, once the window is loaded.
        TimerAutoLock = add("TimerAutoLock", 1000, [this] { TimerAutoLock_Timer(); });
        // The discharge screens pause and resume Merlin through these.
        dischargeAnnouncement_.install(
            {[this] {
                 if (agent::Character* m = Agent1 ? Agent1->Characters(QStringLiteral("merlin")) : nullptr)
                     m->StopAll();
             },
             [this] {
                 if (agent::Character* m = Agent1 ? Agent1->Characters(QStringLiteral("merlin")) : nullptr)
                     m->Hide();
             },
             [this](bool on) {
                 on ? timer(QStringLiteral("tmrNotice"))->start()
                    : timer(QStringLiteral("tmrNotice"))->stop();
             },
             [this](bool on) {
                 on ? timer(QStringLiteral("tmrMerlin"))->start()
                    : timer(QStringLiteral("tmrMerlin"))->stop();
             },
             [this] { tmrNotice_Timer(); }});
    }
    for (ui::Timer* t : std::as_const(timers_)) t->stop();
    // Those that run as the window loads (loading stops the emergency
    // room's and the package requests' when the hospital has no use for
    // them).
    for (const char* name : {"timerDetect", "TimerOut", "TimerOutB", "TimerER", "TimerERB", "tmrDetectVZRP",
                             "tmrVZRPB", "TimerColor", "Timer1", "Timer2", "tmrPeedyNotice", "tmrNotice"})
        timers_.value(QString::fromLatin1(name))->start();
}

ui::Timer* frmPharma::timer(const QString& name) const {
    return timers_.value(name);
}

// ---------------------------------------------------------------------------
// The checks

bool frmPharma::anyRow(const QString& source, const QString& procedure, const QVariantList& values) {
    return db::sourced(source, [&] {
        db::Recordset rs = Db().call(procedure, values);
        const bool any = !rs.eof();
        rs.close();
        return any;
    });
}

bool frmPharma::CheckPendingRequest(const QString& Department) {
    const bool pending = anyRow(QStringLiteral("frmPharma.CheckPendingRequest"),
                                QStringLiteral("Inventory..PharmaCsr_Check_Communication_In"), {Department});
    CheckPendingRequestCount(kDepartment);
    return pending;
}

bool frmPharma::CheckPendingRequest2(const QString& Department) {
    const bool pending = anyRow(QStringLiteral("frmPharma.CheckPendingRequest2"),
                                QStringLiteral("Inventory..PharmaCsr_Check_Communication_Out"), {Department});
    CheckPendingRequestCountOut(kDepartment);
    return pending;
}

bool frmPharma::CheckPendingRequest3(const QString& Department) {
    if (!gSeparateER) return false;
    return anyRow(QStringLiteral("frmPharma.CheckPendingRequest3"),
                  QStringLiteral("Inventory..PharmaCsr_Check_Communication_Out_ER"), {Department});
}

bool frmPharma::CheckVZRP_Request(const QString& TransDate) {
    if (!gPharmaPackageRequest) return false;
    return anyRow(QStringLiteral("frmPharma.CheckVZRP_Request"),
                  QStringLiteral("Inventory..Pharma_CheckVZRPRequest"), {kDepartment, TransDate});
}

namespace {

// A badge shows the count, or hides at 0; no row leaves it as it was.
bool showCount(const QString& source, const QString& procedure, const QString& department, QWidget* badge,
               QLabel* count) {
    return db::sourced(source, [&] {
        db::Recordset rs = Db().call(procedure, {department});
        if (rs.eof()) return false;
        const qint64 n = qint64(rs.number(QStringLiteral("reqCount")));
        rs.close();
        if (badge && count) {
            count->setText(QString::number(n));
            count->setVisible(n != 0);
            badge->setVisible(n != 0);
        }
        return true;
    });
}

}  // namespace

bool frmPharma::CheckPendingRequestCount(const QString& Department) {
    return showCount(QStringLiteral("frmPharma.CheckPendingRequestCount"),
                     QStringLiteral("Inventory..PharmaCsr_Check_Communication_In_Count"), Department,
                     ind_.Picture4, ind_.lblCountInReq);
}

bool frmPharma::CheckPendingRequestCountOut(const QString& Department) {
    return showCount(QStringLiteral("frmPharma.CheckPendingRequestCountOut"),
                     QStringLiteral("Inventory..PharmaCsr_Check_Communication_Out_Count"), Department,
                     ind_.Picture5, ind_.lblCountOutReq);
}

bool frmPharma::WarningNotice(const QString& IDNum) {
    return anyRow(QStringLiteral("frmPharma.WarningNotice"),
                  QStringLiteral("Inventory..Pharma_LoadDischargeNoticeWarning"), {IDNum});
}

// ---------------------------------------------------------------------------
// The ticks

void frmPharma::tick(const QString& source, const std::function<void()>& f) {
    // Nothing is asked while the session's first shift is (the log-on's
    // last step, which nothing may hold up), nor once the start-up was cut
    // short.
    if (askingFirstShift_ || StartUpCutShort()) return;
    try {
        // A check that finds the data folder held by another program gives
        // up within a moment (told below): the next tick tries again.
        const db::Connection::Poll poll;
        f();
        // The check works again.
        failingChecks_.remove(source);
        if (shownFailure_ == source) {
            shownFailure_.clear();
            if (sbrPanel2) sbrPanel2->clear();
        }
    } catch (const AppError& e) {
        // The checks of the first activation are steps of the start-up: one
        // the server left unanswered is told as the start-up's steps are,
        // and the start-up ends.
        if (StartUpCutShort()) {
            ReportUnlessGivenUp(e.source().isEmpty() ? e.withSource(source) : e);
            return;
        }
        // Shown where it does not stop the pharmacist: a box from a tick
        // would come again every few seconds, over every window.  The
        // description alone; the check that failed goes to the error log,
        // once until it works again.
        if (!failingChecks_.contains(source)) logError(e.source().isEmpty() ? e.withSource(source) : e);
        failingChecks_.insert(source);
        shownFailure_ = source;
        if (sbrPanel2) sbrPanel2->setText(e.description());
    }
}

void frmPharma::showPending(QLabel* pending, QLabel* quiet, bool on) {
    if (!pending || !quiet) return;
    pending->setVisible(on);
    quiet->setVisible(!on);
}

// A kind's detection: pending shows its pulsing label (and what goes with
// it) and hands over from the detection timer to the blink timer; quiet
// shows the quiet label.
void frmPharma::detectKind(const QString& detectTimer, const QString& blinkTimer, QLabel* pending,
                           QLabel* quiet, QWidget* alsoShown, const std::function<bool()>& check) {
    tick(QStringLiteral("frmPharma.%1_Timer").arg(detectTimer), [&] {
        const bool on = check();
        showPending(pending, quiet, on);
        if (alsoShown) alsoShown->setVisible(on);
        if (!on) return;
        timer(detectTimer)->stop();
        timer(blinkTimer)->start();
    });
}

void frmPharma::timerDetect_Timer() {
    detectKind(QStringLiteral("timerDetect"), QStringLiteral("timerB"), ind_.lblPendingBlackIn,
               ind_.lblPendingBlueIn, nullptr, [this] { return CheckPendingRequest(kDepartment); });
}

void frmPharma::TimerOut_Timer() {
    detectKind(QStringLiteral("TimerOut"), QStringLiteral("TimerOutB"), ind_.lblPendingBlackOut,
               ind_.lblPendingBlueOut, nullptr, [this] { return CheckPendingRequest2(kDepartment); });
}

void frmPharma::TimerER_Timer() {
    detectKind(QStringLiteral("TimerER"), QStringLiteral("TimerERB"), ind_.lblPendingBlackER,
               ind_.lblPendingBlueER, nullptr, [this] { return CheckPendingRequest3(kDepartment); });
}

// The package requests of the day; their picture goes with the pulse.
void frmPharma::tmrDetectVZRP_Timer() {
    detectKind(QStringLiteral("tmrDetectVZRP"), QStringLiteral("tmrVZRPB"), ind_.lblVZRP, ind_.lblVZRPBlue,
               ind_.picVZRP, [this] {
                   return CheckVZRP_Request(Db().serverNow().date().toString(QStringLiteral("MM/dd/yyyy")));
               });
}

void frmPharma::TimerColor_Timer() {
    if (QLabel* red = ind_.lblPendingRed) setBackColor(red, NextPendingColour(backColor(red)));
}

void frmPharma::Timer1_Timer() {
    tick(QStringLiteral("frmPharma.Timer1_Timer"), [this] {
        const bool waiting = anyRow(QStringLiteral("frmPharma.Timer1_Timer"),
                                    QStringLiteral("Inventory..Pharma_ConfirmReturnMeds"), {});
        if (ind_.cmdCommunication) ind_.cmdCommunication->setVisible(waiting);
    });
}

void frmPharma::Timer2_Timer() {
    if (!ind_.cmdCommunication) return;
    setBackColor(ind_.cmdCommunication, CommunicationPulseColour(pulseStep_));
    pulseStep_ = nextPulseStep(pulseStep_);
}

void frmPharma::tmrPeedyNotice_Timer() {
    if (!isLoaded()) return;
    ui::Timer* check = timer(QStringLiteral("tmrPeedyNotice"));
    check->stop();
    tick(QStringLiteral("frmPharma.tmrPeedyNotice_Timer"), [this] {
        // Each check is asked (the first two refresh their badges).
        const bool in = CheckPendingRequest(kDepartment);
        const bool out = CheckPendingRequest2(kDepartment);
        const bool er = CheckPendingRequest3(kDepartment);
        ui::Timer* repeat = timer(QStringLiteral("tmrPeedy"));
        repeat->stop();
        if (in || out || er) {
            AnnouncePending();
            // Its 20 seconds count from this announcement.
            repeat->start();
        } else if (agent::Character* peedy =
                       agtPeedy ? agtPeedy->Characters(QStringLiteral("PEEDY")) : nullptr) {
            // Quiet at once: what was still queued is dropped first, so the
            // hiding is not dropped with it.
            peedy->StopAll();
            peedy->Hide();
        }
    });
    // Also after a failed check: the watch goes on.
    if (isLoaded()) check->start();
}

void frmPharma::tmrNotice_Timer() {
    // The discharge screens hold Merlin until they are done.
    if (!isLoaded() || dischargeAnnouncement_.paused()) return;
    ui::Timer* check = timer(QStringLiteral("tmrNotice"));
    check->stop();
    tick(QStringLiteral("frmPharma.tmrNotice_Timer"), [this] {
        const double count = db::sourced(QStringLiteral("frmPharma.tmrNotice_Timer"), [] {
            db::Recordset rs =
                Db().call(QStringLiteral("INVENTORY..Pharma_LoadDischargeNoticeCount"), {kDepartment});
            // No row counts as none, as for the other checks.
            return rs.eof() ? 0.0 : rs.number(QStringLiteral("RecCount"));
        });
        ui::Timer* repeat = timer(QStringLiteral("tmrMerlin"));
        repeat->stop();
        if (count > 0) {
            AnnounceDischargeNotice();
            repeat->start();
        } else if (agent::Character* merlin =
                       Agent1 ? Agent1->Characters(QStringLiteral("merlin")) : nullptr) {
            merlin->Hide();
        }
    });
    if (isLoaded()) check->start();
}

// ---------------------------------------------------------------------------
// The characters

void frmPharma::AnnouncePending() {
    agent::Character* peedy = agtPeedy ? agtPeedy->Characters(QStringLiteral("peedy")) : nullptr;
    if (!peedy) return;
    peedy->Show();
    peedy->MoveTo(0, 600);
    peedy->Play(QStringLiteral("announce"));
    peedy->Speak(kPeedyGreeting);
    peedy->Speak(kPeedyHint);
    peedy->Play(QStringLiteral("idle1_1"));
}

void frmPharma::AnnounceDischargeNotice() {
    agent::Character* merlin = Agent1 ? Agent1->Characters(QStringLiteral("merlin")) : nullptr;
    if (!merlin) return;
    merlin->Show();
    merlin->MoveTo(760, 600);
    merlin->Play(QStringLiteral("announce"));
    merlin->Speak(kMerlinGreeting);
    merlin->Speak(kMerlinHint);
    merlin->Play(QStringLiteral("idle1_1"));
}

void frmPharma::agtPeedy_DblClick() {
    if (!isLoaded()) return;
    reported(QStringLiteral("frmPharma.agtPeedy_DblClick"), [this] {
        // Each test asks afresh.
        auto in = [this] { return CheckPendingRequest(kDepartment); };
        auto out = [this] { return CheckPendingRequest2(kDepartment); };
        bool inPending = in(), outPending = out();
        if (inPending && outPending) return mnuInpatient_Click();
        inPending = in(), outPending = out();
        if (inPending && !outPending) return mnuInpatient_Click();
        inPending = in(), outPending = out();
        if (outPending && !inPending) return mnuOutPatient_Click();
        inPending = in(), outPending = out();
        const bool er = CheckPendingRequest3(kDepartment);
        if (!inPending && !outPending && er && gSeparateER) mnuERpatient_Click();
    });
    tmrPeedyNotice_Timer();
}

void frmPharma::Agent1_DblClick() {
    if (!isLoaded()) return;
    OpenDischargeNotice();
}

// ---------------------------------------------------------------------------
// The clicks of the strip

void frmPharma::resetRequestIndicators() {
    timer(QStringLiteral("timerB"))->stop();
    timer(QStringLiteral("TimerOutB"))->stop();
    timer(QStringLiteral("timerDetect"))->start();
    timer(QStringLiteral("TimerOut"))->start();
    if (!ind_.lblPendingBlue) return;
    ind_.lblPendingBlue->show();
    ind_.lblPendingRed->hide();
    showPending(ind_.lblPendingBlackIn, ind_.lblPendingBlueIn, false);
    showPending(ind_.lblPendingBlackOut, ind_.lblPendingBlueOut, false);
}

void frmPharma::lblPendingBlackIn_Click() {
    mnuInpatient_Click();
}

void frmPharma::lblPendingBlackOut_Click() {
    mnuOutPatient_Click();
}

// The emergency room's and the package requests' indicators go back to
// quiet once their work was opened, as the other two do at a node click;
// the next detection finds them again if work is left.
void frmPharma::lblPendingBlackER_Click() {
    mnuERpatient_Click();
    if (!isLoaded()) return;
    showPending(ind_.lblPendingBlackER, ind_.lblPendingBlueER, false);
    timer(QStringLiteral("TimerERB"))->stop();
    timer(QStringLiteral("TimerER"))->start();
}

void frmPharma::lblVZRP_Click() {
    openPackageRequests();
    if (!isLoaded()) return;
    showPending(ind_.lblVZRP, ind_.lblVZRPBlue, false);
    if (ind_.picVZRP) ind_.picVZRP->hide();
    timer(QStringLiteral("tmrVZRPB"))->stop();
    timer(QStringLiteral("tmrDetectVZRP"))->start();
}

void frmPharma::cmdCommunication_Click() {
    mnuConfirmMeds_Click();
}
