#include "NumberFormat.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

// std::to_chars with an explicit precision is exact but breaks exact ties to
// even. A tie can only occur when the exact value ends in a single 5 right
// after the kept digits, which is cheap to detect from the binary form; only
// then are the digits rounded up by hand.

namespace numfmt {
namespace {

// Odd integer and power of two with |v| == odd * 2^exp2 (odd == 0 for zero).
struct Binary
{
    std::uint64_t odd;
    int exp2;
};

Binary decompose(double v)
{
    if (v == 0)
        return {0, 0};
    int e = 0;
    const double m = std::frexp(std::fabs(v), &e); // also normalises subnormals
    const auto mant = static_cast<std::uint64_t>(std::ldexp(m, 53));
    const int tz = std::countr_zero(mant);
    return {mant >> tz, e - 53 + tz};
}

// True when the exact value of v is a multiple of 10^-q, i.e. no non-zero
// decimal digit lies more than q places after the point (q may be negative).
bool isMultipleOfPow10(double v, int q)
{
    const Binary b = decompose(v);
    if (b.odd == 0)
        return true;
    if (q >= 0)
        return -b.exp2 <= q; // odd / 2^n has exactly n fractional digits
    const int k = -q;
    if (b.exp2 < k || k > 22) // odd < 2^53 < 5^23
        return false;
    std::uint64_t pow5 = 1;
    for (int i = 0; i < k; ++i)
        pow5 *= 5;
    return b.odd % pow5 == 0;
}

// Adds one unit in the last place of a digit string, skipping '.'.
// Returns true when the carry runs off the front.
bool incrementLast(std::string &s)
{
    for (auto it = s.rbegin(); it != s.rend(); ++it) {
        if (*it == '.')
            continue;
        if (*it != '9') {
            ++*it;
            return false;
        }
        *it = '0';
    }
    return true;
}

std::string nonFinite(double v)
{
    if (std::isnan(v))
        return "NaN";
    return v < 0 ? "-INF" : "INF";
}

std::string fixedAscii(double value, int decimals)
{
    if (!std::isfinite(value))
        return nonFinite(value);
    decimals = std::clamp(decimals, 0, kMaxDecimals);
    const double a = std::fabs(value);

    // Exactly decimals+1 fractional bits means exactly decimals+1 fractional
    // digits, the last being 5: an exact tie.
    const bool tie = -decompose(a).exp2 == decimals + 1;

    // 309 integer digits at most, plus point and the extra tie digit.
    std::string s(std::size_t(decimals) + 320, '\0');
    const auto r = std::to_chars(s.data(), s.data() + s.size(), a,
                                 std::chars_format::fixed, tie ? decimals + 1 : decimals);
    s.resize(std::size_t(r.ptr - s.data()));
    if (tie) {
        s.pop_back(); // the 5
        if (decimals == 0)
            s.pop_back(); // the '.'
        if (incrementLast(s))
            s.insert(s.begin(), '1');
    }
    if (value < 0 && s.find_first_not_of("0.") != std::string::npos)
        s.insert(s.begin(), '-');
    return s;
}

// Significant digits and decimal exponent of |v| as to_chars prints them.
struct Scientific
{
    std::string digits;
    int exp10 = 0;
};

Scientific scientific(double a, int precision)
{
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, precision);
    const std::string_view text(buf, std::size_t(r.ptr - buf));
    const auto e = text.find('e');
    Scientific out;
    for (char c : text.substr(0, e))
        if (c != '.')
            out.digits += c;
    std::string_view exponent = text.substr(e + 1);
    if (exponent.front() == '+') // from_chars rejects a leading '+'
        exponent.remove_prefix(1);
    std::from_chars(exponent.data(), exponent.data() + exponent.size(), out.exp10);
    return out;
}

std::string generalAscii(double value)
{
    if (!std::isfinite(value))
        return nonFinite(value);
    if (value == 0)
        return "0";
    const double a = std::fabs(value);

    // Print 16 digits first: a tie at 15 shows up as a final 5 that is exact.
    // A final 5 also rules out a carry into a new power, so exp10 is the true
    // exponent there.
    Scientific d = scientific(a, 15);
    if (d.digits.back() == '5' && isMultipleOfPow10(a, 15 - d.exp10)) {
        d.digits.pop_back();
        if (incrementLast(d.digits)) {
            d.digits.assign(1, '1'); // all zeros after the carry
            ++d.exp10;
        }
    } else {
        d = scientific(a, 14);
    }
    d.digits.erase(d.digits.find_last_not_of('0') + 1);

    // The notation is chosen after rounding, so 999999999999999.9 is "1E15".
    const int n = int(d.digits.size());
    const int x = d.exp10;
    std::string s = value < 0 ? "-" : "";
    if (x >= -4 && x <= 14) {
        if (x < 0) {
            s += "0.";
            s.append(std::size_t(-x - 1), '0');
            s += d.digits;
        } else if (n <= x + 1) {
            s += d.digits;
            s.append(std::size_t(x + 1 - n), '0');
        } else {
            s.append(d.digits, 0, std::size_t(x + 1));
            s += '.';
            s.append(d.digits, std::size_t(x + 1));
        }
    } else {
        s += d.digits[0];
        if (n > 1) {
            s += '.';
            s.append(d.digits, 1);
        }
        s += 'E';
        s += std::to_string(x);
    }
    return s;
}

} // namespace

QString formatFixed(double value, int decimals)
{
    const std::string s = fixedAscii(value, decimals);
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

QString formatGeneral(double value)
{
    const std::string s = generalAscii(value);
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

double roundTo(double value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    const std::string s = fixedAscii(value, decimals);
    double out = 0;
    std::from_chars(s.data(), s.data() + s.size(), out);
    return out;
}

} // namespace numfmt
