/*
 * Applies the user's edits to the table mappings held by the SchemaLoader, which later steps read
 * from there. Names are tested against the target driver and against their neighbours before
 * anything is written, so a refusal leaves the old name. Validity check values are judged by the
 * source field's type, and a new character type gets its width from that same type. Tables, fields
 * and indexes are addressed by position from 0, and the callers must pass positions that exist.
 * IndexFieldLists stands apart: it works only on its own two lists of names.
 */
#include "wizard/MappingEditor.h"

#include "core/EngineError.h"
#include "core/SchemaLoader.h"
#include "core/TransferEngine.h"
#include "core/VessmarkTexts.h"
#include "desktop/DesktopFormat.h"
#include "drivers/NameValidation.h"
#include "drivers/TypeMapping.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <algorithm>

namespace vess {

// Both objects are held by reference and not owned, so they must outlive the editor.
MappingEditor::MappingEditor(TransferEngine &engine, SchemaLoader &schema) : m_engine(engine), m_schema(schema) {}

// May be null; refusedName() then refuses every name and setFieldType() leaves the widths alone.
const DriverDesc *MappingEditor::targetDriver() const
{
    return m_engine.state().targetTableDriver();
}

QList<FieldTypeDesc> MappingEditor::targetTypes() const
{
    // The types loaded for the target come first; the list of the desktop table type is the
    // fallback, and with neither the answer is empty.
    if (m_schema.TargetFieldTypes)
        return *m_schema.TargetFieldTypes;
    const QList<FieldTypeDesc> *list = m_schema.desktopFieldTypes(m_engine.state().TargetTableType);
    return list ? *list : QList<FieldTypeDesc>{};
}

QString MappingEditor::sourceTypeName(int t, int field) const
{
    return m_schema.sourceTypeName(t, m_schema.TableMappings.at(t).SrcFields.at(field).type);
}

// A name passes only when validName() hands it back unchanged, so the user sees a message instead
// of a silently altered name. An empty answer means accepted.
QString MappingEditor::refusedName(const QString &name, NameKind kind) const
{
    const DriverDesc *driver = targetDriver();
    const LanguageDriver language = m_engine.state().TargetLangDriver.value_or(LanguageDriver::defaultDriver());
    if (name.trimmed().isEmpty() || !driver || validName(*driver, name, kind, language) != name)
        return textf(5350, name);
    return {};
}

QString MappingEditor::setTableName(int t, const QString &name)
{
    if (QString refused = refusedName(name, NameKind::Table); !refused.isEmpty())
        return refused;
    // The table's own entry is skipped so that it can keep its name or change only its case:
    // "Orders" may become "ORDERS" here, while a second table asking for "orders" is refused.
    for (int other = 0; other < m_schema.TableMappings.size(); ++other)
        if (other != t && m_schema.TableMappings.at(other).TgtDisplayName.compare(name, Qt::CaseInsensitive) == 0)
            return textf(5351, name);
    TTableMapping &m = m_schema.TableMappings[t];
    try {
        // The conversion can throw. Nothing has been assigned by then, so the native and the
        // display name still belong together.
        m.TgtName = AnsiToNativeName(m_engine.state().TargetLangDriver, name);
    } catch (const EngineError &e) {
        return e.text();
    }
    m.TgtDisplayName = name;
    return {};
}

QString MappingEditor::setFieldName(int t, int field, const QString &name)
{
    if (QString refused = refusedName(name, NameKind::Field); !refused.isEmpty())
        return refused;
    TTableMapping &m = m_schema.TableMappings[t];
    // Names are written unquoted, so two that differ only in case are one.
    for (int other = 0; other < m.TgtFields.size(); ++other)
        if (other != field && m.TgtFields.at(other).name.compare(name, Qt::CaseInsensitive) == 0)
            return textf(5351, name);
    m.TgtFields[field].name = name;
    return {};
}

bool MappingEditor::indexesByTag(const TTableMapping &m)
{
    const DesktopFormat *format = drivers::desktopFormat(m.SrcProps.tableType);
    return format && format->indexesByTag();
}

// The source table's format decides which member holds the name, even though the index is a target
// one. setIndexName() must write by the same choice, or the page would show a stale name.
QString MappingEditor::indexName(int t, int k) const
{
    const TTableMapping &m = m_schema.TableMappings.at(t);
    const IndexDesc &ix = m.TgtIndexes.at(k);
    return indexesByTag(m) ? ix.tagName : ix.name;
}

QString MappingEditor::setIndexName(int t, int k, const QString &name)
{
    TTableMapping &m = m_schema.TableMappings[t];
    IndexDesc &ix = m.TgtIndexes[k];
    // A primary index may go without a name; every other one needs one.
    if (!(name.isEmpty() && ix.primary))
        if (QString refused = refusedName(name, NameKind::Index); !refused.isEmpty())
            return refused;
    // Empty names are left out of the comparison, since only primary indexes get this far without
    // one.
    for (int other = 0; other < m.TgtIndexes.size(); ++other)
        if (other != k && !name.isEmpty() && indexName(t, other).compare(name, Qt::CaseInsensitive) == 0)
            return textf(5351, name);
    if (indexesByTag(m))
        ix.tagName = name;
    else
        ix.name = name;
    // inspectionRow() reads this flag to word the index cell.
    m.IndexesUnchanged = false;
    return {};
}

Logical MappingEditor::sourceLogical(int t, int field) const
{
    const TTableMapping &m = m_schema.TableMappings.at(t);
    const DriverDesc *source = m.SrcRow;
    return source ? typemap::logicalOf(*source, m.SrcFields.at(field)) : Logical::Unknown;
}

// Only a character type changes the width. An Int32 source turned into such a type gets units1 =
// 11, units2 = 0 and length = 12.
void MappingEditor::setFieldType(int t, int field, int code)
{
    TTableMapping &m = m_schema.TableMappings[t];
    FieldDesc &target = m.TgtFields[field];
    const DriverDesc *driver = targetDriver();
    const FieldTypeDesc *type = driver ? driver->type(code) : nullptr;
    if (type && type->logical == Logical::String) {
        const FieldDesc &source = m.SrcFields.at(field);
        int width = source.units1;
        // Wide enough for every value of the source type written as text,
        // sign included, whatever width the source descriptor gives.
        switch (sourceLogical(t, field)) {
        case Logical::Date: width = 10; break;                  // yyyy-MM-dd
        case Logical::Bool: width = 1; break;
        // -32768 takes 6 characters.
        case Logical::Int16: width = 6; break;
        // -2147483648 takes 11 characters.
        case Logical::Int32: case Logical::AutoInc: width = 11; break;
        // -9223372036854775808 takes 20 characters.
        case Logical::Int64: width = 20; break;
        case Logical::Float: case Logical::Money: width = 23; break;
        // Digits plus a sign, plus a point if there are decimals: units1 = 8 and units2 = 2 give
        // 10, enough for -123456.78.
        case Logical::Bcd: width = source.units1 + 1 + (source.units2 > 0 ? 1 : 0); break;
        case Logical::Time: width = 8; break;                   // HH:mm:ss
        case Logical::Timestamp: width = 30; break;
        default: break;
        }
        target.units1 = width;
        target.units2 = 0;
        target.length = width + 1;
    }
    target.type = code;
}

int MappingEditor::targetCheck(int t, int field) const
{
    const QList<CheckDesc> &checks = m_schema.TableMappings.at(t).TgtChecks;
    // Checks count fields from 1 and the callers from 0, so field 2 is found under fieldNumber 3.
    for (int i = 0; i < checks.size(); ++i)
        if (checks.at(i).fieldNumber == field + 1)
            return i;
    return -1;
}

std::optional<QString> MappingEditor::TextToCheckValue(int t, int field, const QString &value) const
{
    const QString v = value.trimmed();
    bool ok = false;
    switch (sourceLogical(t, field)) {
    case Logical::Int16: case Logical::Int32: case Logical::Int64: case Logical::AutoInc:
        v.toLongLong(&ok);
        break;
    case Logical::Float: case Logical::Money: case Logical::Bcd:
        v.toDouble(&ok);
        break;
    case Logical::Date:
        // The date must exist as well as match the pattern: 2023-02-30 is refused.
        ok = QDate::fromString(v, QStringLiteral("yyyy-MM-dd")).isValid();
        break;
    case Logical::Time:
        ok = QTime::fromString(v, QStringLiteral("HH:mm:ss")).isValid();
        break;
    case Logical::Timestamp:
        ok = QDateTime::fromString(v, QStringLiteral("yyyy-MM-dd HH:mm:ss")).isValid();
        break;
    case Logical::Bool:
        ok = v.compare(text(5101), Qt::CaseInsensitive) == 0 || v.compare(text(5102), Qt::CaseInsensitive) == 0;
        break;
    case Logical::String: {
        const int width = m_schema.TableMappings.at(t).SrcFields.at(field).units1;
        // A width of 0 or less sets no limit. Blanks count and are kept, unlike for the other
        // types: with width 5, five letters and a trailing blank are refused.
        ok = width <= 0 || value.size() <= width;
        return ok ? std::optional<QString>(value) : std::nullopt;
    }
    default:
        break;
    }
    return ok ? std::optional<QString>(v) : std::nullopt;
}

std::optional<QString> MappingEditor::CheckValueToText(int t, int field, const QString &value) const
{
    // Stored values already have the form the box shows, so the same test serves both directions.
    return TextToCheckValue(t, field, value);
}

bool MappingEditor::setCheckValue(int t, int field, CheckValue which, const QString &text)
{
    const int c = targetCheck(t, field);
    if (c < 0)
        return false;
    CheckDesc &check = m_schema.TableMappings[t].TgtChecks[c];
    // These references pick the flag and the text of one limit, so the code below serves all
    // three.
    bool &has = which == CheckValue::Minimum ? check.hasMinimum : which == CheckValue::Maximum ? check.hasMaximum : check.hasDefault;
    QString &stored = which == CheckValue::Minimum ? check.minimum : which == CheckValue::Maximum ? check.maximum : check.defaultValue;
    // Only a truly empty text removes the value. Blanks alone go on to the test, which accepts
    // them for a character field within its width and refuses them for a number.
    if (text.isEmpty()) {
        has = false;
        stored.clear();
        return true;
    }
    const std::optional<QString> value = TextToCheckValue(t, field, text);
    if (!value)
        return false;
    stored = *value;
    has = true;
    return true;
}

void MappingEditor::setRequired(int t, int field, bool required)
{
    if (const int c = targetCheck(t, field); c >= 0)
        m_schema.TableMappings[t].TgtChecks[c].required = required;
}

void MappingEditor::dropChecks(int t, int field)
{
    if (const int c = targetCheck(t, field); c >= 0) {
        CheckDesc &check = m_schema.TableMappings[t].TgtChecks[c];
        // The entry itself stays in the list, so positions from targetCheck() remain valid.
        check.required = check.hasMinimum = check.hasMaximum = check.hasDefault = false;
    }
}

bool MappingEditor::setIndexFields(int t, int k, const QStringList &fieldNames)
{
    m_schema.SetIndexFields(t, k, fieldNames);
    // The key has been set by now even when the answer is false.
    return fieldNames.size() <= maxKeyFields;
}

int IndexFieldLists::add(const QList<int> &positions)
{
    int last = -1;
    for (int p : positions) {
        if (p < 0 || p >= fields.size())
            continue;
        if (!key.contains(fields.at(p)))
            key << fields.at(p);
        // Fields already in the key count too, so the selection moves on past them. With four
        // fields, adding 0 and 2 selects 3; adding 3 also selects 3, the last one.
        last = std::max(last, p);
    }
    if (fields.isEmpty())
        return -1;
    return std::min(last + 1, int(fields.size()) - 1);
}

void IndexFieldLists::addAll()
{
    for (const QString &f : std::as_const(fields))
        if (!key.contains(f))
            key << f;
}

int IndexFieldLists::remove(const QList<int> &positions)
{
    int first = -1;
    for (int p : positions)
        if (p >= 0 && p < key.size())
            first = first < 0 ? p : std::min(first, p);
    QList<int> sorted = positions;
    // Removing from the highest position down keeps the lower ones valid. From A, B, C, D,
    // removing 1 and 2 takes C, then B, and selects 1, now D.
    std::sort(sorted.begin(), sorted.end(), std::greater<int>());
    // A position listed twice would otherwise remove a second, unrelated field.
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    for (int p : sorted)
        if (p >= 0 && p < key.size())
            key.removeAt(p);
    if (key.isEmpty())
        return -1;
    return std::min(std::max(first, 0), int(key.size()) - 1);
}

int IndexFieldLists::moveUp(int position)
{
    if (position <= 0 || position >= key.size())
        return position;
    key.swapItemsAt(position, position - 1);
    return position - 1;
}

int IndexFieldLists::moveDown(int position)
{
    // The last field, and a position outside the key, stay put. An empty key ends here too, as its
    // size less one is -1.
    if (position < 0 || position >= key.size() - 1)
        return position;
    key.swapItemsAt(position, position + 1);
    return position + 1;
}

} // namespace vess
