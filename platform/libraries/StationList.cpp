/*
 * Runs one fixed query; StationID breaks ties, so stations sharing a name keep a steady order.
 */
#include "platform/libraries/StationList.h"

#include "platform/db/Connection.h"

db::Recordset StationList::ListStations() {
    return db().query(QStringLiteral(
        "SELECT StationID AS \"StationID\", Station AS \"Station\" FROM Build_File.tbCoStation "
        "WHERE Status = 'A' ORDER BY Station, StationID"));
}
