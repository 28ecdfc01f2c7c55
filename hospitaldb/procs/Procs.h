#pragma once

// The hospital's stored procedures as this program calls them, written in
// C++ over the session's connection so they behave the same on SQLite and
// PostgreSQL.  Each area registers its procedures in a file of its own.
namespace hospitaldb::procs {

void registerAll();

void registerPrintProcs();      // slip print work tables, cash-receipt rows
void registerStockCardProcs();  // cash-sale posting, used numbers, request cancelling, posted-line read-backs
void registerPatientProcs();    // billing state, plans and accounts of patients
void registerItemProcs();       // price lists, card discounts, item attributes
void registerStartupProcs();    // shift times, workstation location, per-user charge-slip counter
void registerAccessProcs();     // passwords, employee list, user rights, discount percentages
void registerRecordsProcs();    // drug and patient records, name search, assessment lists, transcriptions,
                                // choice log
void registerPostedProcs();     // posted lines read back for slip reprints, slip print rows, patient category
void registerMainWindowProcs();   // patient lists of the work queues, Rx marks
void registerPendingWorkProcs();  // the main window's checks for pending work, assessment reprint
void registerWorkQueueProcs();    // discharge notices and clearance, returned medicines, package requests
void registerReportProcs();       // income summary, census by station
void registerCounterAssessmentProcs();  // counter price lists, room-class mark-up, HMO plan, QIV classes
void registerDrugPostingProcs();        // the drug library's stock-card posting
void registerChargeLookupProcs();       // colour legend
void registerUnitDoseProcs();           // unit-dose discontinuations
void registerAssessmentSaveProcs();     // assessed lines, assessment-slip and preview lines
void registerCashSaleProcs();           // transcribed orders of the cash sale
// Receipt lines to replace or credit, and the credit-advice lines.
void registerCashAdjustmentProcs();
// New out-patient visit numbers and the registration of a visit.
void registerOutPatientVisitProcs();
void registerEmployeeProcs();     // the employees' list
void registerCompanyMedsProcs();  // company-medicine record

// Billing documents by reference, company names and addresses.
void registerReportDialogProcs();

// Registered discount cards: one read for the counter and its registration window, the registration.
void registerCardProcs();

// Take-home lines with what is left for refill, take-home prescriptions, Medicare items.
void registerTakeHomeProcs();

}  // namespace hospitaldb::procs
