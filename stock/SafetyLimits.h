#pragma once

#include "DocumentOutcome.h"
#include "StockKey.h"

#include <QList>
#include <QString>

class Database;

// One stock total with its limits as the grid shows them: an empty limit is
// a limit not set.
struct StockLimitRow {
    StockKey stock;
    QString unit;
    QString pack;
    int quantity = 0;
    QString low;
    QString high;
};

// The safety stock limits of the stock totals (storage.lowquantity and
// highquantity): the four searches of 库存安全设置 and the save.
class SafetyLimits
{
public:
    enum class Search { Brand, Model, Unset, Set };

    explicit SafetyLimits(Database &db);

    // Ordered by model; the text goes into a LIKE pattern (unused by Unset).
    QList<StockLimitRow> search(Search item, const QString &text);

    // Every row is checked first, then all are written in one transaction.
    // An empty limit leaves the stored one as it is; a limit that is not a
    // whole number, or a stock total that is gone, refuses the whole save.
    // failedRow: the index of the row refused, -1 otherwise.
    DocumentOutcome save(const QList<StockLimitRow> &rows, int *failedRow = nullptr);

    static QString savedText() { return QStringLiteral("执行成功! "); }
    static QString failedText() { return QStringLiteral("执行失败! "); }

private:
    Database &m_db;
};
