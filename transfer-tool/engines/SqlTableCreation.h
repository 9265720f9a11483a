#pragma once

#include "core/OverwriteAnswer.h"
#include "core/TableSchema.h"
#include "drivers/Drivers.h"
#include "engines/SqlEngine.h"

#include <QString>
#include <QStringList>

#include <functional>

class Database;

namespace vess {

class SchemaLoader;
struct EngineState;

// Creates target tables and their foreign keys on SQL targets from the table
// mappings, with each target driver's statement forms. Names that are not
// plain identifiers are quoted; check values go in as literals of their type.
// Failures are EngineError exceptions carrying the server's message.
class SqlTableCreator
{
public:
    SqlTableCreator(const EngineState &state, SchemaLoader &schema);

    // False only when the user cancelled at the overwrite question; Append
    // keeps the existing table. An overwrite replaces the table in one
    // transaction where the server can, so a failed CREATE keeps the old one.
    // Given replacement, such an overwrite is only tried (and undone) here,
    // the keys of other tables that refer to it dropped first as its move
    // drops them: replacement gets its statements (the DROP, then the
    // CREATE), for the data move to run with the rows, so that the table
    // keeps its old rows until the new ones are in.
    bool CreateSqlTable(int t, const OverwritePrompt &ask, QStringList *replacement = nullptr);
    // The table's foreign keys, if any. SQLite cannot add them to an existing
    // table: there they are part of CREATE TABLE and nothing runs here.
    // Answers ChangedForeignKeys(t).
    QStringList CreateForeignKeys(int t);
    // What the target's keys of table t leave out of the source's: each
    // ON DELETE / ON UPDATE action the target driver does not take (the key
    // is made without it). Empty when every key is as in the source.
    QStringList ChangedForeignKeys(int t) const;

    // After the data move: the server's own numbering of the table's
    // automatically numbered columns goes on after the highest value moved,
    // so the next row the program adds gets a number of its own.
    void ContinueNumbering(int t);

    // The keys of other tables that refer to the target's table t, where
    // its engine asks after them before a table is dropped.
    QList<KeyDefinition> KeysReferringTo(int t) const;
    static QString DropKeySql(const KeyDefinition &key);
    static QString AddKeySql(const KeyDefinition &key);

    QString BuildCreateTableSql(int t) const;
    // The statements that add the foreign keys; empty when there are none.
    // One statement, except on MSACCESS, which takes one constraint at a time.
    QStringList BuildForeignKeySql(int t) const;

    // The position of the primary index an SQL source declares, which the
    // table's PRIMARY KEY clause keeps; -1 when there is none.
    static int declaredPrimaryIndex(const TTableMapping &m);

    // A name as this target's statements write it.
    QString writtenName(const QString &name) const;

private:
    const TTableMapping &table(int t) const;
    const DriverDesc &targetDriver() const;
    const SqlForms &forms() const { return targetDriver().sql; }
    bool quotesAlways() const;
    Database &targetDatabase() const;
    QString typeText(const FieldTypeDesc &type, const FieldDesc &field) const;
    QString checkText(const TTableMapping &m, const FieldDesc &field, const FieldTypeDesc &type, bool *notNull) const;
    // Field numbers of a link's own side; for dBASE tables the first key
    // field of the first index.
    static bool linksNameIndexes(const TTableMapping &m);
    QList<int> linkFields(const TTableMapping &m, const LinkDesc &link) const;
    QString columnList(const TTableMapping &m, const QList<int> &fields) const;
    QList<int> primaryKey(const TTableMapping &m) const;
    // SQLite: the field it numbers itself (its INTEGER PRIMARY KEY
    // AUTOINCREMENT), or 0. Only a field that is the whole key, or of a table
    // without key, can be it.
    int sqliteNumberedField(const TTableMapping &m, const QList<int> &key) const;
    QString masterName(const LinkDesc &link) const;
    // "cols) REFERENCES master" with the link's actions the target takes.
    QString referenceText(const TTableMapping &m, const LinkDesc &link) const;
    // The target takes the action, or it is the default every engine has.
    bool keepsAction(const QString &action) const;
    void execute(const QStringList &statements) const;
    // Runs the statements in a transaction that is rolled back.
    void tryOut(const QStringList &statements) const;

    const EngineState &m_state;
    SchemaLoader &m_schema;
};

} // namespace vess
