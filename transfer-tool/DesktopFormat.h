#pragma once

#include "DesktopField.h"
#include "LanguageDrivers.h"
#include "TableSchema.h"

#include <QList>
#include <QString>

#include <memory>

namespace vess {

class DesktopTableWriter;
class TablePasswords;
namespace desktop { class RecordReader; }

// One kind of desktop table file: its extension, how its structure and its
// records are read and how a new table is written. The driver row of the
// format holds it (DriverDesc::desktop) beside its type table and naming
// rules; a new format is one such class and one row.
class DesktopFormat
{
public:
    virtual ~DesktopFormat() = default;
    // ".db", ".dbf": the table's file beside its companions.
    virtual QString extension() const = 0;
    virtual TableSchema readSchema(const QString &path, const TablePasswords &passwords) const = 0;
    virtual std::unique_ptr<desktop::RecordReader> openRecords(const QString &path, const TablePasswords &passwords) const = 0;
    // Replaces a table of the same name. primaryKeyFields and password are
    // kept where the format has them.
    virtual std::unique_ptr<DesktopTableWriter> create(const QString &path, const QList<DesktopField> &fields,
                                                       const LanguageDriver &language, int primaryKeyFields = 0,
                                                       const QString &password = {}) const = 0;
};

const DesktopFormat &paradoxFormat();
const DesktopFormat &dbaseFormat();

} // namespace vess
