#pragma once

#include "move/ValueCells.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vess {

// A number as its decimal digits, so that it moves without passing through
// a double: whole numbers digit for digit, a double as the shortest text that
// reads back to it, a decimal text as written.
class DecimalText
{
public:
    // A whole number, a double or a decimal text ("-12.50", "1e-3"); nothing
    // for anything else (an infinite double, letters).
    static std::optional<DecimalText> of(const QVariant &value);
    static std::optional<DecimalText> parse(QStringView text);
    static std::optional<DecimalText> parse(QLatin1StringView text);

    // The parts of a decimal text as parse() reads it, into buffers the
    // caller keeps: the sign, the digits before the point without leading
    // zeros and after it without trailing ones. False for anything else.
    static bool split(std::string_view text, bool *negative, std::string *whole, std::string *fraction);
    // The same of a cell's number, as of() reads the QVariant of it: a whole
    // number, a finite double, a decimal text; false for anything else (a
    // text with blanks about it among them, which of() trims).
    static bool split(const Cell &cell, bool *negative, std::string *whole, std::string *fraction);
    // Only how many digits such parts have, without writing them.
    struct Shape {
        bool negative = false;
        int integerDigits = 0;
        int decimals = 0;
    };
    static std::optional<Shape> shape(std::string_view text);
    static std::optional<Shape> shape(const Cell &cell);
    // The plain text of such parts, as text() writes it.
    static void plain(bool negative, const std::string &whole, const std::string &fraction, std::string *out);

    bool negative() const { return m_negative; }
    // Digits before the point (none for a value below 1) and after it
    // (trailing zeros not counted).
    int integerDigits() const { return int(m_whole.size()); }
    int decimals() const { return int(m_fraction.size()); }

    // The plain decimal text, without exponent: "-0.05", "1234567890.125".
    QByteArray text() const { return fixed(decimals()).value(); }
    // The text with exactly `decimals` digits after the point; nothing when
    // that would drop a digit that is not 0.
    std::optional<QByteArray> fixed(int decimals) const;

    bool operator==(const DecimalText &other) const = default;

private:
    bool m_negative = false;
    QByteArray m_whole;      // no leading zeros
    QByteArray m_fraction;   // no trailing zeros
};

// The room a set of numbers needs in a field of decimal text, and how many
// of them need each shape of field.
struct DecimalRoom {
    int integerDigits = 0;
    int decimals = 0;
    bool negative = false;
    bool any = false;

    void take(const DecimalText &d);
    void take(bool negative, int integerDigits, int decimals);

    // The field of at most maxWidth characters (sign, digits, point) and
    // maxDecimals decimals that holds the most of the numbers, with at
    // least minDecimals decimals where there is room; the narrowest of equals.
    struct Field {
        int width = 0;
        int decimals = 0;
    };
    Field fittest(int maxWidth, int maxDecimals, int minDecimals) const;

private:
    // Characters before the point (sign included) * 1024 + decimals, and how
    // many: a few shapes, the last one taken first.
    std::vector<std::pair<int, qint64>> m_shapes;
    size_t m_last = 0;
};

} // namespace vess
