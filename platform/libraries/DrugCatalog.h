#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "platform/db/Recordset.h"
#include "platform/libraries/DocumentCounters.h"
#include "platform/libraries/FamilyLibrary.h"
#include "platform/libraries/StockCardPosting.h"

namespace db {
class Row;
class Save;
}  // namespace db

class DrugCatalog;

// Stock and prices of the current item at the location it was searched at.
// Percentages are whole numbers (20 = 20 %).
struct InventRecord {
    double StockOnHand = 0;
    double SellingPriceIn = 0;
    double SellingPriceOut = 0;
    double AverageCost = 0;
    double RateA = 0;  // base rate of the mark-up group
    double RateB = 0;  // company rate
    double MarkupIn = 0;
    double MarkupOut = 0;
    QString barCode;
    // The manufacturer's discount on the item: per cent, amount per unit
    // and the day it ends ("mm/dd/yyyy", empty when there is none).
    double MacDiscPercent = 0;
    double MacDiscAmount = 0;
    QString MacExpiry;
};

// The generic names items are grouped under; nurses may request a generic
// instead of an item.
class GenericRecord {
public:
    explicit GenericRecord(DrugCatalog& catalog) : catalog_(catalog) {}
    GenericRecord(const GenericRecord&) = delete;
    GenericRecord& operator=(const GenericRecord&) = delete;

    // Finds the generic of the identifier (a number, as requests carry it);
    // GenericName then names it.  A search that finds nothing leaves the
    // name as it was.
    bool Search(double genericId);

    QString GenericName;

private:
    DrugCatalog& catalog_;
};

// The supplier of the current item; an empty name when it has none.
struct SupplierRecord {
    QString SupplierName;
};

// The catalogue's current item: the item of the last successful SearchDrug.
// A search that finds nothing leaves every property as it was, so a screen
// that reads the record later (a save, a print) still sees the item it
// showed.
class DrugRecord {
public:
    explicit DrugRecord(DrugCatalog& catalog);
    DrugRecord(const DrugRecord&) = delete;
    DrugRecord& operator=(const DrugRecord&) = delete;

    // Finds the item (its code trimmed, in any letter case) at the location,
    // or at the main pharmacy ("20") when no location is given, and makes it
    // the current item; DrugCode is then the code as stored.  False when the
    // location does not hold the item.  The location is only read.  A
    // database failure throws AppError.
    bool SearchDrug(const QString& code);
    bool SearchDrug(const QString& code, const QString& location);
    // Which of `codes` the location holds, each found as SearchDrug finds
    // it, all in one look-up (a save asks it once for a slip's lines): the
    // codes found, as given.  The current item is left as it is.
    QSet<QString> ItemsAt(const QStringList& codes, const QString& location);
    // The same asked among a save's reads (db::Save::read, on the save's
    // connection): what it answers once the save sent its reads.
    static std::function<QSet<QString>()> ItemsAt(db::Save& save, const QStringList& codes,
                                                  const QString& location);
    // An item as a look-up of several finds it: what SearchDrug makes
    // current of it that a list or a slip reads.
    struct FoundDrug {
        QString DrugCode;  // as stored
        QString DrugName;
        QString Description;
        QString OralOrInjectible;
        int Status = 0;  // 1 for an inactive item
        double StockOnHand = 0;
        double SellingPriceIn = 0;
        double SellingPriceOut = 0;
    };
    // Several items at once, each found as SearchDrug finds it at the
    // location, in one look-up (a list asks it once for its lines, a save
    // once for its slip): the items the location holds, by the code given.
    // The current item is left as it is.
    QHash<QString, FoundDrug> SearchDrugs(const QStringList& codes, const QString& location);
    // The same, by the place of each code given (a list that reads its
    // lines' drugs whenever it is shown takes each line's by its place, not
    // by its code).
    class FoundDrugs {
    public:
        // The item found for codes[given], or nullptr.
        const FoundDrug* of(qsizetype given) const;

    private:
        friend class DrugRecord;
        // Each distinct code's item, and each code given's distinct code.
        std::vector<std::optional<FoundDrug>> distinct_;
        QList<qsizetype> distinctOf_;
    };
    FoundDrugs SearchDrugsInOrder(const QStringList& codes, const QString& location);
    // ItemsAt and SearchDrugs asked with a save's other reads
    // (db::Pipeline::later: one statement for all the codes on PostgreSQL),
    // answered by the function they give once the save has sent its reads.
    std::function<QSet<QString>()> ItemsAtLater(const QStringList& codes, const QString& location);
    std::function<QHash<QString, FoundDrug>()> SearchDrugsLater(const QStringList& codes,
                                                                const QString& location);

    QString DrugCode;
    QString DrugName;
    QString Description;
    QString GenericName;
    QString OralOrInjectible;
    // 1 for an inactive item, 0 for an active one.
    int Status = 0;
    bool isInactive() const { return Status == 1; }
    // The item takes the senior-citizen discount.
    bool SeniorCitizenDiscounted = false;
    InventRecord Invent;
    SupplierRecord Supplier;

    // Every line posted to the patient (admission or visit number, trimmed),
    // in the order they were posted: issued under charge slips, returned
    // under credit memos, corrected under adjustment slips.  The posted-
    // medicines lists ask with mode 2, the only list the library keeps; the
    // mode is not read.  No row when nothing was posted.  Columns, by
    // position (their names are the lists' headings):
    //   0 "Trans. Date"   when posted, "mm/dd/yyyy hh:mm:ss"
    //   1 "Ref. #"        the document: the charge slip of an issued line,
    //                     the credit memo or adjustment slip of the others
    //   2 "Posted By"     who posted the line (name, or code when unknown)
    //   3 "Drug Name"     name and description of the item
    //   4 "Drug Code"     item code
    //   5 "Transaction"   "Issued", "Returned" or "Adjusted"
    //   6 "Quantity"      the quantity, without sign
    //   7 "Amount"        the amount charged, without sign, "#,##0.00"
    //   8 "Dosage"
    //   9 "Charge Slip"   the slip the item was issued under
    //  10 "Shift"
    //  11 "Station"       the station the line was posted for (the in-patient
    //                     charge slip prints it before the room number)
    //  12 "Remarks"
    //  13 "Gross Amount"  the amount before the discount the line was
    //                     charged net of (column 7 plus the stored discount)
    // Returned and adjusted lines show what was taken off the patient's
    // charges: their quantity and amount are given without sign, whichever
    // sign the posting stored.
    db::Recordset ListPostedDrugs(const QString& idnum, int mode);

    // What was issued before to the patient (admission or visit number,
    // trimmed) of the item, the latest first, for the previous-orders list:
    // "Trans. Date" ("mm/dd/yyyy hh:mm:ss"), "Frequency" (the dosage code),
    // "Quantity", "Dosage" (what the dosage code means) and "Remark".  No
    // row when the item was never issued to the patient.
    db::Recordset ListProfile(const QString& patient, const QString& itemCode);

    // ---- The nurse requests (DrugCatalogRequests.cpp).

    // The patient's request lines to the pharmacy from the station that are
    // still open, oldest first: "IsGeneric", "Drug Code" (the item code, or
    // the generic's identifier), "Dosage", "Quantity", "Remarks",
    // "RequestNumber", "user" (the requesting nurse), "Request Date"
    // ("mm/dd/yyyy hh:mm:ss"), "Amount", "barCode" (the item's), and
    // "TargetLocationID", "DoctorID" and "Doctor" (the requesting doctor's
    // name).  The out-patient screens pass "O" as the patient class; the
    // identifier alone already tells an admission from a visit.
    db::Recordset ListPendingRequests(const QString& patientId, const QString& stationId,
                                      const QString& patientClass = QString());
    // As ListProfile, of every item of the generic, with the item's name as
    // "Product Name" after the date.
    db::Recordset ListProfileGeneric(const QString& patient, double genericId);

    GenericRecord Generic;

    // ---- Unit doses (DrugCatalogUnitDose.cpp).

    // The admitted patient's standing unit-dose orders (admission number,
    // trimmed), in the order the wards placed them, discontinued ones
    // included: "DrugCode", "RecordStatus" ("R" once discontinued, else
    // empty), "DosageID", "Quantity", "Amount", "Remark".
    db::Recordset ListUnitDose(const QString& patient);
    // The same orders handed row by row as they are read, their columns by
    // position in that order (a list that builds its lines from them keeps
    // no copy).
    void ReadUnitDose(const QString& patient, const std::function<void(const db::Row&)>& f);
    // ---- Requests (DrugCatalogTakeHome.cpp).

    // The request line of the number (trimmed), a nurse request or a
    // take-home line, is no longer open: a line still open is marked
    // revoked ("R", with who and when); a line already closed (posted,
    // cancelled, revoked) is left as it is, so revoking again changes
    // nothing.
    void RevokePendingRequest(const QString& requestNumber);

    // The location every search without one reads.
    static QString defaultLocation() { return QStringLiteral("20"); }

    // ---- Taking medicines back (DrugCatalogReturns.cpp).

    // The quantity of the item (code as stored) issued to the patient
    // (admission or visit number), over all its charge slips; 0 when it was
    // never issued to the patient.  Returns and corrections do not count.
    double QuantityIssued(const QString& idnum, const QString& code);
    // The dispensing charge-slip, credit-memo and adjustment-slip counters.
    DocumentCounters Chargeslip;
    // Posts one line to the stock card (see StockCardPosting); it is
    // written when the call returns, or with the caller's transaction.
    void AppendStockCard(const StockCardPosting& line);

private:
    DrugCatalog& catalog_;
};

// "DrugCatalogLib.DrugCatalog".  The drug catalogue: drug search, stock and prices, the document-number
// counters and the stock-card posting of the pharmacy.
class DrugCatalog : public FamilyLibrary {
public:
    DrugCatalog() : Drug(*this) {}
    QString libraryName() const override { return QStringLiteral("DrugCatalogLib.DrugCatalog"); }

    // Connects to the open session connection named by the string.
    bool InitConnect(const QString& connectionString) { return connectTo(connectionString); }

    DrugRecord Drug;

private:
    friend class DrugRecord;
    friend class GenericRecord;
};
