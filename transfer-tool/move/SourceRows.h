#pragma once

#include "core/EngineError.h"
#include "engines/SqlRowReader.h"

#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

class Database;
struct sqlite3_stmt;

namespace vess {

class PostgresRowReader;
class SqliteRowReader;
class TransferEngine;
struct DriverDesc;
struct TTableMapping;
namespace desktop { class RecordReader; }

// The rows of the source table in field order, read forward once: SQL tables
// by a forward-only query, desktop tables a record at a time from the file.
class SourceRows
{
public:
    SourceRows(TransferEngine &engine, const TTableMapping &m);
    ~SourceRows();
    bool next(QVariantList *row);
    // The rows the table held when the move began, or the engine's estimate
    // of them where it keeps one: for the gauge, never for what is moved.
    qint64 expectedRows() const { return m_expected; }

    // Where the engine reads the rows with its own client (SQLite and
    // PostgreSQL), each row's values come as cells, without a QVariant each:
    // the next row's (valid until the next call), null after the last.
    // Other sources give none (givesCells() false).
    bool givesCells() const { return m_rows != nullptr; }
    CellSource cellSource() const { return m_rows->cellSource(); }
    const Cell *nextCells();
    // A PostgreSQL source's reader, for a move that takes its rows as the
    // server writes them; null for other sources.
    PostgresRowReader *postgresRows() const;
    // The cells as next() gives the row.
    void variants(const Cell *cells, QVariantList *row) const;

    // A SQLite source's own statement, for a move that reads each value
    // straight from it; null for other sources. stepSqlite() goes to the
    // next row (false after the last), sqliteRow() gives the row as next()
    // would.
    sqlite3_stmt *sqliteStatement() const;
    bool stepSqlite();
    void sqliteRow(QVariantList *row) const;

private:
    EngineError failure(const QString &why) const;

    int m_fields = 0;
    qint64 m_expected = 0;
    Database *m_db = nullptr;
    const DriverDesc *m_engineRow = nullptr; // the source connection's engine
    std::optional<QSqlQuery> m_query;
    // The rows as the source's engine reads them itself.
    std::unique_ptr<SqlRowReader> m_rows;
    SqliteRowReader *m_sqliteRows = nullptr; // m_rows, where SQLite reads them
    std::unique_ptr<desktop::RecordReader> m_desktop;
};

} // namespace vess
