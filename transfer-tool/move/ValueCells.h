#pragma once

#include <QVariant>

#include <string_view>

namespace vess {

// One value as the SQL readers and writers hand it on, without a QVariant:
// a whole number, a double, UTF-8 text or bytes, the last two pointing into
// the buffer that holds them.
struct Cell {
    enum class Kind : quint8 { Null, Integer, Real, Text, Bytes };

    Kind kind = Kind::Null;
    int size = 0;   // of text and bytes
    union {
        qint64 integer = 0;
        double real;
        const char *data;
    };

    static Cell null() { return {}; }
    static Cell ofInteger(qint64 n)
    {
        Cell c;
        c.kind = Kind::Integer;
        c.integer = n;
        return c;
    }
    static Cell ofReal(double d)
    {
        Cell c;
        c.kind = Kind::Real;
        c.real = d;
        return c;
    }
    static Cell ofText(const char *text, qsizetype size) { return ofBytes(text, size, Kind::Text); }
    static Cell ofBytes(const char *bytes, qsizetype size, Kind kind = Kind::Bytes)
    {
        Cell c;
        c.kind = kind;
        c.data = bytes;
        c.size = int(size);
        return c;
    }

    bool isNull() const { return kind == Kind::Null; }
    bool holdsBytes() const { return kind == Kind::Text || kind == Kind::Bytes; }
    std::string_view bytes() const { return holdsBytes() ? std::string_view(data, size_t(size)) : std::string_view(); }
};

// What a reader's cells hold: SQLite's values as it stores them, or the
// text PostgreSQL writes for each value of a column of its kind.
enum class CellSource { Sqlite, PostgresText };

// A value of a cell as the QVariant a driver would give for it.
QVariant variantOf(const Cell &cell);

} // namespace vess
