#pragma once

// The reprint of a posted slip from a posted-medicines list: the charge slip
// of an issued line, the credit memo of a returned line, the adjustment slip
// of an adjusted line.  The document's lines are read back from the stock
// card, staged in the print work tables under the keys the slip report
// reads, and the slip is printed straight to the printer.  Nothing is posted.
//
// The list windows (frmListPosted, frmListPostedOP) call these through
// their GetChargeRecords1 / GetChargeRecords / GetCreditMemo, handing over
// what the reprint reads of the window.

#include <QString>
#include <functional>

class DrugRecord;

namespace records {

// What a reprint reads of the list window it runs from, as the window
// shows it.
struct PostedListSelection {
    // The find box, " " followed by the patient number.
    QString findText;
    // The selected line: column 0 (when posted) and column 1 (the document,
    // untrimmed).
    QString transDate;
    QString refNumCell;
    // Header labels, each with its leading blank.  The doctor, age and sex
    // of the in-patient list; the age and sex of the out-patient list.
    QString doctorCaption;
    QString ageCaption;
    QString sexCaption;

    // The patient number: the find box, trimmed.
    QString patientNumber() const;
};


// ---- The rules the reprints print by.

// The printed name of a charge slip's station code; empty for a code the
// slips do not name (codes are compared exactly).
QString SlipStationName(const QString& code);
// A line as the in-patient charge slip describes it: "ALPHA (500MG TAB)
// BETA", or "ALPHA 500MG TAB" for an item without a generic name or one
// whose name already holds it.
QString NameFirstDescription(const QString& drugName, const QString& description, const QString& genericName);
// A line as the other slips describe it: "BETA 500MG TAB (ALPHA)", or
// "ALPHA 500MG TAB" for an item without a generic name or one whose name
// already holds it.  An item has a generic name when the text is not empty,
// blanks counting.
QString GenericFirstDescription(const QString& drugName, const QString& description,
                                const QString& genericName);
// How client `clientName` describes an item on an out-patient slip: XEF by
// its name and description, the others by the generic name first.
QString OutPatientSlipDescription(const QString& clientName, const QString& drugName,
                                  const QString& description, const QString& genericName);
enum class SlipPatient { InPatient, OutPatient };

// What a charge slip prints of the rows posted under it, on its first print
// and on its reprint alike: the station its lines were posted for, by the
// name the slips give it, else (in-patient) "2W - 2nd Floor West" as the
// station file names it, else its code; and who posted them, as "Issued
// by" names him, or for a take-home slip the nurse who asked for its first
// medicine.  Empty when no row carries the slip.
struct PostedSlipRows {
    QString station;
    QString issuedBy;
};
PostedSlipRows PostedSlipRowsOf(SlipPatient kind, const QString& patient, const QString& slip);

// The report file of a document: the charge slip, or the credit memo
// (kind 1) or the adjustment slip (any other kind).
QString ChargeSlipReportFile(SlipPatient patient);
QString CreditMemoReportFile(SlipPatient patient, qint16 kind);

// How a staged print row describes the item the catalogue just found.
using ChargeRowDescription = std::function<QString(const DrugRecord& found)>;
// Stages the print rows of a posted charge slip again from the stock card
// (Inventory.dbo.Pharma_GetChargePrint of the patient and the slip): the
// rows staged under the first row's user and slip are erased, then one row
// is appended per line whose item the catalogue knows, described by
// `describe`, under the line's user and slip.  Answers that user key; ""
// when the slip has no line (nothing is erased then).
QString RestageChargeSlip(const QString& patient, const QString& RefNum,
                          const ChargeRowDescription& describe);

// ---- The reprints.  A document without lines, a line whose item the drug
// catalogue does not know and a patient the patient records do not find
// are no failures: nothing, or less, is printed.  Failures throw AppError.

// The in-patient charge slip (frmListPosted.GetChargeRecords1).
void ReprintInPatientChargeSlip(const PostedListSelection& list, const QString& IdNum, const QString& RefNum);
// The in-patient credit memo or adjustment slip (frmListPosted.GetCreditMemo).
void ReprintInPatientCreditMemo(const PostedListSelection& list, const QString& IdNum, const QString& RefNum,
                                qint16 kind);
// The out-patient charge slip (frmListPostedOP.GetChargeRecords).
void ReprintOutPatientChargeSlip(const PostedListSelection& list, const QString& IdNum,
                                 const QString& RefNum);
// The out-patient credit memo or adjustment slip (frmListPostedOP.GetCreditMemo).
void ReprintOutPatientCreditMemo(const PostedListSelection& list, const QString& IdNum, const QString& RefNum,
                                 qint16 kind);

}  // namespace records
