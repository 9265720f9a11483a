#pragma once

#include "DocumentOutcome.h"
#include "TransferOutDraftRows.h"

#include <QDate>

class Database;

struct TransferOutSaveResult {
    DocumentOutcome outcome;
    QString sellid;
    QList<TransferOutLine> lines; // as saved, for the grid
};

enum class PriceMode { Gross, Net }; // 含税价为准, 不含税价为准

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

    // The other unit price and the amounts from the one the mode names, at
    // the tax rate in percent.
    static void price(TransferOutLine &line, double ratePercent, PriceMode mode);
    // A rate as qrate stores it: 17 as "17%".
    static QString rateText(double ratePercent);

    static QString incompleteLineText() { return QStringLiteral("请把信息填写完整,才能进行保存。"); }

private:
    Database &m_db;
};
