#include "hospitaldb/Schema.h"
#include "hospitaldb/tables/Tables.h"

namespace hospitaldb::tables {

// What the counter assessment reads besides items and patients: the
// assessment-number counters, the discount classes of the billing system,
// the room classes' mark-ups, the patients' plans and the counter-sale
// prices of the items.
void addCounterAssessmentTables(Schema& s) {
    // The one row of counters the assessments (and the cash credit advices)
    // are numbered from.  AssessmentNum: the automatic series, 0 until the
    // first save seeds it from the saved assessments; PreNumberAssessment:
    // the next number of the pre-numbered slips; CMAdviseNum: the next cash
    // credit advice.
    s.table(QStringLiteral("Billing"), QStringLiteral("tbAssessmentNum"))
        .identity(QStringLiteral("AssessmentNumID"))
        .integer(QStringLiteral("AssessmentNum"))
        .integer(QStringLiteral("PreNumberAssessment"))
        .integer(QStringLiteral("CMAdviseNum"));

    // The billing system's revenue codes.  Group (lgrp) "D" are the
    // discount classes; cashieractive "Y" those the cashier grants, PHActive
    // "Y" those the pharmacy offers.  A class is shown and recorded as
    // RevenueID, "-" and ItemName.
    s.table(QStringLiteral("Build_File"), QStringLiteral("tbcorevenuecode"))
        .text(QStringLiteral("RevenueID"), 2)
        .notNull()
        .text(QStringLiteral("ItemName"), 60)
        .text(QStringLiteral("lgrp"), 1)
        .text(QStringLiteral("cashieractive"), 1)
        .text(QStringLiteral("PHActive"), 1)
        .key({QStringLiteral("RevenueID")});

    // The mark-up (per cent) that prices of registered patients carry for
    // the class of their room (tbCoRoom.RoomClass), where the hospital
    // socialises its prices.
    s.table(QStringLiteral("Build_File"), QStringLiteral("tbCoRoomClass"))
        .text(QStringLiteral("RoomClass"), 20)
        .notNull()
        .dbl(QStringLiteral("MarkUp"))
        .key({QStringLiteral("RoomClass")});

    // Who answers for an admission's or visit's bill: GuarantorType 1 the
    // patient, 2 a company, 3 an insurer, 4 an HMO (whose patients the
    // pharmacy prices from the HMO list).
    s.table(QStringLiteral("Patient_Data"), QStringLiteral("tbPatientGuarantor"))
        .text(QStringLiteral("IDNum"), 20)
        .notNull()
        .smallInt(QStringLiteral("GuarantorType"))
        .text(QStringLiteral("GuarantorName"), 80)
        .key({QStringLiteral("IDNum")});

    // The mark-up groups of the items: the rates (per cent) on an item's
    // rate A for cash, employee and senior-citizen sales, and the VAT.
    s.table(QStringLiteral("Inventory"), QStringLiteral("tbPharmaMarkUpGroup"))
        .text(QStringLiteral("MarkUpGroupID"), 10)
        .notNull()
        .text(QStringLiteral("GroupName"), 60)
        .dbl(QStringLiteral("CASH"))
        .dbl(QStringLiteral("Employee"))
        .dbl(QStringLiteral("SeniorCitizenIn"))
        .dbl(QStringLiteral("SeniorCitizenOut"))
        .dbl(QStringLiteral("VAT"))
        .key({QStringLiteral("MarkUpGroupID")});

    // An item's counter-sale prices: its mark-up group, its cash price and
    // cash discount per unit, and the manufacturer's discount (per cent and
    // amount per unit) with the day it ends.
    s.table(QStringLiteral("Inventory"), QStringLiteral("tbPharmaCounterPrice"))
        .text(QStringLiteral("ItemID"), 20)
        .notNull()
        .text(QStringLiteral("MarkUpGroupID"), 10)
        .money(QStringLiteral("CashAmount"))
        .money(QStringLiteral("CashDiscount"))
        .dbl(QStringLiteral("MacDiscPercent"))
        .money(QStringLiteral("MacDiscAmount"))
        .dateTime(QStringLiteral("MacExpiry"))
        .key({QStringLiteral("ItemID")});
}

}  // namespace hospitaldb::tables
