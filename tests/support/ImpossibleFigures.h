#pragma once

// The figures that no screen can make, each with the words that follow
// "The <field> cannot be saved: ", and those at the edges of what the
// screens make, which every posting function takes.

#include <QList>
#include <QString>
#include <QTest>
#include <cmath>
#include <limits>
#include <tuple>
#include <utility>

namespace testsupport {

// Quantities: the entry grids' quantity box holds five characters.  The
// same holds for an issued quantity that a line takes back from.
inline QList<std::tuple<const char*, double, QString>> impossibleQuantities() {
    return {
        {"1e308", 1e308, QStringLiteral("1e+308 is more than it may be (at most 99999).")},
        {"2^31", 2147483648.0, QStringLiteral("2147483648 is more than it may be (at most 99999).")},
        {"0", 0.0, QStringLiteral("0 is less than it may be (at least 0.0001).")},
        {"-0.0", -0.0, QStringLiteral("0 is less than it may be (at least 0.0001).")},
        {"1e-9", 1e-9, QStringLiteral("1e-09 is less than it may be (at least 0.0001).")},
    };
}

// Money (an amount, a price, a discount): the grids show ten digits before
// the point, the money columns keep four decimals; never below zero, never
// infinite or not a number.
inline QList<std::tuple<const char*, double, QString>> impossibleMoney() {
    const double inf = std::numeric_limits<double>::infinity();
    return {
        {"1e-9", 1e-9, QStringLiteral("1e-09 is less than it may be (at least 0.0001, or 0).")},
        {"9.99e14", 9.99e14,
         QStringLiteral("999000000000000 is more than it may be (at most 9999999999.99).")},
        {"eleven digits", 1e10,
         QStringLiteral("10000000000 is more than it may be (at most 9999999999.99).")},
        {"below zero", -0.25, QStringLiteral("it is below zero (-0.25).")},
        {"inf", inf, QStringLiteral("it is infinite (inf).")},
        {"-inf", -inf, QStringLiteral("it is infinite (-inf).")},
        {"NaN", std::nan(""), QStringLiteral("it is not a number (NaN).")},
    };
}

// Per cents (a discount rate, a card's per cent, a slip's percentage):
// none to 100, never infinite or not a number.
inline QList<std::tuple<const char*, double, QString>> impossiblePercents() {
    const double inf = std::numeric_limits<double>::infinity();
    return {
        {"150", 150.0, QStringLiteral("150 is more than it may be (at most 100).")},
        {"100.001", 100.001, QStringLiteral("100.001 is more than it may be (at most 100).")},
        {"-1", -1.0, QStringLiteral("it is below zero (-1).")},
        {"NaN", std::nan(""), QStringLiteral("it is not a number (NaN).")},
        {"inf", inf, QStringLiteral("it is infinite (inf).")},
        {"-inf", -inf, QStringLiteral("it is infinite (-inf).")},
    };
}

// Per cents at the edges: none, and all of it.
inline QList<std::pair<const char*, double>> possiblePercents() {
    return {{"0", 0.0}, {"100", 100.0}};
}

// The test data of a line's amount that no grid shows, with the whole
// message (columns "amount" and "message"): the amounts above 0 only, as a
// line without one is priced from the catalogue, or waits, on the screens
// that post it.
inline void impossibleLineAmountRows() {
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("message");
    for (const auto& [name, amount, why] : impossibleMoney())
        if (amount > 0)
            QTest::addRow("%s", name) << amount << QStringLiteral("The amount cannot be saved: ") + why;
}

// Money at the edges of what the screens make: none, the least a money
// column keeps, ten digits.
inline QList<std::pair<const char*, double>> possibleMoney() {
    return {{"0", 0.0}, {".0001", 0.0001}, {"ten digits", 9999999999.99}};
}

}  // namespace testsupport
