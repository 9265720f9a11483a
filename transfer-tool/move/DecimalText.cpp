/*
 * Takes decimal numbers apart into a sign, the digits before the point and the digits after it,
 * and works out what field a set of them needs. Numbers are first written as text, then split()
 * resolves the exponent and strips needless zeros; parse() keeps the parts in a DecimalText, and
 * plain() and fixed() write them out again. shape() walks the same grammar but only counts, so a
 * change to what split() accepts has to be made there too. DecimalRoom gathers such counts through
 * take(), and fittest() chooses a width and decimals from them.
 */
#include "move/DecimalText.h"

#include <charconv>
#include <cmath>

namespace vess {

std::optional<DecimalText> DecimalText::of(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::Short: case QMetaType::Long:
        return parse(QLatin1StringView(QByteArray::number(value.toLongLong())));
    case QMetaType::UInt: case QMetaType::ULongLong: case QMetaType::UShort: case QMetaType::ULong:
        return parse(QLatin1StringView(QByteArray::number(value.toULongLong())));
    case QMetaType::Double: case QMetaType::Float: {
        const double d = value.toDouble();
        // Infinity and NaN have no decimal digits.
        if (!std::isfinite(d))
            return std::nullopt;
        // The shortest text that reads back to the double.
        char text[64];
        const auto end = std::to_chars(text, text + sizeof text, d).ptr;
        return parse(QLatin1StringView(text, end - text));
    }
    case QMetaType::QString: case QMetaType::QByteArray:
        // split() takes no blanks, so those around the number go here.
        return parse(value.toString().trimmed());
    default:
        return std::nullopt;
    }
}

std::optional<DecimalText> DecimalText::parse(QStringView text)
{
    return parse(QLatin1StringView(text.toLatin1()));
}

std::optional<DecimalText> DecimalText::parse(QLatin1StringView text)
{
    bool negative = false;
    std::string whole, fraction;
    if (!split(std::string_view(text.data(), size_t(text.size())), &negative, &whole, &fraction))
        return std::nullopt;
    DecimalText d;
    d.m_negative = negative;
    // Copies the digits, since whole and fraction end with this call.
    d.m_whole = QByteArray(whole.data(), qsizetype(whole.size()));
    d.m_fraction = QByteArray(fraction.data(), qsizetype(fraction.size()));
    return d;
}

// Works on the digits without their point and moves the point by the exponent: -12.50e1 gives the
// digits 1250 with the point at 2, then at 3, hence 125 and 0, and after stripping -125 with no
// fraction. The text must not lie in *whole, which is cleared and used as the working buffer.
// After false the outputs may be half filled.
bool DecimalText::split(std::string_view text, bool *negative, std::string *whole, std::string *fraction)
{
    size_t at = 0;
    *negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        *negative = text[at++] == '-';
    std::string &digits = *whole;
    digits.clear();
    // The number of digits before the point, -1 until one is seen. A second point ends the loop
    // and is then refused, being no exponent.
    qsizetype point = -1;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c >= '0' && c <= '9')
            digits += c;
        else if (c == '.' && point < 0)
            point = qsizetype(digits.size());
        else
            break;
    }
    if (digits.empty())
        return false;
    if (point < 0)
        point = qsizetype(digits.size());
    if (at < text.size()) {
        if (text[at] != 'e' && text[at] != 'E')
            return false;
        const std::string_view rest = text.substr(at + 1);
        // std::from_chars does not take a leading plus, so it is skipped.
        const char *first = rest.data() + (!rest.empty() && rest.front() == '+' ? 1 : 0);
        int exponent = 0;
        const auto [end, error] = std::from_chars(first, rest.data() + rest.size(), exponent);
        // Far beyond any number a database holds.
        if (error != std::errc() || end != rest.data() + rest.size() || exponent > 100000 || exponent < -100000)
            return false;
        point += exponent;
    }
    // 5e-3 has its point at -2: two zeros go in front, and the fraction is 005.
    if (point < 0) {
        digits.insert(0, size_t(-point), '0');
        point = 0;
    } else if (point > qsizetype(digits.size())) {
        // 12e3 has its point at 5 behind two digits and is filled up to 12000. The limit on the
        // exponent also bounds this filling.
        digits.append(size_t(point) - digits.size(), '0');
    }
    // The fraction is copied out before the resize, because digits is *whole itself.
    fraction->assign(digits, size_t(point));
    digits.resize(size_t(point));
    const size_t lead = digits.find_first_not_of('0');
    // A whole part of zeros ends up empty, not as 0; plain() and fixed() write the 0 again.
    digits.erase(0, lead == std::string::npos ? digits.size() : lead);
    const size_t last = fraction->find_last_not_of('0');
    fraction->resize(last == std::string::npos ? 0 : last + 1);
    if (whole->empty() && fraction->empty())
        *negative = false;   // no minus zero
    return true;
}

bool DecimalText::split(const Cell &cell, bool *negative, std::string *whole, std::string *fraction)
{
    // Enough for any 64-bit integer and for the shortest text of any double.
    char text[64];
    switch (cell.kind) {
    case Cell::Kind::Integer:
        return split(std::string_view(text, size_t(std::to_chars(text, text + sizeof text, cell.integer).ptr - text)), negative, whole,
                     fraction);
    case Cell::Kind::Real:
        // The shortest text that reads back to the double.
        return std::isfinite(cell.real)
               && split(std::string_view(text, size_t(std::to_chars(text, text + sizeof text, cell.real).ptr - text)), negative, whole,
                        fraction);
    case Cell::Kind::Text:
        return split(cell.bytes(), negative, whole, fraction);
    default:
        return false;
    }
}

// Gives the sign and the digit counts that split() would arrive at, without building its strings.
std::optional<DecimalText::Shape> DecimalText::shape(std::string_view text)
{
    size_t at = 0;
    Shape shape;
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        shape.negative = text[at++] == '-';
    // The digits as split() collects them: where the significant ones begin
    // and end, and where the point falls.
    qsizetype digits = 0, first = -1, last = -1, point = -1;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c >= '0' && c <= '9') {
            if (c != '0') {
                if (first < 0)
                    first = digits;
                last = digits;
            }
            ++digits;
        } else if (c == '.' && point < 0) {
            point = digits;
        } else {
            break;
        }
    }
    if (digits == 0)
        return std::nullopt;
    if (point < 0)
        point = digits;
    if (at < text.size()) {
        if (text[at] != 'e' && text[at] != 'E')
            return std::nullopt;
        const std::string_view rest = text.substr(at + 1);
        const char *start = rest.data() + (!rest.empty() && rest.front() == '+' ? 1 : 0);
        int exponent = 0;
        const auto [end, error] = std::from_chars(start, rest.data() + rest.size(), exponent);
        if (error != std::errc() || end != rest.data() + rest.size() || exponent > 100000 || exponent < -100000)
            return std::nullopt;
        point += exponent;
    }
    if (first < 0)
        return Shape{};   // zero, without a minus
    // For -0.0120 the digits are 00120, with the significant ones at 2 and 3 and the point at 1:
    // no integer digits and 4 - 1 = 3 decimals. For 1200 the point is at 4, so the trailing zeros
    // count as integer digits and there are no decimals.
    shape.integerDigits = int(qMax<qsizetype>(0, point - first));
    shape.decimals = int(qMax<qsizetype>(0, last + 1 - point));
    return shape;
}

std::optional<DecimalText::Shape> DecimalText::shape(const Cell &cell)
{
    char text[64];
    switch (cell.kind) {
    case Cell::Kind::Integer:
        return shape(std::string_view(text, size_t(std::to_chars(text, text + sizeof text, cell.integer).ptr - text)));
    case Cell::Kind::Real:
        if (!std::isfinite(cell.real))
            return std::nullopt;
        return shape(std::string_view(text, size_t(std::to_chars(text, text + sizeof text, cell.real).ptr - text)));
    case Cell::Kind::Text:
        return shape(cell.bytes());
    default:
        return std::nullopt;
    }
}

void DecimalText::plain(bool negative, const std::string &whole, const std::string &fraction, std::string *out)
{
    // Cleared before the parts are read, so out must be a string other than whole and fraction.
    out->clear();
    if (negative)
        *out += '-';
    *out += whole.empty() ? std::string_view("0") : std::string_view(whole);
    if (!fraction.empty()) {
        *out += '.';
        *out += fraction;
    }
}

std::optional<QByteArray> DecimalText::fixed(int decimals) const
{
    // Never rounds: 1.25 with one decimal gives nothing, with four it gives 1.2500. Trailing zeros
    // were stripped before, so 1.50 fits one decimal.
    if (decimals < m_fraction.size())
        return std::nullopt;
    QByteArray out;
    if (m_negative)
        out += '-';
    out += m_whole.isEmpty() ? QByteArray("0") : m_whole;
    if (decimals > 0)
        out += '.' + m_fraction + QByteArray(decimals - m_fraction.size(), '0');
    return out;
}

void DecimalRoom::take(const DecimalText &d)
{
    take(d.negative(), d.integerDigits(), d.decimals());
}

// Keeps the largest counts seen and, for fittest(), how many values had each shape.
void DecimalRoom::take(bool isNegative, int digits, int places)
{
    integerDigits = qMax(integerDigits, digits);
    decimals = qMax(decimals, places);
    negative = negative || isNegative;
    any = true;
    // The characters before the point: a minus takes one, and a number below 1 still needs its 0,
    // so -0.5 takes two.
    const int whole = (isNegative ? 1 : 0) + qMax(1, digits);
    // Both counts in one number: -12.345 has 3 characters and 3 decimals, so 3 * 1024 + 3 = 3075.
    // The cap at 1023 keeps the decimals from running into the other count.
    const int key = qMin(whole, 1023) * 1024 + qMin(places, 1023);
    // m_last is the entry used last, so a run of values of one shape needs no search.
    if (m_last >= m_shapes.size() || m_shapes[m_last].first != key) {
        m_last = 0;
        while (m_last < m_shapes.size() && m_shapes[m_last].first != key)
            ++m_last;
        if (m_last == m_shapes.size())
            m_shapes.emplace_back(key, 0);
    }
    ++m_shapes[m_last].second;
}

DecimalRoom::Field DecimalRoom::fittest(int maxWidth, int maxDecimals, int minDecimals) const
{
    Field best;
    // Below any count, so the first width tried is taken even when it holds no value.
    qint64 bestHeld = -1;
    for (int whole = 1; whole <= maxWidth; ++whole) {
        // The point takes one character of the width; where nothing is left for decimals, the room
        // is 0.
        const int room = qMax(0, qMin(maxDecimals, maxWidth - whole - 1));
        qint64 held = 0;
        int used = 0;
        for (const auto &[key, count] : m_shapes)
            if (key / 1024 <= whole && key % 1024 <= room) {
                held += count;
                used = qMax(used, key % 1024);
            }
        // The minimum may widen the field beyond what the values use, but not beyond the room.
        used = qMin(room, qMax(used, minDecimals));
        const int width = whole + (used > 0 ? 1 + used : 0);
        // More values held wins, then the narrower field. With 123.45 and -7.5, a maximum of 10
        // wide and 4 decimals and no minimum, one character before the point holds neither, two
        // hold -7.5 and three hold both: the result is width 6 with 2 decimals, and larger whole
        // parts only make it wider.
        if (held > bestHeld || (held == bestHeld && width < best.width)) {
            best = {width, used};
            bestHeld = held;
        }
    }
    return best;
}

} // namespace vess
