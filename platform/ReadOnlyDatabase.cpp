/*
 * Decides from the engine's name how to find out whether changes can be saved: file permissions
 * for SQLite, a server setting for PostgreSQL, and false for other engines.
 */
#include "ReadOnlyDatabase.h"

#include "Database.h"
#include "Sql.h"

#include <QFileInfo>

bool isReadOnlyDatabase(Database &db)
{
    const QString engine = db.dialect().name();
    if (engine == QLatin1String("SQLITE")) {
        const QString file = db.params().databaseName;
        // An in-memory database has no file whose permissions could be tested.
        if (file == QLatin1String(":memory:"))
            return false;
        const QFileInfo info(file);
        // The write-ahead log lives beside the file.
        return !info.isWritable() || !QFileInfo(info.absolutePath()).isWritable();
    }
    if (engine == QLatin1String("POSTGRES"))
        return sql::scalar(db, QStringLiteral("SELECT current_setting('transaction_read_only')")).toString()
               == QLatin1String("on");
    return false;
}

QString readOnlyDatabaseText()
{
    return QStringLiteral("数据库是只读的，可以查询，但不能保存任何修改。");
}
