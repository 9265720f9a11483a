/*
 * Converts a row cell by cell, without QVariants, as long as its values have a form that can be
 * passed on exactly. The constructor picks a way for each column, and convert() then runs the
 * matching check on each value that is not null. The first value a check turns down ends the row
 * with false, which is no verdict on the value: the caller then takes the whole row through the
 * slower conversion. Values written anew live in the column's scratch string, so the output must
 * be used or copied before the next row, and one object cannot serve two threads at once.
 */
#include "move/CellConversion.h"

#include "engines/PostgresRowReader.h"
#include "move/DecimalText.h"

#include <QDate>
#include <QTime>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <optional>

namespace vess {

namespace {

// The kinds treated as raw bytes, both for choosing a target column's way and for judging what
// PostgreSQL's text of a source column can be read as.
bool isBytes(Logical logical)
{
    switch (logical) {
    case Logical::Blob: case Logical::Bytes: case Logical::VarBytes: case Logical::Ole: case Logical::Graphic:
    case Logical::LockInfo:
        return true;
    default:
        return false;
    }
}

// The UTF-16 units of valid UTF-8, as QString counts a text's length; -1
// when the bytes are not valid UTF-8 (which QString would change).
qsizetype utf16Units(const unsigned char *s, qsizetype size)
{
    qsizetype units = 0;
    for (qsizetype i = 0; i < size;) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            ++units;
            continue;
        }
        int length = 0;
        unsigned min = 0;
        // C0 and C1 could only begin overlong forms, and F5 upwards would lie beyond U+10FFFF, so
        // neither is accepted as a first byte. A stray continuation byte fails here too.
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            min = 0x80;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            min = 0x800;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            min = 0x10000;
        } else {
            return -1;
        }
        // A character cut off at the end is invalid, and the check keeps the loop below inside the
        // text.
        if (i + length > size)
            return -1;
        // Keeps the payload bits of the first byte: 5, 4 or 3 for lengths 2, 3 and 4. E2 82 AC
        // starts as 2, becomes 0x82 and then 0x20AC, which counts as one unit.
        unsigned code = c & (0xFF >> (length + 1));
        for (int k = 1; k < length; ++k) {
            if ((s[i + k] & 0xC0) != 0x80)
                return -1;
            code = (code << 6) | (s[i + k] & 0x3F);
        }
        // No overlong forms, no surrogates, nothing beyond U+10FFFF.
        if (code < min || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
            return -1;
        // Four-byte characters take a surrogate pair in UTF-16.
        units += length == 4 ? 2 : 1;
        i += length;
    }
    return units;
}

// Reads exactly count characters as a number, or gives -1 if one is not a digit; a sign or a blank
// is refused too. The callers ask for at most 4 digits, so the sum cannot overflow.
int digits(const char *s, int count)
{
    int n = 0;
    for (int i = 0; i < count; ++i) {
        if (s[i] < '0' || s[i] > '9')
            return -1;
        n = n * 10 + (s[i] - '0');
    }
    return n;
}

// yyyy-MM-dd of a year from 1 to 9999, valid.
bool isoDate(const char *s)
{
    // Reads fixed positions, so the caller must make sure of 10 characters first.
    if (s[4] != '-' || s[7] != '-')
        return false;
    const int year = digits(s, 4), month = digits(s + 5, 2), day = digits(s + 8, 2);
    // The -1 of digits() fails the comparisons, as does year 0; QDate then refuses days such as
    // 2023-02-29.
    return year > 0 && month > 0 && day > 0 && QDate::isValid(year, month, day);
}

// HH:mm:ss, valid, and a fraction without trailing zeros of at most
// maxFraction digits (none: any number).
bool isoClock(const char *s, int size, int maxFraction)
{
    // The length is tested first, as the positions after it are read unchecked.
    if (size < 8 || s[2] != ':' || s[5] != ':')
        return false;
    const int hour = digits(s, 2), minute = digits(s + 3, 2), second = digits(s + 6, 2);
    if (hour < 0 || minute < 0 || second < 0 || !QTime::isValid(hour, minute, second))
        return false;
    if (size == 8)
        return true;
    // The fraction starts at position 9: 12:30:00.25 has 11 characters and so 2 digits. A bare
    // point, or a last zero as in 12:30:00.50, is turned down, since the text would be passed on
    // as it stands.
    if (s[8] != '.' || size == 9 || s[size - 1] == '0' || (maxFraction > 0 && size - 9 > maxFraction))
        return false;
    return std::all_of(s + 9, s + size, [](char c) { return c >= '0' && c <= '9'; });
}

// Up to 2 to the power of 53 a double holds each whole number; the next one, 9007199254740993,
// would be rounded.
constexpr qint64 doubleWhole = qint64(1) << 53;

} // namespace

// Whether a way reads PostgreSQL's text of a column of this kind as the
// converted way reads its QVariant: numbers and text alike from the text,
// a double only as a double, a flag only as a flag, bytes only from
// bytea's text.
bool CellConversion::takesText(Way way, Logical sourceKind)
{
    // Whole numbers' text is their QVariant's; a double's, a flag's and bytes' are not.
    const bool other = sourceKind == Logical::Float || sourceKind == Logical::Bool || isBytes(sourceKind)
                       || sourceKind == Logical::FmtMemo;
    // Date and time ways fall to the default because their checks examine the text itself when the
    // row is converted.
    switch (way) {
    case Way::Text: case Way::Whole: case Way::Decimal:
        return !other;
    case Way::Real:
        return sourceKind == Logical::Float;
    case Way::Flag:
        return sourceKind == Logical::Bool;
    case Way::Bytes:
        return isBytes(sourceKind) || sourceKind == Logical::FmtMemo;
    default:
        return true;
    }
}

CellConversion::CellConversion(CellSource source, const QList<Logical> &sourceKinds, const QList<TargetColumn> &columns,
                               bool textDates, const ValueForms &forms)
    : m_source(source), m_textDates(textDates), m_forms(forms), m_columns(size_t(columns.size()))
{
    // Times and stamps are passed on as text, so they need a target that takes them so; otherwise
    // their columns use the converted way.
    const bool textTimes = textDates || forms.fractionsAsText;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const TargetColumn &t = columns.at(i);
        Column &c = m_columns[size_t(i)];
        c.logical = t.logical;
        c.width = t.width;
        c.digits = t.digits;
        c.decimals = t.decimals;
        switch (t.logical) {
        case Logical::String: case Logical::Memo:
            // Only a Unicode target takes every text without asking the character set.
            c.way = forms.unicode ? Way::Text : Way::Converted;
            break;
        case Logical::Int16: case Logical::Int32: case Logical::Int64: case Logical::AutoInc:
            c.way = Way::Whole;
            break;
        case Logical::Float: case Logical::Money:
            c.way = Way::Real;
            break;
        case Logical::Bcd:
            c.way = Way::Decimal;
            break;
        case Logical::Bool:
            c.way = Way::Flag;
            break;
        case Logical::Date:
            c.way = Way::Date;
            break;
        case Logical::Time:
            c.way = textTimes ? Way::Time : Way::Converted;
            break;
        case Logical::Timestamp:
            c.way = textTimes ? Way::Stamp : Way::Converted;
            break;
        default:
            c.way = isBytes(t.logical) ? Way::Bytes : Way::Converted;
        }
        // Done last, as it overrides the way chosen from the target alone. A whole-number column
        // going into a Float column, for example, loses Way::Real, because its text is not that of
        // a double.
        if (source == CellSource::PostgresText && !takesText(c.way, sourceKinds.value(i)))
            c.way = Way::Converted;
    }
}

bool CellConversion::convert(const Cell *in, Cell *out)
{
    for (size_t i = 0; i < m_columns.size(); ++i) {
        Column &c = m_columns[i];
        const Cell &v = in[i];
        Cell &o = out[i];
        // Copied first, so a way that leaves the value unchanged only has to approve it. The input
        // itself stays untouched, which lets the caller start the row again the other way.
        o = v;
        // Null passes in any way, so a row can still go as cells when its columns marked Converted
        // are null.
        if (v.isNull())
            continue;
        bool taken = false;
        switch (c.way) {
        case Way::Converted:
            break;
        case Way::Text:
            taken = text(c, v);
            break;
        case Way::Whole:
            taken = whole(c, v, o);
            break;
        case Way::Real:
            taken = real(v, o);
            break;
        case Way::Decimal:
            taken = decimal(c, v, o);
            break;
        case Way::Flag:
            taken = flag(v, o);
            break;
        case Way::Date:
            // The length must be exactly 10: it makes the fixed positions in isoDate() readable
            // and sends a date followed by a time the converted way.
            taken = v.kind == Cell::Kind::Text && v.size == 10 && isoDate(v.data);
            break;
        case Way::Time:
            taken = clock(v, false);
            break;
        case Way::Stamp:
            taken = clock(v, true);
            break;
        case Way::Bytes:
            taken = bytes(c, v, o);
            break;
        }
        // The cells already written to out are then of no use, as the row is converted as a whole.
        if (!taken)
            return false;
    }
    return true;
}

bool CellConversion::text(const Column &c, const Cell &in) const
{
    if (in.kind != Cell::Kind::Text)
        return false;
    const qsizetype units = utf16Units(reinterpret_cast<const unsigned char *>(in.data), in.size);
    // Width counts UTF-16 units, not bytes: two letters and an emoji are 6 bytes but fit a width
    // of 4. A width of 0 or less sets no limit.
    return units >= 0 && (c.width <= 0 || units <= c.width);
}

bool CellConversion::whole(const Column &c, const Cell &in, Cell &out) const
{
    qint64 n = 0;
    if (in.kind == Cell::Kind::Integer) {
        n = in.integer;
    } else if (in.kind == Cell::Kind::Text && m_source == CellSource::PostgresText) {
        // The number must use up the whole text: 12.0 stops at the point and is turned down, as is
        // a leading plus or a value beyond 64 bits. Text from another kind of source goes the
        // converted way without a try.
        const auto [end, error] = std::from_chars(in.data, in.data + in.size, n);
        if (error != std::errc() || end != in.data + in.size)
            return false;
    } else {
        return false;
    }
    // SQL targets number 64 bits wide.
    if ((c.logical == Logical::Int16 && (n < -32768 || n > 32767)) || (c.logical == Logical::Int32 && (n < INT_MIN || n > INT_MAX)))
        return false;
    // The range tests above cover only Int16 and Int32, so 40000 is turned down for Int16 while
    // Int64 and AutoInc take any 64-bit value.
    out = Cell::ofInteger(n);
    return true;
}

bool CellConversion::real(const Cell &in, Cell &out) const
{
    double d = 0;
    switch (in.kind) {
    case Cell::Kind::Real:
        d = in.real;
        break;
    case Cell::Kind::Integer:
        // Whole numbers a double holds exactly; the others are refused the converted way.
        if (in.integer > doubleWhole || in.integer < -doubleWhole)
            return false;
        d = double(in.integer);
        break;
    case Cell::Kind::Text: {
        if (m_source != CellSource::PostgresText)
            return false;
        // Also reads NaN and Infinity, while a number outside a double's range, such as 1e400,
        // gives an error and goes the converted way.
        const auto [end, error] = std::from_chars(in.data, in.data + in.size, d);
        if (error != std::errc() || end != in.data + in.size)
            return false;
        break;
    }
    default:
        return false;
    }
    // Only NaN is held back here; an infinite value passes.
    if (m_forms.noNaN && std::isnan(d))
        return false;
    out = Cell::ofReal(d);
    return true;
}

// Splits the value into whole and fractional digits, checks them against the column and writes a
// plain text. The two parts are members only to reuse their memory, which is why this method is
// not const.
bool CellConversion::decimal(Column &c, const Cell &in, Cell &out)
{
    bool negative = false;
    if (!DecimalText::split(in, &negative, &m_whole, &m_fraction))
        return false;
    // With 10 digits and 2 decimals there is room for 8 whole digits, so nine of them are turned
    // down even if the fraction is short. Nothing is rounded here. Digits of 0 mean no limit.
    if (c.digits > 0 && (int(m_fraction.size()) > c.decimals || int(m_whole.size()) > c.digits - c.decimals))
        return false;
    DecimalText::plain(negative, m_whole, m_fraction, &c.scratch);
    // Points into the column's own scratch, so several decimals in one row do not overwrite each
    // other.
    out = Cell::ofText(c.scratch.data(), qsizetype(c.scratch.size()));
    return true;
}

bool CellConversion::flag(const Cell &in, Cell &out) const
{
    const bool postgres = m_source == CellSource::PostgresText;
    // A target that keeps any value keeps a flag as SQLite stored it.
    if (m_forms.anyValue && !postgres)
        return true;
    // Stays empty for anything that is not clearly a flag, such as the number 2, and the row then
    // goes the converted way.
    std::optional<bool> value;
    switch (in.kind) {
    case Cell::Kind::Integer:
        if (in.integer == 0 || in.integer == 1)
            value = in.integer == 1;
        break;
    case Cell::Kind::Real:
        if (in.real == 0 || in.real == 1)
            value = in.real == 1;
        break;
    case Cell::Kind::Text: {
        const std::string_view text = in.bytes();
        const auto is = [&](std::string_view word) {
            // Setting bit 0x20 lowers ASCII letters, so YES matches yes; the word compared with
            // must be in lower case. The sizes are compared first because std::equal reads as many
            // characters of word as text has.
            return text.size() == word.size()
                   && std::equal(text.begin(), text.end(), word.begin(), [](char a, char b) { return (a | 0x20) == b; });
        };
        // PostgreSQL's text is matched exactly as t or f, without the other words or a change of
        // case.
        if (postgres ? text == "f" : is("no") || is("false") || is("f") || text == "0")
            value = false;
        else if (postgres ? text == "t" : is("yes") || is("true") || is("t") || text == "1")
            value = true;
        break;
    }
    default:
        break;
    }
    // From PostgreSQL a flag is expected as text, so a number is turned down even if it is 0 or 1.
    if (!value || (postgres && in.kind != Cell::Kind::Text))
        return false;
    out = Cell::ofInteger(*value ? 1 : 0);
    return true;
}

bool CellConversion::clock(const Cell &in, bool withDate) const
{
    if (in.kind != Cell::Kind::Text)
        return false;
    // Fractions finer than microseconds are refused on the converted way where the target rounds them.
    const int maxFraction = m_textDates ? 0 : 6;
    if (!withDate)
        return isoClock(in.data, in.size, maxFraction);
    // 19 is a date of 10, a blank and a clock of 8, as in 2024-01-05 10:20:30. The length is
    // tested first to make the fixed positions readable; a T between date and time is turned down.
    return in.size >= 19 && in.data[10] == ' ' && isoDate(in.data) && isoClock(in.data + 11, in.size - 11, maxFraction);
}

bool CellConversion::bytes(Column &c, const Cell &in, Cell &out) const
{
    // The output already holds the same bytes, copied by convert().
    if (in.kind == Cell::Kind::Bytes)
        return true;
    if (in.kind != Cell::Kind::Text)
        return false;
    if (m_source == CellSource::PostgresText) {
        // Decoding needs memory of its own, so the result lies in the column's scratch until the
        // next row.
        if (!PostgresRowReader::byteaBytes(in.bytes(), &c.scratch))
            return false;
        out = Cell::ofBytes(c.scratch.data(), qsizetype(c.scratch.size()));
        return true;
    }
    // A text in a column of bytes goes as its UTF-8.
    if (utf16Units(reinterpret_cast<const unsigned char *>(in.data), in.size) < 0)
        return false;
    out = Cell::ofBytes(in.data, in.size);
    return true;
}

} // namespace vess
