#pragma once

#include "platform/db/Recordset.h"
#include "platform/libraries/FamilyLibrary.h"

// "StationList".  The hospital's nursing stations, which the main window
// hangs under the "By Station" branches of its category tree.  Created and
// connected by the tree's building and let go of afterwards.
class StationList : public FamilyLibrary {
public:
    QString libraryName() const override { return QStringLiteral("StationList"); }

    // Connects to the open session connection named by the string.
    bool Connect(const QString& connectionString) { return connectTo(connectionString); }

    // The active stations (StationID, Station), by name.  Throws AppError
    // when not connected or the database fails.
    db::Recordset ListStations();
};
