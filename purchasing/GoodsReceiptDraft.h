#pragma once

#include "CostAllocation.h"
#include "DocumentOutcome.h"
#include "GoodsReceiptLine.h"
#include "RowInsert.h"

#include <QDate>
#include <QList>
#include <QString>

class Database;

// The header fields of the goods-received window as it shows them.
struct GoodsReceiptHeader {
    QString stockno;   // the draft's number; empty or "新增单据" for a new document
    QString supplier;  // 供应商
    QString type;      // 发票类型
    QString coin;      // 币种, the currency name
    QString cost;      // 费用 as typed; blank counts as 0
    QString telephone; // the supplier's contact data, kept as they are
    QString address;
    QString fax;
    QString taxRate;   // 税率 field
    QString rate;      // 汇率 field
    QString remark;    // 备注信息

    static QString newDocumentText() { return QStringLiteral("新增单据"); }
    bool isNew() const;
};

struct DraftSaveOptions {
    bool pricesSet = false; // 核价 since the last save: the lines keep their prices
    PriceFactors factors;
    QString userName;       // the receiving person of every line
    QDate today = QDate::currentDate();
};

struct DraftContent {
    DocumentOutcome outcome;
    GoodsReceiptHeader header;     // as the first line repeats it
    QList<GoodsReceiptLine> lines; // in line order
};

// One row of the draft picker's list: the lines of a draft that share a
// receiving person and date, with their sums.
struct DraftSummary {
    QString stockno;
    QString supplier;
    QString telephone;
    QString address;
    QString fax;
    QString type;
    QString coin;
    double cost = 0;
    QString taskman;
    QDate stocktime;
    qlonglong quantity = 0;
    double total = 0;
};

struct DraftSaveResult {
    DocumentOutcome outcome;
    QString stockno;                // the number the draft is saved under
    bool newNumber = false;         // issued by this save
    QList<GoodsReceiptLine> lines;  // the lines as saved
};

// Saves the lines of a goods receipt as a draft in stocktable under an
// "ST_" number, header repeated on every line. A new document gets its
// number in the same transaction as its lines; saving a numbered draft again
// replaces its lines.
class GoodsReceiptDraft
{
public:
    explicit GoodsReceiptDraft(Database &db);

    static QString prefix() { return QStringLiteral("ST_"); }
    static QString successText() { return QStringLiteral("执行操作成功! "); }
    static QString failureText() { return QStringLiteral("执行操作失败! "); }
    static QString missingText() { return QStringLiteral("对不起该单据不存在或已入库，请核对! "); }
    static QString notFoundText() { return QStringLiteral("没有找到相应的记录! "); }
    static QString questionTitle() { return QStringLiteral("提示"); }
    static QString questionText() { return QStringLiteral("确认要保存记录吗？"); }

    // Why the save cannot start, asked before its question; ok when it can.
    static DocumentOutcome refusal(const GoodsReceiptHeader &header, const QList<GoodsReceiptLine> &lines);

    // The save itself, after the question. The cost and rate texts must be
    // numbers (NotANumber is thrown before anything is written). A numbered
    // draft that is gone meanwhile (posted or deleted at another
    // workstation) is refused, never saved under a new number.
    DraftSaveResult save(const GoodsReceiptHeader &header, const QList<GoodsReceiptLine> &lines,
                         const DraftSaveOptions &options);

    // A saved draft, header and lines, for the window.
    DraftContent load(const QString &stockno);

    // The draft picker's list, by number: the draft lines whose model, brand
    // or number contains the text (every line for an empty text), grouped by
    // draft, receiving person and date. Throws DbError.
    QList<DraftSummary> find(const QString &text);

    // 删除: the draft's rows, outside any transaction.
    static QString removedText() { return QStringLiteral("删除成功! "); }
    static QString removeFailedText() { return QStringLiteral("删除失败! "); }
    DocumentOutcome remove(const QString &stockno);

private:
    static sql::ColumnValues draftColumns(const GoodsReceiptHeader &header, const GoodsReceiptLine &line, double cost,
                                          double stotal, int squantity);

    Database &m_db;
};
