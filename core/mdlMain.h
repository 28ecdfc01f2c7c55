#pragma once

// The module state of the session and the procedures every screen shares.
// Everything the session holds lives here for the whole run: the current
// user with the one database connection, the family libraries, the shared
// records, the session values, the option flags and rates read from the
// hospital settings at start-up, the user's rights and the run-time flags
// through which screens tell each other what happened.
//
// Strings start empty, numbers 0, Booleans false and objects absent; the
// start-up sets what it sets.

#include <QString>
#include <functional>
#include <memory>

#include "platform/base/AppError.h"
#include "platform/base/AutoNew.h"
#include "platform/db/Connection.h"

namespace ui {
class Form;
}

// Family libraries (platform/libraries).
class SessionUser;
class FileSystemObject;
class DrugCatalog;
class InPatientRecord;
class OutPatientRecord;
class DrugPicker;
class DosageLookup;
class DosagePicker;
class PhysicianLookup;
class PhysicianPicker;
class CompanyPicker;
class IssuedStock;
class DispenserLookup;
class DispenserPicker;
class CashDay;
class CashReceipt;
class CashSeries;
class InPatientNumberFormat;
class OutPatientNumberFormat;
class ItemCodeFormat;
class HospitalNumberFormat;
class CompanyAccount;
class PharmacyOptions;

// Shared records; each is defined (and its instance created) by the library
// that owns its class.
class clsAssessInfo;
class clsCashInfo;
class MasterPatientInfo;
class clsDrugInfo;
class clsShift;
class clsEmployeeReg;

namespace mdlMain {

// ---- Library objects: created and connected at start-up, released by the
// main window's unload.
extern std::unique_ptr<SessionUser> gUser;
extern std::unique_ptr<FileSystemObject> gFSO;
extern std::unique_ptr<InPatientRecord> gPatient;
extern std::unique_ptr<DrugCatalog> gDrug;
extern std::unique_ptr<DrugPicker> gListDrugs;  // by generic name when gByGeneric
extern std::unique_ptr<DosageLookup> gDosage;
extern std::unique_ptr<DosagePicker> gDosageList;
extern std::unique_ptr<CompanyPicker> gCompanyList;
extern std::unique_ptr<PhysicianLookup> gDoctor;
extern std::unique_ptr<PhysicianPicker> gDoctorList;
extern std::unique_ptr<OutPatientRecord> gOPDPatient;
extern std::unique_ptr<IssuedStock> gIssuedMeds;
extern std::unique_ptr<DispenserLookup> gDispensers;
extern std::unique_ptr<DispenserPicker> gDispenserList;
extern std::unique_ptr<CashDay> gCashDate;
extern std::unique_ptr<CashReceipt> gCashInvoice;
extern std::unique_ptr<CashSeries> gCashNumbers;

// Early-bound classes: created on first use.
extern AutoNew<InPatientNumberFormat> gInPatientNumberFormat;
extern AutoNew<OutPatientNumberFormat> gOutPatientNumberFormat;
extern AutoNew<ItemCodeFormat> gItemCodeFormat;
extern AutoNew<HospitalNumberFormat> gHospitalNumberFormat;
extern AutoNew<CompanyAccount> gCompanyAccount;
extern AutoNew<PharmacyOptions> gOptions;

// ---- Shared records (created on first use).
extern AutoNew<clsAssessInfo> gAssessInfo;
extern AutoNew<clsCashInfo> gCashInfo;
extern AutoNew<MasterPatientInfo> gMasterPatient;
extern AutoNew<clsDrugInfo> gDrugInfo;      // transcription-sale screen
extern AutoNew<clsDrugInfo> gDrugInfoCash;  // counter-assessment screen
extern AutoNew<clsShift> gShift;
extern AutoNew<clsEmployeeReg> gEmployeeReg;
// The drug record's search keeps its rows here until the main window
// unloads.
extern db::Recordset gRs;

// The main window (created, loaded and shown by the start-up).
extern ui::Form* gMainWindow;

// ---- Session values.
extern QString gEmployeeCode;
extern QString gEmployeeName;
extern QString gPosition;
extern QString gHostID;
extern QString gLocationID;
extern QString gClientName;
extern QString gHospitalName;
extern QString gHospitalAddress;
extern QString gReportPath;
extern QString gClientReportPath;
extern QString gPHECartLocID;
extern QString gCheckerID;
extern QString gCheckerName;

// ---- Option flags from Patient_Data.tbHospitalInfo (LoadHospitalInfo).
extern bool gByGeneric;
extern bool gExDiscCashSupply;
extern bool gAllowZeroOnHand;
extern bool gAllowPriceChange;
extern bool gCompanyMarkup;
extern bool gPharmaOptDiscountType;
extern bool gValidateCardNumber;
extern bool gMarkUpGroup;
extern bool gEmpOutPrice;

// ---- Option values from Inventory.tbHospitalInfo (LoadPharmaSettings).
extern bool gSocializePricing;
extern bool gOPDPrice;
extern qint16 gMaxReceiptEntry;
extern bool gEmpCreditLimit;
extern bool gVatExempt;
extern bool gShowColorAntibiotic;
extern bool gPreNumberAssessment;
extern bool gPresetDiscPercent;
extern qint16 gDefaultDiscount;
extern bool gExcludeNonSenior;
extern bool gSeparateER;
extern bool gPharmaPackageRequest;
extern bool gIsTeskari;
extern bool gEmployeeDiscountPH;
extern double gGSISMemberRate;
extern double gGSISDependentRate;
extern bool gHasValidation;
extern bool gCheckBarCode;
extern bool gHasHMOMarkup;
extern bool gAutoDetectShift;

// ---- Rates.
extern double gDiscSenior;
extern double gDiscCash;
extern double gDiscEmployee;
extern double gVATRate;
extern double gGSISDependent;
extern double gGSISMember;
extern qint16 gRefreshRate;
extern qint16 gSCDiscount;

// ---- Rights of the session user (filled by the main window).
extern bool gCanProcessRequest;
extern bool gCanUnitDose;

// ---- Run-time flags.
extern bool gFirstActivate;
extern bool gShiftChanged;
extern bool gSkipExitPrompt;
extern bool gReloadPatientList;
// The main window's request dispatch knows the reload flag by this name.
inline bool& gRequestBusy = gReloadPatientList;
extern bool gBarcodeRetryScan;
extern bool gBarcodeCancelRequest;

// ---- Working values of the transcription-sale screen.
extern double gCashSeniorRate;
extern double gCashEmployeeRate;
extern double gItemDiscountRate;
extern QString gCashReportDate;
extern bool gCashSaleActivated;

// The session's one database connection (gUser's sqlconnection).
db::Connection& Db();

// A library object of the session; an AppError naming the library when the
// start-up has not created it.
template <class T>
T& Library(const std::unique_ptr<T>& object, const char* name) {
    if (!object) throw AppError(QString(), QStringLiteral("%1 is not connected.").arg(QLatin1String(name)));
    return *object;
}

// Puts every value above back to its start (tests; a new session).
void resetSessionState();

// ---- Start-up.

// The schema version the program needs of the hospital databases (set by
// the program's entry point from the database layer it was built with).
extern int gRequiredSchemaVersion;

// The program's entry point: runs the start-up and shows the main window.
void Main();

}  // namespace mdlMain
