#pragma once

#include "engines/SqlRowReader.h"

#include <QString>
#include <QVariantList>

#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace vess {

// The rows of a SELECT read on the connection's own SQLite handle, each
// value as SQLite stores it: a whole number, a double, a text, bytes, or
// null.
class SqliteRowReader : public SqlRowReader
{
public:
    SqliteRowReader(sqlite3 *handle, const QString &select, int columns);
    ~SqliteRowReader() override;
    SqliteRowReader(const SqliteRowReader &) = delete;
    SqliteRowReader &operator=(const SqliteRowReader &) = delete;

    const Cell *next() override;
    QVariant variant(int, const Cell &cell) const override { return variantOf(cell); }
    CellSource cellSource() const override { return CellSource::Sqlite; }

    // The statement itself, for a move that reads each value straight from
    // it: step() goes to the next row (false after the last), row() gives
    // the row as the Qt driver would.
    sqlite3_stmt *statement() const { return m_statement; }
    bool step();
    void row(QVariantList *row) const;

private:
    sqlite3 *m_handle;
    sqlite3_stmt *m_statement = nullptr;
    std::vector<Cell> m_cells;
};

} // namespace vess
