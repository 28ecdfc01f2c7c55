#pragma once

// What the report dialogs read and prepare in the hospital's database,
// without a widget.  Every function works on the connection it is given
// (the session's) and lets a database failure pass on as AppError.

#include <QList>
#include <QString>
#include <QVariant>
#include <array>
#include <optional>

namespace db {
class Connection;
}

namespace reportdialogs {

// Prepares the income summary of the period for the client's report: the
// client's clearing procedures, then its loading procedures with the two
// days (the texts the report window receives), all in one transaction, so
// a failure leaves the summary the workstation prepared before.  Each
// workstation prepares its own rows: two workstations preparing at once
// never see each other's.
void PrepareIncomeSummary(db::Connection& c, const QString& client, const QString& startDay,
                          const QString& endDay);

// Whether the billing database knows a document by its reference number
// (trimmed): the assessment's own number or its receipt's.
bool DocumentExists(db::Connection& c, const QString& reference);

// A company account's name and address as the billing database gives them;
// both empty for an unknown (or empty) account code, a missing value empty.
struct CompanyNameAddress {
    QString company;
    QString address;
};
CompanyNameAddress CompanyOfAccount(db::Connection& c, const QString& accountCode);

// The active nursing stations by name: what the list shows and the station
// it stands for (the last ten characters of its identifier, trimmed).  A
// station without a name gives an empty entry that stands for no station.
struct StationEntry {
    QString text;
    QString stationId;
};
QList<StationEntry> ActiveStations(db::Connection& c);

// The three shift descriptions of the settings' first row (a missing one is
// a null QVariant); nothing when there is no row.
std::optional<std::array<QVariant, 3>> ShiftDescriptions(db::Connection& c);

}  // namespace reportdialogs
