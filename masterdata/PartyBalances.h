#pragma once

#include "PartyTable.h"

class Database;

// The running balance (ArrearCash) of a customer or supplier. Parties are
// addressed by name; a change must meet exactly one row, since a name that
// meets none or several would lose the amount or book it twice. Runs inside
// the caller's transaction and throws DbError otherwise.
class PartyBalances
{
public:
    PartyBalances(Database &db, PartyKind kind);

    void raise(const QString &name, double amount);
    void lower(const QString &name, double amount) { raise(name, -amount); }

private:
    Database &m_db;
    PartyKind m_kind;
};
