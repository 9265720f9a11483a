#pragma once

#include <QString>

// Locale-independent number to text conversion. Rounding always works on
// the exact binary value of the double, and exact half-way cases round away
// from zero, so 0.125 gives "0.13" while 2.675 (really 2.67499...) gives
// "2.67".
namespace numfmt {

// Largest accepted number of decimals; beyond 1074 a double has no more
// non-zero digits, so this only bounds padding.
inline constexpr int kMaxDecimals = 1100;

// Fixed notation with exactly `decimals` digits after '.', no separators,
// '-' for negatives, never "-0". `decimals` is clamped to [0, kMaxDecimals].
// Non-finite values give "NaN", "INF" or "-INF".
QString formatFixed(double value, int decimals);

// Shortest form with at most 15 significant digits, trailing zeros dropped.
// Plain notation for decimal exponents -4..14 (0.0001, 123456789012345),
// otherwise "1E-5", "1.5E15" style. Non-finite values as formatFixed.
QString formatGeneral(double value);

// The double nearest to formatFixed(value, decimals); non-finite values are
// returned unchanged and a result of zero is always +0.
double roundTo(double value, int decimals);

} // namespace numfmt
