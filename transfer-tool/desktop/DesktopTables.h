#pragma once

#include "core/TableSchema.h"
#include "desktop/DesktopField.h"
#include "drivers/LanguageDrivers.h"
#include "engines/EngineDatabase.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

namespace vess {

class DbaseTableFile;

// Writes a new desktop table, replacing one of the same name: Paradox
// through pxlib, dBASE by our own code. Texts are stored in the language
// driver's character set; a text it cannot hold is refused, never replaced.
class DesktopTableWriter
{
public:
    virtual ~DesktopTableWriter() = default;
    // Values in field order: QString, integers, double, bool, QDate, QTime,
    // QDateTime, QByteArray; a null QVariant leaves the field blank.
    virtual void append(const QVariantList &values) = 0;
    virtual void close() = 0;
    // A dBASE table's records, for a move that builds them byte by byte; null for Paradox.
    virtual DbaseTableFile *dbaseFile() { return nullptr; }

    // password: Paradox only; empty for a table without one.
    static std::unique_ptr<DesktopTableWriter> createParadox(const QString &path, const QList<DesktopField> &fields,
                                                             const LanguageDriver &language, int primaryKeyFields = 0,
                                                             const QString &password = {});
    static std::unique_ptr<DesktopTableWriter> createDbase(const QString &path, const QList<DesktopField> &fields,
                                                           const LanguageDriver &language);
};

// Reading desktop tables. The file is opened read-only and checked before the
// libraries see it; a damaged file throws EngineError naming it.
namespace desktop {

TableSchema readParadox(const QString &path, const TablePasswords &passwords);
TableSchema readDbase(const QString &path);

// The records of a table of either kind in field order, read forward one at
// a time from the file held open read-only; what is read stays bounded by a
// record, not the table. A damaged value throws EngineError naming the file,
// record and field when its record is reached.
class RecordReader
{
public:
    virtual ~RecordReader() = default;
    // The records the table's header counts (dBASE: deleted ones too).
    virtual qint64 count() const = 0;
    // The next record into row; false after the last.
    virtual bool next(QVariantList *row) = 0;
};
// The header is checked here, before a library reads a record.
std::unique_ptr<RecordReader> openRecords(const QString &path, const TablePasswords &passwords);

// All the records at once, for tables of either kind.
QList<QVariantList> readRecords(const QString &path, const TablePasswords &passwords);

} // namespace desktop

} // namespace vess
