#include "TableMoves.h"

#include "Database.h"
#include "EngineError.h"
#include "Sql.h"

#include <QDateTime>
#include <QSqlDriver>

#include <libpq-fe.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>

namespace vess {

namespace {

// COPY's text format: \N is NULL; a backslash, tab, newline and carriage
// return inside a value are escaped, so an empty text stays empty.
void appendText(QByteArray &out, const QByteArray &utf8)
{
    for (const char c : utf8) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
}

// Doubles in the shortest form that reads back to the same value.
void appendDouble(QByteArray &out, double d)
{
    if (std::isnan(d))
        out += "NaN";
    else if (std::isinf(d))
        out += d > 0 ? "Infinity" : "-Infinity";
    else
        out += QByteArray::number(d, 'g', QLocale::FloatingPointShortest);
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

// One value, converted for its column, in COPY's text format.
void appendValue(QByteArray &out, const QVariant &v, Logical logical)
{
    if (v.isNull()) {
        out += "\\N";
        return;
    }
    // Times kept as text, to the microsecond, where the source wrote them so.
    if ((logical == Logical::Time || logical == Logical::Timestamp) && v.typeId() == QMetaType::QString) {
        appendText(out, v.toString().toUtf8());
        return;
    }
    switch (logical) {
    case Logical::String: case Logical::Memo: case Logical::FmtMemo: case Logical::Bcd:
        appendText(out, v.toString().toUtf8());
        return;
    case Logical::Int16: case Logical::Int32: case Logical::Int64: case Logical::AutoInc:
        out += QByteArray::number(v.toLongLong());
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
    default:
        // bytea in hex; its backslash escaped for the text format.
        out += "\\\\x";
        out += v.toByteArray().toHex();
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
                     MoveTally tally)
        : SqlBatchMove(db, tally), m_columns(columns)
    {
        const QVariant handle = db.handle().driver()->handle();
        // Qt names the type by the struct behind PGconn.
        if (qstrcmp(handle.typeName(), "PGconn*") == 0 || qstrcmp(handle.typeName(), "pg_conn*") == 0)
            m_conn = *static_cast<PGconn *const *>(handle.data());
        if (!m_conn)
            throw EngineError(QStringLiteral("The PostgreSQL connection gives no handle for COPY (%1)").arg(QString::fromLatin1(handle.typeName())));
        m_copy = QStringLiteral("COPY %1 (%2) FROM STDIN").arg(table, columnNames.join(QStringLiteral(", "))).toUtf8();
        m_buffer.reserve(bufferSize + 4096);
    }

private:
    static constexpr qsizetype bufferSize = 1 << 18;

    void writeAll(Rows rows) override
    {
        const Result started(PQexec(m_conn, m_copy.constData()));
        if (PQresultStatus(started.get()) != PGRES_COPY_IN)
            throw failure(started.get());
        m_buffer.clear();
        for (const PendingRow &row : rows) {
            for (qsizetype i = 0; i < row.values.size(); ++i) {
                if (i > 0)
                    m_buffer += '\t';
                appendValue(m_buffer, row.values.at(i), m_columns.at(i).logical);
            }
            m_buffer += '\n';
            if (m_buffer.size() >= bufferSize)
                send();
        }
        send();
        if (PQputCopyEnd(m_conn, nullptr) != 1)
            throw failure(nullptr);
        // Every result is read, so that the connection is ready for the next statement.
        std::optional<DbError> error;
        while (PGresult *r = PQgetResult(m_conn)) {
            const Result result(r);
            if (PQresultStatus(r) != PGRES_COMMAND_OK && !error)
                error = failure(r);
        }
        if (error)
            throw *error;
    }

    void writeOne(const PendingRow &row) override
    {
        writeAll(Rows(&row, 1));
    }

    void send()
    {
        // A refused row shows in the result after the end; a lost connection here.
        if (!m_buffer.isEmpty() && PQputCopyData(m_conn, m_buffer.constData(), int(m_buffer.size())) != 1)
            throw failure(nullptr);
        m_buffer.clear();
    }

    DbError failure(const PGresult *result) const
    {
        if (PQstatus(m_conn) == CONNECTION_BAD)
            return DbError(QString::fromUtf8(PQerrorMessage(m_conn)).trimmed(), DbCause::ConnectionLost);
        const QString code = result ? QString::fromLatin1(PQresultErrorField(result, PG_DIAG_SQLSTATE)) : QString();
        const QString message = result ? QString::fromUtf8(PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY))
                                       : QString::fromUtf8(PQerrorMessage(m_conn));
        return DbError(message.trimmed(), sql::causeOf(QStringLiteral("POSTGRES"), code), code);
    }

    QList<TargetColumn> m_columns;
    PGconn *m_conn = nullptr;
    QByteArray m_copy;
    QByteArray m_buffer;
};

} // namespace

std::unique_ptr<TableMove> postgresCopyMove(Database &db, const QString &table, const QStringList &columnNames,
                                            const QList<TargetColumn> &columns, MoveTally tally)
{
    return std::make_unique<PostgresCopyMove>(db, table, columnNames, columns, tally);
}

} // namespace vess
