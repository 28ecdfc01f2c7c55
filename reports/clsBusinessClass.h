#pragma once

#include <QString>

#include "platform/db/Recordset.h"

// One business class of companies that covers medicines, held by the
// screen that searched it (the employee medicines report creates one for
// each check).  Every query runs on the session's connection.
class clsBusinessClass {
public:
    QString Code;
    QString Description;
    // Kept for the caller; no load fills it.
    QString Status;

    // Loads the class of the code (trimmed) if it covers medicines: True
    // when the record then holds it.  The code already held answers True
    // without a query; an empty code empties the record and answers True;
    // an unknown code empties it and answers False.  A database failure
    // answers False and leaves the record as it was.
    bool LoadBusinessClass(const QString& code);

    // Looks the text up in the business classes (a text starting with two
    // digits as a code, any other by the start of the description among the
    // classes that cover medicines): a single match is taken without asking,
    // otherwise the list "frmLookup" lets the user choose.  Then loads the
    // chosen class; False when nothing was chosen (the record is left as it
    // was) or the chosen class does not cover medicines.
    bool SearchBusinessClass(const QString& text);

    // The classes the look-up lists for a search text: "Code" and
    // "Description", by description.
    static db::Recordset Search(const QString& text);

private:
    void clear();
};
