#pragma once

#include "SchemaTypes.h"

#include <QList>
#include <QStringList>

class Database;

// Every table of a program, with columns in their fixed physical order, its
// key and its indexes. The dialects write the DDL from it.
class SchemaCatalogue
{
public:
    void add(const TableDef &table);
    // An index on a table already added, for a subsystem that reads another's
    // table in an order of its own; a table the catalogue lacks is skipped.
    void addIndex(const QString &table, const IndexDef &index);
    const QList<TableDef> &tables() const { return m_tables; }
    const TableDef *find(const QString &name) const;

    // A key table of a table already added. It is the engine's, not one of
    // the program's tables: built, kept and filled where the engine can.
    void addKeyTable(const KeyTableDef &keys);
    const QList<KeyTableDef> &keyTables() const { return m_keyTables; }

private:
    QList<TableDef> m_tables;
    QList<KeyTableDef> m_keyTables;
};

// Refuses a database that holds tables but is not one of ours: none of the
// catalogue's tables, or one of them without a column of the catalogue. It
// only reads, so a refused database stays as it was. Throws DbError with the
// reason in the user's words.
void refuseForeignDatabase(Database &db, const SchemaCatalogue &catalogue);

// Creates every table and index of the catalogue that the database lacks.
// Existing tables are left as they are. Throws DbError.
void ensureSchema(Database &db, const SchemaCatalogue &catalogue);

// The DDL that would build what the database lacks, in catalogue order, read
// from the engine's own catalogue. Throws DbError.
QStringList missingSchemaStatements(Database &db, const SchemaCatalogue &catalogue);
