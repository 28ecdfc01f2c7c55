#include "hospitaldb/Schema.h"
#include "hospitaldb/tables/Tables.h"

namespace hospitaldb::tables {

// Counter sales: the assessed lines and what discount cards allow.
void addAssessmentTables(Schema& s) {
    // One row per assessed line.  RefNum is the assessment number ("PH"...),
    // RevenueID the department ("PH").  Status "R" is a revoked assessment.
    // CardNum and CardTypeID name the discount card a line was sold under,
    // from which the monthly allowance of the card is counted.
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
        .index({QStringLiteral("RefNum"), QStringLiteral("RevenueID")})
        .index({QStringLiteral("CardNum"), QStringLiteral("ItemID"), QStringLiteral("AssessDate")});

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
