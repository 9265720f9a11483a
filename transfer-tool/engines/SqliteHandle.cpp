/*
 * Lets code that uses the SQLite C API directly borrow the Qt connection's handle, and turns that
 * API's failures into the program's own error type and text.
 */
#include "engines/SqliteHandle.h"

#include "Database.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>

#include <sqlite3.h>

namespace vess {

sqlite3 *sqliteHandle(Database &db)
{
    const QSqlDatabase connection = db.handle();
    if (!connection.driver())
        return nullptr;
    const QVariant handle = connection.driver()->handle();
    // The variant names the pointer type it holds, so this check has to come before the cast of
    // data() below.
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.data());
}

DbError sqliteError(sqlite3 *db)
{
    const QString code = QString::number(sqlite3_extended_errcode(db));
    return DbError(QString::fromUtf8(sqlite3_errmsg(db)), sql::causeOf(QStringLiteral("SQLITE"), code), code);
}

QString namingFile(const QString &path, const QString &why)
{
    // The path is looked for as given, but put in front in its absolute form.
    if (why.contains(QDir::toNativeSeparators(path)))
        return why;
    return QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()), why);
}

} // namespace vess
