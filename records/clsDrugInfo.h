#pragma once

#include <QString>

// The drug record: the short description, stock, prices, cost, mark-up and
// flags of one item at one location.  The session holds two, gDrugInfo (the
// transcription sale) and gDrugInfoCash (the counter assessment).  A search
// that finds nothing leaves the properties as they were.
class clsDrugInfo {
public:
    double MarkUpAmount = 0;
    double UnitCost = 0;
    bool Discounted = false;
    QString Classification;
    QString DrugName;
    QString Description;
    double StockOnHand = 0;
    double SellingPriceIn = 0;
    double SellingPriceOut = 0;
    // False for an item marked inactive.
    bool Active = false;
    // The item's code as stored: the code typed may differ in letter case,
    // and what the screen saves names the item by this one.
    QString DrugCode;

    // True when the location holds the item (the properties then describe
    // it); the code may be typed in any letter case.  Reads through the session's shared recordset gRs, which
    // is closed afterwards.  A database failure, or a Null in any column but the status, raises AppError with
    // the source "clsDrugInfo.Search"; properties copied before the failure keep their new values.
    bool Search(const QString& code, const QString& location);
};
