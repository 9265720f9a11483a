/*
 * Runs one statement over a fixed list of tables inside a single transaction. emptyTables and
 * markFlagTables differ only in list and statement text; both end in run(), which fills in each
 * table name, executes the statement and commits after the last table.
 */
#include "SystemInitialisation.h"

#include "Database.h"
#include "Sql.h"
#include "TransactionRunner.h"

SystemInitialisation::SystemInitialisation(Database &db)
    : m_db(db)
{
}

const QStringList &SystemInitialisation::emptiedTables()
{
    static const QStringList tables = {
        QStringLiteral("storagedetail"), QStringLiteral("storage"),      QStringLiteral("stocktable2"),
        QStringLiteral("returntable2"),  QStringLiteral("selltable2"),   QStringLiteral("returnsell2"),
        QStringLiteral("stocksupplier"), QStringLiteral("sellclient"),   QStringLiteral("returnloan2"),
        QStringLiteral("loantable2"),    QStringLiteral("suppliertable2"), QStringLiteral("clienttable2"),
    };
    return tables;
}

const QStringList &SystemInitialisation::flagTables()
{
    // Each table listed here needs a column mark, which the UPDATE sets in all its rows.
    static const QStringList tables = {
        QStringLiteral("clientmark"),     QStringLiteral("returnmark"),     QStringLiteral("contractmark"),
        QStringLiteral("inquiremark"),    QStringLiteral("ordermark"),      QStringLiteral("loanmark"),
        QStringLiteral("quote_mark"),     QStringLiteral("returnloanmark"), QStringLiteral("returnsellmark"),
        QStringLiteral("stockmark"),      QStringLiteral("suppliermark"),   QStringLiteral("sellmark"),
    };
    return tables;
}

// what() gets the bare table name, while text() builds the sentence for the user.
SystemInitialisation::MissingTable::MissingTable(const QString &table)
    : std::runtime_error(table.toStdString())
    , m_table(table)
{
}

void SystemInitialisation::emptyTables()
{
    run(emptiedTables(), QStringLiteral("DELETE FROM %1"));
}

void SystemInitialisation::markFlagTables()
{
    run(flagTables(), QStringLiteral("UPDATE %1 SET mark = 1"));
}

void SystemInitialisation::run(const QStringList &tables, const QString &statement)
{
    // Table names come from the fixed lists above only, never from input.
    dbtx::runTransaction(m_db, [&](DbTransaction &transaction) {
        // If the fifth table is missing, the first four have already been processed; the throw
        // skips the commit, so their changes are not kept.
        for (const QString &table : tables) {
            // Every listed table belongs to the schema: one that is not there
            // means a damaged database, never a table to pass over.
            if (m_db.record(table).isEmpty())
                throw MissingTable(table);
            // arg() puts the name into the text, giving for example DELETE FROM storage, because
            // SQL placeholders can stand only for values.
            sql::exec(m_db, statement.arg(table));
        }
        transaction.commit();
    });
}
