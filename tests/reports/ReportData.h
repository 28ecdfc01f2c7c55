/*
 * Puts rows straight into three tables through the connection the caller passes. A stock-card row
 * is first described by a Line: the constructor takes what every row needs, the chained setters
 * change the rest and return the same object, and addLine() writes the result as one row. A Line
 * touches no table until then, so setters called after addLine() have no effect on the stored row.
 */
#pragma once

// Stock-card lines, items and company accounts for the report tests, written
// with the columns the report files read (REPORTS/README.md lists them).

#include <QDateTime>
#include <QString>

#include "platform/db/Connection.h"

namespace reportdata {

// Deletes every row of the three tables, not only those added here, so it belongs before the add
// functions.
inline void clear(db::Connection& c) {
    for (const char* t : {"Inventory.tbInvStockcard", "Inventory.tbInvMaster", "Build_File.tbCoCompany"})
        c.execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
}

inline void addItem(db::Connection& c, const QString& id, const QString& name, const QString& description) {
    c.execute(
        QStringLiteral("INSERT INTO Inventory.tbInvMaster (ItemID, ItemName, Description) VALUES (?, ?, ?)"),
        {id, name, description});
}

inline void addCompany(db::Connection& c, const QString& account, const QString& company, const QString& bc) {
    c.execute(QStringLiteral(
                  "INSERT INTO Build_File.tbCoCompany (AccountNum, Company, BusinessClass) VALUES (?, ?, ?)"),
              {account, company, bc});
}

// Without any setter this is a plain charge by user 1001 at location 20 in shift 1.
struct Line {
    Line(QString idnum, QString hospnum, QString item, QDateTime when, QString refnum, double quantity,
         double amount)
        : idnum(std::move(idnum)),
          hospnum(std::move(hospnum)),
          item(std::move(item)),
          when(std::move(when)),
          refnum(std::move(refnum)),
          quantity(quantity),
          amount(amount) {}
    // Shares transType and creditMemo with adjusted(), so the later of the two calls wins.
    // Quantity and amount keep the sign they were given.
    Line& returned(const QString& creditMemo) {
        transType = 2;
        this->creditMemo = creditMemo;
        return *this;
    }
    Line& adjusted(const QString& adjustmentSlip) {
        transType = 3;
        creditMemo = adjustmentSlip;
        return *this;
    }
    Line& at(const QString& l) {
        location = l;
        return *this;
    }
    Line& inShift(int s) {
        shift = s;
        return *this;
    }
    Line& by(const QString& u) {
        user = u;
        return *this;
    }
    Line& discounted(double d) {
        discount = d;
        return *this;
    }
    // A cash sale of a transcribed order (the receipt in RefNum).
    Line& cashSale() {
        // A filled cashId is what makes addLine() store a CashIDnum.
        cashId = QStringLiteral("CASH");
        patientType = QStringLiteral("O");
        return *this;
    }
    Line& withDosage(const QString& d) {
        dosage = d;
        return *this;
    }
    Line& outPatient() {
        patientType = QStringLiteral("O");
        return *this;
    }
    Line& chargedTo(const QString& a) {
        account = a;
        return *this;
    }

    QString idnum, hospnum, item;
    QDateTime when;
    QString refnum;
    double quantity = 0, amount = 0;
    // Stored in the DocKind column; 0 is a plain charge.
    int transType = 0;  // 2 returned, 3 adjusted
    QString creditMemo;
    QString dosage;
    QString patientType;  // "O" out-patient
    QString account;
    QString user = QStringLiteral("1001");
    QString location = QStringLiteral("20");
    int shift = 1;
    double discount = 0;
    QString cashId;
};

inline void addLine(db::Connection& c, const Line& l) {
    // The values must follow the order of the column list. An empty cashId is stored as null, so
    // that a test for "CashIDnum IS NOT NULL" picks out the cash lines only; the other texts go in
    // as they are.
    c.execute(
        QStringLiteral(
            "INSERT INTO Inventory.tbInvStockcard (IdNum, HospNum, ItemID, TransDate, RefNum, "
            "CreditMemoNum, Quantity, Amount, Discount, UserID, DosageID, DocKind, PatientType, "
            "AccountNum, LocationID, Shift, CashIDnum) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "?, ?, ?)"),
        {l.idnum, l.hospnum, l.item, l.when, l.refnum, l.creditMemo, l.quantity, l.amount, l.discount, l.user,
         l.dosage, l.transType, l.patientType, l.account, l.location, l.shift,
         l.cashId.isEmpty() ? QVariant() : QVariant(l.cashId)});
}

}  // namespace reportdata
