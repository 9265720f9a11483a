#include "Database.h"

#include "Sql.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QUrl>

Database::Database(const QString &connectionName)
    : m_name(connectionName)
    , m_dialect(SqlDialect::forDriver(QStringLiteral("SQLITE")))
{
}

Database::~Database()
{
    disconnect();
    if (QSqlDatabase::contains(m_name))
        QSqlDatabase::removeDatabase(m_name);
}

void Database::configure(const ConnectionParams &params)
{
    disconnect();
    m_params = params;
    m_dialect = SqlDialect::forDriver(params.driver, params.subDialect);
    if (QSqlDatabase::contains(m_name))
        QSqlDatabase::removeDatabase(m_name);
    QSqlDatabase db = QSqlDatabase::addDatabase(m_dialect->qtDriver(), m_name);
    db.setDatabaseName(params.databaseName);
    db.setHostName(params.serverName);
    db.setUserName(params.userName);
    if (params.port > 0)
        db.setPort(params.port);
    if (!params.password.isEmpty())
        db.setPassword(params.password);
    QString options = m_dialect->connectOptions(params.limits);
    if (params.readOnly && m_dialect->name() == QLatin1String("SQLITE")) {
        options = QStringLiteral("QSQLITE_OPEN_READONLY");
        if (params.immutable) {
            // SQLite's URI form: the path with '?', '#' and '%' escaped.
            const QByteArray path = QUrl::toPercentEncoding(QFileInfo(params.databaseName).absoluteFilePath(), "/");
            db.setDatabaseName(QStringLiteral("file:%1?mode=ro&immutable=1").arg(QString::fromLatin1(path)));
            options += QStringLiteral(";QSQLITE_OPEN_URI");
        }
    }
    db.setConnectOptions(options);
}

bool Database::connect()
{
    if (!QSqlDatabase::contains(m_name)) {
        m_lastError = QStringLiteral("Driver not loaded");
        m_lastErrorCause = DbCause::NoDriver;
        return false;
    }
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (db.isOpen())
        return true;
    if (!db.isValid()) {
        m_lastError = db.lastError().text();
        if (m_lastError.trimmed().isEmpty())
            m_lastError = QStringLiteral("Driver not loaded: ") + m_dialect->qtDriver();
        m_lastErrorCause = DbCause::NoDriver;
        return false;
    }
    if (m_dialect->name() == QLatin1String("SQLITE")) {
        // An empty name would open a throwaway in-memory database.
        if (m_params.databaseName.trimmed().isEmpty()) {
            m_lastError = QStringLiteral("unable to open database file: no database file named");
            m_lastErrorCause = DbCause::CannotOpen;
            return false;
        }
        if ((m_params.fileMustExist || m_params.readOnly) && !QFileInfo::exists(m_params.databaseName)) {
            m_lastError = QStringLiteral("数据库文件不存在: ") + QDir::toNativeSeparators(m_params.databaseName);
            m_lastErrorCause = DbCause::Refused;
            return false;
        }
        if (m_params.databaseName != QLatin1String(":memory:") && !m_params.readOnly)
            QDir().mkpath(QFileInfo(m_params.databaseName).absolutePath());
    }
    if (!db.open()) {
        m_lastError = db.lastError().text();
        m_lastErrorCause = m_dialect->name() == QLatin1String("SQLITE") ? DbCause::CannotOpen : DbCause::Unreachable;
        return false;
    }
    if (!runHook(m_onOpened, db))
        return false;
    m_dialect->configureConnection(db);
    for (const QString &statement : m_dialect->limitStatements(m_params.limits)) {
        QSqlQuery q(db);
        if (!q.exec(statement)) {
            m_lastError = q.lastError().text();
            m_lastErrorCause = DbCause::Other;
            db.close();
            return false;
        }
    }
    m_lastError.clear();
    m_lastErrorCause = DbCause::Other;
    m_inTransaction = false;
    return runHook(m_onConnected, db);
}

bool Database::runHook(const std::function<void(Database &)> &hook, QSqlDatabase &db)
{
    if (!hook)
        return true;
    try {
        hook(*this);
    } catch (const DbError &e) {
        m_lastError = e.text();
        m_lastErrorCause = e.cause();
        db.close();
        return false;
    }
    return true;
}

void Database::disconnect()
{
    if (QSqlDatabase::contains(m_name)) {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (db.isOpen())
            db.close();
    }
    m_inTransaction = false;
}

bool Database::isConnected() const
{
    return QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).isOpen();
}

QSqlDatabase Database::handle()
{
    if (!isConnected() && (m_reconnectHolds > 0 || !connect()))
        throw DbError(m_lastError, m_lastErrorCause);
    return QSqlDatabase::database(m_name, false);
}

QSqlRecord Database::record(const QString &table)
{
    const bool folds = m_dialect->name() == QLatin1String("POSTGRES");
    return handle().record(folds ? table.toLower() : table);
}
