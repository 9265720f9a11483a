/*
 * Turns numbers of several types into exact decimal digits and finds a field size for a set of
 * them. Input that has digits goes through the Latin-1 parse(), which applies the exponent and
 * strips needless zeros, so equal values end with equal digits. take() counts parsed numbers by
 * shape, and fittest() searches those counts for the width and decimals that hold the greatest
 * number.
 */
#include "DecimalText.h"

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
        if (!std::isfinite(d))
            return std::nullopt;
        // The shortest text that reads back to the double.
        char text[64];
        const auto end = std::to_chars(text, text + sizeof text, d).ptr;
        return parse(QLatin1StringView(text, end - text));
    }
    case QMetaType::QString: case QMetaType::QByteArray:
        return parse(value.toString().trimmed());
    // Other types, bool and dates among them, give nothing.
    default:
        return std::nullopt;
    }
}

std::optional<DecimalText> DecimalText::parse(QStringView text)
{
    // The temporary bytes live until the parse returns, and the result keeps its own copies of the
    // digits.
    return parse(QLatin1StringView(text.toLatin1()));
}

std::optional<DecimalText> DecimalText::parse(QLatin1StringView text)
{
    qsizetype at = 0;
    DecimalText d;
    if (at < text.size() && (text.at(at) == QLatin1Char('-') || text.at(at) == QLatin1Char('+')))
        d.m_negative = text.at(at++) == QLatin1Char('-');
    QByteArray digits;
    qsizetype point = -1;
    for (; at < text.size(); ++at) {
        const char c = text.at(at).toLatin1();
        if (c >= '0' && c <= '9')
            digits += c;
        else if (c == '.' && point < 0)
            point = digits.size();
        else
            break;
    }
    if (digits.isEmpty())
        return std::nullopt;
    if (point < 0)
        point = digits.size();
    if (at < text.size()) {
        if (text.at(at) != QLatin1Char('e') && text.at(at) != QLatin1Char('E'))
            return std::nullopt;
        const QLatin1StringView rest = text.mid(at + 1);
        // from_chars accepts a minus but refuses a plus, which to_chars writes in texts such as
        // 1e+22.
        const char *first = rest.data() + (rest.startsWith(QLatin1Char('+')) ? 1 : 0);
        int exponent = 0;
        const auto [end, error] = std::from_chars(first, rest.data() + rest.size(), exponent);
        // Far beyond any number a database holds.
        if (error != std::errc() || end != rest.data() + rest.size() || exponent > 100000 || exponent < -100000)
            return std::nullopt;
        point += exponent;
    }
    // Zeros fill the gap when the exponent moves the point outside the digits: 1.5e-3 has digits
    // 15 and point 1 - 3 = -2, so they become 0015 with the point at 0.
    if (point < 0) {
        digits.prepend(QByteArray(-point, '0'));
        point = 0;
    } else if (point > digits.size()) {
        digits.append(QByteArray(point - digits.size(), '0'));
    }
    d.m_whole = digits.left(point);
    d.m_fraction = digits.mid(point);
    qsizetype lead = 0;
    while (lead < d.m_whole.size() && d.m_whole.at(lead) == '0')
        ++lead;
    d.m_whole.remove(0, lead);
    while (!d.m_fraction.isEmpty() && d.m_fraction.endsWith('0'))
        d.m_fraction.chop(1);
    if (d.m_whole.isEmpty() && d.m_fraction.isEmpty())
        d.m_negative = false;   // no minus zero
    return d;
}

std::optional<QByteArray> DecimalText::fixed(int decimals) const
{
    // Refused rather than rounded: 12.5 with no decimals gives nothing, with two it gives 12.50.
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
    integerDigits = qMax(integerDigits, d.integerDigits());
    decimals = qMax(decimals, d.decimals());
    negative = negative || d.negative();
    any = true;
    // The width before the point counts the minus sign and at least one digit: -12.5 needs 3, 0.25
    // needs 1.
    const int whole = (d.negative() ? 1 : 0) + qMax(1, d.integerDigits());
    // Both parts are capped at 1023 so that they share one key without overlapping: -12.5 gives 3
    // * 1024 + 1 = 3073.
    ++m_shapes[qMin(whole, 1023) * 1024 + qMin(d.decimals(), 1023)];
}

DecimalRoom::Field DecimalRoom::fittest(int maxWidth, int maxDecimals, int minDecimals) const
{
    Field best;
    qint64 bestHeld = -1;
    // Each width before the point is tried with the decimals it leaves room for. With -12.5 and
    // 0.25, a maximum width of 20 and 4 decimals, width 1 holds only 0.25, while width 3 holds
    // both and uses 2 decimals: a field of 3 + 1 + 2 = 6.
    for (int whole = 1; whole <= maxWidth; ++whole) {
        const int room = qMax(0, qMin(maxDecimals, maxWidth - whole - 1));
        qint64 held = 0;
        int used = 0;
        for (auto it = m_shapes.cbegin(); it != m_shapes.cend(); ++it)
            if (it.key() / 1024 <= whole && it.key() % 1024 <= room) {
                held += it.value();
                used = qMax(used, it.key() % 1024);
            }
        used = qMin(room, qMax(used, minDecimals));
        const int width = whole + (used > 0 ? 1 + used : 0);
        if (held > bestHeld || (held == bestHeld && width < best.width)) {
            best = {width, used};
            bestHeld = held;
        }
    }
    return best;
}

} // namespace vess
