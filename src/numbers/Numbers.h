#pragma once

// The player's number rules, shared by every subsystem:
// - a real becomes a whole number by rounding to the nearest, halves to the even neighbour,
//   before integer division and remainder;
// - taking the whole part of a real rounds down;
// - a number becomes text in its shortest form with at most 15 significant digits and a
//   "0" before the decimal point (0.06 -> "0.06", 0.1 -> "0.1", 0 -> "0", 186 -> "186").

#include <QString>

#include <cmath>
#include <cstdint>

namespace numbers {

// 2.5 -> 2, 3.5 -> 4, -2.5 -> -2, 186.4 -> 186.
inline double roundHalfEven(double x)
{
    double r = std::round(x);  // halves away from zero
    if (std::fabs(x - std::trunc(x)) == 0.5)
        r = 2.0 * std::round(x / 2.0);
    return r;
}

// The whole number a real stands for in integer arithmetic. Values outside the 64-bit
// range and NaN give 0, so a bad reading can never be undefined behaviour.
inline int64_t toWhole(double x)
{
    const double r = roundHalfEven(x);
    if (!(r >= -9.2e18 && r <= 9.2e18))
        return 0;
    return static_cast<int64_t>(r);
}

// Integer division and remainder of reals: both operands are made whole first; the
// quotient truncates toward zero and the remainder takes the sign of the dividend.
// A divisor that is 0 after rounding gives 0.
inline int64_t intDiv(double a, double b)
{
    const int64_t d = toWhole(b);
    return d == 0 ? 0 : toWhole(a) / d;
}

inline int64_t intMod(double a, double b)
{
    const int64_t d = toWhole(b);
    return d == 0 ? 0 : toWhole(a) % d;
}

// The whole part of a real, rounded down: 12.7 -> 12, -0.5 -> -1.
inline double wholePart(double x)
{
    return std::floor(x);
}

// Text of a number, shortest form with at most 15 significant digits; exponent form
// ("1E+15", "1E-05") only where the plain form would need more.
inline QString numberText(double x)
{
    if (x == 0)
        return QStringLiteral("0");  // also for -0
    return QString::number(x, 'g', 15).toUpper();
}

}  // namespace numbers
