#include "mainwindow/frmPharma.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QVersionNumber>

#include "core/ControlEvents.h"
#include "core/clsShift.h"
#include "core/frmBuildDiscount.h"
#include "core/frmLogOff.h"
#include "core/frmOptions.h"
#include "core/frmShift.h"
#include "core/frmUserSetting.h"
#include "core/mdlMain.h"
#include "core/mdlMainProcs.h"
#include "core/mdlMainReports.h"
#include "core/mdlMainShift.h"
#include "core/mdlMainStartup.h"
#include "mainwindow/CategoryTree.h"
#include "mainwindow/PendingWork.h"
#include "mainwindow/PharmaCommands.h"
#include "mainwindow/PharmaIcons.h"
#include "mainwindow/PharmaLayout.h"
#include "mainwindow/PharmaMenus.h"
#include "mainwindow/WorkQueueList.h"
#include "platform/agent/AgentCharacter.h"
#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/db/Procedures.h"
#include "platform/db/TextMatch.h"
#include "platform/libraries/CompanyAccount.h"
#include "platform/libraries/CompanyPicker.h"
#include "platform/libraries/DispenserLookup.h"
#include "platform/libraries/DispenserPicker.h"
#include "platform/libraries/DosageLookup.h"
#include "platform/libraries/DosagePicker.h"
#include "platform/libraries/DrugCatalog.h"
#include "platform/libraries/DrugPicker.h"
#include "platform/libraries/HospitalNumberFormat.h"
#include "platform/libraries/InPatientNumberFormat.h"
#include "platform/libraries/InPatientRecord.h"
#include "platform/libraries/IssuedStock.h"
#include "platform/libraries/ItemCodeFormat.h"
#include "platform/libraries/OutPatientRecord.h"
#include "platform/libraries/PharmacyOptions.h"
#include "platform/libraries/PhysicianLookup.h"
#include "platform/libraries/PhysicianPicker.h"
#include "platform/libraries/SessionUser.h"
#include "platform/libraries/StationList.h"
#include "platform/reports/Printing.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/IdleTracker.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Screens.h"
#include "records/MasterPatientInfo.h"
#include "records/clsCashInfo.h"

using namespace mdlMain;
using namespace mainwindow;

namespace {

const QString kDesignCaption = QStringLiteral("Pharmacy Dispensing");

// The drop-down buttons and the slot of their remembered choice.
int dropDownSlot(int index) {
    switch (index) {
        case 4:
            return 0;
        case 7:
            return 1;
        case 8:
            return 2;
        case 10:
            return 3;
        default:
            return -1;
    }
}

// The Enabled property as the program set it: Qt's actions read as
// disabled while they are hidden, and an action whose command cannot run
// (its screen is not part of the program) stays disabled whatever state
// it is given.
const char* const kEnabled = "Enabled";
const char* const kRunnable = "Runnable";

void setEnabledState(QAction* a, bool on) {
    a->setProperty(kEnabled, on);
    const QVariant runnable = a->property(kRunnable);
    a->setEnabled(on && (!runnable.isValid() || runnable.toBool()));
}

void setRunnable(QAction* a, bool runnable) {
    a->setProperty(kRunnable, runnable);
    setEnabledState(a, a->property(kEnabled).isValid() ? a->property(kEnabled).toBool() : a->isEnabled());
}

bool enabledState(const QAction* a) {
    if (!a) return false;
    const QVariant v = a->property(kEnabled);
    return v.isValid() ? v.toBool() : a->isEnabled();
}

bool availableState(const QAction* a) {
    if (!a || !enabledState(a)) return false;
    const QVariant runnable = a->property(kRunnable);
    return !runnable.isValid() || runnable.toBool();
}

QString keyOf(const QTreeWidgetItem* item) {
    return item ? item->data(0, Qt::UserRole).toString() : QString();
}

// The toolbar's buttons take their full size where the row has room for
// every one of them beside the pending strip; on a narrower screen (1024
// pixels) they take the small size, so that they stay in sight instead of
// going behind the toolbar's "››".  The strip is counted at its widest
// (`stripWidth`): the size follows the window's width only, never the work
// that comes and goes in the strip a minute after log-on.
void fitToolbarButtons(QToolBar* bar, const QWidget* row, const QWidget* strip, int stripWidth) {
    if (!bar || !row || !strip) return;
    const QSize full(24, 24);
    const QSize small(16, 16);
    // The width every button takes at full size, measured while they have it.
    if (bar->iconSize() == full) bar->setProperty("fullWidth", bar->sizeHint().width());
    const int room = row->width() - (strip->isVisible() ? stripWidth : 0);
    const QSize wanted = bar->property("fullWidth").toInt() <= room ? full : small;
    if (wanted != bar->iconSize()) bar->setIconSize(wanted);
}

}  // namespace

frmPharma::frmPharma() = default;
frmPharma::~frmPharma() = default;

QString frmPharma::ShiftCaption(int shift) {
    QString caption;
    switch (shift) {
        case 1:
            caption = QStringLiteral("Pharmacy Dispensing (First Shift)");
            break;
        case 2:
            caption = QStringLiteral("Pharmacy Dispensing (Second Shift)");
            break;
        case 3:
            caption = QStringLiteral("Pharmacy Dispensing (Third Shift)");
            break;
        case 4:
            caption = QStringLiteral("YUK Pharmacy Dispensing (Fourth Shift)");
            break;
        default:
            return QString();
    }
    // The program's version as major.minor.revision.
    const QVersionNumber v = QVersionNumber::fromString(QCoreApplication::applicationVersion());
    return caption +
           QStringLiteral(" v.%1.%2.%3").arg(v.majorVersion()).arg(v.minorVersion()).arg(v.microVersion());
}

// ---------------------------------------------------------------------------
// Controls

void frmPharma::createControls(QWidget* w) {
    w->setWindowTitle(kDesignCaption);
    // The design size is the size the window takes when it is restored;
    // it opens maximised, so the toolbar and the pending strip fit.
    w->resize(ui::twips(15360), ui::twips(10500));
    w->setWindowState(w->windowState() | Qt::WindowMaximized);
    KeyPreview = true;
    auto* layout = new QVBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* menuBar = new QMenuBar(w);
    menuBar->setObjectName(QStringLiteral("mnuPharma"));
    layout->setMenuBar(menuBar);
    buildMenus(menuBar);

    // The window's inner area, where the panes are placed in twips as the
    // layout computes them.
    frmArea = new QWidget(w);
    frmArea->setObjectName(QStringLiteral("frmArea"));
    layout->addWidget(frmArea, 1);
    frmArea->installEventFilter(this);
    toolbarRow = new QWidget(frmArea);
    toolbarRow->setObjectName(QStringLiteral("fraToolbar"));
    auto* toolbarLine = new QHBoxLayout(toolbarRow);
    toolbarLine->setContentsMargins(0, 0, 0, 0);
    toolbarLine->setSpacing(0);
    buildToolbar(toolbarRow);
    toolbarLine->addWidget(tbrPharma, 1);
    QWidget* strip = buildIndicators(toolbarRow);
    toolbarLine->addWidget(strip, 0, Qt::AlignVCenter);
    // The strip grows and shrinks with what waits; the row with the window.
    for (QWidget* watched : {static_cast<QWidget*>(toolbarRow), strip})
        controlevents::on(watched, [this, watched, strip](QEvent* e) {
            if (e->type() == QEvent::Resize || (watched == strip && e->type() == QEvent::LayoutRequest))
                QTimer::singleShot(0, strip, [this, strip] {
                    fitToolbarButtons(tbrPharma, toolbarRow, strip, widestIndicators());
                });
            return false;
        });

    fraCategory = new QGroupBox(QStringLiteral("&Category"), frmArea);
    fraCategory->setObjectName(QStringLiteral("fraCategory"));
    treCategory = new QTreeWidget(fraCategory);
    treCategory->setObjectName(QStringLiteral("treCategory"));
    treCategory->setHeaderHidden(true);
    treCategory->setColumnCount(1);
    treCategory->setIconSize(QSize(16, 16));
    treCategory->installEventFilter(this);
    treCategory->viewport()->installEventFilter(this);
    QObject::connect(treCategory, &QTreeWidget::currentItemChanged, this,
                     [this](QTreeWidgetItem* current, QTreeWidgetItem*) {
                         // Selecting by code (the tree's building, the
                         // category jumps) is no click.
                         if (buildingTree_ || !current) return;
                         treCategory_NodeClick(current);
                     });
    QObject::connect(treCategory, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) {
        // A click on the node that was already selected reloads it too.
        if (item && item == clickedByPress_) treCategory_NodeClick(item);
        clickedByPress_ = nullptr;
    });

    imgSplitter = new QFrame(frmArea);
    imgSplitter->setObjectName(QStringLiteral("imgSplitter"));
    imgSplitter->setCursor(Qt::SplitHCursor);
    imgSplitter->installEventFilter(this);

    fraList = new QGroupBox(QStringLiteral("Patient &List"), frmArea);
    fraList->setObjectName(QStringLiteral("fraList"));
    // The location caption, with its grey shadow drawn 50 twips lower.
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(36);
    f.setBold(true);
    lblLocationBack = new QLabel(fraList);
    lblLocationBack->setObjectName(QStringLiteral("lblLocationBack"));
    lblLocationBack->setFont(f);
    lblLocationBack->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblLocationBack->setStyleSheet(QStringLiteral("color: #808080; background: transparent;"));
    lblLocation = new QLabel(fraList);
    lblLocation->setObjectName(QStringLiteral("lblLocation"));
    lblLocation->setFont(f);
    lblLocation->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblLocation->setStyleSheet(QStringLiteral("color: #FF8000; background: transparent;"));

    flexMSHList = new ui::FlexGrid(fraList);
    flexMSHList->setObjectName(QStringLiteral("flexMSHList"));
    flexMSHList->setCols(kListColumns);
    flexMSHList->setFixedCols(0);
    flexMSHList->setFormatString(kListFormat);
    flexMSHList->installEventFilter(this);
    flexMSHList->viewport()->installEventFilter(this);
    flexMSHList->horizontalHeader()->viewport()->installEventFilter(this);
    QObject::connect(flexMSHList, &ui::FlexGrid::EnterCell, this, [this] {
        SetGridFocusColor(*flexMSHList, true);
        rememberedRow_ = flexMSHList->Row();
    });
    QObject::connect(flexMSHList, &ui::FlexGrid::LeaveCell, this,
                     [this] { SetGridFocusColor(*flexMSHList, false); });
    QObject::connect(flexMSHList, &ui::FlexGrid::DblClick, this, [this] { flexMSHList_DblClick(); });

    // The search box of the unpaid-assessment lists, shown by "Help Search
    // Patient".
    pictSearch = new QFrame(fraList);
    pictSearch->setObjectName(QStringLiteral("pictSearch"));
    pictSearch->setFrameShape(QFrame::Panel);
    pictSearch->setFrameShadow(QFrame::Raised);
    pictSearch->setAutoFillBackground(true);
    auto* searchLayout = new QHBoxLayout(pictSearch);
    searchLayout->setContentsMargins(6, 3, 6, 3);
    auto* lblSearch = new QLabel(QStringLiteral("Patient / #:"), pictSearch);
    lblSearch->setObjectName(QStringLiteral("lblSearch"));
    txtSearch = new QLineEdit(pictSearch);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    txtSearch->installEventFilter(this);
    searchLayout->addWidget(lblSearch);
    searchLayout->addWidget(txtSearch, 1);
    pictSearch->hide();

    // The bar that follows the pointer while the splitter is dragged.
    fraSplitter = new QFrame(frmArea);
    fraSplitter->setObjectName(QStringLiteral("fraSplitter"));
    fraSplitter->setAutoFillBackground(true);
    QPalette bar = fraSplitter->palette();
    bar.setColor(QPalette::Window, QColor(0xAB, 0xAB, 0xAB));  // the application-workspace grey
    fraSplitter->setPalette(bar);
    fraSplitter->hide();

    sbrPharma = new QStatusBar(frmArea);
    sbrPharma->setObjectName(QStringLiteral("sbrPharma"));
    sbrPharma->setSizeGripEnabled(false);
    sbrPanel1 = new QLabel(sbrPharma);
    sbrPanel1->setObjectName(QStringLiteral("sbrPharma(1)"));
    sbrPharma->addWidget(sbrPanel1, 1);
    sbrPanel2 = new QLabel(sbrPharma);
    sbrPanel2->setObjectName(QStringLiteral("sbrPharma(2)"));
    sbrPharma->addWidget(sbrPanel2, 2);
    // Seconds since the last input, as the idle lock counts them.
    lblIdle = new QLabel(sbrPharma);
    lblIdle->setObjectName(QStringLiteral("lblIdle"));
    lblIdle->setMinimumWidth(ui::twips(900));
    lblIdle->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    sbrPharma->addPermanentWidget(lblIdle);

    layout->activate();
    FitControls();
    ClearGrid();
}

void frmPharma::buildMenus(QMenuBar* bar) {
    QHash<QString, QMenu*> menus;
    for (const MenuEntryDef& e : MenuEntries()) {
        const QString name = QString::fromLatin1(e.name);
        const QString caption = QString::fromLatin1(e.caption);
        QAction* action = nullptr;
        if (!e.parent) {
            auto* menu = new QMenu(caption, window());
            menu->setObjectName(name);
            menus.insert(name, menu);
            if (e.flags & Popup)
                popups_.insert(name, menu);
            else
                bar->addMenu(menu);
            action = menu->menuAction();
        } else {
            QMenu* parent = menus.value(QString::fromLatin1(e.parent));
            if (caption == QLatin1String("-")) {
                action = parent->addSeparator();
                action->setObjectName(name);
            } else if (isParentEntry(name)) {
                QMenu* menu = parent->addMenu(caption);
                menu->setObjectName(name);
                menus.insert(name, menu);
                action = menu->menuAction();
            } else {
                action = parent->addAction(caption);
                action->setObjectName(name);
                if (e.flags & Checkable) action->setCheckable(true);
                connectCommand(action, name);
            }
        }
        actions_.insert(name, action);
        if (e.shortcut) action->setShortcut(QKeySequence(QString::fromLatin1(e.shortcut)));
        if (e.flags & Checked) action->setChecked(true);
        setEnabledState(action, !(e.flags & Disabled));
        // A command whose screen is not part of the program stands
        // disabled; an entry that runs nothing (a submenu's own action
        // opens its submenu) has nothing to wait for.
        if (e.parent && caption != QLatin1String("-") && !isParentEntry(name))
            setRunnable(action, isRunnable(name));
        if (e.flags & Hidden) action->setVisible(false);
    }
}

void frmPharma::buildToolbar(QWidget* area) {
    tbrPharma = new QToolBar(area);
    tbrPharma->setObjectName(QStringLiteral("tbrPharma"));
    tbrPharma->setMovable(false);
    tbrPharma->setIconSize(QSize(24, 24));
    for (const ToolbarButtonDef& b : ToolbarButtons()) {
        const int index = b.index;
        if (b.separator) {
            tbrPharma->addSeparator()->setObjectName(toolbarButtonName(index));
            continue;
        }
        const QString tip = QString::fromLatin1(b.toolTip);
        QAction* a = tbrPharma->addAction(ToolbarImage(index), tip);
        a->setObjectName(toolbarButtonName(index));
        a->setToolTip(tip);
        QObject::connect(a, &QAction::triggered, this, [this, index] { tbrPharma_ButtonClick(index); });
        if (b.dropDownIn) {
            auto* menu = new QMenu(tbrPharma);
            const char* captions[] = {b.dropDownIn, b.dropDownOut};
            for (int entry = 1; entry <= 2; ++entry) {
                QAction* item = menu->addAction(QString::fromLatin1(captions[entry - 1]));
                item->setObjectName(toolbarButtonName(index) + QStringLiteral(".ButtonMenus(%1)").arg(entry));
                setRunnable(item, isRunnable(QString::fromLatin1(entry == 1 ? b.command : b.commandOut)));
                QObject::connect(item, &QAction::triggered, this,
                                 [this, index, entry] { tbrPharma_ButtonMenuClick(index, entry); });
            }
            a->setMenu(menu);
            if (auto* button = qobject_cast<QToolButton*>(tbrPharma->widgetForAction(a)))
                button->setPopupMode(QToolButton::MenuButtonPopup);
        }
        // A button runs when one of its commands can; a button that runs
        // nothing ("Patient's Drug Profile", "Processess Paid Assessment")
        // stands disabled.
        setEnabledState(a, true);
        auto runnable = [](const char* name) { return name && isRunnable(QString::fromLatin1(name)); };
        setRunnable(a, runnable(b.command) || runnable(b.commandOut));
    }
}

void frmPharma::connectCommand(QAction* action, const QString& name) {
    const std::function<void()> run = command(name);
    if (!run) return;
    if (action->isCheckable()) {
        // The commands set the check marks themselves.
        QObject::connect(action, &QAction::triggered, this, [action, run](bool checked) {
            action->setChecked(!checked);
            run();
        });
        return;
    }
    QObject::connect(action, &QAction::triggered, this, [run] { run(); });
}

std::function<void()> frmPharma::command(const QString& name) {
    const Command* c = findCommand(name);
    if (!c) return {};
    if (c->handler) {
        const auto member = c->handler;
        return [this, member] { (this->*member)(); };
    }
    // A screen that is not part of the program opens nothing.
    if (!isRunnable(*c)) return {};
    return [this, name] { openCommandScreen(name); };
}

void frmPharma::runEntryByKey(const QString& name) {
    if (!isEntryAvailable(name)) return;
    for (const MenuEntryDef* e = findMenuEntry(name); e && e->parent;
         e = findMenuEntry(QString::fromLatin1(e->parent)))
        if (!isEntryEnabled(QString::fromLatin1(e->parent))) return;
    if (const std::function<void()> run = command(name)) run();
}

void frmPharma::openCommandScreen(const QString& entry) {
    const Command* c = findCommand(entry);
    if (!c) return;
    reported(QStringLiteral("frmPharma.%1_Click").arg(entry),
             [c] { ui::openScreen(c->screen, c->properties, c->modeless); });
}

void frmPharma::controlsDestroyed() {
    frmArea = nullptr;
    toolbarRow = nullptr;
    tbrPharma = nullptr;
    fraCategory = nullptr;
    treCategory = nullptr;
    fraList = nullptr;
    flexMSHList = nullptr;
    lblLocation = lblLocationBack = nullptr;
    imgSplitter = fraSplitter = pictSearch = nullptr;
    txtSearch = nullptr;
    sbrPharma = nullptr;
    sbrPanel1 = nullptr;
    sbrPanel2 = nullptr;
    lblIdle = nullptr;
    ind_ = Indicators{};
    nodes_.clear();
    nodeByKey_.clear();
    actions_.clear();
    popups_.clear();
    clickedByPress_ = nullptr;
}

QAction* frmPharma::menuEntry(const QString& name) const {
    return actions_.value(name);
}

QAction* frmPharma::toolbarButton(int index) const {
    if (!tbrPharma) return nullptr;
    const QList<QAction*> buttons = tbrPharma->actions();
    return index >= 1 && index <= buttons.size() ? buttons[index - 1] : nullptr;
}

void frmPharma::enableEntry(const QString& name, bool on) {
    if (QAction* a = menuEntry(name)) setEnabledState(a, on);
}

void frmPharma::enableButton(int index, bool on) {
    if (QAction* a = toolbarButton(index)) setEnabledState(a, on);
}

bool frmPharma::isEntryEnabled(const QString& name) const {
    return enabledState(menuEntry(name));
}

bool frmPharma::isButtonEnabled(int index) const {
    return enabledState(toolbarButton(index));
}

bool frmPharma::isEntryAvailable(const QString& name) const {
    return availableState(menuEntry(name));
}

bool frmPharma::isButtonAvailable(int index) const {
    return availableState(toolbarButton(index));
}

// ---------------------------------------------------------------------------
// Loading, activation, closing

void frmPharma::Form_Load() {
    // The characters, not shown yet; the program draws them itself, their
    // files only name them.
    const QString folder = QCoreApplication::applicationDirPath();
    // They belong to this window: every screen opened from it comes above
    // them.
    Agent1 = new agent::Agent(this, window());
    Agent1->Load(QStringLiteral("merlin"), folder + QStringLiteral("\\merlin.acs"));
    agtPeedy = new agent::Agent(this, window());
    agtPeedy->Load(QStringLiteral("peedy"), folder + QStringLiteral("\\peedy.acs"));
    QObject::connect(Agent1->Characters(QStringLiteral("merlin")), &agent::Character::DblClick, this,
                     [this] { Agent1_DblClick(); });
    QObject::connect(agtPeedy->Characters(QStringLiteral("peedy")), &agent::Character::DblClick, this,
                     [this] { agtPeedy_DblClick(); });
    // The timers run from now on; loading stops those of the options the
    // hospital does not use.
    createTimers();

    rememberedRow_ = 1;
    gRequestBusy = false;
    // Read once: a changed limit applies from the next start of the program.
    idleLimit_ = GetIdleLimit();
    dropDownChoice_.fill(1);
    LoadTreeView();
    frmLogOff::instance().Entered = true;
    // The shift the session starts in is the starting employee's.
    shiftChosenBy_ = gEmployeeCode;
    LoadUserSettings(gEmployeeCode);
    setLocation();
    applyLoadAdjustments();

    // Idleness counts from the moment the session's window is there.
    ui::IdleTracker& idle = ui::IdleTracker::instance();
    idle.install();
    idle.touch();
    TimerAutoLock->start();
}

void frmPharma::applyLoadAdjustments() {
    for (const ControlChange& change : LoadAdjustments(gClientName, gCompanyMarkup, gShowColorAntibiotic,
                                                       gSeparateER, gPharmaPackageRequest)) {
        int button = 0;
        if (change.control.startsWith(QLatin1String("tbrPharma(")))
            button = change.control.mid(10).chopped(1).toInt();
        QAction* a = button ? toolbarButton(button) : menuEntry(change.control);
        if (!a) {
            // The pending indicators and their timers.
            if (ui::Timer* t = timer(change.control); t && change.property == ControlChange::Running) {
                if (change.value.toBool())
                    t->start();
                else
                    t->stop();
            } else if (auto* widget = window()->findChild<QWidget*>(change.control);
                       widget && change.property == ControlChange::Visible) {
                widget->setVisible(change.value.toBool());
            }
            continue;
        }
        switch (change.property) {
            case ControlChange::Visible:
                a->setVisible(change.value.toBool());
                break;
            case ControlChange::Enabled:
                // A command a right gates takes its state with the right.
                if (const RightGate* gate = gateOf(button ? QString() : change.control, button))
                    openCommand(QString::fromLatin1(gate->menuEntry), change.value.toBool());
                else if (button)
                    enableButton(button, change.value.toBool());
                else
                    enableEntry(change.control, change.value.toBool());
                break;
            case ControlChange::Checked:
                a->setChecked(change.value.toBool());
                break;
            case ControlChange::Caption:
                a->setText(change.value.toString());
                break;
            case ControlChange::Running:
                break;
        }
    }
}

qint64 frmPharma::GetIdleLimit() {
    return db::sourced(QStringLiteral("frmPharma.GetIdleLimit"), [] {
        const db::Recordset rs = Db().query(QStringLiteral(
            "SELECT COALESCE(PHCSRIdleTime, 59) AS PHCSRIdleTime FROM Patient_Data.tbHospitalInfo "
            "LIMIT 1"));
        // Without a settings row the limit is the one of an unset setting.
        return rs.eof() ? qint64(59) : qint64(rs.number(QStringLiteral("PHCSRIdleTime")));
    });
}

void frmPharma::setLocation() {
    gLocationID = IsSatellite() ? QStringLiteral("186") : QStringLiteral("20");
    const QString caption = gLocationID == QLatin1String("20") ? QStringLiteral("Pharmacy Main")
                                                               : QStringLiteral("Pharmacy Satelite");
    lblLocation->setText(caption);
    lblLocationBack->setText(caption);
}

void frmPharma::Form_Activate() {
    // The shift dialog shown from the first activation activates this
    // window again when it closes; that is the same activation going on.
    if (activating_) return;
    activating_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{activating_};
    try {
        if (gFirstActivate) {
            window()->repaint();
            frmShift& shift = frmShift::instance();
            shift.Shift = 0;
            ui::ShowModal(shift);
            const QString caption = ShiftCaption(shift.Shift);
            if (!caption.isEmpty()) setCaption(caption);
            shiftChosenBy_ = gEmployeeCode;
            gFirstActivate = false;
            if (!isLoaded()) return;
        }
        // Left by the lock screen's exit: the program ends, whatever else
        // would fail now (the server gone, say), so nothing comes between.
        if (!frmLogOff::instance().Entered) {
            Unload();
            return;
        }
        // The location follows the server at every activation (the shift
        // dialog may have set another for a moment).  A location that cannot
        // be read is told and the rest of the activation goes on.
        try {
            setLocation();
        } catch (const AppError& e) {
            ui::ReportError(e.source().isEmpty() ? e.withSource(QStringLiteral("frmPharma.Form_Activate"))
                                                 : e);
        }
        // A request screen that posted asked for the list again.
        if (gRequestBusy) {
            gRequestBusy = false;
            ClickTreeView();
            if (flexMSHList->isEnabled()) flexMSHList->setFocus();
        }
        sbrPanel1->setText(QStringLiteral(" ") + gEmployeeName);
    } catch (const AppError& e) {
        ui::ReportError(e.source().isEmpty() ? e.withSource(QStringLiteral("frmPharma.Form_Activate")) : e);
    }
    // The discharge notices and the pending requests are asked at every
    // activation, also after a reload that failed (each check reports its
    // own failure and keeps its timer going).
    tmrNotice_Timer();
    tmrPeedyNotice_Timer();
}

bool frmPharma::Form_KeyDown(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Escape:
            Unload();
            return true;
        case Qt::Key_F5:
            runEntryByKey(QStringLiteral("mnuDrugsInquiry"));
            return true;
        default:
            return false;
    }
}

void frmPharma::Form_QueryUnload(bool& cancel, int) {
    if (gSkipExitPrompt) return;
    // No is the default (and Esc answers No): an Enter or an Esc meant for
    // something else never ends the session.
    if (ui::MsgBox(QStringLiteral("Are you sure to close this program?"),
                   ui::vbYesNo + ui::vbInformation + ui::vbDefaultButton2, QStringLiteral("MESSAGE")) != ui::vbYes)
        cancel = true;
}

void frmPharma::Form_Unload(bool&) {
    for (ui::Timer* t : std::as_const(timers_)) t->stop();
    // The characters leave with the window.
    delete Agent1;
    Agent1 = nullptr;
    delete agtPeedy;
    agtPeedy = nullptr;
    // The user (and with it the connection) goes first, then the window's
    // two lists, then the libraries and shared records.
    gUser.reset();
    listRs_.close();
    unitDoseRs_.close();
    gMasterPatient.reset();
    ReleaseSessionObjects();
    EndProgram();
}

// ---------------------------------------------------------------------------
// Rights

const RightGate* frmPharma::gateOf(const QString& entry, int button) {
    for (const RightGate& g : RightGates())
        if ((!entry.isEmpty() && entry == QLatin1String(g.menuEntry)) ||
            (button > 0 && g.toolbarButtons.contains(button)))
            return &g;
    return nullptr;
}

bool frmPharma::holdsRight(const QString& column) const {
    return rights_.value(column, false);
}

void frmPharma::applyRights() {
    for (const RightGate& g : RightGates()) {
        const QString entry = QString::fromLatin1(g.menuEntry);
        const bool on = holdsRight(QString::fromLatin1(g.column)) && commandOpen_.value(entry, true);
        enableEntry(entry, on);
        for (int index : g.toolbarButtons) enableButton(index, on);
    }
}

void frmPharma::openCommand(const QString& entry, bool open) {
    commandOpen_.insert(entry, open);
    applyRights();
}

void frmPharma::LoadUserSettings(const QString& EmployeeID) {
    loadRights(EmployeeID);
}

bool frmPharma::loadRights(const QString& EmployeeID) {
    try {
        db::sourced(QStringLiteral("frmPharma.LoadUserSettings"), [&] {
            QStringList columns;
            for (const RightGate& g : RightGates()) columns << QString::fromLatin1(g.column);
            // The rights row may hold the code in another letter case.
            const db::Recordset rs = Db().query(
                QStringLiteral("SELECT %1 FROM Inventory.tbPharmaUserSettings WHERE %2")
                    .arg(columns.join(QStringLiteral(", ")), db::codeEquals(QStringLiteral("EmployeeID"))),
                {EmployeeID});
            // No row gives no right; a right never filled in is not given.
            rights_.clear();
            for (const QString& column : std::as_const(columns))
                rights_.insert(column, !rs.eof() && !rs.isNull(column) && vb::CBool(rs.field(column)));
        });
    } catch (const AppError& e) {
        ui::ReportError(e);
        return false;
    }
    keepRights();
    return true;
}

void frmPharma::keepRights() {
    // The two rights the patient list's double-click consults go with the
    // menus: a right withheld here never opens its screen from the list.
    gCanProcessRequest = holdsRight(QStringLiteral("canProcessRequest"));
    gCanUnitDose = holdsRight(QStringLiteral("canUnitDose"));
    applyRights();
}

// ---------------------------------------------------------------------------
// Idle lock, log-off, settings

void frmPharma::TimerAutoLock_Timer() {
    frmLogOff& lock = frmLogOff::instance();
    if (lock.isLoaded()) return;
    const ui::IdleTracker& idle = ui::IdleTracker::instance();
    // A tick counter that wrapped round still gives the small difference.
    const quint32 idleMs = quint32(idle.tickCount() - idle.lastInputTick());
    const double idleSeconds = vb::Round(idleMs / 1000.0);
    if (lblIdle) lblIdle->setText(QString::number(qint64(idleSeconds)));
    if (idleSeconds > double(idleLimit_)) {
        showLockScreen();
        afterLockScreen();
    }
}

void frmPharma::showLockScreen() {
    holdSession(true);
    ui::ShowModal(frmLogOff::instance());
    holdSession(false);
}

void frmPharma::holdSession(bool locked) {
    if (!isLoaded()) return;
    // The patient list (and the search box over it) is what a passer-by
    // could read behind the lock screen; the rest names no patient.
    fraList->setVisible(!locked);
    if (agent::Character* merlin = Agent1 ? Agent1->Characters(QStringLiteral("merlin")) : nullptr)
        merlin->setHeld(locked);
    if (agent::Character* peedy = agtPeedy ? agtPeedy->Characters(QStringLiteral("peedy")) : nullptr)
        peedy->setHeld(locked);
    // A screen open over this window when the lock came shows nothing
    // either; after the lock it stands over the characters shown again.
    ui::CoverWindows(locked, window());
    // Nobody works in the session while it is locked: the status bar names
    // nobody (after a log-on, whoever logged on).
    sbrPanel1->setText(locked ? QString() : QStringLiteral(" ") + gEmployeeName);
}

void frmPharma::afterLockScreen() {
    if (!isLoaded()) return;
    // Left by the exit: the program ends now, also when the lock screen came
    // over another window, whose closing would activate this one later.
    if (!frmLogOff::instance().Entered) {
        Unload();
        return;
    }
    // Whoever logged on works with their own rights from now on: the status
    // bar names them at once (a screen open over this window may keep it
    // from being activated for a while), the income summary follows their
    // rights text, the menus their row of rights.
    sbrPanel1->setText(QStringLiteral(" ") + gEmployeeName);
    if (QAction* summary = menuEntry(QStringLiteral("mnuIncomeSummary")))
        summary->setVisible(frmLogOff::instance().Rights.contains(QLatin1Char('S')));
    // Rights that could not be read are none: the previous employee's must
    // not stay with the new one.
    if (!loadRights(gEmployeeCode)) {
        rights_.clear();
        keepRights();
    }
    // What the session posts from now on carries the shift of the employee
    // who works in it: another employee chooses their own; the one who
    // chose the shift goes on in it.
    if (!isLoaded() || vb::Trim(shiftChosenBy_).compare(vb::Trim(gEmployeeCode), Qt::CaseInsensitive) == 0)
        return;
    frmShift& shift = frmShift::instance();
    shift.ChooseForNewEmployee();
    shiftChosenBy_ = gEmployeeCode;
    if (!isLoaded()) return;
    const QString caption = ShiftCaption(shift.Shift);
    if (!caption.isEmpty()) setCaption(caption);
}

void frmPharma::mnuLogOff_Click() {
    frmLogOff& lock = frmLogOff::instance();
    lock.Entered = false;
    showLockScreen();
    afterLockScreen();
}

void frmPharma::mnuOptions_Click() {
    ui::ShowModal(frmOptions::instance());
}

void frmPharma::mnuDiscountType_Click() {
    ui::ShowModal(frmBuildDiscount::instance());
}

void frmPharma::mnuUserSetting_Click() {
    if (!gUser || !gUser->checkusersettings()) return;
    ui::ShowModal(frmUserSetting::instance());
    if (isLoaded()) LoadUserSettings(gEmployeeCode);
}

void frmPharma::mnuChangeShift_Click() {
    frmShift& dialog = frmShift::instance();
    const qint16 before = dialog.Shift;
    ui::ShowModal(dialog);
    const qint16 after = dialog.Shift;
    const QString caption = ShiftCaption(after);
    if (!caption.isEmpty()) setCaption(caption);
    if (after != before) gShiftChanged = true;
    shiftChosenBy_ = gEmployeeCode;
}

void frmPharma::mnuDrugsInquiry_Click() {
    if (!gListDrugs) return;
    try {
        gListDrugs->DrugsOrCsr = true;
        // The chosen item is not used: the list is the inquiry.
        gListDrugs->ShowList(QString(), QVariant(), &gLocationID);
    } catch (const AppError& e) {
        ui::ReportError(e.source().isEmpty() ? e.withSource(QStringLiteral("frmPharma.mnuDrugsInquiry_Click"))
                                             : e);
    }
}

// ---------------------------------------------------------------------------
// The category tree

bool frmPharma::LoadTreeView() {
    StationList stations;
    if (!gUser || !gUser->Connected() || !stations.Connect(Db().connectionString())) {
        ui::MsgBox(
            QStringLiteral("Important component(LoadTreeView.Station) was unable to connect to server.;") +
                QStringLiteral("Please contact EDP personnel for assistance."),
            ui::vbInformation);
        return false;
    }
    QList<StationEntry> list;
    db::Recordset rs =
        db::sourced(QStringLiteral("frmPharma.LoadTreeView"), [&] { return stations.ListStations(); });
    for (; !rs.eof(); rs.moveNext())
        list.append({rs.text(QStringLiteral("StationID")), rs.text(QStringLiteral("Station"))});
    rs.close();

    buildingTree_ = true;
    treCategory->clear();
    nodes_.clear();
    nodeByKey_.clear();
    for (const CategoryNode& n : CategoryNodes(gClientName, gSeparateER, list)) {
        QTreeWidgetItem* parent = n.parentKey.isEmpty() ? nullptr : nodeByKey_.value(n.parentKey);
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(treCategory);
        item->setText(0, n.text);
        item->setData(0, Qt::UserRole, n.key);
        item->setIcon(0, TreeImage(n.image));
        nodes_.append(item);
        nodeByKey_.insert(n.key, item);
        if (n.key == QLatin1String("_0")) item->setExpanded(true);
        if (n.key == QLatin1String("_1")) treCategory->setCurrentItem(item);
    }
    buildingTree_ = false;
    return true;
}

QTreeWidgetItem* frmPharma::node(const QString& key) const {
    return nodeByKey_.value(key);
}

QString frmPharma::selectedParentKey() const {
    const QTreeWidgetItem* n = treCategory ? treCategory->currentItem() : nullptr;
    return n ? keyOf(n->parent()) : QString();
}

void frmPharma::reported(const QString& source, const std::function<void()>& f) {
    try {
        f();
    } catch (const AppError& e) {
        ui::ReportError(e.source().isEmpty() ? e.withSource(source) : e);
    }
}

void frmPharma::treCategory_NodeClick(QTreeWidgetItem* clicked) {
    if (!clicked || !isLoaded()) return;
    // The in-patients' and out-patients' indicators go back to quiet; the
    // next detection finds their requests again if any are left.
    resetRequestIndicators();
    enableEntry(QStringLiteral("mnuProcessAssessment"), false);
    // What the node opens; the employee's rights decide the rest
    // (applyRights).
    const CommandStates s = NodeClickStates(keyOf(clicked), keyOf(clicked->parent()), true, true);
    auto apply = [](const std::optional<bool>& state, const std::function<void(bool)>& set) {
        if (state) set(*state);
    };
    apply(s.pending, [this](bool on) { openCommand(QStringLiteral("mnuPending"), on); });
    apply(s.autoDispense, [this](bool on) { openCommand(QStringLiteral("mnuAutoDispense"), on); });
    apply(s.transcriptionMenu,
          [this](bool on) { enableEntry(QStringLiteral("mnuProcessTranscription"), on); });
    apply(s.transcriptionButton, [this](bool on) { enableButton(14, on); });
    apply(s.assessment, [this](bool on) {
        enableEntry(QStringLiteral("mnuProcessAssessment"), on);
        enableButton(17, on);
    });
    apply(s.revoke, [this](bool on) { enableButton(18, on); });
    reported(QStringLiteral("frmPharma.treCategory_NodeClick"), [this] { ClickTreeView(); });
}

void frmPharma::ClickTreeView() {
    if (!treCategory) return;
    const QTreeWidgetItem* n = treCategory->currentItem();
    // An empty tree (the station component did not connect) has no list.
    if (!n) return;
    ui::Hourglass hourglass;
    const QTreeWidgetItem* parent = n->parent();
    const ListRequest r =
        ReloadRequest(keyOf(n), n->text(0), keyOf(parent), parent ? parent->text(0) : QString());
    const qint16 sort = SortCodeNumber(Sorted());
    // Another node's list starts on its first row (the list refreshed on
    // the same node keeps the row it was on).
    if (r.loader != Loader::Keep) {
        const QString listKey = keyOf(n) + QLatin1Char('|') + keyOf(parent);
        if (listKey != listNodeKey_) {
            rememberedRow_ = 1;
            listNodeKey_ = listKey;
        }
    }
    switch (r.loader) {
        case Loader::Keep:
            break;
        case Loader::Clear:
            ClearGrid();
            break;
        case Loader::List:
            if (!LoadList(r.station, QString(), r.kind, sort, r.patientClass)) ClearGrid();
            break;
        case Loader::UnitDose:
            if (!LoadUnitDoseList(r.station, r.kind, sort)) ClearGrid();
            break;
        case Loader::ListER:
            if (!LoadListER(r.station, QString(), r.kind, sort, r.patientClass)) ClearGrid();
            break;
        case Loader::Assessment:
            loadAssessmentList(r.kind, r.period, QString(), int(r.after));
            break;
        case Loader::Transcription:
            // Nothing to sell: the sale's button waits for a patient.
            if (!LoadListTranscription(sort)) {
                ClearGrid();
                enableButton(14, false);
            }
            break;
    }
}

void frmPharma::loadAssessmentList(qint16 kind, qint16 period, const QString& search, int after) {
    const auto effect = AfterAssessment(after);
    // The assessment command here is "Process Assessment" with button 14.
    auto assessment = [this](bool on) {
        enableEntry(QStringLiteral("mnuProcessAssessment"), on);
        enableButton(14, on);
    };
    if (!LoadListAssessment(kind, period, search)) {
        ClearGrid();
        if (effect == AfterAssessment::Other)
            enableButton(14, false);
        else
            assessment(false);
        return;
    }
    if (effect == AfterAssessment::Paid) {
        assessment(true);
        // An assessment the pharmacy has already dispensed.
        if (flexMSHList->TextMatrix(flexMSHList->Row(), 0) == QLatin1String("*")) assessment(false);
    } else if (effect == AfterAssessment::Unpaid) {
        assessment(false);
    }
}

QVariant frmPharma::Sorted() const {
    const QAction* fifo = menuEntry(QStringLiteral("mnuFIFO"));
    const QAction* sorted = menuEntry(QStringLiteral("mnuSorted"));
    return SortCode(fifo && fifo->isChecked(), sorted && sorted->isChecked());
}

void frmPharma::ClearGrid() {
    if (flexMSHList) ClearWorkQueue(*flexMSHList);
}

void frmPharma::applyColumnWidths(int unit) {
    SetWorkQueueWidths(*flexMSHList, unit);
}

bool frmPharma::showRows(const db::Recordset& rs) {
    return ShowWorkQueue(*flexMSHList, rs, rememberedRow_);
}

namespace {

// A loader's failure goes on under the loader's own name, with the list
// painted again.
template <class F>
bool loading(ui::FlexGrid* list, const QString& source, F&& f) {
    try {
        return f();
    } catch (const AppError& e) {
        if (list) list->setRedraw(true);
        throw e.withSource(source);
    }
}

}  // namespace

// The patients with open requests of the in-patient record: all (kind 2) or
// of one station (kind 1).  True whether or not there were rows.
bool frmPharma::LoadList(const QString& station, const QString& other, qint16 kind, qint16 sortCode,
                         const QString& patientClass) {
    return loading(flexMSHList, QStringLiteral("frmPharma.LoadList"), [&] {
        listRs_.close();
        if (!gPatient) throw AppError(QString(), QStringLiteral("The in-patient record is not available."));
        listRs_ = gPatient->LoadCommunication(station, other, kind, sortCode, patientClass);
        const bool rows = showRows(listRs_);
        openCommand(QStringLiteral("mnuPending"), rows);
        Mark_Stat();
        return true;
    });
}

// The unit-dose patients: all (kind 1) or of one station (kind 2).  The
// sort comes from the View menu itself.  True whether or not there were
// rows.
bool frmPharma::LoadUnitDoseList(const QString& station, qint16 kind, qint16) {
    return loading(flexMSHList, QStringLiteral("frmPharma.LoadUnitDoseList"), [&] {
        unitDoseRs_.close();
        if (!gPatient) throw AppError(QString(), QStringLiteral("The in-patient record is not available."));
        unitDoseRs_ = gPatient->ListUnitDosePatients(station, kind, Sorted());
        const bool rows = showRows(unitDoseRs_);
        openCommand(QStringLiteral("mnuAutoDispense"), rows);
        return true;
    });
}

// The emergency-room patients with open requests.  True whether or not
// there were rows; the list keeps its rows after the result set is let go.
bool frmPharma::LoadListER(const QString& station, const QString& other, qint16 kind, qint16 sortCode,
                           const QString& patientClass) {
    return loading(flexMSHList, QStringLiteral("frmPharma.LoadListER"), [&] {
        db::Recordset rs =
            Db().call(QStringLiteral("Inventory..Pharma_PatientListPending_ER"),
                      {station, other, QString::number(kind), QString::number(sortCode), patientClass});
        const bool rows = showRows(rs);
        openCommand(QStringLiteral("mnuPending"), rows);
        rs.close();
        return true;
    });
}

// The patients whose wards transcribed orders for the pharmacy that wait
// to be sold, by name (the View menu's Sorted) or in the order the orders
// came.  True only when there were rows.
bool frmPharma::LoadListTranscription(qint16 sortCode) {
    return loading(flexMSHList, QStringLiteral("frmPharma.LoadListTranscription"), [&] {
        listRs_.close();
        listRs_ = Db().call(QStringLiteral("Inventory.dbo.Pharma_PatientTranscription"),
                            {QStringLiteral("PH"), sortCode == 2 ? 1 : 2});
        return showRows(listRs_);
    });
}

// The cash lists: paid (kind 1), unpaid or revoked (2), take-home
// medicines (5), refills (6).  True only when there were rows.
bool frmPharma::LoadListAssessment(qint16 kind, qint16 period, const QString& search) {
    ui::Hourglass hourglass;
    return loading(flexMSHList, QStringLiteral("frmPharma.LoadListAssessment"), [&] {
        listRs_.close();
        switch (kind) {
            case 1:
                listRs_ = gCashInfo->LoadPharmaPaidAssessment(period);
                break;
            case 5:
                listRs_ = gCashInfo->LoadPharmaPresctiption(period, 1);
                break;
            case 6:
                listRs_ = gCashInfo->LoadPharmaPresctiption(period, 0);
                break;
            default:
                listRs_ = gCashInfo->LoadPharmaAssessment(period, search);
                break;
        }
        return showRows(listRs_);
    });
}

void frmPharma::Mark_Stat() {
    if (flexMSHList) MarkStatRequests(*flexMSHList);
}

void frmPharma::LoadPatientSearch(const QString& search) {
    const QTreeWidgetItem* n = treCategory ? treCategory->currentItem() : nullptr;
    if (!n) return;
    const ListRequest r = SearchRequest(keyOf(n), n->text(0), keyOf(n->parent()));
    if (r.loader != Loader::Assessment) return;
    reported(QStringLiteral("frmPharma.LoadPatientSearch"), [&] {
        if (!LoadListAssessment(r.kind, r.period, search)) ClearGrid();
        enableEntry(QStringLiteral("mnuProcessAssessment"), false);
        enableButton(14, false);
    });
}

// ---------------------------------------------------------------------------
// Commands

void frmPharma::mnuSorted_Click() {
    QAction* sorted = menuEntry(QStringLiteral("mnuSorted"));
    QAction* fifo = menuEntry(QStringLiteral("mnuFIFO"));
    sorted->setChecked(!sorted->isChecked());
    fifo->setChecked(!sorted->isChecked());
    reported(QStringLiteral("frmPharma.mnuSorted_Click"), [this] { ClickTreeView(); });
}

void frmPharma::mnuFIFO_Click() {
    QAction* sorted = menuEntry(QStringLiteral("mnuSorted"));
    QAction* fifo = menuEntry(QStringLiteral("mnuFIFO"));
    fifo->setChecked(!fifo->isChecked());
    sorted->setChecked(!fifo->isChecked());
    reported(QStringLiteral("frmPharma.mnuFIFO_Click"), [this] { ClickTreeView(); });
}

void frmPharma::mnuRefresh_Click() {
    reported(QStringLiteral("frmPharma.mnuRefresh_Click"), [this] { ClickTreeView(); });
}

void frmPharma::mnuRxOn_Click() {
    rxMark(true);
}

void frmPharma::mnuRxOFF_Click() {
    rxMark(false);
}

void frmPharma::rxMark(bool on) {
    if (!flexMSHList) return;
    const int row = flexMSHList->Row();
    // The heading row names no patient.
    if (row < flexMSHList->FixedRows() || flexMSHList->Cols() < 5) return;
    try {
        db::Command(Db(), on ? QStringLiteral("Inventory.dbo.Pharma_RxOn")
                             : QStringLiteral("Inventory.dbo.Pharma_RxOff"))
            .text(QStringLiteral("@strIdNum"), vb::Trim(flexMSHList->TextMatrix(row, 1)), 10)
            .execute();
        // The room without the mark: the unit-dose lists carry it in column
        // 4; the request lists carry the station's name there, so their room
        // is column 3 without its mark.
        const QString parentKey = selectedParentKey();
        QString room;
        if (parentKey == QLatin1String("_3") || parentKey.startsWith(QLatin1String("_3."))) {
            room = vb::Trim(flexMSHList->TextMatrix(row, 4));
        } else {
            room = vb::Trim(flexMSHList->TextMatrix(row, 3));
            if (room.startsWith(QLatin1String("(RX)-")))
                room = room.mid(5);
            else if (room.startsWith(QLatin1String("(RX)")))
                room = vb::Trim(room.mid(4));
        }
        flexMSHList->setTextMatrix(row, 3, on ? QStringLiteral("(RX)-") + room : room);
    } catch (const AppError&) {
        // The mark stays as it was; nothing is said.
    }
}

void frmPharma::mnuRevokeAssess_Click() {
    if (!flexMSHList) return;
    RevokeAssessment(vb::Trim(flexMSHList->TextMatrix(flexMSHList->Row(), 0)));
}

void frmPharma::RevokeAssessment(const QString& referenceNumber) {
    if (referenceNumber.isEmpty()) return;
    if (ui::MsgBox(QStringLiteral("Are you sure to revoke this request?"),
                   ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2,
                   QStringLiteral("Message")) != ui::vbYes)
        return;
    gCashInfo->Revoke_Assessment(referenceNumber);
    // The revoked assessment leaves the unpaid list at once.
    reported(QStringLiteral("frmPharma.mnuRevokeAssess_Click"), [this] { ClickTreeView(); });
}

void frmPharma::mnuReprintAssess_Click() {
    if (!flexMSHList || !treCategory) return;
    reported(QStringLiteral("frmPharma.mnuReprintAssess_Click"), [this] {
        // The paid lists carry the number in column 7 and the buyer in
        // column 2; the unpaid and revoked ones in columns 0 and 1.
        const bool paid = selectedParentKey().left(4) == QLatin1String("_4.1");
        const QString refNum = vb::Trim(cell(paid ? 7 : 0));
        const QString buyer = cell(paid ? 2 : 1);
        // A reprint that finds no line prints no doctor of an earlier one.
        AssessDoctor.clear();
        QString user;
        db::Recordset rs = Db().call(QStringLiteral("Inventory..Pharma_GetCashReprint"), {refNum});
        if (!rs.eof()) {
            user = rs.text(QStringLiteral("UserID"));
            AssessDoctor = rs.text(QStringLiteral("Doctor"));
            EraseCharge(user, QStringLiteral("CASH"), refNum, false);
            for (; !rs.eof(); rs.moveNext())
                AppendCharge(
                    rs.text(QStringLiteral("UserID")), refNum, rs.text(QStringLiteral("Description")),
                    vb::CDbl(rs.field(QStringLiteral("Quantity"))),
                    vb::CDbl(rs.field(QStringLiteral("Amount"))), QStringLiteral("CASH"),
                    rs.text(QStringLiteral("ItemID")), vb::CDbl(rs.field(QStringLiteral("UnitPrice"))),
                    vb::CDbl(rs.field(QStringLiteral("Discount"))),
                    vb::CDbl(rs.field(QStringLiteral("DiscountType"))), QString(), QString(), QString());
        }
        rs.close();
        PrintAssessSlip(buyer, user, refNum);
    });
}

void frmPharma::PrintAssessSlip(const QString& BuyerName, const QString& InputUserID,
                                const QString& ReferenceNumber) {
    PrintSlip(QStringLiteral("AssessSlip.rpt"), {{QStringLiteral("NAME"), vb::Trim(BuyerName)},
                                                 {QStringLiteral("ADMNUM"), QStringLiteral("CASH")},
                                                 {QStringLiteral("HOSPNUM"), QString()},
                                                 {QStringLiteral("ROOM"), QString()},
                                                 {QStringLiteral("ENCODER"), gEmployeeName},
                                                 {QStringLiteral("ISSUEDBY"), QString()},
                                                 {QStringLiteral("TRANSTYPE"), QString()},
                                                 {QStringLiteral("INPUTUSERID"), InputUserID},
                                                 {QStringLiteral("REFNUM"), ReferenceNumber},
                                                 {QStringLiteral("HOSPITALNAME"), gHospitalName},
                                                 {QStringLiteral("HOSPITALADDRESS"), gHospitalAddress},
                                                 {QStringLiteral("DOCTOR"), AssessDoctor},
                                                 {QStringLiteral("POSITION"), gPosition}});
}

void frmPharma::mnuPrinterSetup_Click() {
    reported(QStringLiteral("frmPharma.mnuPrinterSetup_Click"), [this] { reports::PrinterSetup(window()); });
}

void frmPharma::mnuHelpSearch_Click() {
    if (!pictSearch) return;
    pictSearch->show();
    pictSearch->raise();
    txtSearch->setFocus();
}

void frmPharma::mnuInpatient_Click() {
    jumpToCategory(2);
}

void frmPharma::mnuOutPatient_Click() {
    jumpToCategory(3);
}

void frmPharma::mnuERpatient_Click() {
    // Without the emergency room's own branch the fourth node is another
    // category.
    if (!gSeparateER) return;
    jumpToCategory(4);
}

void frmPharma::jumpToCategory(int position) {
    if (position < 1 || position > nodes_.size()) return;
    QTreeWidgetItem* category = nodes_[position - 1];
    category->setExpanded(true);
    if (category->childCount() > 0) {
        buildingTree_ = true;
        treCategory->setCurrentItem(category->child(0));
        buildingTree_ = false;
    }
    treCategory->setFocus();
    treCategory_NodeClick(category);
}

void frmPharma::tbrPharma_ButtonClick(int index) {
    // A button runs its command only while it stands enabled: a right
    // withheld is withheld from the button too.
    if (!isButtonAvailable(index)) return;
    for (const ToolbarButtonDef& b : ToolbarButtons()) {
        if (b.index != index || b.separator) continue;
        const char* name = b.command;
        const int slot = dropDownSlot(index);
        if (b.dropDownIn && slot >= 0) {
            const quint8 choice = dropDownChoice_.at(size_t(slot));
            name = choice == 1 ? b.command : choice == 2 ? b.commandOut : nullptr;
        }
        if (!name) return;
        if (const std::function<void()> run = command(QString::fromLatin1(name))) run();
        return;
    }
}

void frmPharma::tbrPharma_ButtonMenuClick(int index, int entry) {
    const int slot = dropDownSlot(index);
    if (slot < 0 || (entry != 1 && entry != 2) || !isButtonAvailable(index)) return;
    dropDownChoice_.at(size_t(slot)) = quint8(entry);
    for (const ToolbarButtonDef& b : ToolbarButtons())
        if (b.index == index)
            if (const std::function<void()> run =
                    command(QString::fromLatin1(entry == 1 ? b.command : b.commandOut)))
                run();
}

// ---------------------------------------------------------------------------
// Keys and mouse

bool frmPharma::eventFilter(QObject* watched, QEvent* event) {
    if (!isLoaded()) return false;
    if (watched == frmArea && event->type() == QEvent::Resize) {
        FitControls();
        return false;
    }
    if (watched == imgSplitter) {
        splitterDrag(event);
        return false;
    }
    if (ind_.lblPendingBlue && watched == ind_.lblPendingBlue && event->type() == QEvent::MouseButtonPress) {
        // The caption offers the categories with pending requests.
        if (QMenu* menu = popups_.value(QStringLiteral("mnuCheckPending")))
            menu->popup(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // Only a pulsing indicator answers a click.
        const QList<QPair<QLabel*, void (frmPharma::*)()>> clickable = {
            {ind_.lblPendingBlackIn, &frmPharma::lblPendingBlackIn_Click},
            {ind_.lblPendingBlackOut, &frmPharma::lblPendingBlackOut_Click},
            {ind_.lblPendingBlackER, &frmPharma::lblPendingBlackER_Click},
            {ind_.lblVZRP, &frmPharma::lblVZRP_Click},
        };
        for (const auto& [label, click] : clickable)
            if (label && watched == label) {
                (this->*click)();
                return true;
            }
    }
    if (watched == treCategory && event->type() == QEvent::KeyPress)
        return treCategory_KeyDown(static_cast<QKeyEvent*>(event));
    if (treCategory && watched == treCategory->viewport() && event->type() == QEvent::MouseButtonPress) {
        // A press on the selected node is a click that changes nothing; the
        // click then reloads it.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        QTreeWidgetItem* item = treCategory->itemAt(mouse->position().toPoint());
        clickedByPress_ = item && item == treCategory->currentItem() ? item : nullptr;
        return false;
    }
    if (flexMSHList) {
        if (watched == flexMSHList && event->type() == QEvent::KeyPress)
            return flexMSHList_KeyDown(static_cast<QKeyEvent*>(event));
        if (watched == flexMSHList->viewport() && event->type() == QEvent::MouseButtonPress) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            flexMSHList_MouseDown(mouse, false);
            return mouse->button() == Qt::RightButton;
        }
        if (watched == flexMSHList->horizontalHeader()->viewport() &&
            event->type() == QEvent::MouseButtonPress) {
            flexMSHList_MouseDown(static_cast<QMouseEvent*>(event), true);
            return false;
        }
    }
    if (watched == txtSearch) {
        switch (event->type()) {
            case QEvent::FocusIn:
                QTimer::singleShot(0, txtSearch, [edit = txtSearch] { edit->selectAll(); });
                break;
            case QEvent::FocusOut:
                pictSearch->hide();
                break;
            case QEvent::KeyPress: {
                const int key = static_cast<QKeyEvent*>(event)->key();
                if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                    LoadPatientSearch(txtSearch->text());
                    return true;
                }
                break;
            }
            default:
                break;
        }
    }
    return false;
}

bool frmPharma::treCategory_KeyDown(QKeyEvent* event) {
    // Right opens a closed node first, as in every tree; on an open node or
    // a leaf it goes over to the list.
    QTreeWidgetItem* node = treCategory->currentItem();
    if (event->key() == Qt::Key_Right && node && node->childCount() > 0 && !node->isExpanded()) {
        node->setExpanded(true);
        return true;
    }
    if (event->key() == Qt::Key_Right && flexMSHList->isEnabled()) {
        flexMSHList->setFocus();
        return true;
    }
    return false;
}

bool frmPharma::flexMSHList_KeyDown(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Left:
            if (treCategory->isEnabled()) {
                treCategory->setFocus();
                return true;
            }
            return false;
        case Qt::Key_Delete: {
            // The Rx mark is an admission's: only the lists of admissions
            // (requests and unit dose) switch it.
            const QString parentKey = selectedParentKey();
            if (!parentKey.startsWith(QLatin1String("_1")) && !parentKey.startsWith(QLatin1String("_3")))
                return true;
            if (vb::Trim(flexMSHList->TextMatrix(flexMSHList->Row(), 3)).startsWith(QLatin1String("(RX)")))
                mnuRxOFF_Click();
            else
                mnuRxOn_Click();
            return true;
        }
        case Qt::Key_Return:
        case Qt::Key_Enter:
            flexMSHList_DblClick();
            return true;
        default:
            return false;
    }
}

void frmPharma::flexMSHList_MouseDown(QMouseEvent* event, bool onHeader) {
    try {
        flexMSHList->setRedraw(false);
        if (onHeader) {
            flexMSHList->setRow(0);
        } else {
            const int row = flexMSHList->rowAt(event->position().toPoint().y());
            if (row >= 0) flexMSHList->setRow(row + flexMSHList->FixedRows());
        }
        SetGridFocusColor(*flexMSHList, true);
        flexMSHList->setRedraw(true);
        if (event->button() != Qt::RightButton || flexMSHList->Row() == 0) return;
        QPoint at = event->position().toPoint();
        if (onHeader)
            at = flexMSHList->horizontalHeader()->viewport()->mapTo(flexMSHList, at);
        else
            at = flexMSHList->viewport()->mapTo(flexMSHList, at);
        const QString parentKey = selectedParentKey();
        if (parentKey == QLatin1String("_3") || parentKey.startsWith(QLatin1String("_3."))) {
            const bool marked =
                vb::Trim(flexMSHList->TextMatrix(flexMSHList->Row(), 3)).startsWith(QLatin1String("(RX)"));
            menuEntry(QStringLiteral("mnuRxOn"))->setChecked(marked);
            menuEntry(QStringLiteral("mnuRxOFF"))->setChecked(!marked);
            popUp(popups_.value(QStringLiteral("mnuPopUp")), at);
        } else if (parentKey.startsWith(QLatin1String("_4.1")) ||
                   parentKey.startsWith(QLatin1String("_4.2"))) {
            popUp(popups_.value(QStringLiteral("mnuPopUp2")), at);
        }
    } catch (const AppError&) {
        // Nothing pops up; nothing is said.
        if (flexMSHList) flexMSHList->setRedraw(true);
    }
}

void frmPharma::popUp(QMenu* menu, const QPoint& gridPos) {
    if (!menu) return;
    // The mouse position moved by the list frame's place in the window and
    // 200 twips further down.
    const QPoint inWindow = gridPos + fraList->pos() + QPoint(0, ui::twips(200));
    menu->popup(frmArea->mapToGlobal(inWindow));
}

// ---------------------------------------------------------------------------
// Layout

void frmPharma::FitControls() {
    if (!frmArea) return;
    const int width = frmArea->width();
    const int toolbarHeight = toolbarRow->sizeHint().height();
    const int statusHeight = sbrPharma->sizeHint().height();
    // The toolbar and the status bar keep to the top and the bottom.
    toolbarRow->setGeometry(0, 0, width, toolbarHeight);
    sbrPharma->setGeometry(0, frmArea->height() - statusHeight, width, statusHeight);

    FitInput in;
    in.scaleWidth = width * 15;
    in.scaleHeight = frmArea->height() * 15;
    in.toolbarHeight = toolbarHeight * 15;
    in.statusBarHeight = statusHeight * 15;
    in.categoryWidth = categoryWidth_;
    const QHash<QString, QWidget*> controls = {
        {QStringLiteral("fraCategory"), fraCategory}, {QStringLiteral("treCategory"), treCategory},
        {QStringLiteral("fraList"), fraList},         {QStringLiteral("flexMSHList"), flexMSHList},
        {QStringLiteral("lblLocation"), lblLocation}, {QStringLiteral("lblLocationBack"), lblLocationBack},
        {QStringLiteral("imgSplitter"), imgSplitter},
    };
    for (const Placement& p : mainwindow::FitControls(in)) {
        QWidget* control = controls.value(p.control);
        const bool grid = control == flexMSHList;
        if (grid) flexMSHList->setRedraw(false);
        ui::placeTwips(control, p.rect.x(), p.rect.y(), p.rect.width(), p.rect.height());
        if (grid) flexMSHList->setRedraw(true);
    }
    // The search box sits under the list, at its right.
    const QSize box(ui::twips(3600), ui::twips(420));
    pictSearch->setGeometry(qMax(0, fraList->width() - box.width() - ui::twips(70)),
                            qMax(0, fraList->height() - ui::twips(1190)), box.width(), box.height());
}

void frmPharma::SizeControls(int barLeftTwips) {
    SizeInput in;
    in.barLeft = barLeftTwips;
    in.barWidth = fraSplitter->width() * 15;
    in.windowWidth = window()->width() * 15;
    in.scaleWidth = frmArea->width() * 15;
    auto twipsOf = [](const QWidget* w) {
        const QRect g = w->geometry();
        return QRect(g.x() * 15, g.y() * 15, g.width() * 15, g.height() * 15);
    };
    in.category = twipsOf(fraCategory);
    in.list = twipsOf(fraList);
    const SizeResult r = mainwindow::SizeControls(in);
    const QHash<QString, QWidget*> controls = {
        {QStringLiteral("fraCategory"), fraCategory},
        {QStringLiteral("treCategory"), treCategory},
        {QStringLiteral("fraList"), fraList},
        {QStringLiteral("flexMSHList"), flexMSHList},
    };
    for (const Placement& p : r.placements) {
        QWidget* control = controls.value(p.control);
        const bool grid = control == flexMSHList;
        if (grid) flexMSHList->setRedraw(false);
        ui::placeTwips(control, p.rect.x(), p.rect.y(), p.rect.width(), p.rect.height());
        if (control == fraCategory) categoryWidth_ = p.rect.width();
        if (grid) {
            applyColumnWidths(*r.columnUnit);
            flexMSHList->setRedraw(true);
        }
    }
    if (r.splitterLeft) imgSplitter->move(ui::twips(*r.splitterLeft), imgSplitter->y());
}

void frmPharma::splitterDrag(QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            fraSplitter->setGeometry(imgSplitter->geometry());
            fraSplitter->show();
            fraSplitter->raise();
            dragging_ = true;
            break;
        case QEvent::MouseMove:
            if (dragging_) {
                const int x = int(static_cast<QMouseEvent*>(event)->position().x()) * 15;
                fraSplitter->move(ui::twips(x - 25 + 10 + categoryWidth_), fraSplitter->y());
            }
            break;
        case QEvent::MouseButtonRelease:
            if (dragging_) {
                dragging_ = false;
                SizeControls(fraSplitter->x() * 15);
                fraSplitter->hide();
            }
            break;
        default:
            break;
    }
}
