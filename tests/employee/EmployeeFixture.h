#pragma once

// The hospital of the manual charge tests (tests/posting/ChargeFixture.h)
// with what the employee medicines screen adds: the employees' roster, an
// employee with a visit, the employees' accounts with their credit limits
// and this year's charges, a fringe-benefit account, an item with a fixed
// employee price, an item that takes the slip's rate, and the series of
// the out-patient visit numbers.

#include "tests/posting/ChargeFixture.h"

namespace employeefixture {

using chargefixture::kAmox;
using chargefixture::kNamed;
using chargefixture::kPersonEmployee;
using chargefixture::kSaline;
using testrows::day;
using testrows::insert;
using testrows::row;

// An employee with a visit on the employees' account EMP-RF.
inline const QString kEmployeeVisit = QStringLiteral("26000100B");
inline const QString kEmployeeHospNum = QStringLiteral("00100010");
// An employee charged to a company that is no employees' account.
inline const QString kCompanyEmployee = QStringLiteral("00100011");
// The first visit number the registration draws.
constexpr qint64 kNextVisit = 26000200;
// EMP-RF may charge 1,000.00 a year; 900.00 of it was charged this year.
constexpr double kCreditLimit = 1000;
constexpr double kChargedThisYear = 900;
inline const QString kFringeAccount = QStringLiteral("FB-SIGH");

inline QVariantMap employee(const QString& id, const QString& hospNum, const QString& last,
                            const QString& first, const QString& account) {
    return row(QStringLiteral("Build_File.tbCoEmployee"), {{"EmployeeID", id},
                                                           {"HospNum", hospNum},
                                                           {"LastName", last},
                                                           {"FirstName", first},
                                                           {"MiddleName", "Reyes"},
                                                           {"AccountNum", account}});
}

inline void fill(db::Connection& c) {
    chargefixture::fill(c);
    c.execute(QStringLiteral("UPDATE Build_File.tbCoCompany SET CreditLimit = ? WHERE AccountNum = 'EMP-RF'"),
              {kCreditLimit});
    insert(c, testrows::company(
                  kFringeAccount,
                  {{"Company", "Employees' Fringe Benefits"}, {"Class", "F"}, {"CreditLimit", 20000.0}}));
    insert(c, {chargefixture::person(kEmployeeHospNum, QStringLiteral("Castillo"), QStringLiteral("Miguel"),
                                     "EMP-RF"),
               chargefixture::person(kCompanyEmployee, QStringLiteral("Pascual"), QStringLiteral("Gloria"),
                                     "C-MERALCO"),
               row(QStringLiteral("Patient_Data.tbOutPatient"), {{"IDNum", kEmployeeVisit},
                                                                 {"HospNum", kEmployeeHospNum},
                                                                 {"AdmDate", day(0, 8)},
                                                                 {"AccountNum", "EMP-RF"},
                                                                 {"Class", "C"}})});
    insert(c, {employee(QStringLiteral("E-01"), kEmployeeHospNum, QStringLiteral("CASTILLO"),
                        QStringLiteral("MIGUEL"), QStringLiteral("EMP-RF")),
               employee(QStringLiteral("E-02"), kPersonEmployee, QStringLiteral("MERCADO"),
                        QStringLiteral("ERLINDA"), QStringLiteral("EMP-RF")),
               employee(QStringLiteral("E-03"), kCompanyEmployee, QStringLiteral("PASCUAL"),
                        QStringLiteral("GLORIA"), QStringLiteral("C-MERALCO")),
               employee(QStringLiteral("E-04"), QStringLiteral("00100012"), QStringLiteral("M%RTIN"),
                        QStringLiteral("JOSE"), QStringLiteral("EMP-RF"))});
    // This year's charges of EMP-RF, and one of last year that no longer
    // counts.
    insert(c, {testrows::stockLine({{"IdNum", kEmployeeVisit},
                                    {"ItemID", kAmox},
                                    {"RefNum", "0011000"},
                                    {"Amount", kChargedThisYear},
                                    {"AccountNum", "EMP-RF"},
                                    {"TransDate", day(-20)}}),
               testrows::stockLine({{"IdNum", kEmployeeVisit},
                                    {"ItemID", kAmox},
                                    {"RefNum", "0010000"},
                                    {"Amount", 5000.0},
                                    {"AccountNum", "EMP-RF"},
                                    {"TransDate", day(-400)}})});
    // Paracetamol and co-trimoxazole have a fixed employee price of 1.50;
    // amoxicillin takes the slip's rate.
    c.execute(QStringLiteral("UPDATE Inventory.tbInvent SET FixedEmp = 1.5 WHERE ItemID IN (?, ?) AND "
                             "LocationID = '20'"),
              {kNamed, chargefixture::kGenericItem});
    c.execute(QStringLiteral("UPDATE Inventory.tbInvMaster SET IsSeniorDiscounted = 1 WHERE ItemID = ?"),
              {kAmox});
    insert(c, row(QStringLiteral("Patient_Data.tbOPDNumber"), {{"NextOPDID", kNextVisit}}));
}

}  // namespace employeefixture
