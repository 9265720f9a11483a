#pragma once

#include "StockKey.h"

#include <QList>

class Database;

// The one lock order of every transaction that changes stock or money, so
// that two workstations never wait on each other in a circle:
//   1. the saved draft (taken first),
//   2. the source document's lines, in key order,
//   3. the stock totals, in StockKey order (hold() where a posting changes
//      lots but not the total), so every change of a stock's lots happens
//      under its total's lock,
//   4. the lots, oldest first within each stock,
//   5. receivables and payables, in key order,
//   6. party balances (ArrearCash),
//   7. document numbers and new rows.
// docs/adding-a-document.md lists which posting takes what.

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
    bool lower(const StockKey &stock, qint64 quantity);

    // Raises a total the stock already has: false, with nothing changed,
    // when it has none.
    bool raiseExisting(const StockKey &stock, int quantity);

    // Locks the totals of the stocks to the caller's transaction in key
    // order without changing them, for a posting that changes lots only. A
    // stock without a total is left alone.
    void hold(QList<StockKey> stocks);

private:
    Database &m_db;
};
