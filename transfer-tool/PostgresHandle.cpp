/*
 * Gives bulk-copy code the raw libpq connection under a Qt database and turns libpq failures into
 * DbError.
 */
#include "PostgresHandle.h"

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
    // The variant stores the pointer itself, hence the extra dereference. The connection still
    // belongs to the Qt driver, so callers must not finish it.
    return *static_cast<PGconn *const *>(handle.data());
}

DbError postgresError(PGconn *connection, const PGresult *result)
{
    // Tested first, because a lost connection may leave no SQLSTATE to tell the cause by.
    if (PQstatus(connection) == CONNECTION_BAD)
        return DbError(QString::fromUtf8(PQerrorMessage(connection)).trimmed(), DbCause::ConnectionLost);
    const QString code = result ? QString::fromLatin1(PQresultErrorField(result, PG_DIAG_SQLSTATE)) : QString();
    const QString message = result ? QString::fromUtf8(PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY))
                                   : QString::fromUtf8(PQerrorMessage(connection));
    return DbError(message.trimmed(), sql::causeOf(QStringLiteral("POSTGRES"), code), code);
}

} // namespace vess
