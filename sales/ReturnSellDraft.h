#pragma once

#include "DocumentOutcome.h"
#include "ReturnSellDraftRows.h"

#include <QDate>
#include <QList>
#include <QString>

class Database;

struct ReturnSellSaveResult {
    DocumentOutcome outcome;
    QString returnsellid;        // the number the return is saved under
    bool newNumber = false;      // issued by this save
    QList<ReturnSellLine> lines; // the lines as saved, for the grid
};

struct ReturnSellContent {
    DocumentOutcome outcome;
    ReturnSellHeader header;
    QList<ReturnSellLine> lines; // in line order
};

// One saved return as the draft picker lists it.
struct ReturnSellSummary {
    QString returnsellid;
    QString sellid;
    QString client;
    QDate returnselltime;
    QString taskman;
};

// The sales-return drafts in returnsell: one row per line, the header
// repeated on every line, under an "RS_" number. A new return gets its
// number in the same transaction as its lines; saving a numbered return
// again replaces its lines.
class ReturnSellDraft
{
public:
    explicit ReturnSellDraft(Database &db);

    static QString successText() { return QStringLiteral("执行操作成功! "); }
    static QString failureText() { return QStringLiteral("执行操作失败! "); }
    static QString missingText() { return QStringLiteral("对不起该单据不存在或已退货，请核对! "); }
    static QString notFoundText() { return QStringLiteral("没有找到相应的记录! "); }
    static QString incompleteText() { return QStringLiteral("请填写完整信息，然后在保存! "); }
    static QString quantityText() { return QStringLiteral("对不起数量有误，请核对后在进行！"); }
    static QString question() { return QStringLiteral("确认要保存记录吗？"); }
    static QString questionTitle() { return QStringLiteral("提示"); }

    // Why a save cannot start, before its question; ok when it can. A line
    // taking back more than its sale line held when loaded is refused here
    // already; the posting checks the sale line as it stands.
    static DocumentOutcome refusal(const ReturnSellHeader &header, const QList<ReturnSellLine> &lines);

    // The save itself, after the question; the lines in line order. A
    // numbered return whose draft is gone meanwhile (posted or deleted at
    // another workstation) is refused, never saved under a new number.
    ReturnSellSaveResult save(const ReturnSellHeader &header, const QList<ReturnSellLine> &lines,
                              const QDate &today = QDate::currentDate());

    // A saved return, header and lines, for the window.
    ReturnSellContent load(const QString &returnsellid);

    // The draft picker's list: the returns with a line whose model, brand or
    // number contains the text (every return for an empty text), by number.
    QList<ReturnSellSummary> find(const QString &text);

    // 删除: the return's draft rows, statement by statement.
    static QString removedText() { return QStringLiteral("执行操作成功,该记录已不存在! "); }
    static QString removeFailedText() { return QStringLiteral("执行删除操作失败,没有存在应该记录! "); }
    DocumentOutcome remove(const QString &returnsellid);

private:
    Database &m_db;
};
