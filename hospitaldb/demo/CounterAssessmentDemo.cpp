#include <QDateTime>

#include "hospitaldb/demo/Demo.h"
#include "platform/db/Connection.h"

namespace hospitaldb::demo {

// What the counter assessment prices and identifies buyers by: the
// assessment counters, the discount classes, the room classes' mark-ups,
// the patients' guarantors (two HMO patients), the items' mark-up groups,
// cash prices and manufacturers' discounts.  The sponsored (Teskari)
// patients are marked on their admission and visit; the monthly allowances
// of the discount cards are with the items.
void fillCounterAssessment(db::Connection& c, const Options&) {
    const QDateTime now = c.serverNow();

    // The automatic series starts from the assessments on file; the
    // pre-numbered slips in the drawer start at 1501.
    c.execute(QStringLiteral("INSERT INTO Billing.tbAssessmentNum (AssessmentNum, PreNumberAssessment, "
                             "CMAdviseNum) VALUES (?, ?, ?)"),
              {0, 1501, 0});

    struct RevenueCode {
        const char* id;
        const char* name;
        const char* group;
        const char* cashier;
        const char* pharmacy;
    };
    // Two class names hold a grave accent where an apostrophe would stand,
    // as the billing system has always written them.
    const RevenueCode codes[] = {
        {"CF", "SENIOR CITIZENS DISCOUNT", "D", "Y", "Y"},
        {"CZ", "CASH DISCOUNT", "D", "Y", "Y"},
        {"EF", "EMPLOYEES` DISCOUNT- RANK & FILE", "D", "Y", "Y"},
        {"MA", "MANUFACTURER`S DISCOUNT", "D", "Y", "Y"},
        {"DG", "GSIS MEMBER", "D", "N", "Y"},
        {"GG", "GSIS DEPENDENT", "D", "N", "Y"},
        {"PW", "PERSONS WITH DISABILITY DISCOUNT", "D", "Y", "Y"},
        {"DR", "DOCTORS COURTESY DISCOUNT", "D", "Y", "N"},
        {"PH", "PHARMACY", "R", "Y", "Y"},
    };
    for (const RevenueCode& r : codes)
        c.execute(QStringLiteral("INSERT INTO Build_File.tbcorevenuecode (RevenueID, ItemName, lgrp, "
                                 "cashieractive, PHActive) VALUES (?, ?, ?, ?, ?)"),
                  {QString::fromLatin1(r.id), QString::fromLatin1(r.name), QString::fromLatin1(r.group),
                   QString::fromLatin1(r.cashier), QString::fromLatin1(r.pharmacy)});

    // Suites and private rooms carry the highest mark-up.
    const QList<QPair<const char*, double>> classes = {{"S", 25}, {"A", 20}, {"B", 15}, {"C", 10}};
    for (const auto& rc : classes)
        c.execute(QStringLiteral("INSERT INTO Build_File.tbCoRoomClass (RoomClass, MarkUp) VALUES (?, ?)"),
                  {QString::fromLatin1(rc.first), rc.second});

    struct Guarantor {
        const char* idNum;
        int type;
        const char* name;
    };
    const Guarantor guarantors[] = {
        {"26001001", 4, "Maxicare Healthcare Corp."},
        {"26002003B", 4, "Intellicare"},
        {"26001002", 1, "Maria Clara B. Reyes"},
        {"26002004B", 3, "St. Michael Insurance"},
    };
    for (const Guarantor& g : guarantors)
        c.execute(QStringLiteral("INSERT INTO Patient_Data.tbPatientGuarantor (IDNum, GuarantorType, "
                                 "GuarantorName) VALUES (?, ?, ?)"),
                  {QString::fromLatin1(g.idNum), g.type, QString::fromLatin1(g.name)});

    c.execute(
        QStringLiteral("INSERT INTO Inventory.tbPharmaMarkUpGroup (MarkUpGroupID, GroupName, CASH, "
                       "Employee, SeniorCitizenIn, SeniorCitizenOut, VAT) VALUES (?, ?, ?, ?, ?, ?, ?)"),
        {QStringLiteral("GEN"), QStringLiteral("Generic medicines"), 25.0, 10.0, 20.0, 15.0, 12.0});
    c.execute(
        QStringLiteral("INSERT INTO Inventory.tbPharmaMarkUpGroup (MarkUpGroupID, GroupName, CASH, "
                       "Employee, SeniorCitizenIn, SeniorCitizenOut, VAT) VALUES (?, ?, ?, ?, ?, ?, ?)"),
        {QStringLiteral("BRD"), QStringLiteral("Branded medicines"), 35.0, 15.0, 25.0, 20.0, 12.0});

    struct CounterPrice {
        const char* item;
        const char* group;
        double cashAmount;  // 0: none
        double cashDiscount;
        double macPercent;  // 0: no manufacturer's discount
        double macAmount;
    };
    const CounterPrice prices[] = {
        {"AMOX500", "GEN", 11.20, 0.55, 0, 0},    {"CIPR500", "GEN", 13.50, 0.75, 0, 0},
        {"PARA500", "GEN", 1.90, 0.10, 0, 0},     {"ASA80", "GEN", 1.50, 0.10, 0, 0},
        {"OMEP20", "BRD", 16.20, 0.80, 0, 0},     {"CEFT1G", "BRD", 0, 0, 0, 0},
        {"METF500", "GEN", 4.40, 0.20, 10, 0.46}, {"LOSA50", "BRD", 12.60, 0.65, 15, 1.99},
        {"AMLO5", "BRD", 7.60, 0.40, 15, 1.20},   {"PARA250S", "GEN", 46.00, 2.50, 5, 2.43},
    };
    // The manufacturers' programme runs to the end of the year.
    const QDateTime programmeEnd(QDate(now.date().year(), 12, 31), QTime(0, 0));
    const QVariant none;
    for (const CounterPrice& p : prices) {
        const bool cash = p.cashAmount != 0;
        const bool manufacturer = p.macPercent != 0;
        c.execute(
            QStringLiteral("INSERT INTO Inventory.tbPharmaCounterPrice (ItemID, MarkUpGroupID, CashAmount, "
                           "CashDiscount, MacDiscPercent, MacDiscAmount, MacExpiry) VALUES (?, ?, ?, ?, ?, "
                           "?, ?)"),
            {QString::fromLatin1(p.item), QString::fromLatin1(p.group), cash ? QVariant(p.cashAmount) : none,
             cash ? QVariant(p.cashDiscount) : none, manufacturer ? QVariant(p.macPercent) : none,
             manufacturer ? QVariant(p.macAmount) : none, manufacturer ? QVariant(programmeEnd) : none});
    }
}

}  // namespace hospitaldb::demo
