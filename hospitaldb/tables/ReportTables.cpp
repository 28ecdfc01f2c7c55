#include "hospitaldb/Schema.h"
#include "hospitaldb/tables/Tables.h"

namespace hospitaldb::tables {

// What the management reports read besides the stock card, the patients and
// the assessments: the income summary the preparation procedures build, and
// the discount cards and their types that the card-transactions report
// names.
void addReportTables(Schema& s) {
    // The income summary of one period, as the preparation procedures built
    // it for one workstation: each workstation keeps its own rows, so two
    // workstations preparing different periods never overwrite each other.
    // A row is one category of one section ("IN-PATIENT", "OUT-PATIENT",
    // "CASH SALES", "CHARGE ACCOUNTS"): the gross charged, what came back
    // under credit memos, the corrections, the discounts and the net.
    s.table(QStringLiteral("Inventory"), QStringLiteral("tbPharmaIncomeSummary"))
        .identity(QStringLiteral("SummaryLineID"))
        .text(QStringLiteral("HostID"), 64)
        .notNull()
        .dateTime(QStringLiteral("StartDate"))
        .dateTime(QStringLiteral("EndDate"))
        .smallInt(QStringLiteral("SectionOrder"))
        .text(QStringLiteral("Section"), 60)
        .smallInt(QStringLiteral("LineOrder"))
        .text(QStringLiteral("Category"), 100)
        .integer(QStringLiteral("Documents"))
        .money(QStringLiteral("Gross"))
        .money(QStringLiteral("Returns"))
        .money(QStringLiteral("Adjustments"))
        .money(QStringLiteral("Discount"))
        .money(QStringLiteral("Net"))
        .index({QStringLiteral("HostID"), QStringLiteral("SectionOrder")});

    // Discount-card types; Status "A" is a type still honoured.
    s.table(QStringLiteral("Inventory"), QStringLiteral("tbPharmaCardType"))
        .smallInt(QStringLiteral("CardTypeID"))
        .notNull()
        .text(QStringLiteral("CardTypeName"), 60)
        .text(QStringLiteral("Status"), 1)
        .key({QStringLiteral("CardTypeID")});

    // The discount cards registered at the counter, with their holders.  A
    // number may be registered under several card types (a holder of two
    // manufacturers' programmes); the counter finds a card by its number,
    // typed in any case, or by the start of the holder's last name.
    s.table(QStringLiteral("Inventory"), QStringLiteral("tbPharmaCardMaster"))
        .text(QStringLiteral("CardNum"), 20)
        .notNull()
        .text(QStringLiteral("LastName"), 50)
        .text(QStringLiteral("FirstName"), 50)
        .text(QStringLiteral("MiddleName"), 50)
        .smallInt(QStringLiteral("CardTypeID"))
        .notNull()
        .dateTime(QStringLiteral("ExpiryDate"))
        .key({QStringLiteral("CardNum"), QStringLiteral("CardTypeID")})
        .codeKey(QStringLiteral("CardNum"), {QStringLiteral("CardTypeID")})
        .prefixIndex(QStringLiteral("LastName"));
}

}  // namespace hospitaldb::tables
