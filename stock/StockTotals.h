#pragma once

#include "StockKey.h"

class Database;

// The on-hand quantity of each stock (storage), lent goods included. Every
// change addresses exactly one row and runs inside the caller's transaction;
// an update that would touch no row or several throws DbError, so the
// caller's posting rolls back.
class StockTotals
{
public:
    explicit StockTotals(Database &db);

    // Raises the total, creating it with its unit and package when the
    // stock has none yet.
    void raise(const StockKey &stock, int quantity, const QString &unit = {}, const QString &pack = {});

    // Lowers the total only where it holds enough: false, with nothing
    // changed, when it does not (or the stock has no total). The row stays
    // locked to the caller's transaction.
    bool lower(const StockKey &stock, int quantity);

private:
    Database &m_db;
};
