#pragma once

class Database;

// One write transaction on a database: rolled back unless committed.
// Begin and commit failures throw DbError, and so does a SQLite file
// replaced under the transaction: before the commit it rolls back, during
// the commit its rows went to the old file; either way nothing is saved.
class DbTransaction
{
public:
    explicit DbTransaction(Database &db);
    ~DbTransaction();
    DbTransaction(const DbTransaction &) = delete;
    DbTransaction &operator=(const DbTransaction &) = delete;

    void commit();
    void rollback();

private:
    Database &m_db;
    bool m_open = false;
};
