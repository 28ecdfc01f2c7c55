/*
 * Gathers what the take-home screen shows on opening: who the patient is, the lines waiting to be
 * issued and a few marks. A number is resolved to an admission or a visit and flattened into one
 * patient record, so later steps need not know which it was. The pending requests come back as a
 * recordset, which is then walked once and joined with the catalogue's item and prices to make the
 * grid's lines. Nothing here writes to the database, but the record objects passed in are loaded
 * along the way and keep what was last found. Posting later relies on several values captured in
 * the lines.
 */
#include "unitdose/TakeHomeLoad.h"

#include "core/mdlMain.h"
#include "core/mdlMainProcs.h"
#include "platform/base/VbValues.h"
#include "platform/db/Connection.h"
#include "platform/libraries/DrugCatalog.h"
#include "platform/libraries/InPatientRecord.h"
#include "platform/libraries/OutPatientRecord.h"
#include "posting/EntryLines.h"

namespace takehome {

using mdlMain::Db;

namespace {

TakeHomePatient admitted(const InPatientAdmission& a) {
    TakeHomePatient p;
    p.number = a.AdmissionNumber;
    p.hospitalNumber = a.HospitalNumber;
    p.stationId = a.StationID;
    p.station = a.Station;
    p.name = a.PatientName;
    p.doctorId = a.DoctorID;
    p.doctor = a.Doctor;
    p.roomNumber = a.RoomNumber;
    p.roomText = a.RoomText();
    p.account = a.Company;
    p.age = a.Age;
    p.sex = a.Sex;
    p.senior = a.SeniorCitizen;
    return p;
}

// Builds the patient from a visit already loaded. The station takes a query of its own; its left
// join still returns the station's id when no station of that id is on file, and without a row
// both station fields stay empty.
TakeHomePatient visiting(const OutPatientVisit& v) {
    TakeHomePatient p;
    p.outPatient = true;
    p.number = v.OPDNumber;
    p.hospitalNumber = v.HospitalNumber;
    const db::Recordset station = Db().query(
        QStringLiteral("SELECT o.StationID, s.Station FROM Patient_Data.tbOutPatient o "
                       "LEFT JOIN Build_File.tbCoStation s ON s.StationID = o.StationID WHERE o.IDNum = ?"),
        {v.OPDNumber});
    if (!station.eof()) {
        p.stationId = station.text(QStringLiteral("StationID"));
        p.station = station.text(QStringLiteral("Station"));
    }
    p.name = v.PatientName;
    p.doctorId = v.DoctorCode;
    p.doctor = v.Doctor;
    // Out-patients' lines go on the stock card in the out-patient room, as
    // the out-patient request screen posts them.
    p.roomNumber = QStringLiteral("OPD");
    p.roomText = p.roomNumber;
    p.account = v.AccountName;
    p.accountNumber = v.AccountNumber;
    p.age = v.Age;
    p.sex = v.Sex;
    p.senior = v.SeniorCitizen;
    return p;
}

}  // namespace

std::optional<TakeHomePatient> FindTakeHomePatient(InPatientRecord* admissions, OutPatientRecord* visits,
                                                   const QString& number) {
    if (vb::Trim(number).isEmpty()) return std::nullopt;
    // An admission wins over a visit of the same number. Either record may be null, which skips
    // that kind of lookup.
    if (admissions && admissions->LoadInfo(number)) return admitted(*admissions);
    if (visits && visits->Search(number)) return visiting(*visits);
    return std::nullopt;
}

ItemPrices PricesOf(const InventRecord& invent) {
    ItemPrices p;
    p.sellingPriceIn = invent.SellingPriceIn;
    p.rateA = invent.RateA;
    p.markupIn = invent.MarkupIn;
    p.sellingPriceOut = invent.SellingPriceOut;
    p.markupOut = invent.MarkupOut;
    p.rateB = invent.RateB;
    return p;
}

db::Recordset ListPendingPrescription(const QString& patientId, bool isHomeMed) {
    return Db().call(QStringLiteral("Inventory.Drug_ListPendingPrescription"),
                     {patientId, isHomeMed ? 1 : 0});
}

QList<TakeHomeLine> LoadRequestLines(DrugRecord& drug, db::Recordset& requests, const PriceRules& rules,
                                     const QString& locationId, bool checkBarCode) {
    QList<TakeHomeLine> out;
    // The cursor moves in the loop header, so the `continue` below still advances to the next
    // request.
    for (; !requests.eof(); requests.moveNext()) {
        const QString code = requests.text(QStringLiteral("Drug Code"));
        // A request whose item the pharmacy does not hold is left out.
        if (!drug.SearchDrug(code, locationId)) continue;
        TakeHomeLine l;
        l.number = int(out.size()) + 1;
        l.code = drug.DrugCode;
        // Kept apart from the code, which may change on the screen: posting closes the
        // home-medicine request under the item first loaded.
        l.loadedCode = drug.DrugCode;
        l.description = posting::ItemDescription(drug.DrugName, drug.Description);
        l.dosage = requests.text(QStringLiteral("Dosage"));
        // Both quantities start equal, and posting closes the request only while they are. With 10
        // loaded, issuing 10 closes it; lowering the issue to 6 leaves it open.
        const double quantity = requests.number(QStringLiteral("Quantity"));
        l.requested = quantity;
        l.issued = quantity;
        l.stock = drug.Invent.StockOnHand;
        l.remarks = requests.text(QStringLiteral("Remarks"));
        l.requestNumber = requests.text(QStringLiteral("RequestNumber"));
        // Posting compares this with the stock card's total for the request and refuses the line
        // if they differ, which is how an issue made elsewhere meanwhile is noticed.
        l.issuedBefore = requests.number(QStringLiteral("Issued"));
        l.nurse = requests.text(QStringLiteral("user"));
        l.requestDate = requests.text(QStringLiteral("Request Date"));
        if (!requests.isNull(QStringLiteral("Amount")))
            l.oldAmount = requests.number(QStringLiteral("Amount"));
        l.priceOut = drug.Invent.SellingPriceOut;
        const ItemPrices prices = PricesOf(drug.Invent);
        setUnitPrice(l, UnitPriceOf(rules, prices));
        const double fixedCharge = mdlMain::GetFixedCharge(code);
        l.fixedCharge = fixedCharge;
        l.fixedPriceMark = fixedCharge != 0;
        setAmount(l, LoadedAmount(rules, prices, quantity, fixedCharge));
        if (checkBarCode) {
            l.barCode = requests.text(QStringLiteral("barCode"));
            l.scan = ScanState::Unverified;
            l.scanMark = ScanMark::Unchecked;
        }
        out << l;
    }
    return out;
}

namespace {

// The flag of the patient's second record, false without one.
bool patientFlag(const char* column, const QString& admissionNumber) {
    // A bound parameter cannot stand for a column name, so the column is put into the text;
    // callers here pass only fixed literals.
    const QVariant v = Db().scalar(
        QStringLiteral("SELECT %1 FROM Patient_Data.tbPatient2 WHERE IdNum = ?").arg(QLatin1String(column)),
        {vb::Trim(admissionNumber)});
    // A missing row and a null column both end here as false.
    return !v.isNull() && vb::CBool(v);
}

}  // namespace

bool IsTaggedPatientsMed(const QString& admissionNumber) {
    return patientFlag("PatientsMed", admissionNumber);
}

bool IsVIP(const QString& admissionNumber) {
    return patientFlag("VIP", admissionNumber);
}

std::optional<RoomClass> RoomClassAndMarkUp(const QString& admissionNumber) {
    const db::Recordset rs =
        Db().call(QStringLiteral("Inventory.Pharma_GetRoomClassAndMarkUp"), {admissionNumber});
    if (rs.eof()) return std::nullopt;
    return RoomClass{rs.text(QStringLiteral("MarkUp")), rs.text(QStringLiteral("RoomClass"))};
}

std::optional<ColourLegend> ColourCoding() {
    const db::Recordset rs = Db().call(QStringLiteral("Inventory.Pharma_GetColorCoding"));
    if (rs.eof()) return std::nullopt;
    return ColourLegend{rs.text(QStringLiteral("RED")), rs.text(QStringLiteral("BLUE")),
                        rs.text(QStringLiteral("GREEN")), rs.text(QStringLiteral("ORANGE"))};
}

bool IsMedicareItem(const QString& itemId) {
    const db::Recordset rs = Db().call(QStringLiteral("Inventory.Pharma_IsMedicareItem"), {itemId});
    // The comparison is exact: any type other than "N", even a blank one, counts as covered.
    return !rs.eof() && rs.text(QStringLiteral("MedicareType")) != QLatin1String("N");
}

}  // namespace takehome
