#pragma once

#include <QString>

namespace db {
class Connection;
}

// A registered discount card with its holder and type, held for one
// search.  A new record is empty.  Loads and searches read through the
// session's connection.
class clsCardNumber {
public:
    QString CardTypeName;
    QString CardTypeID;
    // Kept for the caller; no load fills it.
    QString Status;
    // The connection the caller hands over.
    db::Connection* ActiveConnection = nullptr;

    // Loads the card registered under that number and type.  True when the
    // record holds it afterwards: at once when it is the card loaded (same
    // number and type), and for an empty number, which empties the record.
    // A card not found empties the record; a database failure leaves it as
    // it was.  Both answer false.
    bool LoadCardNum(const QString& number, const QString& cardTypeId);

    // The holder, "Last, First Middle".
    QString Description;
    // The card number as registered.
    QString Code;

    // Looks the text up among the registered cards (a whole number when it
    // starts with two digits, else the start of the holder's last name) and
    // loads the card chosen with its type; false when nothing was chosen
    // (the record as it was) or it did not load.
    bool SearchCardType(const QString& searchText);

private:
    void clear();
};
