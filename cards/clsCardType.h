#pragma once

#include <QString>

namespace db {
class Connection;
}

// A discount-card type, held for one search.  A new record is empty (Code
// 0).  Loads and searches read through the session's connection; Update
// writes through ActiveConnection.
class clsCardType {
public:
    // Kept for the caller; no load fills it.
    QString Status;
    // The connection the caller hands over.
    db::Connection* ActiveConnection = nullptr;

    // Writes Description and Status into the type Code, or adds them as a
    // new type numbered above the highest.
    bool Update();
    // Loads the type of that number (active or not).  True when the record
    // holds it afterwards: at once when it is the one loaded, and for 0,
    // which empties the record.  A type not found empties the record; a
    // database failure leaves it as it was.  Both answer false.
    bool LoadCardType(qint16 id);

    QString Description;
    qint16 Code = 0;

    // Looks the text up among the active card types (a number or the start
    // of a name) and loads the type chosen; false when nothing was chosen
    // (the record as it was) or it did not load.
    bool SearchCardType(const QString& searchText);

private:
    void clear();
};
