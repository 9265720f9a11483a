#pragma once

#include <QString>
#include <QStringList>

class Database;

// Prepares a database for a fresh start, all or nothing: either every listed
// table is emptied (or flagged) or, on a failure, none is.
class SystemInitialisation
{
public:
    explicit SystemInitialisation(Database &db);

    // Emptied by the initialisation, in this order: stock, posted documents,
    // purchase and sales journals, customers and suppliers.
    static const QStringList &emptiedTables();
    // The flag tables whose mark is set by the second variant, in this order.
    static const QStringList &flagTables();

    struct Outcome {
        QStringList handled; // emptied or flagged
        QStringList absent;  // not in this database (their subsystem came later): nothing to do
    };

    // One transaction; throws DbError after rolling everything back.
    Outcome emptyTables();
    Outcome markFlagTables();

private:
    Outcome run(const QStringList &tables, const QString &statement);

    Database &m_db;
};
