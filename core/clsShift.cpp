/*
 * Loads the three shift start times together with the server's time of day, and tells from these
 * stored values which shift the hour falls in. GetShiftTime must run first: shiftByServerHour
 * reads no clock, so its answer is as old as the last load.
 */
#include "core/clsShift.h"

#include "core/mdlMain.h"
#include "platform/base/AppError.h"
#include "platform/base/VbValues.h"

namespace mdlMain {
AutoNew<clsShift> gShift;
}

bool clsShift::GetShiftTime() {
    try {
        db::Connection& c = mdlMain::Db();
        db::Recordset rs = c.call(QStringLiteral("Inventory.dbo.Pharma_GetShift"));
        QDateTime at;
        bool found = false;
        // The fields are filled in this case too, so a caller can work out the shift even when the
        // result is false.
        if (rs.eof()) {
            FirstHour = 7;
            FirstMin = 0;
            SecondHour = 15;
            SecondMin = 0;
            ThirdHour = 23;
            ThirdMin = 0;
            at = c.serverNow();
        } else {
            FirstHour = vb::CInt(rs.field(QStringLiteral("FirstHr")));
            FirstMin = vb::CInt(rs.field(QStringLiteral("FirstMin")));
            SecondHour = vb::CInt(rs.field(QStringLiteral("SecondHr")));
            SecondMin = vb::CInt(rs.field(QStringLiteral("SecondMin")));
            ThirdHour = vb::CInt(rs.field(QStringLiteral("ThirdHr")));
            ThirdMin = vb::CInt(rs.field(QStringLiteral("ThirdMin")));
            at = vb::fromDb(rs.field(QStringLiteral("ServerDate")));
            found = true;
        }
        // "hh:mm": hours from the first two characters, minutes from the
        // fourth and fifth.
        const QString hhmm = vb::FormatDate(at, QStringLiteral("hh:mm"));
        // For 14:05 the text is "14:05", which gives hour 14 and minute 5.
        ServerHour = vb::CInt(vb::Val(hhmm.mid(0, 2)));
        ServerMin = vb::CInt(vb::Val(hhmm.mid(3, 2)));
        return found;
    } catch (const AppError& e) {
        throw e.withSource(QStringLiteral("clsShift.GetShiftTime"));
    }
}

// Relies on the three start hours rising. With starts at 7, 15 and 23, hour 14 gives 1, hour 15
// gives 2, and both 23 and 2 fall through to 3.
int clsShift::shiftByServerHour() const {
    if (FirstHour <= ServerHour && ServerHour < SecondHour) return 1;
    if (SecondHour <= ServerHour && ServerHour < ThirdHour) return 2;
    return 3;
}
