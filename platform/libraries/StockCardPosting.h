#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantList>

#include "platform/db/NumberCounter.h"

// One line the drug library posts to the stock card (Drug.AppendStockCard):
// every value in a field named after what it means, so that no value changes
// meaning with the screen that posts it.  The posting stores each field in
// the stock-card column of the same meaning and moves the stock at
// `locationId`: an issued line takes its quantity off, a returned or
// corrected line (docKind 2 or 3) puts it back.
//
// Fields a screen leaves alone keep the defaults below, which stand for "not
// supplied": empty text, 0, no date.
struct StockCardPosting {
    QString hospNum;
    QString idNum;  // admission or visit number
    QString itemId;
    QDateTime transDate;
    QString refNum;  // the charge slip (a return: the slip the item was issued under)
    double quantity = 0;
    double qtyIssued = 0;
    double amount = 0;
    QString userId;
    QString dosageId;
    QString doctorId;
    QString locationId;
    QString targetLocationId;
    QString roomId;  // the room, or "OPD"
    qint16 shift = 0;
    QString deptCode1;
    QString deptCode2;
    QString transCode;
    QString transType;
    QString remarks;
    QString requestNum;
    QString patientType;  // "O" for an out-patient's line
    qint16 sourceKind = 0;
    qint16 docKind = 0;     // 2 credit memo, 3 adjustment slip, 0 an issued line
    QString creditMemoNum;  // the credit memo or adjustment slip of docKind 2 and 3
    double discount = 0;
    QString origItemId;
    QString receivedBy;  // who received a returned medicine (staff code)
    QString hostId;
    QString accountNum;

    // The values in the order the posting procedure takes them.
    QVariantList values() const {
        return {hospNum,          idNum,    itemId,     transDate,   refNum,          quantity,
                qtyIssued,        amount,   userId,     dosageId,    doctorId,        locationId,
                targetLocationId, roomId,   int(shift), deptCode1,   deptCode2,       transCode,
                transType,        remarks,  requestNum, patientType, int(sourceKind), int(docKind),
                creditMemoNum,    discount, origItemId, receivedBy,  hostId,          accountNum};
    }
    // How many values values() lists; the procedure refuses any other count.
    static constexpr int kValueCount = 30;
};

// A line posted for "NEWOPD" (a person charged before he has a visit) is
// posted to a visit registered with the slip, which every later line of the
// slip for that person takes too.  The save draws the visit's number with
// its others (outPatientVisitCounter) and keeps it for the
// posting (db::Connection::keep) under this key, the person's hospital
// number and the slip's.
inline const QString kNewVisitPatient = QStringLiteral("NEWOPD");
inline QString drawnVisitKey(const QString& hospitalNumber, const QString& slip) {
    return QStringLiteral("visit drawn for %1 on %2").arg(hospitalNumber, slip);
}

// The out-patient visits' numbers (the digits; a visit's number adds "B"),
// one row of Patient_Data.tbOPDNumber.
inline db::NumberCounter outPatientVisitCounter() {
    db::NumberCounter n;
    n.table = QStringLiteral("Patient_Data.tbOPDNumber");
    n.valueColumn = QStringLiteral("NextOPDID");
    n.kind = QStringLiteral("out-patient visit");
    n.usedSql = QStringLiteral("SELECT IDNum FROM Patient_Data.tbOutPatient WHERE IDNum = ? LIMIT 1");
    n.usedParams = [](const QString& number) { return QVariantList{number + QLatin1Char('B')}; };
    return n;
}
