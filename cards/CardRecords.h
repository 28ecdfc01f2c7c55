#pragma once

// The discount cards and company business classes as the counter reads and
// writes them, without a widget: the rows the look-up window lists, the
// one-row loads of the three records, the save's check that a card is
// registered, and the registration of a card.  Each runs on the connection
// given; a database failure passes on as AppError.
//
// Card types are numbers.  A type that arrives as text (a label, a typed
// box) is read with CardTypeNumber: a text that is no whole number of a
// card type finds nothing.  Card numbers and business-class codes are codes
// people type: they are found whatever their letter case and trailing
// blanks, and carried afterwards as the row stores them.

#include <QDateTime>
#include <QString>
#include <optional>

#include "platform/db/Recordset.h"

namespace db {
class Connection;
}

namespace assessment {

// What the look-up window lists.
enum LookupKind : qint16 { kLookupCardType = 1, kLookupCardNumber = 2, kLookupBusinessClass = 3 };

// The window's caption for a kind ("Card Type", "Card Number", "Business
// Class"); empty for any other.
QString LookupCaption(qint16 kind);

// The rows of one search, headed by the names the window shows:
//   card types    CardTypeName, Code              (active types only)
//   cards         CardHolder Name, Code, CardTypeID
//   classes       Description, Code
// A card-type text that is numeric (as typed, blanks and all) is a type
// number, any other the start of an active type's name.  A card text whose
// first two characters are numeric is a whole card number, any other the
// start of a holder's last name.  A class text whose first two characters
// are numeric is a whole code (any class), any other the start of the
// description of a class that covers medicines.  An empty text lists every
// row of its kind.  Any other kind gives no rows.
db::Recordset LookupRows(db::Connection& connection, qint16 kind, const QString& searchText);

// The card type a text names; nothing for an empty text, a text that is no
// number, or a number that is no whole card type.
std::optional<qint16> CardTypeNumber(const QString& text);

struct CardTypeRow {
    qint16 code = 0;
    QString description;
};
// The card type of that number, active or not.
std::optional<CardTypeRow> LoadCardTypeRow(db::Connection& connection, qint16 id);

// Writes a card type: the name and status of the type `code`, or a new type
// numbered one above the highest (1 for the first) when there is none.
void UpdateCardType(db::Connection& connection, qint16 code, const QString& description,
                    const QString& status);

struct CardRow {
    QString code;         // the card number as registered
    QString description;  // the holder, "Last, First Middle"
    QString cardTypeId;
    QString cardTypeName;
};
// "Pharma_LoadCardInfo": the card registered under that number and type.
std::optional<CardRow> LoadCardInfo(db::Connection& connection, const QString& number,
                                    const QString& cardTypeId);

struct BusinessClassRow {
    QString code;
    QString description;
};
// The business class of that code, when it covers medicines.
std::optional<BusinessClassRow> LoadBusinessClassRow(db::Connection& connection, const QString& code);

// The save's card check: whether the card number is registered under the
// card type shown beside it.
bool ValidateCardNumber(db::Connection& connection, const QString& number, const QString& cardTypeId);
// What the save tells the pharmacist when it is not ("IMPORTANT", critical).
inline const QString kCardNotRegistered = QStringLiteral(
    "I'm sorry but the entered Card Number doesn't exist. Please register it first before saving.");

// A registered card as the registration window shows and saves it.
struct CardMasterRow {
    QString cardNum;
    QString lastName;
    QString firstName;
    QString middleName;
    QString cardTypeId;
    QString cardType;  // the type's name
    QDate expiryDate;  // invalid when none is recorded
};
// "sp_Pharma_LoadCardMaster": the card registered under that number (its
// first type when it has several).
std::optional<CardMasterRow> LoadCardMaster(db::Connection& connection, const QString& number);
// "sp_Pharma_SaveCardMaster": registers the card, or replaces the holder and
// expiry of the card already registered under that number and type.  The
// values go as the registration window hands them over: the number, first
// and middle names trimmed, the last name and the type as typed, the expiry
// as "mm/dd/yyyy".
void SaveCardMaster(db::Connection& connection, const CardMasterRow& card);

}  // namespace assessment
