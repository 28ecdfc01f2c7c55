#pragma once

// The quantities that no entry grid's five-character quantity box can hold,
// each with the words that follow "The quantity cannot be saved: ".

#include <QList>
#include <QString>
#include <tuple>

namespace testsupport {

inline QList<std::tuple<const char*, double, QString>> impossibleQuantities() {
    return {
        {"1e308", 1e308, QStringLiteral("1e+308 is more than it may be (at most 99999).")},
        {"2^31", 2147483648.0, QStringLiteral("2147483648 is more than it may be (at most 99999).")},
        {"0", 0.0, QStringLiteral("0 is less than it may be (at least 0.0001).")},
        {"-0.0", -0.0, QStringLiteral("0 is less than it may be (at least 0.0001).")},
        {"1e-9", 1e-9, QStringLiteral("1e-09 is less than it may be (at least 0.0001).")},
    };
}

}  // namespace testsupport
