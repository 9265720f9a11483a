#pragma once

#include "PythonReader.h"
#include "TestDatabase.h"

#include <QProcess>
#include <QString>
#include <QStringList>

// Databases as their own clients read them, sharing nothing with our code.
namespace databasereaders {

// The rows of a SQLite file as Python's sqlite3 reads them: each value's
// type and its repr (floats to the last bit).
inline QStringList sqliteRows(const QString &path, const QString &select)
{
    const QString script = QStringLiteral(
        "import sqlite3, sys\n"
        "c = sqlite3.connect('file:' + sys.argv[1] + '?mode=ro', uri=True)\n"
        "for row in c.execute(%1):\n"
        "    print('|'.join(type(v).__name__ + ':' + repr(v) for v in row))\n").arg(QStringLiteral("\"\"\"%1\"\"\"").arg(select));
    QStringList rows = pythonreader::rows(script, path, QStringLiteral("python failed"));
    rows.removeAll(QString());
    return rows;
}

// The rows of a query as psql prints them, values as PostgreSQL writes them.
inline QStringList psqlRows(const testdb::Scratch &db, const QString &select)
{
    const ConnectionParams &p = db.params();
    QProcess psql;
    psql.start(QStringLiteral("psql"), {QStringLiteral("-X"), QStringLiteral("-At"), QStringLiteral("-F"), QStringLiteral("|"),
                                        QStringLiteral("-h"), p.serverName, QStringLiteral("-p"), QString::number(p.port),
                                        QStringLiteral("-U"), p.userName, QStringLiteral("-d"), p.databaseName,
                                        QStringLiteral("-c"), select});
    if (!psql.waitForFinished(60000) || psql.exitCode() != 0)
        return {QStringLiteral("psql failed: ") + QString::fromUtf8(psql.readAllStandardError())};
    QStringList rows = QString::fromUtf8(psql.readAllStandardOutput()).split(QLatin1Char('\n'));
    rows.removeAll(QString());
    return rows;
}

} // namespace databasereaders
