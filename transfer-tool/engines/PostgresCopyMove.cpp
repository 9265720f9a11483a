#include "move/TableMoves.h"

#include "Sql.h"
#include "core/EngineError.h"
#include "engines/PostgresHandle.h"
#include "engines/PostgresRowReader.h"
#include "engines/SqlIdentifiers.h"

#include <QDateTime>
#include <QSqlQuery>

#include <libpq-fe.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>

namespace vess {

namespace {

// COPY's text format: \N is NULL; a backslash, tab, newline and carriage
// return inside a value are escaped, so an empty text stays empty.
void appendText(QByteArray &out, const char *text, qsizetype size)
{
    qsizetype run = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char *escape = nullptr;
        switch (text[i]) {
        case '\\': escape = "\\\\"; break;
        case '\t': escape = "\\t"; break;
        case '\n': escape = "\\n"; break;
        case '\r': escape = "\\r"; break;
        default: continue;
        }
        out.append(text + run, i - run);
        out.append(escape, 2);
        run = i + 1;
    }
    out.append(text + run, size - run);
}

void appendText(QByteArray &out, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    appendText(out, utf8.constData(), utf8.size());
}

// Doubles in the shortest form that reads back to the same value.
void appendDouble(QByteArray &out, double d)
{
    if (std::isnan(d)) {
        out += "NaN";
    } else if (std::isinf(d)) {
        out += d > 0 ? "Infinity" : "-Infinity";
    } else {
        char text[32];
        out.append(text, std::to_chars(text, text + sizeof text, d).ptr - text);
    }
}

void appendWhole(QByteArray &out, qint64 n)
{
    char text[24];
    out.append(text, std::to_chars(text, text + sizeof text, n).ptr - text);
}

// bytea in hex; its backslash escaped for the text format.
void appendBytes(QByteArray &out, const char *bytes, qsizetype size)
{
    static const char hex[] = "0123456789abcdef";
    out += "\\\\x";
    const qsizetype at = out.size();
    out.resize(at + 2 * size);
    char *to = out.data() + at;
    for (qsizetype i = 0; i < size; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        *to++ = hex[b >> 4];
        *to++ = hex[b & 15];
    }
}

void appendDate(QByteArray &out, const QDate &d)
{
    char text[32];
    // Years before the first are written as the server reads them.
    const int year = d.year();
    const int n = std::snprintf(text, sizeof text, year < 0 ? "%04d-%02d-%02d BC" : "%04d-%02d-%02d", year < 0 ? -year : year,
                                d.month(), d.day());
    out.append(text, n);
}

void appendTime(QByteArray &out, const QTime &t)
{
    char text[16];
    const int n = std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", t.hour(), t.minute(), t.second(), t.msec());
    out.append(text, n);
}

// One converted value in COPY's text format.
void appendValue(QByteArray &out, const QVariant &v, Logical logical)
{
    if (v.isNull()) {
        out += "\\N";
        return;
    }
    // Decimals, times and dates kept as text go as they are.
    if (v.typeId() == QMetaType::QString) {
        appendText(out, *static_cast<const QString *>(v.constData()));
        return;
    }
    switch (logical) {
    case Logical::String: case Logical::Memo: case Logical::FmtMemo: case Logical::Bcd:
        appendText(out, v.toString());
        return;
    case Logical::Int16: case Logical::Int32: case Logical::Int64: case Logical::AutoInc:
        appendWhole(out, v.toLongLong());
        return;
    case Logical::Float: case Logical::Money:
        appendDouble(out, v.toDouble());
        return;
    case Logical::Bool:
        out += v.toBool() ? 't' : 'f';
        return;
    case Logical::Date:
        appendDate(out, v.toDate());
        return;
    case Logical::Time:
        appendTime(out, v.toTime());
        return;
    case Logical::Timestamp: {
        const QDateTime t = v.toDateTime();
        // Year first, time after, as the date and time of the value say.
        QByteArray stamp;
        appendDate(stamp, t.date());
        const qsizetype era = stamp.indexOf(" BC");
        out += era < 0 ? stamp : stamp.left(era);
        out += ' ';
        appendTime(out, t.time());
        if (era >= 0)
            out += " BC";
        return;
    }
    default: {
        const QByteArray bytes = v.toByteArray();
        appendBytes(out, bytes.constData(), bytes.size());
        return;
    }
    }
}

// A cell in the target's form, in COPY's text format: a flag column takes
// its whole number as t or f.
void appendCell(QByteArray &out, const Cell &cell, Logical logical)
{
    switch (cell.kind) {
    case Cell::Kind::Null:
        out += "\\N";
        return;
    case Cell::Kind::Integer:
        if (logical == Logical::Bool)
            out += cell.integer != 0 ? 't' : 'f';
        else
            appendWhole(out, cell.integer);
        return;
    case Cell::Kind::Real:
        appendDouble(out, cell.real);
        return;
    case Cell::Kind::Text:
        appendText(out, cell.data, cell.size);
        return;
    case Cell::Kind::Bytes:
        appendBytes(out, cell.data, cell.size);
        return;
    }
}

struct ResultDeleter {
    void operator()(PGresult *r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

class PostgresCopyMove final : public SqlBatchMove
{
public:
    PostgresCopyMove(Database &db, const QString &table, const QStringList &columnNames, const QList<TargetColumn> &columns,
                     KeyTiming key, MoveTally tally)
        : SqlBatchMove(db, tally), m_table(table), m_columns(columns), m_conn(postgresHandle(db))
    {
        if (!m_conn)
            throw EngineError(QStringLiteral("The PostgreSQL connection gives no handle for COPY"));
        m_copy = QStringLiteral("COPY %1 (%2) FROM STDIN").arg(table, columnNames.join(QStringLiteral(", "))).toUtf8();
        m_select = QStringLiteral("SELECT %2 FROM %1").arg(table, columnNames.join(QStringLiteral(", "))).toUtf8();
        m_buffer.reserve(bufferSize + 4096);
        if (key == KeyTiming::AfterRows)
            takeKeyOff();
    }

private:
    // The server starts on the rows while the rest are written.
    static constexpr qsizetype bufferSize = 1 << 16;
    // Rows as they are between two tellings of progress.
    static constexpr qint64 progressRows = 20000;

    struct Key {
        QString name;
        QString definition;
    };

    // An index kept up row by row costs more than one built over all rows:
    // the primary key of an empty plain table of ours goes until its rows
    // are in, unless another table refers to it, its index has options or a
    // comment its definition would not bring back, or another session uses
    // the table (nothing waits for it).
    void takeKeyOff()
    {
        QSqlQuery q = sql::exec(m_db, QStringLiteral(
            "SELECT c.conname, pg_get_constraintdef(c.oid) FROM pg_constraint c "
            "JOIN pg_class t ON t.oid = c.conrelid JOIN pg_class i ON i.oid = c.conindid "
            "WHERE c.conrelid = to_regclass(?) AND c.contype = 'p' AND t.relkind = 'r' "
            "AND pg_has_role(t.relowner, 'USAGE') AND i.reloptions IS NULL AND i.reltablespace = 0 "
            "AND NOT EXISTS (SELECT 1 FROM pg_constraint f WHERE f.confrelid = c.conrelid AND f.contype = 'f') "
            "AND NOT EXISTS (SELECT 1 FROM pg_description d WHERE d.objoid IN (c.oid, c.conindid))"), {m_table});
        if (!q.next())
            return;
        const Key key{q.value(0).toString(), q.value(1).toString()};
        sql::exec(m_db, QStringLiteral("SAVEPOINT vessmark_key"));
        try {
            sql::exec(m_db, QStringLiteral("LOCK TABLE %1 IN ACCESS EXCLUSIVE MODE NOWAIT").arg(m_table));
            if (!sql::exec(m_db, QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(m_table)).next()) {
                sql::exec(m_db, QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2").arg(m_table, sqlident::quoted(nullptr, key.name)));
                m_key = key;
            }
        } catch (const DbError &e) {
            if (e.cause() != DbCause::Other && e.cause() != DbCause::Busy)
                throw;
            sql::exec(m_db, QStringLiteral("ROLLBACK TO SAVEPOINT vessmark_key"));
        }
        sql::exec(m_db, QStringLiteral("RELEASE SAVEPOINT vessmark_key"));
    }

    void beforeCommit() override
    {
        if (!m_key)
            return;
        try {
            sql::exec(m_db, QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 %3").arg(m_table, sqlident::quoted(nullptr, m_key->name), m_key->definition));
        } catch (const DbError &e) {
            // A key twice among the rows: the move goes again with the key.
            if (e.cause() == DbCause::Other)
                throw KeyAfterRowsRefused();
            throw;
        }
    }

    void writeAll(const CellBatch &rows) override { copy(rows, 0, rows.size()); }
    void writeOne(const CellBatch &rows, int row) override { copy(rows, row, 1); }

    void copy(const CellBatch &rows, int first, int count)
    {
        startCopy();
        for (int r = first; r < first + count; ++r) {
            const PendingRow *converted = rows.converted(r);
            for (int c = 0; c < rows.columns(); ++c) {
                if (c > 0)
                    m_buffer += '\t';
                const Logical logical = m_columns.at(c).logical;
                if (converted)
                    appendValue(m_buffer, converted->values.at(c), logical);
                else
                    appendCell(m_buffer, rows.cell(r, c), logical);
            }
            m_buffer += '\n';
            if (m_buffer.size() >= bufferSize)
                send();
        }
        send();
        endCopy(nullptr);
    }

    // The source's rows as its COPY wrote them: the same text format, each
    // value already in the form of its column's type.
    qint64 writeLines(PostgresRowReader &from, const PostgresCopyForms &forms, const BatchProgress &progress, qint64 expected) override
    {
        if (!forms.builtIn() || postgresCopyForms(m_conn, m_select) != forms)
            return -1;
        startCopy();
        qint64 rows = 0;
        try {
            for (std::string_view line = from.nextLine(); !line.empty(); line = from.nextLine()) {
                m_buffer.append(line.data(), qsizetype(line.size()));
                if (m_buffer.size() >= bufferSize)
                    send();
                if (++rows % progressRows == 0 && progress)
                    progress(rows, expected);
            }
            send();
        } catch (...) {
            // The source failed: the target's COPY ends unfinished, so that
            // its connection serves the next statement.
            try {
                endCopy("the source failed");
            } catch (const DbError &) {
            }
            throw;
        }
        endCopy(nullptr);
        if (progress)
            progress(rows, expected);
        return rows;
    }

    void startCopy()
    {
        const Result started(PQexec(m_conn, m_copy.constData()));
        if (PQresultStatus(started.get()) != PGRES_COPY_IN)
            throw postgresError(m_conn, started.get());
        m_buffer.clear();
    }

    // Ends the COPY (failing it with the text given) and reads every
    // result, so that the connection is ready for the next statement.
    void endCopy(const char *failure)
    {
        if (PQputCopyEnd(m_conn, failure) != 1)
            throw postgresError(m_conn, nullptr);
        std::optional<DbError> error;
        while (PGresult *r = PQgetResult(m_conn)) {
            const Result result(r);
            if (PQresultStatus(r) != PGRES_COMMAND_OK && !error)
                error = postgresError(m_conn, r);
        }
        if (error)
            throw *error;
    }

    void send()
    {
        // A refused row shows in the result after the end; a lost connection here.
        if (!m_buffer.isEmpty() && PQputCopyData(m_conn, m_buffer.constData(), int(m_buffer.size())) != 1)
            throw postgresError(m_conn, nullptr);
        m_buffer.clear();
    }

    QString m_table;
    QList<TargetColumn> m_columns;
    PGconn *m_conn = nullptr;
    QByteArray m_copy;
    QByteArray m_select;   // the columns COPY fills, for their types
    QByteArray m_buffer;
    std::optional<Key> m_key;   // taken off until the rows are in
};

} // namespace

std::unique_ptr<SqlBatchMove> postgresCopyMove(Database &db, const QString &table, const QStringList &columnNames,
                                               const QList<TargetColumn> &columns, KeyTiming key, MoveTally tally)
{
    return std::make_unique<PostgresCopyMove>(db, table, columnNames, columns, key, tally);
}

} // namespace vess
