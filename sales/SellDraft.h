#pragma once

#include "DocumentOutcome.h"
#include "RowInsert.h"
#include "SellLine.h"

#include <QDate>
#include <QList>
#include <QString>

class Database;

// The header fields of the sales bill window as it shows them: the party
// (selltime as typed, yyyy-MM-dd; sellid empty or "新增单据" for a new bill)
// with the maker, the remark and the tax rate.
struct SellHeader : SaleParty {
    QString preparer;   // 制单人
    QString remark;     // the bill's remark
    double taxRate = 17; // the bill's tax rate, saved as "17%"

    static QString newBillText() { return QStringLiteral("新增单据"); }
    bool isNew() const;
};

struct SellDraftSaveResult {
    DocumentOutcome outcome;
    QString sellid;         // the number the bill is saved under
    bool newNumber = false; // issued by this save
    QList<SellLine> lines;  // the lines as saved, for the grid
};

struct SellDraftContent {
    DocumentOutcome outcome;
    SellHeader header;
    QList<SellLine> lines;  // in line order
    QString qrate;          // the tax-rate text saved with the bill
    bool rateRestored = false; // header.taxRate holds the saved rate
};

// One saved bill as the draft picker lists it.
struct SellDraftSummary {
    QString sellid;
    QString client;
    QDate selltime;
    QString taskman;
    qlonglong squantity = 0; // sum of the quantities
    double ssum = 0;         // sum of the gross amounts
};

// The sales bill drafts in selltable: one row per line, the header repeated
// on every line, under an "SE_" number. A new bill gets its number in the
// same transaction as its lines; saving a numbered bill again replaces its
// lines.
class SellDraft
{
public:
    explicit SellDraft(Database &db);

    static QString prefix() { return QStringLiteral("SE_"); }
    static QString successText() { return QStringLiteral("执行操作成功! "); }
    static QString failureText() { return QStringLiteral("执行操作失败! "); }
    static QString missingText() { return QStringLiteral("对不起该单据不存在或已销售，请核对! "); }
    static QString notFoundText() { return QStringLiteral("没有找到相应的记录! "); }
    static QString question() { return QStringLiteral("确认要保存记录吗？"); }
    static QString questionTitle() { return QStringLiteral("提示"); }

    // Why a save cannot start, before its question; ok when it can.
    static DocumentOutcome refusal(const SellHeader &header, const QList<SellLine> &lines);

    // The save itself, after the question; the lines in line order. A
    // numbered bill whose draft is gone meanwhile (posted or deleted at
    // another workstation) is refused, never saved under a new number.
    SellDraftSaveResult save(const SellHeader &header, const QList<SellLine> &lines,
                             const QDate &today = QDate::currentDate());

    // A saved bill, header and lines, for the window.
    SellDraftContent load(const QString &sellid);

    // The draft picker's list: the bills with a line whose model, brand or
    // number contains the text (every bill for an empty text), by number.
    QList<SellDraftSummary> find(const QString &text);

    // 删除: the bill's draft rows, statement by statement.
    static QString removedText() { return QStringLiteral("执行操作成功,该记录已不存在! "); }
    static QString removeFailedText() { return QStringLiteral("执行删除操作失败,没有存在应该记录! "); }
    DocumentOutcome remove(const QString &sellid);

private:
    static sql::ColumnValues draftColumns(const SellHeader &header, const QDate &selltime, const SellLine &line,
                                          const QString &dtotal, double stotal, int squantity);

    Database &m_db;
};

// The remark dialog's memo: the bill's remark, or the usual note for a bill
// without one.
namespace sellremark {
inline QString defaultText() { return QStringLiteral("如无质量问题，概不退换。"); }
inline QString shownText(const QString &saleRemark) { return saleRemark.isEmpty() ? defaultText() : saleRemark; }
} // namespace sellremark
