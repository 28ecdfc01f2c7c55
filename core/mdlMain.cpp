/*
 * Holds the session's shared variables, hands out its database connection and puts the session
 * back to its starting state. The start values in these definitions are repeated by
 * resetSessionState, which lists the variables by hand, so a new session value has to be added in
 * both places. Db() depends on gUser being present and logged on.
 */
#include "core/mdlMain.h"

#include "core/mdlMainStartup.h"
#include "platform/base/AppError.h"
#include "platform/libraries/SessionUser.h"

namespace mdlMain {

std::unique_ptr<SessionUser> gUser;
db::Recordset gRs;
ui::Form* gMainWindow = nullptr;

QString gEmployeeCode, gEmployeeName, gPosition, gHostID, gLocationID, gClientName, gHospitalName,
    gHospitalAddress, gReportPath, gClientReportPath, gPHECartLocID, gCheckerID, gCheckerName;

bool gByGeneric = false, gExDiscCashSupply = false, gAllowZeroOnHand = false, gAllowPriceChange = false,
     gCompanyMarkup = false, gPharmaOptDiscountType = false, gValidateCardNumber = false,
     gMarkUpGroup = false, gEmpOutPrice = false;

bool gSocializePricing = false, gOPDPrice = false, gEmpCreditLimit = false, gVatExempt = false,
     gShowColorAntibiotic = false, gPreNumberAssessment = false, gPresetDiscPercent = false,
     gExcludeNonSenior = false, gSeparateER = false, gPharmaPackageRequest = false, gIsTeskari = false,
     gEmployeeDiscountPH = false, gHasValidation = false, gCheckBarCode = false, gHasHMOMarkup = false,
     gAutoDetectShift = false;
qint16 gMaxReceiptEntry = 0, gDefaultDiscount = 0;
double gGSISMemberRate = 0, gGSISDependentRate = 0;

double gDiscSenior = 0, gDiscCash = 0, gDiscEmployee = 0, gVATRate = 0, gGSISDependent = 0, gGSISMember = 0;
qint16 gRefreshRate = 0, gSCDiscount = 0;

bool gCanProcessRequest = false, gCanUnitDose = false;

// gRequestBusy in the header is a reference to gReloadPatientList, so setting or resetting either
// name changes both.
bool gFirstActivate = false, gShiftChanged = false, gSkipExitPrompt = false, gReloadPatientList = false,
     gBarcodeRetryScan = false, gBarcodeCancelRequest = false;

double gCashSeniorRate = 0, gCashEmployeeRate = 0, gItemDiscountRate = 0;
QString gCashReportDate;
bool gCashSaleActivated = false;

// Left alone by resetSessionState, because it describes the program that is running and not the
// session.
int gRequiredSchemaVersion = 0;

// Throws instead of returning a null pointer, so callers use the result without testing it. The
// null test comes first because LoggedOn() needs an object. The connection is reached through
// gUser, so fetch it when needed and do not keep the reference beyond that user.
db::Connection& Db() {
    // A connection lost for the moment is still the session's: its next
    // statement reopens it, or says clearly why it cannot.
    if (!gUser || !gUser->LoggedOn())
        throw AppError(QString(), QStringLiteral("The session is not connected to the database."));
    return gUser->sqlconnection();
}

void resetSessionState() {
    // Runs before the values are cleared, so anything the release writes to them is still put back
    // below.
    ReleaseAllObjects();
    for (QString* s : {&gEmployeeCode, &gEmployeeName, &gPosition, &gHostID, &gLocationID, &gClientName,
                       &gHospitalName, &gHospitalAddress, &gReportPath, &gClientReportPath, &gPHECartLocID,
                       &gCheckerID, &gCheckerName, &gCashReportDate})
        s->clear();
    // The loops take pointers because the variables themselves must be changed. A flag left out of
    // this list still compiles, but would carry its value into the next session.
    for (bool* b : {&gByGeneric,
                    &gExDiscCashSupply,
                    &gAllowZeroOnHand,
                    &gAllowPriceChange,
                    &gCompanyMarkup,
                    &gPharmaOptDiscountType,
                    &gValidateCardNumber,
                    &gMarkUpGroup,
                    &gEmpOutPrice,
                    &gSocializePricing,
                    &gOPDPrice,
                    &gEmpCreditLimit,
                    &gVatExempt,
                    &gShowColorAntibiotic,
                    &gPreNumberAssessment,
                    &gPresetDiscPercent,
                    &gExcludeNonSenior,
                    &gSeparateER,
                    &gPharmaPackageRequest,
                    &gIsTeskari,
                    &gEmployeeDiscountPH,
                    &gHasValidation,
                    &gCheckBarCode,
                    &gHasHMOMarkup,
                    &gAutoDetectShift,
                    &gCanProcessRequest,
                    &gCanUnitDose,
                    &gFirstActivate,
                    &gShiftChanged,
                    &gSkipExitPrompt,
                    &gReloadPatientList,
                    &gBarcodeRetryScan,
                    &gBarcodeCancelRequest,
                    &gCashSaleActivated})
        *b = false;
    // Kept apart from the doubles because each braced list must hold pointers of one type.
    for (qint16* i : {&gMaxReceiptEntry, &gDefaultDiscount, &gRefreshRate, &gSCDiscount}) *i = 0;
    for (double* d :
         {&gGSISMemberRate, &gGSISDependentRate, &gDiscSenior, &gDiscCash, &gDiscEmployee, &gVATRate,
          &gGSISDependent, &gGSISMember, &gCashSeniorRate, &gCashEmployeeRate, &gItemDiscountRate})
        *d = 0;
    // A record set has no zero to assign, so it is put back by closing it.
    gRs.close();
}

}  // namespace mdlMain
