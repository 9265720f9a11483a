/*
 * Declares the options shared by the bench programs, turns the parsed ones into ConnectionParams
 * and opens those databases with their tables in place. The add functions have to run before the
 * parser processes the arguments, the functions that read a parser after it. Wrong or lacking
 * input is reported on out() and answered with std::nullopt, while a failed connection throws
 * DbError.
 */
#include "BenchArguments.h"

#include "ConnectionSettings.h"
#include "PelodrinSchema.h"
#include "SchemaCatalogue.h"
#include "Sql.h"

#include <QCommandLineParser>

namespace bencharguments {

void addConnectionOptions(QCommandLineParser &parser)
{
    parser.addOption({QStringLiteral("sqlite"), QStringLiteral("An SQLite database file."), QStringLiteral("file")});
    parser.addOption({QStringLiteral("pg-dbname"), QStringLiteral("A PostgreSQL database."), QStringLiteral("name")});
    parser.addOption({QStringLiteral("pg-host"), QStringLiteral("PostgreSQL host or socket directory."), QStringLiteral("host")});
    parser.addOption({QStringLiteral("pg-port"), QStringLiteral("PostgreSQL port."), QStringLiteral("port")});
    parser.addOption({QStringLiteral("pg-user"), QStringLiteral("PostgreSQL user."), QStringLiteral("user")});
}

void addRunOptions(QCommandLineParser &parser, const QString &what, int runs, int warmup)
{
    // The defaults are part of the options, so parser.value() yields them when the user gives
    // none.
    parser.addOption({QStringLiteral("runs"), QStringLiteral("Timed %1.").arg(what), QStringLiteral("n"),
                      QString::number(runs)});
    parser.addOption({QStringLiteral("warmup"), QStringLiteral("Untimed %1 first.").arg(what), QStringLiteral("n"),
                      QString::number(warmup)});
}

std::optional<QList<ConnectionParams>> namedDatabases(const QCommandLineParser &parser)
{
    const QList<ConnectionParams> all = databases(parser);
    if (all.isEmpty()) {
        out() << QStringLiteral("Name the databases: --sqlite FILE or --pg-dbname NAME (with --pg-host, --pg-port, "
                                "--pg-user), each as often as needed.")
              << Qt::endl;
        return std::nullopt;
    }
    return all;
}

QList<ConnectionParams> databases(const QCommandLineParser &parser)
{
    QList<ConnectionParams> all;
    for (const QString &file : parser.values(QStringLiteral("sqlite"))) {
        ConnectionParams p;
        p.driver = QStringLiteral("SQLITE");
        p.databaseName = file;
        all << p;
    }
    // Host, port and user have a single value each, so the PostgreSQL databases named together
    // share them. Without --pg-port, toInt() on the empty text gives port 0.
    for (const QString &name : parser.values(QStringLiteral("pg-dbname"))) {
        ConnectionParams p;
        p.driver = QStringLiteral("POSTGRES");
        p.databaseName = name;
        p.serverName = parser.value(QStringLiteral("pg-host"));
        p.userName = parser.value(QStringLiteral("pg-user"));
        p.port = parser.value(QStringLiteral("pg-port")).toInt();
        p.password = qEnvironmentVariable(connection::passwordVariable);
        all << p;
    }
    return all;
}

QString describe(const ConnectionParams &params)
{
    return params.driver + QLatin1Char(' ') + params.databaseName;
}

void open(Database &db, const ConnectionParams &params)
{
    db.configure(params);
    if (!db.connect())
        throw DbError(db.lastError());
    // The indexes that already exist would each be announced.
    if (db.dialect().name() == QLatin1String("POSTGRES"))
        sql::exec(db, QStringLiteral("SET client_min_messages TO WARNING"));
    // Needs the connection made above, and comes after the message level is set so that its
    // notices stay quiet.
    ensureSchema(db, pelodrinSchema());
}

std::optional<int> positive(const QCommandLineParser &parser, const QString &option)
{
    bool ok = false;
    // toInt() also refuses text, fractions and numbers too large for int, so "2.5" ends like 0: a
    // message and no value.
    const int n = parser.value(option).toInt(&ok);
    if (ok && n >= 1)
        return n;
    out() << QStringLiteral("--%1 wants a whole number of at least 1, not \"%2\"").arg(option, parser.value(option))
          << Qt::endl;
    return std::nullopt;
}

// One stream for all callers, made on first use, so their texts come out in the order written.
QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

} // namespace bencharguments
