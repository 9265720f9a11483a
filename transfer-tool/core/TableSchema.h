#pragma once

#include "drivers/LanguageDrivers.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vess {

struct DriverDesc;

// The descriptors a table is read into: fields, indexes, validity checks and
// links, in the engine's terms.
struct FieldDesc {
    int number = 0;   // from 1
    QString name;     // display form
    int type = 0;     // a type code of the table's driver
    int units1 = 0;   // size or digits
    int units2 = 0;   // decimals
    int length = 0;   // bytes in the record
    // A desktop number field without decimals, wider than a 64-bit integer,
    // whose every value in the file is one.
    bool wholeValues = false;
};

inline constexpr int maxKeyFields = 16;

struct IndexDesc {
    QString name;
    int id = 0;
    QString tagName;
    QString format;
    bool primary = false;
    bool unique = false;
    bool maintained = true;
    bool subset = false;
    bool expression = false;
    QList<int> keyFields;    // field numbers, at most maxKeyFields
    QString keyExpression;
    QString keyCondition;
    // How a server searches the index when not by an ordinary (btree) key,
    // e.g. "gin"; empty for every ordinary index.
    QString accessMethod;
    bool caseInsensitive = false;
    int blockSize = 0;
};

struct CheckDesc {
    int fieldNumber = 0;
    bool required = false;
    bool hasMinimum = false;
    bool hasMaximum = false;
    bool hasDefault = false;
    QString minimum;      // values as text, in display form
    QString maximum;
    QString defaultValue;
};

enum class LinkType { Master, Dependent };

// A referential-integrity link. A master link says that the other table refers
// to this one; a dependent link that this table refers to the other.
struct LinkDesc {
    int number = 0;
    QString name;
    LinkType type = LinkType::Dependent;
    QString otherTable;   // the other table's path or name
    QString updateRule;   // as SQL writes it: "NO ACTION", "CASCADE", "SET NULL", ...; empty: none said
    QString deleteRule;
    QList<int> thisFields;   // field numbers (dBASE: index numbers)
    QList<int> otherFields;
};

// What opening a source table gives: its properties and descriptors.
struct TableProps {
    QString name;        // as opened: a file path for desktop tables
    QString tableType;   // "PARADOX", "DBASE", or the SQL driver's name
    QString langDriver;  // symbolic name of the table's language driver
    // A folder's table backed up by us: the table and column names of the
    // database it came from, where the folder records them (sourcenames).
    QString originalName;
    QStringList originalFields;   // one per field, or empty
    // Bytes the table takes where the engine tells it (0: not told): the
    // largest tables start first where several move side by side.
    qint64 bytes = 0;
};

struct TableSchema {
    TableProps props;
    QList<FieldDesc> fields;
    QList<IndexDesc> indexes;
    QList<CheckDesc> checks;
    QList<LinkDesc> links;
    // Parts of the table that could not be read, each naming what and why.
    QStringList unsupported;
};

// What a source table is and what it is to become in the target.
struct TTableMapping {
    TableProps SrcProps;
    const DriverDesc *SrcRow = nullptr; // the row of SrcProps.tableType
    QByteArray TgtName;          // in the target's character set
    QString TgtDisplayName;
    QList<FieldDesc> SrcFields;
    QList<FieldDesc> TgtFields;  // names in display form, types of the target driver
    QList<IndexDesc> SrcIndexes;
    QList<IndexDesc> TgtIndexes;
    QList<LinkDesc> Links;
    QList<CheckDesc> SrcChecks;
    QList<CheckDesc> TgtChecks;
    bool FieldsUnchanged = true;
    bool IndexesUnchanged = true;
    bool LinksVerified = true;
    QString LinkProblem;
    bool TableDataMoved = false;
    std::optional<LanguageDriver> SrcLangDriver;
    QString TgtTableType;
    QStringList TypeNotes;       // fields whose values the target type cannot hold exactly
    QStringList Unsupported;     // from TableSchema::unsupported

    QString sourceName() const;  // the source table name without path and extension, display form
};

} // namespace vess
