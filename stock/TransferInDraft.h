#pragma once

#include "DocumentOutcome.h"
#include "TransferInDraftRows.h"
#include "TransferInPricing.h"

#include <QDate>

class Database;

struct TransferInSaveResult {
    DocumentOutcome outcome;
    QString stockno;              // the number the draft is saved under
    QList<TransferInLine> lines;  // as priced and saved, for the grid
};

// 保存 of a transfer in: the header and lines checked, every line priced at
// the current exchange rate with its share of the extra cost and the sale
// prices of the company's factors, and the draft saved under a new "ms_"
// number or in place of its own, all in one transaction.
class TransferInDraft
{
public:
    explicit TransferInDraft(Database &db);

    TransferInSaveResult save(const TransferInHeader &header, double rate, const QList<TransferInLine> &lines,
                              const QDate &today);

    static QString incompleteLineText() { return QStringLiteral("请把信息填写完整,才能进行保存。"); }

private:
    Database &m_db;
};
