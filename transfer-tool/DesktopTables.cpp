#include "DesktopTables.h"

#include "DesktopFormat.h"
#include "Drivers.h"

namespace vess {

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
    while (records->next(&row))
        rows << row;
    return rows;
}

} // namespace desktop

} // namespace vess
