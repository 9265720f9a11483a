#pragma once

#include "drivers/DriverTypes.h"
#include "engines/PostgresHandle.h"
#include "engines/SqlRowReader.h"

#include <QByteArray>
#include <QList>
#include <QVariant>

#include <string>
#include <string_view>
#include <vector>

typedef struct pg_conn PGconn;

namespace vess {

// The rows of a SELECT read by COPY ... TO STDOUT on the connection's own
// libpq handle: each value as the text PostgreSQL writes for it (every
// digit of a decimal, microseconds, a time stamp's offset, infinity, BC),
// without a QVariant each. Throws DbError when the server fails.
class PostgresRowReader : public SqlRowReader
{
public:
    // kinds: what each column holds, for variant().
    PostgresRowReader(PGconn *connection, const QString &select, QList<Logical> kinds);
    // A COPY left unfinished is read to its end, so that the connection and
    // its transaction serve the next statement.
    ~PostgresRowReader() override;

    // The next row's values as text cells (null for NULL), valid until the
    // next call; null after the last row.
    const Cell *next() override;
    // The next row as COPY's text format writes it, its newline included,
    // valid until the next call; empty after the last.
    std::string_view nextLine();
    // A value as the Qt driver gives it: numbers, flags and bytes as such,
    // everything else as its text.
    QVariant variant(int column, const Cell &cell) const override { return variant(m_kinds.value(column), cell); }
    static QVariant variant(Logical kind, const Cell &cell);
    CellSource cellSource() const override { return CellSource::PostgresText; }
    // The columns' types and the settings their text was written with, as
    // the connection told them before the rows.
    const PostgresCopyForms &copyForms() const { return m_copyForms; }

    // The bytes of bytea's text in either output form, hex ("\x0aff") or
    // escape ("\012\377"); false for a text of neither.
    static bool byteaBytes(std::string_view text, std::string *out);

private:
    void split(char *line, int size);
    void finish();

    PGconn *m_connection;
    QList<Logical> m_kinds;
    PostgresCopyForms m_copyForms;
    std::vector<Cell> m_cells;
    char *m_line = nullptr;
    bool m_done = false;
};

} // namespace vess
