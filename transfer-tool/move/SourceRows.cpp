/*
 * Reads the source table forward once, through one of three readers the constructor picks: a
 * desktop record reader, the engine's own row reader or a forward-only query. next() hides the
 * choice and gives QVariants. nextCells() and stepSqlite() take rows from the engine's reader
 * without that conversion. They advance the same reader as next(), so a row taken one way is not
 * seen by the others.
 */
#include "move/SourceRows.h"

#include "Database.h"
#include "Sql.h"
#include "core/TransferEngine.h"
#include "desktop/DesktopTables.h"
#include "drivers/Drivers.h"
#include "drivers/TypeMapping.h"
#include "engines/PostgresRowReader.h"
#include "engines/SqlEngine.h"
#include "engines/SqlIdentifiers.h"
#include "engines/SqliteHandle.h"
#include "engines/SqliteRowReader.h"

namespace vess {

namespace {

// An embedded quote is doubled, so that it does not end the identifier: a"b becomes "a""b".
QString quoted(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

} // namespace

SourceRows::SourceRows(TransferEngine &engine, const TTableMapping &m) : m_fields(int(m.SrcFields.size()))
{
    EngineDatabase &source = *engine.state().SourceDatabase;
    Database *db = source.sqlDatabase();
    // No SQL database means a desktop source; m_db, m_rows and m_query then stay empty.
    if (!db) {
        m_desktop = desktop::openRecords(m.SrcProps.name, engine.passwords());
        m_expected = m_desktop->count();
        return;
    }
    const DriverDesc *driver = m.SrcRow;
    QStringList columns;
    QList<Logical> kinds;
    // The two lists run parallel, in field order, which is also the order of the values in each
    // row.
    for (const FieldDesc &f : m.SrcFields) {
        columns << quoted(f.name);
        kinds << (driver ? typemap::logicalOf(*driver, f) : Logical::Unknown);
    }
    // Set before the try block, because failure() reads both.
    m_db = db;
    m_engineRow = source.engineRow();
    try {
        const QString table = sqlident::sourceTable(driver, m.SrcProps.name);
        const SqlEngine &engine = m_engineRow ? m_engineRow->sqlEngine() : standardSqlEngine();
        // Counting a large table's rows takes the server nearly as long as reading them.
        const std::optional<qint64> estimate = engine.estimatedRows(*db, m.SrcProps.name);
        m_expected = estimate ? *estimate : sql::scalar(*db, QStringLiteral("SELECT count(*) FROM %1").arg(table)).toLongLong();
        const QString select = QStringLiteral("SELECT %1 FROM %2").arg(columns.join(QStringLiteral(", ")), table);
        // A null reader means the engine has none of its own for this, and the query below reads
        // the rows instead.
        if ((m_rows = engine.rowReader(*db, select, kinds))) {
            m_sqliteRows = dynamic_cast<SqliteRowReader *>(m_rows.get());
            return;
        }
        m_query.emplace(db->handle());
        // Has to come before exec(); it spares Qt from keeping the rows already read.
        m_query->setForwardOnly(true);
        if (!m_query->exec(select))
            throw sql::errorOf(*db, m_query->lastError());
    } catch (const DbError &e) {
        throw failure(e.text());
    }
}

EngineError SourceRows::failure(const QString &why) const
{
    // A damaged SQLite file is refused by its name.
    return EngineError(m_engineRow && m_engineRow->sqlEngine().fileDatabase() ? namingFile(m_db->params().databaseName, why) : why);
}

// Defined here because the header only declares RecordReader, and the unique_ptr needs the full
// type to delete it.
SourceRows::~SourceRows() = default;

PostgresRowReader *SourceRows::postgresRows() const
{
    return dynamic_cast<PostgresRowReader *>(m_rows.get());
}

sqlite3_stmt *SourceRows::sqliteStatement() const
{
    return m_sqliteRows ? m_sqliteRows->statement() : nullptr;
}

// Only for a source whose sqliteStatement() is not null.
bool SourceRows::stepSqlite()
{
    try {
        return m_sqliteRows->step();
    } catch (const DbError &e) {
        throw failure(e.text());
    }
}

void SourceRows::sqliteRow(QVariantList *row) const
{
    m_sqliteRows->row(row);
}

// Null means the end of the rows, but also a source without cells, so givesCells() has to be asked
// first.
const Cell *SourceRows::nextCells()
{
    try {
        return m_rows ? m_rows->next() : nullptr;
    } catch (const DbError &e) {
        throw failure(e.text());
    }
}

void SourceRows::variants(const Cell *cells, QVariantList *row) const
{
    row->resize(m_fields);
    for (int i = 0; i < m_fields; ++i)
        (*row)[i] = m_rows->variant(i, cells[i]);
}

bool SourceRows::next(QVariantList *row)
{
    if (givesCells()) {
        const Cell *cells = nextCells();
        if (cells)
            variants(cells, row);
        return cells != nullptr;
    }
    if (m_desktop)
        return m_desktop->next(row);
    // next() is false at the end and on failure alike; without this check a broken read would pass
    // for a complete table.
    if (!m_query->next()) {
        if (m_query->lastError().isValid())
            throw EngineError(sql::errorOf(*m_db, m_query->lastError()).text());
        return false;
    }
    row->resize(m_fields);
    for (int i = 0; i < m_fields; ++i)
        (*row)[i] = m_query->value(i);
    return true;
}

} // namespace vess
