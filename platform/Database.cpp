/*
 * Keeps one named Qt connection usable across failures: configure registers it with its
 * parameters, connect opens and prepares it, and handle hands it out, opening it again when it was
 * closed. A failed open leaves its text and cause in m_lastError and m_lastErrorCause, which
 * handle throws as a DbError. ServerWait brackets work on a server through beginWait and endWait,
 * and a wait that runs out ends in a closed connection. For a SQLite file the device and inode are
 * remembered at the open, so handle and DbTransaction can notice a replaced file.
 */
#include "Database.h"

#include "Sql.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QUrl>

#include <sys/stat.h>

namespace {

// What an answer may take beyond the server's own statement limit: the
// server's cancel report and the way back.
constexpr int answerGraceSeconds = 5;

} // namespace

// Starts with the SQLite dialect because dialect() dereferences the pointer, even before configure
// has run.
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

// Registers the connection without opening it; an open one is closed first. For POSTGRES a
// statement limit of 60 s gives a response limit of 65 s, and a limit of 0 leaves the waits
// unwatched.
void Database::configure(const ConnectionParams &params)
{
    disconnect();
    m_params = params;
    m_dialect = SqlDialect::forDriver(params.driver, params.subDialect);
    // Only a server can fall silent; SQLite waits inside our own process.
    m_responseLimit = m_dialect->name() == QLatin1String("POSTGRES") && params.limits.statementSeconds > 0
                          ? std::chrono::seconds(params.limits.statementSeconds + answerGraceSeconds)
                          : std::chrono::milliseconds(0);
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
            // The slash stays unescaped, so "/data/a b#1.db" becomes
            // "file:/data/a%20b%231.db?mode=ro&immutable=1".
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
    // The false asks for the connection without opening it; by default Qt would try to open it
    // here, ahead of the checks below.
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
        // Checked before the open, since SQLite would otherwise create the missing file.
        if ((m_params.fileMustExist || m_params.readOnly) && !QFileInfo::exists(m_params.databaseName)) {
            m_lastError = QStringLiteral("数据库文件不存在: ") + QDir::toNativeSeparators(m_params.databaseName);
            m_lastErrorCause = DbCause::Refused;
            return false;
        }
        // SQLite creates a missing file but not its folder.
        if (m_params.databaseName != QLatin1String(":memory:") && !m_params.readOnly)
            QDir().mkpath(QFileInfo(m_params.databaseName).absolutePath());
    }
    if (!db.open()) {
        m_lastError = db.lastError().text();
        m_lastErrorCause = sql::openFailureCause(m_dialect->name(), m_lastError);
        return false;
    }
    // Clears the silence of an earlier connection, which serverSilent() would otherwise still
    // report.
    m_watch.reset();
    // Must be known before the ServerWait below, which arms the watch with this socket.
    m_socket = m_dialect->socketOf(db);
    rememberOpenedFile();
    ServerWait wait(*this);
    if (!runHook(m_onOpened))
        return false;
    m_dialect->configureConnection(db);
    for (const QString &statement : m_dialect->limitStatements(m_params.limits)) {
        QSqlQuery q(db);
        if (!q.exec(statement)) {
            m_lastError = q.lastError().text();
            m_lastErrorCause = serverSilent() ? DbCause::NoResponse : DbCause::Other;
            closeConnection();
            return false;
        }
    }
    m_lastError.clear();
    m_lastErrorCause = DbCause::Other;
    m_inTransaction = false;
    return runHook(m_onConnected);
}

// The text and cause of the DbError are kept for lastError() and handle. Other exceptions pass
// through, and an unset hook counts as success.
bool Database::runHook(const std::function<void(Database &)> &hook)
{
    if (!hook)
        return true;
    try {
        hook(*this);
    } catch (const DbError &e) {
        m_lastError = e.text();
        m_lastErrorCause = e.cause();
        closeConnection();
        return false;
    }
    return true;
}

void Database::disconnect()
{
    closeConnection();
    m_inTransaction = false;
}

// Leaves m_inTransaction as it is, unlike disconnect: after a connection is lost inside a
// transaction, handle must still see the flag and refuse to reconnect.
void Database::closeConnection()
{
    // A closed descriptor's number can be reused at once, so the watch must not be able to shut it
    // afterwards.
    m_watch.forgetSocket();
    m_socket = -1;
    m_openedFile = {};
    if (QSqlDatabase::contains(m_name)) {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (db.isOpen())
            db.close();
    }
}

// The result tells ServerWait whether to call endWait, which keeps m_waits balanced when nothing
// is watched.
bool Database::beginWait()
{
    if (m_responseLimit.count() == 0)
        return false;
    ++m_waits;
    m_watch.arm(m_socket, m_responseLimit);
    return true;
}

void Database::endWait()
{
    if (--m_waits > 0) {
        // An inner wait ended, so the full limit starts anew for the outer one: with 65 s, a
        // statement finished at second 40 moves the deadline to second 105.
        m_watch.arm(m_socket, m_responseLimit);
        return;
    }
    m_watch.disarm();
    // Closing waits for the outermost wait, so no nested statement loses the connection object
    // midway; one closed already keeps its recorded error.
    if (m_watch.fired() && isConnected()) {
        m_lastError = QStringLiteral("the server did not answer within %1 s; the connection was closed")
                          .arg(m_responseLimit.count() / 1000);
        m_lastErrorCause = DbCause::NoResponse;
        closeConnection();
    }
}

void Database::rememberOpenedFile()
{
    m_openedFile = {};
    if (m_dialect->name() != QLatin1String("SQLITE") || m_params.databaseName == QLatin1String(":memory:"))
        return;
    // A relative name stays the file opened when the working folder changes.
    const QByteArray path = QFile::encodeName(QFileInfo(m_params.databaseName).absoluteFilePath());
    struct stat st;
    // When the file cannot be examined the path stays empty, and refuseReplacedFile then checks
    // nothing.
    if (::stat(path.constData(), &st) != 0)
        return;
    m_openedFile = {path, quint64(st.st_dev), quint64(st.st_ino)};
}

void Database::refuseReplacedFile() const
{
    if (m_openedFile.path.isEmpty())
        return;
    // A file deleted or copied over while open: writes would land in the
    // old file, which nobody sees again.
    struct stat st;
    // Both numbers must match, as an inode is unique only within its device. A missing file fails
    // the stat and counts as replaced.
    if (::stat(m_openedFile.path.constData(), &st) == 0
        && quint64(st.st_dev) == m_openedFile.device && quint64(st.st_ino) == m_openedFile.inode)
        return;
    throw DbError(QStringLiteral("the database file %1 was deleted or replaced after it was opened")
                      .arg(QDir::toNativeSeparators(m_params.databaseName)),
                  DbCause::FileReplaced);
}

bool Database::isConnected() const
{
    return QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).isOpen();
}

// The file check is skipped inside a transaction, where DbTransaction::commit makes it before and
// after committing.
QSqlDatabase Database::handle()
{
    if (!isConnected()) {
        // A new connection would run the rest of a lost transaction on its own.
        if (m_inTransaction || m_reconnectHolds > 0 || !connect())
            throw DbError(m_lastError, m_lastErrorCause);
    } else if (!m_inTransaction) {
        refuseReplacedFile();
    }
    return QSqlDatabase::database(m_name, false);
}

// On PostgreSQL "Orders" is looked up as "orders". Going through handle means this may open the
// connection or throw DbError.
QSqlRecord Database::record(const QString &table)
{
    const bool folds = m_dialect->name() == QLatin1String("POSTGRES");
    return handle().record(folds ? table.toLower() : table);
}
