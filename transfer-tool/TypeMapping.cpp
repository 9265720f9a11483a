/*
 * Translates a field of one driver into the nearest type of another. logicalOf() reduces the
 * source type to a logical kind, the table of cells gives the type name for that kind and target,
 * and translate() fits size and decimals to what the target driver's own description allows. The
 * result carries a type code, two units and a note on what may be lost. columnDdl() then writes
 * such a field as column text, and limitsOf() lists the table's notes for one target. The
 * functions keep no state between calls.
 */
#include "TypeMapping.h"

#include "DesktopFormat.h"

#include <QHash>

#include <array>

namespace vess::typemap {

namespace {

// Target columns of the table below.
constexpr std::array<const char *, 10> targets = {"PARADOX", "DBASE", "SQLITE", "POSTGRES", "MSSQL",
                                                  "SYBASE", "ORACLE", "DB2", "MSACCESS", "INTRBASE"};

// One row per kind of field; one cell per target: "type", "type:size:decimals"
// with "*" for the source's own size or decimals, and after "|" what the
// target cannot hold exactly.
struct Row {
    Logical logical;
    // In the order of the targets array: targetColumn() gives an index that is used here directly,
    // so a new target needs its name and its cell at the same position in every row.
    std::array<const char *, 10> cells;
};

// clang-format off
constexpr Row rows[] = {
    {Logical::String,   {"Alpha:*:0", "Character:*:0", "TEXT", "VARCHAR:*:0", "VARCHAR:*:0", "VARCHAR:*:0", "VARCHAR2:*:0", "VARCHAR:*:0", "TEXT:*:0", "VARCHAR:*:0"}},
    {Logical::Memo,     {"Memo:1:0", "Memo", "TEXT", "TEXT", "TEXT", "TEXT", "CLOB", "CLOB", "MEMO", "BLOB SUB_TYPE 1"}},
    {Logical::FmtMemo,  {"Formatted Memo:1:0", "Binary", "BLOB", "BYTEA", "IMAGE", "IMAGE", "BLOB", "BLOB", "LONGBINARY", "BLOB"}},
    {Logical::Int16,    {"Short", "Numeric:6:0", "INTEGER", "SMALLINT", "SMALLINT", "SMALLINT", "NUMBER:6:0", "SMALLINT", "SHORT", "SMALLINT"}},
    {Logical::Int32,    {"Long Integer", "Numeric:11:0", "INTEGER", "INTEGER", "INT", "INT", "NUMBER:11:0", "INTEGER", "LONG", "INTEGER"}},
    {Logical::Int64,    {"Number|integers beyond 15 digits lose their last digits", "Numeric:20:0", "INTEGER", "BIGINT", "BIGINT", "NUMERIC:19:0", "NUMBER:19:0", "BIGINT",
                         "DOUBLE|integers beyond 15 digits lose their last digits", "NUMERIC:18:0|integers beyond 18 digits are refused"}},
    {Logical::AutoInc,  {"Autoincrement", "Numeric:11:0|values kept, no longer generated", "AUTOINCREMENT", "SERIAL",
                         "INT|values kept, no longer generated", "INT|values kept, no longer generated", "NUMBER:11:0|values kept, no longer generated",
                         "INTEGER|values kept, no longer generated", "LONG|values kept, no longer generated", "INTEGER|values kept, no longer generated"}},
    {Logical::Float,    {"Number", "Float:20:4|kept to 4 decimals", "REAL", "DOUBLE PRECISION", "FLOAT", "FLOAT", "FLOAT", "DOUBLE", "DOUBLE", "DOUBLE PRECISION"}},
    {Logical::Money,    {"Money", "Numeric:20:4", "REAL", "NUMERIC:19:4", "MONEY", "MONEY", "NUMBER:19:4", "DECIMAL:19:4", "CURRENCY", "NUMERIC:18:4"}},
    {Logical::Bcd,      {"BCD:*:*", "Numeric:*:*", "NUMERIC:*:*", "NUMERIC:*:*", "NUMERIC:*:*", "NUMERIC:*:*", "NUMBER:*:*", "DECIMAL:*:*",
                         "DOUBLE|digits beyond 15 are lost", "NUMERIC:*:*"}},
    {Logical::Bool,     {"Logical", "Logical", "BOOLEAN", "BOOLEAN", "BIT", "BIT", "NUMBER:1:0", "SMALLINT", "BIT", "SMALLINT"}},
    {Logical::Date,     {"Date", "Date", "DATE", "DATE", "DATETIME", "DATETIME", "DATE", "DATE", "DATETIME", "DATE"}},
    {Logical::Time,     {"Time", "Character:15:0|times of day kept as text hh:mm:ss.ffffff", "TIME", "TIME", "DATETIME", "DATETIME",
                         "DATE", "TIME", "DATETIME", "TIME"}},
    {Logical::Timestamp,{"TimeStamp", "Character:26:0|date and time kept as text yyyy-MM-dd hh:mm:ss.ffffff", "TIMESTAMP", "TIMESTAMP", "DATETIME", "DATETIME",
                         "DATE", "TIMESTAMP", "DATETIME", "TIMESTAMP"}},
    {Logical::Blob,     {"Binary:1:0", "Binary", "BLOB", "BYTEA", "IMAGE", "IMAGE", "BLOB", "BLOB", "LONGBINARY", "BLOB"}},
    {Logical::Bytes,    {"Bytes:*:0", "Binary", "BLOB", "BYTEA", "BINARY:*:0", "BINARY:*:0", "RAW:*:0", "VARCHAR FOR BIT DATA:*:0", "LONGBINARY", "BLOB"}},
    {Logical::VarBytes, {"Bytes:*:0", "Binary", "BLOB", "BYTEA", "VARBINARY:*:0", "VARBINARY:*:0", "RAW:*:0", "VARCHAR FOR BIT DATA:*:0", "LONGBINARY", "BLOB"}},
    {Logical::Ole,      {"OLE:1:0", "OLE", "BLOB", "BYTEA", "IMAGE", "IMAGE", "BLOB", "BLOB", "LONGBINARY", "BLOB"}},
    {Logical::Graphic,  {"Graphic:1:0", "Binary", "BLOB", "BYTEA", "IMAGE", "IMAGE", "BLOB", "BLOB", "LONGBINARY", "BLOB"}},
    {Logical::LockInfo, {"Bytes:*:0", "Binary", "BLOB", "BYTEA", "VARBINARY:*:0", "VARBINARY:*:0", "RAW:*:0", "VARCHAR FOR BIT DATA:*:0", "LONGBINARY", "BLOB"}},
};
// clang-format on

int targetColumn(const QString &driver)
{
    // The match ignores case; -1 means the table has no column for the driver, and callers must
    // check for it before indexing.
    for (size_t i = 0; i < targets.size(); ++i)
        if (driver.compare(QLatin1String(targets[i]), Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

const Row *rowOf(Logical logical)
{
    for (const Row &r : rows)
        if (r.logical == logical)
            return &r;
    // translate() uses the row without a check, so each logical kind a driver can yield needs a
    // row. Unknown has none and is replaced by String beforehand.
    return nullptr;
}

struct Cell {
    QString type;
    QString size;
    QString decimals;
    QString note;
};

Cell parse(const char *cell)
{
    // "Float:20:4|kept to 4 decimals" gives type Float, size 20, decimals 4 and the note. The note
    // is cut off before the split at colons, since notes such as "hh:mm:ss.ffffff" contain colons
    // themselves.
    Cell c;
    QString text = QString::fromLatin1(cell);
    const qsizetype bar = text.indexOf(QLatin1Char('|'));
    if (bar >= 0) {
        c.note = text.mid(bar + 1);
        text.truncate(bar);
    }
    const QStringList parts = text.split(QLatin1Char(':'));
    c.type = parts.value(0);
    // A part that is not in the cell becomes an empty string, which translate() later reads as 0.
    c.size = parts.value(1);
    c.decimals = parts.value(2);
    return c;
}

int sourceSize(const DriverDesc &from, const FieldDesc &field)
{
    // The declared size comes first, then the largest size of the source type, and 255 if that
    // type has no limit or is not known.
    if (field.units1 > 0)
        return field.units1;
    const FieldTypeDesc *t = from.type(field.type);
    return t && t->maxSize > 0 ? t->maxSize : 255;
}

// A type of the driver for the same values with room for more digits.
const FieldTypeDesc *widerType(const DriverDesc &to, const FieldTypeDesc &type)
{
    // The first match in the driver's list wins, not the tightest one, so the order of fieldTypes
    // matters.
    for (const FieldTypeDesc &t : to.fieldTypes)
        if (t.logical == type.logical && t.creatable && t.maxSize > type.maxSize)
            return &t;
    return nullptr;
}

} // namespace

Logical logicalOf(const DriverDesc &driver, const FieldDesc &field)
{
    const FieldTypeDesc *t = driver.type(field.type);
    if (!t)
        return Logical::Unknown;
    // A numeric field without decimals is classed by its width, so that all its digits fit: 4
    // digits reach 9999, within 16 bits, while 5 could exceed 32767. Likewise 9 digits fit 32 bits
    // and 18 fit 64. Wider fields keep the logical kind of their type.
    if (driver.desktop && driver.desktop->numbersByWidth() && field.type == drivers::dbf::Numeric && field.units2 == 0) {
        if (field.units1 <= 4)
            return Logical::Int16;
        if (field.units1 <= 9)
            return Logical::Int32;
        if (field.units1 <= 18)
            return Logical::Int64;
    }
    return t->logical;
}

MappedField translate(const DriverDesc &from, const FieldDesc &field, const DriverDesc &to)
{
    Logical logical = logicalOf(from, field);
    // An unknown source type is carried as text; without a size it then becomes long text by the
    // next rule.
    if (logical == Logical::Unknown)
        logical = Logical::String;
    // Text declared without a size holds any length: the target's long text
    // keeps it whole, where a guessed size would leave the longer rows out.
    if (logical == Logical::String && field.units1 <= 0)
        logical = Logical::Memo;
    const int column = targetColumn(to.name);
    MappedField out;
    // For a target outside the table the result is a default MappedField, without a note.
    if (column < 0)
        return out;
    Cell cell = parse(rowOf(logical)->cells[size_t(column)]);
    const FieldTypeDesc *type = to.typeNamed(cell.type);
    // A decimal declared without digits holds any number of them.
    const bool unsized = logical == Logical::Bcd && field.units1 <= 0;
    // A decimal without declared digits keeps size 0 here as a mark for the branches below,
    // instead of the size sourceSize() would assume.
    int size = cell.size == QLatin1String("*") ? (unsized ? 0 : sourceSize(from, field)) : cell.size.toInt();
    int decimals = cell.decimals == QLatin1String("*") ? field.units2 : cell.decimals.toInt();
    // SQLite holds no more digits than a double in a numeric column: another
    // SQLite file keeps them in the same kind of column, as they are.
    const bool sqliteNumbers = logical == Logical::Bcd && from.name == QLatin1String("SQLITE") && to.name == from.name;
    // Entered when the size exceeds the target type's limit or a decimal has no size. Types
    // without a limit skip it, as do decimals going from one SQLite file to another.
    if (type && type->maxSize > 0 && !sqliteNumbers && (size > type->maxSize || (unsized && size == 0))) {
        if (logical == Logical::String) {
            // Longer than the target's character type: its memo type holds it whole.
            cell = parse(rowOf(Logical::Memo)->cells[size_t(column)]);
            type = to.typeNamed(cell.type);
            // The size now comes from the memo cell and no longer from the source: "Memo:1:0"
            // gives 1, a plain "TEXT" gives 0.
            size = cell.size.toInt();
            decimals = 0;
        } else if (const FieldTypeDesc *wider = widerType(to, *type)) {
            type = wider;
        } else if (size == 0 && to.name == QLatin1String("POSTGRES")) {
            // NUMERIC without precision keeps every digit.
        } else if (size == 0) {
            // Nothing is known to be cut, so the largest size is taken without a note.
            size = type->maxSize;
        } else {
            // With 38 digits declared and a limit of 32, the size becomes 32 and the note,
            // replacing any from the table, says that digits beyond 32 are lost.
            size = type->maxSize;
            cell.note = QStringLiteral("digits beyond %1 are lost").arg(size);
        }
    }
    if (type && decimals > type->maxDecimals)
        decimals = type->maxDecimals;
    // Leaves at least one digit before the decimal point: size 4 with 4 decimals becomes 4 with 3.
    // A size of 0 means no precision and is left alone.
    if (type && type->maxDecimals > 0 && decimals >= size && size > 0)
        decimals = size - 1;
    // The type code is 0 when the target driver has no type of the name in the cell; both units
    // are then 0 as well.
    out.type = type ? type->code : 0;
    // A size is passed on only for types that have a limit, apart from SQLite decimals, which keep
    // the declared size as it is.
    out.units1 = type && (type->maxSize > 0 || sqliteNumbers) ? size : 0;
    out.units2 = type && type->maxDecimals > 0 ? decimals : 0;
    out.note = cell.note;
    return out;
}

QString columnDdl(const DriverDesc &driver, const FieldDesc &field)
{
    const FieldTypeDesc *t = driver.type(field.type);
    if (!t)
        return {};
    QString ddl = t->ddl;
    // The two-part pattern is tested first because it contains %1 as well. A pattern
    // NUMERIC(%1,%2) with units 10 and 2 gives NUMERIC(10,2).
    if (ddl.contains(QLatin1String("%2")))
        return ddl.arg(field.units1).arg(field.units2);
    if (ddl.contains(QLatin1String("%1")))
        return ddl.arg(field.units1);
    return ddl;
}

QStringList limitsOf(const DriverDesc &to)
{
    QStringList lines;
    const int column = targetColumn(to.name);
    if (column < 0)
        return lines;
    // Only the fixed notes of the table appear, in row order. The note on lost digits that
    // translate() makes for a single field depends on its size and is not listed.
    for (const Row &r : rows) {
        const Cell c = parse(r.cells[size_t(column)]);
        if (!c.note.isEmpty())
            lines << logicalName(r.logical) + QStringLiteral(": ") + c.note;
    }
    return lines;
}

} // namespace vess::typemap
