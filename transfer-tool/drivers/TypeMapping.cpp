#include "drivers/TypeMapping.h"

#include "desktop/DesktopFormat.h"
#include "engines/SqlEngine.h"

namespace vess::typemap {

namespace {

struct Cell {
    QString type;
    QString size;
    QString decimals;
    QString note;
};

Cell parse(const char *cell)
{
    Cell c;
    QString text = QString::fromLatin1(cell);
    const qsizetype bar = text.indexOf(QLatin1Char('|'));
    if (bar >= 0) {
        c.note = text.mid(bar + 1);
        text.truncate(bar);
    }
    const QStringList parts = text.split(QLatin1Char(':'));
    c.type = parts.value(0);
    c.size = parts.value(1);
    c.decimals = parts.value(2);
    return c;
}

int sourceSize(const DriverDesc &from, const FieldDesc &field)
{
    if (field.units1 > 0)
        return field.units1;
    const FieldTypeDesc *t = from.type(field.type);
    return t && t->maxSize > 0 ? t->maxSize : 255;
}

// A type of the driver for the same values with room for more digits.
const FieldTypeDesc *widerType(const DriverDesc &to, const FieldTypeDesc &type)
{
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
    return driver.desktop ? driver.desktop->logicalOf(field, t->logical) : t->logical;
}

MappedField translate(const DriverDesc &from, const FieldDesc &field, const DriverDesc &to)
{
    Logical logical = logicalOf(from, field);
    if (logical == Logical::Unknown)
        logical = Logical::String;
    // Text declared without a size holds any length: the target's long text
    // keeps it whole, where a guessed size would leave the longer rows out.
    if (logical == Logical::String && field.units1 <= 0)
        logical = Logical::Memo;
    MappedField out;
    const char *typeCell = to.cellFor(logical);
    // A target without zoned types keeps such values as text with their
    // offset, as wide as the longest PostgreSQL writes.
    int zonedWidth = 0;
    if (!typeCell && (logical == Logical::TimeTz || logical == Logical::TimestampTz)) {
        zonedWidth = logical == Logical::TimeTz ? 24 : 40;
        logical = Logical::String;
        typeCell = to.cellFor(logical);
    }
    if (!typeCell)
        return out;
    Cell cell = parse(typeCell);
    if (zonedWidth > 0)
        cell.note = QStringLiteral("kept as text with its offset from UTC");
    const FieldTypeDesc *type = to.typeNamed(cell.type);
    // A decimal declared without digits holds any number of them.
    const bool unsized = logical == Logical::Bcd && field.units1 <= 0;
    int size = zonedWidth > 0 ? zonedWidth : cell.size == QLatin1String("*") ? (unsized ? 0 : sourceSize(from, field)) : cell.size.toInt();
    int decimals = cell.decimals == QLatin1String("*") ? field.units2 : cell.decimals.toInt();
    // SQLite holds no more digits than a double in a numeric column: another
    // SQLite file keeps them in the same kind of column, as they are.
    const bool sqliteNumbers = logical == Logical::Bcd && from.sqlEngine().looseDecimals() && &to == &from;
    if (type && type->maxSize > 0 && !sqliteNumbers && (size > type->maxSize || (unsized && size == 0))) {
        if (logical == Logical::String) {
            // Longer than the target's character type: its memo type holds it whole.
            cell = parse(to.cellFor(Logical::Memo));
            type = to.typeNamed(cell.type);
            size = cell.size.toInt();
            decimals = 0;
        } else if (const FieldTypeDesc *wider = widerType(to, *type)) {
            type = wider;
        } else if (size == 0 && to.sqlEngine().unboundedNumeric()) {
            // NUMERIC without precision keeps every digit.
        } else if (size == 0) {
            size = type->maxSize;
        } else {
            size = type->maxSize;
            cell.note = QStringLiteral("digits beyond %1 are lost").arg(size);
        }
    }
    if (type && decimals > type->maxDecimals)
        decimals = type->maxDecimals;
    if (type && type->maxDecimals > 0 && decimals >= size && size > 0)
        decimals = size - 1;
    out.type = type ? type->code : 0;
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
    if (ddl.contains(QLatin1String("%2")))
        return ddl.arg(field.units1).arg(field.units2);
    if (ddl.contains(QLatin1String("%1")))
        return ddl.arg(field.units1);
    return ddl;
}

QStringList limitsOf(const DriverDesc &to)
{
    QStringList lines;
    for (const TypeCell &r : to.typeMap) {
        const Cell c = parse(r.cell);
        if (!c.note.isEmpty())
            lines << logicalName(r.logical) + QStringLiteral(": ") + c.note;
    }
    return lines;
}

} // namespace vess::typemap
