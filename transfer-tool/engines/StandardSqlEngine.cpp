/*
 * Answers catalogue questions about an SQL database from what Qt's driver reports, and hands row
 * writing to the general INSERT move. The column types it reports are Qt type names, which
 * typeCode then matches against the driver's field types. The engine holds no state, so a single
 * constant instance serves its callers.
 */
#include "engines/SqlEngine.h"

#include "Database.h"
#include "Sql.h"
#include "drivers/Drivers.h"
#include "move/TableMoves.h"

#include <QSqlIndex>
#include <QSqlRecord>
#include <QSqlField>

namespace vess {

namespace {

// Reads the catalogue through Qt's driver and moves rows by single-row INSERTs.
class StandardSqlEngine : public SqlEngine
{
public:
    QStringList tableNames(Database &db) const override
    {
        QStringList names = db.handle().tables(QSql::Tables);
        names.sort(Qt::CaseInsensitive);
        return names;
    }

    QStringList viewNames(Database &db) const override
    {
        QStringList names = db.handle().tables(QSql::Views);
        names.sort(Qt::CaseInsensitive);
        return names;
    }

    QList<RawColumn> columns(Database &db, const QString &table, const DriverDesc *) const override
    {
        QList<RawColumn> list;
        const QSqlRecord record = db.handle().record(table);
        for (int i = 0; i < record.count(); ++i) {
            const QSqlField f = record.field(i);
            RawColumn c;
            c.name = f.name();
            // This is the name of the Qt type the driver maps the column to, such as QString or
            // int, not the type word used in the table's definition.
            c.declaredType = QString::fromLatin1(f.metaType().name());
            // Qt reports an unknown length or precision as a negative number; both then become 0.
            c.size = f.length() > 0 ? f.length() : 0;
            c.decimals = f.precision() > 0 ? f.precision() : 0;
            // A column whose status the driver does not know counts as one that allows null.
            c.notNull = f.requiredStatus() == QSqlField::Required;
            list << c;
        }
        return list;
    }

    QList<RawIndex> indexes(Database &db, const QString &table) const override
    {
        QList<RawIndex> list;
        const QSqlIndex pk = db.handle().primaryIndex(table);
        // Qt's driver tells of the primary key alone, so other indexes do not appear and a table
        // without a key gives an empty list.
        if (!pk.isEmpty()) {
            RawIndex ix;
            ix.name = pk.name();
            ix.primary = ix.unique = true;
            for (int i = 0; i < pk.count(); ++i)
                ix.columns << pk.fieldName(i);
            list << ix;
        }
        return list;
    }

    // Qt's driver interface has no call for foreign keys, so an empty list here does not prove
    // that the table has none.
    QList<RawForeignKey> foreignKeys(Database &, const QString &) const override { return {}; }

    int typeCode(const DriverDesc &driver, const RawColumn &c) const override
    {
        const QString t = c.declaredType.toUpper();
        // The first name that begins the declared type wins, so order matters: with INT listed
        // before INTEGER, a column declared INTEGER gets the code of INT.
        for (const FieldTypeDesc &d : driver.fieldTypes)
            if (t.startsWith(d.name, Qt::CaseInsensitive))
                return d.code;
        // Without a match the first field type stands in; value(0) gives a default entry when the
        // list is empty, where at(0) would be out of range.
        return driver.fieldTypes.value(0).code;
    }

    std::unique_ptr<SqlBatchMove> bulkMove(Database &db, const QString &table, const QStringList &columnNames,
                                           const QList<TargetColumn> &, KeyTiming, MoveTally tally) const override
    {
        return sqlInsertMove(db, table, columnNames, 1, tally);
    }
};

} // namespace

const SqlEngine &standardSqlEngine()
{
    static const StandardSqlEngine engine;
    return engine;
}

} // namespace vess
