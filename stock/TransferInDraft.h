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

struct TransferInDraftContent {
    DocumentOutcome outcome;
    TransferInHeader header;
    QList<TransferInLine> lines; // in line order
};

// One saved transfer in as the draft picker lists it.
struct TransferInDraftSummary {
    QString stockno;
    QString supplier;
    QString type;
    QString coin;
    double cost = 0;
    qlonglong squantity = 0;
    double stotal = 0;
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

    TransferInDraftContent load(const QString &stockno);
    // The draft picker's list, one row per draft: the drafts with a line
    // whose model, brand or number contains the text (all for an empty
    // text), quantity and amount summed over the matching lines.
    QList<TransferInDraftSummary> find(const QString &text);
    DocumentOutcome remove(const QString &stockno);

    static QString incompleteLineText() { return QStringLiteral("请把信息填写完整,才能进行保存。"); }

private:
    Database &m_db;
};
