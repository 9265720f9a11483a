#pragma once

#include <QString>

class Database;
class DealerHistory;

// Writes a dealer's history into an empty database: parties, models, stock
// lots and totals, the goods-received ledger with its payables and journal,
// the sales ledger with the lots each line drew, its receivables and
// journal, transfers, stocktakings, loans, returns, receipts and payments,
// as the postings would have left them. Rows go in by the hundred
// per statement with the indexes dropped; they are built again at the end.
// Every step throws DbError.
class DealerDatabaseWriter
{
public:
    explicit DealerDatabaseWriter(Database &db);

    // The first table the generator fills that already holds rows, or empty.
    QString tableHoldingRows();

    void dropIndexes();
    void writeMasterData(const DealerHistory &history);
    void writeReceipts(const DealerHistory &history);
    void writeSales(const DealerHistory &history);
    // Purchase and sales returns, with their journal rows.
    void writeReturns(const DealerHistory &history);
    // Transfers out, stocktaking losses, loans and their returns.
    void writeStockMoves(const DealerHistory &history);
    // The receipts and payments that settled the settled lines.
    void writeSettlements(const DealerHistory &history);
    // Builds the indexes again (as on connect) and gives the planners their
    // statistics, as a grown database has them.
    void buildIndexes();
    void analyze();
    // Leaves an SQLite file whole, its write-ahead log folded in.
    void finish();

private:
    Database &m_db;
};
