#pragma once

#include <QString>
#include <QStringList>

#include <stdexcept>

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

    // A listed table the database lacks: our own refusal, in the user's words.
    class MissingTable : public std::runtime_error
    {
    public:
        explicit MissingTable(const QString &table);
        QString text() const { return missingTableText(m_table); }

    private:
        QString m_table;
    };

    // One transaction; throws DbError or MissingTable after rolling
    // everything back.
    void emptyTables();
    void markFlagTables();

    static QString missingTableText(const QString &table) { return QStringLiteral("数据库中缺少数据表 %1。").arg(table); }

private:
    void run(const QStringList &tables, const QString &statement);

    Database &m_db;
};
