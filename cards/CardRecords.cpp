/*
 * Finds, loads, checks and saves pharmacy cards, card types and business classes over a connection
 * the caller passes in. A search enters at LookupRows, which picks one of three list queries by
 * kind; each takes the typed text either as a code to match whole or as the beginning of a name.
 * The Load functions then read a single record and answer nullopt when no row is found.
 * CardTypeNumber settles what text can be a type number, for the type search and for
 * ValidateCardNumber alike. The two functions that write, UpdateCardType and SaveCardMaster, each
 * commit a transaction of their own.
 */
#include "cards/CardRecords.h"

#include <cmath>
#include <limits>

#include "platform/base/VbValues.h"
#include "platform/db/Connection.h"
#include "platform/db/TextMatch.h"

namespace assessment {

namespace {

// The holder as the lists name a card: "Last, First Middle".
const QString kHolder = QStringLiteral(
    "COALESCE(m.LastName, '') || ', ' || COALESCE(m.FirstName, '') || ' ' || COALESCE(m.MiddleName, '')");

// The texts the search compares: trimmed and in capitals.
QString searchKey(const QString& searchText) {
    return vb::Trim(searchText).toUpper();
}

// A text counts as a number the way the old program tested it (blanks
// around it allowed); a code starting with two digits is a whole code.
bool startsWithNumber(const QString& searchText) {
    return vb::IsNumeric(searchText.left(2));
}

// Gives an empty list that still carries its column names, without asking the database.
db::Recordset noRows(const QStringList& columns) {
    return db::Recordset::fromRows(columns, {});
}

// Here the whole text must be numeric to count as a number, while the other two searches test its
// first two characters. So "12A" is looked for as a type name here, but as a whole code among
// cards and business classes.
db::Recordset cardTypeRows(db::Connection& c, const QString& searchText) {
    QString sql = QStringLiteral(
        "SELECT DISTINCT CardTypeName AS \"Card Type\", CardTypeID AS \"Code\" FROM "
        "Inventory.tbPharmaCardType WHERE ");
    db::Params params;
    if (vb::IsNumeric(searchText)) {
        const std::optional<qint16> id = CardTypeNumber(searchText);
        // Text such as "2.5" or "40000" is numeric but can be no type number, so it answers an
        // empty list with the same two columns as the query.
        if (!id) return noRows({QStringLiteral("Card Type"), QStringLiteral("Code")});
        sql += QStringLiteral("CardTypeID = ?");
        params << int(*id);
    } else {
        sql += db::startsWith(c.dialect(), QStringLiteral("CardTypeName"));
        params << db::prefixPattern(searchKey(searchText));
    }
    // The status test follows either form of the search, so its value must be bound after the
    // search value.
    sql += QStringLiteral(" AND Status = ? ORDER BY 1, 2");
    params << QStringLiteral("A");
    return c.query(sql, params);
}

// The cards: the holder, the number and the type by its name; the type's
// number, which the screen takes with the card, last (the list hides it).
db::Recordset cardRows(db::Connection& c, const QString& searchText) {
    // The left join keeps a card whose type has no row of its own; its type name then comes out
    // empty. A holder without a middle name ends in a blank: "Cruz", "Ana" and null give "Cruz,
    // Ana ".
    QString sql = QStringLiteral(
                      "SELECT DISTINCT %1 AS \"Card Holder\", m.CardNum AS \"Code\", "
                      "COALESCE(t.CardTypeName, '') AS \"Card Type\", m.CardTypeID AS \"CardTypeID\" "
                      "FROM Inventory.tbPharmaCardMaster m LEFT JOIN Inventory.tbPharmaCardType t "
                      "ON t.CardTypeID = m.CardTypeID WHERE ")
                      .arg(kHolder);
    if (startsWithNumber(searchText))
        sql += db::codeEquals(QStringLiteral("m.CardNum"));
    else
        sql += db::startsWith(c.dialect(), QStringLiteral("m.LastName"));
    sql += QStringLiteral(" ORDER BY 1, 2, 4");
    const QString key = searchKey(searchText);
    // The bound value has to follow the same test as the SQL above: the plain key for a whole card
    // number, a prefix pattern for a last name.
    return c.query(sql, {startsWithNumber(searchText) ? key : db::prefixPattern(key)});
}

db::Recordset businessClassRows(db::Connection& c, const QString& searchText) {
    QString sql = QStringLiteral(
        "SELECT Description AS \"Description\", Code AS \"Code\" FROM Build_File.tbCoBusinessClass WHERE ");
    db::Params params;
    const QString key = searchKey(searchText);
    if (startsWithNumber(searchText)) {
        sql += db::codeEquals(QStringLiteral("Code"));
        params << key;
    } else {
        sql += QStringLiteral("isMedicine = ? AND ") +
               db::startsWith(c.dialect(), QStringLiteral("Description"));
        // The 1 belongs to isMedicine, whose placeholder stands before that of the description, so
        // it is bound first.
        params << 1 << db::prefixPattern(key);
    }
    sql += QStringLiteral(" ORDER BY 1, 2");
    return c.query(sql, params);
}

QString text(const db::Recordset& rs, const char* field) {
    return vb::NullText(rs.field(QLatin1String(field)));
}

}  // namespace

QString LookupCaption(qint16 kind) {
    switch (kind) {
        case kLookupCardType:
            return QStringLiteral("Card Type");
        case kLookupCardNumber:
            return QStringLiteral("Card Number");
        case kLookupBusinessClass:
            return QStringLiteral("Business Class");
        default:
            return QString();
    }
}

// An unknown kind gives a list with no columns and no rows, and no query is sent. The kinds are
// the ones LookupCaption names, so a new kind needs a case in both.
db::Recordset LookupRows(db::Connection& connection, qint16 kind, const QString& searchText) {
    switch (kind) {
        case kLookupCardType:
            return cardTypeRows(connection, searchText);
        case kLookupCardNumber:
            return cardRows(connection, searchText);
        case kLookupBusinessClass:
            return businessClassRows(connection, searchText);
        default:
            return noRows({});
    }
}

std::optional<qint16> CardTypeNumber(const QString& text) {
    if (!vb::IsNumeric(text)) return std::nullopt;
    const double value = vb::CDbl(text);
    // The range is tested before the cast, because converting a double that does not fit qint16 is
    // undefined. "12.0" passes as 12 and "2.5" is refused. The test is on the magnitude, so -32768
    // is refused along with 32768.
    if (value != std::floor(value) || std::fabs(value) > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return qint16(value);
}

// Status is not looked at, so a type the search leaves out for not being "A" can still be loaded
// by its number.
std::optional<CardTypeRow> LoadCardTypeRow(db::Connection& connection, qint16 id) {
    const db::Recordset rs = connection.query(
        QStringLiteral(
            "SELECT CardTypeID, CardTypeName FROM Inventory.tbPharmaCardType WHERE CardTypeID = ?"),
        {int(id)});
    if (rs.eof()) return std::nullopt;
    return CardTypeRow{qint16(rs.field(QStringLiteral("CardTypeID")).toInt()), text(rs, "CardTypeName")};
}

// Changes the type numbered code, or adds a new one when no row has that number. An added type
// does not keep the code passed in: it gets the next free number, which is not reported back to
// the caller.
void UpdateCardType(db::Connection& connection, qint16 code, const QString& description,
                    const QString& status) {
    db::Transaction tx(connection);
    // The lock comes before the update and lasts until the commit, so that two sessions adding
    // types cannot both read the same highest number. A dialect that gives no lock statement skips
    // this step.
    const QString lock = connection.dialect().lockTable(QStringLiteral("Inventory.tbPharmaCardType"));
    if (!lock.isEmpty()) connection.execute(lock);
    const int changed = connection.execute(
        QStringLiteral(
            "UPDATE Inventory.tbPharmaCardType SET CardTypeName = ?, Status = ? WHERE CardTypeID = ?"),
        {description, status, int(code)});
    // The count is of rows matched, not of values altered, so saving a type unchanged still counts
    // 1 and adds nothing.
    if (changed == 0) {
        const QVariant highest =
            connection.scalar(QStringLiteral("SELECT MAX(CardTypeID) FROM Inventory.tbPharmaCardType"));
        // With 7 as the highest number the new type becomes 8; in an empty table MAX is null and
        // the first type becomes 1.
        connection.execute(QStringLiteral("INSERT INTO Inventory.tbPharmaCardType (CardTypeID, CardTypeName, "
                                          "Status) VALUES (?, ?, ?)"),
                           {highest.isNull() ? 1 : highest.toInt() + 1, description, status});
    }
    tx.commit();
}

std::optional<CardRow> LoadCardInfo(db::Connection& connection, const QString& number,
                                    const QString& cardTypeId) {
    const db::Recordset rs = connection.call(QStringLiteral("Inventory.Pharma_LoadCardInfo"),
                                             {vb::Trim(number), vb::Trim(cardTypeId)});
    if (rs.eof()) return std::nullopt;
    return CardRow{db::storedCode(rs.field(QStringLiteral("CardNum"))), text(rs, "CardHolder"),
                   text(rs, "CardTypeID"), text(rs, "CardTypeName")};
}

std::optional<BusinessClassRow> LoadBusinessClassRow(db::Connection& connection, const QString& code) {
    const db::Recordset rs =
        connection.query(QStringLiteral("SELECT Code, Description FROM Build_File.tbCoBusinessClass WHERE %1 "
                                        "AND isMedicine = ?")
                             .arg(db::codeEquals(QStringLiteral("Code"))),
                         {vb::Trim(code), 1});
    if (rs.eof()) return std::nullopt;
    return BusinessClassRow{db::storedCode(rs.field(QStringLiteral("Code"))), text(rs, "Description")};
}

// True when a card with this number exists under this type. Type text that CardTypeNumber refuses
// answers false without a query, and the card's expiry date plays no part.
bool ValidateCardNumber(db::Connection& connection, const QString& number, const QString& cardTypeId) {
    const std::optional<qint16> type = CardTypeNumber(vb::Trim(cardTypeId));
    if (!type) return false;
    return connection
               .query(QStringLiteral(
                          "SELECT CardNum FROM Inventory.tbPharmaCardMaster WHERE %1 AND CardTypeID = ?")
                          .arg(db::codeEquals(QStringLiteral("CardNum"))),
                      {vb::Trim(number), int(*type)})
               .recordCount() > 0;
}

std::optional<CardMasterRow> LoadCardMaster(db::Connection& connection, const QString& number) {
    const db::Recordset rs =
        connection.call(QStringLiteral("Inventory.sp_Pharma_LoadCardMaster"), {vb::Trim(number)});
    if (rs.eof()) return std::nullopt;
    CardMasterRow card;
    card.cardNum = db::storedCode(rs.field(QStringLiteral("CardNum")));
    card.lastName = text(rs, "LastName");
    card.firstName = text(rs, "FirstName");
    card.middleName = text(rs, "MiddleName");
    card.cardTypeId = text(rs, "CardTypeID");
    card.cardType = text(rs, "CardType");
    card.expiryDate = vb::fromDb(rs.field(QStringLiteral("ExpiryDate"))).date();
    return card;
}

void SaveCardMaster(db::Connection& connection, const CardMasterRow& card) {
    db::Transaction tx(connection);
    // The values go to the procedure by position, so their order must match its parameters. The
    // expiry date travels as text, month first: 5 March 2027 is sent as 03/05/2027.
    connection.call(QStringLiteral("Inventory.sp_Pharma_SaveCardMaster"),
                    {vb::Trim(card.cardNum), card.lastName, vb::Trim(card.firstName),
                     vb::Trim(card.middleName), card.cardTypeId,
                     vb::FormatDate(QDateTime(card.expiryDate, QTime(0, 0)), QStringLiteral("mm/dd/yyyy"))});
    tx.commit();
}

}  // namespace assessment
