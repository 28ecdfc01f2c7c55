#include "core/mdlMainStartup.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QProgressBar>
#include <optional>

#include "core/clsShift.h"
#include "core/frmSplash.h"
#include "core/mdlMain.h"
#include "core/mdlMainSettings.h"
#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"
#include "platform/db/ServerWait.h"
#include "platform/libraries/CashDay.h"
#include "platform/libraries/CashReceipt.h"
#include "platform/libraries/CashSeries.h"
#include "platform/libraries/CompanyAccount.h"
#include "platform/libraries/CompanyPicker.h"
#include "platform/libraries/DispenserLookup.h"
#include "platform/libraries/DispenserPicker.h"
#include "platform/libraries/DosageLookup.h"
#include "platform/libraries/DosagePicker.h"
#include "platform/libraries/DrugCatalog.h"
#include "platform/libraries/DrugPicker.h"
#include "platform/libraries/FileSystemObject.h"
#include "platform/libraries/HospitalNumberFormat.h"
#include "platform/libraries/InPatientNumberFormat.h"
#include "platform/libraries/InPatientRecord.h"
#include "platform/libraries/IssuedStock.h"
#include "platform/libraries/ItemCodeFormat.h"
#include "platform/libraries/OutPatientNumberFormat.h"
#include "platform/libraries/OutPatientRecord.h"
#include "platform/libraries/PharmacyOptions.h"
#include "platform/libraries/PhysicianLookup.h"
#include "platform/libraries/PhysicianPicker.h"
#include "platform/libraries/SessionUser.h"
#include "platform/reports/Printing.h"
#include "platform/ui/Form.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/SingleInstance.h"

namespace mdlMain {

// ---- The library objects of the session.
std::unique_ptr<FileSystemObject> gFSO;
std::unique_ptr<InPatientRecord> gPatient;
std::unique_ptr<DrugCatalog> gDrug;
std::unique_ptr<DrugPicker> gListDrugs;
std::unique_ptr<DosageLookup> gDosage;
std::unique_ptr<DosagePicker> gDosageList;
std::unique_ptr<CompanyPicker> gCompanyList;
std::unique_ptr<PhysicianLookup> gDoctor;
std::unique_ptr<PhysicianPicker> gDoctorList;
std::unique_ptr<OutPatientRecord> gOPDPatient;
std::unique_ptr<IssuedStock> gIssuedMeds;
std::unique_ptr<DispenserLookup> gDispensers;
std::unique_ptr<DispenserPicker> gDispenserList;
std::unique_ptr<CashDay> gCashDate;
std::unique_ptr<CashReceipt> gCashInvoice;
std::unique_ptr<CashSeries> gCashNumbers;

AutoNew<InPatientNumberFormat> gInPatientNumberFormat;
AutoNew<OutPatientNumberFormat> gOutPatientNumberFormat;
AutoNew<ItemCodeFormat> gItemCodeFormat;
AutoNew<HospitalNumberFormat> gHospitalNumberFormat;
AutoNew<CompanyAccount> gCompanyAccount;
AutoNew<PharmacyOptions> gOptions;

namespace {

MainWindowFactory& mainWindowFactory() {
    static MainWindowFactory f;
    return f;
}

std::function<void()>& logOnPreparation() {
    static std::function<void()> prepare;
    return prepare;
}

std::function<void()>& endProgramHandler() {
    static std::function<void()> h;
    return h;
}

QString& instanceKey() {
    static QString key = QStringLiteral("pharmacy-dispensing");
    return key;
}

// Held for the whole run: a second start on the workstation finds it taken.
std::unique_ptr<ui::SingleInstance>& instanceLock() {
    static std::unique_ptr<ui::SingleInstance> lock;
    return lock;
}

// The program's folder: where its REPORTS folder stands.  An installation
// that keeps the reports elsewhere (a build tree) names the folder in
// PHARMACY_REPORTS_DIR.
QString reportFolder() {
    const QString configured = qEnvironmentVariable("PHARMACY_REPORTS_DIR");
    if (!configured.isEmpty()) return configured;
    return QCoreApplication::applicationDirPath() + QStringLiteral("/REPORTS");
}

// From the password check to the main window the pharmacist waits at the
// splash, which nothing else waits behind: each statement of the start-up
// is a step of the log-on (Connection::OpeningStatements: waited for at most
// the log-on's time, a server that stops answering told as at its other
// steps, and every statement after it failing at once), the splash's status
// bar says that it waits, and Esc ends the wait in progress at once, and the
// start-up with it.
class StartUpWaits : public QObject {
public:
    explicit StartUpWaits(db::Connection& c) : opening_(c) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~StartUpWaits() override { QCoreApplication::instance()->removeEventFilter(this); }
    // Whether Esc ended a wait.
    bool ended() const { return ended_; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape)
            return false;
        // Only a wait in progress is ended; an Esc between them (a box the
        // start-up shows) is the window's own.
        db::ServerWait::endWaits();
        if (!db::ServerWait::waitsEnded()) return false;
        ended_ = true;
        return true;
    }

private:
    db::Connection::OpeningStatements opening_;
    db::ServerWait::InputAllowed keys_;
    bool ended_ = false;
};

// Whether the last start-up got as far as showing the main window.
bool& startedUp() {
    static bool started = false;
    return started;
}

// One connect step: when the library connected, the splash bar moves on.
bool stepDone(bool connected) {
    if (!connected) return false;
    if (QProgressBar* pb = frmSplash::instance().pb()) {
        pb->setValue(pb->value() + 1);
        pb->repaint();
    }
    return true;
}

}  // namespace

void setMainWindowFactory(MainWindowFactory factory) {
    mainWindowFactory() = std::move(factory);
}

void setLogOnPreparation(std::function<void()> prepare) {
    logOnPreparation() = std::move(prepare);
}

void setSingleInstanceKey(const QString& key) {
    instanceLock().reset();
    instanceKey() = key;
}

void setEndProgramHandler(std::function<void()> handler) {
    endProgramHandler() = std::move(handler);
}

void EndProgram() {
    if (endProgramHandler()) endProgramHandler()();
}

bool InitComponents() {
    QString cs = Db().connectionString();
    // The fixed order of the family's connections; the first that fails
    // ends the chain.
    const bool connected = stepDone(gPatient->InitConnect(cs)) &&             //  1
                           stepDone(gDrug->InitConnect(cs)) &&                //  2
                           stepDone(gInPatientNumberFormat->Connect(cs)) &&   //  3
                           stepDone(gDosage->InitConnection(cs)) &&           //  4
                           stepDone(gListDrugs->InitConnection(cs)) &&        //  5
                           stepDone(gDosageList->InitConnection(cs)) &&       //  6
                           stepDone(gCompanyAccount->Connect(cs)) &&          //  7
                           stepDone(gCompanyList->InitConnection(cs)) &&      //  8
                           stepDone(gDoctor->InitConnection(cs)) &&           //  9
                           stepDone(gDoctorList->InitConnection(cs)) &&       // 10
                           stepDone(gOPDPatient->InitConnection(cs)) &&       // 11
                           stepDone(gHospitalNumberFormat->Connect(cs)) &&    // 12
                           stepDone(gIssuedMeds->InitConnection(cs)) &&       // 13
                           stepDone(gItemCodeFormat->Connect(cs)) &&          // 14
                           stepDone(gOptions->Connect(cs)) &&                 // 15
                           stepDone(gOutPatientNumberFormat->Connect(cs)) &&  // 16
                           stepDone(gDispensers->InitConnection(cs)) &&       // 17
                           stepDone(gDispenserList->InitConnection(cs)) &&    // 18
                           stepDone(gCashDate->InitConnection(cs)) &&         // 19
                           stepDone(gCashInvoice->InitConnection(cs)) &&      // 20
                           stepDone(gCashNumbers->InitConnection(cs));        // 21
    // The options are read whatever became of the chain.
    gOptions->Load();
    gRefreshRate = gOptions->RefreshRate();
    gSCDiscount = gOptions->SCDiscount();
    return connected;
}

void Main() {
    startedUp() = false;
    // The objects of the session, in the family's order.  The dispenser
    // look-up the family first puts where the picker goes is replaced by the
    // picker before anything uses it, so only the picker is kept.
    gUser = std::make_unique<SessionUser>();
    gFSO = std::make_unique<FileSystemObject>();
    gDrug = std::make_unique<DrugCatalog>();
    gCompanyList = std::make_unique<CompanyPicker>();
    gIssuedMeds = std::make_unique<IssuedStock>();
    gDosage = std::make_unique<DosageLookup>();
    gDosageList = std::make_unique<DosagePicker>();
    gDoctor = std::make_unique<PhysicianLookup>();
    gDoctorList = std::make_unique<PhysicianPicker>();
    gDispensers = std::make_unique<DispenserLookup>();
    gCashDate = std::make_unique<CashDay>();
    gCashInvoice = std::make_unique<CashReceipt>();
    gCashNumbers = std::make_unique<CashSeries>();
    gOPDPatient = std::make_unique<OutPatientRecord>();
    gPatient = std::make_unique<InPatientRecord>();
    gDispenserList = std::make_unique<DispenserPicker>();

    // One program per workstation.
    if (!instanceLock()) instanceLock() = std::make_unique<ui::SingleInstance>(instanceKey());
    if (!instanceLock()->tryAcquire()) {
        ui::MsgBox(QStringLiteral("Pharmacy Dispensing Program Already Loaded...."), ui::vbInformation,
                   QStringLiteral("MESSAGE"));
        return;
    }

    gFirstActivate = true;
    gShiftChanged = false;

    // The log-on belongs to the current-user component.
    gUser->PasswordDeptCode = QStringLiteral("15");
    gUser->RequiredSchemaVersion = gRequiredSchemaVersion;
    gUser->WhileLoggingOn = logOnPreparation();
    gUser->ShowMain();
    QCoreApplication::processEvents();

    QString failure;  // the message of the step that ended the start-up
    bool success = false;
    ui::Form* mainWindow = nullptr;
    frmSplash& splash = frmSplash::instance();
    std::optional<StartUpWaits> waits;
    const QString unableToConnect =
        QStringLiteral("Unable to connect to server. Please contact EDP personnel for assistance.");
    try {
        db::sourced(QStringLiteral("mdlMain.Main"), [&] {
            splash.Show();
            // The log-on window has closed and no window of the program has
            // the keyboard: the splash takes it, so that Esc there ends a
            // wait of the start-up.
            splash.window()->activateWindow();
            ui::paintBeforeWork(splash.window());

            if (!gUser->Connected()) {
                failure = unableToConnect;
                return;
            }
            waits.emplace(Db());
            Db().setCommandTimeout(240);

            // The workstation's identity as the server knows it.
            const std::optional<QString> hostId = Db().hostId();
            if (!hostId) {
                ui::MsgBox(QStringLiteral("No Host ID was detected!  Please refer to your EDP staff."),
                           ui::vbCritical, QStringLiteral("OH! NO!"));
            } else {
                gHostID = vb::Trim(*hostId);
            }

            // The first read gives the drug picker's kind; it runs even
            // for a workstation without identity.
            LoadHospitalInfo();
            gListDrugs = std::make_unique<DrugPicker>(gByGeneric ? DrugPicker::Mode::ByGeneric
                                                                 : DrugPicker::Mode::ByBrand);
            if (!hostId) return;
            if (!InitComponents()) {
                failure = QStringLiteral("Important component was unable to connect to server.;") +
                          QStringLiteral("Please contact EDP personnel for assistance.");
                return;
            }
            // The second read alone decides whether start-up goes on.  A
            // hospital made without its settings row cannot be worked in:
            // the program says so before it ends.
            if (!LoadHospitalInfo()) {
                failure = QStringLiteral(
                    "The hospital databases hold no hospital settings (the table Patient_Data.tbHospitalInfo "
                    "has no row), so the program cannot start.  Ask the EDP staff to enter the hospital's "
                    "settings (step 3 of the set-up in docs/owner-guide.md), then start the program again.");
                return;
            }
            LoadDiscountTypes();
            LoadPharmaSettings();
            gReportPath = reportFolder();
            gClientReportPath = gReportPath + QLatin1Char('/') + gClientName;
            // The printer an earlier session's Printer Setup chose, and where
            // the next choice is kept.
            reports::setProgramPrinterName(Db().settings().printer);
            reports::keepPrinterChoiceIn(Db().settings().sourceFile);

            gEmployeeCode = gUser->EmployeeCode();
            gEmployeeName = gUser->EmployeeName();
            gPosition = gUser->Position();
            if (!mainWindowFactory())
                throw AppError(QString(), QStringLiteral("The program has no main window to show."));
            mainWindow = mainWindowFactory()();
            gMainWindow = mainWindow;
            // Its own load runs while the splash is still on screen.
            mainWindow->Load();
            if (!mainWindow->isLoaded())
                throw AppError(QString(), QStringLiteral("The main window could not be loaded."));
            success = true;
        });
    } catch (const AppError& e) {
        // Given up with Esc: as a log-on given up.
        if (waits && waits->ended())
            failure = unableToConnect;
        else
            ui::ReportError(e);
        success = false;
        if (mainWindow) {
            gMainWindow = nullptr;
            delete mainWindow;
        }
    }

    if (waits && waits->ended()) failure = unableToConnect;
    waits.reset();
    if (!failure.isEmpty()) ui::MsgBox(failure, ui::vbInformation);
    splash.Unload();

    gSkipExitPrompt = false;
    // The main window is shown last, once start-up has finished, as its
    // first activation (which asks for the shift) always came after it.
    startedUp() = success;
    if (success) mainWindow->Show();
}

int RunProgram() {
    Main();
    // The program may have been ended already, from a window its main
    // window's first activation showed.
    const bool running = startedUp() && gMainWindow && gMainWindow->isVisible();
    const int code = running ? QCoreApplication::exec() : startedUp() ? 0 : 1;
    // Nothing of the session may outlive the application object: a window or
    // a connection left to the end of the process would be torn down after
    // it.
    ReleaseAllObjects();
    ui::resetAllInstances();
    instanceLock().reset();
    return code;
}

void ReleaseSessionObjects() {
    gUser.reset();
    gPatient.reset();
    gDrug.reset();
    gInPatientNumberFormat.reset();
    gListDrugs.reset();
    gDosage.reset();
    gDosageList.reset();
    gCompanyAccount.reset();
    gCompanyList.reset();
    gDoctor.reset();
    gDoctorList.reset();
    gOPDPatient.reset();
    gHospitalNumberFormat.reset();
    gIssuedMeds.reset();
    gItemCodeFormat.reset();
    gOptions.reset();
    gShift.reset();
    gDispensers.reset();
    gDispenserList.reset();
    gRs.close();
}

void ReleaseAllObjects() {
    ui::Form* mainWindow = gMainWindow;
    gMainWindow = nullptr;
    delete mainWindow;
    ReleaseSessionObjects();
    gFSO.reset();
    gCashDate.reset();
    gCashInvoice.reset();
    gCashNumbers.reset();
    gOutPatientNumberFormat.reset();
}

}  // namespace mdlMain
