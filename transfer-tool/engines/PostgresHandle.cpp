/*
 * Reaches the libpq connection under a Qt database, turns libpq failures into DbError, and
 * describes how a SELECT's columns would look as COPY text. The description is taken by running
 * the SELECT for no rows, then adding the connection's text settings.
 */
#include "engines/PostgresHandle.h"

#include "Database.h"

#include <QSqlDriver>

#include <libpq-fe.h>

namespace vess {

PGconn *postgresHandle(Database &db)
{
    const QSqlDatabase connection = db.handle();
    if (!connection.driver())
        return nullptr;
    const QVariant handle = connection.driver()->handle();
    // Qt names the type by the struct behind PGconn.
    if (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0)
        return nullptr;
    // The variant stores the pointer itself, so data() is the address of a PGconn pointer and is
    // read through once.
    return *static_cast<PGconn *const *>(handle.data());
}

DbError postgresError(PGconn *connection, const PGresult *result)
{
    // Checked before the result, since a lost connection matters more than the statement it broke.
    if (PQstatus(connection) == CONNECTION_BAD)
        return DbError(QString::fromUtf8(PQerrorMessage(connection)).trimmed(), DbCause::ConnectionLost);
    const QString code = result ? QString::fromLatin1(PQresultErrorField(result, PG_DIAG_SQLSTATE)) : QString();
    const QString message = result ? QString::fromUtf8(PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY))
                                   : QString::fromUtf8(PQerrorMessage(connection));
    return DbError(message.trimmed(), sql::causeOf(QStringLiteral("POSTGRES"), code), code);
}

bool PostgresCopyForms::builtIn() const
{
    // Types of the server's own catalogue sit below the first free object
    // number; money's text follows the server's locale.
    constexpr unsigned firstUserObject = 16384;
    constexpr unsigned money = 790;
    // No types means the SELECT could not be described, so nothing can be promised about its text.
    if (types.empty())
        return false;
    for (const auto &[type, modifier] : types)
        if (type >= firstUserObject || type == money)
            return false;
    return true;
}

PostgresCopyForms postgresCopyForms(PGconn *connection, const QByteArray &select)
{
    PostgresCopyForms forms;
    if (!connection)
        return forms;
    // LIMIT 0 gives the column types without rows; the SELECT must not end in a LIMIT of its own.
    PGresult *result = PQexec(connection, (select + " LIMIT 0").constData());
    if (PQresultStatus(result) == PGRES_TUPLES_OK)
        for (int c = 0; c < PQnfields(result); ++c)
            forms.types.emplace_back(PQftype(result, c), PQfmod(result, c));
    PQclear(result);
    // The server tells these whenever they change.
    for (const char *setting : {"client_encoding", "DateStyle", "IntervalStyle", "standard_conforming_strings"}) {
        forms.settings += PQparameterStatus(connection, setting);
        forms.settings += '\n';
    }
    return forms;
}

} // namespace vess
