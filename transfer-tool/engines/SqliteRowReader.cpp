/*
 * Runs a SELECT on a SQLite handle and gives out its rows as cells or as variants. The constructor
 * prepares the statement, step() moves it on, and next() or row() converts the values of the row
 * it stands on. next() refills one cell array, so its result must be used before the following
 * call.
 */
#include "engines/SqliteRowReader.h"

#include "engines/SqliteHandle.h"

#include <sqlite3.h>

namespace vess {

namespace {

Cell sqliteCell(sqlite3_value *value)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        return Cell::ofInteger(sqlite3_value_int64(value));
    case SQLITE_FLOAT:
        return Cell::ofReal(sqlite3_value_double(value));
    case SQLITE_TEXT: {
        // The text is fetched before its length, because fetching may convert the value to UTF-8
        // and so change the byte count.
        const auto text = reinterpret_cast<const char *>(sqlite3_value_text(value));
        return Cell::ofText(text, sqlite3_value_bytes(value));
    }
    case SQLITE_BLOB: {
        // SQLite gives a null pointer for a blob of length 0; it is still passed on as bytes of
        // size 0, not as null.
        const auto bytes = static_cast<const char *>(sqlite3_value_blob(value));
        return Cell::ofBytes(bytes, sqlite3_value_bytes(value));
    }
    default:
        return Cell::null();
    }
}

} // namespace

SqliteRowReader::SqliteRowReader(sqlite3 *handle, const QString &select, int columns)
    : m_handle(handle), m_cells(size_t(columns))
{
    const QByteArray utf8 = select.toUtf8();
    // The destructor does not run when a constructor throws, but a failed prepare leaves
    // m_statement null, so nothing is left to finalize.
    if (sqlite3_prepare_v2(m_handle, utf8.constData(), int(utf8.size()), &m_statement, nullptr) != SQLITE_OK)
        throw sqliteError(m_handle);
}

SqliteRowReader::~SqliteRowReader()
{
    sqlite3_finalize(m_statement);
}

bool SqliteRowReader::step()
{
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_DONE)
        return false;
    if (rc != SQLITE_ROW)
        throw sqliteError(m_handle);
    return true;
}

// Each value taken once: the column functions lock the connection at every call.
const Cell *SqliteRowReader::next()
{
    if (!step())
        return nullptr;
    for (size_t i = 0; i < m_cells.size(); ++i)
        m_cells[i] = sqliteCell(sqlite3_column_value(m_statement, int(i)));
    return m_cells.data();
}

// Does not move the statement, so it needs a step() that returned true before it. The list is
// resized to the column count and its old values are overwritten.
void SqliteRowReader::row(QVariantList *row) const
{
    const int columns = int(m_cells.size());
    row->resize(columns);
    for (int i = 0; i < columns; ++i)
        (*row)[i] = variantOf(sqliteCell(sqlite3_column_value(m_statement, i)));
}

} // namespace vess
