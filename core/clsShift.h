#pragma once

#include <QtGlobal>

// The start times of the pharmacy's three shifts as the server keeps them,
// and the server's time of day when they were read.  The session holds one
// instance, gShift.
class clsShift {
public:
    qint16 FourthMin = 0;  // never set
    qint16 FourthHour = 0;
    qint16 ServerMin = 0;
    qint16 ServerHour = 0;

    // Reads the shift times.  True when the server returned them; otherwise
    // the usual times (7:00, 15:00, 23:00) and the clock's time of day.  A
    // database error passes on with the source "clsShift.GetShiftTime".
    bool GetShiftTime();

    qint16 ThirdMin = 0;
    qint16 ThirdHour = 0;
    qint16 SecondMin = 0;
    qint16 SecondHour = 0;
    qint16 FirstMin = 0;
    qint16 FirstHour = 0;

    // The shift (1, 2 or 3) the server's hour falls in; minutes do not
    // count.  Hours before the first shift's start belong to the third.
    int shiftByServerHour() const;
};
