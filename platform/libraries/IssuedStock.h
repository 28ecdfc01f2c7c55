#pragma once

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

#include "platform/libraries/FamilyLibrary.h"

// "IssuedStockLib.IssuedStock".  What was issued to a patient, for taking medicines back.
//
// A patient may give back, on each charge slip, what the slip issued of an
// item less what was already returned or corrected under it: that is the
// quantity the lists show as issued and IssuedQuantity hands on.
class IssuedStock : public FamilyLibrary {
public:
    QString libraryName() const override { return QStringLiteral("IssuedStockLib.IssuedStock"); }

    // Connects to the open session connection named by the string.
    bool InitConnection(const QString& connectionString) { return connectTo(connectionString); }

    // Lists (window "frmIssuedList") what may still be given back of every
    // charge slip of the patient (admission or visit number), and answers the
    // item code of the line the user picks, "" when nothing was picked.
    // Chargeslip and IssuedQuantity then describe the picked line (empty and
    // 0 when nothing was picked).
    QString ListIssuedbyDrugs(const QString& idnum);
    // The same list for one charge slip; `patientName` heads the list.
    QString ShowList(const QString& idnum, const QString& chargeSlip, const QString& patientName);

    QString Chargeslip;
    double IssuedQuantity = 0;

    // Inside a save's transaction: what may still be given back of the item
    // on the slip, with the slip's issued lines held until the save ends, so
    // that two workstations taking the same item back at once are counted one
    // after the other.
    double HoldReturnable(const QString& idnum, const QString& chargeSlip, const QString& code);
    // The same for several slips and items at once (slip and item each), in
    // two statements whatever their number: what each may still give back
    // (none for one the patient was not issued), by slip and item as given.
    QMap<QPair<QString, QString>, double> HoldAllReturnable(const QString& idnum,
                                                            const QList<QPair<QString, QString>>& slipItems);

private:
    QString pick(const QString& idnum, const QString& chargeSlip, const QString& patientName);
};
