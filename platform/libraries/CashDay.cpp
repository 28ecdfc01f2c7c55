/*
 * Takes the business day from the database server's clock, not this machine's.
 */
#include "platform/libraries/CashDay.h"

#include "platform/db/Connection.h"

bool CashDay::GetReportStatus() {
    ReportDate = QDateTime(db().serverNow().date(), QTime(0, 0));
    return true;
}
