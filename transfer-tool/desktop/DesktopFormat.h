#pragma once

#include "core/TableSchema.h"
#include "desktop/DesktopField.h"
#include "drivers/DriverTypes.h"
#include "drivers/LanguageDrivers.h"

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
    // The suffixes of the files beside a table that belong to it (memos,
    // indexes, validity checks), as a regular expression's alternatives.
    virtual QString companionSuffixes() const = 0;
    // The row of the format takes these: every field type, how names are
    // made valid, and the type each kind of field becomes.
    virtual QList<FieldTypeDesc> fieldTypes() const = 0;
    virtual NameRules nameRules() const = 0;
    virtual QList<TypeCell> typeMap() const = 0;
    virtual TableSchema readSchema(const QString &path, const TablePasswords &passwords) const = 0;
    virtual std::unique_ptr<desktop::RecordReader> openRecords(const QString &path, const TablePasswords &passwords) const = 0;
    // Replaces a table of the same name. primaryKeyFields and password are
    // kept where the format has them.
    virtual std::unique_ptr<DesktopTableWriter> create(const QString &path, const QList<DesktopField> &fields,
                                                       const LanguageDriver &language, int primaryKeyFields = 0,
                                                       const QString &password = {}) const = 0;

    // The most fields a table of the format holds and the most bytes of a
    // record: a wider table is refused before anything is written.
    virtual int maxFields() const = 0;
    virtual int maxRecordBytes() const = 0;
    virtual int recordBytes(const QList<DesktopField> &fields) const = 0;

    // The field types of the format's own tables of texts (the report, the
    // problem tables).
    virtual int textFieldType() const = 0;
    virtual int memoFieldType() const = 0;
    // How a file dialog offers tables of the format ("Paradox Tables|*.db").
    virtual QString fileFilter() const = 0;

    // dBASE: an index is known by its tag name and a key of several fields
    // becomes one expression.
    virtual bool indexesByTag() const { return false; }
    // dBASE: a link names the table's first index, not its fields.
    virtual bool linksNameIndexes() const { return false; }
    // dBASE: validity checks of the whole table (field number 0) are kept.
    virtual bool keepsTableChecks() const { return false; }
    // dBASE: a move may build the records' bytes itself (DbaseTableFile).
    virtual bool recordsByBytes() const { return false; }
    // dBASE: numbers are stored as digits of a width and decimals; a number
    // field without decimals holds integers as wide as its width allows.
    virtual bool numbersByWidth() const { return false; }
    // What a field holds where its type alone does not say: a number field
    // without decimals holds integers where its width or its values allow.
    virtual Logical logicalOf(const FieldDesc &, Logical declared) const { return declared; }
};

// EngineError naming the table when the format cannot hold its fields.
void checkTableFits(const DesktopFormat &format, const QString &table, const QList<DesktopField> &fields);

const DesktopFormat &paradoxFormat();
const DesktopFormat &dbaseFormat();

} // namespace vess
