#pragma once

#include "core/EngineOutcome.h"
#include "core/TableSchema.h"
#include "drivers/Drivers.h"
#include "move/DecimalText.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace vess {

class TransferEngine;

// Asks for the password of a protected table; nothing when the user cancels.
using PasswordPrompt = std::function<std::optional<QString>(const QString &tableName)>;

// Reads the selected source tables into table mappings, maps their types and
// names to the target, and checks their links against each other.
class SchemaLoader
{
public:
    explicit SchemaLoader(TransferEngine &engine);

    // Builds the mappings and fills targetTypeItems with the target's field
    // types. An engine error comes back as a warning; a cancelled password
    // prompt as cancelled, with nothing to show; both leave no mappings.
    EngineOutcome LoadSchema(const QStringList &selected, QStringList *targetTypeItems, const PasswordPrompt &prompt);
    // The same, throwing EngineError; false when a password prompt was cancelled.
    bool load(const QStringList &selected, QStringList *targetTypeItems, const PasswordPrompt &prompt);
    void FreeSchema();

    bool ReadTableSchema(const QStringList &names, int t, const PasswordPrompt &prompt);
    // On desktop targets, where each table is a file of one directory: the
    // target names of the tables made unique, so no file replaces another.
    void SeparateDesktopTableNames();
    // On desktop targets: the target field names of table t made unique
    // within it, as long names cut to one field name would lose a column.
    void SeparateFieldNames(int t);
    // The number fields of table t made wide enough, with enough decimals,
    // for every value the source holds: dBASE number fields, and decimals
    // of SQLite, which keeps numbers beyond their declared digits.
    void FitNumberFields(int t);
    void LoadFieldTypeLists();
    void LoadTargetTableNames();
    QString LinkedTableName(const QString &path) const;
    int FindLinkTo(int t, const QString &name, int after) const;
    void RemoveLink(int t, int position);
    void VerifyLinks(int t);
    void PruneLinks(int t, const QStringList &names);
    bool DbaseLinkToFields(int t, int p);
    bool ParadoxLinkToIndexes(int t, int p);
    void ExpressionToFields(int t, int k);
    void SetIndexFields(int t, int k, const QStringList &fieldNames);
    int FindCheck(int t, int fieldNumber) const;
    bool FieldAllowsChecks(int t, int fieldNumber) const;

    QList<TTableMapping> TableMappings;
    int TableCount = 0;
    std::optional<QList<FieldTypeDesc>> SourceFieldTypes;
    std::optional<QList<FieldTypeDesc>> TargetFieldTypes;
    // Every type of each desktop format by its row's name; built when one
    // of the two lists above is missing.
    QHash<QString, QList<FieldTypeDesc>> DesktopFieldTypes;
    QStringList TargetTableNames;
    // The source's views that are not among the selected tables: not copied.
    QStringList SourceViews;
    // Files of a source folder that are no usable table, with why: left out
    // of the mappings, each on a report row of its own.
    QList<QPair<QString, QString>> UnusableTables;

    // The types of the desktop format that writes tables of the type; null
    // when none does or the lists were not built.
    const QList<FieldTypeDesc> *desktopFieldTypes(const QString &tableType) const;
    // The name of a type code as the report shows it: from the driver's list,
    // else the desktop format's list; empty when no list has it.
    QString sourceTypeName(int t, int code) const;
    QString targetTypeName(int t, int code) const;

private:
    // The room the values of the given fields of the source take.
    QList<DecimalRoom> numberRoom(const TTableMapping &m, const QList<int> &fields);
    int selectedTable(const QString &sourceName) const;
    const DriverDesc *targetDriverDesc() const;
    int ensureSingleFieldIndex(int t, int field, bool master);

    TransferEngine &m_engine;
};

} // namespace vess
