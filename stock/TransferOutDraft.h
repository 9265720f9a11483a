#pragma once

#include "DocumentOutcome.h"
#include "LineTarget.h"
#include "TransferOutDraftRows.h"

#include <QDate>

class Database;

struct TransferOutSaveResult {
    DocumentOutcome outcome;
    QString sellid;
    QList<TransferOutLine> lines; // as saved, for the grid
};

struct TransferOutDraftContent {
    DocumentOutcome outcome;
    TransferOutHeader header;
    QList<TransferOutLine> lines; // in line order
};

// One saved transfer out as the draft picker lists it.
struct TransferOutDraftSummary {
    QString sellid;
    QString client;
    QDate selltime;
    QString taskman;
    qlonglong squantity = 0;
    double ssum = 0;
};


// 保存 of a transfer out: header and lines checked, the prices rounded as
// stored, the document's totals and its amount in words on every row, and
// the draft saved under a new "mv_" number or in place of its own, in one
// transaction.
class TransferOutDraft
{
public:
    explicit TransferOutDraft(Database &db);

    TransferOutSaveResult save(const TransferOutHeader &header, const QList<TransferOutLine> &lines,
                               const QDate &today);

    TransferOutDraftContent load(const QString &sellid);
    // The draft picker's list: the drafts with a line whose model, brand or
    // number contains the text (all for an empty text), quantity and gross
    // amount summed over the matching lines.
    QList<TransferOutDraftSummary> find(const QString &text);
    DocumentOutcome remove(const QString &sellid);

    // The other unit price and the amounts from the one the mode names, at
    // the tax rate in percent.
    static void price(TransferOutLine &line, double ratePercent, PriceMode mode);
    // A rate as qrate stores it: 17 as "17%".
    static QString rateText(double ratePercent);

    static QString incompleteLineText() { return QStringLiteral("请把信息填写完整,才能进行保存。"); }

private:
    Database &m_db;
};
