#pragma once

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <functional>

#include "platform/db/Pipeline.h"
#include "platform/libraries/FamilyLibrary.h"

namespace db {
class Save;
}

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

    // What may still be given back, by charge slip and item (each trimmed):
    // none for one the patient was not issued.  The slip items are given
    // once each; each statement is one whatever their number.
    using SlipItem = QPair<QString, QString>;
    using Returnable = QMap<SlipItem, double>;
    // Read now on `c`.
    static Returnable ReturnableNow(db::Connection& c, const QString& idnum,
                                    const QList<SlipItem>& slipItems);
    // Read among a save's reads (db::Save::read): what it answers once the
    // save sent its reads.  Nothing is held: the save checks among its
    // writes that it still stands (CheckReturnable).
    static std::function<Returnable()> ReadReturnable(db::Save& save, const QString& idnum,
                                                      const QList<SlipItem>& slipItems);
    // Among a save's writes: the slips' issued lines held to the save's
    // end, in one order by every save (so that two workstations taking the
    // same item back are counted one after the other, and never wait on
    // each other), then a check (db::Pipeline::check) counting the slip
    // items of `least` that have less left than it gives for them, which
    // `expect` bounds.
    static void CheckReturnable(db::Connection& c, const QString& idnum, const Returnable& least,
                                db::Expect expect);

private:
    QString pick(const QString& idnum, const QString& chargeSlip, const QString& patientName);
};
