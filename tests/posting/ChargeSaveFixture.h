#pragma once

// What the tests of committing, saving and printing manual charges add to
// the charge screens' hospital (ChargeFixture.h): items priced for the
// prompts' thresholds, complete lines put on a screen, the hands that
// commit a cell and answer the stock and large-line prompts, and the rows a
// save writes.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/db/Connection.h"
#include "posting/ChargePricing.h"
#include "posting/ManualChargeForm.h"
#include "posting/frmEntry.h"
#include "posting/frmEntryOP.h"
#include "tests/posting/ChargeFixture.h"

namespace chargesave {

using namespace chargefixture;

// Items of their own (stock and prices at "20", in and out alike): a short
// stock, a price that makes 3 units 5000.01, one that makes 2 units 5000.00.
inline const QString kShort = QStringLiteral("30001");      // Cefalexin, 10 on hand at 20.00
inline const QString kDear = QStringLiteral("30002");       // Meropenem, 1666.67
inline const QString kDearEven = QStringLiteral("30003");   // Imipenem, 2500.00
inline const QString kPlenty = QStringLiteral("30004");     // Ascorbic acid, 500 on hand at 12.50
inline const QString kUnstocked = QStringLiteral("30009");  // on file, stocked nowhere

inline void addItems(db::Connection& c) {
    using testrows::insert;
    const auto priced = [](double price) {
        return QVariantMap{{"SellingPriceIn", price}, {"SellingPriceOut", price}, {"RateA", price}};
    };
    insert(c, {item(kShort, "Cefalexin"), item(kDear, "Meropenem", {{"Description", "1 g"}}),
               item(kDearEven, "Imipenem", {{"Description", "500 mg vial"}}), item(kUnstocked, "Nystatin"),
               item(kPlenty, "Ascorbic acid"), stock(kPlenty, "20", 500), stock(kShort, "20", 10, priced(20)),
               stock(kDear, "20", 50, priced(1666.67)), stock(kDearEven, "20", 50, priced(2500))});
    // Saline (fixed charge 95) in plenty.
    c.execute(QStringLiteral("UPDATE Inventory.tbInvent SET StockOnHand = 200 WHERE ItemID = ?"), {kSaline});
}

// ---- Hands.

// The stock prompt: "proceed", "cancel" or "find" (a substitute).
inline testsupport::Modals::Hands overStock(const QString& answer) {
    return [answer](ui::Form& f) {
        const QString image = answer == QLatin1String("proceed") ? QStringLiteral("imgProceed(0)")
                              : answer == QLatin1String("find")  ? QStringLiteral("imgFind(0)")
                                                                 : QStringLiteral("imgCancel(0)");
        testsupport::click(f, image);
    };
}

// The large-line confirmation: Yes or No.
inline testsupport::Modals::Hands overQty(bool yes) {
    return [yes](ui::Form& f) {
        testsupport::click(f, yes ? QStringLiteral("imgYes(0)") : QStringLiteral("imgNo(0)"));
    };
}

// A line as the pharmacist completes it: the item and the dosage looked
// up, the quantity committed within the stock.
inline void enterLine(posting::ManualChargeForm& f, int row, const QString& code, const QString& quantity,
                      const QString& dosage = QStringLiteral("OD")) {
    lookUpCell(f, row, 1, code);
    lookUpCell(f, row, 3, dosage);
    commitCell(f, row, 4, quantity);
}

// A complete line put on the screen as the look-ups and the commit leave
// it: the item's name, stock and price, a dosage, the quantity and its
// amount.
struct Item {
    QString code;
    QString description;
    double stock;
    double price;
};
inline void putLine(posting::ManualChargeForm& f, int row, const Item& item, double quantity) {
    posting::ChargeLine& l = f.entryLines().line(row);
    l.code = item.code;
    l.description = item.description;
    l.dosage = QStringLiteral("OD");
    l.stock = item.stock;
    l.unitPrice = item.price;
    l.quantity = quantity;
    l.amount = posting::CommittedAmount(quantity, item.price, posting::Figure());
    l.grossAmount = l.amount;
    f.grid().refresh();
}

// The screens with a patient who passes every check.
inline frmEntryOP& outPatientScreen(db::Connection& c) {
    return openWithPatient<frmEntryOP>(c, &frmEntryOP::Controls::txtHospNum, kVisitOpen);
}
inline frmEntry& inPatientScreen(db::Connection& c) {
    return openWithPatient<frmEntry>(
        c, &frmEntry::Controls::txtFind, kAdmOpen,
        {{posting::kPatientsMedNotice, ui::vbInformation, QStringLiteral("Message")}});
}
inline posting::ManualChargeForm& screenOf(db::Connection& c, const QString& screen) {
    if (screen == QLatin1String("OP")) return outPatientScreen(c);
    return inPatientScreen(c);
}

// The grid column of the stock prompt's answer.
inline int choiceColumn(const posting::ManualChargeForm& f) {
    return f.patientKind() == posting::PatientKind::OutPatient ? 13 : 12;
}

// ---- What a save wrote.

inline int count(db::Connection& c, const QString& sql, const db::Params& params = {}) {
    return c.scalar(sql, params).toInt();
}
inline int stockCardRows(db::Connection& c) {
    return count(c, QStringLiteral("SELECT COUNT(*) FROM Inventory.tbInvStockcard"));
}
inline qint64 slipCounter(db::Connection& c) {
    return c
        .scalar(QStringLiteral(
            "SELECT CounterValue FROM Inventory.tbPharmaCounter WHERE CounterName = 'DispensingChargeSlip'"))
        .toLongLong();
}
// "slip item" of every stock-card line, in posting order.
inline QStringList postedLines(db::Connection& c) {
    db::Recordset rs =
        c.query(QStringLiteral("SELECT RefNum, ItemID FROM Inventory.tbInvStockcard ORDER BY StockCardID"));
    QStringList out;
    for (; !rs.eof(); rs.moveNext())
        out << rs.text(QStringLiteral("RefNum")) + QLatin1Char(' ') + rs.text(QStringLiteral("ItemID"));
    return out;
}

}  // namespace chargesave
