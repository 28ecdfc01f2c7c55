#pragma once

#include <QDateTime>

#include "platform/libraries/FamilyLibrary.h"

// "CashDayLib.CashDay".  The cashier's open business day.
//
// The pharmacy's cash sales are booked on the cashier's business day.  The
// cashier's side keeps no day of its own in these databases, so the open
// day is the server's: GetReportStatus takes it from the connection's clock
// (the date of serverNow, at midnight) and ReportDate holds it until the
// next call.
class CashDay : public FamilyLibrary {
public:
    QString libraryName() const override { return QStringLiteral("CashDayLib.CashDay"); }

    // Connects to the open session connection named by the string.
    bool InitConnection(const QString& connectionString) { return connectTo(connectionString); }

    // Loads the open business day into ReportDate; the answer is not used.
    bool GetReportStatus();
    // The open business day (invalid before the first GetReportStatus).
    QDateTime ReportDate;
};
