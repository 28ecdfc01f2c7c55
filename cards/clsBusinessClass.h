#pragma once

#include <QString>

namespace db {
class Connection;
}

// A company business class that covers medicines, held for one search.  A
// new record is empty.  Loads and searches read through the session's
// connection.
class clsBusinessClass {
public:
    // Kept for the caller; no load fills it.
    QString Status;
    // The connection the caller hands over.
    db::Connection* ActiveConnection = nullptr;

    // Loads the class of that code when it covers medicines.  True when the
    // record holds it afterwards: at once when it is the class loaded, and
    // for an empty code, which empties the record.  A class not found (or
    // one that covers no medicines) empties the record; a database failure
    // leaves it as it was.  Both answer false.
    bool LoadBusinessClass(const QString& code);

    QString Description;
    QString Code;

    // Looks the text up among the business classes (a whole code when it
    // starts with two digits, else the start of the description of a class
    // that covers medicines) and loads the class chosen; false when nothing
    // was chosen (the record as it was) or it did not load.
    bool SearchBusinessClass(const QString& searchText);

private:
    void clear();
};
