#pragma once

// What the main window's small screens read and write, without a widget:
// the discharge notices with the pharmacy's clearance, the credit memos of
// the medicines the stations send back, and the package requests of the
// package-request system.  Each runs on the connection it is given; a
// database failure passes on as AppError with an empty source, for the
// screen to name and report.

#include <QString>
#include <QVariant>

#include "platform/db/Recordset.h"

namespace db {
class Connection;
}

namespace mainwindow {

// The department every call names: the pharmacy.
inline const QString kPharmacy = QStringLiteral("PH");

// ---- Discharge notices and the pharmacy's clearance.

// The pharmacy's notices, one row each: PatientName, RoomID, IDNum,
// DischargeNurse, NoticeDate, ClearDate (Null while not cleared).
db::Recordset LoadDischargeNotices(db::Connection& c);
// Whether requests of the admission to the pharmacy are still open.
bool HasPendingRequests(db::Connection& c, const QString& IDNum);
// One notice with its patient and its clearance; no row when the admission
// has no notice for the pharmacy.
db::Recordset LoadDischargeNoticePatient(db::Connection& c, const QString& IDNum);
// The remarks as the clearance stores them: every apostrophe a backquote,
// the form the hospital's other programs have always read back.
QString ClearanceRemarks(const QString& typed);
// Clears the admission for discharge under the employee, with the remarks
// as typed.  An admission without a notice waiting is refused.
void ClearPatientForDischarge(db::Connection& c, const QString& admission, const QString& employee,
                              const QString& typedRemarks);
// A stored date in the general date form ("3/9/2026 10:15:00 AM"; the date
// alone at midnight); empty when there is none.
QString GeneralDate(const QVariant& stored);

// ---- Credit memos of returned medicines.

// Which lines the list shows.
enum CreditMemoKind { UnconfirmedMemos = 1, ConfirmedMemos = 2, AllMemos = 3 };
// The title the list's printout carries for a kind.
QString CreditMemoListTitle(int kind);
// The lines of one day ("MM/dd/yyyy") of a kind, narrowed by the search
// text; the fourteen columns of the list.
db::Recordset CreditMemoLines(db::Connection& c, int kind, const QString& forDate, const QString& search);
// Whether the memo's line of that item is still unconfirmed.
bool IsUnconfirmedLine(db::Connection& c, const QString& creditMemo, const QString& itemId);
// Confirms every line of the memo still unconfirmed as received by the
// employee, now.  A memo with no such line left (another workstation
// confirmed it first) throws AppError dbErrWorkTaken: "Credit memo CM000101
// was already confirmed by 1001 on 03/09/2026 10:15:00.", nothing written.
void ConfirmCreditMemo(db::Connection& c, const QString& creditMemo, const QString& employee);
// The refusal of a line that is no longer unconfirmed.
QString AlreadyConfirmedMessage(const QString& creditMemo, const QString& itemId, const QString& description);

// ---- Package requests.

// The pharmacy's package requests of a day ("MM/dd/yyyy"): flag "1" the
// pending ones, "0" all; narrowed by a package number or last name.  The
// five columns of the header list.
db::Recordset PackageRequestHeaders(db::Connection& c, const QString& day, const QString& pendingFlag,
                                    const QString& search);
// The items of one request (the seven columns of the detail list).
db::Recordset PackageRequestDetails(db::Connection& c, const QString& chargeSlip, const QString& pendingFlag);
// Posts the request to the pharmacy under its charge slip.
void ProcessPackageRequest(db::Connection& c, const QString& chargeSlip, const QString& employee);

}  // namespace mainwindow
