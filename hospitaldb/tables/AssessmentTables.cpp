#include "hospitaldb/Schema.h"
#include "hospitaldb/tables/Tables.h"

namespace hospitaldb::tables {

// Counter sales: the assessed lines and what discount cards allow.
void addAssessmentTables(Schema& s) {
    // One row per assessed line.  RefNum is the assessment number ("PH"...),
    // RevenueID the department ("PH").  The saving screen sends what a line
    // carries (buyer, item, quantity, amount, approving user, patient, doctor,
    // prices, discount and its class, checker, senior-citizen number, card,
    // shift, sponsored flag, GSIS number); the database stamps AssessDate.
    // CardNum and CardTypeID name the discount card a line was sold under,
    // from which the monthly allowance of the card is counted.
    // States: unpaid until the cashier records the receipt (ORNumber,
    // PaidDate, PaidBy); Status "R" is a revoked assessment (RevokeDate,
    // RevokedBy); ProcessedDate is set once the pharmacy has dispensed a
    // paid assessment.
    s.table(QStringLiteral("Billing"), QStringLiteral("tbCashAssessment"))
        .identity(QStringLiteral("AssessmentLineID"))
        .text(QStringLiteral("RefNum"), 20)
        .notNull()
        .text(QStringLiteral("RevenueID"), 2)
        .text(QStringLiteral("ItemID"), 20)
        .dbl(QStringLiteral("Quantity"))
        .money(QStringLiteral("Amount"))
        .text(QStringLiteral("CardNum"), 20)
        .smallInt(QStringLiteral("CardTypeID"))
        .dateTime(QStringLiteral("AssessDate"))
        .text(QStringLiteral("Status"), 1)
        .text(QStringLiteral("PatientName"), 80)
        .text(QStringLiteral("UserID"), 15)
        .text(QStringLiteral("IdNum"), 20)
        .text(QStringLiteral("HospNum"), 20)
        .text(QStringLiteral("DoctorID"), 20)
        .money(QStringLiteral("UnitPrice"))
        .money(QStringLiteral("Discount"))
        .dbl(QStringLiteral("DiscountRate"))
        .text(QStringLiteral("DiscountClass"), 60)
        .text(QStringLiteral("CheckerID"), 15)
        .text(QStringLiteral("SCNumber"), 20)
        .smallInt(QStringLiteral("Shift"))
        .dbl(QStringLiteral("CardRate"))
        .money(QStringLiteral("CashPrice"))
        .money(QStringLiteral("FixedPrice"))
        .flag(QStringLiteral("IsTeskari"))
        .text(QStringLiteral("GSISNum"), 20)
        .text(QStringLiteral("RequestNum"), 20)
        .text(QStringLiteral("HostID"), 64)
        .text(QStringLiteral("ORNumber"), 20)
        .dateTime(QStringLiteral("PaidDate"))
        .text(QStringLiteral("PaidBy"), 15)
        .dateTime(QStringLiteral("RevokeDate"))
        .text(QStringLiteral("RevokedBy"), 15)
        .dateTime(QStringLiteral("ProcessedDate"))
        .text(QStringLiteral("ProcessedBy"), 15)
        .index({QStringLiteral("RefNum"), QStringLiteral("RevenueID")})
        .index({QStringLiteral("CardNum"), QStringLiteral("ItemID"), QStringLiteral("AssessDate")})
        .index({QStringLiteral("RevenueID"), QStringLiteral("AssessDate")})
        .index({QStringLiteral("RevenueID"), QStringLiteral("PaidDate")})
        // A document is also verified by the receipt that paid it.
        .index({QStringLiteral("ORNumber")});

    // What a discount card of a type gives on an item: the percentage and
    // the quantity a card holder may buy in a calendar month.
    s.table(QStringLiteral("Inventory"), QStringLiteral("tbPharmaCardItem"))
        .smallInt(QStringLiteral("CardTypeID"))
        .notNull()
        .text(QStringLiteral("ItemID"), 20)
        .notNull()
        .dbl(QStringLiteral("Discount"))
        .dbl(QStringLiteral("MonthlyLimit"))
        .key({QStringLiteral("CardTypeID"), QStringLiteral("ItemID")});
}

}  // namespace hospitaldb::tables
