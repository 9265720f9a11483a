#include "DbTransaction.h"

#include "Database.h"
#include "Sql.h"

#include <QSqlError>

DbTransaction::DbTransaction(Database &db)
    : m_db(db)
{
    ServerWait wait(db);
    for (int attempt = 0;; ++attempt) {
        QSqlDatabase handle = db.handle();
        QSqlError error;
        if (db.dialect().beginTransaction(handle, &error))
            break;
        const DbError failure = sql::errorOf(db, error);
        // A connection the server dropped since the last action (a restart,
        // say) shows here, before anything of the transaction was sent:
        // connect again and begin there.
        if (attempt > 0 || failure.cause() != DbCause::ConnectionLost)
            throw failure;
        db.disconnect();
    }
    m_open = true;
    m_db.setInTransaction(true);
}

DbTransaction::~DbTransaction()
{
    if (m_open)
        rollback();
}

void DbTransaction::commit()
{
    if (!m_open)
        throw DbError(QStringLiteral("no open transaction"));
    // The file checked when the transaction began may have been replaced
    // since: its rows would be committed into the old, unlinked file.
    try {
        m_db.refuseReplacedFile();
    } catch (const DbError &) {
        rollback();
        throw;
    }
    ServerWait wait(m_db);
    QSqlDatabase handle = QSqlDatabase::database(m_db.connectionName(), false);
    QSqlError failure;
    const bool ok = m_db.dialect().commitTransaction(handle, &failure);
    m_open = false;
    m_db.setInTransaction(false);
    if (!ok) {
        const DbError error = sql::errorOf(m_db, failure);
        if (handle.isOpen())
            handle.rollback();
        throw error;
    }
    // Replaced while committing: committed, but into a file no one sees.
    m_db.refuseReplacedFile();
}

void DbTransaction::rollback()
{
    if (!m_open)
        return;
    m_open = false;
    m_db.setInTransaction(false);
    ServerWait wait(m_db);
    QSqlDatabase handle = QSqlDatabase::database(m_db.connectionName(), false);
    if (handle.isOpen())
        handle.rollback();
}
