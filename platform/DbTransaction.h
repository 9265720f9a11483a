#pragma once

class Database;

// One write transaction on a database: rolled back unless committed.
// Begin and commit failures throw DbError.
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
