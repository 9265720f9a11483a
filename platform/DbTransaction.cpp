#include "DbTransaction.h"

#include "Database.h"
#include "Sql.h"

#include <QSqlError>

DbTransaction::DbTransaction(Database &db)
    : m_db(db)
{
    QSqlDatabase handle = db.handle();
    QSqlError error;
    if (!db.dialect().beginTransaction(handle, &error))
        throw sql::errorOf(db, error);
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
    QSqlDatabase handle = QSqlDatabase::database(m_db.connectionName(), false);
    const bool ok = handle.commit();
    m_open = false;
    m_db.setInTransaction(false);
    if (!ok) {
        const DbError error = sql::errorOf(m_db, handle.lastError());
        handle.rollback();
        throw error;
    }
}

void DbTransaction::rollback()
{
    if (!m_open)
        return;
    m_open = false;
    m_db.setInTransaction(false);
    QSqlDatabase handle = QSqlDatabase::database(m_db.connectionName(), false);
    if (handle.isOpen())
        handle.rollback();
}
