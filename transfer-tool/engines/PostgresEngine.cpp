/*
 * Answers questions about a PostgreSQL schema and opens the ways its rows are read and moved.
 * Lookups for one table first turn the asked name into the catalogue's spelling, then use the same
 * static helpers as the whole-schema read, which passes null instead of a name. A consistent read
 * begins on one connection, which may export its snapshot for others to join before their first
 * query. Rows are read over the libpq connection behind the Qt one. The engine has no fields: the
 * state of a read lives in the connection and in the ReadMoment.
 */
#include "engines/SqlEngine.h"

#include "Database.h"
#include "Sql.h"
#include "core/EngineError.h"
#include "drivers/Drivers.h"
#include "engines/PostgresHandle.h"
#include "engines/PostgresRowReader.h"
#include "move/TableMoves.h"

#include <QHash>
#include <QRegularExpression>

namespace vess {

namespace {

// Reads its catalogue from pg_catalog and moves rows by COPY.
class PostgresEngine : public SqlEngine
{
public:
    QStringList tableNames(Database &db) const override
    {
        // BASE TABLE leaves out views and foreign tables, which information_schema.tables lists as
        // well.
        return sqlcatalogue::firstColumn(db, QStringLiteral("SELECT table_name FROM information_schema.tables "
                                                            "WHERE table_schema = current_schema() AND table_type = 'BASE TABLE' "
                                                            "ORDER BY table_name"));
    }

    QStringList viewNames(Database &db) const override
    {
        // Read from pg_class because information_schema does not list materialized views, relkind
        // 'm'.
        return sqlcatalogue::firstColumn(db, QStringLiteral(
            "SELECT c.relname FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
            "WHERE n.nspname = current_schema() AND c.relkind IN ('v', 'm') ORDER BY c.relname"));
    }

    // PostgreSQL keeps a name as it was created: as spelled when it was
    // quoted, folded to lower case when not. The catalogue's spelling wins.
    QString storedName(Database &db, const QString &name) const override
    {
        // A name already in lower case is the same under both rules, so it needs no query. For
        // Orders the count decides: Orders if the schema has a relation spelled so, otherwise
        // orders.
        if (name == name.toLower())
            return name;
        const bool spelled = sql::scalar(db, QStringLiteral(
            "SELECT count(*) FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
            "WHERE n.nspname = current_schema() AND c.relname = ?"), {name}).toInt() > 0;
        return spelled ? name : name.toLower();
    }

    QList<RawColumn> columns(Database &db, const QString &table, const DriverDesc *) const override
    {
        // The stored name is both the filter of the query and the key of the hash it fills, so the
        // two must be the same string. A table that is not found gives an empty list.
        const QString stored = storedName(db, table);
        return columnsOf(db, &stored).value(stored);
    }

    QList<RawIndex> indexes(Database &db, const QString &table) const override
    {
        const QString stored = storedName(db, table);
        return indexesOf(db, &stored).value(stored);
    }

    QList<RawForeignKey> foreignKeys(Database &db, const QString &table) const override
    {
        // The list also holds keys of other tables that point at this one.
        const QString stored = storedName(db, table);
        return foreignKeysOf(db, &stored);
    }

    // A statement a table, however many tables a schema holds, costs more
    // than all of them read together.
    std::optional<RawCatalogue> wholeCatalogue(Database &db) const override
    {
        // The size counts a table's indexes and TOAST data along with its rows. Views get no entry
        // here, though columnsOf does return their columns.
        QHash<QString, qint64> bytes;
        QSqlQuery q = sql::exec(db, QStringLiteral(
            "SELECT c.relname, pg_total_relation_size(c.oid) FROM pg_catalog.pg_class c "
            "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = current_schema() AND c.relkind IN ('r', 'p')"));
        while (q.next())
            bytes.insert(q.value(0).toString(), q.value(1).toLongLong());
        return RawCatalogue{columnsOf(db, nullptr), indexesOf(db, nullptr), foreignKeysOf(db, nullptr), bytes};
    }

    QList<KeyDefinition> keysAround(Database &db, const QString &writtenTable) const override
    {
        QList<KeyDefinition> keys;
        // writtenTable is parsed by to_regclass as an identifier in SQL, so a name with capitals
        // must come already quoted. An unknown table makes to_regclass null and the query gives no
        // rows. The regclass casts return names quoted, and qualified by schema, where a statement
        // would need it. Keys from a table to itself are left out. The last column is true when
        // the written table holds the key, false when it is the one referred to.
        QSqlQuery q = sql::exec(db, QStringLiteral(
            "SELECT c.conrelid::regclass::text, c.confrelid::regclass::text, c.conname, pg_get_constraintdef(c.oid), "
            "c.conrelid = to_regclass(?) FROM pg_constraint c WHERE c.contype = 'f' AND to_regclass(?) IN (c.conrelid, c.confrelid) "
            "AND c.conrelid <> c.confrelid ORDER BY c.conname"), {writtenTable, writtenTable});
        while (q.next())
            keys << KeyDefinition{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                                  q.value(4).toBool()};
        return keys;
    }

    int typeCode(const DriverDesc &driver, const RawColumn &c) const override
    {
        const QString t = c.declaredType.toUpper();
        const auto code = [&](const char *name) {
            // A type the driver does not list gives code 0.
            const FieldTypeDesc *d = driver.typeNamed(QLatin1String(name));
            return d ? d->code : 0;
        };
        // Tested before the declared type, which for such a column is only the plain integer type:
        // a bigint filled by nextval('orders_id_seq'::regclass) becomes SERIAL, not BIGINT.
        if (c.defaultValue.startsWith(QLatin1String("nextval(")))
            return code("SERIAL");
        // The keys are the long names information_schema gives in data_type, in upper case as t
        // is: varchar(40) arrives as "character varying", its length apart.
        static const QHash<QString, const char *> names = {
            {QStringLiteral("CHARACTER VARYING"), "VARCHAR"}, {QStringLiteral("CHARACTER"), "VARCHAR"},
            {QStringLiteral("TEXT"), "TEXT"}, {QStringLiteral("SMALLINT"), "SMALLINT"},
            {QStringLiteral("INTEGER"), "INTEGER"}, {QStringLiteral("BIGINT"), "BIGINT"},
            {QStringLiteral("DOUBLE PRECISION"), "DOUBLE PRECISION"}, {QStringLiteral("REAL"), "DOUBLE PRECISION"},
            {QStringLiteral("NUMERIC"), "NUMERIC"}, {QStringLiteral("MONEY"), "MONEY"},
            {QStringLiteral("BOOLEAN"), "BOOLEAN"}, {QStringLiteral("DATE"), "DATE"},
            {QStringLiteral("TIME WITHOUT TIME ZONE"), "TIME"}, {QStringLiteral("TIMESTAMP WITHOUT TIME ZONE"), "TIMESTAMP"},
            {QStringLiteral("TIME WITH TIME ZONE"), "TIMETZ"}, {QStringLiteral("TIMESTAMP WITH TIME ZONE"), "TIMESTAMPTZ"},
            {QStringLiteral("BYTEA"), "BYTEA"},
        };
        // Types without an entry, such as uuid, jsonb or arrays, are carried as TEXT.
        return code(names.value(t, "TEXT"));
    }

    bool storesAnyCharacter(Database &db) const override
    {
        // Under another server encoding, LATIN1 for one, some Unicode characters have no stored
        // form.
        return sql::scalar(db, QStringLiteral("SHOW server_encoding")).toString().compare(QLatin1String("UTF8"), Qt::CaseInsensitive) == 0;
    }

    bool readsAtOneMoment() const override { return true; }

    // The exported snapshot can be joined only while this transaction stays open, so it must not
    // end before the others have joined.
    void beginReadMoment(Database &db, ReadMoment &moment, bool othersJoin) const override
    {
        beginRead(db);
        if (othersJoin) {
            try {
                moment.snapshot = sql::scalar(db, QStringLiteral("SELECT pg_export_snapshot()")).toString();
            } catch (const DbError &) {
                // A server that does not export its snapshot: this connection reads alone.
                sql::exec(db, QStringLiteral("ROLLBACK"));
                // The failed export has aborted the first transaction, and PostgreSQL refuses
                // every statement in it until the rollback. Only a new one can be read in.
                beginRead(db);
            }
        }
        // The snapshot's name goes into a statement: it is the server's, of hex digits and dashes.
        static const QRegularExpression snapshotName(QStringLiteral("^[0-9A-Fa-f-]+$"));
        // The pattern asks for at least one character, so a moment whose snapshot was left empty
        // is not joinable.
        moment.joinable = snapshotName.match(moment.snapshot).hasMatch();
        // The moment is now, not at the first table's read.
        sql::scalar(db, QStringLiteral("SELECT 1"));
    }

    void joinReadMoment(Database &db, const ReadMoment &moment) const override
    {
        // PostgreSQL takes an imported snapshot only in a transaction of at least REPEATABLE READ
        // that has not yet run a query, so nothing may be read between these two statements. The
        // name is placed in the text because SET takes no bound parameters; call this only for a
        // moment marked joinable.
        beginRead(db);
        sql::exec(db, QStringLiteral("SET TRANSACTION SNAPSHOT '%1'").arg(moment.snapshot));
    }

    std::unique_ptr<SqlBatchMove> bulkMove(Database &db, const QString &table, const QStringList &columnNames,
                                           const QList<TargetColumn> &columns, KeyTiming key, MoveTally tally) const override
    {
        return postgresCopyMove(db, table, columnNames, columns, key, tally);
    }

    bool bindsCells() const override { return true; }
    bool namesCarryOwner() const override { return false; }
    bool seesOthersLocks() const override { return true; }

    bool unboundedNumeric() const override { return true; }
    bool exactTextValues() const override { return true; }
    bool holdsNaN() const override { return true; }
    bool serialSequences() const override { return true; }
    bool inheritance() const override { return true; }
    bool libpqDefaults() const override { return true; }
    int batchRows() const override { return 20000; }
    // Those kept for superusers aside.
    QString freeConnectionsQuery() const override
    {
        // With 100 connections allowed, 3 reserved and 20 rows in pg_stat_activity, this gives 77.
        // The session that asks is among those counted.
        return QStringLiteral("SELECT current_setting('max_connections')::int - current_setting('superuser_reserved_connections')::int "
                              "- (SELECT count(*) FROM pg_stat_activity)");
    }

    // The planner's count, as of the last ANALYZE or VACUUM: -1 where the
    // table was never analysed, 0 also where it was not yet counted.
    std::optional<qint64> estimatedRows(Database &db, const QString &table) const override
    {
        // quote_ident keeps the case of the name: to_regclass would otherwise fold Orders to
        // orders and look up another table.
        const qint64 rows = sql::scalar(db, QStringLiteral("SELECT reltuples::bigint FROM pg_catalog.pg_class "
                                                           "WHERE oid = to_regclass(quote_ident(?))"), {table}).toLongLong();
        // A count of 1500 is returned as it is; 0 and -1 both become "no estimate", so an analysed
        // table that is really empty has none either.
        return rows > 0 ? std::optional<qint64>(rows) : std::nullopt;
    }

    // Decimals, times and time stamps with their offset are exact only as
    // the text the server writes, which COPY gives as it is.
    std::unique_ptr<SqlRowReader> rowReader(Database &db, const QString &select, const QList<Logical> &kinds) const override
    {
        // The handle still belongs to the Qt connection, which must outlive the reader. Until the
        // reader is finished or destroyed the connection is busy with its COPY and can run no
        // other statement.
        PGconn *connection = postgresHandle(db);
        if (!connection)
            throw EngineError(QStringLiteral("The connection gives no handle to read the rows as the server writes them"));
        return std::make_unique<PostgresRowReader>(connection, select, kinds);
    }

private:
    // The columns of one table (by its stored name), or of every table of the schema where table is null.
    static QHash<QString, QList<RawColumn>> columnsOf(Database &db, const QString *table)
    {
        QHash<QString, QList<RawColumn>> tables;
        // The filter and its bound value are added under the same test, so the count of
        // placeholders matches the values. Ordering by ordinal_position keeps each list in the
        // table's own column order.
        QSqlQuery q = sql::exec(db, QStringLiteral(
            "SELECT table_name, column_name, data_type, character_maximum_length, numeric_precision, numeric_scale, "
            "is_nullable, column_default FROM information_schema.columns "
            "WHERE table_schema = current_schema()%1 ORDER BY table_name, ordinal_position")
            .arg(table ? QStringLiteral(" AND table_name = ?") : QString()), table ? QVariantList{*table} : QVariantList{});
        while (q.next()) {
            RawColumn c;
            c.name = q.value(QStringLiteral("column_name")).toString();
            c.declaredType = q.value(QStringLiteral("data_type")).toString();
            // Text has a length and no precision, numbers the reverse, and a null reads as 0. So
            // varchar(40) gives size 40, while numeric(12,2) has no length and takes size 12 with
            // 2 decimals.
            c.size = q.value(QStringLiteral("character_maximum_length")).toInt();
            if (c.size == 0)
                c.size = q.value(QStringLiteral("numeric_precision")).toInt();
            c.decimals = q.value(QStringLiteral("numeric_scale")).toInt();
            c.notNull = q.value(QStringLiteral("is_nullable")).toString() == QLatin1String("NO");
            c.defaultValue = q.value(QStringLiteral("column_default")).toString();
            tables[q.value(QStringLiteral("table_name")).toString()] << c;
        }
        return tables;
    }

    static QHash<QString, QList<RawIndex>> indexesOf(Database &db, const QString *table)
    {
        QHash<QString, QList<RawIndex>> tables;
        // One row comes back for each column of an index, in key order, with the primary key's
        // index first in its table. An expression has attribute number 0 in indkey and matches no
        // pg_attribute row; the LEFT JOIN keeps its place with a null name where an inner join
        // would drop it.
        QSqlQuery q = sql::exec(db, QStringLiteral(
            "SELECT c.relname AS table_name, i.relname AS index_name, x.indisunique AS is_unique, x.indisprimary AS is_primary, "
            "pg_get_expr(x.indexprs, x.indrelid) AS expr, pg_get_expr(x.indpred, x.indrelid) AS pred, "
            "a.attname AS column_name, am.amname AS access_method "
            "FROM pg_index x JOIN pg_class c ON c.oid = x.indrelid "
            "JOIN pg_namespace n ON n.oid = c.relnamespace JOIN pg_class i ON i.oid = x.indexrelid "
            "JOIN pg_am am ON am.oid = i.relam "
            "CROSS JOIN LATERAL unnest(x.indkey) WITH ORDINALITY AS k(attnum, ord) "
            "LEFT JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum = k.attnum "
            "WHERE n.nspname = current_schema()%1 "
            "ORDER BY c.relname, x.indisprimary DESC, i.relname, k.ord")
            .arg(table ? QStringLiteral(" AND c.relname = ?") : QString()), table ? QVariantList{*table} : QVariantList{});
        // Points into the hash, where inserting another table may move the lists. It is therefore
        // fetched again at each change of table, and nothing is inserted in between. The query's
        // order by table keeps each table's rows together.
        QList<RawIndex> *list = nullptr;
        QString listed;
        while (q.next()) {
            const QString tableName = q.value(QStringLiteral("table_name")).toString();
            if (!list || tableName != listed) {
                list = &tables[tableName];
                listed = tableName;
            }
            const QString name = q.value(QStringLiteral("index_name")).toString();
            // Index names are unique within a schema and the rows of one index follow each other,
            // so a new name means a new index.
            if (list->isEmpty() || list->last().name != name) {
                RawIndex ix;
                ix.name = name;
                ix.unique = q.value(QStringLiteral("is_unique")).toBool();
                ix.primary = q.value(QStringLiteral("is_primary")).toBool();
                ix.expression = q.value(QStringLiteral("expr")).toString();
                ix.condition = q.value(QStringLiteral("pred")).toString();
                const QString method = q.value(QStringLiteral("access_method")).toString();
                // An access method is recorded only when it is not btree, PostgreSQL's default;
                // empty means btree.
                if (method != QLatin1String("btree"))
                    ix.accessMethod = method;
                *list << ix;
            }
            // For an index on (lower(name), id) the columns become an empty string and "id", with
            // the expression's text held in ix.expression.
            list->last().columns << q.value(QStringLiteral("column_name")).toString();
        }
        return tables;
    }

    // The foreign keys where the table is either side, or all of the schema's where table is null.
    static QList<RawForeignKey> foreignKeysOf(Database &db, const QString *table)
    {
        QList<RawForeignKey> list;
        // Unnesting conkey and confkey together pairs the columns by position: a key (a, b) to (x,
        // y) gives the rows a-x and b-y. The schema test is on the referring table, so a key
        // coming from another schema is not listed. The table's name is bound twice, once for
        // either side.
        QSqlQuery q = sql::exec(db, QStringLiteral(
            "SELECT con.oid AS link, con.conname AS link_name, src.relname AS from_table, dst.relname AS to_table, "
            "sa.attname AS from_column, da.attname AS to_column, con.confupdtype AS on_update, "
            "con.confdeltype AS on_delete, pg_get_constraintdef(con.oid) AS definition "
            "FROM pg_constraint con JOIN pg_class src ON src.oid = con.conrelid "
            "JOIN pg_class dst ON dst.oid = con.confrelid JOIN pg_namespace n ON n.oid = src.relnamespace "
            "CROSS JOIN LATERAL unnest(con.conkey, con.confkey) WITH ORDINALITY AS k(from_att, to_att, ord) "
            "JOIN pg_attribute sa ON sa.attrelid = con.conrelid AND sa.attnum = k.from_att "
            "JOIN pg_attribute da ON da.attrelid = con.confrelid AND da.attnum = k.to_att "
            "WHERE con.contype = 'f' AND n.nspname = current_schema()%1 "
            "ORDER BY con.conname, con.oid, k.ord")
            .arg(table ? QStringLiteral(" AND (src.relname = ? OR dst.relname = ?)") : QString()),
            table ? QVariantList{*table, *table} : QVariantList{});
        // Keys of different tables may share a name.
        qint64 listed = -1;
        while (q.next()) {
            const qint64 link = q.value(QStringLiteral("link")).toLongLong();
            // Rows are told apart by the constraint's oid, and the ordering by name and then oid
            // keeps the rows of one key next to each other.
            if (list.isEmpty() || link != listed) {
                listed = link;
                RawForeignKey fk;
                fk.name = q.value(QStringLiteral("link_name")).toString();
                fk.fromTable = q.value(QStringLiteral("from_table")).toString();
                fk.toTable = q.value(QStringLiteral("to_table")).toString();
                fk.onUpdate = sqlcatalogue::ruleText(q.value(QStringLiteral("on_update")).toString());
                fk.onDelete = sqlcatalogue::ruleText(q.value(QStringLiteral("on_delete")).toString());
                // SET NULL or SET DEFAULT of some of the key's columns only.
                static const QRegularExpression someColumns(QStringLiteral("ON DELETE SET (?:NULL|DEFAULT) (\\([^)]*\\))"));
                // The column list is found only in the definition's text, as confdeltype is a
                // single letter. "ON DELETE SET NULL (owner_id)" adds " (owner_id)" to the rule;
                // without a list the rule stays as it is.
                const auto m = someColumns.match(q.value(QStringLiteral("definition")).toString());
                if (m.hasMatch())
                    fk.onDelete += QLatin1Char(' ') + m.captured(1);
                list << fk;
            }
            list.last().fromColumns << q.value(QStringLiteral("from_column")).toString();
            list.last().toColumns << q.value(QStringLiteral("to_column")).toString();
        }
        return list;
    }

    // A lost connection is never opened again inside the read: the rest
    // would be read at another moment.
    static void beginRead(Database &db)
    {
        // REPEATABLE READ gives all queries of the transaction one snapshot, where the default
        // level takes a new one for each statement. The flag is set after BEGIN, so a BEGIN that
        // throws does not set it.
        sql::exec(db, QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ, READ ONLY"));
        db.setInTransaction(true);
    }
};

} // namespace

// One engine for the whole program, built at the first call, which C++ guarantees happens once
// even when threads race for it. Callers hold a reference and never delete it.
const SqlEngine &postgresEngine()
{
    static const PostgresEngine engine;
    return engine;
}

} // namespace vess
