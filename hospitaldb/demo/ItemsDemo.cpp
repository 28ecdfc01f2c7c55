/*
 * Writes the item masters, a stock and price row per item for each of the two pharmacies, and the
 * discount cards' items. A hand-written list comes first, because the fixed prices are set
 * afterwards by updating its stock rows. Larger scales then add generated items through two bulk
 * inserts, which fill the same two tables with fewer columns.
 */
#include "hospitaldb/demo/BulkInsert.h"
#include "hospitaldb/demo/Demo.h"
#include "platform/db/Connection.h"

namespace hospitaldb::demo {

// The pharmacy's items with their stock and prices at the main pharmacy
// ("20") and the satellite ("186"), and what the discount cards give.
void fillItems(db::Connection& c, const Options& o) {
    // The rows below are initialised by position, so a new field belongs at the end or every row
    // must change with it. Many neighbouring fields share a type, and a shifted value would still
    // compile.
    struct Item {
        const char* id;
        const char* name;
        const char* description;
        const char* genericId;
        const char* barcode;
        const char* classId;
        const char* antibiotic;
        // Written as 0 or 1; the supplies of class S have 0 and all the other items 1.
        int seniorDiscounted;
        int mdrp;
        const char* medicare;
        const char* route;
        double cost;
        double priceIn;   // in-patient selling price at the main pharmacy
        double priceOut;  // out-patient selling price
        // A stock of zero still gets its row: MERO1G has 40 at the main pharmacy and 0 at the
        // satellite, where it is priced all the same.
        double stockMain;
        double stockSatellite;
    };
    // Other demo fillers name these items by code, for instance the counter prices and the
    // history's served lines, so a code changed here must be changed there too.
    const Item items[] = {
        {"AMOX500", "Amoxicillin", "500 mg capsule", "1001", "4800016110016", "A", "1", 1, 0, "1", "O", 6.20,
         12.50, 11.75, 1200, 300},
        {"CEFU750", "Cefuroxime", "750 mg vial", "1002", "4806503110752", "A", "2", 1, 0, "1", "I", 98.00,
         185.00, 172.50, 150, 40},
        {"CIPR500", "Ciprofloxacin", "500 mg tablet", "1003", "", "A", "3", 1, 0, "1", "O", 7.80, 15.00,
         14.25, 800, 200},
        {"CEFT1G", "Ceftriaxone", "1 g vial", "1004", "4806503110011", "A", "4", 1, 0, "1", "I", 65.00,
         128.00, 119.00, 260, 60},
        {"MERO1G", "Meropenem", "1 g vial", "1005", "", "A", "5", 1, 0, "1", "I", 720.00, 1350.00, 1295.00,
         40, 0},
        {"PARA250S", "Paracetamol", "250 mg/5 mL syrup, 60 mL", "1010", "4800047820126", "A", "", 1, 0, "1",
         "O", 28.00, 52.00, 48.50, 90, 24},
        {"PARA500", "Paracetamol", "500 mg tablet", "1010", "4806502250118", "A", "", 1, 0, "1", "O", 1.10,
         2.25, 2.00, 5000, 1500},
        {"METF500", "Metformin", "500 mg tablet", "1020", "4806503220505", "A", "", 1, 1, "1", "O", 2.40,
         5.00, 4.60, 2400, 600},
        {"LOSA50", "Losartan potassium", "50 mg tablet", "1021", "4806503220529", "A", "", 1, 1, "1", "O",
         7.50, 14.00, 13.25, 1800, 450},
        {"AMLO5", "Amlodipine", "5 mg tablet", "1022", "4806503220512", "A", "", 1, 1, "1", "O", 4.10, 8.50,
         8.00, 2000, 500},
        {"OMEP20", "Omeprazole", "20 mg capsule", "1030", "", "A", "", 1, 0, "1", "O", 8.90, 18.00, 17.00,
         900, 250},
        {"SALB25", "Salbutamol", "2.5 mg/2.5 mL nebule", "1031", "", "A", "", 1, 0, "1", "I", 9.50, 19.00,
         18.00, 600, 150},
        {"ASA80", "Aspirin", "80 mg tablet", "1032", "", "A", "", 1, 0, "1", "O", 0.90, 1.75, 1.60, 3000,
         800},
        {"ASCO500", "Ascorbic acid", "500 mg tablet", "1033", "", "B", "", 1, 0, "N", "O", 1.50, 3.00, 2.75,
         2500, 700},
        {"INSR100", "Insulin, regular human", "100 IU/mL, 10 mL vial", "1034", "", "A", "", 1, 0, "1", "I",
         410.00, 690.00, 655.00, 60, 12},
        {"PNSS1L", "Sodium chloride 0.9%", "1 L IV solution", "1040", "", "C", "", 1, 0, "1", "I", 48.00,
         95.00, 88.00, 400, 100},
        {"D5LR1L", "Dextrose 5% in lactated Ringer's", "1 L IV solution", "1041", "", "C", "", 1, 0, "1", "I",
         55.00, 110.00, 102.00, 350, 80},
        {"SYR3CC", "Disposable syringe", "3 mL with 23G needle", "", "4800361003033", "S", "", 0, 0, "3", "",
         3.20, 8.00, 7.50, 4000, 1000},
        {"IVCAN18", "IV cannula", "gauge 18", "", "", "S", "", 0, 0, "3", "", 22.00, 45.00, 42.00, 500, 120},
        {"GAUZE4", "Sterile gauze pad", "4 x 4 in, pack of 10", "", "4800361004047", "S", "", 0, 0, "3", "",
         12.00, 25.00, 23.00, 700, 150},
        // Coded in mixed case by the supplier's catalogue import; found by
        // "ZINC20S" or "zinc20s" alike.
        {"Zinc20s", "Zinc sulfate", "20 mg/5 mL syrup, 60 mL", "", "", "B", "", 1, 0, "N", "O", 45.00, 88.00,
         82.00, 120, 30},
    };
    // Status is the literal 0, which leaves thirteen values to bind for fourteen columns. They
    // follow the column order, not that of Item: the cost comes before the antibiotic class.
    const QString masterSql = QStringLiteral(
        "INSERT INTO Inventory.tbInvMaster (ItemID, ItemName, Description, GenericID, Barcode, ClassID, "
        "Status, "
        "IsSeniorDiscounted, isMDRP, MedicareType, ListCost, AntiBioticClassID, OralOrInjectible, "
        "SupplierID) "
        "VALUES (?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?)");
    const QString inventSql = QStringLiteral(
        "INSERT INTO Inventory.tbInvent (ItemID, LocationID, StockOnHand, SellingPriceIn, SellingPriceOut, "
        "AverageCost, "
        "RateA, RateB, MarkupIn, MarkupOut, FixedPrice, FixedCharge, FixedEmp, GSISAmount, TeskariPrice, "
        "HMOPrice) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // Turns an empty string into a null QVariant, so that the column holds NULL rather than an
    // empty text. The syringe, for example, gets no generic, antibiotic class or route. The
    // pointer is read at once and must not be null.
    auto text = [](const char* s) { return *s ? QVariant(QString::fromLatin1(s)) : QVariant(); };
    const QVariant none;
    for (const Item& it : items) {
        const QString id = QString::fromLatin1(it.id);
        c.execute(masterSql, {id, QString::fromLatin1(it.name), QString::fromLatin1(it.description),
                              text(it.genericId), text(it.barcode), QString::fromLatin1(it.classId),
                              it.seniorDiscounted, it.mdrp, QString::fromLatin1(it.medicare), it.cost,
                              text(it.antibiotic), text(it.route), QStringLiteral("SUP-014")});
        // Rate B: the higher rate some clients charge company patients.
        const double rateB = it.priceIn * 1.10;
        // The main pharmacy keeps the fixed prices and the price lists.
        const bool drug = QByteArray(it.classId) != "S";
        // Only the main pharmacy's row carries the last three prices, and only for items outside
        // class S. AMOX500 at 12.50 gets a rate B of 13.75, a GSISAmount of 10.00, a TeskariPrice
        // of about 10.96 and an HMOPrice of about 13.13. The three nulls before them are the fixed
        // prices, set for a few items after the loop. The mark-ups of 30 and 25 are the same for
        // every item and are not worked out from its cost.
        c.execute(inventSql,
                  {id, QStringLiteral("20"), it.stockMain, it.priceIn, it.priceOut, it.cost, it.priceIn,
                   rateB, 30.0, 25.0, none, none, none, drug ? QVariant(it.priceIn * 0.80) : none,
                   drug ? QVariant(it.priceIn * 0.8765) : none, drug ? QVariant(it.priceIn * 1.05) : none});
        // Selling prices, cost and rates match the main pharmacy's; only the stock differs, and
        // the fixed prices and price lists stay NULL.
        c.execute(inventSql, {id, QStringLiteral("186"), it.stockSatellite, it.priceIn, it.priceOut, it.cost,
                              it.priceIn, rateB, 30.0, 25.0, none, none, none, none, none, none});
    }
    // Fixed prices agreed with the hospital's management.
    c.execute(QStringLiteral(
        "UPDATE Inventory.tbInvent SET FixedPrice = 90, FixedCharge = 95 WHERE ItemID = 'PNSS1L' "
        "AND LocationID = '20'"));
    // FixedPrice stays NULL here, so this item has a fixed charge of 105 beside its in-patient
    // price of 110 but no fixed price.
    c.execute(QStringLiteral(
        "UPDATE Inventory.tbInvent SET FixedCharge = 105 WHERE ItemID = 'D5LR1L' AND LocationID = "
        "'20'"));
    // Only the employees' price is fixed, at 1.50 against an in-patient price of 2.25. Like the
    // updates above, it needs the row the loop inserted, and the satellite's row is left alone.
    c.execute(QStringLiteral(
        "UPDATE Inventory.tbInvent SET FixedEmp = 1.5 WHERE ItemID = 'PARA500' AND LocationID = '20'"));

    // Discount cards: type 1 the Diabetes Care Card, type 2 the Heart Care
    // Card of the manufacturers' programme.
    const QString cardSql = QStringLiteral(
        "INSERT INTO Inventory.tbPharmaCardItem (CardTypeID, ItemID, Discount, MonthlyLimit) VALUES (?, ?, "
        "?, ?)");
    // The percentages of these three card items equal the manufacturers' discounts that
    // fillCounterAssessment gives the same items: 10 for METF500, 15 for LOSA50 and AMLO5.
    c.execute(cardSql, {1, "METF500", 10.0, 60.0});
    c.execute(cardSql, {2, "LOSA50", 15.0, 30.0});
    c.execute(cardSql, {2, "AMLO5", 15.0, 30.0});

    // A bigger formulary for benchmarks.
    const int extra = (o.scale - 1) * 100;
    // Values are added in the order of these columns. Barcode and antibiotic class are not among
    // them, so the generated items are given neither.
    BulkInsert masters(
        c, QStringLiteral("Inventory.tbInvMaster"),
        {QStringLiteral("ItemID"), QStringLiteral("ItemName"), QStringLiteral("Description"),
         QStringLiteral("GenericID"), QStringLiteral("ClassID"), QStringLiteral("Status"),
         QStringLiteral("IsSeniorDiscounted"), QStringLiteral("isMDRP"), QStringLiteral("MedicareType"),
         QStringLiteral("ListCost"), QStringLiteral("OralOrInjectible"), QStringLiteral("SupplierID")});
    BulkInsert stock(c, QStringLiteral("Inventory.tbInvent"),
                     {QStringLiteral("ItemID"), QStringLiteral("LocationID"), QStringLiteral("StockOnHand"),
                      QStringLiteral("SellingPriceIn"), QStringLiteral("SellingPriceOut"),
                      QStringLiteral("AverageCost"), QStringLiteral("RateA"), QStringLiteral("RateB"),
                      QStringLiteral("MarkupIn"), QStringLiteral("MarkupOut")});
    // Scale 1 makes extra 0 and adds nothing; scale 3 adds 200 items with 400 stock rows.
    for (int i = 0; i < extra; ++i) {
        // Padded to five digits, so item 7 is GEN00007 and the codes sort in numeric order up to
        // 99999.
        const QString id = QStringLiteral("GEN%1").arg(i, 5, 10, QLatin1Char('0'));
        // Prices run from 5 to 204 and then start again: items 0 and 200 both cost 5. The same
        // scale therefore always gives the same prices.
        const double price = 5.0 + i % 200;
        // Generic numbers start at 5000, clear of the 1001 to 1041 used by the hand-written items,
        // so no generated item shares a generic with them.
        masters.add({id, QStringLiteral("Generic item %1").arg(i), QStringLiteral("tablet"),
                     QStringLiteral("%1").arg(5000 + i), QStringLiteral("A"), 0, 1, 0, QStringLiteral("1"),
                     price / 2, QStringLiteral("O"), QStringLiteral("SUP-014")});
        for (const char* location : {"20", "186"})
            stock.add({id, QString::fromLatin1(location), 1000.0, price, price * 0.95, price / 2, price,
                       price * 1.1, 30.0, 25.0});
    }
    // Both inserts are finished only after the loop, as each pass adds to the two of them.
    masters.finish();
    stock.finish();
}

}  // namespace hospitaldb::demo
