/*
 * Gives each test a database of its own, on SQLite as a file in a temporary directory or on
 * PostgreSQL as a newly created database, and removes it afterwards. The Scratch constructor picks
 * the engine, fills the connection parameters and connects; later connections and the aliases file
 * reuse those parameters. The other functions supply test data rows per engine and turn query
 * results into text that reads alike on both.
 */
#include "TestDatabase.h"

#include "Aliases.h"
#include "NumberFormat.h"
#include "Sql.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

namespace testdb {
namespace {

// Shared by all Scratch objects of the process, so that connection and database names don't
// repeat.
int g_counter = 0;

QString pgHost() { return qEnvironmentVariable("PELODRIN_TEST_PGHOST"); }

ConnectionParams pgParams(const QString &database)
{
    ConnectionParams p;
    p.driver = QStringLiteral("POSTGRES");
    p.serverName = pgHost();
    p.port = qEnvironmentVariableIntValue("PELODRIN_TEST_PGPORT");
    p.userName = qEnvironmentVariable("PELODRIN_TEST_PGUSER", QStringLiteral("pelodrin"));
    p.databaseName = database;
    return p;
}

// Runs one statement on the server's maintenance database.
bool adminExec(const QString &statement, QString *error)
{
    const QString name = QStringLiteral("testdb-admin");
    bool ok = false;
    {
        // The inner block ends the query and the connection object before removeDatabase, which Qt
        // requires to be called with neither still in use.
        QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        const ConnectionParams p = pgParams(QStringLiteral("postgres"));
        admin.setHostName(p.serverName);
        admin.setPort(p.port);
        admin.setUserName(p.userName);
        admin.setDatabaseName(p.databaseName);
        if (!admin.open()) {
            *error = admin.lastError().text();
        } else {
            QSqlQuery q(admin);
            ok = q.exec(statement);
            if (!ok)
                *error = q.lastError().text();
            admin.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

} // namespace

void addEngineRows()
{
    QTest::addColumn<QString>("engine");
    QTest::newRow("sqlite") << QStringLiteral("sqlite");
    QTest::newRow("postgres") << QStringLiteral("postgres");
}

// Lower case, as addColumnOrderRows does with the expected names, so the two lists can be compared
// whatever case an engine reports.
QStringList physicalColumns(Database &db, const QString &table)
{
    QStringList names;
    const QSqlRecord record = db.record(table);
    for (int i = 0; i < record.count(); ++i)
        names << record.fieldName(i).toLower();
    return names;
}

void addColumnOrderRows(const QList<std::pair<QString, QStringList>> &tables)
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("columns");
    // Every table is tested on both engines, in rows named like "sqlite: storage".
    for (const QString &engine : {QStringLiteral("sqlite"), QStringLiteral("postgres")}) {
        for (const auto &[table, columns] : tables) {
            QStringList lower;
            for (const QString &column : columns)
                lower << column.toLower();
            QTest::newRow(qPrintable(engine + QStringLiteral(": ") + table)) << engine << table << lower;
        }
    }
}

QStringList rowTexts(Database &db, const QString &select, const QVariantList &values, const QString &nullText)
{
    QSqlQuery q = sql::exec(db, select, values);
    QStringList rows;
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.record().count(); ++i) {
            const QVariant v = q.value(i);
            // NULL is tested first because a null value still carries its column's type and would
            // otherwise be formatted as a number or date.
            if (v.isNull())
                cells << nullText;
            else if (v.typeId() == QMetaType::Double)
                cells << numfmt::formatGeneral(v.toDouble());
            else if (v.typeId() == QMetaType::QDate)
                cells << sql::dateText(v.toDate());
            else
                cells << v.toString();
        }
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

SchemaCatalogue catalogueOf(std::initializer_list<TableRegistration> registrations)
{
    SchemaCatalogue catalogue;
    for (TableRegistration registration : registrations)
        registration(catalogue);
    return catalogue;
}

// A variable set to an empty text counts as unset.
bool postgresRequired()
{
    return !qEnvironmentVariableIsEmpty("CI") || !qEnvironmentVariableIsEmpty("PELODRIN_REQUIRE_PG");
}

// Failures don't throw: they leave m_ready false and a reason in m_problem.
Scratch::Scratch(const QString &engine)
    : m_engine(engine)
{
    const int n = ++g_counter;
    const QString connection = QStringLiteral("scratch-%1").arg(n);
    if (engine == QLatin1String("sqlite")) {
        QTemporaryDir dir;
        // The QTemporaryDir object ends with this block while the database file is still needed,
        // so the destructor removes the directory instead.
        dir.setAutoRemove(false);
        m_tempDir = dir.path();
        m_params.driver = QStringLiteral("SQLITE");
        m_params.databaseName = m_tempDir + QStringLiteral("/test.db");
    } else {
        if (pgHost().isEmpty()) {
            m_problem = QStringLiteral("no PostgreSQL test server (PELODRIN_TEST_PGHOST unset)");
            return;
        }
        // The process id keeps test programs running side by side apart, the counter the databases
        // within one: the third of process 4711 is t_4711_3.
        m_pgName = QStringLiteral("t_%1_%2").arg(QCoreApplication::applicationPid()).arg(n);
        QString error;
        if (!adminExec(QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0").arg(m_pgName), &error)) {
            m_problem = QStringLiteral("PostgreSQL test server unreachable: ") + error;
            // With the name cleared, the destructor doesn't try to drop a database that was not
            // created.
            m_pgName.clear();
            return;
        }
        m_params = pgParams(m_pgName);
    }
    m_db = std::make_unique<Database>(connection);
    m_db->configure(m_params);
    if (!m_db->connect()) {
        m_problem = m_db->lastError();
        return;
    }
    m_ready = true;
}

Scratch::~Scratch()
{
    // Our own connection has to close before its database is dropped or its file deleted.
    m_db.reset();
    if (!m_pgName.isEmpty()) {
        QString error;
        // FORCE ends sessions still open, such as those from connectAgain, which would otherwise
        // block the drop. An error here is not reported.
        adminExec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_pgName), &error);
    }
    if (!m_tempDir.isEmpty())
        QDir(m_tempDir).removeRecursively();
}

std::unique_ptr<Database> Scratch::connectAgain(const QString &connectionName, const SessionLimits &limits) const
{
    // The result of connect is not passed on: the caller gets the object even when connecting
    // failed and has to check it. The name must differ from those of connections still in use.
    auto db = std::make_unique<Database>(connectionName);
    ConnectionParams p = m_params;
    p.limits = limits;
    db->configure(p);
    db->connect();
    return db;
}

void Scratch::writeAliasesFile(const QString &path) const
{
    AliasRegistry registry;
    AliasDef alias;
    alias.name = AliasRegistry::mainAlias;
    alias.driver = m_params.driver;
    alias.setParam(QStringLiteral("DATABASE NAME"), m_params.databaseName);
    // Server, port and user are written only when set, so an SQLite alias holds just the driver
    // and the file.
    if (!m_params.serverName.isEmpty())
        alias.setParam(QStringLiteral("SERVER NAME"), m_params.serverName);
    if (m_params.port > 0)
        alias.setParam(QStringLiteral("PORT"), QString::number(m_params.port));
    if (!m_params.userName.isEmpty())
        alias.setParam(QStringLiteral("USER NAME"), m_params.userName);
    registry.put(alias);
    registry.save(path);
}

} // namespace testdb
