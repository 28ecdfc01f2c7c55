#pragma once

// The manual charge screens' small hospital (tests/posting/ChargeFixture.h)
// with what the company screens price by: list costs and GSIS member
// amounts of the items.

#include "tests/posting/ChargeFixture.h"

namespace companyfixture {

using namespace chargefixture;

// List costs: kAmox 10.00 (15% makes 11.50), kSaline 10.10 (3% makes
// 10.403; its fixed charge is no company price), kGenericItem none.  GSIS
// member amounts at the main pharmacy: kAmox 8.75, kSaline 30.
inline constexpr double kAmoxCost = 10.0;
inline constexpr double kSalineCost = 10.10;
inline constexpr double kAmoxMember = 8.75;

inline void fillCompanies(db::Connection& c) {
    chargefixture::fill(c);
    c.execute(QStringLiteral("UPDATE Inventory.tbInvMaster SET ListCost = ? WHERE ItemID = ?"),
              {kAmoxCost, kAmox});
    c.execute(QStringLiteral("UPDATE Inventory.tbInvMaster SET ListCost = ? WHERE ItemID = ?"),
              {kSalineCost, kSaline});
    c.execute(
        QStringLiteral("UPDATE Inventory.tbInvent SET GSISAmount = ? WHERE ItemID = ? AND LocationID = '20'"),
        {kAmoxMember, kAmox});
    c.execute(
        QStringLiteral("UPDATE Inventory.tbInvent SET GSISAmount = ? WHERE ItemID = ? AND LocationID = '20'"),
        {30.0, kSaline});
}

// A line as the pharmacist enters it: the item, the dosage, the quantity.
inline void enterLine(posting::ChargeEntryForm& f, int row, const QString& code, const QString& dosage,
                      const QString& quantity) {
    lookUpCell(f, row, 1, code);
    if (!dosage.isEmpty()) lookUpCell(f, row, 3, dosage);
    commitCell(f, row, 4, quantity);
}

// A report file that prints each of its parameter fields as "NAME=[value]".
inline QString parameterReport(const QStringList& names) {
    QString params, lines;
    for (const QString& n : names) {
        params += QStringLiteral("<parameter name=\"%1\"/>").arg(n);
        lines += QStringLiteral("<text>%1=[{?%1}]</text>").arg(n);
    }
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?><report><page size=\"A4\" margin=\"8\"/>"
               "<parameters>%1</parameters><data><query>SELECT 1 AS \"One\"</query></data>"
               "<reportHeader>%2</reportHeader></report>")
        .arg(params, lines);
}

// The company-medicine records: "slip hospital patient item price quantity
// amount mark-up cost", in the order written.
inline QStringList companyRecords(db::Connection& c) {
    db::Recordset rs = c.query(QStringLiteral(
        "SELECT RefNum, HospNum, IdNum, ItemID, UnitPrice, Quantity, Amount, MarkUp, ListCost FROM "
        "Inventory.tbPharmaCompanyMeds ORDER BY CompanyMedsID"));
    QStringList out;
    for (; !rs.eof(); rs.moveNext())
        out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9")
                   .arg(rs.text(QStringLiteral("RefNum")), rs.text(QStringLiteral("HospNum")),
                        rs.text(QStringLiteral("IdNum")), rs.text(QStringLiteral("ItemID")))
                   .arg(rs.number(QStringLiteral("UnitPrice")))
                   .arg(rs.number(QStringLiteral("Quantity")))
                   .arg(rs.number(QStringLiteral("Amount")), 0, 'f', 2)
                   .arg(rs.text(QStringLiteral("MarkUp")))
                   .arg(rs.number(QStringLiteral("ListCost")), 0, 'f', 2);
    return out;
}

// The stock-card lines: "slip patient item quantity amount dosage", in the
// order posted.
inline QStringList stockCard(db::Connection& c) {
    db::Recordset rs = c.query(QStringLiteral(
        "SELECT RefNum, IdNum, ItemID, Quantity, Amount, DosageID FROM Inventory.tbInvStockcard ORDER BY "
        "StockCardID"));
    QStringList out;
    for (; !rs.eof(); rs.moveNext())
        out << QStringLiteral("%1 %2 %3 %4 %5 %6")
                   .arg(rs.text(QStringLiteral("RefNum")), rs.text(QStringLiteral("IdNum")),
                        rs.text(QStringLiteral("ItemID")))
                   .arg(rs.number(QStringLiteral("Quantity")))
                   .arg(rs.number(QStringLiteral("Amount")), 0, 'f', 2)
                   .arg(rs.text(QStringLiteral("DosageID")));
    return out;
}

// The stock-prompt log: "choice item quantity stock employee".
inline QStringList choiceLog(db::Connection& c) {
    db::Recordset rs = c.query(QStringLiteral(
        "SELECT Choice, ItemID, Quantity, StockOnHand, EmployeeID FROM Inventory.tbPharmaChoiceLog"));
    QStringList out;
    for (; !rs.eof(); rs.moveNext())
        out << QStringList{rs.text(QStringLiteral("Choice")), rs.text(QStringLiteral("ItemID")),
                           rs.text(QStringLiteral("Quantity")), rs.text(QStringLiteral("StockOnHand")),
                           rs.text(QStringLiteral("EmployeeID"))}
                   .join(QLatin1Char('|'));
    return out;
}

inline qint64 slipCounter(db::Connection& c) {
    return c
        .scalar(QStringLiteral("SELECT CounterValue FROM Inventory.tbPharmaCounter WHERE CounterName = "
                               "'DispensingChargeSlip'"))
        .toLongLong();
}

}  // namespace companyfixture
