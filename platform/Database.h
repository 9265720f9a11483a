#pragma once

#include "ResponseWatch.h"
#include "Sql.h"
#include "SqlDialect.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

// The parameters a connection is opened with. The password comes from the
// environment or the driver's own credential store, never from our files.
struct ConnectionParams {
    QString driver;        // SQLITE, POSTGRES, ODBC
    QString subDialect;    // SQLSERVER behind ODBC
    QString databaseName;  // SQLite: the file; ODBC: the data source or connection string
    QString serverName;    // host name or socket directory
    QString userName;
    int port = 0;
    QString password;
    SessionLimits limits;
    // SQLite: open only a file that exists, never create a new empty one.
    bool fileMustExist = false;
    // SQLite: a file only read (a backup's source): opened read-only, so
    // not a byte of it changes, its journal mode included.
    bool readOnly = false;
    // SQLite, with readOnly: read the file as it stands, without the shared
    // memory of its WAL (SQLite's "immutable"); only where no writer can exist.
    bool immutable = false;

    bool operator==(const ConnectionParams &) const = default;
};

// One named database connection with its dialect. A query that finds the
// connection closed opens it again with the same parameters.
class Database
{
public:
    explicit Database(const QString &connectionName);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    void configure(const ConnectionParams &params);
    const ConnectionParams &params() const { return m_params; }
    const SqlDialect &dialect() const { return *m_dialect; }
    QString connectionName() const { return m_name; }

    // Opens the connection; on failure the driver's own text is in lastError().
    bool connect();
    void disconnect();
    bool isConnected() const;
    QString lastError() const { return m_lastError; }
    DbCause lastErrorCause() const { return m_lastErrorCause; }

    // The connection, opened again first when it was closed (unless a
    // ReconnectHold is alive). Throws DbError when it cannot be opened, when
    // it was closed inside a transaction, and, outside a transaction, when
    // the SQLite file is no longer the one at its path.
    QSqlDatabase handle();

    // How long one wait for the server may last: its statement limit and a
    // few seconds for the answer to arrive. Zero where nothing is watched
    // (an embedded database, or no statement limit).
    std::chrono::milliseconds responseLimit() const { return m_responseLimit; }
    // The server did not answer within the response limit of a wait; the
    // connection is closed when the outermost wait ends. Cleared when the
    // connection opens again.
    bool serverSilent() const { return m_watch.fired(); }
    // From any thread, while the connection lives: the wait on the server
    // in progress ends no later than `within` from now, as if the server had
    // fallen silent. Nothing where no wait is watched.
    void shortenWait(std::chrono::milliseconds within) { m_watch.shorten(within); }

    // Runs right after the connection opens, before any setting of the
    // database is changed (SQLite's journal mode, say). A DbError thrown
    // there closes the connection and fails the open, leaving the database
    // as it was.
    void setOnOpened(std::function<void(Database &)> hook) { m_onOpened = std::move(hook); }

    // Runs after every successful open (creating missing tables, say). A
    // failure there closes the connection again and fails the open.
    void setOnConnected(std::function<void(Database &)> hook) { m_onConnected = std::move(hook); }

    // The columns of a table in physical order. Names are folded the way the
    // engine folds unquoted identifiers.
    QSqlRecord record(const QString &table);

    // Throws DbError (FileReplaced) when the SQLite file at its path is no
    // longer the one this connection opened: what is written now goes to a
    // file nobody sees again. Nothing to check on a server.
    void refuseReplacedFile() const;

    bool inTransaction() const { return m_inTransaction; }
    void setInTransaction(bool on) { m_inTransaction = on; }

private:
    friend class ReconnectHold;
    friend class ServerWait;

    // Runs a hook on the open connection; on a DbError closes it again.
    bool runHook(const std::function<void(Database &)> &hook);
    // Closes the connection; the watch lets go of its socket first.
    void closeConnection();
    bool beginWait();
    void endWait();
    void rememberOpenedFile();

    QString m_name;
    ConnectionParams m_params;
    std::unique_ptr<SqlDialect> m_dialect;
    QString m_lastError;
    DbCause m_lastErrorCause = DbCause::Other;
    bool m_inTransaction = false;
    int m_reconnectHolds = 0;
    std::function<void(Database &)> m_onOpened;
    std::function<void(Database &)> m_onConnected;
    ResponseWatch m_watch;
    std::chrono::milliseconds m_responseLimit{0};
    int m_socket = -1; // of the open connection to a server
    int m_waits = 0;
    // SQLite: the file the connection opened; no path when not known.
    struct OpenedFile {
        QByteArray path;
        quint64 device = 0;
        quint64 inode = 0;
    } m_openedFile;
};

// While one is alive the server must answer within the response limit;
// past it the socket is shut, the statement fails with the cause
// NoResponse and the connection is closed, so the next action connects
// again. Nested waits (the statements of one posting) move the deadline on,
// so the time between two statements of a transaction is watched as well.
class ServerWait
{
public:
    explicit ServerWait(Database &db)
        : m_db(db)
        , m_active(db.beginWait())
    {
    }
    ~ServerWait()
    {
        if (m_active)
            m_db.endWait();
    }
    ServerWait(const ServerWait &) = delete;
    ServerWait &operator=(const ServerWait &) = delete;

private:
    Database &m_db;
    bool m_active;
};

// While one is alive, a closed connection is not opened again: a statement
// fails at once with the error of the last open. The start holds one after a
// failed connect, so the windows it creates do not wait for the server again.
class ReconnectHold
{
public:
    explicit ReconnectHold(Database &db)
        : m_db(db)
    {
        ++m_db.m_reconnectHolds;
    }
    ~ReconnectHold() { --m_db.m_reconnectHolds; }
    ReconnectHold(const ReconnectHold &) = delete;
    ReconnectHold &operator=(const ReconnectHold &) = delete;

private:
    Database &m_db;
};
