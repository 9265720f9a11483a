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

    // One transaction; throws DbError after rolling everything back, also
    // when a listed table is missing from the database.
    void emptyTables();
    void markFlagTables();

    static QString missingTableText(const QString &table) { return QStringLiteral("数据库中缺少数据表 %1。").arg(table); }

private:
    void run(const QStringList &tables, const QString &statement);

    Database &m_db;
};
