#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>
#include <array>
#include <functional>

#include "mainwindow/DischargeAnnouncement.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Form.h"
#include "platform/ui/Timer.h"

class QAction;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QStatusBar;
class QToolBar;
class QTreeWidget;
class QToolButton;
class QTreeWidgetItem;

namespace agent {
class Agent;
}
namespace mainwindow {
struct RightGate;
}
namespace ui {
class FlexGrid;
}

// The main window: the category tree of work queues and the patient list,
// the menus, toolbar and pop-up menus, the user's rights on them, the
// shift in the caption, the request dispatch, the indicators and
// announcement characters of pending work, and the idle lock.  Unlike the
// other windows it is created anew by the start-up (mdlMain::Main) and is
// the program's only modeless window; the program ends when it unloads.
//
// What the window decides without a widget lives beside it: the tree's
// nodes, the command states of a node and the list it loads
// (CategoryTree.h), the menus, toolbar, client adjustments and rights
// (PharmaMenus.h), what each command runs (PharmaCommands.h), the rules of
// the indicators and the dispatch (PendingWork.h) and the layout
// (PharmaLayout.h).  The procedures of the request dispatch are in
// frmPharmaDispatch.cpp, those of the pending-work indicators and the
// characters in frmPharmaPending.cpp.
class frmPharma : public ui::Form {
public:
    frmPharma();
    ~frmPharma() override;
    QString formName() const override { return QStringLiteral("frmPharma"); }

    // The caption for a shift: "Pharmacy Dispensing (First Shift) v.1.0.0"
    // and so on for 1 to 4 (the fourth carries the client word for every
    // client); an empty text for any other value.
    static QString ShiftCaption(int shift);

    // ---- The category tree and the patient list.

    // Builds the tree from the station list; false (after telling the user)
    // when the station component could not connect, leaving the tree empty.
    bool LoadTreeView();
    // A click on a node (also run by the category jumps with a node of
    // their own): sets the commands by the node and reloads the list.
    void treCategory_NodeClick(QTreeWidgetItem* node);
    // Reloads the list of the selected node.
    void ClickTreeView();
    // The loaders; each answers whether it loaded (see their notes in the
    // .cpp).  A failure passes on with the source "frmPharma.<loader>".
    bool LoadList(const QString& station, const QString& other, qint16 kind, qint16 sortCode,
                  const QString& patientClass);
    bool LoadUnitDoseList(const QString& station, qint16 kind, qint16 sortCode);
    bool LoadListER(const QString& station, const QString& other, qint16 kind, qint16 sortCode,
                    const QString& patientClass);
    bool LoadListAssessment(qint16 kind, qint16 period, const QString& search);
    bool LoadListTranscription(qint16 sortCode);
    // The list's empty layout.
    void ClearGrid();
    // The sort code of the View menu's marks (empty, 1 or 2).
    QVariant Sorted() const;
    // STAT requests in bold red on a light background.
    void Mark_Stat();
    // The search box's search (unpaid assessments only).
    void LoadPatientSearch(const QString& search);
    // A double-click or Enter on the patient list: the screen for the row.
    void flexMSHList_DblClick();

    // The tree's node with a key, nullptr when it has none.
    QTreeWidgetItem* node(const QString& key) const;
    // The row the list returns to after a reload.
    int rememberedRow() const { return rememberedRow_; }

    // ---- The request dispatch.  Each works on the list's current row and
    // opens its screen (by name, ui/Screens.h) only when that screen is
    // part of the program.

    // Post Prescriptions > Process Pending Requests (Ctrl+P, toolbar 1):
    // the request screen of an admission (unless its bill is closed) or of
    // an out-patient visit.
    void mnuPending_Click();
    // Automatic dispensing (the unit-dose lists' double-click): refused for
    // a patient on a cash basis, with a discharge notice or already cleared.
    void mnuAutoDispense_Click();
    // The transcription sale (the cash lists' double-click, toolbar 14).
    void mnuProcessTranscription_Click();
    // The take-home prescription screen of the in-patient and out-patient
    // take-home lists.
    void OpenRequestIP();
    void OpenRequestOP();

    // ---- Commands.

    // View > Sorted, FIFO, Refresh.
    void mnuSorted_Click();
    void mnuFIFO_Click();
    void mnuRefresh_Click();
    // Others > Drugs Inquiry (F5, toolbar 11): the drug list at the
    // pharmacy's location.
    void mnuDrugsInquiry_Click();
    // Options > Printer Setup: the print dialog; the printer chosen there
    // prints the program's slips and reports from then on.
    void mnuPrinterSetup_Click();
    // Options > Changes Shift.
    void mnuChangeShift_Click();
    // Options > Log-Off (Ctrl+O): the lock screen; afterwards "Income Report
    // Summary" is shown only to an employee whose rights text holds "S",
    // and the employee who logged on works with their own rights and, when
    // another took the session over, in the shift they choose.
    void mnuLogOff_Click();
    // Options > Options, Build Discount Percentage, User Settings.
    void mnuOptions_Click();
    void mnuDiscountType_Click();
    // Only for a user who may (gUser's checkusersettings); the user's rights
    // are read again afterwards.
    void mnuUserSetting_Click();
    // Pop-ups of the patient list: the Rx mark of the row's patient on and
    // off, the revoke of the row's assessment, the search box.
    void mnuRxOn_Click();
    void mnuRxOFF_Click();
    void mnuRevokeAssess_Click();
    void mnuHelpSearch_Click();
    // The reprint of the current row's cash assessment: its lines staged
    // for the slip, then the assessment slip printed.
    void mnuReprintAssess_Click();
    // Pop-up "Check Pending": the first list of a category (E.R. Patient
    // only while the emergency room has its own branch).
    void mnuInpatient_Click();
    void mnuOutPatient_Click();
    void mnuERpatient_Click();
    // ---- The small screens of the work queues (frmPharmaWorkQueues.cpp).

    // Others > Confirm Return Meds by station, also the returned-medicine
    // button: the credit memos of the medicines the stations sent back.
    void mnuConfirmMeds_Click();
    // A double-click on Merlin: the discharge notices, then the clearance of
    // the patient chosen there, with the discharge announcement paused
    // meanwhile; Merlin's check runs at once afterwards.
    void OpenDischargeNotice();
    // A click on the pulsing package-request indicator: the package requests.
    void openPackageRequests();
    // The discharge announcement as the discharge screens pause and resume
    // it; the announcer installs its hands here and its timers read
    // paused().
    mainwindow::DischargeAnnouncement& dischargeAnnouncement() { return dischargeAnnouncement_; }

    // The reports the Reports menu opens directly (PharmaReportCommands.cpp).
    void mnuAdmissionList_Click();
    void mnuUnitDoseList_Click();
    void mnuPHICList_Click();
    // The toolbar: a button by its index from 1, and an entry (1 in-patient,
    // 2 out-patient) of a drop-down button, which the button remembers.
    // Neither runs anything while the button stands disabled.
    void tbrPharma_ButtonClick(int index);
    void tbrPharma_ButtonMenuClick(int index, int entry);
    // The doctor of the assessment reprinted last (empty before the first).
    QString AssessDoctor;

    // ---- Pending work: the checks the timers make (department "PH").  A
    // failure passes on with the source "frmPharma.<check>".

    // Open requests of in-patients / out-patients (each also refreshes its
    // count badge) / of the emergency room (false without a query unless
    // the emergency room has its own branch).
    bool CheckPendingRequest(const QString& Department);
    bool CheckPendingRequest2(const QString& Department);
    bool CheckPendingRequest3(const QString& Department);
    // Package requests of the day ("MM/dd/yyyy"); false without a query
    // unless the hospital uses the package system.
    bool CheckVZRP_Request(const QString& TransDate);
    // The count badges: true when a count came back.
    bool CheckPendingRequestCount(const QString& Department);
    bool CheckPendingRequestCountOut(const QString& Department);
    // Whether the admission has a discharge notice not yet cleared.
    bool WarningNotice(const QString& IDNum);

    // The timers' ticks.  Every tick may run at any time, also while a
    // modal window is open; a failing check is shown in the status bar
    // (sbrPharma(2)) until a check succeeds, and the checks that stop their
    // timer start it again in every case.  Merlin's check waits while the
    // discharge screens hold the announcement.
    void timerDetect_Timer();
    void TimerOut_Timer();
    void TimerER_Timer();
    void tmrDetectVZRP_Timer();
    void TimerColor_Timer();
    void Timer1_Timer();
    void Timer2_Timer();
    void tmrPeedyNotice_Timer();
    void tmrNotice_Timer();
    // The announcements (tmrPeedy and tmrMerlin repeat them).
    void AnnouncePending();
    void AnnounceDischargeNotice();
    // The characters' double-clicks: Peedy opens the category with pending
    // requests, Merlin the discharge notices.
    void agtPeedy_DblClick();
    void Agent1_DblClick();
    // The clicks on the pulsing indicators and on the returned-medicine
    // button.
    void lblPendingBlackIn_Click();
    void lblPendingBlackOut_Click();
    void lblPendingBlackER_Click();
    void lblVZRP_Click();
    void cmdCommunication_Click();

    // A timer of the window by its name ("timerDetect", "tmrMerlin", ...),
    // nullptr for another name.
    ui::Timer* timer(const QString& name) const;
    // The agent controls: Agent1 holds "merlin", agtPeedy "peedy" (while
    // the window is loaded).
    agent::Agent* Agent1 = nullptr;
    agent::Agent* agtPeedy = nullptr;

    // Reads the employee's row of rights and enables or disables the menu
    // entries and toolbar buttons that each right gates, and keeps the two
    // rights the patient list consults (gCanProcessRequest, gCanUnitDose).
    // No row gives no right, and a right never filled in is not given.  A
    // database failure is reported and changes nothing.
    void LoadUserSettings(const QString& EmployeeID);

    // ---- Layout.

    // Lays the panes out for the window's size (the window's resize runs it).
    void FitControls();
    // Lays the panes out after a splitter drag ended with the bar at
    // `barLeftTwips`.
    void SizeControls(int barLeftTwips);

    // The idle lock, every 1000 ms while the window is loaded: when nobody
    // has given the program any input for longer than the idle limit, the
    // lock screen comes over whatever is open.  Nothing happens while a lock
    // screen is shown.
    void TimerAutoLock_Timer();
    // Whole seconds of idleness after which the session locks (hospital
    // settings; read when the window loads).
    qint64 idleLimit() const { return idleLimit_; }
    ui::Timer* TimerAutoLock = nullptr;

    // A menu entry by objectName (a submenu by its menu action), nullptr
    // when the window has none.
    QAction* menuEntry(const QString& name) const;
    // A toolbar button by its index from 1, separators counted.
    QAction* toolbarButton(int index) const;
    // The enabled state the window gave an entry or a button (by the
    // rights, the tree's node, loading), also while it keeps the entry
    // hidden (a hidden action reads as disabled).  An entry takes that
    // state only when its command can run (PharmaCommands.h); otherwise it
    // stands disabled: isEntryAvailable tells what the user can use.
    bool isEntryEnabled(const QString& name) const;
    bool isButtonEnabled(int index) const;
    bool isEntryAvailable(const QString& name) const;
    bool isButtonAvailable(int index) const;

protected:
    void createControls(QWidget* window) override;
    void controlsDestroyed() override;
    void Form_Load() override;
    void Form_Activate() override;
    bool Form_KeyDown(QKeyEvent* event) override;
    void Form_QueryUnload(bool& cancel, int unloadMode) override;
    void Form_Unload(bool& cancel) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus(QMenuBar* bar);
    void buildToolbar(QWidget* area);
    // The strip of pending work, on `parent` at the right of the toolbar.
    QWidget* buildIndicators(QWidget* parent);
    // The width the strip takes with everything the timers may show in it
    // (the return-medicines button, the package picture, two-figure
    // counts), so that the toolbar keeps one size while work comes and goes.
    int widestIndicators() const;
    void createTimers();
    void connectCommand(QAction* action, const QString& name);
    std::function<void()> command(const QString& name);
    // A key that stands for a menu entry runs its command only when the
    // user could choose the entry: it stands available (the rights, the
    // tree's node and loading leave it enabled, its screen is there) under
    // menus that stand enabled.  A right removed is removed from the key.
    void runEntryByKey(const QString& name);
    // Opens a screen of the command table by name.
    void openCommandScreen(const QString& entry);
    void setLocation();
    static qint64 GetIdleLimit();
    void applyLoadAdjustments();
    // After the lock screen closed: a log-on there handed the session over,
    // with the rights of the employee who logged on and, for another
    // employee than the one who chose the shift, the shift they choose.
    void afterLockScreen();
    // Shows the lock screen modally; while it is up nothing of a patient
    // can be read in this window, the characters stay out of sight and the
    // status bar names nobody.
    void showLockScreen();
    void holdSession(bool locked);
    // ---- The employee's rights: the one place that sets the state of every
    // command a right gates.  Every way to such a command (its menu entry,
    // key, toolbar button, the list's double-click, the tree's node, the
    // announcer and the pending strip, which lead to the node) reads the
    // state set here, and it is set again whenever the rights change (the
    // log-on, a log-on at the lock screen, User Settings closed).

    // LoadUserSettings; false when the rights could not be read.
    bool loadRights(const QString& EmployeeID);
    // The rights read last go to the two kept rights and to the commands.
    void keepRights();
    bool holdsRight(const QString& column) const;
    // Each gated menu entry with its toolbar buttons: enabled when the
    // employee holds its right and the tree's node and its list leave the
    // command open.
    void applyRights();
    // What the node, its list or loading leave open of a gated command (by
    // its menu entry), whatever the rights.
    void openCommand(const QString& entry, bool open);
    // The right that gates a menu entry or a toolbar button; nullptr for
    // none.
    static const mainwindow::RightGate* gateOf(const QString& entry, int button);
    // Enables a menu entry unless its screen is not there yet.
    void enableEntry(const QString& name, bool on);
    void enableButton(int index, bool on);
    // Runs a tree or list handler, reporting its failure.
    void reported(const QString& source, const std::function<void()>& f);
    // The reload's and the search's effects of a cash or take-home list.
    void loadAssessmentList(qint16 kind, qint16 period, const QString& search, int after);
    // The common end of the loaders: bind or disable, return to the
    // remembered row, paint the current cell.
    bool showRows(const db::Recordset& rs);
    // The selected node's key and its parent's key ("" when none).
    QString selectedParentKey() const;
    void rxMark(bool on);
    void RevokeAssessment(const QString& referenceNumber);
    void PrintAssessSlip(const QString& BuyerName, const QString& InputUserID,
                         const QString& ReferenceNumber);
    // The list's current row, column `col`, as it stands.
    QString cell(int col) const;
    // A request screen opened with the list-reload flag set before, and
    // set after from the screen's CancelledForm.
    void openRequestScreen(const QString& screen, const QVariantMap& properties);
    // The take-home screen for the list's patient: his take-home medicines,
    // or (homeMedicines false) his refills.
    void openTakeHome(const QString& source, bool homeMedicines = true);
    void openRefills();
    // The in-patient and out-patient indicators back to quiet (a node click).
    void resetRequestIndicators();
    // One detection kind's indicator: pending or quiet.
    void showPending(QLabel* pending, QLabel* quiet, bool on);
    void detectKind(const QString& detectTimer, const QString& blinkTimer, QLabel* pending, QLabel* quiet,
                    QWidget* alsoShown, const std::function<bool()>& check);
    // Runs a tick's checks; a failure is shown in the status bar (one that
    // cut the start-up short, in a box).
    void tick(const QString& source, const std::function<void()>& f);
    // Runs a procedure whose rows tell whether something waits.
    bool anyRow(const QString& source, const QString& procedure, const QVariantList& values);
    void jumpToCategory(int position);
    void flexMSHList_MouseDown(QMouseEvent* event, bool onHeader);
    bool flexMSHList_KeyDown(QKeyEvent* event);
    bool treCategory_KeyDown(QKeyEvent* event);
    void popUp(QMenu* menu, const QPoint& gridPos);
    void splitterDrag(QEvent* event);
    void applyColumnWidths(int unit);

    bool activating_ = false;
    // The first activation is asking for the session's first shift.
    bool askingFirstShift_ = false;
    // The employee who chose the shift the session works in.
    QString shiftChosenBy_;
    bool buildingTree_ = false;
    qint64 idleLimit_ = 59;
    int rememberedRow_ = 1;
    // The node whose list the list shows (its key and its parent's).
    QString listNodeKey_;
    // The remembered choice of the drop-down buttons 4, 7, 8 and 10.
    std::array<quint8, 4> dropDownChoice_{1, 1, 1, 1};
    int categoryWidth_ = 4755;  // twips: the split position
    db::Recordset listRs_;      // the list result set
    db::Recordset unitDoseRs_;  // the unit-dose result set
    QTreeWidgetItem* clickedByPress_ = nullptr;

    // Controls while loaded.
    QWidget* frmArea = nullptr;
    // The toolbar's row: the buttons, and the strip of pending work at the
    // right, which the buttons' overflow never hides.
    QWidget* toolbarRow = nullptr;
    QToolBar* tbrPharma = nullptr;
    QGroupBox* fraCategory = nullptr;
    QTreeWidget* treCategory = nullptr;
    QGroupBox* fraList = nullptr;
    ui::FlexGrid* flexMSHList = nullptr;
    QLabel* lblLocation = nullptr;
    QLabel* lblLocationBack = nullptr;
    QFrame* imgSplitter = nullptr;
    QFrame* fraSplitter = nullptr;
    QFrame* pictSearch = nullptr;
    QLineEdit* txtSearch = nullptr;
    QStatusBar* sbrPharma = nullptr;
    QLabel* sbrPanel1 = nullptr;
    QLabel* sbrPanel2 = nullptr;  // a failing check of a timer
    QLabel* lblIdle = nullptr;
    // The indicator strip of pending work.
    struct Indicators {
        QLabel* lblPendingBlue = nullptr;  // "Pending Request :"
        QLabel* lblPendingRed = nullptr;   // the pulse's colour source, never shown
        QLabel* lblPendingBlueIn = nullptr;
        QLabel* lblPendingBlackIn = nullptr;
        QWidget* Picture4 = nullptr;
        QLabel* lblCountInReq = nullptr;
        QLabel* lblPendingBlueOut = nullptr;
        QLabel* lblPendingBlackOut = nullptr;
        QWidget* Picture5 = nullptr;
        QLabel* lblCountOutReq = nullptr;
        QWidget* Picture3 = nullptr;
        QLabel* lblPendingBlueER = nullptr;
        QLabel* lblPendingBlackER = nullptr;
        QLabel* picVZRP = nullptr;
        QLabel* lblVZRPBlue = nullptr;
        QLabel* lblVZRP = nullptr;
        QToolButton* cmdCommunication = nullptr;
    } ind_;
    int pulseStep_ = 0;  // the returned-medicine button's pulse
    // The checks failing now (each in the error log once until it works
    // again), and the one whose failure the status bar shows.
    QSet<QString> failingChecks_;
    QString shownFailure_;
    QHash<QString, ui::Timer*> timers_;
    QList<QTreeWidgetItem*> nodes_;  // in the order they were added
    QHash<QString, QTreeWidgetItem*> nodeByKey_;
    QHash<QString, QAction*> actions_;
    // The current employee's rights by their column (none until read).
    QHash<QString, bool> rights_;
    // What the node and its list leave open of the commands the rights gate,
    // by menu entry (open unless set).
    QHash<QString, bool> commandOpen_;
    QHash<QString, QMenu*> popups_;
    bool dragging_ = false;
    mainwindow::DischargeAnnouncement dischargeAnnouncement_;
};
