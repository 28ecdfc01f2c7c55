#pragma once

#include <QString>

#include "platform/db/Recordset.h"

// The query object behind the main window's cash branches: the paid,
// unpaid and revoked assessments, the take-home medicines and refills; the
// revoke of an unpaid assessment; and the hospital header that eight
// reports print.  The session holds one, gCashInfo.
//
// The list operations reopen one list recordset and hand it over open,
// with or without rows; a failure passes on with the operation's own name
// as its source ("LoadPharmaAssessment").
class clsCashInfo {
public:
    // Paid assessments: 1 current, 2 previous.
    db::Recordset LoadPharmaPaidAssessment(qint16 period);
    db::Recordset LoadPharmaPaidAssessmentItems(const QString& referenceNumber);
    // Unpaid (1 current, 2 previous) and revoked (3 current, 4 previous)
    // assessments, filtered by number or buyer when a search text is given.
    db::Recordset LoadPharmaAssessment(qint16 list, const QString& search);
    // Take-home medicines (kind 1: list 1 in-patients current, 3 out-patients
    // current, 4 out-patients previous) and refills (kind 0: 1 current, 2
    // previous).
    db::Recordset LoadPharmaPresctiption(qint16 list, qint16 kind);
    // Revokes an unpaid assessment and tells the user how it went.
    void Revoke_Assessment(const QString& referenceNumber);

    // Reads the hospital header (and the server's time); false when the
    // settings row is missing.
    bool GetHospitalInfo();
    // Whether GetHospitalInfo has filled the header.
    bool hospitalInfoLoaded() const { return hospitalInfoLoaded_; }
    QString ServerDate;
    QString HospitalName;
    QString HospitalAddress;

    void Update_CashCommunication(const QString& referenceNumber);
    // The buyer identifier of a cash sale's stock-card lines; "CASH" when
    // none.
    QString GetCashAdmNum(const QString& referenceNumber);

    // The list recordset as the last list operation left it.
    const db::Recordset& listRecordset() const { return list_; }

private:
    db::Recordset reopen(const QString& source, const QString& procedure, const QVariantList& values);

    db::Recordset list_;
    bool hospitalInfoLoaded_ = false;
};
