#pragma once

#include "drivers/DriverTypes.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>
#include <optional>

class Database;
struct sqlite3;

namespace vess {

class SqlBatchMove;
class SqlRowReader;
struct DriverDesc;
struct MoveTally;
struct TargetColumn;
enum class KeyTiming;

// A column, an index and a foreign key as an engine's catalogue gives them.
struct RawColumn {
    QString name;
    QString declaredType;
    int size = 0;
    int decimals = 0;
    bool notNull = false;
    QString defaultValue;
    bool autoNumbered = false;  // the database numbers new rows itself
};

struct RawIndex {
    QString name;
    bool unique = false;
    bool primary = false;
    QString expression;    // the whole key expression of an expression index
    QString condition;
    QString accessMethod;  // empty for btree
    QStringList columns;   // empty entries stand for expressions
};

struct RawForeignKey {
    QString name;
    QString fromTable;
    QString toTable;
    QStringList fromColumns;
    QStringList toColumns;  // empty: the other table's primary key
    QString onUpdate;
    QString onDelete;
};

// The columns and indexes of every table of a schema, by the table's stored
// name, and all its foreign keys.
struct RawCatalogue {
    QHash<QString, QList<RawColumn>> columns;
    QHash<QString, QList<RawIndex>> indexes;
    QList<RawForeignKey> foreignKeys;
    QHash<QString, qint64> bytes;   // each table's with its indexes, where told
};

// A foreign key as its table names it: the table it belongs to and the one
// it refers to (each written as a statement names it), and the clause that
// makes it again.
struct KeyDefinition {
    QString table;
    QString referred;
    QString name;
    QString definition;
    bool ownKey = false;   // a key of the table asked after, not one referring to it
};

// One moment of a database that several connections read, as a backup
// whose tables move side by side: the first connection begins it, the
// others join it while it is joinable.
struct ReadMoment {
    std::mutex joining;
    bool joinable = false;
    // PostgreSQL: the snapshot the first connection exported.
    QString snapshot;
    // SQLite: a connection of its own holding the write lock while the
    // readers begin, so that no write is committed between their first reads.
    sqlite3 *writeLock = nullptr;

    ~ReadMoment() { close(); }
    // Nobody joins any more; writers go on.
    void close();
};

// What one SQL engine does its own way: how its catalogue is read, how a
// read is held at one moment and how rows move into it in bulk. The driver
// row of the engine holds it (DriverDesc::engine); the drivers reached
// through ODBC share the standard one. Throws DbError where the database
// refuses.
class SqlEngine
{
public:
    virtual ~SqlEngine() = default;

    virtual QStringList tableNames(Database &db) const = 0;
    virtual QStringList viewNames(Database &db) const = 0;
    // The name as the catalogue spells it.
    virtual QString storedName(Database &, const QString &name) const { return name; }
    // driver quotes the names a statement of the engine carries.
    virtual QList<RawColumn> columns(Database &db, const QString &table, const DriverDesc *driver) const = 0;
    virtual QList<RawIndex> indexes(Database &db, const QString &table) const = 0;
    // Foreign keys where the table is either side.
    virtual QList<RawForeignKey> foreignKeys(Database &db, const QString &table) const = 0;
    // The whole schema's catalogue in a few statements, for reading many
    // tables; none where the engine reads it a table at a time.
    virtual std::optional<RawCatalogue> wholeCatalogue(Database &) const { return std::nullopt; }
    // The foreign keys that refer to the table, or from it to another;
    // empty where the engine drops a table without asking after them.
    virtual QList<KeyDefinition> keysAround(Database &, const QString & /*writtenTable*/) const { return {}; }
    // The driver's field type of a column.
    virtual int typeCode(const DriverDesc &driver, const RawColumn &c) const = 0;
    // True when a text column keeps every character.
    virtual bool storesAnyCharacter(Database &) const { return false; }

    // False where every read sees its own moment.
    virtual bool readsAtOneMoment() const { return false; }
    // Begins this connection's read; makes the moment joinable where others join.
    virtual void beginReadMoment(Database &, ReadMoment &, bool /*othersJoin*/) const {}
    virtual void joinReadMoment(Database &, const ReadMoment &) const {}

    // How many rows the table (by its stored name) holds by the engine's own
    // statistics, without reading them; none where it keeps no such count or
    // the count is empty.
    virtual std::optional<qint64> estimatedRows(Database &, const QString & /*table*/) const { return std::nullopt; }

    // The rows of a SELECT as the engine's own client reads them; kinds: what
    // each column holds. Null where the Qt driver reads them.
    virtual std::unique_ptr<SqlRowReader> rowReader(Database &, const QString & /*select*/, const QList<Logical> & /*kinds*/) const;

    // How rows move into a table of the engine.
    virtual std::unique_ptr<SqlBatchMove> bulkMove(Database &db, const QString &table, const QStringList &columnNames,
                                                   const QList<TargetColumn> &columns, KeyTiming key, MoveTally tally) const = 0;
    // True when the bulk move binds the cells as they are read.
    virtual bool bindsCells() const { return false; }
    // True when a table's name may carry its owner ("owner.table").
    virtual bool namesCarryOwner() const { return true; }
    // True when a connection sees the locks other connections hold (pg_locks).
    virtual bool seesOthersLocks() const { return false; }

    // What only this engine's DDL and values do.
    // Foreign keys only in CREATE TABLE; an autoincrement key is the row id.
    virtual bool keysInCreate() const { return false; }
    // A partial index's condition without PostgreSQL's casts.
    virtual bool castFreeConditions() const { return false; }
    // A decimal column keeps any number, whatever its declared digits.
    virtual bool looseDecimals() const { return false; }
    // A decimal without precision keeps every digit.
    virtual bool unboundedNumeric() const { return false; }
    // Decimals and times are read as their text, fractions written as text.
    virtual bool exactTextValues() const { return false; }
    // Dates and times are stored as text.
    virtual bool textDates() const { return false; }
    // A column keeps any value as given, whatever its declared type.
    virtual bool looseColumns() const { return false; }
    // Floating-point columns hold NaN.
    virtual bool holdsNaN() const { return false; }
    // An autoincrement column draws from a sequence to continue after a move.
    virtual bool serialSequences() const { return false; }
    // A table's rows include those of the tables inheriting from it, unless read ONLY.
    virtual bool inheritance() const { return false; }
    // The database is one file, named in errors and known by its inode.
    virtual bool fileDatabase() const { return false; }
    // A connection parameter left out comes from libpq's environment (PGHOST, ...).
    virtual bool libpqDefaults() const { return false; }
    // Rows per batch of a move.
    virtual int batchRows() const { return 10000; }
    // A statement that tells how many more connections the server takes;
    // set where several tables may move into it side by side.
    virtual QString freeConnectionsQuery() const { return {}; }

    // Turns off the foreign keys this connection checks while a table others
    // refer to is replaced; true when it did (resumeForeignKeys turns them
    // on again). Engines that check keys at the statement's end do nothing.
    virtual bool suspendForeignKeys(Database &) const { return false; }
    virtual void resumeForeignKeys(Database &) const {}
};

// Catalogues, ODBC data sources and the servers Qt reaches directly.
const SqlEngine &standardSqlEngine();
const SqlEngine &sqliteEngine();
const SqlEngine &postgresEngine();

namespace sqlcatalogue {
// A foreign key's action as SQL writes it, from SQLite's text or
// PostgreSQL's letter.
QString ruleText(const QString &rule);
// The first column of each row the statement reads, as texts.
QStringList firstColumn(Database &db, const QString &statement);
} // namespace sqlcatalogue

} // namespace vess
