/*
 * Checks a planned table against its format's limits and reads a table's records through the
 * reader its format supplies. checkTableFits measures only the field list, so it can run before
 * the table exists.
 */
#include "desktop/DesktopTables.h"

#include "core/EngineError.h"
#include "desktop/DesktopFormat.h"
#include "drivers/Drivers.h"

namespace vess {

void checkTableFits(const DesktopFormat &format, const QString &table, const QList<DesktopField> &fields)
{
    // A table exactly at a limit passes. The field count comes first, so a table over both limits
    // is reported for its fields.
    if (fields.size() > format.maxFields())
        throw EngineError(QStringLiteral("%1 has %2 fields; a table of this type holds at most %3: not written")
                              .arg(table).arg(fields.size()).arg(format.maxFields()),
                          EngineError::Unsupported);
    const int bytes = format.recordBytes(fields);
    if (bytes > format.maxRecordBytes())
        throw EngineError(QStringLiteral("%1 has records of %2 bytes; a table of this type holds at most %3: not written")
                              .arg(table).arg(bytes).arg(format.maxRecordBytes()),
                          EngineError::Unsupported);
}

namespace desktop {

std::unique_ptr<RecordReader> openRecords(const QString &path, const TablePasswords &passwords)
{
    return drivers::forTableFile(path).desktop->openRecords(path, passwords);
}

QList<QVariantList> readRecords(const QString &path, const TablePasswords &passwords)
{
    const std::unique_ptr<RecordReader> records = openRecords(path, passwords);
    QList<QVariantList> rows;
    QVariantList row;
    // The same row is handed to next() each time and the list keeps a copy, so the whole table
    // ends up in memory.
    while (records->next(&row))
        rows << row;
    return rows;
}

} // namespace desktop

} // namespace vess
