/*
 * Opens and reads desktop tables without knowing their kind: the driver row found for the file's
 * path supplies the format, and that format's reader delivers the records.
 */
#include "DesktopTables.h"

#include "DesktopFormat.h"
#include "Drivers.h"
#include "EngineError.h"

namespace vess {

// A count equal to the limit passes; only a larger one throws.
void checkFieldCount(const DesktopFormat &format, const QString &table, int fields)
{
    if (fields > format.maxFields())
        throw EngineError(QStringLiteral("%1 has %2 fields; a table of this type holds at most %3: not written")
                              .arg(table).arg(fields).arg(format.maxFields()),
                          EngineError::Unsupported);
}

namespace desktop {

std::unique_ptr<RecordReader> openRecords(const QString &path, const TablePasswords &passwords)
{
    return drivers::forTableFile(path).desktop->openRecords(path, passwords);
}

// Holds the whole table in memory; openRecords() serves callers that can take one row at a time.
QList<QVariantList> readRecords(const QString &path, const TablePasswords &passwords)
{
    const std::unique_ptr<RecordReader> records = openRecords(path, passwords);
    QList<QVariantList> rows;
    QVariantList row;
    while (records->next(&row))
        rows << row;
    return rows;
}

} // namespace desktop

} // namespace vess
