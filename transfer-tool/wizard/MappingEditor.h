#pragma once

#include "core/TableSchema.h"
#include "drivers/Drivers.h"
#include "drivers/NameValidation.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vess {

class SchemaLoader;
class TransferEngine;

enum class CheckValue { Minimum, Maximum, Default };

// The changes the field and index pages make to a table mapping before the
// run: names checked against the target's rules, types with their new
// widths, the values of validity checks and the key fields of indexes.
// Nothing is written to a database here.
class MappingEditor
{
public:
    MappingEditor(TransferEngine &engine, SchemaLoader &schema);

    // The field types a target field may take, each with its code.
    QList<FieldTypeDesc> targetTypes() const;
    // The name of a source field's type, from the lists the schema loaded.
    QString sourceTypeName(int t, int field) const;

    // Name changes answer an empty text when accepted, else the message to
    // show; a refused name leaves the mapping as it was.
    QString setTableName(int t, const QString &name);
    QString setFieldName(int t, int field, const QString &name);
    QString setIndexName(int t, int k, const QString &name);
    // The index's name as the page shows it: the tag name of dBASE sources.
    QString indexName(int t, int k) const;

    // Sets the target type and, for a character type, the width that holds
    // every value of the source field.
    void setFieldType(int t, int field, int code);

    // The position of the target check of a field (from 0), or -1.
    int targetCheck(int t, int field) const;
    // A check value in the form the box shows; nothing when the value does
    // not fit the field's type.
    std::optional<QString> CheckValueToText(int t, int field, const QString &value) const;
    std::optional<QString> TextToCheckValue(int t, int field, const QString &text) const;
    // Stores a typed value in the target check: an empty text removes it; a
    // text that does not fit the field answers false and changes nothing.
    bool setCheckValue(int t, int field, CheckValue which, const QString &text);
    void setRequired(int t, int field, bool required);
    // A field whose type takes no checks loses the target check's flags.
    void dropChecks(int t, int field);

    // Makes the listed fields the index key; false when more than the key
    // can hold were listed (the first ones are kept).
    bool setIndexFields(int t, int k, const QStringList &fieldNames);

private:
    // dBASE source tables know their indexes by tag name.
    static bool indexesByTag(const TTableMapping &m);
    const DriverDesc *targetDriver() const;
    Logical sourceLogical(int t, int field) const;
    QString refusedName(const QString &name, NameKind kind) const;

    TransferEngine &m_engine;
    SchemaLoader &m_schema;
};

// The key field lists of the index page: every field on the left, the key
// in key order on the right. Positions refer to the lists before the change;
// each answers the position to select afterwards, or -1.
struct IndexFieldLists {
    QStringList fields;
    QStringList key;

    int add(const QList<int> &positions);
    void addAll();
    int remove(const QList<int> &positions);
    void removeAll() { key.clear(); }
    // Moves the key field at the position one place; answers its new position.
    int moveUp(int position);
    int moveDown(int position);
};

} // namespace vess
