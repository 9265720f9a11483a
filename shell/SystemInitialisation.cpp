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
    static const QStringList tables = {
        QStringLiteral("clientmark"),     QStringLiteral("returnmark"),     QStringLiteral("contractmark"),
        QStringLiteral("inquiremark"),    QStringLiteral("ordermark"),      QStringLiteral("loanmark"),
        QStringLiteral("quote_mark"),     QStringLiteral("returnloanmark"), QStringLiteral("returnsellmark"),
        QStringLiteral("stockmark"),      QStringLiteral("suppliermark"),   QStringLiteral("sellmark"),
    };
    return tables;
}

SystemInitialisation::Outcome SystemInitialisation::emptyTables()
{
    return run(emptiedTables(), QStringLiteral("DELETE FROM %1"));
}

SystemInitialisation::Outcome SystemInitialisation::markFlagTables()
{
    return run(flagTables(), QStringLiteral("UPDATE %1 SET mark = 1"));
}

SystemInitialisation::Outcome SystemInitialisation::run(const QStringList &tables, const QString &statement)
{
    // Table names come from the fixed lists above only, never from input.
    Outcome outcome;
    return dbtx::runTransaction(m_db, [&](DbTransaction &transaction) -> Outcome {
        outcome = Outcome();
        for (const QString &table : tables) {
            // A table that no subsystem has created in this database holds no rows.
            if (m_db.record(table).isEmpty()) {
                outcome.absent << table;
                continue;
            }
            sql::exec(m_db, statement.arg(table));
            outcome.handled << table;
        }
        transaction.commit();
        return outcome;
    });
}
