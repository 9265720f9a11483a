/*
 * Builds a party's query code by converting the name to GBK and looking up each byte pair in a
 * table of letter ranges. A pair outside the ranges gives a blank, so the code has one character
 * for every two bytes.
 */
#include "QueryCode.h"

#include <iconv.h>

#include <array>
#include <cerrno>

namespace {

struct InitialRange {
    unsigned from;
    unsigned to;
    char letter;
};

constexpr std::array<InitialRange, 23> ranges{{
    {0xB0A1, 0xB0C4, 'A'}, {0xB0C5, 0xB2C0, 'B'}, {0xB2C1, 0xB4ED, 'C'}, {0xB4EE, 0xB6E9, 'D'},
    {0xB6EA, 0xB7A1, 'E'}, {0xB7A2, 0xB8C0, 'F'}, {0xB8C1, 0xB9FD, 'G'}, {0xB9FE, 0xBBF6, 'H'},
    {0xBBF7, 0xBFA5, 'J'}, {0xBFA6, 0xC0AB, 'K'}, {0xC0AC, 0xC2E7, 'L'}, {0xC2E8, 0xC4C2, 'M'},
    {0xC4C3, 0xC5B5, 'N'}, {0xC5B6, 0xC5BD, 'O'}, {0xC5BE, 0xC6D9, 'P'}, {0xC6DA, 0xC8BA, 'Q'},
    {0xC8BB, 0xC8F5, 'R'}, {0xC8F6, 0xCBF9, 'S'}, {0xCBFA, 0xCDD9, 'T'}, {0xCDDA, 0xCEF3, 'W'},
    {0xCEF4, 0xD1B8, 'X'}, {0xD1B9, 0xD4D0, 'Y'}, {0xD4D1, 0xD7F9, 'Z'},
}};

} // namespace

QChar PinyinInitial(unsigned char first, unsigned char second)
{
    // The bytes 0xD6 and 0xD0 give 0xD6D0, which lies between 0xD4D1 and 0xD7F9, so the letter is
    // Z.
    const unsigned value = first * 256u + second;
    for (const InitialRange &r : ranges)
        if (value >= r.from && value <= r.to)
            return QLatin1Char(r.letter);
    return QLatin1Char(' ');
}

QByteArray toGbk(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    iconv_t cd = iconv_open("GBK", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return utf8; // no converter: every pair maps to a blank
    // GBK needs at most two bytes a character and UTF-8 at least one, so this size always holds
    // the result.
    QByteArray out;
    out.resize(utf8.size() * 2 + 4);
    char *in = const_cast<char *>(utf8.constData());
    size_t inLeft = size_t(utf8.size());
    char *dst = out.data();
    size_t outLeft = size_t(out.size());
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &dst, &outLeft) != size_t(-1))
            break;
        if (errno == EILSEQ || errno == EINVAL) {
            // A character GBK lacks: one '?' in its place, as Windows writes it.
            *dst++ = '?';
            --outLeft;
            ++in;
            --inLeft;
            // Skips the continuation bytes (10xxxxxx) of the same character, so a four-byte one
            // leaves one '?' and not four.
            while (inLeft > 0 && (static_cast<unsigned char>(*in) & 0xC0) == 0x80) {
                ++in;
                --inLeft;
            }
        } else {
            break;
        }
    }
    iconv_close(cd);
    out.truncate(dst - out.data());
    return out;
}

QString QueryCodeOf(const QString &name)
{
    const QByteArray bytes = toGbk(name);
    QString code;
    // An odd last byte is dropped: the three bytes 41 D6 D0 make the one pair 41D6, which gives a
    // blank.
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        code += PinyinInitial(static_cast<unsigned char>(bytes[i]), static_cast<unsigned char>(bytes[i + 1]));
    return code;
}
