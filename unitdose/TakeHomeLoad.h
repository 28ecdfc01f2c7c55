#pragma once

// What the take-home screen reads when it opens, without widgets: the open
// take-home lines of the patient priced for the pharmacy's location, and
// the patient's and items' marks.  Every read runs on the session's
// connection; a database failure passes on as AppError.

#include <QList>
#include <QString>
#include <optional>

#include "platform/db/Recordset.h"
#include "unitdose/TakeHomeLine.h"

class DrugRecord;
class InPatientRecord;
class OutPatientRecord;
struct InventRecord;

namespace takehome {

// Whom the screen dispenses to, as its header shows them: an admission, or
// an out-patient visit (the out-patient take-home lists pass a visit
// number).
struct TakeHomePatient {
    bool outPatient = false;
    QString number;  // the admission or visit number as stored
    QString hospitalNumber;
    QString stationId;
    QString station;  // the station's name
    QString name;
    QString doctorId;
    QString doctor;
    // The room the stock card records ("OPD" for a visit) and the room as
    // the slip prints it.
    QString roomNumber;
    QString roomText;
    // The account the header shows: the admission's company, the visit's
    // account (a company, or the patient himself).  A visit's slip prints
    // it as the out-patient request screen's does (an admission's slip asks
    // for its account as it prints).
    QString account;
    QString accountNumber;  // the visit's
    QString age;
    QString sex;
    bool senior = false;
};
// The number found as an admission, else as an out-patient visit (with
// its station); nothing when it is neither.  Database failures pass on as AppError.
std::optional<TakeHomePatient> FindTakeHomePatient(InPatientRecord* admissions, OutPatientRecord* visits,
                                                   const QString& number);

// The catalogue's prices of the item found.
ItemPrices PricesOf(const InventRecord& invent);

// The patient's open lines: the take-home medicines (isHomeMed) or the
// refills, oldest first ("Inventory..Drug_ListPendingPrescription").
db::Recordset ListPendingPrescription(const QString& patientId, bool isHomeMed);

// One line per request whose item the location holds, numbered from 1
// without gaps, priced by `rules`: the request's quantity is both what is
// left for refill and what is issued; the fixed charge, when the item has
// one, makes the amount.  With bar-code checking the lines wait for their
// scan.  The requests are read from the current row to the end.
QList<TakeHomeLine> LoadRequestLines(DrugRecord& drug, db::Recordset& requests, const PriceRules& rules,
                                     const QString& locationId, bool checkBarCode);

// The patient is tagged under patients' medicines.
bool IsTaggedPatientsMed(const QString& admissionNumber);
// The patient is a VIP.
bool IsVIP(const QString& admissionNumber);

// The admission's room class and its mark-up (per cent) as the hospital
// keeps them; nothing when the room has no class.
struct RoomClass {
    QString markUp;
    QString roomClass;
};
std::optional<RoomClass> RoomClassAndMarkUp(const QString& admissionNumber);

// What the colours of the antibiotic classes mean; nothing when the legend
// was never filled in.
struct ColourLegend {
    QString red, blue, green, orange;
};
std::optional<ColourLegend> ColourCoding();

// The item is covered by Medicare (an item the master does not hold, or of
// type "N", is not).
bool IsMedicareItem(const QString& itemId);

}  // namespace takehome
