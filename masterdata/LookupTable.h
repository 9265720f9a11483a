#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

class Database;

// The ten small tables of names offered for choice. Documents and parties
// store the chosen text, never the id.
enum class LookupKind { Industry, Region, Class, Brand, Package, Warehouse, Unit, Currency, Invoice, Payment };

struct LookupColumn {
    QString name;
    bool numeric = false;  // parsed by the program, stored as a number
    bool required = true;  // must not be empty as typed
};

struct LookupDef {
    LookupKind kind;
    QString table;
    QString idColumn;
    QList<LookupColumn> columns; // the text columns in the lists' order

    QStringList columnNames() const;
};

const QList<LookupDef> &lookupDefs();
const LookupDef &lookupDef(LookupKind kind);

// One entry of a list: its id and its columns as text.
struct LookupRow {
    QString id;
    QStringList values;

    bool isEmpty() const { return id.isEmpty() && values.isEmpty(); }
    bool operator==(const LookupRow &) const = default;
};

namespace lookupids {

// The id after the largest numeric id: "001" for none, then "002" ...
// "999", "1000", "1001"; at least three digits. Ids that are not a plain
// number are passed over.
QString nextAfter(const QStringList &ids);

} // namespace lookupids

// The rows of one lookup table. Each statement runs on its own; failures
// throw DbError, a number that is not one throws NotANumber before anything
// is written.
class LookupTable
{
public:
    LookupTable(Database &db, const LookupDef &def);

    const LookupDef &def() const { return m_def; }

    QList<LookupRow> list() const;
    QString nextId() const;

    // The first required value that is empty as typed (blanks count as
    // text), or -1 when every required value is there.
    int firstMissing(const QStringList &typed) const;

    // Writes the trimmed texts and the parsed numbers.
    void insert(const QString &id, const QStringList &typed);
    // Rows changed; none when the id is empty or no longer there.
    int modify(const QString &id, const QStringList &typed);
    int remove(const QString &id);

private:
    QVariantList boundValues(const QStringList &typed) const;

    Database &m_db;
    const LookupDef &m_def;
};
